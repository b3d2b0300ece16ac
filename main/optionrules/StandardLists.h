#pragma once

// The program's standard lists of the text and symbol standards page: which entries the list
// chooser offers, the list each entry edits, and the two-name reference-symbol setting.

#include "foundation/DefsObject.h"
#include "foundation/SharedTypes.h"
#include "platform/rtl/Types.h"

#include <QList>
#include <QStringList>

enum TStandardListKind {
    lk_PageHeaders1,
    lk_PageHeaders2,
    lk_SignalSymbols,
    lk_SignalNames,
    lk_JoinSignalSymbols,
    lk_SymbolDataFields,
    lk_ReferenceSymbols,
    lk_LineDataFields,
    lk_None
};

// The text numbers of the chooser's entries in their order.
QList<Word> StandardListEntries(int AProgramType, bool ALineDataFields);
// The list an entry edits; lk_None where the program type binds none.
TStandardListKind SymbolDefaultListKind(int AEntry, int AProgramType, bool ALineDataFields);
// Lists of symbol files (picked in the library browser), the others are typed names.
bool IsSymbolFileList(TStandardListKind AKind);

// The reference-symbol setting as the two entries of the list: split at the first ";", a
// missing second name an empty entry, a blank setting no entry.
QStringList SplitReferenceSymbols(const String& ASetting);
// The non-blank entries' file names without folder and extension, joined by ";".
String JoinReferenceSymbols(const QStringList& AEntries);

// The names of the symbol types in the set, joined by ", ".
String SymbolTypeSetText(const TSymbolTypeSet& ATypes);
