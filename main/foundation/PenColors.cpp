#include "foundation/PenColors.h"

#include "platform/rtl/Exceptions.h"

#include <atomic>

namespace {

constexpr TPenColors Defaults = {0x000000, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF,
                                 0xFFFF00, 0xFFFFFF, 0x000080, 0x008000, 0x0080FF, 0x800000,
                                 0x8000FF, 0xFF8000, 0xDFDFDF, 0x9F9F9F, 0xBFBFBF, 0x0000FF,
                                 0xFFFFFF, 0x000000, 0x0000FF};

struct TPenColorTable {
    std::array<std::atomic<TColor>, PenColorCount> Slots;
    std::atomic<TColor> Background{DefaultDrawingBackgroundColor};

    TPenColorTable()
    {
        for (int I = 0; I < PenColorCount; ++I)
            Slots[I].store(Defaults[I], std::memory_order_relaxed);
    }
};

TPenColorTable& Table()
{
    static TPenColorTable T;
    return T;
}

std::atomic<TColor>& Slot(TPenColorHardcodedColors S)
{
    const int I = int(S);
    if (I < 0 || I >= PenColorCount)
        throw ERangeError(
            QStringLiteral("Range check error: pen colour slot %1 does not exist").arg(I));
    return Table().Slots[I];
}

} // namespace

const TPenColors& DefaultPenColors()
{
    return Defaults;
}

TColor PenColor(TPenColorHardcodedColors S)
{
    return Slot(S).load(std::memory_order_relaxed);
}

TPenColors PenColors()
{
    TPenColors Result;
    for (int I = 0; I < PenColorCount; ++I)
        Result[I] = Table().Slots[I].load(std::memory_order_relaxed);
    return Result;
}

void SetPenColor(TPenColorHardcodedColors S, TColor Color)
{
    Slot(S).store(Color, std::memory_order_relaxed);
}

void SetPenColors(const TPenColors& Colors)
{
    for (int I = 0; I < PenColorCount; ++I)
        Table().Slots[I].store(Colors[I], std::memory_order_relaxed);
}

TColor MapPenColorIndex(TColor N)
{
    if (N >= 1 && N <= 15)
        return PenColor(TPenColorHardcodedColors(N));
    return N;
}

bool ColorToPenIndex(TColor Color, Integer& Index)
{
    for (int I = 0; I < PenColorCount; ++I) {
        if (Table().Slots[I].load(std::memory_order_relaxed) == Color) {
            Index = I;
            return true;
        }
    }
    Index = 0;
    return false;
}

TColor DrawingBackgroundColor()
{
    return Table().Background.load(std::memory_order_relaxed);
}

void SetDrawingBackgroundColor(TColor Color)
{
    Table().Background.store(Color, std::memory_order_relaxed);
}
