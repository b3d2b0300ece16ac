#include "ModelTestSupport.h"

#include "foundation/Language.h"
#include "foundation/PenColors.h"
#include "model/DrawSwitches.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Rounding.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <thread>
#include <vector>

using namespace modeltest;

namespace {

// A context on a small buffer; one pixel is one document unit unless a test changes it.
struct TDrawControlTest : ::testing::Test {
    TBitmap Bitmap{100, 100};
    TDrawControl DC{&Bitmap.Canvas(), &Bitmap.Canvas()};
    TDrawControlTest() { DC.SetBackColor(clWhite); }
};

} // namespace

TEST(DrawSettings, ReadTheSettingsObjectAndKeepItsDefaultsWithoutOne)
{
    ASSERT_EQ(Defs(), nullptr);
    const TDrawSettings Without = DrawSettings();
    String Name;
    EXPECT_FALSE(TextFontName(1, Name));
    TTestSettings Settings("[TextFonts]\r\nFontNo2=Arial\r\n");
    EXPECT_EQ(DrawSettings(), Without); // the same defaults either way
    Settings->SetGridColor(0x123456);
    Settings->SetMinDotPixels(9);
    EXPECT_EQ(DrawSettings().GridColor, 0x123456u);
    EXPECT_EQ(DrawSettings().MinDotPixels, 9);
    EXPECT_TRUE(TextFontName(1, Name));
    EXPECT_TRUE(Name.isEmpty());
    EXPECT_TRUE(TextFontName(2, Name));
    EXPECT_EQ(Name, "Arial");
    EXPECT_FALSE(TextFontName(3, Name));
    EXPECT_FALSE(TextFontName(-1, Name));
}

TEST(DrawingTexts, TheMessagesOfTheDrawingAreShipped)
{
    TEnglishTexts Texts;
    for (const Word No : {1320, 1419, 1420, 1421, 4259})
        EXPECT_FALSE(GetLanguageText(No).isEmpty()) << "text " << No;
    // The zoom fallback shows the part before the line break.
    EXPECT_GT(GetLanguageText(1320).indexOf("&&"), 0);
}

TEST_F(TDrawControlTest, WindowOfNoPixelsCountsAsOnePixel)
{
    DC.SetParms(TRect{5, 5, 4, 4}, TLongPoint{1000, 1000}, true, false);
    EXPECT_EQ(DC.WinPixels, (TPoint{1, 1}));
    EXPECT_EQ(DC.WinRect(), (TRect{0, 0, 1, 1}));
}

// A page of no size (a sheet of 0 x 0 from a file) shows one unit a pixel: divided by its size
// every length on the screen was infinite, and the first text raised a range error.
TEST_F(TDrawControlTest, PageOfNoSizeShowsAUnitAPixel)
{
    for (const TLongPoint Page : {TLongPoint{0, 0}, TLongPoint{0, 297000}, TLongPoint{-5, -5}}) {
        SCOPED_TRACE(Page.X);
        DC.SetParms(TRect{0, 0, 839, 593}, Page, true, false);
        EXPECT_NO_THROW(DC.GetTextPenWidth(250));
        EXPECT_GE(DC.DivX(), 1.0);
        EXPECT_GE(DC.DivY(), 1.0);
    }
}

TEST_F(TDrawControlTest, A3PageInAWindowGetsSquarePixels)
{
    DC.SetDoStoreDivXY(false);
    DC.SetParms(TRect{0, 0, 840, 594}, TLongPoint{420000, 297000}, true, false);
    EXPECT_NEAR(DC.DivX(), 499.405, 0.001);
    EXPECT_NEAR(DC.DivY(), DC.DivX(), 1e-9); // off: Y follows X

    DC.SetDoStoreDivXY(true);
    DC.SetParms(TRect{0, 0, 840, 594}, TLongPoint{420000, 297000}, true, false);
    EXPECT_NEAR(DC.DivX(), 420000.0 / 841, 1e-9);
    EXPECT_EQ(DC.DivY(), DC.DivX()); // the larger of 499.4 and 499.1
    EXPECT_EQ(DC.ScrY(0), 595);
    EXPECT_TRUE(DC.FullScreenDraw());
}

TEST_F(TDrawControlTest, PixelToDocumentAndBackIsExact)
{
    for (const TLongPoint Page :
         {TLongPoint{420000, 297000}, TLongPoint{841, 595}, TLongPoint{1000000, 200}}) {
        SCOPED_TRACE(testing::Message() << "page " << Page.X << "x" << Page.Y);
        DC.SetParms(TRect{10, 20, 850, 614}, Page, true, false);
        ASSERT_GE(DC.DivX(), 1);
        for (int P = 10; P <= 850; P += 7)
            EXPECT_EQ(DC.ScrX(DC.PosX(P)), P);
        for (int P = 20; P <= 614; P += 5)
            EXPECT_EQ(DC.ScrY(DC.PosY(P)), P);
    }
}

