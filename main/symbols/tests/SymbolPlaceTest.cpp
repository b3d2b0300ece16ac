/*
 * Drops symbols on wires and on other symbols and checks that the page is changed correctly and
 * can be put back. A drop turns and snaps the symbol, replaces the wires it hits by pieces, joins
 * the pins and reports the replaced lines and dissolved groups in a hit data object. The caller
 * then either undoes the placement with it or disposes of what was replaced. Most checks compare
 * the page as a sorted text before and after. Further tests turn joined symbols in place, look up
 * pins on bus bars and mount a branch symbol.
 */
#include "SymbolTestHelpers.h"

#include "designations/ProjectCallbacks.h"
#include "foundation/Language.h"
#include "model/Joins.h"
#include "model/Lines.h"
#include "symbols/DrawingObjects.h"
#include "symbols/SymbolList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace symtest;
using namespace modeltest;

namespace {

// Z is left out, so two states that differ just in Z look the same.
std::string PointText(const T3DLongPoint& P)
{
    return std::to_string(P.X) + "," + std::to_string(P.Y);
}

// The page as text: the lines (as point lists, sorted) and the join groups (as sorted member
// places with their kind, sorted), so that two states compare whatever the list order.
std::string PageText(const TLines& Lines, const TJoins& Joins)
{
    // Multisets sort the texts but keep equal ones, so a line or group that is listed twice by
    // mistake shows up in the comparison.
    std::multiset<std::string> LineTexts, GroupTexts;
    for (int I = 0; I < Lines.Count(); ++I) {
        const TGdrLine* L = Lines.Line(I);
        std::string T;
        // A "j" behind a point marks it as joined. The mark comes from the point, the groups below
        // from the join list, so a pointer without a listed group shows as well.
        for (int K = 0; K < L->Count(); ++K)
            T += PointText(L->Point(K)->Position()) + (L->Point(K)->JointTo() ? "j " : " ");
        LineTexts.insert(T);
    }
    for (int I = 0; I < Joins.Count(); ++I) {
        const TJoin* G = Joins.Items(I);
        std::multiset<std::string> Members;
        for (int K = 0; K < G->Count(); ++K) {
            // Each call checks the back pointers along the way, not just the text it returns.
            EXPECT_EQ(G->Items(K)->JointTo(), G) << "a member does not point at its group";
            Members.insert((G->Items(K)->IsConnection() ? "pin " : "line ") +
                           PointText(G->Items(K)->Position()));
        }
        std::string T;
        for (const std::string& M : Members)
            T += M + "; ";
        GroupTexts.insert(T);
    }
    std::string R = "lines: ";
    for (const std::string& T : LineTexts)
        R += "[" + T + "] ";
    R += "groups: ";
    for (const std::string& T : GroupTexts)
        R += "[" + T + "] ";
    return R;
}

// What the undo step of a placement does: the pins leave their groups, the replaced lines take
// back their places in the groups, the new lines go and the replaced ones return.
void UndoPlacement(TGdrSymbol& S, TLines& Lines, TJoins& Joins, TSymbolHitData* D)
{
    // A symbol may have no connection list, hence the test in the loop condition. The pins go
    // first, before the old line points return to their groups.
    for (int I = 0; S.Connections() && I < S.Connections()->Count(); ++I)
        Joins.RemoveFromJoin(S.Connections()->GetItem(I), true);
    if (!D)
        return;
    // The old points are put back before the new lines leave. In the other order a shared group
    // could drop to a single member in between: where a wire end met another wire, the other
    // wire's point would be the only one left.
    for (int I = 0; I < D->OldLines()->Count(); ++I) {
        TGdrLine* O = D->OldLines()->Line(I);
        // OldJointTo is the group the point had before the exchange. A group that is no longer
        // listed on the page is skipped, so this helper does not bring back dissolved groups.
        for (int K = 0; K < O->Count(); ++K)
            if (TJoin* G = O->Point(K)->OldJointTo(); G && Joins.IndexOf(G) >= 0) {
                G->ConnectPoint(O->Point(K));
                O->Point(K)->SetOldJointTo(nullptr);
            }
    }
    // The pointers are copied first because the list is emptied before the lines are deleted; it
    // must not hold them any longer at that time.
    std::vector<TGdrLine*> New;
    for (int I = 0; I < D->NewLines()->Count(); ++I)
        New.push_back(D->NewLines()->Line(I));
    D->NewLines()->Clear();
    for (TGdrLine* N : New) {
        for (int K = 0; K < N->Count(); ++K)
            Joins.RemoveFromJoin(N->Point(K), true);
        Lines.Remove(N);
        delete N;
    }
    // The replaced lines belong to the page again, so they are taken out of the hit data before it
    // is deleted. The caller's pointer D is dangling after this function.
    for (int I = 0; I < D->OldLines()->Count(); ++I)
        Lines.Add(D->OldLines()->Line(I));
    D->OldLines()->Clear();
    delete D;
}

class SymbolPlaceTest : public ::testing::Test {
protected:
    SymbolPlaceTest()
    {
        StrokeFont();
        // The callback holds this, so the destructor must take it out again; otherwise a later
        // message would write to a destroyed fixture.
        SetErrorMessageProc([this](const String& AText) { Messages.push_back(AText); });
    }
    ~SymbolPlaceTest() override { SetErrorMessageProc({}); }

