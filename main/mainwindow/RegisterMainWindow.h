#pragma once
// The main window library's registration: the main-window state the drawing reads and the
// receiver of later starts' parameters.

#include "platform/rtl/Hooks.h"

void RegisterMainWindow();
THookList MainWindowHooks();
