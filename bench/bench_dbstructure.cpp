// Structure work of the database editor on SQLite: the sample's Parts table grown to 100,000 rows
// and rebuilt (a field inserted first, one retyped, one renamed), a field appended in place, the
// table copied with its records, and a menu of 5,000 entries: an insert before the first, a
// reindex, the reading of its points and the menu editor's load of the table (tree and record
// box).

#include "database/library/core/DBConnection.h"
#include "database/library/core/DBDataset.h"
#include "database/library/core/DBMenuTable.h"
#include "tools/dbeditor/core/NewDatabase.h"
#include "tools/dbeditor/core/TableStructure.h"
#include "tools/dbeditor/gui/MenuEditor.h"

#include "BenchSupport.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace kvndb;

namespace {

// Times changes to the structure of a table and work on a menu table, on copies of one seeded
// SQLite database. Seeded() makes that database on first use, and FreshCopy() gives each caller a
// file of its own in this directory. Benchmarks that alter the data take a new copy in every pass,
// with the timing paused, because a second change would meet a table already changed; those that
// only read keep one copy. TOpenTable and TMenuRun hold the connection to a copy and remove its
// file when they go.
QTemporaryDir& Dir()
{
    static QTemporaryDir dir;
    return dir;
}

// The sample database with 100,000 parts and a menu of 5,000 points, made once.
const QString& Seeded()
{
    static const QString file = [] {
        const QString f = Dir().filePath("seeded.sqlite");
        QFile::copy(QStringLiteral(MRL_SOURCE_DIR "/data/Database/Components.sqlite"), f);
        // The copy takes over the permissions of its source, which may be read-only; the seeding
        // needs to write.
        QFile::setPermissions(f, QFile::ReadOwner | QFile::WriteOwner);
        TmrlDBConnection conn(f, ctAccess);
        conn.Open();
        QSqlQuery q(conn.Database());
        q.exec("BEGIN");
        // Adds as many rows as the sample lacks to 100,000, whatever it holds. The values name no
        // columns, so they follow the order of Parts. The menu code comes from the counter: x =
        // 120 gives 21 and 22, so 2122.
        q.exec("WITH RECURSIVE c(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM c WHERE x + 1 < "
               "100000 - (SELECT count(*) FROM Parts)) INSERT INTO Parts SELECT "
               "printf('B-%07d', x), NULL, 'Type ' || (x % 500), 'Function', 'A longer "
               "description of the part', 'Maker ' || (x % 97), 'SYM', '1;2', x * 0.25, x % 2, "
               "'ok', printf('%02d%02d', x % 50 + 1, x % 99 + 1), NULL, NULL, NULL FROM c");
        q.exec("DELETE FROM Menu");
        // Replaces the sample's menu by 50 groups with 99 entries each, 50 + 4,950 = 5,000. One
        // arg fills every place of the same number, so group 1 becomes '01', '01', 'Group 01'.
        for (int top = 1; top <= 50; ++top) {
            q.exec(QString("INSERT INTO Menu VALUES ('%1', '%1', 'Group %1')")
                       .arg(top, 2, 10, QChar(u'0')));
            for (int sub = 1; sub <= 99; ++sub)
                q.exec(QString("INSERT INTO Menu VALUES ('%1%2', '%1%2', 'Entry %1.%2')")
                           .arg(top, 2, 10, QChar(u'0'))
                           .arg(sub, 2, 10, QChar(u'0')));
        }
        q.exec("COMMIT");
        // Query and connection end with this lambda, after the COMMIT, so FreshCopy copies a
        // finished file.
        return f;
    }();
    return file;
}

QString FreshCopy()
{
    // QFile::copy does not overwrite, so each copy needs a name not used before.
    static int n = 0;
    const QString f = Dir().filePath(QString("run%1.sqlite").arg(++n));
    QFile::copy(Seeded(), f);
    return f;
}

// Table works on Conn, so Conn is declared first and destroyed last. The connection string is the
// path of the copy here, which lets the destructor find the file.
struct TOpenTable {
    explicit TOpenTable(const QString& File) : Conn(File, ctAccess), Table(&Conn)
    {
        Conn.Open();
        Table.SetTableName("Parts");
        Table.Open();
    }
    ~TOpenTable() { QFile::remove(Conn.ConnectString()); }
    TmrlDBConnection Conn;
    TmrlTable Table;
};

void BM_Rebuild(benchmark::State& State)
{
    for (auto _ : State) {
        State.PauseTiming();
        TOpenTable t(FreshCopy());
        TDBFieldList list;
        list.LoadFromTable(t.Table);
        TDBField* first = list.Insert(0);
        first->Name = "ORDERNO";
        first->datatype = ftWideString;
        first->Width = 20;
        // The insert at 0 has moved the fields up by one: 3 is the type, formerly 2, and 6 the
        // maker, formerly 5.
        list.Items(3)->Width = 120;
        list.Items(6)->Name = "MANUFACTURER";
        State.ResumeTiming();
        // The plan compares the open table with the wanted list, and its outcome steers
        // ModifyTable; both belong to the measured work.
        const TStructurePlan plan = PlanStructure(t.Table, list, nullptr);
        ModifyTable(t.Table, list, plan.DeleteFields, plan.Rebuild);
    }
}
BENCHMARK(BM_Rebuild)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AppendField(benchmark::State& State)
{
    for (auto _ : State) {
        State.PauseTiming();
        TOpenTable t(FreshCopy());
        TDBFieldList list;
        list.LoadFromTable(t.Table);
        // Add places the field after the existing ones, whose positions stay as they are, unlike
        // the Insert(0) of the rebuild.
        TDBField* f = list.Add();
        f->Name = "ORDERNO";
        f->datatype = ftWideString;
        f->Width = 20;
        State.ResumeTiming();
        const TStructurePlan plan = PlanStructure(t.Table, list, nullptr);
        ModifyTable(t.Table, list, plan.DeleteFields, plan.Rebuild);
    }
}
BENCHMARK(BM_AppendField)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TableCopy(benchmark::State& State)
{
    for (auto _ : State) {
        State.PauseTiming();
        TOpenTable t(FreshCopy());
        State.ResumeTiming();
        // Source and target are the same database, so the copy needs another name; a fresh file in
        // each pass ensures that PartsCopy does not exist yet.
        const TTableCopyResult r = CopyTable(t.Conn, "Parts", t.Conn, "PartsCopy", true, false);
        benchmark::DoNotOptimize(r.Records);
    }
}
BENCHMARK(BM_TableCopy)->Unit(benchmark::kMillisecond)->Iterations(3);

struct TMenuRun {
    explicit TMenuRun(const QString& File) : Conn(File, ctAccess)
    {
        Conn.Open();
        Menu.DBConnection = &Conn;
        Menu.MenuTableName = "Menu";
    }
    ~TMenuRun() { QFile::remove(Conn.ConnectString()); }
    TmrlDBConnection Conn;
    TDBMenuTable Menu;
};

void BM_MenuInsertBeforeFirst(benchmark::State& State)
{
    for (auto _ : State) {
        State.PauseTiming();
        TMenuRun run(FreshCopy());
        TMenuPoint point;
        point.Text = "New Item";
        State.ResumeTiming();
        // "01" is the index of the first group, so all 5,000 entries lie behind the new point.
        run.Menu.InsertPointAt("01", point);
    }
}
BENCHMARK(BM_MenuInsertBeforeFirst)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MenuReindex(benchmark::State& State)
{
    for (auto _ : State) {
        State.PauseTiming();
        TMenuRun run(FreshCopy());
        QSqlQuery q(run.Conn.Database());
        // A gap in every group: each point of the second level moves up.
        q.exec("DELETE FROM Menu WHERE MENUINDEX LIKE '__01'");
        State.ResumeTiming();
        benchmark::DoNotOptimize(run.Menu.ReIndex());
    }
}
BENCHMARK(BM_MenuReindex)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MenuLoad(benchmark::State& State)
{
    TMenuRun run(FreshCopy());
    for (auto _ : State)
        benchmark::DoNotOptimize(run.Menu.ReadPoints().size());
}
BENCHMARK(BM_MenuLoad)->Unit(benchmark::kMillisecond);

void BM_MenuEditorLoad(benchmark::State& State)
{
    BenchApplication("bench_dbstructure");
    TMenuRun run(FreshCopy());
    // Declared after run, so the editor is destroyed before the connection it was given.
    TDBTreeViewMenuEditor editor;
    editor.Prepare(String(), &run.Conn, false);
    for (auto _ : State) {
        State.PauseTiming();
        // The previous pass left the table open; closing it untimed makes each pass a full load.
        editor.CloseTable();
        State.ResumeTiming();
        benchmark::DoNotOptimize(editor.OpenTable("Menu"));
    }
    editor.CloseTable();
}
BENCHMARK(BM_MenuEditorLoad)->Unit(benchmark::kMillisecond);

} // namespace
