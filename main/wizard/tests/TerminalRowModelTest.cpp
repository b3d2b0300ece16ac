/*
 * Checks the editor's row handler without the editor: a row is loaded, an operation runs between
 * BeginUndo and EndUndo, and the group and level numbers are read from the symbols themselves.
 * Operations name terminals by their index in the loaded row, so Update has to come first. Most
 * small operations sit in one table; separate tests cover the empty row, joining and moving
 * symbols, the highest number and levels taken from the project's article data.
 */
#include "TermRowFixture.h"

#include "document/DocDatabase.h"
#include "foundation/LogMessages.h"
#include "library/DatabaseData.h"
#include "library/RegisterLibrary.h"

using termtest::TermRowTest;
using termtest::TTerm;

namespace {

class TerminalRowModelTest : public TermRowTest {
protected:
    // Bound to the window the base constructor made. A test that puts another window in its place
    // needs a handler of its own.
    TTerminalRowDlgHandler Model{*Window};
    // One user operation as the editor runs it, on the row "X1" loaded afresh.
    void Run(const std::function<void()>& AOperation)
    {
        // Loading first makes the indexes fit the present drawing, and the second Update lets the
        // test read the new terminals. An operation that changes nothing leaves no undo step
        // behind.
        Model.Update("X1");
        Model.BeginUndo("X1");
        AOperation();
        Model.EndUndo();
        Model.Update("X1");
    }
};

// Groups and Levels are expected in the order of Row, the order of placing, even when the
// operation changes the order of the terminals.
struct TGroupCase {
    const char* Name;
    std::vector<TTerm> Row;
    std::function<void(TTerminalRowDlgHandler&)> Operation;
    std::vector<Integer> Groups;
    std::vector<Integer> Levels; // empty: not checked
};

} // namespace

// The grouping operations on small rows, checked on the symbols' numbers after one step each.
TEST_F(TerminalRowModelTest, GroupingOperationsGiveTheNumbersOfTheTable)
{
    // Group numbers set the order of components, so a move shows as renumbering. Moving box 0 of
    // groups 1, 2, 3 to the end gives 3, 1, 2. The huge target index stands for a place behind the
    // last terminal. Numbers may have gaps, as in 5 and 6 after three ungrouped terminals.
    const std::vector<TGroupCase> Cases = {
        {"join one of a component of three: old number in front, the rest the next",
         {{"1", 1}, {"2", 1}, {"3", 1}},
         [](TTerminalRowDlgHandler& M) { M.JoinInOneGroup({1}, false); },
         {2, 1, 2},
         {}},
        {"ungrouped symbols numbered in front of the former components",
         {{"1", 1}, {"2", 2}, {"3"}, {"4"}, {"5"}},
         [](TTerminalRowDlgHandler& M) { M.ReplaceGroupNo0(); },
         {5, 6, 1, 2, 3},
         {}},
        {"gaps removed, group 0 kept",
         {{"1"}, {"2"}, {"3", 3}, {"4", 3}, {"5", 7}},
         [](TTerminalRowDlgHandler& M) { M.GroupNosRemoveGaps(); },
         {0, 0, 1, 1, 2},
         {}},
        {"natural order already: unchanged",
         {{"1"}, {"2"}, {"10"}},
         [](TTerminalRowDlgHandler& M) { M.OrderTermBoxesAlfaNum(); },
         {0, 0, 0},
         {0, 0, 0}},
        // Components of several terminals stay whole and unlayered, singles return to group 0.
        {"components ordered by terminal number",
         {{"3", 1}, {"4", 1}, {"1", 2}, {"2", 2}, {"0", 3}},
         [](TTerminalRowDlgHandler& M) { M.OrderTermBoxesAlfaNum(); },
         {2, 2, 1, 1, 0},
         {0, 0, 0, 0, 0}},
        {"a multi-level component keeps its levels in terminal order",
         {{"2", 1, 1}, {"1", 1, 2}},
         [](TTerminalRowDlgHandler& M) { M.OrderTermBoxesAlfaNum(); },
         {1, 1},
         {2, 1}},
        {"layered: each terminal its level",
         {{"1", 1}, {"2", 1}, {"3", 1}, {"4"}},
         [](TTerminalRowDlgHandler& M) { M.SetLayered(true, {1}); },
         {1, 1, 1, 0},
         {1, 2, 3, 0}},
        {"moved behind the last terminal",
         {{"1", 1}, {"2", 2}, {"3", 3}},
         [](TTerminalRowDlgHandler& M) { M.MoveTermBoxes({0}, 2147483647); },
         {3, 1, 2},
         {}},
        {"moved in front of a terminal of another component",
         {{"1", 1}, {"2", 2}, {"3", 3}},
         [](TTerminalRowDlgHandler& M) { M.MoveTermBoxes({2}, 0); },
         {2, 3, 1},
         {}},
        {"moved within a multi-level component",
         {{"1", 1, 1}, {"2", 1, 2}, {"3", 1, 3}},
         [](TTerminalRowDlgHandler& M) { M.MoveTermBoxes({2}, 0); },
         {1, 1, 1},
         {2, 3, 1}},
        {"the Same rule joins equal neighbours",
         {{"1"}, {"1"}, {"2"}, {"2"}, {"3"}},
         [](TTerminalRowDlgHandler& M) {
             TAutoGroupSettings S;
             // Everything but the Same rule is switched off, so neither sorting nor article data
             // can affect the result. The pairs get groups 1 and 4 and the single "3" gets 7:
             // rising numbers with gaps.
             S.AlfaNumSort = S.DifferendTermNosEqualsDifferendComponents = false;
             S.LayeringUsingDB = false;
             M.AutoGroup(S);
         },
         {1, 1, 4, 4, 7},
         {}},
        {"the Differ rule splits a component of different numbers",
         {{"1", 1}, {"2", 1}},
         [](TTerminalRowDlgHandler& M) {
             TAutoGroupSettings S;
             // With only the Differ rule left, "1" and "2" may not share group 1. They end in
             // groups 2 and 1.
             S.AlfaNumSort = S.SameTermNoEqualsSameComponent = S.LayeringUsingDB = false;
             M.AutoGroup(S);
         },
         {2, 1},
         {}},
        {"fixed levels: components of two, the last alone",
         {{"1"}, {"2"}, {"3"}},
         [](TTerminalRowDlgHandler& M) {
             // Only the level count, the fourth value, is set. Terminals "1" and "2" fill group 1
             // as levels 1 and 2; "3" is left over and gets group 4 with level 0.
             TAutoGroupSettings S{false, false, false, 2, false};
             M.AutoGroup(S);
         },
         {1, 1, 4},
         {1, 2, 0}},
    };
    for (const TGroupCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        // Each case gets an empty window, since terminals of an earlier case would join the same
        // row X1. The handler is made anew for it too.
        Window = std::make_unique<TDocWindow>();
        Window->ChangePage(1, false, false);
        TTerminalRowDlgHandler M(*Window);
        const std::vector<TGdrSymbol*> Row = PutRow("X1", C.Row);
        M.Update("X1");
        // A wrong count would make the indexes in the operation mean other terminals, so the test
        // stops here.
        ASSERT_EQ(M.TerminalsCount(), int(C.Row.size()));
        M.BeginUndo("X1");
        C.Operation(M);
        M.EndUndo();
        EXPECT_EQ(Groups(Row), C.Groups);
        if (!C.Levels.empty()) {
            EXPECT_EQ(Levels(Row), C.Levels);
        }
    }
}

