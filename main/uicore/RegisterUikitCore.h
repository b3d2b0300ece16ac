#pragma once

#include "platform/rtl/Hooks.h"

// Points the user-interaction callbacks of the lower libraries (settings and language messages,
// plain messages, drawing and file messages, the designation store's errors) at the
// message-box family. Calling it again changes nothing.
void RegisterUikitCore();

// The hooks this library declares: the text input dialog of the editor dialogs.
THookList UikitCoreHooks();
