// Structure changes on a real SQLite database: the plan, changes in place, rebuilds that keep
// rows, kinds, indexes, views and triggers, and failures that leave the table as it was.

#include "tools/dbeditor/core/TableStructure.h"

#include "database/library/core/DBStructure.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

using namespace kvndb;

namespace {

// Builds a fresh database for every test: Parts with a counter key, an index of its own, a
// two-column index, a trigger, a view and three rows.
class TableStructure : public ::testing::Test {
protected:
    void SetUp() override
    {
        File = Dir.filePath("parts.sqlite");
        {
            // The connection that creates the file is gone before the working one opens it.
            TmrlDBConnection create(QString(), ctADOConnectString);
            create.CreateAccessDatabase(File, 0);
        }
        Conn = std::make_unique<TmrlDBConnection>(File, ctAccess);
        Conn->Open();
        // The order matters: indexes, trigger and view need their tables, and the trigger stands
        // before the inserts, so Log already has three entries. Code A-2 appears twice, which
        // makes it unfit as a key, and the NULLs show whether a copy keeps them.
        for (const char* sql :
             {"CREATE TABLE Parts (ID INTEGER CONSTRAINT pk_ID PRIMARY KEY AUTOINCREMENT, "
              "Code TEXT(20), Name TEXT(50), Price DOUBLE, Added DATETIME, Note TEXT)",
              "CREATE INDEX ix_Code ON Parts (Code)", "CREATE INDEX CodeName ON Parts (Code, Name)",
              "CREATE TABLE Log (Entry TEXT)",
              "CREATE TRIGGER PartsLog AFTER INSERT ON Parts BEGIN INSERT INTO Log VALUES "
              "(new.Code); END",
              "CREATE VIEW Cheap AS SELECT Code, Price FROM Parts WHERE Price < 10",
              "INSERT INTO Parts (Code, Name, Price, Added, Note) VALUES ('A-1', 'Relay', "
              "2.5, '2026-01-02 10:00:00', 'long note')",
              "INSERT INTO Parts (Code, Name, Price, Added, Note) VALUES ('A-2', 'Contactor', "
              "12.75, NULL, NULL)",
              "INSERT INTO Parts (Code, Name, Price, Added, Note) VALUES ('A-2', NULL, 1, "
              "NULL, 'twin')"})
            Exec(sql);
        Table = std::make_unique<TmrlTable>(Conn.get());
        Table->SetTableName("Parts");
        Table->Open();
    }

    // A failed statement ends this helper but not the calling test.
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
        while (q.next()) {
            QStringList values;
            // NULL gets its own text, so it can be told from an empty string in the expected rows.
            for (int i = 0; i < q.record().count(); ++i)
                values << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
            rows << values.join(u'|');
        }
        return rows;
    }

    // Each entry reads type|name|sql, so a name can be searched for with its bars, as in
    // "|ix_Code|". The fixed order lets two schemas be compared as text.
    QString Schema()
    {
        return Rows("SELECT type, name, sql FROM sqlite_master ORDER BY name").join("\n");
    }

    // Tests also call this after a change, to read the structure the table has by then.
    TDBFieldList Load()
    {
        TDBFieldList list;
        Table->Open();
        list.LoadFromTable(*Table);
        return list;
    }

    // Searches the current Name, not oldName, so a renamed field is found under its new name
    // alone. Answers -1 when absent, which must not be passed to Items.
    int At(const TDBFieldList& List, const QString& Name)
    {
        for (int i = 0; i < List.Count(); ++i)
            if (List.Items(i)->Name == Name)
                return i;
        return -1;
    }

    // Declared first and so destroyed last, after the table and the connection have let go of the
    // file.
    QTemporaryDir Dir;
    QString File;
    std::unique_ptr<TmrlDBConnection> Conn;
    std::unique_ptr<TmrlTable> Table;
};

