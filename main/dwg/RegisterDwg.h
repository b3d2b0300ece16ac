#pragma once

#include "platform/rtl/Hooks.h"

// Gives the drawing database its text measuring: the program's stroke font for its own font
// files ("txt" and the stroke font file, with or without ".shx", and shape files that exist),
// QtGui's metrics for TrueType and OpenType
// fonts that fontconfig knows.
void RegisterDwg();
THookList DwgHooks();
