#pragma once

#include "platform/rtl/Hooks.h"

// The hooks the document library declares for higher libraries. It fills none of a lower
// library's yet, so it has no Register function.
THookList DocumentHooks();
