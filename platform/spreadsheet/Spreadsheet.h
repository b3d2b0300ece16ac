#pragma once

// Workbooks read without the spreadsheet program: the legacy binary form (.xls) and the Open XML
// package (.xlsx). Every cell is read as its text, as a database import of mixed columns reads
// it; an empty cell is an empty text.

#include "platform/rtl/Exceptions.h"

#include <vector>

MRL_DECLARE_EXCEPTION(EExcelError, Exception)

// One row of a sheet; rows may differ in length. A grid is a sheet's rows from the first.
using TRow = std::vector<String>;
using TGrid = std::vector<TRow>;

struct TWorkbookSheet {
    String Name;
    TGrid Cells;
};

// The worksheets of a workbook in their order, cut after the last row and column that hold a
// value. The form is told by the file's contents, not its name. Raises EExcelError naming the
// file when it cannot be read.
std::vector<TWorkbookSheet> ReadWorkbookSheets(const String& FileName);
