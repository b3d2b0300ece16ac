/*
 * Tests the menu handlers that put the selected object into an object group, take it out again,
 * select by group and open the group dialogs. The first fixture builds a window whose page holds
 * one selected line and a group 3. The second adds an arc and a symbol and replaces the command
 * handlers by recorders, so a test can read which handler ran, at which point and with which
 * button. The click handlers work on the window's SelectStatus, so a test sets the selection there
 * first and then checks group ids, undo counts or recorded calls.
 */
#include "docwindow/commands/ObjGrpCommands.h"
#include "document/DocPage.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowServices.h"
#include "editing/MainUndoList.h"
#include "editing/ObjGrpCommands.h"
#include "editing/WindowUndo.h"
#include "main/model/tests/ModelTestSettings.h"
#include "model/Arcs.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "selection/SelectStatus.h"
#include "symbols/ObjectGroups.h"
#include "symbols/Symbol.h"

#include <QObject>
#include <QVariant>
#include <gtest/gtest.h>

namespace {

class ObjGrpCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Window = std::make_unique<TDocWindow>();
        Line = new TGdrLine(2, ls_Solid, 250, 0, 0);
        TJoinPoint A({50000, 60000, 0}, 0), B({90000, 60000, 0}, 0);
        Line->InsertLinePoint(&A);
        Line->InsertLinePoint(&B);
        // From here the page holds the line, and the fixture keeps a plain pointer that it never
        // deletes. The pointer is of use only while Window lives.
        Window->CurPage()->InsertLine(Line);
        // Objects are grouped only on a page that has groups.
        Window->CurPage()->ObjGrps()->AddObjGrp(3);
        Window->SetCurCommand(c_Line);
        Window->SelectStatus()->CurLine = Line;
    }
    void TearDown() override { Window.reset(); }

    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    std::unique_ptr<TDocWindow> Window;
    TGdrLine* Line = nullptr;
};

TEST_F(ObjGrpCommandsTest, TheSelectedObjectGoesIntoTheMenusGroupAndOutAgainOneStepEach)
{
    QObject Item;
    // The group number travels in the item's Tag property. It is 3 here because that is the group
    // SetUp gave the page.
    Item.setProperty("Tag", 3);
    // Steps are counted from this value, so the test does not depend on what setup left in the
    // list.
    const int Steps = Window->MainUndoList()->Count();
    FunctionsAddToObjGrpsClick(*Window, &Item);
    EXPECT_EQ(ObjGrpIDOf(Line), 3);
    EXPECT_EQ(Window->MainUndoList()->Count(), Steps + 1);
    EXPECT_FALSE(Window->PrjIsSaved());

    // Removing takes no menu item, unlike adding: the group to leave is the one the line is in.
    FunctionsRemoveFromObjGrpsClick(*Window, nullptr);
    EXPECT_EQ(ObjGrpIDOf(Line), 0);
    EXPECT_EQ(Window->MainUndoList()->Count(), Steps + 2);

    // The removal is undone as one step: the line is back in group 3.
    Window->SelectStatus()->CurLine = nullptr;
    // The selection was emptied just before, so the group comes back without the line being
    // selected.
    WindowUndo(*Window, 1);
    EXPECT_EQ(ObjGrpIDOf(Line), 3);
}

TEST_F(ObjGrpCommandsTest, AddingNeedsAMenuItemAndASelection)
{
    // The line is still selected here and just the item is missing. The second half turns this
    // round, with an item but no selection, so each condition is tested alone.
    FunctionsAddToObjGrpsClick(*Window, nullptr);
    EXPECT_EQ(ObjGrpIDOf(Line), 0);
    Window->SelectStatus()->CurLine = nullptr;
    QObject Item;
    Item.setProperty("Tag", 5);
    const int Steps = Window->MainUndoList()->Count();
    FunctionsAddToObjGrpsClick(*Window, &Item);
    EXPECT_EQ(ObjGrpIDOf(Line), 0);
    EXPECT_EQ(Window->MainUndoList()->Count(), Steps);
}

// What the command handlers were called with.
struct THandlerCall {
    TDocHandlerKind Kind;
    // Holds -1, -1, -1 when the handler was called without a point, which no expected point in
    // these tests equals.
    T3DLongPoint Point;
    TCommFunc Func;
    TMouseButton Button;
};

class ObjGrpSelectTest : public ObjGrpCommandsTest {
protected:
    void SetUp() override
    {
        ObjGrpCommandsTest::SetUp();
        // Each recorder keeps its own copy of K, because the loop variable is gone by the time a
        // handler runs. It also keeps this, so TearDown has to unregister it.
        for (TDocHandlerKind K : {hk_Symbol, hk_Line, hk_Arc, hk_Text, hk_Area})
            SetCommandHandler(K, [this, K](TDocWindow&, const std::optional<T3DLongPoint>& P,
                                           TCommFunc F, TMouseButton B) {
                Calls.push_back({K, P.value_or(T3DLongPoint{-1, -1, -1}), F, B});
            });
        // The base SetUp selected the line. These tests start with nothing selected.
        Window->SelectStatus()->CurLine = nullptr;
        // The line, arc and symbol get different groups, 4, 5 and 6, so a resulting group number
        // tells which object it came from.
        Line->SetObjGrpID(4);
        Arc.SetObjGrpID(5);
        Symbol.SetObjGrpID(6);
        Symbol.SetPosition({30000, 40000, 0});
    }
    void TearDown() override
    {
        for (TDocHandlerKind K : {hk_Symbol, hk_Line, hk_Arc, hk_Text, hk_Area})
            SetCommandHandler(K, {});
        // The arc and the symbol belong to the fixture and not to the page, so the selection lets
        // go of them before the window is destroyed.
        Window->SelectStatus()->Clear(false);
        ObjGrpCommandsTest::TearDown();
    }
    TArc Arc{{70000, 20000, 0}, 5000, 0, 900, 0, 250};
    // The symbol frees its library type with its last user.
    std::unique_ptr<TGdrSymbol> Owned =
        std::make_unique<TGdrSymbol>(new TGdrLibType(QStringLiteral("C:\\S\\G.SYM")), false, false);
    TGdrSymbol& Symbol = *Owned;
    std::vector<THandlerCall> Calls;
};

