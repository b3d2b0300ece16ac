/*
 * Records the layout of a tool-bar area's bands and puts it back. Saving fills one item per band,
 * and restoring reads them by index, so the order of the bands has to stay the same in between.
 */
#include "tools/dbeditor/core/CoolBarBands.h"

namespace kvndb {

void TCoolBarBandsInfo::SaveBandsPos()
{
    if (!FCoolBar)
        return;
    const int count = FCoolBar->BandCount();
    if (count != int(FItems.size()))
        FItems.assign(size_t(count), TBandInfo());
    for (int i = 0; i < count; ++i) {
        TBandInfo& item = FItems[size_t(i)];
        item.Visible = FCoolBar->BandVisible(i);
        item.Break = FCoolBar->BandBreak(i);
        item.Width = FCoolBar->BandWidth(i);
    }
}

void TCoolBarBandsInfo::RestoreBandsPos()
{
    if (!FCoolBar || FItems.empty())
        return;
    const int count = FCoolBar->BandCount();
    // Bands added since the save have no item and are left alone.
    for (int i = 0; i < count && i < int(FItems.size()); ++i) {
        const TBandInfo& item = FItems[size_t(i)];
        FCoolBar->SetBandBreak(i, item.Break);
        if (item.Break)
            FCoolBar->SetBandWidth(i, item.Width);
    }
}

} // namespace kvndb
