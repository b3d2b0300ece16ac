/*
 * Draws the small marker figures on a drawing context's canvas. A typical draw method first calls
 * Place, which checks the canvas and visibility and converts the drawing position into Position;
 * it then sets the pen and strokes lines or a closed figure at offsets from Position. The
 * half-sizes are read from the context, so ScaleMarkers has to run for a context before markers
 * are drawn on it. Position, FPoints and FPenWidth are scratch state of the one TMarkers object,
 * which is why a thread drawing its own tile needs an object of its own.
 */
#include "model/Markers.h"

#include "foundation/PenColors.h"
#include "model/CanvasRoutines.h"
#include "model/DrawControl.h"
#include "model/DrawServices.h"
#include "model/DrawSwitches.h"
#include "platform/graphics/Canvas.h"

#include <cmath>

namespace {
std::unique_ptr<TMarkers> GMarkers;
// One pointer per thread, null until a TBandMarkers lives there, so an override on one thread
// leaves what Markers answers on the others unchanged.
thread_local TMarkers* GBandMarkers = nullptr;

// A window without a size maps points to the coordinate limits: offsets from them saturate.
TPoint Offset(const TPoint& P, Int64 DX, Int64 DY)
{
    return TPoint{SaturatedCoordinate(P.X + DX), SaturatedCoordinate(P.Y + DY)};
}
} // namespace

TMarkers* Markers()
{
    return GBandMarkers ? GBandMarkers : GMarkers.get();
}

TBandMarkers::TBandMarkers(TMarkers* AMarkers) : TSwitchSaver(GBandMarkers, AMarkers) {}

void SetMarkers(std::unique_ptr<TMarkers> AMarkers)
{
    // The previous object is destroyed here, so a pointer obtained earlier from Markers must not
    // be used after this call.
    GMarkers = std::move(AMarkers);
}

TMarkers::TMarkers() : FPenIndex(PenColor(Co_HelpColor)) {}

// Dividing by the scale turns the configured size into drawing units, which ScrXSize and ScrYSize
// turn back into screen sizes. The quotient is saturated before the conversion because a very
// small scale can push it beyond the coordinate range.
void TMarkers::ScaleMarkers(TDrawControl& ADCt)
{
    const double S = std::nearbyint(DrawSettings().MarkerSize / ADCt.Scale());
    const Integer Size = SaturatedCoordinate(S);
    const Integer X2 = ADCt.ScrXSize(Size), Y2 = ADCt.ScrYSize(Size);
    ADCt.SetMarkerX2(X2);
    ADCt.SetMarkerY2(Y2);
    // With 0.7 of the half-size on both axes, a diagonal arm is about as long as a straight one:
    // for a half-size of 10 the diagonal ends at (7, 7), about 9.9 from the centre.
    ADCt.SetMarkerX1(Integer(std::nearbyint(0.7 * X2)));
    ADCt.SetMarkerY1(Integer(std::nearbyint(0.7 * Y2)));
}

void TMarkers::SetPosition(TDrawControl& ADCt, const T3DLongPoint& APos)
{
    Position = ADCt.ScrXY(APos);
}

// The zoom comparison is strict: with MarkerZoomLevel 10 the markers show at DivX 9 and vanish at
// 10. Without MarkerAutoZoom neither the zoom nor the half-size is looked at.
bool TMarkers::DoDisplayMarker(TDrawControl& ADCt) const
{
    if (!ShowMarkers)
        return false;
    const TDrawSettings Defs = DrawSettings();
    return !Defs.MarkerAutoZoom || (Defs.MarkerZoomLevel > ADCt.DivX() && ADCt.MarkerX2() > 0);
}

void TMarkers::SetPen(TDrawControl& ADCt, TColor AMappedColor)
{
    SetPenIfChanged(ADCt.Canvas()->Pen(), psSolid, FPenWidth, AMappedColor);
}

