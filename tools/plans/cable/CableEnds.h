#pragma once
// The ends of requested cable wires filled from their symbols in the program.

#include "CablePlanClasses.h"

#include <functional>

namespace plan {

class TPlanHost;

// Each distinct symbol of the wires' ends is read once (the host's symbol reads, the pins'
// texts and the full names each in one run) and copied into every end that shows it. An end
// on a cable symbol is reported (tool text 15114) and detached when ADetachCables; a power
// rail's pins all carry its first pin's name.
void ReadCableEnds(TPlanHost& AHost, TKvnCablewireList& AList,
                   const std::function<void(const String&)>& AErrorLog, bool ADetachCables = true);

} // namespace plan
