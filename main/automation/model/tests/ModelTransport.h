/*
 * Runs an object-model call either directly on the wrapper or as a D-Bus message and reduces both
 * outcomes to one TAnswer, so a test holds a single set of expectations. A test passes its object
 * to Share, calls members on the TRef it gets back and reads the results, where objects are TRefs
 * again, ready for the next call. The peer road depends on TModelBusEnvironment being registered
 * before the tests run, because the server and its address come from there.
 */
#pragma once
// One table of cases, two roads: the wrapper called in process (late binding inside the member
// frame, as a plug-in's dispatch call runs) and the same wrapper over a peer connection to the
// program's bus server. The fixture starts a private dbus-daemon and the real server once per
// suite; each object the test hands out is shared at a path of its own.

#include "automation/AutoObject.h"
#include "automation/AutomationServices.h"
#include "automation/BusServer.h"
#include "automation/model/tests/QtDBusValues.h"
#include "libraries/automation/dbus/BusObject.h"
#include "libraries/automation/dbus/BusValues.h"
#include "platform/automation/OleErrors.h"

#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QEventLoop>
#include <QProcess>

#include <algorithm>
#include <map>
#include <memory>

#include <unistd.h>

namespace modeltest {

enum class TTransport {
    InProcess,
    Peer
};

// Googletest accepts only unique alphanumeric names here; they end the test's name and can be used
// in a filter.
inline std::string TransportName(const ::testing::TestParamInfo<TTransport>& AInfo)
{
    return AInfo.param == TTransport::InProcess ? "InProcess" : "Peer";
}

// An object as the client holds it: an interface in process, a path over the peer.
struct TRef {
    kvn::KvnPtr<kvn::IUnknownK> Local;
    QString Path;
    // D-Bus has no empty object path, so a null object comes over the peer as "/".
    bool IsNull() const { return !Local && (Path.isEmpty() || Path == u"/"); }
};

} // namespace modeltest

// The macro has to stand at global scope and before the first value<TRef>() below, which is why
// the namespace is closed and opened again around it.
Q_DECLARE_METATYPE(modeltest::TRef)

namespace modeltest {

// After an error reply over the peer, Out is empty and only Code and Description tell what
// happened.
struct TAnswer {
    kvn::HResult Code = kvn::S_OK;
    QString Description;
    QVariantList Out;
    // An index past the end gives an invalid QVariant, from which Object makes a null TRef, so
    // reading a failed call's answer does not crash the test.
    QVariant Value(int AIndex = 0) const { return Out.value(AIndex); }
    TRef Object(int AIndex = 0) const { return Out.value(AIndex).value<TRef>(); }
    QList<TRef> Objects(int AIndex = 0) const
    {
        QList<TRef> Result;
        for (const QVariant& V : Out.value(AIndex).toList())
            Result << V.value<TRef>();
        return Result;
    }
};

// Googletest prints a TAnswer in a failed expectation through this; the stream goes back to
// decimal so that later numbers do not come out in hex.
inline std::ostream& operator<<(std::ostream& AOut, const TAnswer& A)
{
    return AOut << "code 0x" << std::hex << std::uint32_t(A.Code) << std::dec << " \""
                << A.Description.toStdString() << "\"";
}

// The private dbus-daemon and the program's bus server, once for the test program: the
// process's session bus cannot be connected again once it was closed.
class TModelBusEnvironment final : public ::testing::Environment {
public:
    // On a daemon that prints no address or a server that does not start, Server() stays null; the
    // peer cases then fail in the fixture's SetUp while the in-process cases still run.
    void SetUp() override
    {
        Daemon() = std::make_unique<QProcess>();
        // Without forking, the daemon stays this QProcess's own child, so TearDown can end it; its
        // address arrives as one line on standard output.
        Daemon()->start(QStringLiteral("dbus-daemon"),
                        {QStringLiteral("--session"), QStringLiteral("--nofork"),
                         QStringLiteral("--print-address=1")});
        if (!Daemon()->waitForReadyRead(HangLimitMs))
            return;
        // Has to be set before anything in the process connects to the session bus, since the
        // address is read at that moment.
        qputenv("DBUS_SESSION_BUS_ADDRESS", Daemon()->readLine().trimmed());
        kvn::AutomationApplication();
        Server() = std::make_unique<kvn::TBusServer>();
        QString Error;
        if (!Server()->Start(Error))
            Server().reset();
    }
    // Takes things down in the reverse order of use: client connection, server, application, and
    // the daemon last, so the server stops while its bus is still there. The null checks cover a
    // SetUp that gave up early.
    void TearDown() override
    {
        QDBusConnection::disconnectFromPeer(PeerName());
        if (Server())
            Server()->Stop();
        Server().reset();
        kvn::ReleaseAutomationApplication();
        if (Daemon()) {
            Daemon()->kill();
            // Waits for the killed daemon to end, so the QProcess is not destroyed while its child
            // is still running.
            Daemon()->waitForFinished();
        }
        Daemon().reset();
    }

