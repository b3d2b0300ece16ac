/*
 * Prints a grid, given as plain texts and widths, with title lines, a footer and page numbers.
 * PrintStringGrid works out the pages from the paper size, then draws row by row in tenths of a
 * millimetre. With the database view on it runs twice over the same rows: first the left columns,
 * then the first three again followed by the database columns.
 */
#include "HeatPrint.h"

#include <QDateTime>
#include <QFont>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QPrinter>

#include <cmath>

namespace panel {

namespace {

// Lengths and font heights are in the painter's scaled unit, tenths of a millimetre: a LineHeight
// of 36 is 3.6 mm.
constexpr int TopMargin = 100;
constexpr int BottomMargin = 200;
constexpr int LineHeight = 36;
constexpr int CellFont = 36;
constexpr int TitleFont = 48;
constexpr int SplitFont = 24;
const String Blanks = QStringLiteral("        ");

String CellOf(const THeatPrintJob& job, int col, int row)
{
    // Positions outside the grid give an empty text, and value() does the same for a column past
    // the row's end, which the shifted columns of the second pass can reach.
    if (row < 0 || row >= static_cast<int>(job.Cells.size()) || col < 0)
        return String();
    return job.Cells[row].value(col);
}

int WidthOf(const THeatPrintJob& job, int col)
{
    return col >= 0 && col < static_cast<int>(job.Widths.size()) ? job.Widths[col] : 0;
}

void SetFont(QPainter& p, int height, bool bold)
{
    QFont f = p.font();
    f.setPixelSize(height);
    f.setBold(bold);
    p.setFont(f);
}

// Text with its top at y.
void TextAt(QPainter& p, int x, int y, const String& text)
{
    // drawText expects the baseline, so the ascent is added to the top.
    p.drawText(QPointF(x, y + QFontMetrics(p.font()).ascent()), text);
}

void Centred(QPainter& p, int width, int y, const String& text)
{
    TextAt(p, width / 2 - QFontMetrics(p.font()).horizontalAdvance(text) / 2, y, text);
}

} // namespace

int HeatPrintRowsPerPage(int PageHeight)
{
    // A page of 2970 gives (2970 - 100 - 200) / 36 = 74 rows.
    return (PageHeight - TopMargin - BottomMargin) / LineHeight;
}

int HeatPrintPageCount(int RowCount, int RowsPerPage)
{
    // Also keeps the division below from dividing by zero on very low paper.
    if (RowsPerPage <= 0)
        return 0;
    // A started page counts as a whole one: 100 rows at 74 per page make 2.
    return RowCount / RowsPerPage + (RowCount % RowsPerPage ? 1 : 0);
}

String HeatPrintFooter(const THeatPrintJob& Job, int Page, int Pages,
                       const std::function<String(int)>& Text)
{
    String view;
    if (Job.PhaseGridVisible)
        view = Blanks;
    else
        view = (Job.AdvGrid ? QStringLiteral("        AdvView        ")
                            : QStringLiteral("        SimpleView        ")) +
               (Job.DBView ? QStringLiteral("DBView=ON") : QStringLiteral("DBView=OFF")) + Blanks;
    const QLocale locale;
    const QDateTime now = QDateTime::currentDateTime();
    const String date = locale.toString(now.date(), QLocale::ShortFormat) + u' ' +
                        locale.toString(now.time(), QLocale::ShortFormat) + Blanks;
    String side = Text ? Text(407) : String();
    // The first placeholder left is replaced each time, so text 407 must name the page before the
    // page count.
    side.replace(side.indexOf(QStringLiteral("%s")), 2, QString::number(Page));
    side.replace(side.indexOf(QStringLiteral("%s")), 2, QString::number(Pages));
    return Job.Foot + view + date + Blanks + side;
}

bool PrintStringGrid(QPrinter& Printer, const THeatPrintJob& Job,
                     const std::function<String(int)>& Text, String& Error)
{
    const int rowCount = static_cast<int>(Job.Cells.size());
    const int gridCols = rowCount > 0 ? static_cast<int>(Job.Cells[0].size()) : 0;
    const int passes = Job.DBView && !Job.PhaseGridVisible ? 2 : 1;
    int pagesBefore = 0;
    int totalPages = 0;
    for (int pass = 0; pass < passes; ++pass) {
        // The first pass stops after 9 columns in the simple view, leaving the database columns to
        // the second.
        const int cols =
            pass == 0 && Job.DBView && !Job.AdvGrid && !Job.PhaseGridVisible ? 9 : gridCols;
        // Set before paperRect is read, because the orientation swaps width and height.
        Printer.setPageOrientation(Job.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        Printer.setDocName(Job.Title1);
        const QRectF paper = Printer.paperRect(QPrinter::DevicePixel);
        const double ppiX = Printer.resolution(), ppiY = Printer.resolution();
        // Cut to whole millimetres: 6600 dots at 600 dpi are 279.4 mm, hence 2790.
        const int pageHeight = static_cast<int>(std::trunc(paper.height() / ppiY * 25.4)) * 10;
        const int pageWidth = static_cast<int>(std::trunc(paper.width() / ppiX * 25.4)) * 10;
        const int perPage = HeatPrintRowsPerPage(pageHeight);
        const int pages = HeatPrintPageCount(rowCount, perPage);
        if (pass == 0)
            totalPages = pages * passes;
        // Each pass has its own painter and so its own print job; only the page numbers run on, 3
        // pages per pass giving 4 to 6 of 6 in the second.
        QPainter p;
        if (!p.begin(&Printer)) {
            Error = Printer.printerName();
            return false;
        }
        // Tenths of a millimetre.
        p.scale(ppiX / 254.0, ppiY / 254.0);
        for (int s = 1; s <= pages; ++s) {
            SetFont(p, TitleFont, true);
            Centred(p, pageWidth, 20, Job.Title1);
            SetFont(p, TitleFont, false);
            Centred(p, pageWidth, 70, Job.Title2);
            Centred(p, pageWidth, 120, Job.Title3);
            p.setPen(QPen(Qt::black, 5));
            p.drawLine(0, 190, pageWidth, 190);
            p.drawLine(0, pageHeight - 200, pageWidth, pageHeight - 200);
            SetFont(p, CellFont, false);
            const int number = passes == 2 ? pagesBefore + s : s;
            Centred(p, pageWidth, pageHeight - 150,
                    HeatPrintFooter(Job, number, passes == 2 ? totalPages : pages, Text));
            int y = 230;
            for (int k = 1; k <= perPage; ++k) {
                const int row = (s - 1) * perPage + k - 1;
                if (row >= rowCount)
                    break;
                const bool first = k == 1;
                int x = 0;
                for (int c = 0; c < cols; ++c) {
                    SetFont(p, CellFont, first);
                    if (Job.PhaseGridVisible || pass == 0 || c <= 2) {
                        TextAt(p, x, y, CellOf(Job, c, row));
                    } else {
                        // Column 3 maps to Job.Tag: with a Tag of 9, c = 5 reads column 11.
                        String cell = CellOf(Job, Job.Tag + c - 3, row);
                        if (first) {
                            cell = cell.toLower();
                            SetFont(p, SplitFont, true);
                            // A caption such as "Ab/Cd" is drawn as "ab/" with "cd" one line
                            // below.
                            const int slash = cell.indexOf(u'/');
                            if (slash >= 0) {
                                TextAt(p, x, y, cell.left(slash + 1));
                                TextAt(p, x, y + LineHeight, cell.mid(slash + 1));
                            } else {
                                TextAt(p, x, y, cell);
                            }
                        } else {
                            TextAt(p, x, y, cell);
                        }
                    }
                    const int w = WidthOf(Job, c);
                    // The width is that of column c, not of the shifted one. A width of 40 in
                    // column 3 advances 160 in the first pass, and 185 in the second without
                    // AdvGrid.
                    if (Job.PhaseGridVisible)
                        x += w * 2;
                    else if (c == 2)
                        x += w * 6;
                    else if (pass == 1)
                        x += c == 1 ? w * 4 : w * 5 - (c >= 3 && !Job.AdvGrid ? 15 : 0);
                    else
                        x += w * 4;
                }
                // The first line of a page takes double height, which leaves room for split
                // captions.
                y += first ? 2 * LineHeight : LineHeight;
            }
            // No new page after the last one, or a blank sheet would follow.
            if (s < pages)
                Printer.newPage();
        }
        if (!p.end() || Printer.printerState() == QPrinter::Error) {
            Error = Printer.printerName();
            return false;
        }
        pagesBefore += pages;
    }
    return true;
}

} // namespace panel
