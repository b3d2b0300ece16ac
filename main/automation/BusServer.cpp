/*
 * Answers D-Bus calls on the automation objects, from the session bus and from a private Unix
 * socket. Start opens both ways in, and Serve puts a filter on a connection that carries its
 * messages through Guarded into HandleMessage. There the path is resolved to an object, the
 * arguments are read by the member's declared types, LateCall runs the member and the results go
 * back through Reply. Objects in results become paths in FWrappers under the caller's owner key.
 * That key also ties receivers and stopping runs to the client, so ReleaseOwner can take them away
 * when the client goes. Stop undoes Start.
 */
#include "automation/BusServer.h"

#include "automation/Application.h"
#include "automation/AutoObject.h"
#include "automation/AutomationServices.h"
#include "automation/PaintHold.h"
#include "automation/Receivers.h"
#include "automation/Services.h"
#include "docwindow/DocWindow.h"
#include "foundation/LogMessages.h"
#include "libraries/automation/dbus/BusConnection.h"
#include "libraries/automation/dbus/BusObject.h"
#include "libraries/automation/dbus/BusValues.h"
#include "mainwindow/MainForm.h"
#include "platform/automation/OleErrors.h"

#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>

#include <functional>
#include <map>
#include <utility>

#include <systemd/sd-bus.h>
#include <systemd/sd-id128.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace kvn {

namespace {

TBusServer*& ServerInstance()
{
    static TBusServer* Server = nullptr;
    return Server;
}

const QString ApplicationPath = QStringLiteral("/Application");
const QString WrapperPrefix = QStringLiteral("/w/");

// The id of a wrapper's path "/w/<id>"; false for any other path.
bool WrapperId(const QString& APath, std::uint32_t& AId)
{
    // "/w/17" gives 17 and true, while "/w/" or "/w/x" gives false with AId set to 0, and a path
    // without the prefix leaves AId untouched. Callers therefore look at the result before the id.
    if (!APath.startsWith(WrapperPrefix))
        return false;
    bool Ok = false;
    AId = APath.mid(WrapperPrefix.size()).toUInt(&Ok);
    return Ok;
}

QString AutomationInterface(const QString& AName)
{
    return bus::InterfaceName(AName);
}

QString HostXml()
{
    const QString Name = AutomationInterface(QStringLiteral("Host"));
    return QStringLiteral("  <interface name=\"%1\">\n"
                          "    <method name=\"RegisterReceiver\">\n"
                          "      <arg name=\"ClassName\" type=\"s\" direction=\"in\"/>\n"
                          "      <arg name=\"Caption\" type=\"s\" direction=\"in\"/>\n"
                          "      <arg name=\"Token\" type=\"u\" direction=\"out\"/>\n"
                          "    </method>\n"
                          "    <method name=\"CreateObject\">\n"
                          "      <arg name=\"ProgID\" type=\"s\" direction=\"in\"/>\n"
                          "      <arg name=\"Object\" type=\"o\" direction=\"out\"/>\n"
                          "    </method>\n"
                          "    <method name=\"PeerAddress\">\n"
                          "      <arg name=\"Address\" type=\"s\" direction=\"out\"/>\n"
                          "    </method>\n"
                          "    <method name=\"WrapperCount\">\n"
                          "      <arg name=\"Count\" type=\"u\" direction=\"out\"/>\n"
                          "    </method>\n"
                          "    <method name=\"ReleaseObjects\">\n"
                          "      <arg name=\"Paths\" type=\"ao\" direction=\"in\"/>\n"
                          "    </method>\n"
                          "    <method name=\"StopRunAtFalse\">\n"
                          "      <arg name=\"Members\" type=\"as\" direction=\"in\"/>\n"
                          "    </method>\n"
                          "  </interface>\n")
        .arg(Name);
}

QString ObjectXml()
{
    return QStringLiteral("  <interface name=\"%1\">\n"
                          "    <method name=\"Release\"/>\n"
                          "  </interface>\n")
        .arg(AutomationInterface(QStringLiteral("Object")));
}

QString CollectionXml()
{
    return QStringLiteral("  <interface name=\"%1\">\n"
                          "    <method name=\"Count\">\n"
                          "      <arg name=\"Count\" type=\"i\" direction=\"out\"/>\n"
                          "    </method>\n"
                          "    <method name=\"Range\">\n"
                          "      <arg name=\"Start\" type=\"i\" direction=\"in\"/>\n"
                          "      <arg name=\"Count\" type=\"i\" direction=\"in\"/>\n"
                          "      <arg name=\"Items\" type=\"ao\" direction=\"out\"/>\n"
                          "    </method>\n"
                          "    <method name=\"Ids\">\n"
                          "      <arg name=\"Ids\" type=\"au\" direction=\"out\"/>\n"
                          "    </method>\n"
                          "  </interface>\n")
        .arg(AutomationInterface(QStringLiteral("Collection")));
}

// Around the interfaces of a path: the document's head and the bus's own interfaces, as
// clients have always read them.
const char IntrospectHead[] =
    "<!DOCTYPE node PUBLIC \"-//freedesktop//DTD D-BUS Object Introspection 1.0//EN\"\n"
    "\"http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd\">\n"
    "<node>\n";
const char IntrospectTail[] = R"xml(  <interface name="org.freedesktop.DBus.Properties">
    <method name="Get">
      <arg name="interface_name" type="s" direction="in"/>
      <arg name="property_name" type="s" direction="in"/>
      <arg name="value" type="v" direction="out"/>
    </method>
    <method name="Set">
      <arg name="interface_name" type="s" direction="in"/>
      <arg name="property_name" type="s" direction="in"/>
      <arg name="value" type="v" direction="in"/>
    </method>
    <method name="GetAll">
      <arg name="interface_name" type="s" direction="in"/>
      <arg name="values" type="a{sv}" direction="out"/>
      <annotation name="org.qtproject.QtDBus.QtTypeName.Out0" value="QVariantMap"/>
    </method>
    <signal name="PropertiesChanged">
      <arg name="interface_name" type="s" direction="out"/>
      <arg name="changed_properties" type="a{sv}" direction="out"/>
      <annotation name="org.qtproject.QtDBus.QtTypeName.Out1" value="QVariantMap"/>
      <arg name="invalidated_properties" type="as" direction="out"/>
    </signal>
  </interface>
  <interface name="org.freedesktop.DBus.Introspectable">
    <method name="Introspect">
      <arg name="xml_data" type="s" direction="out"/>
    </method>
  </interface>
  <interface name="org.freedesktop.DBus.Peer">
    <method name="Ping"/>
    <method name="GetMachineId">
      <arg name="machine_uuid" type="s" direction="out"/>
    </method>
  </interface>
</node>
)xml";

