#pragma once

// The one registration path: every library that fills hooks of lower libraries does so in its
// Register<Library>() function, and RegisterAll() calls them all, lower libraries first. The
// program's start-up and the shared test mains call it; nothing else registers.

#include "platform/rtl/Hooks.h"

#include <QStringList>

// Idempotent.
void RegisterAll();

// The hooks every linked library declares, lower libraries first.
THookList AllHooks();

// The target names of the libraries the start-up links: a hook whose filling library is among
// them must be filled once RegisterAll() has run.
QStringList LinkedLibraries();
