/*
 * Builds small projects in memory and checks how modules get onto a panel's rails, move along them
 * and leave them again. A project holds a tree of items, a list of extra components and the
 * panels, whose rows are arrays of half-module places. Placing a module writes its handle into
 * those places and changes the status of its item or extra, so the tests read both sides after a
 * call. The remaining tests cover dropped modules, unique names and handles, moves within the
 * tree, blanks, and the geometry of the layout drawing.
 */
#include "PanelTestSupport.h"

#include "plugins/panel/core/PanelPlacement.h"

#include <gtest/gtest.h>

using namespace panel;

namespace {

using paneltest::Text;

// Makes an item that stands on no rail yet. The width counts half-module places, so the default 2
// is one module. The handle goes into the article and picture too, which tells items apart in a
// place.
std::unique_ptr<TItemData> PlacedItem(int handle, int width = 2, const String& symbol = String())
{
    TItemData::TArgs a;
    a.Handle = handle;
    a.ModuleWidth = width;
    a.Article = QStringLiteral("EAN%1").arg(handle);
    a.PictureFileName = QStringLiteral("pic%1.bmp").arg(handle);
    a.SymbolName = symbol;
    return std::make_unique<TItemData>(a);
}

// A panel of rows "rows[:columns]" with placesPerRow places in each row.
std::unique_ptr<TMyPanel> Panel(const String& rows, int placesPerRow)
{
    TMyPanel::TArgs a;
    a.NumberOfRows = rows;
    // Two places make a module: 8 places are passed as "4".
    a.ModulesPossibleInPanel = QString::number(placesPerRow / 2.0);
    auto p = std::make_unique<TMyPanel>(a, "ROWS", Text, nullptr);
    // Gives each row exactly the asked number of free places, whatever the constructor set up.
    for (auto& row : p->FModulePlaces)
        row.assign(placesPerRow, TModulePlaces());
    return p;
}

// The handles of a row, 0 for a free place.
std::vector<int> Handles(const TMyPanel& p, int row)
{
    std::vector<int> h;
    // Used decides, not the handle, so a handle left behind in a freed place can't pass for a
    // module.
    for (const TModulePlaces& place : p.FModulePlaces.at(row))
        h.push_back(place.Used ? place.FHandle : 0);
    return h;
}

// Handle per absolute index after the root.
std::vector<int> Order(const TModuleTree& t)
{
    std::vector<int> h;
    // Index 0 is the root. The others follow in tree order, each node directly before its subtree.
    for (int i = 1; i < t.Count(); ++i)
        h.push_back(t.Item(i).FHandle);
    return h;
}

} // namespace

TEST(PanelDrop, WidthsAmpsAndDescriptions)
{
    // Widths are given in modules and doubled to places. Point and comma both work on any system,
    // and text that isn't a number gives 0.
    EXPECT_EQ(ModuleWidthInPlaces("1.5"), 3);
    EXPECT_EQ(ModuleWidthInPlaces("1,5"), 3);
    EXPECT_EQ(ModuleWidthInPlaces("2"), 4);
    EXPECT_EQ(ModuleWidthInPlaces("x"), 0);

    // A range yields its upper end; with nothing after the dash the text stays whole.
    EXPECT_EQ(AmpsWithoutRange("6-10"), "10");
    EXPECT_EQ(AmpsWithoutRange("10-"), "10-");
    EXPECT_EQ(AmpsWithoutRange("16"), "16");

    TDroppedTexts t;
    t.Function = "Breaker";
    t.Manufacturer = "Maker";
    t.Amps = "16";
    t.Description = "MCB";
    t.Ean = "E1";
    EXPECT_EQ(DroppedDescription(t, Text), "Breaker###Maker###16###MCB###E1");
    // A combined module's second module in three fields; none chosen, no fields of labels.
    t.HasSecond = true;
    EXPECT_EQ(DroppedDescription(t, Text), "Breaker###Maker###16###MCB###E1");
    // The second EAN is what brings the extra fields in. The amps get their unit here, 10 becoming
    // 10A, while the first module's 16 stays bare.
    t.SecondEan = "S1";
    t.SecondAmps = "10";
    t.SecondType = "FI10, Fuse";
    EXPECT_EQ(
        DroppedDescription(t, Text),
        "Breaker###Maker###16###MCB###E1###Module: S1###Module amps: 10A###Module type: FI10, "
        "Fuse");
}

