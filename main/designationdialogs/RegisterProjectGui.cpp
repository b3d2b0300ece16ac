#include "designationdialogs/RegisterProjectGui.h"

#include "designationdialogs/RefIDFormatDialog.h"
#include "designationdialogs/RefIDManager.h"
#include "designationdialogs/ReferenceDialog.h"
#include "document/RefIDDialogs.h"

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
