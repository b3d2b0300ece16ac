/*
 * Tests that a second start of a program hands its parameters to the instance already running,
 * partly with real helper processes and partly inside the test process. The first instance holds a
 * lock file and listens on a local socket, both named after program and display in the runtime
 * folder. A later start connects, sends its parameters as one frame and ends once it has the
 * answer. That answer waits until the first instance releases its semaphore, so the tests release
 * it by command, by environment variable or by a direct call.
 */
#include "foundation/SingleInstance.h"

#include "platform/rtl/Classes.h"
#include "tests/testmain/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QtEndian>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using mrltest::ScopedEnv;
using mrltest::TempDir;

namespace {

// MRL_HELPER_DIR must be a string literal, because the compiler joins it to the name.
const QString Helper = QStringLiteral(MRL_HELPER_DIR "/mrl_instance_helper");

// One run of the helper program, its output collected line by line.
class THelper {
public:
    // The process inherits the environment as it is now, so a ScopedEnv meant for it has to exist
    // before the helper does. An empty folder keeps the test's own working directory.
    explicit THelper(const QStringList& args = {}, const QString& folder = {})
    {
        if (!folder.isEmpty())
            FProcess.setWorkingDirectory(folder);
        FProcess.start(Helper, args);
    }
    // A failed ASSERT leaves the test early; without the kill, the helper would live on and keep
    // its lock. The wait lets the process end before its QProcess is destroyed.
    ~THelper()
    {
        if (FProcess.state() != QProcess::NotRunning) {
            FProcess.kill();
            FProcess.waitForFinished();
        }
    }

    // Waits until the output holds the line; false when the helper ends without it. No
    // deadline: a loaded machine may take any time, a hang ends at the test runner's limit.
    bool WaitFor(const QString& line)
    {
        // A failed wait means that the helper has ended, but its last output may not have been
        // looked at yet, so the lines are checked once more.
        while (!Lines().contains(line))
            if (!FProcess.waitForReadyRead(-1))
                return Lines().contains(line);
        return true;
    }
    // Adds new output to all that came before, so a line can still be found in later calls. The
    // whole buffer is decoded each time, which keeps a UTF-8 character intact when two reads split
    // it.
    QStringList Lines()
    {
        FOutput += FProcess.readAllStandardOutput();
        return QString::fromUtf8(FOutput).split(u'\n', Qt::SkipEmptyParts);
    }
    // The line break ends the command. No event loop runs here to send it, so the call waits until
    // the bytes are written.
    void Send(const QByteArray& command)
    {
        FProcess.write(command + '\n');
        FProcess.waitForBytesWritten(-1);
    }
    // False after a timeout shows that the helper is still waiting. QProcess also returns false
    // once it has noticed the end, so a test expects true only once for a helper.
    bool Finished(int timeoutMs = -1) { return FProcess.waitForFinished(timeoutMs); }
    int ExitCode() const { return FProcess.exitCode(); }
    QProcess& Process() { return FProcess; }

private:
    QProcess FProcess;
    QByteArray FOutput;
};

// Each test gets its own runtime folder, so tests running side by side never meet.
class SingleInstanceTest : public ::testing::Test {
protected:
    // A fixed display makes the names of the socket and lock files predictable. The folder gets
    // mode 0700 because InstanceRuntimeFolder passes over one that others may enter.
    SingleInstanceTest()
        : FRuntime("XDG_RUNTIME_DIR", FDir.Path()), FDisplay("DISPLAY", QStringLiteral(":71")),
          FWayland("WAYLAND_DISPLAY", QString())
    {
        ::chmod(QFile::encodeName(FDir.Path()).constData(), 0700);
    }
    // Has to match the name the helper builds from its program name and the display set above.
    QString SocketFile() const
    {
        return FDir.File(QStringLiteral("MRL_INSTANCE_HELPER@:71.socket"));
    }

    // Has to stay the first member: FRuntime is built from its path, and as members are destroyed
    // in reverse order, the folder outlives the variables that refer to it.
    TempDir FDir;
    ScopedEnv FRuntime;
    ScopedEnv FDisplay;
    ScopedEnv FWayland;
};

// Gives the four bytes of a frame number, highest first, so 1 becomes 00 00 00 01.
QByteArray Number(quint32 n)
{
    char bytes[4];
    qToBigEndian(n, bytes);
    return QByteArray(bytes, 4);
}

} // namespace

