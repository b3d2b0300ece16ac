// The program state members, the client's tool buttons, menus and menu items, and the client
// message box, on the real main window with a client receiver of this process.
#include "OldAppFixture.h"

#include "automation/PluginModule.h"
#include "automation/Receivers.h"
#include "automation/oldapp/OldApp.h"
#include "commandcontrol/CmdCtrl.h"
#include "foundation/ProgramState.h"
#include "mainwindow/bars/SpeedBars.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace {

// A client window: every message posted to its token.
struct TClient : QObject {
    struct TMsg {
        std::uint32_t Msg;
        std::int64_t W, L;
        bool operator==(const TMsg&) const = default;
    };
    std::vector<TMsg> Got;
    TWindowHandle Token = kvn::RegisterLocalReceiver(this, QStringLiteral("TClient"),
                                                     QStringLiteral("Plan generator"));
    ~TClient() override { kvn::UnregisterReceiver(Token); }
    bool event(QEvent* AEvent) override
    {
        if (AEvent->type() != kvn::TReceiverMessageEvent::EventType())
            return QObject::event(AEvent);
        auto* E = static_cast<kvn::TReceiverMessageEvent*>(AEvent);
        Got.push_back({E->Msg, E->WParam, E->LParam});
        return true;
    }
};

void Deliver()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

struct OldAppCommands : oldapptest::OldAppFixture {
    TClient Client;
    void SetUp() override
    {
        OldAppFixture::SetUp();
        kvn::RegisterOldAppClientMessages();
    }
};

} // namespace

TEST_F(OldAppCommands, ProgramStateVersionAndFolders)
{
    QString Version;
    App.GetProgramVersion(Version);
    EXPECT_EQ(Version, QStringLiteral("17.0"));
    EXPECT_EQ(App.GetProgramEnv(QStringLiteral("homedir")), HomeFolder());
    EXPECT_EQ(App.GetProgramEnv(QStringLiteral("SysDir")), ProgramFolder());
    EXPECT_TRUE(App.GetProgramEnv(QStringLiteral("PROGRAM")).isEmpty());
    EXPECT_EQ(App.GetMainWindowHandle(), std::int32_t(kvn::MainWindowToken()));
    EXPECT_NE(App.GetMainWindowHandle(), 0);

    EXPECT_EQ(App.GetProgramState(), 0);
    // Only a child that is no document window: no current project by the rule.
    QMdiSubWindow* Other = Form->MdiArea()->addSubWindow(new QWidget);
    Other->show();
    Form->MdiArea()->setActiveSubWindow(Other);
    EXPECT_EQ(App.GetProgramState(), -1);
    NewProject("state.kvn");
    EXPECT_EQ(App.GetProgramState(), 1);
    // Switches of the current project, answered with an empty value; the forced print text keeps
    // its case.
    TDocWindow* W = Form->ActiveTDocWindow();
    ASSERT_NE(W, nullptr);
    EXPECT_TRUE(App.GetProgramEnv(QStringLiteral("force_print_text#Draft copy#")).isEmpty());
    EXPECT_EQ(W->ForcePrintText(), QStringLiteral("Draft copy"));
    EXPECT_FALSE(W->FileSaveBlockedFlag());
    EXPECT_TRUE(App.GetProgramEnv(QStringLiteral("Block_Save")).isEmpty());
    EXPECT_TRUE(W->FileSaveBlockedFlag());
    EXPECT_FALSE(W->FilePrintBlockedFlag());
    EXPECT_TRUE(App.GetProgramEnv(QStringLiteral("BLOCK_PRINT")).isEmpty());
    EXPECT_TRUE(W->FilePrintBlockedFlag());
    W->SetFileSaveBlocked(false);
    W->SetFilePrintBlocked(false);

    App.CancelSaveCheck(true);
    EXPECT_FALSE(Form->AskSaveOnClose());
    App.CancelSaveCheck(false);
    EXPECT_TRUE(Form->AskSaveOnClose());
    QVariant Value = 5;
    App.Reserved(1, 2, Value);
    EXPECT_FALSE(Value.isValid());
    const std::int32_t Before = App.SetCursor(3);
    EXPECT_EQ(App.SetCursor(Before), 3);

    // A locking client puts the main window into its locked state and takes it out again.
    App.LockUserInterface(std::int32_t(Client.Token), true);
    EXPECT_TRUE(Form->InIdle());
    App.LockUserInterface(std::int32_t(Client.Token), false);
    EXPECT_FALSE(Form->InIdle());
}

