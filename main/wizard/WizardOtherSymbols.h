#pragma once

// The further symbol fields of a component record (other symbols, single-line and panel symbol)
// without a window: which fields may be edited, how a field's value reads and how it is written.

#include "platform/rtl/Types.h"
#include "wizard/WizardComponent.h"
#include "wizard/WizardDatabase.h"

#include <vector>

// A field of DBMecs that names a main field of the table (any case) or repeats an earlier entry.
bool IsReservedOtherField(const TMyDBObject& ADB, int AIndex);
// One record per entry of DBMecs (records kept), with its field name and IsEnabled.
void PrepareOtherSymbolRecords(TMyComponent& AComponent, const TMyDBObject& ADB);
// The two records of the single-line and panel fields.
void PrepareMappedSymbolRecords(TMyComponent& AComponent, const TMyDBObject& ADB);

// A field's value as symbol and state: "K1SLD§3" gives K1SLD and 3; a value holding "|" is kept
// whole with state 0.
struct TSymbolFieldValue {
    String Symbol;
    int State = 0;
};
TSymbolFieldValue ParseSymbolFieldValue(const String& AValue);
// The symbol's file name without folder and extension, "§" and the state when above 0.
String SymbolFieldText(const String& ASymbol, int AState);

// What the other-symbol and mapped records write. AOnlyShared (edit several, external list): a
// record whose values differ (grey) is left out. Nothing for jumpers, cables, wires and trays.
std::vector<TFieldWrite> OtherSymbolWrites(const TMyComponent& AComponent, bool AOnlyShared);
// The warning 4191 of the first value longer than its field (size from the database library);
// empty when all fit.
String CheckSymbolFieldLengths(const std::vector<TFieldWrite>& AWrites);
