/*
 * Checks grid snapping in one, two and three dimensions, and the catching of points on a segment.
 * Scalar tables fix rounding and range limits. Point tests then show how the plane in a TSnap
 * picks the axes to round. Since the snapping calls change their argument in place, the loops work
 * on copies and compare those with the untouched table values.
 */
#include "foundation/Snap.h"

#include <gtest/gtest.h>

namespace {

constexpr Integer Max = 2147483647;
// The literal 2147483648 does not fit a 32-bit int, so the lowest value is reached by subtraction.
constexpr Integer Min = -2147483647 - 1;

TEST(Snap, InitSnapTakesGridThenPlane)
{
    const TSnap S = InitSnap(500, d_XZ);
    EXPECT_EQ(S.Snap, 500);
    EXPECT_EQ(S.XYDirection, d_XZ);
    EXPECT_FALSE(S.OSnapSearch);
    EXPECT_EQ(S.ObjectPos, (T3DLongPoint{0, 0, 0}));
}

TEST(Snap, SnapValueToGridHalvesToEvenAndStaysInRange)
{
    struct Case {
        Integer V, Grid, Expected;
    };
    // Results stay within -Max to Max: Min on grid 1 is already a multiple, yet becomes -Max. With
    // grid Max, half a step is 1073741823.5, so 1073741824 goes up to Max and 1073741823 down to
    // 0.
    const Case Cases[] = {
        {1249, 500, 1000},
        {1250, 500, 1000}, // 2.5 grids -> 2
        {1750, 500, 2000}, // 3.5 grids -> 4
        {1251, 500, 1500},
        {-1250, 500, -1000},
        {-1750, 500, -2000},
        {-1251, 500, -1500},
        {7, 0, 7}, // no grid
        {7, -5, 7},
        {Max, 1000, 2147483000}, // the nearest multiple lies outside: one step inwards
        {-Max, 1000, -2147483000},
        {Min, 1, -Max},
        {1073741824, Max, Max}, // exact integer halves even for the largest grid
        {1073741823, Max, 0},
    };
    for (const Case& C : Cases) {
        Integer V = C.V;
        SnapValueToGrid(V, C.Grid);
        EXPECT_EQ(V, C.Expected) << C.V << " on " << C.Grid;
        // The first call overwrote V, so the Y variant needs the original value again.
        V = C.V;
        SnapValueToGridY(V, C.Grid);
        EXPECT_EQ(V, C.Expected) << C.V << " on " << C.Grid;
    }
}

TEST(Snap, SnapPointUsesThePlanesAxes)
{
    const T3DLongPoint P{1249, 1251, 1751};
    EXPECT_EQ(SnapPointCopy(P, InitSnap(500, d_XY)), (T3DLongPoint{1000, 1500, 1751}));
    EXPECT_EQ(SnapPointCopy(P, InitSnap(500, d_XZ)), (T3DLongPoint{1000, 1251, 2000}));
    EXPECT_EQ(SnapPointCopy(P, InitSnap(500, d_YZ)), (T3DLongPoint{1249, 1500, 2000}));

    TSnap Searching = InitSnap(500, d_XY);
    // With OSnapSearch set, SnapPoint must leave the point as it is, even off the grid.
    Searching.OSnapSearch = true;
    T3DLongPoint Q = P;
    SnapPoint(Q, Searching);
    EXPECT_EQ(Q, P);

    TLongPoint F{1249, -1251};
    SnapLongPointToGrid(F, 500);
    EXPECT_EQ(F, (TLongPoint{1000, -1500}));
    Q = P;
    Snap3DPointToGrid(Q, 500);
    EXPECT_EQ(Q, (T3DLongPoint{1000, 1500, 2000}));
}

TEST(Snap, SnapPointOntoSegment3D)
{
    struct Case {
        const char* Name;
        Integer Grid;
        T3DLongPoint A, B, P;
        bool Expected;
        T3DLongPoint Result;
    };
    // In the oblique row P lies about 7214 from A (the root of 5000² + 5200²). The same length
    // along the diagonal gives 7214 / 1.4142, or 5101 on both axes, so the result need not be a
    // grid multiple.
    const Case Cases[] = {
        // Along X: X follows the grid, Y and Z come from A.
        {"axis", 1000, {0, 0, 0}, {10000, 0, 0}, {3400, 300, -200}, true, {3000, 0, 0}},
        {"axis, beside the widened box", 1000, {0, 0, 0}, {10000, 0, 0}, {3400, 600, 0}, false, {}},
        {"axis, beyond the end", 1000, {0, 0, 0}, {10000, 0, 0}, {10400, 0, 0}, false, {}},
        {"along Z", 1000, {5, 5, 0}, {5, 5, -8000}, {-100, 400, -2600}, true, {5, 5, -3000}},
        // Oblique: Q at the same distance from A along the segment.
        {"oblique", 1000, {0, 0, 0}, {10000, 10000, 0}, {5000, 5200, 0}, true, {5101, 5101, 0}},
        {"oblique, outside the cube",
         1000,
         {0, 0, 0},
         {10000, 10000, 0},
         {5000, 6000, 0},
         false,
         {}},
        {"zero length", 1000, {7, 7, 7}, {7, 7, 7}, {7, 7, 7}, false, {}},
        // The catch cube around Q leaves the coordinate range: an arithmetic failure.
        {"cube beyond the range",
         10000,
         {2147480000, 2147480000, 0},
         {Max, Max, 0},
         {2147482000, 2147482000, 0},
         false,
         {}},
    };
    for (const Case& C : Cases) {
        T3DLongPoint P = C.P;
        EXPECT_EQ(SnapPointOntoSegment3D(C.A, C.B, InitSnap(C.Grid, d_XY), P), C.Expected)
            << C.Name;
        // A refused point must come back unchanged, so callers can keep using P after a false
        // result.
        EXPECT_EQ(P, C.Expected ? C.Result : C.P) << C.Name;
    }
}

} // namespace
