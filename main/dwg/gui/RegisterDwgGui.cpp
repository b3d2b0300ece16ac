/*
 * Stores ShowACADoutput in the driver's hook; repeating it changes nothing.
 */
#include "dwg/gui/RegisterDwgGui.h"

#include "dwg/ExportDialog.h"
#include "dwg/gui/ACADoutput.h"

void RegisterDwgGui()
{
    ShowDwgDxfExportDialogHook() = &ShowACADoutput;
}
