// Loading the data and connection lines into the components, edges and the feeder tree, and the
// look-ups over them.

#include "plugins/singleline/core/tests/SLDFixtures.h"

#include <gtest/gtest.h>

using namespace sldtest;

namespace {

// Each node becomes "level:text" in the order of FeederTree, so one list compare checks order,
// depth and caption together. The text already carries the id: "1:(1) Q1" is node 1 on level 1.
QStringList Texts(const TSLDModel& m)
{
    QStringList out;
    for (const TFeederNode& n : m.FeederTree)
        out << QStringLiteral("%1:%2").arg(n.Level).arg(n.Text);
    return out;
}

} // namespace

// Both halves hang on how the first data line ends. With ":0" the lines bring their own root and
// the counts stay as given; without it one root entry and one edge from 0 go in front of the rest.
TEST(SLDModelLoad, TheRootComesFromTheLinesOrIsAddedOnce)
{
    {
        TRun run;
        ASSERT_TRUE(run->BuildFeederTree({"0:Main:::::0", "1:Q1::::Q.sym:1::L1"}, {"0:1"}));
        ASSERT_EQ(run->SymbolData.size(), 2u);
        EXPECT_EQ(run->SymbolData[0].DataCaption, "Main");
        ASSERT_EQ(run->ConnSimple.size(), 1u);
        EXPECT_EQ(Texts(*run), QStringList({"0:(0) Main", "1:(1) Q1"}));
    }
    {
        TRun run;
        // This line has a 0 in its type field but ends in "::", so it is not taken as the root.
        // The added edge runs from 0 to the first connection's left number, here 1.
        ASSERT_TRUE(run->BuildFeederTree({"1:F1:::Feed::0::", "2:Q1::::Q.sym:1::L1"}, {"1:2"}));
        ASSERT_EQ(run->SymbolData.size(), 3u);
        const TSymbolData& root = run->SymbolData[0];
        EXPECT_EQ(root.DataID, 0);
        EXPECT_EQ(root.DataCaption, "Cabinet (No name)");
        EXPECT_EQ(root.DataBesk, "Cabinet");
        EXPECT_EQ(root.DataIntType, "0");
        EXPECT_TRUE(root.DataFileName.isEmpty());
        ASSERT_EQ(run->ConnSimple.size(), 2u);
        EXPECT_EQ(run->ConnSimple[0].FromID, 0);
        EXPECT_EQ(run->ConnSimple[0].ToID, 1);
        EXPECT_EQ(Texts(*run), QStringList({"0:(0) Cabinet (No name)", "1:(1) F1", "2:(2) Q1"}));
    }
}

// The cutting runs over seven fields after the id, and the text that is left goes to Phase. In the
// first entry "7" is the piece after the file, so type and state stay empty and Phase gets "7". In
// the second all seven are filled, and the colon inside "L1:L2" survives.
TEST(SLDModelLoad, FieldsAreCutAtEachColon)
{
    TRun run;
    ASSERT_TRUE(run->BuildFeederTree(
        {"0:R:::::0", "1:Q1:T1:E1:B1:Q.sym:7", "2:Q2:T2:E2:B2:Q.sym:3:5:L1:L2", "3:Q3"},
        {"0:1", "1:2", "2:3"}));
    const TSymbolData& seven = run->SymbolData[1];
    EXPECT_EQ(seven.DataCaption, "Q1");
    EXPECT_EQ(seven.DataTypeNr, "T1");
    EXPECT_EQ(seven.DataEAN, "E1");
    EXPECT_EQ(seven.DataBesk, "B1");
    EXPECT_EQ(seven.DataFileName, "Q.sym");
    EXPECT_TRUE(seven.DataIntType.isEmpty());
    EXPECT_TRUE(seven.SymbolState.isEmpty());
    EXPECT_EQ(seven.Phase, "7");
    const TSymbolData& full = run->SymbolData[2];
    EXPECT_EQ(full.DataIntType, "3");
    EXPECT_EQ(full.SymbolState, "5");
    EXPECT_EQ(full.Phase, "L1:L2");
    // Two fields: the caption is the last piece and goes to Phase.
    EXPECT_TRUE(run->SymbolData[3].DataCaption.isEmpty());
    EXPECT_EQ(run->SymbolData[3].Phase, "Q3");
}

