#pragma once
// The terminal-plan data as copied into the generated project: the pairs of new symbols and the
// source symbols they stand for, and the connection pin indexes mended after symbols were
// re-created from other files.

#include "tools/plans/core/PlanData.h"

#include "plugins/base/IntList.h"

namespace termplan {

class TKvnTerminalPlanDataCopy : public plan::TKvnTerminalPlanData {
public:
    // (handle in the generated project, handle of the source symbol).
    TIntPairList SubstitutedSymbols;

    // A terminal pin past the terminal's pins or of the wrong status becomes its first output
    // (external side) or input (internal side) pin; a connected terminal's pin likewise, a
    // power rail's pin 0.
    void CorrectConnectionIndexesAfterSubstitution();
};

// The first pin of that status; -1.
int FindPinByStatus(plan::TKvnSymbol& ASymbol, TKvnOutputStatus AStatus);

} // namespace termplan
