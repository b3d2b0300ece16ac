#pragma once

#include <algorithm>
#include <utility>
#include <vector>

// Stable merge sort of the positions 0..count-1 by a comparison of two positions; the caller then
// rearranges its items by the result. The items are not touched while comparing, so a comparison
// that reads the container by index sees consistent data, and every loop is bounded, so a
// comparison that is not a strict ordering gives some order but never leaves the range.
template <typename TCompare> std::vector<int> StableSortOrder(int count, TCompare compare)
{
    std::vector<int> order(static_cast<std::size_t>(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i)
        order[static_cast<std::size_t>(i)] = i;
    std::vector<int> merged(order.size());
    for (std::size_t width = 1; width < order.size(); width *= 2) {
        for (std::size_t lo = 0; lo < order.size(); lo += 2 * width) {
            const std::size_t mid = std::min(lo + width, order.size());
            const std::size_t hi = std::min(lo + 2 * width, order.size());
            std::size_t a = lo, b = mid, out = lo;
            while (a < mid && b < hi)
                merged[out++] = compare(order[b], order[a]) < 0 ? order[b++] : order[a++];
            while (a < mid)
                merged[out++] = order[a++];
            while (b < hi)
                merged[out++] = order[b++];
        }
        order.swap(merged);
    }
    return order;
}

// Rearranges items so that items[i] becomes the former items[order[i]].
template <typename TItems> void ApplySortOrder(TItems& items, const std::vector<int>& order)
{
    TItems sorted;
    sorted.reserve(items.size());
    for (int index : order)
        sorted.push_back(std::move(items[static_cast<std::size_t>(index)]));
    items.swap(sorted);
}
