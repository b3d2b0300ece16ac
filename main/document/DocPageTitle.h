#pragma once

// What the page's title and data-field answers need of the component database, and the
// process-wide mark that printing stamped a page's printed time.

#include "platform/rtl/Types.h"

#include <functional>

class TDocPage;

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

// A format 1 without placeholder is a title that earlier versions of IApp.SetPageTitle kept
// there (stored projects hold such pages); empty when format 1 is a format.
String TitleKeptInFormat1(TDocPage& APage);
// The page's title set from outside: a title kept in format 1 takes it too (the default format
// where it holds a per cent sign), so every reader sees the new one.
void SetOutsideTitle(TDocPage& APage, const String& AValue);
