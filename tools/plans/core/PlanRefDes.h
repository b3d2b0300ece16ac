#pragma once
// The designation settings of a project through the object model, in process or over the bus:
// the syntax and display formats a plan run works with, and their copy into the project the run
// makes.

#include "libraries/automation/dbus/BusObject.h"

#include <memory>

class TKvn;

namespace plan {

// A run's designation settings: the source project's read at its start (as ReadRefDesFormats),
// then copied into the project the run makes (as CopyRefDesSettings) without reading the
// source again. The projects come by handle in process, by drawing over the bus
// (FindBusProjects).
class TRunRefDes {
public:
    TRunRefDes();
    ~TRunRefDes();
    void ReadSource(TKvn& AKvn, int ASource, const kvn::bus::TKvnBusObject& ADrawing);
    // The display formats read (failures ignored) and the definitions of the source.
    void CopyTo(TKvn& AKvn, int ADest, const kvn::bus::TKvnBusObject& ADrawing);
    // What was read goes, with the bus objects it holds.
    void Clear();

private:
    struct TState;
    std::unique_ptr<TState> F;
};

// The project's syntax and display formats into the process-wide values; a project that does
// not answer leaves the default syntax, and "FLN" for a format it does not answer.
void ReadRefDesFormats(TKvn& AKvn, int AProjectHandle);
// Both display formats of ASource set on ADest; any failure is ignored.
void CopyRefDesDisplayFormats(TKvn& AKvn, int ASource, int ADest);
// The designations of the three aspects merged into ADest with their descriptions (aspects 0
// and 1 only where the list interface is missing).
void CopyRefDesDefinitions(TKvn& AKvn, int ASource, int ADest);
// Both copies, the two projects' objects found once.
void CopyRefDesSettings(TKvn& AKvn, int ASource, int ADest);

} // namespace plan
