/*
 * Checks the conversions between length texts and whole micrometres, and the plain number texts
 * beside them. Parsing and formatting both round exact halves to the even neighbour, so most
 * tables pair an input with a value on such an edge. The tests that format depend on the decimal
 * separator that the fixture sets, and some switch it to a comma halfway to see that it is
 * followed. Output variables are preset before calls that may fail, because the functions differ
 * in what they leave there.
 */
#include "foundation/Units.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Display texts depend on the process-wide separator: each test fixes it and restores it.
class UnitsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to be read before the next line replaces it, or TearDown would put back the point
        // instead of the earlier separator.
        FSaved = ProgramDecimalSeparator();
        SetProgramDecimalSeparator(u'.');
    }
    // Runs after a failed test too, so a test that ends with a comma set need not switch back
    // itself.
    void TearDown() override { SetProgramDecimalSeparator(FSaved); }

private:
    QChar FSaved;
};

} // namespace

// Units count from 1 while the tables count from 0, hence unit - 1: unit 6, the inch, is entry 5
// with 25400 micrometres.
TEST_F(UnitsTest, UnitTable)
{
    const char* suffixes[] = {"um", "mm", "cm", "dm", "m", "\""};
    const Integer factors[] = {1, 1000, 10000, 100000, 1000000, 25400};
    for (int unit = 1; unit <= UnitCount; ++unit) {
        EXPECT_EQ(UnitSuffix(unit), QString::fromLatin1(suffixes[unit - 1])) << "unit " << unit;
        EXPECT_EQ(UnitFactor(unit), factors[unit - 1]) << "unit " << unit;
    }
    // Numbers outside the table give an empty suffix and the factor 1, so a length in an unknown
    // unit stays in micrometres.
    EXPECT_EQ(UnitSuffix(0), QString());
    EXPECT_EQ(UnitFactor(7), 1);
    EXPECT_EQ(UnitNameMmOrInch(5), QStringLiteral("mm"));
    EXPECT_EQ(UnitNameMmOrInch(6), QStringLiteral("inch"));
}

// A bare number is taken as micrometres, so "7" gives 7, and comma and point both serve as decimal
// separator.
TEST_F(UnitsTest, ParseLengthTextReadsUnitsExactly)
{
    const struct {
        const char* text;
        Integer length;
    } cases[] = {
        {"5mm", 5000},
        {"2,5 cm", 25000},
        {"2.5cm", 25000},
        {"1\"", 25400},
        {"3 in", 76200},
        {"7", 7},
        {"1,5m", 1500000},
        {"5 m", 5000000},
        {"4dm", 400000},
        {"12um", 12},
        {"-2mm", -2000},
        {"1e3um", 1000},
        {"0,0005mm", 0}, // exactly half a micrometre: to the even 0
        {"0,0015mm", 2}, // 1.5 to the even 2
        {"0,1mm", 100},  // no binary rounding error
        {"2147483,647mm", 2147483647},
        {"5inmm", 127000}, // mm removed first, then the trailing "in"
    };
    for (const auto& c : cases) {
        // No case expects 42, so an output that was not written shows up as a mismatch.
        Integer v = 42;
        EXPECT_TRUE(ParseLengthText(QString::fromUtf8(c.text), v)) << c.text;
        EXPECT_EQ(v, c.length) << c.text;
    }
    // A trailing blank, a second separator or an exponent without digits is refused. So is a
    // result outside 32 bits: 3000m would be 3000000000 micrometres, above the largest value
    // 2147483647.
    for (const char* invalid :
         {"abc", "", "mm", "5 mm ", "1,2,3", "3000m", "-3000m", "1e", "5mmm", "1e99999999999mm"}) {
        Integer v = 42;
        EXPECT_FALSE(ParseLengthText(QString::fromUtf8(invalid), v)) << invalid;
        // The caller keeps its earlier length when the text is bad; the number readers tested
        // further down set 0 instead.
        EXPECT_EQ(v, 42) << "unchanged on failure: " << invalid;
    }
}

