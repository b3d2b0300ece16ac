/*
 * Checks module records against a table of rules and reads and edits single records of the same
 * database table. A TDatabaseCheck gets one record at a time, and the keys it has seen and the
 * findings it has made pile up in the object until Findings sorts them. The rules lean on the
 * small text tests at the top, which do without database and settings. Level numbers do triple
 * duty: they index the Checked switches, give the sort order and make the number shown to the
 * user. The SQL functions take table and column names from the options, quote them and bind values
 * as parameters.
 */
#include "DatabaseCheck.h"

#include "database/library/core/DBConnection.h"
#include "platform/rtl/SysUtils.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace panel {

namespace {

using R = TFieldRole;
using L = TImportanceValue;

// The comparison is exact and case-sensitive: "1+N" passes, while "1+n", "1 + N" and an empty text
// do not. The list is also joined into the description of a phase finding, so a new value shows up
// there by itself.
const QStringList& PhaseValues()
{
    static const QStringList values{"ALL", "1", "1+N", "2", "2+N", "3", "3+N", "4"};
    return values;
}

bool ReadsAsPositive(const String& text)
{
    if (!IsDecimalText(text, false))
        return false;
    String s = NormalizeDecimalSeparator(text);
    s.replace(SystemDecimalSeparator(), u'.');
    return s.toDouble() > 0;
}

// What a rule looks at of a record.
struct TKind {
    bool Panel = false;
    bool Extra = false;
    bool TypeS = false;
};

// One row of the rule table. A finding arises for each field in Fields when Records accepts the
// record and Fails returns true.
struct TRule {
    L Level;
    std::vector<R> Fields;
    std::function<bool(const TKind&)> Records;
    // The value is the field's; the record for rules that read other fields.
    std::function<bool(const String& value, const TCheckRecord&)> Fails;
    // Text number of the error type. 568 is also used as a marker in CheckRecord, which then
    // reports the computed panel size instead of the field's value.
    int ErrorType;
    std::function<String(const std::function<String(int)>&)> Description;
    // Appends one space to the error type, so that text differs from the same error type of other
    // rules.
    bool ErrorBlank = false;
};

std::function<String(const std::function<String(int)>&)> TextOf(int id)
{
    return [id](const std::function<String(int)>& t) { return t(id); };
}

} // namespace

bool IsBlankValue(const String& text)
{
    return text.trimmed().isEmpty();
}

bool IsCurrentText(const String& text)
{
    const String s = NormalizeDecimalSeparator(text);
    const int dashes = int(s.count(u'-'));
    // Without a dash the whole text must be one decimal, so "0" is accepted here although a range
    // may not contain 0. The Amps rule refuses the plain "0" itself.
    if (dashes == 0)
        return IsDecimalText(s, true);
    if (dashes > 1)
        return false;
    // A dash at either end leaves one side empty: "-10" and "6-" are refused, "6-10" splits into
    // "6" and "10". The order of the two parts is not compared.
    const int at = s.indexOf(u'-');
    if (at == 0 || at == s.size() - 1)
        return false;
    return ReadsAsPositive(s.left(at)) && ReadsAsPositive(s.mid(at + 1));
}

bool IsPhaseValue(const String& text)
{
    return PhaseValues().contains(text);
}

String CheckSymbolFileName(const String& name)
{
    const String sym = QStringLiteral(".SYM");
    const bool endsWithSym = name.endsWith(sym, Qt::CaseInsensitive);
    const int at = name.indexOf(u'§');
    // The part from the sign on is dropped but an ending already there keeps its spelling:
    // "ABC§12.sym" gives "ABC.sym", "ABC§12" gives "ABC.SYM" and plain "ABC" gives "ABC.SYM".
    if (at >= 0)
        return name.left(at) +
               (endsWithSym ? name.mid(name.indexOf(sym, 0, Qt::CaseInsensitive)) : sym);
    return endsWithSym ? name : name + sym;
}

