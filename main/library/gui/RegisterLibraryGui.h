#pragma once

#include "platform/rtl/Hooks.h"

// Fills the document window's database services and the windows of the component database
// access (pick windows, the available-symbols window, the alias dialog).
void RegisterLibraryGui();
THookList LibraryGuiHooks();
