/*
 * Changes the wording of selected texts and swaps texts, pins and whole symbols, keeping
 * references, PLC pins and undo in step. ChangeText sends each selected text to DoChangeText, or
 * to ChangeLinkText when it has a link, which calls DoChangeText for every partner. DoChangeText
 * takes its context from SelectPage and RefObject, so these must fit the text being changed. Most
 * operations gather their records in a local list and hand it to the caller's undo list as one
 * uf_List entry. Old values are copied before anything is written, because the undo records and
 * the swaps depend on them.
 */
#include "selection/SelectStatus.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "editing/UndoList.h"
#include "foundation/Counters.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/TextUtils.h"
#include "model/GdrText.h"
#include "model/SymbolTexts.h"
#include "model/Texts.h"
#include "platform/rtl/SysUtils.h"
#include "selection/AreaLists.h"
#include "selection/SelectEditHelpers.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/DataFields.h"
#include "symbols/IOStatus.h"
#include "symbols/LibType.h"
#include "symbols/NameText.h"
#include "symbols/SelectArea.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"

#include <QScopeGuard>

#include <algorithm>
#include <memory>

namespace {

// The routine is a static inside the function, so it is built on first use and can be set at any
// point of program start. It stays empty until one is set, and TRefHookScope then leaves the
// drawing's hook alone.
TWindowContactRefRoutine& ContactRefRoutine()
{
    static TWindowContactRefRoutine Routine;
    return Routine;
}

bool IsPinText(TMainTextType T)
{
    return T == tt_PinName || T == tt_PinFunction || T == tt_PinLabel || T == tt_PinDescription;
}

// A symbol carries two types and either one may match. A null symbol has no type.
bool HasType(const TGdrSymbol* S, TSymbolType T)
{
    return S && (S->SymbolType1() == T || S->SymbolType2() == T);
}

bool RelayLike(const TGdrSymbol* S)
{
    return HasType(S, st_Relay) || HasType(S, st_Open) || HasType(S, st_Close) ||
           HasType(S, st_Switch);
}

String PinFunctionOf(const TConnection* C)
{
    return C && C->PinTexts() ? C->PinTexts()->PinFunction() : String();
}

} // namespace

void SetWindowContactRefRoutine(TWindowContactRefRoutine ARoutine)
{
    ContactRefRoutine() = std::move(ARoutine);
}

namespace selection_detail {

// Saves the drawing's present hook and puts in one for the given window. FSet stays false without
// a drawing or a routine, and the destructor then restores nothing.
TRefHookScope::TRefHookScope(TDrawing* ADrawing, TDocWindow* AWindow) : FDrawing(ADrawing)
{
    if (FDrawing && ContactRefRoutine()) {
        FOuter = FDrawing->OnUpdateContactRef;
        FDrawing->OnUpdateContactRef = ContactRefRoutine()(AWindow);
        FSet = true;
    }
}

TRefHookScope::~TRefHookScope()
{
    // An operation that set the hook around these steps keeps it for its own later updates.
    if (FSet)
        FDrawing->OnUpdateContactRef = std::move(FOuter);
}

// The hook is in place only for this one call, since the scope ends with the function.
// DoChangeText passes Include as false before a symbol is renamed and as true once the new text is
// in.
void UpdateRefs(TSelectStatus& ASel, TDrawControl* ADCt, bool Include, TObject* AObject)
{
    if (!ASel.Drawing || !AObject)
        return;
    TRefHookScope Hook(ASel.Drawing, ASel.Form);
    ASel.Drawing->UpdateReference(ADCt, Include, AObject, 0, ASel.CurrentPage);
}

} // namespace selection_detail

using namespace selection_detail;

