#pragma once

// List views (QTreeWidget in report style: column 0 is an item's caption, column k its sub-item
// k - 1) and string grids (QTableWidget).

#include "platform/rtl/Types.h"

#include <functional>
#include <optional>
#include <unordered_map>

class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

// Shows the sort arrow of the column: direction 1 ascending, 0 descending; -1 clears it when
// that column has it.
void SetListViewSortMark(QTreeWidget* listView, int column, int direction);

// The list view's compare event: negative, 0 or positive as item 1 sorts before, with or after
// item 2.
using TListViewCompare = std::function<int(QTreeWidgetItem* item1, QTreeWidgetItem* item2)>;
// A click on a column header: the sort column's second click reverses the direction, another
// column becomes the sort column (its old arrow goes) with the direction kept; the arrow is
// set and the items are sorted by compare (CompareListItems on the sort column when none is
// given) under the hourglass. The sort is stable; when compare fails the order stays as it was.
void SortListViewByColumn(QTreeWidget* listView, int clicked, int& sortColumn, bool& ascending,
                          const TListViewCompare& compare = nullptr);

// Natural order (NaturalCompare) of the captions (column 0) or of the sub-items column - 1;
// reversed when not ascending. A column below 0, or a sub-item that one of the items lacks,
// leaves the result unchanged.
void CompareListItems(QTreeWidgetItem* item1, QTreeWidgetItem* item2, int column, int& result,
                      bool ascending);
// CompareListItems for the comparisons of one sort: each item's text of the column is read once
// (the sort compares every item many times, and reading a text copies it out of the view).
class TListViewSortTexts {
public:
    void Compare(QTreeWidgetItem* item1, QTreeWidgetItem* item2, int column, int& result,
                 bool ascending);

private:
    const std::optional<String>& Text(QTreeWidgetItem* item, int column);
    int FColumn = -1;
    std::unordered_map<const QTreeWidgetItem*, std::optional<String>> FTexts;
};
// The same on the second column when the first gives 0.
void CompareListItemsDual(QTreeWidgetItem* item1, QTreeWidgetItem* item2, int column, int& result,
                          bool ascending, int secondColumn);

// The next top-level item after start (from the first with includeStart, or when start is
// nullptr) whose caption (column 0) or sub-item column - 1 begins with the text, or contains it,
// ignoring case; with wrap the search goes on from the first item up to start. nullptr when none.
QTreeWidgetItem* FindNextListViewItem(QTreeWidget* listView, QTreeWidgetItem* start, int column,
                                      bool contains, bool wrap, bool includeStart,
                                      const String& text);

// Widens the last column to its widest text and to the grid's free width.
void FitStringGridLastColumn(QTableWidget* grid);
