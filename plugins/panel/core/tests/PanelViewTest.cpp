/*
 * Checks the pixel layout of a panel drawing: frame, rails, module pictures, hints, connection
 * lines and captions. ViewPanel builds a panel with empty places, Put fills a run of places with
 * one module, and Options and Inputs supply the sizes and callbacks the layout asks for.
 * PanelViewLayout turns these into rectangles and also writes the modules' end points back into
 * the panel's places, which is why the connection test runs the layout before it asks for lines.
 */
#include "PanelTestSupport.h"

#include "plugins/panel/core/PanelPlacement.h"
#include "plugins/panel/core/PanelView.h"

#include <gtest/gtest.h>

using namespace panel;

namespace {

String ViewText(int id)
{
    switch (id) {
    case 5:
        return "Manufactor";
    case 7:
        return "Description";
    case 18:
        return "Modules";
    case 19:
        return "Module";
    case 20:
        return " in panel";
    case 22:
        return "Blank";
    default:
        return paneltest::Text(id);
    }
}

// modulesPerRow goes into ModulesPossibleInPanel, the figure for the whole panel: 12 over 4 rails
// makes 3 modules a rail. The rows are then resized to two places for each module of that same
// figure, so with several rails they hold more places than a rail shows.
std::unique_ptr<TMyPanel> ViewPanel(const String& rows, double modulesPerRow)
{
    TMyPanel::TArgs a;
    a.NumberOfRows = rows;
    a.ModulesPossibleInPanel = QString::number(modulesPerRow);
    auto p = std::make_unique<TMyPanel>(a, "ROWS", ViewText, nullptr);
    for (auto& row : p->FModulePlaces)
        row.assign(static_cast<size_t>(modulesPerRow * 2), TModulePlaces());
    return p;
}

TConfigOption Options()
{
    TConfigOption o;
    o.SystemDataModuleWidth = 20;
    o.SystemDataWidthSpace = 10;
    o.SystemDataHeightSpace = 15;
    o.SystemDataRailHeight = 40;
    o.SystemDataNoRailHeightWidth = 100;
    return o;
}

// Every picture 60 high; modules described by handle.
TPanelViewInputs Inputs(int g)
{
    TPanelViewInputs in;
    in.SizeFactor = g;
    // An empty result stands for a picture that cannot be read; the layout then names the file in
    // Failed.
    in.PictureHeight = [](const String& file) -> std::optional<int> {
        if (file == "missing.bmp")
            return std::nullopt;
        return 60;
    };
    in.PlaceHint = [](int handle) { return QStringLiteral("Module %1").arg(handle); };
    in.Text = ViewText;
    return in;
}

// Writes the same handle, length and picture into every place the module covers, and PlaceStatusAt
// derives each place's status from the width and the first place. first + width must stay within
// the row, because the index is not checked.
void Put(TMyPanel& p, int row, int first, int width, int handle, const String& picture = "m.bmp")
{
    for (int i = 0; i < width; ++i) {
        TModulePlaces& mp = p.FModulePlaces[row][first + i];
        mp.Used = true;
        mp.FHandle = handle;
        mp.ModLength = width;
        mp.PicShown = picture;
        mp.Status = PlaceStatusAt(width, first, first + i);
    }
}

TScreenRect Rect(int l, int t, int r, int b)
{
    return {l, t, r, b};
}

} // namespace

TEST(PanelView, FrameAndRailsInColumnsAtBothSizes)
{
    // 4 rails of 3 modules in 2 columns.
    auto p = ViewPanel("4:2", 12);
    ASSERT_EQ(p->FNumberOfRows, 4);
    const TConfigOption o = Options();
    const TPanelViewLayout one = PanelViewLayout(*p, o, Inputs(1));
    // Column: 20 * 3 + 2 * 10 = 80, two of them; height 2 * (40 + 15) + 15.
    EXPECT_EQ(one.Frame, Rect(10, 12, 170, 137));
    ASSERT_EQ(one.Rails.size(), 4u);
    // Rails run down one column before the next starts: rail 1 lies 40 + 15 below rail 0, and rail
    // 2 is at the top of the second column, at 10 + 80 + 10 = 100.
    EXPECT_EQ(one.Rails[0], Rect(20, 27, 80, 67));
    EXPECT_EQ(one.Rails[1], Rect(20, 82, 80, 122));
    EXPECT_EQ(one.Rails[2], Rect(100, 27, 160, 67));
    // Measured from the frame's height of 125, without its top of 12. The distance of 25 stays the
    // same at size 2.
    EXPECT_EQ(one.CaptionTop, 125 + 25);
    EXPECT_EQ(one.ButtonTop, 125 + 82);
    EXPECT_FALSE(one.AnyUsed);

    const TPanelViewLayout two = PanelViewLayout(*p, o, Inputs(2));
    // Sizes and gaps double, but the corner at (10, 12) does not: rail 2 starts at 10 + 160 + 20 =
    // 190.
    EXPECT_EQ(two.Frame, Rect(10, 12, 330, 262));
    EXPECT_EQ(two.Rails[2], Rect(190, 42, 310, 122));
    EXPECT_EQ(two.CaptionTop, 250 + 25);

    // A wide box centres the frame.
    TPanelViewInputs wide = Inputs(1);
    wide.BoxWidth = 1000;
    EXPECT_EQ(PanelViewLayout(*p, o, wide).Frame.Left, 500 - 80);
}