bool PanelTooSmall(const String& modules, const String& rows, const String& sizeText,
                   const TPanelAxes& axes, String& sizeTextOut)
{
    // An unreadable module count is taken as 0, which demands no width from the modules instead of
    // ending the check.
    bool ok = false;
    int m = modules.trimmed().toInt(&ok);
    if (!ok)
        m = 0;
    qint64 wr = 0, hr = 0;
    const int colon = rows.indexOf(u':');
    if (colon < 0) {
        int r = rows.trimmed().toInt(&ok);
        if (!ok)
            r = 0;
        // Needed sizes are in thousandths of the entered unit. 24 modules in 2 rows need 24 / 2 *
        // 18000 = 216000 in width and 2 * 115000 = 230000 in height. The division is an integer
        // one and drops a remainder.
        wr = r > 0 ? qint64(m / r) * 18000 : 0;
        hr = qint64(r) * 115000;
    } else {
        const int a = rows.left(colon).trimmed().toInt();
        const int b = rows.mid(colon + 1).trimmed().toInt();
        // toInt gives 0 for unreadable text, so this test covers bad parts as well as zeros and
        // keeps the divisions below from dividing by zero. Both needs then stay 0.
        if (a > 0 && b > 0) {
            // For "4:2" and 48 modules the width is 2 * (48 / 4 * 18000 + 36000) = 504000 and the
            // height is 4 / 2 * 115000 = 230000.
            wr = qint64(b) * (qint64(m / a) * 18000 + 36000);
            hr = qint64(a / b) * 115000;
        }
    }
    String errorX, errorY;
    const int x = GetPanelDimension(sizeText, axes.PanX, errorX);
    const int y = GetPanelDimension(sizeText, axes.PanY, errorY);
    // A size that cannot be read is not judged here. The SymbolSize rule with IsSizeText tests the
    // form of the text separately.
    if (x < 0 || y < 0 || !errorX.isEmpty() || !errorY.isEmpty())
        return false;
    qint64 w = qint64(x) * 1000, h = qint64(y) * 1000;
    // A width below the need is raised to the need plus 10000, which the output takes off again:
    // an entered 200 against a need of 216000 becomes 226000 and is shown as 216.
    if (w < wr)
        w = wr + 10000;
    if (w == 0)
        w = 36000;
    if (h < hr)
        h = hr + 10000;
    if (h == 0)
        h = 115000;
    // Neither value was raised, so the panel is large enough and sizeTextOut stays as the caller
    // passed it. CheckRecord relies on this and takes an empty text as "fits".
    if (w <= qint64(x) * 1000 && h <= qint64(y) * 1000)
        return false;
    sizeTextOut =
        QStringLiteral("Width = %1  Height = %2").arg((w - 10000) / 1000).arg((h - 10000) / 1000);
    return true;
}

const std::vector<TFieldRole>& CheckColumns()
{
    static const std::vector<R> columns{R::Key,
                                        R::Manufactor,
                                        R::CompFunction,
                                        R::Amps,
                                        R::Description,
                                        R::Type,
                                        R::EAN,
                                        R::Modules,
                                        R::Phases,
                                        R::PanelRows,
                                        R::SymbolSize,
                                        R::Adjustment,
                                        R::MechType,
                                        R::Image,
                                        R::Kelsing,
                                        R::RefID,
                                        R::RefTemp,
                                        R::PowerModule,
                                        R::ModulMaxTemp,
                                        R::AmpsD30,
                                        R::PowerPanel,
                                        R::ModulMaxTempTerm,
                                        R::PowerModuleConst,
                                        R::CalcCode,
                                        R::CompType,
                                        R::PowerModulePrPole,
                                        R::PowerModuleNPole,
                                        R::IP,
                                        R::Weight};
    return columns;
}

