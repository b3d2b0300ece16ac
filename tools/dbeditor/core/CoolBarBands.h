#pragma once

// The row breaks and widths of a tool-bar area's bands, recorded before one band is hidden and
// put back after it is shown again, so that the bands return to their rows and widths.

#include <cstddef>
#include <vector>

namespace kvndb {

// What the bands record needs of the tool-bar area.
class ICoolBar {
public:
    virtual ~ICoolBar() = default;
    virtual int BandCount() const = 0;
    virtual bool BandVisible(int Index) const = 0;
    virtual bool BandBreak(int Index) const = 0;
    virtual void SetBandBreak(int Index, bool Value) = 0;
    virtual int BandWidth(int Index) const = 0;
    virtual void SetBandWidth(int Index, int Width) = 0;
};

struct TBandInfo {
    int Width = 0;
    bool Visible = false;
    bool Break = false;
};

class TCoolBarBandsInfo {
public:
    TCoolBarBandsInfo() = default;
    explicit TCoolBarBandsInfo(ICoolBar* CoolBar) : FCoolBar(CoolBar) {}

    void SetCoolBar(ICoolBar* CoolBar) { FCoolBar = CoolBar; }
    // Records every band; a changed number of bands rebuilds the whole record.
    void SaveBandsPos();
    // Puts the breaks back, and the widths of the bands that start a row; visibility is the
    // caller's. Nothing happens before a save.
    void RestoreBandsPos();
    const std::vector<TBandInfo>& Items() const { return FItems; }

private:
    ICoolBar* FCoolBar = nullptr;
    std::vector<TBandInfo> FItems;
};

} // namespace kvndb
