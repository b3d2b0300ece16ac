/*
 * Rounds coordinates to a grid and pulls points onto 3D segments. Grid rounding always ends in
 * SnapValueToGrid; the point functions apply it axis by axis, and SnapPoint leaves out the axis
 * perpendicular to the plane held in the TSnap. SnapPointOntoSegment3D uses the grid only for
 * segments along one axis and otherwise places the point by its distance from A. No state is kept
 * between calls.
 */
#include "foundation/Snap.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <array>
#include <cmath>

TSnap InitSnap(Integer Snap, TXYDirection XYDirection)
{
    TSnap S;
    S.XYDirection = XYDirection;
    S.Snap = Snap;
    return S;
}

void SnapValueToGrid(Integer& V, Integer Grid)
{
    // A grid of 0 or less leaves V as it is, which also keeps the division below from dividing by
    // zero.
    if (Grid < 1)
        return;
    // Integer arithmetic: a double quotient could misplace an exact half for large grids.
    Int64 Q = V / Grid;
    const Int64 R = V % Grid;
    const Int64 Twice = 2 * (R < 0 ? -R : R);
    // Exact halves go to the even multiple: with Grid 10, 25 becomes 20, 35 becomes 40 and -35
    // becomes -40.
    if (Twice > Grid || (Twice == Grid && Q % 2 != 0))
        Q += V < 0 ? -1 : 1;
    Int64 Result = Q * Grid;
    // Stepping back one whole grid, rather than clamping, keeps the result a multiple of Grid.
    if (Result > MaxCoordinate)
        Result -= Grid;
    else if (Result < -MaxCoordinate)
        Result += Grid;
    V = Integer(Result);
}

void SnapValueToGridY(Integer& V, Integer Grid)
{
    SnapValueToGrid(V, Grid);
}

void SnapPoint(T3DLongPoint& P, const TSnap& ASnap)
{
    if (ASnap.OSnapSearch)
        return;
    if (ASnap.XYDirection != d_YZ)
        SnapValueToGrid(P.X, ASnap.Snap);
    if (ASnap.XYDirection != d_XZ)
        SnapValueToGrid(P.Y, ASnap.Snap);
    if (ASnap.XYDirection != d_XY)
        SnapValueToGrid(P.Z, ASnap.Snap);
}

T3DLongPoint SnapPointCopy(const T3DLongPoint& P, const TSnap& ASnap)
{
    T3DLongPoint R = P;
    SnapPoint(R, ASnap);
    return R;
}

void SnapLongPointToGrid(TLongPoint& P, Integer Grid)
{
    SnapValueToGrid(P.X, Grid);
    SnapValueToGrid(P.Y, Grid);
}

void Snap3DPointToGrid(T3DLongPoint& P, Integer Grid)
{
    SnapValueToGrid(P.X, Grid);
    SnapValueToGrid(P.Y, Grid);
    SnapValueToGrid(P.Z, Grid);
}

namespace {

using TAxes = std::array<Integer, 3>;

TAxes Axes(const T3DLongPoint& P)
{
    return {P.X, P.Y, P.Z};
}

T3DLongPoint FromAxes(const TAxes& A)
{
    return {A[0], A[1], A[2]};
}

} // namespace

bool SnapPointOntoSegment3D(const T3DLongPoint& A, const T3DLongPoint& B, const TSnap& ASnap,
                            T3DLongPoint& P)
{
    // With a Snap of 0 or 1 this is 0, so no axis counts as short and even an axis-parallel
    // segment is handled by distance.
    const Int64 Half = ASnap.Snap / 2;
    const TAxes AA = Axes(A);
    const TAxes BB = Axes(B);
    TAxes PP = Axes(P);
    std::array<bool, 3> Short{};
    for (int I = 0; I < 3; ++I) {
        Int64 Lo = std::min(AA[I], BB[I]);
        Int64 Hi = std::max(AA[I], BB[I]);
        Short[I] = Hi - Lo < Half;
        if (Short[I]) {
            Lo -= Half;
            Hi += Half;
        }
        if (PP[I] < Lo || PP[I] > Hi)
            return false;
    }
    if (std::count(Short.begin(), Short.end(), true) == 2) {
        // Runs along one axis: only that coordinate follows the grid.
        for (int I = 0; I < 3; ++I) {
            if (Short[I])
                PP[I] = AA[I];
            else
                SnapValueToGrid(PP[I], ASnap.Snap);
        }
        P = FromAxes(PP);
        return true;
    }
    try {
        const double SegmentLength = Distance3D(A, B);
        if (SegmentLength == 0)
            return false;
        // Not a perpendicular projection: for A (0,0,0), B (30,40,0) and P (16,12,0), T is 20/50 =
        // 0.4 and Q is (12,16,0).
        const double T = Distance3D(A, P) / SegmentLength;
        TAxes QQ;
        for (int I = 0; I < 3; ++I)
            QQ[I] = CheckedCoordinate(AA[I] + T * (double(BB[I]) - AA[I]));
        const T3DLongPoint Q = FromAxes(QQ);
        TLongBox Cube;
        LongBoxAroundPoint(Cube, Q, ASnap.Snap);
        if (!PointInLongBox(Cube, P))
            return false;
        // P is written only on success; each false return leaves it unchanged.
        P = Q;
        return true;
    } catch (const EIntError&) {
        return false;
    } catch (const EMathError&) {
        return false;
    }
}
