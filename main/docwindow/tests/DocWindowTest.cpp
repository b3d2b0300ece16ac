#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "docwindow/DocWindowServices.h"
#include "foundation/Language.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "main/model/tests/ModelTestSettings.h"
#include "model/Line.h"
#include "platform/rtl/Exceptions.h"
#include "project/document/DocPage.h"
#include "project/document/DocPages.h"
#include "project/document/Drawing.h"
#include "project/document/PageHistory.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

// A main window that records what the document window asks of it.
class TSpyHost : public IDocWindowHost {
public:
    bool DoStandardOnClick(int, QObject*) override { return true; }
    bool ViewerMode() const override { return false; }
    bool HasAction(int) const override { return true; }
    bool ActionChecked(int ACmdId) const override
    {
        auto It = Checked.find(ACmdId);
        return It != Checked.end() && It->second;
    }
    void SetActionChecked(int ACmdId, bool AChecked) override { Checked[ACmdId] = AChecked; }
    bool ActionEnabled(int) const override { return true; }
    void SetActionEnabled(int, bool) override {}
    void EditMenuHook(TDocWindow&, Cardinal AStatus) override { LastEditStatus = AStatus; }
    void MenusHook(TDocWindow&) override {}
    void ViewMenuHook(TDocWindow&) override {}
    void SpeedBarsHook(TDocWindow&) override {}
    void SymbolSpeedBarHook(TDocWindow&) override {}
    void ArcSpeedBarHook(TDocWindow&) override {}
    void TextSpeedBarHook(TDocWindow&) override {}
    void DesignSpeedBarHook(TDocWindow&) override {}
    void LineSpeedBarHook(TDocWindow&, TLineMode, bool, bool) override {}
    void ScrollKeysHook(TDocWindow&, bool) override { ++ScrollKeyCalls; }
    void LastTextBoxHook(TDocWindow&, const String&, int) override {}
    void RememberCursorHook(TDocWindow&) override {}
    void ForgetCursorHook(TDocWindow&) override {}
    void ReactivateSpeedButtons() override {}
    void EnableRouterCommands(TKvnCommand, TLineMode) override {}
    void GetLineSpeedBar(Integer& AWidth, Integer& AColor, Integer& AStyle) const override
    {
        AWidth = PenWidth;
        AColor = PenColor;
        AStyle = PenStyle;
    }
    void SetLineSpeedBar(Integer AWidth, Integer AColor, Integer AStyle) override
    {
        PenWidth = AWidth;
        PenColor = AColor;
        PenStyle = AStyle;
        ++LineSpeedBarSets;
    }
    void ResetAngleBox(TKvnCommand) override {}
    void SetStatusLayer(int, const String&) override {}
    void SetStatusPage(const String&) override {}
    void ReleaseHintWindow() override {}
    int NextWindowNumber() override { return ++WindowCounter; }
    TColor BackgroundColor() const override { return 0xFFFFFF; }
    void SetDragMouseDown(bool) override {}
    int SrcDragIndex() const override { return -1; }
    void SetSrcDragIndex(int) override {}

    std::map<int, bool> Checked;
    Cardinal LastEditStatus = 0;
    int ScrollKeyCalls = 0;
    int WindowCounter = 0;
    Integer PenWidth = 250, PenColor = 1, PenStyle = 0;
    int LineSpeedBarSets = 0;
};

struct TDispatch {
    TDocHandlerKind Kind;
    TCommFunc Func;
};

// The selection state a test sets up: only the kind of the selected objects matters here.
struct TFakeSelection {
    TKvnCommand Selected = c_None;
    int Clears = 0;
    int PendingCleared = 0;
};

class DocWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDocWindowHost(&Host);
        ResetDocWindowShutdownStep();
        for (int K = 0; K < DocHandlerKindCount; ++K)
            SetCommandHandler(TDocHandlerKind(K),
                              [this, K](TDocWindow&, const std::optional<T3DLongPoint>&,
                                        TCommFunc AFunc, TMouseButton) {
                                  Calls.push_back({TDocHandlerKind(K), AFunc});
                              });
        TSelectionServices Sel;
        Sel.Create = [this](TDocWindow&, TDrawing*) {
            return TServicePtr<TSelectStatus>(reinterpret_cast<TSelectStatus*>(&Selection),
                                              [](TSelectStatus*) {});
        };
        Sel.ObjectCmd = [this](const TSelectStatus&) { return Selection.Selected; };
        Sel.Clear = [this](TSelectStatus&) { ++Selection.Clears; };
        Sel.ClearPendingComponents = [this](TDrawing&) { ++Selection.PendingCleared; };
        SetSelectionServices(Sel);
        TUndoServices Undo;
        Undo.CreateUndoList = [](TDocWindow&, int) { return TServicePtr<TMainUndoList>(); };
        Undo.CreateCommandManager = [](TDocWindow&) {
            return TServicePtr<TCommandManager>(
                reinterpret_cast<TCommandManager*>(new int(7)),
                [](TCommandManager* P) { delete reinterpret_cast<int*>(P); });
        };
        SetUndoServices(Undo);
        Window = std::make_unique<TDocWindow>();
        Calls.clear();
        Selection.Clears = 0;
    }
    void TearDown() override
    {
        Window.reset();
        SetDocWindowHost(nullptr);
        SetDocWindowDestroyStepFault({});
        for (int K = 0; K < DocHandlerKindCount; ++K)
            SetCommandHandler(TDocHandlerKind(K), {});
        SetSelectionServices({});
        SetUndoServices({});
        SetAutoShowAvailHandler({});
    }
    void Deliver(TDocWindowMessage AMessage)
    {
        QCoreApplication::sendPostedEvents(Window.get(), DocWindowEventType(AMessage));
    }

    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TSpyHost Host;
    TFakeSelection Selection;
    std::vector<TDispatch> Calls;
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
    EXPECT_TRUE(Window->CHOff());
    // The drawing works with the window's command manager.
    EXPECT_NE(Window->CommandManager(), nullptr);
    EXPECT_EQ(Window->Drawing()->CommandManager(), Window->CommandManager());
}

