#include "platform/graphics/Canvas.h"

#include "platform/graphics/BandPool.h"

#include <QFontMetrics>
#include <QPaintEngine>
#include <QRawFont>
#include <QRegion>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <numbers>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

QColor ToQColor(TColor C)
{
    return QColor(GetRValue(C), GetGValue(C), GetBValue(C));
}

TColor FromQColor(const QColor& C)
{
    return RGB(std::uint8_t(C.red()), std::uint8_t(C.green()), std::uint8_t(C.blue()));
}

// ---- TFont

Integer TFont::Height() const
{
    return -Integer(std::lround(double(FSize) * FPixelsPerInch / 72.0));
}

void TFont::SetHeight(Integer V)
{
    SetSize(Integer(std::lround(double(V < 0 ? -V : V) * 72.0 / FPixelsPerInch)));
}

QFont TFont::ToQFont() const
{
    QFont F(FName);
    F.setPixelSize(std::max(1, -Height()));
    F.setBold(FStyle.Contains(fsBold));
    F.setItalic(FStyle.Contains(fsItalic));
    F.setUnderline(FStyle.Contains(fsUnderline));
    F.setStrikeOut(FStyle.Contains(fsStrikeOut));
    // Screen texts must look the same everywhere: no hinting differences between devices.
    F.setStyleStrategy(QFont::NoAntialias);
    return F;
}

// ---- TCanvas

TCanvas::TCanvas(QPaintDevice* ADevice)
    : FDevice(ADevice),
      FImage(ADevice && ADevice->devType() == QInternal::Image ? static_cast<QImage*>(ADevice)
                                                               : nullptr)
{
    // A null image has nothing to paint on: the canvas then draws nothing.
    if (FImage && FImage->isNull()) {
        FImage = nullptr;
        return;
    }
    if (FDevice)
        FPainter.begin(FDevice);
    // The image keeps its size, format and bits while a painter is open on it: the painter
    // writes where it found them when it began.
    if (FImage)
        FArea = TRect{0, 0, FImage->width(), FImage->height()};
    if (FImage && FImage->format() == QImage::Format_RGB32) {
        FRasterBits = reinterpret_cast<QRgb*>(const_cast<uchar*>(FImage->constBits()));
        FRasterStride = FImage->bytesPerLine() / qsizetype(sizeof(QRgb));
        FRasterWidth = FImage->width();
        FRasterHeight = FImage->height();
        SetUpRaster();
    }
    if (FPainter.isActive())
        SetUpPainter();
}

void TCanvas::SetUpRaster()
{
    FThin.FRaster = TCanvasRaster{FRasterBits,   FRasterStride, FRasterWidth,
                                  FRasterHeight, FArea.Left,    FArea.Top};
    // The image's own corner pixel: the area lies inside the image.
    FThin.FCorner = FRasterBits - Int64(FArea.Top) * FRasterStride - FArea.Left;
    FThin.FRight = Int64(FArea.Left) + FRasterWidth;
    FThin.FBottom = Int64(FArea.Top) + FRasterHeight;
}

void TCanvas::SetUpPainter()
{
    FPainter.setRenderHint(QPainter::Antialiasing, false);
    FPainter.setRenderHint(QPainter::TextAntialiasing, false);
    FPainter.setBackgroundMode(Qt::TransparentMode);
    FFont.SetPixelsPerInch(PixelsPerInchY());
}

void TCanvas::TakeToolsOf(const TCanvas& AOther)
{
    const TPen& P = AOther.FPen;
    FPen.SetStyle(P.Style());
    FPen.SetWidth(P.Width());
    FPen.SetColor(P.Color());
    FPen.SetMode(P.Mode());
    FBrush.SetStyle(AOther.FBrush.Style());
    FBrush.SetColor(AOther.FBrush.Color());
    const TFont& F = AOther.FFont;
    FFont.SetName(F.Name());
    FFont.SetSize(F.Size());
    FFont.SetStyle(F.Style());
    FFont.SetColor(F.Color());
    FFont.SetCharset(F.Charset());
    FFont.SetOrientation(F.Orientation());
    FFont.SetPixelsPerInch(F.PixelsPerInch());
    FTextAlign = AOther.FTextAlign;
    FBkMode = AOther.FBkMode;
}

TCanvas::TCanvas(QImage& AImage, const TRect& AArea) : FDevice(nullptr), FImage(nullptr)
{
    const TRect Area{std::max(AArea.Left, 0), std::max(AArea.Top, 0),
                     std::min(AArea.Right, AImage.width()),
                     std::min(AArea.Bottom, AImage.height())};
    if (AImage.format() != QImage::Format_RGB32 || Area.Width() <= 0 || Area.Height() <= 0)
        return;
    // The bits as they are, without a detach: every area canvas writes where the others do.
    uchar* Bits = const_cast<uchar*>(AImage.constBits());
    FAreaImage = std::make_unique<QImage>(Bits, AImage.width(), AImage.height(),
                                          AImage.bytesPerLine(), QImage::Format_RGB32);
    FAreaImage->setDotsPerMeterX(AImage.dotsPerMeterX());
    FAreaImage->setDotsPerMeterY(AImage.dotsPerMeterY());
    FDevice = FImage = FAreaImage.get();
    FArea = Area;
    FPainter.begin(FDevice);
    FPainter.setClipRect(QRect(Area.Left, Area.Top, Area.Width(), Area.Height()));
    FRasterStride = AImage.bytesPerLine() / qsizetype(sizeof(QRgb));
    FRasterBits = reinterpret_cast<QRgb*>(Bits) + Int64(Area.Top) * FRasterStride + Area.Left;
    FRasterWidth = Area.Width();
    FRasterHeight = Area.Height();
    SetUpRaster();
    SetUpPainter();
}

TCanvas::~TCanvas()
{
    if (FPainter.isActive())
        FPainter.end();
}

Integer TCanvas::PixelsPerInchX() const
{
    return FDevice ? FDevice->logicalDpiX() : 96;
}

Integer TCanvas::PixelsPerInchY() const
{
    return FDevice ? FDevice->logicalDpiY() : 96;
}

TRect TCanvas::ClipRect() const
{
    if (!FDevice)
        return TRect{};
    if (FAreaImage)
        return FArea;
    return TRect{0, 0, FDevice->width(), FDevice->height()};
}

static Qt::PenStyle QtPenStyle(TPenStyle S)
{
    switch (S) {
    case psDash:
        return Qt::DashLine;
    case psDot:
        return Qt::DotLine;
    case psDashDot:
        return Qt::DashDotLine;
    case psDashDotDot:
        return Qt::DashDotDotLine;
    case psClear:
        return Qt::NoPen;
    default:
        return Qt::SolidLine;
    }
}

static Qt::BrushStyle QtBrushStyle(TBrushStyle S)
{
    switch (S) {
    case bsClear:
        return Qt::NoBrush;
    case bsHorizontal:
        return Qt::HorPattern;
    case bsVertical:
        return Qt::VerPattern;
    case bsFDiagonal:
        return Qt::FDiagPattern;
    case bsBDiagonal:
        return Qt::BDiagPattern;
    case bsCross:
        return Qt::CrossPattern;
    case bsDiagCross:
        return Qt::DiagCrossPattern;
    default:
        return Qt::SolidPattern;
    }
}

void TCanvas::ApplyMode(TPenMode Mode)
{
    QPainter::CompositionMode M = QPainter::CompositionMode_SourceOver;
    if (SupportsRasterOps()) {
        switch (Mode) {
        case pmNot:
            M = QPainter::RasterOp_NotDestination;
            break;
        case pmNotCopy:
            M = QPainter::RasterOp_NotSource;
            break;
        case pmMergePenNot:
            M = QPainter::RasterOp_SourceOrNotDestination;
            break;
        case pmMaskPenNot:
            M = QPainter::RasterOp_SourceAndNotDestination;
            break;
        case pmMergeNotPen:
            M = QPainter::RasterOp_NotSourceOrDestination;
            break;
        case pmMaskNotPen:
            M = QPainter::RasterOp_NotSourceAndDestination;
            break;
        case pmMerge:
            M = QPainter::RasterOp_SourceOrDestination;
            break;
        case pmNotMerge:
            M = QPainter::RasterOp_NotSourceAndNotDestination;
            break;
        case pmMask:
            M = QPainter::RasterOp_SourceAndDestination;
            break;
        case pmNotMask:
            M = QPainter::RasterOp_NotSourceOrNotDestination;
            break;
        case pmXor:
            M = QPainter::RasterOp_SourceXorDestination;
            break;
        case pmNotXor:
            M = QPainter::RasterOp_NotSourceXorDestination;
            break;
        default:
            break;
        }
    }
    FPainter.setCompositionMode(M);
    FModeApplied = Mode;
}