// Handles three cases in order: the pin name of a terminal or bus bar, which may spread to other
// pins; a pin text of a PLC symbol, whose address is kept in step; and every other text. The first
// two return early, so the checks on symbol names and articles apply only to the last.
void TSelectStatus::DoChangeText(TDrawControl* ADCt, bool DoDraw, const String& AText,
                                 TNoSys ANoSys, TGdrText* TheText, TTexts* ProcessedTexts,
                                 TUndoList* AUndoList)
{
    if (!TheText)
        return;
    const TMainTextType Type = TheText->TextType();
    if (Drawing && Drawing->NetListProt() && Type == tt_PinLabel)
        return;
    if (!ADCt)
        DoDraw = false;
    TGdrSymbol* Owner = nullptr;
    TConnection* Conn = nullptr;
    // The owner is searched on SelectPage only. A caller changing a text on another page must
    // point SelectPage there first, as ChangeLinkText does, or Owner and Conn stay null and the
    // text is treated as an ordinary one.
    if (IsPinText(Type) && SelectPage && SelectPage->Symbols())
        Owner = SelectPage->Symbols()->TextPointerFindSymbol(Type, TheText, Conn);

    if (Type == tt_PinName && Conn &&
        (Owner->SymbolType1() == st_Terminal || Owner->SymbolType1() == st_BusBar)) {
        RequireUndoList(AUndoList, "Renaming a terminal pin");
        // Chooses the pins that take the new name. A bus bar with five pins gets it on items 0 and
        // 4, one with a single pin on item 0 alone. A terminal that keeps its names equal gets it
        // on all pins, any other terminal only on the pin whose text was changed.
        std::vector<TConnection*> Pins;
        TConnections* All = Owner->Connections();
        if (Owner->SymbolType1() == st_BusBar) {
            Pins.push_back(All->GetItem(0));
            if (All->Count() > 1)
                Pins.push_back(All->GetItem(All->Count() - 1));
        } else if (Owner->KeepPinNamesEqual()) {
            for (int I = 0; I < All->Count(); ++I)
                Pins.push_back(All->GetItem(I));
        } else {
            Pins.push_back(Conn);
        }
        auto* Step = new TUndoList(0);
        bool Refs = false;
        for (TConnection* C : Pins) {
            TGdrText* T = C->PinTexts() ? C->PinTexts()->PinNameText() : nullptr;
            // A pin name already set in this run is left alone. When both pin names of a terminal
            // with equal names are selected, the first sets both, and the second must not
            // overwrite them with the next counter value.
            if (!T || (ProcessedTexts && ProcessedTexts->IndexOf(T) >= 0))
                continue;
            if (DoDraw)
                T->UnDraw(ADCt);
            Step->AddUndoItem(uf_Change, SelectPage, T, T->Copy());
            T->SetTheText(AText);
            if (DoDraw)
                T->Draw(ADCt);
            if (ProcessedTexts)
                ProcessedTexts->Add(T);
            // Only noted here, so the owner's references are updated once after all its pins are
            // renamed, not once for each pin.
            Refs = Refs || C->Reference();
        }
        if (Refs)
            UpdateRefs(*this, ADCt, true, Owner);
        AUndoList->AddUndoItem(uf_List, SelectPage, Step, nullptr);
        return;
    }

    // Worked out before any write, because afterwards the text would equal AText and every change
    // would look like none.
    const bool Changes = TheText->TheText() != AText;
    // A PLC pin's text: the address follows, from the pin function before the change (a
    // reference symbol) or after it.
    auto PlcChange = [&](bool NewAddress, bool UpdateRefSymbol) {
        if (!Changes)
            return;
        auto* Step = new TUndoList(0);
        Step->AddUndoItem(uf_Change, SelectPage, Conn, Conn->Copy());
        // TheText may itself be the pin function, so the old one must be read before the text is
        // set. If it goes from A to B, Before holds A while PinFunctionOf gives B afterwards.
        const String Before = PinFunctionOf(Conn);
        TheText->SetTheText(AText);
        if (Drawing)
            Drawing->SyncronizePLCpin(ADCt, SelectPage, Owner, Conn,
                                      NewAddress ? PinFunctionOf(Conn) : Before, UpdateRefSymbol,
                                      false, Step);
        // The step is filled even without an undo list, because SyncronizePLCpin is given it to
        // record into. With no list to take it over, it is deleted here.
        if (AUndoList)
            AUndoList->AddUndoItem(uf_List, SelectPage, Step, nullptr);
        else
            delete Step;
        UpdateRefs(*this, ADCt, true, Owner);
    };
    if (Conn && HasType(Owner, st_PlcRef)) {
        PlcChange(false, false);
        return;
    }
    // Only pins with input or output status come here, and their pin names take the ordinary path
    // below. A change of label or description also asks for the reference symbol to be updated.
    if (Conn && HasType(Owner, st_Plc) && Type != tt_PinName &&
        IOStatusInFilter(iof_PLCOutput | iof_PLCInput, Conn->IOStatusIndex())) {
        PlcChange(true, Type == tt_PinLabel || Type == tt_PinDescription);
        return;
    }

    // For a symbol's name or article the owner comes from RefObject, not from a search. It has to
    // be the owner of TheText, which is why ChangeLinkText sets it anew for each partner.
    auto* Symbol = dynamic_cast<TGdrSymbol*>(RefObject);
    if (DoDraw)
        TheText->UnDraw(ADCt);
    if (AUndoList)
        AUndoList->AddUndoItem(uf_Change, SelectPage, TheText, TheText->Copy());
    String NewText = AText;
    bool Refused = false;
    TGdrSymbol* RefsOf = nullptr;
    const bool ContactRefs = Drawing && Drawing->ContactRef();
    // A relay's new name can be refused by the drawing. The text then keeps its old wording and no
    // references are touched, but it is still drawn again below because it has already been
    // undrawn.
    if (Type == tt_SymbolName && Symbol && Changes) {
        if (HasType(Symbol, st_Relay) && Drawing &&
            !Drawing->CheckRelayNotUsed(TheText, NewText, ANoSys, String()))
            Refused = true;
        if (!Refused) {
            // Must run while the symbol still has its old name; the matching call with Include
            // true comes at the end, under the new one.
            UpdateRefs(*this, ADCt, false, Symbol);
            RefsOf = Symbol;
            // The net options are copied from the old name to the new, so this too has to come
            // before the text is set.
            if (Symbol->SymbolObjectType() == ot_Signal && Drawing)
                Drawing->UpdateNetOptions(na_Copy, TheText->TheText(), NewText);
        }
    } else if (Type == tt_SymbolArticle && Symbol) {
        Symbol->CheckArticleSetGroupIndex(AText);
        if (ContactRefs && Changes && RelayLike(Symbol))
            RefsOf = Symbol;
    } else if (Type == tt_PinName && Owner && Changes &&
               (ContactRefs || (Conn && Conn->Reference()))) {
        if (RelayLike(Owner) || (Conn && Conn->Reference()))
            RefsOf = Owner;
    }
    if (!Refused)
        TheText->SetTheText(NewText);
    if (DoDraw)
        TheText->Draw(ADCt);
    if (RefsOf)
        UpdateRefs(*this, ADCt, true, RefsOf);
}