TEST_F(SingleInstanceTest, SecondStartHandsItsParametersOverAfterTheIdleRelease)
{
    THelper first;
    ASSERT_TRUE(first.WaitFor(QStringLiteral("first")));

    // The blank and the comma show that names are not split or joined on the way.
    THelper second({QStringLiteral("/data/a b.pro"), QStringLiteral("/data/c,d.pro")});
    // The second waits for the first's idle release, and the first has passed nothing on yet.
    EXPECT_FALSE(second.Finished(500));
    EXPECT_FALSE(first.Lines().contains(QStringLiteral("received 2")));

    // Only after this release may the second start get its answer and end.
    first.Send("release-next");
    ASSERT_TRUE(second.Finished());
    EXPECT_EQ(second.ExitCode(), 0);
    EXPECT_EQ(second.Lines(), QStringList{QStringLiteral("handed")});
    // Waits for the last parameter, so that the earlier lines are certain to be there when their
    // order is checked.
    ASSERT_TRUE(first.WaitFor(QStringLiteral("param:/data/c,d.pro")));
    const QStringList lines = first.Lines();
    const qsizetype at = lines.indexOf(QStringLiteral("received 2"));
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines.mid(at + 1, 2), (QStringList{QStringLiteral("param:/data/a b.pro"),
                                                 QStringLiteral("param:/data/c,d.pro")}));
}

TEST_F(SingleInstanceTest, EachDisplayHasAnInstanceOfItsOwn)
{
    // Set before the helpers start, so they inherit it; the first instance then needs no release
    // command.
    ScopedEnv autoRelease("MRL_AUTO_RELEASE", QStringLiteral("1"));
    THelper first;
    ASSERT_TRUE(first.WaitFor(QStringLiteral("first")));
    {
        ScopedEnv other("DISPLAY", QStringLiteral(":72"));
        THelper elsewhere;
        EXPECT_TRUE(elsewhere.WaitFor(QStringLiteral("first")));
    }
    {
        // A start without a display does not share the instance of :71 either.
        ScopedEnv none("DISPLAY", QString());
        THelper headless;
        EXPECT_TRUE(headless.WaitFor(QStringLiteral("first")));
    }
    // The inner scopes have ended, so DISPLAY is :71 again and this start meets the first helper.
    THelper same;
    ASSERT_TRUE(same.Finished());
    EXPECT_EQ(same.Lines(), QStringList{QStringLiteral("handed")});
}

TEST(InstanceDisplay, TheDisplayTheWindowsGoTo)
{
    struct TCase {
        const char* Name;
        const char* Platform;
        const char* X11;
        const char* Wayland;
        const char* Expected;
    };
    // X11 wins when both displays are set, unless the platform asks for Wayland. A slash becomes
    // an underscore, as the result is used in file names: /run/w-1 gives _run_w-1.
    const TCase Cases[] = {
        {"X11", "", ":1", "", ":1"},
        {"both, X11 chosen", "", ":1", "wayland-0", ":1"},
        {"both under Wayland", "wayland", ":1", "wayland-0", "wayland-0"},
        {"Wayland only", "", "", "/run/w-1", "_run_w-1"},
        {"none", "", "", "", ""},
    };
    for (const TCase& Case : Cases) {
        // All three variables are set for each row, so the session that runs the tests cannot
        // influence the result.
        ScopedEnv platform("QT_QPA_PLATFORM", QString::fromLatin1(Case.Platform));
        ScopedEnv x11("DISPLAY", QString::fromLatin1(Case.X11));
        ScopedEnv wayland("WAYLAND_DISPLAY", QString::fromLatin1(Case.Wayland));
        EXPECT_EQ(InstanceDisplay(), QString::fromLatin1(Case.Expected)) << Case.Name;
    }
}

TEST_F(SingleInstanceTest, RelativeNamesOfExistingFilesArriveAbsolute)
{
    ScopedEnv autoRelease("MRL_AUTO_RELEASE", QStringLiteral("1"));
    TempDir work;
    work.Write(QStringLiteral("x y.pro"), "");
    THelper first;
    ASSERT_TRUE(first.WaitFor(QStringLiteral("first")));
    // The second start runs in another folder than the first, where the bare name would lead
    // nowhere, so it has to be made absolute before it is sent. /Nsettings names no file here and
    // arrives unchanged.
    THelper second({QStringLiteral("x y.pro"), QStringLiteral("/Nsettings"), QString()},
                   work.Path());
    ASSERT_TRUE(second.Finished());
    EXPECT_EQ(second.Lines(), QStringList{QStringLiteral("handed")});
    // The empty parameter is counted too.
    ASSERT_TRUE(first.WaitFor(QStringLiteral("received 3")));
    EXPECT_TRUE(first.WaitFor(QStringLiteral("param:") + work.File(QStringLiteral("x y.pro"))));
    EXPECT_TRUE(first.WaitFor(QStringLiteral("param:/Nsettings")));
}

