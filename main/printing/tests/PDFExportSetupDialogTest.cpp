/*
 * Drives the PDF set-up dialog without a parent window: each test stores settings text, fills the
 * dialog from a TPDFExport and checks what OKBtnClick writes back or refuses. The settings must
 * come first, since the export reads them as it is constructed.
 */
#include "printing/PDFExportSetupDialog.h"

#include "model/tests/ModelTestSettings.h"
#include "printing/PDFExport.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

TEST(PDFExportSetupDialog, AStoredCustomPaperOpensTheCustomPanel)
{
    modeltest::TTestSettings Settings(
        QStringLiteral("[PDFExport]\r\nPaperSize=Custom\r\nCustomPaperWidth=420500\r\n"));
    TPDFExport E;
    TPDFExportSetupDialog D(nullptr);
    D.Fill(E, QStringLiteral("/tmp/x.pdf"));
    EXPECT_EQ(D.PaperSizeBox->currentData().toInt(), 40);
    EXPECT_FALSE(D.CustomPaperSizePanel->isHidden());
    // Stored in 1/1000 mm, shown in mm: 420500 becomes 420.5.
    EXPECT_EQ(D.PaperWidthEdit->text(), QStringLiteral("420.5"));
    D.PaperSizeBox->setCurrentIndex(D.PaperSizeBox->findText(QStringLiteral("Letter")));
    EXPECT_TRUE(D.CustomPaperSizePanel->isHidden());
    ASSERT_TRUE(D.OKBtnClick());
    EXPECT_EQ(E.PaperSize(), 0);
    EXPECT_FALSE(E.AutoPaperSize());
    EXPECT_EQ(Settings->PdfPaperSizeName(), QStringLiteral("Letter"));
}

TEST(PDFExportSetupDialog, AResolutionOutsideTheListExportsAt300)
{
    modeltest::TTestSettings Settings(QStringLiteral("[PDFExport]\r\nResolution=250\r\n"));
    TPDFExport E;
    EXPECT_EQ(E.InputRes(), 250);
    TPDFExportSetupDialog D(nullptr);
    D.Fill(E, QStringLiteral("/tmp/x.pdf"));
    // 250 matches no entry, so nothing is selected, and OK then sets 300 instead of keeping 250.
    EXPECT_EQ(D.cbResolution->currentIndex(), -1);
    ASSERT_TRUE(D.OKBtnClick());
    EXPECT_EQ(E.InputRes(), 300);
    EXPECT_EQ(D.FileName(), QStringLiteral("/tmp/x.pdf"));
}

TEST(PDFExportSetupDialog, ACustomSizeThatDoesNotReadKeepsTheDialogOpen)
{
    modeltest::TTestSettings Settings(QStringLiteral("[PDFExport]\r\nPaperSize=Custom\r\n"));
    TPDFExport E;
    TPDFExportSetupDialog D(nullptr);
    D.Fill(E, QStringLiteral("/tmp/x.pdf"));
    // An empty height is no number: OK is refused and the export keeps 210000 (210 mm), its value
    // when the settings name none.
    D.PaperHeightEdit->setText(QString());
    EXPECT_FALSE(D.OKBtnClick());
    EXPECT_EQ(E.CustomPaperHeight, 210000);
}
