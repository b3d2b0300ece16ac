#pragma once

// The symbol strings of the component database ("A;[B|C;D];E", "[K1;K2]#2", "++X1(R;R)",
// "NO#3") and the entries of a parsed component: which library symbols make up a component, in
// the order of the sections of its pin-name string.

#include "foundation/SharedTypes.h"
#include "platform/rtl/Classes.h"

// The most entries a parsed symbol string may give, and the most characters a string may have
// after its bracket groups are repeated; beyond them EConvertError names the string.
constexpr int MaxDBStringEntries = 65535;
constexpr int MaxDBStringLength = 1 << 16;

// The or-index an entry of a parsed component keeps in its object slot: the or-section in the
// low 16 bits, the alternative in the high 16 bits; 0 outside or-sections.
TObject* DBOrIndexObject(int ASection, int AAlternative);
int DBOrSection(const TObject* AObject);
int DBOrAlternative(const TObject* AObject);

// Receives the pin-name section of a removed entry.
class TRemovedSection : public TObject {
public:
    String PinNames;
};

// An entry of a symbol string taken apart: the symbol name and what its suffixes give.
struct TDBEntryParts {
    String Name;
    TSymbolType Type1 = st_None;
    TSymbolType Type2 = st_None;
    int State = 0;
    TRefType RefType = rt_Unchanged;
};
// The type, state and reference suffixes split off, in that order.
TDBEntryParts SplitDBEntry(const String& AEntry);
// An entry as compared with a library symbol: upper-cased, cut at its first "?", without its
// type, state and reference suffixes; AState (when given) gets its state number.
String DBEntryName(const String& AEntry, int* AState = nullptr);
// The name a library type is looked for by: file name without folder and extension,
// upper-cased, cut at its first "?".
String DBLibTypeName(const String& ALibName);

// The N-th non-blank entry (from 1), with "[" and "]" removed and alternatives counted as
// entries; false when the string is blank or runs out.
bool GetDBStringSection(const String& AStr, int N, String& AItem);
// No ";", no "|" and no "#" after the first character: one symbol name.
bool IsSimpleDBString(const String& S);
// The position (as GetDBStringSection counts) of the first entry naming the library symbol
// ALibName (file name without folder and extension, up to its first "?"), -1 when none.
int FindDBStringSectionIndex(const String& ALibName, const String& AStr);
// Parses a symbol string into its entries (or-index as object) and, when ANameList is given, the
// sub name of each entry. Both lists are cleared first. EConvertError when the string expands
// beyond MaxDBStringLength characters or MaxDBStringEntries entries (the lists are then empty).
void ParseDBSectionString(const String& AStr, TStringList* ASymbolList, TStringList* ANameList);
// The ";"-parts of AStr, trimmed and cut at 255 characters; a trailing ";" adds nothing.
void SplitDBStringSections(const String& AStr, TStringList* AList);
// The number after the first "§" (0 without one or when it is no number); S stays as it is.
int GetSectionNumberSuffix(const String& S);
// Removes entry AIndex (from 0) of a parsed component and decides its or-section: the members of
// its alternative become plain entries, the other alternatives go. With ANewPins not blank the
// entry stays and only its pin section is replaced. The name and article lists, when given,
// follow every removal of an entry.
void RemoveDBStringSectionItem(int AIndex, String& PinNameStr, const String& ANewPins,
                               TRemovedSection* Removed, TStringList* NameList,
                               TStringList* SymbolList, TStringList* AArticleList = nullptr);
// Entry J leaves the symbol list and, when given, the name and article lists.
void TakeOutDBEntry(int J, TStringList* SymbolList, TStringList* NameList,
                    TStringList* AArticleList);
// Decides or-section ASection for AAlternative: its members become plain entries, the other
// alternatives leave the lists (and their sections the pin-name string).
void DecideDBOrSection(int ASection, int AAlternative, String& PinNameStr, TStringList* NameList,
                       TStringList* SymbolList, TStringList* AArticleList);