    static constexpr int HangLimitMs = 5 * 60 * 1000; // only bounds a hang
    // The function-local static gives each test file that includes this header the same instance
    // without a definition in a source file.
    static std::unique_ptr<QProcess>& Daemon()
    {
        static std::unique_ptr<QProcess> P;
        return P;
    }
    static std::unique_ptr<kvn::TBusServer>& Server()
    {
        static std::unique_ptr<kvn::TBusServer> S;
        return S;
    }
    static QString PeerName() { return QStringLiteral("model-peer"); }
};

class ModelTransportTest : public ::testing::TestWithParam<TTransport> {
protected:
    void SetUp() override
    {
        if (GetParam() == TTransport::Peer) {
            ASSERT_TRUE(Server()) << "no bus server";
            QDBusConnection Peer = QDBusConnection(PeerName());
            // The named connection outlives a single test: the first peer case opens it, and later
            // cases find it connected and reuse it.
            if (!Peer.isConnected())
                Peer = QDBusConnection::connectToPeer(Server()->PeerAddress(), PeerName());
            ASSERT_TRUE(Peer.isConnected()) << Peer.lastError().message().toStdString();
        }
    }
    // Drops the references held for the peer; paths handed out by this test then resolve to null.
    void TearDown() override { Shared().clear(); }

    bool InProcess() const { return GetParam() == TTransport::InProcess; }

    // The object as this transport's client reaches it.
    TRef Share(const kvn::KvnPtr<kvn::IUnknownK>& AObject)
    {
        if (InProcess())
            return TRef{AObject, {}};
        // The first object shared gets id 1 and the path "/t/1". The counter is not reset between
        // tests, so an old path never leads to a newer object.
        const int Id = ++NextShared();
        const QString Path = QStringLiteral("/t/%1").arg(Id);
        Shared()[Id] = AObject;
        // The callback captures the id and not the pointer, so a path that stays registered does
        // not keep its object alive once the map is cleared.
        kvn::SetBusRootObject(Path, [Id] {
            const auto It = Shared().find(Id);
            return It == Shared().end() ? kvn::KvnPtr<kvn::IUnknownK>() : It->second;
        });
        return TRef{{}, Path};
    }
    template <class I> TRef Share(const kvn::KvnPtr<I>& AObject)
    {
        // The conversion to the base interface selects the overload above, which is preferred over
        // this template for an exact match, so the call does not recurse.
        return Share(kvn::KvnPtr<kvn::IUnknownK>(AObject.Get()));
    }

    // A member by interface and name; objects as TRef both ways, records as lists of fields.
    // "Collection" answers Count, Range and Ids over IOleCollection in process.
    TAnswer Call(const TRef& AObject, const QString& AInterface, const QString& AMember,
                 const QVariantList& AIn = {})
    {
        return InProcess() ? CallInProcess(AObject, AInterface, AMember, AIn)
                           : CallPeer(AObject, AInterface, AMember, AIn);
    }
    static QVariant Arg(const TRef& ARef) { return QVariant::fromValue(ARef); }
    // The server runs in this process: the reply comes while the loop runs.
    static void WaitFor(QDBusPendingCallWatcher& AWatcher)
    {
        // The finished signal may already have gone out, and a loop entered after it would have
        // nothing left to make it quit.
        if (AWatcher.isFinished())
            return;
        QEventLoop Loop;
        QObject::connect(&AWatcher, &QDBusPendingCallWatcher::finished, &Loop, &QEventLoop::quit);
        Loop.exec();
    }

