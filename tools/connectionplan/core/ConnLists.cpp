/*
 * Holds components with their connections, and owns the symbols they point to through a registry.
 * A symbol is adopted first; only then can it head a component or be the far end of a connection,
 * and using an unregistered one raises an error. Items and connections keep plain pointers, so
 * removing an item leaves its symbol alive until the whole list goes. Sorting, filtering and
 * marking repeats work on the items in place, and marking depends on the order they are in.
 */
#include "ConnLists.h"

#include "foundation/TextUtils.h"
#include "platform/rtl/Exceptions.h"
#include "plugins/base/ToolUtil.h"

#include <QAtomicInt>

#include <algorithm>

namespace connplan {

namespace {

// Program handles are positive 32-bit numbers; pseudo symbols count with the high bit set.
constexpr uint32_t PseudoHandleBit = 0x80000000u;

// A null symbol is refused as well. This keeps pointers out of the list that the registry does not
// own and that could dangle.
void RequireRegistered(const TConnList& AList, const TKvnSymbol* ASymbol)
{
    if (!ASymbol || !AList.IsRegistered(ASymbol))
        throw ETools(QStringLiteral("The symbol is not held by the connection list"));
}

// "K1.2" becomes "K1" and "A.B.C" becomes "A.B"; a text without a dot is returned whole.
String WithoutLastDotPart(const String& S)
{
    const qsizetype Dot = S.lastIndexOf(u'.');
    return Dot < 0 ? S : S.left(Dot);
}

String FullRefText(const TKvnSymbol& S)
{
    return S.FullRefID.isEmpty() ? S.Name() : S.FullRefID;
}

} // namespace

// The first call yields 0x80000001, which is negative as int32_t, so it can't equal a positive
// program handle or 0. The atomic counter gives concurrent callers different numbers.
int32_t NextPseudoHandle()
{
    static QAtomicInt Counter;
    const uint32_t N = uint32_t(Counter.fetchAndAddRelaxed(1) + 1) & ~PseudoHandleBit;
    return int32_t(N | PseudoHandleBit);
}

// WireNoFilename, LaskeID, ListRow and the part line texts don't count, so the same wire read from
// two rows is equal here.
bool TCCIConnListItem::IsEqual(const TCCIConnListItem& A) const
{
    return ConnectedSymbol == A.ConnectedSymbol && ConnectedPinIndex == A.ConnectedPinIndex &&
           PinIndex == A.PinIndex && PageIndex == A.PageIndex &&
           WireNoName.compare(A.WireNoName, Qt::CaseInsensitive) == 0;
}

void TCCIConnList::Add(TKvnSymbol* AConnectedSymbol, int32_t AConnectedPinIndex, int32_t APageIndex,
                       int32_t APinIndex, const String& AWireNoFilename, const String& AWireNoName,
                       int32_t ALaskeID, const TPartLineTexts* APartLineTexts, int32_t AListRow,
                       bool AIgnoreDublets)
{
    // The owner leads to the registry used further down, so the list must already sit in a
    // component that belongs to a TConnList.
    if (!FOwner || !FOwner->Owner())
        throw ETools(QStringLiteral("The connection list belongs to no component"));
    auto C = std::make_unique<TCCIConnListItem>();
    C->ConnectedSymbol = AConnectedSymbol;
    C->ConnectedPinIndex = AConnectedPinIndex;
    C->PageIndex = APageIndex;
    C->WireNoFilename = AWireNoFilename;
    C->WireNoName = AWireNoName;
    C->PinIndex = APinIndex;
    C->LaskeID = ALaskeID;
    // A copy is taken, so the caller's texts may go away afterwards.
    if (APartLineTexts)
        C->FPartLineTexts = std::make_unique<TPartLineTexts>(*APartLineTexts);
    C->ListRow = AListRow;
    // A duplicate is dropped silently, before the registration test; otherwise an unregistered
    // symbol raises and the list stays as it was.
    if (AIgnoreDublets &&
        std::any_of(FItems.begin(), FItems.end(), [&C](const auto& E) { return E->IsEqual(*C); }))
        return;
    RequireRegistered(*FOwner->Owner(), AConnectedSymbol);
    FItems.push_back(std::move(C));
}

TConnList::TConnList() : FSymbols(std::make_unique<TKvnSymbolList>(true)) {}

// The registry owns the symbols and every symbol's destructor is quiet (a temporary one that can
// no longer be removed from the program is let go), so every symbol is released.
TConnList::~TConnList()
{
    // Items point into the registry, so they go first, whatever the order of the members.
    FItems.clear();
}

void TConnList::SetItem(int AIndex, std::unique_ptr<TConnListItem> AValue)
{
    // at() raises std::out_of_range for a bad index; a negative one turns into a huge size_t and
    // is caught too.
    FItems.at(size_t(AIndex)) = std::move(AValue);
}

TKvnSymbol* TConnList::FindRegistered(int32_t AHandle, int32_t ASubHandle) const
{
    const int I = FSymbols->FindByHandle(AHandle, ASubHandle);
    return I < 0 ? nullptr : FSymbols->Items(I);
}

// Callers must go on with the returned pointer, not the one they passed: when a symbol with the
// same handles is already held, that one is returned and the new one is destroyed.
TKvnSymbol* TConnList::Adopt(std::unique_ptr<TKvnSymbol> ASymbol)
{
    if (!ASymbol)
        return nullptr;
    // The registry already owns this very object, so the second owner has to let go without
    // deleting it.
    if (FRegistered.contains(ASymbol.get()))
        return ASymbol.release();
    if (TKvnSymbol* Held = FindRegistered(ASymbol->Handle(), ASymbol->SubHandle))
        return Held;
    TKvnSymbol* S = ASymbol.get();
    FSymbols->Add(std::move(ASymbol));
    FRegistered.insert(S);
    return S;
}

// The connections may be null, and the item then has none. A list filled beforehand has its far
// ends checked here, before the item is added, so a failure leaves the components unchanged.
TConnListItem& TConnList::AddComponent(TKvnSymbol* ASymbol,
                                       std::unique_ptr<TCCIConnList> AConnections)
{
    RequireRegistered(*this, ASymbol);
    auto Item = std::make_unique<TConnListItem>(this);
    Item->Symbol = ASymbol;
    if (AConnections) {
        AConnections->SetOwner(Item.get());
        for (int I = 0; I < AConnections->Count(); ++I)
            RequireRegistered(*this, AConnections->GetItem(I).ConnectedSymbol);
    }
    Item->Connections = std::move(AConnections);
    FItems.push_back(std::move(Item));
    // Items live on the heap, so the reference survives later additions.
    return *FItems.back();
}

void TConnList::AddItem(std::unique_ptr<TConnListItem> AItem)
{
    FItems.push_back(std::move(AItem));
}

int TConnList::FindBySymbolName(const String& AName) const
{
    for (int I = 0; I < Count(); ++I)
        if (FItems[size_t(I)]->Symbol->Name() == AName)
            return I;
    return -1;
}

int TConnList::FindBySymbolHandle(int32_t AHandle) const
{
    for (int I = 0; I < Count(); ++I)
        if (FItems[size_t(I)]->Symbol->Handle() == AHandle)
            return I;
    return -1;
}

// A non-zero AHandle decides alone and ASubHandle is not tried after a miss. With both 0 nothing
// is found, rather than the first item whose sub-handle happens to be 0.
int TConnList::FindBySymbolHandle(int32_t AHandle, int32_t ASubHandle) const
{
    if (AHandle != 0)
        return FindBySymbolHandle(AHandle);
    if (ASubHandle == 0)
        return -1;
    for (int I = 0; I < Count(); ++I)
        if (FItems[size_t(I)]->Symbol->SubHandle == ASubHandle)
            return I;
    return -1;
}

int TConnList::FindByUniqueID(int32_t AUniqueID) const
{
    for (int I = 0; I < Count(); ++I)
        if (FItems[size_t(I)]->Symbol->UniqueID == AUniqueID)
            return I;
    return -1;
}

// Sort keys are computed once for each item instead of at every comparison. Name comes first, then
// group number, then position number.
void TConnList::Sort()
{
    struct TKey {
        QByteArray Name, FirstPin;
        bool HasPin;
    };
    std::vector<std::pair<TKey, std::unique_ptr<TConnListItem>>> Keyed;
    Keyed.reserve(FItems.size());
    for (auto& Item : FItems) {
        TKvnSymbol& S = *Item->Symbol;
        const bool HasPin = S.HasConnectionsPoints() && S.ConnectionsPoints().Count() > 0;
        TKey K{NaturalSortKey(S.Name()),
               HasPin ? NaturalSortKey(S.ConnectionsPoints()[0].Name) : QByteArray(), HasPin};
        // Moves the item out, so FItems holds null pointers until it is refilled after the sort.
        Keyed.emplace_back(std::move(K), std::move(Item));
    }
    std::stable_sort(Keyed.begin(), Keyed.end(), [](const auto& A, const auto& B) {
        if (A.first.Name != B.first.Name)
            return A.first.Name < B.first.Name;
        const TKvnSymbol& SA = *A.second->Symbol;
        const TKvnSymbol& SB = *B.second->Symbol;
        if (SA.ComponentGroupNumber != SB.ComponentGroupNumber)
            return SA.ComponentGroupNumber < SB.ComponentGroupNumber;
        if (SA.ComponentPosNumber != SB.ComponentPosNumber)
            return SA.ComponentPosNumber < SB.ComponentPosNumber;
        if (A.first.HasPin && B.first.HasPin)
            return A.first.FirstPin < B.first.FirstPin;
        return false;
    });
    FItems.clear();
    for (auto& [Key, Item] : Keyed)
        FItems.push_back(std::move(Item));
}

// Afterwards the items follow the order of ANames, and one name can keep several. Null or empty
// ANames keeps everything.
void KeepIncludedComponents(TConnList& AList, const TStrings* ANames)
{
    if (!ANames || ANames->Count() == 0)
        return;
    auto& Items = AList.Items();
    // Collected before the matching, because items moved to Kept leave null pointers behind and
    // can't be asked any more.
    std::vector<String> Names;
    Names.reserve(Items.size());
    for (const auto& Item : Items)
        Names.push_back(WithoutLastDotPart(FullRefText(*Item->Symbol)));
    std::vector<bool> Taken(Items.size(), false);
    std::vector<std::unique_ptr<TConnListItem>> Kept;
    for (int N = 0; N < ANames->Count(); ++N) {
        const String S = ANames->Strings(N);
        // Item names have lost their last dot part, so an item "K1.3" is compared as "K1". It is
        // matched by "K1" directly and by "K1.2" through its shortened form.
        const String Short = WithoutLastDotPart(S);
        for (size_t I = 0; I < Items.size(); ++I) {
            if (Taken[I])
                continue;
            if (S.compare(Names[I], Qt::CaseInsensitive) == 0 ||
                Short.compare(Names[I], Qt::CaseInsensitive) == 0) {
                // Prevents a second matching name from moving the emptied item again.
                Taken[I] = true;
                Kept.push_back(std::move(Items[I]));
            }
        }
    }
    // Items not kept are destroyed here; their symbols stay in the registry.
    Items = std::move(Kept);
}

// The first connection met with a given ListRow stays unmarked and later ones become repeats. If
// row 4 is listed under K1 and then under K2, the one under K2 is marked; after reordering the
// items it could be the other.
void MarkRepeatedConnections(TConnList& AList)
{
    QSet<int32_t> Met;
    for (int I = 0; I < AList.Count(); ++I) {
        TConnListItem& Item = AList.GetItem(I);
        if (!Item.Connections)
            continue;
        for (int C = 0; C < Item.Connections->Count(); ++C) {
            TCCIConnListItem& Conn = Item.Connections->GetItem(C);
            if (Met.contains(Conn.ListRow)) {
                // A wire from a symbol back to itself is not marked, although its row was met
                // before.
                if (!Item.Symbol->IsSameSymbol(*Conn.ConnectedSymbol))
                    Conn.Repeated = true;
            } else {
                Met.insert(Conn.ListRow);
            }
        }
    }
}

} // namespace connplan
