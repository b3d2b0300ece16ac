/*
 * Checks the integer, float, formatting and string helpers and RoundHalfEven, mostly with tables
 * that pair an input with the exact result. Conversions come in families, so one entry can check
 * both the success flag of the Try form and the fallback of the Def form, while try blocks check
 * the exact text of a thrown EConvertError. Float tests mostly pass Invariant or German settings
 * explicitly, which keeps them independent of the per-thread settings. The thread test is the one
 * that changes those settings and the process default, and it puts the default back before its
 * last checks.
 */
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Rounding.h"

#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <thread>

namespace {

// Differs from Invariant in the two separators alone, so a changed result can come only from them.
// 1234.5 under "#,##0.00" becomes "1.234,50".
TFormatSettings German()
{
    TFormatSettings fs = TFormatSettings::Invariant();
    fs.DecimalSeparator = u',';
    fs.ThousandSeparator = u'.';
    return fs;
}

} // namespace

TEST(SysUtils, IntegerReadingFollowsValRules)
{
    struct TCase {
        QString text;
        bool ok;
        int value;
    };
    // Leading spaces are skipped, but a leading tab or a trailing space makes the text fail. "$",
    // "0x" and "x" all select base 16 and the sign stands before them, so "-$10" is -16. A prefix
    // or sign without digits fails. Decimal text must fit the signed range, while hex may reach
    // 2^32 - 1 and wraps, which is why 2147483648 fails although "$FFFFFFFF" reads as -1.
    const TCase cases[] = {
        {"42", true, 42},
        {"  -17", true, -17},
        {"+5", true, 5},
        {"$1F", true, 31},
        {"0x1f", true, 31},
        {"x10", true, 16},
        {"-$10", true, -16},
        {"$FFFFFFFF", true, -1}, // hex may use all 32 bits
        {"2147483647", true, 2147483647},
        {"-2147483648", true, std::numeric_limits<int>::min()},
        {"2147483648", false, 0},
        {"$100000000", false, 0},
        {"12 ", false, 0},
        {"12abc", false, 0},
        {"\t12", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"$", false, 0},
        {"0x", false, 0},
        {"1.5", false, 0},
        {"99999999999999999999999", false, 0},
    };
    for (const TCase& c : cases) {
        // No entry expects 12345, so a call that reports success without storing a result is
        // caught. What the variable holds after a failure is not checked.
        int value = 12345;
        EXPECT_EQ(TryStrToInt(c.text, value), c.ok) << c.text.toStdString();
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text.toStdString();
        }
        // -99 is no entry's expected value, so the fallback can't be mistaken for a parsed number.
        EXPECT_EQ(StrToIntDef(c.text, -99), c.ok ? c.value : -99) << c.text.toStdString();
    }
    try {
        StrToInt("12x");
        // Reached only when the call returns instead of throwing; without it a missing exception
        // would pass unnoticed.
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'12x' is not a valid integer value");
    }

    // The same rules at 64 bits: sixteen F digits wrap to -1, and 2^63, one past the largest
    // Int64, throws.
    EXPECT_EQ(StrToInt64("-9223372036854775808"), std::numeric_limits<Int64>::min());
    EXPECT_EQ(StrToInt64("$FFFFFFFFFFFFFFFF"), -1);
    EXPECT_EQ(StrToInt64("4294967296"), 4294967296LL);
    EXPECT_THROW(StrToInt64("9223372036854775808"), EConvertError);
    EXPECT_EQ(StrToInt64Def("nope", 7), 7);
}

