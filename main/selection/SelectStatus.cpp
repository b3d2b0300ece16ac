/*
 * Holds what is picked on a page, either as one current object per kind or as an area with lists
 * of objects, and puts its highlight on and off the screen. HighLight and UnHighLight both go
 * through Draw, and HighLightOn records which of them is due next. Draw works from the current
 * fields, so a caller that changes the selection calls UnHighLight first and HighLight afterwards.
 * The selection belongs to SelectPage, which may differ from CurrentPage. Clear resets the state,
 * and PageRemoved lets go of a selection whose page disappears.
 */
#include "selection/SelectStatus.h"

#include "document/DocPage.h"
#include "docwindow/DocWindow.h"
#include "foundation/PenColors.h"
#include "model/Arcs.h"
#include "model/DrawControl.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/Markers.h"
#include "platform/graphics/Canvas.h"
#include "selection/AreaLists.h"
#include "selection/SelectFigur.h"
#include "symbols/Connection.h"
#include "symbols/ExtObj.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <limits>

using namespace selection_detail;

bool IsSignalLikeType(TSymbolType AType)
{
    return AType == st_Signal || AType == st_WireNumber || AType == st_TestPoint ||
           AType == st_MultiSignal;
}

TSelectStatus::TSelectStatus(TDocWindow* AForm, TDrawing* ADrawing)
    : Form(AForm), Drawing(ADrawing), CurArea(new TSelectArea)
{
    // With true nothing is released; the pointers just get their start values.
    Clear(true);
    // Clear doesn't touch ObjGrpID, so it is set here and survives later clears.
    ObjGrpID = 0;
}

TSelectStatus::~TSelectStatus()
{
    // The area's lists borrow page objects: they are released before the area goes.
    Clear(false);
    delete std::exchange(CurArea, nullptr);
    FreeSelectFigur();
}

// ---------------------------------------------------------------- queries

bool TSelectStatus::SymbolHighLighted() const
{
    return CurSymbol && HiLiSymbol;
}

bool TSelectStatus::LineHighLighted() const
{
    return CurLine && HiLiLine;
}

bool TSelectStatus::PointHighLighted() const
{
    // A point has no flag of its own and shares the one of its line.
    return CurLinePoint && HiLiLine;
}

bool TSelectStatus::TextHighLighted() const
{
    return CurText && HiLiText;
}

bool TSelectStatus::ArcHighLighted() const
{
    return CurArc && HiLiArc;
}

bool TSelectStatus::PictureHighLighted() const
{
    return CurPicture && HiLiPicture;
}

bool TSelectStatus::ConnectionHighLighted() const
{
    return CurConnection && HiLiConnection;
}

bool TSelectStatus::ReferenceHighLighted() const
{
    return ReferenceSelected && HiLiRef;
}

bool TSelectStatus::AreaSelected() const
{
    return HiLiArea && CurArea->AreaValid();
}

bool TSelectStatus::AnyThingHighLighted() const
{
    return SymbolHighLighted() || LineHighLighted() || TextHighLighted() || ArcHighLighted() ||
           ConnectionHighLighted() || PictureHighLighted() || AreaHighLighted();
}

bool TSelectStatus::IsMeasureText() const
{
    // RefObject can be null or something other than a symbol; the cast then gives null and the
    // answer is false.
    auto* S = dynamic_cast<TGdrSymbol*>(RefObject);
    return IsSymbolText && S && S->SymbolType1() == st_Measure;
}

TGdrSymbol* TSelectStatus::ActiveSymbol() const
{
    return RubbSymbol ? RubbSymbol : CurSymbol;
}

// ---------------------------------------------------------------- drawing

