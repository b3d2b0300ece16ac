#include "wizard/WizardMultiEdit.h"

#include "database/library/client/KvnDBDlg.h"
#include "foundation/Language.h"
#include "wizard/CompSymbolSyntax.h"
#include "wizard/WizardDatabase.h"
#include "wizard/WizardKindValues.h"
#include "wizard/WizardOtherSymbols.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>

namespace {

// How each operator shapes its condition: the SQL operator and the pattern around the value.
struct TOperatorShape {
    const char* Sql;
    const char* Before;
    const char* After;
};
constexpr TOperatorShape OperatorShapes[FilterOperatorCount] = {
    {"LIKE", "%", "%"}, {"NOT LIKE", "%", "%"}, {"LIKE", "", "%"}, {"NOT LIKE", "", "%"},
    {"=", "", ""},      {"<>", "", ""},         {">", "", ""},     {">=", "", ""},
    {"<", "", ""},      {"<=", "", ""},         {"LIKE", "%", ""}, {"NOT LIKE", "%", ""}};

String QuotedText(const String& AText)
{
    String t = AText;
    t.replace(u'\'', QStringLiteral("''"));
    return u'\'' + t + u'\'';
}

// The field as the user reads it.
String ShownField(const String& AField)
{
    String t = AField;
    t.replace(u'"', QStringLiteral("\"\""));
    return u'"' + t + u'"';
}

QSqlDatabase LibraryConnection()
{
    return QSqlDatabase::database(kvndbdlg::GetADOConnection(), false);
}

// A table's field quoted by the connection's driver (standard quotes without one).
String SqlField(const String& AField)
{
    QSqlDatabase db = LibraryConnection();
    if (db.isValid() && db.driver())
        return db.driver()->escapeIdentifier(AField, QSqlDriver::FieldName);
    return ShownField(AField);
}

String SqlTable(const TMyDBObject& ADB)
{
    QSqlDatabase db = LibraryConnection();
    if (db.isValid() && db.driver())
        return db.driver()->escapeIdentifier(ADB.DBTableName, QSqlDriver::TableName);
    return ShownField(ADB.DBTableName);
}

String UnknownField(const String& AField)
{
    return WizardFormat(64600, {AField});
}

// ---- The advanced condition --------------------------------------------------------------

enum class TTok {
    Field,
    Text,
    Number,
    Op,
    And,
    Or,
    Not,
    Like,
    Open,
    Close,
    End,
    Bad
};
struct TToken {
    TTok Kind = TTok::End;
    String Text;  // as typed
    String Value; // a field's name, a text's content
};

std::vector<TToken> Tokens(const String& A)
{
    std::vector<TToken> out;
    qsizetype i = 0;
    const qsizetype n = A.size();
    auto quoted = [&](QChar AOpen, QChar AClose, TTok AKind) {
        const qsizetype start = i;
        String value;
        ++i;
        while (i < n) {
            if (A[i] == AClose) {
                if (AOpen == AClose && i + 1 < n && A[i + 1] == AClose) {
                    value += AClose;
                    i += 2;
                    continue;
                }
                ++i;
                out.push_back({AKind, A.mid(start, i - start), value});
                return;
            }
            value += A[i++];
        }
        out.push_back({TTok::Bad, A.mid(start), {}});
    };
    while (i < n) {
        const QChar c = A[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'\'') {
            quoted(u'\'', u'\'', TTok::Text);
        } else if (c == u'"') {
            quoted(u'"', u'"', TTok::Field);
        } else if (c == u'[') {
            quoted(u'[', u']', TTok::Field);
        } else if (c == u'`') {
            quoted(u'`', u'`', TTok::Field);
        } else if (c == u'(' || c == u')') {
            out.push_back({c == u'(' ? TTok::Open : TTok::Close, String(c), {}});
            ++i;
        } else if (c == u'=' || c == u'<' || c == u'>' || c == u'!') {
            String op(c);
            if (i + 1 < n && (A[i + 1] == u'=' || (c == u'<' && A[i + 1] == u'>')))
                op += A[i + 1];
            i += op.size();
            out.push_back({op == u'!' ? TTok::Bad : TTok::Op, op, op});
        } else if (c.isDigit() || ((c == u'-' || c == u'.') && i + 1 < n && A[i + 1].isDigit())) {
            const qsizetype start = i++;
            while (i < n && (A[i].isDigit() || A[i] == u'.'))
                ++i;
            const String t = A.mid(start, i - start);
            bool ok = false;
            t.toDouble(&ok);
            out.push_back({ok ? TTok::Number : TTok::Bad, t, t});
        } else if (c.isLetter() || c == u'_') {
            const qsizetype start = i;
            while (i < n && (A[i].isLetterOrNumber() || A[i] == u'_'))
                ++i;
            const String word = A.mid(start, i - start);
            const String upper = word.toUpper();
            TTok kind = TTok::Field;
            if (upper == u"AND")
                kind = TTok::And;
            else if (upper == u"OR")
                kind = TTok::Or;
            else if (upper == u"NOT")
                kind = TTok::Not;
            else if (upper == u"LIKE")
                kind = TTok::Like;
            out.push_back({kind, word, word});
        } else {
            out.push_back({TTok::Bad, String(c), {}});
            ++i;
        }
    }
    out.push_back({TTok::End, {}, {}});
    return out;
}

class TConditionParser {
public:
    TConditionParser(const TMyDBObject& ADB, const String& AText) : fDB(ADB), fTokens(Tokens(AText))
    {}