TEST_F(SingleInstanceTest, KilledFirstInstanceDoesNotBlockTheNextStart)
{
    {
        THelper crashed;
        ASSERT_TRUE(crashed.WaitFor(QStringLiteral("first")));
        // A kill gives the helper no chance to clean up. The system drops its lock, but the files
        // stay, so their mere existence must not count as a running instance.
        crashed.Process().kill();
        ASSERT_TRUE(crashed.Finished());
    }
    // Its lock file and socket file are left behind.
    EXPECT_TRUE(QFileInfo::exists(FDir.File(QStringLiteral("MRL_INSTANCE_HELPER@:71.lock"))));
    ScopedEnv autoRelease("MRL_AUTO_RELEASE", QStringLiteral("1"));
    THelper next({QStringLiteral("/data/a.pro")});
    ASSERT_TRUE(next.WaitFor(QStringLiteral("first")));
    // And it serves later starts.
    THelper later({QStringLiteral("/data/b.pro")});
    // This succeeds only if the new first instance listens in place of the socket left behind.
    ASSERT_TRUE(later.Finished());
    EXPECT_EQ(later.Lines(), QStringList{QStringLiteral("handed")});
    EXPECT_TRUE(next.WaitFor(QStringLiteral("param:/data/b.pro")));
}

TEST_F(SingleInstanceTest, InvalidMessagesAreDroppedAndNeverPassedOn)
{
    THelper first;
    ASSERT_TRUE(first.WaitFor(QStringLiteral("first")));
    // Other users must have neither read nor write access to the socket.
    QFileInfo socketInfo(SocketFile());
    EXPECT_EQ(socketInfo.permissions() & (QFile::ReadOther | QFile::WriteOther), 0);

    // A frame is the mark MRLI, the version, the payload length and the payload: an item count,
    // then a length and bytes for each item. In the last row the 8 payload bytes are used up by
    // the count and one length, so an item of 100 bytes cannot fit.
    const QByteArray bad[] = {
        "GET / HTTP/1.0\r\n\r\n",
        // Right header, a length far beyond any real frame.
        QByteArray("MRLI") + Number(1) + Number(0xFFFFFFF0u),
        // Right header, an item longer than the frame.
        QByteArray("MRLI") + Number(1) + Number(8) + Number(1) + Number(100),
    };
    for (const QByteArray& data : bad) {
        QLocalSocket socket;
        socket.connectToServer(SocketFile());
        ASSERT_TRUE(socket.waitForConnected(-1));
        socket.write(data);
        socket.flush();
        // The state is checked first, because waitForDisconnected returns false on a socket that
        // is already closed.
        EXPECT_TRUE(socket.state() == QLocalSocket::UnconnectedState ||
                    socket.waitForDisconnected(-1))
            << data.toHex().toStdString();
    }
    // Messages are passed on only at a release, so without one the missing output would prove
    // nothing.
    first.Send("release");
    ASSERT_TRUE(first.WaitFor(QStringLiteral("released")));
    EXPECT_FALSE(first.Lines().join(u'\n').contains(QStringLiteral("received")));

    // The instance still serves a valid start, even while another connection stalls in the
    // middle of a frame (each connection is read on its own).
    QLocalSocket stalled;
    stalled.connectToServer(SocketFile());
    ASSERT_TRUE(stalled.waitForConnected(-1));
    // Four bytes are only the mark, so the instance keeps waiting for the rest of this frame.
    stalled.write("MRLI");
    stalled.flush();
    THelper valid({QStringLiteral("/data/ok.pro")});
    // The earlier release does not carry over to this start, which waits for one of its own.
    EXPECT_FALSE(valid.Finished(300));
    first.Send("release-next");
    ASSERT_TRUE(valid.Finished());
    EXPECT_TRUE(first.WaitFor(QStringLiteral("param:/data/ok.pro")));
}

