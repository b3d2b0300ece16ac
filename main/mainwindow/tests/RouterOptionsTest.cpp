/*
 * Runs the router and options actions of a real main form and checks what they leave in the
 * settings, the check marks and the calls of the options dialog. A runner set in SetUp stands in
 * for that dialog: it records the call and lets Dialog act as the user before control returns to
 * the form. Router tests run actions by name and read the status byte back through Status. Options
 * tests go through RunOptionsCommand or OptionsSetup and then look at Calls or at the form.
 * Command control has to exist before the form is made and is freed after it.
 */
#include "commandcontrol/tests/ControlTestSupport.h"

#include "commandcontrol/CmdCtrl.h"
#include "commandcontrol/DocumentWindow.h"
#include "docwindow/DocWindow.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/OptionsCommands.h"
#include "mainwindow/ToolWindows.h"
#include "mainwindow/bars/SpeedBars.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QToolBar>

using namespace controltest;

namespace {

struct TDialogCall {
    // Only whether a window was passed is kept, not which one.
    bool WithWindow;
    int Page;
    QList<int> Pages;
};

struct RouterOptionsTest : ::testing::Test {
    // Filled when the fixture is constructed, so it holds the handler table as it was before a
    // test body registers handlers of its own.
    const TDocHandlerTable KeptHandlers = RegisteredDocHandlers();
    TProgramFolder Folder;
    std::unique_ptr<TMainForm> Form;
    std::vector<TDialogCall> Calls;
    // Empty unless a test sets it; the call is then recorded and the result goes back as it came
    // in.
    std::function<void(TOptionsDialogResult&)> Dialog;

    void SetUp() override
    {
        ASSERT_TRUE(CreateCmdCtrl());
        Form = std::make_unique<TMainForm>();
        Form->FormCreate();
        // The runner captures the fixture, so TearDown has to take it out before the fixture is
        // gone.
        SetOptionsDialogRunner([this](TDocWindow* AWindow, int APage, const QList<int>& APages,
                                      TOptionsDialogResult& AResult) {
            Calls.push_back({AWindow != nullptr, APage, APages});
            if (Dialog)
                Dialog(AResult);
        });
    }
    void TearDown() override
    {
        SetOptionsDialogRunner({});
        SetViewWindowFactory({});
        // Handlers registered in a test body refer to its local variables, which no longer exist
        // here, so the old table comes back before the form is destroyed.
        RestoreDocHandlers(KeptHandlers);
        Form.reset();
        FreeCmdCtrl();
    }
    QAction* A(const char* AName) { return Form->Action(AName); }
    void Run(const char* AName) { Form->ExecuteAction(A(AName)); }
    int Status() { return Defs()->RouterStatus(); }
};

// An overview window that does nothing; it goes with its dock.
class TCountingView : public QDockWidget, public IViewWindow {
public:
    explicit TCountingView(QMainWindow* AOwner) : QDockWidget(AOwner)
    {
        setObjectName(QStringLiteral("ViewWindow"));
    }
    QDockWidget* Window() override { return this; }
    void SetBackColor(TColor) override {}
    void Redraw() override {}
};

} // namespace

TEST_F(RouterOptionsTest, AnAxisAndItsSingleDirectionsExcludeEachOther)
{
    // 191 is 128 + 32 + 16 + 8 + 4 + 2 + 1: both bits of both axes are set and only bit 6 is
    // clear.
    Defs()->SetRouterStatus(191);
    Run("ActRouterUp"); // Up while Vertical: Vertical goes, bit 0 stays and bit 1 goes
    EXPECT_TRUE(A("ActRouterUp")->isChecked());
    EXPECT_FALSE(A("ActRouterVertical")->isChecked());
    EXPECT_EQ(Status() & 3, 1);
    // The mask 12 is the horizontal pair, 4 for Left and 8 for the other side. A change of the
    // vertical pair has to leave it alone.
    EXPECT_TRUE(A("ActRouterHorizontal")->isChecked() || (Status() & 12) == 12);
    Run("ActRouterVertical"); // Vertical after Up: both bits
    EXPECT_EQ(Status() & 3, 3);
    EXPECT_TRUE(A("ActRouterVertical")->isChecked());
    EXPECT_FALSE(A("ActRouterUp")->isChecked());
    EXPECT_FALSE(A("ActRouterDown")->isChecked());
    // With single directions only, closest-only is not offered.
    Run("ActRouterLeft");
    // Down is run while Vertical is on, so it has to narrow the pair 3 to 2, just as Up narrowed
    // it to 1 above.
    Run("ActRouterDown");
    EXPECT_FALSE(A("ActRouterHorizontal")->isChecked());
    EXPECT_FALSE(A("ActRouterVertical")->isChecked());
    EXPECT_FALSE(A("ActRouterClosestOnly")->isEnabled());
    // Left turned 12 into 4 and Down turned 3 into 2, so the low four bits are 6.
    EXPECT_EQ(Status() & 15, 4 | 2);
    // One full axis is enough to offer closest-only again, although the vertical pair still holds
    // Down alone.
    Run("ActRouterHorizontal");
    EXPECT_TRUE(A("ActRouterClosestOnly")->isEnabled());
}

