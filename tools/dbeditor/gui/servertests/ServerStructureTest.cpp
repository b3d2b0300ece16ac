// Structure changes against the PostgreSQL server of the test run, read back through psql:
// in place (retype, rename, drop, key and index moves), rebuilds for a new order that keep
// every column's kind, and a lock held by another session.

#include "tools/dbeditor/core/NewDatabase.h"
#include "tools/dbeditor/core/TableStructure.h"

#include "database/library/core/DBConnection.h"
#include "database/library/core/DBDataset.h"
#include "database/library/core/DBStructure.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>

using namespace kvndb;

namespace {

// Trimmed content of one state file of the server; empty if it cannot be read, which makes SetUp
// skip the test.
QString StructurePgState(const char* Name)
{
    QFile f(QString(MRL_PG_STATE) + "/" + Name);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}

// Takes the closing arguments of psql, so that a caller can choose between bare values and the
// output of a command such as \d. The session is separate from Conn and sees committed changes
// only.
QString StructurePsql(const QStringList& Args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PGPASSWORD", "mrl-test-pw");
    p.setProcessEnvironment(env);
    p.start("psql", QStringList{"-h", StructurePgState("socket"), "-p", StructurePgState("port"),
                                "-U", "mrltest", "-d", "mrltest"} +
                        Args);
    EXPECT_TRUE(p.waitForFinished(-1));
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// For queries whose answer is compared as text: no headings, no padding.
QString StructurePgQuery(const QString& Sql)
{
    return StructurePsql({"-tAc", Sql});
}

// Each test starts from a fresh table with two records, a key and two indexes. The usual path is
// to Load its fields into a list, edit the list, hand it to ModifyTable and compare what Columns
// and Indexes then read from the server.
class ServerStructure : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (StructurePgState("socket").isEmpty())
            GTEST_SKIP() << "no PostgreSQL test server";
        Name = QString("kvndb_parts_%1").arg(QCoreApplication::applicationPid());
        // Index names are unique in a PostgreSQL schema, so they carry the table's name with its
        // process id. One index covers name alone and the other name and stock. Record A-2 has
        // NULL for name, stock and note.
        StructurePgQuery(
            QString("DROP TABLE IF EXISTS %1; CREATE TABLE %1 (code varchar(20) CONSTRAINT "
                    "pk_code_%1 PRIMARY KEY, name varchar(50), flag varchar(5), price "
                    "double precision, stock integer, note text); CREATE INDEX ix_name_%1 "
                    "ON %1 (name); CREATE INDEX both_%1 ON %1 (name, stock); INSERT INTO %1 "
                    "VALUES ('A-1', 'Relay', 'true', 2.5, 7, 'x'), ('A-2', NULL, 'false', "
                    "12.75, NULL, NULL)")
                .arg(Name));
        Conn = std::make_unique<TmrlDBConnection>(
            QString("Provider=PostgreSQL;Data Source=%1;Port=%2;Initial Catalog=mrltest;User "
                    "ID=mrltest;Password=mrl-test-pw")
                .arg(StructurePgState("socket"), StructurePgState("port")),
            ctADOConnectString);
        Conn->Open();
        Table = std::make_unique<TmrlTable>(Conn.get());
        Table->SetTableName(Name);
        Table->Open();
    }

    void TearDown() override
    {
        // The table was built on the connection and goes first. Both go before the DROP, so that
        // no session of the test still holds a lock that psql would wait for.
        Table.reset();
        Conn.reset();
        // After a skipped SetUp the name is empty and there is nothing to drop.
        if (!Name.isEmpty())
            StructurePgQuery(QString("DROP TABLE IF EXISTS %1 CASCADE").arg(Name));
    }

    // Opens the table again, as a test may have changed or closed it, and returns its fields as a
    // list. Editing the list changes nothing on the server until ModifyTable receives it.
    TDBFieldList Load()
    {
        TDBFieldList list;
        Table->Open();
        list.LoadFromTable(*Table);
        return list;
    }

    // Lists the columns in their stored order as "name type". System columns have an attnum below
    // 1, and PostgreSQL keeps dropped columns in the catalog with a mark; both are left out.
    QString Columns()
    {
        return StructurePgQuery(
            QString("SELECT string_agg(attname || ' ' || format_type(atttypid, "
                    "atttypmod), ', ' ORDER BY attnum) FROM pg_attribute WHERE "
                    "attrelid = '%1'::regclass AND attnum > 0 AND NOT attisdropped")
                .arg(Name));
    }

    // Gives the full definition of every index, sorted by name, so that two states of the table
    // can be compared as one string.
    QString Indexes()
    {
        return StructurePgQuery(
            QString("SELECT string_agg(indexdef, E'\\n' ORDER BY indexname) FROM "
                    "pg_indexes WHERE tablename = '%1'")
                .arg(Name));
    }

    QString Name;
    std::unique_ptr<TmrlDBConnection> Conn;
    std::unique_ptr<TmrlTable> Table;
};

TEST_F(ServerStructure, ChangesInPlaceKeepTheRows)
{
    TDBFieldList list = Load();
    ASSERT_EQ(list.Count(), 6);
    EXPECT_TRUE(list.Items(0)->IsPKey);
    // flag: text to yes/no under a new name; name: wider and no longer indexed; stock: the
    // key; note dropped; one field appended.
    list.Items(2)->datatype = ftBoolean;
    list.Items(2)->Width = 0;
    list.Items(2)->Name = "approved";
    list.Items(1)->Width = 80;
    list.Items(1)->IsIndex = false;
    // The key moves from code to stock. Code keeps its IsIndex, so it has to come out with an
    // ordinary index in place of the key.
    list.Items(0)->IsPKey = false;
    list.Items(4)->IsPKey = list.Items(4)->IsIndex = true;
    // A key column can hold neither NULL nor a value twice. A-2 has no stock yet, and 8 differs
    // from the 7 of A-1.
    StructurePgQuery(QString("UPDATE %1 SET stock = 8 WHERE code = 'A-2'").arg(Name));
    // note is the last field, so deleting it shifts none of the numbers used above, and Add puts
    // the new field in its place.
    list.Delete(5);
    TDBField* added = list.Add();
    added->Name = "maker";
    added->datatype = ftWideString;
    added->Width = 30;
    added->IsIndex = true;
    // The callback receives a field's name and agrees for note alone, the one field missing from
    // the list.
    const TStructurePlan plan =
        PlanStructure(*Table, list, [](const String& Field) { return Field == "note"; });
    // The remaining fields keep their order and the new one stands at the end, which ALTER TABLE
    // can do without a new table.
    EXPECT_FALSE(plan.Rebuild);
    EXPECT_EQ(plan.DeleteFields, QStringList{"note"});
    ModifyTable(*Table, list, plan.DeleteFields, plan.Rebuild);

    // approved still stands where flag was, since neither a rename nor a new type moves a column.
    EXPECT_EQ(Columns(), "code character varying(20), name character varying(80), approved "
                         "boolean, price double precision, stock integer, maker character "
                         "varying(30)");
    // Only the start of each name is tested, as the editor may add to it. The key is now pk_stock,
    // code went from pk_code to ix_code, and the index of name alone is gone.
    const QString indexes = Indexes();
    EXPECT_TRUE(indexes.contains(QString("pk_stock")));
    EXPECT_TRUE(indexes.contains(QString("ix_code")));
    EXPECT_TRUE(indexes.contains(QString("ix_maker")));
    EXPECT_FALSE(indexes.contains(QString("ix_name_")));
    EXPECT_FALSE(indexes.contains(QString("pk_code")));
    // The texts 'true' and 'false' have become booleans, which read back as the same words, and
    // the prices are untouched.
    EXPECT_EQ(
        StructurePgQuery(QString("SELECT string_agg(code || ' ' || approved || ' ' || price, ',' "
                                 "ORDER BY code) FROM %1")
                             .arg(Name)),
        "A-1 true 2.5,A-2 false 12.75");
    // The definition as psql describes it names the column of the key, which the index name alone
    // does not prove.
    const QString described = StructurePsql({"-c", QString("\\d %1").arg(Name)});
    EXPECT_TRUE(described.contains("PRIMARY KEY, btree (stock)")) << described.toStdString();
}

TEST_F(ServerStructure, AFailedStatementRollsEverythingBack)
{
    // Taken before the change, to be compared with the state after the failure.
    const QString columns = Columns();
    const QString indexes = Indexes();
    TDBFieldList list = Load();
    // The rename alone would succeed. Joined with a retype that fails, it shows that the
    // statements stand or fall together.
    list.Items(1)->Name = "title";
    // "Relay" is no number.
    list.Items(1)->datatype = ftInteger;
    try {
        // Has to throw. If it returns, FAIL reports it, because the conversion of "Relay" cannot
        // have worked.
        ModifyTable(*Table, list, {}, false);
        FAIL() << "the text became a number";
    } catch (const EDatabaseError& e) {
        // The message has to show the statement that failed.
        EXPECT_TRUE(e.Message().contains("ALTER TABLE")) << e.Message().toStdString();
    }
    // The column is still called name and is still a text, and below the indexes and both records
    // are as before.
    EXPECT_EQ(Columns(), columns);
    EXPECT_EQ(Indexes(), indexes);
    EXPECT_EQ(StructurePgQuery(QString("SELECT count(*) FROM %1").arg(Name)), "2");
}

