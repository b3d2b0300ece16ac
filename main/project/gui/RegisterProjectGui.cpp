#include "project/gui/RegisterProjectGui.h"

#include "project/document/RefIDDialogs.h"
#include "project/gui/RefIDFormatDialog.h"
#include "project/gui/RefIDManager.h"

void RegisterProjectGui()
{
    TRefIDDialogs Dialogs = RefIDDialogs();
    // The format dialog, the page reference settings and the designation list files.
    Dialogs.ExecuteRefIDFormatDialog = [](TRefIDSettings& ASettings) {
        return ExecuteRefIDFormatDialog(ASettings);
    };
    SetRefIDDialogs(Dialogs);
    // The manager and its selection mode.
    RegisterRefIDManager();
}
