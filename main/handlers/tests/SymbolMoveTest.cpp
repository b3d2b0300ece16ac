// The symbol tool's two-step edits and its router.

#include "SymbolToolTestWindow.h"

#include "model/Lines.h"
#include "symbols/Connections.h"

namespace {

using namespace handlertest;

// Fixture with a wire joined to the symbol's right pin. The two-step edits are sent as the user
// makes them: the first call arms a mode, the second names the target and completes the edit or
// leaves the mode armed.
class SymbolMoveTest : public SymbolToolTest {
protected:
    SymbolMoveTest()
    {
        // A wire joined to the symbol's right pin.
        Wire = undotest::AddWire(Page(), {{32000, 20000, 0}, {50000, 20000, 0}});
        Wire->SetLay(1);
        // Joins pin and wire end as connected points. Sharing the place 32000,20000 is what the
        // fixture draws; the join is what the move test needs for the wire to follow.
        undotest::JoinAll(Page(), {Symbol->Connections()->GetItem(1), Wire->Point(0)});
    }
    TGdrLine* Wire = nullptr;
};

TEST_F(SymbolMoveTest, AMoveTakesTwoClicksAndTheJoinedWireFollowsInOneStep)
{
    const std::string Before = Print();
    Choose(Symbol);
    // The first call only arms the move: the mode changes and the rubber band comes on, but the
    // symbol stays.
    Sym(cf_Move);
    ASSERT_EQ(W->CommandMode(), M_Move);
    EXPECT_TRUE(W->RubberBand());
    Sym(cf_Move, {40000, 30000, 0}, mbRight);
    EXPECT_EQ(W->CommandMode(), M_Move) << "a right click leaves the move armed";
    EXPECT_EQ(Symbol->Position().X, 30000);
    Sym(cf_Move, {40000, 30000, 0});
    EXPECT_EQ(W->CommandMode(), M_Normal);
    EXPECT_EQ(Symbol->Position().X, 40000);
    EXPECT_EQ(Symbol->Position().Y, 30000);
    // The symbol moved from 30000 to 40000, so the pin and the joined wire end go from 32000 to
    // 42000.
    EXPECT_EQ(Wire->Point(0)->Position().X, 42000) << "the wire end stays on the pin";
    // Symbol and wire share one step, so one undo puts both back.
    ASSERT_EQ(Steps(), 1);
    EXPECT_EQ(W->MainUndoList()->StepTitle(0),
              TMainUndoList::MakeTitle(352, 137, Symbol->UndoName()));
    ExpectRoundTrip(Before, "move");
}

TEST_F(SymbolMoveTest, ADragKeepsItsGrabOffsetAndABusBarGoesByItsInsertionPoint)
{
    TGdrSymbol* Bar = AddOn({30000, 60000, 0}, st_BusBar);
    struct TCase {
        const char* Name;
        TGdrSymbol* S;
        T3DLongPoint Anchor;
        T3DLongPoint Want;
    };
    // The symbol lands at the click plus the grab offset: 60000 + 2500 = 62500 and 10000 - 2500 =
    // 7500. The bus bar ignores the same offset and lands on the click itself.
    const TCase Cases[] = {{"symbol", Symbol, {2500, -2500, 0}, {62500, 7500, 0}},
                           {"bus bar", Bar, {2500, -2500, 0}, {60000, 10000, 0}}};
    for (const TCase& C : Cases) {
        Choose(C.S);
        // Set after Choose, so that choosing cannot replace the offset of this row.
        Sel().AnkerPoint = C.Anchor;
        // Arms the move as a first click would. Its own point does not enter the final position.
        Sym(cf_Drag, {29000, 22000, 0});
        ASSERT_EQ(W->CommandMode(), M_Move) << C.Name;
        Sym(cf_Move, {60000, 10000, 0});
        EXPECT_EQ(C.S->Position().X, C.Want.X) << C.Name;
        EXPECT_EQ(C.S->Position().Y, C.Want.Y) << C.Name;
    }
}

TEST_F(SymbolMoveTest, TheSecondStepsStayArmedOnARightClickAndOnNoTarget)
{
    TGdrSymbol* Cable = AddOn({60000, 60000, 0}, st_Cable);
    struct TCase {
        const char* Name;
        TCommFunc Func;
        TCommandMode Mode;
        T3DLongPoint Target;
        TMouseButton Button;
    };
    // The right click rows point at a real symbol, so only the button can keep them from
    // completing. The other two use the left button and fail on the target: an empty spot, and a
    // cable that cannot be swapped.
    const TCase Cases[] = {
        {"align, right click", cf_Align, M_Align, {60000, 60000, 0}, mbRight},
        {"align, nothing there", cf_Align, M_Align, {90000, 90000, 0}, mbLeft},
        {"swap, right click", cf_Swop, M_Swop, {60000, 60000, 0}, mbRight},
        {"swap with a cable", cf_Swop, M_Swop, {60000, 60000, 0}, mbLeft},
    };
    const std::string Before = Print();
    for (const TCase& C : Cases) {
        // Each row ends with its mode still armed, so the next would otherwise take its first call
        // for the second.
        W->SetCommandMode(M_Normal);
        Choose(Symbol);
        Sym(C.Func);
        ASSERT_EQ(W->CommandMode(), C.Mode) << C.Name;
        Sym(C.Func, C.Target, C.Button);
        EXPECT_EQ(W->CommandMode(), C.Mode) << C.Name;
        EXPECT_EQ(Print(), Before) << C.Name;
        EXPECT_EQ(Steps(), 0) << C.Name;
    }
    (void)Cable;
    W->SetCommandMode(M_Normal);
}

TEST_F(SymbolMoveTest, AlignAndSwapCompleteAsOneStepEach)
{
    TGdrSymbol* Other = AddOn({60000, 40000, 0});
    // Aligned to itself nothing moves.
    Choose(Symbol);
    Sym(cf_Align);
    const std::string Before = Print();
    Sym(cf_Align, {30000, 20000, 0});
    EXPECT_EQ(W->CommandMode(), M_Normal);
    EXPECT_EQ(undotest::Pt(Symbol->Position()), "30000,20000,0");
    // Aligned to the other: onto its horizontal.
    Choose(Symbol);
    Sym(cf_Align);
    const std::string Before2 = Print();
    // Counted after the alignment to itself, so the steps below are only those of the real edits.
    const int StepsBefore = Steps();
    Sym(cf_Align, {60000, 40000, 0});
    EXPECT_EQ(Symbol->Position().Y, 40000);
    // Only Y is taken over from the other symbol; X stays at 30000.
    EXPECT_EQ(Symbol->Position().X, 30000);
    ASSERT_EQ(Steps(), StepsBefore + 1);
    ExpectRoundTrip(Before2, "align");
    (void)Before;
    // Swapped with a symbol of its kind.
    Choose(Symbol);
    Sym(cf_Swop);
    const std::string Before3 = Print();
    Sym(cf_Swop, {60000, 40000, 0});
    EXPECT_EQ(W->CommandMode(), M_Normal);
    EXPECT_EQ(Steps(), StepsBefore + 2);
    // Makes sure the swap changed something, since a step that did nothing would also survive the
    // round trip.
    EXPECT_NE(Print(), Before3);
    ExpectRoundTrip(Before3, "swap");
    (void)Other;
}

TEST_F(SymbolMoveTest, RouteTwicePlacesTheLinesOnceAndAGroundPlaneMoveRoutesNothing)
{
    TGdrSymbol* Free = AddOn({30000, 60000, 0});
    undotest::AddWire(Page(), {{20000, 70000, 0}, {20000, 90000, 0}})->SetLay(1);
    Choose(Free);
    Sym(cf_Route);
    EXPECT_NE(W->Router(), nullptr) << "the first call starts the router";
    EXPECT_EQ(Steps(), 0);
    // Taken between the two calls, so the comparison covers the placing of the lines and not the
    // start of the router.
    const std::string Before = Print();
    Choose(Free);
    Sym(cf_Route);
    // Whether a route is found is left open. With one, the router is gone and the lines form one
    // step; without one, the page must be as before.
    if (Steps() == 1) {
        EXPECT_EQ(W->Router(), nullptr);
        ExpectRoundTrip(Before, "routed lines");
    } else {
        EXPECT_EQ(Print(), Before) << "no route found: nothing placed";
    }
    // Without a route the router may still be there, and the check for none after the move below
    // would then see the old one.
    W->FreeRouter();
    Page().SetPageType(pt_GroundPlane);
    // Counted after any routed lines were placed, so the move alone is measured.
    const int Lines = Page().Lines()->Count();
    Choose(Free);
    Sym(cf_Move);
    EXPECT_EQ(W->Router(), nullptr);
    Sym(cf_Move, {40000, 60000, 0});
    EXPECT_EQ(Free->Position().X, 40000);
    EXPECT_EQ(Page().Lines()->Count(), Lines) << "no routed lines on a ground-plane page";
}

} // namespace
