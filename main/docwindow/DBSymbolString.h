#pragma once
// The symbol field of a component record as the symbol commands read it: a built-in figure
// ("#..."), one symbol file with its sub name, types, state and reference kind, or several
// symbols for the database pick window.

#include "foundation/SharedTypes.h"
#include "platform/rtl/Types.h"

struct TDBSymbolString {
    // One symbol: no ";", "|" or "#" after the first character.
    bool Simple = false;
    // A built-in figure, named by the whole string.
    bool BuiltIn = false;
    String FileName;
    String SubName;
    TSymbolType Type1 = st_None;
    TSymbolType Type2 = st_None;
    int State = 0;
    TRefType RefType = rt_Unchanged;
};

// "K1(RELAY=R,W§2*M)": sub name K1, file RELAY, relay with reference, state 2, master reference.
TDBSymbolString ParseDBSymbolString(const String& AText);