TEST(PanelDrop, ReplaceKeepsPlacesOfTheSameWidthOnly)
{
    TPanelProject project;
    const int node = project.Tree.AddChild(0, PlacedItem(1, 3));
    project.Tree.AddChild(node, PlacedItem(2, 2));
    project.Panels.push_back(Panel("1", 8));
    // The arguments after the project are panel, row, whether it is an extra, the index in the
    // tree or the list of extras, width and first place. The item takes places 0-2.
    PlaceItemInRow(project, 0, 0, false, node, 3, 0);
    project.Tree.Item(node).FAddedPicture = "group.jpg";
    project.Tree.Item(node).FCompFunktionText = "Lights";

    TDroppedModule m;
    m.Ean = "NEW";
    m.Picture = "new.bmp";
    m.Width = 3;
    m.FunctionText = "Sockets";
    // The same width of 3 lets the item keep its places, its handle and its child.
    ReplaceWithDroppedModule(project, node, m);
    const TItemData& item = project.Tree.Item(node);
    EXPECT_EQ(item.FPlaceStatus, TPlaceStatus::ps_Panel);
    EXPECT_EQ(item.FHandle, 1);
    EXPECT_EQ(item.FCompFunktionText, "Lights"); // kept under an added picture
    EXPECT_EQ(project.Tree.Count(), 3);
    // Places carry their own copy of the article and picture, so a replacement has to update them
    // along with the item. Place 2 is the module's last one.
    EXPECT_EQ(project.Panels[0]->FModulePlaces[0][2].Article, "NEW");
    EXPECT_EQ(project.Panels[0]->FModulePlaces[0][2].PicShown, "new.bmp");

    // A module of 2 places no longer matches the 3 it occupies. All three are freed and the item
    // goes back to the preview instead of leaving a half-filled gap.
    m.Width = 2;
    ReplaceWithDroppedModule(project, node, m);
    EXPECT_EQ(project.Tree.Item(node).FPlaceStatus, TPlaceStatus::ps_Preview);
    EXPECT_EQ(Handles(*project.Panels[0], 0), std::vector<int>(8, 0));

    // Amps written with the other decimal separator must come out with the system's own.
    m.Amps = QStringLiteral("6") + ForeignDecimalSeparator() + "5";
    // The new item becomes the last child of the node. The root, the node and its first child hold
    // indexes 0 to 2, so it gets 3.
    const int added = AddDroppedModule(project, node, m, 9);
    EXPECT_EQ(added, 3);
    EXPECT_EQ(project.Tree.Parent(added), node);
    EXPECT_EQ(project.Tree.Item(added).FRefAmps,
              QStringLiteral("6") + SystemDecimalSeparator() + "5");
    EXPECT_EQ(project.Tree.Item(added).FPlaceStatus, TPlaceStatus::ps_NotHandled);
}

