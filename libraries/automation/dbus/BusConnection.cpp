/*
 * Drives sd-bus from the Qt event loop in a cycle: a notifier or the timer calls Process, which
 * runs one sd_bus_process step and then either starts the timer at zero for the next step or lets
 * Rearm prepare the next wake-up. Blocking paths such as CallRaw and WaitUntil bypass the cycle
 * and start the timer afterwards, as they may have read messages meant for others. A per-thread
 * registry keeps named connections alive. Ended reports a lost connection once, while Close
 * silences the callbacks before it shuts down. FlushWithin bounds the wait for unsent data with a
 * watcher thread.
 */
#include "libraries/automation/dbus/BusConnection.h"

#include "libraries/automation/dbus/BusTables.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <systemd/sd-bus.h>

#include <poll.h>
#include <sys/socket.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace kvn::bus {

namespace {

// The named connections of this thread.
std::map<QString, std::shared_ptr<TBusConnection>>& Registry()
{
    // One map per thread, so it needs no lock, and Find on one thread does not see a connection
    // registered on another.
    thread_local std::map<QString, std::shared_ptr<TBusConnection>> Connections;
    return Connections;
}

// The connections of a worker thread end with its run, on that thread, while its event
// dispatcher lives: left to the thread's exit, their notifiers and timer went after the
// dispatcher, seen by Qt as on another thread, and a copy that outlived the thread freed them
// at the process's exit on the main thread.
void CloseWithThreadsRun()
{
    thread_local QMetaObject::Connection Watch;
    QThread* Thread = QThread::currentThread();
    const QCoreApplication* App = QCoreApplication::instance();
    // The main thread is left out, as is a thread without a dispatcher, where Pump makes no
    // notifiers. Watch keeps a second connection of the same thread from adding a second handler.
    if (Watch || !App || Thread == App->thread() || !Thread->eventDispatcher())
        return;
    // Emitted on the thread itself, before its dispatcher goes.
    Watch = QObject::connect(
        Thread, &QThread::finished, Thread,
        [] {
            // Watch and Registry() are thread-local, so this handler has to run on the ending
            // thread itself, which the direct connection ensures. Disconnecting keeps a QThread
            // object that is started again from calling this old handler too.
            QObject::disconnect(Watch);
            std::map<QString, std::shared_ptr<TBusConnection>> Ending;
            // The loop runs over a private copy: a callback run by Close may call Disconnect,
            // which would otherwise erase entries from the map being walked.
            std::swap(Ending, Registry());
            for (const auto& [Name, Connection] : Ending)
                Connection->Close();
        },
        Qt::DirectConnection);
}

void Register(const std::shared_ptr<TBusConnection>& AConnection)
{
    // An entry of the same name is replaced, which is how a new session connection takes the place
    // of a dead one; whoever still holds the old one keeps it alive.
    Registry()[AConnection->Name()] = AConnection;
    CloseWithThreadsRun();
}

QString ErrorText(int ACode)
{
    // sd-bus returns errors as negative errno values, so -EINVAL becomes the text of EINVAL.
    return QString::fromLocal8Bit(std::strerror(-ACode));
}

std::uint64_t MonotonicNowUs()
{
    // The same clock as the deadlines of sd_bus_get_timeout, so Rearm may subtract one from the
    // other. 2 s and 500000 ns give 2000500.
    timespec Now{};
    ::clock_gettime(CLOCK_MONOTONIC, &Now);
    return std::uint64_t(Now.tv_sec) * 1000000u + std::uint64_t(Now.tv_nsec) / 1000u;
}

// The bus's own bound on a wait for the daemon.
constexpr int DaemonWaitLimitMs = 25000;

// sd_bus_flush waits without a bound while the other end takes nothing: a watcher thread shuts
// the socket when the flush has not returned in time, which ends the flush with a broken pipe.
class TFlushWatch {
public:
    TFlushWatch(int AFd, int ATimeoutMs)
        : FThread([this, AFd, ATimeoutMs] {
              std::unique_lock Lock(FMutex);
              // The predicate covers a Finish that comes before the watcher starts to wait:
              // FFinished is then already set and the wait returns at once instead of missing the
              // notification.
              if (!FDone.wait_for(Lock, std::chrono::milliseconds(ATimeoutMs),
                                  [this] { return FFinished; })) {
                  ::shutdown(AFd, SHUT_RDWR);
                  FShut = true;
              }
          })
    {}
    TFlushWatch(const TFlushWatch&) = delete;
    TFlushWatch& operator=(const TFlushWatch&) = delete;
    // True when the watcher cut the socket off.
    bool Finish()
    {
        {
            // Must be called once for each watch, since destroying a std::thread that was not
            // joined terminates the program. After the join the watcher is gone, so FShut is read
            // without the lock.
            const std::lock_guard Lock(FMutex);
            FFinished = true;
        }
        FDone.notify_one();
        FThread.join();
        return FShut;
    }

private:
    std::mutex FMutex;
    std::condition_variable FDone;
    bool FFinished = false;
    bool FShut = false;
    // Declared last because the thread starts in the initialiser and uses the members above at
    // once; placed earlier, it could run before the mutex and flags exist.
    std::thread FThread;
};

// TimedOut means the watcher shut the socket, so the connection is of no further use; Closed means
// it was down or failed by itself.
enum class TFlushed {
    Written,
    Closed,
    TimedOut
};

TFlushed FlushWithin(sd_bus* ABus, int ATimeoutMs)
{
    // Gives a negative value when the connection is not open, so callers need not check that
    // first.
    const int Events = sd_bus_get_events(ABus);
    if (Events < 0)
        return TFlushed::Closed;
    // Nothing queued: sd_bus_send wrote it already.
    if (!(Events & POLLOUT))
        return TFlushed::Written;
    // For the daemon the caller's time can just raise the bound: 3000 waits up to 25000 ms and
    // 30000 stays 30000. For a peer the 3000 holds as given.
    const int Limit =
        sd_bus_is_bus_client(ABus) > 0 ? std::max(ATimeoutMs, DaemonWaitLimitMs) : ATimeoutMs;
    TFlushWatch Watch(sd_bus_get_fd(ABus), Limit);
    const int R = sd_bus_flush(ABus);
    // Asked before R is looked at: a flush cut off by the watcher also fails, and would otherwise
    // be reported as Closed. Finish also has to run on every path to join the thread.
    if (Watch.Finish())
        return TFlushed::TimedOut;
    return R < 0 ? TFlushed::Closed : TFlushed::Written;
}

} // namespace

