// The component database library's windows over 100,000 components (SQLite): the lookup dialog
// from its showing to the first paint of the grid, a page down in its grid, an automatic query
// from its timer to the repaint, a component menu of 5,000 points with only the points that hold
// components, and the record editor on a record of 60 fields to its first paint. Run it under an
// X server for the real platform: xvfb-run ./bench.sh --benchmark_filter=DBGui.

#include "BenchPaintWatch.h"
#include "BenchSupport.h"

#include "database/library/core/DBDataset.h"
#include "database/library/core/DBLookup.h"
#include "database/library/core/DataBaseSetup.h"
#include "database/library/gui/DBDlgWindow.h"
#include "database/library/gui/DBEditDialog.h"
#include "database/library/gui/DBGridModel.h"
#include "database/library/gui/DBRecordEdit.h"
#include "database/library/gui/DBTreeViewMenu.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Times windows of the component library over one SQLite database that TBenchData builds and hands
// to a TDataBaseSetup. The benchmarks reach that setup through Data(), and they change no records,
// so they can share it. Where a whole window is opened, a paint watch on the painting widget ends
// a clock and the pass reports its own time. The grid and query benchmarks instead work on a
// lookup already shown by TShownLookup and force each repaint, so the paint falls inside the pass.
constexpr int Rows = 100000;

// Dir is declared first and so destroyed last, after Setup has let go of the connection to the
// file inside it.
struct TBenchData {
    QTemporaryDir Dir;
    TDataBaseSetup Setup;
    std::unique_ptr<TmrlDBConnection> Edit60;
    TBenchData()
    {
        // The database registry is made before the application, so that it outlives the
        // application's exit routines, which close its connections.
        QSqlDatabase::connectionNames();
        BenchApplication("bench_dblib_gui");
        const QString file = Dir.filePath("parts.sqlite");
        TmrlDBConnection create(QString(), ctADOConnectString);
        create.CreateAccessDatabase(file, 0);
        auto conn = std::make_unique<TmrlDBConnection>(file, ctUnknown);
        conn->Open();
        QSqlQuery q(conn->Database());
        q.exec("CREATE TABLE Parts (ARTNO TEXT(20) PRIMARY KEY, TYP TEXT(40), DESCR TEXT(100), "
               "APPROVED BOOLEAN, DATASHEET TEXT(80), MENULINK TEXT(10))");
        q.exec("CREATE TABLE Menu (MENUINDEX TEXT(20) UNIQUE, MENULINK TEXT(10), MENUTEXT "
               "TEXT(40))");
        conn->BeginTrans();
        QSqlQuery insert(conn->Database());
        insert.prepare("INSERT INTO Parts VALUES (?, ?, ?, ?, ?, ?)");
        // The menu link is built from the row number: row 0 gives 0101, row 49 gives 5001, row 50
        // gives 0103. The second pair takes only the odd values 01 to 97, and the codes repeat
        // after 50 * 49 = 2,450 rows, about 41 components to a code.
        for (int i = 0; i < Rows; ++i) {
            insert.addBindValue(QString("ART-%1").arg(i, 6, 10, QChar('0')));
            insert.addBindValue(QString("Type %1").arg(i % 997));
            insert.addBindValue(QString("Component number %1 of the benchmark").arg(i));
            insert.addBindValue(i % 2);
            insert.addBindValue(i % 10 == 0 ? QString("www.example.com") : QString());
            // Half of the menu's second-level points hold components.
            insert.addBindValue(QString("%1%2")
                                    .arg(1 + i % 50, 2, 10, QChar('0'))
                                    .arg(1 + (i / 50) % 49 * 2, 2, 10, QChar('0')));
            insert.exec();
        }
        // 50 groups of 99 points: 5,000 points.
        QSqlQuery menu(conn->Database());
        menu.prepare("INSERT INTO Menu VALUES (?, ?, ?)");
        // Point 0 of a group is the group itself, with the two-digit code 01; the others have four
        // digits, 0101 to 0199. The same code serves as index and link, and MENUINDEX must stay
        // unique.
        for (int g = 1; g <= 50; ++g)
            for (int p = 0; p <= 99; ++p) {
                const QString code =
                    QString("%1%2").arg(g, 2, 10, QChar('0')).arg(p, 2, 10, QChar('0'));
                const QString link = p == 0 ? code.left(2) : code;
                menu.addBindValue(link);
                menu.addBindValue(link);
                menu.addBindValue(QString("Point %1").arg(link));
                menu.exec();
            }
        // ID and F1 to F59 make the 60 fields; the loops that build columns and values must keep
        // the same bounds, as the INSERT names no columns.
        q.exec("CREATE TABLE Wide (ID INTEGER PRIMARY KEY" + [] {
            QString columns;
            for (int c = 1; c < 60; ++c)
                columns += QString(", F%1 TEXT(30)").arg(c);
            return columns;
        }() + ")");
        for (int r = 1; r <= 100; ++r) {
            QString values = QString::number(r);
            for (int c = 1; c < 60; ++c)
                values += QString(", 'value %1/%2'").arg(r).arg(c);
            q.exec("INSERT INTO Wide VALUES (" + values + ")");
        }
        conn->CommitTrans();
        // Setup takes over the connection and conn is empty from here on; all writing has to be
        // committed before.
        Setup.SetDBConnection(std::move(conn));
        Setup.SetTableName("Parts");
        Setup.SetText("ArticleField", "ARTNO");
        Setup.SetText("TypeField", "TYP");
        Setup.SetText("HomeDir", Dir.path());
        Setup.SetDataBaseOn(true);
        // Names the Menu table as the menu and MENULINK as the linking field.
        QFile ini(Dir.filePath("parts_Parts.IDB"));
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[MenuLink]\nFile=parts.sqlite\nLink=MENULINK\nDBTable=Menu\n");
    }
};

