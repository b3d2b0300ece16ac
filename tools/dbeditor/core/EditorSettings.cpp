/*
 * Gathers the editor's settings from two ini files and writes single values back to the editor's
 * own one. ReadEditorSettings reads the editor's file first, then the main program's KVNCAD.INI,
 * which can override or add to the earlier values, and settles read-only mode at the end.
 * KVNCAD.INI is read here but not written. The writing functions go through OpenForWrite, which
 * looks the file up anew on each call.
 */
#include "tools/dbeditor/core/EditorSettings.h"

#include "foundation/Paths.h"
#include "foundation/UnicodeFile.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace kvndb {

namespace {

const String System = QStringLiteral("System");
const String Filter = QStringLiteral("Filter");

bool IsYes(const String& Value)
{
    // Text other than "Yes" counts as no, "1" and "True" included; for a missing key the default
    // passed by the caller decides.
    return Value.trimmed().compare(u"Yes", Qt::CaseInsensitive) == 0;
}

int ReadColor(TCustomIniFile& Ini, const String& Section, const String& Key)
{
    // The result -1 means no usable colour and cannot clash with a stored one, because the mask
    // leaves 0 to 0xFFFFFF. "$80FF0000" loses its top byte and gives 0xFF0000; empty text fails to
    // parse.
    bool ok = false;
    const String text = Ini.ReadString(Section, Key, String()).trimmed();
    // Stored as a number or as "$00BBGGRR".
    const uint v = text.startsWith(u'$') ? text.mid(1).toUInt(&ok, 16) : text.toUInt(&ok, 0);
    return ok ? int(v & 0xFFFFFF) : -1;
}

// Writes through a UTF-16 file, as every settings file the editor writes.
std::unique_ptr<TIniFile> OpenForWrite(const String& SettingsFile)
{
    String found;
    // An existing file is used under the spelling it has on disk, so no second file differing only
    // in letter case appears beside it.
    const String file = FindFileNoCase(SettingsFile, found) ? found : SettingsFile;
    // Has to come before the open below, which takes the content as UTF-16.
    EnsureUnicodeFile(file);
    return std::make_unique<TIniFile>(file, TIniEncoding::Utf16LE);
}

} // namespace

String MainProgramSettingsFile(const TEditorFolders& Folders)
{
    String found;
    // An empty result makes ReadEditorSettings skip everything it would take from this file.
    return FindFileNoCase(Folders.Home + QStringLiteral("KVNCAD.INI"), found) ? found : String();
}