TEST_F(TableStructure, LoadReadsKindsKeyAndIndexes)
{
    const TDBFieldList list = Load();
    ASSERT_EQ(list.Count(), 6);
    EXPECT_EQ(list.Items(0)->datatype, ftAutoInc);
    EXPECT_TRUE(list.Items(0)->IsPKey);
    EXPECT_EQ(list.Items(1)->oldName, "Code");
    // The width comes from the declared type TEXT(20). Note is declared as TEXT without a width
    // and is read as a memo.
    EXPECT_EQ(list.Items(1)->Width, 20);
    EXPECT_TRUE(list.Items(1)->IsIndex);
    EXPECT_FALSE(list.Items(1)->IsPKey);
    // Name sits in the two-column index only.
    EXPECT_TRUE(list.Items(2)->IsIndex);
    EXPECT_EQ(list.Items(3)->datatype, ftFloat);
    EXPECT_EQ(list.Items(4)->datatype, ftDateTime);
    EXPECT_EQ(list.Items(5)->datatype, ftWideMemo);
    EXPECT_FALSE(list.IsView);

    TmrlTable view(Conn.get());
    view.SetTableName("Cheap");
    view.Open();
    TDBFieldList viewList;
    viewList.LoadFromTable(view);
    EXPECT_TRUE(viewList.IsView);
}

// New fields at the end and index flags can be changed on the existing table. A new order, name,
// width or kind needs a rebuild, even if the name changes in case alone.
TEST_F(TableStructure, PlanDecidesBetweenInPlaceAndRebuild)
{
    struct TCase {
        const char* What;
        std::function<void(TDBFieldList&)> Edit;
        bool Rebuild;
    };
    const std::vector<TCase> cases = {
        {"nothing", [](TDBFieldList&) {}, false},
        {"append",
         [](TDBFieldList& l) {
             TDBField* f = l.Add();
             f->Name = "Maker";
             f->datatype = ftWideString;
             f->Width = 30;
         },
         false},
        {"index flag", [](TDBFieldList& l) { l.Items(3)->IsIndex = true; }, false},
        {"insert first",
         [](TDBFieldList& l) {
             TDBField* f = l.Insert(0);
             f->Name = "First";
             f->datatype = ftWideString;
             f->Width = 5;
         },
         true},
        {"exchange", [](TDBFieldList& l) { l.Exchange(1, 2); }, true},
        {"rename in case only", [](TDBFieldList& l) { l.Items(1)->Name = "CODE"; }, true},
        {"width", [](TDBFieldList& l) { l.Items(1)->Width = 40; }, true},
        {"counter", [](TDBFieldList& l) { l.Items(1)->datatype = ftAutoInc; }, true},
    };
    for (const TCase& c : cases) {
        // Every case edits a freshly loaded list, so the edits do not add up.
        TDBFieldList list = Load();
        c.Edit(list);
        // No case removes a field, so there is nothing to ask and the callback can be null.
        const TStructurePlan plan = PlanStructure(*Table, list, nullptr);
        EXPECT_EQ(plan.Rebuild, c.Rebuild) << c.What;
        EXPECT_TRUE(plan.DeleteFields.isEmpty()) << c.What;
    }
}

TEST_F(TableStructure, ADroppedFieldIsAskedAndComesBackAtItsPlace)
{
    TDBFieldList list = Load();
    list.Delete(2);
    QStringList asked;
    // Answering false refuses the removal. PlanStructure then changes the list it was given and
    // puts the field back at index 2 with its old width.
    TStructurePlan plan = PlanStructure(*Table, list, [&asked](const String& Name) {
        asked << Name;
        return false;
    });
    EXPECT_EQ(asked, QStringList{"Name"});
    EXPECT_TRUE(plan.DeleteFields.isEmpty());
    ASSERT_EQ(list.Count(), 6);
    EXPECT_EQ(list.Items(2)->oldName, "Name");
    EXPECT_EQ(list.Items(2)->Width, 50);
    // With the field back, the list equals the table again, so nothing is left to rebuild.
    EXPECT_FALSE(plan.Rebuild);

    // The list is whole again after the refusal, so the same index removes Name once more, this
    // time with consent.
    list.Delete(2);
    plan = PlanStructure(*Table, list, [](const String&) { return true; });
    EXPECT_EQ(plan.DeleteFields, QStringList{"Name"});
    // SQLite drops a column by rebuilding; the fields after it are not "moved".
    EXPECT_TRUE(plan.Rebuild);
    ModifyTable(*Table, list, plan.DeleteFields, plan.Rebuild);
    EXPECT_EQ(Load().Count(), 5);
    // All three rows are still there, and the columns next to the dropped one kept their values.
    EXPECT_EQ(Rows("SELECT Code, Price FROM Parts ORDER BY ID"),
              (QStringList{"A-1|2.5", "A-2|12.75", "A-2|1"}));
    // The two-column index lost a column and is gone; the field's own index stays.
    EXPECT_EQ(Rows("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Parts' "
                   "ORDER BY name"),
              QStringList{"ix_Code"});
}

