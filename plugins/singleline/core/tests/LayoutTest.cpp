// The feeder tree laid out in rows: the feed-in, symbol placement on the grid, drops and bus
// lines, cabinets, repeated components and symbols the host cannot place.

#include "plugins/singleline/core/tests/SLDFixtures.h"

#include <gtest/gtest.h>

using namespace sldtest;

namespace {

int CountSymbols(const TSLDModel& m, const QString& id)
{
    int n = 0;
    for (const TDiagramSymbols& s : m.DiagramSymbols)
        n += s.SymbolID == id ? 1 : 0;
    return n;
}

} // namespace

TEST(SLDLayout, OnlyTheRootGivesTheFeedInLine)
{
    TRun run;
    TSymbolData root;
    root.DataCaption = "R";
    run->SymbolData = {root};
    run->FeederTree = {{0, -1, 0, "(0) R"}};
    run->ResetLayout();
    run->MeasureSymbolTemplates(run.Source);
    run->ComputeRows();
    run->FillSymbolsDimensions();
    run->PlaceTreeSymbols(run.ErrorText);
    EXPECT_TRUE(run->TreeviewExtInfo.empty());
    EXPECT_TRUE(run->DiagramSymbols.empty());
    EXPECT_EQ(Describe(run->DiagramLines), QStringList({"(20000,270000)-(40000,270000)p0"}));
    EXPECT_TRUE(run->PointsUsed.empty());
    EXPECT_TRUE(run.ErrorText.isEmpty());
}

TEST(SLDLayout, RowsAndSymbolsSnapToTheGridOnlyUpwards)
{
    const struct {
        int StartY, Height, SymbolY;
    } rows[] = {
        {270000, 20000, 240000}, // 270 - (10 + 20) is on the grid
        {270000, 23000, 240000}, // 238.5 raised to 240
        {20000, 23000, -11500},  // a negative remainder stays
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.SymbolY);
        TRun run;
        run->StartY = row.StartY;
        run.Source.Shapes["W.sym"] = {30000, row.Height, 2};
        run.Layout({"0:R:::::0", "1:Q1::::W.sym:::"}, {"0:1"});
        ASSERT_EQ(run->TreeviewExtInfo.size(), 1u);
        const TTreeviewExtInfo& r = run->TreeviewExtInfo[0];
        EXPECT_EQ(r.PositionOfY, row.StartY);
        EXPECT_EQ(r.MaxHeight, 40000);
        ASSERT_EQ(run->DiagramSymbols.size(), 1u);
        const TDiagramSymbols& s = run->DiagramSymbols[0];
        // The first pin is on the row line 20 mm right of the feed-in.
        EXPECT_EQ(s.SymbolConPoint1.X, 40000);
        EXPECT_EQ(s.SymbolPos.Y, row.SymbolY);
        EXPECT_EQ(s.SymbolRect.Left, 40000 - 15000);
        EXPECT_EQ(r.PositionOfX, 55000 + 20000);
    }
}

TEST(SLDLayout, RowsStackByTheTallestSymbolAbove)
{
    TRun run;
    run.Source.Shapes["T.sym"] = {10000, 36000, 2};
    run.Layout({"0:R:::::0", "1:Q1::::T.sym:::", "2:Q2::::Q.sym:::", "3:Q3::::Q.sym:::"},
               {"0:1", "1:2", "1:3"});
    ASSERT_EQ(run->TreeviewExtInfo.size(), 2u);
    EXPECT_EQ(run->TreeviewExtInfo[1].MaxHeight, 36000 + 40000);
    EXPECT_EQ(run->TreeviewExtInfo[1].PositionOfY, 270000 - 76000);
    EXPECT_EQ(run->TreeviewExtInfo[1].PriorY, 270000);
    // Q1's second pin drops to the next row; centred between its drops (17 and 23 mm) it
    // moves 3 mm down with their inner ends. Q2 and Q3 hang from it and a bus joins them.
    const TDiagramSymbols& q1 = run->DiagramSymbols[0];
    EXPECT_EQ(q1.SymbolPos.Y, 235000 - 3000);
    EXPECT_TRUE(run->LineExists(40000, 270000, 40000, 250000));
    EXPECT_TRUE(run->LineExists(40000, 214000, 40000, 194000));
    const TDiagramSymbols& q2 = run->DiagramSymbols[1];
    const TDiagramSymbols& q3 = run->DiagramSymbols[2];
    EXPECT_EQ(q2.SymbolConPoint1.X, q1.SymbolConPoint1.X);
    EXPECT_GT(q3.SymbolConPoint1.X, q2.SymbolRect.Right);
    EXPECT_TRUE(run->LineExists(q2.SymbolConPoint1.X, 194000, q3.SymbolConPoint1.X, 194000));
    EXPECT_TRUE(run->WarningsText.isEmpty());
    EXPECT_EQ(run->SymbolIDs.size(), 3u);
}

TEST(SLDLayout, OnePinSymbolsFeedNoRowButTheirChildrenStartUnderThem)
{
    TRun run;
    run.Source.Shapes["P.sym"] = {10000, 10000, 1};
    run.Layout({"0:R:::::0", "1:Q1::::Q.sym:::", "2:Q2::::P.sym:::", "3:Q3::::Q.sym:::"},
               {"0:1", "0:2", "2:3"});
    ASSERT_EQ(run->DiagramSymbols.size(), 3u);
    const TDiagramSymbols& p = run->DiagramSymbols[1];
    const TDiagramSymbols& child = run->DiagramSymbols[2];
    EXPECT_EQ(p.SymbolConPoints, 1);
    for (const TDiagramLines& l : run->DiagramLines)
        EXPECT_FALSE(TSLDModel::SamePoint(l.LinePoint1, p.SymbolConPoint2) &&
                     l.LinePoint2.Y < p.SymbolConPoint2.Y)
            << Describe(l).toStdString();
    EXPECT_EQ(child.SymbolConPoint1.X, p.SymbolConPoint1.X);
}

