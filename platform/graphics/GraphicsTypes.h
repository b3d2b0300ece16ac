#pragma once

#include <cstdint>

// The small value types the drawing code shares with the platform's canvas: a pixel point, a
// pixel rectangle and a colour. Header only; the canvas itself lives beside them once it exists.

struct TPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;

    bool operator==(const TPoint&) const = default;
};

struct TRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;

    bool operator==(const TRect&) const = default;
};

// 0x00BBGGRR: red in the low byte, as stored files and settings hold colours.
using TColor = std::uint32_t;
