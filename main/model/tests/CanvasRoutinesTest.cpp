#include "model/CanvasRoutines.h"
#include "model/DrawSwitches.h"
#include "platform/graphics/Canvas.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <array>
#include <thread>

TEST(CanvasRoutines, ClipLineToRect)
{
    const TRect R{0, 0, 100, 50};
    struct TCase {
        TPoint A, B;
        bool Visible;
        TPoint CA, CB;
    };
    const TCase Cases[] = {
        {{10, 10}, {20, 20}, true, {10, 10}, {20, 20}},
        {{-50, 25}, {150, 25}, true, {0, 25}, {100, 25}},
        {{-10, -10}, {-1, 60}, false, {}, {}},
        {{50, -100}, {50, 100}, true, {50, 0}, {50, 50}},
        {{-10, 0}, {10, 20}, true, {0, 10}, {10, 20}},
        {{200, 200}, {300, 300}, false, {}, {}},
    };
    for (const TCase& C : Cases) {
        TPoint A = C.A, B = C.B;
        EXPECT_EQ(ClipLineToRect(R, A, B), C.Visible) << C.A.X << "," << C.A.Y;
        if (C.Visible) {
            EXPECT_EQ(A, C.CA) << C.A.X << "," << C.A.Y;
            EXPECT_EQ(B, C.CB) << C.A.X << "," << C.A.Y;
        }
    }
}

TEST(CanvasRoutines, PolylineSetsItsLastPixelAndChecksTheCount)
{
    TBitmap B(20, 20);
    const TPoint P[] = {{2, 2}, {10, 2}, {10, 10}};
    DrawCanvasPolyline(B.Canvas(), P, 3, false);
    EXPECT_EQ(B.Canvas().Pixel(10, 10), clBlack);
    EXPECT_THROW(DrawCanvasPolyline(B.Canvas(), P, 4, false), ERangeError);
    EXPECT_THROW(DrawCanvasPolygon(B.Canvas(), P, 5), ERangeError);
    // Patterned: one path from the first point.
    TBitmap C(20, 20);
    C.Canvas().Pen().SetStyle(psDash);
    DrawCanvasPolyline(C.Canvas(), P, 3, true);
    EXPECT_EQ(C.Canvas().PenPos(), (TPoint{10, 10}));
}

TEST(CanvasRoutines, RectangleIsAClosedPath)
{
    TBitmap B(20, 20);
    DrawCanvasRectangle(B.Canvas(), 2, 3, 12, 15);
    for (const TPoint P : {TPoint{2, 3}, TPoint{2, 15}, TPoint{12, 15}, TPoint{12, 3}})
        EXPECT_EQ(B.Canvas().Pixel(P.X, P.Y), clBlack) << P.X << "," << P.Y;
    EXPECT_EQ(B.Canvas().Pixel(7, 9), clWhite);
}

TEST(CanvasRoutines, PolarOutlines)
{
    TLongRectPoints R;
    MakePolarLine(R, TLongPoint{100, 100}, 10, 50, 900);
    EXPECT_EQ(R[1], (TLongPoint{100, 150}));
    EXPECT_EQ(R[3], (TLongPoint{90, 100}));
    EXPECT_EQ(R[2], (TLongPoint{90, 150}));
    EXPECT_EQ(R[4], R[0]);
    const TLongRectPoints Before = R;
    EXPECT_THROW(MakePolarLine(R, TLongPoint{2147483600, 0}, 0, 1000, 0), EIntOverflow);
    EXPECT_EQ(R, Before);
    MakePolarLineLong(R, TLongPoint{2147483600, 0}, 0, 0, Int64(1) << 40);
    EXPECT_EQ(R[1].X, 2147483647);
}