T3DLongPoint TSelectStatus::TextRefPoint() const
{
    // Gives the position a symbol text is drawn relative to. A free text gets zero, a text with a
    // RefObject gets that object's position, or zero if it isn't a point, and a text without one
    // gets the page's origin.
    if (!IsSymbolText)
        return {};
    if (RefObject) {
        if (auto* P = dynamic_cast<TStatusPoint*>(RefObject))
            return P->Position();
        return {};
    }
    return SelectPage ? SelectPage->GetOrigo() : T3DLongPoint{};
}

namespace {

// The area's objects that lie on APage, for a selection that spans pages.
void HighLightOnPage(TDrawControl* ADCt, TSelectArea& A, TDocPage* APage)
{
    if (TSymbols* Ss = A.Symbols())
        for (int I = 0; I < Ss->Count(); ++I)
            if (TGdrSymbol* S = Ss->Symbol(I); S && S->Page() == APage)
                S->HighLight(ADCt);
    if (TLines* Ls = A.Lines())
        for (int I = 0; I < Ls->Count(); ++I)
            if (TGdrLine* L = Ls->Line(I); L && L->LineOnPageNo() == APage)
                L->HighLight(ADCt, false, PenColor(co_HighLight));
}

} // namespace

void TSelectStatus::Draw(TDrawControl* ADCt)
{
    // Worked out before the test of ADCt, so a call without a draw control still refreshes the
    // flag that AreaSelected reads. A list that exists is enough, even if it is empty.
    HiLiArea = CurArea->Symbols() || CurArea->Lines() || CurArea->Texts() ||
               CurArea->DataFieldList() || CurArea->Arcs() || CurArea->SymbolTexts() ||
               CurArea->Connections() || CurArea->Pictures();
    if (!ADCt)
        return;
    // On a page other than the one selected on, nothing is drawn, except for the objects of a
    // multi-page selection that lie on it.
    if (SelectPage != CurrentPage) {
        if (MultiPageSelect)
            HighLightOnPage(ADCt, *CurArea, CurrentPage);
        return;
    }
    if (SelectFigur)
        SelectFigur->Draw();
    if (SymbolHighLighted())
        CurSymbol->HighLight(ADCt);
    if (LineHighLighted())
        CurLine->HighLight(ADCt, CurLine->LineObjectType() != ot_RefFrame, PenColor(co_HighLight));
    if (PointHighLighted())
        CurLinePoint->HighLight(ADCt);
    if (TextHighLighted())
        CurText->HighLight(ADCt, TextRefPoint());
    if (ArcHighLighted())
        CurArc->HighLight(ADCt);
    if (ReferenceHighLighted() && Markers())
        Markers()->HighLightStar(*ADCt, CurArea->Origo());
    if (ConnectionHighLighted())
        CurConnection->HighLight(ADCt);
    // A multi-page area can't be drawn as a whole, as it would also mark objects of other pages.
    // The replacement covers symbols and lines.
    if (MultiPageSelect)
        HighLightOnPage(ADCt, *CurArea, CurrentPage);
    else
        CurArea->HighLight(ADCt, nullptr);
    if (HiLiArea && AreaBox)
        DrawAreaBox(ADCt, true);
}

void TSelectStatus::HighLight(TDrawControl* ADCt)
{
    // Draw also serves to take the marks off, so a second call while they are on must not get
    // through.
    if (HighLightOn || CurrentPage != SelectPage)
        return;
    FreeSelectFigur();
    if (TextHighLighted() && IsMeasureText()) {
        SelectFigur = new TSelectFigur(Form ? Form->DrawControl() : ADCt, Form);
        // The static_cast relies on IsMeasureText, which has just checked that RefObject is a
        // symbol.
        SelectFigur->InsertMeasure(static_cast<TGdrSymbol*>(RefObject));
    }
    Draw(ADCt);
    // Stays false when there was nothing to highlight, and the next UnHighLight then draws
    // nothing.
    HighLightOn = AnyThingHighLighted();
}

