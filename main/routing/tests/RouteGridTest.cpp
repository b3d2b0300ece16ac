/*
 * Checks the route grid in three stages: collecting a page's obstacles, building the network of
 * positions along box lines, and finding a path between two points. Path tests either write the
 * obstacle rectangles by hand or collect them from a test page, and those that use trays call
 * InitRouteGridFromPage first, since that builds the network the search runs on. Expected paths
 * are compared point by point, so ties, doubled points and fallbacks are part of what is fixed
 * here. Coordinates are in thousandths of a millimetre.
 */
#include "routing/RouteGrid.h"
#include "routing/TestRoutePage.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// A page rectangle as the page reports it (Top >= Bottom) from left, bottom, right, top.
TKvnRect Box(Integer L, Integer B, Integer R, Integer T)
{
    // The page's rectangle is ordered left, top, right, bottom. Obstacle rectangles have the lower
    // Y second, so those written by hand below do not go through this helper.
    return {L, T, R, B};
}

TRouteOptions Plain(Integer AMargin = 0)
{
    // Only the step, the margin and the choice of the shortest route are set; everything else
    // keeps its default.
    TRouteOptions O;
    O.GridStep = 5000;
    O.ObstacleMargin = AMargin;
    O.PickShortest = true;
    return O;
}

DimensionArray Collect(TRouteGrid& G, const TTestRoutePage& P)
{
    return G.CollectRouteObstacles(P, nullptr, true, true, true, true, true);
}

} // namespace

TEST(RouteGridRoutines, SnapRoundAndStyles)
{
    struct Row {
        Integer A, Step, Want;
    };
    // A remainder of exactly half the step rounds down: 750 leaves 250 and gives 500, while 751
    // leaves 251 and gives 1000. Negative values are cut towards zero, so -751 gives -500.
    for (const Row& R : {Row{750, 500, 500}, Row{751, 500, 1000}, Row{-751, 500, -500},
                         Row{-1751, 500, -1500}, Row{2500, 5000, 0}, Row{2501, 5000, 5000}}) {
        SCOPED_TRACE(testing::Message() << R.A << " step " << R.Step);
        EXPECT_EQ(SnapToStep(R.A, R.Step), R.Want);
    }
    EXPECT_EQ(RoundHalfUp(2.5), 3);
    EXPECT_EQ(RoundHalfUp(2.49), 2);
    // Half is added and the fraction then cut off: -2.7 becomes -2.2 and so -2, not -3.
    EXPECT_EQ(RoundHalfUp(-2.7), -2);
    EXPECT_TRUE(IsRouteBoxLineStyle(ls_SolidBox));
    EXPECT_TRUE(IsRouteBoxLineStyle(ls_RoundBox));
    EXPECT_TRUE(IsRouteBoxLineStyle(ls_DashedBox));
    EXPECT_FALSE(IsRouteBoxLineStyle(ls_Free6));
    EXPECT_FALSE(IsRouteBoxLineStyle(ls_Solid));
    EXPECT_EQ(RouteScaleFactor(2.0f), 1); // an enlarging page
    // The factor is the inverse of the scale but at least 1. Without that bound an enlarging page
    // would get 0, and with it a grid step of 0.
    EXPECT_EQ(RouteScaleFactor(0.1f), 10);
    EXPECT_EQ(PointToPointRouteOptions(2.0f).GridStep, 5000);
}

