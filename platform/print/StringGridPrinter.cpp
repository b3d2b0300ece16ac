/*
 * Splits a copy of a string grid over printer sheets and paints them, converting screen-pixel
 * sizes by the ratio of printer to screen resolution. Print starts the job, then ComputeLayout
 * fills FLayout and PrepareGrid adjusts the copied widths and heights; ColsFrom and RowsFrom
 * choose each sheet's ranges, and DrawPage and DrawCell paint them. That order is binding, because
 * PrinterWidth, PrinterHeight and the steps after them read FLayout and the adjusted sizes.
 * Measuring and drawing share the inner-width formula, the line height and WrapText, so that row
 * heights suit the lines painted.
 */
#include "platform/print/StringGridPrinter.h"

#include "platform/rtl/Exceptions.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QScreen>

#include <algorithm>
#include <cmath>

// The header's extern declaration gives this const external linkage; without it the name would be
// local to this file.
const String DefaultWordDelimChars = QStringLiteral(" -/\\,;:");

namespace {

// To the nearest integer, halves to the even neighbour.
int Round(double AValue)
{
    return int(std::nearbyint(AValue));
}

// Cuts from the side the justification leaves free. For the middle, 4 of 10 characters start at
// index 3. The clamp lets FitText step the count past either end.
String Candidate(const String& AText, int ACount, TColumnJustification AJustification)
{
    const int Count = std::clamp(ACount, 0, int(AText.size()));
    switch (AJustification) {
    case cjRight:
        return AText.right(Count);
    case cjMiddle:
        return AText.mid(std::max(0, (int(AText.size()) - Count) / 2), Count);
    default:
        return AText.left(Count);
    }
}

// With AStart 100, AInner 50 and a line of 20, the middle gives 115 and the right 130. A line
// wider than AInner starts left of AStart unless it is left-justified.
int LineLeft(int AStart, int AInner, int ALineWidth, TColumnJustification AJustification)
{
    switch (AJustification) {
    case cjMiddle:
        return AStart + (AInner - ALineWidth) / 2;
    case cjRight:
        return AStart + AInner - ALineWidth;
    default:
        return AStart;
    }
}

bool IsTop(TPagePosition APosition)
{
    return APosition == ppTopLeft || APosition == ppTopMiddle || APosition == ppTopRight;
}

} // namespace

// Rows may be shorter than the column count; a missing cell reads as empty text.
String TStringGrid::Cell(int ACol, int ARow) const
{
    if (ARow < 0 || ARow >= RowCount())
        return {};
    const QStringList& Row = Cells[std::size_t(ARow)];
    return ACol >= 0 && ACol < Row.size() ? Row[ACol] : String();
}

void TColumnFormat::SetCellFormatting(bool AFixed)
{
    FCellIsFixed = AFixed;
    FCellJustification = AFixed ? FixedJustification : Justification;
    FCellHandleExcessText = AFixed ? FixedHandleExcessText : HandleExcessText;
    // Empty delimiters make WrapText break at any character, so character wrap and word wrap can
    // share one path.
    FCellWordDelimChars.clear();
    if (FCellHandleExcessText == hetWordWrap)
        FCellWordDelimChars = AFixed ? FixedWordDelimChars : WordDelimChars;
}

// Ratios and measures of the print, in printer pixels unless named otherwise.
struct TStringGridPrinter::TLayout {
    // Printer pixels per screen pixel; 600 dpi against 96 gives 6.25. Stays 1 when a resolution is
    // not known.
    double ScreenToPrinterX = 1.0;
    double ScreenToPrinterY = 1.0;
    int LeftMarInPix = 0, RightMarInPix = 0, TopMarInPix = 0, BotMarInPix = 0;
    int PrintWidthInPix = 0, PrintHeightInPix = 0;
    // The room left for the grid once the bands for title and page number are taken off.
    int GridTopInPix = 0, GridHeightInPix = 0;
    int TitleTopInPix = 0, TitleLeftInPix = 0, PageNumTopInPix = 0, PageNumLeftInPix = 0;
    // Set by Print on the first band when columns remain; page numbers then carry the band as
    // well.
    bool HasHorizontalPages = false;
};

TStringGridPrinter::TStringGridPrinter()
{
    TitleFont.setBold(true);
}

