#pragma once

// Workbooks as databases: a read-only SQLite copy of a workbook, one table "<sheet>$" per sheet
// with the columns F1..Fn (every row is data, every value text), as the import mode of the
// workbook kinds reads them. The copy is kept in the temporary folder and made again when the
// workbook's size or time changed.

#include "platform/rtl/Types.h"

// The copy's file name, made or renewed first. Raises EDatabaseError naming the workbook.
String ImportedWorkbook(const String& WorkbookFile);
