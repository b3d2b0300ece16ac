#pragma once

// A grid of equal cells that its owner paints: one widget, no child per cell. Holds the column
// and row counts, the cell sizes, the selected cell and the first visible row and column.

#include "platform/graphics/GraphicsTypes.h"

#include <QAbstractScrollArea>
#include <functional>

class TCanvas;

class TDrawGrid : public QAbstractScrollArea {
public:
    explicit TDrawGrid(QWidget* AParent = nullptr);
    ~TDrawGrid() override;

    int ColCount() const { return FColCount; }
    void SetColCount(int Value);
    int RowCount() const { return FRowCount; }
    void SetRowCount(int Value);
    int DefaultColWidth() const { return FColWidth; }
    void SetDefaultColWidth(int Value);
    int DefaultRowHeight() const { return FRowHeight; }
    void SetDefaultRowHeight(int Value);
    int Col() const { return FCol; }
    void SetCol(int Value);
    int Row() const { return FRow; }
    void SetRow(int Value);
    int TopRow() const { return FTopRow; }
    void SetTopRow(int Value);
    int LeftCol() const { return FLeftCol; }
    // Columns (rows) wholly visible in the viewport.
    int VisibleColCount() const;
    int VisibleRowCount() const;
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    int Tag() const { return FTag; }
    void SetTag(int Value) { FTag = Value; }
    // The cell at a viewport point; false outside the cells.
    bool MouseToCell(const QPoint& APoint, int& ACol, int& ARow) const;
    TRect CellRect(int ACol, int ARow) const;
    // The canvas of the paint in progress, nil outside a paint.
    TCanvas* Canvas() const { return FCanvas; }

    // ACol, ARow, the cell's rectangle, selected.
    std::function<void(int, int, const TRect&, bool)> OnDrawCell;
    // May refuse a cell (CanSelect false).
    std::function<void(int, int, bool&)> OnSelectCell;
    std::function<void()> OnClick;
    std::function<void(QMouseEvent*)> OnMouseDown;
    std::function<void(QMouseEvent*)> OnMouseMove;
    // True when it took the key.
    std::function<bool(QKeyEvent*)> OnKeyDown;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void scrollContentsBy(int ADx, int ADy) override;

private:
    void UpdateScrollBars();
    bool Select(int ACol, int ARow);

    int FColCount = 1, FRowCount = 1;
    int FColWidth = 64, FRowHeight = 24;
    int FCol = 0, FRow = 0, FTopRow = 0, FLeftCol = 0;
    TColor FColor = 0xFFFFFF;
    int FTag = -1;
    TCanvas* FCanvas = nullptr;
    bool FPressedInCell = false;
};
