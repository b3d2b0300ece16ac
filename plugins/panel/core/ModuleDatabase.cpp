#include "ModuleDatabase.h"

#include "PanelText.h"

#include "database/library/core/DBConnection.h"
#include "foundation/TextUtils.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <typeinfo>

namespace panel {

namespace {

const String CrLf = QStringLiteral("\r\n");
const String SameAsAutomation = QStringLiteral("SameAsAutomation");

struct TCode {
    const char16_t* Code;
    TFieldRole Role;
};
constexpr TCode Codes[] = {
    {u"FKEY", TFieldRole::Key},        {u"FMAN", TFieldRole::Manufactor},
    {u"FPTY", TFieldRole::PanelType},  {u"FCOM", TFieldRole::CompFunction},
    {u"FAMP", TFieldRole::Amps},       {u"FDES", TFieldRole::Description},
    {u"FEAN", TFieldRole::EAN},        {u"FMOD", TFieldRole::Modules},
    {u"FPAN", TFieldRole::PanelRows},  {u"FPHA", TFieldRole::Phases},
    {u"FAUT", TFieldRole::Type},       {u"FSLD", TFieldRole::Kelsing},
    {u"FREF", TFieldRole::RefID},      {u"FPDE", TFieldRole::PanelDescription},
    {u"FCTY", TFieldRole::CompType},   {u"FMEC", TFieldRole::MechType},
    {u"FSYS", TFieldRole::SymbolSize}, {u"FIMG", TFieldRole::Image}};

bool IsServerProvider(const String& provider)
{
    const String p = provider.toUpper();
    return p.contains(u"POSTGRESQL") || p.contains(u"MSDASQL") || p.contains(u"ODBC");
}

bool IsAccessProvider(const String& provider)
{
    const String p = provider.toUpper();
    return p.contains(u"MICROSOFT.JET.OLEDB") || p.contains(u"MICROSOFT.ACE.OLEDB");
}

String ErrorText(const std::exception& e)
{
    if (const auto* ex = dynamic_cast<const Exception*>(&e))
        return ex->Message();
    return String::fromUtf8(e.what());
}

} // namespace

int HostFieldKind(TFieldRole role)
{
    switch (role) {
    case TFieldRole::Key:
    case TFieldRole::EAN:
        return 0;
    case TFieldRole::Manufactor:
        return 19;
    case TFieldRole::Description:
        return 22;
    case TFieldRole::Type:
    case TFieldRole::PanelType:
        return 2;
    case TFieldRole::MechType:
        return 7;
    case TFieldRole::Kelsing:
        return 24;
    case TFieldRole::RefID:
        return 5;
    default:
        return -1;
    }
}

TDataModule1::TDataModule1(TConfigOption& options, std::function<String(int)> text,
                           std::function<void(const String&)> report)
    : FOptions(options), FText(std::move(text)), FReport(std::move(report))
{}

TDataModule1::~TDataModule1() = default;

std::unique_ptr<TmrlDBConnection> TDataModule1::MakeConnection() const
{
    const TDatabaseSetting& s = FOptions.DBSetting;
    if (s.DataSource.toUpper().contains(u".UDL"))
        return std::make_unique<TmrlDBConnection>(s.DataSource, ctUDL, true);
    if (IsAccessProvider(s.Provider))
        // Access files are read through the library's read-only SQLite copy.
        return std::make_unique<TmrlDBConnection>(s.DataSource.trimmed(), ctUnknown, true);
    return std::make_unique<TmrlDBConnection>(s.ConnString, ctADOConnectString, true);
}

bool TDataModule1::ConnectModuleDatabase()
{
    TDatabaseSetting& s = FOptions.DBSetting;
    const bool udl = s.DataSource.toUpper().contains(u".UDL");
    if (!IsServerProvider(s.Provider) && !QFileInfo(s.DataSource.trimmed()).isFile()) {
        Report(Text(904) + CrLf + s.DataSource);
        return false;
    }
    if (udl)
        s.ConnString = QStringLiteral("FILE NAME=") + s.DataSource;
    else {
        if (s.Provider == NotFoundText || s.DataSource == NotFoundText ||
            s.Params == NotFoundText || s.TableName == NotFoundText) {
            Report(Text(302) + CrLf + s.Provider + CrLf + s.DataSource + CrLf +
                   MaskConnectionString(s.Params) + CrLf + s.TableName);
            return false;
        }
        s.ConnString = QStringLiteral("Provider=") + s.Provider.trimmed() +
                       QStringLiteral(";Data Source=") + s.DataSource.trimmed() + u';' +
                       s.Params.trimmed();
    }
    FLookup.clear();
    try {
        FConnection.reset();
        FConnection = MakeConnection();
        FConnection->Open();
    } catch (const std::exception&) {
        FConnection.reset();
        // The parameters may hold a password: only the masked string is shown.
        Report(Text(303) + CrLf + MaskConnectionString(s.ConnString));
        return false;
    }
    return true;
}

String TDataModule1::Quote(const String& column) const
{
    return FConnection ? FConnection->QuoteFieldName(column) : column;
}

String TDataModule1::QuoteTable(const String& table) const
{
    return FConnection ? FConnection->QuoteTableName(table) : table;
}

String TDataModule1::GetDBColumnNames(const String& table, QStringList& names)
{
    names.clear();
    if (!FConnection || !FConnection->Connected())
        return QStringLiteral("No connection");
    try {
        TStringList list;
        FConnection->GetFieldNames(table, &list);
        for (int i = 0; i < list.Count(); ++i)
            names << list.Strings(i);
    } catch (const std::exception& e) {
        return ErrorText(e);
    }
    if (names.isEmpty())
        return QStringLiteral("No fieldnames in table %1").arg(table);
    return String();
}

bool TDataModule1::CheckFieldMapping(const THostDatabaseSetup& host, bool sldShown)
{
    using R = TFieldRole;
    std::vector<R> presence = {
        R::Key,        R::Manufactor, R::CompFunction,     R::Amps,    R::Description, R::Type,
        R::PanelType,  R::EAN,        R::PanelDescription, R::Modules, R::Phases,      R::PanelRows,
        R::SymbolSize, R::Adjustment, R::MechType};
    if (sldShown)
        presence.insert(presence.end(), {R::Kelsing, R::RefID});
    presence.insert(presence.end(),
                    {R::RefTemp, R::PowerModule, R::ModulMaxTemp, R::AmpsD30, R::PowerPanel,
                     R::ModulMaxTempTerm, R::PowerModuleConst, R::CalcCode, R::PowerModulePrPole,
                     R::PowerModuleNPole, R::Image, R::CompType});
    for (R role : presence)
        if (FOptions.Field(role) == NotFoundText) {
            Report(Text(334).replace(QStringLiteral("%s"),
                                     role == R::Key ? QStringLiteral("EAN") : FieldRoleName(role)));
            return false;
        }
    std::vector<R> required = {R::Key,        R::Manufactor,  R::CompFunction,
                               R::Amps,       R::Description, R::Type,
                               R::PanelType,  R::EAN,         R::PanelDescription,
                               R::Modules,    R::Phases,      R::PanelRows,
                               R::SymbolSize, R::Adjustment,  R::MechType,
                               R::CompType,   R::Image};
    if (sldShown)
        required.insert(required.end(), {R::Kelsing, R::RefID});
    required.insert(required.end(),
                    {R::RefTemp, R::PowerModule, R::ModulMaxTemp, R::AmpsD30, R::PowerPanel,
                     R::ModulMaxTempTerm, R::PowerModuleConst, R::CalcCode, R::IP, R::Weight,
                     R::PowerModulePrPole, R::PowerModuleNPole});
    QStringList columns;
    const String error = GetDBColumnNames(FOptions.DBSetting.TableName, columns);
    if (!error.isEmpty()) {
        Report(Text(304) + CrLf + CrLf + MaskConnectionString(error));
        return false;
    }
    for (R role : required) {
        String& name = FOptions.Field(role);
        if (columns.contains(name, Qt::CaseSensitive))
            continue;
        if (name == SameAsAutomation) {
            const int kind = HostFieldKind(role);
            if (kind < 0) {
                // A role the host has no field kind for cannot take the host's column.
                Report(Text(335).replace(QStringLiteral("%s"), FieldRoleName(role)));
                return false;
            }
            const String hostName =
                host.AssignedFieldName ? host.AssignedFieldName(kind) : String();
            if (hostName.isEmpty() || !columns.contains(hostName, Qt::CaseSensitive)) {
                String label;
                switch (role) {
                case R::Key:
                case R::EAN:
                    label = host.LoadString ? host.LoadString(64) : String();
                    break;
                case R::Description:
                    label = host.LoadString ? host.LoadString(240) : String();
                    break;
                case R::Type:
                case R::PanelType:
                    label = host.LoadString ? host.LoadString(65) : String();
                    break;
                case R::Manufactor:
                    label = Text(5);
                    break;
                case R::MechType:
                    label = Text(514);
                    break;
                case R::Kelsing:
                    label = Text(505);
                    break;
                default:
                    label = Text(506);
                    break;
                }
                String m = Text(336);
                m.replace(m.indexOf(QStringLiteral("%s")), 2, label);
                m.replace(m.indexOf(QStringLiteral("%s")), 2, hostName);
                Report(m);
                return false;
            }
            name = hostName;
            if (role == R::Key || role == R::EAN) {
                FOptions.Field(R::Key) = hostName;
                FOptions.Field(R::EAN) = hostName;
            }
            continue;
        }
        Report(Text(335).replace(QStringLiteral("%s"), name));
        return false;
    }
    FWhere = QStringLiteral(" WHERE ") + Quote(FOptions.Field(R::Manufactor)) +
             QStringLiteral(" <> '' AND ") + Quote(FOptions.Field(R::CompFunction)) +
             QStringLiteral(" <> '' ");
    return true;
}

bool TDataModule1::ReadAll(TmrlDBConnection& connection, const String& sql, QStringList& columns,
                           std::vector<QStringList>& rows, String& error) const
{
    QSqlQuery q(connection.Database());
    q.setForwardOnly(true);
    if (!q.exec(sql)) {
        error = q.lastError().text();
        return false;
    }
    const QSqlRecord rec = q.record();
    columns.clear();
    for (int i = 0; i < rec.count(); ++i)
        columns << rec.fieldName(i);
    rows.clear();
    while (q.next()) {
        QStringList row;
        row.reserve(rec.count());
        for (int i = 0; i < rec.count(); ++i)
            row << q.value(i).toString();
        rows.push_back(std::move(row));
    }
    return true;
}

bool TDataModule1::OpenQuery(const TStatement& statement, const String& origin)
{
    FStatement = statement;
    FRows.clear();
    FColumns.clear();
    FColumnIndex.clear();
    FRow = 0;
    int step = 1;
    const auto fail = [&](const String& kind, const String& message) {
        Report(Text(304) + u' ' + origin + IntToStr(step) + CrLf + CrLf + kind +
               QStringLiteral(" error raised, with message : ") + MaskConnectionString(message));
        return false;
    };
    if (!FConnection || !FConnection->Connected())
        return fail(QStringLiteral("EDatabaseError"), QStringLiteral("Not connected"));
    step = 4;
    QSqlQuery q(FConnection->Database());
    q.setForwardOnly(true);
    if (!q.prepare(statement.Sql))
        return fail(QStringLiteral("EDatabaseError"), q.lastError().text());
    for (const QVariant& v : statement.Values)
        q.addBindValue(v);
    step = 5;
    if (!q.exec())
        return fail(QStringLiteral("EDatabaseError"), q.lastError().text());
    step = 6;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) {
        FColumns << rec.fieldName(i);
        if (!FColumnIndex.contains(rec.fieldName(i)))
            FColumnIndex.insert(rec.fieldName(i), i);
    }
    while (q.next()) {
        QStringList row;
        row.reserve(rec.count());
        for (int i = 0; i < rec.count(); ++i)
            row << q.value(i).toString();
        FRows.push_back(std::move(row));
    }
    FRow = 0;
    return true;
}

