#pragma once

// Registers the document window's undoable commands under their handler names.
void RegisterDocWindowCommands();
