// The real program driven over a private session bus (the test runs under dbus-run-session): a
// client from the generated proxies finds it through the instance table, over the bus and over
// its socket, calls members and by-name calls, sees wrong calls refused with the server still
// answering, hears QuitEvent, and gets an error, not a hang, from a killed server; a worker
// thread's connections close when its run ends.
// Arguments: the program to start.

#include "libraries/automation/abi/OleApplicationPreferencesProxy.h"
#include "libraries/automation/abi/OleApplicationProxy.h"
#include "libraries/automation/abi/OleDrawingProxy.h"
#include "libraries/automation/abi/OlePageProxy.h"
#include "libraries/automation/abi/OleProjectProxy.h"
#include "libraries/automation/client/KvnClient.h"
#include "libraries/automation/dbus/BusValues.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <functional>
#include <memory>
#include <semaphore>
#include <vector>

using namespace kvn;

namespace {

QString ProgramPath;

// The tool programs a first start puts in the Tools menu: the program folder's module files that
// name a command.
int ShippedTools()
{
    int Count = 0;
    const QDir Folder = QFileInfo(ProgramPath).absoluteDir();
    for (const QString& Name : Folder.entryList({QStringLiteral("*.MIF")}, QDir::Files)) {
        QFile File(Folder.filePath(Name));
        if (File.open(QIODevice::ReadOnly))
            Count += File.readAll().contains("\nCmd=") ? 1 : 0;
    }
    return Count;
}
constexpr int HangLimitMs = 5 * 60 * 1000; // only bounds a hang

bool WaitFor(const std::function<bool()>& ACondition)
{
    QDeadlineTimer Limit(HangLimitMs);
    while (!ACondition()) {
        if (Limit.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// Counts a signal.
struct TSignalCounter {
    int Count = 0;
    void Hit() { ++Count; }
};

struct TProgram {
    QTemporaryDir Settings;
    QProcess Process;
    TProgram()
    {
        QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
        Env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        Process.setProcessEnvironment(Env);
        Process.setProcessChannelMode(QProcess::ForwardedChannels);
        Process.start(ProgramPath, {QStringLiteral("/N:") + Settings.path()});
    }
    ~TProgram()
    {
        if (Process.state() != QProcess::NotRunning) {
            Process.kill();
            Process.waitForFinished();
        }
    }
    bus::TKvnBusObject Connect(client::TConnection AKind)
    {
        return client::ConnectToRunningServer(ProgramPath, AKind, HangLimitMs / 200);
    }
};

uint WrapperCount(const bus::TKvnBusObject& AApp)
{
    return AApp.Connection()
        ->CallRaw(AApp.Service(), AApp.Path(), bus::InterfaceName(QStringLiteral("Host")),
                  QStringLiteral("WrapperCount"))
        .Values.value(0)
        .toUInt();
}

} // namespace

TEST(ProgramOverTheBus, MembersByNameCallsAndQuitEvent)
{
    TProgram Program;
    for (client::TConnection Kind : {client::TConnection::Bus, client::TConnection::Peer}) {
        bus::IKvnApplication3Proxy App(Program.Connect(Kind));
        ASSERT_FALSE(App.IsNil());
        EXPECT_EQ(App.LoadString(63), QStringLiteral("Name"));
        EXPECT_TRUE(App.Get_Visible());
        // A client that hides the window reads that back, and shows it again.
        App.Set_Visible(false);
        EXPECT_FALSE(App.Get_Visible());
        App.Set_Visible(true);
        EXPECT_TRUE(App.Get_Visible());
        const auto [Handled, Count] =
            App.ExecuteByName(QStringLiteral("Tools.Get_Count"), QVariant());
        EXPECT_TRUE(Handled);
        EXPECT_EQ(Count.toInt(), ShippedTools());
        const auto [Unknown, Empty] = App.ExecuteByName(QStringLiteral("No.Such.Name"), 1);
        EXPECT_FALSE(Unknown);
        EXPECT_FALSE(Empty.isValid());
        try {
            App.Get_Dialogs(1);
            ADD_FAILURE() << "Get_Dialogs(1) answered";
        } catch (const EOleException& E) {
            EXPECT_EQ(E.Code(), E_INVALIDARG);
        }
        // A wrapper of the caller's own, gone again with Release.
        const uint Before = WrapperCount(App);
        bus::IKvnApplicationPreferences2Proxy Prefs(App.Get_Preferences());
        EXPECT_EQ(WrapperCount(App), Before + 1);
        EXPECT_FALSE(Prefs.Get_LibraryFolder(-2).isEmpty());
        try {
            Prefs.Set_LibraryFolder(-2, QStringLiteral("/x"));
            ADD_FAILURE() << "a read-only folder was written";
        } catch (const EOleException& E) {
            EXPECT_EQ(E.Description(), QStringLiteral("Property is readonly"));
            EXPECT_EQ(E.Source(), QStringLiteral("Mrlcad.KvnApplicationPreferences"));
        }
        Prefs.Release();
        EXPECT_EQ(WrapperCount(App), Before);
        // A wrong signature is refused; stale and made-up objects answer errors; the server lives.
        const bus::TBusReply Refused = App.Connection()->CallRaw(
            App.Service(), App.Path(), bus::InterfaceName(QStringLiteral("IKvnApplication")),
            QStringLiteral("LoadString"), {QStringLiteral("sixty-three")});
        EXPECT_EQ(Refused.ErrorName, bus::BusErrorName(E_INVALIDARG));
        for (const char* Path : {"/w/999999", "/o/123456", "/w/x", "/Nowhere"}) {
            bus::IKvnApplicationProxy Stale(
                bus::TKvnBusObject(App.ConnectionName(), App.Service(), QString::fromLatin1(Path)));
            EXPECT_THROW(Stale.LoadString(1), EOleException) << Path;
        }
        EXPECT_EQ(App.LoadString(64), QStringLiteral("Article"));
    }
    // QuitEvent reaches a client that listens, then the program ends normally.
    bus::IKvnApplication3Proxy App(Program.Connect(client::TConnection::Bus));
    TSignalCounter Quits;
    ASSERT_TRUE(
        App.Connection()->Subscribe(App.Service(), QStringLiteral("/Application"),
                                    bus::InterfaceName(QStringLiteral("IKvnApplicationEvents")),
                                    QStringLiteral("QuitEvent"), [&Quits] { Quits.Hit(); }));
    App.Quit();
    EXPECT_TRUE(WaitFor([&] { return Quits.Count > 0; }));
    EXPECT_TRUE(WaitFor([&] { return Program.Process.state() == QProcess::NotRunning; }));
    EXPECT_EQ(Program.Process.exitCode(), 0);
}

TEST(ProgramOverTheBus, PipelinedCallsAnswerInOrderAndAFailureStaysWithItsCall)
{
    TProgram Program;
    for (client::TConnection Kind : {client::TConnection::Bus, client::TConnection::Peer}) {
        bus::IKvnApplication3Proxy App(Program.Connect(Kind));
        QStringList Texts;
        bus::Pipeline<QString>(
            2000, [&](int K) { return App.Send_LoadString(63 + K % 2); },
            [&](int, const QString& AText) { Texts.append(AText); });
        ASSERT_EQ(Texts.size(), 2000);
        for (qsizetype K = 0; K < Texts.size(); ++K)
            ASSERT_EQ(Texts[K], K % 2 ? QStringLiteral("Article") : QStringLiteral("Name")) << K;
        // Sent together, answered each for itself: the failure where its answer is read.
        const bus::TBusPending<QString> First = App.Send_LoadString(63);
        const bus::TBusPending<bus::TKvnBusObject> Failing = App.Send_Get_Dialogs(1);
        const bus::TBusPending<QString> Last = App.Send_LoadString(64);
        EXPECT_EQ(Last.Result(), QStringLiteral("Article"));
        try {
            Failing.Result();
            ADD_FAILURE() << "Get_Dialogs(1) answered";
        } catch (const EOleException& E) {
            EXPECT_EQ(E.Code(), E_INVALIDARG);
        }
        EXPECT_EQ(First.Result(), QStringLiteral("Name"));
    }
}

TEST(ProgramOverTheBus, ACollectionPagesItsItemsAndHandles)
{
    TProgram Program;
    bus::IKvnApplication3Proxy App(Program.Connect(client::TConnection::Peer));
    const bus::IKvnDocumentProxy Document(
        bus::IKvnDocumentsProxy(App.Get_Documents())
            .Add(QString(), Program.Settings.filePath("Paged.PRO")));
    const bus::IKvnPagesProxy Pages(bus::IKvnDrawingProxy(Document.Get_Drawing()).Get_Pages());
    while (Pages.Get_Count() < 3)
        Pages.Add(0, QString());
    const QString Collection = QStringLiteral("Collection");
    ASSERT_EQ(Pages.Call(Collection, QStringLiteral("Count"), {}).value(0).toInt(), 3);
    // Sent together, read in order: the items from the start given, as far as there are any.
    const bus::TBusPendingCall All = Pages.Send(Collection, QStringLiteral("Range"), {0, 1000});
    const bus::TBusPendingCall Tail = Pages.Send(Collection, QStringLiteral("Range"), {1, 5});
    const bus::TBusPendingCall Past = Pages.Send(Collection, QStringLiteral("Range"), {7, 5});
    const bus::TBusPendingCall Ids = Pages.Send(Collection, QStringLiteral("Ids"), {});
    const QVariantList Items = All.Result().value(0).toList();
    ASSERT_EQ(Items.size(), 3);
    for (int K = 0; K < 3; ++K)
        EXPECT_EQ(bus::IKvnPageProxy(Items[K].value<bus::TKvnBusObject>()).Get_PageNumber(),
                  bus::IKvnPageProxy(Pages.Get_Item(K)).Get_PageNumber());
    EXPECT_EQ(Tail.Result().value(0).toList().size(), 2);
    EXPECT_TRUE(Past.Result().value(0).toList().isEmpty());
    const QVariantList Handles = Ids.Result().value(0).toList();
    ASSERT_EQ(Handles.size(), 3);
    EXPECT_NE(Handles[0].toUInt(), 0u);
    EXPECT_NE(Handles[0], Handles[1]);
    try {
        Pages.Call(Collection, QStringLiteral("Range"), {0, bus::CollectionRangeLimit + 1});
        ADD_FAILURE() << "a page past the limit was answered";
    } catch (const EOleException& E) {
        EXPECT_EQ(E.Code(), E_INVALIDARG);
    }
    EXPECT_THROW(Pages.Send(Collection, QStringLiteral("Items"), {}), EOleException);
}

// A walk's items are the client's wrappers while it holds them; once it drops them the server
// frees them, so a long-running client that walks again and again leaves the program as it was.
TEST(ProgramOverTheBus, AWalksWrappersGoWhenItsItemsAreDropped)
{
    TProgram Program;
    for (client::TConnection Kind : {client::TConnection::Bus, client::TConnection::Peer}) {
        bus::IKvnApplication3Proxy App(Program.Connect(Kind));
        const bus::IKvnDocumentProxy Document(
            bus::IKvnDocumentsProxy(App.Get_Documents())
                .Add(QString(),
                     Program.Settings.filePath(QStringLiteral("Walked%1.PRO").arg(int(Kind)))));
        const bus::IKvnPagesProxy Pages(bus::IKvnDrawingProxy(Document.Get_Drawing()).Get_Pages());
        constexpr int PageCount = 20, Rounds = 100;
        while (Pages.Get_Count() < PageCount)
            Pages.Add(0, QString());
        const uint Baseline = WrapperCount(App);
        for (int Walk = 0; Walk < 4; ++Walk) {
            {
                std::vector<bus::TBusPendingCall> Sent;
                for (int K = 0; K < Rounds; ++K)
                    Sent.push_back(Pages.Send(QStringLiteral("Collection"), QStringLiteral("Range"),
                                              {0, PageCount}));
                std::vector<bus::TKvnBusObject> Items;
                for (const bus::TBusPendingCall& P : Sent)
                    for (const QVariant& Item : P.Result().value(0).toList())
                        Items.push_back(Item.value<bus::TKvnBusObject>());
                ASSERT_EQ(Items.size(), std::size_t(PageCount * Rounds));
                EXPECT_EQ(WrapperCount(App), Baseline + uint(Items.size())) << Walk;
                EXPECT_FALSE(bus::IKvnPageProxy(Items.back()).Get_PageNumber().isEmpty());
            }
            EXPECT_EQ(WrapperCount(App), Baseline) << Walk;
        }
    }
}

TEST(ProgramOverTheBus, APeerThatGoesTakesItsWrappersWithIt)
{
    TProgram Program;
    bus::IKvnApplication3Proxy OnBus(Program.Connect(client::TConnection::Bus));
    const uint Baseline = WrapperCount(OnBus);
    bus::IKvnApplication3Proxy OnPeer(Program.Connect(client::TConnection::Peer));
    // Held by the client: a wrapper whose object it dropped would go with its next call.
    const bus::TKvnBusObject Preferences = OnPeer.Get_Preferences();
    const bus::TKvnBusObject Menu = OnPeer.Get_SymbolLibraryMenu();
    EXPECT_EQ(WrapperCount(OnBus), Baseline + 2);
    bus::TBusConnection::Disconnect(OnPeer.ConnectionName());
    EXPECT_TRUE(WaitFor([&] { return WrapperCount(OnBus) == Baseline; }));
}

// Keeps a worker's exit waiting where its thread-local objects go, after its run has ended
// (QThread::wait has returned): what the worker's connections still hold then, it holds for good.
std::binary_semaphore WorkerExitReleased{0};
struct TWorkerExitHold {
    ~TWorkerExitHold() { WorkerExitReleased.acquire(); }
};

TEST(ProgramOverTheBus, AWorkersConnectionsCloseWithItsRun)
{
    TProgram Program;
    std::weak_ptr<bus::TBusConnection> Session, Peer;
    std::unique_ptr<QThread> Worker(QThread::create([&] {
        bus::IKvnApplication3Proxy App(Program.Connect(client::TConnection::Peer));
        EXPECT_EQ(App.LoadString(63), QStringLiteral("Name"));
        Peer = App.Connection();
        Session = bus::TBusConnection::Find(bus::TBusConnection::SessionName());
        // Made after the thread's connections, so it goes before them at the thread's exit.
        thread_local TWorkerExitHold Hold;
    }));
    Worker->start();
    Worker->wait();
    const bool PeerLeft = !Peer.expired(), SessionLeft = !Session.expired();
    WorkerExitReleased.release();
    EXPECT_FALSE(PeerLeft) << "the worker's peer connection outlived its run";
    EXPECT_FALSE(SessionLeft) << "the worker's session connection outlived its run";
}

TEST(ProgramOverTheBus, AKilledServerGivesAnErrorNotAHang)
{
    TProgram Program;
    bus::IKvnApplication3Proxy OnBus(Program.Connect(client::TConnection::Bus));
    bus::IKvnApplication3Proxy OnPeer(Program.Connect(client::TConnection::Peer));
    ASSERT_EQ(OnPeer.LoadString(63), QStringLiteral("Name"));
    Program.Process.kill();
    Program.Process.waitForFinished();
    EXPECT_THROW(OnBus.LoadString(63), EOleException);
    EXPECT_THROW(OnPeer.LoadString(63), EOleException);
}

TEST(ProgramOverTheBus, AVanishedServerFailsEveryWaitingCallAsUnexpected)
{
    TProgram Program;
    for (client::TConnection Kind : {client::TConnection::Bus, client::TConnection::Peer}) {
        bus::IKvnApplication3Proxy App(Program.Connect(Kind));
        ASSERT_EQ(App.LoadString(63), QStringLiteral("Name"));
    }
    bus::IKvnApplication3Proxy OnBus(Program.Connect(client::TConnection::Bus));
    bus::IKvnApplication3Proxy OnPeer(Program.Connect(client::TConnection::Peer));
    Program.Process.kill();
    Program.Process.waitForFinished();
    // Calls sent to a server that is gone, and calls made after: each its own E_UNEXPECTED.
    for (const bus::IKvnApplication3Proxy* App : {&OnBus, &OnPeer}) {
        std::vector<bus::TBusPending<QString>> Sent;
        for (int K = 0; K < 3; ++K)
            Sent.push_back(App->Send_LoadString(63));
        for (const auto& Call : Sent) {
            try {
                Call.Result();
                ADD_FAILURE() << "a vanished server answered";
            } catch (const EOleException& E) {
                EXPECT_EQ(E.Code(), E_UNEXPECTED) << E.Description().toStdString();
            }
        }
    }
    try {
        OnPeer.LoadString(63);
        ADD_FAILURE() << "a closed peer answered";
    } catch (const EOleException& E) {
        EXPECT_EQ(E.Code(), E_UNEXPECTED);
    }
}

int main(int argc, char** argv)
{
    QCoreApplication App(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: automation_bus_test <program>\n");
        return 2;
    }
    ProgramPath = QFileInfo(QString::fromLocal8Bit(argv[1])).canonicalFilePath();
    return RUN_ALL_TESTS();
}
