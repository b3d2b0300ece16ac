#include "database/library/gui/OpenDBDialog.h"
#include "database/library/core/DBConnection.h"
#include "database/library/core/DBLanguage.h"
#include "database/library/core/tests/DBTestSupport.h"
#include "database/library/gui/tests/EnglishTexts.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTimer>

namespace {

class OpenDBDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseEnglishDBTexts();
        Conn = Folder.NewDatabase("Parts.sqlite",
                                  {"CREATE TABLE Alpha (A TEXT)", "CREATE TABLE Beta (B TEXT)",
                                   "CREATE TABLE Gamma (C TEXT)"});
    }
    void TearDown() override { UnloadDBLanguage(); }
    // A per-table settings file of the table, with the host's section or without, at a time.
    void Settings(const char* ATable, bool AWithSection, const QDateTime& ATime)
    {
        QFile File(Folder.File(QStringLiteral("Parts_%1.IDB").arg(ATable)));
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(AWithSection ? "[MRLCAD]\nArticleField=A\n" : "[Other]\nX=1\n");
        File.close();
        ASSERT_TRUE(File.open(QIODevice::ReadWrite));
        File.setFileTime(ATime, QFileDevice::FileModificationTime);
    }
    // Runs the table step on the handed-in connection; the selected table or "-".
    String Preselected(const String& ATableName = String())
    {
        TOpenDBDialog Wizard;
        Wizard.SetDBConnection(Conn.get());
        Wizard.SysDir = Wizard.HomeDir = Folder.Dir.path();
        Wizard.AppInifileSection = "mrlcad";
        Wizard.TableName = ATableName;
        Wizard.StartState = stOPenTable;
        Wizard.ShowStep(stOPenTable);
        const auto Selected = Wizard.Tablelist->selectedItems();
        LastNextEnabled = Wizard.NextBtn->isEnabled();
        return Selected.isEmpty() ? String("-") : Selected.first()->text();
    }
    TDBTestFolder Folder;
    std::unique_ptr<TmrlDBConnection> Conn;
    bool LastNextEnabled = false;
};

} // namespace

TEST_F(OpenDBDialogTest, TheTableLastSetUpForTheHostIsPreselected)
{
    const QDateTime Base = QDateTime::currentDateTime().addDays(-1);
    Settings("Alpha", true, Base);
    Settings("Beta", true, Base.addSecs(60));
    Settings("Gamma", false, Base.addSecs(120));
    EXPECT_EQ(Preselected(), "Beta");
    Settings("Alpha", true, Base.addSecs(60));
    EXPECT_EQ(Preselected(), "Alpha") << "equal times: the first in the list";
    EXPECT_EQ(Preselected("gamma"), "Gamma");
    EXPECT_EQ(Preselected("Missing"), "-");
    EXPECT_FALSE(LastNextEnabled);
}

TEST_F(OpenDBDialogTest, TheSameDatabaseInOtherCaseReusesTheConnection)
{
    TOpenDBDialog Wizard;
    Wizard.SetDBConnection(Conn.get());
    const String Other = Conn->ConnectString().toUpper();
    Wizard.FileChooser = [&](const String&, const String&, const String&, String&) {
        return Other;
    };
    const QStringList Before = QSqlDatabase::connectionNames();
    EXPECT_TRUE(Wizard.OPenFileDialog());
    EXPECT_EQ(Wizard.DBConnection(), Conn.get());
    EXPECT_EQ(QSqlDatabase::connectionNames(), Before) << "no second connection";
}

