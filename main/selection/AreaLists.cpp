/*
 * Swaps, fills and empties the lists a selection area holds while their entries go on belonging to
 * the page. A replacement remembers the old list, installs the new one and only then releases the
 * old, so the area does not point at a freed list in between. Adding makes a missing list on first
 * use. Texts and lines take extra steps there, because attaching them to the area would otherwise
 * change the entries themselves.
 */
#include "selection/AreaLists.h"

#include "model/GdrText.h"
#include "model/Line.h"

#include <vector>

namespace selection_detail {

void ReplaceSymbols(TSelectArea& A, TSymbols* ANew)
{
    TSymbols* Old = A.Symbols();
    A.SetSymbols(ANew);
    DropList(Old);
}

void ReplaceLines(TSelectArea& A, TLines* ANew)
{
    TLines* Old = A.Lines();
    A.SetLines(ANew);
    DropList(Old);
}

void ReplaceTexts(TSelectArea& A, TTexts* ANew)
{
    TTexts* Old = A.Texts();
    // Owners are noted before SetTexts, which makes the area the owner, and put back right after
    // it. A null ANew leaves this empty.
    std::vector<std::pair<TGdrText*, TStatusObject*>> Owners;
    for (int I = 0; ANew && I < ANew->Count(); ++I)
        if (TGdrText* T = ANew->Items(I))
            Owners.emplace_back(T, T->Owner());
    A.SetTexts(ANew);
    for (auto& [T, Owner] : Owners)
        T->SetOwner(Owner);
    DropList(Old);
}

void ReplaceDataFields(TSelectArea& A, TDataFields* ANew)
{
    IDataFieldList* Old = A.DataFieldList();
    A.SetDataFields(ANew);
    if (Old) {
        // Emptied first, so that the delete finds no texts left in the list.
        Old->FieldTexts().Clear();
        delete Old;
    }
}

void ReplaceArcs(TSelectArea& A, TArcs* ANew)
{
    TArcs* Old = A.Arcs();
    A.SetArcs(ANew);
    DropList(Old);
}

void ReplacePictures(TSelectArea& A, TExtObjs* ANew)
{
    TExtObjs* Old = A.Pictures();
    // Ownership is off before the area gets the list, and off again on the old one before its
    // Clear, which would otherwise free the pictures.
    if (ANew)
        ANew->SetOwnsObjects(false);
    A.SetPictures(ANew);
    if (Old) {
        Old->SetOwnsObjects(false);
        DropList(Old);
    }
}

void ReplaceConnections(TSelectArea& A, TConnections* ANew)
{
    TConnections* Old = A.Connections();
    A.SetConnections(ANew);
    DropList(Old);
}

template <class L> L* TakeList(TObjectList* AFound)
{
    if (!AFound)
        return nullptr;
    auto* R = new L(AFound->Count());
    for (int I = 0; I < AFound->Count(); ++I)
        R->Add(AFound->GetItem(I));
    // The entries are in R by now, so only the container goes. The caller must not use AFound
    // afterwards.
    AFound->FreeKeepObjects();
    return R;
}

TLines* TakeLines(TObjectList* AFound)
{
    return TakeList<TLines>(AFound);
}

TArcs* TakeArcs(TObjectList* AFound)
{
    return TakeList<TArcs>(AFound);
}

void AddLine(TSelectArea& A, TGdrLine* ALine)
{
    TLines* Ls = A.Lines();
    if (!Ls) {
        Ls = new TLines(10);
        Ls->Add(ALine);
        A.SetLines(Ls);
        return;
    }
    // Without an owner for the moment the list leaves the line's own list alone.
    Ls->SetOwner(nullptr);
    Ls->Add(ALine);
    Ls->SetOwner(&A);
}

void AddSymbol(TSelectArea& A, TGdrSymbol* ASymbol)
{
    if (!A.Symbols())
        A.SetSymbols(new TSymbols(10));
    A.Symbols()->Add(ASymbol);
}

void AddText(TSelectArea& A, TGdrText* AText)
{
    // Only a new list needs ReplaceTexts to keep the text's owner.
    if (!A.Texts()) {
        auto* Ts = new TTexts(10);
        Ts->Add(AText);
        ReplaceTexts(A, Ts);
        return;
    }
    A.Texts()->Add(AText);
}

void AddArc(TSelectArea& A, TArc* AArc)
{
    if (!A.Arcs())
        A.SetArcs(new TArcs(10));
    A.Arcs()->Add(AArc);
}

void AddConnection(TSelectArea& A, TConnection* AConnection)
{
    if (!A.Connections())
        A.SetConnections(new TConnections(10));
    A.Connections()->Add(AConnection);
}

} // namespace selection_detail

namespace selection_detail {

namespace {

// Overwrites the slots but keeps the count, so whoever walks the list later meets null entries.
void NullOut(TList* AList)
{
    if (!AList)
        return;
    void** Entries = AList->List();
    for (int I = 0; I < AList->Count(); ++I)
        Entries[I] = nullptr;
}

} // namespace

void ForgetEntries(TSelectArea& A, std::initializer_list<TList*> AExtra)
{
    NullOut(A.Symbols());
    NullOut(A.Lines());
    NullOut(A.Texts());
    if (IDataFieldList* F = A.DataFieldList())
        NullOut(&F->FieldTexts());
    NullOut(A.Arcs());
    NullOut(A.Connections());
    NullOut(A.SymbolTexts());
    NullOut(A.Pictures());
    NullOut(A.Joins());
    NullOut(A.SplitableLines());
    NullOut(A.LooseCableConnections());
    NullOut(A.Pages());
    for (TList* L : AExtra)
        NullOut(L);
}

} // namespace selection_detail
