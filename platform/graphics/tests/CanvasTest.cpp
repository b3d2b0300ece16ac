#include "platform/graphics/Canvas.h"

#include <QFontInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QRegion>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace {

// Pixels of a canvas that are not white.
int InkCount(const TBitmap& B)
{
    int N = 0;
    for (int Y = 0; Y < B.Height(); ++Y)
        for (int X = 0; X < B.Width(); ++X)
            if ((B.Image().pixel(X, Y) & 0xFFFFFF) != 0xFFFFFF)
                ++N;
    return N;
}

bool Ink(TBitmap& B, int X, int Y)
{
    return B.Canvas().Pixel(X, Y) != clWhite;
}

} // namespace

TEST(Canvas, LinesLeaveOutTheirLastPixel)
{
    TBitmap B(20, 10);
    B.Canvas().MoveTo(2, 2);
    B.Canvas().LineTo(9, 2);
    EXPECT_TRUE(Ink(B, 2, 2));
    EXPECT_TRUE(Ink(B, 8, 2));
    EXPECT_FALSE(Ink(B, 9, 2));
    EXPECT_EQ(B.Canvas().PenPos(), Point(9, 2));
    EXPECT_EQ(InkCount(B), 7);
    // A thin line of no length sets nothing.
    B.Canvas().LineTo(9, 2);
    EXPECT_EQ(InkCount(B), 7);
}

TEST(Canvas, XorPolylineSetsEveryPixelOnceAndTwiceErases)
{
    TBitmap B(30, 30);
    TCanvas& C = B.Canvas();
    C.Pen().SetColor(RGB(0x12, 0x34, 0x56));
    C.Rectangle(3, 3, 20, 20); // something below to erase back to
    const QImage Before = B.Image().copy();
    C.Pen().SetMode(pmXor);
    C.Pen().SetColor(clWhite);
    const TPoint Figure[] = {{1, 1}, {25, 1}, {25, 25}, {1, 25}, {1, 1}};
    C.Polyline(Figure, 5);
    // No corner was inverted twice: every corner carries ink.
    for (const TPoint& P : Figure)
        EXPECT_NE(C.Pixel(P.X, P.Y), clWhite) << P.X << "," << P.Y;
    C.Polyline(Figure, 5);
    EXPECT_EQ(B.Image(), Before);
}

TEST(Canvas, RectangleBoxExcludesRightAndBottom)
{
    TBitmap B(20, 20);
    B.Canvas().Brush().SetStyle(bsClear);
    B.Canvas().Rectangle(2, 3, 8, 9);
    EXPECT_TRUE(Ink(B, 2, 3));
    EXPECT_TRUE(Ink(B, 7, 8));
    EXPECT_FALSE(Ink(B, 8, 8));
    EXPECT_FALSE(Ink(B, 7, 9));
    EXPECT_FALSE(Ink(B, 4, 5)); // clear brush: inside stays
}

TEST(Canvas, WidePenDrawsARoundDotForALineOfNoLength)
{
    TBitmap B(20, 20);
    B.Canvas().Pen().SetWidth(7);
    B.Canvas().MoveTo(10, 10);
    B.Canvas().LineTo(10, 10);
    EXPECT_TRUE(Ink(B, 10, 10));
    EXPECT_TRUE(Ink(B, 7, 10));
    EXPECT_TRUE(Ink(B, 13, 10));
    EXPECT_FALSE(Ink(B, 7, 7)); // round, not square
    EXPECT_FALSE(Ink(B, 15, 10));
}

TEST(Canvas, PensWiderThanAnyImageCoverItWithoutATableOfTheirWidth)
{
    // A drawing scaled for a page without size gives pens of a billion pixels: the image is
    // covered and the canvas allocates nothing near the pen's width.
    for (const int Width : {100000, 1 << 30}) {
        TBitmap B(20, 20);
        B.Canvas().Pen().SetWidth(Width);
        B.Canvas().MoveTo(5, 5);
        B.Canvas().LineTo(5, 5); // a short stroke, the cached path
        EXPECT_EQ(InkCount(B), 400) << Width;
        TBitmap L(20, 20);
        L.Canvas().Pen().SetWidth(Width);
        L.Canvas().MoveTo(-5000, 10);
        L.Canvas().LineTo(5000, 10); // a long one, walked
        EXPECT_EQ(InkCount(L), 400) << Width;
    }
}

