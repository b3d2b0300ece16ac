#pragma once

// Fills the editor's import and export hooks: the unattended zip update and key import, the
// command-line and menu import of a file whose definition is stored, and the export of the shown
// dataset.

namespace kvndb {

struct TEditorFolders;

void RegisterImportHooks(const TEditorFolders& AFolders);

} // namespace kvndb
