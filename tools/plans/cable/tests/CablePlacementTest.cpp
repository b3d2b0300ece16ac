// The places of a cable plan page's symbols along the column.

#include "tools/plans/cable/CablePlacement.h"

#include "tools/plans/cable/tests/CableLayoutFixture.h"

#include "platform/rtl/Exceptions.h"

namespace {

using namespace plan;

struct CablePlacement : cabletest::CableLayoutFixture {
    TCableOutputList FromOutputs, ToOutputs;
    std::vector<TSideSymbol> FromSymbols, ToSymbols;
    TPlaceSide From, To;
    const TRect Page = Rect(0, 297000, 420000, 0);

    void SetUp() override
    {
        CableLayoutFixture::SetUp();
        Config.TopMargin = 17000;
        Config.BottomMargin = 10000;
        From = {&FromOutputs, &FromSymbols, true, {}};
        To = {&ToOutputs, &ToSymbols, true, {}};
    }
    static void Output(TCableOutputList& AList, const char* ACable, int ASymbol)
    {
        AddOutput(AList, ACable, ASymbol);
    }
    static TSideSymbol Symbol(const char* AName, bool ATerminal = false)
    {
        TSideSymbol S;
        S.HasHandle = true;
        S.IsTerminal = ATerminal;
        S.Name = QString::fromLatin1(AName);
        S.SymSpace = 10000;
        S.BoxTop = 5000;
        S.BoxBottom = -5000;
        S.ConnectedCables = 1;
        return S;
    }
    // Cable W1's two wires: from two contacts to one terminal.
    void OneCableOnTwoSymbolsAndOne()
    {
        FromSymbols = {Symbol("-K1"), Symbol("-K2")};
        ToSymbols = {Symbol("-X1", true)};
        Output(FromOutputs, "W1", 0);
        Output(FromOutputs, "W1", 1);
        Output(ToOutputs, "W1", 0);
        Output(ToOutputs, "W1", 0);
    }
};

TEST_F(CablePlacement, TheShorterSideOfACableGroupMovesToTheOthersMiddle)
{
    OneCableOnTwoSymbolsAndOne();
    CalcSymbolPositionsY(From, To, Page, Config);
    // From 280000 down: the from side uses 20000, the to side 10000; the to side's middle is
    // 5000 higher and moves down by it.
    EXPECT_EQ(From.AbsPosY, (std::vector<int32_t>{275000, 265000}));
    EXPECT_EQ(To.AbsPosY, (std::vector<int32_t>{270000}));

    // An up line or a symbol with two cables keeps the group in place.
    FromOutputs.GetOutput(0)->SymbolUpperOffset = 0;
    CalcSymbolPositionsY(From, To, Page, Config);
    EXPECT_EQ(To.AbsPosY, (std::vector<int32_t>{275000}));
    FromOutputs.GetOutput(0)->SymbolUpperOffset = -1;
    ToSymbols[0].ConnectedCables = 2;
    CalcSymbolPositionsY(From, To, Page, Config);
    EXPECT_EQ(To.AbsPosY, (std::vector<int32_t>{275000}));
}

TEST_F(CablePlacement, CablesAndTerminalStripsAreSetApartAndATurnedPlanMirrored)
{
    Config.Cbl_SpaceBtwCables = 5000;
    Config.Cbl_SpaceBtwTermRow = 2500;
    FromSymbols = {Symbol("-X1", true), Symbol("-X2", true), Symbol("-K1")};
    ToSymbols = {Symbol("-M1"), Symbol("-M2"), Symbol("-M3")};
    To.Draw = false;
    Output(FromOutputs, "", 0);
    Output(FromOutputs, "", 1);   // another strip
    Output(FromOutputs, "W1", 2); // a cable
    for (int K = 0; K < 3; ++K)
        Output(ToOutputs, K == 2 ? "W1" : "", K);
    CalcSymbolPositionsY(From, To, Page, Config);
    EXPECT_EQ(From.AbsPosY, (std::vector<int32_t>{275000, 262500, 247500}));
    EXPECT_EQ(To.AbsPosY[0], INT_MIN) << "a side not drawn places nothing";

    Config.TopToBottom = false;
    CalcSymbolPositionsY(From, To, Page, Config);
    // Down from the page top less the bottom margin (287000, snapped 285000) with the box bottom
    // below the origin, then mirrored about the page top and its margin.
    const int32_t Mirror = 2 * 17000 + 297000 + 2 * 2500;
    EXPECT_EQ(From.AbsPosY[0], Mirror - 280000);
}

TEST_F(CablePlacement, ASymbolNoOutputReachesIsAnError)
{
    OneCableOnTwoSymbolsAndOne();
    ToSymbols.push_back(Symbol("-K9"));
    try {
        CalcSymbolPositionsY(From, To, Page, Config);
        ADD_FAILURE() << "an unplaced symbol passed";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), "Error calculating symbol position (-K9)");
    }
}

TEST_F(CablePlacement, SymbolsAreCentredAcrossTheirColumn)
{
    TPageAreaSizes Areas;
    Areas.Left = {20000, 10000, 0, 0};
    Areas.Right = {30000, 5000, 0, 0};
    const auto [XL, XR] = SymbolColumnsX(Rect(10000, 280000, 410000, 10000), Areas, 15001, 20000);
    EXPECT_DOUBLE_EQ(XL, 10000 + 20000 + 10000 + 7500.5);
    EXPECT_DOUBLE_EQ(XR, 410000 - 30000 - 5000 - 10000);

    const auto Across = [](bool AHandle, bool ATerminal, TRect ARaw, TRect ASize) {
        TSideSymbol S;
        S.HasHandle = AHandle;
        S.IsTerminal = ATerminal;
        S.RawBox = ARaw;
        S.SizeBox = ASize;
        return S;
    };
    const TRect Raw = Rect(0, 10000, 10000, 0);
    const TRect Wide = Rect(-12000, 10000, 8000, 0);
    const std::vector<TSideSymbol> Symbols{
        Across(true, false, Rect(-5000, 10000, 5000, 0), Rect(-5000, 10000, 5000, 0)),
        Across(true, true, Raw, Wide),   // a terminal: its raw box decides
        Across(true, false, Raw, Wide),  // its size box lies off the raw one: that box decides
        Across(false, false, Raw, Wide), // no handle: no box
    };
    EXPECT_EQ(PlaceSymbolsX(Symbols, 100000, true),
              (std::vector<int32_t>{100000, 95000, 100000, 100000}));
    EXPECT_EQ(PlaceSymbolsX(Symbols, 100000, false),
              (std::vector<int32_t>{100000, 95000, 102500, 100000}));
}

} // namespace
