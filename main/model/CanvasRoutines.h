#pragma once

#include "foundation/Geometry.h"
#include "platform/graphics/CanvasTools.h"

#include <span>

class TCanvas;

// Thin canvas helpers and small geometry shared by every draw call and by the selection code.

void DrawCanvasLine(TCanvas& ACanvas, Integer X1, Integer Y1, Integer X2, Integer Y2);
void DrawCanvasLine(TCanvas& ACanvas, const TPoint& P1, const TPoint& P2);
// The outline as the closed path (X1, Y1), (X1, Y2), (X2, Y2), (X2, Y1), (X1, Y1).
void DrawCanvasRectangle(TCanvas& ACanvas, Integer X1, Integer Y1, Integer X2, Integer Y2);
void DrawCanvasRectangle(TCanvas& ACanvas, const TRect& R);
// A circle of ARadius pixels around ACentre, filled with the brush.
void DrawCanvasCircle(TCanvas& ACanvas, Integer ARadius, const TPoint& ACentre);
// The half circle over P1-P2, counter-clockwise from P1 to P2 (from P2 to P1 when ASwap).
void DrawCanvasArc(TCanvas& ACanvas, const TPoint& P1, const TPoint& P2, bool ASwap);
// A filled polygon of the first ACount points; ERangeError when ACount exceeds the array.
void DrawCanvasPolygon(TCanvas& ACanvas, std::span<const TPoint> APoints, Integer ACount);
// The polyline of the first ACount points. Plain: the last point is set as a pixel in the pen
// colour too (when both its coordinates are above 0), as a polyline leaves it out; in another pen
// mode than copy it is drawn through that mode, once (drawing twice in exclusive or restores the
// picture). Patterned (PDF
// output): one connected path from the first point, so that dash patterns run on across corners.
// ERangeError when ACount exceeds the array.
void DrawCanvasPolyline(TCanvas& ACanvas, std::span<const TPoint> APoints, Integer ACount,
                        bool APatterned);
// Clips the segment to the rectangle and draws what remains.
void DrawClippedLine(TCanvas& ACanvas, const TRect& ARect, TPoint P1, TPoint P2);
// The same on a window's own canvas (rubber bands).
inline void DrawClippedLineDC(TCanvas& ADC, const TRect& ARect, const TPoint& P1, const TPoint& P2)
{
    DrawClippedLine(ADC, ARect, P1, P2);
}

// Each only when it differs from the tool's current value.
void SetPenIfChanged(TPen& APen, TPenStyle AStyle, Integer AWidth, TColor AColor);
// The colour first, then the style.
void SetBrushStyleColor(TBrush& ABrush, TBrushStyle AStyle, TColor AColor);

// Clips the segment in place to the rectangle, its edges included (Left..Right, Top..Bottom);
// true when a part remains, at once when both ends lie inside.
bool ClipLineToRect(const TRect& ARect, TPoint& P1, TPoint& P2);

// The outline of a rectangle turned by AAngle: 0 = ACorner, 1 = ACorner + AAlong along the angle,
// 3 = ACorner + AAcross at right angles to it, 2 = 1 + 3 - 0, 4 = 0. EIntOverflow when a
// coordinate leaves the 32-bit range; ARectPoints is then unchanged.
void MakePolarLine(TLongRectPoints& ARectPoints, const TLongPoint& ACorner, Integer AAcross,
                   Integer AAlong, Integer AAngle);
// The same with 64-bit lengths; coordinates saturate.
void MakePolarLineLong(TLongRectPoints& ARectPoints, const TLongPoint& ACorner, Integer AAngle,
                       Int64 AAcross, Int64 AAlong);

// Rectangles whose Top holds the larger Y: inside with the edges.
bool PointInRectYUp(const TRect& ARect, const TPoint& APoint);

// A segment that leaves or enters the box (in X and Y, edges inside): true when exactly one of
// P1 and P2 lies in it. X is where the segment crosses the border, with the Z of the outside
// point, which the crossing replaces.
bool SegmentCrossesArea(const TLongBox& ABox, const T3DLongPoint& P1, const T3DLongPoint& P2,
                        T3DLongPoint& X);

// A value or none.
template <typename T> class Nullable {
public:
    Nullable() = default;
    Nullable(const T& AValue) : FValue(AValue), FHasValue(true) {}
    bool HasValue() const { return FHasValue; }
    // EInvalidOpException when there is no value.
    const T& Value() const;
    void Clear() { FHasValue = false; }

private:
    T FValue{};
    bool FHasValue = false;
};

[[noreturn]] void RaiseNullableHasNoValue();

template <typename T> const T& Nullable<T>::Value() const
{
    if (!FHasValue)
        RaiseNullableHasNoValue();
    return FValue;
}

// Cosine and sine of an angle in tenths of a degree, exact at the quarter turns.
void CosSinOfAngle(Integer AAngle, double& ACos, double& ASin);
