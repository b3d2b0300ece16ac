/*
 * Drives a real TDocWindow against a spy host and fake services, then compares what the window
 * holds and what the fakes recorded. The fixture installs process-wide hooks before it builds the
 * window, so a command, page change or posted message ends in Calls, Selection or Host instead of
 * in the real tools. Messages the window posts to itself wait until a test delivers them by hand,
 * as no event loop runs. The hooks outlive one test unless they are cleared, so teardown destroys
 * the window first and takes the hooks out afterwards. The page tab arithmetic is tested apart, on
 * a plain strip description without a window.
 */
#include "docwindow/DocWindow.h"
#include "DocWindowTestHost.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/PageHistory.h"
#include "docwindow/DocWindowHost.h"
#include "docwindow/DocWindowServices.h"
#include "docwindow/PageTabFit.h"
#include "docwindow/XYico.h"
#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "links/LineLink.h"
#include "links/SymbTextLink.h"
#include "links/SymbolLink.h"
#include "main/model/tests/ModelTestSettings.h"
#include "model/DrawControl.h"
#include "model/Line.h"
#include "platform/rtl/Exceptions.h"
#include "uikit/TabSet.h"

#include <QMenu>

#include <QCoreApplication>
#include <QPaintEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

using doctest::TSpyHost;

// One recorded call of a command handler. The position and the mouse button are dropped on the way
// in, so a test that needs them has to widen this record and the lambda in SetUp.
struct TDispatch {
    TDocHandlerKind Kind;
    TCommFunc Func;
};

// The selection state a test sets up: only the kind of the selected objects matters here.
struct TFakeSelection {
    // The answer of the ObjectCmd service. With c_None commands reach the current tool; another
    // kind takes precedence over it.
    TKvnCommand Selected = c_None;
    int Clears = 0;
    int PendingCleared = 0;
};

// Holds the fakes, the window under test and the page helpers. A test may replace single services
// after SetUp, because the setters take effect on a window that already exists.
class DocWindowTest : public ::testing::Test {
protected:
    // Order matters: the services must be in place before the window is constructed, as a new
    // window already holds the command manager that the undo services create.
    void SetUp() override
    {
        SetDocWindowHost(&Host);
        // The recorded step is global state, so a failure provoked by an earlier test would
        // otherwise still be readable here.
        ResetDocWindowShutdownStep();
        // K is captured by value, which gives each handler its own kind to report; a reference
        // would dangle as soon as the loop ends.
        for (int K = 0; K < DocHandlerKindCount; ++K)
            SetCommandHandler(TDocHandlerKind(K),
                              [this, K](TDocWindow&, const std::optional<T3DLongPoint>&,
                                        TCommFunc AFunc, TMouseButton) {
                                  Calls.push_back({TDocHandlerKind(K), AFunc});
                              });
        TSelectionServices Sel;
        // The selection state is opaque to these fakes: the pointer is merely the address of the
        // fixture's Selection, and the fakes ignore the argument they get back. The deleter does
        // nothing because the fixture owns that object. A service that really reads a
        // TSelectStatus must not be mixed with this one.
        Sel.Create = [this](TDocWindow&, TDrawing*) {
            return TServicePtr<TSelectStatus>(reinterpret_cast<TSelectStatus*>(&Selection),
                                              [](TSelectStatus*) {});
        };
        Sel.ObjectCmd = [this](const TSelectStatus&) { return Selection.Selected; };
        Sel.Clear = [this](TSelectStatus&) { ++Selection.Clears; };
        Sel.ClearPendingComponents = [this](TDrawing&) { ++Selection.PendingCleared; };
        SetSelectionServices(Sel);
        TUndoServices Undo;
        // An empty pointer is a valid answer here: the window has to work without an undo list.
        Undo.CreateUndoList = [](TDocWindow&, int) { return TServicePtr<TMainUndoList>(); };
        // Tests need a command manager that is not null and can be compared by address, nothing
        // more, so a heap int plays its part. The deleter casts back to int before deleting, since
        // delete must see the type that new created. Calling a member through this pointer would
        // be undefined.
        Undo.CreateCommandManager = [](TDocWindow&) {
            return TServicePtr<TCommandManager>(
                reinterpret_cast<TCommandManager*>(new int(7)),
                [](TCommandManager* P) { delete reinterpret_cast<int*>(P); });
        };
        SetUndoServices(Undo);
        Window = std::make_unique<TDocWindow>();
        // Construction may itself dispatch commands and clear the selection; tests count from zero
        // after it.
        Calls.clear();
        Selection.Clears = 0;
    }
    void TearDown() override
    {
        // The window goes while its host and services are still installed, because its shutdown
        // may call them. When a test has already destroyed it, this does nothing.
        Window.reset();
        SetDocWindowHost(nullptr);
        SetDocWindowDestroyStepFault({});
        // The handlers capture this fixture, so leaving them installed would let a later window
        // call into a destroyed object.
        for (int K = 0; K < DocHandlerKindCount; ++K)
            SetCommandHandler(TDocHandlerKind(K), {});
        SetSelectionServices({});
        SetUndoServices({});
        SetAutoShowAvailHandler({});
        SetPageServices({});
    }
    // Pages 1..ACount, the current page the first; the numbers are "1", "2", ...
    void MakePages(int ACount)
    {
        // A page change past the end appends one page at a time, hence the loop. For three pages
        // it asks for 2 and then 3, each one past the count of that moment. The last argument is
        // false so that building the pages leaves no trace in the page history.
        for (int I = 2; I <= ACount; ++I)
            Window->ChangePage(I, false, false);
        Window->ChangePage(1, false, false);
        for (int I = 0; I < ACount; ++I)
            Window->Drawing()->Pages()->Page(I)->SetPageNumber(QString::number(I + 1));
    }
    // Tests speak of pages from 1, as ChangePage does, while the page list counts from 0: Page(2)
    // reads index 1.
    TDocPage* Page(int ANumber) const { return Window->Drawing()->Pages()->Page(ANumber - 1); }
    // Writes to the page alone. The tab strips are compared after a later page change, which
    // brings them up to date.
    void MakeDivider(int ANumber, const QString& ATitle, bool ACollapsed)
    {
        Page(ANumber)->SetPageFunction(pf_Divider);
        Page(ANumber)->SetTitle(ATitle);
        Page(ANumber)->SetDividerCollapsed(ACollapsed);
    }
    void Deliver(TDocWindowMessage AMessage)
    {
        // Delivers the queued events of this one type to the window, at once and in this call;
        // messages of other types stay queued.
        QCoreApplication::sendPostedEvents(Window.get(), DocWindowEventType(AMessage));
    }

    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TSpyHost Host;
    // The window's selection pointer leads to this member, so it has to live as long as the window
    // does.
    TFakeSelection Selection;
    std::vector<TDispatch> Calls;
    // Declared last, so that it would also be destroyed before the members it refers to.
    std::unique_ptr<TDocWindow> Window;
};

