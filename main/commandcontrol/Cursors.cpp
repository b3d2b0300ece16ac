#include "commandcontrol/Cursors.h"

#include <QBitmap>
#include <QHash>
#include <QPainter>
#include <QPixmap>

namespace {

QHash<int, QCursor>& Cursors()
{
    static QHash<int, QCursor> Value;
    return Value;
}

// A cross-hair with a mark at its lower right: a small square (-23) or a plus (-24).
QCursor PickCursor(bool APlus)
{
    QPixmap Picture(32, 32);
    Picture.fill(Qt::transparent);
    QPainter Painter(&Picture);
    Painter.setPen(QPen(Qt::white, 3));
    Painter.drawLine(0, 11, 22, 11);
    Painter.drawLine(11, 0, 11, 22);
    Painter.setPen(QPen(Qt::black, 1));
    Painter.drawLine(0, 11, 22, 11);
    Painter.drawLine(11, 0, 11, 22);
    if (APlus) {
        Painter.drawLine(20, 25, 30, 25);
        Painter.drawLine(25, 20, 25, 30);
    } else {
        Painter.drawRect(20, 20, 9, 9);
    }
    Painter.end();
    return QCursor(Picture, 11, 11);
}

} // namespace

void InitScreenCursors()
{
    auto& Table = Cursors();
    if (!Table.isEmpty())
        return;
    Table.insert(1, QCursor(Qt::OpenHandCursor));
    Table.insert(2, QCursor(Qt::ClosedHandCursor));
    Table.insert(10, QCursor(Qt::ClosedHandCursor));
    Table.insert(99, QCursor(Qt::BlankCursor));
    // The zoom box's diagonal arrow, the hour-glass and the pointing hand of links.
    Table.insert(-6, QCursor(Qt::SizeBDiagCursor));
    Table.insert(-11, QCursor(Qt::WaitCursor));
    Table.insert(-21, QCursor(Qt::PointingHandCursor));
    Table.insert(-23, PickCursor(false));
    Table.insert(-24, PickCursor(true));
}

QCursor ScreenCursor(int AIndex)
{
    InitScreenCursors();
    return Cursors().value(AIndex, QCursor(Qt::ArrowCursor));
}
