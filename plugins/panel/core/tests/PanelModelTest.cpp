/*
 * Checks the panel data model without any drawing: rows and places parsed from text, item
 * currents, the module tree and the project that owns tree and panels. The helpers build panels
 * and items from small argument sets, and messages are collected in a list so that a test can
 * check their number and wording. Tree and places are linked only through the item handle, so the
 * tests write the same handle into both before they free places. Tree nodes are addressed by
 * index, and these indices shift on insertion and deletion.
 */
#include "plugins/panel/core/PanelModel.h"

#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

using namespace panel;

namespace {

// Shows a text's number instead of its wording, so an expected message proves which texts were
// used and in what order.
String NumberText(int id)
{
    return QStringLiteral("<%1>").arg(id);
}

// The message callback captures the local pointer by reference, so it may be called only until
// this function returns. Without a list, messages are dropped.
TMyPanel MakePanel(const String& rows, const String& modules, QStringList* messages = nullptr)
{
    TMyPanel::TArgs a;
    a.Ean = "P1";
    a.PanelType = " Box ";
    a.PanelDescription = " Small ";
    a.NumberOfRows = rows;
    a.ModulesPossibleInPanel = modules;
    return TMyPanel(a, "ROWS", NumberText, [&](const String& m) {
        if (messages)
            *messages << m;
    });
}

std::unique_ptr<TItemData> AmpsItem(int handle, int width = 2)
{
    TItemData::TArgs a;
    a.Handle = handle;
    a.ModuleWidth = width;
    a.Amps = "16";
    return std::make_unique<TItemData>(a);
}

} // namespace

TEST(PanelModel, RowTexts)
{
    // The text is rows, optionally followed by a colon and columns. With a colon an unreadable
    // part falls back silently, to 0 rows or 1 column; without one, an unreadable or negative
    // number gives 0 rows and a message.
    struct {
        const char* Rows;
        int NumberOfRows;
        int Columns;
        bool Message;
    } cases[] = {{"2:3", 2, 3, false}, {"2:x", 2, 1, false}, {"x:3", 0, 1, false},
                 {"x", 0, 1, true},    {"-2", 0, 1, true},   {"3", 3, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Rows);
        QStringList messages;
        const TMyPanel p = MakePanel(c.Rows, "12", &messages);
        EXPECT_EQ(p.FNumberOfRows, c.NumberOfRows);
        EXPECT_EQ(static_cast<int>(p.FModulePlaces.size()), c.NumberOfRows);
        EXPECT_EQ(p.FColumnsOfRows, c.Columns);
        ASSERT_EQ(messages.size(), c.Message ? 1 : 0);
        if (c.Message) {
            EXPECT_EQ(messages[0], "<329>ROWS\r\n\r\n<330>" + String(c.Rows));
        }
    }
    EXPECT_EQ(MakePanel("1", "1").FPanelDescription, "Box, Small");
}

TEST(PanelModel, Capacities)
{
    // A whole number is the panel's total, divided by the 2 rows without remainder: 13 gives 6. A
    // fractional one, with point or comma, already counts per row. Each module takes two places,
    // so 12.5 gives 25.
    struct {
        const char* Modules;
        double PerRow;
        int Places;
    } cases[] = {{"12", 6, 12}, {"13", 6, 12}, {"12.5", 12.5, 25}, {"12,5", 12.5, 25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Modules);
        const TMyPanel p = MakePanel("2", c.Modules);
        EXPECT_EQ(p.FModulesPossibleOnEachRow, c.PerRow);
        ASSERT_EQ(p.FModulePlaces.size(), 2u);
        EXPECT_EQ(static_cast<int>(p.FModulePlaces[1].size()), c.Places);
    }
    // With no rows the result is 0, not a division by zero.
    EXPECT_EQ(MakePanel("0", "12").FModulesPossibleOnEachRow, 0);
}