// The painter takes no pen wider than its own limit (it keeps the old width then): the pen
// holds at most that width, so the modes the painter draws cover the image as the others do.
TEST(Canvas, PensAreBoundedToThePaintersWidest)
{
    for (const TPenMode Mode : {pmCopy, pmXor}) {
        SCOPED_TRACE(int(Mode));
        TBitmap B(20, 20);
        B.Canvas().Pen().SetMode(Mode);
        B.Canvas().Pen().SetColor(0x00FF00); // exclusive or with black would leave white
        B.Canvas().Pen().SetWidth(1 << 30);
        EXPECT_EQ(B.Canvas().Pen().Width(), MaxPenWidth);
        B.Canvas().MoveTo(-5000, 10);
        B.Canvas().LineTo(5000, 10);
        EXPECT_EQ(InkCount(B), 400);
    }
}

TEST(Canvas, ArcRunsCounterClockwiseFromStartRayToEndRay)
{
    TBitmap B(41, 41);
    // Box 0..40 around (20, 20); from the ray to the right to the ray upwards: the upper right
    // quarter only.
    B.Canvas().Arc(0, 0, 41, 41, 40, 20, 20, 0);
    EXPECT_GT(InkCount(B), 20);
    for (int Y = 0; Y < 41; ++Y)
        for (int X = 0; X < 41; ++X)
            if (Ink(B, X, Y)) {
                EXPECT_GE(X, 19) << "pixel " << X << "," << Y;
                EXPECT_LE(Y, 21) << "pixel " << X << "," << Y;
            }
    // Equal rays: the whole ellipse.
    TBitmap Full(41, 41);
    Full.Canvas().Arc(0, 0, 41, 41, 40, 20, 40, 20);
    EXPECT_GT(InkCount(Full), 3 * InkCount(B));
}

TEST(Canvas, PolygonFillsWithTheBrush)
{
    TBitmap B(20, 20);
    B.Canvas().Brush().SetColor(RGB(255, 0, 0));
    const TPoint P[] = {{2, 2}, {17, 2}, {17, 17}, {2, 17}};
    B.Canvas().Polygon(P, 4);
    EXPECT_EQ(B.Canvas().Pixel(9, 9), RGB(255, 0, 0));
    EXPECT_EQ(B.Canvas().Pixel(2, 9), clBlack);
}

TEST(Canvas, MaskModeAndsThePenIntoTheImage)
{
    TBitmap B(10, 10);
    TCanvas& C = B.Canvas();
    C.Pen().SetColor(RGB(0x0F, 0xF0, 0xFF));
    C.Pen().SetMode(pmMask);
    C.MoveTo(0, 5);
    C.LineTo(9, 5);
    EXPECT_EQ(C.Pixel(3, 5), RGB(0x0F, 0xF0, 0xFF));
    C.Pen().SetColor(RGB(0xFF, 0x0F, 0xFF));
    C.MoveTo(0, 5);
    C.LineTo(9, 5);
    EXPECT_EQ(C.Pixel(3, 5), RGB(0x0F, 0x00, 0xFF));
}

TEST(Canvas, TextAlignmentPlacesTheTextAroundTheReferencePoint)
{
    TBitmap B(200, 60);
    TCanvas& C = B.Canvas();
    C.Brush().SetStyle(bsClear);
    C.Font().SetSize(14);
    C.SetTextAlign(TA_RIGHT | TA_BASELINE);
    C.TextOut(100, 40, "HHH");
    int MinX = 1000, MaxX = -1, MaxY = -1;
    for (int Y = 0; Y < 60; ++Y)
        for (int X = 0; X < 200; ++X)
            if (Ink(B, X, Y)) {
                MinX = std::min(MinX, X);
                MaxX = std::max(MaxX, X);
                MaxY = std::max(MaxY, Y);
            }
    EXPECT_LE(MaxX, 100);
    EXPECT_GT(MinX, 100 - C.TextWidth("HHH") - 2);
    EXPECT_LE(MaxY, 40); // "H" sits on the base line
}

TEST(Canvas, OfficeFontsResolveToMetricCompatibleFonts)
{
    TFont F;
    F.SetName("Arial");
    F.SetSize(10);
    EXPECT_EQ(QFontInfo(F.ToQFont()).family(), QStringLiteral("Liberation Sans"));
    Integer Glyphs = 0;
    std::vector<TFontUnicodeRange> Ranges;
    FontUnicodeRanges(F, Glyphs, Ranges);
    ASSERT_FALSE(Ranges.empty());
    EXPECT_GT(Glyphs, 200);
    auto Covers = [&](Integer Code) {
        for (const TFontUnicodeRange& R : Ranges)
            if (R.RangeStart <= Code && Code < R.RangeStart + R.Count)
                return true;
        return false;
    };
    EXPECT_TRUE(Covers('A'));
    EXPECT_TRUE(Covers(0x0142)); // l with stroke
    EXPECT_FALSE(Covers(0x4E00));
}