TEST(SysUtils, IntegerWriting)
{
    EXPECT_EQ(IntToStr(-12), "-12");
    // The smallest Int64 has no positive counterpart, so an implementation that negates first and
    // then writes digits would overflow here.
    EXPECT_EQ(IntToStr(std::numeric_limits<Int64>::min()), "-9223372036854775808");
    EXPECT_EQ(IntToHex(255, 4), "00FF");
    EXPECT_EQ(IntToHex(255, 0), "FF");
    // The digit count is a minimum and never cuts. The argument's type sets the width of a
    // negative number: eight digits for int, sixteen for Int64.
    EXPECT_EQ(IntToHex(-1, 2), "FFFFFFFF");
    EXPECT_EQ(IntToHex(Int64{-1}, 2), "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(IntToHex(0x123456, 6), "123456");
}

TEST(SysUtils, FloatToStrAndFloatToStrF)
{
    struct TCase {
        double value;
        QString expected;
    };
    // The general form keeps 15 significant digits, so 2/3 ends in a rounded 7. Fixed notation
    // holds down to 0.0001 and up to 15 integer digits; 0.00001 and 1e15 switch to an exponent
    // written without plus sign or padding. Negative zero loses its sign.
    const TCase general[] = {
        {0, "0"},
        {1.5, "1.5"},
        {-2.25, "-2.25"},
        {0.1, "0.1"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {100, "100"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {1e15, "1E15"},
        {999999999999999, "999999999999999"},
        {123456789012345678.0, "1.23456789012346E17"},
        {-0.0, "0"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
        {std::nan(""), "NAN"},
    };
    for (const TCase& c : general)
        EXPECT_EQ(FloatToStr(c.value, TFormatSettings::Invariant()), c.expected) << c.value;
    EXPECT_EQ(FloatToStr(1.5, German()), "1,5");

    const TFormatSettings fs = TFormatSettings::Invariant();
    // Precision applies before decimals: six significant digits turn 1234.5678 into 1234.57, and
    // the third decimal is then filled with a zero.
    EXPECT_EQ(FloatToStrF(1234.5678, ffFixed, 6, 3, fs), "1234.570");
    EXPECT_EQ(FloatToStrF(1234567.891, ffNumber, 18, 2, fs), "1,234,567.89");
    EXPECT_EQ(FloatToStrF(-1234567.891, ffNumber, 18, 0, German()), "-1.234.568");
    // Precision counts all mantissa digits, so 4 gives 1.235. The last argument is the least
    // number of exponent digits: 2 pads to E+03, while 0 on the next line leaves E-4.
    EXPECT_EQ(FloatToStrF(1234.5, ffExponent, 4, 2, fs), "1.235E+03");
    EXPECT_EQ(FloatToStrF(0.000123, ffExponent, 3, 0, fs), "1.23E-4");
    EXPECT_EQ(FloatToStrF(0.125, ffFixed, 15, 2, fs), "0.13"); // halves away from zero
    // 2.675 is stored as 2.67499999999999982..., and its 18-digit form decides.
    EXPECT_EQ(FloatToStrF(2.675, ffFixed, 15, 2, fs), "2.67");
    // A negative value that rounds to zero is written without its minus sign.
    EXPECT_EQ(FloatToStrF(-0.001, ffFixed, 15, 2, fs), "0.00");
    TFormatSettings money = fs;
    money.CurrencyString = "EUR";
    // Format 3 puts the symbol after the amount with a space between. The negative format is a
    // separate setting, and 8 gives the same layout with a leading minus.
    money.CurrencyFormat = 3;
    money.NegCurrFormat = 8;
    EXPECT_EQ(FloatToStrF(-1234.5, ffCurrency, 18, 2, money), "-1,234.50 EUR");
    EXPECT_EQ(FloatToStrF(1234.5, ffCurrency, 18, 2, money), "1,234.50 EUR");
}

// Sections split by semicolons serve positive, negative and zero values. A negative section
// replaces the minus sign, so -5 gives "(5.00)", but an empty one falls back to the first section
// and keeps the sign. The section follows the rounded value: 0.001 at two decimals is zero and
// takes the third.
TEST(SysUtils, FormatFloatPatterns)
{
    struct TCase {
        QString format;
        double value;
        QString expected;
    };
    // "0" forces a digit and "#" shows one only if needed, so 0 under "#" is empty text. Surplus
    // integer digits are kept, surplus decimals are rounded with halves away from zero. Literals
    // may stand between digits: 1234 under "00-00" is "12-34". An empty pattern, or a value as
    // large as 1e20, gives the general form.
    const TCase cases[] = {
        {"#0.0##", 2.5, "2.5"},
        {"#0.0##", 2, "2.0"},
        {"#0.0##", 2.12345, "2.123"},
        {"#0.0##", 0.0005, "0.001"},
        {"#0.0##", -1234, "-1234.0"},
        {"0.00", 0.125, "0.13"},
        {"0.0", 0.25, "0.3"},
        {"0.0", -0.04, "0.0"},
        {"0", 2.5, "3"},
        {"#", 0, ""},
        {"#.##", 0.5, ".5"},
        {"00000", 123, "00123"},
        {"#,##0", 1234567, "1,234,567"},
        {"#,##0.00", 1234567.891, "1,234,567.89"},
        {"#,##0", 999, "999"},
        {"#,##0", -1000, "-1,000"},
        {"0.00;(0.00)", -5, "(5.00)"},
        {"0.00;(0.00);'zero'", 0, "zero"},
        {"0.00;(0.00);'zero'", 0.001, "zero"},
        {"0.0;;'nil'", -2, "-2.0"},
        {"00-00", 1234, "12-34"},
        {"0 'mm'", 12.4, "12 mm"},
        {"\"x=\"0.0", 1, "x=1.0"},
        {"0.00E+00", 1234, "1.23E+03"},
        {"0.###E-0", 0.00012346, "1.235E-4"},
        {"0.0e+000", 0, "0.0e+000"},
        {"", 1.5, "1.5"},
        {"0.0", 1e20, "1E20"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(FormatFloat(c.format, c.value, TFormatSettings::Invariant()), c.expected)
            << c.format.toStdString() << " " << c.value;
    // The comma and point in a pattern are fixed markers for grouping and decimals; the settings
    // choose the characters written.
    EXPECT_EQ(FormatFloat("#,##0.00", 1234.5, German()), "1.234,50");
}

TEST(SysUtils, FloatReading)
{
    struct TCase {
        QString text;
        bool ok;
        double value;
    };
    // Unlike integers, floats accept spaces on both sides. Grouping separators and hex are
    // refused. An exponent too small for a double reads as 0, while one too large fails instead of
    // giving infinity.
    const TCase cases[] = {
        {"1.5", true, 1.5},      {"  -2.25  ", true, -2.25},
        {"+3", true, 3},         {".5", true, 0.5},
        {"5.", true, 5},         {"1e3", true, 1000},
        {"1.5E-2", true, 0.015}, {"1e-400", true, 0},
        {"1e400", false, 0},     {"1,5", false, 0},
        {"1,000.5", false, 0},   {".", false, 0},
        {"e5", false, 0},        {"1e", false, 0},
        {"1.5x", false, 0},      {"", false, 0},
        {"0x10", false, 0},
    };
    for (const TCase& c : cases) {
        double value = -1;
        EXPECT_EQ(TryStrToFloat(c.text, value, TFormatSettings::Invariant()), c.ok)
            << c.text.toStdString();
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text.toStdString();
        }
    }
    double value = 0;
    EXPECT_TRUE(TryStrToFloat("-inf", value, TFormatSettings::Invariant()));
    EXPECT_TRUE(std::isinf(value) && value < 0);
    EXPECT_EQ(StrToFloat("2,5", German()), 2.5);
    // The German decimal separator is a comma, so the point makes the text invalid and the
    // fallback is returned.
    EXPECT_EQ(StrToFloatDef("2.5", -1, German()), -1);
    try {
        StrToFloat("abc", TFormatSettings::Invariant());
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'abc' is not a valid floating point value");
    }
    // Every double survives a round trip through its 15-digit form within that precision, and
    // values with few digits come back exactly.
    for (double d : {0.1, 123.456, -7.25e-8, 6.02214076e23})
        EXPECT_EQ(StrToFloat(FloatToStr(d, German()), German()), d);
}

TEST(SysUtils, FormatSpecifiers)
{
    const TFormatSettings fs = TFormatSettings::Invariant();
    struct TCase {
        QString format;
        // The list only refers to an array that the compiler creates. Brace-initialising the table
        // directly keeps that array alive as long as the table; a list copied elsewhere would
        // dangle once the table is gone.
        std::initializer_list<TVarRec> args;
        QString expected;
    };
    // Precision means least digits for integers, with the sign not counted ("-005"), and most
    // characters for strings ("ab"). An explicit index also moves the position for what follows:
    // after "%0:s" a plain "%s" takes argument 1, hence "b a b". Each "*" uses up an argument
    // before the value, so {8, 1, 3.14159} means width 8, one decimal. "%f" defaults to two
    // decimals.
    const TCase cases[] = {
        {"%d items", {42}, "42 items"},
        {"%4d|%-4d|", {7, 7}, "   7|7   |"},
        {"%.3d", {-5}, "-005"},
        {"%u", {-1}, "4294967295"},
        {"%x %X", {255, Int64{-1}}, "FF FFFFFFFFFFFFFFFF"},
        {"%0.8x", {0xABC}, "00000ABC"},
        {"$%0.6x", {0x00FF00}, "$00FF00"},
        {"%s and %s", {"this", QString("that")}, "this and that"},
        {"%-22s|", {"name"}, "name                  |"},
        {"%.2s", {"abc"}, "ab"},
        {"%s", {QChar(u'x')}, "x"},
        {"%0.3f", {1.0625}, "1.063"},
        {"%.1f", {-0.05}, "-0.1"},
        {"%f", {2.0}, "2.00"},
        {"%e", {1234.5}, "1.23450000000000E+003"},
        {"%.3e", {-0.00012345}, "-1.23E-004"},
        {"%g", {0.5}, "0.5"},
        {"%g", {1e20}, "1E20"},
        {"%n", {1234567.5}, "1,234,567.50"},
        {"%1:s %0:s %s", {"a", "b"}, "b a b"},
        {"%*d", {5, 42}, "   42"},
        {"%-*.*f|", {8, 1, 3.14159}, "3.1     |"},
        {"100%%", {}, "100%"},
        {"%p", {static_cast<const void*>(nullptr)}, QString(2 * sizeof(void*), u'0')},
        {"%s=%d", {"w", 3}, "w=3"},
        {"%d", {rfIgnoreCase}, "1"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Format(c.format, c.args, fs), c.expected) << c.format.toStdString();

    struct TBad {
        QString format;
        std::initializer_list<TVarRec> args;
        QString message;
    };
    // Arguments are not converted to suit the specifier: even an integer under "%f" is refused.
    // Running out of arguments has its own message, while an unknown letter, a lone "%" at the end
    // and an excessive width share the message for a type mismatch.
    const TBad bad[] = {
        {"%d", {"text"}, "Format '%d' invalid or incompatible with argument"},
        {"%s", {5}, "Format '%s' invalid or incompatible with argument"},
        {"%f", {5}, "Format '%f' invalid or incompatible with argument"},
        {"%d %d", {5}, "No argument for format '%d %d'"},
        {"%y", {5}, "Format '%y' invalid or incompatible with argument"},
        {"abc%", {}, "Format 'abc%' invalid or incompatible with argument"},
        {"%99999999d", {1}, "Format '%99999999d' invalid or incompatible with argument"},
    };
    for (const TBad& b : bad) {
        try {
            Format(b.format, b.args, fs);
            ADD_FAILURE() << b.format.toStdString();
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), b.message);
        }
    }
}

TEST(SysUtils, StringRoutines)
{
    // Control characters are trimmed along with spaces, but a no-break space counts as content, as
    // the U+00A0 case shows.
    EXPECT_EQ(Trim(" \t\r\n a b \x01"), "a b");
    EXPECT_EQ(TrimLeft("  a "), "a ");
    EXPECT_EQ(TrimRight("  a "), "  a");
    EXPECT_EQ(Trim(QStringLiteral("\u00A0a\u00A0")), QStringLiteral("\u00A0a\u00A0"));
    // The plain routines change ASCII letters only; the Ansi ones also cover umlauts. "ß" stays as
    // it is under AnsiUpperCase instead of growing to "SS".
    EXPECT_EQ(UpperCase(QStringLiteral("abc äöü")), QStringLiteral("ABC äöü"));
    EXPECT_EQ(LowerCase("ABC"), "abc");
    EXPECT_EQ(AnsiUpperCase(QStringLiteral("straße äöü")), QStringLiteral("STRAßE ÄÖÜ"));
    EXPECT_EQ(AnsiLowerCase(QStringLiteral("ÄÖÜ")), QStringLiteral("äöü"));

    // CompareStr goes by character code, so "B" (66) sorts before "a" (97). CompareText ignores
    // ASCII case and reverses that order.
    EXPECT_LT(CompareStr("B", "a"), 0);
    EXPECT_GT(CompareText("B", "a"), 0);
    EXPECT_EQ(CompareText("abc", "ABC"), 0);
    EXPECT_NE(CompareText(QStringLiteral("ä"), QStringLiteral("Ä")), 0);
    EXPECT_EQ(AnsiCompareText(QStringLiteral("ä"), QStringLiteral("Ä")), 0);
    EXPECT_LT(CompareText("ab", "abc"), 0);
    EXPECT_TRUE(SameText("Width", "WIDTH"));
    EXPECT_TRUE(AnsiSameText(QStringLiteral("Öl"), QStringLiteral("öL")));

    EXPECT_EQ(QuotedStr("it's"), "'it''s'");
    EXPECT_EQ(AnsiQuotedStr("a\"b", u'"'), "\"a\"\"b\"");
    struct TDequote {
        QString in, out;
    };
    // Text without an opening quote, or with an opening quote that is never closed, comes back
    // unchanged. Anything after the closing quote is dropped, so "'a'b" gives "a".
    for (const TDequote& d :
         {TDequote{"'it''s'", "it's"}, TDequote{"plain", "plain"}, TDequote{"'open", "'open"},
          TDequote{"''", ""}, TDequote{"'a'b", "a"}, TDequote{"", ""}})
        EXPECT_EQ(AnsiDequotedStr(d.in, u'\''), d.out) << d.in.toStdString();

    EXPECT_EQ(StringReplace("aXbxc", "x", "-", {}), "aXb-c");
    EXPECT_EQ(StringReplace("aXbxc", "x", "-", {rfIgnoreCase}), "a-bxc");
    EXPECT_EQ(StringReplace("aXbxc", "x", "-", {rfReplaceAll, rfIgnoreCase}), "a-b-c");
    // Replaced text is not searched again: the first two letters become "a", the third is copied,
    // and the result stays "aa". An empty search text matches nothing.
    EXPECT_EQ(StringReplace("aaa", "aa", "a", {rfReplaceAll}), "aa");
    EXPECT_EQ(StringReplace("abc", "", "x", {rfReplaceAll}), "abc");

    // Positions count from 1, which leaves 0 free to mean not found. The third argument is where
    // the search starts.
    EXPECT_EQ(Pos("b", "abcb"), 2);
    EXPECT_EQ(Pos("b", "abcb", 3), 4);
    EXPECT_EQ(Pos("x", "abc"), 0);
    EXPECT_EQ(Pos("", "abc"), 0);
    EXPECT_EQ(Copy("abcdef", 2, 3), "bcd");
    // A start below 1 is moved to 1 without shortening the count, so start 0 and count 2 still
    // give two characters.
    EXPECT_EQ(Copy("abcdef", 0, 2), "ab");
    EXPECT_EQ(Copy("abcdef", 5, 100), "ef");
    EXPECT_EQ(Copy("abcdef", 7, 1), "");
    EXPECT_EQ(Copy("abcdef", 2, -1), "");
    // Extreme arguments: subtracting 1 from this start in int arithmetic would overflow, so the
    // start has to be clamped first.
    EXPECT_EQ(Copy("abcdef", std::numeric_limits<int>::min(), std::numeric_limits<int>::max()),
              "abcdef");
}

TEST(SysUtils, FormatSettingsAreThreadLocal)
{
    // Sets this thread's own copy, so the later checks for "." don't depend on what earlier tests
    // left behind.
    FormatSettings().DecimalSeparator = u'.';
    QString workerResult;
    QChar workerStart;
    std::thread worker([&] {
        // Has to be read before the next line overwrites it, since it records what a new thread
        // starts with.
        workerStart = FormatSettings().DecimalSeparator;
        FormatSettings().DecimalSeparator = u',';
        workerResult = FloatToStr(1.5);
    });
    // The worker writes to locals captured by reference; joining makes its results visible and
    // keeps those locals alive long enough.
    worker.join();
    EXPECT_EQ(workerResult, "1,5");
    EXPECT_EQ(workerStart, DefaultFormatSettings().DecimalSeparator);
    EXPECT_EQ(FloatToStr(1.5), "1.5");

    // A new process default reaches threads started afterwards.
    const TFormatSettings saved = DefaultFormatSettings();
    SetDefaultFormatSettings(German());
    QString later;
    std::thread([&] { later = Format("%.1f", {2.5}); }).join();
    // The default is process-wide, so it is restored before the checks. The last check shows that
    // a thread which already has its settings is not affected by a new default.
    SetDefaultFormatSettings(saved);
    EXPECT_EQ(later, "2,5");
    EXPECT_EQ(Format("%.1f", {2.5}), "2.5");
}

// std::nearbyint follows the current rounding mode, which by default sends ties to the even
// neighbour: 1.5 and 2.5 both give 2. The comparison holds only while that mode is in force.
TEST(RoundHalfEven, RoundsAsTheLibraryDoes)
{
    // 0.49999999999999994 is the double just below 0.5; adding 0.5 to it rounds up to 1, which
    // defeats a floor(x + 0.5) approach. Other entries straddle the 32-bit range and 2^52, above
    // which a double has no fraction; 4503599627370495.5 is the last tie.
    const double Values[] = {0.0,
                             0.5,
                             1.5,
                             2.5,
                             -0.5,
                             -1.5,
                             -2.5,
                             0.49999999999999994,
                             1e-300,
                             -7.5,
                             123456.5,
                             2147483647.5,
                             -2147483648.5,
                             2251799813685247.5,
                             2251799813685248.5,
                             4503599627370497.0,
                             1e300,
                             -1e300,
                             4503599627370495.5};
    for (const double V : Values) {
        EXPECT_EQ(RoundHalfEven(V), std::nearbyint(V)) << V;
        // Moves the ties off the half, so 2.5 becomes 2.75 and must give 3.
        EXPECT_EQ(RoundHalfEven(V + 0.25), std::nearbyint(V + 0.25)) << V;
    }
    // A fixed seed repeats the same sequence on each run, so a failure can be reproduced.
    std::mt19937_64 Random(3);
    std::uniform_real_distribution<double> Wide(-3e9, 3e9);
    for (int I = 0; I < 100000; ++I) {
        const double V = Wide(Random) / (1 + I % 7);
        // ASSERT stops at the first mismatch instead of reporting up to 100000 of them.
        ASSERT_EQ(RoundHalfEven(V), std::nearbyint(V)) << V;
    }
    // NaN is not equal even to itself, so EXPECT_EQ can't be used here.
    EXPECT_TRUE(std::isnan(RoundHalfEven(std::nan(""))));
    EXPECT_EQ(RoundHalfEven(INFINITY), INFINITY);
}
