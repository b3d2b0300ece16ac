/*
 * Writes changes into the selected objects: turns, scale, line, text and arc properties, and the
 * texts and flags of symbols. The simpler setters share two helpers that take the highlight off,
 * record the old state for undo, write, and redraw. SetSymbolTextData takes a longer path: it
 * works on the area, on one symbol or on the companions found for it, brings references, PLC pins
 * and component data into line, and hands the caller's undo list one combined step. Throughout, an
 * undo copy has to be made before its object is written, and an object has to be undrawn while it
 * still has its old shape.
 */
#include "selection/SelectStatus.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "editing/AccessoryUndo.h"
#include "editing/UndoList.h"
#include "foundation/LogMessages.h"
#include "links/LineLink.h"
#include "links/LinkSettings.h"
#include "links/SymbTextLink.h"
#include "links/SymbolLink.h"
#include "links/TextLink.h"
#include "model/Arcs.h"
#include "model/DrawControl.h"
#include "model/GdrText.h"
#include "model/Joins.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/SysUtils.h"
#include "selection/AreaLists.h"
#include "selection/SelectData.h"
#include "selection/SelectEditHelpers.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/DataFields.h"
#include "symbols/IOStatus.h"
#include "symbols/LibType.h"
#include "symbols/NameText.h"
#include "symbols/SelectArea.h"
#include "symbols/SymbolList.h"

#include <algorithm>
#include <cmath>
#include <memory>

using namespace selection_detail;

namespace {

// Built on first use like the other injected services. While it is empty, a requested database
// update is logged and skipped.
TSymbolDatabaseUpdateFactory& DatabaseUpdate()
{
    static TSymbolDatabaseUpdateFactory Factory;
    return Factory;
}

std::vector<TGdrSymbol*> AreaSymbols(const TSelectArea& A)
{
    // A copy of the pointers in list order, leaving out entries that are no symbols. The area
    // still owns its list; sorting that list later does not disturb this vector.
    std::vector<TGdrSymbol*> R;
    for (int I = 0; A.Symbols() && I < A.Symbols()->Count(); ++I)
        if (auto* S = dynamic_cast<TGdrSymbol*>(A.Symbols()->GetItemAsPointer(I)))
            R.push_back(S);
    return R;
}

bool Has(const TSymbParmTypeSet& ASet, TSymbParmType AType)
{
    return ASet.Contains(AType);
}

// The page holding S; AFallback when none does.
TDocPage* PageOfSymbol(TDrawing* ADrawing, TGdrSymbol* S, TDocPage* AFallback)
{
    // Looks through the pages in order and takes the first that lists the symbol. An undo item
    // needs this page, because companions may lie on a page other than the selected one.
    for (int I = 0; ADrawing && I < ADrawing->Pages()->Count(); ++I)
        if (TDocPage* P = ADrawing->Pages()->Page(I); P->Symbols() && P->Symbols()->IndexOf(S) >= 0)
            return P;
    return AFallback;
}

} // namespace

void SetSymbolDatabaseUpdate(TSymbolDatabaseUpdateFactory AFactory)
{
    DatabaseUpdate() = std::move(AFactory);
}

// ---- rotation

void TSelectStatus::RotateSymbol(TDrawControl* ADCt, Integer AAngle, bool SwitchDir,
                                 TUndoList* AUndoList)
{
    TGdrSymbol* S = CurSymbol;
    // A selection made on another page than the current one is not turned, since the lines and
    // joins passed below are those of the current page.
    if (!S || SelectPage != CurrentPage || !CurrentPage)
        return;
    // The highlight comes back only if it was on before the turn.
    const bool WasOn = HighLightOn;
    UnHighLight(ADCt);
    if (SwitchDir) {
        // The joins of the pins have to be noted before SwitchDir, which may change them along
        // with the direction.
        const TPinJoins Before(S, CurrentPage);
        // The undo copy is costly only when needed, so it is made just for callers with an undo
        // list.
        std::unique_ptr<TGdrSymbol> Copy(AUndoList ? S->Copy() : nullptr);
        TJoins* OldJoins = nullptr;
        const Integer Was = S->Direction();
        S->SwitchDir(ADCt, false, false, CurrentPage->Lines(), CurrentPage->Joins(), OldJoins);
        // Joined pins that no turn brings onto line ends again: nothing happened.
        RecordRejoined(S->Direction() != Was ? AUndoList : nullptr, Before, OldJoins, CurrentPage,
                       [&](TUndoList& AStep) {
                           // The undo item takes the copy over at this point. If the step is never
                           // recorded, the unique_ptr frees it instead.
                           AStep.AddUndoItem(uf_SRotate, CurrentPage, S, Copy.release());
                       });
    } else {
        // The copy is made in the call itself, before the symbol turns, so undo restores the old
        // direction.
        if (AUndoList)
            AUndoList->AddUndoItem(uf_SRotate, CurrentPage, S, S->Copy());
        S->RotateSymbol(ADCt, AAngle, CurrentPage->Lines(), ADCt != nullptr);
    }
    // The pins now touch other line ends, so their descriptions are read again after either kind
    // of turn.
    S->UpdatePinDescriptionsFromLines(CurrentPage->Lines());
    if (WasOn)
        HighLight(ADCt);
}

namespace {

// The current text changed in place as one uf_Change item; the highlight as it was.
void ChangeCurrentText(TSelectStatus& Sel, TDrawControl* ADCt, TUndoList* AUndoList,
                       const std::function<void(TGdrText&)>& AChange)
{
    // Shared frame of the text changes. AChange gets the text after it was copied for undo and
    // undrawn, and must only alter its properties.
    TGdrText* T = Sel.CurText;
    if (!T || Sel.SelectPage != Sel.CurrentPage)
        return;
    const bool WasOn = Sel.HighLightOn;
    Sel.UnHighLight(ADCt);
    if (AUndoList)
        AUndoList->AddUndoItem(uf_Change, Sel.CurrentPage, T, T->Copy());
    // Undrawing after the change would wipe the new place and leave the old picture standing.
    if (ADCt)
        T->UnDraw(ADCt);
    AChange(*T);
    if (ADCt)
        T->Draw(ADCt);
    if (WasOn)
        Sel.HighLight(ADCt);
}

} // namespace

