// The list members of the old interface IApp, as a terminal plan reads them, in process and over
// a peer connection to the program's bus server ("/App"): on a 500-page project with 20,000
// terminals (each wired to a component), CreateTermList and every row read with GetTermList; on a
// 500-page project of 100,000 objects, CreateNetList and every net read with GetNetList.
// Counters: the build and the reading apart. Over the peer the rows are asked a thousand at a
// time and their answers awaited together, as a client that does not wait for each row would.

#include "BenchConnProject.h"
#include "BenchMainForm.h"
#include "BenchPeer.h"
#include "BenchSupport.h"

#include "automation/AutomationServices.h"
#include "automation/oldapp/OldAppState.h"
#include "commandcontrol/CmdCtrl.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ProjectGenerator.h"
#include "docwindow/DocWindow.h"
#include "libraries/automation/abi/KvnOleSvSafe.h"
#include "libraries/automation/dbus/BusValues.h"
#include "mainwindow/MainForm.h"
#include "symbols/SymbolList.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QTemporaryDir>

namespace {

// Keeps two projects open in one main form, one rich in terminals and one large, and times how
// their lists are built and read. The interface works on one current project, so each benchmark
// first selects its window through SetOleProject, either on App directly or through ReadyPeer over
// the bus. Then the list is created, its count asked and its rows read by index, in that order. A
// single timer covers both phases: the time after creation is the build, and the rest, including
// the call for the count, is the reading.
struct TListsFixture {
    QTemporaryDir Home;
    std::unique_ptr<TMainForm> Form;
    TDocWindow* Terminals = nullptr;
    TDocWindow* Objects = nullptr;
    kvn::safe::IApp App;

