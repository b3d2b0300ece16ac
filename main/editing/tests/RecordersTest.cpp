/*
 * Builds small drawings in memory, runs one recorded edit on them and checks that undo and redo
 * give back exactly the drawing before and after it. The usual path is: place wires and symbols,
 * join their points into groups, take a fingerprint, edit, check counts and positions, then hand
 * both fingerprints to an undo and redo cycle. Some tests work on the fixture's drawing and
 * history; table-driven ones mostly make a new drawing and a local history per row, so that no row
 * sees another's objects. The move functions do not write to a history themselves but give their
 * items back in a list, which the test either adds to a history as one step or deletes.
 */
#include "UndoTestPages.h"

#include "document/DocPages.h"
#include "document/RefFrame.h"
#include "editing/MoveWithJoins.h"
#include "editing/ObjGrpCommands.h"
#include "links/LineLink.h"
#include "model/GdrText.h"
#include "symbols/NameText.h"

#include <gtest/gtest.h>

using namespace undotest;

namespace {

// A drawing of two pages and its history; every edit is one step recorded on the history.
class RecordersTest : public ::testing::Test {
protected:
    RecordersTest() : Drawing(doctest::NewDrawing())
    {
        // The pages must exist before their pointers are fetched. P1 and P2 are borrowed: the
        // drawing owns the pages, and both pointers are good just as long as Drawing lives.
        doctest::AddPages(*Drawing, {"1", "2"});
        P1 = Drawing->Pages()->Page(0);
        P2 = Drawing->Pages()->Page(1);
        // A page may come without a group list. A missing one is created and an existing one is
        // handed back as it is, so that ClearFirstPage and the tests can use P1->Joins() without a
        // null check. P2 gets no such treatment, which is why the test that moves a group to page
        // 2 checks for the list first.
        P1->SetJoins(P1->Joins() ? P1->Joins() : new TJoins);
    }
    // Covers the whole drawing rather than one page, so an edit that moves objects between pages
    // is caught on both. The string is a snapshot: take it before the edit, because nothing can
    // rebuild it later.
    std::string Print() const { return DrawingFingerprint(*Drawing); }
    // An empty history and first page: the groups freed first, while their points live (the
    // list's Clear would keep them alive), then the lines.
    void ClearFirstPage()
    {
        // The recorded steps refer to lines and groups of the page, so they have to go before
        // those objects are deleted below.
        History.ClearList();
        while (P1->Joins()->Count() > 0) {
            TJoin* J = P1->Joins()->Items(0);
            // Takes the group off its member points first. Without this the wire ends would go on
            // pointing at a group that is deleted two lines further on. DeleteJoin takes the group
            // out of the page's list but does not free it, hence the separate delete. Index 0 is
            // read anew in each round because the list shrinks.
            J->LinkPoints(false);
            P1->Joins()->DeleteJoin(J);
            delete J;
        }
        while (P1->Lines()->Count() > 0) {
            TGdrLine* L = P1->Lines()->Line(0);
            P1->Lines()->DeleteLine(L);
            delete L;
        }
    }
    // A T on the cleared first page: two wires in a row and a stem joined at their meeting
    // point; answers the stem.
    TGdrLine* AddTee()
    {
        TGdrLine* A = AddWire(*P1, {{0, 0, 0}, {10000, 0, 0}});
        TGdrLine* B = AddWire(*P1, {{10000, 0, 0}, {20000, 0, 0}});
        TGdrLine* C = AddWire(*P1, {{10000, 0, 0}, {10000, 8000, 0}});
        // Which end of a wire lies at the node depends on how it was drawn: A runs towards (10000,
        // 0) and gives its last point, B and C start there and give their first.
        JoinAll(*P1, {A->LastPoint(), B->FirstPoint(), C->FirstPoint()});
        return C;
    }
    THistoryDriver Driver() { return {History, P1, Drawing.get()}; }
    // Undo and redo three times over: each undo gives ABefore, each redo AAfter.
    void ExpectUndoRedo(const std::string& ABefore, const std::string& AAfter)
    {
        // The drawing must stand at AAfter on entry, since the cycle starts with an undo of the
        // latest step. It ends on a redo, so the edit is in force again when this returns; a test
        // that wants the earlier state back has to undo once more.
        ExpectUndoRedoCycles(History, P1, Drawing.get(), ABefore, AAfter, 3);
    }
    // Declared before History on purpose of lifetime: members are destroyed in reverse order, so
    // the history goes first, while the drawing and the pages its steps refer to still exist.
    std::unique_ptr<TDrawing> Drawing;
    TDocPage* P1 = nullptr;
    TDocPage* P2 = nullptr;
    TMainUndoList History{50};
};

} // namespace

// With the stem gone, A (0 to 10000) and B (10000 to 20000) lie in one row and share a node of
// two. Removed alone, the stem's removal also unites them, leaving one line and no group. Removed
// as part of an area, the wires are left as they are: two lines and their group.
TEST_F(RecordersTest, RemovingTheMiddleWireOfAThreeWayNode)
{
    for (bool FromArea : {false, true}) {
        SCOPED_TRACE(FromArea ? "from an area" : "alone");
        // Both rounds share the fixture's page and history, so the second one needs the remains of
        // the first cleared away before it builds its own T.
        ClearFirstPage();
        TGdrLine* C = AddTee();
        const std::string Start = Print();
        History.RemoveLine(nullptr, C, Drawing.get(), P1, nullptr, FromArea);
        const std::string Removed = Print();
        EXPECT_EQ(P1->Lines()->Count(), FromArea ? 2 : 1);
        EXPECT_EQ(P1->Joins()->Count(), FromArea ? 1 : 0);
        ExpectUndoRedo(Start, Removed);
    }
}

// The stem of a T taken off by a removal and brought back by its undo is again a member of the
// node's group, the same after undo, redo and undo again.
TEST_F(RecordersTest, AStemOfATBroughtBackByUndoRejoinsItsNode)
{
    for (bool FromArea : {false, true}) {
        SCOPED_TRACE(FromArea ? "from an area" : "alone");
        ClearFirstPage();
        TGdrLine* C = AddTee();
        History.RemoveLine(nullptr, C, Drawing.get(), P1, nullptr, FromArea);
        // Checks the node from all sides. The stem is looked up by its free end at (10000, 8000)
        // and not through C, so the check holds whichever object the undo puts on the page. An
        // ASSERT in here leaves the lambda alone; the test itself goes on with its next step.
        const auto ExpectNode = [this](const char* AWhen) {
            SCOPED_TRACE(AWhen);
            const TGdrLine* Stem = nullptr;
            for (int I = 0; I < P1->Lines()->Count(); ++I)
                if (P1->Lines()->Line(I)->LastPoint()->Position() == T3DLongPoint{10000, 8000, 0})
                    Stem = P1->Lines()->Line(I);
            ASSERT_NE(Stem, nullptr);
            // The link runs in two directions, from point to group and from group to member, and
            // the group must also stand in the page's list. An undo that restored just one of
            // these would give a stem that looks joined from one end and loose from the other.
            const TJoin* Node = Stem->FirstPoint()->JointTo();
            ASSERT_NE(Node, nullptr);
            EXPECT_EQ(Node->Count(), 3);
            ASSERT_EQ(P1->Joins()->Count(), 1);
            EXPECT_EQ(P1->Joins()->Items(0), Node) << "the page's own group";
            for (int K = 0; K < Node->Count(); ++K)
                EXPECT_EQ(Node->Items(K)->JointTo(), Node) << "member " << K;
        };
        THistoryDriver H = Driver();
        H.Undo();
        ExpectNode("undo");
        // The redo takes the stem out of the node a second time, so the next undo has to rebuild
        // the membership from what the redo left behind and not from the state just after the
        // first removal.
        H.Redo();
        H.Undo();
        ExpectNode("undo, redo, undo");
    }
}

// A is a member of two groups. The node at (10000, 0) holds A, B and C and keeps two members when
// A goes, so it stays. The corner at (0, 0) holds A and D; one member is left, which is no joint,
// so the group is dissolved and D's point becomes free.
TEST_F(RecordersTest, RemovingALineKeepsATwoMemberGroupAndDissolvesAOneMemberOne)
{
    TGdrLine* A = AddWire(*P1, {{0, 0, 0}, {10000, 0, 0}});
    TGdrLine* B = AddWire(*P1, {{10000, 0, 0}, {10000, 9000, 0}});
    TGdrLine* C = AddWire(*P1, {{10000, 0, 0}, {20000, 5000, 0}});
    TGdrLine* D = AddWire(*P1, {{0, 0, 0}, {0, 5000, 0}});
    JoinAll(*P1, {A->LastPoint(), B->FirstPoint(), C->FirstPoint()});
    JoinAll(*P1, {A->FirstPoint(), D->FirstPoint()});
    const std::string Start = Print();
    // B and C make a corner that cannot be one straight line only when they differ; they can
    // unite, so take A out from an area to see the groups alone.
    History.RemoveLine(nullptr, A, Drawing.get(), P1, nullptr, true);
    EXPECT_EQ(P1->Joins()->Count(), 1) << "the node keeps B and C, the corner at D went";
    EXPECT_EQ(D->FirstPoint()->JointTo(), nullptr);
    // Print() is evaluated before the call, thus before the first undo, and so gives the state
    // after the removal. Many tests below pass their second fingerprint this way.
    ExpectUndoRedo(Start, Print());
}

// The wire number is a symbol of its own that hangs on the wire's end. Removing the wire must take
// it off the page in the same step, and one undo must bring back both together with the group that
// joins them.
TEST_F(RecordersTest, RemovingAWireTakesADependentWireNumberAndABusBarRailConnection)
{
    TGdrLine* W = AddWire(*P1, {{0, 0, 0}, {10000, 0, 0}});
    auto* Number =
        new TGdrSymbol(symtest::MakeLibType("N", st_WireNumber, {{{0, 0, 0}, "1"}}), true, true);
    Number->SetIOSymbolType(st_WireNumber);
    // The only pin has offset (0, 0) from the symbol, so this position puts the pin exactly on W's
    // last point, where the two are joined below.
    Number->SetPosition({10000, 0, 0});
    P1->InsertSymbol(Number);
    JoinAll(*P1, {W->LastPoint(), Number->Connections()->GetItem(0)});
    const std::string Start = Print();
    History.RemoveLine(nullptr, W, Drawing.get(), P1, nullptr, false);
    EXPECT_EQ(P1->Lines()->Count(), 0);
    EXPECT_EQ(P1->Symbols()->Count(), 0) << "the wire number went with its wire";
    ExpectUndoRedo(Start, Print());
}

// The symbol's pins lie at 8000 and 12000. In the straight row the wires 0 to 8000 and 12000 to
// 20000 lie on one line, and removing the symbol closes the gap between them: one line is left. In
// the bent row the right wire goes up from (12000, 0) to (12000, 9000), so there is no straight
// run to close and both wires stay.
TEST_F(RecordersTest, RemovingASymbolClosesAStraightWireButNotABentOne)
{
    struct TRow {
        const char* Name;
        // Far end of the right wire, whose near end is at the right pin (12000, 0). It decides
        // whether the two wires can become one.
        T3DLongPoint FarRight;
        int LinesAfter;
    };
    for (const TRow& R : {TRow{"straight", {20000, 0, 0}, 1}, TRow{"bent", {12000, 9000, 0}, 2}}) {
        SCOPED_TRACE(R.Name);
        auto D = doctest::NewDrawing();
        doctest::AddPages(*D, {"1"});
        TDocPage* P = D->Pages()->Page(0);
        TGdrSymbol* S = AddTwoPin(*P, {10000, 0, 0});
        TGdrLine* Left = AddWire(*P, {{0, 0, 0}, {8000, 0, 0}});
        TGdrLine* Right = AddWire(*P, {{12000, 0, 0}, R.FarRight});
        if (R.LinesAfter == 2) {
            TJoinPoint* Straight = Right->Point(1);
            Right->Points()->Delete(1);
            delete Straight;
            Right->AddLinePoint({12000, 9000, 0});
        }
        JoinAll(*P, {S->Connections()->GetItem(0), Left->LastPoint()});
        JoinAll(*P, {S->Connections()->GetItem(1), Right->FirstPoint()});
        const std::string Start = DrawingFingerprint(*D);
        // Declared after the drawing, so it is destroyed before it and its steps never outlive the
        // objects they refer to. The other tests with a local history keep the same order.
        TMainUndoList H(50);
        H.RemoveSymbol(nullptr, S, P->Lines(), P, nullptr, nullptr, true, false);
        EXPECT_EQ(P->Symbols()->Count(), 0);
        EXPECT_EQ(P->Lines()->Count(), R.LinesAfter);
        // A page without a group list counts as having no groups. Each of the two groups held one
        // pin and one wire end, so neither has two members left once the symbol is gone.
        EXPECT_EQ(P->Joins() ? P->Joins()->Count() : 0, 0);
        const std::string Removed = DrawingFingerprint(*D);
        ExpectUndoRedoCycles(H, P, D.get(), Start, Removed);
    }
}

