#pragma once

// Drawing values (doubles in millimetres and radians) into host integers: coordinates in
// 1/1000 mm, text sizes and line weights in 1/10 mm, angles in tenths of a degree; and the few
// integer point routines the import needs.

#include "GeoRecords.h"

#include <QVariant>

#include <cstdint>
#include <vector>

namespace dxfimport {

// The largest drawing coordinate (mm) a host coordinate holds.
constexpr double KvnCoordLimit = 2147483.0;

// Nearest integer, ties to even; ERangeError when it does not fit 32 bits.
int32_t NearestInt32(double AValue);
// EIntOverflow when the value does not fit 32 bits.
int32_t CheckedInt32(int64_t AValue);

class TKvnUnits {
public:
    // "Korvane coordinate limits exceeded" (EImportDWGError) beyond the limit. There is no
    // quiet form: a point is never put at the origin in place of its own.
    static TKvnPoint3DEx ConvertPoint3D(const TOdPoint3D& APoint);
    static TKvnPoint3DEx ConvertPoint2D(const TOdPoint2D& APoint);
    static TKvnPoint3DEx ConvertPoint2D(double AX, double AY);
    // (width, height), each at most 32767.
    static TKvnPoint3DEx ConvertTextSize(double AWidth, double AHeight);
    static TKvnPoint3DEx ConvertTextSize(const TOdPoint2D& ASize);
    static int32_t ConvertAngle(double ARadians); // 0 ... 3599
    static int32_t ConvertTextAngle(double ARadians);
    static int32_t ConvertRadius(double ALength);
    static int32_t ConvertTextHeight(double AHeight);
    static int32_t ConvertTextWidth(double AWidth);
    static int32_t ConvertLineWeight(double AWeight);
};

constexpr double DegreesPerRadian = 57.295779513082320877;

// Tenths of a degree into 0 ... 3599.
int32_t NormalizeAngle(int32_t AAngle);
// Counter-clockwise about the origin by tenths of a degree (the angle is 16-bit).
void RotatePoint(TKvnPoint3DEx& APoint, int16_t AAngle);
void RotatePointAround(TKvnPoint3DEx& APoint, const TKvnPoint3DEx& ACenter, int16_t AAngle);
void RotatePoint3DAround(TKvnPoint3DEx& APoint, const TKvnPoint3DEx& ACenter, int16_t AAngle);
void MirrorPointX(TKvnPoint3DEx& APoint, int32_t AX0);
void MirrorPointY(TKvnPoint3DEx& APoint, int32_t AY0);

// Left, Top, Right, Bottom with Y upwards.
struct TKvnLongRect {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const TKvnLongRect&) const = default;
};
void NormalizeLongRect(TKvnLongRect& ARect);
void NormalizeDoubleRect(TOdRectDouble& ARect);
// Cut towards zero to multiples of the grid.
void SnapPoint2DToGrid(TKvnPoint3DEx& APoint, int32_t AGrid);
void SnapPoint3DToGrid(TKvnPoint3DEx& APoint, int32_t AGrid);
// Bounds 0 ... n-1, for point lists handed to the source.
QVariant DoublesToVariantArray(const std::vector<double>& AValues);

} // namespace dxfimport