TEST(RouteGridCollect, ObstaclesOfSymbolsLinesTraysAndTexts)
{
    TTestRoutePage P;
    P.XRuler = 40000;
    P.AddSymbol(Box(0, 0, 10000, 5000), st_Relay);
    const int S = P.AddSymbol(Box(20000, 0, 30000, 5000), st_Signal);
    // Of the three texts only K1 counts: this one is blank, and K2 has an empty rectangle.
    P.Symbols[size_t(S)].Texts.push_back({QStringLiteral("  "), Box(1, 1, 2, 2)});
    P.Symbols[size_t(S)].Texts.push_back({QStringLiteral("K1"), Box(20000, 6000, 22000, 7000)});
    P.Symbols[size_t(S)].Texts.push_back({QStringLiteral("K2"), TKvnRect{}});
    TTestRoutePin Pin;
    Pin.Texts[rpt_Name] = TRouteText{QStringLiteral(" "), Box(0, 0, 1, 1)};
    Pin.Texts[rpt_Function] = TRouteText{QStringLiteral("F"), Box(0, 0, 1, 1)};
    P.Symbols[size_t(S)].Pins.push_back(Pin);
    P.AddLine({{0, 0, 0}, {0, 9000, 0}, {4000, 9000, 0}, {6000, 12000, 0}});
    P.AddLine({{0, 0, 0}, {100, 100, 0}}, ls_Solid, false);
    // Half of the width 1001 in whole numbers is 500, and the straight piece grows by that on all
    // sides.
    P.AddLine({{0, 50000, 0}, {20000, 50000, 0}, {30000, 60000, 0}}, ls_EmptyBox, true, 1001);

    TRouteGrid G;
    const DimensionArray D = Collect(G, P);
    // The order is symbols, line pieces, box line, text. The line added with false gives nothing.
    // The indexes below rely on this order, so a wrong count ends the test here.
    ASSERT_EQ(D.size(), 2u + 3u + 1u + 1u);
    // The first symbol carries the relay bound, the other -1.
    EXPECT_TRUE(D[0].ReleBoundSet);
    EXPECT_EQ(D[0].ReleLowestY, 40000);
    EXPECT_EQ(D[1].ReleLowestY, -1);
    EXPECT_TRUE(D[1].SymbolTypeIsSignal);
    EXPECT_EQ(D[0].ThisRect, (TKvnRect{0, 0, 10000, 5000}));
    // The direction is 1 for a horizontal piece, 2 for a vertical one and 3 for a slanted one.
    EXPECT_EQ(D[2].PrintLineDirection, 2);
    EXPECT_EQ(D[3].PrintLineDirection, 1);
    EXPECT_EQ(D[4].PrintLineDirection, 3);
    EXPECT_EQ(D[4].ThisRect, (TKvnRect{4000, 9000, 6000, 12000}));
    // The box line: half width 500, the slanted piece adds nothing.
    EXPECT_TRUE(D[5].CableTray);
    EXPECT_EQ(D[5].CableThick, 500);
    EXPECT_EQ(D[5].ThisRect, (TKvnRect{-500, 49500, 20500, 50500}));
    EXPECT_EQ(D[5].ReleLowestY, 0);
    // Only the second symbol text; the blank pin name keeps the pin's texts out.
    EXPECT_TRUE(D[6].TextToSignalSymbol);
    EXPECT_FALSE(D[6].ReleBoundSet);
}

TEST(RouteGridNetwork, StepsByScaleAndPageType)
{
    struct Row {
        TDocPageType Type;
        float Scale;
        Integer Snap, Want;
    };
    // With the same snap, halving the scale doubles the step on a ground plan. The isometric row
    // gives 500 despite its snap of 2500, and the schematic rows take the snap itself, or 500 when
    // it is 0.
    for (const Row& R : {Row{pt_GroundPlane, 0.2f, 2500, 5000},
                         Row{pt_GroundPlane, 0.1f, 2500, 10000}, Row{pt_ISOmetric, 1, 2500, 500},
                         Row{pt_Schematic, 2, 2500, 2500}, Row{pt_Schematic, 1, 0, 500}}) {
        SCOPED_TRACE(testing::Message() << R.Type << " scale " << R.Scale);
        TTestRoutePage P;
        P.Type = R.Type;
        P.PageScale = R.Scale;
        P.DiaSnap = P.GrpSnap = R.Snap;
        TRouteGrid G;
        G.InitRouteGridFromPage(P);
        EXPECT_EQ(G.NetworkStep(), R.Want);
        EXPECT_TRUE(G.TrayNodes().empty());
    }
}