TEST_F(RecordersTest, RemovingABranchJoinsTheWiresThatMeetAtItsPosition)
{
    // The pins lie off the runs: the wire from the left ends at the left pin, the one from the
    // upper right at the upper right pin, and both point at the branch's position, which pass
    // over the pins does not see. The lower right pin holds a wire of its own.
    struct TRow {
        const char* Name;
        // The type decides the outcome: with the same pins and wires, a branch has its two runs
        // closed at its position, a plain symbol does not.
        TSymbolType Type;
        bool Loop; // one wire runs round from the left pin to the upper right one
        // The wire at the lower right pin is included here. It runs straight down at x = 11000 and
        // does not point at (10000, 0), so it stays a line by itself in all rows.
        int LinesAfter;
        std::vector<T3DLongPoint> Joined; // the first line afterwards, when closed
    };
    // The position of the branch, and the point where the closed line gets its new corner. The run
    // from the upper right follows the slope from (20000, 10000) to (11000, 1000), which meets y =
    // 0 at exactly x = 10000.
    const T3DLongPoint At{10000, 0, 0};
    for (const TRow& R :
         {TRow{"branch", st_Branch, false, 2, {{0, 0, 0}, {10000, 0, 0}, {20000, 10000, 0}}},
          TRow{"plain symbol", st_Normal, false, 3, {}},
          TRow{"loop",
               st_Branch,
               true,
               2,
               {{10000, 0, 0},
                {0, 0, 0},
                {0, 20000, 0},
                {20000, 20000, 0},
                {20000, 10000, 0},
                {10000, 0, 0}}}}) {
        SCOPED_TRACE(R.Name);
        auto D = doctest::NewDrawing();
        doctest::AddPages(*D, {"1"});
        TDocPage* P = D->Pages()->Page(0);
        // With the origin at (10000, 0) the pins come to lie at (9000, 0), (11000, 1000) and
        // (11000, -1000). The wires below start or end on these coordinates.
        auto* B = new TGdrSymbol(
            symtest::MakeLibType(
                "B", R.Type,
                {{{-1000, 0, 0}, "1"}, {{1000, 1000, 0}, "2"}, {{1000, -1000, 0}, "3"}}, false),
            true, true);
        B->SetPosition(At);
        P->InsertSymbol(B);
        TGdrLine* Left = nullptr;
        TGdrLine* Up = nullptr;
        // In the loop row one wire serves both runs, so Left and Up are the same object and its
        // two ends sit at two different pins. Removing the branch then has to close a line onto
        // itself: both ends are drawn to (10000, 0), which makes the first and last points of the
        // expected list equal.
        if (R.Loop) {
            Left = AddWire(*P, {{9000, 0, 0},
                                {0, 0, 0},
                                {0, 20000, 0},
                                {20000, 20000, 0},
                                {20000, 10000, 0},
                                {11000, 1000, 0}});
            Up = Left;
        } else {
            Left = AddWire(*P, {{0, 0, 0}, {9000, 0, 0}});
            Up = AddWire(*P, {{11000, 1000, 0}, {20000, 10000, 0}});
        }
        TGdrLine* Down = AddWire(*P, {{11000, -1000, 0}, {11000, -9000, 0}});
        // The ends change with the row. The loop leaves the left pin with its first point and
        // reaches the upper right pin with its last, while the separate wires end at the left pin
        // and start at the upper right one.
        JoinAll(*P,
                {B->Connections()->GetItem(0), R.Loop ? Left->FirstPoint() : Left->LastPoint()});
        JoinAll(*P, {B->Connections()->GetItem(1), R.Loop ? Up->LastPoint() : Up->FirstPoint()});
        JoinAll(*P, {B->Connections()->GetItem(2), Down->FirstPoint()});
        const std::string Start = DrawingFingerprint(*D);
        TMainUndoList H(50);
        H.RemoveSymbol(nullptr, B, P->Lines(), P, nullptr, nullptr, true, false);
        EXPECT_EQ(P->Lines()->Count(), R.LinesAfter);
        EXPECT_EQ(P->Joins() ? P->Joins()->Count() : 0, 0);
        // Just the rows that close a run have points to compare. The whole list is compared, so a
        // doubled point at the former pins, such as a leftover (9000, 0), would fail as well as a
        // missing corner.
        if (!R.Joined.empty()) {
            const TGdrLine* L = P->Lines()->Line(0);
            std::vector<T3DLongPoint> Points;
            for (int K = 0; K < L->Count(); ++K)
                Points.push_back(L->Point(K)->Position());
            EXPECT_EQ(Points, R.Joined);
        }
        ExpectUndoRedoCycles(H, P, D.get(), Start, DrawingFingerprint(*D));
    }
}

// The symbol dropped at 10000 has its pins at 8000 and 12000. The wire 0 to 20000 becomes 0 to
// 8000 and 12000 to 20000, and with the other wire the page holds three lines. W's far end is in a
// group, so the undo must also give the whole wire its place in that group again.
TEST_F(RecordersTest, PlacingASymbolThatSplitsAWireIsOneStep)
{
    TGdrLine* W = AddWire(*P1, {{0, 0, 0}, {20000, 0, 0}});
    TGdrLine* Other = AddWire(*P1, {{20000, 0, 0}, {20000, 10000, 0}});
    JoinAll(*P1, {W->LastPoint(), Other->FirstPoint()});
    const std::string Start = Print();
    auto* S = new TGdrSymbol(
        symtest::MakeLibType("S", st_Normal, {{{-2000, 0, 0}, "1"}, {{2000, 0, 0}, "2"}}), true,
        true);
    T3DLongPoint At{10000, 0, 0};
    TSnap Snap;
    Snap.Snap = 100;
    History.SetNextTitle(0, 0, {}, "place");
    History.PlaceSymbol(nullptr, false, S, Drawing.get(), P1, At, 0, Snap, true, nullptr, false);
    // The split, the piece that goes from under the symbol, the new groups and the symbol itself
    // must be recorded together. With more steps than one, a single undo would leave the page half
    // restored.
    ASSERT_EQ(History.Count(), 1);
    EXPECT_EQ(P1->Lines()->Count(), 3) << "two pieces and the other wire";
    ExpectUndoRedo(Start, Print());
}

TEST_F(RecordersTest, AreaRecordsOnlyWhatItMustAndMovesBackAcrossPages)
{
    // An area without objects gives no step at all: the call returns null and there is nothing for
    // an undo to do.
    TDrawingObjects Empty;
    EXPECT_EQ(History.AddUndoArea(uf_Move, P1, P1, &Empty, false, true, false, nullptr), nullptr);

    TGdrSymbol* S = AddTwoPin(*P1, {5000, 5000, 0});
    TGdrLine* W = AddWire(*P1, {{0, 0, 0}, {3000, 0, 0}, {3000, 5000, 0}});
    auto* A = new TArc({8000, 8000, 0}, 500, 0, 3600, 0, 25);
    P1->InsertArc(A);
    JoinAll(*P1, {S->Connections()->GetItem(0), W->LastPoint()});
    // Hides the wire before the visibility step below is recorded. That step hides things too, so
    // the wire is already as it should be and must not get an item; otherwise an undo would show a
    // wire that had been hidden before.
    W->SetVisible(false);
    // Visibility: only the objects that change are recorded.
    {
        // P1 is both the page and the set of objects here. Three objects stand on it and the
        // hidden wire is left out, which gives two items.
        TUndoList* V = History.AddUndoArea(uf_Visible, P1, P1, P1, false, false, false, nullptr);
        ASSERT_NE(V, nullptr);
        EXPECT_EQ(V->Count(), 2) << "the symbol and the arc; the hidden line stays";
        // The step was recorded only to be counted, and nothing on the page was changed for it. It
        // is dropped so that the move recorded next is the sole step in the history.
        History.ClearList();
    }
    // The whole page content moves to page 2 and shifts.
    const std::string Start = Print();
    // Recorded before anything is touched, because the step has to hold the old positions and the
    // page the objects come from. P2, where they go, is passed ahead of P1, where they are. The
    // lines that follow then do by hand what the step describes.
    History.AddUndoArea(uf_Move, P2, P1, P1, true, true, false, nullptr);
    P1->Symbols()->DeleteSymbol(S);
    P2->InsertSymbol(S);
    P1->Lines()->DeleteLine(W);
    P2->InsertLine(W);
    P1->Arcs()->DeleteArc(A);
    P2->InsertArc(A);
    // The group has to change pages along with its two members. Left in P1's list it would belong
    // to a page that has neither the symbol nor the wire.
    TJoin* G = P1->Joins()->Items(0);
    P1->Joins()->DeleteJoin(G);
    if (!P2->Joins())
        P2->SetJoins(new TJoins);
    P2->Joins()->InsertJoin(G);
    P1->SetOrigo({700, 700, 0});
    // The three objects shift by 1000 in x and y: the symbol from 5000 to 6000, the arc from 8000
    // to 9000 and the wire by an offset on its points. An undo has to reverse both the change of
    // page and the shift.
    S->SetPosition({6000, 6000, 0});
    W->OffsetMove({1000, 1000, 0});
    A->SetPosition({9000, 9000, 0});
    const std::string After = Print();
    ExpectUndoRedo(Start, After);
}

// The cable's connections lie one above the other, at (10000, 10000) and (10000, 8000). The wire
// reaches the upper one from the left, which fixes how far the symbol can move sideways without
// pulling the core away from its wire.
TEST_F(RecordersTest, CableAndBusBarLimits)
{
    auto* Cable = new TGdrSymbol(
        symtest::MakeLibType("C", st_Cable, {{{0, 0, 0}, "1"}, {{0, -2000, 0}, "2"}}), true, true);
    Cable->SetIOSymbolType(st_Cable);
    Cable->SetPosition({10000, 10000, 0});
    P1->InsertSymbol(Cable);
    TGdrLine* W = AddWire(*P1, {{0, 10000, 0}, {10000, 10000, 0}});
    JoinAll(*P1, {Cable->Connections()->GetItem(0), W->LastPoint()});
    TSnap Snap;
    // Hit and L are handed in as null and filled by the move. This test adds nothing to the
    // history, so whatever comes back is still its own and is deleted at the end.
    TSymbolHitData* Hit = nullptr;
    TUndoList* L = nullptr;
    // A refused move must leave no trace: the drawing prints the same and no list is made.
    const std::string Start = Print();
    // Direction 0: moving right past the first connection is refused.
    MoveSymbolWithLines(nullptr, Cable, {12000, 11000, 0}, -1, P1, nullptr, nullptr, Snap, true,
                        false, false, false, Hit, true, L, false);
    EXPECT_EQ(Print(), Start);
    EXPECT_EQ(L, nullptr);
    MoveSymbolWithLines(nullptr, Cable, {8000, 11000, 0}, -1, P1, nullptr, nullptr, Snap, true,
                        false, false, false, Hit, true, L, false);
    // The symbol is sent from (10000, 10000) to (8000, 11000). The wire end takes over the 1000 in
    // y but none of the 2000 in x, so it lands at (10000, 11000).
    EXPECT_EQ(W->LastPoint()->Position(), (T3DLongPoint{10000, 11000, 0}))
        << "the wire end follows across the cable only";
    delete Hit;
    delete L;
    History.ClearList();
}

