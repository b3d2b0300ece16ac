/*
 * Checks the print arithmetic and the sheet order without a printer. The placement tests fill a
 * TPrintPlacement or a printer area by hand and compare scale, orientation, margins and offsets
 * with worked numbers, where lengths are thousandths of a millimetre. The run tests describe pages
 * as TRunPage values and pass them to RunPrintPasses, which calls back into a TRecorder. Its text
 * log then shows the order of sheets, blanks and job ends in one comparison. Several tests reuse
 * one placement from step to step, so their statements depend on order.
 */
#include "printing/PrintPlacement.h"
#include "printing/PrintRun.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Takes left, bottom, right, top, with Top the larger y because the origin is at the bottom.
// Filling the fields by name keeps the calls independent of their order in TLongRect.
TLongRect PageRect(Integer L, Integer B, Integer R, Integer T)
{
    TLongRect X;
    X.Left = L;
    X.Bottom = B;
    X.Right = R;
    X.Top = T;
    return X;
}

// Sets only the printable area, 198 x 285 mm. Paper and margins keep their defaults, which the
// expectations below show as 210 x 297 mm upright with 20 mm on the left and 5 mm on the other
// sides.
TPrintPlacement A4Printer()
{
    TPrintPlacement P;
    P.Printer.Width = 198000;
    P.Printer.Height = 285000;
    return P;
}

// Records the run as text: "p<page>:<x>,<y>" per sheet, "+" when it ends the job, "blank", "end".
class TRecorder : public IPrintSheets {
public:
    void PrintSheet(int APage, int AX, int AY, bool AEnd) override
    {
        Log << QStringLiteral("p%1:%2,%3%4").arg(APage).arg(AX).arg(AY).arg(AEnd ? "+" : "");
        // The sheet is logged before the abort is raised, so AbortAfter = 1 still leaves one sheet
        // in the log. The limit counts log entries of all kinds, but is tested only here; 0 means
        // no abort.
        if (AbortAfter > 0 && Log.size() >= AbortAfter)
            Abort = true;
    }
    void PrintBlankSheet() override { Log << QStringLiteral("blank"); }
    void EndJob() override { Log << QStringLiteral("end"); }
    bool Aborted() const override { return Abort; }
    TSheets FitToPaper(int APage, const TSheets&) override
    {
        Log << QStringLiteral("fit p%1").arg(APage);
        // The default TSheets stands for a single sheet, so a fitted page goes on as one
        // PrintSheet call at 0,0.
        return {};
    }
    void MultiSheetPageDone() override { Log << QStringLiteral("done"); }
    QStringList Log;
    int AbortAfter = 0;
    bool Abort = false;
};

TRunOptions Options(bool AReversed, int ACopies, bool APrinterCopies)
{
    TRunOptions O;
    O.Reversed = AReversed;
    O.Copies = ACopies;
    O.PrinterCopies = APrinterCopies;
    return O;
}

std::vector<TRunPage> Pages(std::initializer_list<TRunPage> P)
{
    return P;
}
TRunPage Page(bool ASelected = true, bool ABlank = false, bool AChapter = false,
              TSheets ASheets = {})
{
    TRunPage P;
    P.Selected = ASelected;
    P.Blank = ABlank;
    P.ChapterApart = AChapter;
    P.Sheets = ASheets;
    return P;
}

} // namespace

TEST(PrintPlacement, SheetsAndOrientationAtAFixedScale)
{
    TPrintPlacement P = A4Printer();
    P.ScaleToPaperSize = true;
    P.CenterDrawing = false;
    // 420 x 190 mm from the page origin: portrait needs 3 sheets, landscape 2.
    const TSheets S = P.SheetsFor(PageRect(0, 0, 420000, 190000));
    EXPECT_EQ(P.Orientation, poLandscape);
    EXPECT_EQ(S.X, 2);
    EXPECT_EQ(S.Y, 1);
    // Equal counts keep the orientation the placement had.
    for (const TPaperOrientation Was : {poPortrait, poLandscape}) {
        // Set anew for both rounds because SheetsFor may write Orientation; 100 x 100 mm takes one
        // sheet both ways, so neither wins.
        P.Orientation = Was;
        EXPECT_EQ(P.SheetsFor(PageRect(0, 0, 100000, 100000)).Count(), 1);
        EXPECT_EQ(P.Orientation, Was);
    }
    // Fitted scaling or zoom print: always one sheet.
    P.ScaleToPaperSize = false;
    EXPECT_EQ(P.SheetsFor(PageRect(0, 0, 900000, 900000)).Count(), 1);
}

