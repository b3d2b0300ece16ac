/*
 * Does the arithmetic for integer points, rectangles and boxes: building, moving, scaling,
 * extending and hit testing. Sums are formed in Int64 and products in double, so an intermediate
 * result cannot wrap, and each is then narrowed by SaturatedCoordinate or CheckedCoordinate.
 * Offsets of 3D points and scaling of points saturate, while 2D offsets, rectangle scaling and the
 * "around point" routines raise. The routines that change their argument compute the whole result
 * before assigning it, so an exception leaves the target as it was.
 */
#include "foundation/Geometry.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <cmath>

namespace {

[[noreturn]] void RaiseCoordinateOverflow(const QString& value)
{
    throw EIntOverflow(
        QStringLiteral("Integer overflow: %1 is outside the coordinate range").arg(value));
}

double RoundedOrRaise(double V)
{
    // NaN compares false with both limits, so without this test it would slip past the range
    // checks and reach the conversion to Integer, which is undefined for it.
    if (std::isnan(V))
        throw EInvalidOp(QStringLiteral("Invalid floating point operation: a coordinate is NaN"));
    // In the default rounding mode halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes
    // 4.
    return std::nearbyint(V);
}

Int64 Delta(Integer A, Integer B)
{
    // Widened before subtracting: from -2147483647 to 2147483647 the difference is 4294967294,
    // which does not fit an Integer.
    return Int64(B) - Int64(A);
}

Int64 Signed(bool Add, Integer Q)
{
    // Widened before negating, because -2147483648 has no positive counterpart in 32 bits.
    return Add ? Int64(Q) : -Int64(Q);
}

} // namespace

Integer SaturatedCoordinate(double V)
{
    const double R = RoundedOrRaise(V);
    // Infinities end here or in the next test, so the final cast sees only values that fit.
    if (R >= MaxCoordinate)
        return MaxCoordinate;
    if (R <= -MaxCoordinate)
        return -MaxCoordinate;
    return Integer(R);
}

Integer CheckedCoordinate(Int64 V)
{
    // The range is symmetric: -2147483648 fits an Integer but is refused too.
    if (V > MaxCoordinate || V < -MaxCoordinate)
        RaiseCoordinateOverflow(QString::number(V));
    return Integer(V);
}

Integer CheckedCoordinate(double V)
{
    const double R = RoundedOrRaise(V);
    // The rounded value is tested but the message shows the unrounded one. 2147483647.4 rounds
    // down and passes, 2147483647.6 rounds to 2147483648 and raises.
    if (R > MaxCoordinate || R < -MaxCoordinate)
        RaiseCoordinateOverflow(QString::number(V, 'g', 17));
    return Integer(R);
}

TLongPoint MakeLongPoint(Integer X, Integer Y)
{
    return {X, Y};
}

T3DLongPoint Make3DPoint(Integer X, Integer Y, Integer Z)
{
    return {X, Y, Z};
}

void Make3DPoint(Integer X, Integer Y, Integer Z, T3DLongPoint& P)
{
    P = {X, Y, Z};
}

TLongRect MakeLongRect(Integer Top, Integer Left, Integer Bottom, Integer Right)
{
    return {Top, Left, Bottom, Right};
}

TLongPoint CopyLongPoint(const TLongPoint& P)
{
    return P;
}

void Clear3DLongPoint(T3DLongPoint& P)
{
    P = {};
}

bool Equal3DPoints(const T3DLongPoint& A, const T3DLongPoint& B)
{
    return A == B;
}

T3DLongPoint Offset3DPointCopy(const T3DLongPoint& P, bool Add, const T3DLongPoint& Q)
{
    // Each axis is clamped on its own, so a saturated move cannot be undone by the opposite one:
    // 2147483000 + 1000 gives 2147483647, and subtracting 1000 again gives 2147482647.
    return {SaturatedCoordinate(P.X + Signed(Add, Q.X)),
            SaturatedCoordinate(P.Y + Signed(Add, Q.Y)),
            SaturatedCoordinate(P.Z + Signed(Add, Q.Z))};
}

void Offset3DPoint(T3DLongPoint& P, bool Add, const T3DLongPoint& Q)
{
    P = Offset3DPointCopy(P, Add, Q);
}

