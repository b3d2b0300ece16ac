#pragma once

#include "foundation/Geometry.h"
#include "foundation/SharedTypes.h"
#include "model/DrawSwitches.h"

#include <array>
#include <memory>

class TCanvas;
class TDrawControl;

// The screen markers: small figures of a fixed pixel size drawn over the drawing at selected
// objects, connection points, handles and search hits. The half-sizes live in the drawing
// context (MarkerX2/MarkerY2, and MarkerX1/MarkerY1 at 0.7 of them), set per zoom by
// ScaleMarkers. Colours are mapped by the context (GetColor); the overloads taking a pen colour
// slot first take the slot's colour from the pen colour table.
//
// Kept beside the drawing context in the model, not with the pages: every drawable object of the
// lower subsystems draws markers, and the model may not depend on the pages' subsystem.
class TMarkers {
public:
    TMarkers();

    TPoint Position; // screen position of the marker being drawn

    void ScaleMarkers(TDrawControl& ADCt);
    void SetPosition(TDrawControl& ADCt, const T3DLongPoint& APos);
    // Markers are on, and either not hidden by zoom or the zoom is fine enough.
    bool DoDisplayMarker(TDrawControl& ADCt) const;

    // Drawn only when the position lies in the context's window.
    void DrawCross(TDrawControl& ADCt, const T3DLongPoint& APos, TColor APenIndex);
    void DrawCross(TDrawControl& ADCt, const T3DLongPoint& APos,
                   TPenColorHardcodedColors APenIndex);
    void DrawCrossArrow(TDrawControl& ADCt, const T3DLongPoint& APos, TColor APenIndex);
    void DrawCrossArrow(TDrawControl& ADCt, const T3DLongPoint& APos,
                        TPenColorHardcodedColors APenIndex);
    // Drawn wherever the position lies.
    void DrawX(TDrawControl& ADCt, const T3DLongPoint& APos, TColor APenIndex);
    void DrawX(TDrawControl& ADCt, const T3DLongPoint& APos, TPenColorHardcodedColors APenIndex);
    void DrawFixedX(TDrawControl& ADCt, const T3DLongPoint& APos, bool CreateApen, TColor APenIndex,
                    Integer ASize);
    // One stroke with the current pen, clipped to the window.
    void DrawXEx(TDrawControl& ADCt, Integer ASizeFactor, const T3DLongPoint& APos);
    void DCDrawX(TDrawControl& ADCt, TCanvas& ADC, Integer ASizeFactor, const T3DLongPoint& APos);
    // The closed square around Position: SizeFactor times the half-sizes, or |SizeFactor| pixels
    // for 0 and below.
    void MakeBox(TDrawControl& ADCt, Integer SizeFactor);
    const std::array<TPoint, 5>& BoxPoints() const { return FPoints; }
    void DrawBox(TDrawControl& ADCt, const T3DLongPoint& APos, bool FillIt, bool CreateApen,
                 TColor APenIndex, Integer ASize);
    void DrawBox(TDrawControl& ADCt, const T3DLongPoint& APos, bool FillIt, bool CreateApen,
                 TPenColorHardcodedColors APenIndex, Integer ASize);
    void DrawBoxEx(TDrawControl& ADCt, Integer ASizeFactor, const T3DLongPoint& APos, bool FillIt);
    void DCDrawBox(TDrawControl& ADCt, TCanvas& ADC, Integer ASizeFactor, const T3DLongPoint& APos,
                   bool FillIt, bool CreateApen);
    void DrawCircle(TDrawControl& ADCt, const T3DLongPoint& APos, bool FillIt, bool CreateApen,
                    TColor APenIndex, Integer ASize);
    void DrawStar(TDrawControl& ADCt, const T3DLongPoint& APos, TColor APenIndex);
    void UnDrawStar(TDrawControl& ADCt, const T3DLongPoint& APos);
    // An exclusive-or star in the highlight colour, then the star in the markers' own colour;
    // the pen's width and mode are as before afterwards.
    void HighLightStar(TDrawControl& ADCt, const T3DLongPoint& APos);
    void DrawDiamont(TDrawControl& ADCt, bool FillIt, const T3DLongPoint& APos, TColor APenIndex);
    void UnDrawDiamont(TDrawControl& ADCt, bool FillIt, const T3DLongPoint& APos);
    void DrawConnSelect(TDrawControl& ADCt, bool FillIt, const T3DLongPoint& APos,
                        TColor APenIndex);
    void UnDrawConnSelect(TDrawControl& ADCt, bool FillIt, const T3DLongPoint& APos);

    TColor PenIndex() const { return FPenIndex; }
    void SetPenIndex(TColor V) { FPenIndex = V; }
    Word PenWidth() const { return FPenWidth; }
    void SetPenWidth(Word V) { FPenWidth = V; }

private:
    void SetPen(TDrawControl& ADCt, TColor AMappedColor);
    bool Place(TDrawControl& ADCt, const T3DLongPoint& APos, bool WindowTest);
    void Line(TCanvas& C, Integer X1, Integer Y1, Integer X2, Integer Y2);
    void StarLines(TDrawControl& ADCt);
    void DrawClosed(TDrawControl& ADCt, TCanvas& C, bool FillIt);
    void DrawStarIn(TDrawControl& ADCt, const T3DLongPoint& APos, TColor AMappedColor);
    void DrawDiamontIn(TDrawControl& ADCt, bool FillIt, const T3DLongPoint& APos,
                       TColor AMappedColor);
    void DrawConnSelectIn(TDrawControl& ADCt, bool FillIt, const T3DLongPoint& APos,
                          TColor AMappedColor);

    TColor FPenIndex;
    Word FPenWidth = 1;
    std::array<TPoint, 5> FPoints{};
};

// The process-wide markers, created at start-up beside the stroke font; nil before. On a
// thread drawing a tile (TBandMarkers) the tile's own: drawing a marker keeps its points.
TMarkers* Markers();
void SetMarkers(std::unique_ptr<TMarkers> AMarkers);

// While it lives, Markers answers AMarkers on this thread.
class TBandMarkers : TSwitchSaver<TMarkers*> {
public:
    explicit TBandMarkers(TMarkers* AMarkers);
};