TEST(PrintPlacement, AutoScaleNeverEnlargesBeyondThePaperScale)
{
    TPrintPlacement P = A4Printer();
    P.SetPaperOrientation(poPortrait);
    struct TCase {
        double PaperScale;
        TLongRect Page;
        double Expected;
    };
    // The 50 mm page would fit 3.7 times into the 185 mm between the margins, so PaperScale acts
    // as the upper limit. The 370 mm page is limited by its width to 0.5.
    const TCase Cases[] = {
        {1.0, PageRect(0, 0, 50000, 50000), 1.0},              // a small page stays at 1
        {0.5, PageRect(0, 0, 50000, 50000), 0.5},              // and at a smaller fixed scale
        {1.0, PageRect(0, 0, 370000, 0), 185000.0 / 370000.0}, // height 0 counts as 1
    };
    for (const TCase& C : Cases) {
        P.PaperScale = C.PaperScale;
        P.UpdatePrintScale(C.Page);
        EXPECT_DOUBLE_EQ(P.PrintScale, C.Expected) << C.PaperScale;
    }
    // Without automatic scaling PaperScale is taken as it is, whatever the page size.
    P.AutoScaling = false;
    P.PaperScale = 2;
    P.UpdatePrintScale(PageRect(0, 0, 1, 1));
    EXPECT_DOUBLE_EQ(P.PrintScale, 2);
}

TEST(PrintPlacement, LandscapeTurnsTheMarginsAndMirroringFollowsTheSheets)
{
    TPrintPlacement P = A4Printer();
    P.SetPaperOrientation(poLandscape);
    EXPECT_EQ(P.PaperWidth, 297000);
    EXPECT_EQ(P.PaperHeight, 210000);
    EXPECT_EQ(P.TopMargin, 20000); // the upright left (binding) margin
    EXPECT_EQ(P.RightMargin, 5000);
    P.SetPaperOrientation(poPortrait);
    P.MirrorEven = true;
    P.SheetCounter = 0;
    P.SetMirrorMargin();
    EXPECT_EQ(P.LeftMargin, 20000); // the first sheet is not mirrored
    P.SheetCounter = 1;
    // Called again after the counter changes, since the swap of left and right depends on it:
    // 20000 and 5000 change places for the second sheet.
    P.SetMirrorMargin();
    EXPECT_EQ(P.LeftMargin, 5000);
    EXPECT_EQ(P.RightMargin, 20000);
}

TEST(PrintPlacement, AutomaticOrientationAndCentring)
{
    TPrintPlacement P = A4Printer();
    P.ChooseOrientation(PageRect(0, 0, 420000, 297000));
    EXPECT_EQ(P.Orientation, poLandscape);
    P.ChooseOrientation(PageRect(0, 0, 100000, 200000));
    EXPECT_EQ(P.Orientation, poPortrait);
    // A 100 x 100 mm drawing at 1:1 in the middle of the inner box of an upright A4.
    P.AutoScaling = false;
    // Relies on the upright orientation chosen just above. The page's own corner is subtracted, so
    // that the drawing and not the origin is centred: X = 20000 + 42500 - 10000 = 52500, Y = 5000
    // + 93500 - 10000 = 88500.
    const TLongPoint O = P.PlaceSheet(PageRect(10000, 10000, 110000, 110000), 0, 0);
    EXPECT_EQ(O.X, 20000 + (185000 - 100000) / 2 - 10000);
    EXPECT_EQ(O.Y, 5000 + (287000 - 100000) / 2 - 10000);
}

