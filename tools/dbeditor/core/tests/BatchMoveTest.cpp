// The batch move, new databases, database copies and table copies on real SQLite files.

#include "tools/dbeditor/core/BatchMove.h"
#include "tools/dbeditor/core/NewDatabase.h"

#include "database/library/core/DBStructure.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace kvndb;

namespace {

class BatchMove : public ::testing::Test {
protected:
    void SetUp() override
    {
        File = Dir.filePath("parts.sqlite");
        {
            TmrlDBConnection create(QString(), ctADOConnectString);
            create.CreateAccessDatabase(File, 0);
        }
        Conn = std::make_unique<TmrlDBConnection>(File, ctAccess);
        Conn->Open();
        Exec("CREATE TABLE Parts (ID INTEGER PRIMARY KEY AUTOINCREMENT, Code TEXT(20) NOT NULL, "
             "Name TEXT(50), Price DOUBLE)");
        Exec("CREATE INDEX ix_Code ON Parts (Code)");
        Exec("CREATE TABLE Items (ItemCode TEXT(20) UNIQUE, Name TEXT(50), Extra TEXT)");
        Exec("CREATE TABLE Other (Unrelated TEXT)");
        for (int i = 1; i <= 5; ++i)
            Exec(QString("INSERT INTO Parts (Code, Name, Price) VALUES ('C-%1', 'N %1', %1.5)")
                     .arg(i));
    }

    void Exec(const QString& Sql)
    {
        QSqlQuery q(Conn->Database());
        ASSERT_TRUE(q.exec(Sql)) << Sql.toStdString() << q.lastError().text().toStdString();
    }

    QStringList Rows(const QString& Sql)
    {
        QStringList rows;
        QSqlQuery q(Conn->Database());
        EXPECT_TRUE(q.exec(Sql)) << q.lastError().text().toStdString();
        while (q.next())
            rows << q.value(0).toString();
        return rows;
    }

    std::unique_ptr<TmrlTable> Table(const QString& Name)
    {
        auto t = std::make_unique<TmrlTable>(Conn.get());
        t->SetTableName(Name);
        return t;
    }

    QTemporaryDir Dir;
    QString File;
    std::unique_ptr<TmrlDBConnection> Conn;
};

TEST_F(BatchMove, RefusalsBeforeAnyRecord)
{
    auto parts = Table("Parts");
    auto items = Table("Items");
    auto other = Table("Other");
    struct TCase {
        TmrlDataset* Source;
        TmrlTable* Dest;
        QStringList Mappings;
        TmrlBatchMoveMode Mode;
        const char* Message;
    };
    const std::vector<TCase> cases = {
        {parts.get(),
         parts.get(),
         {},
         dbatAppend,
         "Invalid Batchmove source or destination parameter"},
        {nullptr, parts.get(), {}, dbatAppend, "Invalid Batchmove source or destination parameter"},
        {parts.get(),
         other.get(),
         {},
         dbatAppend,
         "No Equal FieldNames in source and destination tables !!"},
        {parts.get(),
         items.get(),
         {"Code=ItemCode"},
         dbatAppend,
         "Source table has no ItemCode field"},
        {parts.get(),
         items.get(),
         {"Missing=Code"},
         dbatAppend,
         "Destination table has no Missing field"},
        {parts.get(), items.get(), {}, dbatDelete, "Not implementet"},
    };
    for (const TCase& c : cases) {
        TmrlBatchMove move;
        move.Source = c.Source;
        move.Destination = c.Dest;
        move.Mappings = c.Mappings;
        move.Mode = c.Mode;
        try {
            move.Execute();
            ADD_FAILURE() << c.Message;
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message(), c.Message);
        }
        // Open states come back.
        EXPECT_FALSE(parts->Active());
        EXPECT_FALSE(items->Active());
    }
    EXPECT_EQ(Rows("SELECT count(*) FROM Items"), QStringList{"0"});
}