TEST(Canvas, PdfDeviceDrawsXorAsCopy)
{
    QTemporaryDir Dir;
    QPdfWriter Writer(Dir.filePath("t.pdf"));
    TCanvas C(&Writer);
    EXPECT_FALSE(C.SupportsRasterOps());
    C.Pen().SetMode(pmXor);
    C.MoveTo(0, 0);
    C.LineTo(100, 100);
    EXPECT_EQ(C.Painter().compositionMode(), QPainter::CompositionMode_SourceOver);
}

TEST(Canvas, NullBitmapDrawsNothing)
{
    TBitmap B;
    B.Canvas().MoveTo(0, 0);
    B.Canvas().LineTo(5, 5);
    B.Canvas().TextOut(0, 0, "x");
    EXPECT_EQ(B.Width(), 0);
}

namespace {

// The line rule written out plainly: pixel i of the major axis (0 <= i < major length) lies at
// the minor offset round(i * minor / major), halves away from the start; pixels outside the
// image are left out.
void ReferenceLine(QImage& Image, TPoint A, TPoint B, TPenMode Mode, QRgb C)
{
    const Int64 DX = Int64(B.X) - A.X, DY = Int64(B.Y) - A.Y;
    const bool XMajor = std::abs(DX) >= std::abs(DY);
    const Int64 Major = XMajor ? std::abs(DX) : std::abs(DY);
    const Int64 Minor = XMajor ? std::abs(DY) : std::abs(DX);
    const Int64 SMajor = (XMajor ? DX : DY) < 0 ? -1 : 1, SMinor = (XMajor ? DY : DX) < 0 ? -1 : 1;
    const Int64 Size = XMajor ? Image.width() : Image.height();
    for (Int64 M = 0; M < Size; ++M) { // only the major coordinates inside the image
        const Int64 I = SMajor * (M - (XMajor ? A.X : A.Y));
        if (I < 0 || I >= Major)
            continue;
        const __int128 Offset = (__int128(2) * I * Minor + Major) / (2 * Major);
        const Int64 N = (XMajor ? A.Y : A.X) + SMinor * Int64(Offset);
        const Int64 X = XMajor ? M : N, Y = XMajor ? N : M;
        if (X < 0 || Y < 0 || X >= Image.width() || Y >= Image.height())
            continue;
        QRgb& P = reinterpret_cast<QRgb*>(Image.scanLine(int(Y)))[X];
        switch (Mode) {
        case pmXor:
            P = (P ^ C) | 0xFF000000u;
            break;
        case pmNot:
            P = ~P | 0xFF000000u;
            break;
        case pmMerge:
            P |= C;
            break;
        default:
            P = C;
        }
    }
}

} // namespace

TEST(Canvas, OnePixelLinesFollowTheRuleInsideAndAcrossTheEdges)
{
    constexpr Integer W = 61, H = 47, Far = 2147483647;
    std::vector<std::pair<TPoint, TPoint>> Lines;
    std::mt19937 Random(7);
    std::uniform_int_distribution<Integer> Near(-30, 90);
    for (int I = 0; I < 400; ++I)
        Lines.push_back({TPoint{Near(Random), Near(Random)}, TPoint{Near(Random), Near(Random)}});
    // Ends far outside: the steps before the image must not overflow.
    Lines.push_back({TPoint{-Far, -Far}, TPoint{Far, Far}});
    Lines.push_back({TPoint{Far, -Far}, TPoint{-Far, Far}});
    Lines.push_back({TPoint{-Far, 20}, TPoint{Far, 21}});
    Lines.push_back({TPoint{30, -Far}, TPoint{-Far, Far}});
    Lines.push_back({TPoint{0, H}, TPoint{W, 0}}); // ends on the edges
    // Steps of one and two pixels set their pixels without a walk: every such step and those of
    // three, from inside and from the corners, where the step may leave the image.
    for (const TPoint From : {TPoint{20, 20}, TPoint{0, 0}, TPoint{W - 1, H - 1}, TPoint{W - 2, 1}})
        for (Integer DY = -3; DY <= 3; ++DY)
            for (Integer DX = -3; DX <= 3; ++DX)
                Lines.push_back({From, TPoint{From.X + DX, From.Y + DY}});
    // Axis-parallel and diagonal lines take runs of their own: every direction, from inside,
    // from outside and across the image, one pixel long and longer than the image.
    for (const TPoint D : {TPoint{1, 0}, TPoint{-1, 0}, TPoint{0, 1}, TPoint{0, -1}, TPoint{1, 1},
                           TPoint{-1, 1}, TPoint{1, -1}, TPoint{-1, -1}})
        for (const TPoint From : {TPoint{5, 7}, TPoint{W - 1, H - 1}, TPoint{-9, 20},
                                  TPoint{30, -4}, TPoint{0, 0}, TPoint{W + 3, H + 2}})
            for (const Integer Length : {1, 2, 17, 100})
                Lines.push_back({From, TPoint{From.X + D.X * Length, From.Y + D.Y * Length}});
    for (const TPenMode Mode : {pmCopy, pmXor, pmNot, pmMerge}) {
        TBitmap B(W, H);
        QImage Expected(W, H, QImage::Format_RGB32);
        for (int Y = 0; Y < H; ++Y)
            for (int X = 0; X < W; ++X) {
                const QRgb Background = 0xFF000000u | QRgb(X * 0x040301 + Y * 0x010305);
                B.Canvas().SetPixel(X, Y,
                                    RGB(qRed(Background), qGreen(Background), qBlue(Background)));
                Expected.setPixel(X, Y, Background);
            }
        TCanvas& C = B.Canvas();
        C.Pen().SetColor(RGB(0x12, 0x80, 0xF0));
        C.Pen().SetMode(Mode);
        const TCanvas::TThinPolyline Thin = C.ThinPolyline();
        ASSERT_TRUE(Thin) << "mode " << Mode;
        for (size_t I = 0; I < Lines.size(); ++I) {
            const auto& [From, To] = Lines[I];
            const TPoint P[2] = {From, To};
            if (I % 3 == 0) { // every way of drawing a line
                C.MoveTo(From.X, From.Y);
                C.LineTo(To.X, To.Y);
            } else if (I % 3 == 1) {
                C.Polyline(P, 2);
            } else {
                Thin(P, 2);
            }
            ReferenceLine(Expected, From, To, Mode, 0xFF1280F0u);
        }
        EXPECT_EQ(B.Image(), Expected) << "mode " << Mode;
    }
}