TEST(PanelNames, MakeUniqueName)
{
    // The number replaces the question mark, or goes at the end if there is none. A template
    // without the leading dash gets one, so F? and -F both lead to -F1.
    struct Case {
        QStringList used;
        String templ;
        String expected;
    } cases[] = {
        {{}, "-F", "-F1"},   {{"-F1"}, "-F", "-F2"},     {{}, "F?", "-F1"},
        {{}, "Q?A", "-Q1A"}, {{"-Q1A"}, "-Q?A", "-Q2A"}, {{"-f1"}, "-F", "-F1"}, // case-sensitive
    };
    for (const Case& c : cases) {
        QSet<String> used(c.used.begin(), c.used.end());
        EXPECT_EQ(MakeUniqueName(used, c.templ, "-"), c.expected) << c.templ.toStdString();
        // The new name goes into the set at once, so a second call with the same set can't return
        // it again.
        EXPECT_TRUE(used.contains(c.expected));
    }
    QSet<String> full;
    for (int i = 1; i <= 1000; ++i)
        full.insert(QStringLiteral("-K%1").arg(i));
    // The search ends at 1000. With every number taken it returns the last one, which is already
    // in the set, so the size doesn't change.
    EXPECT_EQ(MakeUniqueName(full, "-K", "-"), "-K1000");
    EXPECT_EQ(full.size(), 1000);
}

TEST(PanelNames, SymbolNameReservesNamesOfUnnamedModules)
{
    TPanelProject project;
    project.Tree.AddChild(0, PlacedItem(1, 2, "-F1"));
    project.Tree.AddChild(0, PlacedItem(2, 2)); // no name yet: its symbol's "F" reserves -F2
    TExtraLine extra;
    extra.Extra.ExtraSymbolName = "-X1";
    project.Extras.push_back(extra);
    // Items come first in tree order, then extras. An unnamed item gives an empty entry instead of
    // being left out.
    EXPECT_EQ(CollectSymbolNames(project), (QStringList{"-F1", "", "-X1"}));

    TSymbolNaming naming;
    naming.VariableComponent = "-";
    naming.DefineExtras = "Extra:";
    // The function name is the first field of an entry and its letter the sixth.
    naming.GroupRefIDs = {"Breaker;;;;;Q", "Fuse;;;;;F"};
    naming.DefaultRefID = "X";
    naming.ArticleNameText = [](const String&) { return std::optional<String>("F"); };
    std::optional<String> symbol;
    // Captures the variable by reference, so each assignment below changes the answer of the next
    // call.
    naming.SymbolNameText = [&](const String&) { return symbol; };

    symbol = "F";
    // -F1 is taken by the first item and -F2 is held for the unnamed one, which leaves -F3.
    EXPECT_EQ(MakeSymbolName(project, "a.sym", "Breaker", naming), "-F3");
    symbol = "";
    // An empty symbol text falls back to the letter of the function, found after the Extra: prefix
    // is taken off.
    EXPECT_EQ(MakeSymbolName(project, "a.sym", "Extra:Breaker", naming), "-Q1");
    symbol = std::nullopt;
    // Still -Q1, because the names are collected anew for each call and a name returned earlier is
    // not remembered until an item carries it.
    EXPECT_EQ(MakeSymbolName(project, "a.sym", "Breaker", naming), "-Q1");
    // No group knows Lamp, so the default letter X applies, and the extra already holds -X1. The
    // lookup on its own returns an empty text, as the next check shows.
    EXPECT_EQ(MakeSymbolName(project, "a.sym", "Lamp", naming), "-X2");
    EXPECT_EQ(RefIDForFunction("Lamp", "", naming.GroupRefIDs), "");
}

TEST(PanelNames, NewItemHandleAvoidsItemsAndExtrasFromTheStart)
{
    TPanelProject project; // the root alone
    TExtraLine extra;
    extra.Extra.ExtraHandle = 5;
    project.Extras.push_back(extra);
    // The handle is the draw plus one. 4 gives 5 twice, which the extra holds, then 0 gives 1; the
    // last draw stays unused.
    std::vector<int> draws{4, 4, 0, 6};
    size_t next = 0;
    const auto draw = [&] { return draws.at(next++); };
    // 5 is the extra's, 1 is free.
    EXPECT_EQ(NewItemHandle(project, draw), 1);
    EXPECT_EQ(next, 3u);
    project.Tree.AddChild(0, PlacedItem(7));
    // 6 gives 7, the handle of the new item, twice, and then 1 gives 2.
    draws = {6, 6, 1};
    next = 0;
    EXPECT_EQ(NewItemHandle(project, draw), 2);
}

