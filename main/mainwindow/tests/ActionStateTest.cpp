/*
 * Drives a real main form through its menu hooks and checks which actions end up enabled, visible,
 * checked or bound to keys. A test usually opens a document window, sets the current command or
 * the selection facts, calls one hook and reads the actions by name. The facts come from a
 * provider that copies the fixture's own record, so a selection is imitated by assigning fields
 * instead of drawing objects. An action shows a change only after a hook or update call, so the
 * tests repeat that call after each change of state.
 */
#include "commandcontrol/tests/ControlTestSupport.h"

#include "commandcontrol/CmdCtrl.h"
#include "commandcontrol/MainActions.h"
#include "document/DocPage.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowTypes.h"
#include "docwindow/SelectionFacts.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "mainwindow/MainForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

using namespace controltest;

namespace {

// The form is held by pointer and built in SetUp, because the command control has to be created
// before it. GoogleTest makes a new fixture for each test, so form and facts start afresh.
struct ActionStateTest : ::testing::Test {
    TProgramFolder Folder;
    std::unique_ptr<TMainForm> Form;
    // The provider copies this record each time it is asked, so a field changed in a test counts
    // from the next hook or update call.
    TSelectionFacts Facts;

    void SetUp() override
    {
        // A failed assertion here leaves SetUp, and GoogleTest then skips the test body but still
        // runs TearDown, where Form may be null.
        ASSERT_TRUE(CreateCmdCtrl());
        Form = std::make_unique<TMainForm>();
        Form->FormCreate();
        // The standard table leaves copy-identical out; the rules are tested with it in.
        for (int Id : {int(ci_EditCopyIdentical)}) {
            CmdCtrl()->SetAVailable(Id, true);
            CmdCtrl()->SetVisible(Id, true);
            CmdCtrl()->SetEnabled(Id, true);
        }
        // The lambda holds the fixture's address, so it must not stay registered after the test;
        // TearDown replaces it with an empty provider.
        SetSelectionFactsProvider(
            [this](const TDocWindow&, TSelectionFacts& AFacts) { AFacts = Facts; });
    }
    void TearDown() override
    {
        // Taken down in reverse order of SetUp: first the provider that points into this fixture,
        // then the form, and last the command control the form was built on.
        SetSelectionFactsProvider({});
        Form.reset();
        FreeCmdCtrl();
    }
    // Enabled and Visible use the result without a null check, so the name passed in must be one
    // the form has.
    QAction* A(const char* AName) { return Form->Action(AName); }
    bool Enabled(const char* AName) { return A(AName)->isEnabled(); }
    bool Visible(const char* AName) { return A(AName)->isVisible(); }
};

} // namespace

// Each of the twelve bits is passed alone and all twelve actions are checked after it, 144 checks
// in all. A bit that drove the wrong action would fail twice in its row: once for the action that
// stayed disabled and once for the one enabled instead.
TEST_F(ActionStateTest, EachMaskBitEnablesItsEditCommandAndNothingElse)
{
    TDocWindow* Doc = Form->NewDocWindow();
    Doc->SetCurCommand(c_Symbol);
    struct TRow {
        Cardinal Bit;
        const char* Action;
    };
    const TRow Rows[] = {{em_CutDelete, "ActEditDelete"},
                         {em_Copy, "ActEditCopy"},
                         {em_Move, "ActEditMove"},
                         {em_Align, "ActEditAlign"},
                         {em_Space, "ActEditSpace"},
                         {em_Data, "ActEditData"},
                         {em_GetData, "ActEditGetData"},
                         {em_SetData, "ActEditSetData"},
                         {em_CopyIdentical, "ActEditCopyIdentical"},
                         {em_PinSwap, "ActEditPinSwop"},
                         {em_CableCore, "ActEditCableCore"},
                         {em_CableScreen, "ActEditCableScreen"}};
    for (const TRow& Row : Rows) {
        // No reset stands between the rows, so each call must also disable what the row before it
        // enabled.
        Form->EditMenuHook(*Doc, Row.Bit);
        for (const TRow& Other : Rows)
            EXPECT_EQ(Enabled(Other.Action), Other.Bit == Row.Bit)
                << "bit " << Row.Bit << " " << Other.Action;
    }
    // Cut shares its bit with Delete. The table holds one action per bit, so Cut is checked
    // separately here.
    Form->EditMenuHook(*Doc, em_CutDelete);
    EXPECT_TRUE(Enabled("ActEditCut"));
}

