// The split of a cable plan's outputs into pages.

#include "tools/plans/cable/CablePageSplit.h"

#include "tools/plans/cable/tests/CableLayoutFixture.h"

namespace {

using namespace plan;
using TPages = std::vector<std::pair<int, int>>;

// Checks where a run of cable outputs is cut into pages and which wires a page then takes. Column
// fills one side with outputs and one symbol for each, and Split runs SplitIntoPages over both
// sides, counting in CannotFit how often an output is reported as too long. The sides hold plain
// pointers to the two output lists, so SetUp must connect them before anything is split. Both
// sides need the same number of outputs in these tests, even when one is not drawn, because a page
// is a range of indexes common to both. The last test builds its sides by hand for PageCablewires.
struct CablePageSplit : cabletest::CableLayoutFixture {
    // Outputs of the two columns, built by Column.
    TCableOutputList LeftOutputs, RightOutputs;
    TSplitSide Left, Right;
    int CannotFit = 0;

    void SetUp() override
    {
        CableLayoutFixture::SetUp();
        Config.FromSideOnTopOrLeft = true;
        Left.Outputs = &LeftOutputs;
        Right.Outputs = &RightOutputs;
    }

    // One output per cable name (empty: no cable), output k on symbol k.
    static void Column(TSplitSide& ASide, TCableOutputList& AOutputs,
                       std::initializer_list<const char*> ACables, int32_t ASpace, bool ADraw,
                       bool ATerminals = false, std::vector<QString> ANames = {})
    {
        for (const char* Cable : ACables) {
            TSideSymbol S;
            S.SymSpace = ASpace;
            S.HasHandle = true;
            S.IsTerminal = ATerminals;
            // The count is read before this output is added, so it is the index of the output and
            // of its symbol. ANames must be empty or have a name for each cable.
            S.Name = ANames.empty() ? QString() : ANames[size_t(AOutputs.Count())];
            ASide.Symbols.push_back(S);
            AddOutput(AOutputs, Cable, AOutputs.Count());
        }
        ASide.Draw = ADraw;
    }
    TPages Split(int32_t AAvail, bool AStop = false)
    {
        return SplitIntoPages(
            Left, Right, AAvail, Config, [AStop] { return AStop; }, [this] { ++CannotFit; });
    }
};

TEST_F(CablePageSplit, ACableLongerThanThePageBreaksAtTheLastCableChange)
{
    Column(Left, LeftOutputs, {"W1", "W1", "W2", "W2", "W2"}, 10000, true);
    Column(Right, RightOutputs, {"W1", "W1", "W2", "W2", "W2"}, 10000, false);
    // A page is its first and last output index, both included. The cut falls after output 1,
    // where W1 gives way to W2, so the three outputs of W2 stay together.
    EXPECT_EQ(Split(50000), (TPages{{0, 1}, {2, 4}}));
    EXPECT_EQ(Split(500000), (TPages{{0, 4}}));
    EXPECT_TRUE(Split(50000, true).empty()) << "a stopped split makes no page";
    EXPECT_EQ(CannotFit, 0);
}

TEST_F(CablePageSplit, AnOutputTooLongForAPageGetsAPageOfItsOwn)
{
    Column(Left, LeftOutputs, {"W1", "W1"}, 60000, true);
    Column(Right, RightOutputs, {"W1", "W1"}, 10000, true);
    // The drawn left side needs 60000 for each output, more than the 50000 available, though the
    // right side needs just 10000. The split still moves on by one output a page instead of
    // stopping.
    EXPECT_EQ(Split(50000), (TPages{{0, 0}, {1, 1}}));
    EXPECT_EQ(CannotFit, 1) << "the last output takes its page unmeasured";
}

TEST_F(CablePageSplit, NewPagesOnANewCableOrANewTerminalStrip)
{
    Column(Left, LeftOutputs, {"W1", "W1", "W2"}, 5000, true);
    Column(Right, RightOutputs, {"W1", "W1", "W2"}, 5000, true);
    EXPECT_EQ(Split(200000), (TPages{{0, 2}}));
    // All three outputs fit on one page, as the call above shows, so the second page comes from
    // this setting alone.
    Config.NewPageOnNewCable = true;
    EXPECT_EQ(Split(200000), (TPages{{0, 1}, {2, 2}}));
}

TEST_F(CablePageSplit, TerminalStripsBreakPagesOfWiresWithoutCable)
{
    Column(Left, LeftOutputs, {"", "", "", ""}, 10000, true, true, {"-X1", "-X1", "-X2", "-X2"});
    Column(Right, RightOutputs, {"", "", "", ""}, 10000, false);
    EXPECT_EQ(Split(200000), (TPages{{0, 3}}));
    // Three outputs of 10000 would fit in 35000, but the third belongs to -X2, so the page goes
    // back to the end of -X1.
    EXPECT_EQ(Split(35000), (TPages{{0, 1}, {2, 3}})) << "a full page breaks at the strip change";
    Config.NewPageOnNewTermRow = true;
    EXPECT_EQ(Split(200000), (TPages{{0, 1}, {2, 3}}));
}

TEST_F(CablePageSplit, APageTakesTheWiresItsOutputsShow)
{
    // This list owns the wires and frees them. It is declared before the page list, which borrows
    // them, and so outlives it.
    TKvnCablewireList Main(true);
    const auto Pins = [](std::initializer_list<const char*> ANames) {
        auto L = std::make_unique<TKvnSymConnList>();
        for (const char* N : ANames) {
            TKvnSymConn C;
            C.NameText = QString::fromLatin1(N);
            L->Add(C);
        }
        return L;
    };
    for (const auto& [Cable, Wire] : {std::pair{"W1", 0}, std::pair{"W1", 1}, std::pair{"W2", 0}}) {
        auto* W = new TKvnCablewire;
        W->CableRefDes.CName = QString::fromLatin1(Cable);
        W->CableWireIndex = Wire;
        W->FromSide.UniqueSymbolIndex = 0;
        W->FromSide.SymbolPinIndex = 0;
        W->FromSide.KvnSymConns = Pins({"1", "2"});
        W->ToSide.UniqueSymbolIndex = 1;
        W->ToSide.SymbolPinIndex = 1;
        W->ToSide.KvnSymConns = Pins({"A1", "A2"});
        Main.Add(W);
    }
    // The page's two outputs show W1's wire 0 and W2's wire 0.
    for (const auto& [Side, Outputs, Pin, Unique, Names] :
         {std::tuple{&Left, &LeftOutputs, 0, 0, std::vector<QString>{"1", "2"}},
          std::tuple{&Right, &RightOutputs, 1, 1, std::vector<QString>{"A1", "A2"}}}) {
        for (const char* Cable : {"W1", "W2"}) {
            // An output names its symbol by position in Symbols, 0 on both sides, while a wire
            // names it by UniqueSymbolIndex, 0 on the left and 1 on the right. The symbol record
            // links the two.
            TCableOutput& O = AddOutput(*Outputs, Cable, 0, Pin);
            O.CableWireIndex = 0;
        }
        TSideSymbol S;
        S.HasHandle = true;
        S.UniqueSymbolIndex = Unique;
        S.PinNames = Names;
        Side->Symbols = {S};
    }
    std::unique_ptr<TKvnCablewireList> Page = PageCablewires(Main, Left, Right, 0, 1);
    ASSERT_EQ(Page->Count(), 2);
    // The pointers themselves are equal: the page list refers to the wires of Main and holds no
    // copies.
    EXPECT_EQ(Page->GetItem(0), Main.GetItem(0));
    EXPECT_EQ(Page->GetItem(1), Main.GetItem(2));
    EXPECT_FALSE(Page->OwnsObjects());
    EXPECT_TRUE(Main.GetItem(0)->AddedToPage);
    // Wire 1 of W1 has the same ends as wire 0, but no output carries its wire index, so it is
    // left out and not marked.
    EXPECT_FALSE(Main.GetItem(1)->AddedToPage);

    // Another pin name on the plan symbol: the wire is not this output's.
    Right.Symbols[0].PinNames = {"A1", "X"};
    EXPECT_EQ(PageCablewires(Main, Left, Right, 0, 1)->Count(), 0);
    // The last index lies before the first, which makes the range empty.
    EXPECT_EQ(PageCablewires(Main, Left, Right, 1, 0)->Count(), 0) << "no outputs";
}

} // namespace
