#pragma once

// The coordinate input, spacing and symbol group dialogs in the document window's services.
void RegisterEditorDialogs3();