TBenchData& Data()
{
    return BenchFixture<TBenchData>();
}

void BM_DBGuiLookupFirstPaint(benchmark::State& state)
{
    TBenchData& d = Data();
    TDBDlg dlg(&d.Setup);
    TDBDlgWindow* window = DBDlgWindow(&dlg);
    TPaintWatch watch;
    // A table view paints on its viewport, so the filter has to sit there and not on the view.
    window->Grid()->viewport()->installEventFilter(&watch);
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        // One watch serves all passes; a flag left over from the previous one would end the wait
        // at once.
        watch.Painted = false;
        dlg.ShowAllRecords();
        // Has to be queued before Execute, since it runs from the event loop: it waits for the
        // paint, stops the clock and rejects the window, which lets Execute return. The closing is
        // therefore not in the time.
        QTimer::singleShot(0, window, [&] {
            WaitPainted(watch);
            state.SetIterationTime(clock.nsecsElapsed() / 1e9);
            window->reject();
        });
        window->Execute(true);
        // An empty grid paints too, and quickly, so a pass without rows must not count as a
        // result.
        if (window->GridModel()->rowCount() == 0)
            state.SkipWithError("no rows shown");
    }
}
BENCHMARK(BM_DBGuiLookupFirstPaint)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// The lookup showing all records, for the grid and the query.
struct TShownLookup {
    TDBDlg Dlg{&Data().Setup};
    TDBDlgWindow* Window = DBDlgWindow(&Dlg);
    TShownLookup()
    {
        Dlg.ShowAllRecords();
        Window->resize(1000, 700);
        Window->show();
        Window->ShownDatasetChanged();
        // Works off the events that showing and resizing have queued, so they do not fall into the
        // caller's first pass.
        QApplication::processEvents();
    }
    ~TShownLookup() { Window->hide(); }
};

void BM_DBGuiGridPageDown(benchmark::State& state)
{
    TShownLookup lookup;
    QTableView* grid = lookup.Window->Grid();
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 0));
    // sendEvent and repaint both act at once, where a posted key or update() would leave the work
    // to an event loop that does not run here. The 200 pages stay well within the 100,000 rows.
    for (auto _ : state) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        QApplication::sendEvent(grid, &key);
        grid->viewport()->repaint();
    }
    state.counters["row"] = grid->currentIndex().row();
}
BENCHMARK(BM_DBGuiGridPageDown)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_DBGuiAutoQuery(benchmark::State& state)
{
    TShownLookup lookup;
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // All 100,000 articles, then a tenth of them.
        lookup.Dlg.fSearchState = sArticle;
        lookup.Dlg.TimerState = tsSelectRange;
        // The highest article is ART-099999, so ART-0 fits every row and ART-00 the 10,000 up to
        // ART-009999. Changing the text each time makes every pass a different query from the
        // last.
        lookup.Window->ArticleEdit->setText(++i % 2 ? "ART-0" : "ART-00");
        state.ResumeTiming();
        // Called directly, so the timer's delay is not measured.
        lookup.Window->FireTimer(tmAutoQuery);
        lookup.Window->Grid()->viewport()->repaint();
    }
    // Shows the rows of the last pass only; with 20 passes that is the ART-00 query.
    state.counters["rows"] = lookup.Window->GridModel()->rowCount();
}
BENCHMARK(BM_DBGuiAutoQuery)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_DBGuiMenuWithComponentsOnly(benchmark::State& state)
{
    TBenchData& d = Data();
    TmrlTable parts(d.Setup.DBConnection());
    parts.SetTableName("Parts");
    TDBTreeViewMenu tree;
    tree.SystemDir = tree.HomeDir = d.Dir.path();
    if (tree.OpenMenu(d.Dir.path(), d.Dir.path(), &parts) != 0) {
        state.SkipWithError("menu not opened");
        return;
    }
    for (auto _ : state)
        tree.LoadMenu(false);
    // Counts the top level only, that is the groups and not the points below them.
    state.counters["nodes"] = tree.topLevelItemCount();
}
BENCHMARK(BM_DBGuiMenuWithComponentsOnly)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_DBGuiRecordEditor60Fields(benchmark::State& state)
{
    TmrlTable wide(Data().Setup.DBConnection());
    wide.SetTableName("Wide");
    wide.Open();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        // Dialog and watch are new in each pass, so building the dialog is timed, while its
        // destruction comes after the clock was read. The table stays open across the passes.
        TDBEditDialog dialog;
        TPaintWatch watch;
        dialog.DBRecordEdit1->widget()->installEventFilter(&watch);
        dialog.Prepare(&wide, "parts", "Wide", false, false, nullptr);
        dialog.show();
        WaitPainted(watch);
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        dialog.reject();
    }
}
BENCHMARK(BM_DBGuiRecordEditor60Fields)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20);

} // namespace
