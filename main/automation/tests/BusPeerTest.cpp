// The program's peer socket serves the processes of its own user only: an outside client
// (python3-dbus) of this user is answered, the same client switched to another user before it
// connects is dropped, though the test opened the socket's folder to everyone. A client that
// leaves, over the bus or its peer socket closing, is told to the server's listeners. The server
// on a private bus of the test's own.

#include "automation/BusServer.h"
#include "automation/tests/PrivateBusServer.h"
#include "libraries/automation/dbus/BusObject.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using namespace kvn;

namespace {

using bustestsupport::HangLimitMs;

// Connects to the address (as the given user when one is given), asks Host.WrapperCount;
// exit code 0 answered, 3 refused.
const char Client[] = R"py(
import os, sys, dbus
if len(sys.argv) > 2:
    os.setgid(int(sys.argv[2]))
    os.setuid(int(sys.argv[2]))
try:
    peer = dbus.connection.Connection(sys.argv[1])
    host = dbus.Interface(peer.get_object(None, "/Application", introspect=False),
                          "org.mrlcad.Automation.Host")
    host.WrapperCount()
except dbus.DBusException as e:
    print("refused:", e.get_dbus_name(), file=sys.stderr)
    sys.exit(3)
)py";

// argv: "peer" and the peer address, or "bus" and the program's bus name; one call, then gone.
const char LeavingClient[] = R"py(
import sys, dbus
if sys.argv[1] == "peer":
    conn = dbus.connection.Connection(sys.argv[2])
    obj = conn.get_object(None, "/Application", introspect=False)
else:
    obj = dbus.SessionBus().get_object(sys.argv[2], "/Application", introspect=False)
dbus.Interface(obj, "org.mrlcad.Automation.Host").WrapperCount()
)py";

struct BusPeerSocket : ::testing::Test {
    bustestsupport::TPrivateBusServer Bus;
    kvn::TBusServer* Server = nullptr;
    QTemporaryDir& Runtime = Bus.Runtime;

    void SetUp() override
    {
        const QString Failure = Bus.Start();
        ASSERT_TRUE(Failure.isEmpty()) << Failure.toStdString();
        Server = Bus.Server.get();
    }
    // The client's exit code, the server's events running meanwhile.
    int RunClient(const QStringList& AUser)
    {
        QProcess Process;
        Process.setProcessChannelMode(QProcess::ForwardedChannels);
        QEventLoop Loop;
        QObject::connect(&Process, &QProcess::finished, &Loop, [&] { Loop.quit(); });
        QTimer::singleShot(HangLimitMs, &Loop, [&] { Loop.exit(1); });
        Process.start(
            QStringLiteral("/usr/bin/python3"),
            QStringList{QStringLiteral("-c"), QString::fromLatin1(Client), Server->PeerAddress()} +
                AUser);
        if (Loop.exec() != 0)
            return -1;
        return Process.exitCode();
    }
    // Runs a leaving client to its end, then the server's events until ADone holds.
    bool RunLeavingClient(const QString& AKind, const QString& AWhere,
                          const std::function<bool()>& ADone)
    {
        QProcess Process;
        Process.setProcessChannelMode(QProcess::ForwardedChannels);
        QEventLoop Loop;
        QTimer Poll;
        QObject::connect(&Poll, &QTimer::timeout, &Loop, [&] {
            if (Process.state() == QProcess::NotRunning && ADone())
                Loop.quit();
        });
        Poll.start(10);
        QTimer::singleShot(HangLimitMs, &Loop, [&] { Loop.exit(1); });
        Process.start(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral("-c"), QString::fromLatin1(LeavingClient), AKind, AWhere});
        return Loop.exec() == 0 && Process.exitCode() == 0;
    }
};

} // namespace

TEST_F(BusPeerSocket, AnotherUsersProcessIsDroppedThisUsersIsServed)
{
    EXPECT_EQ(RunClient({}), 0);
    if (::geteuid() != 0)
        GTEST_SKIP() << "a client of another user needs a test run by root";
    // The way to the socket open to everyone: only the check of the peer's user stands.
    const QString Socket = Server->PeerAddress().section(u'=', 1).section(u',', 0, 0);
    for (QString Folder = QFileInfo(Socket).path(); Folder.startsWith(Runtime.path());
         Folder = QFileInfo(Folder).path())
        ::chmod(QFile::encodeName(Folder).constData(), 0711);
    ::chmod(QFile::encodeName(Socket).constData(), 0777);
    EXPECT_EQ(RunClient({QStringLiteral("65534")}), 3);
    EXPECT_EQ(Server->WrapperCount(), 0);
    // The server goes on serving its own user.
    EXPECT_EQ(RunClient({}), 0);
}

TEST_F(BusPeerSocket, AClientLeavingTheBusOrClosingItsPeerSocketIsToldOnce)
{
    QStringList Gone;
    const int Listener = OnBusClientGone([&](const QString& AClient) { Gone.append(AClient); });
    EXPECT_TRUE(CurrentBusCaller().isEmpty()) << "outside a call there is no caller";
    EXPECT_TRUE(RunLeavingClient(QStringLiteral("peer"), Server->PeerAddress(),
                                 [&] { return Gone.size() == 1; }));
    EXPECT_TRUE(RunLeavingClient(QStringLiteral("bus"), bus::InstanceBusName(quint32(::getpid())),
                                 [&] { return Gone.size() == 2; }));
    RemoveBusClientGone(Listener);
    ASSERT_EQ(Gone.size(), 2);
    EXPECT_FALSE(Gone[0].isEmpty());
    EXPECT_TRUE(Gone[1].contains(u'|')) << "a bus client is named by its connection and name";
    EXPECT_NE(Gone[0], Gone[1]);
}
