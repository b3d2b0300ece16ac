/*
 * Turns sweeps, select-all commands and name searches into the window's selection, and tells which
 * object the current command works on. The results live in the TSelectStatus that the window owns:
 * its area lists hold what a search found, and its current-object fields hold a single hit.
 * ObjectSelectArea drops the old selection where the mode allows it, runs the search, then sets
 * the multi-selection flags, highlights and fires the selection event. In a sweep, FindInBox may
 * reduce an area holding one object to a single selection, which then skips the multi flags. The
 * double-connection check and the name searches fill the same status by their own routes.
 */
#include "selection/WindowSelection.h"

#include "document/DocPage.h"
#include "docwindow/DocCommandServices.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "docwindow/DocWindowServices.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/Snap.h"
#include "model/Arcs.h"
#include "model/DrawControl.h"
#include "model/GdrText.h"
#include "model/SymbolTexts.h"
#include "symbols/Connections.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/ExtObj.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"

#include <QGuiApplication>

namespace {

// Layer 1 is the fallback for a window without a draw control, so callers need no null check.
Integer ActiveLay(const TDocWindow& AWindow)
{
    return AWindow.DrawControl() ? AWindow.DrawControl()->LayControl.ActiveLay : 1;
}

// A null list counts as 0, so the counts of lists that may not exist can be compared and added
// directly.
template <class L> int CountOf(const L* AList)
{
    return AList ? AList->Count() : 0;
}

// The owner of a symbol text: the figure's own texts, else the pin whose texts hold it. False
// when AFigure holds it nowhere.
template <class TFigure> bool TextOwnerIn(TFigure& AFigure, TGdrText* AText, TSelectStatus& S)
{
    // The figure's own text list is tried before its pins. S is written only on a hit; after a
    // miss RefObject and ObjectOwner keep what the caller put there, which is why ResolveTextOwner
    // sets them to null first.
    if (AFigure.SymbolTexts() && AFigure.SymbolTexts()->IndexOf(AText) >= 0) {
        S.RefObject = &AFigure;
        S.ObjectOwner = AFigure.SymbolTexts();
        return true;
    }
    for (int K = 0; AFigure.Connections() && K < AFigure.Connections()->Count(); ++K) {
        TConnection* C = AFigure.Connections()->GetItem(K);
        if (C && C->PinTexts() && C->PinTexts()->IndexOf(AText) >= 0) {
            S.RefObject = C;
            S.ObjectOwner = C->PinTexts();
            return true;
        }
    }
    return false;
}

// A text found alone becomes the single selection with the owner list it lies in.
void ResolveTextOwner(TDocWindow& AWindow, TSelectStatus& S, TGdrText* AText)
{
    // The page is used without a check, so callers must have a current page; ObjectSelectArea
    // returns early when there is none.
    TDocPage* Page = AWindow.CurPage();
    S.CurText = AText;
    S.IsSymbolText = AText->IsASymbolText();
    // All three references start as null because the search below fills only what it finds. The
    // symbol loop also uses a null RefParent as its sign to go on.
    S.RefParent = nullptr;
    S.RefObject = nullptr;
    S.ObjectOwner = nullptr;
    if (S.IsSymbolText && !AWindow.InDesignSymbol()) {
        // The page symbol (or its pin) that holds the text.
        TSymbols* Symbols = Page->Symbols();
        // The loop ends at the first symbol that holds the text, as RefParent is then set. For a
        // pin's text, RefParent is the symbol, RefObject the pin and ObjectOwner the pin's text
        // list.
        for (int I = 0; Symbols && I < Symbols->Count() && !S.RefParent; ++I)
            if (TextOwnerIn(*Symbols->Symbol(I), AText, S))
                S.RefParent = Symbols->Symbol(I);
        return;
    }
    if (S.IsSymbolText) {
        // The symbol being designed is the page itself; its own texts have no other owner.
        S.RefParent = Page;
        // TextOwnerIn reports the page itself as RefObject for the page's own texts, and that is
        // taken back to null here. A text on a pin keeps the pin as RefObject, and ObjectOwner
        // stays set in both cases.
        if (TextOwnerIn(*Page, AText, S) && S.RefObject == Page)
            S.RefObject = nullptr;
        return;
    }
    // A plain text is looked up among the page's texts first, then its data fields. If neither
    // list holds it, ObjectOwner stays null.
    if (Page->Texts() && Page->Texts()->IndexOf(AText) >= 0)
        S.ObjectOwner = Page->Texts();
    else if (Page->DataFields() && Page->DataFields()->IndexOf(AText) >= 0)
        S.ObjectOwner = Page->DataFields();
}

// The kinds of symbols the symbol bar's type filter lets a sweep or select-all take.
TSymbolSelectType ChosenSymbolKinds()
{
    // Without a host the filter falls back to index 0.
    const IDocWindowHost* Host = DocWindowHost();
    return SymbolSelectTypeOfIndex(Host ? Host->SymbolSelectTypeIndex() : 0);
}

// Runs the search for one kind of object, by object group when AObjGrp is positive. S must be the
// window's own select status, since ClearSelectStatus is called on the window between reading the
// hit from S and writing it back. ASingleSelect is only ever set to true here, so the caller must
// have set it to false.
void FindInBox(TDocWindow& AWindow, TSelectStatus& S, Integer AObjGrp, bool& ASingleSelect,
               TSelectObject AKind, TMainTextType AWasType)
{
    TDocPage* Page = AWindow.CurPage();
    const bool Group = AObjGrp > 0;
    // A group search goes by membership and not by position, so the area is marked as not valid
    // before the lists are filled.
    if (Group)
        S.CurArea->SetAreaValid(false);
    switch (AKind) {
    case so_All:
        if (Group) {
            S.FindSymbolsInObjGrp(Page, AObjGrp);
            S.FindLinesInObjGrp(Page, AObjGrp);
            S.FindTextsInObjGrp(Page, AObjGrp);
            S.FindDataFieldsInObjGrp(Page, AObjGrp);
            S.FindArcsInObjGrp(Page, AObjGrp);
        } else {
            S.AreaFind(Page, AWindow.InDesignSymbol());
        }
        break;
    case so_Lines:
        if (Group)
            S.FindLinesInObjGrp(Page, AObjGrp);
        else
            S.AreaFindLines(Page, false);
        // Runs after either search, on the lines just found. Lines are not reduced to a single
        // selection here: one swept line stays an area selection with one entry.
        S.CheckSignalsJoint(Page);
        break;
    case so_Symbols:
        if (Group) {
            // The Ctrl key is read at the moment the sweep ends, not when it began. With it held,
            // connections are taken along with symbols and the symbol bar's type filter is not
            // applied.
            S.FindSymbolsInObjGrp(Page, AObjGrp);
        } else if (QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier)) {
            S.AreaFindConnsAndSymbs(Page, false);
            S.AreaBox = true;
        } else {
            S.AreaFindSymbols(Page, false, ChosenSymbolKinds());
        }
        // Connections must be absent too: a Ctrl sweep that finds 1 symbol and 2 connections stays
        // an area selection, while 1 symbol alone becomes CurSymbol.
        if (CountOf(S.CurArea->Symbols()) == 1 && CountOf(S.CurArea->Connections()) == 0) {
            // The pointer is taken out of the area list before the status is cleared, and the
            // single-selection fields are written after it. The text, arc and connection cases
            // below keep the same order.
            TGdrSymbol* One = S.CurArea->Symbols()->Symbol(0);
            AWindow.ClearSelectStatus(false);
            S.CurSymbol = One;
            S.ObjectOwner = Page->Symbols();
            ASingleSelect = true;
        }
        break;
    case so_Texts: {
        if (Group) {
            // AWasType is the type of the text that was current before the selection was cleared.
            // It decides which of the two lists the group search covers: data fields if that text
            // was one, plain texts otherwise.
            if (AWasType == tt_DataField)
                S.FindDataFieldsInObjGrp(Page, AObjGrp);
            else
                S.FindTextsInObjGrp(Page, AObjGrp);
        } else {
            S.AreaFindTextsType(tt_None, Page, AWindow.InDesignSymbol(),
                                AWindow.DrawControl() && AWindow.DrawControl()->HasRefFrames());
        }
        const int NTexts = CountOf(S.CurArea->Texts());
        const int NFields = CountOf(S.CurArea->DataFields());
        // Both lists count together. With 0 texts and 1 data field the sum is 1 and the hit is
        // read from DataFields; with 1 text and 1 field the sum is 2 and the area selection stays.
        if (NTexts + NFields == 1) {
            TGdrText* One =
                NTexts ? S.CurArea->Texts()->Items(0) : S.CurArea->DataFields()->Items(0);
            AWindow.ClearSelectStatus(false);
            ResolveTextOwner(AWindow, S, One);
            ASingleSelect = true;
        }
        break;
    }
    case so_Arcs:
        if (Group)
            S.FindArcsInObjGrp(Page, AObjGrp);
        else
            S.AreaFindArcs(Page);
        if (CountOf(S.CurArea->Arcs()) == 1) {
            TArc* One = S.CurArea->Arcs()->Arc(0);
            AWindow.ClearSelectStatus(false);
            S.CurArc = One;
            S.ObjectOwner = Page->Arcs();
            ASingleSelect = true;
        }
        break;
    case so_Connections:
        // In join mode ObjectSelectArea has not cleared the earlier selection, so its highlight is
        // taken off here before the new search. The result stays an area selection even with one
        // connection.
        if (AWindow.CommandMode() == M_JoinCon) {
            S.UnHighLight(AWindow.DrawControl());
            S.AreaFindConnsAndSymbs(Page, false);
        } else {
            S.AreaFindConnections(Page);
            if (CountOf(S.CurArea->Connections()) == 1) {
                TConnection* One = S.CurArea->Connections()->GetItem(0);
                AWindow.ClearSelectStatus(false);
                S.CurConnection = One;
                // The page's connection list is the owner only while a symbol is being designed;
                // otherwise the connection is selected without an owner list.
                S.ObjectOwner = AWindow.InDesignSymbol() ? Page->Connections() : nullptr;
                ASingleSelect = true;
            }
        }
        break;
    default:
        break;
    }
}

} // namespace

