// The menu set-up dialog on a copy of the sample database and its set-up files, driven from
// inside its modal loop.

#include "tools/dbeditor/gui/MenuSetup.h"
#include "tools/dbeditor/gui/tests/SampleDatabaseFixture.h"

#include "tools/dbeditor/core/EditorTexts.h"
#include "uicore/Dialogs.h"

#include "database/library/core/DBConnection.h"
#include "database/library/core/DBDataset.h"
#include "database/library/gui/DBTreeViewMenu.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

using namespace kvndb;

namespace {

// Drives the menu set-up dialog over a Parts table and a menu tree opened in the fixture's
// temporary folder, then judges the outcome by the set-up files left on disk. Each test passes Run
// its steps; Run queues them and enters the dialog's modal call, so they click and check while the
// dialog is open. The base fixture answers message boxes and keeps their texts in Messages. What
// OK wrote can be read back with SetupFile once Run has returned.
class MenuSetupTest : public kvndb::testing::TSampleDatabaseFixture {
protected:
    MenuSetupTest()
    {
        Parts = std::make_unique<TmrlTable>(Conn.get());
        Parts->SetTableName("Parts");
        Parts->Open();
        Tree.OpenMenu(Dir.path() + "/", Dir.path() + "/", Parts.get());
    }

    bool Run(TMenuSetup& ADialog, bool AMenuOnly, const std::function<void()>& ASteps)
    {
        // A zero timer fires when an event loop runs, here the one inside Execute, so the steps
        // meet a dialog that is already shown.
        QTimer::singleShot(0, &ADialog, [&ADialog, &ASteps] {
            ASteps();
            // Steps that leave the dialog open would keep the modal loop, and the test, running
            // for ever.
            if (ADialog.isVisible())
                ADialog.reject();
        });
        return ADialog.Execute(&Tree, AMenuOnly);
    }

    QString SetupFile(const char* Name)
    {
        QFile f(Dir.filePath(Name));
        f.open(QIODevice::ReadOnly);
        const QByteArray bytes = f.readAll();
        // The bytes FF FE mark UTF-16. They are skipped, and the length is halved because
        // fromUtf16 counts code units: a file of 10 bytes gives (10 - 2) / 2 = 4. A file that
        // cannot be opened reads as an empty string.
        return bytes.startsWith("\xff\xfe")
                   ? QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                        (bytes.size() - 2) / 2)
                   : QString::fromUtf8(bytes);
    }

    // Members are destroyed in reverse order: Tree first, then the Parts table it was opened on,
    // and last the base class's Conn, which Parts uses.
    std::unique_ptr<TmrlTable> Parts;
    TDBTreeViewMenu Tree;
};

TEST_F(MenuSetupTest, MenuOnlyChecksTheRolesAndWritesTheMenuSetUpAlone)
{
    // Taken before the dialog runs, so that the last check can show the table's own set-up file
    // unchanged.
    const QString parts = SetupFile("Components_Parts.IDB");
    TMenuSetup dialog;
    EXPECT_TRUE(Run(dialog, true, [&] {
        EXPECT_FALSE(dialog.TableComboBox->isEnabled());
        EXPECT_TRUE(dialog.DBLinkCombo->isHidden());
        EXPECT_TRUE(dialog.NoMenuBtn->isHidden());
        // The default role names are preselected.
        EXPECT_EQ(dialog.IndexComboBox->currentText(), "MENUINDEX");
        EXPECT_EQ(dialog.LinkComboBox->currentText(), "MENULINK");
        EXPECT_EQ(dialog.TextComboBox->currentText(), "MENUTEXT");
        // Link and text now name the same field, so the first OK must be refused with the dialog
        // still open. Once the text role is put back the second OK passes, which is why exactly
        // one message is expected below.
        dialog.TextComboBox->setCurrentText("MENULINK");
        dialog.OkBtnClick();
        EXPECT_TRUE(dialog.isVisible());
        dialog.TextComboBox->setCurrentText("MENUTEXT");
        dialog.OkBtnClick();
    }));
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages[0], DBLangFormat(526, {GetDBLangString(134), GetDBLangString(135)}));
    EXPECT_TRUE(SetupFile("Components_Menu.IDB").contains("Text=MENUTEXT"));
    EXPECT_EQ(SetupFile("Components_Parts.IDB"), parts);
}

