/*
 * Checks how a branch symbol fits itself to wires and how a line-connect symbol moves a wire to
 * one of its pins. The branch tests turn the symbol to suit the wires it is placed on, count the
 * wires at its legs, and look through it from one leg to the wire ends at the others. Connections
 * are addressed by index, so the results depend on the order in which the pins are defined.
 * Directions are in tenths of a degree, counterclockwise from the right.
 */
#include "SymbolTestHelpers.h"

#include "model/Joins.h"
#include "model/Lines.h"
#include "symbols/DrawingObjects.h"

#include <gtest/gtest.h>

#include <memory>

using namespace symtest;
using namespace modeltest;

namespace {

// Three legs around the symbol's position: connection 0 to the left, 1 to the right and 2
// downwards, each 1000 long. The wire ends in the tests below are laid to meet them.
std::unique_ptr<TGdrSymbol> Branch(T3DLongPoint APos = {})
{
    TGdrLibType* L = MakeLibType(
        "BR", st_Branch, {{{-1000, 0, 0}, "1"}, {{1000, 0, 0}, "2"}, {{0, -1000, 0}, "3"}}, false);
    auto S = std::make_unique<TGdrSymbol>(L, true, true);
    S->SetPosition(APos);
    return S;
}

std::unique_ptr<TGdrLine> Wire(std::initializer_list<T3DLongPoint> APoints)
{
    return std::unique_ptr<TGdrLine>(ElectricalWire(APoints));
}

class BranchSymbolsTest : public ::testing::Test {
protected:
    BranchSymbolsTest() { StrokeFont(); }
};

} // namespace

TEST_F(BranchSymbolsTest, StraightMiddleKeepsTheCommonLeg)
{
    auto B = Branch({5000, 0, 0});
    auto Hit = Wire({{0, 0, 0}, {5000, 0, 0}, {10000, 0, 0}});
    // Starts as the opposite of the expected result, so the call has to write it.
    bool Angled = true;
    TConnection* C = B->SetBranchData(Hit.get(), nullptr, Hit->Point(1), true, true, true, Angled);
    EXPECT_FALSE(Angled);
    EXPECT_EQ(C, B->Connections()->GetItem(1));
    EXPECT_EQ(B->Direction(), 0);
}

TEST_F(BranchSymbolsTest, CornerTakesTheTable)
{
    // Legs left (1800) and down (2700); the new wire leaves upwards (900) from its start.
    auto B = Branch({5000, 0, 0});
    auto Hit = Wire({{0, 0, 0}, {5000, 0, 0}, {5000, -5000, 0}});
    auto Drawn = Wire({{5000, 0, 0}, {5000, 5000, 0}});
    bool Angled = false;
    TConnection* C =
        B->SetBranchData(Hit.get(), Drawn.get(), Hit->Point(1), true, true, true, Angled);
    EXPECT_TRUE(Angled);
    // Turning by 2700 takes leg 0 from 1800 to 900, leg 1 from 0 to 2700 and leg 2 from 2700 to
    // 1800. Legs 2 and 1 thus cover the old wire, and leg 0, which is returned, faces the new one.
    EXPECT_EQ(C, B->Connections()->GetItem(0));
    EXPECT_EQ(B->Direction(), 2700);
    EXPECT_FALSE(B->HMirrored());
}

TEST_F(BranchSymbolsTest, CheckBranchConnectNeedsExactlyTwoLegs)
{
    auto B = Branch();
    TLines Lines;
    Lines.InsertLine(Wire({{-5000, 0, 0}, {-1000, 0, 0}}).release());
    Lines.InsertLine(Wire({{1000, 0, 0}, {5000, 0, 0}}).release());
    EXPECT_TRUE(B->CheckBranchConnect({0, 0, 0}, 0, nullptr, &Lines));
    Lines.InsertLine(Wire({{0, -1000, 0}, {0, -5000, 0}}).release());
    EXPECT_FALSE(B->CheckBranchConnect({0, 0, 0}, 0, nullptr, &Lines));
    // Naming connection 2 leaves the third wire out of the count, so two remain.
    EXPECT_TRUE(B->CheckBranchConnect({0, 0, 0}, 0, B->Connections()->GetItem(2), &Lines));
}

TEST_F(BranchSymbolsTest, BranchJoinOfTwoLegsKeepsTheirOrder)
{
    auto B = Branch();
    auto W0 = Wire({{-5000, 0, 0}, {-1000, 0, 0}});
    auto W1 = Wire({{1000, 0, 0}, {5000, 0, 0}});
    TJoins Joins;
    // Ties each wire end to the pin it touches, one group per pin; only the symbol links the
    // groups.
    for (auto [Pin, End] : {std::pair{0, W0->LastPoint()}, std::pair{1, W1->FirstPoint()}}) {
        Joins.CreateAndConnectPoint(End);
        End->JointTo()->ConnectPoint(B->Connections()->GetItem(Pin));
    }
    // The join point and its group are made for this call and belong to the caller. The groups in
    // Joins stay as they are, as the last check on W0 shows.
    std::unique_ptr<TJoinPoint> J(B->GetBranchJoin(W1->FirstPoint()));
    std::unique_ptr<TJoin> Group(J->JointTo());
    ASSERT_EQ(Group->Count(), 2);
    EXPECT_EQ(Group->Items(0), W0->LastPoint());
    EXPECT_EQ(Group->Items(1), W1->FirstPoint());
    EXPECT_EQ(W0->LastPoint()->JointTo(), B->Connections()->GetItem(0)->JointTo());
    // The pins leave their groups while the groups and the symbol still exist.
    for (int Pin : {0, 1})
        Joins.RemoveFromJoin(B->Connections()->GetItem(Pin), true);
}