TKvnCommand SelectedObjectKind(const TDocWindow& AWindow)
{
    // The kind comes from a registered hook; without the hook or a select status the answer is
    // c_None.
    const TSelectionServices& Sel = SelectionServices();
    return AWindow.SelectStatus() && Sel.ObjectCmd ? Sel.ObjectCmd(*AWindow.SelectStatus())
                                                   : c_None;
}

TObject* SelectedObject(const TDocWindow& AWindow)
{
    const TSelectStatus* S = AWindow.SelectStatus();
    if (!S)
        return nullptr;
    switch (AWindow.CurCommand()) {
    case c_Symbol:
        if (AWindow.SymbolMode() == sm_Connection)
            return S->CurConnection;
        return S->CurSymbol;
    case c_Line:
        // The casts give both branches the common type TObject*, which the conditional expression
        // needs.
        return SelectedObjectKind(AWindow) == c_Symbol ? static_cast<TObject*>(S->CurSymbol)
                                                       : static_cast<TObject*>(S->CurLine);
    case c_Text:
        return S->CurText;
    case c_Arc:
        return S->CurArc;
    case c_Area:
        return S->CurPicture;
    default:
        return nullptr;
    }
}

bool AnyObjectSelected(const TDocWindow& AWindow)
{
    return SelectedObject(AWindow) != nullptr;
}