TEST_F(OpenDBDialogTest, CancelKeepsTheFilterEntryAndFreesAnOpenedConnection)
{
    const QStringList Before = QSqlDatabase::connectionNames();
    {
        TOpenDBDialog Wizard;
        Wizard.filter = "Databases (*.sqlite)|*.sqlite|All files (*.*)|*.*";
        String Offered;
        Wizard.FileChooser = [&](const String&, const String& AFilter, const String&,
                                 String& AChosen) {
            Offered = AFilter;
            AChosen = "All files (*.*)";
            return String();
        };
        EXPECT_FALSE(Wizard.OPenFileDialog());
        EXPECT_EQ(Offered, "Databases (*.sqlite);;All files (*.*)");
        EXPECT_EQ(Wizard.filterIndex, 2);

        const String File = Folder.File("Parts.sqlite");
        Wizard.FileChooser = [&](const String&, const String&, const String&, String&) {
            return File;
        };
        QTimer::singleShot(0, [] {
            auto* Shown = qobject_cast<TOpenDBDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(Shown, nullptr);
            EXPECT_EQ(Shown->state, stOPenTable);
            EXPECT_EQ(Shown->Tablelist->count(), 3);
            Shown->CancelBtn->click();
        });
        EXPECT_FALSE(Wizard.Execute(dlgOpenFile, false));
        EXPECT_EQ(QSqlDatabase::connectionNames().size(), Before.size() + 1);
    }
    EXPECT_EQ(QSqlDatabase::connectionNames(), Before);
}

TEST_F(OpenDBDialogTest, NextTakesTheSelectedTable)
{
    TOpenDBDialog Wizard;
    Wizard.SetDBConnection(Conn.get());
    Wizard.TableName = "Beta";
    QTimer::singleShot(0, [] {
        auto* Shown = qobject_cast<TOpenDBDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(Shown, nullptr);
        EXPECT_FALSE(Shown->PrevBtn->isVisibleTo(Shown));
        Shown->Tablelist->setCurrentRow(2);
        Shown->NextBtn->click();
    });
    EXPECT_TRUE(Wizard.Execute(dlgOpenTable, false));
    EXPECT_EQ(Wizard.TableName, "Gamma");
}

// The list taking the focus from the keyboard, as when the wizard opens, makes its first table
// current and shows it chosen: Next takes it. Next stayed grey until the table was clicked.
TEST_F(OpenDBDialogTest, TheTableShownAsCurrentCountsAsChosen)
{
    TOpenDBDialog Wizard;
    Wizard.SetDBConnection(Conn.get());
    Wizard.SysDir = Wizard.HomeDir = Folder.Dir.path();
    bool Enabled = false;
    QTimer::singleShot(0, [&Enabled] {
        auto* Shown = qobject_cast<TOpenDBDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(Shown, nullptr);
        EXPECT_TRUE(Shown->Tablelist->selectedItems().isEmpty()) << "nothing preselected";
        QFocusEvent In(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(Shown->Tablelist, &In);
        ASSERT_NE(Shown->Tablelist->currentItem(), nullptr);
        Enabled = Shown->NextBtn->isEnabled();
        Shown->NextBtn->click();
        if (Shown->isVisible())
            Shown->CancelBtn->click();
    });
    EXPECT_TRUE(Wizard.Execute(dlgOpenTable, false));
    EXPECT_TRUE(Enabled);
    EXPECT_EQ(Wizard.TableName, "Alpha");
}

// A chosen file that is empty, a text or a database cut in half: the message names it, the
// wizard stays on its step and keeps no connection (a login was asked for instead).
TEST_F(OpenDBDialogTest, AChosenFileThatIsNoDatabaseIsNamed)
{
    const QString Bad = Folder.File("bad");
    ASSERT_TRUE(QDir().mkpath(Bad));
    const QStringList Before = QSqlDatabase::connectionNames();
    for (const TBadDatabaseFile& File :
         WriteBadDatabaseFiles(Bad, {"mdb", "accdb", "sqlite"}, {Folder.File("Parts.sqlite")})) {
        SCOPED_TRACE(File.File.toStdString());
        TOpenDBDialog Wizard;
        Wizard.FileChooser = [&File](const String&, const String&, const String&, String&) {
            return File.File;
        };
        // The library's message window, read and closed from inside its loop.
        QStringList Said;
        QTimer Answer;
        QObject::connect(&Answer, &QTimer::timeout, [&Said] {
            if (auto* Shown = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                for (const QLabel* Label : Shown->findChildren<QLabel*>())
                    Said << Label->text();
                Shown->reject();
            }
        });
        Answer.start(10);
        EXPECT_FALSE(Wizard.OPenFileDialog());
        EXPECT_EQ(Said.filter(File.File).size(), 1) << Said.join(u'|').toStdString();
        EXPECT_EQ(QSqlDatabase::connectionNames(), Before);
    }
}