TEST(SLDModelLoad, TreeOrderOrphansAndSignalLeaves)
{
    TRun run;
    // 4 joins node 1 after 1's earlier child 2 and its descendant 3; 9 has no parent anywhere.
    ASSERT_TRUE(run->BuildFeederTree({"0:R:::::0", "1:C1::::::", "2:Q2::::Q.sym:::", "3:S3::::::",
                                      "4:Q4::::Q.sym:::", "5:S5::::::"},
                                     {"0:1", "1:2", "2:3", "0:4", "9:5", "1:4"}));
    EXPECT_EQ(Texts(*run), QStringList({"0:(0) R", "1:(1) C1", "2:(2) Q2", "3:(3) S3", "2:(4) Q4",
                                        "1:(4) Q4", "0:(5) S5"}));
    // Node 4 stands in the tree twice, under node 1 and under the root. The look-up returns the
    // first in tree order, index 4, although the edge 0:4 came before 1:4 in the input.
    EXPECT_EQ(run->FindTreeNodeByID(4), 4);
    EXPECT_EQ(run->FindTreeNodeByID(42), -1);
    EXPECT_EQ(run->FeederTree[4].Parent, 1);
    EXPECT_EQ(run->CountDescendants(1), 3);
    // Leaves without a file end in the signal symbol; a node with children and the root keep
    // an empty name.
    EXPECT_TRUE(run->SymbolData[0].DataFileName.isEmpty());
    EXPECT_TRUE(run->SymbolData[1].DataFileName.isEmpty());
    EXPECT_EQ(run->SymbolData[3].DataFileName, "SGSIGNAL");
    EXPECT_EQ(run->SymbolData[5].DataFileName, "SGSIGNAL");
    // The one entry counted is C1. The root has no file either but is left out, and the leaves 3
    // and 5 were given the signal symbol.
    EXPECT_EQ(run->CountEntriesWithoutSymbolFile(), 1);
}

TEST(SLDModelLoad, TheDebugViewShowsTheTreeWithOrWithoutIds)
{
    TRun run;
    ASSERT_TRUE(run->BuildFeederTree({"0:R:::::0", "1:C1::::::", "2:Q2::::Q.sym:::", "5:S5::::::"},
                                     {"0:1", "1:2", "9:5"}));
    // The plus sign marks an expanded node. Text and mark go into a single arg call, so a percent
    // sign inside a caption would not be taken as a place for the mark.
    const auto Shown = [](const std::vector<TTreeViewNode>& AView) {
        QStringList Out;
        for (const TTreeViewNode& N : AView)
            Out << QStringLiteral("%1:%2%3").arg(N.Level).arg(N.Text, N.Expanded ? "+" : "");
        return Out;
    };
    // The orphan is a second top-level node: only the first one opens with its descendants.
    EXPECT_EQ(Shown(run->TreeViewComponents), QStringList({"0: R+", "1: C1+", "2: Q2+", "0: S5"}));
    // The view built by the load has the ids cut off but keeps the blank after them, as in "0: R".
    // With ShowIDs set the same tree comes back with the ids in place.
    run->ShowIDs = true;
    std::vector<TTreeViewNode> View = run->DebugTreeView();
    EXPECT_EQ(Shown(View), QStringList({"0:(0) R+", "1:(1) C1+", "2:(2) Q2+", "0:(5) S5"}));
    // A caption may hold a bracket of its own: "(7)x) y" must end as "y", so the cut is not made
    // at the first closing bracket. A text without an id has to pass through unchanged.
    View.push_back({1, QStringLiteral("(7)x) y"), false});
    View.push_back({1, QStringLiteral("no id"), false});
    TSLDModel::StripTreeNodeIDs(View);
    EXPECT_EQ(Shown(View), QStringList({"0:R+", "1:C1+", "2:Q2+", "0:S5", "1:y", "1:no id"}));
}

TEST(SLDModelLoad, LookUpsClimbTheTreeAndFlagMissingIds)
{
    TRun run;
    ASSERT_TRUE(run->BuildFeederTree({"0:R:::::0", "1:C1:::  Feeder A  ::::", "2:C2::::::",
                                      "3:Q3::::Q.sym:::", "4:Q4:::Own:Q.sym:::"},
                                     {"0:1", "1:2", "2:3", "2:4", "3:7"}));
    // Nodes 3 and 2 have no description, so the climb goes on to node 1 and returns its text
    // without the blanks around it. Node 4 has its own and stops there.
    EXPECT_EQ(run->InheritedDescription(3), "Feeder A");
    EXPECT_EQ(run->InheritedDescription(4), "Own");
    EXPECT_TRUE(run->HasChildren(2));
    EXPECT_FALSE(run->HasChildren(4));
    EXPECT_TRUE(run->HasParent(4));
    EXPECT_FALSE(run->HasParent(0));
    // Node 7 has no data line: its caption says so and the run carries the flag.
    EXPECT_EQ(run->FeederTree[run->FindTreeNodeByID(7)].Text,
              "(7) APPLICATION ERROR: Not found. Can't return Caption from ID=7");
    EXPECT_TRUE(run->AppErrorFlag);
    // Handing in the root's own caption gives the next one, C1; handing in another name gives the
    // root's caption.
    EXPECT_EQ(run->CabinetNameOfPage(0, "R"), "C1");
    EXPECT_EQ(run->CabinetNameOfPage(0, "Cabinet (No name)"), "R");

    // Edges that loop end the climb instead of hanging the run.
    TRun loop;
    ASSERT_TRUE(loop->BuildFeederTree({"0:R:::::0", "1:A::::::", "2:B::::Q.sym:::"},
                                      {"0:1", "2:1", "1:2"}));
    loop->SymbolData[0].DataBesk.clear();
    // The tree is built while the edge 0:1 still stands, and the loop is closed afterwards. Now 1
    // has 2 as its parent and 2 has 1, with no edge left from 0, so a climb without a stop would
    // circle between them.
    loop->ConnSimple[0] = {2, 1};
    EXPECT_TRUE(loop->InheritedDescription(2).isEmpty());
}