TEST_F(DocWindowTest, WritingDrawingGivesItTheWindowsCommandManager)
{
    auto Other = std::make_unique<TDrawing>(nullptr, nullptr, nullptr, nullptr, false, nullptr);
    TDrawing* Raw = Other.get();
    Window->SetDrawing(std::move(Other));
    EXPECT_EQ(Window->Drawing(), Raw);
    EXPECT_EQ(Raw->CommandManager(), Window->CommandManager());
}

TEST_F(DocWindowTest, EmptyHintKeepsTheLastOne)
{
    Window->SetHint(QStringLiteral("first"));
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
    EXPECT_TRUE(Calls.empty());
}

TEST_F(DocWindowTest, ChangingToTheCurrentCommandWithoutForceTouchesNothing)
{
    Window->ChangeCommand(c_Text, true);
    Calls.clear();
    Selection.Clears = 0;
    Window->ChangeCommand(c_Text, false);
    EXPECT_EQ(Selection.Clears, 0);
    EXPECT_TRUE(Calls.empty());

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
        Window->ChangeCommand(c_Symbol, true);
        Window->SetLineMode(Row.Before);
        Window->FunctionsLinesClick(nullptr);
        EXPECT_EQ(Window->CurCommand(), c_Line);
        EXPECT_EQ(Window->LineMode(), Row.After);
    }
}

TEST_F(DocWindowTest, LastLineDataRestoresTheSpeedBarOnce)
{
    Window->ChangeCommand(c_Line, true);
    Window->GetLastLineData(500, 3, 2);
    EXPECT_EQ(Host.PenWidth, 500);
    Window->SetLastLineData();
    EXPECT_EQ(Host.PenWidth, 250);
    EXPECT_EQ(Host.PenColor, 1);
    // The template is empty now: a second call leaves the user's new pen alone.
    Host.PenWidth = 700;
    const int Sets = Host.LineSpeedBarSets;
    Window->SetLastLineData();
    EXPECT_EQ(Host.PenWidth, 700);
    EXPECT_EQ(Host.LineSpeedBarSets, Sets);
}

TEST_F(DocWindowTest, ClearingAPlacementFreesThePendingComponents)
{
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
    Deliver(wm_CallAsync);
    EXPECT_EQ(Order, (std::vector<int>{2, 1}));
    EXPECT_EQ(Window->PendingAsyncCalls(), 0);
}

TEST_F(DocWindowTest, AFailingAsyncCallLeavesNoCallWaiting)
{
    bool FirstRan = false;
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
    EXPECT_EQ(LastActivatedDocWindow(), nullptr);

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
    SetDocWindowDestroyStepFault([&](int AStep) {
        Steps.push_back(AStep);
        if (AStep == 106)
            throw Exception(QStringLiteral("selection state cannot be freed"));
    });
    Window.reset();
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
    EXPECT_EQ(Window->PrevSelectedPage(), Second);
    ASSERT_EQ(Window->PageHistory()->Count(), 2);
    D->RemovePage(Second, true);
    EXPECT_EQ(Window->PrevSelectedPage(), nullptr);
    for (int I = 0; I < Window->PageHistory()->Count(); ++I)
        EXPECT_NE(Window->PageHistory()->Page(I), Second);
}

TEST_F(DocWindowTest, PageChangeFiresThePageChangedEvent)
{
    int Fired = 0;
    struct TListener : TObject {
        int* Count;
        void Changed(TObject*) { ++*Count; }
    } Listener;
    Listener.Count = &Fired;
    Window->OnPageChangedMC()->Include(TNotifyEvent(&Listener, &TListener::Changed));
    Window->ChangePage(2, false, true);
    EXPECT_EQ(Fired, 1);
}

} // namespace