// Gives the same wording to all texts that share TheText's link, on whatever page they are.
// Exclude leaves TheText itself unchanged and reaches only its partners. SubUndo gathers the
// changes into a step of their own; without it they go straight into AUndoList, which suits a
// caller that is already building a step.
void TSelectStatus::ChangeLinkText(TDrawControl* ADCt, const String& AText, TNoSys ANoSys,
                                   TGdrText* TheText, TTexts* ProcessedTexts, bool SubUndo,
                                   bool Exclude, TUndoList* AUndoList)
{
    if (!TheText || !Drawing)
        return;
    TObjectList* Found = nullptr;
    Drawing->LinkIDFindTexts(TheText->LinkID(), Found);
    std::unique_ptr<TObjectList> Owned(Found);
    // The result is a flat list of triples: text, page, owner. Two linked texts give six entries
    // and so 2 triples; three entries mean that the text is alone.
    const int Triples = Found ? Found->Count() / 3 : 0;
    // A link with a single member is no link, so the ID is cleared and the text changed like any
    // other.
    if (Triples <= 1) {
        TheText->SetLinkID(0);
        if (!Exclude)
            DoChangeText(ADCt, true, AText, ANoSys, TheText, ProcessedTexts, AUndoList);
        if (Found)
            Found->Clear();
        return;
    }
    TUndoList* Target = AUndoList;
    std::unique_ptr<TUndoList> Sub(SubUndo ? new TUndoList(0) : nullptr);
    if (Sub)
        Target = Sub.get();
    // DoChangeText reads the page and owner from these fields, so the loop lends them to each
    // partner in turn. The guard puts the selection's own values back even if a change raises.
    TDocPage* const SavedPage = SelectPage;
    TMainObject* const SavedOwner = RefObject;
    const auto Restore = qScopeGuard([&] {
        SelectPage = SavedPage;
        RefObject = SavedOwner;
    });
    const Integer Now = DateTimeToFileDate(::Now());
    for (int I = 0; I + 2 < Found->Count(); I += 3) {
        auto* T = dynamic_cast<TGdrText*>(Found->Items(I));
        auto* P = dynamic_cast<TDocPage*>(Found->Items(I + 1));
        if (!T || (Exclude && T == TheText))
            continue;
        SelectPage = P;
        RefObject = dynamic_cast<TMainObject*>(Found->Items(I + 2));
        // Partners on other pages are changed without drawing, since only CurrentPage is on
        // screen.
        DoChangeText(ADCt, P == CurrentPage, AText, ANoSys, T, ProcessedTexts, Target);
        if (P)
            P->SetPageTime(Now);
    }
    Found->Clear();
    if (Sub && AUndoList && Sub->Count() > 0)
        AUndoList->AddUndoItem(uf_List, CurrentPage, Sub.release(), nullptr);
}

