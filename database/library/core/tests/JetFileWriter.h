#pragma once

// Writes small Access database files (Jet 4 page layout) for the import tests: one page of
// system objects, one table definition page per table and as many data pages as its rows need.
// No indexes, no long values outside the row; enough for the reader to find tables, columns
// and rows, and for the import to meet a database password.

#include "platform/rtl/Types.h"

#include <QVariant>

#include <vector>

enum class TJetColumnKind {
    Text,    // variable length, Size characters
    Memo,    // long text kept in the row
    Long,    // 32-bit integer
    Double,  // 64-bit float
    Boolean, // kept in the null mask
    DateTime // days since 1899-12-30 as a double
};

struct TJetColumn {
    String Name;
    TJetColumnKind Kind = TJetColumnKind::Text;
    int Size = 50;
};

struct TJetTable {
    String Name;
    std::vector<TJetColumn> Columns;
    // An invalid QVariant is null.
    std::vector<std::vector<QVariant>> Rows;
};

struct TJetFileOptions {
    // 1: Jet 4 (.mdb); 2..5: the later formats (.accdb) with the same page layout.
    int Version = 1;
    // The database password (up to 20 characters); empty for none.
    String Password;
    // The creation date kept in the header; the password mask derives from it.
    double Created = 45000.25;
};

// Writes the file; raises an Exception when a row does not fit a page or the file cannot be
// written.
void WriteJetFile(const String& FileName, const std::vector<TJetTable>& Tables,
                  const TJetFileOptions& Options = {});
