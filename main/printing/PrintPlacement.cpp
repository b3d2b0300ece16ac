/*
 * Computes where a page lands on paper, as a scale plus an offset for each sheet. PlacementOf
 * copies a printer section's settings, and PlaceSheet then runs the steps: orientation, sheet
 * count, turned paper, scale, mirroring and offset. The steps pass their results on through the
 * working fields, so their order matters. The free functions cover the printer's own area, zoom
 * printing and texts about the paper.
 */
#include "printing/PrintPlacement.h"

#include "foundation/Language.h"

#include <algorithm>
#include <cmath>

namespace {

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
Integer RoundI(double V)
{
    return Integer(std::nearbyint(V));
}

// Rounds the quotient up and never returns less than one sheet: 500000 over 198000 gives 3, and an
// empty page still takes 1.
int CeilDiv(Int64 A, Int64 B)
{
    if (B <= 0)
        return 1;
    return std::max<int>(1, int((A + B - 1) / B));
}

} // namespace

TPrinterArea PrinterAreaOf(const TPrinterPixelGeometry& G, TPaperOrientation AOrientation)
{
    TPrinterArea A;
    // Without a usable resolution the default area is returned, and the pixel scales stay 0.
    if (G.PpiX <= 0 || G.PpiY <= 0)
        return A;
    A.PixelXScale = 25.4 / G.PpiX;
    A.PixelYScale = 25.4 / G.PpiY;
    // The cast drops the fraction of a millimetre before the multiplication: 4760 pixels at 600
    // per inch are 201.5 mm and give 201000.
    const Integer H = Integer(G.VertRes * A.PixelYScale) * 1000;
    const Integer W = Integer(G.HorzRes * A.PixelXScale) * 1000;
    if (AOrientation == poLandscape) {
        A.Width = std::max(H, W);
        A.Height = std::min(H, W);
    } else {
        A.Height = std::max(H, W);
        A.Width = std::min(H, W);
    }
    const TPixelMargins M = PixelMarginsOf(G);
    A.LeftMargin = RoundUpHalfMillimetre(RoundI(M.Left * A.PixelXScale * 1000));
    A.RightMargin = RoundUpHalfMillimetre(RoundI(M.Right * A.PixelXScale * 1000));
    A.TopMargin = RoundUpHalfMillimetre(RoundI(M.Top * A.PixelYScale * 1000));
    A.BottomMargin = RoundUpHalfMillimetre(RoundI(M.Bottom * A.PixelYScale * 1000));
    return A;
}

// Reloads all working sizes and margins from Paper, which also undoes a mirror swap left by the
// sheet before. For landscape at 90 the upright paper's top margin becomes the right one, the
// bottom the left, the left the top and the right the bottom.
void TPrintPlacement::SetPaperOrientation(TPaperOrientation AOrientation, Integer AAngle)
{
    const TPrinterSection& U = Paper;
    if (AOrientation == poPortrait) {
        PaperWidth = U.PaperWidth;
        PaperHeight = U.PaperHeight;
        LeftMargin = U.PaperLeftMargin;
        RightMargin = U.PaperRightMargin;
        TopMargin = U.PaperTopMargin;
        BottomMargin = U.PaperBottomMargin;
        return;
    }
    PaperHeight = U.PaperWidth;
    PaperWidth = U.PaperHeight;
    RightMargin = U.PaperTopMargin;
    LeftMargin = U.PaperBottomMargin;
    TopMargin = U.PaperLeftMargin;
    BottomMargin = U.PaperRightMargin;
    if (AAngle == 270) {
        RightMargin = U.PaperBottomMargin;
        LeftMargin = U.PaperTopMargin;
    }
}

// An upright paper of 210000 by 297000 with equal margins and a page of 420000 by 297000 differ in
// direction, so the result is landscape. Without AutoOrientation the preset value stays.
void TPrintPlacement::ChooseOrientation(const TLongRect& R)
{
    if (!AutoOrientation)
        return;
    const Int64 BoxW = Int64(Paper.PaperWidth) - Paper.PaperLeftMargin - Paper.PaperRightMargin;
    const Int64 BoxH = Int64(Paper.PaperHeight) - Paper.PaperTopMargin - Paper.PaperBottomMargin;
    const bool PaperWide = BoxW >= BoxH;
    const bool PageWide = Int64(R.Right) - R.Left > Int64(R.Top) - R.Bottom;
    Orientation = PaperWide != PageWide ? poLandscape : poPortrait;
}

