/*
 * Drives the import and export windows from end to end on small tables: zip archives and a single
 * file named on the command line, the import window by itself, the export wizard, and a key import
 * from an Access file. Python scripts build the SQLite databases and read most results back, so
 * those checks do not rest on the program's own reading code. RegisterImportHooks fills a global
 * set of hooks, and the tests that call it put an empty set back at the end. Modal windows block
 * their caller, so their clicks are queued on a timer before they open.
 */
#include "tools/dbeditor/gui/ImportHooks.h"
#include "tools/dbeditor/gui/EditorHooks.h"
#include "tools/dbeditor/gui/ExpWizard.h"
#include "tools/dbeditor/gui/ImpWizard.h"
#include "tools/dbeditor/gui/ImportForm.h"
#include "tools/dbeditor/gui/MainForm.h"

#include "tools/dbeditor/core/EditorCommandLine.h"
#include "tools/dbeditor/core/EditorFolders.h"
#include "tools/dbeditor/core/EditorSettings.h"
#include "tools/dbeditor/core/EditorTexts.h"
#include "tools/dbeditor/core/UnattendedImport.h"
#include "uicore/Dialogs.h"

#include "database/library/core/DBConnection.h"
#include "database/library/core/DBDataset.h"
#include "database/library/core/tests/JetFileWriter.h"

#include "tools/dbeditor/gui/tests/PythonScript.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

using namespace kvndb;
using dbeditor_test::Python;

namespace {

// The editor's English texts and its folders: the program's, and a home made in AHome.
TEditorFolders EditorFolders(const QString& AHome)
{
    // Besides returning paths, this switches the global texts to the program's folder and to
    // English, which the message checks rely on.
    const QString program = qEnvironmentVariable("MRL_PROGRAM_DIR");
    EditorTexts().SetProgramFolder(program);
    EditorTexts().SelectLanguage("uk");
    TEditorFolders folders;
    // Both folders end in a slash because file names are appended to them directly.
    folders.System = program + "/";
    folders.Home = AHome + "/";
    // Creates missing parents and accepts a folder that is already there, so a test may pass
    // either a new home or its temporary folder.
    QDir().mkpath(folders.Home);
    folders.SettingsFile = folders.Home + "Kvndb.INI";
    folders.DialogIniFile = folders.Home + "kvndbdlg.ini";
    return folders;
}

// The table Stock (K the key, V) in a new SQLite file, with its rows ("('k2','old')" or none)
// and an import file of those lines beside it, open.
struct TStock {
    // The rows are pasted into the insert statement as they are, so they must be valid SQL tuples.
    // With an empty string the insert is skipped and the table starts empty.
    TStock(const QTemporaryDir& ADir, const QString& ARows, const QString& ALines)
        : Db(ADir.filePath("stock.sqlite")), Csv(ADir.filePath("in.csv")),
          Made(Python(QStringLiteral(
                          "import sqlite3,sys\nc=sqlite3.connect(sys.argv[1])\n"
                          "c.execute('create table Stock (K TEXT PRIMARY KEY, V TEXT)')\n"
                          "rows=sys.argv[3]\nrows and c.execute('insert into Stock values '+rows)\n"
                          "c.commit()\nopen(sys.argv[2],'w').write(sys.argv[4])"),
                      {Db, Csv, ARows, ALines})),
          Conn(Db, ctAccess), Table(&Conn)
    {
        Conn.Open();
        Table.SetTableName("Stock");
        Table.Open();
    }
    // Members are initialised in this order, whatever the constructor lists: the paths, then the
    // script that creates the files, then the connection and the table on it. Moving Made below
    // Conn, or Conn above Db, would break that chain.
    QString Db, Csv, Made;
    TmrlDBConnection Conn;
    TmrlTable Table;
};

} // namespace

