// The line generator on hand-made symbol tables: nets, lanes, route cases, detours, spreading,
// correction and the pieces to draw.

#include "plugins/panel/core/PanelLines.h"

#include <gtest/gtest.h>

using namespace panel;

namespace {

TPoint3D P(int x, int y)
{
    return {x, y, 0};
}

// A module symbol 18000 wide, its connections at the top and the bottom of its centre line.
TArraySymbol Module(int x, int y, unsigned panel = 1, int rail = 0, int half = 20000)
{
    TArraySymbol s;
    s.MyRects = {x - 9000, y + half, x + 9000, y - half};
    s.MyPosition = P(x, y);
    s.MyPanel = panel;
    s.RailNumber = rail;
    s.TopRailY = y + half;
    s.BottomRailY = y - half;
    s.ConnPoints = {P(x, y + half), P(x, y - half)};
    return s;
}

TArraySymbol Rail(const TDrawRect& r)
{
    TArraySymbol s;
    s.IsAPanelRail = true;
    s.MyRects = r;
    return s;
}

TArOfPoint3d Points(const TArOfPoint3d& route)
{
    return TArOfPoint3d(route.begin(), route.begin() + TLineRouter::RouteLength(route));
}

TMyPoints Buffer(const TArOfPoint3d& points)
{
    TMyPoints r;
    r.MyPoints = points;
    r.MyPoints.resize(RouteSlots);
    return r;
}

struct Lines : ::testing::Test {
    TLineRouter R;
    QStringList Shown;
    Lines()
    {
        R.ShowMessage = [this](const String& t) { Shown << t; };
    }
    void Nets(std::initializer_list<std::vector<TArOfPoint3d>> nets)
    {
        R.MyNet.clear();
        for (const auto& routes : nets) {
            TMyNet n;
            for (const auto& r : routes)
                n.MyLine.push_back(Buffer(r));
            R.MyNet.push_back(n);
        }
    }
    TArOfPoint3d Route(int n, int q)
    {
        return Points(R.MyNet[size_t(n)].MyLine[size_t(q)].MyPoints);
    }
};

} // namespace

TEST_F(Lines, WantedLinesAndNetLevels)
{
    R.AddWantedLine(P(0, 100), P(10, 200));
    // The same two ends either way round are one line.
    R.AddWantedLine(P(10, 200), P(0, 100));
    R.AddWantedLine(P(0, 100), P(20, 200));
    R.AddWantedLine(P(0, 50), P(30, 200));
    R.AddWantedLine(P(0, 100), P(40, 200));
    ASSERT_EQ(R.LinesToBeDrawn.size(), 4u);
    EXPECT_EQ(R.LinesToBeDrawn[0].NetLevel, -1);
    EXPECT_TRUE(R.LinesToBeDrawn[0].Point1IsUp);
    R.CalculateNetLevels();
    std::vector<int> levels;
    for (const auto& l : R.LinesToBeDrawn)
        levels.push_back(l.NetLevel);
    // One feeder connection is one net; its other connection starts the next.
    EXPECT_EQ(levels, (std::vector<int>{1, 1, 2, 1}));
}

TEST(LinesRules, NeedsConnectionLine)
{
    const std::pair<const char*, bool> cases[] = {
        {"", true},    {"0", true},    {"0.0", true},   {"0,0", true}, {"abc", true},
        {"-1", false}, {"0.5", false}, {"-0.5", false}, {"2", false},
    };
    for (const auto& [value, needs] : cases)
        EXPECT_EQ(NeedsConnectionLineValue(QString::fromLatin1(value)), needs) << value;
}

TEST_F(Lines, ObstacleTestAndItsErrorShownOnce)
{
    R.ArraySymbols = {Module(100000, 0)};
    // Touching the symbol counts as blocked.
    EXPECT_FALSE(R.LineIsFreeOfSymbols(P(80000, 20000), P(91000, 20000)));
    EXPECT_TRUE(R.LineIsFreeOfSymbols(P(80000, 20001), P(120000, 20001)));
    EXPECT_FALSE(R.LineIsFreeOfSymbols(P(100000, 30000), P(100000, 30000 - 10000)));
    EXPECT_TRUE(R.LineIsFreeOfSymbols(P(0, 0), P(0, 0)));
    EXPECT_FALSE(R.LineIsFreeOfSymbols(P(0, 0), P(10, 10)));
    EXPECT_FALSE(R.LineIsFreeOfSymbols(P(0, 0), P(20, 10)));
    EXPECT_EQ(Shown, QStringList{"APPLICATION ERROR: Line is neither horizontal or vertical"});
}

