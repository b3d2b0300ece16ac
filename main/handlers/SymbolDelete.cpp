// Deleting and cutting symbols: the multi-selection as one area step, a single symbol alone or,
// on request, with its component's other symbols or every symbol of its name.

#include "document/DocPage.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "editing/MainUndoList.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/Multicast.h"
#include "foundation/ProgramState.h"
#include "handlers/HandlerServices.h"
#include "handlers/SymbolRoutines.h"
#include "model/DrawControl.h"
#include "model/Lines.h"
#include "model/ObjectLists.h"
#include "model/SymbolTexts.h"
#include "selection/SelectEditHelpers.h"
#include "selection/SelectStatus.h"
#include "symbols/SelectArea.h"
#include "symbols/SymbolList.h"
#include "symbols/SymbolListComponents.h"
#include "uicore/Dialogs.h"

#include <optional>

namespace symtool {

// Gives the text number for the symbol's kind, which the undo step's title carries beside the
// symbol's undo name. A signal has two wordings, chosen by OemType(). A type without a case of its
// own, such as ot_Symbol, ends at 171.
int DeleteKindText(const TGdrSymbol& S)
{
    switch (S.SymbolObjectType()) {
    case ot_Signal:
        return OemType() == 1 ? 3000 : 1771;
    case ot_WireNumber:
        return 1770;
    case ot_Cable:
        return 1769;
    default:
        return 171;
    }
}

// A symbol without texts yields an empty string instead of a null access. RemoveSingle counts on
// that: a blank name skips the search for namesakes and the symbol goes alone.
String FullNameOf(const TGdrSymbol& S)
{
    return S.SymbolTexts() ? S.SymbolTexts()->StringFullName() : String();
}

namespace {

// The service is optional; while it is unset the call does nothing, so callers need no check of
// their own.
void SignalLoadLists(TDocWindow& W)
{
    if (const auto& Signal = AreaToolServices().SignalLoadListWindows)
        Signal(W);
}

// An unset service counts as a closed list.
bool AvailListOpen(TDocWindow& W)
{
    const auto& Open = AreaToolServices().AvailListWindowOpen;
    return Open && Open(W);
}

// AKind is 1 when one full name is passed, after a single symbol or a set went, and 2 for the
// names gathered from an area.
void AvailListUpdate(TDocWindow& W, int AKind, const QStringList& ANames)
{
    if (const auto& Update = AreaToolServices().AvailListWindowSetUpdate)
        Update(W, AKind, ANames);
}

// The available list and its listeners learn that S's component lost a symbol.
void AvailRemoved(TDocWindow& W, const TGdrSymbol& S)
{
    // Reads the texts of S after its removal, so S must still be alive here. RemoveOnly meets this
    // because the undo list keeps the removed symbol.
    if (AvailListOpen(W))
        AvailListUpdate(W, 1, {FullNameOf(S)});
    TAvailSymbolsChange Change;
    Change.FullName = FullNameOf(S);
    Change.Article = S.SymbolTexts() ? S.SymbolTexts()->GetSymbStringText(tt_SymbolArticle) : "";
    W.EventLaunchers().FireAvailSymbolsChanged(&W, Change);
}

// Needs a current area, which DeleteOrCut has checked before calling. If the net list check
// refuses, nothing is removed and no step is titled, but the selection is still cleared and the
// window repainted.
void RemoveArea(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    TDrawing* D = W.Drawing();
    TDocPage* Page = W.CurPage();
    TSelectArea& A = *S.CurArea;
    if (D->CheckNetListProtRemove(Page, A.Symbols(), nullptr)) {
        if (C.Func == cf_Cut) {
            TitleNextStep(W, 348, 385, String());
            // The cut area is handed to the host before AreaRemove takes its contents off the
            // page.
            if (IDocWindowHost* Host = DocWindowHost())
                Host->SetPasteObject(W, A, ContactRefsOn(W), true, Page, Byte(c_Area));
        } else {
            TitleNextStep(W, 817, 385, String());
        }
        if (Page->NormalOrPowerSchematic()) {
            // The names are gathered before the removal, while the area's symbols are still in
            // place, and only for an open list. If none were found, both the list update and the
            // event further down are left out.
            QStringList Names;
            if (AvailListOpen(W) && A.Symbols())
                if (std::unique_ptr<TNameStringList> List{
                        A.Symbols()->NameList({ot_Symbol}, false)})
                    for (int I = 0; I < List->Count(); ++I)
                        Names << List->Strings(I);
            {
                // The inner block ends the hook's life right after AreaRemove, before the lists
                // are told. The optional stays empty when contact references are off.
                std::optional<selection_detail::TRefHookScope> Hook;
                if (ContactRefsOn(W))
                    Hook.emplace(D, &W);
                // This is the CloseLines condition of RemoveSingle in its other form: false only
                // for the left button with left Ctrl down. The right button with Ctrl down still
                // gives true.
                S.AreaRemove(W.DrawControl(), Page, C.Button != mbLeft || !W.LCtrlPressed(),
                             W.MainUndoList());
            }
            SignalLoadLists(W);
            if (!Names.isEmpty()) {
                AvailListUpdate(W, 2, Names);
                W.EventLaunchers().FireAvailSymbolsChanged(&W, TAvailSymbolsChange{});
            }
        } else {
            S.AreaRemove(W.DrawControl(), Page, C.Button != mbLeft || !W.LCtrlPressed(),
                         W.MainUndoList());
            SignalLoadLists(W);
        }
        ObjectListNotify(W, 0, 254, nullptr);
        W.FileHasChanged();
    }
    W.ClearSelectStatus(false);
    W.RepaintFormAndCursor();
}

// Removes just Sym and is the single-symbol path that handles cut. A refused net list check
// returns before a title, a paste object or an undo entry is made.
void RemoveOnly(THandlerCall& C, TGdrSymbol* Sym, bool CloseLines)
{
    TDocWindow& W = C.Window;
    TDrawing* D = W.Drawing();
    TDocPage* Page = W.CurPage();
    if (!D->CheckNetListProtRemove(Page, nullptr, Sym))
        return;
    if (C.Func == cf_Cut) {
        if (IDocWindowHost* Host = DocWindowHost())
            Host->SetPasteObject(W, *Sym, ContactRefsOn(W), true, Page, Byte(c_Symbol));
        TitleNextStep(W, 348, DeleteKindText(*Sym), Sym->UndoName());
    } else {
        TitleNextStep(W, 817, DeleteKindText(*Sym), Sym->UndoName());
    }
    // The overlapping symbols are collected while Sym is still on the page and drawn again once it
    // is gone, since erasing Sym can damage them. Overlap stays null on a page without a symbol
    // list, which the redraw loop tests for.
    TSymbols* Overlap = nullptr;
    if (Page->Symbols())
        Page->Symbols()->FindOverlappingSymbols(false, ol_All, Sym, Overlap);
    TBorrowedList<TSymbols> OwnOverlap(Overlap);
    // What the removal needs of S afterwards: the undo list owns it from here on.
    const TObjectType Type = Sym->SymbolObjectType();
    const TSymbolType Kind = Sym->SymbolType1();
    W.MainUndoList()->RemoveSymbol(W.DrawControl(), Sym, Page->Lines(), Page, nullptr, nullptr,
                                   CloseLines, true);
    if (Defs() && Defs()->GridStatus() != 0)
        W.RepaintFormAndCursor();
    for (int I = 0; Overlap && I < Overlap->Count(); ++I)
        Overlap->Symbol(I)->Draw(W.DrawControl());
    // These are the four kinds ContactRefHookFor makes a scope for. With contact references off
    // Hook is null and the update runs all the same. The scope has to be a named variable so that
    // it lasts through UpdateReference.
    if (Kind == st_Relay || Kind == st_Open || Kind == st_Close || Kind == st_Switch) {
        const auto Hook = ContactRefHookFor(W, Sym);
        D->UpdateReference(W.DrawControl(), false, Sym, 0, Page);
    }
    if (Type == ot_Symbol || Type == ot_Cable)
        SignalLoadLists(W);
    if (Type == ot_Symbol)
        AvailRemoved(W, *Sym);
    ObjectListNotify(W, 0, 254, nullptr);
    // Takes the page's lines as the removal left them, not just those that met Sym, so the net
    // points fit the new state.
    for (int I = 0; Page->Lines() && I < Page->Lines()->Count(); ++I)
        C.NetPoints.AddLine(Page->Lines()->Line(I), Page);
    C.HasNetPoints = C.NetPoints.MaxPoints() > 0;
    W.FileHasChanged();
}

// Removes ASet as one step; Sym only supplies the title and the names for the listeners. There is
// no cut branch because RemoveSingle sends a cut to RemoveOnly.
void RemoveSet(THandlerCall& C, TGdrSymbol* Sym, TSymbols* ASet, bool CloseLines)
{
    TDocWindow& W = C.Window;
    TDrawing* D = W.Drawing();
    TDocPage* Page = W.CurPage();
    if (!D->CheckNetListProtRemove(Page, ASet, nullptr))
        return;
    TitleNextStep(W, 817, DeleteKindText(*Sym), Sym->UndoName());
    // Name and article are read up front, so the messages after the removal need nothing more from
    // Sym.
    const String FullName = FullNameOf(*Sym);
    TAvailSymbolsChange Change;
    Change.FullName = FullName;
    Change.Article =
        Sym->SymbolTexts() ? Sym->SymbolTexts()->GetSymbStringText(tt_SymbolArticle) : String();
    {
        // The set's references go as an area's do, so the coils' contact lists follow and an
        // undo enters them again.
        std::optional<selection_detail::TRefHookScope> Hook;
        if (ContactRefsOn(W))
            Hook.emplace(D, &W);
        W.MainUndoList()->RemoveSymbols(W.DrawControl(), ASet, Sym, D, Page, CloseLines);
        D->UpdateReference(W.DrawControl(), false, ASet, 0, Page);
    }
    SignalLoadLists(W);
    if (AvailListOpen(W))
        AvailListUpdate(W, 1, {FullName});
    W.EventLaunchers().FireAvailSymbolsChanged(&W, Change);
    ObjectListNotify(W, 0, 254, nullptr);
    W.FileHasChanged();
    W.RepaintFormAndCursor();
}

// The question for a named symbol that shares its name: 1 only this one, 2 the component (or
// the whole set with one component), 3 the whole set; anything else removes nothing.
int AskWhatToRemove(const TGdrSymbol& Sym, TSymbols& Found, int Components, bool& CloseLines)
{
    const String FullName = FullNameOf(Sym);
    String Text = QStringLiteral("&<") + GetLanguageText(2507);
    const String Line = QStringLiteral("%s&&%s (%d)");
    // The text grows from left to right. With A, B and C for texts 2507, 2508 and 2509, two
    // components, two symbols in Sym's component and five in all, it ends as "&<A&&B (2)&&C (5)".
    // With one component the middle part is missing: "&<A&&C (5)".
    if (Components > 1)
        Text = Format(Line, {Text, GetLanguageText(2508), CountComponentSymbols(&Found, &Sym)});
    Text = Format(Line, {Text, GetLanguageText(2509), Found.Count()});
    String Caption = GetLanguageTextNoHotkey(817) + QStringLiteral(": ") + FullName;
    if (Components > 1)
        Caption += QStringLiteral(": ") + Format(GetLanguageText(2510), {FullName, Components});
    // The number of buttons shifts the meaning of the answers. With several components, 3 is the
    // button with text 63, the whole set. With one component that button moves up to 2, and 3 is
    // the last button, which removes nothing.
    const bool Several = Components > 1;
    return MessageDialogEx(Caption, Text, mtConfirmation, Several ? 4 : 3, 1, GetLanguageText(137),
                           GetLanguageText(Several ? 2511 : 63), GetLanguageText(Several ? 63 : 56),
                           Several ? GetLanguageText(56) : "", true, true, GetLanguageText(2283),
                           CloseLines);
}

// Chooses between the symbol alone and the symbols that share its name. Sym is fetched before the
// selection is cleared, because the steps after that work on the pointer and not on the selection.
void RemoveSingle(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    TGdrSymbol* Sym = S.CurSymbol;
    bool CloseLines = !(C.Button == mbLeft && W.LCtrlPressed());
    W.ClearSelectStatus(true);
    const TSymbolType T = Sym->SymbolType1();
    const String FullName = FullNameOf(*Sym);
    // These cases never ask. The name is trimmed first, so one made of blanks counts as no name.
    if (C.Func == cf_Cut || T == st_Signal || T == st_TestPoint || T == st_MultiSignal ||
        T == st_Branch || FullName.trimmed().isEmpty()) {
        RemoveOnly(C, Sym, CloseLines);
        return;
    }
    TSymbols* FoundRaw = nullptr;
    W.Drawing()->TextFindSymbolsObject({Sym->SymbolObjectType()}, tt_SymbolName, FullName,
                                       fs_AllPages, false, false, false, false, FoundRaw);
    TBorrowedList<TSymbols> Found(FoundRaw);
    // The search covers all pages, and a lone hit is the symbol itself, so a question needs at
    // least two.
    if (!Found || Found->Count() < 2) {
        RemoveOnly(C, Sym, CloseLines);
        return;
    }
    const int Components = ComponentCount(Found.get());
    const int Answer = AskWhatToRemove(*Sym, *Found, Components, CloseLines);
    if (Answer == 1) {
        RemoveOnly(C, Sym, CloseLines);
    } else if (Answer == 2) {
        // Narrows the hits to Sym's component. With five hits of which two belong to that
        // component, two are removed; with a single component the hits already are the wanted set.
        if (Components > 1)
            RemoveNotSameComponent(Found.get(), Sym);
        RemoveSet(C, Sym, Found.get(), CloseLines);
    } else if (Answer == 3 && Components > 1) {
        RemoveSet(C, Sym, Found.get(), CloseLines);
    }
}

// A highlighted area goes before a single symbol. The undo list is required here because the
// removal routines use it without a check.
void DeleteOrCut(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    if (!W.CurPage() || !W.MainUndoList())
        return;
    if (S.MultiSelect && S.CurArea && S.AreaHighLighted())
        RemoveArea(C);
    else if (S.SymbolHighLighted())
        RemoveSingle(C);
}

} // namespace

void RegisterDeleteRoutines()
{
    // Both are registered for M_Normal alone, so this entry is not found in another command mode.
    SetSymbolRoutine(cf_Delete, M_Normal, &DeleteOrCut);
    SetSymbolRoutine(cf_Cut, M_Normal, &DeleteOrCut);
}

} // namespace symtool
