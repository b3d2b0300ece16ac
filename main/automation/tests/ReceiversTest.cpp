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