TEST(Canvas, ThinPolylineIsTakenOnlyWhereTheLineWalkDraws)
{
    TBitmap B(20, 20);
    TCanvas& C = B.Canvas();
    EXPECT_TRUE(C.ThinPolyline());
    C.Pen().SetWidth(3);
    EXPECT_FALSE(C.ThinPolyline());
    C.Pen().SetWidth(1);
    C.Pen().SetStyle(psDash);
    EXPECT_FALSE(C.ThinPolyline());
    C.Pen().SetStyle(psSolid);
    C.Pen().SetMode(pmMaskPenNot);
    EXPECT_FALSE(C.ThinPolyline());
    // A polyline of fewer than two points draws nothing, as Polyline.
    C.Pen().SetMode(pmCopy);
    const TPoint One{4, 4};
    C.ThinPolyline()(&One, 1);
    EXPECT_EQ(InkCount(B), 0);
    QImage Argb(8, 8, QImage::Format_ARGB32);
    EXPECT_FALSE(TCanvas(&Argb).ThinPolyline());
}

// The pixels the thin walk records off the image, laid on anywhere the points lie inside it,
// are the walk's own there: strokes that cross and touch, single points, every pen mode that
// takes them, places on the image's edges. Modes where a second setting undoes the first take
// none.
TEST(Canvas, RecordedThinPixelsGiveTheWalksPixels)
{
    constexpr int W = 60, H = 50;
    std::mt19937 Random(5);
    std::uniform_int_distribution<Integer> Near(-9, 9), Lengths(1, 6);
    const auto Paint = [](TBitmap& B) {
        for (int Y = 0; Y < B.Height(); ++Y)
            for (int X = 0; X < B.Width(); ++X)
                B.Canvas().SetPixel(X, Y, RGB(X * 4, Y * 5, (X + Y) * 2));
    };
    int Stamped = 0;
    for (int Run = 0; Run < 60; ++Run) {
        std::vector<TPoint> Points;
        std::vector<std::uint32_t> Counts;
        for (int K = 0, N = 1 + Run % 4; K < N; ++K) {
            Counts.push_back(std::uint32_t(Lengths(Random)));
            for (std::uint32_t I = 0; I < Counts.back(); ++I)
                Points.push_back({Near(Random), Near(Random)});
        }
        TRect Box{Points[0].X, Points[0].Y, Points[0].X, Points[0].Y};
        for (const TPoint& P : Points)
            Box = TRect{std::min(Box.Left, P.X), std::min(Box.Top, P.Y), std::max(Box.Right, P.X),
                        std::max(Box.Bottom, P.Y)};
        for (const TPenMode Mode : {pmCopy, pmMerge, pmMask, pmNotCopy, pmBlack}) {
            TBitmap Walked(W, H), Laid(W, H);
            Paint(Walked);
            Paint(Laid);
            for (TCanvas* C : {&Walked.Canvas(), &Laid.Canvas()}) {
                C->Pen().SetColor(RGB(0x12, 0x80, 0xF0));
                C->Pen().SetMode(Mode);
            }
            const TCanvas::TThinPolyline Walk = Walked.Canvas().ThinPolyline();
            const TCanvas::TThinPolyline Lay = Laid.Canvas().ThinPolyline();
            ASSERT_TRUE(Lay.Stamps()) << Mode;
            // Recorded from another origin than any place it is laid at.
            const TPoint Origin{3, -2};
            std::vector<std::int32_t> Pixels;
            TCanvas::ThinPixels(Points.data(), Counts.data(), Counts.size(), Origin, Lay.Stride(),
                                Pixels);
            // The box flush with each edge of the image, and inside.
            for (const TPoint At : {TPoint{-Box.Left, -Box.Top}, TPoint{W - 1 - Box.Right, 20},
                                    TPoint{25, H - 1 - Box.Bottom}, TPoint{30, 25}}) {
                ASSERT_TRUE(Lay.Holds(Int64(At.X) + Box.Left, Int64(At.Y) + Box.Top,
                                      Int64(At.X) + Box.Right, Int64(At.Y) + Box.Bottom));
                const TPoint* P = Points.data();
                std::vector<TPoint> Moved;
                for (const std::uint32_t Count : Counts) {
                    Moved.clear();
                    for (std::uint32_t I = 0; I < Count; ++I)
                        Moved.push_back({P[I].X + At.X, P[I].Y + At.Y});
                    Walk(Moved.data(), Integer(Count));
                    P += Count;
                }
                Lay.Stamp(At.X + Origin.X, At.Y + Origin.Y, Pixels.data(), Pixels.size());
                Stamped += !Pixels.empty();
            }
            ASSERT_EQ(Laid.Image(), Walked.Image()) << "run " << Run << " mode " << Mode;
        }
    }
    EXPECT_GT(Stamped, 200);
    TBitmap B(8, 8);
    EXPECT_FALSE(B.Canvas().ThinPolyline().Holds(-1, 0, 3, 3));
    EXPECT_FALSE(B.Canvas().ThinPolyline().Holds(0, 0, 8, 3));
    for (const TPenMode Mode : {pmXor, pmNot, pmNotXor}) {
        B.Canvas().Pen().SetMode(Mode);
        EXPECT_TRUE(B.Canvas().ThinPolyline()) << Mode;
        EXPECT_FALSE(B.Canvas().ThinPolyline().Stamps()) << Mode;
    }
}