TEST_F(TDrawControlTest, FullViewStartsAtTheNegatedDocumentOffset)
{
    DC.SetParms(TRect{0, 0, 99, 99}, TLongPoint{100, 100}, true, false);
    DC.SetDocOffset(TLongPoint{1000, 2000});
    DC.CurZoom = TLongRect{};
    DC.SetParms(TRect{0, 0, 99, 99}, TLongPoint{100, 100}, false, false);
    EXPECT_TRUE(DC.FullScreenDraw());
    EXPECT_EQ(DC.ZoomLoX(), -1000);
    EXPECT_EQ(DC.ZoomLoY(), -2000);
    EXPECT_EQ(DC.ZoomLoXNoScale(), -1000);
}

TEST_F(TDrawControlTest, ZoomedViewShowsTheZoomRectangle)
{
    DC.CurZoom = TLongRect{/*Top*/ 6000, /*Left*/ 1000, /*Bottom*/ 1000, /*Right*/ 6000};
    DC.SetParms(TRect{0, 0, 99, 99}, TLongPoint{100000, 100000}, false, false);
    EXPECT_FALSE(DC.FullScreenDraw());
    EXPECT_DOUBLE_EQ(DC.DivX(), 50);
    EXPECT_EQ(DC.ScrX(1000), 0);
    EXPECT_EQ(DC.ScrY(1000), 100);
}

TEST_F(TDrawControlTest, ZoomedViewsKeepTheirSizeAcrossRepaints)
{
    // Wider than the window's shape (width decides) and taller (height decides).
    const TLongRect Views[] = {{/*Top*/ 3000, /*Left*/ 1000, /*Bottom*/ 1000, /*Right*/ 9000},
                               {/*Top*/ 9000, /*Left*/ 1000, /*Bottom*/ 1000, /*Right*/ 3000}};
    for (const TLongRect& V : Views) {
        DC.CurZoom = V;
        for (int Paint = 0; Paint < 3; ++Paint)
            DC.SetParms(TRect{0, 0, 199, 99}, TLongPoint{100000, 100000}, false, false);
        EXPECT_EQ(DC.CurZoom.Left, V.Left);
        EXPECT_EQ(DC.CurZoom.Bottom, V.Bottom);
        EXPECT_GE(DC.CurZoom.Right, V.Right) << "the view lost its last column";
        EXPECT_GE(DC.CurZoom.Top, V.Top);
        EXPECT_EQ(DC.CurZoom.Right, DC.PosX(200));
    }
}

TEST_F(TDrawControlTest, RepeatedDocumentOffsetsDoNotDrift)
{
    DC.SetScale(2);
    DC.SetParms(TRect{0, 0, 99, 99}, TLongPoint{200, 200}, true, false);
    DC.SetDocOffset(TLongPoint{1000, 600});
    const Integer X = DC.ZoomLoX(), XN = DC.ZoomLoXNoScale();
    EXPECT_EQ(DC.DocOffset(), (TLongPoint{1000, 600}));
    DC.SetDocOffset(TLongPoint{1000, 600});
    EXPECT_EQ(DC.ZoomLoX(), X);
    EXPECT_EQ(DC.ZoomLoXNoScale(), XN);
    EXPECT_EQ(XN, -1000);
    EXPECT_EQ(X, -500);
    DC.DocScaleAndOffsetOff();
    EXPECT_EQ(DC.ZoomLoX(), 0);
    EXPECT_EQ(DC.ZoomLoXNoScale(), 0);
    DC.DocScaleAndOffsetOn();
    EXPECT_EQ(DC.ZoomLoXNoScale(), XN);
}

TEST_F(TDrawControlTest, ZeroDivisorNamesScaleAndMarkerSize)
{
    DC.SetDivX(0);
    try {
        DC.ScrXSize(10);
        FAIL();
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("DivX=0. Scale=1. Defs.MarkerSize=2500."));
    }
}

TEST_F(TDrawControlTest, PlainDriverClampsWhilePlainConversionsRaise)
{
    DC.SetParms(TRect{0, 0, 99, 99}, TLongPoint{1, 1}, true, false);
    DC.SetDivX(1e-6);
    DC.SetDivY(1e-6);
    EXPECT_EQ(DC.ScrXY(2000000, -2000000, 0), (TPoint{2147483647, 2147483647}));
    EXPECT_EQ(DC.ScrXY(-2000000, 2000000, 0), (TPoint{-2147483647, -2147483647}));
    EXPECT_THROW(DC.ScrX(2000000), ERangeError);
    EXPECT_EQ(DC.PosX(2147483647), DC.PosX(2147483647)); // never raises
}