void TSelectStatus::RotateText(TDrawControl* ADCt, Integer AAngle, TUndoList* AUndoList)
{
    // The angle is passed on as the text's direction; it is not added to the old one here.
    ChangeCurrentText(*this, ADCt, AUndoList, [AAngle](TGdrText& T) { T.SetDirection(AAngle); });
}

void TSelectStatus::ChangeTextOrigin(TDrawControl* ADCt, TTextOrigin AOrigin, TUndoList* AUndoList)
{
    ChangeCurrentText(*this, ADCt, AUndoList, [AOrigin](TGdrText& T) { T.SetOrigin(AOrigin); });
}

void TSelectStatus::RotateArc(TDrawControl* ADCt, Integer AAngle, TUndoList* AUndoList)
{
    TArc* A = CurArc;
    if (!A || SelectPage != CurrentPage)
        return;
    (void)AAngle; // the callers pass a quarter turn, the only one an arc takes
    const bool WasOn = HighLightOn;
    UnHighLight(ADCt);
    if (AUndoList)
        AUndoList->AddUndoItem(uf_Change, CurrentPage, A, A->Copy());
    if (ADCt)
        A->UnDraw(ADCt);
    // Angles count in tenths of a degree, so 900 is a quarter turn and 3600 a full circle. A start
    // of 3000 becomes 3900 and wraps to 300. Both ends move by the same amount, which keeps the
    // length of the arc.
    A->SetStartAng((A->StartAng() + 900) % 3600);
    A->SetEndAng((A->EndAng() + 900) % 3600);
    if (ADCt)
        A->Draw(ADCt);
    if (WasOn)
        HighLight(ADCt);
}

// ---- plain data

void TSelectStatus::SetSymbolData(TDrawControl* ADCt, const TSymbolLink& ASymbolLink,
                                  double SymbStrechX, TUndoList* AUndoList)
{
    // A scale that is no positive number leaves the link's flag off: the dialogs check it
    // first, an automation client is told instead of believing it was set.
    if (!std::isfinite(ASymbolLink.Scale()) || ASymbolLink.Scale() <= 0)
        throw ERangeError(QStringLiteral("%1 is no symbol scale").arg(ASymbolLink.Scale()));
    // A usable scale whose flag is off was not meant to be written; the call ends before the
    // highlight or the undo list is touched.
    if (!ASymbolLink.ScaleValid())
        return;
    UnHighLight(ADCt);
    std::vector<TGdrSymbol*> Symbols;
    if (MultiSelect) {
        // An area is recorded as one step for its whole content, a single symbol as one item with
        // its copy. Both happen before any scale is written.
        if (AUndoList)
            AUndoList->AddUndoArea(uf_Change, SelectPage, SelectPage, CurArea, false, true, false,
                                   nullptr);
        Symbols = AreaSymbols(*CurArea);
    } else if (CurSymbol) {
        if (AUndoList)
            AUndoList->AddUndoItem(uf_Change, SelectPage, CurSymbol, CurSymbol->Copy());
        Symbols.push_back(CurSymbol);
    }
    const double PageScale = ADCt ? ADCt->Scale() : 1.0;
    for (TGdrSymbol* S : Symbols) {
        // Starts from the link's value for each symbol, because the division below applies only to
        // library types that keep their scale, and only up to the page scale limit. With a
        // reference scale of 2, a link value of 1 would be written as 0.5.
        double Scale = ASymbolLink.Scale();
        if (S->LibType() && S->LibType()->IsKeepScale() && PageScale <= links::PageScaleRefLimit())
            Scale /= links::SymbolRefScale();
        S->SetScaleDraw(ADCt, Scale, SymbStrechX, SelectPage ? SelectPage->Lines() : nullptr);
    }
    HighLight(ADCt);
}

namespace {

// A link written into the area's list of the kind (one area step, recorded before or after the
// list is erased) or into the current object (one uf_Change item with its copy).
template <class TList, class TOne>
void SetPlainData(TSelectStatus& Sel, TDrawControl* ADCt, TUndoList* AUndoList, bool StepFirst,
                  TList* AList, TOne* ACurrent, const std::function<void(TList&)>& AWriteAll,
                  const std::function<void(TOne&)>& AWriteOne)
{
    // Both write callbacks run between undrawing and drawing, after the old state was recorded.
    // StepFirst only moves the area step before or after the undrawing, never behind the write. A
    // null AList or ACurrent means that nothing is selected of this kind, and only the highlight
    // is renewed.
    TSelectArea* CurArea = Sel.CurArea;
    TDocPage* SelectPage = Sel.SelectPage;
    Sel.UnHighLight(ADCt);
    if (Sel.MultiSelect) {
        if (AList) {
            if (StepFirst && AUndoList)
                AUndoList->AddUndoArea(uf_Change, SelectPage, SelectPage, CurArea, false, true,
                                       false, nullptr);
            if (ADCt)
                CurArea->UnDraw(ADCt);
            if (!StepFirst && AUndoList)
                AUndoList->AddUndoArea(uf_Change, SelectPage, SelectPage, CurArea, false, true,
                                       false, nullptr);
            AWriteAll(*AList);
            if (ADCt)
                CurArea->Draw(ADCt);
        }
    } else if (ACurrent) {
        if (ADCt)
            ACurrent->UnDraw(ADCt);
        // For a single object the copy is made after undrawing but still ahead of the write,
        // whatever StepFirst says.
        if (AUndoList)
            AUndoList->AddUndoItem(uf_Change, SelectPage, ACurrent, ACurrent->Copy());
        AWriteOne(*ACurrent);
        if (ADCt)
            ACurrent->Draw(ADCt);
    }
    Sel.HighLight(ADCt);
}

} // namespace