    // The client lets go of an object: over the peer the server drops the object's path.
    void Release(TRef& AObject)
    {
        // In process, resetting the reference below is all there is to release.
        if (!InProcess()) {
            QDBusPendingCallWatcher Watcher(
                QDBusConnection(PeerName())
                    .asyncCall(QDBusMessage::createMethodCall(
                                   QString(), AObject.Path,
                                   kvn::bus::InterfaceName(QStringLiteral("Object")),
                                   QStringLiteral("Release")),
                               HangLimitMs));
            WaitFor(Watcher);
            EXPECT_EQ(Watcher.reply().type(), QDBusMessage::ReplyMessage)
                << Watcher.reply().errorMessage().toStdString();
        }
        AObject = {};
    }

private:
    static constexpr int HangLimitMs = TModelBusEnvironment::HangLimitMs;
    static std::unique_ptr<kvn::TBusServer>& Server() { return TModelBusEnvironment::Server(); }
    static std::map<int, kvn::KvnPtr<kvn::IUnknownK>>& Shared()
    {
        static std::map<int, kvn::KvnPtr<kvn::IUnknownK>> M;
        return M;
    }
    static int& NextShared()
    {
        static int N = 0;
        return N;
    }
    static QString PeerName() { return TModelBusEnvironment::PeerName(); }

    // Objects inside arrays too (the items of a by-name call's parameter array).
    static QVariant ToLocal(const QVariant& AValue)
    {
        // LateCall takes objects as KvnObjectValue; lists are rebuilt item by item, so a TRef in a
        // nested list is converted as well.
        if (AValue.metaType() == QMetaType::fromType<TRef>())
            return QVariant::fromValue(kvn::KvnObjectValue{AValue.value<TRef>().Local, true});
        if (AValue.metaType() == QMetaType::fromType<QVariantList>()) {
            QVariantList Items;
            for (const QVariant& V : AValue.toList())
                Items << ToLocal(V);
            return Items;
        }
        return AValue;
    }
    // Tells CallPeer whether a list needs ArrayToBus; one TRef at any depth is enough.
    static bool HoldsRef(const QVariant& AValue)
    {
        if (AValue.metaType() == QMetaType::fromType<TRef>())
            return true;
        if (AValue.metaType() != QMetaType::fromType<QVariantList>())
            return false;
        const QVariantList Items = AValue.toList();
        return std::any_of(Items.begin(), Items.end(),
                           [](const QVariant& V) { return HoldsRef(V); });
    }
    // An array holding objects as the bus carries it: each object a path in its variant.
    static QVariant ArrayToBus(const QVariant& AValue)
    {
        if (AValue.metaType() == QMetaType::fromType<TRef>()) {
            const TRef R = AValue.value<TRef>();
            return QVariant::fromValue(
                QDBusObjectPath(R.Path.isEmpty() ? QStringLiteral("/") : R.Path));
        }
        // A plain item loses its QDBusVariant wrapper again, because a QVariantList is sent with
        // each item in a variant of its own and the item would otherwise be wrapped twice.
        if (AValue.metaType() != QMetaType::fromType<QVariantList>())
            return kvn::bus::qt::ToBus(AValue, QStringLiteral("OleVariant"), {})
                .value<QDBusVariant>()
                .variant();
        QVariantList Items;
        for (const QVariant& V : AValue.toList())
            Items << ArrayToBus(V);
        return Items;
    }
    static QVariant FromLocal(const QVariant& AValue)
    {
        // Only an object at the top level is converted. Lists pass unchanged, which suits Range,
        // whose items are TRefs already.
        if (AValue.metaType() == QMetaType::fromType<kvn::KvnObjectValue>())
            return QVariant::fromValue(TRef{AValue.value<kvn::KvnObjectValue>().Object, {}});
        return AValue;
    }

