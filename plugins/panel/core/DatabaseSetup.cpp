/*
 * Translates between the numbered setup sections of an ini file and the values a setup is edited
 * with. Setup n is spread over two sections that share its number, one for the data source and
 * table, one for the columns. Reads look for a language-prefixed key before the plain one, and
 * WriteDatabaseSetup keeps to that precedence when it decides which keys to store. The role table
 * returned by SetupRoles ties the parts together, because its order gives a plain list of columns
 * its meaning.
 */
#include "DatabaseSetup.h"

#include "PanelText.h"

#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"

namespace panel {

namespace {

String TableSection(int n)
{
    return QStringLiteral("DBTableSelection") + IntToStr(n);
}

String FieldSection(int n)
{
    return QStringLiteral("DBFields") + IntToStr(n);
}

} // namespace

// WriteDatabaseSetup pairs entry i with columns[i], so callers have to build their column list by
// walking this table. Moving or inserting an entry changes the key each following column is stored
// under. The vector is built on the first call and the same one is returned afterwards.
const std::vector<TSetupRole>& SetupRoles()
{
    using R = TFieldRole;
    // The text numbers do not follow the row order, so they cannot be computed from a position:
    // the seventh row has 528 and 816, the eighth 507 and 817.
    static const std::vector<TSetupRole> roles = {
        {"ComboBoxEAN", "LabelEAN", 501, 810, R::EAN, true},
        {"ComboBoxType", "LabelType", 502, 811, R::Type, true},
        {"ComboBoxDescription", "LabelDescription", 503, 812, R::Description, true},
        {"ComboBoxManufactor", "LabelManufactor", 504, 813, R::Manufactor, true},
        {"ComboBoxSLD", "LabelSLD", 505, 814, R::Kelsing, true},
        {"ComboBoxRefID", "LabelRefID", 506, 815, R::RefID, true},
        {"ComboBoxImage", "LabelImage", 528, 816, R::Image, false},
        {"ComboBoxCompFunction", "LabelCompFunction", 507, 817, R::CompFunction, false},
        {"ComboBoxAmps", "LabelAmps", 508, 818, R::Amps, false},
        {"ComboBoxPhases", "LabelPhases", 509, 819, R::Phases, false},
        {"ComboBoxModules", "LabelModules", 510, 820, R::Modules, false},
        {"ComboBoxPanelRows", "LabelPanelRows", 511, 821, R::PanelRows, false},
        {"ComboBoxSymbolSize", "LabelSymbolSize", 512, 822, R::SymbolSize, false},
        {"ComboBoxAdjustment", "LabelAdjustment", 513, 823, R::Adjustment, false},
        {"ComboBoxMechType", "LabelMechType", 514, 824, R::MechType, false},
        {"ComboBoxRefTemp", "LabelRefTemp", 515, 825, R::RefTemp, false},
        {"ComboBoxModulMaxTemp", "LabelModulMaxTemp", 517, 827, R::ModulMaxTemp, false},
        {"ComboBoxPowerModule", "LabelPowerModule", 516, 826, R::PowerModule, false},
        {"ComboBoxPowerModuleConst", "LabelPowerModuleConst", 521, 833, R::PowerModuleConst, false},
        {"ComboBoxPowerModulePrPole", "LabelPowerModulePrPole", 524, 834, R::PowerModulePrPole,
         false},
        {"ComboBoxPowerModuleNPole", "LabelPowerModuleNPole", 525, 835, R::PowerModuleNPole, false},
        {"ComboBoxAmpsD30", "LabelAmpsD30", 518, 829, R::AmpsD30, false},
        {"ComboBoxModulMaxTempTerm", "LabelModulMaxTempTerm", 520, 830, R::ModulMaxTempTerm, false},
        {"ComboBoxPowerPanel", "LabelPowerPanel", 519, 828, R::PowerPanel, false},
        {"ComboBoxCalcCode", "LabelCalcCode", 522, 831, R::CalcCode, false},
        {"ComboBoxCompType", "LabelCompType", 523, 832, R::CompType, false},
        {"ComboBoxIP", "LabelIP", 526, 836, R::IP, false},
        {"ComboBoxWeight", "LabelWeight", 527, 837, R::Weight, false}};
    return roles;
}

// Entry i belongs to setup i + 1. With sections 1, 2 and 4 present the result has two entries, and
// setup 4 stays unlisted. A section without a data source still adds an entry, which keeps the
// positions aligned with the numbers.
QStringList ListDatabaseSetups(TCustomIniFile& ini, const String& systemFolder)
{
    QStringList sources;
    for (int n = 1; ini.SectionExists(TableSection(n)); ++n)
        sources << ExpandPathMacros(
            ini.ReadString(TableSection(n), QStringLiteral("DataSource"), NotFoundText), false,
            systemFolder, String());
    return sources;
}

String ReadRoleAssignment(TCustomIniFile& ini, int setup, int bornId, const String& prefix,
                          const TSetupRole& role)
{
    const String key = FieldRoleName(role.Role);
    // The setup is the outer loop, so even its plain key wins over a prefixed key of bornId.
    for (int n : {setup, bornId})
        for (const String& k : {prefix + key, key}) {
            // The test is for the key's presence, not its text, so a stored key ends the search
            // whatever it holds.
            if (ini.ValueExists(FieldSection(n), k))
                return ini.ReadString(FieldSection(n), k, NotFoundText);
        }
    return NotFoundText;
}

// Unlike the role lookup, this one has no second setup to fall back on; without either key the
// result is NotFoundText.
String ReadSetupTable(TCustomIniFile& ini, int setup, const String& prefix)
{
    const String section = TableSection(setup);
    const String key = QStringLiteral("TableName");
    if (ini.ValueExists(section, prefix + key))
        return ini.ReadString(section, prefix + key, NotFoundText);
    return ini.ReadString(section, key, NotFoundText);
}

TDatabaseSetting SetupConnection(TCustomIniFile& ini, int setup, const String& fallbackDataSource,
                                 const String& systemFolder)
{
    TDatabaseSetting s;
    // Provider and parameters come from one section shared by all setups; just the data source
    // depends on the number.
    s.Provider = ini.ReadString(QStringLiteral("DBSetup"), QStringLiteral("Provider"), NotFoundText)
                     .trimmed();
    s.Params = ini.ReadString(QStringLiteral("DBSetup"), QStringLiteral("Params"), NotFoundText);
    const String section = TableSection(setup);
    // The fallback hangs on the section, not on the key: a section that exists without a data
    // source gives the expanded NotFoundText instead of fallbackDataSource.
    s.DataSource =
        ini.SectionExists(section)
            ? ExpandPathMacros(ini.ReadString(section, QStringLiteral("DataSource"), NotFoundText),
                               false, systemFolder, String())
            : fallbackDataSource;
    return s;
}

// Matches the start of a name without regard to case, so "MSysObjects" and "msysobjects" both go.
// The remaining names keep their order.
QStringList WithoutSystemTables(const QStringList& tables)
{
    QStringList own;
    for (const String& t : tables)
        if (!t.startsWith(QStringLiteral("sqlite_"), Qt::CaseInsensitive) &&
            !t.startsWith(QStringLiteral("MSys"), Qt::CaseInsensitive) &&
            !t.startsWith(QStringLiteral("pg_"), Qt::CaseInsensitive) &&
            !t.startsWith(QStringLiteral("information_schema."), Qt::CaseInsensitive))
            own << t;
    return own;
}

void WriteDatabaseSetup(TCustomIniFile& ini, int setup, const String& dataSource,
                        const String& table, const String& prefix, const QStringList& columns)
{
    using R = TFieldRole;
    const String tables = TableSection(setup);
    const String fields = FieldSection(setup);
    // The data source has no prefix and so serves all languages, while the table name is stored
    // for the given prefix.
    ini.WriteString(tables, QStringLiteral("DataSource"), dataSource);
    ini.WriteString(tables, prefix + QStringLiteral("TableName"), table);
    // A plain key the language's key would shadow at the next start writes that one too.
    const auto writePlain = [&](const String& key, const String& value) {
        ini.WriteString(fields, key, value);
        if (ini.ValueExists(fields, prefix + key))
            ini.WriteString(fields, prefix + key, value);
    };
    const std::vector<TSetupRole>& roles = SetupRoles();
    // The shorter of the two lists ends the loop. With six columns just the host-mapped roles are
    // written, and the keys of the others keep their stored values.
    for (size_t i = 0; i < roles.size() && i < static_cast<size_t>(columns.size()); ++i) {
        const String& column = columns[static_cast<int>(i)];
        const String key = FieldRoleName(roles[i].Role);
        if (!roles[i].HostMapped) {
            writePlain(key, column);
            continue;
        }
        // The plain key is left alone here, so one setup can hold a different column for each
        // prefix.
        ini.WriteString(fields, prefix + key, column);
        // The key, the panels' type and the panels' description follow their lists.
        if (roles[i].Role == R::EAN)
            ini.WriteString(fields, prefix + FieldRoleName(R::Key), column);
        else if (roles[i].Role == R::Type)
            ini.WriteString(fields, prefix + FieldRoleName(R::PanelType), column);
        else if (roles[i].Role == R::Description)
            writePlain(FieldRoleName(R::PanelDescription), column);
    }
    // The number is set after the sections it points to. UpdateFile stays last, since an ini class
    // that buffers its writes stores them at that call.
    ini.WriteInteger(QStringLiteral("SystemData"), QStringLiteral("UseDBSetupNumber"), setup);
    ini.UpdateFile();
}

} // namespace panel
