/*
 * Turns the editor's argument list into flags and positional arguments, and a database argument
 * into a file and a table. ParseEditorCommandLine makes one pass and keeps no state. What a
 * position means depends on the program type, so Unattended and ImportAsksFirst are asked with
 * that type afterwards. ResolveDatabaseLocation handles a single argument and gets both base
 * folders from its caller.
 */
#include "tools/dbeditor/core/EditorCommandLine.h"

#include "database/library/core/DBEditorRoutines.h"
#include "foundation/Paths.h"

#include <QDir>

namespace kvndb {

bool TEditorCommandLine::Unattended(TProgType Type) const
{
    if (Type == ptSelvan)
        return !Positional.isEmpty();
    // For these types /X needs a database and an import file beside it: "parts.mdb /X" has one
    // positional argument and gives false.
    return ZipUpdate || (CloseAfterImport && Positional.size() >= 2);
}

bool TEditorCommandLine::ImportAsksFirst(TProgType Type) const
{
    return Unattended(Type) && Type != ptSelvan && !ZipUpdate;
}

TEditorCommandLine ParseEditorCommandLine(const QStringList& Arguments)
{
    TEditorCommandLine line;
    for (const String& arg : Arguments) {
        // Upper case serves the comparison alone; a positional argument is stored as typed.
        const String upper = arg.toUpper();
        if (upper == u"/A")
            line.ZipUpdate = true;
        else if (upper == u"/T")
            line.ShowImportTimes = true;
        else if (upper == u"/R")
            line.ReadOnly = true;
        else if (upper == u"/X")
            line.CloseAfterImport = true;
        else if (upper == u"/D")
            line.NoSplash = true;
        else if (upper == u"/B")
            continue; // the main program's mark of an alias location: the location follows
        else if (IsSettingsFolderSwitch(arg))
            continue; // the settings folder, settled at start
        else if (!arg.isEmpty())
            line.Positional << arg;
    }
    return line;
}

String CommandLineText(const String& ProgramFile, const QStringList& Arguments)
{
    String text = ProgramFile + u' ';
    for (const String& arg : Arguments)
        text += arg + u' ';
    return text;
}

TDatabaseLocation ResolveDatabaseLocation(const String& Argument, const String& DatabaseFolder,
                                          const String& CurrentFolder)
{
    TDatabaseLocation location{DatabaseOfLocation(Argument), TableOfLocation(Argument)};
    const String native = StoredToNativePath(location.Database);
    // With database folder /data, "parts.mdb" becomes /data/parts.mdb, while "sub/parts.mdb"
    // started in /home/u becomes /home/u/sub/parts.mdb.
    const bool hasFolder = native.contains(u'/');
    if (!DatabaseFolder.isEmpty() && !hasFolder)
        location.Database = QDir(StoredToNativePath(DatabaseFolder)).filePath(native);
    else
        location.Database = QDir::cleanPath(
            QDir::isAbsolutePath(native) ? native : QDir(CurrentFolder).filePath(native));
    location.Database = ResolveFileName(location.Database);
    return location;
}

} // namespace kvndb
