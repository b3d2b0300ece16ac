/*
 * Turns a filter function and its values into an SQL condition with bound parameters, runs it as a
 * SELECT on the table in TableName and keeps the condition so that DeleteFilteredRecords can
 * delete the same rows. The functions come from a fixed table and get their names from the
 * language texts when a TFilterDB is created. TSQLFunction::SQLClause writes one condition;
 * ApplyFilter runs one, ApplyMultiFilter joins those in MultiFilter, and both go through Run,
 * which closes and reopens the query. For duplicates, GetDobbeltRecordList must come before
 * DobbeltRecordQuery, which reuses the field and case setting it stored.
 */
#include "database/library/core/DBFilter.h"

#include "database/library/core/DBLanguage.h"

namespace {

// One row of the function table: the number of the display name in the language texts, the id for
// lookups, how many values the user supplies (0 to 2) and the condition to write.
struct TFunctionRow {
    Word Text;
    TSQLFunctionID Id;
    int Values;
    TSQLCondition Condition;
};

// The row order is the function index seen by callers, and CreateSimpleFunctions picks rows by
// position, so inserting or moving a row means adapting its ranges too. Several rows share
// fidQuery; the other ids occur once and can be looked up.
const TFunctionRow FunctionTable[] = {
    {56, fidContains, 1, TSQLCondition::Contains},
    {57, fidQuery, 1, TSQLCondition::NotContains},
    {52, fidBeginWith, 1, TSQLCondition::BeginWith},
    {53, fidQuery, 1, TSQLCondition::NotBeginWith},
    {42, fidEqual, 1, TSQLCondition::Equal},
    {43, fidQuery, 1, TSQLCondition::NotEqual},
    {44, fidQuery, 1, TSQLCondition::Greater},
    {45, fidQuery, 1, TSQLCondition::GreaterEqual},
    {46, fidQuery, 1, TSQLCondition::Less},
    {47, fidQuery, 1, TSQLCondition::LessEqual},
    {48, fidQuery, 1, TSQLCondition::InList},
    {49, fidQuery, 1, TSQLCondition::NotInList},
    {50, fidQuery, 2, TSQLCondition::Between},
    {51, fidQuery, 2, TSQLCondition::NotBetween},
    {54, fidQuery, 1, TSQLCondition::EndsWith},
    {55, fidQuery, 1, TSQLCondition::NotEndsWith},
    {58, fidQuery, 1, TSQLCondition::Like},
    {59, fidQuery, 1, TSQLCondition::NotLike},
    {60, fidIsNull, 0, TSQLCondition::IsNull},
    {61, fidQuery, 0, TSQLCondition::IsNotNull},
    {62, fidDobbeltRecords, 0, TSQLCondition::Duplicates},
};

// Makes wildcards in a value literal for LIKE with backslash as escape character: 50%_a becomes
// 50\%\_a.
String Escaped(const String& Value)
{
    String e = Value;
    // Backslashes go first; done last, this would double the ones just put before "%" and "_".
    e.replace(u'\\', QStringLiteral("\\\\"));
    e.replace(u'%', QStringLiteral("\\%"));
    e.replace(u'_', QStringLiteral("\\_"));
    return e;
}

// The items of an in-list as the user writes it: a, 'b c', 'it''s'.
QStringList ListItems(const String& Text)
{
    QStringList items;
    String current;
    bool quoted = false, inQuote = false;
    // Runs one step past the end, where a comma is supplied, so that the last item is stored by
    // the same branch as the others.
    for (qsizetype i = 0; i <= Text.size(); ++i) {
        const QChar c = i < Text.size() ? Text[i] : QChar(u',');
        if (inQuote) {
            // Two quotes inside a quoted item stand for one: 'it''s' gives it's. The second is
            // skipped so that it does not end the item.
            if (c == u'\'' && i + 1 < Text.size() && Text[i + 1] == u'\'') {
                current += c;
                ++i;
            } else if (c == u'\'')
                inQuote = false;
            else
                current += c;
            continue;
        }
        if (c == u'\'') {
            inQuote = quoted = true;
            // Drops the blanks between the comma and the opening quote; blanks inside the quotes
            // are kept.
            current = current.trimmed();
        } else if (c == u',') {
            // An unquoted item is trimmed and left out when empty, so a,,b gives two items, while
            // a quoted empty item '' counts as a value.
            const String item = quoted ? current : current.trimmed();
            if (!item.isEmpty() || quoted)
                items << item;
            current.clear();
            quoted = false;
        } else
            current += c;
    }
    return items;
}

} // namespace

// An empty value gives false, while a sign or decimal point counts as text: "-5" and "1.5" give
// true.
bool TSQLFunction::isAlfaValue(const String& Value)
{
    for (QChar c : Value)
        if (c < u'0' || c > u'9')
            return true;
    return false;
}

