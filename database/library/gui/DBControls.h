#pragma once

// Control helpers of the library's dialogs. Focus (CanFocusControl, TryFocusControl) is the main
// program's helper of foundation/gui/UiHelpers.h, one implementation for both.

// True while Ctrl is held.
bool IsCtrlKeyDown();
// Screen pixels per inch / 96: the program's screen scale factor.
double GetScreenScale();