// Enabling and showing are separate results: the mask decides what can run, while the current tool
// decides which commands are shown at all. Copy-identical is the exception, because its visibility
// follows the mask too.
TEST_F(ActionStateTest, AZeroMaskDisablesAllButKeepsTheCommandsOfTheTool)
{
    TDocWindow* Doc = Form->NewDocWindow();
    Doc->SetCurCommand(c_Line);
    Form->EditMenuHook(*Doc, 0);
    for (const char* Name : {"ActEditCut", "ActEditDelete", "ActEditCopy", "ActEditMove",
                             "ActEditData", "ActEditCopyIdentical"})
        EXPECT_FALSE(Enabled(Name)) << Name;
    // Copy-identical is shown only while it can run.
    EXPECT_FALSE(Visible("ActEditCopyIdentical"));
    // These four belong to the line tool. They stay in the menu with an empty mask, only disabled,
    // so the menu keeps its shape while nothing is selected.
    for (const char* Name :
         {"ActEditJoinSignal", "ActEditTrimLine", "ActEditInsertPoint", "ActEditFoldCorner"}) {
        EXPECT_TRUE(Visible(Name)) << Name;
        EXPECT_FALSE(Enabled(Name)) << Name;
    }
    // The commands of other tools go.
    for (const char* Name : {"ActEditPinSwop", "ActEditCableCore", "ActEditArcToLine",
                             "ActEditScale", "ActEditLinktext"})
        EXPECT_FALSE(Visible(Name)) << Name;
    // The tool is still the line tool, so only the new bit can have brought the command back.
    Form->EditMenuHook(*Doc, em_CopyIdentical);
    EXPECT_TRUE(Visible("ActEditCopyIdentical"));
}

// The selection facts narrow what the mask allows. All three calls' worth of checks rest on the
// same two steps: fill Facts, then call the hook with a mask that would otherwise permit the
// command.
TEST_F(ActionStateTest, ALoneBranchSymbolCannotBeCutOrSwapped)
{
    TDocWindow* Doc = Form->NewDocWindow();
    Doc->SetCurCommand(c_Symbol);
    // MultiSelect is left at its default for the first call, which makes this branch symbol the
    // whole selection.
    Facts.ObjectCmd = c_Symbol;
    Facts.HasSymbol = true;
    Facts.SymbolType = st_Branch;
    // The cut and delete bit is set, yet only Delete is enabled afterwards, so Cut is held back by
    // the facts. The pin-swap bit is set as well, and its action is hidden for the same reason.
    Form->EditMenuHook(*Doc, em_CutDelete | em_Align | em_PinSwap);
    EXPECT_FALSE(Enabled("ActEditCut"));
    EXPECT_TRUE(Enabled("ActEditDelete"));
    EXPECT_FALSE(Visible("ActEditSwop"));
    EXPECT_FALSE(Visible("ActEditPinSwop"));
    // Among several selected objects the branch is no lone branch.
    Facts.MultiSelect = true;
    // The mask is the same as before; only MultiSelect differs, so the changed results come from
    // that field alone.
    Form->EditMenuHook(*Doc, em_CutDelete | em_Align | em_PinSwap);
    EXPECT_TRUE(Enabled("ActEditCut"));
    EXPECT_TRUE(Visible("ActEditPinSwop"));
}

