// Paging of a terminal plan's symbol row.

#include "SymbolRowFixture.h"

#include "tools/plans/terminal/RowPages.h"

#include "tools/plans/core/PlanDebug.h"

namespace {

using namespace termplan;
using namespace termplan::testing;

// Pages two columns, terminals on the left and external symbols on the right, with one gap of
// lines between them. Tests fill the columns and Lines by index and then read which boxes, lines
// and jumpers each page took.
class RowPagesTest : public TwoColumnsTest {
protected:
    TCConnLineList Lines{QStringLiteral("TERM/EXT"), true};

    void TearDown() override
    {
        // The switch is shared by the whole process and one test sets it, so it's reset here,
        // where it also happens after a failed assertion.
        plan::DebugSwitches().OneGroup = false;
        TwoColumnsTest::TearDown();
    }
    // Adds a terminal 4000 high and returns its index for use in Lines. A wired one has a single
    // pin 1000 below its top, on the side of the gap; an unwired one has no pins. AJumper -1 means
    // no jumper, and equal numbers join neighbouring terminals.
    int Term(const String& AStrip, int AStripNo, bool AWired = true, int AJumper = -1)
    {
        const int i =
            AddBox(Terms, {}, AWired ? std::vector<PinSpec>{{1000}} : std::vector<PinSpec>{}, 4000,
                   bstTerminal, AStripNo, -1, AStrip);
        Terms[i]->SubGroups.IDLaske = AJumper;
        return i;
    }
    std::vector<std::unique_ptr<TCSymbolRowPage>> AllPages(int32_t AHeight)
    {
        // The rows are prepared from the filled columns before the pager is built, so boxes and
        // lines must all be added before this call.
        PrepareSymbolRows({&Terms, &Ext}, {}, {&Lines}, 0);
        TSymbolRowPages pages({&Terms, &Ext}, {&Lines}, {TLineOptions{}}, -1, Config);
        std::vector<std::unique_ptr<TCSymbolRowPage>> result;
        TRect rect;
        rect.Top = AHeight;
        rect.Bottom = 0;
        while (auto page = pages.NextPage(rect)) {
            result.push_back(std::move(page));
            // NextPage returns null at the end. If it never did, this limit turns an endless loop
            // into a wrong page count.
            if (result.size() > 1000)
                break;
        }
        return result;
    }
    static std::vector<String> Ids(const TCSymBoxList& AColumn)
    {
        std::vector<String> ids;
        for (int i = 0; i < AColumn.Count(); ++i)
            ids.push_back(AColumn[i]->ID);
        return ids;
    }
};

TEST_F(RowPagesTest, PlanThatFitsIsOnePage)
{
    for (int i = 0; i < 4; ++i) {
        Term(QStringLiteral("-X1"), 0);
        AddBox(Ext, {{2000}}, {}, 8000, bstOther, 0, -1, QStringLiteral("-K%1").arg(i));
        // The first two numbers are the left box and its pin, the fourth and fifth the right box
        // and its pin.
        Lines.Add(i, 0, 0, i, 0, 0, QString(), QString(), nullptr);
    }
    const auto pages = AllPages(1000000);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0]->SymBoxListArray()[0]->Count(), 4);
    EXPECT_EQ(pages[0]->SymBoxListArray()[1]->Count(), 4);
    EXPECT_EQ(pages[0]->ConnLineListArray()[0]->Count(), 4);
    EXPECT_EQ(pages[0]->DebugStr(), QStringLiteral("(0,0)-(3,3)"));
    for (int i = 0; i < Lines.Count(); ++i)
        EXPECT_TRUE(Lines[i]->HasBeenDrawn);
    // Lines run level across the gap.
    const auto& p = pages[0]->Placements().PlacementsArray();
    // The pins are 1000 and 2000 below the tops of their boxes, so the line is level only if the
    // terminal starts 1000 further along than its symbol.
    EXPECT_EQ(p[0][0] + 1000, p[1][0] + 2000);

    // With everything in one group there is nothing to split, so even a page of height 1 takes the
    // whole plan.
    plan::DebugSwitches().OneGroup = true;
    EXPECT_EQ(AllPages(1).size(), 1u);
}

