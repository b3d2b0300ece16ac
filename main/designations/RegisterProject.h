#pragma once

#include "platform/rtl/Hooks.h"

// The hooks the designation library declares for higher libraries. It fills none of a lower
// library's, so it has no Register function.
THookList ProjectHooks();