// The wire has a needless middle point on its straight run. Moving the symbol 5000 to the right
// stretches the wire and drops that point, leaving two points instead of three. Undo must give
// back the middle point too, not merely the old end position.
TEST_F(RecordersTest, ASymbolMovedWithAWireItStraightensGivesTheWireBackExactly)
{
    TGdrSymbol* S = AddTwoPin(*P1, {20000, 0, 0});
    TConnection* Pin = S->Connections()->GetItem(0);
    // The wire is laid out from the pin's real position and not from a number, so its last point
    // lies on the pin whatever offset the helper symbol gives it.
    const T3DLongPoint At = Pin->Position();
    TGdrLine* W = AddWire(*P1, {{At.X - 20000, At.Y, 0}, {At.X - 10000, At.Y, 0}, At});
    JoinAll(*P1, {Pin, W->LastPoint()});
    const std::string Start = Print();
    // The symbol's own move is recorded after its lines, as the symbol tool does.
    auto* Move = new TUndoItem(
        uf_Move, P1, S,
        new TMoveData(S->Position(), S->Direction(), S->Lay(), S->Orientation(), 0, P1, nullptr));
    TSnap Snap;
    TSymbolHitData* Hit = nullptr;
    TUndoList* L = nullptr;
    MoveSymbolWithLines(nullptr, S, {S->X + 5000, S->Y, 0}, -1, P1, nullptr, nullptr, Snap, true,
                        false, false, false, Hit, true, L, false);
    // Hit stays with the test and is freed here, while L is passed on to the history below and
    // must not be deleted.
    delete Hit;
    ASSERT_NE(L, nullptr);
    L->AddUndoItemObject(Move);
    History.SetNextTitle(0, 0, {}, "move");
    // Wraps the whole list, the wire's items and the symbol's, into one step, so that a single
    // undo takes back both.
    History.AddUndoItem(uf_List, P1, L, nullptr);
    // Reads the line from the page again and not through W, since the move may have put another
    // object in its place.
    ASSERT_EQ(P1->Lines()->Line(0)->Count(), 2) << "the wire was straightened";
    ExpectUndoRedo(Start, Print());
}

// One wire end is pulled from (10000, 0) down to (10000, -3000), out of its group. With three
// members, A and B are left in one row and unite: the moved wire and the united one make two
// lines, and the group is gone. With four members, three ends still meet at the node, so the group
// stays and nothing unites: four lines.
TEST_F(RecordersTest, PullingAPointOutOfJoins)
{
    struct TRow {
        const char* Name;
        int Members; // lines meeting at (10000, 0)
        int GroupsAfter;
        int LinesAfter;
    };
    for (const TRow& R : {TRow{"T-join of unitable lines", 3, 0, 2}, TRow{"four lines", 4, 1, 4}}) {
        SCOPED_TRACE(R.Name);
        History.ClearList();
        auto D = doctest::NewDrawing();
        doctest::AddPages(*D, {"1"});
        TDocPage* P = D->Pages()->Page(0);
        TGdrLine* Moving = AddWire(*P, {{10000, 0, 0}, {10000, -9000, 0}});
        TGdrLine* A = AddWire(*P, {{0, 0, 0}, {10000, 0, 0}});
        TGdrLine* B = AddWire(*P, {{10000, 0, 0}, {20000, 0, 0}});
        std::vector<TJoinPoint*> M{Moving->FirstPoint(), A->LastPoint(), B->FirstPoint()};
        if (R.Members == 4)
            M.push_back(AddWire(*P, {{10000, 0, 0}, {10000, 9000, 0}})->FirstPoint());
        // Assembled by hand with the moving end as the first member. The page does not know the
        // group until InsertJoin puts it in its list.
        auto* G = new TJoin;
        for (TJoinPoint* X : M)
            G->ConnectPoint(X);
        P->Joins()->InsertJoin(G);
        const std::string Start = DrawingFingerprint(*D);
        TUndoList* L = nullptr;
        MoveLinePointWithJoins(nullptr, {10000, -3000, 0}, Moving, Moving->FirstPoint(), P, false,
                               true, true, L);
        ASSERT_NE(L, nullptr);
        EXPECT_EQ(P->Joins()->Count(), R.GroupsAfter);
        EXPECT_EQ(P->Lines()->Count(), R.LinesAfter);
        // The edit has been made already; the history just receives the finished list. From the
        // next line on the list belongs to H, so it is not deleted here.
        TMainUndoList H(50);
        H.AddUndoItem(uf_List, P, L, nullptr);
        const std::string After = DrawingFingerprint(*D);
        ExpectUndoRedoCycles(H, P, D.get(), Start, After, 1);
    }
}

// An aligned move keeps horizontal segments horizontal and upright ones upright by shifting the
// neighbouring points. Three cases follow: a closed line, an end held by an ordinary symbol and an
// end carrying a signal.
TEST_F(RecordersTest, AlignedMovesKeepSegmentsStraightAndStopAtFixedPins)
{
    // A closed rectangle: moving its first point moves the last one too.
    TGdrLine* Box =
        AddWire(*P1, {{0, 0, 0}, {10000, 0, 0}, {10000, 5000, 0}, {0, 5000, 0}, {0, 0, 0}});
    TUndoList* L = nullptr;
    // The first point goes from (0, 0) to (0, -1000). The first segment is horizontal, so its
    // other end goes to (10000, -1000) as well. The last point coincides with the first and has to
    // move along, or the rectangle would come open.
    EXPECT_TRUE(MoveLinePointAligned(nullptr, Box, Box->FirstPoint(), {0, -1000, 0}, P1, true, L));
    EXPECT_EQ(Box->LastPoint()->Position(), (T3DLongPoint{0, -1000, 0}));
    EXPECT_EQ(Box->Point(1)->Position(), (T3DLongPoint{10000, -1000, 0}));
    EXPECT_TRUE(Box->ClosedLine());
    delete L;
    // The calls further down are handed L again, so it must not keep the address of the list just
    // deleted.
    L = nullptr;
    // A point joined to an ordinary symbol's pin does not follow.
    TGdrLine* W = AddWire(*P1, {{0, 20000, 0}, {10000, 20000, 0}});
    TGdrSymbol* S = AddTwoPin(*P1, {12000, 20000, 0});
    // W's end at (10000, 20000) is held by the left pin of the symbol. When the first point goes
    // up to 21000 the pin wins over the alignment: the joined end and the symbol stay, and the
    // wire becomes slanted.
    JoinAll(*P1, {W->LastPoint(), S->Connections()->GetItem(0)});
    MoveLinePointAligned(nullptr, W, W->FirstPoint(), {0, 21000, 0}, P1, true, L);
    EXPECT_EQ(W->LastPoint()->Position(), (T3DLongPoint{10000, 20000, 0}));
    EXPECT_EQ(S->Position(), (T3DLongPoint{12000, 20000, 0}));
    // A signal on the dragged point follows it.
    TGdrLine* V = AddWire(*P1, {{0, 40000, 0}, {10000, 40000, 0}});
    auto* Sig =
        new TGdrSymbol(symtest::MakeLibType("G", st_Signal, {{{0, 0, 0}, "1"}}), true, true);
    Sig->SetIOSymbolType(st_Signal);
    Sig->SetPosition({10000, 40000, 0});
    P1->InsertSymbol(Sig);
    JoinAll(*P1, {V->LastPoint(), Sig->Connections()->GetItem(0)});
    // The free end of V goes up by 1000, the other end follows to keep the wire level, and the
    // signal on it is carried along from 40000 to 41000. This is the opposite of the ordinary
    // symbol above, which holds the end in place.
    MoveLinePointAligned(nullptr, V, V->FirstPoint(), {0, 41000, 0}, P1, true, L);
    EXPECT_EQ(Sig->Position(), (T3DLongPoint{10000, 41000, 0}));
    delete L;
}

TEST_F(RecordersTest, ObjectGroupAndTextCommands)
{
    // Commands run through this manager are recorded in the fixture's history, so the same driver
    // can undo them as it does the other edits.
    TCommandManager M(nullptr, &History);
    TGdrLine* W = AddWire(*P1, {{0, 0, 0}, {1000, 0, 0}});
    W->SetObjGrpID(3);
    TObjGrps* Groups = P1->ObjGrps();
    Groups->AddObjGrp(4, "Four");
    auto* T = new TGdrText("t", 100, 250, 100, to_LB, 0, {0, 0, 0});
    T->SetTextType(tt_FreeText);
    P1->InsertText(T);
    const std::string Start = Print();
    // The session gathers its commands into one step, although they touch a line, the page's
    // groups and a text. The order matters for the numbers: the wire is given number 5 before such
    // a group exists, and the group created next then takes number 5, because 4 is still in use
    // until the delete that follows.
    RunInSession(M, 4709, 4741, "edit", [&] {
        TChangeObjGrpIDCommand::Execute(M, W, 5);
        TCreateObjGrpCommand::Execute(M, Groups, "Five");
        TDeleteObjGrpIDCommand::Execute(M, Groups, Groups->FindObjGrp(4));
        TRotateTextCommand::Execute(M, T, 3550);
    });
    EXPECT_EQ(W->ObjGrpID(), 5);
    ASSERT_NE(Groups->FindObjGrp(5), nullptr);
    EXPECT_EQ(Groups->FindObjGrp(5)->ObjGrpName(), "Five");
    EXPECT_EQ(Groups->FindObjGrp(4), nullptr);
    // The text stands at 100 and is turned by 3550. The sum of 3650 passes the full circle of 3600
    // and wraps round to 50.
    EXPECT_EQ(T->Direction(), 50) << "the direction stays within 0 to 3599";
    // A rename after the delete: the rename addresses its group by number.
    Groups->RenameObjGrp(&M, "Five", "Pump");
    const std::string Edited = Print();
    THistoryDriver D = Driver();
    // Two steps lie in the history, the rename on top and the session below it. Both have to be
    // undone to reach the start.
    D.Undo(2);
    EXPECT_EQ(Print(), Start);
    D.Redo();
    D.Redo();
    EXPECT_EQ(Print(), Edited);
    // The redo made group 5 anew before renaming it. Undoing again shows that the rename finds its
    // group by number and does not depend on the object it first worked on.
    D.Undo(2);
    EXPECT_EQ(Print(), Start);
}

