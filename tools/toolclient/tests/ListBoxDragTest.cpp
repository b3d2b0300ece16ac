/*
 * Reorders list items by drag and drop without mouse events. The fixture fills the list with A to
 * D and counts the move notifications; Start selects rows and begins a drag, and DropOn then
 * finishes it on a row.
 */
#include "tools/toolclient/ListBoxDrag.h"

#include <gtest/gtest.h>

namespace {

QStringList Texts(const QListWidget& AList)
{
    QStringList T;
    for (int K = 0; K < AList.count(); ++K)
        T.append(AList.item(K)->text());
    return T;
}

struct Drag : ::testing::Test {
    TListBoxDrag List;
    int Moved = 0;
    void SetUp() override
    {
        List.addItems({"A", "B", "C", "D"});
        List.SetEnableItemDragging(true);
        List.OnItemMoved = [this] { ++Moved; };
    }
    void Start(const std::vector<int>& ASelected)
    {
        List.clearSelection();
        for (const int K : ASelected)
            List.item(K)->setSelected(true);
        // NoUpdate keeps the selection just made; a plain change of the current row could replace
        // it.
        List.setCurrentRow(ASelected.front(), QItemSelectionModel::NoUpdate);
        List.BeginItemDrag();
    }
};

TEST_F(Drag, DroppingAnItemOnItselfChangesNothing)
{
    Start({1});
    EXPECT_EQ(List.DraggedItemIndex(), 1);
    List.DropOn(1);
    EXPECT_EQ(Texts(List), (QStringList{"A", "B", "C", "D"}));
    EXPECT_EQ(Moved, 0);
}

TEST_F(Drag, TwoItemsBelowTheLastGoToTheEndInOrderWithTheLastSelected)
{
    Start({0, 2});
    // A row of -1 means below the last item. A and C leave rows 0 and 2, B and D close up, and the
    // two arrive at rows 2 and 3 in their old order.
    List.DropOn(-1);
    EXPECT_EQ(Texts(List), (QStringList{"B", "D", "A", "C"}));
    EXPECT_EQ(List.currentRow(), 3);
    EXPECT_GT(Moved, 0);
}

TEST_F(Drag, SelectedItemsMoveBeforeTheTargetAndAnItemOfPlaceholderSpacesGoesLikeOne)
{
    // This row of 28 spaces stands at index 4 and was never dragged, yet the drop removes it as if
    // it were a placeholder: only the four letters remain.
    List.addItem(QString(28, u' '));
    Start({3});
    List.DropOn(1);
    EXPECT_EQ(Texts(List), (QStringList{"A", "D", "B", "C"}));
    EXPECT_EQ(List.currentRow(), 1);
    EXPECT_EQ(Moved, 2) << "once per removed placeholder";
    // Without item dragging no drag starts.
    List.SetEnableItemDragging(false);
    List.BeginItemDrag();
    EXPECT_EQ(List.DraggedItemIndex(), -1);
}

} // namespace