String TSQLFunction::SQLClause(const String& Head, const String& Field, const String& Value1,
                               const String& Value2, bool IgnoreCase, QVariantList& Params) const
{
    // UPPER is written around the field only when case is to be ignored and a value has something
    // other than digits. Field and values change together, or upper-case text would be compared
    // with mixed-case text. With two values, one such value is enough to convert both.
    bool upper = false;
    if (ValuesCount == 1)
        upper = IgnoreCase && isAlfaValue(Value1);
    else if (ValuesCount == 2)
        upper = IgnoreCase && (isAlfaValue(Value1) || isAlfaValue(Value2));
    const String field = upper ? QStringLiteral("UPPER(%1)").arg(Field) : Field;
    const String v1 = upper ? Value1.toUpper() : Value1;
    const String v2 = upper ? Value2.toUpper() : Value2;
    // Appends the value and returns its placeholder, numbered by its position in Params. As
    // ApplyMultiFilter passes the same list to every clause, numbers run on: after a BETWEEN with
    // :F0 and :F1 the next condition gets :F2.
    const auto bind = [&Params](const QVariant& v) {
        Params << v;
        return QStringLiteral(":F%1").arg(Params.size() - 1);
    };
    // Names the backslash that Escaped inserts as the escape character; LIKE in SQLite has none
    // unless the statement gives it.
    const String escape = QStringLiteral(" ESCAPE '\\'");
    String condition;
    switch (Condition) {
    case TSQLCondition::Contains:
        condition = QStringLiteral("LIKE ") + bind(u'%' + Escaped(v1) + u'%') + escape;
        break;
    case TSQLCondition::NotContains:
        condition = QStringLiteral("NOT LIKE ") + bind(u'%' + Escaped(v1) + u'%') + escape;
        break;
    case TSQLCondition::BeginWith:
        condition = QStringLiteral("LIKE ") + bind(Escaped(v1) + u'%') + escape;
        break;
    case TSQLCondition::NotBeginWith:
        condition = QStringLiteral("NOT LIKE ") + bind(Escaped(v1) + u'%') + escape;
        break;
    case TSQLCondition::EndsWith:
        condition = QStringLiteral("LIKE ") + bind(u'%' + Escaped(v1)) + escape;
        break;
    case TSQLCondition::NotEndsWith:
        condition = QStringLiteral("NOT LIKE ") + bind(u'%' + Escaped(v1)) + escape;
        break;
    case TSQLCondition::Like:
        // Neither escaped nor given an ESCAPE clause, as the user's own "%" and "_" are meant to
        // work as wildcards here.
        condition = QStringLiteral("LIKE ") + bind(v1);
        break;
    case TSQLCondition::NotLike:
        condition = QStringLiteral("NOT LIKE ") + bind(v1);
        break;
    case TSQLCondition::Equal:
        condition = QStringLiteral("= ") + bind(v1);
        break;
    case TSQLCondition::NotEqual:
        condition = QStringLiteral("<> ") + bind(v1);
        break;
    case TSQLCondition::Greater:
        condition = QStringLiteral("> ") + bind(v1);
        break;
    case TSQLCondition::GreaterEqual:
        condition = QStringLiteral(">= ") + bind(v1);
        break;
    case TSQLCondition::Less:
        condition = QStringLiteral("< ") + bind(v1);
        break;
    case TSQLCondition::LessEqual:
        condition = QStringLiteral("<= ") + bind(v1);
        break;
    case TSQLCondition::InList:
    case TSQLCondition::NotInList: {
        QStringList marks;
        for (const String& item : ListItems(v1))
            marks << bind(item);
        // A list without items still gets one placeholder, as an empty pair of parentheses is not
        // standard SQL.
        if (marks.isEmpty())
            marks << bind(String());
        condition = (Condition == TSQLCondition::InList ? QStringLiteral("IN (")
                                                        : QStringLiteral("NOT IN (")) +
                    marks.join(QStringLiteral(", ")) + u')';
        break;
    }
    case TSQLCondition::Between:
    case TSQLCondition::NotBetween: {
        // Bound in the order of the placeholders.
        const String low = bind(v1);
        // The two binds are separate statements because C++ leaves the evaluation order of the
        // operands of + open, and the low value must come first in Params.
        const String high = bind(v2);
        condition = (Condition == TSQLCondition::Between ? QStringLiteral("BETWEEN ")
                                                         : QStringLiteral("NOT BETWEEN ")) +
                    low + QStringLiteral(" AND ") + high;
        break;
    }
    case TSQLCondition::IsNull:
        condition = QStringLiteral("IS NULL");
        break;
    case TSQLCondition::IsNotNull:
        condition = QStringLiteral("IS NOT NULL");
        break;
    case TSQLCondition::Duplicates:
        // Finding duplicates takes a grouped statement, which GetDobbeltRecordList builds. Nothing
        // is bound here and the head is dropped, so ApplyFilter then shows the whole table and
        // leaves fWhere empty, which DeleteFilteredRecords refuses.
        return String();
    }
    return Head + u' ' + field + u' ' + condition;
}

