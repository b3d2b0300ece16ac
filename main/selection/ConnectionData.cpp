/*
 * Writes edited pin texts and symbol properties to the selected connections and gathers the whole
 * edit into one undo step. SetConnectionData takes the highlight off first and restores it last.
 * In between it edits either the connections of a multiple selection or the single current one,
 * each time recording undo data and undrawing before the change and drawing afterwards. Texts
 * linked to the edited ones follow at the end and land in the same step.
 */
#include "selection/SelectStatus.h"

#include "document/DocPage.h"
#include "document/Drawing.h"
#include "editing/UndoList.h"
#include "links/SymbTextLink.h"
#include "links/SymbolLink.h"
#include "model/SymbolTexts.h"
#include "selection/SelectEditHelpers.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/IOStatus.h"
#include "symbols/SelectArea.h"
#include "symbols/SymbolList.h"

#include <memory>
#include <vector>

using namespace selection_detail;

namespace {

// Gives an empty string for a null connection or one without pin texts, so the comparisons of old
// and new text need no checks of their own.
String PinText(const TConnection* C, TMainTextType AType)
{
    return C && C->PinTexts() ? C->PinTexts()->GetPinStringText(AType) : String();
}

// The cast yields null for a null owner or another kind of list, so such a connection ends up in
// the plain branch of SetConnectionData.
bool InConnectionList(const TObjectList* AOwner, const TConnection* C)
{
    return dynamic_cast<const TConnections*>(AOwner) && AOwner->IndexOf(C) >= 0;
}

} // namespace

