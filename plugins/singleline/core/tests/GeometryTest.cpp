// The primitives and operations on the laid-out lists: lines and their points, symbol moves and
// alignment, the cut search, the clean-up passes, overlaps and gap closing.

#include "plugins/singleline/core/tests/SLDFixtures.h"

#include <gtest/gtest.h>

using namespace sldtest;

TEST(SLDGeometry, LinesRecordTheirEndsOnceEach)
{
    TRun run;
    run->AddDiagramLine(0, 0, 0, 0, 0, 0);
    EXPECT_EQ(run->PointsUsed.size(), 1u);
    run->AddDiagramLine(0, 0, 5000, -3000, 1, 2);
    EXPECT_EQ(run->PointsUsed.size(), 3u);
    const TDiagramLines& l = run->DiagramLines.back();
    EXPECT_EQ(l.LineWidth, 5000);
    EXPECT_EQ(l.LineHeight, 3000);
    EXPECT_EQ(l.LinePage, 2);
    EXPECT_EQ(l.LineColor, 1);
    EXPECT_TRUE(run->PointUseCount(2, 0, 0));
    EXPECT_TRUE(run->PointUseCount(1, 5000, -3000));
    EXPECT_TRUE(run->PointUseCount(0, 1, 1));
    EXPECT_EQ(run->FarthestUsedX(0, 0), 0);
    EXPECT_EQ(run->FarthestUsedX(7000, -3000), 5000);
    // Added without points.
    run->AddHorizontalLine(0, 9000, 0, 20000);
    EXPECT_EQ(run->PointsUsed.size(), 3u);
    EXPECT_EQ(run->MaxXOnY(0), 29000);
    EXPECT_EQ(run->MaxXOnY(77), 0);
}

TEST(SLDGeometry, SymbolsAlignTheirFirstPinOnTheLevelLine)
{
    const struct {
        int PinX;
        int Level;
    } rows[] = {{30000, 50000}, {70000, 50000}, {50000, 50000}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.PinX);
        TRun run;
        run->TreeviewExtInfo = {{0, 0, row.Level, 200000, 0}};
        TDiagramSymbols s = Box(row.PinX - 5000, 190000, row.PinX + 5000, 170000);
        s.SymbolPos = {row.PinX, 180000, 0};
        s.SymbolConPoints = 3;
        s.SymbolConPoint1 = {row.PinX, 190000, 0};
        s.SymbolConPoint2 = {row.PinX, 170000, 0};
        run->DiagramSymbols = {s};
        run->AlignSymbolOnLevel(0, s.SymbolPos, "Q.sym", 0, 180000);
        const TDiagramSymbols& moved = run->DiagramSymbols[0];
        EXPECT_EQ(moved.SymbolConPoint1.X, row.Level);
        EXPECT_EQ(moved.SymbolRect.Left, row.Level - 5000);
        EXPECT_EQ(moved.SymbolPos.Y, 180000);
        EXPECT_EQ(run->LastConPointX, row.PinX);
        EXPECT_EQ(run->LastConPointY, 190000);
        EXPECT_EQ(run->WarningsText, "SymbolName=Q.sym has more than 2 connections...\r\n");
    }
    // Without pins the symbol sits on the level line, which runs through it to the next row.
    TRun run;
    run->TreeviewExtInfo = {{0, 0, 50000, 200000, 0}, {0, 0, 90000, 150000, 0}};
    run->DiagramSymbols = {Box(60000, 185000, 70000, 175000)};
    run->AlignSymbolOnLevel(0, {65000, 180000, 0}, "X.sym", 0, 180000);
    EXPECT_EQ(run->DiagramSymbols[0].SymbolPos.X, 50000);
    EXPECT_EQ(run->DiagramSymbols[0].SymbolPos.Y, 180000);
    EXPECT_EQ(Describe(run->DiagramLines),
              QStringList({"(50000,200000)-(50000,180000)p0", "(50000,180000)-(50000,150000)p0"}));
    EXPECT_EQ(run.Reporter.Warnings, QStringList({"SymbolName=X.sym has no connections..."}));
}

