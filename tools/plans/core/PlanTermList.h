#pragma once
// The program's terminal list read into raw rows and built into terminal-plan data: one plan
// symbol per distinct symbol, one terminal item per terminal, connections by list index.

#include "PlanData.h"

#include "tools/toolclient/Criteria.h"

#include <functional>
#include <memory>
#include <vector>

class TStrings;
class TStringList;

namespace plan {

enum TExtInt {
    eiExternal,
    eiInternal,
    eiBoth
};

struct TFilterRec {
    // Terminal full names to take; none or empty: all.
    const TStrings* Included = nullptr;
    const TStrings* Ignored = nullptr;
    TCriteriasRec Criterias;
};

// The run a reader belongs to: its progress line and its stop flag (the tool threads' by
// default).
struct TPlanRun {
    std::function<void(const String&)> Progress;
    std::function<bool()> Stopped;
    // The worker's call on the window thread, for the debug window.
    std::function<void(const std::function<void()>&)> Synchronize;
    bool IsStopped() const;
    void Report(int AText, int ACount, int AWhat) const;
};

// The texts of the line with that handle (any page) from the source document; none without a
// line, without its texts, or over the bus (no source document).
std::unique_ptr<TPartLineTexts> ReadPartLineTexts(TPlanHost& AHost, int32_t AHandle);
// The same for many lines (0: none): in process one by one, over the bus from the source
// project (TPlanHost::SourceProject; none when not known) in four windowed runs.
std::vector<std::unique_ptr<TPartLineTexts>>
ReadPartLineTextsOf(TPlanHost& AHost, const std::vector<int32_t>& AHandles);
// The quantity of each symbol (a cable's) of the host's source document, or else of the active
// project, through its by-name call, in runs; "Not implementet" when the program does not
// answer it.
std::vector<double> CableQuantities(TPlanHost& AHost, const std::vector<int32_t>& AHandles);
// The same as a routine of ARounds (not added yet): AOut holds the quantities once it is done.
TRoundRoutine CableQuantitiesSteps(TCallRounds& ARounds, TPlanHost& AHost,
                                   std::vector<int32_t> AHandles, std::vector<double>& AOut);

struct TKvnRawTermListDataItem {
    int32_t CableUniqueID = -1;
    int32_t TerminalH = 0;
    int32_t ExtSymbolH = 0;
    int32_t IntSymbolH = 0;
    int32_t ExtWireNoSymbolH = 0;
    int32_t IntWireNoSymbolH = 0;
    int32_t ExtCableSymbolH = 0;
    int32_t IntCableSymbolH = 0;
    int32_t ExtSymbolConnIndex = -1;
    int32_t IntSymbolConnIndex = -1;
    int32_t TerminalOutputConnIndex = -1;
    int32_t TerminalInputConnIndex = -1;
    int32_t ExtCableWireIndex = -1;
    int32_t IntCableWireIndex = -1;
    int32_t ExtWireNoConnIndex = -1;
    int32_t IntWireNoConnIndex = -1;
    int32_t ExtSignalH = 0;
    int32_t IntSignalH = 0;
    int32_t ExtPartLineHandle = 0;
    int32_t IntPartLineHandle = 0;
    int32_t LaskeID = 0;
    int32_t OneLineWireIndex = -1;
    bool CableWireIsScreen = false;
};
using TKvnRawTermListData = std::vector<TKvnRawTermListDataItem>;

// The terminal list of the project with that handle: built with options 4 (once per signal) and
// 8 (signal only), rows of the included and criteria-passing terminals, a terminal listed as its
// own component dropped, screen rows repaired. The program's list is freed on every way out.
TKvnRawTermListData ReadRawTermList(TPlanHost& AHost, int AProjectHandle,
                                    const TCriteriasRec& ACriterias, bool AOncePerSignal,
                                    const TStrings* AIgnored, const TStrings* AIncluded,
                                    bool AShowSignalOnly, const TPlanRun& ARun = {});
// Raises ETools with the cause ("Unable to resolve connection to component K1", "Symbol not
// found", an automation error) after freeing what it built; null when the run was stopped.
std::unique_ptr<TKvnTerminalPlanData> BuildTerminalPlanData(TPlanHost& AHost,
                                                            TKvnRawTermListData& ARaw,
                                                            TExtInt ASide,
                                                            const TPlanRun& ARun = {});
std::unique_ptr<TKvnTerminalPlanData>
CreateTerminalPlanData(TPlanHost& AHost, const TFilterRec& AFilter, bool AOncePerSignal,
                       bool AOncePerSignalShowSignal, TExtInt AExtInt, const TPlanRun& ARun = {});

// Screen rows: cable ids of screen-carrying cables, then each screen row behind the last
// earlier row of its cable.
void AssignScreenCableIds(TKvnRawTermListData& ARaw);
void MoveScreenRows(TKvnRawTermListData& ARaw);
// The old index of each entry in sorted order, empty entries kept at their places; AList is
// sorted by the call.
TIntList CreateSortOrderList(TStringList& AList);

// The data as a tree for the debug window: "TKvnTerminalPlanData" with its symbol lists and
// terminals.
struct TPlanTreeNode {
    String Text;
    std::vector<TPlanTreeNode> Children;
    // The symbol a node stands for, if any.
    const TKvnSymbol* Symbol = nullptr;
};
TPlanTreeNode CreateTree(const TKvnTerminalPlanData& AData);
// A node titled AName for the symbol, one child per pin name.
TPlanTreeNode CreateTree(TKvnSymbol& ASymbol, const String& AName);
// One node per symbol, titled with its component name.
TPlanTreeNode CreateTree(const TKvnSymbolList& AList, const String& AName);
// One child per connection: "Symbol Index:" and the connected symbol's index.
TPlanTreeNode CreateTree(const TKvnConnectionList& AList, const String& AName);
// The terminal's two sides, "ExternalConnections" and "InternalConnections".
TPlanTreeNode CreateTree(const TKvnTerminalListItem& AItem, const String& AName);
// One node per terminal, titled with its name, " : " and its first pin's name.
TPlanTreeNode CreateTree(const TKvnTerminalList& AList, const String& AName);

} // namespace plan
