#pragma once
// A list in which the user reorders the selected items by dragging them onto another item, or
// below the last one.

#include <QListWidget>

#include <functional>

class TListBoxDrag : public QListWidget {
    Q_OBJECT
public:
    explicit TListBoxDrag(QWidget* AParent = nullptr);

    // On: items can be dragged within the list.
    void SetEnableItemDragging(bool AOn);
    bool EnableItemDragging() const { return FEnableItemDragging; }
    // The item a running drag started on; -1 when none runs.
    int DraggedItemIndex() const { return FDraggedItemIndex; }
    // After a drag moved items.
    std::function<void()> OnItemMoved;

    // What a drag does: starts on the current item, and the selected items move before the
    // target item (to the end for -1).
    void BeginItemDrag();
    void DropOn(int ATarget);

protected:
    void startDrag(Qt::DropActions ASupportedActions) override;
    void dragEnterEvent(QDragEnterEvent* AEvent) override;
    void dragMoveEvent(QDragMoveEvent* AEvent) override;
    void dropEvent(QDropEvent* AEvent) override;

private:
    bool FEnableItemDragging = false;
    int FDraggedItemIndex = -1;
};