TEST_F(Lines, LanesOfOneRail)
{
    // A parent and two children on one rail; a single-connection module; a taller neighbour.
    TArraySymbol single = Module(250000, 0);
    single.ConnPoints.resize(1);
    R.ArraySymbols = {Module(100000, 0), Module(150000, 0), Module(130000, 0),
                      Module(200000, 0, 1, 0, 25000), single};
    R.AddWantedLine(P(100000, -20000), P(150000, 20000));
    R.AddWantedLine(P(100000, -20000), P(130000, 20000));
    R.AddWantedLine(P(100000, -20000), P(250000, 20000));
    R.CalculateNetLevels();
    R.CalculateFitLane();
    // Every module of the rail gets the highest top and the lowest bottom.
    for (const TArraySymbol& s : R.ArraySymbols) {
        EXPECT_EQ(s.TopRailY, 25000);
        EXPECT_EQ(s.BottomRailY, -25000);
    }
    const TMyLines3D& first = R.LinesToBeDrawn[0];
    // The parent's lower connection goes below the rail, the child's upper one above it.
    EXPECT_EQ(first.StartStop.Point1, P(100000, -35000));
    EXPECT_EQ(first.StartStop.Point2, P(150000, 35000));
    EXPECT_EQ(first.OrgStartStop.Point1, P(100000, -20000));
    // A single connection always gets the lane below.
    EXPECT_EQ(R.LinesToBeDrawn[2].StartStop.Point2, P(250000, -35000));
    ASSERT_EQ(R.LaneLines.size(), 6u);
    EXPECT_EQ(R.LaneLines[0], (TLineArray3D{P(150000, 20000), P(150000, 35000), 0, 0}));

    R.CalculateLinesBetweenSymbols();
    ASSERT_EQ(R.MyNet.size(), 1u);
    // Along the parent's right side up to the child's lane.
    EXPECT_EQ(Route(0, 0), (TArOfPoint3d{P(100000, -35000), P(109000, -35000), P(109000, 35000),
                                         P(150000, 35000)}));
    // The second child's lane point lies on that lane: no route, a junction.
    EXPECT_TRUE(Route(0, 1).empty());
    EXPECT_EQ(R.SpecialPoints, TArOfPoint3d{P(130000, 35000)});
    ASSERT_EQ(R.HelperSpecialPoints.size(), 1u);
    EXPECT_EQ(R.HelperSpecialPoints[0].NetLev, 0);
}

TEST_F(Lines, RouteCasesOffTheRail)
{
    R.ArraySymbols = {Module(100000, 0), Module(100000, 200000, 2), Module(300000, 200000, 2)};
    {
        SCOPED_TRACE("a free straight line");
        R.LinesToBeDrawn.clear();
        R.AddWantedLine(P(100000, 40000), P(100000, 160000));
        R.CalculateNetLevels();
        R.CalculateLinesBetweenSymbols();
        EXPECT_EQ(Route(0, 0), (TArOfPoint3d{P(100000, 40000), P(100000, 160000)}));
    }
    {
        SCOPED_TRACE("a hook onto a vertical segment is a junction, one onto a vertex is not");
        Nets({{{P(50000, 0), P(50000, 300000)}}});
        TPoint3D H;
        ASSERT_TRUE(R.FindHorizontalHookPoint(P(20000, 100000), H, 0));
        EXPECT_EQ(H, P(50000, 100000));
        EXPECT_EQ(R.SpecialPoints, TArOfPoint3d{P(50000, 100000)});
        R.SpecialPoints.clear();
        ASSERT_TRUE(R.FindHorizontalHookPoint(P(20000, 300000), H, 0));
        EXPECT_EQ(H, P(50000, 300000));
        EXPECT_TRUE(R.SpecialPoints.empty());
    }
    {
        SCOPED_TRACE("the nearest point of the net, reached straight");
        Nets({{{P(0, 250000), P(200000, 250000)}}});
        TPoint3D Q;
        ASSERT_TRUE(R.GetNearestPoint(0, P(210000, 240000), Q));
        EXPECT_EQ(Q, P(200000, 250000));
        // A nearest point on a symbol's connection does not count.
        Nets({{{P(0, 220000), P(100000, 220000)}}});
        EXPECT_FALSE(R.GetNearestPoint(0, P(100000, 230000), Q));
    }
    {
        SCOPED_TRACE("an easy way around a corner");
        R.LinesToBeDrawn.clear();
        R.AddWantedLine(P(120000, 30000), P(300000, 230000));
        R.CalculateNetLevels();
        R.CalculateLinesBetweenSymbols();
        // The corner under the end would cross the module there; the other one is free.
        EXPECT_EQ(Route(0, 0),
                  (TArOfPoint3d{P(120000, 30000), P(120000, 230000), P(300000, 230000)}));
    }
}

