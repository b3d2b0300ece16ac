#pragma once
// The coordinate origin icon of a document window: an L-shaped double arrow at the origin of
// the current page whose letters name the axes of the plane in which 3-D input is taken.

#include "foundation/Geometry.h"
#include "symbols/LibType.h"

#include <memory>
#include <vector>

class TDrawControl;
class TGdrLine;

class TXYico : public TGdrLibType {
public:
    TXYico();
    ~TXYico() override;

    const T3DLongPoint& Position() const { return fPosition; }
    void SetPosition(const T3DLongPoint& Value) { fPosition = Value; }
    TXYDirection Direction() const { return fDirection; }
    void SetDirection(TXYDirection Value) { fDirection = Value; }

    // Draws the figure and the letters of the plane; layer 0 is shown while it draws.
    void Draw(TDrawControl* ADCt) override;
    void UnDraw(TDrawControl* ADCt);
    // Erases, turns to the next plane (XY, XZ, YZ, XY) and draws.
    void ChangeDirection(TDrawControl* ADCt);
    // Erases, moves to APoint and draws.
    void Move(TDrawControl* ADCt, const T3DLongPoint& APoint);
    // Moves along the axis normal to the context's plane to APoint's coordinate on that axis.
    void AlignToCoor(TDrawControl* ADCt, const T3DLongPoint& APoint);

    // The letter lines of the current plane.
    std::vector<TGdrLine*> Letters() const;

private:
    void DrawLines(TDrawControl* ADCt, bool AErase) const;

    T3DLongPoint fPosition;
    TXYDirection fDirection = d_XY;
    std::unique_ptr<TGdrLine> Xa, Xb, Ya, Yb, Zx, Zy;
};
