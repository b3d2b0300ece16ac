#pragma once

#include "foundation/SharedTypes.h"
#include "model/MainObject.h"

class TCanvas;

// The shape of the cross-hair cursor: two lines through the cursor, full-window or small, turned
// to the projected axes on isometric pages, and optional arrowheads 48 pixels from the cursor.
// The document window draws it with an exclusive-or pen, so drawing it twice erases it.
class TCrossHair : public TMainObject {
public:
    TCrossHair* Copy() const override { return new TCrossHair(*this); }
    int SizeIs() const override { return sizeof(TCrossHair); }

    // Ends of the two lines relative to the cursor, pixels, Y down.
    TPoint P1X, P2X, P1Y, P2Y;

    // AAngle is the projection angle in radians, AQuadrant its quarter turns.
    void SetPoints(TDocPageType APageType, Integer AXSize, Integer AYSize, bool SmallCross,
                   double AAngle, Integer AQuadrant, TXYDirection AXYdir);
    // AMax is the window size: horizontal and vertical lines stay inside it.
    void Draw(TCanvas& ACanvas, const TPoint& APoint, const TPoint& AMax) const;

    // How far an arrowhead's tip lies from the cross-hair's point, in pixels.
    static constexpr Integer ArrowTip = 48;

    bool CrossHairON() const { return fCrossHairOn; }
    void SetCrossHairON(bool Value) { fCrossHairOn = Value; }
    bool UpArrow() const { return fUpArrow; }
    void SetUpArrow(bool Value) { fUpArrow = Value; }
    bool RightArrow() const { return fRightArrow; }
    void SetRightArrow(bool Value) { fRightArrow = Value; }
    bool DownArrow() const { return fDownArrow; }
    void SetDownArrow(bool Value) { fDownArrow = Value; }
    bool LeftArrow() const { return fLeftArrow; }
    void SetLeftArrow(bool Value) { fLeftArrow = Value; }

private:
    bool fCrossHairOn = false;
    bool fUpArrow = false, fRightArrow = false, fDownArrow = false, fLeftArrow = false;
};
