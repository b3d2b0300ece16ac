/*
 * Settles where the editor keeps its settings, then makes the files there ready for use.
 * ResolveEditorFolders tries the command line, the workstation folders and the default home folder
 * in turn, takes the first answer that is not empty and derives both settings file names from it.
 * PrepareSettingsFiles works on that result, so it has to run afterwards. The folders in
 * TEditorFolders end in a separator, which lets file names be appended directly.
 */
#include "tools/dbeditor/core/EditorFolders.h"

#include "foundation/Paths.h"
#include "foundation/UnicodeFile.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/TextEncoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace kvndb {

namespace {

String WithSeparator(const String& Folder)
{
    return Folder.endsWith(u'/') ? Folder : Folder + u'/';
}

bool SameFolder(const String& A, const String& B)
{
    // Both sides are cleaned first, so a trailing separator makes no difference: "/opt/kvn/"
    // equals "/opt/KVN".
    return QDir::cleanPath(StoredToNativePath(A))
               .compare(QDir::cleanPath(StoredToNativePath(B)), Qt::CaseInsensitive) == 0;
}

} // namespace

// ParseEditorCommandLine drops the arguments this accepts and SettingsFolderArgument reads them,
// so both must go on sharing one test. The part before ";" is checked, which lets
// "/nas/parts.mdb;Bolts" pass as a database when that file exists.
bool IsSettingsFolderSwitch(const String& Argument)
{
    return Argument.startsWith(QStringLiteral("/N"), Qt::CaseInsensitive) &&
           !QFileInfo::exists(Argument.section(u';', 0, 0));
}

String SettingsFolderArgument(const QStringList& Arguments, const String& CurrentFolder)
{
    for (const String& arg : Arguments) {
        if (!IsSettingsFolderSwitch(arg))
            continue;
        // "/N:cfg" gives ":cfg", then "cfg", and from /home/u the result is "/home/u/cfg/".
        String folder = arg.mid(2);
        if (folder.startsWith(u':'))
            folder.remove(0, 1);
        if (folder.isEmpty())
            return WithSeparator(QDir::cleanPath(CurrentFolder));
        const String native = StoredToNativePath(folder);
        return WithSeparator(QDir::cleanPath(
            QDir::isAbsolutePath(native) ? native : QDir(CurrentFolder).filePath(native)));
    }
    return String();
}

String WorkstationDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/mrlcad");
}

String FindWorkstationFolder(const String& ProgramFolder, const String& DataFolder)
{
    const QDir base(DataFolder);
    if (DataFolder.isEmpty() || !base.exists())
        return String();
    // Sorted by name without regard to case, so of two matching folders the same one wins at each
    // start.
    for (const QFileInfo& entry :
         base.entryInfoList({QStringLiteral("workstation*")}, QDir::Dirs | QDir::NoDotAndDotDot,
                            QDir::Name | QDir::IgnoreCase)) {
        String idFile;
        if (!FindFileNoCase(entry.absoluteFilePath() + QStringLiteral("/ws.id"), idFile))
            continue;
        try {
            TMemIniFile id(idFile);
            const String owner =
                id.ReadString(QStringLiteral("System"), QStringLiteral("ID"), String());
            // A missing ID reads as empty and is turned down before the comparison.
            if (!owner.isEmpty() && SameFolder(owner, ProgramFolder))
                return WithSeparator(entry.absoluteFilePath());
        } catch (const Exception&) {
            // An unreadable ws.id is no workstation folder of ours.
        }
    }
    return String();
}

TEditorFolders ResolveEditorFolders(const QStringList& Arguments, const String& ProgramFile,
                                    const String& CurrentFolder, const String& DataFolder)
{
    TEditorFolders folders;
    const QFileInfo program(ProgramFile);
    folders.System = WithSeparator(program.absolutePath());
    folders.Home = SettingsFolderArgument(Arguments, CurrentFolder);
    if (folders.Home.isEmpty())
        folders.Home = FindWorkstationFolder(folders.System, DataFolder);
    if (folders.Home.isEmpty())
        folders.Home = WithSeparator(DefaultHomeFolder());
    if (!QFileInfo(folders.Home).isDir()) {
        if (!QDir().mkpath(folders.Home))
            throw EInOutError(
                QStringLiteral("The settings folder \"%1\" cannot be made").arg(folders.Home));
        // Reached for a folder made just now; one that already existed keeps its permissions.
        QFile::setPermissions(folders.Home, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // "kvndb" keeps its settings in "Kvndb.INI", as the shipped file is named.
    String base = program.completeBaseName().section(u'.', 0, 0);
    // A program file such as ".x" has an empty base name, and base[0] needs at least one
    // character.
    if (!base.isEmpty())
        base[0] = base[0].toUpper();
    folders.SettingsFile = folders.Home + base + QStringLiteral(".INI");
    folders.DialogIniFile = folders.Home + QStringLiteral("kvndbdlg.ini");
    return folders;
}

void PrepareSettingsFiles(const TEditorFolders& Folders)
{
    String settings;
    if (!FindFileNoCase(Folders.SettingsFile, settings)) {
        settings = Folders.SettingsFile;
        String shipped;
        if (FindFileNoCase(Folders.System + QFileInfo(Folders.SettingsFile).fileName(), shipped)) {
            // Written as UTF-16 at once: the user's copy needs no ".bak" of the shipped file.
            QFile in(shipped);
            QSaveFile out(settings);
            TTextEncoding encoding = TTextEncoding::Utf8;
            // The conditions run left to right and stop at the first failure. The commit comes
            // last: until it succeeds nothing appears under the settings name, so a failed copy
            // leaves no half-written file there.
            if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly) ||
                out.write(EncodeText(DecodeText(in.readAll(), encoding), TTextEncoding::Utf16LE)) <
                    0 ||
                !out.commit())
                throw EInOutError(
                    QStringLiteral("The settings file \"%1\" cannot be made from \"%2\"")
                        .arg(settings, shipped));
        }
    }
    // By now settings holds a name in every case: the spelling found on disk, or the expected one
    // for a file that was missing.
    EnsureUnicodeFile(settings);
    String dialogs;
    EnsureUnicodeFile(FindFileNoCase(Folders.DialogIniFile, dialogs) ? dialogs
                                                                     : Folders.DialogIniFile);
}

} // namespace kvndb
