// The page origin in the symbol tool's reference mode.

#include "HandlerTestWindow.h"

#include "editing/WindowUndo.h"
#include "handlers/LineHandler.h"

namespace {

using namespace handlertest;

// Commands go straight to HandleReferenceCommand, and each test starts with the origin at (10000,
// 10000), which undo has to bring back.
class ReferenceHandlerTest : public HandlerTest {
protected:
    ReferenceHandlerTest()
    {
        // The symbol tool is chosen before its mode, as reference mode is a mode of that tool.
        W->ChangeCommand(c_Symbol, true);
        W->SetSymbolMode(sm_Reference);
        Page().SetOrigo({10000, 10000, 0});
    }
    void Ref(TCommFunc AFunc, const T3DLongPoint& APoint = {}, TMouseButton AButton = mbLeft)
    {
        HandleReferenceCommand(*W, APoint, AFunc, AButton);
    }
    // Kept at 1 or more, so that G and G + 1 stay a hit and a miss even with a snap of 0.
    Integer Grid() { return std::max<Integer>(W->MouseSnap().Snap, 1); }
};

TEST_F(ReferenceHandlerTest, AClickWithinOneGridStepSelectsTheOriginAndSnapsOntoIt)
{
    struct TCase {
        Integer DX, DY;
        bool Selected;
    };
    const Integer G = Grid();
    // The limit is inclusive on both axes: with a grid of 1000, (11000, 9000) selects and (11001,
    // 10000) does not.
    for (const TCase& C : {TCase{0, 0, true}, TCase{G, -G, true}, TCase{G + 1, 0, false},
                           TCase{0, -(G + 1), false}}) {
        Ref(cf_Point, {10000 + C.DX, 10000 + C.DY, 0});
        EXPECT_EQ(Sel().ReferenceSelected, C.Selected) << C.DX << "," << C.DY;
    }
    Ref(cf_Point, {10000 + G, 10000, 0});
    Ref(cf_Click);
    EXPECT_TRUE(Sel().HiLiRef);
    // The click was one grid step to the right, yet the selection holds the origin's exact place.
    EXPECT_EQ(Sel().Origo, (T3DLongPoint{10000, 10000, 0}));
}

TEST_F(ReferenceHandlerTest, PlacingTakesTheLeftButtonOnlyAndUndoes)
{
    Ref(cf_Draw);
    // Set by hand after cf_Draw, so that the points below count as placing.
    W->SetDrawActive(true);
    Ref(cf_Point, {50000, 40000, 0}, mbRight);
    EXPECT_EQ(Page().GetOrigo(), (T3DLongPoint{10000, 10000, 0}));
    EXPECT_EQ(Steps(), 0);
    Ref(cf_Point, {50000, 40000, 0});
    EXPECT_EQ(Page().GetOrigo(), (T3DLongPoint{50000, 40000, 0}));
    ASSERT_EQ(Steps(), 1);
    WindowUndo(*W, 1);
    EXPECT_EQ(Page().GetOrigo(), (T3DLongPoint{10000, 10000, 0}));
}

TEST_F(ReferenceHandlerTest, MovingWithoutAHighlightWorksOnlyByDragging)
{
    Ref(cf_Move);
    EXPECT_EQ(W->CommandMode(), M_Normal);
    // The drag starts on the origin itself and enters the move that the plain cf_Move above
    // refused; the next cf_Move drops it as one step.
    Ref(cf_Drag, {10000, 10000, 0});
    ASSERT_EQ(W->CommandMode(), M_Move);
    Ref(cf_Move, {30000, 20000, 0});
    EXPECT_EQ(W->CommandMode(), M_Normal);
    EXPECT_EQ(Page().GetOrigo().X, 30000);
    EXPECT_EQ(Page().GetOrigo().Y, 20000);
    ASSERT_EQ(Steps(), 1);
    WindowUndo(*W, 1);
    EXPECT_EQ(Page().GetOrigo(), (T3DLongPoint{10000, 10000, 0}));
}

} // namespace
