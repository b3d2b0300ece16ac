/*
 * Drives a real main form through its named actions, its menus and hand-made events, and checks
 * the windows, check marks and global switches that result. The fixture creates the command
 * controller before the form and frees it after the form, so each test starts with a form of its
 * own. Two small widgets placed in the MDI area misbehave on purpose when closed, one by refusing
 * and one by deleting a neighbour, to test the loops that close several windows. Events are mostly
 * sent straight to their target, so the result does not wait for the window system.
 */
#include "commandcontrol/tests/ControlTestSupport.h"

#include "commandcontrol/CmdCtrl.h"
#include "docwindow/DocWindow.h"
#include "mainwindow/MainForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>

using namespace controltest;

namespace {

// A window whose user keeps answering Cancel to the save question.
class TRefusingWindow : public QWidget {
public:
    // Counts the close requests, which tells a test how many passes a closing command made.
    int Asked = 0;

protected:
    void closeEvent(QCloseEvent* AEvent) override
    {
        ++Asked;
        // An ignored close event makes the widget's close() fail, and the QMdiSubWindow around it
        // then stays open as well.
        AEvent->ignore();
    }
};

// A window whose close destroys another window of the area, as a close that runs events can.
class TDestroyingWindow : public QWidget {
public:
    // Becomes null by itself when the sub window is destroyed, so a second close would delete
    // nothing.
    QPointer<QMdiSubWindow> Other;

protected:
    void closeEvent(QCloseEvent* AEvent) override
    {
        // The deletion happens inside the close call, so a list of windows collected before that
        // call now holds a dangling pointer.
        delete Other.data();
        AEvent->accept();
    }
};

struct WindowCommandsTest : ::testing::Test {
    TProgramFolder Folder;
    std::unique_ptr<TMainForm> Form;

    void SetUp() override
    {
        ASSERT_TRUE(CreateCmdCtrl());
        Form = std::make_unique<TMainForm>();
        Form->FormCreate();
        Form->resize(1000, 800);
        Form->show();
    }
    void TearDown() override
    {
        // Drops callbacks a test may have set before the form goes, so that none is carried into
        // the next test.
        SetToolApplicationWait({});
        Form.reset();
        FreeCmdCtrl();
    }
    QAction* A(const char* AName) { return Form->Action(AName); }
    // Goes through the form's ExecuteAction and not through QAction::trigger. The name must exist,
    // as the action found is passed on unchecked.
    void Run(const char* AName) { Form->ExecuteAction(A(AName)); }
    void Key(QWidget* ATarget, int AKey, Qt::KeyboardModifiers AMods)
    {
        QKeyEvent Press(QEvent::KeyPress, AKey, AMods);
        QApplication::sendEvent(ATarget, &Press);
    }
};

} // namespace

TEST_F(WindowCommandsTest, CloseAllEndsAfterAPassInWhichNoWindowClosed)
{
    auto* Refusing = new TRefusingWindow;
    QMdiSubWindow* Kept = Form->MdiArea()->addSubWindow(Refusing);
    Kept->show();
    Form->NewDocWindow();
    Form->NewDocWindow();
    EXPECT_FALSE(Form->CloseAllWindows());
    // The first pass closed two windows and asked the refusing one, the second asked it again
    // and closed none: the command ends there.
    EXPECT_EQ(Refusing->Asked, 2);
    EXPECT_TRUE(Kept->isVisible());
    // Visible windows are counted, not list entries: a sub window that deletes itself on close can
    // stay listed until its deferred deletion runs.
    int Open = 0;
    for (QMdiSubWindow* Sub : Form->MdiArea()->subWindowList())
        Open += Sub->isVisible();
    EXPECT_EQ(Open, 1);
}

TEST_F(WindowCommandsTest, ClosingTheProgramPassesOverAWindowAnEarlierCloseDestroyed)
{
    auto* Destroying = new TDestroyingWindow;
    Form->MdiArea()->addSubWindow(Destroying)->show();
    QPointer<QMdiSubWindow> Destroyed = Form->MdiArea()->addSubWindow(new QWidget);
    Destroyed->show();
    // Set only now, because the victim had to be added after the window that destroys it.
    Destroying->Other = Destroyed;
    auto* Refusing = new TRefusingWindow;
    Form->MdiArea()->addSubWindow(Refusing)->show();
    // The refusing window keeps the program; the destroyed one is passed over, not closed.
    EXPECT_FALSE(Form->close());
    // A null pointer here and the count of 1 below show that closing reached both the destroying
    // and the refusing window, and asked the latter only once.
    EXPECT_TRUE(Destroyed.isNull());
    EXPECT_EQ(Refusing->Asked, 1);
    EXPECT_TRUE(Form->isVisible());
}

