#pragma once

#include "platform/rtl/Hooks.h"

// Fills the lower layers' hooks that wait for the component database: the project database of
// a drawing, the component database of the project services and pages, library aliases.
void RegisterLibrary();
THookList LibraryHooks();
