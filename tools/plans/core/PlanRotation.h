#pragma once
// How a plan symbol is turned and scaled to fit its column: the scale steps, the choice of turn
// by the sides its lines leave, the column-coordinate box and the run's cache of results.

#include "platform/graphics/GraphicsTypes.h"

#include <cstdint>
#include <vector>

namespace plan {

// The step below X among 1, 0.7, 0.5, 0.35, 0.25, 0.18; 0 for 0.18 or any other value.
double NextSmallerScale(double X);
// The largest step that brings A and B within MaxA and MaxB; 0.18 once a side would fall below
// 5000.
double FitScale(int32_t A, int32_t B, int32_t MaxA, int32_t MaxB);
// 0, 1800, 900 or 2700: the side most lines leave (Left, Top, Right, Bottom counts) turned
// left, the side already there two lines ahead; Turn allows only a quarter turn, Flat only a half.
int32_t ChooseSymbolRotation(const TRect& ACounts, bool ATurn, bool AFlat);
inline int32_t ChooseByFlag(int32_t A, int32_t B, bool AFlag)
{
    return AFlag ? A : B;
}

// A symbol's box in column coordinates: without top-to-bottom the axes are exchanged on storing.
class TSymbolSizeData {
public:
    explicit TSymbolSizeData(bool ATopToBottom) : FTopToBottom(ATopToBottom) {}
    void Clear() { FSymbolBox = {}; }
    void SetSymbolBox(const TRect& AAbsoluteSymbolBox);
    const TRect& SymbolBox() const { return FSymbolBox; }
    // Left <= Right and Bottom <= Top.
    TRect TrueSymbolBox() const;
    int32_t RelWidth() const;
    int32_t RelHeight() const;
    // The height with both edges moved outwards onto the snap grid.
    int32_t RelHeightInSnap() const;

private:
    TRect FSymbolBox;
    bool FTopToBottom;
};

struct TRotationScaleCalc {
    int32_t OrigHandle = 0;
    int32_t OrigRowIndex = 0;
    int32_t Rotation = 0;
    double Scale = 1;
};

// One result per source symbol, so a symbol is turned and scaled alike on every page.
class TRotationScaleCalcList {
public:
    // Replaces every entry of the handle by one at the end; the rotation reduced mod 3600 with
    // its sign kept.
    void Add(int32_t AOrigHandle, int32_t ARotation, double AScale);
    const TRotationScaleCalc* FindItem(int32_t AOrigHandle) const;
    const std::vector<TRotationScaleCalc>& Items() const { return FItems; }

private:
    std::vector<TRotationScaleCalc> FItems;
};

} // namespace plan
