// A terminal-plan run through the old interface IApp in process: 100,000 calls (5,000
// PlaceSymbol, 5,000 SetSymbolText, 40,000 lookups with page -1, 50,000 others) against a
// 500-page project of 100,000 objects shown in a main window. Counters: the first and the last
// 10,000 calls, and the most window paints in one event-loop turn (one turn every 1,000 calls).

#include "BenchMainForm.h"
#include "BenchSupport.h"

#include "automation/AutomationServices.h"
#include "docwindow/DocWindow.h"
#include "libraries/automation/abi/KvnOleSvSafe.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/control/CmdCtrl.h"
#include "project/document/DocPage.h"
#include "project/document/DocPages.h"
#include "project/document/Drawing.h"
#include "project/document/ProjectGenerator.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <vector>

namespace {

struct TPaintCounter : QObject {
    int Paints = 0;
    bool eventFilter(QObject*, QEvent* AEvent) override
    {
        Paints += AEvent->type() == QEvent::Paint;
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

void BM_TerminalPlan(benchmark::State& AState)
{
    TOldAppFixture& F = Fixture();
    TPaintCounter Counter;
    F.Doc->installEventFilter(&Counter);
    for (auto _ : AState) {
        std::vector<std::int32_t> Placed;
        std::vector<double> Blocks; // ms per 10,000 calls
        int MostPaints = 0;
        QElapsedTimer Block;
        Block.start();
        int Calls = 0;
        auto Count = [&](int AN) {
            for (int K = 0; K < AN; ++K) {
                if (++Calls % 1000 == 0) {
                    Counter.Paints = 0;
                    QCoreApplication::processEvents();
                    MostPaints = std::max(MostPaints, Counter.Paints);
                }
                if (Calls % 10000 == 0) {
                    Blocks.push_back(double(Block.nsecsElapsed()) / 1e6);
                    Block.restart();
                }
            }
        };
        // One terminal strip per step of 20 calls, on pages 0 (shown) to 499.
        for (int Step = 0; Step < 5000; ++Step) {
            const int Page = Step % 500;
            const std::int32_t H =
                F.App.PlaceSymbol(F.TypeName, Page, 20000 + 100 * (Step % 1000), 250000, 0, 0);
            Placed.push_back(H);
            F.App.SetSymbolText(-1, H, QStringLiteral("-X%1").arg(Step), {}, {}, {});
            Count(2);
            for (int K = 0; K < 8; ++K) {
                std::int32_t X = 0, Y = 0, Z = 0;
                F.App.GetSymbolConnectionPosRel(
                    -1, Placed[std::size_t(Step - Step % 8 + K) % Placed.size()], 0, X, Y, Z);
            }
            Count(8);
            for (int K = 0; K < 10; ++K) {
                std::int32_t X = 0, Y = 0, Z = 0, L = 0;
                if (K % 2 == 0)
                    F.App.GetSymbolPos(Page, H, X, Y, Z, L);
                else
                    benchmark::DoNotOptimize(F.App.GetSymbolConnectionCount(Page, H));
            }
            Count(10);
        }
        AState.counters["first_10k_ms"] = Blocks.front();
        AState.counters["last_10k_ms"] = Blocks.back();
        AState.counters["most_paints_per_turn"] = MostPaints;
        AState.counters["placed"] =
            double(std::count_if(Placed.begin(), Placed.end(), [](std::int32_t H) { return H; }));
        for (std::int32_t H : Placed)
            F.App.RemoveSymbol(-1, H);
    }
    F.Doc->removeEventFilter(&Counter);
}
BENCHMARK(BM_TerminalPlan)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
