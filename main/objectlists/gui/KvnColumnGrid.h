#pragma once

// The object lister's grid: a table view that lets its owner take over sorting, turn any data
// cell into a check box without storing anything per cell and draw over cells. The check box
// shows and writes the cell's text: "-1" (or the true text) checked, anything else not. The
// cells draw their own grid lines, so that the owner can leave one out.

#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>
#include <utility>

// The in-place editors a cell may get.
enum TKvnEditorType {
    etNone,
    etNormal,
    // Several lines.
    etMemo,
    // The text is not typed: a button beside it opens the owner's dialog.
    etEditButton
};

class TKvnColumnGrid : public QTableView {
    Q_OBJECT
public:
    using TOnSort = std::function<void(bool& Handled)>;
    using TOnGetIsCheckboxCell = std::function<bool(int ACol, int ARow)>;
    using TOnGetEditorType = std::function<TKvnEditorType(int ACol, int ARow)>;
    using TOnCell = std::function<void(int ACol, int ARow)>;
    // The part of the cell's text drawn on yellow; a negative start for none.
    using TOnGetHighlight = std::function<std::pair<int, int>(int ACol, int ARow, const QString&)>;
    // A cell the owner draws over, once the grid has drawn it; BottomLine false keeps the grid
    // line below the cell off.
    struct TCellDraw {
        QPainter* Painter;
        QRect Rect;
        QModelIndex Index;
        bool Selected;
        bool BottomLine = true;
    };
    using TOnCustomCellDraw = std::function<void(TCellDraw& ACell)>;

    explicit TKvnColumnGrid(QWidget* AOwner = nullptr);

    TOnSort OnSort;
    TOnGetIsCheckboxCell OnIsCheckboxCell;
    // Without a handler every editable cell gets the plain editor.
    TOnGetEditorType OnGetEditorType;
    // The button of an edit-button editor.
    TOnCell OnEllipsClick;
    TOnGetHighlight OnGetHighlight;
    TOnCustomCellDraw OnCustomCellDraw;
    // Typing in the plain editor of such a column completes from the column's values.
    std::function<bool(int ACol)> OnAutoCompletion;
    // The texts a check-box cell holds when checked and when not.
    QString CheckTrueText = QStringLiteral("-1");
    QString CheckFalseText = QStringLiteral("0");

    // False without a handler.
    bool IsCheckboxCell(int ACol, int ARow) const;
    bool EditorOpen() const { return state() == EditingState; }
    TKvnEditorType EditorType(int ACol, int ARow) const;
    // The open in-place editor is closed, its value kept or dropped.
    void CloseEditor(bool AKeepValue);
    int SortColumn() const { return FSortColumn; }
    Qt::SortOrder SortDirection() const { return FSortDirection; }
    // Sorts by the column: the handler first, the model's own sort when it leaves it.
    void QSort(int AColumn, Qt::SortOrder AOrder);

private:
    void HeaderClicked(int ASection);

    int FSortColumn = -1;
    Qt::SortOrder FSortDirection = Qt::AscendingOrder;
};

// Draws and toggles the grid's check-box cells; every other cell as usual.
class TKvnGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TKvnGridDelegate(TKvnColumnGrid* AGrid);

    QWidget* createEditor(QWidget* AParent, const QStyleOptionViewItem& AOption,
                          const QModelIndex& AIndex) const override;
    void setEditorData(QWidget* AEditor, const QModelIndex& AIndex) const override;
    void setModelData(QWidget* AEditor, QAbstractItemModel* AModel,
                      const QModelIndex& AIndex) const override;
    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption,
               const QModelIndex& AIndex) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* AOption, const QModelIndex& AIndex) const override;
    bool editorEvent(QEvent* AEvent, QAbstractItemModel* AModel,
                     const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) override;

private:
    bool Checked(const QModelIndex& AIndex) const;
    void PaintCell(QPainter* APainter, const QStyleOptionViewItem& AOption,
                   const QModelIndex& AIndex) const;

    TKvnColumnGrid* FGrid;
};
