#pragma once

// What the page's title and data-field answers need of the component database, and the
// process-wide mark that printing stamped a page's printed time.

#include "platform/rtl/Types.h"

#include <functional>

// The ordinal of the database's mapped role "mechanical symbol"; the ordinals cross the
// database library's boundary unchanged.
constexpr Integer DBFieldKindMecSymbol = 7;

// The component database as the pages ask it. Registered by the database library; until then
// every answer is empty (the library is not loaded). Every member may be empty.
struct TPageComponentDatabase {
    // The database field mapped to a role (DBFieldKindMecSymbol, ...).
    std::function<String(Integer AKind)> GetDBAssignedFieldName;
    // The value of a field in the current record.
    std::function<String(const String& AFieldName)> GetDBFieldValue;
    // The value with its "FILE=" references resolved.
    std::function<String(const String& AValue)> ExpandDBFileReferences;
};
void SetPageComponentDatabase(TPageComponentDatabase ADatabase);
bool HasPageComponentDatabase();

// Set when printing stored a printed time on a page; the document window clears it before it
// prints and marks the project unsaved when it is set afterwards.
bool PrintedTimeChanged();
void SetPrintedTimeChanged(bool Value);
