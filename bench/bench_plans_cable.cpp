// The cable plan's preparation of a requested wire list, without the program: the unique
// symbol numbers of 10,000 wires (ends at terminals, devices and one large plug), the wire
// lists of their cables and the one-line split. And the wire request over a peer connection to
// the program's bus server in this process, on a generated project of 150 pages with a cable
// each (1,000 wires from terminals to components). The client runs on a thread of its own,
// since the server answers from this thread's event loop. Counters: the waits the client
// awaited and the calls of its runs. And the whole plan of that project over the peer: the
// request, both sides, the pages and their drawing, appended to the project, with the paints of
// the project's window during the run (at most one a run of calls).

#include "BenchConnProject.h"
#include "BenchMainForm.h"
#include "BenchPeer.h"
#include "BenchPlanRun.h"
#include "BenchSupport.h"
#include "BenchToolPeer.h"

#include "tools/plans/cable/CableDiagram.h"
#include "tools/plans/cable/CableRequest.h"
#include "tools/plans/cable/CableWireSteps.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ProjectGenerator.h"
#include "docwindow/DocWindow.h"
#include "foundation/UnicodeFile.h"
#include "mainwindow/MainForm.h"
#include "platform/rtl/Classes.h"
#include "plugins/base/RefDes.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"
#include "symbols/SymbolList.h"
#include "tools/plans/core/PlanCableSettings.h"
#include "tools/plans/core/PlanDriver.h"
#include "tools/plans/core/PlanRoutines.h"
#include "tools/plans/core/PlanSymbols.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <chrono>
#include <cstdio>