bool TCanvas::PrepareDraw(bool WithBrush)
{
    if (!FPainter.isActive() || FPen.Mode() == pmNop)
        return false;
    if (FPenApplied != FPen.Version()) {
        TColor C = FPen.Color();
        if (FPen.Mode() == pmBlack)
            C = clBlack;
        else if (FPen.Mode() == pmWhite)
            C = clWhite;
        QPen P(ToQColor(C));
        P.setStyle(QtPenStyle(FPen.Style()));
        if (FPen.Width() <= 1) {
            P.setWidth(0);
            P.setCapStyle(Qt::FlatCap);
            P.setJoinStyle(Qt::MiterJoin);
        } else {
            P.setWidth(FPen.Width());
            P.setCapStyle(Qt::RoundCap);
            P.setJoinStyle(Qt::RoundJoin);
        }
        FPainter.setPen(P);
        ApplyMode(FPen.Mode());
        FPenApplied = FPen.Version();
        // The brush colour follows the pen for the black and white modes.
        FBrushApplied = 0;
    }
    if (WithBrush && FBrush.Style() > bsClear)
        FPatternFilled = true;
    if (WithBrush && FBrushApplied != FBrush.Version()) {
        TColor C = FBrush.Color();
        if (FPen.Mode() == pmBlack)
            C = clBlack;
        else if (FPen.Mode() == pmWhite)
            C = clWhite;
        FPainter.setBrush(QBrush(ToQColor(C), QtBrushStyle(FBrush.Style())));
        FBrushApplied = FBrush.Version();
    } else if (!WithBrush && FPainter.brush().style() != Qt::NoBrush) {
        FPainter.setBrush(Qt::NoBrush);
        FBrushApplied = 0;
    }
    if (FModeApplied != FPen.Mode())
        ApplyMode(FPen.Mode());
    return true;
}

QPainter& TCanvas::Painter()
{
    if (FTouched)
        FTouched->AddEverything();
    PrepareDraw(true);
    return FPainter;
}

void TTouchedPixels::Add(const QRect& ABox)
{
    if (FEverything || ABox.isEmpty())
        return;
    for (QRect& B : FBoxes)
        if (B.contains(ABox))
            return;
    if (FBoxes.size() < MaxBoxes) {
        FBoxes.push_back(ABox);
        return;
    }
    // Past the few boxes the one that grows least takes it in: pixels far apart (the rulers
    // along two edges of a window) stay in boxes of their own.
    const auto Area = [](const QRect& R) { return qint64(R.width()) * R.height(); };
    QRect* Best = nullptr;
    qint64 Growth = 0;
    for (QRect& B : FBoxes) {
        const qint64 G = Area(B | ABox) - Area(B);
        if (!Best || G < Growth) {
            Best = &B;
            Growth = G;
        }
    }
    *Best |= ABox;
}

QRegion TTouchedPixels::Region(const QRect& AAll) const
{
    if (FEverything)
        return QRegion(AAll);
    QRegion Result;
    for (const QRect& B : FBoxes)
        Result += B & AAll;
    return Result;
}

void TCanvas::TouchBox(Int64 X1, Int64 Y1, Int64 X2, Int64 Y2, bool WithPen)
{
    // Half the pen each way, and a pixel for rounding and the round caps.
    const Int64 Margin = (WithPen ? std::max<Int64>(FPen.Width(), 1) / 2 : 0) + 2;
    const auto Clamp = [](Int64 V) {
        return int(std::clamp<Int64>(V, -(Int64(1) << 30), Int64(1) << 30));
    };
    const Int64 L = std::min(X1, X2) - Margin, R = std::max(X1, X2) + Margin;
    const Int64 T = std::min(Y1, Y2) - Margin, B = std::max(Y1, Y2) + Margin;
    FTouched->Add(QRect(QPoint(Clamp(L), Clamp(T)), QPoint(Clamp(R), Clamp(B))));
}

void TCanvas::TouchPoints(const TPoint* From, const TPoint* Points, Integer Count, bool WithPen)
{
    if (!FTouched || Count < 1)
        return;
    Int64 L = Points[0].X, R = L, T = Points[0].Y, B = T;
    const auto Take = [&](const TPoint& P) {
        L = std::min<Int64>(L, P.X);
        R = std::max<Int64>(R, P.X);
        T = std::min<Int64>(T, P.Y);
        B = std::max<Int64>(B, P.Y);
    };
    for (Integer I = 1; I < Count; ++I)
        Take(Points[I]);
    if (From)
        Take(*From);
    TouchBox(L, T, R, B, WithPen);
}

void TCanvas::LineTo(Integer X, Integer Y)
{
    const TPoint From = FPenPos;
    FPenPos = TPoint{X, Y};
    if (!DrawsWithPen())
        return;
    Touch(From.X, From.Y, X, Y, true);
    if (From.X == X && From.Y == Y) {
        // A wide pen draws a line of no length as a round dot of its width, each pixel once; a
        // thin one draws nothing.
        const Integer W = FPen.Width();
        if (W <= 1 || !PrepareDraw(false))
            return;
        const QColor Color = FPainter.pen().color();
        const double R2 = double(W) * W / 4.0;
        const double Shift = W % 2 ? 0 : 0.5; // even widths centre between pixels
        const Integer Lo = -(W / 2), Hi = (W - 1) / 2;
        auto Inside = [&](Int64 DX, double FY) {
            const double FX = double(DX) + Shift;
            return FX * FX + FY * FY <= R2;
        };
        // Rows and columns outside the device are never inked: a pen wider than the device
        // (a page without size) then costs the device's size, not the pen's.
        Int64 RowLo = Lo, RowHi = Hi, ColLo = Lo, ColHi = Hi;
        if (const QPaintDevice* D = FPainter.device(); D && FPainter.transform().isIdentity()) {
            RowLo = std::max<Int64>(Lo, -Int64(Y) - 1);
            RowHi = std::min<Int64>(Hi, Int64(D->height()) - Y);
            ColLo = std::max<Int64>(Lo, -Int64(X) - 1);
            ColHi = std::min<Int64>(Hi, Int64(D->width()) - X);
        }
        for (Int64 DY = RowLo; DY <= RowHi; ++DY) {
            const double FY = double(DY) + Shift;
            if (FY * FY > R2)
                continue;
            // The span from the root, then nudged so that the pixel test decides its ends.
            const double H = std::sqrt(R2 - FY * FY);
            Int64 Left = std::max<Int64>(Lo, Int64(std::ceil(-H - Shift)));
            Int64 Right = std::min<Int64>(Hi, Int64(std::floor(H - Shift)));
            while (Left > Lo && Inside(Left - 1, FY))
                --Left;
            while (Left <= Right && !Inside(Left, FY))
                ++Left;
            while (Right < Hi && Inside(Right + 1, FY))
                ++Right;
            while (Right >= Left && !Inside(Right, FY))
                --Right;
            Left = std::max(Left, ColLo);
            Right = std::min(Right, ColHi);
            if (Left <= Right)
                FPainter.fillRect(QRect(int(X + Left), int(Y + DY), int(Right - Left + 1), 1),
                                  Color);
        }
        return;
    }
    if (!FastPolyline(&From, &FPenPos, 1) && PrepareDraw(false))
        FPainter.drawLine(From.X, From.Y, X, Y);
}

