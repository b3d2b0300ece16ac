/*
 * Keeps undo items oldest first and undoes them from the back, so position in FItems decides the
 * order of undoing. Normal recording runs from AddUndoItem through MakeItem to AddUndoItemObject,
 * which refuses while FUndoing is set and drops the oldest item at the limit. The redo and inverse
 * inserts go straight into FItems and pass both checks by. Several changes become one step by
 * nesting: a uf_List item has another list as its undo object, and the rewriting methods turn
 * plain items into that form. The recorders at the end save the old state of a page object as such
 * items.
 */
#include "editing/UndoList.h"

#include "document/DocPage.h"
#include "editing/UndoStepError.h"
#include "model/Lines.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <algorithm>

TUndoList::TUndoList(int ACapacity) : FMaxUndoItems(std::max(ACapacity, 0)) {}

TUndoList::~TUndoList()
{
    for (auto It = FItems.rbegin(); It != FItems.rend(); ++It)
        delete *It;
    FItems.clear();
}

int TUndoList::IndexOf(const TUndoItem* AItem) const
{
    // Compares pointers, not contents. The result is a place from the oldest item, or -1 when the
    // item is not here.
    auto It = std::find(FItems.begin(), FItems.end(), AItem);
    return It == FItems.end() ? -1 : int(It - FItems.begin());
}

void TUndoList::SetMaxUndoItems(int Value)
{
    if (Value < 0) {
        // Emptied, and what the items held is freed with them.
        while (!FItems.empty())
            DisposeItem(FItems.back());
        FMaxUndoItems = 0;
        return;
    }
    FMaxUndoItems = Value;
    // Zero lifts the limit and keeps what is recorded. With five items and a Value of 3, the two
    // oldest are freed and the newest three stay in order.
    while (Value != 0 && Count() > Value)
        DisposeItem(FItems.front());
}

void TUndoList::ClearList()
{
    while (!FItems.empty())
        DisposeItem(FItems.back());
}

void TUndoList::DisposeItem(TUndoItem* AItem)
{
    // Taken out before the delete, so the list does not hold a freed pointer. AItem is freed even
    // when it was not found here, so pass only items this list owns.
    ExtractItem(AItem);
    delete AItem;
}

TUndoItem* TUndoList::ExtractItem(TUndoItem* AItem)
{
    // Undo takes items from the end, the limit from the front: both without a search.
    if (!FItems.empty() && FItems.back() == AItem) {
        FItems.pop_back();
        return AItem;
    }
    if (auto It = std::find(FItems.begin(), FItems.end(), AItem); It != FItems.end()) {
        FItems.erase(It);
        return AItem;
    }
    // Not found: the list is unchanged and the caller gets nothing to own.
    return nullptr;
}

void TUndoList::CheckRecording() const
{
    if (FUndoing > 0)
        throw EUndoError(QStringLiteral("An undo list that is being undone cannot record"));
}

void TUndoList::AddUndoItemObject(TUndoItem* AUndoItem)
{
    // Owned from the first line on, so an item refused by CheckRecording is freed when the
    // exception leaves.
    std::unique_ptr<TUndoItem> Item(AUndoItem);
    CheckRecording();
    // Makes room before appending: with a limit of 3 and three items, the oldest goes and the
    // count is 3 again.
    if (FMaxUndoItems > 0 && Count() >= FMaxUndoItems)
        DisposeItem(FItems.front());
    FItems.push_back(Item.release());
}

TUndoItem* TUndoList::MakeItem(TUndoFunction AFunction, TDocPage* APage, TObject* AUndoObject,
                               TMainObject* AChangeObject)
{
    return new TUndoItem(AFunction, APage, AUndoObject, AChangeObject);
}

TUndoItem* TUndoList::AddUndoItem(TUndoFunction AFunction, TDocPage* APage, TObject* AUndoObject,
                                  TMainObject* AChangeObject)
{
    TUndoItem* Item = MakeItem(AFunction, APage, AUndoObject, AChangeObject);
    AddUndoItemObject(Item);
    return Item;
}

