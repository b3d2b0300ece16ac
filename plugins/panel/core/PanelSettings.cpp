/*
 * Loads the settings ini of a work folder into the options and extras, after adding keys the file
 * lacks, and writes favourites and history back. ReadSettings drives the load: it upgrades the
 * file on disk, closes it, then reads it from memory through TReader, which adds fallbacks,
 * language prefixes, path expansion and the message texts. A missing folder, picture, section or
 * required number is reported and ends the load with false, while values read up to that point
 * stay in the caller's options. Absent texts are marked by NotFoundText and absent integers by
 * Missing, so both must stay recognisable until a fallback is chosen.
 */
#include "PanelSettings.h"

#include "PanelText.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace panel {

namespace {

const String CrLf = QStringLiteral("\r\n");
const String NF = NotFoundText;
// Marks an absent integer key, so that 0 and ordinary negative numbers still count as real values.
// A key that holds exactly -99999 is treated as absent.
constexpr int Missing = -99999;

// The digest of the word that switches the developer mode on.
const String DefaultDeveloperDigest =
    QStringLiteral("74052d9987aea386b71c3c2a2498bf8cfc172df491893b88985c8d295ada5a9f");

// With values set the result holds "key=value" lines, otherwise the bare key names. The lines are
// copied out, so a caller may change the section while it walks the result.
QStringList Lines(TCustomIniFile& ini, const String& section, bool values)
{
    TStringList list;
    if (values)
        ini.ReadSectionValues(section, &list);
    else
        ini.ReadSection(section, &list);
    QStringList out;
    for (int i = 0; i < list.Count(); ++i)
        out << list.Strings(i);
    return out;
}

// An empty folder stays empty: adding the slash would turn "no folder" into the file system root.
String WithSeparator(const String& folder)
{
    return folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/';
}

// Bundles the open ini with the environment for one load. Ini and Env are references, so a reader
// must not outlive the objects it was built from.
struct TReader {
    TCustomIniFile& Ini;
    const TSettingsEnvironment& Env;
    String FileName;

    String Text(int id) const { return Env.Text ? Env.Text(id) : String(); }
    void Report(const String& message) const
    {
        if (Env.Report)
            Env.Report(message);
    }
    String Str(const String& section, const String& key, const String& def = NF)
    {
        return Ini.ReadString(section, key, def);
    }
    // Looks for the language's own key first: with prefix "DK_" and key "IP" it reads "DK_IP",
    // then "IP", then def. Only the not-found text leads on to the plain key, which is why the
    // first read passes NF and not def.
    String Prefixed(const String& section, const String& key, const String& def = NF)
    {
        const String v = Ini.ReadString(section, Env.LanguagePrefix + key, NF);
        return v != NF ? v : Ini.ReadString(section, key, def);
    }
    // Asking with Missing as the default separates an absent key from one that happens to equal
    // the fallback.
    int Int(const String& section, const String& key, int fallback)
    {
        const int v = Ini.ReadInteger(section, key, Missing);
        return v == Missing ? fallback : v;
    }
    bool Bool(const String& section, const String& key, bool def)
    {
        return Ini.ReadBool(section, key, def);
    }
    // Builds the tail of an error message that tells the user which file, section and key to
    // correct.
    String Origin(const String& section, const String& key) const
    {
        return Text(307) + FileName + CrLf + CrLf + Text(308) + u'=' + section + CrLf + Text(305) +
               u'=' + key;
    }
    // The macros go first, because the lookup that ignores case needs a real path with forward
    // slashes to split into parts.
    String Expand(const String& value, bool imageRelative, const String& imageFolder) const
    {
        return FindFileNoCase(
            ExpandPathMacros(value, imageRelative, Env.SystemFolder, imageFolder));
    }
    // A folder at this path fails too, since isFile accepts files only. The message shows the
    // expanded path as well as the key it came from.
    bool CheckFile(const String& path, const String& section, const String& key)
    {
        if (QFileInfo(path).isFile())
            return true;
        Report(Text(905) + CrLf + path + CrLf + Origin(section, key));
        return false;
    }
};

} // namespace

