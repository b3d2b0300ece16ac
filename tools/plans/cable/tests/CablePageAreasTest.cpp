// The widths a cable plan page reserves for its columns and cable area.

#include "tools/plans/cable/CablePageAreas.h"

#include "tools/plans/cable/tests/CableLayoutFixture.h"

namespace {

using namespace plan;

// Checks how a page's width is divided between two symbol columns and the cable area. Reserve
// passes the shared Wanted and Least widths with the current Config to ReservePageAreaSizes and
// gathers its messages in Log. The later tests skip that step and give hand-made sizes, symbols or
// margins straight to CalcPageDrawAreas, CalcSymbolColumnWidth and DiagramPageBox. Config and the
// widths must be set before a call, as its result is returned by value and does not follow later
// changes. Log keeps growing until a test clears it.
struct CablePageAreas : cabletest::CableLayoutFixture {
    TPageAreaSizes Wanted, Least;
    QStringList Log;
    void SetUp() override
    {
        CableLayoutFixture::SetUp();
        Config.ToFromSides = tfBoth;
        Wanted.Left = {30000, 0, 40000, 10000};
        Wanted.Right = {20000, 0, 30000, 10000};
        Wanted.Cables = 50000;
        // Both sets hold the same symbol widths, 40000 and 30000, so stepping down to the least
        // never narrows a symbol column. A smaller symbol width in a result can come only from
        // scaling.
        Least.Left = {10000, 0, 40000, 5000};
        Least.Right = {10000, 0, 30000, 5000};
        Least.Cables = 20000;
    }
    TPageAreaSizes Reserve(int32_t AWidth, bool AIsMain = true)
    {
        return ReservePageAreaSizes(Wanted, Least, AWidth, Config, AIsMain,
                                    [this](const String& A) { Log << A; });
    }
};

TEST_F(CablePageAreas, SpareWidthGoesToTheSymbolColumnsAndANarrowPageTakesTheLeastStepByStep)
{
    // 230000 wanted with the around lines: the spare 170000 is shared by the symbol columns.
    TPageAreaSizes R = Reserve(400000);
    EXPECT_EQ(R.Left.AroundLines, 20000);
    // Each column gains half of the spare: (400000 - 230000) / 2 = 85000.
    EXPECT_EQ(R.Left.Symbols, 40000 + 85000);
    EXPECT_EQ(R.Right.Symbols, 30000 + 85000);
    EXPECT_EQ(TotalPageAreaWidth(R, {true, true}), 400000);

    // 20000 too wide: the left text column alone goes to its least.
    R = Reserve(210000);
    // Going from 30000 to 10000 saves the whole 20000, so the steps end here and the right text
    // column and the cables keep their wanted widths.
    EXPECT_EQ(R.Left.TextColumn, 10000);
    EXPECT_EQ(R.Right.TextColumn, 20000);
    EXPECT_EQ(R.Cables, 50000);
    EXPECT_TRUE(Log.isEmpty());
}

TEST_F(CablePageAreas, ShrinkingNeverReachesTheLeastScaledWidth)
{
    Config.AllowScaling = true;
    Config.MinSymbolWidthScaling = 15000;
    for (const bool Main : {true, false}) {
        Log.clear();
        const TPageAreaSizes R = Reserve(1000, Main);
        // 0.7, 0.5 and 0.35 of 40000 and 30000, each only while above 15000.
        EXPECT_EQ(R.Left.Symbols, 20000) << Main;
        // The 0.5 step would give exactly 15000, which is not above the limit, so 0.7 * 30000 =
        // 21000 stays. On the left 0.5 * 40000 = 20000 still passes, but 0.35 gives 14000 and is
        // refused.
        EXPECT_EQ(R.Right.Symbols, 21000) << Main;
        EXPECT_EQ(R.Left.AroundLines, 10000);
        EXPECT_EQ(R.Cables, 20000);
        EXPECT_EQ(Log.size(), Main ? 0 : 1) << "a page diagram still too wide is logged";
    }
    Config.AllowScaling = false;
    const TPageAreaSizes R = Reserve(1000);
    EXPECT_EQ(R.Left.Symbols, 40000) << "no scaling, no shrinking";
}

TEST_F(CablePageAreas, OnlyTheDrawnColumnCounts)
{
    // The from side alone, drawn in the right column: the left column's widths are not counted.
    Config.ToFromSides = tfFrom;
    Config.FromSideOnTopOrLeft = false;
    EXPECT_FALSE(DrawnColumns(Config).Left);
    EXPECT_TRUE(DrawnColumns(Config).Right);
    // Two widths of 100000 on the side that is not drawn: if they were counted, a page of 150000
    // could not hold them and the right column would be narrowed.
    Wanted.Left = {100000, 0, 0, 100000};
    Wanted.Right = {20000, 0, 40000, 10000};
    const TPageAreaSizes R = Reserve(150000);
    EXPECT_EQ(R.Right.TextColumn, 20000) << "nothing narrowed";
    EXPECT_EQ(R.Right.AroundLines, 20000);
    EXPECT_EQ(R.Right.Symbols, 40000 + 5000);
    EXPECT_EQ(R.Left.Total(), 0);
    // The flag gives the left column to the from side, which leaves the right one to the to side.
    // With tfTo alone only the right column is therefore drawn.
    Config.FromSideOnTopOrLeft = true;
    EXPECT_TRUE(DrawnColumns(Config).Left);
    Config.ToFromSides = tfTo;
    EXPECT_TRUE(DrawnColumns(Config).Right);
    EXPECT_FALSE(DrawnColumns(Config).Left);
}

TEST_F(CablePageAreas, DrawingAreasOfAPage)
{
    TPageAreaSizes Reserved;
    Reserved.Left = {10000, 20000, 60000, 10000};
    Reserved.Right = {10000, 20000, 50000, 10000};
    Reserved.Cables = 30000;
    Config.CableLineOffset = 10000;
    const auto Logged = [this](const String& A) { Log << A; };
    // Left: wider around lines, 17500 of its symbol column spare; five tracks on 47500.
    TPageDrawAreas D = CalcPageDrawAreas(
        Reserved, {25000, 42000}, {10000, 50000}, 5, 200000, Config,
        [] { return QStringLiteral("3(3)"); }, Logged);
    EXPECT_EQ(D.Sizes.Left.AroundLines, 25000);
    EXPECT_EQ(D.Sizes.Left.Symbols, 42000);
    EXPECT_EQ(D.Sizes.Right.AroundLines, 10000);
    EXPECT_EQ(D.Sizes.Right.Symbols, 50000);
    // 60000 reserved less 42000 needed leaves 18000, of which 17500, a multiple of 2500, passes to
    // the cable area.
    EXPECT_EQ(D.Sizes.Cables, 30000 + 17500);
    // Five tracks at the configured 10000 would take 50000 of the 47500 there is, so the offset
    // drops to 7500.
    EXPECT_EQ(D.CableLineOffset, 7500);
    // The second message appears because the sizes add up to 97000 on the left, 47500 for cables
    // and 90000 on the right: 234500 on a page of 200000.
    EXPECT_EQ(Log, (QStringList{"Not enough space. Cable wire texts will overlap",
                                "Unable to draw plan within page borders Page 3(3)"}));

    // Around lines far wider than reserved beside a narrow symbol column move into it.
    Log.clear();
    Reserved.Right.Symbols = 25000;
    D = CalcPageDrawAreas(Reserved, {20000, 60000}, {50000, 80000}, 0, 400000, Config, {}, Logged);
    EXPECT_EQ(D.Sizes.Right.AroundLines, 20000);
    // Of the 50000 needed around the symbols 20000 stays and 30000 moves: 25000 + 30000 = 55000.
    // The sum of both areas remains 75000.
    EXPECT_EQ(D.Sizes.Right.Symbols, 55000);
    EXPECT_EQ(D.CableLineOffset, 10000);
    EXPECT_TRUE(Log.isEmpty());
}

TEST_F(CablePageAreas, SymbolColumnWidthAndPageBox)
{
    const auto Column = [](bool ATerminal, int32_t AW, int32_t AH) {
        TSideSymbol S;
        S.HasHandle = true;
        S.IsTerminal = ATerminal;
        S.Width = AW;
        S.Height = AH;
        return S;
    };
    const std::vector<TSideSymbol> Symbols{Column(true, 8000, 12000), Column(false, 30000, 10000),
                                           Column(false, 10000, 50000), TSideSymbol()};
    Config.AllowRotation = true;
    TColumnWidth W = CalcSymbolColumnWidth(Symbols, Config, true, 200000);
    EXPECT_EQ(W.Need, 50000);
    // The 12000 is the terminal's height; the shorter sides of the two other symbols are only
    // 10000.
    EXPECT_EQ(W.Min, 20000) << "the largest least width 12000 snapped, at least 20000";
    // On a page of 40000 the 50000 long symbol no longer fits along the column, so the least width
    // must hold its long side.
    W = CalcSymbolColumnWidth(Symbols, Config, true, 40000);
    EXPECT_EQ(W.Min, 50000) << "a symbol longer than the page lies along it";
    W = CalcSymbolColumnWidth({Column(false, 40000, 36000)}, Config, true, 200000);
    EXPECT_EQ(W.Min, 40000) << "need and least close together: the need";
    Config.AllowRotation = false;
    W = CalcSymbolColumnWidth(Symbols, Config, true, 200000);
    EXPECT_EQ(W.Need, 50000);
    EXPECT_EQ(W.Min, 50000);
    W = CalcSymbolColumnWidth(Symbols, Config, false, 200000);
    EXPECT_EQ(W.Need + W.Min, 0);

    Config.HorMargin = 10000;
    Config.TopMargin = 20000;
    Config.BottomMargin = 5000;
    const TRect Page = Rect(0, 297000, 420000, 0);
    EXPECT_EQ(DiagramPageBox(Page, Config), Rect(10000, 277000, 410000, 5000));
    Config.TopToBottom = false;
    // Turned, the margins change edges: the bottom margin 5000 goes to the left, the top margin
    // 20000 to the right (420000 - 20000 = 400000), and the horizontal 10000 to top and bottom.
    EXPECT_EQ(DiagramPageBox(Page, Config), Rect(5000, 287000, 400000, 10000));
}

} // namespace
