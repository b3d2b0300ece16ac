#include "tools/dbeditor/gui/ImpWizard.h"
#include "tools/dbeditor/gui/ImportForm.h"

#include "tools/dbeditor/core/EditorTexts.h"
#include "uicore/Dialogs.h"

#include "database/library/core/DBConnection.h"
#include "database/library/core/DBDataset.h"

#include "tools/dbeditor/gui/tests/PythonScript.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

using namespace kvndb;
using dbeditor_test::Python;
using dbeditor_test::WriteFile;

namespace {

// A target table P (K key, V) in an SQLite file, a source database with a table Parts, and a
// filter file whose extension is written in lower case.
struct WizardFixture : ::testing::Test {
    // Members are destroyed in reverse order: the table before the connection it was built on, and
    // the folder with the database files last.
    QTemporaryDir dir;
    QString target, source;
    std::unique_ptr<TmrlDBConnection> conn;
    std::unique_ptr<TmrlTable> table;
    QStringList asked;

    void SetUp() override
    {
        EditorTexts().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        EditorTexts().SelectLanguage("uk");
        target = dir.filePath("target.sqlite");
        source = dir.filePath("source.sqlite");
        // A1 is in both tables with different values and B2 only in the source, so one import
        // shows both an update and an addition. Python's sqlite3 opens a transaction for the
        // inserts, so without the commits the rows would be lost.
        Python(QStringLiteral(R"py(
import sqlite3, sys
c = sqlite3.connect(sys.argv[1])
c.execute('create table P (K TEXT PRIMARY KEY, V TEXT)')
c.execute("insert into P values ('A1', 'old')")
c.commit()
s = sqlite3.connect(sys.argv[2])
s.execute('create table Parts (K TEXT, V TEXT)')
s.executemany('insert into Parts values (?, ?)', [('A1', 'new'), ('B2', 'added')])
s.commit()
)py"),
               {target, source});
        WriteFile(dir.filePath("lower.FLT"),
                  "[FILTER]\r\nNAME=Supplier\r\nFileExtension=.txt\r\nDelimiter=tab\r\n"
                  "Type=fixed\r\nFilterType=1\r\nOEMConvert=1\r\n");
        conn = std::make_unique<TmrlDBConnection>(target, ctAccess);
        conn->Open();
        table = std::make_unique<TmrlTable>(conn.get());
        table->SetTableName("P");
        table->Open();
        SetDialogAnswerer([this](TDialogRequest& R) {
            asked << R.Text;
            R.Result = 1;
        });
    }
    // The answerer holds a pointer to this fixture and must be gone before the fixture is.
    void TearDown() override { SetDialogAnswerer(nullptr); }

    // Call this first in a test, then override single callbacks. The record's folders end in a
    // slash, the wizard's own do not. An empty string from the file dialog means Cancel.
    void Prepare(TImpwizard& W)
    {
        W.SystemFolder = dir.path();
        W.HomeFolder = dir.path();
        W.ImpRecord().SystemFolder = dir.path() + "/";
        W.ImpRecord().HomeFolder = dir.path() + "/";
        W.FileDialog = [](const String&, int&) { return String(); };
        W.TableDialog = [](TmrlDBConnection&, const QStringList&) {
            ADD_FAILURE() << "the table dialog was shown";
            return String();
        };
    }
};

} // namespace

// Four built-in formats, then the filter files; a lower-case FileExtension never matches and
// ".DB" matches the Access format by substring.
TEST_F(WizardFixture, FiltersAndTheFileDialogString)
{
    TImpwizard w;
    Prepare(w);
    w.LoadImpFilters();
    // An assertion that stops the test, because index 4 is dereferenced next.
    ASSERT_EQ(w.ImportFilters().size(), 5u);
    const TImpFilterRec& flt = *w.ImportFilters()[4];
    EXPECT_EQ(flt.Name, "Supplier");
    EXPECT_EQ(flt.delimit, u'\t');
    EXPECT_EQ(flt.imptype, ImpFixed);
    EXPECT_EQ(flt.filtertype, ftMultiRecord);
    EXPECT_EQ(flt.FileName, dir.filePath("lower.FLT"));
    EXPECT_EQ(w.FilterBox->count(), 5);
    EXPECT_EQ(w.FilterBox->currentIndex(), -1);

    // The built-in text format at 3 wins although the Supplier filter at 4 also names .txt. A name
    // without an extension falls back to the first format.
    EXPECT_EQ(w.GetDefaultFilter("prices.txt"), w.ImportFilters()[3].get());
    EXPECT_EQ(w.GetDefaultFilter("old.DB"), w.ImportFilters()[0].get());
    EXPECT_EQ(w.GetDefaultFilter("noext"), w.ImportFilters()[0].get());
    EXPECT_EQ(w.GetDefaultFilter("book.xlsx"), w.ImportFilters()[1].get());
    EXPECT_EQ(w.FilterBox->currentIndex(), 1);

    // The string is made of label and pattern pairs: five filters, the combined entry and a last
    // one give 7 pairs, so 14 parts. Filter n, counted from 0, has its pattern at 2n+1, which puts
    // Supplier's at 9 and the combined one at 11.
    const QStringList parts = w.GetFileFilters().split(u'|');
    ASSERT_EQ(parts.size(), 14);
    EXPECT_EQ(parts[1], "*.MDB;*.MDE;*.ACCDB");
    EXPECT_EQ(parts[9], "*.txt");
    EXPECT_EQ(parts[11], "*.MDB;*.MDE;*.ACCDB;*.XLS;*.XLSX;*.UDL;*.TXT;*.CSV;*.txt");
    EXPECT_TRUE(parts[10].endsWith(" (" + parts[11] + ")"));
    EXPECT_EQ(parts[13], GetDBLangString(105));

    // With five filters, 5 is one past the end and gives no selection, not the nearest valid
    // index.
    w.SetImportFilterIndex(5);
    EXPECT_EQ(w.ImportFilterIndex(), -1);
    w.SetImportFilterIndex(4);
    EXPECT_EQ(w.ImportFilterIndex(), 4);
}

