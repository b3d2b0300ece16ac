#pragma once
// The hooks the desktop integration declares; it fills none of a lower library's.

#include "platform/rtl/Hooks.h"

THookList OptionsShellHooks();
