/*
 * Checks how lines are joined, split, cleaned up, united, copied and searched, by building small
 * lists and comparing positions, groups and counts after a call. The LinesTest fixture holds one
 * list of lines and one set of groups; tests that loop over cases build fresh ones for each case,
 * so nothing carries over. Groups hold pointers to points, and some tests put points from their
 * own stack into them. Those tests call LinkPoints(false) before they return, because the
 * fixture's groups outlive the stack points. Two tests compare a fast way with a plain one on
 * pseudo-random pages from fixed seeds.
 */
#include "LineTestSupport.h"

#include "model/Arcs.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

using namespace linetest;

namespace {

struct LinesTest : ::testing::Test {
    // The body runs before the members are destroyed, so the groups are deleted while the points
    // of Lines still exist.
    ~LinesTest() override { delete Joins; }
    // The list takes the line over, and the returned pointer is for looking at it and changing it.
    // A test must not delete it unless ExchangeLines has taken it out of the list.
    TGdrLine* Add(std::initializer_list<std::pair<Integer, Integer>> APoints, Byte ALay = 0)
    {
        TGdrLine* L = MakeLine(APoints);
        L->SetLay(ALay);
        Lines.InsertLine(L);
        return L;
    }
    // The members of a point's group by their spots, in group order.
    std::vector<const TJoinPoint*> Members(const TJoinPoint* P) const
    {
        // Null and an unjoined point both give an empty result, so expecting a size also checks
        // that there is a group at all.
        std::vector<const TJoinPoint*> R;
        if (P && P->JointTo())
            for (int I = 0; I < P->JointTo()->Count(); ++I)
                R.push_back(P->JointTo()->Items(I));
        return R;
    }
    TLines Lines;
    TJoins* Joins = new TJoins;
};

} // namespace

TEST_F(LinesTest, JoinPointsAndSplitSplitsAWireAtAnInteriorPoint)
{
    TGdrLine* W = Add({{0, 0}, {10000, 0}, {20000, 0}});
    TGdrLine* M = Add({{10000, 10000}, {10000, 0}});
    TJoinPoint* Hit = W->Point(1);
    // The last two arguments say that the hit point starts its segment and that a point, not the
    // inside of a segment, was hit. W is cut at (10000, 0), so that spot needs two points: Hit
    // ends W and a new one starts the piece. With M's end that makes the three members checked
    // below.
    TGdrLine* Piece = JoinPointsAndSplit(M, W, &Lines, Joins, M->LastPoint(), Hit, true, true);
    ASSERT_NE(Piece, nullptr);
    EXPECT_EQ(Lines.Count(), 3);
    EXPECT_EQ(Lines.Line(2), Piece);
    EXPECT_EQ(Positions(W), XY({{0, 0}, {10000, 0}}));
    EXPECT_EQ(Positions(Piece), XY({{10000, 0}, {20000, 0}}));
    EXPECT_EQ(W->LastPoint(), Hit); // the hit wire keeps the part with the segment start
    ASSERT_EQ(Joins->Count(), 1);
    const TJoin* G = Joins->Items(0);
    EXPECT_EQ(G->Count(), 3);
    const std::pair<const char*, const TJoinPoint*> Joined[] = {
        {"joining end", M->LastPoint()}, {"hit point", Hit}, {"piece start", Piece->FirstPoint()}};
    for (const auto& [Name, P] : Joined)
        EXPECT_EQ(P->JointTo(), G) << Name;
    // An end of the hit wire is joined without a split.
    TGdrLine* N = Add({{20000, 5000}, {20000, 0}});
    EXPECT_EQ(
        JoinPointsAndSplit(N, Piece, &Lines, Joins, N->LastPoint(), Piece->LastPoint(), true, true),
        nullptr);
    EXPECT_EQ(Lines.Count(), 4);
    EXPECT_EQ(Members(N->LastPoint()).size(), 2u);
}

// A hit inside a segment is named by one of the segment's two ends plus a flag telling which end
// it is. Both ways of naming it must give the same cut and the same group.
TEST_F(LinesTest, JoinPointsAndSplitInsideASegmentFromEitherEnd)
{
    for (bool StartOfSeg : {true, false}) {
        SCOPED_TRACE(StartOfSeg ? "from the segment's start" : "from the segment's end");
        TLines L2;
        TJoins J2;
        TGdrLine* W = MakeLine({{0, 0}, {20000, 0}});
        TGdrLine* M = MakeLine({{5000, 5000}, {5000, 0}});
        L2.InsertLine(W);
        L2.InsertLine(M);
        TJoinPoint* Target = StartOfSeg ? W->FirstPoint() : W->LastPoint();
        // The last argument is false, so Target only names the segment and the cut falls where M
        // ends. At (5000, 0) the wire from 0 to 20000 becomes 0 to 5000 and 5000 to 20000, with W
        // keeping the first part in both passes.
        TGdrLine* Piece =
            JoinPointsAndSplit(M, W, &L2, &J2, M->LastPoint(), Target, StartOfSeg, false);
        ASSERT_NE(Piece, nullptr) << StartOfSeg;
        EXPECT_EQ(Positions(W), XY({{0, 0}, {5000, 0}}));
        EXPECT_EQ(Positions(Piece), XY({{5000, 0}, {20000, 0}}));
        EXPECT_EQ(Members(M->LastPoint()).size(), 3u);
        EXPECT_EQ(W->LastPoint()->JointTo(), M->LastPoint()->JointTo());
        EXPECT_EQ(Piece->FirstPoint()->JointTo(), M->LastPoint()->JointTo());
        // W's far end took no part in the cut and must stay without a group, also when the hit was
        // given from the other end.
        EXPECT_EQ(W->FirstPoint()->JointTo(), nullptr);
    }
}