String TDataModule1::Columns(std::initializer_list<TFieldRole> roles) const
{
    QStringList names;
    for (TFieldRole r : roles)
        names << Quote(FOptions.Field(r));
    return names.join(u',');
}

bool TDataModule1::OpenModuleTable(bool withSLD)
{
    using R = TFieldRole;
    String columns = Columns({R::Key, R::Manufactor, R::CompFunction, R::Amps, R::Description,
                              R::Type, R::PanelType, R::EAN, R::Modules, R::Phases, R::PanelRows,
                              R::SymbolSize, R::Adjustment, R::CompType, R::Image});
    if (withSLD)
        columns += u',' + Columns({R::Kelsing, R::RefID});
    const String sql = QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") +
                       QuoteTable(FOptions.DBSetting.TableName) + FWhere;
    return OpenQuery({sql, {}});
}

TStatement TDataModule1::BuildModuleQuery(const String& mode) const
{
    using R = TFieldRole;
    const String function = Quote(FOptions.Field(R::CompFunction));
    TStatement s;
    s.Sql = QStringLiteral("SELECT ") +
            Columns({R::Key, R::Manufactor, R::CompFunction, R::Amps, R::Description, R::Type,
                     R::PanelType, R::EAN, R::Modules, R::Phases}) +
            QStringLiteral(" FROM ") + QuoteTable(FOptions.DBSetting.TableName) + FWhere +
            QStringLiteral(" AND ") + function + QStringLiteral(" <> ? AND ") + function +
            (mode.isEmpty() ? QStringLiteral(" NOT LIKE ?") : QStringLiteral(" LIKE ?")) +
            QStringLiteral(" ORDER BY ") + function + QStringLiteral(" ASC");
    s.Values = {FOptions.DefinePanel, FOptions.DefineExtras + FOptions.SystemDataDBWildcardChar};
    return s;
}