namespace {

using TRaster = TCanvasRaster;

// A point in the pixels of the area drawn on: the image's point less the area's corner, in 64
// bits so that no point of the image's coordinates overflows.
struct TRasterPoint {
    Int64 X, Y;
};

inline TRasterPoint InArea(const TRaster& R, const TPoint& P)
{
    return TRasterPoint{P.X - R.Left, P.Y - R.Top};
}

// A pen mode's raster operation on one pixel.
template <TPenMode Mode> inline void ApplyPen(QRgb& P, QRgb C)
{
    if constexpr (Mode == pmBlack)
        P = 0xFF000000u;
    else if constexpr (Mode == pmWhite)
        P = 0xFFFFFFFFu;
    else if constexpr (Mode == pmNot)
        P = ~P | 0xFF000000u;
    else if constexpr (Mode == pmNotCopy)
        P = ~C | 0xFF000000u;
    else if constexpr (Mode == pmMerge)
        P |= C;
    else if constexpr (Mode == pmMask)
        P &= C;
    else if constexpr (Mode == pmXor)
        P = (P ^ C) | 0xFF000000u;
    else if constexpr (Mode == pmNotXor)
        P = ~(P ^ C) | 0xFF000000u;
    else
        P = C;
}

// Count pixels from offset At, a major step apart; the minor offset steps as well when the
// remainder Num reaches Den. Whether it does follows no pattern a branch could learn: masks.
template <TPenMode Mode>
inline void WalkPixels(QRgb* Bits, Int64 At, Int64 Count, Int64 Num, Int64 Den, Int64 Step,
                       Int64 MajorStep, Int64 MinorStep, QRgb C)
{
    // Num starts below Den, so an axis-parallel line (Step 0) never steps aside and a diagonal
    // (Step == Den) always does: wires are mostly the former, and a row of them is one run.
    if (Step == 0 && (MajorStep == 1 || MajorStep == -1)) {
        QRgb* Run = Bits + (MajorStep > 0 ? At : At - Count + 1);
        for (Int64 I = 0; I < Count; ++I)
            ApplyPen<Mode>(Run[I], C);
        return;
    }
    if (Step == 0 || Step == Den) {
        const Int64 Stride = Step == 0 ? MajorStep : MajorStep + MinorStep;
        for (; Count > 0; --Count, At += Stride)
            ApplyPen<Mode>(Bits[At], C);
        return;
    }
    for (; Count > 0; --Count) {
        ApplyPen<Mode>(Bits[At], C);
        Num += Step;
        const Int64 Carry = -Int64(Num >= Den);
        Num -= Den & Carry;
        At += MajorStep + (MinorStep & Carry);
    }
}

// The part of a line from A to B that lies inside the image (see WalkLine).
template <TPenMode Mode, typename TP>
[[gnu::noinline]] void WalkClippedLine(const TRaster& R, const TP& A, const TP& B, QRgb C)
{
    // Every pixel lies between the ends on each axis: with both ends past one edge (the strokes
    // of a text that the window's side cuts) nothing is drawn.
    if ((A.X < 0 && B.X < 0) || (A.Y < 0 && B.Y < 0) || (A.X >= R.Width && B.X >= R.Width) ||
        (A.Y >= R.Height && B.Y >= R.Height))
        return;
    const Int64 DX = Int64(B.X) - A.X, DY = Int64(B.Y) - A.Y;
    const Int64 ADX = DX < 0 ? -DX : DX, ADY = DY < 0 ? -DY : DY;
    const bool XMajor = ADX >= ADY;
    const Int64 Major = XMajor ? ADX : ADY, Minor = XMajor ? ADY : ADX;
    const Int64 SMajor = (XMajor ? DX : DY) < 0 ? -1 : 1;
    const Int64 SMinor = (XMajor ? DY : DX) < 0 ? -1 : 1;
    const Int64 MajorStep = XMajor ? SMajor : SMajor * R.Stride;
    const Int64 MinorStep = XMajor ? SMinor * R.Stride : SMinor;
    const Int64 Den = 2 * Major, Step = 2 * Minor;
    const Int64 M0 = XMajor ? A.X : A.Y, N0 = XMajor ? A.Y : A.X;
    const Int64 MSize = XMajor ? R.Width : R.Height;
    const Int64 NSize = XMajor ? R.Height : R.Width;
    // Steps whose major coordinate lies inside the image.
    Int64 I0, I1;
    if (SMajor > 0) {
        I0 = std::max<Int64>(0, -M0);
        I1 = std::min<Int64>(Major - 1, MSize - 1 - M0);
    } else {
        I0 = std::max<Int64>(0, M0 - (MSize - 1));
        I1 = std::min<Int64>(Major - 1, M0);
    }
    if (I0 > I1)
        return;
    // The minor offset of step I0 and the remainder that decides the next minor step. A line
    // from far outside takes billions of steps to get here: 2 x I0 x Minor needs 128 bits.
    Int64 N = N0, Num = Major;
    if (I0 > 0) {
        const __int128 Start = __int128(2) * I0 * Minor + Major;
        N += SMinor * Int64(Start / Den);
        Num = Int64(Start % Den);
    }
    auto InMinor = [NSize](Int64 V) { return V >= 0 && V < NSize; };
    // The minor offset only moves away from the start, so a line whose first and last pixels
    // lie inside the image needs no test per pixel.
    bool Inside = InMinor(N) && InMinor(N0 + SMinor * Minor);
    if (!Inside && InMinor(N)) {
        const __int128 End = __int128(2) * I1 * Minor + Major;
        Inside = InMinor(N0 + SMinor * Int64(End / Den));
    }
    if (Inside) {
        const Int64 M = M0 + SMajor * I0;
        WalkPixels<Mode>(R.Bits, XMajor ? N * R.Stride + M : M * R.Stride + N, I1 - I0 + 1, Num,
                         Den, Step, MajorStep, MinorStep, C);
        return;
    }
    for (Int64 I = I0; I <= I1; ++I) {
        if (InMinor(N)) {
            const Int64 M = M0 + SMajor * I;
            ApplyPen<Mode>(XMajor ? R.Bits[N * R.Stride + M] : R.Bits[M * R.Stride + N], C);
        } else if ((SMinor > 0 && N >= NSize) || (SMinor < 0 && N < 0)) {
            break; // past the far edge: the rest lies outside too
        }
        Num += Step;
        if (Num >= Den) {
            Num -= Den;
            N += SMinor;
        }
    }
}

// Midpoint lines: pixel i of the major axis lies at the minor offset round(i * minor / major),
// ties away from the start; the end pixel is left out. Only the part inside the image is walked.
// TP is the image's TPoint on a canvas over all of it, and TRasterPoint on one over an area.
template <TPenMode Mode, typename TP>
inline void WalkLine(const TRaster& R, const TP& A, const TP& B, QRgb C)
{
    const Int64 DX = Int64(B.X) - A.X, DY = Int64(B.Y) - A.Y;
    const Int64 ADX = DX < 0 ? -DX : DX, ADY = DY < 0 ? -DY : DY;
    const bool XMajor = ADX >= ADY;
    const Int64 Major = XMajor ? ADX : ADY, Minor = XMajor ? ADY : ADX;
    if (Major == 0)
        return;
    // Most lines join two points of the image, and then every pixel between lies in it too.
    auto In = [](Int64 V, Int64 Size) { return std::uint64_t(V) < std::uint64_t(Size); };
    if (!(In(A.X, R.Width) && In(A.Y, R.Height) && In(B.X, R.Width) && In(B.Y, R.Height))) {
        WalkClippedLine<Mode>(R, A, B, C);
        return;
    }
    // Most segments of a text's strokes are one or two pixels long. By the rule a step of one
    // sets its start pixel, and a step of two also the pixel one step on along each axis that
    // moves (the half rounds away from the start): no walk is set up for them.
    if (Major <= 2) {
        QRgb* P = R.Bits + Int64(A.Y) * R.Stride + A.X;
        ApplyPen<Mode>(*P, C);
        if (Major == 2)
            ApplyPen<Mode>(P[((DY > 0) - (DY < 0)) * R.Stride + (DX > 0) - (DX < 0)], C);
        return;
    }
    const Int64 SMajor = (XMajor ? DX : DY) < 0 ? -1 : 1;
    const Int64 SMinor = (XMajor ? DY : DX) < 0 ? -1 : 1;
    const Int64 MajorStep = XMajor ? SMajor : SMajor * R.Stride;
    const Int64 MinorStep = XMajor ? SMinor * R.Stride : SMinor;
    WalkPixels<Mode>(R.Bits, A.Y * R.Stride + A.X, Major, Major, 2 * Major, 2 * Minor, MajorStep,
                     MinorStep, C);
}

// A centre exactly on the rim counts only on the right and bottom side, as for the painter's
// wide lines: odd widths then keep their width.
constexpr double PixelCentre = 0.5 - 1.0 / 1024;

// Half the width of a disc of the given radius about an integer point at each row offset k in
// [-K, K], measured at the row's pixel centres; -HUGE_VAL where the row misses the disc. Pen
// widths repeat from line to line, so the table of the last radius is kept.
struct TDiscRows {
    double Radius = -1;
    Int64 K = 0;
    std::vector<double> Half;
};

constexpr double MaxTableRadius = 1 << 15;

const TDiscRows& DiscRows(double Radius)
{
    thread_local TDiscRows Rows;
    if (Rows.Radius != Radius) {
        // Both ends lie beyond the rim, so clamping a far row onto them reads a miss.
        Rows.K = Int64(std::ceil(Radius)) + 2;
        Rows.Half.assign(size_t(2 * Rows.K + 1), -HUGE_VAL);
        for (Int64 k = -Rows.K; k <= Rows.K; ++k) {
            const double D = double(k) + PixelCentre, H2 = Radius * Radius - D * D;
            if (H2 >= 0)
                Rows.Half[size_t(k + Rows.K)] = std::sqrt(H2);
        }
        Rows.Radius = Radius;
    }
    return Rows;
}

// A wide round-capped line is the set of points within R of the segment AB: the two end discs
// and the band between them. That set is convex, so each row meets it in one span, the hull of
// the pieces' spans. Pixel (X, Y) is inked when its centre lies in the set. Span(Row, First,
// Last) gets each row's pixels inside rows [RowLo, RowHi] and columns [ColLo, ColHi].
template <typename TSpan>
void WideLineSpans(const TRasterPoint& A, const TRasterPoint& B, double Radius, double RowLo,
                   double RowHi, double ColLo, double ColHi, TSpan&& Span)
{
    if (!(Radius >= 0 && Radius < HUGE_VAL))
        return;
    const double AX = double(A.X), AY = double(A.Y), BX = double(B.X), BY = double(B.Y);
    // Wholly left or right of the columns: nothing to ink.
    if (std::max(AX, BX) + Radius < ColLo - 1 || std::min(AX, BX) - Radius > ColHi + 2)
        return;
    const double DX = BX - AX, DY = BY - AY, L2 = DX * DX + DY * DY, L = std::sqrt(L2);
    const double Top = std::max(RowLo, std::floor(std::min(AY, BY) - Radius - 1));
    const double Bottom = std::min(RowHi, std::ceil(std::max(AY, BY) + Radius));
    // A pen far wider than any image (a drawing scaled for a page without size) would need a
    // table of billions of rows; its few visible rows are worked out directly.
    const bool Table = Radius <= MaxTableRadius;
    const TDiscRows* Disc = Table ? &DiscRows(Radius) : nullptr;
    const double* Half = Table ? Disc->Half.data() + Disc->K : nullptr;
    auto HalfAt = [&](Int64 K) {
        if (Table)
            return Half[std::clamp(K, -Disc->K, Disc->K)];
        const double D = double(K) + PixelCentre, H2 = Radius * Radius - D * D;
        return H2 >= 0 ? std::sqrt(H2) : -HUGE_VAL;
    };
    // The band's edges are straight lines in Y: an offset plus a slope times (Y - AY). Dividing
    // once here keeps the rows free of divisions and roots, which dominated short strokes.
    const bool Band = L2 > 0, Slanted = DY != 0, Upright = DX != 0;
    const double InvDY = Slanted ? 1 / DY : 0, InvDX = Upright ? 1 / DX : 0;
    const double BandSlope = DX * InvDY, BandOff = std::abs(Radius * L * InvDY);
    const double PerpSlope = -DY * InvDX, PerpOff = L2 * InvDX;
    for (double Row = Top; Row <= Bottom; ++Row) {
        const Int64 RowA = Int64(Row) - A.Y, RowB = Int64(Row) - B.Y;
        const double HA = HalfAt(RowA), HB = HalfAt(RowB);
        double Lo = std::min(AX - HA, BX - HB), Hi = std::max(AX + HA, BX + HB);
        if (Band) {
            const double DA = double(RowA) + PixelCentre;
            // Within Radius of the line through A and B ...
            double BandLo = -HUGE_VAL, BandHi = HUGE_VAL;
            if (Slanted) {
                const double M = AX + DA * BandSlope;
                BandLo = M - BandOff;
                BandHi = M + BandOff;
            } else if (HA < 0) {
                BandLo = HUGE_VAL;
            }
            // ... and between the perpendiculars through A and B.
            if (Upright) {
                const double X1 = AX + DA * PerpSlope, X2 = X1 + PerpOff;
                BandLo = std::max(BandLo, std::min(X1, X2));
                BandHi = std::min(BandHi, std::max(X1, X2));
            } else if (const double F = DA * DY; F < 0 || F > L2) {
                BandLo = HUGE_VAL;
            }
            if (BandLo <= BandHi) {
                Lo = std::min(Lo, BandLo);
                Hi = std::max(Hi, BandHi);
            }
        }
        if (Lo > Hi)
            continue;
        const double First = std::max(ColLo, std::ceil(Lo - PixelCentre));
        const double Last = std::min(ColHi, std::floor(Hi - PixelCentre));
        if (First <= Last)
            Span(Int64(Row), Int64(First), Int64(Last));
    }
}

template <TPenMode Mode>
void WalkWideLine(const TRaster& R, const TRasterPoint& A, const TRasterPoint& B, double Radius,
                  QRgb C)
{
    WideLineSpans(A, B, Radius, 0, double(R.Height - 1), 0, double(R.Width - 1),
                  [&](Int64 Row, Int64 First, Int64 Last) {
                      QRgb* Line = R.Bits + Row * R.Stride;
                      for (Int64 X = First; X <= Last; ++X)
                          ApplyPen<Mode>(Line[X], C);
                  });
}

// One row's pixels of a cached stroke, relative to its first point.
struct TStrokeRun {
    std::int32_t Row, First, Last;
};

// Texts repeat their strokes: the same glyphs at the same size give the same pixel shapes. A
// short wide polyline's rows are therefore kept, merged, under its point offsets and width, and
// later strokes of that shape only fill them. The rows are translation-invariant because every
// point is a whole pixel.
class TStrokeCache {
public:
    static constexpr Integer MaxPoints = 64;
    static constexpr Integer MaxExtent = 512;