// Position is overwritten before the window test, so it has changed even when that test answers
// false. Only the centre is tested: a marker centred just outside the window is dropped although
// its arms would reach in. Callers must stop on false, as the canvas may be null.
bool TMarkers::Place(TDrawControl& ADCt, const T3DLongPoint& APos, bool WindowTest)
{
    if (!ADCt.Canvas() || !DoDisplayMarker(ADCt))
        return false;
    SetPosition(ADCt, APos);
    return !WindowTest || ADCt.PtInWinRect(Position);
}

// The end points are given relative to Position, so Place or SetPosition must have run for the
// current marker.
void TMarkers::Line(TCanvas& C, Integer X1, Integer Y1, Integer X2, Integer Y2)
{
    const TPoint A = Offset(Position, X1, Y1), B = Offset(Position, X2, Y2);
    DrawCanvasLine(C, A.X, A.Y, B.X, B.Y);
}

void TMarkers::DrawCross(TDrawControl& ADCt, const T3DLongPoint& APos, TColor APenIndex)
{
    if (!Place(ADCt, APos, true))
        return;
    TCanvas& C = *ADCt.Canvas();
    SetPen(ADCt, ADCt.GetColor(APenIndex));
    const Integer X2 = ADCt.MarkerX2(), Y2 = ADCt.MarkerY2();
    Line(C, 0, Y2, 0, -Y2);
    Line(C, -X2, 0, X2, 0);
}

void TMarkers::DrawCross(TDrawControl& ADCt, const T3DLongPoint& APos,
                         TPenColorHardcodedColors APenIndex)
{
    DrawCross(ADCt, APos, PenColor(APenIndex));
}

void TMarkers::DrawCrossArrow(TDrawControl& ADCt, const T3DLongPoint& APos, TColor APenIndex)
{
    if (!Place(ADCt, APos, true))
        return;
    TCanvas& C = *ADCt.Canvas();
    SetPen(ADCt, ADCt.GetColor(APenIndex));
    const Integer X2 = ADCt.MarkerX2(), Y2 = ADCt.MarkerY2();
    const Integer X1 = ADCt.MarkerX1(), Y1 = ADCt.MarkerY1();
    Line(C, 0, Y2, 0, -Y2);
    Line(C, -X2, 0, X2, 0);
    // The shaft runs corner to corner, and the two strokes after it form the head at (X2, Y2).
    // With half-sizes 10 and 7 they run from (3, 10) and from (10, 3) to the tip at (10, 10).
    Line(C, -X2, -Y2, X2, Y2);
    Line(C, X2 - X1, Y2, X2, Y2);
    Line(C, X2, Y2 - Y1, X2, Y2);
}

void TMarkers::DrawCrossArrow(TDrawControl& ADCt, const T3DLongPoint& APos,
                              TPenColorHardcodedColors APenIndex)
{
    DrawCrossArrow(ADCt, APos, PenColor(APenIndex));
}

void TMarkers::DrawX(TDrawControl& ADCt, const T3DLongPoint& APos, TColor APenIndex)
{
    if (!Place(ADCt, APos, false))
        return;
    TCanvas& C = *ADCt.Canvas();
    SetPen(ADCt, ADCt.GetColor(APenIndex));
    const Integer X1 = ADCt.MarkerX1(), Y1 = ADCt.MarkerY1();
    Line(C, -X1, Y1, X1, -Y1);
    Line(C, X1, Y1, -X1, -Y1);
}

void TMarkers::DrawX(TDrawControl& ADCt, const T3DLongPoint& APos,
                     TPenColorHardcodedColors APenIndex)
{
    DrawX(ADCt, APos, PenColor(APenIndex));
}

