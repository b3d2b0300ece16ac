#pragma once

// The grid's table over the object lister provider: every cell is asked of the provider when it
// is drawn, nothing is copied. A grid row is a provider row; a grid column a provider column.

#include <QAbstractTableModel>

class TObjectListerProvider;

class TObjectListerModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TObjectListerModel(TObjectListerProvider& AProvider, QObject* AParent = nullptr);

    int rowCount(const QModelIndex& AParent = {}) const override;
    int columnCount(const QModelIndex& AParent = {}) const override;
    QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;
    QVariant headerData(int ASection, Qt::Orientation AOrientation,
                        int ARole = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& AIndex) const override;

    // The provider changed its rows or columns: the grid asks again.
    void Reset();
    // Texts are left while the provider rebuilds its columns.
    void SetUpdatingColumns(bool AValue) { FUpdatingColumns = AValue; }
    // Several lines of a cell are shown on one line, joined by "/".
    static QString JoinTextLines(const QString& AText);

private:
    TObjectListerProvider& FProvider;
    bool FUpdatingColumns = false;
};