TEST(SLDLayout, CabinetsOpenAGroupOnTheParentRow)
{
    TRun run;
    run.Layout({"0:R:::::0", "1:C1::::::", "2:Q2::::Q.sym:::", "3:C3::::::", "4:Q4::::Q.sym:::"},
               {"0:1", "1:2", "0:3", "3:4"});
    ASSERT_EQ(run->Cabinets.size(), 2u);
    const TCabinets& c = run->Cabinets[0];
    const TDiagramSymbols& q2 = run->DiagramSymbols[0];
    EXPECT_EQ(c.IDInTreeView, 1);
    EXPECT_EQ(c.CabiChildren, 1);
    EXPECT_EQ(c.CabiStartPos.X, q2.SymbolConPoint1.X);
    EXPECT_EQ(c.CabiStartPos.Y, q2.SymbolConPoint1.Y + 20000);
    EXPECT_EQ(run->Cabinets[1].IDInTreeView, 3);
    EXPECT_EQ(run->LastSignalID, 3);
    EXPECT_FALSE(run->OpenCabinetNext);
    int cabinetLines = 0;
    for (const TDiagramLines& l : run->DiagramLines)
        cabinetLines += l.LineColor == 1 ? 1 : 0;
    EXPECT_GE(cabinetLines, 2);
    run->FillCabinetExtents("Cabinet");
    EXPECT_EQ(run->Cabinets[0].CabiName, " C1");
    EXPECT_EQ(run->Cabinets[0].CabiEndPos.X, q2.SymbolRect.Right);

    // A cabinet id that also ends a feeder has no row to open: warned, not placed.
    TRun leaf;
    leaf.Layout(
        {"0:R:::::0", "1:C1::::::", "2:Q2::::Q.sym:::", "3:Q3::::Q.sym:::", "4:Q4::::Q.sym:::"},
        {"0:1", "1:2", "0:3", "3:4", "4:1"});
    EXPECT_EQ(leaf->WarningsText, "SymbolName=C1 is a cabinet without row...\r\n");
    EXPECT_EQ(leaf->Cabinets.size(), 1u);
}

TEST(SLDLayout, RepeatedComponentsAreDrawnOnceWhenMerged)
{
    const QStringList data = {"0:R:::::0",
                              "1:Q1::::Q.sym:::", "2:Q2::::Q.sym:::", "3:Q3::::Q.sym:::"};
    const QStringList connections = {"0:1", "1:2", "0:3", "3:2"};
    TRun separate;
    separate->MergeRepeatedIDs = false;
    separate.Layout(data, connections);
    EXPECT_EQ(CountSymbols(*separate, "2"), 2);

    TRun merged;
    merged.Layout(data, connections);
    EXPECT_EQ(CountSymbols(*merged, "2"), 1);
    ASSERT_EQ(merged->ProcessedSymbolsSimple.size(), 3u);
    // The second occurrence is one line from its row's X (under Q3) to the end of the first
    // drawing's run.
    const TDiagramLines join = merged->DiagramLines.back();
    const TKvnPoint3D end = merged->ProcessedSymbolsSimple[1].AtCord;
    const TDiagramSymbols& q3 = merged->DiagramSymbols.back();
    EXPECT_EQ(q3.SymbolID, "3");
    EXPECT_EQ(Describe(join), Describe(Line(q3.SymbolConPoint1.X, end.Y, end.X, end.Y)));
    EXPECT_EQ(Describe(join), "(65000,210000)-(40000,210000)p0");
    // From now on the run of the first drawing reaches the join's start.
    EXPECT_EQ(merged->RepeatedSymbolEnd(2).X, 65000);
}

TEST(SLDLayout, ASymbolTheHostCannotPlaceStopsMeasuring)
{
    TRun run;
    run.Source.Shapes["A.sym"] = {10000, 10000, 2};
    run.Source.Shapes["C.sym"] = {10000, 10000, 2};
    run.Layout({"0:R:::::0", "1:QA::::A.sym:::", "2:QB::::B.sym\u00a73:::", "3:QC::::C.sym:::"},
               {"0:1", "0:2", "0:3"});
    EXPECT_EQ(run.Source.Placed, QStringList({"A.sym", "B.sym|3"}));
    EXPECT_EQ(run.Reporter.Messages, QStringList({"Can't find symbol: B.sym"}));
    EXPECT_TRUE(run->AppErrorFlag);
    EXPECT_EQ(run.ErrorText, "Can't find symbol:\r\nB.sym\r\nCan't find symbol:\r\nC.sym\r\n");
    ASSERT_EQ(run->DiagramSymbols.size(), 1u);
    EXPECT_EQ(run->DiagramSymbols[0].SymbolID, "1");
    // The state is cut off the file name of the data entry.
    EXPECT_EQ(run->SymbolData[2].DataFileName, "B.sym");
    EXPECT_EQ(run->SymbolData[2].SymbolState, "3");
}
