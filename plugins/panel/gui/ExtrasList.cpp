/*
 * Draws the entries of the extras list. EntryPicture chooses the file, DrawnPicture scales,
 * darkens and numbers a copy, and paint places that copy and the text over the background.
 * sizeHint uses the same chosen picture, so row height and drawing agree on it. The row number is
 * used directly as the index into the project's Extras, so list and project must keep the same
 * order.
 */
#include "ExtrasList.h"

#include "FormTessaro.h"
#include "PanelWidgets.h"

#include "plugins/panel/core/PanelPlacement.h"
#include "plugins/panel/core/PanelText.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QListWidget>
#include <QPainter>

namespace panel {

TExtrasListDelegate::TExtrasListDelegate(TFormTessaro& form, QObject* parent)
    : QStyledItemDelegate(parent), FForm(form)
{
    if (auto* labels = form.findChild<QCheckBox*>(QStringLiteral("CheckBoxLabels"))) {
        // The number is drawn into the picture and is not item data, so the toggle changes nothing
        // in the model and the list has to be repainted explicitly.
        connect(labels, &QCheckBox::toggled, this, [&form] {
            if (auto* list = form.findChild<QListWidget*>(QStringLiteral("ListBoxExtra")))
                list->viewport()->update();
        });
    }
}

void TExtrasListDelegate::Tell(const String& file) const
{
    if (FTold.contains(file))
        return;
    // The file is noted before the message is shown, since a message can cause a repaint that
    // leads back here. Entries sharing a missing file give one message between them.
    FTold.insert(file);
    FForm.ShowMessageReady(FForm.GetLanguageText(903) + QStringLiteral("\r\n") + file);
}

// A missing or unreadable picture is reported and replaced by the one for the extra's module
// width; if that fails too, it is reported as well. A row out of range or missing options give a
// null image without a message.
QImage TExtrasListDelegate::EntryPicture(int row) const
{
    const auto& extras = FForm.Project().Extras;
    if (row < 0 || row >= static_cast<int>(extras.size()) || !FForm.Options())
        return {};
    const TExtra& e = extras[static_cast<size_t>(row)].Extra;
    QImage picture;
    if (QFileInfo::exists(e.ExtraPicture) && picture.load(e.ExtraPicture))
        return picture;
    Tell(e.ExtraPicture);
    const String instead = ExtraWidthPicture(*FForm.Options(), e.ExtraModuleWidth);
    if (QFileInfo::exists(instead) && picture.load(instead))
        return picture;
    Tell(instead);
    return {};
}

// Both place pointers may be null, and they are left untouched when there is no picture. A picture
// that is not null also proves that the options exist and the row is valid, which the code below
// relies on.
QImage TExtrasListDelegate::DrawnPicture(int row, int itemHeight, int fontSize,
                                         QPoint* picturePlace, QPoint* textPlace) const
{
    const QImage picture = EntryPicture(row);
    if (picture.isNull())
        return {};
    const TConfigOption& o = *FForm.Options();
    const TExtraEntryLayout l = ExtraEntryLayout(picture.width(), picture.height(),
                                                 o.SystemDataHalfSizeExtra, itemHeight, fontSize);
    // An image with a side of 0 would be null and could not be painted on, so each side is at
    // least one pixel.
    QImage copy(std::max(1, l.PictureWidth), std::max(1, l.PictureHeight), QImage::Format_RGB32);
    ResizeBitmapBilinear(picture.convertToFormat(QImage::Format_RGB32), copy);
    const TExtra& e = FForm.Project().Extras[static_cast<size_t>(row)].Extra;
    if (e.ExtraPlaceStatus == TExtraStatus::es_Placed)
        BrightenBitmap(copy, -20);
    auto* labels = FForm.findChild<QCheckBox*>(QStringLiteral("CheckBoxLabels"));
    if (labels && labels->isChecked()) {
        QPainter painter(&copy);
        painter.setPen(WinColor(o.SystemDataLabelsFontColorAccessory));
        // drawText expects the baseline, so the ascent is added to start the text one pixel from
        // the top. Row 0 is labelled 1. Drawing after the darkening keeps the configured colour
        // unchanged.
        painter.drawText(1, 1 + painter.fontMetrics().ascent(), QString::number(row + 1));
    }
    if (picturePlace)
        *picturePlace = {l.PictureX, l.PictureY};
    if (textPlace)
        *textPlace = {l.TextX, l.TextY};
    return copy;
}

QSize TExtrasListDelegate::sizeHint(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    const QImage picture = EntryPicture(index.row());
    const bool half = FForm.Options() && FForm.Options()->SystemDataHalfSizeExtra;
    const int height = picture.isNull() ? 0 : (half ? picture.height() / 2 : picture.height());
    // The taller of picture and text decides, plus 4 pixels. With half size, a picture of 61
    // pixels counts as 30, and beside a 16 pixel font the row becomes 34 high.
    return {option.rect.width(), std::max(height, option.fontMetrics.height()) + 4};
}

void TExtrasListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    const QRect r = option.rect;
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    // The background comes first, so an entry without a picture still shows whether it is
    // selected, though its text is not drawn.
    painter->fillRect(r, selected ? option.palette.highlight() : option.palette.base());
    QPoint picturePlace, textPlace;
    const QImage copy =
        DrawnPicture(index.row(), r.height(), option.font.pointSize(), &picturePlace, &textPlace);
    if (copy.isNull())
        return;
    painter->drawImage(r.left() + picturePlace.x(), r.top() + picturePlace.y(), copy);
    painter->setPen(selected ? option.palette.highlightedText().color()
                             : option.palette.text().color());
    painter->drawText(r.left() + textPlace.x(),
                      r.top() + textPlace.y() + option.fontMetrics.ascent(),
                      index.data().toString());
}

} // namespace panel