TEST_F(WindowCommandsTest, TileAndCascadeArrangeTheWindows)
{
    Form->NewDocWindow();
    Form->NewDocWindow();
    const QList<QMdiSubWindow*> Subs = Form->MdiArea()->subWindowList();
    Run("ActWindowTileHorizontal");
    EXPECT_EQ(Form->TileMode(), Qt::Horizontal);
    // Horizontal tiling puts the windows one above the other: same left edge and width, different
    // tops. Vertical tiling below puts them side by side.
    EXPECT_EQ(Subs[0]->width(), Subs[1]->width());
    EXPECT_EQ(Subs[0]->x(), Subs[1]->x());
    EXPECT_NE(Subs[0]->y(), Subs[1]->y());
    Run("ActWindowTileVertical");
    EXPECT_EQ(Form->TileMode(), Qt::Vertical);
    EXPECT_EQ(Subs[0]->y(), Subs[1]->y());
    EXPECT_NE(Subs[0]->x(), Subs[1]->x());
    // Cascaded windows are offset by a step and keep most of the area.
    Run("ActWindowCascade");
    EXPECT_LT(Subs[0]->x(), Subs[1]->x());
    EXPECT_LT(Subs[0]->y(), Subs[1]->y());
    // With a viewport 900 pixels wide, for example, the second window must be at least 600 wide.
    EXPECT_GE(Subs[1]->width(), Form->MdiArea()->viewport()->width() * 2 / 3);
    EXPECT_GE(Subs[1]->height(), Form->MdiArea()->viewport()->height() * 2 / 3);
}

// The Window menu lists the open windows as it opens, the active one checked; an entry brings
// its window to the front, and a closed window leaves the list.
TEST_F(WindowCommandsTest, TheWindowMenuListsTheOpenWindows)
{
    Form->NewDocWindow();
    Form->NewDocWindow();
    QMdiArea* Area = Form->MdiArea();
    const QList<QMdiSubWindow*> Subs = Area->subWindowList();
    ASSERT_EQ(Subs.size(), 2);
    Subs[0]->setWindowTitle(QStringLiteral("Plant.PRO"));
    Subs[1]->setWindowTitle(QStringLiteral("Pump.PRO"));
    Area->setActiveSubWindow(Subs[1]);
    QMenu* Window = Form->findChild<QMenu*>(QStringLiteral("WindowMenu"));
    ASSERT_NE(Window, nullptr);
    // Reads the menu as text. The property picks out the window entries from the fixed commands,
    // and a checked entry gets " *" at its end.
    const auto Listed = [Window] {
        QStringList Items;
        for (QAction* A : Window->actions())
            if (A->property("mrlWindowListEntry").toBool() && !A->isSeparator())
                Items << A->text() + (A->isChecked() ? QStringLiteral(" *") : QString());
        return Items;
    };
    // The signal is emitted by hand, so the list is filled without opening a popup.
    emit Window->aboutToShow();
    EXPECT_EQ(Listed(),
              (QStringList{QStringLiteral("&1 Plant.PRO"), QStringLiteral("&2 Pump.PRO *")}));
    emit Window->aboutToShow(); // opened again: listed once
    ASSERT_EQ(Listed().size(), 2);
    for (QAction* A : Window->actions())
        if (A->text() == u"&1 Plant.PRO")
            A->trigger();
    EXPECT_EQ(Area->activeSubWindow(), Subs[0]);
    // Deleted directly and not closed, so it has left the area before the menu is filled again.
    delete Subs[1];
    emit Window->aboutToShow();
    EXPECT_EQ(Listed(), (QStringList{QStringLiteral("&1 Plant.PRO *")}));
}

TEST_F(WindowCommandsTest, PanningEndsTheZoomAndFullViewRepaintsOnceAtTheEnd)
{
    TDocWindow* Doc = Form->NewDocWindow();
    Doc->ViewZoomClick(nullptr);
    ASSERT_TRUE(A("ActViewZoom")->isChecked());
    Run("ActViewPanning");
    EXPECT_TRUE(A("ActViewPanning")->isChecked());
    EXPECT_TRUE(PanningSwitch());
    EXPECT_FALSE(A("ActViewZoom")->isChecked());
    Run("ActViewPanning");
    EXPECT_FALSE(PanningSwitch());

    // Uses currentSubWindow, which, unlike activeSubWindow, does not depend on the main window
    // being active.
    Form->MdiArea()->currentSubWindow()->showMaximized();
    Run("ActViewFullView");
    EXPECT_TRUE(Form->InFullView());
    EXPECT_TRUE(A("ActViewFullView")->isChecked());
    // Catches a switch to full view that leaves the painting of the document window turned off.
    EXPECT_TRUE(Doc->PaintEnabled());
    Run("ActViewFullView");
    EXPECT_FALSE(Form->InFullView());
}

