/*
 * Drives the editor's main form against real database files and checks the outcome twice: in the
 * form's own state, and in the file as a separate python3 process reads it. The fixture gives a
 * test a private copy of the database, a home folder and scripted answers to message boxes. A
 * typical test builds a form from a command line, calls HandleCommandLine to open the database,
 * then calls the form's commands directly. Answer, Asked, Messages, Folders and Settings are
 * shared between the fixture and the test body, so they have to be set before the call that reads
 * them. Modal windows are driven by a zero timer queued before the window is opened.
 */
#include "tools/dbeditor/gui/MainForm.h"
#include "tools/dbeditor/gui/EditorHooks.h"
#include "tools/dbeditor/gui/SQLDialog.h"
#include "tools/dbeditor/gui/WaitForm.h"

#include "database/library/core/DBDataset.h"
#include "database/library/core/DBFilter.h"
#include "database/library/core/DBLanguage.h"
#include "database/library/gui/DBEditDialog.h"
#include "database/library/gui/DBGridModel.h"
#include "database/library/gui/DBNavigator.h"
#include "database/library/gui/DBRecordEdit.h"
#include "tools/dbeditor/core/EditorTexts.h"
#include "uicore/Dialogs.h"

#include "database/library/core/tests/DBTestSupport.h"
#include "database/library/core/tests/JetFileWriter.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

using namespace kvndb;

