// A tool that locked the user interface over the program's peer socket and was killed (SIGKILL)
// leaves the main window unlocked: the lock goes with the client. The client is a python3-dbus
// process; the server runs in this process on a private bus.
#include "OldAppFixture.h"

#include "automation/tests/PrivateBusServer.h"

#include <QProcess>

namespace {

// Locks the user interface over the peer, says so, then waits to be killed.
const char LockingTool[] = R"py(
import sys, dbus
conn = dbus.connection.Connection(sys.argv[1])
app = dbus.Interface(conn.get_object(None, "/App", introspect=False), "org.mrlcad.Automation.IApp")
app.LockUserInterface(dbus.Int32(1), dbus.Boolean(True))
print("locked", flush=True)
sys.stdin.read()
)py";

using bustestsupport::RunUntil;

struct OldAppLock : oldapptest::OldAppFixture {};

} // namespace

TEST_F(OldAppLock, AKilledToolThatLockedTheUserInterfaceLeavesItUnlocked)
{
    bustestsupport::TPrivateBusServer Bus;
    const QString Failure = Bus.Start();
    ASSERT_TRUE(Failure.isEmpty()) << Failure.toStdString();
    QProcess Tool;
    Tool.setProcessChannelMode(QProcess::SeparateChannels);
    Tool.setReadChannel(QProcess::StandardOutput);
    Tool.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral("-c"), QString::fromLatin1(LockingTool), Bus.Server->PeerAddress()});
    ASSERT_TRUE(
        RunUntil([&] { return Tool.canReadLine() || Tool.state() == QProcess::NotRunning; }));
    ASSERT_EQ(Tool.readLine().trimmed(), QByteArray("locked"))
        << Tool.readAllStandardError().toStdString();
    EXPECT_TRUE(Form->InIdle());
    Tool.kill();
    ASSERT_TRUE(Tool.waitForFinished(bustestsupport::HangLimitMs));
    EXPECT_TRUE(RunUntil([&] { return !Form->InIdle(); }));
}