// Halves go to the even pixel, and pixels up to the edge of 32 bits are exact, whichever way
// a point is converted; beyond it the point ends at the largest coordinate on its side.
TEST_F(TDrawControlTest, PlainDriverRoundsHalvesToEvenUpToTheEdgeOf32Bits)
{
    DC.SetParms(TRect{0, 0, 99, 99}, TLongPoint{1, 1}, true, false);
    auto Expected = [&](Integer V, double Lo, double Div, double Base, double Sign, bool Positive) {
        const double S = Base + Sign * std::nearbyint((V - Lo) / Div);
        if (S >= -2147483648.0 && S <= 2147483647.0)
            return Integer(S);
        return Positive == (Sign > 0) ? Integer(2147483647) : Integer(-2147483647);
    };
    const struct {
        double Div;
        Integer X, Y;
    } Cases[] = {
        {2, 1, 3},
        {2, -1, -3},
        {2, 5, -5},
        {0.5, 7, -7},
        {1e-3, 2147483, -2147483},
        {1e-3, 2147484, -2147484},
        {1, 2147483600, -2147483600},
        {1, 2147483647, -2147483647},
        {1e-6, 2000000, -2000000},
        {3, 2147483647, 0},
        {0.25, -536870912, 536870911},
    };
    for (const auto& C : Cases) {
        DC.SetDivX(C.Div);
        DC.SetDivY(C.Div);
        const TPoint P = DC.ScrXY(C.X, C.Y, 0);
        EXPECT_EQ(P.X, Expected(C.X, DC.ZoomLoX(), C.Div, DC.WinLeft(), 1, C.X > 0))
            << C.X << " / " << C.Div;
        EXPECT_EQ(P.Y, Expected(C.Y, DC.ZoomLoY(), C.Div, double(DC.WinTop()) + DC.WinPixels.Y, -1,
                                C.Y > 0))
            << C.Y << " / " << C.Div;
    }
}

TEST_F(TDrawControlTest, IsoAngleGivesQuadrantAndAngle)
{
    DC.SetISOangle(300);
    EXPECT_EQ(DC.ISOQuadrant(), 0);
    EXPECT_DOUBLE_EQ(DC.ISOangle(), std::numbers::pi / 6);
    DC.SetISOangle(1200);
    EXPECT_EQ(DC.ISOQuadrant(), 1);
    EXPECT_DOUBLE_EQ(DC.ISOangle(), std::numbers::pi / 6);
}

TEST_F(TDrawControlTest, IsometricAxesOnScreen)
{
    DC.SetParms(TRect{0, 0, 99, 99}, TLongPoint{100000, 100000}, true, false);
    DC.SetPageType(pt_ISOmetric);
    DC.SetISOangle(300);
    const TPoint O = DC.ScrXY(0, 0, 0);
    const TPoint X = DC.ScrXY(10000, 0, 0), Y = DC.ScrXY(0, 10000, 0), Z = DC.ScrXY(0, 0, 10000);
    EXPECT_GT(X.X, O.X);
    EXPECT_LT(X.Y, O.Y); // up and right
    EXPECT_LT(Y.X, O.X);
    EXPECT_LT(Y.Y, O.Y); // up and left
    EXPECT_EQ(Z.X, O.X);
    EXPECT_LT(Z.Y, O.Y); // straight up
    EXPECT_EQ(O.Y - X.Y, O.Y - Y.Y);
}

TEST_F(TDrawControlTest, PixelToProjectedPointRoundTripsInAllQuadrants)
{
    DC.SetParms(TRect{0, 0, 999, 999}, TLongPoint{1000, 1000}, true, false);
    for (const TDocPageType Type : {pt_ISOmetric, pt_SemiISO})
        for (int Quadrant = 0; Quadrant < 4; ++Quadrant)
            for (const T3DLongPoint P : {T3DLongPoint{300, 200, 50}, T3DLongPoint{-150, 420, -75},
                                         T3DLongPoint{0, 0, 0}}) {
                DC.SetPageType(Type);
                DC.SetISOangle(300 + 900 * Quadrant);
                DC.SetISOorigo(TLongPoint{400, 300});
                const T3DLongPoint Back = DC.PosXYZ(DC.ScrXY(P), P.Z);
                SCOPED_TRACE(testing::Message() << "type " << Type << " quadrant " << Quadrant);
                EXPECT_NEAR(Back.X, P.X, 2);
                EXPECT_NEAR(Back.Y, P.Y, 2);
                EXPECT_EQ(Back.Z, P.Z);
            }
}

TEST_F(TDrawControlTest, MinimumZoomWidensToTenMillimetresOfPaper)
{
    DC.SetScale(2);
    DC.CurZoom = TLongRect{/*Top*/ 8000, /*Left*/ 1000, /*Bottom*/ 0, /*Right*/ 4000};
    DC.CheckMinZoom();
    EXPECT_EQ(DC.CurZoom.Left, 0);
    EXPECT_EQ(DC.CurZoom.Right, 5000);
    EXPECT_EQ(DC.CurZoom.Top, 8000); // high enough already
    EXPECT_EQ(DC.CurZoom.Bottom, 0);
}

