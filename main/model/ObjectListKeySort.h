#pragma once

// An object list sorted through keys made once per entry, for a comparison that is dear to
// repeat: the entries end in the very order TObjectList::Sort gives with a comparison that
// answers as ACompare does on their keys.

#include "model/ListQuickSort.h"
#include "model/ObjectLists.h"

#include <numeric>
#include <utility>
#include <vector>

// AMakeKey(index, entry) makes an entry's key, ACompare(key1, key2) compares two keys (negative,
// 0, positive). Nothing while the list is kept sorted; a foreign entry raises before any entry
// moves.
template <class TMakeKey, class TCompare>
void SortObjectListByKeys(TObjectList& AList, const TMakeKey& AMakeKey, const TCompare& ACompare)
{
    if (AList.Sorted() || AList.Count() < 2)
        return;
    const auto count = size_t(AList.Count());
    using TKey = decltype(AMakeKey(0, std::declval<TMainObject*>()));
    std::vector<TKey> keys;
    keys.reserve(count);
    for (int i = 0; i < AList.Count(); ++i)
        keys.push_back(AMakeKey(i, AList.GetItem(i)));
    // The entries stay where they are while their indexes are sorted, then move once.
    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    ListQuickSort(
        0, AList.Count() - 1, [&](int I) { return &keys[size_t(order[size_t(I)])]; },
        [&](const TKey* A, const TKey* B) { return ACompare(*A, *B); },
        [&](int I, int J) { std::swap(order[size_t(I)], order[size_t(J)]); });
    void** items = AList.List();
    const std::vector<void*> before(items, items + count);
    for (size_t i = 0; i < count; ++i)
        items[i] = before[size_t(order[i])];
}
