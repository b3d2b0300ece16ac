/*
 * Checks integer points, rectangles, boxes and distances with coordinates at and near the 32-bit
 * limits. Two overflow policies run through the tests: 3D offsets and point scaling clamp to
 * -Max..Max, while the 2D offsets, rectangle scaling and around-point functions raise EIntOverflow
 * and must leave their target as it was. The expected values also fix the field order: TLongRect
 * holds largest Y, smallest X, smallest Y, largest X, and TLongBox holds smallest then largest for
 * X, Y and Z in turn.
 */
#include "foundation/Geometry.h"

#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

namespace {

constexpr Integer Max = 2147483647;
// Written as a subtraction because the literal 2147483648 does not fit a 32-bit int.
constexpr Integer Min = -2147483647 - 1;

TEST(Geometry, SaturatingOffsetNeverGivesMinInt)
{
    struct Case {
        T3DLongPoint P;
        bool Add;
        T3DLongPoint Q;
        T3DLongPoint Expected;
    };
    // The result range is symmetric, so Min must not come out. In the third row -Max - 1 would be
    // Min and clamps to -Max, and 0 - Min is 2147483648 and clamps to Max. The fourth row turns
    // Min into -Max although the offset is zero.
    const Case Cases[] = {
        {{2147483000, -2147483000, 0}, true, {1000, 1000, 0}, {Max, -2147482000, 0}},
        {{2147483000, -2147483000, 0}, false, {1000, 1000, 0}, {2147482000, -Max, 0}},
        {{-Max, 0, 5}, false, {1, Min, -7}, {-Max, Max, 12}},
        {{Min, 0, 0}, true, {0, 0, 0}, {-Max, 0, 0}},
        {{Max, Max, Max}, true, {Max, Max, Max}, {Max, Max, Max}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(testing::Message() << "row " << (&C - Cases));
        T3DLongPoint P = C.P;
        Offset3DPoint(P, C.Add, C.Q);
        EXPECT_EQ(P, C.Expected);
        // The copying form starts again from C.P, since P already holds the offset result.
        EXPECT_EQ(Offset3DPointCopy(C.P, C.Add, C.Q), C.Expected);
    }
}

TEST(Geometry, CheckedOffsetsRaiseAndKeepTheTarget)
{
    // The X coordinate fits, the Y coordinate does not: nothing may change.
    TLongPoint P{2147483000, -2147483000};
    // Both results have to be checked before either is stored: X would be 2147482000, but Y would
    // be -2147484000, which is below Min.
    EXPECT_THROW(OffsetLongPoint(P, false, {1000, 1000}), EIntOverflow);
    EXPECT_EQ(P, (TLongPoint{2147483000, -2147483000}));
    EXPECT_THROW(OffsetLongPointCopy(P, true, {1000, 1000}), EIntOverflow);
    EXPECT_THROW(OffsetLongPoint(P, true, {0, Min}), EIntOverflow);

    TLongRect R{10, 0, 0, 2147483000};
    // Only the right edge in the fourth field overflows, 2147483000 + 1000; the left edge must not
    // move on its own.
    EXPECT_THROW(OffsetLongRect(R, true, {1000, 0}), EIntOverflow);
    EXPECT_EQ(R, (TLongRect{10, 0, 0, 2147483000}));

    OffsetLongPoint(P, true, {-1000, 1000});
    EXPECT_EQ(P, (TLongPoint{2147482000, -2147482000}));
    // X 5 comes off the second and fourth fields and Y 3 off the first and third. Adding the same
    // offset back below restores the starting rectangle.
    OffsetLongRect(R, false, {5, 3});
    EXPECT_EQ(R, (TLongRect{7, -5, -3, 2147482995}));
    EXPECT_EQ(OffsetLongRectCopy(R, true, {5, 3}), (TLongRect{10, 0, 0, 2147483000}));
}

TEST(Geometry, ScalingRoundsHalvesToEvenAndSaturatesByTheProductsSign)
{
    T3DLongPoint P{1, -1, 0};
    Scale3DPoint(P, 1e10);
    EXPECT_EQ(P, (T3DLongPoint{Max, -Max, 0}));

    P = {3, 5, -3};
    // 1.5 and 2.5 both give 2, and -1.5 gives -2. Rounding halves away from zero would give 3 for
    // 2.5.
    Scale3DPoint(P, 0.5);
    EXPECT_EQ(P, (T3DLongPoint{2, 2, -2}));

    // A negative factor overflows towards the negative side for a positive coordinate.
    P = {5, -5, 0};
    Scale3DPoint(P, -1e10);
    EXPECT_EQ(P, (T3DLongPoint{-Max, Max, 0}));

    P = {10, 10, 10};
    // Each axis has its own factor: 2.5 rounds to 2, 1e301 clamps to Max and -3.5 rounds to -4.
    Scale3DPointXYZ(P, 0.25, 1e300, -0.35);
    EXPECT_EQ(P, (T3DLongPoint{2, Max, -4}));

    TLongPoint F{7, 0};
    // In IEEE arithmetic 0 times infinity is NaN, yet a zero coordinate has to stay 0 here; only a
    // NaN factor, as below, raises.
    ScaleLongPoint(F, std::numeric_limits<double>::infinity());
    EXPECT_EQ(F, (TLongPoint{Max, 0}));
    EXPECT_THROW(Scale3DPoint(P, std::numeric_limits<double>::quiet_NaN()), EInvalidOp);
}

TEST(Geometry, ScaleLongRectIsChecked)
{
    TLongRect R{30, -10, -30, 10};
    ScaleLongRect(R, 1.25);
    EXPECT_EQ(R, (TLongRect{38, -12, -38, 12})); // 37.5 -> 38, 12.5 -> 12
    // 38 * 1e8 is 3.8e9, past Max.
    EXPECT_THROW(ScaleLongRect(R, 1e8), EIntOverflow);
    EXPECT_EQ(R, (TLongRect{38, -12, -38, 12}));
}

TEST(Geometry, ExtentsGrowToTakeInThePoint)
{
    TLongRect R{10, 0, 0, 10};
    ExtendLongRect({-5, 20}, R);
    EXPECT_EQ(R, (TLongRect{20, -5, 0, 10}));

    TLongBox B{0, 1, 0, 1, 0, 1};
    ExtendLongBox({5, -5, 0}, B);
    EXPECT_EQ(B, (TLongBox{0, 5, -5, 1, 0, 1}));

    TRect Pixels{0, 10, 10, 0}; // Top holds the larger Y
    ExtendRectYUp({-1, 15}, Pixels);
    EXPECT_EQ(Pixels, (TRect{-1, 15, 10, 0}));
    ExtendRectYUp({3, -4}, Pixels);
    EXPECT_EQ(Pixels, (TRect{-1, 15, 10, -4}));
}

TEST(Geometry, AroundPointReachesHalfTheSizeAndIsChecked)
{
    TLongRect R;
    // Half of 5 is taken as 2, so an odd size spans 4 units: 98 to 102 and 198 to 202.
    LongRectAroundPoint(R, {100, 200}, 5);
    EXPECT_EQ(R, (TLongRect{202, 98, 198, 102}));

    TLongBox B;
    LongBoxAroundPoint(B, {0, 0, 7}, 10);
    EXPECT_EQ(B, (TLongBox{-5, 5, -5, 5, 2, 12}));

    // Max + 2 overflows the top edge, and R must still hold the result of the first call.
    EXPECT_THROW(LongRectAroundPoint(R, {0, Max}, 4), EIntOverflow);
    EXPECT_EQ(R, (TLongRect{202, 98, 198, 102}));
    EXPECT_THROW(LongBoxAroundPoint(B, {0, 0, -Max}, 4), EIntOverflow);
    EXPECT_EQ(B, (TLongBox{-5, 5, -5, 5, 2, 12}));
}

TEST(Geometry, InsideTestsIncludeBorders)
{
    const TLongRect R{10, 0, 0, 10};
    EXPECT_TRUE(PointInLongRect(R, {0, 0}));
    EXPECT_TRUE(PointInLongRect(R, {10, 10}));
    EXPECT_FALSE(PointInLongRect(R, {11, 5}));
    EXPECT_FALSE(PointInLongRect(R, {5, -1}));

    const TLongBox B{0, 10, 0, 10, -1, 1};
    EXPECT_TRUE(PointInLongBox(B, {10, 0, -1}));
    EXPECT_FALSE(PointInLongBox(B, {5, 5, 2}));

    EXPECT_TRUE(LongRectsIntersect(R, {20, 10, 10, 20})); // touching corner
    EXPECT_TRUE(LongRectsIntersect(R, {5, 2, 3, 4}));     // inside
    // This rectangle starts at X 11, one unit past the right edge 10, although the Y ranges
    // overlap.
    EXPECT_FALSE(LongRectsIntersect(R, {20, 11, 0, 20}));
    EXPECT_FALSE(LongRectsIntersect(R, {-1, 0, -5, 10}));
}

TEST(Geometry, HitTestFollowsTheFindLayProtocol)
{
    const TLongRect R{10, 0, 0, 10};
    const TLongBox B{0, 10, 0, 10, 0, 10};
    struct Case {
        TLongPoint P;
        Byte ObjectLayer;
        Integer FindLayBefore;
        bool Expected;
        Integer FindLayAfter;
    };
    // FindLay is both input and output. With -1 a hit stores the object's layer there, even when
    // the answer is false because that layer is not the wanted 3. With -2 or 7 the value stays as
    // it was.
    const Case Cases[] = {
        {{20, 5}, 3, -1, false, -1}, // outside: nothing learned
        {{5, 5}, 3, -1, true, 3},    // probe on the wanted layer
        {{5, 5}, 4, -1, false, 4},   // probe answers another layer
        {{5, 5}, 4, -2, false, -2},  // set: only the wanted layer counts
        {{5, 5}, 3, -2, true, -2},   {{10, 10}, 3, 7, true, 7}, {{11, 10}, 3, 7, false, 7},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(testing::Message() << "row " << (&C - Cases));
        Integer FindLay = C.FindLayBefore;
        EXPECT_EQ(HitTestRectForIndex(R, C.P, C.ObjectLayer, 3, FindLay), C.Expected);
        EXPECT_EQ(FindLay, C.FindLayAfter);
        FindLay = C.FindLayBefore;
        // Z 5 lies inside the box, so X and Y alone decide and the rectangle's expected values
        // hold here too.
        EXPECT_EQ(HitTestBoxForIndex(B, {C.P.X, C.P.Y, 5}, C.ObjectLayer, 3, FindLay), C.Expected);
        EXPECT_EQ(FindLay, C.FindLayAfter);
    }
}

TEST(Geometry, DeltaAndDistanceTests)
{
    EXPECT_TRUE(BothDeltasExceed(5, {0, 0, 0}, {6, -6, 0}));
    EXPECT_FALSE(BothDeltasExceed(5, {0, 0, 0}, {6, 5, 0}));
    EXPECT_FALSE(BothDeltasExceed(0, {0, 0, 0}, {6, 6, 0})); // a tolerance below 1 never does
    // The deltas are 4294967294, beyond a 32-bit integer, and must not wrap to a small number.
    EXPECT_TRUE(BothDeltasExceed(Max, {-Max, -Max, 0}, {Max, Max, 0}));

    EXPECT_FALSE(DiffersInMoreThanOneAxis({1, 2, 3}, {1, 2, 4}));
    EXPECT_TRUE(DiffersInMoreThanOneAxis({1, 2, 3}, {0, 2, 4}));
    EXPECT_FALSE(DiffersInMoreThanOneAxis({1, 2, 3}, {1, 2, 3}));

    EXPECT_DOUBLE_EQ(Distance3D({1, 1, 1}, {4, 5, 1}), 5.0);
    EXPECT_EQ(VectorLength3D({3, 4, 12}), 13);
    EXPECT_EQ(Distance3DFromOrigin({1, 1, 0}), 1); // 1.414 rounds down
    // The true length is about 3.7e9, so the integer result clamps to Max.
    EXPECT_EQ(VectorLength3D({Min, Min, Min}), Max);
}

} // namespace
