/*
 * Checks the preview tree: where each module's picture stands, the lines that join the pictures,
 * and the labels and counts shown with them. LayoutPreviewTree comes first and gives nodes their
 * level, lane and a left-aligned rectangle; ArrangePreviewLanes then centres the lanes and moves
 * them apart, and the lines and added pictures are read from the result. The PreviewTree fixture
 * has run the first step already, so its tests start with the second.
 */
#include "plugins/panel/core/PreviewLayout.h"

#include <gtest/gtest.h>

#include <map>

using namespace panel;

namespace {

// The width is in places, two to a module, so the default is one module.
std::unique_ptr<TItemData> Item(int handle, int width = 2)
{
    TItemData::TArgs a;
    a.Handle = handle;
    a.ModuleWidth = width;
    return std::make_unique<TItemData>(a);
}

// Picture widths by node; every picture is 60 high.
auto Sizes(std::map<int, int> widths)
{
    return [widths](int node) -> std::optional<TPictureDimension> {
        const auto w = widths.find(node);
        if (w == widths.end())
            return std::nullopt;
        return TPictureDimension{60, w->second};
    };
}

TScreenRect Rect(int l, int t, int r, int b)
{
    return {l, t, r, b};
}

// root - A (80 wide) - A1 (20 wide), then B under the root.
struct PreviewTree : ::testing::Test {
    TModuleTree tree;
    int a = 0, a1 = 0, b = 0;
    void SetUp() override
    {
        tree.Reset(String());
        a = tree.AddChild(0, Item(1));
        a1 = tree.AddChild(a, Item(2));
        b = tree.AddChild(0, Item(3));
        // Only the first step runs here, so a test can look at the positions before the lanes are
        // arranged.
        LayoutPreviewTree(tree, Sizes({{0, 40}, {a, 80}, {a1, 20}, {b, 40}}));
    }
};

} // namespace

TEST_F(PreviewTree, LanesAreCentredOnTheWidestAndKeptApart)
{
    // Before arranging: lane 0 from the left edge, B right of the last leaf.
    EXPECT_EQ(tree.Item(0).FRect, Rect(0, 0, 40, 60));
    EXPECT_EQ(tree.Item(a).FRect, Rect(0, 80, 80, 140));
    EXPECT_EQ(tree.Item(a1).FRect, Rect(0, 160, 20, 220));
    // B starts 20 right of the leaf A1, at 20 + 20 = 40, and still overlaps A, which reaches to 80
    // on the same level. Arranging the lanes removes this.
    EXPECT_EQ(tree.Item(b).FRect, Rect(40, 80, 80, 140));
    EXPECT_EQ(tree.Item(a1).FLane, 0);
    EXPECT_EQ(tree.Item(b).FLane, 1);
    EXPECT_EQ(tree.Item(a1).FLevel, 2);

    ArrangePreviewLanes(tree);
    // Lane 0 is as wide as A, 80, so its middle is 40: the root takes 20 to 60 and A1 30 to 50.
    EXPECT_EQ(tree.Item(0).FRect, Rect(20, 0, 60, 60));
    EXPECT_EQ(tree.Item(0).FMiddleBottom, (TScreenPoint{40, 60}));
    EXPECT_EQ(tree.Item(a1).FRect, Rect(30, 160, 50, 220));
    EXPECT_EQ(tree.Item(a1).FMiddleTop, (TScreenPoint{40, 160}));
    // 20 pixels right of the widest picture of lane 0.
    EXPECT_EQ(tree.Item(b).FRect, Rect(100, 80, 140, 140));
    EXPECT_EQ(tree.Item(b).FMiddleTop, (TScreenPoint{120, 80}));
}

TEST_F(PreviewTree, LinesJoinLanesThroughTheLevelLine)
{
    ArrangePreviewLanes(tree);
    const std::vector<TPreviewLine> expected = {
        {{40, 60}, {40, 80}},   // root to A, level 1 at 70
        {{40, 140}, {40, 160}}, // A to A1
        {{120, 80}, {120, 70}}, // B up to the level line
        {{120, 70}, {40, 70}},  // back to its previous sibling A
    };
    EXPECT_EQ(PreviewLines(tree), expected);
    // A line becomes a rectangle one pixel thick with its edges in order, even when it runs
    // upwards or to the left.
    EXPECT_EQ(PreviewLineRect(expected[2]), Rect(120, 70, 121, 80));
    EXPECT_EQ(PreviewLineRect(expected[3]), Rect(40, 70, 120, 71));
}

TEST(PreviewLayout, SiblingLeavesOnTwoLanesAndTheRootAlone)
{
    TModuleTree tree;
    tree.Reset(String());
    LayoutPreviewTree(tree, Sizes({{0, 40}}));
    EXPECT_EQ(tree.Item(0).FRect, Rect(0, 0, 40, 60));
    EXPECT_TRUE(PreviewLines(tree).empty());

    tree.AddChild(0, Item(1));
    tree.AddChild(0, Item(2));
    LayoutPreviewTree(tree, Sizes({{0, 40}, {1, 40}, {2, 40}}));
    ArrangePreviewLanes(tree);
    EXPECT_EQ(tree.Item(2).FRect, Rect(60, 80, 100, 140));
    // The second lane's vertical line runs down from the level line here, while B's in the fixture
    // runs up. Points are compared in order, so swapping the ends fails the test although the
    // picture is the same.
    const std::vector<TPreviewLine> expected = {
        {{20, 60}, {20, 80}},
        {{80, 70}, {80, 80}},
        {{80, 70}, {20, 70}},
    };
    EXPECT_EQ(PreviewLines(tree), expected);
}

