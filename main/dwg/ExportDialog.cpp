#include "dwg/ExportDialog.h"

TShowDwgDxfExportDialog& ShowDwgDxfExportDialogHook()
{
    static TShowDwgDxfExportDialog Hook;
    return Hook;
}
