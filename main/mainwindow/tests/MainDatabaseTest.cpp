// The main window's component database: switched on from the settings, closed at the end; the
// symbol picked by article or type.

#include "commandcontrol/tests/ControlTestSupport.h"

#include "commandcontrol/CmdCtrl.h"
#include "database/library/client/KvnDBDlg.h"
#include "docwindow/DocWindow.h"
#include "foundation/GlobalSettings.h"
#include "mainwindow/MainForm.h"
#include "tests/testmain/TestSupport.h"
#include "uicore/Dialogs.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTimer>

using namespace controltest;

namespace {

// A program folder whose settings switch the sample database (a copy) on.
class MainWindowDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* Name :
             {"Components.sqlite", "Components_Parts.IDB", "Components_Menu.IDB"})
            ASSERT_TRUE(
                QFile::copy(mrltest::SourceDir() + "/data/Database/" + Name, Db.File(Name)));
        Folder.HomeDir().Write(
            "KvnCad.INI",
            ("[Database]\r\nDatabaseOn=Yes\r\nDatabaseFile=" + Db.File("Components.sqlite") +
             "\r\nDBTable=Parts\r\nArticleField=ARTNO\r\nTypeField=TYP\r\nSymbolField="
             "SYMBOL\r\n")
                .toUtf8());
        ASSERT_TRUE(CreateCmdCtrl());
    }
    void TearDown() override { FreeCmdCtrl(); }

    TProgramFolder Folder;
    mrltest::TempDir Db;
};

TEST_F(MainWindowDatabase, TheDatabaseOfTheSettingsIsSwitchedOnAndClosedWithTheWindow)
{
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
}

// A start opens the database at its first use: until then the library stays out of memory and
// its commands are offered; the first lookup opens it; a window closed before any use opens
// nothing.
TEST_F(MainWindowDatabase, AStartOpensTheDatabaseAtItsFirstUse)
{
    for (const bool Used : {true, false}) {
        SCOPED_TRACE(Used);
        TMainForm Form;
        Form.FormCreate();
        ASSERT_TRUE(SettingsProcessState().DatabaseOnFlag);
        Form.OpenDatabaseAtFirstUse();
        EXPECT_TRUE(kvndbdlg::DeferredOpenPending());
        EXPECT_TRUE(Form.ComponentDBInUse());
        EXPECT_TRUE(IsDatabaseOn());
        if (Used) {
            EXPECT_EQ(kvndbdlg::FindDBArticle("DEL-K1001"), 1) << "the first use opens it";
            EXPECT_FALSE(kvndbdlg::DeferredOpenPending());
            EXPECT_TRUE(kvndbdlg::IsDatabaseLibraryLoaded());
            kvndbdlg::GetFieldValues();
            EXPECT_EQ(kvndbdlg::GetTypeVal(), "Contactor K01");
        }
        Form.FormDestroy();
        EXPECT_FALSE(kvndbdlg::DeferredOpenPending());
        EXPECT_FALSE(kvndbdlg::IsDatabaseLibraryLoaded()) << "closed, or never opened";
        EXPECT_FALSE(Form.ComponentDBInUse());
        SettingsProcessState().DatabaseOnFlag = false;
    }
}

// Runs AStep inside the modal window's loop once the window named AName is shown; the watch
// ends with it.
QPointer<QTimer> WhenShown(const QString& AName, std::function<void(QWidget*)> AStep)
{
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, AName, AStep] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != AName || !modal->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        AStep(modal);
    });
    poll->start();
    return poll;
}

