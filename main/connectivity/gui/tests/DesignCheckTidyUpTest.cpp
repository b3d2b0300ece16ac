#include "connectivity/gui/DesignCheckWindow.h"
#include "connectivity/gui/RegisterConnectivityGui.h"
#include "connectivity/gui/tests/DesignCheckGuiFixture.h"

#include "editing/MainUndoList.h"
#include "editing/RegisterEditing.h"
#include "model/Lines.h"
#include "project/document/DocPage.h"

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

// The tidy-up is not recorded; undoing a step that names a point it freed crashed.
TEST_F(DesignCheckTidyUpTest, AChangingTidyUpEmptiesTheHistoryAnUnchangedOneKeepsIt)
{
    ASSERT_NE(Window->MainUndoList(), nullptr);
    TGdrLine* zero = D.Wire(0, {{50000, 0, 0}, {60000, 0, 0}, {60000, 0, 0}, {60000, 5000, 0}});
    RecordMoveOf(zero);
    Window->ActivateDesignCheckWindow(true);
    EXPECT_EQ(Window->MainUndoList()->Count(), 0);
    EXPECT_EQ(Window->MainUndoList()->RedoCount(), 0);
    EXPECT_FALSE(Window->PrjIsSaved());
    EXPECT_EQ(Page()->Lines()->Line(Page()->Lines()->Count() - 1)->Count(), 3);

    // Nothing left to tidy: the history stays (the open window refreshes).
    RecordMoveOf(zero);
    Window->ActivateDesignCheckWindow(true);
    EXPECT_EQ(Window->MainUndoList()->Count(), 1);

    // A refresh that tidies empties it again.
    TGdrLine* other = D.Wire(0, {{50000, 9000, 0}, {50000, 9000, 0}, {60000, 9000, 0}});
    RecordMoveOf(other);
    Window->ActivateDesignCheckWindow(true);
    EXPECT_EQ(Window->MainUndoList()->Count(), 0);
}
