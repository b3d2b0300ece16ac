#include "ModelTestSupport.h"

#include "model/CrossHair.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

using namespace modeltest;

TEST(CrossHair, PlainFullAndSmall)
{
    TCrossHair C;
    C.SetPoints(pt_Schematic, 400, 300, false, 0, 0, d_XY);
    EXPECT_EQ(C.P1X, (TPoint{-400, 0}));
    EXPECT_EQ(C.P2Y, (TPoint{0, -300}));
    C.SetPoints(pt_ISOmetric, 400, 300, true, 0, 0, d_XY);
    EXPECT_EQ(C.P1X, (TPoint{-16, 0}));
    EXPECT_EQ(C.P1Y, (TPoint{0, 16}));
    C.SetDownArrow(true);
    const std::unique_ptr<TMainObject> Copy(C.Copy());
    const auto* Cross = dynamic_cast<const TCrossHair*>(Copy.get());
    ASSERT_NE(Cross, nullptr);
    EXPECT_EQ(Cross->P1Y, C.P1Y);
    EXPECT_TRUE(Cross->DownArrow());
}

TEST(CrossHair, IsometricAxes)
{
    TCrossHair C;
    const double A30 = std::numbers::pi / 6, A60 = std::numbers::pi / 3;
    C.SetPoints(pt_ISOmetric, 100, 80, false, A30, 0, d_XY);
    const Integer U = Integer(std::nearbyint(100 * std::tan(A30))); // 58
    EXPECT_EQ(C.P1X, (TPoint{-100, U}));
    EXPECT_EQ(C.P2X, (TPoint{100, -U}));
    EXPECT_EQ(C.P1Y, (TPoint{-100, -U}));
    C.SetPoints(pt_ISOmetric, 100, 80, false, A60, 0, d_XY);
    const Integer T = Integer(std::nearbyint(80 / std::tan(A60))); // 46
    EXPECT_EQ(C.P1X, (TPoint{-T, 80}));
    EXPECT_EQ(C.P2Y, (TPoint{T, 80}));
    // XZ plane: the second line stays vertical; odd quadrants exchange XZ and YZ.
    C.SetPoints(pt_ISOmetric, 100, 80, false, A30, 0, d_XZ);
    EXPECT_EQ(C.P1Y, (TPoint{0, 80}));
    C.SetPoints(pt_ISOmetric, 100, 80, false, A30, 1, d_XZ);
    EXPECT_EQ(C.P1X, (TPoint{0, 80}));
    C.SetPoints(pt_SemiISO, 100, 80, false, A30, 0, d_XY);
    EXPECT_EQ(C.P1X, (TPoint{-100, 0}));
    EXPECT_EQ(C.P1Y, (TPoint{-Integer(std::nearbyint(80 / std::tan(A30))), 80}));
}

TEST(CrossHair, DrawingStaysInTheWindowAndErasesWithXor)
{
    TBitmap B(200, 150);
    TCrossHair C;
    C.SetPoints(pt_Schematic, 200, 150, false, 0, 0, d_XY);
    C.SetUpArrow(true);
    C.SetRightArrow(true);
    C.SetDownArrow(true);
    C.SetLeftArrow(true);
    B.Canvas().Pen().SetMode(pmXor);
    B.Canvas().Pen().SetColor(clWhite);
    C.Draw(B.Canvas(), TPoint{5, 70}, TPoint{200, 150});
    EXPECT_EQ(B.Canvas().Pixel(0, 70), clBlack); // starts at the left edge
    EXPECT_EQ(B.Canvas().Pixel(5 + 48, 70), clBlack);
    EXPECT_EQ(B.Canvas().Pixel(5 + 45, 70 + 3), clBlack); // the right arrowhead
    EXPECT_EQ(B.Canvas().Pixel(5 + 3, 70 - 45), clBlack); // the up arrowhead
    C.Draw(B.Canvas(), TPoint{5, 70}, TPoint{200, 150});
    EXPECT_EQ(InkCount(B.Image()), 0);
}
