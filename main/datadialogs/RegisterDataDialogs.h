#pragma once

// Fills what lower libraries ask of the data dialog: the document window's page data before a
// unit is saved. Idempotent; called by RegisterAll() only.

#include "platform/rtl/Hooks.h"

void RegisterDataDialogs();

// The seams of the data dialog that later libraries fill (the component name dialog, the
// text-link window, the database look-up).
THookList DataDialogsHooks();
