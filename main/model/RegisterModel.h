#pragma once

#include "platform/rtl/Hooks.h"

// The names of the settings hooks the model registers.
constexpr char16_t WireNoSettingsHookName[] = u"wire-number settings";
constexpr char16_t DefTextsSettingsHookName[] = u"default texts";

// Registers the settings hooks of the drawing model: the default wire-number settings and the
// default texts. Idempotent; called by RegisterAll() only.
void RegisterModel();

// The hooks the drawing model declares for higher libraries.
THookList ModelHooks();
