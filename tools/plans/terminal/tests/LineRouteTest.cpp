// The route of a connection line from pin to pin, computed on placed symbols.

#include "SymbolRowFixture.h"

#include "tools/plans/terminal/LineRoute.h"

namespace {

using namespace termplan;
using namespace termplan::testing;

using LineRouteTest = SymbolRowTest;

const TRect Box{-5000, 3000, 5000, -3000};

TEST_F(LineRouteTest, StraightLineBetweenFrontPinsThinsToItsPins)
{
    const TPoint QL{10000, 50000}, QR{40000, 50000};
    const bool G = SideFlag(QL, QR, true);
    EXPECT_TRUE(G);
    const TLineEndPoints L = CalcLineEndPoints(QL, {5000, 0}, Box, G, true, plan::dirRight, 0, 0);
    const TLineEndPoints R = CalcLineEndPoints(QR, {-5000, 0}, Box, !G, true, plan::dirLeft, 0, 0);
    const std::vector<TPoint> Route = LineRoute(L, R, 27000, true);
    ASSERT_EQ(Route.size(), 12u);
    EXPECT_EQ(Route[5], (TPoint{27000, 50000}));
    EXPECT_EQ(ThinRoute(Route), (std::vector<TPoint>{{15000, 50000}, {35000, 50000}}));
}

TEST_F(LineRouteTest, PinPointingAwayRunsOutAndPassesUnderItsSymbol)
{
    // A left-column pin inside the box (edge at 4700) pointing left, away from the gap.
    const TRect Inner{-5300, 3000, 5000, -3000};
    const TLineEndPoints E =
        CalcLineEndPoints({10000, 50000}, {-4000, 0}, Inner, true, true, plan::dirLeft, 0, 4000);
    EXPECT_EQ(E.Pin, (TPoint{6000, 50000}));
    EXPECT_EQ(E.Edge, (TPoint{4000, 50000})) << "to the box edge, snapped outward";
    EXPECT_EQ(E.Extension, (TPoint{0, 50000})) << "out by the band offset";
    EXPECT_EQ(E.Turn, (TPoint{0, 43000})) << "FloorToSnap (Q.y + B.Bottom - b + l)";

    const TLineEndPoints R =
        CalcLineEndPoints({40000, 50000}, {-5000, 0}, Box, false, true, plan::dirLeft, 0, 0);
    const std::vector<TPoint> Route = ThinRoute(LineRoute(E, R, 20000, true));
    EXPECT_EQ(Route, (std::vector<TPoint>{{6000, 50000},
                                          {0, 50000},
                                          {0, 43000},
                                          {20000, 43000},
                                          {20000, 50000},
                                          {35000, 50000}}));
}

TEST_F(LineRouteTest, LinesAtOnePinFanOutToOppositeSides)
{
    const TPoint Q{10000, 50000};
    std::vector<TLineEndPoints> Ends;
    for (const int32_t Shift : {0, 2500, -2500})
        Ends.push_back(CalcLineEndPoints(Q, {5000, 0}, Box, true, true, plan::dirRight, Shift, 0));
    EXPECT_EQ(Ends[0].FanOut, Ends[0].Pin) << "the first leaves straight";
    EXPECT_EQ(Ends[1].FanOut, (TPoint{17500, 52500}));
    EXPECT_EQ(Ends[2].FanOut, (TPoint{17500, 47500}));
    EXPECT_EQ(Ends[1].Edge.X, 18000);

    // Under H the columns run along y: a pin along the tracks steps back before its band offset.
    const TLineEndPoints H =
        CalcLineEndPoints(Q, {5000, 0}, Box, true, false, plan::dirRight, 2500, 1000);
    EXPECT_EQ(H.FanOut, (TPoint{17500, 52500}));
    EXPECT_EQ(H.Extension, (TPoint{18000 - 2500 + 1000 + 2500, 52500}));
    // An end without a direction stays at its pin.
    const TLineEndPoints None =
        CalcLineEndPoints(Q, {5000, 0}, Box, true, true, plan::dirNoValue, 2500, 1000);
    EXPECT_EQ(None.Turn, None.Pin);
}

} // namespace
