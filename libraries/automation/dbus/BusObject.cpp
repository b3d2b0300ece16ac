/*
 * Sends automation calls to another process over sd-bus and turns its answers back into Qt values
 * or exceptions. A call checks its arguments against the member tables, marshals them and leaves a
 * shared state behind, which an sd-bus callback fills when the reply comes. Reading the result
 * runs the connection until that reply is there, then decodes it once and keeps the values.
 * Objects found in answers carry a shared hold whose end queues a release on the connection, and
 * the next call or post flushes that queue first. Thread-local counters record how often a thread
 * had to wait.
 */
#include "libraries/automation/dbus/BusObject.h"

#include "libraries/automation/dbus/BusValues.h"
#include "libraries/automation/dbus/BusWaits.h"

#include <systemd/sd-bus.h>

#include <limits>
#include <map>
#include <optional>

namespace kvn::bus {

// Process 42 gives the bus prefix followed by ".Mrlcad.p42".
QString InstanceBusName(quint32 AProcessId)
{
    return BusPrefix() + QStringLiteral(".Mrlcad.p%1").arg(AProcessId);
}

QString ProgramBusName()
{
    return BusPrefix() + QStringLiteral(".Mrlcad");
}

QString InterfaceName(const QString& AInterface)
{
    return BusPrefix() + QStringLiteral(".Automation.") + AInterface;
}

// Shared by the copies of a pending call and by the sd-bus callback, which knows it as a raw
// pointer. It must therefore stay at one address and may go only together with its slot.
struct TBusPendingCall::TState {
    std::shared_ptr<TBusConnection> Connection;
    QString ConnectionName;
    QString Service;
    QString Member;
    QStringList OutTypes;
    sd_bus_slot* Slot = nullptr;
    sd_bus_message* Reply = nullptr;
    // The answer as first read: objects it handed out are held once, however often it is read.
    std::optional<QVariantList> Out;
    ~TState()
    {
        // Dropping the slot first cancels a callback still outstanding, so a reply coming later
        // cannot write into the freed state. The connection, a member, is let go after this body
        // has run and so outlives both unrefs.
        sd_bus_slot_unref(Slot);
        sd_bus_message_unref(Reply);
    }
};

namespace {

thread_local std::uint64_t RoundTrips = 0;
// Set by a send and cleared by the next wait. Five calls sent in a run and then read in turn count
// one round trip, not five.
thread_local bool SentSinceWait = false;
thread_local std::map<QString, std::uint64_t> RoundTripsByMember;

[[noreturn]] void RaiseGone()
{
    throw EOleException(E_UNEXPECTED, QStringLiteral("The connection to the program has ended"));
}

// Owns one message reference, so a throw halfway through marshalling still frees the message.
// Unref of null does nothing in sd-bus.
struct TMessageRef {
    sd_bus_message* Message = nullptr;
    ~TMessageRef() { sd_bus_message_unref(Message); }
};

} // namespace

// Looks at the state without running the connection: it turns true only after something else has
// processed the bus and the callback has run.
bool TBusPendingCall::IsAnswered() const
{
    return FState && FState->Reply;
}

QVariantList TBusPendingCall::Result() const
{
    if (!FState)
        throw EOleException(E_POINTER, QStringLiteral("No call was sent"));
    TState& S = *FState;
    if (!S.Reply) {
        // The member whose result is read first is charged with the wait, even if it was not the
        // last one sent. This must come before the flag is cleared below.
        if (SentSinceWait)
            ++RoundTripsByMember[S.Member];
        RoundTrips += SentSinceWait;
        SentSinceWait = false;
        S.Connection->WaitUntil([&S] { return S.Reply != nullptr; });
    }
    // The wait can also end without a reply, so the condition is tested again before the message
    // is touched.
    if (!S.Reply)
        RaiseGone();
    // Decoding again would make a second hold for each path in the answer, and the server's
    // wrapper would be released twice. An error answer is not kept here; it throws anew on each
    // read.
    if (S.Out)
        return *S.Out;
    sd_bus_message_rewind(S.Reply, true);
    if (sd_bus_message_is_method_error(S.Reply, nullptr))
        ThrowBusError(S.Reply);
    const TResolve Resolve = [&S](const QString& APath) {
        return QVariant::fromValue(TKvnBusObject::Received(S.ConnectionName, S.Service, APath));
    };
    // Answers are read without a practical limit on their size; the budget is there because the
    // readers take one.
    qsizetype Budget = std::numeric_limits<qsizetype>::max();
    QVariantList Out;
    // An answer shorter than the table says is filled up with invalid variants, so the list has
    // one entry per declared out-type and callers can index it.
    for (const QString& Type : S.OutTypes)
        Out.append(sd_bus_message_at_end(S.Reply, true) > 0
                       ? QVariant()
                       : ReadValue(S.Reply, Type, Resolve, Budget));
    S.Out = Out;
    return Out;
}

TKvnBusObject::TKvnBusObject(const QString& AConnectionName, const QString& AService,
                             const QString& APath)
    : FConnectionName(AConnectionName), FConnection(TBusConnection::Find(AConnectionName)),
      FService(AService), FPath(APath)
{}

// The last copy of a received object gone: its wrapper is released with the connection's next
// call. A copy may go on another thread than the connection's, so it is only queued here.
struct TKvnBusObject::THold {
    // Weak, so that a hold does not keep a connection alive. If the connection has gone already,
    // nothing is queued.
    std::weak_ptr<TBusConnection> Connection;
    QString Service;
    QString Path;
    ~THold()
    {
        if (const std::shared_ptr<TBusConnection> C = Connection.lock())
            C->QueueRelease(Service, Path);
    }
};

TKvnBusObject TKvnBusObject::Received(const QString& AConnectionName, const QString& AService,
                                      const QString& APath)
{
    TKvnBusObject Object(AConnectionName, AService, APath);
    // Paths outside "/w/", such as "/Application" or the nil path "/", get no hold and are never
    // queued for release from here. Copies of the returned object share the one hold.
    if (Object.FConnection && APath.startsWith(QLatin1String("/w/"))) {
        const std::shared_ptr<THold> Hold = std::make_shared<THold>();
        Hold->Connection = Object.FConnection;
        Hold->Service = AService;
        Hold->Path = APath;
        Object.FHold = Hold;
    }
    return Object;
}

// A connection that was not found or has closed shows up here, at the first use, and not when the
// object is constructed.
std::shared_ptr<TBusConnection> TKvnBusObject::OpenConnection() const
{
    if (!FConnection || !FConnection->IsOpen())
        RaiseGone();
    return FConnection;
}

TBusPendingCall TKvnBusObject::Send(const QString& AInterface, const QString& AMember,
                                    const QVariantList& AIn, int ATimeoutMs) const
{
    // The checks up to the connection run before anything is built or sent, so a wrong member name
    // or argument count costs no traffic.
    if (IsNil())
        throw EOleException(E_POINTER, QStringLiteral("Interface not assigned"));
    const TBusMember* Member = FindBusMember(AInterface, AMember);
    if (!Member)
        throw EOleException(int32_t(0x80020003u),
                            QStringLiteral("Member %1.%2 not found").arg(AInterface, AMember));
    const QStringList InTypes = BusTypes(Member->In);
    if (InTypes.size() != AIn.size())
        throw EOleException(
            E_INVALIDARG,
            QStringLiteral("%1 arguments given, %2 expected").arg(AIn.size()).arg(InTypes.size()));
    const std::shared_ptr<TBusConnection> Connection = OpenConnection();
    // Goes ahead of the call, which keeps the releases in order with it on the connection.
    Connection->SendQueuedReleases();
    // Gives the path for an object argument. Values that are not a remote object, and nil ones, go
    // as "/", the path that stands for no object.
    const TPublish Publish = [](const QVariant& AObject) {
        if (AObject.metaType() == QMetaType::fromType<TKvnBusObject>()) {
            const TKvnBusObject O = AObject.value<TKvnBusObject>();
            return O.IsNil() ? QStringLiteral("/") : O.Path();
        }
        return QStringLiteral("/");
    };
    TMessageRef Message;
    const QByteArray Service = FService.toUtf8();
    // The message names the interface asked for, even when the member was found in one of its
    // parents. An empty service leaves out the destination.
    if (sd_bus_message_new_method_call(
            Connection->Bus(), &Message.Message, FService.isEmpty() ? nullptr : Service.constData(),
            FPath.toUtf8().constData(), InterfaceName(AInterface).toUtf8().constData(),
            AMember.toUtf8().constData()) < 0)
        throw EOleException(
            E_INVALIDARG,
            QStringLiteral("No call of %1.%2 to %3 can be made").arg(AInterface, AMember, FPath));
    // An object given for an OleVariant parameter, whose signature is "v", is refused here; one
    // given for an interface type, signature "o", passes.
    for (qsizetype K = 0; K < AIn.size(); ++K) {
        // Remote objects are passed as their paths.
        if (AIn[K].metaType() == QMetaType::fromType<TKvnBusObject>() &&
            BusSignature(InTypes[K]) != u"o")
            throw EOleException(E_INVALIDARG, QStringLiteral("Object where a value is expected"));
        AppendValue(Message.Message, AIn[K], InTypes[K], Publish);
    }
    TBusPendingCall Pending;
    Pending.FState = std::make_shared<TBusPendingCall::TState>();
    TBusPendingCall::TState& S = *Pending.FState;
    S.Connection = Connection;
    S.ConnectionName = FConnectionName;
    S.Service = FService;
    S.Member = AMember;
    S.OutTypes = BusTypes(Member->Out);
    const auto Answered = [](sd_bus_message* AReply, void* AUser, sd_bus_error*) -> int {
        auto* State = static_cast<TBusPendingCall::TState*>(AUser);
        // sd-bus lends the reply for the length of the callback, so a reference of its own is
        // needed to read it later.
        State->Reply = sd_bus_message_ref(AReply);
        return 1;
    };
    // sd-bus counts in microseconds and takes 0 as its default timeout: 1500 ms becomes 1500000,
    // and -1 becomes 0. A timeout reaches the callback as an error reply, so it is thrown where
    // the result is read.
    if (sd_bus_call_async(Connection->Bus(), &S.Slot, Message.Message, Answered, &S,
                          ATimeoutMs < 0 ? 0 : std::uint64_t(ATimeoutMs) * 1000u) < 0)
        RaiseGone();
    SentSinceWait = true;
    return Pending;
}

// The object serves for its connection and service; its own path is tested for nil but the message
// goes to "/Application". The send flag stays untouched, so a post adds nothing to the round
// trips.
void TKvnBusObject::PostHost(const QString& AMember, const QStringList& ANames) const
{
    if (IsNil())
        throw EOleException(E_POINTER, QStringLiteral("Interface not assigned"));
    const std::shared_ptr<TBusConnection> Connection = OpenConnection();
    Connection->SendQueuedReleases();
    TMessageRef Message;
    const QByteArray Service = FService.toUtf8();
    // R carries the first failure through the steps below; each later step is skipped once it is
    // negative, and one test at the end reports it.
    int R = sd_bus_message_new_method_call(
        Connection->Bus(), &Message.Message, FService.isEmpty() ? nullptr : Service.constData(),
        "/Application", InterfaceName(QStringLiteral("Host")).toUtf8().constData(),
        AMember.toUtf8().constData());
    if (R >= 0)
        R = sd_bus_message_open_container(Message.Message, 'a', "s");
    for (qsizetype K = 0; R >= 0 && K < ANames.size(); ++K)
        R = sd_bus_message_append_basic(Message.Message, 's', ANames[K].toUtf8().constData());
    if (R >= 0)
        R = sd_bus_message_close_container(Message.Message);
    if (R >= 0)
        R = sd_bus_message_set_expect_reply(Message.Message, 0);
    if (R < 0)
        throw EOleException(E_INVALIDARG,
                            QStringLiteral("No message Host.%1 can be made").arg(AMember));
    if (sd_bus_send(Connection->Bus(), Message.Message, nullptr) < 0)
        RaiseGone();
}

std::uint64_t AwaitedRoundTrips()
{
    return RoundTrips;
}

std::map<QString, std::uint64_t> AwaitedRoundTripsByMember()
{
    return RoundTripsByMember;
}

QVariantList TKvnBusObject::Call(const QString& AInterface, const QString& AMember,
                                 const QVariantList& AIn, int ATimeoutMs) const
{
    return Send(AInterface, AMember, AIn, ATimeoutMs).Result();
}

std::pair<bool, QVariant> TKvnBusObject::ExecuteByName(const QString& AName,
                                                       const QVariant& AParams) const
{
    // The answer holds the value first and the handled flag last, so the pair is built in reverse:
    // Out {7, true} returns {true, 7}.
    const QVariantList Out =
        Call(QStringLiteral("IKvnBase"), QStringLiteral("ExecuteByName"), {AName, AParams});
    return {KvnVariantToBool(Out.value(1)), Out.value(0)};
}

// Unlike the queued release of a hold, this one waits for the answer and throws the server's
// error. Nil objects are passed over silently.
void TKvnBusObject::Release() const
{
    if (IsNil())
        return;
    const TBusReply Reply = OpenConnection()->CallRaw(
        FService, FPath, InterfaceName(QStringLiteral("Object")), QStringLiteral("Release"));
    if (Reply.IsError())
        RaiseBusError(Reply.ErrorName, BusErrorCode(Reply.ErrorName), Reply.ErrorMessage, {});
}

} // namespace kvn::bus