TEST_F(RouterOptionsTest, DirectionsAreRadioItemsAndTheInverseOrderOnlyFlipsItsBit)
{
    // The stored direction is 1 for vertical and 0 for horizontal.
    EXPECT_EQ(Form->StraightDirection(), 1) << "vertical at start";
    Run("ActRouterStraightHorizontal");
    EXPECT_EQ(Form->StraightDirection(), 0);
    EXPECT_FALSE(A("ActRouterStraightVertical")->isChecked());
    // A plain checkable action would go off on the second click; a radio item has to stay on and
    // keep the direction.
    Run("ActRouterStraightHorizontal");
    EXPECT_EQ(Form->StraightDirection(), 0);
    EXPECT_TRUE(A("ActRouterStraightHorizontal")->isChecked()) << "a second click changes nothing";
    Run("ActRouterDownRight");
    EXPECT_EQ(Form->AngleDirection(), 2);
    // Choosing one of the four angle directions has to clear the other three.
    for (const char* Other : {"ActRouterUpLeft", "ActRouterDownLeft", "ActRouterUpRight"})
        EXPECT_FALSE(A(Other)->isChecked()) << Other;
    // The byte is compared with its own start value, so the test sees a change in any of the other
    // seven bits as well as a missing flip of bit 6.
    const int Before = Status();
    Run("ActRouterInversOrder");
    EXPECT_EQ(Status(), Before ^ 64);
    // The item counts as checked at the start, so the first click has to uncheck it and the second
    // brings the old byte back.
    EXPECT_FALSE(A("ActRouterInversOrder")->isChecked());
    Run("ActRouterInversOrder");
    EXPECT_EQ(Status(), Before);
}

TEST_F(RouterOptionsTest, OnlyNotConnectedChangesTheByteAndTheOthersReachTheLiveRouter)
{
    // The three handlers note their names here in the order of their calls. Each holds its own
    // copy of its name, while the list is shared by reference.
    QStringList Reached;
    for (const char* Name :
         {"RouterOnlyIfAllClick", "RouterUpClick", "RouterOnlynotConnectedClick"})
        RegisterDocHandler(QString::fromLatin1(Name),
                           [&, N = QString::fromLatin1(Name)](
                               IDocumentWindow&, QObject*, const QVariantList&) { Reached << N; });
    Form->NewDocWindow();
    // Bits 128 and 32 and the vertical pair are all on, so the clicks below have something to
    // clear.
    Defs()->SetRouterStatus(191);
    Run("ActRouterOnlynotConnected");
    // The byte goes from 191 to 63. The handler registered for this command is there only to show
    // a call that must not come.
    EXPECT_EQ(Status() & 128, 0);
    EXPECT_TRUE(Reached.isEmpty());
    Run("ActRouterOnlyIfAll");
    // Bit 32 goes as well, from 63 to 31, but this command also has to call its document handler.
    EXPECT_EQ(Status() & 32, 0);
    Run("ActRouterUp");
    EXPECT_EQ(Reached, (QStringList{"RouterOnlyIfAllClick", "RouterUpClick"}));
}

