#pragma once

// Fills the document window's design-check services and the drawing's warning picture.
void RegisterConnectivityGui();