QVariant ReadBasic(sd_bus_message* M, char AType)
{
    // sd_bus_message_read_basic writes through an untyped pointer, and AType decides which member
    // it fills. A 'b' is written as a full int, hence B is not a bool.
    union {
        std::uint8_t Y;
        int B;
        std::int16_t N;
        std::uint16_t Q;
        std::int32_t I;
        std::uint32_t U;
        std::int64_t X;
        std::uint64_t T;
        double D;
        const char* S;
    } V{};
    // Zero means nothing is left to read and a negative value a type mismatch or a broken message;
    // both give an invalid QVariant, which the readers below take as their sign to stop.
    if (sd_bus_message_read_basic(M, AType, &V) <= 0)
        return {};
    switch (AType) {
    case 'y':
        // fromValue keeps the narrow type: a plain uchar, short or ushort would be promoted and
        // stored as an int.
        return QVariant::fromValue(uchar(V.Y));
    case 'b':
        return bool(V.B);
    case 'n':
        return QVariant::fromValue(short(V.N));
    case 'q':
        return QVariant::fromValue(ushort(V.Q));
    case 'i':
        return int(V.I);
    case 'u':
        return uint(V.U);
    case 'x':
        return qlonglong(V.X);
    case 't':
        return qulonglong(V.T);
    case 'd':
        return V.D;
    default:
        // S points into the message, so the text is copied here before the message can be
        // released.
        return QString::fromUtf8(V.S);
    }
}

namespace {

// How deep this thread is in running connections: a connection ended from within its own
// notifier's signal leaves the notifier to the event loop.
thread_local int ProcessingDepth = 0;

struct TProcessing {
    TProcessing() { ++ProcessingDepth; }
    ~TProcessing() { --ProcessingDepth; }
};

void Discard(QObject*& AObject)
{
    if (!AObject)
        return;
    if (ProcessingDepth > 0)
        AObject->deleteLater();
    else
        delete AObject;
    AObject = nullptr;
}

} // namespace

