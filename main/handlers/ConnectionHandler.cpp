// The pin tool: placing, picking, moving, copying, deleting and the data of pins; pin swap,
// align, space and counting of pin names; the net of a pin; routing from a pin.

#include "handlers/ConnectionHandler.h"

#include "connectivity/NetgenList.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "editing/MainUndoList.h"
#include "editing/UndoList.h"
#include "foundation/Angles.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/Snap.h"
#include "foundation/TextUtils.h"
#include "foundation/Units.h"
#include "handlers/AreaHandler.h"
#include "handlers/HandlerFrame.h"
#include "handlers/HandlerServices.h"
#include "handlers/NetCommands.h"
#include "handlers/SymbolRoutines.h"
#include "links/SymbTextLink.h"
#include "links/SymbolLink.h"
#include "model/DrawControl.h"
#include "model/GdrText.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/SysUtils.h"
#include "previews/RegisterPreviews.h"
#include "previews/Router.h"
#include "previews/RubbCreators.h"
#include "selection/SelectStatus.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <limits>
#include <memory>

namespace {

TConnectionToolServices& Services()
{
    // A function-local static is built on first use, so the services can be set or read at any
    // point of the program start.
    static TConnectionToolServices S;
    return S;
}

TSelectStatus& Sel(TDocWindow& W)
{
    return *W.SelectStatus();
}

bool CtrlHeld(const TDocWindow& W)
{
    return W.LCtrlPressed() || W.RCtrlPressed();
}

// The layer report and the 3-D rule of the pin searches.
Integer FindLayOf(const TDocWindow& W)
{
    // Alt makes the search start with -1 in its layer argument, otherwise it starts with -2.
    return W.LAltPressed() ? -1 : -2;
}

bool UseZOf(const TDocWindow& W)
{
    // Alt or Shift alone is enough to switch the rule off.
    return !(W.LAltPressed() || W.LShiftPressed());
}

// The designed symbol's type takes no pin editing.
bool NoPinDesign(const TDocWindow& W)
{
    // Outside symbol design the answer is false, so placed symbols of these types are not held
    // back here.
    if (!W.InDesignSymbol() || !W.CurPage())
        return false;
    const TSymbolType T = W.CurPage()->SymbolType1();
    return T == st_Signal || T == st_WireNumber || T == st_TestPoint || T == st_MultiSignal;
}

TConnection* FindPagePin(TDocWindow& W, const T3DLongPoint& P, Integer FindLay)
{
    // A page without a pin list gives null, the same as a miss. FindLay comes by value, so a layer
    // the search may write into it does not reach the caller.
    TConnections* Conns = W.CurPage() ? W.CurPage()->Connections() : nullptr;
    return Conns ? Conns->PosFindConnection(P, UseZOf(W), false, Byte(ActiveLayer(W)),
                                            W.MouseSnap(), FindLay)
                 : nullptr;
}

String PinNameOf(const TConnection& C)
{
    // A pin without texts reads as one with an empty name. PinPairTitleText tells the two apart,
    // so it tests PinTexts itself.
    return C.PinTexts() ? C.PinTexts()->StringPinName() : String();
}

// Puts a pin figure on the cursor in place of the former one. Move passes the pin itself; a new,
// copied or pasted pin comes as null.
void StartConnectionRubberBand(TDocWindow& W, TConnection* AConnection)
{
    TDefsObject* D = Defs();
    W.SetRubberBand(true);
    W.FreeRubberband();
    // A new pin shows only its marker: a scratch pin stands for it.
    TConnection Marker({0, 0, 0}, 0);
    W.SetRubbFigur(
        WindowFigur(CreateConnectionRubbFigur(W.DrawControl(), AConnection ? *AConnection : Marker,
                                              D && D->SnapRubberBand(), W.MouseSnap())));
    W.SetRubberBand(true);
    W.SetHint(Format(GetLanguageText(1652), {GetLanguageTextNoHotkey(790)}));
}

// Ties the cursor to a first pin by a line. PinSwap and Align use it between their two calls.
void LineFigureFrom(TDocWindow& W, const T3DLongPoint& P)
{
    TDefsObject* D = Defs();
    W.FreeRubberband();
    W.SetRubbFigur(
        WindowFigur(CreateLineRubbFigur(W.DrawControl(), P, W.CurPage(), false, false,
                                        D && D->SnapRubberBand(), false, W.MouseSnap(), false)));
    W.SetRubberBand(true);
}

// ---------------------------------------------------------------- placing and picking

void PlaceCopy(THandlerCall& C)
{
    // The pin in CurrentConn is a template: it stays on the cursor while a copy goes onto the
    // page, so click after click places further pins.
    TDocWindow& W = C.Window;
    TConnection* Template = W.CurrentConn();
    TDocPage* Page = W.CurPage();
    if (C.Button == mbRight || !Page || !W.MainUndoList())
        return;
    const T3DLongPoint P = Snapped(W, C.Point);
    TDefsObject* D = Defs();
    // The dialog's answers go into the template before it is copied, so this pin gets them and the
    // later ones start from them. Cancelling places nothing and leaves the template on the cursor.
    if (D && D->AskForSymbolName() && !AskNewConnectionData(W, dm_Place, *Template, Page, nullptr))
        return;
    TConnection* Placed = Template->Copy();
    Placed->SetPosition(P);
    // The move starts from layer 0, so with layer 0 active there is nothing to do.
    if (ActiveLayer(W) != 0)
        Placed->MoveLay(0, ActiveLayer(W));
    Page->InsertConnection(Placed);
    TitleNextStep(W, 2317, 790, ConnectionTitleText(nullptr, *Placed));
    // The item names the action that undoes the step: a placed pin is removed again.
    // DeleteInDesign uses uf_Place for the opposite case.
    W.MainUndoList()->AddUndoItem(uf_Remove, Page, Placed, nullptr);
    Placed->Draw(W.DrawControl());
    W.SetRefOrigo(Placed->Position());
    TSymbTextLink* Link = W.SymbTextLink();
    // Only the template gets a new name, and only after the copy has taken the old one. With
    // gs_Same it keeps its name for the pins that follow.
    if (Template->PinTexts() && Link && Link->GetNameMode != gs_Same) {
        const TTextCountRec Rec = symtool::CountRec();
        Template->PinTexts()->SetStringPinName(
            W.Drawing()->GetNewName({ot_Connection}, {}, Link->GetNameMode, false, false, false,
                                    String(), Template->PinTexts()->StringPinName(), String(),
                                    Rec.TextNoSys, Rec.TextCountInc, st_Normal));
    }
    W.FileHasChanged();
}

void PickClick(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    TDocPage* Page = W.CurPage();
    Integer FindLay = FindLayOf(W);
    TConnection* Found = FindPagePin(W, C.Point, FindLay);
    const bool Ctrl = CtrlHeld(W);
    // The search runs before this call, because a click on a pin that is already selected has to
    // be told from a click elsewhere.
    DropSelectionOnClickAway(C, S.CurConnection, Found && S.ConnectionInSelection(Found));
    // With Ctrl, the pin picked so far starts the multiple selection. This has to happen before
    // CurConnection is overwritten below.
    if (Ctrl && S.CurConnection)
        S.FirstConnectionMultiSelect();
    if (Found) {
        // The click is moved onto the pin, so that whatever uses C.Point afterwards works with the
        // exact position and not with the mouse's.
        C.Point = Found->Position();
        S.CurConnection = Found;
        // In symbol design a pin belongs to the page and not to a placed symbol: ConnSymbol is
        // null and the page's pin list is the owner.
        S.ConnSymbol = nullptr;
        S.ObjectOwner = Page->Connections();
        S.SelectPage = Page;
        return;
    }
    S.CurConnection = nullptr;
    // A miss goes on to other kinds of objects only without Ctrl.
    if (!Ctrl)
        FindOtherKindAtClick(C, *Page, true, W.DrawControl() && W.DrawControl()->HasRefFrames());
}

void Point(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    // While copying, the click belongs to the area being copied; without an area it is ignored.
    if (W.CommandMode() == M_Copy) {
        if (W.CurrentArea())
            HandleAreaCommand(W, C.Point, cf_Point, C.Button);
        return;
    }
    // The other modes are not served by cf_Point: Move, PinSwap and Align finish in their own
    // second call, which they recognise by the mode.
    if (W.CommandMode() != M_Normal || !W.InDesignSymbol())
        return;
    // A pin on the cursor decides between placing and picking, so CurrentConn must be empty before
    // pins can be picked again.
    if (W.CurrentConn())
        PlaceCopy(C);
    else
        PickClick(C);
}

void StartNewConnection(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    if (!W.InDesignSymbol())
        return;
    W.ClearSelectStatus(true);
    auto Conn = std::make_unique<TConnection>(T3DLongPoint{0, 0, 0}, 0);
    // The pin starts with the drawing's default texts. From SetCurrentConn on the window owns it,
    // and PlaceCopy works with copies of it.
    Conn->InitPinTexts(W.Drawing()->DefTexts());
    W.SetCurrentConn(std::move(Conn));
    StartConnectionRubberBand(W, nullptr);
}

void SelectClickedConnection(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    TConnection* Conn = S.CurConnection;
    if (!Conn)
        return;
    // The bits are or-ed: adding the pin-swap bit twice would carry it away.
    Cardinal Status = 0;
    if (W.InDesignSymbol()) {
        // Example for one selected pin with texts on a design page with two pins: 0xC017 and 0x8
        // give 0xC01F, the text bit makes it 0xC21F, and the 0x8 of a single selection changes
        // nothing more.
        Status = 0xC017;
        if (W.CurPage()->Connections() && W.CurPage()->Connections()->Count() > 1)
            Status |= 0x8;
    } else {
        if (S.ConnSymbol && S.ConnSymbol->SymbolType1() == st_Cable)
            Status |= 0x1;
        if (!S.MultiSelect)
            Status |= 0x4;
    }
    if (Conn->PinTexts())
        Status |= 0x200;
    if (S.MultiSelect) {
        Status |= 0x20;
        // The highlight goes off before the selection changes and comes on again for the new
        // content. Otherwise a pin that leaves the selection would stay lit.
        S.UnHighLight(W.DrawControl());
        // The argument is false only for left Ctrl with a button other than the right one, so a
        // right click with Ctrl still passes true.
        S.InsertCurConnection(!(W.LCtrlPressed() && C.Button != mbRight));
    } else {
        Status |= 0x8;
        S.HiLiConnection = true;
    }
    S.HighLight(W.DrawControl());
    W.SetEditMenu(Status);
    W.UpdateSymbolSpeedBar();
    // A multiple selection is reported with 0 and no pin, a single one with 4 and the pin.
    SendExtSelectMessage(S.MultiSelect ? 0 : 4, S.MultiSelect ? nullptr : Conn);
    W.EventLaunchers().FireSelectionChanged(&W);
    W.update();
}

void AreaSelect(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    TDocPage* Page = W.CurPage();
    if (!W.InDesignSymbol() || !Page)
        return;
    W.ClearSelectStatus(true);
    // A sweep takes the pins between the start of the area box and the snapped end point. The
    // other functions need no box and select by the mode derived from C.Func.
    if (C.Func == cf_Sweep) {
        const TLongPoint Start = W.AreaBoxLL();
        S.SetCurArea({Start.X, Start.Y, 0}, Snapped(W, C.Point), ActiveLayer(W));
        S.AreaFindConnections(Page);
    } else {
        S.SelectAll(Page, ActiveLayer(W), 0, false, SelectAllModeOf(C.Func), so_Connections,
                    ct_Auto, tt_None, true, false);
    }
    TConnections* Conns = S.CurArea ? S.CurArea->Connections() : nullptr;
    const int N = Conns ? Conns->Count() : 0;
    // A single hit becomes an ordinary selection: the fields that PickClick would set are filled
    // here, and SelectClickedConnection does the rest. With no hit, no menu is set.
    if (N == 1) {
        S.CurConnection = Conns->First();
        S.ConnSymbol = nullptr;
        S.ObjectOwner = Page->Connections();
        S.SelectPage = Page;
        S.MultiSelect = false;
        SelectClickedConnection(C);
    } else if (N > 1) {
        ShowMultiSelection(W, C.Func, C.Func == cf_Sweep ? 0xC237 : 0xC207, false, false);
    }
    W.update();
}

void NextPrev(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    S.NextPrevConnection(W.DrawControl(), C.Func == cf_Next);
    // The step may end without a current pin, and then there is nothing to zoom to.
    if (!S.CurConnection)
        return;
    TLongRect R{std::numeric_limits<Integer>::min(), std::numeric_limits<Integer>::max(),
                std::numeric_limits<Integer>::max(), std::numeric_limits<Integer>::min()};
    S.CurConnection->ConnectionLongRect(R, true);
    W.AdjustZoomToRect(R);
}

// ---------------------------------------------------------------- delete, move, copy, paste

void DeleteInDesign(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    TDocPage* Page = W.CurPage();
    IDocWindowHost* Host = DocWindowHost();
    const bool Cut = C.Func == cf_Cut;
    // A cut hands the object to the host while it is still on the page, both for an area and for a
    // single pin; only then is it removed.
    if (S.MultiSelect) {
        if (Cut && Host)
            Host->SetPasteObject(W, *S.CurArea, ContactRefsOn(W.Drawing()), true, Page,
                                 Byte(c_Area));
        if (Cut)
            TitleNextStep(W, 348, 2326, String());
        else
            TitleNextStep(W, 817, 790, String());
        // AreaRemove is given the undo list, so no undo item is added here, unlike for the single
        // pin below.
        S.AreaRemove(W.DrawControl(), Page, false, W.MainUndoList());
        W.ClearSelectStatus(false);
        W.FileHasChanged();
        return;
    }
    // A pin that is current but not highlighted is left alone.
    TConnection* Conn = S.ConnectionHighLighted() ? S.CurConnection : nullptr;
    if (!Conn || !Page->Connections())
        return;
    if (Cut && Host)
        Host->SetPasteObject(W, *Conn, ContactRefsOn(W.Drawing()), true, Page, Byte(c_Symbol));
    TitleNextStep(W, Cut ? 348 : 817, 790, ConnectionTitleText(nullptr, *Conn));
    W.MainUndoList()->AddUndoItem(uf_Place, Page, Conn, nullptr);
    // The selection is cleared before the pin leaves the page, so that it does not go on pointing
    // at a removed pin. Conn keeps the pointer for the last step.
    W.ClearSelectStatus(true);
    Page->Connections()->RemoveConnection(W.DrawControl(), Conn, false);
    W.FileHasChanged();
}

// Outside design only a cable's cores go.
void RemoveCores(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    TDocPage* Page = W.CurPage();
    if (S.MultiSelect && S.ConnSymbols && S.CurArea && S.CurArea->Connections()) {
        TConnections* Conns = S.CurArea->Connections();
        std::unique_ptr<TUndoList> Step;
        TitleNextStep(W, 817, 2328, String());
        S.UnHighLight(W.DrawControl());
        for (int I = 0; I < S.ConnSymbols->Count() && I < Conns->Count(); ++I) {
            TGdrSymbol* Cable = S.ConnSymbols->Symbol(I);
            if (!Cable || Cable->SymbolType1() != st_Cable)
                continue;
            TConnection* Core = Conns->GetItem(I);
            // The list is made at the first core, so a selection without cables adds no empty undo
            // step. The cores removed after it go into the same list and form one step.
            if (!Step)
                Step = std::make_unique<TUndoList>(-1);
            // Asked while the core is still on its cable; after the removal the answer could
            // differ.
            const bool WithRef = Core->Reference() != nullptr;
            Step->RemoveCableCore(W.DrawControl(), Cable, Core, Page);
            if (WithRef)
                W.Drawing()->UpdateReference(W.DrawControl(), false, Cable, 0, Page);
        }
        if (Step) {
            // The collected list goes to the main undo list as one item, and release gives up the
            // ownership held here.
            W.MainUndoList()->AddUndoItem(uf_List, Page, Step.release(), nullptr);
            W.ClearSelectStatus(true);
            W.FileHasChanged();
        } else {
            // No core was removed, so the selection stays and gets back the highlight taken off
            // above.
            S.HighLight(W.DrawControl());
        }
        return;
    }
    TGdrSymbol* Cable = S.ConnSymbol;
    TConnection* Core = S.CurConnection;
    if (S.MultiSelect || !Core || !Cable || Cable->SymbolType1() != st_Cable)
        return;
    // Cable and Core are held in locals, because this call resets the status they were read from.
    W.ClearSelectStatus(true);
    TitleNextStep(W, 817, 2327, ConnectionTitleText(Cable, *Core));
    const bool WithRef = Core->Reference() != nullptr;
    W.MainUndoList()->RemoveCableCore(W.DrawControl(), Cable, Core, Page);
    if (WithRef)
        W.Drawing()->UpdateReference(W.DrawControl(), false, Cable, 0, Page);
    W.FileHasChanged();
}

void DeleteOrCut(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    if (!W.MainUndoList() || !W.CurPage())
        return;
    // In symbol design whole pins are deleted; elsewhere the pins belong to placed symbols, and
    // RemoveCores decides what may go.
    if (W.InDesignSymbol()) {
        if (S.ConnectionHighLighted() || S.MultiSelect)
            DeleteInDesign(C);
        return;
    }
    RemoveCores(C);
}

// Works in two calls. The first, in M_Normal, hangs the pin on the cursor and sets M_Move; the
// second, in M_Move, drops it at C.Point. A right button in the second call changes nothing.
void Move(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    const bool Design = W.InDesignSymbol();
    // Pins of placed symbols can be moved but not dragged: outside symbol design only cf_Move gets
    // past this line.
    if ((!Design && C.Func != cf_Move) || (!S.CurConnection && !S.MultiSelect))
        return;
    if (S.MultiSelect) {
        HandleAreaCommand(W, C.Point, C.Func, C.Button);
        return;
    }
    TConnection* Conn = S.CurConnection;
    // A drag may start on a pin that is not highlighted, a move may not.
    if (!S.ConnectionHighLighted() && C.Func != cf_Drag)
        return;
    if (W.CommandMode() == M_Normal) {
        // A move can be started away from the pin, so the cursor is brought to it. A drag leaves
        // the cursor where it is.
        if (C.Func == cf_Move) {
            W.MoveCursorTo(Conn->Position());
            W.SetLastPointed(Conn->Position());
        }
        W.SetCommandMode(M_Move);
        StartConnectionRubberBand(W, Conn);
        W.SetDrawActive(true);
        W.SetRefOrigo(Conn->Position());
        return;
    }
    if (W.CommandMode() != M_Move || C.Button == mbRight || !W.MainUndoList())
        return;
    W.SetCommandMode(M_Normal);
    W.SetRubberBand(false);
    TGdrSymbol* Owner = Design ? nullptr : S.ConnSymbol;
    if (!Owner) {
        TitleNextStep(W, 352, 790, ConnectionTitleText(nullptr, *Conn));
        S.MoveConnection(W.DrawControl(), C.Point, !Design, W.MouseSnap(), W.MainUndoList());
    } else {
        TitleNextStep(W, 352, 790, ConnectionTitleText(Owner, *Conn));
        T3DLongPoint P = C.Point;
        // The pin stays on its symbol's box.
        Owner->AlignPointToSymbolBox(P, W.MouseSnap());
        // P already lies on the box, aligned with the mouse snap. The move therefore gets a snap
        // built with 0, so that the full mouse snap is not applied a second time.
        S.MoveConnection(W.DrawControl(), P, true, InitSnap(0, W.MouseSnap().XYDirection),
                         W.MainUndoList());
    }
    W.ClearSelectStatus(false);
    W.SetDrawActive(false);
    W.ClearRefOrigo();
    W.SetHint(String());
    W.FileHasChanged();
}

void Copy(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    if (!W.InDesignSymbol())
        return;
    if (S.MultiSelect) {
        HandleAreaCommand(W, C.Point, cf_Copy, C.Button);
        return;
    }
    TConnection* Conn = S.ConnectionHighLighted() ? S.CurConnection : nullptr;
    if (!Conn)
        return;
    // Read now, because the selection is cleared before OfferCopy needs the page.
    TDocPage* SelectPage = S.SelectPage;
    StartCopyAt(W, Conn->Position());
    std::unique_ptr<TConnection> Copy(Conn->Copy());
    // The window takes over the copy below. Raw stays valid after the move, since only the
    // ownership changes hands.
    TConnection* Raw = Copy.get();
    W.SetCurrentConn(std::move(Copy));
    StartConnectionRubberBand(W, nullptr);
    W.ClearSelectStatus(true);
    OfferCopy(W, *Raw, SelectPage, Byte(c_Symbol));
}

void Paste(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    IDocWindowHost* Host = DocWindowHost();
    if (!W.InDesignSymbol() || !Host || !Host->PasteObject().Object)
        return;
    W.SetDragEnabled(false);
    // The paste object may be of another kind, and then the command ends here. A pin is copied, so
    // the host's object remains for the next paste.
    const auto* From = dynamic_cast<const TConnection*>(Host->PasteObject().Object);
    if (!From)
        return;
    W.SetCurrentConn(std::unique_ptr<TConnection>(From->Copy()));
    W.SetDrawActive(true);
    StartConnectionRubberBand(W, nullptr);
    W.ClearSelectStatus(true);
    W.SetEditMenu(0);
}

void Data(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    TSymbTextLink* Texts = W.SymbTextLink();
    TConnectionLink* Link = W.ConnectionLink();
    const auto& Dialog = Services().ShowDataDialog;
    // A selection made on a page other than the current one is not edited.
    if ((!S.CurConnection && !S.MultiSelect) || S.SelectPage != W.CurPage() || !Texts || !Link ||
        !Dialog || !W.MainUndoList())
        return;
    Texts->SetCompareData(false);
    Link->SetCompareData(false);
    const bool Multi = S.MultiSelect && S.CurArea && S.CurArea->Connections();
    // An area loads the links from its list of pins, a single pin from itself and its symbol.
    if (Multi) {
        Texts->GetConnections(S.CurArea->Connections(), S.SelectPage);
        Link->GetConnections(S.CurArea->Connections());
    } else {
        Texts->GetConnection(S.CurConnection, S.SelectPage);
        Link->GetConnection(S.CurConnection, S.ConnSymbol);
    }
    // The dialog works on the links and not on the pins, so cancelling leaves nothing to take
    // back.
    if (!Dialog(W, dm_Change))
        return;
    TitleNextStep(W, 717, 0,
                  Multi ? String() : ConnectionTitleText(S.ConnSymbol, *S.CurConnection));
    const TTextCountRec Rec = symtool::CountRec();
    TGdrSymbol* Owner = S.ConnSymbol;
    S.SetConnectionData(W.DrawControl(), *Texts, *Link, Rec.TextNoSys, Rec.TextCountInc,
                        W.InDesignSymbol(), W.MainUndoList());
    // Outside symbol design a changed pin name also concerns the references of the owning symbol.
    // They are renewed only if the pin has one or the drawing uses contact references.
    if (!W.InDesignSymbol() && Texts->NameChanged() && Owner &&
        (Link->WithRef() || ContactRefsOn(W.Drawing())))
        symtool::UpdateSymbolReference(W, Owner);
    if (!W.InDesignSymbol())
        RefreshTextLinkDialog(W);
    W.UpdateSymbolSpeedBar();
    W.FileHasChanged();
}

// ---------------------------------------------------------------- pin swap, align, space, count

void PinSwap(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    TConnection* C1 = S.CurConnection;
    if (!C1 || S.MultiSelect)
        return;
    // The first call draws a line from the selected pin and waits; the second, in M_PinSwop, looks
    // for the partner at C.Point.
    if (W.CommandMode() == M_Normal) {
        W.FreeRubberband();
        W.SetCommandMode(M_PinSwop);
        LineFigureFrom(W, C1->Position());
        W.SetHint(GetLanguageText(1418));
        return;
    }
    if (W.CommandMode() != M_PinSwop || C.Button == mbRight || !W.MainUndoList())
        return;
    TConnection* C2 = nullptr;
    TGdrSymbol* S2 = nullptr;
    TDocPage* Page = W.CurPage();
    if (W.InDesignSymbol()) {
        // In symbol design the partner is another pin of the page, so S2 stays null.
        C2 = FindPagePin(W, C.Point, -2);
    } else if (Page->Symbols()) {
        Integer FindLay = FindLayOf(W);
        // The symbol search can report a pin in C2 along with the symbol. For types not excluded
        // below, the symbol's own pins are searched again and that result replaces C2, even when
        // it is null.
        S2 = Page->Symbols()->PosFindSymbol(C.Point, UseZOf(W), Byte(ActiveLayer(W)), W.MouseSnap(),
                                            true, false, false, C2, FindLay);
        const TSymbolType T = S2 ? S2->SymbolType1() : st_None;
        // Branches and signals answer only with the pin the symbol search reported.
        const bool Excluded = T == st_Signal || T == st_WireNumber || T == st_TestPoint ||
                              T == st_MultiSignal || T == st_Branch;
        if (S2 && !Excluded && S2->HasConnections()) {
            Integer PinLay = -2;
            C2 = S2->Connections()->PosFindConnection(C.Point, UseZOf(W),
                                                      S2->Lay() == ActiveLayer(W),
                                                      Byte(ActiveLayer(W)), W.MouseSnap(), PinLay);
        }
    }
    // A miss, or a click on the first pin, leaves M_PinSwop on, so the next click can try again.
    if (!C2 || C2 == C1)
        return;
    W.SetCommandMode(M_Normal);
    W.SetRubberBand(false);
    // The title is made before the swap, while each pin still goes with its own symbol.
    TitleNextStep(W, 1417, 0, PinPairTitleText(S.ConnSymbol, S2, *C1, *C2));
    S.PinSwop(W.DrawControl(), C1, C2, S.ConnSymbol, S2, W.MainUndoList());
    W.ClearSelectStatus(true);
    W.FileHasChanged();
    W.SetHint(String());
}

void Align(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    if (!W.InDesignSymbol() || (!S.CurConnection && !S.MultiSelect))
        return;
    if (W.CommandMode() == M_Normal) {
        W.FreeRubberband();
        W.SetCommandMode(M_Align);
        // For a multiple selection the line starts at the area's first pin. Without such a pin the
        // mode is set back, or the next call would look for a target.
        TConnection* Ref = S.CurConnection;
        if (S.MultiSelect)
            Ref =
                S.CurArea && S.CurArea->Connections() ? S.CurArea->Connections()->First() : nullptr;
        if (!Ref) {
            W.SetCommandMode(M_Normal);
            return;
        }
        LineFigureFrom(W, Ref->Position());
        W.SetHint(Format(GetLanguageText(789), {GetLanguageTextNoHotkey(790)}));
        return;
    }
    if (W.CommandMode() != M_Align || C.Button == mbRight || !W.MainUndoList())
        return;
    TConnection* Target = FindPagePin(W, C.Point, -2);
    // A miss leaves M_Align on, so another click can name the target.
    if (!Target)
        return;
    W.SetCommandMode(M_Normal);
    W.SetRubberBand(false);
    if (S.MultiSelect) {
        TitleNextStep(W, 784, 790, String());
        S.AreaALign(W.DrawControl(), Target->Position(), so_Connections, false, W.MainUndoList());
    } else {
        // The larger offset stays: equal offsets take the target's X.
        T3DLongPoint P = S.CurConnection->Position();
        // Example: a pin at (10, 50) and a target at (12, 0) differ by 2 in X and 50 in Y. Y
        // stays, X is taken over, and the pin goes to (12, 50).
        ConstrainToOrthoDirection(false, d_XY, Target->Position(), P);
        TitleNextStep(W, 784, 2326, PinPairTitleText(nullptr, nullptr, *S.CurConnection, *Target));
        S.MoveConnection(W.DrawControl(), P, false, InitSnap(0, d_XY), W.MainUndoList());
    }
    W.ClearSelectStatus(false);
    W.SetHint(String());
    W.FileHasChanged();
}

void Space(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    if (!W.InDesignSymbol() || !S.MultiSelect || C.Button == mbRight || !S.CurArea ||
        !S.CurArea->Connections())
        return;
    // The pins are gathered as TMainObject pointers, because ObjectSpace is not limited to pins;
    // so_Connections names the kind.
    std::vector<TMainObject*> Objects;
    for (int I = 0; I < S.CurArea->Connections()->Count(); ++I)
        Objects.push_back(S.CurArea->Connections()->GetItem(I));
    TCommandMode Mode = W.CommandMode();
    W.ObjectSpace(Mode, Objects, so_Connections, C.Point);
    // The mode that ObjectSpace leaves in Mode becomes the window's mode, so it decides there
    // whether the command goes on.
    W.SetCommandMode(Mode);
}

void Count(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    const bool Up = C.Func == cf_CountUp;
    const TTextCountRec Rec = symtool::CountRec();
    // One counting step by the text settings, shared by the pin on the cursor and the selected
    // pin. Up comes from the function, so cf_CountDown counts back.
    const auto Next = [&](const String& AName) {
        return IncrementCounterText(AName, Up, Rec.TextNoSys, Rec.TextCountInc, false);
    };
    if (TConnection* Template = W.CurrentConn()) {
        // A pin still being placed: nothing to record.
        if (TPinTexts* Pin = Template->PinTexts())
            Pin->SetStringPinName(Next(Pin->StringPinName()));
        W.UpdateSymbolSpeedBar();
        return;
    }
    TConnection* Conn = S.CurConnection;
    // Only a single pin with a name text is counted; a multiple selection gives null and ends the
    // command.
    TGdrText* Name =
        Conn && !S.MultiSelect && Conn->PinTexts() ? Conn->PinTexts()->PinNameText() : nullptr;
    if (!Name || !W.MainUndoList())
        return;
    TitleNextStep(W, Up ? 2051 : 2052, 790, ConnectionTitleText(S.ConnSymbol, *Conn));
    // The new text is passed on together with the undo list, so the name must not be set here
    // directly.
    S.DoChangeText(W.DrawControl(), true, Next(Name->TheText()), Rec.TextNoSys, Name, nullptr,
                   W.MainUndoList());
    if (!W.InDesignSymbol() && ContactRefsOn(W.Drawing()))
        symtool::UpdateSymbolReference(W, S.ConnSymbol);
    W.UpdateSymbolSpeedBar();
    W.FileHasChanged();
}

// The router prepared for the pin's connection lines; nothing on ground-plane pages, with a
// router already there, or for a symbol that is no ordinary electric one.
void RouteConnection(TDocWindow& W, TConnection* AConn, TGdrSymbol* S, bool ADrawIt)
{
    TDocPage* Page = W.CurPage();
    if (!Page || Page->PageType() == pt_GroundPlane || W.Router() || !S || !AConn ||
        S->SymbolObjectType() != ot_Symbol || S->NotElectric())
        return;
    TDefsObject* D = Defs();
    W.SetRouter(WindowRouter(
        std::make_unique<TRouter>(W.DrawControl(), D ? D->RouterStatus() : Byte(0), psDot, 0)));
    TRouter* R = W.Router();
    // A router that cannot take the page or the pins is freed at once. If it stayed, the test of
    // W.Router() above would block the next attempt.
    if (!R->SetPage(Page, !W.Drawing()->MountingMode()) ||
        !R->SetConnections(S, AConn, T3DLongPoint{}, false)) {
        W.FreeRouter();
        return;
    }
    // The preview is drawn only when a route was found and the caller asked for it.
    if (R->Route(S->Position(), InitSnap(0, S->Orientation())) && ADrawIt)
        R->Draw();
}

void Routing(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    if (W.InDesignSymbol() || (!S.CurConnection && !S.MultiSelect))
        return;
    if (S.MultiSelect) {
        HandleAreaCommand(W, C.Point, C.Func, C.Button);
        return;
    }
    // cf_ActivRouter only prepares the router and shows its lines. cf_Route places them, with the
    // router already there or with a new one that is not drawn.
    if (C.Func == cf_ActivRouter) {
        RouteConnection(W, S.CurConnection, S.ConnSymbol, true);
        return;
    }
    if (!W.Router())
        RouteConnection(W, S.CurConnection, S.ConnSymbol, false);
    TRouter* R = W.Router();
    // An unfinished routing places nothing, and a router that exists stays with the window.
    if (!R || !R->RoutingDone() || !W.MainUndoList())
        return;
    S.UnHighLight(W.DrawControl());
    // The preview comes off the drawing before the real lines are placed.
    R->UnDraw();
    TitleNextStep(W, 1698, 2324, ConnectionTitleText(S.ConnSymbol, *S.CurConnection));
    if (const TRoutedLines* Lines =
            R->GetRoutedLines(RouterLineData(), W.LastLineData(), W.CurPage()))
        W.MainUndoList()->PlaceRoutedLines(W.DrawControl(), Lines, W.Drawing(), W.CurPage(),
                                           S.ConnSymbol);
    // Needed for the next pin too, since RouteConnection does nothing while the window has a
    // router.
    W.FreeRouter();
    W.ClearSelectStatus(false);
    W.FileHasChanged();
}

// The net functions from the selected pin of ConnSymbol.
void PinNet(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    TConnection* Pin = S.CurConnection;
    TGdrSymbol* Symbol = S.ConnSymbol;
    if (!Pin || S.MultiSelect)
        return;
    switch (C.Func) {
    case cf_ShowNet:
        nettool::OpenNetViewer(W, 0);
        break;
    case cf_ListNet:
        // The list is opened only for a pin with a label; without one the user gets a hint
        // instead.
        if (Pin->PinTexts() && !IsBlank(Pin->PinTexts()->PinLabel()))
            nettool::OpenNetViewer(W, 1);
        else
            Netgen::ShowNetHint(2);
        break;
    case cf_MarkNet: {
        // The net is looked up before the selection is cleared. On a ground-plane page it comes
        // from the schematic, by way of GetSchematicNetOfPin.
        TDocPage* Page = W.CurPage();
        std::unique_ptr<TNet> Net =
            Page && Page->PageType() == pt_GroundPlane
                ? Netgen::GetSchematicNetOfPin(W.Drawing(), Page, Symbol, Pin)
                : Netgen::GetNetAt(W.Drawing(), Page, Symbol, Pin);
        W.ClearSelectStatus(true);
        nettool::MarkNet(W, std::move(Net));
        break;
    }
    case cf_HiLiNet:
        // Pin is a local copy of the pointer, so it can still be used after the selection is
        // cleared.
        W.ClearSelectStatus(true);
        nettool::HighlightNet(W, Pin);
        break;
    default:
        // Dispatch sends five functions here and four have their own case, so this is cf_CheckNet.
        nettool::CheckNet(W, Symbol, Pin, true);
        break;
    }
}

void Dispatch(THandlerCall& C)
{
    // Functions without a case are ignored. A double click opens the data dialog just as cf_Data
    // does.
    switch (C.Func) {
    case cf_Point:
        Point(C);
        break;
    case cf_Draw:
        StartNewConnection(C);
        break;
    case cf_Cut:
    case cf_Delete:
        DeleteOrCut(C);
        break;
    case cf_Move:
    case cf_Drag:
        Move(C);
        break;
    case cf_Click:
        SelectClickedConnection(C);
        break;
    case cf_DblClk:
    case cf_Data:
        Data(C);
        break;
    case cf_Copy:
        Copy(C);
        break;
    case cf_CopyClipBrd:
        // Only a multiple selection goes to the clipboard; for a single pin the command does
        // nothing.
        if (Sel(C.Window).MultiSelect)
            HandleAreaCommand(C.Window, C.Point, cf_CopyClipBrd, C.Button);
        break;
    case cf_Paste:
        Paste(C);
        break;
    case cf_Sweep:
    case cf_SelectAllHeight:
    case cf_SelectAllLay:
    case cf_SelectAllPage:
        AreaSelect(C);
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
    case cf_PinSwop:
        PinSwap(C);
        break;
    case cf_CountUp:
    case cf_CountDown:
        Count(C);
        break;
    case cf_ActivRouter:
    case cf_Route:
        Routing(C);
        break;
    case cf_ShowNet:
    case cf_ListNet:
    case cf_MarkNet:
    case cf_HiLiNet:
    case cf_CheckNet:
        PinNet(C);
        break;
    default:
        break;
    }
}

} // namespace