// "/A" through the main window: three tables, archives for two, the question about the third
// answered with its first button (skip); the run counts as done and the log names all three.
TEST(ImportHooks, ZipUpdateFromTheCommandLine)
{
    QTemporaryDir dir;
    // Has to come before the script, which writes its definition files into the home folder made
    // here.
    const TEditorFolders folders = EditorFolders(dir.filePath("home"));
    const QString db = dir.filePath("stock.sqlite");
    const QString zips = dir.filePath("zips");
    QDir().mkpath(zips);
    // AA and CC each get an archive with one csv file of two lines, and a UTF-16 definition named
    // after the database and the table. Its section carries the csv file's name and maps K to
    // column 0 and V to column 1, with K as the key. BB gets neither.
    Python(QStringLiteral(R"(
import sqlite3, sys, zipfile
db, zips, home = sys.argv[1:4]
c = sqlite3.connect(db)
for t in ('AA', 'BB', 'CC'):
    c.execute('create table %s (K TEXT PRIMARY KEY, V TEXT)' % t)
c.commit()
for t in ('AA', 'CC'):
    zipfile.ZipFile('%s/%s.zip' % (zips, t), 'w').writestr(t.lower() + '.csv', t + '1;v\r\n' + t + '2;w\r\n')
    open('%s/stock_%s.IDB' % (home, t), 'w', encoding='utf-16').write(
        '[import_%s.csv]\n$Delimit=;\n$KeyField=K\nK=0\nV=1\n' % t.lower())
)"),
           {db, zips, folders.Home});
    QStringList asked;
    SetDialogAnswerer([&](TDialogRequest& R) {
        asked << R.Text;
        R.Result = 1;
    });
    RegisterImportHooks(folders);
    TEditorSettings settings;
    settings.ProgType = ptKVNDB;
    {
        // The inner block destroys the main window while the answerer and the hooks are still in
        // place, and before the script reads the database.
        TMainForm form(folders, settings, ParseEditorCommandLine({db, "/A", zips}), "kvndb");
        form.HandleCommandLine();
        EXPECT_EQ(form.ExitCode(), 0);
    }
    // The answerer refers to the local list, so it is removed before the test ends.
    SetDialogAnswerer({});
    // The hooks are global and would otherwise carry this test's temporary folders into the next
    // one.
    EditorHooks() = TEditorHooks();
    // One question in all shows that AA and CC were imported without asking.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains("BB.ZIP")) << asked[0].toStdString();
    // Two lines each for AA and CC and none for BB print as 2 0 2.
    EXPECT_EQ(Python(QStringLiteral("import sqlite3,sys\nc=sqlite3.connect(sys.argv[1])\n"
                                    "print(c.execute('select count(*) from AA').fetchone()[0],"
                                    "c.execute('select count(*) from BB').fetchone()[0],"
                                    "c.execute('select count(*) from CC').fetchone()[0])"),
                     {db}),
              "2 0 2");
    QFile log(folders.Home + "kvndb-import.log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    for (const char* table : {"AA: updated 0, added 2", "BB: skipped", "CC: updated 0, added 2"})
        EXPECT_TRUE(text.contains(table)) << text.toStdString();
}

// A file named on the command line goes through the wizard like File, Import, without the file
// dialog: its page comes up on that file.
TEST(ImportHooks, ACommandLineFileOpensTheWizardOnIt)
{
    QTemporaryDir dir;
    const TEditorFolders folders = EditorFolders(dir.path());
    TStock stock(dir, QString(), "k1;a\n");
    RegisterImportHooks(folders);
    QStringList shown;
    QString file;
    // The function captures itself by reference so that it can queue itself again until a modal
    // window is active. Queued just once, it could run before the wizard is up and the import
    // would then wait for ever.
    std::function<void()> answer = [&] {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!modal) {
            QTimer::singleShot(0, answer);
            return;
        }
        // The class name includes the namespace. A file dialog shown first would be recorded here
        // in place of the wizard.
        shown << modal->metaObject()->className();
        // The file name is read before the window is rejected, while the wizard is certain to
        // exist.
        if (auto* wizard = qobject_cast<TImpwizard*>(modal))
            file = wizard->ImpRecord().ImportFileName();
        modal->reject();
    };
    QTimer::singleShot(0, answer);
    // Rejecting the wizard makes the hook report that nothing was imported.
    EXPECT_FALSE(
        EditorHooks().ImportIntoTable(nullptr, &stock.Table, stock.Csv, folders.SettingsFile));
    EditorHooks() = TEditorHooks();
    EXPECT_EQ(shown, QStringList{"kvndb::TImpwizard"});
    EXPECT_EQ(file, stock.Csv);
}