TUndoItem* TUndoList::AddFirstUndoItem(TUndoFunction AFunction, TDocPage* APage,
                                       TObject* AUndoObject, TMainObject* AChangeObject)
{
    // Checked before the item is made, so a refusal leaves no item without an owner.
    CheckRecording();
    TUndoItem* Item = MakeItem(AFunction, APage, AUndoObject, AChangeObject);
    FItems.insert(FItems.begin(), Item);
    return Item;
}

TUndoItem* TUndoList::AddRedoItem(TUndoFunction AFunction, TDocPage* APage, TObject* AUndoObject,
                                  TMainObject* AChangeObject)
{
    // Neither CheckRecording nor the limit applies, so this also works while the list is being
    // undone. The item is made directly, not through the virtual MakeItem.
    auto* Item = new TUndoItem(AFunction, APage, AUndoObject, AChangeObject);
    Item->SetIsRedo(true);
    FItems.push_back(Item);
    return Item;
}

TUndoItem* TUndoList::AddFirstRedoItem(TUndoFunction AFunction, TDocPage* APage,
                                       TObject* AUndoObject, TMainObject* AChangeObject)
{
    auto* Item = new TUndoItem(AFunction, APage, AUndoObject, AChangeObject);
    Item->SetIsRedo(true);
    FItems.insert(FItems.begin(), Item);
    return Item;
}

void TUndoList::AddInverse(TUndoItem* AItem)
{
    if (AItem->UndoFunction() == Uf_JoinParkedLines)
        FItems.insert(FItems.begin(), AItem);
    else
        FItems.push_back(AItem);
}

void TUndoList::UndoNext(TUndoRun& ARun)
{
    TUndoItem* Item = Last();
    if (!Item)
        return;
    // Every handler below lowers the counter again before it raises; otherwise the list would go
    // on refusing to record.
    ++FUndoing;
    try {
        // An EUndoItemError passes on unchanged, so the function named by an inner step survives.
        // Other standard exceptions are wrapped with this item's function.
        Item->DoUndo(ARun);
    } catch (const EUndoItemError&) {
        --FUndoing;
        throw;
    } catch (const std::exception& E) {
        --FUndoing;
        throw EUndoItemError(Item->UndoFunction(), QString::fromUtf8(E.what()));
    }
    --FUndoing;
    // Reached only after a successful undo. The item is removed by pointer, not by popping the
    // back, so it is found even if it is no longer last.
    DisposeItem(Item);
}

void TUndoList::UndoAll(TUndoRun& ARun)
{
    // The count is taken once, so items added meanwhile do not lengthen the run. If an item
    // raises, the older ones stay in the list and the page clean-up below is skipped.
    for (int N = Count(); N > 0; --N)
        UndoNext(ARun);
    if (ARun.CurPage)
        ARun.CurPage->RemoveUnUsedSubDrawingSections();
}

TUndoList* TUndoList::GetLastUndoList()
{
    TUndoItem* L = Last();
    if (L && L->UndoFunction() == uf_List)
        if (auto* List = dynamic_cast<TUndoList*>(L->UndoObject()))
            return List;
    auto* List = new TUndoList(0);
    if (L) {
        // Extracted before the new step is added: with a limit of 3 and three items, the count
        // falls to 2 and returns to 3, so no older item is pushed out.
        ExtractItem(L);
        List->FItems.push_back(L);
    }
    AddUndoItem(uf_List, nullptr, List, nullptr);
    return List;
}

TUndoList* TUndoList::AddToLastItem(TUndoItem* AUndoItem)
{
    TUndoList* L = GetLastUndoList();
    L->AddUndoItemObject(AUndoItem);
    return L;
}

TUndoList* TUndoList::RemoveLastItem()
{
    TUndoList* L = GetLastUndoList();
    if (L->Count() > 0)
        L->DisposeItem(L->Last());
    return L;
}