TEST_F(TerminalRowModelTest, AnEmptyRowDoesNothingAndAddsNoStep)
{
    // Only X2 has terminals, so the row X1 that Run loads is empty. Indexes such as 0 and 1 then
    // name nothing and have to be ignored, and MoveSymbolsToGroup reports false.
    PutRow("X2", {{"1"}, {"2", 1}});
    Run([this] {
        EXPECT_EQ(Model.TerminalsCount(), 0);
        Model.JoinInOneGroup({0, 1}, true);
        Model.SplitIntoSeperateGroups({0});
        Model.MoveTermBoxes({0}, 1);
        Model.ReplaceGroupNo0();
        Model.AutoGroup(TAutoGroupSettings{true, true, true, 3, true});
        EXPECT_FALSE(Model.MoveSymbolsToGroup({0}, 0));
    });
    EXPECT_EQ(Steps(), 0);
}

// Ungrouped copies are terminals of their own; joined they are one terminal, and the title of
// the step names the row.
TEST_F(TerminalRowModelTest, TwoUngroupedSymbolsOfOneNumberJoinIntoOneTerminal)
{
    const std::vector<TGdrSymbol*> Row = PutRow("X1", {{"1"}}, Page());
    Row[0]->SymbolTexts()->SetArticle("A");
    PutRow("X1", {{"1"}}, AddPage("2"));
    // The row is found in any case, so "x1" loads the terminals of X1.
    Model.Update("x1");
    EXPECT_EQ(Model.TerminalsCount(), 2);
    Run([this] { Model.JoinInOneGroup({0, 1}, false); });
    ASSERT_EQ(Model.TerminalsCount(), 1);
    // The count of terminals drops from 2 to 1, but no symbol is lost: the one terminal now holds
    // both.
    EXPECT_EQ(Model.Terminals(0).SymbolsCount(), 2);
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(Window->MainUndoList()->StepTitle(0), "Component group Component X1");
    EXPECT_EQ(Model.GetItemInfoTip(0, false), "");
    EXPECT_TRUE(Model.GetItemInfoTip(0, true).endsWith("Group 1"))
        << Model.GetItemInfoTip(0, true).toStdString();
}