void TSelectStatus::SetLineData(TDrawControl* ADCt, const TLineLink& ALineLink, TSymbols* ASymbols,
                                TUndoList* AUndoList)
{
    // The undo list is used without a further null test at the end, so it has to be demanded
    // before anything changes.
    RequireUndoList(AUndoList, "SetLineData");
    // Gathers the line change and the pen changes of the symbols at the line ends, so that one
    // undo takes back both.
    auto* Sub = new TUndoList(0);
    // Carries a line's pen over to the symbols it ends on: from each end point to its join, from
    // the join to its pins, and from a pin to its symbol. Index is filled in by the search and
    // tells which pin of the symbol is meant.
    auto EndPens = [&](TGdrLine& L) {
        for (TJoinPoint* P : {L.FirstPoint(), L.LastPoint()}) {
            TJoin* G = P ? P->JointTo() : nullptr;
            // A free end, or a join without pins, has no symbol to adapt. Without ASymbols a pin
            // cannot be traced to its symbol at all.
            if (!G || !G->AnyConnection(P) || !ASymbols)
                continue;
            for (int K = 0; K < G->Count(); ++K) {
                auto* C = dynamic_cast<TConnection*>(G->Items(K));
                Integer Index = -1;
                TGdrSymbol* S = C ? ASymbols->ConnectionFindSymbol(C, Index) : nullptr;
                if (S)
                    Sub->SetSymbolAltPen(ADCt, S, SelectPage, L.PenWidth(), Integer(L.PenIndex()),
                                         Index);
            }
        }
    };
    SetPlainData<TLines, TGdrLine>(
        *this, ADCt, Sub, false, CurArea->Lines(), CurLine,
        [&](TLines& AList) {
            // The lines take their new data first, because EndPens reads the pen back from the
            // line.
            ALineLink.SetLines(&AList);
            for (int I = 0; I < AList.Count(); ++I)
                EndPens(*AList.Line(I));
        },
        [&](TGdrLine& L) {
            ALineLink.SetLine(&L);
            EndPens(L);
        });
    // The undo list takes Sub over. An empty one is deleted, so that undo never meets a step that
    // does nothing.
    if (Sub->Count() > 0)
        AUndoList->AddUndoItem(uf_List, SelectPage, Sub, nullptr);
    else
        delete Sub;
}

void TSelectStatus::SetLineTextsAndData(TDrawControl* ADCt, TSymbTextLink& ASymbTextLink,
                                        const TLineLink& ALineLink, TUndoList* AUndoList)
{
    // The text link needs the page's scale; without a selected page it works at 1.
    const double Scale = SelectPage ? SelectPage->Scale() : 1.0;
    SetPlainData<TLines, TGdrLine>(
        *this, ADCt, AUndoList, true, CurArea->Lines(), CurLine,
        [&](TLines& AList) {
            ASymbTextLink.SetLines(ADCt, Drawing, &AList, Scale);
            ALineLink.SetLines(&AList);
        },
        [&](TGdrLine& L) {
            ASymbTextLink.SetLine(ADCt, Drawing, &L, Scale);
            ALineLink.SetLine(&L);
        });
}

void TSelectStatus::SetTextData(TDrawControl* ADCt, const TTextLink& ATextLink,
                                TUndoList* AUndoList)
{
    // The list passed here only tells the helper whether there is anything to write. The callback
    // ignores it and serves plain texts and data fields alike, since an area may hold both.
    SetPlainData<TTexts, TGdrText>(
        *this, ADCt, AUndoList, true, CurArea->Texts() ? CurArea->Texts() : CurArea->DataFields(),
        CurText,
        [&](TTexts&) {
            if (CurArea->Texts())
                ATextLink.SetTexts(CurArea->Texts());
            if (CurArea->DataFields())
                ATextLink.SetTexts(CurArea->DataFields());
        },
        [&](TGdrText& T) { ATextLink.SetText(&T, false); });
}

void TSelectStatus::SetDataFieldData(TDrawControl* ADCt, const TDataFieldLink& ADataFieldLink,
                                     TUndoList* AUndoList)
{
    SetPlainData<TDataFields, TGdrText>(
        *this, ADCt, AUndoList, false, CurArea->DataFields(), CurText,
        [&](TDataFields& AList) { ADataFieldLink.SetDataFields(&AList); },
        [&](TGdrText& T) {
            // The current text may be an ordinary one; the link is written only if it is really a
            // data field.
            if (auto* D = dynamic_cast<TDataField*>(&T))
                ADataFieldLink.SetDataField(D);
        });
}

void TSelectStatus::SetArcData(TDrawControl* ADCt, const TArcLink& AArcLink, TUndoList* AUndoList)
{
    SetPlainData<TArcs, TArc>(
        *this, ADCt, AUndoList, false, CurArea->Arcs(), CurArc,
        [&](TArcs& AList) { AArcLink.SetArcs(&AList); }, [&](TArc& A) { AArcLink.SetArc(&A); });
}

// ---- symbol texts

namespace {

// One change-all call: the companions, the step and the database results.
struct TChangeAll {
    // References to the caller's objects, so a TChangeAll must not outlive the call it was made
    // for.
    TSelectStatus& Sel;
    TDrawControl* DCt;
    TSymbTextLink& Link;
    const TSymbolLink& SymbolLink;
    TUndoList& Step;
    // Restricts the function text to symbols with this sub-name; when empty, each symbol takes it.
    String SubNameFilter;
    String PreTextFilter;

