#include "project/gui/RegisterProjectGui.h"

#include "project/gui/RefIDManager.h"

void RegisterProjectGui()
{
    RegisterRefIDManager();
}
