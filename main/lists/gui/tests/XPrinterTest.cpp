/*
 * Prints grids, string lists and a tree view through TXPrinter and checks the resulting PDF with
 * the poppler command line tools instead of looking into the printer. Most tests print to a file
 * through a QPrinter with fixed margins, and the last one goes through a private CUPS queue. The
 * pages come back as lists of lines with their blanks collapsed, so a printed row compares as
 * plain text. A file may be read only after its job has ended, which is why many printers live in
 * a block of their own.
 */
#include "lists/gui/XPrinter.h"

#include "main/printing/tests/CupsTestSupport.h"
#include "main/uicore/tests/UikitCoreTestSupport.h"
#include "platform/rtl/Classes.h"
#include "platform/spreadsheet/tests/SpreadsheetTestSupport.h"
#include "tests/testmain/TestSupport.h"

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Waits for the tool to end and returns its standard output. The checks are EXPECT because ASSERT
// cannot be used in a function that returns a value; after a failure the caller still gets
// whatever was read.
QByteArray RunTool(const QString& AProgram, const QStringList& AArgs)
{
    QProcess P;
    P.start(AProgram, AArgs);
    EXPECT_TRUE(P.waitForFinished(mrltest::WaitLimitMs)) << AProgram.toStdString();
    EXPECT_EQ(P.exitCode(), 0) << AProgram.toStdString() << ": " << P.readAllStandardError().data();
    return P.readAllStandardOutput();
}

// The text of each page of a PDF, as pdftotext reads it, one entry a page.
QList<QStringList> PdfPageLines(const QString& AFile)
{
    const QString Info = QString::fromUtf8(RunTool(QStringLiteral("pdfinfo"), {AFile}));
    // Without a match the captured text is empty and converts to 0, so unreadable output gives an
    // empty list, which the size checks of the tests catch.
    const int Pages =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(Info).captured(1).toInt();
    QList<QStringList> Result;
    // One call a page, with the same number as first and last page, keeps the page borders without
    // searching the text for them.
    for (int N = 1; N <= Pages; ++N) {
        const QString Text = QString::fromUtf8(
            RunTool(QStringLiteral("pdftotext"),
                    {QStringLiteral("-f"), QString::number(N), QStringLiteral("-l"),
                     QString::number(N), QStringLiteral("-layout"), AFile, QStringLiteral("-")}));
        QStringList Lines;
        // The layout option pads columns with blanks; simplified turns each run into one, so a row
        // reads as "Terminal Target". Blank lines and the form feed that ends a page are dropped.
        for (const QString& Line : Text.split(u'\n'))
            if (!Line.trimmed().isEmpty() && Line.trimmed() != QStringLiteral("\f"))
                Lines << Line.simplified();
        Result << Lines;
    }
    return Result;
}

// A PDF printer whose unprintable border is 4.2 mm on every side, as a small office printer has.
class PdfPrinter {
public:
    explicit PdfPrinter(const QString& AFile) : Printer(QPrinter::HighResolution)
    {
        Printer.setOutputFormat(QPrinter::PdfFormat);
        Printer.setOutputFileName(AFile);
        Printer.setPageSize(QPageSize(QPageSize::A4));
        // Without full page mode the painter's origin lies at the margins and not at the paper's
        // edge.
        Printer.setFullPage(false);
        Printer.setPageMargins(QMarginsF(4.2, 4.2, 4.2, 4.2), QPageLayout::Millimeter);
    }
    // TXPrinter is given a pointer to this, so the PdfPrinter has to be declared before it and
    // outlive it.
    QPrinter Printer;
};

// Row 7 reads X007 and K7, so a line tells its own number and a lost or doubled row can be named.
// A header row is added only if there are fixed rows; it takes index 0, and row R is then at index
// R.
TPrintGrid NumberedGrid(int ARows, int AFixedRows)
{
    TPrintGrid Grid;
    Grid.ColCount = 2;
    Grid.ColWidths = {80, 120};
    Grid.Font = QFont(QStringLiteral("DejaVu Sans"), 14);
    Grid.FixedRows = AFixedRows;
    if (AFixedRows > 0)
        Grid.Rows << QStringList{QStringLiteral("Terminal"), QStringLiteral("Target")};
    for (int R = 1; R <= ARows; ++R)
        Grid.Rows << QStringList{QStringLiteral("X%1").arg(R, 3, 10, QChar(u'0')),
                                 QStringLiteral("K%1").arg(R)};
    return Grid;
}

