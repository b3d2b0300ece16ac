#pragma once

#include "foundation/SharedTypes.h"
#include "platform/graphics/GraphicsTypes.h"
#include "platform/rtl/Types.h"

#include <array>

// Integer geometry of the drawing model: lengths in 1/1000 mm, Y growing upwards.
//
// Two kinds of arithmetic exist and callers rely on which one a routine uses:
// - saturating: a coordinate that would leave the 32-bit range becomes +2147483647 or
//   -2147483647 in the direction it overflowed; -2147483648 is never produced;
// - checked: EIntOverflow is raised and the target keeps its old value.

struct TLongPoint {
    Integer X = 0;
    Integer Y = 0;

    bool operator==(const TLongPoint&) const = default;
};

struct T3DLongPoint {
    Integer X = 0;
    Integer Y = 0;
    Integer Z = 0;

    bool operator==(const T3DLongPoint&) const = default;
};

// Field order as stored; a normal rectangle has Top >= Bottom.
struct TLongRect {
    Integer Top = 0;
    Integer Left = 0;
    Integer Bottom = 0;
    Integer Right = 0;

    bool Equals(const TLongRect& R) const { return *this == R; }
    bool operator==(const TLongRect&) const = default;
};

struct TLongBox {
    Integer Xlo = 0;
    Integer Xhi = 0;
    Integer Ylo = 0;
    Integer Yhi = 0;
    Integer Zlo = 0;
    Integer Zhi = 0;

    bool operator==(const TLongBox&) const = default;
};

// A closed outline of four corners; point 4 repeats point 0.
using TLongRectPoints = std::array<TLongPoint, 5>;

struct TSnap {
    TXYDirection XYDirection = d_XY;
    Integer Snap = 0; // grid and catch distance
    bool OSnapSearch = false;
    T3DLongPoint ObjectPos;

    bool operator==(const TSnap&) const = default;
};

constexpr Integer MaxCoordinate = 2147483647;

// The two arithmetic rules for every routine that computes a coordinate.
// Inline: drawing saturates every point it moves.
inline Integer SaturatedCoordinate(Int64 V)
{
    return Integer(V > MaxCoordinate ? MaxCoordinate : V < -MaxCoordinate ? -MaxCoordinate : V);
}
Integer SaturatedCoordinate(double V); // rounded halves to even first; NaN raises EInvalidOp
Integer CheckedCoordinate(Int64 V);    // EIntOverflow outside +-2147483647
Integer CheckedCoordinate(double V);   // rounded halves to even first

// Construction and comparison
TLongPoint MakeLongPoint(Integer X, Integer Y);
T3DLongPoint Make3DPoint(Integer X, Integer Y, Integer Z);
void Make3DPoint(Integer X, Integer Y, Integer Z, T3DLongPoint& P);
TLongRect MakeLongRect(Integer Top, Integer Left, Integer Bottom, Integer Right);
TLongPoint CopyLongPoint(const TLongPoint& P);
void Clear3DLongPoint(T3DLongPoint& P);
bool Equal3DPoints(const T3DLongPoint& A, const T3DLongPoint& B);

// Offsets and scaling
void Offset3DPoint(T3DLongPoint& P, bool Add, const T3DLongPoint& Q);
T3DLongPoint Offset3DPointCopy(const T3DLongPoint& P, bool Add, const T3DLongPoint& Q);
void OffsetLongPoint(TLongPoint& P, bool Add, const TLongPoint& Q);
TLongPoint OffsetLongPointCopy(const TLongPoint& P, bool Add, const TLongPoint& Q);
void OffsetLongRect(TLongRect& R, bool Add, const TLongPoint& P);
TLongRect OffsetLongRectCopy(const TLongRect& R, bool Add, const TLongPoint& P);
void Scale3DPoint(T3DLongPoint& P, double Factor);
void Scale3DPointXYZ(T3DLongPoint& P, double FX, double FY, double FZ);
void ScaleLongPoint(TLongPoint& P, double Factor);
void ScaleLongRect(TLongRect& R, double Factor);

// Extents and tests
// Grows nothing into the first point it is extended by.
TLongRect EmptyLongRect();
void ExtendLongRect(const TLongPoint& P, TLongRect& R);
void ExtendLongBox(const T3DLongPoint& P, TLongBox& B);
void ExtendRectYUp(const TPoint& P, TRect& R); // Top holds the larger Y
void LongRectAroundPoint(TLongRect& R, const TLongPoint& P, Integer Size);
void LongBoxAroundPoint(TLongBox& B, const T3DLongPoint& P, Integer Size);
bool PointInLongRect(const TLongRect& R, const TLongPoint& P);
bool PointInLongBox(const TLongBox& B, const T3DLongPoint& P);
bool LongRectsIntersect(const TLongRect& A, const TLongRect& B);

// The layer-aware hit test of the position searches. FindLay -1 asks which layer the first
// object under the point lies on: the first hit writes its layer there and counts only when
// that layer is the wanted one. Any other FindLay: only objects on the wanted layer count.
bool HitTestRectForIndex(const TLongRect& ARect, const TLongPoint& APoint, Byte ObjectLayer,
                         Byte WantedLayer, Integer& FindLay);
bool HitTestBoxForIndex(const TLongBox& ABox, const T3DLongPoint& APoint, Byte ObjectLayer,
                        Byte WantedLayer, Integer& FindLay);

bool BothDeltasExceed(Integer Tolerance, const T3DLongPoint& A, const T3DLongPoint& B);
bool DiffersInMoreThanOneAxis(const T3DLongPoint& A, const T3DLongPoint& B);

double Distance3D(const T3DLongPoint& A, const T3DLongPoint& B);
// Rounded lengths; a length beyond the 32-bit range saturates.
Integer Distance3DFromOrigin(const T3DLongPoint& P);
Integer VectorLength3D(const T3DLongPoint& V);
