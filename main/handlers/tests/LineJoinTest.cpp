// What the line tool's wires join: signals at open ends, branches in mounting mode, bus bars.

#include "LineToolTestWindow.h"

#include "document/Drawing.h"
#include "editing/WindowUndo.h"
#include "model/Joins.h"
#include "symbols/LibType.h"

namespace {

using namespace handlertest;

class LineJoinTest : public LineToolTest {
protected:
    void Mounting()
    {
        auto Branch = std::make_unique<TGdrSymbol>(
            symtest::MakeLibType("BR", st_Branch,
                                 {{{-1000, 0, 0}, "1"}, {{0, -1000, 0}, "2"}, {{1000, 0, 0}, "3"}},
                                 false),
            true, true);
        Branch->SetIOSymbolType(st_Branch);
        W->Drawing()->SetBranchSymbol(std::move(Branch));
        W->Drawing()->SetMountingMode(true);
    }
    int SymbolsOf(TSymbolType AType)
    {
        int N = 0;
        for (int K = 0; Page().Symbols() && K < Page().Symbols()->Count(); ++K)
            N += Page().Symbols()->Symbol(K)->SymbolType1() == AType;
        return N;
    }
};

TEST_F(LineJoinTest, AnOpenEndGetsTheSignalTheDialogChose)
{
    UseSignalType();
    W->SignalData().SignalName = QStringLiteral("S1");
    const std::string Before = Print();
    Draw();
    Line(cf_Point, Pin(Left, 1)->Position());
    EXPECT_TRUE(SignalAsks.empty()) << "a start on a pin asks nothing";
    SignalAnswer = 1;
    Line(cf_Point, {40000, 20000, 0});
    Line(cf_Point, {40000, 20000, 0});
    ASSERT_EQ(SignalAsks.size(), 1u);
    ASSERT_EQ(SymbolsOf(st_Signal), 1);
    ASSERT_EQ(LineCount(), 1);
    const TJoinPoint* End = PageLine(0)->LastPoint();
    ASSERT_NE(End->JointTo(), nullptr) << "the open end joins the signal's pin";
    EXPECT_TRUE(End->JointTo()->AnyConnection(nullptr));
    EXPECT_TRUE(W->HitLines().StartAtSignal) << "the next wire continues the signal";
    ExpectRoundTrip(Before, "signal", Steps());
}

TEST_F(LineJoinTest, InMountingModeAWireEndingInsideAWireGetsABranchAndOneAtAnEndDoesNot)
{
    Mounting();
    Wire({{30000, 60000, 0}, {70000, 60000, 0}});
    const std::string Before = Print();
    Draw();
    Line(cf_Point, {50000, 80000, 0});
    Line(cf_Point, {50000, 60000, 0});
    EXPECT_EQ(SymbolsOf(st_Branch), 1);
    ExpectRoundTrip(Before, "branch", Steps());
    WindowUndo(*W, Steps());
    EXPECT_EQ(SymbolsOf(st_Branch), 0);

    // A free end point of a wire: joined end to end, no branch.
    Draw();
    Line(cf_Point, {70000, 80000, 0});
    Line(cf_Point, {70000, 60000, 0});
    EXPECT_EQ(SymbolsOf(st_Branch), 0);
}

TEST_F(LineJoinTest, AJoinedBranchPinIsRefusedAndSaysWhy)
{
    Mounting();
    TGdrSymbol* B = AddOn({50000, 50000, 0}, st_Branch);
    TGdrLine* Joined = Wire({Pin(B, 0)->Position(), {40000, 60000, 0}});
    undotest::JoinAll(Page(), {Joined->FirstPoint(), Pin(B, 0)});
    Draw();
    Asked.clear();
    Line(cf_Point, Pin(B, 0)->Position());
    EXPECT_EQ(W->LastLine()->Count(), 0);
    ASSERT_EQ(Asked.size(), 1);
    EXPECT_EQ(Asked.front(), GetLanguageText(1512));
}

TEST_F(LineJoinTest, ABusBarStartMakesARailConnectionThatAOnePointEndTakesBack)
{
    TGdrSymbol* Bar = AddOn({50000, 70000, 0}, st_BusBar);
    ASSERT_EQ(Bar->Connections()->Count(), 2);
    Draw();
    Line(cf_Point, {50000, 70000, 0});
    EXPECT_EQ(Bar->Connections()->Count(), 3);
    EXPECT_EQ(Steps(), 1);
    Line(cf_End);
    EXPECT_EQ(Bar->Connections()->Count(), 2);
    EXPECT_EQ(LineCount(), 0);
    EXPECT_EQ(Steps(), 0) << "its step is taken back with it";
    WindowRedo(*W);
    EXPECT_EQ(Bar->Connections()->Count(), 3);
    WindowUndo(*W, 1);
    EXPECT_EQ(Bar->Connections()->Count(), 2);
}

} // namespace

