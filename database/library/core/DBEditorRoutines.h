#pragma once

// Routines only the database editor uses: the connection kind of a file, compacting a database
// file in place, data-link files, field-type names and database;table locations.

#include "database/library/core/DBConnection.h"
#include "database/library/core/DBDataset.h"

// The connection kind of a file: by extension (any case) .mdb/.mde ctAccess, .accdb
// ctAccess2007, .udl ctUDL, .dbf ctdBase, .db ctParadox, .xls ctExcel, .xlsx ctExcel2007;
// .sqlite, .sqlite3, .db3 and any other file that starts with the SQLite header ctSQLite; else
// ctUnknown.
TmrlDBConnectionType ConnectionTypeOfFile(const String& FileName);

// "database;table": the text before the first separator (the whole text when there is none or
// it comes first), and the text after it when at least two characters follow (else empty).
String DatabaseOfLocation(const String& Location, QChar Separator = u';');
String TableOfLocation(const String& Location, QChar Separator = u';');

// Writes a consistent copy of an SQLite database into a new file through VACUUM INTO, also
// while the database is open and written elsewhere; the error text, empty on success.
String VacuumInto(const String& Source, const String& Target);
// Compacts an SQLite database file: VACUUM INTO a temporary file beside it, synced, then renamed
// over it, so a failure at any step leaves the original untouched and no temporary file behind.
// Raises EDatabaseError naming the file.
void CompactDatabase(const String& FileName);
// The step that puts the packed copy in place (rename(2)); tests replace it to make it fail.
using TPackRenameStep = int (*)(const char* From, const char* To);
void SetPackRenameStep(TPackRenameStep Step);

// Writes a data-link file: UTF-16LE with byte-order mark, "[oledb]", the comment line and the
// connection string, replacing an existing file. Passwords are never written: every Password
// and PWD value is left out. Raises EInOutError naming the file.
void WriteUDLFile(const String& FileName, const String& ConnectString);

// The display name of a field type ("String", "AutoInc", "WideString", ...); "Unknown" else.
String FieldTypeName(int FieldType);
