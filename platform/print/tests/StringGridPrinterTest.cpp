/*
 * Prints small numbered grids to PDF and reads them back with pdfinfo and pdftotext, so page
 * breaks are judged by what lands on the paper as well as by the printer's own Sheets(). A test
 * sets a grid, points a QPrinter at the fixture's PDF path (one test uses a private CUPS queue
 * instead), calls Print and only then looks at the file and the sheets. Cell texts name their row
 * and column, so one word shows which cell was printed where. Fitting and wrapping of texts are
 * checked directly, without a device.
 */
#include "platform/print/StringGridPrinter.h"

#include "platform/print/PrinterUtils.h"
#include "platform/print/tests/CupsTestSupport.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QScreen>

namespace {

// Rows of "r<row>c<col>" cells; a header row "H<col>" when AFixedRows.
TStringGrid Numbered(int ARows, int ACols, int AColWidth, int ARowHeight, int AFixedRows = 0)
{
    // ColWidths gets one entry per column and RowHeights one per row, header rows included. Rows
    // count from 0 with the header in the count: with one fixed row the first ordinary cell is
    // r1c0.
    TStringGrid Grid;
    Grid.Font = QFont(QStringLiteral("DejaVu Sans"));
    Grid.Font.setPointSize(10);
    Grid.FixedRows = AFixedRows;
    Grid.ColWidths.assign(std::size_t(ACols), AColWidth);
    for (int Row = 0; Row < ARows; ++Row) {
        QStringList Cells;
        for (int Col = 0; Col < ACols; ++Col)
            Cells << (Row < AFixedRows ? QStringLiteral("H%1").arg(Col)
                                       : QStringLiteral("r%1c%2").arg(Row).arg(Col));
        Grid.Cells.push_back(Cells);
    }
    Grid.RowHeights.assign(std::size_t(ARows), ARowHeight);
    return Grid;
}

class StringGridPrinterTest : public ::testing::Test {
protected:
    // A PDF of A4 portrait through Qt's own PDF engine.
    void ToPdf(QPrinter& APrinter)
    {
        APrinter.setOutputFormat(QPrinter::PdfFormat);
        // Every device set up here writes to the same path, so a later print replaces the earlier
        // PDF; read the file before printing again.
        APrinter.setOutputFileName(Pdf);
        APrinter.setPageOrientation(QPageLayout::Portrait);
        APrinter.setPageSize(QPageSize(QPageSize::A4));
    }
    static int PdfPages(const QString& AFile)
    {
        QProcess Info;
        Info.start(QStringLiteral("pdfinfo"), {AFile});
        EXPECT_TRUE(Info.waitForFinished(mrltest::WaitLimitMs));
        for (const QByteArray& Line : Info.readAllStandardOutput().split('\n'))
            if (Line.startsWith("Pages:"))
                return Line.mid(6).trimmed().toInt();
        // No Pages: line, as when pdfinfo could not read the file; -1 matches no expected count.
        return -1;
    }
    static QString PageText(const QString& AFile, int APage)
    {
        QProcess ToText;
        // First and last page are the same, so just one page is read; the final - sends the text
        // to standard output. White space is simplified so that layout gaps do not break the
        // comparisons.
        ToText.start(QStringLiteral("pdftotext"),
                     {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(APage),
                      QStringLiteral("-l"), QString::number(APage), AFile, QStringLiteral("-")});
        EXPECT_TRUE(ToText.waitForFinished(mrltest::WaitLimitMs));
        return QString::fromUtf8(ToText.readAllStandardOutput()).simplified();
    }
    static std::vector<String> Numbers(const TStringGridPrinter& APrinter)
    {
        std::vector<String> Result;
        for (const auto& Sheet : APrinter.Sheets())
            Result.push_back(Sheet.PageNumber);
        return Result;
    }

