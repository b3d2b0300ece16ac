#pragma once

#include "platform/rtl/Hooks.h"

// Registers the file layer's settings hook: the form of embedded-object blocks follows the
// settings. Idempotent; called by RegisterAll() only.
void RegisterFiles();

// The hooks the file layer declares for higher libraries.
THookList FilesHooks();