TEST_F(OldAppCommands, ToolButtonsGoOnTheNamedBarAndPostTheirCommand)
{
    const std::int32_t H =
        App.AddSpeedButton(QStringLiteral(">speedbar1"), QStringLiteral("Plan"),
                           QStringLiteral("/no/such/Plan.bmp"), std::int32_t(Client.Token), 4321);
    ASSERT_NE(H, 0);
    QToolBar* Bar = Form->Bars()->MainToolBar();
    auto* Button = Bar->findChild<QToolButton*>(QStringLiteral("OleToolBtnPlan"));
    ASSERT_TRUE(Button);
    EXPECT_EQ(Button->toolTip(), QStringLiteral("Plan"));
    auto* BarAction = Button->property("BarAction").value<QAction*>();
    const QList<QAction*> Actions = Bar->actions();
    const qsizetype At = Actions.indexOf(BarAction);
    ASSERT_GT(At, 0);
    EXPECT_TRUE(Actions[At - 1]->isSeparator());
    Button->click();
    Deliver();
    EXPECT_EQ(Client.Got, (std::vector<TClient::TMsg>{{4321, 0, H}}));

    EXPECT_TRUE(App.EnableCmdItem(H, false, false));
    EXPECT_FALSE(BarAction->isVisible());
    EXPECT_TRUE(App.RemoveCmdItem(H));
    EXPECT_FALSE(Bar->findChild<QToolButton*>(QStringLiteral("OleToolBtnPlan")));
    EXPECT_FALSE(App.RemoveCmdItem(H));
    EXPECT_FALSE(App.EnableCmdItem(H, true, true));

    try {
        App.AddSpeedButton(QStringLiteral("NoBar"), QString(), QString(), 0, 1);
        ADD_FAILURE() << "no error";
    } catch (const kvn::EOleException& E) {
        EXPECT_EQ(E.Description(), QStringLiteral("Toolbar NOBAR not found"));
        EXPECT_EQ(E.Code(), kvn::E_FAIL);
    }
}

TEST_F(OldAppCommands, MenuItemsAndMenusOfClients)
{
    QMenu* File = Form->findChild<QMenu*>(QStringLiteral("FileMenu"));
    ASSERT_TRUE(File);
    const std::int32_t H = App.AddMenuItem(QStringLiteral("filemenu"), QStringLiteral("Cable plan"),
                                           std::int32_t(Client.Token), 1234);
    ASSERT_NE(H, 0);
    QAction* Item = File->actions().last();
    EXPECT_EQ(Item->text(), QStringLiteral("Cable plan"));
    Item->trigger();
    Deliver();
    EXPECT_EQ(Client.Got, (std::vector<TClient::TMsg>{{1234, 0, H}}));

    const std::int32_t First = App.InsertMenuItem(QStringLiteral("FILEMENU"), QStringLiteral("Top"),
                                                  0, std::int32_t(Client.Token), 7);
    EXPECT_EQ(File->actions().first()->text(), QStringLiteral("Top"));
    EXPECT_NE(First, 0);
    EXPECT_EQ(App.AddMenuItem(QStringLiteral("FileMenu"), QStringLiteral("  "), 0, 1), 0);
    EXPECT_EQ(App.AddMenuItem(QStringLiteral("NoMenu"), QStringLiteral("X"), 0, 1), 0);

    // A top-level menu named from its caption, then an item of it without a command.
    QString Name;
    const std::int32_t Menu = App.AddMenu(QString(), QStringLiteral("My &Plans"), Name);
    ASSERT_NE(Menu, 0);
    EXPECT_EQ(Name, QStringLiteral("My__Plans"));
    auto* Added = Form->findChild<QMenu*>(Name);
    ASSERT_TRUE(Added);
    EXPECT_TRUE(Form->menuBar()->actions().contains(Added->menuAction()));
    QString ItemName;
    EXPECT_NE(App.AddMenu(Name, QStringLiteral("Run all"), ItemName), 0);
    EXPECT_EQ(ItemName, QStringLiteral("Run_all"));
    EXPECT_EQ(Added->actions().size(), 1);
    EXPECT_FALSE(App.EnableCmdItem(Menu, true, true)); // a menu is no item to switch

    // A token nobody registered, and one whose client left: nothing is posted.
    const std::int32_t Stray =
        App.AddMenuItem(QStringLiteral("FileMenu"), QStringLiteral("Stray"), 999999, 55);
    File->actions().last()->trigger();
    Deliver();
    EXPECT_EQ(Client.Got.size(), 1u);
    EXPECT_TRUE(App.RemoveCmdItem(Stray));
}

