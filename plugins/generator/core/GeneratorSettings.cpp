/*
 * Loads and saves the generator's settings in the "System" section of an ini file and works out
 * their defaults. LoadConfig lays the file's values over the defaults in CurrentConfig and marks
 * it Initialized, which SaveConfig insists on. Folders are expanded on reading and packed on
 * writing, so the file holds macros where memory holds real paths. The input file, its history,
 * the dump destination and the filter index travel apart from this, through ReadNonConfig and
 * SaveNonConfig.
 */
#include "GeneratorSettings.h"

#include "GeneratorConfig.h"

#include "plugins/base/KvnDefs.h"
#include "plugins/base/ToolUtil.h"

#include "foundation/Paths.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace {

const String Section = QStringLiteral("System");

// The settings file of a call: the given one, else Datatemplates.ini opened for the call.
class TSettingsFile {
public:
    // FOwn is filled only when no file is given, so a caller's file is never destroyed here and
    // must outlive this object.
    explicit TSettingsFile(TCustomIniFile* given)
    {
        if (!given) {
            FOwn = std::make_unique<TIniFile>(TUIC::GetSettingsFilename(), TIniEncoding::Utf16LE);
            given = FOwn.get();
        }
        FIni = given;
    }
    TCustomIniFile* operator->() const { return FIni; }
    TCustomIniFile* Get() const { return FIni; }

private:
    std::unique_ptr<TIniFile> FOwn;
    TCustomIniFile* FIni;
};

String SystemDir()
{
    return KvnDefs().SystemDirectory();
}

// A home directory that cannot be had becomes empty, so that folders can still be expanded and
// packed with the system directory alone.
String HomeDir()
{
    try {
        return KvnDefs().HomeDirectory();
    } catch (const Exception&) {
        return {};
    }
}

String Expand(const String& path)
{
    return TUIC::ExpandFolder(path);
}

String Pack(const String& path)
{
    return TUIC::PackFolder(path);
}

// Only the first character of a setting counts; an empty setting gives the default.
QChar FirstChar(const String& value, QChar def)
{
    return value.isEmpty() ? def : value.front();
}

// The folder items with their folders packed or expanded.
void MapFolders(TStringList* items, String (*map)(const String&))
{
    // Only the folder part is mapped and the alias in front of "=" is kept.
    for (int i = 0; i < items->Count(); ++i)
        items->SetStrings(i, items->Names(i) + u'=' + map(items->ValueFromIndex(i)));
}

// The folder list in its stored form: folders packed, its empty flag beside it.
void WriteTemplateFolders(TCustomIniFile* file, const TStrings* items)
{
    // Packing is done on a copy, since the caller's list has to keep its expanded folders.
    TStringList folders;
    folders.Assign(items);
    MapFolders(&folders, Pack);
    WriteIniStringList(file, Section, QStringLiteral("TemplateFolders"), &folders);
    // The flag lets LoadConfig tell a list that was emptied on purpose from one that was never
    // stored.
    file->WriteBool(Section, QStringLiteral("TemplateFilepathsEmpty"), folders.Count() == 0);
}

} // namespace

String TUIC::ExpandFolder(const String& path)
{
    return ExpandDirMacros(path, SystemDir(), HomeDir());
}

String TUIC::PackFolder(const String& path)
{
    return PackDirMacros(path, SystemDir(), HomeDir());
}

String TUIC::StandardFolder()
{
    // Settings that name no folder mean the program folder, as the program's own libraries do.
    const String named = KvnDefs().GetLibrary(TKvnDefs::StandardPath).trimmed();
    return ExpandFolder(named.isEmpty() ? SystemDir() : named);
}

// The home directory is asked for directly, so a failure leaves as an exception. DefaultConfig
// turns that into an empty name; a TSettingsFile that has to open its own file lets it through.
String TUIC::GetSettingsFilename()
{
    return JoinPath(KvnDefs().HomeDirectory(), QStringLiteral("Datatemplates.ini"));
}

// Works without a home directory as well; the configuration then has an empty ini file name.
TConfig TUIC::DefaultConfig()
{
    String name;
    try {
        name = GetSettingsFilename();
    } catch (const Exception&) {
        name.clear();
    }
    TConfig config(name);
    config.Generation().TemplateFilepaths()->Add(TUIC::StandardFolder());
    return config;
}

