#pragma once

#include <functional>

#include "platform/rtl/Types.h"

class TDrawing;

// What the export settings dialog hands back to the export driver.
struct TDwgExportChoice {
    int Version = 7;  // 0 to 7; the driver writes R12 for 0-4, R2000 for 5-7
    String CodePage;  // the code-page name of the texts
    String LayerName; // the layer of save modes 3 and 4
    int SaveMode = 0; // 0 to 5
};

// The settings dialog, filled at start-up by the dialog library. True when the export is to go
// ahead; false when the user cancelled the dialog or the layer warning.
using TShowDwgDxfExportDialog = std::function<bool(const String& FileName, TDrawing& Drawing,
                                                   bool Silent, TDwgExportChoice& Choice)>;
TShowDwgDxfExportDialog& ShowDwgDxfExportDialogHook();

// Calls the registered dialog; without one the stored choices are taken as in a silent run.
bool ShowDwgDxfExportDialog(const String& FileName, TDrawing& Drawing, bool Silent,
                            TDwgExportChoice& Choice);