    TDocPage* PageOf(TGdrSymbol* S) const { return PageOfSymbol(Sel.Drawing, S, Sel.SelectPage); }

    // Frame for one text: undo copy, undraw, change, draw. A symbol without such a text is passed
    // over without an undo item.
    void ChangeText(TGdrSymbol* S, TDocPage* P, TGdrText* T, const std::function<void()>& AChange)
    {
        if (!T)
            return;
        // Only the selected page is on screen through DCt; texts on other pages change without
        // being drawn.
        const bool Shown = DCt && P == Sel.SelectPage;
        Step.AddUndoItem(uf_TxtChange, P, T, T->Copy());
        if (Shown)
            T->UnDraw(DCt);
        AChange();
        if (Shown)
            T->Draw(DCt);
        (void)S;
    }

    void Apply(TGdrSymbol* S)
    {
        TSymbolTexts* Texts = S->SymbolTexts();
        if (!Texts)
            return;
        TDocPage* P = PageOf(S);
        const TSymbParmTypeSet& Bits = Link.ChangeAllType;
        // The name and the three reference parts live in one text, so they share one undo item and
        // one redraw.
        if (Has(Bits, stt_SymbolName) || Has(Bits, stt_FunctionRef) || Has(Bits, stt_LocationRef) ||
            Has(Bits, stt_ProductRef)) {
            TGdrText* T = Texts->NameText();
            ChangeText(S, P, T, [&] {
                bool Changed = false;
                // An equal name is not written again and does not count as a change, so the page
                // time below stays as it was.
                if (Has(Bits, stt_SymbolName) && T->TheText() != Link.Name()) {
                    Texts->SetName(Link.Name());
                    Changed = true;
                }
                auto* N = dynamic_cast<TNameText*>(T);
                if (N && Link.SubNameValid() && S->SymbolObjectType() == ot_Signal)
                    N->SetSubName(Link.SubName());
                // SetReferenceID stands in front of the "or" on purpose: the other way round, a
                // changed name would keep it from being called.
                if (N && (Has(Bits, stt_FunctionRef) || Has(Bits, stt_LocationRef) ||
                          Has(Bits, stt_ProductRef)))
                    Changed = Link.SetReferenceID(N) || Changed;
                // Renews the page's time only when the name or a reference part really changed,
                // not for visibility alone.
                if (Changed && P)
                    P->SetPageTime(DateTimeToFileDate(Now()));
                if (Link.NameVisibleValid())
                    T->SetVisible(Link.NameVisible());
            });
        }
        // Common path of type, article and function text. The bit decides whether the text is
        // written at all, and the visibility follows only if the link holds a valid one.
        auto Plain = [&](TSymbParmType ABit, TMainTextType AType, const String& AValue,
                         bool AVisibleValid, bool AVisible) {
            if (!Has(Bits, ABit))
                return;
            TGdrText* T = Texts->GetSymbText(AType);
            ChangeText(S, P, T, [&] {
                T->SetTheText(AValue);
                if (AVisibleValid)
                    T->SetVisible(AVisible);
            });
        };
        Plain(stt_SymbolType, tt_SymbolType, Link.TypeText(), Link.TypeTextVisibleValid(),
              Link.TypeTextVisible());
        Plain(stt_SymbolArticle, tt_SymbolArticle, Link.Article(), Link.ArticleVisibleValid(),
              Link.ArticleVisible());
        // A component can have several sub-names with functions of their own. With the filter at
        // "A", a companion named "B" keeps its function text.
        if (SubNameFilter.isEmpty() || SubNameOf(S) == SubNameFilter)
            Plain(stt_SymbolFunction, tt_SymbolFunction, Link.FunctionText(),
                  Link.FunctionTextVisibleValid(), Link.FunctionTextVisible());
        // Read before the setters below, because the undo item at the end needs the status as it
        // was.
        const Cardinal Status = S->LStatus;
        bool Changed = Has(Bits, stt_CableQuantity) || Has(Bits, stt_WireCount);
        if (Has(Bits, stt_CableQuantity))
            S->SetQuantity(Link.Quantity());
        if (Has(Bits, stt_WireCount))
            S->SetSubGroupIndex(SymbolLink.WireCount());
        if (Has(Bits, stt_Visible) && S->Visible() != SymbolLink.Visible()) {
            S->SetVisible(SymbolLink.Visible());
            Changed = true;
        }
        // The link says "on" where the symbol stores "not on". With Electric true and NotElectric
        // true the stored value differs from the wanted false, so NotElectric is set to false and
        // the change is noted.
        auto Flag = [&](TSymbParmType ABit, bool AOn, bool ANow, auto ASet) {
            if (Has(Bits, ABit) && ANow != !AOn) {
                ASet(!AOn);
                Changed = true;
            }
        };
        Flag(stt_Electric, SymbolLink.Electric(), S->NotElectric(),
             [&](bool V) { S->SetNotElectric(V); });
        Flag(stt_Mechanic, SymbolLink.Mechanic(), S->NotMechanic(),
             [&](bool V) { S->SetNotMechanic(V); });
        Flag(stt_MechLoad, SymbolLink.MechLoad(), S->ExclMechLoad(),
             [&](bool V) { S->SetExclMechLoad(V); });
        // One item covers the flag changes together, and none is added if no flag was touched.
        if (Changed)
            Step.AddUndoItem(uf_SChange, P, S, new TStatusData(Status));
    }