TEST_F(TDrawControlTest, KeepZoomFactorsRoundTrip)
{
    DC.CurZoom = TLongRect{/*Top*/ 5000, /*Left*/ 0, /*Bottom*/ 1000, /*Right*/ 8000};
    TRealRect F;
    DC.GetKeepZoomFactors(F, TLongPoint{40000, 20000});
    EXPECT_EQ(F.Left, 0);
    EXPECT_DOUBLE_EQ(F.Right, 5);
    DC.CurZoom = TLongRect{};
    DC.SetKeepZoomFactors(F, TLongPoint{40000, 20000});
    EXPECT_EQ(DC.CurZoom, (TLongRect{5000, 0, 1000, 8000}));
}

TEST_F(TDrawControlTest, ColourMapping)
{
    struct TCase {
        TColor Back;
        bool Black, Erase;
        TColor In, Out;
    };
    const TCase Cases[] = {
        {clBlack, false, false, clWhite, clBlack},   {clWhite, false, false, clWhite, clWhite},
        {clBlack, true, false, clWhite, clWhite},    {clWhite, true, false, 0x0000FF, clBlack},
        {0x123456, false, true, clWhite, 0x123456},  {clBlack, false, false, clBlack, clWhite},
        {clBlack, false, false, 0xBFBFBF, 0x6F6F6F}, {clBlack, false, false, 0xDFDFDF, 0x5F5F5F},
        {clBlack, false, false, 0x0000FF, 0x0000FF},
    };
    for (const TCase& C : Cases) {
        DC.RestoreColors();
        DC.SetBackColor(C.Back);
        if (C.Black)
            DC.SetColorsBlack();
        if (C.Erase)
            DC.SetColorsUndraw();
        EXPECT_EQ(DC.GetColor(C.In), C.Out) << std::hex << C.In << " on " << C.Back;
    }
    DC.RestoreColors();
    DC.SetBackColor(clBlack);
    DC.SetUseOriginalColors(true);
    EXPECT_EQ(DC.GetColor(clBlack), clBlack);
}

TEST_F(TDrawControlTest, LayerPassesDimInactiveLayers)
{
    DC.SetBackColor(clWhite);
    DC.SetAllLaysVisible(1);
    TColor Pen = 0x0000FF;
    DC.LayControl.CurrentMode = 2;
    EXPECT_TRUE(DC.CheckLayControl(5, Pen)); // visible layer in the dimmed pass
    EXPECT_EQ(Pen, PenColor(Co_Dim));
    EXPECT_EQ(DC.LayControl.LaysModes[5], 0x82);

    Pen = 0x0000FF;
    DC.SetPrinting(true);
    DC.CheckLayControl(5, Pen);
    EXPECT_EQ(Pen, 0x0000FFu); // a printout keeps its colours ...
    DC.SetPrintdimmed(true);
    DC.CheckLayControl(5, Pen);
    EXPECT_EQ(Pen, PenColor(Co_Dim)); // ... unless dimmed printing is on

    DC.LayControl.CurrentMode = 1;
    Pen = 0x0000FF;
    EXPECT_TRUE(DC.CheckLayControl(1, Pen));
    EXPECT_FALSE(DC.CheckLayControl(5, Pen));
    EXPECT_EQ(Pen, 0x0000FFu);
}

TEST_F(TDrawControlTest, PenWidthsAreOddAndFollowTheFullView)
{
    DC.SetParms(TRect{0, 0, 99, 99}, TLongPoint{100, 100}, true, false);
    EXPECT_EQ(DC.GetLinePenWidth(4), 3);
    EXPECT_EQ(DC.GetLinePenWidth(0), 1);
    DC.SetPrinting(true);
    DC.SetMinLinePenWidth(5);
    EXPECT_EQ(DC.GetLinePenWidth(2), 5);
    DC.SetMaxLinePenWidth(1);
    DC.SetDivXNoScale(0.5); // zoomed in: the full view's width still counts
    EXPECT_EQ(DC.GetLinePenWidth(4), 3);
    DC.SetMinTextPenWidth(3);
    EXPECT_EQ(DC.GetTextPenWidth(1), 3);
}

