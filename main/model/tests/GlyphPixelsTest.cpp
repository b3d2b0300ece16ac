#include "model/GlyphPixels.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Rounding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <random>
#include <vector>

namespace {

struct TView {
    double Lo, Div;
};

// Views whose pixel edges fall on whole document units (exact halves of the quotient), near
// them, and far from them.
const TView Views[] = {{0, 1000},
                       {-3, 100},
                       {7, 1},
                       {0, 1046.875},
                       {1234567, 1000.5},
                       {-5000, 0.75},
                       {99, 333.3333333333333},
                       {0, 300}};

// Hooks the axes of M's plain conversion (a 1920 x 1080 window) to it and prepares it.
void SetAxes(TGlyphPixels& M, TPixelAxis& AxisX, TPixelAxis& AxisY)
{
    AxisX.Set(M.LoX, M.DivX, M.Left, 1, 1920);
    AxisY.Set(M.LoY, M.DivY, M.Bottom, -1, 1080);
    M.AxisX = &AxisX;
    M.AxisY = &AxisY;
    M.Prepare();
}

// ACount random font points and their offsets at M's size and slant.
TGlyphOffsets RandomGlyph(std::mt19937& Rng, const TGlyphPixels& M, size_t ACount,
                          std::vector<TShortPoint>& Points)
{
    std::uniform_int_distribution<int> Font(-128, 127);
    Points.resize(ACount);
    for (TShortPoint& P : Points)
        P = TShortPoint{std::int8_t(Font(Rng)), std::int8_t(Font(Rng))};
    TGlyphOffsets G;
    G.Points.resize(Points.size());
    GlyphOffsets(Points.data(), Points.size(), M.UX, M.UY, M.Slant, G.Points.data());
    return G;
}

} // namespace

