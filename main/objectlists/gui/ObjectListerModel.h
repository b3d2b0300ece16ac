#pragma once

// The grid's table over the object lister provider: every cell is asked of the provider when it
// is drawn, nothing is copied. A grid row is a provider row; a grid column a provider column.

#include <QAbstractTableModel>
#include <QIcon>

#include <functional>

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
    // An edit of the grid goes to OnSetCell, which says whether it was taken.
    bool setData(const QModelIndex& AIndex, const QVariant& AValue,
                 int ARole = Qt::EditRole) override;

    // Whether the grid may edit the cell now; none: no cell.
    std::function<bool(int ACol, int ARow)> OnCanEditCell;
    std::function<bool(int ACol, int ARow, const QString& AValue)> OnSetCell;
    // The text the cell shows, when the window shows another than the provider's.
    std::function<QString(int ACol, int ARow, const QString& AText)> OnDisplayText;
    // Cells drawn in gray (those the grid will not edit in edit mode).
    std::function<bool(int ACol, int ARow)> OnGrayed;

    // The provider changed its rows or columns: the grid asks again.
    void Reset();
    // The header of the find column carries the find icon; -1 for none.
    void SetFindColumn(int ACol, const QIcon& AIcon);
    // Texts are left while the provider rebuilds its columns.
    void SetUpdatingColumns(bool AValue) { FUpdatingColumns = AValue; }
    // Several lines of a cell are shown on one line, joined by "/".
    static QString JoinTextLines(const QString& AText);

private:
    TObjectListerProvider& FProvider;
    bool FUpdatingColumns = false;
    int FFindColumn = -1;
    QIcon FFindIcon;
};