namespace {

// What python3's sqlite3 reads from the file: the first value of the statement.
QString ReadBack(const QString& File, const QString& Sql)
{
    // A process of its own has its own SQLite connection and sees just what is committed to the
    // file. A change still pending in the editor therefore fails the comparison instead of passing
    // by way of shared memory.
    QProcess p;
    // File and statement travel as arguments, sys.argv[1] and sys.argv[2], so quotes in the SQL
    // need no escaping for Python. A statement that yields no row makes the script fail, and the
    // result is then an empty string; a NULL value prints as "None", which is why some callers
    // wrap columns in quote().
    p.start("python3", {"-c",
                        "import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); "
                        "print(c.execute(sys.argv[2]).fetchone()[0])",
                        File, Sql});
    // -1 waits without a time limit, so a slow machine does not turn into a failed test.
    EXPECT_TRUE(p.waitForFinished(-1));
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// A copy of the shipped component database, a home folder and an answerer that records every
// message box and answers with its first button.
class MainFormTest : public ::testing::Test {
protected:
    // Tests change and delete records, so they work on a copy in the temporary folder and leave
    // the source database as it was. The two folders come from the environment: MRL_PROGRAM_DIR
    // for the texts and MRL_SOURCE_DIR for the database.
    MainFormTest()
    {
        const QString program = qEnvironmentVariable("MRL_PROGRAM_DIR");
        EditorTexts().SetProgramFolder(program);
        EditorTexts().SelectLanguage("uk");
        InitDBLanguage(program);
        Db = Dir.filePath("Components.sqlite");
        QFile::copy(QString(qEnvironmentVariable("MRL_SOURCE_DIR")) +
                        "/data/Database/Components.sqlite",
                    Db);
        // QFile::copy takes the permissions over from the source. A source tree checked out
        // read-only would otherwise give a copy the editor cannot write to.
        QFile::setPermissions(Db, QFile::ReadOwner | QFile::WriteOwner);
        // The folder values end with a slash because file names are appended to them directly, as
        // in Folders.Home + "Kvndb.INI" below.
        Folders.System = program + "/";
        Folders.Home = Dir.filePath("home") + "/";
        QDir().mkpath(Folders.Home);
        Folders.SettingsFile = Folders.Home + "Kvndb.INI";
        Folders.DialogIniFile = Folders.Home + "kvndbdlg.ini";
        Settings.ProgType = ptKVNDB;
        // Answer is read when the box appears, not when the answerer is set, so a test can switch
        // from the first button to the second between two calls. No real box opens, which would
        // block the run.
        SetDialogAnswerer([this](TDialogRequest& R) {
            Messages << R.Text;
            R.Result = Answer;
        });
        // Opening a database changes the process's current folder, so the old one is kept here and
        // put back in the destructor.
        FCurrent = QDir::currentPath();
    }
    ~MainFormTest() override
    {
        // The answerer holds a pointer to this fixture and would dangle after the test. The
        // current folder is also left here, before the members are destroyed and Dir removes the
        // temporary folder.
        SetDialogAnswerer({});
        QDir::setCurrent(FCurrent);
    }
    // Builds a form but opens nothing: the caller still has to call HandleCommandLine. Folders and
    // Settings are handed over here, so a test that needs other values sets them first.
    std::unique_ptr<TMainForm> Form(const QStringList& Args)
    {
        auto form =
            std::make_unique<TMainForm>(Folders, Settings, ParseEditorCommandLine(Args), "kvndb");
        // Stands in for the table list that would wait for a user. Asked counts the calls, which
        // lets a test prove that the list was not offered as well as that it was.
        form->TableChooser = [this](TmrlDBConnection*) {
            ++Asked;
            return ChosenTable;
        };
        return form;
    }
    // -1 means that no dataset is shown, which keeps this case apart from an open table with 0
    // records.
    static int Count(TMainForm& F)
    {
        return F.ShownDataset() ? F.ShownDataset()->RecordCount() : -1;
    }

    QTemporaryDir Dir;
    QString Db;
    TEditorFolders Folders;
    TEditorSettings Settings;
    QStringList Messages;
    // The button number given to every message box: 1 is the first button (Yes in the questions
    // here), 2 the second (No). A test that sets 2 has to set it back before a step that needs a
    // Yes.
    int Answer = 1;
    int Asked = 0;
    QString ChosenTable;
    QString FCurrent;
};

} // namespace

TEST_F(MainFormTest, TheCommandLineOpensADatabaseAndItsTable)
{
    {
        // The database and the table come in one argument, divided by a semicolon. Because the
        // table is named, the chooser must not be called.
        auto f = Form({Db + ";Parts"});
        f->HandleCommandLine();
        ASSERT_TRUE(f->Connection() && f->Connection()->Connected());
        EXPECT_EQ(f->TableNames()->currentText(), "Parts");
        EXPECT_EQ(Count(*f), 334);
        EXPECT_EQ(Asked, 0);
        EXPECT_TRUE(Messages.isEmpty());
        EXPECT_EQ(f->RecordCountLabel()->text(), "of 334");
        // The database's folder has become the current one. A file name without a folder, as used
        // further down, depends on this.
        EXPECT_EQ(QDir::currentPath(), Dir.path());
    }
    {
        // A table name that does not exist leaves the database without a selected table; it does
        // not fall back to the chooser.
        auto f = Form({Db + ";NoSuchTable"});
        f->HandleCommandLine();
        EXPECT_EQ(f->TableNames()->currentIndex(), -1);
        EXPECT_EQ(f->ShownDataset(), nullptr);
        EXPECT_EQ(Asked, 0);
    }
    {
        ChosenTable = "Menu";
        // Without a table in the argument the chooser is asked, once, and its answer "Menu" is
        // opened as if it had been named.
        auto f = Form({"Components.sqlite"});
        f->HandleCommandLine();
        EXPECT_EQ(Asked, 1);
        EXPECT_EQ(f->TableNames()->currentText(), "Menu");
        EXPECT_EQ(Count(*f), 12);
    }
    {
        // As the main program's Tools entry passes an alias: the location follows "/B".
        auto f = Form({"/R", "/B", Db + ";Parts"});
        f->HandleCommandLine();
        ASSERT_TRUE(f->Connection() && f->Connection()->Connected());
        EXPECT_EQ(f->TableNames()->currentText(), "Parts");
    }
    {
        // A damaged file is no database without tables: the message names it, nothing opens.
        Messages.clear();
        const QString Broken = Dir.filePath("Broken.sqlite");
        QFile out(Broken);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // The text is the start of a genuine SQLite header, but the zero byte that ends it is
        // missing: a 0x5a follows directly. The file is 15 + 3000 bytes long, so it is neither
        // empty nor obviously of another kind.
        out.write("SQLite format 3");
        out.write(QByteArray(3000, '\x5a'));
        out.close();
        // Asked already stands at 1 from the block with the chosen table, so the check compares
        // with a saved value and not with 0.
        const int AskedBefore = Asked;
        auto f = Form({Broken});
        f->HandleCommandLine();
        EXPECT_FALSE(f->Connection() && f->Connection()->Connected());
        EXPECT_EQ(Asked, AskedBefore) << "an empty table list was offered";
        ASSERT_FALSE(Messages.isEmpty());
        EXPECT_TRUE(Messages[0].contains(Broken) && Messages[0].contains("is not a database"))
            << Messages.join(u'|').toStdString();
    }
    {
        // The zip update without its folder: message 51 and the editor closes.
        auto f = Form({"/A", Db});
        // Shown first, because a form that was never shown is invisible anyway and the check after
        // the command line would prove nothing.
        f->show();
        f->HandleCommandLine();
        ASSERT_FALSE(Messages.isEmpty());
        EXPECT_TRUE(Messages.last().startsWith("The zip update needs a database"))
            << Messages.last().toStdString();
        EXPECT_FALSE(f->isVisible());
        EXPECT_EQ(f->ExitCode(), 1);
    }
}

// File, Open of an empty, a text or a cut database file (Access and SQLite, under each name a
// database file has): the message names the file and the open table stays, with its title. An
// empty file gave an empty grid under the old title without a word.
TEST_F(MainFormTest, AFileThatDoesNotOpenKeepsTheOpenTable)
{
    const QString Jet = Dir.filePath("jet.mdb");
    TJetTable Parts{"Parts", {{"ARTNO", TJetColumnKind::Text, 20}}, {}};
    for (int i = 0; i < 400; ++i)
        Parts.Rows.push_back({QStringLiteral("A-%1").arg(i)});
    // A sound Access file and the SQLite copy are the two patterns handed to
    // WriteBadDatabaseFiles, with the three extensions the bad files are to have.
    WriteJetFile(Jet, {Parts});
    const QString Bad = Dir.filePath("bad");
    ASSERT_TRUE(QDir().mkpath(Bad));
    const std::vector<TBadDatabaseFile> Files =
        WriteBadDatabaseFiles(Bad, {"MDB", "accdb", "sqlite"}, {Jet, Db});
    // One form serves the whole loop. Each bad file thus meets a form that has already refused the
    // ones before it, and state left over from a refusal would show up in the next round.
    auto f = Form({Db + ";Parts"});
    f->HandleCommandLine();
    ASSERT_EQ(Count(*f), 334);
    const QString Title = f->windowTitle();
    for (const TBadDatabaseFile& File : Files) {
        SCOPED_TRACE(File.File.toStdString());
        Messages.clear();
        // The chooser replaces the file dialog. It refers to the loop variable, which is fine
        // because FileOpen runs within the same round and the next round sets a new chooser.
        f->FileChooser = [&] { return File.File; };
        f->FileOpen();
        ASSERT_FALSE(Messages.isEmpty());
        EXPECT_TRUE(Messages[0].contains(File.File)) << Messages.join(u'|').toStdString();
        ASSERT_TRUE(f->Connection() && f->Connection()->Connected());
        // The connection must be the old one, not merely a connected one: its string still names
        // Db, and the table, the record count and the title agree with it.
        EXPECT_EQ(f->Connection()->ConnectString(), Db);
        EXPECT_EQ(f->TableNames()->currentText(), "Parts");
        EXPECT_EQ(Count(*f), 334);
        EXPECT_EQ(f->windowTitle(), Title);
    }
    EXPECT_EQ(Asked, 0) << "a table list was offered";
}

TEST_F(MainFormTest, CommandLineImportsGoThroughTheirHook)
{
    QFile import(Dir.filePath("import.txt"));
    ASSERT_TRUE(import.open(QIODevice::WriteOnly));
    import.write("ARTNO\n");
    import.close();
    {
        // No import in this build: the command is not offered and the command line says so.
        auto f = Form({Db + ";Parts", "import.txt"});
        f->HandleCommandLine();
        EXPECT_FALSE(f->ImportAction()->isVisible());
        ASSERT_EQ(Messages.size(), 1);
        EXPECT_TRUE(Messages[0].contains("not available")) << Messages[0].toStdString();
    }
    Messages.clear();
    QStringList imported;
    // The hooks are global, not part of the form. This one notes "table|file" for a call and
    // reports success, so the test sees what the form passes without a real import.
    EditorHooks().ImportIntoTable = [&](QWidget*, TmrlTable* ATable, const String& AFile,
                                        const String&) {
        imported << ATable->TableName() + "|" + AFile;
        return true;
    };
    {
        // The import file is given without a folder and reaches the hook with the full path in the
        // database's folder. /X closes the form after the work, hence the show() before and the
        // visibility check at the end.
        auto f = Form({Db + ";Parts", "import.txt", "/X"});
        f->show();
        EXPECT_TRUE(f->ImportAction()->isVisible());
        f->HandleCommandLine();
        EXPECT_EQ(imported, QStringList({"Parts|" + Dir.filePath("import.txt")}));
        EXPECT_TRUE(Messages.isEmpty());
        EXPECT_FALSE(f->isVisible());
    }
    {
        // The hook is still set here, so the single message concerns the missing file and not a
        // missing import.
        auto f = Form({Db + ";Parts", "missing.txt"});
        f->HandleCommandLine();
        EXPECT_EQ(Messages, QStringList({"The import file \"" + Dir.filePath("missing.txt") +
                                         "\" does not exist"}));
    }
    // Back to the default hooks: the lambda refers to the local list, which ends with this test,
    // and other tests expect a build without an import.
    EditorHooks() = TEditorHooks();
}

TEST_F(MainFormTest, RecordsAreEditedInsertedDeletedAndSorted)
{
    auto f = Form({Db + ";Parts"});
    f->HandleCommandLine();
    TmrlDataset* ds = f->ShownDataset();
    ASSERT_TRUE(ds);

    // The record box: 0 goes to the first record, beyond the count shows 47.
    f->GoToRecord("5");
    EXPECT_EQ(ds->RecNo(), 5);
    f->GoToRecord("0");
    EXPECT_EQ(ds->RecNo(), 1);
    f->GoToRecord("999");
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages[0], "There is no record 999: the table has 334 records");
    EXPECT_EQ(ds->RecNo(), 1);

