#pragma once

// Control helpers of the library's dialogs. Focus (CanFocusControl, TryFocusControl) is the main
// program's helper of foundation/gui/UiHelpers.h, one implementation for both.

#include <functional>

class QWidget;

// True while Ctrl is held.
bool IsCtrlKeyDown();
// Screen pixels per inch / 96: the program's screen scale factor.
double GetScreenScale();

// The host's help for a help context of the library's dialogs. None is registered until the
// program binds its help; F1 then does nothing.
using TDBHelpHandler = std::function<void(int AHelpContext)>;
void SetDBHelpHandler(TDBHelpHandler AHandler);
// The form's help context (property "HelpContext") and F1 on it, which hands the context to the
// handler.
void SetDBHelpContext(QWidget* AForm, int AHelpContext);
// True when a handler took the context.
bool ShowDBHelp(int AHelpContext);
