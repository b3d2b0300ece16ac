// The documentation's page geometry: text splitting and heights, snapping, scaling, grids and
// the packing of symbols onto pages.

#include "tools/symboldoc/core/SymbolLayout.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

using namespace symboldoc;

namespace {

// An A3 page's usable box.
constexpr int32_t PageW = 390000, PageH = 267000;

// Makes a symbol whose size is given by X2 and Y2 alone. ANo comes back from the packing as
// SymbolHandle, by which the tests find the symbol again.
std::unique_ptr<TSymbol> Symbol(int32_t ANo, int32_t AWidth, int32_t AHeight,
                                const char* AName = "S.SYM", const char* ADescr = "Title")
{
    auto S = std::make_unique<TSymbol>();
    S->No = ANo;
    S->X2 = AWidth;
    S->Y2 = AHeight;
    S->Name = QString::fromLatin1(AName);
    S->Descr = QString::fromLatin1(ADescr);
    return S;
}

TSymbols Symbols(int ACount, int32_t AWidth, int32_t AHeight)
{
    TSymbols List;
    for (int K = 0; K < ACount; ++K)
        List.push_back(Symbol(K + 1, AWidth, AHeight));
    return List;
}

} // namespace

TEST(SymbolLayout, TextsSplitFromTheMiddleAtABreakCharacter)
{
    TLayoutSettings Settings;
    const TSymbolLayout Layout(Settings, PageW, PageH);
    const int Cw = 1000;
    const int Room9 = TextWidth(Cw, QStringLiteral("123456789"));
    // In the expected texts ^ marks the line break and ten asterisks a text that cannot be made to
    // fit. The middle is half the length rounded down: 7 of the 14 characters of RELAY_COIL_24V,
    // whose break at 6 lies just before it, but 6 of the 13 of MOTOR STARTER, whose blank is the
    // middle itself.
    const struct {
        const char *Text, *Split;
        int MaxWidth;
    } Cases[] = {
        // The "_" at position 6 stays on the left line.
        {"RELAY_COIL_24V", "RELAY_^COIL_24V", Room9},
        // A blank is dropped.
        {"MOTOR STARTERS", "MOTOR^STARTERS", Room9},
        // The middle position itself is never a break: cut there as text without one.
        {"MOTOR STARTER", "MOTOR ^STARTER", Room9},
        // Too wide without a break character: cut in the middle, not split further.
        {"ABCDEFGHIJ", "ABCDE^FGHIJ", TextWidth(Cw, QStringLiteral("ABCD"))},
        // Too short to cut.
        {"AB", "**********", Cw},
        {"ABC", "**********", 2 * Cw},
        // Less room than one character.
        {"A", "**********", Cw - 1},
        {"FITS", "FITS", Room9},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(Layout.SplitText(QString::fromLatin1(C.Text), Cw, C.MaxWidth).All,
                  QString::fromLatin1(C.Split))
            << C.Text;
    Settings.NeverBreakWords = true;
    const TSymbolLayout Whole(Settings, PageW, PageH);
    // With NeverBreakWords a text wider than its room comes back whole, neither cut nor replaced
    // by asterisks.
    EXPECT_EQ(Whole.SplitText(QStringLiteral("AB"), Cw, Cw).All, QStringLiteral("AB"));
    EXPECT_EQ(Whole.SplitText(QStringLiteral("ABCDEFGHIJ"), Cw, Cw * 4).All,
              QStringLiteral("ABCDEFGHIJ"));
}

TEST(SymbolLayout, LinesHeightsAndSnapping)
{
    EXPECT_EQ(TSplittedString{QStringLiteral("AB^CD")}.CountLines(), 3);
    EXPECT_EQ(TSplittedString{QStringLiteral("ABCD")}.CountLines(), 1);
    EXPECT_EQ(TSplittedString{QStringLiteral("AB^CDE")}.LongestStrLen(), 3);
    // Snapping goes towards zero: 7400 / 2500 is 2.96, cut to 2, giving 5000, and -7400 gives
    // -5000 where rounding down would give -7500.
    EXPECT_EQ(SnapDown(2500, 7400), 5000);
    EXPECT_EQ(SnapDown(2500, -7400), -5000);
    // A half goes to the even neighbour, so 2.5 gives 2 while 3.5 gives 4.
    EXPECT_EQ(Round(2.5), 2);
    EXPECT_EQ(Round(3.5), 4);
    TLayoutSettings Settings;
    const TSymbolLayout Layout(Settings, PageW, PageH);
    // One line each: 1800 x 1.1 + (1500 x 1.1 + 1500) + 2.5 x 1800.
    EXPECT_DOUBLE_EQ(Layout.TextBlockHeight(QStringLiteral("A"), QStringLiteral("B"), 30000),
                     1980 + 3150 + 4500);
}

TEST(SymbolLayout, SymbolsTooBigForThePageAreHalvedAndNamed)
{
    TLayoutSettings Settings;
    const TSymbolLayout Layout(Settings, PageW, PageH);
    TSymbols List;
    // A quarter just fits the page less its margins.
    const int32_t Wide = 4 * (PageW - 2 * Settings.MinHorMargin) - 1000;
    List.push_back(Symbol(1, Wide, 10000, "BIG.SYM"));
    List.push_back(Symbol(2, 20000, 20000, "SMALL.SYM"));
    Layout.ScaleSymbols(List);
    EXPECT_DOUBLE_EQ(List[0]->ScaleFactor, 0.25);
    EXPECT_EQ(List[0]->Name, QStringLiteral("BIG.SYM(1:4)"));
    EXPECT_EQ(List[0]->X2, Round(Wide * 0.25));
    EXPECT_DOUBLE_EQ(List[1]->ScaleFactor, 1);
    EXPECT_EQ(List[1]->Name, QStringLiteral("SMALL.SYM"));

    // An empty page stops halving.
    const TSymbolLayout NoRoom(Settings, 0, 0);
    TSymbols One;
    One.push_back(Symbol(1, 10000, 10000));
    // Nothing fits a page of size zero, so the halving needs an end of its own; the test asks only
    // that the factor stays above zero.
    NoRoom.ScaleSymbols(One);
    EXPECT_GT(One[0]->ScaleFactor, 0);
}

TEST(SymbolLayout, TheGridIsTheOneWithCellsClosestToSquare)
{
    TLayoutSettings Settings;
    const TSymbolLayout Layout(Settings, 300000, 200000);
    // The page is 300 x 200 mm. Six symbols in 3 x 2 get square cells of 100 x 100. Four get the
    // same grid with two cells empty, since 2 x 2 would make them 150 x 100. With one column
    // allowed, 1 x 3 gives 300 x 67, nearer to square than the 300 x 50 of 1 x 4.
    const struct {
        int MaxCols, MaxRows, Count, Cols, Rows;
    } Cases[] = {
        {6, 4, 24, 6, 4},
        {6, 4, 6, 3, 2},
        // The last row partly filled: cells 150 x 200 mm beat 300 x 200.
        {6, 4, 1, 2, 1},
        {6, 4, 4, 3, 2},
        {1, 4, 3, 1, 3},
        // Nothing holds the count: the grid stays.
        {2, 2, 9, 2, 2},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(Layout.BestGrid(C.MaxCols, C.MaxRows, C.Count), std::pair(C.Cols, C.Rows))
            << C.MaxCols << "x" << C.MaxRows << " for " << C.Count;
}

TEST(SymbolLayout, NarrowSymbolsPairInACellOnlyWhenAllowed)
{
    TLayoutSettings Settings;
    Settings.AlwaysEqualCols = false;
    const TSymbolLayout Layout(Settings, PageW, PageH);
    TSymbols List = Symbols(6, 5000, 5000);
    EXPECT_TRUE(Layout.CanPair(List, 0, 60000, 60000));
    // Entries 4 and 5 are the last two of the six; a pair needs a further entry behind it.
    EXPECT_FALSE(Layout.CanPair(List, 4, 60000, 60000)) << "no entry after the pair";
    // The two drawings take only 10000 of the 20000, so more than their bare width counts in the
    // decision.
    EXPECT_FALSE(Layout.CanPair(List, 0, 60000, 20000)) << "a cell too narrow for two";
    EXPECT_GT(Layout.PairExtra(List, 0, 3, 60000, 60000), 0);
    EXPECT_FALSE(Layout.SymbolFitsCell(*Symbol(1, 70000, 5000), 60000, 60000));
}

TEST(SymbolLayout, EverySymbolGoesOnAPageOnce)
{
    // Both ways of dividing the page must place each symbol exactly once: the set finds a symbol
    // placed twice, its final size one left out.
    for (const bool EqualCols : {true, false}) {
        TLayoutSettings Settings;
        Settings.AlwaysEqualCols = EqualCols;
        // Asks for more symbols per page than the 30 that equal columns are allowed below, so
        // there the cap and not this setting must decide.
        Settings.SymbolsPerPage = 50;
        const TSymbolLayout Layout(Settings, PageW, PageH);
        TSymbols List = Symbols(100, 20000, 15000);
        TSymPosList Out;
        const int Pages = Layout.PackPages(List, Out);
        std::set<int32_t> Seen;
        std::map<int, int> PerPage;
        for (const auto& P : Out) {
            EXPECT_TRUE(Seen.insert(P->SymbolHandle).second) << P->SymbolHandle;
            ++PerPage[P->PageNo];
            // Inside the page.
            EXPECT_GE(P->PosX, 0);
            // PosX is the left edge, so the symbol's width of 20000 is added.
            EXPECT_LE(P->PosX + 20000, PageW);
            EXPECT_LE(P->PosY, PageH);
        }
        EXPECT_EQ(Seen.size(), 100u) << EqualCols;
        // The returned number must equal the pages in use, so no page may be empty.
        EXPECT_EQ(int(PerPage.size()), Pages);
        if (EqualCols) {
            for (const auto& [Page, Count] : PerPage)
                EXPECT_LE(Count, 30) << "the generator's cap, page " << Page;
        }
    }
}

TEST(SymbolLayout, ASymbolWiderThanThePageIsAloneOnItsPage)
{
    TLayoutSettings Settings;
    const TSymbolLayout Layout(Settings, PageW, PageH);
    TSymbols List;
    List.push_back(Symbol(1, 20000, 20000));
    // Packed without ScaleSymbols first, so the symbol reaches the packing 50000 too wide; it must
    // still be placed, and neither neighbour may share its page.
    List.push_back(Symbol(2, PageW + 50000, 20000));
    List.push_back(Symbol(3, 20000, 20000));
    TSymPosList Out;
    Layout.PackPages(List, Out);
    ASSERT_EQ(Out.size(), 3u);
    int PageOfWide = -1, OnThatPage = 0;
    for (const auto& P : Out)
        if (P->SymbolHandle == 2)
            PageOfWide = P->PageNo;
    for (const auto& P : Out)
        OnThatPage += P->PageNo == PageOfWide;
    EXPECT_EQ(OnThatPage, 1);
}

TEST(SymbolLayout, AnAbortStopsBetweenPages)
{
    TLayoutSettings Settings;
    const TSymbolLayout Layout(Settings, PageW, PageH);
    TSymbols List = Symbols(100, 20000, 15000);
    TSymPosList Out;
    // The callback is true as soon as a position exists, so the first page is finished and the
    // packing stops before the second, returning 1.
    EXPECT_EQ(Layout.PackPages(List, Out, [&] { return !Out.empty(); }), 1);
    EXPECT_FALSE(Out.empty());
    EXPECT_LT(Out.size(), 100u);
}

// Narrow symbols that pair in cells beside wide ones: every symbol is placed once and stays
// inside the usable box, whatever the mix (a pair at a page's end took the next page's first
// symbol, which was then placed twice).
TEST(SymbolLayout, PairsBesideWideSymbolsStayInsideThePage)
{
    constexpr int32_t W = 230000, H = 255000;
    // The wide ones first, as two frames sort before the library's contacts.
    const struct {
        // Width and height of the wide symbols. Beside one of 180000 the box of 230000 has 50000
        // left, room for two narrow ones of 15000 before margins.
        std::vector<std::pair<int32_t, int32_t>> Wide;
        int Narrow;
    } Cases[] = {{{{160000, 16000}, {180000, 192000}}, 40},
                 {{{180000, 192000}}, 10},
                 {{{100000, 60000}}, 3},
                 {{{70000, 200000}, {70000, 20000}}, 8}};
    for (const auto& Case : Cases) {
        TLayoutSettings Settings;
        Settings.AlwaysEqualCols = false;
        const TSymbolLayout Layout(Settings, W, H);
        TSymbols List;
        std::map<int32_t, std::pair<int32_t, int32_t>> Sizes;
        for (const auto& [Width, Height] : Case.Wide) {
            const int32_t No = int32_t(List.size()) + 1;
            List.push_back(Symbol(No, Width, Height));
            Sizes[No] = {Width, Height};
        }
        for (int K = 0; K < Case.Narrow; ++K) {
            const int32_t No = int32_t(List.size()) + 1;
            List.push_back(Symbol(No, 15000, 12000));
            Sizes[No] = {15000, 12000};
        }
        TSymPosList Out;
        Layout.PackPages(List, Out);
        EXPECT_EQ(Out.size(), List.size()) << Case.Narrow << " narrow: every symbol placed";
        for (const auto& P : Out) {
            SCOPED_TRACE(testing::Message() << Case.Narrow << " narrow, symbol " << P->SymbolHandle
                                            << " on page " << P->PageNo);
            const auto [Width, Height] = Sizes[P->SymbolHandle];
            EXPECT_GE(P->PosX, 0);
            EXPECT_LE(P->PosX + Width, W);
            EXPECT_LE(P->PosY, H);
            // PosY is the upper edge, with heights counted down from it, so the lower edge is PosY
            // - Height.
            EXPECT_GE(P->PosY - Height, 0);
        }
    }
}