    // An edit through the grid reaches the file.
    TDBGridModel* model = f->GridModel();
    const int typ = model->ColumnOfField("TYP");
    // setData both writes the field and posts the record, so true means that the value is already
    // in the file. Row 0 is the record DEL-K1001.
    ASSERT_TRUE(model->setData(model->index(0, typ), "Edited type", Qt::EditRole));
    EXPECT_EQ(ReadBack(Db, "SELECT TYP FROM Parts WHERE ARTNO = 'DEL-K1001'"), "Edited type");

    // Find again on the type column, whole values: the record, then 451 at the end (No: the
    // record stays).
    ds->First();
    // A reference to the form's own search settings, which SearchAgain reads. Filling them in here
    // takes the place of the search dialog.
    TDBSearchReplaceRec& search = f->SearchRec();
    search.Datasource = ds;
    search.SetFieldIndex(ds->FieldByName("TYP")->Index());
    search.FindText = "Relay KA11";
    search.WholeField = true;
    search.First = true;
    Messages.clear();
    f->SearchAgain();
    EXPECT_EQ(ds->FieldByName("ARTNO")->AsString(), "ARK-KA1011");
    EXPECT_EQ(f->RecordBox()->text(), "11");
    // The second search goes on behind record 11 and finds no other whole value, so the form asks
    // a question. It must be answered with No for the record to stay, and Answer has to be set
    // before the call.
    Answer = 2;
    f->SearchAgain();
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(
        Messages[0].startsWith("No further value of the field TYP is exactly \"Relay KA11\"."))
        << Messages[0].toStdString();
    EXPECT_EQ(ds->FieldByName("ARTNO")->AsString(), "ARK-KA1011");
    // The following blocks count on a Yes and on the first record, the one whose TYP was edited
    // above.
    Answer = 1;
    Messages.clear();
    ds->First();

    // The record view shows the current record, one edit per field.
    f->SetRecordView(true);
    ASSERT_TRUE(f->RecordViewShown());
    ASSERT_TRUE(f->RecordEdit()->GetEditForField("ARTNO"));
    EXPECT_EQ(f->RecordEdit()->GetEditForField("ARTNO")->text(),
              ds->FieldByName("ARTNO")->AsString());
    EXPECT_EQ(f->RecordEdit()->GetEditForField("TYP")->text(), "Edited type");
    // The value list of its first field: the table's values, sorted.
    {
        QListWidget values;
        ASSERT_TRUE(f->RecordEdit()->onShowValueListBox);
        // The handler fills a list supplied by the caller, so it can be tested without opening a
        // drop-down. ARTNO has a different value in each record, hence 334 entries. Their order is
        // the sorted one: the table begins with DEL-K1001, the list with ARK-A1044.
        f->RecordEdit()->onShowValueListBox(f->RecordEdit(), &values);
        ASSERT_EQ(values.count(), 334);
        EXPECT_EQ(values.item(0)->text(), "ARK-A1044");
    }
    f->SetRecordView(false);
    EXPECT_FALSE(f->RecordViewShown());