// Defined here because unique_ptr can delete TLayout only where that type is complete.
TStringGridPrinter::~TStringGridPrinter() = default;

void TStringGridPrinter::SetStringGrid(const TStringGrid& AGrid)
{
    FGrid = AGrid;
    // The margin comes from the font the printer had before it takes the grid's.
    FGridCellMarPix = std::max(1, QFontMetrics(GridFont).horizontalAdvance(u'x') / 2);
    // Only rows without a height get the default; heights already given are kept.
    FGrid.RowHeights.resize(FGrid.Cells.size(), QFontMetrics(FGrid.Font).height() + 4);
    GridFont = TitleFont = FixedCellFont = PageNumFont = FGrid.Font;
    TitleFont.setBold(true);
    // A font sized in pixels reports a point size of -1, and the title then keeps the grid's size.
    if (TitleFont.pointSizeF() > 0)
        TitleFont.setPointSizeF(TitleFont.pointSizeF() + 2);
    // Replaces the formats of the former grid, so pointers from GetColumnFormat end here. The next
    // call fills the new formats and must therefore follow.
    FColumnFormats.assign(std::size_t(FGrid.ColCount()), TColumnFormat());
    SetHandleExcessText(FDefaultHandleExcessText, FDefaultFixedHandleExcessText,
                        FDefaultWordDelimChars);
    FHasGrid = true;
}

TColumnFormat* TStringGridPrinter::GetColumnFormat(int ACol)
{
    if (!FHasGrid || ACol < 0 || ACol >= int(FColumnFormats.size()))
        return nullptr;
    return &FColumnFormats[std::size_t(ACol)];
}

// Runs through all columns without stopping, which is why the last match wins. Null when none
// matches.
TColumnFormat* TStringGridPrinter::GetColumnFormat(const String& AColName)
{
    TColumnFormat* Result = nullptr;
    for (int Col = 0; FHasGrid && Col < FGrid.ColCount(); ++Col)
        if (FGrid.Cell(Col, 0).compare(AColName, Qt::CaseInsensitive) == 0)
            Result = &FColumnFormats[std::size_t(Col)];
    return Result;
}

// Also works before a grid is set: the defaults are remembered and SetStringGrid applies them to
// the new columns.
void TStringGridPrinter::SetHandleExcessText(THandleExcessText AHandleExcessText,
                                             THandleExcessText AFixedHandleExcessText,
                                             const String& AWordDelimChars)
{
    FDefaultHandleExcessText = AHandleExcessText;
    FDefaultFixedHandleExcessText = AFixedHandleExcessText;
    FDefaultWordDelimChars = AWordDelimChars;
    for (TColumnFormat& Format : FColumnFormats) {
        Format.HandleExcessText = AHandleExcessText;
        Format.FixedHandleExcessText = AFixedHandleExcessText;
        Format.WordDelimChars = AWordDelimChars;
    }
}

// Estimates a count from the average character width, lengthens the piece until it reaches AWidth
// or is the whole text, then shortens it until it fits. With ten characters of 10 pixels and a
// width of 45, it starts at 4, grows to 5 (50 pixels) and goes back to 4.
String TStringGridPrinter::FitText(const QFontMetrics& AMetrics, const String& AText, int AWidth,
                                   TColumnJustification AJustification)
{
    if (AText.isEmpty())
        return {};
    // A text narrower than its length counts one pixel a character.
    const int Average = std::max(1, AMetrics.horizontalAdvance(AText) / int(AText.size()));
    int Count = AWidth / Average;
    String Result = Candidate(AText, Count, AJustification);
    while (AMetrics.horizontalAdvance(Result) < AWidth && Result != AText)
        Result = Candidate(AText, ++Count, AJustification);
    while (AMetrics.horizontalAdvance(Result) > AWidth && !Result.isEmpty())
        Result = Candidate(AText, --Count, AJustification);
    // One character is returned even when it is too wide; WrapText relies on this to get ahead on
    // each pass.
    return Result.isEmpty() ? AText.left(1) : Result;
}

