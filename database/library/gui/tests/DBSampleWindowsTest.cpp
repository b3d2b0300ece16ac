// The windows on the sample component database the program ships: the set-up dialog finds every
// mapped column, the lookup shows its menu and records, the record editor opens on them; the
// find dialog's edits take at most what the search field holds.

#include "database/library/core/DBLookup.h"
#include "database/library/core/DataBaseSetup.h"
#include "database/library/gui/DBDlgWindow.h"
#include "database/library/gui/DBEditDialog.h"
#include "database/library/gui/DBFindDialog.h"
#include "database/library/gui/DBGridModel.h"
#include "database/library/gui/DBRecordEdit.h"
#include "database/library/gui/DBSetupDialog.h"
#include "database/library/gui/DBTreeViewMenu.h"
#include "database/library/gui/tests/EnglishTexts.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// The tests work on copies in a temporary folder, so whatever the windows save leaves the sample
// files as they were. Setup is declared after Dir and therefore destroyed first, which releases
// the connection before the folder is deleted.
class DBSampleWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseEnglishDBTexts();
        // A failed copy ends SetUp at once, and the test body is then not run.
        for (const char* name :
             {"Components.sqlite", "Components_Parts.IDB", "Components_Menu.IDB"})
            ASSERT_TRUE(
                QFile::copy(mrltest::SourceDir() + "/data/Database/" + name, Dir.filePath(name)))
                << name;
        Setup.SetText("SysDir", Dir.path() + "/");
        Setup.SetText("HomeDir", Dir.path() + "/");
        // The connection is handed over to Setup, and the tests reach it through DBConnection().
        Setup.SetDBConnection(
            std::make_unique<TmrlDBConnection>(Dir.filePath("Components.sqlite"), ctUnknown));
        Setup.SetTableName("Parts");
        Setup.DBConnection()->Open();
        // The settings file is named after database and table, Components_Parts.IDB, so both have
        // to be set before this call. 0 means it was read.
        ASSERT_EQ(Setup.LoadFromInifile(), 0);
        Setup.SetDataBaseOn(true);
    }
    QTemporaryDir Dir;
    TDataBaseSetup Setup;
};

TEST_F(DBSampleWindows, SetUpLookupAndEditorOpenOnIt)
{
    {
        // A block of its own, so the set-up dialog is gone before the lookup opens on the same
        // Setup.
        TDBsetupDialog setup;
        setup.LoadResourceString(0);
        ASSERT_TRUE(setup.Prepare(&Setup, Dir.path()));
        // Both checks are needed: a column the table lacks would still show its name in the box,
        // only marked.
        for (const char* property : {"ArticleField", "TypeField", "DescriptionField"}) {
            EXPECT_FALSE(setup.MappingBox(property)->currentText().isEmpty()) << property;
            EXPECT_FALSE(TDBsetupDialog::IsMarked(setup.MappingBox(property))) << property;
        }
        // With equal counts the loop below covers all the mapped display columns.
        EXPECT_EQ(setup.DisplayFields.Count(), Setup.DisplayFields()->Count());
        for (int r = 0; r < setup.DisplayFields.Count(); ++r)
            EXPECT_FALSE(setup.RowMarkedInvalid(r)) << r;
    }
    TDBDlg dlg(&Setup);
    ASSERT_TRUE(dlg.TableOpen());
    TDBDlgWindow* window = DBDlgWindow(&dlg);
    ASSERT_TRUE(window->TreeMenu());
    // Shown, the lookup has its menu and, asked for all records, shows them.
    QTimer::singleShot(0, window, [&] {
        EXPECT_GT(window->TreeMenu()->topLevelItemCount(), 1);
        window->reject();
    });
    // Execute blocks in its own event loop. The timer queued above fires inside that loop, and its
    // reject closes the window, hence the false result.
    EXPECT_FALSE(window->Execute(false));
    dlg.ShowAllRecords();
    // The records were changed through dlg, behind the window's back, so the window is told before
    // its grid model is counted.
    window->ShownDatasetChanged();
    ASSERT_GT(window->GridModel()->rowCount(), 0);

    TDBEditDialog editor;
    editor.Prepare(dlg.ShownDataset(), Setup.DatabaseName(), Setup.TableName(), false, true,
                   nullptr);
    ASSERT_TRUE(editor.DBRecordEdit1->GetEditForField(Setup.ArticleField()));
    // The comparison holds only if the editor shows the dataset's current record and leaves the
    // dataset on it.
    EXPECT_EQ(editor.DBRecordEdit1->GetEditForField(Setup.ArticleField())->text(),
              dlg.ShownDataset()->FieldByName(Setup.ArticleField())->AsString());
    editor.CloseBtnClick();
}

TEST_F(DBSampleWindows, FindEditsTakeTheSearchFieldsSize)
{
    TmrlTable table(Setup.DBConnection());
    table.SetTableName("Parts");
    table.Open();
    TDBSearchReplaceRec rec;
    rec.Datasource = &table;
    const TmrlField* article = table.FieldByName(Setup.ArticleField());
    // A size of 0 would fall under the limit of 255 tested further down, and the checks on the
    // declared size would then prove nothing.
    ASSERT_GT(article->Size(), 0);
    rec.SetFieldIndex(article->Index());
    TDBFindDialog dialog;
    // Replace mode is chosen before the search record is handed over, since the limit of the
    // replace box is checked as well.
    dialog.Replace = true;
    dialog.LoadResourceStrings();
    dialog.SetDBSearchRec(&rec);
    EXPECT_EQ(dialog.FindBox->maxLength(), article->Size());
    EXPECT_EQ(dialog.ReplaceBox->maxLength(), article->Size());
    EXPECT_EQ(dialog.FieldsBox->currentText(), article->FieldName());
    // A field without a declared size takes 255.
    for (int i = 0; i < table.FieldCount(); ++i)
        if (table.Fields(i)->Size() == 0) {
            // The list holds the fields in table order, so i picks the same field in both. It
            // differs from the article field, whose size is above 0, so the index really changes
            // and the limit has to follow.
            dialog.FieldsBox->setCurrentIndex(i);
            EXPECT_EQ(dialog.FindBox->maxLength(), 255) << qPrintable(table.Fields(i)->FieldName());
            break;
        }
}

} // namespace
