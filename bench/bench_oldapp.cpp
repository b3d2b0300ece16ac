// A terminal-plan run through the old interface IApp, in process and over a peer connection to
// the program's bus server: 100,000 calls (5,000 PlaceSymbol, 5,000 SetSymbolText, 40,000
// lookups with page -1, 50,000 others) against a 500-page project of 100,000 objects shown in a
// main window. Counters: the first and the last 10,000 calls, and the most window paints in one
// event-loop turn (one turn every 1,000 calls).

#include "BenchMainForm.h"
#include "BenchPeer.h"
#include "BenchSupport.h"

#include "automation/AutomationServices.h"
#include "commandcontrol/CmdCtrl.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ProjectGenerator.h"
#include "docwindow/DocWindow.h"
#include "libraries/automation/abi/KvnOleSvSafe.h"
#include "mainwindow/MainForm.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <vector>

namespace {

struct TPaintCounter : QObject {
    int Paints = 0;
    int AllPaints = 0;
    bool eventFilter(QObject*, QEvent* AEvent) override
    {
        Paints += AEvent->type() == QEvent::Paint;
        AllPaints += AEvent->type() == QEvent::Paint;
        return false;
    }
};

struct TOldAppFixture {
    QTemporaryDir Home;
    std::unique_ptr<TMainForm> Form;
    TDocWindow* Doc = nullptr;
    kvn::safe::IApp App;
    QString TypeName;
    TOldAppFixture()
    {
        Form = MakeBenchMainForm("bench_oldapp", Home);
        Form->resize(1400, 900);
        Form->show();
        Doc = Form->NewDocWindow();
        TGeneratedProjectShape Shape;
        Shape.Pages = 500;
        Shape.SymbolsPerPage = 100;
        Shape.WiresPerPage = 80;
        Shape.TextsPerPage = 20;
        Doc->SetDrawing(MakeGeneratedProject(Shape));
        Doc->SetCurPage(Doc->Drawing()->Pages()->Page(0));
        Doc->SetDrawingLoaded(true);
        // Maximised, as the program shows a project: a window without height never paints.
        if (auto* Sub = qobject_cast<QMdiSubWindow*>(Doc->parentWidget()))
            Sub->showMaximized();
        QCoreApplication::processEvents();
        TypeName = Doc->Drawing()->LibTypes()->LibType(0)->LibName();
        App = kvn::safe::IApp(kvn::AutomationApplication().Query<kvn::IApp>());
        App.SetOleProject(std::int32_t(Doc->AutomationHandle()));
        AtBenchEnd([this] {
            App = {};
            kvn::ReleaseAutomationApplication();
            Form.reset();
            FreeCmdCtrl();
        });
    }
};

TOldAppFixture& Fixture()
{
    static auto* F = new TOldAppFixture;
    return *F;
}

// The counters of a run: a time per 10,000 calls, and one event-loop turn every 1,000 calls with
// the window's paints in it.
struct TPlanCounters {
    TPaintCounter& Paints;
    std::vector<double> Blocks; // ms per 10,000 calls
    int MostPaints = 0;
    int Calls = 0;
    QElapsedTimer Block;
    int FirstPaints = 0;
    explicit TPlanCounters(TPaintCounter& APaints) : Paints(APaints), FirstPaints(APaints.AllPaints)
    {
        Block.start();
    }
    // Whether the window paints at all when asked (offscreen it may not): else the paint count
    // says nothing.
    static int PaintsWhenAsked(QWidget& AWindow, TPaintCounter& APaints)
    {
        APaints.Paints = 0;
        AWindow.update();
        QCoreApplication::processEvents();
        return APaints.Paints;
    }
    void Count(int AN)
    {
        for (int K = 0; K < AN; ++K) {
            if (++Calls % 1000 == 0) {
                Paints.Paints = 0;
                QCoreApplication::processEvents();
                MostPaints = std::max(MostPaints, Paints.Paints);
            }
            if (Calls % 10000 == 0) {
                Blocks.push_back(double(Block.nsecsElapsed()) / 1e6);
                Block.restart();
            }
        }
    }
    // ATargetMs: the run's bound; the last 10,000 calls may take 1.2 times the first.
    void Report(benchmark::State& AState, const std::vector<std::int32_t>& APlaced,
                double ATargetMs) const
    {
        AState.counters["target_ms"] = ATargetMs;
        AState.counters["first_10k_ms"] = Blocks.front();
        AState.counters["last_10k_ms"] = Blocks.back();
        AState.counters["most_paints_per_turn"] = MostPaints;
        // Over the peer most paints fall in the calls' own event loops: all of them.
        AState.counters["window_paints"] = Paints.AllPaints - FirstPaints;
        AState.counters["placed"] =
            double(std::count_if(APlaced.begin(), APlaced.end(), [](std::int32_t H) { return H; }));
    }
};

// One terminal strip per step of 20 calls, on pages 0 (shown) to 499: the page, the position.
constexpr int PlanSteps = 5000;
int StepPage(int AStep)
{
    return AStep % 500;
}
std::int32_t StepX(int AStep)
{
    return 20000 + 100 * (AStep % 1000);
}
// The symbol a step's K-th lookup with page -1 asks for: one placed by then.
std::int32_t LookedUp(const std::vector<std::int32_t>& APlaced, int AStep, int AK)
{
    return APlaced[std::size_t((AStep - AStep % 8 + AK) % (AStep + 1))];
}

void BM_TerminalPlan(benchmark::State& AState)
{
    TOldAppFixture& F = Fixture();
    TPaintCounter Counter;
    F.Doc->installEventFilter(&Counter);
    AState.counters["window_paints_when_asked"] = TPlanCounters::PaintsWhenAsked(*F.Doc, Counter);
    for (auto _ : AState) {
        std::vector<std::int32_t> Placed;
        TPlanCounters Counters(Counter);
        for (int Step = 0; Step < PlanSteps; ++Step) {
            const int Page = StepPage(Step);
            const std::int32_t H = F.App.PlaceSymbol(F.TypeName, Page, StepX(Step), 250000, 0, 0);
            Placed.push_back(H);
            F.App.SetSymbolText(-1, H, QStringLiteral("-X%1").arg(Step), {}, {}, {});
            Counters.Count(2);
            for (int K = 0; K < 8; ++K) {
                std::int32_t X = 0, Y = 0, Z = 0;
                F.App.GetSymbolConnectionPosRel(-1, LookedUp(Placed, Step, K), 0, X, Y, Z);
            }
            Counters.Count(8);
            for (int K = 0; K < 10; ++K) {
                std::int32_t X = 0, Y = 0, Z = 0, L = 0;
                if (K % 2 == 0)
                    F.App.GetSymbolPos(Page, H, X, Y, Z, L);
                else
                    benchmark::DoNotOptimize(F.App.GetSymbolConnectionCount(Page, H));
            }
            Counters.Count(10);
        }
        Counters.Report(AState, Placed, 2000);
        for (std::int32_t H : Placed)
            F.App.RemoveSymbol(-1, H);
    }
    F.Doc->removeEventFilter(&Counter);
}
BENCHMARK(BM_TerminalPlan)->Unit(benchmark::kMillisecond)->Iterations(1);

struct TAppPeer : TBenchPeer {
    TAppPeer() : TBenchPeer("bench_oldapp") {}
    static QDBusMessage App(const char* AMember, const QVariantList& AArgs)
    {
        return Message(QStringLiteral("/App"), Interface("IApp"), QString::fromLatin1(AMember),
                       AArgs);
    }
};

// The same run over a peer connection to the program's bus server ("/App"). Argument 0: every
// call waits for its answer; 1: a step's PlaceSymbol waits for its handle, and the step's other
// 19 calls are sent together and awaited together; 100: the PlaceSymbol calls of 100 steps are
// sent together, then the other calls of those steps, as a plan generator that needs only the
// handles in between would send them (the placements of a block come before its texts; the
// lookups ask for the same symbols as in process).
void BM_TerminalPlanOverThePeer(benchmark::State& AState)
{
    TOldAppFixture& F = Fixture();
    TAppPeer& Peer = BenchFixture<TAppPeer>();
    if (!Peer.Server) {
        AState.SkipWithError(Peer.Error.toStdString().c_str());
        return;
    }
    const bool Together = AState.range(0) > 0;
    const int Chunk = std::max<int>(1, int(AState.range(0)));
    TPaintCounter Counter;
    F.Doc->installEventFilter(&Counter);
    Peer.Await({TAppPeer::App("SetOleProject", {std::int32_t(F.Doc->AutomationHandle())})});
    for (auto _ : AState) {
        std::vector<std::int32_t> Placed;
        TPlanCounters Counters(Counter);
        // The messages sent together, or one after the other; their answers.
        const auto Send = [&](const std::vector<QDBusMessage>& AMessages) {
            std::vector<QVariantList> Answers;
            if (Together)
                Answers = Peer.Await(AMessages);
            else
                for (const QDBusMessage& M : AMessages)
                    Answers.push_back(Peer.Await({M}).front());
            Counters.Count(int(AMessages.size()));
            return Answers;
        };
        for (int First = 0; First < PlanSteps; First += Chunk) {
            const int End = std::min(PlanSteps, First + Chunk);
            std::vector<QDBusMessage> Messages;
            for (int S = First; S < End; ++S)
                Messages.push_back(TAppPeer::App(
                    "PlaceSymbol", {F.TypeName, StepPage(S), StepX(S), 250000, 0, 0}));
            for (const QVariantList& Answer : Send(Messages))
                Placed.push_back(Answer.value(0).toInt());
            Messages.clear();
            for (int S = First; S < End; ++S) {
                const std::int32_t H = Placed[std::size_t(S)];
                Messages.push_back(
                    TAppPeer::App("SetSymbolText", {-1, H, QStringLiteral("-X%1").arg(S), QString(),
                                                    QString(), QString()}));
                for (int K = 0; K < 8; ++K)
                    Messages.push_back(TAppPeer::App("GetSymbolConnectionPosRel",
                                                     {-1, LookedUp(Placed, S, K), 0}));
                for (int K = 0; K < 10; ++K)
                    Messages.push_back(
                        TAppPeer::App(K % 2 == 0 ? "GetSymbolPos" : "GetSymbolConnectionCount",
                                      {StepPage(S), H}));
            }
            Send(Messages);
        }
        Counters.Report(AState, Placed, 15000);
        std::vector<QDBusMessage> Removals;
        for (std::int32_t H : Placed)
            Removals.push_back(TAppPeer::App("RemoveSymbol", {-1, H}));
        Peer.Await(Removals);
    }
    F.Doc->removeEventFilter(&Counter);
}
BENCHMARK(BM_TerminalPlanOverThePeer)
    ->Arg(0)
    ->Arg(1)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace
