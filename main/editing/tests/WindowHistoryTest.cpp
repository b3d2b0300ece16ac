/*
 * Drives undo and redo through a document window and checks the page shown, the page tabs, the
 * host's commands and the undo drop-down. Steps enter the window's history in two ways: recorded
 * directly, with SetNextTitle before the item, or by a command session of the window's manager. A
 * direct recording comes before the change it describes, because the item is built from the old
 * state. In each test the settings and texts are declared before the window, so they outlive it.
 */
#include "UndoTestPages.h"

#include "commandcontrol/DocumentWindow.h"
#include "document/DocPages.h"
#include "docwindow/DocWindow.h"
#include "docwindow/tests/DocWindowTestHost.h"
#include "editing/Commands.h"
#include "editing/PageListUndo.h"
#include "editing/WindowUndo.h"
#include "uikit/TabSet.h"

#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QWidgetAction>

#include <gtest/gtest.h>

using namespace undotest;

TEST(WindowHistory, AMoveIsUndoneAndRedoneInTheWindowThatShowsItsPage)
{
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TDocWindow W;
    TMainUndoList* History = W.MainUndoList();
    ASSERT_NE(History, nullptr) << "the window's history is the editing library's";
    ASSERT_NE(W.CommandManager(), nullptr);
    EXPECT_EQ(W.CommandManager()->History(), History);
    W.ChangePage(2, false, false);
    W.ChangePage(1, false, false);
    TDocPage* First = W.Drawing()->Pages()->Page(0);
    TGdrSymbol* S = AddTwoPin(*First, {10000, 10000, 0});
    // The wire's last point is joined with the symbol's first connection. No undo item is recorded
    // for the wire, so this join is what has to bring its end back.
    TGdrLine* L = AddWire(*First, {{0, 10000, 0}, {8000, 10000, 0}});
    JoinAll(*First, {S->Connections()->GetItem(0), L->LastPoint()});

    // The move as the symbol handler records it: the symbol's old place, then the move.
    History->SetNextTitle(352, 137, S->Position(), "S");
    History->AddUndoItem(uf_Move, First, S,
                         new TMoveData(S->Position(), S->Direction(), S->Lay(), S->Orientation(), 0,
                                       First, nullptr));
    S->SetPosition({10000, 14000, 0});
    // The wire end is moved by hand to the pin's new place, so the page is consistent before its
    // fingerprint is taken.
    L->LastPoint()->SetPosition(S->Connections()->GetItem(0)->Position());
    const std::string Moved = PageFingerprint(*First);
    // Leaving the page before the undo gives the CurPage check its meaning: the undo itself has to
    // bring the first page back.
    W.ChangePage(2, false, false);

    WindowUndo(W, 1);
    EXPECT_EQ(W.CurPage(), First) << "the undone step's page is shown";
    EXPECT_EQ(S->Position(), (T3DLongPoint{10000, 10000, 0}));
    EXPECT_EQ(L->LastPoint()->Position(), (T3DLongPoint{8000, 10000, 0}))
        << "the joined wire end goes back with the pin";
    EXPECT_EQ(History->RedoCount(), 1);
    WindowRedo(W);
    EXPECT_EQ(PageFingerprint(*First), Moved);

    // A command session of the window's manager is a step of the same history.
    RunInSession(*W.CommandManager(), 4709, 4720, "G", [] {});
    // The move, undone and redone, is still one step; the session adds the second although its
    // body does nothing.
    EXPECT_EQ(History->Count(), 2);
}

// The page tabs read the page order again after each step: an undone page move left them as
// the move had made them until another tab was clicked.
TEST(WindowHistory, ThePageTabsFollowTheUndoAndRedoOfAPageMove)
{
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TDocWindow W;
    for (int I = 2; I <= 3; ++I)
        W.ChangePage(I, false, false);
    W.ChangePage(1, false, false);
    TDocPages* Pages = W.Drawing()->Pages();
    // Reads the numbers in the document's order at each call, so the same lambda serves before the
    // move, after it and after each step.
    const auto Numbers = [Pages] {
        QStringList Result;
        for (int I = 0; I < Pages->Count(); ++I)
            Result << Pages->Page(I)->PageNumber();
        return Result;
    };
    const QStringList Before = Numbers();
    ASSERT_EQ(W.PageTabSet()->Tabs(), Before);
    TMainUndoList* History = W.MainUndoList();
    History->SetNextTitle(352, 176, T3DLongPoint{}, "3");
    // Recorded while the page still sits at index 2; MovePage changes the order only afterwards.
    RecordMovedPages(*History, Pages->Page(2), 2, 1);
    W.Drawing()->MovePage(2, 0);
    // After the direct MovePage the test refreshes the tabs itself. After WindowUndo and
    // WindowRedo it does not, so the checks there show that those calls do it.
    W.UpdatePageTabset();
    const QStringList Moved = Numbers();
    // Without a real change of order the checks after the undo would pass even if nothing was
    // undone.
    ASSERT_NE(Moved, Before);
    ASSERT_EQ(W.PageTabSet()->Tabs(), Moved);

    WindowUndo(W, 1);
    EXPECT_EQ(Numbers(), Before);
    EXPECT_EQ(W.PageTabSet()->Tabs(), Before);
    WindowRedo(W);
    EXPECT_EQ(Numbers(), Moved);
    EXPECT_EQ(W.PageTabSet()->Tabs(), Moved);
}