String ConnectionTitleText(const TGdrSymbol* ASymbol, const TConnection& AConnection)
{
    const String P = PinNameOf(AConnection);
    // Symbol and pin name identify a pin by themselves. If either is missing, the shortened name
    // in quotes is followed by the position, so a pin without a name can still be recognised.
    if (ASymbol && ASymbol->SymbolTexts() && !IsBlank(P))
        return JoinWithColon(ASymbol->SymbolTexts()->StringName(), P);
    const T3DLongPoint Pos = AConnection.Position();
    return QStringLiteral("%1 %2").arg(QuoteShortened(P, 5), FormatPointPairText(Pos.X, Pos.Y));
}

String PinPairTitleText(const TGdrSymbol* S1, const TGdrSymbol* S2, const TConnection& C1,
                        const TConnection& C2)
{
    const auto Side = [](const TGdrSymbol* S, const TConnection& C) {
        // A pin without texts shows as two quotes, one with an empty name as nothing. Pins 3 and 5
        // without symbols give 3 > 5.
        String A = C.PinTexts() ? PinNameOf(C) : QStringLiteral("\"\"");
        if (S && S->SymbolTexts())
            A = JoinWithColon(S->SymbolTexts()->StringName(), A);
        return A;
    };
    return Side(S1, C1) + QStringLiteral(" > ") + Side(S2, C2);
}

