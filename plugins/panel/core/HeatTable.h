#pragma once

// The heat results as text tables: the per-module table that the power-dissipation page, its
// print and the generated page read, and the developer's table of branch and line currents.
// The windows only copy cells and widths from here.

#include "PanelHeat.h"

#include "platform/rtl/Types.h"

#include <QStringList>

#include <vector>

namespace panel {

// The grid's default column width, kept by columns the table does not size.
inline constexpr int DefaultColumnWidth = 64;

struct TTextTable {
    int ColCount = 0;
    int RowCount = 0;
    // Rows of ColCount cells.
    std::vector<QStringList> Cells;
    std::vector<int> Widths;
    // The first database-view column, 0 without that view.
    int Tag = 0;

    void Resize(int cols, int rows);
    String Cell(int col, int row) const;
    void SetCell(int col, int row, const String& text);
};

// The column count of the table: 9, 15 with the advanced columns, 16 with them and a
// side-by-side factor other than 1.
int HeatColumnCount(bool adv, double sideBySide);

// The table of the last calculation, with the extras' rows.
TTextTable BuildHeatTable(THeatEngine& engine, const TPanelProject& project, bool adv);
// Appends the twelve raw database columns.
void AppendDatabaseView(TTextTable& table, THeatEngine& engine, const TPanelProject& project);
// One column per heat record: branch sums and line currents.
TTextTable PhaseCurrentTable(const THeat& heat);
// One line per column, every cell followed by ";".
QStringList TableColumnLines(const TTextTable& table);

// What the choice of the power-dissipation page needs of a generated document.
class IHeatPageDocument {
public:
    virtual ~IHeatPageDocument() = default;
    virtual int PageCount() = 0;
    virtual String PageTitle(int index) = 0;
    virtual void SetPageTitle(int index, const String& title) = 0;
    // The right edge of the page's rectangle (option 0).
    virtual int PageRight(int index) = 0;
    virtual void DeletePage(int index) = 0;
};
// Titles the first two "HEAT" pages Title and keeps one of them, the wider one when asked;
// the kept page's index, -1 when there is none.
int ChooseHeatPage(IHeatPageDocument& document, const String& title, bool keepWider);

} // namespace panel