void TSelectStatus::SetConnectionData(TDrawControl* ADCt, TSymbTextLink& ASymbTextLink,
                                      const TConnectionLink& AConnectionLink, TNoSys ANoSys,
                                      Integer ACountInc, bool InDesignSymbol, TUndoList* AUndoList)
{
    UnHighLight(ADCt);
    // Collects the undo items locally; they reach the caller's list only at the end, and only if
    // something was recorded.
    auto Step = std::make_unique<TUndoList>(0);
    auto Apply = [&](TConnection* C, TGdrSymbol* Owner) {
        ASymbTextLink.SetConnection(C);
        AConnectionLink.SetConnection(C, Owner, InDesignSymbol);
    };
    if (MultiSelect && CurArea->Connections()) {
        TConnections* Conns = CurArea->Connections();
        // Sorting comes before the undo record, the terminal scan and the edit, so all of them
        // work on the same order.
        if (ASymbTextLink.GetNameMode != gs_Same && CurArea->AreaPointMode() != ap_None)
            CurArea->AreaPointModeSort(ot_Connection, ConnSymbols);
        Step->AddUndoArea(uf_Change, SelectPage, SelectPage, CurArea, false, true, false, nullptr);
        std::vector<TGdrSymbol*> Terminals;
        for (int I = 0; ConnSymbols && I < ConnSymbols->Count(); ++I) {
            TGdrSymbol* S = ConnSymbols->Symbol(I);
            // A symbol directly following itself is taken once: A, A, B gives A, B. Otherwise its
            // connections would be recorded twice and it would be undrawn twice.
            if (!S || S->SymbolType1() != st_Terminal ||
                (!Terminals.empty() && Terminals.back() == S))
                continue;
            Terminals.push_back(S);
            Step->AddUndoItems(uf_Change, SelectPage, S->Connections());
            if (ADCt)
                S->UnDraw(ADCt);
        }
        for (int I = 0; ADCt && I < Conns->Count(); ++I)
            Conns->GetItem(I)->UnDraw(ADCt);
        // Counted before and after the text edit, because the difference shows that references
        // were added or removed.
        const Integer RefsBefore = ConnSymbols ? ConnSymbols->ConnReferenceCount() : 0;
        ASymbTextLink.SetConnections(ANoSys, ACountInc, Drawing, ConnSymbols, Conns);
        const Integer RefsAfter = ConnSymbols ? ConnSymbols->ConnReferenceCount() : 0;
        AConnectionLink.SetConnections(Conns, ConnSymbols, InDesignSymbol);
        for (TGdrSymbol* S : Terminals)
            if (ADCt)
                S->Draw(ADCt);
        // Going from 0 to 2 references refreshes every symbol; staying at 2 does so only if a name
        // changed; a rename with 0 before and after refreshes nothing.
        if (RefsBefore != RefsAfter || (ASymbTextLink.NameChanged() && RefsBefore > 0))
            for (int I = 0; ConnSymbols && I < ConnSymbols->Count(); ++I)
                if (TGdrSymbol* S = ConnSymbols->Symbol(I)) {
                    // The flag is recomputed from the connections as they are now, before
                    // UpdateRefs runs for the symbol.
                    S->SetConnsWithRef(S->Connections() && S->Connections()->HasReference());
                    UpdateRefs(*this, ADCt, true, S);
                }
        for (int I = 0; ADCt && I < Conns->Count(); ++I)
            Conns->GetItem(I)->Draw(ADCt);
    } else if (TConnection* C = CurConnection) {
        TGdrSymbol* Owner = ConnSymbol;
        const Integer RefsBefore = Owner ? Owner->ConnReferenceCount() : 0;
        bool UpdateReferences = false;
        auto* List = dynamic_cast<TConnections*>(ObjectOwner);
        auto Has = [Owner](TSymbolType T) {
            return Owner && (Owner->SymbolType1() == T || Owner->SymbolType2() == T);
        };
        // On such a symbol one pin's name is the name of the whole list, so undo and redrawing
        // cover the list and not just C.
        if (Owner && Owner->KeepPinNamesEqual() && List && List->IndexOf(C) >= 0) {
            Step->AddUndoItems(uf_Change, SelectPage, List);
            for (int I = 0; ADCt && I < List->Count(); ++I)
                List->GetItem(I)->UnDraw(ADCt);
            Apply(C, Owner);
            // C must have its new texts by now, since its pin name is the one spread to the
            // others.
            List->SetPinTexts(tt_PinName, PinText(C, tt_PinName));
            for (int I = 0; ADCt && I < List->Count(); ++I)
                List->GetItem(I)->Draw(ADCt);
        } else if (Has(st_Plc) && InConnectionList(ObjectOwner, C) &&
                   IOStatusInFilter(iof_PLCOutput | iof_PLCInput, C->IOStatusIndex())) {
            // The copy holds the state before the edit, so it has to be made ahead of Apply.
            Step->AddUndoItem(uf_Change, SelectPage, C, C->Copy());
            if (ADCt)
                C->UnDraw(ADCt);
            const String OldFunction = PinText(C, tt_PinFunction);
            const String OldName = PinText(C, tt_PinName);
            Apply(C, Owner);
            const String NewFunction = PinText(C, tt_PinFunction);
            if (Drawing)
                Drawing->SyncronizePLCpin(ADCt, SelectPage, Owner, C, NewFunction,
                                          NewFunction == OldFunction, false, Step.get());
            if (ADCt)
                C->Draw(ADCt);
            // Compared after the synchronisation, so a name altered by either Apply or
            // SyncronizePLCpin is reported.
            if (PinText(C, tt_PinName) != OldName)
                ASymbTextLink.SetNameChanged(true);
        } else if (Has(st_PlcRef) && InConnectionList(ObjectOwner, C)) {
            Step->AddUndoItem(uf_Change, SelectPage, C, C->Copy());
            if (ADCt)
                C->UnDraw(ADCt);
            // This branch passes on the function text from before the edit, unlike the st_Plc
            // branch, so it is read before Apply overwrites it.
            const String OldFunction = PinText(C, tt_PinFunction);
            Apply(C, Owner);
            if (Drawing)
                Drawing->SyncronizePLCpin(ADCt, SelectPage, Owner, C, OldFunction, false, false,
                                          Step.get());
            if (ADCt)
                C->Draw(ADCt);
        } else {
            Step->AddUndoItem(uf_Change, SelectPage, C, C->Copy());
            if (ADCt)
                C->UnDraw(ADCt);
            Apply(C, Owner);
            if (ADCt)
                C->Draw(ADCt);
            UpdateReferences = ASymbTextLink.NameChanged() && C->Reference();
        }
        if (Owner) {
            Owner->SetConnsWithRef(Owner->Connections() && Owner->Connections()->HasReference());
            // The old count matters too: when the edit removes the last reference, the count goes
            // from 1 to 0 and the refresh must still run.
            if (UpdateReferences || RefsBefore > 0 || Owner->ConnReferenceCount() > 0)
                UpdateRefs(*this, ADCt, true, Owner);
        }
    }
    // The loop walks a copy of the list, so changes to the link's own list during ChangeLinkText
    // cannot upset it.
    const std::vector<TGdrText*> Linked = ASymbTextLink.LinkedTexts;
    for (TGdrText* T : Linked)
        ChangeLinkText(ADCt, T->TheText(), ANoSys, T, nullptr, false, true, Step.get());
    ASymbTextLink.ClearLinkedTexts();
    // All items go in as one uf_List entry. After release() the local pointer no longer deletes
    // them; without a caller's list, or with nothing recorded, it still does.
    if (AUndoList && Step->Count() > 0)
        AUndoList->AddUndoItem(uf_List, SelectPage, Step.release(), nullptr);
    HighLight(ADCt);
}
