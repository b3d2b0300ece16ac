#pragma once

// A string grid printed on as many pages as it needs (pages across when it is wider than the
// paper), each page with a title and a page number. The printer keeps its own copy of the grid.

#include "platform/rtl/Types.h"

#include <QFont>
#include <QStringList>

#include <vector>

class QPrinter;
class QRectF;

enum TPagePosition {
    ppNone,
    ppTopLeft,
    ppTopMiddle,
    ppTopRight,
    ppBottomLeft,
    ppBottomMiddle,
    ppBottomRight
};

// Cells by row, sizes in screen pixels; fixed rows and columns repeat on every page.
struct TStringGrid {
    std::vector<QStringList> Cells;
    std::vector<int> ColWidths;
    std::vector<int> RowHeights;
    int FixedRows = 0;
    int FixedCols = 0;
    QFont Font;
    int RowCount() const { return int(Cells.size()); }
    int ColCount() const { return int(ColWidths.size()); }
};

class TStringGridPrinter {
public:
    TStringGridPrinter();

    String Title;
    String PageNumText;
    TPagePosition TitlePosition = ppTopMiddle;
    TPagePosition PageNumPosition = ppTopRight;
    bool PrintGridLines = true;
    // Each side, in inches.
    double Margin = 1.0;

    // A copy is kept; the title font is the grid's font in bold, 2 points larger.
    void SetStringGrid(const TStringGrid& AGrid);
    bool HasGrid() const { return FHasGrid; }
    // The page's width between the margins in screen pixels (truncated).
    int GetMaxGridWidth(QPrinter& APrinter) const;

    // One page of the print: its rows and columns besides the fixed ones, its place down and
    // across (from 1), and its page-number text.
    struct TPage {
        int FirstRow = 0;
        int LastRow = -1;
        int FirstCol = 0;
        int LastCol = -1;
        int Down = 1;
        int Across = 1;
        String NumberText;
    };
    // The pages for a printable area in printer pixels, APixelScale printer pixels per screen
    // pixel, with AHeader printer pixels kept free above and below the grid.
    std::vector<TPage> Layout(double AWidth, double AHeight, double APixelScale,
                              double AHeader) const;
    // Prints as one job named after the title; nothing without a grid. Answers the pages.
    int Print(QPrinter& APrinter);

private:
    TStringGrid FGrid;
    QFont FTitleFont;
    bool FHasGrid = false;
};
