/*
 * Turns pipe-separated pairs of description and masks into Qt name filters, and puts a proxy model
 * between a file dialog and its listing to drop rows whose names start with "~$".
 */
#include "uikit/FileDialogFilters.h"

#include <QFileDialog>
#include <QSortFilterProxyModel>

namespace {

class TLockFileFilter final : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool filterAcceptsRow(int ARow, const QModelIndex& AParent) const override
    {
        const QString Name = sourceModel()->index(ARow, 0, AParent).data().toString();
        return !Name.startsWith(QStringLiteral("~$"));
    }
};

} // namespace

QStringList QtNameFilters(const String& AFilter)
{
    const QStringList Parts = AFilter.split(u'|');
    QStringList Result;
    // The bound drops a last description that has no masks: "a|b|c" gives only "a (b)".
    for (int I = 0; I + 1 < Parts.size(); I += 2) {
        QString Masks = Parts.at(I + 1);
        Masks.replace(u';', u' ');
        // A description that names its masks already ("Projects (*.PRO;*.STD)") loses that
        // part: Qt shows the masks it is given after the description.
        QString Description = Parts.at(I).trimmed();
        if (Description.endsWith(u')'))
            if (const qsizetype Open = Description.lastIndexOf(u'('); Open > 0)
                Description = Description.left(Open).trimmed();
        // One arg call fills both places, so a "%2" inside a description is not taken for the
        // masks' place.
        Result << QStringLiteral("%1 (%2)").arg(Description, Masks.simplified());
    }
    return Result;
}

void HideProjectLockFiles(QFileDialog& ADialog)
{
    ADialog.setProxyModel(new TLockFileFilter(&ADialog));
}
