#pragma once
// The steps of the calculation that ask the program, each as one run of calls for a whole
// column: turning the terminals and measuring the special form (name shown) of its symbols.

#include "tools/plans/terminal/RowColumns.h"

#include "tools/plans/core/PlanRoutines.h"

#include <map>

class TKvn;

namespace termplan {

// Old-interface calls as one run (over the bus one pipelined run): the symbol calls this
// library sends.
std::vector<QVariantList> RunRowCalls(TKvn& AKvn, const std::vector<plan::TPlanCallSpec>& ACalls);

// The turn of each terminal, in list order: a terminal of the same file as the one turned before
// takes its turn; otherwise its last output pin faces the other side, or without one its last
// input pin faces the external side (AExternalRight). Directions of a missing pin are the last
// found (first dirLeft).
std::vector<int> TerminalRotations(plan::TKvnTerminalList& ATerms, bool AExternalRight,
                                   const plan::TCoordSystem& ACS, const TPageLoopHost* AHost);
// Turns the terminals by their TerminalRotations in one run.
void RotateTerminals(TKvn& AKvn, plan::TKvnTerminalList& ATerms, bool AExternalRight,
                     const plan::TCoordSystem& ACS, const TPageLoopHost* AHost);

// The special forms of a column's symbols: the name texts shown, the boxes read, the texts
// hidden again, in three runs.
class TSpecialSizes {
public:
    TSpecialSizes(TKvn& AKvn, const plan::TCoordSystem& ACS, bool ANoNameText,
                  const plan::TSymbolTextsVisible& AVisible);
    void Prefetch(const std::vector<plan::TKvnSymbol*>& ASymbols);
    // The prefetched size, or measured alone.
    std::unique_ptr<TCSymBoxSizeData> Get(plan::TKvnSymbol& ASymbol);

private:
    bool NameVisible(const plan::TKvnSymbol& ASymbol) const;

    TKvn& FKvn;
    plan::TCoordSystem FCS;
    bool FNoNameText;
    plan::TSymbolTextsVisible FVisible;
    std::map<const plan::TKvnSymbol*, TCSymBoxSizeData> FSizes;
};

} // namespace termplan
