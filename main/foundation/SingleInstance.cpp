#include "foundation/SingleInstance.h"

#include "foundation/LogMessages.h"
#include "foundation/Paths.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStringDecoder>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <optional>

namespace {

constexpr char RequestMagic[] = "MRLI";
constexpr char AnswerMagic[] = "MRLA";
constexpr quint32 FrameVersion = 1;
constexpr qsizetype HeaderSize = 12;
// Far above any real command line; only keeps a damaged length from reserving memory.
constexpr quint32 MaxPayload = 64u << 20;
// A connection that has not sent its frame by then is dropped.
constexpr int FrameTimeoutMs = 30000;
// How long a start waits for a locked instance to listen before it runs on its own.
constexpr int ListenWaitMs = 5000;

bool SameUser(const struct stat& st)
{
    return st.st_uid == ::geteuid();
}

bool IsPrivateFolder(const QByteArray& path)
{
    struct stat st {};
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && SameUser(st) &&
           (st.st_mode & 077) == 0;
}

TPeerUidReader& PeerUidReader()
{
    static TPeerUidReader reader;
    return reader;
}

bool PeerIsSameUser(QLocalSocket& socket)
{
    const int fd = int(socket.socketDescriptor());
    if (PeerUidReader()) {
        const std::optional<uid_t> uid = PeerUidReader()(fd);
        return uid && *uid == ::geteuid();
    }
    struct ucred cred {};
    socklen_t size = sizeof cred;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0 && cred.uid == ::geteuid();
}

quint32 ReadNumber(const QByteArray& data, qsizetype at)
{
    return qFromBigEndian<quint32>(data.constData() + at);
}

void AppendNumber(QByteArray& data, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    data.append(bytes, 4);
}

// A hand-over that came in and waits for the idle release.
struct TConnection {
    QPointer<QLocalSocket> Socket;
    QByteArray Data;
    QStringList Params;
    bool Complete = false;
};

class TInstance {
public:
    TInstance(int lockFd, std::unique_ptr<QLocalServer> server)
        : FLockFd(lockFd), FServer(std::move(server))
    {
        if (FServer)
            QObject::connect(FServer.get(), &QLocalServer::newConnection, FServer.get(),
                             [this] { Accept(); });
    }

    ~TInstance()
    {
        for (auto& connection : FConnections)
            if (connection.Socket)
                delete connection.Socket.data();
        if (FServer)
            FServer->close();
        FServer.reset();
        if (FLockFd >= 0)
            ::close(FLockFd);
    }

    // Answers every complete hand-over and returns their parameters in the order they came.
    std::deque<QStringList> TakeReady()
    {
        std::deque<QStringList> ready;
        for (auto it = FConnections.begin(); it != FConnections.end();) {
            QLocalSocket* socket = it->Socket;
            if (!socket || !it->Complete) {
                it = socket ? it + 1 : FConnections.erase(it);
                continue;
            }
            ready.push_back(it->Params);
            it = FConnections.erase(it);
            socket->disconnect();
            socket->write(AnswerMagic, 4);
            socket->flush();
            // Closing waits until the answer is written.
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            socket->disconnectFromServer();
            if (socket->state() == QLocalSocket::UnconnectedState)
                socket->deleteLater();
        }
        return ready;
    }

private:
    void Accept()
    {
        while (QLocalSocket* socket = FServer->nextPendingConnection()) {
            if (!PeerIsSameUser(*socket)) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            FConnections.push_back(TConnection{socket, {}, {}, false});
            QObject::connect(socket, &QLocalSocket::readyRead, socket,
                             [this, socket] { Read(socket); });
            QObject::connect(socket, &QLocalSocket::disconnected, socket, [this, socket] {
                // A hand-over whose sender has gone is not delivered: it ends without an answer.
                Drop(socket);
            });
            QTimer::singleShot(FrameTimeoutMs, socket, [this, socket] {
                if (TConnection* c = Find(socket); c && !c->Complete)
                    Drop(socket);
            });
            Read(socket);
        }
    }

