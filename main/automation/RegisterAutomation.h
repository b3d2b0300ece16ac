#pragma once
// The automation library's start-up registration: the error-information reader, the default
// Tools list over the settings, and the start and end steps of the main window.

#include "platform/rtl/Hooks.h"

void RegisterAutomation();
THookList AutomationHooks();
