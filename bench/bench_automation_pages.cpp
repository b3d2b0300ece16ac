// The object model on a 500-page project of 100,000 symbols: every page and every symbol's
// name walked in process and over a peer connection to the program's bus server (the pages
// and symbols paged with the collections' Range, each object released after use), the checked
// symbol lookup by handle with page -1, and 10,000 symbols added over the peer.

#include "BenchSupport.h"

#include "automation/AutomationServices.h"
#include "automation/BusServer.h"
#include "automation/model/OleDrawing.h"
#include "libraries/automation/abi/AllSafe.h"
#include "libraries/automation/dbus/BusObject.h"
#include "project/document/DocPage.h"
#include "project/document/DocPages.h"
#include "project/document/Drawing.h"
#include "project/document/ProjectGenerator.h"
#include "symbols/SymbolList.h"

#include <benchmark/benchmark.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QEventLoop>
#include <QProcess>

#include <algorithm>
#include <memory>
#include <vector>

using namespace kvn;

namespace {

constexpr int PageCount = 500;
constexpr int SymbolsPerPage = 200;
constexpr int RangePage = 1000;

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

// A private dbus-daemon, the program's bus server in this process and a peer connection to it;
// calls wait for their answer in an event loop, so the server answers in the same thread.
struct TPeer {
    QProcess Daemon;
    std::unique_ptr<TBusServer> Server;
    QString Error;
    TPeer()
    {
        // The local event loops of the calls need the application.
        BenchApplication("bench_automation_pages");
        Daemon.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--session"), QStringLiteral("--nofork"),
                      QStringLiteral("--print-address=1")});
        if (!Daemon.waitForReadyRead(60000)) {
            Error = QStringLiteral("no dbus-daemon");
            return;
        }
        qputenv("DBUS_SESSION_BUS_ADDRESS", Daemon.readLine().trimmed());
        Server = std::make_unique<TBusServer>();
        if (!Server->Start(Error)) {
            Server.reset();
            return;
        }
        QDBusConnection::connectToPeer(Server->PeerAddress(), Name());
        TProject& Project = BenchFixture<TProject>();
        SetBusRootObject(QStringLiteral("/bench/drawing"),
                         [&Project] { return KvnPtr<IUnknownK>(Project.Wrapper.Get()); });
    }
    ~TPeer()
    {
        QDBusConnection::disconnectFromPeer(Name());
        if (Server)
            Server->Stop();
        Server.reset();
        Daemon.kill();
        Daemon.waitForFinished();
    }
    static QString Name() { return QStringLiteral("bench-peer"); }

    QVariantList Call(const QString& APath, const QString& AInterface, const QString& AMember,
                      const QVariantList& AArgs = {})
    {
        QDBusMessage M = QDBusMessage::createMethodCall(QString(), APath, AInterface, AMember);
        M.setArguments(AArgs);
        QDBusPendingCallWatcher Watcher(QDBusConnection(Name()).asyncCall(M, 300000));
        if (!Watcher.isFinished()) {
            QEventLoop Loop;
            QObject::connect(&Watcher, &QDBusPendingCallWatcher::finished, &Loop,
                             &QEventLoop::quit);
            Loop.exec();
        }
        const QDBusMessage Reply = Watcher.reply();
        if (Reply.type() == QDBusMessage::ErrorMessage)
            throw std::runtime_error(Reply.errorMessage().toStdString());
        return Reply.arguments();
    }
    QString Object(const QString& APath, const char* AInterface, const char* AMember,
                   const QVariantList& AArgs = {})
    {
        return Call(APath, bus::InterfaceName(QString::fromLatin1(AInterface)),
                    QString::fromLatin1(AMember), AArgs)
            .value(0)
            .value<QDBusObjectPath>()
            .path();
    }
    // Every item of a collection, RangePage at a time.
    QStringList Items(const QString& ACollection)
    {
        const QString Collection = bus::InterfaceName(QStringLiteral("Collection"));
        const int Count = Call(ACollection, Collection, QStringLiteral("Count")).value(0).toInt();
        QStringList Paths;
        for (int Start = 0; Start < Count; Start += RangePage)
            for (const QDBusObjectPath& P : qdbus_cast<QList<QDBusObjectPath>>(
                     Call(ACollection, Collection, QStringLiteral("Range"), {Start, RangePage})
                         .value(0)))
                Paths << P.path();
        return Paths;
    }
    // One member of every object, the calls sent together and their answers awaited together:
    // a round trip per object would cost a thread hand-off each way per call.
    QList<QVariant> CallAll(const QStringList& APaths, const QString& AInterface,
                            const QString& AMember, const QVariantList& AArgs = {})
    {
        std::vector<std::unique_ptr<QDBusPendingCallWatcher>> Watchers;
        int Left = int(APaths.size());
        QEventLoop Loop;
        for (const QString& Path : APaths) {
            QDBusMessage M = QDBusMessage::createMethodCall(QString(), Path, AInterface, AMember);
            M.setArguments(AArgs);
            auto& W = Watchers.emplace_back(std::make_unique<QDBusPendingCallWatcher>(
                QDBusConnection(Name()).asyncCall(M, 300000)));
            QObject::connect(W.get(), &QDBusPendingCallWatcher::finished, &Loop, [&] {
                if (--Left == 0)
                    Loop.quit();
            });
        }
        if (Left > 0 && std::any_of(Watchers.begin(), Watchers.end(),
                                    [](const auto& W) { return !W->isFinished(); }))
            Loop.exec();
        QList<QVariant> Values;
        for (const auto& W : Watchers) {
            const QDBusMessage Reply = W->reply();
            if (Reply.type() == QDBusMessage::ErrorMessage)
                throw std::runtime_error(Reply.errorMessage().toStdString());
            Values << Reply.arguments().value(0);
        }
        return Values;
    }
    void Release(const QString& APath)
    {
        Call(APath, bus::InterfaceName(QStringLiteral("Object")), QStringLiteral("Release"));
    }
    // Releases need no answer: sent without waiting (the connection keeps their order).
    void ReleaseAll(const QStringList& APaths)
    {
        for (const QString& Path : APaths)
            QDBusConnection(Name()).send(QDBusMessage::createMethodCall(
                QString(), Path, bus::InterfaceName(QStringLiteral("Object")),
                QStringLiteral("Release")));
    }
};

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
    TPeer& Peer = BenchFixture<TPeer>();
    if (!Peer.Server) {
        AState.SkipWithError(Peer.Error.toStdString().c_str());
        return nullptr;
    }
    return &Peer;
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

} // namespace
