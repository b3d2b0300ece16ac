#pragma once

// What one plan generation cost over the peer: its time, the waits the client awaited and the
// calls of its runs.

#include "tools/plans/core/PlanDriver.h"
#include "tools/plans/core/PlanRoutines.h"
#include "tools/toolclient/Kvn.h"

#include "libraries/automation/dbus/BusObject.h"

#include <chrono>
#include <cstdint>

struct TPlanRunCost {
    double Ms = 0;
    std::uint64_t Waits = 0, Calls = 0;
    bool Ok = false;
};

// What AStep costs: its time, the waits awaited and the calls of its runs.
template <class F> TPlanRunCost MeasurePlanStep(F&& AStep)
{
    TPlanRunCost Cost;
    const std::uint64_t Waited = kvn::bus::AwaitedRoundTrips();
    const std::uint64_t Called = plan::HostRunCallCount();
    const auto Start = std::chrono::steady_clock::now();
    AStep();
    Cost.Ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start).count();
    Cost.Waits = kvn::bus::AwaitedRoundTrips() - Waited;
    Cost.Calls = plan::HostRunCallCount() - Called;
    return Cost;
}

// Runs the diagram on AKvn and measures it.
inline TPlanRunCost RunPlanDiagram(plan::TCommonDiagram& ADiagram, TKvn& AKvn)
{
    TPlanRunCost Cost = MeasurePlanStep([&] { ADiagram.Run(AKvn); });
    Cost.Ok = ADiagram.GeneratedOk();
    return Cost;
}