// One mask bit governs three actions here, the rotation and both mirrors, and a picture in the
// area overrides the bit for all three together.
TEST_F(ActionStateTest, AMovedAreaWithAPictureCannotTurn)
{
    TDocWindow* Doc = Form->NewDocWindow();
    Doc->SetCurCommand(c_Area);
    // The area command alone is not the case under test; the window is also put into move mode
    // before the hook runs.
    Doc->SetCommandMode(M_Move);
    Form->EditMenuHook(*Doc, em_RotateArea);
    for (const char* Name : {"ActEditRotate", "ActEditVMirror", "ActEditHMirror"})
        EXPECT_TRUE(Enabled(Name)) << Name;
    Facts.AreaHasPictures = true;
    // The same bit is passed again. Without this second call the actions would still show the
    // state from before the picture was reported.
    Form->EditMenuHook(*Doc, em_RotateArea);
    for (const char* Name : {"ActEditRotate", "ActEditVMirror", "ActEditHMirror"})
        EXPECT_FALSE(Enabled(Name)) << Name;
}

TEST_F(ActionStateTest, TheViewKeysLeaveWhileAnEmbeddedObjectHasTheKeyboard)
{
    TDocWindow* Doc = Form->NewDocWindow();
    // True gives the view actions their keys and false takes them away. A Qt shortcut is matched
    // before the focused widget gets the key press, so an embedded object could not use the arrow
    // keys while the actions held them.
    Form->ScrollKeysHook(*Doc, true);
    EXPECT_EQ(A("ActViewScrollLeft")->shortcut(), QKeySequence(Qt::Key_Left));
    // Scrolling down has two keys, so the whole list is counted; shortcut() would return only the
    // first.
    EXPECT_EQ(A("ActViewScrollDown")->shortcuts().size(), 2);
    Form->ScrollKeysHook(*Doc, false);
    EXPECT_TRUE(A("ActViewScrollLeft")->shortcut().isEmpty());
}

// The status byte selects one of three checks: 3 is vertical, 1 is up and 2 is down. Every row
// tests all three actions, so a check left over from the previous row is noticed.
TEST_F(ActionStateTest, TheRouterChecksFollowTheStatusByte)
{
    Form->NewDocWindow();
    struct TRow {
        int Status;
        bool Vertical, Up, Down;
    };
    for (const TRow& Row :
         {TRow{3, true, false, false}, TRow{1, false, true, false}, TRow{2, false, false, true}}) {
        // Setting the status changes only the settings object; the checks are compared after
        // Updatemenus has run.
        Defs()->SetRouterStatus(Byte(Row.Status));
        Form->Updatemenus(false);
        EXPECT_EQ(A("ActRouterVertical")->isChecked(), Row.Vertical) << Row.Status;
        EXPECT_EQ(A("ActRouterUp")->isChecked(), Row.Up) << Row.Status;
        EXPECT_EQ(A("ActRouterDown")->isChecked(), Row.Down) << Row.Status;
    }
}

// No document window is needed, because the command and the line mode are passed in directly.
TEST_F(ActionStateTest, CurvedLinesHideTheRouterAndItsSkipLine)
{
    Form->EnableRouterCommands(c_Line, lm_Straight);
    EXPECT_TRUE(Enabled("ActRouterActive"));
    EXPECT_TRUE(Visible("ActRouterSkipLine"));
    EXPECT_TRUE(Visible("ActRouterStraightHorizontal"));
    // With curved lines the router switch is only disabled in this test, while the skip-line
    // command must be both hidden and disabled.
    Form->EnableRouterCommands(c_Line, lm_Curved);
    EXPECT_FALSE(Enabled("ActRouterActive"));
    EXPECT_FALSE(Visible("ActRouterSkipLine"));
    EXPECT_FALSE(Enabled("ActRouterSkipLine"));
    for (const char* Name : {"ActRouterAngled", "ActRouterStraightHorizontal", "ActRouterUpLeft",
                             "ActRouterVertical", "ActRouterRoute"})
        EXPECT_FALSE(Visible(Name)) << Name;
    // The curved mode matters only together with the line command. For a symbol the vertical
    // router command returns although the mode is still curved, but the angled one stays hidden.
    Form->EnableRouterCommands(c_Symbol, lm_Curved);
    EXPECT_TRUE(Visible("ActRouterVertical"));
    EXPECT_FALSE(Visible("ActRouterAngled"));
}

