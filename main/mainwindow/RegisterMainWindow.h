#pragma once
// The main window library's registration: the main-window state the drawing reads and the
// receiver of later starts' parameters.

#include "platform/rtl/Hooks.h"

void RegisterMainWindow();
THookList MainWindowHooks();

// The pick menu's services, the calls of its panes and the browser's design starter.
void RegisterMainPickMenu();
