#pragma once
// Plan symbols made without the program: named pins, each set up by a callback.

#include "tools/plans/core/PlanSymbols.h"

#include <functional>
#include <memory>

namespace termplan::testing {

template <class T = plan::TKvnSymbol>
std::unique_ptr<T>
SymbolWithPins(int ACount, const std::function<void(int, plan::TKvnSymConnPoint&)>& ASetUp = {})
{
    auto S = std::make_unique<T>();
    auto Pins = std::make_unique<plan::TKvnSymbolConnPointList>();
    for (int P = 0; P < ACount; ++P) {
        plan::TKvnSymConnPoint Pin;
        Pin.Name = QString::number(P + 1);
        if (ASetUp)
            ASetUp(P, Pin);
        Pins->Items.push_back(Pin);
    }
    S->SetConnectionsPoints(std::move(Pins));
    return S;
}

} // namespace termplan::testing