TEST(CanvasRoutines, SegmentsThatLeaveAnArea)
{
    const TLongBox Box{0, 100, 0, 100, 0, 0};
    T3DLongPoint X;
    EXPECT_TRUE(SegmentCrossesArea(Box, T3DLongPoint{50, 50, 1}, T3DLongPoint{150, 50, 7}, X));
    EXPECT_EQ(X, (T3DLongPoint{100, 50, 7}));
    EXPECT_TRUE(SegmentCrossesArea(Box, T3DLongPoint{-50, 150, 3}, T3DLongPoint{50, 50, 1}, X));
    EXPECT_EQ(X, (T3DLongPoint{0, 100, 3}));
    EXPECT_FALSE(SegmentCrossesArea(Box, T3DLongPoint{10, 10, 0}, T3DLongPoint{20, 20, 0}, X));
    EXPECT_FALSE(SegmentCrossesArea(Box, T3DLongPoint{-10, 50, 0}, T3DLongPoint{110, 50, 0}, X));
}

TEST(CanvasRoutines, SmallHelpers)
{
    EXPECT_TRUE(PointInRectYUp(TRect{0, 10, 10, 0}, TPoint{5, 10}));
    EXPECT_FALSE(PointInRectYUp(TRect{0, 10, 10, 0}, TPoint{5, 11}));
    Nullable<int> N;
    EXPECT_FALSE(N.HasValue());
    EXPECT_THROW(N.Value(), EInvalidOpException);
    N = 5;
    EXPECT_EQ(N.Value(), 5);
    TPen Pen;
    const unsigned V = Pen.Version();
    SetPenIfChanged(Pen, psSolid, 1, clBlack);
    EXPECT_EQ(Pen.Version(), V);
    SetPenIfChanged(Pen, psDot, 3, clWhite);
    EXPECT_EQ(Pen.Style(), psDot);
    EXPECT_EQ(Pen.Width(), 3);
}

TEST(DrawSwitches, SaverRestoresAlsoWhenDrawingRaises)
{
    ASSERT_TRUE(ShowTexts);
    try {
        TSwitchSaver<bool> Off(ShowTexts, false);
        EXPECT_FALSE(ShowTexts);
        throw ERangeError("drawing failed");
    } catch (const ERangeError&) {
    }
    EXPECT_TRUE(ShowTexts);
    SetArcsDrawFlag(false);
    EXPECT_FALSE(ArcsDrawFlag);
    SetArcsDrawFlag(true);
}

// A tile's thread starts from the switches of the thread that draws the page, every one of them.
TEST(DrawSwitches, AnotherThreadTakesEverySwitchOfThePage)
{
    const TDrawSwitchValues Before = TDrawSwitchValues::Current();
    ShowTexts = ShowMarkers = TextMarkersEnabled = ArcsDrawFlag = false;
    DrawInvisibleTexts = NameTextsInDiaForm = false;
    PageHasDataTags = ShowTextTypes = EmptyTextMarkers = true;
    SetLineGapDrawingActive(true);
    SetTextTypeDisplayed(TMainTextType(2), false);
    const TDrawSwitchValues Page = TDrawSwitchValues::Current();
    Before.Apply();
    std::array<bool, 10> Seen{};
    bool TypeShown = true, OtherShown = false, TableSet = false;
    std::thread([&] {
        Page.Apply();
        Seen = {ShowTexts,          ShowMarkers,           TextMarkersEnabled, ArcsDrawFlag,
                DrawInvisibleTexts, NameTextsInDiaForm,    PageHasDataTags,    ShowTextTypes,
                EmptyTextMarkers,   LineGapDrawingActive()};
        TypeShown = TextTypeDisplayed(TMainTextType(2));
        OtherShown = TextTypeDisplayed(TMainTextType(3));
        TableSet = TextTypeVisibility() != nullptr;
    }).join();
    EXPECT_EQ(Seen, (std::array<bool, 10>{false, false, false, false, false, false, true, true,
                                          true, true}));
    EXPECT_FALSE(TypeShown);
    EXPECT_TRUE(OtherShown);
    EXPECT_TRUE(TableSet);
    // This thread kept its own.
    EXPECT_TRUE(ShowTexts);
    EXPECT_EQ(TextTypeVisibility() != nullptr, Before.VisibilitySet);
}
