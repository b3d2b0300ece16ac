#pragma once
// The old interface's start-up registration: the Application's IApp, the bus object "/App" and
// the freeing of the shared state when the program ends.

void RegisterOldApp();