TEditorSettings ReadEditorSettings(const TEditorFolders& Folders, const String& LanguageCode)
{
    TEditorSettings s;
    String file;
    if (FindFileNoCase(Folders.SettingsFile, file)) {
        try {
            TMemIniFile ini(file);
            const String type = ini.ReadString(System, QStringLiteral("ProgramType"), String());
            // Any other text, or none, gives ptNone, which ends up read-only below.
            s.ProgType = type.compare(u"KVNDB", Qt::CaseInsensitive) == 0    ? ptKVNDB
                         : type.compare(u"Selvan", Qt::CaseInsensitive) == 0 ? ptSelvan
                                                                             : ptNone;
            s.FlatButton = ini.ReadBool(System, QStringLiteral("FlatButton"), true);
            // The read that follows turns a missing key into true, so whether the key is there has
            // to be kept separately.
            s.UseQuotedTableNamesStored =
                ini.ValueExists(System, QStringLiteral("UseQuotedTableNames"));
            s.UseQuotedTableNames =
                ini.ReadBool(System, QStringLiteral("UseQuotedTableNames"), true);
            s.HomePage = ini.ReadString(System, QStringLiteral("MrlHomePage"), String());
            s.ManualFile = ini.ReadString(System, QStringLiteral("Manual"), String()).trimmed();
            s.IsFafge = ini.ReadBool(System, QStringLiteral("IsFafge"), true);
            s.DatabaseDir = ini.ReadString(System, QStringLiteral("DatabaseDir"), String());
            s.LastFilterField = ini.ReadString(Filter, QStringLiteral("Field"), String());
            s.LastFilterFunction = ini.ReadInteger(Filter, QStringLiteral("Function"), 0);
            s.LastFilterValue1 = ini.ReadString(Filter, QStringLiteral("Value1"), String());
            s.LastFilterValue2 = ini.ReadString(Filter, QStringLiteral("Value2"), String());
        } catch (const Exception&) {
            // An unreadable file leaves the defaults.
        }
    }
    // With language "en" and no Manual entry the name becomes DBMAN_EN.PDF, which is then looked
    // for in the program folder.
    if (s.ManualFile.isEmpty())
        s.ManualFile = QStringLiteral("DBMAN_%1.PDF").arg(LanguageCode.toUpper());
    // A bare name lies in the program folder.
    if (!IsAbsoluteFileName(s.ManualFile))
        s.ManualFile = Folders.System + s.ManualFile;
    s.ManualFile = ResolveFileName(s.ManualFile);

    const String kvncad = MainProgramSettingsFile(Folders);
    if (!kvncad.isEmpty()) {
        try {
            TMemIniFile ini(kvncad);
            String linked = ini.ReadString(QStringLiteral("Libraries"),
                                           QStringLiteral("DatabasePath"), String());
            // The placeholder is matched in any letter case and gives way to a folder that already
            // ends in a separator.
            linked.replace(QStringLiteral("%sysdir%"), Folders.System, Qt::CaseInsensitive);
            s.LinkedFilesFolder = linked;
            // The value found so far is the default here, so KVNCAD.INI changes it only when it
            // has the key.
            s.IsFafge =
                ini.ReadBool(QStringLiteral("Database"), QStringLiteral("IsFafge"), s.IsFafge);
            // This can switch read-only on but not off: "No" leaves the flag as it was.
            if (IsYes(ini.ReadString(QStringLiteral("SystemData"), QStringLiteral("DBReadOnly"),
                                     QStringLiteral("No"))))
                s.ReadOnly = true;
            TStringList keys;
            ini.ReadSection(QStringLiteral("Database"), &keys);
            for (int i = 0; i < keys.Count(); ++i) {
                // Matched by prefix, so LINKENV1 and LinkEnvPath both contribute. The values keep
                // the order in which ReadSection lists the keys, and empty ones are left out.
                if (!keys.Strings(i).startsWith(QStringLiteral("LINKENV"), Qt::CaseInsensitive))
                    continue;
                const String value =
                    ini.ReadString(QStringLiteral("Database"), keys.Strings(i), String());
                if (!value.isEmpty())
                    s.LinkEnvironment << value;
            }
            s.UseLargeIcons =
                IsYes(ini.ReadString(QStringLiteral("DisplaySetup"),
                                     QStringLiteral("UseLargeIcons"), QStringLiteral("Yes")));
            s.GradientBars =
                IsYes(ini.ReadString(QStringLiteral("DisplaySetup"), QStringLiteral("GradientBars"),
                                     QStringLiteral("Yes")));
            s.GradientBarColor =
                ReadColor(ini, QStringLiteral("ColorSetup"), QStringLiteral("GradientBarColor"));
            s.HotTrackColor =
                ReadColor(ini, QStringLiteral("ColorSetup"), QStringLiteral("HotTrackColor"));
        } catch (const Exception&) {
            // An unreadable KVNCAD.INI changes nothing.
        }
    }
    // Comes after both files, so no entry in them can make ptSelvan or ptNone writable.
    if (s.ProgType != ptKVNDB)
        s.ReadOnly = true;
    return s;
}

void WriteLastFilter(const String& SettingsFile, const TEditorSettings& Settings)
{
    // One opened file takes all four values, under the section and keys ReadEditorSettings reads
    // back.
    const auto ini = OpenForWrite(SettingsFile);
    ini->WriteString(Filter, QStringLiteral("Field"), Settings.LastFilterField);
    ini->WriteInteger(Filter, QStringLiteral("Function"), Settings.LastFilterFunction);
    ini->WriteString(Filter, QStringLiteral("Value1"), Settings.LastFilterValue1);
    ini->WriteString(Filter, QStringLiteral("Value2"), Settings.LastFilterValue2);
}

void WriteDatabaseDir(const String& SettingsFile, const String& Folder)
{
    // The file object is a temporary and is destroyed at the end of this statement, before the
    // function returns.
    OpenForWrite(SettingsFile)->WriteString(System, QStringLiteral("DatabaseDir"), Folder);
}

void WriteUseQuotedTableNames(const String& SettingsFile, bool Value)
{
    String found;
    bool stored = false;
    bool current = true;
    if (FindFileNoCase(SettingsFile, found)) {
        TMemIniFile ini(found);
        stored = ini.ValueExists(System, QStringLiteral("UseQuotedTableNames"));
        current = ini.ReadBool(System, QStringLiteral("UseQuotedTableNames"), Value);
    }
    if ((stored || !Value) && current != Value)
        OpenForWrite(SettingsFile)->WriteBool(System, QStringLiteral("UseQuotedTableNames"), Value);
}

void WriteFlatButton(const String& SettingsFile, bool Value)
{
    OpenForWrite(SettingsFile)->WriteBool(System, QStringLiteral("FlatButton"), Value);
}

} // namespace kvndb
