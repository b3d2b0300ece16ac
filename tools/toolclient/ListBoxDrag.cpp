/*
 * Reorders the selected items of a list by drag and drop within that list. The current row is
 * noted when a drag starts, because scrolling during the drag changes it, and is reset to -1 once
 * the drag ends. A drop works on item texts alone: new items are inserted at the target first, and
 * the old rows are deleted afterwards.
 */
#include "tools/toolclient/ListBoxDrag.h"

#include <QDropEvent>

#include <algorithm>

namespace {

// Stands where a moved item was until the move is done.
const QString Placeholder = QString(28, u' ');

} // namespace

TListBoxDrag::TListBoxDrag(QWidget* AParent) : QListWidget(AParent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void TListBoxDrag::SetEnableItemDragging(bool AOn)
{
    // Switching off changes only the flag; the enter and move handlers then refuse drags.
    FEnableItemDragging = AOn;
    if (AOn) {
        setDragEnabled(true);
        setAcceptDrops(true);
        setDragDropMode(QAbstractItemView::InternalMove);
    }
}

void TListBoxDrag::BeginItemDrag()
{
    FDraggedItemIndex = FEnableItemDragging ? currentRow() : -1;
}

void TListBoxDrag::startDrag(Qt::DropActions ASupportedActions)
{
    BeginItemDrag();
    // Returns only when the drag is over, so dropEvent still sees the start row.
    QListWidget::startDrag(ASupportedActions);
    FDraggedItemIndex = -1;
}

void TListBoxDrag::dragEnterEvent(QDragEnterEvent* AEvent)
{
    if (FEnableItemDragging && AEvent->source() == this)
        AEvent->acceptProposedAction();
    else
        AEvent->ignore();
}

void TListBoxDrag::dragMoveEvent(QDragMoveEvent* AEvent)
{
    if (!FEnableItemDragging || AEvent->source() != this)
        return AEvent->ignore();
    // In the lowest 20 pixels the list scrolls: up left of the middle, down right of it.
    const QPoint At = AEvent->position().toPoint();
    // With a viewport 200 high this starts below y 180. NoUpdate moves the current row without
    // touching the selection, which DropOn needs later.
    if (At.y() > viewport()->height() - 20 && count() > 0) {
        const int Step = At.x() < viewport()->width() / 2 ? -1 : 1;
        setCurrentRow(std::clamp(currentRow() + Step, 0, count() - 1),
                      QItemSelectionModel::NoUpdate);
    }
    AEvent->acceptProposedAction();
}

void TListBoxDrag::dropEvent(QDropEvent* AEvent)
{
    if (AEvent->source() != this)
        return AEvent->ignore();
    const QListWidgetItem* Target = itemAt(AEvent->position().toPoint());
    // The list moves the items itself: the view must not move them again.
    AEvent->setDropAction(Qt::IgnoreAction);
    AEvent->accept();
    DropOn(Target ? row(Target) : -1);
}

void TListBoxDrag::DropOn(int ATarget)
{
    if (FDraggedItemIndex == -1 || FDraggedItemIndex == ATarget)
        return;
    QStringList Moving;
    // Placeholders keep the row numbers valid until the insert: with B of A, B, C, D dropped on D
    // (row 3), the list becomes A, blank, C, B, D and then A, C, B, D.
    for (int K = 0; K < count(); ++K)
        if (item(K)->isSelected()) {
            Moving.append(item(K)->text());
            item(K)->setText(Placeholder);
        }
    if (ATarget == -1) {
        addItems(Moving);
        setCurrentRow(count() - 1);
    } else {
        insertItems(ATarget, Moving);
        setCurrentRow(ATarget);
    }
    const int Dragged = FDraggedItemIndex;
    for (;;) {
        const QList<QListWidgetItem*> Left = findItems(Placeholder, Qt::MatchExactly);
        if (Left.isEmpty())
            break;
        delete takeItem(row(Left.front()));
        if (currentRow() != Dragged && OnItemMoved)
            OnItemMoved();
    }
}