TEST(SLDGeometry, TheCutCrossesFewestLinesAndNoSymbol)
{
    TRun run;
    run->PageWidth = 100000;
    // Two lines across 10..50 mm, one across 50..90 mm; a symbol covers 60..70 mm.
    run->DiagramLines = {Line(10000, 100, 50000, 100), Line(10000, 200, 50000, 200),
                         Line(50000, 300, 90000, 300), Line(0, 400, 2000, 400, 1)};
    run->DiagramSymbols = {Box(60000, 500, 70000, 250)};
    // 11 mm on: one crossing wins over two, the rightmost free candidate among equals.
    EXPECT_EQ(run->FirstLineFarEndX(0), 50000);
    run->DiagramLines.insert(run->DiagramLines.begin(), Line(1000, 50, 1000, 0));
    EXPECT_EQ(run->FirstLineFarEndX(0), 1000);
    EXPECT_EQ(run->FindSplitX(0), 89000);
    run->DiagramSymbols.push_back(Box(71000, 500, 95000, 250));
    EXPECT_EQ(run->FindSplitX(0), 59000);
    EXPECT_FALSE(run->AppErrorFlag);

    // Lines drawn right to left cross nothing: no cut, one message per run.
    TRun reversed;
    reversed->PageWidth = 100000;
    reversed->DiagramLines = {Line(90000, 100, 1000, 100), Line(80000, 200, 2000, 200)};
    EXPECT_EQ(reversed->FindSplitX(0), -1);
    EXPECT_EQ(reversed->FindSplitX(0), -1);
    EXPECT_TRUE(reversed->AppErrorFlag);
    EXPECT_EQ(reversed.Reporter.Messages,
              QStringList({"APPLICATION ERROR: Can't find any verital line, to split page by."}));
}

TEST(SLDGeometry, MergingJoinsContinuedPiecesAndDropsPoints)
{
    TRun run;
    run->MergeAndRemoveDegenerateLines();
    EXPECT_TRUE(run->DiagramLines.empty());
    run->DiagramLines = {Line(5, 5, 10, 7)};
    run->MergeAndRemoveDegenerateLines();
    EXPECT_EQ(run->DiagramLines.size(), 1u);
    run->DiagramLines = {Line(5, 5, 5, 5)};
    run->MergeAndRemoveDegenerateLines();
    EXPECT_TRUE(run->DiagramLines.empty());

    // The second piece continues the first upwards and goes; the third, which moves into its
    // place, is not examined (it would continue the merged first), the fourth joins it.
    run->DiagramLines = {Line(0, 0, 0, 10), Line(0, 10, 0, 20), Line(3, 20, 3, 30),
                         Line(3, 30, 3, 40), Line(7, 7, 7, 7)};
    run->MergeAndRemoveDegenerateLines();
    EXPECT_EQ(Describe(run->DiagramLines), QStringList({"(0,0)-(0,20)p0", "(3,20)-(3,40)p0"}));
}

TEST(SLDGeometry, DanglingHorizontalLinesMoveOrGo)
{
    TRun run;
    const int sx = run->StartX;
    const int sy = run->StartY;
    run->DiagramLines = {
        Line(sx, sy, sx + 20000, sy),           // feed-in: kept without a vertical line
        Line(sx + 20000, sy, sx + 20000, 1000), // vertical at its end
        Line(60000, 5000, 80000, 5000),         // ends nowhere: moved down onto the drop end
        Line(80000, 3000, 80000, 2000),         // a drop whose end 2000 is free
        Line(90000, 7000, 95000, 7000),         // nothing to move to: removed
        Line(60000, 2000, 60000, -5000),        // keeps the moved line's start
    };
    run->RemoveDanglingHorizontalLines();
    EXPECT_EQ(Describe(run->DiagramLines),
              QStringList({QStringLiteral("(%1,%2)-(%3,%2)p0").arg(sx).arg(sy).arg(sx + 20000),
                           QStringLiteral("(%1,%2)-(%1,1000)p0").arg(sx + 20000).arg(sy),
                           "(60000,2000)-(80000,2000)p0", "(80000,3000)-(80000,2000)p0",
                           "(60000,2000)-(60000,-5000)p0"}));
}

