#pragma once

// Copies every record of a source dataset into a destination table through one prepared INSERT
// with positional values, in one transaction. Every connection is SQL-based, so there is no
// record-by-record copy through the destination dataset.

#include "database/library/core/DBDataset.h"

#include <functional>
#include <vector>

namespace kvndb {

enum TmrlBatchMoveMode {
    dbatAppend,
    dbatUpdate,
    dbatUpdateAppend,
    dbatDelete
};

// The running count of copied records; setting Cancel ends the copy after this record.
using TBatchMoveNotify = std::function<void(int Count, bool& Cancel)>;

struct TBatchMoveFieldNo {
    String SourceField;
    String DestField;
    int SourceFieldNo = -1;
    int DestFieldNo = -1;
};

class TmrlBatchMove {
public:
    TmrlDataset* Source = nullptr;
    TmrlTable* Destination = nullptr;
    // "Dest=Source" or a name of both; empty: the names the two have in common.
    QStringList Mappings;
    QStringList KeyFields;
    TmrlBatchMoveMode Mode = dbatAppend;
    TBatchMoveNotify OnAppendRecord;
    // False when the caller holds the transaction around the copy (a table made with it).
    bool OwnTransaction = true;

    // Raises EDatabaseError for bad parameters and mappings before any record is copied, and
    // for a failed record after its transaction was rolled back. A cancelled copy commits what
    // was copied. Both datasets get back the open state they had.
    void Execute();
    int Copied() const { return fCopied; }
    bool Cancelled() const { return fCancelled; }
    const std::vector<TBatchMoveFieldNo>& Prepared() const { return fPrepared; }

private:
    void PrepareMappings();
    void CopyRecords();

    std::vector<TBatchMoveFieldNo> fPrepared;
    int fCopied = 0;
    bool fCancelled = false;
};

} // namespace kvndb
