#pragma once

// The values grid in a view: grid row 0 is the header, each further row a symbol; cells of
// fields a symbol lacks are hatched grey and read-only, the fixed columns' headers italic. The
// pick-list delegate gives a column with a pick list an editable drop-down.

#include "plugins/datafields/core/DataFieldGrid.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

#include <functional>
#include <optional>

namespace datafields {

class TValueGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The symbol handle of a row read from the project, on column 0.
    static constexpr int HandleRole = Qt::UserRole + 1;

    explicit TValueGridModel(QObject* parent = nullptr);

    // Replaces the grid shown; Modified is cleared.
    void SetGrid(TValueGrid grid, const TGridOptions& options);
    const TValueGrid& Grid() const { return FGrid; }
    TValueGrid& Grid() { return FGrid; }
    bool Modified() const { return FModified; }
    void SetModified(bool modified) { FModified = modified; }
    // The name column can be edited unless the P&ID edition protects it.
    void SetNameLocked(bool locked) { FNameLocked = locked; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    // A cell's text was edited (grid column and row).
    void CellEdited(int col, int row, const QString& text);

private:
    TValueGrid FGrid;
    TGridOptions FOptions;
    bool FModified = false;
    bool FNameLocked = false;
};

class TPickListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // The choices of a column header, or no value when it has no pick list.
    using TChoices = std::function<std::optional<QStringList>(const QString& header)>;
    TPickListDelegate(TChoices choices, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

private:
    TChoices FChoices;
};

} // namespace datafields
