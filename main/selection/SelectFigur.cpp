/*
 * Manages the handles of a selected measure: placing them, drawing them, finding the one under the
 * pointer and setting the form's cursor to match. InsertMeasure fills the spots, CheckHotSpot
 * notes the one being pointed at, and SetHighLightSpot makes it the selected one that GetAction
 * and GetSelSpotPos report. Both spot numbers count from one, with zero for none.
 */
#include "selection/SelectFigur.h"

#include "foundation/Angles.h"
#include "model/DrawControl.h"
#include "model/GdrText.h"
#include "model/SymbolTexts.h"
#include "platform/graphics/Canvas.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"

#include <QWidget>

Qt::CursorShape HotSpotCursor(int ABase, Integer ADir)
{
    // Adding 225, half of a 450 sector, rounds to the nearest of four cursors, and the double
    // modulo keeps negative angles in range. For -300: -75 becomes 1725, so K is 3; for 900, K is
    // 2.
    const int K = ((ADir + 225) % 1800 + 1800) % 1800 / 450;
    switch ((ABase + K) % 4) {
    case 0:
        return Qt::SizeHorCursor;
    case 1:
        return Qt::SizeBDiagCursor;
    case 2:
        return Qt::SizeVerCursor;
    default:
        return Qt::SizeFDiagCursor;
    }
}

TSelectFigur::TSelectFigur(TDrawControl* ADCt, QWidget* AForm) : FForm(AForm), FDCt(ADCt)
{
    if (AForm)
        FFormCursor = AForm->cursor().shape();
}

TSelectFigur::~TSelectFigur()
{
    // Puts back the cursor found at construction, so the form must outlive this object.
    SetFormCursor(FFormCursor);
}

void TSelectFigur::SetFormCursor(Qt::CursorShape ACursor)
{
    if (FForm && FForm->cursor().shape() != ACursor)
        FForm->setCursor(ACursor);
}

void TSelectFigur::InsertMeasure(TGdrSymbol* AMeasure)
{
    if (!AMeasure)
        return;
    FObject = AMeasure;
    FObjectType = sf_Measure;
    FDir = AMeasure->Direction();
    const T3DLongPoint P = AMeasure->Position();
    TSymbolTexts* Texts = AMeasure->LibType() ? AMeasure->LibType()->SymbolTexts() : nullptr;
    // Text positions are relative to the symbol: turned by its direction first, then shifted to
    // its place.
    auto At = [&](TGdrText* AText) {
        T3DLongPoint Q = AText ? AText->Position() : T3DLongPoint{};
        Rotate3DPoint(d_XY, Q, FDir);
        Offset3DPoint(Q, true, P);
        return Q;
    };
    FHotSpots[0] = {Qt::ArrowCursor, hf_WidthLeft, At(Texts ? Texts->ArticleText() : nullptr)};
    FHotSpots[1] = {Qt::ArrowCursor, hf_Height, At(Texts ? Texts->TypeText() : nullptr)};
    FHotSpots[2] = {Qt::ArrowCursor, hf_Height, At(Texts ? Texts->FunctionText() : nullptr)};
    FHotSpots[3] = {Qt::ArrowCursor, hf_WidthRight, P};
    // Needs spots 1 and 2 already placed. With direction 0 the outer spots get the horizontal
    // cursor and these two the vertical one.
    const Integer CursorDir = DirectionBetweenPoints(FHotSpots[1].Pos, FHotSpots[2].Pos);
    FHotSpots[0].Cursor = HotSpotCursor(0, CursorDir);
    FHotSpots[3].Cursor = HotSpotCursor(0, CursorDir);
    FHotSpots[1].Cursor = HotSpotCursor(2, CursorDir);
    FHotSpots[2].Cursor = HotSpotCursor(2, CursorDir);
    FIndex = 4;
}

void TSelectFigur::Draw()
{
    TCanvas* C = FDCt ? FDCt->Canvas() : nullptr;
    if (!C)
        return;
    const TPen OldPen = C->Pen();
    const TBrush OldBrush = C->Brush();
    C->Pen().SetStyle(psSolid);
    C->Pen().SetColor(clWhite);
    // Drawing in xor mode means a second identical Draw erases the first.
    C->Pen().SetMode(pmXor);
    for (int I = 0; I < FIndex; ++I) {
        const TPoint S = FDCt->ScrXY(FHotSpots[I].Pos);
        const int T = HotSpotTolerance;
        if (I + 1 == FSelectedSpot) {
            C->Brush().SetStyle(bsSolid);
            C->Brush().SetColor(clWhite);
            C->Rectangle(S.X - T, S.Y - T, S.X + T, S.Y + T);
        } else {
            C->MoveTo(S.X - T, S.Y - T);
            C->LineTo(S.X + T, S.Y - T);
            C->LineTo(S.X + T, S.Y + T);
            C->LineTo(S.X - T, S.Y + T);
            C->LineTo(S.X - T, S.Y - T);
        }
    }
    C->Pen() = OldPen;
    C->Brush() = OldBrush;
    // Comes after the old pen is restored, so the canvas is left in copy mode whatever mode it had
    // before.
    C->Pen().SetMode(pmCopy);
}

void TSelectFigur::CheckHotSpot(const T3DLongPoint& APoint)
{
    const Integer Tol = FDCt ? FDCt->PosXSize(HotSpotTolerance) : HotSpotTolerance;
    for (int I = 0; I < FIndex; ++I) {
        const T3DLongPoint& H = FHotSpots[I].Pos;
        // Widened to 64 bits so that distant coordinates cannot overflow the subtraction. Where
        // spots overlap, the lowest index wins.
        if (std::abs(Int64(APoint.X) - H.X) <= Tol && std::abs(Int64(APoint.Y) - H.Y) <= Tol) {
            FActHotSpot = I + 1;
            SetFormCursor(FHotSpots[I].Cursor);
            return;
        }
    }
    FActHotSpot = 0;
    SetFormCursor(FFormCursor);
}

void TSelectFigur::SetHighLightSpot(bool Value)
{
    // Erases the handles as they stand, so they must be on screen already; the selection may
    // change only between the two calls.
    Draw();
    FSelectedSpot = Value ? FActHotSpot : 0;
    Draw();
}

THotSpotFunc TSelectFigur::GetAction() const
{
    return FSelectedSpot > 0 ? FHotSpots[FSelectedSpot - 1].Action : hf_None;
}

T3DLongPoint TSelectFigur::GetSelSpotPos() const
{
    // With nothing selected this is the zero point, which could also be a real position; GetAction
    // tells the two apart.
    return FSelectedSpot > 0 ? FHotSpots[FSelectedSpot - 1].Pos : T3DLongPoint{};
}

void TSelectFigur::Change(const T3DLongPoint&)
{
    // Only rotate and size handles change a figure; no figure built here carries them.
    if (FActHotSpot <= 0)
        return;
    const THotSpotFunc A = FHotSpots[FActHotSpot - 1].Action;
    if (A != hf_Rotate && A != hf_Size)
        return;
}
