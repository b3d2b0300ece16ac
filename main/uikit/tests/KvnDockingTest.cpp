/*
 * Tests how DockIntoToolPanel puts an ordinary window into a tool panel that can float, dock to a
 * tab at the window's edge and roll in or out. TMainWithTab supplies the main window, the tab and
 * windows docked into it. The tests follow a panel from its first floating form through docking,
 * sliding and resizing, and at last check that handlers are dropped once the frame was closed or
 * the hosted window was deleted.
 */
#include "uikit/KvnDocking.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

namespace {

// Counts the calls of the dock and size handlers. These handlers hold a pointer to this object, so
// it must not be copied or moved while panels exist.
struct TMainWithTab {
    TMainWithTab()
    {
        Main.resize(700, 500);
        Tab = new TAdvToolPanelTab(&Main, Qt::LeftEdge);
        // Without sliding, a panel has its final state and width as soon as a call returns, and
        // the tests need not wait.
        Tab->SlideSpeed = ssInstant;
        Main.show();
    }
    // A window docked into a panel of the tab and taken back from floating.
    TKvnAdvToolPanel* Docked(const QString& ACaption)
    {
        auto* Window = new QLabel(ACaption);
        Window->setWindowTitle(ACaption);
        Window->resize(180, 260);
        // A QPointer turns null when its window is deleted elsewhere, for instance by a parent, so
        // the destructor cannot delete it twice.
        Hosted.push_back(Window);
        TKvnAdvToolPanel* Panel = DockIntoToolPanel(
            Window, Tab, {}, [this](QObject*) { ++Docks; }, [this](QObject*) { ++SizeMoves; });
        // The panel starts out floating in a form of its own; this brings it into the tab.
        Panel->ManualDock();
        return Panel;
    }
    // The body runs before the members are destroyed, so the windows go while the main window, the
    // tab and the counters still exist.
    ~TMainWithTab()
    {
        for (const QPointer<QWidget>& W : Hosted)
            delete W.data();
    }
    QWidget Main;
    TAdvToolPanelTab* Tab;
    std::vector<QPointer<QWidget>> Hosted;
    int Docks = 0;
    int SizeMoves = 0;
};

TEST(KvnDocking, AWindowGetsOnePanelThatFloatsWhereTheWindowWas)
{
    TMainWithTab M;
    auto* Window = new QLabel(QStringLiteral("Symbols"));
    M.Hosted.push_back(Window);
    Window->setWindowTitle(QStringLiteral("Available symbols"));
    Window->setGeometry(120, 140, 180, 260);
    Window->show();
    // Taken before docking, because afterwards the window has a new parent and its old screen
    // position is lost.
    const QPoint Was = Window->mapToGlobal(QPoint(0, 0));
    int Closed = 0;
    TKvnAdvToolPanel* Panel =
        DockIntoToolPanel(Window, M.Tab, [&Closed](QObject*) { ++Closed; }, {}, {});
    ASSERT_TRUE(Panel);
    // A second call for the same window returns the existing panel and adds none.
    EXPECT_EQ(DockIntoToolPanel(Window, M.Tab, {}, {}, {}), Panel);
    EXPECT_EQ(M.Tab->PanelCount(), 1);
    EXPECT_EQ(Panel->Caption(), QStringLiteral("Available symbols"));
    EXPECT_EQ(Window->parentWidget(), Panel);
    ASSERT_TRUE(Panel->Floating());
    EXPECT_EQ(Panel->DockForm()->geometry(), QRect(Was, QSize(180, 260)));
    // A tab without panels: the platform's defaults.
    EXPECT_EQ(Panel->OpenWidth, 200);
    // Closing the frame reports once and forgets its handlers.
    auto* Form = qobject_cast<TKvnDockForm*>(Panel->DockForm());
    ASSERT_TRUE(Form);
    Form->close();
    // The second close must not report again, hence the count of 1 below.
    Form->close();
    EXPECT_EQ(Closed, 1);
    EXPECT_FALSE(Form->OnSizeMove);
}

TEST(KvnDocking, LaterPanelsCopyTheFirstPanelsLook)
{
    TMainWithTab M;
    TKvnAdvToolPanel* First = M.Docked(QStringLiteral("One"));
    // The look is changed after the first panel was made, so the second can only have it from that
    // panel and not from defaults.
    First->Color = QColor(10, 20, 30);
    First->OpenWidth = 260;
    First->LockHint = QStringLiteral("Pin");
    TKvnAdvToolPanel* Second = M.Docked(QStringLiteral("Two"));
    EXPECT_EQ(Second->Color, QColor(10, 20, 30));
    EXPECT_EQ(Second->OpenWidth, 260);
    EXPECT_EQ(Second->LockHint, QStringLiteral("Pin"));
    EXPECT_EQ(Second->PanelIndex(), 1);
    EXPECT_EQ(GetToolPanelItem(Second), &M.Tab->Panels(1));
}

TEST(KvnDocking, RollOutHostToolPanelOnlyRollsOutRolledInPanels)
{
    struct TCase {
        const char* Name;
        bool Pinned;
        int Narrower;
        bool RollsOut;
    };
    // The open width is 200. At 190 the panel still counts as open and at 189 it is rolled out, so
    // the difference must exceed 10. A pinned panel is left alone however narrow it is.
    for (const TCase& C :
         {TCase{"pinned", true, 200, false}, TCase{"10 narrower", false, 10, false},
          TCase{"11 narrower", false, 11, true}}) {
        SCOPED_TRACE(C.Name);
        TMainWithTab M;
        TKvnAdvToolPanel* Panel = M.Docked(QStringLiteral("Symbols"));
        Panel->OpenWidth = 200;
        Panel->resize(200 - C.Narrower, Panel->height());
        Panel->SetLocked(C.Pinned);
        RollOutHostToolPanel(Panel->DockedWindow());
        EXPECT_EQ(M.Tab->Panels(0).State == psOpened, C.RollsOut);
        if (C.RollsOut) {
            EXPECT_EQ(Panel->width(), 200);
        }
    }
}

TEST(KvnDocking, DraggingTheEdgeStoresTheOpenWidth)
{
    TMainWithTab M;
    TKvnAdvToolPanel* Panel = M.Docked(QStringLiteral("Symbols"));
    M.Tab->RollOut(M.Tab->Panels(0));
    ASSERT_EQ(Panel->width(), 200);
    // Two pixels inside the right edge, where a press takes hold of the border. Moving by 60 then
    // gives 200 + 60 = 260.
    const QPoint Edge(Panel->width() - 2, 100);
    auto Send = [Panel](QEvent::Type AType, QPoint AAt) {
        QMouseEvent E(AType, AAt, Panel->mapToGlobal(AAt), Qt::LeftButton,
                      AType == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(Panel, &E);
    };
    // Docking and rolling out may have called the handler already, so counting starts with the
    // drag.
    M.SizeMoves = 0;
    Send(QEvent::MouseButtonPress, Edge);
    Send(QEvent::MouseMove, Edge + QPoint(60, 0));
    EXPECT_EQ(Panel->width(), 260);
    EXPECT_EQ(Panel->OpenWidth, 200) << "only the release stores it";
    Send(QEvent::MouseButtonRelease, Edge + QPoint(60, 0));
    EXPECT_EQ(Panel->OpenWidth, 260);
    EXPECT_GT(M.SizeMoves, 0);
}

TEST(KvnDocking, RollInInstant)
{
    TMainWithTab M;
    TKvnAdvToolPanel* Panel = M.Docked(QStringLiteral("Symbols"));
    M.Tab->SlideSpeed = ssSlow;
    Panel->RollInInstant();
    // The slide speed is set to slow beforehand, to show that an instant roll-in does not leave
    // its own speed behind in the tab.
    EXPECT_EQ(M.Tab->SlideSpeed, ssSlow);
    EXPECT_EQ(M.Tab->Panels(0).State, psClosed);
    M.Tab->SlideSpeed = ssInstant;
    M.Tab->RollOut(M.Tab->Panels(0));
    M.Tab->SlideSpeed = ssSlow;
    // Starts from an open panel this time. Being closed and hidden right after the call shows that
    // the slow speed was not used.
    Panel->RollInInstant();
    EXPECT_EQ(M.Tab->Panels(0).State, psClosed);
    EXPECT_FALSE(Panel->isVisible()) << "no animation runs";
    EXPECT_EQ(M.Tab->SlideSpeed, ssSlow);
}

TEST(KvnDocking, APanelForgetsItsHandlersWhenItsWindowIsFreed)
{
    TMainWithTab M;
    auto* Window = new QLabel(QStringLiteral("Symbols"));
    // The handlers use the window, as the hosting window's own methods would.
    auto Use = [Window](QObject*) { Window->setText(QStringLiteral("moved")); };
    int Hides = 0;
    TKvnAdvToolPanel* Panel = DockIntoToolPanel(Window, M.Tab, Use, Use, Use);
    Panel->OnHide = [&Hides](QObject*) { ++Hides; };
    auto* Form = qobject_cast<TKvnDockForm*>(Panel->DockForm());
    ASSERT_TRUE(Form);
    // The panel outlives its window here. Handlers kept after this would use a deleted label, so
    // panel and form both have to clear theirs.
    delete Window;
    EXPECT_FALSE(Panel->OnSizeMove);
    EXPECT_FALSE(Panel->OnDockedOrUndocked);
    EXPECT_FALSE(Panel->OnHide);
    EXPECT_FALSE(Form->OnClose);
    EXPECT_FALSE(Form->OnSizeMove);
    // Moving, closing, docking and hiding afterwards reach nothing that was freed.
    Form->move(80, 80);
    Panel->resize(150, 300);
    Form->close();
    Panel->ManualDock();
    Panel->hide();
    EXPECT_EQ(Hides, 0);
}

} // namespace