TLongPoint OffsetLongPointCopy(const TLongPoint& P, bool Add, const TLongPoint& Q)
{
    return {CheckedCoordinate(P.X + Signed(Add, Q.X)), CheckedCoordinate(P.Y + Signed(Add, Q.Y))};
}

void OffsetLongPoint(TLongPoint& P, bool Add, const TLongPoint& Q)
{
    // X may already have passed when Y raises; going through the copy keeps P from being half
    // moved.
    P = OffsetLongPointCopy(P, Add, Q);
}

TLongRect OffsetLongRectCopy(const TLongRect& R, bool Add, const TLongPoint& P)
{
    const Int64 DX = Signed(Add, P.X);
    const Int64 DY = Signed(Add, P.Y);
    // The fields are stored as Top, Left, Bottom, Right, so DY and DX alternate.
    return {CheckedCoordinate(R.Top + DY), CheckedCoordinate(R.Left + DX),
            CheckedCoordinate(R.Bottom + DY), CheckedCoordinate(R.Right + DX)};
}

void OffsetLongRect(TLongRect& R, bool Add, const TLongPoint& P)
{
    R = OffsetLongRectCopy(R, Add, P);
}

namespace {

// A zero coordinate stays zero even for an infinite factor (0 * inf would be NaN).
Integer ScaledSaturated(Integer V, double Factor)
{
    // An infinite factor drives a non-zero coordinate to the limit on its side; a NaN factor
    // raises EInvalidOp for it.
    return V == 0 ? 0 : SaturatedCoordinate(V * Factor);
}

} // namespace

void Scale3DPointXYZ(T3DLongPoint& P, double FX, double FY, double FZ)
{
    P = {ScaledSaturated(P.X, FX), ScaledSaturated(P.Y, FY), ScaledSaturated(P.Z, FZ)};
}

void Scale3DPoint(T3DLongPoint& P, double Factor)
{
    Scale3DPointXYZ(P, Factor, Factor, Factor);
}

void ScaleLongPoint(TLongPoint& P, double Factor)
{
    P = {ScaledSaturated(P.X, Factor), ScaledSaturated(P.Y, Factor)};
}

void ScaleLongRect(TLongRect& R, double Factor)
{
    // Same zero rule as ScaledSaturated, but a result outside the range raises instead of being
    // clamped.
    const auto Scaled = [Factor](Integer V) { return V == 0 ? 0 : CheckedCoordinate(V * Factor); };
    R = {Scaled(R.Top), Scaled(R.Left), Scaled(R.Bottom), Scaled(R.Right)};
}

namespace {

// Both rectangle kinds keep the larger Y in Top.
template <typename TRectangle, typename TPointType>
void ExtendYUp(const TPointType& P, TRectangle& R)
{
    // Each side is tested independently, since the first point added to an inverted rectangle must
    // set both: (5, 7) put into EmptyLongRect gives Left = Right = 5 and Top = Bottom = 7.
    R.Left = std::min(R.Left, P.X);
    R.Right = std::max(R.Right, P.X);
    R.Bottom = std::min(R.Bottom, P.Y);
    R.Top = std::max(R.Top, P.Y);
}

} // namespace

TLongRect EmptyLongRect()
{
    // Inverted limits: Left and Bottom at the maximum, Right and Top at the minimum. No point lies
    // inside until the rectangle is extended.
    return TLongRect{-MaxCoordinate, MaxCoordinate, MaxCoordinate, -MaxCoordinate};
}

void ExtendLongRect(const TLongPoint& P, TLongRect& R)
{
    ExtendYUp(P, R);
}

void ExtendLongBox(const T3DLongPoint& P, TLongBox& B)
{
    // The box must come with meaningful limits; a default one is all zeros and therefore keeps the
    // origin inside.
    B.Xlo = std::min(B.Xlo, P.X);
    B.Xhi = std::max(B.Xhi, P.X);
    B.Ylo = std::min(B.Ylo, P.Y);
    B.Yhi = std::max(B.Yhi, P.Y);
    B.Zlo = std::min(B.Zlo, P.Z);
    B.Zhi = std::max(B.Zhi, P.Z);
}

void ExtendRectYUp(const TPoint& P, TRect& R)
{
    ExtendYUp(P, R);
}

