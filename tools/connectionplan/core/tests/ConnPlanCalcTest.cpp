// The plan's coordinates, connection texts and symbol blocks.

#include "tools/connectionplan/core/ConnPlanCalc.h"

#include "foundation/UnicodeFile.h"
#include "platform/rtl/Exceptions.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace connplan;
using plan::dirDown;
using plan::dirLeft;
using plan::dirRight;
using plan::dirUp;

// Checks the arithmetic behind a connection plan: the usable rectangle of a page and its
// coordinate system, line lengths, the text at a line's end, the size of a symbol block and the
// grouping of blocks. SetUp builds a configuration on an ini file in a temporary folder, and the
// tests then change its fields in memory before they call the functions. A field keeps its value
// until the test sets it again, so the order of the steps within a test matters.
struct ConnPlanCalc : ::testing::Test {
    mrltest::TempDir Dir;
    std::unique_ptr<TConfigPirrow> Config;
    void SetUp() override
    {
        const String File = Dir.File(QStringLiteral("Pirrow.ini"));
        EnsureUnicodeFile(File);
        Config = std::make_unique<TConfigPirrow>(File);
    }
    String Text(const TConnTextInput& AInput) const
    {
        // The separator between text segments is shown as a bar, so one readable string checks
        // both the segments and their order.
        return MakeConnectionText(AInput, *Config).replace(ConnTextSeparator(), "|");
    }
};

TEST_F(ConnPlanCalc, CoordinatesOfBothOrientationsGoThereAndBack)
{
    const TRect Page{0, 297000, 420000, 0};
    Config->HorMargin = 5000;
    Config->TopMargin = 20000;
    Config->BottomMargin = 15000;

    Config->TopToBottom = true;
    const TPlacePlan Up = CalcPlaceRect(Page, *Config);
    // The sides lose HorMargin: 420000 - 5000 = 415000. Top and bottom lose their margin and 10000
    // more: 297000 - 20000 - 10000 = 267000 and 15000 + 10000 = 25000.
    EXPECT_EQ(Up.PlaceRectWCS, (TRect{5000, 267000, 415000, 25000}));
    EXPECT_EQ(Up.PlaceRectUCS, (TRect{0, 242000, 410000, 0}));
    EXPECT_EQ(UcsToWcs(TPoint{100, 200}, Up.CoordSys), (TPoint{5100, 25200}));

    Config->TopToBottom = false;
    const TPlacePlan Turned = CalcPlaceRect(Page, *Config);
    EXPECT_EQ(Turned.PlaceRectWCS, (TRect{30000, 292000, 395000, 5000}));
    // Columns run across the page: plan width is the page's height, plan up is page left.
    EXPECT_EQ(Turned.PlaceRectUCS, (TRect{0, 365000, 287000, 0}));
    // The plan's origin is the right upper corner of the place, (395000, 292000). Plan x runs down
    // the page and plan y runs left, so (100, 200) becomes 395000 - 200 and 292000 - 100.
    EXPECT_EQ(UcsToWcs(TPoint{100, 200}, Turned.CoordSys), (TPoint{394800, 291900}));
    for (const TPlacePlan* P : {&Up, &Turned}) {
        // The point lies outside the place and has a negative y, so the way back must also hold
        // beyond the rectangle.
        const TPoint Q{12345, -6789};
        EXPECT_EQ(WcsToUcs(UcsToWcs(Q, P->CoordSys), P->CoordSys), Q);
        EXPECT_EQ(UcsToWcs(P->PlaceRectUCS, P->CoordSys), P->PlaceRectWCS);
    }
    plan::TCoordSystem Far = Up.CoordSys;
    // 2147480000 + 10000 passes the largest 32-bit value, 2147483647. The conversion must throw
    // and not wrap round to a negative coordinate.
    Far.OriginOffset = TPoint{2147480000, 0};
    EXPECT_THROW(UcsToWcs(TPoint{10000, 0}, Far), EIntOverflow);
    Config->TopToBottom = true;
    // A negative margin widens the place, and the right edge becomes 2147483000 + 10000.
    // TopToBottom is set back to true first because in the other orientation HorMargin acts on the
    // top and bottom edges.
    Config->HorMargin = -10000;
    EXPECT_THROW(CalcPlaceRect(TRect{0, 0, 2147483000, 0}, *Config), EIntOverflow);
}

