#pragma once

#include "platform/rtl/Hooks.h"

// Fills the page junctions of the dot drawing and the router output's wire-number lookup.
void RegisterConnectivity();
THookList ConnectivityHooks();
