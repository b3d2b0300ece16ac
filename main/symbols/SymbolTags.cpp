// Data tags, tag-driven visibility and drawing states of placed symbols and symbol lists.

#include "model/Joins.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/ObjectLists.h"
#include "model/Texts.h"
#include "symbols/DataFields.h"
#include "symbols/DrawingObjects.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

// ---- data tags of one symbol

bool TGdrSymbol::SetDataList(Integer AGroupNo, TStrings* AList, TReferenceIDs* AReferenceIDs)
{
    if (FSymbolTexts) {
        // The name text's tags may hide the symbol or name its pins.
        if (auto* Name = dynamic_cast<TNameText*>(FSymbolTexts->NameText())) {
            // Both callbacks are registered before the values go to the texts below, since the
            // name text may fire them while it takes its values. They hold a bare this, so they
            // may only run while this symbol is alive.
            Name->SetOnSetOwnerInvisible([this](bool Visible, QChar ACode, TObjectList* AChanged) {
                SetVisibleByTagData(Visible, ACode, AChanged);
            });
            Name->SetOnSetOwnerPinName(
                [this](const String& APinName) { SetPinNameByTagData(APinName); });
        }
    }
    // In each step the call stands left of ||, so it runs even when Changed is already true.
    // Written the other way round, the first part that changed would keep the values from the pins
    // and data fields.
    bool Changed = false;
    if (FSymbolTexts)
        Changed = FSymbolTexts->SetDataList(AGroupNo, AList, AReferenceIDs) || Changed;
    if (FConnections)
        Changed = FConnections->SetDataList(AGroupNo, AList, AReferenceIDs) || Changed;
    // Data fields take the group's values but get no reference IDs to work with, unlike the symbol
    // texts and the pins.
    if (TDataFields* D = DataFields())
        Changed = D->SetDataList(AGroupNo, AList, nullptr) || Changed;
    return Changed;
}

// Collects in the fixed order texts, pins, data fields. NextGrpNo is handed on by reference, so a
// number advanced by one part is what the next part starts from. Data fields are asked with
// WithRefIDs false whatever the caller wanted.
void TGdrSymbol::GetDataList(Integer AGroupNo, TTagStrings* AList, TStrings* ANames,
                             bool WithRefIDs, Integer& NextGrpNo)
{
    if (FSymbolTexts)
        FSymbolTexts->GetDataList(this, AGroupNo, AList, ANames, WithRefIDs, NextGrpNo);
    if (FConnections)
        FConnections->GetDataList(this, AGroupNo, AList, ANames, WithRefIDs, NextGrpNo);
    if (TDataFields* D = DataFields())
        D->GetDataList(this, AGroupNo, AList, ANames, false, NextGrpNo);
}

// Stops at the first part that knows the group. A symbol without texts, pins or data fields
// answers false.
bool TGdrSymbol::GroupNoFound(Integer AGroupNo) const
{
    const TDataFields* D = DataFields();
    return (FSymbolTexts && FSymbolTexts->GroupNoFound(AGroupNo)) ||
           (FConnections && FConnections->GroupNoFound(AGroupNo)) ||
           (D && D->GroupNoFound(AGroupNo));
}

void TGdrSymbol::GetUsedDataTagGrp(TDataTagGroups& AList) const
{
    if (FSymbolTexts)
        FSymbolTexts->GetUsedDataTagGrp(AList);
    if (FConnections)
        FConnections->GetUsedDataTagGrp(AList);
    if (const TDataFields* D = DataFields())
        D->GetUsedDataTagGrp(AList);
}

bool TGdrSymbol::HasDataTagNos() const
{
    const TDataFields* D = DataFields();
    return (FSymbolTexts && FSymbolTexts->HasDataTagNos()) ||
           (FConnections && FConnections->HasDataTagNos()) || (D && D->HasDataTagNos());
}

// Each part is asked first whether it has tag numbers, so parts without them are not touched at
// all.
void TGdrSymbol::ClearDataTagNos()
{
    if (FSymbolTexts && FSymbolTexts->HasDataTagNos())
        FSymbolTexts->ClearDataTagNos();
    if (FConnections && FConnections->HasDataTagNos())
        FConnections->ClearDataTagNos();
    if (TDataFields* D = DataFields(); D && D->HasDataTagNos())
        D->ClearDataTagNos();
}

// Returns true if at least one part reported success. As in SetDataList, the call comes before ||
// so that no part is skipped.
bool TGdrSymbol::SetDataTagNos()
{
    bool Any = false;
    if (FSymbolTexts)
        Any = FSymbolTexts->SetDataTagNos() || Any;
    if (FConnections)
        Any = FConnections->SetDataTagNos() || Any;
    if (TDataFields* D = DataFields())
        Any = D->SetDataTagNos() || Any;
    return Any;
}

