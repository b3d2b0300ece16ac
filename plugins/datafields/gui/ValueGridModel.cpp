/*
 * Presents a TValueGrid to a Qt table view and gives columns with a pick list a drop-down editor.
 * Row 0 of the grid supplies the header, so model row r reads and writes grid row r + 1. An edit
 * travels from the delegate's editor through setData into the grid cell, which sets the modified
 * mark and emits CellEdited with the grid's own coordinates. What may be edited is decided in
 * flags alone, and setData asks it again, so a write that does not come from an editor obeys the
 * same rule.
 */
#include "plugins/datafields/gui/ValueGridModel.h"

#include <QBrush>
#include <QComboBox>
#include <QFont>

namespace datafields {

TValueGridModel::TValueGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void TValueGridModel::SetGrid(TValueGrid grid, const TGridOptions& options)
{
    // Row count, column count and headers can all change with the new grid, so the swap sits
    // inside a model reset; views drop their old indexes instead of reading cells that are gone.
    beginResetModel();
    FGrid = std::move(grid);
    FOptions = options;
    FModified = false;
    endResetModel();
}

int TValueGridModel::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, so a valid parent gives 0. A grid of 3 rows shows 2, and an empty
    // grid gives 0 rather than -1.
    return parent.isValid() ? 0 : std::max(FGrid.RowCount() - 1, 0);
}

int TValueGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : FGrid.ColCount();
}

QVariant TValueGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const TGridCell& cell = FGrid.Cell(index.column(), index.row() + 1);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return cell.Text;
    case Qt::BackgroundRole:
        if (cell.Greyed)
            return QBrush(Qt::gray, Qt::BDiagPattern);
        return {};
    case HandleRole:
        if (index.column() == 0)
            if (const auto handle = FGrid.RowHandle(index.row() + 1))
                return QVariant::fromValue(*handle);
        return {};
    default:
        return {};
    }
}

QVariant TValueGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row numbers and out-of-range sections go to the base class; a grid without rows has no row 0
    // to take a header from.
    if (orientation != Qt::Horizontal || section < 0 || section >= FGrid.ColCount() ||
        FGrid.RowCount() == 0)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return FGrid.Header(section);
    if (role == Qt::FontRole) {
        QFont font;
        font.setItalic(FGrid.HeaderItalic(section));
        return font;
    }
    return {};
}

Qt::ItemFlags TValueGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const TGridCell& cell = FGrid.Cell(index.column(), index.row() + 1);
    const bool locked = index.column() == 0 && FNameLocked;
    if (!cell.ReadOnly && !locked)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool TValueGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    TGridCell& cell = FGrid.Cell(index.column(), index.row() + 1);
    cell.Text = value.toString();
    FModified = true;
    emit dataChanged(index, index);
    emit CellEdited(index.column(), index.row() + 1, cell.Text);
    return true;
}

TPickListDelegate::TPickListDelegate(TChoices choices, QObject* parent)
    : QStyledItemDelegate(parent), FChoices(std::move(choices))
{}

QWidget* TPickListDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const
{
    const QString header =
        index.model()->headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString();
    // Calling an empty std::function throws, so a delegate built without choices treats every
    // column as a plain one.
    const std::optional<QStringList> choices = FChoices ? FChoices(header) : std::nullopt;
    if (!choices)
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto* combo = new QComboBox(parent);
    // The list only suggests: an editable box also takes a text that is not among the choices.
    combo->setEditable(true);
    combo->addItems(*choices);
    return combo;
}

void TPickListDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        combo->setCurrentText(index.data(Qt::EditRole).toString());
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void TPickListDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                     const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        model->setData(index, combo->currentText(), Qt::EditRole);
    else
        QStyledItemDelegate::setModelData(editor, model, index);
}

} // namespace datafields
