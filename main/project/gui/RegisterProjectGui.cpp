#include "project/gui/RegisterProjectGui.h"

#include "project/document/RefIDDialogs.h"
#include "project/gui/RefIDFormatDialog.h"
#include "project/gui/RefIDManager.h"
#include "project/gui/ReferenceDialog.h"

void RegisterProjectGui()
{
    TRefIDDialogs Dialogs = RefIDDialogs();
    // The format dialog and the page reference settings.
    Dialogs.ExecuteRefIDFormatDialog = [](TRefIDSettings& ASettings) {
        return ExecuteRefIDFormatDialog(ASettings);
    };
    Dialogs.ShowReferenceDialog = [](QWidget* AOwner, TDrawing* ADrawing, TDocPage* APage) {
        return ShowReferenceSettingsDialog(AOwner, ADrawing, APage);
    };
    SetRefIDDialogs(Dialogs);
    // The manager and its selection mode.
    RegisterRefIDManager();
}