void TSelectStatus::UnHighLight(TDrawControl* ADCt)
{
    if (!HighLightOn || CurrentPage != SelectPage)
        return;
    // Drawing the same marks a second time takes them away, so the selection must not have changed
    // since HighLight. The figure is freed afterwards because Draw still needs it.
    Draw(ADCt);
    FreeSelectFigur();
    HighLightOn = false;
}

void TSelectStatus::DrawAreaBox(TDrawControl* ADCt, bool DrawBox)
{
    TCanvas* C = ADCt ? ADCt->Canvas() : nullptr;
    // Nothing is painted when the box is to go and isn't on the screen.
    if ((DrawBox || AreaBoxOn) && C) {
        TPen& Pen = C->Pen();
        if (Pen.Style() != psSolid)
            Pen.SetStyle(psSolid);
        if (Pen.Width() != 1)
            Pen.SetWidth(1);
        if (Pen.Color() != clWhite)
            Pen.SetColor(clWhite);
        const TPenMode OldMode = Pen.Mode();
        // In XOR mode a second pass over the same lines restores the pixels, provided the area and
        // the view haven't changed in between. The old mode is put back below; style, width and
        // colour stay as set here.
        Pen.SetMode(pmXor);
        const TLongBox& B = CurArea->Area();
        const TPoint P1 = ADCt->ScrXY(B.Xlo, B.Ylo, B.Zlo);
        const TPoint P2 = ADCt->ScrXY(B.Xlo, B.Yhi, B.Zlo);
        const TPoint P3 = ADCt->ScrXY(B.Xhi, B.Yhi, B.Zlo);
        const TPoint P4 = ADCt->ScrXY(B.Xhi, B.Ylo, B.Zlo);
        C->MoveTo(P1.X, P1.Y);
        C->LineTo(P2.X, P2.Y);
        C->LineTo(P3.X, P3.Y);
        C->LineTo(P4.X, P4.Y);
        C->LineTo(P1.X, P1.Y);
        C->Pen().SetMode(OldMode);
    }
    AreaBoxOn = DrawBox;
}

void TSelectStatus::FreeSelectFigur()
{
    delete std::exchange(SelectFigur, nullptr);
}

// ---------------------------------------------------------------- state

void TSelectStatus::Clear(bool InitOnly)
{
    CurArea->Clear(InitOnly);
    SelectObjectCmd = c_None;
    CurObject = nullptr;
    HiLiArea = AreaBox = AreaBoxOn = HiLiSymbol = false;
    CurSymbol = ConnSymbol = nullptr;
    // The rubber-band symbol and the two lists are released just here, while their pointers are
    // still valid; the lines below set them to null in both cases.
    if (!InitOnly) {
        delete RubbSymbol;
        DropList(ConnSymbols);
        DropList(RelSymbols);
    }
    ConnSymbols = RelSymbols = nullptr;
    RubbSymbol = nullptr;
    DBTransferEnabled = SymbolMultiSelect = ConnMultiSelect = HiLiLine = false;
    AllSegments = true;
    CompleteLine = false;
    CurLine = nullptr;
    CurLinePoint = CurLinePointEndOfSegment = nullptr;
    DisconnectPoint = false;
    StartOfSeg = true;
    PointIsHit = HiLiText = false;
    CurText = nullptr;
    HiLiArc = false;
    CurArc = nullptr;
    HiLiPicture = false;
    CurPicture = nullptr;
    // The flag is reset without drawing. Marks still on the screen have to be removed with
    // UnHighLight before Clear, while the fields still describe them.
    HighLightOn = ExtConnected = false;
    ExtConnectedConns = 0;
    SelectPage = CurrentPage;
    RefParent = RefObject = nullptr;
    ObjectOwner = nullptr;
    IsSymbolText = HiLiRef = ReferenceSelected = false;
    Origo = {};
    CurConnection = nullptr;
    HiLiConnection = MultiSelect = MultiPageSelect = AlignOnSpace = AlfaSortOnSpace = false;
    MoveAllowed = true;
    JoinAngle = 0;
}

