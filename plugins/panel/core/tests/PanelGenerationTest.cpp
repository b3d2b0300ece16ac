// The generation's rules that need no program: names, page choice, scale, rails and markers.

#include "plugins/panel/core/PanelGeneration.h"

#include <gtest/gtest.h>

using namespace panel;

TEST(PanelGenerationRules, ModuleWidthText)
{
    const std::pair<int, const char*> cases[] = {{1, "0_5M"}, {2, "1M"},   {3, "1_5M"},
                                                 {4, "2M"},   {5, "2_5M"}, {12, "6M"}};
    for (const auto& [width, text] : cases)
        EXPECT_EQ(ModuleWidthText(width), QString::fromLatin1(text)) << width;
}

TEST(PanelGenerationRules, LayoutPageChoice)
{
    const TPageBox small{0, 0, 400000, 280000}, large{0, 0, 800000, 560000};
    // The first that fits, else the one that needs the smaller reduction.
    EXPECT_EQ(ChooseLayoutPage(500000, 300000, false, small, true, large), 1);
    EXPECT_EQ(ChooseLayoutPage(300000, 200000, false, small, true, large), 0);
    EXPECT_EQ(ChooseLayoutPage(900000, 100000, false, small, true, large), 1);
    EXPECT_EQ(ChooseLayoutPage(100000, 900000, true, large, true, small), 0);
    EXPECT_EQ(ChooseLayoutPage(900000, 900000, true, small, false, large), 0);
    // An A3 and an A2 box that both need 1:2: the A3 one, which the arrangement fills (on the A2
    // one it took a quarter of the sheet).
    const TPageBox a3{0, 0, 400000, 280000}, a2{0, 0, 560000, 400000};
    EXPECT_EQ(ChooseLayoutPage(300000, 400000, true, a3, true, a2), 0);
    EXPECT_EQ(ChooseLayoutPage(300000, 400000, true, a2, true, a3), 1);
    // On A2 it takes 1:2, on A3 1:3: the A2 one.
    EXPECT_EQ(ChooseLayoutPage(300000, 600000, true, a3, true, a2), 1);
    // A box that does not start at 0: its Right alone would claim room it lacks.
    const TPageBox shifted{300000, 0, 700000, 280000};
    EXPECT_EQ(ChooseLayoutPage(500000, 200000, false, shifted, true, large), 1);
}

TEST(PanelGenerationRules, ScaleDivisor)
{
    EXPECT_EQ(ScaleDivisor(1.0f), 1);
    EXPECT_EQ(ScaleDivisor(0.5f), 2);
    // 0.1 in single precision is a little above a tenth: truncating 1 / s would give 9.
    EXPECT_EQ(ScaleDivisor(0.1f), 10);
    EXPECT_EQ(ScaleDivisor(float(1.0 / 3)), 3);
    EXPECT_EQ(ScaleDivisor(0.0f), 1);
}

TEST(PanelGenerationRules, LastDBSectionsLeaveTheData)
{
    const QStringList in = {"[A]", "a=1", "[LastDB]", "x=1",      "[",
                            "y=2", "[B]", "b=2",      "[LastDB]", "z=3"};
    EXPECT_EQ(WithoutLastDBSection(in), (QStringList{"[A]", "a=1", "[B]", "b=2"}));
    EXPECT_EQ(WithoutLastDBSection({"[LastDB]"}), QStringList());
}

TEST(PanelGenerationRules, GenericPanelSymbol)
{
    const TPanelSize s = GetPanelSize("600X800X250", "2", "24", TPanelAxes{});
    EXPECT_EQ(GenericPanelName(s.Width / 1000, s.Height / 1000), "#x600y800");
    const std::vector<TDrawRect> rails = GenericPanelRails(s);
    ASSERT_EQ(rails.size(), 2u);
    EXPECT_EQ(rails[0], (TDrawRect{192000, 480000, 408000, 435000}));
    EXPECT_EQ(rails[1], (TDrawRect{192000, 365000, 408000, 320000}));
    int w = 0, h = 0;
    ASSERT_TRUE(ParseGenericPanelName("#x600y800", w, h));
    EXPECT_EQ(w, 600);
    EXPECT_EQ(h, 800);
    EXPECT_FALSE(ParseGenericPanelName("CABINET.SYM", w, h));
}

TEST(PanelGenerationRules, PanelInsertionPoint)
{
    const TPageBox box{20000, 10000, 400000, 287000};
    EXPECT_EQ(PanelInsertionPoint(box, 0, 0, {0, 800000, 600000, 0}),
              (TPoint3D{20000, 287000 - 800000, 0}));
    // A rectangle left of its origin is shifted right by as much, one below by as much up.
    EXPECT_EQ(PanelInsertionPoint(box, 10, 5, {-5000, 100000, 95000, -2000}),
              (TPoint3D{20000 + 40000 + 5000, 287000 - 20000 - 100000 - 2000 + 2000, 0}));
}

TEST(PanelGenerationRules, RailsRunDownEachColumn)
{
    // Two columns of three, their rows given out of order; the column met first is the first.
    std::vector<TDrawRect> rails;
    for (int r : {2, 0, 1})
        for (int c : {0, 1})
            rails.push_back({c * 300000, 900000 - r * 115000, c * 300000 + 216000,
                             900000 - r * 115000 - 45000});
    int found = 0;
    const std::vector<TDrawRect> byColumn = OrderRails(rails, 2, found);
    EXPECT_EQ(found, 2);
    ASSERT_EQ(byColumn.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(byColumn[size_t(i)].Left, i < 3 ? 0 : 300000) << i;
        EXPECT_EQ(byColumn[size_t(i)].Top, 900000 - (i % 3) * 115000) << i;
    }
    // Another column count keeps them top-down.
    const std::vector<TDrawRect> topDown = OrderRails(rails, 1, found);
    EXPECT_EQ(found, 2);
    for (size_t i = 1; i < topDown.size(); ++i)
        EXPECT_GE(topDown[i - 1].Top, topDown[i].Top);
}

TEST(PanelGenerationRules, SecondSymbolMarker)
{
    EXPECT_EQ(SecondSymbolMarker(3, 4711), "3LookUpThisHandle4711");
    int n = 0;
    unsigned h = 0;
    ASSERT_TRUE(ParseSecondSymbolMarker("3LookUpThisHandle4711", n, h));
    EXPECT_EQ(n, 3);
    EXPECT_EQ(h, 4711u);
    for (const char* bad :
         {"-Q1", "LookUpThisHandle12", "xLookUpThisHandle12", "2LookUpThisHandle"})
        EXPECT_FALSE(ParseSecondSymbolMarker(QString::fromLatin1(bad), n, h)) << bad;
}