void SetConnectionToolServices(TConnectionToolServices AServices)
{
    // Replaces the whole set: a callback left unset in AServices is unset afterwards, even if it
    // was there before.
    Services() = std::move(AServices);
}

const TConnectionToolServices& ConnectionToolServices()
{
    return Services();
}

bool AskNewConnectionData(TDocWindow& AWindow, TDataDlgMode AMode, TConnection& AConnection,
                          TDocPage* APage, TGdrSymbol* ASymbol)
{
    TSymbTextLink* Texts = AWindow.SymbTextLink();
    TConnectionLink* Link = AWindow.ConnectionLink();
    const auto& Dialog = Services().ShowDataDialog;
    // Without a dialog or links there is nothing to ask, and true lets the caller go on with the
    // data as it is. False means that the dialog was not accepted.
    if (!Dialog || !Texts || !Link)
        return true;
    Texts->SetCompareData(false);
    Link->SetCompareData(false);
    Texts->GetConnection(&AConnection, APage);
    Link->GetConnection(&AConnection, ASymbol);
    if (!Dialog(AWindow, AMode))
        return false;
    // Only an accepted dialog gets this far, so a cancelled one leaves the pin unchanged.
    Texts->SetConnection(&AConnection);
    Link->SetConnection(&AConnection, ASymbol, AWindow.InDesignSymbol());
    AWindow.UpdateSymbolSpeedBar();
    return true;
}

void HandleConnectionCommand(TDocWindow& AWindow, const std::optional<T3DLongPoint>& APoint,
                             TCommFunc AFunc, TMouseButton AButton)
{
    RunHandlerFrame(
        AWindow, APoint, AFunc, AButton,
        [](THandlerCall& C) {
            // The commands read SelectStatus and CurPage mostly without testing them and rely on
            // this check. It also keeps the symbol types of NoPinDesign from pin editing.
            return C.Window.SelectStatus() && C.Window.CurPage() && !NoPinDesign(C.Window);
        },
        &Dispatch);
}
