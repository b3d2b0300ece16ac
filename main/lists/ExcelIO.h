#pragma once

// List files: the tables of texts the program exchanges with the user's other tools, as
// workbooks (written by the program's own workbook writer, no spreadsheet program needed) or as
// separated text, one row a line. Every caller hands over or receives a TGrid; the routines
// choose the form by the file name where they are not about one form.

#include "platform/rtl/TextEncoding.h"
#include "platform/spreadsheet/Spreadsheet.h"

#include <QStringList>

#include <functional>
#include <vector>

class TStrings;

// One grid per worksheet.
using TArrayGrid = std::vector<TGrid>;

// The built-in writer makes .xlsx workbooks, so callers that ask offer that form: installed, at
// the version of the Open XML form.
bool IsExcelInstalled();
int GetExcelVersion();

// Column letters of an index from 0 (0 A, 26 AA, 702 AAA); a cell name of a column and row
// from 1 (column 3, row 12 gives C12).
String ExcelColumnName(int AIndex);
String ExcelCellName(int ACol, int ARow);

// A new workbook of one sheet, rows padded to the longest, every value text unless AColumnKinds
// names a number column. An empty file name with AVisible writes a new file in the temporary
// folder, since there is no unsaved workbook to show. AVisible opens the written file for the
// user. Raises EExcelWriteError naming the file; an old file stays untouched on failure.
void WriteGridToExcel(const String& AFileName, const TGrid& AGrid, bool AVisible,
                      const String& ASheetName, const std::vector<TColumnKind>& AColumnKinds = {});
// One sheet per name, filled from the grid of the same index, each of which must hold a cell; a
// name holding "-" is cut to the part from its first "-".
void WriteGridsToExcel(const String& AFileName, const TArrayGrid& AGrids,
                       const QStringList& ASheetNames, bool AVisible);
// The grid into sheet ASheetIndex (from 1) of the existing workbook, or of a new one that has
// that many sheets; rows cut to the length of the first, which every row must reach.
void WriteGridToExcelSheet(const String& AFileName, const TGrid& AGrid, int ASheetIndex,
                           bool AVisible);

// The first worksheet whose name is one of ASheetNames (without regard to case), else the
// first, as a rectangle of texts as the user's locale shows the values; false with an empty grid
// for an empty sheet. A workbook that cannot be read raises EExcelError.
bool ReadExcelSheet(const String& AFileName, const QStringList& ASheetNames, TGrid& AGrid);
bool ReadExcelFile(const String& AFileName, TGrid& AGrid);
// The sheet shown when the workbook opens, from 1.
int GetExcelActiveSheetIndex(const String& AFileName);

// One line a row, CR LF, values joined by the separator (code 0: the locale's list separator);
// a value is put in double quotes (inner ones doubled) only when it holds the separator or a
// line break or control character, or begins with a quote or a blank, which reading would take
// differently. Written beside the file and renamed over it; failures raise. True.
bool WriteTextListFile(const String& AFileName, const TGrid& AGrid, TTextEncoding AEncoding,
                       QChar ASeparator);
// In the program's ANSI code page.
bool WriteTextListFileAnsi(const String& AFileName, const TGrid& AGrid, QChar ASeparator);
// False with an empty grid on any failure. A byte-order mark selects UTF-8 or UTF-16, else the
// text is UTF-8 when it is valid UTF-8 and ANSI otherwise; values quoted in double quotes may
// hold line breaks.
bool ReadTextListFile(const String& AFileName, TGrid& AGrid, QChar ASeparator);
// The values of one line into AList (emptied first), split at its Delimiter; values may be in
// double quotes or apostrophes, a doubled quote inside standing for one.
void SplitListLine(TStrings* AList, const String& ALine);
// One row a line, split as SplitListLine.
void LinesToGrid(const TStrings* ALines, TGrid& AGrid, QChar ASeparator);

// 1 for names ending in .XLS, .XLSX or .XLW (any case), else 2.
int GetListFileKind(const String& AFileName);
// Kind 1 through ReadExcelFile, else ReadTextListFile.
bool ReadListFile(const String& AFileName, TGrid& AGrid, QChar ASeparator);
// Kind 1 through WriteGridToExcel (AOpenAfter shows it), else WriteTextListFileAnsi, opened
// afterwards when AOpenAfter.
void WriteListFile(const String& AFileName, const TGrid& AGrid, QChar ASeparator, bool AOpenAfter);
// Opens the file with the desktop's program for its type; the desktop offers no way to select a
// row, so ARow only says that a row was asked for. True when the desktop took it.
bool OpenListFile(const String& AFileName, int ARow);
bool ShowExcelFileAtRow(const String& AFileName, int ARow);
// The separated text ASource as the workbook ATarget. A source that cannot be read raises
// EExcelError with the cause and leaves the target untouched.
void ConvertTextListToExcel(const String& ASource, const String& ATarget, QChar ASeparator);

// What opens a file for the user; tests put their own in its place (empty restores the
// desktop's).
using TListFileOpener = std::function<bool(const String& AFileName)>;
void SetListFileOpener(TListFileOpener AOpener);
