/*
 * Runs table and query datasets against a real SQLite file that the fixture builds anew for each
 * test: a Parts table of 1000 rows keyed by Article, and a Loose table of two rows without a key.
 * Edits go in through the dataset and are read back with a separate QSqlQuery on the same
 * connection, so a change that stayed in the dataset's own records would not pass. Expected
 * positions, names and counts follow from the formula that fills Parts, so changing the seed data
 * means working them out again.
 */
#include "DBTestSupport.h"

#include "database/library/core/DBDataset.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

class DBDataset : public ::testing::Test {
protected:
    void SetUp() override
    {
        QStringList statements{
            "CREATE TABLE Parts (Article TEXT(20) PRIMARY KEY, Type TEXT(40), Price REAL, "
            "Approved BOOLEAN, Notes TEXT)",
            "CREATE TABLE Loose (Name TEXT(10), Qty INTEGER)"};
        // Row i gets a four-digit article, one of seven types, half of i as price and its parity
        // as approval: i = 13 gives 'A0013', 'Type 6', 6.5 and 1. Zero padding makes text order
        // equal numeric order.
        for (int i = 0; i < 1000; ++i)
            statements << QString("INSERT INTO Parts VALUES ('A%1', 'Type %2', %3, %4, NULL)")
                              .arg(i, 4, 10, QChar('0'))
                              .arg(i % 7)
                              .arg(i * 0.5)
                              .arg(i % 2);
        statements << "INSERT INTO Loose VALUES ('x', 1)"
                   << "INSERT INTO Loose VALUES ('x', 2)";
        Conn = Folder.NewDatabase("parts.sqlite", statements);
    }
    // The condition is pasted in as SQL text, so callers must double quotes inside values
    // themselves. A query that yields no row gives -1, which cannot be mistaken for a count of
    // zero.
    int CountRows(const QString& where)
    {
        QSqlQuery q(Conn->Database());
        EXPECT_TRUE(q.exec("SELECT COUNT(*) FROM Parts WHERE " + where));
        return q.next() ? q.value(0).toInt() : -1;
    }
    // Declared before the connection and therefore destroyed after it, so the database is let go
    // before its folder.
    TDBTestFolder Folder;
    std::unique_ptr<TmrlDBConnection> Conn;
};

TEST(DBDatasetWithoutConnection, AnswersAsClosed)
{
    TmrlTable table(nullptr);
    // No dataset at all gives -1, while a dataset without a connection gives 0, so a caller can
    // tell the two apart.
    EXPECT_EQ(GetActiveRecordCount(nullptr), -1);
    EXPECT_EQ(GetActiveRecordCount(&table), 0);
    EXPECT_EQ(table.RecNo(), -1);
    EXPECT_TRUE(table.Eof());
    EXPECT_TRUE(table.ISEmpty());
    EXPECT_EQ(table.TableName(), "");
    EXPECT_THROW(table.Open(), EDatabaseError);
    EXPECT_FALSE(table.Active());
}

TEST_F(DBDataset, WalksInBlocksAndCounts)
{
    TmrlTable table(Conn.get());
    table.SetTableName("Parts");
    table.Open();
    EXPECT_EQ(table.RecNo(), 1);
    EXPECT_TRUE(table.Bof());
    EXPECT_EQ(table.RecordCount(), 1000);
    EXPECT_EQ(GetActiveRecordCount(&table), 1000);
    // The column is declared as Article; field lookup ignores case.
    EXPECT_EQ(table.FieldByName("article")->AsString(), "A0000");
    int seen = 0;
    for (table.First(); !table.Eof(); table.Next())
        ++seen;
    EXPECT_EQ(seen, 1000);
    table.Last();
    EXPECT_EQ(table.FieldByName("Article")->AsString(), "A0999");
    // From record 1000 one step back gives 999, so RecNo counts from 1.
    table.Prior();
    EXPECT_EQ(table.RecNo(), 999);
    EXPECT_THROW(table.FieldByName("Missing"), EDatabaseError);
    // The cursor is still on record 999, which is i = 998, an even number and so not approved.
    EXPECT_EQ(table.FieldByName("Approved")->AsString(), "False");
}

TEST_F(DBDataset, FieldTypesAndSizes)
{
    TmrlTable table(Conn.get());
    table.SetTableName("Parts");
    table.Open();
    EXPECT_EQ(table.FieldByName("Article")->DataType(), ftWideString);
    // SQLite does not enforce the 20 in TEXT(20), so the size has to come from the declared column
    // type. Notes is declared as plain TEXT without a length and becomes a memo.
    EXPECT_EQ(table.FieldByName("Article")->Size(), 20);
    EXPECT_EQ(table.FieldByName("Notes")->DataType(), ftWideMemo);
    EXPECT_EQ(table.FieldByName("Approved")->DataType(), ftBoolean);
    EXPECT_EQ(table.FieldByName("Price")->DataType(), ftFloat);
}

