/*
 * Keeps a bounded list of pages and a position that NewPage leaves one past the last entry, so the
 * first PrevPage afterwards returns the page just recorded.
 */
#include "document/PageHistory.h"

#include <algorithm>

void TPageHistory::AddPage(TDocPage* APage)
{
    if (!FPageList.empty() && FPageList.back() == APage)
        return;
    while (!FPageList.empty() && Count() >= FMaxPages)
        FPageList.erase(FPageList.begin());
    if (FMaxPages > 0)
        FPageList.push_back(APage);
}

void TPageHistory::NewPage(TDocPage* APage)
{
    if (FMaxPages == 0)
        return;
    // The entry at the position goes too: with five entries and position 2, entries 0 and 1 stay
    // and APage follows them.
    if (NextAvailable())
        FPageList.resize(size_t(FCurIndex));
    AddPage(APage);
    FCurIndex = Count();
}

TDocPage* TPageHistory::PrevPage()
{
    if (FCurIndex <= 0)
        return nullptr;
    --FCurIndex;
    return FCurIndex < Count() ? FPageList[size_t(FCurIndex)] : nullptr;
}

TDocPage* TPageHistory::NextPage()
{
    if (!NextAvailable())
        return nullptr;
    ++FCurIndex;
    return FPageList[size_t(FCurIndex)];
}

void TPageHistory::PageRemoved(const TDocPage* APage)
{
    // Runs backwards so that erasing shifts only entries already visited.
    for (int I = Count() - 1; I >= 0; --I)
        if (FPageList[size_t(I)] == APage) {
            FPageList.erase(FPageList.begin() + I);
            if (I < FCurIndex)
                --FCurIndex;
        }
    FCurIndex = std::min(FCurIndex, Count());
}

void TPageHistory::SetCurIndex(int Value)
{
    if (Value >= 0 && Value < FCurIndex)
        FCurIndex = Value;
}