TFilterDB::TFilterDB(TmrlDBConnection* Connection) : TmrlQuery(Connection)
{
    CreateAllFunctions();
}

// Rebuilds the functions and reads their names in the current language. MultiFilter is emptied
// because its entries point at the function objects destroyed here; pointers from Function and
// FunctionByID become invalid too.
void TFilterDB::CreateAllFunctions()
{
    fFunctions.clear();
    MultiFilter.clear();
    for (const TFunctionRow& row : FunctionTable) {
        auto f = std::make_unique<TSQLFunction>();
        f->Name = GetDBLanguageText(row.Text);
        f->Condition = row.Condition;
        f->ValuesCount = row.Values;
        f->id = row.Id;
        fFunctions.push_back(std::move(f));
    }
}

void TFilterDB::CreateSimpleFunctions()
{
    CreateAllFunctions();
    std::vector<std::unique_ptr<TSQLFunction>> simple;
    // Keeps positions 0 to 9 (contains up to less-or-equal) and 14 to 19 (ends with up to is not
    // null). Positions 10 to 13 and 20 are destroyed when the list is replaced, and the indexes
    // close up: "ends with" moves from 14 to 10.
    for (size_t i = 0; i < fFunctions.size(); ++i)
        if (i < 10 || (i >= 14 && i < 20))
            simple.push_back(std::move(fFunctions[i]));
    fFunctions = std::move(simple);
    IgnoreCase = false;
    ReadOnly = false;
}

void TFilterDB::GetFunctionNames(TStrings* List) const
{
    List->Clear();
    for (const auto& f : fFunctions)
        List->Add(f->Name);
}

// Gives the first match or -1. For the shared fidQuery that is the first row having it, index 1 in
// the full list, so this id does not identify one function.
int TFilterDB::GetFunctionIndex(TSQLFunctionID Id) const
{
    for (size_t i = 0; i < fFunctions.size(); ++i)
        if (fFunctions[i]->id == Id)
            return int(i);
    return -1;
}

const TSQLFunction* TFilterDB::FunctionByID(TSQLFunctionID Id) const
{
    const int i = GetFunctionIndex(Id);
    return i < 0 ? nullptr : fFunctions[size_t(i)].get();
}

const TSQLFunction* TFilterDB::Function(int Index) const
{
    return Index >= 0 && Index < FunctionCount() ? fFunctions[size_t(Index)].get() : nullptr;
}

int TFilterDB::GetFunctionValuesCount(int Index) const
{
    const TSQLFunction* f = Function(Index);
    return f ? f->ValuesCount : 0;
}

String TFilterDB::From() const
{
    return QStringLiteral("FROM ") +
           fDBConnection->QuoteTableName(fDBConnection->DatabaseTableName(TableName));
}

// Parameters are set by position, so Params must follow the order of the placeholders in Sql. An
// exception from Open leaves the query closed.
void TFilterDB::Run(const String& Sql, const QVariantList& Params)
{
    Close();
    SetSQLText(Sql);
    for (qsizetype i = 0; i < Params.size(); ++i)
        SetParam(int(i), Params[i]);
    SetUpdateTable(TableName);
    Open();
}

void TFilterDB::ApplyFilter(const TSQLFunction& Filter, const String& Field, const String& Value1,
                            const String& Value2, bool doIgnoreCase)
{
    CheckField = Field;
    IgnoreCase = doIgnoreCase;
    QVariantList params;
    const String where = Filter.SQLClause(QStringLiteral("WHERE"), QuoteFieldName(Field), Value1,
                                          Value2, IgnoreCase, params);
    Run(QStringLiteral("SELECT *\n") + From() + u'\n' + where, params);
    // Stored after Run has succeeded, so a statement that could not be opened does not replace the
    // remembered condition.
    fWhere = where;
    fWhereParams = params;
}

