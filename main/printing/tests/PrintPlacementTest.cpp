#include "printing/PrintPlacement.h"
#include "printing/PrintRun.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

TLongRect PageRect(Integer L, Integer B, Integer R, Integer T)
{
    TLongRect X;
    X.Left = L;
    X.Bottom = B;
    X.Right = R;
    X.Top = T;
    return X;
}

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
        if (AbortAfter > 0 && Log.size() >= AbortAfter)
            Abort = true;
    }
    void PrintBlankSheet() override { Log << QStringLiteral("blank"); }
    void EndJob() override { Log << QStringLiteral("end"); }
    bool Aborted() const override { return Abort; }
    QStringList Log;
    int AbortAfter = 0;
    bool Abort = false;
};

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
    const TCase Cases[] = {
        {"reverse order ends with the first page",
         Pages({Page(), Page(), Page()}),
         {true, 1, false},
         {"p2:0,0", "p1:0,0", "p0:0,0+"}},
        {"a two-sheet last page in one job",
         Pages({Page(), Page(false), Page(true, false, false, Two)}),
         {},
         {"p0:0,0", "p2:0,0", "p2:1,0+"}},
        {"a duplex chapter page after an odd count between blank sheets",
         Pages({Page(), Page(true, false, true), Page()}),
         {},
         {"p0:0,0", "blank", "p1:0,0", "blank", "p2:0,0+"}},
        {"copies by passes",
         Pages({Page(), Page()}),
         {false, 2, false},
         {"p0:0,0", "p1:0,0", "p0:0,0", "p1:0,0+"}},
        {"copies by the printer", Pages({Page(), Page()}), {false, 3, true}, {"p0:0,0", "p1:0,0+"}},
        {"a blank last page: the job still ends",
         Pages({Page(), Page(true, true)}),
         {},
         {"p0:0,0", "end"}},
    };
    for (const TCase& C : Cases) {
        TRecorder R;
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
    RunPrintPasses(Pages({Page(), Page(), Page()}), {false, 2, false}, R, Counter);
    EXPECT_EQ(R.Log, QStringList({"p0:0,0", "end"}));
}