// Owns the match: releasing the slot ends the delivery, so erasing the entry is all Unsubscribe
// has to do. The callback gets this object's address, which is why entries live behind a
// unique_ptr and do not move.
struct TBusConnection::TSubscription {
    sd_bus_slot* Slot = nullptr;
    std::function<void(const QVariantList&)> Handler;
    ~TSubscription() { sd_bus_slot_unref(Slot); }
};

TBusConnection::TBusConnection(sd_bus* ABus, QString AName) : FBus(ABus), FName(std::move(AName)) {}

TBusConnection::~TBusConnection()
{
    // The slots are released while the bus still exists, so that what removing a match may queue
    // is still covered by the flush. After Close the bus is no longer open and the flush is
    // skipped.
    FSubscriptions.clear();
    DropNotifiers();
    if (FBus && sd_bus_is_open(FBus) > 0)
        FlushWithin(FBus, PeerWaitLimitMs);
    sd_bus_close_unref(FBus);
}

QString TBusConnection::SessionName()
{
    return QStringLiteral("session");
}

std::shared_ptr<TBusConnection> TBusConnection::Session(QString* AError)
{
    // A connection that has ended may still stand in the registry; it is passed over here and
    // Register then overwrites it.
    if (auto Found = Find(SessionName()); Found && Found->IsOpen())
        return Found;
    sd_bus* Bus = nullptr;
    const int R = sd_bus_open_user(&Bus);
    if (R < 0) {
        if (AError)
            *AError = ErrorText(R);
        return {};
    }
    auto Connection = std::make_shared<TBusConnection>(Bus, SessionName());
    Register(Connection);
    // Called here and not in the constructor, because Pump uses weak_from_this, which gives
    // nothing until a shared_ptr owns the object.
    Connection->Pump();
    return Connection;
}

std::shared_ptr<TBusConnection> TBusConnection::ConnectPeer(const QString& AAddress,
                                                            QString& AError)
{
    // Shared by all threads, unlike the registry, so a peer name is not given twice in the
    // process. The first one is mrlcad-peer-1, and a failed attempt uses up no number.
    static std::atomic<int> Count{0};
    sd_bus* Bus = nullptr;
    int R = sd_bus_new(&Bus);
    if (R >= 0)
        R = sd_bus_set_address(Bus, AAddress.toUtf8().constData());
    if (R >= 0)
        R = sd_bus_start(Bus);
    if (R < 0) {
        sd_bus_unref(Bus);
        AError = ErrorText(R);
        return {};
    }
    const QString Name = QStringLiteral("mrlcad-peer-%1").arg(++Count);
    auto Connection = std::make_shared<TBusConnection>(Bus, Name);
    Register(Connection);
    Connection->Pump();
    return Connection;
}

std::shared_ptr<TBusConnection> TBusConnection::Find(const QString& AName)
{
    const auto It = Registry().find(AName);
    return It == Registry().end() ? nullptr : It->second;
}

void TBusConnection::Disconnect(const QString& AName)
{
    const auto It = Registry().find(AName);
    if (It == Registry().end())
        return;
    // Held here because erasing the entry may drop the last other reference. The entry goes before
    // Close, so a callback run by Close no longer finds the connection by name.
    const std::shared_ptr<TBusConnection> Connection = It->second;
    Registry().erase(It);
    Connection->Close();
}

bool TBusConnection::IsOpen() const
{
    return FBus && !FEnded && sd_bus_is_open(FBus) > 0;
}

bool TBusConnection::IsBus() const
{
    return sd_bus_is_bus_client(FBus) > 0;
}

QString TBusConnection::UniqueName() const
{
    const char* Unique = nullptr;
    if (!IsBus() || sd_bus_get_unique_name(FBus, &Unique) < 0 || !Unique)
        return QString();
    return QString::fromUtf8(Unique);
}