TEST(InstanceFrame, RoundTripAndDamage)
{
    // Covers an empty item, text outside ASCII and an item whose length does not fit 16 bits.
    const QStringList params{"a b.pro", "c,d.pro", "", "ü€\"", QString(300000, u'x')};
    // The header takes 12 bytes, four each for mark, version and payload length, so the cuts at 11
    // and 12 below fall just before its end and right at it.
    const QByteArray frame = EncodeInstanceFrame(params);
    QStringList read;
    EXPECT_EQ(DecodeInstanceFrame(frame, read), TInstanceFrameState::Complete);
    EXPECT_EQ(read, params);
    EXPECT_EQ(DecodeInstanceFrame(EncodeInstanceFrame({}), read), TInstanceFrameState::Complete);
    EXPECT_TRUE(read.isEmpty());

    // Every cut of a frame may still become one.
    for (qsizetype n : {0, 2, 11, 12, 20, int(frame.size()) - 1})
        EXPECT_EQ(DecodeInstanceFrame(frame.left(n), read), TInstanceFrameState::NeedMore) << n;

    struct Case {
        const char* what;
        QByteArray data;
    };
    // The payload of 9 is 4 bytes of count, 4 of item length and one byte of text, which the rows
    // below supply.
    const QByteArray one = QByteArray("MRLI") + Number(1) + Number(9) + Number(1) + Number(1);
    // A wrong mark, version or length is refused from the header alone, without waiting for more
    // data. A payload of 3 cannot hold the count, and one of 6 with a count of 0 leaves two bytes
    // over.
    const Case cases[] = {
        {"magic", "MRLX"},
        {"version", QByteArray("MRLI") + Number(2) + Number(4) + Number(0)},
        {"payload too short", QByteArray("MRLI") + Number(1) + Number(3) + "abc"},
        {"too large", QByteArray("MRLI") + Number(1) + Number(0x7FFFFFFFu)},
        {"bytes after the frame", frame + "x"},
        {"bad UTF-8", one + "\xff"},
        {"NUL in a parameter", one + QByteArray(1, '\0')},
        {"count beyond the data", QByteArray("MRLI") + Number(1) + Number(4) + Number(3)},
        {"data after the items", QByteArray("MRLI") + Number(1) + Number(6) + Number(0) + "zz"},
    };
    for (const Case& c : cases) {
        // An invalid frame must not touch the caller's list, so it starts with a known entry.
        read = QStringList{QStringLiteral("kept")};
        EXPECT_EQ(DecodeInstanceFrame(c.data, read), TInstanceFrameState::Invalid) << c.what;
        EXPECT_EQ(read, QStringList{QStringLiteral("kept")}) << c.what;
    }
}

TEST(InstanceRuntimeFolder, OnlyAFolderOfThisUserThatNoOneElseMayEnter)
{
    TempDir dir;
    ::chmod(QFile::encodeName(dir.Path()).constData(), 0700);
    {
        ScopedEnv runtime("XDG_RUNTIME_DIR", dir.Path());
        EXPECT_EQ(InstanceRuntimeFolder(), dir.Path());
    }
    ::chmod(QFile::encodeName(dir.Path()).constData(), 0777);
    ScopedEnv runtime("XDG_RUNTIME_DIR", dir.Path());
    // The fallback folder is created below TMPDIR, so this puts it where the test can find it.
    ScopedEnv tmp("TMPDIR", dir.Path());
    // Open to others: a private folder of its own in the temporary folder instead.
    const QString folder = InstanceRuntimeFolder();
    EXPECT_TRUE(folder.startsWith(dir.Path() + QStringLiteral("/mrlcad-"))) << folder.toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// Only a peer of the same user may hand over files: one whose credential names another user is
// closed before a byte is read, and its files never reach the program.
TEST_F(SingleInstanceTest, APeerOfAnotherUserCannotHandOverFiles)
{
    // One entry for each call of the handler, so the size tells how many starts were passed on.
    std::vector<QStringList> Received;
    SetInstanceParamsHandler([&Received](std::unique_ptr<TStringList> AParams) {
        QStringList Lines;
        for (int I = 0; I < AParams->Count(); ++I)
            Lines << AParams->Strings(I);
        Received.push_back(Lines);
    });
    // False means that no other instance was found, so this process now holds the lock and
    // listens.
    ASSERT_FALSE(CheckSingleInstance(QStringLiteral("MRL_PEER_TEST"), {}));
    const QString Socket = FDir.File(QStringLiteral("MRL_PEER_TEST.socket"));
    // Client and instance share this thread, so the lambda has to run the event loop itself for
    // the instance to read and answer. An empty result means that the connection was closed
    // without an answer.
    auto HandOver = [&](const QString& AFile) {
        QLocalSocket Client;
        Client.connectToServer(Socket);
        EXPECT_TRUE(Client.waitForConnected(-1));
        Client.write(EncodeInstanceFrame({AFile}));
        Client.flush();
        // Until the instance answered or closed the connection.
        while (Client.state() == QLocalSocket::ConnectedState && Client.bytesAvailable() == 0) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            // The frame may be read in any pass, and its answer waits for a release, so each pass
            // gives one.
            ReleaseInstanceSemaphore();
        }
        return Client.readAll();
    };
    // One above the user's own id is sure to be a different user.
    SetPeerUidReader([](int) { return std::optional<uid_t>(::geteuid() + 1); });
    EXPECT_TRUE(HandOver(QStringLiteral("/data/other.pro")).isEmpty());
    // Would pass on anything still queued, so that the empty list below means something.
    ReleaseInstanceSemaphore();
    EXPECT_TRUE(Received.empty());
    // An empty reader brings back the real credential check, which accepts this process as its own
    // peer.
    SetPeerUidReader({});
    EXPECT_EQ(HandOver(QStringLiteral("/data/mine.pro")), QByteArray("MRLA"));
    ASSERT_EQ(Received.size(), 1u);
    EXPECT_EQ(Received[0], QStringList{QStringLiteral("/data/mine.pro")});
    CloseInstanceSemaphore();
    // The handler refers to Received, so it has to be gone before that list is destroyed.
    SetInstanceParamsHandler({});
}

