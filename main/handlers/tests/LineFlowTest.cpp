// Switching the flow direction of a line with arrows: its flow path through flow symbols is
// reversed and the symbols turn round in one step.

#include "LineToolTestWindow.h"

#include "editing/MainUndoList.h"
#include "editing/WindowUndo.h"
#include "model/Joins.h"

#include <memory>

namespace {

using namespace handlertest;

class LineFlowTest : public LineToolTest {
protected:
    // An electrical wire with arrows between two places on layer 1.
    TGdrLine* Pipe(Integer AFromX, Integer AToX, bool AArrows = true)
    {
        TGdrLine* L = Wire({{AFromX, 20000, 0}, {AToX, 20000, 0}});
        L->SetWithArrows(AArrows);
        return L;
    }
    TGdrSymbol* Flow(Integer AX) { return AddOn({AX, 20000, 0}, st_Flow); }
    int Steps() { return W->MainUndoList()->Count(); }
    // The pin joined with P, if any.
    static TConnection* JoinedPin(const TJoinPoint* P)
    {
        const TJoin* G = P ? P->JointTo() : nullptr;
        for (int K = 0; G && K < G->Count(); ++K)
            if (G->Items(K)->IsConnection())
                return static_cast<TConnection*>(G->Items(K));
        return nullptr;
    }
};

// Left pin 2 (22000) -A- F1 (38000 | 42000) -B- F2 (58000 | 62000) -C- pin 1 of Right (78000).
TEST_F(LineFlowTest, ThreeLinesThroughTwoFlowSymbolsReverseAndTheSymbolsTurnInOneStep)
{
    TGdrSymbol* F1 = Flow(40000);
    TGdrSymbol* F2 = Flow(60000);
    TGdrLine* A = Pipe(22000, 38000);
    TGdrLine* B = Pipe(42000, 58000);
    TGdrLine* C = Pipe(62000, 78000);
    undotest::JoinAll(Page(), {Pin(Left, 1), A->FirstPoint()});
    undotest::JoinAll(Page(), {A->LastPoint(), Pin(F1, 0)});
    undotest::JoinAll(Page(), {Pin(F1, 1), B->FirstPoint()});
    undotest::JoinAll(Page(), {B->LastPoint(), Pin(F2, 0)});
    undotest::JoinAll(Page(), {Pin(F2, 1), C->FirstPoint()});
    undotest::JoinAll(Page(), {C->LastPoint(), Pin(Right, 0)});
    const std::string Before = Print();
    const int StepsBefore = Steps();
    Choose(B, 0, false);
    W->SetLastPointed({50000, 20000, 0});
    Line(cf_SwitchFlowDirection);

    EXPECT_EQ(Steps(), StepsBefore + 1);
    ASSERT_EQ(LineCount(), 3);
    // Every line runs the other way, keeps its place in the list and is joined as before.
    const Integer From[3] = {38000, 58000, 78000};
    for (int K = 0; K < 3; ++K) {
        TGdrLine* L = PageLine(K);
        EXPECT_EQ(L->FirstPoint()->X, From[K]) << K;
        EXPECT_EQ(L->LastPoint()->X, From[K] - 16000) << K;
        EXPECT_TRUE(L->WithArrows());
        EXPECT_TRUE(L->LastPoint()->WithArrow());
        ASSERT_NE(L->FirstPoint()->JointTo(), nullptr) << K;
        ASSERT_NE(L->LastPoint()->JointTo(), nullptr) << K;
    }
    // The symbols turned: pin 1 now lies where pin 2 was and the reversed lines enter there.
    EXPECT_EQ(Pin(F1, 0)->X, 42000);
    EXPECT_EQ(Pin(F2, 1)->X, 58000);
    EXPECT_EQ(JoinedPin(PageLine(0)->FirstPoint()), Pin(F1, 1));
    EXPECT_EQ(JoinedPin(PageLine(1)->LastPoint()), Pin(F1, 0));
    EXPECT_EQ(JoinedPin(PageLine(1)->FirstPoint()), Pin(F2, 1));
    EXPECT_EQ(JoinedPin(PageLine(2)->LastPoint()), Pin(F2, 0));
    EXPECT_EQ(JoinedPin(PageLine(0)->LastPoint()), Pin(Left, 1));
    EXPECT_EQ(JoinedPin(PageLine(2)->FirstPoint()), Pin(Right, 0));
    // The selection is the same segment of the reversed middle line.
    EXPECT_EQ(Sel().CurLine, PageLine(1));
    EXPECT_EQ(Sel().CurLinePoint, PageLine(1)->LastPoint());
    EXPECT_EQ(W->MainUndoList()->Last()->ChangeObject(), nullptr);
    ExpectRoundTrip(Before, "flow");
}

// Nothing switches for a line without arrows, one that is not electrical, or one selected on
// a page the window no longer shows.
TEST_F(LineFlowTest, ALineWithoutArrowsOrNotElectricalOrOffThePageDoesNotSwitch)
{
    struct TCase {
        const char* Name;
        bool Arrows;
        bool Electrical;
        bool OnPage;
    };
    for (const TCase& Case :
         {TCase{"no arrows", false, true, true}, TCase{"not electrical", true, false, true},
          TCase{"off the page", true, true, false}}) {
        TGdrLine* L = Pipe(30000, 50000, Case.Arrows);
        L->SetElectrical(Case.Electrical);
        std::unique_ptr<TGdrLine> Off;
        if (!Case.OnPage) {
            Page().Lines()->DeleteLine(L);
            Off.reset(L);
        }
        const std::string Before = Print();
        const int StepsBefore = Steps();
        W->Drawing()->SetSaved(true);
        Choose(L);
        Line(cf_SwitchFlowDirection);
        EXPECT_EQ(Print(), Before) << Case.Name;
        EXPECT_EQ(Steps(), StepsBefore) << Case.Name;
        EXPECT_TRUE(W->Drawing()->Saved()) << Case.Name;
        W->ClearSelectStatus(true);
    }
}

// A line joined straight to the next one ends the path there and stays joined to it; a wire
// without arrows at a flow symbol's pin follows the pin as the symbol turns, and undo puts it
// back. A's free start lies on Left's pin and stays free through undo and redo.
TEST_F(LineFlowTest, AStraightJoinEndsThePathAndAWireAtAFlowPinFollowsIt)
{
    TGdrSymbol* F = Flow(40000);
    TGdrLine* A = Pipe(22000, 38000);
    TGdrLine* B = Pipe(42000, 60000);
    TGdrLine* Next = Pipe(60000, 70000);
    TGdrLine* Side = Wire({{38000, 30000, 0}, {38000, 20000, 0}});
    undotest::JoinAll(Page(), {A->LastPoint(), Pin(F, 0), Side->LastPoint()});
    undotest::JoinAll(Page(), {Pin(F, 1), B->FirstPoint()});
    undotest::JoinAll(Page(), {B->LastPoint(), Next->FirstPoint()});
    const std::string Before = Print();
    Choose(A);
    Line(cf_SwitchFlowDirection);

    EXPECT_EQ(PageLine(0)->FirstPoint()->X, 38000);
    EXPECT_EQ(PageLine(1)->FirstPoint()->X, 60000);
    EXPECT_EQ(PageLine(2)->FirstPoint()->X, 60000) << "the straight continuation stays";
    EXPECT_EQ(PageLine(1)->FirstPoint()->JointTo(), PageLine(2)->FirstPoint()->JointTo());
    ASSERT_NE(PageLine(1)->FirstPoint()->JointTo(), nullptr);
    // The side wire went with pin 1 to 42000; A's reversed copy enters at pin 2, now at 38000.
    EXPECT_EQ(PageLine(3)->LastPoint()->X, 42000);
    EXPECT_EQ(JoinedPin(PageLine(3)->LastPoint()), Pin(F, 0));
    EXPECT_EQ(JoinedPin(PageLine(0)->FirstPoint()), Pin(F, 1));
    ExpectRoundTrip(Before, "straight join and side wire");
}

} // namespace