void TSelectStatus::ChangeText(TDrawControl* ADCt, String& AText, TGetNameMode ACountMode,
                               TNoSys ANoSys, Integer ATextInc, TUndoList* AUndoList)
{
    if (SelectPage != CurrentPage)
        return;
    if (ADCt)
        UnHighLight(ADCt);
    // The highlight is drawn in exclusive or, so it must come off while the text still has its old
    // shape, or traces would remain. The guard turns it on again on every way out, including the
    // early returns.
    const auto Back = qScopeGuard([&] {
        if (ADCt)
            HighLight(ADCt);
    });
    if (!MultiSelect) {
        if (!CurText)
            return;
        if (CurText->LinkID() != 0)
            ChangeLinkText(ADCt, AText, ANoSys, CurText, nullptr, true, false, AUndoList);
        else
            DoChangeText(ADCt, true, AText, ANoSys, CurText, nullptr, AUndoList);
        return;
    }
    TTexts* Texts = CurArea->Texts();
    if (!Texts || Texts->Count() == 0)
        return;
    auto Step = std::make_unique<TUndoList>(0);
    const bool Counting = ACountMode != gs_Same;
    // Counter values are given out in list order, so the list is first sorted by the way the area
    // was drawn. Without counting the order makes no difference.
    if (Counting && CurArea->AreaPointMode() != ap_None)
        CurArea->AreaPointModeSort(ot_Text, nullptr);
    TBorrowedList<TTexts> Processed(new TTexts);
    for (int I = 0; I < Texts->Count(); ++I) {
        TGdrText* T = Texts->Items(I);
        if (!T || Processed->IndexOf(T) >= 0)
            continue;
        if (T->LinkID() != 0)
            ChangeLinkText(ADCt, AText, ANoSys, T, Processed.get(), false, false, Step.get());
        else
            DoChangeText(ADCt, true, AText, ANoSys, T, Processed.get(), Step.get());
        if (Processed->IndexOf(T) < 0)
            Processed->Add(T);
        // No step after the last text, so AText ends as the last value used. Counting up by 1 from
        // 1, three separate texts get 1, 2 and 3, and AText comes back as 3, not 4.
        if (Counting && I < Texts->Count() - 1)
            AText = IncrementCounterText(AText, ACountMode == gs_CountUp, ANoSys, ATextInc, false);
    }
    if (AUndoList && Step->Count() > 0)
        AUndoList->AddUndoItem(uf_List, SelectPage, Step.release(), nullptr);
}