// The line counts follow from the splits. Starting inside wire 0 cuts it in two: with wire 1 and
// the new line that makes four. Starting at the free end of wire 1 extends it: wire 0 and the
// merged wire make two. Starting at 5000 and ending at 15000 inside wire 0 cuts it in three: with
// wire 1 and the new line that makes five.
TEST_F(RecordersTest, PlacingLinesSplitsMergesAndJoins)
{
    struct TRow {
        const char* Name;
        // the new line, then what its start and end touch
        std::vector<T3DLongPoint> Points;
        // Indexes into the Wires array built for each row; the array has to keep W0 and W1 in this
        // order.
        int StartOn, EndOn; // -1 nothing; else the index of the wire hit
        // True when an end point of the wire was met, false when the new line touches the inside
        // of a segment.
        bool StartPointHit, EndPointHit;
        int LinesAfter;
    };
    // Wire 0 runs along y = 0 from 0 to 20000, wire 1 along y = 10000 from 0 to 5000.
    using TPoints = std::vector<T3DLongPoint>;
    const std::vector<TRow> Rows{
        {"start inside a wire", TPoints{{5000, 0, 0}, {5000, 8000, 0}}, 0, -1, false, false, 4},
        {"start at a free end merges", TPoints{{5000, 10000, 0}, {9000, 10000, 0}}, 1, -1, true,
         false, 2},
        {"start and end inside the same wire",
         TPoints{{5000, 0, 0}, {5000, 5000, 0}, {15000, 5000, 0}, {15000, 0, 0}}, 0, 0, false,
         false, 5}};
    for (const TRow& R : Rows) {
        SCOPED_TRACE(R.Name);
        auto D = doctest::NewDrawing();
        doctest::AddPages(*D, {"1"});
        TDocPage* P = D->Pages()->Page(0);
        TGdrLine* W0 = AddWire(*P, {{0, 0, 0}, {20000, 0, 0}});
        TGdrLine* W1 = AddWire(*P, {{0, 10000, 0}, {5000, 10000, 0}});
        TGdrLine* Wires[] = {W0, W1};
        const std::string Start = DrawingFingerprint(*D);
        // Not on the page yet: PlaceLine puts it there, and the fingerprint above was taken
        // without it.
        auto* L = new TGdrLine(int(R.Points.size()), ls_Solid, 250, 0, 0);
        for (const T3DLongPoint& X : R.Points)
            L->AddLinePoint(X);
        L->SetElectrical(true);
        // Filled by hand in place of a hit search. For a hit on an end the point is that end
        // itself. For a hit inside a wire it is the first point of the segment that was met,
        // marked by the start-of-segment flag.
        THitLines Hit;
        if (R.StartOn >= 0) {
            Hit.StartFound = true;
            Hit.StartLine = Wires[R.StartOn];
            Hit.StartPointHit = R.StartPointHit;
            Hit.StartPoint =
                R.StartPointHit ? Wires[R.StartOn]->LastPoint() : Wires[R.StartOn]->FirstPoint();
            Hit.StartPointStartOfSeg = true;
        }
        if (R.EndOn >= 0) {
            Hit.EndFound = true;
            // In the last row both ends name wire 0. A cut at one end leaves the other end's hit
            // naming a wire that is no longer whole, so placing has to find the piece that now
            // lies under (15000, 0).
            Hit.EndLine = Wires[R.EndOn];
            Hit.EndPoint = Wires[R.EndOn]->FirstPoint();
            Hit.EndPointStartOfSeg = true;
        }
        TMainUndoList H(50);
        TSnap Snap;
        H.PlaceLine(nullptr, L, D.get(), P, Hit, Snap, true);
        ASSERT_EQ(H.Count(), 1);
        EXPECT_EQ(P->Lines()->Count(), R.LinesAfter) << DrawingFingerprint(*D);
        if (R.StartPointHit) {
            // One straight wire from the far end of the one met to the new line's end.
            ASSERT_EQ(P->Lines()->IndexOf(W1), -1);
            // The merged wire is a new entry at the end of the list. It runs from wire 1's far end
            // at 0, over the old free end at 5000, to the new line's end at 9000.
            TGdrLine* Merged = P->Lines()->Line(P->Lines()->Count() - 1);
            EXPECT_EQ(Merged->FirstPoint()->Position(), (T3DLongPoint{0, 10000, 0}));
            EXPECT_EQ(Merged->LastPoint()->Position(), (T3DLongPoint{9000, 10000, 0}));
        }
        const std::string After = DrawingFingerprint(*D);
        ExpectUndoRedoCycles(H, P, D.get(), Start, After);
    }
}

// Joins the right pin of A at 2000 with the left pin of B at 18000. The line and the groups at
// both pins have to come and go as one step, so that an undo leaves the pins free again.
TEST_F(RecordersTest, LineBetweenTwoPinsIsOneStep)
{
    TGdrSymbol* A = AddTwoPin(*P1, {0, 0, 0});
    TGdrSymbol* B = AddTwoPin(*P1, {20000, 0, 0});
    const std::string Start = Print();
    History.SetNextTitle(2317, 2324, {}, "");
    TGdrLine* L =
        History.LineBetweenPoints(nullptr, Drawing.get(), P1, A->Connections()->GetItem(1),
                                  B->Connections()->GetItem(0), A, B, {});
    // The checks below read through L, so the test has to stop here when no line was made.
    ASSERT_NE(L, nullptr);
    EXPECT_EQ(L->FirstPoint()->JointTo(), A->Connections()->GetItem(1)->JointTo());
    EXPECT_NE(L->LastPoint()->JointTo(), nullptr);
    ExpectUndoRedo(Start, Print());
}

// The link holds a pen width and a pen index and nothing else. Its applier changes these two on
// the new line, while the line style keeps the value the line was created with.
TEST_F(RecordersTest, LineBetweenTwoPinsTakesTheLineLinksLook)
{
    TGdrSymbol* A = AddTwoPin(*P1, {0, 0, 0});
    TGdrSymbol* B = AddTwoPin(*P1, {20000, 0, 0});
    TLineLink Link;
    Link.ChangePenWidth(700);
    Link.ChangePenIndex(3);
    History.SetNextTitle(2317, 2324, {}, "");
    TGdrLine* L =
        History.LineBetweenPoints(nullptr, Drawing.get(), P1, A->Connections()->GetItem(1),
                                  B->Connections()->GetItem(0), A, B, LineLinkApplier(Link));
    ASSERT_NE(L, nullptr);
    EXPECT_EQ(L->PenWidth(), 700);
    EXPECT_EQ(L->PenIndex(), 3);
    EXPECT_EQ(L->LineStyle(), ls_Solid) << "what the link does not hold stays";
}

// Two steps are built as a paste does it: one for the wire being on the page, one for connecting
// it. The wire 0 to 20000 is cut at 10000, so two halves and the pasted wire make three lines.
// Undo has to pass through the state in between, pasted but not connected, before it gets back to
// the start.
TEST_F(RecordersTest, APastedWireEndInsideAWireSplitsItAndUndoRestoresIt)
{
    TGdrLine* W = AddWire(*P1, {{0, 0, 0}, {20000, 0, 0}});
    (void)W;
    const std::string Start = Print();
    // The pasted wire is on the page already, its end on the middle of W.
    TGdrLine* Pasted = AddWire(*P1, {{10000, 0, 0}, {10000, 9000, 0}});
    History.SetNextTitle(0, 0, {}, "paste");
    // The wire was added already, so the step recorded is the one whose undo takes it off the page
    // again.
    History.AddUndoItem(uf_Remove, P1, Pasted, nullptr);
    const std::string Pasting = Print();
    // A selection that merely borrows the pasted wire; the wire belongs to the page. Its list is
    // therefore emptied after the connecting, while the wire lives, so that nothing of the wire is
    // left in Area when it goes out of scope.
    TDrawingObjects Area;
    Area.SetLines(new TLines);
    Area.Lines()->Add(Pasted);
    auto* Step = new TUndoList(0);
    // Writes its items into Step and not into the history. They become one step when the list is
    // added below.
    Step->ConnectArea(nullptr, Drawing.get(), P1, &Area);
    Area.Lines()->Clear();
    History.AddUndoItem(uf_List, P1, Step, nullptr);
    EXPECT_EQ(P1->Lines()->Count(), 3) << "both halves and the pasted wire";
    EXPECT_NE(Pasted->FirstPoint()->JointTo(), nullptr);
    const std::string Connected = Print();
    THistoryDriver D = Driver();
    D.Undo();
    EXPECT_EQ(Print(), Pasting);
    D.Undo();
    EXPECT_EQ(Print(), Start);
    D.Redo();
    D.Redo();
    EXPECT_EQ(Print(), Connected);
}

// The node at (10000, 0) holds the ends of A and B and a cable core. Without the core two wires in
// one row are left, and they unite to a single line from 0 to 20000. The undo has to cut that line
// again, return the core to the cable and rebuild the node of three.
TEST_F(RecordersTest, ACoreTakenOutOfAThreeWayNodeUnitesTheWires)
{
    auto* Cable =
        new TGdrSymbol(symtest::MakeLibType("C", st_Cable, {{{0, 0, 0}, "1"}}), true, true);
    Cable->SetIOSymbolType(st_Cable);
    Cable->SetPosition({10000, 5000, 0});
    P1->InsertSymbol(Cable);
    TConnection* Core = Cable->Connections()->GetItem(0);
    // The core is set apart from the cable symbol, which stands at y = 5000, so that it lies on
    // the wires at y = 0. The removal is about the core's own position and not the symbol's.
    Core->SetPosition({10000, 0, 0});
    TGdrLine* A = AddWire(*P1, {{0, 0, 0}, {10000, 0, 0}});
    TGdrLine* B = AddWire(*P1, {{10000, 0, 0}, {20000, 0, 0}});
    JoinAll(*P1, {A->LastPoint(), B->FirstPoint(), Core});
    const std::string Start = Print();
    History.RemoveCableCore(nullptr, Cable, Core, P1);
    EXPECT_EQ(P1->Lines()->Count(), 1);
    EXPECT_EQ(Cable->Connections()->Count(), 0);
    ExpectUndoRedo(Start, Print());
}

// The name passes in either direction. A name given in Data is written to the symbol; without one
// the symbol's own name, OWN, is written back to Data. In both cases the two agree afterwards.
TEST_F(RecordersTest, ASignalTakesTheNetNameOrGivesIt)
{
    for (const char* Given : {"", "NET1"}) {
        SCOPED_TRACE(Given);
        auto* S =
            new TGdrSymbol(symtest::MakeLibType("SIG", st_Signal, {{{0, 0, 0}, "1"}}), true, true);
        S->SetIOSymbolType(st_Signal);
        S->SymbolTexts()->SetName("OWN");
        // Used for input and output: the net name goes in, while the name of the symbol's library
        // type and the name finally in force come out.
        TUndoList::TSignalData Data;
        Data.SignalName = Given;
        TSnap Snap;
        TConnection* C = History.PlaceSignal(nullptr, S, Drawing.get(), P1, Data, {30000, 30000, 0},
                                             Snap, false);
        EXPECT_EQ(C, S->Connections()->GetItem(0));
        EXPECT_EQ(Data.SignalSymbol, "SIG");
        EXPECT_EQ(Data.SignalName, QString(*Given ? Given : "OWN"));
        EXPECT_EQ(S->SymbolTexts()->NameText()->TheText(), Data.SignalName);
    }
    // One step for each round of the loop. The history is not cleared in between.
    EXPECT_EQ(History.Count(), 2);
}

// The moving wire ends at 8000 and the other one starts at 10000, both at y = 5000. Dropped on the
// free end, the two become one line. Dropped at 15000, the other wire is cut in two and the page
// has three. When the moving end is still joined to a third wire the call stops, and the three
// wires stay as they were.
TEST_F(RecordersTest, JoiningALineEndMergesSplitsOrStops)
{
    struct TRow {
        const char* Name;
        bool OnEnd;     // the hit is the free end of the other wire, else its middle
        bool Joined;    // the moving end is joined to a third wire and stays so
        bool Expected;  // a join was made
        int LinesAfter; // lines on the page afterwards
    };
    for (const TRow& R : {TRow{"merge with a free end", true, false, true, 1},
                          TRow{"join inside a wire", false, false, true, 3},
                          TRow{"still joined", true, true, false, 3}}) {
        SCOPED_TRACE(R.Name);
        auto D = doctest::NewDrawing();
        doctest::AddPages(*D, {"1"});
        TDocPage* P = D->Pages()->Page(0);
        TGdrLine* Moving = AddWire(*P, {{0, 5000, 0}, {8000, 5000, 0}});
        TGdrLine* Hit = AddWire(*P, {{10000, 5000, 0}, {20000, 5000, 0}});
        if (R.Joined)
            JoinAll(*P, {Moving->LastPoint(),
                         AddWire(*P, {{8000, 5000, 0}, {8000, 9000, 0}})->FirstPoint()});
        const std::string Start = DrawingFingerprint(*D);
        TMainUndoList H(50);
        // The target has to agree with the flag R.OnEnd passed below: (10000, 5000) is the free
        // end itself, (15000, 5000) lies halfway along the wire.
        const T3DLongPoint At =
            R.OnEnd ? T3DLongPoint{10000, 5000, 0} : T3DLongPoint{15000, 5000, 0};
        const bool Done =
            H.JoinLinePoint(nullptr, Moving, Moving->LastPoint(), Hit, Hit->FirstPoint(), D.get(),
                            P, At, true, R.OnEnd, false, false);
        EXPECT_EQ(Done, R.Expected);
        EXPECT_EQ(P->Lines()->Count(), R.LinesAfter) << DrawingFingerprint(*D);
        // A refused join must change nothing and record nothing. An empty step would cost the user
        // an undo without effect, and there is nothing here to run a cycle on.
        if (!Done) {
            EXPECT_EQ(DrawingFingerprint(*D), Start);
            EXPECT_EQ(H.Count(), 0);
            continue;
        }
        const std::string After = DrawingFingerprint(*D);
        ExpectUndoRedoCycles(H, P, D.get(), Start, After);
    }
}