    TFilterQuery Parse()
    {
        if (Peek().Kind != TTok::End) {
            Expression(0);
            if (fResult.Error.isEmpty() && Peek().Kind != TTok::End)
                Refuse(Peek());
        }
        if (!fResult.Error.isEmpty()) {
            fResult.Where.clear();
            fResult.Values.clear();
        }
        return fResult;
    }

private:
    const TToken& Peek() const { return fTokens[fPos]; }
    const TToken& Take() { return fTokens[fPos < fTokens.size() - 1 ? fPos++ : fPos]; }
    bool Failed() const { return !fResult.Error.isEmpty(); }
    void Refuse(const TToken& AToken)
    {
        if (Failed())
            return;
        fResult.Error =
            WizardFormat(64601, {AToken.Kind == TTok::End ? WizardFormat(64602, {}) : AToken.Text});
    }
    void Emit(const String& ASql, const String& AShown)
    {
        fResult.Where += ASql;
        fResult.Shown += AShown;
    }

    // Deep nesting is no condition anybody types; it would only wear the stack down.
    void Expression(int ADepth)
    {
        if (ADepth > 64) {
            Refuse(Peek());
            return;
        }
        Term(ADepth);
        while (!Failed() && (Peek().Kind == TTok::And || Peek().Kind == TTok::Or)) {
            const bool isAnd = Take().Kind == TTok::And;
            Emit(isAnd ? QStringLiteral(" AND ") : QStringLiteral(" OR "),
                 isAnd ? QStringLiteral(" AND ") : QStringLiteral(" OR "));
            Term(ADepth);
        }
    }
    void Term(int ADepth)
    {
        if (Peek().Kind == TTok::Not) {
            Take();
            Emit(QStringLiteral("NOT "), QStringLiteral("NOT "));
        }
        if (Peek().Kind == TTok::Open) {
            Take();
            Emit(QStringLiteral("("), QStringLiteral("("));
            Expression(ADepth + 1);
            if (Failed())
                return;
            if (Peek().Kind != TTok::Close) {
                Refuse(Peek());
                return;
            }
            Take();
            Emit(QStringLiteral(")"), QStringLiteral(")"));
            return;
        }
        Condition();
    }
    void Condition()
    {
        const TToken field = Take();
        if (field.Kind != TTok::Field) {
            Refuse(field);
            return;
        }
        const String name = TableFieldName(fDB, field.Value);
        if (name.isEmpty()) {
            fResult.Error = UnknownField(field.Value);
            return;
        }
        String op;
        if (Peek().Kind == TTok::Op) {
            op = Take().Value;
            if (op == u"!=")
                op = QStringLiteral("<>");
        } else if (Peek().Kind == TTok::Like) {
            Take();
            op = QStringLiteral("LIKE");
        } else if (Peek().Kind == TTok::Not) {
            Take();
            if (Peek().Kind != TTok::Like) {
                Refuse(Peek());
                return;
            }
            Take();
            op = QStringLiteral("NOT LIKE");
        } else {
            Refuse(Peek());
            return;
        }
        const TToken value = Take();
        QVariant bound;
        String shown;
        if (value.Kind == TTok::Text) {
            bound = value.Value;
            shown = QuotedText(value.Value);
        } else if (value.Kind == TTok::Number && !op.contains(QStringLiteral("LIKE"))) {
            bool whole = false;
            const qlonglong n = value.Value.toLongLong(&whole);
            bound = whole ? QVariant(n) : QVariant(value.Value.toDouble());
            shown = value.Value;
        } else {
            Refuse(value);
            return;
        }
        fResult.Values.append(bound);
        Emit(SqlField(name) + u' ' + op + QStringLiteral(" ?"),
             ShownField(name) + u' ' + op + u' ' + shown);
    }

