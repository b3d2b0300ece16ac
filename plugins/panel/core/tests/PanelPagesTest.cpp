// Where the generated list, dissipation and CE label pages put their rows and labels, and the
// lists and version check of the single-line library.

#include "plugins/panel/core/PanelPages.h"

#include <gtest/gtest.h>

using namespace panel;

namespace {

// 420 x 297 mm in thousandths of a millimetre, with the origin at the lower left corner, so Y
// falls from row to row down the page.
const TPageBox A3{0, 0, 420000, 297000};

TEST(PanelPages, CompFuncListOnA3)
{
    const TConfigOption options;
    // Counted from the top edge: the title 10000 down, the header 20000, the first row 25000, then
    // 5000 a row. A 54th row would stand at 7000.
    const TCompFuncListLayout l = CompFuncListLayout(A3, options);
    EXPECT_EQ(l.NameX, 10000);
    EXPECT_EQ(l.FuncX, 60000);
    EXPECT_EQ(l.TitleY, 287000);
    EXPECT_EQ(l.HeaderY, 277000);
    EXPECT_EQ(l.FirstRowY, 272000);
    // The last row stands at 12000.
    EXPECT_EQ(l.FirstRowY - (l.RowsPerPage - 1) * 5000, 12000);
    EXPECT_EQ(l.RowsPerPage, 53);
    struct {
        // Pages round up, and an empty list still takes one: 53 rows just fill a page, 54 start a
        // second, and 107 = 2 * 53 + 1 need a third.
        int rows, pages;
    } const cases[] = {{0, 1}, {1, 1}, {53, 1}, {54, 2}, {60, 2}, {107, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(CompFuncListPages(c.rows, l.RowsPerPage), c.pages) << c.rows;

    // A page with room for no row below its header.
    const TCompFuncListLayout low = CompFuncListLayout({0, 0, 420000, 30000}, options);
    // The first row would stand at 30000 - 25000 = 5000. Zero rows per page gives zero pages
    // instead of a division by zero, so 0 means that the list can't be shown.
    EXPECT_EQ(low.RowsPerPage, 0);
    EXPECT_EQ(CompFuncListPages(5, low.RowsPerPage), 0);
}

// The list's page: the one that takes it on fewer pages, else the smaller, else the second
// unless the first is taller.
TEST(PanelPages, CompFuncListSourcePage)
{
    const TConfigOption options;
    const TPageBox A2{0, 0, 594000, 420000};
    struct {
        int rows;
        TPageBox first, second;
        // 60 rows take two A3 pages but one A2 page, so A2 wins in either position. In the last
        // case the low first page holds no row, and its zero pages must not count as fewer.
        int source;
    } const cases[] = {
        {6, A3, A2, 0},  {6, A2, A3, 1}, {53, A3, A2, 0}, {60, A3, A2, 1},
        {60, A2, A3, 0}, {6, A3, A3, 1}, {0, A2, A3, 1},  {6, {0, 0, 420000, 30000}, A2, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(CompFuncListSource(c.rows, c.first, c.second, options), c.source) << c.rows;
}

TEST(PanelPages, InverseScaleRoundsTheDivisor)
{
    const TPageBox box{1, 2, 3, 4};
    // 0.1f is slightly more than 0.1, so its inverse falls just short of 10; cut off instead of
    // rounded it would give 9. A scale of 0 leaves the box as it is.
    EXPECT_EQ(MultiplyByInverseScale(box, 0.1f), (TPageBox{10, 20, 30, 40}));
    EXPECT_EQ(MultiplyByInverseScale(box, 0.5), (TPageBox{2, 4, 6, 8}));
    EXPECT_EQ(MultiplyByInverseScale(box, 0), box);
}

TEST(PanelPages, FittedNamesLoseOneCharacterARound)
{
    // 1000 units a character.
    std::vector<String> measured;
    // Keeps each text it is asked to measure, which lets the test check the rounds as well as the
    // result.
    auto right = [&](const String& s) {
        measured.push_back(s);
        return static_cast<int>(s.size()) * 1000;
    };
    // 10000 is over the limit, and so is the 9000 of the first cut; 8000 equals the limit and
    // fits.
    EXPECT_EQ(FitTextToLimit(QStringLiteral("ABCDEFGHIJ"), 8000, right), "ABCDE...");
    EXPECT_EQ(measured, (std::vector<String>{"ABCDEFGHIJ", "ABCDEF...", "ABCDE..."}));
    EXPECT_EQ(FitTextToLimit(QStringLiteral("ABCD"), 1000, right), "ABCD");
    // Cutting ends at one letter and the dots, even when that is still too wide. This bounds the
    // loop for a limit that nothing can meet.
    EXPECT_EQ(FitTextToLimit(QStringLiteral("ABCDEFG"), 0, right), "A...");
    EXPECT_EQ(FitTextToLimit(QStringLiteral("AB"), 5000, right), "AB");
}

TEST(PanelPages, DissipationPages)
{
    EXPECT_EQ(DissipationFontWidth(0, 15), 10);
    EXPECT_EQ(DissipationFontWidth(7, 15), 7);
    // 14 is 12000 / 1000 + 2. At width 2 the divisor is 500.
    EXPECT_EQ(DissipationCut(12000, 10), 14);
    EXPECT_EQ(DissipationCut(12000, 2), 12000 / 500 + 2);

    // A page whose top lies 105000 above its bottom takes ten rows.
    EXPECT_EQ(DissipationRowsPerPage(26, 105000, 0, 5000), 10);
    EXPECT_EQ(DissipationRowsPerPage(10, 105000, 0, 5000), 10);
    // Too low a page can give a count below zero, so callers must test for <= 0 and not for 0
    // alone.
    EXPECT_LE(DissipationRowsPerPage(26, 50000, 0, 5000), 0);

    struct {
        int rows, perPage;
        // Starts count from 1, and one of the rows takes no place on the pages: 11 rows fill one
        // page of ten, 12 need a second, 21 fill two. With no room per page the result is a single
        // start, not an endless loop.
        std::vector<int> starts;
    } const cases[] = {{25, 10, {1, 11, 21}}, {21, 10, {1, 11}}, {20, 10, {1, 11}},
                       {11, 10, {1}},         {12, 10, {1, 11}}, {30, 0, {1}}};
    for (const auto& c : cases)
        EXPECT_EQ(DissipationPageStarts(c.rows, c.perPage), c.starts) << c.rows;

    // Five rows give seven rules, 5000 apart from -34600 down to -64600. The first two and the
    // closing one are thick.
    const auto rules = DissipationRules(5, 5000, true);
    ASSERT_EQ(rules.size(), 7u);
    EXPECT_EQ(rules[0].Y, -38000 + 2500 + 900);
    EXPECT_EQ(rules[6].Y, -38000 - 30000 + 2500 + 900);
    std::vector<bool> thick;
    for (const auto& r : rules)
        thick.push_back(r.Thick);
    EXPECT_EQ(thick, (std::vector<bool>{true, true, false, false, false, false, true}));
    // The last argument decides only whether the closing rule is thick; a list that goes on passes
    // false.
    EXPECT_FALSE(DissipationRules(5, 5000, false).back().Thick);

    QStringList texts{"Breaker B16 long", "Meter", "Header"};
    // Only the first text is longer than 14, yet all three are shortened: one long text cuts its
    // whole column.
    CutColumnTexts(texts, 14);
    EXPECT_EQ(texts, (QStringList{"Br.", "Me.", "He."}));
}

TEST(PanelPages, CELabelPlaces)
{
    // Five labels 60000 x 30000 with their origin at the lower left corner.
    EXPECT_EQ(CELabelsPerPage(A3, 5000, 60000, 30000), 48);
    // Counts the pages beyond the first, so a full page of 48 still needs none.
    EXPECT_EQ(CELabelExtraPages(5, 48), 0);
    EXPECT_EQ(CELabelExtraPages(48, 48), 0);
    EXPECT_EQ(CELabelExtraPages(49, 48), 1);
    // A label larger than the page: no grid place, and each label takes a page.
    EXPECT_EQ(CELabelsPerPage(A3, 5000, 500000, 400000), 0);
    EXPECT_EQ(CELabelExtraPages(3, 0), 2);

    // The order is left, top, right, bottom, with top above bottom.
    const TDrawRect lowerLeft{0, 30000, 60000, 0};
    const auto grid = CELabelGridPositions(lowerLeft, MakePoint3D(0, 0, 0), A3, 60000, 30000, 5000);
    // Stops the test here if the grid is short, since the lines below index into it.
    ASSERT_GE(grid.size(), 48u);
    // One label width plus the distance: 60000 + 5000 = 65000 a column. A seventh label would end
    // at 455000, past the edge, so it starts the next row, 35000 lower.
    const int xs[] = {5000, 70000, 135000, 200000, 265000, 330000};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(grid[i], MakePoint3D(xs[i], 260000, 0)) << i;
    EXPECT_EQ(grid[6], MakePoint3D(5000, 225000, 0));

    // Two labels 40000 x 20000 around their origin, centred at P0.
    const TDrawRect around{-20000 + 100000, 10000 + 50000, 20000 + 100000, -10000 + 50000};
    // The middle of the page is 210000, 148500; Y goes to the nearest multiple of 5000.
    const TPoint3D p0 = CentreCELabelPosition(around, MakePoint3D(100000, 50000, 0), A3, 5000);
    EXPECT_EQ(p0, MakePoint3D(210000, 150000, 0));
    EXPECT_EQ(
        SmallCELabelPositions(2, p0, 40000, 20000, 5000),
        (std::vector<TPoint3D>{MakePoint3D(210000, 165000, 0), MakePoint3D(210000, 135000, 0)}));
    // An odd count keeps the middle label on the centre, with its neighbours one height plus
    // distance away, 25000. With two labels half of that, 12500, becomes 15000.
    EXPECT_EQ(SmallCELabelPositions(3, p0, 40000, 20000, 5000),
              (std::vector<TPoint3D>{MakePoint3D(210000, 175000, 0), p0,
                                     MakePoint3D(210000, 125000, 0)}));
    // Filled column by column, each from the top. The columns stand 25000 either side of the
    // centre, from (40000 + 5000) / 2 = 22500 taken to the 5000 step.
    EXPECT_EQ(
        SmallCELabelPositions(4, p0, 40000, 20000, 5000),
        (std::vector<TPoint3D>{MakePoint3D(185000, 165000, 0), MakePoint3D(185000, 135000, 0),
                               MakePoint3D(235000, 165000, 0), MakePoint3D(235000, 135000, 0)}));
    EXPECT_TRUE(SmallCELabelPositions(1, p0, 40000, 20000, 5000).empty());

    std::array<TPoint3D, 8> sheet{};
    ASSERT_TRUE(CELabelSheetPositions(1, sheet));
    EXPECT_EQ(sheet[0], MakePoint3D(20000, 226500, 0));
    EXPECT_EQ(sheet[7], MakePoint3D(120000, 24000, 0));
    ASSERT_TRUE(CELabelSheetPositions(2, sheet));
    EXPECT_EQ(sheet[5], MakePoint3D(120000, 165000, 0));
    // An unknown sheet returns false and leaves the array alone, so the places of sheet 2 are
    // still there.
    EXPECT_FALSE(CELabelSheetPositions(0, sheet));
    EXPECT_EQ(sheet[5], MakePoint3D(120000, 165000, 0));
}

TEST(PanelPages, SingleLineVersion)
{
    struct {
        const char* version;
        // The first number is compared as a number: 100 passes although it sorts before 17 as
        // text. A part that isn't a number fails the whole version, as in 17.x.
        bool passes;
    } const cases[] = {{"17.0.3.87", true}, {"V17.0.0.0", true},   {" v17 ", true},
                       {"100.0.0.0", true}, {"18", true},          {"16.5", false},
                       {"1.7", false},      {"0", false},          {"", false},
                       {"17.x", false},     {"16.99.99.99", false}};
    for (const auto& c : cases)
        EXPECT_EQ(SLDVersionPasses(QString::fromLatin1(c.version)), c.passes) << c.version;
}

TEST(PanelPages, SingleLineLists)
{
    // Only the part after the double star is listed, which is why N appears here and why a setup
    // without that part gives an empty list.
    EXPECT_EQ(PhaseSetupToList(QStringLiteral("3*123**123N"), "L", "N"), "L1,L2,L3,N");
    EXPECT_EQ(PhaseSetupToList(QStringLiteral("1*2**2"), "L", "N"), "L2");
    EXPECT_EQ(PhaseSetupToList(QStringLiteral("1*2"), "L", "N"), "");
    EXPECT_EQ(PhaseSetupToList(QStringLiteral("1*2**"), "L", "N"), "");

    // An item with a space, comma or quote is quoted and its inner quotes are doubled; the first
    // has none of them and stays bare.
    EXPECT_EQ(SLDCommaText({"0:Tavle:", "1:Light:KvnSLD_1###-Q1###a###b###c### ###L1", "2:a,b:x",
                            "3:say \"hi\":y"}),
              "0:Tavle:,\"1:Light:KvnSLD_1###-Q1###a###b###c### ###L1\",\"2:a,b:x\","
              "\"3:say \"\"hi\"\":y\"");

    // 0 -> 1 -> 2, 0 -> 3 -> 4, 5: grouped by parent in tree order.
    TModuleTree tree;
    tree.Reset(QStringLiteral("power.bmp"));
    auto add = [&](int parent) {
        TItemData::TArgs a;
        // The count before adding equals the index the node will get, as long as nodes are added
        // in tree order.
        a.Handle = tree.Count();
        return tree.AddChild(parent, std::make_unique<TItemData>(a));
    };
    const int q1 = add(0);
    add(q1);
    const int q3 = add(0);
    add(q3);
    add(q3);
    // Both children of the root come before 1:2, unlike in a plain walk down the tree.
    EXPECT_EQ(SLDConnectionList(tree), (QStringList{"0:1", "0:3", "1:2", "3:4", "3:5"}));

    // The marker divides a prefix from the name. Without the prefix the leading dash goes too, but
    // a name without the marker keeps its dash.
    EXPECT_EQ(SLDSymbolNameForList(QStringLiteral("A1!$#!$-Q1"), false), "Q1");
    EXPECT_EQ(SLDSymbolNameForList(QStringLiteral("A1!$#!$-Q1"), true), "A1-Q1");
    EXPECT_EQ(SLDSymbolNameForList(QStringLiteral("-Q1"), false), "-Q1");

    EXPECT_EQ(SLDSymbolFile(QStringLiteral("KvnSLD_2§x=1")), "KvnSLD_2");
    EXPECT_EQ(SLDSymbolField(QStringLiteral("KvnSLD_2§x=1"), true, "SLDDummy"), "KvnSLD_2§x=1");
    // Only the file part before the § is replaced; the values after it are kept.
    EXPECT_EQ(SLDSymbolField(QStringLiteral("KvnSLD_2§x=1"), false, "SLDDummy"), "SLDDummy§x=1");
    EXPECT_EQ(SLDSymbolField(QStringLiteral("KvnSLD_2"), false, "SLDDummy"), "SLDDummy");
}

} // namespace
