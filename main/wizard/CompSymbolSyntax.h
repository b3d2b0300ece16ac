#pragma once

// The symbol field and pin field of a component record as the wizard reads and writes them.

#include "foundation/SharedTypes.h"
#include "platform/rtl/Types.h"

#include <QStringList>

#include <functional>
#include <vector>

class TMyComponent;
struct TArrayOfCompData;

// Counts the symbols of one entry and rewrites it expanded ("A#3" gives 3 and "A",
// "[A|B]#2" gives 4 and "1*A;2*B;1*A;2*B;"). -1 for an invalid count, also for more symbols
// than a component can have (MaxSavedEntries); the entry then stays as it was read.
int GetSymbCountNumber(String& AEntry, bool& ADiffSymbols);

// Takes one item apart; ATempStr keeps the name.
void GetSubNameAndTypesAndState(String& ATempStr, String& ASymSubName, int& ASymState,
                                TSymbolType& AType2, TSymbolType& AType1);
// "*M=N" / "*W=N" markers (also after "="): removed, type 1 the reference type.
bool ExtractWizardRefMarker(String& AText, TSymbolType& AType1, TSymbolType& AType2);
// Unbalanced parentheses or an alternative bar the counting left.
bool IsBadSymbolEntry(const String& AName);

// The letter of a type in the symbol field ("N" for types without one of their own).
String SymbolTypeLetter(TSymbolType AType);
String AppendRunCount(const String& AItem, int ACount);
String CompressSymbolRuns(const String& AText);
// The symbol field text of the component's records (empty for jumpers and wires).
String BuildSymbolFieldText(const TMyComponent& AComponent);

// What a library symbol gives a record: its types, connections and pin string.
struct TLibSymbolFacts {
    bool Found = false;
    TSymbolType Type1 = st_None;
    TSymbolType Type2 = st_None;
    int Connections = 0;
    String PinString;
};
using TLibSymbolLookup = std::function<TLibSymbolFacts(const String& AFileName)>;

// The records of a symbol text with its pin text, one per counted symbol (only the first entry
// with AFirstOnly, as for cables).
std::vector<TArrayOfCompData> SymbolRecordsFromField(const String& ASymbolText,
                                                     const String& APinText, bool AFirstOnly,
                                                     const TLibSymbolLookup& ALookup);
// Birth types from the library symbol; types left st_None take them.
void TakeSymbolTypes(TArrayOfCompData& ARecord, const TLibSymbolFacts& AFacts);

// A free file name in AFolder for a long field text: the name without blanks (a default name
// when nothing plain is left), then name0, name1 ... AKind 1 pin file (".PIN"), 2 symbol file
// (".KVN").
String UniqueFieldFileName(const String& AName, const String& AFolder, int AKind);
// Writes a long field text in lines of about 60 characters, UTF-16 with its mark; false with
// AError on failure.
bool WriteFieldTextFile(const String& AText, const String& APath, String& AError);
// The lines WriteFieldTextFile writes.
QStringList FieldTextLines(const String& AText);

// I/O codes of connections and their captions (texts 4130 to 4138).
QStringList PinMainTypeCaptions();
String PinTypeCaption(const String& ACode);
String PinTypeCode(const String& ACaption);

// "A1[/I:N],A2[/I:EO]" drawn as "A1,A2".
String RemoveBracketParts(const String& AText);

// The "/I:" suffix of a connection's main and extension I/O index, in brackets.
String IOStatusSuffix(int AMain, int AExt);
// Every pin without "/I:" gets the suffix of its connection; APins one per connection.
String AddIOStatusToPinText(const String& APinText, const std::vector<std::pair<int, int>>& AIO);