String CheckStatement(const TConfigOption& options,
                      const std::function<String(const String&)>& quoteField,
                      const std::function<String(const String&)>& quoteTable)
{
    QStringList names;
    // The result columns follow CheckColumns one by one, so whoever reads the rows by position
    // must walk the same list. The two placeholders stand for manufacturer first, then function.
    for (const R role : CheckColumns())
        names << quoteField(options.Field(role));
    return QStringLiteral("SELECT ") + names.join(u',') + QStringLiteral(" FROM ") +
           quoteTable(options.DBSetting.TableName) + QStringLiteral(" WHERE ") +
           quoteField(options.Field(R::Manufactor)) + QStringLiteral(" <> ? AND ") +
           quoteField(options.Field(R::CompFunction)) + QStringLiteral(" <> ?");
}

bool WriteFieldValueToDatabase(TmrlDBConnection& connection, const TConfigOption& options,
                               const String& key, const String& column, const String& value,
                               const std::function<String(int)>& text, String& error)
{
    // Asked before any statement is prepared, so a connection that cannot be modified is never
    // touched.
    if (!connection.CanModify()) {
        error = text(351);
        return false;
    }
    const String keyColumn = options.Field(R::Key);
    const String table = connection.QuoteTableName(options.DBSetting.TableName);
    // Shared by the count and the update, so both address the same records. The key is bound,
    // which lets it contain quotes.
    const String where =
        QStringLiteral(" WHERE ") + connection.QuoteFieldName(keyColumn) + QStringLiteral(" = ?");
    QSqlQuery q(connection.Database());
    if (!q.prepare(QStringLiteral("SELECT COUNT(*) FROM ") + table + where)) {
        error = text(304) + text(341) + QStringLiteral("\r\n\r\n") + q.lastError().text();
        return false;
    }
    q.addBindValue(key);
    // COUNT(*) returns one row even when nothing matches, so a missing row is treated as a failed
    // statement and not as an unknown key.
    if (!q.exec() || !q.next()) {
        error = text(304) + text(341) + QStringLiteral("\r\n\r\n") + q.lastError().text();
        return false;
    }
    const int count = q.value(0).toInt();
    if (count == 0) {
        error = text(304) + Format(text(340), {keyColumn, key});
        return false;
    }
    // The count has to come before the update: with two records under one key the UPDATE would
    // change both, and the row count afterwards could only report it.
    if (count > 1) {
        error = text(554);
        return false;
    }
    QSqlQuery update(connection.Database());
    if (!update.prepare(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") +
                        connection.QuoteFieldName(column) + QStringLiteral(" = ?") + where)) {
        error = text(304) + text(341) + QStringLiteral("\r\n\r\n") + update.lastError().text();
        return false;
    }
    // Placeholders are filled by position: the one in SET comes first in the statement, then the
    // one in WHERE. Swapping these two lines would search for the new value and write the key.
    update.addBindValue(value);
    update.addBindValue(key);
    if (!update.exec()) {
        error = text(304) + text(341) + QStringLiteral("\r\n\r\n") + update.lastError().text();
        return false;
    }
    // Success means exactly one changed row. Qt returns -1 when the number cannot be determined,
    // and that ends here as text 352 too.
    if (update.numRowsAffected() != 1) {
        error = text(352);
        return false;
    }
    return true;
}

bool ReadRecordByKey(TmrlDBConnection& connection, const TConfigOption& options, const String& key,
                     QMap<String, String>& values)
{
    QSqlQuery q(connection.Database());
    if (!q.prepare(QStringLiteral("SELECT * FROM ") +
                   connection.QuoteTableName(options.DBSetting.TableName) +
                   QStringLiteral(" WHERE ") + connection.QuoteFieldName(options.Field(R::Key)) +
                   QStringLiteral(" = ?")))
        return false;
    q.addBindValue(key);
    // With several records under the key the first one delivered is used; duplicates are not
    // reported here as they are in WriteFieldValueToDatabase.
    if (!q.exec() || !q.next())
        return false;
    const QSqlRecord record = q.record();
    // Entries are added or overwritten under the database's own column names, and the map is not
    // cleared first. A NULL becomes an empty text. On failure the map is left as it was.
    for (int i = 0; i < record.count(); ++i)
        values[record.fieldName(i)] = q.value(i).toString();
    return true;
}

