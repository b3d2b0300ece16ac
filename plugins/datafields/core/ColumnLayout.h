#pragma once

// The shared column-layout file: [ColSizes] header=width and [ColOrder] headers in the wanted
// order. It is only read and written when it exists; the editor never creates it.

#include "plugins/datafields/core/DataFieldGrid.h"

#include <vector>

namespace datafields {

// The keys of [ColOrder] in file order; empty when the file does not exist.
std::vector<String> ReadColumnOrder(const String& iniPath);
void WriteColumnOrder(const String& iniPath, const std::vector<String>& order);

// Italic headers for the fixed columns and the stored widths (else the default). False when the
// file does not exist; raises the file's error.
bool ApplyWidthsAndStyles(TValueGrid& grid, const String& iniPath, const TGridOptions& options);
// Moves the columns into the stored order; headers the file lacks go last and are added to it.
bool ApplyColumnOrder(TValueGrid& grid, const String& iniPath);
// The order after the user moved a column: each header in the saved order goes just after the
// last of the headers now before it, when that still lies before the first of those after it.
std::vector<String> OrderAfterMove(std::vector<String> saved, const std::vector<String>& headers);
// Saving after the user moved or sized a column; nothing when the file does not exist.
void SaveColumnOrder(const String& iniPath, const std::vector<String>& headers);
void SaveColumnWidths(const String& iniPath, const TValueGrid& grid);

} // namespace datafields