TEST_F(TDrawControlTest, DotsOnScreenAndOnPrinters)
{
    DC.SetParms(TRect{0, 0, 99, 99}, TLongPoint{100, 100}, true, false);
    auto Width = [&] {
        const TRect B = InkBox(Bitmap.Image());
        return B.Right < B.Left ? 0 : B.Right - B.Left + 1;
    };
    TTestSettings Settings;
    Settings->SetMinDotPixels(1);
    DC.DrawDot(T3DLongPoint{50, 50, 0}, 2, clBlack); // 2 x 2 = 4 pixels, made odd
    EXPECT_EQ(Width(), 3);
    Bitmap.SetSize(100, 100);
    DC.SetCanvas(&Bitmap.Canvas());
    Settings->SetMinDotPixels(7);
    DC.DrawDot(T3DLongPoint{50, 50, 0}, 2, clBlack);
    EXPECT_EQ(Width(), 7);

    Bitmap.SetSize(100, 100);
    DC.SetCanvas(&Bitmap.Canvas());
    DC.SetPrinting(true);
    DC.DrawDot(T3DLongPoint{50, 50, 0}, 2, clBlack); // two pixels: too small to print
    DC.DrawDot(T3DLongPoint{50, 50, 0}, 20, PenColor(Co_NoPrint));
    EXPECT_EQ(InkCount(Bitmap.Image()), 0);
    DC.DrawDot(T3DLongPoint{50, 50, 0}, 6, clBlack);
    EXPECT_GT(InkCount(Bitmap.Image()), 9);
}

TEST_F(TDrawControlTest, ADrawingsOwnSmallestDotLeavesTheSettingAndItsFileAlone)
{
    DC.SetParms(TRect{0, 0, 99, 99}, TLongPoint{100, 100}, true, false);
    TTestSettings Settings;
    Settings->SetMinDotPixels(7);
    const QString FilesBefore = Settings.FilesFingerprint();
    const auto DotWidth = [&] {
        Bitmap.SetSize(100, 100);
        DC.SetCanvas(&Bitmap.Canvas());
        DC.DrawDot(T3DLongPoint{50, 50, 0}, 2, clBlack);
        const TRect B = InkBox(Bitmap.Image());
        return B.Right < B.Left ? 0 : B.Right - B.Left + 1;
    };
    {
        const TMinDotPixelsOverride None(0);
        EXPECT_EQ(DotWidth(), 3);
        {
            const TMinDotPixelsOverride Inner(5);
            EXPECT_EQ(DotWidth(), 5);
        }
        EXPECT_EQ(DrawSettings().MinDotPixels, 0);
        EXPECT_EQ(Settings->MinDotPixels(), 7);
    }
    EXPECT_EQ(DotWidth(), 7);
    EXPECT_EQ(Settings.FilesFingerprint(), FilesBefore);
}

TEST_F(TDrawControlTest, PolygonalArcsRunThroughZero)
{
    DC.SetParms(TRect{0, 0, 99, 99}, TLongPoint{100, 100}, true, false);
    Integer N = 0;
    DC.Make3DArc(0, 900, 40, T3DLongPoint{50, 50, 0}, d_XY, 0, 0, TPoint{}, false, N);
    ASSERT_EQ(N, 7);
    for (int I = 0; I < 7; ++I) {
        const double A = I * 15 * std::numbers::pi / 180;
        EXPECT_NEAR(DC.ArcPoints()[I].X, 50 + 40 * std::cos(A), 1) << "point " << I;
        EXPECT_NEAR(DC.ArcPoints()[I].Y, 50 - 40 * std::sin(A), 1) << "point " << I;
    }
    DC.Make3DArc(3000, 600, 40, T3DLongPoint{50, 50, 0}, d_XY, 0, 0, TPoint{}, false, N);
    EXPECT_EQ(N, 9); // 300, 315, 330, 345, 0, 15, 30, 45, 60 degrees
    EXPECT_NEAR(DC.ArcPoints()[4].X, 90, 1);
    EXPECT_FALSE(DC.UseArcParms());
    DC.ArcResHigh();
    DC.Make3DArc(0, 900, 40, T3DLongPoint{50, 50, 0}, d_XY, 0, 0, TPoint{}, false, N);
    EXPECT_EQ(N, 19);
}

TEST_F(TDrawControlTest, FailingArcIsSkippedAndLeavesTheContextAsItWas)
{
    DC.SetParms(TRect{0, 0, 99, 99}, TLongPoint{100, 100}, true, false);
    DC.SetPageType(pt_ISOmetric);
    DC.SetISOangle(300);
    DC.SetCurOrientation(d_XZ);
    DC.SetDivX(0.001);
    DC.SetDivY(0.001);
    // Far out: the projected driver cannot place the points and raises.
    const T3DLongPoint Far{2000000000, 2000000000, 0};
    EXPECT_NO_THROW(DC.Draw3DArc(0, 900, 1000, Far, d_XZ, 0, 450, TPoint{}, false, false));
    EXPECT_FALSE(DC.UseArcParms());
    EXPECT_EQ(DC.ObjOrientation(), d_XY);
    Integer N = 0;
    EXPECT_THROW(DC.Make3DArc(0, 900, 1000, Far, d_XZ, 0, 0, TPoint{}, false, N), ERangeError);
    EXPECT_FALSE(DC.UseArcParms());
    EXPECT_EQ(DC.ObjOrientation(), d_XY);
    EXPECT_EQ(InkCount(Bitmap.Image()), 0);
}

