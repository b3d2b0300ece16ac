#pragma once
// Runs of calls to the program where no call waits for the one before: over the bus a window of
// calls is sent before their answers are read (a window costs about one wait), in process each
// is made in turn. A failed call is charged to itself; the others go on.

#include "libraries/automation/dbus/BusObject.h"
#include "platform/rtl/Types.h"

#include <QVariantList>

#include <cstdint>
#include <vector>

class TKvn;

namespace symboldoc {

// AMember of AInterface on Object (the old interface when nil) with its in-arguments. In process
// only the old interface is reached, by the member's name as the bus reaches it.
struct TPhaseCall {
    const char* Member;
    QVariantList In;
    kvn::bus::TKvnBusObject Object = {};
    const char* Interface = "IApp";
};

// The call's out-values (out-arguments, then the result) or its failure.
struct TPhaseAnswer {
    QVariantList Out;
    bool Failed = false;
    String Error;
};

// Calls sent unanswered at most by default.
inline constexpr int PhaseWindow = 500;

std::vector<TPhaseAnswer> RunPhase(TKvn& AKvn, const std::vector<TPhaseCall>& ACalls,
                                   int AWindow = PhaseWindow);
// Raises the first failure of a run whose calls must all succeed.
void Check(const std::vector<TPhaseAnswer>& AAnswers);
String Text(const TPhaseAnswer& A, int AIndex);
// 0 for a failed call.
int32_t Number(const TPhaseAnswer& A, int AIndex);

} // namespace symboldoc