    const TMyDBObject& fDB;
    std::vector<TToken> fTokens;
    size_t fPos = 0;
    TFilterQuery fResult;
};

void BindAll(QSqlQuery& AQuery, const QVariantList& AValues)
{
    for (qsizetype i = 0; i < AValues.size(); ++i)
        AQuery.bindValue(int(i), AValues[i]);
}

String WhereClause(const TFilterQuery& AQuery)
{
    return AQuery.Where.isEmpty() ? String() : QStringLiteral(" WHERE ") + AQuery.Where;
}

} // namespace

QStringList FilterOperatorTexts()
{
    QStringList texts;
    for (int i = 0; i < FilterOperatorCount; ++i)
        texts.append(GetLanguageText(Word(4294 + i)));
    return texts;
}

int FilterOperatorIndex(const String& AText)
{
    return int(FilterOperatorTexts().indexOf(AText));
}

String FilterLineText(const TFilterLine& ALine)
{
    return u'"' + ALine.Field + QStringLiteral("\" ") + ALine.Operator + QStringLiteral(" \"") +
           ALine.Value + u'"';
}

TFilterLine ParseFilterLine(const String& ALine)
{
    TFilterLine line;
    if (ALine.size() < 2)
        return line;
    const String inner = ALine.mid(1, ALine.size() - 2);
    const qsizetype quote = inner.indexOf(u'"');
    line.Field = quote < 0 ? inner : inner.left(quote);
    const qsizetype afterField = inner.indexOf(QStringLiteral("\" "));
    if (afterField < 0)
        return line;
    const String rest = inner.mid(afterField + 2);
    const qsizetype beforeValue = rest.indexOf(QStringLiteral(" \""));
    if (beforeValue < 0) {
        line.Operator = rest;
        return line;
    }
    line.Operator = rest.left(beforeValue);
    line.Value = rest.mid(beforeValue + 2);
    return line;
}

String DefaultFilterLine(const TMyDBObject& ADB)
{
    return FilterLineText({ADB.DataFieldType, GetLanguageText(4298), {}});
}

TFilterQuery BuildFilterQuery(const TMyDBObject& ADB, QStringList& ALines)
{
    TFilterQuery query;
    const qsizetype count = ALines.size();
    String where, shown;
    int conditions = 0;
    for (qsizetype i = 0; i < ALines.size();) {
        const TFilterLine line = ParseFilterLine(ALines[i]);
        const int op = FilterOperatorIndex(line.Operator);
        if (op < 0) {
            ALines.removeAt(i);
            continue;
        }
        ++i;
        const TOperatorShape& shape = OperatorShapes[op];
        const String pattern =
            QLatin1String(shape.Before) + line.Value + QLatin1String(shape.After);
        const String name = TableFieldName(ADB, line.Field);
        if (name.isEmpty() && query.Error.isEmpty())
            query.Error = UnknownField(line.Field);
        String sql = SqlField(name) + u' ' + QLatin1String(shape.Sql) + QStringLiteral(" ?");
        String text = ShownField(name.isEmpty() ? line.Field : name) + u' ' +
                      QLatin1String(shape.Sql) + u' ' + QuotedText(pattern);
        if (count > 1) {
            sql = u'(' + sql + u')';
            text = u'(' + text + u')';
        }
        if (conditions++ > 0) {
            where += QStringLiteral(" AND ");
            shown += QStringLiteral(" AND ");
        }
        where += sql;
        shown += text;
        query.Values.append(pattern);
    }
    if (conditions == 0) {
        ALines.append(DefaultFilterLine(ADB));
        query.Values.clear();
        return query;
    }
    query.Where = u'(' + where + u')';
    query.Shown = u'(' + shown + u')';
    if (!query.Error.isEmpty()) {
        query.Where.clear();
        query.Values.clear();
    }
    return query;
}

TFilterQuery ParseAdvancedCondition(const TMyDBObject& ADB, const String& AText)
{
    TFilterQuery query = TConditionParser(ADB, AText).Parse();
    if (query.Error.isEmpty())
        query.Shown = AText.trimmed();
    else
        query.Shown = AText;
    return query;
}

String FilterQueryText(const TMyDBObject& ADB, const TFilterQuery& AQuery)
{
    String text = QStringLiteral("SELECT * FROM ") + ADB.DBTableName;
    if (!AQuery.Shown.isEmpty())
        text += QStringLiteral(" WHERE ") + AQuery.Shown;
    return text;
}