TEST(Canvas, WideLinesMatchThePainterButForEdgePixels)
{
    // The same wide polylines drawn straight into an RGB32 image and by the painter (an ARGB32
    // image takes the painter's way); the painter's round caps are Bezier curves, so a few
    // pixels on the rim may differ, none inside.
    constexpr int W = 90, H = 70;
    std::mt19937 Random(11);
    std::uniform_int_distribution<Integer> Near(-20, 110), Width(2, 15);
    int Ink = 0, Differ = 0;
    for (int Run = 0; Run < 150; ++Run) {
        SCOPED_TRACE(Run);
        TBitmap Fast(W, H);
        QImage PainterImage(W, H, QImage::Format_ARGB32);
        PainterImage.fill(Qt::white);
        {
            TCanvas Painted(&PainterImage);
            std::vector<TPoint> Points;
            for (int I = 0, N = 2 + Run % 4; I < N; ++I)
                Points.push_back({Near(Random), Near(Random)});
            if (Run % 10 == 0) // far outside: only the part in the image is walked
                Points.push_back({Run % 20 ? 100000 : -100000, Near(Random)});
            const Integer PenWidth = Width(Random);
            for (TCanvas* C : {&Fast.Canvas(), &Painted}) {
                C->Pen().SetWidth(PenWidth);
                C->Pen().SetColor(RGB(0x20, 0x40, 0x80));
                C->Polyline(Points);
            }
        }
        auto InkAt = [](const QImage& I, int X, int Y) {
            return (I.pixel(X, Y) & 0xFFFFFF) != 0xFFFFFF;
        };
        for (int Y = 0; Y < H; ++Y)
            for (int X = 0; X < W; ++X) {
                const bool Expected = InkAt(PainterImage, X, Y);
                Ink += Expected;
                if (InkAt(Fast.Image(), X, Y) == Expected)
                    continue;
                ++Differ;
                bool Rim = false;
                for (const auto& [NX, NY] :
                     {std::pair{X - 1, Y}, {X + 1, Y}, {X, Y - 1}, {X, Y + 1}})
                    Rim |= NX < 0 || NY < 0 || NX >= W || NY >= H ||
                           InkAt(PainterImage, NX, NY) != Expected;
                EXPECT_TRUE(Rim) << "pixel " << X << "," << Y << " inside the line differs";
            }
    }
    EXPECT_LT(Differ * 200, Ink) << Differ << " of " << Ink << " pixels differ";
}