void TSelectStatus::SetAreaLo(const T3DLongPoint& APoint)
{
    TLongBox B = CurArea->Area();
    B.Xlo = APoint.X;
    B.Ylo = APoint.Y;
    B.Zlo = APoint.Z;
    CurArea->SetArea(B);
    AnkerPoint = {};
}

void TSelectStatus::SetAreaHi(const T3DLongPoint& APoint)
{
    TLongBox B = CurArea->Area();
    B.Xhi = APoint.X;
    B.Yhi = APoint.Y;
    B.Zhi = APoint.Z;
    CurArea->SetArea(B);
    // The area becomes valid with its second corner. Until NormaLizeArea has run, the low values
    // can still be greater than the high ones.
    CurArea->SetAreaValid(true);
}

void TSelectStatus::SetCurArea(const T3DLongPoint& AreaLo, const T3DLongPoint& AreaHi, Integer ALay)
{
    SetAreaLo(AreaLo);
    SetAreaHi(AreaHi);
    CurArea->SetLay(ALay);
    NormaLizeArea();
}

void TSelectStatus::NormaLizeArea()
{
    TLongBox B = CurArea->Area();
    // The comparisons tell at which corner the box was started, and must be made before the swaps
    // erase that. From (50,10) to (20,40), Right is true and Hi is false: the mode is ap_RightLo
    // and the box becomes X 20 to 50, Y 10 to 40.
    const bool Right = B.Xlo > B.Xhi;
    const bool Hi = B.Ylo > B.Yhi;
    TAreaPointMode M = Right ? ap_RightLo : ap_LeftLo;
    if (Hi)
        M = Right ? ap_RightHi : ap_LeftHi;
    CurArea->SetAreaPointMode(M);
    if (B.Xlo > B.Xhi)
        std::swap(B.Xlo, B.Xhi);
    if (B.Ylo > B.Yhi)
        std::swap(B.Ylo, B.Yhi);
    if (B.Zlo > B.Zhi)
        std::swap(B.Zlo, B.Zhi);
    CurArea->SetArea(B);
}

void TSelectStatus::SetPage(bool SetSelectPage, TDocPage* APage)
{
    CurrentPage = APage;
    // While something is highlighted, SelectPage stays behind, so the selection survives a look at
    // another page.
    if (SetSelectPage && !AnyThingHighLighted())
        SelectPage = APage;
}

void TSelectStatus::ClearUnboundedBox(TLongBox& ABox)
{
    constexpr Integer Lo = std::numeric_limits<Integer>::min();
    constexpr Integer Hi = std::numeric_limits<Integer>::max();
    // One side at the limit of Integer is enough to replace the whole box by a default one; the
    // bounded sides are not kept.
    if (ABox.Xlo == Lo || ABox.Ylo == Lo || ABox.Zlo == Lo || ABox.Xhi == Hi || ABox.Yhi == Hi ||
        ABox.Zhi == Hi)
        ABox = TLongBox{};
}

void TSelectStatus::PageRemoved(TDocPage* APage)
{
    if (!APage)
        return;
    // Has to be worked out before CurrentPage is set to null, or the removed page would no longer
    // be recognised there. A multi-page selection is given up for any page, since it may hold
    // objects of it.
    const bool Ours = SelectPage == APage || CurrentPage == APage || MultiPageSelect;
    if (CurrentPage == APage)
        CurrentPage = nullptr;
    if (Ours)
        Forget();
}

void TSelectStatus::Forget()
{
    // The objects may be freed already: nothing of them is read and nothing is drawn off.
    FreeSelectFigur();
    // The entries are dropped first, so that Clear then releases lists that no longer refer to
    // objects of the page.
    ForgetEntries(*CurArea, {ConnSymbols, RelSymbols});
    Clear(false);
    SelectPage = CurrentPage;
}