bool TGdrSymbol::SetDataTagGroup(Integer AGroupNo, bool CleanText)
{
    bool Any = false;
    if (FSymbolTexts)
        Any = FSymbolTexts->SetDataTagGroup(AGroupNo, CleanText) || Any;
    if (FConnections)
        Any = FConnections->SetDataTagGroup(AGroupNo, CleanText) || Any;
    if (TDataFields* D = DataFields())
        Any = D->SetDataTagGroup(AGroupNo, CleanText) || Any;
    return Any;
}

// Searches the symbol texts and the pins, but not the data fields. FoundTexts is a reference to
// the caller's pointer, passed on from part to part, so both add to one result.
void TGdrSymbol::LinkIDFindTexts(TObject* APage, Integer ALinkID, TObjectList*& FoundTexts) const
{
    // The callees take the owning symbol as a non-const pointer, hence the cast in this const
    // query.
    auto* Self = const_cast<TGdrSymbol*>(this);
    if (FSymbolTexts)
        FSymbolTexts->LinkIDFindTexts(APage, Self, ALinkID, FoundTexts);
    if (FConnections)
        FConnections->LinkIDFindTexts(APage, Self, ALinkID, FoundTexts);
}

void TGdrSymbol::GetLinkedTexts(TTexts*& FoundTexts) const
{
    if (FSymbolTexts)
        FSymbolTexts->GetLinkedTexts(FoundTexts);
    if (FConnections)
        FConnections->GetLinkedTexts(FoundTexts);
}

void TGdrSymbol::ClearTextLinks()
{
    if (FSymbolTexts)
        FSymbolTexts->ClearTextLinks();
    if (FConnections)
        FConnections->ClearTextLinks();
}

void TGdrSymbol::GetUsedDBFieldNames(TStrings* AList) const
{
    if (const TDataFields* D = DataFields())
        D->GetUsedDBFieldNames(AList);
}

// ---- tag-driven visibility

namespace {

// The wires of one join group's line points: each line through such a point and what continues
// it from its far end up to the next branching.
class TTagVisibilityWalk {
public:
    TTagVisibilityWalk(const TLines& ALines, bool AVisible, TObjectList* AObjectList)
        : FLines(ALines), FVisible(AVisible), FObjectList(AObjectList)
    {}

    // Cable symbols met on the way are collected when ACables is given.
    void FollowGroup(const TJoin& AGroup, bool WithCables, bool LinesOnly,
                     std::vector<TGdrSymbol*>* ACables)
    {
        // Pins in the group are passed over, because only points that belong to lines lead on to
        // wires.
        for (int I = 0; I < AGroup.Count(); ++I) {
            TJoinPoint* P = AGroup.Items(I);
            if (!P || P->IsConnection())
                continue;
            int Index = -1;
            TGdrLine* L = FLines.PointFindLine(P, Index);
            if (!L)
                continue;
            // A screen's wire that already shows as asked is left with what lies beyond it.
            if (LinesOnly && L->Visible() == FVisible)
                continue;
            Set(L);
            // The walk leaves the line at the end away from the group.
            TJoinPoint* From = L->IsEndingPoint(P) ? L->GetOpposEndPoint(P) : P;
            TBorrowedList<TObjectList> Selection(FLines.SelectToIntersect(L, From, WithCables));
            if (!Selection)
                continue;
            for (int K = 0; K < Selection->Count(); ++K) {
                TObject* O = Selection->Items(K);
                if (auto* Line = dynamic_cast<TGdrLine*>(O)) {
                    Set(Line);
                } else if (auto* S = dynamic_cast<TGdrSymbol*>(O); S && !LinesOnly) {
                    Set(S);
                    // The cable is noted even if Set left it alone because it already showed as
                    // asked, since its screen may still need following. The search keeps the list
                    // free of duplicates: a cable met through three of its wires is stored once,
                    // so its screen is followed once.
                    if (ACables && S->SymbolType1() == st_Cable &&
                        std::find(ACables->begin(), ACables->end(), S) == ACables->end())
                        ACables->push_back(S);
                }
            }
        }
    }

private:
    void Set(TStatusObject* O)
    {
        // Objects that already show as asked are neither changed nor listed, so the caller's list
        // names only what this walk switched. FDone also keeps an object from being listed twice
        // when several groups lead to it.
        if (O->Visible() == FVisible || !FDone.insert(O).second)
            return;
        if (FObjectList)
            FObjectList->Add(O);
        O->SetVisible(FVisible);
    }

    // The walk keeps a reference to the lines and a bare pointer to the list, so it must not
    // outlive either. One walk serves all groups of a symbol, which lets FDone span them.
    const TLines& FLines;
    bool FVisible;
    TObjectList* FObjectList;
    std::unordered_set<const TStatusObject*> FDone;
};

} // namespace

