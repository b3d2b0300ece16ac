// The symbol row made ready for paging: settings, column arrangement, column order and the
// interconnected groups.

#include "SymbolRowFixture.h"

#include "tools/plans/terminal/RowPrepare.h"

#include "platform/rtl/Exceptions.h"
#include "tests/testmain/TestSupport.h"

namespace {

using namespace termplan;
using namespace termplan::testing;

// Each setting gets its own number, 11 to 16, so a value carried into the wrong field of the row
// shows at once. The headline height is the exception: it depends on which columns are shown and
// on their texts, so it is checked separately in the table of cases.
TEST(RowPrepare, SymbolRowSettingsFromThePlanSettings)
{
    // The settings write their file.
    mrltest::TempDir dir;
    // The directory is declared before the settings and so is destroyed after them; the settings
    // still have a folder for their file to the end of their life.
    plan::TConfigTerm config{dir.File(QStringLiteral("Ostrell.ini"))};
    config.SpaceLines = 11;
    config.MinSymbolSpaceTP = 12;
    config.SpaceBtwTermRow = 13;
    config.MinTermSpace = 14;
    config.SpaceBtwCablesTP = 15;
    config.CablespaceRefToWire = 16;
    config.PlacementMethod = plan::pmAdjecentTerminals;
    config.HeadlineHeight = 3000;
    const TSymbolRowConfig row = CreateSymbolRowConfig(config);
    EXPECT_EQ(row.SpaceBetweenLines, 11);
    EXPECT_EQ(row.SpaceBtwSymbols, 12);
    EXPECT_EQ(row.SpaceBtwTermRows, 13);
    EXPECT_EQ(row.EqualTermSpace, 14);
    EXPECT_EQ(row.SpaceBtwCables, 15);
    EXPECT_EQ(row.CableSpaceRefToWire, 16);
    // Nothing assigned above leads to this distance: 2500 comes out whatever the other spacings
    // are.
    EXPECT_EQ(row.SpaceLineToOtherSymbol, 2500);
    EXPECT_EQ(row.PlacementMethod, pmAdjecentTerminals);

    // The headline counts only when a shown column has a headline text.
    const struct {
        // A text on a hidden side must not count: with only the external column shown, the
        // internal text "Internal" still gives height 0.
        plan::TExtInt ExtInt;
        const char *Ext, *Int;
        int32_t Height;
    } Cases[] = {
        {plan::eiExternal, "", "Internal", 0},
        {plan::eiExternal, "External", "", 3000},
        {plan::eiInternal, "External", "", 0},
        {plan::eiInternal, "", "Internal", 3000},
        {plan::eiBoth, "", "", 0},
        {plan::eiBoth, "", "Internal", 3000},
    };
    // One settings object serves all cases. Each case overwrites all three inputs, so nothing is
    // carried over from the case before.
    for (const auto& c : Cases) {
        config.ExtInt = c.ExtInt;
        config.HeadlineExt = QString::fromLatin1(c.Ext);
        config.HeadlineInt = QString::fromLatin1(c.Int);
        EXPECT_EQ(CreateSymbolRowConfig(config).HeadlineHeight, c.Height) << c.Ext << c.Int;
    }
}

// Columns are listed from left to right, and TermColumn must be the index of ckTerminals in that
// list. With both sides shown the terminals stay in the middle at index 1; with one side they move
// to 0 or 1 depending on where that side lies.
TEST(RowPrepare, ColumnArrangements)
{
    const struct {
        plan::TExtInt ExtInt;
        bool ExternalOnLeft;
        std::vector<TColumnKind> Columns;
        int TermColumn;
    } Cases[] = {
        {plan::eiBoth, true, {ckExternal, ckTerminals, ckInternal}, 1},
        {plan::eiBoth, false, {ckInternal, ckTerminals, ckExternal}, 1},
        {plan::eiExternal, true, {ckExternal, ckTerminals}, 1},
        {plan::eiExternal, false, {ckTerminals, ckExternal}, 0},
        {plan::eiInternal, true, {ckTerminals, ckInternal}, 0},
        {plan::eiInternal, false, {ckInternal, ckTerminals}, 1},
    };
    for (const auto& c : Cases) {
        const TColumnArrangement arrangement = ColumnArrangement(c.ExtInt, c.ExternalOnLeft);
        EXPECT_EQ(arrangement.Columns, c.Columns) << c.ExtInt << c.ExternalOnLeft;
        EXPECT_EQ(arrangement.TermColumn, c.TermColumn) << c.ExtInt << c.ExternalOnLeft;
    }

    // The settings write their file.
    mrltest::TempDir dir;
    plan::TConfigTerm config{dir.File(QStringLiteral("Ostrell.ini"))};
    config.ShowCableSymbolExt = true;
    config.DottedExtLines = true;
    config.DottedExtLinesStyle = 7;
    config.ShowWireNoSymbolInt = true;
    TCSymBoxList ext(QStringLiteral("EXTERNAL"), QString(), 0, true);
    TCSymBoxList term(QStringLiteral("Klemrække"), QString(), sbIsTerminalRow, true);
    TCSymBoxList in(QStringLiteral("INTERNAL"), QString(), 0, true);
    // There is one set of options for each gap between neighbouring columns, so three columns give
    // two. The first gap takes the external settings and the second the internal ones, which is
    // why line style 7 appears only in options[0].
    const TLineOptionsArray options = CreateLineOptions({&ext, &term, &in}, config);
    // Stops the test on a wrong count, since the checks below index both entries.
    ASSERT_EQ(options.size(), 2u);
    EXPECT_TRUE(options[0].ShowCables);
    EXPECT_FALSE(options[0].ShowWireNo);
    EXPECT_EQ(options[0].LineStyle, 7);
    EXPECT_FALSE(options[1].ShowCables);
    EXPECT_TRUE(options[1].ShowWireNo);
    EXPECT_EQ(options[1].LineStyle, 0);
}

// Keeps a terminal column, an external column and the list of lines between them. Tests fill the
// boxes first and then refer to them by index in Join, so the order of the AddBox calls decides
// what a line connects.
class RowPrepareTest : public SymbolRowTest {
protected:
    TCSymBoxList Terms{QStringLiteral("Klemrække"), QString(), sbIsTerminalRow, true};
    TCSymBoxList Ext{QStringLiteral("EXTERNAL"), QString(), 0, true};
    TCConnLineList Lines{QStringLiteral("TERM/EXT"), true};

