#pragma once
// The cable wires of a plan asked of the running program: from its cable list (a cable plan) or
// from its terminal list (a terminal plan in cable notation), then prepared for layout. Every
// read goes as a few pipelined runs over the distinct rows, cables and symbols.

#include "CablePlanClasses.h"

#include "tools/plans/core/PlanConfigTC.h"
#include "tools/plans/core/PlanTermList.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace plan {

class TPlanHost;

// What a request reports to: the run's progress line and stop flag, and the error log.
struct TCableRequestRun {
    TPlanRun Run;
    std::function<void(const String&)> ErrorLog;
    // The progress lines name terminals, not cables.
    bool TermDiagram = false;
};

// The cable list's rows, sorted by APrimSortOrder (within symbols when ASortWithinSymbol), of
// the cables the filter passes; null when the run was stopped. The program's list is freed
// however the read ends. Raises "Not implementet" when a cable's quantity cannot be asked.
std::unique_ptr<TKvnCablewireList> ReadCableListWires(TPlanHost& AHost, const TFilterRec& AFilter,
                                                      int APrimSortOrder, bool ASortWithinSymbol,
                                                      const TCableRequestRun& ARun);
// Every terminal connection of the filtered terminals as a wire from the terminal to the symbol
// across the cable on the chosen side; null when the run was stopped.
std::unique_ptr<TKvnCablewireList>
ReadTerminalListWires(TPlanHost& AHost, const TFilterRec& AFilter, bool AOnlyOncePerSignal,
                      bool AOnlyOncePerSignalShowSignal, TExtInt AExtInt,
                      const TCableRequestRun& ARun);
// The configuration's source: the terminal list for a terminal plan in cable notation, else the
// cable list.
std::unique_ptr<TKvnCablewireList> RequestCablewires(TPlanHost& AHost, const TConfigTC& AConfig,
                                                     const TCableRequestRun& ARun);
// Wires that are their cable's screen in the program's cable list become screens. Builds, reads
// and frees its own cable list.
void MarkScreenWires(TKvn& AKvn, TKvnCablewireList& AList);

// For the settings and update windows, on the window thread: the names of the criteria-passing
// cables of the cable list, each once; and "cable:wire" of each of their wires in list order.
// Any failure raises tool text 60012.
QStringList GetCriteriaCableNames(TPlanHost& AHost, const TCriteriasRec& ACriterias,
                                  bool AZeroHandles);
QStringList GetCriteriaCableWireNames(TPlanHost& AHost, const TCriteriasRec& ACriterias,
                                      bool AZeroHandles, int APrimSortOrder,
                                      bool ASortWithinSymbol);

} // namespace plan