TEST_F(ServerStructure, ARebuildForANewOrderAndACounter)
{
    TDBFieldList list = Load();
    // The new field in front moves the others up by one: code is 1, name 2 and flag 3.
    TDBField* id = list.Insert(0);
    id->Name = "id";
    id->datatype = ftAutoInc;
    // Swaps name and flag, so the field renamed on the next line, number 3, is name.
    list.Exchange(2, 3);
    list.Items(3)->Name = "title";
    // No field is dropped, so no callback is needed.
    const TStructurePlan plan = PlanStructure(*Table, list, nullptr);
    // PostgreSQL adds columns at the end only. A field in front and two that change places need a
    // new table into which the records are copied.
    ASSERT_TRUE(plan.Rebuild);
    ModifyTable(*Table, list, plan.DeleteFields, plan.Rebuild);
    EXPECT_EQ(Columns(), "id integer, code character varying(20), flag character varying(5), "
                         "title character varying(50), price double precision, stock integer, "
                         "note text");
    const QString indexes = Indexes();
    EXPECT_TRUE(indexes.contains("pk_code")) << indexes.toStdString();
    // The index of name goes on under its own name over the renamed column.
    EXPECT_TRUE(indexes.contains(QString("ix_name_%1 ON public.%1 USING btree (title)").arg(Name)))
        << indexes.toStdString();
    // The index over two columns has to survive the rebuild too, although one of them was renamed.
    EXPECT_TRUE(indexes.contains(QString("both_%1").arg(Name))) << indexes.toStdString();
    // string_agg leaves out NULL; the "-" keeps the missing title of A-2 visible.
    EXPECT_EQ(
        StructurePgQuery(QString("SELECT string_agg(coalesce(title, '-'), ',' ORDER BY code) FROM "
                                 "%1")
                             .arg(Name)),
        "Relay,-");
    // The insert names no id, so a value can only come from the counter of the rebuilt table.
    StructurePgQuery(QString("INSERT INTO %1 (code) VALUES ('B-1')").arg(Name));
    EXPECT_FALSE(
        StructurePgQuery(QString("SELECT id FROM %1 WHERE code = 'B-1'").arg(Name)).isEmpty());
    // arg leaves "%%" as it is, so the pattern matches names that begin with tmp and end in the
    // table's name. A rebuild may leave nothing of that kind behind.
    EXPECT_EQ(StructurePgQuery(
                  QString("SELECT count(*) FROM pg_class WHERE relname LIKE 'tmp%%%1'").arg(Name)),
              "0");
}

TEST_F(ServerStructure, AColumnOfAnotherKindKeepsItInARebuild)
{
    // The column is added through psql, so Conn does not know of it; SchemaChanged has to come
    // before Load for the list to have seven fields.
    StructurePgQuery(
        QString("ALTER TABLE %1 ADD COLUMN shape point; UPDATE %1 SET shape = '(1,2)'").arg(Name));
    Conn->SchemaChanged();
    TDBFieldList list = Load();
    ASSERT_EQ(list.Count(), 7);
    // Changing places gives the rebuild something to do. It is requested directly with true,
    // without a plan.
    list.Exchange(0, 1);
    ModifyTable(*Table, list, {}, true);
    // The type must still be point, and the values of both records must have come through the
    // copy.
    EXPECT_TRUE(Columns().endsWith("shape point")) << Columns().toStdString();
    EXPECT_EQ(StructurePgQuery(QString("SELECT string_agg(shape::text, ',') FROM %1").arg(Name)),
              "(1,2),(1,2)");
}

TEST_F(ServerStructure, ALockHeldByAnotherSessionRefusesTheChange)
{
    // A second session with the same connect string, since a session does not conflict with its
    // own locks.
    TmrlDBConnection other(Conn->ConnectString(), ctADOConnectString);
    other.Open();
    // PostgreSQL holds a table lock until the transaction ends, so the lock needs one around it.
    other.Database().transaction();
    QSqlQuery lock(other.Database());
    // SHARE lets others read, so Load still works, but it conflicts with the lock that ALTER TABLE
    // takes.
    ASSERT_TRUE(lock.exec(QString("LOCK TABLE %1 IN SHARE MODE").arg(Name)));
    TDBFieldList list = Load();
    list.Items(1)->Width = 60;
    // Load opened the table; closed again, it leaves the other session as the only one in the way.
    Table->Close();
    // The change has to be refused with its own exception instead of waiting for the other session
    // to finish.
    EXPECT_THROW(ModifyTable(*Table, list, {}, false), ETableLocked);
    other.Database().rollback();
    // With the lock released the same list goes through, so the refused attempt left both list and
    // table usable.
    ModifyTable(*Table, list, {}, false);
    EXPECT_TRUE(Columns().contains("name character varying(60)"));
}

