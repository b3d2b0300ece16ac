// The object model on a 500-page project of 100,000 symbols: every page and every symbol's
// name walked in process and over a peer connection to the program's bus server (the pages
// and symbols paged with the collections' Range, each object released after use), the checked
// symbol lookup by handle with page -1, and 10,000 symbols added over the peer; a page of 500
// symbols read through the collection paging by a client of the program's own transport.

#include "BenchPeer.h"
#include "BenchSupport.h"

#include "automation/AutomationServices.h"
#include "automation/model/OleDrawing.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ProjectGenerator.h"
#include "libraries/automation/abi/AllSafe.h"
#include "libraries/automation/abi/OleDrawingProxy.h"
#include "libraries/automation/abi/OlePageProxy.h"
#include "libraries/automation/abi/OleSymbolProxy.h"
#include "symbols/SymbolList.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

using namespace kvn;

namespace {

constexpr int PageCount = 500;
constexpr int SymbolsPerPage = 200;

struct TProject {
    std::unique_ptr<TDrawing> Drawing;
    KvnPtr<kvn::IKvnDrawing> Wrapper;
    TProject()
    {
        TGeneratedProjectShape Shape;
        Shape.Pages = PageCount;
        Shape.SymbolsPerPage = SymbolsPerPage;
        Shape.WiresPerPage = 0;
        Shape.TextsPerPage = 0;
        Drawing = MakeGeneratedProject(Shape);
        Wrapper = TKvnDrawing::GetOleWrapper(Drawing.get(), nullptr, AutomationApplication());
    }
};

using TPeer = TBenchDrawingPeer<TProject>;

bool FactoriesMissing(benchmark::State& AState, const KvnPtr<kvn::IKvnDrawing>& ADrawing)
{
    try {
        safe::IKvnPages Pages(safe::IKvnDrawing(ADrawing).Get_Pages());
        safe::IKvnPage Page(Pages.Get_Item(0));
        safe::IKvnSymbols(Page.Get_Symbols()).Get_Count();
        return false;
    } catch (const std::exception& E) {
        AState.SkipWithError(E.what());
        return true;
    }
}

// The peer, nil (the benchmark skipped) when the wrappers or the bus are missing.
TPeer* ReadyPeer(benchmark::State& AState)
{
    if (FactoriesMissing(AState, BenchFixture<TProject>().Wrapper))
        return nullptr;
    return TPeer::Ready(AState);
}

void BM_WalkPagesAndSymbolNamesInProcess(benchmark::State& AState)
{
    TProject& Project = BenchFixture<TProject>();
    if (FactoriesMissing(AState, Project.Wrapper))
        return;
    for (auto _ : AState) {
        safe::IKvnPages Pages(safe::IKvnDrawing(Project.Wrapper).Get_Pages());
        std::int64_t Length = 0;
        const int Count = Pages.Get_Count();
        for (int P = 0; P < Count; ++P) {
            safe::IKvnSymbols Symbols(safe::IKvnPage(Pages.Get_Item(P)).Get_Symbols());
            const int N = Symbols.Get_Count();
            for (int S = 0; S < N; ++S)
                Length += safe::IKvnSymbol(Symbols.Get_Item(S)).Get_Name().size();
        }
        benchmark::DoNotOptimize(Length);
    }
    AState.counters["symbols"] = double(PageCount * SymbolsPerPage);
}
BENCHMARK(BM_WalkPagesAndSymbolNamesInProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WalkPagesAndSymbolNamesOverThePeer(benchmark::State& AState)
{
    TPeer* Ready = ReadyPeer(AState);
    if (!Ready)
        return;
    TPeer& Peer = *Ready;
    const QString Drawing = QStringLiteral("/bench/drawing");
    for (auto _ : AState) {
        std::int64_t Length = 0;
        const QString Pages = Peer.Object(Drawing, "IKvnDrawing", "Get_Pages");
        for (const QString& Page : Peer.Items(Pages)) {
            const QString Symbols = Peer.Object(Page, "IKvnPage", "Get_Symbols");
            const QStringList Items = Peer.Items(Symbols);
            for (const QVariant& Name :
                 Peer.CallAll(Items, bus::InterfaceName(QStringLiteral("IKvnSymbol")),
                              QStringLiteral("Get_Name")))
                Length += Name.toString().size();
            Peer.ReleaseAll(Items);
            Peer.ReleaseAll({Symbols, Page});
        }
        Peer.Release(Pages);
        benchmark::DoNotOptimize(Length);
    }
}
BENCHMARK(BM_WalkPagesAndSymbolNamesOverThePeer)->Unit(benchmark::kMillisecond)->UseRealTime();

// The checked lookup with page -1 of a symbol on the last page.
void BM_GetSymbolFromHandleAnyPage(benchmark::State& AState)
{
    TProject& Project = BenchFixture<TProject>();
    TDocPage* Last = Project.Drawing->Pages()->Page(PageCount - 1);
    const auto Handle =
        std::int32_t(Last->Symbols()->Symbol(SymbolsPerPage - 1)->AutomationHandle());
    safe::IKvnDrawing Drawing(Project.Wrapper);
    try {
        Drawing.GetSymbolFromHandle(-1, Handle);
    } catch (const std::exception& E) {
        AState.SkipWithError(E.what());
        return;
    }
    for (auto _ : AState)
        benchmark::DoNotOptimize(Drawing.GetSymbolFromHandle(-1, Handle));
}
BENCHMARK(BM_GetSymbolFromHandleAnyPage);

// 10,000 symbols of the project's first library type added to the first page over the peer,
// each released; the live wrappers before and after tell whether anything grows per symbol.
void BM_AddSymbolsOverThePeer(benchmark::State& AState)
{
    TPeer* Ready = ReadyPeer(AState);
    if (!Ready)
        return;
    TPeer& Peer = *Ready;
    const QString Drawing = QStringLiteral("/bench/drawing");
    const QString LibTypes = Peer.Object(Drawing, "IKvnDrawing", "Get_LibTypes");
    const QString LibType = Peer.Object(LibTypes, "IKvnLibTypes", "Get_Item", {0});
    const QString Pages = Peer.Object(Drawing, "IKvnDrawing", "Get_Pages");
    const QString Page = Peer.Object(Pages, "IKvnPages", "Get_Item", {0});
    const QString Symbols = Peer.Object(Page, "IKvnPage", "Get_Symbols");
    const int Before = LiveAutomationObjects();
    // A thousand at a time, each new symbol's path released.
    const QStringList Batch(1000, Symbols);
    for (auto _ : AState)
        for (int K = 0; K < 10; ++K) {
            QStringList Added;
            for (const QVariant& Path : Peer.CallAll(
                     Batch, bus::InterfaceName(QStringLiteral("IKvnSymbols")),
                     QStringLiteral("Add"), {QVariant::fromValue(QDBusObjectPath(LibType))}))
                Added << Path.value<QDBusObjectPath>().path();
            Peer.ReleaseAll(Added);
        }
    // A round trip after the releases: the server has handled them when it answers.
    Peer.Call(Symbols, bus::InterfaceName(QStringLiteral("Collection")), QStringLiteral("Count"));
    AState.counters["wrapper_growth"] = double(LiveAutomationObjects() - Before);
    for (const QString& P : {Symbols, Page, Pages, LibType, LibTypes})
        Peer.Release(P);
}
BENCHMARK(BM_AddSymbolsOverThePeer)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// One page of 500 symbols.
struct TPageProject {
    std::unique_ptr<TDrawing> Drawing;
    KvnPtr<kvn::IKvnDrawing> Wrapper;
    TPageProject()
    {
        TGeneratedProjectShape Shape;
        Shape.Pages = 1;
        Shape.SymbolsPerPage = 500;
        Shape.WiresPerPage = 0;
        Shape.TextsPerPage = 0;
        Drawing = MakeGeneratedProject(Shape);
        Wrapper = TKvnDrawing::GetOleWrapper(Drawing.get(), nullptr, AutomationApplication());
    }
};

// The page's symbols in one Range, every symbol's name pipelined, the paths released in one
// message; the client (sd-bus, as tool programs have it) on a thread of its own, since the
// server answers from this thread's event loop.
void BM_PageOf500SymbolsThroughThePaging(benchmark::State& AState)
{
    TPeer* Ready = ReadyPeer(AState);
    if (!Ready)
        return;
    TPageProject& Project = BenchFixture<TPageProject>();
    const QString Root = QStringLiteral("/bench/page500");
    SetBusRootObject(Root, [&Project] { return KvnPtr<IUnknownK>(Project.Wrapper.Get()); });
    const QString Address = Ready->Server->PeerAddress();
    const QString Collection = bus::InterfaceName(QStringLiteral("Collection"));
    for (auto _ : AState) {
        std::atomic<bool> Done{false};
        std::string Failure;
        int Names = 0;
        std::thread Client([&] {
            try {
                QString Error;
                const auto Connection = bus::TBusConnection::ConnectPeer(Address, Error);
                if (!Connection)
                    throw std::runtime_error(Error.toStdString());
                bus::IKvnDrawingProxy Drawing(bus::TKvnBusObject(Connection->Name(), {}, Root));
                bus::IKvnPageProxy Page(bus::IKvnPagesProxy(Drawing.Get_Pages()).Get_Item(0));
                const bus::TKvnBusObject Symbols = Page.Get_Symbols();
                const QVariantList Paths =
                    Connection
                        ->CallRaw({}, Symbols.Path(), Collection, QStringLiteral("Range"), {0, 500})
                        .Values.value(0)
                        .toList();
                bus::Pipeline<QString>(
                    int(Paths.size()),
                    [&](int K) {
                        return bus::IKvnSymbolProxy(
                                   bus::TKvnBusObject(Connection->Name(), {}, Paths[K].toString()))
                            .Send_Get_Name();
                    },
                    [&](int, const QString&) { ++Names; });
                QList<bus::TBusPath> Release;
                for (const QVariant& P : Paths)
                    Release.append({P.toString()});
                Connection->CallRaw(
                    {}, QStringLiteral("/Application"), bus::InterfaceName(QStringLiteral("Host")),
                    QStringLiteral("ReleaseObjects"), {QVariant::fromValue(Release)});
                bus::TBusConnection::Disconnect(Connection->Name());
            } catch (const std::exception& E) {
                Failure = E.what();
            }
            Done = true;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
        });
        while (!Done)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        Client.join();
        if (!Failure.empty() || Names != 500) {
            AState.SkipWithError(Failure.empty() ? "not every name was read" : Failure.c_str());
            return;
        }
    }
    AState.counters["target_ms"] = 50;
}
BENCHMARK(BM_PageOf500SymbolsThroughThePaging)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
