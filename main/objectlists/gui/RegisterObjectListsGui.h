#pragma once

// Opens the object lister from the document window's object-viewer commands and from the symbol
// tool's I/O data command.
void RegisterObjectListsGui();