    // A cell holding only U+0001 is drawn as an empty cell is.
    {
        const int func = model->ColumnOfField("FUNC");
        // Puts a value into the record of row 1, paints that one cell with the grid's own delegate
        // and returns the picture. The write bypasses the dataset, so the dataset has to be
        // refreshed first and the model reloaded after it; otherwise the old value would be
        // painted.
        const auto cellPicture = [&](const QString& AValue) {
            QSqlQuery q(f->Connection()->Database());
            q.prepare("UPDATE Parts SET FUNC = ? WHERE ARTNO = 'BRA-KA1002'");
            q.addBindValue(AValue);
            EXPECT_TRUE(q.exec());
            ds->Refresh();
            model->Reload();
            QImage image(120, 24, QImage::Format_ARGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            QStyleOptionViewItem option;
            option.initFrom(f->Grid());
            option.rect = image.rect();
            f->Grid()->itemDelegate()->paint(&painter, option, model->index(1, func));
            return image;
        };
        const QImage marker = cellPicture(QString(QChar(1)));
        EXPECT_EQ(marker, cellPicture(QString()));
        // Guards the comparison above: if the delegate painted no text at all, the marker and the
        // empty cell would be equal for the wrong reason.
        EXPECT_NE(marker, cellPicture("Relay"));
    }

    // An insert without values is dropped silently.
    Messages.clear();
    // PostPending is what would save the new record. The count in the file shows that no empty row
    // was written.
    f->InsertRecord();
    f->PostPending();
    EXPECT_TRUE(Messages.isEmpty());
    EXPECT_EQ(ReadBack(Db, "SELECT COUNT(*) FROM Parts"), "334");

    // Title clicks: ascending, descending, the table's order.
    f->TitleClick(typ);
    EXPECT_EQ(ds->Sort(), "TYP ASC");
    // The value on top in ascending order is kept, so that the descending order can be told by the
    // rows themselves and not just by the Sort text.
    const QString first = model->data(model->index(0, typ), Qt::DisplayRole).toString();
    f->TitleClick(typ);
    EXPECT_EQ(ds->Sort(), "TYP DESC");
    EXPECT_NE(model->data(model->index(0, typ), Qt::DisplayRole).toString(), first);
    f->TitleClick(typ);
    EXPECT_EQ(ds->Sort(), "");

    // Deleting the last record asks once and stays on the new last one.
    ds->Last();
    // Reads the key of the last record but one and returns to the last one, because DeleteRecord
    // works on the current record.
    const QString lastButOne = [&] {
        ds->Prior();
        const QString a = ds->FieldByName("ARTNO")->AsString();
        ds->Last();
        return a;
    }();
    Messages.clear();
    f->DeleteRecord();
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages[0], "Delete this record?");
    EXPECT_EQ(ds->RecordCount(), 333);
    EXPECT_EQ(ds->FieldByName("ARTNO")->AsString(), lastButOne);
    EXPECT_EQ(ReadBack(Db, "SELECT COUNT(*) FROM Parts"), "333");

    // A record copied from one table and pasted into another by position.
    ds->First();
    f->CopyRecordValues();
    QFile::copy(Db, Dir.filePath("other.sqlite"));
    // The QSqlQuery constructor runs the statement at once. It uses the form's own connection, so
    // the new table is known there without reopening the database.
    QSqlQuery(
        QStringLiteral(
            "CREATE TABLE Target (ID INTEGER PRIMARY KEY AUTOINCREMENT, A TEXT, B TEXT, C TEXT)"),
        f->Connection()->Database());
    f->TableNames()->addItem("Target");
    f->CloseTable();
    ASSERT_TRUE(f->OpenTable("Target"));
    f->PasteRecordValues();
    EXPECT_EQ(ReadBack(Db, "SELECT COUNT(*) FROM Target"), "1");
    // ID keeps its own value; A, B and C take positions 1 to 3 (the last one included).
    EXPECT_EQ(
        ReadBack(Db,
                 "SELECT ID || '|' || quote(A) || '|' || quote(B) || '|' || quote(C) FROM Target"),
        "1|" + ReadBack(Db, "SELECT quote(ALTART) || '|' || quote(TYP) || '|' || quote(FUNC) FROM "
                            "Parts WHERE ARTNO = 'DEL-K1001'"));
}

TEST_F(MainFormTest, FiltersDuplicatesAndDeletingWhatTheyFound)
{
    // Set before the form is built, as if read from an earlier session.
    Settings.LastFilterField = "MAKER";
    Settings.LastFilterFunction = 0;
    Settings.LastFilterValue1 = "ann";
    {
        auto f = Form({Db + ";Parts"});
        f->HandleCommandLine();
        f->SetFilterOn(true);
        EXPECT_EQ(f->State(), psFilter);
        EXPECT_FALSE(f->FilterBar()->isHidden());
        // The whole table's commands wait while filtering.
        EXPECT_FALSE(f->PackAction()->isEnabled());
        EXPECT_FALSE(f->SortMenu()->isEnabled());
        // The last filter is back.
        EXPECT_EQ(f->FilterField()->currentText(), "MAKER");
        EXPECT_EQ(f->FilterFunction()->currentIndex(), 0);
        EXPECT_EQ(f->FilterValue1()->text(), "ann");

        // Nothing found: 374, the box shows 0, nothing to delete.
        f->FilterValue1()->setText("no such maker");
        f->RunFilter();
        EXPECT_EQ(Messages, QStringList({"No records found"}));
        EXPECT_EQ(f->RecordBox()->text(), "0");
        EXPECT_FALSE(f->DeleteFilteredAction()->isEnabled());

        // No duplicates in the article numbers: 374 and an empty list.
        Messages.clear();
        f->FilterField()->setCurrentText("ARTNO");
        // Index 20 selects the search for duplicates, index 0 "contains". The function stays at 20
        // when the field changes to MAKER below.
        f->FilterFunction()->setCurrentIndex(20);
        f->RunFilter();
        EXPECT_EQ(Messages, QStringList({"No records found"}));
        EXPECT_EQ(f->DuplicateValues()->count(), 0);

        // Duplicates of the makers: the first value's records are shown.
        f->FilterField()->setCurrentText("MAKER");
        f->RunFilter();
        ASSERT_GT(f->DuplicateValues()->count(), 1);
        const QString maker = f->DuplicateValues()->itemText(0);
        // The duplicates are matched without regard to case, so the counting statement compares
        // UPPER on both sides. LIKE in the later count ignores the case of ASCII letters by
        // itself.
        EXPECT_EQ(
            Count(*f),
            ReadBack(Db, "SELECT COUNT(*) FROM Parts WHERE UPPER(MAKER) = UPPER('" + maker + "')")
                .toInt());

        // Contains "ann", deleted after two questions in one statement.
        Messages.clear();
        f->FilterFunction()->setCurrentIndex(0);
        f->FilterValue1()->setText("ann");
        f->RunFilter();
        // Taken before the deletion, since afterwards the filter shows 0 records and the number is
        // needed for the question's text and for the remaining count.
        const int found = Count(*f);
        const int expected =
            ReadBack(Db, "SELECT COUNT(*) FROM Parts WHERE MAKER LIKE '%ann%'").toInt();
        EXPECT_EQ(found, expected);
        ASSERT_GT(found, 0);
        EXPECT_TRUE(f->DeleteFilteredAction()->isEnabled());
        f->DeleteFilteredRecords();
        ASSERT_EQ(Messages.size(), 2);
        EXPECT_EQ(Messages[0], QString("Delete the %1 records found?").arg(found));
        EXPECT_EQ(Count(*f), 0);
        EXPECT_EQ(ReadBack(Db, "SELECT COUNT(*) FROM Parts").toInt(), 334 - found);
        f->SetFilterOn(false);
        EXPECT_TRUE(f->PackAction()->isEnabled());
        EXPECT_TRUE(f->SortMenu()->isEnabled());
        f->close();
    }
    // After a restart the last filter comes back.
    Settings = ReadEditorSettings(Folders, "uk");
    Settings.ProgType = ptKVNDB;
    EXPECT_EQ(Settings.LastFilterField, "MAKER");
    EXPECT_EQ(Settings.LastFilterValue1, "ann");
}

