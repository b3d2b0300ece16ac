#pragma once

// The cross cast of the list hooks that tell a page about its objects: they run for every line,
// symbol and text a page gains or loses, and a cross cast walks the class tree by type names.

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

// AItem (not nil) as a T of another branch of its class tree (an interface it implements), or
// nil: dynamic_cast, whose answer belongs to the object's class, remembered per class as the
// distance between the two parts of the object. Only for an AItem at the start of its object,
// so that one part of the class is meant whichever bases it repeats.
template <class T, class TFrom> T* CrossCastEntry(TFrom* AItem)
{
    if (dynamic_cast<const void*>(AItem) != static_cast<const void*>(AItem))
        return dynamic_cast<T*>(AItem);
    struct TEntry {
        const std::type_info* Type = nullptr;
        std::ptrdiff_t Offset = 0;
        bool Is = false;
    };
    thread_local std::array<TEntry, 32> Recent;
    const std::type_info* Type = &typeid(*AItem);
    TEntry& E = Recent[RecentTypeSlot(Type, Recent.size())];
    if (E.Type != Type) {
        T* Cast = dynamic_cast<T*>(AItem);
        E = {Type,
             Cast ? reinterpret_cast<const char*>(Cast) - reinterpret_cast<const char*>(AItem) : 0,
             Cast != nullptr};
        return Cast;
    }
    return E.Is ? reinterpret_cast<T*>(reinterpret_cast<char*>(AItem) + E.Offset) : nullptr;
}