    TConnection* Find(QLocalSocket* socket)
    {
        for (auto& connection : FConnections)
            if (connection.Socket == socket)
                return &connection;
        return nullptr;
    }

    void Read(QLocalSocket* socket)
    {
        TConnection* connection = Find(socket);
        if (!connection)
            return;
        connection->Data += socket->readAll();
        if (connection->Data.isEmpty())
            return;
        switch (DecodeInstanceFrame(connection->Data, connection->Params)) {
        case TInstanceFrameState::NeedMore:
            if (!connection->Complete)
                return;
            [[fallthrough]]; // bytes after a complete frame
        case TInstanceFrameState::Invalid:
            LogMessage(QStringLiteral("Invalid instance message ignored"));
            Drop(socket);
            return;
        case TInstanceFrameState::Complete:
            if (connection->Complete) {
                Drop(socket);
                return;
            }
            connection->Complete = true;
            connection->Data.clear();
            return;
        }
    }

    void Drop(QLocalSocket* socket)
    {
        for (auto it = FConnections.begin(); it != FConnections.end(); ++it)
            if (it->Socket == socket) {
                FConnections.erase(it);
                break;
            }
        socket->disconnect();
        socket->abort();
        socket->deleteLater();
    }

    int FLockFd;
    std::unique_ptr<QLocalServer> FServer;
    std::deque<TConnection> FConnections;
};

std::unique_ptr<TInstance> Instance;
TInstanceParamsHandler ParamsHandler;

// The instance file, opened for its lock. Raises when it cannot be opened.
int OpenLockFile(const String& lockFile)
{
    const QByteArray path = QFile::encodeName(lockFile);
    // Close-on-exec: a started program must not keep the lock after this one ends.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        throw EInOutError(QStringLiteral("Cannot open the instance lock %1: %2")
                              .arg(lockFile, qt_error_string()));
    return fd;
}

// Takes the lock of the open instance file; false while another process holds it.
bool TryLock(int fd)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return false;
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    if (::ftruncate(fd, 0) != 0 || ::write(fd, pid.constData(), size_t(pid.size())) < 0) {
        // The pid in the file is only information for people; the lock is what counts.
    }
    return true;
}

// Wakes a waiting start when the instance folder changes: the running instance's socket
// appears, or its lock file is closed as it ends. Made only when a start has to wait, and
// followed by one more look before the first wait, so that nothing that happens between a look
// and the wait is missed. (Closing a watch costs the kernel a grace period, up to 20 ms: a start
// that takes the lock at once makes none.)
class TInstanceFolderWatch {
public:
    explicit TInstanceFolderWatch(const String& folder)
        : FFd(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK))
    {
        if (FFd >= 0 && ::inotify_add_watch(FFd, QFile::encodeName(folder).constData(),
                                            IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE) < 0) {
            ::close(FFd);
            FFd = -1;
        }
    }
    ~TInstanceFolderWatch()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    TInstanceFolderWatch(const TInstanceFolderWatch&) = delete;
    TInstanceFolderWatch& operator=(const TInstanceFolderWatch&) = delete;

    // Until the folder changes, at most AMs. The socket file appears at its bind, a moment
    // before its listen: a look in that moment sees no listener and no later change, so a wait
    // is also bounded by a short step. Without a watch (no inotify left for this user) the
    // step is all there is.
    void Wait(int AMs)
    {
        const int step = std::min(AMs, 20);
        if (FFd < 0) {
            QThread::msleep(unsigned(step));
            return;
        }
        struct pollfd p = {FFd, POLLIN, 0};
        if (::poll(&p, 1, step) <= 0)
            return;
        char events[4096];
        while (::read(FFd, events, sizeof events) > 0) {
        }
    }

private:
    int FFd;
};

enum class THandOver {
    Delivered,
    NoListener,
    Lost
};

