#pragma once

// The lookup grid's model over a dataset: it reads only the rows the view asks for (blocks as the
// user scrolls), so a table of 100,000 rows opens as fast as one of a hundred. The columns are the
// display fields that exist in the dataset, or every field in table order without display fields.

#include "database/library/core/DisplayList.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

#include <vector>

class TmrlDataset;

class TDBGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TDBGridModel(QObject* AParent = nullptr);

    struct TColumn {
        int Field = 0;
        String FieldName;
        String Title;
        TDBAlignment Alignment = taLeftJustify;
        // Characters; 0 leaves the view's width.
        int DisplayWidth = 0;
        bool Boolean = false;
        // Text columns may hold links.
        bool Text = false;
    };

    // Takes the dataset (null: empty) and its columns from the display list (null or empty: every
    // field).
    void SetDataset(TmrlDataset* ADataset, const TDBDisplayList* ADisplay);
    // Everything read again: after the dataset was reopened, filtered or sorted.
    void Reload();
    TmrlDataset* Dataset() const { return FDataset; }
    const std::vector<TColumn>& Columns() const { return FColumns; }
    // -1 when no column shows the field.
    int ColumnOfField(const String& AFieldName) const;

    int rowCount(const QModelIndex& AParent = {}) const override;
    int columnCount(const QModelIndex& AParent = {}) const override;
    QVariant data(const QModelIndex& AIndex, int ARole) const override;
    QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole) const override;
    bool canFetchMore(const QModelIndex& AParent) const override;
    void fetchMore(const QModelIndex& AParent) override;

    static constexpr int FetchRows = 256;

private:
    void BuildColumns(const TDBDisplayList* ADisplay);

    TmrlDataset* FDataset = nullptr;
    const TDBDisplayList* FDisplay = nullptr;
    std::vector<TColumn> FColumns;
    int FRows = 0;
};

// The grid's cells: a text cut off by its cell shows whole as the tool tip; one that fits shows
// none.
class TDBGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    bool helpEvent(QHelpEvent* AEvent, QAbstractItemView* AView,
                   const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) override;
    // Whether the cell's text is wider than the room the cell gives it.
    static bool IsCutOff(const QAbstractItemView* AView, const QStyleOptionViewItem& AOption,
                         const QModelIndex& AIndex);
};