    // A symbol of AType with the pins given, listed on the page.
    TGdrSymbol* NewSymbol(TSymbolType AType, const std::vector<TPinSpec>& APins)
    {
        // The symbol list owns the symbol. Tests use the returned pointer but do not delete it.
        auto* S = new TGdrSymbol(MakeLibType("S", AType, APins), true, true);
        S->SetIOSymbolType(AType);
        Symbols.InsertSymbol(S);
        return S;
    }
    TGdrSymbol* TwoPin()
    {
        return NewSymbol(st_Normal, {{{-2000, 0, 0}, "1"}, {{2000, 0, 0}, "2"}});
    }

    // APoint goes in as the place of the drop and comes back as the place taken; D is set if there
    // is something to undo. The symbol itself is already in the list that is searched for pins to
    // join.
    bool Drop(TGdrSymbol* S, T3DLongPoint& APoint, TSymbolHitData*& D, bool SnapToLine = true)
    {
        TSnap Snap;
        Snap.Snap = 100;
        return S->XPlace(nullptr, false, &Symbols, &Lines, &Joins, nullptr, nullptr, APoint, d_XY,
                         -1, Snap, SnapToLine, false, D, false);
    }

    // Members are destroyed in reverse order: the symbols with their pins first, then the groups,
    // then the lines.
    TLines Lines;
    TJoins Joins;
    TSymbols Symbols;
    std::vector<String> Messages;
};

} // namespace

TEST_F(SymbolPlaceTest, TwoPinSymbolSplitsTheWireAndUndoRestoresThePage)
{
    TGdrLine* W = ElectricalWire({{0, 0, 0}, {20000, 0, 0}});
    Lines.InsertLine(W);
    // The far end is joined to another wire, so the exchange has a group to hand over.
    TGdrLine* Other = ElectricalWire({{20000, 0, 0}, {20000, 10000, 0}});
    Lines.InsertLine(Other);
    // The group exists before the drop, so the right piece must take over the membership that the
    // wire's last point had.
    Joins.CreateAndConnectPoint(W->LastPoint());
    W->LastPoint()->JointTo()->ConnectPoint(Other->FirstPoint());
    const std::string Before = PageText(Lines, Joins);

    TGdrSymbol* S = TwoPin();
    // The point lies 300 above the wire and is pulled down to y = 0. With pins 2000 to each side,
    // the wire is cut at 8000 and 12000.
    T3DLongPoint P{10000, 300, 0};
    TSymbolHitData* D = nullptr;
    ASSERT_TRUE(Drop(S, P, D));
    EXPECT_EQ(PointText(P), "10000,0");
    EXPECT_EQ(S->Direction(), 0);
    ASSERT_NE(D, nullptr);
    ASSERT_EQ(D->OldLines()->Count(), 1);
    EXPECT_EQ(D->OldLines()->Line(0), W);
    // The wire has left the page but still exists in OldLines, so the pointer can be compared.
    EXPECT_EQ(Lines.IndexOf(W), -1);
    EXPECT_EQ(D->NewLines()->Count(), 2);
    EXPECT_EQ(D->AddJoinCons(), nullptr);
    // Left piece, right piece and the other wire; nothing under the body.
    EXPECT_EQ(PageText(Lines, Joins),
              "lines: [0,0 8000,0j ] [12000,0j 20000,0j ] [20000,0j 20000,10000 ] groups: "
              "[line 12000,0; pin 12000,0; ] [line 20000,0; line 20000,0; ] "
              "[line 8000,0; pin 8000,0; ] ");
    for (int I = 0; I < D->NewLines()->Count(); ++I)
        EXPECT_GE(Lines.IndexOf(D->NewLines()->Line(I)), 0);

    UndoPlacement(*S, Lines, Joins, D);
    EXPECT_EQ(PageText(Lines, Joins), Before);
    // The very same wire object must return, not a copy, since others may hold a pointer to it.
    EXPECT_GE(Lines.IndexOf(W), 0);
}

