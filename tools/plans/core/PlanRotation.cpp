#include "PlanRotation.h"

#include "tools/toolkit/PlanHelpers.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace plan {

namespace {

// Halves go to the even neighbour.
int32_t Rnd(double X)
{
    return int32_t(std::nearbyint(X));
}

int32_t CheckedAbsDiff(int32_t A, int32_t B)
{
    const int64_t D = std::llabs(int64_t(A) - int64_t(B));
    if (D > std::numeric_limits<int32_t>::max())
        throw EIntOverflow(QStringLiteral("Integer overflow"));
    return int32_t(D);
}

} // namespace

double NextSmallerScale(double X)
{
    static const double Steps[] = {1, 0.7, 0.5, 0.35, 0.25, 0.18};
    for (size_t I = 0; I + 1 < std::size(Steps); ++I) {
        if (X == Steps[I])
            return Steps[I + 1];
    }
    return 0;
}

double FitScale(int32_t A, int32_t B, int32_t MaxA, int32_t MaxB)
{
    double S = 1;
    int32_t U = A, V = B;
    while (U > MaxA || V > MaxB) {
        S = NextSmallerScale(S);
        U = Rnd(A * S);
        V = Rnd(B * S);
        if (S <= 0 || U < 5000 || V < 5000)
            return 0.18;
    }
    return S;
}

int32_t ChooseSymbolRotation(const TRect& C, bool ATurn, bool AFlat)
{
    if (AFlat)
        ATurn = false;
    enum {
        Left,
        Top,
        Right,
        Bottom
    } Choice;
    int64_t Best;
    if (!ATurn) {
        Best = C.Left != 0 ? int64_t(C.Left) + 2 : 0;
        Choice = Left;
        if (C.Right > Best) {
            Best = C.Right;
            Choice = Right;
        }
    } else {
        Best = 0;
        Choice = Top;
    }
    if (!AFlat) {
        if (C.Top > Best) {
            Best = C.Top;
            Choice = Top;
        }
        if (C.Bottom > Best)
            Choice = Bottom;
    }
    switch (Choice) {
    case Right:
        return 1800;
    case Top:
        return 900;
    case Bottom:
        return 2700;
    case Left:
        break;
    }
    return 0;
}

void TSymbolSizeData::SetSymbolBox(const TRect& A)
{
    FSymbolBox = FTopToBottom ? A : TRect{A.Bottom, A.Right, A.Top, A.Left};
}

TRect TSymbolSizeData::TrueSymbolBox() const
{
    const TRect& B = FSymbolBox;
    return {std::min(B.Left, B.Right), std::max(B.Top, B.Bottom), std::max(B.Left, B.Right),
            std::min(B.Top, B.Bottom)};
}

int32_t TSymbolSizeData::RelWidth() const
{
    return CheckedAbsDiff(FSymbolBox.Right, FSymbolBox.Left);
}

int32_t TSymbolSizeData::RelHeight() const
{
    return CheckedAbsDiff(FSymbolBox.Top, FSymbolBox.Bottom);
}

int32_t TSymbolSizeData::RelHeightInSnap() const
{
    const int32_t N = std::min(FSymbolBox.Top, FSymbolBox.Bottom);
    const int32_t M = N < 0 ? -CeilToSnap(-N) : FloorToSnap(N);
    return CheckedAbsDiff(CeilToSnap(std::max(FSymbolBox.Top, FSymbolBox.Bottom)), M);
}

void TRotationScaleCalcList::Add(int32_t AOrigHandle, int32_t ARotation, double AScale)
{
    std::erase_if(
        FItems, [AOrigHandle](const TRotationScaleCalc& I) { return I.OrigHandle == AOrigHandle; });
    FItems.push_back({AOrigHandle, 0, ARotation % 3600, AScale});
}

const TRotationScaleCalc* TRotationScaleCalcList::FindItem(int32_t AOrigHandle) const
{
    for (const auto& I : FItems) {
        if (I.OrigHandle == AOrigHandle)
            return &I;
    }
    return nullptr;
}

} // namespace plan
