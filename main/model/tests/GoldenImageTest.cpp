/*
 * Draws grids, stroke-font text, text objects and XOR highlights into an off-screen bitmap and
 * compares the results with stored pictures found by a short name. Several tests hand their
 * drawing as a callable to DrawAndExpectSameInBands and check the picture afterwards, so such a
 * callable has to set up the state it relies on and draw the same when repeated. The XOR tests run
 * one figure twice: the picture is checked after the first run, and the second run has to bring
 * back the image copied beforehand.
 */
#include "ModelTestSupport.h"

#include "model/CanvasRoutines.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/MainObject.h"
#include "model/Markers.h"

#include <QImage>
#include <gtest/gtest.h>

// Pictures drawn only by our canvas and our stroke font are compared pixel for pixel with the
// PNG files under tests/golden (ExpectGolden).

using namespace modeltest;

namespace {

// An A4 page of 297 x 210 mm on 298 x 211 pixels: one pixel per millimetre.
struct TGoldenTest : ::testing::Test {
    // Both axes come to 1000 units a pixel (298000 / 298, 211000 / 211). The extra pixel each way
    // leaves room for what falls on the page's far edge: X = 297000 is pixel 297, the last column.
    TDrawFixture Fix{298, 211, TLongPoint{298000, 211000}};
    TLongBox Page{0, 297000, 0, 210000, 0, 0};
};

// One line after the other, as a text object lays out "^"-separated lines.
void DrawLines(TDrawControl& DC, const QString& Text, T3DLongPoint Pos, Integer Height, Integer Dir)
{
    // DrawText below is passed neither a height nor a colour, so ScaleFont and SetPen have to run
    // before the loop.
    TTextFont& Font = StrokeFont();
    Font.ScaleFont(&DC, 0, 0, Height, Dir, false, false);
    Font.SetPen(DC, clBlack, false);
    double C, S;
    CosSinOfAngle(Dir, C, S);
    for (const QString& Line : Text.split('^')) {
        DC.DrawText(Line, Font.StartPoint(&DC, to_LB, Line, false, Pos, Dir));
        // The text runs along (C, S), so the next line lies towards (S, -C): direction 0 lowers Y
        // by one line height, direction 900 (a quarter turn) raises X by it.
        Pos.X += Integer(std::nearbyint(Font.LineHeight() * S));
        Pos.Y -= Integer(std::nearbyint(Font.LineHeight() * C));
    }
}

} // namespace

TEST_F(TGoldenTest, DotGridOfAPage)
{
    DrawAndExpectSameInBands(Fix, [&](TDrawControl& DC) {
        DC.DrawDotGrid(10000, Page, TLongPoint{0, 0}, DC.WinRect());
    });
    ExpectGolden(Fix.Bitmap.Image(), "dotgrid");
}

TEST_F(TGoldenTest, LineGridOfAPage)
{
    DrawAndExpectSameInBands(Fix, [&](TDrawControl& DC) {
        DC.DrawLineGrid(5000, Page, TLongPoint{0, 0}, DC.WinRect());
    });
    ExpectGolden(Fix.Bitmap.Image(), "linegrid");
}

TEST(GoldenText, StrokeFontAtThreeSizesAndFourDirections)
{
    // 0.1 mm per pixel: 40 x 40 mm.
    TDrawFixture Fix(400, 400, TLongPoint{40000, 40000});
    const T3DLongPoint Centre{20000, 20000, 0};
    const Integer Heights[] = {15, 30, 50};
    DrawAndExpectSameInBands(Fix, [&](TDrawControl& DC) {
        for (const Integer Dir : {0, 900, 1800, 2700}) {
            double C, S;
            CosSinOfAngle(Dir, C, S);
            // Distance from the centre, at 100 units a pixel. Each step adds one and a half letter
            // heights and a gap of 1500, so the heights 15, 30 and 50 start at 1500, 5250 (1500 +
            // 2250 + 1500) and 11250.
            Integer Along = 1500;
            for (const Integer H : Heights) {
                const T3DLongPoint P{Centre.X + Integer(Along * C), Centre.Y + Integer(Along * S),
                                     0};
                DrawLines(DC, "AB^C", P, H, Dir);
                Along += H * 100 * 3 / 2 + 1500;
            }
        }
    });
    ExpectGolden(Fix.Bitmap.Image(), "strokefont");
}

TEST(GoldenText, EverySignOfTheFont)
{
    TDrawFixture Fix(640, 480, TLongPoint{64000, 48000});
    QString Line;
    Integer Y = 45000;
    const QString Sets[] = {"!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ",
                            "[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~"};
    for (const QString& Set : Sets) {
        // DrawLines splits at "^", so the sign itself would break the row in two and never be
        // drawn; U+02C4 stands in for it.
        DrawLines(*Fix.DC, QString(Set).replace('^', QChar(0x2C4)), {1000, Y, 0}, 20, 0);
        Y -= 3000;
    }
    // The 223 codes take five rows. The last starts at 0x161 and holds 31 signs, which is why the
    // inner loop also stops at 0x17F.
    for (int Start = 0xA1; Start <= 0x17F; Start += 48) {
        Line.clear();
        for (int C = Start; C < Start + 48 && C <= 0x17F; ++C)
            Line += QChar(C);
        DrawLines(*Fix.DC, Line, {1000, Y, 0}, 20, 0);
        Y -= 3000;
    }
    Line.clear();
    for (int C = 0x391; C <= 0x3C9; ++C)
        Line += QChar(C);
    DrawLines(*Fix.DC, Line, {1000, Y, 0}, 20, 0);
    DrawLines(*Fix.DC,
              QString::fromUtf8("\u25A1\u25B5\u20AC\u2013\u2014\u201C\u201D\u2022\u2026 ") +
                  QChar(0xAB) + "Over" + QChar(0xAB) + " " + QChar(0xBB) + "Under" + QChar(0xBB),
              {1000, Y - 3000, 0}, 20, 0);
    ExpectGolden(Fix.Bitmap.Image(), "charset");
}