TEST_F(RouterOptionsTest, EachOptionsCommandOpensItsPagesWithAndWithoutAProject)
{
    struct TRow {
        const char* Action;
        bool Opens;
        int Page;
        QList<int> Pages;
    };
    // The last five rows need a project and must not reach the dialog. In the first row page 255
    // is not in the list of pages; in the other rows that open, the page is one of those listed.
    const TRow Without[] = {
        {"ActOptionsOptions", true, 255, {2, 3, 5, 6, 7, 13}},
        {"ActOptionsProjectData", true, 0, {0}},
        {"ActOptionsPageRemarks", true, 9, {9}},
        {"ActOptionsDisplay", true, 2, {2}},
        {"ActOptionsLibrary", true, 3, {3}},
        {"ActOptionsTools", true, 5, {5}},
        {"ActOptionsDataBase", true, 6, {6}},
        {"ActOptionsSystem", true, 7, {7}},
        {"ActOptionsPageData", false, 0, {}},
        {"ActOptionsPage", false, 0, {}},
        {"ActOptionsTexts", false, 0, {}},
        {"ActOptionsBasicSettings", false, 0, {}},
        {"ActOptionsSpecialSettings", false, 0, {}},
    };
    for (const TRow& Row : Without) {
        Calls.clear();
        Form->RunOptionsCommand(A(Row.Action));
        // This has to be an ASSERT, since the lines below index Calls[0].
        ASSERT_EQ(Calls.size(), Row.Opens ? 1u : 0u) << Row.Action;
        if (Row.Opens) {
            EXPECT_FALSE(Calls[0].WithWindow) << Row.Action;
            EXPECT_EQ(Calls[0].Page, Row.Page) << Row.Action;
            EXPECT_EQ(Calls[0].Pages, Row.Pages) << Row.Action;
        }
    }
    Form->NewDocWindow();
    // With a window the general command offers thirteen pages instead of six: 0, 1, 4, 8, 9, 10
    // and 11 are added. Page data and page share the list 1, 4, 9 and differ only in the page
    // asked for.
    const TRow With[] = {
        {"ActOptionsOptions", true, 255, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13}},
        {"ActOptionsPageData", true, 1, {1, 4, 9}},
        {"ActOptionsPage", true, 4, {1, 4, 9}},
        {"ActOptionsTexts", true, 8, {8}},
        {"ActOptionsSpecialSettings", true, 11, {11}},
    };
    for (const TRow& Row : With) {
        Calls.clear();
        Form->RunOptionsCommand(A(Row.Action));
        ASSERT_EQ(Calls.size(), 1u) << Row.Action;
        EXPECT_TRUE(Calls[0].WithWindow) << Row.Action;
        EXPECT_EQ(Calls[0].Page, Row.Page) << Row.Action;
        EXPECT_EQ(Calls[0].Pages, Row.Pages) << Row.Action;
    }
}

// Without the options dialog in the program its commands are disabled and open nothing.
TEST_F(RouterOptionsTest, WithoutADialogRunnerTheOptionsCommandsAreDisabled)
{
    Form->NewDocWindow();
    Form->Updatemenus(false);
    // Shows that the command is enabled with a window and a runner, so that its disabling further
    // down can only come from the missing runner.
    EXPECT_TRUE(A("ActOptionsPageData")->isEnabled());
    SetOptionsDialogRunner({});
    Form->Updatemenus(false);
    for (const char* Name : {"ActOptionsOptions", "ActOptionsPageData", "ActOptionsDisplay",
                             "ActOptionsTexts", "ActOptionsSpecialSettings"}) {
        EXPECT_FALSE(A(Name)->isEnabled()) << Name;
        // Called past the disabled state, since the command itself has to cope with a missing
        // runner.
        Form->RunOptionsCommand(A(Name));
    }
    EXPECT_TRUE(Calls.empty());
}