// The offsets and the pixel axes give every point the pixel of the plain conversion: halves that
// round to even by the text's place, points just beside a half, edges of the view on whole units.
TEST(GlyphPixels, OffsetsGiveThePixelsOfThePlainConversion)
{
    std::mt19937 Rng(7);
    std::uniform_int_distribution<int> Size(1, 400), Pick(0, 7), Turn(0, 3);
    std::uniform_int_distribution<int> Place(-2000000, 2000000), Far(-1000000000, 1000000000);
    const double Turns[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    const int Widths[] = {17, 25, 33, 16}; // sizes whose points fall on exact halves
    int Clean = 0, Offsets = 0;
    for (int Case = 0; Case < 4000; ++Case) {
        const int W = Case % 2 ? Widths[Case % 4] : Size(Rng), H = Case % 3 ? 25 : Size(Rng);
        const bool Italic = Case % 5 == 0;
        const TView V = Views[Pick(Rng)];
        const int T = Turn(Rng);
        TPixelAxis AxisX, AxisY;
        TGlyphPixels M;
        M.UX = W * 100 / 24.0;
        M.UY = H * 100 / 32.0;
        M.Slant = Italic ? 0.2 * M.UY : 0;
        M.Cos = Turns[T][0];
        M.Sin = Turns[T][1];
        M.PosX = Case % 7 == 0 ? Far(Rng) : Place(Rng);
        M.PosY = Place(Rng);
        M.LoX = V.Lo;
        M.LoY = -V.Lo;
        M.DivX = V.Div;
        M.DivY = V.Div;
        M.Left = 10;
        M.Bottom = 1090;
        SetAxes(M, AxisX, AxisY);

        std::vector<TShortPoint> Points;
        TGlyphOffsets G = RandomGlyph(Rng, M, 12, Points);
        G.FindBounds();
        // The characters of one text in turn, as the drawing asks for them.
        for (int Char = 0; Char < 3; ++Char) {
            const double Shift = 150.0 * W * (Case % 9 + Char);
            ASSERT_TRUE(M.TakesOffsets(Shift));
            std::vector<TPoint> Expected;
            try {
                for (const TShortPoint& P : Points)
                    Expected.push_back(M.Pixel(Shift + P.X * M.UX + P.Y * M.Slant, P.Y * M.UY));
            } catch (const ERangeError&) {
                continue; // a view this far out raises on every way; another test checks that
            }
            const bool IsClean = M.Clean(G, Shift);
            Clean += IsClean;
            for (const TGlyphOffset& O : G.Points)
                Offsets += !O.Exact;
            for (const bool UseClean : {false, IsClean}) {
                std::vector<TPoint> Got(Points.size());
                M.Convert(Points.data(), G.Points.data(), Points.size(), Shift, UseClean,
                          Got.data());
                for (size_t I = 0; I < Points.size(); ++I)
                    ASSERT_EQ(Got[I], Expected[I])
                        << "case " << Case << " point " << I << " size " << W << "x" << H
                        << " turn " << T << " div " << V.Div << " clean " << UseClean;
            }
        }
    }
    // The fast ways were taken, not only the exact one.
    EXPECT_GT(Clean, 1000);
    EXPECT_GT(Offsets, 100000);
}

// 4350 / 300 is 14.5 and rounds to 14, but 4350 times the reciprocal of 300 gives 15 (and so
// for 8700 / 600): the axes must send such points to the division.
TEST(GlyphPixels, ProductsThatRoundOtherwiseTakeTheDivision)
{
    struct TCase {
        double Div, D;
    };
    for (const TCase C :
         {TCase{300, 4350}, TCase{300, 8550}, TCase{600, 8700}, TCase{600, 17100}}) {
        TPixelAxis AxisX, AxisY;
        AxisX.Set(0, C.Div, 0, 1, 1920);
        AxisY.Set(0, C.Div, 1080, -1, 1080);
        TGlyphPixels M;
        M.UX = M.UY = 100;
        M.PosX = C.D;
        M.PosY = C.D;
        M.DivX = M.DivY = C.Div;
        M.Bottom = 1080;
        M.AxisX = &AxisX;
        M.AxisY = &AxisY;
        M.Prepare();
        const TShortPoint P[1] = {{0, 0}};
        TGlyphOffsets G;
        G.Points.resize(1);
        GlyphOffsets(P, 1, M.UX, M.UY, 0, G.Points.data());
        TPoint Out[1];
        M.Convert(P, G.Points.data(), 1, 0, M.Clean(G, 0), Out);
        EXPECT_EQ(Out[0], M.Pixel(0, 0)) << C.D << " / " << C.Div;
        EXPECT_EQ(Out[0].X, std::lround(std::nearbyint(C.D / C.Div)));
    }
}

// A whole scale from a whole unit is clean everywhere: the mended product gives the division's
// pixel for every unit, exact halves (which round to the even pixel) among them. Every unit of
// three window widths for the benchmark's and small scales, halves and their neighbours and
// random units for random whole scales up to the limit; scales off whole units keep the edges.
TEST(GlyphPixels, WholeScalesConvertEveryUnitAsTheDivision)
{
    struct TAxisCase {
        double Lo, Div;
        bool Whole;
    };
    std::vector<TAxisCase> Cases = {{0, 440, true},    {0, 550, true},     {-3, 100, true},
                                    {7, 1, true},      {12345, 2, true},   {-777, 1000, true},
                                    {5, 3, true},      {0, 1048575, true}, {0, 1048576, false},
                                    {0.5, 440, false}, {0, 440.5, false},  {-2, 0.5, false}};
    std::mt19937 Rng(11);
    std::uniform_int_distribution<int> Div(1, 1048575), Lo(-500000000, 500000000);
    for (int I = 0; I < 200; ++I)
        Cases.push_back({double(Lo(Rng)), double(I % 2 ? Div(Rng) : 2 * (Div(Rng) / 2) + 2), true});
    for (const TAxisCase& C : Cases)
        for (const int Sign : {1, -1}) {
            const double Base = Sign > 0 ? 10 : 1090;
            const int Pixels = Sign > 0 ? 1920 : 1080;
            TPixelAxis Axis;
            Axis.Set(C.Lo, C.Div, Base, Sign, Pixels);
            const TAxisMap& Map = Axis.Map();
            ASSERT_EQ(Map.WholeDiv != 0, C.Whole) << C.Lo << " " << C.Div;
            if (!C.Whole)
                continue;
            const auto Check = [&](std::int64_t D) {
                const double Want = Base + Sign * RoundHalfEven((double(D) - C.Lo) / C.Div);
                ASSERT_EQ(Map.PixelMended(D), std::int32_t(Want))
                    << "unit " << D << " lo " << C.Lo << " div " << C.Div << " sign " << Sign;
            };
            const std::int64_t From = std::int64_t(C.Lo - Pixels * C.Div);
            const std::int64_t To = std::int64_t(C.Lo + 2 * Pixels * C.Div);
            ASSERT_TRUE(Axis.Clean(From, To));
            if (C.Div <= 550) {
                for (std::int64_t D = From; D <= To; ++D)
                    Check(D);
                continue;
            }
            std::uniform_int_distribution<std::int64_t> Unit(From, To);
            std::uniform_int_distribution<int> Edge(-Pixels, 2 * Pixels);
            for (int K = 0; K < 2000; ++K) {
                Check(Unit(Rng));
                const std::int64_t Half = std::int64_t(C.Lo + (Edge(Rng) + 0.5) * C.Div);
                for (std::int64_t D = Half - 1; D <= Half + 1; ++D)
                    Check(D);
            }
        }
}

// What an axis of another scale calls clean is: every unit of a span it passes takes the product's
// pixel of the division, and spans narrower than its free runs of edges still pass (422.4 units a
// pixel puts every fifth edge on a whole unit, wider spans never pass).
TEST(GlyphPixels, CleanSpansOfOtherScalesTakeTheDivisionsPixels)
{
    struct TAxisCase {
        double Lo, Div;
    };
    std::mt19937 Rng(5);
    for (const TAxisCase C : {TAxisCase{68904, 422.4}, TAxisCase{99, 333.3333333333333},
                              TAxisCase{1234567, 1000.5}, TAxisCase{0, 1046.875}}) {
        TPixelAxis Axis;
        Axis.Set(C.Lo, C.Div, 10, 1, 1920);
        ASSERT_EQ(Axis.Map().WholeDiv, 0);
        std::uniform_real_distribution<double> Start(C.Lo - 1500 * C.Div, C.Lo + 3000 * C.Div);
        std::uniform_int_distribution<int> Width(1, 12);
        int Clean = 0, Wide = 0;
        for (int K = 0; K < 1000; ++K) {
            const std::int64_t A = std::int64_t(Start(Rng));
            const std::int64_t B = A + std::int64_t(Width(Rng) * C.Div);
            if (!Axis.Clean(A, B))
                continue;
            ++Clean;
            Wide += B - A > 5 * C.Div;
            for (std::int64_t D = A; D <= B; ++D) {
                ASSERT_EQ(Axis.Map().Pixel(D), 10 + RoundHalfEven((double(D) - C.Lo) / C.Div))
                    << "unit " << D << " of [" << A << ", " << B << "] div " << C.Div;
            }
        }
        EXPECT_GT(Clean, 30) << C.Div;
        EXPECT_TRUE(C.Div != 422.4 || Wide == 0) << Wide;
    }
}

TEST(GlyphPixels, PointsOutsideTheIntegerRangeRaise)
{
    TGlyphPixels M;
    M.UX = M.UY = 100;
    M.PosX = 1000000;
    M.DivX = M.DivY = 1e-6; // a zoom that puts the text far outside
    M.Prepare();
    const TShortPoint P[2] = {{0, 0}, {10, 10}};
    TGlyphOffsets G;
    G.Points.resize(2);
    GlyphOffsets(P, 2, M.UX, M.UY, 0, G.Points.data());
    TPoint Out[2];
    EXPECT_THROW(M.Convert(P, nullptr, 2, 0, false, Out), ERangeError);
    EXPECT_THROW(M.Convert(P, G.Points.data(), 2, 0, false, Out), ERangeError);
}

// Points that need the exact conversion are done after the others, a bounded number per run:
// long runs with many of them (every other point, every point, a few) still give every point its
// own pixel, in every quarter turn, clean or not.
TEST(GlyphPixels, LongRunsOfExactPointsKeepEveryPixel)
{
    std::mt19937 Rng(3);
    const double Turns[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    for (const int Every : {1, 2, 7})
        for (const auto& T : Turns)
            for (const double Div : {440.0, 422.4}) {
                TPixelAxis AxisX, AxisY;
                TGlyphPixels M;
                M.UX = 25 * 100 / 24.0;
                M.UY = 25 * 100 / 32.0;
                M.Cos = T[0];
                M.Sin = T[1];
                M.PosX = 123457;
                M.PosY = -98765;
                M.LoX = 1000;
                M.LoY = -2000;
                M.DivX = M.DivY = Div;
                M.Bottom = 1080;
                SetAxes(M, AxisX, AxisY);
                std::vector<TShortPoint> Points;
                TGlyphOffsets G = RandomGlyph(Rng, M, 200, Points);
                for (size_t I = 0; I < G.Points.size(); I += size_t(Every))
                    G.Points[I].Exact = true;
                G.FindBounds();
                const double Shift = 3750;
                for (const bool UseClean : {false, M.Clean(G, Shift)}) {
                    std::vector<TPoint> Got(Points.size());
                    M.Convert(Points.data(), G.Points.data(), Points.size(), Shift, UseClean,
                              Got.data());
                    for (size_t I = 0; I < Points.size(); ++I)
                        ASSERT_EQ(Got[I], M.Pixel(Shift + Points[I].X * M.UX, Points[I].Y * M.UY))
                            << "point " << I << " every " << Every << " div " << Div << " clean "
                            << UseClean;
                }
            }
}

// The steps of whole scales give every point the plain conversion's pixel wherever its character
// lies: starts on and beside the half of a pixel (which rounds to the even one), odd and even
// scales up to the limit, every quarter turn, upright and italic, sizes whose points fall on
// halves, points that need the exact conversion, and one table of steps serving them all. Far
// out, and on a scale that is not whole, there are none.
TEST(GlyphPixels, StepsGiveThePixelsOfThePlainConversion)
{
    struct TCase {
        double Lo, Div;
    };
    const TCase Cases[] = {{0, 440},   {105600, 440}, {-3, 100},    {7, 1},
                           {12345, 2}, {5, 3},        {-777, 1000}, {0, 1048575}};
    const double Turns[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    struct TGlyphCase {
        int W, H;
        bool Italic;
        int ExactEvery; // 0: none
    };
    const TGlyphCase GlyphCases[] = {{17, 25, false, 0},
                                     {25, 25, true, 0},
                                     {33, 16, false, 0},
                                     {16, 40, true, 0},
                                     {25, 25, false, 3}};
    std::mt19937 Rng(13);
    // The steps are kept by the glyph's address: every glyph stays where it is.
    std::vector<std::vector<TShortPoint>> Points(std::size(GlyphCases));
    std::vector<TGlyphOffsets> Glyphs(std::size(GlyphCases));
    std::vector<TGlyphPixels> Sizes(std::size(GlyphCases));
    for (size_t K = 0; K < std::size(GlyphCases); ++K) {
        const TGlyphCase& GC = GlyphCases[K];
        TGlyphPixels& M = Sizes[K];
        M.UX = GC.W * 100 / 24.0;
        M.UY = GC.H * 100 / 32.0;
        M.Slant = GC.Italic ? 0.2 * M.UY : 0;
        Glyphs[K] = RandomGlyph(Rng, M, 24, Points[K]);
        for (size_t I = 0; GC.ExactEvery && I < Glyphs[K].Points.size(); I += GC.ExactEvery)
            Glyphs[K].Points[I].Exact = true;
        Glyphs[K].AnyExact = std::any_of(Glyphs[K].Points.begin(), Glyphs[K].Points.end(),
                                         [](const TGlyphOffset& O) { return O.Exact; });
        Glyphs[K].FindBounds();
    }
    TGlyphSteps Steps;
    int Stepped = 0;
    for (const TCase& C : Cases)
        for (const auto& T : Turns)
            for (size_t K = 0; K < std::size(GlyphCases); ++K) {
                TPixelAxis AxisX, AxisY;
                TGlyphPixels M = Sizes[K];
                M.Cos = T[0];
                M.Sin = T[1];
                M.LoX = C.Lo;
                M.LoY = -C.Lo;
                M.DivX = M.DivY = C.Div;
                M.Left = 10;
                M.Bottom = 1090;
                M.Steps = &Steps;
                const TGlyphOffsets& G = Glyphs[K];
                const std::vector<TShortPoint>& P = Points[K];
                // Starts on the half of a pixel and a unit either side, on a pixel's start, at
                // the window's edges and beyond.
                for (const int Pixel : {-1500, -1, 0, 7, 1919, 3000})
                    for (const double Place : {0.5, 0.0})
                        for (const int Beside : {-1, 0, 1}) {
                            if (std::abs(C.Lo) + std::abs(Pixel) * C.Div > 1e9)
                                continue; // beyond the offsets' reach
                            M.PosX = std::floor(C.Lo + (Pixel + Place) * C.Div) + Beside;
                            M.PosY = std::floor(-C.Lo + (Pixel / 2 - Place) * C.Div) - Beside;
                            SetAxes(M, AxisX, AxisY);
                            for (int Char = 0; Char < 3; ++Char) {
                                const double Shift = 150.0 * GlyphCases[K].W * Char;
                                ASSERT_TRUE(M.TakesOffsets(Shift));
                                TGlyphPixels::TStepped S;
                                ASSERT_TRUE(M.Step(G, Shift, S)) << C.Div << " " << Pixel;
                                ++Stepped;
                                std::vector<TPoint> Got(P.size());
                                // A polyline from inside the character, then the rest.
                                M.ConvertStepped(S, G, P.data() + 5, 5, P.size() - 5, Shift,
                                                 Got.data() + 5);
                                M.ConvertStepped(S, G, P.data(), 0, 5, Shift, Got.data());
                                for (size_t I = 0; I < P.size(); ++I)
                                    ASSERT_EQ(Got[I],
                                              M.Pixel(Shift + P[I].X * M.UX + P[I].Y * M.Slant,
                                                      P[I].Y * M.UY))
                                        << "point " << I << " lo " << C.Lo << " div " << C.Div
                                        << " pixel " << Pixel << " place " << Place << " beside "
                                        << Beside << " turn " << T[0] << "," << T[1] << " glyph "
                                        << K << " char " << Char;
                            }
                        }
                // Some hundred million pixels out the quotients leave the steps' reach.
                if (C.Div <= 3) {
                    M.PosX = C.Lo + C.Div * 268435460.0;
                    M.PosY = 0;
                    SetAxes(M, AxisX, AxisY);
                    TGlyphPixels::TStepped S;
                    EXPECT_FALSE(M.Step(G, 0, S)) << C.Div;
                }
            }
    EXPECT_GT(Stepped, 5000);
    // Not a whole scale, or no table: the other ways.
    for (const double Div : {440.5, 0.75}) {
        TPixelAxis AxisX, AxisY;
        TGlyphPixels M = Sizes[0];
        M.DivX = M.DivY = Div;
        M.Steps = &Steps;
        SetAxes(M, AxisX, AxisY);
        TGlyphPixels::TStepped S;
        EXPECT_FALSE(M.Step(Glyphs[0], 0, S)) << Div;
    }
    TPixelAxis AxisX, AxisY;
    TGlyphPixels M = Sizes[0];
    M.DivX = M.DivY = 440;
    SetAxes(M, AxisX, AxisY);
    TGlyphPixels::TStepped S;
    EXPECT_FALSE(M.Step(Glyphs[0], 0, S));
}
