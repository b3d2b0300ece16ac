/*
 * Routes a symbol command to the routine registered for it and holds helpers that the routines
 * share. HandleSymbolCommand gives the common frame two callbacks: Prepare passes reference,
 * connection and design modes to other code and reports false, and Dispatch looks up the routine
 * by command and command mode. Both the lookup and the registration use one static table, so
 * RegisterSymbolRoutines has to run before commands can find their routines. Routines receive a
 * THandlerCall, read the selection through Sel and collect net points in the call. The helpers at
 * the end build rubber bands and contact reference scopes.
 */
#include "handlers/SymbolHandler.h"

#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "docwindow/commands/ReferenceCommands.h"
#include "editing/MainUndoList.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "foundation/ProgramState.h"
#include "handlers/AreaHandler.h"
#include "handlers/HandlerServices.h"
#include "handlers/SymbolRoutines.h"
#include "model/DrawControl.h"
#include "model/SymbolTexts.h"
#include "previews/RegisterPreviews.h"
#include "selection/SelectStatus.h"
#include "symbols/Connections.h"
#include "symbols/ContactRef.h"
#include "symbols/SelectArea.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"

#include <map>
#include <set>

namespace {

using namespace symtool;

std::map<std::pair<TCommFunc, int>, TSymbolRoutine>& Table()
{
    // A local static is created on first use, so a registration finds the table ready however
    // early it comes.
    static std::map<std::pair<TCommFunc, int>, TSymbolRoutine> T;
    return T;
}

// An entry for the exact mode wins over one for AnyCommandMode, and null means neither exists. The
// pointer leads into the map; adding other entries does not move it, but setting the same pair
// again replaces the routine behind it.
const TSymbolRoutine* RoutineOf(TCommFunc AFunc, int AMode)
{
    auto& T = Table();
    auto It = T.find({AFunc, AMode});
    if (It == T.end())
        It = T.find({AFunc, AnyCommandMode});
    return It == T.end() ? nullptr : &It->second;
}

// A mode handler that no library gave yet: once in the log, and the tool back to symbols.
void MissingModeHandler(TDocWindow& W, const char* AName)
{
    static std::set<std::string> Logged;
    // insert() reports true only for a name not seen before, so repeated calls log once per name.
    // The mode is set back on every call.
    if (Logged.insert(AName).second)
        LogMessage(QStringLiteral("The symbol tool's %1 handler is not available")
                       .arg(QString::fromLatin1(AName)));
    W.SetSymbolMode(sm_Normal);
}

// Design mode: the attached symbol is exploded into the symbol being designed.
void DesignPoint(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TDocPage* Page = W.CurPage();
    TGdrSymbol* S = W.CurrentSymbol();
    if (S && Page) {
        // The cross hair is off while the page changes and is redrawn. This branch turns it on
        // again before it returns; a new early exit in between would leave it off.
        W.HandleCrossHair(ch_Off);
        T3DLongPoint P = C.Point;
        // Without object snap the click point is snapped here, before the symbol is placed at it.
        if (!W.UseSymbolObjectSnap())
            P = Snapped(W, P);
        // The undo area entry compares against the page's indexes from before, so they must be
        // read before Explode adds objects to the page.
        TIndexRecord Before{};
        Page->GetIndexes(Before);
        TitleNextStep(W, 2317, 137, S->GetPASBaseLibname());
        if (TMainUndoList* History = W.MainUndoList()) {
            // The symbol gets its position and orientation first, because Explode then breaks it
            // up as it stands.
            S->Place(W.DrawControl(), P, W.DrawControl()->CurOrientation(), ActiveLayer(W), false);
            S->Explode(Page);
            History->AddUndoArea(uf_Remove, Page, Page, Page, false, true, true, &Before);
        }
        if (W.FromPickMenu())
            W.SetFromPickMenu(false);
        W.Redraw();
        W.ClearCommandStatus(dm_Off);
        W.HandleCrossHair(ch_On);
        W.Drawing()->SetSaved(false);
        return;
    }
    // A click with nothing attached looks for another kind of object at that point, unless Ctrl is
    // held.
    if (!S && !CtrlHeld(W) && Page)
        FindOtherKindAtClick(C, *Page, true, true);
}

// In design mode only point, get and paste have an effect; other commands are ignored without a
// message.
void DesignBranch(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    switch (C.Func) {
    case cf_Point:
        DesignPoint(C);
        break;
    case cf_Get:
        if (TGdrSymbol* S = W.CurrentSymbol()) {
            W.SetDragEnabled(false);
            StartSymbolRubberBand(W, *S, nullptr, false, {}, nullptr);
            W.ClearSelectStatus(true);
            W.SetDrawActive(true);
        }
        break;
    case cf_Paste:
        if (IDocWindowHost* Host = DocWindowHost()) {
            const TPasteView Paste = Host->PasteObject();
            // The cast gives null when the host holds something other than a symbol, such as a cut
            // area, and the paste then does nothing.
            if (auto* From = dynamic_cast<const TGdrSymbol*>(Paste.Object)) {
                // The host's object stays untouched and a copy is attached. Its text links are
                // cleared so that it is not tied to the texts of its source. S is taken before the
                // move, since Copy is null afterwards.
                std::unique_ptr<TGdrSymbol> Copy(From->Copy());
                Copy->ClearTextLinks();
                TGdrSymbol* S = Copy.get();
                W.SetCurrentSymbol(std::move(Copy));
                StartSymbolRubberBand(W, *S, nullptr, false, {}, nullptr);
                W.SetDrawActive(true);
            }
        }
        break;
    default:
        break;
    }
}

// Steps 3 to 6 of the frame: the modes that take the call elsewhere.
bool Prepare(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    // This test comes first because Sel() dereferences the select status without a check.
    if (!W.SelectStatus())
        return false;
    // Outside design mode these three commands end connection mode, so they carry on as ordinary
    // symbol commands instead of reaching the connection handler below.
    if (!W.InDesignSymbol() && W.SymbolMode() == sm_Connection &&
        (C.Func == cf_Point || C.Func == cf_Draw || C.Func == cf_Get))
        W.SetSymbolMode(sm_Normal);
    const TSymbolModeHandlers& Modes = SymbolModeHandlers();
    if (W.SymbolMode() == sm_Reference) {
        if (Modes.Reference)
            Modes.Reference(W, C.Point, C.Func, C.Button);
        else
            MissingModeHandler(W, "reference");
        return false;
    }
    if (W.SymbolMode() == sm_Connection) {
        // Runs before the handler so that a box around one connection already counts as a single
        // selection there.
        SingleConnectionStep(W);
        if (Modes.Connection)
            Modes.Connection(W, C.Point, C.Func, C.Button);
        else
            MissingModeHandler(W, "connection");
        return false;
    }
    if (W.InDesignSymbol()) {
        W.SetLastCommFunc(C.Func);
        DesignBranch(C);
        return false;
    }
    return true;
}

void Dispatch(THandlerCall& C)
{
    // A command without a routine for this mode or for any mode is dropped silently.
    if (const TSymbolRoutine* R = RoutineOf(C.Func, int(C.Window.CommandMode())))
        (*R)(C);
}

// cf_Point: the selection window or a current text first lose the selection.
void PointRoutine(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    const TSymbolToolServices& Services = SymbolToolServices();
    if ((Services.SelectWindowVisible && Services.SelectWindowVisible(W)) || Sel(W).CurText)
        W.ClearSelectStatus(true);
    switch (W.CommandMode()) {
    // Left Alt makes the click select even while a symbol is attached to the cursor.
    case M_Normal:
        if (W.CurrentSymbol() && !W.LAltPressed())
            PlaceClick(C);
        else
            SelectClick(C);
        break;
    case M_Copy:
        if (W.CurrentArea())
            HandleAreaCommand(W, C.Point, cf_Point, C.Button);
        break;
    default:
        // Cores, rails and multi-place register their own routines for their modes.
        break;
    }
}

// A double click that hits no selected symbol follows a cross reference or a data-field link.
void DoubleClick(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    // Looked up once, as both the attached symbol and the selection may need it. It can be null,
    // and the double click then ends without a dialog.
    const TSymbolRoutine* Data = RoutineOf(cf_Data, int(W.CommandMode()));
    if (W.CurrentSymbol()) {
        // The attached symbol's data: the symbol data commands' routine.
        if (Data)
            (*Data)(C);
        return;
    }
    TGdrSymbol* Remembered = nullptr;
    TObject* RefObj = nullptr;
    TObject* RefPage = nullptr;
    bool InUse = false;
    // PosFindReference fills RefPage, RefObj and InUse when the last pointed position lies on a
    // reference of the selected symbol.
    if (SingleSelection(W) &&
        S.CurSymbol->PosFindReference(W.DrawControl(), W.LastPointed(), Byte(ActiveLayer(W)),
                                      W.DrawControl()->TextCorner(), RefPage, RefObj, InUse)) {
        // The double click goes to the reference, not to the symbol's data.
        Remembered = S.CurSymbol;
        // The highlight is removed while CurSymbol still names the symbol. Setting CurSymbol to
        // null then steers past the data branch below, and Remembered carries the symbol on to the
        // reference check.
        S.UnHighLight(W.DrawControl());
        S.CurSymbol = nullptr;
    }
    if (S.CurSymbol || S.MultiSelect) {
        // The data dialog of the selection is the symbol data commands' routine.
        if (Data)
            (*Data)(C);
        return;
    }
    // The data-field link is tried only if no reference was hit.
    if (!W.CheckReferenceHit(W.LastClickPos(), Remembered, InUse, RefObj, RefPage))
        W.CheckDataFieldLinkHit(W.LastClickPos());
}

} // namespace

