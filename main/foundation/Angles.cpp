/*
 * Angle and plane arithmetic on integers, with angles in tenths of a degree, so 3600 is a full
 * turn. Work in a plane other than XY follows one pattern: swap the axes so that the plane lies in
 * X and Y, compute there, and swap back, which works because each swap is its own inverse. Moved
 * coordinates are formed in 64 bits or doubles and then checked or, in Rotate3DPoint, saturated.
 */
#include "foundation/Angles.h"

#include <cmath>
#include <numbers>
#include <utility>

Integer NormalizeAngle(Int64 A)
{
    // The remainder keeps the sign of A, so -100 stays -100 and then becomes 3500; the result is 0
    // to 3599.
    Int64 R = A % 3600;
    if (R < 0)
        R += 3600;
    return Integer(R);
}

Integer AngleSum(Integer A, Integer B)
{
    return NormalizeAngle(Int64(A) + B);
}

void AngleSum(Integer A, Integer B, Integer& R)
{
    R = AngleSum(A, B);
}

void AddAngle(Integer& A, Integer D)
{
    A = AngleSum(A, D);
}

Integer AngleDifference(Integer A, Integer B)
{
    // The turn from A to B, both expected within one turn: from 3500 to 100 it is 3600 - 3500 +
    // 100 = 200.
    return B >= A ? Integer(Int64(B) - A) : Integer(3600 - Int64(A) + B);
}

namespace {

Integer Direction(Int64 DX, Int64 DY)
{
    if (DX == 0)
        return DY > 0 ? 900 : DY < 0 ? 2700 : 0;
    if (DY == 0)
        return DX > 0 ? 0 : 1800;
    // atan covers -900 to 900, so a vector to the left gets half a turn added: (-1, 1) gives -450
    // and then 1350.
    Int64 A = Int64(std::nearbyint(std::atan(double(DY) / double(DX)) * 1800 / std::numbers::pi));
    if (DX < 0)
        A += 1800;
    if (A < 0)
        A += 3600;
    return Integer(A);
}

} // namespace

Integer DirectionBetweenPoints(const T3DLongPoint& A, const T3DLongPoint& B)
{
    return Direction(Int64(B.X) - A.X, Int64(B.Y) - A.Y);
}

Integer DirectionOfVector(Integer X1, Integer Y1, Integer X2, Integer Y2)
{
    return Direction(CheckedCoordinate(Int64(X2) - X1), CheckedCoordinate(Int64(Y2) - Y1));
}

void MirrorAngle(bool NegateX, Integer& A)
{
    // Angles from 0 to 3600 stay in that range but are not normalized: without NegateX, 0 becomes
    // 3600.
    if (NegateX)
        A = A > 1800 ? 5400 - A : 1800 - A;
    else
        A = 3600 - A;
}

void MirrorArcAngles(bool NegateX, Integer& Start, Integer& End)
{
    // A full circle must be left alone: negating X would turn both 0 and 3600 into 1800, an empty
    // arc.
    if (Start == 0 && End == 3600)
        return;
    MirrorAngle(NegateX, Start);
    MirrorAngle(NegateX, End);
    // Mirroring reverses the sense, so the ends change places: 0 to 900 without NegateX gives 3600
    // and 2700, stored as 2700 to 3600.
    std::swap(Start, End);
}

void SwapAxesForPlane(TXYDirection Plane, Integer& X, Integer& Y, Integer& Z)
{
    if (Plane == d_XZ)
        std::swap(Y, Z);
    else if (Plane == d_YZ)
        std::swap(X, Z);
}

