/*
 * Exercises arcs from construction through turning, mirroring, scaling and searching to drawing
 * into a bitmap. Angles are in tenths of a degree, so 900 is a quarter turn and 0 to 3600 the full
 * circle. The geometry tests compare exact integers, while the drawing tests count or measure
 * pixels after Draw and again after UnDraw.
 */
#include "LineTestSupport.h"
#include "ModelTestSupport.h"

#include "foundation/PenColors.h"
#include "model/Arcs.h"
#include "model/DrawSwitches.h"
#include "model/Line.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <memory>

using namespace modeltest;

TEST(ArcTest, CreateAndFullCircles)
{
    TArc A({1, 2, 3}, 5000, 0, 3600, 0x00FF00, 350);
    EXPECT_TRUE(A.Circle());
    EXPECT_EQ(A.Position(), (T3DLongPoint{1, 2, 3}));
    EXPECT_EQ(A.Lay(), 0);
    EXPECT_EQ(A.Orientation(), d_XY);
    EXPECT_EQ(A.EllipsFactor(), 0);
    EXPECT_EQ(A.Rotation(), 0);
    EXPECT_EQ(A.State(), 0);
    EXPECT_EQ(A.ObjGrpID(), 0);
    EXPECT_EQ(A.PenWidth(), 350);
    // A width of 0 is ignored and the old one stays. Filling the arc then makes the reported width
    // 100, whatever was set before.
    A.SetPenWidth(0);
    EXPECT_EQ(A.PenWidth(), 350);
    A.SetFilled(true);
    EXPECT_EQ(A.PenWidth(), 100);
    TArc Equal({0, 0, 0}, 100, 900, 900, 0, 250);
    EXPECT_FALSE(Equal.Circle()); // drawn whole, but only 0..3600 is the circle
    // Angles are brought into one turn: -900 + 3600 = 2700 and 4500 - 3600 = 900.
    TArc Wrapped({0, 0, 0}, 100, -900, 4500, 0, 250);
    EXPECT_EQ(Wrapped.StartAng(), 2700);
    EXPECT_EQ(Wrapped.EndAng(), 900);
}

TEST(ArcTest, RotateMirrorAndScale)
{
    TArc A({1000, 0, 0}, 500, 0, 900, 0, 250);
    // With true the centre turns about the origin as well, from (1000, 0) to (0, 1000), and both
    // angles grow by 900.
    A.Rotate(900, true);
    EXPECT_EQ(A.Position(), (T3DLongPoint{0, 1000, 0}));
    EXPECT_EQ(A.StartAng(), 900);
    EXPECT_EQ(A.EndAng(), 1800);
    // The angles wrap past the full turn: 900 + 3000 = 3900 becomes 300, and 1800 + 3000 = 4800
    // becomes 1200.
    A.Rotate(3000, false);
    EXPECT_EQ(A.StartAng(), 300);
    EXPECT_EQ(A.EndAng(), 1200);

    TArc Circle({0, 0, 0}, 500, 0, 3600, 0, 250);
    // A full circle must keep 0 to 3600, because shifted angles would no longer count as a circle.
    Circle.Rotate(450, false);
    EXPECT_TRUE(Circle.Circle());

    TArc Ellipse({0, 0, 0}, 500, 0, 3600, 0, 250);
    Ellipse.SetEllipsFactor(50);
    // An ellipse does show its turning, so the angle goes into Rotation, with -900 stored as 2700.
    Ellipse.Rotate(-900, false);
    EXPECT_EQ(Ellipse.Rotation(), 2700);

    TArc Far({2000000000, 2000000000, 0}, 500, 0, 900, 0, 250);
    // Turned by 45 degrees, the point would lie about 2.83 billion from the origin on one axis,
    // beyond a 32-bit integer. The arc must be unchanged after the exception, so nothing may be
    // stored before the new position is known to fit.
    EXPECT_THROW(Far.Rotate(450, true), EIntOverflow);
    EXPECT_EQ(Far.Position(), (T3DLongPoint{2000000000, 2000000000, 0}));
    EXPECT_EQ(Far.StartAng(), 0);

    TArc M({100, 50, 0}, 500, 0, 900, 0, 250);
    // Each angle a becomes 1800 - a and the two ends swap, which keeps the start before the end: 0
    // to 900 turns into 900 to 1800.
    M.Mirror(true); // about the vertical axis: the quarter turns to the second quadrant
    EXPECT_EQ(M.Position(), (T3DLongPoint{-100, 50, 0}));
    EXPECT_EQ(M.StartAng(), 900);
    EXPECT_EQ(M.EndAng(), 1800);

    TArc S({100, 100, 0}, 500, 0, 900, 0, 250);
    // Distances from the fixed point (0, 100) grow by 1.5: x goes from 100 to 150, y lies level
    // with that point and stays, and the radius goes from 500 to 750.
    S.ScaleArc(1.5, {0, 100, 0});
    EXPECT_EQ(S.Position(), (T3DLongPoint{150, 100, 0}));
    EXPECT_EQ(S.Radius(), 750);
}