// Switches a marking character around texts on or off. With an underscore as AChar, ab becomes
// _ab_ and _ab_ becomes ab again. A null character does nothing.
void TSelectStatus::NegateUnderLinetext(TDrawControl* ADCt, QChar AChar, TUndoList* AUndoList)
{
    if (AChar.isNull())
        return;
    auto Apply = [&](TGdrText* T, bool Add, TUndoList* AList) {
        if (AList)
            AList->AddUndoItem(uf_Change, SelectPage, T, T->Copy());
        if (ADCt)
            T->UnDraw(ADCt);
        // Existing marks are removed even when adding, so a text that has one somewhere does not
        // collect more: a_b becomes _ab_.
        String S = RemoveChar(T->TheText(), AChar);
        if (Add)
            S = AChar + S + AChar;
        T->SetTheText(S);
        if (ADCt)
            T->Draw(ADCt);
    };
    if (!MultiSelect) {
        TGdrText* T = CurText;
        if (!T || T->TextType() == tt_DataField || T->TheText().trimmed().isEmpty())
            return;
        Apply(T, !T->TheText().contains(AChar), AUndoList);
        return;
    }
    TTexts* Texts = CurArea->Texts();
    if (!Texts || Texts->Count() == 0)
        return;
    // The first text decides for all of them, so a mixed selection ends up uniform instead of
    // having each text switched its own way.
    const bool Add = !Texts->Items(0)->TheText().contains(AChar);
    auto* Step = AUndoList ? new TUndoList(0) : nullptr;
    for (int I = 0; I < Texts->Count(); ++I)
        if (TGdrText* T = Texts->Items(I))
            Apply(T, Add, Step);
    if (Step)
        AUndoList->AddUndoItem(uf_List, SelectPage, Step, nullptr);
}

void TSelectStatus::DataFieldsToTexts()
{
    TDataFields* Fields = CurArea->DataFields();
    if (!Fields)
        return;
    for (int I = 0; I < Fields->Count(); ++I)
        AddText(*CurArea, Fields->Items(I));
    // The fields live on in the area's list of texts, so it is their old list that has to go. The
    // area lets go of it first and is never left pointing at a dropped list.
    TDataFields* Gone = Fields;
    CurArea->SetDataFields(nullptr);
    DropList(Gone);
}

// Two texts that are each free or a data field exchange places and keep their wording. Otherwise
// they exchange wording and keep their places, but a data field paired with a text of a symbol or
// pin is left alone, since neither way applies.
void TSelectStatus::TextSwop(TDrawControl* ADCt, TGdrText* T1, TGdrText* T2, TUndoList* AUndoList)
{
    if (!T1 || !T2 || T1 == T2)
        return;
    auto Step = std::make_unique<TUndoList>(0);
    auto Free = [](const TGdrText* T) {
        return T->TextType() == tt_FreeText || T->TextType() == tt_DataField;
    };
    if (Free(T1) && Free(T2)) {
        // Both copies are needed before the loop: T1 is moved first, and T2 must then go to the
        // place T1 had. Direction and layer are exchanged along with the position.
        const std::unique_ptr<TGdrText> C1(T1->Copy()), C2(T2->Copy());
        for (auto [T, C] : {std::pair{T1, C2.get()}, std::pair{T2, C1.get()}}) {
            Step->AddUndoItem(uf_Move, CurrentPage, T,
                              new TMoveData(T->Position(), T->Direction(), T->Lay(), d_XY,
                                            Byte(T->Origin()), CurrentPage, nullptr));
            if (ADCt)
                T->UnDraw(ADCt);
            T->SetDirection(C->Direction());
            T->Move(nullptr, C->Position(), C->Lay(), false);
            if (ADCt)
                T->Draw(ADCt);
        }
    } else if (T1->TextType() != tt_DataField && T2->TextType() != tt_DataField) {
        const String S1 = T1->TheText(), S2 = T2->TheText();
        // The sub names are read before any wording is written and are exchanged only when both
        // texts are name texts.
        auto* N1 = dynamic_cast<TNameText*>(T1);
        auto* N2 = dynamic_cast<TNameText*>(T2);
        const String Sub1 = N1 ? N1->SubName() : String(), Sub2 = N2 ? N2->SubName() : String();
        for (auto [T, S] : {std::pair{T1, S2}, std::pair{T2, S1}}) {
            Step->AddUndoItem(uf_Change, SelectPage, T, T->Copy());
            if (ADCt)
                T->UnDraw(ADCt);
            T->SetTheText(S);
            if (ADCt)
                T->Draw(ADCt);
        }
        if (N1 && N2) {
            N1->SetSubName(Sub2);
            N2->SetSubName(Sub1);
        }
    }
    if (AUndoList && Step->Count() > 0)
        AUndoList->AddUndoItem(uf_List, CurrentPage, Step.release(), nullptr);
}

