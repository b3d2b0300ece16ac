/*
 * Checks that a picture drawn in separate bands, in turn or on a pool, has the same pixels as one
 * drawn whole, and that the pool runs each band exactly once. The picture tests draw the same
 * content into a reference image and compare the two. The split tests check how an area is divided
 * into bands and tiles, and the pool tests count runs under errors, nested calls and two drawing
 * threads.
 */
#include "platform/graphics/BandPool.h"
#include "platform/graphics/Canvas.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

constexpr int SceneWidth = 640, SceneHeight = 480;

TPoint RandomPoint(std::mt19937& R, int AMargin)
{
    std::uniform_int_distribution<int> X(-AMargin, SceneWidth + AMargin);
    std::uniform_int_distribution<int> Y(-AMargin, SceneHeight + AMargin);
    // Points fall up to AMargin outside the picture, both ends included. Braces fix the order, X
    // before Y, so the random sequence is used the same way in each run.
    return TPoint{X(R), Y(R)};
}

// Everything the page drawing asks of a canvas, much of it across the rows where bands meet:
// the canvas's own thin, wide and cached strokes in several modes, lines from far outside, the
// painter's dashes, fills, outlines, arcs and text, dots, laid-on pixels and exclusive-or shapes.
void DrawScene(TCanvas& C)
{
    // The fixed seed makes each call draw the same scene; the comparison of bands with the whole
    // picture rests on that.
    std::mt19937 R(7);
    C.Brush().SetStyle(bsSolid);
    C.Brush().SetColor(TColor(0xE0F0F0));
    C.FillRect(TRect{0, 0, SceneWidth, SceneHeight});
    const TPenMode Modes[] = {pmCopy, pmXor, pmMerge, pmNot};
    // The periods 4, 7, 5, 11 and 13 share no factor, so modes, colours, widths, dashes and far
    // points meet in changing combinations.
    for (int I = 0; I < 600; ++I) {
        C.Pen().SetMode(Modes[I % 4]);
        C.Pen().SetColor(TColor(0x102030 * (I % 7) + 0x40));
        C.Pen().SetWidth(I % 5 == 0 ? 1 + I % 9 : 1);
        C.Pen().SetStyle(I % 11 == 0 ? psDash : psSolid);
        // Each thirteenth line starts up to 1000000000 pixels away: the coordinate still fits 32
        // bits, but a product of two such lengths does not.
        const TPoint A = RandomPoint(R, I % 13 == 0 ? 1000000000 : 40);
        const TPoint B = RandomPoint(R, 40);
        C.MoveTo(A.X, A.Y);
        C.LineTo(B.X, B.Y);
    }
    C.Pen().SetStyle(psSolid);
    C.Pen().SetMode(pmCopy);
    // Short wide strokes repeat their shapes, as a zoomed text's do.
    for (int I = 0; I < 300; ++I) {
        const TPoint A = RandomPoint(R, 10);
        const TPoint Stroke[] = {A, {A.X + 5, A.Y + 9}, {A.X + 11, A.Y + 2}, {A.X + 3, A.Y - 4}};
        C.Pen().SetWidth(2 + I % 4);
        C.Pen().SetColor(TColor(0x4080C0 + I));
        C.Polyline(Stroke, 4);
    }
    C.Pen().SetWidth(7);
    // Row 240 is where two equal bands of 480 rows meet, so the dot reaches into both.
    C.MoveTo(100, 240);
    C.LineTo(100, 240); // a round dot
    C.Pen().SetWidth(1);
    C.Pen().SetColor(TColor(0x0000A0));
    for (int I = 0; I < 60; ++I) {
        const TPoint A = RandomPoint(R, 30);
        // Filling changes with a period of 3 and the shape with 4, so within 12 steps each shape
        // is drawn both filled and hollow.
        C.Brush().SetStyle(I % 3 == 0 ? bsClear : bsSolid);
        C.Brush().SetColor(TColor(0x30C030 + 0x10 * I));
        switch (I % 4) {
        case 0: {
            const TPoint P[] = {A, {A.X + 70, A.Y + 15}, {A.X + 25, A.Y + 60}};
            C.Polygon(P, 3);
            break;
        }
        case 1:
            C.Rectangle(A.X, A.Y, A.X + 57, A.Y + 33);
            break;
        case 2:
            C.Ellipse(A.X, A.Y, A.X + 45, A.Y + 61);
            break;
        default:
            C.Arc(A.X, A.Y, A.X + 80, A.Y + 50, A.X + 80, A.Y, A.X, A.Y + 50);
        }
    }
    // The highlight boxes of selected symbols.
    C.Pen().SetMode(pmXor);
    C.Pen().SetWidth(3);
    C.Pen().SetColor(TColor(0x00FFFF));
    C.Brush().SetStyle(bsClear);
    // A pixel drawn twice in this mode returns to what it was, so an overlap between bands would
    // show.
    for (int I = 0; I < 40; ++I) {
        const TPoint A = RandomPoint(R, 0);
        const TPoint Box[] = {A, {A.X + 30, A.Y}, {A.X + 30, A.Y + 20}, {A.X, A.Y + 20}};
        C.Polygon(Box, 4);
    }
    C.Pen().SetMode(pmCopy);
    C.Pen().SetWidth(1);
    C.Pen().SetColor(TColor(0x202020));
    for (int Y = 3; Y < SceneHeight; Y += 9)
        for (int X = 3; X < SceneWidth; X += 9)
            C.SetPixel(X, Y, TColor(0x808080));
    // Characters laid on from recorded pixels where they fit, walked where they do not.
    const TCanvas::TThinPolyline Thin = C.ThinPolyline();
    // Two polylines, of 3 and 2 points as Counts says. The points span 0 to 8 across and -7 to 0
    // down, the box given to Holds below.
    const TPoint Glyph[] = {{0, 0}, {4, -7}, {8, 0}, {2, -3}, {6, -3}};
    const std::uint32_t Counts[] = {3, 2};
    std::vector<std::int32_t> Offsets;
    TCanvas::ThinPixels(Glyph, Counts, 2, TPoint{0, 0}, Thin.Stride(), Offsets);
    for (int I = 0; I < 400; ++I) {
        const TPoint At = RandomPoint(R, 5);
        // A character that fits in the whole picture may cross the edge of a band and be walked
        // there. The pictures match only if both ways set the same pixels.
        if (Thin.Holds(At.X, At.Y - 7, At.X + 8, At.Y)) {
            Thin.Stamp(At.X, At.Y, Offsets.data(), Offsets.size());
            continue;
        }
        TPoint Moved[5];
        for (int K = 0; K < 5; ++K)
            Moved[K] = TPoint{Glyph[K].X + At.X, Glyph[K].Y + At.Y};
        Thin(Moved, 3);
        Thin(Moved + 3, 2);
    }
    C.Font().SetName(QStringLiteral("Liberation Sans"));
    C.Font().SetHeight(-17);
    C.SetBkMode(bkTransparent);
    C.SetTextAlign(TA_LEFT | TA_BASELINE);
    for (int I = 0; I < 30; ++I) {
        const TPoint At = RandomPoint(R, 20);
        C.TextOut(At.X, At.Y, QStringLiteral("K%1 -X2").arg(I));
    }
}