TEST_F(MainFormTest, TheSQLWindowRunsQueriesAndCommands)
{
    auto f = Form({Db + ";Parts"});
    f->HandleCommandLine();
    // The dialog exists before it is shown, so the test can queue work for it. The zero timer
    // fires once FunctionSQL runs the dialog's event loop, and the lambda then acts as the user.
    TSQLDialog* sql = f->EnsureSQLDialog();
    // Proves that the lambda ran to its end. If the timer did not fire, none of the checks inside
    // it would run and the test would pass unnoticed.
    bool returned = false;
    QTimer::singleShot(0, sql, [&] {
        sql->Editor()->setPlainText("-- the relays\n\nSELECT * FROM Parts WHERE TYP LIKE 'Relay%'");
        sql->RunSQL();
        EXPECT_EQ(sql->Pages()->currentIndex(), 0);
        EXPECT_TRUE(sql->Messages()->toPlainText().contains("records"));
        EXPECT_EQ(sql->RecordBox()->text(), "1") << "the first record of the result is current";
        // Two statements in one run: each changes one record, and the status text gives the sum, 2
        // rows.
        sql->Editor()->setPlainText("UPDATE Parts SET PRICE = 1 WHERE ARTNO = 'DEL-K1001';"
                                    "UPDATE Parts SET PRICE = 2 WHERE ARTNO = 'BRA-KA1002'");
        sql->RunSQL();
        EXPECT_TRUE(sql->StatusText()->text().startsWith("2 rows changed"))
            << sql->StatusText()->text().toStdString();
        // Running the same text again adds no entry to the history: three runs so far, SELECT and
        // twice the UPDATE pair, leave 2.
        sql->RunSQL();
        EXPECT_EQ(sql->History().Count(), 2);
        // A failing statement: the provider's error by its number on the messages page.
        sql->Editor()->setPlainText("SELECT * FROM NoSuchTable");
        sql->RunSQL();
        EXPECT_EQ(sql->Pages()->currentIndex(), 1);
        EXPECT_TRUE(
            sql->Messages()->toPlainText().startsWith("Error 1: no such table: NoSuchTable"))
            << sql->Messages()->toPlainText().toStdString();
        // A table name into a statement: the clipboard holds it.
        sql->InsertTableName(sql->TableNameMenu()->actions().size() - 1);
        EXPECT_FALSE(QApplication::clipboard()->text().isEmpty());
        sql->Editor()->setPlainText("SELECT * FROM Parts WHERE TYP LIKE 'Relay%'");
        sql->RunSQL();
        // The first click sorts ascending, the second descending. ReturnSQL then closes the window
        // and hands the query with this sort to the main form.
        sql->TitleClick(0);
        sql->TitleClick(0);
        EXPECT_EQ(sql->Query()->Sort(), "ARTNO DESC");
        sql->ReturnSQL();
        returned = true;
    });
    f->FunctionSQL();
    ASSERT_TRUE(returned);
    // 1 + 2 from the two updates. The column holds floating-point numbers, so Python prints "3.0"
    // and not "3".
    EXPECT_EQ(
        ReadBack(Db, "SELECT SUM(PRICE) FROM Parts WHERE ARTNO IN ('DEL-K1001', 'BRA-KA1002')"),
        "3.0");
    // The main window shows the query with its sort.
    ASSERT_TRUE(f->ShownDataset());
    EXPECT_EQ(f->ShownDataset()->Sort(), "ARTNO DESC");
    // The rows shown come from a query and belong to no entry of the table list.
    EXPECT_EQ(f->TableNames()->currentIndex(), -1);

    // Return without records changes nothing.
    TmrlDataset* shown = f->ShownDataset();
    QTimer::singleShot(0, sql, [&] {
        sql->Editor()->setPlainText("SELECT * FROM Parts WHERE 1 = 0");
        sql->RunSQL();
        sql->ReturnSQL();
    });
    f->FunctionSQL();
    EXPECT_EQ(f->ShownDataset(), shown);
}

// A command of the SQL window changes the record the record view shows: Refresh shows the new
// value there as in the grid.
TEST_F(MainFormTest, RefreshShowsWhatACommandChangedInTheRecordView)
{
    auto f = Form({Db + ";Parts"});
    f->HandleCommandLine();
    f->SetRecordView(true);
    ASSERT_TRUE(f->RecordViewShown());
    const QString artno = f->ShownDataset()->FieldByName("ARTNO")->AsString();
    TSQLDialog* sql = f->EnsureSQLDialog();
    QTimer::singleShot(0, sql, [&] {
        sql->Editor()->setPlainText("UPDATE Parts SET TYP = 'changed by SQL' WHERE ARTNO = '" +
                                    artno + "'");
        sql->RunSQL();
        // Closes the window without handing over a result, so the main form keeps its table and
        // record view. RefreshShown comes after it, once the command has changed the file.
        sql->reject();
    });
    f->FunctionSQL();
    f->RefreshShown();
    ASSERT_TRUE(f->RecordViewShown());
    ASSERT_NE(f->RecordEdit()->GetEditForField("TYP"), nullptr);
    EXPECT_EQ(f->RecordEdit()->GetEditForField("TYP")->text(), "changed by SQL");
    EXPECT_EQ(f->ShownDataset()->FieldByName("ARTNO")->AsString(), artno);
}