bool RunFilter(const TMyDBObject& ADB, const TFilterQuery& AQuery, QSqlQueryModel* AModel,
               int& ACount, String& AError)
{
    ACount = 0;
    AError = AQuery.Error;
    if (!AError.isEmpty())
        return false;
    QSqlDatabase db = LibraryConnection();
    if (!db.isValid() || !db.isOpen() || ADB.DBTableName.isEmpty()) {
        AError = GetLanguageText(4193);
        return false;
    }
    const String from = SqlTable(ADB) + WhereClause(AQuery);
    QSqlQuery count(db);
    count.setForwardOnly(true);
    if (!count.prepare(QStringLiteral("SELECT COUNT(*) FROM ") + from)) {
        AError = count.lastError().text();
        return false;
    }
    BindAll(count, AQuery.Values);
    if (!count.exec() || !count.next()) {
        AError = count.lastError().text();
        return false;
    }
    ACount = count.value(0).toInt();
    if (AModel) {
        QSqlQuery rows(db);
        if (!rows.prepare(QStringLiteral("SELECT * FROM ") + from)) {
            AError = rows.lastError().text();
            return false;
        }
        BindAll(rows, AQuery.Values);
        if (!rows.exec()) {
            AError = rows.lastError().text();
            return false;
        }
        AModel->setQuery(std::move(rows));
    }
    return true;
}

bool FilteredArticles(const TMyDBObject& ADB, const TFilterQuery& AQuery, QStringList& AArticles,
                      String& AError)
{
    AArticles.clear();
    AError = AQuery.Error;
    if (!AError.isEmpty())
        return false;
    const String article = TableFieldName(ADB, ADB.DataFieldArt);
    QSqlDatabase db = LibraryConnection();
    if (article.isEmpty() || !db.isValid() || !db.isOpen()) {
        AError = GetLanguageText(4193);
        return false;
    }
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT ") + SqlField(article) + QStringLiteral(" FROM ") +
                       SqlTable(ADB) + WhereClause(AQuery))) {
        AError = query.lastError().text();
        return false;
    }
    BindAll(query, AQuery.Values);
    if (!query.exec()) {
        AError = query.lastError().text();
        return false;
    }
    while (query.next())
        AArticles.append(query.value(0).toString());
    return true;
}

TSeveralUpdateResult UpdateSeveralArticles(TMyComponent& AComponent, const TMyDBObject& ADB,
                                           const TActiveParts& AParts,
                                           const std::function<void(int, int)>& AProgress)
{
    TSeveralUpdateResult result;
    std::vector<TFieldWrite> writes;
    if (AParts.Symbols) {
        if (!ADB.DataFieldSymbol.isEmpty())
            writes.push_back({ADB.DataFieldSymbol, BuildSymbolFieldText(AComponent)});
        if (!ADB.DataFieldPinName.isEmpty())
            writes.push_back({ADB.DataFieldPinName, ComponentPinText(AComponent)});
    }
    if (AParts.Kind && AComponent.FCWCodeActive)
        writes.push_back({ADB.DataFieldCWCode, CWCodeLetter(AComponent.CWCode())});
    if (AParts.Mecs && !ADB.DataFieldMecSymbol.isEmpty()) {
        String mecText;
        if (MecTextToWrite(AComponent, mecText))
            writes.push_back({ADB.DataFieldMecSymbol, mecText});
    }
    const std::vector<TFieldWrite> symbols = OtherSymbolWrites(AComponent, true);
    writes.insert(writes.end(), symbols.begin(), symbols.end());
    if (AParts.RefId && !ADB.DataFieldfSymbolRef.isEmpty())
        writes.push_back({ADB.DataFieldfSymbolRef, AComponent.FCompName});
    for (const TArrayOfAllOtherMappedFields& entry : AComponent.AllOtherMappedFieldsProcessedLast)
        if (!entry.DifferentData && !entry.FMappedDBFieldName.isEmpty())
            writes.push_back({entry.FMappedDBFieldName, entry.fTheValue});

    // One value that does not fit would fail every article alike: nothing is written then. Long
    // symbol and pin texts go to one file that every article references, as in the single update.
    TUpdateResult files;
    PrepareFieldWrites(ADB, AComponent.FCompName, true, writes, files);
    QStringList& refused = result.Errors;
    refused = files.Errors;
    const int total = int(AComponent.FArticleArray.size());
    int done = 0;
    for (const String& article : AComponent.FArticleArray) {
        bool ok = refused.isEmpty() && kvndbdlg::FindDBArticle(article) > 0 &&
                  kvndbdlg::UpdateRecord(article, false);
        for (size_t i = 0; ok && i < writes.size(); ++i)
            ok = kvndbdlg::UpdateFieldByName(writes[i].Field, writes[i].Value);
        ok = ok && kvndbdlg::PostRecord();
        if (!ok && refused.isEmpty())
            kvndbdlg::RefreshData();
        (ok ? result.Written : result.Failed).append(article);
        if (AProgress)
            AProgress(++done, total);
    }
    if (result.Written.isEmpty())
        DropFieldFiles(files);
    result.SymbolFile = files.SymbolFile;
    result.PinFile = files.PinFile;
    return result;
}
