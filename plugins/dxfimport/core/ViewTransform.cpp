/*
 * Gathers a viewport's offset, scale, Z scale and rotation, applies them to points, and tests
 * points against a clip window. The viewport keeps the values in FTrans, GetModelToEyeTransform
 * adds them to a matrix, and the matrix's Transform does the arithmetic. The matrix stores
 * separate sums and factors, so the order in which MoveRel, Scale, ScaleZ and Rotate are called
 * does not change the result.
 */
#include "ViewTransform.h"

#include "MappingImport.h"

#include <cmath>

namespace dxfimport {

void TOdGeMatrix3D::Reset()
{
    FOffset = {};
    FRotation = 0;
    FScaleFactor = 1;
    FScaleFactorZ = 1;
    FRefPoint = {};
}

void TOdGeMatrix3D::MoveRel(double AX, double AY, double AZ)
{
    FOffset = FOffset + TOdPoint3D{AX, AY, AZ};
}

TOdPoint3D TOdGeMatrix3D::Transform(const TOdPoint3D& APoint) const
{
    // The offset goes in first and is scaled and turned with the point: X 10 with offset 5, scale
    // 2 and reference 0 gives 30, not 25.
    TOdPoint3D P = APoint + FOffset;
    const TOdPoint3D& R = FRefPoint;
    if (FScaleFactor != 1 || FScaleFactorZ != 1) {
        P.X = R.X + (P.X - R.X) * FScaleFactor;
        P.Y = R.Y + (P.Y - R.Y) * FScaleFactor;
        P.Z = R.Z + (P.Z - R.Z) * FScaleFactor * FScaleFactorZ;
    }
    if (FRotation != 0) {
        const double DX = P.X - R.X, DY = P.Y - R.Y;
        const double C = std::cos(FRotation), S = std::sin(FRotation);
        P.X = R.X + DX * C - DY * S;
        P.Y = R.Y + DX * S + DY * C;
    }
    return P;
}

void TOdGiViewport::SetViewportDB(const TDxfSourceEntity* AValue)
{
    FViewportDB = AValue;
    // Values set for the previous entity are dropped, so transformations must be filled in after
    // this call.
    FTrans = {};
}

void TOdGiViewport::AddTransformations(const TViewTransformations& ATrans)
{
    if (!(ATrans.RefPoint == TOdPoint3D{}))
        throw Exception(
            QStringLiteral("Adding transformation around ref.point is not implemented"));
    FTrans.Scale *= ATrans.Scale;
    FTrans.ZScale *= ATrans.ZScale;
    FTrans.Offset = FTrans.Offset + ATrans.Offset;
    FTrans.Rotation -= ATrans.Rotation;
    FTrans.ClipRectMin = ATrans.ClipRectMin;
    FTrans.ClipRectMax = ATrans.ClipRectMax;
}

void TOdGiViewport::GetModelToEyeTransform(IOdGeMatrix3D& AMat) const
{
    if (!AMat)
        AMat = std::make_shared<TOdGeMatrix3D>();
    AMat->SetCoordsystem(FTrans.RefPoint);
    AMat->MoveRel(FTrans.Offset);
    AMat->Scale(FTrans.Scale);
    AMat->Rotate(FTrans.Rotation);
    if (FTrans.ZScale != 1)
        AMat->ScaleZ(FTrans.ZScale);
}

bool TOdGiViewport::OutsideClipRect(const TOdPoint3D& APt, bool AOuterLimitsOnly) const
{
    if (APt.X < -ClipLimitXY || APt.X > ClipLimitXY || APt.Y < -ClipLimitXY ||
        APt.Y > ClipLimitXY || APt.Z < -ClipLimitZ || APt.Z > ClipLimitZ)
        return true;
    // Equal X limits, as in a fresh viewport, stand for no clip window.
    if (AOuterLimitsOnly || FTrans.ClipRectMin.X == FTrans.ClipRectMax.X)
        return false;
    const TOdPoint3D &Lo = FTrans.ClipRectMin, &Hi = FTrans.ClipRectMax;
    // Points on an edge are inside; a NaN coordinate fails its comparison and counts as outside.
    return !(APt.X >= Lo.X && APt.X <= Hi.X && APt.Y >= Lo.Y && APt.Y <= Hi.Y && APt.Z >= Lo.Z &&
             APt.Z <= Hi.Z);
}

std::unique_ptr<TOdGiViewport> CreateModelViewport(TAcadMappingImport& AMapping)
{
    auto V = std::make_unique<TOdGiViewport>();
    TViewTransformations& T = V->ViewportTransformations();
    T.Scale = AMapping.ImportScale() * AMapping.AdjustedMapping().Scale;
    // A factor of 0 puts each transformed point at the Z of the reference point.
    T.ZScale = AMapping.SetZToZero() ? 0 : 1;
    T.ClipRectMin = {-ClipLimitXY, -ClipLimitXY, -ClipLimitZ};
    T.ClipRectMax = {ClipLimitXY, ClipLimitXY, ClipLimitZ};
    return V;
}

} // namespace dxfimport
