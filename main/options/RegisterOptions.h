#pragma once

// Registers the pages of this library with the options dialog: pointer and screen, tools,
// special settings.
void RegisterOptions();