TEST_F(Lines, EasyWayCorners)
{
    Nets({{{}}, {{}}});
    int m = 1;
    EXPECT_FALSE(R.TryEasyWay(m, P(0, 10), 0, 0, P(50, 10)));
    EXPECT_EQ(m, 1);
    // With the supply at the bottom the first net still turns at the lower point's Y.
    R.SupplySide = 1;
    ASSERT_TRUE(R.TryEasyWay(m, P(0, 10), 0, 0, P(50, 90)));
    EXPECT_EQ(m, 4);
    EXPECT_EQ(R.MyNet[0].MyLine[0].MyPoints[2], P(50, 10));
    m = 1;
    ASSERT_TRUE(R.TryEasyWay(m, P(0, 10), 0, 1, P(50, 90)));
    EXPECT_EQ(R.MyNet[1].MyLine[0].MyPoints[2], P(0, 90));
    // A blocked first corner gives the other one; both blocked, nothing.
    R.ArraySymbols = {Module(0, 90000, 1, 0, 5)};
    m = 1;
    ASSERT_TRUE(R.TryEasyWay(m, P(0, 10), 0, 1, P(50000, 90000)));
    EXPECT_EQ(R.MyNet[1].MyLine[0].MyPoints[2], P(50000, 10));
    R.ArraySymbols.push_back(Module(50000, 10, 1, 0, 5));
    m = 1;
    EXPECT_FALSE(R.TryEasyWay(m, P(0, 10), 0, 1, P(50000, 90000)));
}

TEST_F(Lines, SideLaneOfAPanel)
{
    R.PanelRects = {{0, 500000, 600000, 0}};
    R.ArraySymbols = {Rail({192000, 480000, 408000, 445000})};
    const int left = 192000 - 50000, right = 408000 + 50000;
    {
        SCOPED_TRACE("equal crossings and lengths: left");
        Nets({{{}}});
        int m = 1;
        ASSERT_TRUE(R.FindBestSidePanel(P(300000, 430000), P(300000, 490000), m, 0, 0));
        EXPECT_EQ(m, 4);
        EXPECT_EQ(Route(0, 0), (TArOfPoint3d{P(300000, 430000), P(left, 430000), P(left, 490000),
                                             P(300000, 490000)}));
    }
    {
        SCOPED_TRACE("the net reaching the right lane already: right, whatever else");
        Nets({{{P(350000, 430000), P(right, 430000)}, {}}});
        int m = 1;
        ASSERT_TRUE(R.FindBestSidePanel(P(350000, 430000), P(390000, 490000), m, 1, 0));
        EXPECT_EQ(Route(0, 1)[1].X, right);
    }
    {
        SCOPED_TRACE("a rail nearer the panel's side than the distance: halfway between");
        R.PanelRects = {{150000, 500000, 450000, 0}};
        Nets({{{}}});
        int m = 1;
        ASSERT_TRUE(R.FindBestSidePanel(P(300000, 430000), P(300000, 490000), m, 0, 0));
        EXPECT_EQ(Route(0, 0)[1].X, 192000 - 21000);
        R.PanelRects = {{100000, 500000, 440000, 0}};
        Nets({{{P(350000, 430000), P(408000 + 16000, 430000)}, {}}});
        m = 1;
        ASSERT_TRUE(R.FindBestSidePanel(P(350000, 430000), P(390000, 490000), m, 1, 0));
        EXPECT_EQ(Route(0, 1)[1].X, 408000 + 16000) << "inside the panel's right side";
        R.PanelRects = {{0, 500000, 600000, 0}};
    }
    {
        SCOPED_TRACE("points in no panel of the rail");
        Nets({{{}}});
        int m = 1;
        EXPECT_FALSE(R.FindBestSidePanel(P(300000, 430000), P(700000, 490000), m, 0, 0));
        EXPECT_EQ(m, 1);
    }
}

