#pragma once
// The terminal-plan data as copied into the generated project: the pairs of new symbols and the
// source symbols they stand for, and the connection pin indexes mended after symbols were
// re-created from other files.

#include "tools/plans/core/PlanData.h"

#include "plugins/base/IntList.h"

#include <functional>
#include <memory>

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

// What the copy needs of the generation run. The program's current project is the generated one.
struct TDataCopyHost {
    plan::TPlanHost* Host = nullptr;
    int OrigProject = 0;
    int DestProject = 0;
    // Empty: terminals are copied like the other symbols.
    String TerminalSymbolFile;
    // Loaded when the terminal symbol file gives none (the run's fixed terminal figure).
    String FixedTerminalFile;
    // The substitute file of a symbol (file, name), or empty.
    std::function<String(const String&, const String&)> Substitute;
    bool AllowPinSwopTerminals = false;
    bool ExternalOnLeft = false;
    bool NoReferences = false;
    std::function<void(const String&)> Progress;
    std::function<bool()> Terminated;
};

// The terminal file's pins that carry the input and the output status (the last of each); both
// -1 unless exactly two pins have one.
struct TTerminalFilePins {
    int Input = -1;
    int Output = -1;
};
TTerminalFilePins TerminalFilePins(const std::vector<int32_t>& APinIOStatus);

// Every terminal, symbol, cable and wire number of AData made anew in the generated project (on
// page 0 at temporary positions): from the terminal symbol file or a substitute, else copied from
// the source project; with their texts, designations and pin names. The program is asked in a
// few runs per kind, never once per symbol awaited. A stop raises a silent EAbort.
std::unique_ptr<TKvnTerminalPlanDataCopy>
CreateTerminalPlanDataCopy(const plan::TKvnTerminalPlanData& AData, const TDataCopyHost& AHost);

} // namespace termplan
