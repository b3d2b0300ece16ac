/*
 * Carries out the editing commands on arcs in a document window. HandleArcCommand runs each call
 * through the common frame into Dispatch, which picks the function for the command. State between
 * calls lives in the window: the selection (CurArc, or CurArea with MultiSelect), the arc being
 * placed (CurrentArc), the rubber band and the command mode. Moving and aligning therefore take
 * two calls, the first setting mode and rubber band, the second doing the work and going back to
 * M_Normal. Many commands on a multiple selection go on to HandleAreaCommand. Edits set the undo
 * title and record their undo data along the way, then mark the file as changed.
 */
#include "handlers/ArcHandler.h"

#include "document/DocPage.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "docwindow/XYico.h"
#include "editing/MainUndoList.h"
#include "editing/UndoItem.h"
#include "foundation/Angles.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/Units.h"
#include "handlers/AreaHandler.h"
#include "handlers/HandlerFrame.h"
#include "handlers/HandlerServices.h"
#include "links/LineLink.h"
#include "model/Arcs.h"
#include "model/DrawControl.h"
#include "model/ObjectLists.h"
#include "previews/RegisterPreviews.h"
#include "previews/RubbCreators.h"
#include "search/SearchThread.h"
#include "selection/SelectStatus.h"
#include "symbols/SelectArea.h"
#include "uicore/Dialogs.h"

