/*
 * Puts chosen pages of a drawing on paper, each on one or more sheets. PrintPages measures the
 * chosen pages, notes how many sheets each takes and hands that list to RunPrintPasses together
 * with a TPrinterSheets, which does the drawing. The canvas stands for the open job: the first
 * sheet creates it, later sheets add a page to it, and EndJob destroys it. The placement carries
 * scaling, paper fields and the sheet counter from sheet to sheet, so for each sheet it has to be
 * updated before the drawing tools are set up from it.
 */
#include "printing/PrinterSheets.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "foundation/Language.h"
#include "model/DrawSwitches.h"
#include "platform/graphics/Canvas.h"
#include "platform/print/PrinterUtils.h"
#include "printing/InvisibleText.h"
#include "symbols/Symbol.h"
#include "uicore/Dialogs.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>

#include <climits>
#include <cmath>

namespace {

// Rounds halves to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
Integer RoundI(double V)
{
    return Integer(std::nearbyint(V));
}

// A little below the largest 32-bit value, 2147483647. Edges are worked out in Int64 and compared
// with this before they are narrowed to Integer.
constexpr Int64 CoordinateLimit = 2100000000;

} // namespace

// The rectangle a page covers in print: its drawing times the page scale, widened by up to two
// page headers, which are joined unscaled. AOutOfRange is set on every call, and when it comes
// back true the result is the page's display size instead of the measured rectangle.
TLongRect GetPageRect(const TDocPage& APage, bool& AOutOfRange, bool APaperSetup)
{
    AOutOfRange = false;
    TLongRect R;
    bool NoDrawing = false;
    // Without an extent from the page its margin rectangle stands in. It is scaled like a drawing
    // unless NoDrawing confirms that there is nothing to draw.
    if (!APage.PageLongRect(R, false, true, false, false)) {
        R = APage.GetMarginRect();
        NoDrawing = APage.NoDrawing(false, false);
    }
    Int64 L = R.Left, B = R.Bottom, Rt = R.Right, T = R.Top;
    if (!NoDrawing) {
        L = Int64(std::nearbyint(L * APage.Scale()));
        B = Int64(std::nearbyint(B * APage.Scale()));
        Rt = Int64(std::nearbyint(Rt * APage.Scale()));
        T = Int64(std::nearbyint(T * APage.Scale()));
    }
    // With no drawing the first header replaces the margin rectangle instead of being joined to
    // it, so the result shrinks to the headers. With no header either, the margin rectangle stays.
    bool First = NoDrawing;
    for (int h = 1; h <= 2; ++h) {
        TGdrSymbol* Header = APage.GetPageHeaders(h);
        if (!Header)
            continue;
        TLongRect H;
        Header->SymbolLongRect(H);
        if (First) {
            L = H.Left, B = H.Bottom, Rt = H.Right, T = H.Top;
            First = false;
        } else {
            L = std::min<Int64>(L, H.Left);
            B = std::min<Int64>(B, H.Bottom);
            Rt = std::max<Int64>(Rt, H.Right);
            T = std::max<Int64>(T, H.Top);
        }
    }
    // Paper set-up shows a wide drawing upright, as the upright paper is edited.
    if (APaperSetup && T < Rt && Rt != 0 && double(T) / double(Rt) > 0.6) {
        // Reached for a height between 0.6 and 1 times the width: 297000 by 210000 has ratio 0.707
        // and becomes 210000 by 297000, while 420000 by 210000 has ratio 0.5 and stays wide.
        std::swap(L, B);
        std::swap(Rt, T);
    }
    for (const Int64 V : {L, B, Rt, T})
        if (V > CoordinateLimit || V < -CoordinateLimit)
            AOutOfRange = true;
    if (AOutOfRange) {
        TLongRect Page;
        Page.Right = APage.DisplayWidth();
        Page.Top = APage.DisplayHeight();
        return Page;
    }
    R.Left = Integer(L);
    R.Bottom = Integer(B);
    R.Right = Integer(Rt);
    R.Top = Integer(T);
    return R;
}

// Measures the page and reports coordinates out of range at most once per placement: the flag is
// kept in APlacement, so a caller that passes the same object for many pages shows one message.
// Text from "&&" onwards is cut off.
TLongRect PlacedPageRect(const TDocPage& APage, TPrintPlacement& APlacement)
{
    bool OutOfRange = false;
    const TLongRect R = GetPageRect(APage, OutOfRange, APlacement.PaperSetup);
    if (OutOfRange && !APlacement.CoorErrorMessageSend) {
        APlacement.CoorErrorMessageSend = true;
        String Text = GetLanguageText(1320);
        const int Break = int(Text.indexOf(QStringLiteral("&&")));
        if (Break > 0)
            Text.truncate(Break);
        MessageDlgOk(GetLanguageText(522), Text, mtError);
    }
    return R;
}

