#pragma once

// Joins the pick windows and the available-symbols window (library_gui) to the editing
// handlers that drive them: the automatic pick list, the area tools' change reports, placing
// the symbols picked together and selecting a listed component.
void RegisterAvailWiring();
