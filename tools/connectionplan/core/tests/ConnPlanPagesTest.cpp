// The plan's blocks on pages, the lines at their pins, the texts and the jumpers.

#include "tools/connectionplan/core/ConnPlanPages.h"

#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

namespace {

using namespace connplan;
using plan::dirDown;
using plan::dirLeft;
using plan::dirRight;
using plan::dirUp;

// Lays out blocks of made-up sizes on pages and checks what is drawn from the layout: symbol
// positions, the lines and texts at the pins, and the jumpers between terminals. Blocks turns
// short specifications into real symbol blocks, and Pages runs the page iterator over them and
// prints each page as one string, so a whole layout compares as a list. Tops in that string count
// downwards from the top of the place. The jumper tests work on numbers carried from one page to
// the next, so their calls must follow the order of the pages.
struct BlockSpec {
    int32_t Width, Height;
    int32_t Group = 0;
    int32_t PageGroup = 0;
    String Name = QStringLiteral("-K");
    bool Terminal = false;
    int32_t Jumper = -1;
    int32_t SpecialHeight = -1;
};

TSymbolBlocks Blocks(const std::vector<BlockSpec>& ASpecs)
{
    TSymbolBlocks Result;
    for (const BlockSpec& S : ASpecs) {
        auto B = std::make_unique<TSymbolBlock>();
        B->FRelWidthNormal = B->FRelWidthSpecial = S.Width;
        B->FRelHeightNormal = S.Height;
        // A negative special height means that the block is as high in its special form as in its
        // normal one.
        B->FRelHeightSpecial = S.SpecialHeight < 0 ? S.Height : S.SpecialHeight;
        B->FRectNormal = TRect{0, S.Height, S.Width, 0};
        B->FRectSpecial = TRect{0, B->FRelHeightSpecial, S.Width, 0};
        B->FPrimGroupID = S.Group;
        B->FPageGroupID = S.PageGroup;
        B->FSymbolName = S.Name;
        B->FIsTerminal = S.Terminal;
        B->FIDLaske = S.Jumper;
        Result.Add(std::move(B));
    }
    return Result;
}

// "page: block@column/top ..." for every page of the plan.
QStringList Pages(TSymbolBlocks& ABlocks, const TRect& APlace, bool AOneColumn)
{
    QStringList Result;
    // The iterator remembers how far it has come, so one object must serve the whole run. NextPage
    // returns false when no block is left.
    TPirrowPages Iter(ABlocks);
    TPirrowPage Page;
    while (Iter.NextPage(APlace, AOneColumn, 2500, Page)) {
        QStringList Places;
        for (const TBlockPlace& P : Page.FPlaces)
            Places << QStringLiteral("%1@%2/%3").arg(P.GlobalIndex).arg(P.Column).arg(P.Top);
        QStringList Widths;
        for (int32_t W : Page.FColumnWidth)
            Widths << QString::number(W);
        Result << Places.join(' ') + QStringLiteral(" [") + Widths.join(',') + ']';
        // Stops a layout that never comes to an end, so that the test fails on the comparison and
        // does not hang.
        if (Result.size() > 20)
            break;
    }
    return Result;
}

TEST(ConnPlanPages, BlocksFillColumnsThenPages)
{
    const TRect Place{0, 50000, 100000, 0};
    struct Case {
        const char* Name;
        std::vector<BlockSpec> Specs;
        bool OneColumn;
        QStringList Expected;
    };
    // In the first case two blocks of 20000 fill a column to 40000 of 50000, so the third opens
    // column 1 and the fifth a new page, where a single column gets the full 100000. In the fourth
    // case block 1 starts at 20000 + 10000 = 30000, and block 2 opens column 1 at 0 without the
    // gap. In the last case block 2 would fit below block 1 in height, but at 60000 wide it does
    // not fit beside column 0, so page 0 ends after block 0.
    const Case Cases[] = {
        {"two columns share the room left",
         {{20000, 20000}, {20000, 20000}, {20000, 20000}, {20000, 20000}, {20000, 20000}},
         false,
         {"0@0/0 1@0/20000 2@1/0 3@1/20000 [35000,35000]", "4@0/0 [100000]"}},
        {"one column starts a page instead",
         {{20000, 20000}, {20000, 20000}, {20000, 20000}},
         true,
         {"0@0/0 1@0/20000 [100000]", "2@0/0 [100000]"}},
        {"a first block taller than the place still gets its page",
         {{20000, 90000}, {60000, 10000}},
         false,
         {"0@0/0 [100000]", "1@0/0 [100000]"}},
        {"groups are 10000 apart, but not at a column's top",
         {{20000, 20000, 0}, {20000, 20000, 1}, {20000, 15000, 2}},
         false,
         {"0@0/0 1@0/30000 2@1/0 [35000,35000]"}},
        {"a new page group starts a page",
         {{20000, 10000, 0, 0}, {20000, 10000, 1, 1}},
         false,
         {"0@0/0 [100000]", "1@0/0 [100000]"}},
        {"a block too wide for its column takes the one before along",
         {{20000, 30000}, {20000, 30000}, {60000, 10000}},
         false,
         {"0@0/0 [100000]", "1@0/0 2@0/30000 [100000]"}},
    };
    for (const Case& C : Cases) {
        // The blocks are built anew for each case because paging writes into them, for example
        // which block is drawn in its special form.
        TSymbolBlocks B = Blocks(C.Specs);
        EXPECT_EQ(Pages(B, Place, C.OneColumn), C.Expected) << C.Name;
    }
}

TEST(ConnPlanPages, TheFirstBlockOfAPageIsSpecialAndMeasuredSo)
{
    // A terminal without its name is shorter: the first of a page is drawn (and counted) so.
    TSymbolBlocks B = Blocks({{20000, 30000, 0, 0, "-X1", true, -1, 20000},
                              {20000, 30000, 0, 0, "-X1", true, -1, 20000},
                              {20000, 30000, 0, 0, "-X1", true, -1, 20000}});
    const QStringList P = Pages(B, TRect{0, 50000, 40000, 0}, false);
    // The first block counts 20000, so the second ends at 20000 + 30000 = 50000 and just fits.
    // Counted with its normal height, the first would have left no room for it. Block 2 opens the
    // next page and is special again.
    EXPECT_EQ(P, (QStringList{"0@0/0 1@0/20000 [40000]", "2@0/0 [40000]"}));
    EXPECT_TRUE(B.Items(0).FSpecialSymbol);
    EXPECT_FALSE(B.Items(1).FSpecialSymbol);
    EXPECT_TRUE(B.Items(2).FSpecialSymbol);
}

TEST(ConnPlanPages, SymbolsSitCentredInTheirColumnAtTheirTop)
{
    TSymbolBlocks B = Blocks({{20000, 20000}, {20000, 20000}, {20000, 20000}});
    const TPirrowPage Page = CalcPage(B, 0, 100000, 50000, false, 2500);
    ASSERT_EQ(Page.Count(), 3);
    plan::TCoordSystem Up;
    Up.OriginOffset = TPoint{10000, 20000};
    // Symbol box 4000 wide from -1000: the box's middle on the column's middle (17500 in the
    // first column); the block's top (20000 in its own coordinates) at the place's top.
    const TRect Raw{-1000, 15000, 3000, 0};
    // The box's middle lies at 1000, so x is 17500 - 1000 = 16500, on the grid 15000, plus the
    // origin's 10000. The y is 50000 - 20000 for the block's own top, plus the origin's 20000.
    EXPECT_EQ(SymbolPosition(Page, Page.FPlaces[0], B.Items(0), Raw, 50000, Up, true, 2500),
              (TPoint{25000, 50000}));
    // The same column gives the same x, and the block's top of 20000 in the column lowers y from
    // 50000 to 30000.
    EXPECT_EQ(SymbolPosition(Page, Page.FPlaces[1], B.Items(1), Raw, 50000, Up, true, 2500),
              (TPoint{25000, 30000}));
    EXPECT_EQ(SymbolPosition(Page, Page.FPlaces[2], B.Items(2), Raw, 50000, Up, true, 2500),
              (TPoint{90000, 50000}));
    // The placement the page was counted with is the one drawn: a column it does not have is
    // an internal error, never a block stacked on another.
    TBlockPlace Beyond = Page.FPlaces[2];
    // The page has the columns 0 and 1, so 2 is the first index out of range.
    Beyond.Column = 2;
    EXPECT_THROW(SymbolPosition(Page, Beyond, B.Items(2), Raw, 50000, Up, true, 2500), Exception);
}

TEST(ConnPlanPages, WiresAtOnePinFanOutToBothSides)
{
    const TPoint P{10000, 20000};
    struct Case {
        TDirection Dir;
        int Index;
        std::vector<TPoint> Points;
        TPoint WireNo;
    };
    const Case Cases[] = {
        {dirRight, 0, {{10000, 20000}, {30000, 20000}}, {20000, 20000}},
        {dirRight, 1, {{10000, 20000}, {12500, 17500}, {30000, 17500}}, {20000, 17500}},
        {dirRight, 2, {{10000, 20000}, {12500, 22500}, {30000, 22500}}, {20000, 22500}},
        {dirRight, 3, {{10000, 20000}, {12500, 15000}, {30000, 15000}}, {20000, 15000}},
        {dirLeft, 1, {{10000, 20000}, {7500, 17500}, {-10000, 17500}}, {0, 17500}},
        {dirUp, 1, {{10000, 20000}, {12500, 22500}, {12500, 40000}}, {12500, 30000}},
        {dirDown, 2, {{10000, 20000}, {7500, 17500}, {7500, 0}}, {7500, 10000}},
    };
    for (const Case& C : Cases) {
        const TConnLineGeometry G = ConnectionLine(P, C.Dir, 20000, C.Index, 2500);
        EXPECT_EQ(G.Points, C.Points) << int(C.Dir) << " " << C.Index;
        EXPECT_EQ(G.End, C.Points.back());
        EXPECT_EQ(G.WireNoPoint, C.WireNo) << int(C.Dir) << " " << C.Index;
    }
    // A bend as long as the line ends there: the end is not added twice.
    EXPECT_EQ(ConnectionLine(P, dirRight, 2500, 1, 2500).Points.size(), 2u);
}

TEST(ConnPlanPages, TextsStartOrEndAtTheLineEndTurnedForUpAndDown)
{
    const TPoint E{10100, 20100};
    struct Case {
        TDirection Dir;
        TPoint Point;
        int32_t Angle, Align;
    };
    // Just the coordinate along the line moves, and it lands on a multiple of 1000, while the
    // other one keeps its odd 100. Left and down get align 5, so the text ends at the point; right
    // and up get align 3, so it starts there.
    for (const Case& C :
         {Case{dirLeft, {7000, 20100}, 0, 5}, Case{dirRight, {13000, 20100}, 0, 3},
          Case{dirUp, {10100, 23000}, 900, 3}, Case{dirDown, {10100, 17000}, 900, 5}}) {
        const TTextPlace T = ConnectionTextPlace(E, C.Dir, 1000);
        EXPECT_EQ(T.Point, C.Point) << int(C.Dir);
        EXPECT_EQ(T.Angle, C.Angle);
        EXPECT_EQ(T.Align, C.Align);
    }
    const std::vector<String> Seg = SplitSegments(QStringLiteral("a") + ConnTextSeparator() + "bb");
    ASSERT_EQ(Seg, (std::vector<String>{"a", "bb"}));
    const auto At = [&](TTextPlace APlace) {
        QStringList R;
        for (const TTextSegment& S : PlaceSegments(Seg, {1000, 2000}, APlace))
            R << QStringLiteral("%1(%2,%3)").arg(S.Text).arg(S.Point.X).arg(S.Point.Y);
        return R.join(' ');
    };
    // With align 3 the segments follow one another from the point, and bb is moved by the width of
    // a, 1000. With align 5 the last segment is placed first and a goes back by the width of bb,
    // 2000. An angle of 900 turns the same steps into y.
    EXPECT_EQ(At({{0, 0}, 0, 3}), "a(0,0) bb(1000,0)");
    EXPECT_EQ(At({{0, 0}, 0, 5}), "bb(0,0) a(-2000,0)");
    EXPECT_EQ(At({{0, 0}, 900, 3}), "a(0,0) bb(0,1000)");
    EXPECT_EQ(At({{0, 0}, 900, 5}), "bb(0,0) a(0,-2000)");
}

TEST(ConnPlanPages, AStripSplitOverTwoPagesKeepsItsJumperNumber)
{
    // -X1 over two pages: jumper 7 from terminal 1 to terminal 3 across the break, jumper 9 on
    // the second page only; -X2 after it with a jumper 7 of its own.
    TSymbolBlocks B = Blocks({{1, 1, 0, 0, "-X1", true, -1},
                              {1, 1, 0, 0, "-X1", true, 7},
                              {1, 1, 0, 0, "-X1", true, 7},
                              {1, 1, 0, 0, "-X1", true, 7},
                              {1, 1, 0, 0, "-X1", true, 9},
                              {1, 1, 0, 0, "-X1", true, 9},
                              {1, 1, 1, 0, "-X2", true, 7},
                              {1, 1, 1, 0, "-X2", true, 7}});
    // Used carries the open jumpers over the page break. For each page the numbers are calculated
    // first and the column is planned after it, and the first page must be finished before the
    // second is begun.
    TIntPairList Used;
    TIntPairList Prev;
    std::vector<int32_t> Next;
    CalcJumperNumbers(B, {0, 1, 2}, Used, Prev, Next);
    EXPECT_EQ(Prev.Count(), 0);
    // These are the jumpers of the blocks after this page that belong to the same strip, one entry
    // per terminal, which is why 9 appears twice. The 7 of -X2 is not among them.
    EXPECT_EQ(Next, (std::vector<int32_t>{7, 9, 9}));
    const std::vector<TJumper> First = PlanColumnJumpers({-1, 7, 7}, Prev, Next, Used);
    // Jumper 7 is drawn in two parts: within the column between terminals 1 and 2, and from
    // terminal 2, the last one it reaches here, down to the break.
    const std::vector<TJumper> FirstExpected{{TJumperMode::ToBelow, 2, 2, 1, 1},
                                             {TJumperMode::Within, 1, 2, 1, 0}};
    EXPECT_EQ(First, FirstExpected);

    CalcJumperNumbers(B, {3, 4, 5, 6, 7}, Used, Prev, Next);
    ASSERT_EQ(Prev.Count(), 1);
    EXPECT_EQ(Prev.Items(0).ID, 7);
    EXPECT_EQ(Prev.Items(0).Value, 1);
    EXPECT_TRUE(Next.empty());
    // The second strip's jumper 7 is its own: nothing arrives at -X2.
    EXPECT_EQ(Used.Count(), 0);
    const std::vector<TJumper> Second = PlanColumnJumpers({7, 9, 9}, Prev, Next, Used);
    // The arriving part has the same last value, 1, as the part that left the first page, so a
    // reader can match the two ends. Jumper 9 stays within the page and has 0.
    const std::vector<TJumper> SecondExpected{{TJumperMode::FromAbove, 0, 0, 1, 1},
                                              {TJumperMode::Within, 1, 2, 1, 0}};
    EXPECT_EQ(Second, SecondExpected);
}

TEST(ConnPlanPages, OverlappingJumpersGetDifferentLevels)
{
    struct Case {
        std::vector<int32_t> IDs;
        std::vector<int32_t> Prev, Next;
        std::vector<int32_t> Levels;
    };
    // Pairs one after the other share level 1. A pair that crosses another or lies inside it moves
    // to level 2, because the lines would otherwise run over each other. Terminals without a
    // jumper keep -1.
    const Case Cases[] = {
        {{1, 1, 2, 2}, {}, {}, {1, 1, 1, 1}},
        {{1, 2, 1, 2}, {}, {}, {1, 2, 1, 2}},
        {{1, 2, 2, 1}, {}, {}, {1, 2, 2, 1}},
        {{-1, 1, -1, 1}, {}, {}, {-1, 1, -1, 1}},
        // Arriving 2 spans from above to its terminal, over 1's pair.
        {{1, 1, 2}, {2}, {}, {2, 2, 1}},
        // Leaving 1 spans down to the column's end, over 2's pair.
        {{1, 2, 2}, {}, {1}, {1, 2, 2}},
    };
    for (const Case& C : Cases) {
        TIntPairList Prev;
        for (int32_t ID : C.Prev)
            Prev.Add(ID, 1);
        // An arriving jumper counts as beginning above the first terminal, so it takes level 1
        // before the pair 1, 1 does. A leaving one likewise blocks its level down to the end of
        // the column.
        EXPECT_EQ(CalcJumperLevels(C.IDs, Prev, C.Next, int(C.IDs.size())), C.Levels);
    }
    try {
        // The count of 3 does not agree with the two IDs given, and that is reported as an error.
        CalcJumperLevels({1, 1}, TIntPairList(), {}, 3);
        FAIL();
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), "Error calculating offsets");
    }
}

} // namespace
