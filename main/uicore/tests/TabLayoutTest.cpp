/*
 * Checks the geometry of a tab strip as plain functions: which tabs fit, when the scroll bar
 * shows, what a click hits and which tab comes first after scrolling or resizing. Positions are
 * worked out along the strip and then mapped to client coordinates for each of the four sides.
 * Each tab takes its width plus 9 pixels, which most expected numbers build on.
 */
#include "uicore/TabLayout.h"

#include <gtest/gtest.h>

namespace {

// Gives every tab the same width whatever its index, so positions can be checked by hand.
TTabWidthFn Widths(int AWidth)
{
    return [AWidth](int) { return AWidth; };
}

} // namespace

// The 9 pixels count towards the end: the third tab's own 20 would stop at 92, but with them it
// reaches 101 and is left out. With a first index of 4 just the fifth tab remains, and it begins
// at 14 again.
TEST(TabLayout, TabsThatEndWithinTheStopAreVisible)
{
    const auto Tabs = LayoutTabs(14, 100, 5, 0, Widths(20));
    // 14+29=43, 43+29=72, 72+29=101 > 100.
    EXPECT_EQ(Tabs, (std::vector<TTabPos>{{14, 20}, {43, 20}}));
    EXPECT_EQ(LayoutTabs(14, 100, 5, 4, Widths(20)), (std::vector<TTabPos>{{14, 20}}));
    EXPECT_TRUE(LayoutTabs(14, 100, 0, 0, Widths(20)).empty());
}

// The last start is 108905, too large for 16 bits.
TEST(TabLayout, LongStripsKeepFullIntegers)
{
    const auto Tabs = LayoutTabs(14, 200000, 1000, 0, Widths(100));
    ASSERT_EQ(Tabs.size(), 1000u);
    EXPECT_EQ(Tabs.back().StartPos, 14 + 999 * 109);
    EXPECT_GT(Tabs.back().StartPos, 65535);
}

// Three tabs of 49 fit in 195. With ten, the scroll bar cuts the stop to 119, room for two, and
// the scroller's maximum is 10 - 2. Switching the scroll bar off gives back the full 195 and shows
// three.
TEST(TabLayout, TheScrollBarShowsWhenNotAllTabsFit)
{
    TTabStripLayout L = LayoutTabStrip(3, 0, 5, 5, 200, true, 80, Widths(40));
    EXPECT_FALSE(L.ScrollerVisible);
    EXPECT_EQ(L.Tabs.size(), 3u);
    L = LayoutTabStrip(10, 2, 5, 5, 200, true, 80, Widths(40));
    EXPECT_TRUE(L.ScrollerVisible);
    EXPECT_EQ(L.Stop, 200 - 5 - 76)
        << "the layout ends 4 pixels less than the scroll bar before it";
    EXPECT_EQ(L.Tabs.size(), 2u);
    EXPECT_EQ(L.ScrollerMax, 8);
    L = LayoutTabStrip(10, 0, 5, 5, 200, false, 80, Widths(40));
    EXPECT_FALSE(L.ScrollerVisible);
    EXPECT_EQ(L.Tabs.size(), 3u);
}

// Left and right swap the two coordinates; top and right also flip the depth. The - 1 is there
// because the last pixel is at size - 1.
TEST(TabLayout, StripCoordinatesPerPosition)
{
    struct TCase {
        TTabPosition Pos;
        TPoint Expected;
    };
    for (const TCase& Case : std::vector<TCase>{{tpBottom, {10, 3}},
                                                {tpTop, {10, 21 - 3 - 1}},
                                                {tpLeft, {3, 10}},
                                                {tpRight, {30 - 3 - 1, 10}}}) {
        SCOPED_TRACE(int(Case.Pos));
        EXPECT_EQ(StripToClient(Case.Pos, 30, 21, 10, 3), Case.Expected);
    }
    EXPECT_EQ(StripLength(tpLeft, 30, 200), 200);
    EXPECT_EQ(StripLength(tpTop, 30, 200), 30);
    // Both depths are flipped, 0 to 20 and 5 to 15, so the edges must be put back in order.
    EXPECT_EQ(StripRectToClient(tpTop, 100, 21, {0, 0, 10, 5}), (TRect{0, 15, 10, 20}));
}