namespace {

// Dereferences without a test; the condition passed in HandleArcCommand asks for a selection
// status for this reason.
TSelectStatus& Sel(TDocWindow& W)
{
    return *W.SelectStatus();
}

// Names an arc in undo titles by its position without Z, for example "1.00mm;20.00mm" for 1000 and
// 20000. Callers that move or remove the arc build the title first, so it shows the old place.
String UndoNameOf(const TArc& A)
{
    return FormatPointPairText(A.Position().X, A.Position().Y);
}

bool CtrlHeld(const TDocWindow& W)
{
    return W.LCtrlPressed() || W.RCtrlPressed();
}

// Replaces whatever rubber band is up by one for this arc, turned to the window's current
// orientation. Calling it again is how a changed arc or orientation reaches the screen.
void StartArcRubberBand(TDocWindow& W, TArc& A)
{
    W.FreeRubberband();
    W.SetRubberBand(true);
    TDefsObject* D = Defs();
    // Without defaults the figure is made without snapping; the result may be null, hence the test
    // before it is turned.
    TRubbFigurPtr Figur = CreateArcRubbFigur(A, D && D->SnapRubberBand(), W.MouseSnap());
    if (Figur)
        Figur->SetOrientation(W.DrawControl()->CurOrientation());
    W.SetRubbFigur(WindowFigur(std::move(Figur)));
    W.SetHint(Format(GetLanguageText(1652), {GetLanguageTextNoHotkey(509)}));
}

// An installed service fills the bar from the arc link; without a service the window updates its
// own bar. With a service but no link nothing happens.
void FillSpeedBar(TDocWindow& W, bool ALastValid)
{
    if (const auto& Fill = SymbolToolServices().SetArcSpeedBarData) {
        if (W.ArcLink())
            Fill(*W.ArcLink(), ALastValid);
    } else {
        W.UpdateArcSpeedBar();
    }
}

// The opposite direction, from the bar into the link. Without an installed service the link keeps
// the values it had.
void ReadSpeedBar(TDocWindow& W)
{
    if (const auto& Read = SymbolToolServices().GetArcSpeedBarData; Read && W.ArcLink())
        Read(*W.ArcLink());
}

// The arc (or, without one, the area's arcs) into the arc link and the bar.
void LoadSpeedBar(TDocWindow& W, const TArc* A)
{
    // The link is the stop between arc and bar: it is loaded here, then shown by FillSpeedBar.
    // With neither an arc nor an area the bar shows what the link already held.
    TArcLink* Link = W.ArcLink();
    if (!Link)
        return;
    Link->SetCompareData(false);
    if (A)
        Link->GetArc(A);
    else if (Sel(W).CurArea)
        Link->GetArcs(Sel(W).CurArea->Arcs());
    FillSpeedBar(W, false);
}

// Null has two meanings, that the area handler has done the command or that no arc is selected;
// callers stop in both cases.
TArc* ArcOrArea(THandlerCall& C)
{
    if (Sel(C.Window).MultiSelect) {
        HandleAreaCommand(C.Window, C.Point, C.Func, C.Button);
        return nullptr;
    }
    return Sel(C.Window).CurArc;
}

// Shows the selection that SelectClick or AreaSelect has put into CurArc: highlight, edit menu,
// speed bar and listeners. It does no searching, so without CurArc it returns.
void ClickSelection(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    TArc* A = S.CurArc;
    if (!A)
        return;
    Cardinal Status = A->Visible() ? 0x2C017 : 0x1C017;
    if (W.LShiftPressed())
        LoadSpeedBar(W, A);
    if (S.MultiSelect) {
        // The highlight comes off while the area still holds the arcs it was drawn for; HighLight
        // below then draws the enlarged set.
        S.UnHighLight(W.DrawControl());
        S.InsertCurArc(!(W.LCtrlPressed() && C.Button != mbRight));
        Status += (W.EditMenuStatus() & 0x10000) ? 0x10020 : 0x20;
        if (W.EditMenuStatus() & 0x20000)
            Status += 0x20000;
    } else {
        S.SetHiLiArc(true);
    }
    S.HighLight(W.DrawControl());
    W.SetEditMenu(Status);
    W.UpdateArcSpeedBar();
    // Fired after menu and bar are up to date, so a listener that looks at them sees the new
    // selection.
    W.EventLaunchers().FireSelectionChanged(&W);
    W.update();
}

void SelectClick(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    TDocPage* Page = W.CurPage();
    if (!Page)
        return;
    const bool Ctrl = CtrlHeld(W);
    // Goes in as a search mode and comes back positive when the only hit lies on another layer,
    // which is then offered to CheckChangeLay below.
    Integer FindLay = W.LAltPressed() ? -1 : -2;
    // Left Alt or left Shift makes the search ignore the height.
    const bool UseZ = !(W.LAltPressed() || W.LShiftPressed());
    TArc* Found = Page->Arcs() ? Page->Arcs()->PosFindArc(C.Point, UseZ, Byte(ActiveLayer(W)),
                                                          W.MouseSnap(), FindLay)
                               : nullptr;
    // A click on the current arc or on a member of the selection keeps the selection. This and the
    // next step need the earlier CurArc, so they come before it is replaced.
    DropSelectionOnClickAway(C, S.CurArc, Found && (Found == S.CurArc || S.ArcInSelection(Found)));
    if (Ctrl && S.CurArc)
        S.FirstArcMultiSelect();
    if (Found) {
        // The call goes on with the arc's own position instead of the spot that was clicked.
        C.Point = Found->Position();
        S.CurArc = Found;
        // Owner and page are set together with CurArc: Orientate and SetData refuse an arc whose
        // SelectPage is not the current page.
        S.ObjectOwner = Page->Arcs();
        S.SelectPage = Page;
        return;
    }
    S.CurArc = nullptr;
    if (FindLay > 0)
        W.CheckChangeLay(FindLay); // an arc only on another layer
    else if (!Ctrl)
        FindOtherKindAtClick(C, *Page, W.InDesignSymbol(), true);
}

// Puts a copy of CurrentArc on the page and keeps CurrentArc itself as the pattern for the next
// click. A right click places nothing but still ends a temporary snap.
void PlaceClick(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TArc* A = W.CurrentArc();
    TDocPage* Page = W.CurPage();
    if (C.Button != mbRight && Page && W.MainUndoList()) {
        const T3DLongPoint P = Snapped(W, C.Point);
        std::unique_ptr<TArc> Placed(A->Copy());
        Placed->Place(W.DrawControl(), P, W.DrawControl()->CurOrientation(), ActiveLayer(W), true);
        // From here the page holds the arc, so the pointer is released before it is handed over
        // and used below without owning it.
        TArc* Raw = Placed.release();
        Page->InsertArc(Raw);
        TitleNextStep(W, 2317, 509, UndoNameOf(*Raw));
        // The undo item names what undoing does: a placed arc is undone by uf_Remove, a deleted
        // one by uf_Place.
        W.MainUndoList()->AddUndoItem(uf_Remove, Page, Raw, nullptr);
        W.SetRefOrigo(Raw->Position());
        // The next click places another one like it.
        A->Place(nullptr, P, W.DrawControl()->CurOrientation(), ActiveLayer(W), false);
        W.FileHasChanged();
    }
    // A temporary snap lasts for one click unless left Shift is held.
    if (W.TempSnapChange() && !W.LShiftPressed())
        W.RestoreSnap();
}

void Point(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    if (Sel(W).CurText)
        W.ClearSelectStatus(true);
    // In any other mode a click is not a selection; the one case handled here is an area copy
    // waiting to be put down.
    if (W.CommandMode() != M_Normal) {
        if (W.CommandMode() == M_Copy && W.CurrentArea())
            HandleAreaCommand(W, C.Point, cf_Point, C.Button);
        return;
    }
    // Left Alt selects even while an arc is waiting to be placed.
    if (!W.CurrentArc() || W.LAltPressed())
        SelectClick(C);
    else
        PlaceClick(C);
}

void Draw(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    W.ClearSelectStatus(true);
    // The bar is filled first and then read back, so the link holds what the bar shows when its
    // values go onto the new arc.
    FillSpeedBar(W, true);
    ReadSpeedBar(W);
    std::unique_ptr<TArc> A = NewDefaultArc();
    A->SetOrientation(W.DrawControl()->CurOrientation());
    if (W.ArcLink())
        W.ArcLink()->SetArc(A.get());
    // Set after the link's values, so the active layer holds whatever the link wrote.
    A->SetLay(Byte(ActiveLayer(W)));
    // Taken before the move, after which the window owns the arc and the local pointer is empty.
    TArc* Raw = A.get();
    W.SetCurrentArc(std::move(A));
    StartArcRubberBand(W, *Raw);
    W.SetDrawActive(true);
}

// Applies new bar values to the arc being placed. The rubber figure was made from the old values,
// so it is built anew.
void Change(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TArc* A = W.CurrentArc();
    if (!A || !W.RubbFigur())
        return;
    ReadSpeedBar(W);
    if (W.ArcLink())
        W.ArcLink()->SetArc(A);
    StartArcRubberBand(W, *A);
}

void DeleteOrCut(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    TDocPage* Page = W.CurPage();
    IDocWindowHost* Host = DocWindowHost();
    if (!Page || !W.MainUndoList())
        return;
    // A highlighted area goes as a whole and returns here; the code after this block deals with
    // one arc.
    if (S.MultiSelect && S.AreaHighLighted()) {
        if (C.Func == cf_Cut) {
            // The paste object is handed over while the area still exists and is still selected;
            // the removal comes after.
            if (Host)
                Host->SetPasteObject(W, *S.CurArea, ContactRefsOn(W.Drawing()), true, Page,
                                     Byte(c_Area));
            TitleNextStep(W, 348, 387, String());
        } else {
            TitleNextStep(W, 817, 387, String());
        }
        S.AreaRemove(W.DrawControl(), Page, false, W.MainUndoList());
        W.ClearSelectStatus(false);
        W.FileHasChanged();
        return;
    }
    TArc* A = S.ArcHighLighted() ? S.CurArc : nullptr;
    if (!A || !Page->Arcs())
        return;
    if (C.Func == cf_Cut) {
        if (Host)
            Host->SetPasteObject(W, *A, ContactRefsOn(W.Drawing()), true, Page, Byte(c_Arc));
        TitleNextStep(W, 348, 509, UndoNameOf(*A));
    } else {
        TitleNextStep(W, 817, 509, UndoNameOf(*A));
    }
    // Recorded before the removal, because IndexOf must still find the arc: the index lets undo
    // put it back at its old place in the draw order.
    W.MainUndoList()->AddUndoItem(uf_Place, Page, A, new TDrawOrderData(Page->Arcs()->IndexOf(A)));
    // The selection lets go of the arc before it leaves the list.
    W.ClearSelectStatus(true);
    TObjectList* Overlap = nullptr;
    // Searched while the arc is still on the page. Erasing it also wipes parts of the arcs it
    // crossed, so those are drawn again after the removal; the list may stay null.
    Page->Arcs()->FindOverlappingArcs(false, ol_All, Overlap, A);
    TBorrowedList<TObjectList> OwnOverlap(Overlap);
    Page->Arcs()->RemoveArc(W.DrawControl(), A, false);
    for (int I = 0; Overlap && I < Overlap->Count(); ++I)
        if (auto* O = dynamic_cast<TArc*>(Overlap->GetItemAsPointer(I)))
            O->Draw(W.DrawControl());
    W.FileHasChanged();
}

// The first call in M_Normal starts the rubber band, a later one in M_Move puts the arc down. A
// right click in M_Move leaves the move running.
void Move(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    if (S.MultiSelect) {
        // Rotation is not passed on for a multiple selection, so it does nothing there.
        if (C.Func != cf_Rotate)
            HandleAreaCommand(W, C.Point, C.Func, C.Button);
        return;
    }
    TArc* A = S.CurArc;
    if (!A)
        return;
    TCommFunc F = C.Func;
    // The start by command puts the cursor on the arc's centre; a drag starts where the mouse
    // already is.
    if (F == cf_Move && W.CommandMode() == M_Normal) {
        W.MoveCursorTo(A->Position());
        W.SetLastPointed(A->Position());
    }
    // Rotating during a move restarts it: the mode goes back to M_Normal and the command becomes
    // cf_Move, so the block below builds the rubber band again in the current orientation. A
    // rotation outside a move ends at the next test.
    if (F == cf_Rotate && W.RubberBand() && W.CommandMode() == M_Move) {
        W.SetCommandMode(M_Normal);
        W.SetRubberBand(false);
        F = cf_Move;
    }
    if (F != cf_Move && F != cf_Drag)
        return;
    if (W.CommandMode() == M_Normal) {
        W.SetCommandMode(M_Move);
        StartArcRubberBand(W, *A);
        W.SetDrawActive(true);
        W.SetRefOrigo(A->Position());
        return;
    }
    if (W.CommandMode() != M_Move || C.Button == mbRight)
        return;
    W.SetCommandMode(M_Normal);
    W.SetRubberBand(false);
    // Before MoveArc, so that the title names the position the arc is leaving.
    TitleNextStep(W, 352, 509, UndoNameOf(*A));
    TDocPage* Page = W.CurPage();
    TObjectList* Before = nullptr;
    if (S.SelectPage == Page && Page && Page->Arcs())
        Page->Arcs()->FindOverlappingArcs(true, ol_All, Before, A);
    TBorrowedList<TObjectList> OwnBefore(Before);
    // The arc goes by its centre: there is no grab offset.
    S.MoveArc(W.DrawControl(), C.Point, ActiveLayer(W), W.MouseSnap(), true, W.MainUndoList());
    TObjectList* After = nullptr;
    if (Page && Page->Arcs())
        Page->Arcs()->FindOverlappingArcs(true, ol_Over, After, A);
    TBorrowedList<TObjectList> OwnAfter(After);
    if (After && After->Count() > 1)
        for (int I = 0; I < After->Count(); ++I)
            if (auto* O = dynamic_cast<TArc*>(After->GetItemAsPointer(I)))
                O->Draw(W.DrawControl());
    W.ClearSelectStatus(false);
    W.SetDrawActive(false);
    W.ClearRefOrigo();
    W.SetHint(String());
    W.FileHasChanged();
}

// Turns the selected arc to the window's current orientation. An arc selected on another page is
// left alone.
void Orientate(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    if (!S.CurArc || S.SelectPage != W.CurPage())
        return;
    if (W.XYico())
        W.XYico()->AlignToCoor(W.DrawControl(), S.CurArc->Position());
    TitleNextStep(W, 352, 509, UndoNameOf(*S.CurArc));
    S.OrientateArc(W.DrawControl(), W.DrawControl()->CurOrientation(), W.MainUndoList());
    W.FileHasChanged();
}

void DoubleClick(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    // A reference takes precedence: the data field link is tried when no reference was hit. The
    // stored click position is used, not the call's point.
    if (!W.CheckReferenceHit(W.LastClickPos()))
        W.CheckDataFieldLinkHit(W.LastClickPos());
}

void Copy(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    if (S.MultiSelect) {
        HandleAreaCommand(W, C.Point, cf_Copy, C.Button);
        return;
    }
    TArc* A = S.ArcHighLighted() ? S.CurArc : nullptr;
    if (!A)
        return;
    // Kept in a local because the selection is cleared before OfferCopy needs the page.
    TDocPage* SelectPage = S.SelectPage;
    StartCopyAt(W, A->Position());
    std::unique_ptr<TArc> Copy(A->Copy());
    // The copy leaves the original's group, 0 meaning none; otherwise AreaSelect would pick up
    // both together.
    Copy->SetObjGrpID(0);
    TArc* Raw = Copy.get();
    W.SetCurrentArc(std::move(Copy));
    StartArcRubberBand(W, *Raw);
    // The original is not needed from here on, so the selection can go; the bar then shows the
    // copy.
    W.ClearSelectStatus(true);
    LoadSpeedBar(W, Raw);
    OfferCopy(W, *Raw, SelectPage, Byte(c_Arc));
}

// Makes the stored arc the one being placed, so the next click puts it down through PlaceClick.
// Without a host, or when the stored object is no arc, the cast gives null and nothing happens.
void Paste(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    IDocWindowHost* Host = DocWindowHost();
    const auto* From = Host ? dynamic_cast<const TArc*>(Host->PasteObject().Object) : nullptr;
    if (!From)
        return;
    W.SetDragEnabled(false);
    // Works on a copy, so the stored object stays and can be pasted again.
    std::unique_ptr<TArc> Copy(From->Copy());
    Copy->SetObjGrpID(0);
    TArc* Raw = Copy.get();
    W.SetCurrentArc(std::move(Copy));
    StartArcRubberBand(W, *Raw);
    LoadSpeedBar(W, Raw);
    W.SetDrawActive(true);
}

// With a multiple selection null is passed on purpose: LoadSpeedBar then collects the values of
// the area's arcs.
void GetData(THandlerCall& C)
{
    TSelectStatus& S = Sel(C.Window);
    if (S.CurArc || S.MultiSelect)
        LoadSpeedBar(C.Window, S.MultiSelect ? nullptr : S.CurArc);
}

// Writes the bar's values to the selected arc or to all arcs selected. The bar is read into the
// link first, since SetArcData works from the link.
void SetData(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    const bool Single = S.ArcHighLighted() && !S.MultiSelect;
    if ((!Single && !S.MultiSelect) || S.SelectPage != W.CurPage() || !W.ArcLink())
        return;
    ReadSpeedBar(W);
    if (Single)
        TitleNextStep(W, 362, 509, UndoNameOf(*S.CurArc));
    else
        TitleNextStep(W, 362, 0, String());
    S.SetArcData(W.DrawControl(), *W.ArcLink(), W.MainUndoList());
    W.FileHasChanged();
}

// A multiple selection has already been dealt with inside ArcOrArea, so the rest is about one arc.
// The arc does not survive as such, hence the cleared selection.
void ToLine(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TArc* A = ArcOrArea(C);
    if (!A || !W.MainUndoList())
        return;
    TitleNextStep(W, 1712, 509, UndoNameOf(*A));
    Sel(W).ArcToLine(W.DrawControl(), true, W.MainUndoList());
    W.ClearSelectStatus(false);
    W.FileHasChanged();
}

void AreaSelect(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    TDocPage* Page = W.CurPage();
    if (!Page)
        return;
    // Read before the selection is cleared, which would lose the arc.
    const Integer Group = S.CurArc ? S.CurArc->ObjGrpID() : 0;
    W.ClearSelectStatus(true);
    // An arc that belongs to a group selects its whole group, whatever the command was; sweep and
    // select-all apply to the others.
    if (Group != 0) {
        S.FindArcsInObjGrp(Page, Group);
    } else if (C.Func == cf_Sweep) {
        const TLongPoint Start = W.AreaBoxLL();
        // The swept box runs from the window's stored corner to the snapped point of this call.
        S.SetCurArea({Start.X, Start.Y, 0}, Snapped(W, C.Point), ActiveLayer(W));
        S.AreaFindArcs(Page);
    } else {
        const TSelectAllMode Mode = SelectAllModeOf(C.Func);
        const bool InArea = C.Func == cf_AreaSelectLay || C.Func == cf_AreaSelectLays;
        S.SelectAll(Page, ActiveLayer(W), 0, InArea, Mode, so_Arcs, ct_Auto, tt_None,
                    W.InDesignSymbol(), false);
    }
    TArcs* Arcs = S.CurArea ? S.CurArea->Arcs() : nullptr;
    const int N = Arcs ? Arcs->Count() : 0;
    // A single hit becomes an ordinary selection, so the commands for one arc work on it;
    // ClickSelection needs CurArc and MultiSelect set first. With no hit the selection stays
    // empty.
    if (N == 1) {
        S.CurArc = Arcs->Arc(0);
        S.ObjectOwner = Page->Arcs();
        S.SelectPage = Page;
        S.MultiSelect = false;
        ClickSelection(C);
    } else if (N > 1) {
        bool AnyVisible = false, AnyInvisible = false;
        Arcs->VisibleStatus(AnyVisible, AnyInvisible);
        ShowMultiSelection(W, C.Func, C.Func == cf_Sweep ? 0xC037 : 0xC007, AnyVisible,
                           AnyInvisible);
    }
    W.update();
}

void Visibility(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    TArc* A = ArcOrArea(C);
    if (!A)
        return;
    // Highlight and arc are erased in their old state and drawn again in the new one.
    S.UnHighLight(W.DrawControl());
    A->UnDraw(W.DrawControl());
    const bool Show = C.Func == cf_Visible;
    // An arc already in the wanted state gets no undo item and does not mark the file as changed.
    // Without an undo list the change is still made.
    if (A->Visible() != Show) {
        TitleNextStep(W, Show ? 2284 : 2285, 509, UndoNameOf(*A));
        if (TMainUndoList* History = W.MainUndoList())
            History->AddUndoItem(uf_Visible, W.CurPage(), A, nullptr);
        A->SetVisible(Show);
        W.FileHasChanged();
    }
    A->Draw(W.DrawControl());
    S.HighLight(W.DrawControl());
}

void NextPrev(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    TArc* Was = S.CurArc;
    S.NextPrevArc(W.DrawControl(), C.Func == cf_Next);
    // The zoom follows when another arc was reached; at the end of the row, where the arc stays
    // the same, the view is left as it is.
    if (S.CurArc && S.CurArc != Was) {
        TLongRect R{};
        S.CurArc->ArcLongRect(R);
        W.AdjustZoomToRect(R);
    }
}

// The first call draws a line from the arc to be moved; the second looks for the arc to align with
// under the click.
void Align(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    if (W.CommandMode() == M_Normal) {
        W.FreeRubberband();
        // A multiple selection has no current arc, so the line starts at the first arc of its
        // area.
        TArc* Ref = S.CurArc;
        if (!Ref && S.MultiSelect && S.CurArea && S.CurArea->Arcs() &&
            S.CurArea->Arcs()->Count() > 0)
            Ref = S.CurArea->Arcs()->Arc(0);
        if (!Ref)
            return;
        W.SetCommandMode(M_Align);
        TDefsObject* D = Defs();
        W.SetRubbFigur(WindowFigur(CreateSimpleLineRubbFigur(
            W.DrawControl(), Ref->Position(), D && D->SnapRubberBand(), W.MouseSnap())));
        W.SetRubberBand(true);
        W.SetHint(Format(GetLanguageText(789), {GetLanguageTextNoHotkey(509)}));
        return;
    }
    if (W.CommandMode() != M_Align || C.Button == mbRight || !W.CurPage() || !W.CurPage()->Arcs())
        return;
    Integer FindLay = 0;
    const bool UseZ = !(W.LAltPressed() || W.LShiftPressed());
    TArc* Found = W.CurPage()->Arcs()->PosFindArc(C.Point, UseZ, Byte(ActiveLayer(W)),
                                                  W.MouseSnap(), FindLay);
    // A miss leaves mode and line in place, so the user can click again.
    if (!Found)
        return;
    W.SetCommandMode(M_Normal);
    W.SetRubberBand(false);
    if (S.MultiSelect) {
        TitleNextStep(W, 784, 387, String());
        S.AreaALign(W.DrawControl(), Found->Position(), so_Arcs, false, W.MainUndoList());
    } else if (TArc* A = S.CurArc) {
        T3DLongPoint To = A->Position();
        // Starts from the arc's own position and adjusts it to the line through the found arc in
        // that arc's orientation.
        ConstrainToOrthoDirection(false, Found->Orientation(), Found->Position(), To);
        TitleNextStep(W, 784, 509, UndoNameOf(*A));
        TSnap NoSnap;
        // Apart from the direction the snap stays at its defaults, so the mouse snap settings do
        // not pull the aligned position away again. The arc also keeps its own layer.
        NoSnap.XYDirection = W.MouseSnap().XYDirection;
        S.MoveArc(W.DrawControl(), To, A->Lay(), NoSnap, true, W.MainUndoList());
    }
    W.ClearSelectStatus(false);
    W.SetHint(String());
    W.FileHasChanged();
}

// Hands the arcs of the area to the spacing common to all kinds of object. The mode travels
// through a local, since ObjectSpace may change it and the window has to learn of it.
void Space(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    if (!S.MultiSelect || C.Button == mbRight || !S.CurArea || !S.CurArea->Arcs())
        return;
    std::vector<TMainObject*> Objects;
    for (int I = 0; I < S.CurArea->Arcs()->Count(); ++I)
        Objects.push_back(S.CurArea->Arcs()->Arc(I));
    TCommandMode Mode = W.CommandMode();
    W.ObjectSpace(Mode, Objects, so_Arcs, C.Point);
    W.SetCommandMode(Mode);
}

void DrawOrder(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    TDocPage* Page = W.CurPage();
    TArc* A = S.CurArc;
    TArcs* List = Page ? Page->Arcs() : nullptr;
    const int Old = List && A ? List->IndexOf(A) : -1;
    // One test for several cases: no page, no arc, or an arc that is not on this page.
    if (Old < 0)
        return;
    const bool Forward = C.Func == cf_ToFront || C.Func == cf_StepForward;
    TObjectList* Found = nullptr;
    // Steps are counted among overlapping arcs, because passing an arc that does not touch this
    // one would change nothing on the screen.
    List->FindOverlappingArcs(false, Forward ? ol_Over : ol_Under, Found, A);
    TBorrowedList<TObjectList> Own(Found);
    // Nothing to pass. The commands towards the back drop the selection here, those towards the
    // front keep it.
    if (!Found || Found->Count() == 0) {
        if (!Forward)
            W.ClearSelectStatus(true);
        return;
    }
    const auto IndexOfFound = [&](int I) {
        return List->IndexOf(static_cast<TArc*>(Found->GetItemAsPointer(I)));
    };
    int New = 0, Title = 0;
    // Gets the list positions of the nearest and farthest ends of the found list and returns the
    // new position with the title text.
    DrawOrderTarget(C.Func, List->Count(), IndexOfFound(0), IndexOfFound(Found->Count() - 1), New,
                    Title);
    TitleNextStep(W, Title, 509, UndoNameOf(*A));
    // Undo needs the old position, so it is recorded before the move.
    if (TMainUndoList* History = W.MainUndoList())
        History->AddUndoItem(uf_DrawOrder, Page, A, new TDrawOrderData(Old));
    List->Move(Old, New);
    W.ClearSelectStatus(true);
    // A new order can change any overlap, so the whole window is redrawn instead of single arcs.
    W.Redraw();
    W.FileHasChanged();
}

// Related commands share a function, which looks at C.Func again where they differ, as DeleteOrCut
// does for cut and Visibility for show or hide.
void Dispatch(THandlerCall& C)
{
    switch (C.Func) {
    case cf_Point:
        Point(C);
        break;
    case cf_Draw:
        Draw(C);
        break;
    case cf_Change:
        Change(C);
        break;
    case cf_Cut:
    case cf_Delete:
        DeleteOrCut(C);
        break;
    case cf_Move:
    case cf_Drag:
    case cf_Rotate:
        Move(C);
        break;
    case cf_Orientate:
        Orientate(C);
        break;
    case cf_Click:
        ClickSelection(C);
        break;
    case cf_DblClk:
        DoubleClick(C);
        break;
    case cf_Copy:
        Copy(C);
        break;
    // Has an effect for a multiple selection; a single arc is left to other code.
    case cf_CopyClipBrd:
        if (Sel(C.Window).MultiSelect)
            HandleAreaCommand(C.Window, C.Point, cf_CopyClipBrd, C.Button);
        break;
    case cf_Paste:
        Paste(C);
        break;
    case cf_GetData:
        GetData(C);
        break;
    case cf_SetData:
        SetData(C);
        break;
    case cf_ToLine:
        ToLine(C);
        break;
    case cf_Sweep:
    case cf_SelectAllHeight:
    case cf_SelectAllLay:
    case cf_SelectAllPage:
    case cf_AreaSelectLay:
    case cf_AreaSelectLays:
        AreaSelect(C);
        break;
    case cf_Visible:
    case cf_Invisible:
        Visibility(C);
        break;
    case cf_Next:
    case cf_Prev:
        NextPrev(C);
        break;
    case cf_Align:
        Align(C);
        break;
    case cf_Space:
        Space(C);
        break;
    case cf_ToFront:
    case cf_StepForward:
    case cf_ToBack:
    case cf_StepBack:
        DrawOrder(C);
        break;
    default:
        // cf_DragCopy, cf_CopyIdentical and the rest have nothing to do with arcs.
        break;
    }
}

} // namespace

// The starting values for cf_Draw, which then puts the orientation, the arc link's values and the
// active layer over them.
std::unique_ptr<TArc> NewDefaultArc()
{
    return std::make_unique<TArc>(T3DLongPoint{0, 0, 0}, 5000, 0, 3600, TColor(0), 1000);
}

// The way in for arc commands. The point is optional, as not every command comes from a click, and
// the condition asks for a selection status because Dispatch's functions use it untested.
void HandleArcCommand(TDocWindow& AWindow, const std::optional<T3DLongPoint>& APoint,
                      TCommFunc AFunc, TMouseButton AButton)
{
    RunHandlerFrame(
        AWindow, APoint, AFunc, AButton,
        [](THandlerCall& C) { return C.Window.SelectStatus() != nullptr; }, &Dispatch);
}
