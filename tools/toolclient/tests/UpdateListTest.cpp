/*
 * Compares the entries of an existing plan with those of the current diagram and decides for each
 * item whether its pages stay, are redone or are added. TUpdateGrid groups entries by the name
 * before the colon and holds status, pages and page groups. TUpdateListviewManager shows the
 * result as rows with check boxes and derives the page ranges and action texts from it. The
 * manager reacts to a changed check box at once, so tests set check states on the rows and read
 * the outcome straight away.
 */
#include "tools/toolclient/UpdateList.h"

#include "platform/rtl/SysUtils.h"
#include "plugins/base/ToolLanguage.h"

#include <QTreeWidget>

#include <QPixmap>

#include <gtest/gtest.h>

namespace {

// Page texts by page index: page 3 is shown as entry 3, and the first entry only fills index 0.
const QStringList Numbers = {"0", "1", "2", "3", "4"};

struct UpdateListFixture : ::testing::Test {
    QTreeWidget View;
    void SetUp() override
    {
        ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        ToolStrings().SetLanguage(QStringLiteral("uk"));
    }
    // Matches the whole text of the first column and gives null when the item has no row.
    QTreeWidgetItem* Row(const char* AName)
    {
        const auto Found = View.findItems(QString::fromLatin1(AName), Qt::MatchExactly, 0);
        return Found.isEmpty() ? nullptr : Found.front();
    }
};

TEST(UpdateNames, TheItemNameIsTheTextBeforeTheFirstColon)
{
    EXPECT_EQ(TextBeforeColon(QStringLiteral("K1:L1:2")), QStringLiteral("K1"));
    EXPECT_EQ(TextBeforeColon(QStringLiteral("K1")), QStringLiteral("K1"));
    // With true, upper and lower case count as equal and the first spelling stays; with false, K1
    // and k1 are two items.
    EXPECT_EQ(ItemNamesOf({"K1:1", "k1:2", "K2"}, true), (QStringList{"K1", "K2"}));
    EXPECT_EQ(ItemNamesOf({"K1:1", "k1:2"}, false), (QStringList{"K1", "k1"}));
}

TEST(UpdateGrid, EntriesInThePlanLeaveNoneAddBothUpdateAndSharedPagesGroup)
{
    // The first list is the plan with its pages, the second the diagram. A has both entries in the
    // plan and stays, B lacks B:2 and is updated, and C is not in the plan at all and is added,
    // which is why it has no pages.
    const TUpdateGrid Grid = TUpdateGrid::Build({{"B:1", 3}, {"A:1", 1}, {"A:2", 2}, {"D:1", 2}},
                                                {"A:1", "A:2", "B:1", "B:2", "C:1", "D:1"});
    // Sorted by the plan's order: B, A, D, then C.
    EXPECT_EQ(Grid.ItemList(), (QStringList{"B", "A", "D", "C"}));
    EXPECT_EQ(Grid.GetUpdateStatus(0), usUpdate);
    EXPECT_EQ(Grid.GetUpdateStatus(1), usLeaveAsIs);
    EXPECT_EQ(*Grid.GetPages(1), (std::vector<int>{1, 2}));
    EXPECT_EQ(Grid.GetUpdateStatus(3), usAdd);
    EXPECT_FALSE(Grid.GetPages(3));
    // Items that share a page can only be redone together. The indexes follow the order above: B
    // is 0, A is 1, D is 2 and C is 3.
    const std::vector<int>& G = Grid.PageGroups();
    EXPECT_EQ(G[1], G[2]) << "A and D share page 2";
    EXPECT_NE(G[0], G[1]);
    EXPECT_NE(G[3], G[0]);
    EXPECT_NE(G[3], G[1]);
}

TEST_F(UpdateListFixture, APartialUpdateKeepsThePagesBeforeTheFirstChange)
{
    // The plan fills pages 1 to 3. A keeps pages 1 and 2, B:2 is new so page 3 is redone, and C
    // needs a new page.
    TUpdateListviewManager M(&View, 1, 3, true, {{"A:1", 1}, {"A:2", 2}, {"B:1", 3}},
                             {"A:1", "A:2", "B:1", "B:2", "C:1"}, QStringLiteral("all"),
                             QStringLiteral("none"), Numbers);
    M.Update({});
    ASSERT_EQ(View.topLevelItemCount(), 3);
    EXPECT_EQ(Row("A")->text(1), QStringLiteral("1,2"));
    EXPECT_EQ(Row("A")->text(2), GetToolString(15301));
    EXPECT_EQ(Row("B")->text(2), GetToolString(15302));
    EXPECT_EQ(Row("C")->text(1), GetToolString(15304));
    EXPECT_EQ(Row("C")->checkState(0), Qt::Checked);
    const TUpdateData D = M.GetUpdateDataPartialUpdate();
    // The kept range ends just before page 3, the first page of the first row to change.
    EXPECT_EQ(D.FLeavesAsIsPagesFrom, 1);
    EXPECT_EQ(D.FLeavesAsIsPagesTo, 2);
    EXPECT_EQ(D.FAddedPages, 1);
    EXPECT_EQ(
        M.ActionText(),
        (QStringList{Format(GetToolString(15310), {QStringLiteral("1"), QStringLiteral("2")}),
                     Format(GetToolString(15311), {QStringLiteral("3")}), GetToolString(15313)}));
    if (const QString Shots = qEnvironmentVariable("MRL_SCREENSHOT_DIR"); !Shots.isEmpty()) {
        View.resize(520, 140);
        View.show();
        EXPECT_TRUE(View.grab().save(Shots + QStringLiteral("/toolclient_update_list.png")));
    }
}

// A strip with several new terminals: its row is updated from its own page on, however many of
// its entries are new and wherever they stand.
TEST_F(UpdateListFixture, ARowWithSeveralNewEntriesIsReplacedFromItsOwnPage)
{
    // The second order puts the new entries before the old ones; the result must not depend on it.
    for (const QStringList& Diagram : {QStringList{"A:1", "B:1", "B:2", "B:3", "B:4", "C:1"},
                                       QStringList{"A:1", "B:3", "B:4", "B:1", "B:2", "C:1"}}) {
        SCOPED_TRACE(Diagram.join(u' ').toStdString());
        TUpdateListviewManager M(&View, 1, 3, true,
                                 {{"A:1", 1}, {"B:1", 2}, {"B:2", 2}, {"C:1", 3}}, Diagram,
                                 QStringLiteral("all"), QStringLiteral("none"), Numbers);
        M.Update({});
        ASSERT_EQ(View.topLevelItemCount(), 3);
        EXPECT_EQ(Row("B")->text(1), QStringLiteral("2"));
        EXPECT_EQ(Row("B")->text(2), GetToolString(15302));
        // C has no new entry, but its page 3 comes after the redone page 2, so it is updated too.
        EXPECT_EQ(Row("C")->text(2), GetToolString(15302)) << "the pages after it follow";
        const TUpdateData D = M.GetUpdateDataPartialUpdate();
        EXPECT_EQ(D.FLeavesAsIsPagesFrom, 1);
        EXPECT_EQ(D.FLeavesAsIsPagesTo, 1);
    }
}

TEST_F(UpdateListFixture, UncheckingTheOnlyChangeNeedsNoUpdateAndPageGroupsCheckTogether)
{
    // B:2 and E:2 are both new, so both rows start checked, and both items lie on page 2.
    TUpdateListviewManager M(&View, 1, 2, true, {{"A:1", 1}, {"B:1", 2}, {"E:1", 2}},
                             {"A:1", "B:1", "B:2", "E:1", "E:2"}, QStringLiteral("all"),
                             QStringLiteral("none"), Numbers);
    M.Update({});
    ASSERT_EQ(Row("B")->checkState(0), Qt::Checked);
    ASSERT_EQ(Row("E")->checkState(0), Qt::Checked);
    // B and E share page 2: the user unchecks B, E follows.
    Row("B")->setCheckState(0, Qt::Unchecked);
    // The manager answers the change of B at once; without that, the shared page would be kept for
    // one item and redone for the other.
    EXPECT_EQ(Row("E")->checkState(0), Qt::Unchecked);
    EXPECT_EQ(Row("B")->text(2), GetToolString(15300));
    EXPECT_EQ(Row("E")->text(2), GetToolString(15300));
    // With no change left, the text passed to the constructor for this case is the only action.
    EXPECT_EQ(M.ActionText(), QStringList{QStringLiteral("none")});
    EXPECT_EQ(M.CreateListOfIgnoredComponents(), (QStringList{"B", "E"}));
    // The link works from either row: checking E brings B back as well.
    Row("E")->setCheckState(0, Qt::Checked);
    EXPECT_EQ(Row("B")->checkState(0), Qt::Checked);
    EXPECT_EQ(Row("B")->text(2), GetToolString(15302));
}

TEST_F(UpdateListFixture, ARowIgnoredBeforeStartsUncheckedAndKeepsItsNoteOnlyAfterTheFirstChange)
{
    TUpdateListviewManager M(&View, 1, 3, false, {{"A:1", 1}, {"B:1", 2}, {"C:1", 3}},
                             {"A:1", "A:2", "B:1", "B:2", "C:1", "C:2"}, QStringLiteral("all"),
                             QStringLiteral("none"), Numbers);
    // These names were ignored earlier. All three items have a new entry, so without the list A
    // and C would need an update like B.
    M.Update({"A", "C"});
    EXPECT_EQ(Row("A")->checkState(0), Qt::Unchecked);
    EXPECT_EQ(Row("A")->text(2), GetToolString(15300));
    EXPECT_EQ(Row("A")->text(3), QString()) << "before the first row to update";
    EXPECT_EQ(Row("C")->text(2), GetToolString(15300));
    // B on page 2 is the first row to update. C on page 3 comes after it and gets the note, while
    // A on page 1 lies before it and gets none.
    EXPECT_EQ(Row("C")->text(3), GetToolString(15314));
    // The unchecked rows A and C are listed along with B, so this list does not follow the check
    // boxes here.
    EXPECT_EQ(M.CreateListOfSelectedComponents(), (QStringList{"A", "B", "C"}));
}

} // namespace