TEST_F(TDrawControlTest, WindowsFontsByNumber)
{
    TTestSettings Settings("[TextFonts]\r\nFontNo1=Times New Roman\r\n");
    DC.SetParms(TRect{0, 0, 99, 99}, TLongPoint{10000, 10000}, true, false);
    DC.SetWinFont(1, 30, false, false, false);
    EXPECT_EQ(Bitmap.Canvas().Font().Name(), QStringLiteral("Times New Roman"));
    EXPECT_FALSE(Bitmap.Canvas().Font().Style().Contains(fsStrikeOut));
    DC.SetWinFont(7, 30, true, true, true);
    const TFontStyles Style = Bitmap.Canvas().Font().Style();
    EXPECT_EQ(Bitmap.Canvas().Font().Name(), QStringLiteral("Arial"));
    EXPECT_TRUE(Style.Contains(fsStrikeOut) && Style.Contains(fsBold) && Style.Contains(fsItalic) &&
                Style.Contains(fsUnderline));
    // 3 mm at 100 units per pixel: 33 pixels of 1.1 x the height.
    EXPECT_EQ(Bitmap.Canvas().Font().Size(), 33);
    DC.SetWinFont(1, 0, false, false, false);
    EXPECT_EQ(Bitmap.Canvas().Font().Size(), 1);
}

TEST_F(TDrawControlTest, ValidFontForAText)
{
    TTestSettings Settings("[TextFonts]\r\nFontNo1=Arial\r\n");
    EXPECT_EQ(TDrawControl::GetValidTextFontNo("AB", 1), 1);
    EXPECT_EQ(TDrawControl::GetValidTextFontNo(QString(QChar(0x25A1)), 1), 0);
    EXPECT_EQ(TDrawControl::GetValidTextFontNo(QString("x") + QChar(0x25B5), 1), 0);
    EXPECT_EQ(TDrawControl::GetValidTextFontNo("AB", 0), 0);
    EXPECT_EQ(TDrawControl::GetValidTextFontNo("AB", 2), 0);
    EXPECT_EQ(TDrawControl::GetValidTextFontNo(QString(QChar(0x2013)), 1), 1); // en dash
    EXPECT_EQ(TDrawControl::GetValidTextFontNo(QString(QChar(0x2300)), 1), 0); // diameter sign
}

TEST_F(TDrawControlTest, InvertedRectangleErasesWhenDrawnTwice)
{
    DC.SetParms(TRect{0, 0, 99, 99}, TLongPoint{100, 100}, true, false);
    const QImage Before = Bitmap.Image().copy();
    const TLongRectPoints R{TLongPoint{10, 10}, TLongPoint{60, 10}, TLongPoint{60, 40},
                            TLongPoint{10, 40}, TLongPoint{10, 10}};
    DC.InvertPointRect(R, Co_White);
    EXPECT_GT(InkCount(Bitmap.Image()), 1000);
    EXPECT_EQ(Bitmap.Canvas().Pen().Mode(), pmCopy);
    DC.InvertPointRect(R, Co_White);
    EXPECT_EQ(Bitmap.Image(), Before);
}

TEST_F(TDrawControlTest, SymbolTransformTurnsMirrorsAndMoves)
{
    DC.SetParms(TRect{0, 0, 99, 99}, TLongPoint{100, 100}, true, false);
    DC.SetSymbolParms(T3DLongPoint{50, 50, 0}, 900, false, false, d_XY, 2, 1);
    const TPoint O = DC.ScrXY(0, 0, 0);
    EXPECT_EQ(DC.ScrXY(10, 0, 0), (TPoint{O.X, O.Y - 20}));
    DC.SetSymbolParms(T3DLongPoint{50, 50, 0}, 0, true, false, d_XY, 1, 1);
    EXPECT_EQ(DC.ScrXY(10, 0, 0).X, 40);
    DC.SymbolParmsOff();
    EXPECT_EQ(DC.ScrXY(10, 0, 0).X, 10);
}

TEST_F(TDrawControlTest, WarningIconStretchesThePictureAndErases)
{
    DC.SetParms(TRect{0, 0, 99, 99}, TLongPoint{100, 100}, true, false);
    DC.SetBackColor(clWhite);
    QImage Picture(10, 10, QImage::Format_RGB32);
    Picture.fill(QColor(255, 0, 0));
    SetWarningPicture(Picture);
    DC.DrawWarningIcon(T3DLongPoint{5, 5, 0}, T3DLongPoint{40, 40, 0}, 20, false);
    EXPECT_EQ(Bitmap.Canvas().Pixel(50, 50), RGB(255, 0, 0));
    EXPECT_EQ(Bitmap.Canvas().Pixel(20, 80), clSilver); // the leader line
    DC.DrawWarningIcon(T3DLongPoint{5, 5, 0}, T3DLongPoint{40, 40, 0}, 20, true);
    EXPECT_EQ(InkCount(Bitmap.Image()), 0);
    SetWarningPicture(QImage());
}