// The window still exists at the second update. The argument true alone says that the last one is
// closing, and the menus must already look as they do without a document.
TEST_F(ActionStateTest, TheLastWindowClosingCountsAsNoDocument)
{
    Form->NewDocWindow();
    Form->Updatemenus(false);
    EXPECT_TRUE(Visible("ActEditCut"));
    EXPECT_TRUE(Visible("ActFileClose"));
    Form->Updatemenus(true);
    EXPECT_FALSE(Visible("ActEditCut"));
    EXPECT_FALSE(Visible("ActFileClose"));
    EXPECT_FALSE(Visible("ActEditRedo"));
}

// The same window passes through three states: no component database, database in use, and a
// ground-plane page. The database stays in use for the last step, so only the page type changes
// there.
TEST_F(ActionStateTest, TheMenuRulesFollowDesignModePageAndDatabase)
{
    TDocWindow* Doc = Form->NewDocWindow();
    Doc->SetCurCommand(c_Symbol);
    Form->MenusHook(*Doc);
    EXPECT_TRUE(Visible("ActFileExportPDF"));
    // The export submenu is checked through its menu action, since that is what shows or hides it
    // in the parent menu.
    EXPECT_TRUE(FindMainMenu(Form.get(), QStringLiteral("FileExport"))->menuAction()->isVisible());
    // The database commands stay, disabled; those that need the database go.
    EXPECT_TRUE(Visible("ActFunctionsDBArticle"));
    EXPECT_FALSE(Enabled("ActFunctionsDBArticle"));
    EXPECT_FALSE(Visible("ActFunctionsPlaceElAccessory"));
    EXPECT_FALSE(Visible("ActFunctionsStraightLines"));
    // The flag by itself is not compared; the hook must run again before the actions reflect it.
    Form->SetComponentDBInUse(true);
    Form->MenusHook(*Doc);
    EXPECT_TRUE(Enabled("ActFunctionsDBArticle"));
    EXPECT_TRUE(Visible("ActFunctionsPlaceElAccessory"));
    // A ground-plane page without router lines has no layout-router command.
    ASSERT_TRUE(Doc->CurPage());
    // The type is set on the current page, which the assertion above has shown to exist.
    Doc->CurPage()->SetPageType(pt_GroundPlane);
    Form->MenusHook(*Doc);
    EXPECT_TRUE(Visible("ActFunctionsIsometric"));
    EXPECT_FALSE(Visible("ActFunctionsQuillan"));
}

// Line style 14 counts as a box style and 0 as a plain one. The electric check must disappear with
// the box style and return with the plain style, without the test checking it a second time.
TEST_F(ActionStateTest, ABoxLineStyleTakesTheWiresAwayAndAPlainOneGivesThemBack)
{
    TDocWindow* Doc = Form->NewDocWindow();
    Doc->SetCurCommand(c_Line);
    Integer Width = 0, Color = 0, Style = 0;
    // The current width, color and style are read first, so that the later calls change nothing
    // but the style.
    Form->GetLineSpeedBar(Width, Color, Style);
    Form->MenusHook(*Doc);
    QAction* Electric = A("ActFunctionsElectricLines");
    ASSERT_TRUE(Electric->isVisible());
    ASSERT_TRUE(Electric->isEnabled());
    Electric->setChecked(true);
    // The hook runs with the check set before the style changes, so the user's choice is in place
    // when the box style takes it away.
    Form->MenusHook(*Doc);
    Form->SetLineSpeedBar(Width, Color, 14);
    Form->MenusHook(*Doc);
    EXPECT_FALSE(Electric->isEnabled());
    EXPECT_FALSE(Electric->isChecked());
    EXPECT_FALSE(Enabled("ActFunctionsJumperLink"));
    // Extending a line stays possible with a box style; only the wire commands are withdrawn.
    EXPECT_TRUE(Enabled("ActFunctionsExtendLine"));
    Form->SetLineSpeedBar(Width, Color, 0);
    Form->MenusHook(*Doc);
    EXPECT_TRUE(Electric->isEnabled());
    // Nothing in the test set this check again, so the earlier choice must have been kept while
    // the action was disabled.
    EXPECT_TRUE(Electric->isChecked());
}

