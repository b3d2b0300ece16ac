// The floor of one QtDBus round trip on this machine, beside which the automation calls of
// bench_automation are read. The program starts itself a second time as a server whose main
// thread answers a member that does nothing (a virtual object that sends its reply at once, as the
// program's server does) and calls it over a peer socket and, under a session bus, through the
// bus, in each way QtDBus offers to wait for an answer. A pipe ping-pong between two processes
// gives the operating system's own wake-up cost. Prints per way the median and the best of the
// calls and the CPU time per call of the client and of the server (all threads), in microseconds.
//   bench_dbus_floor [calls]

#include "ProcessCpu.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServer>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>

#include <ctime>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const QString ServicePrefix = QStringLiteral("org.mrlcad.DBusFloor.p");

struct TEcho final : QDBusVirtualObject {
    bool handleMessage(const QDBusMessage& AMessage, const QDBusConnection& AConnection) override
    {
        if (AMessage.type() != QDBusMessage::MethodCallMessage)
            return false;
        QDBusConnection(AConnection).send(AMessage.createReply(QVariantList{437}));
        return true;
    }
    QString introspect(const QString&) const override { return {}; }
};

int Serve(int AArgc, char** AArgv, const QString& ASocket)
{
    QCoreApplication App(AArgc, AArgv);
    TEcho Echo;
    QDBusServer Server(QStringLiteral("unix:path=") + ASocket);
    Server.setAnonymousAuthenticationAllowed(false);
    QObject::connect(&Server, &QDBusServer::newConnection, [&Echo](const QDBusConnection& C) {
        QDBusConnection(C).registerVirtualObject(QStringLiteral("/"), &Echo,
                                                 QDBusConnection::SubPath);
    });
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        QDBusConnection Bus = QDBusConnection::sessionBus();
        Bus.registerVirtualObject(QStringLiteral("/"), &Echo, QDBusConnection::SubPath);
        Bus.interface()->registerService(ServicePrefix + QString::number(getpid()));
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return App.exec();
}

double CpuMicroseconds()
{
    timespec T{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &T);
    return 1e6 * double(T.tv_sec) + double(T.tv_nsec) / 1000.0;
}

qint64 ServerPid = 0;

// Median, best and CPU per call of ACalls calls of ACall, after a tenth of them as warm-up, and
// the target of a program call that way (0: none).
void Measure(const char* AName, int ACalls, const std::function<bool()>& ACall,
             int ATargetMicroseconds = 0)
{
    for (int K = 0; K < ACalls / 10; ++K)
        if (!ACall()) {
            std::printf("%-34s failed\n", AName);
            return;
        }
    std::vector<double> Times;
    Times.reserve(std::size_t(ACalls));
    QElapsedTimer Clock;
    const double Cpu = CpuMicroseconds();
    const double Served = ProcessCpuMicroseconds(ServerPid);
    for (int K = 0; K < ACalls; ++K) {
        Clock.start();
        ACall();
        Times.push_back(double(Clock.nsecsElapsed()) / 1000.0);
    }
    const double CpuPerCall = (CpuMicroseconds() - Cpu) / ACalls;
    const double ServerPerCall = (ProcessCpuMicroseconds(ServerPid) - Served) / ACalls;
    std::sort(Times.begin(), Times.end());
    std::printf("%-34s median %7.1f us  best %6.1f us  CPU per call: client %5.1f us, server "
                "%5.1f us",
                AName, Times[Times.size() / 2], Times.front(), CpuPerCall, ServerPerCall);
    if (ATargetMicroseconds > 0)
        std::printf("  (a program call's target: %d us)", ATargetMicroseconds);
    std::printf("\n");
}

// One byte each way between this process and a child, ACalls times.
void PipePingPong(int ACalls)
{
    int There[2], Back[2];
    if (pipe(There) != 0 || pipe(Back) != 0)
        return;
    const pid_t Child = fork();
    if (Child == 0) {
        close(There[1]);
        close(Back[0]);
        char C = 0;
        while (read(There[0], &C, 1) == 1 && write(Back[1], &C, 1) == 1) {
        }
        _exit(0);
    }
    close(There[0]);
    close(Back[1]);
    Measure("pipe ping-pong (no D-Bus)", ACalls, [&] {
        char C = 'x';
        return write(There[1], &C, 1) == 1 && read(Back[0], &C, 1) == 1;
    });
    close(There[1]);
    close(Back[0]);
    waitpid(Child, nullptr, 0);
}

void CallModes(const char* AWhere, const QString& AService, const QString& AConnection, int ACalls)
{
    QDBusConnection C(AConnection);
    const QDBusMessage M = QDBusMessage::createMethodCall(AService, QStringLiteral("/floor"),
                                                          QStringLiteral("org.mrlcad.DBusFloor"),
                                                          QStringLiteral("Nothing"));
    const auto Answered = [](const QDBusMessage& AReply) {
        return AReply.type() == QDBusMessage::ReplyMessage;
    };
    const QByteArray Name(AWhere);
    const int Target = Name == "peer" ? 50 : 150;
    Measure((Name + ", call Block").constData(), ACalls,
            [&] { return Answered(C.call(M, QDBus::Block)); }, Target);
    Measure((Name + ", call BlockWithGui").constData(), ACalls,
            [&] { return Answered(C.call(M, QDBus::BlockWithGui)); }, Target);
    Measure((Name + ", asyncCall + waitForFinished").constData(), ACalls,
            [&] {
                QDBusPendingCall P = C.asyncCall(M);
                P.waitForFinished();
                return Answered(P.reply());
            },
            Target);
    Measure((Name + ", asyncCall + event loop").constData(), ACalls,
            [&] {
                QDBusPendingCallWatcher W(C.asyncCall(M));
                QEventLoop Loop;
                QObject::connect(&W, &QDBusPendingCallWatcher::finished, &Loop, &QEventLoop::quit);
                if (!W.isFinished())
                    Loop.exec();
                return Answered(W.reply());
            },
            Target);
}

} // namespace

int main(int AArgc, char** AArgv)
{
    if (AArgc == 3 && qstrcmp(AArgv[1], "--serve") == 0)
        return Serve(AArgc, AArgv, QString::fromLocal8Bit(AArgv[2]));
    const int Calls = AArgc > 1 ? std::max(100, atoi(AArgv[1])) : 5000;
    std::printf("%d calls each\n", Calls);
    PipePingPong(Calls);

    QCoreApplication App(AArgc, AArgv);
    QTemporaryDir Folder;
    const QString Socket = Folder.filePath(QStringLiteral("floor"));
    QProcess Server;
    Server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    Server.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--serve"), Socket});
    if (!Server.waitForReadyRead(60000)) {
        std::printf("the server did not start\n");
        return 1;
    }
    ServerPid = Server.processId();
    QDBusConnection Peer = QDBusConnection::connectToPeer(QStringLiteral("unix:path=") + Socket,
                                                          QStringLiteral("peer"));
    if (!Peer.isConnected()) {
        std::printf("no peer connection: %s\n", qPrintable(Peer.lastError().message()));
        return 1;
    }
    CallModes("peer", QString(), Peer.name(), Calls);
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        std::printf("bus: no session bus (run under dbus-run-session)\n");
    else
        CallModes("bus", ServicePrefix + QString::number(Server.processId()),
                  QDBusConnection::sessionBus().name(), Calls);
    Server.kill();
    Server.waitForFinished();
    return 0;
}