// Items of one Range call at most, so one reply stays small.
constexpr int RangePageLimit = 1000;

// sd-bus gives a null pointer for a header field the message lacks, such as the sender or the
// interface; as an empty string it can be compared without a null test.
QString Text(const char* AText)
{
    return AText ? QString::fromUtf8(AText) : QString();
}

// The code is taken in a statement of its own because the description and source are read from the
// error info afterwards, and C++ does not fix the order in which arguments are evaluated.
void ReplyError(sd_bus_message* ACall, const std::exception& E, const QString& ASource)
{
    const HResult Code = HResultFromException(E, ASource);
    bus::ReplyBusError(ACall, Code, ErrorInfoDescription(), ErrorInfoSource());
}

// A method return with the values appended by AFill.
template <class F> void Reply(sd_bus_message* ACall, F&& AFill)
{
    // Nothing has gone to the client before sd_bus_send. If AFill throws, the half-filled answer
    // is dropped and the exception goes on, so the caller's handler can still send an error as the
    // one reply.
    sd_bus_message* Answer = nullptr;
    if (sd_bus_message_new_method_return(ACall, &Answer) < 0)
        return;
    try {
        AFill(Answer);
    } catch (...) {
        sd_bus_message_unref(Answer);
        throw;
    }
    sd_bus_send(nullptr, Answer, nullptr);
    sd_bus_message_unref(Answer);
}

// Runs the handling of a message from sd-bus: an exception must not go up through sd-bus's
// frames and Qt's into the crash reporter. A call that threw is answered with its error (an
// answer already sent makes a second one that the client passes over), the failure is logged,
// and the program goes on.
template <class F> bool Guarded(sd_bus_message* AMessage, F&& AHandle)
{
    QString Failure;
    HResult Code = E_UNEXPECTED;
    try {
        return AHandle();
    } catch (const std::exception& E) {
        Code = HResultFromException(E, QString());
        Failure = ErrorInfoDescription();
    } catch (...) {
        Failure = QStringLiteral("Unknown exception");
    }
    const QString Member = Text(sd_bus_message_get_interface(AMessage)) + u'.' +
                           Text(sd_bus_message_get_member(AMessage));
    LogMessage(QStringLiteral("The automation call %1 failed: %2").arg(Member, Failure));
    std::uint8_t Type = 0;
    // Signals also come through here, from the watch on bus names, and a signal has no caller
    // waiting for a reply. A code that does not count as a failure is replaced by E_UNEXPECTED,
    // because an error reply carrying a success code would contradict itself.
    if (sd_bus_message_get_type(AMessage, &Type) >= 0 && Type == SD_BUS_MESSAGE_METHOD_CALL)
        bus::ReplyBusError(AMessage, Failed(Code) ? Code : E_UNEXPECTED, Failure, {});
    return true;
}

void ReplyEmpty(sd_bus_message* ACall)
{
    Reply(ACall, [](sd_bus_message*) {});
}

QString Signature(sd_bus_message* AMessage)
{
    return Text(sd_bus_message_get_signature(AMessage, true));
}

// Writes out what waits for a connection, waiting at most ATimeoutMs on the client: one that
// takes nothing meanwhile (stopped, hung) is cut off with a log line, and its end drops it.
bool FlushClient(bus::TBusConnection& AConnection, int ATimeoutMs)
{
    if (!AConnection.IsOpen())
        return false;
    // Read before the flush, since a connection that is cut off may have no socket left to ask. On
    // the bus the other end is the daemon, so its process number would name the wrong program.
    ucred Peer{};
    socklen_t Size = sizeof(Peer);
    const bool Known =
        !AConnection.IsBus() &&
        ::getsockopt(sd_bus_get_fd(AConnection.Bus()), SOL_SOCKET, SO_PEERCRED, &Peer, &Size) == 0;
    bool TimedOut = false;
    if (AConnection.Flush(ATimeoutMs, &TimedOut))
        return true;
    if (TimedOut)
        LogMessage(QStringLiteral("The automation client on %1%2 took nothing it was sent in "
                                  "time: it is dropped")
                       .arg(AConnection.Name(),
                            Known ? QStringLiteral(" (process %1)").arg(Peer.pid) : QString()));
    return false;
}

void AppendPaths(sd_bus_message* AMessage, const QStringList& APaths)
{
    sd_bus_message_open_container(AMessage, 'a', "o");
    for (const QString& P : APaths)
        sd_bus_message_append_basic(AMessage, 'o', P.toUtf8().constData());
    sd_bus_message_close_container(AMessage);
}

} // namespace

// A connection the tree answers on, with its filter.
struct TBusServer::TServed {
    std::shared_ptr<bus::TBusConnection> Connection;
    TBusServer* Server = nullptr;
    sd_bus_slot* Filter = nullptr;
    sd_bus_slot* OwnerWatch = nullptr;
    bool Running = false;
    // A released slot no longer calls back, so neither callback can reach this object once it is
    // gone. OwnerWatch stays null for peers, and sd-bus accepts a null slot here.
    ~TServed()
    {
        sd_bus_slot_unref(Filter);
        sd_bus_slot_unref(OwnerWatch);
    }
};

namespace {

std::map<QString, std::function<KvnPtr<IUnknownK>()>>& RootObjects()
{
    static std::map<QString, std::function<KvnPtr<IUnknownK>()>> Objects;
    return Objects;
}

} // namespace

void SetBusRootObject(const QString& APath, std::function<KvnPtr<IUnknownK>()> AObject)
{
    RootObjects()[APath] = std::move(AObject);
}

