/*
 * Computes the ends of the cross-hair's two lines as offsets from the cursor and strokes them
 * together with the arrowheads that are switched on. SetPoints lays down a horizontal and a
 * vertical line and then replaces those that follow a projected axis. Draw only adds the cursor
 * position to the stored offsets, so SetPoints has to run before it and again when size, angle or
 * plane changes.
 */
#include "model/CrossHair.h"

#include "foundation/Angles.h"
#include "model/CanvasRoutines.h"

#include <algorithm>
#include <cmath>
#include <numbers>

void TCrossHair::SetPoints(TDocPageType APageType, Integer AXSize, Integer AYSize, bool SmallCross,
                           double AAngle, Integer AQuadrant, TXYDirection AXYdir)
{
    if (SmallCross)
        AXSize = AYSize = 16;
    P1X = TPoint{-AXSize, 0};
    P2X = TPoint{AXSize, 0};
    P1Y = TPoint{0, AYSize};
    P2Y = TPoint{0, -AYSize};
    // Leaving here also keeps a zero sine out of the division for T.
    if (AAngle == 0)
        return;
    const TXYDirection Plane = SwapAxisIfOdd(AXYdir, AQuadrant);
    // Picks the side that limits the line, so that neither offset exceeds its size in a square
    // window. With both sizes 100, 30 degrees gives U = 58 and a line from (-100, 58) to (100,
    // -58); 60 degrees gives T = 58 and (-58, 100) to (58, -100).
    const bool Steep = AAngle >= std::numbers::pi / 4;
    const Integer T = Integer(std::nearbyint(AYSize * std::cos(AAngle) / std::sin(AAngle)));
    const Integer U = Integer(std::nearbyint(AXSize * std::sin(AAngle) / std::cos(AAngle)));
    // The rising and the falling projected axis.
    const TPoint Rise1 = Steep ? TPoint{-T, AYSize} : TPoint{-AXSize, U};
    const TPoint Rise2 = Steep ? TPoint{T, -AYSize} : TPoint{AXSize, -U};
    const TPoint Fall1 = Steep ? TPoint{-T, -AYSize} : TPoint{-AXSize, -U};
    const TPoint Fall2 = Steep ? TPoint{T, AYSize} : TPoint{AXSize, U};
    if (APageType == pt_ISOmetric) {
        switch (Plane) {
        case d_XY:
            P1X = Rise1, P2X = Rise2, P1Y = Fall1, P2Y = Fall2;
            break;
        // The second line stays the vertical one set at the top.
        case d_XZ:
            P1X = Rise1, P2X = Rise2;
            break;
        case d_YZ:
            P1X = TPoint{0, AYSize}, P2X = TPoint{0, -AYSize};
            P1Y = Fall1, P2Y = Fall2;
            break;
        }
    } else if (APageType == pt_SemiISO) {
        // At most one line turns here; in the XZ plane both stay as they are.
        if (Plane == d_XY) {
            P1Y = TPoint{-T, AYSize};
            P2Y = TPoint{T, -AYSize};
        } else if (Plane == d_YZ) {
            P1X = TPoint{-AXSize, U};
            P2X = TPoint{AXSize, -U};
        }
    }
}

void TCrossHair::Draw(TCanvas& ACanvas, const TPoint& APoint, const TPoint& AMax) const
{
    auto Stroke = [&](TPoint A, TPoint B) {
        // Only the coordinate along the line is limited: with the cursor at X = 10, a size of 500
        // and AMax.X = 800, -490..510 becomes 0..510. Slanted lines pass unchanged, since moving
        // one coordinate would alter their slope. AMax must not be negative, as std::clamp needs
        // its bounds in order.
        if (A.Y == B.Y) {
            A.X = std::clamp(A.X, 0, AMax.X);
            B.X = std::clamp(B.X, 0, AMax.X);
        } else if (A.X == B.X) {
            A.Y = std::clamp(A.Y, 0, AMax.Y);
            B.Y = std::clamp(B.Y, 0, AMax.Y);
        }
        DrawCanvasLine(ACanvas, A, B);
    };
    auto Rel = [&](const TPoint& D) { return TPoint{APoint.X + D.X, APoint.Y + D.Y}; };
    Stroke(Rel(P1X), Rel(P2X));
    Stroke(Rel(P1Y), Rel(P2Y));
    // Each arrowhead: two 6-pixel strokes from a tip ArrowTip pixels out.
    auto Head = [&](Integer TX, Integer TY, Integer AX1, Integer AY1, Integer AX2, Integer AY2) {
        Stroke(Rel({TX, TY}), Rel({AX1, AY1}));
        Stroke(Rel({TX, TY}), Rel({AX2, AY2}));
    };
    constexpr Integer Tip = ArrowTip, Base = ArrowTip - 6;
    if (fUpArrow)
        Head(0, -Tip, 6, -Base, -6, -Base);
    if (fRightArrow)
        Head(Tip, 0, Base, 6, Base, -6);
    if (fDownArrow)
        Head(0, Tip, 6, Base, -6, Base);
    if (fLeftArrow)
        Head(-Tip, 0, -Base, 6, -Base, -6);
}
