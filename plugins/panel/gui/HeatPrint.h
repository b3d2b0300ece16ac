#pragma once

// The print of a heat grid with three titles, a footer and page numbers, in tenths of a
// millimetre from the top of the page. With the database view and the advanced grid hidden the
// grid prints twice, each pass its own job: the table, then its raw database columns.

#include "platform/rtl/Types.h"

#include <QStringList>

#include <functional>
#include <vector>

class QPrinter;

namespace panel {

struct THeatPrintJob {
    // Cells by row and the grid's screen column widths.
    std::vector<QStringList> Cells;
    std::vector<int> Widths;
    // The grid's first database-view column.
    int Tag = 0;
    String Title1, Title2, Title3, Foot;
    bool Landscape = true;
    bool DBView = false;
    bool AdvGrid = false;
    bool PhaseGridVisible = false;
};

// Rows of a page of this height (0.1 mm) and the pages of RowCount rows.
int HeatPrintRowsPerPage(int PageHeight);
int HeatPrintPageCount(int RowCount, int RowsPerPage);
// The footer's text of page Page of Pages.
String HeatPrintFooter(const THeatPrintJob& Job, int Page, int Pages,
                       const std::function<String(int)>& Text);

// Prints on Printer; false with the printer's error text when a job fails.
bool PrintStringGrid(QPrinter& Printer, const THeatPrintJob& Job,
                     const std::function<String(int)>& Text, String& Error);

} // namespace panel