TEST_F(MainFormTest, EmptyAndDeleteTableAskFirst)
{
    auto f = Form({Db + ";Menu"});
    f->HandleCommandLine();
    // First the refusal: with No the table must still hold its 12 records. The same command with
    // Yes then shows that the answer alone made the difference.
    Answer = 2;
    f->FileEmpty();
    EXPECT_EQ(Messages, QStringList({"Delete every record of the table \"Menu\"?"}));
    EXPECT_EQ(ReadBack(Db, "SELECT COUNT(*) FROM Menu"), "12");
    Answer = 1;
    f->FileEmpty();
    EXPECT_EQ(ReadBack(Db, "SELECT COUNT(*) FROM Menu"), "0");
    EXPECT_EQ(Count(*f), 0);
    f->FileDeleteTable();
    EXPECT_EQ(ReadBack(Db, "SELECT COUNT(*) FROM sqlite_master WHERE name = 'Menu'"), "0");
    EXPECT_EQ(f->TableNames()->findText("Menu"), -1);
    EXPECT_EQ(f->ShownDataset(), nullptr);
}

TEST_F(MainFormTest, ReadOnlyRefusesChangesAndPackKeepsEveryRow)
{
    {
        auto f = Form({Db + ";Parts", "/R"});
        f->HandleCommandLine();
        EXPECT_TRUE(f->ReadOnly());
        EXPECT_TRUE(f->windowTitle().endsWith("(read-only)"));
        TSQLDialog* sql = f->EnsureSQLDialog();
        // The refused command moves the window to page 1, the messages. The count of records with
        // the price 99 then proves that the file itself was not touched.
        QTimer::singleShot(0, sql, [&] {
            sql->Editor()->setPlainText("UPDATE Parts SET PRICE = 99");
            sql->RunSQL();
            EXPECT_EQ(sql->Pages()->currentIndex(), 1);
            sql->reject();
        });
        f->FunctionSQL();
        ASSERT_FALSE(Messages.isEmpty());
        EXPECT_EQ(ReadBack(Db, "SELECT COUNT(*) FROM Parts WHERE PRICE = 99"), "0");
    }
    Messages.clear();
    auto f = Form({Db + ";Parts"});
    f->HandleCommandLine();
    ASSERT_TRUE(f->PackAction()->isEnabled());
    f->FilePack();
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join("|").toStdString();
    EXPECT_EQ(ReadBack(Db, "SELECT COUNT(*) FROM Parts"), "334");
    // Packing must leave no temporary or journal file beside the database, hidden ones included.
    // The home folder does not appear because only files are listed.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"Components.sqlite"}));
    // Reopened on the same table.
    EXPECT_EQ(f->TableNames()->currentText(), "Parts");
    EXPECT_EQ(Count(*f), 334);
}

TEST_F(MainFormTest, AnAccessFileOpensReadOnlyThroughItsCopy)
{
    const QString mdb = Dir.filePath("old.mdb");
    TJetTable parts{
        "Parts", {{"ARTNO", TJetColumnKind::Text, 20}}, {{QVariant("A-1")}, {QVariant("A-2")}}};
    WriteJetFile(mdb, {parts});
    // No /R is given: the form becomes read-only because of the file's format. The Pack command is
    // hidden here, not merely disabled.
    auto f = Form({mdb + ";Parts"});
    f->HandleCommandLine();
    EXPECT_EQ(Count(*f), 2);
    EXPECT_TRUE(f->windowTitle().endsWith(" (read-only)")) << f->windowTitle().toStdString();
    EXPECT_TRUE(f->GridModel()->ReadOnly());
    EXPECT_FALSE(f->PackAction()->isVisible());
    EXPECT_TRUE(Messages.isEmpty());
}

TEST(WaitForm, ClosesWhenItsWorkRaises)
{
    struct TFailing : TCallBackObj {
        // The exception is caught inside the work and the base class's result is returned, so the
        // form receives an ordinary return value. Ran shows that the handler was reached.
        bool Execute(TWaitForm* ASender) override
        {
            try {
                throw Exception("broken");
            } catch (const Exception&) {
                Ran = true;
            }
            return TCallBackObj::Execute(ASender);
        }
        bool Ran = false;
    } work;
    TWaitForm wait;
    EXPECT_FALSE(TWaitForm::CancelRequested());
    EXPECT_TRUE(wait.Execute(&work));
    EXPECT_TRUE(work.Ran);
}