// Empty text gives no lines. With room for "red gree", "red green blue" yields "red " first and
// goes on with "green blue".
QStringList TStringGridPrinter::WrapText(const QFontMetrics& AMetrics, const String& AText,
                                         int AWidth, const String& ADelimChars)
{
    QStringList Lines;
    String Rest = AText;
    while (!Rest.isEmpty()) {
        const String Fitted = FitText(AMetrics, Rest, AWidth, cjLeft);
        if (Fitted == Rest) {
            Lines.append(Rest);
            break;
        }
        String Line = Fitted;
        // Searches backwards for the last delimiter and keeps it at the end of the line. If there
        // is none, the line breaks where the width ends.
        for (qsizetype I = Fitted.size() - 1; I >= 0 && !ADelimChars.isEmpty(); --I)
            if (ADelimChars.contains(Fitted[I])) {
                Line = Fitted.left(I + 1);
                break;
            }
        Lines.append(Line);
        // Blanks at the break are dropped so that the next line does not start with them; a rest
        // of blanks alone ends the loop.
        Rest = Rest.mid(Line.size()).trimmed();
    }
    return Lines;
}

// Builds a new layout on each call. Without ATitles the grid gets the full height between the
// margins, which is enough for questions about width.
void TStringGridPrinter::ComputeLayout(QPrinter& APrinter, bool ATitles)
{
    FLayout = std::make_unique<TLayout>();
    TLayout& L = *FLayout;
    const QScreen* Screen = QGuiApplication::primaryScreen();
    const double ScreenX = Screen ? Screen->logicalDotsPerInchX() : 0;
    const double ScreenY = Screen ? Screen->logicalDotsPerInchY() : 0;
    const int ResX = APrinter.logicalDpiX(), ResY = APrinter.logicalDpiY();
    if (ScreenX > 0 && ScreenY > 0 && ResX > 0 && ResY > 0) {
        L.ScreenToPrinterX = ResX / ScreenX;
        L.ScreenToPrinterY = ResY / ScreenY;
    }
    const QRect Paper = APrinter.paperRect(QPrinter::DevicePixel).toRect();
    const QRect Page = APrinter.pageRect(QPrinter::DevicePixel).toRect();
    // The unprintable border is taken as equal on opposite sides, hence half the difference.
    const int NonPrintLeftRight = (Paper.width() - Page.width()) / 2;
    const int NonPrintTopBottom = (Paper.height() - Page.height()) / 2;
    // Margins are set from the paper's edge but drawing starts at the printable area, so the
    // border is subtracted: 1 inch at 600 dpi with a border of 100 leaves 500.
    L.LeftMarInPix = Round(ResX * LeftMarInInches) - NonPrintLeftRight;
    L.RightMarInPix = Round(ResX * RightMarInInches) - NonPrintLeftRight;
    L.TopMarInPix = Round(ResY * TopMarInInches) - NonPrintTopBottom;
    L.BotMarInPix = Round(ResY * BotMarInInches) - NonPrintTopBottom;
    // A margin inside the unprintable border is 0 before the print width is taken, so the grid
    // stays within the printable area.
    for (int* Margin : {&L.LeftMarInPix, &L.RightMarInPix, &L.TopMarInPix, &L.BotMarInPix})
        *Margin = std::max(0, *Margin);
    L.PrintWidthInPix = Page.width() - L.LeftMarInPix - L.RightMarInPix;
    L.PrintHeightInPix = Page.height() - L.TopMarInPix - L.BotMarInPix;
    L.GridTopInPix = L.TopMarInPix;
    L.GridHeightInPix = L.PrintHeightInPix;
    if (!ATitles)
        return;

    // Each band is two lines high, one for the text and one blank between it and the grid. A title
    // and a page number on the same side share the higher band.
    int TopBand = 0, BottomBand = 0, TitleHeight = 0, TitleWidth = 0, NumHeight = 0, NumWidth = 0;
    const bool HasTitle = TitlePosition != ppNone && !Title.isEmpty();
    if (HasTitle) {
        const QFontMetrics Metrics(TitleFont, &APrinter);
        TitleHeight = Metrics.height();
        TitleWidth = Metrics.horizontalAdvance(Title);
        (IsTop(TitlePosition) ? TopBand : BottomBand) = 2 * TitleHeight;
    }
    if (PageNumPosition != ppNone) {
        const QFontMetrics Metrics(PageNumFont, &APrinter);
        NumHeight = Metrics.height();
        // Room is reserved for a long number, so the page number starts at the same place on every
        // sheet.
        NumWidth = Metrics.horizontalAdvance(PageNumText + QStringLiteral(" 9999/9999"));
        int& Band = IsTop(PageNumPosition) ? TopBand : BottomBand;
        Band = std::max(Band, 2 * NumHeight);
    }
    L.GridTopInPix = L.TopMarInPix + TopBand;
    L.GridHeightInPix = L.PrintHeightInPix - TopBand - BottomBand;
    const auto Left = [&](TPagePosition APosition, int AWidth) {
        int Result = L.LeftMarInPix;
        if (APosition == ppTopMiddle || APosition == ppBottomMiddle)
            Result = L.LeftMarInPix + L.PrintWidthInPix / 2 - AWidth / 2;
        else if (APosition == ppTopRight || APosition == ppBottomRight)
            Result = L.LeftMarInPix + L.PrintWidthInPix - AWidth;
        return std::max(0, Result);
    };
    const int Bottom = L.GridTopInPix + L.GridHeightInPix;
    // At the bottom the blank line comes first, so the text starts one line below the grid's area.
    L.TitleTopInPix = IsTop(TitlePosition) ? L.TopMarInPix : Bottom + TitleHeight;
    L.TitleLeftInPix = Left(TitlePosition, TitleWidth);
    L.PageNumTopInPix = IsTop(PageNumPosition) ? L.TopMarInPix : Bottom + NumHeight;
    L.PageNumLeftInPix = Left(PageNumPosition, NumWidth);
}

