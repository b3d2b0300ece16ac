#include "printing/PrinterSheets.h"

#include "platform/print/CupsRoutines.h"
#include "platform/print/PrinterUtils.h"
#include "platform/rtl/LazyModule.h"
#include "printing/tests/CupsTestSupport.h"
#include "printing/tests/PdfTestSupport.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPrinter>
#include <QRegularExpression>

namespace {

class PrintCupsTest : public printtest::SampleTest {};

} // namespace

// Two pages of the sample, the first upright, printed on a cups-pdf queue of a private
// scheduler: the printed file has both, the second turned to landscape.
TEST_F(PrintCupsTest, TwoPagesOneOfThemLandscape)
{
    printtest::TPrivateCups Cups;
    if (!Cups.SkipReason().isEmpty())
        GTEST_SKIP() << Cups.SkipReason().toStdString();
    const int Index = int(PrinterNames().indexOf(Cups.Queue()));
    ASSERT_GE(Index, 0) << PrinterNames().join(u',').toStdString();
    SelectPrinterByIndex(Index);
    ASSERT_EQ(GetCurrentPrinterName(), Cups.Queue());
    CurrentPrinter().setDocName(QStringLiteral("MotorStarter"));

    auto D = Sample();
    D->Pages()->Page(0)->SetVertical(true);
    TLayControl L;
    L.LaysModes.fill(3);
    TPrinterSection S; // a new printer's defaults: A4, fitted, automatic orientation
    ASSERT_TRUE(PrintPages(*D, {0, 1}, S, L));

    const QString Pdf = Cups.WaitForPdf();
    ASSERT_FALSE(Pdf.isEmpty()) << Cups.FailReason.toStdString();
    const QByteArray Info = printtest::RunTool(QStringLiteral("pdfinfo"),
                                               {QStringLiteral("-f"), QStringLiteral("1"),
                                                QStringLiteral("-l"), QStringLiteral("2"), Pdf});
    EXPECT_TRUE(Info.contains("Pages:           2")) << Info.toStdString();
    // A landscape sheet is drawn turned on the portrait A4 paper, so the orientation shows in
    // the drawing: the wide A3 frame of page 2 fills the turned sheet (taller than wide), where
    // an upright sheet would have shrunk it to a wide band.
    EXPECT_TRUE(Info.contains("Page    1 size:  595 x 842 pts (A4)")) << Info.toStdString();
    EXPECT_TRUE(Info.contains("Page    2 size:  595 x 842 pts (A4)")) << Info.toStdString();
    printtest::RunTool(QStringLiteral("pdftoppm"),
                       {QStringLiteral("-r"), QStringLiteral("20"), QStringLiteral("-png"), Pdf,
                        FDir.File(QStringLiteral("sheet"))});
    for (const auto& [File, Tall] : {std::pair{"sheet-1.png", true}, {"sheet-2.png", true}}) {
        const QImage Sheet(FDir.File(QString::fromLatin1(File)));
        ASSERT_FALSE(Sheet.isNull()) << File;
        QRect Ink;
        for (int y = 0; y < Sheet.height(); ++y)
            for (int x = 0; x < Sheet.width(); ++x)
                if (qGray(Sheet.pixel(x, y)) < 128)
                    Ink |= QRect(x, y, 1, 1);
        EXPECT_EQ(Ink.height() > Ink.width(), Tall)
            << File << " ink " << Ink.width() << " x " << Ink.height();
    }
}

// Paper carries no screen aid: with the window's screen markers installed, the coloured print of
// a page shows none of their red.
TEST_F(PrintCupsTest, ScreenMarkersStayOffThePaper)
{
    printtest::TPrivateCups Cups;
    if (!Cups.SkipReason().isEmpty())
        GTEST_SKIP() << Cups.SkipReason().toStdString();
    ASSERT_TRUE(Cups.MakeCurrent()) << PrinterNames().join(u',').toStdString();
    auto D = Sample();
    TLayControl L;
    L.LaysModes.fill(3);
    TPrinterSection S;
    S.ColoredDrawing = true;
    {
        const printtest::TScreenMarkersScope Markers;
        ASSERT_TRUE(PrintPages(*D, {2}, S, L));
    }
    const QString Pdf = Cups.WaitForPdf();
    ASSERT_FALSE(Pdf.isEmpty()) << Cups.FailReason.toStdString();
    const std::vector<QImage> Sheets =
        printtest::RenderedPages(Pdf, FDir.File(QStringLiteral("sheet")), 50);
    ASSERT_EQ(Sheets.size(), 1u);
    EXPECT_EQ(printtest::MarkerRedPixels(Sheets[0]), 0);
}

