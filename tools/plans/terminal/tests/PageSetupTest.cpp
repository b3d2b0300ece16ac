// A page set up for drawing: where its row lands on the page and what each column is drawn with.

#include "SymbolRowFixture.h"

#include "tools/plans/terminal/PageSetup.h"

namespace {

using namespace termplan;
using namespace termplan::testing;

// Builds a page of three terminals, each joined by one line to a symbol in the second column, and
// checks the geometry TSymbolRowPageLayout derives from it. SetUp fills and prepares the columns
// before the page is made from them. Each test then sets the row direction and text options in
// Config and only afterwards calls Layout, which hands Config to the layout. The results compared
// are page points, the usable rectangle and the parameters of both columns.
class PageSetupTest : public TwoColumnsTest {
protected:
    TCConnLineList Lines{QStringLiteral("TERM/EXT"), true};
    plan::TKvnSymbolList Cables{true};
    std::unique_ptr<TCSymbolRowPage> Page;
    const TRect Place{10000, 200000, 290000, 10000};

    void SetUp() override
    {
        TwoColumnsTest::SetUp();
        Config.SpaceBetweenLines = 2500;
        Config.HeadlineHeight = 3000;
        for (int I = 0; I < 3; ++I) {
            AddBox(Terms, {}, {{1000}}, 4000, bstTerminal, 0, -1, QStringLiteral("-X1"));
            AddBox(Ext, {{2000 + 3000 * I}}, {}, 8000, bstOther, 0, -1,
                   QStringLiteral("-K%1").arg(I));
            // An index of -1 marks the line as having no cable, so no cable takes room in the gap.
            Lines.Add(I, 0, 0, I, 0, 0, QString(), QString(), nullptr)->Info().CableIndex = -1;
        }
        PrepareSymbolRows({&Terms, &Ext}, {}, {&Lines}, 0);
        Page = std::make_unique<TCSymbolRowPage>(
            TCSymBoxListArray{&Terms, &Ext}, TCConnLineListArray{&Lines}, std::vector<int>{0, 0},
            std::vector<int>{3, 3}, std::vector<int32_t>{}, -1, Config, true);
    }
    TSymbolRowPageLayout Layout()
    {
        TCSymbolColumnsRec Symbols;
        Symbols.CableSymbols = {&Cables};
        return TSymbolRowPageLayout(*Page, Symbols, {TLineOptions{}}, Config, Place, {}, {});
    }
};

TEST_F(PageSetupTest, RowsTopToBottomStartAtTheLowerLeftInsideTheMargins)
{
    Config.TopToBottom = true;
    const TSymbolRowPageLayout L = Layout();
    EXPECT_EQ(L.TextColumnWidthLeft(), 0) << "no text columns without text manipulation";
    // The lower edge moves up by 5000 to 15000, and the upper edge comes down by 11000 to 189000.
    // Their difference is the column height of 174000 checked below.
    EXPECT_EQ(L.PlaceRectRel(), (TRect{10000, 200000 - 5000 - 6000, 290000, 15000}));
    EXPECT_EQ(L.ToPage(0, 0), (TPoint{10000, 15000}));
    EXPECT_EQ(L.ToPage(1000, 2000), (TPoint{11000, 17000}));

    const TDrawColumnParams First = L.ColumnParams(0), Last = L.ColumnParams(1);
    EXPECT_EQ(First.ColumnKind, 1);
    EXPECT_EQ(First.NextColumnKind, 2);
    EXPECT_EQ(First.Height, 189000 - 15000);
    EXPECT_EQ(First.XStart, 0);
    EXPECT_EQ(Last.XStart, First.ColumnWidth);
    EXPECT_EQ(First.ColumnWidth + Last.ColumnWidth, 280000);
    EXPECT_EQ(First.LineWidth, L.LineWidths()[0]);
    // NextLineWidth belongs to the gap behind the following column, while LineWidth is the gap
    // directly behind this one.
    EXPECT_EQ(First.NextLineWidth, 0) << "the second of two columns has no gap after it";
    // ASSERT ends the test on a null pointer, before the next line reads through it.
    ASSERT_NE(First.LineOffsets, nullptr);
    EXPECT_EQ(First.LineOffsets->Count(), 3);
    EXPECT_EQ(Last.ConnLines, nullptr);
    EXPECT_EQ(Last.LineWidth, 0);
}

TEST_F(PageSetupTest, RowsLeftToRightRunUpFromTheBottomAndInFromTheRightEdge)
{
    Config.TopToBottom = false;
    // Both switches matter: without text manipulation the text columns are 0 wide, and terminal
    // names alone take no column beside the terminals, so the article text is made visible too.
    Config.AllowTextManipulation = true;
    Config.VisibleTexts.TermArticle = true;
    const TSymbolRowPageLayout L = Layout();
    // "-X1" beside the terminals, the symbols' names beside the last column.
    EXPECT_EQ(L.TextColumnWidthLeft(), 3 * 1400 + 10000 + 800);
    EXPECT_EQ(L.TextColumnWidthRight(), 3 * 1400 + 10000 + 800);
    EXPECT_EQ(L.ToPage(0, 0), (TPoint{290000 - 5000, 10000 + 15000}));
    // The column axis runs up the page, the row axis to the left.
    EXPECT_EQ(L.ToPage(1000, 2000), (TPoint{290000 - 5000 - 2000, 10000 + 15000 + 1000}));
    // The rectangle is turned with the rows: its left and right are the page's lower and upper
    // edge, 10000 and 200000, each moved in by a text column to 25000 and 185000. The two column
    // widths share the 160000 between them.
    EXPECT_EQ(L.PlaceRectRel().Left, 10000 + 15000);
    EXPECT_EQ(L.PlaceRectRel().Right, 200000 - 15000);
    EXPECT_EQ(L.ColumnParams(0).ColumnWidth + L.ColumnParams(1).ColumnWidth,
              200000 - 10000 - 2 * 15000);
}

} // namespace