TEST(PanelTree, MoveSubtreeAndSwapSiblings)
{
    // 0 ─ 1 ─ 2
    //   │   └ 3
    //   └ 4
    TModuleTree t;
    t.Reset("root.bmp");
    const int a = t.AddChild(0, PlacedItem(1));
    t.AddChild(a, PlacedItem(2));
    t.AddChild(a, PlacedItem(3));
    t.AddChild(0, PlacedItem(4));

    // A node can't go below itself or its own descendants, since that would cut the subtree off
    // from the root. The root can't move at all.
    EXPECT_FALSE(t.MoveSubtree(1, 2)); // onto its own child
    EXPECT_FALSE(t.MoveSubtree(0, 1));
    EXPECT_FALSE(t.MoveSubtree(1, 1));

    int at = -1;
    // The last argument receives the index of the node after the move, which differs from the old
    // one.
    ASSERT_TRUE(t.MoveSubtree(2, 1, &at)); // onto its parent: last child
    EXPECT_EQ(Order(t), (std::vector<int>{1, 3, 2, 4}));
    EXPECT_EQ(at, 3);
    EXPECT_EQ(t.Parent(3), 1);

    // The subtree of three leaves its place first, so the target slides from index 4 to 1 and the
    // subtree starts at 2.
    ASSERT_TRUE(t.MoveSubtree(1, 4, &at)); // a subtree under a later node
    EXPECT_EQ(Order(t), (std::vector<int>{4, 1, 3, 2}));
    EXPECT_EQ(at, 2);
    EXPECT_EQ(t.Parent(2), 1);
    // The moved children are now at level 3: root 0, then handle 4, then handle 1, then they.
    EXPECT_EQ(t.Level(3), 3);
    EXPECT_EQ(t.Level(4), 3);

    // Sibling swaps among three: the first moved right twice becomes the last.
    TModuleTree s;
    s.Reset("root.bmp");
    const int first = s.AddChild(0, PlacedItem(1));
    s.AddChild(first, PlacedItem(11));
    s.AddChild(0, PlacedItem(2));
    s.AddChild(0, PlacedItem(3));
    EXPECT_EQ(s.Sibling(1, -1), -1);
    // Each swap returns the node's new index, and the next call must use it. A sibling's subtree
    // moves along: 1, 11, 2, 3 becomes 2, 1, 11, 3 and then 2, 3, 1, 11.
    int node = s.SwapWithSibling(1, +1);
    node = s.SwapWithSibling(node, +1);
    EXPECT_EQ(Order(s), (std::vector<int>{2, 3, 1, 11}));
    EXPECT_EQ(s.Sibling(node, +1), -1);
    // With no sibling on that side the result is -1, which must not be used as an index
    // afterwards.
    EXPECT_EQ(s.SwapWithSibling(node, +1), -1);
    EXPECT_EQ(s.Parent(4), node);
    node = s.SwapWithSibling(node, -1);
    node = s.SwapWithSibling(node, -1);
    EXPECT_EQ(node, 1);
    EXPECT_EQ(Order(s), (std::vector<int>{1, 11, 2, 3}));
}