TEST(PrintPlacement, PrinterAreaInWholeMillimetres)
{
    TPrinterPixelGeometry G;
    G.PpiX = G.PpiY = 600;
    G.OffsetX = G.OffsetY = 100;
    G.HorzRes = 4800;
    G.VertRes = 6800;
    G.PhysWidth = 4960;
    G.PhysHeight = 7016;
    // Sizes round down and margins round up, so the result does not claim more printable area than
    // the pixels give: 4800 / 600 x 25.4 = 203.2 becomes 203 mm. Landscape exchanges width and
    // height of the same reading.
    const TPrinterArea A = PrinterAreaOf(G, poPortrait);
    EXPECT_EQ(A.Width, 203000);    // 203.2 mm
    EXPECT_EQ(A.Height, 287000);   // 287.86 mm
    EXPECT_EQ(A.LeftMargin, 4500); // 4.233 mm up to the next half millimetre
    EXPECT_EQ(PrinterAreaOf(G, poLandscape).Width, 287000);
}

TEST(PrintRun, OrderJobEndsAndChapterSheets)
{
    const TSheets Two{2, 1};
    struct TCase {
        const char* Name;
        std::vector<TRunPage> Pages;
        TRunOptions Options;
        QStringList Expected;
    };
    // A "+" marks the last sheet of the last pass; a separate "end" appears only when no sheet
    // could carry it. In the chapter case one sheet precedes p1, so a blank fills its back, and
    // another fills the back of p1 before p2. With printer copies the pages are sent once,
    // whatever the count.
    const TCase Cases[] = {
        {"reverse order ends with the first page",
         Pages({Page(), Page(), Page()}),
         Options(true, 1, false),
         {"p2:0,0", "p1:0,0", "p0:0,0+"}},
        {"a two-sheet last page in one job",
         Pages({Page(), Page(false), Page(true, false, false, Two)}),
         TRunOptions(),
         {"p0:0,0", "p2:0,0", "p2:1,0+", "done"}},
        {"a duplex chapter page after an odd count between blank sheets",
         Pages({Page(), Page(true, false, true), Page()}),
         TRunOptions(),
         {"p0:0,0", "blank", "p1:0,0", "blank", "p2:0,0+"}},
        {"copies by passes",
         Pages({Page(), Page()}),
         Options(false, 2, false),
         {"p0:0,0", "p1:0,0", "p0:0,0", "p1:0,0+"}},
        {"copies by the printer",
         Pages({Page(), Page()}),
         Options(false, 3, true),
         {"p0:0,0", "p1:0,0+"}},
        {"a blank last page: the job still ends",
         Pages({Page(), Page(true, true)}),
         TRunOptions(),
         {"p0:0,0", "end"}},
    };
    for (const TCase& C : Cases) {
        TRecorder R;
        // Starts at a value other than 0 to show that the run resets the counter.
        int Counter = 7;
        RunPrintPasses(C.Pages, C.Options, R, Counter);
        EXPECT_EQ(R.Log, C.Expected) << C.Name;
        EXPECT_EQ(Counter, 0) << C.Name;
    }
}

TEST(PrintRun, AnAbortStopsTheRunAndEndsTheJob)
{
    TRecorder R;
    R.AbortAfter = 1;
    int Counter = 0;
    RunPrintPasses(Pages({Page(), Page(), Page()}), Options(false, 2, false), R, Counter);
    // The job end was not known when p0 was sent, so it follows as a separate call, and the second
    // pass does not start.
    EXPECT_EQ(R.Log, QStringList({"p0:0,0", "end"}));
}

