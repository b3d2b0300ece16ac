#pragma once
// The notation of symbol masks and folder texts: entries separated by "|", "[...]" around an
// entry, %ALIAS% tokens of the library aliases and the folder macros, folders relative to the
// entry before or to the program's symbol folder, "*.SYM" where a folder is named. "\" and "/"
// both separate; the case of every path is kept.

#include "platform/rtl/Types.h"

class TKvnDefs;

namespace symboldoc {

// Every %TOKEN% that names a library alias (without case) replaced by its value, the folder
// macros expanded, and after each token a trailing separator; doubled separators reduced but
// for a leading one.
String ExpandPathMacros(const String& AEntry, TKvnDefs& ADefs);

// Each entry with its macros expanded, under the folder of the entry before (or ASymbolDir when
// there is none), "*.SYM" joined to a folder and ".SYM" to a name without extension; the entries
// joined again with "|".
String NormaliseSymbolMask(const String& AText, const String& ASymbolDir, TKvnDefs& ADefs);

} // namespace symboldoc