TEST_F(DBDataset, LocateBookmarkAndSort)
{
    TmrlTable table(Conn.get());
    table.SetTableName("Parts");
    table.Open();
    EXPECT_TRUE(table.Locate("Article", {"a0500"}, loCaseInsensitive));
    // Article A0500 comes from i = 500, and record numbers start at 1.
    EXPECT_EQ(table.RecNo(), 501);
    const TBookmark mark = table.GetBookmark();
    EXPECT_FALSE(table.Locate("Article", {"a0500"}, 0));
    // The first article from A0900 on with Type 3 is A0906: 906 % 7 = 3, while 900 to 905 give 4,
    // 5, 6, 0, 1 and 2.
    EXPECT_TRUE(table.Locate("Type;Article", {"Type 3", "A09"}, loPartialKey));
    EXPECT_EQ(table.FieldByName("Article")->AsString(), "A0906");
    table.GotoBookmark(mark);
    EXPECT_EQ(table.FieldByName("Article")->AsString(), "A0500");

    // Types run downwards and prices upwards within a type, so i = 6 (price 3) comes first and i =
    // 13 (price 6.5) second.
    table.SetSort("Type DESC, Price");
    EXPECT_EQ(table.FieldByName("Type")->AsString(), "Type 6");
    EXPECT_EQ(table.FieldByName("Article")->AsString(), "A0006");
    table.Next();
    EXPECT_EQ(table.FieldByName("Article")->AsString(), "A0013");
    // The mark was taken under the old order, so it must identify the record and not its position.
    table.GotoBookmark(mark);
    EXPECT_EQ(table.FieldByName("Article")->AsString(), "A0500");
    table.SetSort("");
    EXPECT_EQ(table.FieldByName("Article")->AsString(), "A0000");
}

TEST_F(DBDataset, EditsReachTheDatabaseByKey)
{
    TmrlTable table(Conn.get());
    table.SetTableName("Parts");
    table.Open();
    ASSERT_TRUE(table.CanModify());
    ASSERT_TRUE(table.Locate("Article", {"A0002"}, 0));
    table.Edit();
    // The quote and the two LIKE wildcards must arrive as plain characters.
    table.FieldByName("Type")->SetAsString("It's 100% _new_");
    table.Post();
    EXPECT_EQ(CountRows("Type = 'It''s 100% _new_' AND Article = 'A0002'"), 1);
    // Setting a value outside of editing is an error.
    EXPECT_THROW(table.FieldByName("Type")->SetAsString("x"), EDatabaseError);

    table.Append();
    table.FieldByName("Article")->SetAsString("Z1");
    table.FieldByName("Approved")->SetAsString("True");
    table.Post();
    EXPECT_EQ(CountRows("Article = 'Z1' AND Approved = 1"), 1);
    EXPECT_EQ(table.FieldByName("Article")->AsString(), "Z1");
    EXPECT_EQ(table.RecordCount(), 1001);

    // A record deleted meanwhile is reported, not silently kept.
    ASSERT_TRUE(table.Locate("Article", {"A0003"}, 0));
    // This goes past the dataset, which still has the row, so Post finds no record with that key
    // to update.
    QSqlQuery(Conn->Database()).exec("DELETE FROM Parts WHERE Article = 'A0003'");
    table.Edit();
    table.FieldByName("Type")->SetAsString("gone");
    EXPECT_THROW(table.Post(), EDatabaseError);
    // Gives up the refused edit before the cursor moves on.
    table.Cancel();

    ASSERT_TRUE(table.Locate("Article", {"A0004"}, 0));
    table.Delete();
    EXPECT_EQ(CountRows("Article = 'A0004'"), 0);
    // After a delete the cursor stands on the record that followed.
    EXPECT_EQ(table.FieldByName("Article")->AsString(), "A0005");
}

