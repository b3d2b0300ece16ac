#pragma once

#include "platform/rtl/Hooks.h"

// Gives the settings object the program's default page reference. Idempotent; called by
// RegisterAll() only.
void RegisterDocument();

// The hooks the document library declares for higher libraries, and the settings hook it fills.
THookList DocumentHooks();
