/*
 * Scales drawing millimetres and radians to host units and rounds them through NearestInt32, which
 * throws instead of wrapping. The rotate and mirror routines work on points already in host units:
 * they compute in 64 bits or in doubles and narrow with a range check, so a result that does not
 * fit raises an exception rather than landing elsewhere. No state is kept between calls.
 */
#include "KvnUnits.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace dxfimport {

int32_t CheckedInt32(int64_t AValue)
{
    if (AValue < std::numeric_limits<int32_t>::min() ||
        AValue > std::numeric_limits<int32_t>::max())
        throw EIntOverflow(QStringLiteral("Integer overflow"));
    return int32_t(AValue);
}

int32_t NearestInt32(double AValue)
{
    const double R = std::nearbyint(AValue);
    // Written as a negated in-range test so that NaN, which fails both comparisons, throws as
    // well; casting it would be undefined.
    if (!(R >= double(std::numeric_limits<int32_t>::min()) &&
          R <= double(std::numeric_limits<int32_t>::max())))
        throw ERangeError(QStringLiteral("Range check error"));
    return int32_t(R);
}

TKvnPoint3DEx TKvnUnits::ConvertPoint3D(const TOdPoint3D& APoint)
{
    // The negated test catches NaN too. At the limit, 2147483.0 * 1000 is 2147483000, still below
    // the 32-bit maximum of 2147483647, so the scaling below cannot overflow.
    for (const double C : {APoint.X, APoint.Y, APoint.Z})
        if (!(C >= -KvnCoordLimit && C <= KvnCoordLimit))
            throw EImportDWGError(QStringLiteral("Korvane coordinate limits exceeded"));
    return {NearestInt32(APoint.X * 1000), NearestInt32(APoint.Y * 1000),
            NearestInt32(APoint.Z * 1000)};
}

TKvnPoint3DEx TKvnUnits::ConvertPoint2D(double AX, double AY)
{
    return {NearestInt32(AX * 1000), NearestInt32(AY * 1000), 0};
}

TKvnPoint3DEx TKvnUnits::ConvertPoint2D(const TOdPoint2D& APoint)
{
    return ConvertPoint2D(APoint.X, APoint.Y);
}

TKvnPoint3DEx TKvnUnits::ConvertTextSize(double AWidth, double AHeight)
{
    // The cap follows the rounding: a width of 4000 gives 40000 and is cut to 32767, but one whose
    // tenfold value exceeds 32 bits still throws.
    return {std::min(NearestInt32(AWidth * 10), 32767), std::min(NearestInt32(AHeight * 10), 32767),
            0};
}

TKvnPoint3DEx TKvnUnits::ConvertTextSize(const TOdPoint2D& ASize)
{
    return ConvertTextSize(ASize.X, ASize.Y);
}

int32_t TKvnUnits::ConvertAngle(double ARadians)
{
    // Brought into one turn, unlike the text angle: -pi/2 gives -900 and then 2700.
    return NormalizeAngle(ConvertTextAngle(ARadians));
}

int32_t TKvnUnits::ConvertTextAngle(double ARadians)
{
    return NearestInt32(10 * ARadians * DegreesPerRadian);
}

int32_t TKvnUnits::ConvertRadius(double ALength)
{
    return NearestInt32(1000 * ALength);
}

int32_t TKvnUnits::ConvertTextHeight(double AHeight)
{
    return NearestInt32(10 * AHeight);
}

int32_t TKvnUnits::ConvertTextWidth(double AWidth)
{
    return NearestInt32(10 * AWidth);
}

int32_t TKvnUnits::ConvertLineWeight(double AWeight)
{
    return NearestInt32(10 * AWeight);
}

int32_t NormalizeAngle(int32_t AAngle)
{
    // The remainder keeps the sign of the dividend: -4500 becomes -900 here and 2700 after the
    // next step.
    if (AAngle >= 3600 || AAngle <= -3600)
        AAngle %= 3600;
    if (AAngle < 0)
        AAngle += 3600;
    return AAngle;
}