TEST_F(SymbolPlaceTest, DisposeReplacedFreesWhatNoUndoStepTakes)
{
    Lines.InsertLine(ElectricalWire({{0, 0, 0}, {20000, 0, 0}}));
    TGdrSymbol* S = TwoPin();
    T3DLongPoint P{10000, 0, 0};
    TSymbolHitData* D = nullptr;
    ASSERT_TRUE(Drop(S, P, D));
    ASSERT_NE(D, nullptr);
    // The other way to finish a placement: with no undo step, the replaced lines have to be freed
    // here, and OldLines must be empty before D is deleted.
    D->DisposeReplaced(&Lines, &Joins);
    EXPECT_EQ(D->OldLines()->Count(), 0);
    delete D; // the leak check sees the replaced wire freed
}

TEST_F(SymbolPlaceTest, AGroupThePieceUnderTheBodyTookAlongIsReportedWithItsFormerMembers)
{
    // Two wires meet at 0,0; the symbol's pins split both, and the two pieces under the body
    // go with the group where they met.
    TGdrLine* W1 = ElectricalWire({{-10000, 0, 0}, {0, 0, 0}});
    TGdrLine* W2 = ElectricalWire({{0, 0, 0}, {10000, 0, 0}});
    Lines.InsertLine(W1);
    Lines.InsertLine(W2);
    Joins.CreateAndConnectPoint(W1->LastPoint());
    TJoin* G = W1->LastPoint()->JointTo();
    G->ConnectPoint(W2->FirstPoint());
    // Dropped at 1000, the pins stand at -3000 and 5000. The pieces from -3000 to 0 and from 0 to
    // 5000 vanish, and with them both members of the group at the origin.
    TGdrSymbol* S = NewSymbol(st_Normal, {{{-4000, 0, 0}, "1"}, {{4000, 0, 0}, "2"}});
    T3DLongPoint P{1000, 0, 0};
    TSymbolHitData* D = nullptr;
    ASSERT_TRUE(Drop(S, P, D));
    ASSERT_NE(D, nullptr);
    EXPECT_EQ(Joins.IndexOf(G), -1);
    ASSERT_NE(D->OldJoins()->IndexOf(G), -1) << "a group the placement dissolved is unreported";
    // Off the page the group holds the members it had, ready to be put back.
    ASSERT_EQ(G->Count(), 2);
    // The members are the end points of the replaced wires, not those of the short pieces that
    // stood in for them, so an undo can put wires and group back together.
    EXPECT_GE(G->IndexOf(W1->LastPoint()), 0);
    EXPECT_GE(G->IndexOf(W2->FirstPoint()), 0);
    for (int I = 0; I < Joins.Count(); ++I)
        EXPECT_GE(Joins.Items(I)->Count(), 2) << "a group of one stays listed";
    D->DisposeReplaced(&Lines, &Joins);
    delete D;
}

TEST_F(SymbolPlaceTest, OnlySymbolsWithFewPinsSnapToTheLineUnderThePoint)
{
    struct TRow {
        const char* Name;
        int Pins;
        Integer Y;
    };
    for (const TRow& R : {TRow{"two pins", 2, 0}, TRow{"five pins", 5, 700}}) {
        SCOPED_TRACE(R.Name);
        TLines Page;
        Page.InsertLine(ElectricalWire({{0, 0, 0}, {20000, 0, 0}}));
        std::vector<TPinSpec> Pins{{{-2000, 0, 0}, "1"}, {{2000, 0, 0}, "2"}};
        // The extra pins sit 2000 above the first two, at x = 0, 1000 and 2000. Five pins are too
        // many for the snap, so the symbol stays at y = 700 and no hit data is made.
        for (int I = 2; I < R.Pins; ++I)
            Pins.push_back({{-2000 + 1000 * I, 2000, 0}, QString::number(I + 1)});
        TGdrSymbol* S = NewSymbol(st_Normal, Pins);
        T3DLongPoint P{10000, 700, 0};
        TSymbolHitData* D = nullptr;
        TSnap Snap;
        Snap.Snap = 100;
        // No symbol list is passed: the symbol of the previous row is still in the fixture's list,
        // and the pins might otherwise join it.
        ASSERT_TRUE(S->XPlace(nullptr, false, nullptr, &Page, &Joins, nullptr, nullptr, P, d_XY, -1,
                              Snap, true, false, D, false));
        EXPECT_EQ(S->Position().Y, R.Y);
        EXPECT_EQ(D != nullptr, R.Pins == 2);
        // Run before Page goes out of scope, so no group keeps a point of a line that is about to
        // be destroyed. D may be null here.
        UndoPlacement(*S, Page, Joins, D);
    }
}

