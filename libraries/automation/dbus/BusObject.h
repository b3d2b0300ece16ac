#pragma once
// A remote automation object: a connection (the session bus or a peer socket), the service that
// owns the object and its path. Calls go by the generated tables; a failure throws the
// EOleException the server answered, a dropped server one with E_UNEXPECTED at once. Calls can
// be sent in a run without waiting for each answer (Send); the answers are read in order.

#include "libraries/automation/abi/KvnSafe.h"
#include "libraries/automation/dbus/BusConnection.h"
#include "platform/automation/LateBinding.h"

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <type_traits>

namespace kvn::bus {

// A call sent and not answered yet. Result waits for the answer (running the connection) and
// gives the out-values in order, the result last, or throws the call's EOleException.
class TBusPendingCall {
public:
    TBusPendingCall() = default;
    QVariantList Result() const;
    bool IsAnswered() const;

private:
    friend class TKvnBusObject;
    struct TState;
    std::shared_ptr<TState> FState;
};

// A pending call of a generated proxy: Result gives the member's typed result.
template <class T> class TBusPending {
public:
    TBusPending() = default;
    TBusPending(TBusPendingCall ACall, std::function<T(const QVariantList&)> ARead)
        : FCall(std::move(ACall)), FRead(std::move(ARead))
    {}
    T Result() const { return FRead(FCall.Result()); }

private:
    TBusPendingCall FCall;
    std::function<T(const QVariantList&)> FRead;
};

template <> class TBusPending<void> {
public:
    TBusPending() = default;
    explicit TBusPending(TBusPendingCall ACall) : FCall(std::move(ACall)) {}
    void Result() const { FCall.Result(); }

private:
    TBusPendingCall FCall;
};

// Calls at most this many unanswered on one connection in a pipelined run: the answers of a
// window fill the socket's buffers, not more.
inline constexpr int PipelineWindow = 256;

// Every collection also answers interface "Collection": Count, Range(start, count) (the items as
// objects, at most CollectionRangeLimit a call) and Ids (the handles of all items).
inline constexpr int CollectionRangeLimit = 1000;

// A pipelined run: ASend(k) sends call k (a TBusPending<T>, from a proxy's Send_ member), at
// most AWindow are unanswered, and AReceive(k, result) takes the results in call order. A failed
// call throws its EOleException where its answer is read; the calls after it are dropped.
template <class T, class FSend, class FReceive>
void Pipeline(int ACount, FSend&& ASend, FReceive&& AReceive, int AWindow = PipelineWindow)
{
    std::deque<TBusPending<T>> Open;
    int Next = 0;
    for (int K = 0; K < ACount; ++K) {
        while (Next < ACount && Next - K < std::max(1, AWindow))
            Open.push_back(ASend(Next++));
        TBusPending<T> Current = std::move(Open.front());
        Open.pop_front();
        if constexpr (std::is_void_v<T>) {
            Current.Result();
            AReceive(K);
        } else {
            AReceive(K, Current.Result());
        }
    }
}

class TKvnBusObject {
public:
    TKvnBusObject() = default;
    // AConnectionName: a connection of TBusConnection (the session's or a peer's).
    TKvnBusObject(const QString& AConnectionName, const QString& AService, const QString& APath);
    // An object an answer handed out: the server keeps its wrapper ("/w/<n>") for this client
    // until the last copy of the object is gone, then it is released with the next call sent on
    // the connection (one message for all released since, nothing waited for).
    static TKvnBusObject Received(const QString& AConnectionName, const QString& AService,
                                  const QString& APath);

    std::shared_ptr<TBusConnection> Connection() const { return FConnection; }
    const QString& ConnectionName() const { return FConnectionName; }
    const QString& Service() const { return FService; }
    const QString& Path() const { return FPath; }
    // No object: the path "/".
    bool IsNil() const { return FPath.isEmpty() || FPath == u"/"; }

    // Member AMember of interface AInterface (or one of its parents) with the in-arguments in
    // order; the out-values in order, the result last. ATimeoutMs -1 is the bus's default.
    QVariantList Call(const QString& AInterface, const QString& AMember, const QVariantList& AIn,
                      int ATimeoutMs = -1) const;
    // The same call sent without waiting: errors of marshalling throw here, the server's when
    // the answer is read.
    TBusPendingCall Send(const QString& AInterface, const QString& AMember, const QVariantList& AIn,
                         int ATimeoutMs = -1) const;
    // AMember of the program's own Host interface with a list of names, sent without asking for
    // an answer: it goes in its place among the calls sent before and after it, and costs no wait.
    void PostHost(const QString& AMember, const QStringList& ANames) const;
    // The late-bound call of IKvnBase: (Handled, Result).
    std::pair<bool, QVariant> ExecuteByName(const QString& AName, const QVariant& AParams) const;
    // Frees the server's object of this path (wrappers of the caller's own).
    void Release() const;

    friend bool operator==(const TKvnBusObject& A, const TKvnBusObject& B)
    {
        return A.FConnectionName == B.FConnectionName && A.FService == B.FService &&
               A.FPath == B.FPath;
    }

private:
    std::shared_ptr<TBusConnection> OpenConnection() const;

    struct THold;

    QString FConnectionName;
    std::shared_ptr<TBusConnection> FConnection;
    QString FService;
    QString FPath;
    std::shared_ptr<const THold> FHold;
};

// The round trips this thread has waited for: a wait for an answer after calls were sent counts
// once, however many of their answers are then read. For measuring how well calls pipeline.
std::uint64_t AwaitedRoundTrips();

// The bus name of the program of a process, and the one every program queues for.
QString InstanceBusName(quint32 AProcessId);
QString ProgramBusName();
QString InterfaceName(const QString& AInterface);

} // namespace kvn::bus

Q_DECLARE_METATYPE(kvn::bus::TKvnBusObject)