// One call appends an indexed field and removes the index of another, without replacing the table.
TEST_F(TableStructure, AppendAndIndexChangesInPlace)
{
    TDBFieldList list = Load();
    TDBField* f = list.Add();
    f->Name = "Maker";
    f->datatype = ftWideString;
    f->Width = 30;
    f->IsIndex = true;
    list.Items(1)->IsIndex = false;
    const TStructurePlan plan = PlanStructure(*Table, list, nullptr);
    ASSERT_FALSE(plan.Rebuild);
    // Taken before the change and compared afterwards, to see that the rows kept their ids.
    const QString rowid = Rows("SELECT group_concat(rowid) FROM Parts").join("");
    ModifyTable(*Table, list, plan.DeleteFields, false);
    // The width is part of the declared type, which is where loading the structure finds it again.
    EXPECT_EQ(Rows("SELECT type FROM pragma_table_info('Parts') WHERE name = 'Maker'"),
              QStringList{"TEXT(30)"});
    const QString schema = Schema();
    EXPECT_TRUE(schema.contains("ix_Maker"));
    // Code no longer indexed loses its first index; the two-column one is its second.
    EXPECT_FALSE(schema.contains("|ix_Code|"));
    EXPECT_TRUE(schema.contains("CodeName"));
    EXPECT_EQ(Rows("SELECT group_concat(rowid) FROM Parts").join(""), rowid);
}

// Combines an inserted, a renamed and a widened field in one rebuild, then checks everything that
// hangs on the table.
TEST_F(TableStructure, RebuildKeepsRowsKindsIndexesTriggersAndViews)
{
    TDBFieldList list = Load();
    // Inserting at 0 shifts the other fields by one, so the next edits look them up by name.
    TDBField* first = list.Insert(0);
    first->Name = "Maker";
    first->datatype = ftWideString;
    first->Width = 10;
    // Only Name changes; the rows below show that ItemCode receives the values of Code, while the
    // new field Maker is filled with NULL.
    list.Items(At(list, "Code"))->Name = "ItemCode";
    list.Items(At(list, "Name"))->Width = 80;
    const TStructurePlan plan = PlanStructure(*Table, list, nullptr);
    ASSERT_TRUE(plan.Rebuild);
    ModifyTable(*Table, list, plan.DeleteFields, true);

    // The pk column is 1 for ID and 0 for the others, so the key stayed where it was.
    EXPECT_EQ(
        Rows("SELECT name || ' ' || type || ' ' || pk FROM pragma_table_info('Parts')"),
        (QStringList{"Maker TEXT(10) 0", "ID INTEGER 1", "ItemCode TEXT(20) 0", "Name TEXT(80) 0",
                     "Price DOUBLE 0", "Added DATETIME 0", "Note TEXT 0"}));
    EXPECT_EQ(Rows("SELECT ID, Maker, ItemCode, Name, Price, Added, Note FROM Parts ORDER BY ID"),
              (QStringList{"1|<null>|A-1|Relay|2.5|2026-01-02 10:00:00|long note",
                           "2|<null>|A-2|Contactor|12.75|<null>|<null>",
                           "3|<null>|A-2|<null>|1|<null>|twin"}));
    const QString schema = Schema();
    // The field's own index follows the rename and is now ix_ItemCode. The two-column index keeps
    // its name and lists the new column.
    EXPECT_TRUE(schema.contains("ix_ItemCode|")) << schema.toStdString();
    // Name is indexed through the two-column index only.
    EXPECT_FALSE(schema.contains("ix_Name"));
    // No temporary table or index may be left once the rebuild is done.
    EXPECT_FALSE(schema.contains("tmp"));
    EXPECT_TRUE(schema.contains("CodeName|CREATE INDEX \"CodeName\" ON \"Parts\" (\"ItemCode\", "
                                "\"Name\")"))
        << schema.toStdString();
    // The view follows the rename as SQLite rewrote it; the counter goes on after 3.
    EXPECT_EQ(Rows("SELECT count(*) FROM Cheap"), QStringList{"2"});
    // No ID is given, so the counter has to supply it. A counter lost in the rebuild would not be
    // guaranteed to go on with 4.
    Exec("INSERT INTO Parts (ItemCode) VALUES ('B-1')");
    EXPECT_EQ(Rows("SELECT ID FROM Parts WHERE ItemCode = 'B-1'"), QStringList{"4"});
    // The trigger fired for the new row, so it exists again and reads the renamed column.
    EXPECT_EQ(Rows("SELECT Entry FROM Log").last(), "B-1");
}