TEST_F(MenuSetupTest, TheWholeSetUpStoresItsOwnDatabaseByFileName)
{
    TMenuSetup dialog;
    EXPECT_TRUE(Run(dialog, false, [&] {
        EXPECT_TRUE(dialog.TableComboBox->isEnabled());
        EXPECT_EQ(dialog.TableComboBox->currentText(), "Menu");
        EXPECT_EQ(dialog.DBLinkCombo->currentText(), "MENULINK");
        dialog.OkBtnClick();
    }));
    const QString parts = SetupFile("Components_Parts.IDB");
    // The value must follow the equals sign directly, so a stored path such as
    // File=/tmp/x/Components.sqlite would fail this check.
    EXPECT_TRUE(parts.contains("File=Components.sqlite")) << parts.toStdString();
    EXPECT_TRUE(parts.contains("DBTable=Menu"));
}

TEST_F(MenuSetupTest, OpenMenuTakesTheMenuTableOfAnotherDatabase)
{
    // The block closes the query and the connection before the dialog opens the same file through
    // a connection of its own.
    const QString other = Dir.filePath("Other.sqlite");
    {
        TmrlDBConnection make(QString(), ctADOConnectString);
        make.CreateAccessDatabase(other, 0);
        make.Open();
        TmrlQuery q(&make);
        q.SetSQLText("CREATE TABLE Tree (IDX TEXT(10), CODE TEXT(10), CAPTION TEXT(60))");
        q.ExecSQL();
    }
    TMenuSetup dialog;
    // Stands in for the user's choice: the table name goes back through the reference, and
    // ownership of the opened connection passes to the caller.
    dialog.MenuChooser = [&](String& ATable) {
        ATable = "Tree";
        auto conn = std::make_unique<TmrlDBConnection>(other, ctSQLite);
        conn->Open();
        return conn;
    };
    EXPECT_TRUE(Run(dialog, false, [&] {
        EXPECT_FALSE(dialog.OpenMenuBtn->isHidden());
        dialog.OpenMenuClick();
        EXPECT_EQ(dialog.TableComboBox->currentText(), "Tree");
        // The three entries are IDX, CODE and CAPTION, the fields of the newly chosen table. None
        // bears a default role name, so each role is set by hand.
        EXPECT_EQ(dialog.IndexComboBox->count(), 3);
        dialog.IndexComboBox->setCurrentText("IDX");
        dialog.LinkComboBox->setCurrentText("CODE");
        dialog.TextComboBox->setCurrentText("CAPTION");
        dialog.OkBtnClick();
    }));
    const QString parts = SetupFile("Components_Parts.IDB");
    EXPECT_TRUE(parts.contains("Other.sqlite")) << parts.toStdString();
    EXPECT_TRUE(parts.contains("DBTable=Tree"));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

TEST_F(MenuSetupTest, NoMenuThenOkKeepsTheLink)
{
    TMenuSetup dialog;
    EXPECT_TRUE(Run(dialog, false, [&] {
        dialog.NoMenuClick();
        EXPECT_FALSE(dialog.LinkComboBox->isEnabled());
        dialog.OkBtnClick();
    }));
    const QString parts = SetupFile("Components_Parts.IDB");
    // The line end is part of the pattern because File= alone would also match a line with a
    // value. Both kinds of line end are accepted.
    EXPECT_TRUE(parts.contains("File=\r\n") || parts.contains("File=\n")) << parts.toStdString();
    EXPECT_TRUE(parts.contains("DBTable=\r\n") || parts.contains("DBTable=\n"));
    // The link box is disabled by then, yet its field name must still be written.
    EXPECT_TRUE(parts.contains("Link=MENULINK"));
}

} // namespace
