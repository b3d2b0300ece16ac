#pragma once

#include "platform/rtl/Hooks.h"

// Registers the area and picture handlers, the auto-available handler, the frame panel's
// release, the isometric routines, sub-drawing drops, the scale dialog and the document
// window's edit commands that dispatch to the handlers while no other library gives them.
void RegisterHandlers();
THookList HandlersHooks();