TEST_F(WindowCommandsTest, TheSwitchesInvertTheirActions)
{
    // The state at the start is read and not assumed; one run has to invert it, whichever it was.
    for (const char* Name : {"ActFunctionsAutoName", "ActFunctionsAutoChangeCmd"}) {
        const bool Before = A(Name)->isChecked();
        Run(Name);
        EXPECT_NE(A(Name)->isChecked(), Before) << Name;
    }
    TDocWindow* Doc = Form->NewDocWindow();
    Run("ActFunctionsMagnetic");
    EXPECT_TRUE(Doc->MagneticOn());
    Run("ActFunctionsMagnetic");
    EXPECT_FALSE(Doc->MagneticOn());
}

TEST_F(WindowCommandsTest, AnEditBoxTakesItsClipboardKeysBeforeTheShortcuts)
{
    auto* Edit = new QLineEdit(Form.get());
    for (int Key : {Qt::Key_C, Qt::Key_X, Qt::Key_V, Qt::Key_A}) {
        QKeyEvent Override(QEvent::ShortcutOverride, Key, Qt::ControlModifier);
        // Cleared before sending, so an accepted event afterwards can only come from its delivery
        // to the edit box.
        Override.ignore();
        QApplication::sendEvent(Edit, &Override);
        EXPECT_TRUE(Override.isAccepted()) << Key;
    }
    // Elsewhere the key stays a shortcut.
    QKeyEvent Override(QEvent::ShortcutOverride, Qt::Key_C, Qt::ControlModifier);
    Override.ignore();
    QApplication::sendEvent(Form.get(), &Override);
    EXPECT_FALSE(Override.isAccepted());
}

TEST_F(WindowCommandsTest, WhileAToolRunsAClickIsSwallowedAndEndsTheWaitOnlyWhenAsked)
{
    TDocWindow* Doc = Form->NewDocWindow();
    Form->activateWindow();
    QCoreApplication::processEvents();
    // The clicks below are tested with an active window of the program, so the test stops here if
    // there is none.
    ASSERT_TRUE(QApplication::activeWindow());
    int Fronts = 0;
    bool Agree = false;
    // The first callback answers true and the second Agree, which stays false throughout. With
    // these answers a click calls the fourth, which counts, and the wait goes on.
    SetToolApplicationWait({[] { return true; }, [&] { return Agree; }, {}, [&] { ++Fronts; }});
    Form->ApplicationIdle();
    QMouseEvent Press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // A plain click only brings the tool to the front.
    EXPECT_TRUE(QApplication::sendEvent(Doc, &Press));
    EXPECT_TRUE(Form->InIdle());
    EXPECT_EQ(Fronts, 1);
    // Without a known tool the wait ends.
    SetToolApplicationWait({});
    EXPECT_TRUE(QApplication::sendEvent(Doc, &Press));
    EXPECT_FALSE(Form->InIdle());
}

TEST_F(WindowCommandsTest, EscEndsTheZoomAndPanning)
{
    TDocWindow* Doc = Form->NewDocWindow();
    // Panning comes first because turning it on ends a zoom; in the other order the ASSERT below
    // would fail.
    Run("ActViewPanning");
    Doc->ViewZoomClick(nullptr);
    ASSERT_TRUE(A("ActViewZoom")->isChecked());
    QKeyEvent Esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_TRUE(QApplication::sendEvent(Doc, &Esc));
    EXPECT_FALSE(A("ActViewZoom")->isChecked());
    EXPECT_FALSE(A("ActViewPanning")->isChecked());
    EXPECT_FALSE(PanningSwitch());
}

TEST_F(WindowCommandsTest, AMenuClosedByEscLeavesTheMenuBarToTheSecondEsc)
{
    TDocWindow* Doc = Form->NewDocWindow();
    QApplication::setActiveWindow(Form.get());
    // The document window needs the focus before the menu opens, since the last check expects it
    // to come back there.
    Doc->setFocus();
    QMenuBar* Bar = Form->menuBar();
    QAction* Edit = nullptr;
    for (QAction* Heading : Bar->actions())
        if (Heading->menu() && Heading->text() == QStringLiteral("&Edit"))
            Edit = Heading;
    ASSERT_NE(Edit, nullptr);
    // Making a heading active also opens its menu, which is the popup fetched next.
    Bar->setActiveAction(Edit);
    QWidget* Popup = QApplication::activePopupWidget();
    ASSERT_NE(Popup, nullptr);
    Key(Popup, Qt::Key_Escape, Qt::NoModifier);
    // The menu bar keeps the keys with its heading marked, as after Alt.
    ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
    // These conditions are the state under test: no popup, but the bar still holds the heading and
    // the focus. Without them the second Esc would prove nothing.
    ASSERT_EQ(Bar->activeAction(), Edit);
    ASSERT_EQ(QApplication::focusWidget(), Bar);
    // The second Esc comes from the window system to the window, not to the bar.
    QKeyEvent Esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Sent to the QWindow, the key takes the way of a real one through Qt's widget window. The
    // handle exists because SetUp has shown the form.
    QApplication::sendEvent(Form->windowHandle(), &Esc);
    EXPECT_EQ(Bar->activeAction(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), Doc);
}