THandOver HandOver(const String& socketFile, const QByteArray& frame)
{
    QLocalSocket socket;
    socket.connectToServer(socketFile);
    if (!socket.waitForConnected(1000))
        return THandOver::NoListener;
    if (!PeerIsSameUser(socket))
        return THandOver::NoListener;
    socket.write(frame);
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(-1))
            return THandOver::Lost;
    // The first instance answers from its idle handler, however long it is busy; a closed
    // connection means it ended or refused the frame.
    QByteArray answer;
    while (answer.size() < 4) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(-1))
            return THandOver::Lost;
        answer += socket.read(4 - answer.size());
    }
    return answer == QByteArray(AnswerMagic, 4) ? THandOver::Delivered : THandOver::Lost;
}

bool BecomeFirst(int lockFd, const String& socketFile)
{
    QLocalServer::removeServer(socketFile);
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(socketFile)) {
        LogMessage(QStringLiteral("Other starts cannot hand over their files: %1 (%2)")
                       .arg(server->errorString(), socketFile));
        server.reset();
    }
    Instance = std::make_unique<TInstance>(lockFd, std::move(server));
    return false;
}

} // namespace

String InstanceName()
{
    return QFileInfo(ProgramFileName()).fileName().toUpper();
}

String InstanceDisplay()
{
    const String wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    const String x11 = qEnvironmentVariable("DISPLAY");
    const bool waylandPlatform = qgetenv("QT_QPA_PLATFORM").startsWith("wayland");
    String display = waylandPlatform && !wayland.isEmpty() ? wayland
                     : !x11.isEmpty()                      ? x11
                                                           : wayland;
    return display.replace(QLatin1Char('/'), QLatin1Char('_'));
}

String InstanceRuntimeFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && runtime.startsWith('/') && IsPrivateFolder(runtime))
        return QFile::decodeName(runtime);
    const String folder =
        QDir::tempPath() + QStringLiteral("/mrlcad-%1").arg(qulonglong(::geteuid()));
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        throw EInOutError(
            QStringLiteral("Cannot create the folder %1: %2").arg(folder, qt_error_string()));
    // Never a link or a folder someone else made: the lock and the socket go in it.
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || !SameUser(st))
        throw EInOutError(QStringLiteral("The folder %1 does not belong to this user").arg(folder));
    if ((st.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0)
        throw EInOutError(QStringLiteral("The folder %1 is open to other users").arg(folder));
    return folder;
}

QStringList AbsoluteInstanceParams(const QStringList& params)
{
    QStringList result;
    for (const String& param : params) {
        const QFileInfo info(param);
        result << (!param.isEmpty() && info.isRelative() && info.exists() ? info.absoluteFilePath()
                                                                          : param);
    }
    return result;
}

QByteArray EncodeInstanceFrame(const QStringList& params)
{
    QByteArray payload;
    AppendNumber(payload, quint32(params.size()));
    for (const String& param : params) {
        const QByteArray bytes = param.toUtf8();
        AppendNumber(payload, quint32(bytes.size()));
        payload += bytes;
    }
    QByteArray frame(RequestMagic, 4);
    AppendNumber(frame, FrameVersion);
    AppendNumber(frame, quint32(payload.size()));
    return frame + payload;
}

TInstanceFrameState DecodeInstanceFrame(const QByteArray& data, QStringList& params)
{
    const qsizetype known = qMin<qsizetype>(data.size(), 4);
    if (data.left(known) != QByteArray(RequestMagic, known))
        return TInstanceFrameState::Invalid;
    if (data.size() < HeaderSize)
        return TInstanceFrameState::NeedMore;
    const quint32 payloadSize = ReadNumber(data, 8);
    if (ReadNumber(data, 4) != FrameVersion || payloadSize > MaxPayload || payloadSize < 4)
        return TInstanceFrameState::Invalid;
    if (data.size() < HeaderSize + qsizetype(payloadSize))
        return TInstanceFrameState::NeedMore;
    if (data.size() > HeaderSize + qsizetype(payloadSize))
        return TInstanceFrameState::Invalid;
    qsizetype at = HeaderSize;
    const qsizetype end = data.size();
    const quint32 count = ReadNumber(data, at);
    at += 4;
    QStringList result;
    for (quint32 i = 0; i < count; ++i) {
        if (end - at < 4)
            return TInstanceFrameState::Invalid;
        const quint32 length = ReadNumber(data, at);
        at += 4;
        if (qsizetype(length) > end - at)
            return TInstanceFrameState::Invalid;
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const String text = decoder(QByteArrayView(data.constData() + at, length));
        if (decoder.hasError() || text.contains(QChar(0)))
            return TInstanceFrameState::Invalid;
        result << text;
        at += length;
    }
    if (at != end)
        return TInstanceFrameState::Invalid;
    params = result;
    return TInstanceFrameState::Complete;
}