    const std::vector<TStrokeRun>& Runs(const TPoint* Points, Integer Count, double Radius)
    {
        FKey.clear();
        FKey.push_back(std::int32_t(Radius * 2));
        for (Integer i = 1; i < Count; ++i) {
            FKey.push_back(Points[i].X - Points[0].X);
            FKey.push_back(Points[i].Y - Points[0].Y);
        }
        const std::string_view View(reinterpret_cast<const char*>(FKey.data()),
                                    FKey.size() * sizeof(std::int32_t));
        if (auto It = FRuns.find(View); It != FRuns.end())
            return It->second;
        if (FRuns.size() >= MaxEntries)
            FRuns.clear();
        std::vector<TStrokeRun> Rows;
        const TRasterPoint Origin{0, 0};
        constexpr double Far = 1e9;
        auto Collect = [&](Int64 Row, Int64 First, Int64 Last) {
            Rows.push_back({std::int32_t(Row), std::int32_t(First), std::int32_t(Last)});
        };
        for (Integer i = 1; i < Count; ++i) {
            const TRasterPoint A{Int64(Points[i - 1].X) - Points[0].X,
                                 Int64(Points[i - 1].Y) - Points[0].Y};
            const TRasterPoint B{Int64(Points[i].X) - Points[0].X,
                                 Int64(Points[i].Y) - Points[0].Y};
            WideLineSpans(i == 1 ? Origin : A, B, Radius, -Far, Far, -Far, Far, Collect);
        }
        std::sort(Rows.begin(), Rows.end(), [](const TStrokeRun& L, const TStrokeRun& R) {
            return L.Row != R.Row ? L.Row < R.Row : L.First < R.First;
        });
        std::vector<TStrokeRun> Merged;
        for (const TStrokeRun& Run : Rows) {
            if (!Merged.empty() && Merged.back().Row == Run.Row &&
                Run.First <= Merged.back().Last + 1)
                Merged.back().Last = std::max(Merged.back().Last, Run.Last);
            else
                Merged.push_back(Run);
        }
        return FRuns.emplace(std::string(View), std::move(Merged)).first->second;
    }

private:
    static constexpr size_t MaxEntries = 4096;
    std::vector<std::int32_t> FKey;
    struct THash {
        using is_transparent = void;
        size_t operator()(std::string_view V) const { return std::hash<std::string_view>{}(V); }
    };
    std::unordered_map<std::string, std::vector<TStrokeRun>, THash, std::equal_to<>> FRuns;
};

// The least box holding the points (at least one); Right and Bottom are points' own.
TRect BoxOfPoints(const TPoint* Points, Integer Count)
{
    TRect B{Points[0].X, Points[0].Y, Points[0].X, Points[0].Y};
    for (Integer i = 1; i < Count; ++i) {
        B.Left = std::min(B.Left, Points[i].X);
        B.Right = std::max(B.Right, Points[i].X);
        B.Top = std::min(B.Top, Points[i].Y);
        B.Bottom = std::max(B.Bottom, Points[i].Y);
    }
    return B;
}

// Whether a polyline is short enough for the stroke cache.
bool CachedStroke(const TPoint* Points, Integer Count, double Radius)
{
    if (Count < 2 || Count > TStrokeCache::MaxPoints || Radius > TStrokeCache::MaxExtent)
        return false;
    const TRect B = BoxOfPoints(Points, Count);
    return Int64(B.Right) - B.Left <= TStrokeCache::MaxExtent &&
           Int64(B.Bottom) - B.Top <= TStrokeCache::MaxExtent;
}

template <TPenMode Mode>
void FillStroke(const TRaster& R, const TPoint& AFirst, const std::vector<TStrokeRun>& Runs, QRgb C)
{
    const TRasterPoint At = InArea(R, AFirst);
    for (const TStrokeRun& Run : Runs) {
        const Int64 Row = At.Y + Run.Row;
        if (Row < 0 || Row >= R.Height)
            continue;
        const Int64 First = std::max<Int64>(0, At.X + Run.First);
        const Int64 Last = std::min<Int64>(R.Width - 1, At.X + Run.Last);
        QRgb* Line = R.Bits + Row * R.Stride;
        for (Int64 X = First; X <= Last; ++X)
            ApplyPen<Mode>(Line[X], C);
    }
}

using TWideLineWalker = void (*)(const TRaster&, const TRasterPoint&, const TRasterPoint&, double,
                                 QRgb);
using TStrokeFiller = void (*)(const TRaster&, const TPoint&, const std::vector<TStrokeRun>&, QRgb);

// Only modes that give the same pixel when applied twice: the segments' discs overlap.
constexpr TWideLineWalker WideLineWalkers[] = {
    &WalkWideLine<pmBlack>,
    &WalkWideLine<pmWhite>,
    nullptr, // pmNop
    nullptr, // pmNot
    &WalkWideLine<pmCopy>,
    &WalkWideLine<pmNotCopy>,
    nullptr, // pmMergePenNot
    nullptr, // pmMaskPenNot
    nullptr, // pmMergeNotPen
    nullptr, // pmMaskNotPen
    &WalkWideLine<pmMerge>,
    nullptr, // pmNotMerge
    &WalkWideLine<pmMask>,
    nullptr, // pmNotMask
    nullptr, // pmXor
    nullptr, // pmNotXor
};
static_assert(std::size(WideLineWalkers) == pmNotXor + 1);

constexpr TStrokeFiller StrokeFillers[] = {
    &FillStroke<pmBlack>,
    &FillStroke<pmWhite>,
    nullptr, // pmNop
    nullptr, // pmNot
    &FillStroke<pmCopy>,
    &FillStroke<pmNotCopy>,
    nullptr, // pmMergePenNot
    nullptr, // pmMaskPenNot
    nullptr, // pmMergeNotPen
    nullptr, // pmMaskNotPen
    &FillStroke<pmMerge>,
    nullptr, // pmNotMerge
    &FillStroke<pmMask>,
    nullptr, // pmNotMask
    nullptr, // pmXor
    nullptr, // pmNotXor
};
static_assert(std::size(StrokeFillers) == pmNotXor + 1);

// The segments from From (when given) through Points in turn. Texts come as many short
// polylines of a few pixels each, so the walk of a segment is inlined here. Moved: the area drawn
// on does not start at the image's corner, so each point is moved into it; most canvases draw on
// all of their image, and their walk is left as it was.
template <TPenMode Mode, bool Moved>
void WalkPolyline(const TRaster& R, const TPoint* From, const TPoint* Points, Integer Count, QRgb C)
{
    if (Count <= 0)
        return;
    if constexpr (!Moved) {
        if (From)
            WalkLine<Mode>(R, *From, Points[0], C);
        for (Integer i = 1; i < Count; ++i)
            WalkLine<Mode>(R, Points[i - 1], Points[i], C);
        return;
    }
    TRasterPoint Last = InArea(R, Points[0]);
    if (From)
        WalkLine<Mode>(R, InArea(R, *From), Last, C);
    for (Integer i = 1; i < Count; ++i) {
        const TRasterPoint Next = InArea(R, Points[i]);
        WalkLine<Mode>(R, Last, Next, C);
        Last = Next;
    }
}

using TLineWalker = void (*)(const TRaster&, const TPoint*, const TPoint*, Integer, QRgb);

// The walker of each pen mode, in the order of TPenMode; nil where the painter draws.
template <bool Moved>
constexpr TLineWalker LineWalkers[] = {
    &WalkPolyline<pmBlack, Moved>,
    &WalkPolyline<pmWhite, Moved>,
    nullptr, // pmNop
    &WalkPolyline<pmNot, Moved>,
    &WalkPolyline<pmCopy, Moved>,
    &WalkPolyline<pmNotCopy, Moved>,
    nullptr, // pmMergePenNot
    nullptr, // pmMaskPenNot
    nullptr, // pmMergeNotPen
    nullptr, // pmMaskNotPen
    &WalkPolyline<pmMerge, Moved>,
    nullptr, // pmNotMerge
    &WalkPolyline<pmMask, Moved>,
    nullptr, // pmNotMask
    &WalkPolyline<pmXor, Moved>,
    &WalkPolyline<pmNotXor, Moved>,
};
static_assert(std::size(LineWalkers<false>) == pmNotXor + 1);

// Pixels recorded by TCanvas::ThinPixels laid on, in the modes where setting a pixel twice
// equals setting it once (the walk sets the pixels where strokes cross twice).
template <TPenMode Mode>
void StampPixels(QRgb* At, const std::int32_t* Offsets, std::size_t Count, QRgb C)
{
    for (std::size_t I = 0; I < Count; ++I)
        ApplyPen<Mode>(At[Offsets[I]], C);
}

using TPixelStamp = void (*)(QRgb*, const std::int32_t*, std::size_t, QRgb);

constexpr TPixelStamp PixelStamps[] = {
    &StampPixels<pmBlack>,
    &StampPixels<pmWhite>,
    nullptr, // pmNop
    nullptr, // pmNot
    &StampPixels<pmCopy>,
    &StampPixels<pmNotCopy>,
    nullptr, // pmMergePenNot
    nullptr, // pmMaskPenNot
    nullptr, // pmMergeNotPen
    nullptr, // pmMaskNotPen
    &StampPixels<pmMerge>,
    nullptr, // pmNotMerge
    &StampPixels<pmMask>,
    nullptr, // pmNotMask
    nullptr, // pmXor
    nullptr, // pmNotXor
};
static_assert(std::size(PixelStamps) == pmNotXor + 1);

// A colour as the image's pixel.
QRgb RasterColor(TColor C)
{
    return 0xFF000000u | (GetRValue(C) << 16) | (GetGValue(C) << 8) | GetBValue(C);
}

} // namespace