// Switches the symbol and then the wires that hang on it. A wire follows only where this symbol's
// pin is the sole pin of the join group. Cable screens come in a second pass, after all pins are
// done.
void TGdrSymbol::SetVisibleByTagData(bool AVisible, QChar ACode, TObjectList* ObjectList)
{
    // Nothing spreads to the wires unless the symbol itself changes, so repeating the same tag
    // value costs nothing and adds nothing to ObjectList.
    if (Visible() == AVisible)
        return;
    if (ObjectList)
        ObjectList->Add(this);
    SetVisible(AVisible);
    const auto* Page = dynamic_cast<const TDrawingObjects*>(FPage);
    // Off a drawing page, or without connections, only the symbol itself is switched.
    if (!Page || !Page->Lines() || !FConnections)
        return;
    // Code C leaves cables out of the selection and collects none, so the screen pass below finds
    // an empty list.
    const bool Cables = ACode != QLatin1Char('C');
    TTagVisibilityWalk Walk(*Page->Lines(), AVisible, ObjectList);
    std::vector<TGdrSymbol*> MetCables;
    for (int I = 0; I < FConnections->Count(); ++I) {
        const TConnection* C = FConnections->GetItem(I);
        const TJoin* Group = C ? C->JointTo() : nullptr;
        if (!Group)
            continue;
        // Counts the pins sharing the junction. One pin with two line points gives 1, and the
        // wires follow the symbol; two pins with one line point give 2, and the group is left
        // alone because another pin still uses it.
        int Pins = 0;
        for (int K = 0; K < Group->Count(); ++K)
            Pins += Group->Items(K) && Group->Items(K)->IsConnection() ? 1 : 0;
        if (Pins != 1)
            continue;
        Walk.FollowGroup(*Group, Cables, false, Cables ? &MetCables : nullptr);
    }
    // The screen pass handles lines only: symbols it reaches are not switched, and no further
    // cables are gathered. That keeps the change from spreading through a screen to other symbols.
    for (TGdrSymbol* Cable : MetCables) {
        const TConnection* Screen = Cable->FindCableScreen();
        if (Screen && Screen->JointTo())
            Walk.FollowGroup(*Screen->JointTo(), false, true, nullptr);
    }
}

// Reached from the name text through the callback that SetDataList registers.
void TGdrSymbol::SetPinNameByTagData(const String& APinName)
{
    GetDBPinNameSection(APinName, 1, false, false, false);
}

// ---- states

void TGdrSymbol::ChangeState(TDrawControl* ADCt, Integer AState)
{
    // UnDraw has to come before SetState, while the symbol still has the state it was drawn with.
    // With a null ADCt only the state changes and nothing is painted.
    if (ADCt)
        UnDraw(ADCt);
    SetState(AState);
    if (ADCt)
        Draw(ADCt);
}

// The states belong to the library type. Without one, AList stays as the caller passed it, and
// ValidState and HasStates answer false.
void TGdrSymbol::GetStates(std::vector<Integer>& AList) const
{
    if (FLibType)
        FLibType->GetStates(AList);
}

void TGdrSymbol::GetStateTitles(TStrings* AList) const
{
    if (FLibType)
        FLibType->GetStateTitles(AList);
}

bool TGdrSymbol::ValidState(Integer AState) const
{
    return FLibType && FLibType->ValidState(AState);
}

bool TGdrSymbol::HasStates() const
{
    return FLibType && FLibType->HasStates();
}

// ---- data tags of the symbol list

bool TSymbols::SetDataList(Integer AGroupNo, TStrings* AList, TReferenceIDs* AReferenceIDs,
                           TLines* ALines)
{
    bool Changed = false;
    // Each symbol handed over by CollapseLineConnects first takes the values as a whole. For a
    // line connect the name text is then given them directly as well, this time without reference
    // IDs.
    CollapseLineConnects(ALines, [&](TGdrSymbol& S) {
        Changed = S.SetDataList(AGroupNo, AList, AReferenceIDs) || Changed;
        if (S.SymbolType1() != st_LineConnect)
            return;
        if (TSymbolTexts* T = S.SymbolTexts(); T && T->NameText())
            Changed = T->NameText()->SetDataList(AGroupNo, AList, nullptr) || Changed;
    });
    return Changed;
}

// Symbols are asked in list order and share one NextGrpNo, so the order of the list affects which
// numbers later symbols get.
void TSymbols::GetDataList(Integer AGroupNo, TTagStrings* AList, TStrings* ANames, bool WithRefIDs,
                           Integer& NextGrpNo) const
{
    for (int I = 0; I < Count(); ++I)
        if (TGdrSymbol* S = Symbol(I))
            S->GetDataList(AGroupNo, AList, ANames, WithRefIDs, NextGrpNo);
}