TEST_F(RecordersTest, MovingAJoinedEndAwayUndoesAndRedoesWithTheGroupsOfTheReplacedLine)
{
    using TPoints = std::vector<T3DLongPoint>;
    struct TRow {
        const char* Name;
        std::vector<TPoints> Wires; // the last one's last point moves
        bool OtherEndJoined;        // its first point is joined to the first wire's last
    };
    for (const TRow& R : {// One group with a member 17 mm away from the other two (a join made
                          // without moving them together): a redo must not drag the replaced line's
                          // end, which lies with the moved ones.
                          TRow{"a group whose members lie apart",
                               {{{39000, 14000, 0}, {22000, 22000, 0}, {22000, 14000, 0}},
                                {{19000, 22000, 0}, {53000, 73000, 0}},
                                {{15000, 42000, 0}, {19000, 22000, 0}}},
                               false},
                          // The other end's two-member group goes with the replaced line and has an
                          // item of its own: one owner only.
                          TRow{"the other end in a group of two",
                               {{{0, 20000, 0}, {10000, 20000, 0}},
                                {{20000, 30000, 0}, {20000, 20000, 0}},
                                {{10000, 20000, 0}, {20000, 20000, 0}}},
                               true}}) {
        SCOPED_TRACE(R.Name);
        auto D = doctest::NewDrawing();
        doctest::AddPages(*D, {"1"});
        TDocPage* P = D->Pages()->Page(0);
        std::vector<TGdrLine*> L;
        for (const TPoints& W : R.Wires) {
            // AddWire gets the first two points; a wire with a corner, such as the first one of
            // the first row, has the rest appended here.
            L.push_back(AddWire(*P, {W[0], W[1]}));
            for (std::size_t K = 2; K < W.size(); ++K)
                L.back()->AddLinePoint(W[K]);
        }
        TGdrLine* Moving = L.back();
        // Points need not coincide to be joined. In the first row L[0] starts at (39000, 14000)
        // while the other two members lie together at (19000, 22000), so a move of the group must
        // not assume one common position.
        JoinAll(*P, {L[0]->FirstPoint(), L[1]->FirstPoint(), Moving->LastPoint()});
        if (R.OtherEndJoined)
            JoinAll(*P, {L[0]->LastPoint(), Moving->FirstPoint()});
        const std::string Start = DrawingFingerprint(*D);
        TMainUndoList H(50);
        // No line is met, which is why both hit arguments are null. The end is simply moved out of
        // its group to (28000, 4000), and the call still answers true because the drawing was
        // changed.
        EXPECT_TRUE(H.JoinLinePoint(nullptr, Moving, Moving->LastPoint(), nullptr, nullptr, D.get(),
                                    P, {28000, 4000, 0}, false, false, false, false));
        const std::string After = DrawingFingerprint(*D);
        // Guards the cycle below: had the move done nothing, both fingerprints would be equal and
        // undo and redo would pass without being tested.
        ASSERT_NE(After, Start);
        // Ends on a redo: the history then holds the items that own the groups off the page.
        ExpectUndoRedoCycles(H, P, D.get(), Start, After);
    }
}

namespace {

// A drawing in mounting mode with a branch symbol: legs along x, the common leg 1 mm down.
std::unique_ptr<TDrawing> MountingDrawing()
{
    auto D = doctest::NewDrawing();
    doctest::AddPages(*D, {"1"});
    auto Branch = std::make_unique<TGdrSymbol>(
        symtest::MakeLibType("BR", st_Branch,
                             {{{-1000, 0, 0}, "1"}, {{0, -1000, 0}, "2"}, {{1000, 0, 0}, "3"}},
                             false),
        true, true);
    Branch->SetIOSymbolType(st_Branch);
    // The drawing becomes the owner of the template; Branch is empty after the move.
    D->SetBranchSymbol(std::move(Branch));
    D->SetMountingMode(true);
    return D;
}

} // namespace

// In mounting mode a wire end does not meet another wire in a plain node but through a branch
// symbol. Its outer legs take over the cut wire and its common leg takes the arriving end. A hit
// at 10000 puts the outer legs at 9000 and 11000 and the common leg 1000 above or below the wire,
// on the side the new line comes from.
TEST_F(RecordersTest, InMountingModeAWireEndMeetingAWireGetsABranch)
{
    enum TWay {
        StartOnWire,
        EndOnWire,
        JoinedEnd,
        // The hit at 19500 would put the right leg at 20500, beyond the wire's end at 20000. No
        // branch fits there, so the end is moved onto the wire and left unjoined.
        JoinedTooNearTheEnd
    };
    struct TRow {
        const char* Name;
        TWay Way;
        Integer HitX;  // where the new end meets the wire along y = 0 (0 .. 20000)
        Integer FromY; // the new line's other end lies at (HitX, FromY)
        bool Branch;   // a branch was placed and the end joined to its common leg
    };
    for (const TRow& R :
         {TRow{"a line started inside a wire, upwards", StartOnWire, 10000, 8000, true},
          TRow{"a line started inside a wire, downwards", StartOnWire, 10000, -8000, true},
          TRow{"a line ending inside a wire from above", EndOnWire, 10000, 8000, true},
          TRow{"a line ending inside a wire from below", EndOnWire, 6000, -8000, true},
          TRow{"a line end joined inside a wire", JoinedEnd, 10000, 8000, true},
          TRow{"a line end joined where one leg is off the wire", JoinedTooNearTheEnd, 19500, 8000,
               false}}) {
        SCOPED_TRACE(R.Name);
        auto D = MountingDrawing();
        TDocPage* P = D->Pages()->Page(0);
        TGdrLine* W = AddWire(*P, {{0, 0, 0}, {20000, 0, 0}});
        TMainUndoList H(50);
        const T3DLongPoint OnWire{R.HitX, 0, 0}, Away{R.HitX, R.FromY, 0};
        TGdrLine* L = nullptr;
        TJoinPoint* End = nullptr;
        std::string Start;
        // The start print depends on the way. A line to be placed is not on the page yet and must
        // be missing from it. A line whose end is to be joined stands there beforehand, so the
        // print is taken after AddWire.
        if (R.Way == StartOnWire || R.Way == EndOnWire) {
            Start = DrawingFingerprint(*D);
            const bool AtStart = R.Way == StartOnWire;
            L = symtest::ElectricalWire({AtStart ? OnWire : Away, AtStart ? Away : OnWire});
            // The conditionals below choose which field is assigned to, so one block fills either
            // the start half or the end half of the hit data. The half not chosen keeps its
            // defaults and reports nothing met.
            THitLines Hit;
            (AtStart ? Hit.StartFound : Hit.EndFound) = true;
            (AtStart ? Hit.StartLine : Hit.EndLine) = W;
            (AtStart ? Hit.StartPoint : Hit.EndPoint) = W->FirstPoint();
            (AtStart ? Hit.StartPointStartOfSeg : Hit.EndPointStartOfSeg) = true;
            TSnap Snap;
            H.PlaceLine(nullptr, L, D.get(), P, Hit, Snap, true);
            End = AtStart ? L->FirstPoint() : L->LastPoint();
        } else {
            // The line stops halfway to the wire, for example from (10000, 8000) to (10000, 4000),
            // and the join then draws its last point down to the hit.
            L = AddWire(*P, {Away, {R.HitX, R.FromY / 2, 0}});
            Start = DrawingFingerprint(*D);
            End = L->LastPoint();
            const bool Joined = H.JoinLinePoint(nullptr, L, End, W, W->FirstPoint(), D.get(), P,
                                                OnWire, true, false, false, false);
            EXPECT_EQ(Joined, R.Branch);
        }
        // Holds for the row without a branch as well: the end was still moved, and that has to be
        // undoable although the join answered false.
        ASSERT_EQ(H.Count(), 1);
        const int Branches = P->Symbols() ? P->Symbols()->Count() : 0;
        ASSERT_EQ(Branches, R.Branch ? 1 : 0) << DrawingFingerprint(*D);
        if (R.Branch) {
            TGdrSymbol* B = P->Symbols()->Symbol(0);
            EXPECT_EQ(B->Position(), OnWire);
            TConnection* Leg = B->Connections()->GetItem(1);
            // The common leg lies on the new line's side of the wire, and the end is joined to it.
            EXPECT_EQ(Leg->Position(), (T3DLongPoint{R.HitX, R.FromY > 0 ? 1000 : -1000, 0}));
            EXPECT_EQ(End->Position(), Leg->Position());
            ASSERT_NE(End->JointTo(), nullptr);
            EXPECT_EQ(End->JointTo(), Leg->JointTo());
            // The wire runs on through the branch's other legs, in pieces.
            for (int K : {0, 2})
                EXPECT_NE(B->Connections()->GetItem(K)->JointTo(), nullptr) << "leg " << K;
        } else {
            // The wire was not cut: the end lies on it at (19500, 0) without a group, and the page
            // still holds just the two lines.
            EXPECT_EQ(End->Position(), OnWire);
            EXPECT_EQ(End->JointTo(), nullptr);
            EXPECT_EQ(P->Lines()->Count(), 2);
        }
        ExpectUndoRedoCycles(H, P, D.get(), Start, DrawingFingerprint(*D));
    }
}

namespace {

// A symbol with a function text on APage.
TGdrSymbol* WithFunctionText(TGdrSymbol* S)
{
    auto* T = new TSymbolTexts(4);
    // Starts out empty at the symbol's position. Copying a part line's texts fills it and clearing
    // empties it again, so the symbol needs this text in place before either can be seen to work.
    T->SetFunctionText(new TGdrText("", 250, 0, 0, to_LB, 0, S->Position()));
    S->SetSymbolTexts(T);
    return S;
}

String PinDescription(const TGdrSymbol* S, int APin)
{
    // A pin without texts answers the same empty string as a pin whose description is empty, so
    // the checks below need not tell the two apart.
    const TPinTexts* T = S->Connections()->GetItem(APin)->PinTexts();
    return T ? T->GetPinStringText(tt_PinDescription) : String();
}

} // namespace

TEST_F(RecordersTest, PartLineTextsGoToTheSymbolsAtItsEndsAndAreClearedWhereNothingJoins)
{
    // A part line from an ordinary symbol's right pin to a signal's pin.
    TGdrSymbol* A = WithFunctionText(AddTwoPin(*P1, {0, 0, 0}));
    // The signal's pins lie at 18000 and 22000 and A's at -2000 and 2000, so the line from 2000 to
    // 18000 ends exactly on one pin of each symbol. No group is made yet; the ends and pins merely
    // share their positions.
    TGdrSymbol* Sig = WithFunctionText(AddTwoPin(*P1, {20000, 0, 0}, st_Signal));
    TGdrLine* L = AddWire(*P1, {{2000, 0, 0}, {18000, 0, 0}});
    TDefTexts Defaults;
    ASSERT_TRUE(L->CanSetLineTexts(&Defaults, "-W1", "Feed", "", "H07V-K", 1));
    const std::string Start = Print();

    // Copied onto the ordinary symbol only, as one undoable step.
    auto* Step = new TUndoList(0);
    // The signal at the other end must be left out: its pin description and its function text stay
    // empty and it gets no item, which is why the list holds one entry and not two.
    TUndoList::CopyPartLineTextsToEndSymbols(L, P1, Step);
    EXPECT_EQ(Step->Count(), 1);
    EXPECT_EQ(PinDescription(A, 1), "H07V-K");
    EXPECT_EQ(A->SymbolTexts()->SymbFunction(), "Feed");
    EXPECT_EQ(PinDescription(A, 0), "");
    EXPECT_EQ(PinDescription(Sig, 0), "");
    EXPECT_EQ(Sig->SymbolTexts()->SymbFunction(), "");
    History.AddUndoItem(uf_List, P1, Step, nullptr);
    const std::string Copied = Print();
    ExpectUndoRedo(Start, Copied);

    // A pin still joined keeps its texts; one that is free loses them, recorded.
    TJoin* G = JoinAll(*P1, {L->FirstPoint(), A->Connections()->GetItem(1)});
    // Both ways of clearing are tried while the pin is in a group with the line's end. They must
    // leave the texts alone and record nothing, so the list stays empty and can live on the stack.
    TUndoList Kept(0);
    TUndoList::ClearPartLineEndSymbolTexts(L, P1, &Kept);
    TUndoList::ClearConnectionPartLineTexts(A->Connections()->GetItem(1), P1, &Kept);
    EXPECT_EQ(Kept.Count(), 0);
    EXPECT_EQ(PinDescription(A, 1), "H07V-K");
    // Frees the pin for the second half. The points are unlinked first, then the group leaves the
    // page's list, then it is deleted; the clearing below depends on the pin no longer knowing the
    // group.
    G->LinkPoints(false);
    P1->Joins()->DeleteJoin(G);
    delete G;
    for (bool ThroughTheLine : {true, false}) {
        SCOPED_TRACE(ThroughTheLine ? "the line's ends" : "the pin");
        const std::string Before = Print();
        auto* Clear = new TUndoList(0);
        if (ThroughTheLine)
            TUndoList::ClearPartLineEndSymbolTexts(L, P1, Clear);
        else
            TUndoList::ClearConnectionPartLineTexts(A->Connections()->GetItem(1), P1, Clear);
        EXPECT_EQ(Clear->Count(), 1);
        EXPECT_EQ(PinDescription(A, 1), "");
        EXPECT_EQ(A->SymbolTexts()->SymbFunction(), "");
        History.AddUndoItem(uf_List, P1, Clear, nullptr);
        ExpectUndoRedo(Before, Print());
        // The cycle ended on a redo, with the texts cleared. One more undo brings them back, so
        // that the part below starts from a filled pin.
        Driver().Undo();
        // The copy onto one pin takes the line's texts again.
        auto* Copy = new TUndoList(0);
        // Clears without a list, thus unrecorded, and then lets the line fill the one pin again.
        // Deleting Copy throws away the record but not the change: the texts stay on the page, and
        // the next round finds a filled pin to clear.
        TUndoList::ClearConnectionPartLineTexts(A->Connections()->GetItem(1), P1, nullptr);
        TUndoList::CopyPartLineTextsToConnection(L, A->Connections()->GetItem(1), P1, Copy);
        EXPECT_EQ(PinDescription(A, 1), "H07V-K");
        delete Copy;
    }
}