    // The terminal is the left end of the line, always at its pin 0, and the symbol is the right
    // end at APin. Indexes are not checked against the columns here.
    void Join(int ATerm, int ASymbol, int APin = 0)
    {
        Lines.Add(ATerm, 0, 0, ASymbol, APin, APin, QString(), QString(), nullptr);
    }
    // Meaningful only after CalcInterconnectedGroups has run on the columns.
    int GroupOf(const TCSymBoxList& AColumn, int ABox) const
    {
        return AColumn[ABox]->CalcValues().ICGroupID;
    }
};

TEST_F(RowPrepareTest, SymbolColumnTakesTheOrderOfItsLines)
{
    for (int i = 0; i < 3; ++i)
        AddBox(Terms, {}, {{1000}}, 5000, bstTerminal, 0, -1, QStringLiteral("X1"));
    for (const char* name : {"K1", "K2", "K3"})
        AddBox(Ext, {{1000}}, {}, 5000, bstOther, 0, -1, QString::fromLatin1(name));
    // Read from the top terminal down, the lines reach symbols 2, 0 and 1, so the column has to
    // become K3, K1, K2.
    Join(0, 2);
    Join(1, 0);
    Join(2, 1);
    std::vector<String> log;
    PrepareSymbolRows({&Terms, &Ext}, {}, {&Lines}, 0, [&](const String& s) { log.push_back(s); });
    EXPECT_EQ(Ext[0]->SymbolName, QStringLiteral("K3"));
    EXPECT_EQ(Ext[1]->SymbolName, QStringLiteral("K1"));
    EXPECT_EQ(Ext[2]->SymbolName, QStringLiteral("K2"));
    // Sorting moves the boxes, so the lines must be renumbered with them. The line from terminal 0
    // pointed to box 2 and now points to box 0; an old index would lead to another symbol.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Lines[i]->SymBoxRightIndex, i);
    EXPECT_TRUE(log.empty());
    // The terminal column is not sorted, and its first terminal carries the strip's form.
    EXPECT_TRUE(Terms[0]->SpecialSymbol());
    // All three terminals are named X1 and form one run, of which only the first box takes the
    // special form.
    EXPECT_FALSE(Terms[1]->SpecialSymbol());

    // A symbol without a line leaves the column as it is.
    AddBox(Ext, {{1000}}, {}, 5000, bstOther, 0, -1, QStringLiteral("K0"));
    // The lines now give an order of three entries for four boxes. Sorting is skipped as a whole,
    // and the mismatch goes to the log instead of being thrown.
    PrepareSymbolRows({&Terms, &Ext}, {}, {&Lines}, 0, [&](const String& s) { log.push_back(s); });
    EXPECT_EQ(Ext[0]->SymbolName, QStringLiteral("K3"));
    EXPECT_EQ(Ext[3]->SymbolName, QStringLiteral("K0"));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0],
              QStringLiteral("OrderList.Count <> SymBoxList.Count.        Left:   Right: "));

    // Two columns have a single gap, so a second line list is one too many and is refused with an
    // exception.
    TCConnLineList extra(QStringLiteral("TERM/INT"), true);
    try {
        PrepareSymbolRows({&Terms, &Ext}, {}, {&Lines, &extra}, 0);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Antallet af forbindelseslister skal være netop "
                                              "een mindre end antallet af SymBox-lister"));
    }
    // The line list accepts terminal 7 although the column ends at index 2; it is the check of the
    // row data that catches it.
    Lines.Add(7, 0, 0, 0, 0, 0, QString(), QString(), nullptr);
    EXPECT_THROW(CheckSymbolRowData({&Terms, &Ext}, {&Lines}), EListError);
}