// The wide solid lines of FastPolyline; false where the painter draws.
[[gnu::noinline]] static bool WidePolyline(const TRaster& R, const TPoint* From,
                                           const TPoint* Points, Integer Count, Integer Width,
                                           TPenMode Mode, QRgb C)
{
    const TWideLineWalker Walk = WideLineWalkers[Mode];
    if (!Walk)
        return false;
    const double Radius = Width / 2.0;
    if (!From && CachedStroke(Points, Count, Radius)) {
        thread_local TStrokeCache Cache;
        StrokeFillers[Mode](R, Points[0], Cache.Runs(Points, Count, Radius), C);
        return true;
    }
    if (From && Count > 0)
        Walk(R, InArea(R, *From), InArea(R, Points[0]), Radius, C);
    for (Integer i = 1; i < Count; ++i)
        Walk(R, InArea(R, Points[i - 1]), InArea(R, Points[i]), Radius, C);
    return true;
}

TCanvas::TThinPolyline::TWalk TCanvas::LineWalker(TPenMode AMode) const
{
    return FArea.Left == 0 && FArea.Top == 0 ? LineWalkers<false>[AMode] : LineWalkers<true>[AMode];
}

bool TCanvas::FastPolyline(const TPoint* From, const TPoint* Points, Integer Count)
{
    if (!SolidOnRaster())
        return false;
    // The painter writes into the same bits, so both see one picture.
    const TRaster& R = Raster();
    const QRgb C = RasterColor(FPen.Color());
    // Thin lines first and without the wide lines' set-up: a page's texts are tens of thousands
    // of short thin polylines.
    if (FPen.Width() > 1)
        return WidePolyline(R, From, Points, Count, FPen.Width(), FPen.Mode(), C);
    const TLineWalker Walk = LineWalker(FPen.Mode());
    if (!Walk)
        return false;
    Walk(R, From, Points, Count, C);
    return true;
}