QImage WholeScene()
{
    QImage Image(SceneWidth, SceneHeight, QImage::Format_RGB32);
    Image.fill(Qt::white);
    TCanvas C(&Image);
    DrawScene(C);
    return Image;
}

// The first row where two pictures differ, or -1.
int FirstDifferentRow(const QImage& A, const QImage& B)
{
    // Whole lines are compared as bytes, so both images must have the same size and format; at
    // RGB32 a line of 640 pixels is 2560 bytes without padding.
    for (int Y = 0; Y < A.height(); ++Y)
        if (std::memcmp(A.constScanLine(Y), B.constScanLine(Y), size_t(A.bytesPerLine())) != 0)
            return Y;
    return -1;
}

} // namespace

TEST(BandPool, BandsGiveThePixelsOfTheWholePicture)
{
    const QImage Whole = WholeScene();
    TBandPool Pool(4);
    for (TBandPool* P : {static_cast<TBandPool*>(nullptr), &Pool}) {
        // 480 rows make bands of 480, 240, 160 and 60 rows, and 8 bands are more than the pool's 4
        // threads.
        for (int Bands : {1, 2, 3, 8}) {
            QImage Banded(SceneWidth, SceneHeight, QImage::Format_RGB32);
            Banded.fill(Qt::white);
            DrawInBands(Banded, TRect{0, 0, SceneWidth, SceneHeight}, Bands, P,
                        [](TCanvas& C, int) { DrawScene(C); });
            EXPECT_EQ(FirstDifferentRow(Whole, Banded), -1)
                << Bands << " bands" << (P ? " on the pool" : " in turn");
        }
    }
}

