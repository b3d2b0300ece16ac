#pragma once

#include "platform/rtl/Hooks.h"

// The routing library fills no hooks of lower libraries; it declares the seams of
// RouterServices.h and the diagnostics handler of RouteGrid.h.
THookList RoutingHooks();