TEST_F(TableStructure, AFailedRebuildLeavesEverythingAsBefore)
{
    // Schema and rows are taken before the attempt and must be equal afterwards.
    const QString schema = Schema();
    const QStringList rows = Rows("SELECT * FROM Parts ORDER BY ID");
    TDBFieldList list = Load();
    // Code holds "A-2" twice: it cannot become the key.
    list.Items(0)->IsPKey = false;
    // A counter has to be the primary key in SQLite, so ID becomes a plain integer when it gives
    // up the key.
    list.Items(0)->datatype = ftInteger;
    list.Items(1)->IsPKey = true;
    const TStructurePlan plan = PlanStructure(*Table, list, nullptr);
    ASSERT_TRUE(plan.Rebuild);
    try {
        ModifyTable(*Table, list, plan.DeleteFields, true);
        FAIL() << "the duplicate key was taken";
    } catch (const EDatabaseError& e) {
        // The planning raises no objection; the failure comes when the rows are copied into the
        // new table and the second A-2 hits the key.
        EXPECT_TRUE(e.Message().contains("INSERT INTO")) << e.Message().toStdString();
    }
    EXPECT_EQ(Schema(), schema);
    EXPECT_EQ(Rows("SELECT * FROM Parts ORDER BY ID"), rows);
    // The transaction has been ended as well, so the connection can be used for further changes.
    EXPECT_FALSE(Conn->InTransaction());
}

TEST_F(TableStructure, TemporaryNamesSkipTakenOnes)
{
    EXPECT_EQ(dblib::TemporaryTableName(*Conn, "Parts"), "tmpParts");
    // Names are compared without regard to case: tmpParts is taken, TMP1PARTS blocks tmp1Parts,
    // and 2 is the first free number.
    Exec("CREATE TABLE tmpParts (a)");
    Exec("CREATE TABLE TMP1PARTS (a)");
    EXPECT_EQ(dblib::TemporaryTableName(*Conn, "Parts"), "tmp2Parts");
}

TEST_F(TableStructure, ALockHeldElsewhereRefusesTheChange)
{
    TmrlDBConnection other(File, ctAccess);
    other.Open();
    QSqlQuery lock(other.Database());
    // Takes the write lock on the same file from a second connection. Reading stays possible, so
    // the structure can still be loaded.
    ASSERT_TRUE(lock.exec("BEGIN IMMEDIATE"));
    TDBFieldList list = Load();
    list.Add()->Name = "Extra";
    list.Items(list.Count() - 1)->datatype = ftBoolean;
    // The lock is reported by its own exception type, which lets a caller tell it from a failing
    // statement.
    EXPECT_THROW(ModifyTable(*Table, list, {}, false), ETableLocked);
    lock.exec("ROLLBACK");
    // The same list is used again after the lock is released, so the refused attempt left it fit
    // for a second try. The table then has 6 + 1 fields.
    ModifyTable(*Table, list, {}, false);
    EXPECT_EQ(Load().Count(), 7);
}

