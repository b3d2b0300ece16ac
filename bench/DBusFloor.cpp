// The floor of one D-Bus round trip on this machine, beside which the automation calls of
// bench_automation are read. The program starts itself a second time as a server whose main
// thread answers a member that does nothing (a virtual object that sends its reply at once) and
// calls it over a peer socket and, under a session bus, through the bus, in each way QtDBus
// offers to wait for an answer; then a third time as a server on sd-bus answering from its poll
// loop, as the program's server does, called with a blocking sd_bus_call. A pipe ping-pong
// between two processes gives the operating system's own wake-up cost. Prints per way the median
// and the best of the calls and the CPU time per call of the client and of the server (all
// threads), in microseconds.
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

#include <systemd/sd-bus.h>
#include <systemd/sd-id128.h>

#include <ctime>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// Each server appends its own process id, the sd-bus one with "sd" before it, and main rebuilds
// the name from QProcess::processId(), so no name has to be passed back: process 4711 is
// org.mrlcad.DBusFloor.p4711 or org.mrlcad.DBusFloor.psd4711. The letter before the id matters,
// since an element of a bus name may not begin with a digit.
const QString ServicePrefix = QStringLiteral("org.mrlcad.DBusFloor.p");

// Answers by message type alone: path, interface and member are not looked at, so a call costs no
// lookup of a method here.
struct TEcho final : QDBusVirtualObject {
    bool handleMessage(const QDBusMessage& AMessage, const QDBusConnection& AConnection) override
    {
        // False hands the message back to QtDBus as not handled.
        if (AMessage.type() != QDBusMessage::MethodCallMessage)
            return false;
        QDBusConnection(AConnection).send(AMessage.createReply(QVariantList{437}));
        return true;
    }
    QString introspect(const QString&) const override { return {}; }
};

// Runs until the parent kills the process. Echo is declared before Server and so outlives it, as
// the connections made through Server refer to it.
int Serve(int AArgc, char** AArgv, const QString& ASocket)
{
    QCoreApplication App(AArgc, AArgv);
    TEcho Echo;
    QDBusServer Server(QStringLiteral("unix:path=") + ASocket);
    Server.setAnonymousAuthenticationAllowed(false);
    QObject::connect(&Server, &QDBusServer::newConnection, [&Echo](const QDBusConnection& C) {
        // The parameter is const and registering is not, hence the copy; it stands for the same
        // connection. SubPath lets the one object answer for paths below the root too, such as the
        // /floor that the client calls.
        QDBusConnection(C).registerVirtualObject(QStringLiteral("/"), &Echo,
                                                 QDBusConnection::SubPath);
    });
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        QDBusConnection Bus = QDBusConnection::sessionBus();
        Bus.registerVirtualObject(QStringLiteral("/"), &Echo, QDBusConnection::SubPath);
        // The name is taken after the object is registered, so a caller that finds the name also
        // finds the object.
        Bus.interface()->registerService(ServicePrefix + QString::number(getpid()));
    }
    // This line ends main's waitForReadyRead, so it comes only when the socket listens and the
    // name is requested. Stdout is a pipe here and buffered, and without the flush the line would
    // stay in this process.
    std::printf("ready\n");
    std::fflush(stdout);
    return App.exec();
}

// The sd-bus server: every method call answered with 437 at once, from one poll loop over the
// listening socket, the peers and the session bus.
int AnswerNothing(sd_bus_message* AMessage, void*, sd_bus_error*)
{
    // Zero passes signals, replies and unreadable messages on to sd-bus; the 1 below marks a call
    // as handled, which keeps sd-bus from answering it a second time with an error.
    if (sd_bus_message_is_method_call(AMessage, nullptr, nullptr) <= 0)
        return 0;
    sd_bus_reply_method_return(AMessage, "i", 437);
    return 1;
}

