// The whole connection plan over a peer connection to the program's bus server in this process,
// on a generated project of 100 pages: 500 components of 24 pins and 5,000 wires between them.
// The plan's calculation, pages and drawing, appended to the project, once, then updated. The
// client runs on a thread of its own, since the server answers from this thread's event loop.
// Counters: the waits the client awaited, the calls of its runs, the plan's pages and the run's
// time.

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
#include "foundation/UnicodeFile.h"
#include "mainwindow/MainForm.h"
#include "plugins/base/PlanGlobals.h"
#include "plugins/base/RefDes.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"
#include "symbols/SymbolList.h"
#include "tools/connectionplan/core/ConnPlanDiagram.h"
#include "tools/connectionplan/core/PirrowConfig.h"
#include "tools/plans/core/PlanCableSettings.h"
#include "tools/plans/core/PlanRoutines.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <chrono>
#include <cstdio>

namespace {

constexpr int ProjectPages = 100;
constexpr int ComponentsPerPage = 5;
constexpr int PinsPerComponent = 24;
constexpr int WiresPerPage = 50;

struct TFixture {
    QTemporaryDir Home;
    std::unique_ptr<TMainForm> Form;
    TFixture()
    {
        Form = MakeBenchMainForm("bench_connectionplan", Home);
        Form->show();
        TGeneratedProjectShape Shape;
        Shape.Pages = ProjectPages;
        Shape.SymbolsPerPage = 0;
        Shape.WiresPerPage = 0;
        Shape.TextsPerPage = 0;
        auto D = MakeGeneratedProject(Shape);
        TBenchPlacer Placer(*D);
        TGdrLibType* Component = Placer.Type("CCOMP.SYM", st_Normal, PinsPerComponent);
        for (int I = 0; I < D->Pages()->Count(); ++I) {
            TDocPage* P = D->Pages()->Page(I);
            std::vector<TGdrSymbol*> K;
            for (int C = 0; C < ComponentsPerPage; ++C)
                K.push_back(
                    TBenchPlacer::Place(P, Component, {40000 + C * 60000, 200000, 0},
                                        QStringLiteral("-K%1").arg(I * ComponentsPerPage + C + 1)));
            // Each component: ten wires out to the next one, ten in from the one before.
            for (int W = 0; W < WiresPerPage; ++W) {
                const int C = W % ComponentsPerPage;
                const int Pin = (W / ComponentsPerPage) * 2;
                TBenchPlacer::Wire(
                    P, TBenchPlacer::Pin(K[size_t(C)], Pin),
                    TBenchPlacer::Pin(K[size_t((C + 1) % ComponentsPerPage)], Pin + 1));
            }
            P->CreateJoins();
        }
        OpenBenchProject(Form, std::move(D));
    }
};

struct TPeer : TBenchPeer {
    TPeer() : TBenchPeer("bench_connectionplan") {}
};

// A failed plan is told on the console, not in a window nobody answers.
class TBenchConnPlan : public connplan::TCalcComponentConnPlan {
public:
    using TCalcComponentConnPlan::TCalcComponentConnPlan;
    void ShowGenerationError(std::exception_ptr AError) override
    {
        try {
            std::rethrow_exception(AError);
        } catch (const std::exception& E) {
            std::fprintf(stderr, "generation failed: %s\n", E.what());
        }
    }
};

// The whole new plan, once, then its update in place (timed and counted apart): a second new
// plan would meet the first one's pages.
void BM_ConnectionPlanOverThePeer(benchmark::State& AState)
{
    TPeer& Peer = BenchFixture<TPeer>();
    static auto* Project = new TFixture;
    ToolStrings().SetProgramFolder(BenchProgramDir() + u'/');
    ToolStrings().SetLanguage(QStringLiteral("uk"));
    const String Ini = Project->Home.filePath(QStringLiteral("Pirrow.ini"));
    EnsureUnicodeFile(Ini);
    connplan::TUIC::SetInifileName(Ini);
    plan::SetPlanVersionText([] { return QStringLiteral("17.0 (1.0.0.1)"); });
    connplan::TUIC::ResetConfig(false);
    std::unique_ptr<connplan::TConfigPirrow> Config = connplan::CreateDefaultConfig(false, Ini);
    Config->PageHeader1.clear();
    Config->PageHeader2.clear();
    Config->NewProjectName = QStringLiteral("Plan");
    Config->NewProjectFilename = Project->Home.filePath(QStringLiteral("generated.pro"));
    Config->TerminalSymbolfile = QStringLiteral(MRL_SOURCE_DIR "/data/Symbols/IEC_X.SYM");
    // Appended without the question.
    SetToolArguments({QStringLiteral("/BATCH")});
    ResetPlanGlobals();
    std::uint64_t Waits = 0, Calls = 0;
    double Ms = 0;
    bool Ok = false;
    int Pages = 0, Blocks = 0;
    std::uint64_t UpdateWaits = 0, UpdateCalls = 0;
    double UpdateMs = 0;
    bool UpdateOk = false;
    int UpdatePages = 0;
    for (auto _ : AState) {
        const bool Ran = RunToolPeerClient(AState, Peer, [&](TKvn& AKvn) {
            ResetRefDesDisplay();
            SetRefDesFormatter(
                [&AKvn](const TRefDesFormatRequest& R) { return AKvn.FormatRefDes(R); },
                [&AKvn](const std::vector<TRefDesFormatRequest>& R) {
                    return AKvn.FormatRefDes(R);
                });
            TBenchConnPlan Plan(Config.get(), false, false, {});
            Plan.SetProcs({}, [](const String& A) { std::fprintf(stderr, "%s\n", qPrintable(A)); },
                          {});
            const int32_t Source = AKvn.GetActiveProject();
            const std::uint64_t Waited = kvn::bus::AwaitedRoundTrips();
            const std::uint64_t Called = plan::HostRunCallCount();
            const auto Start = std::chrono::steady_clock::now();
            Plan.Run(AKvn);
            Ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start)
                     .count();
            Waits = kvn::bus::AwaitedRoundTrips() - Waited;
            Calls = plan::HostRunCallCount() - Called;
            Ok = Plan.GeneratedOk();
            Blocks = Plan.SymbolBlocks().Count();
            AKvn.SetOleProject(Source);
            AKvn.DropPageCache();
            Pages = AKvn.GetPageCount() - ProjectPages;
            // Then the plan updated in place: its pages replaced.
            int First = -1;
            for (int P = ProjectPages; P < AKvn.GetPageCount() && First < 0; ++P)
                if (AKvn.GetPageFunction(P) == 14)
                    First = P;
            if (Ok && First >= 0) {
                TBenchConnPlan Update(Config.get(), true, false,
                                      {First, AKvn.GetPageCount() - 1, -1, -1, 0});
                Update.SetProcs(
                    {}, [](const String& A) { std::fprintf(stderr, "%s\n", qPrintable(A)); }, {});
                const std::uint64_t UpdateWaited = kvn::bus::AwaitedRoundTrips();
                const std::uint64_t UpdateCalled = plan::HostRunCallCount();
                const auto UpdateStart = std::chrono::steady_clock::now();
                Update.Run(AKvn);
                UpdateMs = std::chrono::duration<double, std::milli>(
                               std::chrono::steady_clock::now() - UpdateStart)
                               .count();
                UpdateWaits = kvn::bus::AwaitedRoundTrips() - UpdateWaited;
                UpdateCalls = plan::HostRunCallCount() - UpdateCalled;
                UpdateOk = Update.GeneratedOk();
                AKvn.SetOleProject(Source);
                AKvn.DropPageCache();
                UpdatePages = AKvn.GetPageCount() - ProjectPages;
            }
            SetRefDesFormatter({});
        });
        if (!Ran)
            return;
    }
    SetToolArguments({});
    if (!Ok || !UpdateOk) {
        AState.SkipWithError(Ok ? "the update failed" : "the plan failed");
        return;
    }
    AState.counters["plan_pages"] = Pages;
    AState.counters["blocks"] = Blocks;
    AState.counters["waits"] = double(Waits);
    AState.counters["calls"] = double(Calls);
    AState.counters["run_ms"] = Ms;
    AState.counters["target_ms"] = 20000;
    AState.counters["target_waits"] = 2000;
    AState.counters["update_pages"] = UpdatePages;
    AState.counters["update_waits"] = double(UpdateWaits);
    AState.counters["update_calls"] = double(UpdateCalls);
    AState.counters["update_ms"] = UpdateMs;
    AState.counters["update_target_ms"] = 25000;
}
BENCHMARK(BM_ConnectionPlanOverThePeer)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace
