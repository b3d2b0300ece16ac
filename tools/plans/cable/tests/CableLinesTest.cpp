// The connection lines of a cable plan page as point lists, and the page's screen record.

#include "tools/plans/cable/CableLines.h"
#include "tools/plans/cable/CableSideLayout.h"

#include "tools/plans/cable/tests/CableLayoutFixture.h"

#include "platform/rtl/Exceptions.h"

namespace {

using namespace plan;
using P = std::vector<TPoint>;

// Feeds hand-made pins and outputs to the functions that draw cable plan lines and compares the
// returned points exactly. Further tests cover the record of screens, the grouping of outputs into
// cable runs and the places of wire texts. Start and the tests' own values are given as for an
// upright plan; for a turned one the expected points have X and Y exchanged. The fixture's snap of
// 2500 is the step by which lines and tracks move apart. For lines around a symbol,
// NumberAroundLines has to run before AroundLine can use the offsets.
struct CableLines : cabletest::CableLayoutFixture {
    static TLineStart Start(int32_t AWireOffset, bool ATopToBottom = true, int32_t APinX = 10000)
    {
        TLineStart S;
        S.Pin = {APinX, 50000};
        S.X = 60000;
        S.Off = 2500;
        S.WireOffset = AWireOffset;
        S.TopToBottom = ATopToBottom;
        return S;
    }
};

TEST_F(CableLines, WiresOnOnePinFanOutAndDirectLinesStepAside)
{
    // Three outputs on one pin are numbered 1, 2, 0: shifts +1, -1 and 0 snaps.
    for (const auto& [Offset, Shift] : {std::pair{0, 0}, {1, 1}, {2, -1}, {3, 2}, {4, 3}})
        EXPECT_EQ(WireShift(Offset), Shift) << Offset;

    // Offset 0 means no shift, so the line stays on the pin's Y of 50000 and ends at 60000 + 2500
    // = 62500.
    TCableLine L = DirectLine(Start(0), 2500);
    EXPECT_EQ(L.Points, (P{{10000, 50000}, {62500, 50000}}));
    EXPECT_EQ(L.MeetsCableAt, 50000);
    // Offset 1 shifts by +1 snap: a diagonal of 2500 both ways leads to (12500, 52500), and the
    // point where the line meets the cable moves with it.
    L = DirectLine(Start(1), 2500);
    EXPECT_EQ(L.Points, (P{{10000, 50000}, {12500, 52500}, {62500, 52500}}));
    EXPECT_EQ(L.MeetsCableAt, 52500);
    L = DirectLine(Start(1, false), 2500);
    EXPECT_EQ(L.Points, (P{{50000, 10000}, {52500, 12500}, {52500, 62500}})) << "turned";
    // The pin at 100000 lies right of the cable at 60000, so the diagonal runs to smaller X:
    // 100000 - 2500 = 97500. Offset 2 is a shift of -1 snap, hence 50000 - 2500 = 47500.
    L = DirectLine(Start(2, true, 100000), 2500);
    EXPECT_EQ(L.Points.at(1), (TPoint{97500, 47500})) << "towards a cable on the left";
}

TEST_F(CableLines, UpAndDownLinesGoRoundTheBoxEdge)
{
    // The level expected is the grid point nearest to the box edge plus the space to the symbol
    // plus one line step: 57000 + 5000 + 2500 = 64500, which gives 65000.
    TCableLine L = UpLine(Start(0), 57000, 1, Config);
    EXPECT_EQ(L.Points, (P{{10000, 50000}, {10000, 65000}, {62500, 65000}}));
    EXPECT_EQ(L.MeetsCableAt, 65000);
    // The shift of -1 snap now moves the vertical part sideways, from 10000 to 7500. The diagonal
    // still rises, since the line leaves upwards, and the level of 65000 does not change.
    L = UpLine(Start(2), 57000, 1, Config);
    EXPECT_EQ(L.Points, (P{{10000, 50000}, {7500, 52500}, {7500, 65000}, {62500, 65000}}));
    // Line offset 0 adds no step: 43000 - 5000 = 38000, and the nearest grid point is 37500.
    L = DownLine(Start(0), 43000, 0, Config);
    EXPECT_EQ(L.Points, (P{{10000, 50000}, {10000, 37500}, {62500, 37500}}));
    EXPECT_EQ(L.MeetsCableAt, 37500);
}

TEST_F(CableLines, AroundLinesPassTheFarSideOfTheColumn)
{
    // The box reaches from 43000 to 58000 and the column from 5000 to 25000. The cable is on the
    // right, so the line passes on the left, 5000 beyond the column's edge, at X 0.
    TAroundSymbol S;
    S.BoxBottom = 43000;
    S.HeightInSnap = 15000;
    S.ColumnCentre = 15000;
    S.ColumnWidth = 20000;
    for (const bool Down : {true, false}) {
        TCableOutputList Outputs;
        auto O = std::make_unique<TCableOutput>();
        O->SymbolIndex = 0;
        O->SymbolUpperOffset = O->SymbolLowerOffset = -1;
        O->SymbolLineDirection = Down ? TLineDirection::ldAroundDown : TLineDirection::ldAroundUp;
        Outputs.Add(std::move(O));
        const TCableLine L = AroundLine(Start(0), Outputs, 0, S, 0, 0, Down, Config);
        // Below the box the level is near 43000 - 5000 = 38000, above it near 43000 + 15000 + 5000
        // = 63000; on the grid these are 37500 and 62500.
        const int32_t Y = Down ? 37500 : 62500;
        EXPECT_EQ(L.Points, (P{{10000, 50000}, {0, 50000}, {0, Y}, {62500, Y}})) << Down;
        EXPECT_EQ(L.MeetsCableAt, Y);
    }
}

// Whether two segments cross or touch away from the lines' common start.
bool SegmentsMeet(TPoint A, TPoint B, TPoint C, TPoint D)
{
    // The sign tells on which side of the line from O to E the point Q lies, and 0 means on that
    // line. The factors are widened before multiplying because products of such coordinates can
    // pass 32 bits: 62500 * 65000 is over 4 thousand million.
    const auto Cross = [](TPoint O, TPoint E, TPoint Q) {
        return int64_t(E.X - O.X) * (Q.Y - O.Y) - int64_t(E.Y - O.Y) * (Q.X - O.X);
    };
    // A plain bounding box test, which says that Q is on the segment only once Cross has given 0.
    const auto Within = [](TPoint O, TPoint E, TPoint Q) {
        return std::min(O.X, E.X) <= Q.X && Q.X <= std::max(O.X, E.X) &&
               std::min(O.Y, E.Y) <= Q.Y && Q.Y <= std::max(O.Y, E.Y);
    };
    const int64_t D1 = Cross(C, D, A), D2 = Cross(C, D, B), D3 = Cross(A, B, C),
                  D4 = Cross(A, B, D);
    // A true crossing needs the ends of each segment strictly on opposite sides of the other.
    if (((D1 > 0 && D2 < 0) || (D1 < 0 && D2 > 0)) && ((D3 > 0 && D4 < 0) || (D3 < 0 && D4 > 0)))
        return true;
    // Touching and overlapping segments have a zero among the four values and fall through the
    // test above. With A (0, 0), B (10, 0), C (5, 0) and D (5, 5), D3 is 0 and C lies within A to
    // B, so they meet.
    return (D1 == 0 && Within(C, D, A)) || (D2 == 0 && Within(C, D, B)) ||
           (D3 == 0 && Within(A, B, C)) || (D4 == 0 && Within(A, B, D));
}

TEST_F(CableLines, AroundLinesOfOneSymbolNestWithoutCrossing)
{
    // Three pins side by side that leave away from the cable, as the sample's motor's phases
    // on the turned plan: numbered in wire order the first pin's line went round inside the
    // others and crossed both on its way to the cable.
    TAroundSymbol S;
    // The box spans 40000 to 70000 and so encloses the three pins at 45000, 55000 and 65000.
    S.BoxBottom = 40000;
    S.HeightInSnap = 30000;
    S.ColumnCentre = 15000;
    S.ColumnWidth = 20000;
    for (const bool Ttb : {true, false})
        for (const bool Down : {true, false})
            for (const bool Reversed : {false, true}) {
                Config.TopToBottom = Ttb;
                TCableOutputList Outputs;
                std::vector<int32_t> Along;
                for (int K = 0; K < 3; ++K) {
                    auto O = std::make_unique<TCableOutput>();
                    O->SymbolIndex = 0;
                    O->SymbolUpperOffset = O->SymbolLowerOffset = -1;
                    O->SymbolLineDirection =
                        Down ? TLineDirection::ldAroundDown : TLineDirection::ldAroundUp;
                    O->PinNo = K;
                    Outputs.Add(std::move(O));
                    // Reversed puts pins 0, 1 and 2 at 65000, 55000 and 45000, so pin number and
                    // position run against each other.
                    Along.push_back(45000 + 10000 * (Reversed ? 2 - K : K));
                }
                // The outputs hold only pin numbers, so the callback supplies the positions along
                // the symbol. This call sets the offsets that the loop below hands to AroundLine;
                // without it the three lines would have no numbering to keep them apart.
                NumberAroundLines(Outputs, 0, Config,
                                  [&](const TCableOutput& O) { return Along[size_t(O.PinNo)]; });
                std::vector<P> Lines;
                for (int K = 0; K < 3; ++K) {
                    const TCableOutput& O = *Outputs.GetOutput(K);
                    TLineStart Start;
                    Start.Pin = {10000, Along[size_t(K)]};
                    Start.X = 60000;
                    Start.TopToBottom = Ttb;
                    Lines.push_back(AroundLine(Start, Outputs, 0, S, O.AroundLineOffset,
                                               O.AroundLineOffsetX, Down, Config)
                                        .Points);
                }
                // B starts at A + 1, so each pair of lines is compared once, segment by segment.
                // Writing I + 1 < size() instead of subtracting keeps the unsigned count from
                // wrapping for an empty line.
                for (size_t A = 0; A < Lines.size(); ++A)
                    for (size_t B = A + 1; B < Lines.size(); ++B)
                        for (size_t I = 0; I + 1 < Lines[A].size(); ++I)
                            for (size_t J = 0; J + 1 < Lines[B].size(); ++J)
                                EXPECT_FALSE(SegmentsMeet(Lines[A][I], Lines[A][I + 1], Lines[B][J],
                                                          Lines[B][J + 1]))
                                    << "lines " << A << " and " << B << " meet; upright " << Ttb
                                    << ", down " << Down << ", pins reversed " << Reversed;
            }
}

TEST_F(CableLines, ScreensOfAPageAndRanges)
{
    TShowCableInfoList L;
    L.Add(7, {1, 2});
    // Add refuses a handle that is already recorded, while Replace below overwrites it. Replace on
    // the unknown handle 8 records nothing, and asking for that handle's position yields a default
    // point.
    EXPECT_THROW(L.Add(7, {3, 4}), Exception);
    L.Replace(7, {5, 6});
    L.Replace(8, {9, 9});
    EXPECT_TRUE(L.HandleExists(7));
    EXPECT_FALSE(L.HandleExists(8));
    EXPECT_EQ(L.GetScreenConnectedSymbolPinPos(7), (TPoint{5, 6}));
    EXPECT_EQ(L.GetScreenConnectedSymbolPinPos(8), TPoint());

    // Both ends belong to a range, so 0 to 10 and 10 to 20 overlap, while 0 to 10 and 11 to 20 do
    // not.
    EXPECT_TRUE(RangesOverlap(0, 10, 5, 20));
    EXPECT_TRUE(RangesOverlap(5, 6, 0, 10));
    EXPECT_TRUE(RangesOverlap(0, 10, 10, 20));
    EXPECT_FALSE(RangesOverlap(0, 10, 11, 20));
    EXPECT_FALSE(RangesOverlap(11, 20, 0, 10));
}

TEST_F(CableLines, EachCableRunGetsOneHorizontalLineAndInformationSymbol)
{
    TCableOutputList Left, Right;
    struct TRow {
        const char* Cable;
        int32_t Y;
        bool Screen;
    };
    for (const TRow& R :
         {TRow{"W1", 100000, false}, TRow{"W2", 80000, false}, TRow{"W2", 75000, false},
          TRow{"W2", 70000, false}, TRow{"W2", 10000, true}, TRow{"w1", 60000, false}}) {
        for (TCableOutputList* Side : {&Left, &Right}) {
            TCableOutput& O = AddOutput(*Side, R.Cable, 0);
            O.FVertLineIntersectY = R.Y;
            O.IsScreen = R.Screen;
            // The second character of the name picks the track: W2 gets track 1, one snap of 2500
            // to the side, and both spellings of W1 get track 0.
            O.FCableOffset = R.Cable[1] == '2' ? 1 : 0;
        }
    }
    // W2's lines at 80000 and 70000 give the middle 75000; counting the screen at 10000 would give
    // 45000. The output index 4 kept for the run is its last row, which is that screen.
    TCableRuns Runs = CalcCableRuns(Left, Right, {true, true}, 2500, {});
    // A run of one output at its line; a longer one between its lines, the screen not counted;
    // "w1" is W1 again and gets nothing.
    EXPECT_EQ(Runs.Centres, (std::vector<int32_t>{100000, 75000}));
    ASSERT_EQ(Runs.Lines.size(), 2u);
    EXPECT_EQ(Runs.Lines[1].Mid, 75000);
    EXPECT_EQ(Runs.Lines[1].OffL, 2500);
    EXPECT_EQ(Runs.Lines[1].Output, 4);
    EXPECT_EQ(Runs.Infos, (std::vector<std::pair<int32_t, int>>{{100000, 0}, {75000, 4}}));
    Runs = CalcCableRuns(Left, Right, {true, false}, 2500, {});
    EXPECT_EQ(Runs.Lines[1].OffR, 0) << "no offset on a column not drawn";
    // A run whose line lies too near the column's end for its information symbol moves inwards,
    // with its vertical lines' level; the others keep theirs.
    for (const auto& [Room, Centres] :
         {std::pair{TCableRunRoom{INT32_MIN, 92500}, std::vector<int32_t>{92500, 75000}},
          std::pair{TCableRunRoom{77500, INT32_MAX}, std::vector<int32_t>{100000, 77500}}}) {
        // The room acts as a lower and an upper limit on the centre. An upper limit of 92500 pulls
        // 100000 down to it, a lower limit of 77500 lifts 75000, and a centre inside the limits
        // stays.
        Runs = CalcCableRuns(Left, Right, {true, true}, 2500, Room);
        EXPECT_EQ(Runs.Centres, Centres);
        ASSERT_EQ(Runs.Lines.size(), 2u);
        EXPECT_EQ(Runs.Lines[0].Mid, Centres[0]);
        EXPECT_EQ(Runs.Infos[1].first, Centres[1]);
    }

    // With both columns drawn the symbol sits halfway, (100000 + 300000) / 2. With one column it
    // goes to the side that is not drawn, 5000 short of that position.
    EXPECT_EQ(CableInfoX(100000, 300000, {true, true}), 200000);
    EXPECT_EQ(CableInfoX(100000, 300000, {true, false}), 295000);
    EXPECT_EQ(CableInfoX(100000, 300000, {false, true}), 105000);
}

TEST_F(CableLines, TheFirstRunOfSeveralCoresLiesBetweenThemAsTheLaterOnesDo)
{
    TCableOutputList Left, Right;
    for (const auto& [Cable, Y] : {std::pair{"W1", 100000}, std::pair{"W1", 80000},
                                   std::pair{"W2", 60000}, std::pair{"W2", 40000}})
        for (TCableOutputList* Side : {&Left, &Right})
            AddOutput(*Side, Cable, 0).FVertLineIntersectY = Y;
    // The run at the head of the list has no other cable before it, yet takes its middle the same
    // way: (100000 + 80000) / 2 = 90000, and (60000 + 40000) / 2 = 50000 for W2.
    EXPECT_EQ(CalcCableRuns(Left, Right, {true, true}, 2500, {}).Centres,
              (std::vector<int32_t>{90000, 50000}));
}

TEST_F(CableLines, WireNamesAndNumbersBesideTheCableLine)
{
    TCableOutputList List;
    // The outputs are one with name and number, one with neither, a screen, and one whose Y of -1
    // means that it meets no cable line. The second still gets a place, with both flags false, so
    // places and outputs do not share indices.
    for (const auto& [Name, No, Y, Screen] :
         {std::tuple{"BK", "12", 50000, false}, std::tuple{"", "", 40000, false},
          std::tuple{"SH", "", 30000, true}, std::tuple{"BN", "", -1, false}}) {
        TCableOutput& O = AddOutput(List, "W1", 0);
        O.CableWireName = QString::fromLatin1(Name);
        O.WireNo = QString::fromLatin1(No);
        O.WireNoFilename = *No ? QStringLiteral("WNO.SYM") : QString();
        O.FVertLineIntersectY = Y;
        O.IsScreen = Screen;
        O.FCableOffset = 1;
    }
    Config.Cbl_ShowWireNo = true;
    std::vector<TWireTextPlace> Places = WireTextPlaces(List, 100000, true, 5000, 22500, Config);
    ASSERT_EQ(Places.size(), 2u) << "no screen, no output without a meeting point";
    EXPECT_TRUE(Places[0].HasName);
    EXPECT_TRUE(Places[0].HasNo);
    EXPECT_EQ(Places[0].Name, (TPoint{100000 + 5000 - 2500, 50000}));
    EXPECT_EQ(Places[0].No, (TPoint{100000 - 15000, 50000}));
    EXPECT_EQ(Places[0].Alignment, 2);
    EXPECT_FALSE(Places[1].HasName);
    EXPECT_FALSE(Places[1].HasNo);
    Config.TopToBottom = false;
    // The right column mirrors the left about 100000: the name moves from 102500 to 97500, the
    // number from 85000 to 115000, and the alignment from 2 to 0. Being turned, the plan takes
    // these values as Y.
    Places = WireTextPlaces(List, 100000, false, 5000, 22500, Config);
    EXPECT_EQ(Places[0].Name, (TPoint{50000, 2500 + 100000 - 5000})) << "turned, right column";
    EXPECT_EQ(Places[0].No, (TPoint{50000, 100000 + 15000}));
    EXPECT_EQ(Places[0].Alignment, 0);
}

} // namespace