// One thread does everything: it waits in poll, accepts new peers, then lets each connection work
// off what it has. It returns only when the socket cannot be bound or listened on.
int ServeSdBus(const QString& ASocket)
{
    std::vector<sd_bus*> Buses;
    // The list takes over the caller's reference, which the loop below gives up when the
    // connection fails. With no slot asked for, the filter lives as long as its bus.
    const auto Add = [&Buses](sd_bus* ABus) {
        sd_bus_add_filter(ABus, nullptr, AnswerNothing, nullptr);
        Buses.push_back(ABus);
    };
    const int Listen = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    const QByteArray Path = ASocket.toLocal8Bit();
    // At most the size less one is copied, so the last byte of the zeroed address remains as
    // terminator.
    std::memcpy(Address.sun_path, Path.constData(),
                std::min(sizeof(Address.sun_path) - 1, size_t(Path.size())));
    if (bind(Listen, reinterpret_cast<const sockaddr*>(&Address), sizeof(Address)) != 0 ||
        listen(Listen, 16) != 0)
        return 1;
    // The server side of a peer connection must present an id in the handshake; one random id
    // serves all peers of this process.
    sd_id128_t Id{};
    sd_id128_randomize(&Id);
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        sd_bus* Bus = nullptr;
        if (sd_bus_open_user(&Bus) >= 0) {
            sd_bus_request_name(Bus,
                                (ServicePrefix + QStringLiteral("sd") + QString::number(getpid()))
                                    .toUtf8()
                                    .constData(),
                                0);
            Add(Bus);
        }
    }
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) {
        // Built anew on each pass, because connections come and go and the events one waits for
        // change with its state, such as output still queued. The listening socket stays at index
        // 0, which the check after poll relies on.
        std::vector<pollfd> Fds{{Listen, POLLIN, 0}};
        std::uint64_t Until = UINT64_MAX;
        for (sd_bus* B : Buses) {
            Fds.push_back({sd_bus_get_fd(B), short(sd_bus_get_events(B)), 0});
            std::uint64_t T = UINT64_MAX;
            if (sd_bus_get_timeout(B, &T) >= 0)
                Until = std::min(Until, T);
        }
        // With no deadline from any bus, -1 lets poll wait for events alone.
        int TimeoutMs = -1;
        if (Until != UINT64_MAX) {
            timespec Now{};
            clock_gettime(CLOCK_MONOTONIC, &Now);
            const std::uint64_t NowUs =
                std::uint64_t(Now.tv_sec) * 1000000u + std::uint64_t(Now.tv_nsec) / 1000u;
            // The deadline is absolute, in microseconds of the monotonic clock. The rest is
            // rounded up: 1500 us left gives (1500 + 999) / 1000 = 2 ms. Rounded down, a rest
            // below 1 ms would become 0 and the loop would spin until it is due. A deadline
            // already past gives 0 before the unsigned subtraction could wrap.
            TimeoutMs = Until <= NowUs ? 0 : int((Until - NowUs + 999) / 1000);
        }
        poll(Fds.data(), Fds.size(), TimeoutMs);
        // Takes every waiting connection; the listening socket is non-blocking, so accept4 fails
        // instead of waiting once there are no more.
        if (Fds[0].revents & POLLIN)
            for (int Fd;
                 (Fd = accept4(Listen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0;) {
                sd_bus* Peer = nullptr;
                sd_bus_new(&Peer);
                sd_bus_set_fd(Peer, Fd, Fd);
                // The role has to be set before the start, since it decides which side of the
                // handshake this end plays.
                sd_bus_set_server(Peer, 1, Id);
                if (sd_bus_start(Peer) >= 0)
                    Add(Peer);
                else
                    sd_bus_unref(Peer);
            }
        // Every bus is processed, whatever poll reported for it: a message may already lie in the
        // connection's own buffer, where the descriptor no longer signals it.
        for (auto It = Buses.begin(); It != Buses.end();) {
            int R = 0;
            // One call does one step of work, so it is repeated until nothing is left to do.
            while ((R = sd_bus_process(*It, nullptr)) > 0) {
            }
            // A negative result, as after a peer has disconnected, drops the connection; erase
            // gives the next element, so the iterator advances only in the other branch.
            if (R < 0) {
                sd_bus_unref(*It);
                It = Buses.erase(It);
            } else {
                ++It;
            }
        }
    }
}

// CPU time of the whole process, so the work of QtDBus's own thread counts as the client's too.
double CpuMicroseconds()
{
    timespec T{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &T);
    return 1e6 * double(T.tv_sec) + double(T.tv_nsec) / 1000.0;
}

// Read by Measure for the server's share. It must name the running server before its calls are
// measured; during the pipe ping-pong it is still 0, as no server has been started.
qint64 ServerPid = 0;

// Median, best and CPU per call of ACalls calls of ACall, after a tenth of them as warm-up, and
// the target of a program call that way (0: none).
void Measure(const char* AName, int ACalls, const std::function<bool()>& ACall,
             int ATargetMicroseconds = 0)
{
    // With 5000 calls, 500 go ahead untimed. A failure among them ends this way of calling with
    // one line, and the program goes on to the next.
    for (int K = 0; K < ACalls / 10; ++K)
        if (!ACall()) {
            std::printf("%-34s failed\n", AName);
            return;
        }
    std::vector<double> Times;
    Times.reserve(std::size_t(ACalls));
    QElapsedTimer Clock;
    // Both CPU readings start after the warm-up and end before the sort, so neither is charged to
    // the calls. The cost of reading the clock for each call is included.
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
    // With 5000 times the median is Times[2500], the upper of the two middle values. The index
    // needs at least one call, which main's minimum of 100 ensures.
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
    // Main calls this before it creates the QCoreApplication, so the fork does not copy a process
    // with Qt's threads running.
    const pid_t Child = fork();
    if (Child == 0) {
        // The child must give up its copy of the writing end: while it held one, its read would
        // not see the end of the pipe and the waitpid below would not return.
        close(There[1]);
        close(Back[0]);
        char C = 0;
        while (read(There[0], &C, 1) == 1 && write(Back[1], &C, 1) == 1) {
        }
        // Leaves without flushing stdio, as the buffer copied by the fork may still hold the
        // parent's first line, which would then be printed twice.
        _exit(0);
    }
    close(There[0]);
    close(Back[1]);
    Measure("pipe ping-pong (no D-Bus)", ACalls, [&] {
        char C = 'x';
        return write(There[1], &C, 1) == 1 && read(Back[0], &C, 1) == 1;
    });
    // Closing the writing end makes the child's read return 0, which ends its loop; only then can
    // it be waited for.
    close(There[1]);
    close(Back[0]);
    waitpid(Child, nullptr, 0);
}

void CallModes(const char* AWhere, const QString& AService, const QString& AConnection, int ACalls)
{
    // Looks up an existing connection by its name; no new one is opened.
    QDBusConnection C(AConnection);
    const QDBusMessage M = QDBusMessage::createMethodCall(AService, QStringLiteral("/floor"),
                                                          QStringLiteral("org.mrlcad.DBusFloor"),
                                                          QStringLiteral("Nothing"));
    const auto Answered = [](const QDBusMessage& AReply) {
        return AReply.type() == QDBusMessage::ReplyMessage;
    };
    const QByteArray Name(AWhere);
    // The target is only printed beside the result and does not affect the measurement.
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
                // Watcher and loop are made anew for each call, so their cost is part of the time.
                // The loop is entered only while the answer is outstanding.
                QDBusPendingCallWatcher W(C.asyncCall(M));
                QEventLoop Loop;
                QObject::connect(&W, &QDBusPendingCallWatcher::finished, &Loop, &QEventLoop::quit);
                if (!W.isFinished())
                    Loop.exec();
                return Answered(W.reply());
            },
            Target);
}

