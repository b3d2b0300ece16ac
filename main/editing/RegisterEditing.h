#pragma once

// Fills the undo seams of the lower libraries: the document window's undo list and command
// manager, the undoable text rotation, the undoable rename of object groups, the undo items of
// linked texts and the layout of part-line texts. Idempotent; called by RegisterAll() only.
void RegisterEditing();