TEST_F(TDrawControlTest, AWarningPictureFromASourceIsDrawnOnceWhenFirstAsked)
{
    std::atomic<int> Drawn{0};
    SetWarningPicture([&Drawn] {
        ++Drawn;
        QImage Picture(10, 10, QImage::Format_RGB32);
        Picture.fill(QColor(255, 0, 0));
        return Picture;
    });
    EXPECT_EQ(Drawn, 0);
    // Drawing threads may be the first to ask.
    std::vector<QRgb> Seen(4);
    std::vector<std::thread> Threads;
    for (std::size_t I = 0; I < Seen.size(); ++I)
        Threads.emplace_back([&Seen, I] { Seen[I] = WarningPicture().pixel(5, 5); });
    for (std::thread& T : Threads)
        T.join();
    EXPECT_EQ(Drawn, 1);
    EXPECT_EQ(Seen, std::vector<QRgb>(4, qRgb(255, 0, 0)));
    DC.SetParms(TRect{0, 0, 99, 99}, TLongPoint{100, 100}, true, false);
    DC.DrawWarningIcon(T3DLongPoint{5, 5, 0}, T3DLongPoint{40, 40, 0}, 20, false);
    EXPECT_EQ(Bitmap.Canvas().Pixel(50, 50), RGB(255, 0, 0));
    EXPECT_EQ(Drawn, 1);
    SetWarningPicture(QImage());
    EXPECT_TRUE(WarningPicture().isNull());
}

// The plain conversion divides both axes at once; each pixel must be the one of dividing the
// axis on its own, for views of odd scales, points near the halves and far outside.
TEST_F(TDrawControlTest, PlainPixelsAreThoseOfEachAxisDividedAlone)
{
    std::uint64_t Seed = 0x9E3779B97F4A7C15ULL;
    const auto Next = [&Seed] {
        Seed ^= Seed << 13;
        Seed ^= Seed >> 7;
        Seed ^= Seed << 17;
        return Seed;
    };
    const TLongRect Views[] = {
        {297000, 0, 0, 420000}, {6001, 999, 1001, 6007}, {123457, -33333, -7, 250001}};
    for (const TLongRect& V : Views) {
        DC.CurZoom = V;
        DC.SetParms(TRect{3, 7, 1919, 1086}, TLongPoint{420000, 297000}, false, false);
        for (int I = 0; I < 20000; ++I) {
            const Integer X = Integer(std::int32_t(Next() >> 32) >> (I % 3 * 8));
            const Integer Y = Integer(std::int32_t(Next() >> 32) >> (I % 3 * 8));
            const double SX = DC.WinLeft() + RoundHalfEven((X - double(DC.ZoomLoX())) / DC.DivX());
            const double SY = double(DC.WinTop()) + DC.WinPixels.Y -
                              RoundHalfEven((Y - double(DC.ZoomLoY())) / DC.DivY());
            const TPoint P = DC.ScrXY(X, Y, 0);
            if (std::abs(SX) < 2e9 && std::abs(SY) < 2e9) {
                ASSERT_EQ(P.X, Integer(SX)) << X << " " << Y;
                ASSERT_EQ(P.Y, Integer(SY)) << X << " " << Y;
            }
        }
    }
}

