/*
 * Maps object addresses to ids through FIds and ids back to objects through FEntries. Entries are
 * only appended, which keeps every id given out tied to its own slot.
 */
#include "foundation/HandleTable.h"

#include "platform/rtl/Exceptions.h"

std::uint32_t THandleTable::HandOut(const void* AObject, THandleKind AKind)
{
    if (!AObject)
        return 0;
    // A known object keeps its first id and kind; AKind is ignored here.
    if (const auto It = FIds.find(AObject); It != FIds.end())
        return It->second;
    if (FEntries.size() >= 0xFFFFFFFEu)
        throw Exception(QStringLiteral("No automation handles left"));
    FEntries.push_back({const_cast<void*>(AObject), AKind});
    // The size after the append is the id, so the first is 1 and 0 stays free for "none".
    const auto Id = static_cast<std::uint32_t>(FEntries.size());
    FIds.emplace(AObject, Id);
    return Id;
}

std::uint32_t THandleTable::Find(const void* AObject) const
{
    const auto It = FIds.find(AObject);
    return It == FIds.end() ? 0 : It->second;
}

void* THandleTable::Lookup(std::uint32_t AId, THandleKind AKind) const
{
    if (AId == 0 || AId > FEntries.size())
        return nullptr;
    const TEntry& Entry = FEntries[AId - 1];
    if (AKind != THandleKind::None && Entry.Kind != AKind)
        return nullptr;
    return Entry.Object;
}

THandleKind THandleTable::KindOf(std::uint32_t AId) const
{
    if (AId == 0 || AId > FEntries.size() || !FEntries[AId - 1].Object)
        return THandleKind::None;
    return FEntries[AId - 1].Kind;
}

void THandleTable::Drop(const void* AObject)
{
    const auto It = FIds.find(AObject);
    if (It == FIds.end())
        return;
    // The slot is emptied, not erased, as erasing would shift later ids. A new object at the same
    // address gets a new id.
    FEntries[It->second - 1].Object = nullptr;
    FIds.erase(It);
}

THandleTable& Handles()
{
    static THandleTable Table;
    return Table;
}