void LongRectAroundPoint(TLongRect& R, const TLongPoint& P, Integer Size)
{
    // The division truncates, so Size 5 gives Half 2 and a side of 4. Int64 makes the sums below
    // 64-bit.
    const Int64 Half = Size / 2;
    R = {CheckedCoordinate(P.Y + Half), CheckedCoordinate(P.X - Half),
         CheckedCoordinate(P.Y - Half), CheckedCoordinate(P.X + Half)};
}

void LongBoxAroundPoint(TLongBox& B, const T3DLongPoint& P, Integer Size)
{
    const Int64 Half = Size / 2;
    B = {CheckedCoordinate(P.X - Half), CheckedCoordinate(P.X + Half),
         CheckedCoordinate(P.Y - Half), CheckedCoordinate(P.Y + Half),
         CheckedCoordinate(P.Z - Half), CheckedCoordinate(P.Z + Half)};
}

bool PointInLongRect(const TLongRect& R, const TLongPoint& P)
{
    // The edges belong to the rectangle.
    return R.Left <= P.X && P.X <= R.Right && R.Bottom <= P.Y && P.Y <= R.Top;
}

bool PointInLongBox(const TLongBox& B, const T3DLongPoint& P)
{
    return B.Xlo <= P.X && P.X <= B.Xhi && B.Ylo <= P.Y && P.Y <= B.Yhi && B.Zlo <= P.Z &&
           P.Z <= B.Zhi;
}

bool LongRectsIntersect(const TLongRect& A, const TLongRect& B)
{
    // Touching counts as intersecting: Right 10 against Left 10 is a hit.
    return A.Left <= B.Right && B.Left <= A.Right && A.Bottom <= B.Top && B.Bottom <= A.Top;
}

namespace {

bool LayerHit(bool Inside, Byte ObjectLayer, Byte WantedLayer, Integer& FindLay)
{
    if (!Inside)
        return false;
    // Written only after a real hit and only while still -1. With layer 3 wanted and hits on
    // layers 5 and then 3, FindLay becomes 5 and stays 5; the first call returns false, the second
    // true.
    if (FindLay == -1)
        FindLay = ObjectLayer;
    return ObjectLayer == WantedLayer;
}

} // namespace

bool HitTestRectForIndex(const TLongRect& ARect, const TLongPoint& APoint, Byte ObjectLayer,
                         Byte WantedLayer, Integer& FindLay)
{
    return LayerHit(PointInLongRect(ARect, APoint), ObjectLayer, WantedLayer, FindLay);
}

bool HitTestBoxForIndex(const TLongBox& ABox, const T3DLongPoint& APoint, Byte ObjectLayer,
                        Byte WantedLayer, Integer& FindLay)
{
    return LayerHit(PointInLongBox(ABox, APoint), ObjectLayer, WantedLayer, FindLay);
}

bool BothDeltasExceed(Integer Tolerance, const T3DLongPoint& A, const T3DLongPoint& B)
{
    // Z is not looked at, and a Tolerance below 1 always gives false. With Tolerance 10, deltas of
    // 11 and 11 pass but 11 and 10 do not.
    return Tolerance >= 1 && Tolerance < std::abs(Delta(A.X, B.X)) &&
           Tolerance < std::abs(Delta(A.Y, B.Y));
}

bool DiffersInMoreThanOneAxis(const T3DLongPoint& A, const T3DLongPoint& B)
{
    return int(A.X != B.X) + int(A.Y != B.Y) + int(A.Z != B.Z) > 1;
}

double Distance3D(const T3DLongPoint& A, const T3DLongPoint& B)
{
    // Squared in double because a square can reach about 1.8e19, beyond Int64.
    const double DX = double(Delta(A.X, B.X));
    const double DY = double(Delta(A.Y, B.Y));
    const double DZ = double(Delta(A.Z, B.Z));
    return std::sqrt(DX * DX + DY * DY + DZ * DZ);
}

Integer Distance3DFromOrigin(const T3DLongPoint& P)
{
    // The point (3, 4, 0) gives 5; with all three coordinates at the maximum the length is about
    // 3.7e9 and saturates.
    return SaturatedCoordinate(Distance3D({}, P));
}

Integer VectorLength3D(const T3DLongPoint& V)
{
    return Distance3DFromOrigin(V);
}
