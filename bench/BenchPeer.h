#pragma once

// A private dbus-daemon, the program's bus server in this process and a peer connection to it,
// for the benchmarks that measure calls over the peer. Calls wait for their answers in an event
// loop, so the server answers in the same thread; they go one at a time or, as a client would
// batch them, sent together and awaited together.

#include "BenchSupport.h"

#include "automation/BusServer.h"
#include "libraries/automation/dbus/BusObject.h"

#include <benchmark/benchmark.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QEventLoop>
#include <QProcess>

#include <algorithm>
#include <atomic>
#include <memory>
#include <stdexcept>
#include <vector>

struct TBenchPeer {
    QProcess Daemon;
    std::unique_ptr<kvn::TBusServer> Server;
    QString Error;
    // The document windows' paints in the running or last tool client's run; its thread may
    // read them.
    std::atomic<int> Paints{0};

    explicit TBenchPeer(const char* AName)
    {
        // The local event loops of the calls need the application.
        BenchApplication(AName);
        if (!StartBenchBus(Daemon, Error))
            return;
        Server = std::make_unique<kvn::TBusServer>();
        if (!Server->Start(Error)) {
            Server.reset();
            return;
        }
        QDBusConnection::connectToPeer(Server->PeerAddress(), Name());
    }
    ~TBenchPeer()
    {
        QDBusConnection::disconnectFromPeer(Name());
        if (Server)
            Server->Stop();
        Server.reset();
        Daemon.kill();
        Daemon.waitForFinished();
    }
    TBenchPeer(const TBenchPeer&) = delete;
    TBenchPeer& operator=(const TBenchPeer&) = delete;
    static QString Name() { return QStringLiteral("bench-peer"); }
    static QString Interface(const char* AName)
    {
        return kvn::bus::InterfaceName(QString::fromLatin1(AName));
    }

    static QDBusMessage Message(const QString& APath, const QString& AInterface,
                                const QString& AMember, const QVariantList& AArgs)
    {
        QDBusMessage M = QDBusMessage::createMethodCall(QString(), APath, AInterface, AMember);
        M.setArguments(AArgs);
        return M;
    }
    QVariantList Call(const QString& APath, const QString& AInterface, const QString& AMember,
                      const QVariantList& AArgs = {})
    {
        return Await({Message(APath, AInterface, AMember, AArgs)}).front();
    }
    QString Object(const QString& APath, const char* AInterface, const char* AMember,
                   const QVariantList& AArgs = {})
    {
        return Call(APath, kvn::bus::InterfaceName(QString::fromLatin1(AInterface)),
                    QString::fromLatin1(AMember), AArgs)
            .value(0)
            .value<QDBusObjectPath>()
            .path();
    }
    // Every item of a collection, APage at a time.
    QStringList Items(const QString& ACollection, int APage = 1000)
    {
        const QString Collection = kvn::bus::InterfaceName(QStringLiteral("Collection"));
        const int Count = Call(ACollection, Collection, QStringLiteral("Count")).value(0).toInt();
        QStringList Paths;
        for (int Start = 0; Start < Count; Start += APage)
            for (const QDBusObjectPath& P : qdbus_cast<QList<QDBusObjectPath>>(
                     Call(ACollection, Collection, QStringLiteral("Range"), {Start, APage})
                         .value(0)))
                Paths << P.path();
        return Paths;
    }
    // The calls sent together and their answers (all out arguments of each) awaited together:
    // a round trip per call would cost a thread hand-off each way per call.
    std::vector<QVariantList> Await(const std::vector<QDBusMessage>& AMessages)
    {
        std::vector<std::unique_ptr<QDBusPendingCallWatcher>> Watchers;
        std::size_t Left = AMessages.size();
        QEventLoop Loop;
        for (const QDBusMessage& M : AMessages) {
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
        std::vector<QVariantList> Answers;
        for (const auto& W : Watchers) {
            const QDBusMessage Reply = W->reply();
            if (Reply.type() == QDBusMessage::ErrorMessage)
                throw std::runtime_error(Reply.errorMessage().toStdString());
            Answers.push_back(Reply.arguments());
        }
        return Answers;
    }
    // One call per path, its arguments AArgsOf(index), all sent together; the first out argument
    // of each.
    template <class TArgsOf>
    QList<QVariant> CallEach(const QStringList& APaths, const QString& AInterface,
                             const QString& AMember, TArgsOf AArgsOf)
    {
        std::vector<QDBusMessage> Messages;
        for (int K = 0; K < APaths.size(); ++K)
            Messages.push_back(Message(APaths[K], AInterface, AMember, AArgsOf(K)));
        QList<QVariant> Values;
        for (const QVariantList& Answer : Await(Messages))
            Values << Answer.value(0);
        return Values;
    }
    // One member with the same arguments on every object.
    QList<QVariant> CallAll(const QStringList& APaths, const QString& AInterface,
                            const QString& AMember, const QVariantList& AArgs = {})
    {
        return CallEach(APaths, AInterface, AMember, [&AArgs](int) { return AArgs; });
    }
    void Release(const QString& APath)
    {
        Call(APath, Interface("Object"), QStringLiteral("Release"));
    }
    // One message for all, sent without waiting for its answer (the connection keeps the order
    // of what follows).
    void ReleaseAll(const QStringList& APaths)
    {
        QList<QDBusObjectPath> Paths;
        for (const QString& Path : APaths)
            Paths << QDBusObjectPath(Path);
        QDBusMessage M = Message(QStringLiteral("/Application"), Interface("Host"),
                                 QStringLiteral("ReleaseObjects"), {});
        M << QVariant::fromValue(Paths);
        QDBusConnection(Name()).send(M);
    }
};

// The peer with a project's drawing wrapper as the root object "/bench/drawing". TProject: a
// BenchFixture with the drawing wrapper `Wrapper`.
template <class TProject> struct TBenchDrawingPeer : TBenchPeer {
    static constexpr int RangePage = 1000;
    TBenchDrawingPeer() : TBenchPeer("bench_automation_peer")
    {
        if (!Server)
            return;
        TProject& Project = BenchFixture<TProject>();
        kvn::SetBusRootObject(
            Drawing(), [&Project] { return kvn::KvnPtr<kvn::IUnknownK>(Project.Wrapper.Get()); });
    }
    // The program's peer, nil (the benchmark skipped) when the bus is missing.
    static TBenchDrawingPeer* Ready(benchmark::State& AState)
    {
        TBenchDrawingPeer& Peer = BenchFixture<TBenchDrawingPeer>();
        if (!Peer.Server) {
            AState.SkipWithError(Peer.Error.toStdString().c_str());
            return nullptr;
        }
        return &Peer;
    }
    static QString Drawing() { return QStringLiteral("/bench/drawing"); }
};