// A second registration for the same command and mode replaces the first, so the order of the
// register calls decides which one stays.
void SetSymbolRoutine(TCommFunc AFunc, int AMode, TSymbolRoutine ARoutine)
{
    Table()[{AFunc, AMode}] = std::move(ARoutine);
}

// Tests the exact pair without the fallback of RoutineOf. If a command is registered for
// AnyCommandMode only, asking for M_Normal gives false although the command would run.
bool HasSymbolRoutine(TCommFunc AFunc, int AMode)
{
    return Table().count({AFunc, AMode}) > 0;
}

// The flag is derived again from the collected points at each call, so a symbol that adds none
// does not set it by itself.
void AddNetSymbol(THandlerCall& ACall, TGdrSymbol* ASymbol)
{
    if (!ASymbol)
        return;
    ACall.NetPoints.AddSymbol(ASymbol, ACall.Window.CurPage());
    ACall.HasNetPoints = ACall.NetPoints.MaxPoints() > 0;
}

void HandleSymbolCommand(TDocWindow& AWindow, const std::optional<T3DLongPoint>& APoint,
                         TCommFunc AFunc, TMouseButton AButton)
{
    RunHandlerFrame(AWindow, APoint, AFunc, AButton, &Prepare, &Dispatch);
}

void RegisterSymbolRoutines()
{
    SetSymbolRoutine(cf_Point, AnyCommandMode, &PointRoutine);
    SetSymbolRoutine(cf_DblClk, AnyCommandMode, &DoubleClick);
    RegisterEditRoutines();
    RegisterSelectRoutines();
    RegisterAttachRoutines();
    RegisterMoveRoutines();
    RegisterDeleteRoutines();
    RegisterDataRoutines();
    RegisterCoreRoutines();
    RegisterMultiPlaceRoutines();
}

