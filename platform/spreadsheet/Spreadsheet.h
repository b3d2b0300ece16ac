#pragma once

// Workbooks without the spreadsheet program. Read: the legacy binary form (.xls) and the Open XML
// package (.xlsx), every cell as its text. Written: the Open XML package only, every value a text
// cell unless its column asks for numbers.

#include "platform/rtl/Exceptions.h"

#include <QStringList>

#include <vector>

MRL_DECLARE_EXCEPTION(EExcelError, Exception)
MRL_DECLARE_EXCEPTION(EExcelNotInstalled, EExcelError)
MRL_DECLARE_EXCEPTION(EExcelWriteError, EExcelError)
MRL_DECLARE_EXCEPTION(EExcelErrorFileBlocked, EExcelError)

// One row of a sheet; rows may differ in length. A grid is a sheet's rows from the first.
using TRow = std::vector<String>;
using TGrid = std::vector<TRow>;

struct TWorkbookSheet {
    String Name;
    TGrid Cells;
};

// How cells that hold no text are read.
enum class TCellTexts {
    // As a database import of mixed columns reads them: numbers in general format with a ".",
    // serial dates as numbers, error values as written ("#N/A").
    Import,
    // As the user's locale shows values: numbers with its decimal separator, date and time cells
    // in its short date and long time formats, error values empty.
    Locale
};

// The worksheets of a workbook in their order, cut after the last row and column that hold a
// value. The form is told by the file's contents, not its name. Raises EExcelError naming the
// file when it cannot be read.
std::vector<TWorkbookSheet> ReadWorkbookSheets(const String& FileName,
                                               TCellTexts Texts = TCellTexts::Import);
// The first worksheet in workbook order whose name is one of Names (without regard to case),
// else the first, padded to a rectangle; empty for a workbook without sheets. Raises as
// ReadWorkbookSheets.
TGrid ReadNamedSheet(const String& FileName, const QStringList& Names,
                     TCellTexts Texts = TCellTexts::Locale);
// The sheet shown when the workbook opens, from 0 (0 for the binary form, which does not say).
int ReadWorkbookActiveSheet(const String& FileName);

// What a written column holds: texts stay as written ("007", "1-2"); a number column writes
// each value that reads as a number (with "." or the locale's decimal separator) as a number.
enum class TColumnKind {
    Text,
    Number
};

struct TSheetToWrite {
    // Made valid (no []:*?/\, at most 31 characters, no apostrophe at either end) and unique
    // among the workbook's sheets without regard to case; an empty name becomes "Sheet<n>".
    String Name;
    const TGrid* Cells = nullptr;
    // Columns without a kind are text.
    std::vector<TColumnKind> Kinds;
    // Cells marked true are hatched (a light upward pattern), also when they hold no text;
    // rows and columns beyond it are plain.
    const std::vector<std::vector<bool>>* Marks = nullptr;
};

// Writes a new Open XML workbook, one worksheet per entry: rows padded to the longest row of the
// sheet, text columns in the text format "@", column widths fitted to their texts. The file is
// written beside the target and renamed over it, so a failure leaves any old file untouched.
// Raises EExcelWriteError "Cannot write to file <name>: <cause>" (EExcelErrorFileBlocked when
// the system reports the file busy); a name ending in .xls or .xlw is refused, since the binary
// form cannot be written.
void WriteWorkbook(const String& FileName, const std::vector<TSheetToWrite>& Sheets);

// Replaces the cells A1 up to the grid's size in one worksheet (from 0) of an existing Open XML
// workbook by the grid's texts, keeping the cells' formats and everything outside that range;
// every other part of the package stays byte for byte. Every row is cut to the length of the
// first. KeepNumbers: a cell that held a number holds its new text as a number when the text
// reads as one (with "."). Written beside the file and renamed over it; failures raise as
// WriteWorkbook.
void ReplaceWorkbookSheet(const String& FileName, int SheetIndex, const TGrid& Cells,
                          bool KeepNumbers = false);

// Column letters of an index from 0: 0 A, 25 Z, 26 AA, 701 ZZ, 702 AAA.
String ColumnLetters(int Index);
