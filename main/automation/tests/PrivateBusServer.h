#pragma once
// The program's bus server in this process on a private dbus-daemon and runtime folder of its
// own, for tests whose clients are outside processes (python3-dbus).

#include "automation/BusServer.h"

#include <QByteArray>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

#include <sys/stat.h>

namespace bustestsupport {

constexpr int HangLimitMs = 5 * 60 * 1000; // only bounds a hang

// Runs this thread's events until ADone holds; false after the hang limit.
inline bool RunUntil(const std::function<bool()>& ADone)
{
    QEventLoop Loop;
    QTimer Poll;
    QObject::connect(&Poll, &QTimer::timeout, &Loop, [&] {
        if (ADone())
            Loop.quit();
    });
    Poll.start(10);
    QTimer::singleShot(HangLimitMs, &Loop, [&] { Loop.exit(1); });
    return ADone() || Loop.exec() == 0;
}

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
