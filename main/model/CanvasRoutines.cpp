/*
 * Draws simple figures on a canvas and does the geometry behind them: clipping, rotated outlines
 * and box tests. Coordinates come in as integers, are worked out in double and are rounded at the
 * end. ClipLineToRect and SegmentCrossesArea share one parametric clipper, and the two polar
 * outline functions share one template, differing in how a result becomes a coordinate. The
 * drawing functions use the pen as they find it, so it has to be set beforehand.
 */
#include "model/CanvasRoutines.h"

#include "foundation/Angles.h"
#include "platform/graphics/Canvas.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

void CosSinOfAngle(Integer AAngle, double& ACos, double& ASin)
{
    // Angles are in tenths of a degree. Quarter turns are given exactly, since std::cos of a
    // rounded half pi is not quite 0 and would tilt upright lines.
    switch (NormalizeAngle(AAngle)) {
    case 0:
        ACos = 1, ASin = 0;
        return;
    case 900:
        ACos = 0, ASin = 1;
        return;
    case 1800:
        ACos = -1, ASin = 0;
        return;
    case 2700:
        ACos = 0, ASin = -1;
        return;
    default: {
        const double Rad = NormalizeAngle(AAngle) * std::numbers::pi / 1800;
        ACos = std::cos(Rad);
        ASin = std::sin(Rad);
    }
    }
}

void DrawCanvasLine(TCanvas& ACanvas, Integer X1, Integer Y1, Integer X2, Integer Y2)
{
    ACanvas.MoveTo(X1, Y1);
    ACanvas.LineTo(X2, Y2);
}

void DrawCanvasLine(TCanvas& ACanvas, const TPoint& P1, const TPoint& P2)
{
    DrawCanvasLine(ACanvas, P1.X, P1.Y, P2.X, P2.Y);
}

void DrawCanvasRectangle(TCanvas& ACanvas, Integer X1, Integer Y1, Integer X2, Integer Y2)
{
    // The first corner is repeated to close the outline.
    const TPoint P[] = {{X1, Y1}, {X1, Y2}, {X2, Y2}, {X2, Y1}, {X1, Y1}};
    ACanvas.Polyline(P, 5);
}

void DrawCanvasRectangle(TCanvas& ACanvas, const TRect& R)
{
    DrawCanvasRectangle(ACanvas, R.Left, R.Top, R.Right, R.Bottom);
}

void DrawCanvasCircle(TCanvas& ACanvas, Integer ARadius, const TPoint& ACentre)
{
    // The extra 1 makes the box span the centre pixel plus the radius on both sides: radius 5
    // around 100 gives 95 to 106.
    ACanvas.Ellipse(ACentre.X - ARadius, ACentre.Y - ARadius, ACentre.X + ARadius + 1,
                    ACentre.Y + ARadius + 1);
}

void DrawCanvasArc(TCanvas& ACanvas, const TPoint& P1, const TPoint& P2, bool ASwap)
{
    // P1 and P2 are the ends of a diameter, so the arc is half a circle, and ASwap picks the other
    // half. For (0,0) and (10,0) the centre is (5,0), the radius 5 and the box (0,-5) to (11,6).
    const double CX = (double(P1.X) + P2.X) / 2, CY = (double(P1.Y) + P2.Y) / 2;
    const double R = std::hypot(double(P2.X) - P1.X, double(P2.Y) - P1.Y) / 2;
    // Distinct integer points are at least 1 apart, so only coinciding ends are dropped here.
    if (R < 0.5)
        return;
    const Integer L = Integer(std::lround(CX - R)), T = Integer(std::lround(CY - R));
    const Integer Rt = Integer(std::lround(CX + R)) + 1, B = Integer(std::lround(CY + R)) + 1;
    const TPoint& S = ASwap ? P2 : P1;
    const TPoint& E = ASwap ? P1 : P2;
    ACanvas.Arc(L, T, Rt, B, S.X, S.Y, E.X, E.Y);
}

static void CheckPointCount(std::span<const TPoint> APoints, Integer ACount)
{
    // ACount may be smaller than the span, which lets callers pass a partly filled buffer. The
    // check has to come before the bare pointer is handed on, as the span's size is lost there.
    if (ACount < 0 || size_t(ACount) > APoints.size())
        throw ERangeError(
            QStringLiteral("Range check error: %1 points of %2").arg(ACount).arg(APoints.size()));
}

void DrawCanvasPolygon(TCanvas& ACanvas, std::span<const TPoint> APoints, Integer ACount)
{
    CheckPointCount(APoints, ACount);
    ACanvas.Polygon(APoints.data(), ACount);
}

