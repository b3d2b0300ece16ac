/*
 * Checks how TLineFont divides a stroke into pattern cells. ScaleFont takes both ends, a style and
 * the cell to start in, answers through its last three arguments and leaves the cell offsets and
 * the period in the font. The parameterized cases check the answers, the next test reads the
 * stored offsets, and another covers the errors raised. The golden test draws whole polylines,
 * where the pattern has to carry on from one segment to the next.
 */
#include "LineTestSupport.h"
#include "ModelTestSupport.h"

#include "model/DrawControl.h"
#include "model/LineFont.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <memory>

using namespace linetest;
using namespace modeltest;

namespace {

struct TPieceCase {
    const char* Name;
    Integer X2, Y2;
    Integer FirstCp;
    Integer Repeats, LastCp;
    bool FontShift;
};

class LineFontPiece : public ::testing::TestWithParam<TPieceCase> {};

} // namespace

// Style 1, a font of length 20000 at scale 1.
TEST_P(LineFontPiece, RepeatsAndLastCell)
{
    const TPieceCase& C = GetParam();
    TDrawFixture Fix(100, 100, TLongPoint{100000, 100000});
    TLineFont Font(20000);
    // Start from values that differ from the expected ones, so that an answer ScaleFont does not
    // write shows up.
    Integer Repeats = -1, LastCp = -1;
    bool Shift = !C.FontShift;
    Font.ScaleFont(*Fix.DC, 0, 0, 0, C.X2, C.Y2, 0, 1, C.FirstCp, Repeats, LastCp, Shift);
    EXPECT_EQ(Repeats, C.Repeats);
    EXPECT_EQ(LastCp, C.LastCp);
    EXPECT_EQ(Shift, C.FontShift);
}

// A cell is 20000 / 46 = 434.78 units and the pattern repeats after 36 cells. 20100 units hold 46
// whole cells: one period and 10 over. From cell 30, 23 cells reach 53, which wraps to 17; 46
// cells reach 76, which leaves 40 after the wrap, so one repeat and 4. The diagonal's 14142 units
// hold 32.5 cells, cut to 32.
INSTANTIATE_TEST_SUITE_P(
    Style1, LineFontPiece,
    ::testing::Values(TPieceCase{"Horizontal20100", 20100, 0, 0, 1, 10, true},
                      TPieceCase{"Vertical10100Down", 0, -10100, 0, 0, 23, false},
                      TPieceCase{"ZeroLength", 0, 0, 0, 0, 0, false},
                      TPieceCase{"ShorterThanACell", 100, 0, 0, 0, 1, false},
                      TPieceCase{"ContinuedAt30With23Cells", 10100, 0, 30, 0, 17, true},
                      TPieceCase{"ContinuedAt30With46Cells", 20100, 0, 30, 1, 4, true},
                      TPieceCase{"Diagonal", 10000, 10000, 0, 0, 32, false}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(LineFont, CellsPeriodAndContinuationOffsets)
{
    TDrawFixture Fix(100, 100, TLongPoint{100000, 100000});
    TLineFont Font(20000);
    Integer Repeats, LastCp;
    bool Shift;
    Font.ScaleFont(*Fix.DC, 0, 0, 0, 20100, 0, 0, 1, 0, Repeats, LastCp, Shift);
    EXPECT_EQ(Font.LDeltX(), 15652);
    EXPECT_EQ(Font.LDeltY(), 0);
    // Offsets are rounded from the exact cell length: 14 x 434.78 gives 6087, where 14 rounded
    // cells of 435 would give 6090.
    EXPECT_EQ(Font.LineCell()[14], (T3DLongPoint{6087, 0, 0}));
    Font.ScaleFont(*Fix.DC, 0, 0, 0, 0, -10100, 0, 1, 0, Repeats, LastCp, Shift);
    EXPECT_EQ(Font.LineCell()[1], (T3DLongPoint{0, -435, 0}));
    Font.ScaleFont(*Fix.DC, 0, 0, 0, 0, 0, 0, 1, 0, Repeats, LastCp, Shift);
    EXPECT_EQ(Font.LineCell()[1], (T3DLongPoint{0, -435, 0})) << "a point steps downwards";
    Font.ScaleFont(*Fix.DC, 0, 0, 0, 10000, 10000, 0, 1, 0, Repeats, LastCp, Shift);
    EXPECT_EQ(Font.LDeltX(), 11068);
    EXPECT_EQ(Font.LDeltY(), 11068);
    EXPECT_EQ(Font.LDeltZ(), 0);
    Font.ScaleFont(*Fix.DC, 0, 0, 0, 20100, 0, 0, 1, 30, Repeats, LastCp, Shift);
    // The 30 cells already used, 30 x 434.78, put the pattern's start back by that much.
    EXPECT_EQ(Font.ContLDX(), -13043);
    // At a page scale of 1:2 a cell is twice as long on the page.
    Fix.DC->SetScale(0.5);
    Font.ScaleFont(*Fix.DC, 0, 0, 0, 20100, 0, 0, 1, 0, Repeats, LastCp, Shift);
    EXPECT_EQ(Font.LDeltX(), 31304);
    EXPECT_EQ(LastCp, 23);
}

TEST(LineFont, StylesOutsideTheTableAndOverflowRaise)
{
    TDrawFixture Fix(100, 100, TLongPoint{100000, 100000});
    TLineFont Font(20000);
    Integer Repeats, LastCp;
    bool Shift;
    for (Integer Bad : {0, 11})
        EXPECT_THROW(Font.ScaleFont(*Fix.DC, 0, 0, 0, 100, 0, 0, Bad, 0, Repeats, LastCp, Shift),
                     ERangeError)
            << Bad;
    // The X difference, 4294967294, does not fit a 32-bit Integer.
    EXPECT_THROW(
        Font.ScaleFont(*Fix.DC, -2147483647, 0, 0, 2147483647, 0, 0, 1, 0, Repeats, LastCp, Shift),
        EIntError);
    EXPECT_EQ(&ProgramLineFont(), &ProgramLineFont());
    EXPECT_EQ(ProgramLineFont().FontLength(), 20000);
}

// A polyline with corners in each of the ten styles, at two zooms: the patterns run on across
// the corners, style 10 in its two colours.
TEST(LineGolden, LineFontsAtTwoZooms)
{
    for (auto [Width, Name] :
         {std::pair{100000, "linefonts_zoom1"}, std::pair{50000, "linefonts_zoom2"}}) {
        TDrawFixture Fix(800, 500, TLongPoint{Width, Width * 5 / 8});
        for (int S = 1; S <= 10; ++S) {
            const Integer Y = 60000 - S * 5500;
            std::unique_ptr<TGdrLine> L(MakeLine(
                {{2000, Y}, {30000, Y}, {34000, Y + 3000}, {60000, Y + 3000}, {60000, Y - 1000}}));
            L->SetLineStyle(TLineStyle(S));
            L->SetPenWidth(250);
            L->SetPenIndex(0x000000);
            L->Draw(Fix.DC.get());
        }
        ExpectGolden(Fix.Bitmap.Image(), Name);
    }
}