// Creates a table with ten kinds of field and reads the definitions back. The names hold a double
// quote and a closing bracket, which must be quoted in every statement.
TEST_F(TableStructure, NewTablesGetEveryKindAndQuotedNames)
{
    std::vector<TmrlDBField> fields;
    const std::vector<std::pair<TFieldType, int>> kinds = {
        {ftAutoInc, 0}, {ftWideString, 12}, {ftWideMemo, 0}, {ftBoolean, 0},  {ftSmallint, 0},
        {ftInteger, 0}, {ftFloat, 0},       {ftCurrency, 0}, {ftDateTime, 0}, {ftBlob, 0}};
    for (size_t i = 0; i < kinds.size(); ++i) {
        TmrlDBField f;
        f.Name = QStringLiteral("F\"%1]").arg(i);
        f.datatype = kinds[i].first;
        f.Width = kinds[i].second;
        f.IsIndex = i == 1;
        fields.push_back(f);
    }
    // The counter is the key, as SQLite demands of an autoincrement field.
    fields[0].IsPKey = fields[0].IsIndex = true;
    dblib::CreateTable(*Conn, "New \"One\"", fields);
    TmrlTable table(Conn.get());
    table.SetTableName("New \"One\"");
    const std::vector<TmrlDBField> back = table.GetMrlFieldDefs();
    ASSERT_EQ(back.size(), kinds.size());
    // The kinds come back as they were given, except that ftSmallint returns as ftInteger.
    const std::vector<TFieldType> expected = {ftAutoInc,  ftWideString, ftWideMemo, ftBoolean,
                                              ftInteger,  ftInteger,    ftFloat,    ftCurrency,
                                              ftDateTime, ftBlob};
    for (size_t i = 0; i < back.size(); ++i)
        EXPECT_EQ(back[i].datatype, expected[i]) << i;
    EXPECT_EQ(back[1].Width, 12);
    // Inside a quoted SQL name the double quote is written twice, so the index on F"1] appears as
    // ix_F""1].
    EXPECT_TRUE(Schema().contains("ix_F\"\"1]")) << Schema().toStdString();

    // A failing statement leaves no half table behind.
    fields[1].Name = fields[2].Name;
    // Two fields now share one name, which SQLite refuses in a table.
    EXPECT_THROW(dblib::CreateTable(*Conn, "Twice", fields), EDatabaseError);
    EXPECT_FALSE(Conn->TableExists("Twice"));
}

