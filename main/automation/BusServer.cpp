#include "automation/BusServer.h"

#include "automation/Application.h"
#include "automation/AutoObject.h"
#include "automation/AutomationServices.h"
#include "automation/Receivers.h"
#include "automation/Services.h"
#include "foundation/LogMessages.h"
#include "libraries/automation/dbus/BusObject.h"
#include "libraries/automation/dbus/BusValues.h"
#include "platform/automation/OleErrors.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusServer>
#include <QDBusServiceWatcher>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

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

// Items of one Range call at most, so one reply stays small.
constexpr int RangePageLimit = 1000;

QDBusMessage ErrorFor(const QDBusMessage& ACall, const std::exception& E, const QString& ASource)
{
    const HResult Code = HResultFromException(E, ASource);
    return bus::BusErrorReply(ACall, Code, ErrorInfoDescription(), ErrorInfoSource());
}

} // namespace

// Tells the server when a peer connection ends.
class TPeerWatch : public QObject {
    Q_OBJECT
public:
    TPeerWatch(QString AName, std::function<void(const QString&)> AOnEnd)
        : FName(std::move(AName)), FOnEnd(std::move(AOnEnd))
    {}
public Q_SLOTS:
    void Disconnected()
    {
        if (FOnEnd)
            std::exchange(FOnEnd, {})(FName);
        deleteLater();
    }

private:
    QString FName;
    std::function<void(const QString&)> FOnEnd;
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

TBusServer::TBusServer() = default;

TBusServer::~TBusServer()
{
    Stop();
}

bool TBusServer::Start(QString& AError)
{
    QDBusConnection Bus = QDBusConnection::sessionBus();
    if (!Bus.isConnected()) {
        AError = QStringLiteral("No session bus: %1").arg(Bus.lastError().message());
        return false;
    }
    if (!Bus.registerVirtualObject(QStringLiteral("/"), this, QDBusConnection::SubPath)) {
        AError = QStringLiteral("The object tree could not be registered");
        return false;
    }
    if (!Bus.registerService(bus::InstanceBusName(quint32(::getpid())))) {
        AError =
            QStringLiteral("The bus name could not be taken: %1").arg(Bus.lastError().message());
        Bus.unregisterObject(QStringLiteral("/"), QDBusConnection::UnregisterTree);
        return false;
    }
    Bus.interface()->registerService(bus::ProgramBusName(), QDBusConnectionInterface::QueueService,
                                     QDBusConnectionInterface::DontAllowReplacement);
    FOnBus = true;
    FWatcher = new QDBusServiceWatcher(this);
    FWatcher->setConnection(Bus);
    FWatcher->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    QObject::connect(FWatcher, &QDBusServiceWatcher::serviceUnregistered, this,
                     [this](const QString& AName) {
                         FWatcher->removeWatchedService(AName);
                         ReleaseOwner(QDBusConnection::sessionBus().name() + u'|' + AName);
                     });
    // The peer socket: a folder of this user only, EXTERNAL authentication (same user).
    String Runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (Runtime.isEmpty())
        Runtime = QDir::tempPath();
    const QString Folder = Runtime + QStringLiteral("/mrlcad");
    QDir().mkpath(Folder);
    ::chmod(QFile::encodeName(Folder).constData(), 0700);
    FSocketPath = Folder + QStringLiteral("/automation-%1").arg(::getpid());
    QFile::remove(FSocketPath);
    FPeerServer = std::make_unique<QDBusServer>(QStringLiteral("unix:path=") + FSocketPath);
    if (FPeerServer->isConnected()) {
        FPeerAddress = FPeerServer->address();
        QObject::connect(FPeerServer.get(), &QDBusServer::newConnection, this,
                         [this](const QDBusConnection& C) { OnPeerConnection(C); });
    } else {
        LogMessage(QStringLiteral("The automation socket could not be opened: %1")
                       .arg(FPeerServer->lastError().message()));
        FPeerServer.reset();
    }
    return true;
}

void TBusServer::Stop()
{
    if (FOnBus) {
        QDBusConnection Bus = QDBusConnection::sessionBus();
        Bus.unregisterObject(QStringLiteral("/"), QDBusConnection::UnregisterTree);
        Bus.unregisterService(bus::InstanceBusName(quint32(::getpid())));
        Bus.unregisterService(bus::ProgramBusName());
        FOnBus = false;
    }
    for (const QString& Name : FPeerConnections)
        QDBusConnection::disconnectFromPeer(Name);
    FPeerConnections.clear();
    FPeerServer.reset();
    if (!FSocketPath.isEmpty())
        QFile::remove(FSocketPath);
    FWrappers.clear();
}

void TBusServer::OnPeerConnection(const QDBusConnection& AConnection)
{
    QDBusConnection Connection(AConnection);
    Connection.registerVirtualObject(QStringLiteral("/"), this, QDBusConnection::SubPath);
    FPeerConnections.append(Connection.name());
    // The peer's end: every wrapper it held goes with it.
    auto* Watch = new TPeerWatch(Connection.name(), [this](const QString& AName) {
        FPeerConnections.removeAll(AName);
        ReleaseOwner(AName);
        QDBusConnection::disconnectFromPeer(AName);
    });
    Watch->setParent(this);
    Connection.connect(QString(), QStringLiteral("/org/freedesktop/DBus/Local"),
                       QStringLiteral("org.freedesktop.DBus.Local"), QStringLiteral("Disconnected"),
                       Watch, SLOT(Disconnected()));
}

QString TBusServer::OwnerOf(const QDBusMessage& AMessage, const QDBusConnection& AConnection) const
{
    const QString Sender = AMessage.service();
    return Sender.isEmpty() ? AConnection.name() : AConnection.name() + u'|' + Sender;
}

KvnPtr<IUnknownK> TBusServer::Resolve(const QString& APath, const QString& AOwner,
                                      bool& AKnown) const
{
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

QString TBusServer::Publish(const KvnPtr<IUnknownK>& AObject, const QString& AOwner,
                            const QString& AConnection)
{
    if (!AObject)
        return QStringLiteral("/");
    if (HasAutomationApplication() &&
        TKvnAutoObject::FromInterface(AObject.Get()) ==
            TKvnAutoObject::FromInterface(AutomationApplication().Get()))
        return ApplicationPath;
    const std::uint32_t Id = ++FNextWrapper;
    FWrappers[Id] = {AObject, AOwner, AConnection};
    const qsizetype Bar = AOwner.indexOf(u'|');
    if (Bar >= 0 && FWatcher && !FWatcher->watchedServices().contains(AOwner.mid(Bar + 1)))
        FWatcher->addWatchedService(AOwner.mid(Bar + 1));
    return WrapperPrefix + QString::number(Id);
}

void TBusServer::ReleaseOwner(const QString& AOwner)
{
    for (auto It = FWrappers.begin(); It != FWrappers.end();) {
        if (It->second.Owner == AOwner)
            It = FWrappers.erase(It);
        else
            ++It;
    }
    UnregisterReceiversOf(AOwner);
}

bool TBusServer::HandleHost(const QDBusMessage& AMessage, const QDBusConnection& AConnection)
{
    QDBusConnection Connection(AConnection);
    const QString Member = AMessage.member();
    const QVariantList Args = AMessage.arguments();
    const QString Owner = OwnerOf(AMessage, AConnection);
    const auto Reply = [&](const QVariantList& AOut) {
        Connection.send(AMessage.createReply(AOut));
    };
    const auto Invalid = [&] {
        Connection.send(bus::BusErrorReply(
            AMessage, E_INVALIDARG, QStringLiteral("Wrong arguments for Host.%1").arg(Member), {}));
    };
    if (Member == u"PeerAddress") {
        Reply({FPeerAddress});
    } else if (Member == u"WrapperCount") {
        Reply({uint(FWrappers.size())});
    } else if (Member == u"RegisterReceiver") {
        if (AMessage.signature() != u"ss")
            return Invalid(), true;
        const QString Sender = AMessage.service();
        const QString ConnectionName = Connection.name();
        TRemoteReceiver Remote;
        Remote.Owner = Owner;
        Remote.Post = [Sender, ConnectionName](std::uint32_t AToken, std::uint32_t AMsg,
                                               std::int64_t W, std::int64_t L) {
            QDBusMessage Signal = QDBusMessage::createTargetedSignal(
                Sender, QStringLiteral("/Receiver"),
                AutomationInterface(QStringLiteral("Receiver")), QStringLiteral("Message"));
            Signal << uint(AToken) << uint(AMsg) << qlonglong(W) << qlonglong(L);
            return QDBusConnection(ConnectionName).send(Signal);
        };
        Remote.Send = [Sender, ConnectionName](std::uint32_t AToken, std::uint32_t AMsg,
                                               std::int64_t W, std::int64_t L, int ATimeoutMs) {
            QDBusMessage Call = QDBusMessage::createMethodCall(
                Sender, QStringLiteral("/Receiver/%1").arg(AToken),
                AutomationInterface(QStringLiteral("Receiver")), QStringLiteral("Message"));
            Call << uint(AToken) << uint(AMsg) << qlonglong(W) << qlonglong(L);
            const QDBusMessage Answer =
                QDBusConnection(ConnectionName).call(Call, QDBus::Block, ATimeoutMs);
            return Answer.type() == QDBusMessage::ReplyMessage &&
                   (Answer.arguments().isEmpty() || Answer.arguments().first().toBool());
        };
        Reply({uint(
            RegisterRemoteReceiver(std::move(Remote), Args[0].toString(), Args[1].toString()))});
    } else if (Member == u"ReleaseObjects") {
        // Many releases in one message, for a client that paged a large collection; only the
        // caller's own wrappers go, other paths are passed over.
        if (AMessage.signature() != u"ao")
            return Invalid(), true;
        for (const QDBusObjectPath& P : qdbus_cast<QList<QDBusObjectPath>>(Args[0])) {
            std::uint32_t Id = 0;
            if (!WrapperId(P.path(), Id))
                continue;
            if (const auto It = FWrappers.find(Id);
                It != FWrappers.end() && It->second.Owner == Owner)
                FWrappers.erase(It);
        }
        Reply({});
    } else if (Member == u"CreateObject") {
        if (AMessage.signature() != u"s")
            return Invalid(), true;
        const QString ProgID = Args[0].toString();
        KvnPtr<IUnknownK> Object;
        if (ProgID.compare(ServerName() + QStringLiteral(".Application"), Qt::CaseInsensitive) == 0)
            Object = MakeAutomationObject<IUnknownK, TApplication>();
        else if (ProgID.compare(ServerName() + QStringLiteral(".KvnGlobal"), Qt::CaseInsensitive) ==
                 0)
            Object = MakeAutomationObject<IUnknownK, TKvnGlobal>();
        if (!Object) {
            Connection.send(
                bus::BusErrorReply(AMessage, HResult(0x80040154u),
                                   QStringLiteral("Class not registered: %1").arg(ProgID), {}));
            return true;
        }
        Reply({QVariant::fromValue(QDBusObjectPath(Publish(Object, Owner, Connection.name())))});
    } else {
        return false;
    }
    return true;
}

void TBusServer::HandleCollection(const QDBusMessage& AMessage, const QDBusConnection& AConnection,
                                  IOleCollection& ACollection, const QString& AOwner)
{
    QDBusConnection Connection(AConnection);
    const QString Member = AMessage.member();
    const QVariantList Args = AMessage.arguments();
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
            return KvnPtr<IUnknownK>::Adopt(Raw);
        };
        if (Member == u"Count" && AMessage.signature().isEmpty()) {
            Connection.send(AMessage.createReply(QVariantList{Count}));
        } else if (Member == u"Range" && AMessage.signature() == u"ii") {
            const int Start = Args[0].toInt();
            const int Wanted = Args[1].toInt();
            if (Start < 0 || Wanted < 0 || Wanted > RangePageLimit)
                throw EOleException(E_INVALIDARG,
                                    QStringLiteral("Range takes a start from 0 and at most %1 "
                                                   "items, not (%2, %3)")
                                        .arg(RangePageLimit)
                                        .arg(Start)
                                        .arg(Wanted));
            QList<QDBusObjectPath> Paths;
            for (std::int64_t K = Start;
                 K < std::min<std::int64_t>(std::int64_t(Start) + Wanted, Count); ++K)
                Paths.append(
                    QDBusObjectPath(Publish(Item(std::int32_t(K)), AOwner, Connection.name())));
            Connection.send(AMessage.createReply(QVariantList{QVariant::fromValue(Paths)}));
        } else if (Member == u"Ids" && AMessage.signature().isEmpty()) {
            QList<uint> Ids;
            for (std::int32_t K = 0; K < Count; ++K) {
                // Held while its handle is read: the hand-out is its only reference.
                const KvnPtr<IUnknownK> Object = Item(K);
                const TKvnAutoObject* Wrapper = TKvnAutoObject::FromInterface(Object.Get());
                Ids.append(Wrapper ? Wrapper->Handle() : 0);
            }
            Connection.send(AMessage.createReply(QVariantList{QVariant::fromValue(Ids)}));
        } else {
            throw EOleException(E_INVALIDARG,
                                QStringLiteral("Collection has no member %1 taking \"%2\"")
                                    .arg(Member, AMessage.signature()));
        }
    } catch (const std::exception& E) {
        Connection.send(ErrorFor(AMessage, E, QString()));
    }
}