String TUIC::GetDataTemplateFolder()
{
    const String standard = TUIC::StandardFolder();
    // The order is the preference: the second name is tried only when the first is not an existing
    // folder. If neither is, the standard folder itself is the answer.
    for (const char* sub : {"DATATEMPLATE", "DATASKABELON"}) {
        String found;
        // The folder as it exists: a case-sensitive file system names it one way only.
        if (FindFileNoCase(JoinPath(standard, QString::fromLatin1(sub)), found) &&
            QFileInfo(found).isDir())
            return found;
    }
    return standard;
}

QStringList TUIC::DefaultInputlistHistory()
{
    const String folder = GetDataTemplateFolder();
    String native;
    if (!FindFileNoCase(folder, native))
        return {};
    QStringList history;
    const QFileInfoList files = QDir(native).entryInfoList(QDir::Files, QDir::Unsorted);
    // The extension loop is the outer one, so files are grouped xlsx, xls, csv whatever order the
    // folder lists them in: b.csv, a.xls, c.xlsx become c.xlsx, a.xls, b.csv.
    for (const char* ext : {"xlsx", "xls", "csv"})
        for (const QFileInfo& file : files)
            if (file.suffix().compare(QLatin1String(ext), Qt::CaseInsensitive) == 0)
                history.append(JoinPath(folder, file.fileName()));
    // The demo file goes to the front and the rest keep their order. The loop ends there, so at
    // most one entry moves.
    for (qsizetype i = 0; i < history.size(); ++i)
        if (QFileInfo(StoredToNativePath(history.at(i)))
                .fileName()
                .compare(QStringLiteral("DATADEMO.XLS"), Qt::CaseInsensitive) == 0) {
            history.move(i, 0);
            break;
        }
    return history;
}

// Initialized is copied along and is false in the defaults, so SaveConfig throws after a reset
// until LoadConfig has run again.
void TUIC::ResetConfig()
{
    CurrentConfig().Assign(DefaultConfig());
}

