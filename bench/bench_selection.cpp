// The selection on the full page of bench_drawingobjects (20,000 symbols, 30,000 wires): finding
// half the page by containment and by crossing, selecting the whole page, the highlight of a
// 5,000-object multi-selection into a 1920 x 1080 back buffer, next and previous stepping, and
// one search cycle under the cursor on a 10,000-object page (median and 99th percentile).
#include "document/DocPage.h"
#include "model/Lines.h"
#include "search/SearchThread.h"
#include "selection/SelectStatus.h"
#include "symbols/SelectArea.h"
#include "symbols/SymbolList.h"

#include "BenchPage.h"
#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace {

// A page of 20,000 symbols and 30,000 wires (200 x 100 symbol places, 2 m x 1 m).
struct TFullPage {
    TDocPage Page{
        QStringLiteral("1"), QStringLiteral("A3|ISOA"), pt_Schematic, 1.0, 0, 2500, 0, 0, nullptr};
    TFullPage() { FillBenchPage(Page, 20000, 30000); }
};

// 2,000 symbols and 8,000 wires: as many symbols as a page may have and still be searched.
struct TSearchPage {
    TDocPage Page{
        QStringLiteral("1"), QStringLiteral("A3|ISOA"), pt_Schematic, 1.0, 0, 2500, 0, 0, nullptr};
    TSearchPage() { FillBenchPage(Page, 2000, 8000); }
};

// The extents follow from the number of places and their steps, so an area given as a share of the
// page, such as PageWidth / 2, stays a whole number of columns when a step changes.
constexpr Integer PageWidth = 200 * StepX;
constexpr Integer PageHeight = 100 * StepY;

// The argument picks the direction of the drag: 0 passes the low corner first and finds by
// containment, 1 passes the high corner first and finds by crossing. The box itself is the same in
// both cases, the left half of the page at full height.
void BM_AreaFindHalfPage(benchmark::State& State)
{
    TFullPage& P = BenchFixture<TFullPage>();
    TSelectStatus Sel(nullptr, nullptr);
    Sel.SetPage(true, &P.Page);
    const bool Crossing = State.range(0) == 1;
    const T3DLongPoint Lo{0, 0, 0}, Hi{PageWidth / 2, PageHeight, 0};
    for (auto _ : State) {
        // Dragged from right to left: crossing.
        if (Crossing)
            Sel.SetCurArea(Hi, Lo, -1);
        else
            Sel.SetCurArea(Lo, Hi, -1);
        Sel.AreaFind(&P.Page, false);
        benchmark::DoNotOptimize(Sel.CurArea->Symbols());
        // Clearing is kept out of the time, yet it has to happen in every pass: otherwise the next
        // search would start with the objects of this one still selected.
        State.PauseTiming();
        Sel.Clear(false);
        State.ResumeTiming();
    }
}
BENCHMARK(BM_AreaFindHalfPage)->Arg(0)->Arg(1)->ArgName("crossing")->Unit(benchmark::kMillisecond);

void BM_SelectAllPage(benchmark::State& State)
{
    TFullPage& P = BenchFixture<TFullPage>();
    TSelectStatus Sel(nullptr, nullptr);
    Sel.SetPage(true, &P.Page);
    for (auto _ : State) {
        Sel.SelectAll(&P.Page, 1, 0, false, sa_Page, so_All, ct_Auto, tt_None, false, false);
        benchmark::DoNotOptimize(Sel.CurArea->Lines());
        State.PauseTiming();
        Sel.Clear(false);
        State.ResumeTiming();
    }
}
BENCHMARK(BM_SelectAllPage)->Unit(benchmark::kMillisecond);

// 2,000 symbols and 3,000 wires of the page selected, shown in a buffer of the whole page.
struct THighlightFixture {
    TFullPage& Full = BenchFixture<TFullPage>();
    TPageBuffer Buffer;
    TSelectStatus Sel{nullptr, nullptr};
    THighlightFixture()
    {
        // The corners are inclusive, so 0 to 1919 and 0 to 1079 give 1920 x 1080 pixels.
        Buffer.DC.SetParms(TRect{0, 0, 1919, 1079}, TLongPoint{PageWidth, PageHeight}, true, false);
        Sel.SetPage(true, &Full.Page);
        // 20 of the 200 columns at full height are a tenth of the page: 2,000 of 20,000 symbols
        // and 3,000 of 30,000 wires. The right edge stops one unit short of 20 * StepX, where the
        // next column's step begins.
        Sel.SetCurArea({0, 0, 0}, {20 * StepX - 1, PageHeight, 0}, -1);
        Sel.AreaFind(&Full.Page, false);
        Sel.MultiSelect = true;
    }
    int Count() const
    {
        // Either list may be null, which counts as no objects.
        return (Sel.CurArea->Symbols() ? Sel.CurArea->Symbols()->Count() : 0) +
               (Sel.CurArea->Lines() ? Sel.CurArea->Lines()->Count() : 0);
    }
};

