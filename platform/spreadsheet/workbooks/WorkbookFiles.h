#pragma once

// The reader and writer behind the routines of Spreadsheet.h, as the module holds them.

#include "platform/spreadsheet/Spreadsheet.h"

namespace workbook_files {

std::vector<TWorkbookSheet> ReadWorkbookSheets(const String& FileName, TCellTexts Texts);
TGrid ReadNamedSheet(const String& FileName, const QStringList& Names, TCellTexts Texts);
int ReadWorkbookActiveSheet(const String& FileName);
void WriteWorkbook(const String& FileName, const std::vector<TSheetToWrite>& Sheets);
void ReplaceWorkbookSheet(const String& FileName, int SheetIndex, const TGrid& Cells,
                          bool KeepNumbers);

} // namespace workbook_files
