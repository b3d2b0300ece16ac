#include "project/gui/RegisterProjectGui.h"

void RegisterProjectGui() {}