TEST_F(RowPagesTest, NewStripStartsAPageAndASymbolOnTwoPagesIsRepeated)
{
    Config.NewPageOnNewTermRow = true;
    Term(QStringLiteral("-X1"), 0);
    // Has no line to hold it, but stays on the first page with its strip.
    Term(QStringLiteral("-X1"), 0, false);
    Term(QStringLiteral("-X2"), 1);
    Term(QStringLiteral("-X2"), 1);
    AddBox(Ext, {{1000}, {5000}}, {}, 8000, bstOther, 0, -1, QStringLiteral("-K1"));
    AddBox(Ext, {{1000}}, {}, 8000, bstOther, 0, -1, QStringLiteral("-K2"));
    Lines.Add(0, 0, 0, 0, 0, 0, QString(), QString(), nullptr);
    // Ties the second strip to K1's second pin, so K1 is needed on both pages.
    Lines.Add(2, 0, 0, 0, 1, 1, QString(), QString(), nullptr);
    Lines.Add(3, 0, 0, 1, 0, 0, QString(), QString(), nullptr);
    const auto pages = AllPages(1000000);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0]->GlobalIndexes()[0].AsArray(), (TIntArray{0, 1}));
    EXPECT_EQ(pages[0]->GlobalIndexes()[1].AsArray(), (TIntArray{0}));
    EXPECT_EQ(pages[1]->GlobalIndexes()[0].AsArray(), (TIntArray{2, 3}));
    // -K1 is wired to -X1 and -X2: repeated at the top of the second page.
    EXPECT_EQ(pages[1]->GlobalIndexes()[1].AsArray(), (TIntArray{0, 1}));
    EXPECT_EQ(Ids(*pages[1]->SymBoxListArray()[1]),
              (std::vector<String>{QStringLiteral("-K1*"), QStringLiteral("-K2")}));
    // The mark is set on the column's own box too, not just on the copy whose ID ends in a star.
    EXPECT_TRUE(Ext[0]->Duplet);
    EXPECT_EQ(pages[1]->ConnLineListArray()[0]->Count(), 2);
}

TEST_F(RowPagesTest, SmallPagesKeepGroupsAndPageEveryColumn)
{
    // Wired pairs, then a symbol of its own after the last terminal.
    for (int i = 0; i < 6; ++i) {
        Term(QStringLiteral("-X1"), 0);
        AddBox(Ext, {{2000}}, {}, 8000, bstOther, 0, -1, QStringLiteral("-K%1").arg(i));
        Lines.Add(i, 0, 0, i, 0, 0, QString(), QString(), nullptr);
    }
    AddBox(Ext, {}, {}, 8000, bstOther, 0, -1, QStringLiteral("-H1"));
    // Three symbols of 8000 fit into 30000 and a fourth would need 32000, so seven symbols take at
    // least three pages.
    const auto pages = AllPages(30000);
    ASSERT_GE(pages.size(), 3u);
    // Indexes are gathered in page order, so comparing them with a plain count shows that no box
    // is lost, repeated or moved.
    std::vector<int> seenTerms, seenExt;
    for (const auto& page : pages) {
        for (const int t : page->GlobalIndexes()[0].Values())
            seenTerms.push_back(t);
        for (const int e : page->GlobalIndexes()[1].Values())
            seenExt.push_back(e);
        // Each terminal stands with its symbol.
        EXPECT_EQ(page->GlobalIndexes()[0].Count(), page->ConnLineListArray()[0]->Count())
            << page->DebugStr().toStdString();
    }
    EXPECT_EQ(seenTerms, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // The symbol after the last terminal is on a page too.
    EXPECT_EQ(seenExt, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
}

TEST_F(RowPagesTest, BoxesLeftInAColumnThatTookNoneAreStillPaged)
{
    Term(QStringLiteral("-X1"), 0, false);
    AddBox(Ext, {}, {}, 10000, bstOther, 0, -1, QStringLiteral("-K1"));
    // The symbol would fit a page of 12000 by itself, but the first page takes only the terminal.
    // Paging has to go on until both columns are used up, not stop with the last terminal.
    const auto pages = AllPages(12000);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0]->GlobalIndexes()[0].AsArray(), (TIntArray{0}));
    EXPECT_EQ(pages[0]->GlobalIndexes()[1].Count(), 0);
    EXPECT_EQ(pages[1]->GlobalIndexes()[1].AsArray(), (TIntArray{0}));
}