void RotatePoint(TKvnPoint3DEx& APoint, int16_t AAngle)
{
    // Widened first, because negating the smallest 32-bit value is only defined in 64 bits;
    // CheckedInt32 then rejects the result.
    const int64_t X = APoint.X, Y = APoint.Y;
    // Quarter turns only swap and negate, so they stay exact: (10, 0) turned by 900 becomes (0,
    // 10). Other angles go through polar form and are rounded.
    switch (NormalizeAngle(AAngle)) {
    case 0:
        return;
    case 900:
        APoint.X = CheckedInt32(-Y);
        APoint.Y = int32_t(X);
        return;
    case 1800:
        APoint.X = CheckedInt32(-X);
        APoint.Y = CheckedInt32(-Y);
        return;
    case 2700:
        APoint.X = int32_t(Y);
        APoint.Y = CheckedInt32(-X);
        return;
    default:
        break;
    }
    const double R = std::sqrt(double(X) * double(X) + double(Y) * double(Y));
    double Phi;
    if (X == 0) {
        Phi = Y > 0 ? std::numbers::pi / 2 : 3 * std::numbers::pi / 2;
    } else {
        // atan answers only for the right half-plane, so half a turn is added for negative X. X =
        // 0 is handled above to avoid the division; at the origin R is 0 and Phi has no effect.
        Phi = std::atan(double(Y) / double(X));
        if (X < 0)
            Phi += std::numbers::pi;
    }
    const double Theta = Phi + 2 * std::numbers::pi * AAngle / 3600.0;
    try {
        APoint.X = NearestInt32(R * std::cos(Theta));
        APoint.Y = NearestInt32(R * std::sin(Theta));
    } catch (const ERangeError&) {
        // Callers get the same exception type as from the quarter turns.
        throw EIntOverflow(QStringLiteral("Integer overflow"));
    }
}

void RotatePointAround(TKvnPoint3DEx& APoint, const TKvnPoint3DEx& ACenter, int16_t AAngle)
{
    // Only X and Y take part; the Z of APoint is left as it was.
    TKvnPoint3DEx P{CheckedInt32(int64_t(APoint.X) - ACenter.X),
                    CheckedInt32(int64_t(APoint.Y) - ACenter.Y), 0};
    RotatePoint(P, AAngle);
    APoint.X = CheckedInt32(int64_t(P.X) + ACenter.X);
    APoint.Y = CheckedInt32(int64_t(P.Y) + ACenter.Y);
}

void RotatePoint3DAround(TKvnPoint3DEx& APoint, const TKvnPoint3DEx& ACenter, int16_t AAngle)
{
    RotatePointAround(APoint, ACenter, AAngle);
}

void MirrorPointX(TKvnPoint3DEx& APoint, int32_t AX0)
{
    APoint.X = CheckedInt32(2 * int64_t(AX0) - APoint.X);
}

void MirrorPointY(TKvnPoint3DEx& APoint, int32_t AY0)
{
    APoint.Y = CheckedInt32(2 * int64_t(AY0) - APoint.Y);
}

void NormalizeLongRect(TKvnLongRect& ARect)
{
    if (ARect.Left > ARect.Right)
        std::swap(ARect.Left, ARect.Right);
    if (ARect.Top < ARect.Bottom)
        std::swap(ARect.Top, ARect.Bottom);
}

void NormalizeDoubleRect(TOdRectDouble& ARect)
{
    if (ARect.Left > ARect.Right)
        std::swap(ARect.Left, ARect.Right);
    if (ARect.Top < ARect.Bottom)
        std::swap(ARect.Top, ARect.Bottom);
}

void SnapPoint2DToGrid(TKvnPoint3DEx& APoint, int32_t AGrid)
{
    // Integer division drops the remainder: with a grid of 5, 7 becomes 5 and -7 becomes -5. AGrid
    // must not be 0.
    APoint.X = AGrid * (APoint.X / AGrid);
    APoint.Y = AGrid * (APoint.Y / AGrid);
}

void SnapPoint3DToGrid(TKvnPoint3DEx& APoint, int32_t AGrid)
{
    SnapPoint2DToGrid(APoint, AGrid);
    APoint.Z = AGrid * (APoint.Z / AGrid);
}

QVariant DoublesToVariantArray(const std::vector<double>& AValues)
{
    kvn::KvnArrayValue A;
    A.LowerBound = 0;
    for (const double V : AValues)
        A.Items << V;
    return QVariant::fromValue(A);
}

} // namespace dxfimport
