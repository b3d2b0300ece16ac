// Scale steps, the choice of turn, the column box, the column symbol and its list, the fit of a
// symbol to its column and the run's rotation cache.

#include "tools/plans/core/PlanRotation.h"

#include "PlainRefDes.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "plugins/base/PlanGlobals.h"
#include "plugins/base/ToolLanguage.h"

#include <gtest/gtest.h>

namespace {

using namespace plan;

// The answer 0 stands for two things: 0.18 is the last step, and 0.3 is not a step at all, so it
// is not rounded to a neighbour. The results are compared exactly, so the function has to return
// the step's own value and not one computed near it.
TEST(PlanRotation, ScaleSteps)
{
    EXPECT_EQ(NextSmallerScale(1), 0.7);
    EXPECT_EQ(NextSmallerScale(0.7), 0.5);
    EXPECT_EQ(NextSmallerScale(0.25), 0.18);
    EXPECT_EQ(NextSmallerScale(0.18), 0);
    EXPECT_EQ(NextSmallerScale(0.3), 0);

    // In the first row 0.7 and 0.5 leave 14000 and 10000, both over 8000. 0.35 fits with 7000 by
    // 3500, but the short side is then too small, and the search runs on to the last step. A size
    // equal to its limit fits: 20000 * 0.5 = 10000 and 10000 * 0.7 = 7000.
    const struct {
        int32_t A, B, MaxA, MaxB;
        double Expected;
    } Cases[] = {
        {20000, 10000, 8000, 8000, 0.18}, // 0.35 would leave 3500
        {8000, 6000, 8000, 8000, 1},
        {3000, 2000, 8000, 8000, 1}, // within: small sizes do not matter
        {20000, 20000, 10000, 10000, 0.5},
        {10000, 10000, 7000, 7000, 0.7},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(FitScale(C.A, C.B, C.MaxA, C.MaxB), C.Expected) << C.A << " " << C.B;
}

// The TRect carries no box here but a count of lines per side, and the answer is in tenths of a
// degree. The right side has to beat the left one by more than 2 before the symbol is turned by
// 1800, so 4 against 1 turns it and 3 against 1 does not. Without lines the turn flag alone
// decides between 900 and 0.
TEST(PlanRotation, TheSideMostLinesLeaveIsTurnedLeft)
{
    const struct {
        TRect Counts; // Left, Top, Right, Bottom
        bool Turn, Flat;
        int32_t Expected;
    } Cases[] = {
        {{1, 0, 3, 0}, false, false, 0}, // 3 does not beat 1 + 2
        {{1, 0, 4, 0}, false, false, 1800}, {{0, 0, 0, 0}, true, false, 900},
        {{0, 0, 0, 0}, false, false, 0},    {{0, 1, 0, 2}, false, false, 2700},
        {{0, 3, 1, 0}, false, true, 1800}, // flat: no quarter turn
        {{5, 1, 0, 2}, true, false, 2700}, // turn: the left side does not count
    };
    for (const auto& C : Cases) {
        EXPECT_EQ(ChooseSymbolRotation(C.Counts, C.Turn, C.Flat), C.Expected)
            << C.Counts.Left << C.Counts.Top << C.Counts.Right << C.Counts.Bottom << C.Turn
            << C.Flat;
    }
    EXPECT_EQ(ChooseByFlag(1, 2, true), 1);
    EXPECT_EQ(ChooseByFlag(1, 2, false), 2);
}

// Three lines to terminals 0, 1 and 2 from pins 10 mm apart; the terminals lie below (left to
// right) or left of the symbol (top to bottom).
TEST(PlanRotation, TheTurnTowardsTheTerminalsKeepsTheirOrder)
{
    // Builds the three lines centred on 0: a step of 10000 puts terminals 0, 1 and 2 at -10000, 0
    // and 10000. A negative step keeps the terminal numbers and reverses the positions, which is
    // how the cases get a crossed order. The other coordinate stays at 5000.
    const auto Lines = [](TDirection ADir, bool AAlongX, int AStep) {
        std::vector<TPinLine> L;
        for (int K = 0; K < 3; ++K) {
            const int32_t At = (K - 1) * AStep;
            L.push_back({AAlongX ? TPoint{At, 5000} : TPoint{5000, At}, ADir, K});
        }
        return L;
    };
    // Directions in which the terminal numbers rise. Y grows upwards, so top to bottom is -1.
    const TPoint LeftToRight{1, 0}, TopToBottom{0, -1};
    // Turning by 1800 also reverses the order of the pins, and the mirror is there to undo that.
    // Facing up, terminals 0 to 2 at x -10000, 0, 10000 land at 10000, 0, -10000, against the row,
    // so the symbol is mirrored. Facing right with y -10000, 0, 10000 they land at 10000, 0,
    // -10000, which already runs downwards, so no mirror is needed. A fitted turn of 1800 gives
    // the same result as 0: the answer is the whole turn, not an addition to the fitted one.
    const struct {
        const char* What;
        std::vector<TPinLine> Lines;
        int32_t Fitted;
        TDirection Toward;
        TPoint Row;
        TSymbolTurn Expected;
    } Cases[] = {
        {"facing away", Lines(dirUp, true, 10000), 0, dirDown, LeftToRight, {1800, true}},
        {"half turned, reversed",
         Lines(dirUp, true, 10000),
         1800,
         dirDown,
         LeftToRight,
         {1800, true}},
        {"facing the terminals in order",
         Lines(dirDown, true, 10000),
         0,
         dirDown,
         LeftToRight,
         {0, false}},
        {"facing them reversed", Lines(dirDown, true, -10000), 0, dirDown, LeftToRight, {0, true}},
        {"top to bottom, facing away",
         Lines(dirRight, false, 10000),
         0,
         dirLeft,
         TopToBottom,
         {1800, false}},
        {"top to bottom, in order",
         Lines(dirLeft, false, -10000),
         0,
         dirLeft,
         TopToBottom,
         {0, false}},
        {"no lines", {}, 900, dirDown, LeftToRight, {900, false}},
    };
    for (const auto& C : Cases) {
        const TSymbolTurn T = ChooseTurnTowardsTerminals(C.Lines, C.Fitted, C.Toward, C.Row);
        EXPECT_EQ(T.Rotation, C.Expected.Rotation) << C.What;
        EXPECT_EQ(T.Mirrored, C.Expected.Mirrored) << C.What;
    }
    // A fourth line from the side (a motor's earth) does not outweigh three towards the
    // terminals.
    std::vector<TPinLine> Motor = Lines(dirUp, true, 10000);
    // Unturned, this is the only one of the four lines that faces the terminals; after 1800 the
    // other three do.
    Motor.push_back({{12000, -5000}, dirDown, 3});
    const TSymbolTurn T = ChooseTurnTowardsTerminals(Motor, 0, dirDown, LeftToRight);
    EXPECT_EQ(T.Rotation, 1800);
    EXPECT_TRUE(T.Mirrored);
}

// Across the rows the sides (1, 2, 3, 4) come back as (4, 3, 2, 1): left takes the old bottom, top
// the old right, right the old top and bottom the old left. The true box then orders the sides so
// that left is below right and bottom below top, giving (2, 3, 4, 1). Along the rows the box
// passes unchanged.
TEST(PlanRotation, ColumnBoxExchangesTheAxesAcrossTheRows)
{
    TSymbolSizeData Across(false);
    Across.SetSymbolBox(Rect(1, 2, 3, 4));
    EXPECT_EQ(Across.SymbolBox(), Rect(4, 3, 2, 1));
    EXPECT_EQ(Across.TrueSymbolBox(), Rect(2, 3, 4, 1));
    EXPECT_EQ(Across.RelWidth(), 2);
    EXPECT_EQ(Across.RelHeight(), 2);
    TSymbolSizeData Along(true);
    Along.SetSymbolBox(Rect(1, 2, 3, 4));
    EXPECT_EQ(Along.SymbolBox(), Rect(1, 2, 3, 4));
    // The height would be INT32_MAX + 10, which no int32_t holds; it has to raise and not wrap to
    // a negative size.
    Along.SetSymbolBox(Rect(0, INT32_MAX, 0, -10));
    EXPECT_THROW(Along.RelHeight(), EIntOverflow);
}

// Adding a handle that is already there drops its old entry and appends the new one, so the order
// is that of the last Add: 7, 8 becomes 8, 7 after the third call and 7, 8 again after the later
// ones. Rotations are reduced by whole turns of 3600 with their sign left alone, so 4500 becomes
// 900 while -900 does not become 2700.
TEST(PlanRotation, CacheKeepsOneEntryPerSymbolAtTheEnd)
{
    TRotationScaleCalcList L;
    L.Add(7, 900, 1);
    L.Add(8, 4500, 0.5);
    L.Add(7, -900, 0.7);
    ASSERT_EQ(L.Items().size(), 2u);
    EXPECT_EQ(L.Items()[0].Rotation, 900) << "4500 reduced";
    EXPECT_EQ(L.Items()[1].OrigHandle, 7);
    EXPECT_EQ(L.Items()[1].Rotation, -900) << "the sign kept";
    L.Add(8, 0, 1);
    L.Add(8, 1800, 1);
    ASSERT_EQ(L.Items().size(), 2u);
    EXPECT_EQ(L.Items()[1].Rotation, 1800);
    EXPECT_EQ(L.FindItem(7)->Scale, 0.7);
    EXPECT_EQ(L.FindItem(9), nullptr);
}

// Makes a symbol the tests can measure without a running program: its boxes are put in the cache
// beforehand under both keys, and RawSymbolBox is answered from key 2. Pins are named from 1 while
// the pin lists passed to the scale functions count from 0, so the pin named 1 has index 0. The
// symbol takes over the pin list.
template <class T = TKvnSymbol>
std::unique_ptr<T> PlacedSymbol(const TRect& ABox, const std::vector<TPoint3D>& APins = {})
{
    auto S = std::make_unique<T>();
    S->ReferenceDesignation.CName = QStringLiteral("K1");
    S->SetCachedBox(0, ABox);
    S->SetCachedBox(2, ABox);
    auto Pins = std::make_unique<TKvnSymbolConnPointList>();
    for (size_t I = 0; I < APins.size(); ++I) {
        TKvnSymConnPoint P;
        P.Name = QString::number(I + 1);
        P.SetPos(APins[I]);
        Pins->Items.push_back(P);
    }
    S->SetConnectionsPoints(std::move(Pins));
    return S;
}

// The expected values of these tests hold for a snap of 1000 only. The snap is global, so the old
// one is kept and put back for the tests that follow. The folder and language of the tool texts
// are set as well, because the log test compares a text fetched with GetToolString.
class PlanSymbolFit : public ::testing::Test {
protected:
    void SetUp() override
    {
        FOldSnap = PlanGlobals().Snap();
        PlanGlobals().SetSnap(1000);
        ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        ToolStrings().SetLanguage(QStringLiteral("uk"));
    }
    void TearDown() override { PlanGlobals().SetSnap(FOldSnap); }

private:
    int32_t FOldSnap = 0;
};

TEST_F(PlanSymbolFit, PinsOnTheGridAtAScaleAndTheScaleThatKeepsThem)
{
    // A pin is on the grid when its divided position is a multiple of the snap: 12000 / 6 = 2000
    // is, 12000 / 5 = 2400 is not. Pins also need more than one snap between them, so 0, 6000,
    // 12000 fails at 1/6 with a gap of 1000 and passes at 1/3 with 2000. A lone pin has no
    // neighbour to be close to, and an empty list holds at 1/5 too.
    const struct {
        std::vector<TPoint3D> Pins;
        int Divisor;
        bool Expected;
    } Cases[] = {
        {{{0, 0, 0}, {12000, 0, 0}}, 6, true},
        {{{0, 0, 0}, {12000, 0, 0}}, 5, false},
        {{{0, 0, 0}, {6000, 0, 0}, {12000, 0, 0}}, 6, false}, // one snap apart is too close
        {{{0, 0, 0}, {6000, 0, 0}, {12000, 0, 0}}, 3, true},
        {{{6000, -6000, 0}}, 6, true},
        {{}, 5, true},
    };
    for (const auto& C : Cases) {
        auto S = PlacedSymbol(Rect(0, 0, 40000, -20000), C.Pins);
        TIntList Pins;
        for (int I = 0; I < int(C.Pins.size()); ++I)
            Pins.Add(I);
        EXPECT_EQ(PinsOnGridAtScale(Pins, *S, C.Divisor), C.Expected)
            << C.Pins.size() << " pins at 1/" << C.Divisor;
    }

    // In the third row 0.5 and 0.6 leave heights of 4000 and 4800, and 0.7 is the first tenth over
    // 5000 with 5600. In the fourth even 0.9 gives only 4500, so the scale ends at 1. The last row
    // also stops at 0.7, although its width of 28000 is then below the minimum of 30000.
    const struct {
        TRect RawBox;
        int32_t MinWidth, MinHeight;
        double Expected;
    } Scales[] = {
        {Rect(0, 0, 40000, -20000), 0, 0, 0.5},        // the smallest divisor that keeps the grid
        {Rect(0, 0, 40000, -20000), 0, 10000, 1},      // doubled back up to the minimum height
        {Rect(0, 0, 12000, -8000), 0, 0, 0.7},         // raised by tenths of a snap to 5000
        {Rect(0, 0, 40000, -5000), 30000, 0, 1},       // thin: never reaches 5000 below 1
        {Rect(0, 0, 40000, -8000), 30000, 30000, 0.7}, // thin: the minimum sizes do not count
    };
    const TIntList TwoPins{0, 1};
    for (const auto& C : Scales) {
        auto S = PlacedSymbol(C.RawBox, {{0, 0, 0}, {12000, 0, 0}});
        TRotationScaleOptions O;
        O.MinSymbolWidthScaling = C.MinWidth;
        O.MinSymbolHeightScaling = C.MinHeight;
        EXPECT_NEAR(CalcPinGridScale(*S, TwoPins, O), C.Expected, 1e-9)
            << C.RawBox.Right << " " << C.RawBox.Bottom;
    }
    // A terminal keeps scale 1 with the very box and pins that give an ordinary symbol 0.5.
    // Without pins there is nothing to hold to the grid, so the scale is 1 as well.
    auto Term =
        PlacedSymbol<TKvnTerminalSymbol>(Rect(0, 0, 40000, -20000), {{0, 0, 0}, {12000, 0, 0}});
    EXPECT_EQ(CalcPinGridScale(*Term, TwoPins, {}), 1);
    EXPECT_EQ(CalcPinGridScale(*PlacedSymbol(Rect(0, 0, 40000, -20000)), {}, {}), 1);
}

TEST_F(PlanSymbolFit, TurnAndScaleTowardsTheColumn)
{
    plantest::TPlainRefDes Plain;
    // Tall 10000 x 20000; Wide 30000 x 8000; Grid 40000 x 8000 with pins at 0 and 12000 (a
    // thin box kept on the grid at 0.7).
    enum TShape {
        Tall,
        TallTerminal,
        Wide,
        Big,
        Grid
    };
    // Bits, tested one by one with & in the loop below, so they can be combined.
    enum TAllow {
        NoTurnOrScale = 0,
        MayTurn = 1,
        MayScale = 2
    };
    // The Wide row turns because 30000 is over the width of 10000, while turned by 900 the box is
    // 8000 by 30000 and fits; its 2 lines on the right are too few for a half turn. Big needs 0.5,
    // as 0.7 would still leave 28000 in 20000. With the axes exchanged, Grid is 8000 wide, under
    // its minimum of 30000 even unscaled, so it stays at 1.
    const struct {
        TShape Shape;
        TDirection Direction;
        int Allow;
        TRect Counts; // Left, Top, Right, Bottom
        int32_t AreaWidth, AreaHeight, MinWidth;
        int32_t Rotation;
        double Scale;
    } Cases[] = {
        {Tall, dirRight, MayTurn, {0, 0, 3, 0}, 30000, 30000, 0, 1800, 1}, // lines turned right
        {Tall, dirRight, NoTurnOrScale, {0, 0, 3, 0}, 30000, 30000, 0, 0, 1},
        // A terminal turns even without rotation.
        {TallTerminal, dirRight, NoTurnOrScale, {0, 0, 3, 0}, 30000, 30000, 0, 1800, 1},
        {Tall, dirLeft, MayTurn, {0, 0, 3, 0}, 30000, 30000, 0, 0, 1},    // wants lines right
        {Tall, dirUp, MayTurn, {0, 0, 3, 0}, 30000, 30000, 0, 2700, 1},   // wants lines down
        {Wide, dirRight, MayTurn, {0, 0, 2, 0}, 10000, 40000, 0, 900, 1}, // fits only across
        {Big, dirRight, MayScale, {}, 20000, 20000, 0, 0, 0.5},
        {Grid, dirRight, MayScale, {}, 50000, 50000, 30000, 0, 0.7}, // fits, shrunk to its grid
        {Grid, dirUp, MayScale, {}, 50000, 50000, 30000, 0, 1}, // across: raw sizes exchange too
    };
    for (size_t I = 0; I < std::size(Cases); ++I) {
        const auto& C = Cases[I];
        std::unique_ptr<TKvnSymbol> S;
        switch (C.Shape) {
        case Tall:
            S = PlacedSymbol(Rect(0, 0, 10000, -20000));
            break;
        case TallTerminal:
            S = PlacedSymbol<TKvnTerminalSymbol>(Rect(0, 0, 10000, -20000));
            break;
        case Wide:
            S = PlacedSymbol(Rect(0, 0, 30000, -8000));
            break;
        case Big:
            S = PlacedSymbol(Rect(0, 0, 40000, -20000));
            break;
        case Grid:
            S = PlacedSymbol(Rect(0, 0, 40000, -8000), {{0, 0, 0}, {12000, 0, 0}});
            break;
        }
        // Only the Grid shape passes pins. The others give an empty list, so the pin grid has no
        // part in their scale and it comes from the fit to the area alone.
        const TIntList Pins = C.Shape == Grid ? TIntList{0, 1} : TIntList{};
        TRotationScaleOptions O;
        O.AllowRotation = (C.Allow & MayTurn) != 0;
        O.AllowScaling = (C.Allow & MayScale) != 0;
        O.Direction = C.Direction;
        O.AreaWidth = C.AreaWidth;
        O.AreaHeight = C.AreaHeight;
        O.MinSymbolWidthScaling = C.MinWidth;
        QStringList Log;
        const TRotationAndScale R = CalcRotationAndScale(*S, C.Counts, Pins, QStringLiteral(" "), O,
                                                         [&Log](const String& T) { Log << T; });
        EXPECT_EQ(R.Rotation, C.Rotation) << "case " << I;
        EXPECT_NEAR(R.Scale, C.Scale, 1e-9) << "case " << I;
        EXPECT_TRUE(Log.isEmpty()) << "case " << I;
    }
}

// Both switches stay at their defaults, yet the symbol is scaled to 0.5 because 40000 has to go
// into 20000: the area wins over the missing permission, and the log line is what tells the user.
// A caller without a log gets the same scale.
TEST_F(PlanSymbolFit, ForcedScalingIsLoggedOnlyWhereScalingWasNotAllowed)
{
    plantest::TPlainRefDes Plain;
    auto S = PlacedSymbol(Rect(0, 0, 40000, -20000), {{0, 0, 0}});
    TRotationScaleOptions O;
    O.AreaWidth = 20000;
    O.AreaHeight = 20000;
    QStringList Log;
    const auto ToLog = [&Log](const String& T) { Log << T; };
    const TRotationAndScale R = CalcRotationAndScale(*S, {}, {}, QStringLiteral(" "), O, ToLog);
    EXPECT_EQ(R.Scale, 0.5);
    EXPECT_EQ(R.Rotation, 0);
    ASSERT_EQ(Log.size(), 1);
    EXPECT_EQ(Log[0], Format(GetToolString(15109), {S->GetFullName(), QStringLiteral(" ")}));
    EXPECT_TRUE(Log[0].startsWith(QStringLiteral("Forced scaling"))) << Log[0].toStdString();

    Log.clear();
    CalcRotationAndScale(*S, {}, {}, String(), O, ToLog);
    EXPECT_TRUE(Log.isEmpty()) << "no place text";
    EXPECT_EQ(CalcRotationAndScale(*S, {}, {}, QStringLiteral(" "), O, {}).Scale, 0.5)
        << "no log set";
}

TEST(PlanColumnSymbol, NamesBoxesAndSizeRecords)
{
    plantest::TPlainRefDes Plain;
    // Six pins give five names after the colon, and a terminal with two gives one. Without pins
    // the colon goes too.
    const struct {
        bool Terminal;
        int Pins;
        const char* Expected;
    } Names[] = {{false, 6, "-K1:1,2,3,4,5"}, {false, 0, "-K1"}, {true, 2, "-K1:1"}};
    for (const auto& C : Names) {
        std::vector<TPoint3D> Pins(size_t(C.Pins));
        TSymbol S(true);
        S.SetKvnSymbol(C.Terminal ? std::unique_ptr<TKvnSymbol>(
                                        PlacedSymbol<TKvnTerminalSymbol>(Rect(0, 0, 1, 1), Pins))
                                  : PlacedSymbol(Rect(0, 0, 1, 1), Pins));
        EXPECT_EQ(S.SymbolName(), QString::fromUtf8(C.Expected));
    }

    // The raw box is fetched once and kept: a new cached box shows only after InvalidateSizeData.
    // A symbol without a handle gets an empty box, and that one is not kept, since setting the
    // handle is enough to get the real one. Across the rows (1, 2, 3, 4) becomes (-2, 1, -4, 3):
    // left and right are the negated top and bottom.
    for (bool TopToBottom : {true, false}) {
        TSymbol S(TopToBottom);
        S.SetKvnSymbol(PlacedSymbol(Rect(1, 2, 3, 4)));
        EXPECT_EQ(S.RawSymbolBox(), TRect()) << "no plan symbol handle: nothing fetched";
        S.Handle = 5;
        EXPECT_EQ(S.RawSymbolBox(), TopToBottom ? Rect(1, 2, 3, 4) : Rect(-2, 1, -4, 3));
        S.KvnSymbol()->SetCachedBox(2, Rect(0, 0, 10, 10));
        EXPECT_EQ(S.RawSymbolBox(), TopToBottom ? Rect(1, 2, 3, 4) : Rect(-2, 1, -4, 3)) << "kept";
        EXPECT_EQ(S.TrueRawSymbolBox(), TopToBottom ? Rect(1, 4, 3, 2) : Rect(-4, 3, -2, 1));
        S.SizeDataNormal().SetSymbolBox(Rect(1, 2, 3, 4));
        S.InvalidateSizeData();
        EXPECT_EQ(S.SizeDataNormal().SymbolBox(), TRect());
        EXPECT_EQ(S.RawSymbolBox(), TopToBottom ? Rect(0, 0, 10, 10) : Rect(0, 0, -10, 10));
    }

    TSymbol S(false);
    EXPECT_EQ(&S.SizeData(), &S.SizeDataNormal());
    EXPECT_EQ(S.SizeDataNormal().SymbolRef(), &S);
    // The flag only selects the record and does not create it, so CreateSizeDataSpecial has to run
    // before SizeData is used on a special symbol.
    S.SpecialSymbol = true;
    EXPECT_THROW(S.SizeData(), EInvalidOperation) << "special form not measured";
    TSymbolSizeData& Special = S.CreateSizeDataSpecial();
    EXPECT_EQ(&S.SizeData(), &Special);
    Special.SetSymbolBox(Rect(1, 2, 3, 4));
    EXPECT_EQ(Special.SymbolBox(), Rect(4, 3, 2, 1)) << "across the rows";
    // Both records are emptied in place, so the reference taken above stays usable.
    S.InvalidateSizeData();
    EXPECT_EQ(Special.SymbolBox(), TRect());
}

TEST(PlanColumnSymbol, ListsOwnOrBorrowAndCheckTheClass)
{
    struct TCounted : TSymbol {
        explicit TCounted(int& AFreed) : TSymbol(true), FreedCount(AFreed) {}
        ~TCounted() override { ++FreedCount; }
        int& FreedCount;
    };
    // Declared before Borrowed, whose destructor still writes to it when the test ends.
    int Freed = 0;
    TCounted Borrowed(Freed);
    {
        TSymbolList Owning;
        Owning.Add(std::make_unique<TCounted>(Freed));
        Owning.Add(std::make_unique<TSymbol>(true));
        // An owning list takes only a unique_ptr, and a borrowing one only a plain pointer. Were
        // this one accepted, the list would delete an object on the stack.
        EXPECT_THROW(Owning.Add(&Borrowed), EListError);
        EXPECT_EQ(&Owning.ItemAs<TCounted>(0), Owning[0]);
        EXPECT_THROW(Owning.ItemAs<TCounted>(1), EInvalidCast);
        EXPECT_THROW(Owning[2], EListError);
        // The replaced item is a plain TSymbol and is not counted, so the 1 below comes from
        // Delete alone. The second count comes when the block ends and the list frees the item set
        // here.
        Owning.SetItem(1, std::make_unique<TCounted>(Freed));
        Owning.Delete(0);
        EXPECT_EQ(Freed, 1);
        EXPECT_EQ(Owning.Count(), 1);

        TSymbolList Borrowing(false);
        Borrowing.Add(&Borrowed);
        EXPECT_THROW(Borrowing.Add(std::make_unique<TSymbol>(true)), EListError);
        Borrowing.Delete(0);
        Borrowing.Add(&Borrowed);
    }
    EXPECT_EQ(Freed, 2) << "the owning list freed its last item, the borrowing one none";
}

} // namespace
