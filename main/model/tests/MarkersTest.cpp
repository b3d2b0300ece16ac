#include "ModelTestSupport.h"

#include "model/DrawSwitches.h"
#include "model/MainObject.h"
#include "model/Markers.h"

#include <gtest/gtest.h>

using namespace modeltest;

namespace {

struct TMarkersTest : ::testing::Test {
    TTestSettings Settings;
    TDrawFixture Fix{100, 100, TLongPoint{100, 100}}; // one unit per pixel
    TMarkers Markers;
    TMarkersTest()
    {
        Fix.DC->SetMarkerX2(10);
        Fix.DC->SetMarkerY2(10);
        Fix.DC->SetMarkerX1(7);
        Fix.DC->SetMarkerY1(7);
    }
    void Clear()
    {
        Fix.Bitmap.SetSize(100, 100);
        Fix.DC->SetCanvas(&Fix.Bitmap.Canvas());
    }
};

} // namespace

TEST_F(TMarkersTest, ScalingFollowsZoomAndPageScale)
{
    Settings->SetMarkerSize(2000);
    TDrawFixture Zoomed(100, 100, TLongPoint{10000, 10000}); // 100 units per pixel
    Zoomed.DC->SetScale(2);
    Zoomed.DC->SetParms(TRect{0, 0, 99, 99}, TLongPoint{20000, 20000}, true, false);
    Markers.ScaleMarkers(*Zoomed.DC);
    EXPECT_EQ(Zoomed.DC->MarkerX2(), 10);
    EXPECT_EQ(Zoomed.DC->MarkerX1(), 7);
    EXPECT_EQ(std::abs(Zoomed.DC->MarkerY2()), 10);
    Settings->SetMarkerSize(4000);
    Zoomed.DC->SetDivY(Zoomed.DC->DivY() / 2);
    Markers.ScaleMarkers(*Zoomed.DC);
    EXPECT_EQ(std::abs(Zoomed.DC->MarkerY2()), 40);
    EXPECT_EQ(std::abs(Zoomed.DC->MarkerY1()), 28);
    EXPECT_EQ(Zoomed.DC->MarkerX1(), 14);
}

TEST_F(TMarkersTest, HiddenWhenZoomedOutOrSwitchedOff)
{
    Settings->SetMarkerAutoZoom(true);
    Settings->SetMarkerZoomLevel(1); // DivX is 1: at the level, so hidden
    Markers.DrawCross(*Fix.DC, T3DLongPoint{50, 50, 0}, clBlack);
    EXPECT_EQ(InkCount(Fix.Bitmap.Image()), 0);
    Settings->SetMarkerZoomLevel(2);
    {
        TSwitchSaver<bool> Off(ShowMarkers, false);
        Markers.DrawCross(*Fix.DC, T3DLongPoint{50, 50, 0}, clBlack);
        EXPECT_EQ(InkCount(Fix.Bitmap.Image()), 0);
    }
    Markers.DrawCross(*Fix.DC, T3DLongPoint{50, 50, 0}, clBlack);
    EXPECT_GT(InkCount(Fix.Bitmap.Image()), 30);
}

TEST_F(TMarkersTest, WindowTestAppliesToCrossesNotToXs)
{
    Fix.DC->SetFullScreenDraw(false);
    const T3DLongPoint Outside{105, 50, 0};
    Markers.DrawCross(*Fix.DC, Outside, clBlack);
    EXPECT_EQ(InkCount(Fix.Bitmap.Image()), 0);
    Markers.DrawX(*Fix.DC, Outside, clBlack);
    EXPECT_GT(InkCount(Fix.Bitmap.Image()), 0);
}

