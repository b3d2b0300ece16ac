// The plan generation driver over a peer connection to the program's bus server in this
// process, on a generated project of 1,000 pages holding a terminal plan of 50 pages: an update
// that replaces it by 60 pages, a new plan of 50 pages appended behind its title page, and the
// load and save of both plan kinds' settings. The driver runs on a client thread of its own
// (the server answers from this thread's event loop), in batch mode, with a small plan of one
// text a page. Counters: the waits the client awaited and the calls of its runs.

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
#include "foundation/gui/CrashReporter.h"
#include "mainwindow/MainForm.h"
#include "platform/rtl/IniFiles.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"
#include "tools/plans/core/PlanCableSettings.h"
#include "tools/plans/core/PlanDiagramBase.h"
#include "tools/plans/core/PlanDriver.h"
#include "tools/plans/core/PlanRoutines.h"
#include "tools/plans/core/PlanTermSettings.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <functional>

namespace {

constexpr int Pages = 1000;
constexpr int PlanFirst = 100;
constexpr int PlanPages = 50;

struct TFixture {
    QTemporaryDir Home;
    std::unique_ptr<TMainForm> Form;
    TDocWindow* Doc = nullptr;
    std::unique_ptr<plan::TConfigTerm> Config;
    TFixture()
    {
        Form = MakeBenchMainForm("bench_plans_driver", Home);
        Form->show();
        TGeneratedProjectShape Shape;
        Shape.Pages = Pages;
        Shape.SymbolsPerPage = 4;
        Shape.WiresPerPage = 0;
        Shape.TextsPerPage = 4;
        auto D = MakeGeneratedProject(Shape);
        for (int P = PlanFirst; P < PlanFirst + PlanPages; ++P)
            D->Pages()->Page(P)->SetPageFunction(TPageFunction(11));
        Doc = OpenBenchProject(Form, std::move(D));
        ToolStrings().SetProgramFolder(BenchProgramDir() + u'/');
        ToolStrings().SetLanguage(QStringLiteral("uk"));
        const String Ini = Home.filePath(QStringLiteral("Ostrell.ini"));
        EnsureUnicodeFile(Ini);
        plan::TTermUIC::SetInifileName(Ini);
        const String CableIni = Home.filePath(QStringLiteral("CblPlan.ini"));
        EnsureUnicodeFile(CableIni);
        plan::TCableUIC::SetInifileName(CableIni);
        plan::SetPlanVersionText([] { return QStringLiteral("17.0 (1.0.0.1)"); });
        plan::TTermUIC::ResetConfig(false);
        plan::TCableUIC::ResetConfig(false);
        Config = plan::CreateDefaultTermConfig(false, Ini);
        Config->PageHeader1.clear();
        Config->PageHeader2.clear();
        Config->NewProjectName = QStringLiteral("Plan");
        Config->NewProjectFilename = Home.filePath(QStringLiteral("generated.pro"));
        Config->TerminalSymbolfile = QStringLiteral(MRL_SOURCE_DIR "/data/Symbols/IEC_X.SYM");
        SetToolArguments({QStringLiteral("/BATCH")});
        // A failed run is told on the console, not in a window nobody answers.
        SetCrashDialogPresenter([](const String& AMessage, const String&) {
            std::fprintf(stderr, "generation failed: %s\n", qPrintable(AMessage));
            return cc_Continue;
        });
    }
};

TFixture& Project()
{
    static auto* F = new TFixture;
    return *F;
}

// A terminal plan of N pages, each with its page number as a text, drawn in one run.
class TBenchPlan : public plan::TCommonDiagramTC {
public:
    TBenchPlan(plan::TCommonConfig* AConfig, bool AUpdate, const plan::TUpdateData& AData,
               int APages)
        : TCommonDiagramTC(AConfig, AUpdate, false, AData), FPages(APages)
    {}
    String GetCaption() override { return QStringLiteral("Benchmark plan"); }
    void ExecuteRequestData() override {}
    void ExecuteCalculation() override {}
    bool IsTermDiagram() const override { return true; }
    void TransferSymbols(int, int) override {}
    void RemoveAllKvnSymbols() override {}
    void Show() override
    {
        std::vector<plan::TPlanCallSpec> Numbers;
        for (int P = FirstPage(); P < FirstPage() + FPages; ++P) {
            AddPage(P, CommonConfig()->PageHeader1, CommonConfig()->PageHeader2);
            Numbers.push_back({"PlaceText", {QString::number(P), P, 20000, 20000, 0, 0}});
        }
        plan::RunHostCalls(Kvn(), Numbers);
    }

private:
    int FPages;
};

struct TPeer : TBenchPeer {
    TPeer() : TBenchPeer("bench_plans_driver") {}
};

struct TCounts {
    std::uint64_t Waits = 0;
    std::uint64_t Calls = 0;
    double Ms = 0;
};

// ASetUp, then one generation of APages pages, counted and timed, over a new peer connection.
bool RunPlan(benchmark::State& AState, bool AUpdate, const plan::TUpdateData& AData, int APages,
             const std::function<void(TKvn&)>& ASetUp, TCounts& ACounts, bool& AOk)
{
    TPeer& Peer = BenchFixture<TPeer>();
    TFixture& F = Project();
    return RunToolPeerClient(AState, Peer, [&](TKvn& AKvn) {
        // The designation texts come from this connection, as from a worker's own.
        SetRefDesFormatter(
            [&AKvn](const TRefDesFormatRequest& R) { return AKvn.FormatRefDes(R); },
            [&AKvn](const std::vector<TRefDesFormatRequest>& R) { return AKvn.FormatRefDes(R); });
        const auto Unset = qScopeGuard([] { SetRefDesFormatter({}); });
        if (ASetUp)
            ASetUp(AKvn);
        TBenchPlan Diagram(F.Config.get(), AUpdate, AData, APages);
        AKvn.GetActiveProject();
        const std::uint64_t Waits = kvn::bus::AwaitedRoundTrips();
        const std::uint64_t Calls = plan::HostRunCallCount();
        const auto Start = std::chrono::steady_clock::now();
        Diagram.Run(AKvn);
        ACounts.Ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start)
                .count();
        ACounts.Waits = kvn::bus::AwaitedRoundTrips() - Waits;
        ACounts.Calls = plan::HostRunCallCount() - Calls;
        AOk = Diagram.GeneratedOk();
    });
}