TCanvas::TThinPolyline TCanvas::ThinPolyline() const
{
    if (!SolidOnRaster() || FPen.Width() > 1)
        return TThinPolyline{};
    TThinPolyline Thin = FThin;
    Thin.FWalk = LineWalker(FPen.Mode());
    Thin.FStamp = Thin.FWalk ? PixelStamps[FPen.Mode()] : nullptr;
    Thin.FColor = RasterColor(FPen.Color());
    Thin.FTouched = FTouched;
    return Thin;
}

void TCanvas::TThinPolyline::TouchWalk(const TPoint* Points, Integer Count) const
{
    if (Count < 1)
        return;
    int L = Points[0].X, R = L, T = Points[0].Y, B = T;
    for (Integer I = 1; I < Count; ++I) {
        L = std::min(L, int(Points[I].X));
        R = std::max(R, int(Points[I].X));
        T = std::min(T, int(Points[I].Y));
        B = std::max(B, int(Points[I].Y));
    }
    FTouched->Add(QRect(QPoint(L - 1, T - 1), QPoint(R + 1, B + 1)));
}

void TCanvas::TThinPolyline::TouchStamp(Integer AY, const std::int32_t* AOffsets,
                                        std::size_t ACount) const
{
    if (ACount == 0 || FRaster.Stride <= 0)
        return;
    const auto [Lo, Hi] = std::minmax_element(AOffsets, AOffsets + ACount);
    // An offset is a row and a column either side of the stamp's corner: the rows are found to
    // one, the columns not, so the rows are taken whole.
    const auto Row = [this](Int64 AOffset) {
        return AOffset >= 0 ? AOffset / FRaster.Stride
                            : -((-AOffset + FRaster.Stride - 1) / FRaster.Stride);
    };
    const Int64 Top = Int64(AY) + Row(*Lo), Bottom = Int64(AY) + Row(*Hi) + 1;
    FTouched->Add(QRect(QPoint(int(FRaster.Left), int(std::max<Int64>(Top, FRaster.Top))),
                        QPoint(int(FRight), int(std::min<Int64>(Bottom, FBottom)))));
}

void TCanvas::ThinPixels(const TPoint* APoints, const std::uint32_t* ACounts,
                         std::size_t APolylines, const TPoint& AOrigin, Int64 AStride,
                         std::vector<std::int32_t>& AOut)
{
    std::size_t Total = 0;
    for (std::size_t I = 0; I < APolylines; ++I)
        Total += ACounts[I];
    if (Total == 0)
        return;
    // The real walk into a scratch image just holding the points, from its corner.
    const TRect Box = BoxOfPoints(APoints, Integer(Total));
    const Int64 W = Int64(Box.Right) - Box.Left + 1, H = Int64(Box.Bottom) - Box.Top + 1;
    thread_local std::vector<QRgb> Scratch;
    thread_local std::vector<TPoint> Moved;
    Scratch.assign(std::size_t(W * H), 0);
    Moved.resize(Total);
    for (std::size_t I = 0; I < Total; ++I)
        Moved[I] = TPoint{APoints[I].X - Box.Left, APoints[I].Y - Box.Top};
    const TRaster R{Scratch.data(), W, W, H, 0, 0};
    const TPoint* P = Moved.data();
    for (std::size_t I = 0; I < APolylines; P += ACounts[I], ++I)
        WalkPolyline<pmCopy, false>(R, nullptr, P, Integer(ACounts[I]), 1);
    for (Int64 Y = 0; Y < H; ++Y)
        for (Int64 X = 0; X < W; ++X)
            if (Scratch[std::size_t(Y * W + X)])
                AOut.push_back(
                    std::int32_t((Box.Top + Y - AOrigin.Y) * AStride + Box.Left + X - AOrigin.X));
}

void TCanvas::Polyline(const TPoint* Points, Integer Count)
{
    if (Count >= 2 && DrawsWithPen())
        TouchPoints(nullptr, Points, Count, true);
    if (Count < 2 || !DrawsWithPen() || FastPolyline(nullptr, Points, Count) || !PrepareDraw(false))
        return;
    FPoints.resize(size_t(Count));
    for (Integer i = 0; i < Count; ++i)
        FPoints[size_t(i)] = QPoint(Points[i].X, Points[i].Y);
    FPainter.drawPolyline(FPoints.data(), Count);
}

void TCanvas::PolylineTo(const TPoint* Points, Integer Count)
{
    if (Count < 1)
        return;
    const TPoint From = FPenPos;
    FPenPos = Points[Count - 1];
    if (DrawsWithPen())
        TouchPoints(&From, Points, Count, true);
    if (!DrawsWithPen() || FastPolyline(&From, Points, Count) || !PrepareDraw(false))
        return;
    FPoints.resize(size_t(Count) + 1);
    FPoints[0] = QPoint(From.X, From.Y);
    for (Integer i = 0; i < Count; ++i)
        FPoints[size_t(i) + 1] = QPoint(Points[i].X, Points[i].Y);
    FPainter.drawPolyline(FPoints.data(), Count + 1);
}

void TCanvas::Polygon(const TPoint* Points, Integer Count)
{
    if (Count >= 2)
        TouchPoints(nullptr, Points, Count, DrawsWithPen());
    if (Count < 2 || !PrepareDraw(true) || XorPolygonFromPattern(Points, Count))
        return;
    FPoints.resize(size_t(Count));
    for (Integer i = 0; i < Count; ++i)
        FPoints[size_t(i)] = QPoint(Points[i].X, Points[i].Y);
    FPainter.drawPolygon(FPoints.data(), Count, Qt::OddEvenFill);
}