    static String SubNameOf(const TGdrSymbol* S)
    {
        // A symbol without a name text has an empty sub-name, the same as one whose sub-name is
        // blank.
        auto* N =
            S->SymbolTexts() ? dynamic_cast<TNameText*>(S->SymbolTexts()->NameText()) : nullptr;
        return N ? N->SubName() : String();
    }
};

} // namespace

namespace {
// Declared ahead because SetSymbolTextData calls them before their definitions at the end.
TSymbols* FindCompanions(TDrawing* Drawing, TGdrSymbol* S, const TSymbParmTypeSet& ABits);
void ChangeAllCompanions(TSelectStatus& Sel, TDrawControl* ADCt, TGdrSymbol* S,
                         TSymbols& ACompanions, TSymbTextLink& ALink,
                         const TSymbolLink& ASymbolLink, TNoSys ANoSys, bool R, TUndoList& AStep);

bool HasSymbolType(const TGdrSymbol* S, TSymbolType AType)
{
    // A symbol has two type slots, and either may hold the PLC type.
    return S->SymbolType1() == AType || S->SymbolType2() == AType;
}

// A pin's function text, the address its PLC synchronisation goes by.
String FunctionOf(const TConnection* C)
{
    return C->PinTexts() ? C->PinTexts()->PinFunction().trimmed() : String();
}

// The pins of S that carry PLC inputs or outputs, each synchronised with its function text.
void SyncIOPins(TSelectStatus& Sel, TDrawControl* ADCt, TGdrSymbol* S, bool UpdateRefSymbol,
                TUndoList& AStep)
{
    // Pins that carry neither an input nor an output are skipped, as they have no counterpart to
    // synchronise.
    for (int I = 0; S->Connections() && I < S->Connections()->Count(); ++I)
        if (TConnection* C = S->Connections()->GetItem(I);
            C && IOStatusInFilter(iof_PLCOutput | iof_PLCInput, C->IOStatusIndex()))
            Sel.Drawing->SyncronizePLCpin(ADCt, Sel.SelectPage, S, C, FunctionOf(C),
                                          UpdateRefSymbol, false, &AStep);
}

// A multi-selection's renumbered PLC pins: the PLC's own pins take their new address across,
// a reference symbol's pins are synchronised by the address they had.
void SyncRenumberedPins(TSelectStatus& Sel, TSymbTextLink& ALink,
                        const std::vector<TGdrSymbol*>& AArea, TUndoList& AStep)
{
    // Each entry pairs a pin, as its object, with the address the pin had before the renumbering,
    // as its string.
    TStringList Old;
    ALink.SetPLCAddresses(&Old);
    for (int I = 0; I < Old.Count(); ++I) {
        auto* C = dynamic_cast<TConnection*>(Old.Objects(I));
        auto* S = C ? dynamic_cast<TGdrSymbol*>(C->Symbol()) : nullptr;
        // Entries whose pin has no symbol, or whose symbol is not selected, are left alone.
        if (!S || std::find(AArea.begin(), AArea.end(), S) == AArea.end())
            continue;
        // The PLC side is tested first, so a symbol with both types is synchronised by its new
        // address.
        if (HasSymbolType(S, st_Plc))
            Sel.Drawing->SyncronizePLCpin(nullptr, Sel.SelectPage, S, C, FunctionOf(C), false,
                                          false, &AStep);
        else if (HasSymbolType(S, st_PlcRef))
            Sel.Drawing->SyncronizePLCpin(nullptr, Sel.SelectPage, S, C, Old.Strings(I), false,
                                          false, &AStep);
    }
}

// The PLC pins of one symbol after its data were written.
void SyncPlcPins(TSelectStatus& Sel, TDrawControl* ADCt, TSymbTextLink& ALink, TGdrSymbol* S,
                 TUndoList& AStep)
{
    if (HasSymbolType(S, st_Plc)) {
        // Both flags are read before SetPLCAddresses runs, so the decision below does not depend
        // on what that call does to the link.
        const bool Renumber = ALink.PLCRenumber();
        const bool TextsChanged = ALink.ConnTextsChanged();
        ALink.SetPLCAddresses(nullptr);
        if (TextsChanged || Renumber) {
            // The pin texts go in first, because SyncIOPins reads the address back from them.
            // Reference symbols are updated for plain text changes, but not for a renumbering.
            ALink.SetConnTexts(S);
            SyncIOPins(Sel, ADCt, S, !Renumber, AStep);
        }
        return;
    }
    if (!HasSymbolType(S, st_PlcRef))
        return;
    TStringList Old;
    ALink.SetPLCAddresses(&Old);
    // A reference symbol with renumbered pins must find its partners by the old address, so the
    // pins are synchronised before SetConnTexts writes the new texts.
    if (Old.Count() > 0) {
        for (int I = 0; I < Old.Count(); ++I)
            if (auto* C = dynamic_cast<TConnection*>(Old.Objects(I)))
                Sel.Drawing->SyncronizePLCpin(ADCt, Sel.SelectPage, S, C, Old.Strings(I), false,
                                              false, &AStep);
        // Only the presence of the two lists matters here; they are deleted at once. With neither,
        // the pins are synchronised once more by their function texts.
        TNameStringList *Outputs = nullptr, *Inputs = nullptr;
        S->GetPLCAddresses(Outputs, Inputs);
        const bool NoIOTexts = !Outputs && !Inputs;
        delete Outputs;
        delete Inputs;
        if (NoIOTexts)
            SyncIOPins(Sel, nullptr, S, true, AStep);
        ALink.SetConnTexts(S);
    } else if (ALink.ConnTextsChanged()) {
        // Without a renumbering the order is the reverse: the new texts are written first and then
        // serve as the addresses.
        ALink.SetConnTexts(S);
        SyncIOPins(Sel, ADCt, S, false, AStep);
    }
}

// The cables on every page with S's full name and library type, S left out.
std::vector<TGdrSymbol*> SameCables(TDrawing* ADrawing, TGdrSymbol* S)
{
    auto* N = S->SymbolTexts() ? dynamic_cast<TNameText*>(S->SymbolTexts()->NameText()) : nullptr;
    std::vector<TGdrSymbol*> R;
    // Without a full name or a library type there is nothing to match against, so no cable counts
    // as the same.
    if (!N || !S->LibType())
        return R;
    TObjectTypeSet Types;
    Types.Include(ot_Cable);
    TSymbols* Found = nullptr;
    ADrawing->TextFindSymbolsObject(Types, tt_SymbolName, N->GetStringFullName(), fs_AllPages,
                                    false, false, false, false, Found);
    // The holder frees the result list on return, while the cables copied into R stay with their
    // pages.
    TBorrowedList<TSymbols> Keep(Found);
    // The search goes by name only, so type and library are checked here; library names compare
    // without regard to case.
    for (int I = 0; Found && I < Found->Count(); ++I)
        if (TGdrSymbol* X = Found->Symbol(I);
            X && X != S && X->SymbolType1() == st_Cable && X->LibType() &&
            SameText(X->LibType()->LibName(), S->LibType()->LibName()))
            R.push_back(X);
    return R;
}
} // namespace

void TSelectStatus::SetSymbolTextData(TDrawControl* ADCt, TDocWindow* ADocWin,
                                      TSymbTextLink& ASymbTextLink, TSymbolLink& ASymbolLink,
                                      TNoSys ANoSys, Integer ACountInc, Word DBCheckOptions,
                                      TUndoList* AUndoList)
{
    // Finish adds the step without testing the list, so it must be there from the start.
    RequireUndoList(AUndoList, "SetSymbolTextData");
    if (!Drawing || !SelectPage)
        return;
    const bool ContactRefs = Drawing->ContactRef() != nullptr;
    const auto IsPlcType = [](TSymbolType T) { return T == st_Plc || T == st_PlcRef; };
    // Tells whether the change can affect references and so needs the update passes before and
    // after. A changed article alone counts only if the drawing has contact references; changed
    // pin texts count also for PLC types or when the current symbol's pins carry references.
    const bool R =
        ASymbTextLink.NameChanged() || ASymbolLink.SymbolType1Changed() ||
        ASymbolLink.SymbolType2Changed() || ASymbolLink.RefColumnLinesChanged() ||
        ASymbolLink.VisibleChanged() || ASymbTextLink.PLCRenumber() ||
        (ContactRefs && (ASymbTextLink.ConnTextsChanged() || ASymbTextLink.ArticleChanged())) ||
        (ASymbTextLink.ConnTextsChanged() && ASymbolLink.SymbolType1Valid() &&
         (IsPlcType(ASymbolLink.SymbolType1()) || IsPlcType(ASymbolLink.SymbolType2()))) ||
        (ASymbTextLink.ConnTextsChanged() && CurSymbol && CurSymbol->ConnsWithRef());
    // Local copies, since a change-all below replaces the selection by one leading symbol and its
    // companions without touching the members.
    TGdrSymbol* S = CurSymbol;
    bool Multi = MultiSelect;
    ASymbTextLink.ClearLinkedTexts();
    const TSymbParmTypeSet& Bits = ASymbTextLink.ChangeAllType;
    TBorrowedList<TSymbols> Companions(nullptr);
    if (!Bits.Empty()) {
        if (Multi && CurArea->Symbols()) {
            // For an area, its first symbol leads the change-all and the companions are found from
            // it. If there is none, the call ends before the highlight is taken off.
            const std::vector<TGdrSymbol*> Area = AreaSymbols(*CurArea);
            S = Area.empty() ? nullptr : Area.front();
        }
        if (!S)
            return;
        Companions.reset(FindCompanions(Drawing, S, Bits));
        // From here the work runs over the companions, so the branch for an area must not be taken
        // as well.
        Multi = false;
    }
    UnHighLight(ADCt);
    auto Step = std::make_unique<TUndoList>(0);
    // Created at the first symbol that needs it and shared by the rest, so their results are shown
    // together once at the end.
    std::unique_ptr<ISymbolDatabaseUpdate> Results;
    // The database is asked only if the article is being written and the caller's option bit
    // 0x8000 is set.
    const bool DatabaseCheck =
        (ASymbTextLink.ArticleChanged() || Bits.Contains(stt_SymbolArticle)) &&
        (DBCheckOptions & 0x8000);
    bool Logged = false;
    // Runs after a symbol has its new data. Without a factory it logs one message per call,
    // however many symbols are involved.
    auto UpdateFromDatabase = [&](TGdrSymbol* X) {
        if (!DatabaseCheck)
            return;
        if (!DatabaseUpdate()) {
            if (!Logged)
                LogMessage(QStringLiteral("No component database: the symbols were not updated "
                                          "from it"));
            Logged = true;
            return;
        }
        if (!Results) {
            Results = DatabaseUpdate()();
            Results->Begin(Word(DBCheckOptions | ((DBCheckOptions & 0x20) ? 1024 : 0)));
        }
        // A reported change marks the drawing as unsaved and updates the references again, because
        // they were last refreshed for the old component data.
        if (Results->Update(Drawing, SelectPage, X, Word(DBCheckOptions | 512), *Step)) {
            Drawing->SetSaved(false);
            UpdateRefs(*this, ADCt, true, X);
        }
    };
    // Whatever raises part-way, what was changed so far stays one step to undo.
    auto Finish = [&] {
        // The undo list takes the step over only if it holds something; an empty one is freed with
        // the unique_ptr.
        if (Step->Count() > 0)
            AUndoList->AddUndoItem(uf_List, SelectPage, Step.release(), nullptr);
        HighLight(ADCt);
    };
    try {
        // Three ways lead on from here: the whole area, a change-all with more than one companion,
        // or the single symbol. A change-all that found just one symbol takes the last way and is
        // recorded with a full copy.
        if (Multi) {
            const std::vector<TGdrSymbol*> Area = AreaSymbols(*CurArea);
            // Sorting the area decides which symbol gets which number when names are counted up,
            // so it has to come before SetSymbols. With equal names the order does not matter.
            if (ASymbTextLink.GetNameMode != gs_Same && CurArea->AreaPointMode() != ap_None)
                CurArea->AreaPointModeSort(ot_Symbol, nullptr);
            Step->AddUndoArea(uf_Change, SelectPage, SelectPage, CurArea, false, true, false,
                              nullptr);
            // References are updated in two passes, one before the data change and one after it,
            // so that both the old and the new relations are covered.
            if (R)
                UpdateRefs(*this, ADCt, false, CurArea->Symbols());
            if (ADCt)
                for (TGdrSymbol* X : Area)
                    X->UnDraw(ADCt);
            // Accessories get undo records of their own, and these must be made before SetSymbols
            // writes new ones.
            for (TGdrSymbol* X : ASymbolLink.AccessoryTargets(CurArea->Symbols()))
                RecordAccessories(*Step, SelectPage, X);
            ASymbolLink.SetSymbols(CurArea->Symbols());
            // Done before the text link writes the new article into the symbols.
            if (ASymbTextLink.ArticleChanged())
                for (TGdrSymbol* X : Area)
                    X->CheckArticleSetGroupIndex(ASymbTextLink.Article());
            ASymbTextLink.SetSymbols(ANoSys, ACountInc, Drawing, CurArea->Symbols());
            if (ASymbTextLink.PLCRenumber())
                SyncRenumberedPins(*this, ASymbTextLink, Area, *Step);
            // The database update comes before drawing, so the symbols are drawn once with their
            // final data.
            for (TGdrSymbol* X : Area)
                UpdateFromDatabase(X);
            if (ADCt)
                for (TGdrSymbol* X : Area)
                    X->Draw(ADCt);
            if (R)
                UpdateRefs(*this, ADCt, true, CurArea->Symbols());
        } else if (S && Companions && Companions->Count() > 1) {
            // The leading symbol is updated from the database first, and the loop leaves it out so
            // that it is not updated twice.
            ChangeAllCompanions(*this, ADCt, S, *Companions, ASymbTextLink, ASymbolLink, ANoSys, R,
                                *Step);
            UpdateFromDatabase(S);
            for (int I = 0; I < Companions->Count(); ++I)
                if (TGdrSymbol* X = Companions->Symbol(I); X && X != S)
                    UpdateFromDatabase(X);
        } else if (S) {
            Step->AddUndoItem(uf_Change, SelectPage, S, S->Copy());
            if (R)
                UpdateRefs(*this, ADCt, false, S);
            // Must run while the symbol still has its old name, since the net's options are looked
            // up by it. A single signal copies them to the new name, because other signals may
            // keep the old one; a change-all renames instead.
            if (S->SymbolObjectType() == ot_Signal && ASymbTextLink.NameChanged() &&
                S->SymbolTexts())
                Drawing->UpdateNetOptions(na_Copy, S->SymbolTexts()->StringName(),
                                          ASymbTextLink.Name());
            if (ADCt)
                S->UnDraw(ADCt);
            if (ASymbolLink.WritesAccessories() && !IsLinkExcludedSymbol(S))
                RecordAccessories(*Step, SelectPage, S);
            ASymbolLink.SetSymbol(S);
            // The wire count check follows the symbol link, which may just have changed the
            // cable's data.
            if (S->SymbolType1() == st_Cable)
                Drawing->CheckUsedCableWireCountOk(S);
            ASymbTextLink.SetSymbol(ANoSys, Drawing, S);
            // Must come before the plain SetConnTexts, as a reference symbol's pins are still
            // found by their old addresses. For symbols that are no PLC, the next call is the one
            // that writes the pin texts.
            SyncPlcPins(*this, ADCt, ASymbTextLink, S, *Step);
            ASymbTextLink.SetConnTexts(S);
            if (S->SymbolType1() == st_Cable) {
                // The other cables of that name and type share the data fields.
                for (TGdrSymbol* X : SameCables(Drawing, S)) {
                    // These cables may lie on other pages, so each is recorded with its own page
                    // before its fields are written.
                    Step->AddUndoItem(uf_Change, PageOfSymbol(Drawing, X, SelectPage), X,
                                      X->Copy());
                    ASymbTextLink.SetSymbolDataFields(X, false);
                }
                ASymbTextLink.SetSymbolDataFields(S, true);
            }
            if (R && S->Reference())
                if (auto* T = dynamic_cast<TGdrText*>(S->Reference()->RefObject())) {
                    bool Number = false;
                    const int Lines = ASymbolLink.StringRefColumnLines().trimmed().toInt(&Number);
                    // Line breaks are suppressed only for exactly one column line: "1" suppresses
                    // them, while "2", an empty text or no number allows them.
                    T->SetSuppressLineBreak(Number && Lines == 1);
                }
            if (ADCt)
                S->Draw(ADCt);
            // The closing pass takes the current page rather than the symbol alone, unlike the
            // pass before the change.
            if (R)
                UpdateRefs(*this, ADCt, true, CurrentPage);
            UpdateFromDatabase(S);
        }
        if (Results)
            Results->ShowResults(ADocWin, Drawing);
        // Iterates over a copy, so the loop stays valid even if changing a linked text alters the
        // link's own list. These changes go into the same step.
        const std::vector<TGdrText*> Linked = ASymbTextLink.LinkedTexts;
        for (TGdrText* T : Linked)
            ChangeLinkText(ADCt, T->TheText(), ANoSys, T, nullptr, false, true, Step.get());
        ASymbTextLink.ClearLinkedTexts();
    } catch (...) {
        // Records the partial changes and restores the highlight before the caller sees the
        // exception.
        Finish();
        throw;
    }
    // Stands outside the try block, so an exception from Finish itself does not run it a second
    // time.
    Finish();
}