TEST_F(DocWindowTest, NewWindowHoldsOneUnloadedPageNamedAfterTheNewProject)
{
    EXPECT_EQ(Window->windowTitle(), GetLanguageText(32) + u'1');
    ASSERT_NE(Window->Drawing(), nullptr);
    EXPECT_EQ(Window->Drawing()->Pages()->Count(), 1);
    EXPECT_EQ(Window->CurPage(), Window->Drawing()->Pages()->Page(0));
    EXPECT_FALSE(Window->DrawingLoaded());
    EXPECT_EQ(Window->LastMousePos(), (TPoint{-10000, -10000}));
    EXPECT_EQ(Window->WindowNo(), 1);
    EXPECT_EQ(Window->LastCommFunc(), cf_Undef);
    // The cursor layer is on from the start; it shows once the pointer is over the page.
    EXPECT_FALSE(Window->CHOff());
    // The drawing works with the window's command manager.
    EXPECT_NE(Window->CommandManager(), nullptr);
    EXPECT_EQ(Window->Drawing()->CommandManager(), Window->CommandManager());
}

TEST_F(DocWindowTest, WritingDrawingGivesItTheWindowsCommandManager)
{
    // Created without a command manager, so the one found afterwards can come only from
    // SetDrawing.
    auto Other = std::make_unique<TDrawing>(nullptr, nullptr, nullptr, nullptr, false, nullptr);
    // SetDrawing takes over ownership and leaves Other empty; the raw pointer is kept for the
    // comparison.
    TDrawing* Raw = Other.get();
    Window->SetDrawing(std::move(Other));
    EXPECT_EQ(Window->Drawing(), Raw);
    EXPECT_EQ(Raw->CommandManager(), Window->CommandManager());
}

TEST_F(DocWindowTest, TheWindowOwnsItsPropertyLinks)
{
    ASSERT_NE(Window->SymbolLink(), nullptr);
    // The links have unrelated types; casting them to const void* lets one loop check them all.
    for (const void* L :
         {static_cast<const void*>(Window->ConnectionLink()),
          static_cast<const void*>(Window->SymbTextLink()),
          static_cast<const void*>(Window->LineLink()),
          static_cast<const void*>(Window->TextLink()), static_cast<const void*>(Window->ArcLink()),
          static_cast<const void*>(Window->DataFieldLink())})
        EXPECT_NE(L, nullptr);
    // The line link kept from before a copy must be an object of its own, or changing the current
    // link would change the kept one too.
    EXPECT_NE(Window->LineLinkBeforeCopy(), Window->LineLink());
    EXPECT_EQ(Window->SymbolLink()->Drawing, Window->Drawing());
    auto Other = std::make_unique<TDrawing>(nullptr, nullptr, nullptr, nullptr, false, nullptr);
    Window->SetDrawing(std::move(Other));
    EXPECT_EQ(Window->SymbolLink()->Drawing, Window->Drawing()) << "the link follows the drawing";

    // Ending a command forgets a name mode chosen for it.
    Window->SymbTextLink()->GetNameMode = gs_CountUp;
    Window->ClearCommandStatus(dm_NoAct);
    EXPECT_EQ(Window->SymbTextLink()->GetNameMode, gs_Same);
}

TEST_F(DocWindowTest, EmptyHintKeepsTheLastOne)
{
    Window->SetHint(QStringLiteral("first"));
    // An empty text is ignored, not stored: both the shown hint and the last one remain "first".
    Window->SetHint(String());
    EXPECT_EQ(Window->Hint(), QStringLiteral("first"));
    EXPECT_EQ(Window->LastHint(), QStringLiteral("first"));
    Window->SetHint(QStringLiteral("second"));
    EXPECT_EQ(Window->Hint(), QStringLiteral("second"));
}

TEST_F(DocWindowTest, EditMenuStatusNeedsEveryBitAsked)
{
    Window->SetEditMenu(em_CutDelete | em_Move | em_Data);
    EXPECT_EQ(Host.LastEditStatus, Cardinal(em_CutDelete | em_Move | em_Data));
    // The fourth row tells the rule apart from a test for any common bit: em_CutDelete is set but
    // em_Copy is not, so the answer has to be false.
    const struct {
        Cardinal Asked;
        bool Expected;
    } Rows[] = {
        {em_CutDelete, true},
        {em_CutDelete | em_Move, true},
        {em_CutDelete | em_Move | em_Data, true},
        {em_CutDelete | em_Copy, false},
        {em_Copy, false},
    };
    for (const auto& Row : Rows) {
        SCOPED_TRACE(Row.Asked);
        EXPECT_EQ(Window->TestEditMenuStatus(Row.Asked), Row.Expected);
    }
}

