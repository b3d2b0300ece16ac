#pragma once

// A private dbus-daemon, the program's bus server in this process and a peer connection to it,
// with a project's drawing wrapper as the root object "/bench/drawing"; calls wait for their
// answer in an event loop, so the server answers in the same thread. Calls can go one at a
// time or, as a client would batch them, sent together and awaited together.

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
#include <memory>
#include <stdexcept>
#include <vector>

// TProject: a BenchFixture with the drawing wrapper `Wrapper`.
template <class TProject> struct TBenchPeer {
    QProcess Daemon;
    std::unique_ptr<kvn::TBusServer> Server;
    QString Error;
    static constexpr int RangePage = 1000;

    TBenchPeer()
    {
        // The local event loops of the calls need the application.
        BenchApplication("bench_automation_peer");
        Daemon.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--session"), QStringLiteral("--nofork"),
                      QStringLiteral("--print-address=1")});
        if (!Daemon.waitForReadyRead(60000)) {
            Error = QStringLiteral("no dbus-daemon");
            return;
        }
        qputenv("DBUS_SESSION_BUS_ADDRESS", Daemon.readLine().trimmed());
        Server = std::make_unique<kvn::TBusServer>();
        if (!Server->Start(Error)) {
            Server.reset();
            return;
        }
        QDBusConnection::connectToPeer(Server->PeerAddress(), Name());
        TProject& Project = BenchFixture<TProject>();
        kvn::SetBusRootObject(QStringLiteral("/bench/drawing"), [&Project] {
            return kvn::KvnPtr<kvn::IUnknownK>(Project.Wrapper.Get());
        });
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
    // The program's peer, nil (the benchmark skipped) when the bus is missing.
    static TBenchPeer* Ready(benchmark::State& AState)
    {
        TBenchPeer& Peer = BenchFixture<TBenchPeer>();
        if (!Peer.Server) {
            AState.SkipWithError(Peer.Error.toStdString().c_str());
            return nullptr;
        }
        return &Peer;
    }
    static QString Name() { return QStringLiteral("bench-peer"); }
    static QString Drawing() { return QStringLiteral("/bench/drawing"); }
    static QString Interface(const char* AName)
    {
        return kvn::bus::InterfaceName(QString::fromLatin1(AName));
    }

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
        return Call(APath, Interface(AInterface), QString::fromLatin1(AMember), AArgs)
            .value(0)
            .template value<QDBusObjectPath>()
            .path();
    }
    // Every item of a collection, RangePage at a time.
    QStringList Items(const QString& ACollection)
    {
        const QString Collection = Interface("Collection");
        const int Count = Call(ACollection, Collection, QStringLiteral("Count")).value(0).toInt();
        QStringList Paths;
        for (int Start = 0; Start < Count; Start += RangePage)
            for (const QDBusObjectPath& P : qdbus_cast<QList<QDBusObjectPath>>(
                     Call(ACollection, Collection, QStringLiteral("Range"), {Start, RangePage})
                         .value(0)))
                Paths << P.path();
        return Paths;
    }
    // One call per path, its arguments AArgsOf(index), the calls sent together and their
    // answers awaited together: a round trip per call would cost a thread hand-off each way.
    template <class TArgsOf>
    QList<QVariant> CallEach(const QStringList& APaths, const QString& AInterface,
                             const QString& AMember, TArgsOf AArgsOf)
    {
        std::vector<std::unique_ptr<QDBusPendingCallWatcher>> Watchers;
        int Left = int(APaths.size());
        QEventLoop Loop;
        for (int K = 0; K < APaths.size(); ++K) {
            QDBusMessage M =
                QDBusMessage::createMethodCall(QString(), APaths[K], AInterface, AMember);
            M.setArguments(AArgsOf(K));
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
    // The same member with the same arguments on every path.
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
        QDBusMessage M =
            QDBusMessage::createMethodCall(QString(), QStringLiteral("/Application"),
                                           Interface("Host"), QStringLiteral("ReleaseObjects"));
        M << QVariant::fromValue(Paths);
        QDBusConnection(Name()).send(M);
    }
};