TEST(Canvas, RepeatedStrokesGiveTheSamePixelsAsWalkedOnes)
{
    // Short wide polylines are filled from rows kept per shape; the same shapes walked
    // segment by segment (a polyline from the pen position is never kept) must give the same
    // pixels wherever they lie, also cut by the image's edges and after the shape was kept.
    constexpr int W = 80, H = 60;
    std::mt19937 Random(5);
    std::uniform_int_distribution<Integer> Step(-12, 12), Width(2, 11), Where(-30, 100);
    for (int Shape = 0; Shape < 40; ++Shape) {
        std::vector<TPoint> Offsets{{0, 0}};
        for (int I = 0, N = 1 + Shape % 5; I < N; ++I)
            Offsets.push_back({Offsets.back().X + Step(Random), Offsets.back().Y + Step(Random)});
        const Integer PenWidth = Width(Random);
        for (int Try = 0; Try < 6; ++Try) {
            SCOPED_TRACE(testing::Message() << "shape " << Shape << " place " << Try);
            const TPoint At{Where(Random), Where(Random)};
            std::vector<TPoint> Points;
            for (const TPoint& O : Offsets)
                Points.push_back({At.X + O.X, At.Y + O.Y});
            TBitmap Kept(W, H), Walked(W, H);
            for (TCanvas* C : {&Kept.Canvas(), &Walked.Canvas()}) {
                C->Pen().SetWidth(PenWidth);
                C->Pen().SetColor(RGB(0x20, 0x40, 0x80));
            }
            Kept.Canvas().Polyline(Points);
            Walked.Canvas().MoveTo(Points[0].X, Points[0].Y);
            Walked.Canvas().PolylineTo(Points.data() + 1, Integer(Points.size() - 1));
            EXPECT_EQ(Kept.Image(), Walked.Image());
        }
    }
}

TEST(Canvas, XorPolygonsOfWidePensGiveThePaintersPixelsAndTwiceErase)
{
    // Wide exclusive-or polygons are laid on from a pattern kept per shape; on a noisy image
    // they must change exactly the pixels the painter's own polygon changes, at a new place
    // too, next to the edges and after the pattern was kept, and drawing twice restores.
    constexpr int W = 120, H = 90;
    std::mt19937 Random(3);
    std::uniform_int_distribution<int> Noise(0, 0xFFFFFF);
    std::uniform_int_distribution<Integer> Where(-10, 110);
    const std::vector<std::vector<TPoint>> Shapes = {
        {{0, 0}, {30, 0}, {30, 20}, {0, 20}},    // a symbol's box
        {{0, 0}, {0, 20}, {30, 20}, {30, 0}},    // the other way round
        {{0, 0}, {25, 10}, {15, 35}, {-10, 25}}, // turned
        {{0, 0}, {40, 0}, {20, 1}},              // thin triangle
        {{0, 0}, {20, 0}, {20, 0}, {0, 0}},      // no height
    };
    for (size_t S = 0; S < Shapes.size(); ++S)
        for (const Integer PenWidth : {2, 3, 5})
            for (const TBrushStyle Brush : {bsSolid, bsClear}) {
                TBitmap Kept(W, H);
                QImage Noisy(W, H, QImage::Format_RGB32);
                for (int Y = 0; Y < H; ++Y)
                    for (int X = 0; X < W; ++X)
                        Noisy.setPixel(X, Y, 0xFF000000u | unsigned(Noise(Random)));
                Kept.Canvas().Painter().drawImage(0, 0, Noisy);
                QImage Expected = Kept.Image().copy();
                TCanvas& C = Kept.Canvas();
                C.Pen().SetWidth(PenWidth);
                C.Pen().SetColor(RGB(0x20, 0x40, 0x80));
                C.Pen().SetMode(pmXor);
                C.Brush().SetStyle(Brush);
                C.Brush().SetColor(RGB(0xF0, 0x10, 0x30));
                for (int Try = 0; Try < 4; ++Try) {
                    SCOPED_TRACE(testing::Message() << "shape " << S << " pen " << PenWidth
                                                    << " brush " << Brush << " place " << Try);
                    const TPoint At{Try == 0 ? 40 : Where(Random), Try == 0 ? 30 : Where(Random)};
                    std::vector<TPoint> Points;
                    std::vector<QPoint> Painted;
                    for (const TPoint& P : Shapes[S]) {
                        Points.push_back({At.X + P.X, At.Y + P.Y});
                        Painted.push_back(QPoint(At.X + P.X, At.Y + P.Y));
                    }
                    const QImage Before = Kept.Image().copy();
                    {
                        QPainter Ref(&Expected);
                        QPen Pen(ToQColor(RGB(0x20, 0x40, 0x80)));
                        Pen.setWidth(int(PenWidth));
                        Pen.setCapStyle(Qt::RoundCap);
                        Pen.setJoinStyle(Qt::RoundJoin);
                        Ref.setPen(Pen);
                        Ref.setBrush(Brush == bsClear ? QBrush(Qt::NoBrush)
                                                      : QBrush(ToQColor(RGB(0xF0, 0x10, 0x30))));
                        Ref.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
                        Ref.drawPolygon(Painted.data(), int(Painted.size()), Qt::OddEvenFill);
                    }
                    C.Polygon(Points.data(), Integer(Points.size()));
                    EXPECT_EQ(Kept.Image(), Expected);
                    C.Polygon(Points.data(), Integer(Points.size()));
                    EXPECT_EQ(Kept.Image(), Before);
                    C.Polygon(Points.data(), Integer(Points.size()));
                }
            }
}

