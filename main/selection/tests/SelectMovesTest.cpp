/*
 * Checks that moving, mirroring, turning and converting objects through Sel changes the drawing as
 * intended and can be undone exactly. A test places objects on P1, names the one to work on in a
 * Cur field of Sel, calls the operation with History, and compares fingerprints of the drawing
 * from before and after. The first fingerprint has to be taken after the set-up and before the
 * operation, since the undo checks measure against it.
 */
#include "SelectionTestPages.h"

#include "model/Arcs.h"
#include "model/Joins.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "symbols/Connections.h"
#include "symbols/SymbolList.h"

using namespace seltest;
using namespace undotest;

namespace {

class SelectMovesTest : public SelectionTest {
protected:
    // Passed where a target is to be taken as given; Grid in the single-move test is the
    // counterpart.
    TSnap NoSnap{};
    // Equal strings stand for an unchanged drawing, so this serves both to prove that a refused
    // operation left things alone and that a move did something.
    std::string Print() const { return DrawingFingerprint(*Drawing); }
    // Moves the symbol in Sel->CurSymbol, which the caller sets first, so that its position
    // becomes ATo. Symbols in AMoved count as moving too, and pins shared with them get no wire.
    void MoveCurrentSymbol(const T3DLongPoint& ATo, TSymbols* AMoved = nullptr)
    {
        Sel->MoveSymbol(nullptr, nullptr, AMoved, ATo, -1, NoSnap, false, false, false, false,
                        false, nullptr, nullptr, nullptr, &History, false);
    }
    // A page may have no line list at all, which counts as no wires.
    int Wires() const { return P1->Lines() ? P1->Lines()->Count() : 0; }
};

TEST_F(SelectMovesTest, ASymbolLeavingAPinItTouchedGetsAWireOneMovedWithItGetsNone)
{
    TGdrSymbol* A = AddTwoPin(*P1, {100000, 100000, 0});
    TGdrSymbol* B = AddTwoPin(*P1, {104000, 100000, 0});
    // The pins sit 2000 to either side of a symbol's position, so A's second pin and B's first
    // meet at (102000, 100000).
    JoinAll(*P1, {A->Connections()->GetItem(1), B->Connections()->GetItem(0)});
    const std::string Before = Print();

    Sel->CurSymbol = A;
    MoveCurrentSymbol({100000, 120000, 0});
    ASSERT_EQ(Wires(), 1);
    // The wire bridges the gap the move tore open, from A's pin at its new place to B's pin, which
    // stayed.
    const TGdrLine* W = P1->Lines()->Line(0);
    EXPECT_EQ(W->FirstPoint()->Position(), A->Connections()->GetItem(1)->Position());
    EXPECT_EQ(W->LastPoint()->Position(), B->Connections()->GetItem(0)->Position());
    EXPECT_TRUE(A->Connections()->GetItem(1)->JointTo());
    EXPECT_TRUE(B->Connections()->GetItem(0)->JointTo());
    // The move and the new wire share one step, so a single undo removes both.
    ASSERT_EQ(History.Count(), 1);
    ExpectUndoRedoCycles(History, P1, Drawing.get(), Before, Print());
    // The cycles end with the step redone. This undo puts A back against B, so the second half
    // starts from touching pins again.
    THistoryDriver{History, P1, Drawing.get()}.Undo();

    // B moves along: the two stay joined and no wire is made.
    TBorrowedList<TSymbols> Moved(new TSymbols);
    Moved->Add(B);
    Sel->CurSymbol = A;
    MoveCurrentSymbol({100000, 120000, 0}, Moved.get());
    EXPECT_EQ(Wires(), 0);
    EXPECT_EQ(A->Connections()->GetItem(1)->JointTo(), B->Connections()->GetItem(0)->JointTo());
}

TEST_F(SelectMovesTest, RelatedSymbolsKeepTheirOffsetInOneStep)
{
    TGdrSymbol* A = AddTwoPin(*P1, {100000, 100000, 0});
    TGdrSymbol* B = AddTwoPin(*P1, {150000, 130000, 0});
    TGdrLine* L = AddWire(*P1, {{102000, 100000, 0}, {140000, 100000, 0}});
    JoinAll(*P1, {A->Connections()->GetItem(1), L->FirstPoint()});
    const std::string Before = Print();
    TBorrowedList<TSymbols> Related(new TSymbols);
    Related->Add(B);
    Sel->CurSymbol = A;
    // Related symbols go in the second argument and are shifted by the same vector as A: (110000,
    // 90000) - (100000, 100000) = (10000, -10000), which takes B from (150000, 130000) to (160000,
    // 120000).
    Sel->MoveSymbol(nullptr, Related.get(), nullptr, {110000, 90000, 0}, -1, NoSnap, false, false,
                    false, false, false, nullptr, nullptr, nullptr, &History, false);
    EXPECT_EQ(A->Position(), (T3DLongPoint{110000, 90000, 0}));
    EXPECT_EQ(B->Position(), (T3DLongPoint{160000, 120000, 0}));
    // The wire's end followed the pin.
    EXPECT_EQ(L->FirstPoint()->Position(), A->Connections()->GetItem(1)->Position());
    ASSERT_EQ(History.Count(), 1);
    ExpectUndoRedoCycles(History, P1, Drawing.get(), Before, Print());
}

TEST_F(SelectMovesTest, TextsStayOnTheirPageAndLayerAsTheyMust)
{
    // A symbol's text never leaves its page.
    TGdrText* Free = AddText(*P1, "free", {10000, 10000, 0});
    Sel->CurText = Free;
    Sel->IsSymbolText = true;
    // Changes the page shown, not the one the text was selected on. A move now aims at P2, which a
    // symbol's text has to refuse completely: no new position, no new page, no undo step.
    Sel->SetPage(false, P2);
    Sel->MoveText(nullptr, {50000, 50000, 0}, -1, NoSnap, false, false, &History);
    EXPECT_EQ(Free->Position(), (T3DLongPoint{10000, 10000, 0}));
    EXPECT_EQ(P1->Texts()->IndexOf(Free), 0);
    EXPECT_EQ(History.Count(), 0);

    // A free one moves over, and one undo brings it back.
    const std::string Before = Print();
    Sel->IsSymbolText = false;
    Sel->MoveText(nullptr, {50000, 50000, 0}, -1, NoSnap, false, false, &History);
    EXPECT_TRUE(P2->Texts() && P2->Texts()->IndexOf(Free) >= 0);
    ExpectUndoRedoCycles(History, P1, Drawing.get(), Before, Print());

    struct TCase {
        const char* Name;
        Byte From;
        bool DesignSymbol;
        int Lay;
    };
    // The move asks for layer 3 each time. A text on layer 0 keeps its layer unless a symbol is
    // being designed, but its position changes in all three cases.
    const TCase Cases[] = {
        {"layer 0 stays", 0, false, 0},
        {"layer 0 in symbol design", 0, true, 3},
        {"other layers move", 5, false, 3},
    };
    // The texts below are added to P1, so the selection has to leave P2 first.
    Sel->SetPage(true, P1);
    for (const TCase& C : Cases) {
        TGdrText* T = AddText(*P1, C.Name, {20000, 20000, 0});
        T->SetLay(C.From);
        Sel->CurText = T;
        // Moving a text works without an undo list, unlike the operations that throw EUndoError.
        Sel->MoveText(nullptr, {30000, 30000, 0}, 3, NoSnap, false, C.DesignSymbol, nullptr);
        EXPECT_EQ(T->Lay(), C.Lay) << C.Name;
        EXPECT_EQ(T->Position(), (T3DLongPoint{30000, 30000, 0})) << C.Name;
    }
}

TEST_F(SelectMovesTest, MirroringRebuildsJoinsAndUndoGivesTheOldOnes)
{
    TGdrSymbol* S = AddTwoPin(*P1, {100000, 100000, 0});
    TGdrLine* L1 = AddWire(*P1, {{90000, 100000, 0}, {98000, 100000, 0}});
    TGdrLine* L2 = AddWire(*P1, {{102000, 100000, 0}, {110000, 100000, 0}});
    // Both pins start out joined to a wire end, at 98000 and 102000, so mirroring has joins to
    // deal with on either side.
    JoinAll(*P1, {S->Connections()->GetItem(0), L1->LastPoint()});
    JoinAll(*P1, {S->Connections()->GetItem(1), L2->FirstPoint()});
    const std::string Before = Print();
    Sel->CurSymbol = S;

    // Shown on another page than it was selected on: nothing.
    Sel->SetPage(false, P2);
    Sel->MirrorSymbol(nullptr, false, &History);
    EXPECT_EQ(Print(), Before);
    EXPECT_EQ(History.Count(), 0);

    // Back on the page of the symbol, the same call goes through and records one step.
    Sel->SetPage(false, P1);
    Sel->MirrorSymbol(nullptr, false, &History);
    ASSERT_EQ(History.Count(), 1);
    EXPECT_NE(Print(), Before);
    ExpectUndoRedoCycles(History, P1, Drawing.get(), Before, Print());
}

TEST_F(SelectMovesTest, OperationsThatMustRecordRefuseWithoutAnUndoList)
{
    TGdrLine* L = AddWire(*P1, {{10000, 10000, 0}, {20000, 10000, 0}});
    auto* A = new TArc({50000, 50000, 0}, 5000, 0, 900, 0, 25);
    P1->InsertArc(A);
    // The selection is filled in so that the missing undo list is what makes the calls fail.
    Sel->CurLine = L;
    Sel->CurLinePoint = L->LastPoint();
    Sel->CurArc = A;
    const std::string Before = Print();
    EXPECT_THROW(Sel->MoveLinePoint(nullptr, {30000, 10000, 0}, NoSnap, nullptr, false, false),
                 EUndoError);
    EXPECT_THROW(Sel->ArcToLine(nullptr, false, nullptr), EUndoError);
    EXPECT_THROW(Sel->MoveReference(nullptr, {5000, 5000}, NoSnap, nullptr), EUndoError);
    // The refusal has to come before the first change; an operation that threw halfway would leave
    // a drawing that no undo could repair.
    EXPECT_EQ(Print(), Before);
}

// Runs each operation on the same three objects and undoes it before the next, so the cases don't
// build on each other. L, A and S are used again after every undo, which therefore has to bring
// back the very same objects: "arc to line" replaces A, yet A is turned after the loop.
TEST_F(SelectMovesTest, EachSingleMoveIsOneStepThatUndoesExactly)
{
    TGdrLine* L = AddWire(*P1, {{10000, 10000, 0}, {20000, 10000, 0}, {20000, 30000, 0}});
    auto* A = new TArc({50000, 50000, 0}, 5000, 300, 1500, 0, 25);
    P1->InsertArc(A);
    TGdrSymbol* S = AddTwoPin(*P1, {150000, 100000, 0});
    struct TCase {
        const char* Name;
        std::function<void()> Move;
    };
    TSnap Grid;
    Grid.Snap = 2500;
    const TCase Cases[] = {
        {"line point",
         [&] {
             Sel->CurLine = L;
             Sel->CurLinePoint = L->LastPoint();
             Sel->MoveLinePoint(nullptr, {21000, 41000, 0}, Grid, &History, false, false);
         }},
        {"line",
         [&] {
             Sel->CurLine = L;
             Sel->MoveLine(nullptr, {40000, 40000, 0}, 2, NoSnap, false, &History);
         }},
        {"line to another page",
         [&] {
             Sel->CurLine = L;
             Sel->SetPage(false, P2);
             Sel->MoveLine(nullptr, {40000, 40000, 0}, -1, NoSnap, false, &History);
             // Set back here because undo restores the drawing, while the later cases rely on P1
             // being the page shown.
             Sel->SetPage(false, P1);
         }},
        {"arc",
         [&] {
             Sel->CurArc = A;
             Sel->MoveArc(nullptr, {60000, 60000, 0}, 4, NoSnap, false, &History);
         }},
        {"arc to line",
         [&] {
             Sel->CurArc = A;
             Sel->ArcToLine(nullptr, false, &History);
         }},
        {"origin",
         [&] {
             Sel->MoveReference(nullptr, {12600, 3700}, Grid, &History);
         }},
        {"pin alone",
         [&] {
             // A pin is selected together with the symbol it belongs to; the pin moves and the
             // symbol stays.
             Sel->CurConnection = S->Connections()->GetItem(0);
             Sel->ConnSymbol = S;
             Sel->MoveConnection(nullptr, {140000, 95000, 0}, false, NoSnap, &History);
         }},
        {"symbol turned into another plane",
         [&] {
             Sel->CurSymbol = S;
             Sel->OrientateSymbol(nullptr, d_YZ, &History);
         }},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        const std::string Before = Print();
        const int Steps = History.Count();
        C.Move();
        // Compared with the count from just before the move, so an operation that records nothing
        // or splits into two steps stops the test here.
        ASSERT_EQ(History.Count(), Steps + 1);
        ASSERT_NE(Print(), Before);
        ExpectUndoRedoCycles(History, P1, Drawing.get(), Before, Print());
        // The cycles leave the move in place, so it is taken back once more for the next case.
        THistoryDriver{History, P1, Drawing.get()}.Undo();
        ASSERT_EQ(Print(), Before);
        // Drops the undone step, so the next case starts with an empty list.
        History.ClearList();
    }
    Sel->CurArc = A;
    Sel->OrientateArc(nullptr, d_XZ, &History);
    EXPECT_EQ(A->Orientation(), d_XZ);
    THistoryDriver{History, P1, Drawing.get()}.Undo();
    EXPECT_EQ(A->Orientation(), d_XY);
    // The origin snaps to the grid.
    Sel->MoveReference(nullptr, {12600, 3700}, Grid, &History);
    // With a grid of 2500, 12600 goes to 5 * 2500 = 12500, and 3700, just short of the halfway
    // mark 3750, goes to 2500.
    EXPECT_EQ(P1->GetOrigo(), (T3DLongPoint{12500, 2500, 0}));
}

} // namespace