TBusServer* BusServer()
{
    return ServerInstance();
}

void SetBusServer(TBusServer* AServer)
{
    ServerInstance() = AServer;
}

namespace {

// The windows the document windows paint in.
QList<QWidget*> DocumentWindowTops()
{
    // Several sub-windows can lie in one top-level window, so each top is taken once: three
    // documents in the main window give one entry. Without a main form or its MDI area the list is
    // empty.
    QList<QWidget*> Tops;
    if (TMainForm* Form = TheMainForm(); Form && Form->MdiArea())
        for (QMdiSubWindow* Sub : Form->MdiArea()->subWindowList())
            if (qobject_cast<TDocWindow*>(Sub->widget()) && !Tops.contains(Sub->window()))
                Tops.append(Sub->window());
    return Tops;
}

} // namespace

TBusServer::TBusServer() : FPaintHold(std::make_unique<TPaintHold>(DocumentWindowTops)) {}

TBusServer::~TBusServer()
{
    Stop();
}

bool TBusServer::PeerRunsAs(int ASocket, uid_t AUser)
{
    // The kernel fills these in, so they do not rest on anything the peer sends. A failed query or
    // an answer of another size counts as a different user, and the connection is refused.
    ucred Credentials{};
    socklen_t Size = sizeof(Credentials);
    return ::getsockopt(ASocket, SOL_SOCKET, SO_PEERCRED, &Credentials, &Size) == 0 &&
           Size == sizeof(Credentials) && Credentials.uid == AUser;
}

// Takes a connection into service in a fixed order: the filter and the notices are set first, then
// the entry goes into FServed, and Pump comes last, so what it brings in finds all of these in
// place. The filter keeps a raw TServed pointer, which stays good when the unique_ptr moves into
// the map because the object itself does not move.
void TBusServer::Serve(std::shared_ptr<bus::TBusConnection> AConnection)
{
    auto Served = std::make_unique<TServed>();
    Served->Connection = AConnection;
    Served->Server = this;
    const auto Filter = [](sd_bus_message* AMessage, void* AUser, sd_bus_error*) -> int {
        auto* S = static_cast<TServed*>(AUser);
        return Guarded(AMessage, [&] { return S->Server->HandleMessage(AMessage, *S); }) ? 1 : 0;
    };
    sd_bus_add_filter(AConnection->Bus(), &Served->Filter, Filter, Served.get());
    TServed* Runs = Served.get();
    AConnection->OnRunning([this, Runs](bool ARunning) { SetRunning(*Runs, ARunning); });
    const QString Name = AConnection->Name();
    if (!AConnection->IsBus())
        AConnection->OnDisconnected([this, Name] {
            // After the connection's own processing has returned.
            QTimer::singleShot(0, FContext.get(), [this, Name] { DropPeer(Name); });
        });
    FServed[Name] = std::move(Served);
    AConnection->Pump();
}

// Counts the running connections and holds painting from the first until the last. With two
// clients FRunning goes 1, 2, 1, 0: Hold comes at the first step and Release at the last. A
// repeated report of the same state is not counted, which would leave the hold out of balance.
void TBusServer::SetRunning(TServed& AServed, bool ARunning)
{
    if (AServed.Running == ARunning)
        return;
    AServed.Running = ARunning;
    FRunning += ARunning ? 1 : -1;
    if (ARunning && FRunning == 1)
        FPaintHold->Hold();
    else if (!ARunning && FRunning == 0)
        FPaintHold->Release();
}

// Fails only when the session bus cannot be opened or this process's own bus name is refused.
// Without the shared program name or the peer socket it still returns true, with a log line for
// the socket.
bool TBusServer::Start(QString& AError)
{
    // The timers and the accept notice are bound to this object, so they are cancelled when Stop
    // destroys it and do not run on a stopped server.
    FContext = std::make_unique<QObject>();
    sd_bus* Session = nullptr;
    if (const int R = sd_bus_open_user(&Session); R < 0) {
        AError =
            QStringLiteral("No session bus: %1").arg(QString::fromLocal8Bit(std::strerror(-R)));
        return false;
    }
    FSessionName = QStringLiteral("server-session");
    auto Connection = std::make_shared<bus::TBusConnection>(Session, FSessionName);
    const QByteArray Instance = bus::InstanceBusName(quint32(::getpid())).toUtf8();
    if (const int R = sd_bus_request_name(Session, Instance.constData(), 0); R < 0) {
        AError = QStringLiteral("The bus name could not be taken: %1")
                     .arg(QString::fromLocal8Bit(std::strerror(-R)));
        return false;
    }
    // Several running programs may want this one name: each queues for it, and when the holder
    // leaves the bus the next in the queue becomes the owner. Waiting in the queue is no failure,
    // so the result is not looked at.
    sd_bus_request_name(Session, bus::ProgramBusName().toUtf8().constData(), SD_BUS_NAME_QUEUE);
    Serve(Connection);
    // A client that leaves the bus takes its wrappers and receivers with it.
    const auto OwnerChanged = [](sd_bus_message* AMessage, void* AUser, sd_bus_error*) -> int {
        auto* S = static_cast<TServed*>(AUser);
        const char *Name = nullptr, *Old = nullptr, *New = nullptr;
        // A name starting with a colon is a client's unique one, and an empty new owner means it
        // has left the bus. Well-known names that change hands are passed over, as their client
        // may still be there.
        if (sd_bus_message_read(AMessage, "sss", &Name, &Old, &New) >= 0 && Name &&
            Name[0] == ':' && (!New || !*New))
            Guarded(AMessage, [&] {
                // The key has to be put together just as OwnerOf does it. If ":1.42" goes, the key
                // is "server-session|:1.42", the one its wrappers and receivers were stored under.
                S->Server->ReleaseOwner(S->Connection->Name() + u'|' + QString::fromUtf8(Name));
                return true;
            });
        return 0;
    };
    TServed& Served = *FServed[FSessionName];
    sd_bus_match_signal(Session, &Served.OwnerWatch, "org.freedesktop.DBus",
                        "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameOwnerChanged",
                        OwnerChanged, &Served);
    // The peer socket: a folder of this user only, processes of this user only.
    String Runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (Runtime.isEmpty())
        Runtime = QDir::tempPath();
    const QString Folder = Runtime + QStringLiteral("/mrlcad");
    QDir().mkpath(Folder);
    ::chmod(QFile::encodeName(Folder).constData(), 0700);
    FSocketPath = Folder + QStringLiteral("/automation-%1").arg(::getpid());
    // A file left by an ended process that had the same id would make bind fail, as a socket
    // cannot be bound to an existing path.
    QFile::remove(FSocketPath);
    const QByteArray SocketPath = QFile::encodeName(FSocketPath);
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    QString Failure;
    // A path as long as the array is refused too, since it needs room for a closing zero: with 108
    // bytes, 107 is the longest that fits. The zero itself comes from the empty initialisation of
    // Address.
    if (size_t(SocketPath.size()) >= sizeof(Address.sun_path)) {
        Failure = QStringLiteral("the path %1 is too long").arg(FSocketPath);
    } else {
        std::memcpy(Address.sun_path, SocketPath.constData(), size_t(SocketPath.size()));
        FListenSocket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (FListenSocket < 0 ||
            ::bind(FListenSocket, reinterpret_cast<const sockaddr*>(&Address), sizeof(Address)) <
                0 ||
            ::listen(FListenSocket, SOMAXCONN) < 0)
            Failure = QString::fromLocal8Bit(std::strerror(errno));
    }
    if (Failure.isEmpty()) {
        sd_id128_t Id{};
        // The same id goes into the address as guid and, in AcceptPeers, to each peer connection
        // as the server's id, so that a client can tell it has reached the server the address was
        // made for.
        sd_id128_randomize(&Id);
        char IdText[SD_ID128_STRING_MAX] = {};
        sd_id128_to_string(Id, IdText);
        FPeerId = QString::fromLatin1(IdText);
        FPeerAddress = QStringLiteral("unix:path=%1,guid=%2").arg(FSocketPath, FPeerId);
        FAccept = std::make_unique<QSocketNotifier>(FListenSocket, QSocketNotifier::Read);
        QObject::connect(FAccept.get(), &QSocketNotifier::activated, FContext.get(),
                         [this] { AcceptPeers(); });
    } else {
        LogMessage(QStringLiteral("The automation socket could not be opened: %1").arg(Failure));
        if (FListenSocket >= 0)
            ::close(FListenSocket);
        FListenSocket = -1;
    }
    return true;
}