// ASize is in pixels and ignores the context's half-sizes, though the visibility test still
// applies. Without CreateApen the stroke uses whatever pen the canvas carries and APenIndex has no
// effect.
void TMarkers::DrawFixedX(TDrawControl& ADCt, const T3DLongPoint& APos, bool CreateApen,
                          TColor APenIndex, Integer ASize)
{
    if (!Place(ADCt, APos, false))
        return;
    TCanvas& C = *ADCt.Canvas();
    if (CreateApen)
        SetPen(ADCt, ADCt.GetColor(APenIndex));
    Line(C, -ASize, ASize, ASize, -ASize);
    Line(C, ASize, ASize, -ASize, -ASize);
}

void TMarkers::DrawXEx(TDrawControl& ADCt, Integer ASizeFactor, const T3DLongPoint& APos)
{
    if (ADCt.Canvas())
        DCDrawX(ADCt, *ADCt.Canvas(), ASizeFactor, APos);
}

// ADC may be another canvas than the context's own. There is no window test, as the stroke is
// clipped to the window rectangle instead: a large factor can cross the window while its centre
// lies outside.
void TMarkers::DCDrawX(TDrawControl& ADCt, TCanvas& ADC, Integer ASizeFactor,
                       const T3DLongPoint& APos)
{
    if (!DoDisplayMarker(ADCt))
        return;
    SetPosition(ADCt, APos);
    // The products are formed in 64 bits so that a large factor cannot overflow before Offset
    // saturates the result.
    const Int64 A = Int64(ASizeFactor) * ADCt.MarkerX2(), B = Int64(ASizeFactor) * ADCt.MarkerY2();
    DrawClippedLineDC(ADC, ADCt.WinRect(), Offset(Position, -A, B), Offset(Position, A, -B));
}

// The sign of SizeFactor selects the unit: 2 with half-sizes of 10 reaches 20 pixels each way,
// while -3 reaches 3 pixels. The fifth point repeats the first, so a polyline through all five
// closes the square.
void TMarkers::MakeBox(TDrawControl& ADCt, Integer SizeFactor)
{
    Int64 A, B;
    if (SizeFactor > 0) {
        A = Int64(SizeFactor) * ADCt.MarkerX2();
        B = Int64(SizeFactor) * ADCt.MarkerY2();
    } else {
        A = B = -Int64(SizeFactor);
    }
    FPoints = {Offset(Position, -A, -B), Offset(Position, A, -B), Offset(Position, A, B),
               Offset(Position, -A, B), Offset(Position, -A, -B)};
}

// The fill passes the four corners only; the outline needs the repeated fifth point, or its last
// side would be missing. FPoints must have been set for the current Position.
void TMarkers::DrawClosed(TDrawControl& ADCt, TCanvas& C, bool FillIt)
{
    if (FillIt)
        DrawCanvasPolygon(C, FPoints, 4);
    else
        DrawCanvasPolyline(C, FPoints, 5, ADCt.PDFOutPut());
}

void TMarkers::DrawBox(TDrawControl& ADCt, const T3DLongPoint& APos, bool FillIt, bool CreateApen,
                       TColor APenIndex, Integer ASize)
{
    if (!Place(ADCt, APos, true))
        return;
    TCanvas& C = *ADCt.Canvas();
    if (CreateApen) {
        const TColor Mapped = ADCt.GetColor(APenIndex);
        SetPen(ADCt, Mapped);
        // The brush is replaced only together with the pen. A filled box without CreateApen takes
        // both from the canvas, so the caller has to set them first.
        if (FillIt)
            SetBrushStyleColor(C.Brush(), bsSolid, Mapped);
    }
    // The negated size selects the pixel branch of MakeBox: an ASize of 4 gives a half-side of 4
    // pixels at any zoom. ASize must not be negative, since -2 would become the factor 2.
    MakeBox(ADCt, -ASize);
    DrawClosed(ADCt, C, FillIt);
}

void TMarkers::DrawBox(TDrawControl& ADCt, const T3DLongPoint& APos, bool FillIt, bool CreateApen,
                       TPenColorHardcodedColors APenIndex, Integer ASize)
{
    DrawBox(ADCt, APos, FillIt, CreateApen, PenColor(APenIndex), ASize);
}

