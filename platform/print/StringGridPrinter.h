#pragma once

// A string grid printed on as many pages as it needs: bands of columns across, pages of rows
// down each band, fixed rows and columns repeated when asked, fixed cells shaded, grid lines, a
// title and a page number, and texts wider than their column clipped, clipped with a mark, or
// wrapped by characters or words. The printer works on its own copy of the grid, which it widens
// and heightens for printing; the grid's measures are screen pixels, everything drawn printer
// pixels.

#include "platform/rtl/Types.h"

#include <QColor>
#include <QFont>
#include <QStringList>

#include <memory>
#include <vector>

class QFontMetrics;
class QPainter;
class QPrinter;

enum TPagePosition {
    ppNone,
    ppTopLeft,
    ppTopMiddle,
    ppTopRight,
    ppBottomLeft,
    ppBottomMiddle,
    ppBottomRight
};

enum TColumnJustification {
    cjLeft,
    cjMiddle,
    cjRight
};

enum THandleExcessText {
    hetClip,
    hetClipAndMark,
    hetCharWrap,
    hetWordWrap
};

// Cells by row, sizes in screen pixels; rows without a height get the font's line height + 4.
struct TStringGrid {
    std::vector<QStringList> Cells;
    std::vector<int> ColWidths;
    std::vector<int> RowHeights;
    int FixedRows = 0;
    int FixedCols = 0;
    QFont Font;
    int RowCount() const { return int(Cells.size()); }
    int ColCount() const { return int(ColWidths.size()); }
    String Cell(int ACol, int ARow) const;
};

// blank, hyphen, slash, backslash, comma, semicolon, colon
extern const String DefaultWordDelimChars;

// The format of one column, for its normal and its fixed cells.
class TColumnFormat {
public:
    TColumnJustification Justification = cjLeft;
    THandleExcessText HandleExcessText = hetClip;
    String WordDelimChars = DefaultWordDelimChars;
    TColumnJustification FixedJustification = cjLeft;
    THandleExcessText FixedHandleExcessText = hetWordWrap;
    String FixedWordDelimChars = DefaultWordDelimChars;

    void Assign(const TColumnFormat& AColumnFormat) { *this = AColumnFormat; }
    // A cell in a fixed row or column takes the fixed format; delimiters only for word wrap.
    void SetCellFormatting(bool AFixed);
    bool CellIsFixed() const { return FCellIsFixed; }
    TColumnJustification CellJustification() const { return FCellJustification; }
    THandleExcessText CellHandleExcessText() const { return FCellHandleExcessText; }
    const String& CellWordDelimChars() const { return FCellWordDelimChars; }

private:
    bool FCellIsFixed = false;
    TColumnJustification FCellJustification = cjLeft;
    THandleExcessText FCellHandleExcessText = hetClip;
    String FCellWordDelimChars;
};

class TStringGridPrinter {
public:
    TStringGridPrinter();
    ~TStringGridPrinter();

    double LeftMarInInches = 1.0;
    double RightMarInInches = 1.0;
    double TopMarInInches = 1.0;
    double BotMarInInches = 1.0;
    bool PrintGridLines = true;
    bool RepeatFixedCols = false;
    bool RepeatFixedRows = false;
    bool ShadeFixed = false;
    // Set while printing (from a cell's drawing or a caller): printing stops after this page.
    bool NoMorePages = false;
    TPagePosition TitlePosition = ppTopMiddle;
    TPagePosition PageNumPosition = ppTopRight;
    String Title;
    String PageNumText;
    QFont GridFont;
    QFont PageNumFont;
    QFont TitleFont;
    QFont FixedCellFont;
    QColor ShadeFixedColor = QColor(0xF0, 0xF0, 0xF0);

    // Takes a copy; the four fonts become the grid's (the title's bold, 2 points larger) and
    // every column gets a new format with the defaults.
    void SetStringGrid(const TStringGrid& AGrid);
    bool HasGrid() const { return FHasGrid; }
    // The copy as printing widened and heightened it.
    const TStringGrid& Grid() const { return FGrid; }
    // None without a grid or outside the columns.
    TColumnFormat* GetColumnFormat(int ACol);
    // The last column whose row-0 text is AColName without regard to case.
    TColumnFormat* GetColumnFormat(const String& AColName);
    // New defaults, written into every column's format (the fixed delimiters stay).
    void SetHandleExcessText(THandleExcessText AHandleExcessText,
                             THandleExcessText AFixedHandleExcessText,
                             const String& AWordDelimChars);

    // Whether every column fits across one page (the copy is prepared as for printing). Nothing
    // is sent to the printer. Raises without a grid.
    bool FitsOnOnePageHorizontally(QPrinter& APrinter);
    // Prints as one job named after the title; nothing without a grid. The sheets printed.
    int Print(QPrinter& APrinter);
    // The width between the margins in screen pixels (truncated); needs no grid.
    int GetMaxGridWidth(QPrinter& APrinter);

    // What each printed sheet held, in print order.
    struct TSheet {
        int FirstCol = 0;
        int LastCol = -1;
        int FirstRow = 0;
        int LastRow = -1;
        String PageNumber;
    };
    const std::vector<TSheet>& Sheets() const { return FSheets; }

    // The part of AText that fits AWidth, taken at the justification's side; never empty for a
    // text that is not.
    static String FitText(const QFontMetrics& AMetrics, const String& AText, int AWidth,
                          TColumnJustification AJustification);
    // The lines of AText within AWidth, broken after the last delimiter that fits (anywhere
    // without delimiters).
    static QStringList WrapText(const QFontMetrics& AMetrics, const String& AText, int AWidth,
                                const String& ADelimChars);

private:
    struct TLayout;
    void ComputeLayout(QPrinter& APrinter, bool ATitles);
    void PrepareGrid(QPrinter& APrinter);
    int ColsFrom(int AStart) const;
    int RowsFrom(int AStart) const;
    int PrinterWidth(int ACol) const;
    int PrinterHeight(int ARow) const;
    void DrawPage(QPainter& APainter, QPrinter& APrinter, int AC1, int AC2, int AR1, int AR2,
                  const String& APageNumber);
    void DrawCell(QPainter& APainter, QPrinter& APrinter, const QRect& ACell, int AInner,
                  const TColumnFormat& AFormat, const String& AText);

    TStringGrid FGrid;
    bool FHasGrid = false;
    std::vector<TColumnFormat> FColumnFormats;
    THandleExcessText FDefaultHandleExcessText = hetClip;
    THandleExcessText FDefaultFixedHandleExcessText = hetWordWrap;
    String FDefaultWordDelimChars = DefaultWordDelimChars;
    int FGridCellMarPix = 1;
    std::unique_ptr<TLayout> FLayout;
    std::vector<TSheet> FSheets;
};
