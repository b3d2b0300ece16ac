// How the chosen view is mapped onto the host page: unit conversion, scale, placement on a
// paper format and the clip window.

#include "KvnContext.h"
#include "KvnUnits.h"

#include "platform/rtl/SysUtils.h"
#include "plugins/base/ToolLanguage.h"

#include "libraries/automation/abi/AllSafe.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace dxfimport {

namespace {

// The largest whole length that still fits 32 bits after the conversion by 1000: 2147483000
// against 2147483647.
constexpr double Limit = 2147483;

// Sizes and margins are in thousandths of a millimetre. The searches below take the first row that
// fits, so smaller sheets have to stand before larger ones.
const TPaperFormat PaperFormats[] = {
    {"", 0, 0, {0, 0, 0, 0}},
    {"A4v|ISOA", 210000, 297000, {20000, 5000, 5000, 5000}},
    {"A4|ISOA", 297000, 210000, {5000, 5000, 5000, 20000}},
    {"A3|ISOA", 420000, 297000, {25000, 10000, 10000, 10000}},
};

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2, 3.5 gives 4.
double Nearest(double AValue)
{
    return std::nearbyint(AValue);
}

} // namespace

bool OwnApplication(TAppId A)
{
    return A == ap_Korvane || A == ap_Akia || A == ap_Elprocad || A == ap_Eplan;
}

const TPaperFormat& PaperFormat(int AIndex)
{
    // The first row of the table answers to PaperFormatLow, so AIndex is not a plain array index
    // and must lie between PaperFormatLow and PaperFormatHigh.
    return PaperFormats[AIndex - PaperFormatLow];
}

String FindPaperFormatName(double AWidth, double AHeight)
{
    for (int I = PaperFormatLow; I <= PaperFormatHigh; ++I) {
        const TPaperFormat& F = PaperFormat(I);
        // One millimetre of excess is tolerated on each axis: 298000 by 210000 still counts as
        // landscape A4. The first row, of size 0, takes extents up to 1000 and returns its empty
        // name, which reads like no match.
        if (AWidth <= F.Width + 1000 && AHeight <= F.Height + 1000)
            return QString::fromLatin1(F.Name);
    }
    return {};
}

namespace {

bool FrameHolds(const TPaperFormat& AFormat, double AWidth, double AHeight)
{
    const TPaperMargins& M = AFormat.Margins;
    return AWidth <= AFormat.Width - M.Left - M.Right &&
           AHeight <= AFormat.Height - M.Bottom - M.Top;
}

} // namespace

// Compares sizes only, as if the drawing could be moved freely inside the margins; -1 when no
// frame is large enough.
int FindFramingFormat(double AWidth, double AHeight)
{
    for (int I = 0; I <= PaperFormatHigh; ++I)
        if (FrameHolds(PaperFormat(I), AWidth, AHeight))
            return I;
    return -1;
}

// Unlike FindFramingFormat, this tests where the edges lie: a small drawing that reaches into a
// margin does not fit, however much room is left.
String FindFramingFormatName(double ALeft, double ABottom, double ARight, double ATop)
{
    for (int I = 0; I <= PaperFormatHigh; ++I) {
        const TPaperFormat& F = PaperFormat(I);
        const TPaperMargins& M = F.Margins;
        if (ALeft >= M.Left && ABottom >= M.Bottom && ARight <= F.Width - M.Right &&
            ATop <= F.Height - M.Top)
            return QString::fromLatin1(F.Name);
    }
    return {};
}

// Tests against the bare sheet, with neither margins nor the tolerance of FindPaperFormatName.
int FindPaperFormat(int AWidth, int AHeight)
{
    for (int I = PaperFormatLow; I <= PaperFormatHigh; ++I) {
        const TPaperFormat& F = PaperFormat(I);
        if (AWidth <= F.Width && AHeight <= F.Height)
            return I;
    }
    return -1;
}