namespace {

using namespace handlertest;

TEST_F(LineToolTest, AWireStartedInsideAWireJoinsItWhateverItsOpenEndGets)
{
    UseSignalType();
    for (int Answer : {2, 1}) {
        SCOPED_TRACE(Answer);
        const Integer Y = Answer == 2 ? 60000 : 90000;
        Wire({{30000, Y, 0}, {70000, Y, 0}});
        Draw();
        Line(cf_Point, {50000, Y, 0});
        SignalAnswer = Answer;
        Line(cf_Point, {50000, Y + 10000, 0});
        Line(cf_Point, {50000, Y + 10000, 0});
        TGdrLine* Drawn = nullptr;
        for (int K = 0; K < LineCount(); ++K)
            if (PageLine(K)->FirstPoint()->Position() == T3DLongPoint{50000, Y, 0} &&
                PageLine(K)->LastPoint()->Position() == T3DLongPoint{50000, Y + 10000, 0})
                Drawn = PageLine(K);
        ASSERT_NE(Drawn, nullptr);
        EXPECT_NE(Drawn->FirstPoint()->JointTo(), nullptr) << "the start joins the wire it met";
    }
}

} // namespace

namespace {

using namespace handlertest;

TEST_F(LineToolTest, AfterALineStartedAtASignalIsGivenUpTheNextOpenEndStillGetsItsSignal)
{
    UseSignalType();
    SignalAnswer = 1;
    Draw();
    Line(cf_Point, {40000, 60000, 0});
    Line(cf_Point, {40000, 70000, 0});
    Line(cf_Point, {50000, 70000, 0});
    WindowUndo(*W, 1);
    Line(cf_Undo);
    Line(cf_Draw);
    const int Signals = Page().Symbols()->Count();
    Line(cf_Point, Pin(Left, 1)->Position());
    Line(cf_Point, {22000, 40000, 0});
    Line(cf_Point, {22000, 40000, 0});
    EXPECT_EQ(Page().Symbols()->Count(), Signals + 1) << Asked.join("|").toStdString();
}

} // namespace

namespace {

using namespace handlertest;

TEST_F(LineToolTest, AnOpenEndNeverJoinsASignalThatWasNotPlaced)
{
    UseSignalType();
    SignalAnswer = 1;
    const std::string Before = Print();
    for (int K = 0; K < 3; ++K) {
        SCOPED_TRACE(K);
        Draw();
        Line(cf_Point, Pin(Left, 1)->Position());
        Line(cf_Point, {22000, 40000, 0});
        Line(cf_Point, {22000, 40000, 0});
        ASSERT_EQ(LineCount(), 1);
        // Joined to the pin of a signal the page holds, also after the one before was undone
        // and freed with the redo history (its type stays in the drawing).
        const TJoin* G = PageLine(0)->LastPoint()->JointTo();
        ASSERT_NE(G, nullptr);
        const auto* Pin = dynamic_cast<const TConnection*>(G->FirstConnection());
        ASSERT_NE(Pin, nullptr);
        int Index = -1;
        EXPECT_NE(Page().PointerFindConnection(Pin, Index), nullptr);
        ASSERT_NE(W->Drawing()->LibTypes()->FindType(QStringLiteral("#SIG"), 0, true, false),
                  nullptr);
        WindowUndo(*W, Steps());
        ASSERT_EQ(Print(), Before);
    }
}

} // namespace

