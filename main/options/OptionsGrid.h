#pragma once

// The two-column string grids of the pages (the tools grid, the project and page data grids):
// rows found by position, inserted, filled by asking, deleted; a grid keeps at least one row.

#include "platform/rtl/Types.h"

#include <QPoint>

class QTableWidget;

// The row at the viewport position; below the rows the row count when APastEnd, else the last
// row.
int GridRowAtPos(QTableWidget* AGrid, const QPoint& APos, bool APastEnd);
// A new empty row at the position (after the last row below the rows); its index.
int InsertGridRow(QTableWidget* AGrid, const QPoint& APos);
// A row inserted at the position and its cell ACol asked for: false and the row removed after
// Cancel or for a text that is blank or already in the column (any case, text 1137).
bool EditGridCell(QTableWidget* AGrid, int ACol, const QPoint& APos, const String& APrompt,
                  const String& ACaption, int& ARow);
// Deletes ARow (negative: the row at the position), after a Yes to text 1338 with AAsk; the
// only row is emptied instead.
void DeleteGridRow(QTableWidget* AGrid, const QPoint& APos, int ACol, bool AAsk, int ARow);
// The cell's text; empty for a cell without item.
String GridCell(const QTableWidget* AGrid, int ARow, int ACol);
void SetGridCell(QTableWidget* AGrid, int ARow, int ACol, const String& AText);