double NiceScale(double AScale)
{
    if (AScale >= 1)
        return AScale;
    // Makes the denominator a multiple of 20, or of 50 from 100 on, and larger than 1 / AScale, so
    // what fitted at AScale still fits. 0.3 gives 3 + 1 = 4 and so 1/20; 0.01 gives 101 and so
    // 1/150.
    double N = Nearest(1 / AScale) + 1;
    N = N < 100 ? (std::floor(N / 20) + 1) * 20 : (std::floor(N / 50) + 1) * 50;
    return 1 / N;
}

kvn::KvnPtr<kvn::IKvnLine> AddRectangleLine(const kvn::KvnPtr<kvn::IKvnFigure>& AFigure,
                                            const TKvnPoint3DEx& ACorner1,
                                            const TKvnPoint3DEx& ACorner2, int ALineStyle, int APen)
{
    const kvn::safe::IKvnLine Line(
        kvn::safe::IKvnLines(kvn::safe::IKvnFigure(AFigure).Get_Lines()).Add());
    const TKvnPoint3DEx &A = ACorner1, &B = ACorner2;
    // Five points for four corners: the last repeats the first to close the outline. The corners'
    // Z is dropped.
    for (const auto& [X, Y] : {std::pair{A.X, B.Y}, {B.X, B.Y}, {B.X, A.Y}, {A.X, A.Y}, {A.X, B.Y}})
        Line.AddPoint(X, Y, 0);
    Line.Set_PenColor(APen);
    Line.Set_LineStyle(ALineStyle);
    return Line.Ptr();
}

kvn::KvnPtr<kvn::IKvnLine> AddClipRectBox(const kvn::KvnPtr<kvn::IKvnFigure>& AFigure,
                                          const TOdPoint3D& AMin, const TOdPoint3D& AMax,
                                          int ALineStyle, int APen)
{
    const TKvnPoint3DEx A = TKvnUnits::ConvertPoint3D(AMin), B = TKvnUnits::ConvertPoint3D(AMax);
    // A dashed side longer than 32 bits of host units cannot be drawn: the first repaint (a
    // layer set by the import) failed, and the whole import with it.
    constexpr int64_t Widest = std::numeric_limits<int32_t>::max();
    // Subtracted in 64 bits, since the distance between two 32-bit coordinates can itself exceed
    // 32 bits.
    if (std::abs(int64_t(B.X) - A.X) > Widest || std::abs(int64_t(B.Y) - A.Y) > Widest)
        throw EImportDWGError(QStringLiteral("The clip window is too large to be shown"));
    return AddRectangleLine(AFigure, A, B, ALineStyle, APen);
}

// The factor is a share of the box's own size added on each side; a negative one draws the box
// inside. The corners come by value because they are changed here.
kvn::KvnPtr<kvn::IKvnLine> AddClipRectGutterBox(const kvn::KvnPtr<kvn::IKvnFigure>& AFigure,
                                                TOdPoint3D AMin, TOdPoint3D AMax, double AFactor,
                                                int ALineStyle, int APen)
{
    const double DX = std::abs(AMax.X - AMin.X) * AFactor;
    const double DY = std::abs(AMax.Y - AMin.Y) * AFactor;
    AMin.X -= DX;
    AMin.Y -= DY;
    AMax.X += DX;
    AMax.Y += DY;
    return AddClipRectBox(AFigure, AMin, AMax, ALineStyle, APen);
}

// The order matters: the first step sets the scale, offset and clip window, the view scale is
// worked out from that scale, the page placement needs both, and the boxes are drawn from the
// window after it has been shifted.
void TGiContext::CalcAdjustedMapping(const TView& AUserView, double& ADrawingScale)
{
    ADrawingScale = 1;
    InitAdjustedMapping(AUserView);
    TInTheProcessAdjustedMapping& Adj = FMapping->AdjustedMapping();
    if (DecodedAsAppID() != ap_Acad)
        Adj.NoClipping = true;
    ADrawingScale = GetViewScale(AUserView, Adj.Scale * FMapping->MapFileData()->ImportScale,
                                 FMapping->MapFileData()->PageScaleLimit);
    AdjustOffsetToPage(IsPagePlacementForced(AUserView), AUserView, ADrawingScale);
    AddClipRectBoxes();
    SetPageHeaderScale(ADrawingScale);
}