// The question before a page of several sheets: asked again on the next such page unless the
// answer was to stop, which ends the run (and its job) before that page.
TEST(PrintRun, TheMultiSheetQuestion)
{
    const TSheets Two{2, 1};
    struct TCase {
        TMultiSheetAnswer Answer;
        QStringList Expected;
        int Asked;
    };
    // Continue and ask-user give the same log here. The scaled answer calls FitToPaper first and
    // prints one sheet, yet still reports "done". Stop on the first page leaves just the job end.
    const TCase Cases[] = {
        {pr_Continue, {"p0:0,0", "p0:1,0", "done", "p1:0,0", "p2:0,0", "p2:1,0+", "done"}, 2},
        {pr_AskUser, {"p0:0,0", "p0:1,0", "done", "p1:0,0", "p2:0,0", "p2:1,0+", "done"}, 2},
        {pr_ContinueScaled, {"fit p0", "p0:0,0", "done", "p1:0,0", "fit p2", "p2:0,0+", "done"}, 2},
        {pr_Stop, {"end"}, 1},
    };
    for (const TCase& C : Cases) {
        TRecorder R;
        int Asked = 0;
        TRunOptions O;
        // The captured locals outlive the callback's use, as RunPrintPasses returns within the
        // same loop round. The count is 2 x 1 sheets.
        O.AskMultiSheet = [&](int, int ACount) {
            EXPECT_EQ(ACount, 2);
            ++Asked;
            return C.Answer;
        };
        int Counter = 0;
        RunPrintPasses(
            Pages({Page(true, false, false, Two), Page(), Page(true, false, false, Two)}), O, R,
            Counter);
        EXPECT_EQ(R.Log, C.Expected) << C.Answer;
        EXPECT_EQ(Asked, C.Asked) << C.Answer;
    }
}

TEST(PrintPlacement, PaperOfThePrinterAndItsLabel)
{
    TPrinterArea A;
    A.Width = 198000;
    A.Height = 285000;
    A.LeftMargin = A.RightMargin = 6000;
    A.TopMargin = 5500;
    A.BottomMargin = 6500;
    Integer W = 0, H = 0;
    // Paper is the area plus its margins: 198000 + 6000 + 6000 = 210000 and 285000 + 5500 + 6500 =
    // 297000.
    PaperOfPrinter(A, W, H);
    EXPECT_EQ(W, 210000);
    EXPECT_EQ(H, 297000);
    // An area read wider than high still gives the upright paper.
    std::swap(A.Width, A.Height);
    // Cleared so that the first call's results cannot satisfy the second check. Both margin pairs
    // add up to 12000, so swapping the area alone gives the same two sides.
    W = H = 0;
    PaperOfPrinter(A, W, H);
    EXPECT_EQ(W, 210000);
    EXPECT_EQ(H, 297000);
    EXPECT_EQ(PaperSizeText(210000, 297000, true), QStringLiteral("8.267717 x 11.692913 in"));
    // Millimetres are cut, not rounded: 210999 shows as 210.
    EXPECT_EQ(PaperSizeText(210999, 297000, false), QStringLiteral("210 x 297 mm"));
}

TEST(PrintPlacement, ZoomPrintScaleAndOffset)
{
    struct TCase {
        TLongRect Zoom;
        bool Placed;
        double Scale;
        Integer X, Y;
    };
    // A 400 x 280 mm drawing, a page 280 mm high on paper 210 mm wide.
    const TLongRect Drawing = PageRect(0, 0, 400000, 280000);
    // The zoom window is 100 of 400 mm wide, so 4 x 210 / 280 = 3, and the offsets are its left
    // and bottom times -3. A left edge of 0 or below, or a window without width, is refused.
    const TCase Cases[] = {
        // A quarter of the drawing: 4 x, then by 280 / 210.
        {PageRect(100000, 70000, 200000, 140000), true, 3.0, -300000, -210000},
        {PageRect(0, 70000, 200000, 140000), false, 0.5, 7, 8},
        {PageRect(-5, 70000, 200000, 140000), false, 0.5, 7, 8},
        {PageRect(100000, 70000, 100000, 140000), false, 0.5, 7, 8},
    };
    for (const TCase& C : Cases) {
        // Preset values show that a refused zoom leaves scale and offsets untouched.
        double Scale = 0.5;
        Integer X = 7, Y = 8;
        EXPECT_EQ(ZoomPlacement(C.Zoom, Drawing, 280000, 210000, Scale, X, Y), C.Placed)
            << C.Zoom.Left;
        EXPECT_DOUBLE_EQ(Scale, C.Scale) << C.Zoom.Left;
        EXPECT_EQ(X, C.X) << C.Zoom.Left;
        EXPECT_EQ(Y, C.Y) << C.Zoom.Left;
    }
}
