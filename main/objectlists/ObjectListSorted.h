#pragma once

// An owning list of items that stays sorted while a comparer is set: Add inserts after every
// item that does not sort after the new one, so equal items keep their order of arrival.

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

template <class T> class TObjectListSorted {
public:
    // Below 0 when the first sorts before the second, 0 when equal.
    using TComparer = std::function<int(const T&, const T&)>;

    explicit TObjectListSorted(TComparer AComparer = {}) : FComparer(std::move(AComparer)) {}

    int Count() const { return int(FItems.size()); }
    void Reserve(int ACount) { FItems.reserve(std::size_t(ACount)); }
    T* Items(int AIndex) const { return FItems.at(std::size_t(AIndex)).get(); }
    bool IsSorted() const { return bool(FComparer); }
    int IndexOf(const T* AItem) const
    {
        for (std::size_t I = 0; I < FItems.size(); ++I)
            if (FItems[I].get() == AItem)
                return int(I);
        return -1;
    }

    // Frees every item and drops the comparer: the list is unsorted afterwards.
    void Clear()
    {
        FItems.clear();
        FComparer = nullptr;
    }

    // Takes the item; returns its index. A binary search finds the place after the last item
    // that does not sort after it.
    int Add(std::unique_ptr<T> AValue)
    {
        if (!FComparer) {
            FItems.push_back(std::move(AValue));
            return Count() - 1;
        }
        const T& New = *AValue;
        auto At = std::upper_bound(
            FItems.begin(), FItems.end(), New,
            [this](const T& A, const std::unique_ptr<T>& B) { return FComparer(A, *B) < 0; });
        At = FItems.insert(At, std::move(AValue));
        return int(At - FItems.begin());
    }

    // Keeps the comparer for later Add calls; rows that compare equal may change order.
    void Sort(TComparer AComparer)
    {
        FComparer = std::move(AComparer);
        if (FComparer)
            std::sort(FItems.begin(), FItems.end(),
                      [this](const std::unique_ptr<T>& A, const std::unique_ptr<T>& B) {
                          return FComparer(*A, *B) < 0;
                      });
    }

    // Frees the items APredicate picks; returns how many went.
    template <class P> int RemoveIf(P&& APredicate)
    {
        const auto Old = FItems.size();
        std::erase_if(FItems, [&](const std::unique_ptr<T>& I) { return APredicate(*I); });
        return int(Old - FItems.size());
    }

    void Delete(int AIndex) { FItems.erase(FItems.begin() + AIndex); }

private:
    std::vector<std::unique_ptr<T>> FItems;
    TComparer FComparer;
};
