#pragma once

// Sets of enumeration values ("set of TFoo"). N is the number of ordinals the set can hold
// (0..N-1); as an integer mask bit n stands for ordinal n, the form settings files store.

#include "platform/rtl/Exceptions.h"

#include <bitset>
#include <cstdint>
#include <initializer_list>

template <typename E, int N> class TSet {
    static_assert(N > 0 && N <= 256, "a set holds at most 256 ordinals");

public:
    constexpr TSet() = default;
    TSet(std::initializer_list<E> values)
    {
        for (E value : values)
            Include(value);
    }

    // Raises ERangeError for an ordinal the set cannot hold.
    void Include(E value) { FBits.set(Ordinal(value)); }
    void Exclude(E value) { FBits.reset(Ordinal(value)); }
    bool Contains(E value) const
    {
        const long long ordinal = static_cast<long long>(value);
        return ordinal >= 0 && ordinal < N && FBits.test(static_cast<std::size_t>(ordinal));
    }
    bool Empty() const { return FBits.none(); }
    int Count() const { return static_cast<int>(FBits.count()); }

    TSet operator+(const TSet& other) const { return TSet(FBits | other.FBits); }
    TSet operator-(const TSet& other) const { return TSet(FBits & ~other.FBits); }
    TSet operator*(const TSet& other) const { return TSet(FBits & other.FBits); }
    TSet& operator+=(const TSet& other) { return *this = *this + other; }
    TSet& operator-=(const TSet& other) { return *this = *this - other; }
    TSet& operator*=(const TSet& other) { return *this = *this * other; }
    bool operator==(const TSet& other) const { return FBits == other.FBits; }
    // Subset and superset.
    bool operator<=(const TSet& other) const { return (FBits & ~other.FBits).none(); }
    bool operator>=(const TSet& other) const { return other <= *this; }

    // Bit n = ordinal n; only for sets of up to 64 ordinals.
    std::uint64_t Mask() const requires(N <= 64) { return FBits.to_ullong(); }
    // Bits above N-1 are dropped: they name no value of E.
    static TSet FromMask(std::uint64_t mask) requires(N <= 64)
    {
        if constexpr (N < 64)
            mask &= (std::uint64_t{1} << N) - 1;
        return TSet(std::bitset<N>(mask));
    }

private:
    explicit TSet(const std::bitset<N>& bits) : FBits(bits) {}

    static std::size_t Ordinal(E value)
    {
        const long long ordinal = static_cast<long long>(value);
        if (ordinal < 0 || ordinal >= N)
            throw ERangeError(QStringLiteral("Set element out of range (%1)").arg(ordinal));
        return static_cast<std::size_t>(ordinal);
    }

    std::bitset<N> FBits;
};
