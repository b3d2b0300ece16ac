/*
 * Checks integer geometry on segments against coordinates worked out by hand: the side a point
 * lies on, straight continuation, crossings, measuring points, length rules and the corners of
 * thick segments. Several functions return their result through reference arguments, so the tests
 * also look at what a failed call leaves there. Some rows use the limits of Integer, where 32-bit
 * products or a plain negation would overflow.
 */
#include "foundation/Segments.h"

#include <gtest/gtest.h>

namespace {

// The lowest Integer is written as -Max - 1, which does not overflow.
constexpr Integer Max = 2147483647;

TEST(Segments, DirectionFromSegmentToPoint)
{
    struct Case {
        T3DLongPoint P, S, E;
        Integer Expected;
    };
    // Directions are tenths of a degree from the segment towards the point: 0 for greater X, 900
    // for greater Y. Swapping the segment's ends changes nothing, and -1 means that there is no
    // direction.
    const Case Cases[] = {
        {{5, 50, 0}, {0, 0, 0}, {0, 100, 0}, 0},
        {{-5, 50, 0}, {0, 100, 0}, {0, 0, 0}, 1800},
        {{5, 100, 0}, {0, 0, 0}, {0, 100, 0}, 0}, // the span includes the ends
        {{5, 101, 0}, {0, 0, 0}, {0, 100, 0}, -1},
        {{0, 50, 0}, {0, 0, 0}, {0, 100, 0}, -1}, // on the segment: no side
        {{50, 5, 0}, {0, 0, 0}, {100, 0, 0}, 900},
        {{50, -5, 0}, {100, 0, 0}, {0, 0, 0}, 2700},
        {{150, 5, 0}, {0, 0, 0}, {100, 0, 0}, -1},
        {{50, 5, 0}, {0, 0, 0}, {100, 10, 0}, -1}, // oblique
    };
    for (const Case& C : Cases)
        EXPECT_EQ(DirectionFromSegmentToPoint(C.P, C.S, C.E), C.Expected) << C.P.X << "," << C.P.Y;
}

TEST(Segments, IsStraightContinuation)
{
    struct Case {
        T3DLongPoint A, B, C;
        bool Expected;
    };
    // C must lie on the line through A and B, beyond B, with no tolerance: (20, 21) is off by one
    // and fails. In the last two rows products of the steps reach about 4.6e18, far beyond 32
    // bits.
    const Case Cases[] = {
        {{0, 0, 0}, {10, 10, 0}, {20, 20, 0}, true},
        {{0, 0, 0}, {10, 10, 0}, {25, 25, 0}, true},
        {{0, 0, 0}, {10, 10, 0}, {20, 21, 0}, false},
        {{0, 0, 0}, {10, 10, 0}, {5, 5, 0}, false}, // turns back
        {{0, 0, 0}, {10, 0, 0}, {30, 0, 0}, true},
        {{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, false}, // C on B
        {{0, 0, 0}, {1, 2, 3}, {3, 6, 9}, true},
        {{0, 0, 0}, {1, 2, 3}, {3, 6, 10}, false},
        {{-Max, -Max, 0}, {0, 0, 0}, {Max, Max, 0}, true},
        {{-Max, -Max, 0}, {0, 0, 0}, {Max, Max - 1, 0}, false},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(IsStraightContinuation(C.A, C.B, C.C), C.Expected)
            << C.C.X << "," << C.C.Y << "," << C.C.Z;
}

TEST(Segments, IntersectLines)
{
    const TLongRect Page{1000, 0, 0, 1000};
    T3DLongPoint A{0, 200, 7};
    T3DLongPoint B{300, 200, 7};
    // Neither a valid end nor the failure value -1, so the call must set it.
    Integer Which = 5;
    EXPECT_EQ(
        IntersectLines(Page, {500, 0, 0}, {500, 1000, 0}, Which, TIntersectMode::Nearer, A, B), 1);
    // The lines cross at (500, 200). B is 200 away and A is 500 away, so B moves there and the
    // result is 1; Z stays 7.
    EXPECT_EQ(Which, 1);
    EXPECT_EQ(A, (T3DLongPoint{0, 200, 7}));
    EXPECT_EQ(B, (T3DLongPoint{500, 200, 7}));

    // The previous call moved B. ReplaceA now moves A although B is still the nearer end.
    B = {300, 200, 7};
    EXPECT_EQ(
        IntersectLines(Page, {500, 0, 0}, {500, 1000, 0}, Which, TIntersectMode::ReplaceA, A, B),
        0);
    EXPECT_EQ(A, (T3DLongPoint{500, 200, 7}));
    EXPECT_EQ(B, (T3DLongPoint{300, 200, 7}));

    A = {0, 600, 0};
    B = {100, 600, 0};
    EXPECT_EQ(IntersectLines(Page, {0, 0, 0}, {1000, 1000, 0}, Which, TIntersectMode::Nearer, A, B),
              1);
    // The diagonal meets the line Y = 600 at (600, 600), 500 from B and 600 from A.
    EXPECT_EQ(B, (T3DLongPoint{600, 600, 0}));

    // No intersection: parallel lines, a line without length, a crossing off the page.
    const struct {
        // The second row differs only in Z, so it has no length in the plane.
        T3DLongPoint P1, P2;
    } None[] = {{{0, 0, 0}, {0, 1000, 0}}, {{5, 5, 0}, {5, 5, 9}}, {{1500, 0, 0}, {1500, 10, 0}}};
    for (const auto& N : None) {
        SCOPED_TRACE(testing::Message() << "row " << (&N - None));
        A = {0, 200, 0};
        B = {0, 300, 0};
        // The third line is vertical, so A to B has to be horizontal for the two to cross at all.
        // They meet at (1500, 200), and only the page limit rejects that.
        if (N.P1.X == 1500)
            B = {300, 200, 0};
        EXPECT_EQ(IntersectLines(Page, N.P1, N.P2, Which, TIntersectMode::Nearer, A, B), -1);
        EXPECT_EQ(Which, -1);
        EXPECT_EQ(A, (T3DLongPoint{0, 200, 0}));
    }
}

TEST(Segments, MeasureProjectionPoint)
{
    const T3DLongPoint Start{0, 0, 0};
    const T3DLongPoint End{300, 400, 0};
    const T3DLongPoint Cursor{1000, 50, 9};
    // Horizontal takes X from the cursor and Y from End, and vertical the other way round. Z comes
    // from the cursor.
    EXPECT_EQ(MeasureProjectionPoint(Start, End, Cursor, md_Horizontal),
              (T3DLongPoint{1000, 400, 9}));
    EXPECT_EQ(MeasureProjectionPoint(Start, End, Cursor, md_Vertical), (T3DLongPoint{300, 50, 9}));
    // The cursor is projected onto the line through End square to the segment, whose direction is
    // (0.8, -0.6). The offset (700, -350) has length 770 along it, which gives (300 + 616, 400 -
    // 462) = (916, -62).
    EXPECT_EQ(MeasureProjectionPoint(Start, End, Cursor, md_Sloping), (T3DLongPoint{916, -62, 9}));
    EXPECT_EQ(MeasureProjectionPoint(Start, End, Cursor, md_Auto), Cursor);
    // A vertical segment: the line square to it through End is horizontal.
    EXPECT_EQ(MeasureProjectionPoint({0, 0, 0}, {0, 500, 0}, Cursor, md_Sloping),
              (T3DLongPoint{1000, 500, 9}));
}

TEST(Segments, MatchesLengthRule)
{
    struct Case {
        Integer Request, Rule;
        bool Expected;
    };
    // A negative rule is a lower bound: -8 accepts 8 and 10 but not 7. Rule 0 accepts the request,
    // and request -1 fits rule 7. The last row's bound is 2147483648, which an Integer cannot
    // hold, so even Max falls short.
    const Case Cases[] = {{5, 0, true},   {-1, 7, true}, {7, 7, true},   {6, 7, false},
                          {10, -8, true}, {8, -8, true}, {7, -8, false}, {Max, -Max - 1, false}};
    for (const Case& C : Cases)
        EXPECT_EQ(MatchesLengthRule(C.Request, C.Rule), C.Expected) << C.Request << " " << C.Rule;
}

TEST(Segments, CrossingOfOrthogonalSegments)
{
    T3DLongPoint C{-1, -1, -1};
    EXPECT_TRUE(CrossingOfOrthogonalSegments({5, 0, 3}, {5, 10, 3}, {0, 5, 0}, {10, 5, 0}, C));
    // Z comes from the segment named first: 3 here, 0 after the swap below.
    EXPECT_EQ(C, (T3DLongPoint{5, 5, 3}));
    EXPECT_TRUE(CrossingOfOrthogonalSegments({10, 5, 0}, {0, 5, 0}, {5, 10, 3}, {5, 0, 3}, C));
    EXPECT_EQ(C, (T3DLongPoint{5, 5, 0}));

    C = {-1, -1, -1};
    // Touching is no crossing: here one segment starts on the other, and in the next call it
    // passes through the other's end.
    EXPECT_FALSE(CrossingOfOrthogonalSegments({5, 0, 0}, {5, 10, 0}, {5, 5, 0}, {10, 5, 0}, C));
    EXPECT_FALSE(CrossingOfOrthogonalSegments({5, 0, 0}, {5, 10, 0}, {0, 10, 0}, {10, 10, 0}, C));
    EXPECT_FALSE(CrossingOfOrthogonalSegments({5, 0, 0}, {5, 10, 0}, {6, 0, 0}, {6, 10, 0}, C));
    // The failed calls must leave the output alone.
    EXPECT_EQ(C, (T3DLongPoint{-1, -1, -1}));
}

TEST(Segments, ThickSegmentCorners)
{
    std::array<T3DLongPoint, 4> Corners;
    // Half the width, 100, goes to each side. The corners run along one side and back along the
    // other, and each takes the Z of its own end.
    ThickSegmentCorners({0, 0, 5}, {1000, 0, 9}, 200, Corners, false, false, 0);
    EXPECT_EQ(Corners, (std::array<T3DLongPoint, 4>{
                           {{0, -100, 5}, {1000, -100, 9}, {1000, 100, 9}, {0, 100, 5}}}));

    ThickSegmentCorners({0, 0, 0}, {1000, 0, 0}, 200, Corners, true, false, 100);
    // An extended end moves out by half of the last argument, 50 here; the other end stays at
    // 1000.
    EXPECT_EQ(Corners[0], (T3DLongPoint{-50, -100, 0}));
    EXPECT_EQ(Corners[1], (T3DLongPoint{1000, -100, 0}));

    // The direction is (0.6, 0.8), so the extension of 5 moves the start to (-3, -4). Half the
    // width, 50, across the segment is (40, -30), which puts the first corner at (37, -34).
    ThickSegmentCorners({0, 0, 0}, {300, 400, 0}, 100, Corners, true, true, 10);
    EXPECT_EQ(Corners, (std::array<T3DLongPoint, 4>{
                           {{37, -34, 0}, {343, 374, 0}, {263, 434, 0}, {-43, 26, 0}}}));
}

} // namespace