TEST_F(TMarkersTest, BoxSizes)
{
    Markers.DrawBox(*Fix.DC, T3DLongPoint{50, 50, 0}, false, true, clBlack, 3);
    const TRect B = InkBox(Fix.Bitmap.Image());
    EXPECT_EQ(B, (TRect{47, 47, 53, 53}));
    Clear();
    Markers.SetPosition(*Fix.DC, T3DLongPoint{50, 50, 0});
    Markers.MakeBox(*Fix.DC, 2);
    EXPECT_EQ(Markers.BoxPoints()[0], (TPoint{30, 30}));
    EXPECT_EQ(Markers.BoxPoints()[2], (TPoint{70, 70}));
    Markers.DrawBoxEx(*Fix.DC, 2, T3DLongPoint{50, 50, 0}, false);
    EXPECT_EQ(InkBox(Fix.Bitmap.Image()), (TRect{30, 30, 70, 70}));
}

TEST_F(TMarkersTest, HighlightedStarKeepsThePen)
{
    TPen& Pen = Fix.Canvas().Pen();
    Pen.SetWidth(5);
    Pen.SetMode(pmNotXor);
    Markers.HighLightStar(*Fix.DC, T3DLongPoint{50, 50, 0});
    EXPECT_EQ(Pen.Width(), 5);
    EXPECT_EQ(Pen.Mode(), pmNotXor);
    EXPECT_GT(InkCount(Fix.Bitmap.Image()), 0);
}

TEST_F(TMarkersTest, UndrawingPaintsTheBackground)
{
    Markers.DrawStar(*Fix.DC, T3DLongPoint{50, 50, 0}, clBlack);
    Markers.DrawDiamont(*Fix.DC, true, T3DLongPoint{20, 20, 0}, 0x0000FF);
    Markers.DrawConnSelect(*Fix.DC, false, T3DLongPoint{80, 80, 0}, clBlack);
    Markers.DrawCircle(*Fix.DC, T3DLongPoint{80, 20, 0}, false, true, clBlack, 2);
    EXPECT_GT(InkCount(Fix.Bitmap.Image()), 100);
    EXPECT_EQ(Fix.Canvas().Pixel(80, 20), clWhite); // circle not filled
    Markers.UnDrawStar(*Fix.DC, T3DLongPoint{50, 50, 0});
    Markers.UnDrawDiamont(*Fix.DC, true, T3DLongPoint{20, 20, 0});
    Markers.UnDrawConnSelect(*Fix.DC, false, T3DLongPoint{80, 80, 0});
    Markers.DrawCircle(*Fix.DC, T3DLongPoint{80, 20, 0}, false, true, clWhite, 2);
    EXPECT_EQ(InkCount(Fix.Bitmap.Image()), 0);
}

TEST_F(TMarkersTest, JoinPointHighlightErasesWhenDrawnTwice)
{
    SetMarkers(std::make_unique<TMarkers>());
    TJoinPoint P(T3DLongPoint{50, 50, 0}, 0);
    Fix.Canvas().Pen().SetMode(pmCopy);
    P.HighLight(Fix.DC.get());
    EXPECT_EQ(InkBox(Fix.Bitmap.Image()), (TRect{46, 46, 54, 54}));
    EXPECT_EQ(Fix.Canvas().Pen().Mode(), pmCopy);
    P.HighLight(Fix.DC.get());
    EXPECT_EQ(InkCount(Fix.Bitmap.Image()), 0);
    SetMarkers(nullptr);
}

TEST_F(TMarkersTest, MarkersAtTheCoordinateLimitsDrawNothingAndDoNotOverflow)
{
    // A window without a size maps every point to the limits; the marks beside them saturate.
    Fix.DC->SetFullScreenDraw(true);
    const T3DLongPoint Far{MaxCoordinate, -MaxCoordinate, 0};
    Markers.DrawX(*Fix.DC, Far, clBlack);
    Markers.DrawFixedX(*Fix.DC, Far, true, clBlack, 5);
    Markers.DrawXEx(*Fix.DC, 3, Far);
    Markers.DrawBox(*Fix.DC, Far, false, true, clBlack, 3);
    Markers.DrawCross(*Fix.DC, Far, clBlack);
    Markers.DrawDiamont(*Fix.DC, false, Far, clBlack);
    Markers.DrawConnSelect(*Fix.DC, false, Far, clBlack);
    EXPECT_EQ(InkCount(Fix.Bitmap.Image()), 0);
}