TEST(RouteGridNetwork, CrossingBoxLinesMergeIntoOneJunction)
{
    TTestRoutePage P;
    P.GrpSnap = 5000;
    P.AddLine({{0, 10000, 0}, {20000, 10000, 0}}, ls_EmptyBox, true, 2000);
    P.AddLine({{10000, 0, 0}, {10000, 20000, 0}}, ls_EmptyBox, true, 2000);
    TRouteGrid G;
    G.InitRouteGridFromPage(P);
    int AtCrossing = 0;
    for (const TGridPosition& N : G.TrayNodes())
        if (N.X == 10000 && N.Y == 10000) {
            ++AtCrossing;
            EXPECT_TRUE(N.IsLineStartStopPoint);
            // Two neighbours come from each line, so a route can turn from one tray into the other
            // here.
            EXPECT_EQ(N.Neighbors.size(), 4u);
        }
    EXPECT_EQ(AtCrossing, 1);
    // At a step of 5000 each line has 5 positions; the shared one counts once, so 5 + 5 - 1 = 9.
    EXPECT_EQ(G.TrayNodes().size(), 9u);
}

TEST(RouteGridSearch, LRouteStraightLineAndZ)
{
    TRouteGrid G;
    const DimensionArray None;
    // Both L's free: horizontal first.
    EXPECT_EQ(G.FindRoutePath(None, 0, 0, 0, 20000, 10000, 0, Plain()),
              (TReturnArray{{0, 0, 0}, {20000, 0, 0}, {20000, 10000, 0}}));
    // One vertical line: the bend on the start is dropped.
    EXPECT_EQ(G.FindRoutePath(None, 0, 0, 0, 0, 10000, 0, Plain()),
              (TReturnArray{{0, 0, 0}, {0, 10000, 0}}));
    TRouteOptions O = Plain();
    O.AppendLength = true;
    // The last entry is no point but the length in all three coordinates: 100 down, 20000 across
    // and 10000 up the page give 30100. A caller has to take it off before drawing. The end
    // appears twice, once on the routing level and once as given.
    EXPECT_EQ(G.FindRoutePath(None, 0, 0, 100, 20000, 10000, 0, O),
              (TReturnArray{{0, 0, 100},
                            {0, 0, 0},
                            {20000, 0, 0},
                            {20000, 10000, 0},
                            {20000, 10000, 0},
                            {30100, 30100, 30100}}));
}

TEST(RouteGridSearch, FourPointTiesTakeTheMiddleOfTheCorridor)
{
    DimensionArray D(2);
    D[0].ThisRect = {-500, 1000, 500, 30000};    // wall above the start
    D[1].ThisRect = {17000, -1000, 40000, 1000}; // wall on the start's row
    TRouteGrid G;
    // The walls block both L routes, which leaves a vertical piece at X 5000, 10000 or 15000. All
    // three are equally long, and the middle one is taken.
    TReturnArray R = G.FindRoutePath(D, 0, 0, 0, 20000, 20000, 0, Plain());
    EXPECT_EQ(R, (TReturnArray{{0, 0, 0}, {10000, 0, 0}, {10000, 20000, 0}, {20000, 20000, 0}}));
    // Two equal routes: the second.
    D.push_back({});
    // This block closes X 15000, so 5000 and 10000 remain.
    D[2].ThisRect = {14000, 9000, 16000, 11000};
    R = G.FindRoutePath(D, 0, 0, 0, 20000, 20000, 0, Plain());
    EXPECT_EQ(R[1].X, 10000);
}

TEST(RouteGridSearch, StartInsideASymbolIsNudgedRight)
{
    DimensionArray D(2);
    D[0].ThisRect = {0, 0, 1000, 1000};
    D[1].ThisRect = {-3000, 0, -1000, 1000};
    TRouteGrid G;
    // A move of 2500 to the left would end at -2000, inside the second rectangle; to the right it
    // ends at 3000, which is free. The given start stays the first point.
    const TReturnArray R = G.FindRoutePath(D, 500, 500, 0, 20000, 500, 0, Plain());
    ASSERT_GE(R.size(), 3u);
    EXPECT_EQ(R[0], (TKvnPoint3D{500, 500, 0}));
    EXPECT_EQ(R[1], (TKvnPoint3D{3000, 500, 0}));
    EXPECT_EQ(R.back(), (TKvnPoint3D{20000, 500, 0}));
}