// The job carries the project's name (cups-pdf names its file after the job's title) and the
// printed texts stay text.
TEST_F(PrintCupsTest, TheJobIsNamedAfterTheProjectAndItsTextsAreText)
{
    printtest::TPrivateCups Cups;
    if (!Cups.SkipReason().isEmpty())
        GTEST_SKIP() << Cups.SkipReason().toStdString();
    ASSERT_TRUE(Cups.MakeCurrent()) << PrinterNames().join(u',').toStdString();
    auto D = Sample();
    // The designations and words; the column labels stand only where the placed page is.
    const QStringList Drawn = printtest::DrawnTexts(*D->Pages()->Page(2))
                                  .filter(QRegularExpression(QStringLiteral("[A-Za-z]")));
    ASSERT_GT(Drawn.size(), 10);
    TLayControl L;
    L.LaysModes.fill(3);
    ASSERT_TRUE(PrintPages(*D, {2}, TPrinterSection{}, L));
    const QString Pdf = Cups.WaitForPdf();
    ASSERT_FALSE(Pdf.isEmpty()) << Cups.FailReason.toStdString();
    EXPECT_TRUE(QFileInfo(Pdf).fileName().startsWith(QStringLiteral("MotorStarter")))
        << Pdf.toStdString();
    printtest::ExpectTextsFound(Pdf, 1, Drawn);
}

// The test page names the four unprintable margins of the queue's A4 paper.
TEST_F(PrintCupsTest, TheTestPageShowsTheMargins)
{
    printtest::TPrivateCups Cups;
    if (!Cups.SkipReason().isEmpty())
        GTEST_SKIP() << Cups.SkipReason().toStdString();
    SelectPrinterByIndex(int(PrinterNames().indexOf(Cups.Queue())));
    ASSERT_EQ(GetCurrentPrinterName(), Cups.Queue()) << PrinterNames().join(u',').toStdString();
    TPixelMargins M;
    GetPrinterPixelMargins(M);
    ASSERT_TRUE(PrintTestPage());
    const QString Pdf = Cups.WaitForPdf();
    ASSERT_FALSE(Pdf.isEmpty()) << Cups.FailReason.toStdString();
    const QString Text = QString::fromUtf8(
        printtest::RunTool(QStringLiteral("pdftotext"), {Pdf, QStringLiteral("-")}));
    const double Mm = 25.4 / M.PpiX * 1000;
    for (const auto& [Name, Pixels] : {std::pair{"Top margin", M.Top},
                                       {"Left margin", M.Left},
                                       {"Right margin", M.Right},
                                       {"Bottom margin", M.Bottom}})
        EXPECT_TRUE(Text.contains(
            QStringLiteral("%1: %2um").arg(QString::fromLatin1(Name)).arg(qRound(Pixels * Mm))))
            << Name << " in " << Text.toStdString();
}

// The bins of a queue are its PPD's paper trays in their order, as the scheduler names them
// for IPP (Upper, Lower and Manual become top, bottom and manual); a bin beyond the list leaves
// the printer's bin as it was.
TEST_F(PrintCupsTest, TheBinsOfAQueueAreItsTrays)
{
    printtest::TPrivateCups Cups;
    if (!Cups.SkipReason().isEmpty())
        GTEST_SKIP() << Cups.SkipReason().toStdString();
    const QString Trays = Cups.AddQueue(
        QStringLiteral("trays"), qEnvironmentVariable("MRL_SOURCE_DIR") +
                                     QStringLiteral("/main/printing/tests/data/ThreeTrays.ppd"));
    SelectPrinterByIndex(int(PrinterNames().indexOf(Trays)));
    ASSERT_EQ(GetCurrentPrinterName(), Trays);
    EXPECT_EQ(GetPrinterBinNames(), QStringList({QStringLiteral("top"), QStringLiteral("bottom"),
                                                 QStringLiteral("manual")}));
    EXPECT_EQ(GetPrinterBinIds(), (std::vector<std::uint16_t>{1, 2, 3}));
    // The program reads them through its module file: the same bins.
    TLazyModule Module(CupsModuleFile, CupsEntry, CupsVersion,
                       qEnvironmentVariable("MRL_PROGRAM_DIR"));
    TPrinterBins FromModule;
    Module.Routines<TCupsRoutines>().ReadBins(Trays.toUtf8(), FromModule);
    EXPECT_EQ(FromModule.Names, GetPrinterBinNames());
    EXPECT_EQ(FromModule.Keywords, PrinterBinsOf(Trays).Keywords);
    EXPECT_TRUE(PrinterCanDuplex());
    SelectPrinterBinByIndex(1);
    EXPECT_EQ(GetPrinterBin(), 2);
    EXPECT_EQ(GetSelectedBinIndex(), 1);
    SelectPrinterBinByIndex(7);
    EXPECT_EQ(GetPrinterBin(), 2);
    SetPrinterDuplex(1);
    EXPECT_EQ(GetPrinterDuplex(), 1);
    // The cups-pdf queue names no tray: its one source is the printer's own choice, which the
    // job asks for by naming none (the paper box of the print dialog stood empty).
    SelectPrinterByIndex(int(PrinterNames().indexOf(Cups.Queue())));
    EXPECT_EQ(GetSelectedBinIndex(), -1);
    const TPrinterBins Own = PrinterBinsOf(Cups.Queue());
    EXPECT_EQ(Own.Ids, (std::vector<std::uint16_t>{1}));
    EXPECT_EQ(Own.Keywords, QStringList({QString()}));
    EXPECT_EQ(Own.Names.size(), 1);
    SelectPrinterBinByIndex(0);
    EXPECT_EQ(GetSelectedBinIndex(), 0);
}