TEST_F(SymbolPlaceTest, SymbolTurnsToTheWire)
{
    struct TRow {
        const char* Name;
        TSymbolType Type;
        T3DLongPoint From, To;
        Integer Direction;
    };
    const std::vector<TPinSpec> TwoPins{{{-2000, 0, 0}, "1"}, {{2000, 0, 0}, "2"}};
    const std::vector<TPinSpec> OnePin{{{0, 0, 0}, "1"}};
    // A wire drawn downwards has direction 2700, yet the symbol is set to 900, as it is for one
    // drawn upwards. The direction in which the wire was drawn makes no difference for the wire
    // number.
    for (const TRow& R : {TRow{"vertical wire", st_Normal, {0, 20000, 0}, {0, 0, 0}, 900},
                          TRow{"wire number at 2700", st_WireNumber, {0, 20000, 0}, {0, 0, 0}, 900},
                          TRow{"wire number at 900", st_WireNumber, {0, 0, 0}, {0, 20000, 0}, 900},
                          TRow{"wire number at 0", st_WireNumber, {0, 0, 0}, {20000, 0, 0}, 0}}) {
        SCOPED_TRACE(R.Name);
        TLines Page;
        TGdrLine* W = ElectricalWire({R.From, R.To});
        Page.InsertLine(W);
        TGdrSymbol* S = NewSymbol(R.Type, R.Type == st_WireNumber ? OnePin : TwoPins);
        T3DLongPoint P{(R.From.X + R.To.X) / 2, (R.From.Y + R.To.Y) / 2, 0};
        TSymbolHitData* D = nullptr;
        TSnap Snap;
        Snap.Snap = 100;
        ASSERT_TRUE(S->XPlace(nullptr, false, nullptr, &Page, &Joins, nullptr, nullptr, P, d_XY, -1,
                              Snap, true, false, D, false));
        EXPECT_EQ(S->Direction(), R.Direction);
        UndoPlacement(*S, Page, Joins, D);
    }
}

TEST_F(SymbolPlaceTest, DropOntoAJumperLinkIsRefusedAndChangesNothing)
{
    TGdrLine* W = ElectricalWire({{0, 0, 0}, {20000, 0, 0}});
    W->SetJumperLink(true);
    Lines.InsertLine(W);
    const std::string Before = PageText(Lines, Joins);
    TGdrSymbol* S = TwoPin();
    // A position away from the origin and from the drop point, so that a move made before the
    // refusal would be noticed.
    S->SetPosition({500, 500, 0});
    T3DLongPoint P{10000, 300, 0};
    TSymbolHitData* D = nullptr;
    EXPECT_FALSE(Drop(S, P, D));
    EXPECT_EQ(D, nullptr);
    EXPECT_EQ(PointText(P), "10000,300");
    EXPECT_EQ(PointText(S->Position()), "500,500");
    EXPECT_EQ(PageText(Lines, Joins), Before);
    // One drop gives one message, compared with the language text and not with fixed words, so the
    // test holds in whatever language is loaded.
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], GetLanguageText(2484));
}

