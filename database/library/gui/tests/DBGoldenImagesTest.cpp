// Pictures, to a grey level or two, of the library's message box and of the lookup grid's cells
// (check boxes, links, a cut-off text, the current row); MRL_UPDATE_GOLDEN=1 writes them anew. The
// cut-off text alone has a tool tip.

#include "database/library/core/DBLookup.h"
#include "database/library/core/DataBaseSetup.h"
#include "database/library/core/tests/DBTestSupport.h"
#include "database/library/gui/DBDlgWindow.h"
#include "database/library/gui/DBGridModel.h"
#include "database/library/gui/DBMessageDialog.h"
#include "database/library/gui/tests/EnglishTexts.h"
#include "model/tests/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QTableView>

namespace {

const QString Folder = QStringLiteral("database/library/gui/tests/golden");

TEST(DBGoldenImages, MessageBox)
{
    UseEnglishDBTexts();
    dblib::TMessageDialog dialog;
    dialog.Build("Component database", "The record was changed.&&Save the changes?", 3, false,
                 QString(), false, {"Yes", "No", "Cancel"});
    modeltest::ExpectGolden(dialog.grab().toImage(), "message_box", Folder);
}

TEST(DBGoldenImages, GridCells)
{
    UseEnglishDBTexts();
    TDBTestFolder folder;
    TDataBaseSetup setup;
    setup.SetDBConnection(folder.NewDatabase(
        "g.sqlite",
        {"CREATE TABLE Parts (ARTNO TEXT(20) PRIMARY KEY, OK BOOLEAN, SHEET TEXT(60), DESCR "
         "TEXT(80))",
         "INSERT INTO Parts VALUES ('K1', 1, 'www.example.com', 'Short')",
         "INSERT INTO Parts VALUES ('K2', 0, NULL, 'A description far too long for its cell')",
         "INSERT INTO Parts VALUES ('K3', 1, 'mail@example.com', NULL)"}));
    setup.SetTableName("Parts");
    setup.SetText("ArticleField", "ARTNO");
    setup.SetText("HomeDir", folder.Dir.path());
    setup.SetDataBaseOn(true);
    TDBDlg dlg(&setup);
    TDBDlgWindow* window = DBDlgWindow(&dlg);
    dlg.ShowAllRecords();
    window->ShownDatasetChanged();
    QTableView* grid = window->Grid();
    grid->resize(420, 110);
    for (int c = 0; c < 4; ++c)
        grid->setColumnWidth(c, 100);
    grid->setCurrentIndex(grid->model()->index(1, 0));
    modeltest::ExpectGolden(grid->grab(QRect(0, 0, 416, 76)).toImage(), "grid_cells", Folder);

    // Only a cut-off text has a tool tip.
    QStyleOptionViewItem option;
    option.initFrom(grid);
    const auto cutOff = [&](int ARow, int ACol) {
        const QModelIndex index = grid->model()->index(ARow, ACol);
        option.rect = grid->visualRect(index);
        return TDBGridDelegate::IsCutOff(grid, option, index);
    };
    EXPECT_TRUE(cutOff(1, 3));
    EXPECT_FALSE(cutOff(0, 3));
    EXPECT_FALSE(cutOff(2, 3));
}

} // namespace
