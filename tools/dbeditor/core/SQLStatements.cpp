#include "tools/dbeditor/core/SQLStatements.h"

#include "database/library/core/DBConnection.h"
#include "database/library/core/DBDataset.h"

namespace kvndb {

bool IsQueryText(const QStringList& Lines)
{
    for (const String& line : Lines) {
        const String t = line.trimmed();
        if (t.startsWith(QStringLiteral("select"), Qt::CaseInsensitive))
            return true;
        if (t.startsWith(QStringLiteral("update"), Qt::CaseInsensitive) ||
            t.startsWith(QStringLiteral("delete"), Qt::CaseInsensitive) ||
            t.startsWith(QStringLiteral("insert"), Qt::CaseInsensitive))
            return false;
    }
    return false;
}

QStringList SplitStatements(const String& Text)
{
    QStringList out;
    String current;
    const qsizetype n = Text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = Text[i];
        if (c == u'\'' || c == u'"' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            current += c;
            for (++i; i < n; ++i) {
                current += Text[i];
                if (Text[i] == close)
                    break;
            }
            continue;
        }
        if (c == u'-' && i + 1 < n && Text[i + 1] == u'-') {
            while (i < n && Text[i] != u'\n')
                current += Text[i++];
            if (i < n)
                current += Text[i];
            continue;
        }
        if (c == u'/' && i + 1 < n && Text[i + 1] == u'*') {
            const qsizetype end = Text.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            current += Text.mid(i, stop - i);
            i = stop - 1;
            continue;
        }
        if (c == u';') {
            if (!current.trimmed().isEmpty())
                out << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    if (!current.trimmed().isEmpty())
        out << current.trimmed();
    return out;
}

void TSQLHistory::Add(const String& Statement)
{
    for (const String& s : FItems)
        if (s.compare(Statement, Qt::CaseInsensitive) == 0)
            return;
    FItems << Statement;
    FPosition = int(FItems.size()) - 1;
}

String TSQLHistory::Previous()
{
    if (!CanPrevious())
        return String();
    return FItems[--FPosition];
}

String TSQLHistory::Next()
{
    if (!CanNext())
        return String();
    return FItems[++FPosition];
}

int RunCommandStatements(TmrlDBConnection& Connection, const String& Text)
{
    if (!Connection.CanModify())
        throw EDatabaseError(
            QStringLiteral("The database is opened read-only: only queries (SELECT) can be run"));
    const QStringList statements = SplitStatements(Text);
    int rows = 0;
    Connection.BeginTrans();
    String running;
    try {
        for (const String& statement : statements) {
            running = statement;
            TmrlQuery query(&Connection);
            query.SetSQLText(statement);
            const int n = query.ExecSQL();
            rows += std::max(n, 0);
        }
        Connection.CommitTrans();
    } catch (const Exception& e) {
        Connection.RollBackTrans();
        throw EDatabaseError(QStringLiteral("The statement \"%1\" failed, nothing was changed: %2")
                                 .arg(running, e.Message()));
    } catch (...) {
        Connection.RollBackTrans();
        throw;
    }
    return rows;
}

} // namespace kvndb
