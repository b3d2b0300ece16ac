/*
 * Checks the handling of typed SQL: telling queries from commands, splitting a text into
 * statements, keeping a history, and running commands as one transaction. The first two tests work
 * on text alone, and the last one builds a small SQLite file whose rows show what was committed or
 * undone.
 */
#include "tools/dbeditor/core/SQLStatements.h"

#include "database/library/core/DBConnection.h"
#include "database/library/core/DBDataset.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QTemporaryDir>

using namespace kvndb;

namespace {

// Reads the first column of the first row; -1 means no row, and a NULL becomes 0.
int Count(TmrlDBConnection& Conn, const QString& Sql)
{
    QSqlQuery q(Conn.Database());
    EXPECT_TRUE(q.exec(Sql));
    return q.next() ? q.value(0).toInt() : -1;
}

} // namespace

TEST(SQLStatements, QueriesAndCommands)
{
    // The first word after comments and empty lines decides, so a select further down does not
    // turn an update into a query.
    EXPECT_TRUE(IsQueryText({"-- the parts", "", "  SELECT * FROM Parts"}));
    EXPECT_FALSE(IsQueryText({"CREATE TABLE x (a INTEGER)"}));
    EXPECT_FALSE(IsQueryText({"-- only a comment"}));
    EXPECT_FALSE(IsQueryText({"update Parts set a = 1", "select"}));
    EXPECT_TRUE(IsQueryText({"with x as (", "select 1) select * from x"}));

    EXPECT_EQ(SplitStatements("a; b;;\n c"), QStringList({"a", "b", "c"}));
    // Semicolons in strings, comments, brackets and quoted names do not split. Empty pieces are
    // dropped, and a comment stays with the statement behind it.
    EXPECT_EQ(SplitStatements("insert into t values ('x;y'); -- c;d\nupdate [a;b] set \"q;r\"=1"),
              QStringList({"insert into t values ('x;y')", "-- c;d\nupdate [a;b] set \"q;r\"=1"}));
    EXPECT_EQ(SplitStatements("/* a; b */ delete from t;"),
              QStringList({"/* a; b */ delete from t"}));
    EXPECT_EQ(SplitStatements("  ;  "), QStringList());
}

TEST(SQLStatements, HistoryKeepsEachStatementOnce)
{
    TSQLHistory h;
    EXPECT_FALSE(h.CanPrevious());
    EXPECT_FALSE(h.CanNext());
    h.Add("select 1");
    h.Add("select 2");
    // Differs from the first entry in case alone, so it is not stored again, and the position
    // stays on index 1.
    h.Add("SELECT 1");
    EXPECT_EQ(h.Count(), 2);
    EXPECT_EQ(h.Position(), 1);
    EXPECT_EQ(h.Previous(), "select 1");
    EXPECT_FALSE(h.CanPrevious());
    EXPECT_EQ(h.Previous(), "");
    EXPECT_EQ(h.Next(), "select 2");
    EXPECT_FALSE(h.CanNext());
    h.Previous();
    // Added while standing on index 0: the new entry goes to the end and becomes the current one,
    // index 2.
    h.Add("select 3");
    EXPECT_EQ(h.Position(), 2);
}

TEST(SQLStatements, CommandsRunInOneTransaction)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("parts.sqlite");
    {
        TmrlDBConnection create(QString(), ctADOConnectString);
        create.CreateAccessDatabase(file, 0);
    }
    TmrlDBConnection conn(file, ctAccess);
    conn.Open();
    ASSERT_TRUE(conn.Connected());
    // The affected rows are summed over all statements: none for the table, then 1 and 2.
    EXPECT_EQ(RunCommandStatements(conn, "CREATE TABLE P (A TEXT PRIMARY KEY, B INTEGER);\n"
                                         "INSERT INTO P VALUES ('x;1', 1);\n"
                                         "INSERT INTO P VALUES ('y', 2), ('z', 3);"),
              3);
    // Three rows updated and one deleted make 4. The values left are 2 for x;1 and 4 for z, which
    // gives the sum of 6 checked last.
    EXPECT_EQ(RunCommandStatements(conn, "UPDATE P SET B = B + 1; DELETE FROM P WHERE A = 'y'"), 4);

    // The second statement fails: the first is undone, and the message names the statement.
    try {
        RunCommandStatements(conn, "DELETE FROM P; INSERT INTO Missing VALUES (1)");
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains("INSERT INTO Missing VALUES (1)"))
            << e.Message().toStdString();
    }
    EXPECT_EQ(Count(conn, "SELECT COUNT(*) FROM P"), 2);
    EXPECT_FALSE(conn.InTransaction());

    // Read-only: no command runs, and the session itself refuses changes.
    conn.Close();
    // The third argument opens the file read-only. The writing connection has been closed before.
    TmrlDBConnection readOnly(file, ctAccess, true);
    readOnly.Open();
    EXPECT_THROW(RunCommandStatements(readOnly, "DELETE FROM P"), EDatabaseError);
    QSqlQuery q(readOnly.Database());
    EXPECT_FALSE(q.exec("UPDATE P SET B = 0"));
    EXPECT_EQ(Count(readOnly, "SELECT SUM(B) FROM P"), 6);
}