TEST(BandPool, AnAreaCanvasDrawsItsAreaOnlyWithTheWholePicturesPixels)
{
    const QImage Whole = WholeScene();
    const TRect Area{213, 47, 517, 391};
    QImage Part(SceneWidth, SceneHeight, QImage::Format_RGB32);
    Part.fill(Qt::white);
    {
        TCanvas C(Part, Area);
        EXPECT_EQ(C.ClipRect(), Area);
        DrawScene(C);
        // Outside its area the canvas answers black, although the image there is white.
        EXPECT_EQ(C.Pixel(Area.Left - 1, Area.Top), clBlack); // not its own
    }
    for (int Y = 0; Y < SceneHeight; ++Y)
        for (int X = 0; X < SceneWidth; ++X) {
            const bool Inside =
                X >= Area.Left && X < Area.Right && Y >= Area.Top && Y < Area.Bottom;
            const QRgb Expected = Inside ? Whole.pixel(X, Y) : qRgb(255, 255, 255);
            ASSERT_EQ(Part.pixel(X, Y), Expected) << X << ", " << Y;
        }
}

// A band's canvas that takes the tools of the whole picture's canvas draws what drawing with
// the current tools draws there: an exclusive-or wide stroke, a hatched fill, a turned text.
TEST(BandPool, ABandTakesTheToolsOfTheWholeCanvas)
{
    const auto SetTools = [](TCanvas& C) {
        C.Pen().SetMode(pmXor);
        C.Pen().SetColor(TColor(0x3050F0));
        C.Pen().SetWidth(5);
        C.Brush().SetStyle(bsDiagCross);
        C.Brush().SetColor(TColor(0x20A020));
        C.Font().SetName(QStringLiteral("Liberation Sans"));
        C.Font().SetSize(30);
        C.Font().SetStyle(TFontStyles{fsBold});
        C.Font().SetColor(TColor(0xA02020));
        C.Font().SetOrientation(300);
        C.SetTextAlign(TA_BASELINE | TA_CENTER);
        C.SetBkMode(bkTransparent);
    };
    const auto DrawWithCurrentTools = [](TCanvas& C) {
        const TPoint Poly[] = {{20, 20}, {600, 200}, {40, 460}, {20, 20}};
        C.Polyline(Poly, 4);
        C.Rectangle(100, 100, 400, 300);
        C.TextOut(320, 240, QStringLiteral("Bands"));
    };
    QImage Whole(SceneWidth, SceneHeight, QImage::Format_RGB32);
    Whole.fill(Qt::white);
    QImage Banded = Whole.copy();
    {
        TCanvas C(&Whole);
        SetTools(C);
        DrawWithCurrentTools(C);
    }
    // The source canvas has a small image of its own: what the bands take over must be the tools,
    // not its size or pixels.
    QImage Other(8, 8, QImage::Format_RGB32);
    TCanvas Source(&Other);
    SetTools(Source);
    DrawInBands(Banded, TRect{0, 0, SceneWidth, SceneHeight}, 3, nullptr, [&](TCanvas& C, int) {
        C.TakeToolsOf(Source);
        DrawWithCurrentTools(C);
    });
    EXPECT_EQ(FirstDifferentRow(Whole, Banded), -1);
}

TEST(BandPool, RowsAreSplitEvenlyAndWhole)
{
    // Seven rows in three bands: each gets at least 2, so one gets 3. Each band starts where the
    // one before ended, which rules out gaps and overlaps.
    const TRect Area{5, 10, 100, 17};
    int Next = Area.Top;
    for (int I = 0; I < 3; ++I) {
        const TRect B = BandOfArea(Area, I, 3);
        EXPECT_EQ(B.Top, Next);
        EXPECT_GE(B.Height(), 2);
        EXPECT_EQ(B.Left, Area.Left);
        EXPECT_EQ(B.Right, Area.Right);
        Next = B.Bottom;
    }
    EXPECT_EQ(Next, Area.Bottom);
    // More bands than rows: some are empty, none overlaps.
    EXPECT_EQ(BandOfArea(TRect{0, 0, 10, 2}, 0, 8).Height(), 0);
    EXPECT_EQ(BandOfArea(TRect{0, 0, 10, 2}, 7, 8).Bottom, 2);
}

