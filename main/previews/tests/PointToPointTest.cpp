/*
 * Checks the router behind a line figure: a new pair of points gives the straight segment at once,
 * and UpdateResult later puts the searched path in its place. Some tests route round real symbols,
 * which Prepare gathers from the page beforehand; others pass their own search to SetSearch to
 * count calls, throw or answer repeated points. One test works through TRubbFigur and compares
 * pictures.
 */
#include "PreviewTestPages.h"
#include "previews/tests/PreviewPoints.h"

#include "previews/PointToPointRouter.h"
#include "previews/RubbCreators.h"

#include <stdexcept>

using namespace previewtest;

namespace {

TArrayOf3DLongPoint Path(const TPointToPointRouter& R)
{
    TArrayOf3DLongPoint A;
    R.GetResultingPoints(A);
    return A;
}

class PointToPointTest : public PreviewTest {
protected:
    // A row of 20 symbols (4 x 4 mm) across the page, with gaps between them.
    void TwentySymbols()
    {
        // Frames are 4000 wide and their origins 15000 apart in X, so 11000 stays free between
        // neighbours. Y runs through 100000, 106000 and 112000 and starts over.
        for (int I = 0; I < 20; ++I)
            Symbol(P(20000 + I * 15000, 100000 + (I % 3) * 6000), {});
    }
};

TEST_F(PointToPointTest, TheStraightSegmentStandsUntilTheIdleSearch)
{
    Symbol(P(50000, 50000), {});
    TPointToPointRouter R;
    R.Prepare(Page);
    ASSERT_FALSE(R.Obstacles().empty());
    // Both ends lie level with the symbol, 20000 to either side of its centre. The straight
    // segment therefore cuts the frame, and a path around it needs more than two points.
    R.SetPointsToRoute(P(30000, 50000), P(70000, 50000));
    EXPECT_EQ(Path(R), (TArrayOf3DLongPoint{P(30000, 50000), P(70000, 50000)}));
    R.UpdateResult();
    const TArrayOf3DLongPoint Routed = Path(R);
    EXPECT_GT(Routed.size(), 2u);
    EXPECT_EQ(Routed.front(), P(30000, 50000));
    EXPECT_EQ(Routed.back(), P(70000, 50000));
    // Away and back before the next idle run: straight again, and searched again.
    R.SetPointsToRoute(P(30000, 50000), P(70000, 60000));
    R.SetPointsToRoute(P(30000, 50000), P(70000, 50000));
    EXPECT_EQ(Path(R).size(), 2u);
    R.UpdateResult();
    EXPECT_EQ(Path(R), Routed);
}

TEST_F(PointToPointTest, AnyOneCoordinateChangedCountsAsANewPair)
{
    TPointToPointRouter R;
    int Searches = 0;
    // For the pairs used below this search answers three distinct points, so a path of two points
    // means the straight segment is standing.
    R.SetSearch(
        [&Searches](const DimensionArray&, const T3DLongPoint& A, const T3DLongPoint& B, float) {
            ++Searches;
            return TReturnArray{{A.X, A.Y, A.Z}, {A.X, B.Y, A.Z}, {B.X, B.Y, B.Z}};
        });
    const T3DLongPoint A = P(1, 2, 3), B = P(4, 5, 6);
    R.SetPointsToRoute(A, B);
    R.UpdateResult();
    // The pair is unchanged, so the second run must not search again.
    R.UpdateResult();
    ASSERT_EQ(Searches, 1);
    for (int K = 0; K < 6; ++K) {
        T3DLongPoint A2 = A, B2 = B;
        Integer* C[6] = {&A2.X, &A2.Y, &A2.Z, &B2.X, &B2.Y, &B2.Z};
        *C[K] += 1;
        R.SetPointsToRoute(A2, B2);
        EXPECT_EQ(Path(R).size(), 2u) << K;
        R.UpdateResult();
        // The base pair cost one search and each pass adds one: K = 0 expects 2, K = 5 expects 7.
        EXPECT_EQ(Searches, K + 2) << K;
    }
}

TEST_F(PointToPointTest, FailuresGiveTheStraightPathAndRepeatsAreDropped)
{
    TPointToPointRouter R;
    R.SetSearch([](const DimensionArray&, const T3DLongPoint&, const T3DLongPoint&,
                   float) -> TReturnArray { throw std::runtime_error("no grid"); });
    R.SetPointsToRoute(P(0, 0), P(9000, 9000));
    // The exception must not leave UpdateResult, and the calculating state has to end on this way
    // out too.
    R.UpdateResult();
    EXPECT_EQ(Path(R), (TArrayOf3DLongPoint{P(0, 0), P(9000, 9000)}));
    EXPECT_FALSE(R.InCalcState());

    R.SetSearch([](const DimensionArray&, const T3DLongPoint&, const T3DLongPoint&, float) {
        return TReturnArray{{0, 0, 0}, {0, 0, 0}, {0, 5000, 0}, {0, 5000, 0}, {9000, 5000, 0}};
    });
    R.SetPointsToRoute(P(0, 0), P(9000, 5000));
    R.UpdateResult();
    EXPECT_EQ(Path(R), (TArrayOf3DLongPoint{P(0, 0), P(0, 5000), P(9000, 5000)}));
}

TEST_F(PointToPointTest, TheFigureAlternatesShowingAndErasingThePathAndSkipsItOffTheWindow)
{
    Symbol(P(50000, 50000), {});
    View.Canvas().Brush().SetColor(0x336699);
    View.Canvas().FillRect(DC()->WinRect());
    const QImage Before = View.Bitmap.Image().copy();
    auto F =
        CreateLineRubbFigur(DC(), P(30000, 50000), Page, false, false, false, false, TSnap{}, true);
    const auto Draw = [&](const T3DLongPoint& C) { F->Draw(DC(), DC()->ScrXY(C), C, false); };
    Draw(P(70000, 50000));
    F->PointToPointRouter().UpdateResult();
    // The result has changed since the last draw, yet this draw must erase the straight segment on
    // the screen; the next one shows the new path.
    Draw(P(70000, 50000));
    EXPECT_EQ(View.Bitmap.Image(), Before);
    Draw(P(70000, 50000));
    EXPECT_NE(View.Bitmap.Image(), Before);
    EXPECT_GT(LastDrawnRoutedPath().size(), 2u);
    Draw(P(70000, 50000));
    EXPECT_EQ(View.Bitmap.Image(), Before);
    EXPECT_TRUE(LastDrawnRoutedPath().empty());

    // Both ends far outside the window: nothing is drawn, the toggle still runs.
    const TRect W = DC()->WinRect();
    F->DrawRoutedPath(DC(), W, P(-900000, -900000), P(-800000, -900000), TPoint{-5000, 5000},
                      TPoint{-4000, 5000});
    EXPECT_EQ(View.Bitmap.Image(), Before);
    F->DrawRoutedPath(DC(), W, P(-900000, -900000), P(-800000, -900000), TPoint{-5000, 5000},
                      TPoint{-4000, 5000});
    EXPECT_TRUE(LastDrawnRoutedPath().empty());
}

TEST_F(PointToPointTest, AWireFindsItsStoredPathAroundTwentySymbols)
{
    TwentySymbols();
    TPointToPointRouter R;
    R.Prepare(Page);
    R.SetPointsToRoute(P(10000, 106000), P(320000, 100000));
    R.UpdateResult();
    // The points are compared exactly, so changing the layout in TwentySymbols or either end needs
    // new stored points.
    const TArrayOf3DLongPoint Expected{
#include "data/twenty_symbols_path.inc"
    };
    EXPECT_EQ(Path(R), Expected);
}

} // namespace