TEST(GoldenText, TextObjectInEveryOriginAndDirection)
{
    // 0.2 mm per pixel; one 60 mm panel per direction, one 20 mm cell per origin, the insertion
    // point marked by a small cross.
    TDrawFixture Fix(600, 600, TLongPoint{120000, 120000});
    StrokeFont();
    const Integer Dirs[] = {0, 900, 1800, 2700};
    DrawAndExpectSameInBands(Fix, [&](TDrawControl& DC) {
        for (int D = 0; D < 4; ++D) {
            // Y grows upwards, so direction 0 gets the upper left panel (0, 60000) and direction
            // 2700 the lower right one (60000, 0). The origins fill each panel the same way, row
            // by row from the top.
            const Integer PanelX = (D % 2) * 60000, PanelY = (1 - D / 2) * 60000;
            for (int O = 0; O < 9; ++O) {
                const T3DLongPoint P{PanelX + 10000 + (O % 3) * 20000,
                                     PanelY + 10000 + (2 - O / 3) * 20000, 0};
                TGdrText T("Ab^C", 0, 25, Dirs[D], TTextOrigin(O), clBlack, P);
                T.Draw(&DC);
                // The cross is drawn after the text and in screen pixels, so it stays visible on
                // top and keeps its size whatever the scale.
                const TPoint S = DC.ScrXY(P);
                DC.Canvas()->Pen().SetColor(0x0000FF);
                DrawCanvasLine(*DC.Canvas(), S.X - 3, S.Y, S.X + 4, S.Y);
                DrawCanvasLine(*DC.Canvas(), S.X, S.Y - 3, S.X, S.Y + 4);
            }
        }
    });
    ExpectGolden(Fix.Bitmap.Image(), "textorigins");
}

TEST(GoldenXor, FigureDrawnTwiceLeavesTheBufferUnchanged)
{
    TDrawFixture Fix(200, 150, TLongPoint{20000, 15000});
    TTextFont& Font = StrokeFont();
    // Something below the figure, in colour.
    Fix.Canvas().Brush().SetColor(RGB(0x20, 0x80, 0xC0));
    Fix.Canvas().FillRect(TRect{20, 20, 120, 90});
    // QImage shares its pixels on plain assignment; copy() gives this image a buffer of its own
    // that later drawing can't change.
    const QImage Before = Fix.Bitmap.Image().copy();
    TMarkers Markers;
    // Sets mode, colour and width itself, because the second run starts with the pen the first one
    // left. White in XOR inverts a pixel, and inverting again restores it: 0x20 becomes 0xDF and
    // then 0x20.
    auto Figure = [&] {
        TPen& Pen = Fix.Canvas().Pen();
        Pen.SetMode(pmXor);
        Pen.SetColor(clWhite);
        Pen.SetWidth(1);
        const TPoint Poly[] = {{10, 10}, {150, 30}, {60, 120}, {10, 10}};
        Fix.Canvas().Polyline(Poly, 4);
        Fix.DC->Draw3DArc(0, 2700, 4000, T3DLongPoint{10000, 7500, 0}, d_XY, 0, 0, TPoint{}, false,
                          false);
        Font.ScaleFont(Fix.DC.get(), 0, 0, 40, 300, true, false);
        Pen.SetWidth(3);
        Fix.DC->DrawText("XOR ab", TLongPoint{3000, 3000});
        Pen.SetWidth(1);
        Markers.DrawStar(*Fix.DC, T3DLongPoint{15000, 10000, 0}, clWhite);
        Pen.SetMode(pmXor);
    };
    Figure();
    // Checked between the two runs: a figure that drew nothing would also pass the comparison at
    // the end.
    ExpectGolden(Fix.Bitmap.Image(), "xorfigure");
    Figure();
    EXPECT_EQ(Fix.Bitmap.Image(), Before);
}

TEST(GoldenXor, HighlightsDrawnTwiceOnGreyRestoreEveryPixel)
{
    // Grey, so that neither the pen colour nor its inverse is the background.
    TDrawFixture Fix(120, 80, TLongPoint{12000, 8000});
    Fix.Canvas().Brush().SetColor(RGB(0x80, 0x80, 0x80));
    Fix.Canvas().FillRect(TRect{0, 0, 120, 80});
    const QImage Before = Fix.Bitmap.Image().copy();
    SetMarkers(std::make_unique<TMarkers>());
    TJoinPoint Join(T3DLongPoint{3000, 4000, 0}, 0);
    TGdrLine Line(1, ls_Solid, 0, 0, clBlack);
    Line.AddLinePoint({6000, 2000, 0});
    Line.AddLinePoint({10000, 6000, 0});
    auto Highlight = [&] {
        Join.HighLight(Fix.DC.get());
        Line.HighLight(Fix.DC.get(), true, clWhite);
    };
    Highlight();
    ExpectGolden(Fix.Bitmap.Image(), "xorhighlight");
    Highlight();
    // The markers are set for the whole process, so they are taken away once the last highlight is
    // drawn, before another test can meet them.
    SetMarkers(nullptr);
    EXPECT_EQ(Fix.Bitmap.Image(), Before);
}
