// The symbol tool's one-step edits: mirror, orientate, switch direction, pin swap, visibility,
// branch state, the name counter and the draw order. Each is one named undo step.

#include "document/DocPage.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "editing/MainUndoList.h"
#include "foundation/Counters.h"
#include "handlers/AreaHandler.h"
#include "handlers/HandlerServices.h"
#include "handlers/SymbolRoutines.h"
#include "model/DrawControl.h"
#include "model/GdrText.h"
#include "model/ObjectLists.h"
#include "model/SymbolTexts.h"
#include "previews/Router.h"
#include "selection/SelectStatus.h"
#include "symbols/SelectArea.h"
#include "symbols/SymbolList.h"

#include <memory>

namespace symtool {
namespace {

TDrawControl* DCt(TDocWindow& W)
{
    return W.DrawControl();
}

// Rebuilds the previews after the symbol has turned. The rubber band is renewed only if one is on,
// while the router gets the connections in either case. A null symbol is allowed and does nothing.
void RestartBandAndRouter(TDocWindow& W, TGdrSymbol* S)
{
    if (!S)
        return;
    if (W.RubberBand())
        StartSymbolRubberBand(W, *S, S->ActiveConn(), false, Sel(W).AnkerPoint, Sel(W).RelSymbols);
    if (TRouter* R = W.Router())
        R->SetConnections(S, nullptr, Sel(W).AnkerPoint, true);
}

// The selection is handled first: a mixed area goes to the area handler, a single symbol is
// mirrored here, and an area of cables only is mirrored cable by cable. What is attached to the
// cursor comes afterwards, whatever the selection did.
void Mirror(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    const bool Vertical = C.Func == cf_VMirror;
    const int Title = Vertical ? 354 : 891;
    if (S.MultiSelect && !S.OnlyCablesSelected()) {
        HandleAreaCommand(W, C.Point, C.Func, C.Button);
    } else if (SingleSelection(W) && !S.CurSymbol->HasJoinSignalRef()) {
        // While a RubbSymbol exists only that one is mirrored: no undo step, no title, and the
        // file does not count as changed.
        if (S.RubbSymbol) {
            S.RubbSymbol->Mirror(nullptr, Vertical, nullptr, true);
        } else {
            TitleNextStep(W, Title, 0, S.CurSymbol->UndoName());
            S.MirrorSymbol(DCt(W), Vertical, W.MainUndoList());
            ObjectListNotify(W, 1, 254, S.CurSymbol);
            AddNetSymbol(C, S.CurSymbol);
            W.FileHasChanged();
        }
        RestartBandAndRouter(W, S.ActiveSymbol());
    } else if (S.MultiSelect && S.CurArea->Symbols()) {
        // Cables only: each mirrored on its own, all in one step.
        TitleNextStep(W, Title, 137, String());
        // The mirrors write to this local list and not to the main undo list, so three cables give
        // one undo step instead of three.
        auto Step = std::make_unique<TUndoList>();
        // MirrorSymbol works on CurSymbol, so the loop puts each cable there in turn. The old
        // value has to come back afterwards, or the last cable would stay current.
        TGdrSymbol* Was = S.CurSymbol;
        TSymbols* Symbols = S.CurArea->Symbols();
        for (int I = 0; I < Symbols->Count(); ++I) {
            S.CurSymbol = Symbols->Symbol(I);
            S.MirrorSymbol(DCt(W), Vertical, Step.get());
            AddNetSymbol(C, S.CurSymbol);
        }
        S.CurSymbol = Was;
        // An empty list makes no step and is freed by its unique_ptr. Otherwise release() passes
        // it to the undo list, which must then be its only owner.
        if (Step->Count() > 0 && W.MainUndoList())
            W.MainUndoList()->AddUndoItem(uf_List, W.CurPage(), Step.release(), nullptr);
        W.FileHasChanged();
    }
    if (TGdrSymbol* Attached = W.CurrentSymbol()) {
        // Cable cores mirror their cable in the core tool; here the attached symbol turns.
        Attached->Mirror(nullptr, Vertical, nullptr, true);
        if (W.CommandMode() != M_Core)
            StartSymbolRubberBand(W, *Attached, nullptr, false, {}, nullptr);
        if (TRouter* R = W.Router())
            R->SetConnections(Attached, nullptr, T3DLongPoint{}, false);
    }
    if (W.CurrentArea())
        HandleAreaCommand(W, C.Point, C.Func, C.Button);
}

// Takes the orientation currently set in the draw control. The selection must have been made on
// the page now shown, otherwise nothing happens.
void Orientate(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    if (!SingleSelection(W) || S.SelectPage != W.CurPage())
        return;
    TitleNextStep(W, 352, 385, S.CurSymbol->UndoName());
    S.OrientateSymbol(DCt(W), DCt(W)->CurOrientation(), W.MainUndoList());
    W.FileHasChanged();
    // Unlike Mirror, this reaches the router only while a rubber band is on.
    if (W.RubberBand())
        RestartBandAndRouter(W, S.ActiveSymbol());
}

void SwitchDir(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    if (!S.CurSymbol)
        return;
    // The title is set before RotateSymbol gets the undo list, since it names the step that
    // follows.
    TitleNextStep(W, 353, 137, S.CurSymbol->UndoName());
    S.RotateSymbol(DCt(W), 0, true, W.MainUndoList());
    ObjectListNotify(W, 1, 254, S.CurSymbol);
}

void PinSwap(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    if (!S.CurSymbol && !S.MultiSelect)
        return;
    // With a multi-selection CurSymbol may be null, so the title then carries no name instead of
    // reading it from the symbol.
    TitleNextStep(W, 1417, 0, S.MultiSelect ? String() : S.CurSymbol->UndoName());
    // A swap that reports no result leaves the file unmarked.
    if (S.PinSwopSymbols(DCt(W), W.MainUndoList()))
        W.FileHasChanged();
}

void Visibility(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    // For an area the command has already been carried out inside SymbolOrArea, and the null it
    // returns ends the routine here.
    TGdrSymbol* Sym = SymbolOrArea(C);
    if (!Sym)
        return;
    // Highlight and symbol are taken off the screen while the symbol still has its old visibility;
    // drawing and highlighting follow once the new one is set.
    S.UnHighLight(DCt(W));
    Sym->UnDraw(DCt(W));
    const bool Show = C.Func == cf_Visible;
    // Only a real change makes a step. cf_Visible on a symbol already visible redraws it and
    // informs the lists, but adds no undo and does not mark the file. The undo entry is made
    // before SetVisible, while the old state still holds.
    if (Sym->Visible() != Show) {
        TitleNextStep(W, Show ? 2284 : 2285, 137, Sym->UndoName());
        if (TMainUndoList* History = W.MainUndoList())
            History->AddUndoItem(uf_Visible, W.CurPage(), Sym, nullptr);
        Sym->SetVisible(Show);
        W.FileHasChanged();
    }
    Sym->Draw(DCt(W));
    SelectionChanged(W);
    S.HighLight(DCt(W));
    ObjectListNotify(W, 1, 254, Sym);
    AddNetSymbol(C, Sym);
    UpdateSymbolReference(W, Sym);
}

// The branch state steps through the states the symbol accepts, back to 2 after the last; a
// step of its own, so undo brings the old state back.
void BranchState(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    TGdrSymbol* Sym = S.CurSymbol;
    // States below 2 take no part in the stepping.
    if (!Sym || Sym->SymbolType1() != st_Branch || Sym->State() < 2)
        return;
    // If 4 is the highest state the symbol accepts, 3 goes to 4 and 4 goes back to 2.
    const Integer Next = Sym->ValidState(Sym->State() + 1) ? Sym->State() + 1 : 2;
    S.UnHighLight(DCt(W));
    TitleNextStep(W, 62300, 0, Sym->UndoName());
    // The copy is taken before ChangeState, so it holds the old state for the undo.
    if (TMainUndoList* History = W.MainUndoList())
        History->AddUndoItem(uf_Change, W.CurPage(), Sym, Sym->Copy());
    Sym->ChangeState(DCt(W), Next);
    W.FileHasChanged();
    SelectionChanged(W);
    S.HighLight(DCt(W));
}

// In Counter this alone stops the count for an attached symbol. A selected one is stopped only if
// the page also finds a base name for it.
bool CurrentPathNamed(TDocWindow& W, const TGdrSymbol& Sym)
{
    return W.Drawing() && W.Drawing()->CurrentPathNaming && Sym.CurrentPathSymbol();
}

// Counts the name of the attached symbol if there is one, otherwise that of the single selected
// symbol. Only the selected one gets an undo step; the attached one has its text set directly.
void Counter(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    const bool Up = C.Func == cf_CountUp;
    const TTextCountRec Rec = CountRec();
    if (!W.CurrentSymbol() && SingleSelection(W)) {
        TGdrSymbol* Sym = S.CurSymbol;
        if (CurrentPathNamed(W, *Sym)) {
            String Base;
            if (S.SelectPage && S.SelectPage->GetBaseSymbolName(
                                    W.Drawing()->NameFormat(), NameOf(*Sym), Base, Sym->Position()))
                return;
        }
        TGdrText* Name = Sym->SymbolTexts() ? Sym->SymbolTexts()->NameText() : nullptr;
        if (!Name)
            return;
        // The old name is read before the text changes, because the title shows both, for instance
        // "K1 > K2" when counting up by one.
        const String Old = Sym->UndoName();
        const String New =
            IncrementCounterText(Name->TheText(), Up, Rec.TextNoSys, Rec.TextCountInc, false);
        TitleNextStep(W, Up ? 2051 : 2052, 137, Old + QStringLiteral(" > ") + New);
        // A nonzero LinkID marks a linked text, which has to be changed through ChangeLinkText; 0
        // means the text stands alone.
        if (Name->LinkID() != 0)
            S.ChangeLinkText(DCt(W), New, Rec.TextNoSys, Name, nullptr, false, false,
                             W.MainUndoList());
        else
            S.DoChangeText(DCt(W), true, New, Rec.TextNoSys, Name, nullptr, W.MainUndoList());
        W.FileHasChanged();
        W.UpdateSymbolSpeedBar();
    } else if (TGdrSymbol* Attached = W.CurrentSymbol()) {
        if (W.CommandMode() == M_Core || CurrentPathNamed(W, *Attached))
            return;
        TGdrText* Name = Attached->SymbolTexts() ? Attached->SymbolTexts()->NameText() : nullptr;
        if (Name)
            Name->SetTheText(
                IncrementCounterText(Name->TheText(), Up, Rec.TextNoSys, Rec.TextCountInc, false));
        W.UpdateSymbolSpeedBar();
    }
}

void DrawOrder(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    TDocPage* Page = W.CurPage();
    TGdrSymbol* Sym = S.CurSymbol;
    TSymbols* List = Page ? Page->Symbols() : nullptr;
    // The position in the page's list is the draw order. The value -1 covers a missing page, list
    // or symbol as well as a symbol that is not in the list.
    const int Old = List && Sym ? List->IndexOf(Sym) : -1;
    if (Old < 0)
        return;
    const bool Forward = C.Func == cf_ToFront || C.Func == cf_StepForward;
    TSymbols* Found = nullptr;
    // Only symbols that overlap this one matter: those over it when going forward, those under it
    // when going back.
    List->FindOverlappingSymbols(false, Forward ? ol_Over : ol_Under, Sym, Found);
    TBorrowedList<TSymbols> Own(Found);
    // With nothing to pass, no step is made. Going back still clears the selection, going forward
    // keeps it.
    if (!Found || Found->Count() == 0) {
        if (!Forward)
            W.ClearSelectStatus(true);
        return;
    }
    int New = 0, Title = 0;
    // The target is worked out from the list size and the positions of the first and last
    // overlapping symbol. If those stand at 5 and 7 in a list of 10, the call gets 10, 5 and 7 and
    // fills New and Title.
    DrawOrderTarget(C.Func, List->Count(), List->IndexOf(Found->Symbol(0)),
                    List->IndexOf(Found->Symbol(Found->Count() - 1)), New, Title);
    TitleNextStep(W, Title, 137, Sym->UndoName());
    // The old index is stored with the step, since after the move the list no longer tells where
    // the symbol stood.
    if (TMainUndoList* History = W.MainUndoList())
        History->AddUndoItem(uf_DrawOrder, Page, Sym, new TDrawOrderData(Old));
    List->Move(Old, New);
    W.ClearSelectStatus(true);
    Sym->Draw(DCt(W));
    for (int I = 0; Forward && C.Func == cf_StepForward && I < Found->Count(); ++I)
        if (Found->Symbol(I) != Sym)
            Found->Symbol(I)->Draw(DCt(W));
    // The search is repeated after the move because symbols that were below may now be above. They
    // are drawn after Sym so that they cover it on the screen as they do in the list.
    if (!Forward) {
        TSymbols* Above = nullptr;
        List->FindOverlappingSymbols(false, ol_Over, Sym, Above);
        TBorrowedList<TSymbols> OwnAbove(Above);
        for (int I = 0; Above && I < Above->Count(); ++I)
            Above->Symbol(I)->Draw(DCt(W));
    }
    W.FileHasChanged();
}

// The net views of a signal: the object viewer on its first pin.
void NetView(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    if (!SingleSelection(W))
        return;
    TGdrSymbol* Sym = S.CurSymbol;
    W.ClearSelectStatus(true);
    if (Sym->SymbolType1() != st_Signal || !Sym->Connections() || Sym->Connections()->Count() == 0)
        return;
    // Set after ClearSelectStatus, so that clearing the selection cannot undo it. The viewer is
    // called last, when the connection is in place.
    S.CurConnection = Sym->Connections()->GetItem(0);
    if (C.Func == cf_ListNet)
        S.ConnSymbol = Sym;
    if (const auto& Viewer = SymbolToolServices().ObjectViewer)
        Viewer(W, C.Func == cf_ListNet ? 1 : 0);
}

} // namespace

void RegisterEditRoutines()
{
    // Commands that form a pair or a group share one routine, which reads the direction from
    // C.Func. AnyCommandMode makes these the fallback for modes without an entry of their own.
    for (TCommFunc F : {cf_VMirror, cf_HMirror})
        SetSymbolRoutine(F, AnyCommandMode, &Mirror);
    SetSymbolRoutine(cf_Orientate, AnyCommandMode, &Orientate);
    SetSymbolRoutine(cf_SwitchDir, AnyCommandMode, &SwitchDir);
    SetSymbolRoutine(cf_PinSwop, AnyCommandMode, &PinSwap);
    for (TCommFunc F : {cf_Visible, cf_Invisible})
        SetSymbolRoutine(F, AnyCommandMode, &Visibility);
    SetSymbolRoutine(cf_InvLineAngle, AnyCommandMode, &BranchState);
    for (TCommFunc F : {cf_CountUp, cf_CountDown})
        SetSymbolRoutine(F, AnyCommandMode, &Counter);
    for (TCommFunc F : {cf_ToFront, cf_StepForward, cf_ToBack, cf_StepBack})
        SetSymbolRoutine(F, AnyCommandMode, &DrawOrder);
    for (TCommFunc F : {cf_ShowNet, cf_ListNet})
        SetSymbolRoutine(F, AnyCommandMode, &NetView);
}

} // namespace symtool