// The role's number is the index into the table, so the names must stand in the order of the
// TFieldRole values, and a new role needs its name at the same position. ReadSettings uses these
// names as ini keys: respelling one, "Manufactor" for instance, would lose the mapping in existing
// files.
String FieldRoleName(TFieldRole role)
{
    static const char16_t* const names[] = {u"Key",
                                            u"Manufactor",
                                            u"CompFunction",
                                            u"Amps",
                                            u"Description",
                                            u"Type",
                                            u"PanelType",
                                            u"EAN",
                                            u"PanelDescription",
                                            u"Modules",
                                            u"Phases",
                                            u"PanelRows",
                                            u"SymbolSize",
                                            u"Adjustment",
                                            u"MechType",
                                            u"Kelsing",
                                            u"RefID",
                                            u"RefTemp",
                                            u"PowerModule",
                                            u"ModulMaxTemp",
                                            u"AmpsD30",
                                            u"PowerPanel",
                                            u"ModulMaxTempTerm",
                                            u"PowerModuleConst",
                                            u"CalcCode",
                                            u"PowerModulePrPole",
                                            u"PowerModuleNPole",
                                            u"Image",
                                            u"CompType",
                                            u"IP",
                                            u"Weight"};
    return String::fromUtf16(names[static_cast<int>(role)]);
}

// Tells for which roles ReadSettings tries the key with the language prefix before the plain one.
// For the other roles a prefixed key in the file has no effect.
bool FieldRoleIsPrefixed(TFieldRole role)
{
    switch (role) {
    case TFieldRole::Description:
    case TFieldRole::PanelDescription:
    case TFieldRole::EAN:
    case TFieldRole::Manufactor:
    case TFieldRole::Type:
    case TFieldRole::PanelType:
    case TFieldRole::Kelsing:
    case TFieldRole::RefID:
    case TFieldRole::IP:
    case TFieldRole::Weight:
        return true;
    default:
        return false;
    }
}

// Each field starts as not found, so a role that has not been read cannot pass for a mapped
// column.
TConfigOption::TConfigOption()
{
    for (String& f : Fields)
        f = NotFoundText;
}

// An empty work folder gives the bare file name, which is then looked up in the current directory.
String SettingsFileName(const String& workFolder)
{
    return WithSeparator(workFolder) + QStringLiteral("Tessaro.ini");
}

// Turns a configured path into one with forward slashes. With system folder "/opt/sys", the value
// "%SYSDIR%\pics\a.bmp" becomes "/opt/sys/\pics\a.bmp", then "/opt/sys//pics/a.bmp", and after the
// doubled slashes are reduced "/opt/sys/pics/a.bmp".
String ExpandPathMacros(const String& value, bool imageRelative, const String& systemFolder,
                        const String& imageFolder)
{
    String s = value;
    // Both macros stand for the system folder and match in either case. The search ends with the
    // first one found, %SYSDIR% being tried before %ROOT%.
    for (const String& macro : {QStringLiteral("%SYSDIR%"), QStringLiteral("%ROOT%")})
        if (s.contains(macro, Qt::CaseInsensitive)) {
            s.replace(macro, WithSeparator(systemFolder), Qt::CaseInsensitive);
            break;
        }
    s.replace(u'\\', u'/');
    // Has to be noted before the slashes are reduced, which would leave a share with a single
    // leading slash: "\\srv\x" becomes "//srv/x", is reduced to "/srv/x", and gets its second
    // slash back below.
    const bool network = s.startsWith(QStringLiteral("//"));
    while (s.contains(QStringLiteral("//")))
        s.replace(QStringLiteral("//"), QStringLiteral("/"));
    if (network)
        s.prepend(u'/');
    // The image folder is joined without a separator, so it must already end in a slash, as
    // PathToImages does.
    if (imageRelative)
        s.prepend(imageFolder);
    return s;
}

