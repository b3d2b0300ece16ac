#pragma once

// The one entry of the DWG/DXF export: a project (or a symbol being edited) into one or more DXF
// files in the save mode the settings dialog chose.

#include "platform/rtl/Types.h"

class TDrawing;

// 0 when every file was written; 1 when a file failed with a critical save error or the dialog
// was cancelled. Other errors propagate. The project is the same afterwards (page index, used
// marks of library types), also when an error leaves the export.
int ExportDrawingToDwgDxf(const String& FileName, TDrawing& Drawing, bool AsSymbol, bool Silent);