// Many points converted at once are each point's own ScrXY, under every transform the drawing
// sets: moves alone take a shorter way, which must saturate where ScrXY does.
TEST_F(TDrawControlTest, PointsConvertedTogetherAreEachPointsOwnPixel)
{
    const std::vector<T3DLongPoint> Points{{0, 0, 0},
                                           {123, -4567, 89},
                                           {2147483647, -2147483647, 5},
                                           {-2147483647, 2147483647, -5},
                                           {2147483000, 2147483000, 0},
                                           {-2147483000, -2147483000, 0},
                                           {7, 8, 2147483647},
                                           {-2147483648, -2147483648, -2147483648}};
    const T3DLongPoint Far{2000000000, -2000000000, 0};
    const struct {
        const char* Name;
        std::function<void(TDrawControl&)> Set;
    } Cases[] = {
        {"plain", [](TDrawControl&) {}},
        {"unscaled", [](TDrawControl& D) { D.ScaleOff(); }},
        {"arc moved", [&](TDrawControl& D) { D.SetArcParms(Far, d_XY, 0); }},
        {"arc turned",
         [](TDrawControl& D) {
             D.SetArcParms(T3DLongPoint{5, 6, 0}, d_XY, 450);
         }},
        {"symbol moved",
         [&](TDrawControl& D) { D.SetSymbolParms(Far, 0, false, false, d_XY, 1, 1); }},
        {"symbol and arc moved",
         [&](TDrawControl& D) {
             D.SetSymbolParms(Far, 0, false, false, d_XY, 1, 1);
             D.SetArcParms(Far, d_XY, 0);
         }},
        {"symbol mirrored",
         [](TDrawControl& D) {
             D.SetSymbolParms({40, 2, 0}, 0, true, false, d_XY, 1, 1);
         }},
        {"symbol scaled and turned",
         [](TDrawControl& D) {
             D.SetSymbolParms({40, 2, 0}, 900, false, false, d_XY, 2, 1);
         }},
        {"symbol stretched",
         [](TDrawControl& D) {
             D.SetSymbolParms({40, 2, 0}, 0, false, false, d_XY, 1, 1.5);
         }},
        {"fine view",
         [](TDrawControl& D) {
             D.SetDivX(1e-3);
             D.SetDivY(1e-3);
         }},
        {"fine view, symbol moved",
         [&](TDrawControl& D) {
             D.SetDivX(1e-3);
             D.SetDivY(1e-3);
             D.SetSymbolParms(Far, 0, false, false, d_XY, 1, 1);
         }},
        {"isometric",
         [](TDrawControl& D) {
             D.SetPageType(pt_ISOmetric);
             D.SetISOangle(300);
         }},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TDrawControl D{&Bitmap.Canvas(), &Bitmap.Canvas()};
        D.CurZoom = TLongRect{6001, 999, 1001, 6007};
        D.SetParms(TRect{3, 7, 99, 99}, TLongPoint{420000, 297000}, false, false);
        C.Set(D);
        // A transform that raises for a point raises for it either way.
        std::vector<T3DLongPoint> Converted;
        std::vector<TPoint> Expected;
        for (const T3DLongPoint& P : Points) {
            try {
                Expected.push_back(D.ScrXY(P));
                Converted.push_back(P);
            } catch (const Exception&) {
                TPoint Alone;
                EXPECT_THROW(D.ScrXYPoints(&P, 1, &Alone), Exception);
            }
        }
        std::vector<TPoint> Together(Converted.size());
        D.ScrXYPoints(Converted.data(), Converted.size(), Together.data());
        EXPECT_EQ(Together, Expected);
    }
}

// A dot grid sets the pixel of each of its points that the given rectangle holds, as converting
// every point alone gives it (a square of three pixels once the view comes near enough, with the
// markers shown): views of odd scales, a grid offset, a rectangle inside the window.
TEST(DrawControlGrid, DotGridSetsThePixelOfEveryGridPointInTheRectangle)
{
    struct TCase {
        TLongRect View;
        Integer Grid;
        TLongPoint Offs;
        TRect Max;
        bool Markers, Squares;
    };
    const TCase Cases[] = {
        {{297000, 0, 0, 420000}, 5000, {0, 0}, {0, 0, 320, 210}, true, false},
        {{6001, 999, 1001, 6007}, 37, {11, -5}, {0, 0, 320, 210}, false, false},
        {{6001, 999, 1001, 6007}, 37, {11, -5}, {5, 3, 320, 200}, true, true},
        {{123457, -33333, -7, 250001}, 997, {500, 250}, {17, 9, 301, 190}, true, false},
    };
    for (const TCase& K : Cases) {
        SCOPED_TRACE(testing::Message() << "grid " << K.Grid << " view " << K.View.Left);
        const TSwitchSaver<bool> Markers(ShowMarkers, K.Markers);
        TBitmap Bitmap(320, 210);
        TDrawControl DC(&Bitmap.Canvas(), &Bitmap.Canvas());
        DC.CurZoom = K.View;
        DC.SetParms(TRect{0, 0, 319, 209}, TLongPoint{420000, 297000}, false, false);
        const TLongBox Box{DC.PosX(0), DC.PosX(319), DC.PosY(209), DC.PosY(0), 0, 0};
        DC.DrawDotGrid(K.Grid, Box, K.Offs, K.Max);

        QImage Expected(Bitmap.Image().size(), Bitmap.Image().format());
        Expected.fill(Qt::white);
        const TColor Dot = DrawSettings().DotColor;
        const QRgb Rgb = qRgb(GetRValue(Dot), GetGValue(Dot), GetBValue(Dot));
        int Dots = 0;
        for (Int64 Y = Int64(Box.Ylo / K.Grid) * K.Grid + K.Offs.Y; Y < Box.Yhi; Y += K.Grid)
            for (Int64 X = Int64(Box.Xlo / K.Grid) * K.Grid + K.Offs.X; X < Box.Xhi; X += K.Grid) {
                const TPoint P = DC.ScrXY(Integer(X), Integer(Y), 0);
                if (!PtInRect(K.Max, P))
                    continue;
                ++Dots;
                const int Reach = K.Squares ? 1 : 0;
                for (int DY = -Reach; DY <= Reach; ++DY)
                    for (int DX = -Reach; DX <= Reach; ++DX)
                        if (Expected.valid(P.X + DX, P.Y + DY))
                            Expected.setPixel(P.X + DX, P.Y + DY, Rgb);
            }
        EXPECT_GT(Dots, 20);
        EXPECT_EQ(Bitmap.Image(), Expected);
    }
}
