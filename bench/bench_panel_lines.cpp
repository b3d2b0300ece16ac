// The connection lines of the 20-panel project of 500 modules: the routing without the program,
// from the lanes to the pieces to draw (target 200 ms), and the drawing, the supply snap, the
// joins and the net check in the program in process (target 2 s), with the automation calls
// they make; and the whole line step as the generation runs it.

#include "PanelBenchProject.h"

#include "plugins/panel/core/PanelLineDrawing.h"

#include <benchmark/benchmark.h>

#include <optional>

namespace {

using namespace kvn;
using namespace panel;
using panelbench::TGenerateBench;

void RouteAll(TLineRouter& r)
{
    r.CalculateNetLevels();
    r.CalculateFitLane();
    r.CalculateLinesBetweenSymbols();
    r.MoveLinesYValues();
    r.MoveLinesXValues();
    r.CheckXValuesAgain();
    r.CorrectWronglyMovedLaneLines();
    r.CorrectLines();
    r.VerifyAndCorrectLines();
}

// The wanted lines and the symbol table the generation hands the line step.
const TLineRouter& Collected()
{
    static std::optional<TLineRouter> router;
    if (!router) {
        TGenerateBench& B = BenchFixture<TGenerateBench>();
        TGenerationEnv e = B.Env();
        e.ConnectionLines = [&](TPanelGeneration& g) {
            TConnectionLines lines(g);
            lines.GetLinesBetweenSymbols();
            router = lines.Router;
        };
        TPanelGeneration g(e);
        g.ButtonToAutomationClick({true, true, false, false, false});
        TGenerateBench::Close(B.Active());
    }
    return *router;
}

void BM_Route500LinesIn20Panels(benchmark::State& state)
{
    const TLineRouter& wanted = Collected();
    size_t pieces = 0;
    for (auto _ : state) {
        TLineRouter r = wanted;
        RouteAll(r);
        pieces = r.DrawnPieces().size();
    }
    state.counters["wanted"] = double(wanted.LinesToBeDrawn.size());
    state.counters["pieces"] = double(pieces);
    if (wanted.LinesToBeDrawn.size() != 500)
        state.SkipWithError("not 500 wanted lines");
}
BENCHMARK(BM_Route500LinesIn20Panels)->Unit(benchmark::kMillisecond);

void BM_DrawAndCheck500LinesInTheProgram(benchmark::State& state)
{
    TGenerateBench& B = BenchFixture<TGenerateBench>();
    // 0: the drawing and the check after the routing; 1: the line step as the generation runs it.
    const bool whole = state.range(0) == 1;
    std::uint64_t calls = 0;
    bool matched = false;
    int lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TGenerationEnv e = B.Env();
        e.ConnectionLines = [&](TPanelGeneration& g) {
            TConnectionLines c(g);
            if (whole) {
                // The whole step, with its fall-back to straight lines when a net differs.
                state.ResumeTiming();
                const std::uint64_t before = KvnCallCount().load();
                c.Run();
                calls = KvnCallCount().load() - before;
                state.PauseTiming();
                matched = c.CheckIfEachNetIsConnected();
                return;
            }
            c.GetLinesBetweenSymbols();
            RouteAll(c.Router);
            state.ResumeTiming();
            const std::uint64_t before = KvnCallCount().load();
            c.DrawLines();
            c.SnapSupplySymbol();
            c.JoinLooseLineEnds();
            c.ConnectLines();
            matched = c.CheckIfEachNetIsConnected();
            calls = KvnCallCount().load() - before;
            state.PauseTiming();
        };
        TPanelGeneration g(e);
        g.ButtonToAutomationClick({true, true, false, false, false});
        const auto page =
            safe::IKvnPages(
                safe::IKvnDrawing(safe::IKvnDocument(B.Active()).Get_Drawing()).Get_Pages())
                .Get_Item(g.LayoutPageIndex);
        lines = safe::IKvnLines(safe::IKvnPage(page).Get_Lines()).Get_Count();
        TGenerateBench::Close(B.Active());
        state.ResumeTiming();
    }
    state.counters["automation_calls"] = double(calls);
    state.counters["lines"] = lines;
    state.counters["nets_match"] = matched ? 1 : 0;
}
BENCHMARK(BM_DrawAndCheck500LinesInTheProgram)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
