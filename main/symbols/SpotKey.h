#pragma once

// One spot on one layer: the key under which points that may join are grouped.

#include "platform/rtl/Types.h"

#include <cstddef>
#include <functional>

struct TSpotKey {
    Integer X, Y, Z, L;
    bool operator==(const TSpotKey&) const = default;
};

struct TSpotHash {
    std::size_t operator()(const TSpotKey& K) const
    {
        const std::size_t H = std::hash<Int64>()((Int64(K.X) << 32) ^ Int64(unsigned(K.Y)));
        return H ^ (std::hash<Int64>()((Int64(K.Z) << 8) ^ K.L) * 0x9E3779B97F4A7C15ull);
    }
};
