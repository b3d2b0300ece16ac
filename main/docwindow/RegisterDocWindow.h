#pragma once

#include "platform/rtl/Hooks.h"

// Registers the document window's command handlers by their given names with the main window's
// handler registry. Idempotent; called by RegisterAll() only.
void RegisterDocWindow();
// The password questions of protected projects (open and save), part of RegisterDocWindow.
void RegisterPasswordQuestions();
// The handlers the main window's bars call (speed boxes, angle boxes, design boxes, the height
// box, the data button), part of RegisterDocWindow.
void RegisterBarHandlers();

// The hooks the document window declares for the libraries above it.
THookList DocWindowHooks();
