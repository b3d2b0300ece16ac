// The component database access on a generated project of 500 pages with 20,000 symbols in 2,000
// components of ten symbols (one article each) over a SQLite database of those 2,000 articles,
// reached through Hollin.so: the update of every symbol from the database, 10,000 article look-ups
// through the project database inside one bracket, and the text of 5,000 project-database rows
// as the project writer asks for them. With MRL_BENCH_DATABASE=postgresql the same table lies on
// a private PostgreSQL server (the tests' server script) reached through a data-link file.
#include "BenchComponentProject.h"
#include "BenchDatabase.h"
#include "BenchSupport.h"

#include "database/library/client/KvnDBDlg.h"
#include "document/Drawing.h"
#include "library/DBUpdate.h"
#include "library/DatabaseData.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

#include <memory>

namespace {

constexpr int Articles = 2000;

QString Article(int A)
{
    return QStringLiteral("ART%1").arg(A, 5, 10, QLatin1Char('0'));
}

bool OnPostgreSql()
{
    return qgetenv("MRL_BENCH_DATABASE") == "postgresql";
}

// The tests' private server, started for the run and stopped at its end (after the library let
// go of it); its socket folder and port, or empty when it could not start.
struct TPgServer {
    TPgServer() : State(StateDir.filePath("state"))
    {
        QProcess::execute(QStringLiteral(MRL_SOURCE_DIR "/scripts/pg_test_server.sh"),
                          {QStringLiteral("start"), State});
        Socket = Read("socket");
        Port = Read("port");
    }
    ~TPgServer()
    {
        QProcess::execute(QStringLiteral(MRL_SOURCE_DIR "/scripts/pg_test_server.sh"),
                          {QStringLiteral("stop"), State});
    }
    QString Read(const char* AName) const
    {
        QFile F(State + u'/' + QLatin1String(AName));
        return F.open(QIODevice::ReadOnly) ? QString::fromUtf8(F.readAll()).trimmed() : QString();
    }
    QTemporaryDir StateDir;
    QString State, Socket, Port;
};

// The 2,000 articles into a fresh table; false with the reason printed.
bool FillParts(QSqlDatabase& ADb)
{
    QSqlQuery Q(ADb);
    const bool Made =
        Q.exec("DROP TABLE IF EXISTS Parts") &&
        Q.exec("CREATE TABLE Parts (ARTNO VARCHAR(30) PRIMARY KEY, TYP VARCHAR(60), FUNC "
               "VARCHAR(60), SYMBOL VARCHAR(60), PINS VARCHAR(80))") &&
        ADb.transaction() &&
        Q.prepare("INSERT INTO Parts VALUES (?, ?, ?, 'P2;P3;P4;P2;P3;P4;P2;P3;P4;P2', "
                  "'1,2;1,2,3;1,2,3,4;1,2;1,2,3;1,2,3,4;1,2;1,2,3;1,2,3,4;1,2')");
    for (int A = 0; Made && A < Articles; ++A) {
        Q.addBindValue(Article(A));
        Q.addBindValue(QStringLiteral("Type %1").arg(A));
        Q.addBindValue(QStringLiteral("Function %1").arg(A));
        if (!Q.exec())
            break;
    }
    const bool Done = Made && !Q.lastError().isValid() && ADb.commit();
    if (!Done)
        std::fprintf(stderr, "bench_library: the article table: %s\n",
                     qPrintable(Q.lastError().text() + ADb.lastError().text()));
    return Done;
}

struct TLibraryProject {
    TLibraryProject()
    {
        BenchApplication("bench_library");
        const QByteArray Fields = "DBTable=Parts\nArticleField=ARTNO\nTypeField=TYP\n"
                                  "FunctionField=FUNC\nSymbolField=SYMBOL\nPinNameField=PINS\n";
        QByteArray Source;
        if (OnPostgreSql()) {
            auto* Server = new TPgServer;
            AtBenchEnd([Server] { delete Server; });
            if (Server->Socket.isEmpty()) {
                std::fprintf(stderr, "bench_library: no PostgreSQL server (%s)\n",
                             qPrintable(Server->Read("skip")));
                std::exit(1);
            }
            {
                QSqlDatabase Db = QSqlDatabase::addDatabase("QPSQL", "bench_library");
                Db.setHostName(Server->Socket);
                Db.setPort(Server->Port.toInt());
                Db.setDatabaseName("mrltest");
                Db.setUserName("mrltest");
                Db.setPassword("mrl-test-pw");
                if (!Db.open() || !FillParts(Db)) {
                    std::fprintf(stderr, "bench_library: %s\n", qPrintable(Db.lastError().text()));
                    std::exit(1);
                }
            }
            QFile Link(Dir.filePath("server.udl"));
            Link.open(QIODevice::WriteOnly);
            Link.write(("[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n"
                        "Provider=PostgreSQL;Data Source=" +
                        Server->Socket + ";Port=" + Server->Port +
                        ";Initial Catalog=mrltest;User ID=mrltest;Password=mrl-test-pw;Persist "
                        "Security Info=True\r\n")
                           .toUtf8());
            Link.close();
            Source = "DatabaseFile=" + Link.fileName().toUtf8() + '\n';
        } else {
            {
                QSqlDatabase Db = QSqlDatabase::addDatabase("QSQLITE", "bench_library");
                Db.setDatabaseName(Dir.filePath("Parts.sqlite"));
                Db.open();
                FillParts(Db);
            }
            Source = "DatabaseFile=Parts.sqlite\n";
        }
        QSqlDatabase::removeDatabase("bench_library");
        // MRL_BENCH_HOLLIN names another build of the library, run by turns with this one.
        BenchOpenDatabase(qEnvironmentVariable("MRL_BENCH_HOLLIN", QStringLiteral(HOLLIN_LIBRARY)),
                          Dir.path(), "[Database]\nDatabaseOn=Yes\n" + Source + Fields);
        Drawing = MakeComponentBenchProject(&Article);
    }
    QTemporaryDir Dir;
    std::unique_ptr<TDrawing> Drawing;
};

void BM_UpdateWholeProject(benchmark::State& AState)
{
    TLibraryProject& P = BenchFixture<TLibraryProject>();
    const Word Mode = dbu_TypeReplace | dbu_FunctionReplace | dbu_PinNames | dbu_SymbolMatch |
                      dbu_UnknownArticles;
    AState.SetLabel("target <= 3 s");
    for (auto _ : AState) {
        TDBUpDateResults Results(Mode | dbu_UnknownSymbols);
        UpdateSymbolsFromDatabase(nullptr, Mode, P.Drawing.get(), P.Drawing.get(), nullptr,
                                  &Results, nullptr);
        benchmark::DoNotOptimize(Results.ErrorCount());
    }
}
BENCHMARK(BM_UpdateWholeProject)->Unit(benchmark::kMillisecond);

void BM_FindArticleInOneBracket(benchmark::State& AState)
{
    TLibraryProject& P = BenchFixture<TLibraryProject>();
    auto* Data = dynamic_cast<TDatabaseData*>(P.Drawing->DatabaseData());
    // The project database takes the table's columns and, in a first run, the rows it is asked
    // for; the runs measured find them there.
    static const bool Filled = [Data] {
        Data->UpdateDBStructure();
        Data->BeginMultipleDBLookups(false);
        for (int A = 0; A < Articles; ++A)
            Data->FindArticle(Article(A));
        Data->EndMultipleDBLookups();
        return true;
    }();
    AState.counters["rows"] = Filled ? double(Data->RowCount()) : 0.0;
    AState.SetLabel("target <= 150 ms");
    int Found = 0;
    for (auto _ : AState) {
        Data->BeginMultipleDBLookups(false);
        Found = 0;
        for (int I = 0; I < 10000; ++I)
            Found += Data->FindArticle(Article((I * 7) % Articles)) > 0;
        Data->EndMultipleDBLookups();
        benchmark::DoNotOptimize(Found);
    }
    // Every one of the 10,000 is found, however the run reads the records.
    AState.counters["found"] = Found;
}
BENCHMARK(BM_FindArticleInOneBracket)->Unit(benchmark::kMillisecond);

void BM_ProjectDatabaseRowsSaved(benchmark::State& AState)
{
    TLibraryProject& P = BenchFixture<TLibraryProject>();
    TDatabaseData Data(P.Drawing.get());
    Data.SetColumnsText(QStringLiteral("ART;TYP;FUNC;SYM;PIN"));
    Data.SetAssignedFieldsText(QStringLiteral("%1;%2;%3;%4;%5")
                                   .arg(dfArt + 1)
                                   .arg(dfType + 1)
                                   .arg(dfFunction + 1)
                                   .arg(dfSymbol + 1)
                                   .arg(dfPinName + 1));
    for (int R = 0; R < 5000; ++R)
        Data.AddRowData(QStringLiteral("A%1;\"Type %1\";\"F; %1\";\"P2;P3\";\"1,2;1,2,3\"").arg(R));
    AState.SetLabel("target <= 50 ms");
    for (auto _ : AState) {
        QStringList Columns;
        Data.CollectSaveColumns(Columns);
        qsizetype Bytes = 0;
        for (int R = 1; R <= Data.RowCount(); ++R)
            Bytes += Data.RowText(R, Columns).size();
        benchmark::DoNotOptimize(Bytes);
    }
}
BENCHMARK(BM_ProjectDatabaseRowsSaved)->Unit(benchmark::kMillisecond);

} // namespace