TEST(SLDGeometry, LineEndTestsAndLookUps)
{
    TRun run;
    run->DiagramLines = {Line(0, 0, 10, 0), Line(10, 0, 10, -10), Line(30, 5, 20, 5),
                         Line(10, -10, 25, -10)};
    EXPECT_TRUE(run->IsEndOfHorizontalLine({10, 0, 0}));
    EXPECT_TRUE(run->IsEndOfVerticalLine({10, -10, 0}));
    EXPECT_FALSE(run->IsEndOfVerticalLine({0, 0, 0}));
    EXPECT_FALSE(run->IsEndOfHorizontalLine({10, 0, 1}));
    // Line 0 is never reported; a right-to-left line does not end at its second point.
    EXPECT_EQ(run->HorizontalLineEndingAt({10, 0, 0}), 0);
    EXPECT_EQ(run->HorizontalLineEndingAt({20, 5, 0}), 0);
    EXPECT_EQ(run->HorizontalLineEndingAt({25, -10, 0}), 3);
    bool found = false;
    EXPECT_TRUE(TSLDModel::SamePoint(run->OtherEndOfVerticalLine({10, -10, 0}, found),
                                     TKvnPoint3D{10, 0, 0}));
    EXPECT_TRUE(found);
    run->OtherEndOfVerticalLine({3, 3, 0}, found);
    EXPECT_FALSE(found);
    EXPECT_EQ(run->IndexOfVerticalLineAt({10, 0, 0}), 1);
    EXPECT_EQ(run->IndexOfVerticalLineAt({0, 0, 0}), -1);
    int index = 0;
    run->PageWidth = 30;
    EXPECT_TRUE(run->LineAtRightBorder(0, index));
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(run->LineAtRightBorder(1, index));
    EXPECT_EQ(index, 4);
    run->StartX = 0;
    EXPECT_EQ(run->FindLowestXForThisYValue(-10, 0), 10);
    EXPECT_EQ(run->FindLowestXForThisYValue(99, 0), 2000000);
    EXPECT_EQ(run.Reporter.Messages,
              QStringList({"APPLICATION ERROR: With FindLowestXForThisYValue(99,0)"}));
    EXPECT_TRUE(run->AppErrorFlag);
    EXPECT_EQ(run->LastDiagramPage(), 0);
    run->DiagramSymbols = {Box(0, 0, 1, 1, 3)};
    EXPECT_EQ(run->LastDiagramPage(), 3);
    EXPECT_TRUE(TSLDModel::IsNotPhaseSymbol("a/b/Q.sym"));
    EXPECT_FALSE(TSLDModel::IsNotPhaseSymbol("C:\\sym\\sldshowphase.SYM"));
}

TEST(SLDGeometry, OverlapsNeedSpacingAndTouchingCounts)
{
    TRun run;
    run->DiagramSymbols = {Box(0, 100, 10000, 0), Box(10000, 100, 20000, 0)};
    int needed = 0;
    EXPECT_TRUE(run->FindSymbolOverlap(needed));
    EXPECT_GE(needed, 2500);
    run->DiagramSymbols = {Box(0, 100, 10000, 0), Box(4000, 100, 20000, 0)};
    run->OverLapTimes = 1;
    EXPECT_TRUE(run->FindSymbolOverlap(needed));
    EXPECT_EQ(needed, 7500); // 6 mm of overlap is two 2.5 mm steps, plus one
    run->DiagramSymbols = {Box(0, 100, 10000, 0), Box(10001, 100, 20000, 0)};
    EXPECT_FALSE(run->FindSymbolOverlap(needed));
    EXPECT_EQ(needed, 0);
}

