#pragma once

// How model coordinates of a drawing become page coordinates through a viewport (offset, scale,
// Z scale, rotation about a reference point) and the clip test of a point.

#include "GeoRecords.h"

#include <memory>

class TAcadMappingImport;

namespace dxfimport {

// Coordinate limits of the clip test.
constexpr double ClipLimitXY = 2147483.0;
constexpr double ClipLimitZ = 1000000.0;

struct TViewTransformations {
    TOdPoint3D RefPoint;
    double ZScale = 1.0;
    double Scale = 1.0;
    TOdPoint3D Offset;
    double Rotation = 0; // radians
    TOdPoint3D ClipRectMin, ClipRectMax;
};

class TOdGeMatrix3D {
public:
    TOdGeMatrix3D() { Reset(); }
    void Reset();
    void MoveRel(double AX, double AY, double AZ);
    void MoveRel(const TOdPoint3D& AOffset) { MoveRel(AOffset.X, AOffset.Y, AOffset.Z); }
    void Rotate(double AAngle) { FRotation += AAngle; }
    void Scale(double AFactor) { FScaleFactor *= AFactor; }
    void ScaleZ(double AFactor) { FScaleFactorZ *= AFactor; }
    void SetCoordsystem(const TOdPoint3D& APt) { FRefPoint = APt; }
    TOdPoint3D Transform(const TOdPoint3D& APoint) const;
    // A vector goes through exactly as a point does.
    TOdVector3D TransformVector(const TOdVector3D& AVector) const { return Transform(AVector); }
    double Transform(double AValue) const { return AValue * FScaleFactor; }
    double GetScale() const { return FScaleFactor; }

private:
    TOdPoint3D FOffset;
    double FRotation = 0;
    double FScaleFactorZ = 1;
    double FScaleFactor = 1;
    TOdPoint3D FRefPoint;
};
using IOdGeMatrix3D = std::shared_ptr<TOdGeMatrix3D>;

class TOdGiViewport {
public:
    // The paper-space viewport entity, or none for model space (not owned).
    const TDxfSourceEntity* ViewportDB() const { return FViewportDB; }
    void SetViewportDB(const TDxfSourceEntity* AValue);
    TViewTransformations& ViewportTransformations() { return FTrans; }
    const TViewTransformations& ViewportTransformations() const { return FTrans; }
    // "Adding transformation around ref.point is not implemented" for a reference point off the
    // origin; nothing changes then.
    void AddTransformations(const TViewTransformations& ATrans);
    // A matrix passed in keeps its values and gets these on top.
    void GetModelToEyeTransform(IOdGeMatrix3D& AMat) const;
    bool OutsideClipRect(const TOdPoint3D& APt, bool AOuterLimitsOnly) const;

private:
    const TDxfSourceEntity* FViewportDB = nullptr;
    TViewTransformations FTrans;
};

// The viewport that draws model space in an import with this mapping.
std::unique_ptr<TOdGiViewport> CreateModelViewport(TAcadMappingImport& AMapping);

} // namespace dxfimport