void DrawCanvasPolyline(TCanvas& ACanvas, std::span<const TPoint> APoints, Integer ACount,
                        bool APatterned)
{
    CheckPointCount(APoints, ACount);
    // Without this, the accesses to the first and last point would read outside the span.
    if (ACount == 0)
        return;
    // The patterned way starts from the pen position and returns without treating the last point
    // separately.
    if (APatterned) {
        ACanvas.MoveTo(APoints[0].X, APoints[0].Y);
        ACanvas.PolylineTo(APoints.data(), ACount);
        return;
    }
    ACanvas.Polyline(APoints.data(), ACount);
    const TPoint& Last = APoints[size_t(ACount) - 1];
    if (Last.X <= 0 || Last.Y <= 0)
        return;
    if (ACanvas.Pen().Mode() == pmCopy) {
        ACanvas.SetPixel(Last.X, Last.Y, ACanvas.Pen().Color());
        return;
    }
    // In a combining mode (exclusive or) a pixel set in copy mode would survive drawing twice.
    // A closed figure and a wide stroke have drawn the last point already; a thin open one
    // takes it through the pen's mode.
    if (ACount > 2 && Last == APoints[0])
        return;
    if (ACanvas.Pen().Width() > 1)
        return;
    ACanvas.MoveTo(Last.X, Last.Y);
    ACanvas.LineTo(Last.X + 1, Last.Y);
}

void DrawClippedLine(TCanvas& ACanvas, const TRect& ARect, TPoint P1, TPoint P2)
{
    // The ends are copies, so clipping leaves the caller's points as they were.
    if (ClipLineToRect(ARect, P1, P2))
        DrawCanvasLine(ACanvas, P1, P2);
}

void SetPenIfChanged(TPen& APen, TPenStyle AStyle, Integer AWidth, TColor AColor)
{
    if (APen.Style() != AStyle)
        APen.SetStyle(AStyle);
    if (APen.Width() != AWidth)
        APen.SetWidth(AWidth);
    if (APen.Color() != AColor)
        APen.SetColor(AColor);
}

void SetBrushStyleColor(TBrush& ABrush, TBrushStyle AStyle, TColor AColor)
{
    // The style comes last, so it holds whatever setting the colour does to the brush.
    ABrush.SetColor(AColor);
    ABrush.SetStyle(AStyle);
}

namespace {

// Liang-Barsky on the closed box; T0..T1 is the part of the segment inside.
bool ClipParameters(double X0, double Y0, double DX, double DY, double XMin, double XMax,
                    double YMin, double YMax, double& T0, double& T1)
{
    T0 = 0;
    T1 = 1;
    // Each side of the box is a condition P * T <= Q. A negative P means the segment enters across
    // that side and raises T0; a positive one means it leaves and lowers T1. From x 0 to 20 with a
    // box from 5 to 10, T0 becomes 0.25 and T1 0.5.
    const double P[4] = {-DX, DX, -DY, DY};
    const double Q[4] = {X0 - XMin, XMax - X0, Y0 - YMin, YMax - Y0};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this side, so it is wholly on one side of it; dividing
        // would fail.
        if (P[i] == 0) {
            if (Q[i] < 0)
                return false;
            continue;
        }
        const double R = Q[i] / P[i];
        if (P[i] < 0)
            T0 = std::max(T0, R);
        else
            T1 = std::min(T1, R);
        // Equal values are kept: the segment then touches the box in a single point.
        if (T0 > T1)
            return false;
    }
    return true;
}

} // namespace

bool ClipLineToRect(const TRect& ARect, TPoint& P1, TPoint& P2)
{
    // The rectangle may come with its edges swapped, but the clipper and std::clamp both need the
    // lower limit first.
    const TRect R{std::min(ARect.Left, ARect.Right), std::min(ARect.Top, ARect.Bottom),
                  std::max(ARect.Left, ARect.Right), std::max(ARect.Top, ARect.Bottom)};
    auto Inside = [&](const TPoint& P) {
        return P.X >= R.Left && P.X <= R.Right && P.Y >= R.Top && P.Y <= R.Bottom;
    };
    // Points already inside are returned untouched, without a trip through rounding.
    if (Inside(P1) && Inside(P2))
        return true;
    const double DX = double(P2.X) - P1.X, DY = double(P2.Y) - P1.Y;
    double T0, T1;
    if (!ClipParameters(P1.X, P1.Y, DX, DY, R.Left, R.Right, R.Top, R.Bottom, T0, T1))
        return false;
    // Rounded ends stay inside: the box is closed and its edges are integers.
    auto At = [&](double T) {
        return TPoint{std::clamp(Integer(std::lround(P1.X + T * DX)), R.Left, R.Right),
                      std::clamp(Integer(std::lround(P1.Y + T * DY)), R.Top, R.Bottom)};
    };
    // Both ends are worked out before either is stored, because At still reads P1.
    const TPoint A = At(T0), B = At(T1);
    P1 = A;
    P2 = B;
    return true;
}