TEST(ArcTest, ExtentAndNearestPointFollowTheCurve)
{
    TArc Q({0, 0, 0}, 1000, 0, 900, 0, 250);
    TLongRect R{0, 0, 0, 0};
    Q.ArcLongRect(R);
    // The rectangle reads top, left, bottom, right. It covers just the quarter that is drawn, not
    // the full circle of radius 1000.
    EXPECT_EQ(R, (TLongRect{1000, 0, 0, 1000}));
    EXPECT_EQ(Q.FindNearestGraphicPoint({2000, 0, 0}), (T3DLongPoint{1000, 0, 0}));
    TArc E({0, 0, 0}, 1000, 0, 3600, 0, 250);
    E.SetEllipsFactor(-100); // half as high
    TLongRect RE{0, 0, 0, 0};
    E.ArcLongRect(RE);
    EXPECT_EQ(RE, (TLongRect{500, -1000, -500, 1000}));
}

TEST(ArcTest, PosFindArcOnTheCurveOrInsideAFilledOne)
{
    TArcs Arcs;
    auto* Open = new TArc({0, 0, 0}, 1000, 0, 1800, 0, 250);
    Open->SetLay(2);
    auto* Disc = new TArc({10000, 0, 0}, 1000, 0, 3600, 0, 250);
    Disc->SetFilled(true);
    Arcs.InsertArc(Open);
    Arcs.InsertArc(Disc);
    TSnap S{d_XY, 200, false, {}};
    Integer FindLay = -1;
    // The arc is within reach, 50 off the curve with a snap of 200, but lies on lay 2 while lay 0
    // is asked for. The result is null, and FindLay tells where the hit was.
    EXPECT_EQ(Arcs.PosFindArc({0, 1050, 0}, false, 0, S, FindLay), nullptr);
    EXPECT_EQ(FindLay, 2);
    FindLay = 0;
    EXPECT_EQ(Arcs.PosFindArc({0, 1050, 0}, false, 2, S, FindLay), Open);
    EXPECT_EQ(Arcs.PosFindArc({0, -1000, 0}, false, 2, S, FindLay), nullptr); // the open side
    EXPECT_EQ(Arcs.PosFindArc({0, 300, 0}, false, 2, S, FindLay), nullptr);   // not filled
    // About 361 from the centre, this point is far from the curve at 1000, so it is the filling
    // that makes it a hit.
    EXPECT_EQ(Arcs.PosFindArc({10300, 200, 0}, false, 0, S, FindLay), Disc);
    // The small box holds the centre of the open arc but none of its curve, so this search goes by
    // position.
    TBorrowedList<TObjectList> InBox(Arcs.AreaFindArcs({-10, 10, -10, 10, 0, 0}, -1));
    ASSERT_NE(InBox, nullptr);
    EXPECT_EQ(InBox->Count(), 1);
    // This box holds neither centre, but the open arc ends in it at (1000, 0) and the disc reaches
    // into it at (9000, 0).
    TBorrowedList<TObjectList> Crossing(
        Arcs.AreaFindIntersectingArcs({800, 9500, -50, 50, 0, 0}, -1));
    ASSERT_NE(Crossing, nullptr);
    EXPECT_EQ(Crossing->Count(), 2);
    std::unique_ptr<TArcs> Copy(Arcs.Copy());
    EXPECT_TRUE(Copy->Arc(1)->ObjCompare(Disc));
    // An equal arc at another address shows that the list copies its arcs instead of sharing them.
    EXPECT_NE(Copy->Arc(1), Disc);
}

