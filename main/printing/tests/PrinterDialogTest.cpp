#include "printing/PrinterDialog.h"

#include "foundation/Language.h"
#include "model/Line.h"
#include "platform/print/PrinterUtils.h"
#include "printing/PrintPreview.h"
#include "printing/PrinterSheets.h"
#include "printing/tests/CupsTestSupport.h"
#include "printing/tests/PdfTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>

namespace {

class PrinterDialogTest : public printtest::SampleTest {};

} // namespace

TEST_F(PrinterDialogTest, PageListRulesAndCount)
{
    auto D = Sample();
    D->SetPageIndex(3);
    TPrinterDialog Dialog(nullptr, *D, false);
    ASSERT_EQ(Dialog.PageList->count(), 5);
    EXPECT_TRUE(Dialog.PageList->item(2)->text().contains(QStringLiteral("3: ")))
        << Dialog.PageList->item(2)->text().toStdString();
    // Opened on the current page.
    EXPECT_TRUE(Dialog.PageList->item(2)->isSelected());
    EXPECT_TRUE(Dialog.PageListLabel->title().contains(u'1'))
        << Dialog.PageListLabel->title().toStdString();
    Dialog.SelectOddPages->click();
    EXPECT_EQ(Dialog.PageList->selectedItems().size(), 3);
    EXPECT_TRUE(Dialog.PageListLabel->title().contains(u'3'));
    EXPECT_FALSE(Dialog.SelectAllListPages->isEnabled()); // the sample has no list page
}

TEST_F(PrinterDialogTest, ScaleAndMarginEdits)
{
    auto D = Sample();
    TPrinterDialog Dialog(nullptr, *D, false);
    Dialog.ScaleToPaperSize->click();
    const std::pair<double, double> Scales[] = {{0, 1}, {250, 100}, {2.5, 2.5}};
    for (const auto& [Typed, Kept] : Scales) {
        Dialog.ScaleEdit->setValue(Typed);
        EXPECT_DOUBLE_EQ(Dialog.PSetup().PaperScale, Kept) << Typed;
        EXPECT_DOUBLE_EQ(Dialog.ScaleEdit->value(), Kept) << Typed;
    }
    // A left margin wider than the paper keeps the previous value.
    const Integer Before = Dialog.PSetup().PaperLeftMargin;
    Dialog.LeftMarginEdit->setValue(Dialog.PSetup().PaperWidth / 100 + 10);
    EXPECT_EQ(Dialog.PSetup().PaperLeftMargin, Before);
    EXPECT_EQ(Dialog.LeftMarginEdit->value(), Before / 100);
}

TEST_F(PrinterDialogTest, ThePreviewRedrawsOncePerTurn)
{
    auto D = Sample();
    TPrinterDialog Dialog(nullptr, *D, false);
    Dialog.PagePreview->resize(300, 300);
    QApplication::processEvents();
    const int Before = Dialog.PagePreview->Redraws();
    for (int i = 0; i < 5; ++i)
        Dialog.PagePreview->Refresh();
    Dialog.CenterDrawing->click();
    Dialog.Portrait->click();
    QApplication::processEvents();
    EXPECT_EQ(Dialog.PagePreview->Redraws(), Before + 1);
    // Grey around, white paper, a drawing on it.
    const QImage& B = Dialog.PagePreview->Buffer();
    EXPECT_EQ(B.pixelColor(1, 1), QColor(0x7F, 0x7F, 0x7F));
    EXPECT_EQ(B.pixelColor(B.width() / 2, 10).lightness() > 200 ||
                  B.pixelColor(10, B.height() / 2).lightness() > 200,
              true);
}

// Printing all pages without the dialog: every page in one job, and the dialog's general
// option written afterwards.
TEST_F(PrinterDialogTest, AllPagesWithoutTheDialog)
{
    printtest::TPrivateCups Cups;
    if (!Cups.SkipReason().isEmpty())
        GTEST_SKIP() << Cups.SkipReason().toStdString();
    SelectPrinterByIndex(int(PrinterNames().indexOf(Cups.Queue())));
    ASSERT_EQ(GetCurrentPrinterName(), Cups.Queue());
    auto D = Sample();
    ShowPrintDialog(nullptr, false, *D, 1);
    const QString Pdf = Cups.WaitForPdf();
    ASSERT_FALSE(Pdf.isEmpty()) << Cups.FailReason.toStdString();
    const QByteArray Info = printtest::RunTool(QStringLiteral("pdfinfo"), {Pdf});
    EXPECT_TRUE(Info.contains("Pages:           5")) << Info.toStdString();
    const QString Ini = TPrinterDialog::SettingsFile();
    QFile F(Ini);
    ASSERT_TRUE(F.open(QIODevice::ReadOnly)) << Ini.toStdString();
    const QByteArray Text = F.readAll();
    EXPECT_TRUE(Text.contains("[DefaultSection]\r\nAskWhenChangingPrinter=1"))
        << Text.toStdString();
    EXPECT_FALSE(Text.contains("[" + Cups.Queue().toUtf8() + "]")) << Text.toStdString();
}

// A drawing beyond the coordinate range is placed at the page's own size, and the message
// comes once per placement, cut before its line break.
TEST_F(PrinterDialogTest, APageBeyondTheCoordinateRangeTakesThePageSize)
{
    auto D = Sample();
    TDocPage* Page = D->Pages()->Page(1);
    auto* Far = new TGdrLine(2, ls_Solid, 0, 0, TColor(0));
    Far->AddLinePoint(T3DLongPoint{0, 0, 0});
    Far->AddLinePoint(T3DLongPoint{2140000000, 0, 0});
    Page->InsertLine(Far);
    TPrintPlacement P;
    const TLongRect R = PlacedPageRect(*Page, P);
    PlacedPageRect(*Page, P);
    EXPECT_EQ(R.Left, 0);
    EXPECT_EQ(R.Right, Page->DisplayWidth());
    EXPECT_EQ(R.Top, Page->DisplayHeight());
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_FALSE(Boxes[0].contains(QStringLiteral("&&"))) << Boxes[0].toStdString();
    EXPECT_TRUE(Boxes[0].contains(GetLanguageText(1320).left(10))) << Boxes[0].toStdString();
}
