#pragma once
// The generator's list files as grids of texts: workbooks (.xls and .xlsx read, .xlsx written)
// and separated text with the configured separator and quote character. A list is shown with
// the desktop's program for its type.

#include "platform/spreadsheet/Spreadsheet.h"

#include <QStringList>

#include <functional>

namespace ExcelIO {

// .XLS, .XLSX and .XLW in any case.
bool IsExcelFileName(const String& fileName);

// Spreadsheet files through ReadExcelFile, others through ReadGridFromText. Separator code 0
// is the locale's list separator.
bool ReadListFile(const String& fileName, const QStringList& sheetNames, QChar separator,
                  TGrid& grid, QChar quote = u'"');
// The first sheet in workbook order named as one of sheetNames (without case), else the first,
// as a rectangle. False with an empty grid for an empty sheet or one whose only used cell is
// A1. A workspace (.xlw) is refused and an unreadable workbook raises, both naming the file.
bool ReadExcelFile(const String& fileName, const QStringList& sheetNames, TGrid& grid);
// False when the file cannot be read.
bool ReadGridFromText(const String& fileName, TGrid& grid, QChar separator, QChar quote = u'"');

// A spreadsheet name is written as .xlsx (a .xls or .xlw name as .xlsx of its base name, which
// the notice callback reports); other names as separated UTF-8 text, quoted where needed. The
// file is written beside the target and renamed over it. With show the file is opened
// afterwards. Returns the name written; failures raise naming the file.
String WriteListFile(const String& fileName, const TGrid& grid, QChar separator,
                     const String& sheetName, bool show, QChar quote = u'"');
void WriteGridToExcel(const String& fileName, const TGrid& grid, bool visible,
                      const String& sheetName);
void WriteGridToText(const String& fileName, const TGrid& grid, QChar separator,
                     QChar quote = u'"');

// Opened with the desktop's program for its type; the desktop cannot select a row. True when
// the desktop took it.
bool OpenListFileAtRow(const String& fileName, int row);

// 1 A, 26 Z, 27 AA, 702 ZZ, 703 AAA; a cell address of a column and row from 1.
String ColumnLetters(int column);
String CellAddress(int column, int row);

// Tests put their own opener in place (empty restores the desktop's).
void SetListFileOpener(std::function<bool(const String&)> opener);
// What the user is told about a list file written under another name; unset tells nobody.
void SetListFileNotice(std::function<void(const String&)> notice);

} // namespace ExcelIO
