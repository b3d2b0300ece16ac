#pragma once

// The project's own copy of the component-database rows as a table: single values edited,
// refreshed from the component database or put back, rows refreshed or deleted, the whole copy
// rebuilt, and the table exported. Every change goes straight into the project database (there
// is no undo for it) and marks the drawing changed.

#include "platform/rtl/Types.h"
#include "uikit/DialogBase.h"

class QAction;
class QLabel;
class QMenu;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class TDatabaseData;
class TDrawing;

// The image of a row (column 0) or a cell: 3 the article changed by a row update, 4 a row with
// a changed cell; -1 none.
constexpr int InternalDBImageRole = Qt::UserRole + 10;
// The value a changed cell had before (absent until the cell is changed).
constexpr int InternalDBOldValueRole = Qt::UserRole + 11;

class TInternalDBDialog : public TMrlDialog {
    Q_OBJECT
public:
    explicit TInternalDBDialog(TDrawing* ADrawing, QWidget* AOwner = nullptr);
    ~TInternalDBDialog() override;

    void FillList();
    void UpdateBtnClick();
    void UpdateSelBtnClick();
    void PopupDeleteClick();
    void ExportBtnClick();
    void PopupEditClick();
    void PopupUpdateValClick();
    void PopupInitialValClick();
    void PopupSelectAllClick();
    // A right press over the row at the column: the row alone selected, the menu prepared (the
    // tag, the put-back item); false when nothing is under the point.
    bool PrepareMenu(QTreeWidgetItem* AItem, int AColumn);
    // The enabled state of the row buttons and the Delete hint after a selection change.
    void UpdateButtons();
    // The text of a cell under the pointer for status panel 2 ("%s <%s>" with a remembered one).
    String CellHint(QTreeWidgetItem* AItem, int AColumn) const;
    void HeaderClick(int AColumn);

    TDrawing* FDrawing = nullptr;
    int ColumnToSort = 0;
    bool SortInc = true;
    // The column under the mouse at the last right press; -1 none.
    int MenuTag = -1;

    QToolBar* ToolBar1 = nullptr;
    QAction *UpdateToolBtn = nullptr, *UpdateSelToolBtn = nullptr, *DeleteToolBtn = nullptr,
            *ExportToolBtn = nullptr;
    QTreeWidget* ListView = nullptr;
    QLabel* StatusPanels[3] = {};
    QMenu* PopupMenu = nullptr;
    QAction *PopupEdit = nullptr, *PopupUpdateVal = nullptr, *PopupInitialVal = nullptr,
            *PopupUpdateAll = nullptr, *PopupUpdateSel = nullptr, *PopupDelete = nullptr,
            *PopupSelectAll = nullptr;

protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;

private:
    TDatabaseData* Data() const;
    QList<QTreeWidgetItem*> SelectedInListOrder() const;
    QTreeWidgetItem* SingleSelected() const;
    // The cell takes AValue, remembering its text unless it remembers one (or always with
    // AReplace); the row gets image 4.
    void ChangeCell(QTreeWidgetItem* AItem, int AColumn, const String& AValue, bool AReplace);
    void SetRowImage(QTreeWidgetItem* AItem, int AImage);
    String AltArticleOf(QTreeWidgetItem* AItem) const;
    void MarkChanged();
};

// One modal showing over the drawing's project database.
void ShowInternalDBDialog(TDrawing* ADrawing);