TUndoList* TUndoList::ChangeToList(TObject* AUndoObject, int)
{
    // Searches from the oldest item; later items on the same object are left as they are.
    auto It = std::find_if(FItems.begin(), FItems.end(),
                           [&](const TUndoItem* I) { return I->UndoObject() == AUndoObject; });
    if (It == FItems.end())
        return nullptr;
    TUndoItem* Found = *It;
    // The step list keeps every item: a limit there would drop part of a step.
    auto* List = new TUndoList(0);
    // The contents move to a new item while Found keeps its place in the history, so the order of
    // undoing does not change. Flag and parked contents are carried over before Found is released
    // and reused as the uf_List item.
    auto* Moved = new TUndoItem(Found->UndoFunction(), Found->UndoPage(), Found->UndoObject(),
                                Found->ChangeObject());
    Moved->SetIsRedo(Found->IsRedo());
    Moved->SetParked(Found->TakeParked());
    List->FItems.push_back(Moved);
    Found->Release();
    Found->SetUndoFunction(uf_List);
    Found->SetUndoObject(List);
    return List;
}

void TUndoList::UpdateUndoPointers(const TObjectList* AList)
{
    TUndoItem* L = Last();
    auto* List =
        L && L->UndoFunction() == uf_List ? dynamic_cast<TUndoList*>(L->UndoObject()) : nullptr;
    // The new objects are matched to items by index alone, so nothing is changed unless both
    // counts are equal.
    if (!List || !AList || List->Count() != AList->Count())
        return;
    for (int I = 0; I < List->Count(); ++I)
        List->Items(I)->SetUndoObject(AList->GetItemAsPointer(I));
}

void TUndoList::UpdateUndoPointer(TMainObject* AObject)
{
    if (TUndoItem* L = Last())
        L->SetUndoObject(AObject);
}

String TUndoList::GetDebugString() const
{
    QStringList Parts;
    for (const TUndoItem* I : FItems)
        Parts << I->GetDebugString();
    return u'(' + Parts.join(u',') + u')';
}

String TUndoList::ToString() const
{
    String R = QStringLiteral("(UndoListCount%1) ").arg(Count());
    // Newest first, the order of undoing; a nested step is written out recursively.
    for (int I = Count() - 1; I >= 0; --I) {
        const TUndoItem* It = FItems[std::size_t(I)];
        const TUndoFunction F = It->UndoFunction();
        const String Name = F == uf_WithOutWireNo     ? QStringLiteral("(unknown)")
                            : F == Uf_JoinParkedLines ? QStringLiteral("uf_JoinParkedLines")
                                                      : UndoFunctionName(F);
        R += QStringLiteral("UndoListItem=%1:%2 [ ").arg(I).arg(Name);
        if (It->UndoPage())
            R += QStringLiteral("UndoPage=(%1) ").arg(It->UndoPage()->PageNumber());
        if (It->UndoObject())
            R += QStringLiteral("UndoObject(%1) ").arg(It->UndoObject()->ClassName());
        if (It->ChangeObject())
            R += QStringLiteral("ChangeObject(%1) ").arg(It->ChangeObject()->ClassName());
        if (F == uf_List)
            if (auto* L = dynamic_cast<const TUndoList*>(It->UndoObject()))
                R += QStringLiteral("LIST[ ") + L->ToString() + QStringLiteral("] ");
        R += QStringLiteral("] ");
    }
    return R;
}

int TUndoList::SizeIs() const
{
    // Counts the reserved pointer slots, not the items they point to.
    return int(sizeof(*this) + FItems.capacity() * sizeof(TUndoItem*));
}

void ClearStaleOldJoins(TGdrLine* ALine)
{
    // Ends that are in a group now keep their old one.
    for (TJoinPoint* P : {ALine->FirstPoint(), ALine->LastPoint()})
        if (P && !P->JointTo())
            P->SetOldJointTo(nullptr);
}

// ---- small recorders

bool TUndoList::SetSymbolAltPen(TDrawControl* ADCt, TGdrSymbol* S, TDocPage* P, Integer APenWidth,
                                Integer APenIndex, Integer AConnIndex)
{
    Integer Width = 0, AltIndex = 0;
    TColor Pen = 0;
    // Reads the old pen before SetAltPen replaces it; the item is recorded only once the change
    // has succeeded.
    S->GetAltPenData(AConnIndex, Width, Pen, AltIndex);
    if (AltIndex <= 0 || !ADCt || !S->SetAltPen(ADCt, APenWidth, TColor(APenIndex), AltIndex))
        return false;
    AddUndoItem(uf_AltPenChange, P, S, new TAltPenData(Width, Integer(Pen), AltIndex));
    return true;
}

