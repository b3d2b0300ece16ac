#pragma once

#include "platform/rtl/Hooks.h"

// The hooks the component database library's core declares for its window side. It fills none
// of a lower library's, so it has no Register function.
THookList DBLibCoreHooks();