// Needs FLayout. Each column is rounded by itself, and page breaks, cells and grid lines all add
// up these same values, so they stay aligned.
int TStringGridPrinter::PrinterWidth(int ACol) const
{
    return Round(FGrid.ColWidths[std::size_t(ACol)] * FLayout->ScreenToPrinterX);
}

int TStringGridPrinter::PrinterHeight(int ARow) const
{
    return Round(FGrid.RowHeights[std::size_t(ARow)] * FLayout->ScreenToPrinterY);
}

// Changes FGrid itself, and the changes remain for later calls. Columns are widened before rows
// are measured, because the wrapping depends on the final widths.
void TStringGridPrinter::PrepareGrid(QPrinter& APrinter)
{
    const TLayout& L = *FLayout;
    const QFontMetrics Grid(GridFont, &APrinter), Fixed(FixedCellFont, &APrinter);
    const int MarginX = Round(FGridCellMarPix * L.ScreenToPrinterX);
    const int MarginY = Round(FGridCellMarPix * L.ScreenToPrinterY);
    const auto IsFixed = [&](int ACol, int ARow) {
        return ACol < FGrid.FixedCols || ARow < FGrid.FixedRows;
    };
    // A text a little too wide widens its column; larger overflows are the formats' matter.
    for (int Col = 0; Col < FGrid.ColCount(); ++Col) {
        const int Inner =
            Round((FGrid.ColWidths[std::size_t(Col)] - 2 * FGridCellMarPix) * L.ScreenToPrinterX);
        int Excess = 0;
        for (int Row = 0; Row < FGrid.RowCount(); ++Row)
            Excess = std::max(
                Excess,
                (IsFixed(Col, Row) ? Fixed : Grid).horizontalAdvance(FGrid.Cell(Col, Row)) - Inner);
        // At a ratio of 6.25 an excess of 10 becomes Round(1.6) + 1 = 3 screen pixels; the extra
        // one makes up for rounding down.
        if (Excess > 0 && Excess < MarginX)
            FGrid.ColWidths[std::size_t(Col)] += Round(Excess / L.ScreenToPrinterX) + 1;
    }
    // Wrapped texts make their rows higher.
    const int LineHeight = Grid.height();
    for (int Row = 0; Row < FGrid.RowCount(); ++Row)
        for (int Col = 0; Col < FGrid.ColCount(); ++Col) {
            const String Text = FGrid.Cell(Col, Row);
            // A copy, so that choosing the cell's formatting leaves the column's own format
            // untouched.
            TColumnFormat Format = FColumnFormats[std::size_t(Col)];
            Format.SetCellFormatting(IsFixed(Col, Row));
            if (Text.isEmpty() || (Format.CellHandleExcessText() != hetCharWrap &&
                                   Format.CellHandleExcessText() != hetWordWrap))
                continue;
            const QFontMetrics& Metrics = Format.CellIsFixed() ? Fixed : Grid;
            const int Inner = Round((FGrid.ColWidths[std::size_t(Col)] - 2 * FGridCellMarPix) *
                                    L.ScreenToPrinterX);
            if (Metrics.horizontalAdvance(Text) <= Inner)
                continue;
            const auto Lines = WrapText(Metrics, Text, Inner, Format.CellWordDelimChars()).size();
            if (Lines <= 1)
                continue;
            // Three lines of 100 with margins of 25 at a ratio of 6.25 need 350 / 6.25 + 1 = 57
            // screen pixels.
            const int Needed =
                Round((double(Lines) * LineHeight + 2 * MarginY) / L.ScreenToPrinterY) + 1;
            int& Height = FGrid.RowHeights[std::size_t(Row)];
            // The tallest cell decides, and a row is never made lower than it was.
            Height = std::max(Height, Needed);
        }
}