void TSymbols::GetUsedDataTagGrp(TDataTagGroups& AList) const
{
    for (int I = 0; I < Count(); ++I)
        if (const TGdrSymbol* S = Symbol(I))
            S->GetUsedDataTagGrp(AList);
}

void TSymbols::LinkIDFindTexts(TObject* APage, Integer ALinkID, TObjectList*& FoundTexts) const
{
    for (int I = 0; I < Count(); ++I)
        if (const TGdrSymbol* S = Symbol(I))
            S->LinkIDFindTexts(APage, ALinkID, FoundTexts);
}

void TSymbols::GetLinkedTexts(TTexts*& FoundTexts) const
{
    for (int I = 0; I < Count(); ++I)
        if (const TGdrSymbol* S = Symbol(I))
            S->GetLinkedTexts(FoundTexts);
}

// Ends at the first symbol that uses the group; null entries in the list are skipped.
bool TSymbols::GroupNoFound(Integer AGroupNo) const
{
    for (int I = 0; I < Count(); ++I)
        if (const TGdrSymbol* S = Symbol(I); S && S->GroupNoFound(AGroupNo))
            return true;
    return false;
}

bool TSymbols::HasDataTagNos() const
{
    for (int I = 0; I < Count(); ++I)
        if (const TGdrSymbol* S = Symbol(I); S && S->HasDataTagNos())
            return true;
    return false;
}

void TSymbols::ClearDataTagNos()
{
    for (int I = 0; I < Count(); ++I)
        if (TGdrSymbol* S = Symbol(I); S && S->HasDataTagNos())
            S->ClearDataTagNos();
}

// Unlike the queries above, this must visit every symbol, so the call stands before || and the
// loop has no early exit.
bool TSymbols::SetDataTagNos()
{
    bool Any = false;
    for (int I = 0; I < Count(); ++I)
        if (TGdrSymbol* S = Symbol(I))
            Any = S->SetDataTagNos() || Any;
    return Any;
}

bool TSymbols::SetDataTagGroup(Integer AGroupNo, bool CleanText)
{
    bool Any = false;
    for (int I = 0; I < Count(); ++I)
        if (TGdrSymbol* S = Symbol(I))
            Any = S->SetDataTagGroup(AGroupNo, CleanText) || Any;
    return Any;
}

void TSymbols::GetUsedDBFieldNames(TStrings* AList) const
{
    // Only head symbols contribute field names; data fields on other symbol types are passed over
    // here.
    for (int I = 0; I < Count(); ++I)
        if (const TGdrSymbol* S = Symbol(I); S && S->SymbolType1() == st_Head)
            S->GetUsedDBFieldNames(AList);
}

// The container reaches the symbols' share of its tag operations through these.
TSymbolListTagServices SymbolListTagServices()
{
    // The lambdas capture nothing and get the list as an argument, so the returned table can be
    // copied and kept without tying it to a particular TSymbols.
    TSymbolListTagServices S;
    S.HasDataTagNos = [](const TSymbols& L) { return L.HasDataTagNos(); };
    S.SetDataTagNos = [](TSymbols& L) { return L.SetDataTagNos(); };
    S.ClearDataTagNos = [](TSymbols& L) { L.ClearDataTagNos(); };
    S.SetDataTagGroup = [](TSymbols& L, Integer AGroupNo, bool CleanText) {
        return L.SetDataTagGroup(AGroupNo, CleanText);
    };
    S.GroupNoFound = [](const TSymbols& L, Integer AGroupNo) { return L.GroupNoFound(AGroupNo); };
    S.LinkIDFindTexts = [](const TSymbols& L, TObject* AOwner, Integer ALinkID,
                           TObjectList*& FoundTexts) {
        L.LinkIDFindTexts(AOwner, ALinkID, FoundTexts);
    };
    S.GetLinkedTexts = [](const TSymbols& L, TTexts*& FoundTexts) { L.GetLinkedTexts(FoundTexts); };
    // The service takes the lines before the reference IDs, while TSymbols::SetDataList takes them
    // the other way round; the lambda swaps them.
    S.SetDataList = [](TSymbols& L, Integer AGroupNo, TStrings* AValues, TLines* ALines,
                       TReferenceIDs* AReferenceIDs) {
        return L.SetDataList(AGroupNo, AValues, AReferenceIDs, ALines);
    };
    // Asking for data and models of sub-drawings are the container's matters.
    S.GetDataList = [](const TSymbols& L, Integer AGroupNo, TTagStrings* AValues, TStrings* ANames,
                       bool, bool WithRefIDs, bool, const TRefIDSyntax&, Integer& NextGrpNo) {
        L.GetDataList(AGroupNo, AValues, ANames, WithRefIDs, NextGrpNo);
    };
    return S;
}