TEST(RouteGridSearch, MendedFaults)
{
    TRouteGrid G;
    DimensionArray Wall(1);
    Wall[0].ThisRect = {8000, -40000, 12000, 40000};
    // A route left of the origin detours round the wall instead of failing.
    TReturnArray R = G.FindRoutePath(Wall, -3000, 0, 0, 20000, 0, 0, Plain(2500));
    // Two points would be the straight line through the wall, the result of a failed search, so
    // more than two prove a detour.
    EXPECT_GT(R.size(), 2u);
    // An enlarging page routes with a real step.
    R = G.FindRoutePath(Wall, 0, 0, 0, 20000, 0, 0, PointToPointRouteOptions(2.0f));
    EXPECT_GT(R.size(), 2u);
    // A far-off object: the bounded lattice gives up at once with the straight line.
    DimensionArray Far = Wall;
    Far.push_back({});
    // Reaching this object at a step of 5000 would take 400000 positions along each axis, far too
    // many to build.
    Far.back().ThisRect = {2000000000, 2000000000, 2000001000, 2000001000};
    R = G.FindRoutePath(Far, 0, 0, 0, 20000, 0, 0, Plain(2500));
    EXPECT_EQ(R, (TReturnArray{{0, 0, 0}, {20000, 0, 0}}));

    // A page without symbols routes below 2.5 mm; a relay bound keeps the lattice above it.
    TTestRoutePage P;
    P.Texts.push_back({QStringLiteral("T"), Box(8000, -40000, 12000, 40000)});
    DimensionArray D = Collect(G, P);
    R = G.FindRoutePath(D, 0, -20000, 0, 20000, -20000, 0, Plain(2500));
    EXPECT_GT(R.size(), 2u);
    P.AddSymbol(Box(-100000, -100000, -90000, -90000), st_Relay);
    P.XRuler = 10000;
    D = Collect(G, P);
    R = G.FindRoutePath(D, 0, 20000, 0, 20000, 20000, 0, Plain(2500));
    ASSERT_GT(R.size(), 2u);
    // The wall reaches from -40000 to 40000, so with the lower side closed the only way round it
    // is over the top.
    for (const TKvnPoint3D& Point : R)
        EXPECT_GE(Point.Y, 2500);
}

TEST(RouteGridTrays, RouteAlongATrayAndMessagesThroughTheHandler)
{
    TTestRoutePage P;
    P.GrpSnap = 5000;
    P.AddLine({{0, 0, 0}, {50000, 0, 0}}, ls_EmptyBox, true, 2000);
    P.AddSymbol(Box(-200000, 20000, 300000, 400000));
    TRouteGrid G;
    G.InitRouteGridFromPage(P);
    const DimensionArray D = Collect(G, P);
    TRouteOptions O = PointToPointRouteOptions(1);
    TReturnArray R = G.FindRoutePath(D, 10000, 0, 0, 40000, 0, 0, O);
    // The ends lie on tray positions, so each appears twice, as the given point and as the
    // position. The positions between them on the straight run are left out.
    EXPECT_EQ(R, (TReturnArray{{10000, 0, 0}, {10000, 0, 0}, {40000, 0, 0}, {40000, 0, 0}}));
    EXPECT_TRUE(G.TrayMode());

    QStringList Messages;
    SetRouteDiagnosticsProc([&Messages](const QString& T) { Messages << T; });
    // The start lies deep inside the large symbol and cannot reach the tray; a message is
    // reported, yet a route still comes back.
    R = G.FindRoutePath(D, 25000, 250000, 0, 40000, 0, 0, O);
    // The handler refers to a local list, so it is removed right after the call.
    SetRouteDiagnosticsProc({});
    EXPECT_EQ(Messages, QStringList{QStringLiteral("start and stop not in array")});
    EXPECT_FALSE(R.empty());
}

