// The area tools on full pages: loading a sub-drawing of 5,000 objects, placing it with undo,
// deleting a 10,000-object area with undo, an isometric page from a ground-plane page of 10,000
// objects, and a burst of 100 selection changes against the available-symbols refresh.
#include "docwindow/DocWindowFileServices.h"
#include "editing/MainUndoList.h"
#include "editing/WindowUndo.h"
#include "handlers/AreaHandler.h"
#include "handlers/AutoAvailSymHandler.h"
#include "handlers/HandlerServices.h"
#include "handlers/Isometric.h"
#include "selection/SelectStatus.h"
#include "symbols/SelectArea.h"
#include "symbols/SymbolList.h"

#include "BenchDenseWindow.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A one-page project of 5,000 objects written by the program's writer.
struct TSubDrawingFile {
    QTemporaryDir Dir;
    String Name = Dir.filePath(QStringLiteral("sub5000.pro"));
    TSubDrawingFile()
    {
        BenchBesideTheProgram();
        TStringList Project, Local;
        TDrawing D(&Project, &Local, nullptr, nullptr, false, nullptr);
        auto* P = new TDocPage(QStringLiteral("1"), A1, pt_Schematic, 1.0, 0, 2500, 0, 0, nullptr);
        D.AddPage(P);
        TGeneratedProjectShape S = DensePage();
        S.SymbolsPerPage = 800;
        S.WiresPerPage = 3000;
        S.TextsPerPage = 1000;
        S.ArcsPerPage = 200;
        FillGeneratedPage(D, *P, S);
        if (!ProjectFileServices().Save(Name, D, P, true))
            throw std::runtime_error("the sub-drawing was not written");
    }
};

struct TAreaWindow : TDenseWindow {
    TAreaWindow() : TDenseWindow("bench_area_tools") { W->ChangeCommand(c_Area, true); }
};

void BM_LoadSubDrawing(benchmark::State& State)
{
    TSubDrawingFile& File = BenchFixture<TSubDrawingFile>();
    TAreaWindow& Window = BenchFixture<TAreaWindow>();
    for (auto _ : State) {
        std::unique_ptr<TSelectArea> A = LoadFileAsSelectArea(File.Name, *Window.W->Drawing());
        benchmark::DoNotOptimize(A.get());
    }
}
BENCHMARK(BM_LoadSubDrawing)->Unit(benchmark::kMillisecond);

// One placement of the 5,000-object sub-drawing recorded for undo, then its undo: on an empty
// page (0) and on the second dense page of 10,000 objects (1).
void BM_PlaceSubDrawingWithUndo(benchmark::State& State)
{
    TSubDrawingFile& File = BenchFixture<TSubDrawingFile>();
    TAreaWindow& Window = BenchFixture<TAreaWindow>();
    TDocWindow& W = *Window.W;
    W.ChangePage(State.range(0) ? 2 : 3, false, false);
    if (!BeginPlaceSubDrawing(W, File.Name, true, false))
        throw std::runtime_error("the sub-drawing was not loaded");
    for (auto _ : State) {
        PlaceCurrentArea(W, {300000, 200000, 0});
        WindowUndo(W, 1);
    }
    W.ClearCommandStatus(dm_NoAct);
    W.ChangePage(1, false, false);
}
BENCHMARK(BM_PlaceSubDrawingWithUndo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The whole first page (10,000 objects) deleted through the area command; the undo is not
// timed.
void BM_DeleteAreaWithUndo(benchmark::State& State)
{
    TAreaWindow& Window = BenchFixture<TAreaWindow>();
    TDocWindow& W = *Window.W;
    for (auto _ : State) {
        State.PauseTiming();
        W.ClearSelectStatus(true);
        W.ClearCommandStatus(dm_NoAct);
        CallCommandHandler(hk_Area, W, T3DLongPoint{0, 0, 0}, cf_Point, mbLeft);
        CallCommandHandler(hk_Area, W, T3DLongPoint{841000, 594000, 0}, cf_Point, mbLeft);
        if (!W.SelectStatus()->AreaHighLighted())
            throw std::runtime_error("nothing was selected");
        State.ResumeTiming();
        CallCommandHandler(hk_Area, W, std::nullopt, cf_Delete, mbLeft);
        State.PauseTiming();
        WindowUndo(W, 1);
        State.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteAreaWithUndo)->Unit(benchmark::kMillisecond);

void BM_IsometricPage(benchmark::State& State)
{
    TAreaWindow& Window = BenchFixture<TAreaWindow>();
    TDocPage& Ground = *Window.W->Drawing()->Pages()->Page(0);
    for (auto _ : State) {
        State.PauseTiming();
        auto Iso = std::make_unique<TDocPage>(QStringLiteral("ISO"), A1, pt_ISOmetric, 1.0, 0, 2500,
                                              300, 0, nullptr);
        State.ResumeTiming();
        SetPageIsometricOrigin(&Window.DC(), Ground, *Iso);
        State.PauseTiming();
        Iso.reset();
        State.ResumeTiming();
    }
}
BENCHMARK(BM_IsometricPage)->Unit(benchmark::kMillisecond);

// 100 selection changes between two symbols, then the posted refresh: the counter tells how
// many refreshes ran.
void BM_SelectionBurst(benchmark::State& State)
{
    TAreaWindow& Window = BenchFixture<TAreaWindow>();
    TDocWindow& W = *Window.W;
    TAvailPickServices Pick;
    Pick.Exists = [] { return true; };
    Pick.Visible = [] { return true; };
    SetAvailPickServices(Pick);
    W.FormActivate();
    TAutoAvailSymHandler& Handler = AutoAvailSymHandlerOf(W);
    TSymbols& Symbols = *W.CurPage()->Symbols();
    int Refreshes = 0;
    for (auto _ : State) {
        const int Before = Handler.Refreshes();
        for (int I = 0; I < 100; ++I) {
            W.SelectStatus()->CurSymbol = Symbols.Symbol(I % 2);
            W.EventLaunchers().FireSelectionChanged(&W);
        }
        QApplication::sendPostedEvents(&W);
        Refreshes = Handler.Refreshes() - Before;
    }
    State.counters["refreshes_per_burst"] = Refreshes;
    SetAvailPickServices({});
}
BENCHMARK(BM_SelectionBurst)->Unit(benchmark::kMillisecond);

} // namespace
