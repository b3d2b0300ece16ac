// Joining pins and signals to a bus line: join symbols beside the segment, wired to the pin,
// each join or sweep one step.

#include "LineToolTestWindow.h"

#include "editing/WindowUndo.h"
#include "foundation/Language.h"
#include "model/Joins.h"
#include "platform/rtl/Classes.h"
#include "symbols/NameText.h"

#include <map>
#include <memory>

namespace {

using namespace handlertest;

// Drives the join command in two stages against a vertical bus: the fixture builds the bus and a
// one-pin join type, a first command without a position arms the mode, and later ones pass a pin,
// a place or a swept area. The results are then read back from the page: which symbols hold a join
// reference, what they are named, and whether a wire's joins lead from pin to symbol. Left and
// Right lie on either side of the bus, so both directions can be tried.
class JoinSignalTest : public LineToolTest {
protected:
    JoinSignalTest()
    {
        // A vertical bus at X 50000, 2000 wide, from Y 10000 to 90000.
        Bus = new TGdrLine(2, ls_SolidBox, 250, 0, 0);
        Bus->AddLinePoint({50000, 10000, 0});
        Bus->AddLinePoint({50000, 90000, 0});
        Bus->SetDistance(2000);
        Bus->SetLay(1);
        Page().InsertLine(Bus);
        // The type's only pin lies at its origin, so a symbol placed at the pin's height gets a
        // level wire. The name must match JoinSymbol below.
        W->Drawing()->LibTypes()->InsertLibType(
            symtest::MakeLibType("#JOIN", st_Signal, {{{0, 0, 0}, "1"}}, false), false);
        W->SignalData().JoinSymbol = QStringLiteral("#JOIN");
        W->SignalData().SignalName = QStringLiteral("A1");
        SignalAnswer = 3;
        for (TGdrSymbol* S : {Left, Right})
            Electrical(S);
    }
    // The fixture does this only for Left and Right; tests that add two-pin symbols call it for
    // those themselves.
    static void Electrical(TGdrSymbol* S)
    {
        for (int K = 0; K < S->Connections()->Count(); ++K)
            S->Connections()->GetItem(K)->SetElectrical(true);
    }
    // Selecting the bus comes first, as the command acts on the selected segment. Without a
    // position it only switches the mode and joins nothing yet.
    void Arm()
    {
        Choose(Bus, 0, false);
        Line(cf_JoinSignal);
        ASSERT_EQ(W->CommandMode(), M_JoinCon);
    }
    // Symbols come in page order, so a later join is expected behind an earlier one; callers index
    // the result on that basis.
    std::vector<TGdrSymbol*> Joined()
    {
        std::vector<TGdrSymbol*> R;
        for (int K = 0; K < Page().Symbols()->Count(); ++K)
            if (TGdrSymbol* S = Page().Symbols()->Symbol(K); S->HasJoinSignalRef())
                R.push_back(S);
        return R;
    }
    static String Name(const TGdrSymbol* S) { return S->SymbolTexts()->NameText()->TheText(); }
    // The wire from APin ends at the pin of AJoin.
    bool Wired(const TConnection* APin, const TGdrSymbol* AJoin)
    {
        const TJoin* G = APin->JointTo();
        if (!G)
            return false;
        // Lines are searched by shared join groups, not by coordinates: one end must be in the
        // pin's group and the other in the group holding the join symbol's pin. A wire that merely
        // touches both does not count.
        for (int K = 0; K < LineCount(); ++K) {
            const TGdrLine* L = PageLine(K);
            if (L == Bus || L->Count() < 2)
                continue;
            const TJoinPoint* Ends[2] = {L->FirstPoint(), L->LastPoint()};
            // Either end may be the one at the pin, so both directions are tried.
            for (int E = 0; E < 2; ++E)
                if (Ends[E]->JointTo() == G && Ends[1 - E]->JointTo() &&
                    Ends[1 - E]->JointTo()->IndexOf(AJoin->Connections()->GetItem(0)) >= 0)
                    return true;
        }
        return false;
    }
    TGdrLine* Bus = nullptr;
};

TEST_F(JoinSignalTest, APinBesideTheSegmentGetsAJoinSymbolMidwayOnTheGridWiredToIt)
{
    struct TRow {
        const char* Name;
        bool LeftSide;
        Integer Lo, Hi;
        bool Mirrored;
    };
    // The limits are the pin and the near edge of the bus: 50000 less or plus half its width of
    // 2000 gives 49000 and 51000.
    for (const TRow& R : {TRow{"left of the bus", true, 22000, 49000, true},
                          TRow{"right of the bus", false, 51000, 78000, false}}) {
        SCOPED_TRACE(R.Name);
        const std::string Before = Print();
        const int StepsBefore = Steps();
        SignalAsks.clear();
        Arm();
        TConnection* P = R.LeftSide ? Pin(Left, 1) : Pin(Right, 0);
        Line(cf_JoinSignal, P->Position());
        ASSERT_EQ(Joined().size(), 1u);
        TGdrSymbol* J = Joined()[0];
        EXPECT_EQ(SignalAsks, std::vector<bool>{true}) << "the dialog in join mode";
        EXPECT_GT(J->X, R.Lo);
        EXPECT_LT(J->X, R.Hi);
        // A snap of 0 means there is no grid to test, and the remainder would divide by zero.
        if (const Integer Grid = W->MouseSnap().Snap; Grid > 0) {
            EXPECT_EQ(J->X % Grid, 0) << "on the grid";
        }
        EXPECT_EQ(J->Y, P->Y);
        EXPECT_EQ(J->VMirrored(), R.Mirrored);
        EXPECT_EQ(Name(J), QStringLiteral("A1"));
        EXPECT_TRUE(Bus->SignalsJoint());
        EXPECT_TRUE(Wired(P, J));
        EXPECT_EQ(Steps(), StepsBefore + 1);
        EXPECT_EQ(W->CommandMode(), M_JoinCon) << "armed for the next pin";
        ExpectRoundTrip(Before, R.Name);
        // The round trip leaves the join in place; taking it back gives the second row the same
        // empty starting page.
        WindowUndo(*W, 1);
        ASSERT_EQ(Print(), Before);
        EXPECT_FALSE(Bus->SignalsJoint());
    }
}

TEST_F(JoinSignalTest, PinsBesideTheSpanAndPlacesTakenByALineGetNothing)
{
    // Its pins lie at Y 95000, past the bus end at 90000, so no point of the segment is level with
    // them.
    TGdrSymbol* Below = AddOn({20000, 95000, 0});
    Electrical(Below);
    // A wire through where the join symbol would go.
    Wire({{30000, 15000, 0}, {30000, 25000, 0}});
    // With this set, a pin is followed by a second pick for the symbol's place instead of joining
    // at once.
    W->SignalData().PointPos = true;
    const std::string Before = Print();
    Arm();
    Line(cf_JoinSignal, Pin(Below, 1)->Position());
    EXPECT_TRUE(SignalAsks.empty()) << "beside the span: ignored";
    Line(cf_JoinSignal, Pin(Left, 1)->Position());
    ASSERT_EQ(W->CommandMode(), M_JoinPos);
    EXPECT_EQ(W->Hint(), GetLanguageText(847));
    Line(cf_JoinSignal, {30000, 20000, 0});
    EXPECT_EQ(Print(), Before) << "the place is taken";
    EXPECT_EQ(W->CommandMode(), M_JoinCon);
}

TEST_F(JoinSignalTest, APickedPositionBetweenPinAndBusIsKeptAndACountedSeriesAsksOnce)
{
    W->SignalData().PointPos = true;
    W->SignalData().CountMode = cm_Up;
    Arm();
    Line(cf_JoinSignal, Pin(Left, 1)->Position());
    ASSERT_EQ(W->CommandMode(), M_JoinPos);
    ASSERT_TRUE(Joined().empty());
    // The pick is 1000 off the pin's height: X 30000 is kept, while Y 21000 becomes the pin's
    // 20000.
    Line(cf_JoinSignal, {30000, 21000, 0});
    ASSERT_EQ(Joined().size(), 1u);
    EXPECT_EQ(Joined()[0]->Position(), (T3DLongPoint{30000, 20000, 0}));
    // Counting: the next pin joins at once (its side's middle), named on.
    Line(cf_JoinSignal, Pin(Right, 0)->Position());
    ASSERT_EQ(Joined().size(), 2u);
    EXPECT_EQ(SignalAsks.size(), 1u);
    EXPECT_GT(Joined()[1]->X, 51000);
    EXPECT_EQ(Name(Joined()[0]), QStringLiteral("A1"));
    EXPECT_EQ(Name(Joined()[1]), QStringLiteral("A2"));
    // Without a counting mode a single pin asks again, and again for its position.
    W->SignalData().CountMode = cm_None;
    TGdrSymbol* Third = AddOn({20000, 50000, 0});
    Electrical(Third);
    Line(cf_JoinSignal, Pin(Third, 1)->Position());
    EXPECT_EQ(SignalAsks.size(), 2u);
    EXPECT_EQ(W->CommandMode(), M_JoinPos);
}

TEST_F(JoinSignalTest, ASignalSymbolIsJoinedWhereItStandsChangedToTheJoinSymbolUnlessAccepted)
{
    UseSignalType();
    for (bool Accepted : {true, false}) {
        SCOPED_TRACE(Accepted);
        auto Names = std::make_unique<TStringList>();
        // With the type listed, the symbol keeps it and no dialog comes up. The second pass sets
        // an empty list, which replaces the first one.
        if (Accepted)
            Names->Add(QStringLiteral("#SIG"));
        (void)W->Drawing()->SetJoinSymbols(std::move(Names));
        auto* Sig =
            new TGdrSymbol(W->Drawing()->LibTypes()->FindType("#SIG", 0, false, false), true, true);
        Sig->SetIOSymbolType(st_Signal);
        Sig->SetLay(1);
        // Undo takes back the join but not the symbol, which was inserted directly, so each pass
        // uses its own height.
        const T3DLongPoint At{40000, Accepted ? 60000 : 75000, 0};
        Sig->SetPosition(At);
        Page().InsertSymbol(Sig);
        const std::string Before = Print();
        SignalAsks.clear();
        Arm();
        Line(cf_JoinSignal, Sig->Position());
        ASSERT_TRUE(Sig->HasJoinSignalRef());
        EXPECT_EQ(Sig->Position(), At);
        EXPECT_TRUE(Sig->VMirrored()) << "left of the bus";
        EXPECT_EQ(Sig->LibType()->LibName(),
                  Accepted ? QStringLiteral("#SIG") : QStringLiteral("#JOIN"));
        EXPECT_EQ(SignalAsks.size(), Accepted ? 0u : 1u);
        ExpectRoundTrip(Before, Accepted ? "accepted" : "changed");
        WindowUndo(*W, 1);
    }
}

TEST_F(JoinSignalTest, ASweptAreaIsNumberedInTheSortedOrderInOneStep)
{
    std::vector<TGdrSymbol*> Column;
    // Deliberately out of order: numbering by insertion would give S1 to 40000 instead of 70000.
    for (Integer Y : {40000, 70000, 55000}) {
        Column.push_back(AddOn({20000, Y, 0}));
        Electrical(Column.back());
    }
    TLineToolServices S = LineToolServices();
    // Stands in for the fixture's dialog to choose the counting mode and first name, and records
    // true only if asked for a join of several pins.
    S.SignalDialog = [this](TDocWindow&, bool AJoin, bool ASeveral, TWindowSignalData& ASig) {
        SignalAsks.push_back(AJoin && ASeveral);
        ASig.CountMode = cm_UpDown;
        ASig.SignalName = QStringLiteral("S1");
        return 3;
    };
    SetLineToolServices(S);
    const std::string Before = Print();
    const int StepsBefore = Steps();
    Arm();
    // The command passes only the opposite corner, so the first is set directly. The box from
    // 21000 to 23000 takes in the right pins at X 22000, and its lower edge at 35000 leaves out
    // Left's pin at 20000.
    const_cast<TLongPoint&>(W->AreaBoxLL()) = {21000, 35000};
    Line(cf_Sweep, {23000, 75000, 0});
    EXPECT_EQ(SignalAsks, std::vector<bool>{true});
    ASSERT_EQ(Joined().size(), 3u);
    EXPECT_EQ(Steps(), StepsBefore + 1);
    // Top down: 70000, 55000, 40000.
    std::map<Integer, String> ByY;
    // Keyed by height, as page order need not follow the numbering.
    for (TGdrSymbol* J : Joined())
        ByY[J->Y] = Name(J);
    EXPECT_EQ(ByY[70000], QStringLiteral("S1"));
    EXPECT_EQ(ByY[55000], QStringLiteral("S2"));
    EXPECT_EQ(ByY[40000], QStringLiteral("S3"));
    for (TGdrSymbol* C : Column)
        EXPECT_TRUE(Pin(C, 1)->JointTo()) << "each pin wired";
    ExpectRoundTrip(Before, "sweep");
}

} // namespace
