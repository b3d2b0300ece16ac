// The program's end message to the windows that asked for it, through the receivers: a tool's
// window on the bus or the peer socket gets it and nothing is logged; a tool that left before the
// program ends takes its windows' end messages with it; only a window that does not take the
// message is logged. The server on a private bus of the test's own, the tools outside processes
// (python3-dbus).

#include "automation/Receivers.h"
#include "automation/tests/PrivateBusServer.h"
#include "foundation/LogMessages.h"
#include "libraries/automation/dbus/BusObject.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <unistd.h>

using namespace kvn;

namespace {

using bustestsupport::RunUntil;

constexpr std::uint32_t EndMsg = 3024;

// argv: "peer" and the peer address, or "bus" and the program's bus name; then "stay" (waits
// for its window's message and prints it) or "leave" (leaves once told on stdin). Prints the
// token of its window first.
const char Tool[] = R"py(
import sys, dbus, dbus.mainloop.glib
from gi.repository import GLib
dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
kind, where, then = sys.argv[1:4]
if kind == "peer":
    conn = dbus.connection.Connection(where)
    obj = conn.get_object(None, "/Application", introspect=False)
else:
    conn = dbus.SessionBus()
    obj = conn.get_object(where, "/Application", introspect=False)
host = dbus.Interface(obj, "org.mrlcad.Automation.Host")
loop = GLib.MainLoop()
token = int(host.RegisterReceiver("TFormUpdateDrawing", "Tool"))
def message(t, msg, w, l):
    if t == token:
        print("message", int(msg), flush=True)
        loop.quit()
conn.add_signal_receiver(message, signal_name="Message", path="/Receiver",
                         dbus_interface="org.mrlcad.Automation.Receiver")
print(token, flush=True)
if then == "leave":
    sys.stdin.readline()
else:
    loop.run()
)py";

struct TTool {
    QProcess Process;
    QByteArray Output;
    TWindowHandle Token = 0;

    TTool(const QString& AKind, const QString& AWhere, const QString& AThen)
    {
        Process.setProcessChannelMode(QProcess::SeparateChannels);
        Process.setReadChannel(QProcess::StandardOutput);
        QObject::connect(&Process, &QProcess::readyReadStandardOutput,
                         [this] { Output += Process.readAllStandardOutput(); });
        Process.start(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral("-c"), QString::fromLatin1(Tool), AKind, AWhere, AThen});
        RunUntil(
            [this] { return Output.contains('\n') || Process.state() == QProcess::NotRunning; });
        Token = TWindowHandle(Output.left(Output.indexOf('\n')).toUInt());
    }
    ~TTool()
    {
        Process.kill();
        Process.waitForFinished();
    }
    bool Ended() const { return Process.state() == QProcess::NotRunning; }
};

struct EndMessage : ::testing::TestWithParam<const char*> {
    bustestsupport::TPrivateBusServer Bus;
    TCmdMsgTransport OldTransport = CmdMsgTransport();
    QStringList Logged;

    void SetUp() override
    {
        const QString Failure = Bus.Start();
        ASSERT_TRUE(Failure.isEmpty()) << Failure.toStdString();
        ASSERT_TRUE(CreateCmdCtrl());
        SetCmdMsgTransport(ReceiverTransport());
        SetLogSink([this](const String& ALine) { Logged << ALine; });
    }
    void TearDown() override
    {
        SetLogSink({});
        FreeCmdCtrl();
        SetCmdMsgTransport(OldTransport);
    }
    QString Where() const
    {
        return GetParam() == std::string("peer") ? Bus.Server->PeerAddress()
                                                 : bus::InstanceBusName(quint32(::getpid()));
    }
    static QString NotAnswered(TWindowHandle AToken)
    {
        return QStringLiteral("The end message to window %1 was not answered").arg(AToken);
    }
};

