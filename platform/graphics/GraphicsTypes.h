#pragma once

#include <cstdint>

// The small value types the drawing code shares with the canvas (Canvas.h): a pixel point, a
// pixel rectangle and a colour. Header only, so that geometry code can use them without Qt Gui.

struct TPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;

    bool operator==(const TPoint&) const = default;
};

// Pixel rectangles follow the screen rule: Right and Bottom lie just outside.
struct TRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;

    std::int32_t Width() const { return Right - Left; }
    std::int32_t Height() const { return Bottom - Top; }
    bool operator==(const TRect&) const = default;
};

inline TPoint Point(std::int32_t X, std::int32_t Y)
{
    return TPoint{X, Y};
}

inline TRect Rect(std::int32_t Left, std::int32_t Top, std::int32_t Right, std::int32_t Bottom)
{
    return TRect{Left, Top, Right, Bottom};
}

// Inside when Left <= X < Right and Top <= Y < Bottom.
inline bool PtInRect(const TRect& R, const TPoint& P)
{
    return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom;
}

// 0x00BBGGRR: red in the low byte, as stored files and settings hold colours.
using TColor = std::uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clSilver = 0xC0C0C0;

constexpr std::uint8_t GetRValue(TColor C)
{
    return C & 0xFF;
}
constexpr std::uint8_t GetGValue(TColor C)
{
    return (C >> 8) & 0xFF;
}
constexpr std::uint8_t GetBValue(TColor C)
{
    return (C >> 16) & 0xFF;
}
constexpr TColor RGB(std::uint8_t R, std::uint8_t G, std::uint8_t B)
{
    return TColor(R) | (TColor(G) << 8) | (TColor(B) << 16);
}