TPrinterSheets::TPrinterSheets(QPrinter& APrinter, TDrawing& ADrawing, TPrintPlacement& APlacement,
                               const TLayControl& ALayControl, bool AColored)
    : FPrinter(APrinter), FDrawing(ADrawing), FPlacement(APlacement), FLayControl(ALayControl),
      FColored(AColored)
{}

TPrinterSheets::~TPrinterSheets()
{
    EndJob();
}

void TPrinterSheets::BeginSheet()
{
    // Every sheet upright: a queue takes the orientation its job ends with for all the job's
    // sheets, so a landscape sheet is drawn turned on the upright paper (PrintSheet).
    FPrinter.setPageOrientation(QPageLayout::Portrait);
    // The canvas is kept between sheets, so its absence means that no job is open. If the painter
    // can't start on the printer, the canvas is dropped again and FAborted makes PrintPages return
    // false; PrintSheet tests the canvas for this reason.
    if (!FCanvas) {
        FCanvas = std::make_unique<TCanvas>(&FPrinter);
        if (!FCanvas->Painter().isActive()) {
            FCanvas.reset();
            FAborted = true;
        }
    } else {
        FPrinter.newPage();
    }
}

// Draws one sheet of the page; AX and AY choose which one when the page is spread over several.
// Orientation, PaperWidth and PaperHeight are read only after PlaceSheet has run for this sheet.
void TPrinterSheets::PrintSheet(int APageIndex, int AX, int AY, bool AEndJob)
{
    if (OnSheet)
        OnSheet(APageIndex);
    TDocPage* Page = FDrawing.Pages()->Page(APageIndex);
    const TLongRect R = PlacedPageRect(*Page, FPlacement);
    // The paper's working fields as the preview leaves them for this sheet.
    const TLongPoint Offset = FPlacement.PlaceSheet(R, AX, AY);
    BeginSheet();
    if (!FCanvas)
        return;
    const TPrinterPixelGeometry G = ReadPrinterPixelGeometry(FPrinter);
    const TPixelMargins M = PixelMarginsOf(G);
    const bool Turned = FPlacement.Orientation == poLandscape;
    QPainter& Painter = FCanvas->Painter();
    // The painter lives as long as the job, so the turn of an earlier landscape sheet would
    // otherwise carry over to this one.
    Painter.resetTransform();
    if (Turned) {
        // The landscape sheet turned by 90 degrees against the clock onto the upright paper:
        // its top edge runs up the paper's left edge, its corner at the paper's lower left.
        Painter.translate(-M.Left, std::max(G.PhysWidth, G.PhysHeight) - M.Top);
        Painter.rotate(-90);
    }
    // Millimetres per pixel along the sheet's width and height (turned, the paper's height and
    // width).
    const double PpmX = 25.4 / std::max(1, Turned ? G.PpiY : G.PpiX);
    const double PpmY = 25.4 / std::max(1, Turned ? G.PpiX : G.PpiY);

    // Screen aids stay on screen.
    const TSwitchSaver<bool> NoScreenMarkers(ShowMarkers, false);
    TDrawControl DC(FCanvas.get(), FCanvas.get());
    DC.SetBackColor(TColor(0xFFFFFF));
    DC.ArcResHigh();
    DC.SetMinPenWidths(FPlacement.Paper.MinLinePenWidth, FPlacement.Paper.MinTextPenWidth);
    DC.InitDrawingTools();
    DC.SetPrinting(true);
    DC.SetFullExclConcat(FDrawing.FullExclConcat());
    if (FPlacement.Paper.AltKvnFontNo > 0)
        DC.SetAltKvnFontNo(FPlacement.Paper.AltKvnFontNo);
    Page->SetDrawControl(&DC, d_XY);
    const Integer SizeX = FPlacement.PaperWidth, SizeY = FPlacement.PaperHeight;
    DC.SetScale(Page->Scale());
    DC.SetDocScale(FPlacement.PrintScale);
    // Sizes are in micrometres and PpmX * 1000 is micrometres per pixel. At 600 pixels per inch a
    // width of 210000 gives 210000 / 42.33 = 4961 pixels, so the last pixel is 4960.
    DC.SetParms(TRect{0, 0, RoundI(SizeX / (PpmX * 1000)) - 1, RoundI(SizeY / (PpmY * 1000)) - 1},
                TLongPoint{SizeX, SizeY}, true, false);
    // The paper's corner is the origin, not the printable area's (turned, the transform starts
    // at the paper's corner already).
    DC.SetDocOffset(Turned ? Offset
                           : TLongPoint{Offset.X - RoundI(M.Left * PpmX * 1000),
                                        Offset.Y + RoundI(M.Top * PpmY * 1000)});
    DC.LayControl = FLayControl;
    DC.SetUseOriginalColors(true);
    if (!FColored)
        DC.SetColorsBlack();
    // Page() counts from 0 but SetPageIndex from 1, hence the + 1. The printed page is made
    // current while it is drawn, and the old index is put back afterwards.
    const int OldPage = FDrawing.PageIndex();
    FDrawing.SetPageIndex(APageIndex + 1);
    Page->SetPrintedTimeIfUsed(DateTimeToFileDate(Now()));
    // Where the job is a PDF, its texts stay text to find and copy: gathered by a pass that
    // draws nothing (all clipped), then written in the paper's colour under the drawing. The
    // chain of a PostScript queue drops invisible text, but keeps this.
    if (FPrinter.paintEngine() && FPrinter.paintEngine()->type() == QPaintEngine::Pdf) {
        std::vector<TDrawnText> Texts;
        DC.SetOnTextDrawn([&Texts](const TDrawnText& T) {
            if (HasVisibleCharacters(T.Text))
                Texts.push_back(T);
        });
        Painter.save();
        Painter.setClipRect(QRect(0, 0, 0, 0));
        Page->Draw(&DC);
        Painter.restore();
        // The callback holds a reference to Texts, which ends with this block, so it has to be
        // removed before the real drawing pass below.
        DC.SetOnTextDrawn({});
        for (const TDrawnText& T : Texts)
            DrawInvisibleText(Painter, T, QColor(Qt::white));
    }
    Page->Draw(&DC);
    FDrawing.SetPageIndex(OldPage);
    DC.ArcResLow();
    ++FSheets;
    ++FPlacement.SheetCounter;
    if (AEndJob)
        EndJob();
}