void ObjectSelectArea(TDocWindow& AWindow, const T3DLongPoint& AFarCorner, TCommFunc AFunc,
                      Integer AObjGrp, bool& ASingleSelect, TSelectObject AKind)
{
    ASingleSelect = false;
    TSelectStatus* S = AWindow.SelectStatus();
    TDocPage* Page = AWindow.CurPage();
    if (!S || !Page)
        return;
    // Read before ClearSelectStatus, because FindInBox needs the type of the text that was
    // selected until now.
    const TMainTextType WasType = S->CurText ? S->CurText->TextType() : tt_None;
    const TCommandMode Mode = AWindow.CommandMode();
    // These two modes work on with the existing selection, so it is neither cleared nor is
    // ExtConnected reset.
    if (Mode != M_JoinCon && Mode != M_Core) {
        AWindow.ClearSelectStatus(true);
        S->ExtConnected = false;
    }
    AWindow.SetRubberBand(false);
    const Integer Lay = ActiveLay(AWindow);
    switch (AFunc) {
    case cf_Sweep:
        // Only the far corner is snapped here; the start position is used as the window stored it.
        S->SetCurArea(AWindow.SweepStartPos(), SnapPointCopy(AFarCorner, AWindow.MouseSnap()), Lay);
        FindInBox(AWindow, *S, AObjGrp, ASingleSelect, AKind, WasType);
        break;
    case cf_SelectAllPage:
    case cf_SelectAllLay:
    case cf_SelectAllHeight:
    case cf_AreaSelectLay:
    case cf_AreaSelectLays: {
        // The extent and the area limit are chosen separately: cf_AreaSelectLay gives sa_Lay with
        // InArea true, cf_AreaSelectLays gives sa_Page with InArea true, and cf_SelectAllPage
        // gives sa_Page with InArea false.
        const TSelectAllMode How = AFunc == cf_SelectAllHeight ? sa_Height
                                   : AFunc == cf_SelectAllLay || AFunc == cf_AreaSelectLay
                                       ? sa_Lay
                                       : sa_Page;
        const bool InArea = AFunc == cf_AreaSelectLay || AFunc == cf_AreaSelectLays;
        // ASingleSelect stays false on this path, so even a select-all that finds one object ends
        // as a multi-selection.
        S->SelectAll(Page, Lay, 0, InArea, How, AKind, ChosenSymbolKinds(), tt_None,
                     AWindow.InDesignSymbol(),
                     AWindow.DrawControl() && AWindow.DrawControl()->HasRefFrames());
        if (InArea)
            S->CurArea->AreaBoxZ(AWindow.MouseSnap());
        break;
    }
    default:
        // Any other function ends without highlight or event, though the rubber band is already
        // off and the old selection may be cleared.
        return;
    }
    const TSelectArea& A = *S->CurArea;
    // One entry in any list is enough. When nothing was found both flags are left alone, but the
    // highlight and the event below still run, so listeners also hear of a sweep that came up
    // empty.
    if (!ASingleSelect && CountOf(A.Symbols()) + CountOf(A.Lines()) + CountOf(A.Texts()) +
                                  CountOf(A.DataFields()) + CountOf(A.Arcs()) +
                                  CountOf(A.Connections()) >
                              0) {
        S->HiLiArea = true;
        S->MultiSelect = true;
    }
    S->HighLight(AWindow.DrawControl());
    AWindow.EventLaunchers().FireSelectionChanged(&AWindow);
}

