// The symbol tool's two-step edits (move, drag, rotate, align, swap, reference move, space)
// and the symbol router that shows and lays the lines of a moved or placed symbol.

#include "document/DocPage.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "editing/MainUndoList.h"
#include "foundation/Angles.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/Snap.h"
#include "handlers/AreaHandler.h"
#include "handlers/HandlerServices.h"
#include "handlers/SymbolRoutines.h"
#include "model/DrawControl.h"
#include "model/ObjectLists.h"
#include "previews/RegisterPreviews.h"
#include "previews/Router.h"
#include "selection/SelectStatus.h"
#include "symbols/Connections.h"
#include "symbols/Reference.h"
#include "symbols/SelectArea.h"
#include "symbols/SymbolList.h"

#include <algorithm>
#include <limits>

namespace symtool {
namespace {

// False without a current page, so callers then take the ordinary path. On a ground-plane page
// both move steps and StartSymbolRouter leave the symbol router alone.
bool GroundPlane(const TDocWindow& W)
{
    return W.CurPage() && W.CurPage()->PageType() == pt_GroundPlane;
}

T3DLongPoint Plus(const T3DLongPoint& A, const T3DLongPoint& B)
{
    return {A.X + B.X, A.Y + B.Y, A.Z + B.Z};
}

T3DLongPoint Minus(const T3DLongPoint& A, const T3DLongPoint& B)
{
    return {A.X - B.X, A.Y - B.Y, A.Z - B.Z};
}

// Without a drawing this is false, so the routines that pass the flag on need no check of their
// own.
bool PagePathNaming(const TDocWindow& W)
{
    return W.Drawing() && W.Drawing()->CurrentPathNaming;
}

// The lower-left corner of the area's symbols (their positions), Z 0.
T3DLongPoint LowestSymbolCorner(const TSymbols& ASymbols)
{
    // The largest Integer values give way to the first symbol. An empty list would return them
    // unchanged, so callers must check the count first, as Move does. Positions (500, 200) and
    // (300, 900) give (300, 200), a corner where no symbol need stand.
    T3DLongPoint P{std::numeric_limits<Integer>::max(), std::numeric_limits<Integer>::max(), 0};
    for (int I = 0; I < ASymbols.Count(); ++I) {
        P.X = std::min(P.X, ASymbols.Symbol(I)->Position().X);
        P.Y = std::min(P.Y, ASymbols.Symbol(I)->Position().Y);
    }
    return P;
}

// The symbol under the point: Z counts unless left Alt or Shift is held, left Alt searches the
// active layer only.
TGdrSymbol* SymbolAt(TDocWindow& W, const T3DLongPoint& APoint)
{
    TSymbols* Symbols = W.CurPage() ? W.CurPage()->Symbols() : nullptr;
    if (!Symbols)
        return nullptr;
    TConnection* Pin = nullptr;
    // The two keys differ here: left Shift only turns the Z test off and leaves -2 in place, while
    // left Alt turns it off and passes -1 as well.
    Integer FindLay = W.LAltPressed() ? -1 : -2;
    return Symbols->PosFindSymbol(APoint, !(W.LAltPressed() || W.LShiftPressed()),
                                  Byte(ActiveLayer(W)), W.MouseSnap(), false, false, false, Pin,
                                  FindLay);
}

// Arms the edit: mode, rubber band, reference origin and router are set up, and the MoveSymbol
// call waits for SecondMoveStep. S.AnkerPoint must be settled before this runs, because the band,
// the origin and the router all take it.
void FirstMoveStep(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    TGdrSymbol* Active = S.ActiveSymbol();
    W.SetCommandMode(M_Move);
    const TSymbolType T = Active->SymbolType1();
    StartSymbolRubberBand(W, *Active, Active->ActiveConn(),
                          (T == st_Cable || T == st_BusBar) && Active->ActiveConn(), S.AnkerPoint,
                          S.RelSymbols);
    // Move turns cf_Rotate into cf_Move before coming here, so a rotation during a move sets the
    // angle box again. A drag leaves the box as it was.
    if (C.Func == cf_Move)
        if (IDocWindowHost* Host = DocWindowHost())
            Host->SetAngleBox(c_Symbol, Active->Direction());
    W.SetDrawActive(true);
    // The inverse of the target sum in SecondMoveStep. A symbol at (1000, 500) with the anchor
    // (-200, 0) gets the origin (1200, 500), and a click exactly there gives the target (1000,
    // 500) again.
    W.SetRefOrigo(Minus(Active->Position(), S.AnkerPoint));
    TDefsObject* D = Defs();
    if (GroundPlane(W))
        return; // the nets are shown by the net router, which is not there yet
    if (D && D->RouterOn()) {
        // After a rotation in mid-move the window may still have its router. It is given the
        // connections afresh, because StartSymbolRouter returns at once when a router exists.
        if (TRouter* R = W.Router())
            R->SetConnections(S.CurSymbol, nullptr, S.AnkerPoint, true);
        else
            StartSymbolRouter(W, *S.CurSymbol, S.AnkerPoint, true, true);
    }
}

// Carries out the move armed by FirstMoveStep. The route and the old overlaps are taken before
// MoveSymbol changes the position, and the selection is cleared last, after the notices, the net
// entry and the reference update have used the symbol.
void SecondMoveStep(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    TGdrSymbol* Sym = S.CurSymbol;
    TDocPage* Page = W.CurPage();
    W.SetCommandMode(M_Normal);
    W.SetRubberBand(false);
    W.FreeRubberband();
    // Marked selected for the step only.
    struct TMark {
        TGdrSymbol* S;
        explicit TMark(TGdrSymbol* A) : S(A) { S->SetSelected(true); }
        // Runs on every way out, an exception included, and so after the selection has been
        // cleared: the symbol must still exist then. The mark is cleared, not put back to what it
        // was before.
        ~TMark() { S->SetSelected(false); }
    } Mark(Sym);
    // Stays null on a ground-plane page, without a router, or when the routing does not finish.
    // The symbol is moved all the same, just without routed lines.
    const TRoutedLines* Routed = nullptr;
    if (!GroundPlane(W))
        if (TRouter* R = W.Router()) {
            // Routed again for the clicked point, since the last preview may belong to another
            // mouse position.
            R->Route(C.Point, W.MouseSnap());
            if (R->RoutingDone())
                Routed = R->GetRoutedLines(RouterLineData(), W.LastLineData(), Page);
        }
    TitleNextStep(W, 352, 137, Sym->UndoName());
    TSymbols* Overlap = nullptr;
    // Asked before the move, because afterwards the neighbours at the old place can no longer be
    // found from the symbol's position. If the symbol was selected on another page the list stays
    // null, which the code below allows for.
    if (S.SelectPage == Page && Page->Symbols())
        Page->Symbols()->FindOverlappingSymbols(true, ol_All, Sym, Overlap);
    TBorrowedList<TSymbols> KeepOverlap(Overlap);
    TDefsObject* D = Defs();
    const T3DLongPoint Target = Plus(C.Point, S.AnkerPoint);
    S.MoveSymbol(W.DrawControl(), S.RelSymbols, nullptr, Target, Sym->Lay(), W.MouseSnap(), true,
                 S.RubbSymbol != nullptr, true, PagePathNaming(W), D && D->StraightenLines(),
                 nullptr, Routed, nullptr, W.MainUndoList(), W.UseSymbolObjectSnap());
    if (Page->Symbols()) {
        TSymbols* Over = nullptr;
        Page->Symbols()->FindOverlappingSymbols(false, ol_Over, Sym, Over);
        TBorrowedList<TSymbols> KeepOver(Over);
        // Neighbours at the old and the new place are added up, and either list may be null. One
        // at each place makes 2 and both are redrawn; a single one in all is not.
        const int Count = (Overlap ? Overlap->Count() : 0) + (Over ? Over->Count() : 0);
        if (Count > 1) {
            for (int I = 0; Overlap && I < Overlap->Count(); ++I)
                Overlap->Symbol(I)->Draw(W.DrawControl());
            for (int I = 0; Over && I < Over->Count(); ++I)
                Over->Symbol(I)->Draw(W.DrawControl());
        }
    }
    ObjectListNotify(W, 1, 254, Sym);
    AddNetSymbol(C, Sym);
    UpdateSymbolReference(W, Sym);
    W.ClearSelectStatus(false);
    W.SetDrawActive(false);
    W.ClearRefOrigo();
    // Routed was obtained from this router, so the router is kept until MoveSymbol has had the
    // lines.
    W.FreeRouter();
    W.SetHint(String());
}

// Shared by cf_Move, cf_Drag and cf_Rotate. For a single symbol M_Normal leads to the first step
// and M_Move to the second, provided Completes accepts the call; in any other mode neither step
// runs.
void Move(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    if (S.MultiSelect) {
        HandleAreaCommand(W, C.Point, C.Func, C.Button);
        // Looked at after the area handler has run, so the corner and the connected flag describe
        // the symbols as that call left them.
        if (TSymbols* Symbols = S.CurArea->Symbols(); Symbols && Symbols->Count() > 0) {
            S.ExtConnected = Symbols->AnyConnectedLines();
            W.MoveCrossHair(LowestSymbolCorner(*Symbols));
        }
        return;
    }
    TGdrSymbol* Sym = S.CurSymbol;
    if (!Sym)
        return;
    // The cursor jump and the copy below belong to the start of a move or drag. A rotation gets
    // neither, since C.Func is still cf_Rotate at both tests.
    const bool Normal = W.CommandMode() == M_Normal;
    if (C.Func == cf_Move && Normal) {
        const T3DLongPoint To = Sym->ActiveConn() ? Sym->ActiveConn()->Position() : Sym->Position();
        W.MoveCursorTo(To);
        W.SetLastPointed(To);
    }
    const bool LeftCtrl = CtrlHeld(W) && C.Button == mbLeft;
    // The copy is made before FirstMoveStep, and only for a symbol with lines attached. The window
    // takes ownership of it.
    if ((C.Func == cf_Move || C.Func == cf_Drag) && LeftCtrl && Normal && Sym->AnyConnectedLines())
        W.SetRubbSymbol(std::unique_ptr<TGdrSymbol>(Sym->Copy()));
    if (C.Func == cf_Rotate) {
        // A rotation counts only while a symbol hangs on the rubber band. Going back to M_Normal
        // sends the call through FirstMoveStep again, which builds the preview anew. As the
        // function is now cf_Move, the anchor is also reset to zero, even if a drag began the
        // move.
        if (!(W.RubberBand() && W.CommandMode() == M_Move))
            return;
        W.SetCommandMode(M_Normal);
        W.SetRubberBand(false);
        C.Func = cf_Move;
    }
    if (W.CommandMode() == M_Normal) {
        // A drag keeps where it grabbed the symbol (a bus bar goes by its insertion point); the
        // completing click keeps the anchor the first step took.
        if (!(C.Func == cf_Drag && Sym->SymbolType1() != st_BusBar))
            S.AnkerPoint = {};
        FirstMoveStep(C);
    } else if (W.CommandMode() == M_Move && Completes(C))
        SecondMoveStep(C);
}

// The first call draws a line from a reference symbol, the second aligns the selection with the
// symbol clicked. An area goes through AreaALign as a whole; a single symbol gets its own target
// and an ordinary MoveSymbol.
void Align(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    if (!S.CurSymbol && !S.MultiSelect)
        return;
    if (W.CommandMode() == M_Normal) {
        W.FreeRubberband();
        W.SetCommandMode(M_Align);
        // Needed only as the start of the rubber line. For an area without a current symbol its
        // first symbol serves; the alignment itself goes by the symbol found at the second click.
        TGdrSymbol* Ref = S.CurSymbol;
        if (!Ref && S.CurArea->Symbols() && S.CurArea->Symbols()->Count() > 0)
            Ref = S.CurArea->Symbols()->Symbol(0);
        // An area without symbols gives no starting point. The mode set above has to be taken
        // back, or the next click would count as the completing one.
        if (!Ref) {
            W.SetCommandMode(M_Normal);
            return;
        }
        StartLineRubberBand(W, Ref->Position());
        W.SetHint(Format(GetLanguageText(789), {GetLanguageTextNoHotkey(137)}));
        return;
    }
    if (W.CommandMode() != M_Align || !Completes(C))
        return;
    TGdrSymbol* Found = SymbolAt(W, C.Point);
    if (!Found)
        return; // stays armed
    W.SetCommandMode(M_Normal);
    W.SetRubberBand(false);
    W.FreeRubberband();
    if (S.MultiSelect) {
        TitleNextStep(W, 784, 385, String());
        S.AreaALign(W.DrawControl(), Found->Position(), so_Symbols, PagePathNaming(W),
                    W.MainUndoList());
        ObjectListNotify(W, 1, 254, nullptr);
    } else {
        TGdrSymbol* Sym = S.CurSymbol;
        // Starts from the symbol's own position and is then constrained to an orthogonal direction
        // from Found, so the symbol moves into line with it and not onto it.
        T3DLongPoint Target = Sym->Position();
        ConstrainToOrthoDirection(false, Sym->Orientation(), Found->Position(), Target);
        TitleNextStep(W, 784, 137, Sym->UndoName() + u'/' + Found->UndoName());
        // The mouse snap is not used here, since rounding to its grid could take the symbol out of
        // line again.
        S.MoveSymbol(W.DrawControl(), nullptr, nullptr, Target, Sym->Lay(),
                     InitSnap(0, Sym->Orientation()), true, false, true, PagePathNaming(W), false,
                     nullptr, nullptr, nullptr, W.MainUndoList(), false);
        UpdateSymbolReference(W, Sym);
        ObjectListNotify(W, 1, 254, Sym);
        AddNetSymbol(C, Sym);
    }
    W.ClearSelectStatus(false);
    W.SetHint(String());
}

// Arms in M_Normal and completes in M_Swop. The second symbol must be a different one of the same
// object type; that is tested before the rubber band is freed, so a refused click leaves the line
// on the screen for another try.
void Swap(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    if (!SingleSelection(W))
        return;
    TGdrSymbol* Sym = S.CurSymbol;
    if (W.CommandMode() == M_Normal) {
        W.FreeRubberband();
        W.SetCommandMode(M_Swop);
        StartLineRubberBand(W, Sym->Position());
        W.SetHint(GetLanguageText(1817));
        return;
    }
    if (W.CommandMode() != M_Swop || !Completes(C))
        return;
    TGdrSymbol* Other = SymbolAt(W, C.Point);
    if (!Other || Other == Sym || Other->SymbolObjectType() != Sym->SymbolObjectType())
        return; // refused: the swap stays armed
    W.SetCommandMode(M_Normal);
    W.SetRubberBand(false);
    W.FreeRubberband();
    TitleNextStep(W, 1816, 0, Sym->UndoName() + u'/' + Other->UndoName());
    {
        // The inner block ends the hook's life right after GateSwop, before the notices and net
        // entries. It is null when contact references are off.
        const auto Hook = ContactRefsOn(W) ? ContactRefHookFor(W, Sym) : nullptr;
        S.GateSwop(W.DrawControl(), Sym, Other, W.MainUndoList());
    }
    ObjectListNotify(W, 1, 254, Sym);
    // The exchange touches both symbols, so both are reported and both go into the net collection.
    ObjectListNotify(W, 1, 254, Other);
    AddNetSymbol(C, Sym);
    AddNetSymbol(C, Other);
    W.ClearSelectStatus(true);
    W.FileHasChanged();
    W.SetHint(String());
}

// MoveRef asks this on both steps. A true result also means that Reference() is not null, which
// MoveRef relies on.
bool MovableReference(const TGdrSymbol& S)
{
    if (!S.Reference())
        return false;
    const TRefType T = S.Reference()->RefType();
    return T == rt_Multiref || T == rt_FixedMultiRef || T == rt_FixedContactRef;
}

void MoveRef(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    TGdrSymbol* Sym = S.CurSymbol;
    if (!Sym || !MovableReference(*Sym))
        return;
    TReference* Ref = Sym->Reference();
    if (W.CommandMode() == M_Normal) {
        // The cursor goes to the reference's Position(), while the rubber line and the origin
        // start from its MovedPosition().
        W.MoveCursorTo(Ref->Position());
        W.SetLastPointed(Sym->Position());
        S.AnkerPoint = {};
        W.SetCommandMode(M_MoveRef);
        StartLineRubberBand(W, Ref->MovedPosition());
        W.SetDrawActive(true);
        W.SetRefOrigo(Ref->MovedPosition());
        return;
    }
    if (W.CommandMode() != M_MoveRef || !Completes(C))
        return;
    W.SetCommandMode(M_Normal);
    W.SetRubberBand(false);
    W.FreeRubberband();
    const T3DLongPoint P = Snapped(W, C.Point);
    // Undrawing and the undo entry both need the old place, so they come before SetMovedPosition.
    // In the other order the old drawing would stay on the screen and the history would record the
    // new place as the old one.
    Ref->UnDraw(W.DrawControl());
    TitleNextStep(W, 1973, 137, Sym->UndoName());
    if (TMainUndoList* History = W.MainUndoList())
        History->SetRefMoved(W.DrawControl(), Sym, W.CurPage(), Ref->MovedPosition());
    Ref->SetMovedPosition(P);
    Ref->Draw(W.DrawControl());
    W.ClearSelectStatus(true);
    W.SetDrawActive(false);
    W.ClearRefOrigo();
    W.SetHint(String());
}

// Works on an area only and arms nothing itself: each call that Completes accepts is passed to
// ObjectSpace, and the window's mode tells that call how far the command has come.
void Space(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    if (!S.MultiSelect || !Completes(C) || !S.CurArea->Symbols())
        return;
    std::vector<TMainObject*> Objects;
    for (int I = 0; I < S.CurArea->Symbols()->Count(); ++I)
        Objects.push_back(S.CurArea->Symbols()->Symbol(I));
    TCommandMode Mode = W.CommandMode();
    W.ObjectSpace(Mode, Objects, so_Symbols, C.Point);
    // Whatever ObjectSpace leaves in the local Mode becomes the window's mode, so that call
    // decides whether the command goes on.
    W.SetCommandMode(Mode);
    ObjectListNotify(W, 1, 254, nullptr);
    W.RepaintFormAndCursor();
}

void ActivateRouter(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    // An attached symbol comes before any selection. It is not being moved from a place on the
    // page, so it gets a zero anchor and AMoved false.
    if (TGdrSymbol* Attached = W.CurrentSymbol()) {
        StartSymbolRouter(W, *Attached, {}, false, true);
        return;
    }
    if (S.MultiSelect && !W.RubberBand()) {
        HandleAreaCommand(W, C.Point, C.Func, C.Button);
    } else if (SingleSelection(W)) {
        // With a rubber band up the selected symbol is in the middle of a move, so the band state
        // serves as AMoved and the router takes the anchor into account.
        StartSymbolRouter(W, *S.CurSymbol, S.AnkerPoint, W.RubberBand(), true);
    }
}

// Takes two calls: the first creates the router without routing, a later one finds it and lays the
// lines. Refused while a rubber band is up, because the symbol's final place is not yet known.
void Route(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    if (W.RubberBand())
        return;
    TGdrSymbol* Sym = SymbolOrArea(C);
    if (!Sym)
        return;
    if (!W.Router()) {
        StartSymbolRouter(W, *Sym, S.AnkerPoint, false, false);
        return;
    }
    TRouter* R = W.Router();
    // A finished route is used as it stands. Otherwise one attempt is made from the symbol's own
    // position, not the mouse, as the symbol stays where it is. If that fails too, router and
    // selection remain and no undo step is titled.
    if (!R->RoutingDone())
        R->Route(Sym->Position(), InitSnap(0, Sym->Orientation()));
    if (!R->RoutingDone())
        return;
    S.UnHighLight(W.DrawControl());
    R->UnDraw();
    TitleNextStep(W, 1698, 384, Sym->UndoName());
    if (const TRoutedLines* Lines =
            R->GetRoutedLines(RouterLineData(), W.LastLineData(), W.CurPage()))
        W.MainUndoList()->PlaceRoutedLines(W.DrawControl(), Lines, W.Drawing(), W.CurPage(), Sym);
    W.FreeRouter();
    W.ClearSelectStatus(false);
    W.FileHasChanged();
}

} // namespace

// Gives the window a router for S, or leaves the window as it was when S cannot be routed. An
// existing router is never replaced: callers that have one must feed it themselves. AAnchor counts
// only while a rubber band is up, and ARouteNow asks for a first route and its drawing.
void StartSymbolRouter(TDocWindow& W, TGdrSymbol& S, const T3DLongPoint& AAnchor, bool AMoved,
                       bool ARouteNow)
{
    // The nets of ground-plane pages need the net router, which is not built yet.
    if (GroundPlane(W) || W.Router() || S.SymbolObjectType() != ot_Symbol || S.NotElectric() ||
        !S.Connections() || S.Connections()->Count() == 0)
        return;
    TDefsObject* D = Defs();
    W.SetRouter(WindowRouter(
        std::make_unique<TRouter>(W.DrawControl(), D ? D->RouterStatus() : Byte(0), psDot, 0)));
    TRouter* R = W.Router();
    const T3DLongPoint Anchor = W.RubberBand() ? AAnchor : T3DLongPoint{};
    if (!R->SetPage(W.CurPage(), !W.Drawing()->MountingMode()) ||
        !R->SetConnections(&S, nullptr, Anchor, AMoved)) {
        // A router that refused the page or the connections must not stay in the window, since its
        // mere presence would block every later start.
        W.FreeRouter();
        return;
    }
    if (!ARouteNow)
        return;
    // During a move the route follows the last mouse position; a symbol at rest is routed from
    // where it stands, without the mouse snap.
    const bool Routed = W.RubberBand() ? R->Route(W.Last3DMousePos(), W.MouseSnap())
                                       : R->Route(S.Position(), InitSnap(0, S.Orientation()));
    if (Routed)
        R->Draw();
}

// The routines are entered for any mode because they read CommandMode() themselves to tell the
// arming call from the completing one. Entered for M_Normal alone, an edit could be armed but
// never completed.
void RegisterMoveRoutines()
{
    for (TCommFunc F : {cf_Move, cf_Drag, cf_Rotate})
        SetSymbolRoutine(F, AnyCommandMode, &Move);
    SetSymbolRoutine(cf_Align, AnyCommandMode, &Align);
    SetSymbolRoutine(cf_Swop, AnyCommandMode, &Swap);
    SetSymbolRoutine(cf_Moveref, AnyCommandMode, &MoveRef);
    SetSymbolRoutine(cf_Space, AnyCommandMode, &Space);
    SetSymbolRoutine(cf_ActivRouter, AnyCommandMode, &ActivateRouter);
    SetSymbolRoutine(cf_Route, AnyCommandMode, &Route);
}

} // namespace symtool
