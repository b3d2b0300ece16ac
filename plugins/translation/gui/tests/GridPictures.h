#pragma once
// What a grid cell shows at its top left corner, and what a picture drawn there on the cell's
// background looks like: the eye of a placement cell is compared by its pixels.

#include <QImage>
#include <QPainter>
#include <QTableView>

namespace translationtest {

inline QImage CellCorner(QTableView& AView, const QModelIndex& ACell)
{
    const QRect Rect = AView.visualRect(ACell);
    return AView.viewport()
        ->grab(QRect(Rect.topLeft(), QSize(16, 16)))
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

inline QImage OnCellBackground(const QTableView& AView, const QImage& APicture)
{
    QImage Result(16, 16, QImage::Format_RGB32);
    Result.fill(AView.palette().color(QPalette::Base));
    QPainter(&Result).drawImage(0, 0, APicture);
    return Result;
}

} // namespace translationtest