TEST_F(OldAppCommands, ClientMessagesAreShownInOrderAndReportTheButton)
{
    QStringList Shown;
    int Answer = 1;
    SetDialogAnswerer([&](TDialogRequest& R) {
        Shown << R.Text + u'|' + R.Buttons[0] + u'|' + QString::number(R.DialogType);
        R.Result = Answer;
    });
    const std::int32_t T = std::int32_t(Client.Token);
    App.ShowMsg(QStringLiteral("first"), QStringLiteral("OK"), 2, T, 501);
    App.ShowMsg(QStringLiteral("second"), QStringLiteral("Go"), 0, T, 502);
    EXPECT_TRUE(Shown.isEmpty()); // the calls return before a box shows
    Deliver();
    Deliver();
    EXPECT_EQ(Shown, (QStringList{"first|OK|2", "second|Go|0"}));
    EXPECT_EQ(Client.Got, (std::vector<TClient::TMsg>{{501, 0, 0}, {502, 0, 0}}));

    // Closed from outside: the client is not told.
    Answer = mrClosedFromOutside;
    App.ShowMsg(QStringLiteral("third"), QStringLiteral("OK"), 2, T, 503);
    Deliver();
    EXPECT_EQ(Shown.size(), 3);
    EXPECT_EQ(Client.Got.size(), 2u);
    App.CloseMsg(); // no box open
}

TEST_F(OldAppCommands, CloseMsgWithdrawsTheOpenBox)
{
    int Open = 0;
    SetDialogAnswerer([&](TDialogRequest& R) {
        // The client closes the box while it is open; the user's button is not reported.
        Open = OpenMessageDialogCount();
        App.CloseMsg();
        R.Result = 1;
    });
    App.ShowMsg(QStringLiteral("busy"), QStringLiteral("Stop"), 2, std::int32_t(Client.Token), 600);
    Deliver();
    EXPECT_EQ(Open, 1);
    EXPECT_EQ(OpenMessageDialogCount(), 0);
    EXPECT_TRUE(Client.Got.empty());
}

TEST_F(OldAppCommands, TheCommandTableIsSwitchedByName)
{
    const std::int32_t Id = App.GetFunctionID(QStringLiteral("FileOpen"));
    ASSERT_GT(Id, 0);
    EXPECT_EQ(Id, CmdCtrl()->GetCmdID(QStringLiteral("ActFileOpen")));
    App.FunctionEnable(Id, false);
    EXPECT_FALSE(CmdCtrl()->GetEnabled(Id));
    App.FunctionEnable(Id, true);
    EXPECT_TRUE(CmdCtrl()->GetEnabled(Id));
    App.SendOnTerminate(std::int32_t(Client.Token), 900);
    EXPECT_EQ(CmdCtrl()->TerminateTargetCount(), 1);
    App.SendOnSelection(std::int32_t(Client.Token), 901);
    EXPECT_TRUE(CmdCtrl()->ExtSelectMsg());
}

// A client that asked for the drawing's pop-up hears of a right click, fills the outside menu by
// name and has it shown at the click; its item posts the client's command, nothing asks again.
TEST_F(OldAppCommands, AnOutsidePopupIsAskedForFilledByNameAndShownAtTheClick)
{
    NewProject("Popup.PRO");
    TDocWindow* W = Form->ActiveTDocWindow();
    ASSERT_TRUE(W);
    std::vector<std::pair<QMenu*, QPoint>> Shown;
    SetPopupMenuRunner([&Shown](QMenu* AMenu, const QPoint& AAt) {
        Shown.push_back({AMenu, AAt});
    });
    App.ActivateExtPopup(std::int32_t(Client.Token), 0x9300);
    W->FormMouseDown(mbRight, Qt::NoModifier, 50, 40);
    // Where the click was; the window may still be laid out while events are delivered.
    const QPoint At = W->mapToGlobal(QPoint(50, 40));
    Deliver();
    EXPECT_EQ(Client.Got, (std::vector<TClient::TMsg>{{0x9300, 0, 0}}));
    EXPECT_TRUE(Shown.empty());
    const std::int32_t H =
        App.AddMenuItem(QStringLiteral("extpopupmenu"), QStringLiteral("Cable plan"),
                        std::int32_t(Client.Token), 77);
    ASSERT_NE(H, 0);
    App.ShowPopupMenu(true);
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0].first, Form->ExtPopupMenu());
    EXPECT_EQ(Shown[0].second, At);
    Shown[0].first->actions().last()->trigger();
    Deliver();
    EXPECT_EQ(Client.Got, (std::vector<TClient::TMsg>{{0x9300, 0, 0}, {77, 0, H}}));
    App.ActivateExtPopup(std::int32_t(Client.Token), 0);
    SetPopupMenuRunner({});
}