// Counts the whole columns that fit from AStart. Past the first band, repeated fixed columns use
// up width first: of 1000 pixels, a fixed column of 400 leaves 600. Returns 0 when even the first
// column is too wide.
int TStringGridPrinter::ColsFrom(int AStart) const
{
    int Used = 0;
    if (RepeatFixedCols && AStart > 0)
        for (int Col = 0; Col < FGrid.FixedCols; ++Col)
            Used += PrinterWidth(Col);
    int Count = 0;
    for (int Col = AStart; Col < FGrid.ColCount(); ++Col, ++Count) {
        Used += PrinterWidth(Col);
        if (Used > FLayout->PrintWidthInPix)
            break;
    }
    return Count;
}

// The same count downwards, against the height without the title bands.
int TStringGridPrinter::RowsFrom(int AStart) const
{
    int Used = 0;
    if (RepeatFixedRows && AStart > 0)
        for (int Row = 0; Row < FGrid.FixedRows; ++Row)
            Used += PrinterHeight(Row);
    int Count = 0;
    for (int Row = AStart; Row < FGrid.RowCount(); ++Row, ++Count) {
        Used += PrinterHeight(Row);
        if (Used > FLayout->GridHeightInPix)
            break;
    }
    return Count;
}

bool TStringGridPrinter::FitsOnOnePageHorizontally(QPrinter& APrinter)
{
    if (!FHasGrid)
        throw Exception(QStringLiteral("No grid to print"));
    ComputeLayout(APrinter, false);
    PrepareGrid(APrinter);
    // Asked after PrepareGrid, since widened columns can push the last one off the page.
    return ColsFrom(0) >= FGrid.ColCount();
}

int TStringGridPrinter::GetMaxGridWidth(QPrinter& APrinter)
{
    ComputeLayout(APrinter, false);
    return int(FLayout->PrintWidthInPix / FLayout->ScreenToPrinterX);
}

int TStringGridPrinter::Print(QPrinter& APrinter)
{
    // Cleared before the grid check, so a call without a grid also leaves no sheets from an
    // earlier print.
    FSheets.clear();
    if (!FHasGrid)
        return 0;
    APrinter.setDocName(Title);
    // Puts the painter's origin at the corner of the printable area, which the margins in
    // ComputeLayout count on.
    APrinter.setFullPage(false);
    QPainter Painter;
    if (!Painter.begin(&APrinter))
        throw Exception(QStringLiteral("The print job \"%1\" cannot be started").arg(Title));
    ComputeLayout(APrinter, true);
    PrepareGrid(APrinter);
    // A stop left over from an earlier print, or set before this call, does not count.
    NoMorePages = false;
    // All pages of one band are printed before the next band begins, and page numbers start again
    // at 1 in each band.
    for (int Band = 1, C1 = 0; C1 < FGrid.ColCount() && !NoMorePages; ++Band) {
        // A column wider than the page is printed clipped rather than ending the print.
        const int C2 = C1 + std::max(1, ColsFrom(C1)) - 1;
        if (Band == 1 && C2 < FGrid.ColCount() - 1)
            FLayout->HasHorizontalPages = true;
        for (int Page = 1, R1 = 0; R1 < FGrid.RowCount() && !NoMorePages; ++Page) {
            const int R2 = R1 + std::max(1, RowsFrom(R1)) - 1;
            // The painter's begin has already opened the first page, so a new one is needed only
            // from the second sheet on.
            if (!FSheets.empty())
                APrinter.newPage();
            // The first page of the second band reads "1/2" after the text.
            String Number = PageNumText + QLatin1Char(' ') + QString::number(Page);
            if (FLayout->HasHorizontalPages)
                Number += QLatin1Char('/') + QString::number(Band);
            FSheets.push_back({C1, C2, R1, R2, Number});
            DrawPage(Painter, APrinter, C1, C2, R1, R2, Number);
            R1 = R2 + 1;
        }
        C1 = C2 + 1;
    }
    Painter.end();
    return int(FSheets.size());
}