TEST(Canvas, ABufferCopiedThroughARegionLandsOnlyThere)
{
    QImage Source(1200, 900, QImage::Format_RGB32);
    for (int Y = 0; Y < Source.height(); ++Y)
        for (int X = 0; X < Source.width(); ++X)
            Source.setPixel(X, Y, qRgb(X % 251, Y % 241, (X ^ Y) % 239));
    QImage Target(1300, 1000, QImage::Format_RGB32);
    Target.fill(Qt::black);
    const QPoint Offset(7, 11);
    const QRegion Region = QRegion(0, 0, 1200, 700) + QRegion(100, 650, 300, 400);
    {
        QPainter P(&Target);
        P.translate(Offset);
        DrawImageInRegion(P, Source, Region);
    }
    for (int Y = 0; Y < Target.height(); ++Y)
        for (int X = 0; X < Target.width(); ++X) {
            const QPoint At = QPoint(X, Y) - Offset;
            const bool Inside = Region.contains(At) && Source.rect().contains(At);
            ASSERT_EQ(Target.pixel(X, Y), Inside ? Source.pixel(At) : qRgb(0, 0, 0))
                << X << ", " << Y;
        }
}

TEST(Canvas, SolidFillsSetThePixelsThePainterSets)
{
    // The window-sized fills go row by row on the band pool; small ones, other brushes and the
    // areas of tiles must give what the painter gives.
    struct TCase {
        const char* Name;
        TRect Fill;
        TBrushStyle Style;
        TRect Area; // empty: a canvas over the whole image
    };
    const TCase Cases[] = {
        {"whole window", {0, 0, 1100, 700}, bsSolid, {}},
        {"across every edge", {-40, -30, 1200, 800}, bsSolid, {}},
        {"small", {10, 20, 60, 45}, bsSolid, {}},
        {"left of the image", {-300, 10, -5, 600}, bsSolid, {}},
        {"no width", {50, 50, 50, 600}, bsSolid, {}},
        {"turned round", {900, 600, 100, 100}, bsSolid, {}},
        {"hatched", {0, 0, 1100, 700}, bsCross, {}},
        {"a tile", {0, 0, 1100, 700}, bsSolid, {300, 200, 1000, 650}},
        {"past a tile", {-10, 150, 500, 900}, bsSolid, {300, 200, 1000, 650}},
    };
    QImage Start(1100, 700, QImage::Format_RGB32);
    for (int Y = 0; Y < Start.height(); ++Y)
        for (int X = 0; X < Start.width(); ++X)
            Start.setPixel(X, Y, qRgb(X % 253, Y % 247, (X + Y) % 241));
    const TColor Color = RGB(0x21, 0x9A, 0xC4);
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        QImage Expected = Start.copy();
        {
            QPainter P(&Expected);
            if (Case.Area.Width() > 0)
                P.setClipRect(
                    QRect(Case.Area.Left, Case.Area.Top, Case.Area.Width(), Case.Area.Height()));
            P.fillRect(QRect(Case.Fill.Left, Case.Fill.Top, Case.Fill.Width(), Case.Fill.Height()),
                       QBrush(ToQColor(Color),
                              Case.Style == bsSolid ? Qt::SolidPattern : Qt::CrossPattern));
        }
        QImage Image = Start.copy();
        {
            std::unique_ptr<TCanvas> C = Case.Area.Width() > 0
                                             ? std::make_unique<TCanvas>(Image, Case.Area)
                                             : std::make_unique<TCanvas>(&Image);
            C->Brush().SetStyle(Case.Style);
            C->Brush().SetColor(Color);
            C->FillRect(Case.Fill);
        }
        EXPECT_EQ(Image, Expected);
    }
}

