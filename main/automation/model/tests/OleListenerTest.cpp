// Window-message listeners registered through the drawing of a window: in process the receiver
// is an object of this process, over the peer connection a receiver token of the client, whose
// messages come as the Receiver signal.

#include "automation/Receivers.h"
#include "automation/model/OleDrawing.h"
#include "automation/model/OleEventHandler.h"
#include "automation/model/tests/ModelTransport.h"
#include "automation/model/tests/ModelWindowFixture.h"

#include <QCoreApplication>
#include <QEvent>

#include <tuple>
#include <vector>

using namespace kvn;
using namespace modeltest;

namespace {

// One posted message: number, WParam, LParam.
using TMessage = std::tuple<std::uint32_t, std::int64_t, std::int64_t>;

// The receiver for the peer connection. It needs Q_OBJECT because the connection finds the slot by
// its name and signature, and the moc file included at the end of this source because the class is
// declared here and not in a header.
class TBusReceiver : public QObject {
    Q_OBJECT
public:
    // Points to the fixture's vector and is not owned. It must be set before the first signal, as
    // the slot uses it without a check.
    std::vector<TMessage>* Got = nullptr;
public slots:
    // The parameter types must match the signal's arguments and the SLOT text in SetUp and
    // TearDown. The token is not recorded: the fixture registers only one.
    void Message(uint AToken, uint AMsg, qlonglong AW, qlonglong AL)
    {
        Got->emplace_back(AMsg, AW, AL);
    }
};

// Runs the same tests over both transports. Local and Bus write to the one vector Got, so a test
// compares messages without knowing which way they came. Token stands for the receiver in the
// calls, and D is the drawing at which listeners are added and removed.
struct EventListeners : ModelTransportTest, MainWindowFixture {
    struct TReceiver : QObject {
        std::vector<TMessage>* Got = nullptr;
        // Only receiver messages are recorded and consumed. The type is tested first because the
        // cast below is valid for that event type alone; everything else goes on to QObject.
        bool event(QEvent* AEvent) override
        {
            if (AEvent->type() != TReceiverMessageEvent::EventType())
                return QObject::event(AEvent);
            auto* M = static_cast<TReceiverMessageEvent*>(AEvent);
            Got->emplace_back(M->Msg, M->WParam, M->LParam);
            return true;
        }
    } Local;
    TBusReceiver Bus;
    std::vector<TMessage> Got;
    // 0 means that no receiver is registered; SetUp stops the test if it is still 0 after
    // registering.
    std::uint32_t Token = 0;
    TRef D;