TEST(BandPool, TilesCoverTheAreaOnceRowByRow)
{
    const TRect Area{3, 4, 40, 25};
    // The area is 37 by 21 pixels. In the last case 30 rows of tiles share 21 pixel rows, so some
    // tiles are empty.
    for (const auto& [Rows, Cols] : {std::pair{3, 4}, std::pair{1, 5}, std::pair{30, 2}}) {
        SCOPED_TRACE(testing::Message() << Rows << " x " << Cols);
        std::vector<int> Hits(std::size_t(Area.Width() * Area.Height()), 0);
        for (int I = 0; I < Rows * Cols; ++I) {
            // With 3 x 4 tiles, number 5 is in the second row and second column: its Top is
            // compared with that of tile 4, its Left with that of tile 1.
            const TRect T = TileOfArea(Area, I, Rows, Cols);
            // Row by row: the tiles of one row share its rows, the next row starts below.
            EXPECT_EQ(T.Top, TileOfArea(Area, I / Cols * Cols, Rows, Cols).Top);
            EXPECT_EQ(T.Left, TileOfArea(Area, I % Cols, Rows, Cols).Left);
            for (int Y = T.Top; Y < T.Bottom; ++Y)
                for (int X = T.Left; X < T.Right; ++X)
                    ++Hits[std::size_t((Y - Area.Top) * Area.Width() + X - Area.Left)];
        }
        EXPECT_TRUE(std::all_of(Hits.begin(), Hits.end(), [](int H) { return H == 1; }));
    }
}

TEST(BandPool, EveryBandRunsOnceAndTheFirstErrorComesBack)
{
    TBandPool Pool(3);
    EXPECT_EQ(Pool.Threads(), 3);
    for (int Round = 0; Round < 50; ++Round) {
        std::vector<std::atomic<int>> Runs(17);
        EXPECT_THROW(Pool.Run(17,
                              [&](int I) {
                                  // Counted before the throw, so the failing band is included in
                                  // the check below; the other 16 must run in spite of it.
                                  ++Runs[size_t(I)];
                                  if (I == 5)
                                      throw std::runtime_error("band 5");
                              }),
                     std::runtime_error);
        for (const std::atomic<int>& N : Runs)
            ASSERT_EQ(N.load(), 1);
    }
    // A band that asks the pool again runs the inner bands itself.
    std::atomic<int> Inner{0};
    Pool.Run(4, [&](int) { Pool.Run(3, [&](int) { ++Inner; }); });
    EXPECT_EQ(Inner.load(), 12);
}

// Pictures follow each other faster than a worker comes back from its last band, and two threads
// draw at once: no band of one picture runs in another, none twice, none is left out.
TEST(BandPool, QuickPicturesFromTwoThreadsEachRunTheirOwnBandsOnce)
{
    TBandPool Pool(4);
    const auto Draw = [&Pool](int ASalt, int ARounds) {
        std::vector<std::atomic<int>> Runs(9);
        for (int Round = 0; Round < ARounds; ++Round) {
            // Counts go from 2 to 9 and change each round. The salt keeps the threads apart: round
            // 0 has 2 bands in one and 5 in the other.
            const int Count = 2 + (Round + ASalt) % 8;
            for (std::atomic<int>& N : Runs)
                N = 0;
            // Adding the round's number shows up a leftover band of another round or a second run,
            // as either changes the sum. Slots from Count on must stay 0.
            Pool.Run(Count, [&](int I) { Runs[size_t(I)] += Round + 1; });
            for (int I = 0; I < int(Runs.size()); ++I)
                if (Runs[size_t(I)].load() != (I < Count ? Round + 1 : 0))
                    return false;
        }
        return true;
    };
    bool Other = false;
    // The thread hands back a bool that is read after join, so the checks stay in the test's own
    // thread.
    std::thread Second([&] { Other = Draw(3, 3000); });
    EXPECT_TRUE(Draw(0, 3000));
    Second.join();
    EXPECT_TRUE(Other);
}
