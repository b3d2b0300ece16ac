#include "lists/gui/RegisterListsGui.h"

#include "lists/gui/ListWin.h"

void RegisterListsGui()
{
    RegisterListWindows();
}
