#pragma once

#include "platform/rtl/Hooks.h"

// Fills the platform layer's hooks with the foundation's routines: ANSI text goes through the
// program's code page. Idempotent; called by RegisterAll() only.
void RegisterFoundation();

// The hooks the foundation declares for higher libraries.
THookList FoundationCoreHooks();