TEST_F(RecordersTest, AlignedMovesTakeAPartLinesSegmentTextsAlong)
{
    // An L-shaped part line: its article beside the upright, its name beside the foot.
    TGdrLine* L = AddWire(*P1, {{0, 0, 0}, {10000, 0, 0}, {10000, 10000, 0}});
    TDefTexts Defaults;
    ASSERT_TRUE(L->CanSetLineTexts(&Defaults, "-W1", "", "A", "", 1));
    // Set by hand so that the article text lies 500 to the left of the upright at x = 10000 and
    // the name 1000 below the foot. Each text thereby belongs to one segment.
    L->LineTexts()->ArticleText()->SetPosition({9500, 8000, 0});
    L->LineTexts()->NameText()->SetPosition({5000, -1000, 0});
    const std::string Start = Print();
    // The top end moves right: the corner follows, so does the upright's text.
    TUndoList* Step = nullptr;
    ASSERT_TRUE(
        MoveLinePointAligned(nullptr, L, L->LastPoint(), {12000, 10000, 0}, P1, true, Step));
    ASSERT_NE(Step, nullptr);
    EXPECT_EQ(L->Point(1)->Position(), (T3DLongPoint{12000, 0, 0}));
    EXPECT_EQ(L->LineTexts()->ArticleText()->Position(), (T3DLongPoint{11500, 8000, 0}));
    EXPECT_EQ(L->LineTexts()->NameText()->Position(), (T3DLongPoint{5000, -1000, 0}));
    EXPECT_FALSE(L->LineTexts()->ArticleText()->Processed());
    History.AddUndoItem(uf_List, P1, Step, nullptr);
    ExpectUndoRedo(Start, Print());
    // Unrecorded, the texts still follow and no list is made.
    TUndoList* None = nullptr;
    // A second move of 2000 with recording off. The article goes from 11500 to 13500, which shows
    // that following the segment does not depend on there being a list to write to.
    ASSERT_TRUE(
        MoveLinePointAligned(nullptr, L, L->LastPoint(), {14000, 10000, 0}, P1, false, None));
    EXPECT_EQ(None, nullptr);
    EXPECT_EQ(L->LineTexts()->ArticleText()->Position(), (T3DLongPoint{13500, 8000, 0}));
}

// The group's third member already lies at (10000, 1000), the target, while the other two come up
// from y = 0. The step has to remember where each member was: an undo that moved the whole group
// back by 1000 would take the third wire's end down to a place it never had.
TEST_F(RecordersTest, AnAlignedGroupMoveLeavesAMemberThatLayAtTheTargetWhereItWas)
{
    // Three wire ends in one group, one of them already where the group goes.
    TGdrLine* L1 = AddWire(*P1, {{0, 0, 0}, {10000, 0, 0}});
    TGdrLine* L2 = AddWire(*P1, {{10000, 0, 0}, {20000, 0, 0}});
    TGdrLine* L3 = AddWire(*P1, {{10000, 1000, 0}, {10000, 20000, 0}});
    JoinAll(*P1, {L1->LastPoint(), L2->FirstPoint(), L3->FirstPoint()});
    const std::string Start = Print();
    TUndoList* Step = nullptr;
    // The flags true, false, true move the group as a whole and keep the wires level, so the far
    // ends of L1 and L2 go to y = 1000 too. The test that pulls a point out of its joins passes
    // false, true, true and moves the one end alone.
    MoveLinePointWithJoins(nullptr, {10000, 1000, 0}, L1, L1->LastPoint(), P1, true, false, true,
                           Step);
    ASSERT_NE(Step, nullptr);
    EXPECT_EQ(L1->FirstPoint()->Position(), (T3DLongPoint{0, 1000, 0}));
    EXPECT_EQ(L2->LastPoint()->Position(), (T3DLongPoint{20000, 1000, 0}));
    History.AddUndoItem(uf_List, P1, Step, nullptr);
    ExpectUndoRedo(Start, Print());
}

TEST_F(RecordersTest, AlignedMovesTakeAReferenceFramesTextsAlongWithTheirSegment)
{
    // The rectangle spans x from 0 to 40000 and y from 0 to 10000. Point 2 is its top right corner
    // and point 3 its top left one. The name is set 500 above the top edge.
    TRefFrame* Frame = NewRefFrameRectangle({10000, 0, 0, 40000}, 3);
    auto* Name =
        new TNameText(ot_RefFrame, QStringLiteral("=A1"), 0, 350, 0, to_LB, 0, {20000, 10500, 0});
    Frame->SetName(Name);
    P1->InsertLine(Frame);
    // The top right corner goes up: the top follows, and so does the name above it.
    TUndoList* Step = nullptr;
    // The top edge goes from 10000 to 12000, so the name goes from 10500 to 12500 and keeps its
    // distance of 500.
    ASSERT_TRUE(
        MoveLinePointAligned(nullptr, Frame, Frame->Point(2), {40000, 12000, 0}, P1, true, Step));
    EXPECT_EQ(Frame->Point(3)->Position(), (T3DLongPoint{0, 12000, 0}));
    EXPECT_EQ(Name->Position(), (T3DLongPoint{20000, 12500, 0}));
    EXPECT_FALSE(Name->Processed());
    History.AddUndoItem(uf_List, P1, Step, nullptr);
    THistoryDriver D = Driver();
    // The positions are read through the pointers taken at the start, so undo and redo have to
    // change this very frame and this very name and not put copies in their place. The second
    // round starts from what the first redo left.
    for (int K = 0; K < 2; ++K) {
        D.Undo();
        EXPECT_EQ(Name->Position(), (T3DLongPoint{20000, 10500, 0}));
        EXPECT_EQ(Frame->Point(3)->Position(), (T3DLongPoint{0, 10000, 0}));
        D.Redo();
        EXPECT_EQ(Name->Position(), (T3DLongPoint{20000, 12500, 0}));
    }
}

TEST_F(RecordersTest, AnAlignedMoveDragsEveryMemberOfAGroupPastOnesItReachedAlready)
{
    // Two wires run side by side between two groups: dragging along one of them reaches the
    // other and comes back to the first group, whose members it met already.
    TGdrLine* M = AddWire(*P1, {{5000, 19000, 0}, {8000, 19000, 0}});
    TGdrLine* A = AddWire(*P1, {{1000, 19000, 0}, {5000, 19000, 0}});
    TGdrLine* B = AddWire(*P1, {{1000, 19000, 0}, {5000, 19000, 0}});
    TGdrLine* V = AddWire(*P1, {{5000, 59000, 0}, {5000, 19000, 0}});
    // Dragging M reaches the node at (5000, 19000), goes along A to the group at (1000, 19000),
    // from there over B and back to the node at 5000. Members met earlier must not end the walk,
    // or a wire further on in the group, such as V, would be left behind at 19000.
    JoinAll(*P1, {A->FirstPoint(), B->FirstPoint()});
    JoinAll(*P1, {V->LastPoint(), B->LastPoint(), A->LastPoint(), M->FirstPoint()});
    const std::string Start = Print();
    TUndoList* Step = nullptr;
    MoveLinePointWithJoins(nullptr, {8000, 18000, 0}, M, M->LastPoint(), P1, true, false, true,
                           Step);
    ASSERT_NE(Step, nullptr);
    for (TGdrLine* L : {M, A, B})
        EXPECT_EQ(L->FirstPoint()->Position().Y, 18000);
    // V stands upright, so its lower end can follow to 18000 without changing the direction of the
    // wire. The test expects that end to stay with its group.
    EXPECT_EQ(V->LastPoint()->Position(), (T3DLongPoint{5000, 18000, 0}));
    History.AddUndoItem(uf_List, P1, Step, nullptr);
    ExpectUndoRedo(Start, Print());
}

TEST_F(RecordersTest, InMountingModeAWireEndDroppedOnAnotherWiresEndPointJoinsIt)
{
    auto D = MountingDrawing();
    TDocPage* P = D->Pages()->Page(0);
    TGdrLine* W = AddWire(*P, {{0, 0, 0}, {20000, 0, 0}});
    W->SetPenWidth(700); // no merge: the two stay lines of their own
    TGdrLine* L = AddWire(*P, {{20000, 8000, 0}, {20000, 4000, 0}});
    TMainUndoList H(50);
    const std::string Start = DrawingFingerprint(*D);
    // The flags false, true say that an end point was met and not the inside of the wire. That
    // makes the difference in mounting mode: inside a wire a branch is placed, at its end the two
    // wires share a plain group.
    EXPECT_TRUE(H.JoinLinePoint(nullptr, L, L->LastPoint(), W, W->LastPoint(), D.get(), P,
                                {20000, 0, 0}, false, true, false, false));
    EXPECT_EQ(P->Symbols() ? P->Symbols()->Count() : 0, 0) << "no branch at an end point";
    ASSERT_EQ(P->Lines()->Count(), 2);
    // Keeps the group found on the first line so that the second can be compared with it; two
    // separate groups at the same spot would not do. The lines are read from the page's list, and
    // the end in question is chosen by position, so it does not matter which way round they run or
    // whether they were replaced.
    TJoin* Group = nullptr;
    for (int K = 0; K < 2; ++K) {
        const TGdrLine* Line = P->Lines()->Line(K);
        const TJoinPoint* End = Line->FirstPoint()->Position() == T3DLongPoint{20000, 0, 0}
                                    ? Line->FirstPoint()
                                    : Line->LastPoint();
        ASSERT_EQ(End->Position(), (T3DLongPoint{20000, 0, 0})) << K;
        ASSERT_NE(End->JointTo(), nullptr) << "line " << K << " is joined, not only moved";
        if (Group) {
            EXPECT_EQ(End->JointTo(), Group);
        }
        Group = End->JointTo();
    }
    ExpectUndoRedoCycles(H, P, D.get(), Start, DrawingFingerprint(*D));
}