TEST_F(SymbolPlaceTest, FreePinsJoinPinsOfOtherSymbols)
{
    TGdrSymbol* A = TwoPin();
    A->SetPosition({0, 0, 0});
    TGdrSymbol* B = TwoPin();
    // B's first pin lands at 4000 - 2000 = 2000, just where A has its second pin.
    T3DLongPoint P{4000, 0, 0};
    TSymbolHitData* D = nullptr;
    ASSERT_TRUE(Drop(B, P, D));
    // No line was replaced, yet there is hit data: it records the pins that were joined to other
    // symbols. B's second pin, at 6000, meets nothing and is not listed.
    ASSERT_NE(D, nullptr);
    ASSERT_NE(D->AddJoinCons(), nullptr);
    ASSERT_EQ(D->AddJoinCons()->Count(), 1);
    TConnection* Joined = D->AddJoinCons()->GetItem(0);
    EXPECT_EQ(Joined, B->Connections()->GetItem(0));
    EXPECT_EQ(Joined->JointTo(), A->Connections()->GetItem(1)->JointTo());
    UndoPlacement(*B, Lines, Joins, D);
    // A is not part of the undone placement, so its pin is taken out of the group separately,
    // before the fixture is torn down.
    Joins.RemoveFromJoin(A->Connections()->GetItem(1), true);
}

TEST_F(SymbolPlaceTest, BusBars)
{
    // Pins at both ends and one tap in the middle.
    TGdrSymbol* Bar =
        NewSymbol(st_BusBar, {{{0, 0, 0}, "1"}, {{5000, 0, 0}, "2"}, {{10000, 0, 0}, "3"}});
    Bar->SetPosition({0, 0, 0});
    TSnap Snap;
    Snap.Snap = 100;
    {
        SCOPED_TRACE("an end pin is refused");
        T3DLongPoint P{10000, 0, 0};
        TGdrSymbol* Found = nullptr;
        // The result is null although Found names the bar. A caller must look at both: no pin to
        // join, but a bus bar at this place.
        EXPECT_EQ(Symbols.PosFindConnectionEx(Snap, P, Found, 0, false), nullptr);
        EXPECT_EQ(Found, Bar);
    }
    {
        SCOPED_TRACE("the tap is found");
        T3DLongPoint P{5000, 0, 0};
        TGdrSymbol* Found = nullptr;
        EXPECT_EQ(Symbols.PosFindConnectionEx(Snap, P, Found, 0, false),
                  Bar->Connections()->GetItem(1));
    }
    {
        SCOPED_TRACE("a point beside the bar is pulled onto it");
        // 30 off the bar and within the snap of 100. No pin is near, so nothing is returned, but
        // the point itself is changed to lie on the bar.
        T3DLongPoint P{7000, 30, 0};
        TGdrSymbol* Found = nullptr;
        EXPECT_EQ(Symbols.PosFindConnectionEx(Snap, P, Found, 0, false), nullptr);
        EXPECT_EQ(Found, Bar);
        EXPECT_EQ(PointText(P), "7000,0");
    }
    {
        SCOPED_TRACE("a two-pin bus bar is positioned, never connected");
        // The wire runs right through both pins of the bar to be dropped, so a connection would be
        // made if the type did not prevent it.
        Lines.InsertLine(ElectricalWire({{0, 20000, 0}, {20000, 20000, 0}}));
        const std::string Before = PageText(Lines, Joins);
        TGdrSymbol* Two = NewSymbol(st_BusBar, {{{0, 0, 0}, "1"}, {{4000, 0, 0}, "2"}});
        T3DLongPoint P{8000, 20000, 0};
        TSymbolHitData* D = nullptr;
        ASSERT_TRUE(Drop(Two, P, D));
        EXPECT_EQ(D, nullptr);
        EXPECT_EQ(PointText(Two->Position()), "8000,20000");
        EXPECT_EQ(PageText(Lines, Joins), Before);
    }
}