void TStringGridPrinter::DrawPage(QPainter& APainter, QPrinter& APrinter, int AC1, int AC2, int AR1,
                                  int AR2, const String& APageNumber)
{
    const TLayout& L = *FLayout;
    APainter.setBrush(Qt::NoBrush);
    APainter.setPen(Qt::black);
    if (TitlePosition != ppNone && !Title.isEmpty()) {
        APainter.setFont(TitleFont);
        // drawText places the baseline, so the ascent is added to the top of the line.
        APainter.drawText(
            QPoint(L.TitleLeftInPix, L.TitleTopInPix + QFontMetrics(TitleFont, &APrinter).ascent()),
            Title);
    }
    if (PageNumPosition != ppNone) {
        APainter.setFont(PageNumFont);
        APainter.drawText(QPoint(L.PageNumLeftInPix,
                                 L.PageNumTopInPix + QFontMetrics(PageNumFont, &APrinter).ascent()),
                          APageNumber);
    }
    // The page's columns and rows: repeated fixed ones first.
    std::vector<int> Cols, Rows;
    const bool FixedColsShown = AC1 == 0 || RepeatFixedCols;
    const bool FixedRowsShown = AR1 == 0 || RepeatFixedRows;
    if (RepeatFixedCols && AC1 > 0)
        for (int Col = 0; Col < FGrid.FixedCols; ++Col)
            Cols.push_back(Col);
    for (int Col = AC1; Col <= AC2; ++Col)
        Cols.push_back(Col);
    if (RepeatFixedRows && AR1 > 0)
        for (int Row = 0; Row < FGrid.FixedRows; ++Row)
            Rows.push_back(Row);
    for (int Row = AR1; Row <= AR2; ++Row)
        Rows.push_back(Row);
    // Counts leading entries of Cols and Rows, not grid indexes. With one repeated fixed column
    // and a band from column 5, Cols is 0, 5, 6 and so on, and only its first entry is fixed.
    const int PageFixedCols = FixedColsShown ? FGrid.FixedCols : 0;
    const int PageFixedRows = FixedRowsShown ? FGrid.FixedRows : 0;

    int X = L.LeftMarInPix, Bottom = L.GridTopInPix, Right = L.LeftMarInPix;
    for (std::size_t I = 0; I < Cols.size(); ++I) {
        const int Col = Cols[I], Width = PrinterWidth(Col);
        const int Inner =
            Round((FGrid.ColWidths[std::size_t(Col)] - 2 * FGridCellMarPix) * L.ScreenToPrinterX);
        int Y = L.GridTopInPix;
        for (std::size_t J = 0; J < Rows.size(); ++J) {
            const int Row = Rows[J], Height = PrinterHeight(Row);
            TColumnFormat Format = FColumnFormats[std::size_t(Col)];
            Format.SetCellFormatting(int(I) < PageFixedCols || int(J) < PageFixedRows);
            DrawCell(APainter, APrinter, QRect(X, Y, Width, Height), Inner, Format,
                     FGrid.Cell(Col, Row).trimmed());
            Y += Height;
        }
        Bottom = Y;
        X += Width;
        Right = X;
    }
    if (!PrintGridLines)
        return;
    APainter.setBrush(Qt::NoBrush);
    APainter.setPen(Qt::black);
    int LineX = L.LeftMarInPix;
    // Drawn after the cells so that shading does not cover the lines. Each line closes a column on
    // its right; the rectangle at the end adds the left and top edges.
    for (int Col : Cols) {
        LineX += PrinterWidth(Col);
        APainter.drawLine(LineX, L.GridTopInPix, LineX, Bottom);
    }
    int LineY = L.GridTopInPix;
    for (int Row : Rows) {
        LineY += PrinterHeight(Row);
        APainter.drawLine(L.LeftMarInPix, LineY, Right, LineY);
    }
    APainter.drawRect(
        QRect(L.LeftMarInPix, L.GridTopInPix, Right - L.LeftMarInPix, Bottom - L.GridTopInPix));
}

