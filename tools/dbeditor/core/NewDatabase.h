#pragma once

// What the new-database wizard makes: a new database file (SQLite, also under the ".mdb" and
// ".accdb" names settings may use), a consistent copy of a database with its set-up files, and
// a table copied with or without its records into a database of any engine we write.

#include "tools/dbeditor/core/BatchMove.h"

#include "database/library/core/DBConnection.h"

#include <optional>

namespace kvndb {

enum class TNewDBVersion {
    SQLite,
    Access2000,
    Access2007
};

// A refusal by the editor's text number, with the name it is formatted with.
struct TNewDBRefusal {
    int Text = 0;
    String Argument;
};

// ".sqlite", ".mdb" or ".accdb".
String DatabaseExtension(TNewDBVersion Version);
// A non-empty name with the version's extension in place of its own.
String WithDatabaseExtension(const String& FileName, TNewDBVersion Version);

// Empty name 507; a file that exists 510. A name without extension gets the version's.
std::optional<TNewDBRefusal> CheckNewDatabaseFile(String& FileName, TNewDBVersion Version);
// Creates the empty database file; Result is then a closed connection on it.
void CreateNewDatabase(TmrlDBConnection& Result, const String& FileName, TNewDBVersion Version);

// Empty names 507, a missing source 506, an existing target 510. A target whose extension
// differs from the source's gets the source's.
std::optional<TNewDBRefusal> CheckCopyDatabase(const String& Source, String& Target);
// Copies the database through SQLite (an Access file as its editable import copy), then every
// "<base>*.idb" set-up file beside it with the base name replaced. Raises EDatabaseError
// naming the file; a copy that fails leaves no target behind.
void CopyDatabase(const String& Source, const String& Target);

struct TTableCopyResult {
    int Records = 0;
    bool Cancelled = false;
};

// Makes Table on Target with the fields, key and indexes of Source's table, and with its
// records when WithData, in one transaction. Replace (after the user confirmed) fills
// "tmp<n><table>" and swaps it in at the end. A failure raises and leaves the database as
// before; a cancelled copy keeps the records copied into a new table, and the old table of a
// replacing one.
TTableCopyResult CopyTable(TmrlDBConnection& Source, const String& SourceTable,
                           TmrlDBConnection& Target, const String& Table, bool WithData,
                           bool Replace, const TBatchMoveNotify& Progress = {});

} // namespace kvndb
