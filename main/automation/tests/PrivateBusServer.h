#pragma once
// The program's bus server in this process on a private dbus-daemon and runtime folder of its
// own, for tests whose clients are outside processes (python3-dbus).

#include "automation/BusServer.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

#include <sys/stat.h>

namespace bustestsupport {

constexpr int HangLimitMs = 5 * 60 * 1000; // only bounds a hang

struct TPrivateBusServer {
    QProcess Daemon;
    QTemporaryDir Runtime;
    QByteArray OldRuntime = qgetenv("XDG_RUNTIME_DIR");
    std::unique_ptr<kvn::TBusServer> Server;

    // An empty text when the server runs, else what failed.
    QString Start()
    {
        Daemon.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--session"), QStringLiteral("--nofork"),
                      QStringLiteral("--print-address=1")});
        if (!Daemon.waitForReadyRead(HangLimitMs))
            return QStringLiteral("no dbus-daemon");
        qputenv("DBUS_SESSION_BUS_ADDRESS", Daemon.readLine().trimmed());
        ::chmod(QFile::encodeName(Runtime.path()).constData(), 0700);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(Runtime.path()));
        Server = std::make_unique<kvn::TBusServer>();
        QString Error;
        if (!Server->Start(Error))
            return Error.isEmpty() ? QStringLiteral("the server did not start") : Error;
        return Server->PeerAddress().isEmpty() ? QStringLiteral("no peer address") : QString();
    }
    ~TPrivateBusServer()
    {
        Server.reset();
        qputenv("XDG_RUNTIME_DIR", OldRuntime);
        Daemon.kill();
        Daemon.waitForFinished();
    }
};

} // namespace bustestsupport
