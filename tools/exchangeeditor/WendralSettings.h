#pragma once
// "Wendral.INI": the file shipped in the program folder (read only, shared by every user) and the
// user's copy in the configuration folder, which wins. Both are UTF-16 little-endian files.

#include "platform/rtl/Types.h"

namespace exchangeeditor {

// ~/.config/mrlcad/Wendral.INI (the XDG configuration folder).
String UserWendralIniFileName();
// Wendral.INI of the program folder (the system folder of KvnDefs).
String ShippedWendralIniFileName();
// A file not starting with the UTF-16LE mark is copied once to "<name>.bak" (an existing one
// stays) and written again in UTF-16LE with the mark; a missing one is made holding only the
// mark. A failed copy raises EInOutError with the system's message.
void EnsureUtf16IniFile(const String& AFileName);
// [System] WendralLink of the user's copy (made UTF-16 first), else of the shipped file, else
// the built-in address.
String ReadWendralLink();

} // namespace exchangeeditor