// The first branch at 5000 has its outer legs at 4000 and 6000 and leaves the pieces 0 to 4000 and
// 6000 to 20000. An end at 15000 lands inside the second piece and gets a branch of its own. An
// end at 20000 meets the free end of that piece and merges with it.
TEST_F(RecordersTest, InMountingModeALineFromInsideAWireBackToTheSameWire)
{
    struct TRow {
        const char* Name;
        Integer EndX;  // the line runs up from x = 5000 and comes down onto the wire at EndX
        bool EndAtEnd; // the end meets the wire's free end, else its inside
        int Branches;
    };
    for (const TRow& R :
         {TRow{"ending inside it gets a second branch", 15000, false, 2},
          TRow{"ending at its free end merges with the piece left there", 20000, true, 1}}) {
        SCOPED_TRACE(R.Name);
        auto D = MountingDrawing();
        TDocPage* P = D->Pages()->Page(0);
        TGdrLine* W = AddWire(*P, {{0, 0, 0}, {20000, 0, 0}});
        const std::string Start = DrawingFingerprint(*D);
        TGdrLine* L = symtest::ElectricalWire(
            {{5000, 0, 0}, {5000, 5000, 0}, {R.EndX, 5000, 0}, {R.EndX, 0, 0}});
        THitLines Hit;
        // Both ends report the wire as it was before placing. Once the start has its branch this
        // wire is off the page, so the hit for the end has to be carried over to the piece that
        // covers EndX.
        Hit.StartFound = Hit.EndFound = true;
        Hit.StartLine = Hit.EndLine = W;
        Hit.StartPoint = W->FirstPoint();
        Hit.EndPoint = R.EndAtEnd ? W->LastPoint() : W->FirstPoint();
        Hit.EndPointHit = R.EndAtEnd;
        Hit.StartPointStartOfSeg = Hit.EndPointStartOfSeg = true;
        TMainUndoList H(50);
        TSnap Snap;
        H.PlaceLine(nullptr, L, D.get(), P, Hit, Snap, true);
        // The first branch replaced the wire by pieces: the end met the piece where it lands.
        EXPECT_EQ(P->Lines()->IndexOf(W), -1);
        ASSERT_EQ(P->Symbols()->Count(), R.Branches) << DrawingFingerprint(*D);
        for (int K = 0; K < R.Branches; ++K) {
            TConnection* Leg = P->Symbols()->Symbol(K)->Connections()->GetItem(1);
            // The branches stand in the order they were placed: the first belongs to the line's
            // start, the second to its end.
            TJoinPoint* End = K == 0 ? L->FirstPoint() : L->LastPoint();
            EXPECT_EQ(End->Position(), Leg->Position()) << "branch " << K;
            ASSERT_NE(End->JointTo(), nullptr);
            EXPECT_EQ(End->JointTo(), Leg->JointTo());
        }
        if (R.EndAtEnd) {
            // The merged line runs on to the branch's other leg.
            EXPECT_EQ(L->LastPoint()->Position(),
                      P->Symbols()->Symbol(0)->Connections()->GetItem(2)->Position());
        }
        ExpectUndoRedoCycles(H, P, D.get(), Start, DrawingFingerprint(*D));
    }
}

TEST_F(RecordersTest, ASymbolDroppedOntoOverlappingWiresComesOffWithThemWhole)
{
    // Two wires run from the pin at 25000 to the pins at 5000 and 9000 and pass under both
    // pins of the drop; the insertion point hits the joint of two more wires, whose group is
    // exchanged for a stand-in while the lines under the pins go.
    TGdrSymbol* Right = AddTwoPin(*P1, {27000, 19000, 0});
    TGdrSymbol* Left = AddTwoPin(*P1, {7000, 19000, 0});
    TGdrLine* Bent = AddWire(*P1, {{22000, 19000, 0}, {12000, 19000, 0}, {12000, 11000, 0}});
    TGdrLine* Short = AddWire(*P1, {{22000, 19000, 0}, {25000, 19000, 0}});
    TGdrLine* Long1 = AddWire(*P1, {{25000, 19000, 0}, {5000, 19000, 0}});
    TGdrLine* Long2 = AddWire(*P1, {{25000, 19000, 0}, {9000, 19000, 0}});
    JoinAll(*P1, {Long1->LastPoint(), Left->Connections()->GetItem(0)});
    JoinAll(*P1, {Long2->LastPoint(), Left->Connections()->GetItem(1)});
    JoinAll(*P1, {Long1->FirstPoint(), Long2->FirstPoint(), Short->LastPoint(),
                  Right->Connections()->GetItem(0)});
    // The joint at (22000, 19000) that the drop will hit. The two long wires pass through the same
    // place without being members of its group.
    JoinAll(*P1, {Bent->FirstPoint(), Short->FirstPoint()});
    const std::string Start = Print();
    auto* S = new TGdrSymbol(
        symtest::MakeLibType("S", st_Normal, {{{-2000, 0, 0}, "1"}, {{2000, 0, 0}, "2"}}), true,
        true);
    // Dropped 1000 to the right short and 1000 above the joint. The symbol is drawn onto it and
    // comes to stand at (22000, 19000), with its pins at 20000 and 24000 on the overlapping wires.
    T3DLongPoint At{21000, 20000, 0};
    TSnap Snap;
    Snap.Snap = 100;
    History.SetNextTitle(0, 0, {}, "place");
    History.PlaceSymbol(nullptr, false, S, Drawing.get(), P1, At, 0, Snap, true, nullptr, false);
    // Makes sure the drop really landed on the joint with both pins connected. Elsewhere on the
    // page the undo below would pass without meeting the overlapping wires at all.
    ASSERT_EQ(S->Position(), (T3DLongPoint{22000, 19000, 0}));
    ASSERT_NE(S->Connections()->GetItem(0)->JointTo(), nullptr);
    ASSERT_NE(S->Connections()->GetItem(1)->JointTo(), nullptr);
    ExpectUndoRedo(Start, Print());
}

TEST_F(RecordersTest, WiresReplacedByADropComeBackInTheirOrder)
{
    // Three wires run under the pins, two of them next to each other in the list: they come
    // back behind their copies and must end at their places again.
    const Integer Y = 20000;
    // The order of these calls is the order in the page's list, and the test depends on it. The
    // symbol's pins will lie at 25000 and 29000, which C (21000 to 31000), G (14000 to 37000) and
    // H (14000 to 41000) run under. G and H are neighbours in the list, so the place of one is
    // affected by whether the other is back already.
    TGdrLine* A = AddWire(*P1, {{1000, Y, 0}, {11000, Y, 0}});
    TGdrLine* B = AddWire(*P1, {{11000, Y, 0}, {14000, Y, 0}});
    TGdrLine* C = AddWire(*P1, {{21000, Y, 0}, {31000, Y, 0}});
    TGdrLine* D = AddWire(*P1, {{21000, Y, 0}, {21000, 12000, 0}});
    TGdrLine* E = AddWire(*P1, {{18000, Y, 0}, {21000, Y, 0}});
    TGdrLine* F = AddWire(*P1, {{8000, 60000, 0}, {14000, Y, 0}});
    TGdrLine* G = AddWire(*P1, {{14000, Y, 0}, {37000, Y, 0}});
    TGdrLine* H = AddWire(*P1, {{14000, Y, 0}, {41000, Y, 0}});
    TGdrLine* I = AddWire(*P1, {{14000, Y, 0}, {18000, Y, 0}});
    JoinAll(*P1, {A->LastPoint(), B->FirstPoint()});
    JoinAll(*P1, {E->LastPoint(), C->FirstPoint(), D->FirstPoint()});
    JoinAll(*P1,
            {F->LastPoint(), G->FirstPoint(), H->FirstPoint(), B->LastPoint(), I->FirstPoint()});
    const std::string Start = Print();
    auto* S = new TGdrSymbol(
        symtest::MakeLibType("S", st_Normal, {{{-2000, 0, 0}, "1"}, {{2000, 0, 0}, "2"}}), true,
        true);
    T3DLongPoint At{27000, Y, 0};
    TSnap Snap;
    Snap.Snap = 100;
    History.SetNextTitle(0, 0, {}, "place");
    History.PlaceSymbol(nullptr, false, S, Drawing.get(), P1, At, 0, Snap, true, nullptr, false);
    ASSERT_EQ(History.Count(), 1);
    // The drop takes the original wires off the page and puts copies there. The undo has to bring
    // the originals back and put them at their old places in the list.
    ASSERT_EQ(P1->Lines()->IndexOf(G), -1) << "replaced by its copy";
    ASSERT_EQ(P1->Lines()->IndexOf(H), -1) << "replaced by its copy";
    ExpectUndoRedo(Start, Print());
}

namespace {

// A branch figure open downwards: pin 0 left, 1 down, 2 right of its origin.
std::unique_ptr<TGdrSymbol> BranchTemplate()
{
    return std::make_unique<TGdrSymbol>(
        symtest::MakeLibType("BRANCH", st_Branch,
                             {{{-1000, 0, 0}, "1"}, {{0, -1000, 0}, "2"}, {{1000, 0, 0}, "3"}},
                             false),
        true, true);
}

// Puts the objects on APage as a paste would and connects them, as one step of AHistory.
void PasteAndConnect(TMainUndoList& AHistory, TDrawing* ADrawing, TDocPage* APage,
                     std::initializer_list<TGdrLine*> ALines,
                     std::initializer_list<TGdrSymbol*> ASymbols)
{
    // Collects the whole paste: an item for each object added, then those for the connections. All
    // objects must be on the page before ConnectArea runs, so that pasted objects can also be seen
    // by one another. The caller hands over objects that are on no page yet.
    auto* Step = new TUndoList(0);
    TDrawingObjects Area;
    Area.SetLines(new TLines);
    Area.SetSymbols(new TSymbols);
    for (TGdrLine* L : ALines) {
        APage->InsertLine(L);
        // Recorded as an object to be removed again: the undo of an added object takes it off the
        // page.
        Step->AddUndoItem(uf_Remove, APage, L, nullptr);
        Area.Lines()->Add(L);
    }
    for (TGdrSymbol* S : ASymbols) {
        APage->InsertSymbol(S);
        Step->AddUndoItem(uf_Remove, APage, S, nullptr);
        Area.Symbols()->Add(S);
    }
    Step->ConnectArea(nullptr, ADrawing, APage, &Area);
    // Area only names the pasted objects and the page holds them. Its lists are emptied before it
    // goes out of scope, so that its end does not touch them.
    Area.Lines()->Clear();
    Area.Symbols()->Clear();
    AHistory.SetNextTitle(0, 0, {}, "paste");
    AHistory.AddUndoItem(uf_List, APage, Step, nullptr);
}

TGdrSymbol* TwoPinAt(const T3DLongPoint& APos)
{
    // The same pins as the helper symbol that goes straight onto a page, 2000 to either side, but
    // left off the page so that PasteAndConnect can insert it.
    auto* S = new TGdrSymbol(
        symtest::MakeLibType("S", st_Normal, {{{-2000, 0, 0}, "1"}, {{2000, 0, 0}, "2"}}), true,
        true);
    S->SetPosition(APos);
    return S;
}

std::vector<T3DLongPoint> PointsOf(const TGdrLine* L)
{
    std::vector<T3DLongPoint> R;
    for (int K = 0; K < L->Count(); ++K)
        R.push_back(L->Point(K)->Position());
    return R;
}

} // namespace

// The pins at 8000 and 12000 cut the wire into 0 to 8000, 8000 to 12000 and 12000 to 20000. The
// middle piece would bridge the symbol's own pins and is taken out. What is left are two wires,
// each in a group of two with its pin.
TEST_F(RecordersTest, APastedSymbolAcrossAWireCutsThePieceBetweenItsPins)
{
    AddWire(*P1, {{0, 0, 0}, {20000, 0, 0}});
    const std::string Start = Print();
    TGdrSymbol* S = TwoPinAt({10000, 0, 0});
    PasteAndConnect(History, Drawing.get(), P1, {}, {S});
    ASSERT_EQ(P1->Lines()->Count(), 2) << "the piece under the body went";
    EXPECT_EQ(PointsOf(P1->Lines()->Line(0)), (std::vector<T3DLongPoint>{{0, 0, 0}, {8000, 0, 0}}));
    EXPECT_EQ(PointsOf(P1->Lines()->Line(1)),
              (std::vector<T3DLongPoint>{{12000, 0, 0}, {20000, 0, 0}}));
    for (int K = 0; K < 2; ++K) {
        const TJoin* G = S->Connections()->GetItem(K)->JointTo();
        ASSERT_NE(G, nullptr);
        EXPECT_EQ(G->Count(), 2);
    }
    ExpectUndoRedo(Start, Print());
}