TEST_F(ConnPlanCalc, LineLengthCountsTheWireNumberAndNeverGoesNegative)
{
    struct Case {
        int32_t Length;
        bool WireNo;
        int32_t Total;
    };
    // The wire number adds 5000 to the line. The limit at zero applies to the sum and not to the
    // configured length: -3000 with a number gives 2000, and without one it gives 0.
    for (const Case& C : {Case{15000, true, 20000}, Case{15000, false, 15000},
                          Case{-3000, true, 2000}, Case{-3000, false, 0}}) {
        Config->ConnLineLength = C.Length;
        Config->ShowWireNo = C.WireNo;
        EXPECT_EQ(ConnLineLengthTotal(*Config), C.Total) << C.Length << " " << C.WireNo;
    }
}

TEST_F(ConnPlanCalc, ConnectionTextsReadAwayFromTheLineEnd)
{
    const plan::TPartLineTexts Line{QStringLiteral("W1"), QStringLiteral("F"), QStringLiteral("A"),
                                    QStringLiteral("")};
    Config->MarkRepeatedConn = true;
    Config->ShowPageRef = true;
    // The separator is written for a line going left. For a line going right it is mirrored, so
    // the same setting gives <A1 on one side and A1> on the other.
    Config->OwnPinNameSep = QStringLiteral("<");
    struct Case {
        TDirection Dir;
        bool Repeated, OwnPin, LineTexts;
        int32_t OtherPin;
        std::optional<String> OtherPinName, OwnPinName;
        const char* Expected;
    };
    // A pin index of -1 prints no pin, while an index without a name prints question marks so that
    // the gap shows in the plan. The star of a repeated connection stands at the end of the text
    // away from the line, in front for left and down and behind for right and up. The own pin name
    // takes the end next to the line, which reverses the whole row of segments between left and
    // right.
    const Case Cases[] = {
        {dirLeft, false, false, false, -1, {}, {}, "-X1 (3)"},
        {dirRight, false, false, false, 2, QStringLiteral("13"), {}, "-X1:13 (3)"},
        {dirLeft, false, false, false, 7, std::nullopt, {}, "-X1: ?????????????? (3)"},
        {dirLeft, true, false, false, -1, {}, {}, "* -X1 (3)"},
        {dirRight, true, false, false, -1, {}, {}, "-X1 (3) *"},
        {dirUp, true, false, false, -1, {}, {}, "-X1 (3) *"},
        {dirDown, true, false, false, -1, {}, {}, "* -X1 (3)"},
        {dirRight, false, true, false, -1, {}, QStringLiteral("A1"), "A1>    |-X1 (3)"},
        {dirLeft, false, true, false, -1, {}, QStringLiteral("A1"), "-X1 (3)|    <A1"},
        {dirLeft, false, true, false, -1, {}, std::nullopt, "-X1 (3)|    <??????????????"},
        // Wire texts between: name, then article, then function (the type is empty).
        {dirRight, false, true, true, -1, {}, QStringLiteral("A1"), "A1>    |F |A |W1 |-X1 (3)"},
        {dirLeft, false, true, true, -1, {}, QStringLiteral("A1"), "-X1 (3)| W1| A| F|    <A1"},
    };
    for (const Case& C : Cases) {
        Config->ShowOwnPinName = C.OwnPin;
        Config->ShowLADName = Config->ShowLADType = Config->ShowLADArticle =
            Config->ShowLADFunction = C.LineTexts;
        TConnTextInput In;
        In.OtherName = QStringLiteral("-X1");
        In.OtherPinIndex = C.OtherPin;
        In.OtherPinName = C.OtherPinName;
        In.PageText = QStringLiteral("3");
        In.Repeated = C.Repeated;
        In.LineDir = C.Dir;
        // Null stands for a connection without wire texts.
        In.LineTexts = C.LineTexts ? &Line : nullptr;
        In.OwnPinName = C.OwnPinName;
        EXPECT_EQ(Text(In), QString::fromUtf8(C.Expected)) << C.Expected;
    }
    // With the three settings off, the page text and the repeated flag are still passed in but
    // leave no trace in the result.
    Config->ShowPageRef = false;
    Config->MarkRepeatedConn = false;
    Config->ShowOwnPinName = false;
    TConnTextInput In;
    In.OtherName = QStringLiteral("-K1");
    In.PageText = QStringLiteral("3");
    In.Repeated = true;
    EXPECT_EQ(Text(In), "-K1");
}