void TUndoList::SetRefMoved(TDrawControl*, TGdrSymbol* S, TDocPage* P, const T3DLongPoint& MovePos)
{
    AddUndoItem(uf_RefPosMoved, P, S, new TUndoData(MovePos, P));
}

void TUndoList::ChangeLibType(TGdrSymbol* ASymbol, bool TextsPos, TGdrLibType* ALibType,
                              TDocPage* APage)
{
    // Recorded before the change, while LibType() still gives the old type.
    AddUndoItem(uf_ChangeLibType, APage, ASymbol,
                new TChangeLibTypeData(TextsPos, ASymbol->LibType()));
    ASymbol->ChangeLibType(TextsPos, ALibType);
}

void TUndoList::AddReJoinSignalList(const TSymbols* Symbols, TDocPage* APage)
{
    for (int I = 0; Symbols && I < Symbols->Count(); ++I) {
        TGdrSymbol* S = Symbols->Symbol(I);
        // Symbols whose reference is not a signal join are skipped, as are null entries.
        auto* J = S ? dynamic_cast<TJoinSignalRef*>(S->ObjectRef()) : nullptr;
        if (J)
            AddUndoItem(Uf_ReJoinSignal, APage, S, new TJoinSignalData(J->Line(), J->Point()));
    }
}

TUndoItem* TUndoList::AddUndoItems(TUndoFunction AFunction, TDocPage* APage,
                                   const TConnections* AUndoObjects)
{
    if (!AUndoObjects || AUndoObjects->Count() == 0)
        return nullptr;
    auto* List = new TUndoList(0);
    if (AFunction == uf_Change)
        for (int I = 0; I < AUndoObjects->Count(); ++I) {
            TConnection* C = AUndoObjects->GetItem(I);
            // The item points to the live connection and carries a copy of its present state, so
            // call this before changing the connections.
            List->AddUndoItem(uf_Change, APage, C, C->Copy());
        }
    return AddUndoItem(uf_List, APage, List, nullptr);
}

void TUndoList::ExchangeLines(TDocPage* APage, TGdrLine* ALine, TGdrLine*& NewLine,
                              TJoinPoint*& APoint)
{
    // APoint belongs to the old line, so its index is noted before the exchange and looked up in
    // the copy after it. If the exchange fails, APoint stays as it was.
    const int Index = APoint ? ALine->Points()->IndexOf(APoint) : -1;
    ClearStaleOldJoins(ALine);
    if (!APage->Lines()->ExchangeLines(ALine, NewLine, false))
        return;
    if (Index >= 0 && NewLine && Index < NewLine->Count())
        APoint = NewLine->Point(Index);
}

void TUndoList::AddReplacedLine(TDocPage* APage, TGdrLine* ALine, int AIndex)
{
    // A negative index means the place is unknown: the line's return is recorded without a place
    // or an order item.
    AddUndoItem(uf_Place, APage, ALine, AIndex >= 0 ? new TDrawOrderData(AIndex) : nullptr);
    if (AIndex < 0)
        return;
    // The leading order items run last first: kept highest place first, so the lowest runs
    // first.
    CheckRecording();
    auto At = FItems.begin();
    auto Higher = [AIndex](const TUndoItem* AItem) {
        const auto* D = dynamic_cast<const TDrawOrderData*>(AItem->ChangeObject());
        return AItem->UndoFunction() == uf_DrawOrder && D && D->FOldIndex > AIndex;
    };
    // Passes the leading order items with higher places. Recording places 2, 5 and 3 in turn gives
    // 5, 3, 2 at the front; undone from the back, they run as 2, 3, 5.
    while (At != FItems.end() && Higher(*At))
        ++At;
    FItems.insert(At, MakeItem(uf_DrawOrder, APage, ALine, new TDrawOrderData(AIndex)));
}