bool TCanvas::XorPolygonFromPattern(const TPoint* Points, Integer Count)
{
    constexpr Integer MaxPoints = 8, MaxSide = 256, MaxPatterns = 32;
    if (FRasterStride == 0 || FPen.Mode() != pmXor || FPen.Width() <= 1 ||
        FPen.Style() != psSolid || (FBrush.Style() != bsSolid && FBrush.Style() != bsClear) ||
        Count > MaxPoints || !FPainter.worldTransform().isIdentity() ||
        FPainter.testRenderHint(QPainter::Antialiasing))
        return false;
    const TRect Box = BoxOfPoints(Points, Count);
    const Int64 Left = Box.Left, Right = Box.Right, Top = Box.Top, Bottom = Box.Bottom;
    // Room for the pen's round ends; the painter's own clipping at the image's edges stays out.
    const Int64 Margin = Int64(FPen.Width()) + 2;
    if (Left - Margin < FArea.Left || Top - Margin < FArea.Top || Right + Margin >= FArea.Right ||
        Bottom + Margin >= FArea.Bottom || Right - Left > MaxSide || Bottom - Top > MaxSide)
        return false;

    const QPoint First(Points[0].X, Points[0].Y);
    const TColor BrushColor = FBrush.Style() == bsClear ? TColor(0) : FBrush.Color();
    auto Same = [&](const TXorPattern& P) {
        if (P.PenColor != FPen.Color() || P.PenWidth != FPen.Width() ||
            P.BrushStyle != FBrush.Style() || P.BrushColor != BrushColor ||
            P.Shape.size() != size_t(Count))
            return false;
        for (Integer I = 0; I < Count; ++I)
            if (P.Shape[size_t(I)] != QPoint(Points[I].X, Points[I].Y) - First)
                return false;
        return true;
    };
    auto It = std::find_if(FXorPatterns.begin(), FXorPatterns.end(), Same);
    if (It == FXorPatterns.end()) {
        if (FXorPatterns.size() >= size_t(MaxPatterns))
            FXorPatterns.clear();
        TXorPattern P;
        P.PenColor = FPen.Color();
        P.PenWidth = FPen.Width();
        P.BrushStyle = FBrush.Style();
        P.BrushColor = BrushColor;
        P.Offset = QPoint(int(Left - Margin), int(Top - Margin)) - First;
        for (Integer I = 0; I < Count; ++I)
            P.Shape.push_back(QPoint(Points[I].X, Points[I].Y) - First);
        // Exclusive or onto black leaves exactly what the polygon changes.
        P.Pattern = QImage(int(Right - Left + 2 * Margin + 1), int(Bottom - Top + 2 * Margin + 1),
                           QImage::Format_RGB32);
        P.Pattern.fill(0);
        std::vector<QPoint> Local;
        for (const QPoint& Q : P.Shape)
            Local.push_back(Q - P.Offset);
        QPainter Draw(&P.Pattern);
        Draw.setRenderHint(QPainter::Antialiasing, false);
        Draw.setPen(FPainter.pen());
        Draw.setBrush(FPainter.brush());
        Draw.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        Draw.drawPolygon(Local.data(), int(Local.size()), Qt::OddEvenFill);
        Draw.end();
        FXorPatterns.push_back(std::move(P));
        It = FXorPatterns.end() - 1;
    }
    FPainter.drawImage(First + It->Offset, It->Pattern);
    return true;
}

// The box of a rectangle or ellipse outline: Right and Bottom lie outside.
static QRect OutlineBox(Integer X1, Integer Y1, Integer X2, Integer Y2, bool WithPen)
{
    if (X2 < X1)
        std::swap(X1, X2);
    if (Y2 < Y1)
        std::swap(Y1, Y2);
    const Integer Shrink = WithPen ? 1 : 0;
    return QRect(X1, Y1, std::max(0, X2 - X1 - Shrink), std::max(0, Y2 - Y1 - Shrink));
}

void TCanvas::Rectangle(Integer X1, Integer Y1, Integer X2, Integer Y2)
{
    Touch(X1, Y1, X2, Y2, DrawsWithPen());
    if (!PrepareDraw(true))
        return;
    FPainter.drawRect(OutlineBox(X1, Y1, X2, Y2, DrawsWithPen()));
}

void TCanvas::FillRect(const TRect& R)
{
    if (!FPainter.isActive() || FBrush.Style() == bsClear)
        return;
    Touch(R.Left, R.Top, R.Right, R.Bottom, false);
    const std::pair<TRect, TColor> Solid{R, FBrush.Color()};
    if (FillSolidPixels({&Solid, 1}))
        return;
    if (FBrush.Style() > bsClear)
        FPatternFilled = true;
    const QPainter::CompositionMode Old = FPainter.compositionMode();
    FPainter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    FPainter.fillRect(QRect(R.Left, R.Top, R.Width(), R.Height()),
                      QBrush(ToQColor(FBrush.Color()), QtBrushStyle(FBrush.Style())));
    FPainter.setCompositionMode(Old);
}

bool TCanvas::FillSolidPixels(std::span<const std::pair<TRect, TColor>> AFills)
{
    // A solid fill of an image's pixels sets each to the colour, as the painter does; a large
    // one (the sheet under a page) goes row by row on the band pool.
    if (!FRasterBits || FBrush.Style() != bsSolid)
        return false;
    // The part of a fill inside the image (empty when none).
    const auto Inside = [this](const TRect& R) {
        return std::array<Int64, 4>{std::max<Int64>(R.Left, FArea.Left),
                                    std::min<Int64>(R.Right, Int64(FArea.Left) + FRasterWidth),
                                    std::max<Int64>(R.Top, FArea.Top),
                                    std::min<Int64>(R.Bottom, Int64(FArea.Top) + FRasterHeight)};
    };
    Int64 Top = std::numeric_limits<Int64>::max(), Bottom = 0, Pixels = 0;
    for (const auto& [R, Color] : AFills) {
        if (ToQColor(Color).alpha() != 255 || R.Width() <= 0 || R.Height() <= 0)
            return false;
        const auto [Left, Right, FillTop, FillBottom] = Inside(R);
        if (Left >= Right || FillTop >= FillBottom)
            continue;
        Top = std::min(Top, FillTop);
        Bottom = std::max(Bottom, FillBottom);
        Pixels += (Right - Left) * (FillBottom - FillTop);
    }
    if (Pixels == 0)
        return true;
    QRgb* const Corner = FThin.FCorner;
    const Int64 Stride = FRasterStride;
    ForRowsOfPixels(int(Top), int(Bottom), Pixels, [&](int AFrom, int ATo) {
        for (const auto& [R, Color] : AFills) {
            const auto [Left, Right, FillTop, FillBottom] = Inside(R);
            const QRgb Pixel = ToQColor(Color).rgba();
            for (Int64 Y = std::max<Int64>(AFrom, FillTop); Y < std::min<Int64>(ATo, FillBottom);
                 ++Y)
                std::fill_n(Corner + Y * Stride + Left, Right - Left, Pixel);
        }
    });
    return true;
}

void TCanvas::FillRects(const std::vector<std::pair<TRect, TColor>>& AFills)
{
    FBrush.SetStyle(bsSolid);
    if (FPainter.isActive() && FillSolidPixels(AFills)) {
        for (const auto& [R, Color] : AFills) {
            Touch(R.Left, R.Top, R.Right, R.Bottom, false);
            FBrush.SetColor(Color);
        }
        return;
    }
    for (const auto& [R, Color] : AFills) {
        FBrush.SetColor(Color);
        FillRect(R);
    }
}

void TCanvas::Ellipse(Integer X1, Integer Y1, Integer X2, Integer Y2)
{
    Touch(X1, Y1, X2, Y2, DrawsWithPen());
    if (!PrepareDraw(true))
        return;
    FPainter.drawEllipse(OutlineBox(X1, Y1, X2, Y2, DrawsWithPen()));
}

