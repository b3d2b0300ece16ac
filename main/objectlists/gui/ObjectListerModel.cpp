#include "objectlists/gui/ObjectListerModel.h"

#include "objectlists/ObjectListerProvider.h"

TObjectListerModel::TObjectListerModel(TObjectListerProvider& AProvider, QObject* AParent)
    : QAbstractTableModel(AParent), FProvider(AProvider)
{}

int TObjectListerModel::rowCount(const QModelIndex& AParent) const
{
    return AParent.isValid() ? 0 : FProvider.RowCount();
}

int TObjectListerModel::columnCount(const QModelIndex& AParent) const
{
    return AParent.isValid() ? 0 : FProvider.ColumnCount();
}

QString TObjectListerModel::JoinTextLines(const QString& AText)
{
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
        const QString Text = FProvider.GetData(Col, Row, ckNormal);
        return FProvider.GetDataType(Col, Row) == dtMultilineText ? JoinTextLines(Text) : Text;
    }
    case Qt::EditRole:
        return FProvider.GetData(Col, Row, ckNormal);
    case Qt::ToolTipRole:
        return FProvider.GetHint(Col, Row);
    default:
        return {};
    }
}

QVariant TObjectListerModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const
{
    if (ARole != Qt::DisplayRole || FUpdatingColumns)
        return {};
    if (AOrientation == Qt::Vertical)
        return QString();
    return FProvider.HasColumn(ASection) ? FProvider.GetColumn(ASection)->Header : QString();
}

Qt::ItemFlags TObjectListerModel::flags(const QModelIndex& AIndex) const
{
    if (!AIndex.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags F = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return F;
}

void TObjectListerModel::Reset()
{
    beginResetModel();
    endResetModel();
}