TEST_F(PreviewTree, AddedPicturesOnlyUnderLeaves)
{
    ArrangePreviewLanes(tree);
    // A has a child, so its picture is cleared; only B's is left to place.
    tree.Item(a).FAddedPicture = "Breaker.jpg";
    tree.Item(b).FAddedPicture = "Lamp.jpg";
    ClearInnerAddedPictures(tree);
    EXPECT_TRUE(tree.Item(a).FAddedPicture.isEmpty());
    const auto places = AddedPicturePlaces(tree);
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(places[0].Node, b);
    // 100 below the lowest leaf (A1), centred under B.
    EXPECT_EQ(places[0].Picture, Rect(108, 320, 132, 344));
    EXPECT_EQ(places[0].Leader, Rect(120, 150, 121, 310));
}

TEST(PreviewLayout, LabelTexts)
{
    struct Case {
        TPreviewLabel kind;
        String second, org, ref, org2, amp2, phases, symbol;
        double below;
        String expected;
    };
    // With a second article the amps come from its own pair, joined by a slash if they differ;
    // without one only FRefAmps is shown. Of the phases the part after the last star is used
    // without its blank, so "1 N" becomes L1N, and a setup without such a part leaves the bare
    // prefix.
    const Case cases[] = {
        {TPreviewLabel::Amps, "", "25", "16", "", "", "", "", 0, "16"},
        {TPreviewLabel::Amps, "", "16", "16", "", "", "", "", 0, "16"},
        {TPreviewLabel::Amps, "EAN2", "25", "16", "40", "25", "", "", 0, "40/25"},
        {TPreviewLabel::Amps, "EAN2", "25", "16", "25", "25", "", "", 0, "25"},
        {TPreviewLabel::Phases, "", "", "", "", "", "ALL*123N**1 N", "", 0, "L1N"},
        {TPreviewLabel::Phases, "", "", "", "", "", "ALL", "", 0, "L"},
        {TPreviewLabel::ModulesBelow, "", "", "", "", "", "", "", 3, "3"},
        {TPreviewLabel::Names, "", "", "", "", "", "", "-F 1", 0, "-F1"},
    };
    for (const Case& c : cases) {
        TItemData item{TItemData::TArgs{}};
        item.F2Article = c.second;
        item.FORGRefAmps = c.org;
        item.FRefAmps = c.ref;
        item.F2OrgAmp = c.org2;
        item.F2Amp = c.amp2;
        item.FPhasesSetup = c.phases;
        item.FSymbolName = c.symbol;
        item.FModulesBelow = c.below;
        EXPECT_EQ(PreviewLabelText(item, c.kind, "L"), c.expected) << c.expected.toStdString();
    }
}

TEST(PreviewLayout, ModuleCountsInModules)
{
    TPanelProject project;
    project.Tree.Reset(String());
    project.Tree.AddChild(0, Item(1, 2));
    project.Tree.AddChild(0, Item(2, 3));
    project.Tree.Item(1).FPlaceStatus = TPlaceStatus::ps_Panel;
    TExtraLine placed, free;
    placed.Extra.ExtraModuleWidth = 2;
    placed.Extra.ExtraPlaceStatus = TExtraStatus::es_Placed;
    free.Extra.ExtraModuleWidth = 1;
    project.Extras = {placed, free};
    // Widths are halved into modules: the items give 1 and 1.5, the extras 1 and 0.5. Placed are
    // the first item and the first extra, 1 + 1; the rest is 1.5 + 0.5.
    const TModuleCounts c = ModuleCounts(project);
    EXPECT_DOUBLE_EQ(c.Total, 4);
    EXPECT_DOUBLE_EQ(c.Placed, 2);
    EXPECT_DOUBLE_EQ(c.Unplaced, 2);
}

TEST(PreviewLayout, ModulesBelowInWholeModulesAndAMissingPictureTakesNoRoom)
{
    TModuleTree tree;
    tree.Reset(String());
    const int a = tree.AddChild(0, Item(1, 3));
    tree.AddChild(a, Item(2, 2));
    const int b = tree.AddChild(0, Item(3, 1));
    UpdateModulesBelow(tree);
    // The values agree with whole modules counted over a node and everything under it: 6 places
    // for the root make 3, A's 3 + 2 make 2, and B's single place makes none.
    EXPECT_EQ(tree.Item(0).FModulesBelow, 3);
    EXPECT_EQ(tree.Item(a).FModulesBelow, 2);
    EXPECT_EQ(tree.Item(b).FModulesBelow, 0);

    // A's picture is missing: it keeps its fields and its child takes its place.
    LayoutPreviewTree(tree, Sizes({{0, 40}, {2, 40}, {3, 40}}));
    EXPECT_EQ(tree.Item(a).FLane, -1);
    EXPECT_EQ(tree.Item(a + 1).FRect, Rect(0, 80, 40, 140));
}
