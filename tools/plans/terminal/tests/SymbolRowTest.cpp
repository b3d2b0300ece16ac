// Symbol boxes: bands, pin depths, gaps, special forms and turns.

#include "SymbolRowFixture.h"

#include "platform/rtl/Exceptions.h"

namespace {

using namespace termplan;
using namespace termplan::testing;

// Both pin lists are null here, and the box has to treat that as having no connections on either
// side. Without bands the full height is just the symbol's own 10000.
TEST_F(SymbolRowTest, BoxWithoutPinsHasNoBandsAndNoConnections)
{
    TCSymBoxList column(QStringLiteral("INTERNAL"), QString(), 0, true);
    const TCSymBox& box = *column[AddBox(column, {}, {})];
    EXPECT_EQ(box.CalcValues().LinesSpace(), 0);
    EXPECT_EQ(box.CalcValues().FullHeight(), 10000);
    EXPECT_TRUE(box.HasNoConnections(true));
    EXPECT_TRUE(box.HasNoConnections(false));
}

TEST_F(SymbolRowTest, AroundPinLiesUnderTheSymbolAWholeSnapFromThePin)
{
    TCSymBoxList column(QStringLiteral("EXTERNAL"), QString(), 0, true);
    const TCSymBox& box = *column[AddBox(column, {{4300, rdAround}, {2000, rdFront}}, {})];
    // One line under the symbol takes 1500 from the symbol to the line and 2500 beyond it. The
    // distance between lines plays no part until there are two.
    EXPECT_EQ(box.CalcValues().FLinesSpaceUnder, 1500 + 2500);
    EXPECT_EQ(box.CalcValues().FLinesSpaceAbove, 0);
    const TCConnList& pins = *box.ConnList(true);
    // Front pins first; with no band above a front pin keeps its own depth.
    EXPECT_TRUE(pins[0]->Front());
    EXPECT_EQ(pins[0]->TopSpace(), 2000);
    // 10000 + 1500 = 11500 is 7200 from the pin: pushed down to 8000 from it.
    EXPECT_EQ(pins[1]->TopSpace(), 12300);
    // It is the distance from the pin that is rounded up to the snap, not the depth itself: 12300
    // is no multiple of 1000, but 12300 - 4300 is.
    EXPECT_EQ(pins[1]->TopSpace() - 4300, 8000);
}

// Both sides share one band above the symbol, and the side with more lines decides its height. One
// line on the left would need 1500 + 2500 = 4000, two on the right need 9000, so the whole box
// gets 9000.
TEST_F(SymbolRowTest, SidewaysPinsReserveABandAboveAndPushFrontPinsDown)
{
    TCSymBoxList column(QStringLiteral("EXTERNAL"), QString(), 0, true);
    // On the left side rdRightOfSymbol goes above; on the right side rdLeftOfSymbol does.
    const TCSymBox& box =
        *column[AddBox(column, {{3000, rdRightOfSymbol, 0, 0}, {2200, rdFront}},
                       {{5000, rdLeftOfSymbol, 100, 0}, {6000, rdLeftOfSymbol, 200, 1}})];
    // Two lines above on the right: 5000 + 1500 + 2500.
    EXPECT_EQ(box.CalcValues().FLinesSpaceAbove, 9000);
    EXPECT_EQ(box.CalcValues().TopOffsetToActualSymBox(), 9000);
    // The band of 9000 plus the symbol's 10000.
    EXPECT_EQ(box.CalcValues().FullHeight(), 19000);
    const TCConnList& left = *box.ConnList(true);
    EXPECT_EQ(left[0]->TopSpace(), 12000); // CeilToSnap(9000 + 2200)
    // Lines are measured upwards from the symbol's top edge, so a single line lies 1500 above it
    // even though the band was sized by the other side.
    EXPECT_EQ(left[1]->TopSpace(), 9000 - 1500);
    const TCConnList& right = *box.ConnList(false);
    // Above the symbol, the pin further right with the higher order takes the first line.
    EXPECT_EQ(right[0]->OrigPinNo, 0);
    // The outer line lies 1500 + 5000 = 6500 above the symbol, which leaves the margin of 2500 to
    // the top of the box.
    EXPECT_EQ(right[0]->TopSpace(), 9000 - 6500);
    EXPECT_EQ(right[1]->OrigPinNo, 1);
    EXPECT_EQ(right[1]->TopSpace(), 9000 - 1500);
}

// The gap depends on the kinds, strips and cables of the two boxes and on the lines between them.
// The boxes are compared in pairs by index and need not be neighbours in the column.
TEST_F(SymbolRowTest, BlankSpaceBetweenBoxes)
{
    TCSymBoxList column(QStringLiteral("TERM"), QString(), sbIsTerminalRow, true);
    const int t1 = AddBox(column, {}, {}, 5000, bstTerminal, 1);
    const int t2 = AddBox(column, {}, {}, 5000, bstTerminal, 1);
    const int t3 = AddBox(column, {}, {}, 5000, bstTerminal, 2);
    // Belongs to the same strip as t2, which alone would give 0, but the line beneath it keeps
    // 2500 to the next box.
    const int banded = AddBox(column, {{1000, rdAround}}, {}, 5000, bstTerminal, 1);
    const int r1 = AddBox(column, {}, {}, 5000, bstPowerrail);
    const int r2 = AddBox(column, {}, {}, 5000, bstPowerrail);
    // The last argument is the cable. Two different cables give 9000; against o3, which has -1,
    // the ordinary 4000 applies.
    const int o1 = AddBox(column, {}, {}, 5000, bstOther, -1, 1);
    const int o2 = AddBox(column, {}, {}, 5000, bstOther, -1, 2);
    const int o3 = AddBox(column, {}, {}, 5000, bstOther, -1, -1);
    const struct {
        int Upper, Lower;
        int32_t Space;
    } Cases[] = {
        {t1, t2, 0},    {banded, t2, 2500}, {t2, t3, 7000}, {r1, r2, 0},
        {o1, o2, 9000}, {o1, o3, 4000},     {t1, o3, 4000},
    };
    for (const auto& c : Cases)
        EXPECT_EQ(column[c.Upper]->GetBlankSpaceBtwSymbols(*column[c.Lower], Config), c.Space)
            << c.Upper << " over " << c.Lower;

    // The minimum differs from the blank space above: two terminals of one strip have a blank
    // space of 0 but a minimum of 1000. A null neighbour is allowed and gives a terminal the same
    // 1000, while a pair of mixed kinds gives 4000 in either order.
    EXPECT_EQ(GetMinSpaceBtwSymBoxes(*column[t2], column[t1], Config), 1000);
    EXPECT_EQ(GetMinSpaceBtwSymBoxes(*column[t2], nullptr, Config), 1000);
    EXPECT_EQ(GetMinSpaceBtwSymBoxes(*column[t2], column[o1], Config), 4000);
    EXPECT_EQ(GetMinSpaceBtwSymBoxes(*column[o1], column[t1], Config), 4000);

    // A change of strip breaks the page only when the setting asks for it, so the same pair is
    // tried with the setting off and then on.
    EXPECT_FALSE(column[t2]->PageBreakBetween(*column[t3], Config));
    Config.NewPageOnNewTermRow = true;
    EXPECT_TRUE(column[t2]->PageBreakBetween(*column[t3], Config));
    EXPECT_FALSE(column[t1]->PageBreakBetween(*column[t2], Config));
    Config.NewPageOnNewCable = true;
    EXPECT_TRUE(column[o1]->PageBreakBetween(*column[o2], Config));
}

// A run is judged by the box just above, not by all earlier names. The last A therefore starts a
// new run although A has been seen before.
TEST_F(SymbolRowTest, FirstOfEachRunOfNamesTakesTheSpecialForm)
{
    TCSymBoxList column(QStringLiteral("TERM"), QString(), sbIsTerminalRow, true);
    for (const char* name : {"A", "A", "B", "B", "A"}) {
        TCSymBoxSubGroups groups;
        column.Add(QString::fromLatin1(name), QString::fromLatin1(name), bstTerminal, 0, groups,
                   false, Size(4000, 5000), Size(4000, 9000), Pins({{1000}}), nullptr, Config);
    }
    // Adding boxes does not settle the form; this pass over the finished column does. It must
    // reach the pins as well as the box, which the loop below checks.
    column.SetSpecialSymbols();
    const bool Expected[] = {true, false, true, false, true};
    for (int i = 0; i < column.Count(); ++i) {
        EXPECT_EQ(column[i]->SpecialSymbol(), Expected[i]) << i;
        EXPECT_EQ(column[i]->CalcValues().Height(), Expected[i] ? 9000 : 5000) << i;
        EXPECT_EQ((*column[i]->ConnList(true))[0]->FSpecialSymbol, Expected[i]) << i;
    }
}

// Angles are in tenths of a degree, so 900 is a quarter turn. FRotation is absolute and the stored
// size is left alone: after 900 has swapped the sides, 1800 gives 8000 by 10000 again.
TEST_F(SymbolRowTest, QuarterTurnsSwapWidthAndHeight)
{
    TCSymBoxList column(QStringLiteral("INTERNAL"), QString(), 0, true);
    TCSymBox& box = *column[AddBox(column, {}, {}, 10000)];
    const struct {
        int Rotation;
        int32_t Width, Height;
    } Cases[] = {{0, 8000, 10000}, {900, 10000, 8000}, {1800, 8000, 10000}, {2700, 10000, 8000}};
    for (const auto& c : Cases) {
        box.CalcValues().FRotation = c.Rotation;
        EXPECT_EQ(box.CalcValues().Width(), c.Width) << c.Rotation;
        EXPECT_EQ(box.CalcValues().Height(), c.Height) << c.Rotation;
        EXPECT_EQ(box.CalcValues().FullHeight(), c.Height) << c.Rotation;
        EXPECT_EQ(box.CalcValues().SymmetricWidth(), c.Width) << c.Rotation;
    }
}

TEST_F(SymbolRowTest, WidthsFollowAddedBoxes)
{
    TCSymBoxList column(QStringLiteral("INTERNAL"), QString(), 0, true);
    EXPECT_EQ(column.GetWidth(), 0);
    EXPECT_EQ(column.GetFullWidth(), 0);
    AddBox(column, {}, {});
    EXPECT_EQ(column.GetFullWidth(), 8000);
    TCSymBoxSubGroups groups;
    auto wide = Size(20000, 5000);
    // Has to be set before the size is moved into the column. A centre 500 off the middle widens
    // the symmetric width by 500 on both sides: 20000 + 2 * 500 = 21000.
    wide->CenterOfRawBoxOffset = -500;
    column.Add(QStringLiteral("K1"), QStringLiteral("LONGNAME"), bstOther, -1, groups, false,
               std::move(wide), nullptr, Pins({{1000, rdAround}}), nullptr, Config);
    EXPECT_EQ(column.GetWidth(), 21000);
    // The line around the symbol also needs room at the side, 1500 + 2500 = 4000, which counts in
    // the full width only.
    EXPECT_EQ(column.GetFullWidth(), 21000 + 4000);
    EXPECT_EQ(column.FindLongestSymbolName(), 1);

    column.SortByOrderList({1, 0});
    EXPECT_EQ(column[0]->SymbolName, QStringLiteral("LONGNAME"));
    // An order list must name every box exactly once; a repeated index and a list that is too
    // short are both refused.
    EXPECT_THROW(column.SortByOrderList({1, 1}), EListError);
    EXPECT_THROW(column.SortByOrderList({0}), EListError);
}

TEST_F(SymbolRowTest, PinDepthErrors)
{
    // A pin made on its own has no calculated depth, and asking for it throws instead of returning
    // a number that looks valid.
    const TCConn fresh(QStringLiteral("1"), 0, 100, 100, 0, 0, rdFront);
    try {
        (void)fresh.TopSpace();
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TopSpace has not been calculated"));
    }

    // Built directly instead of through a column's Add. The bands can be calculated, but the pin
    // that goes around the symbol still lacks its line style, so the depths cannot.
    TCSymBox box(Size(1000, 1000), nullptr, Pins({{100, rdAround}}), nullptr);
    box.CalcBandSpaces(Config);
    try {
        box.CalcTopSpaces(Config);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("FNonDirectLineStyle not initialized"));
    }

    // Three lines have two gaps between them, 4000000000 in all, which is beyond the 32-bit limit
    // of 2147483647. Two lines would still fit, so the third pin is needed to force the overflow.
    Config.SpaceBtwSymbolLines = 2000000000;
    TCSymBoxList column(QStringLiteral("INTERNAL"), QString(), 0, true);
    EXPECT_THROW(AddBox(column, {{1, rdAround}, {2, rdAround}, {3, rdAround}}, {}), EIntOverflow);
}

} // namespace