void TCanvas::Arc(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3,
                  Integer X4, Integer Y4)
{
    if (!DrawsWithPen())
        return;
    Touch(X1, Y1, X2, Y2, true);
    if (!PrepareDraw(false))
        return;
    const QRect Box = OutlineBox(X1, Y1, X2, Y2, true);
    const double CX = (double(X1) + X2) / 2.0, CY = (double(Y1) + Y2) / 2.0;
    // Screen Y grows downwards; angles count counter-clockwise as seen.
    const double A1 = std::atan2(-(Y3 - CY), X3 - CX) * 180.0 / std::numbers::pi;
    const double A2 = std::atan2(-(Y4 - CY), X4 - CX) * 180.0 / std::numbers::pi;
    int Start = int(std::lround(A1 * 16));
    int Span = int(std::lround(A2 * 16)) - Start;
    while (Span <= 0)
        Span += 360 * 16;
    FPainter.drawArc(Box, Start, Span);
}

TColor TCanvas::Pixel(Integer X, Integer Y) const
{
    // An area canvas reads its own area only: the others' may be drawing.
    if (!FImage || !FImage->valid(X, Y) || X < FArea.Left || X >= FArea.Right || Y < FArea.Top ||
        Y >= FArea.Bottom)
        return clBlack;
    const QRgb P = FImage->pixel(X, Y);
    return RGB(std::uint8_t(qRed(P)), std::uint8_t(qGreen(P)), std::uint8_t(qBlue(P)));
}

void TCanvas::SetPixel(Integer X, Integer Y, TColor C)
{
    Touch(X, Y, X, Y, false);
    // Straight into the bits the painter writes too: grids set tens of thousands of dots.
    if (FRasterStride != 0) {
        const Int64 AX = Int64(X) - FArea.Left, AY = Int64(Y) - FArea.Top;
        if (std::uint64_t(AX) < std::uint64_t(FRasterWidth) &&
            std::uint64_t(AY) < std::uint64_t(FRasterHeight))
            FRasterBits[AY * FRasterStride + AX] = RasterColor(C);
        return;
    }
    if (FImage) {
        if (FImage->valid(X, Y))
            FImage->setPixel(X, Y, ToQColor(C).rgb());
        return;
    }
    if (!FPainter.isActive())
        return;
    const QPen Old = FPainter.pen();
    FPainter.setPen(QPen(ToQColor(C), 0));
    FPainter.drawPoint(X, Y);
    FPainter.setPen(Old);
}

void TCanvas::TextOut(Integer X, Integer Y, const String& Text)
{
    if (!FPainter.isActive() || Text.isEmpty())
        return;
    const QFont F = FFont.ToQFont();
    const QFontMetrics FM(F);
    const int W = FM.horizontalAdvance(Text);
    int DX = 0;
    if ((FTextAlign & TA_CENTER) == TA_CENTER)
        DX = -W / 2;
    else if (FTextAlign & TA_RIGHT)
        DX = -W;
    int DY; // from the reference point to the base line
    if ((FTextAlign & TA_BASELINE) == TA_BASELINE)
        DY = 0;
    else if (FTextAlign & TA_BOTTOM)
        DY = -FM.descent();
    else
        DY = FM.ascent();
    if (FTouched && FFont.Orientation() != 0)
        FTouched->AddEverything();
    else
        Touch(Int64(X) + DX, Int64(Y) + DY - FM.ascent(), Int64(X) + DX + W,
              Int64(Y) + DY + FM.descent(), false);
    FPainter.save();
    FPainter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    FPainter.translate(X, Y);
    if (FFont.Orientation() != 0)
        FPainter.rotate(-FFont.Orientation() / 10.0);
    if (FBkMode == bkOpaque && FBrush.Style() != bsClear)
        FPainter.fillRect(QRect(DX, DY - FM.ascent(), W, FM.height()), ToQColor(FBrush.Color()));
    FPainter.setFont(F);
    FPainter.setPen(ToQColor(FFont.Color()));
    FPainter.drawText(DX, DY, Text);
    FPainter.restore();
}

Integer TCanvas::TextWidth(const String& Text)
{
    return QFontMetrics(FFont.ToQFont()).horizontalAdvance(Text);
}

Integer TCanvas::TextHeight(const String& Text)
{
    Q_UNUSED(Text);
    return QFontMetrics(FFont.ToQFont()).height();
}

void TCanvas::StretchDraw(const TRect& R, const QImage& Picture)
{
    if (!FPainter.isActive() || Picture.isNull())
        return;
    Touch(R.Left, R.Top, R.Right, R.Bottom, false);
    const QPainter::CompositionMode Old = FPainter.compositionMode();
    FPainter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    FPainter.drawImage(QRect(R.Left, R.Top, R.Width(), R.Height()), Picture);
    FPainter.setCompositionMode(Old);
}

// ---- TBitmap

void TBitmap::SetSize(Integer AWidth, Integer AHeight)
{
    FCanvas.reset();
    // The old bits go first: two window-sized images at once would be the process's peak.
    FImage = QImage();
    if (AWidth <= 0 || AHeight <= 0)
        return;
    FImage = QImage(AWidth, AHeight, QImage::Format_RGB32);
    FImage.fill(Qt::white);
}

TCanvas& TBitmap::Canvas()
{
    if (!FCanvas)
        FCanvas = std::make_unique<TCanvas>(&FImage);
    return *FCanvas;
}

// ---- font coverage

void FontUnicodeRanges(const TFont& AFont, Integer& AGlyphsCount,
                       std::vector<TFontUnicodeRange>& ARanges)
{
    AGlyphsCount = 0;
    ARanges.clear();
    const QRawFont Raw = QRawFont::fromFont(AFont.ToQFont());
    if (!Raw.isValid())
        return;
    for (Integer Code = 0; Code <= 0xFFFF; ++Code) {
        if (Code >= 0xD800 && Code <= 0xDFFF)
            continue;
        if (!Raw.supportsCharacter(char32_t(Code)))
            continue;
        ++AGlyphsCount;
        if (!ARanges.empty() && ARanges.back().RangeStart + ARanges.back().Count == Code)
            ++ARanges.back().Count;
        else
            ARanges.push_back(TFontUnicodeRange{Code, 1});
    }
}

// ---- copying a buffer to the window

void DrawImageInRegion(QPainter& APainter, const QImage& AImage, const QRegion& ARegion)
{
    QPaintEngine* Engine = APainter.paintEngine();
    QPaintDevice* Device = Engine ? Engine->paintDevice() : nullptr;
    QImage* Target =
        Device && Device->devType() == QInternal::Image ? static_cast<QImage*>(Device) : nullptr;
    const QTransform T = APainter.deviceTransform();
    const QPoint Offset(int(T.dx()), int(T.dy()));
    if (!Target || Engine->type() != QPaintEngine::Raster || APainter.hasClipping() ||
        T.type() > QTransform::TxTranslate || T.dx() != Offset.x() || T.dy() != Offset.y() ||
        Target->format() != QImage::Format_RGB32 || AImage.format() != QImage::Format_RGB32 ||
        Target->devicePixelRatio() != 1 || AImage.devicePixelRatio() != 1 ||
        !Target->isDetached() ||
        APainter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        APainter.opacity() != 1) {
        APainter.drawImage(0, 0, AImage);
        return;
    }
    // The painter's system clip is what Qt lets this paint reach in the target.
    QRegion Where = ARegion.intersected(AImage.rect()).translated(Offset) & Target->rect();
    if (const QRegion System = Engine->systemClip(); !System.isEmpty())
        Where &= System;
    uchar* const Bits = Target->bits();
    const qsizetype Line = Target->bytesPerLine();
    const uchar* const From = AImage.constBits();
    const qsizetype FromLine = AImage.bytesPerLine();
    // A whole window's copy goes row by row on the band pool.
    for (const QRect& R : Where)
        ForRowsOfPixels(R.top(), R.bottom() + 1, Int64(R.width()) * R.height(),
                        [&](int ATop, int ABottom) {
                            for (int Y = ATop; Y < ABottom; ++Y)
                                std::memcpy(Bits + Y * Line + qsizetype(R.left()) * 4,
                                            From + (Y - Offset.y()) * FromLine +
                                                qsizetype(R.left() - Offset.x()) * 4,
                                            size_t(R.width()) * 4);
                        });
}
