/*
 * Checks the menu tree stored as rows of a table, where each level adds two digits to the index:
 * 030201 lies under 0302, which lies under 03. The index gives a row its place and changes when
 * siblings move, while the link code stays with its row and ties it to components. Tests fill the
 * table through Add, call one operation and compare the whole table as "index=link" texts.
 * Operations that renumber must either finish or leave every row as it was.
 */
#include "database/library/core/DBMenuTable.h"
#include "DBTestSupport.h"
#include "database/library/core/DBDataset.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// A menu table with blanks in its names, so that every statement must quote them.
const QStringList MenuSchema = {
    "CREATE TABLE [Menu Table] ([Menu Index] TEXT(20) UNIQUE, [Menu Link] TEXT(10), "
    "[Menu Text] TEXT(50))"};

class DBMenuTableTest : public ::testing::Test {
protected:
    // Called by each test and not from SetUp, because some tests need extra tables or triggers in
    // the database from the start.
    void Open(const QStringList& Extra = {})
    {
        Conn = Folder.NewDatabase("menu.sqlite", MenuSchema + Extra);
        Menu.DBConnection = Conn.get();
        Menu.MenuTableName = "Menu Table";
        Menu.MenuIndexFieldName = "Menu Index";
        Menu.MenuLinkName = "Menu Link";
        Menu.MenuTextName = "Menu Text";
    }
    void Add(std::initializer_list<std::pair<const char*, const char*>> Rows)
    {
        for (const auto& [Index, Link] : Rows)
            Menu.InsertPoint({Index, QStringLiteral("T") + Index, Link});
    }
    void Exec(const String& Sql)
    {
        TmrlQuery Query(Conn.get());
        Query.SetSQLText(Sql);
        Query.ExecSQL();
    }
    // "index=link" per row in index order.
    QStringList Rows()
    {
        QStringList Out;
        for (const TMenuPoint& P : Menu.ReadPoints())
            Out << P.menuindex + u'=' + P.link;
        return Out;
    }
    TDBTestFolder Folder;
    std::unique_ptr<TmrlDBConnection> Conn;
    TDBMenuTable Menu;
};

} // namespace

TEST_F(DBMenuTableTest, FreeLinkCodesSkipTheUsedOnes)
{
    Open();
    Add({{"01", "01"}, {"0101", "0101"}, {"0102", "0103"}, {"02", "02"}});
    EXPECT_EQ(Menu.GetNextFreeLink(""), "03");
    // Under 01 the codes 0101 and 0103 are taken, so the gap 0102 comes first. 99 codes less 2
    // leaves 97, and the second free one is 0104.
    EXPECT_EQ(Menu.GetNextFreeLink("01"), "0102");
    const QStringList Free = Menu.GetFreeLinkCodes("01");
    EXPECT_EQ(Free.size(), 97);
    EXPECT_FALSE(Free.contains("0103"));
    EXPECT_EQ(Free.value(1), "0104");

    Menu.IsFafge = true;
    // In this mode top-level codes have four digits ending in 00. PrefixCode cuts that ending off,
    // so children of 0300 are numbered from 0301. Only four-digit codes are cut: 030100 stays
    // whole.
    EXPECT_EQ(Menu.GetFreeLinkCodes("").first(), "0100");
    EXPECT_EQ(Menu.PrefixCode("0300"), "03");
    EXPECT_EQ(Menu.PrefixCode("030100"), "030100");
    EXPECT_EQ(Menu.GetNextFreeLink(Menu.PrefixCode("0300")), "0301");
    Menu.IsFafge = false;
    EXPECT_EQ(Menu.PrefixCode("0300"), "0300");
}

TEST_F(DBMenuTableTest, AFullLevelHasNoFreeCodeAndNoFreeIndex)
{
    Open();
    Add({{"03", "03"}});
    for (int n = 1; n <= 99; ++n) {
        const String Code = QStringLiteral("03%1").arg(n, 2, 10, QChar(u'0'));
        Menu.InsertPoint({Code, "x", Code});
    }
    EXPECT_EQ(Menu.GetNextFreeLink("03"), "");
    // Caught by hand because the text of the message is checked too.
    try {
        Menu.GetNextFreeMenuIndex("03");
        ADD_FAILURE() << "a 100th point";
    } catch (const EMenuRangeError& E) {
        EXPECT_EQ(E.Message(), "Error: menu out off range (max. 99 point)");
    }
    // The next index follows the highest one in use: 01 and 02 are free here, yet the answer is
    // 04. Link codes, in contrast, fill gaps.
    EXPECT_EQ(Menu.GetNextFreeMenuIndex(""), "04");
    EXPECT_EQ(Menu.GetNextFreeMenuIndex("0301"), "030101");
    EXPECT_EQ(Menu.GetNextFreeMenuIndex("0399"), "039901");
}

TEST_F(DBMenuTableTest, InsertAndDeleteRenumberSiblingsAndSubtrees)
{
    Open();
    const auto Fill = [this] {
        Add({{"01", "01"},
             {"02", "02"},
             {"03", "03"},
             {"0301", "0301"},
             {"0302", "0302"},
             {"030201", "030201"},
             {"0303", "0303"}});
    };
    Fill();
    TMenuPoint New{String(), "New Item", String()};
    // Makes room from 0302 on: 0303 becomes 0304, and 0302 becomes 0303 together with its child
    // 030201, which turns into 030301. Their links stay the same. Index and link of the new point
    // are written back into New.
    Menu.InsertPointAt("0302", New);
    EXPECT_EQ(New.menuindex, "0302");
    EXPECT_EQ(New.link, "0304") << "the first code under 03 that no row uses";
    EXPECT_EQ(Rows(), QStringList({"01=01", "02=02", "03=03", "0301=0301", "0302=0304", "0303=0302",
                                   "030301=030201", "0304=0303"}));

    Exec("DELETE FROM [Menu Table]");
    Fill();
    // Takes 030201 along with its parent, then closes the gap: the former 0303 becomes 0302 and
    // keeps link 0303.
    Menu.DeleteSubtree("0302");
    EXPECT_EQ(Rows(), QStringList({"01=01", "02=02", "03=03", "0301=0301", "0302=0303"}));
}

