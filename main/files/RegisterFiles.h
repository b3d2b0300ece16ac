#pragma once

#include "platform/rtl/Hooks.h"

// The name of the settings hook the file layer registers.
constexpr char16_t ExtObjSettingsHookName[] = u"embedded-object blocks";

// Registers the file layer's settings hook: the form of embedded-object blocks follows the
// settings. Idempotent; called by RegisterAll() only.
void RegisterFiles();

// The hooks the file layer declares for higher libraries.
THookList FilesHooks();
