#include "database/library/gui/StringGridPrinter.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QScreen>

namespace {

double ScreenDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchX() : 96.0;
}

// Spans of the columns (or rows) after the fixed ones that fit the room left by the fixed ones;
// an item larger than the room gets a span of its own.
std::vector<std::pair<int, int>> Spans(const std::vector<int>& ASizes, int AFixed, double AScale,
                                       double ARoom)
{
    double fixed = 0;
    for (int i = 0; i < AFixed && i < int(ASizes.size()); ++i)
        fixed += ASizes[size_t(i)] * AScale;
    const double room = ARoom - fixed;
    std::vector<std::pair<int, int>> spans;
    int first = AFixed;
    double used = 0;
    for (int i = AFixed; i < int(ASizes.size()); ++i) {
        const double size = ASizes[size_t(i)] * AScale;
        if (i > first && used + size > room) {
            spans.emplace_back(first, i - 1);
            first = i;
            used = 0;
        }
        used += size;
    }
    if (first < int(ASizes.size()) || spans.empty())
        spans.emplace_back(first, int(ASizes.size()) - 1);
    return spans;
}

QRectF Place(TPagePosition APosition, const QRectF& APage, const QSizeF& AText, double ATop,
             double ABottom)
{
    double x = APage.left();
    if (APosition == ppTopMiddle || APosition == ppBottomMiddle)
        x = APage.center().x() - AText.width() / 2;
    else if (APosition == ppTopRight || APosition == ppBottomRight)
        x = APage.right() - AText.width();
    const bool top = APosition == ppTopLeft || APosition == ppTopMiddle || APosition == ppTopRight;
    return QRectF(QPointF(x, top ? ATop : ABottom), AText);
}

} // namespace

TStringGridPrinter::TStringGridPrinter()
{
    FTitleFont.setBold(true);
}

void TStringGridPrinter::SetStringGrid(const TStringGrid& AGrid)
{
    FGrid = AGrid;
    FGrid.RowHeights.resize(FGrid.Cells.size(), QFontMetrics(FGrid.Font).height() + 4);
    FTitleFont = FGrid.Font;
    FTitleFont.setBold(true);
    FTitleFont.setPointSizeF(FGrid.Font.pointSizeF() + 2);
    FHasGrid = true;
}

int TStringGridPrinter::GetMaxGridWidth(QPrinter& APrinter) const
{
    const double printable =
        APrinter.paperRect(QPrinter::DevicePixel).width() - 2 * Margin * APrinter.resolution();
    return int(printable * ScreenDpi() / APrinter.resolution());
}

std::vector<TStringGridPrinter::TPage>
TStringGridPrinter::Layout(double AWidth, double AHeight, double APixelScale, double AHeader) const
{
    std::vector<TPage> pages;
    if (!FHasGrid)
        return pages;
    const auto across = Spans(FGrid.ColWidths, FGrid.FixedCols, APixelScale, AWidth);
    const auto down = Spans(FGrid.RowHeights, FGrid.FixedRows, APixelScale, AHeight - 2 * AHeader);
    for (size_t d = 0; d < down.size(); ++d)
        for (size_t a = 0; a < across.size(); ++a) {
            TPage page;
            page.FirstRow = down[d].first;
            page.LastRow = down[d].second;
            page.FirstCol = across[a].first;
            page.LastCol = across[a].second;
            page.Down = int(d) + 1;
            page.Across = int(a) + 1;
            page.NumberText = PageNumText + QStringLiteral(" ") + QString::number(page.Down);
            if (across.size() > 1)
                page.NumberText += QStringLiteral("/") + QString::number(page.Across);
            pages.push_back(page);
        }
    return pages;
}

int TStringGridPrinter::Print(QPrinter& APrinter)
{
    if (!FHasGrid)
        return 0;
    APrinter.setDocName(Title);
    // Margins are measured from the paper's edge.
    APrinter.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&APrinter))
        return 0;
    const double dpi = APrinter.resolution();
    const QRectF paper = APrinter.paperRect(QPrinter::DevicePixel);
    const QRectF area(Margin * dpi, Margin * dpi, paper.width() - 2 * Margin * dpi,
                      paper.height() - 2 * Margin * dpi);
    const double scale = dpi / ScreenDpi();
    QFont cellFont = FGrid.Font;
    QFont titleFont = FTitleFont;
    painter.setFont(titleFont);
    const double header = QFontMetricsF(titleFont, &APrinter).height() * 1.5;
    const std::vector<TPage> pages = Layout(area.width(), area.height(), scale, header);
    for (size_t p = 0; p < pages.size(); ++p) {
        const TPage& page = pages[p];
        if (p > 0)
            APrinter.newPage();
        painter.setFont(titleFont);
        const QFontMetricsF tm(titleFont, &APrinter);
        if (TitlePosition != ppNone && !Title.isEmpty())
            painter.drawText(Place(TitlePosition, area, tm.size(0, Title), area.top(),
                                   area.bottom() - tm.height()),
                             Title);
        painter.setFont(cellFont);
        const QFontMetricsF cm(cellFont, &APrinter);
        if (PageNumPosition != ppNone)
            painter.drawText(Place(PageNumPosition, area, cm.size(0, page.NumberText), area.top(),
                                   area.bottom() - cm.height()),
                             page.NumberText);
        std::vector<int> rows, cols;
        for (int r = 0; r < FGrid.FixedRows && r < FGrid.RowCount(); ++r)
            rows.push_back(r);
        for (int r = page.FirstRow; r <= page.LastRow; ++r)
            rows.push_back(r);
        for (int c = 0; c < FGrid.FixedCols && c < FGrid.ColCount(); ++c)
            cols.push_back(c);
        for (int c = page.FirstCol; c <= page.LastCol; ++c)
            cols.push_back(c);
        double y = area.top() + header;
        for (int r : rows) {
            const double h = FGrid.RowHeights[size_t(r)] * scale;
            double x = area.left();
            for (int c : cols) {
                const double w = FGrid.ColWidths[size_t(c)] * scale;
                const QRectF cell(x, y, w, h);
                if (PrintGridLines)
                    painter.drawRect(cell);
                const QStringList& line = FGrid.Cells[size_t(r)];
                if (c < line.size())
                    painter.drawText(cell.adjusted(2 * scale, 0, -2 * scale, 0),
                                     Qt::AlignLeft | Qt::AlignVCenter, line[c]);
                x += w;
            }
            y += h;
        }
    }
    painter.end();
    return int(pages.size());
}
