#pragma once
// Services the translation plug-in and the exchange-file editor share: the plug-in's reference to
// the program, and workbooks read and written as tables of cell texts.

#include "libraries/automation/abi/KvnSafe.h"
#include "platform/rtl/Types.h"
#include "platform/spreadsheet/Spreadsheet.h"

namespace kvn {
struct IKvnApplication;
}

namespace translation {

// The plug-in sets it; the exchange-file editor leaves it empty.
kvn::KvnPtr<kvn::IKvnApplication> SharedKvnApplication();
void SetSharedKvnApplication(kvn::KvnPtr<kvn::IKvnApplication> AApplication);

// The sheet of that name (without regard to case), else the first; rows first. Raises
// EExcelError naming the file when it cannot be read.
TGrid ReadTableFromExcel(const String& AFileName, const String& ASheetName);
// Writes the table as text cells of a new workbook, columns fitted, the sheet named when a name
// is given. A target named .xls is written as .xlsx of that base name, and the user is told;
// without a name a temporary workbook is written. AVisible opens the written file with the
// desktop's program. Returns the name written.
String WriteTableToExcel(const String& AFileName, const TGrid& ATable, bool AVisible,
                         const String& ASheetName);

} // namespace translation