bool CheckForDoubleConnections(TDocWindow& AWindow)
{
    TSelectStatus* S = AWindow.SelectStatus();
    if (!S || !AWindow.CurPage())
        return false;
    S->SelectDoubleConnections(AWindow.CurPage());
    const bool Any = CountOf(S->CurArea->Connections()) > 0;
    if (Any) {
        S->HiLiArea = true;
        S->ConnMultiSelect = true;
        S->HighLight(AWindow.DrawControl());
    }
    // Fired with or without a hit, and before the early return, since the search works on the
    // window's selection in both cases.
    AWindow.EventLaunchers().FireSelectionChanged(&AWindow);
    if (!Any)
        return false;
    AWindow.SetEditMenu(0xC005);
    S->MultiSelect = true;
    MessageDlgOk(ProgramTitle(), GetLanguageText(184), mtWarning);
    return true;
}

namespace {

// Shared body of the two name searches. Trimming serves only the blank test: a name of spaces
// returns at once, while any other name is passed on exactly as given, outer spaces included.
void SelectAllOfName(TDocWindow& AWindow, const String& AName, bool ALines)
{
    TSelectStatus* S = AWindow.SelectStatus();
    if (!S || AName.trimmed().isEmpty())
        return;
    if (ALines)
        S->SelectAllLineName(AWindow.DrawControl(), AName, false);
    else
        S->SelectAllNameOrComp(AWindow.DrawControl(), true, AName, false);
    // The highlighted area is the sign of a hit; without it the menu and the flags below stay
    // untouched.
    if (!S->AreaHighLighted())
        return;
    if (S->MultiPageSelect) {
        AWindow.SetEditMenu(0x200);
        // The selection window is reached through an optional hook; when none is registered the
        // selection stands without the list.
        if (const auto& Show = DataInputServices().ShowSelectionWindow)
            Show(AWindow, GetLanguageTextNoHotkey(1659));
    }
    // The hits are held as an area, so the highlight flag of the single line or symbol goes off.
    // SymbolMultiSelect is set for symbols only, MultiSelect for both.
    if (ALines) {
        S->HiLiLine = false;
    } else {
        S->HiLiSymbol = false;
        S->SymbolMultiSelect = true;
    }
    S->MultiSelect = true;
}

} // namespace

void SelectAllName(TDocWindow& AWindow, const String& AName)
{
    SelectAllOfName(AWindow, AName, false);
}

void SelectAllLineName(TDocWindow& AWindow, const String& AName)
{
    SelectAllOfName(AWindow, AName, true);
}
