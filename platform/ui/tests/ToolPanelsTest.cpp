/*
 * These tests drive real panels on a strip in a window of 600 by 400 and check geometry,
 * visibility and reserved width. TEdge builds the window with two closed panels and sets instant
 * rolls, so results can be read right after a call; the animated test changes the speed and waits
 * in the event loop.
 */
#include "platform/ui/ToolPanels.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>

namespace {

struct TEdge {
    TEdge(Qt::Edge AEdge)
    {
        Window.resize(600, 400);
        Tab = new TAdvToolPanelTab(&Window, AEdge);
        for (int i = 0; i < 2; ++i) {
            auto* Panel = new TAdvToolPanel(&Window);
            Panel->SetCaption(QStringLiteral("Panel %1").arg(i));
            // Panel 0 opens to 150 and panel 1 to 200, so a mix-up of the two shows in the widths.
            Panel->OpenWidth = 150 + 50 * i;
            Panel->DockWindow(new QLabel(QStringLiteral("content")));
            Tab->InsertPanel(Panel);
            Panels.push_back(Panel);
        }
        Tab->SlideSpeed = ssInstant;
        Window.show();
    }
    // The panels never own what they host.
    ~TEdge()
    {
        // Runs before the Window member is destroyed. Afterwards the panels would have released
        // their labels without a parent, and nothing would free them. The QPointer is null for a
        // panel that a test has deleted.
        for (const QPointer<TAdvToolPanel>& Panel : Panels)
            if (Panel)
                delete Panel->DockedWindow();
    }
    QWidget Window;
    TAdvToolPanelTab* Tab;
    std::vector<QPointer<TAdvToolPanel>> Panels;
};

// For animated rolls only: an instant one emits RollFinished inside RollOut or RollIn, before this
// function could listen, and the loop would not end.
void WaitForRoll(TAdvToolPanelTab* ATab)
{
    bool Done = false;
    QObject::connect(ATab, &TAdvToolPanelTab::RollFinished, ATab, [&Done] { Done = true; });
    while (!Done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

TEST(ToolPanels, RollOutOverlaysAndRollInHides)
{
    for (Qt::Edge Edge : {Qt::LeftEdge, Qt::RightEdge}) {
        SCOPED_TRACE(Edge == Qt::LeftEdge ? "left" : "right");
        TEdge E(Edge);
        TToolPanel& Item = E.Tab->Panels(1);
        E.Tab->RollOut(Item);
        EXPECT_EQ(Item.State, psOpened);
        EXPECT_TRUE(Item.Panel->isVisible());
        const QRect Expected = Edge == Qt::LeftEdge
                                   ? QRect(TAdvToolPanelTab::StripWidth, 0, 200, 400)
                                   : QRect(600 - TAdvToolPanelTab::StripWidth - 200, 0, 200, 400);
        EXPECT_EQ(Item.Panel->geometry(), Expected);
        // Unpinned panels lie over the client area: no room is reserved.
        EXPECT_EQ(E.Tab->ReservedWidth(), TAdvToolPanelTab::StripWidth);
        E.Tab->RollIn(Item);
        EXPECT_EQ(Item.State, psClosed);
        EXPECT_FALSE(Item.Panel->isVisible());
        // An instant roll sets the width to 0 before it hides the panel.
        EXPECT_EQ(Item.Panel->width(), 0);
    }
}

TEST(ToolPanels, AnAnimatedRollEndsAtTheOpenWidth)
{
    TEdge E(Qt::LeftEdge);
    E.Tab->SlideSpeed = ssFast;
    E.Tab->RollOut(E.Tab->Panels(0));
    WaitForRoll(E.Tab);
    EXPECT_EQ(E.Panels[0]->width(), 150);
    E.Tab->RollIn(E.Tab->Panels(0));
    WaitForRoll(E.Tab);
    EXPECT_FALSE(E.Panels[0]->isVisible());
}

TEST(ToolPanels, PinnedPanelsTakeRoomBesideTheStrip)
{
    TEdge E(Qt::LeftEdge);
    int Reported = 0;
    QObject::connect(E.Tab, &TAdvToolPanelTab::ReservedWidthChanged,
                     [&Reported](int Width) { Reported = Width; });
    E.Tab->RollOut(E.Tab->Panels(0));
    E.Panels[0]->SetLocked(true);
    // Rolling out reserved nothing more; the pin makes it 22 + 150 = 172.
    EXPECT_EQ(Reported, TAdvToolPanelTab::StripWidth + 150);
    // A press on the tab of a pinned panel leaves it out.
    QMouseEvent Press(QEvent::MouseButtonPress, E.Tab->TabRect(0).center(), QPointF(),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(E.Tab, &Press);
    EXPECT_EQ(E.Tab->Panels(0).State, psOpened);
    E.Panels[0]->SetLocked(false);
    // Unpinning gives the room back although the panel is still open.
    EXPECT_EQ(Reported, TAdvToolPanelTab::StripWidth);
}

TEST(ToolPanels, FloatingAndDockingBack)
{
    TEdge E(Qt::LeftEdge);
    TAdvToolPanel* Panel = E.Panels[0];
    Panel->ManualFloat(QRect(100, 100, 180, 300));
    ASSERT_TRUE(Panel->Floating());
    EXPECT_EQ(Panel->window(), Panel->DockForm());
    // A floating panel keeps its place in the strip's list.
    EXPECT_EQ(Panel->PanelIndex(), 0);
    Panel->ManualDock();
    EXPECT_FALSE(Panel->Floating());
    EXPECT_EQ(Panel->parentWidget(), &E.Window);
}

TEST(ToolPanels, AFreedPanelLeavesItsTabAndItsWindow)
{
    TEdge E(Qt::LeftEdge);
    QWidget* Hosted = E.Panels[0]->DockedWindow();
    delete E.Panels[0].data();
    EXPECT_EQ(E.Tab->PanelCount(), 1);
    // Panel 1 moves up to index 0 when the entry before it goes.
    EXPECT_EQ(E.Panels[1]->PanelIndex(), 0);
    ASSERT_TRUE(Hosted);
    EXPECT_EQ(Hosted->parentWidget(), nullptr);
    // The label has no parent now, and TEdge skips the deleted panel, so the test frees it.
    delete Hosted;
}

} // namespace
