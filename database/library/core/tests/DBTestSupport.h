#pragma once

#include "database/library/core/DBConnection.h"

#include <QTemporaryDir>

#include <memory>
#include <vector>

// A temporary folder with a fresh SQLite database made through the connection class.
struct TDBTestFolder {
    QTemporaryDir Dir;
    String File(const String& Name) const { return Dir.filePath(Name); }
    // A new SQLite database file, opened, with the statements run on it.
    std::unique_ptr<TmrlDBConnection> NewDatabase(const String& Name,
                                                  const QStringList& Statements = {});
};

// Moves the file's time ahead, so that a kept copy of it counts as stale.
void MarkFileChanged(const String& FileName);

// The first field of the first row of the statement.
QVariant FirstValue(TmrlDBConnection& Connection, const String& Sql);

// A file no path that opens a database may take, and what is wrong with it.
struct TBadDatabaseFile {
    String File;
    String What;
};

// For each extension ("MDB", "ACCDB", "sqlite"): an empty file, a text file and each of the sound
// database files given cut in half, all named with that extension, written into the folder.
std::vector<TBadDatabaseFile> WriteBadDatabaseFiles(const String& Folder,
                                                    const QStringList& Extensions,
                                                    const QStringList& SoundFiles);
// A sound SQLite database of some pages (a table of 2,000 rows), to be cut.
String WriteSoundSQLiteFile(TDBTestFolder& Folder, const String& Name);