TEST_F(RowPagesTest, JumpersOverThePageEndKeepTheirNumbers)
{
    Term(QStringLiteral("-X1"), 0, false, 7);
    Term(QStringLiteral("-X1"), 0, false, 7);
    Term(QStringLiteral("-X2"), 1, false, 8);
    // A height of 8000 leaves one terminal on each page, which cuts jumper 7 between the first and
    // second.
    const auto pages = AllPages(8000);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_TRUE(pages[0]->LaskerBefore()[0].empty());
    EXPECT_EQ(pages[0]->LaskerAfter()[0].AsArray(), (TIntArray{7}));
    ASSERT_EQ(pages[1]->LaskerBefore()[0].size(), 1u);
    // The pair is the jumper's ID and the number it carries over the page end. Jumper 7 ends on
    // this page, so nothing runs on after it.
    EXPECT_EQ(pages[1]->LaskerBefore()[0][0], (std::pair<int, int>{7, 1}));
    EXPECT_TRUE(pages[1]->LaskerAfter()[0].AsArray().empty());
    EXPECT_TRUE(pages[2]->LaskerBefore()[0].empty());
    EXPECT_TRUE(pages[0]->LaskerBefore()[1].empty());
}

TEST_F(RowPagesTest, NewStripOnAPageForgetsCarriedJumpers)
{
    Term(QStringLiteral("-X1"), 0, false, 5);
    Term(QStringLiteral("-X2"), 1, false, 9);
    Term(QStringLiteral("-X2"), 1, false, 9);
    PrepareSymbolRows({&Terms, &Ext}, {}, {&Lines}, 0);
    // Built by hand to take in terminals 0 and 1 and no external symbol. Terminal 2, the other end
    // of jumper 9, stays outside, so that jumper is open at the page end.
    TCSymbolRowPage page({&Terms, &Ext}, {&Lines}, {0, -1}, {2, 0}, {}, -1, Config, true);
    // Jumper 7 arrives with number 3. ContinueJumpers changes this list in place, ready for the
    // next page, and 9 gets 3 + 1 = 4.
    std::vector<TJumperList> used = {{{7, 3}}, {}};
    page.ContinueJumpers({&Terms, &Ext}, used);
    EXPECT_EQ(page.LaskerBefore()[0], (TJumperList{{7, 3}}));
    EXPECT_EQ(page.LaskerAfter()[0].AsArray(), (TIntArray{9}));
    // Jumper 7 came in with -X1 and is forgotten where -X2 starts; -X2's jumper runs on with
    // the next free number.
    EXPECT_EQ(used[0], (TJumperList{{9, 4}}));
}

TEST_F(RowPagesTest, ShrinkLoopsThatRunOutSayTimeOutAndThePageOverflows)
{
    // One symbol wired to the first and the last terminal makes the strip one group, far taller
    // than the page: each shrink drops one terminal.
    constexpr int N = 5200;
    for (int i = 0; i < N; ++i)
        Term(QStringLiteral("-X1"), 0, i == 0 || i == N - 1);
    AddBox(Ext, {{1000}, {2000}}, {}, 8000, bstOther, 0, -1, QStringLiteral("-K1"));
    Lines.Add(0, 0, 0, 0, 0, 0, QString(), QString(), nullptr);
    Lines.Add(N - 1, 0, 0, 0, 1, 1, QString(), QString(), nullptr);
    PrepareSymbolRows({&Terms, &Ext}, {}, {&Lines}, 0);
    TSymbolRowPages pages({&Terms, &Ext}, {&Lines}, {TLineOptions{}}, -1, Config);
    std::vector<String> said;
    // The callback collects the messages in order; both are expected, one from each shrink loop
    // that gives up.
    pages.SetTimeOutProc([&said](const String& AText) { said.push_back(AText); });
    TRect rect;
    rect.Top = 30000;
    rect.Bottom = 0;
    const auto page = pages.NextPage(rect);
    ASSERT_TRUE(page);
    EXPECT_EQ(said, (std::vector<String>{QStringLiteral("Time out (200,1)"),
                                         QStringLiteral("Timeout (detailed)")}));
    EXPECT_TRUE(pages.LastPageOverflows());
    // 40 terminals of 4000 need 160000, well over the page's 30000. The page is still returned, so
    // a caller has to ask LastPageOverflows to learn that it doesn't fit. A much smaller N could
    // let the loops finish and the messages would not come.
    EXPECT_EQ(page->GlobalIndexes()[0].Count(), 40);
}

} // namespace