void TBusConnection::Pump()
{
    // A thread without an event loop (not a QThread) runs its connection only while it waits.
    if (FRead || FEnded || !QCoreApplication::instance() ||
        !QThread::currentThread()->eventDispatcher())
        return;
    const int Fd = sd_bus_get_fd(FBus);
    if (Fd < 0)
        return;
    FRead = new QSocketNotifier(Fd, QSocketNotifier::Read);
    FWrite = new QSocketNotifier(Fd, QSocketNotifier::Write);
    // A socket is writable nearly all the time, so this notifier would fire without end; Rearm
    // turns it on just while sd-bus has output waiting.
    FWrite->setEnabled(false);
    FTimer = new QTimer;
    FTimer->setSingleShot(true);
    // A strong pointer here would make a cycle: the connection keeps the notifiers and they would
    // keep the connection, so it would never be freed.
    const std::weak_ptr<TBusConnection> Weak = weak_from_this();
    const auto Run = [Weak] {
        if (const auto Self = Weak.lock())
            Self->Process();
    };
    QObject::connect(FRead, &QSocketNotifier::activated, FRead, Run);
    QObject::connect(FWrite, &QSocketNotifier::activated, FWrite, Run);
    QObject::connect(FTimer, &QTimer::timeout, FTimer, Run);
    Rearm();
}

void TBusConnection::DropNotifiers()
{
    // The members are cleared before anything is deleted, so code that tests FRead or FTimer does
    // not see an object about to go.
    QObject* Read = std::exchange(FRead, nullptr);
    QObject* Write = std::exchange(FWrite, nullptr);
    QObject* Timer = std::exchange(FTimer, nullptr);
    Discard(Read);
    Discard(Write);
    Discard(Timer);
}

void TBusConnection::Process()
{
    // A handler that runs a local event loop comes back here: the messages that arrive meanwhile
    // wait for the handler to return (the connection runs one message at a time).
    if (FProcessing)
        return;
    const TProcessing Depth;
    // A handler may call Disconnect, which drops the registry's reference; without this one the
    // object could be freed while this method still uses it.
    const std::shared_ptr<TBusConnection> Hold = shared_from_this();
    FProcessing = true;
    // Unread data would keep the notifier firing in an event loop run by a handler. It stays off
    // between the steps of a run too, where the timer drives, until Rearm turns it on again.
    FRead->setEnabled(false);
    SetRunning(true);
    // One step at a time, the event loop running between them (what a call posts, a window it
    // closed, runs before the next call), until sd_bus_process has nothing left to do.
    const int R = sd_bus_process(FBus, nullptr);
    FProcessing = false;
    if (R < 0) {
        Ended();
        return;
    }
    // FTimer is tested again because a handler may have called Close, which drops the notifiers.
    // The lines below then do nothing: FRunning is already false and Rearm returns for want of
    // FRead.
    if (R > 0 && FTimer) {
        FTimer->start(0);
        return;
    }
    SetRunning(false);
    Rearm();
}

void TBusConnection::SetRunning(bool ARunning)
{
    if (FRunning == ARunning)
        return;
    FRunning = ARunning;
    // Called through a copy: the callback may close the connection, which clears FOnRunning and
    // would destroy the function while it runs.
    if (const auto Callback = FOnRunning)
        Callback(ARunning);
}

void TBusConnection::Rearm()
{
    if (!FRead || FEnded || FProcessing)
        return;
    const int Events = sd_bus_get_events(FBus);
    if (Events < 0) {
        // Closed: the timer runs what closing leaves (the end of pending calls, Disconnected).
        FTimer->start(0);
        return;
    }
    FRead->setEnabled(true);
    FWrite->setEnabled((Events & POLLOUT) != 0);
    std::uint64_t Until = 0;
    // The deadline is an absolute time in microseconds, with UINT64_MAX for none.
    if (sd_bus_get_timeout(FBus, &Until) < 0 || Until == UINT64_MAX) {
        FTimer->stop();
        return;
    }
    const std::uint64_t Now = MonotonicNowUs();
    // Rounded up to whole milliseconds: 1500 µs left gives (1500 + 999) / 1000 = 2. Rounding down
    // would wake too early and spin at 0 ms until the deadline. The cap keeps a far deadline
    // within int, and an early wake-up merely arms the timer again.
    FTimer->start(
        Until <= Now ? 0 : int(std::min<std::uint64_t>((Until - Now + 999) / 1000, 1u << 30)));
}

void TBusConnection::Ended()
{
    if (FEnded)
        return;
    FEnded = true;
    if (FRead) {
        FRead->setEnabled(false);
        FWrite->setEnabled(false);
        FTimer->stop();
    }
    SetRunning(false);
    // Taken out of the member before the call, so it can run once at most and may itself set a new
    // callback or close the connection.
    if (auto Callback = std::exchange(FOnDisconnected, {}))
        Callback();
}