TEST_F(ObjGrpSelectTest, EachMemberCommandSweepsRightAtItsObjectWithItsHandler)
{
    using TCommand = void (*)(TDocWindow&, QObject*);
    struct TCase {
        const char* What;
        TCommand Command;
        TDocHandlerKind Kind;
        T3DLongPoint Point;
    };
    const TCase Cases[] = {
        {"symbol", &FunctionsSelectSymbolsInObjGrpClick, hk_Symbol, {30000, 40000, 0}},
        {"line: its first point", &FunctionsSelectLinesInObjGrpClick, hk_Line, {50000, 60000, 0}},
        {"arc", &FunctionsSelectArcsInObjGrpClick, hk_Arc, {70000, 20000, 0}},
    };
    TSelectStatus* Sel = Window->SelectStatus();
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        Calls.clear();
        Case.Command(*Window, nullptr); // nothing selected: no call
        EXPECT_TRUE(Calls.empty());
        // All three kinds are selected at once, so a command passes only if it picks the object of
        // its own kind.
        Sel->CurSymbol = &Symbol;
        Sel->CurLine = Line;
        Sel->CurArc = &Arc;
        Case.Command(*Window, nullptr);
        ASSERT_EQ(Calls.size(), 1u);
        EXPECT_EQ(Calls[0].Kind, Case.Kind);
        EXPECT_EQ(Calls[0].Point, Case.Point);
        EXPECT_EQ(Calls[0].Func, cf_Sweep);
        EXPECT_EQ(Calls[0].Button, mbRight);
        // The next case begins with a call that must find nothing selected.
        Sel->Clear(false);
    }
}

TEST_F(ObjGrpSelectTest, SelectingTheGroupTakesTheFirstSelectedKindAndSkipsGroupZero)
{
    TSelectStatus* Sel = Window->SelectStatus();
    // A line and an arc are selected: the line's group, at its first point.
    Sel->CurLine = Line;
    Sel->CurArc = &Arc;
    FunctionsSelectObjGrpClick(*Window, nullptr);
    EXPECT_EQ(Window->CurCommand(), c_Area);
    // The command change greets the area handler first; the sweep comes last.
    ASSERT_FALSE(Calls.empty());
    EXPECT_EQ(Calls.back().Kind, hk_Area);
    EXPECT_EQ(Calls.back().Func, cf_Sweep);
    EXPECT_EQ(Calls.back().Button, mbRight);
    EXPECT_EQ(Calls.back().Point, T3DLongPoint(50000, 60000, 0));
    // Group 4 is the line's. The arc, also selected, would have given 5.
    EXPECT_EQ(Sel->ObjGrpID, 4);
    EXPECT_EQ(Sel->AnkerPoint, T3DLongPoint(50000, 60000, 0));

    // A symbol in no group: nothing happens, whatever else is selected.
    Calls.clear();
    // The first half left c_Area as the command. Starting from c_Symbol makes a wrong switch
    // visible.
    Window->SetCurCommand(c_Symbol);
    Symbol.SetObjGrpID(0);
    Sel->CurSymbol = &Symbol;
    FunctionsSelectObjGrpClick(*Window, nullptr);
    EXPECT_TRUE(Calls.empty());
    EXPECT_EQ(Window->CurCommand(), c_Symbol);
}

TEST_F(ObjGrpSelectTest, TheGroupDialogsRunOnlyWhenRegisteredAndOkMarksTheProjectChanged)
{
    int Managers = 0;
    TGdrSymbol* Shown = nullptr;
    bool Ok = false;
    // No dialogs are registered yet, so these two clicks must return without doing anything.
    FunctionsCompGroupClick(*Window, nullptr);
    FunctionsAddEditObjGrpsClick(*Window, nullptr);
    TSymbolDialogServices Dialogs;
    Dialogs.ShowObjGrpManager = [&](TDocWindow&) { ++Managers; };
    // Ok is read by reference at each call, so this one dialog can first cancel and later accept.
    Dialogs.ShowGroupDialog = [&](TDocWindow&, TGdrSymbol* S) {
        Shown = S;
        return Ok;
    };
    SetSymbolDialogServices(Dialogs);
    Window->SelectStatus()->CurSymbol = &Symbol;
    FunctionsCompGroupClick(*Window, nullptr);
    EXPECT_EQ(Shown, &Symbol);
    EXPECT_TRUE(Window->PrjIsSaved()) << "cancelled";
    Ok = true;
    FunctionsCompGroupClick(*Window, nullptr);
    EXPECT_FALSE(Window->PrjIsSaved());
    FunctionsAddEditObjGrpsClick(*Window, nullptr);
    EXPECT_EQ(Managers, 1);
    // The registered functions refer to locals of this test and must be gone before those are.
    SetSymbolDialogServices({});
}

} // namespace
