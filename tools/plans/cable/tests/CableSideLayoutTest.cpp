// One cable plan side's layout numbers from its outputs: line directions, the lines at a
// symbol and their room, the symbols' spaces, around-line numbers and the wire-text band.

#include "tools/plans/cable/CableSideLayout.h"

#include "tools/plans/cable/tests/CableLayoutFixture.h"

namespace {

using namespace plan;
using TDir = TLineDirection;

// Fixture for one side's layout numbers. Its two values come back as plain numbers in the
// expectations below, so changing one here changes several sums.
struct CableSideLayout : cabletest::CableLayoutFixture {
    void SetUp() override
    {
        // The base goes first, so that the two values set after it are the ones the tests see.
        CableLayoutFixture::SetUp();
        Config.MinSymbolSpaceCbl = 2500;
        Config.HorMargin = 10000;
    }
};

// One output in short form. Left-out members mean a direct line without an upper or lower offset,
// so {{0}} is enough for a plain output at symbol 0.
struct TOut {
    int Symbol;
    TDir Dir = TDir::ldDirect;
    int Upper = -1, Lower = -1;
};
TCableOutputList Outputs(std::initializer_list<TOut> AOutputs)
{
    TCableOutputList List;
    for (const TOut& O : AOutputs) {
        auto Output = std::make_unique<TCableOutput>();
        Output->SymbolIndex = O.Symbol;
        Output->SymbolLineDirection = O.Dir;
        Output->SymbolUpperOffset = O.Upper;
        Output->SymbolLowerOffset = O.Lower;
        // Read before Add, so the number is the output's own position, counted from 0. The
        // direction test uses it to look up the pin of each output.
        Output->PinNo = List.Count();
        List.Add(std::move(Output));
    }
    return List;
}
std::vector<TDir> Directions(const TCableOutputList& AList)
{
    std::vector<TDir> R;
    for (int K = 0; K < AList.Count(); ++K)
        R.push_back(AList.GetOutput(K)->SymbolLineDirection);
    return R;
}

TEST_F(CableSideLayout, PinDirectionsGiveTheLinesOfTheOrientationAndSide)
{
    struct TCase {
        bool TopToBottom, Left;
        // Indexed with the direction's enum value, so the columns must stand in the order of the
        // enum.
        TDir Lines[4]; // left, right, up, down
    };
    for (const TCase& C :
         {TCase{true, true, {TDir::ldAroundUp, TDir::ldDirect, TDir::ldUp, TDir::ldDown}},
          TCase{true, false, {TDir::ldDirect, TDir::ldAroundUp, TDir::ldUp, TDir::ldDown}},
          TCase{false, true, {TDir::ldDown, TDir::ldUp, TDir::ldDirect, TDir::ldAroundUp}},
          TCase{false, false, {TDir::ldDown, TDir::ldUp, TDir::ldAroundUp, TDir::ldDirect}}})
        for (const TDirection D : {dirLeft, dirRight, dirUp, dirDown})
            EXPECT_EQ(OutputLineDirection(D, C.TopToBottom, C.Left), C.Lines[D])
                << C.TopToBottom << C.Left << D;
    // Without a direction the line is direct, whatever the orientation and side.
    EXPECT_EQ(OutputLineDirection(dirNoValue, true, true), TDir::ldDirect);

    // No symbol: not set; no pin direction: direct; around lines after a direct one in a run of
    // one symbol turn down, and a new run starts afresh.
    TCableOutputList List = Outputs({{-1}, {0}, {0}, {0}, {0}, {1}, {1}});
    // One entry for each output, found by PinNo. Output 0 has a pin direction but no symbol, which
    // shows that the missing symbol decides first.
    const std::vector<std::optional<TDirection>> Pins{dirLeft, std::nullopt, dirLeft, dirRight,
                                                      dirLeft, dirLeft,      dirUp};
    CalcOutputLineDirections(
        List, [&](const TCableOutput& O) { return Pins[size_t(O.PinNo)]; }, true, true);
    // At this step around lines still point up, even those after a direct line; only the flip
    // below turns them.
    EXPECT_EQ(Directions(List),
              (std::vector<TDir>{TDir::ldNotSet, TDir::ldDirect, TDir::ldAroundUp, TDir::ldDirect,
                                 TDir::ldAroundUp, TDir::ldAroundUp, TDir::ldUp}));
    // Outputs 2 and 4 follow the direct output 1 within symbol 0's run and turn down. Output 5
    // starts the run of symbol 1 with no direct line before it, so it stays up.
    FlipAroundLines(List);
    EXPECT_EQ(Directions(List),
              (std::vector<TDir>{TDir::ldNotSet, TDir::ldDirect, TDir::ldAroundDown, TDir::ldDirect,
                                 TDir::ldAroundDown, TDir::ldAroundUp, TDir::ldUp}));
}

TEST_F(CableSideLayout, LinesAtASymbolAndTheRoomTheyTake)
{
    // Symbol 0: two up lines (offsets 0, 1), one down line, three around-up and one around-down.
    const TCableOutputList List = Outputs({{0, TDir::ldUp, 0},
                                           {0, TDir::ldUp, 1},
                                           {0, TDir::ldDown, -1, 0},
                                           {0, TDir::ldAroundUp},
                                           {0, TDir::ldAroundUp},
                                           {0, TDir::ldAroundUp},
                                           {0, TDir::ldAroundDown},
                                           {1}});
    const TLinePair Has = HasUpDownLines(List, 0, true);
    // The pair holds flags, not counts: symbol 0 has two up lines and still gives 1.
    EXPECT_EQ(Has.Up, 1);
    EXPECT_EQ(Has.Down, 1);
    EXPECT_EQ(HasUpDownLines(List, 0, false).Up, 1) << "exchanged left to right";
    // Room lies between lines: the up lines at offsets 0 and 1 need one step of 2500, the single
    // down line at offset 0 needs none.
    const TLinePair Room = CalcSpaceOfUpDownLines(List, 0, Config);
    EXPECT_EQ(Room.Up, 2500);
    EXPECT_EQ(Room.Down, 0);
    // Three around-up lines leave two gaps, 2 x 2500 = 5000. The single around-down line adds
    // nothing, so both flag settings give the same.
    EXPECT_EQ(CalcSpaceOfAroundLines(List, 0, true, false, 2500), 5000);
    EXPECT_EQ(CalcSpaceOfAroundLines(List, 0, true, true, 2500), 5000);
    EXPECT_EQ(CalcSpaceOfAroundLines(List, 1, true, true, 2500), 0);
    // Up room, around-up room, the gap to the symbol and the room between the two kinds.
    EXPECT_EQ(CalcSpaceOfTopLines(List, 0, Config), 2500 + 5000 + 5000 + 2500);
    // No down room and no around-down room, but the gap to the symbol and the room between the
    // kinds still count, as lines of both kinds are there: 7500.
    EXPECT_EQ(CalcSpaceOfBottomLines(List, 0, Config), 0 + 0 + 5000 + 2500);
    // Symbol 1 has just a direct line, so even the fixed gaps fall away.
    EXPECT_EQ(CalcSpaceOfTopLines(List, 1, Config), 0);
    // The list holds four around lines, three up and one down, matching the four steps of 2500.
    EXPECT_EQ(CalcAroundLineWidth(List, 2, 2500), 4 * 2500);
}

TEST_F(CableSideLayout, SymbolSpaces)
{
    const TCableOutputList List = Outputs({{0}, {1}, {2}, {3, TDir::ldUp, 0}});
    // Builds the facts of one symbol. Without ASpecial the symbol has no special form.
    const auto Facts = [](bool AHandle, bool ATerminal, int32_t AHeight, int32_t AInSnap,
                          std::optional<int32_t> ASpecial = {}) {
        TSideSymbol F;
        F.HasHandle = AHandle;
        F.IsTerminal = ATerminal;
        F.NormalRelHeight = AHeight;
        F.NormalHeightInSnap = AInSnap;
        F.SpecialHeightInSnap = ASpecial;
        return F;
    };
    // The position in this vector is the SymbolIndex used by the outputs above, so the order of
    // the rows matters.
    const std::vector<TSideSymbol> Symbols{
        Facts(false, false, 0, 0),              // an open end
        Facts(true, true, 4000, 5000),          // a small terminal before another terminal
        Facts(true, true, 10000, 10000, 15000), // a terminal with a special form before a device
        Facts(true, false, 300000, 300000),     // a device with an up line, taller than the page
    };
    const std::vector<TSymbolSpace> S = CalcSymbolSpaces(List, Symbols, Config, true, 297000);
    // An assertion that stops the test, since the lines below index up to S[3].
    ASSERT_EQ(S.size(), 4u);
    EXPECT_EQ(S[0].Normal, 5000);
    EXPECT_EQ(S[0].Special, 5000);
    // The sum starts from the height in snap, 5000, not from the plain height of 4000.
    EXPECT_EQ(S[1].Normal, 5000 + 2500) << "no gap between terminals, but a small one keeps one";
    // With no special height given, the special space falls back to the normal one.
    EXPECT_EQ(S[1].Special, S[1].Normal);
    EXPECT_EQ(S[2].Normal, 10000 + 2500);
    EXPECT_EQ(S[2].Special, 15000 + 2500);
    // The device asks for 300000, but 297000 - 20000 - 10000 leaves 267000, and that limit wins.
    EXPECT_EQ(S[3].Normal, 297000 - 2 * 10000 - 4 * 2500) << "at most the usable page";
    for (const TSymbolSpace& Z : CalcSymbolSpaces(List, Symbols, Config, false, 297000))
        EXPECT_EQ(Z.Normal + Z.Special, 0) << "a side not drawn takes no room";
}

TEST_F(CableSideLayout, AroundLinesAreNumberedPerGroupAndAcross)
{
    for (const bool FromFirst : {false, true}) {
        Config.FromSideOnTopOrLeft = FromFirst;
        TCableOutputList List = Outputs({{0, TDir::ldAroundUp},
                                         {0, TDir::ldAroundDown},
                                         {1, TDir::ldAroundUp},
                                         {0, TDir::ldAroundUp}});
        // Handles the outputs of symbol 0 alone; output 2 belongs to symbol 1 and is checked
        // separately.
        NumberAroundLines(List, 0, Config);
        std::vector<int> Offset, X;
        for (const int K : {0, 1, 3}) {
            Offset.push_back(List.GetOutput(K)->AroundLineOffset);
            X.push_back(List.GetOutput(K)->AroundLineOffsetX);
        }
        EXPECT_EQ(Offset, (std::vector<int>{0, 0, 1}));
        // Top to bottom with the to side first: the around-down lines come first.
        EXPECT_EQ(X, FromFirst ? (std::vector<int>{0, 2, 1}) : (std::vector<int>{1, 0, 2}));
        EXPECT_EQ(List.GetOutput(2)->AroundLineOffsetX, 0) << "another symbol's";
    }
}

TEST_F(CableSideLayout, WireTextBand)
{
    TCableOutputList List = Outputs({{0}, {0}});
    List.GetOutput(0)->CableWireName = QStringLiteral("BK");
    List.GetOutput(1)->CableWireName = QStringLiteral("1");
    List.GetOutput(1)->WireNo = QStringLiteral("123");
    Config.Cbl_SpaceSymToVerCableLine = 20000;
    TWireTextWidth W = CalcWireTextWidth(List, true, Config);
    // Two characters of "BK" at 1800 each; the wire number of the other output is not counted
    // while it is not shown.
    EXPECT_EQ(W.WireTextWidth, 3600);
    // The text width plus one step of 2500.
    EXPECT_EQ(W.WiresWidth, 6100);
    // The configured space of 20000 is larger than the 6100 needed, so it stands.
    EXPECT_EQ(W.Result, 20000);
    Config.Cbl_ShowWireNo = true;
    W = CalcWireTextWidth(List, true, Config);
    // The second output is now the widest: 2500 + 1800 x 4 = 9700, which goes up to the next
    // multiple of 2500.
    EXPECT_EQ(W.WireTextWidth, 10000) << "snap + 1800 x (1 + 3) on the snap grid";
    EXPECT_EQ(W.WiresWidth, 12500);
    W = CalcWireTextWidth(List, false, Config);
    EXPECT_EQ(W.Result + W.WiresWidth + W.WireTextWidth, 0);
}

} // namespace