// The import window: three records, one of them present, updates off: two added, one logged as
// existing; the window stays open after the run until Close (or Escape) ends it with OK.
TEST(ImportHooks, TheImportWindowCountsAndLogs)
{
    QTemporaryDir dir;
    const QString program = qEnvironmentVariable("MRL_PROGRAM_DIR");
    EditorTexts().SetProgramFolder(program);
    EditorTexts().SelectLanguage("uk");
    TStock stock(dir, "('k2','old')", "k1;a\nk2;b\nk3;c\n");
    const QString csv = stock.Csv;
    // The record is filled by hand, as no set-up window runs here. With updates off, the existing
    // k2 is skipped instead of overwritten. Search field 0 is K, which the label check at the end
    // confirms.
    TDBImpRecord rec;
    rec.SetImportFileName(csv);
    rec.SetImportType(impCSV);
    rec.SetDelimit(u';');
    rec.DoUpdate = false;
    rec.ImpRecord()->MapList = {{0, {}}, {1, {}}};
    rec.SetSearchField(0);
    TImportForm form;
    QString afterRun;
    // The click on Start returns only after the run, so the next lines see the finished window.
    // Import is still blocked at that point, and the reject releases it.
    QTimer::singleShot(0, &form, [&] {
        form.StartBtn()->click();
        afterRun = form.CancelBtn()->text();
        EXPECT_TRUE(form.isVisible()) << "the window stays open after the run";
        form.reject();
    });
    // Rejecting after a finished run counts as OK, so the caller can tell it from a cancelled
    // import.
    EXPECT_EQ(form.Import(&rec, &stock.Table), QDialog::Accepted);
    EXPECT_EQ(afterRun, GetDBLangString(26));
    // Three lines were read: k1 and k3 are added and k2 is skipped, so 2 and 1 make up the total
    // of 3.
    EXPECT_EQ(form.CounterText(0), "2"); // added
    EXPECT_EQ(form.CounterText(2), "3"); // total
    EXPECT_EQ(form.CounterText(3), "1"); // skipped
    EXPECT_EQ(form.LogMemo()->toPlainText(), "Record Exists Skip k2");
    EXPECT_EQ(form.findChild<QLabel*>("SearchLabel")->text(), DBLangFormat(114, {"K"}));
}