TEST_F(DocWindowTest, SelectedObjectKindWinsOverTheTool)
{
    // The line tool stays current throughout, so a command that arrives at hk_Symbol proves that
    // the selection was asked first.
    Window->ChangeCommand(c_Line, true);
    Calls.clear();
    Selection.Selected = c_Symbol;
    Window->HandleCommand(cf_Move, mbLeft);
    ASSERT_EQ(Calls.size(), 1u);
    EXPECT_EQ(Calls[0].Kind, hk_Symbol);
    EXPECT_EQ(Calls[0].Func, cf_Move);

    // Kinds without a handler go nowhere.
    Calls.clear();
    Selection.Selected = c_DataField;
    Window->HandleCommand(cf_Move, mbLeft);
    // The command does not fall back to the line tool either, although that is still the current
    // one.
    EXPECT_TRUE(Calls.empty());
}

TEST_F(DocWindowTest, ChangingToTheCurrentCommandWithoutForceTouchesNothing)
{
    // Forced, so that the text tool is entered whatever the window started with; the records of
    // that change are then wiped.
    Window->ChangeCommand(c_Text, true);
    Calls.clear();
    Selection.Clears = 0;
    Window->ChangeCommand(c_Text, false);
    EXPECT_EQ(Selection.Clears, 0);
    EXPECT_TRUE(Calls.empty());

    // A real change works without force. It ends the old tool before anything else is dispatched,
    // which is why the first recorded call carries hk_Text and not the new command's kind.
    Window->ChangeCommand(c_Arc, false);
    EXPECT_EQ(Window->CurCommand(), c_Arc);
    EXPECT_EQ(Window->AutoCommand(), c_Arc);
    EXPECT_GT(Selection.Clears, 0);
    // The old tool was ended.
    ASSERT_FALSE(Calls.empty());
    EXPECT_EQ(Calls[0].Kind, hk_Text);
    EXPECT_EQ(Calls[0].Func, cf_End);
}

TEST_F(DocWindowTest, CommandDoesNotChangeWhileAnOutsideApplicationRuns)
{
    Window->ChangeCommand(c_Symbol, true);
    Window->ApplicationIdle();
    // The request is dropped, not kept for later: when the outside application ends, the command
    // from before it, c_Symbol, returns and c_Line does not.
    Window->ChangeCommand(c_Line, false);
    EXPECT_EQ(Window->CurCommand(), c_ApplIdle);
    Window->ApplicationIdleOff();
    EXPECT_EQ(Window->CurCommand(), c_Symbol);
}

TEST_F(DocWindowTest, LinesToolStartsStraightUnlessAngled)
{
    const struct {
        TLineMode Before, After;
    } Rows[] = {{lm_Curved, lm_Straight}, {lm_Rect, lm_Straight}, {lm_Angled, lm_Angled}};
    for (const auto& Row : Rows) {
        SCOPED_TRACE(int(Row.Before));
        // Leaves the line tool first, so that in every row the click is a true change of command
        // and not a repeat of the row before.
        Window->ChangeCommand(c_Symbol, true);
        // The mode is set after the change to the symbol tool and before the click, so the click
        // alone is responsible for what becomes of it.
        Window->SetLineMode(Row.Before);
        Window->FunctionsLinesClick(nullptr);
        EXPECT_EQ(Window->CurCommand(), c_Line);
        EXPECT_EQ(Window->LineMode(), Row.After);
    }
}

TEST_F(DocWindowTest, LastLineDataRestoresTheSpeedBarOnce)
{
    Window->ChangeCommand(c_Line, true);
    // Switches to a special pen and sets the user's aside: the link now draws with 500 while the
    // template keeps 250, the width that SetLastLineData puts back below.
    Window->GetLastLineData(500, 3, 2);
    EXPECT_EQ(Host.PenWidth, 500);
    EXPECT_EQ(Window->LineLink()->PenWidth(), 500) << "the link holds the special pen";
    EXPECT_EQ(Window->LastLineData()->PenWidth(), 250) << "the template the user's";
    Window->SetLastLineData();
    EXPECT_EQ(Host.PenWidth, 250);
    EXPECT_EQ(Host.PenColor, 1);
    // The template is empty now: a second call leaves the user's new pen alone.
    Host.PenWidth = 700;
    // Counting the calls as well as comparing the width shows that the speed bar was not written
    // at all, rather than written with the same value.
    const int Sets = Host.LineSpeedBarSets;
    Window->SetLastLineData();
    EXPECT_EQ(Host.PenWidth, 700);
    EXPECT_EQ(Host.LineSpeedBarSets, Sets);
}

TEST_F(DocWindowTest, ClearingAPlacementFreesThePendingComponents)
{
    // In normal mode nothing is pending, so the service must not be called; the count of 3 at the
    // end then belongs to the three placement modes alone, one call for each.
    Window->SetCommandMode(M_Normal);
    Window->ClearCommandStatus(dm_NoAct);
    EXPECT_EQ(Selection.PendingCleared, 0);
    for (TCommandMode Mode : {M_MecLoadPoint, M_PowerLoadPoint, M_PlaceAvailPoint}) {
        Window->SetCommandMode(Mode);
        Window->ClearCommandStatus(dm_NoAct);
        EXPECT_EQ(Window->CommandMode(), M_Normal);
    }
    EXPECT_EQ(Selection.PendingCleared, 3);
}

TEST_F(DocWindowTest, DrawModeOfClearCommandStatus)
{
    // DragEnabled is the opposite of DrawActive in the states checked here: drawing on means
    // dragging off. dm_Keep is asked while drawing is on, so a wrong reset to off would show.
    Window->ChangeCommand(c_Line, true);
    Window->ClearCommandStatus(dm_On);
    EXPECT_TRUE(Window->DrawActive());
    EXPECT_TRUE(Host.ActionChecked(ci_EditDraw));
    EXPECT_FALSE(Window->DragEnabled());
    Window->ClearCommandStatus(dm_Keep);
    EXPECT_TRUE(Window->DrawActive());
    Window->ClearCommandStatus(dm_Off);
    EXPECT_FALSE(Window->DrawActive());
    EXPECT_TRUE(Window->DragEnabled());
}

