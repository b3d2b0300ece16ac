// The new-database wizard driven from inside its modal loop on real SQLite files.

#include "tools/dbeditor/gui/NewDBWizard.h"

#include "tools/dbeditor/core/EditorTexts.h"
#include "uicore/Dialogs.h"

#include "database/library/core/DBConnection.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

using namespace kvndb;

namespace {

// Drives the new-database wizard on SQLite files in a temporary folder and checks its result type,
// the files and the tables it leaves. Run queues a test's steps and enters the modal call, so they
// execute inside the wizard's own event loop. Message boxes are answered through a hook set in the
// constructor, which records each text in Messages and replies with Answer. Source supplies the
// database that the copying tests read from.
class NewDBWizardTest : public ::testing::Test {
protected:
    NewDBWizardTest()
    {
        EditorTexts().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        SetDialogAnswerer([this](TDialogRequest& R) {
            Messages << R.Text;
            // Answer is read when the box appears, so a test can change it between two wizards.
            R.Result = Answer;
        });
    }
    // The hook captures this; left in place, a later dialog would write into a destroyed fixture.
    ~NewDBWizardTest() override { SetDialogAnswerer({}); }

    bool Run(TNewDBWizard& AWizard, const std::function<void()>& ASteps)
    {
        QTimer::singleShot(0, &AWizard, [&AWizard, &ASteps] {
            ASteps();
            // Rejecting a wizard that is still open lets Execute return, and it then answers
            // false. Tests of a refused step rely on this.
            if (AWizard.isVisible())
                AWizard.reject();
        });
        return AWizard.Execute();
    }

    QString Source()
    {
        const QString file = Dir.filePath("source.sqlite");
        TmrlDBConnection conn(QString(), ctADOConnectString);
        conn.CreateAccessDatabase(file, 0);
        conn.Open();
        QSqlQuery q(conn.Database());
        q.exec("CREATE TABLE Parts (Code TEXT(20) PRIMARY KEY, Name TEXT(40))");
        // Gives P-0 to P-19. A full copy is checked against these 20 records, and a cancelled one
        // needs more than one to stop short.
        for (int i = 0; i < 20; ++i)
            q.exec(QString("INSERT INTO Parts VALUES ('P-%1', 'Part %1')").arg(i));
        return file;
    }

