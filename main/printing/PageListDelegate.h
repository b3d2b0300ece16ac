#pragma once

// An entry of the print dialog's page list in three columns: the change marker, the page's kind
// (or a chapter page's picture) and the entry text, each column at the same place in every row.
// Run together into one text, the kind and the text moved with the width of the marker and the
// kind before them ("+! DIA" against "DIA", "GRP" against "DIA").

#include "platform/ui/ShownCellText.h"

#include <QStyledItemDelegate>

class TPageListDelegate : public QStyledItemDelegate, public IShownCellText {
public:
    // The marker and the kind ride on the item beside its text.
    enum {
        MarkerRole = Qt::UserRole + 1,
        KindRole
    };
    // Where the kind and the text columns start, from the entry's left edge: the places the list
    // always had, widened where the font needs more room for the widest marker or kind.
    struct TColumns {
        int Marker = 3;
        int Kind = 25;
        int Text = 52;
    };
    static TColumns Columns(const QFontMetrics& AMetrics);

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption,
               const QModelIndex& AIndex) const override;
    QSize sizeHint(const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override;
    // Marker, kind and text as far as each fits its column.
    QStringList ShownCellText(const QStyleOptionViewItem& AOption,
                              const QModelIndex& AIndex) const override;
    QStringList WholeCellText(const QModelIndex& AIndex) const override;
};