TEST_F(Lines, PanelToPanelWays)
{
    R.PanelRects = {{0, 500000, 400000, 0}, {600000, 500000, 1000000, 0}};
    const auto way = [this](const TPoint3D& a, const TPoint3D& b) {
        Nets({{{}}});
        R.FindPanelToPanelWay(a, b, 0, 0);
        return Route(0, 0);
    };
    // Within one panel, in none, or with one end outside every panel: straight.
    EXPECT_EQ(way(P(10000, 10000), P(20000, 30000)),
              (TArOfPoint3d{P(10000, 10000), P(20000, 30000)}));
    EXPECT_EQ(way(P(450000, 10000), P(500000, 30000)),
              (TArOfPoint3d{P(450000, 10000), P(500000, 30000)}));
    EXPECT_EQ(way(P(450000, 10000), P(700000, 30000)),
              (TArOfPoint3d{P(450000, 10000), P(700000, 30000)}));
    // Out 2000 right of the left panel, in 2000 left of the right one.
    EXPECT_EQ(way(P(300000, 100000), P(700000, 100000)),
              (TArOfPoint3d{P(300000, 100000), P(700000, 100000)}));
    EXPECT_EQ(
        way(P(300000, 100000), P(700000, 200000)),
        (TArOfPoint3d{P(300000, 100000), P(402000, 100000), P(402000, 200000), P(700000, 200000)}));
    EXPECT_EQ(
        way(P(700000, 200000), P(300000, 100000)),
        (TArOfPoint3d{P(700000, 200000), P(598000, 200000), P(598000, 100000), P(300000, 100000)}));
    // An end on a panel's edge, as the supply snapped onto its top, leaves by that panel.
    EXPECT_EQ(
        way(P(300000, 500000), P(700000, 200000)),
        (TArOfPoint3d{P(300000, 500000), P(402000, 500000), P(402000, 200000), P(700000, 200000)}));
}

TEST_F(Lines, RoutesStopAtTheBufferEnd)
{
    Nets({{{}}});
    int m = RouteSlots - 2;
    ASSERT_TRUE(R.TryEasyWay(m, P(0, 10), 0, 0, P(50, 90)));
    EXPECT_EQ(m, RouteSlots - 1);
    EXPECT_EQ(R.MyNet[0].MyLine[0].MyPoints.size(), size_t(RouteSlots));
    EXPECT_TRUE(R.MyNet[0].MyLine[0].MyPoints[RouteSlots - 1] == TPoint3D{});
}

TEST_F(Lines, HorizontalSpreading)
{
    R.SetDistanceBetweenCables(5000);
    Nets({{{P(0, 100000), P(100000, 100000)}},
          {{P(50000, 50000), P(50000, 100000), P(150000, 100000)}},
          {{P(-10000, 100000), P(200000, 100000)}}});
    R.LaneLines = {{P(150000, 80000), P(150000, 100000), 0, 1}};
    R.MoveLinesYValues();
    // Room above: the second net moves up, its stub follows; the first never moves.
    EXPECT_EQ(Route(0, 0), (TArOfPoint3d{P(0, 100000), P(100000, 100000)}));
    EXPECT_EQ(Route(1, 0), (TArOfPoint3d{P(50000, 50000), P(50000, 105000), P(150000, 105000)}));
    EXPECT_EQ(R.LaneLines[0].Point2, P(150000, 105000));
    // Around the shorter one without an end inside it: left where it is.
    EXPECT_EQ(Route(2, 0), (TArOfPoint3d{P(-10000, 100000), P(200000, 100000)}));

    // Every overlapping route of a later net moves, not only the first found.
    Nets({{{P(1000, 100000), P(200000, 100000)}},
          {{P(20000, 50000), P(20000, 100000), P(40000, 100000)},
           {P(60000, 100000), P(40000, 100000)}}});
    R.LaneLines.clear();
    R.MoveLinesYValues();
    EXPECT_EQ(Route(1, 0).back(), P(40000, 105000));
    EXPECT_EQ(Route(1, 1), (TArOfPoint3d{P(60000, 105000), P(40000, 105000)}));

    // A module just above the first point sends the move down.
    R.ArraySymbols = {Module(50000, 120000)};
    Nets({{{P(0, 100000), P(100000, 100000)}}, {{P(50000, 100000), P(150000, 100000)}}});
    R.MoveLinesYValues();
    EXPECT_EQ(Route(1, 0), (TArOfPoint3d{P(50000, 95000), P(150000, 95000)}));
}