TEST_F(DocWindowTest, AsyncCallsRunNewestFirstInOneMessage)
{
    std::vector<int> Order;
    Window->CallAsync([&] { Order.push_back(1); });
    Window->CallAsync([&] { Order.push_back(2); });
    EXPECT_EQ(Window->PendingAsyncCalls(), 2);
    // One delivery empties the list from its newest end, giving {2, 1}. Callers therefore can't
    // rely on deferred calls running in the order they were made.
    Deliver(wm_CallAsync);
    EXPECT_EQ(Order, (std::vector<int>{2, 1}));
    EXPECT_EQ(Window->PendingAsyncCalls(), 0);
}

TEST_F(DocWindowTest, AFailingAsyncCallLeavesNoCallWaiting)
{
    bool FirstRan = false;
    // Queued first, so it runs last: the throwing call below is newer and comes before it. This
    // call is thus the one in danger of being left behind. The exception must also stay inside the
    // message handling, or the first delivery would end the test.
    Window->CallAsync([&] { FirstRan = true; });
    Window->CallAsync([] { throw Exception(QStringLiteral("failing deferred call")); });
    // Both posted messages are delivered; the failure posts another for the rest.
    Deliver(wm_CallAsync);
    Deliver(wm_CallAsync);
    EXPECT_TRUE(FirstRan);
    EXPECT_EQ(Window->PendingAsyncCalls(), 0);
}

TEST_F(DocWindowTest, AutoShowAvailRequestsShowOnce)
{
    int Shown = 0;
    SetAutoShowAvailHandler([&](TDocWindow&) { ++Shown; });
    for (int I = 0; I < 3; ++I)
        Window->DoAutoShowAvailAsync();
    // Three requests are pending, yet the handler runs once. Showing has to reset the request
    // mark, or the later request would be swallowed and Shown would stay at 1.
    Deliver(wm_AutoShowAvail);
    EXPECT_EQ(Shown, 1);
    Window->DoAutoShowAvailAsync();
    Deliver(wm_AutoShowAvail);
    EXPECT_EQ(Shown, 2);
}

TEST_F(DocWindowTest, ActivatingAnUnloadedWindowOnlyMarksItActive)
{
    Window->FormActivate();
    EXPECT_TRUE(Window->IsActive());
    EXPECT_EQ(Host.ScrollKeyCalls, 0);
    // The last activated window is global, and an unloaded window must not be entered there.
    EXPECT_EQ(LastActivatedDocWindow(), nullptr);

    // Setting the flag is enough; no document has to be read for the second activation to take the
    // full path.
    Window->SetDrawingLoaded(true);
    Window->FormActivate();
    EXPECT_EQ(Host.ScrollKeyCalls, 1);
    EXPECT_EQ(LastActivatedDocWindow(), Window.get());
    Window->FormDeactivate();
    EXPECT_FALSE(Window->IsActive());
}

TEST_F(DocWindowTest, AFailingShutdownStepIsRecordedAndTheOthersStillRun)
{
    std::vector<int> Steps;
    // The hook is called with the number of each shutdown step and may throw in its place. Steps
    // is a local, which is fine because the window is destroyed inside this test and the hook
    // isn't called after it.
    SetDocWindowDestroyStepFault([&](int AStep) {
        Steps.push_back(AStep);
        if (AStep == 106)
            throw Exception(QStringLiteral("selection state cannot be freed"));
    });
    Window.reset();
    // The recorded number is that of the failed step; the steps that run afterwards must not
    // overwrite it.
    EXPECT_EQ(DocWindowShutdownStep(), 106);
    // The drawing (125) and the drawing context (133) are freed after it; the leak check of
    // the test run sees the rest.
    EXPECT_NE(std::find(Steps.begin(), Steps.end(), 125), Steps.end());
    EXPECT_NE(std::find(Steps.begin(), Steps.end(), 133), Steps.end());
}

TEST_F(DocWindowTest, PageChangesLimitTheNumberAndForgetRemovedPages)
{
    TDrawing* D = Window->Drawing();
    Window->ChangePage(3, false, true); // two past the end: one page appended
    EXPECT_EQ(D->Pages()->Count(), 2);
    EXPECT_EQ(Window->CurPage(), D->Pages()->Page(1));
    Window->ChangePage(0, false, true); // below the first: the first
    EXPECT_EQ(Window->CurPage(), D->Pages()->Page(0));

    TDocPage* Second = D->Pages()->Page(1);
    // Two changes were made, 1 to 2 and 2 to 1. The history files the page being left, so it now
    // holds pages 1 and 2, and page 2 is the previous one.
    EXPECT_EQ(Window->PrevSelectedPage(), Second);
    ASSERT_EQ(Window->PageHistory()->Count(), 2);
    // From here on Second serves as an address to compare with and is not dereferenced. Every
    // place that remembers pages has to drop a removed one, or a later step back would follow a
    // dangling pointer.
    D->RemovePage(Second, true);
    EXPECT_EQ(Window->PrevSelectedPage(), nullptr);
    for (int I = 0; I < Window->PageHistory()->Count(); ++I)
        EXPECT_NE(Window->PageHistory()->Page(I), Second);
}

// A page appended by a page change past the end takes the number after the page before it, and
// its tab shows it.
TEST_F(DocWindowTest, AnAppendedPageIsNumberedAfterThePageBeforeIt)
{
    // The width gives all four tabs room in the strip.
    Window->resize(800, 500);
    Window->ChangePage(2, false, false);
    Window->ChangePage(3, false, false);
    // A number with letters shows how counting goes on: the trailing digits are raised and the
    // letters kept, so "A9" is followed by "A10" and not by "4", the page's position.
    Page(3)->SetPageNumber(QStringLiteral("A9"));
    Window->ChangePage(4, false, false);
    EXPECT_EQ(Window->PageTabSet()->Tabs(), QStringList({"1", "2", "A9", "A10"}));
}

