#pragma once

#include "foundation/SharedTypes.h"
#include "platform/rtl/Types.h"

#include <QChar>

// Suffixes and pin items of the component database's symbol and pin strings:
// "NAME=R,T" (symbol types, read only in program type 2), "NAME§2" (state number), "NAME*M"
// (reference kind), pin items "13[Coil/I:IN/W:x]".

// N st_Normal, R st_Relay, O st_Open, C st_Close, S st_Switch, M st_MasterRef, W st_WithRef,
// T st_Terminal, P st_Plc, X st_PlcRef; any other character st_None.
TSymbolType SymbolTypeFromChar(QChar C);

// In program type 2: "=" and a letter, optionally "," and a second letter, at the first "=" that
// is not the last character, are removed and give the two types. Otherwise, and in every other
// program type, both types are st_None and S is unchanged.
void ExtractSymbolTypesSuffix(String& S, TSymbolType& AType1, TSymbolType& AType2);
void ExtractSymbolTypesSuffix2(String& S, TSymbolType& AType1, TSymbolType& AType2);
// AName with "=" and the letter of AType1 (and "," and the letter of AType2); nothing is appended
// while AType1 is st_None. Types without a letter of their own are written as "N".
String AppendSymbolTypesSuffix(const String& AName, TSymbolType AType1, TSymbolType AType2);

// A name split from its state number.
struct TSectionNumberSuffix {
    String Name;
    int Number = 0;
};
// At the first "§" that is not the last character, the digits after it (possibly none) give the
// number (0 when they do not fit into 32 bits) and are removed with the "§".
TSectionNumberSuffix ExtractSectionNumberSuffix(const String& S);
void ExtractSectionNumberSuffix(String& S, int& N);
void ExtractSectionNumberSuffix2(String& S, int& N);
void ExtractSectionNumberSuffix2(const String& AText, String& AName, int& ANumber);
// AName followed by "§" and the number when it is not 0.
String AppendSectionNumberSuffix(const String& AName, int ASection);

// At the first "*" that is not the last character: "N" rt_None, "W" rt_SingleRef, "M"
// rt_MasterRef, any other rt_Unchanged; the two characters are removed. rt_Unchanged without one.
void ExtractRefTypeSuffix(String& S, TRefType& ARefType);
void ExtractRefTypeSuffix2(String& S, TRefType& ARefType);

// A pin item "name[function/I:io/W:ref]" taken apart; the two options may come in either order.
// Without a "[" followed by a "]" the whole item is the pin name.
struct TDBPinSection {
    String Function;
    String IOStatus;
    String Ref; // the "/W:" option
    String PinName;
};
TDBPinSection ParseDBPinSection(const String& AItem);
// AName followed by "[" ABracket "/I:" AIOStatus "/W:" AFurther "]", empty parts left out (and
// the brackets too when all three are empty).
String AppendDBPinSection(const String& AName, const String& ABracket, const String& AIOStatus,
                          const String& AFurther);