void TUIC::LoadConfig(const TConfig* defaults, TCustomIniFile* ini)
{
    // Keeps the built-in defaults alive to the end of the function, as they are read through the
    // pointer for nearly every setting below.
    std::unique_ptr<TConfig> own;
    if (!defaults) {
        own = std::make_unique<TConfig>(DefaultConfig());
        defaults = own.get();
    }
    TSettingsFile file(ini);
    TConfig& config = CurrentConfig();
    config.Assign(*defaults);

    TStringList* folders = config.Generation().TemplateFilepaths();
    {
        // The stored list replaces the one copied from the defaults and is not added to it.
        const std::unique_ptr<TStringList> read(
            ReadIniStringList(file.Get(), Section, QStringLiteral("TemplateFolders")));
        folders->Assign(read.get());
        MapFolders(folders, Expand);
    }
    const String old = file->ReadString(Section, QStringLiteral("TemplateFilepath"), String());
    if (!old.isEmpty()) {
        folders->Add(QStringLiteral("TEMPLATES=") + Expand(old));
        // The old key leaves the file; its folder stays in the list's own form, or a run that
        // never saves the settings (a silent one) would lose it for the next run.
        WriteTemplateFolders(file.Get(), folders);
    }
    // Also removes a key that is present but empty, which the test above passes over.
    if (file->ValueExists(Section, QStringLiteral("TemplateFilepath")))
        file->DeleteKey(Section, QStringLiteral("TemplateFilepath"));
    // A file with neither folders nor the flag, such as a new one, gets the data template folder
    // under the alias TEMPLATES. With the flag set the list stays empty.
    if (folders->Count() == 0 &&
        !file->ReadBool(Section, QStringLiteral("TemplateFilepathsEmpty"), false))
        folders->Add(QStringLiteral("TEMPLATES=") + GetDataTemplateFolder());

    // The file is read with an empty default so that a missing key and an empty value both end in
    // the character of the defaults.
    config.Delimiter = FirstChar(file->ReadString(Section, QStringLiteral("Delimiter"), String()),
                                 defaults->Delimiter);
    config.QuoteChar = FirstChar(file->ReadString(Section, QStringLiteral("Quote"), String()),
                                 defaults->QuoteChar);

    auto readBool = [&](const char* key, bool def) {
        return file->ReadBool(Section, QString::fromLatin1(key), def);
    };
    TConfigDump& dump = config.Dump();
    const TConfigDump& d = defaults->Dump();
    // Some keys differ from their fields, as here and with "MergeReferenceDesignation". SaveConfig
    // has to use the same spelling, or the setting is lost between runs.
    dump.DumpRowHeaders = readBool("DumpRowHeadings", d.DumpRowHeaders);
    dump.DumpRowIdents = readBool("DumpRowIdents", d.DumpRowIdents);
    dump.DumpProjectData = readBool("DumpProjectData", d.DumpProjectData);
    dump.DumpFolders = readBool("DumpFolders", d.DumpFolders);
    dump.DumpGenerationOptions = readBool("DumpGenerationOptions", d.DumpGenerationOptions);
    dump.DumpReferenceDesignations =
        readBool("DumpReferenceDesignations", d.DumpReferenceDesignations);
    dump.DumpAdditionalTemplateData =
        readBool("DumpAdditionalTemplateData", d.DumpAdditionalTemplateData);

    TConfigGeneration& gen = config.Generation();
    const TConfigGeneration& g = defaults->Generation();
    gen.UpdateLists = readBool("UpdateLists", g.UpdateLists);
    gen.UpdateGraphicalPlans = readBool("UpdateGraphicalPlans", g.UpdateGraphicalPlans);
    gen.UpdateFromDB = readBool("UpdateFromDB", g.UpdateFromDB);
    gen.MergeRefDes = readBool("MergeReferenceDesignation", g.MergeRefDes);
    gen.ForceTemplate = file->ReadString(Section, QStringLiteral("ForceTemplate"), g.ForceTemplate);
    gen.AutoNumSymbolNames = readBool("AutonumSymbolNames", g.AutoNumSymbolNames);
    config.ProjectDefFormat = uint8_t(
        file->ReadInteger(Section, QStringLiteral("ProjectDefFormat"), defaults->ProjectDefFormat));
    gen.ProjectID = file->ReadString(Section, QStringLiteral("ProjectID"), g.ProjectID);
    // Stored as the number of the enum value, so renumbering TPLCSync would change the meaning of
    // existing settings files.
    gen.PLCSync =
        TPLCSync(uint8_t(file->ReadInteger(Section, QStringLiteral("PLCSync"), g.PLCSync)));
    gen.MakeInvisibleUnrefSignals =
        readBool("MakeInvisibleUnrefSignals", g.MakeInvisibleUnrefSignals);
    gen.MakeInvisibleUnrefCables = readBool("MakeInvisibleUnrefCables", g.MakeInvisibleUnrefCables);
    // Set last: if reading throws, the flag still has the value copied from the defaults.
    config.Initialized = true;
}