    TAnswer CallInProcess(const TRef& AObject, const QString& AInterface, const QString& AMember,
                          const QVariantList& AIn)
    {
        TAnswer Answer;
        // A null reference ends here with E_POINTER, before any member frame is entered.
        kvn::TKvnAutoObject* Wrapper = kvn::TKvnAutoObject::FromInterface(AObject.Local.Get());
        if (!Wrapper) {
            Answer.Code = kvn::E_POINTER;
            return Answer;
        }
        QVariantList In;
        for (const QVariant& V : AIn)
            In << ToLocal(V);
        QVariantList Out;
        // Both branches throw inside the frame, so an error comes back as a code and a
        // description, the same pair that the peer road rebuilds from an error reply.
        if (AInterface == u"Collection")
            Answer.Code = kvn::CallFrame(
                Wrapper->ProgID(), [&] { CollectionInProcess(AObject.Local, AMember, In, Out); });
        else
            Answer.Code = kvn::CallFrame(Wrapper->ProgID(), [&] {
                // A false return means the wrapper has no such member; it becomes an error instead
                // of passing for a call without results.
                if (!Wrapper->LateCall(AInterface, AMember, In, Out))
                    throw kvn::EOleException(std::int32_t(0x80020003u),
                                             QStringLiteral("Member not found"));
            });
        if (kvn::Failed(Answer.Code))
            Answer.Description = kvn::ErrorInfoDescription();
        for (const QVariant& V : Out)
            Answer.Out << FromLocal(V);
        return Answer;
    }

    static void CollectionInProcess(const kvn::KvnPtr<kvn::IUnknownK>& AObject,
                                    const QString& AMember, const QVariantList& AIn,
                                    QVariantList& AOut)
    {
        auto Collection = AObject.Query<kvn::IOleCollection>();
        if (!Collection)
            throw kvn::EOleException(kvn::E_NOINTERFACE, QStringLiteral("No collection"));
        std::int32_t Count = 0;
        Collection->Count(&Count);
        const auto Item = [&](std::int32_t K) {
            kvn::IUnknownK* Raw = nullptr;
            if (kvn::Failed(Collection->Item(K, &Raw)))
                throw kvn::EOleException(kvn::E_FAIL, kvn::ErrorInfoDescription());
            // Adopt takes over the reference that Item returned instead of adding a second one.
            return kvn::KvnPtr<kvn::IUnknownK>::Adopt(Raw);
        };
        if (AMember == u"Count") {
            AOut << Count;
        } else if (AMember == u"Range") {
            QVariantList Items;
            // The arguments are a zero-based start and a length, cut off at the end: with five
            // items, Range(3, 4) stops at min(7, 5) and gives items 3 and 4. A start past the end
            // gives an empty list.
            for (std::int32_t K = AIn[0].toInt();
                 K < std::min(AIn[0].toInt() + AIn[1].toInt(), Count); ++K)
                Items << QVariant::fromValue(TRef{Item(K), {}});
            AOut << QVariant(Items);
        } else if (AMember == u"Ids") {
            QVariantList Ids;
            for (std::int32_t K = 0; K < Count; ++K)
                Ids << kvn::TKvnAutoObject::FromInterface(Item(K).Get())->Handle();
            AOut << QVariant(Ids);
        }
    }