// Two pins of the same symbol are swapped as a whole by the pin's own PinSwop. Between different
// symbols only the pin names change over, and nothing happens if either pin has no texts.
void TSelectStatus::PinSwop(TDrawControl* ADCt, TConnection* C1, TConnection* C2, TGdrSymbol* S1,
                            TGdrSymbol* S2, TUndoList* AUndoList)
{
    if (!C1 || !C2 || C1 == C2)
        return;
    if (S1 == S2) {
        if (AUndoList) {
            auto* Step = new TUndoList(0);
            Step->AddUndoItem(uf_Change, SelectPage, C1, C1->Copy());
            Step->AddUndoItem(uf_Change, SelectPage, C2, C2->Copy());
            AUndoList->AddUndoItem(uf_List, SelectPage, Step, nullptr);
        }
        C1->PinSwop(C2);
        if (ADCt) {
            C1->Draw(ADCt);
            C2->Draw(ADCt);
        }
        return;
    }
    if (!C1->PinTexts() || !C2->PinTexts())
        return;
    const String N1 = C1->PinTexts()->PinName(), N2 = C2->PinTexts()->PinName();
    auto Step = std::make_unique<TUndoList>(0);
    // On a terminal the name goes to all pins, elsewhere only to the given one. Pins that already
    // have it are skipped without a record, so swapping two equal names leaves the step empty and
    // adds nothing to the undo list.
    auto Rename = [&](TGdrSymbol* S, TConnection* C, const String& AName) {
        std::vector<TConnection*> Pins;
        if (S && S->SymbolType1() == st_Terminal && S->Connections())
            for (int I = 0; I < S->Connections()->Count(); ++I)
                Pins.push_back(S->Connections()->GetItem(I));
        else
            Pins.push_back(C);
        for (TConnection* P : Pins) {
            TGdrText* T = P->PinTexts() ? P->PinTexts()->PinNameText() : nullptr;
            if (!T || T->TheText() == AName)
                continue;
            if (ADCt)
                P->UnDraw(ADCt);
            Step->AddUndoItem(uf_Change, SelectPage, T, T->Copy());
            P->PinTexts()->SetStringPinName(AName);
            if (ADCt)
                P->Draw(ADCt);
        }
    };
    Rename(S1, C1, N2);
    Rename(S2, C2, N1);
    if (AUndoList && Step->Count() > 0)
        AUndoList->AddUndoItem(uf_List, SelectPage, Step.release(), nullptr);
}

