#pragma once
// The component connection list read from the program: for every chosen component, each wire
// that leaves one of its pins with the symbol and pin at the far end.

#include "ConnLists.h"

#include "tools/toolclient/Criteria.h"

#include <functional>

namespace connplan {

// What a generation hands its builders: the progress line, the error log and the stop query.
struct TGenerationContext {
    std::function<void(const String&)> Progress;
    std::function<void(const String&)> ErrorLog;
    std::function<bool()> Stopped;

    bool IsStopped() const { return Stopped && Stopped(); }
    void Log(const String& AText) const
    {
        if (ErrorLog)
            ErrorLog(AText);
    }
};

// The components of the filtered wires' ends, their connections not filtered; power rails are
// no components of their own.
std::unique_ptr<TComponentConnectionList>
BuildConnListFromHost(plan::TPlanHost& AHost, const TStrings* AIncludedNames,
                      const TStrings* AIgnoredNames, const plan::TCriteriasRec& ACriterias,
                      const TGenerationContext& AContext);
// Components of the circuit pages without any wire (terminals only when asked), added without a
// connection list.
void AddNotConnectedComponents(TConnList& AList, plan::TPlanHost& AHost, bool ATerminalsOnly);
// The plan symbol's pin that stands for ASource's pin APinIndex; -1 when none.
int MapPinIndex(TKvnSymbol& ASource, TKvnSymbol& APlan, int APinIndex, bool AIsDatabaseTerminal);
// The names of the components the filtered wires touch, once each, in natural order.
QStringList CollectConnectedComponentNames(plan::TPlanHost& AHost, const TStrings* AIncludedNames,
                                           const TStrings* AIgnoredNames,
                                           const plan::TCriteriasRec& ACriterias);
// "Ole active doc<>active doc" when the old interface's active project (AOldInterfaceHandle, none
// below 0) is another project than the application's active document (none below 0).
void CheckSameActiveProject(int32_t AOldInterfaceHandle, int32_t ADocumentHandle);
// What the ignore lists offer (after CheckSameActiveProject): the connected components meeting
// ACriterias, then (when asked) the not-connected ones of the circuit pages, terminals only with
// ATermsOnly; each name once, without regard to case.
QStringList CollectIgnoreCandidates(plan::TPlanHost& AHost, const plan::TCriteriasRec& ACriterias,
                                    bool AInclNotConnected, bool ATermsOnly);

} // namespace connplan