TEST_F(BatchMove, MappedCopyCountsAndCancels)
{
    auto parts = Table("Parts");
    auto items = Table("Items");
    items->Open();
    TmrlBatchMove move;
    move.Source = parts.get();
    move.Destination = items.get();
    move.Mappings = {"ItemCode=Code", "Name"};
    std::vector<int> counts;
    move.OnAppendRecord = [&counts](int Count, bool& Cancel) {
        counts.push_back(Count);
        Cancel = Count == 2;
    };
    move.Execute();
    EXPECT_EQ(counts, (std::vector<int>{1, 2}));
    EXPECT_TRUE(move.Cancelled());
    EXPECT_EQ(Rows("SELECT ItemCode || '/' || Name FROM Items ORDER BY 1"),
              (QStringList{"C-1/N 1", "C-2/N 2"}));
    EXPECT_TRUE(items->Active());
    EXPECT_FALSE(parts->Active());
    EXPECT_FALSE(Conn->InTransaction());

    // A refused record rolls the whole copy back and fails.
    move.OnAppendRecord = nullptr;
    EXPECT_THROW(move.Execute(), EDatabaseError);
    EXPECT_EQ(Rows("SELECT count(*) FROM Items"), QStringList{"2"});

    Exec("DELETE FROM Parts");
    Exec("DELETE FROM Items");
    move.Execute();
    EXPECT_EQ(move.Copied(), 0);
    EXPECT_FALSE(Conn->InTransaction());
}

TEST_F(BatchMove, NewDatabaseNamesAndChecks)
{
    struct TCase {
        const char* Name;
        TNewDBVersion Version;
        const char* Expected;
    };
    for (const TCase& c : std::vector<TCase>{{"a/b.mdb", TNewDBVersion::Access2007, "a/b.accdb"},
                                             {"a/b.accdb", TNewDBVersion::Access2000, "a/b.mdb"},
                                             {"b.x.mdb", TNewDBVersion::SQLite, "b.x.sqlite"},
                                             {"", TNewDBVersion::SQLite, ""}})
        EXPECT_EQ(WithDatabaseExtension(c.Name, c.Version), c.Expected) << c.Name;

    String empty = " ";
    EXPECT_EQ(CheckNewDatabaseFile(empty, TNewDBVersion::SQLite)->Text, 507);
    String taken = File;
    EXPECT_EQ(CheckNewDatabaseFile(taken, TNewDBVersion::SQLite)->Text, 510);
    String fresh = Dir.filePath("fresh");
    EXPECT_FALSE(CheckNewDatabaseFile(fresh, TNewDBVersion::Access2007));
    EXPECT_EQ(fresh, Dir.filePath("fresh.accdb"));
    TmrlDBConnection result(QString(), ctADOConnectString);
    CreateNewDatabase(result, fresh, TNewDBVersion::Access2007);
    EXPECT_TRUE(IsSQLiteFile(fresh));
    EXPECT_EQ(result.ConnectionType(), ctAccess2007);
}

