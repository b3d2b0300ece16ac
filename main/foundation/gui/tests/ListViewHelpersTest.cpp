/*
 * Sorts, compares and searches the rows of a small tree list and fits the last column of a grid,
 * checking the results by row order and item pointer. The fixture fills four rows anew for each
 * test, so Item(0) to Item(3) are a10, a2, A1 and b1 until a sort moves them. Sort column and
 * direction belong to the caller and carry over from one sort call to the next.
 */
#include "foundation/gui/ListViewHelpers.h"

#include "tests/testmain/TestSupport.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Rows of (caption, sub-items...); a row may lack sub-items.
class ListViewTest : public ::testing::Test {
protected:
    ListViewTest()
    {
        FList.setColumnCount(3);
        // The row a2 has two texts in a list of three columns, which gives the tests a missing
        // sub-item; a2 and a10 tell natural order from plain text order.
        for (const QStringList& row : {QStringList{"a10", "x", "2"}, QStringList{"a2", "y"},
                                       QStringList{"A1", "x", "10"}, QStringList{"b1", "z", "1"}})
            FList.addTopLevelItem(new QTreeWidgetItem(row));
    }

    QStringList Captions() const
    {
        QStringList captions;
        for (int i = 0; i < FList.topLevelItemCount(); ++i)
            captions << FList.topLevelItem(i)->text(0);
        return captions;
    }
    QTreeWidgetItem* Item(int i) const { return FList.topLevelItem(i); }

    QTreeWidget FList;
};

} // namespace

TEST_F(ListViewTest, SortByColumnTogglesAndMovesTheMark)
{
    int sortColumn = -1;
    bool ascending = true;
    // Coming from -1, column 0 is new and the ascending flag is kept; the same column again flips
    // it. Plain text order would put a10 before a2.
    SortListViewByColumn(&FList, 0, sortColumn, ascending);
    EXPECT_EQ(sortColumn, 0);
    EXPECT_TRUE(ascending);
    EXPECT_EQ(Captions(), (QStringList{"A1", "a2", "a10", "b1"}));
    EXPECT_TRUE(FList.header()->isSortIndicatorShown());
    EXPECT_EQ(FList.header()->sortIndicatorOrder(), Qt::AscendingOrder);

    SortListViewByColumn(&FList, 0, sortColumn, ascending);
    EXPECT_FALSE(ascending);
    EXPECT_EQ(Captions(), (QStringList{"b1", "a10", "a2", "A1"}));
    EXPECT_EQ(FList.header()->sortIndicatorOrder(), Qt::DescendingOrder);

    // Another column keeps the direction; the row without that sub-item stays where it is.
    FList.setCurrentItem(Item(1));
    SortListViewByColumn(&FList, 2, sortColumn, ascending);
    EXPECT_EQ(sortColumn, 2);
    EXPECT_FALSE(ascending);
    EXPECT_EQ(FList.header()->sortIndicatorSection(), 2);
    // Row 1 held a10 before this sort; the selection follows the item, not the row number.
    EXPECT_EQ(FList.currentItem()->text(0), QStringLiteral("a10"));

    // A compare event that fails leaves the order as it was.
    const QStringList before = Captions();
    // The exception must not leave the sort call, or the test itself would fail here.
    SortListViewByColumn(&FList, 1, sortColumn, ascending,
                         [](QTreeWidgetItem*, QTreeWidgetItem*) -> int {
                             throw std::runtime_error("compare failed");
                         });
    EXPECT_EQ(Captions(), before);

    SetListViewSortMark(&FList, 1, -1);
    EXPECT_FALSE(FList.header()->isSortIndicatorShown());
}

TEST_F(ListViewTest, CompareListItems)
{
    struct Case {
        int a, b, column;
        bool ascending;
        int result;
    };
    // The value 99 is none of the expected comparison results, so finding it afterwards shows that
    // the result was left alone. That is the rule for column -1, for column 5 and for the third
    // text that a2 lacks.
    const Case cases[] = {
        {1, 0, 0, true, -1},                                           // "a2" < "a10": natural
        {1, 0, 0, false, 1},  {0, 0, 0, true, 0}, {0, 2, 2, true, -1}, // "2" < "10"
        {0, 1, 2, true, 99},  // "a2" has no second sub-item: unchanged
        {0, 1, -1, true, 99}, // no column
        {0, 1, 5, true, 99},
    };
    // The sort's texts read once compare alike, also when the column changes between cases.
    TListViewSortTexts texts;
    for (const Case& c : cases) {
        int result = 99;
        CompareListItems(Item(c.a), Item(c.b), c.column, result, c.ascending);
        EXPECT_EQ(result, c.result) << c.a << " " << c.b << " " << c.column;
        int once = 99;
        // One object serves all the cases, so texts it keeps for column 0 must not answer a case
        // that asks for column 2.
        texts.Compare(Item(c.a), Item(c.b), c.column, once, c.ascending);
        EXPECT_EQ(once, c.result) << c.a << " " << c.b << " " << c.column;
    }
    int result = 99;
    CompareListItemsDual(Item(0), Item(2), 1, result, true, 2); // "x" = "x", then "2" < "10"
    EXPECT_EQ(result, -1);
}

TEST_F(ListViewTest, FindNextItem)
{
    const QString a = QStringLiteral("A");
    EXPECT_EQ(FindNextListViewItem(&FList, nullptr, 0, false, false, false, a), Item(0));
    EXPECT_EQ(FindNextListViewItem(&FList, Item(0), 0, false, false, false, a), Item(1));
    // With the last flag set the start item itself is examined; without it the search begins at
    // the next row. The match ignores case and needs only part of the caption: A finds a10.
    EXPECT_EQ(FindNextListViewItem(&FList, Item(0), 0, false, false, true, a), Item(0));
    EXPECT_EQ(FindNextListViewItem(&FList, Item(2), 0, false, false, false, a), nullptr);
    // After A1 only b1 is left, which does not match, so the call above gives null; the wrap flag
    // continues from the top and finds a10.
    EXPECT_EQ(FindNextListViewItem(&FList, Item(2), 0, false, true, false, a), Item(0));
    EXPECT_EQ(FindNextListViewItem(&FList, nullptr, 1, true, false, false, QStringLiteral("Z")),
              Item(3));
    // A sub-item the rows lack is never matched; a wrap never loops for ever.
    EXPECT_EQ(FindNextListViewItem(&FList, Item(1), 2, true, true, false, QStringLiteral("q")),
              nullptr);
}

TEST(StringGrid, LastColumnTakesTheFreeWidth)
{
    QTableWidget grid(2, 3);
    grid.resize(600, 200);
    grid.show();
    grid.setColumnWidth(0, 100);
    grid.setColumnWidth(1, 100);
    grid.setItem(0, 2, new QTableWidgetItem(QStringLiteral("short")));
    FitStringGridLastColumn(&grid);
    // The viewport is measured rather than the grid's 600, since the row header and the frame take
    // their share; 200 is the sum of the first two columns.
    EXPECT_EQ(grid.columnWidth(2), grid.viewport()->width() - 200);

    // Now the text needs more than the free width, so it sets the column's width, which must
    // exceed the bare text.
    grid.setItem(1, 2, new QTableWidgetItem(QString(500, u'W')));
    FitStringGridLastColumn(&grid);
    EXPECT_GT(grid.columnWidth(2), grid.fontMetrics().horizontalAdvance(QString(500, u'W')));
}
