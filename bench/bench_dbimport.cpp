// The database editor's import and export engine over 100,000 rows: a semicolon file into an
// SQLite table (half updates, half adds), the export of the table, the export wizard's preview,
// and the same import into PostgreSQL when MRL_PG_STATE names a running test server (the state
// folder of scripts/pg_test_server.sh). Statements, prepares and round trips are counted.

#include "database/library/core/DBConnection.h"
#include "database/library/core/DBDataset.h"
#include "tools/dbeditor/core/CsvExport.h"
#include "tools/dbeditor/core/ImportEngine.h"
#include "tools/dbeditor/core/ImportRun.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace kvndb;

namespace {

// Seed repeats this size as 99999 and 100000 in its SQL texts; the three have to change together,
// or the share of updates shifts.
constexpr int Rows = 100000;

QString WriteSource(const QTemporaryDir& Dir)
{
    const QString file = Dir.filePath("prices.csv");
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    QByteArray text = "ARTNO;PRICE;MAKER\r\n";
    // The key is padded to seven digits to match those of Seed. Row 100 becomes
    // "ART-0000100;100.5;Maker 3", as 100 % 97 is 3.
    for (int i = 0; i < Rows; ++i)
        text += QString("ART-%1;%2.5;Maker %3\r\n")
                    .arg(i, 7, 10, QChar(u'0'))
                    .arg(i)
                    .arg(i % 97)
                    .toUtf8();
    f.write(text);
    return file;
}

// Half of the source's keys exist before the run.
void Seed(TmrlDBConnection& Conn, bool Server)
{
    QSqlQuery q(Conn.Database());
    q.exec("DROP TABLE IF EXISTS BenchParts");
    q.exec(Server ? "CREATE TABLE BenchParts (ARTNO VARCHAR(20) PRIMARY KEY, PRICE NUMERIC, "
                    "MAKER VARCHAR(40), REV VARCHAR(10))"
                  : "CREATE TABLE BenchParts (ARTNO TEXT(20) PRIMARY KEY, PRICE REAL, "
                    "MAKER TEXT(40), REV TEXT(10))");
    q.exec(Server ? "INSERT INTO BenchParts SELECT 'ART-' || lpad(i::text, 7, '0'), 1, 'x', NULL "
                    "FROM generate_series(0, 99999, 2) i"
                  : "WITH RECURSIVE c(x) AS (SELECT 0 UNION ALL SELECT x + 2 FROM c WHERE x + 2 < "
                    "100000) INSERT INTO BenchParts SELECT printf('ART-%07d', x), 1, 'x', NULL "
                    "FROM c");
}

void RunImport(benchmark::State& State, TmrlDBConnection& Conn, bool Server)
{
    // Sets the default for the whole process: the C locale has the point as decimal sign, as the
    // prices in the file do.
    QLocale::setDefault(QLocale::c());
    QTemporaryDir dir;
    const QString file = WriteSource(dir);
    for (auto _ : State) {
        State.PauseTiming();
        // The table is rebuilt for each round. Otherwise a second round would find all keys
        // present and add none. It has to be done before the table is opened, as it drops the old
        // one.
        Seed(Conn, Server);
        TmrlTable table(&Conn);
        table.SetTableName("BenchParts");
        table.Open();
        TDBImpRecord rec;
        rec.SetImportFileName(file);
        rec.SetImportType(impCSV);
        rec.SetDelimit(u';');
        rec.FieldNamesInFirstRecord = true;
        rec.Revision = "2";
        rec.AddRevField = rec.UpdateRevField = "REV";
        // One entry for each of the table's four columns: the first three take columns 0 to 2 of
        // the file, and -1 marks REV, which has no column there.
        rec.ImpRecord()->MapList = {{0, {}}, {1, {}}, {2, {}}, {-1, {}}};
        // Column 0, the article number, decides whether a line updates a record or adds one.
        rec.SetSearchField(0);
        rec.OpenImportFile();
        State.ResumeTiming();
        TImportRun run(rec, table);
        run.Run(false);
        State.PauseTiming();
        // With the seeded half, 50,000 updates and 50,000 additions are to be expected. Reading
        // the counters is kept out of the time.
        State.counters["updated"] = run.Counts().UpDateNr;
        State.counters["added"] = run.Counts().AddNr;
        State.counters["statements"] = double(rec.Counters().Statements);
        State.counters["prepares"] = double(rec.Counters().Prepares);
        State.counters["round_trips"] = double(rec.Counters().RoundTrips);
        State.ResumeTiming();
    }
}

void BM_ImportIntoSQLite(benchmark::State& State)
{
    QTemporaryDir dir;
    const QString db = dir.filePath("bench.sqlite");
    {
        TmrlDBConnection create(QString(), ctADOConnectString);
        create.CreateAccessDatabase(db, 0);
    }
    TmrlDBConnection conn(db, ctAccess);
    conn.Open();
    RunImport(State, conn, false);
}
BENCHMARK(BM_ImportIntoSQLite)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ImportIntoPostgreSQL(benchmark::State& State)
{
    const QString stateDir = qEnvironmentVariable("MRL_PG_STATE");
    // A file that cannot be opened gives an empty text, the same as an empty file; trimmed() takes
    // off the line end.
    auto read = [&](const char* Name) {
        QFile f(stateDir + "/" + Name);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
    };
    // The empty folder is tested first, so no file is looked for without one. SkipWithError only
    // marks the run, so the return is needed to keep from connecting.
    if (stateDir.isEmpty() || read("socket").isEmpty()) {
        State.SkipWithError("MRL_PG_STATE names no running test server");
        return;
    }
    TmrlDBConnection conn(QString("Provider=PostgreSQL;Data Source=%1;Port=%2;Initial "
                                  "Catalog=mrltest;User ID=mrltest;Password=mrl-test-pw")
                              .arg(read("socket"), read("port")),
                          ctADOConnectString);
    conn.Open();
    RunImport(State, conn, true);
    // Removes the table after the last round, so nothing of the run stays on the server.
    QSqlQuery(conn.Database()).exec("DROP TABLE IF EXISTS BenchParts");
}
BENCHMARK(BM_ImportIntoPostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(1);

struct TExportData {
    // The order is needed for the teardown: the table goes first, then its connection, then the
    // folder with the file.
    QTemporaryDir Dir;
    std::unique_ptr<TmrlDBConnection> Conn;
    std::unique_ptr<TmrlTable> Table;
    TExportData()
    {
        const QString db = Dir.filePath("bench.sqlite");
        {
            TmrlDBConnection create(QString(), ctADOConnectString);
            create.CreateAccessDatabase(db, 0);
        }
        Conn = std::make_unique<TmrlDBConnection>(db, ctAccess);
        Conn->Open();
        QSqlQuery q(Conn->Database());
        q.exec("CREATE TABLE BenchParts (ARTNO TEXT(20) PRIMARY KEY, PRICE REAL, MAKER TEXT(40))");
        // The makers contain the semicolon that BM_ExportToFile uses as its delimiter, so the
        // export has to deal with such values in every row.
        q.exec("WITH RECURSIVE c(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM c WHERE x + 1 < "
               "100000) INSERT INTO BenchParts SELECT printf('ART-%07d', x), x + 0.5, "
               "'Maker; ' || (x % 97) FROM c");
        Table = std::make_unique<TmrlTable>(Conn.get());
        Table->SetTableName("BenchParts");
        Table->Open();
    }
};

void BM_ExportToFile(benchmark::State& State)
{
    TExportData data;
    data.Table->Last(); // every row read, as the editor's grid has them
    for (auto _ : State) {
        TCSVExport exp;
        exp.Delimit = u';';
        exp.CodePage = 65002;
        exp.FieldNamesInFirstRecord = true;
        // Each round writes to the same path with a new exporter, so no settings or state carry
        // over between rounds.
        exp.ExportDatasetToFile(data.Dir.filePath("out.csv"), *data.Table);
    }
}
BENCHMARK(BM_ExportToFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportPreview(benchmark::State& State)
{
    TExportData data;
    data.Table->First();
    // Moves on to the 50,001st record before the clock starts, so the preview is taken from the
    // middle of the table and not from its first record.
    for (int i = 0; i < 50000; ++i)
        data.Table->Next();
    TCSVExport exp;
    exp.CodePage = 65002;
    exp.FieldNamesInFirstRecord = true;
    for (auto _ : State)
        benchmark::DoNotOptimize(exp.GetPreviewRecord(*data.Table));
}
BENCHMARK(BM_ExportPreview)->Unit(benchmark::kMillisecond);

} // namespace
