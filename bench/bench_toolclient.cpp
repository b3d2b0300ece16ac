// The tool client's facade over a peer connection to the program's bus server in this process,
// on a generated project of 1,000 pages and 10,000 symbols shown in a main window: the four
// texts of every symbol in pipelined runs (and one call at a time as the reference), the page
// number and chapter of every page, and 10,000 display texts of 2,000 designations. The client
// runs on a thread of its own, since the server answers from this thread's event loop. Counters:
// the waits the client awaited and the calls it made.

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
#include "tools/toolclient/Kvn.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <functional>

namespace {

struct TFixture {
    QTemporaryDir Home;
    std::unique_ptr<TMainForm> Form;
    TDocWindow* Doc = nullptr;
    TFixture()
    {
        Form = MakeBenchMainForm("bench_toolclient", Home);
        Form->show();
        TGeneratedProjectShape Shape;
        Shape.Pages = 1000;
        Shape.SymbolsPerPage = 10;
        Shape.WiresPerPage = 0;
        Shape.TextsPerPage = 0;
        Doc = OpenBenchProject(Form, MakeGeneratedProject(Shape));
    }
};

// Freed by its own end step, not by BenchFixture.
TFixture& Project()
{
    static auto* F = new TFixture;
    return *F;
}

struct TPeer : TBenchPeer {
    TPeer() : TBenchPeer("bench_toolclient") {}
};

// Runs AClient over a new peer connection; the waits it awaited. False with the failure in the
// state.
bool RunClient(benchmark::State& AState, const std::function<void(TKvn&)>& AClient,
               std::uint64_t& AWaits)
{
    TPeer& Peer = BenchFixture<TPeer>();
    Project();
    return RunToolPeerClient(AState, Peer, [&](TKvn& AKvn) {
        const std::uint64_t Before = kvn::bus::AwaitedRoundTrips();
        AClient(AKvn);
        AWaits = kvn::bus::AwaitedRoundTrips() - Before;
    });
}

void BM_FourTextsOfEverySymbol(benchmark::State& AState)
{
    std::uint64_t Waits = 0;
    std::size_t Read = 0;
    for (auto _ : AState) {
        if (!RunClient(
                AState,
                [&](TKvn& AKvn) {
                    std::vector<TKvnSymbolRef> All;
                    Read = AKvn.GetAllSymbolTexts(All).size();
                },
                Waits))
            return;
    }
    AState.counters["symbols"] = double(Read);
    AState.counters["waits"] = double(Waits);
    AState.counters["target_ms"] = 1000;
    AState.counters["target_waits"] = 40;
}
BENCHMARK(BM_FourTextsOfEverySymbol)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The reference: one call and one wait for each.
void BM_FourTextsOfEverySymbolOneByOne(benchmark::State& AState)
{
    std::uint64_t Waits = 0;
    for (auto _ : AState) {
        if (!RunClient(
                AState,
                [&](TKvn& AKvn) {
                    const int Pages = AKvn.GetPageCount();
                    for (int P = 0; P < Pages; ++P) {
                        const int Count = AKvn.GetSymbolCount(P);
                        for (int K = 0; K < Count; ++K)
                            benchmark::DoNotOptimize(
                                AKvn.GetSymbolTexts(P, AKvn.GetSymbolHandle(P, K)));
                    }
                },
                Waits))
            return;
    }
    AState.counters["waits"] = double(Waits);
}
BENCHMARK(BM_FourTextsOfEverySymbolOneByOne)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

void BM_PageNumberAndChapterOfEveryPage(benchmark::State& AState)
{
    std::uint64_t Waits = 0;
    for (auto _ : AState) {
        if (!RunClient(
                AState,
                [&](TKvn& AKvn) {
                    const int Pages = int(AKvn.Pages().size());
                    for (int P = 0; P < Pages; ++P)
                        benchmark::DoNotOptimize(AKvn.GetPageNumberAndChapter(P));
                },
                Waits))
            return;
    }
    AState.counters["waits"] = double(Waits);
    AState.counters["target_ms"] = 300;
    AState.counters["target_waits"] = 5;
}
BENCHMARK(BM_PageNumberAndChapterOfEveryPage)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

void BM_DisplayTextsOf2000Designations(benchmark::State& AState)
{
    std::uint64_t Waits = 0;
    std::size_t Asked = 0;
    for (auto _ : AState) {
        ResetRefDesDisplay();
        Asked = 0;
        if (!RunClient(
                AState,
                [&](TKvn& AKvn) {
                    SetRefDesFormatter(
                        [&](const TRefDesFormatRequest& R) {
                            ++Asked;
                            return AKvn.FormatRefDes(R);
                        },
                        [&](const std::vector<TRefDesFormatRequest>& R) {
                            Asked += R.size();
                            return AKvn.FormatRefDes(R);
                        });
                    std::vector<TRefDes> Shown;
                    // Each of 2,000 designations shown five times.
                    for (int K = 0; K < 10000; ++K) {
                        const int D = K % 2000;
                        Shown.push_back(TRefDes::MakeRefDes(
                            QStringLiteral("K%1").arg(D), QStringLiteral("=A%1").arg(D % 7),
                            QStringLiteral("+L%1").arg(D % 3), QString()));
                    }
                    PrefetchDisplayTexts(Shown);
                    for (const TRefDes& R : Shown)
                        benchmark::DoNotOptimize(R.GetDisplayText());
                    SetRefDesFormatter({});
                },
                Waits))
            return;
    }
    AState.counters["calls"] = double(Asked);
    AState.counters["waits"] = double(Waits);
    AState.counters["target_ms"] = 500;
}
BENCHMARK(BM_DisplayTextsOf2000Designations)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

} // namespace