TEST(ArcTest, DrawAndEraseInkTheBuffer)
{
    TDrawFixture Fix(100, 100, TLongPoint{100000, 100000});
    TArc A({50000, 50000, 0}, 20000, 0, 3600, 0x000000, 250);
    Fix.DC->LayControl.CurrentMode = 1;
    Fix.DC->LayControl.LaysModes[0] = 1;
    A.Draw(Fix.DC.get());
    const TRect Box = InkBox(Fix.Bitmap.Image());
    // 100000 units over 100 pixels make 1000 units a pixel, so a radius of 20000 gives a circle 40
    // pixels across; the margin of 2 leaves room for pen width and rounding.
    EXPECT_NEAR(Box.Right - Box.Left, 40, 2);
    A.UnDraw(Fix.DC.get());
    EXPECT_EQ(InkCount(Fix.Bitmap.Image()), 0);
    // Erasing must not leave the context switched to its erase colours, or later drawing would be
    // affected.
    EXPECT_FALSE(Fix.DC->UndrawColors());
    TSwitchSaver<bool> Off(ArcsDrawFlag, false);
    A.Draw(Fix.DC.get());
    EXPECT_EQ(InkCount(Fix.Bitmap.Image()), 0);
}

// A hidden symbol draws its parts with the drawing context set invisible: its circle and lines
// take the no-print colour, as its texts do (the circle stayed black while its name went grey).
TEST(ArcTest, AHiddenSymbolsCircleAndLinesTakeTheNoPrintColour)
{
    TDrawFixture Fix(100, 100, TLongPoint{100000, 100000});
    Fix.DC->LayControl.CurrentMode = 1;
    Fix.DC->LayControl.LaysModes[0] = 1;
    TArc Circle({50000, 50000, 0}, 20000, 0, 3600, 0x000000, 250);
    TGdrLine Line(2, ls_Solid, 250, 0, 0);
    // The line runs at 90000, clear of the circle, which spans 30000 to 70000, so neither covers
    // the other's pixels.
    Line.AddLinePoint({10000, 90000, 0});
    Line.AddLinePoint({90000, 90000, 0});
    const auto Pixels = [&Fix](TColor AColor) {
        // The wanted colour passes through the context's own mapping before the comparison, and
        // the masks below take the alpha byte out of it.
        const TColor Shown = Fix.DC->GetColor(AColor);
        const QRgb Want = qRgb(GetRValue(Shown), GetGValue(Shown), GetBValue(Shown));
        const QImage& I = Fix.Bitmap.Image();
        int N = 0;
        for (int Y = 0; Y < I.height(); ++Y)
            for (int X = 0; X < I.width(); ++X)
                N += (I.pixel(X, Y) & 0xFFFFFF) == (Want & 0xFFFFFF);
        return N;
    };
    Fix.DC->SetVisible(false);
    Circle.Draw(Fix.DC.get());
    Line.Draw(Fix.DC.get());
    EXPECT_EQ(Pixels(0x000000), 0);
    EXPECT_GT(Pixels(PenColor(Co_NoPrint)), 0);
    // Erased while the context is still invisible, the same state as for drawing.
    Circle.UnDraw(Fix.DC.get());
    Line.UnDraw(Fix.DC.get());
    EXPECT_EQ(InkCount(Fix.Bitmap.Image()), 0) << "erased as drawn";
    Fix.DC->SetVisible(true);
    // Black pixels on the visible pass show that the zero count above came from the invisible
    // state and not from a circle that is unable to draw black.
    Circle.Draw(Fix.DC.get());
    EXPECT_GT(Pixels(0x000000), 0);
}
