#include "database/library/gui/DBGridModel.h"

#include "database/library/core/DBLinks.h"
#include "database/library/core/ErrorCapture.h"

#include <QAbstractItemView>
#include <QFont>
#include <QHelpEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolTip>

namespace {

// The pattern a numeric field's text must keep; empty for other fields.
String NumberPattern(TFieldType AType)
{
    switch (AType) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftLargeint:
    case ftAutoInc:
        return QStringLiteral("-?\\d*");
    case ftFloat:
    case ftCurrency:
    case ftBCD:
        return QStringLiteral("-?\\d*([.,]\\d*)?([eE][-+]?\\d*)?");
    default:
        return String();
    }
}

} // namespace

bool IsTextType(TFieldType AType)
{
    return AType == ftString || AType == ftWideString || AType == ftMemo || AType == ftWideMemo;
}

QValidator* ValidatorFor(const TmrlField* AField, QObject* AParent)
{
    const String pattern = NumberPattern(AField->DataType());
    return pattern.isEmpty()
               ? nullptr
               : new QRegularExpressionValidator(QRegularExpression(pattern), AParent);
}

TDBGridModel::TDBGridModel(QObject* AParent) : QAbstractTableModel(AParent) {}

void TDBGridModel::BuildColumns(const TDBDisplayList* ADisplay)
{
    FColumns.clear();
    if (!FDataset || !FDataset->Active())
        return;
    const auto add = [this](int AField, const String& ATitle, TDBAlignment AAlign, int AWidth) {
        const TmrlField* field = FDataset->Fields(AField);
        const TFieldType type = field->DataType();
        FColumns.push_back({AField, field->FieldName(),
                            ATitle.isEmpty() ? field->FieldName() : ATitle, AAlign, AWidth,
                            type == ftBoolean, IsTextType(type)});
    };
    if (ADisplay && ADisplay->Count() > 0) {
        for (int i = 0; i < ADisplay->Count(); ++i) {
            const TDBDisplayObj& item = ADisplay->Items(i);
            if (const TmrlField* field = FDataset->FindField(item.Fieldname)) {
                for (int f = 0; f < FDataset->FieldCount(); ++f)
                    if (FDataset->Fields(f) == field)
                        add(f, item.DisplayName, item.Alignment, item.Width);
            }
        }
        return;
    }
    for (int f = 0; f < FDataset->FieldCount(); ++f)
        add(f, String(), taLeftJustify, 0);
}

void TDBGridModel::SetDataset(TmrlDataset* ADataset, const TDBDisplayList* ADisplay)
{
    beginResetModel();
    FDataset = ADataset;
    FDisplay = ADisplay;
    BuildColumns(ADisplay);
    FRows = FDataset ? FDataset->FetchedViewCount() : 0;
    endResetModel();
}

void TDBGridModel::Reload()
{
    beginResetModel();
    // The dataset may have been opened since, or on another statement.
    BuildColumns(FDisplay);
    FRows = FDataset ? FDataset->FetchedViewCount() : 0;
    endResetModel();
}

