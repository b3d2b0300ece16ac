// Receivers in process: the command control's messages reach a registered object by its token,
// and a token of a destroyed receiver finds nothing.

#include "automation/Receivers.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

using namespace kvn;

namespace {

class TListener : public QObject {
public:
    std::vector<std::uint32_t> Messages;
    bool event(QEvent* AEvent) override
    {
        if (AEvent->type() != TReceiverMessageEvent::EventType())
            return QObject::event(AEvent);
        auto* Message = static_cast<TReceiverMessageEvent*>(AEvent);
        Messages.push_back(Message->Msg);
        Message->Answer = Message->WParam == 7;
        return true;
    }
};

} // namespace

TEST(Receivers, PostedAndSentMessagesReachTheReceiverOfTheToken)
{
    const TCmdMsgTransport Transport = ReceiverTransport();
    auto* Listener = new TListener;
    const TWindowHandle Token =
        RegisterLocalReceiver(Listener, QStringLiteral("TMainForm"), QStringLiteral("KvnMcs tool"));
    EXPECT_NE(Token, 0u);
    EXPECT_EQ(Transport.FindWindow(QStringLiteral("tmainform"), QStringLiteral("kvnmcs")), Token);
    EXPECT_EQ(Transport.FindWindow(QStringLiteral("Other"), QString()), 0u);
    EXPECT_TRUE(Transport.Post(Token, McsCommandMsg, 1, 2));
    EXPECT_TRUE(Listener->Messages.empty()); // posted: after the current event
    QCoreApplication::processEvents();
    EXPECT_EQ(Listener->Messages, std::vector<std::uint32_t>{McsCommandMsg});
    EXPECT_TRUE(Transport.Send(Token, McsAttachMsg, 7, 0, 100));
    EXPECT_FALSE(Transport.Send(Token, McsAttachMsg, 0, 0, 100));
    delete Listener;
    EXPECT_FALSE(Transport.Post(Token, McsCommandMsg, 0, 0));
    EXPECT_EQ(Transport.FindWindow(QStringLiteral("TMainForm"), QString()), 0u);
}

// Posted messages travel in batches; what a receiver sees is still every message in the order
// posted, across receivers too, and a receiver that goes with messages waiting gets none.
TEST(Receivers, PostedBurstsKeepTheirOrderAcrossReceiversAndDieWithTheirReceiver)
{
    const TCmdMsgTransport Transport = ReceiverTransport();
    std::vector<std::pair<char, std::uint32_t>> Seen;
    class TRecorder : public QObject {
    public:
        TRecorder(char AName, std::vector<std::pair<char, std::uint32_t>>& ASeen)
            : Name(AName), Seen(ASeen)
        {}
        bool event(QEvent* AEvent) override
        {
            if (AEvent->type() != TReceiverMessageEvent::EventType())
                return QObject::event(AEvent);
            Seen.emplace_back(Name, static_cast<TReceiverMessageEvent*>(AEvent)->Msg);
            return true;
        }
        char Name;
        std::vector<std::pair<char, std::uint32_t>>& Seen;
    };
    TRecorder A('a', Seen), B('b', Seen);
    auto* Gone = new TRecorder('g', Seen);
    const TWindowHandle TA = RegisterLocalReceiver(&A, QStringLiteral("A"), QString());
    const TWindowHandle TB = RegisterLocalReceiver(&B, QStringLiteral("B"), QString());
    const TWindowHandle TG = RegisterLocalReceiver(Gone, QStringLiteral("G"), QString());
    for (std::uint32_t M : {1u, 2u, 3u})
        EXPECT_TRUE(Transport.Post(TA, M, 0, 0));
    EXPECT_TRUE(Transport.Post(TG, 9, 0, 0));
    EXPECT_TRUE(Transport.Post(TB, 4, 0, 0));
    EXPECT_TRUE(Transport.Post(TA, 5, 0, 0));
    delete Gone;
    EXPECT_FALSE(Transport.Post(TG, 10, 0, 0));
    // Flushing one receiver's posted events delivers its messages only.
    QCoreApplication::sendPostedEvents(&B);
    const std::vector<std::pair<char, std::uint32_t>> OnlyB{{'b', 4}};
    EXPECT_EQ(Seen, OnlyB);
    Seen.clear();
    QCoreApplication::sendPostedEvents();
    const std::vector<std::pair<char, std::uint32_t>> Rest{{'a', 1}, {'a', 2}, {'a', 3}, {'a', 5}};
    EXPECT_EQ(Seen, Rest);
    // A burst after a delivery opens a new batch.
    Seen.clear();
    EXPECT_TRUE(Transport.Post(TA, 6, 0, 0));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(Seen, (std::vector<std::pair<char, std::uint32_t>>{{'a', 6}}));
    UnregisterReceiver(TA);
    UnregisterReceiver(TB);
}

// A destroyed receiver of the class asked for is passed over for the next one alive.
TEST(Receivers, FindWindowPassesOverADestroyedReceiverOfTheClass)
{
    const TCmdMsgTransport Transport = ReceiverTransport();
    auto* Gone = new QObject;
    QObject Alive;
    const TWindowHandle TG = RegisterLocalReceiver(Gone, QStringLiteral("TTool"), QString());
    const TWindowHandle TA = RegisterLocalReceiver(&Alive, QStringLiteral("TTool"), QString());
    delete Gone;
    EXPECT_EQ(Transport.FindWindow(QStringLiteral("TTool"), QString()), TA);
    EXPECT_FALSE(Transport.Post(TG, 1, 0, 0));
    UnregisterReceiver(TA);
}
