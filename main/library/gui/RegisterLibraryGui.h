#pragma once

#include "platform/rtl/Hooks.h"

// Fills the document window's database services and the windows of the component database
// access (pick windows, the available-symbols window, the alias dialog).
void RegisterLibraryGui();
// The document window's article look-ups (part of RegisterLibraryGui).
void RegisterComponentDbServices();
THookList LibraryGuiHooks();
