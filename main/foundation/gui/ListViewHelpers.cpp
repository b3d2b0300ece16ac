/*
 * Sorts, compares and searches the top-level rows of a tree widget, and sizes a grid's last
 * column. A header click goes through SortListViewByColumn, which moves the arrow, sorts a copy of
 * the item pointers and only then rebuilds the rows. The comparisons get their texts through
 * ColumnText and leave the result alone when one is missing, so the caller's starting value
 * counts.
 */
#include "foundation/gui/ListViewHelpers.h"

#include "foundation/gui/UiHelpers.h"

#include "foundation/TextUtils.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QTreeWidget>

#include <algorithm>
#include <vector>

namespace {

// The text a column shows for an item; false when the item has no such sub-item.
bool ColumnText(const QTreeWidgetItem* item, int column, String& text)
{
    if (column < 0 || column >= item->columnCount())
        return false;
    text = item->text(column);
    return true;
}

} // namespace

void SetListViewSortMark(QTreeWidget* listView, int column, int direction)
{
    QHeaderView* header = listView->header();
    if (direction < 0) {
        // The indicator may already belong to another column, whose arrow must stay.
        if (header->sortIndicatorSection() == column)
            header->setSortIndicatorShown(false);
        return;
    }
    header->setSortIndicator(column, direction == 0 ? Qt::DescendingOrder : Qt::AscendingOrder);
    header->setSortIndicatorShown(true);
}

void SortListViewByColumn(QTreeWidget* listView, int clicked, int& sortColumn, bool& ascending,
                          const TListViewCompare& compare)
{
    if (clicked == sortColumn) {
        ascending = !ascending;
    } else {
        // Below 0 no column has been sorted yet, so there is no old arrow to clear.
        if (sortColumn >= 0)
            SetListViewSortMark(listView, sortColumn, -1);
        sortColumn = clicked;
    }
    SetListViewSortMark(listView, sortColumn, ascending ? 1 : 0);

    const THourglass hourglass;
    const int column = sortColumn;
    const bool up = ascending;
    TListViewSortTexts texts;
    const TListViewCompare order =
        compare ? compare : [column, up, &texts](QTreeWidgetItem* a, QTreeWidgetItem* b) {
            // Starts at 0 because Compare leaves it untouched when a text is missing.
            int result = 0;
            texts.Compare(a, b, column, result, up);
            return result;
        };
    std::vector<QTreeWidgetItem*> items;
    for (int i = 0; i < listView->topLevelItemCount(); ++i)
        items.push_back(listView->topLevelItem(i));
    // Only this copy is sorted, so the tree keeps its rows if compare throws.
    std::vector<QTreeWidgetItem*> sorted = items;
    try {
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&](QTreeWidgetItem* a, QTreeWidgetItem* b) { return order(a, b) < 0; });
    } catch (...) {
        return; // the items have not been touched
    }
    if (sorted == items)
        return;
    // Taking the rows out drops the selection and the current item, so both are noted first.
    QTreeWidgetItem* current = listView->currentItem();
    std::vector<QTreeWidgetItem*> selected;
    for (QTreeWidgetItem* item : listView->selectedItems())
        selected.push_back(item);
    // takeTopLevelItem hands each item over without deleting it; the pointers in sorted bring them
    // all back below.
    while (listView->topLevelItemCount() > 0)
        listView->takeTopLevelItem(0);
    listView->addTopLevelItems(QList<QTreeWidgetItem*>(sorted.begin(), sorted.end()));
    for (QTreeWidgetItem* item : selected)
        item->setSelected(true);
    // NoUpdate moves the current item without changing the selection just restored.
    if (current)
        listView->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
}

void CompareListItems(QTreeWidgetItem* item1, QTreeWidgetItem* item2, int column, int& result,
                      bool ascending)
{
    String text1, text2;
    if (!ColumnText(item1, column, text1) || !ColumnText(item2, column, text2))
        return;
    result = ascending ? NaturalCompare(text1, text2) : NaturalCompare(text2, text1);
}

const std::optional<String>& TListViewSortTexts::Text(QTreeWidgetItem* item, int column)
{
    if (column != FColumn) {
        FTexts.clear();
        FColumn = column;
    }
    // An item without the column keeps an empty entry, so it too is looked up only once. Texts
    // stay as first read until another column is asked for.
    auto [it, added] = FTexts.try_emplace(item);
    String text;
    if (added && ColumnText(item, column, text))
        it->second = std::move(text);
    return it->second;
}

void TListViewSortTexts::Compare(QTreeWidgetItem* item1, QTreeWidgetItem* item2, int column,
                                 int& result, bool ascending)
{
    // Both references stay valid: inserting into an unordered_map does not move its elements, and
    // the second call uses the same column, so it does not clear the map.
    const std::optional<String>& text1 = Text(item1, column);
    const std::optional<String>& text2 = Text(item2, column);
    if (!text1 || !text2)
        return;
    result = ascending ? NaturalCompare(*text1, *text2) : NaturalCompare(*text2, *text1);
}

void CompareListItemsDual(QTreeWidgetItem* item1, QTreeWidgetItem* item2, int column, int& result,
                          bool ascending, int secondColumn)
{
    CompareListItems(item1, item2, column, result, ascending);
    // When the first column is missing, result is still the caller's value, and the second column
    // is consulted only if that is 0.
    if (result == 0)
        CompareListItems(item1, item2, secondColumn, result, ascending);
}

QTreeWidgetItem* FindNextListViewItem(QTreeWidget* listView, QTreeWidgetItem* start, int column,
                                      bool contains, bool wrap, bool includeStart,
                                      const String& text)
{
    const int count = listView->topLevelItemCount();
    const int startIndex = start ? listView->indexOfTopLevelItem(start) : -1;
    // With 5 rows, start at row 3, wrap and no includeStart, n runs from 4 to 8 and visits rows 4,
    // 0, 1, 2, 3: the start row comes last. An empty list never reaches the modulo.
    const int first = startIndex < 0 ? 0 : (includeStart ? startIndex : startIndex + 1);
    // Rows from first to the end, then, with wrap, from the top up to where the search began.
    const int last = wrap && startIndex >= 0 ? first + count : count;
    for (int n = first; n < last; ++n) {
        QTreeWidgetItem* item = listView->topLevelItem(n % count);
        String value;
        if (!ColumnText(item, column, value))
            continue;
        if (contains ? value.contains(text, Qt::CaseInsensitive)
                     : value.startsWith(text, Qt::CaseInsensitive))
            return item;
    }
    return nullptr;
}

void FitStringGridLastColumn(QTableWidget* grid)
{
    const int last = grid->columnCount() - 1;
    if (last < 0)
        return;
    int widest = 0;
    for (int row = 0; row < grid->rowCount(); ++row)
        if (const QTableWidgetItem* item = grid->item(row, last))
            widest = std::max(widest, grid->fontMetrics().horizontalAdvance(item->text()));
    int others = 0;
    for (int column = 0; column < last; ++column)
        others += grid->columnWidth(column);
    // With a viewport of 300 and other columns of 220, 80 is free; a widest text of 100 still gets
    // 108. The free width may be negative, and then the text decides.
    const int free = grid->viewport()->width() - others;
    // Room for the cell's own margins.
    grid->setColumnWidth(last, std::max(widest + 8, free));
}