TEST(SLDGeometry, DuplicateAndReversedLines)
{
    TRun run;
    // The line ending at (50, 0) that starts further left goes, also when it is the last line.
    run->DiagramLines = {Line(20, 0, 50, 0), Line(0, 5, 0, 9), Line(10, 0, 50, 0)};
    run->RemoveDuplicateLines();
    EXPECT_EQ(Describe(run->DiagramLines), QStringList({"(20,0)-(50,0)p0", "(0,5)-(0,9)p0"}));
    // After a removal the line that moves up is not compared with the same line.
    run->DiagramLines = {Line(20, 0, 50, 0), Line(10, 0, 50, 0), Line(5, 0, 50, 0),
                         Line(1, 0, 50, 0)};
    run->RemoveDuplicateLines();
    EXPECT_EQ(Describe(run->DiagramLines), QStringList({"(20,0)-(50,0)p0", "(5,0)-(50,0)p0"}));

    run->DiagramLines = {Line(90, 4, 10, 4)};
    EXPECT_EQ(run->NormalizeLineDirections(), 1);
    EXPECT_EQ(Describe(run->DiagramLines), QStringList({"(10,4)-(90,4)p0"}));
    EXPECT_EQ(run->DiagramLines[0].LineWidth, 80);

    // Same ends in the same direction: the later copy goes, the last one included.
    run->DiagramLines = {Line(0, 0, 5, 0), Line(5, 0, 0, 0), Line(1, 1, 1, 2), Line(0, 0, 5, 0)};
    run->RemoveDoubleLines();
    EXPECT_EQ(Describe(run->DiagramLines),
              QStringList({"(0,0)-(5,0)p0", "(5,0)-(0,0)p0", "(1,1)-(1,2)p0"}));
}

TEST(SLDGeometry, PagesAlignToTheOriginAndSymbolsCentre)
{
    TRun run;
    run->StartX = 20000;
    run->StartY = 270000;
    run->DiagramLines = {Line(150000, 260000, 150000, 200000, 1), Line(170000, 300000, 90, 9, 0)};
    run->DiagramSymbols = {Box(140000, 210000, 160000, 190000, 1)};
    int dx = 0, dy = 0, minX = 0, maxY = 0;
    run->AlignPageToOrigin(1, dx, dy, minX, maxY);
    EXPECT_EQ(dx, 150000 - 20000 - 20000);
    EXPECT_EQ(dy, 10000);
    EXPECT_EQ(minX, 150000);
    EXPECT_EQ(maxY, 260000);
    EXPECT_EQ(Describe(run->DiagramLines[0]), "(40000,270000)-(40000,210000)p1");
    EXPECT_EQ(run->DiagramSymbols[0].SymbolRect.Left, 30000);
    EXPECT_EQ(run->DiagramSymbols[0].SymbolRect.Top, 220000);
    // A page without a line below the start: nothing moves.
    run->AlignPageToOrigin(0, dx, dy, minX, maxY);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
    EXPECT_EQ(Describe(run->DiagramLines[1]), "(170000,300000)-(90,9)p0");

    // The longer drop shortens by half the difference.
    TRun centre;
    centre->DiagramLines = {Line(0, 100, 0, 60), Line(0, 40, 0, 30)};
    TDiagramSymbols s = Box(-5, 60, 5, 40);
    s.SymbolPos = {0, 50, 0};
    s.SymbolConPoints = 2;
    centre->DiagramSymbols = {s};
    centre->CenterSymbolBetweenLines(0, 1, 0);
    EXPECT_EQ(centre->DiagramSymbols[0].SymbolPos.Y, 65);
    EXPECT_EQ(Describe(centre->DiagramLines), QStringList({"(0,100)-(0,75)p0", "(0,55)-(0,30)p0"}));
    centre->CenterSymbolBetweenLines(-1, 1, 0);
    centre->DiagramSymbols[0].SymbolConPoints = 1;
    centre->CenterSymbolBetweenLines(0, 1, 0);
    EXPECT_EQ(centre->DiagramSymbols[0].SymbolPos.Y, 65);
}