// Groups come from following wires through shared symbols. Terminals 0 and 2 meet in the two-pin
// symbol 0, while terminal 3 has symbol 1 to itself, which gives two groups before the gap is
// filled.
TEST_F(RowPrepareTest, GroupsFollowWiresAndFillTheGapsBetween)
{
    for (int i = 0; i < 4; ++i)
        AddBox(Terms, {}, {{1000}}, 5000, bstTerminal, 0);
    AddBox(Ext, {{1000}, {2000}}, {});
    AddBox(Ext, {{1000}}, {});
    Join(0, 0, 0);
    Join(2, 0, 1);
    Join(3, 1);
    CalcInterconnectedGroups({&Terms, &Ext}, {&Lines});
    // Terminal 1 has no wire but lies between two terminals of the first group.
    const int first = GroupOf(Terms, 0);
    EXPECT_EQ(GroupOf(Terms, 1), first);
    EXPECT_EQ(GroupOf(Terms, 2), first);
    EXPECT_EQ(GroupOf(Ext, 0), first);
    EXPECT_NE(GroupOf(Terms, 3), first);
    EXPECT_EQ(GroupOf(Ext, 1), GroupOf(Terms, 3));

    // A terminal that must not stand alone draws the one above it into its group.
    Terms[3]->FNeverAloneInGroup = true;
    // The boxes still carry the numbers of the first calculation. Terminal 3 pulls in terminal 2,
    // and with it everything wired to that one, so the two groups become one.
    CalcInterconnectedGroups({&Terms, &Ext}, {&Lines});
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(GroupOf(Terms, i), GroupOf(Terms, 3)) << i;
    EXPECT_EQ(GroupOf(Ext, 0), GroupOf(Terms, 3));
}

// With 100000 terminals and 99999 symbols in one chain, a calculation that recursed once per link
// would go very deep. The expected number is exactly 0, so numbering has to start there.
TEST_F(RowPrepareTest, LongWiredChainIsOneGroup)
{
    // Terminal i and i + 1 share a two-pin symbol: one chain through the whole strip.
    constexpr int N = 100000;
    for (int i = 0; i < N; ++i)
        AddBox(Terms, {}, {{1000}}, 5000, bstTerminal, 0);
    for (int i = 0; i + 1 < N; ++i) {
        AddBox(Ext, {{1000}, {2000}}, {});
        // The links are added from the bottom of the strip upwards: symbol 0 joins terminals 99999
        // and 99998, and the last symbol joins 1 and 0. Line order and terminal order thus run
        // against each other.
        Join(N - 1 - i, i, 0);
        Join(N - 2 - i, i, 1);
    }
    CalcInterconnectedGroups({&Terms, &Ext}, {&Lines});
    // ASSERT ends the test at the first wrong box; EXPECT could print a message for every one of
    // them.
    for (int i = 0; i < N; ++i)
        ASSERT_EQ(GroupOf(Terms, i), 0) << i;
    for (int i = 0; i + 1 < N; ++i)
        ASSERT_EQ(GroupOf(Ext, i), 0) << i;
}

} // namespace