namespace {

using namespace plan;

std::unique_ptr<TKvnSymConnList> NumberedPins(int ACount)
{
    auto L = std::make_unique<TKvnSymConnList>();
    for (int i = 0; i < ACount; ++i) {
        TKvnSymConn C;
        C.NameText = QString::number(i + 1);
        L->Add(C);
    }
    return L;
}

// 500 cables of 20 wires; from the terminals of 25 strips (two wires a terminal) to devices
// of four pins, every fifth wire to one plug of 2,000 pins.
std::unique_ptr<TKvnCablewireList> MakeWires()
{
    auto L = std::make_unique<TKvnCablewireList>(true);
    const auto TermPins = NumberedPins(2);
    const auto DevicePins = NumberedPins(4);
    const auto PlugPins = NumberedPins(2000);
    for (int i = 0; i < 10000; ++i) {
        auto* W = new TKvnCablewire;
        W->CableHandle = 100000 + i / 20;
        W->CableRefDes.CName = QStringLiteral("W%1").arg(i / 20);
        W->CableFullName = W->CableRefDes.CName;
        W->CableWireIndex = i % 20;
        W->CableWireName = QString::number(i % 20 + 1);
        TKvnCableEnd& F = W->FromSide;
        F.SymbolHandle = 1 + i / 2;
        F.FullName = QStringLiteral("X%1:%2").arg(i / 400).arg(i / 2 % 200);
        F.SymbolPinIndex = i % 2;
        F.SymbolFilename = QStringLiteral("C:\\Sym\\KL.SYM");
        F.SymbolIsTerm = true;
        F.KvnSymConns = TermPins->Clone();
        TKvnCableEnd& T = W->ToSide;
        const bool Plug = i % 5 == 0;
        T.SymbolHandle = Plug ? 90000 : 20000 + i / 4;
        T.FullName = Plug ? QStringLiteral("XP1") : QStringLiteral("K%1").arg(i / 4);
        T.SymbolPinIndex = Plug ? i / 5 : i % 4;
        T.SymbolFilename = Plug ? QStringLiteral("PLUG.SYM") : QStringLiteral("K.SYM");
        T.KvnSymConns = Plug ? PlugPins->Clone() : DevicePins->Clone();
        L->Add(W);
    }
    return L;
}

void UsePlainDesignations()
{
    ResetRefDesDisplay();
    SetRefDesFormatter([](const TRefDesFormatRequest& R) { return u'-' + R.CName; });
}

void BM_CableUniqueSymbolIndexes(benchmark::State& State)
{
    UsePlainDesignations();
    const auto L = MakeWires();
    for (auto _ : State) {
        CalcUniqueSymbolIndexes(*L, false);
        CalcUniqueSymbolIndexes(*L, true);
    }
    State.counters["wires"] = L->Count();
}
BENCHMARK(BM_CableUniqueSymbolIndexes)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_CableWiresStrAndSplit(benchmark::State& State)
{
    UsePlainDesignations();
    for (auto _ : State) {
        State.PauseTiming();
        const auto L = MakeWires();
        State.ResumeTiming();
        SplitOneLineWires(*L, 0);
        CalcWiresStr(*L);
    }
}
BENCHMARK(BM_CableWiresStrAndSplit)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

constexpr int CablePages = 150;
// 100 cables of seven wires and 50 of six: 1,000 wires.
int WiresOnPage(int APage)
{
    return APage < 100 ? 7 : 6;
}

// Moves the symbol so that its pin lies at the point.
void PinAt(TGdrSymbol* ASymbol, int APin, T3DLongPoint APoint)
{
    const T3DLongPoint Pin = TBenchPlacer::Pin(ASymbol, APin);
    const T3DLongPoint At = ASymbol->Position();
    ASymbol->SetPosition({At.X + APoint.X - Pin.X, At.Y + APoint.Y - Pin.Y, At.Z});
}

struct TCableProject {
    QTemporaryDir Home;
    std::unique_ptr<TMainForm> Form;
    TCableProject()
    {
        Form = MakeBenchMainForm("bench_plans_cable", Home);
        Form->show();
        TGeneratedProjectShape Shape;
        Shape.Pages = CablePages;
        Shape.SymbolsPerPage = 7;
        Shape.WiresPerPage = 0;
        Shape.TextsPerPage = 0;
        auto D = MakeGeneratedProject(Shape);
        TBenchPlacer Placer(*D);
        TGdrLibType* Terminal = Placer.Type("LTERM.SYM", st_Terminal, 2);
        TGdrLibType* Cable7 = Placer.Type("LCABLE7.SYM", st_Cable, 7);
        TGdrLibType* Cable6 = Placer.Type("LCABLE6.SYM", st_Cable, 6);
        for (int I = 0; I < D->Pages()->Count(); ++I) {
            TDocPage* P = D->Pages()->Page(I);
            const int Wires = WiresOnPage(I);
            TGdrSymbol* W =
                TBenchPlacer::Place(P, Wires == 7 ? Cable7 : Cable6, {340000, 200000, 0},
                                    QStringLiteral("-W%1").arg(I + 1));
            for (int K = 0; K < Wires; ++K) {
                TGdrSymbol* Component = P->Symbols()->Symbol(K);
                Component->SymbolTexts()->SetName(QStringLiteral("-K%1").arg(I * 7 + K + 1));
                TGdrSymbol* X = TBenchPlacer::Place(P, Terminal, {300000, 40000 + K * 20000, 0},
                                                    QStringLiteral("-X%1").arg(I / 10 + 1),
                                                    QString::number(I % 10 * 7 + K + 1));
                X->Connections()->GetItem(0)->SetIOStatusIndex(0x12);
                X->Connections()->GetItem(1)->SetIOStatusIndex(0x22);
                // The terminal above the cable's pin, the component below it.
                const T3DLongPoint Core = TBenchPlacer::Pin(W, K);
                PinAt(X, 0, {Core.X, Core.Y + 30000, 0});
                PinAt(Component, 0, {Core.X, Core.Y - 30000, 0});
                TBenchPlacer::Wire(P, TBenchPlacer::Pin(X, 0), Core);
                TBenchPlacer::Wire(P, Core, TBenchPlacer::Pin(Component, 0));
            }
            P->CreateJoins();
        }
        OpenBenchProject(Form, std::move(D));
    }
};

struct TCablePeer : TBenchPeer {
    TCablePeer() : TBenchPeer("bench_plans_cable") {}
};

void BM_CableWireRequestOverThePeer(benchmark::State& AState)
{
    TCablePeer& Peer = BenchFixture<TCablePeer>();
    static auto* Project = new TCableProject;
    (void)Project;
    std::uint64_t Waits = 0, Calls = 0;
    int Wires = 0, Ends = 0;
    for (auto _ : AState) {
        const bool Ok = RunToolPeerClient(AState, Peer, [&](TKvn& AKvn) {
            FormatRefDesOver(AKvn);
            const std::uint64_t Waited = kvn::bus::AwaitedRoundTrips();
            const std::uint64_t Called = HostRunCallCount();
            TPlanHost Host(AKvn);
            TCableRequestRun Run;
            Run.Run.Stopped = [] { return false; };
            const auto L = ReadCableListWires(Host, {}, 0, false, Run);
            Waits = kvn::bus::AwaitedRoundTrips() - Waited;
            Calls = HostRunCallCount() - Called;
            Wires = L ? L->Count() : 0;
            Ends = 0;
            for (int K = 0; L && K < L->Count(); ++K)
                Ends +=
                    L->GetItem(K)->FromSide.PinCount() > 0 && L->GetItem(K)->ToSide.PinCount() > 0;
            SetRefDesFormatter({});
        });
        if (!Ok)
            return;
    }
    AState.counters["wires"] = Wires;
    AState.counters["ends_read"] = Ends;
    AState.counters["waits"] = double(Waits);
    AState.counters["calls"] = double(Calls);
    AState.counters["target_ms"] = 2000;
    AState.counters["target_waits"] = 60;
}
BENCHMARK(BM_CableWireRequestOverThePeer)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

using TBenchCableDiagram = TConsoleDiagram<TCableDiagram>;

// The whole plan over the peer, once: it is appended to the project, so a second run would
// see its information symbols as cables too.
void BM_CablePlanOverThePeer(benchmark::State& AState)
{
    TCablePeer& Peer = BenchFixture<TCablePeer>();
    static auto* Project = new TCableProject;
    ToolStrings().SetProgramFolder(BenchProgramDir() + u'/');
    ToolStrings().SetLanguage(QStringLiteral("uk"));
    const String Ini = Project->Home.filePath(QStringLiteral("CblPlan.ini"));
    EnsureUnicodeFile(Ini);
    TCableUIC::SetInifileName(Ini);
    SetPlanVersionText([] { return QStringLiteral("17.0 (1.0.0.1)"); });
    TCableUIC::ResetConfig(false);
    std::unique_ptr<TConfigCable> Config = CreateDefaultCableConfig(false, Ini);
    Config->PageHeader1.clear();
    Config->PageHeader2.clear();
    Config->NewProjectName = QStringLiteral("Plan");
    Config->NewProjectFilename = Project->Home.filePath(QStringLiteral("generated.pro"));
    Config->ToFromSides = tfBoth;
    // The project's own terminals are copied.
    Config->AlwaysUseUserdefTermSymbol = false;
    SetToolArguments({QStringLiteral("/BATCH")});
    TPlanRunCost Cost;
    int Pages = 0, Paints = 0;
    for (auto _ : AState) {
        const bool Ran = RunToolPeerClient(AState, Peer, [&](TKvn& AKvn) {
            FormatRefDesOver(AKvn);
            TBenchCableDiagram Diagram(Config.get(), false, false, TUpdateData());
            Diagram.SetProcs(
                {}, [](const String& A) { std::fprintf(stderr, "%s\n", qPrintable(A)); }, {});
            const int32_t Source = AKvn.GetActiveProject();
            Cost = RunPlanDiagram(Diagram, AKvn);
            AKvn.SetOleProject(Source);
            AKvn.DropPageCache();
            Pages = AKvn.GetPageCount() - CablePages;
            SetRefDesFormatter({});
        });
        Paints = Peer.Paints;
        if (!Ran)
            return;
    }
    if (!Cost.Ok) {
        AState.SkipWithError("the plan failed");
        return;
    }
    AState.counters["plan_pages"] = Pages;
    AState.counters["waits"] = double(Cost.Waits);
    AState.counters["calls"] = double(Cost.Calls);
    AState.counters["paints"] = Paints;
    AState.counters["run_ms"] = Cost.Ms;
    AState.counters["target_ms"] = 15000;
    AState.counters["target_waits"] = 600;
}
BENCHMARK(BM_CablePlanOverThePeer)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