TEST(RouteGridTrays, EndsBesideTheTrayShortcutAndAnUnreachableEnd)
{
    TTestRoutePage P;
    P.GrpSnap = 5000;
    P.AddLine({{0, 0, 0}, {100000, 0, 0}}, ls_EmptyBox, true, 2000);
    // A closed ring of walls well off the tray.
    P.AddSymbol(Box(40000, 40000, 60000, 41000));
    P.AddSymbol(Box(40000, 59000, 60000, 60000));
    P.AddSymbol(Box(40000, 40000, 41000, 60000));
    P.AddSymbol(Box(59000, 40000, 60000, 60000));
    TRouteGrid G;
    G.InitRouteGridFromPage(P);
    const DimensionArray D = Collect(G, P);
    TRouteOptions O = PointToPointRouteOptions(1);
    // Over the tray the way is 3000 + 60000 + 3000 = 66000, straight across only 60000; with the
    // shortcut off the longer way along the tray is expected.
    O.AllowTrayShortcut = false;

    // 3 mm beside the tray: in to the nearest node, along the tray, out to the given end.
    TReturnArray R = G.FindRoutePath(D, 20000, 3000, 0, 80000, 3000, 0, O);
    EXPECT_EQ(
        R, (TReturnArray{
               {20000, 3000, 0}, {20000, 0, 0}, {80000, 0, 0}, {80000, 0, 0}, {80000, 3000, 0}}));
    // In this test shape 1 is a route along the tray, 2 the direct route and 0 the straight line
    // after a failure.
    EXPECT_EQ(G.LastShape(), 1);

    // Far from the tray and close together: the direct route, horizontal first.
    O.AllowTrayShortcut = true;
    // The tray would cost 30000 + 5000 + 35000 = 70000 against 10000 directly.
    R = G.FindRoutePath(D, 20000, 30000, 0, 25000, 35000, 0, O);
    EXPECT_EQ(R, (TReturnArray{{20000, 30000, 0}, {25000, 30000, 0}, {25000, 35000, 0}}));
    EXPECT_EQ(G.LastShape(), 2);

    // An end inside the ring reaches no node: the message, then the straight line.
    QStringList Messages;
    SetRouteDiagnosticsProc([&Messages](const QString& T) { Messages << T; });
    R = G.FindRoutePath(D, 20000, 0, 0, 50000, 50000, 7, O);
    SetRouteDiagnosticsProc({});
    EXPECT_EQ(Messages, QStringList{QStringLiteral("End NOT Found\r\n")});
    // The fallback keeps the given end unchanged, its Z of 7 included.
    EXPECT_EQ(R, (TReturnArray{{20000, 0, 0}, {50000, 50000, 7}}));
    EXPECT_EQ(G.LastShape(), 0);
}

TEST(RouteGridSearch, SignalSymbolsAtTheEndsDoNotBlock)
{
    TTestRoutePage P;
    const int S = P.AddSymbol(Box(-2000, -2000, 2000, 2000), st_Signal);
    P.Symbols[size_t(S)].Texts.push_back({QStringLiteral("L1"), Box(2000, 1000, 6000, 3000)});
    P.AddSymbol(Box(8000, -20000, 12000, 20000));
    TRouteGrid G;
    const DimensionArray D = Collect(G, P);
    const TReturnArray R = G.FindRoutePath(D, 500, 500, 0, 20000, 500, 0, Plain(2500));
    // The route leaves from inside the signal symbol and its text without a nudge.
    ASSERT_GE(R.size(), 4u);
    EXPECT_EQ(R.front(), (TKvnPoint3D{500, 500, 0}));
    EXPECT_TRUE(R[1].X == 500 || R[1].Y == 500);
    // 3000 is where a start inside an ordinary symbol is moved to, as the nudge test shows.
    EXPECT_NE(R[1].X, 3000);
}

TEST(RouteGridNetwork, AHugeBoxLineGivesNoNetworkInsteadOfMillionsOfPositions)
{
    TTestRoutePage P;
    P.Type = pt_ISOmetric; // network step 500
    // At a step of 500 this line would need 1.2 million positions.
    P.AddLine({{0, 0, 0}, {600000000, 0, 0}}, ls_EmptyBox, true, 2000);
    TRouteGrid G;
    G.InitRouteGridFromPage(P);
    EXPECT_TRUE(G.TrayNodes().empty());
    // Routes on the page fall back to the straight line.
    const DimensionArray D = Collect(G, P);
    EXPECT_EQ(G.FindRoutePath(D, 0, 5000, 0, 20000, 9000, 0, PointToPointRouteOptions(1)).size(),
              2u);
}
