// The click that places the attached symbol: the checks, the naming, the data step, the
// undoable placement with routed lines, and what signals, wire numbers, cables and bus bars
// leave armed afterwards.

#include "connectivity/NetgenList.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "editing/MainUndoList.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "foundation/ProgramState.h"
#include "handlers/HandlerServices.h"
#include "handlers/SymbolRoutines.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "links/SymbTextLink.h"
#include "links/SymbolLink.h"
#include "model/DrawControl.h"
#include "model/GdrText.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "model/WireNoData.h"
#include "previews/RegisterPreviews.h"
#include "previews/Router.h"
#include "selection/SelectStatus.h"
#include "symbols/Connections.h"
#include "symbols/DataFields.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"

#include <memory>

namespace symtool {

// Null when the symbol has no texts, or when its texts have no name text.
TGdrText* NameTextOf(TGdrSymbol& S)
{
    return S.SymbolTexts() ? S.SymbolTexts()->NameText() : nullptr;
}

// Does nothing for a symbol without a name text, so the naming steps can call it for any symbol
// type.
void SetNameOf(TGdrSymbol& S, const String& AName)
{
    if (TGdrText* T = NameTextOf(S))
        T->SetTheText(AName);
}

// Both the drawing's setting and the symbol's own flag must be on. PlaceClick also asks this after
// a placement: a name that comes from the place is not counted on for the next symbol. A drawing
// must be open.
bool CurrentPathNamed(TDocWindow& W, const TGdrSymbol& S)
{
    return W.Drawing()->CurrentPathNaming && S.CurrentPathSymbol();
}

// The page's current-path name for the symbol's place.
void CurrentPathNaming(TDocWindow& W, TGdrSymbol& S, const T3DLongPoint& APos)
{
    if (!CurrentPathNamed(W, S) || !W.CurPage())
        return;
    String Name;
    // When the page gives no name the symbol keeps the one it has.
    if (!W.CurPage()->GetCurrentPathName(W.Drawing()->NameFormat(), NameOf(S), Name, APos))
        return;
    SetNameOf(S, Name);
}

namespace {

// A router that undrew itself for the placement is switched on and drawn again unless the
// placement went through, also when an exception passes.
class TRouterBack {
public:
    explicit TRouterBack(TDocWindow& W) : FWindow(W) {}
    ~TRouterBack()
    {
        // The router is asked of the window again here, not kept from the start, because the
        // placement may have freed or replaced it. DrawingOff() shows whether it was hidden at
        // all.
        TRouter* R = FWindow.Router();
        if (Placed || !R || !R->DrawingOff())
            return;
        R->SetDrawingOff(false);
        R->Draw();
    }
    bool Placed = false;

private:
    TDocWindow& FWindow;
};

// Ok false stops the placement. FoundExisting without Adopted means that the user declined the
// number found, and it is passed on to the data dialog. Adopted makes PlaceClick skip the data
// step.
struct TWireNumberStep {
    bool Ok = true;
    bool FoundExisting = false;
    bool Adopted = false;
};

// The number of the line under the point: an existing one when the user takes it, else the
// next free one from the start value.
TWireNumberStep WireNumberNaming(TDocWindow& W, TGdrSymbol& S, const T3DLongPoint& APos)
{
    TWireNumberStep R;
    TDocPage* Page = W.CurPage();
    TDrawing* D = W.Drawing();
    TWireNoData* Data = D->WireNoData();
    if (Page && Page->Lines()) {
        T3DLongPoint P = APos;
        TJoinPoint* Hit = nullptr;
        bool StartOfSeg = false, PointHit = false;
        Integer FindLay = -2;
        TGdrLine* Line = Page->Lines()->PosFindLineAndPoint(
            P, W.DrawControl()->ISOmetric(), Byte(ActiveLayer(W)), W.MouseSnap(), W.MouseSnap(),
            1.0, fm_Electrical, Hit, StartOfSeg, PointHit, FindLay, 0);
        // Such a line takes no wire number, so the click is refused before any search or naming.
        if (Line && Line->WithOutWireNo()) {
            MessageDlgOk(ProgramTitle(), GetLanguageText(3030), mtError);
            R.Ok = false;
            return R;
        }
        if (Line) {
            // The search starts at the point that was hit, if there is one, otherwise at the first
            // or last point of the line as StartOfSeg tells.
            TJoinPoint* End = StartOfSeg ? Line->Point(0) : Line->Point(Line->Count() - 1);
            if (Hit)
                End = Hit;
            TGdrSymbol* Found = Netgen::FindFirstWireNumberAt(D, Page, End, false, true);
            // With single-wire numbering a second search starts from the other end. If the first
            // began at an inner point, that is not Point(0), so the second begins at Point(0).
            if (!Found && Data && Data->SingleWire())
                Found = Netgen::FindFirstWireNumberAt(
                    D, Page,
                    End == Line->Point(0) ? Line->Point(Line->Count() - 1) : Line->Point(0), false,
                    true);
            if (Found && Found != &S) {
                R.FoundExisting = true;
                const String Name =
                    Found->SymbolTexts() ? Found->SymbolTexts()->StringFullName() : String();
                // Either answer ends the naming here. After a no the symbol keeps the name it came
                // with, and no free number is looked up.
                if (AskYesNo(ProgramTitle(), Format(GetLanguageText(1657), {Name}), mtConfirmation,
                             true) == 1) {
                    R.Adopted = true;
                    S.AdoptFullNameFrom(Found, D);
                }
                return R;
            }
        }
    }
    // With a manual format, or no wire number data, the name is left alone and Ok stays true, so
    // the data step can still ask for one.
    if (!Data || Data->ManualFormat())
        return R;
    const TTextCountRec Rec = CountRec();
    // The formatted start value is what the search for the next free name is based on; the page
    // number goes into the format.
    const String First =
        Data->FormatWireNumber(Data->StartValue(), Page ? Page->PageNumber() : String());
    SetNameOf(S, D->GetNewName({ot_WireNumber}, {}, gs_NextFree, false, false, false, String(),
                               First, String(), Rec.TextNoSys, Rec.TextCountInc, st_WireNumber));
    S.SetNotWritten(true);
    return R;
}

// The other wire numbers of the potential take the new number, in the placement's step.
void RenamePotentialWireNumbers(TDocWindow& W, TGdrSymbol& P)
{
    TDrawing* D = W.Drawing();
    TSymbTextLink* Link = W.SymbTextLink();
    // Runs only when the text link is set to change names everywhere, and not with single-wire
    // numbering. The search starts from the symbol's first connection, so there must be one.
    if (!Link || !Link->ChangeAllType.Contains(stt_SymbolName) || !D->WireNoData() ||
        D->WireNoData()->SingleWire() || !P.Connections() || P.Connections()->Count() == 0)
        return;
    TMainUndoList* History = W.MainUndoList();
    // The placement has just been made, so the last undo list is its step, and the renames are
    // undone together with it. This must therefore run before anything else opens a new step.
    TUndoList* Step = History ? History->GetLastUndoList() : nullptr;
    TDocPage* Owner = W.CurPage();
    for (TObject* O : Netgen::FindPotentialWireNumbers(D, D, P.Connections()->GetItem(0), true)) {
        // The list mixes pages and symbols, and a page stands before its own symbols. In the order
        // page 3, A, B, page 5, C the undo entries of A and B get page 3 and that of C gets page
        // 5. Symbols before the first page entry count as the current page's.
        if (auto* Page = dynamic_cast<TDocPage*>(O)) {
            Owner = Page;
            continue;
        }
        auto* Other = dynamic_cast<TGdrSymbol*>(O);
        if (!Other || Other == &P)
            continue;
        const bool Shown = Owner == W.CurPage();
        if (Shown)
            Other->UnDraw(W.DrawControl());
        // The copy must be taken before the new name is adopted, or undo would bring back the new
        // name.
        if (Step)
            Step->AddUndoItem(uf_Change, Owner, Other, Other->Copy());
        Other->AdoptFullNameFrom(&P, D);
        if (Shown)
            Other->Draw(W.DrawControl());
    }
}

// The placement of P (a copy of the attached symbol, or the symbol itself); false when a check
// refused it.
bool PlaceSymbol(THandlerCall& C, std::unique_ptr<TGdrSymbol> AP)
{
    TDocWindow& W = C.Window;
    TDrawing* D = W.Drawing();
    TDocPage* Page = W.CurPage();
    TMainUndoList* History = W.MainUndoList();
    TGdrSymbol* S = W.CurrentSymbol();
    TGdrSymbol& P = *AP;
    const TTextCountRec Rec = CountRec();
    if (P.SymbolType1() == st_Cable || P.SymbolType1() == st_BusBar)
        P.StripConnections();
    // Signals take a short way of their own: no group index, name check, data field check or
    // routing. The undo list's signal data carry the window's signal symbol.
    if (P.SymbolType1() == st_Signal) {
        TitleNextStep(W, 2317, PlaceKindText(P), P.UndoName());
        TUndoList::TSignalData Signal{String(), String(), W.SignalData().SignalSymbol};
        TGdrSymbol* Placed = AP.release();
        History->PlaceSignal(W.DrawControl(), Placed, D, Page, Signal, C.Point, W.MouseSnap(),
                             true);
        if (W.SignalData().WithRef)
            UpdateSymbolReference(W, Placed);
        W.SetHitLines({true, Placed});
        AddNetSymbol(C, Placed);
        W.FileHasChanged();
        return true;
    }
    // The attached symbol gets the same index as the placed one, so the copy made at the next
    // click starts from it.
    if (W.NewGroupIndex() != 0 && P.SymbolTexts()) {
        const Integer Index = D->GetNextGroupIndex(P.SymbolTexts()->StringFullName());
        P.SetMainGroupIndex(Index);
        if (S)
            S->SetMainGroupIndex(Index);
    }
    String Name = NameOf(P);
    // A name with a question mark is unfinished and goes to GetNewName; any other is kept, an
    // empty one included. K1 stays as it is, K? is completed. Among the finished names only a
    // relay's is checked for use, and the check's Name is written back.
    if (!Name.contains(u'?')) {
        if (P.SymbolType1() == st_Relay) {
            if (!D->CheckRelayNotUsed(NameTextOf(P), Name, Rec.TextNoSys, String()))
                return false;
            SetNameOf(P, Name);
        }
    } else {
        auto* Text = dynamic_cast<TNameText*>(NameTextOf(P));
        SetNameOf(P, D->GetNewName({ot_Symbol}, {}, gs_Same, false, false, false,
                                   Text ? Text->GetStringRefIDBasicFormat() : String(), Name,
                                   String(), Rec.TextNoSys, 1, st_Normal));
    }
    // The last check that can refuse. Up to here AP still owns the symbol, so returning false
    // frees it and nothing goes onto the page.
    if (P.DataFields() && P.DataFields()->Count() > 0 &&
        !D->CheckProjectAndPageDataFields(false, &P, true))
        return false;
    const TRoutedLines* Routed = nullptr;
    if (TRouter* R = W.Router()) {
        // The router has been following the attached symbol and is switched to the one being
        // placed. If any of the three calls fails Routed stays null and the symbol is placed
        // without lines.
        if (R->SetConnections(&P, nullptr, T3DLongPoint{}, false) &&
            R->Route(C.Point, W.MouseSnap()) && R->RoutingDone())
            Routed = R->GetRoutedLines(RouterLineData(), W.LastLineData(), Page);
    }
    TitleNextStep(W, 2317, PlaceKindText(P), P.UndoName());
    // From here the history has the symbol and AP is empty, which is why every check has to come
    // earlier.
    TGdrSymbol* Placed = AP.release();
    const bool ObjectSnap = W.UseSymbolObjectSnap();
    // With object snap the window's override point replaces the click, and the value At holds
    // after the placement is stored back there. The flag in front of Routed is true only for a
    // plain click, with neither object snap nor routed lines.
    T3DLongPoint At = ObjectSnap ? W.SymbolSnapOveridePoint() : C.Point;
    History->PlaceSymbol(W.DrawControl(), true, Placed, D, Page, At, Byte(ActiveLayer(W)),
                         W.MouseSnap(), !ObjectSnap && !Routed, Routed, ObjectSnap);
    if (ObjectSnap)
        W.SetSymbolSnapOveridePoint(At);
    AddNetSymbol(C, Placed);
    UpdateSymbolReference(W, Placed);
    if (Placed->SymbolType1() == st_WireNumber)
        RenamePotentialWireNumbers(W, *Placed);
    W.SetRefOrigo(Placed->Position());
    // The router goes back to the attached symbol, ready for the next click; until now it held the
    // connections of the placed one.
    if (TRouter* R = W.Router(); R && S) {
        R->SetPage(Page, !D->MountingMode());
        R->SetConnections(S, nullptr, T3DLongPoint{}, false);
    }
    ObjectListNotify(W, 2, 0, Placed);
    W.FileHasChanged();
    return true;
}

} // namespace

// Follows the placement of a signal that met no line: the line tool takes over and gets the same
// point as its first click. The command is changed and electric lines are switched on before the
// line handler is called, so that the line starts under the right settings.
void SwitchToLineDrawing(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    W.ChangeCommand(c_Line, false);
    W.SetAutoCommand(c_Symbol);
    if (!W.ElectricLines())
        W.FunctionsElectricLinesClick(nullptr);
    if (HasCommandHandler(hk_Line))
        CallCommandHandler(hk_Line, W, C.Point, cf_Point, C.Button);
    else
        LogMessage(QStringLiteral("The line tool is not available: no line starts at the signal"));
}

// The data step: the links take the symbol, the data dialog may change them, and on OK the
// symbol takes the links. False when the dialog was cancelled.
bool PrepareSymbolData(TDocWindow& W, bool FromDataCommand, bool DialogFlags, bool Ask,
                       bool KeepRefID, TDocPage* APage, TGdrSymbol& S)
{
    const TSymbolType T = S.SymbolType1();
    // These types have no data step; true lets the caller go on with the symbol unchanged.
    if (T == st_Insertion || T == st_Measure || T == st_Branch)
        return true;
    TSymbolLink* Link = W.SymbolLink();
    TSymbTextLink* Texts = W.SymbTextLink();
    if (!Link || !Texts)
        return true;
    Link->SetCompareData(false);
    Texts->SetCompareData(false);
    Link->GetSymbol(&S);
    Texts->GetSymbol(&S, APage);
    Texts->GetConnTexts(&S);
    Texts->GetSymbolDataFields(&S);
    TDefsObject* Defaults = Defs();
    if (!FromDataCommand) {
        // Ask can only be turned off in this block, never on. The dialog needs the caller's wish,
        // the default to ask for names, no identical copy and no automatic name. Without the
        // defaults object it is not shown; the data command keeps the caller's value.
        if (!(Defaults && Defaults->AskForSymbolName()) ||
            (W.IsCopy() && W.LastCopyWasIdenticalCopy()))
            Ask = false;
        IDocWindowHost* Host = DocWindowHost();
        if (Host && Host->ActionChecked(ci_FunctionsAutoName) &&
            (S.SymbolObjectType() == ot_Symbol || S.SymbolObjectType() == ot_Cable) &&
            !(W.FromPickMenu() && W.NewGroupIndex() == 0)) {
            const TTextCountRec Rec = CountRec();
            Texts->SetAssignData(true);
            // The name goes into the link, not the symbol, and so must come after GetSymbol has
            // loaded the link. It reaches the symbol with SetSymbol further down.
            Texts->SetName(W.Drawing()->GetNewName({S.SymbolObjectType()}, {}, gs_NextFree, false,
                                                   false, false, String(), NameOf(S), String(),
                                                   Rec.TextNoSys, 1, S.SymbolType1()));
            Ask = false;
        }
    }
    (void)KeepRefID;
    bool Agreed = true;
    TSymbolDataRequest Request;
    Request.Symbol = &S;
    Request.Page = APage;
    Request.FromDataCommand = FromDataCommand;
    Request.FoundExistingWireNumber = DialogFlags;
    // Without a registered dialog Agreed stays true, and the links are written back as they are.
    if (Ask)
        if (const auto& Dialog = SymbolToolServices().ShowDataDialog)
            Agreed = Dialog(W, Request);
    // Stands before the first write to the symbol, so a cancelled dialog leaves it as it came in.
    if (!Agreed)
        return false;
    const TTextCountRec Rec = CountRec();
    Link->SetSymbol(&S);
    Texts->ClearLinkedTexts();
    Texts->SetSymbol(Rec.TextNoSys, W.Drawing(), &S);
    Texts->SetConnTexts(&S);
    Texts->SetSymbolDataFields(&S, false);
    // An ungrouped symbol with an article starts a group: PlaceSymbol sees the index is no longer
    // 0 and takes a real group index from the drawing. An article text of blanks alone does not
    // count.
    if (Request.OutFlag && S.SymbolObjectType() == ot_Symbol && T != st_Terminal &&
        S.MainGroupIndex() == 0 && S.SymbolTexts() &&
        !S.SymbolTexts()->GetSymbStringText(tt_SymbolArticle).trimmed().isEmpty())
        W.SetNewGroupIndex(1);
    W.UpdateSymbolSpeedBar();
    return true;
}

// One click from the checks to the follow-up command. A copy of the attached symbol is named,
// passed through the data step and handed to PlaceSymbol. A picked component is detached
// afterwards; otherwise the attached symbol stays and is made ready for the next click.
void PlaceClick(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TGdrSymbol* S = W.CurrentSymbol();
    TDocPage* Page = W.CurPage();
    if (!S || !Page || !W.MainUndoList())
        return;
    // Tested before the router is hidden or a copy made, so a refusal has nothing to put back.
    if (Page->Symbols() &&
        Page->Symbols()->CheckSymbolOnSymbol(S, C.Point, Byte(ActiveLayer(W)), W.MouseSnap(),
                                             W.UseSymbolObjectSnap())) {
        ErrorMessageBox(GetLanguageText(944));
        return;
    }
    // The right button places nothing; it only brings back a router whose drawing was switched
    // off.
    if (C.Button == mbRight) {
        if (TRouter* R = W.Router(); R && R->DrawingOff()) {
            R->SetDrawingOff(false);
            R->Draw();
        }
        return;
    }
    // Stands before the router is hidden, so each later way out, an exception included, passes its
    // destructor.
    TRouterBack RouterBack(W);
    if (TRouter* R = W.Router(); R && R->Visible()) {
        R->UnDraw();
        R->SetDrawingOff(true);
    }
    // Settled before the data step, which may itself set the new group index; asked later, the
    // answer could change in the middle of the click.
    const bool PickComponent = W.FromPickMenu() && (W.NewGroupIndex() != 0 || W.FromCompList() ||
                                                    S->MainGroupIndex() != 0);
    // The checks and the data step work on a copy: a refusal leaves the attached symbol as it
    // was.
    std::unique_ptr<TGdrSymbol> Work(S->Copy());
    bool Placed = false;
    // Work is empty once it has been moved into PlaceSymbol, so P keeps the address. After a
    // refusal the symbol is gone, and P may therefore be used only where Placed is true.
    TGdrSymbol* P = Work.get();
    bool Agreed = true;
    if (PickComponent) {
        const TSymbolType T = S->SymbolType1();
        // Other picked components keep the name and data they already have and go straight to the
        // placement.
        if (W.NewGroupIndex() != 0 || T == st_Support || T == st_PlcRef || T == st_Plc ||
            S->SymbolType2() == st_Plc) {
            CurrentPathNaming(W, *Work, C.Point);
            W.CheckNamePreChar(Work.get());
            if (T != st_NoneElectric)
                Agreed = PrepareSymbolData(W, false, false, !W.FromPlaceAccessory(),
                                           W.NewGroupIndex() == 0, Page, *Work);
            if (Agreed && T == st_Support)
                W.SetNewGroupIndex(1);
        }
        Placed = Agreed && PlaceSymbol(C, std::move(Work));
        if (Placed) {
            // The symbol itself went onto the page: nothing stays attached.
            W.SetCurrentSymbol(nullptr);
            W.SetRubberBand(false);
            W.SetDrawActive(false);
            // The name is read from P, because the attached symbol was given up just above and S
            // must no longer be used.
            if (P->SymbolTexts())
                W.SetLastShowAvail(P->SymbolTexts()->StringFullName(), -1);
            W.SetHint(String());
        }
    } else {
        TWireNumberStep Wire;
        if (S->SymbolType1() == st_WireNumber) {
            Wire = WireNumberNaming(W, *Work, C.Point);
        } else {
            CurrentPathNaming(W, *Work, C.Point);
            W.CheckNamePreChar(Work.get());
        }
        Agreed = Wire.Ok;
        // An identical copy keeps its data, and an adopted wire number keeps the name just taken
        // over, so neither goes through the data step.
        if (Agreed && !((W.IsCopy() && W.LastCopyWasIdenticalCopy()) || Wire.Adopted)) {
            // Here the texts only pass through the link and back. There is no dialog, so this way
            // cannot be refused.
            if (S->SymbolType1() == st_NoneElectric) {
                if (TSymbTextLink* Texts = W.SymbTextLink()) {
                    Texts->SetCompareData(false);
                    Texts->GetSymbol(Work.get(), Page);
                    Texts->ClearLinkedTexts();
                    Texts->SetSymbol(CountRec().TextNoSys, W.Drawing(), Work.get());
                }
            } else {
                Agreed = PrepareSymbolData(W, false, Wire.FoundExisting, !W.FromPlaceAccessory(),
                                           false, Page, *Work);
            }
        }
        Placed = Agreed && PlaceSymbol(C, std::move(Work));
        if (Placed) {
            TSymbTextLink* Texts = W.SymbTextLink();
            // The attached symbol gets the name for the next click, worked out from the name
            // actually placed, which the dialog or the checks may have changed.
            if (!CurrentPathNamed(W, *S) && Texts && Texts->GetNameMode != gs_Same) {
                const TTextCountRec Rec = CountRec();
                SetNameOf(*S, W.Drawing()->GetNewName({S->SymbolObjectType()}, {},
                                                      Texts->GetNameMode, false, false, false,
                                                      String(), NameOf(*P), String(), Rec.TextNoSys,
                                                      Rec.TextCountInc, S->SymbolType1()));
            }
            if (W.SymbolLink()) {
                W.SymbolLink()->SetCompareData(false);
                W.SymbolLink()->GetSymbol(P);
            }
            W.UpdateSymbolSpeedBar();
        }
    }
    // Set only after the whole placement, so a refusal or an exception before this point still
    // brings the router's preview back.
    RouterBack.Placed = Placed;
    if (Placed && P) {
        // Only a signal that touched no line goes on to line drawing; one placed on a line leaves
        // the symbol tool active.
        if (P->SymbolType1() == st_Signal && !P->AnyConnectedLines()) {
            SwitchToLineDrawing(C);
        } else if (P->SymbolType1() == st_Cable) {
            // Cores follow, each a click on a wire.
            ArmCorePlacement(W, P);
            W.SetDrawActive(false);
        } else if (P->SymbolType1() == st_BusBar && !W.IsCopy()) {
            ArmRail(W, P);
        }
    }
    // Without an attached symbol the group is finished. While one stays attached the index
    // remains, and the next placement takes a group index again.
    if (!W.CurrentSymbol())
        W.SetNewGroupIndex(0);
    // A temporary snap lasts for one click unless left Shift is still held. This part also runs
    // when the data step or a check refused the symbol, but not after the early returns for an
    // overlap or the right button.
    if (W.TempSnapChange() && !W.LShiftPressed())
        W.RestoreSnap();
    W.SetFromPlaceAccessory(false);
}

} // namespace symtool