// Reads the working paper size and margins, so SetPaperOrientation must have run. An inner box of
// 198000 by 285000 and a page of 396000 by 285000 give min(1.0, 0.5) = 0.5. A side of length zero
// counts as 1 to avoid dividing by zero.
void TPrintPlacement::UpdatePrintScale(const TLongRect& R)
{
    if (!AutoScaling) {
        PrintScale = PaperScale;
        return;
    }
    auto Span = [](Int64 D) { return D == 0 ? 1.0 : double(D); };
    const double Auto =
        std::min((double(PaperHeight) - TopMargin - BottomMargin) / Span(Int64(R.Top) - R.Bottom),
                 (double(PaperWidth) - LeftMargin - RightMargin) / Span(Int64(R.Right) - R.Left));
    PrintScale = Auto == 0 ? 1.0 : std::min(Auto, PaperScale);
}

// Tries the page on both directions of the printable area and prefers the one with fewer sheets.
// On 198000 by 285000, a page of 280000 by 190000 at scale 1 needs 2 by 1 sheets upright but only
// one sideways, so Orientation turns to landscape. Fitted and zoom prints return a single sheet at
// once.
TSheets TPrintPlacement::SheetsFor(const TLongRect& R)
{
    if (ZoomPrint || !ScaleToPaperSize)
        return {};
    // The printer's area in portrait: Width is the short side.
    const Int64 PW = std::min(Printer.Width, Printer.Height);
    const Int64 PH = std::max(Printer.Width, Printer.Height);
    Int64 W, H;
    if (CenterDrawing) {
        W = RoundI(PaperScale * (double(R.Right) - R.Left));
        H = RoundI((double(R.Top) - R.Bottom) * PaperScale);
    } else {
        // Without centring, the page is measured from the document origin and not from its own
        // left and bottom edges, since the space before it is printed too.
        W = RoundI(R.Right * PaperScale);
        H = RoundI(R.Top * PaperScale);
    }
    const TSheets Portrait{CeilDiv(W, PW), CeilDiv(H, PH)};
    const TSheets Landscape{CeilDiv(W, PH), CeilDiv(H, PW)};
    if (Landscape.Count() < Portrait.Count()) {
        Orientation = poLandscape;
        return Landscape;
    }
    if (Landscape.Count() != Portrait.Count())
        Orientation = poPortrait;
    return Portrait;
}

TLongPoint TPrintPlacement::CenterOffset(const TLongRect& R, const TSheets& S) const
{
    const bool Landscape = Orientation == poLandscape;
    const Int64 PrW = Landscape ? std::max(Printer.Width, Printer.Height)
                                : std::min(Printer.Width, Printer.Height);
    const Int64 PrH = Landscape ? std::min(Printer.Width, Printer.Height)
                                : std::max(Printer.Width, Printer.Height);
    // Sheets advance by the printable size, and the last one counts as full paper: two columns of
    // 198000 on paper 210000 wide span 408000.
    const Int64 TotalH = Int64(S.Y - 1) * PrH + PaperHeight;
    const Int64 TotalW = Int64(S.X - 1) * PrW + PaperWidth;
    const double L = R.Left * PrintScale, Rt = R.Right * PrintScale;
    const double B = R.Bottom * PrintScale, T = R.Top * PrintScale;
    const double InnerW = double(TotalW) - LeftMargin - RightMargin;
    const double InnerH = double(TotalH) - TopMargin - BottomMargin;
    const Int64 Dx = Int64((InnerW - (Rt - L)) / 2), Dy = Int64((InnerH - (T - B)) / 2);
    // Subtracting the scaled left and bottom edges brings a page that does not start at the origin
    // to the margin plus half the free space.
    return TLongPoint{Integer(LeftMargin + Dx - Int64(std::nearbyint(L))),
                      Integer(BottomMargin + Dy - Int64(std::nearbyint(B)))};
}

// SheetCounter holds the sheets already output, so a count of 1 means that the second, even sheet
// is next.
bool TPrintPlacement::MirrorMargins() const
{
    return (MirrorEven && SheetCounter % 2 == 1) || (MirrorOdd && SheetCounter % 2 == 0);
}

// Each call swaps again, so it may run only once after SetPaperOrientation. In landscape the
// upright paper's left and right margins sit at top and bottom, hence the other pair.
void TPrintPlacement::SetMirrorMargin()
{
    if (!MirrorMargins())
        return;
    if (Orientation == poPortrait)
        std::swap(LeftMargin, RightMargin);
    else
        std::swap(TopMargin, BottomMargin);
}

// Clearing ScaleToPaperSize makes SheetsFor return one sheet, and AutoScaling lets
// UpdatePrintScale shrink the page to it.
void TPrintPlacement::FitToPaper()
{
    AutoScaling = true;
    ScaleToPaperSize = false;
    CenterDrawing = true;
}