    QTemporaryDir Dir;
    QStringList Messages;
    int Answer = 1;
};

TEST_F(NewDBWizardTest, ANewDatabaseThenCancelOnTheStatusPage)
{
    TNewDBWizard w;
    const QString file = Dir.filePath("new.mdb");
    EXPECT_TRUE(Run(w, [&] {
        w.NextBtnClick();
        EXPECT_EQ(w.State(), stCreateAccessDB);
        // SQLite is preselected; the Access names stay for settings that name them.
        EXPECT_TRUE(w.rbSQLite->isChecked());
        // The format buttons rewrite the extension of a name already typed: new.mdb becomes
        // new.accdb and then new.mdb again.
        w.NewAccessFile->setText(file);
        w.rbAccess2007->click();
        EXPECT_EQ(w.NewAccessFile->text(), Dir.filePath("new.accdb"));
        w.rbAccess2000->click();
        EXPECT_EQ(w.NewAccessFile->text(), file);
        w.NextBtnClick();
        EXPECT_EQ(w.State(), stAccessDbCreated);
        // The database exists by now, so cancelling here still counts as success: Run is true and
        // the result type is resNewAccessDB.
        w.CancelBtnClick();
    }));
    EXPECT_EQ(w.ResultType(), resNewAccessDB);
    EXPECT_TRUE(IsSQLiteFile(file));

    TNewDBWizard again;
    // The same name a second time is refused with a message and the wizard stays on its page, so
    // Run rejects it and returns false.
    EXPECT_FALSE(Run(again, [&] {
        again.NextBtnClick();
        again.NewAccessFile->setText(file);
        again.NextBtnClick();
        EXPECT_EQ(again.State(), stCreateAccessDB);
    }));
    // Index 0 also shows that the first wizard raised no message. On an empty list value(0) gives
    // an empty string instead of failing an assertion.
    EXPECT_EQ(Messages.value(0), DBLangFormat(510, {file}));
    EXPECT_EQ(again.ResultType(), resCancel);
}

TEST_F(NewDBWizardTest, ATableCopyCancelledKeepsTheRecordsCopied)
{
    const QString source = Source();
    // Source and target are the same file here, so the copy goes from one table to another within
    // a single database.
    TmrlDBConnection conn(source, ctSQLite);
    conn.Open();
    TNewDBWizard w;
    w.SetDefaultDBConnection(&conn);
    EXPECT_TRUE(Run(w, [&] {
        w.rbAccessTable->setChecked(true);
        w.NextBtnClick();
        w.rbCopyTable->setChecked(true);
        w.NextBtnClick();
        EXPECT_EQ(w.State(), stCreateAccess);
        w.FromDbEdit->setText(source);
        w.FromTableCombo->setEditText("Parts");
        w.ToTableCombo->setEditText("Copied");
        // Pressed while the first record is copied.
        QTimer::singleShot(0, &w, [&w] { w.CancelBtnClick(); });
        w.NextBtnClick();
    }));
    EXPECT_EQ(w.ResultType(), resNewAccessTable);
    EXPECT_EQ(w.ResulttableName(), "Copied");
    QSqlQuery q(conn.Database());
    ASSERT_TRUE(q.exec("SELECT count(*) FROM Copied"));
    ASSERT_TRUE(q.next());
    // One of the 20 records was copied before the cancel took effect, and it stays in the new
    // table.
    EXPECT_EQ(q.value(0).toInt(), 1);
}

TEST_F(NewDBWizardTest, AReplacedTableGoesOnlyAfterTheQuestion)
{
    const QString source = Source();
    TmrlDBConnection conn(source, ctSQLite);
    conn.Open();
    QSqlQuery q(conn.Database());
    q.exec("CREATE TABLE Target (Old TEXT)");
    q.exec("INSERT INTO Target VALUES ('kept')");
    // Both wizards go through identical steps, so the answer to the question is the one thing that
    // differs between them.
    const auto copyOnto = [&](TNewDBWizard& W) {
        W.SetDefaultDBConnection(&conn);
        return Run(W, [&] {
            W.rbAccessTable->setChecked(true);
            W.NextBtnClick();
            W.rbCopyTable->setChecked(true);
            W.NextBtnClick();
            W.FromDbEdit->setText(source);
            W.FromTableCombo->setEditText("Parts");
            W.ToTableCombo->setEditText("Target");
            W.NextBtnClick();
        });
    };
    Answer = 2;
    TNewDBWizard no;
    // The refusal leaves the wizard open, Run rejects it, and the old row must still be there.
    EXPECT_FALSE(copyOnto(no));
    EXPECT_EQ(Messages.value(0), DBLangFormat(509, {"Target", conn.GetDBName()}));
    ASSERT_TRUE(q.exec("SELECT count(*) FROM Target WHERE Old = 'kept'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    // Ends the SELECT on Target. SQLite will not drop a table while a statement on the same
    // connection is still reading it.
    q.finish();
    Answer = 1;
    TNewDBWizard yes;
    EXPECT_TRUE(copyOnto(yes)) << Messages.join("\n").toStdString();
    ASSERT_TRUE(q.exec("SELECT count(*) FROM Target"));
    ASSERT_TRUE(q.next());
    // 20 and not 21: the old row went with the replaced table, and the records were not appended
    // to it.
    EXPECT_EQ(q.value(0).toInt(), 20);
}

TEST_F(NewDBWizardTest, ADatabaseCopyTakesTheSourcesExtension)
{
    const QString source = Source();
    // Leaves an empty file, closed when the temporary QFile is destroyed. Its name starts with the
    // database's base name, so the copy must carry it along as copy_Parts.idb.
    QFile(Dir.filePath("source_Parts.idb")).open(QIODevice::WriteOnly);
    TNewDBWizard w;
    EXPECT_TRUE(Run(w, [&] {
        w.rbCopyAccessDB->setChecked(true);
        w.NextBtnClick();
        EXPECT_EQ(w.State(), stCopyAccessDB);
        w.findChild<QLineEdit*>("CopyFrom")->setText(source);
        // The .mdb typed here gives way to the source's extension, hence copy.sqlite below.
        w.findChild<QLineEdit*>("CopyTo")->setText(Dir.filePath("copy.mdb"));
        w.NextBtnClick();
    }));
    EXPECT_EQ(w.ResultType(), resCopyAccessDB);
    EXPECT_EQ(w.ResultDatabase(), Dir.filePath("copy.sqlite"));
    EXPECT_TRUE(QFile::exists(Dir.filePath("copy_Parts.idb")));
}

} // namespace

namespace {

TEST_F(NewDBWizardTest, ANewDataLinkFileIsWrittenWithoutAPassword)
{
    TNewDBWizard w;
    const QString source = Source();
    QStringList asked;
    w.DataLinkPrompt = [&] { return "Provider=SQLite;Data Source=" + source; };
    w.FileChooser = [&](bool ASave, const String& ATitle, const String&, const String&) {
        asked << ATitle;
        EXPECT_TRUE(ASave);
        // The name has no extension; the wizard must add .udl to it.
        return Dir.filePath("parts");
    };
    EXPECT_TRUE(Run(w, [&] {
        EXPECT_FALSE(w.rbCreateUDL->isHidden());
        w.rbCreateUDL->setChecked(true);
        w.NextBtnClick();
    }));
    EXPECT_EQ(w.ResultType(), resNewUDL);
    EXPECT_EQ(w.ResultDatabase(), Dir.filePath("parts.udl"));
    EXPECT_EQ(asked, QStringList{GetDBLangString(502)});
    EXPECT_TRUE(ReadDataLinkFile(Dir.filePath("parts.udl")).contains(source));

    // Cancelled in the connection window: nothing is asked or written.
    TNewDBWizard cancelled;
    cancelled.DataLinkPrompt = [] { return String(); };
    cancelled.FileChooser = [&](bool, const String& ATitle, const String&, const String&) {
        asked << ATitle;
        return String();
    };
    EXPECT_FALSE(Run(cancelled, [&] {
        cancelled.rbCreateUDL->setChecked(true);
        cancelled.NextBtnClick();
    }));
    // The single entry is the title from the first wizard; a question from the cancelled one would
    // make it 2.
    EXPECT_EQ(asked.size(), 1);
}

TEST_F(NewDBWizardTest, BrowsingForTheTargetListsItsTables)
{
    TNewDBWizard w;
    const QString source = Source();
    w.FileChooser = [&](bool ASave, const String& ATitle, const String&, const String&) {
        EXPECT_FALSE(ASave);
        EXPECT_EQ(ATitle, GetDBLangString(512));
        return source;
    };
    // Fills in the database and the table through its references; true means that a choice was
    // made.
    w.SourceChooser = [&](String& ADatabase, String& ATable) {
        ADatabase = source;
        ATable = "Parts";
        return true;
    };
    // The result is not checked, since the steps end on an open page and Run rejects the wizard.
    Run(w, [&] {
        w.rbAccessTable->setChecked(true);
        w.NextBtnClick();
        w.rbCopyTable->setChecked(true);
        w.NextBtnClick();
        w.btnBrowseToClick();
        EXPECT_EQ(w.ToDBedit->text(), source);
        // The chooser returned just a file name, so the table list must have been read from that
        // database. Index 0 is the first entry; a missing one would give -1.
        EXPECT_EQ(w.ToTableCombo->findText("Parts"), 0);
        w.btnBrowseFromClick();
        EXPECT_EQ(w.FromDbEdit->text(), source);
        EXPECT_EQ(w.FromTableCombo->currentText(), "Parts");
    });
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

} // namespace