TEST_F(LinesTest, JoinPointsAndSplitSplitsTheJoiningLineAtItsInteriorPoint)
{
    TGdrLine* M = Add({{0, 5000}, {0, 0}, {0, -5000}});
    TGdrLine* W = Add({{0, 0}, {10000, 0}});
    TJoinPoint* P = M->Point(1);
    // The result reports only a split of the hit line. Here W is met at its first point and stays
    // whole, so null comes back although M was cut and the list grew from two lines to three.
    EXPECT_EQ(JoinPointsAndSplit(M, W, &Lines, Joins, P, W->FirstPoint(), true, true), nullptr);
    EXPECT_EQ(Lines.Count(), 3);
    EXPECT_EQ(Positions(M), XY({{0, 5000}, {0, 0}}));
    EXPECT_EQ(Positions(Lines.Line(2)), XY({{0, 0}, {0, -5000}}));
    // The group holds P, which now ends M, the start of M's new piece and W's first point.
    EXPECT_EQ(Members(P).size(), 3u);
}

// These points belong to no line, so null is passed for both lines; joining then works on the
// groups alone.
TEST_F(LinesTest, JoinPointsAndSplitMergesGroupsAndRefusesFixedPoints)
{
    TJoinPoint A({0, 0, 0}, 0), B({0, 0, 0}, 0), C({0, 0, 0}, 0), D({0, 0, 0}, 0);
    Joins->CreateAndConnectPoint(&A);
    Joins->Items(0)->ConnectPoint(&B);
    Joins->CreateAndConnectPoint(&C);
    Joins->Items(1)->ConnectPoint(&D);
    // A stands for the group {A, B} and C for {C, D}. Joining A with C must bring over the other
    // members too, so D ends up in a group of four and only one group is left.
    EXPECT_EQ(JoinPointsAndSplit(nullptr, nullptr, &Lines, Joins, &A, &C, true, true), nullptr);
    EXPECT_EQ(Joins->Count(), 1);
    EXPECT_EQ(Members(&D).size(), 4u);

    TJoinPoint Fixed({0, 0, 0}, sp_FixPoint), Free({0, 0, 0}, 0);
    // A point with sp_FixPoint refuses the join, and the refusal leaves the free point untouched,
    // without a group of its own.
    EXPECT_EQ(JoinPointsAndSplit(nullptr, nullptr, &Lines, Joins, &Free, &Fixed, true, true),
              nullptr);
    EXPECT_EQ(Free.JointTo(), nullptr);
    // A missing set of groups is reported by an exception here, unlike in CompareAndJoinPoints,
    // which makes the set when it needs one.
    EXPECT_THROW(JoinPointsAndSplit(nullptr, nullptr, &Lines, nullptr, &Free, &A, true, true),
                 EInvalidOperation);
    Joins->Items(0)->LinkPoints(false);
}

TEST_F(LinesTest, CompareAndJoinPointsNeedsOneSpotOnOneLayer)
{
    TGdrLine* A = Add({{0, 0}, {1000, 0}}, 1);
    TGdrLine* B = Add({{1000, 0}, {1000, 1000}}, 2);
    // Passed by reference and filled at the first real join, so it staying null proves that a
    // refused pair made nothing. The test owns the result and deletes it.
    TJoins* Made = nullptr;
    // The same spot, but layers 1 and 2: no join.
    CompareAndJoinPoints(A->LastPoint(), B->FirstPoint(), 1, 2, A, B, &Lines, Made);
    EXPECT_EQ(Made, nullptr);
    // The same layer, but (1000, 0) against (1000, 1000): no join.
    CompareAndJoinPoints(A->LastPoint(), B->LastPoint(), 1, 1, A, B, &Lines, Made);
    EXPECT_EQ(Made, nullptr);
    // The layers compared are the ones passed in, not those of the lines: B lies on layer 2, yet
    // giving 1 twice joins it.
    CompareAndJoinPoints(A->LastPoint(), B->FirstPoint(), 1, 1, A, B, &Lines, Made);
    ASSERT_NE(Made, nullptr);
    EXPECT_EQ(Made->Count(), 1);
    EXPECT_EQ(A->LastPoint()->JointTo(), B->FirstPoint()->JointTo());
    // Two points that are joined already stay as they are.
    TJoinPoint Pin({1000, 0, 0}, 0);
    Made->CreateAndConnectPoint(&Pin);
    TJoinPoint Other({1000, 0, 0}, 0);
    Made->Items(1)->ConnectPoint(&Other);
    // Both points lie at (1000, 0) but are in different groups. The two groups must not be merged,
    // unlike in JoinPointsAndSplit, so the count stays 2.
    CompareAndJoinPoints(A->LastPoint(), &Pin, 1, 1, A, nullptr, &Lines, Made);
    EXPECT_EQ(Made->Count(), 2);
    Made->Items(1)->LinkPoints(false);
    delete Made;
}