// One window is carried through page count, design mode and the idle lock. Each step relies on the
// state left by the one before, so the order of the blocks matters.
TEST_F(ActionStateTest, TheUpdateGroupsFollowTheWindowAndStopUnderTheIdleLock)
{
    // No project: the window-bound actions are disabled.
    Form->UpdateActions();
    EXPECT_FALSE(Enabled("ActPLCListPLCIOSymbols"));
    EXPECT_FALSE(Enabled("ActFunctionsDBInsert"));
    EXPECT_FALSE(Visible("ActFunctionsShowNet"));
    EXPECT_FALSE(Visible("ActFunctionsDesignCheck"));

    TDocWindow* Doc = Form->NewDocWindow();
    Form->UpdateActions();
    EXPECT_TRUE(Enabled("ActPLCListPLCIOSymbols"));
    EXPECT_TRUE(Visible("ActFunctionsDesignCheck"));
    // One page: no page navigation.
    Doc->SetMultiPage(false);
    Form->UpdateActions();
    for (const char* Name : {"ActViewNextPage", "ActViewPrevPage", "ActViewSelectPage",
                             "ActViewGotoPage", "ActViewPrevSelectedPage"})
        EXPECT_FALSE(Enabled(Name)) << Name;
    // Multi-page is switched on again and stays on, because the locked part below needs next-page
    // enabled at its start.
    Doc->SetMultiPage(true);
    Form->UpdateActions();
    EXPECT_TRUE(Enabled("ActViewNextPage"));

    // Design mode: the project-wide functions go and the show-texts switch comes.
    Form->SetInDesignSymbolMode(true);
    Form->UpdateActions();
    EXPECT_FALSE(Visible("ActFunctionsShowArticles"));
    EXPECT_FALSE(Visible("ActFunctionsWireNumbers"));
    EXPECT_TRUE(Visible("ActViewShowTexts"));
    EXPECT_FALSE(Enabled("ActOptionsProjectData"));

    // Under the idle lock nothing changes, even when the window does.
    Form->ApplicationIdle();
    // Both changes would alter the actions if the update ran: leaving design mode shows the
    // article function, and a single page disables next-page. The two checks after the update
    // expect the old values instead.
    Form->SetInDesignSymbolMode(false);
    Doc->SetMultiPage(false);
    Form->UpdateActions();
    EXPECT_FALSE(Visible("ActFunctionsShowArticles"));
    EXPECT_TRUE(Enabled("ActViewNextPage"));
    // The changes made under the lock are not lost. The first update after it ends applies both of
    // them.
    Form->ApplicationIdleOff();
    Form->UpdateActions();
    EXPECT_TRUE(Visible("ActFunctionsShowArticles"));
    EXPECT_FALSE(Enabled("ActViewNextPage"));
}

// Paste is checked in three states: no data, data present, and copied pages in design mode. The
// second half uses the facts instead of the paste data.
TEST_F(ActionStateTest, PasteFollowsThePasteDataAndTheTerminalRowOnlyTerminals)
{
    Form->NewDocWindow();
    Form->UpdateActions();
    EXPECT_FALSE(Enabled("ActEditPaste"));
    TMainForm::TPasteData Data;
    Data.AnyData = true;
    Form->SetPasteData(Data);
    Form->UpdateActions();
    EXPECT_TRUE(Enabled("ActEditPaste"));
    // In design mode copied pages cannot be pasted.
    Data.IsPages = true;
    Form->SetPasteData(Data);
    Form->SetInDesignSymbolMode(true);
    Form->UpdateActions();
    EXPECT_FALSE(Enabled("ActEditPaste"));
    // Design mode is ended here so that it cannot influence the terminal-row checks.
    Form->SetInDesignSymbolMode(false);

    // A terminal with a current connection is no terminal row unless only terminals are
    // selected.
    Facts.SelectState = true;
    Facts.HasSymbol = true;
    Facts.SymbolType = st_Terminal;
    Facts.HasConnection = true;
    Form->UpdateActions();
    EXPECT_FALSE(Visible("ActViewShowTermRow"));
    // The current connection is still reported; TerminalsOnly outweighs it.
    Facts.TerminalsOnly = true;
    Form->UpdateActions();
    EXPECT_TRUE(Visible("ActViewShowTermRow"));
}