// The second argument is the index of the first visible tab and is added to the answer, so the
// first entry is reported as 5.
TEST(TabLayout, HitsWidenTheTabsByTheirSlantedEdges)
{
    const std::vector<TTabPos> Tabs = {{14, 20}, {43, 20}};
    // Bottom: the strip hangs from y = 0; tab height 17.
    EXPECT_EQ(TabAtPoint(Tabs, 5, tpBottom, 17, 200, 21, 20, 5), 5);
    EXPECT_EQ(TabAtPoint(Tabs, 5, tpBottom, 17, 200, 21, 11, 2), 5) << "3 pixels in the first half";
    EXPECT_EQ(TabAtPoint(Tabs, 5, tpBottom, 17, 200, 21, 10, 2), -1);
    EXPECT_EQ(TabAtPoint(Tabs, 5, tpBottom, 17, 200, 21, 10, 12), 5) << "4 pixels in the second";
    EXPECT_EQ(TabAtPoint(Tabs, 5, tpBottom, 17, 200, 21, 20, 19), -1) << "beyond the tab height";
    EXPECT_EQ(TabAtPoint(Tabs, 0, tpBottom, 17, 200, 21, 150, 5), -1);
    // Top: the base line is at the bottom of the control.
    EXPECT_EQ(TabAtPoint(Tabs, 0, tpTop, 17, 200, 21, 50, 18), 1);
    EXPECT_EQ(TabAtPoint(Tabs, 0, tpTop, 17, 200, 21, 50, 2), -1);
    // Left and right run along the height.
    EXPECT_EQ(TabAtPoint(Tabs, 0, tpLeft, 17, 21, 200, 5, 50), 1);
    EXPECT_EQ(TabAtPoint(Tabs, 0, tpRight, 17, 21, 200, 15, 20), 0);
    EXPECT_EQ(TabAtPoint(Tabs, 0, tpRight, 17, 21, 200, 2, 20), -1);
}

TEST(TabLayout, ItemAtPosAndItemRect)
{
    const std::vector<TTabPos> Tabs = {{14, 20}, {43, 20}};
    int Hit = -1;
    EXPECT_EQ(ItemAtPos(Tabs, 21, {50, 5}, true, Hit), 1);
    // The click at 50 lies 7 pixels into the tab that starts at 43.
    EXPECT_EQ(Hit, 7);
    EXPECT_EQ(ItemAtPos(Tabs, 21, {90, 5}, true, Hit), -1);
    EXPECT_EQ(ItemAtPos(Tabs, 21, {90, 5}, false, Hit), 2) << "a place after the last tab";
    EXPECT_EQ(ItemAtPos(Tabs, 21, {50, -1}, false, Hit), -1);
    EXPECT_EQ(ItemAtPos({}, 21, {50, 5}, false, Hit), -1);
    // The rectangle reaches one pixel beyond the tab on both sides, 43 - 1 and 63 + 1. An index
    // with no tab gives an empty one.
    EXPECT_EQ(ItemRect(Tabs, 17, 1), (TRect{42, 2, 64, 15}));
    EXPECT_EQ(ItemRect(Tabs, 17, 2), (TRect{0, 0, 0, 0}));
}

TEST(TabLayout, BringIntoViewScrollsToTheSelectedTab)
{
    TBringIntoView S;
    S.Count = 10;
    S.FirstIndex = 0;
    S.VisibleTabs = 3;
    S.StripLength = 200;
    S.ScrollerLength = 80;
    S.TabIndex = 8;
    // End 200 - 5 - 84 = 111; each tab takes 49 while the end stays at or after 14.
    EXPECT_EQ(BringIntoView(S, Widths(40)), 8);
    // At 29 per tab the end goes 111, 82, 53, 24, so tabs 6 to 8 fit; at 49 a second tab would
    // begin at 13, before 14, and tab 8 stands alone.
    EXPECT_EQ(BringIntoView(S, Widths(20)), 6);
    S.FirstIndex = 5;
    S.TabIndex = 2;
    EXPECT_EQ(BringIntoView(S, Widths(40)), 2);
    // Tab 6 is already among the three visible from 5, so nothing scrolls.
    S.TabIndex = 6;
    EXPECT_EQ(BringIntoView(S, Widths(40)), 5);
}

// The 178 pixels from 14 to 192 hold three tabs of 49, one more than now, so the first index drops
// from 3 to 2 and no room is wasted after the last tab.
TEST(TabLayout, ResizeShowsAsManyTabsAsFit)
{
    // Five tabs of 40 + 9 between 14 and 195 - 3 fit; more than the 2 visible now.
    EXPECT_EQ(FirstIndexAfterResize(5, 4, 3, 2, 14, 195, Widths(40)), 2);
    EXPECT_EQ(FirstIndexAfterResize(5, 4, 3, 2, 14, 500, Widths(40)), 0) << "all fit";
    EXPECT_EQ(FirstIndexAfterResize(1, 0, 0, 0, 14, 500, Widths(40)), 0);
}

// The strip's base line touches the control. For tpLeft the depth grows to the right from x = 0,
// so that strip stands at the control's right edge, and tpRight stands at the left one.
TEST(TabLayout, AdjustToControlBounds)
{
    const TRect B{10, 20, 110, 220};
    EXPECT_EQ(AdjustToControlBounds(tpTop, 21, B), (TRect{10, -1, 110, 20}));
    EXPECT_EQ(AdjustToControlBounds(tpBottom, 21, B), (TRect{10, 220, 110, 241}));
    EXPECT_EQ(AdjustToControlBounds(tpLeft, 21, B), (TRect{110, 20, 131, 220}));
    EXPECT_EQ(AdjustToControlBounds(tpRight, 21, B), (TRect{-11, 20, 10, 220}));
}
