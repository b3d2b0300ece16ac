#include "printing/PrinterDialog.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "foundation/Language.h"
#include "links/tests/LinkTestSupport.h"
#include "model/ApplicationData.h"
#include "model/Line.h"
#include "platform/print/PrinterUtils.h"
#include "printing/PageListDelegate.h"
#include "printing/PrintPreview.h"
#include "printing/PrinterSheets.h"
#include "printing/PrintingServices.h"
#include "printing/tests/CupsTestSupport.h"
#include "printing/tests/PdfTestSupport.h"
#include "symbols/Symbol.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QToolButton>

namespace {

class PrinterDialogTest : public printtest::SampleTest {};

// Black pixels of the preview (the drawing or, in paper set-up, its rectangle; not the red
// frame of the printable area).
int Ink(const QImage& B)
{
    int N = 0;
    for (int y = 0; y < B.height(); ++y)
        for (int x = 0; x < B.width(); ++x) {
            const QRgb P = B.pixel(x, y);
            if (qRed(P) < 100 && qGreen(P) < 100 && qBlue(P) < 100)
                ++N;
        }
    return N;
}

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
    EXPECT_EQ(Dialog.PageNoLabel->text(), GetLanguageText(67) + QStringLiteral(" 3"));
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

// The preview shows the sheet as it prints: the window's screen markers stay off it, also where
// the user keeps them shown at every zoom.
TEST_F(PrinterDialogTest, ThePreviewLeavesTheScreenMarkersOff)
{
    FSettings->SetMarkerAutoZoom(false);
    auto D = Sample();
    D->SetPageIndex(3);
    TPrinterDialog Dialog(nullptr, *D, false);
    Dialog.BWorColorColour->click();
    Dialog.PagePreview->resize(400, 400);
    Dialog.PagePreview->DrawNow();
    const QImage Plain = Dialog.PagePreview->Buffer().copy();
    ASSERT_GT(Ink(Plain), 100);
    const printtest::TScreenMarkersScope Markers;
    Dialog.PagePreview->DrawNow();
    EXPECT_TRUE(Dialog.PagePreview->Buffer() == Plain);
}

// Printing all pages without the dialog: every page in one job, and the dialog's general
// option written afterwards.
TEST_F(PrinterDialogTest, AllPagesWithoutTheDialog)
{
    printtest::TPrivateCups Cups;
    if (!Cups.SkipReason().isEmpty())
        GTEST_SKIP() << Cups.SkipReason().toStdString();
    ASSERT_TRUE(Cups.MakeCurrent()) << PrinterNames().join(u',').toStdString();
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

// Paper set-up mode: upright, fitted, centred and nothing to print while it lasts; the page shows
// only as its rectangle; leaving the settings page ends it and brings the placement back.
// The printer's button takes paper and margins from the printable area; inch mode labels the
// paper in inches.
TEST_F(PrinterDialogTest, PaperSetUpModeAndThePrintersPaper)
{
    linktest::TUnits Inch(6, 6);
    auto D = Sample();
    TPrinterDialog Dialog(nullptr, *D, false);
    Dialog.PagePreview->resize(300, 300);
    Dialog.PrinterDialogSetup->setCurrentIndex(1);
    Dialog.Landscape->click();
    Dialog.ScaleToPaperSize->click();
    Dialog.CenterDrawing->setChecked(true);
    Dialog.CenterDrawing->click(); // off
    Dialog.PagePreview->DrawNow();
    const int PageInk = Ink(Dialog.PagePreview->Buffer());
    EXPECT_FALSE(Dialog.LeftMarginEdit->isEnabled());
    EXPECT_FALSE(Dialog.SetToPrinter->isEnabled());

    Dialog.PaperSetup->click();
    EXPECT_TRUE(Dialog.Portrait->isChecked());
    EXPECT_TRUE(Dialog.Autoscaling->isChecked());
    EXPECT_TRUE(Dialog.CenterDrawing->isChecked());
    EXPECT_FALSE(Dialog.StartPrinting->isEnabled());
    for (QWidget* W : std::initializer_list<QWidget*>{Dialog.PaperWidthEdit, Dialog.PaperHeightEdit,
                                                      Dialog.LeftMarginEdit, Dialog.SetToPrinter})
        EXPECT_TRUE(W->isEnabled());
    Dialog.PagePreview->DrawNow();
    const int FrameInk = Ink(Dialog.PagePreview->Buffer());
    EXPECT_GT(FrameInk, 0);
    EXPECT_LT(FrameInk, PageInk);

    Dialog.SetToPrinter->click();
    const TPrinterArea& A = Dialog.Placement().Printer;
    Integer W = 0, H = 0;
    PaperOfPrinter(A, W, H);
    EXPECT_EQ(Dialog.PSetup().PaperWidth, W);
    EXPECT_EQ(Dialog.PSetup().PaperHeight, H);
    EXPECT_EQ(Dialog.PSetup().PaperLeftMargin, A.LeftMargin);
    EXPECT_EQ(Dialog.PSetup().PaperBottomMargin, A.BottomMargin);
    EXPECT_EQ(Dialog.PaperSizeDisplay->text(), PaperSizeText(W, H, true));
    EXPECT_TRUE(Dialog.PaperSizeDisplay->text().endsWith(QStringLiteral(" in")));

    Dialog.PrinterDialogSetup->setCurrentIndex(0);
    EXPECT_FALSE(Dialog.PaperSetup->isChecked());
    EXPECT_TRUE(Dialog.Landscape->isChecked());
    EXPECT_TRUE(Dialog.ScaleToPaperSize->isChecked());
    EXPECT_FALSE(Dialog.CenterDrawing->isChecked());
    EXPECT_TRUE(Dialog.StartPrinting->isEnabled());
    EXPECT_FALSE(Dialog.LeftMarginEdit->isEnabled());
}

// Zoom print takes the page's last zoom window at a fixed scale; unchecked, the placement comes
// back. A page never zoomed (left at -1) keeps scale and offset.
TEST_F(PrinterDialogTest, ZoomPrintOfTheLastZoomWindow)
{
    auto D = Sample();
    D->SetPageIndex(2);
    TDocPage* Page = D->Pages()->Page(1);
    TPrinterDialog Dialog(nullptr, *D, false);
    ASSERT_EQ(Dialog.PageList->selectedItems().size(), 1);
    ASSERT_TRUE(Dialog.PrintWindow->isEnabled());
    const TPrinterSection Before = Dialog.PSetup();

    Page->LastZoom = TLongRect{-1, 0, 0, 0};
    Dialog.PrintWindow->click();
    EXPECT_TRUE(Dialog.ScaleToPaperSize->isChecked());
    EXPECT_FALSE(Dialog.CenterDrawing->isChecked());
    EXPECT_FALSE(Dialog.CenterDrawing->isEnabled());
    EXPECT_DOUBLE_EQ(Dialog.PSetup().PaperScale, Before.PaperScale);
    EXPECT_EQ(Dialog.PSetup().PaperOffsetX, Before.PaperOffsetX);
    EXPECT_TRUE(Dialog.Placement().ZoomPrint);
    Dialog.PrintWindow->click();

    const Integer W = Page->DisplayWidth(), H = Page->DisplayHeight();
    Page->LastZoom = TLongRect{W / 4, H / 2, W / 2, H / 4};
    Dialog.PrintWindow->click();
    EXPECT_GT(Dialog.PSetup().PaperScale, Before.PaperScale);
    EXPECT_LT(Dialog.PSetup().PaperOffsetX, 0);
    EXPECT_LT(Dialog.PSetup().PaperOffsetY, 0);
    Dialog.PrintWindow->click();
    EXPECT_FALSE(Dialog.Placement().ZoomPrint);
    EXPECT_TRUE(Dialog.CenterDrawing->isEnabled());
    EXPECT_EQ(Dialog.CenterDrawing->isChecked(), Before.CenterDrawing);
    EXPECT_EQ(Dialog.Autoscaling->isChecked(), Before.AutoScale);
    EXPECT_DOUBLE_EQ(Dialog.PSetup().PaperScale, Before.PaperScale);
    EXPECT_EQ(Dialog.PSetup().PaperOffsetX, Before.PaperOffsetX);
    EXPECT_EQ(Dialog.PSetup().PaperOffsetY, Before.PaperOffsetY);
}

// The state rule's menu has every state title of the headers; the first is chosen at the start,
// a menu item chooses another and selects its pages. The list shows each page's kind.
TEST_F(PrinterDialogTest, TheStateMenuAndThePageKinds)
{
    auto D = Sample();
    std::vector<TGdrSymbol*> Headers;
    for (int i = 0; i < D->Pages()->Count(); ++i)
        if (TGdrSymbol* H = D->Pages()->Page(i)->GetPageHeaders(1); H && H->LibType())
            Headers.push_back(H);
    ASSERT_GE(Headers.size(), 3u);
    for (TGdrSymbol* H : Headers) {
        H->LibType()->SetStateTitle(1, QStringLiteral("Draft"));
        H->LibType()->SetStateTitle(2, QStringLiteral("Issued"));
    }
    Headers[0]->SetState(2);
    Headers[1]->SetState(1);
    Headers[2]->SetState(2);
    TPrinterDialog Dialog(nullptr, *D, false);
    ASSERT_EQ(Dialog.StatePopupMenu->actions().size(), 2);
    EXPECT_EQ(Dialog.StatePopupMenu->actions()[0]->text(), QStringLiteral("Issued"));
    EXPECT_EQ(Dialog.SelectedState(), QStringLiteral("Issued"));
    EXPECT_EQ(Dialog.StateSelect->text(), GetLanguageText(2145) + QStringLiteral(" Issued"));
    Dialog.StatePopupMenu->actions()[1]->trigger();
    EXPECT_EQ(Dialog.SelectedState(), QStringLiteral("Draft"));
    EXPECT_TRUE(Dialog.StateSelect->isChecked());
    EXPECT_EQ(Dialog.StateSelect->text(), GetLanguageText(2145) + QStringLiteral(" Draft"));
    EXPECT_EQ(Dialog.PageList->selectedItems().size(), 1);
    EXPECT_EQ(Dialog.PageList->item(1)->data(TPageListDelegate::KindRole).toString(),
              QStringLiteral("DIA"));
}

// The marker and kind columns hold the widest marker and every kind's code whole at small and
// large fonts, so the text column starts at the same place in every row.
TEST(PageListColumns, HoldTheWidestMarkerAndKind)
{
    QStandardItemModel Model;
    auto* Item = new QStandardItem(QStringLiteral("  12: Main circuit"));
    Model.appendRow(Item);
    TPageListDelegate Delegate;
    for (const int Pixels : {9, 13, 18, 26}) {
        QFont Font = QApplication::font();
        Font.setPixelSize(Pixels);
        QStyleOptionViewItem Option;
        Option.font = Font;
        Option.fontMetrics = QFontMetrics(Font);
        Option.rect = QRect(0, 0, 40 * Pixels, Pixels + 4);
        const TPageListDelegate::TColumns C = TPageListDelegate::Columns(Option.fontMetrics);
        EXPECT_GE(C.Kind, 25);
        EXPECT_GE(C.Text - C.Kind, 27);
        for (int F = pf_Normal; F <= pf_Conns; ++F)
            for (int T = pt_Schematic; T <= pt_Ignore; ++T) {
                Item->setData(QStringLiteral("R+!"), TPageListDelegate::MarkerRole);
                Item->setData(PageTypeFunctionCode(true, TDocPageType(T), TPageFunction(F)),
                              TPageListDelegate::KindRole);
                const QModelIndex Index = Model.index(0, 0);
                EXPECT_EQ(Delegate.ShownCellText(Option, Index), Delegate.WholeCellText(Index))
                    << Pixels << " px, function " << F << ", type " << T;
            }
    }
}

// On a real queue: two copies of several pages offer collation with its caption; a page that
// needs several sheets at the fixed scale asks text 630 per page, and the fitted answer prints
// each page on one sheet.
TEST_F(PrinterDialogTest, CollationAndTheMultiSheetQuestion)
{
    printtest::TPrivateCups Cups;
    if (!Cups.SkipReason().isEmpty())
        GTEST_SKIP() << Cups.SkipReason().toStdString();
    ASSERT_TRUE(Cups.MakeCurrent()) << PrinterNames().join(u',').toStdString();
    auto D = Sample();
    TPrinterDialog Dialog(nullptr, *D, false);
    Dialog.SelectAllPages->click();
    ASSERT_TRUE(PrinterCanCollate());
    EXPECT_TRUE(Dialog.Collate->isHidden());
    Dialog.Copies->setValue(2);
    ASSERT_FALSE(Dialog.Collate->isHidden());
    EXPECT_EQ(Dialog.Collate->text(), GetLanguageText(1401) + QStringLiteral(" 1,2,3 1,2,3"));
    Dialog.Collate->click();
    EXPECT_EQ(Dialog.Collate->text(), GetLanguageText(1401) + QStringLiteral(" 1,1 2,2 3,3"));
    Dialog.Copies->setValue(1);
    EXPECT_TRUE(Dialog.Collate->isHidden());

    Dialog.ScaleToPaperSize->click();
    Dialog.ScaleEdit->setValue(3);
    QStringList Asked;
    SetDialogAnswerer([&](TDialogRequest& R) {
        R.Result = 1; // go on (a margin warning of another queue)
        if (R.Buttons[1] != GetLanguageText(632))
            return;
        Asked << R.Text;
        R.Result = 2; // fit to the paper
    });
    ASSERT_TRUE(Dialog.PrintWithPreview->isChecked());
    const int Redraws = Dialog.PagePreview->Redraws();
    Dialog.StartPrinting->click();
    EXPECT_GE(Dialog.PagePreview->Redraws() - Redraws, 5); // each page shown as it prints
    const QString Pdf = Cups.WaitForPdf();
    ASSERT_FALSE(Pdf.isEmpty()) << Cups.FailReason.toStdString();
    const QByteArray Info = printtest::RunTool(QStringLiteral("pdfinfo"), {Pdf});
    EXPECT_TRUE(Info.contains("Pages:           5")) << Info.toStdString();
    ASSERT_EQ(Asked.size(), 5) << Asked.join(u'|').toStdString();
    EXPECT_TRUE(Asked[0].contains(QStringLiteral("3.000"))) << Asked[0].toStdString();
}

// Margins smaller than the printer can print are named before printing; anything but going on
// keeps the dialog open without printing.
TEST_F(PrinterDialogTest, MarginsSmallerThanThePrinterCanPrint)
{
    TPrinterSection S;
    TPrinterArea A;
    A.TopMargin = A.BottomMargin = A.LeftMargin = A.RightMargin = 6000;
    S.PaperTopMargin = 5999;
    S.PaperBottomMargin = 6000;
    S.PaperLeftMargin = 20000;
    S.PaperRightMargin = 500;
    EXPECT_EQ(PaperMarginWarning(S, A), u' ' + GetLanguageText(549) + u' ' + GetLanguageText(552));
    S.PaperTopMargin = S.PaperRightMargin = 6000;
    EXPECT_TRUE(PaperMarginWarning(S, A).isEmpty());

    auto D = Sample();
    TPrinterDialog Dialog(nullptr, *D, false);
    Dialog.PaperSetup->click();
    Dialog.TopMarginEdit->setValue(0);
    Dialog.PaperSetup->click();
    ASSERT_EQ(Dialog.PSetup().PaperTopMargin, 0);
    QStringList Asked;
    SetDialogAnswerer([&](TDialogRequest& R) {
        Asked << R.Text;
        R.Result = 2; // cancel
    });
    Dialog.StartPrinting->click();
    ASSERT_EQ(Asked.size(), 1);
    EXPECT_TRUE(Asked[0].startsWith(GetLanguageText(631) + u' ' + GetLanguageText(549)))
        << Asked[0].toStdString();
    EXPECT_EQ(Dialog.result(), 0); // still open
}

// Not centred, the drawing is moved by hand a millimetre a click, shown in the display unit.
TEST_F(PrinterDialogTest, TheDrawingMovedByHand)
{
    linktest::TUnits Millimetre(2, 2);
    auto D = Sample();
    TPrinterDialog Dialog(nullptr, *D, false);
    if (!Dialog.CenterDrawing->isChecked())
        Dialog.CenterDrawing->click();
    EXPECT_FALSE(Dialog.MoveRight->isEnabled());
    EXPECT_TRUE(Dialog.ShowOffset->isHidden());
    Dialog.CenterDrawing->click();
    ASSERT_TRUE(Dialog.MoveRight->isEnabled());
    EXPECT_FALSE(Dialog.ShowOffset->isHidden());
    const Integer X = Dialog.PSetup().PaperOffsetX, Y = Dialog.PSetup().PaperOffsetY;
    Dialog.MoveRight->click();
    Dialog.MoveUp->click();
    Dialog.MoveLeft->click();
    Dialog.MoveLeft->click();
    EXPECT_EQ(Dialog.PSetup().PaperOffsetX, X - 1000);
    EXPECT_EQ(Dialog.PSetup().PaperOffsetY, Y + 1000);
    EXPECT_EQ(Dialog.Placement().Paper.PaperOffsetX, X - 1000);
    EXPECT_EQ(Dialog.ShowOffset->text(), QStringLiteral("%1mm,%2mm")
                                             .arg((X - 1000) / 1000.0, 0, 'f', 2)
                                             .arg((Y + 1000) / 1000.0, 0, 'f', 2));
}

// The date filter starts at the project's file time, or at its revision time when asked; a day
// in the future is refused and the picker goes back.
TEST_F(PrinterDialogTest, TheDateFilterFromTheFileOrTheRevision)
{
    auto D = Sample();
    D->SetFileTime(DateTimeToFileDate(EncodeDate(2024, 3, 5)));
    {
        TPrinterDialog Dialog(nullptr, *D, false);
        EXPECT_TRUE(Dialog.RevDate->isHidden()); // no revision
        EXPECT_EQ(Dialog.DatePicker->date(), QDate(2024, 3, 5));
    }
    D->SetRevisionStart(DateTimeToFileDate(EncodeDate(2024, 6, 1)));
    TPrinterDialog Dialog(nullptr, *D, false);
    EXPECT_FALSE(Dialog.RevDate->isHidden());
    EXPECT_FALSE(Dialog.RevDate->isEnabled());
    Dialog.SelectAllPages->click();
    Dialog.DatePlot->click();
    EXPECT_TRUE(Dialog.RevDate->isEnabled());
    EXPECT_DOUBLE_EQ(Dialog.Choice().SelectedDateTime, EncodeDate(2024, 3, 5));
    Dialog.RevDate->click();
    EXPECT_EQ(Dialog.DatePicker->date(), QDate(2024, 6, 1));
    EXPECT_DOUBLE_EQ(Dialog.Choice().SelectedDateTime, EncodeDate(2024, 6, 1));
    Dialog.DatePicker->setDate(QDate::currentDate().addDays(3));
    emit Dialog.DatePicker->editingFinished();
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes[0].endsWith(GetLanguageText(80)));
    EXPECT_EQ(Dialog.DatePicker->date(), QDate(2024, 6, 1));
    Dialog.DatePlot->click();
    EXPECT_DOUBLE_EQ(Dialog.Choice().SelectedDateTime, 0);
}

// The list button is there for a selected list page when the lists can be updated; with the
// project's reminder on, printing first asks to update them: cancelling keeps the dialog open,
// an update that adds a page builds the list anew and prints nothing yet.
TEST_F(PrinterDialogTest, ListsUpdatedBeforePrinting)
{
    struct TKeep {
        TPrintingServices Old = PrintingServices();
        ~TKeep() { SetPrintingServices(Old); }
    } Keep;
    int Updates = 0;
    TPrintingServices S = Keep.Old;
    S.UpdateAllLists = [&Updates](TDocWindow& W) {
        ++Updates;
        const TDocPage* Last = W.Drawing()->Pages()->Page(W.Drawing()->Pages()->Count() - 1);
        W.Drawing()->InsertNewPage(Last->SizeName(), pt_Schematic, 1.0, 0, 0, 0, nullptr, false);
    };
    SetPrintingServices(S);
    TDocWindow W;
    W.SetDrawing(Sample());
    TDrawing& D = *W.Drawing();
    D.Pages()->Page(2)->SetPageFunction(pf_Part);
    D.ApplicationData()->WriteInteger(QStringLiteral("[SpecialSection]"),
                                      QStringLiteral("ProjectUpdateListsReminder"), 1);
    {
        TPrinterDialog Dialog(&W, D, false);
        Dialog.SelectEvenPages->click();
        EXPECT_FALSE(Dialog.UpdateLists->isEnabled());
        Dialog.SelectAllPages->click();
        ASSERT_TRUE(Dialog.UpdateLists->isEnabled());
        QStringList Asked;
        int Answer = 3;
        SetDialogAnswerer([&](TDialogRequest& R) {
            Asked << R.Text;
            R.Result = Answer;
        });
        Dialog.StartPrinting->click();
        EXPECT_EQ(Asked, QStringList{GetLanguageText(4634)});
        EXPECT_EQ(Updates, 0);
        Answer = 1;
        Dialog.StartPrinting->click();
        EXPECT_EQ(Updates, 1);
        EXPECT_EQ(Dialog.PageList->count(), 6);
        EXPECT_TRUE(Dialog.SelectActualPage->isChecked());
        EXPECT_EQ(Dialog.result(), 0);
    }
}