TLongPoint TPrintPlacement::PlaceSheet(const TLongRect& R, int AX, int AY)
{
    ChooseOrientation(R);
    const TSheets S = SheetsFor(R);
    // SheetsFor may still have turned Orientation, so the paper is turned only now; the scale then
    // needs the turned margins.
    SetPaperOrientation(Orientation);
    UpdatePrintScale(R);
    SetMirrorMargin();
    TLongPoint Offset;
    if (CenterDrawing) {
        Offset = CenterOffset(R, S);
    } else {
        Offset = TLongPoint{Paper.PaperOffsetX, Paper.PaperOffsetY};
        // The margins are already swapped here, so their difference is the shift: an upright left
        // of 20000 and right of 10000 move the drawing by -10000.
        if (MirrorMargins()) {
            if (Orientation == poPortrait)
                Offset.X = Paper.PaperOffsetX + LeftMargin - RightMargin;
            else
                Offset.Y = Paper.PaperOffsetY + BottomMargin - TopMargin;
        }
    }
    const bool Landscape = Orientation == poLandscape;
    const Integer PrW = Landscape ? std::max(Printer.Width, Printer.Height)
                                  : std::min(Printer.Width, Printer.Height);
    const Integer PrH = Landscape ? std::min(Printer.Width, Printer.Height)
                                  : std::max(Printer.Width, Printer.Height);
    // Each further column or row moves the document back by one printable size, so its next strip
    // falls on the sheet.
    Offset.X -= PrW * AX;
    Offset.Y -= PrH * AY;
    return Offset;
}

// Printer is not set here and keeps its default area until the caller fills it. Fitting and fixed
// scale with several sheets exclude each other, so one flag gives both.
TPrintPlacement PlacementOf(const TPrinterSection& S)
{
    TPrintPlacement P;
    P.Paper = S;
    P.Orientation = S.PaperIsPortrait ? poPortrait : poLandscape;
    P.AutoOrientation = S.AutoOrientation;
    P.AutoScaling = S.AutoScale;
    P.ScaleToPaperSize = !S.AutoScale;
    P.CenterDrawing = S.CenterDrawing;
    P.MirrorEven = S.MirrorEvenPage;
    P.MirrorOdd = S.MirrorOddPage;
    P.PaperScale = S.PaperScale;
    return P;
}

// An area that is wider than high is turned upright first: 285000 by 198000 with margins of 6000
// gives a paper of 210000 by 297000.
void PaperOfPrinter(const TPrinterArea& A, Integer& AWidth, Integer& AHeight)
{
    if (A.Width < A.Height) {
        AHeight = A.Height + A.TopMargin + A.BottomMargin;
        AWidth = A.Width + A.LeftMargin + A.RightMargin;
    } else {
        AWidth = A.Height + A.LeftMargin + A.RightMargin;
        AHeight = A.Width + A.TopMargin + A.BottomMargin;
    }
}

// An inch is 25400 units, so 215900 shows as 8.500000. The millimetre form cuts fractions off:
// 209900 shows as 209.
String PaperSizeText(Integer AWidth, Integer AHeight, bool AInch)
{
    if (AInch)
        return QStringLiteral("%1 x %2 in")
            .arg(AWidth / 25400.0, 0, 'f', 6)
            .arg(AHeight / 25400.0, 0, 'f', 6);
    return QStringLiteral("%1 x %2 mm").arg(AWidth / 1000).arg(AHeight / 1000);
}

bool ZoomPlacement(const TLongRect& Z, const TLongRect& R, Integer APageHeight, Integer APaperWidth,
                   double& AScale, Integer& AOffsetX, Integer& AOffsetY)
{
    if (Z.Left <= 0 || Int64(Z.Right) - Z.Left <= 0)
        return false;
    auto Span = [](Int64 D) { return D == 0 ? 1.0 : double(D); };
    // The smaller ratio lets the zoom rectangle fit both ways. If it has half the page's width and
    // height, the ratio is 2; page height 297000 over paper width 210000 then brings it down to
    // about 1.41.
    double Scale = std::min(double(Int64(R.Right) - R.Left) / Span(Int64(Z.Right) - Z.Left),
                            double(Int64(R.Top) - R.Bottom) / Span(Int64(Z.Top) - Z.Bottom));
    if (APageHeight != 0 && APaperWidth != 0)
        Scale /= double(APageHeight) / APaperWidth;
    if (Scale == 0)
        Scale = 1;
    AScale = Scale;
    AOffsetX = -RoundI(Z.Left * Scale);
    AOffsetY = -RoundI(Z.Bottom * Scale);
    return true;
}

String PaperMarginWarning(const TPrinterSection& P, const TPrinterArea& A)
{
    String W;
    const std::pair<bool, int> Sides[] = {{P.PaperTopMargin < A.TopMargin, 549},
                                          {P.PaperBottomMargin < A.BottomMargin, 550},
                                          {P.PaperLeftMargin < A.LeftMargin, 551},
                                          {P.PaperRightMargin < A.RightMargin, 552}};
    // A margin equal to the printer's is accepted, and the names follow the order of the table.
    for (const auto& [Smaller, Text] : Sides)
        if (Smaller)
            W += u' ' + GetLanguageText(Word(Text));
    return W;
}
