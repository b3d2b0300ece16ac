/*
 * Prints a two-line result list from its window to a private CUPS printer and examines the PDF
 * that comes out. The button's click opens the print dialog, which the test answers while noting
 * the printer's orientation at that moment. The current printer is shared state, so its
 * orientation is followed before, during and after the job.
 */
#include "connectivity/gui/DesignCheckWindow.h"
#include "docwindow/DocWindow.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/printing/tests/CupsTestSupport.h"
#include "platform/print/PrinterUtils.h"
#include "platform/rtl/Classes.h"
#include "tests/testmain/TestSupport.h"
#include "uicore/Dialogs.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QPrinter>
#include <QProcess>

#include <memory>

// The test main has run RegisterAll(): the result window prints through the list printer.
TEST(ResultListPrint, TheLinesGoToTheCurrentPrinterInPortraitAndItsOrientationComesBack)
{
    printtest::TPrivateCups Cups;
    if (!Cups.SkipReason().isEmpty())
        GTEST_SKIP() << Cups.SkipReason().toStdString();
    ASSERT_TRUE(Cups.MakeCurrent());
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    // Landscape differs from what the job needs, so both the switch to portrait and the return can
    // be seen.
    CurrentPrinter().setPageOrientation(QPageLayout::Landscape);
    auto Owner = std::make_unique<TDocWindow>();
    TStringList Lines;
    Lines.Add(QStringLiteral("Missing symbol name, page 1"));
    Lines.Add(QStringLiteral("Wire number 17 on two links"));
    ShowDesignCheckWindow(Owner.get(), nullptr, TDesignCheckOptions::Empty(), &Lines, 2,
                          dc_ErrorList, true, 1482, {});
    TDesignCheckWindow* Window = DesignCheckWindow();
    ASSERT_NE(Window, nullptr);
    ASSERT_TRUE(Window->PrintBtn->isVisible());

    // Starts at the wrong value, so a dialog that never opens cannot pass the check for portrait.
    QPageLayout::Orientation InDialog = QPageLayout::Landscape;
    QStringList Asked;
    SetDialogAnswerer([&](TDialogRequest& R) {
        Asked << R.FormClass;
        InDialog = CurrentPrinter().pageLayout().orientation();
        R.Result = 1;
    });
    Window->PrintBtnClick();
    SetDialogAnswerer({});
    EXPECT_EQ(Asked, QStringList{QStringLiteral("TPrintDialog")});
    EXPECT_EQ(InDialog, QPageLayout::Portrait);
    EXPECT_EQ(CurrentPrinter().pageLayout().orientation(), QPageLayout::Landscape);
    // The current printer outlives this test and would otherwise stay in landscape.
    CurrentPrinter().setPageOrientation(QPageLayout::Portrait);

    const QString Pdf = Cups.WaitForPdf();
    ASSERT_FALSE(Pdf.isEmpty()) << Cups.FailReason.toStdString();
    const QString Text = printtest::PdfLayoutText(Pdf);
    EXPECT_TRUE(
        Text.startsWith(QStringLiteral("Missing symbol name, page 1 Wire number 17 on two links")))
        << Text.toStdString();
    QProcess Info;
    Info.start(QStringLiteral("pdfinfo"), {Pdf});
    ASSERT_TRUE(Info.waitForFinished(mrltest::WaitLimitMs));
    // Cuts the rest of the line after the label and squeezes its blanks: "Page size:   595 x 842
    // pts" becomes "595 x 842 pts", whose parts 0 and 2 are width and height.
    const QString Size = QString::fromUtf8(Info.readAllStandardOutput())
                             .section(QStringLiteral("Page size:"), 1)
                             .section(u'\n', 0, 0)
                             .simplified();
    const QStringList Parts = Size.split(u' ');
    // Without the label Size is empty and splits into one part, so this stops the test before
    // Parts[2] is read.
    ASSERT_GE(Parts.size(), 3) << Size.toStdString();
    EXPECT_LT(Parts[0].toDouble(), Parts[2].toDouble()) << "portrait: " << Size.toStdString();
}