// The given unit applies where the text has none: "5" with unit 2 becomes 5 mm, while "5cm" keeps
// its own unit and gives 50000.
TEST_F(UnitsTest, ParseLengthWithUnitAndAddUnitIfMissing)
{
    Integer v = 0;
    EXPECT_TRUE(ParseLengthWithUnit(QStringLiteral("5"), 2, v));
    EXPECT_EQ(v, 5000);
    EXPECT_TRUE(ParseLengthWithUnit(QStringLiteral("5cm"), 2, v));
    EXPECT_EQ(v, 50000);
    EXPECT_TRUE(ParseLengthWithUnit(QStringLiteral("5in"), 2, v)); // "5inmm": inch wins
    EXPECT_EQ(v, 127000);
    // Zero and negative lengths fail here, although ParseLengthText takes "-2mm".
    EXPECT_FALSE(ParseLengthWithUnit(QStringLiteral("0"), 2, v));
    EXPECT_FALSE(ParseLengthWithUnit(QStringLiteral("-1"), 2, v));
    EXPECT_FALSE(ParseLengthWithUnit(QStringLiteral("  "), 2, v));
    EXPECT_FALSE(ParseLengthWithUnit(QStringLiteral("x"), 2, v));

    // A blank text becomes a zero with the unit, not the unit alone.
    EXPECT_EQ(AddUnitIfMissing(QStringLiteral(" "), QStringLiteral("mm")), QStringLiteral("0mm"));
    EXPECT_EQ(AddUnitIfMissing(QStringLiteral("5"), QStringLiteral("mm")), QStringLiteral("5mm"));
    EXPECT_EQ(AddUnitIfMissing(QStringLiteral("5cm"), QStringLiteral("mm")), QStringLiteral("5cm"));
    // "m" anywhere counts as a unit.
    EXPECT_EQ(AddUnitIfMissing(QStringLiteral("max"), QStringLiteral("mm")), QStringLiteral("max"));
}