// The sample's A3 pages on the queue's A4 portrait paper, on a queue that turns no page itself,
// the third page shown: four landscape pages and the last one upright. Each sheet is the upright
// A4 paper with its page turned onto it where it is wide and fitted (its ink taller than wide,
// filling most of the sheet's height), and its text that page's own title block. Where the
// landscape sheets were landscape pages of a job flagged by its last (upright) sheet, the queue
// printed them unturned, shrunk to the paper's width.
TEST_F(PrintCupsTest, LandscapePagesTurnedAndFittedEachWithItsTitleBlock)
{
    printtest::TPrivateCups Cups;
    if (!Cups.SkipReason().isEmpty())
        GTEST_SKIP() << Cups.SkipReason().toStdString();
    ASSERT_TRUE(Cups.MakeCurrent()) << PrinterNames().join(u',').toStdString();
    ASSERT_EQ(Cups.Run(QStringLiteral("lpadmin"),
                       {QStringLiteral("-p"), Cups.Queue(), QStringLiteral("-o"),
                        QStringLiteral("pdfAutoRotate-default=false")}),
              0);
    auto D = Sample();
    const int Count = D->Pages()->Count();
    ASSERT_EQ(Count, 5);
    D->Pages()->Page(4)->SetVertical(true);
    QStringList Titles;
    for (int i = 0; i < Count; ++i)
        Titles << D->Pages()->Page(i)->FullTitle();
    D->SetPageIndex(3);
    TLayControl L;
    L.LaysModes.fill(3);
    ASSERT_TRUE(PrintPages(*D, {0, 1, 2, 3, 4}, TPrinterSection{}, L));
    EXPECT_EQ(D->PageIndex(), 3);
    const QString Pdf = Cups.WaitForPdf();
    ASSERT_FALSE(Pdf.isEmpty()) << Cups.FailReason.toStdString();
    const QString Media = QString::fromUtf8(
        printtest::RunTool(QStringLiteral("pdfinfo"),
                           {QStringLiteral("-box"), QStringLiteral("-f"), QStringLiteral("1"),
                            QStringLiteral("-l"), QString::number(Count), Pdf}));
    EXPECT_TRUE(Media.contains(QStringLiteral("Pages:           5"))) << Media.toStdString();
    printtest::RunTool(QStringLiteral("pdftoppm"),
                       {QStringLiteral("-r"), QStringLiteral("20"), QStringLiteral("-png"), Pdf,
                        FDir.File(QStringLiteral("sheet"))});
    for (int i = 0; i < Count; ++i) {
        const QString N = QString::number(i + 1);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("Page\\s+%1 MediaBox:\\s+0\\.00\\s+0\\.00\\s+"
                                                      "595\\.\\d+\\s+842\\.\\d+")
                                           .arg(N))
                        .match(Media)
                        .hasMatch())
            << "sheet " << i + 1 << ": " << Media.toStdString();
        const QImage Sheet(FDir.File(QStringLiteral("sheet-%1.png").arg(N)));
        ASSERT_FALSE(Sheet.isNull()) << "sheet " << i + 1;
        QRect Ink;
        for (int y = 0; y < Sheet.height(); ++y)
            for (int x = 0; x < Sheet.width(); ++x)
                if (qGray(Sheet.pixel(x, y)) < 128)
                    Ink |= QRect(x, y, 1, 1);
        EXPECT_GT(Ink.height(), Ink.width()) << "sheet " << i + 1 << " turned";
        EXPECT_GT(Ink.height(), Sheet.height() * 3 / 4) << "sheet " << i + 1 << " fitted";
        // The sheet shows its own page's title, no other page's.
        const QString Text =
            QString::fromUtf8(printtest::RunTool(QStringLiteral("pdftotext"),
                                                 {QStringLiteral("-f"), N, QStringLiteral("-l"), N,
                                                  Pdf, QStringLiteral("-")}))
                .simplified();
        for (int k = 0; k < Count; ++k)
            EXPECT_EQ(Text.contains(Titles[k]), k == i)
                << "sheet " << i + 1 << ", title of page " << k + 1 << ": " << Text.toStdString();
    }
}
