#pragma once

// One import run: reads every source record, finds it in the target by its key and updates,
// adds or deletes it, counting and logging as it goes. The import window shows it; unattended
// runs use it as it is. Work is committed every 1,000 records and at the end, also after a stop.

#include "tools/dbeditor/core/ImportEngine.h"

#include <functional>

namespace kvndb {

struct TImportCounts {
    int TotalNr = 0;
    int UpDateNr = 0;
    int AddNr = 0;
    int SkipNr = 0;
    int DeleteNr = 0;
};

// What a finished or stopped run leaves: its counters, skipped records and the stopping code.
struct TImportOutcome {
    bool Ok = false;
    TImportCounts Counts;
    QStringList Log;
    int StopCode = 0;
};

class TImportRun {
public:
    TImportRun(TDBImpRecord& Rec, TmrlTable& Target) : fRec(Rec), fTarget(Target) {}

    // Runs to the end of the source, a stopping code or Stop. True when not stopped by a code
    // or by Stop.
    bool Run(bool MultiRecord);
    // Ends the run after the current record.
    void Stop() { fImporting = false; }
    bool IsImporting() const { return fImporting; }
    bool Finished() const { return fFinished; }
    // The code that ended the run (0: the source's end or Stop).
    int StopCode() const { return fStopCode; }

    const TImportCounts& Counts() const { return fCounts; }
    const QStringList& Log() const { return fLog; }
    TImportOutcome Outcome() const
    {
        return {fFinished && fStopCode == 0, fCounts, fLog, fStopCode};
    }

    // After every record (counters repaint, Cancel can be clicked).
    std::function<void()> OnProgress;
    // A new record type's key field (multi-record runs).
    std::function<void(const String& KeyField)> OnKeyChanged;
    // An update record that failed with another code than -10004 and -10005 (text 30).
    std::function<void()> OnUpdateFailed;
    // Records per transaction.
    int BatchSize = 1000;

private:
    void Skip(const char* Text);
    bool SingleRecord(int& Code);
    bool MultiRecordStep(int& Code, int& Kind);
    void Commit(bool Again);

    TDBImpRecord& fRec;
    TmrlTable& fTarget;
    TImportCounts fCounts;
    QStringList fLog;
    bool fImporting = false;
    bool fFinished = false;
    int fStopCode = 0;
};

} // namespace kvndb
