#pragma once

#include "platform/rtl/Hooks.h"

// The drawing database fills no hooks of lower libraries; it declares the text-measuring hook of
// DwgDrawing.h, which the dwg library fills.
THookList DwgDxfHooks();