TEST_F(DBMenuTableTest, AFailedRenumberingLeavesTheTableAsItWas)
{
    // The database refuses one of the new indexes midway.
    Open({"CREATE TRIGGER refuse BEFORE UPDATE ON [Menu Table] WHEN NEW.[Menu Index] IN ('0303', "
          "'0302') "
          "BEGIN SELECT RAISE(ABORT, 'refused'); END"});
    Add({{"01", "01"},
         {"02", "02"},
         {"03", "03"},
         {"0301", "0301"},
         {"0302", "0302"},
         {"030201", "030201"},
         {"0303", "0303"}});
    const QStringList Before = Rows();
    TMenuPoint New{String(), "New Item", String()};
    EXPECT_THROW(Menu.InsertPointAt("0302", New), Exception);
    EXPECT_EQ(Rows(), Before);
    EXPECT_FALSE(Conn->InTransaction());

    // Leaves a gap for ReIndex to close: moving 0302 to 0301 is allowed, but 0303 to 0302 is
    // refused.
    Exec("DELETE FROM [Menu Table] WHERE [Menu Index] = '0301'");
    const QStringList Gap = Rows();
    EXPECT_THROW(Menu.ReIndex(), Exception);
    EXPECT_EQ(Rows(), Gap);
}

TEST_F(DBMenuTableTest, UsedPointsAndTheirAncestorsAreShown)
{
    Open({"CREATE TABLE Parts (Art TEXT(20), [Link Code] TEXT(10))",
          "INSERT INTO Parts VALUES ('a', '0102'), ('b', '0102'), ('c', NULL), ('d', '  ')"});
    Add({{"01", "01"}, {"0101", "0101"}, {"0102", "0102"}, {"02", "02"}});
    const QStringList Codes = TDBMenuTable::UsedCodes(Conn.get(), "Parts", "Link Code", {});
    // Two parts share 0102, and NULL and blank codes do not count. The result holds the used point
    // and its parent 01, but not 0101 or 02.
    const QStringList Used = Menu.UsedMenuIndexes(Menu.ReadPoints(), Codes);
    EXPECT_EQ(Used, QStringList({"01", "0102"}));
    QStringList Shown;
    for (const TMenuPoint& P : Menu.ReadPoints())
        if (TDBMenuTable::IsShown(P.menuindex, Used))
            Shown << P.menuindex;
    EXPECT_EQ(Shown, QStringList({"01", "0102"}));

    // A filter with a bound value decides which components count.
    TDBCondition OnlyA;
    OnlyA.Sql = "Art = :Art";
    // Part c has no link code, so the filter leaves no used codes.
    OnlyA.Params.push_back({"Art", "c"});
    EXPECT_TRUE(TDBMenuTable::UsedCodes(Conn.get(), "Parts", "Link Code", OnlyA).isEmpty());
}

TEST_F(DBMenuTableTest, RangesAndLinkWidth)
{
    Open();
    // Taken from the declared TEXT(10). EndRange fills a code up to that width, here with six z
    // after 0102, and leaves an empty code empty.
    EXPECT_EQ(Menu.MenuLinkWidth(), 10);
    EXPECT_EQ(TDBMenuTable::EndRange("0102", Menu.MenuLinkWidth()), "0102zzzzzz");
    EXPECT_EQ(TDBMenuTable::EndRange("", 10), "");
    const TDBCondition Range = Menu.RangeCondition("[L]", "0102", false);
    EXPECT_EQ(Range.Sql, "[L] LIKE :Value");
    ASSERT_EQ(Range.Params.size(), 1u);
    EXPECT_EQ(Range.Params[0].second.toString(), "0102%");
    // An empty code sets no limit, so there is nothing to bind.
    EXPECT_TRUE(Menu.RangeCondition("[L]", "", true).Params.empty());
    EXPECT_EQ(TMenuPoint({"01", "Motors", "0100"}).DisplayText(true), "Motors (0100)");
}

TEST_F(DBMenuTableTest, ColumnNamesRoundTripThroughTheSettingsFile)
{
    Open();
    ASSERT_EQ(Menu.SaveMenuInfo(Folder.Dir.path(), Folder.Dir.path()), 0);
    TDBMenuTable Other;
    Other.DBConnection = Conn.get();
    // Only the table name is set; the column names have to come from the saved settings.
    Other.MenuTableName = "Menu Table";
    EXPECT_EQ(Other.ReadMenuInfo(Folder.Dir.path(), Folder.Dir.path()), 0);
    EXPECT_EQ(Other.MenuIndexFieldName, "Menu Index");
    EXPECT_EQ(Other.MenuTextName, "Menu Text");
    // A table that does not exist gives -1 for reading and for saving.
    Other.MenuTableName = "Missing";
    EXPECT_EQ(Other.ReadMenuInfo(Folder.Dir.path(), Folder.Dir.path()), -1);
    EXPECT_EQ(Other.SaveMenuInfo(Folder.Dir.path(), Folder.Dir.path()), -1);
}