    // Form must exist already. The drawing is handed over first, because the current page is then
    // taken from the window's own drawing; the returned pointer does not own the window.
    TDocWindow* Window(std::unique_ptr<TDrawing> ADrawing)
    {
        TDocWindow* W = Form->NewDocWindow();
        W->SetDrawing(std::move(ADrawing));
        W->SetCurPage(W->Drawing()->Pages()->Page(0));
        W->SetDrawingLoaded(true);
        return W;
    }
    TListsFixture()
    {
        Form = MakeBenchMainForm("bench_oldapp_lists", Home);
        Form->resize(1400, 900);
        Form->show();

        // 40 terminals a page, each outer pin wired to a component's first pin.
        TGeneratedProjectShape Shape;
        Shape.Pages = 500;
        Shape.SymbolsPerPage = 40;
        Shape.WiresPerPage = 0;
        Shape.TextsPerPage = 0;
        auto D = MakeGeneratedProject(Shape);
        TBenchPlacer Placer(*D);
        // One terminal type serves the whole project; its two pins are the connections 0 and 1
        // used below.
        TGdrLibType* Terminal = Placer.Type("LTERM.SYM", st_Terminal, 2);
        for (int I = 0; I < D->Pages()->Count(); ++I) {
            TDocPage* P = D->Pages()->Page(I);
            // The 40 has to match SymbolsPerPage above: terminal T is wired to generated symbol T
            // of the same page.
            for (int T = 0; T < 40; ++T) {
                TGdrSymbol* C = P->Symbols()->Symbol(T);
                // Every page has its own strip, numbered from 1: the last terminal of the first
                // page is -X1, 40, at 20000 + 39 * 6000 = 254000.
                TGdrSymbol* X =
                    TBenchPlacer::Place(P, Terminal, {300000, 20000 + T * 6000, 0},
                                        QStringLiteral("-X%1").arg(I + 1), QString::number(T + 1));
                X->Connections()->GetItem(0)->SetIOStatusIndex(0x12);
                X->Connections()->GetItem(1)->SetIOStatusIndex(0x22);
                // Only pin 0 gets a wire; pin 1 stays free.
                TBenchPlacer::Wire(P, TBenchPlacer::Pin(X, 0), TBenchPlacer::Pin(C, 0));
            }
            // Called once a page, after all of its terminals and wires are in place.
            P->CreateJoins();
        }
        Terminals = Window(std::move(D));

        TGeneratedProjectShape Big;
        Big.Pages = 500;
        Big.SymbolsPerPage = 100;
        Big.WiresPerPage = 80;
        Big.TextsPerPage = 20;
        auto B = MakeGeneratedProject(Big);
        // The generator's wires get their joins here too, before the window takes the drawing.
        for (int I = 0; I < B->Pages()->Count(); ++I)
            B->Pages()->Page(I)->CreateJoins();
        Objects = Window(std::move(B));
        // Lets the form and both windows finish their queued work now, so that it does not fall
        // into the first measurement.
        QCoreApplication::processEvents();
        App = kvn::safe::IApp(kvn::AutomationApplication().Query<kvn::IApp>());
        // The order matters: the lists are freed while App still holds the interface, App lets go
        // of it before the automation application is released, and the form with both windows goes
        // after that.
        AtBenchEnd([this] {
            App.FreeTermList();
            App.FreeNetList();
            App = {};
            kvn::ReleaseAutomationApplication();
            Form.reset();
            FreeCmdCtrl();
        });
    }
};

TListsFixture& Fixture()
{
    // Never deleted, so the this captured for the end of the run stays valid and the destructor
    // does not run a second, later teardown; the function given to AtBenchEnd does the releasing.
    static auto* F = new TListsFixture;
    return *F;
}

void BM_TerminalListRows(benchmark::State& AState)
{
    TListsFixture& F = Fixture();
    // Needed even if another benchmark ran before, as that one may have left the other project
    // current.
    F.App.SetOleProject(std::int32_t(F.Terminals->AutomationHandle()));
    for (auto _ : AState) {
        QElapsedTimer T;
        T.start();
        F.App.CreateTermList();
        const double Build = double(T.nsecsElapsed()) / 1e6;
        const int Rows = F.App.GetTermListCount();
        std::size_t Values = 0;
        for (int R = 0; R < Rows; ++R) {
            // A fresh variant for every row, so a call that sets nothing adds no values from the
            // row before.
            QVariant Row;
            F.App.GetTermList(R, Row);
            Values += std::size_t(kvn::oldapp::ArrayElements(Row).size());
        }
        AState.counters["build_ms"] = Build;
        // The timer is not restarted: with 300 ms in all and a build of 120 ms, the reading took
        // 180 ms.
        AState.counters["read_ms"] = double(T.nsecsElapsed()) / 1e6 - Build;
        AState.counters["rows"] = Rows;
        AState.counters["values"] = double(Values);
    }
}
BENCHMARK(BM_TerminalListRows)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_NetListNets(benchmark::State& AState)
{
    TListsFixture& F = Fixture();
    // Switches the shared interface to the project with the 100,000 objects.
    F.App.SetOleProject(std::int32_t(F.Objects->AutomationHandle()));
    for (auto _ : AState) {
        QElapsedTimer T;
        T.start();
        F.App.CreateNetList(0, 0);
        const double Build = double(T.nsecsElapsed()) / 1e6;
        const int Nets = F.App.GetNetListCount();
        std::size_t Values = 0;
        for (int N = 0; N < Nets; ++N) {
            QVariant Net;
            F.App.GetNetList(N, Net);
            // Summing the sizes unpacks every net in the timed part, and the total shows whether
            // two runs read the same amount.
            Values += std::size_t(kvn::oldapp::ArrayElements(Net).size());
        }
        AState.counters["build_ms"] = Build;
        AState.counters["read_ms"] = double(T.nsecsElapsed()) / 1e6 - Build;
        AState.counters["nets"] = Nets;
        AState.counters["values"] = double(Values);
    }
}
BENCHMARK(BM_NetListNets)->Unit(benchmark::kMillisecond)->Iterations(1);

struct TAppPeer : TBenchPeer {
    TAppPeer() : TBenchPeer("bench_oldapp_lists") {}
    static QString Interface() { return kvn::bus::InterfaceName(QStringLiteral("IApp")); }
    QVariantList App(const char* AMember, const QVariantList& AArgs = {})
    {
        return Call(QStringLiteral("/App"), Interface(), QString::fromLatin1(AMember), AArgs);
    }
    // The elements of an array in a variant as QtDBus hands it over.
    static std::size_t ElementCount(const QVariant& AAnswer)
    {
        const QVariant Inner = AAnswer.value<QDBusVariant>().variant();
        if (Inner.metaType() == QMetaType::fromType<QStringList>())
            return std::size_t(Inner.toStringList().size());
        if (Inner.metaType() != QMetaType::fromType<QDBusArgument>())
            return std::size_t(Inner.toList().size());
        // Const on purpose: QDBusArgument's const overloads read, and on a non-const object
        // endArray() would be the writing one.
        const QDBusArgument Array = Inner.value<QDBusArgument>();
        std::size_t Count = 0;
        Array.beginArray();
        // asVariant() moves on to the next element; its value is dropped, but without the call
        // atEnd() would not be reached.
        for (; !Array.atEnd(); ++Count)
            Array.asVariant();
        Array.endArray();
        return Count;
    }
    // Rows 0 .. ACount - 1 of AMember, a thousand asked at a time; the number of values read.
    std::size_t ReadRows(const char* AMember, int ACount)
    {
        std::size_t Values = 0;
        // With 2,500 rows the batches are 0-999, 1000-1999 and 2000-2499; the minimum below cuts
        // the last one short. A count of 0 sends nothing and returns 0.
        for (int First = 0; First < ACount; First += 1000) {
            std::vector<QDBusMessage> Batch;
            for (int R = First; R < std::min(ACount, First + 1000); ++R)
                Batch.push_back(Message(QStringLiteral("/App"), Interface(),
                                        QString::fromLatin1(AMember), {R}));
            for (const QVariantList& Answer : Await(Batch))
                Values += ElementCount(Answer.value(0));
        }
        return Values;
    }
};

// The fixture's project made current over the peer; nil (the benchmark skipped) without a bus.
TAppPeer* ReadyPeer(benchmark::State& AState, TDocWindow* AWindow)
{
    TAppPeer& Peer = BenchFixture<TAppPeer>();
    if (!Peer.Server) {
        AState.SkipWithError(Peer.Error.toStdString().c_str());
        return nullptr;
    }
    // A refused project and an exception from the call both end as a skipped benchmark, so one
    // failure does not stop the other benchmarks. An empty answer reads as false and counts as
    // refused.
    try {
        if (!Peer.App("SetOleProject", {std::int32_t(AWindow->AutomationHandle())})
                 .value(0)
                 .toBool()) {
            AState.SkipWithError("the project is not open for /App");
            return nullptr;
        }
    } catch (const std::exception& E) {
        AState.SkipWithError(E.what());
        return nullptr;
    }
    return &Peer;
}

void BM_TerminalListRowsOverThePeer(benchmark::State& AState)
{
    // Fixture() runs first and opens the projects, so the handle sent to the peer belongs to an
    // existing window. On null the error is already set, and returning is enough.
    TAppPeer* Peer = ReadyPeer(AState, Fixture().Terminals);
    if (!Peer)
        return;
    for (auto _ : AState) {
        QElapsedTimer T;
        T.start();
        Peer->App("CreateTermList");
        const double Build = double(T.nsecsElapsed()) / 1e6;
        const int Rows = Peer->App("GetTermListCount").value(0).toInt();
        const std::size_t Values = Peer->ReadRows("GetTermList", Rows);
        AState.counters["build_ms"] = Build;
        AState.counters["read_ms"] = double(T.nsecsElapsed()) / 1e6 - Build;
        AState.counters["rows"] = Rows;
        AState.counters["values"] = double(Values);
    }
}
// Wall-clock time is reported because waiting for answers uses little processor time.
BENCHMARK(BM_TerminalListRowsOverThePeer)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

void BM_NetListNetsOverThePeer(benchmark::State& AState)
{
    TAppPeer* Peer = ReadyPeer(AState, Fixture().Objects);
    if (!Peer)
        return;
    for (auto _ : AState) {
        QElapsedTimer T;
        T.start();
        // Waits for its answer, so the count is asked only once the list is built.
        Peer->App("CreateNetList", {0, 0});
        const double Build = double(T.nsecsElapsed()) / 1e6;
        const int Nets = Peer->App("GetNetListCount").value(0).toInt();
        const std::size_t Values = Peer->ReadRows("GetNetList", Nets);
        AState.counters["build_ms"] = Build;
        AState.counters["read_ms"] = double(T.nsecsElapsed()) / 1e6 - Build;
        AState.counters["nets"] = Nets;
        AState.counters["values"] = double(Values);
    }
}
BENCHMARK(BM_NetListNetsOverThePeer)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
