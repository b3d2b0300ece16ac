// The main window's actions after a call over the bus: the change a script makes shows in the
// menus with no further event. The Application on a private bus of the test's own, called by a
// second connection of this process.

#include "automation/AutomationServices.h"
#include "automation/BusServer.h"
#include "automation/tests/PrivateBusServer.h"
#include "commandcontrol/CmdCtrl.h"
#include "commandcontrol/MainActions.h"
#include "commandcontrol/tests/ControlTestSupport.h"
#include "libraries/automation/dbus/BusObject.h"
#include "mainwindow/MainForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QEventLoop>
#include <QLineEdit>
#include <QProcess>
#include <QStatusBar>
#include <QTimer>

#include <functional>

#include <unistd.h>

using namespace kvn;

namespace {

using bustestsupport::HangLimitMs;

// Runs the event loop, which waits for events and so runs the idle step, until ACondition holds
// after one of ASignal's emissions.
template <class TSender, class TSignal>
bool RunUntil(TSender* ASender, TSignal ASignal, const std::function<bool()>& ACondition)
{
    if (ACondition())
        return true;
    QEventLoop Loop;
    QObject::connect(ASender, ASignal, &Loop, [&] {
        if (ACondition())
            Loop.quit();
    });
    QTimer::singleShot(HangLimitMs, &Loop, [&] { Loop.exit(1); });
    return Loop.exec() == 0;
}

struct BusActionState : ::testing::Test {
    controltest::TProgramFolder Folder;
    QProcess Daemon;
    QString Address;
    std::unique_ptr<TMainForm> Form;
    std::unique_ptr<TBusServer> Server;
    QLineEdit* Edit = nullptr;

    void SetUp() override
    {
        // The session bus of this process is a private daemon.
        Daemon.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--session"), QStringLiteral("--nofork"),
                      QStringLiteral("--print-address=1")});
        ASSERT_TRUE(Daemon.waitForReadyRead(HangLimitMs)) << "no dbus-daemon";
        Address = QString::fromLatin1(Daemon.readLine().trimmed());
        qputenv("DBUS_SESSION_BUS_ADDRESS", Address.toLatin1());
        ASSERT_TRUE(CreateCmdCtrl());
        CmdCtrl()->SetAVailable(ci_EditInsertChar, true);
        Form = std::make_unique<TMainForm>();
        Form->FormCreate();
        Form->InstallIdleHook();
        Edit = new QLineEdit(Form.get());
        Form->statusBar()->addWidget(Edit);
        Form->show();
        Form->activateWindow();
        Edit->setFocus();
        ASSERT_TRUE(RunUntil(qApp, &QApplication::focusChanged,
                             [this] { return QApplication::focusWidget() == Edit; }));
        AutomationApplication();
        Server = std::make_unique<TBusServer>();
        QString Error;
        ASSERT_TRUE(Server->Start(Error)) << Error.toStdString();
    }
    void TearDown() override
    {
        if (Server)
            Server->Stop();
        Server.reset();
        ReleaseAutomationApplication();
        Form.reset();
        FreeCmdCtrl();
        QDBusConnection::disconnectFromBus(QStringLiteral("actions-client"));
        Daemon.kill();
        Daemon.waitForFinished();
    }
};

} // namespace

TEST_F(BusActionState, TheInsertCharacterItemFollowsAnActivationOverTheBus)
{
    QAction* InsertChar = Form->Action("ActEditInsertChar");
    ASSERT_TRUE(RunUntil(InsertChar, &QAction::changed, [&] { return InsertChar->isVisible(); }));
    // Another window takes the focus: the item goes with the next idle moment.
    QWidget Other;
    Other.show();
    Other.activateWindow();
    ASSERT_TRUE(RunUntil(InsertChar, &QAction::changed, [&] { return !InsertChar->isVisible(); }));
    // A script brings the program to the front; its edit box has the focus again.
    QDBusConnection Client =
        QDBusConnection::connectToBus(Address, QStringLiteral("actions-client"));
    ASSERT_TRUE(Client.isConnected());
    const QDBusMessage Call = QDBusMessage::createMethodCall(
        bus::InstanceBusName(quint32(::getpid())), QStringLiteral("/Application"),
        bus::InterfaceName(QStringLiteral("IKvnApplication")), QStringLiteral("Activate"));
    QDBusPendingCallWatcher Reply(Client.asyncCall(Call));
    ASSERT_TRUE(
        RunUntil(&Reply, &QDBusPendingCallWatcher::finished, [&] { return Reply.isFinished(); }));
    EXPECT_FALSE(Reply.isError()) << Reply.error().message().toStdString();
    EXPECT_TRUE(RunUntil(InsertChar, &QAction::changed,
                         [&] { return InsertChar->isVisible() && InsertChar->isEnabled(); }));
}
