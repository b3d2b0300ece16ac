#include "objectlists/gui/KvnColumnGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>

TKvnColumnGrid::TKvnColumnGrid(QWidget* AOwner) : QTableView(AOwner)
{
    setItemDelegate(new TKvnGridDelegate(this));
    // The header click sorts through QSort, never through the view's own sorting.
    setSortingEnabled(false);
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TKvnColumnGrid::HeaderClicked);
}

bool TKvnColumnGrid::IsCheckboxCell(int ACol, int ARow) const
{
    return OnIsCheckboxCell && OnIsCheckboxCell(ACol, ARow);
}

void TKvnColumnGrid::HeaderClicked(int ASection)
{
    const Qt::SortOrder Order = ASection == FSortColumn && FSortDirection == Qt::AscendingOrder
                                    ? Qt::DescendingOrder
                                    : Qt::AscendingOrder;
    QSort(ASection, Order);
}

void TKvnColumnGrid::QSort(int AColumn, Qt::SortOrder AOrder)
{
    FSortColumn = AColumn;
    FSortDirection = AOrder;
    horizontalHeader()->setSortIndicator(AColumn, AOrder);
    bool Handled = false;
    if (OnSort)
        OnSort(Handled);
    if (!Handled && model())
        model()->sort(AColumn, AOrder);
}

TKvnGridDelegate::TKvnGridDelegate(TKvnColumnGrid* AGrid) : QStyledItemDelegate(AGrid), FGrid(AGrid)
{}

bool TKvnGridDelegate::Checked(const QModelIndex& AIndex) const
{
    const QString Text = AIndex.data(Qt::EditRole).toString();
    return Text == FGrid->CheckTrueText || Text == QLatin1String("-1");
}

void TKvnGridDelegate::initStyleOption(QStyleOptionViewItem* AOption,
                                       const QModelIndex& AIndex) const
{
    QStyledItemDelegate::initStyleOption(AOption, AIndex);
    if (!FGrid->IsCheckboxCell(AIndex.column(), AIndex.row()))
        return;
    AOption->features |= QStyleOptionViewItem::HasCheckIndicator;
    AOption->checkState = Checked(AIndex) ? Qt::Checked : Qt::Unchecked;
    AOption->text.clear();
}

bool TKvnGridDelegate::editorEvent(QEvent* AEvent, QAbstractItemModel* AModel,
                                   const QStyleOptionViewItem& AOption, const QModelIndex& AIndex)
{
    if (!FGrid->IsCheckboxCell(AIndex.column(), AIndex.row()) ||
        !(AIndex.flags() & Qt::ItemIsEditable))
        return QStyledItemDelegate::editorEvent(AEvent, AModel, AOption, AIndex);
    bool Toggle = false;
    if (AEvent->type() == QEvent::MouseButtonRelease) {
        QStyleOptionViewItem Option = AOption;
        initStyleOption(&Option, AIndex);
        const QWidget* W = Option.widget;
        QStyle* Style = W ? W->style() : QApplication::style();
        const QRect Box = Style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &Option, W);
        Toggle = Box.contains(static_cast<QMouseEvent*>(AEvent)->position().toPoint());
    } else if (AEvent->type() == QEvent::KeyPress) {
        Toggle = static_cast<QKeyEvent*>(AEvent)->key() == Qt::Key_Space;
    }
    if (!Toggle)
        return false;
    return AModel->setData(AIndex, Checked(AIndex) ? FGrid->CheckFalseText : FGrid->CheckTrueText,
                           Qt::EditRole);
}