TEST_F(BranchSymbolsTest, BranchJoinOfThreeLegsPutsTheArrivalLast)
{
    auto B = Branch();
    auto W0 = Wire({{-5000, 0, 0}, {-1000, 0, 0}});
    auto W1 = Wire({{1000, 0, 0}, {5000, 0, 0}});
    auto W2 = Wire({{0, -1000, 0}, {0, -5000, 0}});
    TJoinPoint* Ends[3] = {W0->LastPoint(), W1->FirstPoint(), W2->FirstPoint()};
    TJoins Joins;
    for (int Pin = 0; Pin < 3; ++Pin) {
        Joins.CreateAndConnectPoint(Ends[Pin]);
        Ends[Pin]->JointTo()->ConnectPoint(B->Connections()->GetItem(Pin));
    }
    struct TRow {
        Integer State;
        int From;
        std::array<int, 3> Order;
        Cardinal Status;
    };
    // Order lists leg numbers: from leg 1 in state 0 the group holds legs 0, 2 and then 1. The
    // state also decides the order of the other two: from leg 0, state 6 gives 1, 2 and state 5
    // gives 2, 1.
    for (const TRow& R : {TRow{0, 1, {0, 2, 1}, 2}, TRow{0, 2, {1, 0, 2}, 0},
                          TRow{6, 0, {1, 2, 0}, 2}, TRow{5, 0, {2, 1, 0}, 0}}) {
        SCOPED_TRACE(testing::Message() << "state " << R.State << " from " << R.From);
        B->SetState(R.State);
        std::unique_ptr<TJoinPoint> J(B->GetBranchJoin(Ends[R.From]));
        std::unique_ptr<TJoin> Group(J->JointTo());
        ASSERT_EQ(Group->Count(), 3);
        for (int K = 0; K < 3; ++K)
            EXPECT_EQ(Group->Items(K), Ends[R.Order[std::size_t(K)]]) << K;
        EXPECT_EQ(J->Status(), R.Status);
    }
    for (int Pin = 0; Pin < 3; ++Pin)
        Joins.RemoveFromJoin(B->Connections()->GetItem(Pin), true);
}

TEST_F(BranchSymbolsTest, LineConnect)
{
    TGdrLibType* L =
        MakeLibType("LC", st_LineConnect, {{{0, 0, 0}, "X1"}, {{3000, 0, 0}, "X2"}}, false);
    L->SymbolTexts()->SetName("X1");
    TGdrSymbol S(L, true, true);
    auto W = Wire({{3000, 0, 0}, {9000, 0, 0}});
    TLines Lines;
    Lines.InsertLine(W.get());
    // The wire starts at pin X2. The pin named like the symbol, X1, lies at the origin, so the
    // wire's start moves there from 3000.
    EXPECT_TRUE(S.SetLineConnectPos(&Lines));
    EXPECT_EQ(W->FirstPoint()->Position(), (T3DLongPoint{0, 0, 0}));
    // Takes the wire out without freeing it; W still owns it and uses it below.
    Lines.Clear();
    // No pin named like the symbol: nothing moves.
    S.SymbolTexts()->SetName("Y");
    // Puts the start back on X2, so that the changed name is the only reason for it to stay.
    W->FirstPoint()->SetPosition({3000, 0, 0});
    Lines.InsertLine(W.get());
    EXPECT_FALSE(S.SetLineConnectPos(&Lines));
    EXPECT_EQ(W->FirstPoint()->Position(), (T3DLongPoint{3000, 0, 0}));
    Lines.Clear();
}

TEST_F(BranchSymbolsTest, LineConnectWithoutPageOnlyUnlinksThePin)
{
    TGdrLibType* L = MakeLibType("LC", st_LineConnect, {{{3000, 0, 0}, "X2"}}, false);
    TGdrSymbol S(L, true, true);
    auto W = Wire({{3000, 0, 0}, {9000, 0, 0}});
    TJoins Joins;
    Joins.CreateAndConnectPoint(W->FirstPoint());
    // J is a plain pointer, valid after the call only because the group stays in Joins.
    TJoin* J = W->FirstPoint()->JointTo();
    J->ConnectPoint(S.Connections()->GetItem(0));
    S.SetLineConnectPos(nullptr);
    // The group is still listed (and alive); only the pin left it.
    ASSERT_EQ(Joins.Count(), 1);
    EXPECT_EQ(J->Count(), 1);
    EXPECT_EQ(S.Connections()->GetItem(0)->JointTo(), nullptr);
    EXPECT_EQ(W->FirstPoint()->JointTo(), J);
}
