/*
 * Pins down the helpers behind the length edits, which take and return plain text plus integers in
 * 1/1000 mm, so 2500 stands for 2,5 mm. A typed text is checked against limits, stepped or
 * normalised, and comes back formatted with its unit; the last tests cover the grid, message time,
 * hint and pointer rules. Most tests loop over a table of rows and stream the row's input, so that
 * a failure names its row. The expected texts hold decimal commas, which is why the tests share a
 * fixture that sets the program's separator.
 */
#include "optionrules/LengthEdits.h"
#include "optionrules/OptionsRules.h"

#include "foundation/Units.h"

#include <gtest/gtest.h>

namespace {

class LengthEditsTest : public ::testing::Test {
protected:
    // The separator is program-wide, so the old one is saved before it is replaced.
    void SetUp() override
    {
        FSaved = ProgramDecimalSeparator();
        SetProgramDecimalSeparator(u',');
    }
    // Runs even after a failed ASSERT, so a test that switches the separator itself, as the suffix
    // test does, cannot affect the next one.
    void TearDown() override { SetProgramDecimalSeparator(FSaved); }
    QChar FSaved;
};

// The first number is the measuring unit, the second the system unit. The two differ in
// MmShownCmTyped so that a test can tell which of them a helper uses.
const TLengthUnits Mm{2, 2};
const TLengthUnits MmShownCmTyped{2, 3};
const TLengthUnits Inch{6, 2};

TEST_F(LengthEditsTest, EditTextInSystemUnitOrInch)
{
    // The text follows the system unit: 2500 is "2500um" with {2, 1} and "0,250cm" with {2, 3}. A
    // measuring unit of inch overrides it, and 25400 gives exactly one inch.
    EXPECT_EQ(MeasureEditText(2500, 3, Mm), "2,500mm");
    EXPECT_EQ(MeasureEditText(25400, 3, Inch), "1,000in");
    EXPECT_EQ(MeasureEditText(2500, 3, TLengthUnits{2, 1}), "2500um");
    EXPECT_EQ(MeasureEditText(2500, 3, TLengthUnits{2, 3}), "0,250cm");
}

TEST_F(LengthEditsTest, CheckTable)
{
    // Min and Max both 0 mean no limits. Limits are inclusive: 50mm passes a maximum of 50000,
    // while 60mm is replaced by the fallback of 7000 and not cut to the maximum. An empty text
    // counts as zero, not as unparsable.
    struct TRow {
        const char* Text;
        Integer Min, Max;
        TLengthUnits Units;
        const char* Shown;
    };
    const TRow Rows[] = {
        // A bare number is read in the system unit, shown in the measuring unit.
        {"2", 0, 0, MmShownCmTyped, "20,000mm"},
        {"2", 0, 0, Mm, "2,000mm"},
        {"", 0, 0, Mm, "0,000mm"},
        {"1,5cm", 0, 0, Mm, "15,000mm"},
        {"1.5cm", 0, 0, Mm, "15,000mm"},
        // No limits: negative values pass.
        {"-3mm", 0, 0, Mm, "-3,000mm"},
        // Out of the limits or unparsable: the fallback (7 mm).
        {"-3mm", 1000, 50000, Mm, "7,000mm"},
        {"60mm", 1000, 50000, Mm, "7,000mm"},
        {"50mm", 1000, 50000, Mm, "50,000mm"},
        {"abc", 0, 0, Mm, "7,000mm"},
        // Inch mode: the mark becomes "in".
        {"1\"", 0, 0, Inch, "1,000in"},
        {"2in", 0, 0, Inch, "2,000in"},
        {"25,4mm", 0, 0, Inch, "1,000in"},
    };
    for (const TRow& R : Rows)
        EXPECT_EQ(CheckMeasureText(R.Text, R.Min, R.Max, 3, 7000, R.Units), R.Shown) << R.Text;
}

TEST_F(LengthEditsTest, StepRefusesInsteadOfClamping)
{
    // Each row steps by 500. From 9,800mm a step up would reach 10300, past the maximum of 10000,
    // so the call returns false and the text stays as it was. From 9,500mm it lands exactly on the
    // maximum and is accepted.
    struct TRow {
        const char* Text;
        bool Up;
        Integer Min, Max;
        bool Stepped;
        const char* After;
    };
    const TRow Rows[] = {
        {"2,000mm", true, 0, 0, true, "2,500mm"},
        {"2,000mm", false, 0, 0, true, "1,500mm"},
        {"0,000mm", false, 0, 0, true, "-0,500mm"},
        {"9,800mm", true, 1000, 10000, false, "9,800mm"},
        {"1,200mm", false, 1000, 10000, false, "1,200mm"},
        {"9,500mm", true, 1000, 10000, true, "10,000mm"},
        {"x", true, 0, 0, false, "x"},
    };
    for (const TRow& R : Rows) {
        String Text = R.Text;
        EXPECT_EQ(StepMeasureText(Text, R.Up, R.Min, 3, 500, R.Max, Mm), R.Stepped) << R.Text;
        EXPECT_EQ(Text, R.After) << R.Text;
    }
    // The step is in 1/1000 mm in inch mode too: 25400 moves the text by one inch.
    String InchText = "1,000in";
    ASSERT_TRUE(StepMeasureText(InchText, true, 0, 3, 25400, 0, Inch));
    EXPECT_EQ(InchText, "2,000in");
}

TEST_F(LengthEditsTest, NormalizeAndSpinReadTheValueBack)
{
    Integer Value = 4000;
    // A bare number takes the measuring unit here, not the system unit.
    EXPECT_EQ(NormalizeMeasureText("2", 0, 0, 3, Value, MmShownCmTyped), "2,000mm");
    EXPECT_EQ(Value, 2000);
    // An unreadable text falls back to the number already in Value, 2000 from the call before, and
    // leaves that number alone.
    EXPECT_EQ(NormalizeMeasureText("zz", 0, 0, 3, Value, Mm), "2,000mm");
    EXPECT_EQ(Value, 2000);
    String Text = "2,000mm";
    // Spinning updates the text's number in Value as well: 2000 plus a step of 1000 gives 3000.
    EXPECT_TRUE(SpinMeasureText(Text, true, 0, 3, Value, 1000, 0, Mm));
    EXPECT_EQ(Value, 3000);
}

TEST_F(LengthEditsTest, MeasureTextNumberAndSuffix)
{
    // An empty number part converts to 0, but "1,2,3" with its two separators does not. The suffix
    // is found in either case and keeps a leading blank, as in " mm".
    struct TRow {
        const char* Text;
        bool Converts;
        double Value;
        const char* Suffix;
    };
    const TRow Rows[] = {
        {"2,5mm", true, 2.5, "mm"},   {"2.5mm", true, 2.5, "mm"}, {"10mm", true, 10, "mm"},
        {"0,4 mm", true, 0.4, " mm"}, {"mm", true, 0, "mm"},      {"", true, 0, ""},
        {"1,2,3mm", false, 0, "mm"},  {"4", true, 4, ""},
    };
    for (const TRow& R : Rows) {
        double V = -1;
        EXPECT_EQ(TryMeasureTextValue(R.Text, V), R.Converts) << R.Text;
        EXPECT_DOUBLE_EQ(MeasureTextValue(R.Text), R.Value) << R.Text;
        EXPECT_EQ(MeasureTextUnitSuffix(R.Text), R.Suffix) << R.Text;
    }
    // The point reads the same whatever the program's separator is.
    SetProgramDecimalSeparator(u'.');
    EXPECT_DOUBLE_EQ(MeasureTextValue("2,5mm"), 2.5);
}

TEST_F(LengthEditsTest, GridAgainstPageScale)
{
    // The rows fit a limit of half the scale: at scale 10 a grid of 4mm is below 5 and becomes
    // 10,000mm, while 0,5mm at scale 1 is kept. A grid without a number counts as 0. A scale that
    // is zero, fractional or unreadable corrects nothing.
    struct TRow {
        const char* Grid;
        const char* Scale;
        bool Corrected;
        const char* NewGrid;
    };
    const TRow Rows[] = {
        {"0,4mm", "1", true, "1,000mm"}, {"0,5mm", "1", false, ""},
        {"4mm", "10", true, "10,000mm"}, {"mm", "2", true, "2,000mm"},
        {"1,2,3mm", "10", false, ""},    {"0,4mm", "0", false, ""},
        {"0,4mm", "1,5", false, ""},     {"0,4mm", "x", false, ""},
    };
    for (const TRow& R : Rows) {
        // Fresh for each row, because a row without a correction expects it to stay empty.
        String New;
        EXPECT_EQ(CorrectGridForScale(R.Grid, R.Scale, New), R.Corrected) << R.Grid << R.Scale;
        EXPECT_EQ(New, R.NewGrid) << R.Grid;
    }
}

TEST_F(LengthEditsTest, MessageTimeHintAndPointerRules)
{
    // The bar position is cut down to whole hundreds and capped at 2000: 1250 gives 1200, and 99
    // gives 0.
    for (const auto& [Bar, Stored] : {std::pair{1250, 1200}, {5000, 2000}, {99, 0}, {2000, 2000}})
        EXPECT_EQ(MessageTimeFromBar(Bar), Stored) << Bar;

    // The unit belongs to the short hint, so it goes in front of the bar when there is one.
    EXPECT_EQ(HintWithUnit("Line width", "mm"), "Line width (mm)");
    EXPECT_EQ(HintWithUnit("Width|Long help", "inch"), "Width (inch)|Long help");

    // Switching one off turns the other on; switching on changes nothing else.
    const TPointerChoice CursorOff{true, false, false};
    // The first bool tells which flag was clicked, true for the first and false for the third; the
    // second bool is its new state. Switching the first off here turns the third on. The middle
    // flag keeps its value in each case.
    EXPECT_EQ(PointerClicked(CursorOff, true, false), (TPointerChoice{false, false, true}));
    EXPECT_EQ(PointerClicked(TPointerChoice{false, true, true}, false, false),
              (TPointerChoice{true, true, false}));
    EXPECT_EQ(PointerClicked(CursorOff, false, true), (TPointerChoice{true, false, true}));
}

} // namespace