// The sample's Parts grown to 100,000 rows and rebuilt, compared with the rows before by
// python3's sqlite3.
TEST(SampleRebuild, EveryRowAndValueStays)
{
    QTemporaryDir dir;
    const QString before = dir.filePath("before.sqlite");
    const QString after = dir.filePath("after.sqlite");
    ASSERT_TRUE(QFile::copy(
        qEnvironmentVariable("MRL_SOURCE_DIR") + "/data/Database/Components.sqlite", before));
    QFile::setPermissions(before, QFile::ReadOwner | QFile::WriteOwner);
    {
        // The connection is closed at the end of the block, so the file is complete when it is
        // copied below.
        TmrlDBConnection conn(before, ctAccess);
        conn.Open();
        QSqlQuery q(conn.Database());
        // The recursive query counts x from 0 up to the rows still missing: with n parts present
        // it adds 100000 - n, so the total is 100000 whatever the sample holds.
        ASSERT_TRUE(q.exec(
            "WITH RECURSIVE c(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM c WHERE x + 1 < "
            "100000 - (SELECT count(*) FROM Parts)) INSERT INTO Parts SELECT printf('B-%07d', "
            "x), NULL, 'Type ' || (x % 500), 'Function', 'A longer description', 'Maker ' || "
            "(x % 97), 'SYM', '1;2', x * 0.25, x % 2, 'ok', printf('%04d', x % 9999), NULL, "
            "NULL, NULL FROM c"));
    }
    // The rebuild works on the copy, and the first file stays as the reference to compare with.
    ASSERT_TRUE(QFile::copy(before, after));
    {
        TmrlDBConnection conn(after, ctAccess);
        conn.Open();
        TmrlTable table(&conn);
        table.SetTableName("Parts");
        table.Open();
        TDBFieldList list;
        list.LoadFromTable(table);
        TDBField* first = list.Insert(0);
        first->Name = "ORDERNO";
        first->datatype = ftWideString;
        first->Width = 20;
        // Indexes count after the insert at 0: ORDERNO is 0, ARTNO 1, ALTART 2, TYP 3, FUNC 4,
        // DESCR 5 and MAKER 6.
        list.Items(4)->Width = 120; // FUNC
        list.Items(6)->Name = "MANUFACTURER";
        const TStructurePlan plan = PlanStructure(table, list, nullptr);
        ASSERT_TRUE(plan.Rebuild);
        ModifyTable(table, list, plan.DeleteFields, plan.Rebuild);
    }
    QProcess python;
    // The script reads both files in key order with the same column list, in which MANUFACTURER
    // stands for MAKER in the rebuilt one. It prints the old row count, whether all values are
    // equal, the rows with an ORDERNO, the column types and the index names.
    python.start("python3", {"-c", R"py(
import sqlite3, sys
cols = "ARTNO, ALTART, TYP, FUNC, DESCR, {}, SYMBOL, PINS, PRICE, APPROVED, STATUS, MENULINK, DATASHEET, PREVIEW, SLDSYMBOL"
old = sqlite3.connect(sys.argv[1]).execute("SELECT " + cols.format("MAKER") + " FROM Parts ORDER BY ARTNO").fetchall()
db = sqlite3.connect(sys.argv[2])
new = db.execute("SELECT " + cols.format("MANUFACTURER") + " FROM Parts ORDER BY ARTNO").fetchall()
empty = db.execute("SELECT count(*) FROM Parts WHERE ORDERNO IS NOT NULL").fetchone()[0]
types = [r[2] for r in db.execute("PRAGMA table_info(Parts)")]
idx = sorted(r[1] for r in db.execute("PRAGMA index_list(Parts)"))
print(len(old), old == new, empty, " ".join(types), " ".join(idx))
)py",
                             before, after});
    ASSERT_TRUE(python.waitForFinished(-1));
    // True means no value changed, and 0 that the new column is NULL throughout. TEXT(120) is the
    // widened FUNC. Both ix_TYP and the index SQLite makes for a key carry the names of the final
    // table.
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).trimmed(),
              "100000 True 0 TEXT(20) TEXT(30) TEXT(30) TEXT(60) TEXT(120) TEXT TEXT(40) "
              "TEXT(60) TEXT(200) REAL BOOLEAN TEXT(20) TEXT(10) TEXT(200) TEXT(200) TEXT(60) "
              "ix_TYP sqlite_autoindex_Parts_1")
        << python.readAllStandardError().toStdString();
}

TEST(FieldCells, NamesAndSizes)
{
    struct TName {
        const char* Name;
        bool Access;
        int Max;
        int Text;
        int Position;
    };
    // An empty name, a bad first character, a forbidden character and too great a length have
    // different message numbers. The position counts from 1, so the dot in "a.b" is at 2. A blank
    // inside a name passes with Access true and is refused without it.
    for (const TName& c : std::vector<TName>{{"", true, 64, 199, 0},
                                             {"1abc", true, 64, 197, 0},
                                             {"_abc", false, 10, 197, 0},
                                             {" abc", true, 64, 197, 0},
                                             {"a.b", true, 64, 332, 2},
                                             {"a b", false, 10, 332, 2},
                                             {"abcdefghijk", false, 10, 416, 0},
                                             {"Größe ok", true, 64, 0, 0},
                                             {"abc_1", false, 10, 0, 0}}) {
        const auto error = CheckFieldName(c.Name, c.Access, c.Max);
        // A result that tests false means the name is accepted, and the table shows this as 0.
        EXPECT_EQ(error ? error->Text : 0, c.Text) << c.Name;
        EXPECT_EQ(error ? error->Position : 0, c.Position) << c.Name;
    }
    struct TSize {
        const char* Cell;
        bool Indexed;
        int Text;
    };
    // 0 and 256 are refused as out of range. An index lowers the limit: "120" passes for a plain
    // field but not for an indexed one, while "100" passes there too. Text that is no number gets
    // the same message as an indexed field that is too wide.
    for (const TSize& c : std::vector<TSize>{{"0", false, 196},
                                             {"256", false, 196},
                                             {"120", true, 446},
                                             {"120", false, 0},
                                             {"x", false, 446},
                                             {"100", true, 0}}) {
        const auto error = CheckFieldSize(c.Cell, c.Indexed);
        EXPECT_EQ(error ? error->Text : 0, c.Text) << c.Cell;
    }
}

} // namespace