void TMarkers::DrawBoxEx(TDrawControl& ADCt, Integer ASizeFactor, const T3DLongPoint& APos,
                         bool FillIt)
{
    if (ADCt.Canvas())
        DCDrawBox(ADCt, *ADCt.Canvas(), ASizeFactor, APos, FillIt, false);
}

void TMarkers::DCDrawBox(TDrawControl& ADCt, TCanvas& ADC, Integer ASizeFactor,
                         const T3DLongPoint& APos, bool FillIt, bool CreateApen)
{
    Q_UNUSED(CreateApen);
    if (!DoDisplayMarker(ADCt))
        return;
    SetPosition(ADCt, APos);
    MakeBox(ADCt, ASizeFactor);
    DrawClosed(ADCt, ADC, FillIt);
}

// ASize is added to the half-size, so 0 still gives a visible circle, and 3 with a half-size of 10
// gives a radius of 13. The brush style and colour are put back at the end; the pen is not.
void TMarkers::DrawCircle(TDrawControl& ADCt, const T3DLongPoint& APos, bool FillIt,
                          bool CreateApen, TColor APenIndex, Integer ASize)
{
    if (!Place(ADCt, APos, true))
        return;
    TCanvas& C = *ADCt.Canvas();
    const TColor Mapped = ADCt.GetColor(APenIndex);
    if (CreateApen)
        SetPen(ADCt, Mapped);
    const TBrush Old = C.Brush();
    if (FillIt && CreateApen)
        SetBrushStyleColor(C.Brush(), bsSolid, Mapped);
    else if (!FillIt)
        C.Brush().SetStyle(bsClear);
    DrawCanvasCircle(C, ASize + ADCt.MarkerX2(), Position);
    SetBrushStyleColor(C.Brush(), Old.Style(), Old.Color());
}

// Expects Place to have succeeded and the pen to be set, as it uses the canvas and Position
// unchecked.
void TMarkers::StarLines(TDrawControl& ADCt)
{
    TCanvas& C = *ADCt.Canvas();
    const Integer X2 = ADCt.MarkerX2(), Y2 = ADCt.MarkerY2();
    const Integer X1 = ADCt.MarkerX1(), Y1 = ADCt.MarkerY1();
    Line(C, 0, Y2, 0, -Y2);
    Line(C, -X2, 0, X2, 0);
    Line(C, -X1, Y1, X1, -Y1);
    Line(C, X1, Y1, -X1, -Y1);
}

void TMarkers::DrawStarIn(TDrawControl& ADCt, const T3DLongPoint& APos, TColor AMappedColor)
{
    if (!Place(ADCt, APos, true))
        return;
    SetPen(ADCt, AMappedColor);
    StarLines(ADCt);
    // The pen leaves in copy mode whatever mode it came with, which is why HighLightStar restores
    // the mode once more after DrawStar.
    ADCt.Canvas()->Pen().SetMode(pmCopy);
}

void TMarkers::DrawStar(TDrawControl& ADCt, const T3DLongPoint& APos, TColor APenIndex)
{
    DrawStarIn(ADCt, APos, ADCt.GetColor(APenIndex));
}

// Erasing paints the same star in the background colour, so it covers the old one only with the
// same half-sizes and pen width as when it was drawn.
void TMarkers::UnDrawStar(TDrawControl& ADCt, const T3DLongPoint& APos)
{
    DrawStarIn(ADCt, APos, ADCt.BackColor());
}

