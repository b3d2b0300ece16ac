#pragma once

// The database editor's command line. Switches are "/A", "/T", "/R", "/X", "/D", "/B" and
// "/N..." (any case); every other argument is positional, absolute file names included.

#include "tools/dbeditor/core/EditorSettings.h"

#include <QStringList>

namespace kvndb {

struct TEditorCommandLine {
    bool ZipUpdate = false;        // /A
    bool ShowImportTimes = false;  // /T
    bool ReadOnly = false;         // /R
    bool CloseAfterImport = false; // /X
    bool NoSplash = false;         // /D
    QStringList Positional;

    // "database" or "database;table".
    String DatabaseArgument() const { return Positional.value(0); }
    // The import file, the folder of the zip archives (/A) or the source (ptSelvan).
    String SecondArgument() const { return Positional.value(1); }
    // ptSelvan: the key field name; the database folder is the argument after it.
    String KeyField() const { return Positional.value(2); }
    String DatabaseFolder(TProgType Type) const
    {
        return Positional.value(Type == ptSelvan ? 3 : 2);
    }

    // Runs without a user waiting in the window: /A, the key import, an import with /X.
    bool Unattended(TProgType Type) const;
    // The import with /X: unattended, but its wizard waits for the user first.
    bool ImportAsksFirst(TProgType Type) const;
};

TEditorCommandLine ParseEditorCommandLine(const QStringList& Arguments);

// The program file and every argument, each followed by a blank (the text of message 51).
String CommandLineText(const String& ProgramFile, const QStringList& Arguments);

// A database argument resolved: the database file (joined to the database folder when it has
// no folder part, else made absolute against the current folder) and the table after ";".
struct TDatabaseLocation {
    String Database;
    String Table;
};
TDatabaseLocation ResolveDatabaseLocation(const String& Argument, const String& DatabaseFolder,
                                          const String& CurrentFolder);

} // namespace kvndb
