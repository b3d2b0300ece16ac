#pragma once

#include "platform/rtl/Hooks.h"

// Registers the object lister's column types.
void RegisterObjectLists();
// The hooks this library declares for later libraries to fill.
THookList ObjectListsHooks();