// Finds an existing path whose parts may differ from the given one in case, walking down folder by
// folder. If some part has no match, the path comes back as it was given, so an error message
// shows the configured spelling.
String FindFileNoCase(const String& path)
{
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    const bool absolute = path.startsWith(u'/');
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    // A relative path is searched from the current directory, but the result is built from an
    // empty text, so it stays relative and gains no "./" in front.
    String current = absolute ? QStringLiteral("/") : QStringLiteral(".");
    String built = absolute ? QStringLiteral("/") : String();
    for (int i = 0; i < parts.size(); ++i) {
        const QDir dir(current);
        String match;
        // The exact spelling wins over entries that differ only in case, and the folder is listed
        // only when that spelling does not exist.
        if (QFileInfo::exists(dir.filePath(parts[i])))
            match = parts[i];
        else
            for (const String& entry :
                 dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
                if (entry.compare(parts[i], Qt::CaseInsensitive) == 0) {
                    // Where several entries differ only in case, the first in the folder's listing
                    // is taken.
                    match = entry;
                    break;
                }
        if (match.isEmpty())
            return path;
        current = dir.filePath(match);
        built += match;
        // Slashes go between parts, and after the last one only if the given path ended in one, so
        // a folder path keeps its form.
        if (i < parts.size() - 1 || path.endsWith(u'/'))
            built += u'/';
    }
    return built;
}

// Brings an older settings file up to the keys read below. Most steps write only what is absent,
// so a second run leaves the user's values alone; the technical data file name is the exception.
// Writing may throw, which ReadSettings catches.
void UpgradeModuleIni(TCustomIniFile& ini, int dbSetupNumber, const String& languagePrefix)
{
    const String fields = QStringLiteral("DBFields") + IntToStr(dbSetupNumber);
    const auto ensure = [&](const String& section, const String& key, const String& value) {
        if (!ini.ValueExists(section, key))
            ini.WriteString(section, key, value);
    };
    ensure(fields, QStringLiteral("PowerModulePrPole"), QStringLiteral("TSR_PN_POL"));
    ensure(fields, QStringLiteral("PowerModuleNPole"), QStringLiteral("TSR_PN_NPOL"));
    // The language's own key is read before the plain one: written only where the role has
    // no mapping yet, so a plain mapping of the user stands.
    const auto ensureRole = [&](const String& key, const String& own, const String& plain) {
        // Must run before the plain key is ensured, because it tests that this key is absent. With
        // "DK_" and no mapping at all, both DK_Weight and Weight are written; if the user already
        // has a Weight, no DK_Weight is added that would take precedence over it.
        if (languagePrefix == u"DK_" && !ini.ValueExists(fields, languagePrefix + key) &&
            !ini.ValueExists(fields, key))
            ini.WriteString(fields, languagePrefix + key, own);
        ensure(fields, key, plain);
    };
    ensureRole(QStringLiteral("IP"), QStringLiteral("TSR_IP"), QStringLiteral("TSR_IP"));
    ensureRole(QStringLiteral("Weight"), QStringLiteral("BRUTTOV\u00C6GT"),
               QStringLiteral("WEIGHT"));
    ensure(QStringLiteral("DefaultModules"), QStringLiteral("Filename"), QStringLiteral("KvnTsr"));
    // The initial value depends on the language: "0" for UK_ and DK_, "1" for others. An existing
    // choice is kept.
    ensure(QStringLiteral("SystemData"), QStringLiteral("TrimButtons"),
           languagePrefix == u"UK_" || languagePrefix == u"DK_" ? QStringLiteral("0")
                                                                : QStringLiteral("1"));
    // Both labels are written only into a section without keys, so a user who removed one of them
    // does not get it back.
    if (Lines(ini, QStringLiteral("CPMarking"), false).isEmpty()) {
        ini.WriteString(QStringLiteral("CPMarking"), QStringLiteral("Label"),
                        QStringLiteral("KORVANE TESSARO.Label"));
        ini.WriteString(QStringLiteral("CPMarking"), QStringLiteral("CE"),
                        QStringLiteral("KORVANE TESSARO.CE"));
    }
    ensure(QStringLiteral("ShowingTexts"), QStringLiteral("DIV"), QStringLiteral("Miscellaneous"));
    ensure(QStringLiteral("ShowingTexts"), QStringLiteral("DK_DIV"), QStringLiteral("Diverse"));
    ensure(fields, QStringLiteral("Image"), QStringLiteral("TSR_IMAGE"));
    ensure(QStringLiteral("ImageLocations"), QStringLiteral("Empty05"),
           QStringLiteral("TSR_Empty05.bmp"));
    const String tech = QStringLiteral("%HOMEDIR%TsrTecData.txt");
    // Unlike the steps around it, this replaces a differing value, so a file name set by hand does
    // not survive the next load.
    if (ini.ReadString(QStringLiteral("TecnicalData"), QStringLiteral("Filename"), NF) != tech)
        ini.WriteString(QStringLiteral("TecnicalData"), QStringLiteral("Filename"), tech);
    // The test is on the section, not on its keys: a section holding one of the two is not
    // completed. ReadSettings then falls back to the same values, true and 8.
    if (!ini.SectionExists(QStringLiteral("LabelSetupSettings"))) {
        ini.WriteBool(QStringLiteral("LabelSetupSettings"), QStringLiteral("ShowLabelName"), true);
        ini.WriteInteger(QStringLiteral("LabelSetupSettings"), QStringLiteral("LabelTextSize"), 8);
    }
    ensure(QStringLiteral("SystemData"), QStringLiteral("DefaultRefID"), QStringLiteral("X"));
}

// With prefix "DK_", the lines "DIV=Miscellaneous" and "DK_DIV=Diverse" give just "DIV=Diverse".
// One line of the own language is enough to leave out the plain ones; if there is none, the whole
// section is returned, lines with other prefixes included.
QStringList ReadShowingTexts(TCustomIniFile& ini, const String& languagePrefix)
{
    const QStringList lines = Lines(ini, QStringLiteral("ShowingTexts"), true);
    QStringList own;
    for (const String& line : lines)
        if (!languagePrefix.isEmpty() && line.startsWith(languagePrefix))
            own << line.mid(languagePrefix.size());
    return own.isEmpty() ? lines : own;
}

String TranslateDBText(const QStringList& translations, const String& text)
{
    for (const String& line : translations)
        if (line.startsWith(text) && line.contains(u'='))
            return line.mid(line.indexOf(u'=') + 1);
    // A text without a translation is shown as it is.
    return text;
}

// Hashes the UTF-8 bytes and gives lower-case hex. An expected digest must be in lower case as
// well, or the plain text comparison in ReadSettings fails.
String DeveloperWordDigest(const String& word)
{
    return String::fromLatin1(
        QCryptographicHash::hash(word.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// Replaces both sections as a whole. The old keys are removed first, since a list that has become
// shorter would otherwise leave its former last entries behind.
void WriteFavoritesAndHistory(TCustomIniFile& ini, const QStringList& favorites,
                              const QStringList& history)
{
    const String fav = QStringLiteral("Favorites");
    for (const String& key : Lines(ini, fav, false))
        ini.DeleteKey(fav, key);
    for (int i = 0; i < favorites.size(); ++i) {
        // Only the part before the first ", " is stored: "123, Switch" at index 0 becomes
        // Fav0=123. An entry without that separator is not written, and its number is left out of
        // the sequence.
        const int at = favorites[i].indexOf(QStringLiteral(", "));
        if (at >= 0)
            ini.WriteString(fav, QStringLiteral("Fav") + IntToStr(i), favorites[i].left(at));
    }
    const String hist = QStringLiteral("HistoryProjects");
    // History keys are consecutive numbers from 1, as the loop below writes them, so the number of
    // keys is enough to address each one for deletion.
    const int held = static_cast<int>(Lines(ini, hist, false).size());
    for (int i = 1; i <= held; ++i)
        ini.DeleteKey(hist, IntToStr(i));
    for (int i = 0; i < history.size(); ++i)
        ini.WriteString(hist, IntToStr(i + 1), history[i]);
}

// Fills o and extras in an order that matters: the setup number before the upgrade, the upgrade
// before the main read, the image folder before the pictures. On false the output is partly filled
// and must not be used as a complete configuration.
bool ReadSettings(const TSettingsEnvironment& env, TConfigOption& o, TSettingsExtras& extras)
{
    const String fileName = SettingsFileName(env.WorkFolder);
    const auto text = [&](int id) { return env.Text ? env.Text(id) : String(); };
    const auto report = [&](const String& m) {
        if (env.Report)
            env.Report(m);
    };
    if (!QFileInfo(fileName).isFile()) {
        report(text(906) + CrLf + fileName);
        return false;
    }
    const String sd = QStringLiteral("SystemData");
    {
        // The inner block ends this object's life before the file is opened again below, so the
        // second read starts from the upgraded file.
        TIniFile upgrade(fileName);
        // Read ahead of the upgrade, because the number names the DBFields section that the
        // upgrade completes. An absent number means setup 1.
        o.SystemUseDBSetupNumber =
            upgrade.ReadInteger(sd, QStringLiteral("UseDBSetupNumber"), Missing);
        if (o.SystemUseDBSetupNumber == Missing)
            o.SystemUseDBSetupNumber = 1;
        o.SystemDataEnabledDatabaseUpdate =
            upgrade.ReadBool(sd, QStringLiteral("EnableDatabaseUpdate"), false);
        try {
            UpgradeModuleIni(upgrade, o.SystemUseDBSetupNumber, env.LanguagePrefix);
        } catch (const std::exception&) {
            // A read-only settings file still reads.
        }
    }
    // Everything from here on is read from one copy in memory, taken after the upgrade.
    TMemIniFile ini(fileName);
    TReader r{ini, env, fileName};

    // Folders and pictures.
    const String il = QStringLiteral("ImageLocations");
    // Stores the folder with its closing slash before testing it, so the message shows the path
    // that was really tried.
    const auto folder = [&](const String& key, String& target) {
        target = WithSeparator(r.Expand(r.Str(il, key), false, String()));
        if (QFileInfo(target).isDir())
            return true;
        report(text(911) + CrLf + target + CrLf + r.Origin(il, key));
        return false;
    };
    // The image folder must be resolved first, as the picture names below are joined to it.
    if (!folder(QStringLiteral("ImagePath"), o.PathToImages) ||
        !folder(QStringLiteral("GroupImagePath"), o.PathToGroupImages))
        return false;
    // Key is the name in ImageLocations and Target the option that receives the path. Load asks
    // for a trial load on top of the check that the file exists.
    struct TPicture {
        const char16_t* Key;
        String* Target;
        bool Load;
    };
    const TPicture pictures[] = {{u"Background", &o.PathToBackGroundImg, true},
                                 {u"Width4Plus", &o.PathToWidth4Plus, false},
                                 {u"Width4", &o.PathToWidth4, false},
                                 {u"Width3", &o.PathToWidth3, false},
                                 {u"Width2", &o.PathToWidth2, false},
                                 {u"Width1", &o.PathToWidth1, false},
                                 {u"PowerIn", &o.PathToPowerInImg, true},
                                 {u"UnknownPicture", &o.PathToUnknownPicture, false},
                                 {u"Dot", &o.PathToDotImg, false},
                                 {u"Transparent", &o.PathToTransparent, false},
                                 {u"Empty05", &o.PathToEmpty05, false},
                                 {u"Empty1", &o.PathToEmpty1, false},
                                 {u"Empty2", &o.PathToEmpty2, false},
                                 {u"Empty3", &o.PathToEmpty3, false},
                                 {u"Empty4", &o.PathToEmpty4, false},
                                 {u"Empty5", &o.PathToEmpty5, false},
                                 {u"Empty6", &o.PathToEmpty6, false}};
    // The pictures are checked in table order and the first failure ends the load, so the user is
    // told of one problem at a time.
    for (const TPicture& p : pictures) {
        const String key = String::fromUtf16(p.Key);
        *p.Target = r.Expand(r.Str(il, key), true, o.PathToImages);
        if (!r.CheckFile(*p.Target, il, key))
            return false;
        // Without a LoadPicture callback, the existence of the file is enough.
        if (p.Load && env.LoadPicture && !env.LoadPicture(*p.Target)) {
            report(text(903) + CrLf + *p.Target);
            return false;
        }
    }
    const String tp = QStringLiteral("Template");
    o.PathToTemplate = r.Expand(r.Prefixed(tp, QStringLiteral("ProjectFile")), false, String());
    if (!r.CheckFile(o.PathToTemplate, tp, QStringLiteral("ProjectFile")))
        return false;
    o.PathToSupplySymbol = r.Expand(r.Str(tp, QStringLiteral("SupplySymbol")), false, String());
    if (!r.CheckFile(o.PathToSupplySymbol, tp, QStringLiteral("SupplySymbol")))
        return false;

    o.SystemDataFontFace = r.Str(sd, QStringLiteral("FontFace"));
    o.SystemDataLabelsFontColorModule = r.Int(sd, QStringLiteral("LabelsFontColorModule"), 255);
    o.SystemDataLabelsFontColorAccessory =
        r.Int(sd, QStringLiteral("LabelsFontColorAccessory"), 16711680);
    o.SystemDataAmpsFontColor = r.Int(sd, QStringLiteral("AmpsFontColor"), 16711680);
    o.SystemDataPhaseFontColor = r.Int(sd, QStringLiteral("PhaseFontColor"), 32768);
    o.SystemDataModulesBelowFontColor =
        r.Int(sd, QStringLiteral("ModulesBelowFontColor"), 16711935);
    o.SystemDataNamesFontColor = r.Int(sd, QStringLiteral("NamesFontColor"), 0);
    o.SystemDataMarkingColor = r.Int(sd, QStringLiteral("MarkingColor"), 65280);

    // Database.
    o.DBSetting = TDatabaseSetting();
    if (!ini.SectionExists(QStringLiteral("DBSetup"))) {
        report(text(46).replace(QStringLiteral("%s"), QStringLiteral("DBSetup")));
        return false;
    }
    o.DBSetting.Provider = r.Str(QStringLiteral("DBSetup"), QStringLiteral("Provider"));
    o.DBSetting.Params = r.Str(QStringLiteral("DBSetup"), QStringLiteral("Params"));
    const String number = IntToStr(o.SystemUseDBSetupNumber);
    // Picks the section of the chosen setup, or that of setup 1 when it does not exist: with
    // number 2 and no DBTableSelection2, the result is DBTableSelection1.
    const auto section = [&](const String& base) {
        const String own = base + number;
        return ini.SectionExists(own) ? own : base + u'1';
    };
    const String table = section(QStringLiteral("DBTableSelection"));
    if (!ini.SectionExists(table)) {
        report(text(46).replace(QStringLiteral("%s"), table));
        return false;
    }
    o.DBSetting.DataSource = r.Str(table, QStringLiteral("DataSource"));
    // The not-found text must not be expanded like a path, or later code could no longer recognise
    // it.
    if (o.DBSetting.DataSource != NF)
        o.DBSetting.DataSource = r.Expand(o.DBSetting.DataSource, false, String());
    o.DBSetting.TableName = r.Prefixed(table, QStringLiteral("TableName"));
    const String fields = section(QStringLiteral("DBFields"));
    if (!ini.SectionExists(fields)) {
        report(text(46).replace(QStringLiteral("%s"), QStringLiteral("DBFields") + number));
        return false;
    }
    // The loop index is cast to the role and also selects the slot in Fields, so the roles must be
    // numbered from 0 without gaps.
    for (int i = 0; i < FieldRoleCount; ++i) {
        const auto role = static_cast<TFieldRole>(i);
        if (role == TFieldRole::Key)
            continue;
        o.Fields[i] = FieldRoleIsPrefixed(role) ? r.Prefixed(fields, FieldRoleName(role))
                                                : r.Str(fields, FieldRoleName(role));
    }
    // The key has no ini entry of its own: records are identified by the EAN column. This has to
    // follow the loop, which fills the EAN field.
    o.Field(TFieldRole::Key) = o.Field(TFieldRole::EAN);

    const String values = QStringLiteral("DBFieldValues");
    o.DefinePanel = r.Str(values, QStringLiteral("Panel"));
    o.DefineExtras = r.Str(values, QStringLiteral("Extras"));
    const String lu = QStringLiteral("LastUsed");
    o.LastUsedR1 = r.Str(lu, QStringLiteral("R1"));
    o.LastUsedR2 = r.Str(lu, QStringLiteral("R2"));
    o.LastUsedR3 = r.Str(lu, QStringLiteral("R3"));
    o.LastUsedPanel = r.Str(lu, QStringLiteral("Panel"));
    o.LastUsedExtra = r.Str(lu, QStringLiteral("Extra"));
    o.SystemDataProgramTitle = r.Str(sd, QStringLiteral("ProgramTitle"));
    if (o.SystemDataProgramTitle == NF)
        o.SystemDataProgramTitle = text(1);

    // Stays off when no check callback is given.
    o.OnOffWithSLD = env.CheckSLDPlugin && env.CheckSLDPlugin(WithSeparator(env.SystemFolder) +
                                                              QStringLiteral("Kelsing.so"));

    const String eo = QStringLiteral("ExportOptions");
    o.PanelNameReferenceDesignation = r.Bool(eo, QStringLiteral("ReferenceDesignation"), false);
    o.InsertProjectData = r.Bool(eo, QStringLiteral("InsertProjectData"), false);
    // Read as text, not through Int, because a factor can have decimals.
    const auto factor = [&](const String& key, const String& def) {
        return DecimalTextToFloat(
            NormalizeDecimalSeparator(r.Str(QStringLiteral("HeatOptions"), key, def)));
    };
    o.HeatSideBySideFactor = factor(QStringLiteral("HeatSideBySideFactor"), QStringLiteral("1"));
    o.HeatDeratingFactor = factor(QStringLiteral("HeatDeratingFactor"), QStringLiteral("80"));
    const String hg = QStringLiteral("HeatNumbersGrid");
    o.StringGridDrawFont = r.Str(hg, QStringLiteral("Font"), QStringLiteral("KORVANE"));
    o.StringGridDrawFontHeight = r.Int(hg, QStringLiteral("FontHeight"), 15);
    o.StringGridDrawFontWidth = r.Int(hg, QStringLiteral("FontWidth"), 10);
    o.StringGridDrawXDistance = r.Int(hg, QStringLiteral("XDistance"), 4000);
    o.StringGridDrawYDistance = r.Int(hg, QStringLiteral("YDistance"), 5000);
    const String cf = QStringLiteral("ComponentFunctionList");
    o.CompFuncListFont = r.Str(cf, QStringLiteral("Font"), QStringLiteral("Arial"));
    o.CompFuncListFontHeight = r.Int(cf, QStringLiteral("FontHeight"), 25);
    // A height of 0 counts as not set and becomes 25, whereas a width of 0 is kept and is even the
    // default.
    if (o.CompFuncListFontHeight == 0)
        o.CompFuncListFontHeight = 25;
    o.CompFuncListFontWidth = r.Int(cf, QStringLiteral("FontWidth"), 0);
    o.CompFuncListStartXName = r.Int(cf, QStringLiteral("StartXName"), 10000);
    o.CompFuncListStartXFunction = r.Int(cf, QStringLiteral("StartXFunction"), 60000);
    o.CompFuncListDrawYDistance = r.Int(cf, QStringLiteral("YDistance"), 5000);
    const String ls = QStringLiteral("LabelSetupSettings");
    o.ShowLabelName = r.Bool(ls, QStringLiteral("ShowLabelName"), true);
    o.LabelTextSize = r.Int(ls, QStringLiteral("LabelTextSize"), 8);
    const String sld = QStringLiteral("SLD");
    o.SLDPageOrientation = r.Int(sld, QStringLiteral("PageOrientation"), 0);
    o.SLDTextOrientation = r.Int(sld, QStringLiteral("TextOrientation"), 0);
    o.SLDTextToUse = r.Int(sld, QStringLiteral("TextToUse"), 0);
    o.SLDSymbolNameVisible = r.Bool(sld, QStringLiteral("SymbolNameVisible"), true);
    o.SLDSymbolTypeVisible = r.Bool(sld, QStringLiteral("SymbolTypeVisible"), false);
    o.SLDSymbolFunctionVisible = r.Bool(sld, QStringLiteral("SymbolFunctionVisible"), false);
    o.SLDSymbolFunctionSetLast = r.Bool(sld, QStringLiteral("SymbolFunctionSetLast"), true);

    // Numbers without a default: the load fails at the first one absent.
    struct TRequired {
        const char16_t* Key;
        int* Target;
    };
    const TRequired required[] = {
        {u"WidthSpace", &o.SystemDataWidthSpace}, {u"HeightSpace", &o.SystemDataHeightSpace},
        {u"RailHeight", &o.SystemDataRailHeight}, {u"ModuleWidth", &o.SystemDataModuleWidth},
        {u"RailLayer", &o.SystemDataRailLayer},   {u"PenColor", &o.SystemDataPenColor}};
    for (const TRequired& q : required) {
        const String key = String::fromUtf16(q.Key);
        *q.Target = ini.ReadInteger(sd, key, Missing);
        if (*q.Target == Missing) {
            report(text(907) + CrLf + text(308) + QStringLiteral(" = ") + sd + CrLf + text(305) +
                   QStringLiteral(" = ") + key);
            return false;
        }
    }
    // Only 0 and 1 are accepted; a value such as 7 becomes 1.
    o.SystemDataPowerSupply = r.Int(sd, QStringLiteral("PowerSupply"), 1);
    if (o.SystemDataPowerSupply < 0 || o.SystemDataPowerSupply > 1)
        o.SystemDataPowerSupply = 1;
    o.SystemDataSymbolCableDistanceVertical =
        r.Int(sd, QStringLiteral("SymbolCableDistanceVertical"), 10000);
    o.SystemDataSymbolCableDistanceHorizontal =
        r.Int(sd, QStringLiteral("SymbolCableDistanceHorizontal"), 50000);
    o.SystemDataDistanceBetweenCables = r.Int(sd, QStringLiteral("DistanceBetweenCables"), 5000);
    o.SystemDataLineColor = r.Int(sd, QStringLiteral("LineColor"), 0);
    o.SystemDataNoRailHeightWidth = r.Int(sd, QStringLiteral("NoRailHeightWidth"), 100);
    o.SystemDataMinimumDistancePanels = r.Int(sd, QStringLiteral("MinimumDistancePanels"), 5);
    o.SystemDataMarkingWidth = r.Int(sd, QStringLiteral("MarkingWidth"), 2);
    o.SystemDataPanX = r.Int(sd, QStringLiteral("PanX"), 1);
    o.SystemDataPanY = r.Int(sd, QStringLiteral("PanY"), 2);
    o.SystemDataPanZ = r.Int(sd, QStringLiteral("PanZ"), 3);
    o.SystemDataHalfSizeExtra = r.Bool(sd, QStringLiteral("HalfSizeExtra"), false);

    // The developer mode: the word is compared by its digest and never kept or logged.
    const String word = r.Str(sd, QStringLiteral("WithPrintOptions"));
    // A configured hash replaces the built-in one and is lowered to match the hex form of
    // DeveloperWordDigest.
    const String expected =
        env.DeveloperWordHash.isEmpty() ? DefaultDeveloperDigest : env.DeveloperWordHash.toLower();
    // One key serves two purposes. A matching word switches on both the print options and the
    // special rights; other content is read again as a boolean, which can switch on the print
    // options alone.
    if (word != NF && DeveloperWordDigest(word) == expected) {
        o.SystemDataWithPrintOptions = true;
        o.SpecialUserRights = true;
    } else {
        o.SpecialUserRights = false;
        o.SystemDataWithPrintOptions = r.Bool(sd, QStringLiteral("WithPrintOptions"), false);
    }
    o.SystemDataAdditionalModulePosX = r.Int(sd, QStringLiteral("AdditionalModulePosX"), 10000);
    o.SystemDataAdditionalModulePosY = r.Int(sd, QStringLiteral("AdditionalModulePosY"), 0);
    o.SystemDataEarthControlable = r.Bool(sd, QStringLiteral("EarthControlable"), true);
    o.SystemDataDBWildcardChar = r.Str(sd, QStringLiteral("DBWildcardChar"), QStringLiteral("%"));
    // The default false applies only when the upgrade could not write the key, since otherwise it
    // exists by now.
    o.SystemDataTrimButtons = r.Bool(sd, QStringLiteral("TrimButtons"), false);
    o.SystemDataDefaultRefID = r.Str(sd, QStringLiteral("DefaultRefID"), QStringLiteral("X"));

    const String sp = QStringLiteral("StaticProductData");
    // Cleared first because the loop appends. The list then holds one entry per key in this fixed
    // order, empty for an absent key, so its positions can be relied on.
    extras.StaticProductData.clear();
    for (const char16_t* key : {u"StaticPanelId", u"StaticManufacture", u"StaticManAddress",
                                u"StaticManPostCodeCity", u"StaticManPhone"})
        extras.StaticProductData << r.Str(sp, String::fromUtf16(key), String());
    // These are raw "key=value" lines, not the "EAN, description" entries that
    // WriteFavoritesAndHistory takes, so they need converting in between.
    extras.Favorites = Lines(ini, QStringLiteral("Favorites"), true);
    o.DefaultModulesFileName = r.Str(QStringLiteral("DefaultModules"), QStringLiteral("Filename"),
                                     QStringLiteral("KvnTsr"));
    o.SystemHistoryCount = r.Int(sd, QStringLiteral("HistoryCount"), 5);
    extras.History.clear();
    // A count of 0 or less switches the history off. A positive count does not shorten the list
    // here.
    if (o.SystemHistoryCount > 0)
        extras.History = Lines(ini, QStringLiteral("HistoryProjects"), true);
    extras.ProjectDataLines = Lines(ini, QStringLiteral("ProjectData"), true);
    const String form = QStringLiteral("FormTessaro");
    // The four sizes are handed on as -99999 when absent, so whoever applies them has to test for
    // that before resizing anything.
    extras.FormWidth = ini.ReadInteger(form, QStringLiteral("FormWidth"), Missing);
    extras.FormHeight = ini.ReadInteger(form, QStringLiteral("FormHeight"), Missing);
    extras.PageTreeHeight = ini.ReadInteger(form, QStringLiteral("PageTreeHeight"), Missing);
    extras.PageTreeWidth = ini.ReadInteger(form, QStringLiteral("PageTreeWidth"), Missing);
    extras.ShowingTexts = ReadShowingTexts(ini, env.LanguagePrefix);
    return true;
}

} // namespace panel