TEST(PanelRails, DropTargetAndStatuses)
{
    std::vector<TModulePlaces> row(10);
    // Place width 10 px: cursor on place 8 aligns right (7-9), on place 1 left (0-2).
    EXPECT_EQ(RailDropTarget(row, 85, 10, 3, 0).FirstPlace, 7);
    EXPECT_EQ(RailDropTarget(row, 15, 10, 3, 0).FirstPlace, 0);
    // An odd pixel count: past the last place is the last place.
    EXPECT_EQ(RailDropTarget(row, 101, 10, 3, 0).FirstPlace, 7);

    // Splits the row into the free runs 0-4 and 6-9. The target depends on the run under the
    // cursor and on which half of it the cursor is in.
    row[5].Used = true;
    row[5].FHandle = 9;
    // Free run 0-4, cursor near its right end: against the used place.
    EXPECT_EQ(RailDropTarget(row, 45, 10, 2, 0).FirstPlace, 3);
    // The run has five places, so a module of six is refused instead of pushed over the used
    // place.
    EXPECT_FALSE(RailDropTarget(row, 45, 10, 6, 0).Accepted);
    // A module being moved counts its own places as free.
    EXPECT_EQ(RailDropTarget(row, 45, 10, 2, 9).FirstPlace, 0);
    // On the used place: just after it; 6-9 is too short for 5.
    EXPECT_EQ(RailDropTarget(row, 55, 10, 2, 0).FirstPlace, 6);
    EXPECT_FALSE(RailDropTarget(row, 65, 10, 5, 0).Accepted);

    auto p = Panel("1", 8);
    TModulePlaces m;
    m.FHandle = 3;
    // The status tells where in its module a place lies. A module of one place is both ends at
    // once, and middles appear from three places on.
    const std::pair<int, std::vector<TModulePlacesStatus>> widths[] = {
        {1, {TModulePlacesStatus::MPS_Both}},
        {2, {TModulePlacesStatus::MPS_Left, TModulePlacesStatus::MPS_Right}},
        {4,
         {TModulePlacesStatus::MPS_Left, TModulePlacesStatus::MPS_Middles,
          TModulePlacesStatus::MPS_Middles, TModulePlacesStatus::MPS_Right}}};
    for (const auto& [n, statuses] : widths) {
        WriteModulePlaces(*p, 0, 2, n, m);
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(p->FModulePlaces[0][2 + i].Status, statuses[i]) << n;
        // Clears the places again, so the next width starts on an empty row.
        p->FreePlacesOf(3);
    }
}

