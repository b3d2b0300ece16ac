#pragma once

// The lookup grid's model over a dataset: it reads only the rows the view asks for (blocks as the
// user scrolls), so a table of 100,000 rows opens as fast as one of a hundred. The columns are the
// display fields that exist in the dataset, or every field in table order without display fields.

#include "database/library/core/DBDataset.h"
#include "database/library/core/DisplayList.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

#include <functional>
#include <vector>

class QValidator;

bool IsTextType(TFieldType AType);
// Numbers typed into numeric fields only: a text the database would refuse on posting never
// reaches the record. Null for other fields.
QValidator* ValidatorFor(const TmrlField* AField, QObject* AParent);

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
    void SetDisplayWidth(int AColumn, int AWidth);

    // Read-only, or editable: text and number cells through the view's editor, Boolean cells by
    // ToggleBoolean. Each change is posted at once; a refused one is reported and cancelled.
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool AValue) { FReadOnly = AValue; }
    bool CanEditCell(const QModelIndex& AIndex) const;
    bool IsBooleanCell(const QModelIndex& AIndex) const;
    bool ToggleBoolean(const QModelIndex& AIndex);
    // A refused change handed to the window instead of the plain report: true cancels it, false
    // keeps the dataset editing.
    std::function<bool(TmrlDataset* ADataset, const Exception& AError)> OnPostError;

    int rowCount(const QModelIndex& AParent = {}) const override;
    int columnCount(const QModelIndex& AParent = {}) const override;
    QVariant data(const QModelIndex& AIndex, int ARole) const override;
    Qt::ItemFlags flags(const QModelIndex& AIndex) const override;
    bool setData(const QModelIndex& AIndex, const QVariant& AValue, int ARole) override;
    QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole) const override;
    bool canFetchMore(const QModelIndex& AParent) const override;
    void fetchMore(const QModelIndex& AParent) override;

    static constexpr int FetchRows = 256;

private:
    void BuildColumns(const TDBDisplayList* ADisplay);
    // Moves to the row, sets the value and posts; false (reported) when the dataset refuses.
    bool PostValue(const QModelIndex& AIndex, const QVariant& AValue);

    TmrlDataset* FDataset = nullptr;
    const TDBDisplayList* FDisplay = nullptr;
    std::vector<TColumn> FColumns;
    int FRows = 0;
    bool FReadOnly = true;
};

// The grid's cells: a text cut off by its cell shows whole as the tool tip; one that fits shows
// none. The editor of an editable cell takes at most the field's size, numbers only in numeric
// fields.
class TDBGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* AParent, const QStyleOptionViewItem& AOption,
                          const QModelIndex& AIndex) const override;
    bool helpEvent(QHelpEvent* AEvent, QAbstractItemView* AView,
                   const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) override;
    // Whether the cell's text is wider than the room the cell gives it.
    static bool IsCutOff(const QAbstractItemView* AView, const QStyleOptionViewItem& AOption,
                         const QModelIndex& AIndex);
};