// One notice can stand for several waiting clients, so it accepts until accept4 fails; on the
// non-blocking socket that happens as soon as nobody is waiting. A client that is refused or
// cannot be set up is passed over and the loop goes on with the next.
void TBusServer::AcceptPeers()
{
    for (;;) {
        const int Socket = ::accept4(FListenSocket, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (Socket < 0)
            return;
        if (!PeerRunsAs(Socket, ::geteuid())) {
            LogMessage(QStringLiteral("The automation socket refused a process of another user"));
            ::close(Socket);
            continue;
        }
        sd_bus* Peer = nullptr;
        sd_id128_t Id{};
        // Each step runs only if the ones before it succeeded, so R ends up with the first error.
        // The descriptor, the server role and the anonymous setting must be given before
        // sd_bus_start.
        int R = sd_bus_new(&Peer);
        if (R >= 0)
            R = sd_id128_from_string(FPeerId.toLatin1().constData(), &Id);
        if (R >= 0)
            R = sd_bus_set_fd(Peer, Socket, Socket);
        if (R >= 0)
            R = sd_bus_set_server(Peer, 1, Id);
        // EXTERNAL authentication only: no anonymous peers.
        if (R >= 0)
            R = sd_bus_set_anonymous(Peer, 0);
        if (R >= 0)
            R = sd_bus_start(Peer);
        if (R < 0) {
            if (Peer)
                sd_bus_unref(Peer);
            ::close(Socket);
            continue;
        }
        // The number is counted up for each peer, so nothing kept under a gone peer's name can
        // fall to a later one.
        Serve(std::make_shared<bus::TBusConnection>(
            Peer, QStringLiteral("server-peer-%1").arg(++FNextPeer)));
    }
}

void TBusServer::DropPeer(const QString& AName)
{
    const auto It = FServed.find(AName);
    if (It == FServed.end())
        return;
    // The peer's end: every wrapper it held goes with it.
    const std::unique_ptr<TServed> Served = std::move(It->second);
    // Out of the map first, so that a listener called by ReleaseOwner no longer finds the
    // connection by name; the local pointer keeps it alive until Close. The name alone is the key
    // that OwnerOf forms for messages without a sender.
    FServed.erase(It);
    ReleaseOwner(AName);
    Served->Connection->Close();
}

// Gives the bus names back first, so that no new client is led here by name during the shutdown.
// Queued messages are written out, within the time limit, before a connection is closed. The
// wrappers go after the connections, and FContext last, together with any DropPeer still waiting
// on it.
void TBusServer::Stop()
{
    if (const auto Session = ConnectionNamed(FSessionName)) {
        sd_bus_release_name(Session->Bus(),
                            bus::InstanceBusName(quint32(::getpid())).toUtf8().constData());
        sd_bus_release_name(Session->Bus(), bus::ProgramBusName().toUtf8().constData());
    }
    for (auto& [Name, Served] : FServed) {
        FlushClient(*Served->Connection, bus::PeerWaitLimitMs);
        Served->Connection->Close();
    }
    FServed.clear();
    FAccept.reset();
    if (FListenSocket >= 0)
        ::close(FListenSocket);
    FListenSocket = -1;
    if (!FSocketPath.isEmpty())
        QFile::remove(FSocketPath);
    FWrappers.clear();
    FContext.reset();
}

std::shared_ptr<bus::TBusConnection> TBusServer::ConnectionNamed(const QString& AName) const
{
    const auto It = FServed.find(AName);
    return It == FServed.end() ? nullptr : It->second->Connection;
}

QString TBusServer::OwnerOf(sd_bus_message* AMessage, const TServed& AServed) const
{
    // Bus clients share one connection and are told apart by their unique name, as in
    // "server-session|:1.42". Without a sender the connection's name is the whole key, such as
    // "server-peer-3".
    const QString Sender = Text(sd_bus_message_get_sender(AMessage));
    const QString Name = AServed.Connection->Name();
    return Sender.isEmpty() ? Name : Name + u'|' + Sender;
}

KvnPtr<IUnknownK> TBusServer::Resolve(const QString& APath, const QString& AOwner,
                                      bool& AKnown) const
{
    // AKnown separates a null that is meant from a path that leads nowhere: "/" stands for no
    // object and is known, as Publish writes it for a null result. A wrapper path is known only to
    // the owner it was handed to; for another client it looks like a path that does not exist.
    AKnown = true;
    if (APath == u"/")
        return {};
    if (APath == ApplicationPath)
        return KvnPtr<IUnknownK>(AutomationApplication().Get());
    if (const auto Root = RootObjects().find(APath); Root != RootObjects().end())
        return Root->second();
    if (std::uint32_t Id = 0; WrapperId(APath, Id)) {
        const auto It = FWrappers.find(Id);
        if (It != FWrappers.end() && It->second.Owner == AOwner)
            return It->second.Object;
    }
    AKnown = false;
    return {};
}

// Turns an object into the path its client will use, the reverse of Resolve. Apart from null and
// the shared Application, each call makes a new entry, even for an object already handed out: one
// returned twice may become "/w/8" and "/w/9", and releasing one leaves the other valid. The
// entry's reference keeps the object alive until then.
QString TBusServer::Publish(const KvnPtr<IUnknownK>& AObject, const QString& AOwner,
                            const QString& AConnection)
{
    if (!AObject)
        return QStringLiteral("/");
    // Asked first because AutomationApplication would create the object just for this comparison.
    // The wrappers are compared, not the interface pointers, as one object can be reached through
    // different interfaces.
    if (HasAutomationApplication() &&
        TKvnAutoObject::FromInterface(AObject.Get()) ==
            TKvnAutoObject::FromInterface(AutomationApplication().Get()))
        return ApplicationPath;
    const std::uint32_t Id = ++FNextWrapper;
    FWrappers[Id] = {AObject, AOwner, AConnection};
    return WrapperPrefix + QString::number(Id);
}

namespace {

thread_local QString GCurrentCaller;

std::map<int, std::function<void(const QString&)>>& ClientGoneListeners()
{
    static std::map<int, std::function<void(const QString&)>> Listeners;
    return Listeners;
}

// The caller while one call is answered; calls nest when an answer runs events.
class TCallerScope {
public:
    // The old caller is kept and put back: if a call of client A runs events and client B's call
    // is answered inside it, A is current again once B's is done. The destructor does this, so it
    // also holds when the call throws.
    explicit TCallerScope(const QString& ACaller) : FOld(std::exchange(GCurrentCaller, ACaller)) {}
    ~TCallerScope() { GCurrentCaller = FOld; }
    TCallerScope(const TCallerScope&) = delete;
    TCallerScope& operator=(const TCallerScope&) = delete;

private:
    QString FOld;
};

} // namespace

QString CurrentBusCaller()
{
    return GCurrentCaller;
}

int OnBusClientGone(std::function<void(const QString&)> AListener)
{
    static int LastId = 0;
    ClientGoneListeners()[++LastId] = std::move(AListener);
    return LastId;
}

void RemoveBusClientGone(int AId)
{
    ClientGoneListeners().erase(AId);
}

void TBusServer::ReleaseOwner(const QString& AOwner)
{
    for (auto It = FWrappers.begin(); It != FWrappers.end();) {
        if (It->second.Owner == AOwner)
            It = FWrappers.erase(It);
        else
            ++It;
    }
    FStoppingRuns.erase(AOwner);
    UnregisterReceiversOf(AOwner);
    // Copied because a listener may add or remove listeners while it runs, which would upset a
    // loop over the map itself. One removed during the round is still called in that round.
    const auto Listeners = ClientGoneListeners();
    for (const auto& [Id, Listener] : Listeners)
        Listener(AOwner);
}

// True means the call has been answered; false, for a member not known here, lets HandleMessage go
// on and look it up on the Application object. Members that take arguments check the signature
// first, so the reads below can count on their types.
bool TBusServer::HandleHost(sd_bus_message* AMessage, TServed& AServed)
{
    const QString Member = Text(sd_bus_message_get_member(AMessage));
    const QString Sig = Signature(AMessage);
    const QString Owner = OwnerOf(AMessage, AServed);
    const auto Invalid = [&] {
        bus::ReplyBusError(AMessage, E_INVALIDARG,
                           QStringLiteral("Wrong arguments for Host.%1").arg(Member), {});
    };
    if (Member == u"PeerAddress") {
        Reply(AMessage, [&](sd_bus_message* R) {
            sd_bus_message_append_basic(R, 's', FPeerAddress.toUtf8().constData());
        });
    } else if (Member == u"WrapperCount") {
        Reply(AMessage, [&](sd_bus_message* R) {
            const std::uint32_t Count = std::uint32_t(FWrappers.size());
            sd_bus_message_append_basic(R, 'u', &Count);
        });
    } else if (Member == u"RegisterReceiver") {
        if (Sig != u"ss")
            return Invalid(), true;
        const char *ClassName = nullptr, *Caption = nullptr;
        sd_bus_message_read(AMessage, "ss", &ClassName, &Caption);
        // Copied, since the text belongs to the message and Post is called after that is gone.
        // When it is empty, the signal goes out without a destination.
        const QByteArray Sender = QByteArray(sd_bus_message_get_sender(AMessage));
        const std::weak_ptr<bus::TBusConnection> Weak = AServed.Connection;
        TRemoteReceiver Remote;
        Remote.Owner = Owner;
        const QByteArray Interface = AutomationInterface(QStringLiteral("Receiver")).toUtf8();
        Remote.Post = [Sender, Weak, Interface](std::uint32_t AToken, std::uint32_t AMsg,
                                                std::int64_t W, std::int64_t L) {
            const auto Connection = Weak.lock();
            if (!Connection || !Connection->IsOpen())
                return false;
            sd_bus_message* Signal = nullptr;
            bool Sent = sd_bus_message_new_signal(Connection->Bus(), &Signal, "/Receiver",
                                                  Interface.constData(), "Message") >= 0 &&
                        (Sender.isEmpty() ||
                         sd_bus_message_set_destination(Signal, Sender.constData()) >= 0) &&
                        sd_bus_message_append(Signal, "uuxx", AToken, AMsg, W, L) >= 0 &&
                        sd_bus_send(nullptr, Signal, nullptr) >= 0;
            sd_bus_message_unref(Signal);
            Connection->Rearm();
            return Sent;
        };
        // A tool's window takes messages as the signal only (it serves no objects): a sent one
        // is the posted one, written out before the call returns, as the program may be ending.
        Remote.Send = [Post = Remote.Post, Weak](std::uint32_t AToken, std::uint32_t AMsg,
                                                 std::int64_t W, std::int64_t L, int ATimeoutMs) {
            if (!Post(AToken, AMsg, W, L))
                return false;
            const auto Connection = Weak.lock();
            return Connection && FlushClient(*Connection, ATimeoutMs);
        };
        const std::uint32_t Token = std::uint32_t(
            RegisterRemoteReceiver(std::move(Remote), Text(ClassName), Text(Caption)));
        Reply(AMessage, [&](sd_bus_message* R) { sd_bus_message_append_basic(R, 'u', &Token); });
    } else if (Member == u"ReleaseObjects") {
        // Many releases in one message, for a client that paged a large collection; only the
        // caller's own wrappers go, other paths are passed over.
        if (Sig != u"ao")
            return Invalid(), true;
        if (sd_bus_message_enter_container(AMessage, 'a', "o") >= 0) {
            const char* Path = nullptr;
            while (sd_bus_message_read_basic(AMessage, 'o', &Path) > 0) {
                std::uint32_t Id = 0;
                if (!WrapperId(Text(Path), Id))
                    continue;
                if (const auto It = FWrappers.find(Id);
                    It != FWrappers.end() && It->second.Owner == Owner)
                    FWrappers.erase(It);
            }
            sd_bus_message_exit_container(AMessage);
        }
        ReplyEmpty(AMessage);
    } else if (Member == u"StopRunAtFalse") {
        // Sent ahead of a pipelined run whose later calls must not run once one of the named
        // members answered false; an empty list ends the run.
        if (Sig != u"as")
            return Invalid(), true;
        QStringList Members;
        if (sd_bus_message_enter_container(AMessage, 'a', "s") >= 0) {
            const char* Name = nullptr;
            while (sd_bus_message_read_basic(AMessage, 's', &Name) > 0)
                Members << Text(Name);
            sd_bus_message_exit_container(AMessage);
        }
        // A new list starts with no stopped member, so it also clears the stop that an earlier run
        // of this client ended in. Another client's run has its own entry.
        if (Members.isEmpty())
            FStoppingRuns.erase(Owner);
        else
            FStoppingRuns[Owner] = {Members, QString()};
        ReplyEmpty(AMessage);
    } else if (Member == u"CreateObject") {
        if (Sig != u"s")
            return Invalid(), true;
        const char* Raw = nullptr;
        sd_bus_message_read_basic(AMessage, 's', &Raw);
        const QString ProgID = Text(Raw);
        KvnPtr<IUnknownK> Object;
        // Each call makes a new object, so an Application created here is apart from the one at
        // /Application and gets a wrapper path of its own.
        if (ProgID.compare(ServerName() + QStringLiteral(".Application"), Qt::CaseInsensitive) == 0)
            Object = MakeAutomationObject<IUnknownK, TApplication>();
        else if (ProgID.compare(ServerName() + QStringLiteral(".KvnGlobal"), Qt::CaseInsensitive) ==
                 0)
            Object = MakeAutomationObject<IUnknownK, TKvnGlobal>();
        if (!Object) {
            bus::ReplyBusError(AMessage, HResult(0x80040154u),
                               QStringLiteral("Class not registered: %1").arg(ProgID), {});
            return true;
        }
        const QString Path = Publish(Object, Owner, AServed.Connection->Name());
        Reply(AMessage, [&](sd_bus_message* R) {
            sd_bus_message_append_basic(R, 'o', Path.toUtf8().constData());
        });
    } else {
        return false;
    }
    return true;
}

// Serves a list in pages, so a client need not make one call per item. Failures reported as codes
// become exceptions through Check, and the one handler at the end replies to them all.
void TBusServer::HandleCollection(sd_bus_message* AMessage, TServed& AServed,
                                  IOleCollection& ACollection, const QString& AOwner)
{
    const QString Member = Text(sd_bus_message_get_member(AMessage));
    const QString Sig = Signature(AMessage);
    const auto Check = [](HResult ACode) {
        if (Failed(ACode))
            throw EOleException(ACode, ErrorInfoDescription(), ErrorInfoSource());
    };
    try {
        std::int32_t Count = 0;
        Check(ACollection.Count(&Count));
        const auto Item = [&](std::int32_t AIndex) {
            IUnknownK* Raw = nullptr;
            Check(ACollection.Item(AIndex, &Raw));
            // Item hands over a reference that is ours to release; Adopt takes it without adding
            // another, which would keep the object alive for good.
            return KvnPtr<IUnknownK>::Adopt(Raw);
        };
        if (Member == u"Count" && Sig.isEmpty()) {
            Reply(AMessage,
                  [&](sd_bus_message* R) { sd_bus_message_append_basic(R, 'i', &Count); });
        } else if (Member == u"Range" && Sig == u"ii") {
            std::int32_t Start = 0, Wanted = 0;
            sd_bus_message_read(AMessage, "ii", &Start, &Wanted);
            if (Start < 0 || Wanted < 0 || Wanted > RangePageLimit)
                throw EOleException(E_INVALIDARG,
                                    QStringLiteral("Range takes a start from 0 and at most %1 "
                                                   "items, not (%2, %3)")
                                        .arg(RangePageLimit)
                                        .arg(Start)
                                        .arg(Wanted));
            QStringList Paths;
            // The sum is made in 64 bits: a start of 2147483000 with 1000 items passes the largest
            // 32-bit value. The end is cut to Count, so with 1000 items Range(990, 50) gives the
            // ten from 990 to 999, and a start beyond the end gives an empty list.
            for (std::int64_t K = Start;
                 K < std::min<std::int64_t>(std::int64_t(Start) + Wanted, Count); ++K)
                Paths.append(Publish(Item(std::int32_t(K)), AOwner, AServed.Connection->Name()));
            Reply(AMessage, [&](sd_bus_message* R) { AppendPaths(R, Paths); });
        } else if (Member == u"Ids" && Sig.isEmpty()) {
            // Handles are read without publishing the items, so the client has nothing to release.
            // An item that is no TKvnAutoObject keeps its place with a 0, so positions still match
            // those of Range.
            std::vector<std::uint32_t> Ids;
            for (std::int32_t K = 0; K < Count; ++K) {
                // Held while its handle is read: the hand-out is its only reference.
                const KvnPtr<IUnknownK> Object = Item(K);
                const TKvnAutoObject* Wrapper = TKvnAutoObject::FromInterface(Object.Get());
                Ids.push_back(Wrapper ? Wrapper->Handle() : 0);
            }
            Reply(AMessage, [&](sd_bus_message* R) {
                sd_bus_message_append_array(R, 'u', Ids.data(), Ids.size() * sizeof(std::uint32_t));
            });
        } else {
            throw EOleException(
                E_INVALIDARG,
                QStringLiteral("Collection has no member %1 taking \"%2\"").arg(Member, Sig));
        }
    } catch (const std::exception& E) {
        ReplyError(AMessage, E, QString());
    }
}

// True means the message has been answered here, false leaves it to sd-bus. The order of the tests
// matters: introspection comes before the owner is looked at, the Host members before the object's
// own, and the checks of path, member and signature before the first argument is read, so a call
// that fails one of them has not run the member.
bool TBusServer::HandleMessage(sd_bus_message* AMessage, TServed& AServed)
{
    std::uint8_t Type = 0;
    if (sd_bus_message_get_type(AMessage, &Type) < 0 || Type != SD_BUS_MESSAGE_METHOD_CALL)
        return false;
    const QString Interface = Text(sd_bus_message_get_interface(AMessage));
    const QString Path = Text(sd_bus_message_get_path(AMessage));
    const QString MemberName = Text(sd_bus_message_get_member(AMessage));
    if (Interface == u"org.freedesktop.DBus.Introspectable" && MemberName == u"Introspect") {
        const QString Xml = Introspect(Path);
        Reply(AMessage, [&](sd_bus_message* R) {
            sd_bus_message_append_basic(R, 's', Xml.toUtf8().constData());
        });
        return true;
    }
    // Left to sd-bus, which answers Ping and GetMachineId itself. Introspect has to be taken
    // before this line, since its interface has the same prefix.
    if (Interface.startsWith(QLatin1String("org.freedesktop.DBus.")))
        return false;
    // The connection stays with the call: an answer may end it.
    const std::shared_ptr<bus::TBusConnection> Hold = AServed.Connection;
    const QString Owner = OwnerOf(AMessage, AServed);
    const TCallerScope Caller(Owner);
    const QString Prefix = AutomationInterface(QString());
    if (Interface == AutomationInterface(QStringLiteral("Host")) && Path == ApplicationPath)
        if (HandleHost(AMessage, AServed))
            return true;
    bool Known = false;
    KvnPtr<IUnknownK> Object = Resolve(Path, Owner, Known);
    if (!Object) {
        bus::ReplyPlainError(AMessage, QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"),
                             QStringLiteral("No object at %1").arg(Path));
        return true;
    }
    if (Interface == AutomationInterface(QStringLiteral("Object")) && MemberName == u"Release") {
        // Resolve has already checked that the wrapper is this caller's. Object still holds a
        // reference, so the object outlives the erase until the reply is sent. On a fixed path
        // there is no id, and the call is answered without effect.
        if (std::uint32_t Id = 0; WrapperId(Path, Id))
            FWrappers.erase(Id);
        ReplyEmpty(AMessage);
        return true;
    }
    if (Interface == AutomationInterface(QStringLiteral("Collection")))
        if (KvnPtr<IOleCollection> Collection = Object.Query<IOleCollection>())
            return HandleCollection(AMessage, AServed, *Collection.Get(), Owner), true;
    TKvnAutoObject* Wrapper = TKvnAutoObject::FromInterface(Object.Get());
    const QString Name = Interface.startsWith(Prefix) ? Interface.mid(Prefix.size()) : QString();
    const bus::TBusMember* Member = Name.isEmpty() ? nullptr : bus::FindBusMember(Name, MemberName);
    if (!Wrapper || !Member || !Wrapper->SupportsInterface(Name)) {
        bus::ReplyPlainError(
            AMessage, QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
            QStringLiteral("No member %1.%2 at %3").arg(Interface, MemberName, Path));
        return true;
    }
    const QStringList InTypes = bus::BusTypes(Member->In);
    const QStringList OutTypes = bus::BusTypes(Member->Out);
    const QString Sig = Signature(AMessage);
    if (Sig != bus::BusSignature(InTypes)) {
        bus::ReplyBusError(AMessage, E_INVALIDARG,
                           QStringLiteral("%1 takes the signature \"%2\", not \"%3\"")
                               .arg(MemberName, bus::BusSignature(InTypes), Sig),
                           Wrapper->ProgID());
        return true;
    }
    // Arguments are resolved with the caller's own key, so another client's wrapper counts as
    // unknown. "/" arrives as a null object, while an unknown path raises, which the handler below
    // turns into an error reply.
    const bus::TResolve ResolveArg = [this, &Owner](const QString& APath) {
        bool ArgKnown = false;
        KvnPtr<IUnknownK> Arg = Resolve(APath, Owner, ArgKnown);
        if (!ArgKnown)
            RaiseInvalidArgument(QStringLiteral("No object at %1").arg(APath));
        return QVariant::fromValue(KvnObjectValue{Arg, true});
    };
    const QString ConnectionName = AServed.Connection->Name();
    const bus::TPublish PublishOut = [this, &Owner, &ConnectionName](const QVariant& AValue) {
        return Publish(AValue.value<KvnObjectValue>().Object, Owner, ConnectionName);
    };
    TStoppingRun* Run = nullptr;
    if (const auto It = FStoppingRuns.find(Owner); It != FStoppingRuns.end())
        Run = &It->second;
    // The calls of a run may be sent without waiting for answers, so those after the false one can
    // already be on their way. They are refused here, before their arguments are read, until the
    // client sends StopRunAtFalse again.
    if (Run && !Run->StoppedBy.isEmpty()) {
        bus::ReplyBusError(AMessage, E_FAIL,
                           QStringLiteral("%1 not run: %2 answered false before it")
                               .arg(MemberName, Run->StoppedBy),
                           Wrapper->ProgID());
        return true;
    }
    try {
        // Every argument is read before the object sees any of them.
        QVariantList In;
        qsizetype Budget = bus::MaxReceivedBytes;
        for (const QString& T : InTypes)
            In.append(bus::ReadValue(AMessage, T, ResolveArg, Budget));
        QVariantList Out;
        if (!Wrapper->LateCall(Name, MemberName, In, Out))
            throw EOleException(int32_t(0x80020003u), QStringLiteral("Member not found"));
        // The last out value is taken as the member's answer, and only a Bool that is false stops
        // the run; an integer 0 does not. With "Open" named in StopRunAtFalse, an Open that
        // answers false sets StoppedBy, and the next call gets E_FAIL with both names in its text.
        if (Run && Run->Members.contains(MemberName) && !Out.isEmpty() &&
            Out.back().typeId() == QMetaType::Bool && !Out.back().toBool())
            Run->StoppedBy = MemberName;
        Reply(AMessage, [&](sd_bus_message* R) {
            // Goes by the declared types, not by Out: if LateCall left fewer values, Out.value
            // gives an invalid QVariant for the rest instead of reading past the end. A throw in
            // here drops the unsent answer, and the handler below replies with the error.
            for (qsizetype K = 0; K < OutTypes.size(); ++K)
                bus::AppendValue(R, Out.value(K), OutTypes[K], PublishOut);
        });
    } catch (const std::exception& E) {
        ReplyError(AMessage, E, Wrapper->ProgID());
    } catch (...) {
        bus::ReplyBusError(AMessage, E_UNEXPECTED, QStringLiteral("Unknown exception"),
                           Wrapper->ProgID());
    }
    return true;
}

QString TBusServer::Introspect(const QString& APath) const
{
    const QString Path = APath.startsWith(u'/') ? APath : u'/' + APath;
    bool Known = false;
    // Stored owners start with a connection name, so the empty one matches no wrapper and this
    // finds the fixed paths only; wrappers are looked up by id after it.
    KvnPtr<IUnknownK> Object = Resolve(Path, QString(), Known);
    // A handed-out object shows its interfaces to every client, so that a tool (busctl) finds
    // what an object another client holds answers; calling it stays its holder's.
    if (std::uint32_t Id = 0; !Object && WrapperId(Path, Id))
        if (const auto It = FWrappers.find(Id); It != FWrappers.end())
            Object = It->second.Object;
    if (Path == ApplicationPath)
        Object = KvnPtr<IUnknownK>(AutomationApplication().Get());
    QString Xml = QString::fromLatin1(IntrospectHead);
    // Only an object built on TKvnAutoObject can list its interfaces. Any other path gets the head
    // and the tail alone, which is still a well-formed document and not an error.
    if (TKvnAutoObject* Wrapper = TKvnAutoObject::FromInterface(Object.Get())) {
        for (const QString& Name : Wrapper->InterfaceNames())
            if (const bus::TBusInterface* I = bus::FindBusInterface(Name))
                Xml += QString::fromLatin1(I->Xml);
        if (Object.Query<IOleCollection>())
            Xml += CollectionXml();
        if (Path == ApplicationPath)
            Xml += HostXml();
        else
            Xml += ObjectXml();
    }
    return Xml + QString::fromLatin1(IntrospectTail);
}

// Tells clients that an Application object is quitting, and tries to write the signal out before
// it returns. For the shared object it goes to every connection; for another one it goes to those
// holding a wrapper of it, and to none if nobody does.
void TBusServer::EmitQuitEvent(IUnknownK* AApplication)
{
    QString Path;
    QStringList Connections;
    if (HasAutomationApplication() &&
        TKvnAutoObject::FromInterface(AApplication) ==
            TKvnAutoObject::FromInterface(AutomationApplication().Get())) {
        Path = ApplicationPath;
        for (const auto& [Name, Served] : FServed)
            Connections << Name;
    } else {
        for (const auto& [Id, Entry] : FWrappers)
            if (TKvnAutoObject::FromInterface(Entry.Object.Get()) ==
                TKvnAutoObject::FromInterface(AApplication)) {
                Path = WrapperPrefix + QString::number(Id);
                Connections << Entry.ConnectionName;
            }
    }
    const QByteArray Interface =
        AutomationInterface(QStringLiteral("IKvnApplicationEvents")).toUtf8();
    // Names are collected instead of pointers, since a connection may end while another is being
    // flushed; it is looked up again here and passed over if gone. The shared pointer keeps it
    // alive for its turn.
    for (const QString& Name : Connections) {
        const auto Connection = ConnectionNamed(Name);
        if (!Connection || !Connection->IsOpen())
            continue;
        sd_bus_emit_signal(Connection->Bus(), Path.toUtf8().constData(), Interface.constData(),
                           "QuitEvent", nullptr);
        if (!FlushClient(*Connection, bus::PeerWaitLimitMs))
            continue;
        // Through the bus a round trip after the signal: the daemon has routed it before the
        // program goes on ending (a peer has it in its socket once it is written). The bus's
        // own default bound, not a short one: on a loaded machine the answer can take seconds.
        if (Connection->IsBus())
            sd_bus_call_method(Connection->Bus(), "org.freedesktop.DBus", "/org/freedesktop/DBus",
                               "org.freedesktop.DBus.Peer", "Ping", nullptr, nullptr, nullptr);
        Connection->Rearm();
    }
}

} // namespace kvn