// Swaps pins within each selected symbol and returns whether any were swapped, with or without an
// undo list. Step is made at the first swap, so a null Step at the end means that nothing changed.
bool TSelectStatus::PinSwopSymbols(TDrawControl* ADCt, TUndoList* AUndoList)
{
    std::vector<TGdrSymbol*> Symbols;
    if (MultiSelect && CurArea->Symbols()) {
        for (int I = 0; I < CurArea->Symbols()->Count(); ++I)
            if (TGdrSymbol* S = CurArea->Symbols()->Symbol(I))
                Symbols.push_back(S);
    } else if (CurSymbol) {
        Symbols.push_back(CurSymbol);
    }
    TUndoList* Step = nullptr;
    auto Swap = [&](TConnection* A, TConnection* B) {
        if (!Step)
            Step = new TUndoList(0);
        Step->AddUndoItem(uf_Change, SelectPage, A, A->Copy());
        Step->AddUndoItem(uf_Change, SelectPage, B, B->Copy());
        A->PinSwop(B);
    };
    for (TGdrSymbol* S : Symbols) {
        TConnections* Pins = S->Connections();
        const int N = Pins ? Pins->Count() : 0;
        if (N == 2) {
            Swap(Pins->GetItem(0), Pins->GetItem(1));
        } else if (N > 0 && S->LibType() && S->LibType()->Connections() &&
                   S->LibType()->Connections()->Count() == N && N % 2 == 0) {
            // Larger symbols are swapped in pairs, sorted by the pin names of the library type.
            // Pins are matched to it by index, so both counts must agree, and an odd count is
            // passed over. If the library names of items 0 to 3 are 3, 1, 4, 2, item 1 swaps with
            // item 3 and item 0 with item 2. Names compare as text, so 10 sorts before 2.
            std::vector<std::pair<String, TConnection*>> ByName;
            for (int I = 0; I < N; ++I) {
                const TConnection* L = S->LibType()->Connections()->GetItem(I);
                ByName.emplace_back(L->PinTexts() ? L->PinTexts()->PinName() : String(),
                                    Pins->GetItem(I));
            }
            std::stable_sort(ByName.begin(), ByName.end(),
                             [](const auto& A, const auto& B) { return A.first < B.first; });
            for (int I = 0; I + 1 < N; I += 2)
                Swap(ByName[std::size_t(I)].second, ByName[std::size_t(I + 1)].second);
        } else {
            continue;
        }
        if (ADCt)
            S->Draw(ADCt);
    }
    if (!Step)
        return false;
    if (AUndoList)
        AUndoList->AddUndoItem(uf_List, SelectPage, Step, nullptr);
    else
        delete Step;
    return true;
}

// Exchanges two symbols by placing copies: each copy takes the other's position, direction,
// mirroring and orientation but keeps its own layer. S1 and S2 themselves leave the page, so
// pointers to them no longer stand for a placed symbol.
void TSelectStatus::GateSwop(TDrawControl* ADCt, TGdrSymbol* S1, TGdrSymbol* S2,
                             TUndoList* AUndoList)
{
    if (!S1 || !S2 || S1 == S2 || !SelectPage)
        return;
    auto* Step = new TUndoList(4);
    std::unique_ptr<TGdrSymbol> C1(S1->Copy()), C2(S2->Copy());
    // Mirror toggles, so it is called only where the two symbols differ; calling it regardless
    // would undo a mirroring they share.
    auto TakeLook = [](TGdrSymbol& C, const TGdrSymbol& From) {
        C.SetDirection(From.Direction(), true);
        if (C.VMirrored() != From.VMirrored())
            C.Mirror(nullptr, true, nullptr, true);
        if (C.HMirrored() != From.HMirrored())
            C.Mirror(nullptr, false, nullptr, true);
        C.SetOrientation(From.Orientation());
    };
    TakeLook(*C1, *S2);
    TakeLook(*C2, *S1);
    // Positions and layers are read before the symbols are removed. P1 is where S2 stood and
    // receives the copy of S1. Both originals go before either copy is placed, so no copy lands on
    // a symbol still standing there.
    T3DLongPoint P1 = S2->Position(), P2 = S1->Position();
    const Byte L1 = S1->Lay(), L2 = S2->Lay();
    Step->RemoveSymbol(ADCt, S1, SelectPage->Lines(), SelectPage, nullptr, nullptr, false, true);
    Step->RemoveSymbol(ADCt, S2, SelectPage->Lines(), SelectPage, nullptr, nullptr, false, true);
    const TSnap NoSnap{};
    TGdrSymbol* N1 = C1.release();
    Step->PlaceSymbol(ADCt, true, N1, Drawing, SelectPage, P1, L1, NoSnap, false, nullptr, false);
    UpdateRefs(*this, ADCt, true, N1);
    TGdrSymbol* N2 = C2.release();
    Step->PlaceSymbol(ADCt, true, N2, Drawing, SelectPage, P2, L2, NoSnap, false, nullptr, false);
    UpdateRefs(*this, ADCt, true, N2);
    if (AUndoList)
        AUndoList->AddUndoItem(uf_List, SelectPage, Step, nullptr);
    else
        delete Step;
}

