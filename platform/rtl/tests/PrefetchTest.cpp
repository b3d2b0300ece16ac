/*
 * Checks that ForEachHeldIndexAhead visits the indexes a predicate accepts, in ascending order,
 * and asks about each index once. TEntries supplies the count and the item addresses the walk
 * needs. The second test shrinks the list from inside the visit.
 */
#include "platform/rtl/Prefetch.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct TEntries {
    std::vector<int> Items;
    int Count() const { return int(Items.size()); }
    const void* GetItemAsPointer(int I) const { return &Items[std::size_t(I)]; }
};

} // namespace

TEST(Prefetch, AHeldWalkVisitsTheTakenIndexesInOrder)
{
    struct TCase {
        const char* Name;
        int Count;
        std::vector<int> Held;
    };
    const TCase Cases[] = {
        {"none", 6, {}},
        {"all", 4, {0, 1, 2, 3}},
        {"first and last", 7, {0, 6}},
        {"a run in the middle", 9, {3, 4, 5}},
        {"every third", 10, {2, 5, 8}},
        {"an empty list", 0, {}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const TEntries List{std::vector<int>(std::size_t(Case.Count))};
        std::vector<int> Asked, Visited;
        const auto Held = [&](int I) {
            Asked.push_back(I);
            for (int H : Case.Held)
                if (H == I)
                    return true;
            return false;
        };
        ForEachHeldIndexAhead<int>(List, Held, [&](int I) { Visited.push_back(I); });
        EXPECT_EQ(Visited, Case.Held);
        // Each index is asked about once: a long run of others costs one pass.
        EXPECT_EQ(int(Asked.size()), Case.Count);
    }
}

TEST(Prefetch, AHeldWalkStopsWhereTheListShrinks)
{
    TEntries List{std::vector<int>(8)};
    std::vector<int> Visited;
    ForEachHeldIndexAhead<int>(
        List, [](int I) { return I % 2 == 0; },
        [&](int I) {
            Visited.push_back(I);
            // Of eight entries the walk would visit 0, 2, 4 and 6. Cutting the list to five during
            // the visit of 2 leaves 4 as the last index, so the end has to follow the current
            // count.
            if (I == 2)
                List.Items.resize(5);
        });
    EXPECT_EQ(Visited, (std::vector<int>{0, 2, 4}));
}
