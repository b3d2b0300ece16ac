// The plan data read over a peer connection to the program's bus server in this process, on a
// generated project of 1,000 pages: 4,000 components, 2,000 terminals in 100 strips (each wired
// to a component on both sides), 300 of the outer wires through a cable. The terminal-plan data
// of all strips, two criteria over 10,000 handles, and the boxes of 4,000 symbols. The client
// runs on a thread of its own, since the server answers from this thread's event loop.
// Counters: the waits the client awaited and the calls of its runs.

#include "BenchConnProject.h"
#include "BenchMainForm.h"
#include "BenchPeer.h"
#include "BenchSupport.h"
#include "BenchToolPeer.h"

#include "automation/AutomationServices.h"
#include "commandcontrol/CmdCtrl.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ProjectGenerator.h"
#include "docwindow/DocWindow.h"
#include "libraries/automation/abi/KvnOleSvSafe.h"
#include "mainwindow/MainForm.h"
#include "symbols/SymbolList.h"
#include "tools/plans/core/PlanCriteria.h"
#include "tools/plans/core/PlanRoutines.h"
#include "tools/plans/core/PlanTermList.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <functional>

namespace {

// Times three reads of plan data by a tool client and reports their cost as counters. A project
// built once feeds all of them, and each iteration goes through RunClient, which lets a set-up
// step collect handles or install a formatter before the counting starts, then runs the measured
// step. Results come back through variables the lambdas capture by reference, so the counters
// describe the last iteration, not a mean. The target counters are only reported beside the
// measured ones; nothing here compares them.
constexpr int Pages = 1000;
// Must stay at least twice TerminalsPerPage, because terminal T of a page is wired to components
// 2T and 2T + 1: terminal 1 takes symbols 2 and 3, the last of the four.
constexpr int ComponentsPerPage = 4;
// Two terminals a page, ten pages a strip.
constexpr int TerminalsPerPage = 2;

// Builds the project in memory, page by page, and hands it to the main window only when it is
// complete. The form is made first, in the temporary folder Home.
struct TFixture {
    QTemporaryDir Home;
    std::unique_ptr<TMainForm> Form;
    TDocWindow* Doc = nullptr;
    TFixture()
    {
        Form = MakeBenchMainForm("bench_plans_data", Home);
        Form->show();
        TGeneratedProjectShape Shape;
        Shape.Pages = Pages;
        Shape.SymbolsPerPage = ComponentsPerPage;
        // No generated wires or texts are asked for, so the connections the plan finds are the
        // ones drawn below.
        Shape.WiresPerPage = 0;
        Shape.TextsPerPage = 0;
        auto D = MakeGeneratedProject(Shape);
        TBenchPlacer Placer(*D);
        TGdrLibType* Terminal = Placer.Type("LTERM.SYM", st_Terminal, 2);
        TGdrLibType* Cable = Placer.Type("LCABLE.SYM", st_Cable, 1);
        for (int I = 0; I < D->Pages()->Count(); ++I) {
            TDocPage* P = D->Pages()->Page(I);
            for (int C = 0; C < ComponentsPerPage; ++C)
                P->Symbols()->Symbol(C)->SymbolTexts()->SetName(
                    QStringLiteral("-K%1").arg(I * ComponentsPerPage + C + 1));
            for (int T = 0; T < TerminalsPerPage; ++T) {
                TGdrSymbol* Outer = P->Symbols()->Symbol(2 * T);
                TGdrSymbol* Inner = P->Symbols()->Symbol(2 * T + 1);
                // Numbers run from 1 to 20 within a strip and start again with the next. Page
                // index 25 lies in strip -X3, and its second terminal gets 5 * 2 + 1 + 1 = 12.
                const int Number = (I % 10) * TerminalsPerPage + T + 1;
                TGdrSymbol* X = TBenchPlacer::Place(P, Terminal, {300000, 40000 + T * 20000, 0},
                                                    QStringLiteral("-X%1").arg(I / 10 + 1),
                                                    QString::number(Number));
                // Pin 0 is the side wired to Outer, directly or through a cable, and pin 1 the
                // side wired to Inner; the two get different status values.
                X->Connections()->GetItem(0)->SetIOStatusIndex(0x12);
                X->Connections()->GetItem(1)->SetIOStatusIndex(0x22);
                const T3DLongPoint Out = TBenchPlacer::Pin(X, 0);
                // The first terminal on three pages of every ten goes through a cable, which makes
                // 300 on 1,000 pages. The cable symbol has a single pin, so both wire pieces end
                // at that same point.
                if (T == 0 && I % 10 < 3) {
                    TGdrSymbol* W = TBenchPlacer::Place(P, Cable, {340000, 40000, 0},
                                                        QStringLiteral("-W%1").arg(I + 1));
                    TBenchPlacer::Wire(P, Out, TBenchPlacer::Pin(W, 0));
                    TBenchPlacer::Wire(P, TBenchPlacer::Pin(W, 0), TBenchPlacer::Pin(Outer, 0));
                } else {
                    TBenchPlacer::Wire(P, Out, TBenchPlacer::Pin(Outer, 0));
                }
                TBenchPlacer::Wire(P, TBenchPlacer::Pin(X, 1), TBenchPlacer::Pin(Inner, 0));
            }
            // Comes after the page's last wire, so that no wire is added behind it.
            P->CreateJoins();
        }
        // Ownership of the project passes on here; D must not be used afterwards.
        Doc = OpenBenchProject(Form, std::move(D));
    }
};

// Built on the first call and never deleted, so all benchmarks share one project and no window is
// torn down during static destruction. The measured steps only read from it.
TFixture& Project()
{
    static auto* F = new TFixture;
    return *F;
}

// BenchFixture is given only the type, so the name has to come from the default constructor.
struct TPeer : TBenchPeer {
    TPeer() : TBenchPeer("bench_plans_data") {}
};

struct TCounts {
    std::uint64_t Waits = 0;
    std::uint64_t Calls = 0;
};

// Runs ASetUp, then AClient, counted, over a new peer connection. False with the failure in the
// state.
bool RunClient(benchmark::State& AState, const std::function<void(TKvn&)>& AClient,
               const std::function<void(TKvn&)>& ASetUp, TCounts& ACounts)
{
    TPeer& Peer = BenchFixture<TPeer>();
    // Builds the project on this thread before the client starts; later calls return at once.
    Project();
    return RunToolPeerClient(AState, Peer, [&](TKvn& AKvn) {
        if (ASetUp)
            ASetUp(AKvn);
        // Both counters keep running totals, so the cost is the difference around AClient. Reading
        // them after ASetUp keeps the set-up's own calls out of the result.
        const std::uint64_t Waits = kvn::bus::AwaitedRoundTrips();
        const std::uint64_t Calls = plan::HostRunCallCount();
        AClient(AKvn);
        ACounts.Waits = kvn::bus::AwaitedRoundTrips() - Waits;
        ACounts.Calls = plan::HostRunCallCount() - Calls;
    });
}

// Every symbol of the project, in one run of counts and one of handles.
std::vector<int32_t> AllHandles(TKvn& AKvn)
{
    std::vector<int32_t> Handles;
    for (const TKvnSymbolRef& R : AKvn.GetAllSymbolHandles())
        Handles.push_back(R.Handle);
    return Handles;
}

// Installs one function for a single designation and one for a whole batch. Both hold the
// connection by reference and serve only while it lives, so each run has to install them anew for
// its own connection.
void SetFormatter(TKvn& AKvn)
{
    SetRefDesFormatter(
        [&AKvn](const TRefDesFormatRequest& R) { return AKvn.FormatRefDes(R); },
        [&AKvn](const std::vector<TRefDesFormatRequest>& R) { return AKvn.FormatRefDes(R); });
}

void BM_TerminalPlanDataOfAllStrips(benchmark::State& AState)
{
    TCounts Counts;
    int Terminals = 0, External = 0, Internal = 0, Cables = 0;
    for (auto _ : AState) {
        if (!RunClient(
                AState,
                [&](TKvn& AKvn) {
                    plan::TPlanHost Host(AKvn);
                    // The stop query always answers no, so the read runs to its end.
                    const plan::TPlanRun Run{{}, [] { return false; }, {}};
                    const auto Data =
                        plan::CreateTerminalPlanData(Host, {}, false, false, plan::eiBoth, Run);
                    Terminals = Data->TerminalList->Count();
                    External = Data->ExternalSymbols->Count();
                    Internal = Data->InternalSymbols->Count();
                    Cables = Data->ExternalCables->Count();
                },
                [](TKvn& AKvn) {
                    ResetRefDesDisplay();
                    SetFormatter(AKvn);
                },
                Counts))
            return;
    }
    SetRefDesFormatter({});
    AState.counters["terminals"] = Terminals;
    AState.counters["external"] = External;
    AState.counters["internal"] = Internal;
    AState.counters["cables"] = Cables;
    AState.counters["waits"] = double(Counts.Waits);
    AState.counters["calls"] = double(Counts.Calls);
    AState.counters["target_ms"] = 4000;
    AState.counters["target_waits"] = 300;
}
// Real time includes the client thread's work and its waiting, which the CPU time of this thread
// would leave out.
BENCHMARK(BM_TerminalPlanDataOfAllStrips)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

void BM_FilterTenThousandHandlesByTwoCriteria(benchmark::State& AState)
{
    TCounts Counts;
    std::vector<int32_t> Handles;
    std::size_t Kept = 0;
    for (auto _ : AState) {
        if (!RunClient(
                AState,
                [&](TKvn& AKvn) {
                    // Filters a copy, since the filter shortens the list it is given and Handles
                    // must keep its full length for the counter.
                    std::vector<int32_t> L = Handles;
                    // Twelve strips have names that begin with -X1 (1, 10 to 19 and 100), together
                    // 240 terminals. The input repeats handles, so the kept counter is a number of
                    // list entries, not necessarily of distinct symbols.
                    const plan::TCriterias Two{
                        {plan::cf_name, plan::opEqual, QStringLiteral("-X1*"), false},
                        {plan::cfc_name, plan::opEqual, QStringLiteral("1"), false}};
                    plan::FilterSymbolHandles(AKvn, nullptr, L, {Two, false}, nullptr, nullptr,
                                              false);
                    Kept = L.size();
                },
                [&](TKvn& AKvn) {
                    const std::vector<int32_t> All = AllHandles(AKvn);
                    Handles.clear();
                    // Goes round the project's handles until there are 10,000. With 4,000
                    // components, 2,000 terminals and 300 cables the list wraps after 6,300, and
                    // the first 3,700 appear twice.
                    for (size_t K = 0; Handles.size() < 10000; ++K)
                        Handles.push_back(All[K % All.size()]);
                },
                Counts))
            return;
    }
    AState.counters["handles"] = double(Handles.size());
    AState.counters["kept"] = double(Kept);
    AState.counters["waits"] = double(Counts.Waits);
    AState.counters["calls"] = double(Counts.Calls);
    AState.counters["target_ms"] = 500;
    AState.counters["target_waits"] = 40;
}
BENCHMARK(BM_FilterTenThousandHandlesByTwoCriteria)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// The symbols start with nothing but a handle, and one prefetch call gets the whole list. The
// filled counter should equal the symbols counter; a lower value means that some boxes were not
// read.
void BM_BoxesOfFourThousandSymbols(benchmark::State& AState)
{
    TCounts Counts;
    std::vector<int32_t> Handles;
    std::size_t Filled = 0;
    for (auto _ : AState) {
        if (!RunClient(
                AState,
                [&](TKvn& AKvn) {
                    plan::TPlanHost Host(AKvn);
                    std::vector<std::unique_ptr<plan::TKvnSymbol>> Symbols;
                    std::vector<plan::TKvnSymbol*> Raw;
                    for (int32_t H : Handles) {
                        // Symbols owns the objects and Raw only points to them. The pointers stay
                        // valid while Symbols grows, because the vector moves the owners and not
                        // the objects.
                        Symbols.push_back(std::make_unique<plan::TKvnSymbol>());
                        Symbols.back()->SetHandle(H);
                        Raw.push_back(Symbols.back().get());
                    }
                    Host.PrefetchSymbolBoxes(Raw, 0);
                    Filled = 0;
                    for (plan::TKvnSymbol* S : Raw)
                        Filled += S->HasSymbolBox();
                },
                [&](TKvn& AKvn) {
                    const std::vector<int32_t> All = AllHandles(AKvn);
                    // Takes fewer than 4,000 if the project has fewer, so the symbols counter
                    // reports the actual number.
                    Handles.assign(All.begin(), All.begin() + std::min<size_t>(4000, All.size()));
                },
                Counts))
            return;
    }
    AState.counters["symbols"] = double(Handles.size());
    AState.counters["filled"] = double(Filled);
    AState.counters["waits"] = double(Counts.Waits);
    AState.counters["calls"] = double(Counts.Calls);
    AState.counters["target_ms"] = 300;
    AState.counters["target_waits"] = 10;
}
BENCHMARK(BM_BoxesOfFourThousandSymbols)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

} // namespace