TEST_F(SymbolPlaceTest, SwitchDirTurnsAJoinedSymbolAndKeepsTheOldGroupsAlive)
{
    // Wires end at both pins of a symbol at the origin.
    TGdrLine* Left = ElectricalWire({{-10000, 0, 0}, {-2000, 0, 0}});
    TGdrLine* Right = ElectricalWire({{2000, 0, 0}, {10000, 0, 0}});
    Lines.InsertLine(Left);
    Lines.InsertLine(Right);
    TGdrSymbol* S = TwoPin();
    TConnection* C1 = S->Connections()->GetItem(0);
    TConnection* C2 = S->Connections()->GetItem(1);
    JoinPointsAndSplit(nullptr, Left, &Lines, &Joins, C1, Left->LastPoint(), false, true);
    JoinPointsAndSplit(nullptr, Right, &Lines, &Joins, C2, Right->FirstPoint(), true, true);
    const std::string Before = PageText(Lines, Joins);

    TJoins* OldJoins = nullptr;
    S->SwitchDir(nullptr, false, false, &Lines, &Joins, OldJoins);
    EXPECT_EQ(S->Direction(), 1800);
    ASSERT_NE(OldJoins, nullptr);
    ASSERT_EQ(OldJoins->Count(), 2);
    // After the half turn the pins have changed places, so each must now be in the group of the
    // opposite wire end.
    EXPECT_EQ(PointText(C1->Position()), "2000,0");
    EXPECT_EQ(C1->JointTo(), Right->FirstPoint()->JointTo());
    EXPECT_EQ(C2->JointTo(), Left->LastPoint()->JointTo());

    // Undo through the recorded groups: the pins leave their new groups, the symbol turns back
    // and each pin goes back into the group it had.
    for (TConnection* C : {C1, C2})
        Joins.RemoveFromJoin(C, true);
    S->SetDirection(0, true);
    for (int I = 0; I < 2; ++I) {
        TJoin* G = OldJoins->Items(I);
        G->ConnectPoint(S->Connections()->GetItem(I));
        G->LinkPoints(true);
        if (Joins.IndexOf(G) < 0)
            Joins.InsertJoin(G);
    }
    // Frees the list but not the groups, which belong to the page again.
    OldJoins->FreeKeepObjects();
    EXPECT_EQ(PageText(Lines, Joins), Before);
    for (TConnection* C : {C1, C2})
        Joins.RemoveFromJoin(C, true);
}

TEST_F(SymbolPlaceTest, SwitchDirThatCannotReachLineEndsChangesNothing)
{
    // One pin joined to a wire end: after a half turn no pin lands on a line end.
    TGdrLine* Left = ElectricalWire({{-10000, 0, 0}, {-2000, 0, 0}});
    Lines.InsertLine(Left);
    TGdrSymbol* S = NewSymbol(st_Normal, {{{-2000, 0, 0}, "1"}, {{0, 2000, 0}, "2"}});
    JoinPointsAndSplit(nullptr, Left, &Lines, &Joins, S->Connections()->GetItem(0),
                       Left->LastPoint(), false, true);
    const std::string Before = PageText(Lines, Joins);
    const auto Pins = PinPositions(*S);
    TJoins* OldJoins = nullptr;
    // A half turn would take the joined pin from (-2000, 0) to (2000, 0), where no line ends.
    // Position, mirroring and groups must all stay, and the null OldJoins tells the caller that
    // there is nothing to undo.
    S->SwitchDir(nullptr, true, true, &Lines, &Joins, OldJoins);
    EXPECT_EQ(OldJoins, nullptr);
    EXPECT_EQ(PinPositions(*S), Pins);
    EXPECT_FALSE(S->VMirrored());
    EXPECT_EQ(PageText(Lines, Joins), Before);
    // Called with the null list on purpose: a caller need not test for it after a turn that did
    // not happen.
    DisposeOffPageJoins(OldJoins, &Joins);
    Joins.RemoveFromJoin(S->Connections()->GetItem(0), true);
}

TEST_F(SymbolPlaceTest, DisposeOffPageJoinsFreesOnlyGroupsOffThePage)
{
    TJoinPoint A({0, 0, 0}, 0), B({0, 0, 0}, 0);
    Joins.CreateAndConnectPoint(&A);
    A.JointTo()->ConnectPoint(&B);
    // Three kinds of entries: a listed group must survive, an unlisted one is freed, and a null
    // entry is passed over. The pointer to the list is set to null by the call.
    auto* Recorded = new TJoins(3);
    Recorded->Add(A.JointTo()); // still on the page
    Recorded->Add(new TJoin);   // off the page
    Recorded->Add(nullptr);
    DisposeOffPageJoins(Recorded, &Joins);
    EXPECT_EQ(Recorded, nullptr);
    EXPECT_EQ(Joins.Count(), 1);
    // The points are local to this test and die before the fixture's groups, so A has to leave
    // first.
    Joins.RemoveFromJoin(&A, true);
}