// Switches the placement to fitted and returns the page's new sheet layout. The earlier placement
// is saved only if none is held yet, so a second call before MultiSheetPageDone can't overwrite it
// with the fitted one.
TSheets TPrinterSheets::FitToPaper(int APageIndex, const TSheets&)
{
    if (!FBeforeFit)
        FBeforeFit = std::make_unique<TPrintPlacement>(FPlacement);
    FPlacement.FitToPaper();
    return FPlacement.SheetsFor(PlacedPageRect(*FDrawing.Pages()->Page(APageIndex), FPlacement));
}

// Undoes FitToPaper once the page is done, and does nothing if the page was not fitted. Just the
// three scaling choices are put back, because copying the whole saved placement would also turn
// back SheetCounter.
void TPrinterSheets::MultiSheetPageDone()
{
    if (!FBeforeFit)
        return;
    FPlacement.AutoScaling = FBeforeFit->AutoScaling;
    FPlacement.ScaleToPaperSize = FBeforeFit->ScaleToPaperSize;
    FPlacement.CenterDrawing = FBeforeFit->CenterDrawing;
    FBeforeFit.reset();
}

// Brings out an empty sheet that counts like a printed one.
void TPrinterSheets::PrintBlankSheet()
{
    BeginSheet();
    ++FSheets;
    ++FPlacement.SheetCounter;
}

// Destroying the canvas ends its painter, and with it the print job. Calling this with no job open
// does nothing, so PrintSheet, PrintPages and the destructor can all call it.
void TPrinterSheets::EndJob()
{
    FCanvas.reset();
}

String PrintJobName(const TDrawing& ADrawing)
{
    // Only the last extension is dropped: "plan.v2.abc" gives "plan.v2". A drawing without a file
    // name goes by its title.
    const String Name = QFileInfo(ADrawing.FileName).completeBaseName();
    return Name.isEmpty() ? ADrawing.Title() : Name;
}