// A blocking sd_bus_call of the member that does nothing, ACalls times.
void SdBusCalls(const char* AWhere, sd_bus* ABus, const char* AService, int ACalls)
{
    const QByteArray Name(AWhere);
    Measure((Name + ", sd_bus_call").constData(), ACalls,
            [&] {
                // Stays null when the call gives no reply, which the unref accepts. Releasing the
                // reply falls within the measured time.
                sd_bus_message* Reply = nullptr;
                const int R = sd_bus_call_method(ABus, AService, "/floor", "org.mrlcad.DBusFloor",
                                                 "Nothing", nullptr, &Reply, "");
                sd_bus_message_unref(Reply);
                return R >= 0;
            },
            Name.startsWith("sd-bus peer") ? 50 : 150);
}

} // namespace

// Without a server mode as first of two arguments the process is the client: it measures the pipe,
// then starts itself as the QtDBus server and after that as the sd-bus server, one at a time, so
// the two do not compete for the processor.
int main(int AArgc, char** AArgv)
{
    if (AArgc == 3 && qstrcmp(AArgv[1], "--serve") == 0)
        return Serve(AArgc, AArgv, QString::fromLocal8Bit(AArgv[2]));
    if (AArgc == 3 && qstrcmp(AArgv[1], "--serve-sd-bus") == 0)
        return ServeSdBus(QString::fromLocal8Bit(AArgv[2]));
    // Without an argument 5000 calls are made; 20 is raised to 100, and so is a text that is no
    // number, which atoi reads as 0.
    const int Calls = AArgc > 1 ? std::max(100, atoi(AArgv[1])) : 5000;
    std::printf("%d calls each\n", Calls);
    PipePingPong(Calls);

    QCoreApplication App(AArgc, AArgv);
    QTemporaryDir Folder;
    const QString Socket = Folder.filePath(QStringLiteral("floor"));
    QProcess Server;
    // Errors of the server go straight to the console, so the first thing to read from it is its
    // ready line.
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
    // A peer connection has no bus daemon and thus no names, hence the empty service.
    CallModes("peer", QString(), Peer.name(), Calls);
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        std::printf("bus: no session bus (run under dbus-run-session)\n");
    else
        CallModes("bus", ServicePrefix + QString::number(Server.processId()),
                  QDBusConnection::sessionBus().name(), Calls);
    // The servers have no way to be asked to quit. Waiting for the end lets the same QProcess
    // start the second server.
    Server.kill();
    Server.waitForFinished();

    // The same floor on sd-bus.
    const QString SdSocket = Folder.filePath(QStringLiteral("floor-sd"));
    Server.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--serve-sd-bus"), SdSocket});
    if (!Server.waitForReadyRead(60000)) {
        std::printf("the sd-bus server did not start\n");
        return 1;
    }
    // The second server is a new process, so its id has to replace the first one's before the next
    // measurement.
    ServerPid = Server.processId();
    sd_bus* SdPeer = nullptr;
    if (sd_bus_new(&SdPeer) < 0 ||
        sd_bus_set_address(SdPeer, (QStringLiteral("unix:path=") + SdSocket).toUtf8().constData()) <
            0 ||
        sd_bus_start(SdPeer) < 0) {
        std::printf("no sd-bus peer connection\n");
        return 1;
    }
    SdBusCalls("sd-bus peer", SdPeer, nullptr, Calls);
    sd_bus_flush_close_unref(SdPeer);
    sd_bus* SdSession = nullptr;
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") &&
        sd_bus_open_user(&SdSession) >= 0) {
        // Must be put together exactly as ServeSdBus does it, with "sd" between prefix and process
        // id.
        const QByteArray Service =
            (ServicePrefix + QStringLiteral("sd") + QString::number(Server.processId())).toUtf8();
        SdBusCalls("sd-bus bus", SdSession, Service.constData(), Calls);
        sd_bus_flush_close_unref(SdSession);
    }
    Server.kill();
    Server.waitForFinished();
    return 0;
}