void TGiContext::AddClipRectBoxes()
{
    // The boxes only show the window; an import never fails for them.
    if (!FKvnDrawing)
        return;
    try {
        const TInTheProcessAdjustedMapping& Adj = FMapping->AdjustedMapping();
        const TOdPoint3D Min = TOdPoint3D::From(Adj.ClipRectMin);
        const TOdPoint3D Max = TOdPoint3D::From(Adj.ClipRectMax);
        const kvn::safe::IKvnPages Pages(kvn::safe::IKvnDrawing(FKvnDrawing).Get_Pages());
        const auto Page = Pages.Get_Item(0).Query<kvn::IKvnFigure>();
        BoxClipRect = AddClipRectBox(Page, Min, Max, 6, 1);
        // A view from 0 to 100 has a clip window from -5 to 105 at scale 1; 5% of those 110 taken
        // off each side leaves 0.5 to 99.5, close to the view itself.
        BoxClipRectGutter = AddClipRectGutterBox(Page, Min, Max, -0.05, 6, 1);
    } catch (const std::exception&) {
        BoxClipRect = {};
        BoxClipRectGutter = {};
    }
}

void TGiContext::InitAdjustedMapping(const TView& AView)
{
    TInTheProcessAdjustedMapping& Adj = FMapping->AdjustedMapping();
    Adj.Scale = 1;
    Adj.IsViewDrawingExtents =
        AView.Kind == vkDrawingExtents || AView.Kind == vkCalculatedDrawingExtents;
    const TOdPoint2D Min{AView.Rect.Left, AView.Rect.Bottom};
    const TOdPoint2D Max{AView.Rect.Right, AView.Rect.Top};
    double S = 1;
    const double ImportScale = FMapping->MapFileData()->ImportScale;
    // An import scale set in the mapping file replaces the unit conversion, and further down it
    // also suppresses the proposal of a larger scale.
    if (ImportScale == 1)
        ApplyUnitConversion(S, DetectedAppID(), DecodedAsAppID(), AView);
    LimitAndRecommendScale(S, Min, Max, ImportScale != 1);
    // Brings the view's lower left corner to the origin. Offset and Scale must both be set before
    // SetClipRect, which reads them.
    Adj.Offset = {-AView.Rect.Left, -AView.Rect.Bottom, 0};
    Adj.Scale = S;
    SetClipRect(Min, Max);
}

void TGiContext::ApplyUnitConversion(double& AScale, TAppId ADetected, TAppId ADecoded,
                                     const TView& AView)
{
    const String& Units = FMapping->MapFileData()->AcadUnits;
    if (Units.isEmpty() && (OwnApplication(ADetected) || OwnApplication(ADecoded)))
        return;
    // A units name in the mapping file goes first; one that yields 0 falls back to what the
    // drawing says.
    int U = Units.isEmpty() ? 0 : ParseUnitsName(Units);
    if (U == 0)
        U = GetDrawingUnits(AView);
    // 2 stands for inches, so a length of 10 becomes 254 millimetres; other units are left
    // unscaled.
    if (U != 2)
        return;
    AScale *= 25.4;
    if (LogLevel() >= 1 && OnWarning)
        OnWarning(QStringLiteral("Scaled (paper unit conversion)"));
}

// Gives 2 for inches and 1 otherwise. In the MEASUREMENT variable 0 means imperial units; without
// a document or the variable the result is 1, and nothing is converted.
int TGiContext::GetDrawingUnits(const TView& AView) const
{
    if (AView.Kind == vkOther || !FMapping->MapFileData()->UseMeasurementToDetermineUnits)
        return AView.PaperUnits == 0 ? 2 : 1;
    const QVariant M =
        FDocument ? FDocument->GetVariable(QStringLiteral("MEASUREMENT")) : QVariant();
    return M.isValid() && M.toInt() == 0 ? 2 : 1;
}