// How often each line occurs over all pages.
QMap<QString, int> Occurrences(const QList<QStringList>& APages)
{
    QMap<QString, int> Count;
    for (const QStringList& Page : APages)
        for (const QString& Line : Page)
            ++Count[Line];
    return Count;
}

// Gives each test a directory and a file name of its own; printing again in the same test replaces
// the file.
class XPrinterTest : public ::testing::Test {
protected:
    // The pages of the grid printed on the PDF printer.
    QList<QStringList> Printed(const TPrintGrid& AGrid, Byte AOptions = 0)
    {
        {
            // The inner block destroys the TXPrinter and then the PdfPrinter before the file is
            // read.
            PdfPrinter Pdf(File);
            TXPrinter Printer(&Pdf.Printer);
            Printer.Print(AGrid, AOptions);
        }
        return PdfPageLines(File);
    }

    // Must stay ahead of File, whose initial value is made from it.
    mrltest::TempDir Dir;
    QString File = Dir.File(QStringLiteral("list.pdf"));
};

} // namespace

TEST_F(XPrinterTest, AGridWithAFixedRowRepeatsItsHeaderOnEveryPage)
{
    const QList<QStringList> Pages = Printed(NumberedGrid(130, 1));
    ASSERT_GE(Pages.size(), 3);
    for (const QStringList& Page : Pages)
        EXPECT_EQ(Page.value(0), QStringLiteral("Terminal Target"));
    const QMap<QString, int> Count = Occurrences(Pages);
    EXPECT_EQ(Count.value(QStringLiteral("Terminal Target")), Pages.size());
    // A row lost or repeated at a page break would give a count of 0 or 2.
    for (int R = 1; R <= 130; ++R)
        EXPECT_EQ(Count.value(QStringLiteral("X%1 K%2").arg(R, 3, 10, QChar(u'0')).arg(R)), 1) << R;
}

TEST_F(XPrinterTest, AWideGridShrinksToThePaperAndNumbersItsPages)
{
    // Ten columns of 300 screen pixels: three times as wide as the paper.
    TPrintGrid Grid = NumberedGrid(400, 1);
    Grid.ColCount = 10;
    // Ten times 300 makes 3000 pixels, and the last column starts at 2700.
    Grid.ColWidths = QList<int>(10, 300);
    for (QStringList& Row : Grid.Rows)
        Row << QStringLiteral("last%1").arg(Row.value(0));
    // Seven empty cells go in between the second cell and the last one, which brings the three
    // cells of a row to ten.
    for (int C = 3; C < 10; ++C)
        for (QStringList& Row : Grid.Rows)
            Row.insert(2, QString());
    const int Cut = Printed(Grid).value(0).value(0).count(QStringLiteral("last"));
    EXPECT_EQ(Cut, 0) << "without shrinking the last column is off the paper";
    // The same grid is printed again with shrinking switched on, so the difference between the
    // runs comes from the settings made here.
    Grid.FitToPage = true;
    Grid.RightMargin = 5;
    Grid.PageNumbers = true;
    const QList<QStringList> Pages = Printed(Grid);
    ASSERT_GE(Pages.size(), 2);
    for (int N = 0; N < Pages.size(); ++N) {
        EXPECT_EQ(Pages[N].value(0), QStringLiteral("Terminal Target lastTerminal")) << N;
        // The page number stands below the rows and counts from 1, while N counts from 0.
        EXPECT_EQ(Pages[N].last(), QString::number(N + 1));
    }
    EXPECT_EQ(Occurrences(Pages).value(QStringLiteral("X400 K400 lastX400")), 1);
}

TEST_F(XPrinterTest, AGridWithoutFixedRowsPrintsEveryRowOnce)
{
    const QList<QStringList> Pages = Printed(NumberedGrid(80, 0));
    ASSERT_GE(Pages.size(), 2);
    const QMap<QString, int> Count = Occurrences(Pages);
    // Eighty different lines and nothing else: no header, no page number.
    EXPECT_EQ(Count.size(), 80);
    // If the first page holds N rows, the second has to begin with row N + 1.
    EXPECT_EQ(Pages.value(1).value(0), QStringLiteral("X%1 K%2")
                                           .arg(Pages[0].size() + 1, 3, 10, QChar(u'0'))
                                           .arg(Pages[0].size() + 1));
}