void TBusConnection::Close()
{
    // Comes before FOnRunning is cleared, so a listener told that a run began also hears that it
    // ended. FOnDisconnected is cleared unheard: a requested close is not reported as a loss.
    SetRunning(false);
    FOnDisconnected = {};
    FOnRunning = {};
    FSubscriptions.clear();
    DropNotifiers();
    FEnded = true;
    FlushWithin(FBus, PeerWaitLimitMs);
    sd_bus_close(FBus);
}

bool TBusConnection::Flush(int ATimeoutMs, bool* ATimedOut)
{
    if (ATimedOut)
        *ATimedOut = false;
    // An already closed connection gives false with ATimedOut false, so the caller can tell it
    // from a peer that took nothing in time.
    if (!IsOpen())
        return false;
    const TFlushed Result = FlushWithin(FBus, ATimeoutMs);
    if (Result == TFlushed::Written)
        return true;
    if (ATimedOut)
        *ATimedOut = Result == TFlushed::TimedOut;
    // The socket is cut off: the connection's end runs from the event loop.
    if (FTimer)
        FTimer->start(0);
    else
        Ended();
    return false;
}

bool TBusConnection::WaitUntil(const std::function<bool()>& ADone)
{
    // Handlers also run from this loop and may close the connection, so notifiers must be deleted
    // later here as in Process.
    const TProcessing Depth;
    const std::shared_ptr<TBusConnection> Hold = shared_from_this();
    while (!ADone()) {
        int R = sd_bus_process(FBus, nullptr);
        // Called from a handler of this connection: it cannot run until that returns.
        if (R == -EBUSY)
            return ADone();
        if (R < 0) {
            Ended();
            return ADone();
        }
        // A step was done, so ADone is asked again before the next one; the wait below is reached
        // only when nothing is left to process.
        if (R > 0)
            continue;
        // Sets no limit of its own; sd-bus still wakes for the time-outs of pending calls. A
        // signal (EINTR) merely leads to another round.
        R = sd_bus_wait(FBus, UINT64_MAX);
        if (R < 0 && R != -EINTR) {
            Ended();
            return ADone();
        }
    }
    // Messages for others may have been read: the event loop runs them.
    if (FTimer && !FEnded)
        FTimer->start(0);
    return true;
}

bool AppendPlain(sd_bus_message* M, const QVariant& V)
{
    // Types are compared exactly and not converted: a QVariant holding a short is refused,
    // although toInt would work, so the signature sent is the one the caller chose.
    const QMetaType T = V.metaType();
    if (T == QMetaType::fromType<int>()) {
        const std::int32_t I = V.toInt();
        return sd_bus_message_append_basic(M, 'i', &I) >= 0;
    }
    if (T == QMetaType::fromType<uint>()) {
        const std::uint32_t U = V.toUInt();
        return sd_bus_message_append_basic(M, 'u', &U) >= 0;
    }
    if (T == QMetaType::fromType<qlonglong>()) {
        const std::int64_t X = V.toLongLong();
        return sd_bus_message_append_basic(M, 'x', &X) >= 0;
    }
    if (T == QMetaType::fromType<bool>()) {
        // An int on purpose: sd-bus reads a whole int through the pointer for 'b', more than a
        // bool holds.
        const int B = V.toBool();
        return sd_bus_message_append_basic(M, 'b', &B) >= 0;
    }
    if (T == QMetaType::fromType<double>()) {
        const double D = V.toDouble();
        return sd_bus_message_append_basic(M, 'd', &D) >= 0;
    }
    if (T == QMetaType::fromType<QString>())
        return sd_bus_message_append_basic(M, 's', V.toString().toUtf8().constData()) >= 0;
    if (T == QMetaType::fromType<TBusPath>())
        return sd_bus_message_append_basic(M, 'o', V.value<TBusPath>().Path.toUtf8().constData()) >=
               0;
    const bool Paths = T == QMetaType::fromType<QList<TBusPath>>();
    if (Paths || T == QMetaType::fromType<QStringList>()) {
        // Opened for an empty list too, which sends an empty array and not a missing argument. A
        // failure part way leaves the message unfinished, so the caller has to drop it.
        if (sd_bus_message_open_container(M, 'a', Paths ? "o" : "s") < 0)
            return false;
        QStringList Items;
        if (Paths)
            for (const TBusPath& P : V.value<QList<TBusPath>>())
                Items.append(P.Path);
        else
            Items = V.toStringList();
        for (const QString& Item : Items)
            if (sd_bus_message_append_basic(M, Paths ? 'o' : 's', Item.toUtf8().constData()) < 0)
                return false;
        return sd_bus_message_close_container(M) >= 0;
    }
    return false;
}

