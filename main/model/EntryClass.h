#pragma once

// Class tests of list entries and copy sources that run for every object a copy or a list
// change passes: a checked cast compares the class tree by type names, about a hundred
// instructions, and these paths meet a few classes over and over.

#include "model/CrossCastEntry.h"
#include "platform/rtl/Classes.h"

#include <array>
#include <cstdint>
#include <typeinfo>

// Whether AItem (not nil) is a T. The answer belongs to the entry's class, so the last classes
// met are remembered by their type information.
template <class T> bool IsEntryOf(const TObject* AItem)
{
    struct TEntry {
        const std::type_info* Type = nullptr;
        bool Is = false;
    };
    thread_local std::array<TEntry, 32> Recent;
    const std::type_info* Type = &typeid(*AItem);
    TEntry& E = Recent[RecentTypeSlot(Type, Recent.size())];
    if (E.Type != Type)
        E = {Type, dynamic_cast<const T*>(AItem) != nullptr};
    return E.Is;
}

// AItem as a T; nil when it is nil or of another class (dynamic_cast, through IsEntryOf).
template <class T, class TFrom> T* EntryAs(TFrom* AItem)
{
    return AItem && IsEntryOf<T>(AItem) ? static_cast<T*>(AItem) : nullptr;
}