// What python3 answers to a script that gets the file as its first argument.
static QString RunPython(const QString& Script, const QString& File)
{
    // Unlike ReadBack, this checks the exit code and shows Python's error text, since a script
    // that fails on malformed XML would otherwise just give an empty answer.
    QProcess p;
    p.start("python3", {"-c", Script, File});
    EXPECT_TRUE(p.waitForFinished(-1));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

TEST_F(MainFormTest, TheRecordPrintsAndTheDatasetSavesAsXml)
{
    auto f = Form({Db + ";Parts"});
    f->HandleCommandLine();
    TmrlDataset* ds = f->ShownDataset();
    ASSERT_TRUE(ds);

    // The record printed with the table as title and the database on the page number.
    const QString pdf = Dir.filePath("record.pdf");
    int asked = 0;
    // The chooser replaces the print dialog and directs the output to a PDF file. It confirms the
    // first call and declines the second, so one PrintRecord returns 1 and the next 0. It refers
    // to local variables and is therefore removed again before the test ends.
    SetDBPrintChooser([&](QPrinter& APrinter) {
        ++asked;
        APrinter.setOutputFormat(QPrinter::PdfFormat);
        APrinter.setOutputFileName(pdf);
        return asked == 1;
    });
    EXPECT_TRUE(f->PrintRecordAction()->isEnabled());
    EXPECT_EQ(f->PrintRecord(), 1);
    QProcess text;
    // "-" sends the text to standard output instead of a file beside the PDF.
    text.start("pdftotext", {pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(-1));
    // The reader gives runs of blanks as one.
    const QString printed = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    EXPECT_TRUE(printed.contains("Parts")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("DEL-K1001")) << printed.toStdString();
    EXPECT_TRUE(printed.contains(Db + " - Page 1")) << printed.toStdString();
    EXPECT_EQ(f->PrintRecord(), 0) << "not confirmed: nothing printed";
    SetDBPrintChooser({});

    // The whole table in the rowset layout, read by python3's XML reader: the schema names
    // every field, one row per record, a null value is an absent attribute.
    ds->MoveToViewRow(4);
    const QString xml = Dir.filePath("parts.xml");
    f->SaveAsXml(xml);
    EXPECT_EQ(ds->RecNo(), 5) << "the current record stays";
    // The script prints one line to compare: 15 fields, the first one ARTNO with length 30, 334
    // rows, then TYP of DEL-K1001, False because its null ALTART has no attribute, and the type of
    // field 8.
    EXPECT_EQ(RunPython(R"(
import sys, xml.etree.ElementTree as E
s = '{uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882}'
rs = '{urn:schemas-microsoft-com:rowset}'
dt = '{uuid:C2F41010-65B3-11d1-A29F-00AA00C14882}'
root = E.parse(sys.argv[1]).getroot()
types = root.find(s + 'Schema').find(s + 'ElementType').findall(s + 'AttributeType')
rows = root.find(rs + 'data').findall('{#RowsetSchema}row')
first = [r for r in rows if r.get('ARTNO') == 'DEL-K1001'][0]
print(len(types), types[0].get('name'), types[0].find(s + 'datatype').get(dt + 'maxLength'),
      len(rows), first.get('TYP'), 'ALTART' in first.attrib,
      types[8].find(s + 'datatype').get(dt + 'type'))
)",
                        xml),
              "15 ARTNO 30 334 Contactor K01 False float");
    // The pattern ends in an asterisk to catch a temporary file that was left beside the finished
    // one.
    EXPECT_EQ(QDir(Dir.path()).entryList({"parts.xml*"}, QDir::Files), QStringList{"parts.xml"});

    // A field name that is no XML name is written as c<n> with its name beside it; a file that
    // cannot be written is named and nothing is left.
    QSqlQuery(QStringLiteral("CREATE TABLE Odd ([Part No] TEXT, [2nd] INTEGER)"),
              f->Connection()->Database());
    // The value holds <, & and a double quote, which must be escaped inside an attribute. The
    // reader gives them back unchanged if they were.
    QSqlQuery(QStringLiteral("INSERT INTO Odd VALUES ('a<&\"b', 7)"), f->Connection()->Database());
    f->CloseTable();
    ASSERT_TRUE(f->OpenTable("Odd"));
    f->SaveAsXml(xml);
    EXPECT_EQ(RunPython(R"(
import sys, xml.etree.ElementTree as E
s = '{uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882}'
rs = '{urn:schemas-microsoft-com:rowset}'
root = E.parse(sys.argv[1]).getroot()
t = root.find(s + 'Schema').find(s + 'ElementType').findall(s + 'AttributeType')
row = root.find(rs + 'data').find('{#RowsetSchema}row')
print(t[0].get('name'), t[0].get(rs + 'name'), t[1].get('name'), row.get('c0'), row.get('c1'))
)",
                        xml),
              "c0 Part No c1 a<&\"b 7");
    Messages.clear();
    // The folder "missing" does not exist, so the file cannot be created. The message has to carry
    // the full path.
    f->SaveAsXml(Dir.filePath("missing/parts.xml"));
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].contains(Dir.filePath("missing/parts.xml")))
        << Messages[0].toStdString();
}

TEST_F(MainFormTest, RefusedPostsAndDeletesNameTheProvidersError)
{
    auto f = Form({Db + ";Parts"});
    f->HandleCommandLine();
    TmrlDataset* ds = f->ShownDataset();
    ASSERT_TRUE(ds);
    TDBGridModel* model = f->GridModel();
    const int artno = model->ColumnOfField("ARTNO");

    // A duplicate key: 482 with the provider's text, then 593; Yes drops the change.
    Messages.clear();
    // Row 0 takes over the key of another record, so the file refuses the post and setData returns
    // false. Answer is 1, which cancels the edit: the dataset is browsing again and shows the old
    // key.
    EXPECT_FALSE(model->setData(model->index(0, artno), "BRA-KA1002", Qt::EditRole));
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith("The record cannot be saved:&&UNIQUE constraint failed"))
        << Messages[0].toStdString();
    // SQLite's extended code for a primary key conflict: 6 * 256 + 19 = 1555, in hex 0x613.
    EXPECT_TRUE(Messages[0].contains("native error 1555 (0x613)")) << Messages[0].toStdString();
    EXPECT_TRUE(Messages[0].endsWith("&&&&Cancel the changes of this record?"))
        << Messages[0].toStdString();
    EXPECT_EQ(ds->State(), dsBrowse);
    EXPECT_EQ(ds->FieldByName("ARTNO")->AsString(), "DEL-K1001");
    // No keeps the record editing, as typed.
    Answer = 2;
    EXPECT_FALSE(model->setData(model->index(0, artno), "BRA-KA1002", Qt::EditRole));
    EXPECT_EQ(ds->State(), dsEdit);
    // With No the record was left in editing with the duplicate key. It is cancelled here so that
    // the next block starts from a browsing dataset.
    ds->Cancel();
    Answer = 1;
    // The state navigator's post (the record view's edits) reports the same way.
    ds->Edit();
    ds->FieldByName("ARTNO")->SetAsString("BRA-KA1002");
    Messages.clear();
    f->StateNavigator()->Click(nbPost);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith("The record cannot be saved:&&UNIQUE constraint failed"))
        << Messages[0].toStdString();
    EXPECT_EQ(ds->State(), dsBrowse);
    EXPECT_EQ(ReadBack(Db, "SELECT COUNT(*) FROM Parts WHERE ARTNO = 'BRA-KA1002'"), "1");

    // A refused delete: one plain message "Error 0<native in hex>: <text>", the record stays.
    QSqlQuery(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON Parts BEGIN "
                             "SELECT RAISE(ABORT, 'kept by the trigger'); END"),
              f->Connection()->Database());
    Messages.clear();
    f->DeleteRecord();
    ASSERT_EQ(Messages.size(), 2);
    EXPECT_EQ(Messages[0], "Delete this record?");
    // The leading 0 is followed by the native code in hex: SQLite's code for an abort by a trigger
    // is 7 * 256 + 19 = 1811, which is 0x713.
    EXPECT_TRUE(Messages[1].startsWith("Error 0713: kept by the trigger"))
        << Messages[1].toStdString();
    EXPECT_EQ(ReadBack(Db, "SELECT COUNT(*) FROM Parts"), "334");
    EXPECT_EQ(ds->State(), dsBrowse);
}