TEST_F(Lines, VerticalSpreading)
{
    R.SetDistanceBetweenCables(5000);
    Nets({{{P(100, 0), P(100, 1000)}}, {{P(100, 500), P(100, 2000), P(900, 2000)}}});
    R.MoveLinesXValues();
    EXPECT_EQ(Route(1, 0), (TArOfPoint3d{P(5100, 500), P(5100, 2000), P(900, 2000)}));
    // A vertical ending on a lane line is never moved sideways.
    Nets({{{P(100, 0), P(100, 1000)}}, {{P(100, 500), P(100, 2000)}}});
    R.LaneLines = {{P(100, 2000), P(100, 2500), 0, 1}};
    R.MoveLinesXValues();
    EXPECT_EQ(Route(1, 0)[0].X, 100);
}

TEST_F(Lines, VerticalSeparationPass)
{
    R.SetDistanceBetweenCables(1000);
    Nets({{{P(100, 0), P(100, 1000)}}, {{P(100, 500), P(100, 2000), P(5000, 2000)}}});
    R.CheckXValuesAgain();
    // The overlapping part moves to the first free X on the right.
    EXPECT_EQ(Route(1, 0), (TArOfPoint3d{P(1100, 500), P(1100, 2000), P(5000, 2000)}));
    // On a panel's left lane it moves left.
    R.ArrayLeftSide = {100};
    Nets({{{P(100, 0), P(100, 1000)}}, {{P(100, 500), P(100, 2000)}}});
    R.CheckXValuesAgain();
    EXPECT_EQ(Route(1, 0)[0].X, -900);
}

TEST_F(Lines, NonPositiveCableDistanceReadsAsTheDefault)
{
    for (const int d : {0, -20}) {
        R.SetDistanceBetweenCables(d);
        EXPECT_EQ(R.DistanceBetweenCables(), 5000) << d;
    }
}

TEST_F(Lines, Corrections)
{
    // A two-point route made diagonal, with the stub at its first point.
    Nets({{{P(0, 100), P(50, 200)}, {P(7, 7)}, {P(1, 1), P(1, 1), P(1, 9)}}});
    R.LaneLines = {{P(0, 50), P(0, 100), 0, 0}};
    R.CorrectWronglyMovedLaneLines();
    EXPECT_EQ(Route(0, 0), (TArOfPoint3d{P(0, 200), P(50, 200)}));
    EXPECT_EQ(R.LaneLines[0].Point2, P(0, 200));
    R.CorrectLines();
    EXPECT_TRUE(Route(0, 1).empty());
    EXPECT_EQ(Route(0, 2), (TArOfPoint3d{P(1, 1), P(1, 9)}));
}

TEST_F(Lines, VerifyRemovesDoubledSegmentsOfOneNet)
{
    Nets({{{P(1000, 1000), P(1000, 100), P(50, 100)}, {P(1000, 1000), P(1000, 100), P(1000, 200)}},
          {{P(1000, 1000), P(1000, 100), P(70, 100)}}});
    R.VerifyAndCorrectLines();
    // The first common segment goes from the second line; other nets keep theirs.
    EXPECT_EQ(Route(0, 0), (TArOfPoint3d{P(1000, 1000), P(1000, 100), P(50, 100)}));
    EXPECT_EQ(Route(0, 1), (TArOfPoint3d{P(1000, 100), P(1000, 200)}));
    EXPECT_EQ(Route(1, 0), (TArOfPoint3d{P(1000, 1000), P(1000, 100), P(70, 100)}));
    // Reversed segments are the same.
    Nets({{{P(5, 5), P(5, 50), P(9, 50)}, {P(5, 50), P(5, 5), P(1, 5)}}});
    R.VerifyAndCorrectLines();
    EXPECT_EQ(Route(0, 1), (TArOfPoint3d{P(5, 5), P(1, 5)}));
}

TEST_F(Lines, VerifyEndsOnARemovalThatChangesNothing)
{
    // A full buffer of one point: every removal leaves it as it was.
    Nets({{{P(3, 3), P(3, 3)}, TArOfPoint3d(RouteSlots, P(3, 3))}});
    R.VerifyAndCorrectLines();
    EXPECT_EQ(R.MyNet[0].MyLine[1].MyPoints, TArOfPoint3d(RouteSlots, P(3, 3)));
}

