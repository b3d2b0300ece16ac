// The main window's component database: switched on from the settings, closed at the end.

#include "mainwindow/control/tests/ControlTestSupport.h"

#include "foundation/GlobalSettings.h"
#include "library/KvnDBDlg.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/control/CmdCtrl.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace controltest;

namespace {

TEST(MainWindowDatabase, TheDatabaseOfTheSettingsIsSwitchedOnAndClosedWithTheWindow)
{
    TProgramFolder Folder;
    mrltest::TempDir Db;
    for (const char* Name : {"Components.sqlite", "Components_Parts.IDB", "Components_Menu.IDB"})
        ASSERT_TRUE(QFile::copy(mrltest::SourceDir() + "/data/Database/" + Name, Db.File(Name)));
    Folder.HomeDir().Write(
        "KvnCad.INI",
        ("[Database]\r\nDatabaseOn=Yes\r\nDatabaseFile=" + Db.File("Components.sqlite") +
         "\r\nDBTable=Parts\r\nArticleField=ARTNO\r\nTypeField=TYP\r\n")
            .toUtf8());
    ASSERT_TRUE(CreateCmdCtrl());
    {
        TMainForm Form;
        Form.FormCreate();
        ASSERT_TRUE(SettingsProcessState().DatabaseOnFlag);
        Form.OpenDatabase();
        EXPECT_TRUE(IsDatabaseOn());
        EXPECT_TRUE(kvndbdlg::IsDatabaseLibraryLoaded());
        EXPECT_TRUE(SettingsProcessState().DatabaseOnFlag);
        EXPECT_TRUE(Form.ComponentDBInUse());
        EXPECT_EQ(kvndbdlg::FindDBArticle("DEL-K1001"), 1);
        kvndbdlg::GetFieldValues();
        EXPECT_EQ(kvndbdlg::GetTypeVal(), "Contactor K01");
        Form.FormDestroy();
        EXPECT_FALSE(kvndbdlg::IsDatabaseLibraryLoaded());
        EXPECT_FALSE(SettingsProcessState().DatabaseOnFlag);
        EXPECT_FALSE(Form.ComponentDBInUse());
        EXPECT_FALSE(IsDatabaseOn());
    }
    // The database is never consulted without the main window.
    SettingsProcessState().DatabaseOnFlag = true;
    EXPECT_FALSE(IsDatabaseOn());
    SettingsProcessState().DatabaseOnFlag = false;
    FreeCmdCtrl();
}

} // namespace
