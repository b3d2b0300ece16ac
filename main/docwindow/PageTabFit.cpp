#include "docwindow/PageTabFit.h"

#include <algorithm>

namespace {
constexpr int TabGap = 9;
constexpr int FreeAtEnd = 80;
} // namespace

int PageTabsThatFit(const TPageTabStrip& AStrip, int AFirst)
{
    const int Limit = AStrip.Width - AStrip.EndMargin - FreeAtEnd;
    int X = AStrip.StartMargin + TabGap;
    int Fit = 0;
    for (int I = std::max(0, AFirst); I < AStrip.Count; ++I) {
        X += AStrip.TabWidth(I) + TabGap;
        if (X > Limit)
            break;
        ++Fit;
    }
    return Fit;
}

int PageTabFirstToShow(const TPageTabStrip& AStrip, int AFirst, int ASelected)
{
    if (ASelected < 0 || ASelected >= AStrip.Count)
        return std::clamp(AFirst, 0, std::max(0, AStrip.Count - 1));
    if (ASelected < AFirst)
        return ASelected;
    const int Fit = PageTabsThatFit(AStrip, AFirst);
    if (Fit >= AStrip.Count - AFirst || ASelected < AFirst + Fit)
        return AFirst;
    // Walk back from the selected tab until the next one would not fit; the first tab is never
    // measured, and the selected tab is always shown even when it alone is too wide.
    int Rest = AStrip.Width - AStrip.EndMargin - FreeAtEnd;
    int First = 1;
    for (int I = ASelected; I >= 1; --I) {
        Rest -= AStrip.TabWidth(I) + TabGap;
        if (Rest < AStrip.StartMargin + TabGap) {
            First = I + 1;
            break;
        }
    }
    return ASelected == 0 ? 0 : std::clamp(First, 1, ASelected);
}

int PageTabFirstAfterWidening(const TPageTabStrip& AStrip, int AFirst, int ASelected)
{
    int First = std::clamp(AFirst, 0, std::max(0, AStrip.Count - 1));
    if (ASelected < 0 || ASelected >= AStrip.Count || ASelected < First)
        return First;
    while (First > 0 && ASelected < First - 1 + PageTabsThatFit(AStrip, First - 1))
        --First;
    return First;
}
