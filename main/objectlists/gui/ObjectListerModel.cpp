/*
 * Answers the grid's questions about cells and headers by passing them to the provider, and lets
 * the window step in through callbacks that change the shown text, gray a cell, or allow and store
 * an edit. An accepted edit is announced back to the views. While the columns are being updated,
 * cell and header requests get empty answers without reaching the provider.
 */
#include "objectlists/gui/ObjectListerModel.h"

#include "objectlists/ObjectListerProvider.h"

#include <QColor>

TObjectListerModel::TObjectListerModel(TObjectListerProvider& AProvider, QObject* AParent)
    : QAbstractTableModel(AParent), FProvider(AProvider)
{}

int TObjectListerModel::rowCount(const QModelIndex& AParent) const
{
    // A table has no child rows, so a valid parent must give 0.
    return AParent.isValid() ? 0 : FProvider.RowCount();
}

int TObjectListerModel::columnCount(const QModelIndex& AParent) const
{
    return AParent.isValid() ? 0 : FProvider.ColumnCount();
}

QString TObjectListerModel::JoinTextLines(const QString& AText)
{
    // Each CR LF pair becomes "/", and one at the end is dropped: "a\r\nb\r\n" turns into "a/b/"
    // and then "a/b".
    QString R = AText;
    R.replace(QStringLiteral("\r\n"), QStringLiteral("/"));
    if (R.endsWith(u'/'))
        R.chop(1);
    return R;
}

QVariant TObjectListerModel::data(const QModelIndex& AIndex, int ARole) const
{
    if (!AIndex.isValid() || FUpdatingColumns)
        return {};
    const int Col = AIndex.column();
    const int Row = AIndex.row();
    switch (ARole) {
    case Qt::DisplayRole: {
        QString Text = FProvider.GetData(Col, Row, ckNormal);
        if (FProvider.GetDataType(Col, Row) == dtMultilineText)
            Text = JoinTextLines(Text);
        return OnDisplayText ? OnDisplayText(Col, Row, Text) : Text;
    }
    case Qt::EditRole:
        // The editor gets the unjoined text, so the line breaks survive an edit.
        return FProvider.GetData(Col, Row, ckNormal);
    case Qt::ToolTipRole:
        return FProvider.GetHint(Col, Row);
    case Qt::ForegroundRole:
        return OnGrayed && OnGrayed(Col, Row) ? QVariant(QColor(Qt::gray)) : QVariant();
    default:
        return {};
    }
}

QVariant TObjectListerModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const
{
    if (FUpdatingColumns)
        return {};
    if (ARole == Qt::DecorationRole && AOrientation == Qt::Horizontal && ASection == FFindColumn)
        return FFindIcon;
    if (ARole != Qt::DisplayRole)
        return {};
    // An empty text keeps row numbers out of the vertical header.
    if (AOrientation == Qt::Vertical)
        return QString();
    return FProvider.HasColumn(ASection) ? FProvider.GetColumn(ASection)->Header : QString();
}

Qt::ItemFlags TObjectListerModel::flags(const QModelIndex& AIndex) const
{
    if (!AIndex.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags F = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Without the callback the cells are read-only.
    if (OnCanEditCell && OnCanEditCell(AIndex.column(), AIndex.row()))
        F |= Qt::ItemIsEditable;
    return F;
}

bool TObjectListerModel::setData(const QModelIndex& AIndex, const QVariant& AValue, int ARole)
{
    if (!AIndex.isValid() || ARole != Qt::EditRole || !OnSetCell)
        return false;
    if (!OnSetCell(AIndex.column(), AIndex.row(), AValue.toString()))
        return false;
    // The whole row is announced, since an edit may change other cells computed from it. A refused
    // edit has returned above without a signal.
    emit dataChanged(index(AIndex.row(), 0), index(AIndex.row(), columnCount() - 1));
    return true;
}

void TObjectListerModel::Reset()
{
    // There is nothing to change in between, because the rows live in the provider; the pair makes
    // the views drop their indexes and ask for everything again.
    beginResetModel();
    endResetModel();
}

void TObjectListerModel::SetFindColumn(int ACol, const QIcon& AIcon)
{
    const int Old = FFindColumn;
    FFindColumn = ACol;
    FFindIcon = AIcon;
    // Both headers are redrawn, the old to lose the icon and the new to gain it. The range check
    // skips -1 and an old column that no longer exists.
    for (int C : {Old, ACol})
        if (C >= 0 && C < columnCount())
            emit headerDataChanged(Qt::Horizontal, C, C);
}
