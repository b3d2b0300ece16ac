// The symbol tool's selection: a click on a symbol, one of its pins or one of its texts, Ctrl to
// extend, areas, all symbols of a component or name, and stepping through the page's symbols.

#include "document/DocPage.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "handlers/AreaHandler.h"
#include "handlers/HandlerServices.h"
#include "handlers/SymbolRoutines.h"
#include "model/DrawControl.h"
#include "search/SearchThread.h"
#include "selection/SelectStatus.h"
#include "selection/WindowSelection.h"
#include "symbols/Connections.h"
#include "symbols/SelectArea.h"
#include "symbols/SymbolKinds.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"

namespace symtool {
namespace {

// Turns clicks, area commands, component or name searches and next/previous steps into the
// selection state of the window, a TSelectStatus that the routines here share and change in place.
// A click takes two steps: SelectClick finds what was hit and records it as current symbol,
// current pin or found object, and ClickSelection then highlights the current symbol, sets the
// edit menu and tells outside listeners. ClickSelection does nothing without a current symbol, so
// the hit must be recorded first. Area selection ends in the same ClickSelection when it yields a
// single symbol. The table reaches the routines by function code, while SelectClick and
// SymbolNameGotoPage are called directly.
bool AutoChange()
{
    const auto& F = SearchGraphicsServices().AutoChangeCommand;
    // An unset service counts as off, so the test for the callback must come before the call.
    return F && F();
}

// The click selects these symbols, never their pins.
bool PinsNeverSelected(TSymbolType T)
{
    return IsSignalPinType(T) || T == st_Branch || T == st_BusBar;
}

// The edges belong to the area and Z is ignored: with X from 10 to 20, a point at X = 20 is still
// inside. Without a highlighted area no point is inside.
bool InsideArea(const TSelectStatus& S, const T3DLongPoint& P)
{
    if (!S.AreaHighLighted() || !S.CurArea)
        return false;
    const TLongBox& B = S.CurArea->Area();
    return P.X >= B.Xlo && P.X <= B.Xhi && P.Y >= B.Ylo && P.Y <= B.Yhi;
}

T3DLongPoint Minus(const T3DLongPoint& A, const T3DLongPoint& B)
{
    return {A.X - B.X, A.Y - B.Y, A.Z - B.Z};
}

// The edit-menu word of a clicked symbol.
Cardinal ClickStatus(TDocWindow& W, const TGdrSymbol& Sym, bool AddedToMulti)
{
    // A visible branch selected alone gives 0x15 | 0x20000 = 0x20015, as the later blocks for
    // single symbols pass it over.
    const TSymbolType T = Sym.SymbolType1();
    Cardinal Status = 0;
    if (T == st_Branch) {
        Status = 0x15;
    } else {
        Status = 0x17;
        if (T != st_Relay && !IsNonComponentType(T))
            Status |= 0x80000;
        if (Sel(W).SelectObjectCmd == c_None)
            Status |= 0xC000;
        if (T != st_Insertion && T != st_Measure)
            Status |= 0x200;
    }
    Status |= Sym.Visible() ? 0x20000 : 0x10000;
    if (AddedToMulti) {
        // The menu word still holds the value from before this click, so its two visibility bits
        // are carried over. A visible symbol added to a selection with an invisible one ends with
        // both bits, 0x30000.
        Status |= 0x28 | (W.EditMenuStatus() & 0x30000);
    } else if (!Sym.HasJoinSignalRef() && T != st_Branch) {
        Status |= 0x2000;
        if (T == st_Cable) {
            Status |= 0x80;
            if (Sym.CableScreenStatus() == sc_Avail)
                Status |= 0x100;
        } else if (T != st_BusBar) {
            Status |= 0x1000;
        }
        const int Pins = Sym.Connections() ? Sym.Connections()->Count() : 0;
        // Only a pin count that is even and above zero sets the bit: 4 pins do, 3 or none do not.
        // A multi-selection gets the same bit through 0x28 whatever the count.
        if (Pins > 0 && Pins % 2 == 0)
            Status |= 0x8;
        if (T == st_Plc || Sym.SymbolType2() == st_Plc || T == st_PlcRef)
            Status |= 0x40000;
    }
    return Status;
}

// Needs CurArea to be set. Both visibility bits can be on together: a sweep over one visible and
// one invisible symbol gives 0xC23F | 0x30000 = 0x3C23F. In a design symbol neither is added.
void SelectSymbolAreaStatus(TDocWindow& W, bool Sweep)
{
    TSelectStatus& S = Sel(W);
    Cardinal Status = Sweep ? 0xC23F : 0xC20F;
    if (!W.InDesignSymbol() && S.CurArea->Symbols()) {
        bool AnyVisible = false, AnyInvisible = false;
        S.CurArea->Symbols()->VisibleStatus(AnyVisible, AnyInvisible);
        if (AnyVisible)
            Status |= 0x20000;
        if (AnyInvisible)
            Status |= 0x10000;
    }
    W.SetEditMenu(Status);
}

void AreaSelect(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    if (C.Func == cf_Sweep && W.CommandMode() == M_Core)
        return; // cores have their own routine in that mode
    // The window finds the symbols (with Ctrl their pins too); a group member selected before
    // makes the sweep take its whole group.
    const Integer Group = S.CurSymbol ? S.CurSymbol->ObjGrpID() : 0;
    bool Single = false;
    ObjectSelectArea(W, C.Point, C.Func, Group, Single, so_Symbols);
    // Read only after ObjectSelectArea, which fills the area. Either list may be null, which
    // counts as empty.
    TConnections* Conns = S.CurArea->Connections();
    TSymbols* Symbols = S.CurArea->Symbols();
    const int NConns = Conns ? Conns->Count() : 0;
    const int NSymbols = Symbols ? Symbols->Count() : 0;
    // Pins win over symbols: once the area holds a pin, the symbol branches below are not reached.
    if (NConns > 0) {
        W.SetSymbolMode(sm_Connection);
        S.MultiSelect = true;
        S.ConnMultiSelect = true;
        S.HiLiArea = true;
        // Pins can be moved only when the symbols they belong to are all cables; one other type
        // among them turns this off and the menu word drops from 0x205 to 0x200.
        S.MoveAllowed = S.ConnSymbols && S.ConnSymbols->OneTypeOnly(st_Cable);
        S.HighLight(W.DrawControl());
        W.SetEditMenu(S.MoveAllowed ? 0x205 : 0x200);
    } else if (Single) {
        // One symbol is treated like a click on it, so it gets the click's menu word and not the
        // area's.
        ClickSelection(C);
    } else if (NSymbols > 0) {
        S.HiLiArea = true;
        S.MultiSelect = true;
        S.SymbolMultiSelect = true;
        S.ExtConnected = Symbols->AnyConnectedLines();
        if (C.Func == cf_AreaSelectLay || C.Func == cf_AreaSelectLays)
            S.CurArea->SetAreaValid(true);
        W.SetFromPickMenu(false);
        S.HighLight(W.DrawControl());
        SelectSymbolAreaStatus(W, C.Func == cf_Sweep);
    } else {
        S.MultiSelect = false;
        W.SetHint(String());
    }
    W.update();
}

// With a single symbol selected, that symbol supplies the name or component. With nothing selected
// only the name search goes on, by asking for the name; the component search has nothing to start
// from and just repaints.
void SelectCompOrName(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    const bool ByName = C.Func == cf_SelectName;
    if (SingleSelection(W)) {
        TGdrSymbol* Was = S.CurSymbol;
        S.SelectAllNameOrComp(W.DrawControl(), ByName, ByName ? Was->SymbolNameSubName() : String(),
                              false);
        if (S.AreaHighLighted() && S.CurArea->Symbols()) {
            // The list holds page markers in front of each page's symbols.
            int N = 0;
            // Markers fail the cast and are not counted: one marker and two symbols make N = 2,
            // which opens the selection window only if the selection spans several pages.
            for (int I = 0; I < S.CurArea->Symbols()->Count(); ++I)
                N += dynamic_cast<TGdrSymbol*>(S.CurArea->Symbols()->GetItemAsPointer(I)) ? 1 : 0;
            if (S.MultiPageSelect || N > 2) {
                W.SetEditMenu(0x200);
                if (const auto& Show = SymbolToolServices().SelectWindowShowSymbols)
                    Show(W, ByName ? 1659 : 1658, S.CurArea->Symbols(), Was);
            }
            S.HiLiSymbol = false;
            S.MultiSelect = true;
            S.SymbolMultiSelect = true;
        }
        S.DBTransferEnabled = !ByName;
    } else if (ByName && !S.CurSymbol && !S.MultiSelect) {
        String Name;
        if (AskLineOfText(GetLanguageTextNoHotkey(1659), GetLanguageTextNoHotkey(1659), Name) &&
            !Name.trimmed().isEmpty()) {
            S.SelectAllNameOrComp(W.DrawControl(), true, Name, false);
            // Both flags follow the result, so a name that highlights no area does not leave an
            // empty multi-selection behind.
            S.MultiSelect = S.AreaHighLighted();
            S.SymbolMultiSelect = S.MultiSelect;
        }
    }
    W.update();
}

} // namespace

void SymbolNameGotoPage(TDocWindow& W, const String& AText)
{
    // The tool changes before the text is examined, so a blank name still leaves the symbol tool
    // active.
    W.ChangeCommand(c_Symbol, false);
    TSelectStatus& S = Sel(W);
    // Only the part before the first colon is searched: "K1:13" gives "K1", and ":13" gives an
    // empty name and stops here.
    const String Name = AText.section(u':', 0, 0).trimmed();
    if (Name.isEmpty())
        return;
    S.SelectAllNameOrComp(W.DrawControl(), true, Name, false);
    if (S.AreaHighLighted() && S.CurArea->Symbols()) {
        S.HiLiSymbol = false;
        S.MultiSelect = true;
        S.SymbolMultiSelect = true;
        // Several of the name: the selection window steps through them from the first.
        if (const auto& Show = SymbolToolServices().SelectWindowShowSymbols;
            Show && (S.MultiPageSelect || S.CurArea->Symbols()->Count() > 2))
            Show(W, 1659, S.CurArea->Symbols(), nullptr);
    }
    W.update();
}

namespace {

void NextPrev(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    // Kept for comparison, so that zoom and cursor move only when the step reached another symbol.
    TGdrSymbol* Was = S.CurSymbol;
    S.NextPrevSymbol(W.DrawControl(), C.Func == cf_Next);
    if (S.CurSymbol && S.CurSymbol != Was) {
        TLongRect Box{};
        S.CurSymbol->SymbolLongRect(Box);
        W.AdjustZoomToRect(Box);
        // The call's point follows the symbol, so whoever uses the call afterwards works at the
        // new place and not at the old cursor position.
        C.Point = S.CurSymbol->Position();
        W.MoveCursorTo(C.Point);
    }
    SelectionChanged(W);
}

} // namespace

void SelectClick(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    TDocPage* Page = W.CurPage();
    if (!Page || !Page->Symbols())
        return;
    const TSymbolMode EntryMode = W.SymbolMode();
    const bool Ctrl = CtrlHeld(W);
    const bool UseZ = !(W.LAltPressed() || W.LShiftPressed());
    // Both start values are negative, so a value above zero after a miss can only come from the
    // search and names the layer to offer.
    Integer FindLay = W.LAltPressed() ? -1 : -2;
    TConnection* Pin = nullptr;
    T3DLongPoint P = C.Point;
    TGdrSymbol* Hit = Page->Symbols()->PosFindSymbolAndConnection(
        P, UseZ, false, false, Byte(ActiveLayer(W)), W.MouseSnap(), Pin, FindLay);
    TConnection* BusBarPin = nullptr;
    // Here the click means the whole symbol, so the pin is dropped. A bus bar first remembers the
    // pin hit, or the closest one, because it becomes the active connection below.
    if (Hit && (ProgramType() == 1 || PinsNeverSelected(Hit->SymbolType1()))) {
        if (Hit->SymbolType1() == st_BusBar)
            BusBarPin = Pin ? Pin : Hit->FindCloseConnection(P);
        Pin = nullptr;
    }
    TGdrSymbol* Prev = S.CurSymbol;
    // Measured before any clearing, since the decisions further down still need to know whether
    // the click fell into the old area.
    const bool Inside = InsideArea(S, P);
    // A left click outside the area starts afresh. A right click keeps the selection if it hits
    // something already selected; for a pin that means a member of a pin multi-selection.
    if (!Ctrl && !Inside) {
        if (C.Button == mbLeft)
            W.ClearSelectStatus(true);
        else if (Pin ? !(S.ConnMultiSelect && S.ConnectionInSelection(Pin))
                     : !(Hit && (Hit == S.CurSymbol || S.SymbolInSelection(Hit))))
            W.ClearSelectStatus(true);
    }
    if (!S.ConnMultiSelect) {
        if (!Ctrl && (S.CurSymbol || S.MultiSelect)) {
            Prev = S.MultiSelect ? nullptr : S.CurSymbol;
            if (Hit && !(Hit == S.CurSymbol || S.SymbolInSelection(Hit)) && !Inside)
                W.ClearSelectStatus(true);
        } else if (Ctrl) {
            // The symbol or pin selected so far becomes the first member of the multi-selection.
            // This must precede the assignment of the new hit, which would overwrite it.
            if (S.CurSymbol)
                S.FirstSymbolMultiSelect();
            else if (S.CurConnection)
                S.FirstConnectionMultiSelect();
            if (S.SymbolMultiSelect)
                Pin = nullptr;
        }
    }
    if (Hit) {
        // A pin lying at the symbol's reference point yields to the symbol on the first click. On
        // a second click Prev equals Hit, the test fails and the pin can be selected.
        if (!S.MultiSelect && Pin && Hit != Prev && Hit->PointAtRef(Pin->Position(), W.MouseSnap()))
            Pin = nullptr;
        // Symbols and pins do not mix: a symbol hit during a pin multi-selection, or a pin hit
        // during a symbol multi-selection, enters neither branch.
        if (!Pin && !S.ConnMultiSelect) {
            if (S.CurConnection)
                W.ClearSelectStatus(true);
            TGdrText* Text = nullptr;
            TMainObject* RefObject = nullptr;
            TTexts* Owner = nullptr;
            if (AutoChange() && !S.MultiSelect && Hit->SymbolType1() != st_Branch)
                Text = Hit->PosFindAnySymbolText(W.LastClickPos(), UseZ, Byte(ActiveLayer(W)),
                                                 W.MouseSnap(), RefObject, Owner);
            if (Text) {
                // A text is handed back through the call and does not become the current symbol.
                C.Found = Text;
                C.FoundData = TFindObjectData{};
                C.FoundData.IsSymbolText = true;
                C.FoundData.RefObject = RefObject;
                C.FoundData.AOwner = Owner;
            } else {
                S.CurSymbol = Hit;
                S.ObjectOwner = Page->Symbols();
                Hit->SetActiveConn(BusBarPin);
                if (BusBarPin) {
                    S.AnkerPoint = {};
                } else {
                    // The offset from click to symbol position: a symbol at (100, 50) clicked at
                    // (97, 48) gives (3, 2). A bus bar held at a pin uses zero instead.
                    S.AnkerPoint = Minus(Hit->Position(), P);
                    if (!W.UseSymbolObjectSnap())
                        S.AnkerPoint = Snapped(W, S.AnkerPoint);
                }
            }
        } else if (Pin && !S.SymbolMultiSelect) {
            if (!Ctrl && !Inside && !S.ConnectionInSelection(Pin))
                W.ClearSelectStatus(true);
            C.Point = Pin->Position();
            S.CurConnection = Pin;
            S.ObjectOwner = Hit->Connections();
            S.ConnSymbol = Hit;
            W.SetSymbolMode(sm_Connection);
            S.MoveAllowed = false;
            SelectionChanged(W);
        }
    } else {
        S.CurSymbol = nullptr;
        if (FindLay > 0) {
            W.CheckChangeLay(FindLay); // a symbol only on another layer
        } else if (!Ctrl && AutoChange()) {
            T3DLongPoint At = W.LastClickPos();
            Integer AnyLay = -2;
            TFindObjectData Data;
            C.Found =
                Page->PosFindObject(W.CurCommand(), W.InDesignSymbol(), Data, AnyLay, W.MouseSnap(),
                                    Byte(ActiveLayer(W)), true, UseZ, At, true);
            C.FoundData = Data;
            // The search gets its own copy of the click position, and whatever point it leaves
            // there becomes the call's point.
            C.Point = At;
        }
    }
    // A Ctrl click that began in pin mode stays in it even if it hit no pin, so the pin selection
    // can be extended by the next click.
    if (EntryMode == sm_Connection && Ctrl && !S.CurConnection)
        W.SetSymbolMode(sm_Connection);
    W.SetFromPlaceAccessory(false);
}

void ClickSelection(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    TGdrSymbol* Sym = S.CurSymbol;
    if (!Sym)
        return;
    // Computed before SetEditMenu below, because for a multi-selection it reads the previous menu
    // word.
    const Cardinal Status = ClickStatus(W, *Sym, S.MultiSelect);
    if (W.LShiftPressed())
        W.UpdateSymbolSpeedBar();
    if (S.MultiSelect) {
        // The old highlight is removed while the set is still unchanged; the new set is
        // highlighted after the insertion.
        S.UnHighLight(W.DrawControl());
        S.InsertCurSymbol(!(W.LCtrlPressed() && C.Button != mbRight));
        S.HiLiArea = S.CurArea->Symbols() && S.CurArea->Symbols()->Count() > 0;
    } else {
        S.HiLiSymbol = true;
    }
    S.HighLight(W.DrawControl());
    SelectionChanged(W);
    W.SetEditMenu(Status);
    W.UpdateSymbolSpeedBar();
    // Outside programs and plug-in windows that asked hear of it: one symbol with its type,
    // several with nothing.
    SendExtSelectValue(S.MultiSelect ? 0 : 1,
                       S.MultiSelect ? 0 : std::uint32_t(Sym->SymbolType1()));
    W.update();
}

// Several codes share a routine that looks at C.Func again. A code added to a list must also fit
// the tests there: NextPrev, for example, takes whatever is not cf_Next as a step back.
void RegisterSelectRoutines()
{
    SetSymbolRoutine(cf_Click, AnyCommandMode, &ClickSelection);
    for (TCommFunc F : {cf_Sweep, cf_SelectAllHeight, cf_SelectAllLay, cf_SelectAllPage,
                        cf_AreaSelectLay, cf_AreaSelectLays})
        SetSymbolRoutine(F, AnyCommandMode, &AreaSelect);
    for (TCommFunc F : {cf_SelectComp, cf_SelectName})
        SetSymbolRoutine(F, AnyCommandMode, &SelectCompOrName);
    for (TCommFunc F : {cf_Next, cf_Prev})
        SetSymbolRoutine(F, AnyCommandMode, &NextPrev);
}

} // namespace symtool