// A start that finds the instance locked by a program that does not listen (yet, or any more)
// goes on as soon as that changes: the lock is given up (it becomes the first instance), or a
// listener appears (it hands its files over).
TEST_F(SingleInstanceTest, AStartWaitingForALockedInstanceGoesOnWhenItListensOrEnds)
{
    const QByteArray LockFile =
        QFile::encodeName(FDir.File(QStringLiteral("MRL_INSTANCE_HELPER@:71.lock")));
    for (const bool Listens : {false, true}) {
        SCOPED_TRACE(Listens ? "listens" : "ends");
        // The test itself plays the instance that holds the lock. O_CLOEXEC keeps the helper from
        // inheriting the descriptor; an inherited copy would keep the lock held after the close
        // below.
        const int Lock = ::open(LockFile.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(Lock, 0);
        // LOCK_NB makes a lock that is already taken fail here at once, where the call would
        // otherwise hang.
        ASSERT_EQ(::flock(Lock, LOCK_EX | LOCK_NB), 0);
        ScopedEnv AutoRelease("MRL_AUTO_RELEASE", QStringLiteral("1"));
        THelper Waiting({QStringLiteral("/data/w.pro")});
        // Its first look found the lock held and no socket; it waits in its loop.
        ASSERT_TRUE(Waiting.Process().waitForStarted(-1));
        EXPECT_FALSE(Waiting.Finished(200));
        if (!Listens) {
            ::close(Lock);
            EXPECT_TRUE(Waiting.WaitFor(QStringLiteral("first")));
            // The helper holds the lock now and has to end, or the next pass could not take it.
            Waiting.Send("quit");
            ASSERT_TRUE(Waiting.Finished());
            continue;
        }
        // The lock stays held in this pass, so the helper cannot become the first instance and can
        // only hand over.
        QLocalServer Server;
        ASSERT_TRUE(Server.listen(SocketFile()));
        ASSERT_TRUE(Server.waitForNewConnection(-1));
        QLocalSocket* Peer = Server.nextPendingConnection();
        ASSERT_NE(Peer, nullptr);
        QByteArray Frame;
        QStringList Params;
        // An empty frame decodes as NeedMore, so the loop starts by reading. It ends when the
        // frame is complete or invalid, or when the peer sends no more.
        while (DecodeInstanceFrame(Frame, Params) == TInstanceFrameState::NeedMore &&
               Peer->waitForReadyRead(-1))
            Frame += Peer->readAll();
        EXPECT_EQ(Params, QStringList{QStringLiteral("/data/w.pro")});
        // This answer is what lets the waiting start print handed and end.
        Peer->write("MRLA");
        Peer->waitForBytesWritten(-1);
        ASSERT_TRUE(Waiting.Finished());
        EXPECT_EQ(Waiting.Lines(), QStringList{QStringLiteral("handed")});
        Server.close();
        ::close(Lock);
    }
}
