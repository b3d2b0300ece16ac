#pragma once

// Fills what lower libraries ask of the editor dialogs: the text input form, the new page after
// the current one, the page list, the index set-up, the units button of the data dialog and the
// template data of a saved template; the layer chooser and the view-layers command, find and
// replace, the text link, component name and active list dialogs. Idempotent; called by
// RegisterAll() after the document window's commands.

void RegisterDialogs();
