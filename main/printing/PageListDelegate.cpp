/*
 * Paints a list row as three aligned columns and reports the same three texts to callers that ask
 * what is shown. Columns derives the column starts from the font alone, so rows with the same font
 * line up whatever they contain. Cells turns those starts into rectangles, which paint and
 * ShownCellText both use, so the reported text is cut exactly where the drawn text is.
 */
#include "printing/PageListDelegate.h"

#include "document/DocPages.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>

// Measures the widest kind code over all combinations of function, type and master flag. With a
// marker text 20 wide, a widest kind of 30 and a gap of 6, Kind becomes max(25, 3 + 20 + 6) = 29
// and Text becomes max(52 - 25 + 29, 29 + 30 + 6) = 65.
TPageListDelegate::TColumns TPageListDelegate::Columns(const QFontMetrics& AMetrics)
{
    int Kind = 0;
    for (int F = pf_Normal; F <= pf_Conns; ++F)
        for (int T = pt_Schematic; T <= pt_Ignore; ++T)
            for (const bool Master : {false, true})
                Kind = std::max(Kind, AMetrics.horizontalAdvance(PageTypeFunctionCode(
                                          Master, TDocPageType(T), TPageFunction(F))));
    // A chapter page's picture stands in the kind's column.
    Kind = std::max(Kind, 16);
    const int Gap = AMetrics.averageCharWidth();
    TColumns C;
    C.Kind = std::max(C.Kind, C.Marker + AMetrics.horizontalAdvance(QStringLiteral("R+!")) + Gap);
    // C.Kind already holds its widened value here, so the text column moves along with it; the 25
    // is the default Kind start being taken out again.
    C.Text = std::max(C.Text - 25 + C.Kind, C.Kind + Kind + Gap);
    return C;
}

namespace {

struct TCells {
    QRect Marker, Kind, Text;
};

// A row narrower than a column start gives that column zero width instead of a negative one.
TCells Cells(const QRect& ARect, const TPageListDelegate::TColumns& C)
{
    const auto Span = [&ARect](int AFrom, int ATo) {
        return QRect(ARect.left() + AFrom, ARect.top(), std::max(0, ATo - AFrom), ARect.height());
    };
    return {Span(C.Marker, C.Kind), Span(C.Kind, C.Text), Span(C.Text, ARect.width())};
}

} // namespace

void TPageListDelegate::paint(QPainter* APainter, const QStyleOptionViewItem& AOption,
                              const QModelIndex& AIndex) const
{
    QStyleOptionViewItem O = AOption;
    initStyleOption(&O, AIndex);
    // The picture has to be taken before the option is emptied below, or the kind's column would
    // have nothing to paint.
    const QIcon Picture = O.icon;
    const QStringList Shown = ShownCellText(O, AIndex);
    // The style draws the row's ground, selection and focus; the columns are ours.
    O.text.clear();
    O.icon = QIcon();
    O.features &= ~QStyleOptionViewItem::HasDecoration;
    const QStyle* Style = O.widget ? O.widget->style() : QApplication::style();
    Style->drawControl(QStyle::CE_ItemViewItem, &O, APainter, O.widget);

    const TCells C = Cells(O.rect, Columns(O.fontMetrics));
    const QPalette::ColorGroup Group = !(O.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (O.state & QStyle::State_Active) ? QPalette::Normal
                                                                          : QPalette::Inactive;
    APainter->save();
    APainter->setFont(O.font);
    APainter->setPen(O.palette.color(
        Group, (O.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
    const int Align = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    APainter->drawText(C.Marker, Align, Shown.value(0));
    // A picture replaces the kind text. Its 16 by 16 box is cut to the column, so it cannot run
    // into the entry text in a narrow row.
    if (!Picture.isNull())
        Picture.paint(APainter, QRect(C.Kind.topLeft(), QSize(16, 16)).intersected(C.Kind),
                      Qt::AlignLeft | Qt::AlignVCenter);
    else
        APainter->drawText(C.Kind, Align, Shown.value(1));
    APainter->drawText(C.Text, Align, Shown.value(2));
    APainter->restore();
}

// The height comes from the base class. The width is computed from the full entry text, since the
// base class knows nothing of the columns in front of it.
QSize TPageListDelegate::sizeHint(const QStyleOptionViewItem& AOption,
                                  const QModelIndex& AIndex) const
{
    QSize S = QStyledItemDelegate::sizeHint(AOption, AIndex);
    const QFontMetrics& M = AOption.fontMetrics;
    S.setWidth(Columns(M).Text + M.horizontalAdvance(AIndex.data(Qt::DisplayRole).toString()) +
               M.averageCharWidth());
    return S;
}

QStringList TPageListDelegate::ShownCellText(const QStyleOptionViewItem& AOption,
                                             const QModelIndex& AIndex) const
{
    const TCells C = Cells(AOption.rect, Columns(AOption.fontMetrics));
    const QStringList Whole = WholeCellText(AIndex);
    // The order must match WholeCellText, because text and room are paired by index.
    const QRect* Room[] = {&C.Marker, &C.Kind, &C.Text};
    QStringList Lines;
    for (int I = 0; I < 3; ++I)
        Lines << AOption.fontMetrics.elidedText(Whole[I], Qt::ElideRight, Room[I]->width());
    return Lines;
}

QStringList TPageListDelegate::WholeCellText(const QModelIndex& AIndex) const
{
    return {AIndex.data(MarkerRole).toString(), AIndex.data(KindRole).toString(),
            AIndex.data(Qt::DisplayRole).toString()};
}