TEST_F(XPrinterTest, ASelectedRangePrintsUnderTheHeaderUnlessEverythingIsAsked)
{
    TPrintGrid Grid = NumberedGrid(10, 1);
    Grid.RangeSelect = true;
    // Both corners belong to the rectangle, so it covers rows 5 to 7. With the header that makes 4
    // lines, while poPrintAll ignores the selection and gives the header and 10 rows, 11 lines.
    Grid.Selection = QRect(QPoint(0, 5), QPoint(1, 7));
    struct Case {
        Byte Options;
        int Lines;
        const char* Second;
    } const Cases[] = {{0, 4, "X005 K5"}, {poPrintAll, 11, "X001 K1"}};
    for (const Case& C : Cases) {
        const QList<QStringList> Pages = Printed(Grid, C.Options);
        ASSERT_EQ(Pages.size(), 1);
        EXPECT_EQ(Pages[0].size(), C.Lines) << int(C.Options);
        EXPECT_EQ(Pages[0].value(0), QStringLiteral("Terminal Target"));
        EXPECT_EQ(Pages[0].value(1), QLatin1String(C.Second));
    }
}

TEST_F(XPrinterTest, MarginsInAJobKeepToThePrintersMinimum)
{
    PdfPrinter Pdf(File);
    TXPrinter Printer(&Pdf.Printer);
    EXPECT_TRUE(Printer.MarginOpOk());
    EXPECT_EQ(Printer.StoredLeftMargin(), 20);
    // Margins are whole millimetres here, so the 4.2 of the PDF printer is reported as 4.
    EXPECT_EQ(Printer.MinimumMargins(), (TRect{4, 4, 4, 4}));
    EXPECT_EQ(Printer.PhysicalPagewidth(), 210);
    EXPECT_EQ(Printer.PhysicalPageheight(), 297);
    // Outside a job a margin is only stored.
    Printer.SetLeftMargin(1);
    EXPECT_TRUE(Printer.MarginOpOk());
    EXPECT_EQ(Printer.StoredLeftMargin(), 1);

    Printer.BeginDoc();
    // The job applied the stored 1 mm as the printer's 4.2, rounded.
    EXPECT_EQ(Printer.StoredLeftMargin(), 4);
    EXPECT_EQ(Printer.LeftMargin(), 4);
    // The top margin was never set and keeps its starting value of 20 in the job.
    EXPECT_EQ(Printer.TopMargin(), 20);
    // During a job a margin takes effect at once, so the value read back is the new one.
    Printer.SetLeftMargin(25);
    EXPECT_TRUE(Printer.MarginOpOk());
    EXPECT_EQ(Printer.LeftMargin(), 25);
    // Wider than the paper: neither applied nor stored.
    Printer.SetLeftMargin(211);
    EXPECT_FALSE(Printer.MarginOpOk());
    EXPECT_EQ(Printer.StoredLeftMargin(), 25);
    EXPECT_EQ(Printer.LeftMargin(), 25);
    // Drawn at x 0, so the distance of the word from the paper's edge is the left margin itself.
    Printer.Canvas()->drawText(0, 200, QStringLiteral("Left edge"));
    Printer.NewPage();
    // A new page must not fall back to the stored or smallest margin of the printer.
    EXPECT_EQ(Printer.LeftMargin(), 25);
    // Ends the job and completes the file, which is read below while the printer object still
    // exists.
    Printer.EndDoc();
    EXPECT_FALSE(Printer.Printing());
    // The text starts 25 mm from the paper's edge: pdftotext's bounding box, in points.
    const QString Box = QString::fromUtf8(
        RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), File, QStringLiteral("-")}));
    const QRegularExpressionMatch M =
        QRegularExpression(QStringLiteral("xMin=\"([0-9.]+)\"[^>]*>Left<")).match(Box);
    ASSERT_TRUE(M.hasMatch()) << Box.toStdString();
    // The box is in points, 72 to the inch: 25 mm is about 70.9 points. The tolerance of 1 mm
    // leaves room for the blank edge of the first letter.
    EXPECT_NEAR(M.captured(1).toDouble() * 25.4 / 72, 25.0, 1.0);
}

