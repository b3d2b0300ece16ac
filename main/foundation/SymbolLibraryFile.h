#pragma once

#include "platform/rtl/Types.h"

// A symbol file named without folder: in the symbol folder of the settings, else in the library
// shipped beside the program (a fresh settings folder's symbol folder is the program folder,
// which does not hold it); the symbol folder's name when neither holds it, and a name with a
// folder as it is.
String SymbolLibraryFile(const String& AName);
