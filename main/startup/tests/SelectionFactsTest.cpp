// The main window's menus and update handlers read a document window's real selection through
// the facts the selection library registers (the two libraries do not see each other).

#include "ProgramWindowTest.h"
#include "main/commandcontrol/tests/ControlTestSupport.h"
#include "main/editing/tests/UndoTestPages.h"
#include "main/model/tests/ModelTestSettings.h"

#include "commandcontrol/CmdCtrl.h"
#include "document/DocPage.h"
#include "docwindow/DocWindow.h"
#include "docwindow/SelectionFacts.h"
#include "mainwindow/MainForm.h"
#include "model/GdrText.h"
#include "selection/SelectStatus.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/ObjectGroups.h"

#include <gtest/gtest.h>

#include <QAction>

#include <memory>

namespace {

// The tests set the fields of Sel by hand instead of clicking, then run an update path of the main
// window or read the facts directly.
struct SelectionFactsTest : ProgramWindowTest {
    void SetUp() override
    {
        // Checked before the base set-up: a fatal failure returns here at once and gtest then
        // skips the test body.
        ASSERT_TRUE(HasSelectionFactsProvider());
        ProgramWindowTest::SetUp();
    }
    bool Visible(const char* AName) { return Form->Action(AName)->isVisible(); }
    bool Enabled(const char* AName) { return Form->Action(AName)->isEnabled(); }
};

TEST_F(SelectionFactsTest, TheUpdateHandlersFollowTheSelectedSymbolAndPin)
{
    TGdrSymbol* Terminal = undotest::AddTwoPin(*Page, {50000, 50000, 0}, st_Terminal);
    TConnection* Pin = Terminal->Connections()->GetItem(0);
    // With the symbol command on and nothing selected both actions are hidden, which is the
    // baseline for the steps below.
    Doc->SetCurCommand(c_Symbol);
    Form->UpdateActions();
    EXPECT_FALSE(Visible("ActViewShowTermRow"));
    EXPECT_FALSE(Visible("ActFunctionsShowNet"));

    Sel->CurSymbol = Terminal;
    Sel->HiLiSymbol = true;
    Form->UpdateActions();
    EXPECT_TRUE(Visible("ActViewShowTermRow"));
    EXPECT_FALSE(Visible("ActFunctionsShowNet"));

    // A pin counts for the net commands once it is joined to something.
    Sel->CurConnection = Pin;
    Sel->ConnSymbol = Terminal;
    Form->UpdateActions();
    EXPECT_FALSE(Visible("ActFunctionsShowNet"));
    // JoinAll joins the wire's first point to the pin while the selection stays as it was, so the
    // action appears because of the join alone.
    TGdrLine* Wire = undotest::AddWire(*Page, {{48000, 50000, 0}, {30000, 50000, 0}});
    undotest::JoinAll(*Page, {Pin, Wire->Point(0)});
    Form->UpdateActions();
    EXPECT_TRUE(Visible("ActFunctionsShowNet"));

    // The wire and its join stay on the page, so the actions can vanish only because the selection
    // is gone.
    Sel->Clear(false);
    Form->UpdateActions();
    EXPECT_FALSE(Visible("ActViewShowTermRow"));
    EXPECT_FALSE(Visible("ActFunctionsShowNet"));
}

TEST_F(SelectionFactsTest, TheEditMenuFollowsTheSelectedLine)
{
    // Five points with the last equal to the first give a closed outline, for which folding a
    // corner is enabled; the two-point line below is the counterpart.
    TGdrLine* Box = undotest::AddWire(
        *Page, {{0, 0, 0}, {10000, 0, 0}, {10000, 10000, 0}, {0, 10000, 0}, {0, 0, 0}});
    TGdrLine* Open = undotest::AddWire(*Page, {{0, 20000, 0}, {10000, 20000, 0}});
    // The action shown is the one that would change the line: this flagged line expects
    // ActEditWithWireNo, while Box expects ActEditWithOutWireNo.
    Open->SetWithOutWireNo(true);
    Doc->SetCurCommand(c_Line);
    struct TRow {
        TGdrLine* Line;
        bool Fold, WithWireNo;
    };
    for (const TRow& Row :
         {TRow{nullptr, false, false}, TRow{Box, true, false}, TRow{Open, false, true}}) {
        Sel->CurLine = Row.Line;
        Sel->HiLiLine = Row.Line != nullptr;
        // The hook refreshes the actions, so it must run after the selection is set and before
        // they are read.
        Form->EditMenuHook(*Doc, 0);
        EXPECT_EQ(Enabled("ActEditFoldCorner"), Row.Fold) << Row.Fold;
        EXPECT_EQ(Visible("ActEditWithWireNo"), Row.WithWireNo) << Row.WithWireNo;
        // For the row without a line both wire number actions must be hidden, hence the test of
        // Row.Line and not just the negated flag.
        EXPECT_EQ(Visible("ActEditWithOutWireNo"), Row.Line && !Row.WithWireNo);
    }
}

TEST_F(SelectionFactsTest, GroupsWarningsAndTextsComeFromTheSelection)
{
    TSelectionFacts None = SelectionFactsOf(*Doc);
    EXPECT_TRUE(None.SelectState);
    EXPECT_FALSE(None.HasText || None.HasLine || None.HasSymbol || None.MultiSelect);
    // -1 means that no object is selected; an object that is in no group gives 0, as LineGroup
    // shows further down.
    EXPECT_EQ(None.OneObjectGroup, -1);

    Page->ObjGrps()->AddObjGrp(3, QStringLiteral("Pumps"));
    auto* Text = new TGdrText(QStringLiteral("T"), 0, 2500, 0, to_LB, 0, {1000, 1000, 0});
    Text->SetTextType(tt_FreeText);
    Text->SetObjGrpID(3);
    Page->InsertText(Text);
    TGdrLine* Wire = undotest::AddWire(*Page, {{0, 0, 0}, {10000, 0, 0}});
    TWarningsAndErrors Warning;
    Warning.SetKind(wkWarning);
    Warning.SetHint(QStringLiteral("open end"));
    Wire->SetWarningsAndErrors(Warning);

    Doc->SetCurCommand(c_Text);
    Sel->CurText = Text;
    Sel->HiLiText = true;
    // HiLiLine is not set here, yet the line's group and warning are expected in the facts.
    Sel->CurLine = Wire;
    TSelectionFacts F = SelectionFactsOf(*Doc);
    EXPECT_TRUE(F.HasText);
    EXPECT_EQ(F.TextType, tt_FreeText);
    EXPECT_TRUE(F.PageHasGroups);
    EXPECT_EQ(F.OneObjectGroup, 3);
    EXPECT_EQ(F.OneObjectGroupName, QStringLiteral("Pumps"));
    EXPECT_EQ(F.TextGroup, 3);
    EXPECT_EQ(F.LineGroup, 0);
    EXPECT_EQ(F.SymbolGroup, -1);
    EXPECT_TRUE(F.LineWarning);
    EXPECT_EQ(F.WarningHint, QStringLiteral("open end"));
    // The group of the one selected object follows the window's command.
    Doc->SetCurCommand(c_Line);
    // Text and line are both still set in the selection: c_Text gave the text's group 3, c_Line
    // gives the line's 0.
    EXPECT_EQ(SelectionFactsOf(*Doc).OneObjectGroup, 0);
}

} // namespace