TEST_F(TerminalRowModelTest, MovingASymbolOntoAnotherNumberIsRefusedWithoutAStep)
{
    const std::vector<TGdrSymbol*> Row = PutRow("X1", {{"3"}, {"4", 2}});
    Answerer.ThenMessage(1);
    // The ungrouped "3" may not enter the group of a "4". The message is shown once, both group
    // numbers stay and the step is dropped.
    Run([&] { Model.MoveToGroup(Row[0], Row[1]); });
    ASSERT_EQ(Answerer.Asked().size(), 1u);
    EXPECT_EQ(Answerer.Asked()[0].Text,
              "Only terminals with the same terminal number can form one group.");
    EXPECT_EQ(Groups(Row), (std::vector<Integer>{0, 2}));
    EXPECT_EQ(Steps(), 0);
    // A copy of the same number joins; a new group takes the next free number.
    const std::vector<TGdrSymbol*> Copy = PutRow("X1", {{"4"}}, AddPage("2"));
    Run([&] { Model.MoveToGroup(Copy[0], Row[1]); });
    EXPECT_EQ(Copy[0]->MainGroupIndex(), Row[1]->MainGroupIndex());
    Run([&] { Model.MoveToNewGroup(Copy[0]); });
    // The new group only has to lie above the old one, so the exact number is not fixed here.
    EXPECT_GT(Copy[0]->MainGroupIndex(), Row[1]->MainGroupIndex());
    EXPECT_EQ(Steps(), 2);
}

TEST_F(TerminalRowModelTest, NumbersAboveTheCapAreStoredAs32767WithOneLogLine)
{
    QStringList Lines;
    SetLogSink([&](const String& L) { Lines << L; });
    const std::vector<TGdrSymbol*> Row = PutRow("X1", {{"1"}, {"2"}, {"3", 32766}, {"4", 32767}});
    // The two ungrouped terminals take 1 and 2 and push the others up. 32766 and 32767 would then
    // pass the cap, so both are stored as 32767, and the two cases share one log line.
    Run([this] { Model.ReplaceGroupNo0(); });
    // The sink refers to the local Lines, so it is removed before the test ends.
    SetLogSink({});
    EXPECT_EQ(Groups(Row), (std::vector<Integer>{1, 2, 32767, 32767}));
    ASSERT_EQ(Lines.size(), 1);
    EXPECT_TRUE(Lines[0].contains("X1")) << Lines[0].toStdString();
}

namespace {

// The project's database data with an article whose symbol string names two symbols.
class TerminalRowDatabaseTest : public TerminalRowModelTest {
protected:
    void SetUp() override
    {
        // The base constructor has already made a window, before the library was registered. A new
        // one is made so that its drawing carries the database data the cast below expects.
        RegisterLibrary();
        Window = std::make_unique<TDocWindow>();
        Window->ChangePage(1, false, false);
        auto* Db = dynamic_cast<TDatabaseData*>(D().DatabaseData());
        ASSERT_NE(Db, nullptr);
        // Columns article and symbols, as a project file gives them.
        Db->SetColumnsText("ART;SYMB");
        Db->SetAssignedFieldsText("1;5");
        Db->AddRowData("KL2;x");
        ASSERT_EQ(Db->LocalFindArticle("KL2"), 1);
        // The semicolon separates columns in AddRowData, so a value that contains one is set
        // through the field. LocalFindArticle has to run first, as it makes the KL2 row the
        // current one.
        Db->SetFieldValue(Db->CurrentRow(), "SYMB", "KLA;KLB");
    }
    void TearDown() override { SetDatabaseDataFactory({}); }
};

} // namespace

TEST_F(TerminalRowDatabaseTest, LevelsComeFromTheArticlesSymbolsAndOneUndoRestoresAll)
{
    // SetUp replaced the window, so the test uses this handler instead of the fixture's Model.
    TTerminalRowDlgHandler M(*Window);
    TComponentSymbols Names;
    M.Update("X1");
    ASSERT_TRUE(M.FindComponentSymbolsInDatabase("KL2", Names));
    EXPECT_EQ(Names, (QStringList{"KLA", "KLB"}));
    const std::vector<TGdrSymbol*> Row = PutRow("X1", {{"1", 0, 0, "KL2"},
                                                       {"2", 4, 0, "KL2"},
                                                       {"3", 4, 0, "KL2"},
                                                       {"4", 0, 3, "KL2"},
                                                       {"5", 0, 0, "KL2"}});
    // Kept for the undo check, since the grouping changes both groups and levels.
    const std::vector<Integer> GroupsBefore = Groups(Row), LevelsBefore = Levels(Row);
    M.Update("X1");
    M.BeginUndo("X1");
    M.AutoGroup(TAutoGroupSettings{false, false, true, 0, false});
    M.EndUndo();
    // Row order 1, 5, 4 (ungrouped, by level), 2, 3: two components of two levels, the fifth
    // terminal alone and unlayered.
    EXPECT_EQ(Groups(Row), (std::vector<Integer>{1, 4, 7, 4, 1}));
    EXPECT_EQ(Levels(Row), (std::vector<Integer>{1, 2, 0, 1, 2}));
    ASSERT_EQ(Steps(), 1);
    WindowUndo(*Window, 1);
    EXPECT_EQ(Groups(Row), GroupsBefore);
    EXPECT_EQ(Levels(Row), LevelsBefore);
}