TStatement TDataModule1::BuildFavoriteQuery(const String& ean) const
{
    using R = TFieldRole;
    TStatement s;
    s.Sql = QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 WHERE %1 = ?")
                .arg(Quote(FOptions.Field(R::EAN)), Quote(FOptions.Field(R::Type)),
                     Quote(FOptions.Field(R::PanelType)), Quote(FOptions.Field(R::Description)),
                     QuoteTable(FOptions.DBSetting.TableName));
    s.Values = {ean};
    return s;
}

TStatement TDataModule1::BuildSelectAmpsQuery() const
{
    using R = TFieldRole;
    TStatement s;
    s.Sql = QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM %6 WHERE %1 = ?")
                .arg(Quote(FOptions.Field(R::CompType)), Quote(FOptions.Field(R::Key)),
                     Quote(FOptions.Field(R::Description)), Quote(FOptions.Field(R::Type)),
                     Quote(FOptions.Field(R::Amps)), QuoteTable(FOptions.DBSetting.TableName));
    s.Values = {QStringLiteral("S")};
    return s;
}

int TDataModule1::FieldIndex(const String& name) const
{
    const auto it = FColumnIndex.constFind(name);
    if (it == FColumnIndex.constEnd())
        throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(name));
    return *it;
}

String TDataModule1::FieldByName(const String& name) const
{
    const int column = FieldIndex(name);
    if (Eof())
        return String();
    return FRows[FRow].at(column);
}