void Report(benchmark::State& AState, const TCounts& ACounts, double ATargetMs, int ATargetWaits)
{
    AState.counters["waits"] = double(ACounts.Waits);
    AState.counters["calls"] = double(ACounts.Calls);
    AState.counters["run_ms"] = ACounts.Ms;
    AState.counters["target_ms"] = ATargetMs;
    AState.counters["target_waits"] = ATargetWaits;
}

void BM_UpdateFiftyPagePlanBySixty(benchmark::State& AState)
{
    TCounts Counts;
    bool Ok = false;
    for (auto _ : AState) {
        // The plan back at 50 pages before each measured update (not counted).
        const auto Back = [&](TKvn& AKvn) {
            AKvn.SetOleProject(AKvn.GetActiveProject());
            AKvn.DropPageCache();
            if (AKvn.GetPageCount() == Pages)
                return;
            TBenchPlan Shrink(Project().Config.get(), true, {PlanFirst, PlanFirst + 59, -1, -1, 0},
                              PlanPages);
            Shrink.Run(AKvn);
        };
        if (!RunPlan(AState, true, {PlanFirst, PlanFirst + PlanPages - 1, -1, -1, 0}, 60, Back,
                     Counts, Ok))
            return;
        if (!Ok) {
            AState.SkipWithError("the update failed");
            return;
        }
    }
    Report(AState, Counts, 3000, 60);
}
BENCHMARK(BM_UpdateFiftyPagePlanBySixty)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

void BM_AppendNewFiftyPagePlan(benchmark::State& AState)
{
    TCounts Counts;
    bool Ok = false;
    for (auto _ : AState) {
        if (!RunPlan(AState, false, {}, PlanPages, {}, Counts, Ok))
            return;
        if (!Ok) {
            AState.SkipWithError("the new plan failed");
            return;
        }
    }
    Report(AState, Counts, 2000, 40);
}
BENCHMARK(BM_AppendNewFiftyPagePlan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_LoadAndSaveBothSettings(benchmark::State& AState)
{
    Project();
    for (auto _ : AState) {
        plan::TTermUIC::LoadConfig();
        plan::TTermUIC::SaveConfig(false);
        plan::TCableUIC::LoadConfig();
        plan::TCableUIC::SaveConfig(false);
    }
    AState.counters["target_ms"] = 20;
}
BENCHMARK(BM_LoadAndSaveBothSettings)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