// Gives a symbol the name that fits its new current path, along with all symbols of the same full
// name. The base name is derived from FromPos on FromPage and the new name from the symbol's
// present position on ToPage, so it must already have been moved when this is called.
void TSelectStatus::CurrentPathRename(TDrawControl* ADCt, TGdrSymbol* ASymbol, TDocPage* FromPage,
                                      TDocPage* ToPage, const T3DLongPoint& FromPos,
                                      TSymbols* ProcessedSymbols, bool DoAsk, bool UseUndo,
                                      TUndoList*& AUndoList)
{
    if (!ASymbol || !FromPage || !ToPage || !Drawing || !ASymbol->CurrentPathSymbol() ||
        !ASymbol->SymbolTexts())
        return;
    const String OldName = ASymbol->SymbolTexts()->StringName();
    String Base, NewName;
    if (!FromPage->GetBaseSymbolName(Drawing->NameFormat(), OldName, Base, FromPos) ||
        !ToPage->GetCurrentPathName(Drawing->TextFormats[tt_SymbolName], Base, NewName,
                                    ASymbol->Position()) ||
        NewName == OldName)
        return;
    auto* Name = dynamic_cast<TNameText*>(ASymbol->SymbolTexts()->NameText());
    // The drawing may return a different name from the one proposed, so the result is compared
    // with the old name once more before the user is asked.
    NewName = Drawing->CheckCurrentPathName(Drawing->TextFormats[tt_SymbolName],
                                            Name ? Name->GetStringRefID() : String(), NewName);
    if (NewName == OldName)
        return;
    if (DoAsk && AskYesNo(ProgramTitle(), Format(GetLanguageText(1148), {OldName, NewName}),
                          mtConfirmation, true) != 1)
        return;
    TSymbols* Found = nullptr;
    TObjectTypeSet Types;
    Types.Include(ASymbol->SymbolObjectType());
    const String FullName = Name ? Name->GetStringFullName() : OldName;
    Drawing->TextFindSymbolsObject(Types, tt_SymbolName, FullName, fs_AllPages, false, false, true,
                                   false, Found);
    if (!Found)
        return;
    TBorrowedList<TSymbols> Owned(Found);
    // A list made here is handed back through the reference and belongs to the caller.
    if (UseUndo && !AUndoList)
        AUndoList = new TUndoList(0);
    const Integer Now = DateTimeToFileDate(::Now());
    TDocPage* Page = nullptr;
    for (int I = 0; I < Found->Count(); ++I) {
        TObject* O = Found->GetItemAsPointer(I);
        // The result mixes pages and symbols, each page standing before its own symbols. In the
        // order page A, S1, S2, page B, S3, the first two symbols belong to A and S3 to B; a
        // symbol before any page is skipped.
        if (auto* P = dynamic_cast<TDocPage*>(O)) {
            Page = P;
            continue;
        }
        auto* S = dynamic_cast<TGdrSymbol*>(O);
        if (!S || !Page || !S->SymbolTexts() || !S->SymbolTexts()->NameText() ||
            (ProcessedSymbols && ProcessedSymbols->IndexOf(S) >= 0))
            continue;
        TGdrText* T = S->SymbolTexts()->NameText();
        const bool Shown = ADCt && Page == CurrentPage;
        if (UseUndo)
            AUndoList->AddUndoItem(uf_TxtChange, Page, T, T->Copy());
        if (Shown)
            T->UnDraw(ADCt);
        S->SymbolTexts()->SetName(NewName);
        if (Shown)
            T->Draw(ADCt);
        // Lets a caller that moves several symbols of one name pass the same list each time, so
        // that none is renamed twice.
        if (ProcessedSymbols)
            ProcessedSymbols->Add(S);
        Page->SetPageTime(Now);
    }
}
