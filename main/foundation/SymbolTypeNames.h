#pragma once

// Display names of the symbol types, from the language texts.

#include "foundation/SharedTypes.h"
#include "platform/rtl/Types.h"

// The language text that names a symbol type in an edition (OEM type); 0 for the types whose
// name is fixed or empty, and for values outside the enumeration.
Word SymbolTypeTextNumber(TSymbolType AType, int AOemType);

// The display name in the running edition: "DynCable", "DynTerm" and "Branch" are fixed,
// st_Measure has none; "" for values outside the enumeration.
void GetSymbolTypeName(TSymbolType AType, String& AName);
String GetSymbolTypeName(TSymbolType AType);

// The type of a display name, comparing without regard to ASCII case: st_None first, then the
// types in their order. -1 when the name names no type.
int SymbolTypeFromName(const String& AName);
// The same with the caller's answer for a name that names no type.
TSymbolType SymbolTypeFromName(const String& AName, TSymbolType ADefault);