TEST_F(DBDataset, TablesWithoutKeyEditByRowid)
{
    TmrlTable table(Conn.get());
    table.SetTableName("Loose");
    table.Open();
    ASSERT_TRUE(table.CanModify());
    EXPECT_EQ(table.FieldCount(), 2);
    // Both rows hold 'x' in Name, so an update that looked for the old value would change both.
    // Only the row with Qty 2 may change, and whatever identifies it does not show up in
    // FieldCount.
    table.Next();
    table.Edit();
    table.FieldByName("Name")->SetAsString("y");
    table.Post();
    QSqlQuery q(Conn->Database());
    ASSERT_TRUE(q.exec("SELECT Name FROM Loose WHERE Qty = 2"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "y");
    ASSERT_TRUE(q.exec("SELECT Name FROM Loose WHERE Qty = 1"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "x");
}

TEST_F(DBDataset, QueriesBindParameters)
{
    TmrlQuery query(Conn.get());
    query.SQLAdd("SELECT * FROM Parts WHERE Type = :Type AND Article LIKE :Art20No");
    EXPECT_EQ(query.ParamCount(), 2);
    // A blank in a field name becomes the digits 20, so "Art No" is bound as :Art20No.
    // SetParamByName accepts the field name and converts it the same way.
    EXPECT_EQ(TmrlQuery::FieldToParamName("Art No"), "Art20No");
    query.SetParamByName("Type", "Type 1");
    query.SetParamByName("Art No", "A00%");
    query.Open();
    // A00% covers i = 0 to 99, and i % 7 = 1 holds for 1, 8, ... 99, which is 15 rows.
    EXPECT_EQ(query.RecordCount(), 15);
    EXPECT_FALSE(query.CanModify());
    EXPECT_THROW(query.SetParamByName("Nope", 1), EDatabaseError);
    query.SetParamAllowsNull("Type", false);
    query.SetParamByName("Type", QVariant());
    // A parameter that does not allow null turns a null value into an empty string.
    EXPECT_EQ(query.GetParamValueByName("Type"), QVariant(QString("")));

    // Quotes inside values are data, never statement text.
    TmrlQuery exec(Conn.get());
    exec.SetSQLText("UPDATE Parts SET Notes = :N WHERE Article = :A");
    exec.SetParamByName("N", "x'; DROP TABLE Parts; --");
    exec.SetParamByName("A", "A0001");
    EXPECT_EQ(exec.ExecSQL(), 1);
    EXPECT_EQ(CountRows("Notes LIKE 'x''; DROP%'"), 1);

    // A query on one table may be edited when told its table.
    TmrlQuery editable(Conn.get());
    editable.SetSQLText("SELECT * FROM Parts WHERE Article = 'A0010'");
    editable.SetUpdateTable("Parts");
    editable.Open();
    ASSERT_TRUE(editable.CanModify());
    editable.Edit();
    editable.FieldByName("Price")->SetValue(4242.5);
    editable.Post();
    // Seeded prices end at 499.5, so a count of 1 shows that the edit reached one row and no
    // other.
    EXPECT_EQ(CountRows("Price = 4242.5"), 1);
}

TEST_F(DBDataset, CreateTableWritesKeysAndIndexes)
{
    std::vector<TmrlDBField> fields(3);
    fields[0].Name = "Article";
    fields[0].datatype = ftWideString;
    fields[0].Width = 50;
    fields[0].IsPKey = fields[0].IsIndex = true;
    fields[1].Name = "Approved";
    fields[1].datatype = ftBoolean;
    fields[1].IsIndex = true;
    fields[2].Name = "Picture";
    fields[2].datatype = ftBlob;
    TmrlTable table(Conn.get());
    // The blank in the name makes every statement on this table depend on quoting.
    table.SetTableName("New Parts");
    ASSERT_TRUE(table.CreateTable(fields));
    // The definitions are read back from the table, so width, key and index flags must survive the
    // trip through the database.
    const std::vector<TmrlDBField> defs = table.GetMrlFieldDefs();
    ASSERT_EQ(defs.size(), 3u);
    EXPECT_EQ(defs[0].Name, "Article");
    EXPECT_EQ(defs[0].Width, 50);
    EXPECT_TRUE(defs[0].IsPKey);
    EXPECT_EQ(defs[1].datatype, ftBoolean);
    EXPECT_TRUE(defs[1].IsIndex);
    EXPECT_FALSE(defs[1].IsPKey);
    EXPECT_EQ(defs[2].datatype, ftBlob);
    EXPECT_FALSE(table.GetPrimaryKeyName().isEmpty());
    TmrlTable loose(Conn.get());
    loose.SetTableName("Loose");
    EXPECT_EQ(loose.GetPrimaryKeyName(), "");
    EXPECT_FALSE(table.CreateTable({}));

    // ODBC has no structure dialect.
    TmrlDBConnection server("Driver=SQLite3;Database=x", ctADOConnectString);
    TmrlTable other(&server);
    other.SetTableName("T");
    EXPECT_FALSE(other.CreateTable(fields));
}

} // namespace