// The export wizard: the stored choice of fields comes back whole, names the dataset lacks are
// left out, "<<" returns every field in the table's order, the top field cannot go up, and the
// export is read back by Python's csv module.
TEST(ImportHooks, TheExportWizardKeepsItsSetup)
{
    QTemporaryDir dir;
    const QString program = qEnvironmentVariable("MRL_PROGRAM_DIR");
    EditorTexts().SetProgramFolder(program);
    EditorTexts().SelectLanguage("uk");
    const QString db = dir.filePath("parts.sqlite");
    // Row i holds i, b;i and c"i, so the exported values contain both the delimiter and the quote
    // character and cannot be written without quoting.
    Python(QStringLiteral("import sqlite3,sys\nc=sqlite3.connect(sys.argv[1])\n"
                          "c.execute('create table P (A TEXT, B TEXT, C TEXT)')\n"
                          "c.executemany('insert into P values (?,?,?)',"
                          "[(str(i),'b;'+str(i),'c\"'+str(i)) for i in range(10)])\nc.commit()"),
           {db});
    TmrlDBConnection conn(db, ctAccess);
    conn.Open();
    TmrlTable table(&conn);
    table.SetTableName("P");
    table.Open();
    // The set-up file does not exist yet, so the first wizard starts with every field, and the
    // second one can only restore what the first stored.
    const QString idb = dir.filePath("parts_P.IDB");
    const QString out = dir.filePath("out.txt");
    {
        TExpWizard w(&table, out, idb);
        EXPECT_EQ(w.ExportFieldList()->count(), 3) << "nothing stored: every field";
        w.ExportFieldList()->item(0)->setSelected(true);
        w.MoveUp(); // the top item stays
        EXPECT_EQ(w.ExportFieldList()->item(0)->text(), "A");
        // Moving C up turns A, B, C into A, C, B, and taking out A leaves C, B. That order differs
        // from the table's, so a restored choice cannot be mistaken for the default.
        w.ExportFieldList()->clearSelection();
        w.ExportFieldList()->item(2)->setSelected(true);
        w.MoveUp();
        w.ExportFieldList()->clearSelection();
        w.ExportFieldList()->item(0)->setSelected(true);
        w.ExportFieldList()->setCurrentRow(0);
        // False takes out only the selected fields; true, used further down, takes out every one.
        w.MoveLeft(false);
        QStringList order;
        for (int i = 0; i < w.ExportFieldList()->count(); ++i)
            order << w.ExportFieldList()->item(i)->text();
        EXPECT_EQ(order, QStringList({"C", "B"}));
        w.findChild<QRadioButton*>("rbSEMI")->click();
        w.findChild<QCheckBox*>("ExportFieldNames")->setChecked(true);
        w.findChild<QCheckBox*>("AllWaysUsePing")->setChecked(false);
        // The titles C and B need no quotes, while c"0 and b;0 do, and the quote inside a value is
        // doubled.
        EXPECT_TRUE(w.PreviewMemo()->toPlainText().startsWith("C;B\n\"c\"\"0\";\"b;0\""))
            << w.PreviewMemo()->toPlainText().toStdString();
        // The first Next goes to page 1 and the second runs the export.
        w.Next();
        EXPECT_EQ(w.Page(), 1);
        w.Next();
        EXPECT_EQ(w.ExportResult(), 0);
    }
    // The title line and ten records make 11 rows. The utf-8-sig encoding drops a byte order mark
    // if there is one, and the empty newline setting leaves line ends to the csv reader.
    EXPECT_EQ(Python(QStringLiteral("import csv,sys\n"
                                    "r=list(csv.reader(open(sys.argv[1],encoding='utf-8-sig',"
                                    "newline=''),delimiter=';'))\n"
                                    "print(len(r), r[0], r[1])"),
                     {out}),
              "11 ['C', 'B'] ['c\"0', 'b;0']");
    {
        // The stored set-up restored whole; "<<" then restores the table's order.
        TExpWizard w(&table, out, idb);
        // This wizard was built on the same set-up file, so the order and the options checked here
        // come from what the first one stored.
        QStringList order;
        for (int i = 0; i < w.ExportFieldList()->count(); ++i)
            order << w.ExportFieldList()->item(i)->text();
        EXPECT_EQ(order, QStringList({"C", "B"}));
        EXPECT_EQ(w.Exporter().Delimit, QChar(u';'));
        EXPECT_TRUE(w.Exporter().FieldNamesInFirstRecord);
        EXPECT_FALSE(w.Exporter().AllWaysUsePing);
        // The fields leave in the order C, B, yet the free list ends up as A, B, C, the table's
        // order.
        w.MoveLeft(true);
        EXPECT_EQ(w.ExportFieldList()->count(), 0);
        EXPECT_FALSE(w.NextBtn()->isEnabled() && w.Page() == 1);
        QStringList free;
        for (int i = 0; i < w.FreeFieldList()->count(); ++i)
            free << w.FreeFieldList()->item(i)->text();
        EXPECT_EQ(free, QStringList({"A", "B", "C"}));
    }
}

