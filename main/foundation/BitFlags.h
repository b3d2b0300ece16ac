#pragma once

#include "platform/rtl/Types.h"

#include <concepts>

// Status words of the drawing objects are read and written only through these routines.
// Several names exist for the same operation; they all end in the two templates below.

template <std::integral T> constexpr void SetBits(T& V, T Mask, bool On)
{
    V = On ? T(V | Mask) : T(V & T(~Mask));
}

template <std::integral T> constexpr bool HasBits(T V, T Mask)
{
    return T(V & Mask) == Mask;
}

inline void SetByteBits(Byte& B, Byte Mask, bool On)
{
    SetBits(B, Mask, On);
}

inline void SetWordBits(Word& W, Word Mask, bool On)
{
    SetBits(W, Mask, On);
}

inline void SetLongBits2(Integer& L, Integer Mask, bool On)
{
    SetBits(L, Mask, On);
}

inline void SetLongBits2(Cardinal& L, Cardinal Mask, bool On)
{
    SetBits(L, Mask, On);
}

inline void SetLongBits(Integer& L, Integer Mask, bool On)
{
    SetBits(L, Mask, On);
}

inline void SetLongBits(Cardinal& L, Cardinal Mask, bool On)
{
    SetBits(L, Mask, On);
}

constexpr bool ByteHasBits(Byte V, Byte Mask)
{
    return HasBits(V, Mask);
}

constexpr bool WordHasBits(Word V, Word Mask)
{
    return HasBits(V, Mask);
}

constexpr bool LongHasBits2(Cardinal V, Cardinal Mask)
{
    return HasBits(V, Mask);
}

constexpr bool LongHasBits(Cardinal V, Cardinal Mask)
{
    return HasBits(V, Mask);
}

constexpr bool LongHasBits3(Cardinal V, Cardinal Mask)
{
    return HasBits(V, Mask);
}