namespace {

QVariant ReadPlainOne(sd_bus_message* M)
{
    char Type = 0;
    const char* Contents = nullptr;
    if (sd_bus_message_peek_type(M, &Type, &Contents) <= 0)
        return {};
    // Arrays, variants, structs and dictionary entries are entered and read by recursion. A
    // variant gives the value inside it, "as" a QStringList and the rest a QVariantList, so
    // "a{sv}" comes out as a list of two-item lists.
    if (Type == 'a' || Type == 'v' || Type == 'r' || Type == 'e') {
        if (sd_bus_message_enter_container(M, Type, Contents) < 0)
            return {};
        QVariantList Items;
        // With false the question is about the end of this container; ReadPlain passes true and
        // asks about the whole message.
        while (sd_bus_message_at_end(M, false) == 0) {
            QVariant Item = ReadPlainOne(M);
            if (!Item.isValid())
                break;
            Items.append(Item);
        }
        sd_bus_message_exit_container(M);
        if (Type == 'v')
            return Items.value(0);
        if (Type == 'a' && Contents && Contents == std::string_view("s")) {
            QStringList Texts;
            for (const QVariant& Item : Items)
                Texts.append(Item.toString());
            return Texts;
        }
        return Items;
    }
    return ReadBasic(M, Type);
}

} // namespace

QVariantList ReadPlain(sd_bus_message* M)
{
    QVariantList Values;
    while (sd_bus_message_at_end(M, true) == 0) {
        QVariant Value = ReadPlainOne(M);
        if (!Value.isValid())
            break;
        Values.append(Value);
    }
    return Values;
}

void TBusConnection::QueueRelease(const QString& AService, const QString& APath)
{
    // Just stores the path, since this may run on any thread while the bus belongs to one; the
    // lock guards the map against SendQueuedReleases.
    const std::lock_guard<std::mutex> Lock(FReleaseLock);
    FReleases[AService].append(APath);
}

void TBusConnection::SendQueuedReleases()
{
    std::map<QString, QStringList> Releases;
    {
        const std::lock_guard<std::mutex> Lock(FReleaseLock);
        if (FReleases.empty())
            return;
        // Takes the whole queue under the lock and sends without it, so other threads can go on
        // queueing. On an ended connection the batch is dropped and the queue does not grow.
        std::swap(Releases, FReleases);
    }
    if (FEnded || !FBus)
        return;
    // Well below the size of a message the server reads.
    constexpr qsizetype PathsPerMessage = 10000;
    const QByteArray Interface = (BusPrefix() + QStringLiteral(".Automation.Host")).toUtf8();
    for (const auto& [Service, Paths] : Releases) {
        const QByteArray Name = Service.toUtf8();
        // 25000 paths go out as three messages of 10000, 10000 and 5000. When one cannot be built,
        // it is skipped and the next is still tried.
        for (qsizetype First = 0; First < Paths.size(); First += PathsPerMessage) {
            sd_bus_message* Message = nullptr;
            int R = sd_bus_message_new_method_call(
                FBus, &Message, Service.isEmpty() ? nullptr : Name.constData(), "/Application",
                Interface.constData(), "ReleaseObjects");
            if (R >= 0)
                R = sd_bus_message_open_container(Message, 'a', "o");
            for (qsizetype K = First; R >= 0 && K < std::min(Paths.size(), First + PathsPerMessage);
                 ++K)
                R = sd_bus_message_append_basic(Message, 'o', Paths[K].toUtf8().constData());
            if (R >= 0)
                R = sd_bus_message_close_container(Message);
            if (R >= 0)
                R = sd_bus_message_set_expect_reply(Message, 0);
            if (R >= 0)
                sd_bus_send(FBus, Message, nullptr);
            sd_bus_message_unref(Message);
        }
    }
}