// Cancel in the file dialog ends the import with 3; the dialog opens on the combined entry.
TEST_F(WizardFixture, CancelInTheFileDialog)
{
    TImpwizard w;
    Prepare(w);
    int shownIndex = 0;
    w.FileDialog = [&](const String&, int& Index) {
        shownIndex = Index;
        return String();
    };
    EXPECT_EQ(ImportIntoTable(w, table.get(), String(), String()), 3);
    // The dialog's index counts from 1, so the combined entry after five filters is 6.
    EXPECT_EQ(shownIndex, 6);
}

// A ".DB" text file reaches the page with the Access format, whose Next is refused with 386;
// the wizard stays until Cancel.
TEST_F(WizardFixture, DotDbTextFileIsRefusedOnNext)
{
    const QString file = dir.filePath("old.DB");
    WriteFile(file, "A1;x\r\nB2;y\r\n");
    TImpwizard w;
    Prepare(w);
    bool setupRun = false;
    w.RunSetup = [&](TImportSetupKind, TDBImpRecord&, TmrlTable&) {
        setupRun = true;
        return 2;
    };
    bool stayed = false;
    QString preview;
    // Queued before the import starts, because ImportIntoTable returns only when the wizard
    // closes. The click on Next is handled before it returns, so the visibility read after it
    // shows whether the page was left.
    QTimer::singleShot(0, &w, [&] {
        preview = w.Memo1->toPlainText();
        w.NextBtn->click();
        stayed = w.isVisible();
        w.CancelBtn->click();
    });
    EXPECT_EQ(ImportIntoTable(w, table.get(), file, String()), 2);
    EXPECT_TRUE(stayed);
    EXPECT_FALSE(setupRun);
    EXPECT_EQ(w.FilterBox->currentIndex(), 0);
    EXPECT_TRUE(preview.contains("A1;x"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], DBLangFormat(386, {GetDBLangString(457)}));
    EXPECT_EQ(w.ImpFileLab->toolTip(), file);
    EXPECT_TRUE(w.ImpFileLab->text().endsWith("old.DB"));
    EXPECT_EQ(w.ImportBox->title(), GetDBLangString(59));
}

// "<db>.sqlite;Parts": the table is taken without asking, the set-up window gets the source and
// the import window fills the target.
TEST_F(WizardFixture, DatabaseWithTableImportsWithoutAsking)
{
    TImpwizard w;
    Prepare(w);
    // Starts with a kind this import must not use, so the later check also proves that RunSetup
    // was called.
    TImportSetupKind kind = TImportSetupKind::CSVToTable;
    w.RunSetup = [&](TImportSetupKind K, TDBImpRecord& Rec, TmrlTable& T) {
        kind = K;
        EXPECT_EQ(Rec.ImportFilterType(), ftTable);
        // A failed merge is reported as a cancelled set-up, so the final result of 1 depends on
        // the merge too.
        return Rec.MergeSetup(&T, "K") ? 1 : 2;
    };
    w.RunImport = [](TDBImpRecord& Rec, TmrlTable& T, const TImpFilterRec& Filter) {
        EXPECT_EQ(Filter.imptype, impAccess);
        TImportForm form;
        // Nobody clicks here, so the window has to start and close by itself.
        form.AutoImport = true;
        form.CloseWhenFinished = true;
        form.impFilter = &Filter;
        form.Import(&Rec, &T);
        return 1;
    };
    EXPECT_EQ(ImportIntoTable(w, table.get(), source + ";Parts", String()), 1);
    EXPECT_EQ(kind, TImportSetupKind::TableNew);
    EXPECT_TRUE(asked.isEmpty()) << asked.join('\n').toStdString();
    // Everything is closed before the script opens the same file to read the result.
    table->Close();
    conn->Close();
    EXPECT_EQ(Python(QStringLiteral(R"py(
import sqlite3, sys
print(sqlite3.connect(sys.argv[1]).execute('select group_concat(K || "=" || V) from (select * from P order by K)').fetchone()[0])
)py"),
                     {target}),
              "A1=new,B2=added");
}

// A file that is a database by its header but does not open ends the import with the message;
// its bytes are never offered as text records.
TEST_F(WizardFixture, BrokenDatabaseIsNotReadAsText)
{
    // An SQLite file starts with these 15 characters and a zero byte. The zero is appended
    // separately because building a QByteArray from a C string stops at it. The 400 letters after
    // it make no valid database.
    QByteArray bytes("SQLite format 3");
    bytes.append('\0');
    bytes.append(QByteArray(400, 'x'));
    const QString file = dir.filePath("broken.sqlite");
    WriteFile(file, bytes);
    // Once with the table named in the location and once without it, each with a new wizard and an
    // empty message list.
    for (const QString& location : {file + ";Parts", file}) {
        asked.clear();
        TImpwizard w;
        Prepare(w);
        w.TableDialog = [](TmrlDBConnection&, const QStringList&) { return String("Parts"); };
        w.RunSetup = [](TImportSetupKind, TDBImpRecord&, TmrlTable&) {
            ADD_FAILURE() << "the set-up window was opened";
            return 2;
        };
        EXPECT_EQ(ImportIntoTable(w, table.get(), location, String()), 2);
        EXPECT_EQ(asked.size(), 1) << location.toStdString();
        EXPECT_TRUE(w.ImpFileLab->text().isEmpty());
        EXPECT_TRUE(w.Memo1->toPlainText().isEmpty());
    }
}