void TGiContext::LimitAndRecommendScale(double& AScale, const TOdPoint2D& AMin,
                                        const TOdPoint2D& AMax, bool AImportScaleSet)
{
    const double S0 = AScale;
    double W = 0, H = 0, M = 0;
    const auto Measure = [&] {
        W = (AMax.X - AMin.X) * AScale;
        H = (AMax.Y - AMin.Y) * AScale;
        M = W / 10;
    };
    Measure();
    bool Changed = false;
    // The scaled extent is multiplied by the scale once more: the check counts it twice.
    if ((W + M) * AScale > Limit) {
        // At scale 1 a width of 3000000 plus its tenth is 3300000, over the limit; the ratio 0.65
        // becomes 1/20, and the width drops to 150000.
        AScale = NiceScale(Limit / (W + M));
        Measure();
        Changed = true;
    }
    if ((H + M) * AScale > Limit) {
        AScale = NiceScale(Limit / (H + M));
        W = (AMax.X - AMin.X) * AScale;
        H = (AMax.Y - AMin.Y) * AScale;
        Changed = true;
    }
    // The text names how many times smaller the drawing got, 20 in the case of 1 to 1/20, with
    // three significant digits.
    if (Changed && OnWarning)
        OnWarning(
            Format(TlGetLanguageText(40002).replace(QStringLiteral("%g"), QStringLiteral("%.3g")),
                   {TVarRec(S0 / AScale)}));
    // Only a drawing below 105 in both directions gets a proposal, and its shorter side decides:
    // 20 by 10 gives 210 / 10 = 21, rounded to 20. From a shorter side of 42 on the tens round to
    // 0, the block factor of at least 1 takes over, and at exactly 1 nobody is asked.
    if (W < 105 && H < 105 && !AImportScaleSet) {
        AScale = H <= W ? 210 / H : 210 / W;
        AScale = 10 * Nearest(AScale / 10);
        AScale = std::max(AScale, GetMaxBlockScaleFactor());
        AScale = NiceScale(AScale);
        if (AScale != 1)
            AScale =
                OnPrompt(TlGetLanguageText(53058),
                         Format(TlGetLanguageText(43150), {TVarRec(FloatToStr(AScale))}), AScale);
    }
    // Applies to the prompt's answer too, so zero or a negative number cannot reach the divisions
    // that follow.
    if (AScale < 0.001)
        AScale = 0.001;
}

// Looks only at inserts placed directly in model space, not at those nested in blocks; at least 1.
double TGiContext::GetMaxBlockScaleFactor() const
{
    double Result = 1;
    if (!FDocument)
        return Result;
    const TDxfSourceBlock& Model = FDocument->ModelSpace();
    for (int I = 0; I < Model.Count(); ++I)
        if (const auto* Insert = std::get_if<TInsertData>(&Model.Item(I).Db().Data))
            Result = std::max({Result, Insert->xscale, Insert->yscale});
    return Result;
}

// Widens the view by 5% on each side, then shifts and scales it. A view from 100 to 300 with
// offset -100 and scale 1 gives -10 to 210. The clamp to Limit keeps the later conversion to host
// units within 32 bits.
void TGiContext::SetClipRect(const TOdPoint2D& AMin, const TOdPoint2D& AMax)
{
    TInTheProcessAdjustedMapping& Adj = FMapping->AdjustedMapping();
    const double MX = 0.05 * std::abs(AMax.X - AMin.X);
    const double MY = 0.05 * std::abs(AMax.Y - AMin.Y);
    const double F = FMapping->MapFileData()->ImportScale, K = Adj.Scale;
    const TPoint3DDouble O = Adj.Offset;
    Adj.ClipRectMin = {std::max(F * (AMin.X - MX + O.X) * K, -Limit),
                       std::max(F * (AMin.Y - MY + O.Y) * K, -Limit), -1000000};
    Adj.ClipRectMax = {std::min(F * (AMax.X + MX + O.X) * K, Limit),
                       std::min(F * (AMax.Y + MY + O.Y) * K, Limit), 1000000};
}