// A two-pin symbol dropped on a horizontal, a vertical and a 45-degree wire.
TEST(SymbolPlaceGolden, DroppedOnWires)
{
    TDrawFixture Fix{360, 160, TLongPoint{36000, 16000}};
    StrokeFont();
    Fix.DC->SetAllLaysVisible(1);
    TLines Lines;
    TJoins Joins;
    TSymbols Symbols;
    const struct {
        T3DLongPoint From, To;
    } Wires[] = {{{1000, 8000, 0}, {11000, 8000, 0}},
                 {{17000, 2000, 0}, {17000, 14000, 0}},
                 {{23000, 3000, 0}, {33000, 13000, 0}}};
    for (const auto& W : Wires) {
        TGdrLine* L = ElectricalWire({W.From, W.To});
        L->SetLay(1);
        Lines.InsertLine(L);
        auto* S = new TGdrSymbol(
            MakeLibType("R", st_Normal, {{{-2000, 0, 0}, "1"}, {{2000, 0, 0}, "2"}}), true, true);
        // Each symbol is dropped on the middle of its wire. The third wire climbs as far as it
        // runs, so its symbol must turn to 450.
        T3DLongPoint P{(W.From.X + W.To.X) / 2, (W.From.Y + W.To.Y) / 2, 0};
        TSymbolHitData* D = nullptr;
        TSnap Snap;
        Snap.Snap = 100;
        ASSERT_TRUE(S->XPlace(nullptr, false, &Symbols, &Lines, &Joins, nullptr, nullptr, P, d_XY,
                              1, Snap, true, false, D, false));
        // Added after its own drop, so that the list searched for other symbols' pins holds just
        // the ones placed before.
        Symbols.InsertSymbol(S);
        ASSERT_NE(D, nullptr);
        D->DisposeReplaced(&Lines, &Joins);
        delete D;
    }
    EXPECT_EQ(Symbols.Symbol(2)->Direction(), 450);
    // Each of the three wires was replaced by two pieces.
    EXPECT_EQ(Lines.Count(), 6);
    Lines.Draw(Fix.DC.get());
    for (int I = 0; I < Symbols.Count(); ++I)
        Symbols.Symbol(I)->Draw(Fix.DC.get());
    ExpectGolden(Fix.Bitmap.Image(), "symbol_dropped_on_wires", "main/symbols/tests/golden");
    // The pins leave their groups while symbols, groups and lines all still exist.
    for (int I = 0; I < Symbols.Count(); ++I)
        for (int K = 0; K < 2; ++K)
            Joins.RemoveFromJoin(Symbols.Symbol(I)->Connections()->GetItem(K), true);
}

TEST(SymbolPlaceMount, ParkedWireMeetingALineGetsOneBranchSymbol)
{
    StrokeFont();
    // The hook is global. It is set before the lines are joined and cleared before the first
    // ASSERT, since a failing one would leave the test with the hook still in place.
    SetBranchMountHook(&MountBranchSymbol);
    TDrawingObjects D;
    TGdrLine* Through = ElectricalWire({{0, 0, 0}, {10000, 0, 0}});
    // Ends at (5000, 0), in the middle of the through wire, where neither wire has been joined
    // yet.
    TGdrLine* Parked = ElectricalWire({{5000, 5000, 0}, {5000, 0, 0}});
    D.InsertLine(Through);
    D.InsertLine(Parked);
    auto* L = MakeLibType("BR", st_Branch,
                          {{{-1000, 0, 0}, "1"}, {{1000, 0, 0}, "2"}, {{0, -1000, 0}, "3"}}, false);
    // A pattern for the symbol to mount. It stays in the test's hands, while the mounted symbol is
    // read from the drawing's own list.
    std::unique_ptr<TGdrSymbol> Branch(new TGdrSymbol(L, true, true));
    Branch->SetIOSymbolType(st_Branch);
    D.JoinParkedLines(false, true, Branch.get());
    SetBranchMountHook({});
    ASSERT_NE(D.Symbols(), nullptr);
    ASSERT_EQ(D.Symbols()->Count(), 1);
    TGdrSymbol* Mounted = D.Symbols()->Symbol(0);
    TConnection* Second = Mounted->Connections()->GetItem(1);
    ASSERT_NE(Parked->LastPoint()->JointTo(), nullptr);
    // The parked end must share a group with the second pin and also lie exactly on it; a link
    // alone would leave a gap in the drawing.
    EXPECT_EQ(Parked->LastPoint()->JointTo(), Second->JointTo());
    EXPECT_EQ(PointText(Parked->LastPoint()->Position()), PointText(Second->Position()));
    // The through wire was split at the branch.
    EXPECT_GE(D.Lines()->Count(), 3);
}