TBusReply TBusConnection::CallRaw(const QString& AService, const QString& APath,
                                  const QString& AInterface, const QString& AMember,
                                  const QVariantList& AArgs, int ATimeoutMs)
{
    // Goes first so that the releases are sent ahead of the call on the same connection.
    SendQueuedReleases();
    TBusReply Result;
    sd_bus_message* Call = nullptr;
    const QByteArray Service = AService.toUtf8();
    int R = sd_bus_message_new_method_call(
        FBus, &Call, AService.isEmpty() ? nullptr : Service.constData(), APath.toUtf8().constData(),
        AInterface.toUtf8().constData(), AMember.toUtf8().constData());
    for (qsizetype K = 0; R >= 0 && K < AArgs.size(); ++K)
        if (!AppendPlain(Call, AArgs[K]))
            R = -EINVAL;
    sd_bus_message* Reply = nullptr;
    sd_bus_error Error = SD_BUS_ERROR_NULL;
    // sd-bus counts in microseconds and takes 0 as its default bound, so -1 and 0 both mean the
    // default, and 1500 becomes 1500000.
    if (R >= 0)
        R = sd_bus_call(FBus, Call, ATimeoutMs < 0 ? 0 : std::uint64_t(ATimeoutMs) * 1000u, &Error,
                        &Reply);
    if (R < 0) {
        // ErrorName gets a text on every failure, even where sd-bus set none, because IsError
        // looks at nothing else. The message then comes from the errno value.
        Result.ErrorName = sd_bus_error_is_set(&Error)
                               ? QString::fromUtf8(Error.name)
                               : QStringLiteral("org.freedesktop.DBus.Error.Disconnected");
        Result.ErrorMessage = Error.message ? QString::fromUtf8(Error.message) : ErrorText(R);
    } else {
        Result.Values = ReadPlain(Reply);
    }
    sd_bus_error_free(&Error);
    sd_bus_message_unref(Reply);
    sd_bus_message_unref(Call);
    // The blocking call may have moved other messages into sd-bus's own queue, where the socket
    // notifier does not see them; the timer makes Process run them.
    if (FTimer && !FEnded)
        FTimer->start(0);
    return Result;
}

int TBusConnection::Subscribe(const QString& ASender, const QString& APath,
                              const QString& AInterface, const QString& AMember,
                              std::function<void(const QVariantList&)> AHandler)
{
    QString Sender;
    if (IsBus() && !ASender.isEmpty()) {
        Sender = ASender;
        // A signal carries its sender's unique name.
        if (!ASender.startsWith(u':')) {
            const TBusReply Owner = CallRaw(
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetNameOwner"), {ASender});
            // Without an owner the name itself stays in the match. The owner is asked for just
            // once, here. On a peer connection Sender stays empty and any sender matches.
            if (!Owner.IsError())
                Sender = Owner.Values.value(0).toString();
        }
    }
    auto Entry = std::make_unique<TSubscription>();
    Entry->Handler = std::move(AHandler);
    const auto Callback = [](sd_bus_message* AMessage, void* AUser, sd_bus_error*) -> int {
        // A copy: the handler may unsubscribe.
        const std::function<void(const QVariantList&)> Handler =
            static_cast<TSubscription*>(AUser)->Handler;
        if (Handler)
            Handler(ReadPlain(AMessage));
        return 0;
    };
    const QByteArray S = Sender.toUtf8(), P = APath.toUtf8(), I = AInterface.toUtf8(),
                     M = AMember.toUtf8();
    if (sd_bus_match_signal(FBus, &Entry->Slot, Sender.isEmpty() ? nullptr : S.constData(),
                            P.isEmpty() ? nullptr : P.constData(),
                            I.isEmpty() ? nullptr : I.constData(),
                            M.isEmpty() ? nullptr : M.constData(), Callback, Entry.get()) < 0)
        return 0;
    // Counted up before use, so the first id is 1 and 0 stays free to mean failure.
    const int Id = ++FNextSubscription;
    FSubscriptions[Id] = std::move(Entry);
    Pump();
    return Id;
}

int TBusConnection::Subscribe(const QString& ASender, const QString& APath,
                              const QString& AInterface, const QString& AMember,
                              std::function<void()> AHandler)
{
    return Subscribe(ASender, APath, AInterface, AMember,
                     std::function<void(const QVariantList&)>(
                         [Handler = std::move(AHandler)](const QVariantList&) {
                             if (Handler)
                                 Handler();
                         }));
}

void TBusConnection::Unsubscribe(int AId)
{
    FSubscriptions.erase(AId);
}

} // namespace kvn::bus
