// The connection plan's lists read over a peer connection to the program's bus server in this
// process, on a generated project of 100 pages: 500 components of 80 pins, 2,000 terminals (each
// wired to a component on both sides) and 16,000 wires between the components, 20,000 wires in
// all. The raw connection list with jumper links, and 500 components placed as blackboxes. The
// client runs on a thread of its own, since the server answers from this thread's event loop.
// Counters: the waits the client awaited and the calls of its runs.

#include "BenchConnProject.h"
#include "BenchMainForm.h"
#include "BenchPeer.h"
#include "BenchSupport.h"
#include "BenchToolPeer.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ProjectGenerator.h"
#include "docwindow/DocWindow.h"
#include "mainwindow/MainForm.h"
#include "symbols/SymbolList.h"
#include "tools/connectionplan/core/Blackbox.h"
#include "tools/connectionplan/core/HostConnList.h"
#include "tools/plans/core/PlanRoutines.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <functional>

namespace {

// Builds one main form holding a generated project and times two clients that work on it over a
// peer connection. Each benchmark passes its client to RunClient, which makes sure the peer and
// the project exist, routes reference formatting through the client's connection and reads the
// wait and call counts around the client. The client leaves its results in variables of the
// benchmark, and these become counters once the loop has ended. A client that fails ends the
// benchmark before a counter is set.
constexpr int Pages = 100;
constexpr int ComponentsPerPage = 5;
constexpr int PinsPerComponent = 80;
constexpr int TerminalsPerPage = 20;
constexpr int ComponentWiresPerPage = 160;

// Home is declared before Form, so the folder exists when the form is built with it and would be
// destroyed after it.
struct TFixture {
    QTemporaryDir Home;
    std::unique_ptr<TMainForm> Form;
    TFixture()
    {
        Form = MakeBenchMainForm("bench_connectionplan_lists", Home);
        Form->show();
        // The zero counts ask for pages without generated symbols, wires and texts, so the figures
        // depend on what is placed below.
        TGeneratedProjectShape Shape;
        Shape.Pages = Pages;
        Shape.SymbolsPerPage = 0;
        Shape.WiresPerPage = 0;
        Shape.TextsPerPage = 0;
        auto D = MakeGeneratedProject(Shape);
        TBenchPlacer Placer(*D);
        TGdrLibType* Component = Placer.Type("LCOMP.SYM", st_Normal, PinsPerComponent);
        TGdrLibType* Terminal = Placer.Type("LTERM.SYM", st_Terminal, 2);
        for (int I = 0; I < D->Pages()->Count(); ++I) {
            TDocPage* P = D->Pages()->Page(I);
            const std::vector<TGdrSymbol*> K =
                TBenchPlacer::PlaceRow(P, Component, I * ComponentsPerPage + 1, ComponentsPerPage);
            // Pins 0 .. 7 of each component go to the terminals, the rest pairwise to the next
            // component.
            for (int T = 0; T < TerminalsPerPage; ++T) {
                TGdrSymbol* X =
                    TBenchPlacer::Place(P, Terminal, {360000, 20000 + T * 8000, 0},
                                        QStringLiteral("-X%1").arg(I + 1), QString::number(T + 1));
                X->Connections()->GetItem(0)->SetIOStatusIndex(0x12);
                X->Connections()->GetItem(1)->SetIOStatusIndex(0x22);
                // T / 5 runs from 0 to 3, so a component gets the even pins 0 to 6 as Outer and
                // the odd pins 1 to 7 as Inner. T = 7 leads to pin 2 of K[2] and pin 3 of K[3].
                TGdrSymbol* Outer = K[size_t(T % ComponentsPerPage)];
                TGdrSymbol* Inner = K[size_t((T + 1) % ComponentsPerPage)];
                TBenchPlacer::Wire(P, TBenchPlacer::Pin(X, 0),
                                   TBenchPlacer::Pin(Outer, 2 * (T / ComponentsPerPage)));
                TBenchPlacer::Wire(P, TBenchPlacer::Pin(X, 1),
                                   TBenchPlacer::Pin(Inner, 2 * (T / ComponentsPerPage) + 1));
            }
            for (int W = 0; W < ComponentWiresPerPage; ++W) {
                const int C = W % ComponentsPerPage;
                // W / 5 runs from 0 to 31, so Pin is even, from 8 to 70, and the far end takes the
                // odd pin above it. W = 159 joins pin 70 of K[4] to pin 71 of K[0]. No pin is used
                // twice, and pins 72 to 79 stay unwired. More than 180 wires a page would run past
                // the last pin.
                const int Pin = 8 + (W / ComponentsPerPage) * 2;
                TBenchPlacer::Wire(
                    P, TBenchPlacer::Pin(K[size_t(C)], Pin),
                    TBenchPlacer::Pin(K[size_t((C + 1) % ComponentsPerPage)], Pin + 1));
            }
            P->CreateJoins();
        }
        // The project is handed over after its pages are filled and joined; D is null from here
        // on.
        OpenBenchProject(Form, std::move(D));
    }
};

// Builds the fixture on the first call and returns the same one afterwards. It is never deleted,
// so the form is not torn down during static destruction at exit.
TFixture& Project()
{
    static auto* F = new TFixture;
    return *F;
}

struct TPeer : TBenchPeer {
    TPeer() : TBenchPeer("bench_connectionplan_lists") {}
};

// The differences of one client run. RunClient assigns them instead of adding, so after several
// iterations the counters show the last run and not a sum.
struct TCounts {
    std::uint64_t Waits = 0;
    std::uint64_t Calls = 0;
};

bool RunClient(benchmark::State& AState, const std::function<void(TKvn&)>& AClient,
               TCounts& ACounts)
{
    TPeer& Peer = BenchFixture<TPeer>();
    // Called for its effect alone: the project has to be open before the client asks for its data.
    Project();
    return RunToolPeerClient(AState, Peer, [&](TKvn& AKvn) {
        ResetRefDesDisplay();
        SetRefDesFormatter(
            [&AKvn](const TRefDesFormatRequest& R) { return AKvn.FormatRefDes(R); },
            [&AKvn](const std::vector<TRefDesFormatRequest>& R) { return AKvn.FormatRefDes(R); });
        // Both counts are running totals, read after the formatter is set and again right after
        // the client, so only the client's share remains.
        const std::uint64_t Waits = kvn::bus::AwaitedRoundTrips();
        const std::uint64_t Calls = plan::HostRunCallCount();
        AClient(AKvn);
        ACounts.Waits = kvn::bus::AwaitedRoundTrips() - Waits;
        ACounts.Calls = plan::HostRunCallCount() - Calls;
        // The formatters hold a reference to AKvn, so they are taken out before this client run
        // ends.
        SetRefDesFormatter({});
    });
}

void BM_RawConnectionListWithJumperLinks(benchmark::State& AState)
{
    TCounts Counts;
    std::size_t Rows = 0;
    for (auto _ : AState) {
        if (!RunClient(
                AState,
                [&](TKvn& AKvn) {
                    plan::TPlanHost Host(AKvn);
                    Rows = connplan::BuildRawConnList(Host, true).size();
                },
                Counts))
            return;
    }
    AState.counters["rows"] = double(Rows);
    AState.counters["waits"] = double(Counts.Waits);
    AState.counters["calls"] = double(Counts.Calls);
    // The targets are reported beside the measured values; nothing here compares the two.
    AState.counters["target_ms"] = 3000;
    AState.counters["target_waits"] = 150;
}
// Wall time is used because the client works on another thread, which the main thread's CPU time
// would leave out.
BENCHMARK(BM_RawConnectionListWithJumperLinks)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

void BM_FiveHundredBlackboxes(benchmark::State& AState)
{
    TCounts Counts;
    int Placed = 0;
    for (auto _ : AState) {
        if (!RunClient(
                AState,
                [&](TKvn& AKvn) {
                    plan::TPlanHost Host(AKvn);
                    plan::TKvnSymbolConnPointList Pins;
                    for (int P = 0; P < 8; ++P) {
                        Pins.Items.emplace_back();
                        Pins.Items.back().Name = QString::number(P + 1);
                    }
                    std::vector<connplan::TBlackboxRequest> Requests;
                    for (int C = 0; C < Pages * ComponentsPerPage; ++C) {
                        connplan::TBlackboxRequest R;
                        R.Data.RefDes.CName = QStringLiteral("-B%1").arg(C + 1);
                        // The 500 requests share one pin list by pointer, so Pins has to stay
                        // alive and unchanged until PlaceBlackboxes has returned.
                        R.Pins = &Pins;
                        Requests.push_back(std::move(R));
                    }
                    Placed = 0;
                    // Adds 1 for a symbol with a non-zero handle and 0 otherwise, so full success
                    // shows as placed = 500.
                    for (const auto& S : connplan::PlaceBlackboxes(Host, Requests, {30, 5}))
                        Placed += S->Handle() != 0;
                },
                Counts))
            return;
    }
    AState.counters["placed"] = Placed;
    AState.counters["waits"] = double(Counts.Waits);
    AState.counters["calls"] = double(Counts.Calls);
    AState.counters["target_ms"] = 10000;
    AState.counters["target_waits"] = 1500;
}
// With one iteration the names -B1 to -B500 are requested once; a second would request them again
// in the same project.
BENCHMARK(BM_FiveHundredBlackboxes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