// Takes the placement by value, so the counter and fitting changes of a run don't reach the
// caller. Returns true if at least one sheet was counted and the job could be opened.
bool PrintPages(TDrawing& ADrawing, const std::vector<int>& APages, TPrintPlacement P,
                const TLayControl& ALayControl, const TPrintJobOptions& AOptions)
{
    QPrinter& Printer = CurrentPrinter();
    // The queue shows the job under the project's name.
    Printer.setDocName(PrintJobName(ADrawing));
    SetDrawingTextOptions(&ADrawing);
    P.Printer = PrinterAreaOf(ReadPrinterPixelGeometry(Printer), poPortrait);
    P.SheetCounter = 0;
    // One entry per page of the drawing, in page order. The order of APages therefore has no
    // effect, a duplicate selects its page once, and an index outside the drawing is skipped.
    std::vector<TRunPage> Run(std::size_t(ADrawing.Pages()->Count()));
    for (const int i : APages) {
        if (i < 0 || std::size_t(i) >= Run.size())
            continue;
        TRunPage& R = Run[std::size_t(i)];
        TDocPage* Page = ADrawing.Pages()->Page(i);
        R.Selected = true;
        R.Blank = Page->Empty();
        // The sheets are counted on a copy, so P stays as it was for the next page, while the
        // out-of-range flag is set in P itself and the message isn't repeated.
        R.Sheets = TPrintPlacement(P).SheetsFor(PlacedPageRect(*Page, P));
    }
    TRunOptions O;
    O.Reversed = P.Paper.ReversedPrintOut;
    O.Copies = std::max(1, AOptions.Copies);
    // The copies are left to the printer only if it can both copy and collate. Otherwise its own
    // count is set to 1 and the number goes to the run through O.Copies alone, so copies are not
    // multiplied twice.
    O.PrinterCopies = PrinterCanCopy() && PrinterCanCollate();
    O.AskMultiSheet = AOptions.AskMultiSheet;
    if (O.PrinterCopies) {
        Printer.setCopyCount(O.Copies);
        SetPrinterCollate(AOptions.Collate);
    } else {
        Printer.setCopyCount(1);
    }
    TPrinterSheets Sheets(Printer, ADrawing, P, ALayControl, P.Paper.ColoredDrawing);
    Sheets.OnSheet = AOptions.OnSheet;
    int Counter = 0;
    RunPrintPasses(Run, O, Sheets, Counter);
    Sheets.EndJob();
    // The printer object is shared, so a count left here would carry over to later jobs.
    Printer.setCopyCount(1);
    return Sheets.SheetsPrinted() > 0 && !Sheets.Aborted();
}

bool PrintPages(TDrawing& ADrawing, const std::vector<int>& APages, const TPrinterSection& ASection,
                const TLayControl& ALayControl, const TPrintJobOptions& AOptions)
{
    return PrintPages(ADrawing, APages, PlacementOf(ASection), ALayControl, AOptions);
}

// Draws a frame along the edge of the printable area, a diagonal from its corner, and the four
// margins in micrometres. A margin of 100 pixels at 600 pixels per inch reads 4233um. Returns
// false if the printer can't be opened or the job can't be finished.
bool PrintTestPage()
{
    QPrinter& Printer = CurrentPrinter();
    Printer.setPageOrientation(QPageLayout::Portrait);
    const TPrinterPixelGeometry G = ReadPrinterPixelGeometry(Printer);
    const TPixelMargins M = PixelMarginsOf(G);
    QPainter P;
    if (!P.begin(&Printer))
        return false;
    P.setPen(QPen(Qt::black, 0));
    const int Pw = G.HorzRes - 1, Q = G.VertRes - 1;
    const QPoint Path[] = {{0, 0}, {Pw, 0}, {Pw, Q}, {0, Q}, {0, 0}, {500, 500}};
    P.drawPolyline(Path, int(std::size(Path)));
    const double Px = 25.4 / std::max(1, G.PpiX), Py = 25.4 / std::max(1, G.PpiY);
    auto Margin = [](int ATextNo, Integer APixels, double AScale) {
        return GetLanguageText(Word(ATextNo)) + QStringLiteral(": ") +
               QString::number(RoundI(APixels * AScale * 1000)) + QStringLiteral("um");
    };
    QFont F = P.font();
    F.setPointSize(12);
    P.setFont(F);
    P.drawText(Pw / 2 - 100, 250, Margin(549, M.Top, Py));
    P.drawText(250, Q / 2, Margin(551, M.Left, Px));
    P.drawText(Pw / 2 - 100, (Q / 3) * 2, Margin(552, M.Right, Px));
    P.drawText(Pw / 2 - 100, (Q / 4) * 3, Margin(550, M.Bottom, Py));
    return P.end();
}
