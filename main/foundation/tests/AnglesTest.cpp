#include "foundation/Angles.h"

#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

namespace {

constexpr Integer Max = 2147483647;
constexpr Integer Min = -2147483647 - 1;

TEST(Angles, NormalizeAndSum)
{
    const std::pair<Int64, Integer> Cases[] = {{0, 0},     {3599, 3599}, {3600, 0},    {-1, 3599},
                                               {-3600, 0}, {7201, 1},    {-7201, 3599}};
    for (const auto& [A, Expected] : Cases)
        EXPECT_EQ(NormalizeAngle(A), Expected) << A;

    Integer A = Max;
    AddAngle(A, 1); // the sum needs 64 bits
    EXPECT_EQ(A, 848);
    Integer R = -1;
    AngleSum(3500, 200, R);
    EXPECT_EQ(R, 100);
    EXPECT_EQ(AngleSum(-900, 0), 2700);

    EXPECT_EQ(AngleDifference(100, 300), 200);
    EXPECT_EQ(AngleDifference(300, 100), 3400);
    EXPECT_EQ(AngleDifference(0, 0), 0);
}

TEST(Angles, DirectionIsExactOnTheAxesAndRoundedElsewhere)
{
    struct Case {
        Integer DX, DY, Expected;
    };
    const Case Cases[] = {
        {0, 0, 0},         {0, 5, 900},    {0, -5, 2700},     {5, 0, 0},
        {-5, 0, 1800},     {1, 1, 450},    {-1, 1, 1350},     {-1, -1, 2250},
        {1, -1, 3150},     {1000, 1, 1},   {1000, -1, 3599},  {-1000, 1, 1799},
        {-1000, -1, 1801}, {1, 1000, 899}, {-1, -1000, 2699}, {1732, 1000, 300},
    };
    for (const Case& C : Cases) {
        EXPECT_EQ(DirectionBetweenPoints({100, 200, 7}, {100 + C.DX, 200 + C.DY, -3}), C.Expected)
            << C.DX << "," << C.DY;
        EXPECT_EQ(DirectionOfVector(100, 200, 100 + C.DX, 200 + C.DY), C.Expected)
            << C.DX << "," << C.DY;
    }
    // Differences beyond 32 bits: the point form copes, the integer form raises.
    EXPECT_EQ(DirectionBetweenPoints({Min, 0, 0}, {Max, 0, 0}), 0);
    EXPECT_EQ(DirectionBetweenPoints({Max, Max, 0}, {Min, Min, 0}), 2250);
    EXPECT_THROW(DirectionOfVector(Min, 0, Max, 0), EIntOverflow);
}

TEST(Angles, MirrorAngles)
{
    struct Case {
        bool NegateX;
        Integer A, Expected;
    };
    const Case Cases[] = {{true, 300, 1500}, {true, 1800, 0},    {true, 2000, 3400},
                          {true, 0, 1800},   {false, 300, 3300}, {false, 2700, 900}};
    for (const Case& C : Cases) {
        Integer A = C.A;
        MirrorAngle(C.NegateX, A);
        EXPECT_EQ(A, C.Expected) << C.A;
    }

    Integer S = 0, E = 900; // first quadrant
    MirrorArcAngles(true, S, E);
    EXPECT_EQ(S, 900);
    EXPECT_EQ(E, 1800);
    S = 0, E = 900;
    MirrorArcAngles(false, S, E);
    EXPECT_EQ(S, 2700);
    EXPECT_EQ(E, 3600);
    S = 0, E = 3600;
    MirrorArcAngles(true, S, E);
    EXPECT_EQ(S, 0);
    EXPECT_EQ(E, 3600);
}

TEST(Angles, RotateLongPointIsExactOnQuarterTurnsAndChecked)
{
    struct Case {
        TLongPoint P;
        Integer Angle;
        TLongPoint Expected;
    };
    const Case Cases[] = {
        {{3, 7}, 900, {-7, 3}},       {{3, 7}, 1800, {-3, -7}},       {{3, 7}, 2700, {7, -3}},
        {{3, 7}, -900, {7, -3}},      {{3, 7}, 3600, {3, 7}},         {{1000, 0}, 450, {707, 707}},
        {{1000, 0}, 300, {866, 500}}, {{Max, Max}, 900, {-Max, Max}}, {{Min, 0}, 900, {0, Min}},
    };
    for (const Case& C : Cases) {
        TLongPoint P = C.P;
        RotateLongPoint(P, C.Angle);
        EXPECT_EQ(P, C.Expected) << C.Angle;
    }
    TLongPoint P{Min, 0};
    EXPECT_THROW(RotateLongPoint(P, 1800), EIntOverflow);
    EXPECT_EQ(P, (TLongPoint{Min, 0}));
    P = {Max, Max};
    EXPECT_THROW(RotateLongPoint(P, 450), EIntOverflow);
    EXPECT_EQ(P, (TLongPoint{Max, Max}));
}

TEST(Angles, Rotate3DPointWorksInThePlaneAndSaturates)
{
    T3DLongPoint P{1, 2, 3};
    Rotate3DPoint(d_XY, P, 900);
    EXPECT_EQ(P, (T3DLongPoint{-2, 1, 3}));
    P = {1, 2, 3};
    Rotate3DPoint(d_XZ, P, 900); // turns X and Z
    EXPECT_EQ(P, (T3DLongPoint{-3, 2, 1}));
    P = {1, 2, 3};
    Rotate3DPoint(d_YZ, P, 900); // turns Z and Y
    EXPECT_EQ(P, (T3DLongPoint{1, 3, -2}));

    P = {Min, 0, 0};
    Rotate3DPoint(d_XY, P, 1800);
    EXPECT_EQ(P, (T3DLongPoint{Max, 0, 0}));
    P = {Max, Max, 0};
    Rotate3DPoint(d_XY, P, 450);
    EXPECT_EQ(P, (T3DLongPoint{0, Max, 0}));
}

TEST(Angles, Mirror3DPointInPlaneCoordinates)
{
    struct Case {
        bool Vertical;
        TXYDirection Plane;
        T3DLongPoint Expected;
    };
    const Case Cases[] = {{true, d_XY, {-1, 2, 3}}, {false, d_XY, {1, -2, 3}},
                          {true, d_XZ, {-1, 2, 3}}, {false, d_XZ, {1, 2, -3}},
                          {true, d_YZ, {1, 2, -3}}, {false, d_YZ, {1, -2, 3}}};
    for (const Case& C : Cases) {
        T3DLongPoint P{1, 2, 3};
        Mirror3DPoint(C.Vertical, C.Plane, P);
        EXPECT_EQ(P, C.Expected) << C.Vertical << C.Plane;
    }
    T3DLongPoint P{Min, 0, 0};
    EXPECT_THROW(Mirror3DPoint(true, d_XY, P), EIntOverflow);
    EXPECT_EQ(P, (T3DLongPoint{Min, 0, 0}));
}

TEST(Angles, PlaneSwaps)
{
    for (TXYDirection Plane : {d_XY, d_XZ, d_YZ}) {
        Integer X = 1, Y = 2, Z = 3;
        SwapAxesForPlane(Plane, X, Y, Z);
        SwapAxesForPlane(Plane, X, Y, Z);
        EXPECT_EQ((T3DLongPoint{X, Y, Z}), (T3DLongPoint{1, 2, 3})) << "plane " << Plane;
    }
    Integer X = 1, Y = 2, Z = 3;
    SwapAxesForPlane(d_YZ, X, Y, Z);
    EXPECT_EQ((T3DLongPoint{X, Y, Z}), (T3DLongPoint{3, 2, 1}));

    EXPECT_EQ(SwapAxisIfOdd(d_XZ, 1), d_YZ);
    EXPECT_EQ(SwapAxisIfOdd(d_YZ, -3), d_XZ);
    EXPECT_EQ(SwapAxisIfOdd(d_XZ, 2), d_XZ);
    EXPECT_EQ(SwapAxisIfOdd(d_XY, 1), d_XY);

    T3DLongPoint P{1, 2, 3};
    ConvertPlaneCoordinates(d_XZ, d_YZ, P); // (1,3,2) in XY, then X and Z exchanged
    EXPECT_EQ(P, (T3DLongPoint{2, 3, 1}));
    ConvertPlaneCoordinates(d_YZ, d_XZ, P);
    EXPECT_EQ(P, (T3DLongPoint{1, 2, 3}));
    ConvertPlaneCoordinates(d_XZ, d_XZ, P);
    EXPECT_EQ(P, (T3DLongPoint{1, 2, 3}));
}

TEST(Angles, ConstrainToOrthoDirectionBands)
{
    struct Case {
        bool Allow45;
        Integer DX, DY;
        Integer ExpectedDX, ExpectedDY;
    };
    const Case Cases[] = {
        // Horizontal or vertical only; a tie goes vertical.
        {false, 10, 3, 10, 0},
        {false, -3, 10, 0, 10},
        {false, 5, -5, 0, -5},
        {false, 0, 50, 0, 50},
        // r < 0.5: vertical
        {true, 2, 10, 0, 10},
        {true, -2, -10, 0, -10},
        // 0.5 <= r < 1: Y follows |dx|, in B's quadrant
        {true, 6, 10, 6, 6},
        {true, -6, 10, -6, 6},
        {true, -6, -10, -6, -6},
        {true, 6, -10, 6, -6},
        {true, 5, 10, 5, 5},
        // 1 <= r < 2: X follows |dy|, in B's quadrant
        {true, 10, 6, 6, 6},
        {true, -10, 6, -6, 6},
        {true, -10, -6, -6, -6},
        {true, 10, -6, 6, -6},
        {true, 10, 10, 10, 10},
        // r >= 2 (dy = 0 counts as large): horizontal
        {true, 10, 5, 10, 0},
        {true, -10, -4, -10, 0},
        {true, 10, 0, 10, 0},
        {true, 0, 0, 0, 0},
    };
    const T3DLongPoint A{100, 100, 9};
    for (const Case& C : Cases) {
        T3DLongPoint B{A.X + C.DX, A.Y + C.DY, 4};
        const bool Changed = ConstrainToOrthoDirection(C.Allow45, d_XY, A, B);
        EXPECT_EQ(B, (T3DLongPoint{A.X + C.ExpectedDX, A.Y + C.ExpectedDY, 4}))
            << C.Allow45 << " " << C.DX << "," << C.DY;
        EXPECT_EQ(Changed, C.DX != C.ExpectedDX || C.DY != C.ExpectedDY)
            << C.Allow45 << " " << C.DX << "," << C.DY;
    }
}

TEST(Angles, ConstrainToOrthoDirectionInPlaneAndChecked)
{
    T3DLongPoint B{10, 77, 3};
    EXPECT_TRUE(ConstrainToOrthoDirection(false, d_XZ, {0, 0, 0}, B));
    EXPECT_EQ(B, (T3DLongPoint{10, 77, 0})); // Z is the plane's second axis; Y is untouched

    B = {Max, 1, 0};
    EXPECT_THROW(ConstrainToOrthoDirection(false, d_XY, {-Max, 0, 0}, B), EIntOverflow);
    EXPECT_EQ(B, (T3DLongPoint{Max, 1, 0}));
}

} // namespace
