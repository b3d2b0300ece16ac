#pragma once

// The symbol tool's handler (hk_Symbol): one frame every call passes through, then the routine
// of the command function in the pointer mode the window is in. The handler keeps no state of
// its own: everything lives in the window.

#include "docwindow/DocWindowServices.h"
#include "handlers/HandlerFrame.h"

#include <functional>
#include <optional>

class TDocWindow;

void HandleSymbolCommand(TDocWindow& AWindow, const std::optional<T3DLongPoint>& APoint,
                         TCommFunc AFunc, TMouseButton AButton);

// A routine of the table. It may change the call's point and set its found object; net points
// go into the call's collection through AddNetSymbol.
using TSymbolRoutine = std::function<void(THandlerCall& ACall)>;
// Any pointer mode: the routine runs whatever mode the window is in.
constexpr int AnyCommandMode = -1;
// Registers (or replaces) the routine of AFunc in AMode; later tools add theirs this way. A
// function without a routine does nothing.
void SetSymbolRoutine(TCommFunc AFunc, int AMode, TSymbolRoutine ARoutine);
bool HasSymbolRoutine(TCommFunc AFunc, int AMode);
// The table as this library fills it (RegisterHandlers calls it once).
void RegisterSymbolRoutines();

// The symbol's net is to be completed and reported once the call ends.
void AddNetSymbol(THandlerCall& ACall, TGdrSymbol* ASymbol);
