#include "library/gui/DrawGrid.h"

#include "platform/graphics/Canvas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

TDrawGrid::TDrawGrid(QWidget* AParent) : QAbstractScrollArea(AParent)
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
}

TDrawGrid::~TDrawGrid() = default;

void TDrawGrid::SetColCount(int Value)
{
    FColCount = std::max(0, Value);
    FCol = std::clamp(FCol, 0, std::max(0, FColCount - 1));
    UpdateScrollBars();
    viewport()->update();
}

void TDrawGrid::SetRowCount(int Value)
{
    FRowCount = std::max(0, Value);
    FRow = std::clamp(FRow, 0, std::max(0, FRowCount - 1));
    UpdateScrollBars();
    viewport()->update();
}

void TDrawGrid::SetDefaultColWidth(int Value)
{
    FColWidth = std::max(1, Value);
    UpdateScrollBars();
    viewport()->update();
}

void TDrawGrid::SetDefaultRowHeight(int Value)
{
    FRowHeight = std::max(1, Value);
    UpdateScrollBars();
    viewport()->update();
}

void TDrawGrid::SetCol(int Value)
{
    FCol = std::clamp(Value, 0, std::max(0, FColCount - 1));
    viewport()->update();
}

void TDrawGrid::SetRow(int Value)
{
    FRow = std::clamp(Value, 0, std::max(0, FRowCount - 1));
    viewport()->update();
}

void TDrawGrid::SetTopRow(int Value)
{
    FTopRow = std::clamp(Value, 0, std::max(0, FRowCount - 1));
    verticalScrollBar()->setValue(FTopRow);
    viewport()->update();
}

void TDrawGrid::SetColor(TColor Value)
{
    FColor = Value;
    viewport()->update();
}

int TDrawGrid::VisibleColCount() const
{
    return std::max(1, viewport()->width() / (FColWidth + 1));
}

int TDrawGrid::VisibleRowCount() const
{
    return std::max(1, viewport()->height() / (FRowHeight + 1));
}

TRect TDrawGrid::CellRect(int ACol, int ARow) const
{
    const int X = (ACol - FLeftCol) * (FColWidth + 1);
    const int Y = (ARow - FTopRow) * (FRowHeight + 1);
    return TRect{X, Y, X + FColWidth, Y + FRowHeight};
}

bool TDrawGrid::MouseToCell(const QPoint& APoint, int& ACol, int& ARow) const
{
    if (APoint.x() < 0 || APoint.y() < 0)
        return false;
    ACol = FLeftCol + APoint.x() / (FColWidth + 1);
    ARow = FTopRow + APoint.y() / (FRowHeight + 1);
    return ACol < FColCount && ARow < FRowCount;
}

void TDrawGrid::UpdateScrollBars()
{
    const int Cols = FColCount - VisibleColCount();
    const int Rows = FRowCount - VisibleRowCount();
    horizontalScrollBar()->setRange(0, std::max(0, Cols));
    verticalScrollBar()->setRange(0, std::max(0, Rows));
    FLeftCol = std::min(FLeftCol, std::max(0, Cols));
    FTopRow = std::min(FTopRow, std::max(0, Rows));
}

void TDrawGrid::scrollContentsBy(int, int)
{
    FLeftCol = horizontalScrollBar()->value();
    FTopRow = verticalScrollBar()->value();
    viewport()->update();
}

void TDrawGrid::resizeEvent(QResizeEvent* AEvent)
{
    QAbstractScrollArea::resizeEvent(AEvent);
    UpdateScrollBars();
}

void TDrawGrid::paintEvent(QPaintEvent*)
{
    TCanvas C(viewport());
    C.Brush().SetStyle(bsSolid);
    C.Brush().SetColor(FColor);
    C.FillRect(TRect{0, 0, viewport()->width(), viewport()->height()});
    FCanvas = &C;
    struct TReset {
        TCanvas*& P;
        ~TReset() { P = nullptr; }
    } Reset{FCanvas};
    for (int R = FTopRow; R < FRowCount; ++R) {
        const TRect Row = CellRect(0, R);
        if (Row.Top > viewport()->height())
            break;
        for (int Col = FLeftCol; Col < FColCount; ++Col) {
            const TRect Cell = CellRect(Col, R);
            if (Cell.Left > viewport()->width())
                break;
            if (OnDrawCell)
                OnDrawCell(Col, R, Cell, Col == FCol && R == FRow);
        }
    }
}

bool TDrawGrid::Select(int ACol, int ARow)
{
    bool Can = true;
    if (OnSelectCell)
        OnSelectCell(ACol, ARow, Can);
    if (!Can)
        return false;
    FCol = ACol;
    FRow = ARow;
    viewport()->update();
    return true;
}

void TDrawGrid::mousePressEvent(QMouseEvent* AEvent)
{
    int Col = 0, Row = 0;
    FPressedInCell = MouseToCell(AEvent->position().toPoint(), Col, Row) && Select(Col, Row);
    if (OnMouseDown)
        OnMouseDown(AEvent);
}

void TDrawGrid::mouseReleaseEvent(QMouseEvent* AEvent)
{
    if (FPressedInCell && AEvent->button() == Qt::LeftButton && OnClick)
        OnClick();
    FPressedInCell = false;
}

void TDrawGrid::mouseMoveEvent(QMouseEvent* AEvent)
{
    if (OnMouseMove)
        OnMouseMove(AEvent);
}

void TDrawGrid::keyPressEvent(QKeyEvent* AEvent)
{
    if (OnKeyDown && OnKeyDown(AEvent))
        return;
    int Col = FCol, Row = FRow;
    switch (AEvent->key()) {
    case Qt::Key_Left:
        --Col;
        break;
    case Qt::Key_Right:
        ++Col;
        break;
    case Qt::Key_Up:
        --Row;
        break;
    case Qt::Key_Down:
        ++Row;
        break;
    default:
        QAbstractScrollArea::keyPressEvent(AEvent);
        return;
    }
    if (Col >= 0 && Col < FColCount && Row >= 0 && Row < FRowCount)
        Select(Col, Row);
}