TEST_F(ConnPlanCalc, BlocksGrowByTheirLinesWidenedSymmetricallyOnTheGrid)
{
    const TRect Box{1000, 12000, 7000, 1000};
    // No connections: the box itself grown to the grid.
    TBlockRects R = MeasureBlock(Box, Box, {}, 20000, true, 2500, "-K1");
    // Each edge moves outward to a multiple of 2500: 1000 to 0, 12000 to 12500 and 7000 to 7500.
    EXPECT_EQ(R.RectNormal, (TRect{0, 12500, 7500, 0}));
    EXPECT_EQ(R.RelWidthNormal, 7500);
    EXPECT_EQ(R.RelHeightNormal, 12500);
    // The rotated layout swaps the sizes.
    R = MeasureBlock(Box, Box, {}, 20000, false, 2500, "-K1");
    EXPECT_EQ(R.RelWidthNormal, 12500);
    EXPECT_EQ(R.RelHeightNormal, 7500);

    // A pin going left with a 10000 wide text: 20000 + 10000 + 2500 + 2500 left of the box; the
    // right side follows symmetrically about the box's centre (4000), then the grid (which
    // truncates toward zero, as everywhere in the plans).
    const std::vector<TBlockConnection> Left{{true, TPoint{1000, 5000}, dirLeft, 10000}};
    R = MeasureBlock(Box, Box, Left, 20000, true, 2500, "-K1");
    // The left edge is 1000 - 35000 = -34000, which truncation brings to -32500 and not to -35000.
    // The mirrored right edge is 4000 + 38000 = 42000 and grows to 42500, so the width is 75000.
    EXPECT_EQ(R.RectNormal, (TRect{-32500, 12500, 42500, 0}));
    EXPECT_EQ(R.RelWidthNormal, 75000);
    // In the rotated layout the symmetry is about the horizontal centre line (6500).
    const std::vector<TBlockConnection> Up{{true, TPoint{4000, 12000}, dirUp, 0}};
    R = MeasureBlock(Box, Box, Up, 10000, false, 2500, "-K1");
    // Even an empty text adds the two gaps of 2500: 12000 + 10000 + 5000 = 27000, on the grid
    // 27500. The mirrored lower edge is 6500 - 20500 = -14000, truncated to -12500.
    EXPECT_EQ(R.RectNormal, (TRect{0, 27500, 7500, -12500}));
    EXPECT_EQ(R.RelWidthNormal, 40000);
    EXPECT_EQ(R.RelHeightNormal, 7500);
    // Up and down lines add height; a connection without a pin adds nothing.
    const std::vector<TBlockConnection> UpDown{{true, TPoint{4000, 12000}, dirUp, 0},
                                               {true, TPoint{4000, 1000}, dirDown, 1000},
                                               {false, TPoint{}, dirLeft, 90000}};
    R = MeasureBlock(Box, Box, UpDown, 10000, true, 2500, "-K1");
    // Above and below are measured separately in this layout: the lower edge is 1000 - 10000 -
    // 1000 - 5000 = -15000, and it is not mirrored to the top.
    EXPECT_EQ(R.RectNormal, (TRect{0, 27500, 7500, -15000}));
    EXPECT_EQ(R.RelHeightNormal, 42500);
    // The special box (a terminal without its name) gives its own rectangle.
    const TRect Small{1000, 8000, 7000, 1000};
    R = MeasureBlock(Box, Small, {}, 0, true, 2500, "-K1");
    EXPECT_EQ(R.RelHeightSpecial, 10000);
    EXPECT_EQ(R.RelHeightNormal, 12500);

    try {
        // An empty box cannot be measured. The name is passed along so that the message can tell
        // which symbol it was.
        MeasureBlock(TRect{}, TRect{}, {}, 0, true, 2500, "=A+B-K9");
        FAIL();
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), "Unable to calculate symbolbox, =A+B-K9");
    }
}

TEST_F(ConnPlanCalc, BlocksOfOneComponentShareAGroupAndTerminalsStartAPageGroup)
{
    const std::vector<TBlockKey> Keys{
        {"-K1", "1", "-K1.1", false, false}, {"-K1", "2", "-K1.2", false, false},
        {"-W1", "", "-W1", false, true},     {"-K2", "", "-K2", false, false},
        {"-X1", "", "-X1", true, false},     {"-X1", "", "-X1", true, false},
        {"-X2", "", "-X2", true, false},
    };
    const std::vector<TBlockGroup> G = AssignBlockGroups(Keys);
    ASSERT_EQ(G.size(), 6u); // the cable gets no block
    // The cable uses up no group number either: -K2 follows -K1 with 1. The page group changes
    // once, at the first terminal, and a second strip such as -X2 gets a new block group but stays
    // in the same page group.
    const int32_t Prim[] = {0, 0, 1, 2, 2, 3};
    const int32_t Page[] = {0, 0, 0, 1, 1, 1};
    for (size_t I = 0; I < G.size(); ++I) {
        EXPECT_EQ(G[I].PrimGroupID, Prim[I]) << I;
        EXPECT_EQ(G[I].PageGroupID, Page[I]) << I;
    }
}

} // namespace
