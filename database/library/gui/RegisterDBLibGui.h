#pragma once

// Fills dblib_core's window hooks (messages, login prompt, the confirmation before a linked file
// opens). The library's own windows answer only once SetDBWindowsShown(true) is called (the host
// binding of the library does that); until then the hooks go through the UI kit's dialog family
// (a test's answerer, else the program's forms, else the log), so no test opens a window.
void RegisterDBLibGui();
void SetDBWindowsShown(bool AValue);
bool DBWindowsShown();