TEST_F(MainWindowDatabase, PickByArticleOrTypeTakesOneRecordOrOpensTheLookupOnTheSearch)
{
    {
        TMainForm Form;
        Form.FormCreate();
        Form.OpenDatabase();
        ASSERT_TRUE(kvndbdlg::IsDatabaseLibraryLoaded());
        TDocWindow* Doc = Form.NewDocWindow();
        ASSERT_TRUE(Doc);
        String Typed;
        QStringList Messages;
        SetDialogAnswerer([&](TDialogRequest& R) {
            if (R.Kind == TDialogKind::TextInput) {
                R.Value = Typed;
                R.Result = 1;
            } else {
                Messages << R.Text;
            }
        });
        // Not found: the lookup opens on the article or type page with the text and its records.
        const struct {
            void (TDocWindow::*Command)(QObject*);
            const char* Typed;
            const char* Edit;
            int Rows;
        } misses[] = {{&TDocWindow::FunctionsDBArticleClick, "DEL-K10", "ArticleEdit", 3},
                      {&TDocWindow::FunctionsDbTypeClick, "Contactor K5", "TypeEdit", 4}};
        for (const auto& m : misses) {
            SCOPED_TRACE(m.Typed);
            Typed = QString::fromLatin1(m.Typed);
            QString Edit;
            int Rows = -1;
            WhenShown("DBDlg", [&](QWidget* ADialog) {
                if (auto* E = ADialog->findChild<QLineEdit*>(m.Edit))
                    Edit = E->text();
                if (auto* Grid = ADialog->findChild<QTableView*>())
                    Rows = Grid->model()->rowCount();
                if (auto* Cancel = ADialog->findChild<QAbstractButton*>("CancelBtn"))
                    Cancel->click();
            });
            (Doc->*m.Command)(nullptr);
            EXPECT_EQ(Edit, Typed);
            EXPECT_EQ(Rows, m.Rows);
        }
        // Found: the record becomes current and no lookup opens.
        const struct {
            void (TDocWindow::*Command)(QObject*);
            const char* Typed;
            const char* Article;
        } hits[] = {{&TDocWindow::FunctionsDBArticleClick, "DEL-K1001", "DEL-K1001"},
                    {&TDocWindow::FunctionsDbTypeClick, "Contactor K55", "DEL-K1055"}};
        for (const auto& h : hits) {
            SCOPED_TRACE(h.Typed);
            Typed = QString::fromLatin1(h.Typed);
            bool Opened = false;
            const QPointer<QTimer> Watch = WhenShown("DBDlg", [&](QWidget* ADialog) {
                Opened = true;
                ADialog->close();
            });
            (Doc->*h.Command)(nullptr);
            EXPECT_FALSE(Opened);
            delete Watch.data();
            EXPECT_EQ(kvndbdlg::GetArticleVal(), h.Article);
            EXPECT_EQ(kvndbdlg::GetSymbolValExpanded(), "KM3");
        }
        SetDialogAnswerer({});
        Form.FormDestroy();
    }
}

// Settings that never named a database (a first start's) take a copy of the one the program
// ships, with this program's field map, switched on; settings that switched it off keep it off.
TEST(MainWindowShippedDatabase, AFirstStartTakesACopyOfTheShippedDatabaseSwitchedOn)
{
    for (const bool off : {false, true}) {
        SCOPED_TRACE(off);
        TProgramFolder Folder;
        Folder.HomeDir().Write("KvnCad.INI",
                               off ? "[Database]\r\nDatabaseOn=No\r\n" : "[PageSetup]\r\n");
        ASSERT_TRUE(CreateCmdCtrl());
        {
            TMainForm Form;
            Form.FormCreate();
            Form.InstallShippedDatabase();
            const QString Copy = Folder.Home() + "Database/Components.sqlite";
            EXPECT_EQ(QFile::exists(Copy), !off);
            EXPECT_EQ(SettingsProcessState().DatabaseOnFlag, !off);
            if (!off) {
                EXPECT_EQ(Defs()->ReadValue("Database", "DatabaseFile", String()), Copy);
                EXPECT_EQ(Defs()->ReadValue("Database", "SLDSymbolField", String()), "SLDSYMBOL");
                Form.OpenDatabase();
                EXPECT_TRUE(IsDatabaseOn());
                // The roles the single-line diagram asks for: article and single-line symbol.
                EXPECT_EQ(kvndbdlg::GetDBAssignedFieldName(0), "ARTNO");
                EXPECT_EQ(kvndbdlg::GetDBAssignedFieldName(24), "SLDSYMBOL");
                EXPECT_EQ(kvndbdlg::FindDBArticle("DEL-K1001"), 1);
                // Taken once: the settings now name it.
                QFile::remove(Copy);
                Form.InstallShippedDatabase();
                EXPECT_FALSE(QFile::exists(Copy));
            }
            Form.FormDestroy();
        }
        FreeCmdCtrl();
        SettingsProcessState().DatabaseOnFlag = false;
    }
}

} // namespace
