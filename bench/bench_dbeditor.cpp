// The database editor kvndb over a 100,000-row SQLite table: opening the table to the first
// paint of the grid, a page down in the grid, a sort by a text column, a contains filter,
// deleting 10,000 filtered records, and packing a 100 MB database. Run it under an X server for
// the real platform: xvfb-run ./bench.sh --benchmark_filter=DBEditor.

#include "BenchPaintWatch.h"
#include "BenchSupport.h"

#include "database/library/core/DBConnection.h"
#include "database/library/core/DBDataset.h"
#include "database/library/core/DBEditorRoutines.h"
#include "database/library/core/DBFilter.h"
#include "database/library/core/DBLanguage.h"
#include "database/library/gui/DBGridModel.h"
#include "tools/dbeditor/core/EditorTexts.h"
#include "tools/dbeditor/gui/MainForm.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

using namespace kvndb;

namespace {

// Also the first free number for further rows: the delete run adds its records from 100000 on.
constexpr int Rows = 100000;

// Rows AFrom.. of the table in one statement; ATyp empty gives scattered type texts.
void FillParts(TmrlDBConnection& AConn, int AFrom, int ACount, const QString& ATyp)
{
    QSqlQuery insert(AConn.Database());
    // The recursion counts x from AFrom to AFrom + ACount - 1 inside SQLite, so one statement
    // writes all rows. AFrom = 100000 with ACount = 10000 gives ART-0100000 to ART-0109999. The
    // start row comes without a test, so even a count of 0 inserts one row.
    insert.prepare(
        "WITH RECURSIVE c(x) AS (SELECT ? UNION ALL SELECT x + 1 FROM c WHERE x + 1 < ?) "
        "INSERT INTO Parts SELECT printf('ART-%07d', x), "
        "CASE WHEN ? = '' THEN 'Type ' || (x * 7919 % 99991) ELSE ? END, "
        "'Component number ' || x || ' of the benchmark', x % 1000 FROM c");
    // Values are bound by position and must follow the order of the question marks: start, end,
    // then the type text twice, for the test and for the ELSE branch.
    insert.addBindValue(AFrom);
    insert.addBindValue(AFrom + ACount);
    insert.addBindValue(ATyp);
    insert.addBindValue(ATyp);
    insert.exec();
}

struct TBenchData {
    // Members are destroyed in reverse order, so the form goes first and the folder with its
    // database last.
    QTemporaryDir Dir;
    QString File;
    TEditorFolders Folders;
    TEditorSettings Settings;
    std::unique_ptr<TMainForm> Form;
    TBenchData()
    {
        QSqlDatabase::connectionNames();
        BenchApplication("bench_dbeditor");
        EditorTexts().SetProgramFolder(BenchProgramDir());
        InitDBLanguage(BenchProgramDir());
        File = Dir.filePath("parts.sqlite");
        {
            // The block ends both connections before the form opens the same file. The first one
            // only creates the database; the second fills it.
            TmrlDBConnection create(QString(), ctADOConnectString);
            create.CreateAccessDatabase(File, 0);
            TmrlDBConnection conn(File, ctSQLite);
            conn.Open();
            // A QSqlQuery built from a text and a database runs the statement at once, so no
            // exec() follows.
            QSqlQuery(
                QStringLiteral("CREATE TABLE Parts (ARTNO TEXT(20) PRIMARY KEY, TYP TEXT(40), "
                               "DESCR TEXT(100), PRICE INTEGER)"),
                conn.Database());
            FillParts(conn, 0, Rows, QString());
        }
        Folders.System = BenchProgramDir();
        // The slash at the end is needed, as the two file names below are simply appended.
        Folders.Home = Dir.filePath("home") + "/";
        Folders.SettingsFile = Folders.Home + "Kvndb.INI";
        Folders.DialogIniFile = Folders.Home + "kvndbdlg.ini";
        Settings.ProgType = ptKVNDB;
        Form = std::make_unique<TMainForm>(Folders, Settings, ParseEditorCommandLine({}), "kvndb");
        Form->resize(1280, 900);
        Form->show();
        // Handles the events of showing the window here, so they do not fall into the first
        // measured round.
        QApplication::processEvents();
    }
};

TBenchData& Data()
{
    return BenchFixture<TBenchData>();
}

void BM_DBEditorOpenToFirstPaint(benchmark::State& state)
{
    TBenchData& d = Data();
    for (auto _ : state) {
        TPaintWatch watch;
        // The watch goes on before the database is opened, so a paint during the opening is seen
        // too. It is taken off again before it goes out of scope at the end of the round.
        d.Form->Grid()->viewport()->installEventFilter(&watch);
        d.Form->OpenDatabase(d.File, ctSQLite, "Parts", false);
        WaitPainted(watch);
        d.Form->Grid()->viewport()->removeEventFilter(&watch);
    }
    // Without a shown dataset the counter reads 0, so a failed opening can be told from a fast
    // one.
    state.counters["rows"] = d.Form->ShownDataset() ? d.Form->ShownDataset()->RecordCount() : 0;
}
BENCHMARK(BM_DBEditorOpenToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_DBEditorPageDown(benchmark::State& state)
{
    TBenchData& d = Data();
    d.Form->OpenDatabase(d.File, ctSQLite, "Parts", false);
    QTableView* grid = d.Form->Grid();
    grid->setFocus();
    // The run starts at the first row and never goes back, so each key press moves one page
    // further. 200 presses stay within the 100,000 rows as long as a page shows fewer than 500.
    grid->setCurrentIndex(d.Form->GridModel()->index(0, 0));
    QApplication::processEvents();
    for (auto _ : state) {
        TPaintWatch watch;
        grid->viewport()->installEventFilter(&watch);
        QKeyEvent down(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        // sendEvent delivers the key directly, so the grid has handled it when the call returns.
        // The update() after it asks for a paint even if the key changed nothing visible, which
        // gives WaitPainted something to wait for.
        QApplication::sendEvent(grid, &down);
        grid->viewport()->update();
        WaitPainted(watch);
        grid->viewport()->removeEventFilter(&watch);
    }
}
BENCHMARK(BM_DBEditorPageDown)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_DBEditorSortTextColumn(benchmark::State& state)
{
    TBenchData& d = Data();
    d.Form->OpenDatabase(d.File, ctSQLite, "Parts", false);
    const int typ = d.Form->GridModel()->ColumnOfField("TYP");
    for (auto _ : state) {
        // Ascending, then descending: each click one sort of 100,000 rows.
        d.Form->TitleClick(typ);
        // Carries out the repaint that the sort has queued, so it belongs to the measured time.
        QApplication::processEvents();
    }
}
BENCHMARK(BM_DBEditorSortTextColumn)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_DBEditorContainsFilter(benchmark::State& state)
{
    TBenchData& d = Data();
    d.Form->OpenDatabase(d.File, ctSQLite, "Parts", false);
    d.Form->SetFilterOn(true);
    d.Form->FilterField()->setCurrentText("DESCR");
    d.Form->FilterFunction()->setCurrentIndex(0);
    // The descriptions read "Component number x", so this matches each x that begins with 12: 12
    // itself, 120 to 129, 1200 to 1299 and 12000 to 12999, together 1,111 of the 100,000 rows.
    d.Form->FilterValue1()->setText("number 12");
    for (auto _ : state) {
        d.Form->RunFilter();
        QApplication::processEvents();
    }
    state.counters["found"] = d.Form->ShownDataset() ? d.Form->ShownDataset()->RecordCount() : 0;
    // Switches the filter off again, so the form is not left showing the reduced set.
    d.Form->SetFilterOn(false);
}
BENCHMARK(BM_DBEditorContainsFilter)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_DBEditorDeleteTenThousandFiltered(benchmark::State& state)
{
    TBenchData& d = Data();
    for (auto _ : state) {
        state.PauseTiming();
        // The form lets go of the file before a second connection writes to it. The records must
        // be added anew each round because the round before deleted them.
        d.Form->CloseAll();
        {
            TmrlDBConnection conn(d.File, ctSQLite);
            conn.Open();
            // Keys from Rows upwards do not collide with the primary keys of the existing parts,
            // and the type text marks exactly the records to delete.
            FillParts(conn, Rows, 10000, "Doomed");
        }
        d.Form->OpenDatabase(d.File, ctSQLite, "Parts", false);
        TFilterDB* filter = nullptr;
        d.Form->SetFilterOn(true);
        filter = d.Form->Filter();
        // Set while the clock is stopped, so only the deletion is measured and not the search for
        // the records.
        filter->ApplyFilter(*filter->FunctionByID(fidEqual), "TYP", "Doomed", "", false);
        state.ResumeTiming();
        benchmark::DoNotOptimize(filter->DeleteFilteredRecords());
        state.PauseTiming();
        d.Form->SetFilterOn(false);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DBEditorDeleteTenThousandFiltered)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DBEditorPack100MB(benchmark::State& state)
{
    TBenchData& d = Data();
    // Closes what the form has open; this run works on a database file of its own.
    d.Form->CloseAll();
    const QString big = d.Dir.filePath("big.sqlite");
    {
        TmrlDBConnection create(QString(), ctADOConnectString);
        create.CreateAccessDatabase(big, 0);
        TmrlDBConnection conn(big, ctSQLite);
        conn.Open();
        QSqlQuery(QStringLiteral("CREATE TABLE Parts (ARTNO TEXT(20) PRIMARY KEY, TYP TEXT(40), "
                                 "DESCR TEXT(100), PRICE INTEGER)"),
                  conn.Database());
        // About 100 MB: 1,200,000 rows of some 80 bytes each.
        FillParts(conn, 0, 1200000, QString());
    }
    // Taken after the connections are closed and before the first packing, so it is the size that
    // goes in.
    state.counters["MB"] = double(QFileInfo(big).size()) / (1024 * 1024);
    for (auto _ : state)
        CompactDatabase(big);
}
BENCHMARK(BM_DBEditorPack100MB)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
