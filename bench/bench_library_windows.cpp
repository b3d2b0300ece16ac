// The available-symbols window and the preview grid on a generated project of 500 pages with
// 20,000 symbols in 2,000 components of ten symbols, one article each (2,000 articles in the
// project's own component rows, each naming eleven sections, so one section of every component
// is left to place): the full list (av_All), the update of a single name, and a grid of 100
// preview cells painted.
#include "BenchComponentProject.h"
#include "BenchSupport.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ProjectGenerator.h"
#include "library/DatabaseData.h"
#include "library/gui/AvailListWindow.h"
#include "library/gui/DrawGrid.h"
#include "library/gui/GridSymbols.h"
#include "model/SymbolTexts.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <memory>

namespace {

struct TAvailProject {
    TAvailProject()
    {
        BenchApplication("bench_library_windows");
        LoadBenchFont();
        Drawing = MakeComponentBenchProject([](int A) { return QStringLiteral("ART%1").arg(A); });
        Drawing->SetPageIndex(1);
        Drawing->SetLockProjectDb(true);
        auto* Data = dynamic_cast<TDatabaseData*>(Drawing->DatabaseData());
        Data->SetColumnsText(QStringLiteral("ART;SYM"));
        Data->SetAssignedFieldsText(QStringLiteral("%1;%2").arg(dfArt + 1).arg(dfSymbol + 1));
        for (int A = 0; A < 2000; ++A)
            Data->AddRowData(QStringLiteral("ART%1;\"P2;P3;P4;P2;P3;P4;P2;P3;P4;P2;P2\"").arg(A));
        Window = std::make_unique<TAvailListWindow>(nullptr);
        Window->SetDrawing(Drawing.get());
    }
    std::unique_ptr<TDrawing> Drawing;
    std::unique_ptr<TAvailListWindow> Window;
};

void BM_AvailAll(benchmark::State& AState)
{
    TAvailProject& P = BenchFixture<TAvailProject>();
    for (auto _ : AState)
        P.Window->UpdateList(av_All, String());
    AState.counters["rows"] = double(P.Window->Model().Rows().size());
}
BENCHMARK(BM_AvailAll)->Unit(benchmark::kMillisecond);

void BM_AvailOneName(benchmark::State& AState)
{
    TAvailProject& P = BenchFixture<TAvailProject>();
    P.Window->UpdateList(av_All, String());
    for (auto _ : AState)
        P.Window->UpdateList(av_Name, QStringLiteral("-K1777"), std::nullopt,
                             QStringList{QStringLiteral("ART1777")});
}
BENCHMARK(BM_AvailOneName)->Unit(benchmark::kMillisecond);

void BM_PreviewGrid100(benchmark::State& AState)
{
    BenchApplication("bench_library_windows");
    LoadBenchFont();
    TGdrLibType* Type = MakeBenchLibType(QStringLiteral("CELL"), 4);
    Type->AddRefCount();
    TDrawGrid Grid;
    Grid.resize(10 * 65, 10 * 65);
    Grid.SetDefaultColWidth(64);
    Grid.SetDefaultRowHeight(64);
    {
        TGridSymbols Cells(&Grid);
        for (int I = 0; I < 100; ++I)
            Cells.AddSymbol(Type, QString(), QStringLiteral("K%1").arg(I))
                ->SetPinNames(QStringLiteral("1,2,3,4"));
        Grid.SetColCount(10);
        Grid.SetRowCount(10);
        QImage Image(Grid.size(), QImage::Format_RGB32);
        for (auto _ : AState) {
            Grid.render(&Image);
            benchmark::DoNotOptimize(Image.bits());
        }
    }
    Type->ReleaseRefCount(true);
}
BENCHMARK(BM_PreviewGrid100)->Unit(benchmark::kMillisecond);

} // namespace
