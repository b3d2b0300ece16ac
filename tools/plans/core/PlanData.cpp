/*
 * Holds the working data of a terminal plan and the operations that copy, search, reorder and
 * count it. Connections refer to symbols, cables and wire numbers by index into the lists of
 * TKvnTerminalPlanData, not by pointer, so those lists and the connections have to be copied and
 * changed together. TKvnSymbolList either owns its symbols or borrows them, fixed at construction,
 * and that decides what adding, deleting and copying do. TEnum and TEnumKvnSymbolList keep a
 * search position so that repeated searches can continue where the last hit was.
 */
#include "PlanData.h"

#include "platform/rtl/Classes.h"

#include <unordered_set>

namespace plan {

// The indexes are copied as plain numbers, so the copy makes sense only beside symbol lists of the
// same order. PartLineTexts is duplicated because each connection owns its own; a null one stays
// null.
std::unique_ptr<TKvnConnection> TKvnConnection::Copy() const
{
    auto C = std::make_unique<TKvnConnection>();
    C->ConnectedSymbolIndex = ConnectedSymbolIndex;
    C->SymbolPinIndex = SymbolPinIndex;
    C->WireNoSymbolIndex = WireNoSymbolIndex;
    C->TermPinIndex = TermPinIndex;
    C->OutputStatus = OutputStatus;
    C->IsScreen = IsScreen;
    C->CableSymbolIndex = CableSymbolIndex;
    C->CableWireName = CableWireName;
    if (PartLineTexts)
        C->PartLineTexts = std::make_unique<TPartLineTexts>(*PartLineTexts);
    return C;
}

void TKvnConnection::UpdateCableWireName(TKvnSymbolList& ACables)
{
    // Cleared first, so a connection without a cable, or with a cable without pins, does not keep
    // an outdated name.
    CableWireName.clear();
    if (CableSymbolIndex == -1 || CableSymbolIndex >= ACables.Count())
        return;
    TKvnSymbolConnPointList& Pins = ACables[CableSymbolIndex]->ConnectionsPoints();
    if (Pins.Count() > 0)
        CableWireName = Pins[0].Name;
}

TKvnConnectionList CopyConnections(const TKvnConnectionList& AList)
{
    TKvnConnectionList Result;
    Result.reserve(AList.size());
    for (const auto& C : AList)
        Result.push_back(C->Copy());
    return Result;
}

// OneLineWireIndex is not carried over and is -1 in the copy.
std::unique_ptr<TKvnTerminalListItem> TKvnTerminalListItem::Copy() const
{
    auto Item = std::make_unique<TKvnTerminalListItem>();
    Item->ExternalConnections = CopyConnections(ExternalConnections);
    Item->InternalConnections = CopyConnections(InternalConnections);
    Item->LaskeID = LaskeID;
    if (Terminal) {
        std::unique_ptr<TKvnSymbol> T = Terminal->Copy();
        // Copy returns the base type, so the cast relies on the copy of a terminal being a
        // TKvnTerminalSymbol itself. Ownership passes from T to the item.
        Item->Terminal.reset(static_cast<TKvnTerminalSymbol*>(T.release()));
    }
    return Item;
}

bool TKvnTerminalListItem::IsConnectedToCableScreen() const
{
    for (const TKvnConnectionList* Side : {&ExternalConnections, &InternalConnections})
        for (const auto& C : *Side)
            if (C->IsScreen)
                return true;
    return false;
}

std::unique_ptr<TKvnTerminalList> TKvnTerminalList::Copy() const
{
    auto L = std::make_unique<TKvnTerminalList>();
    for (const auto& Item : Items)
        L->Items.push_back(Item->Copy());
    return L;
}

// The symbol index counts in the list of the chosen side: the same number means different symbols
// for external and internal connections.
int TKvnTerminalList::GetSymbolConnection(int ASymbolIndex, int APinIndex, bool AExternal) const
{
    for (int I = 0; I < Count(); ++I) {
        const TKvnTerminalListItem& Item = (*this)[I];
        for (const auto& C : AExternal ? Item.ExternalConnections : Item.InternalConnections)
            if (C->ConnectedSymbolIndex == ASymbolIndex && C->SymbolPinIndex == APinIndex)
                return I;
    }
    return -1;
}

// Enumerators.

void TEnum::Reset()
{
    FCurrentIndex = 0;
    FFoundItemIndex = -1;
    FLoopCount = 0;
}

// The new position also becomes the found item, unlike after FindEqual, where the current index is
// one past it. Nothing stops it at the end of the list; FoundItem checks the range.
void TEnum::Next()
{
    ++FCurrentIndex;
    FFoundItemIndex = FCurrentIndex;
    FLoopCount = 0;
}

void TEnum::Seek(int AIndex)
{
    FCurrentIndex = AIndex;
    // The counter grows with each seek and returns to 0 only in Next and Reset. The check comes
    // before the increment, so it cannot pass 2147483646 and overflow.
    if (FLoopCount == 2147483646)
        throw Exception(QStringLiteral("Loop timeout"));
    ++FLoopCount;
}

void TEnum::GotoBookmark()
{
    if (FBookmarks.Count() == 0)
        throw Exception(QStringLiteral("Enumeration bookmark not found"));
    // The bookmark is read, not removed, so the same one can be returned to repeatedly.
    FCurrentIndex = FBookmarks.Last();
}

// A hit at index 3 leaves the found index at 3 and the current index at 4, so calling again finds
// the next equal symbol. A miss leaves the current index where it was and clears the found item.
TKvnSymbol* TEnumKvnSymbolList::FindEqual(const TKvnSymbol& A)
{
    FFoundItemIndex = -1;
    for (int I = std::max(0, FCurrentIndex); I < FOwner.Count(); ++I) {
        if (A.IsSameSymbol(*FOwner[I])) {
            Seek(I + 1);
            FFoundItemIndex = I;
            return FOwner[I];
        }
    }
    return nullptr;
}

TKvnSymbol* TEnumKvnSymbolList::FoundItem() const
{
    return FFoundItemIndex >= 0 && FFoundItemIndex < FOwner.Count() ? FOwner[FFoundItemIndex]
                                                                    : nullptr;
}

// Symbol lists.

TKvnSymbolList::TKvnSymbolList(bool AOwnsObjects) : FOwnsObjects(AOwnsObjects) {}

// A borrowing list leaves its symbols alone; they must stay alive elsewhere for as long as the
// list is used.
TKvnSymbolList::~TKvnSymbolList()
{
    if (FOwnsObjects)
        for (TKvnSymbol* S : FItems)
            delete S;
}

int TKvnSymbolList::Add(std::unique_ptr<TKvnSymbol> ASymbol)
{
    // A borrowing list would keep a pointer to a symbol freed on return.
    if (!FOwnsObjects)
        throw EListError(QStringLiteral("An owned symbol added to a borrowing list"));
    FItems.push_back(ASymbol.release());
    return Count() - 1;
}

// Refused for an owning list, which would later delete a symbol that belongs to someone else.
int TKvnSymbolList::Add(TKvnSymbol* ASymbol)
{
    if (FOwnsObjects)
        throw EListError(QStringLiteral("A borrowed symbol added to an owning list"));
    FItems.push_back(ASymbol);
    return Count() - 1;
}

// Items checks the range and throws before anything changes. Later symbols move down by one, and
// connection indexes pointing to them are not adjusted here.
void TKvnSymbolList::Delete(int I)
{
    TKvnSymbol* S = Items(I);
    FItems.erase(FItems.begin() + I);
    if (FOwnsObjects)
        delete S;
}

int TKvnSymbolList::FindByHandle(int32_t AHandle) const
{
    for (int I = 0; I < Count(); ++I)
        if (FItems[size_t(I)]->Handle() == AHandle)
            return I;
    return -1;
}

int TKvnSymbolList::FindByHandle(int32_t AHandle, int32_t ASubHandle) const
{
    // A nonzero handle decides alone, even when it is not found. The sub-handle counts only
    // without one, and two zeros find nothing instead of hitting a symbol whose SubHandle is 0.
    if (AHandle != 0)
        return FindByHandle(AHandle);
    if (ASubHandle == 0)
        return -1;
    for (int I = 0; I < Count(); ++I)
        if (FItems[size_t(I)]->SubHandle == ASubHandle)
            return I;
    return -1;
}

int TKvnSymbolList::FindTerminal(const String& AName, const String& AConnectionName) const
{
    for (int I = 0; I < Count(); ++I) {
        TKvnSymbol* S = FItems[size_t(I)];
        if (S->Name() != AName)
            continue;
        TKvnSymbolConnPointList& Pins = S->ConnectionsPoints();
        // Only the first pin's name is compared; a symbol without pins matches by name alone.
        if (Pins.Count() == 0 || Pins[0].Name == AConnectionName)
            return I;
    }
    return -1;
}

int TKvnSymbolList::FindEqual(const TKvnSymbol& ASymbol) const
{
    for (int I = 0; I < Count(); ++I)
        if (FItems[size_t(I)]->IsSameSymbol(ASymbol))
            return I;
    return -1;
}

int TKvnSymbolList::FindByComponentName(const String& AName) const
{
    for (int I = 0; I < Count(); ++I)
        if (FItems[size_t(I)]->ComponentName == AName)
            return I;
    return -1;
}

int TKvnSymbolList::FindByName(const String& AName) const
{
    for (int I = 0; I < Count(); ++I)
        if (FItems[size_t(I)]->Name() == AName)
            return I;
    return -1;
}

// The first of equally long names wins. An empty list also gives 0, not -1, so check Count before
// using the result as an index.
int TKvnSymbolList::FindLongestName() const
{
    int Best = 0;
    qsizetype Longest = -1;
    for (int I = 0; I < Count(); ++I) {
        const qsizetype Length = FItems[size_t(I)]->Name().size();
        if (Length > Longest) {
            Longest = Length;
            Best = I;
        }
    }
    return Best;
}

void TKvnSymbolList::SortByOrderList(const TIntList& AOrderList)
{
    if (AOrderList.Count() != Count())
        throw Exception(
            QStringLiteral("The number of elements in SortList and OrderList are not equal"));
    std::vector<TKvnSymbol*> Sorted;
    Sorted.reserve(FItems.size());
    std::unordered_set<int> Taken;
    for (int I = 0; I < AOrderList.Count(); ++I) {
        const int From = AOrderList[I];
        // The order must be a permutation. A repeated index would put one symbol in twice and lose
        // another, which in an owning list means a double delete and a leak.
        if (From < 0 || From >= Count() || !Taken.insert(From).second)
            throw EListError(QStringLiteral("List index out of bounds (%1)").arg(From));
        Sorted.push_back(FItems[size_t(From)]);
    }
    // Replaced only after the whole order has been checked, so an exception leaves the list
    // unchanged. Items {A, B, C} with order {2, 0, 1} become {C, A, B}.
    FItems = std::move(Sorted);
}

// An owning list duplicates its symbols, a borrowing one shares the same pointers. The
// enumerator's position and bookmarks are not taken along.
std::unique_ptr<TKvnSymbolList> TKvnSymbolList::Copy() const
{
    auto L = std::make_unique<TKvnSymbolList>(FOwnsObjects);
    for (TKvnSymbol* S : FItems) {
        if (FOwnsObjects)
            L->Add(S->Copy());
        else
            L->Add(S);
    }
    return L;
}

// The subset points to this list's symbols, so it must not be used after they are deleted. A
// repeated index gives a repeated entry, and one out of range throws.
std::unique_ptr<TKvnSymbolList> TKvnSymbolList::CreateSubSetList(const TIntList& AIndexes) const
{
    auto L = std::make_unique<TKvnSymbolList>(false);
    for (int I = 0; I < AIndexes.Count(); ++I)
        L->Add(Items(AIndexes[I]));
    return L;
}

// Both ends are included. CommaText on an empty list asks for 0 to -1, which skips the loop and
// gives an empty string.
String TKvnSymbolList::GetCommaTextRange(int AStart, int AEnd) const
{
    QStringList Names;
    for (int I = AStart; I <= AEnd; ++I)
        Names << Items(I)->GetFullName();
    return Names.join(QStringLiteral("; "));
}

// Terminal-plan data.

TKvnTerminalPlanData::TKvnTerminalPlanData()
    : TerminalList(std::make_unique<TKvnTerminalList>()),
      ExternalSymbols(std::make_unique<TKvnSymbolList>()),
      InternalSymbols(std::make_unique<TKvnSymbolList>()),
      ExternalCables(std::make_unique<TKvnSymbolList>()),
      InternalCables(std::make_unique<TKvnSymbolList>()),
      ExternalWireNos(std::make_unique<TKvnSymbolList>()),
      InternalWireNos(std::make_unique<TKvnSymbolList>())
{}

std::unique_ptr<TKvnTerminalPlanData> TKvnTerminalPlanData::Copy() const
{
    auto T = std::make_unique<TKvnTerminalPlanData>();
    AssignTo(*T);
    return T;
}

// Replaces the target's lists, so references into its old ones become invalid. Copies keep the
// order of the lists, which keeps the connection indexes valid.
void TKvnTerminalPlanData::AssignTo(TKvnTerminalPlanData& T) const
{
    T.TerminalList = TerminalList->Copy();
    T.ExternalSymbols = ExternalSymbols->Copy();
    T.InternalSymbols = InternalSymbols->Copy();
    T.ExternalCables = ExternalCables->Copy();
    T.InternalCables = InternalCables->Copy();
    T.ExternalWireNos = ExternalWireNos->Copy();
    T.InternalWireNos = InternalWireNos->Copy();
}

void TKvnTerminalPlanData::Sort(const TStrings& ATermNamesToInclude)
{
    if (!TerminalList || TerminalList->Count() == 0)
        return;
    auto Sorted = std::make_unique<TKvnTerminalList>();
    auto& Old = TerminalList->Items;
    for (int N = 0; N < ATermNamesToInclude.Count(); ++N) {
        const String Name = ATermNamesToInclude.Strings(N);
        // Moving an item out leaves a null behind, which the first test skips when a name is
        // listed twice. Items X1, X2, X1 with names X2, X1 give X2, X1, X1; terminals of one name
        // keep their order, and the symbol lists are not touched.
        for (auto& Item : Old)
            if (Item && Item->Terminal && Item->Terminal->FullRefID == Name)
                Sorted->Items.push_back(std::move(Item));
    }
    TerminalList = std::move(Sorted);
}

TRect TKvnTerminalPlanData::CalcLineDirectionCount(int ASymbolIndex, bool AExternal) const
{
    TRect Counts;
    // Fetched before the loop, so an index outside the side's list throws even if no connection
    // uses it.
    TKvnSymbol* S = Symbols(AExternal)[ASymbolIndex];
    for (const auto& Item : TerminalList->Items)
        for (const auto& C : AExternal ? Item->ExternalConnections : Item->InternalConnections) {
            if (C->ConnectedSymbolIndex != ASymbolIndex)
                continue;
            TKvnSymbolConnPointList& Pins = S->ConnectionsPoints();
            // Connections without a valid pin are left out. Two connections to the same pin count
            // twice.
            if (C->SymbolPinIndex < 0 || C->SymbolPinIndex >= Pins.Count())
                continue;
            switch (Pins[C->SymbolPinIndex].LineDir) {
            case dirLeft:
                ++Counts.Left;
                break;
            case dirRight:
                ++Counts.Right;
                break;
            case dirUp:
                ++Counts.Top;
                break;
            case dirDown:
                ++Counts.Bottom;
                break;
            default:
                break;
            }
        }
    return Counts;
}

// Pins come in terminal order, and a pin with several connections is listed once for each of them.
TIntList TKvnTerminalPlanData::CreateConnectedPinsList(int ASymbolIndex, bool AExternal) const
{
    TIntList Pins;
    for (const auto& Item : TerminalList->Items)
        for (const auto& C : AExternal ? Item->ExternalConnections : Item->InternalConnections)
            if (C->ConnectedSymbolIndex == ASymbolIndex && C->SymbolPinIndex != -1)
                Pins.Add(C->SymbolPinIndex);
    return Pins;
}

} // namespace plan