TEST_F(XPrinterTest, LinesOfAnyNumberPrintAndAnEmptyListGivesAnEmptyJob)
{
    {
        PdfPrinter Pdf(File);
        TXPrinter Printer(&Pdf.Printer);
        Printer.Print(QStringList());
    }
    const QList<QStringList> Empty = PdfPageLines(File);
    // A job without lines still produces a valid file with one blank page.
    ASSERT_EQ(Empty.size(), 1);
    EXPECT_TRUE(Empty[0].isEmpty());

    // More lines than a 16-bit counter holds.
    constexpr int Count = 65540;
    {
        PdfPrinter Pdf(File);
        TXPrinter Printer(&Pdf.Printer);
        TStringList List;
        for (int I = 1; I <= Count; ++I)
            List.Add(QStringLiteral("Line %1").arg(I));
        Printer.Print(List);
    }
    // Read in a single call, since PdfPageLines would start a process for each of the many pages.
    const QString Text =
        QString::fromUtf8(RunTool(QStringLiteral("pdftotext"), {File, QStringLiteral("-")}));
    EXPECT_TRUE(Text.contains(QStringLiteral("Line 65540"))) << "the last line is printed";
    EXPECT_EQ(Text.count(QStringLiteral("Line 1\n")), 1);
}

TEST_F(XPrinterTest, AListViewPrintsItsCaptionsAboveItsItemsAndAnEmptyOneItsCaptionsOnly)
{
    QTreeWidget View;
    View.setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Page")});
    View.setColumnWidth(0, 100);
    View.setColumnWidth(1, 60);
    // The first pass prints the empty view, the second the one item added at the end of the first.
    for (int I = 0; I < 2; ++I) {
        {
            PdfPrinter Pdf(File);
            TXPrinter Printer(&Pdf.Printer);
            Printer.Print(&View, poPrintAll);
        }
        const QList<QStringList> Pages = PdfPageLines(File);
        ASSERT_EQ(Pages.size(), 1);
        EXPECT_EQ(Pages[0].value(0), QStringLiteral("Name Page"));
        EXPECT_EQ(Pages[0].size(), 1 + View.topLevelItemCount());
        // The view takes ownership of the item through the parent argument, so it is not deleted
        // here.
        new QTreeWidgetItem(&View, {QStringLiteral("-K1"), QStringLiteral("3")});
    }
    QLabel Label;
    PdfPrinter Pdf(File);
    TXPrinter Printer(&Pdf.Printer);
    // The refusal has to be this exception with this text; returning normally is a failure as
    // well.
    try {
        Printer.Print(&Label);
        ADD_FAILURE() << "a label printed";
    } catch (const ETypeNotSupported& E) {
        EXPECT_EQ(
            E.Message(),
            QStringLiteral("Print does only support TString, TMemo, TListView and TStringGrid"));
    }
    // The refused widget must not leave a job open.
    EXPECT_FALSE(Printer.Printing());
}

TEST_F(XPrinterTest, AGridPrintedThroughACupsQueueRepeatsItsHeader)
{
    printtest::TPrivateCups Cups;
    if (!Cups.SkipReason().isEmpty())
        GTEST_SKIP() << Cups.SkipReason().toStdString();
    // Has to come before the TXPrinter below, which is given no printer and so depends on what is
    // current.
    ASSERT_TRUE(Cups.MakeCurrent()) << PrinterNames().join(u',').toStdString();
    {
        TXPrinter Printer;
        // Set before the job, so it is stored first and applied when Print begins.
        Printer.SetTopMargin(10);
        Printer.Print(NumberedGrid(130, 1));
    }
    // Waits until the queue has delivered the file; the printer is already gone by then, so the
    // job has been handed over in full.
    const QString Pdf = Cups.WaitForPdf();
    ASSERT_FALSE(Pdf.isEmpty()) << Cups.FailReason.toStdString();
    const QList<QStringList> Pages = PdfPageLines(Pdf);
    ASSERT_GE(Pages.size(), 3);
    for (const QStringList& Page : Pages)
        EXPECT_EQ(Page.value(0), QStringLiteral("Terminal Target"));
    // The last row proves that the job went through the queue to its end.
    EXPECT_EQ(Occurrences(Pages).value(QStringLiteral("X130 K130")), 1);
}