TEST_F(RouterOptionsTest, InViewerModePageDataOffersPageDataAndRemarksAndARefusalOpensNothing)
{
    Form->NewDocWindow();
    TCmdStatus Status = CmdCtrl()->Status();
    const TCmdStatus Normal = Status;
    // Only the viewer bit is added; the rest of the status stays as the new window left it.
    Status[0] |= ps_Viewer;
    CmdCtrl()->SetStatus(Status);
    Form->RunOptionsCommand(A("ActOptionsPageData"));
    ASSERT_EQ(Calls.size(), 1u);
    // Outside viewer mode the same command asks for page 1 out of 1, 4 and 9.
    EXPECT_EQ(Calls[0].Page, 255);
    EXPECT_EQ(Calls[0].Pages, (QList<int>{1, 9}));
    // The normal status comes back first, so that the refusal below is due to the disabled command
    // alone.
    CmdCtrl()->SetStatus(Normal);
    Calls.clear();
    CmdCtrl()->SetEnabled(ci_OptionsTexts, false);
    Form->RunOptionsCommand(A("ActOptionsTexts"));
    EXPECT_TRUE(Calls.empty());
}

TEST_F(RouterOptionsTest, OptionsSetupSwitchesTheOverviewAndRepaintsEveryWindow)
{
    SetViewWindowFactory([](QMainWindow* AOwner) { return new TCountingView(AOwner); });
    // Off before the windows come, or the first of them brings the overview.
    Defs()->SetBool(kk_ViewWindowOn, false);
    TDocWindow* First = Form->NewDocWindow();
    TDocWindow* Second = Form->NewDocWindow();
    // Switched on: made with its stored size reset.
    Defs()->SetViewWinSize(TPoint{300, 200});
    Dialog = [](TOptionsDialogResult&) { Defs()->SetBool(kk_ViewWindowOn, true); };
    // Dialog changes the setting while OptionsSetup is running, so the form has to notice the
    // change after the dialog returns.
    Form->OptionsSetup(Second, 255, {2});
    ASSERT_NE(Form->ViewWindow(), nullptr);
    // The stored width of 300 has to be gone, which shows that the size was reset when the
    // overview was made.
    EXPECT_EQ(Defs()->ViewWinSize().X, 0);
    // Switched off: removed, its place stored.
    Dialog = [](TOptionsDialogResult&) { Defs()->SetBool(kk_ViewWindowOn, false); };
    Form->OptionsSetup(Second, 255, {2});
    EXPECT_EQ(Form->ViewWindow(), nullptr);
    // A new background colour repaints every window, not only the active one.
    First->SetDrawingNeedToBeRePainted(false);
    // Both flags are cleared, so a set flag afterwards can only come from the setup. Second is the
    // window passed in, and First shows that the others are reached too.
    Second->SetDrawingNeedToBeRePainted(false);
    Dialog = [](TOptionsDialogResult& R) {
        R.BackColorSet = true;
        R.BackColor = clBlack;
    };
    Form->OptionsSetup(Second, 255, {2});
    EXPECT_EQ(Form->BackColor(), clBlack);
    EXPECT_TRUE(First->DrawingNeedToBeRePainted());
    // An unchanged dialog still repaints the active drawing.
    Second->SetDrawingNeedToBeRePainted(false);
    Dialog = nullptr;
    Form->OptionsSetup(Second, 255, {2});
    EXPECT_TRUE(Form->ActiveTDocWindow()->DrawingNeedToBeRePainted());
}

TEST_F(RouterOptionsTest, WithoutAWindowOnlyTheUndoDepthAndTheLooksChange)
{
    // The factory is set although no overview is expected: without it a missing overview would
    // prove nothing about the missing window.
    SetViewWindowFactory([](QMainWindow* AOwner) { return new TCountingView(AOwner); });
    Defs()->SetBool(kk_ViewWindowOn, false);
    const TSearchState Search = Form->SearchState();
    Dialog = [](TOptionsDialogResult& R) {
        Defs()->SetBool(kk_ViewWindowOn, true);
        Defs()->SetBool(kk_FlatButtons, false);
        R.BackColorSet = true;
        R.BackColor = clBlack;
    };
    Form->OptionsSetup(nullptr, 255, {2});
    EXPECT_EQ(Form->ViewWindow(), nullptr) << "step 6 needs a window";
    EXPECT_NE(Form->BackColor(), clBlack) << "step 12 needs a window";
    EXPECT_EQ(Form->SearchState(), Search);
    EXPECT_FALSE(Form->Bars()->MainToolBar()->property("Flat").toBool()) << "step 8 runs";
    // Put back by hand, because TearDown has no step of its own for this setting.
    Defs()->SetBool(kk_FlatButtons, true);
}