double TGiContext::GetViewScale(const TView& AView, double AAdjustedScale, double ALimit) const
{
    double R = AView.Scale;
    // A view scale of 0 means that the scale is to be fitted to the paper.
    if (R == 0)
        R = CalcFitToPaperScale(AView, AAdjustedScale);
    R = std::min(R, 1.0);
    if (R < 1.0 / 3500)
        R = 1.0 / 3500;
    // Applied last, so the mapping file's limit wins over both the cap of 1 and the floor of
    // 1/3500.
    return std::max(R, ALimit);
}

double TGiContext::CalcFitToPaperScale(const TView& AView, double AAdjustedScale) const
{
    if (!FDocument || FDocument->ModelSpace().Count() == 0)
        return 1;
    const double W = (AView.Rect.Right - AView.Rect.Left) * AAdjustedScale;
    const double H = (AView.Rect.Top - AView.Rect.Bottom) * AAdjustedScale;
    if (W > 0 && W < Limit && H > 0 && H < Limit) {
        // Another program's drawing goes inside a frame, not only on the sheet: the margins
        // hold the page's title block.
        const bool Own = OwnDrawing();
        const auto Fits = [Own](double AW, double AH) {
            return Own ? !FindPaperFormatName(AW * 1000, AH * 1000).isEmpty()
                       : FindFramingFormat(AW * 1000, AH * 1000) >= 0;
        };
        if (Fits(W, H))
            return 1;
        // Takes the first ratio that fits, from 1:2 on, with 1:25 replaced by 1:25.4. An own
        // drawing of 500 by 300 is too large at 1:1; at 1:2 it measures 285 by 190 with the
        // allowance and fits landscape A4.
        for (int J = 2; J <= 1500; ++J) {
            const double Q = J == 25 ? 1 / 25.4 : 1.0 / J;
            const double PW = W * Q + (Own ? 35 : 0), PH = H * Q + (Own ? 40 : 0);
            if (PW < Limit && PH < Limit && Fits(PW, PH))
                return Q;
        }
    }
    // Reached for an empty or oversized extent and when no ratio fits. The limits lie just under
    // landscape A3: a width of 1000000 gives a denominator of about 2381, which NiceScale makes
    // 2400.
    double Q = 1;
    if (W > 419.95)
        Q = 419.95 / W;
    if (H * Q > 296.98)
        Q = 296.98 / H;
    return NiceScale(Q);
}

bool TGiContext::OwnDrawing() const
{
    return OwnApplication(DetectedAppID()) || OwnApplication(DecodedAsAppID());
}

bool TGiContext::IsPagePlacementForced(const TView& AView) const
{
    return AView.Kind == vkOther || DecodedAsAppID() == ap_Akia;
}

void TGiContext::AdjustOffsetToPage(bool AForce, const TView& AView, double AScale)
{
    TInTheProcessAdjustedMapping& Adj = FMapping->AdjustedMapping();
    // Another program's view from its origin is placed too: left there it lies on the sheet's
    // edge, outside the frame.
    if (Adj.Offset.X == 0 && Adj.Offset.Y == 0 && Adj.Offset.Z == 0 && !AForce && OwnDrawing())
        return;
    const double Factor = Adj.Scale * FMapping->MapFileData()->ImportScale;
    const TOdPoint2D D = CalcPagePlacement(AView, Adj.Offset, 2.5, AScale, Factor);
    // False only for an offset above 0 and below the placement, both before the page's scale. One
    // such axis is enough to leave the whole view where it is, unless the view is the drawing's
    // extents or placement is forced.
    const auto AxisFits = [&](double AOffset, double APage) {
        return AOffset <= 0 || APage / AScale <= AOffset || AForce;
    };
    const bool Extents = AView.Kind == vkDrawingExtents || AView.Kind == vkCalculatedDrawingExtents;
    if (!Extents && !(AxisFits(Adj.Offset.X, D.X) && AxisFits(Adj.Offset.Y, D.Y)))
        return;
    // The placement is in millimetres on paper, the offset in drawing units, and the clip window
    // already holds Factor. With AScale 0.5, Factor 2 and D.X 20 the offset grows by 20 and the
    // window by 40, which is 20 on paper again.
    const double T = std::max(AScale * Factor, 1e-7);
    const TPoint3DDouble Delta{D.X / T, D.Y / T, 0};
    Adj.Offset = {Adj.Offset.X + Delta.X, Adj.Offset.Y + Delta.Y, Adj.Offset.Z};
    for (TPoint3DDouble* P : {&Adj.ClipRectMin, &Adj.ClipRectMax}) {
        P->X += Delta.X * Factor;
        P->Y += Delta.Y * Factor;
    }
}

