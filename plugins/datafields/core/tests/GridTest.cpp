// The values grid: reading symbols and workbook tables, the records made from it, applying them
// to the project and the article look-up.

#include "plugins/datafields/core/DataFieldGrid.h"
#include "plugins/datafields/core/tests/ProjectFixture.h"

#include <gtest/gtest.h>

using namespace datafields;
using namespace datafields::test;

namespace {

// Tests the values grid against a project in memory, in both directions. ReadProjectRecords and
// BuildGrid fill the grid from symbols, or LoadGridFromTable fills it from a table; GridToRecords
// and ApplyRecords carry the edited texts back. Rows read from the project carry symbol handles
// and are matched by them, while table rows have none and are matched by name. With the options
// set here the fixed columns are name, type and article number, so data fields start at column 3.
TGridOptions Standard()
{
    TGridOptions o;
    o.ExportFunction = false; // name, type, article
    return o;
}

// Row 0 is the header, so the result starts with the column's title.
std::vector<String> Column(const TValueGrid& grid, int col)
{
    std::vector<String> texts;
    for (int r = 0; r < grid.RowCount(); ++r)
        texts.push_back(grid.Text(col, r));
    return texts;
}

// After a plain Read the rows are K1 (handle 11), K2 (10) and K2 (12) at 1 to 3, and columns 3 to
// 5 are Pressure, Flow and "5". The cell positions in the tests rely on this. Symbol X never shows
// up, because its type is not accepted.
struct Grid : ::testing::Test {
    TMemoryProject Project;
    TGridOptions Options = Standard();
    TValueGrid G;
    Grid()
    {
        TPage page;
        page.Symbols = {Sym(10, "K2", {{"Pressure", "5"}, {"Flow", "1"}}),
                        Sym(11, "K1", {{"Pressure", "7"}}), Sym(12, "K2", {{"Flow", "9"}}),
                        Sym(13, "X", {}, 10 /* not an accepted type */)};
        // A field with no name gets its number as header, here "5".
        page.Symbols[2].Fields.push_back({"", 5, "n5"});
        Project.Pages.push_back(page);
    }
    // Rebuilds G from the current Project and Options, so a test that changes either must call it
    // again; edits made in G are lost.
    void Read(TMyScope scope = TMyScope::ScopeProject)
    {
        BuildGrid(G, ReadProjectRecords(Project, Options, scope), Options);
    }
    // Takes G as it stands, edits included, and returns the number of values written.
    // containsHandle chooses between matching by handle and matching by name.
    int Apply(bool containsHandle = true, TMyScope scope = TMyScope::ScopeProject)
    {
        std::vector<TMySymbols> records;
        EXPECT_EQ(GridToRecords(G, Options, records).Result, TTableRead::Ok);
        return ApplyRecords(Project, records, Options, scope, containsHandle);
    }
};

TEST_F(Grid, RowsAreSymbolsSortedByNameEqualNamesInReadingOrder)
{
    Read();
    EXPECT_EQ(Column(G, 0), (std::vector<String>{"Name", "K1", "K2", "K2"}));
    EXPECT_EQ(G.Headers(),
              (std::vector<String>{"Name", "Type", "Article no", "Pressure", "Flow", "5"}));
    EXPECT_EQ(G.RowHandle(2), 10u);
    EXPECT_EQ(G.RowHandle(3), 12u);
    EXPECT_EQ(G.Text(5, 3), "n5");
    EXPECT_EQ(G.Text(1, 1), "TK1");
    // K1 has no Flow: greyed and read-only; the name column is protected.
    EXPECT_TRUE(G.Cell(4, 1).Greyed && G.Cell(4, 1).ReadOnly);
    EXPECT_FALSE(G.Cell(3, 1).Greyed || G.Cell(3, 1).ReadOnly);
    EXPECT_TRUE(G.Cell(0, 1).ReadOnly && !G.Cell(0, 1).Greyed);
    EXPECT_FALSE(G.Cell(1, 1).ReadOnly);
}

TEST_F(Grid, PagesReadAreSchematicNotIgnoredNotUnits)
{
    // Three copies of the first page, each changed in one property, so each shows that this
    // property alone keeps a page out. With page scope such a page leaves only the header row.
    Project.Pages.resize(4, Project.Pages[0]);
    Project.Pages[1].Type = 3;
    Project.Pages[2].Function = 1;
    Project.Pages[3].Function = 2;
    Read();
    EXPECT_EQ(G.RowCount(), 4); // the first page alone
    for (int active : {1, 2, 3}) {
        Project.Active = active;
        Read(TMyScope::ScopePage);
        EXPECT_EQ(G.RowCount(), 1) << active;
    }
    // With Function back at 0 the same page is read again: header plus three symbols.
    Project.Pages[2].Function = 0;
    Project.Active = 2;
    Read(TMyScope::ScopePage);
    EXPECT_EQ(G.RowCount(), 4);
}

TEST_F(Grid, EditionDecidesWhichSymbolsAreRead)
{
    // Type 0 is read in the default edition and type 21 is not; IsDRAVO swaps the two.
    // OnlyPhysical then drops K1 and K2 as well.
    Project.Pages[0].Symbols.push_back(Sym(14, "M", {}, 0));
    Project.Pages[0].Symbols.push_back(Sym(15, "P", {{"Pressure", "1"}}, 21));
    Read();
    EXPECT_EQ(Column(G, 0), (std::vector<String>{"Name", "K1", "K2", "K2", "M"}));
    EXPECT_TRUE(G.Cell(3, 4).Greyed);
    Options.IsDRAVO = true;
    Read();
    EXPECT_EQ(Column(G, 0), (std::vector<String>{"Name", "K1", "K2", "K2", "P"}));
    Options.OnlyPhysical = true;
    Read();
    EXPECT_EQ(Column(G, 0), (std::vector<String>{"Name", "P"}));
}

TEST_F(Grid, TablesStartAtTheNameKey)
{
    // "Name" is found in the third row, second column. The rows above it and the column to its
    // left ("x", "y") are dropped.
    TTableRead read = LoadGridFromTable(
        G, {{"title"}, {"", "", ""}, {"x", "Name", "Type", "Flow"}, {"y", "K1", "t", "3"}},
        Options);
    EXPECT_EQ(read.Result, TTableRead::Ok);
    EXPECT_EQ(G.Headers(), (std::vector<String>{"Name", "Type", "Flow"}));
    EXPECT_EQ(Column(G, 0), (std::vector<String>{"Name", "K1"}));
    EXPECT_FALSE(G.RowHandle(1).has_value());
    EXPECT_FALSE(G.Cell(1, 1).ReadOnly);

    // A data field may repeat in the header, but a fixed column such as Type may not, and the
    // result tells which one did.
    EXPECT_EQ(LoadGridFromTable(G, {{"Name", "Flow", "Flow"}, {"K1", "1", "2"}}, Options).Result,
              TTableRead::Ok);
    read = LoadGridFromTable(G, {{"Name", "Type", "Type"}}, Options);
    EXPECT_EQ(read.Result, TTableRead::DuplicateHeader);
    EXPECT_EQ(read.Header, "Type");
    EXPECT_EQ(LoadGridFromTable(G, {{"a", "b"}}, Options).Result, TTableRead::KeyNotFound);
    EXPECT_EQ(LoadGridFromTable(G, {}, Options).Result, TTableRead::KeyNotFound);
}

TEST_F(Grid, UnchangedGridWritesNothing)
{
    Read();
    EXPECT_EQ(Apply(), 0);
    EXPECT_FALSE(Project.Changed);
    EXPECT_EQ(Project.Writes, 0);
}

TEST_F(Grid, EditsAreWrittenByHandleInOneUndoStep)
{
    Read();
    // Five cells are edited but four values count: the greyed cell is skipped, and the new name
    // counts as a value of its own.
    G.Cell(3, 2).Text = "50";  // K2 (10) Pressure
    G.Cell(1, 3).Text = "new"; // K2 (12) type
    G.Cell(4, 1).Text = "x";   // greyed: K1 has no Flow
    G.Cell(0, 3).Text = "K9";  // renaming 12 keeps its fields matched by handle
    G.Cell(4, 3).Text = "90";
    EXPECT_EQ(Apply(), 4);
    EXPECT_EQ(Project.At(0, 0).Fields[0].Text, "50");
    EXPECT_EQ(Project.At(0, 2).TypeText, "new");
    EXPECT_EQ(Project.At(0, 2).FullName, "K9");
    EXPECT_EQ(Project.At(0, 2).Fields[0].Text, "90");
    EXPECT_EQ(Project.At(0, 1).Fields.size(), 1u);
    EXPECT_TRUE(Project.Changed);
    // One step for all four writes, and a depth of 0 shows that it was closed again.
    EXPECT_EQ(Project.UndoSteps, 1);
    EXPECT_EQ(Project.UndoDepth, 0);
}

TEST_F(Grid, WorkbookRowsWriteEverySymbolOfTheName)
{
    ASSERT_EQ(
        LoadGridFromTable(G, {{"Name", "Article no", "Flow"}, {"K2", "A9", "4"}}, Options).Result,
        TTableRead::Ok);
    // Two symbols are named K2, and each gets an article number and a Flow: 2 x 2 = 4.
    EXPECT_EQ(Apply(false), 4);
    EXPECT_EQ(Project.At(0, 0).Fields[1].Text, "4");
    EXPECT_EQ(Project.At(0, 2).Fields[0].Text, "4");
    EXPECT_EQ(Project.At(0, 0).ArticleText, "A9");
    // No type column: types stay.
    EXPECT_EQ(Project.At(0, 2).TypeText, "TK2");
}

TEST_F(Grid, AnotherActivePageChangesNothing)
{
    // The copy has handles 110 to 113, so the edit made for handle 11 finds no symbol once page 1
    // is active.
    Project.Pages.push_back(Project.Pages[0]);
    for (auto& s : Project.Pages[1].Symbols)
        s.Handle += 100;
    Read(TMyScope::ScopePage);
    G.Cell(3, 1).Text = "changed";
    Project.Active = 1;
    EXPECT_EQ(Apply(true, TMyScope::ScopePage), 0);
}

TEST_F(Grid, HostErrorNamesTheSymbolAndClosesTheUndoStep)
{
    Read();
    G.Cell(3, 1).Text = "1";
    G.Cell(4, 3).Text = "2";
    // K1 is written before the host refuses handle 12. That write stays, which is why the project
    // still counts as changed below.
    Project.FailOn = 12;
    try {
        Apply();
        FAIL();
    } catch (const EDataFieldApply& e) {
        EXPECT_TRUE(e.Message().startsWith("K2: host refused")) << e.Message().toStdString();
    }
    EXPECT_EQ(Project.UndoDepth, 0);
    EXPECT_TRUE(Project.Changed);
}

TEST_F(Grid, DuplicateFixedHeaderKeepsTheRecords)
{
    Read();
    // Starts with one record, so a call that cleared or filled the list before failing would be
    // noticed.
    std::vector<TMySymbols> records(1);
    G.Cell(4, 0).Text = "Type";
    EXPECT_EQ(GridToRecords(G, Options, records).Result, TTableRead::DuplicateHeader);
    EXPECT_EQ(records.size(), 1u);
}

TEST_F(Grid, ArticleLookUpFillsDatabaseColumns)
{
    LoadGridFromTable(
        G, {{"Name", "Article no", "DB[Price]", "db[#TYPE#]", "Flow"}, {"K1", "", "", "old", ""}},
        Options);
    // The read-only column is still asked for but keeps "old", so the call returns 1 for two
    // look-ups. Field names reach the callback in upper case, and the "DB[" prefix matches in any
    // case.
    G.Cell(3, 1).ReadOnly = true;
    std::vector<String> asked;
    const auto lookUp = [&](const String& field, const String& article) -> std::optional<String> {
        asked.push_back(field + "=" + article);
        return field + "!";
    };
    EXPECT_EQ(LookUpArticle(G, 1, 1, "A1", Options, lookUp), 1);
    EXPECT_EQ(asked, (std::vector<String>{"PRICE=A1", "#TYPE#=A1"}));
    EXPECT_EQ(G.Text(2, 1), "PRICE!");
    EXPECT_EQ(G.Text(3, 1), "old");
    asked.clear();
    // Column 4 is Flow, not the article number, so nothing is looked up.
    EXPECT_EQ(LookUpArticle(G, 4, 1, "A1", Options, lookUp), 0);
    EXPECT_TRUE(asked.empty());
}

} // namespace
