#pragma once

// The values grid as a workbook: rows without a name and rows whose name repeats are left out,
// and cells of fields a symbol lacks are hatched.

#include "plugins/datafields/core/DataFieldGrid.h"

#include "platform/spreadsheet/Spreadsheet.h"

namespace datafields {

struct TExportTables {
    // Starts with the header row, or an empty row when the header is not exported.
    TGrid Table;
    std::vector<std::vector<bool>> Marks;
    // Rows (header included) without a name, and the repeats of names.
    int Empty = 0;
    int Duplicates = 0;
};
TExportTables BuildExportTables(const TValueGrid& grid, const TGridOptions& options);

// Writes the tables as one sheet of text cells; a target named .xls is written as .xlsx of that
// base name. Answers the file written; raises EExcelWriteError with the writer's cause.
String WriteExport(const String& fileName, const TExportTables& tables, const String& sheetName);

} // namespace datafields