bool TBusServer::handleMessage(const QDBusMessage& AMessage, const QDBusConnection& AConnection)
{
    if (AMessage.type() != QDBusMessage::MethodCallMessage)
        return false;
    const QString Interface = AMessage.interface();
    if (Interface.startsWith(QLatin1String("org.freedesktop.DBus.")))
        return false;
    QDBusConnection Connection(AConnection);
    const QString Owner = OwnerOf(AMessage, AConnection);
    const QString Path = AMessage.path();
    const QString Prefix = AutomationInterface(QString());
    if (Interface == AutomationInterface(QStringLiteral("Host")) && Path == ApplicationPath)
        if (HandleHost(AMessage, AConnection))
            return true;
    bool Known = false;
    KvnPtr<IUnknownK> Object = Resolve(Path, Owner, Known);
    if (!Object) {
        Connection.send(
            AMessage.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"),
                                      QStringLiteral("No object at %1").arg(Path)));
        return true;
    }
    if (Interface == AutomationInterface(QStringLiteral("Object")) &&
        AMessage.member() == u"Release") {
        if (std::uint32_t Id = 0; WrapperId(Path, Id))
            FWrappers.erase(Id);
        Connection.send(AMessage.createReply());
        return true;
    }
    if (Interface == AutomationInterface(QStringLiteral("Collection")))
        if (KvnPtr<IOleCollection> Collection = Object.Query<IOleCollection>())
            return HandleCollection(AMessage, AConnection, *Collection.Get(), Owner), true;
    TKvnAutoObject* Wrapper = TKvnAutoObject::FromInterface(Object.Get());
    const QString Name = Interface.startsWith(Prefix) ? Interface.mid(Prefix.size()) : QString();
    const bus::TBusMember* Member =
        Name.isEmpty() ? nullptr : bus::FindBusMember(Name, AMessage.member());
    if (!Wrapper || !Member || !Wrapper->SupportsInterface(Name)) {
        Connection.send(AMessage.createErrorReply(
            QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
            QStringLiteral("No member %1.%2 at %3").arg(Interface, AMessage.member(), Path)));
        return true;
    }
    const QStringList InTypes = bus::BusTypes(Member->In);
    const QStringList OutTypes = bus::BusTypes(Member->Out);
    if (AMessage.signature() != bus::BusSignature(InTypes)) {
        Connection.send(bus::BusErrorReply(
            AMessage, E_INVALIDARG,
            QStringLiteral("%1 takes the signature \"%2\", not \"%3\"")
                .arg(AMessage.member(), bus::BusSignature(InTypes), AMessage.signature()),
            Wrapper->ProgID()));
        return true;
    }
    const bus::TResolve ResolveArg = [this, &Owner](const QString& APath) {
        bool ArgKnown = false;
        KvnPtr<IUnknownK> Arg = Resolve(APath, Owner, ArgKnown);
        if (!ArgKnown)
            RaiseInvalidArgument(QStringLiteral("No object at %1").arg(APath));
        return QVariant::fromValue(KvnObjectValue{Arg, true});
    };
    const QString ConnectionName = Connection.name();
    const bus::TPublish PublishOut = [this, &Owner, &ConnectionName](const QVariant& AValue) {
        return Publish(AValue.value<KvnObjectValue>().Object, Owner, ConnectionName);
    };
    try {
        QVariantList In;
        const QVariantList Args = AMessage.arguments();
        for (qsizetype K = 0; K < InTypes.size(); ++K)
            In.append(bus::FromBus(Args[K], InTypes[K], ResolveArg));
        QVariantList Out;
        if (!Wrapper->LateCall(Name, AMessage.member(), In, Out))
            throw EOleException(int32_t(0x80020003u), QStringLiteral("Member not found"));
        QVariantList Reply;
        for (qsizetype K = 0; K < OutTypes.size(); ++K)
            Reply.append(bus::ToBus(Out.value(K), OutTypes[K], PublishOut));
        Connection.send(AMessage.createReply(Reply));
    } catch (const std::exception& E) {
        Connection.send(ErrorFor(AMessage, E, Wrapper->ProgID()));
    }
    return true;
}