namespace {

// The symbols a change all applies to (S among them).
TSymbols* FindCompanions(TDrawing* Drawing, TGdrSymbol* S, const TSymbParmTypeSet& ABits)
{
    // A symbol without a name text is searched by an empty full name.
    auto* N = S->SymbolTexts() ? dynamic_cast<TNameText*>(S->SymbolTexts()->NameText()) : nullptr;
    const String Full = N ? N->GetStringFullName() : String();
    // Separates the bits that rename from those that change component data. A name bit alone leads
    // to a search by name; adding the article bit leads to the whole component.
    TSymbParmTypeSet NameGroup;
    for (TSymbParmType T : {stt_SymbolName, stt_FunctionRef, stt_LocationRef, stt_ProductRef})
        NameGroup.Include(T);
    bool ComponentData = false;
    for (int B = 0; B < 16; ++B)
        if (ABits.Contains(TSymbParmType(B)) && !NameGroup.Contains(TSymbParmType(B)))
            ComponentData = true;
    TSymbols* Found = nullptr;
    TObjectTypeSet Types;
    // Signals are searched by name whatever bits are set, as this test comes before the one for
    // component data.
    if (S->SymbolObjectType() == ot_Signal) {
        Types.Include(ot_Signal);
    } else if (ComponentData) {
        // The holder frees the list if the search throws; otherwise the caller gets it and must
        // free it.
        TBorrowedList<TSymbols> Component(nullptr);
        Integer Group = 0;
        Drawing->FindAllComponent(true, true, S, Component, Group);
        return Component.release();
    } else if (S->SymbolType1() == st_Cable && ABits.Contains(stt_SymbolName) &&
               ABits.Count() == 1) {
        // A cable that is only renamed takes ordinary symbols of the same name with it, not just
        // other cables.
        Types.Include(ot_Symbol);
        Types.Include(ot_Cable);
    } else {
        Types.Include(S->SymbolObjectType());
    }
    // Found may stay null, so the caller tests the list before counting it.
    Drawing->TextFindSymbolsObject(Types, tt_SymbolName, Full, fs_AllPages,
                                   S->SymbolObjectType() == ot_Signal, false, false, false, Found);
    return Found;
}

// The change all of S and its companions; nothing when the relay check refuses the name or a
// pre-text change meets no signal with a reference.
void ChangeAllCompanions(TSelectStatus& Sel, TDrawControl* ADCt, TGdrSymbol* S,
                         TSymbols& ACompanions, TSymbTextLink& ALink,
                         const TSymbolLink& ASymbolLink, TNoSys ANoSys, bool R, TUndoList& AStep)
{
    TDrawing* Drawing = Sel.Drawing;
    const TSymbParmTypeSet& Bits = ALink.ChangeAllType;
    TSymbolTexts* Texts = S->SymbolTexts();
    if (Bits.Contains(stt_SymbolName)) {
        // A single relay among the companions is enough to have the new name checked for the whole
        // group.
        bool AnyRelay = false;
        for (int I = 0; I < ACompanions.Count(); ++I)
            AnyRelay = AnyRelay ||
                       (ACompanions.Symbol(I) && ACompanions.Symbol(I)->SymbolType1() == st_Relay);
        if (AnyRelay && Texts && Texts->NameText()) {
            String Name = ALink.Name();
            // The check works on a copy that already has the new reference parts, so a refusal
            // leaves the real name text untouched.
            std::unique_ptr<TGdrText> Probe(Texts->NameText()->Copy());
            if (auto* N = dynamic_cast<TNameText*>(Probe.get());
                N && (Bits.Contains(stt_FunctionRef) || Bits.Contains(stt_LocationRef) ||
                      Bits.Contains(stt_ProductRef)))
                ALink.SetReferenceID(N);
            if (!Drawing->CheckRelayNotUsed(Probe.get(), Name, ANoSys, String()))
                return;
            // The check may come back with another name in Name; forcing it into the link lets
            // Apply write that name to each companion.
            if (Name != ALink.Name())
                ALink.ForceName(Name);
        }
    }
    TChangeAll Change{Sel, ADCt, ALink, ASymbolLink, AStep, {}, {}};
    if (Bits.Contains(stt_Signalref)) {
        // Leaves before the net options, references or symbols have been changed.
        if (S->SymbolObjectType() != ot_Signal || !S->Reference())
            return;
    }
    // Needs the old name from the texts, so it runs before Apply. The companions of that name
    // change together, hence a rename and not a copy.
    if (S->SymbolObjectType() == ot_Signal && Bits.Contains(stt_SymbolName) && Texts)
        Drawing->UpdateNetOptions(na_Rename, Texts->StringName(), ALink.Name());
    if (R)
        UpdateRefs(Sel, ADCt, false, &ACompanions);
    // Taken from the leading symbol before Apply, which can give a signal a new sub-name.
    Change.SubNameFilter = TChangeAll::SubNameOf(S);
    Change.Apply(S);
    // The companion list contains S as well; leaving it out avoids a second set of undo items.
    for (int I = 0; I < ACompanions.Count(); ++I)
        if (TGdrSymbol* X = ACompanions.Symbol(I); X && X != S)
            Change.Apply(X);
    // The closing pass comes after the last companion, when names and flags agree again across the
    // group.
    if (R)
        UpdateRefs(Sel, ADCt, true, &ACompanions);
}

} // namespace
