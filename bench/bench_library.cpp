// The component database access on a generated project of 500 pages with 20,000 symbols in 2,000
// components of ten symbols (one article each) over a SQLite database of those 2,000 articles,
// reached through Hollin.so: the update of every symbol from the database, 10,000 article look-ups
// through the project database inside one bracket, and the text of 5,000 project-database rows
// as the project writer asks for them.
#include "BenchComponentProject.h"
#include "BenchDatabase.h"
#include "BenchSupport.h"

#include "library/DBUpdate.h"
#include "library/DatabaseData.h"
#include "library/KvnDBDlg.h"
#include "project/document/Drawing.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr int Articles = 2000;

QString Article(int A)
{
    return QStringLiteral("ART%1").arg(A, 5, 10, QLatin1Char('0'));
}

struct TLibraryProject {
    TLibraryProject()
    {
        BenchApplication("bench_library");
        {
            QSqlDatabase Db = QSqlDatabase::addDatabase("QSQLITE", "bench_library");
            Db.setDatabaseName(Dir.filePath("Parts.sqlite"));
            Db.open();
            QSqlQuery Q(Db);
            Q.exec("CREATE TABLE Parts (ARTNO TEXT PRIMARY KEY, TYP TEXT, FUNC TEXT, SYMBOL TEXT, "
                   "PINS TEXT)");
            Db.transaction();
            Q.prepare("INSERT INTO Parts VALUES (?, ?, ?, 'P2;P3;P4;P2;P3;P4;P2;P3;P4;P2', "
                      "'1,2;1,2,3;1,2,3,4;1,2;1,2,3;1,2,3,4;1,2;1,2,3;1,2,3,4;1,2')");
            for (int A = 0; A < Articles; ++A) {
                Q.addBindValue(Article(A));
                Q.addBindValue(QStringLiteral("Type %1").arg(A));
                Q.addBindValue(QStringLiteral("Function %1").arg(A));
                Q.exec();
            }
            Db.commit();
        }
        QSqlDatabase::removeDatabase("bench_library");
        BenchOpenDatabase(QStringLiteral(HOLLIN_LIBRARY), Dir.path(),
                          "[Database]\nDatabaseOn=Yes\nDatabaseFile=Parts.sqlite\nDBTable=Parts\n"
                          "ArticleField=ARTNO\nTypeField=TYP\nFunctionField=FUNC\n"
                          "SymbolField=SYMBOL\nPinNameField=PINS\n");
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
    for (auto _ : AState) {
        Data->BeginMultipleDBLookups(false);
        int Found = 0;
        for (int I = 0; I < 10000; ++I)
            Found += Data->FindArticle(Article((I * 7) % Articles)) > 0;
        Data->EndMultipleDBLookups();
        benchmark::DoNotOptimize(Found);
    }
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
