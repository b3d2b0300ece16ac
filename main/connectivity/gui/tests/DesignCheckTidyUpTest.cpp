#include "connectivity/gui/DesignCheckWindow.h"
#include "connectivity/gui/RegisterConnectivityGui.h"
#include "connectivity/gui/tests/DesignCheckGuiFixture.h"

#include "document/DocPage.h"
#include "editing/MainUndoList.h"
#include "editing/RegisterEditing.h"
#include "editing/WindowUndo.h"
#include "main/editing/tests/UndoTestPages.h"
#include "model/Joins.h"
#include "model/Lines.h"
#include "symbols/Connections.h"

using conntest::TDesignCheckGuiTest;

namespace {

class DesignCheckTidyUpTest : public TDesignCheckGuiTest {
protected:
    void SetUp() override
    {
        RegisterEditing();
        RegisterConnectivityGui();
        TDesignCheckGuiTest::SetUp();
        Defs()->SetOptimizeDesign(true);
    }
    void TearDown() override
    {
        delete DesignCheckWindow();
        TDesignCheckGuiTest::TearDown();
    }
    // A step of the history that names ALine, as a recorder leaves it.
    void RecordMoveOf(TGdrLine* ALine)
    {
        TMainUndoList* history = Window->MainUndoList();
        history->SetNextTitle(0, 0, {}, "move");
        auto* step = new TUndoList(0);
        history->AddUndoItem(uf_List, nullptr, step, nullptr);
        step->AddUndoItem(uf_Move, Page(), ALine,
                          new TMoveData(ALine->FirstPoint()->Position(), 0, ALine->Lay(),
                                        TXYDirection{}, 0, Page(), nullptr));
    }
};

} // namespace

// Older steps name the lines the tidy-up replaces, newer ones its copies: both undo and redo
// around the one tidy-up step (the sanitizers see any freed object they reach).
TEST_F(DesignCheckTidyUpTest, TheTidyUpIsOneStepBetweenTheStepsBeforeAndAfterIt)
{
    ASSERT_NE(Window->MainUndoList(), nullptr);
    TMainUndoList& history = *Window->MainUndoList();
    TGdrLine* zero = D.Wire(0, {{50000, 0, 0}, {60000, 0, 0}, {60000, 0, 0}, {60000, 5000, 0}});
    // A wire end that left its pin: the repair builds the page's groups anew.
    W->LastPoint()->SetPosition({29000, 0, 0});
    TJoin* pinGroup = K1->Connections()->GetItem(1)->JointTo();
    ASSERT_NE(pinGroup, nullptr);
    RecordMoveOf(zero);
    Only({dcNetUnreachableNet}).Save(*Defs());
    const std::string before = undotest::DrawingFingerprint(*Drawing());

    Window->ActivateDesignCheckWindow(true);
    ASSERT_EQ(history.Count(), 2);
    EXPECT_EQ(history.RedoCount(), 0);
    EXPECT_FALSE(Window->PrjIsSaved());
    TGdrLine* tidied = Page()->Lines()->Line(Page()->Lines()->Count() - 1);
    EXPECT_EQ(tidied->Count(), 3);
    EXPECT_EQ(Page()->Lines()->IndexOf(zero), -1) << "the original waits in the step";
    const std::string after = undotest::DrawingFingerprint(*Drawing());
    ASSERT_NE(after, before);
    EXPECT_NE(K1->Connections()->GetItem(1)->JointTo(), pinGroup) << "groups built anew";
    // The finding names the copy on the page, not the line it found.
    ASSERT_EQ(DesignCheckWindow()->Lines().Count(), 1);
    EXPECT_EQ(DesignCheckWindow()->Lines().Line(0).Object, tidied);

    // Nothing left to tidy: no step (the open window refreshes).
    Window->ActivateDesignCheckWindow(true);
    EXPECT_EQ(history.Count(), 2);

    RecordMoveOf(tidied);
    WindowUndo(*Window, 2);
    EXPECT_EQ(undotest::DrawingFingerprint(*Drawing()), before);
    EXPECT_EQ(Page()->Lines()->IndexOf(zero), Page()->Lines()->Count() - 1);
    EXPECT_EQ(K1->Connections()->GetItem(1)->JointTo(), pinGroup) << "the pin's own group";
    WindowUndo(*Window, 1);
    EXPECT_EQ(history.Count(), 0);
    for (int i = 0; i < 3; ++i)
        WindowRedo(*Window);
    EXPECT_EQ(undotest::DrawingFingerprint(*Drawing()), after);
    EXPECT_EQ(Page()->Lines()->Line(Page()->Lines()->Count() - 1), tidied);

    // A new step after the undone tidy-up drops it with its copies; the older steps still work.
    WindowUndo(*Window, 2);
    RecordMoveOf(zero);
    EXPECT_EQ(history.RedoCount(), 0);
    WindowUndo(*Window, 2);
    EXPECT_EQ(undotest::DrawingFingerprint(*Drawing()), before);
}
