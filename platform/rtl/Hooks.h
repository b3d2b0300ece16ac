#pragma once

// Hooks: process-wide functions that a lower library declares and a higher one fills. Every
// library that fills hooks does so in its one Register<Library>() function, which the start-up
// library's RegisterAll() calls; nothing registers from a static initialiser, since the linker
// drops an object file of a static library that nothing references.

#include <vector>

// One hook of a library's hook list.
struct THookInfo {
    const char* Name;     // what the hook is, for reports
    const char* FilledBy; // the library (target name) whose Register function fills it
    bool (*IsFilled)();
};
using THookList = std::vector<THookInfo>;

// The hooks of this library.
THookList PlatformRtlHooks();
