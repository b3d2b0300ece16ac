#pragma once

// An item delegate that draws a cell's text its own way (broken into lines, cut in the middle,
// in columns) says what it draws, so what the user sees can be read back.

#include <QModelIndex>
#include <QStringList>
#include <QStyleOptionViewItem>

class IShownCellText {
public:
    virtual ~IShownCellText() = default;
    // The lines the cell shows of its text, for the cell's rectangle and font in AOption; empty
    // when the cell is drawn the standard way.
    virtual QStringList ShownCellText(const QStyleOptionViewItem& AOption,
                                      const QModelIndex& AIndex) const = 0;
    // All the cell means to show, in the order of ShownCellText's lines: whatever a line lacks
    // of it was cut.
    virtual QStringList WholeCellText(const QModelIndex& AIndex) const
    {
        return {AIndex.data(Qt::DisplayRole).toString()};
    }
};
