#pragma once

#include "database/library/core/DBConnection.h"

#include <QTemporaryDir>

#include <memory>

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