    TAnswer CallPeer(const TRef& AObject, const QString& AInterface, const QString& AMember,
                     const QVariantList& AIn)
    {
        QStringList InTypes;
        QStringList OutTypes;
        // Collection calls bypass the member table, so the argument types of Range are spelled out
        // here.
        if (AInterface == u"Collection") {
            if (AMember == u"Range")
                InTypes = {QStringLiteral("Integer"), QStringLiteral("Integer")};
        } else {
            // The table supplies the declared types for both directions. A misspelt name fails the
            // test at once and returns an answer whose Code is still S_OK, whereas in process it
            // shows as an error code.
            const kvn::bus::TBusMember* Member = kvn::bus::FindBusMember(AInterface, AMember);
            if (!Member) {
                ADD_FAILURE() << "no member " << AInterface.toStdString() << "."
                              << AMember.toStdString();
                return {};
            }
            InTypes = kvn::bus::BusTypes(Member->In);
            OutTypes = kvn::bus::BusTypes(Member->Out);
        }
        // The service name is empty because a peer connection has no bus daemon that routes by
        // name.
        QDBusMessage Message = QDBusMessage::createMethodCall(
            QString(), AObject.Path, kvn::bus::InterfaceName(AInterface), AMember);
        // The TRef already carries the path that Share or an earlier reply gave it, so nothing new
        // is published for an argument.
        const kvn::bus::TPublish Publish = [](const QVariant& V) {
            const TRef R = V.value<TRef>();
            return R.Path.isEmpty() ? QStringLiteral("/") : R.Path;
        };
        QVariantList Args;
        // Only a list that holds objects and goes to an OleVariant parameter takes ArrayToBus. An
        // argument beyond the declared ones gets an empty type name, as value() does not assert on
        // the index.
        for (qsizetype K = 0; K < AIn.size(); ++K)
            Args << (InTypes.value(K) == u"OleVariant" &&
                             AIn[K].metaType() == QMetaType::fromType<QVariantList>() &&
                             HoldsRef(AIn[K])
                         ? QVariant::fromValue(QDBusVariant(ArrayToBus(AIn[K])))
                         : kvn::bus::qt::ToBus(AIn[K], InTypes.value(K), Publish));
        Message.setArguments(Args);
        // Sent asynchronously because a blocking call would not run the event loop that the reply
        // depends on.
        QDBusPendingCallWatcher Watcher(
            QDBusConnection(PeerName()).asyncCall(Message, HangLimitMs));
        WaitFor(Watcher);
        const QDBusMessage Reply = Watcher.reply();
        TAnswer Answer;
        if (Reply.type() == QDBusMessage::ErrorMessage) {
            // ThrowBusError turns the reply into an exception, which is caught right here only to
            // read its code and description.
            try {
                kvn::bus::qt::ThrowBusError(Reply);
            } catch (const kvn::EOleException& E) {
                Answer.Code = E.Code();
                Answer.Description = E.Description();
            }
            return Answer;
        }
        const kvn::bus::TResolve Resolve = [](const QString& APath) {
            return QVariant::fromValue(TRef{{}, APath});
        };
        const QVariantList Values = Reply.arguments();
        if (AInterface == u"Collection") {
            if (AMember == u"Range") {
                QVariantList Items;
                // qdbus_cast copes with an array that Qt has already unpacked as well as with one
                // still held as a QDBusArgument.
                for (const QDBusObjectPath& P : qdbus_cast<QList<QDBusObjectPath>>(Values.value(0)))
                    Items << QVariant::fromValue(TRef{{}, P.path()});
                Answer.Out << QVariant(Items);
            } else if (AMember == u"Ids") {
                QVariantList Ids;
                for (uint Id : qdbus_cast<QList<uint>>(Values.value(0)))
                    Ids << Id;
                Answer.Out << QVariant(Ids);
            } else {
                Answer.Out = Values;
            }
            return Answer;
        }
        // Values beyond the declared out types are kept as they came, so an unexpected extra
        // result stays visible to the test.
        for (qsizetype K = 0; K < Values.size(); ++K)
            Answer.Out << (K < OutTypes.size()
                               ? kvn::bus::qt::FromBus(Values[K], OutTypes[K], Resolve)
                               : Values[K]);
        return Answer;
    }
};

} // namespace modeltest

// Used once at namespace scope for a suite derived from ModelTransportTest; each TEST_P of the
// suite then runs twice, for example as Transports/Suite.Case/Peer.
#define MODEL_TRANSPORTS(Suite)                                                                    \
    INSTANTIATE_TEST_SUITE_P(                                                                      \
        Transports, Suite,                                                                         \
        ::testing::Values(modeltest::TTransport::InProcess, modeltest::TTransport::Peer),          \
        modeltest::TransportName)
