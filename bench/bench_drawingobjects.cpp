// The drawing-objects container on a full page: 20,000 symbols with 2-4 pins and 30,000 wires.
// The point searches at 10,000 random positions (time per search), the join build at three page
// sizes, copying 100,000 symbols and drawing the page.
#include "model/DefTexts.h"
#include "model/DrawControl.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "platform/graphics/Canvas.h"
#include "symbols/DrawingObjects.h"
#include "symbols/SelectArea.h"

#include "BenchPage.h"
#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

// Times searches, join building, copying and drawing on pages that FillBenchPage fills, with the
// page built before the timed loop in each benchmark. The three point searches share one page
// size, one set of probe points from Probes and one snap setting from Catch, so their times can be
// compared. MakePage takes the container type as a parameter because the selection benchmark needs
// a TSelectArea where the others use a TDrawingObjects. Results go through DoNotOptimize so that
// the compiler can't drop the measured work.
template <class TContainer = TDrawingObjects>
std::unique_ptr<TContainer> MakePage(int ASymbols, int AWires)
{
    auto Page = std::make_unique<TContainer>();
    FillBenchPage(*Page, ASymbols, AWires);
    return Page;
}

// The fixed seed gives the same points on each run, so two measurements search the same places.
std::vector<T3DLongPoint> Probes(int ASymbols)
{
    std::mt19937 Rng(42);
    // Rounds up to whole rows of 200: 20,000 symbols give 100 rows, and 201 would give 2. The
    // probes then spread over the area of those rows, limits included.
    const int Rows = (ASymbols + 199) / 200;
    std::uniform_int_distribution<int> X(0, 200 * StepX), Y(0, Rows * StepY);
    std::vector<T3DLongPoint> R;
    for (int I = 0; I < 10000; ++I)
        R.push_back({X(Rng), Y(Rng), 0});
    return R;
}

TSnap Catch()
{
    TSnap S;
    S.Snap = 1000;
    return S;
}

void BM_PosFindSymbol(benchmark::State& State)
{
    auto Page = MakePage(20000, 30000);
    const auto Points = Probes(20000);
    // K walks through the points one search at a time and wraps after 10,000, so a long run
    // repeats the same mix of positions.
    std::size_t K = 0;
    for (auto _ : State) {
        // Set anew before each search, so that no search starts from what an earlier one left in
        // these variables.
        TConnection* C = nullptr;
        Integer FindLay = -1;
        benchmark::DoNotOptimize(Page->Symbols()->PosFindSymbol(
            Points[K++ % Points.size()], false, 1, Catch(), true, false, true, C, FindLay));
    }
}
BENCHMARK(BM_PosFindSymbol)->Unit(benchmark::kMicrosecond);

void BM_PosFindConnection(benchmark::State& State)
{
    auto Page = MakePage(20000, 30000);
    const auto Points = Probes(20000);
    std::size_t K = 0;
    for (auto _ : State) {
        TGdrSymbol* S = nullptr;
        benchmark::DoNotOptimize(
            Page->Symbols()->PosFindConnection(Points[K++ % Points.size()], false, 1, Catch(), S));
    }
}
BENCHMARK(BM_PosFindConnection)->Unit(benchmark::kMicrosecond);

void BM_PosFindSymbolTextType(benchmark::State& State)
{
    auto Page = MakePage(20000, 30000);
    const auto Points = Probes(20000);
    std::size_t K = 0;
    for (auto _ : State) {
        Integer FindLay = -2;
        TStatusPoint* Ref = nullptr;
        TTexts* Owner = nullptr;
        benchmark::DoNotOptimize(Page->Symbols()->PosFindSymbolTextType(
            nullptr, tt_SymbolName, Points[K++ % Points.size()], false, 1, Catch(), FindLay, Ref,
            Owner));
    }
}
BENCHMARK(BM_PosFindSymbolTextType)->Unit(benchmark::kMicrosecond);

// Objects: 2 / 5 symbols, 3 / 5 wires.
void BM_CreateJoins(benchmark::State& State)
{
    const int Objects = int(State.range(0));
    // Multiplying before dividing keeps the integer shares exact: 1,000 objects give 400 symbols
    // and 600 wires, and 50,000 give the 20,000 and 30,000 of the search benchmarks.
    auto Page = MakePage(Objects * 2 / 5, Objects * 3 / 5);
    for (auto _ : State) {
        // Joins of the previous iteration are taken out first, so that CreateJoins starts over
        // each time. The removal is part of the measured time.
        Page->RemoveJoins();
        Page->CreateJoins();
        benchmark::DoNotOptimize(Page->Joins());
    }
}
BENCHMARK(BM_CreateJoins)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_CopySymbols100k(benchmark::State& State)
{
    auto Page = MakePage(100000, 0);
    for (auto _ : State) {
        // The copy is owned here and destroyed at the end of the iteration, so the figure covers
        // freeing it as well as making it.
        std::unique_ptr<TDrawingObjects> C(Page->Copy());
        benchmark::DoNotOptimize(C.get());
    }
}
BENCHMARK(BM_CopySymbols100k)->Unit(benchmark::kMillisecond);

// A selection of 100,000 symbols, each but the last of a row joined to the wire to its right.
void BM_SelectAreaCopy100k(benchmark::State& State)
{
    // 100,000 symbols in rows of 200 are 500 rows with 199 gaps each, hence 99,500 wires.
    auto Area = MakePage<TSelectArea>(100000, 99500);
    // W advances only when a symbol gets a wire. Symbol 199 ends its row and is skipped, so symbol
    // 200 takes wire 199; the pairing relies on wires being stored row by row in the order of the
    // symbols.
    for (int I = 0, W = 0; I < Area->Symbols()->Count() && W < Area->Lines()->Count(); ++I) {
        if (I % 200 == 199)
            continue;
        TGdrLine* L = Area->Lines()->Line(W++);
        Area->Symbols()->Symbol(I)->JoinSignal(L, L->Point(0));
    }
    for (auto _ : State) {
        std::unique_ptr<TSelectArea> C(Area->Copy());
        benchmark::DoNotOptimize(C.get());
    }
}
BENCHMARK(BM_SelectAreaCopy100k)->Unit(benchmark::kMillisecond);

void BM_DrawPage(benchmark::State& State)
{
    auto Page = MakePage(20000, 30000);
    // Done once before the loop, so the drawing time doesn't include building the joins.
    Page->CreateJoins();
    TBitmap Bitmap(1920, 1080);
    TDrawControl DC(nullptr, &Bitmap.Canvas());
    DC.SetBackColor(clWhite);
    DC.SetAllLaysVisible(1);
    // The view rectangle ends at the last pixel, 1919 and 1079, while the FillRect below is given
    // the full bitmap size.
    DC.SetParms(TRect{0, 0, 1919, 1079}, TLongPoint{2010000, 1010000}, true, false);
    for (auto _ : State) {
        // Clears the previous picture, so that each iteration draws onto the same background; the
        // clearing is timed too.
        Bitmap.Canvas().FillRect(TRect{0, 0, 1920, 1080});
        Page->Draw(&DC);
        benchmark::DoNotOptimize(Bitmap.Image().constBits());
    }
}
BENCHMARK(BM_DrawPage)->Unit(benchmark::kMillisecond);

} // namespace