TEST(SLDGeometry, GapsCloseOnlyWhenEveryLineKeepsItsSpace)
{
    // A symbol between two bus lines, hanging on drops from the ends of both.
    auto build = [](TRun& run, int busLeft) {
        run->SpaceWidth = 20000;
        run->DiagramLines = {Line(0, 999, 1, 999),
                             Line(busLeft, 200000, 100000, 200000),
                             Line(100000, 200000, 100000, 180000),
                             Line(100000, 160000, 100000, 100000),
                             Line(busLeft, 100000, 100000, 100000),
                             Line(70000, 300000, 70000, 200000),
                             Line(0, 300000, 0, 200000),
                             Line(0, 100000, 0, 50000)};
        TDiagramSymbols s = Box(95000, 180000, 105000, 160000);
        s.SymbolName = "Q1";
        s.SymbolPos = {100000, 170000, 0};
        s.SymbolConPoints = 2;
        s.SymbolConPoint1 = {100000, 180000, 0};
        s.SymbolConPoint2 = {100000, 160000, 0};
        run->DiagramSymbols = {s};
    };
    TRun wide;
    build(wide, 0);
    wide->CloseHorizontalGaps();
    EXPECT_EQ(wide->MovedSymbol, "SymbolName=Q1   (index 0)\r\n");
    EXPECT_EQ(wide->DiagramSymbols[0].SymbolPos.X, 70000);
    EXPECT_EQ(wide->DiagramSymbols[0].SymbolConPoint1.X, 70000);
    EXPECT_TRUE(wide->LineExists(0, 200000, 70000, 200000));
    EXPECT_TRUE(wide->LineExists(70000, 200000, 70000, 180000));

    // The bus would become shorter than the spacing: refused.
    TRun narrow;
    build(narrow, 60000);
    narrow->CloseHorizontalGaps();
    EXPECT_EQ(narrow->DiagramSymbols[0].SymbolPos.X, 100000);
    EXPECT_EQ(narrow->DiagramLines[1].LineWidth, 40000);
}

TEST(SLDGeometry, SizesAndGeometryComeFromTheTemplates)
{
    TRun run;
    ASSERT_TRUE(
        run->BuildFeederTree({"0:R:::::0", "1:Q1::::Q.sym:::", "2:C2::::::", "3:Q3::::Q.sym:::"},
                             {"0:1", "1:2", "2:3"}));
    TDiagramSymbols t;
    t.SymbolID = "1";
    t.SymbolWidth = 10000;
    t.SymbolHeight = 22000;
    run->SymbolTemplates = {t};
    run->FillSymbolsDimensions();
    ASSERT_EQ(run->SymbolsDimensions.size(), 4u);
    EXPECT_EQ(run->SymbolsDimensions[1].SymH, 22000);
    EXPECT_EQ(run->SymbolsDimensions[2].SymW, -1);
    // No template of its own: the sizes before it stay, but the file has none to give.
    EXPECT_EQ(run->SymbolsDimensions[3].SymH, 22000);
    EXPECT_FALSE(run->SymbolsDimensions[3].Measured);
    EXPECT_EQ(run->GetMaxHeightInLevel(1), 22000);
    EXPECT_FALSE(run->AppErrorFlag);
    EXPECT_EQ(run->GetMaxHeightInLevel(3), 0);
    EXPECT_TRUE(run->AppErrorFlag);
    EXPECT_EQ(run.Reporter.Messages, QStringList({"Error in GetMaxHeightInLevel"}));
    EXPECT_EQ(run->MaxTreeLevel(), 3);
    EXPECT_EQ(run->SymbolFileOfID(8), "APPLICATION ERROR: Not found. Can't return Name from ID=8");

    TDiagramSymbols s = Box(0, 0, 0, 0);
    s.SymbolPos = {50000, 60000, 0};
    s.SymbolConPoints = 2;
    s.SymBolCon1Correction = 10000;
    s.SymBolCon2Correction = -10000;
    s.SymbolRectXCorrection = 5000;
    s.SymbolWidth = 10000;
    TDiagramSymbols one = s;
    one.SymbolConPoints = 1;
    run->DiagramSymbols = {s, one};
    run->UpdateSymbolGeometry(1);
    EXPECT_EQ(run->DiagramSymbols[0].SymbolConPoint1.Y, 70000);
    EXPECT_EQ(run->DiagramSymbols[0].SymbolConPoint2.Y, 50000);
    EXPECT_EQ(run->DiagramSymbols[0].SymbolRect.Left, 0);
    run->UpdateSymbolGeometry(2);
    EXPECT_EQ(run->DiagramSymbols[0].SymbolRect.Left, 45000);
    EXPECT_EQ(run->DiagramSymbols[0].SymbolRect.Right, 55000);
    EXPECT_EQ(run->DiagramSymbols[1].SymbolConPoint1.Y, 0);
    EXPECT_EQ(run->DiagramSymbols[1].SymbolRect.Left, 0);
}
