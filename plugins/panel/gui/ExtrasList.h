#pragma once

// The extras list draws each entry itself: the extra's picture (or the picture of its width when
// its own is missing), halved with "half size", darker once placed, with its position when
// "Labels" is checked, and the entry's text beside it.

#include "platform/rtl/Types.h"

#include <QImage>
#include <QSet>
#include <QStyledItemDelegate>

namespace panel {

class TFormTessaro;

class TExtrasListDelegate : public QStyledItemDelegate {
public:
    TExtrasListDelegate(TFormTessaro& form, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The picture an entry shows, before halving, darkening and its label; null when neither the
    // extra's picture nor its width picture can be read.
    QImage EntryPicture(int row) const;
    // The picture as drawn, with the entry's layout.
    QImage DrawnPicture(int row, int itemHeight, int fontSize, QPoint* picturePlace,
                        QPoint* textPlace) const;

private:
    // A missing file is told once, not on every paint.
    void Tell(const String& file) const;
    TFormTessaro& FForm;
    mutable QSet<String> FTold;
};

} // namespace panel