TEST_F(BatchMove, ADatabaseCopyIsConsistentAndTakesItsSetUpFiles)
{
    QFile(Dir.filePath("parts.idb")).open(QIODevice::WriteOnly);
    QFile(Dir.filePath("partsParts.idb")).open(QIODevice::WriteOnly);
    QFile(Dir.filePath("other.idb")).open(QIODevice::WriteOnly);
    // Written by the open connection while it is copied.
    Exec("BEGIN");
    Exec("INSERT INTO Parts (Code) VALUES ('uncommitted')");
    String target = Dir.filePath("copy.db");
    ASSERT_FALSE(CheckCopyDatabase(File, target));
    EXPECT_EQ(target, Dir.filePath("copy.sqlite"));
    CopyDatabase(File, target);
    Exec("COMMIT");
    TmrlDBConnection copy(target, ctSQLite);
    copy.Open();
    QSqlQuery q(copy.Database());
    ASSERT_TRUE(q.exec("SELECT count(*) FROM Parts"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 5);
    EXPECT_TRUE(QFile::exists(Dir.filePath("copy.idb")));
    // The base name is replaced as written, letter case kept.
    EXPECT_TRUE(QFile::exists(Dir.filePath("copyParts.idb")));
    EXPECT_FALSE(QFile::exists(Dir.filePath("copyother.idb")));

    String again = target;
    EXPECT_EQ(CheckCopyDatabase(File, again)->Text, 510);
    String none = Dir.filePath("x.sqlite");
    EXPECT_EQ(CheckCopyDatabase(Dir.filePath("missing.sqlite"), none)->Text, 506);
}

TEST_F(BatchMove, TableCopiesWithStructureRecordsAndReplacement)
{
    TTableCopyResult r = CopyTable(*Conn, "Parts", *Conn, "Copy", true, false);
    EXPECT_EQ(r.Records, 5);
    EXPECT_EQ(Rows("SELECT group_concat(Code) FROM Copy"), QStringList{"C-1,C-2,C-3,C-4,C-5"});
    // Index names belong to the database: the copy's own is qualified by its table.
    EXPECT_EQ(Rows("SELECT name FROM sqlite_master WHERE tbl_name = 'Copy' AND type = 'index'"),
              QStringList{"ix_Copy_Code"});
    // Structure only.
    CopyTable(*Conn, "Parts", *Conn, "Empty", false, false);
    EXPECT_EQ(Rows("SELECT count(*) FROM Empty"), QStringList{"0"});

    // Cancel at 2: a new table keeps the two records.
    const auto cancelAt2 = [](int Count, bool& Cancel) { Cancel = Count == 2; };
    r = CopyTable(*Conn, "Parts", *Conn, "Half", true, false, cancelAt2);
    EXPECT_TRUE(r.Cancelled);
    EXPECT_EQ(Rows("SELECT count(*) FROM Half"), QStringList{"2"});
    // A replacing copy cancelled keeps the old table as it was.
    r = CopyTable(*Conn, "Parts", *Conn, "Empty", true, true, cancelAt2);
    EXPECT_EQ(Rows("SELECT count(*) FROM Empty"), QStringList{"0"});
    // A replacing copy swaps the new table in with its index.
    Exec("INSERT INTO Half (Code) VALUES ('old')");
    r = CopyTable(*Conn, "Parts", *Conn, "Half", true, true);
    EXPECT_EQ(Rows("SELECT count(*) FROM Half WHERE Code <> 'old'"), QStringList{"5"});
    EXPECT_EQ(Rows("SELECT count(*) FROM Half WHERE Code = 'old'"), QStringList{"0"});
    EXPECT_EQ(Rows("SELECT count(*) FROM sqlite_master WHERE name LIKE 'tmp%'"), QStringList{"0"});
    EXPECT_EQ(Rows("SELECT name FROM sqlite_master WHERE tbl_name = 'Half' AND type = 'index'"),
              QStringList{"ix_Half_Code"});
    EXPECT_THROW(CopyTable(*Conn, "Parts", *Conn, "parts", true, true), EDatabaseError);
}

TEST_F(BatchMove, AFailedTableCopyLeavesTheDatabaseAsBefore)
{
    Exec("CREATE TABLE Target (Code TEXT)");
    Exec("INSERT INTO Target VALUES ('kept')");
    const QStringList before = Rows("SELECT name FROM sqlite_master ORDER BY name");
    const auto failAt3 = [](int Count, bool&) {
        if (Count == 3)
            throw EDatabaseError("the disk is full");
    };
    EXPECT_THROW(CopyTable(*Conn, "Parts", *Conn, "Target", true, true, failAt3), EDatabaseError);
    EXPECT_THROW(CopyTable(*Conn, "Parts", *Conn, "Fresh", true, false, failAt3), EDatabaseError);
    EXPECT_EQ(Rows("SELECT Code FROM Target"), QStringList{"kept"});
    EXPECT_EQ(Rows("SELECT name FROM sqlite_master ORDER BY name"), before);
    EXPECT_FALSE(Conn->InTransaction());
}

} // namespace