TEST_F(Lines, PiecesToDraw)
{
    R.LineColor = -1;
    // Two routes of one net sharing their first segment; a junction on the second one's way.
    Nets({{{P(1000, 100), P(1000, 1000), P(5000, 1000)},
           {P(1000, 100), P(1000, 1000), P(1000, 3000)}}});
    R.SpecialPoints = {P(1000, 2000)};
    R.HelperSpecialPoints = {{1000, 2000, 0, 0}};
    auto pieces = R.DrawnPieces();
    std::vector<std::pair<TPoint3D, TPoint3D>> ends;
    for (const auto& p : pieces)
        ends.emplace_back(p.Point1, p.Point2);
    EXPECT_EQ(ends, (std::vector<std::pair<TPoint3D, TPoint3D>>{{P(1000, 100), P(1000, 1000)},
                                                                {P(1000, 1000), P(5000, 1000)},
                                                                {P(1000, 1000), P(1000, 2000)},
                                                                {P(1000, 2000), P(1000, 3000)}}));

    // One pen per net: net 7 draws with 0, net 22 with 7.
    R.SpecialPoints.clear();
    R.HelperSpecialPoints.clear();
    R.MyNet.assign(23, TMyNet());
    R.MyNet[7].MyLine = {Buffer({P(1000, 1000), P(10, 1000)})};
    R.MyNet[22].MyLine = {Buffer({P(1000, 50), P(10, 50)})};
    pieces = R.DrawnPieces();
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].Pen, 0);
    EXPECT_EQ(pieces[1].Pen, 7);
}

TEST_F(Lines, LaneStubsAgainstDrawnPieces)
{
    R.LineColor = 3;
    // A stub under a longer piece is dropped.
    Nets({{{P(1000, 1000), P(1000, 100), P(80, 100)}}});
    R.LaneLines = {{P(1000, 200), P(1000, 600), 0, 0}, {P(80, 100), P(80, 120), 0, 0}};
    auto pieces = R.DrawnPieces();
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[2].Point1, P(80, 100));
    // A longer stub replaces the piece.
    Nets({{{P(1000, 1000), P(1000, 300), P(80, 300)}}});
    R.LaneLines = {{P(1000, -500), P(1000, 400), 0, 0}};
    pieces = R.DrawnPieces();
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].Point1, P(1000, 300));
    EXPECT_EQ(pieces[1].Point1, P(1000, -500));
    EXPECT_EQ(pieces[1].Pen, 3);
    // A stub reaches up to its net's line when that lies a little past the lane point.
    Nets({{{P(-50, 130), P(200, 130)}}});
    R.LaneLines = {{P(80, 100), P(80, 120), 0, 0}};
    pieces = R.DrawnPieces();
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[1].Point2, P(80, 130));
}

TEST_F(Lines, WholePipelineGivesOrthogonalRoutes)
{
    // Two panels of two rails; a feeder in each top row feeding three modules below it.
    R.PanelRects = {{0, 500000, 400000, 0}, {600000, 500000, 1000000, 0}};
    for (const int x : {0, 600000}) {
        R.ArraySymbols.push_back(Rail({x + 50000, 420000, x + 350000, 380000}));
        R.ArraySymbols.push_back(Rail({x + 50000, 220000, x + 350000, 180000}));
    }
    R.ArrayLeftSide = {0, 600000};
    R.ArraySymbols.push_back(Module(100000, 400000, 1, 0));
    R.ArraySymbols.push_back(Module(700000, 400000, 2, 0));
    for (const int x : {100000, 150000, 200000, 700000, 750000})
        R.ArraySymbols.push_back(Module(x, 200000, x < 600000 ? 1 : 2, 1));
    const TPoint3D supply = P(100000, 480000);
    R.AddWantedLine(supply, P(100000, 420000));
    R.AddWantedLine(supply, P(700000, 420000));
    for (const int x : {100000, 150000, 200000})
        R.AddWantedLine(P(100000, 380000), P(x, 220000));
    for (const int x : {700000, 750000})
        R.AddWantedLine(P(700000, 380000), P(x, 220000));
    R.CalculateNetLevels();
    R.CalculateFitLane();
    R.CalculateLinesBetweenSymbols();
    R.MoveLinesYValues();
    R.MoveLinesXValues();
    R.CheckXValuesAgain();
    R.CorrectWronglyMovedLaneLines();
    R.CorrectLines();
    R.VerifyAndCorrectLines();
    const auto pieces = R.DrawnPieces();
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join('|').toStdString();
    ASSERT_EQ(R.MyNet.size(), 3u);
    EXPECT_FALSE(pieces.empty());
    for (const TLinePiece& p : pieces)
        EXPECT_TRUE(p.Point1.X == p.Point2.X || p.Point1.Y == p.Point2.Y)
            << p.Point1.X << ',' << p.Point1.Y << " - " << p.Point2.X << ',' << p.Point2.Y;
}
