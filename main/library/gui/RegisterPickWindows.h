#pragma once

// Fills the document window's pick-window services and the project's question whether a
// component still has symbols to place.
void RegisterPickWindows();