TEST(WindowHistory, TheMainWindowsUndoAndRedoFollowTheHistoryAndActOnTheWindow)
{
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    doctest::TSpyHost Host;
    // Both flags start as true, so finding them false after the window is built shows that they
    // were set on the way.
    Host.UndoEnabled = Host.RedoEnabled = true;
    SetDocWindowHost(&Host);
    // Declared between the host and the window: at the end of the test, or when an ASSERT returns
    // early, the window is destroyed first, then the host is uninstalled, and the host object goes
    // last.
    struct TUninstall {
        ~TUninstall() { SetDocWindowHost(nullptr); }
    } Uninstall;
    TDocWindow W;
    EXPECT_FALSE(Host.UndoEnabled) << "a new window sets the commands once";
    EXPECT_FALSE(Host.RedoEnabled);
    TMainUndoList* History = W.MainUndoList();
    TDocPage* First = W.CurPage();
    ASSERT_NE(First, nullptr);
    TGdrSymbol* S = AddTwoPin(*First, {10000, 10000, 0});
    History->SetNextTitle(352, 137, S->Position(), "S");
    History->AddUndoItem(uf_Move, First, S,
                         new TMoveData(S->Position(), S->Direction(), S->Lay(), S->Orientation(), 0,
                                       First, nullptr));
    S->SetPosition({10000, 14000, 0});
    EXPECT_TRUE(Host.UndoEnabled);
    EXPECT_FALSE(Host.RedoEnabled);
    EXPECT_TRUE(Host.UndoTitle.endsWith(History->StepTitle(0))) << Host.UndoTitle.toStdString();

    // The Edit menu's commands reach the window through its handlers.
    CallDocHandler(&W, QStringLiteral("EditUndoClick"), nullptr);
    EXPECT_EQ(S->Position(), (T3DLongPoint{10000, 10000, 0}));
    EXPECT_FALSE(Host.UndoEnabled);
    EXPECT_TRUE(Host.RedoEnabled);
    CallDocHandler(&W, QStringLiteral("EditRedoClick"), nullptr);
    EXPECT_EQ(S->Position(), (T3DLongPoint{10000, 14000, 0}));
    EXPECT_TRUE(Host.UndoEnabled);
    EXPECT_FALSE(Host.RedoEnabled);

    // The drop-down: a click on the newest row undoes that step.
    QMenu Menu;
    // The redo above has put the step back, so the menu has a row to offer.
    ASSERT_TRUE(W.SetUndoMenu(&Menu));
    // An empty menu gives a null action and an action of another type fails the cast; the ASSERT
    // catches both before the row is used.
    auto* Row = dynamic_cast<QWidgetAction*>(Menu.actions().value(0));
    ASSERT_NE(Row, nullptr);
    QWidget* RowWidget = Row->defaultWidget();
    ASSERT_NE(RowWidget, nullptr);
    // The release is sent straight to the row's widget, so the menu need not be open; local and
    // global position describe the same point.
    QMouseEvent Release(QEvent::MouseButtonRelease, QPointF(2, 2),
                        RowWidget->mapToGlobal(QPointF(2, 2)), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(RowWidget, &Release);
    EXPECT_EQ(S->Position(), (T3DLongPoint{10000, 10000, 0}));
    EXPECT_FALSE(W.SetUndoMenu(&Menu)) << "nothing left to undo";
    EXPECT_TRUE(Menu.actions().isEmpty());
}

TEST(WindowHistory, ALowerUndoDepthDropsTheOldestStepsAtOnce)
{
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TDocWindow W;
    TMainUndoList* History = W.MainUndoList();
    ASSERT_NE(History, nullptr);
    for (int I = 0; I < 4; ++I)
        RunInSession(*W.CommandManager(), 4709, 4720, String(QChar(u'A' + I)), [] {});
    ASSERT_EQ(History->Count(), 4);
    // Four steps are held at this moment, and the count is checked with no new step in between:
    // the call itself has to drop two.
    W.SetUndoDepth(2);
    EXPECT_EQ(History->MaxUndoItems(), 2);
    EXPECT_EQ(History->Count(), 2);
    W.SetUndoDepth(5);
    // Two kept steps and one new one make three, below the depth of 5; the two dropped steps do
    // not return.
    RunInSession(*W.CommandManager(), 4709, 4720, "E", [] {});
    EXPECT_EQ(History->Count(), 3) << "a higher depth keeps what is there and takes more";
}
