/*
 * Expands the key list into a constant table of settings rows and hands out a row by its key.
 */
#include "foundation/DefsObject.h"

#include <iterator>

namespace {

constexpr TKvnInitData KvnTable[] = {
#define K(Name, Access, Type, Section, Key, Default, Min, Max, Flags)                              \
    {kk_##Name, Section, Key, ka_##Access, Default, Min, Max, Flags},
#define C K
#include "foundation/DefsKeyTable.h"
#undef K
#undef C
};

constexpr bool RowsInKeyOrder()
{
    for (int i = 0; i < int(std::size(KvnTable)); ++i)
        if (KvnTable[i].Id != i)
            return false;
    return true;
}

// The key serves directly as the index, so a missing, surplus or misplaced row has to stop the
// build.
static_assert(std::size(KvnTable) == kk_Count);
static_assert(RowsInKeyOrder());

} // namespace

const TKvnInitData& KvnInitData(TKvnKey AKey)
{
    return KvnTable[AKey];
}