namespace symtool {

// Turns an area box that holds exactly one connection into a single selection. With none or
// several connections, or without a box, nothing changes. The owner is the first of ConnSymbols;
// if that list is missing or empty, ConnSymbol keeps its value.
void SingleConnectionStep(TDocWindow& W)
{
    TSelectStatus& S = Sel(W);
    TConnections* Conns = S.CurArea ? S.CurArea->Connections() : nullptr;
    if (!Conns || Conns->Count() != 1 || !S.AreaBox)
        return;
    S.CurConnection = Conns->GetItem(0);
    S.ConnSymbol =
        S.ConnSymbols && S.ConnSymbols->Count() > 0 ? S.ConnSymbols->Symbol(0) : S.ConnSymbol;
    S.MultiSelect = false;
}

// The window must have a select status. Prepare makes sure of that for the routines that Dispatch
// calls.
TSelectStatus& Sel(const TDocWindow& W)
{
    return *W.SelectStatus();
}

// CurSymbol alone is not enough, as it may be set while a multi-selection is active.
bool SingleSelection(const TDocWindow& W)
{
    return Sel(W).CurSymbol && !Sel(W).MultiSelect;
}

bool CtrlHeld(const TDocWindow& W)
{
    return W.LCtrlPressed() || W.RCtrlPressed();
}

TTextCountRec CountRec()
{
    // Without the service a fixed record is used, so counting works even when nothing is
    // registered.
    const auto& Rec = SymbolToolServices().TextCountRec;
    return Rec ? Rec() : TTextCountRec{1, ns10, gs_Same};
}

// Reads only the symbol name text, where FullNameOf in the delete routines takes the full name.
// Without texts the result is empty.
String NameOf(const TGdrSymbol& S)
{
    return S.SymbolTexts() ? S.SymbolTexts()->GetSymbStringText(tt_SymbolName) : String();
}

// The counterpart of DeleteKindText for placing, with the same cases and the same split of signals
// by OemType().
int PlaceKindText(const TGdrSymbol& S)
{
    switch (S.SymbolObjectType()) {
    case ot_Signal:
        return OemType() == 1 ? 3001 : 2322;
    case ot_WireNumber:
        return 2321;
    case ot_Cable:
        return 2320;
    default:
        return 137;
    }
}

// Any button other than the right one completes the action.
bool Completes(const THandlerCall& C)
{
    return C.Button != mbRight;
}

void SelectionChanged(TDocWindow& W)
{
    W.EventLaunchers().FireSelectionChanged(&W);
}

void ObjectListNotify(TDocWindow& W, int AKind, int AFilter, TGdrSymbol* S)
{
    if (const auto& Notify = SymbolToolServices().ObjectListNotify)
        Notify(W, AKind, AFilter, S);
}

// Also false for a window without a drawing or a drawing without contact references, so callers
// need no null checks.
bool ContactRefsOn(const TDocWindow& W)
{
    const TDrawing* D = W.Drawing();
    return D && D->ContactRef() && D->ContactRef()->ContactRefOn();
}

// Null is a normal result: no symbol, contact references off, or a kind without contacts. The
// caller must keep the returned pointer for as long as the update runs, because the scope ends
// with it.
std::unique_ptr<TContactRefHookScope> ContactRefHookFor(TDocWindow& W, const TGdrSymbol* S)
{
    if (!S || !ContactRefsOn(W))
        return nullptr;
    switch (S->SymbolType1()) {
    case st_Relay:
    case st_Open:
    case st_Close:
    case st_Switch:
        return std::make_unique<TContactRefHookScope>(W);
    default:
        return nullptr;
    }
}

void UpdateSymbolReference(TDocWindow& W, TGdrSymbol* S)
{
    if (!S || !W.Drawing())
        return;
    const auto Hook = ContactRefHookFor(W, S);
    W.Drawing()->UpdateReference(W.DrawControl(), true, S, 0, W.CurPage());
}

// For a multi-selection the area handler has already done the whole command when null comes back,
// so the caller just has to return. Null also means that nothing is selected.
TGdrSymbol* SymbolOrArea(THandlerCall& C)
{
    if (Sel(C.Window).MultiSelect) {
        HandleAreaCommand(C.Window, C.Point, C.Func, C.Button);
        return nullptr;
    }
    return Sel(C.Window).CurSymbol;
}

// Replaces the current rubber band. In line mode the band starts at AConn, or at the symbol's own
// position without one, and AAnchor and ARelSymbols are not used. Otherwise the symbol itself is
// the preview and AConn plays no part.
void StartSymbolRubberBand(TDocWindow& W, TGdrSymbol& S, TConnection* AConn, bool LineMode,
                           const T3DLongPoint& AAnchor, TSymbols* ARelSymbols)
{
    TDefsObject* D = Defs();
    const bool SnapBand = D && D->SnapRubberBand();
    W.SetRubberBand(true);
    // The old figure is released before the new one is made and set.
    W.FreeRubberband();
    TDocPage* Page = W.CurPage();
    if (LineMode) {
        const T3DLongPoint From = AConn ? AConn->Position() : S.Position();
        W.SetRubbFigur(WindowFigur(CreateLineRubbFigur(W.DrawControl(), From, Page, false, false,
                                                       SnapBand, false, W.MouseSnap(), false)));
    } else {
        TRubbFigurPtr Figur = CreateSymbolRubbFigur(S, ARelSymbols, Page ? Page->Lines() : nullptr,
                                                    Page, SnapBand, W.MouseSnap(), AAnchor);
        // Creation may yield no figure, so the orientation is set only on an existing one. It
        // comes from the draw control, so the preview starts in the orientation currently set
        // there.
        if (Figur)
            Figur->SetOrientation(W.DrawControl()->CurOrientation());
        W.SetRubbFigur(WindowFigur(std::move(Figur)));
    }
    W.SetHint(Format(GetLanguageText(1652), {GetLanguageTextNoHotkey(137)}));
}

void StartLineRubberBand(TDocWindow& W, const T3DLongPoint& APoint)
{
    TDefsObject* D = Defs();
    // Without a Defs object the band does not snap; the pointer is tested before its setting is
    // read.
    W.SetRubbFigur(WindowFigur(CreateSimpleLineRubbFigur(W.DrawControl(), APoint,
                                                         D && D->SnapRubberBand(), W.MouseSnap())));
    W.SetRubberBand(true);
}

} // namespace symtool