// Every pass highlights and then unhighlights, so the next one finds the selection as this one
// did. The argument only moves the clock: 0 times the highlight, 1 its removal.
void BM_HighlightMultiSelection(benchmark::State& State)
{
    THighlightFixture& F = BenchFixture<THighlightFixture>();
    const bool Off = State.range(0) == 1;
    for (auto _ : State) {
        if (Off) {
            State.PauseTiming();
            F.Sel.HighLight(&F.Buffer.DC);
            State.ResumeTiming();
            F.Sel.UnHighLight(&F.Buffer.DC);
        } else {
            F.Sel.HighLight(&F.Buffer.DC);
            State.PauseTiming();
            F.Sel.UnHighLight(&F.Buffer.DC);
            State.ResumeTiming();
        }
    }
    State.counters["objects"] = F.Count();
}
BENCHMARK(BM_HighlightMultiSelection)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("unhighlight")
    ->Unit(benchmark::kMillisecond);

void BM_NextPrevSymbol(benchmark::State& State)
{
    TFullPage& P = BenchFixture<TFullPage>();
    TPageBuffer Buffer;
    TSelectStatus Sel(nullptr, nullptr);
    Sel.SetPage(true, &P.Page);
    // The current symbol, its highlight flag and its owning list are set by hand, in place of a
    // search under the cursor. The highlight is drawn once before the loop, so the first step
    // already has one to take back.
    Sel.CurSymbol = P.Page.Symbols()->Symbol(0);
    Sel.HiLiSymbol = true;
    Sel.ObjectOwner = P.Page.Symbols();
    Sel.HighLight(&Buffer.DC);
    bool Forward = true;
    for (auto _ : State) {
        Sel.NextPrevSymbol(&Buffer.DC, Forward);
        // Steps alternate between forward and back, so the walk stays by the first symbol however
        // many passes the timing chooses.
        Forward = !Forward;
    }
}
BENCHMARK(BM_NextPrevSymbol)->Unit(benchmark::kMicrosecond);

void BM_SearchCycle(benchmark::State& State)
{
    BenchApplication("bench_selection");
    TSearchPage& P = BenchFixture<TSearchPage>();
    std::mt19937 Rng(7);
    // At 200 places to a row 2,000 symbols take 10 rows, and the cursor heights stay within those
    // 10 steps. The fixed seed gives the same points in every run.
    std::uniform_int_distribution<int> X(0, PageWidth), Y(0, 10 * StepY);
    // These parameters only start the search; each cycle below replaces them with its own point
    // before it runs.
    auto Search = StartSearchThread(
        c_Symbol, sm_Normal, tt_None, [] {}, TSearchSet{c_Symbol, c_Line, c_Text, c_Arc}, false,
        false, false, false, &P.Page, {}, 1, 1000, nullptr, false);
    std::vector<double> Times;
    QElapsedTimer Clock;
    for (auto _ : State) {
        const T3DLongPoint At{X(Rng), Y(Rng), 0};
        Clock.start();
        Search->SetSearchParms(c_Symbol, sm_Normal, tt_None,
                               TSearchSet{c_Symbol, c_Line, c_Text, c_Arc}, false, false, false,
                               &P.Page, At, 1, 1000);
        // The search is run by this call, so the clock covers both the handing over of the
        // parameters and the search itself.
        Search->RunScheduled();
        Times.push_back(double(Clock.nsecsElapsed()) / 1000.0);
    }
    // The percentiles are read by index and need ascending order. With 5,000 samples the median is
    // element 2500 and the 99th percentile element 5000 * 99 / 100 = 4950. With no samples there
    // is no element to read, hence the test.
    std::sort(Times.begin(), Times.end());
    if (!Times.empty()) {
        State.counters["median_us"] = Times[Times.size() / 2];
        State.counters["p99_us"] = Times[std::min(Times.size() - 1, Times.size() * 99 / 100)];
    }
    StopSearchThread(Search, false);
}
// The count is fixed so that the percentiles rest on the same 5,000 points each time, not on a
// number chosen by the timing.
BENCHMARK(BM_SearchCycle)->Iterations(5000)->Unit(benchmark::kMicrosecond);

} // namespace