TEST_F(DocWindowTest, PageChangeFiresThePageChangedEvent)
{
    int Fired = 0;
    // A notify event binds an object derived from TObject to one of its methods, so a plain lambda
    // won't do; the counter is reached through a pointer.
    struct TListener : TObject {
        int* Count;
        void Changed(TObject*) { ++*Count; }
    } Listener;
    Listener.Count = &Fired;
    Window->OnPageChangedMC()->Include(TNotifyEvent(&Listener, &TListener::Changed));
    Window->ChangePage(2, false, true);
    EXPECT_EQ(Fired, 1);
}

TEST_F(DocWindowTest, PreviousAndNextPageStopAtTheEnds)
{
    TDrawing* D = Window->Drawing();
    // Visits page 2 and returns, which leaves two pages with the first one current.
    Window->ChangePage(2, false, true);
    Window->ChangePage(1, false, true);
    Window->ViewPrevPageClick(nullptr); // on page 1: nothing
    EXPECT_EQ(D->PageIndex(), 1);
    Window->ViewNextPageClick(nullptr);
    EXPECT_EQ(D->PageIndex(), 2);
    // On the last page without a new-page dialog nothing is added.
    Window->ViewNextPageClick(nullptr);
    EXPECT_EQ(D->PageIndex(), 2);
    EXPECT_EQ(D->Pages()->Count(), 2);
}

TEST_F(DocWindowTest, HistoryGoesBackAndForward)
{
    TDrawing* D = Window->Drawing();
    Window->ChangePage(2, false, true);
    Window->ChangePage(3, false, true);
    // From page 3 the steps back lead to 2 and 1, and the steps forward to 2 and 3 again; moving
    // through the history must not itself be filed as a new page change.
    Window->ViewHistoryBackClick(nullptr);
    EXPECT_EQ(D->PageIndex(), 2);
    Window->ViewHistoryBackClick(nullptr);
    EXPECT_EQ(D->PageIndex(), 1);
    Window->ViewHistoryForwardClick(nullptr);
    EXPECT_EQ(D->PageIndex(), 2);
    Window->ViewHistoryForwardClick(nullptr);
    EXPECT_EQ(D->PageIndex(), 3);
    // A new page change drops the forward part.
    Window->ViewHistoryBackClick(nullptr);
    // Made while standing on page 2 with page 3 ahead. The change cuts page 3 off, so the forward
    // click has no target and page 1 stays current.
    Window->ChangePage(1, false, true);
    Window->ViewHistoryForwardClick(nullptr);
    EXPECT_EQ(D->PageIndex(), 1);
}

TEST_F(DocWindowTest, GotoPageByNumberAndBackToThePreviousPage)
{
    TDrawing* D = Window->Drawing();
    MakePages(2);
    // The argument is the page number as text, matched against the numbers that MakePages
    // assigned, not a position in the list.
    EXPECT_TRUE(Window->PageNumberGotoPage(QStringLiteral("2")));
    EXPECT_EQ(D->PageIndex(), 2);
    Window->ViewPrevSelectedPageClick(nullptr);
    EXPECT_EQ(D->PageIndex(), 1);
}

TEST_F(DocWindowTest, AnUnknownPageNumberIsRefused)
{
    EXPECT_FALSE(Window->PageNumberGotoPage(QStringLiteral("no such page")));
    EXPECT_EQ(Window->Drawing()->PageIndex(), 1);
}

TEST_F(DocWindowTest, NextOnTheLastPageAsksForANewPageUnlessViewing)
{
    int Asked = 0;
    TPageServices S;
    // Plays the new-page dialog: it appends a page, goes back to page 1 and answers true. Since
    // the callback leaves page 1 current, ending on page 2 proves that the window itself takes the
    // step to the next page after a true answer.
    S.NewPageAfterCurrent = [&Asked](TDocWindow& W) {
        ++Asked;
        W.ChangePage(W.Drawing()->Pages()->Count() + 1, true, false);
        W.ChangePage(1, true, false);
        return true;
    };
    SetPageServices(S);
    // A viewer may not add pages, so the service must not even be asked.
    Host.Viewer = true;
    Window->ViewNextPageClick(nullptr);
    EXPECT_EQ(Asked, 0);
    EXPECT_EQ(Window->Drawing()->Pages()->Count(), 1);
    Host.Viewer = false;
    Window->ViewNextPageClick(nullptr);
    EXPECT_EQ(Asked, 1);
    EXPECT_EQ(Window->CurPage(), Page(2));
}

TEST_F(DocWindowTest, HistoryKeepsTenPagesAndItsMenuLettersStartAtTheNewest)
{
    MakePages(12);
    Window->PageHistory()->SetMaxPages(10);
    // Eleven changes file the pages being left, 1 to 11. With room for ten, page 1 falls out and
    // indexes 0 to 9 hold pages 2 to 11; page 12 is current and not filed.
    for (int I = 2; I <= 12; ++I)
        Window->ChangePage(I, false, true);
    TPageHistory* H = Window->PageHistory();
    ASSERT_EQ(H->Count(), 10);
    EXPECT_EQ(H->Page(0), Page(2)); // page 1 dropped as the oldest
    Window->ViewHistorySelectClick(nullptr);
    const QList<QAction*> Items = Window->PageHistoryMenu()->actions();
    ASSERT_EQ(Items.size(), 10);
    // The letter is the menu mnemonic and the number that of the page; the newest entry, page 11
    // at index 9, gets A.
    EXPECT_TRUE(Items[0]->text().startsWith(QStringLiteral("&A 11:")))
        << Items[0]->text().toStdString();
    EXPECT_TRUE(Items[1]->text().startsWith(QStringLiteral("&B 10:")))
        << Items[1]->text().toStdString();
    Items[1]->trigger();
    EXPECT_EQ(Window->CurPage(), Page(10));
    // Page 10 lies at index 10 - 2 = 8. The choice moves the position within the history and does
    // not append to it.
    EXPECT_EQ(H->CurIndex(), 8);
    // Deleted pages are left out of the menu.
    Window->Drawing()->RemovePage(Page(9), true);
    Window->ViewHistorySelectClick(nullptr);
    // Before index 8 stood pages 2 to 9, eight entries; without the deleted page 9 seven are left
    // to offer.
    EXPECT_EQ(Window->PageHistoryMenu()->actions().size(), 7);
}