void TFilterDB::ApplyMultiFilter(bool OrFilter)
{
    DisableControls();
    QStringList lines{QStringLiteral("Select *"), From()};
    QStringList order;
    QVariantList params;
    bool first = true;
    for (const TFilterFunction& c : MultiFilter) {
        if (!c.SQLFunction)
            continue;
        const int n = c.SQLFunction->ValuesCount;
        // A two-value condition is left out only when both values are empty. Conditions without
        // values, such as IS NULL, are kept.
        if ((n == 1 && c.Value1.isEmpty()) || (n == 2 && c.Value1.isEmpty() && c.Value2.isEmpty()))
            continue;
        // The first condition actually written gets WHERE, whatever its position in MultiFilter,
        // since skipped entries leave the flag set.
        const String head = first      ? QStringLiteral("WHERE")
                            : OrFilter ? QStringLiteral("OR")
                                       : QStringLiteral("AND");
        lines << c.SQLFunction->SQLClause(head, QuoteFieldName(c.Field), c.Value1, c.Value2,
                                          c.IgnoreCase, params);
        first = false;
        if (c.OrderBy)
            order << QuoteFieldName(c.Field);
    }
    if (!order.isEmpty())
        lines << QStringLiteral("Order By ") + order.join(u',');
    try {
        Run(lines.join(u'\n'), params);
        // The condition lines only, for deleting what the filter shows.
        fWhere = lines.mid(2, lines.size() - 2 - (order.isEmpty() ? 0 : 1)).join(u'\n');
        fWhereParams = params;
    } catch (...) {
        EnableControls();
        throw;
    }
    EnableControls();
}

// Stores the field and case setting for DobbeltRecordQuery, reads the values of groups with more
// than one row and closes the query. The second argument is not used. "Abc" and "ABC" count as one
// value in the result, also when case matters in the grouping.
QStringList TFilterDB::GetDobbeltRecordList(const String& Field, bool, bool doIgnoreCase)
{
    CheckField = Field;
    IgnoreCase = doIgnoreCase;
    Close();
    QStringList result;
    const auto add = [&result](const String& v) {
        for (const String& r : result)
            if (r.compare(v, Qt::CaseInsensitive) == 0)
                return;
        result << v;
    };
    const String field = QuoteFieldName(Field);
    if (IgnoreCase) {
        // Grouped in the database: the same values as reading the sorted column row by row.
        Run(QStringLiteral("SELECT UPPER(%1) AS mrl__value\n%2\nWHERE %1 IS NOT NULL AND %1 <> ''\n"
                           "GROUP BY UPPER(%1) HAVING COUNT(*)>1")
                .arg(field, From()),
            {});
        for (First(); !Eof(); Next())
            add(Fields(0)->AsString());
    } else {
        // The two-argument arg() replaces both marks in one pass, so a percent sign in a field
        // name is not taken for a mark.
        Run(QStringLiteral("SELECT %1\n%2\nGROUP BY %1 HAVING COUNT(*)>1").arg(field, From()), {});
        for (First(); !Eof(); Next())
            if (!Fields(0)->IsNull())
                add(Fields(0)->AsString());
    }
    Close();
    result.sort(Qt::CaseInsensitive);
    return result;
}

// Shows the records having one of the values found by GetDobbeltRecordList, comparing upper case
// with upper case if that search ignored case.
void TFilterDB::DobbeltRecordQuery(const String& Value)
{
    CheckValue = Value;
    const String field = IgnoreCase ? QStringLiteral("UPPER(%1)").arg(QuoteFieldName(CheckField))
                                    : QuoteFieldName(CheckField);
    const QVariantList params{IgnoreCase ? Value.toUpper() : Value};
    Run(QStringLiteral("Select *\n%1\nWhere %2 = :Value").arg(From(), field), params);
    fWhere = QStringLiteral("Where %1 = :Value").arg(field);
    fWhereParams = params;
}

int TFilterDB::DeleteFilteredRecords()
{
    // The empty condition must be refused, as a DELETE without WHERE would remove every record of
    // the table.
    if (fWhere.isEmpty() || !Active())
        throw EDatabaseError(QStringLiteral("No filter has been run on \"%1\"").arg(TableName));
    if (ReadOnly || !fDBConnection->CanModify())
        throw EDatabaseError(QStringLiteral("The table \"%1\" is opened read-only").arg(TableName));
    Close();
    // A query object of its own leaves the SELECT and its parameters in this one, so Open below
    // runs the same filter again.
    TmrlQuery del(fDBConnection);
    del.SetSQLText(QStringLiteral("DELETE ") + From() + u'\n' + fWhere);
    for (qsizetype i = 0; i < fWhereParams.size(); ++i)
        del.SetParam(int(i), fWhereParams[i]);
    // One statement in one transaction: a failure deletes nothing.
    fDBConnection->BeginTrans();
    int rows = 0;
    try {
        rows = del.ExecSQL();
        fDBConnection->CommitTrans();
    } catch (...) {
        fDBConnection->RollBackTrans();
        // The records stay shown as they were.
        try {
            Open();
        } catch (...) {
        }
        // Rethrows the error of the delete; one from reopening the query is swallowed above so
        // that it cannot take its place.
        throw;
    }
    Open();
    return rows;
}