QString TBusServer::introspect(const QString& APath) const
{
    const QString Path = APath.startsWith(u'/') ? APath : u'/' + APath;
    bool Known = false;
    KvnPtr<IUnknownK> Object = Resolve(Path, QString(), Known);
    if (Path == ApplicationPath)
        Object = KvnPtr<IUnknownK>(AutomationApplication().Get());
    TKvnAutoObject* Wrapper = TKvnAutoObject::FromInterface(Object.Get());
    if (!Wrapper)
        return QString();
    QString Xml;
    for (const QString& Name : Wrapper->InterfaceNames())
        if (const bus::TBusInterface* I = bus::FindBusInterface(Name))
            Xml += QString::fromLatin1(I->Xml);
    if (Object.Query<IOleCollection>())
        Xml += CollectionXml();
    if (Path == ApplicationPath)
        Xml += HostXml();
    else
        Xml += ObjectXml();
    return Xml;
}

void TBusServer::EmitQuitEvent(IUnknownK* AApplication)
{
    QString Path;
    QStringList Connections;
    if (HasAutomationApplication() &&
        TKvnAutoObject::FromInterface(AApplication) ==
            TKvnAutoObject::FromInterface(AutomationApplication().Get())) {
        Path = ApplicationPath;
        if (FOnBus)
            Connections << QDBusConnection::sessionBus().name();
        Connections << FPeerConnections;
    } else {
        for (const auto& [Id, Entry] : FWrappers)
            if (TKvnAutoObject::FromInterface(Entry.Object.Get()) ==
                TKvnAutoObject::FromInterface(AApplication)) {
                Path = WrapperPrefix + QString::number(Id);
                Connections << Entry.ConnectionName;
            }
    }
    for (const QString& Name : Connections) {
        QDBusConnection Connection(Name);
        QDBusMessage Signal = QDBusMessage::createSignal(
            Path, AutomationInterface(QStringLiteral("IKvnApplicationEvents")),
            QStringLiteral("QuitEvent"));
        Connection.send(Signal);
        // A round trip after the signal: it has left before the program goes on ending. The bus's
        // own default bound, not a short one: on a loaded machine the answer can take seconds,
        // and a signal still queued when the program ends is lost.
        const QDBusMessage Ping = QDBusMessage::createMethodCall(
            Name == QDBusConnection::sessionBus().name() ? QStringLiteral("org.freedesktop.DBus")
                                                         : QString(),
            QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus.Peer"),
            QStringLiteral("Ping"));
        Connection.call(Ping, QDBus::Block);
    }
}

} // namespace kvn

#include "BusServer.moc"
