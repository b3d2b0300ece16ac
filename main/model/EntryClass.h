#pragma once

// Class tests and cross casts of list entries, copy sources and the owners that list hooks tell
// about their objects, on paths that run for every object a copy, a load or a list change
// passes: a checked cast walks the class tree by type names, about a hundred instructions, and
// these paths meet a few classes over and over. So the answer of dynamic_cast, which belongs to
// the object's class, is remembered per class.

#include "platform/rtl/Classes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

// The slot of a class among ASlots (a power of two) remembered answers: type information
// objects lie a few dozen bytes apart, so their addresses are mixed before they are cut down,
// else the classes of one list meet in the same few slots and keep pushing each other out.
inline std::size_t RecentTypeSlot(const std::type_info* AType, std::size_t ASlots)
{
    return std::size_t(
               (std::uint64_t(reinterpret_cast<std::uintptr_t>(AType)) * 0x9E3779B97F4A7C15ull) >>
               32) &
           (ASlots - 1);
}

// The answer of dynamic_cast<T*> for AItem's class (AItem not nil), remembered for the last
// classes met on this thread: whether it is a T, and the distance from AItem to its T part.
struct TRememberedCast {
    const std::type_info* Type = nullptr;
    std::ptrdiff_t Offset = 0;
    bool Is = false;
};

template <class T, class TFrom> const TRememberedCast& RememberedCast(TFrom* AItem)
{
    thread_local std::array<TRememberedCast, 32> Recent;
    const std::type_info* Type = &typeid(*AItem);
    TRememberedCast& E = Recent[RecentTypeSlot(Type, Recent.size())];
    if (E.Type != Type) {
        T* Cast = dynamic_cast<T*>(AItem);
        E = {Type,
             Cast ? reinterpret_cast<const char*>(Cast) - reinterpret_cast<const char*>(AItem) : 0,
             Cast != nullptr};
    }
    return E;
}

// Whether AItem (not nil) is a T.
template <class T> bool IsEntryOf(const TObject* AItem)
{
    return RememberedCast<const T>(AItem).Is;
}

// AItem as a T; nil when it is nil or of another class (dynamic_cast, through IsEntryOf).
template <class T, class TFrom> T* EntryAs(TFrom* AItem)
{
    return AItem && IsEntryOf<T>(AItem) ? static_cast<T*>(AItem) : nullptr;
}

// AItem (not nil) as a T of another branch of its class tree (an interface it implements), or
// nil. The remembered distance holds only for an AItem at the start of its object, so that one
// part of the class is meant whichever bases it repeats; any other AItem is cast each time.
template <class T, class TFrom> T* CrossCastEntry(TFrom* AItem)
{
    if (dynamic_cast<const void*>(AItem) != static_cast<const void*>(AItem))
        return dynamic_cast<T*>(AItem);
    const TRememberedCast& E = RememberedCast<T>(AItem);
    return E.Is ? reinterpret_cast<T*>(reinterpret_cast<char*>(AItem) + E.Offset) : nullptr;
}
