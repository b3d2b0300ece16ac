#pragma once

#include "platform/rtl/Hooks.h"

// Registers the area and picture handlers, the auto-available handler, the frame panel's
// release, the isometric routines, sub-drawing drops, the scale dialog and the insert-sub-drawing
// command while no other library gives it.
void RegisterHandlers();
THookList HandlersHooks();
