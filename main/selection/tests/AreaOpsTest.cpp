/*
 * Each test draws a few objects on P1, selects them with an area and runs one operation on the
 * whole selection, such as moving, aligning, spacing, hiding or scaling. The drawing's fingerprint
 * is taken before the operation; afterwards the positions are checked and the history is run
 * backwards and forwards between the two states. An operation is expected to leave exactly one
 * undo step, so tests that run several clear the history in between. Questions the program would
 * put to the user are answered through a dialog hook that the fixture sets and removes.
 */
#include "SelectionTestPages.h"

#include "foundation/Language.h"
#include "model/Arcs.h"
#include "model/Joins.h"
#include "model/Lines.h"
#include "symbols/Connections.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"

using namespace seltest;
using namespace undotest;

namespace {

class AreaOpsTest : public SelectionTest {
protected:
    // The answerer installed by Answer holds a pointer to this test, so it must be gone before the
    // test object is.
    ~AreaOpsTest() override { SetDialogAnswerer({}); }
    std::string Print() const { return DrawingFingerprint(*Drawing); }
    // Selects what the area from AFrom to ATo holds, as the area tool does.
    void Select(const T3DLongPoint& AFrom, const T3DLongPoint& ATo)
    {
        // Whatever an earlier selection found is dropped first, so a test can select several times
        // in a row. The operations below expect MultiSelect to be set, which is done here after
        // the search.
        Sel->CurArea->Clear(false);
        Drag(AFrom, ATo);
        Sel->AreaFind(P1, false);
        Sel->MultiSelect = true;
    }
    // Answers every question with AButton and keeps its text.
    void Answer(int AButton)
    {
        SetDialogAnswerer([this, AButton](TDialogRequest& R) {
            Asked << R.Text;
            R.Result = AButton;
        });
    }
    // Call this straight after the operation: the state at the moment of the call is taken as the
    // one to redo to. A failed ASSERT leaves only this helper, not the test that called it. On
    // success the drawing ends in the redone state.
    void ExpectOneStepUndoesAndRedoes(const std::string& ABefore)
    {
        ASSERT_EQ(History.Count(), 1);
        ExpectUndoRedoCycles(History, P1, Drawing.get(), ABefore, Print());
    }
    QStringList Asked;
    TSnap NoSnap{};
};

TEST_F(AreaOpsTest, AnAreaMovesAsAWholeByTheOffsetOfItsLowCorner)
{
    TGdrSymbol* S = AddTwoPin(*P1, {20000, 20000, 0});
    TGdrLine* L = AddWire(*P1, {{22000, 20000, 0}, {40000, 20000, 0}});
    JoinAll(*P1, {S->Connections()->GetItem(1), L->FirstPoint()});
    TGdrText* T = AddText(*P1, "T", {30000, 30000, 0});
    auto* A = new TArc({35000, 25000, 0}, 2000, 0, 900, 0, 25);
    P1->InsertArc(A);
    const std::string Before = Print();
    Select({10000, 10000, 0}, {50000, 50000, 0});
    const TLongBox Box = Sel->CurArea->Area();
    // The target is the new place of the box's low corner, not an offset. With the corner moved by
    // (10000, 20000), every object has to shift by exactly that much.
    Sel->AreaMove(nullptr, {Box.Xlo + 10000, Box.Ylo + 20000, 0}, 0, NoSnap, false, false, false,
                  &History);
    EXPECT_EQ(S->Position(), (T3DLongPoint{30000, 40000, 0}));
    EXPECT_EQ(L->LastPoint()->Position(), (T3DLongPoint{50000, 40000, 0}));
    EXPECT_EQ(T->Position(), (T3DLongPoint{40000, 50000, 0}));
    EXPECT_EQ(A->Position(), (T3DLongPoint{45000, 45000, 0}));
    // Both partners of the joint travel together, so the move must not part them.
    EXPECT_EQ(S->Connections()->GetItem(1)->JointTo(), L->FirstPoint()->JointTo());
    EXPECT_EQ(Sel->CurSymbol, nullptr);
    ExpectOneStepUndoesAndRedoes(Before);
}

// The wires' ends leave the group of a pin that stays; a moved pin lands on that pin and joins
// the group for a moment before the group parts: undo must not join it there again.
TEST_F(AreaOpsTest, APinLandingInAGroupAMovedWireLeftLeavesItOnUndo)
{
    TGdrSymbol* Stays = AddTwoPin(*P1, {10000, 45000, 0});
    TGdrLine* Left = AddWire(*P1, {{5000, 45000, 0}, {12000, 45000, 0}});
    TGdrLine* Moved = AddWire(*P1, {{12000, 45000, 0}, {15000, 45000, 0}});
    // Pin 1 of Stays is at (12000, 45000), and both wires have an end there, so three partners
    // share one joint.
    JoinAll(*P1, {Moved->FirstPoint(), Left->LastPoint(), Stays->Connections()->GetItem(1)});
    TGdrSymbol* S = AddTwoPin(*P1, {14000, 47500, 0});
    const std::string Before = Print();
    // The left border runs through X 12000, so the area takes both wire ends at the joint as well
    // as S, while Stays, with its insertion point at 10000, is left out.
    Select({12000, 44000, 0}, {17000, 49000, 0});
    const TLongBox Box = Sel->CurArea->Area();
    // Pin 0 of S starts at (12000, 47500). Moving down by 2500 puts it on (12000, 45000), the very
    // place the wire ends are leaving.
    Sel->AreaMove(nullptr, {Box.Xlo, Box.Ylo - 2500, 0}, 0, NoSnap, false, false, false, &History);
    ASSERT_EQ(S->Connections()->GetItem(0)->Position(), (T3DLongPoint{12000, 45000, 0}));
    // Without this check the next comparison would also pass if both pins were joined to nothing.
    ASSERT_NE(S->Connections()->GetItem(0)->JointTo(), nullptr);
    EXPECT_EQ(S->Connections()->GetItem(0)->JointTo(), Stays->Connections()->GetItem(1)->JointTo());
    EXPECT_EQ(Left->LastPoint()->JointTo(), Moved->FirstPoint()->JointTo());
    ExpectOneStepUndoesAndRedoes(Before);
}

TEST_F(AreaOpsTest, WithTheOriginSelectedTheTargetKeepsTheOriginOnTheGrid)
{
    TGdrText* T = AddText(*P1, "T", {20000, 20000, 0});
    Select({10000, 10000, 0}, {50000, 50000, 0});
    Sel->ReferenceSelected = true;
    P1->SetOrigo({1200, 0, 0});
    Sel->CurArea->SetOrigo({1200, 0, 0});
    // The area is set by hand so that its low corner is known to be (20000, 20000), which the
    // expected numbers below build on.
    Sel->CurArea->SetArea({20000, 30000, 20000, 30000, 0, 0});
    TSnap Grid;
    Grid.Snap = 2500;
    Sel->CurArea->SetArea({20000, 30000, 20000, 30000, 0, 0});
    const std::string Before = Print();
    Sel->AreaMove(nullptr, {30000, 20000, 0}, 0, Grid, false, false, false, &History);
    // 30000 - 1200 is where the low corner goes: 8800 further.
    EXPECT_EQ(T->Position().X, 28800);
    // The origin travels the same 8800 as the text: 1200 + 8800 = 10000, a multiple of the grid
    // step 2500.
    EXPECT_EQ(P1->GetOrigo(), (T3DLongPoint{10000, 0, 0}));
    ExpectOneStepUndoesAndRedoes(Before);
}

// A wire standing on the middle pin of a bus bar from 0 to 100 mm; only the wire is selected and
// moved by AMoveX.
class BusBarSlide : public AreaOpsTest {
protected:
    // Moves the wire by AMoveX and checks whether the bar's middle pin goes along. The wire end
    // must arrive in both cases; ASlides tells only what the pin does.
    void Run(Integer AMoveX, bool ASlides)
    {
        auto* Bar = new TGdrSymbol(
            symtest::MakeLibType("BB", st_BusBar,
                                 {{{0, 0, 0}, "L1"}, {{50000, 0, 0}, "L1"}, {{100000, 0, 0}, "L1"}},
                                 false),
            true, true);
        Bar->SetIOSymbolType(st_BusBar);
        Bar->SetPosition({0, 10000, 0});
        P1->InsertSymbol(Bar);
        TConnection* Tap = Bar->Connections()->GetItem(1);
        TGdrLine* L = AddWire(*P1, {{50000, 10000, 0}, {50000, 40000, 0}});
        JoinAll(*P1, {L->FirstPoint(), Tap});
        const std::string Before = Print();
        Select({45000, 5000, 0}, {55000, 45000, 0});
        // The area can catch the bar as well. It is taken out of the selection so that its pin can
        // move only by sliding, not because the whole bar is moved. The list may be null when no
        // symbol was found.
        if (Sel->CurArea->Symbols())
            Sel->CurArea->Symbols()->Remove(Bar);
        const TLongBox Box = Sel->CurArea->Area();
        Sel->AreaMove(nullptr, {Box.Xlo + AMoveX, Box.Ylo, 0}, 0, NoSnap, false, false, false,
                      &History);
        EXPECT_EQ(L->FirstPoint()->Position().X, 50000 + AMoveX);
        EXPECT_EQ(Tap->Position().X, ASlides ? 50000 + AMoveX : 50000);
        ExpectOneStepUndoesAndRedoes(Before);
    }
};

TEST_F(BusBarSlide, ALineEndOnABusBarSlidesAlongIt)
{
    // 50000 + 10000 = 60000 is still between the bar's ends at 0 and 100000, so the pin follows.
    Run(10000, true);
}

TEST_F(BusBarSlide, ALineEndOffTheBusBarsEndLeavesTheBarAlone)
{
    // 50000 + 60000 = 110000 is past the bar's end at 100000, so the pin stays at 50000.
    Run(60000, false);
}

TEST_F(AreaOpsTest, ClipModeCutsAWireAtTheBorderAndUndoGivesOneWire)
{
    TGdrLine* L = AddWire(*P1, {{0, 20000, 0}, {40000, 20000, 0}});
    (void)L;
    const std::string Before = Print();
    Select({30000, 10000, 0}, {50000, 30000, 0});
    ASSERT_TRUE(Sel->CurArea->Lines() && Sel->CurArea->Lines()->Count() == 1);
    Sel->CurArea->SetClipArea(true);
    // Without an undo list the move throws, and it has to do so before it cuts anything: the
    // fingerprint is compared right after, and the same selection is then used for the real move.
    EXPECT_THROW(Sel->AreaMove(nullptr, {30000, 20000, 0}, 0, NoSnap, false, false, false, nullptr),
                 EUndoError);
    EXPECT_EQ(Print(), Before);
    const TLongBox Box = Sel->CurArea->Area();
    Sel->AreaMove(nullptr, {Box.Xlo, Box.Ylo + 5000, 0}, 0, NoSnap, false, false, false, &History);
    ASSERT_EQ(P1->Lines()->Count(), 2);
    // The outer part keeps the first place in the page's list and the cut-off part follows it. The
    // border at 30000 becomes an end of both, but only the inner part is raised by 5000.
    const TGdrLine* Out = P1->Lines()->Line(0);
    const TGdrLine* In = P1->Lines()->Line(1);
    EXPECT_EQ(Out->FirstPoint()->Position(), (T3DLongPoint{0, 20000, 0}));
    EXPECT_EQ(Out->LastPoint()->Position(), (T3DLongPoint{30000, 20000, 0}));
    EXPECT_EQ(In->FirstPoint()->Position(), (T3DLongPoint{30000, 25000, 0}));
    EXPECT_EQ(In->LastPoint()->Position(), (T3DLongPoint{40000, 25000, 0}));
    ExpectOneStepUndoesAndRedoes(Before);
    // The cycles ended on the redone state, so one undo is needed to see the two parts become one
    // wire again.
    THistoryDriver{History, P1, Drawing.get()}.Undo();
    EXPECT_EQ(P1->Lines()->Count(), 1);
}

TEST_F(AreaOpsTest, AligningGoesOntoTheNearerLineThroughThePoint)
{
    struct TCase {
        const char* Name;
        T3DLongPoint Offset, Expected;
    };
    // The smaller of the two distances decides. At 5 right and 3 above, the horizontal line is 3
    // away and the vertical one 5, so only Y changes. Equal distances go to the vertical line, and
    // X changes.
    const TCase Cases[] = {
        {"5 right, 3 above: onto the horizontal", {5000, 3000, 0}, {105000, 100000, 0}},
        {"3 right, 5 above: onto the vertical", {3000, 5000, 0}, {100000, 105000, 0}},
        {"4 and 4: onto the vertical", {4000, 4000, 0}, {100000, 104000, 0}},
    };
    // Each case in a place of its own, 60 mm to the right of the one before.
    Integer X0 = 0;
    for (const TCase& C : Cases) {
        TGdrSymbol* S = AddTwoPin(*P1, {X0 + 10000 + C.Offset.X, 100000 + C.Offset.Y, 0});
        Select({X0, 90000, 0}, {X0 + 30000, 120000, 0});
        const std::string Before = Print();
        History.ClearList();
        Sel->AreaALign(nullptr, {X0 + 10000, 100000, 0}, so_Symbols, false, &History);
        // The table is written for a point at X 100000, while the point really is at X0 + 10000,
        // hence the shift by X0 - 90000. With X0 = 60000 an expected 105000 becomes 75000.
        EXPECT_EQ(S->Position(), (T3DLongPoint{X0 - 90000 + C.Expected.X, C.Expected.Y, 0}))
            << C.Name;
        ExpectOneStepUndoesAndRedoes(Before);
        History.ClearList();
        X0 += 60000;
    }
}

TEST_F(AreaOpsTest, SpacingFourTextsToAnEndPoint)
{
    TGdrText* T[4] = {AddText(*P1, "a", {21000, 5000, 0}), AddText(*P1, "b", {3000, 6000, 0}),
                      AddText(*P1, "c", {14000, 7000, 0}), AddText(*P1, "d", {9000, 8000, 0})};
    Select({0, 0, 0}, {30000, 10000, 0});
    const std::string Before = Print();
    TSnap Grid;
    Grid.Snap = 2500;
    // Four texts leave three gaps, so the step is 30000 / 3 = 10000. Only X is spread: each text
    // keeps its own Y, although the end point has Y 2000.
    EXPECT_EQ(Sel->AreaSpace(nullptr, {0, 0, 0}, {30000, 2000, 0}, true, so_Texts, Grid, false,
                             false, false, &History, TRect{}),
              as_OK);
    // Sorted by X: b, d, c, a.
    EXPECT_EQ(T[1]->Position(), (T3DLongPoint{0, 6000, 0}));
    EXPECT_EQ(T[3]->Position(), (T3DLongPoint{10000, 8000, 0}));
    EXPECT_EQ(T[2]->Position(), (T3DLongPoint{20000, 7000, 0}));
    EXPECT_EQ(T[0]->Position(), (T3DLongPoint{30000, 5000, 0}));
    ExpectOneStepUndoesAndRedoes(Before);
}

TEST_F(AreaOpsTest, SpacingOffThePageAsksAndKeepsWhatWasPlacedInOneStep)
{
    for (int I = 0; I < 4; ++I)
        AddText(*P1, QString::number(I), {10000 * I + 5000, 5000, 0});
    Select({0, 0, 0}, {50000, 10000, 0});
    const std::string Before = Print();
    // The text table is looked for before the answerer counts (a run of this test alone).
    const String Question = GetLanguageText(1176);
    Answer(1);
    // A step of 200 mm: the third text would land beyond the 400 mm the view shows.
    EXPECT_EQ(Sel->AreaSpace(DC(), {10000, 50000, 0}, {200000, 0, 0}, false, so_Texts, NoSnap,
                             false, false, false, &History, TRect{0, 0, 400, 300}),
              as_NewPos);
    EXPECT_EQ(Asked, QStringList{Question});
    // The two texts already placed have left the selection; the third and fourth are still in it
    // and keep their old places.
    ASSERT_EQ(Sel->CurArea->Texts()->Count(), 2);
    EXPECT_EQ(Sel->CurArea->Texts()->Items(0)->TheText(), "2");
    EXPECT_EQ(P1->Texts()->Items(0)->Position().X, 10000);
    EXPECT_EQ(P1->Texts()->Items(1)->Position().X, 210000);
    EXPECT_EQ(P1->Texts()->Items(2)->Position().X, 25000);
    ASSERT_EQ(History.Count(), 1);
    THistoryDriver{History, P1, Drawing.get()}.Undo();
    EXPECT_EQ(Print(), Before);
}

TEST_F(AreaOpsTest, HidingLeavesAPartlySelectedLineVisible)
{
    TGdrLine* Whole = AddWire(*P1, {{10000, 10000, 0}, {20000, 10000, 0}});
    TGdrLine* Part = AddWire(*P1, {{15000, 20000, 0}, {90000, 20000, 0}});
    TGdrText* T = AddText(*P1, "T", {15000, 15000, 0});
    Select({0, 0, 0}, {30000, 30000, 0});
    // Hiding needs an undo list as well and throws without one.
    EXPECT_THROW(Sel->SetAreaVisible(nullptr, false, nullptr), EUndoError);
    const std::string Before = Print();
    Sel->SetAreaVisible(nullptr, false, &History);
    EXPECT_FALSE(Whole->Visible());
    // Only the first point of this wire is inside the area, which ends at X 30000. Hiding works on
    // whole lines, so a partly selected one is left as it is.
    EXPECT_TRUE(Part->Visible());
    EXPECT_FALSE(T->Visible());
    ExpectOneStepUndoesAndRedoes(Before);
}

TEST_F(AreaOpsTest, ScalingAndTurningArcsIntoLinesAreOneStepEach)
{
    AddWire(*P1, {{10000, 10000, 0}, {20000, 10000, 0}});
    AddText(*P1, "T", {15000, 15000, 0});
    P1->InsertArc(new TArc({25000, 25000, 0}, 2000, 0, 1800, 0, 25));
    Select({0, 0, 0}, {30000, 30000, 0});
    std::string Before = Print();
    Sel->AreaScale(nullptr, 2.0, true, &History);
    EXPECT_NE(Print(), Before);
    ExpectOneStepUndoesAndRedoes(Before);
    History.ClearList();

    // Twice the size now.
    Select({0, 0, 0}, {80000, 80000, 0});
    EXPECT_THROW(Sel->AreaToLines(nullptr, nullptr), EUndoError);
    Before = Print();
    Sel->AreaToLines(nullptr, &History);
    EXPECT_EQ(P1->Arcs()->Count(), 0);
    // The arc has become one line, next to the wire that was there before.
    EXPECT_EQ(P1->Lines()->Count(), 2);
    ExpectOneStepUndoesAndRedoes(Before);
}

} // namespace