namespace {

using namespace handlertest;

// Undo while a wire is drawn: the step of the signal at its free start is undone and the wire
// lets go of it, so that ending the wire no longer reads the freed pin (it crashed); its own
// points it takes back one by one, and a wire given up leaves no point in the redo list.
TEST_F(LineToolTest, UndoingTheSignalALineStartsAtGivesTheLineUp)
{
    UseSignalType();
    const int Symbols = Page().Symbols()->Count();
    for (const bool OwnPointsFirst : {false, true}) {
        SCOPED_TRACE(OwnPointsFirst);
        const std::string Before = Print();
        SignalAnswer = 1;
        Draw();
        Click({40000, 60000, 0});
        ASSERT_EQ(Page().Symbols()->Count(), Symbols + 1) << "the signal at the free start";
        TGdrLine* Drawn = W->LastLine();
        if (OwnPointsFirst) {
            Click({40000, 70000, 0});
            Click({50000, 70000, 0});
            WindowUndo(*W, 1);
            EXPECT_EQ(W->LastLine(), Drawn) << "its own point";
            EXPECT_EQ(W->MainUndoList()->RedoCount(), 1);
        }
        while (Page().Symbols()->Count() > Symbols)
            WindowUndo(*W, 1);
        // The fresh line may take the freed one's address: its own points tell them apart.
        ASSERT_NE(W->LastLine(), nullptr);
        EXPECT_EQ(W->LastLine()->Count(), 0) << "the line was given up";
        EXPECT_EQ(W->MainUndoList()->RedoCount(), 1) << "only the signal, no point of the line";
        WindowRedo(*W);
        EXPECT_EQ(Page().Symbols()->Count(), Symbols + 1);
        WindowUndo(*W, 1);
        SignalAnswer = 2;
        Click({60000, 60000, 0});
        Click({60000, 80000, 0});
        Line(cf_End);
        EXPECT_EQ(W->LastLine(), nullptr);
        WindowUndo(*W, Steps());
        ASSERT_EQ(Print(), Before);
        W->MainUndoList()->RedoList()->ClearList();
    }
}

} // namespace

namespace {

using namespace handlertest;

// A line given up takes its steps along, also those an undo or redo of its own points left:
// a redo after a fresh line started read the point records of the freed line.
TEST_F(LineToolTest, AnUndoOrRedoAfterALineWasGivenUpFindsNoneOfItsPoints)
{
    const std::string Before = Print();
    struct TCase {
        const char* Name;
        int Points;     // clicks of the line before its last point is undone
        bool RedoFirst; // the undone point comes back before the line goes
        int NewPoints;  // clicks of the fresh line before the undo or redo
    };
    for (const TCase& Case : {TCase{"redo, line undone to no point", 2, false, 0},
                              TCase{"redo, fresh line without a point", 3, false, 0},
                              TCase{"redo, fresh line with one point", 3, false, 1},
                              TCase{"redo, fresh line with two points", 3, false, 2},
                              TCase{"undo, fresh line with one point", 3, true, 1}}) {
        SCOPED_TRACE(Case.Name);
        Draw();
        const T3DLongPoint At[] = {{40000, 60000, 0}, {40000, 70000, 0}, {50000, 70000, 0}};
        for (int K = 0; K < Case.Points; ++K)
            Click(At[K]);
        WindowUndo(*W, 1);
        // Undoing the second point leaves no segment: both points go.
        ASSERT_EQ(W->LastLine()->Count(), Case.Points == 2 ? 0 : 2) << "its own point";
        if (Case.RedoFirst) {
            WindowRedo(*W);
            ASSERT_EQ(W->LastLine()->Count(), Case.Points);
        }
        // Drawing on again gives the line up.
        Draw();
        for (int K = 0; K < Case.NewPoints; ++K)
            Click({60000, 60000 + 10000 * K, 0});
        EXPECT_EQ(W->MainUndoList()->RedoCount(), 0);
        const int Points = W->LastLine()->Count();
        if (Case.RedoFirst)
            WindowUndo(*W, 1);
        else
            WindowRedo(*W);
        ASSERT_EQ(LineCount(), 0);
        ASSERT_NE(W->LastLine(), nullptr);
        EXPECT_EQ(W->LastLine()->Count(), Points) << "nothing left to take back";
        Line(cf_End);
        EXPECT_EQ(LineCount(), Points >= 2 ? 1 : 0);
        WindowUndo(*W, Steps());
        ASSERT_EQ(Print(), Before);
        W->MainUndoList()->RedoList()->ClearList();
    }
}

} // namespace
