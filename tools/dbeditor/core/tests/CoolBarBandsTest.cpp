#include "tools/dbeditor/core/CoolBarBands.h"

#include <gtest/gtest.h>

using namespace kvndb;

namespace {

struct TBand {
    int Width;
    bool Visible;
    bool Break;
};

class TFakeBar : public ICoolBar {
public:
    int BandCount() const override { return int(Bands.size()); }
    bool BandVisible(int i) const override { return Bands[size_t(i)].Visible; }
    bool BandBreak(int i) const override { return Bands[size_t(i)].Break; }
    void SetBandBreak(int i, bool v) override { Bands[size_t(i)].Break = v; }
    int BandWidth(int i) const override { return Bands[size_t(i)].Width; }
    void SetBandWidth(int i, int w) override { Bands[size_t(i)].Width = w; }
    std::vector<TBand> Bands;
};

} // namespace

TEST(CoolBarBands, BreaksAndRowWidthsComeBack)
{
    TFakeBar bar;
    bar.Bands = {{300, true, true}, {200, true, false}, {250, false, true}};
    TCoolBarBandsInfo info(&bar);
    // Nothing recorded yet: nothing changes.
    info.RestoreBandsPos();
    EXPECT_EQ(bar.Bands[1].Width, 200);
    EXPECT_FALSE(bar.Bands[1].Break);

    info.SaveBandsPos();
    bar.Bands = {{100, true, false}, {120, true, true}, {130, true, false}};
    info.RestoreBandsPos();
    EXPECT_TRUE(bar.Bands[0].Break);
    EXPECT_EQ(bar.Bands[0].Width, 300);
    // A band that does not start a row keeps its current width.
    EXPECT_FALSE(bar.Bands[1].Break);
    EXPECT_EQ(bar.Bands[1].Width, 120);
    EXPECT_TRUE(bar.Bands[2].Break);
    EXPECT_EQ(bar.Bands[2].Width, 250);
    // Visibility is the caller's.
    EXPECT_TRUE(bar.Bands[2].Visible);

    // A band more: the whole record is made again.
    bar.Bands.push_back({90, true, true});
    info.SaveBandsPos();
    ASSERT_EQ(info.Items().size(), 4u);
    EXPECT_EQ(info.Items()[3].Width, 90);
    EXPECT_EQ(info.Items()[1].Width, 120);

    TCoolBarBandsInfo none;
    none.SaveBandsPos();
    none.RestoreBandsPos();
    EXPECT_TRUE(none.Items().empty());
}
