#pragma once

#include "platform/rtl/Hooks.h"

// Gives the drawing model what it makes of the symbols' classes: the pin lists of figures.
// Idempotent; called by RegisterAll() only.
void RegisterSymbols();

// The hooks the symbols library declares for higher libraries.
THookList SymbolsHooks();
