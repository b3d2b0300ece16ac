#pragma once

#include "platform/rtl/Hooks.h"

// Registers the settings hooks of the drawing model: the default wire-number settings and the
// default texts. Idempotent; called by RegisterAll() only.
void RegisterModel();

// The hooks the drawing model declares for higher libraries.
THookList ModelHooks();