TEST(PanelView, SizesInDrawingUnitsAreShownAPixelAMillimetre)
{
    TConfigOption kit = Options();
    kit.SystemDataModuleWidth = 18000;
    kit.SystemDataRailHeight = 115000;
    const TConfigOption shown = PanelViewOptions(kit);
    EXPECT_EQ(shown.SystemDataModuleWidth, 18);
    EXPECT_EQ(shown.SystemDataRailHeight, 115);
    EXPECT_EQ(shown.SystemDataWidthSpace, 10);
    // A 4-row panel of 12 modules a row fits a screen, its 1-module picture one module wide.
    auto p = ViewPanel("4", 48);
    Put(*p, 0, 0, 2, 7);
    const TPanelViewLayout v = PanelViewLayout(*p, shown, Inputs(1));
    // 48 modules over 4 rows make 12 a row. The spaces of 10 and 15 count in full, since only the
    // large sizes were divided by 1000.
    EXPECT_EQ(v.Frame.Right - v.Frame.Left, 18 * 12 + 20);
    EXPECT_EQ(v.Frame.Bottom - v.Frame.Top, 4 * (115 + 15) + 15);
    EXPECT_EQ(v.Modules.at(0).Rect.Right - v.Modules[0].Rect.Left, 18);
    // Pixel sizes stay.
    EXPECT_EQ(PanelViewOptions(Options()).SystemDataModuleWidth, 20);
    EXPECT_EQ(PanelViewOptions(Options()).SystemDataRailHeight, 40);
}

TEST(PanelView, APanelWithoutRailsGetsTheEnlargedFrame)
{
    auto p = ViewPanel("0", 0);
    const TPanelViewLayout v = PanelViewLayout(*p, Options(), Inputs(2));
    EXPECT_TRUE(v.Rails.empty());
    // 2 * 10 doubled, 15 doubled, then 100 more each way (not doubled).
    EXPECT_EQ(v.Frame, Rect(10, 12, 10 + 40 + 100, 12 + 30 + 100));
}

TEST(PanelView, OnePicturePerModuleAtItsFirstPlaceWithHints)
{
    auto p = ViewPanel("1", 6);
    Put(*p, 0, 0, 3, 7);
    Put(*p, 0, 4, 1, -1, "blank.bmp");
    Put(*p, 0, 6, 4, -2, "blank.bmp");
    const TConfigOption o = Options();
    TPanelViewLayout v = PanelViewLayout(*p, o, Inputs(2));
    EXPECT_TRUE(v.AnyUsed);
    ASSERT_EQ(v.Modules.size(), 3u);
    EXPECT_EQ(v.Modules[0].Name, "ImgPanelDynamicName0_0");
    // Rail at (10 + 20, 12 + 30); 3 places of 10 doubled; 60 high doubled, centred on the rail.
    EXPECT_EQ(v.Modules[0].Rect, Rect(30, 42 - 20, 90, 22 + 120));
    // The layout writes this point into the module's first place: the middle of 30 to 90, one
    // pixel above the picture.
    EXPECT_EQ(p->FModulePlaces[0][0].TopPoint, (TPoint3D{60, 21, 0}));
    EXPECT_EQ(v.Modules[0].Hint, "Module 7");
    EXPECT_EQ(v.Modules[1].Name, "ImgPanelDynamicName0_4");
    EXPECT_EQ(v.Modules[1].Hint, "Blank \u00BD Module");
    EXPECT_EQ(v.Modules[2].Hint, "Blank 2 Modules");
    EXPECT_EQ(BlankHint(3, ViewText), "Blank 2 Module");

    Put(*p, 0, 10, 2, 8, "missing.bmp");
    v = PanelViewLayout(*p, o, Inputs(1));
    // A picture without a height adds no module to the list, but the three laid out before it
    // stay.
    EXPECT_EQ(v.Failed, "missing.bmp");
    EXPECT_EQ(v.Modules.size(), 3u);
}

TEST(PanelView, ConnectionsRunFromAModuleToItsPlacedParent)
{
    TModuleTree tree;
    tree.Reset(String());
    auto item = [](int handle) {
        TItemData::TArgs a;
        a.Handle = handle;
        return std::make_unique<TItemData>(a);
    };
    const int parent = tree.AddChild(0, item(1));
    tree.AddChild(parent, item(2));
    tree.AddChild(parent, item(3));
    auto p = ViewPanel("2", 6);
    Put(*p, 0, 0, 2, 1);
    Put(*p, 1, 2, 2, 2);
    // Handle 3 is not placed; handle 1's parent is the root: no line for either.
    const TPanelViewLayout v = PanelViewLayout(*p, Options(), Inputs(1));
    const auto lines = PanelConnectionLines(*p, tree, v);
    ASSERT_EQ(lines.size(), 1u);
    const TModulePlaces& child = p->FModulePlaces[1][2];
    const TModulePlaces& up = p->FModulePlaces[0][0];
    EXPECT_EQ(lines[0].Point1, (TScreenPoint{child.TopPoint.X, child.TopPoint.Y}));
    EXPECT_EQ(lines[0].Point2, (TScreenPoint{up.BottomPoint.X, up.BottomPoint.Y}));
    // The result is a node index, not a handle; the two agree here because the modules were added
    // in handle order below root 0. Handle 3 is found although it has no place, while handle 0
    // matches no module.
    EXPECT_EQ(FindModuleNode(tree, 3), 3);
    EXPECT_EQ(FindModuleNode(tree, 0), -1);
}

TEST(PanelView, Captions)
{
    auto p = ViewPanel("1", 6);
    p->FManufactor = "Maker";
    p->FPanelDescription = "Small box";
    p->FModulesPossibleInPanel = 6;
    const auto c = PanelCaptions(*p, ViewText);
    EXPECT_EQ(c[0], "Manufactor : Maker");
    EXPECT_EQ(c[1], "Modules in panel : 6");
    EXPECT_EQ(c[2], "Description : Small box");
}
