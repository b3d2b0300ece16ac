#pragma once
// The outside project-search library ("GASKEL.so" in the program folder, not part of this
// system), bound by absolute path. Its four entries, ordinals 1 to 4, in C:
//   void ProjectSearchInit(uintptr_t AMainWindow);
//   void ProjectSearchSetFolder(const char16_t* ASettingsFolder);
//   void ProjectSearchFind(char16_t* AOut, int AOutSize, const char16_t* AStartFolder);
//   void ProjectSearchFound(char16_t* AOut, int AOutSize);
// Texts are zero-terminated UTF-16; an empty answer means nothing was found or chosen.

#include "platform/rtl/Types.h"

// The library file lies in the program folder.
bool ProjectSearchLibraryPresent();
// The result list of the last search lies in the settings folder.
bool ProjectSearchListPresent();
// Loads and binds the library; false, after the message, when it cannot be had.
bool LoadProjectSearchLibrary();
void FreeProjectSearchLibrary();
// The file the user found from AStartFolder on; empty for none. The library is loaded for the
// call and freed afterwards when it was not loaded before.
String FindProjectText(const String& AStartFolder);
// The file chosen from the last search's list; empty for none.
String ProjectSearchFound();
