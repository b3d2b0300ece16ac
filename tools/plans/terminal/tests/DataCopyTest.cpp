// Connection pin indexes mended after the data's symbols were re-created from other files.

#include "PlanSymbolFixture.h"

#include "tools/plans/terminal/DataCopy.h"

#include <gtest/gtest.h>

namespace {

using namespace termplan;

template <class T> std::unique_ptr<T> WithPins(const std::vector<TKvnOutputStatus>& AStatus)
{
    return termplan::testing::SymbolWithPins<T>(
        int(AStatus.size()),
        [&AStatus](int I, plan::TKvnSymConnPoint& P) { P.OutputStatus = AStatus[std::size_t(I)]; });
}

TEST(DataCopy, WrongPinIndexesMoveToTheFirstPinOfTheSidesStatus)
{
    using St = TKvnOutputStatus;
    TKvnTerminalPlanDataCopy Data;
    auto Item = std::make_unique<plan::TKvnTerminalListItem>();
    Item->Terminal = WithPins<plan::TKvnTerminalSymbol>({St::osNone, St::osInput, St::osOutput});
    Data.ExternalSymbols->Add(WithPins<plan::TKvnTerminalSymbol>({St::osInput, St::osOutput}));
    Data.ExternalSymbols->Add(WithPins<plan::TKvnPowerrailSymbol>({St::osNone, St::osNone}));
    Data.InternalSymbols->Add(WithPins<plan::TKvnSymbol>({St::osNone}));
    // Connection: term pin, symbol, symbol pin.
    const int Ext[][3] = {{1, 0, 0}, {7, 0, 1}, {2, 1, 1}, {-1, 0, -1}};
    for (const auto& E : Ext) {
        auto C = std::make_unique<plan::TKvnConnection>();
        C->TermPinIndex = E[0];
        C->ConnectedSymbolIndex = E[1];
        C->SymbolPinIndex = E[2];
        Item->ExternalConnections.push_back(std::move(C));
    }
    auto C = std::make_unique<plan::TKvnConnection>();
    C->TermPinIndex = 2;
    C->ConnectedSymbolIndex = 0;
    C->SymbolPinIndex = 0;
    Item->InternalConnections.push_back(std::move(C));
    Data.TerminalList->Items.push_back(std::move(Item));

    Data.CorrectConnectionIndexesAfterSubstitution();
    std::vector<std::vector<int>> Seen;
    const auto& It = *Data.TerminalList->Items[0];
    for (const auto& Conn : It.ExternalConnections)
        Seen.push_back({Conn->TermPinIndex, Conn->SymbolPinIndex});
    for (const auto& Conn : It.InternalConnections)
        Seen.push_back({Conn->TermPinIndex, Conn->SymbolPinIndex});
    EXPECT_EQ(Seen, (std::vector<std::vector<int>>{
                        {2, 1},   // an input pin on the output side; a connected terminal's too
                        {2, 1},   // past the terminal's pins; the symbol pin was right
                        {2, 0},   // a power rail's pin is 0
                        {-1, -1}, // no pin stays none
                        {1, 0},   // the internal side takes inputs; not a terminal: left
                    }));
}

} // namespace