bool CheckSingleInstance()
{
    QStringList params = QCoreApplication::arguments();
    if (!params.isEmpty())
        params.removeFirst();
    const String display = InstanceDisplay();
    return CheckSingleInstance(
        display.isEmpty() ? InstanceName() : InstanceName() + QLatin1Char('@') + display, params);
}

bool CheckSingleInstance(const String& name, const QStringList& params)
{
    if (Instance)
        return false;
    String folder;
    try {
        folder = InstanceRuntimeFolder();
    } catch (const Exception& e) {
        LogMessage(QStringLiteral("Running without single-instance check: ") + e.Message());
        return false;
    }
    const String base = folder + u'/' + name;
    const String lockFile = base + QStringLiteral(".lock");
    const String socketFile = base + QStringLiteral(".socket");
    const QByteArray frame = EncodeInstanceFrame(AbsoluteInstanceParams(params));
    int lockFd = -1;
    try {
        lockFd = OpenLockFile(lockFile);
    } catch (const Exception& e) {
        LogMessage(QStringLiteral("Running without single-instance check: ") + e.Message());
        return false;
    }
    // The file stays open between the looks: closing it here would wake this start's own watch.
    std::optional<TInstanceFolderWatch> watch;
    QElapsedTimer waited;
    waited.start();
    int lost = 0;
    for (;;) {
        if (TryLock(lockFd))
            return BecomeFirst(lockFd, socketFile);
        switch (HandOver(socketFile, frame)) {
        case THandOver::Delivered:
            ::close(lockFd);
            return true;
        case THandOver::Lost:
            // The running instance ended meanwhile: try again, perhaps as the first. One that
            // keeps refusing the frame is given up, so that the files still open here.
            if (++lost > 3) {
                ::close(lockFd);
                LogMessage(QStringLiteral("The running instance refused the hand-over; starting "
                                          "on its own"));
                return false;
            }
            break;
        case THandOver::NoListener: {
            // Locked but not listening yet (starting) or no longer (ending): the next look
            // comes when its socket appears or its lock goes, not after a fixed step.
            const qint64 left = ListenWaitMs - waited.elapsed();
            if (left <= 0) {
                ::close(lockFd);
                LogMessage(QStringLiteral("The running instance does not answer; starting on "
                                          "its own"));
                return false;
            }
            if (!watch) {
                // Watched from now on; the next look sees what came before.
                watch.emplace(folder);
                break;
            }
            watch->Wait(int(left));
            break;
        }
        }
    }
}

void ReleaseInstanceSemaphore()
{
    if (!Instance)
        return;
    const std::deque<QStringList> ready = Instance->TakeReady();
    // A copy: the receiver may register another one or close the instance.
    const TInstanceParamsHandler handler = ParamsHandler;
    for (const QStringList& params : ready) {
        if (!handler) {
            LogMessage(QStringLiteral("Parameters of another start dropped: no receiver"));
            continue;
        }
        auto list = std::make_unique<TStringList>();
        for (const String& param : params)
            list->Add(param);
        handler(std::move(list));
    }
}

void CloseInstanceSemaphore()
{
    Instance.reset();
}

bool LocalPeerIsSameUser(QLocalSocket& socket)
{
    return PeerIsSameUser(socket);
}

void SetPeerUidReader(TPeerUidReader reader)
{
    PeerUidReader() = std::move(reader);
}

void SetInstanceParamsHandler(TInstanceParamsHandler handler)
{
    ParamsHandler = std::move(handler);
}

bool HasInstanceParamsHandler()
{
    return bool(ParamsHandler);
}