// Several fills in one pass over the rows give the pixels, the touched boxes and the brush of
// the same fills made one after another, on an image and on a tile of it.
TEST(Canvas, FillsInOnePassEqualTheFillsInTurn)
{
    using TFills = std::vector<std::pair<TRect, TColor>>;
    const TColor Face = RGB(0xF0, 0xF0, 0xF0), Sheet = RGB(0xFF, 0xFF, 0xF8);
    struct TCase {
        const char* Name;
        TFills Fills;
        TRect Area; // empty: a canvas over the whole image
    };
    const TCase Cases[] = {
        {"the sheet and the strips around it",
         {{{0, 0, 1100, 40}, Face},
          {{0, 660, 1100, 700}, Face},
          {{800, 40, 1100, 660}, Face},
          {{0, 40, 800, 660}, Sheet}},
         {}},
        {"overlapping: the later wins",
         {{{0, 0, 1100, 700}, Face}, {{100, 100, 900, 600}, Sheet}},
         {}},
        {"outside and turned round",
         {{{-400, 10, -5, 600}, Face}, {{900, 600, 100, 100}, Sheet}},
         {}},
        {"on a tile",
         {{{0, 0, 1100, 300}, Face}, {{-10, 300, 600, 900}, Sheet}},
         {300, 200, 1000, 650}},
        {"one without width", {{{0, 0, 500, 500}, Face}, {{50, 50, 50, 600}, Sheet}}, {}},
        {"none", {}, {}},
    };
    QImage Start(1100, 700, QImage::Format_RGB32);
    for (int Y = 0; Y < Start.height(); ++Y)
        for (int X = 0; X < Start.width(); ++X)
            Start.setPixel(X, Y, qRgb(X % 253, Y % 247, (X + Y) % 241));
    const QRect All(0, 0, 1100, 700);
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const auto Draw = [&](bool AOnePass, QImage& AImage, TTouchedPixels& ATouched) {
            std::unique_ptr<TCanvas> C = Case.Area.Width() > 0
                                             ? std::make_unique<TCanvas>(AImage, Case.Area)
                                             : std::make_unique<TCanvas>(&AImage);
            C->Brush().SetColor(RGB(9, 9, 9));
            C->WatchTouched(&ATouched);
            if (AOnePass) {
                C->FillRects(Case.Fills);
            } else {
                C->Brush().SetStyle(bsSolid);
                for (const auto& [R, Color] : Case.Fills) {
                    C->Brush().SetColor(Color);
                    C->FillRect(R);
                }
            }
            C->WatchTouched(nullptr);
            return std::pair(C->Brush().Color(), C->Brush().Style());
        };
        QImage Expected = Start.copy(), Image = Start.copy();
        TTouchedPixels ExpectedTouched, Touched;
        EXPECT_EQ(Draw(true, Image, Touched), Draw(false, Expected, ExpectedTouched));
        EXPECT_EQ(Image, Expected);
        EXPECT_EQ(Touched.Region(All), ExpectedTouched.Region(All));
    }
}

// Boxes along two edges of a window stay apart once there are more than the few kept: the
// middle of the window is not part of what was drawn.
TEST(Canvas, TouchedBoxesFarApartStayInBoxesOfTheirOwn)
{
    TTouchedPixels Touched;
    std::vector<QRect> Boxes;
    for (int I = 0; I < 20; ++I) {
        Boxes.emplace_back(40 * I, 480, 20, 15);
        Boxes.emplace_back(2, 25 * I, 18, 10);
    }
    for (const QRect& B : Boxes)
        Touched.Add(B);
    const QRegion Region = Touched.Region(QRect(0, 0, 800, 500));
    for (const QRect& B : Boxes)
        EXPECT_TRUE(Region.contains(B)) << B.x() << ", " << B.y();
    qint64 Area = 0;
    for (const QRect& R : Region)
        Area += qint64(R.width()) * R.height();
    EXPECT_LT(Area, 800 * 500 / 4);
    EXPECT_FALSE(Region.contains(QPoint(400, 250)));
}

// A fill with a brush of lines is told once; solid fills are not.
TEST(Canvas, FillsWithABrushOfLinesAreTold)
{
    QImage Image(64, 64, QImage::Format_RGB32);
    TCanvas C(&Image);
    C.Brush().SetStyle(bsSolid);
    C.FillRect(TRect{0, 0, 10, 10});
    const TPoint Triangle[] = {{0, 0}, {30, 0}, {0, 30}};
    C.Polygon(Triangle, 3);
    EXPECT_FALSE(C.TakePatternFilled());
    for (const TBrushStyle Style : {bsCross, bsBDiagonal}) {
        C.Brush().SetStyle(Style);
        C.FillRect(TRect{0, 0, 10, 10});
        EXPECT_TRUE(C.TakePatternFilled());
        EXPECT_FALSE(C.TakePatternFilled());
        C.Polygon(Triangle, 3);
        EXPECT_TRUE(C.TakePatternFilled());
    }
}
