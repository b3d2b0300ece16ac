#include "main/dwg/ExportDialog.h"

TShowDwgDxfExportDialog& ShowDwgDxfExportDialogHook()
{
    static TShowDwgDxfExportDialog Hook;
    return Hook;
}