void TMarkers::HighLightStar(TDrawControl& ADCt, const T3DLongPoint& APos)
{
    if (!ADCt.Canvas())
        return;
    TPen& Pen = ADCt.Canvas()->Pen();
    const Integer OldWidth = Pen.Width();
    const TPenMode OldMode = Pen.Mode();
    const Word OwnWidth = FPenWidth;
    // SetPen takes its width from FPenWidth, so the field is widened for the underlying star: an
    // own width of 1 becomes 3. The thin star drawn later on top leaves the highlight showing at
    // both sides.
    FPenWidth = Word(OwnWidth + 2);
    if (Place(ADCt, APos, true)) {
        SetPen(ADCt, ADCt.GetColor(PenColor(co_HighLight)));
        Pen.SetMode(pmXor);
        StarLines(ADCt);
    }
    // Reset even when Place refused, and before DrawStar, which would otherwise draw the second
    // star at the widened size and in exclusive-or mode.
    FPenWidth = OwnWidth;
    Pen.SetMode(OldMode);
    Pen.SetWidth(OldWidth);
    DrawStar(ADCt, APos, FPenIndex);
    Pen.SetMode(OldMode);
    Pen.SetWidth(OldWidth);
}

void TMarkers::DrawDiamontIn(TDrawControl& ADCt, bool FillIt, const T3DLongPoint& APos,
                             TColor AMappedColor)
{
    if (!Place(ADCt, APos, true))
        return;
    TCanvas& C = *ADCt.Canvas();
    SetPen(ADCt, AMappedColor);
    const Int64 X2 = ADCt.MarkerX2(), Y2 = ADCt.MarkerY2();
    FPoints = {Offset(Position, 0, Y2), Offset(Position, -X2, 0), Offset(Position, 0, -Y2),
               Offset(Position, X2, 0), Offset(Position, 0, Y2)};
    if (FillIt) {
        SetBrushStyleColor(C.Brush(), bsSolid, AMappedColor);
        // Masking lays the colour over what lies below; erasing must cover it instead, as a mask
        // with the background colour would leave the diamond standing.
        C.Pen().SetMode(AMappedColor == ADCt.BackColor() ? pmCopy : pmMask);
        DrawCanvasPolygon(C, FPoints, 4);
        C.Pen().SetMode(pmCopy);
    } else {
        DrawCanvasPolyline(C, FPoints, 5, ADCt.PDFOutPut());
    }
}

void TMarkers::DrawDiamont(TDrawControl& ADCt, bool FillIt, const T3DLongPoint& APos,
                           TColor APenIndex)
{
    DrawDiamontIn(ADCt, FillIt, APos, ADCt.GetColor(APenIndex));
}

// FillIt must match the call that drew the diamond: erasing a filled one with false would retrace
// only its outline.
void TMarkers::UnDrawDiamont(TDrawControl& ADCt, bool FillIt, const T3DLongPoint& APos)
{
    DrawDiamontIn(ADCt, FillIt, APos, ADCt.BackColor());
}

// The figure is a box of exactly the context's half-sizes. Pen and brush get the same colour, so a
// filled one has no separate border, and both stay changed on the canvas afterwards.
void TMarkers::DrawConnSelectIn(TDrawControl& ADCt, bool FillIt, const T3DLongPoint& APos,
                                TColor AMappedColor)
{
    if (!Place(ADCt, APos, true))
        return;
    TCanvas& C = *ADCt.Canvas();
    SetPen(ADCt, AMappedColor);
    const Int64 X2 = ADCt.MarkerX2(), Y2 = ADCt.MarkerY2();
    FPoints = {Offset(Position, X2, Y2), Offset(Position, -X2, Y2), Offset(Position, -X2, -Y2),
               Offset(Position, X2, -Y2), Offset(Position, X2, Y2)};
    if (FillIt)
        SetBrushStyleColor(C.Brush(), bsSolid, AMappedColor);
    DrawClosed(ADCt, C, FillIt);
}

void TMarkers::DrawConnSelect(TDrawControl& ADCt, bool FillIt, const T3DLongPoint& APos,
                              TColor APenIndex)
{
    DrawConnSelectIn(ADCt, FillIt, APos, ADCt.GetColor(APenIndex));
}

void TMarkers::UnDrawConnSelect(TDrawControl& ADCt, bool FillIt, const T3DLongPoint& APos)
{
    DrawConnSelectIn(ADCt, FillIt, APos, ADCt.BackColor());
}