namespace {

void SwapAxes(TXYDirection Plane, T3DLongPoint& P)
{
    SwapAxesForPlane(Plane, P.X, P.Y, P.Z);
}

// The exact quarter turns, and the rounded turn for every other angle, computed in 64 bits
// or doubles so that the caller decides between saturating and raising.
template <typename Fit> TLongPoint Rotated(Integer X, Integer Y, Integer Angle, Fit ToCoordinate)
{
    switch (NormalizeAngle(Angle)) {
    case 0:
        return {X, Y};
    case 900:
        return {ToCoordinate(-Int64(Y)), X};
    case 1800:
        return {ToCoordinate(-Int64(X)), ToCoordinate(-Int64(Y))};
    case 2700:
        return {Y, ToCoordinate(-Int64(X))};
    default:
        break;
    }
    const double Rad = NormalizeAngle(Angle) * std::numbers::pi / 1800;
    const double C = std::cos(Rad);
    const double S = std::sin(Rad);
    return {ToCoordinate(X * C - Y * S), ToCoordinate(X * S + Y * C)};
}

} // namespace

void RotateLongPoint(TLongPoint& P, Integer Angle)
{
    P = Rotated(P.X, P.Y, Angle, [](auto V) { return CheckedCoordinate(V); });
}

void Rotate3DPoint(TXYDirection Plane, T3DLongPoint& P, Integer Angle)
{
    T3DLongPoint Q = P;
    SwapAxes(Plane, Q);
    const TLongPoint R = Rotated(Q.X, Q.Y, Angle, [](auto V) { return SaturatedCoordinate(V); });
    Q.X = R.X;
    Q.Y = R.Y;
    SwapAxes(Plane, Q);
    P = Q;
}

void Mirror3DPoint(bool Vertical, TXYDirection Plane, T3DLongPoint& P)
{
    // Working on a copy keeps P unchanged when the check raises.
    T3DLongPoint Q = P;
    SwapAxes(Plane, Q);
    if (Vertical)
        Q.X = CheckedCoordinate(-Int64(Q.X));
    else
        Q.Y = CheckedCoordinate(-Int64(Q.Y));
    SwapAxes(Plane, Q);
    P = Q;
}

TXYDirection SwapAxisIfOdd(TXYDirection Plane, Integer N)
{
    if (N % 2 == 0)
        return Plane;
    if (Plane == d_XZ)
        return d_YZ;
    if (Plane == d_YZ)
        return d_XZ;
    return Plane;
}

void ConvertPlaneCoordinates(TXYDirection FromPlane, TXYDirection ToPlane, T3DLongPoint& P)
{
    if (FromPlane == ToPlane)
        return;
    // From d_XZ to d_YZ, (1, 2, 3) becomes (1, 3, 2) and then (2, 3, 1).
    SwapAxes(FromPlane, P);
    SwapAxes(ToPlane, P);
}

bool ConstrainToOrthoDirection(bool Allow45, TXYDirection Plane, const T3DLongPoint& A,
                               T3DLongPoint& B)
{
    T3DLongPoint PA = A;
    T3DLongPoint PB = B;
    SwapAxes(Plane, PA);
    SwapAxes(Plane, PB);
    Int64 DX = CheckedCoordinate(Int64(PB.X) - PA.X);
    Int64 DY = CheckedCoordinate(Int64(PB.Y) - PA.Y);
    // With opposite signs both are negated, so that the 45-degree moves below stay in the
    // quadrant B lies in.
    if ((DX < 0 && DY > 0) || (DX > 0 && DY < 0)) {
        DX = -DX;
        DY = -DY;
    }
    const Int64 AX = DX < 0 ? -DX : DX;
    const Int64 AY = DY < 0 ? -DY : DY;
    if (!Allow45) {
        if (AY < AX)
            PB.Y = PA.Y;
        else
            PB.X = PA.X;
    } else if (AY == 0 || AX >= 2 * AY) { // r >= 2 (r is taken as 1000 when dy is 0)
        PB.Y = PA.Y;
    } else if (2 * AX < AY) { // r < 0.5
        PB.X = PA.X;
    } else if (AX < AY) { // 0.5 <= r < 1
        PB.Y = CheckedCoordinate(PA.Y + DX);
    } else { // 1 <= r < 2
        // With A at the origin, (100, 70) becomes (70, 70), and (-100, 70), negated to DX 100 and
        // DY -70, becomes (-70, 70).
        PB.X = CheckedCoordinate(PA.X + DY);
    }
    SwapAxes(Plane, PB);
    const bool Changed = !(PB == B);
    B = PB;
    return Changed;
}