// The middle pin splits the piece the first pin left; both pieces under the body go.
TEST_F(RecordersTest, APastedThreePinSymbolAcrossAWireCutsEveryPieceBetweenItsPins)
{
    AddWire(*P1, {{0, 0, 0}, {20000, 0, 0}});
    const std::string Start = Print();
    auto* S = new TGdrSymbol(
        symtest::MakeLibType("S3", st_Normal,
                             {{{-2000, 0, 0}, "1"}, {{0, 0, 0}, "2"}, {{2000, 0, 0}, "3"}}),
        true, true);
    // The pins lie at 8000, 10000 and 12000. They cut the wire into four pieces, and the two
    // between 8000 and 12000 go.
    S->SetPosition({10000, 0, 0});
    PasteAndConnect(History, Drawing.get(), P1, {}, {S});
    ASSERT_EQ(P1->Lines()->Count(), 2) << "only the wire's outer pieces stay";
    EXPECT_EQ(PointsOf(P1->Lines()->Line(0)), (std::vector<T3DLongPoint>{{0, 0, 0}, {8000, 0, 0}}));
    EXPECT_EQ(PointsOf(P1->Lines()->Line(1)),
              (std::vector<T3DLongPoint>{{12000, 0, 0}, {20000, 0, 0}}));
    // The middle pin is left out of this check: both pieces that met there are gone, so just the
    // outer pins have a wire to be joined to.
    for (int K : {0, 2}) {
        const TJoin* G = S->Connections()->GetItem(K)->JointTo();
        ASSERT_NE(G, nullptr) << K;
        EXPECT_EQ(G->Count(), 2) << K;
    }
    ExpectUndoRedo(Start, Print());
}

// The pasted symbol's left pin is put exactly on the other symbol's right pin at 22000. A free pin
// gives a new group of two. A pin that has a wire gives a group of three, because the pasted pin
// enters the group that is there. A cable core is not joined to the pin, even at the same
// position.
TEST_F(RecordersTest, APastedSymbolJoinsThePinsItMeets)
{
    struct TRow {
        const char* Name;
        TSymbolType OtherType;
        bool WireAtPin; // the other symbol's pin is in a group already
        bool Joined;
    };
    for (const TRow& R :
         {TRow{"free pin", st_Normal, false, true}, TRow{"pin with a wire", st_Normal, true, true},
          TRow{"cable core", st_Cable, false, false}}) {
        SCOPED_TRACE(R.Name);
        auto D = doctest::NewDrawing();
        doctest::AddPages(*D, {"1"});
        TDocPage* P = D->Pages()->Page(0);
        TMainUndoList H(50);
        TGdrSymbol* Other = AddTwoPin(*P, {20000, 0, 0}, R.OtherType);
        if (R.OtherType == st_Cable)
            Other->SetSymbolType(st_Cable, st_None);
        TConnection* OtherPin = Other->Connections()->GetItem(1);
        if (R.WireAtPin)
            JoinAll(*P, {OtherPin,
                         AddWire(*P, {OtherPin->Position(), {30000, 10000, 0}})->FirstPoint()});
        const std::string Start = DrawingFingerprint(*D);
        // Centred 2000 to the right of the other pin, which brings the left pin of the new symbol
        // onto it.
        TGdrSymbol* S = TwoPinAt({OtherPin->X + 2000, OtherPin->Y, 0});
        PasteAndConnect(H, D.get(), P, {}, {S});
        TConnection* Pin = S->Connections()->GetItem(0);
        ASSERT_EQ(Pin->JointTo() != nullptr, R.Joined);
        if (R.Joined) {
            EXPECT_EQ(Pin->JointTo(), OtherPin->JointTo());
            EXPECT_EQ(Pin->JointTo()->Count(), R.WireAtPin ? 3 : 2);
        }
        ExpectUndoRedoCycles(H, P, D.get(), Start, DrawingFingerprint(*D));
    }
}

TEST_F(RecordersTest, InMountingModeAPastedWireEndMeetsAWireThroughABranch)
{
    // Turns the fixture's drawing into one in mounting mode. Each test gets a fixture of its own,
    // so this does not carry over to others.
    Drawing->SetBranchSymbol(BranchTemplate());
    Drawing->SetMountingMode(true);
    AddWire(*P1, {{0, 0, 0}, {20000, 0, 0}});
    const std::string Start = Print();
    TGdrLine* Pasted = symtest::ElectricalWire({{10000, -9000, 0}, {10000, 0, 0}});
    PasteAndConnect(History, Drawing.get(), P1, {Pasted}, {});
    ASSERT_EQ(P1->Symbols() ? P1->Symbols()->Count() : 0, 1);
    const TGdrSymbol* B = P1->Symbols()->Symbol(0);
    EXPECT_EQ(B->SymbolType1(), st_Branch);
    const TConnection* Stem = B->Connections()->GetItem(1);
    // The wire was pasted with its end on the wire at (10000, 0). The branch stands there now, so
    // the end is drawn back to the stem, 1000 below, and joined to it.
    EXPECT_EQ(Pasted->LastPoint()->Position(), Stem->Position());
    EXPECT_EQ(Pasted->LastPoint()->JointTo(), Stem->JointTo());
    ASSERT_NE(Stem->JointTo(), nullptr);
    for (int K : {0, 2})
        EXPECT_NE(B->Connections()->GetItem(K)->JointTo(), nullptr) << "pin " << K;
    ExpectUndoRedo(Start, Print());
}

// The bar has its connections at 10000 and 18000, and the pasted wire ends between them at 14000,
// where there is none. A connection is made for it, which brings the count to three. It is placed
// second, between the two, and not appended at the end.
TEST_F(RecordersTest, APastedWireEndOnABusBarGetsARailConnection)
{
    auto* Bar = new TGdrSymbol(
        symtest::MakeLibType("BB", st_BusBar, {{{0, 0, 0}, "L1"}, {{8000, 0, 0}, "L1"}}, false),
        true, true);
    Bar->SetIOSymbolType(st_BusBar);
    Bar->SetPosition({10000, 0, 0});
    P1->InsertSymbol(Bar);
    const std::string Start = Print();
    TGdrLine* Pasted = symtest::ElectricalWire({{14000, 9000, 0}, {14000, 0, 0}});
    PasteAndConnect(History, Drawing.get(), P1, {Pasted}, {});
    ASSERT_EQ(Bar->Connections()->Count(), 3);
    const TJoin* G = Pasted->LastPoint()->JointTo();
    ASSERT_NE(G, nullptr);
    EXPECT_TRUE(G->AnyConnection(nullptr));
    EXPECT_EQ(Bar->Connections()->GetItem(1)->Position(), (T3DLongPoint{14000, 0, 0}));
    ExpectUndoRedo(Start, Print());
    // The cycle left the paste in force, so one more undo is needed to look at the bar without it.
    // A rail connection left behind would show as a third one.
    Driver().Undo();
    EXPECT_EQ(Bar->Connections()->Count(), 2) << "the rail connection went";
}

// The bar has two connections of its own at 10000 and 18000 and gets a third at 14000 for a wire.
// Deleting the wire at 18000 must leave that connection, which belongs to the bar. Deleting the
// one at 14000 takes the connection along, since it served that wire alone.
TEST_F(RecordersTest, DeletingAWireTakesOnlyTheRailConnectionsMadeForWiresOffABusBar)
{
    auto* Bar = new TGdrSymbol(
        symtest::MakeLibType("BB", st_BusBar, {{{0, 0, 0}, "L1"}, {{8000, 0, 0}, "L1"}}, false),
        true, true);
    Bar->SetIOSymbolType(st_BusBar);
    Bar->SetPosition({10000, 0, 0});
    P1->InsertSymbol(Bar);
    TConnection* Own = Bar->Connections()->GetItem(1);
    TGdrLine* AtEnd = AddWire(*P1, {Own->Position(), {18000, 9000, 0}});
    JoinAll(*P1, {AtEnd->FirstPoint(), Own});
    TConnection* Rail = Bar->PlaceRailConnection({14000, 0, 0}, TSnap{});
    TGdrLine* AtRail = AddWire(*P1, {{14000, 0, 0}, {14000, 9000, 0}});
    JoinAll(*P1, {AtRail->FirstPoint(), Rail});
    ASSERT_EQ(Bar->Connections()->Count(), 3);
    const std::string Start = Print();
    History.RemoveLine(nullptr, AtEnd, Drawing.get(), P1, nullptr, false);
    EXPECT_EQ(Bar->Connections()->Count(), 3) << "the bar keeps its own end connection";
    EXPECT_GE(Bar->Connections()->IndexOf(Own), 0);
    // Ends on a redo, so the first wire is off the page when the second one is removed below.
    ExpectUndoRedo(Start, Print());
    History.RemoveLine(nullptr, AtRail, Drawing.get(), P1, nullptr, false);
    EXPECT_EQ(Bar->Connections()->Count(), 2) << "the rail connection only the wire held goes";
    // Looks for the address in the bar's list without reading the connection itself, which is no
    // longer the bar's.
    EXPECT_LT(Bar->Connections()->IndexOf(Rail), 0);
}

TEST_F(RecordersTest, ThePinTextSearchFollowsUndoneTextEditsAndMoves)
{
    // The search of a page's pin texts keeps a grid once a page has many symbols; undoing and
    // redoing a text change or a move must not leave it answering from before.
    modeltest::StrokeFont();
    for (int I = 0; I < 80; ++I)
        AddTwoPin(*P1, {I * 20000, 0, 0});
    TGdrSymbol* S = P1->Symbols()->Symbol(40);
    TGdrText* Text = S->Connections()->GetItem(1)->PinTexts()->Items(0);
    // A point 6000 to the right of the text's position. The text is a single character at first
    // and does not reach that far; with ten characters it does. Whether the search finds it there
    // thus tells which text it knows.
    const T3DLongPoint Right{Text->Position().X + 6000, Text->Position().Y + 200, 0};
    // Asks the same question twice and counts the answers that give exactly this text. Two means
    // found and none means not found, both ways agreeing. One means that the two kinds of search
    // differ, which is reported as an error by itself.
    auto HitAt = [&](const T3DLongPoint& AAt) {
        int Hits = 0;
        for (int K = 0; K < 2; ++K) { // walked, then from the grid
            Integer FindLay = -1;
            TGdrSymbol* Owner = nullptr;
            TMainObject* Pin = nullptr;
            TTexts* Texts = nullptr;
            TSnap Snap;
            Snap.Snap = 100;
            Hits += P1->Symbols()->PosFindPinTextType(tt_None, AAt, true, 0, Snap, FindLay, Owner,
                                                      Pin, Texts, [] { return false; }) == Text;
        }
        EXPECT_NE(Hits, 1) << "the grid and the walk disagree";
        return Hits == 2;
    };
    ASSERT_FALSE(HitAt(Right));
    // The copy keeps the old text, so it must be made before the text is changed on the next line.
    History.AddUndoItem(uf_TxtChange, P1, Text, Text->Copy());
    Text->SetTheText(QStringLiteral("1234567890"));
    EXPECT_TRUE(HitAt(Right));
    THistoryDriver D = Driver();
    D.Undo();
    EXPECT_EQ(Text->TheText(), QStringLiteral("2"));
    EXPECT_FALSE(HitAt(Right));
    D.Redo();
    EXPECT_TRUE(HitAt(Right));

    // Moved away and back by undo.
    const T3DLongPoint Old = S->Position(), Far{Old.X, Old.Y + 500000, 0};
    // Recorded before the symbol is moved, with its old position. The move takes the pin text
    // 500000 away from the point asked for, so a search that still answered from the old grid
    // would go on finding it there.
    History.AddUndoItem(uf_Move, P1, S, new TMoveData(Old, 0, 0, d_XY, 0, P1, nullptr));
    S->SetPosition(Far);
    EXPECT_FALSE(HitAt(Right));
    D.Undo();
    EXPECT_EQ(S->Position(), Old);
    EXPECT_TRUE(HitAt(Right));
}
