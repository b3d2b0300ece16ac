#pragma once
// A connection of sd-bus (the session bus or a peer socket) with its messages run from the Qt
// event loop of the thread that made it: a socket notifier on the connection's descriptor and a
// single-shot timer for its time-out call sd_bus_process until it has nothing left to do. A
// connection is used by one thread only; each thread has its own session connection. Named
// connections stay open until Disconnect, like a bus client's named connections.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <mutex>

struct sd_bus;
struct sd_bus_message;
class QSocketNotifier;
class QTimer;

namespace kvn::bus {

// A reply read without the generated tables: the error's name and text, else the values
// (i u x n q y b d s as QVariant of their type, o as its path text, arrays as lists).
struct TBusReply {
    QString ErrorName;
    QString ErrorMessage;
    QVariantList Values;
    bool IsError() const { return !ErrorName.isEmpty(); }
};

// An object path among the arguments of CallRaw.
struct TBusPath {
    QString Path;
};

class TBusConnection : public std::enable_shared_from_this<TBusConnection> {
public:
    // Takes a started connection.
    TBusConnection(sd_bus* ABus, QString AName);
    ~TBusConnection();
    TBusConnection(const TBusConnection&) = delete;
    TBusConnection& operator=(const TBusConnection&) = delete;

    // The thread's session bus ("session"); nullptr with AError when there is none.
    static std::shared_ptr<TBusConnection> Session(QString* AError = nullptr);
    // A new connection to a peer socket ("unix:path=...,guid=..."), named "mrlcad-peer-<n>".
    static std::shared_ptr<TBusConnection> ConnectPeer(const QString& AAddress, QString& AError);
    static std::shared_ptr<TBusConnection> Find(const QString& AName);
    // Closes a named connection; objects that still name it see it closed.
    static void Disconnect(const QString& AName);
    static QString SessionName();

    sd_bus* Bus() const { return FBus; }
    const QString& Name() const { return FName; }
    bool IsOpen() const;
    // Whether this is a bus (names, a daemon) rather than a peer.
    bool IsBus() const;
    // The unique name on the bus ("" for a peer).
    QString UniqueName() const;

    // Runs incoming messages from the event loop (once; without a Qt application nothing).
    void Pump();
    // After a blocking wait took messages off the socket: the event loop runs them soon.
    void Rearm();
    // Once, when the other end is gone (from the event loop or a wait).
    void OnDisconnected(std::function<void()> ACallback) { FOnDisconnected = std::move(ACallback); }
    // True when the event loop takes up the connection's messages, false once it has nothing
    // left to run (or ends): the messages of a run come one pass of the event loop apart, and
    // whoever serves them can treat the run as one.
    void OnRunning(std::function<void(bool ARunning)> ACallback)
    {
        FOnRunning = std::move(ACallback);
    }
    void Close();

    // Writes out what waits to be sent, waiting at most ATimeoutMs on the other end (the bus
    // daemon at least the bus's own bound): a peer that takes nothing in that time is cut off
    // and the connection ends, so no client holds the thread. True when all was written.
    bool Flush(int ATimeoutMs, bool* ATimedOut = nullptr);

    // Runs the connection until ADone holds or the connection ends; false when it ended first.
    bool WaitUntil(const std::function<bool()>& ADone);

    // A call with plain arguments (int i, uint u, qlonglong x, bool b, double d, QString s,
    // QStringList as, TBusPath o, QList<TBusPath> ao). ATimeoutMs -1: the default bound.
    TBusReply CallRaw(const QString& AService, const QString& APath, const QString& AInterface,
                      const QString& AMember, const QVariantList& AArgs = {}, int ATimeoutMs = -1);

    // A wrapper of AService no copy of its object refers to any more, from any thread: released
    // by SendQueuedReleases, which every call sent on this connection runs first.
    void QueueRelease(const QString& AService, const QString& APath);
    // The queued releases as Host.ReleaseObjects messages, no answer asked for (this
    // connection's thread).
    void SendQueuedReleases();

    // A signal heard from the event loop; the sender a bus name (resolved to its owner) or ""
    // for any. Returns an id for Unsubscribe, 0 when the match could not be added.
    int Subscribe(const QString& ASender, const QString& APath, const QString& AInterface,
                  const QString& AMember, std::function<void()> AHandler);
    // The same with the signal's values as ReadPlain gives them.
    int Subscribe(const QString& ASender, const QString& APath, const QString& AInterface,
                  const QString& AMember, std::function<void(const QVariantList&)> AHandler);
    void Unsubscribe(int AId);

private:
    struct TSubscription;
    void Process();
    void Ended();
    void DropNotifiers();
    void SetRunning(bool ARunning);

    sd_bus* FBus = nullptr;
    QString FName;
    QSocketNotifier* FRead = nullptr;
    QSocketNotifier* FWrite = nullptr;
    QTimer* FTimer = nullptr;
    bool FEnded = false;
    bool FProcessing = false;
    bool FRunning = false;
    std::function<void()> FOnDisconnected;
    std::function<void(bool)> FOnRunning;
    std::map<int, std::unique_ptr<TSubscription>> FSubscriptions;
    int FNextSubscription = 0;
    std::mutex FReleaseLock;
    std::map<QString, QStringList> FReleases;
};

// How long a connection waits on its other end to take what it was sent, at most.
constexpr int PeerWaitLimitMs = 3000;

// Appends plain arguments as CallRaw takes them; false for a value of another type.
bool AppendPlain(sd_bus_message* AMessage, const QVariant& AValue);
// The basic value of type AType at the read position as TBusReply has it; invalid when the
// message has none of that type there.
QVariant ReadBasic(sd_bus_message* AMessage, char AType);
// Reads the remaining top-level values of a message as TBusReply has them.
QVariantList ReadPlain(sd_bus_message* AMessage);

} // namespace kvn::bus

Q_DECLARE_METATYPE(kvn::bus::TBusPath)