bool TDataModule1::Locate(const String& column, const String& value)
{
    const auto it = FColumnIndex.constFind(column);
    if (it == FColumnIndex.constEnd())
        return false;
    for (int i = 0; i < RecordCount(); ++i)
        if (FRows[i].at(*it) == value) {
            FRow = i;
            return true;
        }
    return false;
}

String TDataModule1::GetModuleField(const String& code) const
{
    QStringList codes;
    for (const TCode& c : Codes)
        codes << String::fromUtf16(c.Code);
    const int at = IndexOfText(code, codes);
    if (at < 0 || Eof())
        return String();
    const String& column = FOptions.Field(Codes[at].Role);
    const auto it = FColumnIndex.constFind(column);
    return it == FColumnIndex.constEnd() ? String() : FRows[FRow].at(*it);
}

String TDataModule1::FieldValue(const String& key, const String& column, const String& def)
{
    String value;
    GetModuleFieldValue(key, column, value, def);
    return value;
}

bool TDataModule1::GetModuleFieldValue(const String& key, const String& column, String& value,
                                       const String& def)
{
    value = def;
    if (!FConnection || !FConnection->Connected())
        return false;
    auto it = FLookup.find(column);
    if (it == FLookup.end()) {
        const String sql = QStringLiteral("SELECT ") + Quote(FOptions.Field(TFieldRole::Key)) +
                           u',' + Quote(column) + QStringLiteral(" FROM ") +
                           QuoteTable(FOptions.DBSetting.TableName);
        QStringList names;
        std::vector<QStringList> rows;
        String error;
        if (!ReadAll(*FConnection, sql, names, rows, error)) {
            Report(Text(304) + QStringLiteral(" TSRP5") + CrLf + CrLf +
                   QStringLiteral("EDatabaseError error raised, with message : ") +
                   MaskConnectionString(error));
            return false;
        }
        QHash<String, String> map;
        map.reserve(static_cast<int>(rows.size()));
        for (const QStringList& row : rows)
            if (!map.contains(row.at(0)))
                map.insert(row.at(0), row.at(1));
        it = FLookup.insert(column, map);
    }
    const auto found = it->constFind(key);
    if (found != it->constEnd())
        value = *found;
    return true;
}