// The decimals come as a digit character. 1005 in mm is 1.005, a half that goes to 1.00, while
// 1015 goes to 1.02; a character that is no digit counts as no decimals, so 1500 gives 1.5 and
// then 2. A value that rounds to zero loses its minus sign, and unit 9, which is not in the table,
// prints plain micrometres.
TEST_F(UnitsTest, FormatLengthInUnitRoundsExactlyAndUsesTheSeparator)
{
    const struct {
        Integer v;
        char decimals;
        int unit;
        const char* text;
    } cases[] = {
        {1234567, '2', 2, "1234.57"},
        {1005, '2', 2, "1.00"},
        {1015, '2', 2, "1.02"},
        {25400, '1', 6, "1.0"},
        {1234, '0', 1, "1234"},
        {1234, '3', 9, "1234"},
        {-1, '2', 2, "0.00"},
        {-1500, '1', 2, "-1.5"},
        {25, '3', 3, "0.002"},
        {2147483647, '9', 5, "2147.483647000"},
        {-2147483647 - 1, '0', 2, "-2147484"},
        {1500, 'x', 2, "2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatLengthInUnit(c.v, QChar(c.decimals), c.unit), QString::fromLatin1(c.text))
            << c.v << " " << c.unit;
    // The separator is looked up at each call, so the change shows at once.
    SetProgramDecimalSeparator(u',');
    EXPECT_EQ(FormatLengthInUnit(1234567, u'2', 2), QStringLiteral("1234,57"));
}

// With -1 or 0 as unit the size decides: micrometres below 1000, millimetres below 1000000,
// centimetres below 10000000, then metres. The limit is compared before rounding, which is why
// 999999 reads 1000.00mm and not 100.00cm. A negative length goes by its absolute value, and a
// unit above 6 ends up as inch.
TEST_F(UnitsTest, FormatLengthAutoUnitByMagnitude)
{
    const struct {
        Integer v;
        int unitIn;
        const char* text;
        int unitOut;
    } cases[] = {
        {0, -1, "0", 1},
        {0, 0, "0", 0},
        {0, 3, "0", 3},
        {999, -1, "999um", 1},
        {1000, -1, "1.00mm", 2},
        {999999, -1, "1000.00mm", 2},
        {1000000, 0, "100.00cm", 3},
        {9999999, -1, "1000.00cm", 3},
        {10000000, -1, "10.00m", 5},
        {-5000000, -1, "-500.00cm", 3},
        {25400, 6, "1.00\"", 6},
        {25400, 9, "1.00\"", 6},
        {500, 2, "0.50mm", 2},
        {400000, 4, "4.00dm", 4},
    };
    for (const auto& c : cases) {
        QString text;
        // The unit goes in as a wish and comes back as the one used, so each case starts from its
        // own copy. For a zero length 0 and 3 come back unchanged, but -1 comes back as 1.
        int unit = c.unitIn;
        FormatLengthAutoUnit(c.v, u'2', true, text, unit);
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.v << " " << c.unitIn;
        EXPECT_EQ(unit, c.unitOut) << c.v << " " << c.unitIn;
    }
    QString text;
    int unit = -1;
    // With the flag off the suffix is left out, though the unit is still chosen: 1500 is shown as
    // 1.5 millimetres.
    FormatLengthAutoUnit(1500, u'1', false, text, unit);
    EXPECT_EQ(text, QStringLiteral("1.5"));
}

// One unit serves all coordinates of a point: 2000000 calls for centimetres, so 1000 beside it
// reads 0.10cm. A zero is written bare, without decimals or unit.
TEST_F(UnitsTest, PointTexts)
{
    EXPECT_EQ(FormatPoint2DText(1000, 2000000, -1), QStringLiteral("x=0.10cm y=200.00cm"));
    EXPECT_EQ(FormatPoint2DText(0, 1500, 2), QStringLiteral("x=0 y=1.50mm"));
    EXPECT_EQ(FormatPointPairText(1000, 20000), QStringLiteral("1.00mm;20.00mm"));
    EXPECT_EQ(FormatPoint3DTextDefault(1000, -2000, 500),
              QStringLiteral("x=1.00mm y=-2.00mm z=0.50mm"));
    // Without the fixed-unit flag the largest coordinate decides.
    EXPECT_EQ(FormatPoint3DText(1000, 20000000, 0, 2, u'1', false, true),
              QStringLiteral("x=0.0m y=20.0m z=0"));
    EXPECT_EQ(FormatPoint3DText(1000, 20000000, 0, 2, u'1', true, false),
              QStringLiteral("x=1.0 y=20000.0 z=0"));
    // Inch: up to 100 inches in inches, beyond that in feet.
    EXPECT_EQ(FormatPoint3DText(25400, 2540000, 0, 6, u'1', true, true),
              QStringLiteral("x=1.0\" y=100.0\" z=0"));
    // 2540001 is just over 100 inches, so all three go to feet of 304800 micrometres: 2540001 /
    // 304800 gives 8.33. Feet show two decimals even though one was asked for, and the suffix
    // stands once at the end.
    EXPECT_EQ(FormatPoint3DText(304800, 2540001, -304800, 6, u'1', false, true),
              QStringLiteral("x=1.00 y=8.33 z=-1.00ft"));
}

// The short form keeps up to three decimals and at least one, so 1 reads "1.0"; the other form
// rounds to two and drops trailing zeros, so 1 stays "1". 0.0625 is an exact half in binary and
// goes to the even 0.062.
TEST_F(UnitsTest, FloatTexts)
{
    const struct {
        double x;
        const char* shortText;
        const char* fixed2;
    } cases[] = {
        {1, "1.0", "1"},           {1.5, "1.5", "1.5"},    {1.23456, "1.235", "1.23"},
        {0.0625, "0.062", "0.06"}, {-0.0001, "0.0", "0"},  {200, "200.0", "200"},
        {2.456, "2.456", "2.46"},  {-3.1, "-3.1", "-3.1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatFloatShort(c.x), QString::fromLatin1(c.shortText)) << c.x;
        EXPECT_EQ(FormatFixed2Trimmed(c.x), QString::fromLatin1(c.fixed2)) << c.x;
    }
    EXPECT_EQ(FormatFloatShort(std::numeric_limits<double>::infinity()), QStringLiteral("INF"));
    EXPECT_EQ(FormatFloatShort(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("NAN"));
    SetProgramDecimalSeparator(u',');
    EXPECT_EQ(FormatFloatShort(2.5), QStringLiteral("2,5"));
    EXPECT_EQ(FormatFixed2Trimmed(2.5), QStringLiteral("2,5"));
}

TEST_F(UnitsTest, NumberReaders)
{
    double v = 7;
    // A blank text counts as zero for this reader, whereas the Dot variant refuses it.
    EXPECT_TRUE(TryTextToFloat(QStringLiteral(" "), v));
    EXPECT_EQ(v, 0);
    EXPECT_FALSE(TryTextToFloatDot(QStringLiteral(" "), v));
    for (const char* text : {"1,5", "1.5", " 1.5 ", "+1.5", "15e-1", ".15e1"}) {
        v = 0;
        EXPECT_TRUE(TryTextToFloatDot(QString::fromLatin1(text), v)) << text;
        EXPECT_DOUBLE_EQ(v, 1.5) << text;
        EXPECT_TRUE(TryTextToFloat(QString::fromLatin1(text), v)) << text;
        EXPECT_DOUBLE_EQ(v, 1.5) << text;
    }
    // On failure the output becomes 0, so the preset 7 must be gone. Overflow such as 1e400,
    // hexadecimal and the words for infinity and not-a-number are all refused.
    for (const char* text : {"abc", "1,5,3", "1.5.3", "1e400", "inf", "nan", "1 5", "0x10"}) {
        v = 7;
        EXPECT_FALSE(TryTextToFloat(QString::fromLatin1(text), v)) << text;
        EXPECT_EQ(v, 0) << text;
    }
    // A number too small for a double is accepted as zero, unlike one that is too large.
    EXPECT_TRUE(TryTextToFloatDot(QStringLiteral("1e-400"), v));
    EXPECT_EQ(v, 0);

    Integer i = 7;
    EXPECT_TRUE(TryTextToInt(QStringLiteral(" -12 "), i));
    EXPECT_EQ(i, -12);
    // An empty text fails here, unlike the blank one for TryTextToFloat, and 99999999999 does not
    // fit the integer.
    for (const char* text : {"1.5", "", "99999999999", "12a"}) {
        i = 7;
        EXPECT_FALSE(TryTextToInt(QString::fromLatin1(text), i)) << text;
        EXPECT_EQ(i, 0) << text;
    }

    // Factor 25.4 in both directions, with the result cut to two decimals: 10 / 25.4 is 0.3937 and
    // reads 0.39. A text that is no number, such as M8, comes back unchanged.
    EXPECT_EQ(InchTextToMmText(QStringLiteral("1")), QStringLiteral("25.4"));
    EXPECT_EQ(InchTextToMmText(QStringLiteral("0,5")), QStringLiteral("12.7"));
    EXPECT_EQ(MmTextToInchText(QStringLiteral("25.4")), QStringLiteral("1"));
    EXPECT_EQ(MmTextToInchText(QStringLiteral("10")), QStringLiteral("0.39"));
    EXPECT_EQ(MmTextToInchText(QStringLiteral("M8")), QStringLiteral("M8"));
}