// A receiver in this process; it answers as told and may go while it takes the message.
class TLocalWindow : public QObject {
public:
    TLocalWindow(bool AAnswer, bool AGoes) : FAnswer(AAnswer), FGoes(AGoes)
    {
        Token = RegisterLocalReceiver(this, QStringLiteral("TLocalWindow"), QString());
    }
    ~TLocalWindow() override { UnregisterReceiver(Token); }
    bool event(QEvent* AEvent) override
    {
        if (AEvent->type() != TReceiverMessageEvent::EventType())
            return QObject::event(AEvent);
        auto* Message = static_cast<TReceiverMessageEvent*>(AEvent);
        Got.push_back(Message->Msg);
        Message->Answer = FAnswer;
        if (FGoes)
            UnregisterReceiver(Token);
        return true;
    }
    TWindowHandle Token = 0;
    std::vector<std::uint32_t> Got;

private:
    bool FAnswer, FGoes;
};

} // namespace

TEST_P(EndMessage, AToolsWindowGetsItALeftToolsWindowIsForgottenANonWindowIsLogged)
{
    TTool Staying(GetParam(), Where(), QStringLiteral("stay"));
    TTool Leaving(GetParam(), Where(), QStringLiteral("leave"));
    ASSERT_NE(Staying.Token, 0u) << Staying.Output.constData();
    ASSERT_NE(Leaving.Token, 0u) << Leaving.Output.constData();
    const TWindowHandle NoWindow = Leaving.Token + 1000;
    for (TWindowHandle Token : {Staying.Token, Leaving.Token, NoWindow})
        CmdCtrl()->SetTerminateCmd(Token, std::int32_t(EndMsg));
    EXPECT_EQ(CmdCtrl()->TerminateTargetCount(), 3);

    // The leaving tool's window goes with its connection, and its end message with it.
    Leaving.Process.write("\n");
    EXPECT_TRUE(
        RunUntil([&] { return Leaving.Ended() && CmdCtrl()->TerminateTargetCount() == 2; }));

    CmdCtrl()->SendTerminateCmd();
    EXPECT_TRUE(RunUntil([&] { return Staying.Ended(); }));
    EXPECT_TRUE(Staying.Output.contains("message 3024")) << Staying.Output.constData();
    EXPECT_EQ(Logged, QStringList{NotAnswered(NoWindow)});
}

INSTANTIATE_TEST_SUITE_P(ToolConnections, EndMessage, ::testing::Values("peer", "bus"));

// In this process: a window that goes while it takes the message, one that answers and one that
// does not; each gets the message once, the one that went no longer waits for it, and only the
// unanswered one is logged.
TEST(EndMessageLocal, EachWindowGetsItOnceAndOnlyTheUnansweredIsLogged)
{
    const TCmdMsgTransport OldTransport = CmdMsgTransport();
    ASSERT_TRUE(CreateCmdCtrl());
    SetCmdMsgTransport(ReceiverTransport());
    QStringList Logged;
    SetLogSink([&](const String& ALine) { Logged << ALine; });
    TLocalWindow Goes(true, true), Answers(true, false), Silent(false, false);
    for (const TLocalWindow* W : {&Goes, &Answers, &Silent})
        CmdCtrl()->SetTerminateCmd(W->Token, std::int32_t(EndMsg));
    CmdCtrl()->SendTerminateCmd();
    const std::vector<std::uint32_t> Once{EndMsg};
    EXPECT_EQ(Goes.Got, Once);
    EXPECT_EQ(Answers.Got, Once);
    EXPECT_EQ(Silent.Got, Once);
    EXPECT_EQ(CmdCtrl()->TerminateTargetCount(), 2);
    EXPECT_EQ(
        Logged,
        QStringList{
            QStringLiteral("The end message to window %1 was not answered").arg(Silent.Token)});
    SetLogSink({});
    FreeCmdCtrl();
    SetCmdMsgTransport(OldTransport);
}
