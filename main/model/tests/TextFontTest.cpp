#include "ModelTestSupport.h"

#include "model/TextFont.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <tuple>
#include <utility>
#include <vector>

using namespace modeltest;

TEST(TextHelpers, CountingAndLongestLine)
{
    const QString Over(QChar(0xAB)), Under(QChar(0xBB));
    EXPECT_EQ(CountTextChars("A" + Over + "BC" + Over + Under), 3);
    EXPECT_EQ(CountTextLines("AB^C^"), 3);
    EXPECT_EQ(CountTextLines(""), 1);
    struct TCase {
        QString In, Out;
    };
    const TCase Cases[] = {
        {"ABC", "ABC"},
        {"   ", ""},
        {"AB^CDE^F", "CDE"},
        {"AB^CD^EF", "CD"}, // of equal lengths a later line wins ...
        {"AB^CD", "AB"},    // ... but the last line must be longer
        {"A" + Over + Over + "^BC", "BC"},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(LongestTextLine(C.In), C.Out) << qPrintable(C.In);
    EXPECT_EQ(RemoveRightGuillemets("a" + Under + "b" + Over), "ab" + Over);
    EXPECT_EQ(RemoveLeftGuillemets("a" + Under + "b" + Over), "a" + Under + "b");
    TFont F;
    SetFontEscapement(F, 900);
    EXPECT_EQ(F.Orientation(), 900);
}

namespace {

struct TTextFontTest : ::testing::Test {
    TTextFont& Font = StrokeFont();
    TDrawFixture Fix{200, 200, TLongPoint{20000, 20000}}; // 100 units per pixel
};

} // namespace

TEST_F(TTextFontTest, ScaleFontSizesAndLimits)
{
    Font.ScaleFont(Fix.DC.get(), 0, 20, 30, 0, false, false);
    EXPECT_EQ(Font.Width(), 2000);
    EXPECT_EQ(Font.Height(), 3000);
    EXPECT_EQ(Font.LineHeight(), 4500);
    Font.ScaleFont(Fix.DC.get(), 0, 0, 30, 0, false, false);
    EXPECT_EQ(Font.Width(), 2000); // round(0.66 x 30) = 20
    Font.SetNegate(true);
    Font.SetUnderLine(true);
    Font.ScaleFont(Fix.DC.get(), 0, 0, 30, 0, false, false);
    EXPECT_FALSE(Font.Negate());
    EXPECT_FALSE(Font.UnderLine());
    EXPECT_THROW(Font.ScaleFont(Fix.DC.get(), 0, 65536, 30, 0, false, false), ERangeError);
    EXPECT_THROW(Font.ScaleFont(Fix.DC.get(), 0, 20, 70000, 0, false, false), ERangeError);
    EXPECT_EQ(Font.Height(), 3000); // unchanged by the refused call
}

TEST_F(TTextFontTest, WidthsOfFixedAndProportionalText)
{
    Font.ScaleFont(Fix.DC.get(), 0, 20, 30, 0, false, false);
    EXPECT_EQ(Font.TextWidth(nullptr, "ABC", true), 8000); // (2 x 1.5 + 1) x 2000
    EXPECT_EQ(Font.TextWidth(nullptr, "ABC", false), 4000);
    EXPECT_EQ(Font.TextWidth(nullptr, "A^BCDE^EF", true), 11000);
    EXPECT_EQ(Font.TextWidth(nullptr, QString("A") + QChar(0xAB) + "B", true), 5000);
    EXPECT_EQ(Font.TextWidth(nullptr, "", true), 2000); // below 2: one character width
    Font.ScaleFont(Fix.DC.get(), 0, 20, 30, 0, false, true);
    EXPECT_TRUE(Font.WidthsCalculated());
    const Integer Narrow = Font.TextWidth(nullptr, "iii", true);
    const Integer Wide = Font.TextWidth(nullptr, "MMM", true);
    EXPECT_LT(Narrow, Wide);
    EXPECT_LT(Narrow, 8000);
}

TEST_F(TTextFontTest, WidthsAreFoundOnceAndAgainAfterAWidthIsSet)
{
    // Every view marks the widths to be found: the outlines did not change, so they are kept.
    Font.ScaleFont(Fix.DC.get(), 0, 20, 30, 0, false, true);
    TFontDataDefUnicode& Data = *Font.FontData();
    ASSERT_TRUE(Data.WidthsFound());
    TFontChar* M = Data.GetFontChar(u'M');
    ASSERT_NE(M, nullptr);
    const TCharWidth Found = M->ChrWidth;
    Font.SetWidthsCalculated(false);
    Font.SetIsPropSpacing(true);
    EXPECT_TRUE(Font.WidthsCalculated());
    EXPECT_EQ(M->ChrWidth, Found);
    // A width set by hand holds until the renderer finds them anew, which it then does.
    Data.SetFontCharWidth(u'M', TCharWidth{0, 1});
    EXPECT_FALSE(Data.WidthsFound());
    Font.SetWidthsCalculated(false);
    Font.SetIsPropSpacing(true);
    EXPECT_EQ(M->ChrWidth, Found);
    EXPECT_TRUE(Data.WidthsFound());
}

TEST_F(TTextFontTest, StartPointPlacesTheOrigin)
{
    Font.ScaleFont(nullptr, 0, 20, 30, 0, false, false);
    const T3DLongPoint Pos{10000, 10000, 0};
    EXPECT_EQ(Font.StartPoint(nullptr, to_LB, "ABC", false, Pos, 0), (TLongPoint{10000, 10000}));
    EXPECT_EQ(Font.StartPoint(nullptr, to_CC, "ABC", false, Pos, 0), (TLongPoint{6000, 8500}));
    EXPECT_EQ(Font.StartPoint(nullptr, to_RT, "ABC", false, Pos, 0), (TLongPoint{2000, 7000}));
    EXPECT_EQ(Font.StartPoint(nullptr, to_RT, "ABC", true, Pos, 0), (TLongPoint{10000, 7000}));
    EXPECT_EQ(Font.StartPoint(nullptr, to_RB, "ABC", false, Pos, 900), (TLongPoint{10000, 2000}));
    // The same with another size for this call only.
    EXPECT_EQ(Font.WHStartPoint(nullptr, to_RB, 1000, 1500, "ABC", Pos, 0),
              (TLongPoint{6000, 10000}));
    EXPECT_EQ(Font.Width(), 2000);
    T3DLongPoint Col = Pos;
    EXPECT_TRUE(Font.OffsetToColumns(Col, to_CB, 0, 3, true));
    EXPECT_EQ(Col.X, 6000);
    EXPECT_FALSE(Font.OffsetToColumns(Col, to_LT, 0, 3, true));
}

TEST_F(TTextFontTest, TextRectangleWithLinesAndColumns)
{
    const T3DLongPoint Pos{0, 0, 0};
    TLongRectPoints R =
        Font.GetTextRectPoints(nullptr, false, false, to_LB, 2000, 3000, "AB^CDE", Pos, 0);
    EXPECT_EQ(R[0], (TLongPoint{0, -4500}));
    EXPECT_EQ(R[1], (TLongPoint{8000, -4500}));
    EXPECT_EQ(R[2], (TLongPoint{8000, 3000}));
    EXPECT_EQ(R[3], (TLongPoint{0, 3000}));
    EXPECT_EQ(R[4], R[0]);
    // Columns: AB | CDE, F: 2 + 2 + 3 = 7 characters wide, two lines.
    const QString Cols = QString("AB^") + QChar(0xA4) + "CDE^F";
    R = Font.GetTextRectPoints(nullptr, false, true, to_LB, 2000, 3000, Cols, Pos, 0);
    EXPECT_EQ(R[1].X, 20000);
    EXPECT_EQ(R[0].Y, -4500);
    R = Font.GetTextRectPoints(nullptr, false, false, to_CC, 2000, 3000, "AB", Pos, 900);
    EXPECT_EQ(R[0], (TLongPoint{1500, -2500}));
    EXPECT_EQ(R[2], (TLongPoint{-1500, 2500}));
}

TEST_F(TTextFontTest, DrawsMissingCharactersAsTheSquareAndMarkersAsLines)
{
    Font.ScaleFont(Fix.DC.get(), 0, 20, 30, 0, false, false);
    Font.SetPen(*Fix.DC, clBlack, false);
    EXPECT_EQ(Fix.Canvas().Brush().Style(), bsClear);
    Fix.DC->DrawText(QString(QChar(0x4E00)), TLongPoint{2000, 10000});
    const QImage Missing = Fix.Bitmap.Image().copy();
    Fix.Bitmap.SetSize(200, 200);
    Fix.DC->SetCanvas(&Fix.Bitmap.Canvas());
    Font.SetPen(*Fix.DC, clBlack, false);
    Fix.DC->DrawText(QString(QChar(0x25A1)), TLongPoint{2000, 10000});
    EXPECT_GT(InkCount(Missing), 20);
    EXPECT_EQ(Missing, Fix.Bitmap.Image());

    // Markers take no room; the overline runs over the characters between them.
    Fix.Bitmap.SetSize(200, 200);
    Fix.DC->SetCanvas(&Fix.Bitmap.Canvas());
    Font.SetPen(*Fix.DC, clBlack, false);
    Fix.DC->DrawText("AB", TLongPoint{2000, 10000});
    const QImage Plain = Fix.Bitmap.Image().copy();
    Fix.Bitmap.SetSize(200, 200);
    Fix.DC->SetCanvas(&Fix.Bitmap.Canvas());
    Font.SetPen(*Fix.DC, clBlack, false);
    Fix.DC->DrawText(QString(QChar(0xAB)) + "AB" + QChar(0xAB), TLongPoint{2000, 10000});
    EXPECT_FALSE(Font.Negate());
    const TRect PlainBox = InkBox(Plain), MarkedBox = InkBox(Fix.Bitmap.Image());
    EXPECT_EQ(PlainBox.Left, MarkedBox.Left);
    EXPECT_LT(MarkedBox.Top, PlainBox.Top); // the line above the capitals
}

TEST_F(TTextFontTest, FontRangesAndValidCharacters)
{
    Integer Glyphs = 0;
    TFontRanges Ranges;
    Font.GetFontRanges(Glyphs, Ranges);
    EXPECT_GT(Glyphs, 350);
    EXPECT_EQ(Ranges.front().RangeStart, 0x20);
    EXPECT_TRUE(Font.IsCharValid(0x142));
    EXPECT_FALSE(Font.IsCharValid(0x4E00));
    EXPECT_FALSE(Font.IsCharValid(0x1F600));
}

TEST_F(TTextFontTest, OutlinesSurroundTheBlock)
{
    Font.ScaleFont(Fix.DC.get(), 0, 20, 30, 0, false, false);
    Font.SetPen(*Fix.DC, clBlack, false);
    Font.DrawOutLine(*Fix.DC, tb_Rect, 8000, 2, TLongPoint{5000, 10000}, 0);
    const TRect Box = InkBox(Fix.Bitmap.Image());
    // Base line at row 100, two lines of 30 + 45; a quarter height around.
    EXPECT_NEAR(Box.Left, 50 - 7, 1);
    EXPECT_NEAR(Box.Right, 130 + 7, 1);
    EXPECT_NEAR(Box.Top, 100 - 30 - 7, 1);
    EXPECT_NEAR(Box.Bottom, 100 + 45 + 7, 1);
    for (const TTextOutLine Kind : {tb_Circle, tb_RoundRect}) {
        Fix.Bitmap.SetSize(200, 200);
        Fix.DC->SetCanvas(&Fix.Bitmap.Canvas());
        Font.SetPen(*Fix.DC, clBlack, false);
        Font.DrawOutLine(*Fix.DC, Kind, 8000, 2, TLongPoint{5000, 10000}, 0);
        EXPECT_GT(InkCount(Fix.Bitmap.Image()), 100) << "outline " << Kind;
    }
}

// A repaint at an unchanged view replays the texts' canvas calls: it must give the pixels and
// the marker state of converting them, also for texts that moved or changed meanwhile.
TEST_F(TTextFontTest, RepaintsAtOneViewDrawTheTextsAsConvertedAnew)
{
    const QString Over(QChar(0xAB));
    struct TPiece {
        QString Text;
        Integer X, Y, Dir;
        bool Italic;
    };
    const std::vector<TPiece> Scene = {{"AB" + Over + "CD", 2000, 15000, 0, false},
                                       {"Wg-1", 9000, 9000, 900, true},
                                       {Over + "K7", 3000, 4000, 1800, false},
                                       {"xyz", 15000, 3000, 450, false}};
    std::vector<TPiece> Moved = Scene;
    Moved[0].X += 37;
    Moved[1].Text = "Wg-2";
    Moved[3].Italic = true;
    const auto Draw = [&](TDrawFixture& F, const std::vector<TPiece>& Pieces) {
        F.Canvas().Brush().SetStyle(bsSolid);
        F.Canvas().Brush().SetColor(clWhite);
        F.Canvas().FillRect(TRect{0, 0, F.Bitmap.Width(), F.Bitmap.Height()});
        std::vector<bool> Negate;
        for (const TPiece& P : Pieces) {
            Font.ScaleFont(F.DC.get(), 0, 0, 25, P.Dir, P.Italic, false);
            Font.SetPen(*F.DC, clBlack, false);
            F.DC->DrawText(P.Text, TLongPoint{P.X, P.Y});
            Negate.push_back(Font.Negate());
        }
        return std::pair(F.Bitmap.Image().copy(), Negate);
    };
    // Another view taken on leaves none of this one's texts recorded.
    TDrawFixture Other{150, 150, TLongPoint{20000, 20000}};
    const auto Fresh = [&](const std::vector<TPiece>& Pieces) {
        Draw(Other, Pieces);
        Draw(Other, Pieces);
        return Draw(Fix, Pieces);
    };
    const auto SceneFresh = Fresh(Scene), MovedFresh = Fresh(Moved);
    ASSERT_NE(SceneFresh.first, MovedFresh.first);
    const std::vector<TPiece>* Order[] = {&Scene, &Scene, &Scene, &Moved, &Moved, &Scene, &Moved};
    for (const std::vector<TPiece>* Pieces : Order) {
        const auto Drawn = Draw(Fix, *Pieces);
        const auto& Want = Pieces == &Scene ? SceneFresh : MovedFresh;
        EXPECT_EQ(Drawn.first, Want.first);
        EXPECT_EQ(Drawn.second, Want.second);
    }
    // The same texts in another order than recorded: each still finds its own run.
    const std::vector<TPiece> Reversed(Scene.rbegin(), Scene.rend());
    const auto Drawn = Draw(Fix, Reversed);
    EXPECT_EQ(Drawn.first, SceneFresh.first);
    EXPECT_EQ(Drawn.second,
              std::vector<bool>(SceneFresh.second.rbegin(), SceneFresh.second.rend()));
}

// Lines that lie wholly outside the image are passed over without their glyphs (a start point
// inside the image keeps the line without looking further): each text near and across the
// edges, in every direction, leant, spaced and with markers, must give the pixels and marker
// state of drawing it through, also when a repaint at the view replays it.
TEST_F(TTextFontTest, LinesOutsideTheImageAreSkippedWithTheSamePixels)
{
    const QString Over(QChar(0xAB)), Under(QChar(0xBB));
    const QString Texts[] = {"WM-1" + Over + "X", Over + "Ig" + Under + "j" + Over,
                             QString::fromUtf8("a.b:\u2022\u25A0\u25CF")};
    const auto Draw = [&](const QString& S, const TLongPoint& P, Integer Dir, bool Italic,
                          bool PropBold, bool Culls) {
        Font.SetCullsOutside(Culls);
        Fix.Canvas().Brush().SetStyle(bsSolid);
        Fix.Canvas().Brush().SetColor(clWhite);
        Fix.Canvas().FillRect(TRect{0, 0, Fix.Bitmap.Width(), Fix.Bitmap.Height()});
        Font.ScaleFont(Fix.DC.get(), 0, 0, 12, Dir, Italic, PropBold);
        Font.SetPen(*Fix.DC, TColor(0xFF0000), PropBold);
        Fix.DC->DrawText(S, P);
        // The marker state and the brush a filled character leaves.
        const TBrush& B = Fix.Canvas().Brush();
        return std::tuple(Fix.Bitmap.Image().copy(), int(Font.Negate()) * 2 + int(Font.UnderLine()),
                          B.Color(), B.Style());
    };
    int Inked = 0, Differ = 0;
    // 100 units a pixel: from 15 pixels outside to 5 inside on each side, by 0.7 pixels.
    for (const Integer Dir : {0, 450, 900, 1800, 2700})
        for (const bool Italic : {false, true})
            for (const bool PropBold : {false, true})
                for (Integer D = -1500; D <= 500; D += 70) {
                    const TLongPoint At[] = {
                        {D, 9000}, {20000 - D, 11000}, {8000, D}, {12000, 20000 - D}};
                    for (const TLongPoint& P : At)
                        for (const QString& S : Texts) {
                            const auto Through = Draw(S, P, Dir, Italic, PropBold, false);
                            Inked += InkCount(std::get<0>(Through)) > 0;
                            // Twice: the second may come from the view's recorded texts.
                            for (int K = 0; K < 2; ++K)
                                Differ += Draw(S, P, Dir, Italic, PropBold, true) != Through;
                        }
                }
    Font.SetCullsOutside(true);
    EXPECT_GT(Inked, 500);
    EXPECT_EQ(Differ, 0);
}

// Characters of strokes only on a whole scale are laid on from their kept pixels: at scales of
// small characters and of characters too big to keep, at starts all through a pixel, in every
// quarter turn and leant, near and across each edge of the image, in the pen modes that take
// them and one that does not, first drawn, recorded at the view and replayed, they must give the
// pixels and marker state of walking their strokes.
TEST_F(TTextFontTest, StampedCharactersGiveTheWalksPixels)
{
    const QString Over(QChar(0xAB)), Under(QChar(0xBB));
    const QString Texts[] = {"WM-1" + Over + "Xg", Over + "Ig" + Under + "j8%",
                             QString::fromUtf8("a.b:\u2022\u25A0\u25CF")};
    struct TScale {
        Integer Page, Height; // a page of 120 pixels; character height in 0.1 mm
    };
    // 100 units a pixel, 440 and 15 (characters of 80 pixels: walked).
    const TScale Scales[] = {{12000, 12}, {52800, 25}, {1800, 12}};
    // A background that merging and masking change.
    const auto Fill = [](TDrawFixture& F) {
        F.Canvas().Brush().SetStyle(bsSolid);
        F.Canvas().Brush().SetColor(TColor(0x906030));
        F.Canvas().FillRect(TRect{0, 0, F.Bitmap.Width(), F.Bitmap.Height()});
    };
    const auto Draw = [&](TDrawFixture& F, const TLongPoint& P, Integer Height, Integer Dir,
                          bool Italic, TPenMode Mode) {
        Fill(F);
        std::vector<bool> Markers;
        for (const QString& S : Texts) {
            Font.ScaleFont(F.DC.get(), 0, 0, Height, Dir, Italic, false);
            Font.SetPen(*F.DC, TColor(0x2211C0), false);
            F.Canvas().Pen().SetMode(Mode);
            F.DC->DrawText(S, P);
            Markers.push_back(Font.Negate());
            Markers.push_back(Font.UnderLine());
        }
        return std::pair(F.Bitmap.Image().copy(), Markers);
    };
    int Inked = 0, Differ = 0;
    for (const TScale& Scale : Scales) {
        TDrawFixture F{120, 120, TLongPoint{Scale.Page, Scale.Page}};
        Fill(F);
        const QImage Background = F.Bitmap.Image().copy();
        const Integer Unit = Scale.Page / 120, Mid = Scale.Page / 2;
        std::vector<TLongPoint> At;
        // From 8 pixels outside each edge to 6 inside by 2.3 pixels, and some starts within
        // the middle pixel.
        for (Integer D = -8 * Unit; D <= 6 * Unit; D += 23 * Unit / 10)
            for (const TLongPoint P : {TLongPoint{D, Mid}, TLongPoint{Scale.Page - D, Mid + 7},
                                       TLongPoint{Mid, D}, TLongPoint{Mid - 11, Scale.Page - D}})
                At.push_back(P);
        for (Integer K = 0; K < 4; ++K)
            At.push_back(TLongPoint{Mid + K * Unit / 4, Mid - K * Unit / 3});
        // The pen modes' own pixels are the canvas's test.
        for (const TPenMode Mode : {pmCopy, pmXor})
            for (const Integer Dir : {0, 900, 1800, 2700, 450})
                for (const bool Italic : {false, true})
                    for (const TLongPoint& P : At) {
                        Font.SetStamps(false);
                        const auto Walked = Draw(F, P, Scale.Height, Dir, Italic, Mode);
                        Inked += Walked.first != Background;
                        // From empty tables: the stamped draws find no walk's run, and make
                        // their stamps.
                        Font.SetStamps(true);
                        Font.FontChanged();
                        // Drawn, recorded at the view, replayed.
                        for (int K = 0; K < 3; ++K)
                            Differ += Draw(F, P, Scale.Height, Dir, Italic, Mode) != Walked;
                    }
    }
    EXPECT_GT(Inked, 500);
    EXPECT_EQ(Differ, 0);
}