TEST(PanelModel, ItemCurrents)
{
    // The first value is kept as the original current, while the reference current is the smaller
    // of the two: 10/16 gives 10. An unreadable second value counts as 0.
    struct {
        const char* Amps;
        const char* Org;
        const char* Ref;
    } cases[] = {
        {"16/10", "16", "10"}, {"10/16", "10", "10"}, {"16", "16", "16"}, {"16/x", "16", "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Amps);
        TItemData::TArgs a;
        a.Amps = c.Amps;
        a.The2Amp = c.Amps;
        const TItemData item(a);
        EXPECT_EQ(item.FORGRefAmps, c.Org);
        EXPECT_EQ(item.FRefAmps, c.Ref);
        EXPECT_EQ(item.F2OrgAmp, c.Org);
        EXPECT_EQ(item.F2Amp, c.Ref);
        EXPECT_EQ(item.FLane, -1);
        EXPECT_EQ(item.FMiddleTop, (TScreenPoint{-1, -1}));
    }
}

TEST(PanelModel, PlaceStatusAndClearing)
{
    // The arguments are width, first place and the place asked about: width 3 from place 4 covers
    // 4 to 6.
    EXPECT_EQ(PlaceStatusAt(1, 4, 4), TModulePlacesStatus::MPS_Both);
    EXPECT_EQ(PlaceStatusAt(3, 4, 4), TModulePlacesStatus::MPS_Left);
    EXPECT_EQ(PlaceStatusAt(3, 4, 5), TModulePlacesStatus::MPS_Middles);
    EXPECT_EQ(PlaceStatusAt(3, 4, 6), TModulePlacesStatus::MPS_Right);

    TMyPanel p = MakePanel("1", "2");
    TModulePlaces& m = p.FModulePlaces[0][1];
    m = {true, "A", "B", 7, TModulePlacesStatus::MPS_Right, 2, "x.bmp", {1, 2, 3}, {4, 5, 6}, 9};
    p.FreePlacesOf(7);
    EXPECT_FALSE(m.Used);
    EXPECT_EQ(m.Status, TModulePlacesStatus::MPS_None);
    EXPECT_TRUE(m.Article.isEmpty() && m.PicShown.isEmpty() && m.FHandle == 0);
    // Connection points and the symbol handle stay.
    EXPECT_EQ(m.TopPoint, (TPoint3D{1, 2, 3}));
    EXPECT_EQ(m.AutomationHandle, 9u);
}

TEST(PanelModel, TreeOrderAndQueries)
{
    TModuleTree t;
    t.Reset("power.bmp");
    ASSERT_EQ(t.Count(), 1);
    EXPECT_EQ(t.Item(0).FArticle, "NO_VALUE");
    EXPECT_EQ(t.Item(0).FRefAmps, "2147483647");
    const int a = t.AddChild(0, AmpsItem(10));
    const int b = t.AddChild(0, AmpsItem(20, 4));
    // A child of the first node goes before the second, depth first.
    const int c = t.AddChild(a, AmpsItem(30, 3));
    EXPECT_EQ(a, 1);
    EXPECT_EQ(c, 2);
    // Handle 20 was added at index 2 and moved to 3 when 30 went in before it, so an index kept
    // from before an insertion can be stale.
    EXPECT_EQ(t.Item(3).FHandle, 20);
    EXPECT_EQ(t.Parent(3), 0);
    EXPECT_EQ(t.Level(2), 2);
    (void)b;
    EXPECT_EQ(t.SubtreeModuleWidth(1), 5);
    // The modules add up to 2 + 3 + 4 = 9; the root contributes the remaining 1.
    EXPECT_EQ(t.SubtreeModuleWidth(0), 10);
    EXPECT_TRUE(t.IsTopLevelModule(20));
    EXPECT_FALSE(t.IsTopLevelModule(30));
    EXPECT_FALSE(t.IsTopLevelModule(99));
    EXPECT_EQ(t.IndexOfHandle(30), 2);

    t.Item(1).FRect = {0, 50, 10, 60};
    t.Item(2).FRect = {0, 100, 10, 110};
    t.Item(3).FRect = {20, 50, 30, 60};
    // The point is the rectangle's bottom right corner, so edges count as inside.
    EXPECT_EQ(t.NodeAtPoint(10, 60), 1);
    EXPECT_EQ(t.NodeAtPoint(15, 55), -1);
    // Smallest top, then smallest left.
    EXPECT_EQ(t.DropTargetNode({5, 55, 25, 105}, -1), 1);
    // Dropping a node onto its own descendant is refused, onto itself allowed.
    EXPECT_EQ(t.DropTargetNode({5, 105, 8, 108}, 1), -1);
    EXPECT_EQ(t.DropTargetNode({5, 55, 8, 58}, 1), 1);
    EXPECT_EQ(t.DropTargetNode({5, 55, 8, 58}, 3), 1);

    // Deleting a node takes its descendants along: handle 30 goes too, and 20 moves up to index 1.
    t.Delete(1);
    EXPECT_EQ(t.Count(), 2);
    EXPECT_EQ(t.Item(1).FHandle, 20);
    EXPECT_EQ(t.Parent(1), 0);
    // Entries read as node index and handle. One without a colon is skipped, and the first match,
    // 1, does not win over the later 4.
    EXPECT_EQ(NodeIndexByHandle("30", {"1:30", "x", "4:30", "2:31"}), 4);
    EXPECT_EQ(NodeIndexByHandle("5", {"1:30"}), -1);
}

TEST(PanelModel, ProjectQueries)
{
    TPanelProject p;
    EXPECT_TRUE(p.IsEmpty());
    const int a = p.Tree.AddChild(0, AmpsItem(10));
    p.Tree.AddChild(a, AmpsItem(11));
    p.Panels.push_back(std::make_unique<TMyPanel>(MakePanel("1", "4")));
    auto& places = p.Panels[0]->FModulePlaces[0];
    places[0].FHandle = 11;
    places[0].Used = true;
    places[1].FHandle = 10;
    places[1].Used = true;
    EXPECT_FALSE(p.IsEmpty());
    EXPECT_FALSE(p.AllPlaced());
    // Only the descendants' places are freed; the node's own, with handle 10, stay used.
    p.FreePlacesOfSubtree(a);
    EXPECT_FALSE(places[0].Used);
    EXPECT_TRUE(places[1].Used);
    // Starts at 1 because the root is no module and needs no place.
    for (int i = 1; i < p.Tree.Count(); ++i)
        p.Tree.Item(i).FPlaceStatus = TPlaceStatus::ps_Panel;
    EXPECT_TRUE(p.AllPlaced());
    p.Extras.push_back({"x", {}});
    EXPECT_FALSE(p.AllPlaced());
}