TOdPoint2D TGiContext::CalcPagePlacement(const TView& AView, const TPoint3DDouble& AOffset,
                                         double AGrid, double AScale, double AFactor) const
{
    TOdPoint2D D;
    if (AView.Rect.Left == 2147483647.0)
        return D;
    // On paper: the drawing's units times the import's factor, at the page's scale. A reversed
    // rectangle gives a negative size; it is kept within 32 bits as well.
    const auto Size = [S = AScale * AFactor](double AExtent) {
        return int(std::trunc(std::clamp(AExtent * S * 1000, -2147483648.0, 2147483647.0)));
    };
    const int W = Size(AView.Rect.Right - AView.Rect.Left);
    const int H = Size(AView.Rect.Top - AView.Rect.Bottom);
    // A sheet whose frame holds the drawing is preferred; failing that, one that holds it without
    // regard to margins. With neither, only the snap to the grid is left.
    int I = FindFramingFormat(W, H);
    if (I < 0)
        I = FindPaperFormat(W, H);
    // How the snap rounds: up from the low margin, down from the high one, else to the nearest.
    enum {
        RoundUp,
        RoundDown,
        RoundNearest
    } RoundX = RoundNearest, RoundY = RoundNearest;
    if (I >= 0) {
        const TPaperFormat& F = PaperFormat(I);
        const auto Place = [](int AExtent, int APaper, int ALow, int AHigh, auto& ARound) {
            // On a paper of 297000 with margins 20000 and 5000, an extent of 272000 starts at the
            // low margin, one of 280000 keeps only the high margin and starts at 12000, and one of
            // 295000 is centred at 1000.
            if (AExtent <= APaper - ALow - AHigh) {
                ARound = RoundUp;
                return double(ALow);
            }
            if (AExtent < APaper - AHigh) {
                ARound = RoundDown;
                return double(APaper - AHigh - AExtent);
            }
            return double(APaper / 2) - AExtent / 2.0;
        };
        D.X = Place(W, F.Width, F.Margins.Left, F.Margins.Right, RoundX) / 1000;
        D.Y = Place(H, F.Height, F.Margins.Bottom, F.Margins.Top, RoundY) / 1000;
    }
    // The drawing's origin on the page's grid (program units before the page's scale), so its
    // own grid stays the page's; rounded away from the margins.
    const double K = std::max(AScale, 1e-7);
    const auto Snap = [&](double AOffsetAxis, double APlaced, auto ARound) {
        // With grid 2.5, K 0.5, factor 1, offset -101 and placement 20 the origin is at step
        // -24.4; rounding up gives -24 and a placement of 20.5, still clear of the low margin. The
        // 1e-9 keeps floating-point noise from moving an origin on the grid by a whole step.
        const double Origin = (AOffsetAxis * AFactor + APlaced / K) / AGrid;
        const double Steps = ARound == RoundUp     ? std::ceil(Origin - 1e-9)
                             : ARound == RoundDown ? std::floor(Origin + 1e-9)
                                                   : Nearest(Origin);
        return K * (AGrid * Steps - AOffsetAxis * AFactor);
    };
    D.X = Snap(AOffset.X, D.X, RoundX);
    D.Y = Snap(AOffset.Y, D.Y, RoundY);
    return D;
}

void TGiContext::SetPageHeaderScale(double AScale)
{
    // For this application's mapping files the header scale keeps the value it already has.
    if (FMapping->MapFileData()->AppID != ap_Elprocad)
        FMapping->AdjustedMapping().PageHeaderScale = AScale;
}

} // namespace dxfimport
