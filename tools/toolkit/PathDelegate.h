#pragma once
// Cells and list entries that show a path shortened to their width, leading folders first.

#include "foundation/gui/UiHelpers.h"

#include <QStyledItemDelegate>

class TCompactPathDelegate : public QStyledItemDelegate {
public:
    // margin: pixels of the width the text leaves free.
    TCompactPathDelegate(int margin, QObject* parent) : QStyledItemDelegate(parent), FMargin(margin)
    {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->text =
            CompactPathToWidth(option->text, option->fontMetrics, option->rect.width() - FMargin);
        option->textElideMode = Qt::ElideNone;
    }

private:
    int FMargin;
};