TEST(SLDModelLoad, BadLinesNameTheListTheLineAndKeepWhatWasHeld)
{
    TRun run;
    ASSERT_TRUE(run->BuildFeederTree({"0:R:::::0", "1:Q1::::Q.sym:::"}, {"0:1"}));
    // Line numbers in the messages count from 1 within their own list. The last row has no root
    // line, so the added edge would need the left number of the first connection; the error must
    // still name that connection line.
    const struct {
        QStringList Data, Connections;
        const char* Message;
    } rows[] = {
        {{"0:R:::::0", "1:A", "2:B", "x7:Q1:::"},
         {"0:1"},
         "Data line 4: \"x7:Q1:::\" has no number before \":\""},
        {{"0:R:::::0", "1:A"}, {"0:1", "1"}, "Connection line 2: \"1\" has no number before \":\""},
        {{"0:R:::::0", "1:A"},
         {"0:1", "1:z"},
         "Connection line 2: \"1:z\" has no number after \":\""},
        {{"1:A"}, {"q:1"}, "Connection line 1: \"q:1\" has no number before \":\""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Message);
        try {
            run->BuildFeederTree(row.Data, row.Connections);
            ADD_FAILURE() << "no error";
        } catch (const ESLDError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(row.Message));
        }
        // The counts are those of the good load at the top. They show that a load which throws
        // leaves the earlier entries in place and adds nothing of its own.
        EXPECT_EQ(run->SymbolData.size(), 2u);
        EXPECT_EQ(run->ConnSimple.size(), 1u);
    }
    // An empty list is not an error that throws: the call returns false and tells the reporter.
    // Two such calls give the same message twice.
    EXPECT_FALSE(run->BuildFeederTree({}, {"0:1"}));
    EXPECT_FALSE(run->BuildFeederTree({"1:A"}, {}));
    EXPECT_EQ(run.Reporter.Messages,
              QStringList(2, "Missing information on either \"Connections\" or \"Data\".\r\n"
                             "Load som data..."));
    EXPECT_EQ(run->SymbolData.size(), 2u);
}

TEST(SLDModelLoad, CabinetExtentsCoverTheSymbolsBelowTheNode)
{
    TRun run;
    ASSERT_TRUE(run->BuildFeederTree(
        {"0:R:::::0", "1:C1::::::", "2:Q2::::Q.sym:::", "3:C3::::::", "4:S4::::::"},
        {"0:1", "1:2", "0:3", "3:4"}));
    TDiagramSymbols q2 = Box(50000, 200000, 70000, 150000);
    q2.SymbolID = "2";
    TDiagramSymbols far = Box(90000, 200000, 95000, 100000);
    // "4x" is not the text "4", so this box must not count for node 4 and the second cabinet finds
    // no symbol below it.
    far.SymbolID = "4x";
    run->DiagramSymbols = {q2, far};
    TCabinets c1;
    c1.IDInTreeView = 1;
    c1.CabiChildren = 1;
    c1.CabiStartPos = {40000, 220000, 0};
    TCabinets c3 = c1;
    c3.IDInTreeView = 3;
    c3.CabiMoved = true;
    run->Cabinets = {c1, c3};
    run->FillCabinetExtents("Cabinet");
    const TCabinets& a = run->Cabinets[0];
    // The name is what follows the id's bracket, with its leading blank. Width is 70000 - 40000 =
    // 30000 and height 220000 - 150000 = 70000, from the cabinet's start to the right and bottom
    // edges of q2.
    EXPECT_EQ(a.CabiName, " C1");
    EXPECT_EQ(a.CabiLevel, 1);
    EXPECT_EQ(a.CabiWidth, 30000);
    EXPECT_EQ(a.CabiHeight, 70000);
    EXPECT_EQ(a.CabiEndPos.X, 70000);
    EXPECT_EQ(a.CabiEndPos.Y, 150000);
    // No symbol below: the extent stays at the start values.
    const TCabinets& b = run->Cabinets[1];
    EXPECT_EQ(b.CabiEndPos.X, 0);
    EXPECT_EQ(b.CabiEndPos.Y, 2000000);
    // c3 went in with CabiMoved set, so this shows that filling the extents also clears the mark.
    EXPECT_FALSE(b.CabiMoved);
}
