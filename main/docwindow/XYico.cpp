/*
 * Draws the icon from lines that the constructor builds once. The outline and the small cross live
 * in the line list of the library type, while the letter strokes are held apart and chosen by
 * direction at each drawing. Turning and moving follow one pattern: erase, change the state, draw.
 * The erase has to come first because it repeats the lines at the old position and direction.
 * SetPosition and SetDirection change the state without touching the screen.
 */
#include "docwindow/XYico.h"

#include "model/DrawControl.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"

#include <cmath>
#include <initializer_list>

namespace {

// The icon's pen: solid, 0.1 mm, the default pen index.
constexpr Integer IconPenWidth = 100;
constexpr TColor IconPenIndex = 255;

std::unique_ptr<TGdrLine> MakeLine(std::initializer_list<TLongPoint> APoints)
{
    auto Line =
        std::make_unique<TGdrLine>(int(APoints.size()), ls_Solid, IconPenWidth, 0, IconPenIndex);
    for (const TLongPoint& P : APoints)
        Line->AddLinePoint({P.X, P.Y, 0});
    return Line;
}

} // namespace

TXYico::TXYico() : TGdrLibType(QStringLiteral("XYICO"))
{
    // Frees the texts object of the base class and clears the pointer directly after, so nothing
    // can follow it to freed memory.
    delete SymbolTexts();
    SetSymbolTexts(nullptr);
    // With 100 units for 0.1 mm, each arm is 10 mm wide and its tip lies 35 mm from the origin.
    // The ninth point repeats the first to close the outline. release() passes the line to the
    // list; the letter strokes below stay owned by this object.
    InsertLine(MakeLine({{-5000, -5000},
                         {30000, -5000},
                         {35000, 0},
                         {30000, 5000},
                         {5000, 5000},
                         {5000, 30000},
                         {0, 35000},
                         {-5000, 30000},
                         {-5000, -5000}})
                   .release());
    InsertLine(MakeLine({{-2500, 0}, {2500, 0}}).release());
    InsertLine(MakeLine({{0, -2500}, {0, 2500}}).release());
    Ya = MakeLine({{-2500, 30000}, {0, 27500}, {0, 25000}});
    Yb = MakeLine({{2500, 30000}, {0, 27500}});
    // Z exists twice because it can stand on either arm: Zy on the upright one, Zx turned on its
    // side on the level one.
    Zy = MakeLine({{-2500, 30000}, {2500, 30000}, {-2500, 25000}, {2500, 25000}});
    Xa = MakeLine({{25000, 2500}, {30000, -2500}});
    Xb = MakeLine({{30000, 2500}, {25000, -2500}});
    Zx = MakeLine({{30000, 2500}, {30000, -2500}, {25000, 2500}, {25000, -2500}});
}

TXYico::~TXYico() = default;

std::vector<TGdrLine*> TXYico::Letters() const
{
    // In XZ the upright arm is marked Z. In YZ it is marked Y, and Z goes to the level arm.
    switch (fDirection) {
    case d_XZ:
        return {Xa.get(), Xb.get(), Zy.get()};
    case d_YZ:
        return {Ya.get(), Yb.get(), Zx.get()};
    default:
        return {Xa.get(), Xb.get(), Ya.get(), Yb.get()};
    }
}

// The factor is the rounded inverse of the scale: at 0.02 the icon is enlarged 50 times. The
// symbol parameters stay in the context until SymbolParmsOff, so every path must reach that call.
void TXYico::DrawLines(TDrawControl* ADCt, bool AErase) const
{
    // The icon keeps its size on paper whatever the page's scale.
    ADCt->SetSymbolParms(fPosition, 0, false, false, fDirection,
                         std::nearbyint(1.0 / ADCt->Scale()), 1.0);
    std::vector<TGdrLine*> All;
    for (int I = 0; Lines() && I < Lines()->Count(); ++I)
        All.push_back(Lines()->Line(I));
    for (TGdrLine* L : Letters())
        All.push_back(L);
    for (TGdrLine* L : All) {
        if (AErase)
            L->UnDraw(ADCt);
        else
            L->Draw(ADCt);
    }
    ADCt->SymbolParmsOff();
}

void TXYico::Draw(TDrawControl* ADCt)
{
    // A reference into the context's own array: without the restore below, layer 0 would stay at 3
    // for whatever is drawn next.
    Byte& Mode = ADCt->LayControl.LaysModes[0];
    const Byte Old = Mode;
    Mode = 3;
    DrawLines(ADCt, false);
    Mode = Old;
}

void TXYico::UnDraw(TDrawControl* ADCt)
{
    DrawLines(ADCt, true);
}

void TXYico::ChangeDirection(TDrawControl* ADCt)
{
    UnDraw(ADCt);
    fDirection = fDirection == d_XY ? d_XZ : fDirection == d_XZ ? d_YZ : d_XY;
    Draw(ADCt);
}

void TXYico::Move(TDrawControl* ADCt, const T3DLongPoint& APoint)
{
    UnDraw(ADCt);
    fPosition = APoint;
    Draw(ADCt);
}

void TXYico::AlignToCoor(TDrawControl* ADCt, const T3DLongPoint& APoint)
{
    T3DLongPoint P = fPosition;
    // The context's plane decides, not the icon's own direction. In XY an icon at (10, 20, 0)
    // aligned to (5, 5, 7) moves to (10, 20, 7).
    switch (ADCt->CurOrientation()) {
    case d_XY:
        P.Z = APoint.Z;
        break;
    case d_XZ:
        P.Y = APoint.Y;
        break;
    default:
        P.X = APoint.X;
        break;
    }
    Move(ADCt, P);
}