// Drops: selected fields go into the other list at the item under the mouse (or at its end),
// gather inside the export list at the item, and the free list takes no drop from itself.
TEST(ImportHooks, TheExportWizardsListsTakeDrops)
{
    QTemporaryDir dir;
    EditorTexts().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
    EditorTexts().SelectLanguage("uk");
    const QString db = dir.filePath("parts.sqlite");
    Python(QStringLiteral("import sqlite3,sys\nc=sqlite3.connect(sys.argv[1])\n"
                          "c.execute('create table P (A TEXT, B TEXT, C TEXT, D TEXT, E TEXT)')\n"
                          "c.execute(\"insert into P values ('a','b','c','d','e')\")\nc.commit()"),
           {db});
    TmrlDBConnection conn(db, ctAccess);
    conn.Open();
    TmrlTable table(&conn);
    table.SetTableName("P");
    table.Open();
    TExpWizard w(&table, dir.filePath("out.txt"), dir.filePath("parts_P.IDB"));
    QListWidget* exported = w.ExportFieldList();
    QListWidget* free = w.FreeFieldList();
    const auto texts = [](QListWidget* L) {
        QStringList t;
        for (int i = 0; i < L->count(); ++i)
            t << L->item(i)->text();
        return t;
    };
    // Clears the old selection first, because a move or a drop leaves items selected that would
    // otherwise travel along.
    const auto select = [](QListWidget* L, const QList<int>& Rows) {
        L->clearSelection();
        for (int r : Rows)
            L->item(r)->setSelected(true);
    };
    select(exported, {1, 3});
    // B and D are taken out of A, B, C, D, E and put before E, the item at row 4, which gives A,
    // C, B, D, E. Afterwards only B, the first of the two, is selected.
    w.DropFields(exported, exported, 4);
    EXPECT_EQ(texts(exported), QStringList({"A", "C", "B", "D", "E"}));
    EXPECT_EQ(exported->selectedItems().size(), 1);
    EXPECT_EQ(exported->currentItem()->text(), "B");
    select(exported, {0, 4});
    // Row -1 stands for a drop below the last item, so A and E are appended to the free list. The
    // exporter's own field list follows at once and keeps C, B, D.
    w.DropFields(exported, free, -1);
    EXPECT_EQ(texts(free), QStringList({"A", "E"}));
    EXPECT_EQ(free->currentRow(), 1);
    EXPECT_EQ(w.Exporter().ExportFields, QStringList({"C", "B", "D"}));
    select(free, {1});
    // Row 0 puts E ahead of C, and the dropped field becomes the current one.
    w.DropFields(free, exported, 0);
    EXPECT_EQ(texts(exported), QStringList({"E", "C", "B", "D"}));
    EXPECT_EQ(exported->currentRow(), 0);
    select(free, {0});
    // A drop of the free list on itself changes nothing, so A stays its only item.
    w.DropFields(free, free, 0);
    EXPECT_EQ(texts(free), QStringList({"A"}));
    // The preview follows the drops without a further call: the values come in the new order e, c,
    // b, d, here with commas and with quotes around each.
    EXPECT_TRUE(w.PreviewMemo()->toPlainText().startsWith("\"e\",\"c\",\"b\",\"d\""))
        << w.PreviewMemo()->toPlainText().toStdString();
}

// The key import from an Access file written by the library tests' writer: matched by the key,
// updated and added, the other columns left out.
TEST(ImportHooks, KeyImportFromAnAccessFile)
{
    QTemporaryDir dir;
    const QString program = qEnvironmentVariable("MRL_PROGRAM_DIR");
    EditorTexts().SetProgramFolder(program);
    EditorTexts().SelectLanguage("uk");
    const QString db = dir.filePath("stock.sqlite");
    Python(QStringLiteral("import sqlite3,sys\nc=sqlite3.connect(sys.argv[1])\n"
                          "c.execute('create table Stock (ARTNO TEXT PRIMARY KEY, PRICE REAL)')\n"
                          "c.execute(\"insert into Stock values ('A-1', 1)\")\nc.commit()"),
           {db});
    const QString mdb = dir.filePath("supplier.mdb");
    TJetTable items;
    items.Name = "Items";
    // The names are in lower case while the target has ARTNO and PRICE, so the fields must match
    // regardless of case. The column note has no counterpart in the target.
    items.Columns = {{"artno", TJetColumnKind::Text, 20},
                     {"price", TJetColumnKind::Double, 0},
                     {"note", TJetColumnKind::Text, 20}};
    items.Rows = {{"A-1", 2.5, "x"}, {"A-2", 7.0, "y"}};
    WriteJetFile(mdb, {items});
    TUnattendedCallbacks callbacks;
    QStringList errors;
    // The errors are collected only to explain a failure in the test's output.
    callbacks.Error = [&](const QString& E) { errors << E; };
    // Both locations are written as the file, a semicolon and the table. The key is given as the
    // source spells it.
    EXPECT_TRUE(ImportTableByKey(db + ";Stock", mdb + ";Items", "artno", callbacks))
        << errors.join(u'\n').toStdString();
    // A-1 goes from 1 to 2.5 and A-2 is new. PRICE is a REAL column, so SQLite prints its 7 as
    // 7.0.
    EXPECT_EQ(Python(QStringLiteral("import sqlite3,sys\nc=sqlite3.connect(sys.argv[1])\n"
                                    "print(c.execute('select group_concat(ARTNO||\"=\"||PRICE) "
                                    "from (select * from Stock order by 1)').fetchone()[0])"),
                     {db}),
              "A-1=2.5,A-2=7.0");
}