bool TDataModule1::LoadGroupTexts(const String& languagePrefix, QStringList& translations,
                                  QStringList& groupRefIds)
{
    std::unique_ptr<TmrlDBConnection> groups;
    QStringList textColumns, menuColumns;
    std::vector<QStringList> menuRows, textRows;
    QStringList menuNames, textNames;
    try {
        groups = MakeConnection();
        groups->Open();
        TStringList tables;
        groups->GetTableNames(&tables);
        QStringList names;
        for (int i = 0; i < tables.Count(); ++i)
            names << tables.Strings(i);
        if (!names.contains(QStringLiteral("TsrGroupText")) ||
            !names.contains(QStringLiteral("TsrGroupMenu")))
            return false;
        TStringList a, b;
        groups->GetFieldNames(QStringLiteral("TsrGroupText"), &a);
        groups->GetFieldNames(QStringLiteral("TsrGroupMenu"), &b);
        for (int i = 0; i < a.Count(); ++i)
            textColumns << a.Strings(i);
        for (int i = 0; i < b.Count(); ++i)
            menuColumns << b.Strings(i);
        if (textColumns.isEmpty() || menuColumns.isEmpty())
            return false;
        for (const char16_t* c : {u"LANG_CODE", u"GROUP_ID", u"DESCRIPTION"})
            if (!textColumns.contains(String::fromUtf16(c)))
                return false;
        for (const char16_t* c : {u"GROUP_ID", u"DESCRIPTION", u"IMAGE", u"GROUP_REF_ID"})
            if (!menuColumns.contains(String::fromUtf16(c)))
                return false;
        String error;
        if (!ReadAll(*groups,
                     QStringLiteral("SELECT * FROM ") +
                         groups->QuoteTableName(QStringLiteral("TsrGroupMenu")),
                     menuNames, menuRows, error) ||
            !ReadAll(*groups,
                     QStringLiteral("SELECT * FROM ") +
                         groups->QuoteTableName(QStringLiteral("TsrGroupText")),
                     textNames, textRows, error))
            return false;
    } catch (const std::exception&) {
        return false;
    }
    const auto col = [](const QStringList& names, const char16_t* name) {
        return names.indexOf(String::fromUtf16(name));
    };
    QStringList list;
    if (!menuRows.empty()) {
        groupRefIds.clear();
        const int id = col(menuNames, u"GROUP_ID"), ref = col(menuNames, u"GROUP_REF_ID"),
                  desc = col(menuNames, u"DESCRIPTION");
        for (const QStringList& row : menuRows) {
            groupRefIds << row.at(id) + QStringLiteral(";;;;;") + row.at(ref);
            list << row.at(id) + u'=' + row.at(desc);
        }
    }
    for (const String& line : translations) {
        const int eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const String head = line.left(eq + 1);
        for (String& entry : list)
            if (entry.left(entry.indexOf(u'=') + 1) == head) {
                entry = line;
                break;
            }
    }
    const int lang = col(textNames, u"LANG_CODE"), id = col(textNames, u"GROUP_ID"),
              desc = col(textNames, u"DESCRIPTION");
    for (const QStringList& row : textRows) {
        if (row.at(lang) + u'_' != languagePrefix)
            continue;
        const String line = row.at(id) + u'=' + row.at(desc);
        bool replaced = false;
        for (String& entry : list)
            if (entry.left(entry.indexOf(u'=')) == row.at(id)) {
                entry = line;
                replaced = true;
                break;
            }
        if (!replaced)
            list << line;
    }
    if (list.isEmpty())
        return false;
    translations = list;
    return true;
}

bool TDataModule1::LoadGroupImages(QStringList& specificFileNames)
{
    try {
        auto groups = MakeConnection();
        groups->Open();
        QStringList names;
        std::vector<QStringList> rows;
        String error;
        if (!groups->TableExists(QStringLiteral("TsrGroupMenu")) ||
            !ReadAll(*groups,
                     QStringLiteral("SELECT * FROM ") +
                         groups->QuoteTableName(QStringLiteral("TsrGroupMenu")),
                     names, rows, error) ||
            rows.empty())
            return false;
        const int id = names.indexOf(QStringLiteral("GROUP_ID"));
        const int image = names.indexOf(QStringLiteral("IMAGE"));
        if (id < 0 || image < 0)
            return false;
        specificFileNames.clear();
        for (const QStringList& row : rows)
            for (int n = 1; n <= 9; ++n)
                for (const String& suffix : {String(), QStringLiteral(".5")}) {
                    // Only the name part: a picture name must not leave the image folder.
                    const String base = StoredFileName(row.at(image)) + IntToStr(n) + suffix;
                    QStringList candidates{base};
                    if (!suffix.isEmpty())
                        candidates << base + QStringLiteral(".bmp");
                    else if (QFileInfo(base).suffix().isEmpty())
                        candidates = {base + QStringLiteral(".bmp")};
                    for (const String& c : candidates) {
                        const String file = FindFileNoCase(FOptions.PathToImages + c);
                        if (QFileInfo(file).isFile()) {
                            specificFileNames << row.at(id) + u'_' + IntToStr(n) + suffix +
                                                     QStringLiteral(";;;;;") + file;
                            break;
                        }
                    }
                }
    } catch (const std::exception&) {
        return false;
    }
    return !specificFileNames.isEmpty();
}

} // namespace panel