int TDBGridModel::ColumnOfField(const String& AFieldName) const
{
    for (size_t i = 0; i < FColumns.size(); ++i)
        if (FColumns[i].FieldName.compare(AFieldName, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

void TDBGridModel::SetDisplayWidth(int AColumn, int AWidth)
{
    if (AColumn >= 0 && AColumn < int(FColumns.size()))
        FColumns[size_t(AColumn)].DisplayWidth = AWidth;
}

bool TDBGridModel::IsBooleanCell(const QModelIndex& AIndex) const
{
    return AIndex.isValid() && AIndex.column() < int(FColumns.size()) &&
           FColumns[size_t(AIndex.column())].Boolean;
}

bool TDBGridModel::CanEditCell(const QModelIndex& AIndex) const
{
    if (FReadOnly || !FDataset || !AIndex.isValid() || AIndex.column() >= int(FColumns.size()) ||
        !FDataset->CanModify())
        return false;
    const TmrlField* field = FDataset->Fields(FColumns[size_t(AIndex.column())].Field);
    const TFieldType type = field->DataType();
    return !field->ReadOnly() && type != ftAutoInc &&
           (type == ftBoolean || IsTextType(type) || !NumberPattern(type).isEmpty());
}

bool TDBGridModel::PostValue(const QModelIndex& AIndex, const QVariant& AValue)
{
    TmrlDataset* d = FDataset;
    try {
        d->MoveToViewRow(AIndex.row());
        d->Edit();
        TmrlField* field = d->Fields(FColumns[size_t(AIndex.column())].Field);
        // An emptied cell is no value, not an empty text.
        if (AValue.metaType().id() == QMetaType::QString && AValue.toString().isEmpty())
            field->SetValue(QVariant());
        else if (AValue.metaType().id() == QMetaType::QString)
            field->SetAsString(AValue.toString());
        else
            field->SetValue(AValue);
        d->Post();
    } catch (const Exception& e) {
        if (OnPostError) {
            if (OnPostError(d, e) && d->State() == dsEdit)
                d->Cancel();
            return false;
        }
        if (d->State() == dsEdit)
            d->Cancel();
        ReportError(e);
        return false;
    }
    emit dataChanged(index(AIndex.row(), 0), index(AIndex.row(), columnCount() - 1));
    return true;
}

bool TDBGridModel::ToggleBoolean(const QModelIndex& AIndex)
{
    if (!IsBooleanCell(AIndex) || !CanEditCell(AIndex))
        return false;
    const int field = FColumns[size_t(AIndex.column())].Field;
    return PostValue(AIndex, !FDataset->ViewValue(AIndex.row(), field).toBool());
}

Qt::ItemFlags TDBGridModel::flags(const QModelIndex& AIndex) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(AIndex);
    if (!IsBooleanCell(AIndex) && CanEditCell(AIndex))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool TDBGridModel::setData(const QModelIndex& AIndex, const QVariant& AValue, int ARole)
{
    if (ARole != Qt::EditRole || IsBooleanCell(AIndex) || !CanEditCell(AIndex))
        return false;
    return PostValue(AIndex, AValue.toString());
}

int TDBGridModel::rowCount(const QModelIndex& AParent) const
{
    return AParent.isValid() ? 0 : FRows;
}

int TDBGridModel::columnCount(const QModelIndex& AParent) const
{
    return AParent.isValid() ? 0 : int(FColumns.size());
}

QVariant TDBGridModel::data(const QModelIndex& AIndex, int ARole) const
{
    if (!FDataset || !AIndex.isValid() || AIndex.column() >= int(FColumns.size()))
        return QVariant();
    const TColumn& column = FColumns[size_t(AIndex.column())];
    // Links show blue and underlined.
    const auto isLink = [&] {
        return column.Text &&
               IsLinkText(FDataset->ViewValue(AIndex.row(), column.Field).toString());
    };
    switch (ARole) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::ToolTipRole:
        return column.Boolean
                   ? QVariant()
                   : QVariant(FDataset->ViewValue(AIndex.row(), column.Field).toString());
    case Qt::ForegroundRole:
        return isLink() ? QVariant(QColor(Qt::blue)) : QVariant();
    case Qt::FontRole: {
        if (!isLink())
            return QVariant();
        QFont font;
        font.setUnderline(true);
        return font;
    }
    case Qt::CheckStateRole:
        if (!column.Boolean)
            return QVariant();
        return FDataset->ViewValue(AIndex.row(), column.Field).toBool() ? Qt::Checked
                                                                        : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        return int(Qt::AlignVCenter | (column.Alignment == taRightJustify ? Qt::AlignRight
                                       : column.Alignment == taCenter     ? Qt::AlignHCenter
                                                                          : Qt::AlignLeft));
    default:
        return QVariant();
    }
}

QVariant TDBGridModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const
{
    if (AOrientation != Qt::Horizontal || ARole != Qt::DisplayRole || ASection < 0 ||
        ASection >= int(FColumns.size()))
        return QAbstractTableModel::headerData(ASection, AOrientation, ARole);
    return FColumns[size_t(ASection)].Title;
}

bool TDBGridModel::canFetchMore(const QModelIndex& AParent) const
{
    return !AParent.isValid() && FDataset &&
           (FDataset->CanFetchMore() || FDataset->FetchedViewCount() > FRows);
}

void TDBGridModel::fetchMore(const QModelIndex& AParent)
{
    if (AParent.isValid() || !FDataset)
        return;
    if (FDataset->FetchedViewCount() <= FRows)
        FDataset->FetchMore(FetchRows);
    const int rows = FDataset->FetchedViewCount();
    if (rows <= FRows)
        return;
    beginInsertRows(QModelIndex(), FRows, rows - 1);
    FRows = rows;
    endInsertRows();
}

QWidget* TDBGridDelegate::createEditor(QWidget* AParent, const QStyleOptionViewItem& AOption,
                                       const QModelIndex& AIndex) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(AParent, AOption, AIndex);
    const auto* model = qobject_cast<const TDBGridModel*>(AIndex.model());
    auto* edit = qobject_cast<QLineEdit*>(editor);
    if (!model || !edit || !model->Dataset() || AIndex.column() >= int(model->Columns().size()))
        return editor;
    const TmrlField* field =
        model->Dataset()->Fields(model->Columns()[size_t(AIndex.column())].Field);
    if (IsTextType(field->DataType()) && field->Size() > 0)
        edit->setMaxLength(field->Size());
    if (QValidator* v = ValidatorFor(field, edit))
        edit->setValidator(v);
    return editor;
}

bool TDBGridDelegate::IsCutOff(const QAbstractItemView* AView, const QStyleOptionViewItem& AOption,
                               const QModelIndex& AIndex)
{
    const String text = AIndex.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return false;
    QStyleOptionViewItem option = AOption;
    option.index = AIndex;
    const int margin =
        AView->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, AView) + 1;
    return option.fontMetrics.horizontalAdvance(text) > AOption.rect.width() - 2 * margin;
}

bool TDBGridDelegate::helpEvent(QHelpEvent* AEvent, QAbstractItemView* AView,
                                const QStyleOptionViewItem& AOption, const QModelIndex& AIndex)
{
    if (AEvent->type() != QEvent::ToolTip || !AIndex.isValid())
        return QStyledItemDelegate::helpEvent(AEvent, AView, AOption, AIndex);
    if (IsCutOff(AView, AOption, AIndex))
        QToolTip::showText(AEvent->globalPos(), AIndex.data(Qt::DisplayRole).toString(), AView);
    else
        QToolTip::hideText();
    return true;
}