    mrltest::TempDir Dir;
    // Built from Dir, which therefore has to be declared before it.
    QString Pdf = Dir.File(QStringLiteral("grid.pdf"));
};

TEST_F(StringGridPrinterTest, PagesOnThePrivateQueue)
{
    printtest::TPrivateCups Cups;
    if (!Cups.SkipReason().isEmpty())
        GTEST_SKIP() << Cups.SkipReason().toStdString();
    ASSERT_TRUE(Cups.MakeCurrent());
    TStringGridPrinter Printer;
    Printer.PageNumText = QStringLiteral("Page");
    Printer.Title = QStringLiteral("Grid");
    const int Width = Printer.GetMaxGridWidth(CurrentPrinter());
    // Four columns of three tenths of the width: two bands across.
    Printer.SetStringGrid(Numbered(3, 4, Width * 3 / 10, 20));
    ASSERT_EQ(Printer.Print(CurrentPrinter()), 2);
    // Print only hands the job to the scheduler; the PDF is complete once the queue is idle.
    const QString File = Cups.WaitForPdf();
    ASSERT_FALSE(File.isEmpty()) << Cups.FailReason.toStdString();
    EXPECT_EQ(PdfPages(File), 2);
    const QString First = PageText(File, 1), Second = PageText(File, 2);
    EXPECT_TRUE(First.contains(QStringLiteral("Page 1/1"))) << First.toStdString();
    EXPECT_TRUE(First.contains(QStringLiteral("Grid")));
    EXPECT_TRUE(First.contains(QStringLiteral("r2c2")));
    EXPECT_TRUE(Second.contains(QStringLiteral("Page 1/2"))) << Second.toStdString();
    EXPECT_TRUE(Second.contains(QStringLiteral("r2c3")));
}

TEST_F(StringGridPrinterTest, BandsAcrossThenPagesDown)
{
    QPrinter Device(QPrinter::HighResolution);
    ToPdf(Device);
    TStringGridPrinter Printer;
    Printer.PageNumText = QStringLiteral("Page");
    Printer.SetStringGrid(Numbered(1, 1, 10, 10));
    const int Width = Printer.GetMaxGridWidth(Device);
    // Four columns of a bit more than a third of the width: three fit, so two bands.
    TStringGrid Grid = Numbered(3, 4, Width * 3 / 10, 10);
    Printer.SetStringGrid(Grid);
    ASSERT_EQ(Printer.Print(Device), 2);
    int Rows = 0;
    {
        // The band of one page in screen pixels: find how many rows of 20 fit.
        TStringGrid Probe = Numbered(400, 1, 50, 20);
        TStringGridPrinter P;
        P.PageNumText = QStringLiteral("Page");
        P.SetStringGrid(Probe);
        QPrinter Other(QPrinter::HighResolution);
        ToPdf(Other);
        P.Print(Other);
        // LastRow counts from 0, so one more is the number of rows on a full page. P has the same
        // PageNumText as Printer, so any room that line takes is the same in both.
        Rows = P.Sheets().front().LastRow + 1;
    }
    ASSERT_GT(Rows, 5);
    Grid = Numbered(3 * Rows, 4, Width * 3 / 10, 20);
    Printer.SetStringGrid(Grid);
    QPrinter Six(QPrinter::HighResolution);
    ToPdf(Six);
    ASSERT_EQ(Printer.Print(Six), 6);
    // The number is page down, then band across: all three pages of the first band come before the
    // second band starts at sheet 4.
    EXPECT_EQ(Numbers(Printer), (std::vector<String>{"Page 1/1", "Page 2/1", "Page 3/1", "Page 1/2",
                                                     "Page 2/2", "Page 3/2"}));
    EXPECT_EQ(PdfPages(Pdf), 6);
    EXPECT_TRUE(PageText(Pdf, 4).contains(QStringLiteral("Page 1/2")));
    EXPECT_TRUE(PageText(Pdf, 4).contains(QStringLiteral("r0c3")));
    EXPECT_FALSE(PageText(Pdf, 4).contains(QStringLiteral("r0c0")));

    // One more row: the last page of each band holds only it.
    Grid = Numbered(3 * Rows + 1, 4, Width * 3 / 10, 20);
    Printer.SetStringGrid(Grid);
    QPrinter Eight(QPrinter::HighResolution);
    ToPdf(Eight);
    ASSERT_EQ(Printer.Print(Eight), 8);
    // Sheet 4 is the last of the first band. With rows counted from 0, the extra row has index 3 *
    // Rows.
    EXPECT_EQ(Printer.Sheets()[3].FirstRow, 3 * Rows);
    EXPECT_TRUE(PageText(Pdf, 4).contains(QStringLiteral("r%1c0").arg(3 * Rows)));

    // A grid that fits prints one sheet numbered "1".
    Printer.SetStringGrid(Numbered(3, 2, 50, 20));
    QPrinter One(QPrinter::HighResolution);
    ToPdf(One);
    EXPECT_EQ(Printer.Print(One), 1);
    EXPECT_EQ(Numbers(Printer), std::vector<String>{"Page 1"});
    EXPECT_TRUE(PageText(Pdf, 1).contains(QStringLiteral("Page 1")));
}

TEST_F(StringGridPrinterTest, FixedRowsRepeatWhenAsked)
{
    // 300 rows of 20 pixels are 6000 high, several A4 pages at usual screen resolutions, so there
    // is a second page to look at.
    TStringGrid Grid = Numbered(300, 2, 80, 20, 1);
    for (bool Repeat : {false, true}) {
        QPrinter Device(QPrinter::HighResolution);
        ToPdf(Device);
        TStringGridPrinter Printer;
        Printer.RepeatFixedRows = Repeat;
        Printer.SetStringGrid(Grid);
        ASSERT_GT(Printer.Print(Device), 1);
        EXPECT_TRUE(PageText(Pdf, 1).contains(QStringLiteral("H0")));
        EXPECT_EQ(PageText(Pdf, 2).contains(QStringLiteral("H0")), Repeat);
    }
}

TEST_F(StringGridPrinterTest, OversizedRowsAndColumnsPrintClipped)
{
    QPrinter Device(QPrinter::HighResolution);
    ToPdf(Device);
    TStringGridPrinter Printer;
    TStringGrid Grid = Numbered(3, 2, 80, 20);
    // Row 1 and column 1 outgrow the page and get pages of their own: rows 0, 1 and 2 make three
    // pages down, columns 0 and 1 two bands, 3 * 2 = 6 sheets.
    Grid.RowHeights[1] = 5000;
    Grid.ColWidths[1] = 5000;
    Printer.SetStringGrid(Grid);
    // Each row and column of its own where it is too large; nothing is left out.
    EXPECT_EQ(Printer.Print(Device), 6);
    EXPECT_EQ(Printer.Sheets().back().FirstRow, 2);
    EXPECT_EQ(Printer.Sheets().back().FirstCol, 1);
    EXPECT_TRUE(PageText(Pdf, 6).contains(QStringLiteral("r2c1")));
}

TEST_F(StringGridPrinterTest, NarrowOverflowWidensAndMarginsStopAtTheBorder)
{
    QPrinter Device(QPrinter::HighResolution);
    ToPdf(Device);
    TStringGridPrinter Printer;
    TStringGrid Grid = Numbered(2, 1, 80, 20);
    Printer.SetStringGrid(Grid);
    // The text one screen pixel wider than the column's inside.
    const QFontMetrics Screen(Grid.Font);
    // Has to follow the printer's own cell margin: half an x of the default font, at least 1. The
    // column is then one pixel short of the text plus a margin on both sides.
    const int Margin = std::max(1, QFontMetrics(QFont()).horizontalAdvance(u'x') / 2);
    Grid.ColWidths[0] = Screen.horizontalAdvance(QStringLiteral("r1c0")) + 2 * Margin - 1;
    Printer.SetStringGrid(Grid);
    EXPECT_TRUE(Printer.FitsOnOnePageHorizontally(Device));
    // Grid keeps its width, as the printer widens its own copy.
    EXPECT_GT(Printer.Grid().ColWidths[0], Grid.ColWidths[0]);
    EXPECT_LE(Printer.Grid().ColWidths[0], Grid.ColWidths[0] + Margin + 2);

    // Margins inside the unprintable border count as 0: the width is the printable one.
    Device.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    Printer.LeftMarInInches = Printer.RightMarInInches = 0.01;
    // Device pixels per screen pixel; the grid's widths are in screen pixels.
    const double Ratio =
        Device.logicalDpiX() / QGuiApplication::primaryScreen()->logicalDotsPerInchX();
    EXPECT_EQ(Printer.GetMaxGridWidth(Device),
              int(Device.pageRect(QPrinter::DevicePixel).toRect().width() / Ratio));
}

TEST_F(StringGridPrinterTest, FittingAndWrapping)
{
    QFont Font(QStringLiteral("DejaVu Sans Mono"));
    Font.setPixelSize(10);
    const QFontMetrics M(Font);
    const int Char = M.horizontalAdvance(u'a');
    // The expectations count in characters, which only holds if advances simply add up in this
    // font.
    ASSERT_EQ(M.horizontalAdvance(QStringLiteral("abcd")), 4 * Char);
    EXPECT_EQ(TStringGridPrinter::FitText(M, "abcdefgh", 3 * Char, cjLeft), String("abc"));
    EXPECT_EQ(TStringGridPrinter::FitText(M, "abcdefgh", 3 * Char, cjRight), String("fgh"));
    // Four characters fit, so two go from each end; the next case shows that one character stays
    // even where none fits.
    EXPECT_EQ(TStringGridPrinter::FitText(M, "abcdefgh", 4 * Char, cjMiddle), String("cdef"));
    EXPECT_EQ(TStringGridPrinter::FitText(M, "abcdefgh", 1, cjLeft), String("a"));
    EXPECT_EQ(TStringGridPrinter::FitText(M, "", 10, cjLeft), String());
    // Words break after the last blank or comma that fits, characters anywhere.
    EXPECT_EQ(
        TStringGridPrinter::WrapText(M, "one two,three four", 9 * Char, DefaultWordDelimChars),
        (QStringList{"one two,", "three ", "four"}));
    // No delimiters means breaking at any character: five fit, which leaves wo for the second
    // line.
    EXPECT_EQ(TStringGridPrinter::WrapText(M, "one two", 5 * Char, String()),
              (QStringList{"one t", "wo"}));
}

TEST_F(StringGridPrinterTest, ColumnFormats)
{
    TStringGridPrinter Printer;
    EXPECT_EQ(Printer.GetColumnFormat(0), nullptr);
    TStringGrid Grid = Numbered(3, 3, 80, 20, 1);
    Grid.Cells[0][2] = QStringLiteral("h0");
    Printer.SetStringGrid(Grid);
    EXPECT_EQ(Printer.GetColumnFormat(3), nullptr);
    // The last column of that name, without regard to case.
    EXPECT_EQ(Printer.GetColumnFormat(QStringLiteral("H0")), Printer.GetColumnFormat(2));
    Printer.SetHandleExcessText(hetCharWrap, hetClip, QStringLiteral(" "));
    // A copy, so the changes below do not reach the printer; further down the formats are changed
    // through the pointer and do count in Print.
    TColumnFormat Format = *Printer.GetColumnFormat(1);
    EXPECT_EQ(Format.HandleExcessText, hetCharWrap);
    EXPECT_EQ(Format.FixedWordDelimChars, DefaultWordDelimChars);
    Format.SetCellFormatting(true);
    EXPECT_EQ(Format.CellHandleExcessText(), hetClip);
    // The delimiters are given only for word wrapping: hetClip gets none, hetWordWrap below gets
    // the blank passed above.
    EXPECT_TRUE(Format.CellWordDelimChars().isEmpty());
    Format.HandleExcessText = hetWordWrap;
    Format.SetCellFormatting(false);
    EXPECT_EQ(Format.CellWordDelimChars(), String(" "));
    // A right-justified clipped text keeps its end; marked, the left side is shaded.
    QFont Mono(QStringLiteral("DejaVu Sans Mono"));
    Mono.setPointSize(10);
    Grid = Numbered(1, 1, 40, 20);
    Grid.Font = Mono;
    // Sixteen characters at 10 points do not fit 40 pixels, so a part has to go.
    Grid.Cells[0][0] = QStringLiteral("begin-middle-end");
    Printer.SetStringGrid(Grid);
    Printer.GetColumnFormat(0)->Justification = cjRight;
    Printer.GetColumnFormat(0)->HandleExcessText = hetClipAndMark;
    QPrinter Device(QPrinter::HighResolution);
    ToPdf(Device);
    Printer.Print(Device);
    const QString Text = PageText(Pdf, 1);
    EXPECT_TRUE(Text.contains(QStringLiteral("end"))) << Text.toStdString();
    EXPECT_FALSE(Text.contains(QStringLiteral("begin"))) << Text.toStdString();
}

} // namespace