void TStringGridPrinter::DrawCell(QPainter& APainter, QPrinter& APrinter, const QRect& ACell,
                                  int AInner, const TColumnFormat& AFormat, const String& AText)
{
    const TLayout& L = *FLayout;
    const int MarginX = Round(FGridCellMarPix * L.ScreenToPrinterX);
    const int MarginY = Round(FGridCellMarPix * L.ScreenToPrinterY);
    const int Inner = AInner;
    const int Start = ACell.left() + MarginX, Top = ACell.top() + MarginY;
    const QFont& Font = AFormat.CellIsFixed() ? FixedCellFont : GridFont;
    const QFontMetrics Metrics(Font, &APrinter);
    APainter.save();
    // A cell larger than the page is cut at its edge.
    APainter.setClipRect(ACell);
    // The shading goes down before the text, which it would otherwise hide.
    if (AFormat.CellIsFixed() && ShadeFixed)
        APainter.fillRect(ACell, ShadeFixedColor);
    APainter.setFont(Font);
    APainter.setPen(Qt::black);
    const TColumnJustification Justification = AFormat.CellJustification();
    const auto Write = [&](const String& ALine, int AY) {
        APainter.drawText(
            QPoint(LineLeft(Start, Inner, Metrics.horizontalAdvance(ALine), Justification),
                   AY + Metrics.ascent()),
            ALine);
    };
    const bool TooWide = Metrics.horizontalAdvance(AText) > Inner;
    switch (AFormat.CellHandleExcessText()) {
    case hetClip:
    case hetClipAndMark: {
        // Trimmed after the cut, so that a blank at the cut end does not shift the justified text.
        const String Line =
            TooWide ? FitText(Metrics, AText, Inner, Justification).trimmed() : AText;
        if (TooWide && AFormat.CellHandleExcessText() == hetClipAndMark) {
            const int Width = Metrics.horizontalAdvance(Line);
            const int Left = LineLeft(Start, Inner, Width, Justification);
            // QRect's bottom is the last pixel inside, so 1 is added to get an exclusive edge. A
            // cell from 0 with height 100 and margin 25 is marked from 25 to 74.
            const int MarkTop = ACell.top() + MarginY, MarkBottom = ACell.bottom() + 1 - MarginY;
            // The grey mark stands where text was cut off: right of left-justified text, left of
            // right-justified text, and on both sides of centred text.
            if (Justification != cjRight)
                APainter.fillRect(
                    QRect(QPoint(Left + Width, MarkTop), QPoint(ACell.right(), MarkBottom - 1)),
                    Qt::lightGray);
            if (Justification != cjLeft)
                APainter.fillRect(
                    QRect(QPoint(ACell.left(), MarkTop), QPoint(Left - 1, MarkBottom - 1)),
                    Qt::lightGray);
        }
        Write(Line, Top);
        break;
    }
    case hetCharWrap:
    case hetWordWrap: {
        const QStringList Lines =
            TooWide ? WrapText(Metrics, AText, Inner, AFormat.CellWordDelimChars())
                    : QStringList{AText};
        // Fixed cells also use the grid font's line height, as PrepareGrid did when it sized the
        // rows.
        const int LineHeight = QFontMetrics(GridFont, &APrinter).height();
        for (qsizetype I = 0; I < Lines.size(); ++I)
            Write(Lines[I], Top + int(I) * LineHeight);
        break;
    }
    }
    // Lifts the clip, which would otherwise cut off the next cell.
    APainter.restore();
}