TEST(PanelRails, MoveAndDelete)
{
    TPanelProject project;
    project.Tree.AddChild(0, PlacedItem(1, 3));
    project.Panels.push_back(Panel("1", 8));
    TMyPanel& p = *project.Panels[0];
    PlaceItemInRow(project, 0, 0, false, 1, 3, 0);
    EXPECT_EQ(project.Tree.Item(1).FPlaceStatus, TPlaceStatus::ps_Panel);

    // A move to the place where the module already stands changes nothing and returns false.
    EXPECT_FALSE(MovePlacedModule(p, 0, 0, 0, 0));
    // The new places 1-3 overlap the old 0-2. The module's own places therefore must not block the
    // move.
    ASSERT_TRUE(MovePlacedModule(p, 0, 0, 0, 1));
    EXPECT_EQ(Handles(p, 0), (std::vector<int>{0, 1, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(p.FModulePlaces[0][1].Status, TModulePlacesStatus::MPS_Left);
    EXPECT_EQ(p.FModulePlaces[0][3].Status, TModulePlacesStatus::MPS_Right);

    TExtraLine extra;
    extra.Extra.ExtraHandle = 50;
    extra.Extra.ExtraModuleWidth = 2;
    project.Extras.push_back(extra);
    // With the flag set, index 0 refers to the list of extras and not to the root of the tree.
    PlaceItemInRow(project, 0, 0, true, 0, 2, 5);
    EXPECT_EQ(project.Extras[0].Extra.ExtraPlaceStatus, TExtraStatus::es_Placed);
    // The handle decides whether an extra or a tree item is taken off, and each goes back to its
    // own status: not placed for the extra, preview for the item.
    EXPECT_TRUE(DeleteFromPanel(project, p, 0, 5, 50));
    EXPECT_EQ(project.Extras[0].Extra.ExtraPlaceStatus, TExtraStatus::es_NotPlaced);
    EXPECT_TRUE(DeleteFromPanel(project, p, 0, 1, 1));
    EXPECT_EQ(project.Tree.Item(1).FPlaceStatus, TPlaceStatus::ps_Preview);
    EXPECT_EQ(Handles(p, 0), std::vector<int>(8, 0));
}

TEST(PanelAutoPlace, SingleColumnCorners)
{
    // Places the widths on a panel of two rows with 8 places and returns the handles of both rows.
    // The count is checked only when one is passed.
    const auto run = [](int direction, const std::vector<int>& widths, int placed = -1) {
        TPanelProject project;
        for (int i = 0; i < static_cast<int>(widths.size()); ++i)
            project.Tree.AddChild(0, PlacedItem(i + 1, widths[i]));
        project.Panels.push_back(Panel("2", 8));
        const int n = AutoPlaceModules(project, 0, direction);
        if (placed >= 0) {
            EXPECT_EQ(n, placed);
        }
        return std::make_pair(Handles(*project.Panels[0], 0), Handles(*project.Panels[0], 1));
    };
    EXPECT_EQ(run(1, {2, 3, 2}).first, (std::vector<int>{1, 1, 2, 2, 2, 3, 3, 0}));
    // From the bottom right the run fills each row leftwards and starts in the lower row, so the
    // first module stands at the right end.
    EXPECT_EQ(run(4, {2, 3, 2}).second, (std::vector<int>{0, 3, 3, 2, 2, 2, 1, 1}));
    // No going back into the gap: the 1-place module after 6 + 3 goes to the next row.
    EXPECT_EQ(run(1, {6, 3, 1}), std::make_pair(std::vector<int>{1, 1, 1, 1, 1, 1, 0, 0},
                                                std::vector<int>{2, 2, 2, 3, 0, 0, 0, 0}));
    // Too wide: the run stops even though a later one would fit.
    EXPECT_EQ(run(1, {2, 9, 2}, 1).first, (std::vector<int>{1, 1, 0, 0, 0, 0, 0, 0}));
}

TEST(PanelAutoPlace, ColumnsOfRowsAndExtras)
{
    // Four rows in two columns: rows 0-1 left, 2-3 right; rows of 4 places.
    const auto fill = [](int direction) {
        TPanelProject project;
        // Each item fills a whole row, so the first place of a row tells which module it got.
        // Nothing is left for the extra, which keeps its status.
        for (int i = 1; i <= 4; ++i)
            project.Tree.AddChild(0, PlacedItem(i, 4));
        TExtraLine extra;
        extra.Extra.ExtraHandle = 50;
        extra.Extra.ExtraModuleWidth = 4;
        project.Extras.push_back(extra);
        project.Panels.push_back(Panel("4:2", 4));
        EXPECT_EQ(AutoPlaceModules(project, 0, direction), 4);
        EXPECT_EQ(project.Extras[0].Extra.ExtraPlaceStatus, TExtraStatus::es_NotPlaced);
        std::vector<int> rows;
        for (int r = 0; r < 4; ++r)
            rows.push_back(project.Panels[0]->FModulePlaces[r][0].FHandle);
        return rows;
    };
    // Top right: the right column from its top row, then the left column.
    EXPECT_EQ(fill(2), (std::vector<int>{3, 4, 1, 2}));
    // Bottom left: the left column upwards, then the right column from its bottom row.
    EXPECT_EQ(fill(3), (std::vector<int>{2, 1, 4, 3}));

    auto panel = Panel("4:2", 4);
    // Two rows in each column make row 2 the top of the right one and row 1 the foot of the left
    // one.
    EXPECT_EQ(AutoPlaceTopRightRow(*panel), 2);
    EXPECT_EQ(AutoPlaceBottomLeftRow(*panel), 1);
    auto zero = Panel("3:0", 4); // no columns counts as one
    EXPECT_EQ(AutoPlaceBottomLeftRow(*zero), 2);

    TPanelProject extrasOnly;
    TExtraLine extra;
    extra.Extra.ExtraHandle = 50;
    extra.Extra.ExtraModuleWidth = 2;
    extrasOnly.Extras.push_back(extra);
    extrasOnly.Panels.push_back(Panel("1", 4));
    EXPECT_EQ(AutoPlaceModules(extrasOnly, 0, 1), 1);
    EXPECT_EQ(Handles(*extrasOnly.Panels[0], 0), (std::vector<int>{50, 50, 0, 0}));
    // Both calls return 0. Direction 5 lies outside the corners 1 to 4 used above, index 1 is past
    // the only panel, and the extra already stands on the rail.
    EXPECT_EQ(AutoPlaceModules(extrasOnly, 0, 5), 0);
    EXPECT_EQ(AutoPlaceModules(extrasOnly, 1, 1), 0);
}

TEST(PanelRails, Blanks)
{
    // Text 22 is the singular, used for the half and the single blank; the others take the plural.
    EXPECT_EQ(BlankEntries([](int id) { return id == 22 ? String("Blank") : String("Blanks"); }),
              (QStringList{"\u00BD Blank", "1 Blank", "2 Blanks", "3 Blanks", "4 Blanks",
                           "5 Blanks", "6 Blanks"}));
    TConfigOption o;
    o.PathToEmpty05 = "Empty05.bmp";
    o.PathToEmpty1 = "Empty1.bmp";
    o.PathToEmpty3 = "Empty3.bmp";
    o.PathToEmpty6 = "Empty6.bmp";
    // Entry 0 is the half blank of one place. Any later entry takes twice its number, so entry 3
    // takes 6.
    EXPECT_EQ(BlankWidthOfEntry(0), 1);
    EXPECT_EQ(BlankWidthOfEntry(3), 6);
    EXPECT_EQ(BlankEntryPicture(o, 0), "Empty05.bmp");
    EXPECT_EQ(BlankEntryPicture(o, 3), "Empty3.bmp");
    EXPECT_EQ(BlankEntryPicture(o, 6), "Empty6.bmp");
    // An entry past the end of the list gets the picture of the single blank.
    EXPECT_EQ(BlankEntryPicture(o, 9), "Empty1.bmp");
    // Empty although entry 3 has a picture: this number is not an entry of the list.
    EXPECT_EQ(BlankPicture(o, 3), "");
}

TEST(PanelExtras, PicturesWidthsFavouritesAndEntries)
{
    TConfigOption o;
    o.PathToWidth3 = "Width3.bmp";
    o.PathToUnknownPicture = "Unknown.bmp";
    EXPECT_EQ(ExtraWidthPicture(o, 3), "Width3.bmp");
    // A width without a picture of its own falls back to the one for unknown pictures.
    EXPECT_EQ(ExtraWidthPicture(o, 6), "Unknown.bmp");

    QStringList said;
    const auto report = [&](const String& m) { said << m; };
    EXPECT_EQ(ExtraDragWidth("1.5", "FMOD", Text, report), 3);
    EXPECT_EQ(ExtraDragWidth("1,5", "FMOD", Text, report), 3);
    EXPECT_TRUE(said.isEmpty());
    // Text that isn't a number gives width 0 and one message, which names the module and ends with
    // the bad value.
    EXPECT_EQ(ExtraDragWidth("abc", "FMOD", Text, report), 0);
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].contains("FMOD") && said[0].endsWith("abc"));

    QStringList favourites{"4011, Breaker"};
    EXPECT_TRUE(AddFavourite(favourites, "4012", "Breaker 20"));
    // The same entry a second time is refused and the list stays as it was.
    EXPECT_FALSE(AddFavourite(favourites, "4012", "Breaker 20"));
    EXPECT_EQ(favourites, (QStringList{"4011, Breaker", "4012, Breaker 20"}));

    const TExtraEntryLayout full = ExtraEntryLayout(40, 40, false, 44, 8);
    const TExtraEntryLayout half = ExtraEntryLayout(40, 40, true, 44, 8);
    EXPECT_EQ(half.PictureWidth, 20);
    EXPECT_EQ(half.PictureHeight, 20);
    // Half size takes 20 off the height, and the text moves up by half of that. The picture is
    // centred in the column of 44 and then shifted by 2.
    EXPECT_EQ(full.TextY - half.TextY, 10);
    EXPECT_EQ(half.PictureX, (44 - 20) / 2 + 2);
}

TEST(PanelLayout, DrawingOfColumnsOfRows)
{
    TConfigOption o;
    o.SystemDataModuleWidth = 18;
    o.SystemDataWidthSpace = 10;
    o.SystemDataHeightSpace = 20;
    o.SystemDataRailHeight = 30;
    auto panel = Panel("4:2", 12);
    // Has to agree with the 12 places of a row, as the rail length comes from it: 6 * 18 = 108.
    panel->FModulesPossibleOnEachRow = 6;
    TModulePlaces m;
    m.FHandle = 1;
    m.PicShown = "m.bmp";
    WriteModulePlaces(*panel, 3, 2, 4, m);
    const TLayoutDrawing d = PanelLayoutDrawing(*panel, o);
    // Each column is a rail with 10 on either side, 128 in all. The height is two rows of 20 + 30
    // and a last space of 20.
    EXPECT_EQ(d.Width, 2 * (108 + 20));
    EXPECT_EQ(d.Height, 2 * 50 + 20);
    ASSERT_EQ(d.Rails.size(), 4u);
    EXPECT_EQ(d.Rails[0], (TScreenRect{10, 20, 118, 50}));
    EXPECT_EQ(d.Rails[1], (TScreenRect{10, 70, 118, 100}));
    EXPECT_EQ(d.Rails[2], (TScreenRect{138, 20, 246, 50}));
    EXPECT_EQ(d.Rails[3], (TScreenRect{138, 70, 246, 100}));
    // Drawn once, from its first place, 9 px a place.
    ASSERT_EQ(d.Modules.size(), 1u);
    // Row 3 is the lower one of the right column, whose rails start at 128 + 10 = 138. Two free
    // places of 9 come before the module.
    EXPECT_EQ(d.Modules[0].Rect.Left, 138 + 18);
    EXPECT_EQ(d.Modules[0].Rect.Right, 138 + 18 + 36);
    // A picture of 50 on a rail of 30 is centred and sticks out by 10 on both sides: 70 - 10 = 60.
    EXPECT_EQ(LayoutPictureTop(d.Modules[0], 50, 30), 60);
}

TEST(PanelLayout, FreePosition)
{
    const auto at = [](const TFreePosition& p) { return std::make_pair(p.X, p.Y); };
    EXPECT_EQ(at(GetFreePosition({}, 100, 50, 1000, 5)), std::make_pair(10, 10));
    // To the right of the first with the minimum distance (rounded to the 10 px step).
    const TScreenRect first{10, 10, 110, 60};
    // 110 + 5 = 115, and the next step of 10 is 120.
    EXPECT_EQ(at(GetFreePosition({first}, 100, 50, 1000, 5)), std::make_pair(120, 10));
    // No room on the row: down at x = 10 until clear of the first.
    EXPECT_EQ(at(GetFreePosition({first}, 100, 50, 200, 5)), std::make_pair(10, 70));
    // Wider than the box: below every picture, the search ends.
    const TFreePosition wide = GetFreePosition({first, {120, 10, 220, 300}}, 500, 50, 300, 5);
    EXPECT_TRUE(wide.Found);
    // The lowest edge is 300, so 305 goes up to 310.
    EXPECT_EQ(at(wide), std::make_pair(10, 310));
}