TEST_F(MainFormTest, ClipboardNavigatorsRefreshAndTheSortMenu)
{
    auto f = Form({Db + ";Parts"});
    f->HandleCommandLine();
    TmrlDataset* ds = f->ShownDataset();
    ASSERT_TRUE(ds);
    TDBGridModel* model = f->GridModel();
    const int typ = model->ColumnOfField("TYP");
    const int func = model->ColumnOfField("FUNC");

    // The state navigator: insert and delete while browsing, post and cancel while editing.
    TDBNavigator* state = f->StateNavigator();
    EXPECT_TRUE(state->Button(nbInsert)->isVisible());
    EXPECT_FALSE(state->Button(nbPost)->isVisible());
    ds->Edit();
    state->Click(nbCancel);
    EXPECT_EQ(ds->State(), dsBrowse);

    // Copy a cell, paste it (trailing blanks dropped) into another; cut empties the cell.
    f->Grid()->setCurrentIndex(model->index(0, typ));
    f->EditCopy();
    EXPECT_EQ(QApplication::clipboard()->text(), ds->FieldByName("TYP")->AsString());
    QApplication::clipboard()->setText("Pasted   ");
    f->Grid()->setCurrentIndex(model->index(0, func));
    f->EditPaste();
    EXPECT_EQ(ReadBack(Db, "SELECT FUNC FROM Parts WHERE ARTNO = 'DEL-K1001'"), "Pasted");
    f->EditCut();
    EXPECT_EQ(QApplication::clipboard()->text(), "Pasted");
    // Cutting stores NULL and not an empty text. quote() tells the two apart, as an empty text
    // would come back as a pair of quotes.
    EXPECT_EQ(ReadBack(Db, "SELECT quote(FUNC) FROM Parts WHERE ARTNO = 'DEL-K1001'"), "NULL");

    // In row selection Copy and Paste take the whole record: pasted again its key is refused,
    // 482 and 594, and Yes drops the new record.
    f->Grid()->selectRow(0);
    f->EditCopy();
    EXPECT_EQ(QApplication::clipboard()->text(), "Pasted") << "the record, not its text";
    Messages.clear();
    f->EditPaste();
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].endsWith("&&&&Discard the new record?")) << Messages[0].toStdString();
    EXPECT_EQ(ds->State(), dsBrowse);
    EXPECT_EQ(ReadBack(Db, "SELECT COUNT(*) FROM Parts"), "334");
    // Without this the grid would stay in row selection, and the steps below would start from a
    // selected record.
    f->Grid()->clearSelection();

    // Refresh reads changes of others and keeps the current record.
    ds->MoveToViewRow(9);
    // The statement goes past the dataset, as a change by another program would. The dataset knows
    // nothing of it until RefreshShown.
    QSqlQuery(QStringLiteral("UPDATE Parts SET TYP = 'Changed outside' WHERE ARTNO = '") +
                  ds->FieldByName("ARTNO")->AsString() + "'",
              f->Connection()->Database());
    f->RefreshShown();
    EXPECT_EQ(ds->RecNo(), 10);
    EXPECT_EQ(ds->FieldByName("TYP")->AsString(), "Changed outside");

    // Sort by: one entry per field, the sorted one ticked; an entry cycles as a title does.
    f->SortByField("TYP");
    EXPECT_EQ(ds->Sort(), "TYP ASC");
    // The menu is not opened in the test, so its signal is sent by hand; the entries and the tick
    // are checked after it.
    emit f->SortMenu()->aboutToShow();
    ASSERT_EQ(f->SortMenu()->actions().size(), ds->FieldCount());
    QStringList ticked;
    for (QAction* a : f->SortMenu()->actions())
        if (a->isChecked())
            ticked << a->text();
    EXPECT_EQ(ticked, QStringList{"TYP"});
    // The menu's entries are in field order, so the column number of TYP also picks its entry. The
    // sort was ascending, and one more step makes it descending.
    f->SortMenu()->actions()[typ]->trigger();
    EXPECT_EQ(ds->Sort(), "TYP DESC");
}

TEST_F(MainFormTest, TheAboutBoxShowsTheInstallationsLogAndPicture)
{
    QTemporaryDir program;
    QFile ini(program.filePath("KvnCad.INI"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[SystemLog]\n1=installed\n2=updated\n");
    ini.close();
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::darkGreen);
    // The format is given by name because the extension SPL tells QImage nothing about it.
    ASSERT_TRUE(logo.save(program.filePath("KVNDB.SPL"), "BMP"));
    // Replaces the folder set by the fixture, before the form is built, so log and picture come
    // from the files written above.
    Folders.System = program.path() + "/";
    auto f = Form({});
    const TAboutBoxContent content = f->AboutContent();
    EXPECT_EQ(content.Caption, "About Kvndb");
    // The box is declared after the form, its parent, and is therefore destroyed first. In the
    // other order the parent would try to delete an object on the stack.
    TAboutBox box(content, f.get());
    ASSERT_EQ(box.Pages()->count(), 4);
    // The log is shown with the highest number first: entry 2, "updated", stands above entry 1,
    // "installed".
    EXPECT_EQ(box.findChild<QPlainTextEdit*>("MemoLog")->toPlainText(), "updated\ninstalled");
    EXPECT_TRUE(box.findChild<QPlainTextEdit*>("MemoSystem")
                    ->toPlainText()
                    .contains("Home Dir: " + Folders.Home));
    ASSERT_TRUE(box.findChild<QLabel*>("Image"));
    // The label keeps the picture at its own size of 40 by 20, which shows that this file was
    // loaded and not scaled.
    EXPECT_EQ(box.findChild<QLabel*>("Image")->pixmap().size(), QSize(40, 20));
}