namespace {

template <typename Fit>
void PolarOutline(TLongRectPoints& ARectPoints, const TLongPoint& ACorner, double AAcross,
                  double AAlong, Integer AAngle, Fit ToCoordinate)
{
    double C, S;
    CosSinOfAngle(AAngle, C, S);
    // The two side vectors are rounded once and reused, so opposite sides match exactly before
    // conversion. With corner (0,0), along 100, across 20 and angle 900, the corners are (0,0),
    // (0,100), (-20,100) and (-20,0).
    const double AX = std::nearbyint(AAlong * C), AY = std::nearbyint(AAlong * S);
    const double CX = std::nearbyint(-AAcross * S), CY = std::nearbyint(AAcross * C);
    // Building a local copy lets ACorner refer to a point of ARectPoints, and leaves the output
    // unchanged if a conversion throws.
    TLongRectPoints R;
    R[0] = ACorner;
    R[1] = {ToCoordinate(ACorner.X + AX), ToCoordinate(ACorner.Y + AY)};
    R[3] = {ToCoordinate(ACorner.X + CX), ToCoordinate(ACorner.Y + CY)};
    R[2] = {ToCoordinate(ACorner.X + AX + CX), ToCoordinate(ACorner.Y + AY + CY)};
    R[4] = R[0];
    ARectPoints = R;
}

} // namespace

void MakePolarLine(TLongRectPoints& ARectPoints, const TLongPoint& ACorner, Integer AAcross,
                   Integer AAlong, Integer AAngle)
{
    PolarOutline(ARectPoints, ACorner, AAcross, AAlong, AAngle,
                 [](double V) { return CheckedCoordinate(V); });
}

// The angle comes before the two lengths here but after them in MakePolarLine; mixed-up integers
// would still compile.
void MakePolarLineLong(TLongRectPoints& ARectPoints, const TLongPoint& ACorner, Integer AAngle,
                       Int64 AAcross, Int64 AAlong)
{
    PolarOutline(ARectPoints, ACorner, double(AAcross), double(AAlong), AAngle,
                 [](double V) { return SaturatedCoordinate(V); });
}

bool PointInRectYUp(const TRect& ARect, const TPoint& APoint)
{
    // With Y growing upwards Bottom is the smaller value; a rectangle with Top below Bottom holds
    // no point.
    return APoint.X >= ARect.Left && APoint.X <= ARect.Right && APoint.Y >= ARect.Bottom &&
           APoint.Y <= ARect.Top;
}

bool SegmentCrossesArea(const TLongBox& ABox, const T3DLongPoint& P1, const T3DLongPoint& P2,
                        T3DLongPoint& X)
{
    auto Inside = [&](const T3DLongPoint& P) {
        return P.X >= ABox.Xlo && P.X <= ABox.Xhi && P.Y >= ABox.Ylo && P.Y <= ABox.Yhi;
    };
    const bool In1 = Inside(P1), In2 = Inside(P2);
    // Only a segment with exactly one end inside counts. One that passes right through with both
    // ends outside gives false, and X is left alone.
    if (In1 == In2)
        return false;
    const T3DLongPoint& From = In1 ? P1 : P2; // inside
    const T3DLongPoint& To = In1 ? P2 : P1;   // outside
    const double DX = double(To.X) - From.X, DY = double(To.Y) - From.Y;
    double T0, T1;
    // Starting from the inside end, T0 stays 0 and T1 is where the segment leaves, so the result
    // is true in any case and is not checked. From 5 to 25 with the edge at 10, T1 is 0.25.
    ClipParameters(From.X, From.Y, DX, DY, ABox.Xlo, ABox.Xhi, ABox.Ylo, ABox.Yhi, T0, T1);
    X.X = std::clamp(SaturatedCoordinate(From.X + T1 * DX), ABox.Xlo, ABox.Xhi);
    X.Y = std::clamp(SaturatedCoordinate(From.Y + T1 * DY), ABox.Ylo, ABox.Yhi);
    // The height is taken from the outside end as it is, not interpolated at the crossing.
    X.Z = To.Z;
    return true;
}

void RaiseNullableHasNoValue()
{
    throw EInvalidOpException(QStringLiteral("Nullable object must have a value"));
}