void TUIC::SaveConfig(bool projectInternal, TCustomIniFile* ini)
{
    Q_UNUSED(projectInternal);
    const TConfig& config = CurrentConfig();
    // Saving a configuration that was never loaded would replace the user's stored settings with
    // built-in values.
    if (!config.Initialized)
        throw Exception(QStringLiteral("ReadConfig has not been called"));
    TSettingsFile file(ini);
    file->WriteString(Section, QStringLiteral("Delimiter"), String(config.Delimiter));
    file->WriteString(Section, QStringLiteral("Quote"), String(config.QuoteChar));
    WriteTemplateFolders(file.Get(), config.Generation().TemplateFilepaths());
    // Left in place, the old key would make the next LoadConfig add its folder to the list once
    // more.
    if (file->ValueExists(Section, QStringLiteral("TemplateFilepath")))
        file->DeleteKey(Section, QStringLiteral("TemplateFilepath"));

    auto writeBool = [&](const char* key, bool value) {
        file->WriteBool(Section, QString::fromLatin1(key), value);
    };
    const TConfigDump& dump = config.Dump();
    writeBool("DumpRowHeadings", dump.DumpRowHeaders);
    writeBool("DumpRowIdents", dump.DumpRowIdents);
    writeBool("DumpProjectData", dump.DumpProjectData);
    writeBool("DumpFolders", dump.DumpFolders);
    writeBool("DumpGenerationOptions", dump.DumpGenerationOptions);
    writeBool("DumpReferenceDesignations", dump.DumpReferenceDesignations);
    const TConfigGeneration& gen = config.Generation();
    writeBool("UpdateLists", gen.UpdateLists);
    writeBool("UpdateGraphicalPlans", gen.UpdateGraphicalPlans);
    writeBool("UpdateFromDB", gen.UpdateFromDB);
    writeBool("MergeReferenceDesignation", gen.MergeRefDes);
    file->WriteString(Section, QStringLiteral("ForceTemplate"), gen.ForceTemplate);
    writeBool("AutonumSymbolNames", gen.AutoNumSymbolNames);
    file->WriteInteger(Section, QStringLiteral("ProjectDefFormat"), config.ProjectDefFormat);
    file->WriteString(Section, QStringLiteral("ProjectID"), gen.ProjectID);
    file->WriteInteger(Section, QStringLiteral("PLCSync"), int(gen.PLCSync));
    writeBool("MakeInvisibleUnrefSignals", gen.MakeInvisibleUnrefSignals);
    writeBool("MakeInvisibleUnrefCables", gen.MakeInvisibleUnrefCables);
    // Has to follow all the writes, since a file class that buffers its values would not store
    // later ones.
    file->UpdateFile();
}

TNonConfig TUIC::ReadNonConfig(TCustomIniFile* ini)
{
    TSettingsFile file(ini);
    TNonConfig state;
    String value = file->ReadString(Section, QStringLiteral("InputlistFileList"), String());
    // Undoes the quoting of SaveNonConfig: the outer quotes go first, then doubled ones become
    // single, so 'a.xls,it''s.xls' gives the entries a.xls and it's.xls. The size test keeps a
    // lone quote from counting as both ends. A value without outer quotes is accepted too.
    if (value.size() >= 2 && value.front() == u'\'' && value.back() == u'\'')
        value = value.mid(1, value.size() - 2);
    value.replace(QStringLiteral("''"), QStringLiteral("'"));
    TStringList entries;
    entries.SetCommaText(value);
    // Blank entries are dropped before the test below, so a list of nothing but blanks also falls
    // back to the default history.
    for (int i = 0; i < entries.Count(); ++i)
        if (!entries[i].trimmed().isEmpty())
            state.History.append(Expand(entries[i]));
    if (state.History.isEmpty())
        state.History = DefaultInputlistHistory();
    state.DumpDestination =
        Expand(file->ReadString(Section, QStringLiteral("DumpDestination"), String()));
    state.InputlistFile =
        Expand(file->ReadString(Section, QStringLiteral("InputlistFile"), String()));
    // -1 tells the caller that no filter index has been stored.
    state.FilterIndex = file->ReadInteger(Section, QStringLiteral("FilterIndex"), -1);
    return state;
}

void TUIC::SaveNonConfig(const TNonConfig& state, TCustomIniFile* ini)
{
    TSettingsFile file(ini);
    file->WriteString(Section, QStringLiteral("InputlistFile"), Pack(state.InputlistFile));
    TStringList entries;
    for (const String& entry : state.History)
        entries.Add(Pack(entry));
    // The comma text keeps entries with commas or spaces apart; the single quotes around it are a
    // second layer, for which inner ones are doubled. ReadNonConfig takes the two layers off in
    // reverse order.
    String text = entries.CommaText();
    file->WriteString(Section, QStringLiteral("InputlistFileList"),
                      u'\'' + text.replace(QStringLiteral("'"), QStringLiteral("''")) + u'\'');
    file->WriteString(Section, QStringLiteral("DumpDestination"), Pack(state.DumpDestination));
    file->WriteInteger(Section, QStringLiteral("FilterIndex"), state.FilterIndex);
    file->UpdateFile();
}

// Reads the same key as ReadNonConfig does for InputlistFile, but spares the caller the history
// and its search of the template folder.
String TUIC::GetProjectDefFilename(TCustomIniFile* ini)
{
    TSettingsFile file(ini);
    return Expand(file->ReadString(Section, QStringLiteral("InputlistFile"), String()));
}
