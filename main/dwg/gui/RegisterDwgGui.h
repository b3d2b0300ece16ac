#pragma once

// Points the export driver's settings dialog (ShowDwgDxfExportDialogHook) at the form.
void RegisterDwgGui();