void ColumnStorage(TmrlDBConnection& connection, const TConfigOption& options, const String& column,
                   TFieldDataKind& kind, int& size)
{
    kind = TFieldDataKind::Text;
    size = 0;
    // A column the table does not have yields a default field, which falls through to Text with
    // size 0.
    const QSqlField field = connection.Database().record(options.DBSetting.TableName).field(column);
    switch (field.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
        kind = TFieldDataKind::Integer;
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        kind = TFieldDataKind::Decimal;
        break;
    default:
        // Qt gives a negative length when it is unknown, which becomes 0. Integer and decimal
        // columns keep the size 0 set at the start.
        size = std::max(0, field.length());
        break;
    }
}

// The setup is taken over, but Options in it is a bare pointer that is used without a null test:
// it must be set and outlive this object.
TDatabaseCheck::TDatabaseCheck(TDatabaseCheckSetup setup) : FSetup(std::move(setup)) {}

String TDatabaseCheck::Text(int id) const
{
    // Without a text function the number itself is shown, so text 554 reads "554".
    return FSetup.Text ? FSetup.Text(id) : IntToStr(id);
}

bool TDatabaseCheck::SymbolExists(const String& name) const
{
    const String file = CheckSymbolFileName(name);
    // The resolver hands back the same name when it finds nothing, so a changed name means the
    // symbol exists. Without a resolver every symbol counts as missing.
    return FSetup.ResolveSymbol && FSetup.ResolveSymbol(file) != file;
}

void TDatabaseCheck::Add(TImportanceValue level, TFieldRole role, const String& value,
                         int errorText, const String& description, const TCheckRecord& record,
                         const String& errorSuffix)
{
    TMyStrGridItem item;
    item.OrdImportance = level;
    // The shown number is the enum value plus one: "(1)" for iv_NeedToBeCorrect up to "(3)" for
    // iv_NotImportent. Reordering the enum would change this text, the sorting and the meaning of
    // Checked.
    item.MyImportance = QStringLiteral("(%1)").arg(int(level) + 1);
    item.MyErrorType = Text(errorText) + errorSuffix;
    item.MyDecription = description;
    item.MyField = FSetup.Options->Field(role);
    item.MyValue = value;
    // MyEAN carries the value of the key column, not of the EAN column.
    item.MyEAN = record[size_t(R::Key)];
    item.MyType = record[size_t(R::Type)];
    FFindings.push_back(item);
}