// A selected point stands for the segment that starts at it. RemoveLine takes those segments out
// and keeps each unbroken run of the others as a line of its own, returning how many runs are
// left.
TEST_F(LinesTest, RemoveLineKeepsTheStretchesOfUnselectedSegments)
{
    struct TCase {
        std::vector<int> Selected; // the points whose segment goes
        int Result;
        std::vector<std::vector<T3DLongPoint>> Pieces;
    } Cases[] = {
        {{1}, 2, {XY({{0, 0}, {1, 0}}), XY({{2, 0}, {3, 0}, {4, 0}})}},
        {{0}, 1, {XY({{1, 0}, {2, 0}, {3, 0}, {4, 0}})}},
        {{3, 4}, 1, {XY({{0, 0}, {1, 0}, {2, 0}, {3, 0}})}}, // the last point starts nothing
        {{0, 2}, 2, {XY({{1, 0}, {2, 0}}), XY({{3, 0}, {4, 0}})}},
        {{0, 1, 2, 3, 4}, 0, {}},
        {{}, -1, {}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE("selected " + testing::PrintToString(C.Selected));
        TLines L2;
        TJoins J2;
        // An unrelated line in front must keep its place and its index 0, so the pieces are looked
        // up from index 1.
        TGdrLine* Keep = MakeLine({{9, 9}, {9, 8}});
        L2.InsertLine(Keep);
        TGdrLine* L = MakeLine({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
        L2.InsertLine(L);
        // The far ends are joined to a pin each; a freed end must leave its group.
        TJoinPoint PinA({0, 0, 0}, 0), PinB({4, 0, 0}, 0);
        J2.CreateAndConnectPoint(&PinA);
        J2.Items(0)->ConnectPoint(L->FirstPoint());
        J2.CreateAndConnectPoint(&PinB);
        J2.Items(1)->ConnectPoint(L->LastPoint());
        for (int I : C.Selected)
            L->Point(I)->SetSegSel(true);
        EXPECT_EQ(L2.RemoveLine(nullptr, false, L, &J2), C.Result);
        ASSERT_EQ(L2.Count(), 1 + int(C.Pieces.size()));
        EXPECT_EQ(L2.Line(0), Keep);
        for (std::size_t K = 0; K < C.Pieces.size(); ++K)
            EXPECT_EQ(Positions(L2.Line(int(K) + 1)), C.Pieces[K]) << "piece " << K;
        // The first end survives only if the first piece still begins at the origin. For {0, 2}
        // the pieces begin at 1 and 3, so PinA must be free.
        const bool FirstKept = !C.Pieces.empty() && C.Pieces.front().front() == T3DLongPoint{};
        const bool LastKept =
            !C.Pieces.empty() && C.Pieces.back().back() == (T3DLongPoint{4, 0, 0});
        // Each pin shared its group with just one line end. When that end leaves, a group of one
        // makes no sense, so the pin too must have lost its group.
        EXPECT_EQ(PinA.JointTo() != nullptr, FirstKept);
        EXPECT_EQ(PinB.JointTo() != nullptr, LastKept);
        for (int I = 0; I < J2.Count(); ++I)
            J2.Items(I)->LinkPoints(false);
    }
}

// A blind end is an outer segment that has no length or runs back over its neighbour. Such ends
// are dropped from both sides of the line, and a line with no length left is removed from the
// list.
TEST_F(LinesTest, RemoveBlindsDropsEndsThatGoNowhere)
{
    struct TCase {
        const char* What;
        std::vector<std::pair<Integer, Integer>> Points;
        std::vector<T3DLongPoint> After; // empty: the line went
    } Cases[] = {
        {"repeated end", {{0, 0}, {1000, 0}, {1000, 0}}, XY({{0, 0}, {1000, 0}})},
        {"turns back inside", {{0, 0}, {1000, 0}, {400, 0}}, XY({{0, 0}, {1000, 0}})},
        {"turns back at both ends",
         {{600, 0}, {0, 0}, {1000, 0}, {400, 0}},
         XY({{0, 0}, {1000, 0}})},
        {"turns back beyond the start",
         {{0, 0}, {1000, 0}, {-500, 0}},
         XY({{1000, 0}, {-500, 0}})}, // the start lies on the way back
        {"corner", {{0, 0}, {1000, 0}, {1000, 800}}, XY({{0, 0}, {1000, 0}, {1000, 800}})},
        {"no length", {{500, 500}, {500, 500}}, {}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.What);
        TLines L2;
        auto* L = new TGdrLine(int(C.Points.size()), ls_Solid, 250, 0, 0);
        for (const auto& [X, Y] : C.Points)
            L->Points()->Add(new TJoinPoint({X, Y, 0}, 0));
        L2.InsertLine(L);
        // The expected result is worked out from the case itself: the corner is the only one that
        // comes out as it went in and must report 0, while removing the whole line counts as a
        // change.
        const bool Changed = Positions(L) != C.After;
        EXPECT_EQ(L2.RemoveBlinds(nullptr), Changed ? 1 : 0);
        if (C.After.empty())
            EXPECT_EQ(L2.Count(), 0);
        else
            EXPECT_EQ(Positions(L2.Line(0)), C.After);
    }
    // A joined end is no blind end, even on its neighbour.
    TGdrLine* L = Add({{0, 0}, {1000, 0}, {1000, 0}});
    TJoinPoint Pin({1000, 0, 0}, 0);
    Joins->CreateAndConnectPoint(&Pin);
    Joins->Items(0)->ConnectPoint(L->LastPoint());
    // The last point repeats its neighbour, which would be dropped as in the first case above, but
    // Pin holds it in a group. Removing it would break that connection.
    EXPECT_EQ(Lines.RemoveBlinds(Joins), 0);
    EXPECT_EQ(L->Count(), 3);
    Joins->Items(0)->LinkPoints(false);
}

TEST_F(LinesTest, UniteJointEqualLinesOnlyWhereCanUniteAllows)
{
    TGdrLine* A = Add({{0, 0}, {1000, 0}});
    TGdrLine* B = Add({{1000, 0}, {2000, 0}});
    TGdrLine* C = Add({{2000, 0}, {2000, 1000}});
    TGdrLine* D = Add({{2000, 1000}, {3000, 1000}});
    D->SetPenIndex(0x0000FF); // looks different: stays apart
    // The three meeting spots at X = 1000, X = 2000 and (2000, 1000) give three groups of two ends
    // each, which is what uniting works from.
    Lines.JoinCoincidentLineEnds(Joins);
    ASSERT_EQ(Joins->Count(), 3);
    Lines.UniteJointEqualLines(Joins);
    // A takes in B and then C, so the pointers B and C must not be followed after this call. The
    // corner at (2000, 0) stays as a point, while (1000, 0) lies on a straight run and is dropped.
    ASSERT_EQ(Lines.Count(), 2);
    EXPECT_EQ(Lines.Line(0), A);
    EXPECT_EQ(Positions(A), XY({{0, 0}, {2000, 0}, {2000, 1000}})); // straight-through point gone
    EXPECT_EQ(Lines.Line(1), D);
    // The groups at the united spots are gone; only the one between A and D is left, and A's new
    // last point has taken C's place in it.
    EXPECT_EQ(Joins->Count(), 1);
    EXPECT_EQ(A->LastPoint()->JointTo(), D->FirstPoint()->JointTo());
    (void)B;
    (void)C;
}

// Three reasons to leave joined ends alone, each at its own spot: a third wire at (1000, 0), a
// connection pin at (6000, 0) and an arc line ending at (9000, 0).
TEST_F(LinesTest, UniteJointEqualLinesLeavesBranchesPinsAndArcLines)
{
    Add({{0, 0}, {1000, 0}});
    Add({{1000, 0}, {2000, 0}});
    Add({{1000, 0}, {1000, 1000}});
    TGdrLine* E = Add({{5000, 0}, {6000, 0}});
    TGdrLine* F = Add({{6000, 0}, {7000, 0}});
    TGdrLine* G = Add({{8000, 0}, {9000, 0}});
    TGdrLine* H = Add({{9000, 0}, {9500, 0}});
    G->SetArcLine();
    Lines.JoinCoincidentLineEnds(Joins);
    // Only the answer of IsConnection sets this point apart from an ordinary one in the group; E
    // and F would otherwise be fit for uniting.
    struct TPin : TJoinPoint {
        using TJoinPoint::TJoinPoint;
        bool IsConnection() const override { return true; }
    } Conn({6000, 0, 0}, 0);
    F->FirstPoint()->JointTo()->ConnectPoint(&Conn);
    const int Before = Lines.Count();
    Lines.UniteJointEqualLines(Joins);
    EXPECT_EQ(Lines.Count(), Before);
    EXPECT_EQ(E->Count(), 2);
    EXPECT_EQ(H->Count(), 2);
    for (int I = 0; I < Joins->Count(); ++I)
        Joins->Items(I)->LinkPoints(false);
}

TEST_F(LinesTest, RemoveZeroVectorsKeepsTheGroupsRight)
{
    TGdrLine* A = Add({{0, 0}, {1000, 0}});
    TGdrLine* Zero = Add({{1000, 0}, {1000, 0}});
    TGdrLine* B = Add({{1000, 0}, {2000, 0}, {2000, 0}, {2000, 500}});
    // A meets the zero-length line's first point, B its last: two groups at one spot.
    Joins->CreateAndConnectPoint(A->LastPoint());
    // The zero-length line is the only link between the two groups. Dropping it without merging
    // them would part A from B although nothing moved.
    Joins->Items(0)->ConnectPoint(Zero->FirstPoint());
    Joins->CreateAndConnectPoint(Zero->LastPoint());
    Joins->Items(1)->ConnectPoint(B->FirstPoint());
    Lines.RemoveZeroVectors(Joins);
    ASSERT_EQ(Lines.Count(), 2);
    EXPECT_EQ(Lines.IndexOf(Zero), -1);
    // The repeated point inside B is a segment without length too, and it goes while the line
    // stays.
    EXPECT_EQ(Positions(B), XY({{1000, 0}, {2000, 0}, {2000, 500}}));
    // What the zero-length line tied together stays tied.
    ASSERT_NE(A->LastPoint()->JointTo(), nullptr);
    EXPECT_EQ(A->LastPoint()->JointTo(), B->FirstPoint()->JointTo());
    EXPECT_EQ(Joins->Count(), 1);
    // Both points of the removed line have left the merged group, so A's last and B's first point
    // are its only members.
    EXPECT_EQ(Joins->Items(0)->Count(), 2);
}

namespace {

// A page of short wires on a coarse grid, so that many ends meet, on two layers.
void BuildPage(TLines& ALines, unsigned ASeed, int ACount)
{
    std::mt19937 Rng(ASeed);
    std::uniform_int_distribution<int> Grid(0, 6);
    for (int I = 0; I < ACount; ++I) {
        const int N = 2 + int(Rng() % 2);
        auto* L = new TGdrLine(N, ls_Solid, 250, 0, 0);
        // The braces matter: they fix that X is drawn before Y, which a call with two arguments
        // would leave open.
        for (int K = 0; K < N; ++K)
            L->AddLinePoint({Grid(Rng) * 1000, Grid(Rng) * 1000, 0});
        L->SetLay(Byte(1 + Rng() % 2));
        ALines.InsertLine(L);
    }
}

// Each group as the (line, point index) of its members in group order.
std::set<std::vector<std::pair<int, int>>> Groups(const TLines& ALines)
{
    std::map<const TJoin*, std::vector<std::pair<int, int>>> ByGroup;
    std::map<const TJoinPoint*, std::pair<int, int>> Where;
    for (int I = 0; I < ALines.Count(); ++I)
        for (int K = 0; K < ALines.Line(I)->Count(); ++K)
            Where[ALines.Line(I)->Point(K)] = {I, K};
    std::set<std::vector<std::pair<int, int>>> R;
    std::set<const TJoin*> Seen;
    // Where is walked in address order, and Seen makes each group come up once, whichever of its
    // members is met first.
    for (const auto& [P, At] : Where)
        if (const TJoin* G = P->JointTo(); G && Seen.insert(G).second) {
            std::vector<std::pair<int, int>> M;
            // at() throws for a member that is not a point of these lines, so a group holding a
            // foreign point fails the test instead of passing unnoticed.
            for (int I = 0; I < G->Count(); ++I)
                M.push_back(Where.at(G->Items(I)));
            R.insert(M);
        }
    return R;
}

} // namespace

TEST_F(LinesTest, JoinCoincidentLineEndsGivesWhatEveryPairInListOrderGives)
{
    TLines Quadratic, Quick;
    BuildPage(Quadratic, 7, 300);
    BuildPage(Quick, 7, 300);
    TJoins* JA = nullptr;
    // The reference result: first a line's own two ends, which matter for closed lines, then both
    // ends of each later line against them. For 300 lines that is 44850 pairs with four
    // comparisons each. The order of the loops sets the order of the members, which the other list
    // must match.
    for (int I = 0; I < Quadratic.Count(); ++I) {
        TGdrLine* LI = Quadratic.Line(I);
        CompareAndJoinPoints(LI->FirstPoint(), LI->LastPoint(), LI->Lay(), LI->Lay(), LI, LI,
                             &Quadratic, JA);
        for (int J = I + 1; J < Quadratic.Count(); ++J) {
            TGdrLine* LJ = Quadratic.Line(J);
            for (TJoinPoint* PJ : {LJ->FirstPoint(), LJ->LastPoint()})
                for (TJoinPoint* PI : {LI->FirstPoint(), LI->LastPoint()})
                    CompareAndJoinPoints(PJ, PI, LJ->Lay(), LI->Lay(), LJ, LI, &Quadratic, JA);
        }
    }
    TJoins* JB = nullptr;
    Quick.JoinCoincidentLineEnds(JB);
    ASSERT_NE(JA, nullptr);
    ASSERT_NE(JB, nullptr);
    EXPECT_EQ(JA->Count(), JB->Count());
    EXPECT_EQ(Quadratic.Count(), Quick.Count());
    EXPECT_EQ(Groups(Quadratic), Groups(Quick));
    // Guards against a page with hardly any joins, on which the comparison would prove little.
    EXPECT_GT(JB->Count(), 20);
    delete JA;
    delete JB;
}

TEST_F(LinesTest, PosFindPrefersPointsAndSnapsAlongTheSegment)
{
    TGdrLine* A = Add({{0, 0}, {10000, 0}});
    TGdrLine* B = Add({{10000, 600}, {10000, 10000}}, 0);
    // Search sets how near a line must be, and Grid sets where along a segment the found spot
    // comes to lie.
    TSnap Search{d_XY, 2000, false, {}};
    TSnap Grid{d_XY, 2500, false, {}};
    TJoinPoint* Hit = nullptr;
    bool Start = false, PointHit = false;
    Integer FindLay = 0;
    // Near A's last point and B's first point: points go before segments, and of the two
    // points the one first in list order.
    T3DLongPoint P{9800, 300, 0};
    EXPECT_EQ(Lines.PosFindLineAndPoint(P, false, 0, Search, Grid, 1, fm_All, Hit, Start, PointHit,
                                        FindLay, 0),
              A);
    EXPECT_TRUE(PointHit);
    EXPECT_EQ(Hit, A->LastPoint());
    EXPECT_FALSE(Start); // the last point ends its segment
    // The search overwrites P with the snapped spot, so P has to be set again before each call.
    // The extra parentheses keep the macro from splitting the braces at their commas.
    EXPECT_EQ(P, (T3DLongPoint{10000, 0, 0}));
    // The same spot again: the search goes on round the list.
    P = {9800, 300, 0};
    EXPECT_EQ(Lines.PosFindLineAndPoint(P, false, 0, Search, Grid, 1, fm_All, Hit, Start, PointHit,
                                        FindLay, 0),
              B);
    EXPECT_EQ(Hit, B->FirstPoint());
    EXPECT_TRUE(Start);
    // Inside a segment: the grid decides where along it.
    P = {3300, 700, 0};
    EXPECT_EQ(Lines.PosFindLineAndPoint(P, false, 0, Search, Grid, 1, fm_All, Hit, Start, PointHit,
                                        FindLay, 0),
              A);
    EXPECT_FALSE(PointHit);
    EXPECT_TRUE(Start);
    EXPECT_EQ(Hit, A->FirstPoint());
    // X = 3300 goes to the nearest multiple of 2500 and Y to the line itself.
    EXPECT_EQ(P, (T3DLongPoint{2500, 0, 0}));
    // At 1200 from the line nothing is found, while 700 was near enough: the reach fits half the
    // search step of 2000, not the whole of it.
    P = {3300, 1200, 0};
    EXPECT_EQ(Lines.PosFindLineAndPoint(P, false, 0, Search, Grid, 1, fm_All, Hit, Start, PointHit,
                                        FindLay, 0),
              nullptr);
    EXPECT_EQ(Hit, nullptr);
}

TEST_F(LinesTest, PosFindFiltersAndTheLayerProbe)
{
    TGdrLine* A = Add({{0, 0}, {10000, 0}}, 2);
    TGdrLine* B = Add({{0, 0}, {10000, 0}}, 1);
    B->SetElectrical(true);
    B->SetState(3);
    TSnap S{d_XY, 1000, false, {}};
    TJoinPoint* Hit = nullptr;
    bool Start = false, PointHit = false;
    auto Find = [&](Byte Lay, TFindLineMode Mode, Integer& FindLay, Integer State = 0) {
        // P and the found index are set anew for each search, because both are changed by a hit
        // and would make the result depend on the calls before.
        T3DLongPoint P{5000, 100, 0};
        Lines.SetFoundIndex(0);
        return Lines.PosFindLineAndPoint(P, false, Lay, S, S, 1, Mode, Hit, Start, PointHit,
                                         FindLay, State);
    };
    Integer FindLay = -1;
    // A comes first in the list and covers the same spot, but lies on the wrong layer. It is
    // passed over as a result and still reported through FindLay, which tells the caller where
    // something was seen.
    EXPECT_EQ(Find(1, fm_All, FindLay), B);
    EXPECT_EQ(FindLay, 2); // the first line met lies on layer 2
    FindLay = 0;
    EXPECT_EQ(Find(2, fm_Electrical, FindLay), nullptr);
    EXPECT_EQ(Find(1, fm_NoneElectrical, FindLay), nullptr);
    EXPECT_EQ(Find(2, fm_NoneElectrical, FindLay), A);
    EXPECT_EQ(Find(1, fm_All, FindLay, 2), nullptr); // B is of state 3
    EXPECT_EQ(Find(1, fm_All, FindLay, 3), B);
    B->SetVisible(false);
    EXPECT_EQ(Find(1, fm_All, FindLay), nullptr);
    int Asked = 0;
    T3DLongPoint P{5000, 100, 0};
    // No line lies on layer 7, and the callback says stop at its first call. A second call would
    // say go on, so the count of 1 shows that the search ended at once.
    EXPECT_EQ(Lines.PosFindLineAndPoint(P, false, 7, S, S, 1, fm_All, Hit, Start, PointHit, FindLay,
                                        0, [&] { return ++Asked == 1; }),
              nullptr);
    EXPECT_EQ(Asked, 1);
}

TEST_F(LinesTest, PosFindOnBandsCurvesAndArcLines)
{
    TGdrLine* Box = Add({{0, 0}, {20000, 0}});
    Box->SetLineStyle(ls_EmptyBox);
    // The band reaches 2000 to each side of the way, so a spot 1900 off is inside it although the
    // search step is only 200.
    Box->SetDistance(4000);
    TSnap S{d_XY, 200, false, {}};
    TJoinPoint* Hit = nullptr;
    bool Start = false, PointHit = false;
    Integer FindLay = 0;
    T3DLongPoint P{5000, 1900, 0};
    EXPECT_EQ(
        Lines.PosFindLineAndPoint(P, false, 0, S, S, 1, fm_All, Hit, Start, PointHit, FindLay, 0),
        Box);
    P = {5000, 1900, 0};
    EXPECT_EQ(
        Lines.PosFindLineAndPoint(P, false, 0, S, S, 2, fm_All, Hit, Start, PointHit, FindLay, 0),
        nullptr); // at page scale 2 the band is half as wide
    // The nearest drawn spot is on the band's edge, not on the middle line, although the middle is
    // only 300 away.
    EXPECT_EQ(Box->FindNearestGraphicPoint({5000, 300, 0}), (T3DLongPoint{5000, 2000, 0}));

    TLines Arcs;
    TGdrLine* A = MakeLine({{0, 0}, {10000, 0}});
    A->SetArcLine(); // the half circle below the way
    Arcs.InsertLine(A);
    // The way is the diameter from 0 to 10000, so the half circle has radius 5000 and its lowest
    // spot is (5000, -5000). The middle of the way, tried next, is 5000 away from the curve and
    // must not be hit.
    P = {5000, -5000, 0};
    EXPECT_EQ(
        Arcs.PosFindLineAndPoint(P, false, 0, S, S, 1, fm_All, Hit, Start, PointHit, FindLay, 0),
        A);
    EXPECT_EQ(Hit, A->FirstPoint());
    P = {5000, 0, 0};
    EXPECT_EQ(
        Arcs.PosFindLineAndPoint(P, false, 0, S, S, 1, fm_All, Hit, Start, PointHit, FindLay, 0),
        nullptr);
}

// Each query runs twice from the same start, once walking the list and once with the grid, and
// must agree in every output. The mix of bands, curves and two layers is there so that lines
// reaching beyond their own points are covered too.
TEST_F(LinesTest, TheGridGivesWhatTheWalkGives)
{
    std::mt19937 Rng(3);
    std::uniform_int_distribution<int> C(0, 200000);
    for (int I = 0; I < 600; ++I) {
        const int X = C(Rng), Y = C(Rng);
        TGdrLine* L = Add({{X, Y}, {X + int(Rng() % 8000), Y}, {X + 4000, Y + int(Rng() % 8000)}},
                          Byte(Rng() % 2));
        if (I % 7 == 0) {
            L->SetLineStyle(ls_EmptyBox);
            L->SetDistance(3000);
        }
        if (I % 11 == 0)
            L->SetCurvedLine();
    }
    TSnap S{d_XY, 2500, false, {}};
    for (int Q = 0; Q < 300; ++Q) {
        const T3DLongPoint At{C(Rng), C(Rng), 0};
        const int From = int(Rng() % 600);
        struct TResult {
            TGdrLine* L;
            TJoinPoint* Hit;
            bool Start, PointHit;
            T3DLongPoint P;
            Integer FindLay;
            int Next;
            bool operator==(const TResult&) const = default;
        } R[2];
        for (int Pass = 0; Pass < 2; ++Pass) {
            // Only the first pass reports a change. The second one finds the geometry unchanged
            // since the last search, which is what brings the grid in.
            if (Pass == 0)
                NoteGeometryChanged(); // the first search after a change walks the list
            // A search moves the found index on, so without this the second pass would start
            // elsewhere and could rightly find another line.
            Lines.SetFoundIndex(From);
            TResult& Res = R[Pass];
            Res.P = At;
            Res.FindLay = -1;
            Res.L = Lines.PosFindLineAndPoint(Res.P, false, 1, S, S, 1, fm_All, Res.Hit, Res.Start,
                                              Res.PointHit, Res.FindLay, 0);
            // The place where the next search goes on is part of the result: a different one would
            // change what repeated clicks on one spot find.
            Res.Next = Lines.FoundIndex();
        }
        EXPECT_TRUE(R[0] == R[1]) << Q;
    }
}

TEST_F(LinesTest, SplitAndExchange)
{
    TGdrLine* L = Add({{0, 0}, {10, 0}, {20, 0}});
    // Nothing follows the last point, and Foreign is not on the line at all, so neither gives a
    // piece and the list is left as it was.
    EXPECT_EQ(Lines.SplitLine(L, L->LastPoint(), nullptr), nullptr);
    TJoinPoint Foreign({0, 0, 0}, 0);
    EXPECT_EQ(Lines.SplitLine(L, &Foreign, nullptr), nullptr);
    EXPECT_EQ(Lines.Count(), 1);

    TJoinPoint Pin({0, 0, 0}, 0);
    Joins->CreateAndConnectPoint(&Pin);
    Joins->Items(0)->ConnectPoint(L->FirstPoint());
    TJoinPoint* OldFirst = L->FirstPoint();
    TGdrLine* New = nullptr;
    L->SetInternalID(42);
    // With false, New gets points of its own, which take the place of the old ones in their
    // groups. The old points leave the groups but remember them in OldJointTo.
    ASSERT_TRUE(Lines.ExchangeLines(L, New, false));
    EXPECT_EQ(Lines.Line(0), New);
    EXPECT_EQ(New->InternalID(), 42);
    EXPECT_NE(New->FirstPoint(), OldFirst);
    EXPECT_EQ(New->FirstPoint()->JointTo(), Pin.JointTo());
    EXPECT_EQ(OldFirst->JointTo(), nullptr);
    EXPECT_EQ(OldFirst->OldJointTo(), Pin.JointTo());
    EXPECT_EQ(Pin.JointTo()->IndexOf(OldFirst), -1);
    // L is no longer in the list, so there is nothing to replace.
    EXPECT_FALSE(Lines.ExchangeLines(L, New, false));
    delete L; // replaced lines belong to the caller

    TGdrLine* Kept = nullptr;
    TJoinPoint* Point = New->FirstPoint();
    // With true, the points themselves move to the new line and keep their addresses. The old line
    // is left empty, so deleting it below does not touch them.
    ASSERT_TRUE(Lines.ExchangeLines(New, Kept, true));
    EXPECT_EQ(Kept->FirstPoint(), Point);
    EXPECT_EQ(New->Count(), 0);
    delete New;
    Joins->Items(0)->LinkPoints(false);
}

TEST_F(LinesTest, CopyOfSelectedStretches)
{
    TGdrLine* L = Add({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
    TJoinPoint Pin({0, 0, 0}, 0);
    Joins->CreateAndConnectPoint(&Pin);
    Joins->Items(0)->ConnectPoint(L->FirstPoint());
    L->Point(0)->SetSegSel(true);
    L->Point(2)->SetSegSel(true);
    // Segments 0, 2 and 3 are selected. Segment 1 is the break, so the copy has one line from 0 to
    // 1 and one from 2 to 4.
    L->Point(3)->SetSegSel(true);
    std::unique_ptr<TLines> C(Lines.Copy(true));
    ASSERT_EQ(C->Count(), 2);
    EXPECT_EQ(Positions(C->Line(0)), XY({{0, 0}, {1, 0}}));
    EXPECT_EQ(Positions(C->Line(1)), XY({{2, 0}, {3, 0}, {4, 0}}));
    // A copied point does not enter the group of its model, since that would tie the copy to the
    // page; it only remembers the group.
    EXPECT_EQ(C->Line(0)->FirstPoint()->OldJointTo(), Pin.JointTo());
    EXPECT_EQ(C->Line(0)->FirstPoint()->JointTo(), nullptr);
    std::unique_ptr<TLines> All(Lines.Copy(false));
    EXPECT_EQ(All->Count(), 1);
    Joins->Items(0)->LinkPoints(false);
}

TEST_F(LinesTest, SelectToIntersectFollowsPlainJoinsAndSignals)
{
    TGdrLine* A = Add({{0, 0}, {1000, 0}});
    TGdrLine* B = Add({{1000, 0}, {2000, 0}});
    TGdrLine* C = Add({{2000, 0}, {3000, 0}});
    TGdrLine* D = Add({{3000, 0}, {4000, 0}});
    TGdrLine* E = Add({{3000, 0}, {3000, 1000}});
    Lines.JoinCoincidentLineEnds(Joins);
    struct TPin : TJoinPoint {
        using TJoinPoint::TJoinPoint;
        // A connection normally ends the walk. ConnectionOwner lets it go on when the owner is a
        // signal, so both answers are needed here.
        bool IsConnection() const override { return true; }
        TConnectionOwnerInfo ConnectionOwner() const override { return Owner; }
        TConnectionOwnerInfo Owner;
    } Signal({2000, 0, 0}, 0);
    TLongRectObj SignalSymbol;
    C->FirstPoint()->JointTo()->ConnectPoint(&Signal);
    Signal.Owner = {&SignalSymbol, st_Signal};
    // The walk starts at A's last point and does not list A itself. It goes through B, passes the
    // signal at 2000 into C and stops at 3000, where D and E both lead on.
    TBorrowedList<TObjectList> R(Lines.SelectToIntersect(A, A->LastPoint(), false));
    ASSERT_NE(R, nullptr);
    // B, the signal and C; the branching at 3000 ends the walk.
    EXPECT_EQ(R->Count(), 3);
    EXPECT_GE(R->IndexOf(B), 0);
    EXPECT_GE(R->IndexOf(&SignalSymbol), 0);
    EXPECT_GE(R->IndexOf(C), 0);
    EXPECT_TRUE(B->AllPointsSelected());
    EXPECT_EQ(R->IndexOf(D), -1);
    EXPECT_EQ(R->IndexOf(E), -1);
    Signal.Owner = {};
    TBorrowedList<TObjectList> Stop(Lines.SelectToIntersect(A, A->LastPoint(), false));
    ASSERT_NE(Stop, nullptr);
    EXPECT_EQ(Stop->Count(), 1); // without knowing the pin's symbol the walk stops there
    for (int I = 0; I < Joins->Count(); ++I)
        Joins->Items(I)->LinkPoints(false);
}

// Of two crossing wires only one gets the gap. The result has one entry for each line, in list
// order, and each gap gives a segment and the fraction along it.
TEST_F(LinesTest, GapsOnlyWhereWiresCross)
{
    TGdrLine* H = Add({{0, 5000}, {10000, 5000}});
    TGdrLine* V = Add({{5000, 0}, {5000, 10000}});
    TGdrLine* T = Add({{2000, 5000}, {2000, 9000}}); // meets H: joined there, no gap
    TGdrLine* Drawing = Add({{8000, 0}, {8000, 10000}});
    for (TGdrLine* L : {H, V, T})
        L->SetElectrical(true);
    const auto Gaps = Lines.LineGaps();
    ASSERT_EQ(Gaps[0].size(), 1u);
    EXPECT_EQ(Gaps[0][0].Segment, 0);
    // V crosses H at X = 5000 on a segment 10000 long, hence 0.5. Drawing crosses H at 8000 but is
    // not electrical, so it leaves no second gap.
    EXPECT_DOUBLE_EQ(Gaps[0][0].T, 0.5);
    EXPECT_TRUE(Gaps[1].empty());
    EXPECT_TRUE(Gaps[2].empty());
    EXPECT_TRUE(Gaps[3].empty());
    (void)Drawing;
}

// States are listed without their sign and without 0, the value of a line that has none: -3 shows
// up as 3, and the third line adds nothing.
TEST_F(LinesTest, StatesOfLinesAndArcsInOneList)
{
    Add({{0, 0}, {1, 0}})->SetState(-3);
    Add({{0, 0}, {1, 0}})->SetState(1);
    Add({{0, 0}, {1, 0}});
    TArcs Arcs;
    auto* A = new TArc({0, 0, 0}, 100, 0, 3600, 0, 250);
    A->SetState(2);
    Arcs.InsertArc(A);
    std::vector<Integer> States;
    Lines.GetStates(States);
    // The same list is handed on, and the arc's 2 must land between 1 and 3, so the result is
    // sorted across both calls and not just appended.
    Arcs.GetStates(States);
    EXPECT_EQ(States, (std::vector<Integer>{1, 2, 3}));
    EXPECT_TRUE(Lines.HasStates());
    EXPECT_TRUE(Lines.ValidState(3));
    // State 2 belongs to the arc alone; each list answers only for its own members.
    EXPECT_FALSE(Lines.ValidState(2));
    EXPECT_TRUE(Arcs.ValidState(2));
}