TEST_F(ServerStructure, NewTablesAndCopiedStructures)
{
    // TearDown drops only the table called Name, so the test removes this one itself, and also
    // beforehand in case an earlier run left it.
    const QString copy = Name + "_copy";
    StructurePgQuery(QString("DROP TABLE IF EXISTS %1").arg(copy));
    dblib::CopyTableStructure(*Conn, Name, *Conn, copy);
    EXPECT_EQ(StructurePgQuery(QString("SELECT string_agg(attname || ' ' || format_type(atttypid, "
                                       "atttypmod), ', ' ORDER BY attnum) FROM pg_attribute WHERE "
                                       "attrelid = '%1'::regclass AND attnum > 0")
                                   .arg(copy)),
              "code character varying(20), name character varying(50), flag character "
              "varying(5), price double precision, stock integer, note text");
    // Index names belong to the whole schema, which other tests share: a taken one carries
    // the table's name.
    QStringList indexes;
    // Taken by value, because the name is shortened in place.
    for (QString index :
         StructurePgQuery(QString("SELECT string_agg(indexname, ' ' ORDER BY indexname) "
                                  "FROM pg_indexes WHERE tablename = '%1'")
                              .arg(copy))
             .split(u' ')) {
        // The first three characters are "ix_" or "pk_". With the table t_copy, "ix_t_copy_name"
        // becomes "ix_name": the prefix stays, and the table's name and the underscore after it
        // are cut out.
        if (index.mid(3).startsWith(copy + u'_'))
            index = index.left(3) + index.mid(3 + copy.size() + 1);
        indexes << index;
    }
    // Shortening can change the order in which the server sorted the names.
    indexes.sort();
    // stock is indexed in the source only as the second column of the index over two, yet the copy
    // has an index for it alone.
    EXPECT_EQ(indexes, QStringList({"ix_name", "ix_stock", "pk_code"}));
    StructurePgQuery(QString("DROP TABLE %1").arg(copy));
}

TEST_F(ServerStructure, ATableOfAnSQLiteFileCopiedWithItsRecordsAndReplaced)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("source.sqlite");
    TmrlDBConnection source(QString(), ctADOConnectString);
    source.CreateAccessDatabase(file, 0);
    source.Open();
    QSqlQuery q(source.Database());
    ASSERT_TRUE(q.exec("CREATE TABLE Src (ID INTEGER PRIMARY KEY AUTOINCREMENT, Code TEXT(20), "
                       "Price DOUBLE, Added DATETIME)"));
    ASSERT_TRUE(q.exec("CREATE INDEX ix_Code ON Src (Code)"));
    // Record i costs i.25, from 0.25 for P-0 to 49.25 for P-49.
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(q.exec(QString("INSERT INTO Src (Code, Price, Added) VALUES ('P-%1', %1.25, "
                                   "'2026-03-04 05:06:07')")
                               .arg(i)));
    const QString copy = Name + "_copy";
    StructurePgQuery(QString("DROP TABLE IF EXISTS %1").arg(copy));
    TTableCopyResult r = CopyTable(source, "Src", *Conn, copy, true, false);
    EXPECT_EQ(r.Records, 50);
    // The numbers 0 to 49 add up to 1225, and fifty quarters add 12.5. The column names are quoted
    // because PostgreSQL turns unquoted ones into lower case.
    EXPECT_EQ(StructurePgQuery(QString("SELECT count(*) || ' ' || sum(\"Price\") || ' ' || "
                                       "min(\"Added\") FROM %1")
                                   .arg(copy)),
              "50 1237.5 2026-03-04 05:06:07");
    // Cancelled while replacing: the table stays as it was; then replaced for good.
    StructurePgQuery(QString("DELETE FROM %1 WHERE \"ID\" > 10").arg(copy));
    // Cancels at the twentieth of 50 records, in the middle of the replacement. The ten records
    // left by the DELETE tell the old table from a half-copied one with 20 and a finished one with
    // 50.
    r = CopyTable(source, "Src", *Conn, copy, true, true,
                  [](int Count, bool& Cancel) { Cancel = Count == 20; });
    EXPECT_TRUE(r.Cancelled);
    EXPECT_EQ(StructurePgQuery(QString("SELECT count(*) FROM %1").arg(copy)), "10");
    r = CopyTable(source, "Src", *Conn, copy, true, true);
    EXPECT_EQ(StructurePgQuery(QString("SELECT count(*) FROM %1").arg(copy)), "50");
    // The key and the index on Code have to come along with the records.
    const QString described = StructurePsql({"-c", QString("\\d %1").arg(copy)});
    EXPECT_TRUE(described.contains("PRIMARY KEY, btree (\"ID\")")) << described.toStdString();
    EXPECT_TRUE(described.contains("btree (\"Code\")")) << described.toStdString();
    StructurePgQuery(QString("DROP TABLE %1").arg(copy));
}

} // namespace