// Runs the duplicate test first and then the rule table for one record. Calls on the same object
// belong to one run, since the keys and findings of earlier records are kept; a new run needs a
// new object.
void TDatabaseCheck::CheckRecord(const TCheckRecord& record)
{
    const TConfigOption& o = *FSetup.Options;
    auto v = [&](R role) -> const String& { return record[size_t(role)]; };
    TKind kind;
    kind.Panel = v(R::CompFunction) == o.DefinePanel;
    // A prefix test, unlike the exact comparison for panels, so functions that merely begin with
    // the extras text count as extras.
    kind.Extra = v(R::CompFunction).startsWith(o.DefineExtras);
    kind.TypeS = v(R::CompType) == QStringLiteral("S");

    const String key = v(R::Key);
    // The first record with a key is not reported, each later one is: three records with one key
    // give two findings. This test stands outside the rule table because it needs the memory of
    // earlier records.
    if (FSetup.Checked[size_t(L::iv_NeedToBeCorrect)] && FKeys.contains(key))
        Add(L::iv_NeedToBeCorrect, R::Key, key, 546, Text(554), record);
    // Keys are remembered even when the level is off, exactly as they are written, without
    // trimming or change of case.
    FKeys.insert(key);

    const auto all = [](const TKind&) { return true; };
    const auto notPanel = [](const TKind& k) { return !k.Panel; };
    const auto panel = [](const TKind& k) { return k.Panel; };
    const auto blank = [](const String& s, const TCheckRecord&) { return IsBlankValue(s); };
    const auto notNonNegDecimal = [](const String& s, const TCheckRecord&) {
        return !IsDecimalText(s, true);
    };
    // An empty field is allowed here, in contrast to notNonNegDecimal, which passes even an empty
    // text on to IsDecimalText.
    const auto notEmptyNorDecimal = [](const String& s, const TCheckRecord&) {
        return !s.isEmpty() && !IsDecimalText(s, false);
    };
    const auto missingSymbol = [this](const String& s, const TCheckRecord&) {
        return !SymbolExists(s);
    };
    const String separator = FSetup.Separator;
    // Computed once for every record because both the test and the description of the size rule
    // need it. For a record that is not a panel the text is not used, as the rule's predicate
    // keeps it out.
    const String panelSizeText = [&] {
        String text;
        PanelTooSmall(v(R::Modules), v(R::PanelRows), v(R::SymbolSize),
                      {o.SystemDataPanX, o.SystemDataPanY, o.SystemDataPanZ}, text);
        return text;
    }();
    const String phases = Text(555) + u' ' + PhaseValues().join(u',');
    const String syntax = Text(557) + QStringLiteral(" 250X200X100");

    // The table is built anew for each record and must not become static: several lambdas hold
    // references to locals of this call, such as panelSizeText, phases and syntax.
    const std::vector<TRule> rules{
        // Not important.
        {L::iv_NotImportent,
         {R::Amps, R::Adjustment, R::RefTemp, R::PowerModule, R::ModulMaxTemp, R::AmpsD30,
          R::PowerPanel, R::ModulMaxTempTerm, R::PowerModuleConst, R::Weight, R::PowerModulePrPole,
          R::PowerModuleNPole},
         [separator](const TKind&) { return !separator.isEmpty(); },
         [separator](const String& s, const TCheckRecord&) { return s.indexOf(separator) >= 1; },
         543,
         [separator](const std::function<String(int)>&) {
             // The rule counts a separator from the second character on: with "," as separator
             // "2,5" is reported and ",5" is not.
             return QStringLiteral("Bad seperator found = ") + separator;
         }},
        {L::iv_NotImportent,
         {R::Description, R::Type, R::PanelDescription},
         all,
         blank,
         541,
         TextOf(547)},
        {L::iv_NotImportent,
         {R::Image},
         all,
         [this, &o](const String& s, const TCheckRecord&) {
             // Path and name are joined with nothing between them, so PathToImages has to bring
             // its closing separator. Without a FileExists function the rule reports nothing.
             return !IsBlankValue(s) && FSetup.FileExists && !FSetup.FileExists(o.PathToImages + s);
         },
         544,
         TextOf(556)},
        // Functional.
        {L::iv_Functional,
         {R::Key, R::Manufactor, R::PanelType, R::EAN, R::Weight},
         all,
         blank,
         541,
         TextOf(547)},
        {L::iv_Functional,
         {R::CompFunction},
         [](const TKind& k) { return !k.TypeS; },
         blank,
         541,
         TextOf(547),
         true},
        {L::iv_Functional, {R::IP}, panel, blank, 541, TextOf(547)},
        {L::iv_Functional,
         {R::PowerModule, R::PowerModulePrPole},
         all,
         [](const String& s, const TCheckRecord&) {
             // Blank is left out here because the stricter level has its own rule for records in
             // which neither power field holds a number.
             return !IsBlankValue(s) && !IsDecimalText(s, true);
         },
         542,
         TextOf(559)},
        {L::iv_Functional,
         {R::SymbolSize},
         panel,
         [&panelSizeText](const String&, const TCheckRecord&) { return !panelSizeText.isEmpty(); },
         568,
         [&panelSizeText](const std::function<String(int)>& t) { return t(569) + panelSizeText; }},
        {L::iv_Functional,
         {R::MechType},
         [](const TKind& k) { return !k.TypeS; },
         blank,
         544,
         TextOf(547)},
        {L::iv_Functional,
         {R::MechType},
         [](const TKind& k) { return !k.TypeS; },
         [this](const String& s, const TCheckRecord&) {
             // Blank names belong to the rule before this one, so a field gives one of the two
             // findings and never both. "TSR_SYM" is accepted without a lookup.
             return !IsBlankValue(s) && s != QStringLiteral("TSR_SYM") && !SymbolExists(s);
         },
         544,
         TextOf(556)},
        // Need correction.
        {L::iv_NeedToBeCorrect,
         {R::MechType},
         [](const TKind& k) { return !k.Panel && k.TypeS; },
         missingSymbol,
         544,
         TextOf(556)},
        {L::iv_NeedToBeCorrect,
         {R::Modules},
         [](const TKind& k) { return !k.Panel && !k.TypeS; },
         notNonNegDecimal,
         542,
         TextOf(553)},
        {L::iv_NeedToBeCorrect,
         {R::RefTemp},
         [](const TKind& k) { return !k.Panel && !k.TypeS && !k.Extra; },
         notNonNegDecimal,
         542,
         TextOf(553)},
        {L::iv_NeedToBeCorrect, {R::ModulMaxTemp}, notPanel, notNonNegDecimal, 542, TextOf(553)},
        {L::iv_NeedToBeCorrect,
         {R::PowerModule},
         notPanel,
         [](const String&, const TCheckRecord& r) {
             // Either field is enough: a number in PowerModule or in PowerModulePrPole satisfies
             // the rule. It is listed under PowerModule alone so that a record gives one finding,
             // not two.
             return !IsDecimalText(r[size_t(R::PowerModule)], true) &&
                    !IsDecimalText(r[size_t(R::PowerModulePrPole)], true);
         },
         541,
         TextOf(558)},
        {L::iv_NeedToBeCorrect,
         {R::Amps},
         [](const TKind& k) { return !k.Panel && !k.Extra; },
         [](const String& s, const TCheckRecord&) {
             // IsCurrentText lets "0" pass, so it is refused here: "16" and "6-10" are accepted,
             // "0" and "0-10" are not.
             return !IsCurrentText(s) || s.trimmed() == QStringLiteral("0");
         },
         542,
         TextOf(560)},
        {L::iv_NeedToBeCorrect,
         {R::Phases},
         [](const TKind& k) { return !k.Panel && !k.TypeS && !k.Extra; },
         [](const String& s, const TCheckRecord&) { return !IsPhaseValue(s); },
         543,
         [&phases](const std::function<String(int)>&) { return phases; }},
        {L::iv_NeedToBeCorrect,
         {R::Kelsing},
         [](const TKind& k) { return !k.Panel && !k.TypeS && !k.Extra; },
         // None named: the diagram draws its stand-in symbol.
         [&missingSymbol](const String& s, const TCheckRecord& r) {
             return !IsBlankValue(s) && missingSymbol(s, r);
         },
         544,
         TextOf(556)},
        {L::iv_NeedToBeCorrect,
         {R::Adjustment},
         notPanel,
         [](const String& s, const TCheckRecord&) {
             // Only a completely empty text skips the test; a text of spaces is handed to
             // IsHalfUnitText.
             return !s.isEmpty() && !IsHalfUnitText(s, false);
         },
         542,
         TextOf(567)},
        {L::iv_NeedToBeCorrect,
         {R::AmpsD30, R::ModulMaxTempTerm, R::PowerModuleConst, R::PowerModuleNPole},
         notPanel,
         notEmptyNorDecimal,
         542,
         TextOf(559)},
        {L::iv_NeedToBeCorrect,
         {R::CompType},
         [](const TKind& k) { return !k.Panel && k.TypeS; },
         [](const String&, const TCheckRecord& r) {
             // The rule hangs on the type column but tests the current, so the finding names
             // CompType as its field while the cause lies in Amps.
             return !IsDecimalText(r[size_t(R::Amps)], false);
         },
         542,
         TextOf(552)},
        {L::iv_NeedToBeCorrect, {R::Modules}, panel, notNonNegDecimal, 542, TextOf(553)},
        {L::iv_NeedToBeCorrect,
         {R::PanelRows},
         panel,
         [](const String& s, const TCheckRecord&) {
             // Accepts one integer such as "2" or exactly two such as "4:2". A text like "4:2:1"
             // splits into three parts and is refused.
             const QStringList parts = s.split(u':');
             return !(IsIntegerText(s, true) ||
                      (parts.size() == 2 && IsIntegerText(parts[0], true) &&
                       IsIntegerText(parts[1], true)));
         },
         543,
         TextOf(551)},
        {L::iv_NeedToBeCorrect,
         {R::SymbolSize},
         panel,
         [](const String& s, const TCheckRecord&) { return !IsSizeText(s); },
         543,
         [&syntax](const std::function<String(int)>&) { return syntax; }},
        {L::iv_NeedToBeCorrect, {R::PowerPanel}, panel, notEmptyNorDecimal, 542, TextOf(553)},
    };

    // Fixes the order of the findings within a record. A rule takes effect only for fields listed
    // here, so a new rule on another field needs an entry in this list as well.
    static const std::vector<R> visit{R::Key,
                                      R::Manufactor,
                                      R::PanelType,
                                      R::CompFunction,
                                      R::Amps,
                                      R::Description,
                                      R::EAN,
                                      R::Modules,
                                      R::PanelRows,
                                      R::Phases,
                                      R::Type,
                                      R::Kelsing,
                                      R::PanelDescription,
                                      R::SymbolSize,
                                      R::MechType,
                                      R::Adjustment,
                                      R::RefTemp,
                                      R::PowerModule,
                                      R::ModulMaxTemp,
                                      R::AmpsD30,
                                      R::PowerPanel,
                                      R::ModulMaxTempTerm,
                                      R::PowerModuleConst,
                                      R::CalcCode,
                                      R::CompType,
                                      R::IP,
                                      R::Weight,
                                      R::PowerModulePrPole,
                                      R::PowerModuleNPole,
                                      R::Image};
    const auto text = [this](int id) { return Text(id); };
    for (const R field : visit) {
        // Findings sorts by level later, so this order does not show in the result; within one
        // level the field order above and then the table order decide.
        for (const L level : {L::iv_NotImportent, L::iv_Functional, L::iv_NeedToBeCorrect}) {
            if (!FSetup.Checked[size_t(level)])
                continue;
            for (const TRule& rule : rules) {
                // Records is asked before Fails, so a test never sees a record of a kind it was
                // not written for.
                if (rule.Level != level ||
                    std::find(rule.Fields.begin(), rule.Fields.end(), field) == rule.Fields.end() ||
                    !rule.Records(kind) || !rule.Fails(v(field), record))
                    continue;
                R role = field;
                String value = v(field);
                // Two findings do not show the field's own text: the size rule shows the computed
                // size, and CompType shows the "S" that made its rule apply.
                if (rule.ErrorType == 568) {
                    value = panelSizeText;
                } else if (field == R::CompType) {
                    value = QStringLiteral("S");
                }
                Add(level, role, value, rule.ErrorType, rule.Description(text), record,
                    rule.ErrorBlank ? QStringLiteral(" ") : String());
            }
        }
    }
}

std::vector<TMyStrGridItem> TDatabaseCheck::Findings() const
{
    // Sorts a copy and leaves the collected findings in order of discovery, so this can be called
    // during a run and again later.
    std::vector<TMyStrGridItem> sorted = FFindings;
    // The sort must be stable: findings of one level compare as equal, and a plain sort could mix
    // up records and fields.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return int(a.OrdImportance) < int(b.OrdImportance);
    });
    return sorted;
}

} // namespace panel