    // The receivers get their vector before either is registered, so a message can be stored from
    // the first moment on.
    void SetUp() override
    {
        ModelTransportTest::SetUp();
        Start();
        Local.Got = &Got;
        Bus.Got = &Got;
        if (InProcess()) {
            Token = RegisterLocalReceiver(&Local, QStringLiteral("Client"), QStringLiteral("C"));
        } else {
            // The signal is connected before the token is requested, so no message sent to the
            // token can be missed. The service name is empty because a peer connection has no bus
            // names.
            ASSERT_TRUE(Peer().connect(QString(), QStringLiteral("/Receiver"),
                                       kvn::bus::InterfaceName(QStringLiteral("Receiver")),
                                       QStringLiteral("Message"), &Bus,
                                       SLOT(Message(uint, uint, qlonglong, qlonglong))));
            const QDBusMessage Reply = Host(QStringLiteral("RegisterReceiver"),
                                            {QStringLiteral("Client"), QStringLiteral("C")});
            ASSERT_EQ(Reply.type(), QDBusMessage::ReplyMessage)
                << Reply.errorMessage().toStdString();
            // A reply without arguments turns into 0 here and is caught by the check for a token
            // below.
            Token = Reply.arguments().value(0).toUInt();
        }
        ASSERT_NE(Token, 0u);
        D = Share(TKvnDrawing::GetOleWrapper(Second->Drawing(), Second, nullptr));
    }
    // The drawing's wrapper goes first, then the token, then the signal connection. The disconnect
    // must repeat the arguments of the connect exactly, or Qt finds nothing to remove.
    void TearDown() override
    {
        D = {};
        UnregisterReceiver(Token);
        if (!InProcess())
            Peer().disconnect(QString(), QStringLiteral("/Receiver"),
                              kvn::bus::InterfaceName(QStringLiteral("Receiver")),
                              QStringLiteral("Message"), &Bus,
                              SLOT(Message(uint, uint, qlonglong, qlonglong)));
        ModelTransportTest::TearDown();
        Stop();
    }
    static QDBusConnection Peer() { return QDBusConnection(TModelBusEnvironment::PeerName()); }
    // A call of the server's host interface over the peer, its reply awaited.
    static QDBusMessage Host(const QString& AMember, const QVariantList& AArgs = {})
    {
        QDBusMessage Call = QDBusMessage::createMethodCall(
            QString(), QStringLiteral("/Application"),
            kvn::bus::InterfaceName(QStringLiteral("Host")), AMember);
        Call.setArguments(AArgs);
        QDBusPendingCallWatcher Watcher(Peer().asyncCall(Call));
        WaitFor(Watcher);
        return Watcher.reply();
    }
    // Everything posted so far has arrived: in process the posted events are delivered; over the
    // peer a call's reply comes after the signals sent before it.
    void Deliver()
    {
        // The count returned is of no interest; the call serves as a round trip behind the signals
        // already sent.
        if (!InProcess())
            Host(QStringLiteral("WrapperCount"));
        QCoreApplication::sendPostedEvents();
    }
    // AMsg is the number the client chooses and gets back as the message number, so one receiver
    // can tell its events apart.
    TAnswer Add(const QString& AEvent, std::int32_t AMsg)
    {
        return Call(D, QStringLiteral("IKvnDrawing3"), QStringLiteral("AddEventListenerWM"),
                    {AEvent, Token, AMsg});
    }
    TAnswer Remove()
    {
        return Call(D, QStringLiteral("IKvnDrawing3"), QStringLiteral("RemoveEventListenersWM"),
                    {Token});
    }
};

TEST_P(EventListeners, ActivatedPostsOncePerActivation)
{
    // Counts are compared with the value at the start, so listeners that exist already do not
    // matter.
    const int Before = WindowMessageListenerCount();
    ASSERT_EQ(Add(QStringLiteral("activated"), 0x8123).Code, S_OK);
    // The deactivation is fired as well but must add nothing: exactly one message is expected,
    // with the chosen number, the window's handle as WParam and 0 as LParam.
    Second->EventLaunchers().FireDocMDIActivate(nullptr);
    Second->EventLaunchers().FireDocMDIDeactivate(nullptr);
    Deliver();
    const std::int64_t Sender = Second->AutomationHandle();
    ASSERT_EQ(Got, (std::vector<TMessage>{{0x8123u, Sender, 0}}));
    Second->EventLaunchers().FireDocMDIActivate(nullptr);
    Deliver();
    EXPECT_EQ(Got.size(), 2u);
    // Posting does not use the listener up: after two activations it is still registered, once.
    EXPECT_EQ(WindowMessageListenerCount(), Before + 1);
}

TEST_P(EventListeners, OneCallRemovesBothListenersOfTheToken)
{
    const int Before = WindowMessageListenerCount();
    ASSERT_EQ(Add(QStringLiteral("SelectionChanged"), 1).Code, S_OK);
    ASSERT_EQ(Add(QStringLiteral("PageChanged"), 2).Code, S_OK);
    EXPECT_EQ(WindowMessageListenerCount(), Before + 2);
    ASSERT_EQ(Remove().Code, S_OK);
    EXPECT_EQ(WindowMessageListenerCount(), Before);
    // Both events are fired and delivered before looking at Got; without the delivery an empty
    // vector would prove nothing.
    Second->EventLaunchers().FireSelectionChanged(nullptr);
    Second->EventLaunchers().FirePageChanged(nullptr);
    Deliver();
    EXPECT_TRUE(Got.empty());
    // Nothing left to remove: the call still succeeds.
    EXPECT_EQ(Remove().Code, S_OK);
}

TEST_P(EventListeners, AnUnknownEventIsRefusedAndRemovalStillSucceeds)
{
    const int Before = WindowMessageListenerCount();
    // The refusal must leave no half-made listener, so the count is unchanged. Removal by a token
    // that has no listeners succeeds all the same.
    const TAnswer A = Add(QStringLiteral("NoSuchEvent"), 5);
    EXPECT_NE(A.Code, S_OK);
    EXPECT_EQ(A.Description, QStringLiteral("Event type does not exist"));
    EXPECT_EQ(WindowMessageListenerCount(), Before);
    EXPECT_EQ(Remove().Code, S_OK);
}

MODEL_TRANSPORTS(EventListeners);

} // namespace

#include "OleListenerTest.moc"