TEST_F(DocWindowTest, TabStripsFollowChaptersAndTheCurrentPage)
{
    Window->resize(800, 500);
    MakePages(6);
    // Pages 2 to 4 form the chapter "Power", pages 5 and 6 the chapter "Control"; page 1 lies
    // before any divider.
    MakeDivider(2, QStringLiteral("Power"), false);
    MakeDivider(5, QStringLiteral("Control"), false);
    Window->ChangePage(4, false, true);
    TKvnTabSet* Tabs = Window->PageTabSet();
    EXPECT_EQ(Tabs->Tabs(), QStringList({"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(Tabs->TabIndex(), 3);
    EXPECT_EQ(Window->DividerTabs()->Tabs(), QStringList({"<", "Power", "Control", ">"}));
    // Index 0 is the "<" tab, so the chapter of page 4 is found at index 1.
    EXPECT_EQ(Window->DividerTabs()->TabIndex(), 1);
    EXPECT_FALSE(Window->PageTabsPanel()->isHidden());
    EXPECT_FALSE(Window->DividerTabs()->isHidden());
    EXPECT_EQ(Window->PageOfDividerTab(3), 5) << "\">\" leads to the last page";

    // Collapsing the chapter of the current page selects its divider's tab.
    Window->PageTabsetRightClick(1);
    // The right click has made the clicked tab's page current, so a menu command that follows acts
    // on that chapter.
    EXPECT_EQ(Window->CurPage(), Page(2));
    Window->ChangePage(4, false, true);
    Window->OpenCloseChapterClick(nullptr);
    // Pages 3 and 4 lose their tabs, and the divider's tab names the hidden current page in
    // brackets.
    EXPECT_EQ(Tabs->Tabs(), QStringList({"1", "2 - [4]", "5", "6"}));
    EXPECT_EQ(Tabs->TabIndex(), 1);
    // The answer is a list index from 0: tab 2 now shows page 5, whose index is 4. With collapsed
    // chapters, tab and page indexes no longer agree, so tabs must be translated through this
    // method.
    EXPECT_EQ(Window->PageOfPageTab(2), 4);

    // Closing all chapters, then a click on a divider tab shows its first chapter page.
    Window->PageTabsetRightClick(2);
    Window->OpenCloseAllChaptersClick(nullptr);
    EXPECT_TRUE(Page(2)->DividerCollapsed() && Page(5)->DividerCollapsed());
    Window->DividerTabsTabClick(2);
    EXPECT_EQ(Window->CurPage(), Page(6));
    // Page 6 lies in a collapsed chapter, so its divider's tab carries it in brackets, while "2"
    // stands alone because the current page isn't in that chapter.
    EXPECT_EQ(Tabs->Tabs(), QStringList({"1", "2", "5 - [6]"}));
}

TEST_F(DocWindowTest, StripsHideWithOnePageOrWithoutDividers)
{
    Window->resize(800, 500);
    EXPECT_TRUE(Window->PageTabsPanel()->isHidden());
    MakePages(3);
    EXPECT_FALSE(Window->PageTabsPanel()->isHidden());
    EXPECT_TRUE(Window->DividerTabs()->isHidden());
    // With no dividers there is no chapter to select, hence -1.
    EXPECT_EQ(Window->DividerTabs()->TabIndex(), -1);
    TRect Area;
    Window->GetWindowRect(Area);
    // With the page tabs shown, the area ends at 475 in a window 500 high.
    EXPECT_EQ(Area.Bottom, 500 - 24 - 1);
}

TEST_F(DocWindowTest, PageTabDropsNeedAPageOperationAndRefuseMovingOntoItself)
{
    Window->resize(800, 500);
    MakePages(3);
    int Target = 0;
    SetPageServices({});
    EXPECT_FALSE(Window->PageTabDropTarget(0, 2, false, Target)) << "no page operations";
    std::vector<std::pair<int, int>> Moves, Copies;
    TPageServices S;
    S.MovePage = [&](TDocWindow&, int A, int B) { Moves.push_back({A, B}); };
    S.CopyPage = [&](TDocWindow&, int A, int B) { Copies.push_back({A, B}); };
    SetPageServices(S);
    // Moving a page onto its own tab would change nothing and is refused; copying it there is a
    // real operation and allowed.
    EXPECT_FALSE(Window->PageTabDropTarget(1, 1, false, Target));
    EXPECT_TRUE(Window->PageTabDropTarget(1, 1, true, Target));
    // Tab 7 doesn't exist. For a copy the target becomes 3, one past the last index 2, meaning
    // append; the same drop as a move is refused.
    EXPECT_TRUE(Window->PageTabDropTarget(0, 7, true, Target));
    EXPECT_EQ(Target, 3) << "a copy past the last tab goes to the end";
    EXPECT_FALSE(Window->PageTabDropTarget(0, 7, false, Target));
    // Must come right before the drop, as it writes the Target that the drop uses: 2 instead of
    // the 3 left by the copy.
    EXPECT_TRUE(Window->PageTabDropTarget(0, 2, false, Target));
    Window->PageTabsetDrop(0, Target, false);
    EXPECT_EQ(Moves, (std::vector<std::pair<int, int>>{{0, 2}}));
}

TEST_F(DocWindowTest, KeepPageZoomRestoresTheZoomAPageWasLeftWith)
{
    Window->resize(800, 500);
    MakePages(3);
    Settings->SetKeepZoom(true);
    Settings->SetKeepPageZoom(true);
    const TLongRect Zoom{100000, 20000, 40000, 90000};
    // Written while page 1 is current. Leaving the page stores this zoom in its LastZoom, and
    // returning puts it back in place of the full view.
    Window->DrawControl()->CurZoom = Zoom;
    Window->ChangePage(2, false, true);
    EXPECT_TRUE(Window->FullScreen()) << "a page never shown is shown whole";
    EXPECT_EQ(Page(1)->LastZoom, Zoom);
    Window->ChangePage(1, false, true);
    EXPECT_FALSE(Window->FullScreen());
    EXPECT_EQ(Window->DrawControl()->CurZoom, Zoom);
}

TEST(PageTabFit, SelectedTabStaysInViewWithRoomAtTheEnd)
{
    // Ten tabs of 50 pixels in a strip of 500 with margins 50 and 5: from the first tab
    // x = 59 + 59 * n stays within 500 - 5 - 80 = 415 for six tabs.
    TPageTabStrip Strip;
    Strip.Width = 500;
    Strip.StartMargin = 50;
    Strip.EndMargin = 5;
    Strip.Count = 10;
    Strip.TabWidth = [](int) { return 50; };
    // Six tabs end at 59 + 59 * 6 = 413, within 415; a seventh would reach 472.
    EXPECT_EQ(PageTabsThatFit(Strip, 0), 6);
    struct TRow {
        int First, Selected, Expected;
    } Rows[] = {{0, 5, 0}, {0, 6, 1}, {0, 9, 4}, {6, 2, 2}, {4, 9, 4}, {0, 0, 0}};
    // With six tabs in view, tab 6 needs first tab 1 (1 to 6) and tab 9 needs 4 (4 to 9). A
    // selected tab before the first one, as in {6, 2}, becomes the first itself, and a tab already
    // in view moves nothing.
    for (const TRow& R : Rows) {
        SCOPED_TRACE(testing::Message() << "first " << R.First << " selected " << R.Selected);
        const int First = PageTabFirstToShow(Strip, R.First, R.Selected);
        EXPECT_EQ(First, R.Expected);
        EXPECT_LT(R.Selected, First + PageTabsThatFit(Strip, First));
    }
    // A strip grown to 1000 pixels shows tabs before the first one again, up to where the
    // selected tab would leave the view.
    Strip.Width = 1000;
    EXPECT_EQ(PageTabFirstAfterWidening(Strip, 4, 9), 0);
    Strip.Width = 600;
    // The limit is now 600 - 5 - 80 = 515, which holds seven tabs (472, while eight need 531). Tab
    // 9 stays in view from first tab 3, showing 3 to 9; starting at 2 would lose it.
    EXPECT_EQ(PageTabFirstAfterWidening(Strip, 4, 9), 3);
    EXPECT_EQ(PageTabFirstAfterWidening(Strip, 4, 2), 4) << "the selected tab lies before";
}

TEST_F(DocWindowTest, PlacingTheIconSnapsInItsPlaneAndMovesThePageOrigin)
{
    // Placing the icon interrupts a tool, so one is chosen here to see it come back after the
    // point is set.
    Window->ChangeCommand(c_Text, true);
    Window->HandleXYicoCommand({}, cf_Move);
    EXPECT_EQ(Window->CurCommand(), c_XYico);
    EXPECT_TRUE(Window->RefOrigoOn());
    // A two-point mode waits for its own point.
    Window->SetCommandMode(M_Copy);
    Window->HandleCommand({12345, 23456, 777}, cf_Point, mbLeft);
    EXPECT_EQ(Window->XYico()->Position(), T3DLongPoint{});
    Window->SetCommandMode(M_Normal);
    Window->HandleCommand({12345, 23456, 777}, cf_Point, mbLeft);
    const T3DLongPoint P = Window->XYico()->Position();
    const Integer Snap = Window->MouseSnap().Snap;
    // Also guards the remainders below, which would divide by zero without a snap.
    ASSERT_GT(Snap, 0);
    EXPECT_EQ(P.X % Snap, 0);
    EXPECT_EQ(P.Y % Snap, 0);
    // Snapping goes to the nearest grid point, so the distance is at most half a step. With a step
    // of 1000, say, 12345 would become 12000, 345 away.
    EXPECT_LE(std::abs(P.X - 12345), Snap / 2);
    EXPECT_LE(std::abs(P.Y - 23456), Snap / 2);
    EXPECT_EQ(P.Z, 777) << "the coordinate normal to the plane is not snapped";
    EXPECT_EQ(Window->CurPage()->Origo(), P);
    EXPECT_EQ(Window->CurCommand(), c_Text);
    EXPECT_FALSE(Window->RefOrigoOn());
}

TEST_F(DocWindowTest, TypedOriginNeedsAllThreeBoxesReadable)
{
    Host.Unit = 2; // mm
    Host.Boxes = {"10", "20.5", "abc"};
    Window->HandleXYicoCommand({}, cf_Change);
    // The first two boxes are readable, yet nothing is taken over: a half-read origin must not
    // move the icon.
    EXPECT_EQ(Window->XYico()->Position(), T3DLongPoint{});
    Host.Boxes = {"10", "20.5", "3cm"};
    Window->HandleXYicoCommand({}, cf_Change);
    // Positions count thousandths of a millimetre, so 10 becomes 10000 and 20.5 becomes 20500. A
    // unit typed in a box wins over the host's: "3cm" is 30000.
    EXPECT_EQ(Window->XYico()->Position(), (T3DLongPoint{10000, 20500, 30000}));
    EXPECT_EQ(Window->CurPage()->Origo(), Window->XYico()->Position());
}

TEST_F(DocWindowTest, OriginBoxesTakeTheUnitOfX)
{
    // The size of X picks the unit for all boxes: beside 20000 the same 1500 reads "1.50mm",
    // beside 0 it reads "1500um". A zero is shown without a unit.
    struct TRow {
        T3DLongPoint At;
        QStringList Shown;
    } Rows[] = {{{0, 1500, 250}, {"0", "1500um", "250um"}},
                {{20000, 1500, 0}, {"20.00mm", "1.50mm", "0"}}};
    for (const TRow& R : Rows) {
        SCOPED_TRACE(R.Shown.join(u' ').toStdString());
        // Sets the icon directly; the boxes are refilled by the cf_Move command that follows.
        Window->XYico()->SetPosition(R.At);
        Window->HandleXYicoCommand({}, cf_Move);
        EXPECT_EQ(Host.Boxes, R.Shown);
    }
}

TEST_F(DocWindowTest, ThreeTurnsBringTheIconBackToItsPlane)
{
    TXYico* Icon = Window->XYico();
    const TXYDirection Planes[] = {d_XZ, d_YZ, d_XY};
    const size_t Letters[] = {3, 3, 4};
    for (int I = 0; I < 3; ++I) {
        Window->HandleXYicoCommand({}, cf_Orientate);
        EXPECT_EQ(Icon->Direction(), Planes[I]) << "turn " << I + 1;
        // The drawing control must turn together with the icon, or points would be taken in
        // another plane than the one shown.
        EXPECT_EQ(Window->DrawControl()->CurOrientation(), Planes[I]) << "turn " << I + 1;
        EXPECT_EQ(Icon->Letters().size(), Letters[I]) << "turn " << I + 1;
    }
}

} // namespace

// The start benchmark ends at this report: paints before the project is loaded are passed over
// and report nothing; the first paint of a drawn page reports its number, once.
TEST_F(DocWindowTest, TheFirstPaintedPageIsReportedOnce)
{
    // Collects the lines of this log category, so the report can be checked without touching the
    // real log output.
    doctest::TCategoryLines Reports("mrl.docwindow.firstpage");
    Reports.SwitchOn(true);
    // Paint events sent directly: the paint path runs whether or not a screen shows the window.
    const auto Paint = [this] {
        QPaintEvent Event(QRect(0, 0, 400, 300));
        QCoreApplication::sendEvent(Window.get(), &Event);
    };
    Window->resize(400, 300);
    Paint();
    EXPECT_TRUE(Reports.Lines.isEmpty());
    Window->SetDrawingLoaded(true);
    Paint();
    // The second paint of a loaded page must add no line; the comparison with a list of one would
    // fail if it did.
    Paint();
    EXPECT_GT(Window->PaintCount(), 0);
    EXPECT_EQ(Reports.Lines, QStringList{QStringLiteral("first page painted: 1")});
}

namespace {

// What the SelectObject fake was given last; both stay null until it is called.
struct TSelected {
    TObject* Object = nullptr;
    TObject* Owner = nullptr;
};

TEST_F(DocWindowTest, GoingToALineFindsItsPageSelectsItsFirstPointAndAFailureAnswersFalse)
{
    MakePages(3);
    auto* Line = new TGdrLine(2, ls_Solid, 250, 0, 0);
    TJoinPoint A({50000, 60000, 0}, 0), B({90000, 60000, 0}, 0);
    Line->InsertLinePoint(&A);
    Line->InsertLinePoint(&B);
    Page(2)->InsertLine(Line);
    TSelected Selected;
    // Starts from the services the fixture installed and replaces one of them, so creating, asking
    // and clearing the selection keep working.
    TSelectionServices Sel = SelectionServices();
    Sel.SelectObject = [&Selected](TSelectStatus&, TObject* AObject, TObject* AOwner) {
        Selected = {AObject, AOwner};
    };
    SetSelectionServices(Sel);

    EXPECT_TRUE(Window->GotoObject(Line, 0, true, true, false));
    EXPECT_EQ(Window->CurPage(), Page(2));
    EXPECT_EQ(Window->CurCommand(), c_Line);
    // The point is what gets selected, and the line is passed along as its owner.
    EXPECT_EQ(Selected.Object, Line->Point(0));
    EXPECT_EQ(Selected.Owner, Line);
    // Not on any page: nothing changes.
    TGdrLine Loose(2, ls_Solid, 250, 0, 0);
    Loose.InsertLinePoint(&A);
    EXPECT_FALSE(Window->GotoObject(&Loose, 0, true, true, false));
    EXPECT_EQ(Window->CurPage(), Page(2));

    // A page change that raises is logged with the window and answered false.
    struct TThrower : TObject {
        void Changed(TObject*) { throw Exception(QStringLiteral("page change broke")); }
    } Thrower;
    Window->OnPageChangedMC()->Include(TNotifyEvent(&Thrower, &TThrower::Changed));
    QStringList Logged;
    // The sink is global and writes into a local list, so it is taken out right after the call,
    // before an assertion can leave the test.
    SetLogSink([&Logged](const String& AText) { Logged << AText; });
    // Page 2 is already current, so the thrower is reached only because going to an object runs
    // the page change even then.
    EXPECT_FALSE(Window->GotoObject(Line, 1, true, true, false));
    SetLogSink({});
    // Built anew from the same object and method, which is enough to find the entry. It has to go
    // before Thrower does, since the window outlives this test body.
    Window->OnPageChangedMC()->Exclude(TNotifyEvent(&Thrower, &TThrower::Changed));
    // Stops here if nothing was logged, as reading the first entry of an empty list is not
    // allowed.
    ASSERT_EQ(Logged.size(), 1);
    EXPECT_TRUE(Logged[0].contains(Window->windowTitle()));
    EXPECT_TRUE(Logged[0].contains(QStringLiteral("page change broke")));
}

} // namespace
