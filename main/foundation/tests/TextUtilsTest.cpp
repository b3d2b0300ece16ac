/*
 * Checks the text helpers in two groups: TextTests for comparing, matching and counting, and
 * TextEdits for functions that build or change text. Most tests run a table of inputs with
 * expected results, and the rows mark the edge cases: empty text, missing marks, overflow and
 * lengths past the end. Where a pair of functions converts both ways, the text is also sent there
 * and back. Several edits work in place, so a later check may start from the result of an earlier
 * one.
 */
#include "foundation/TextUtils.h"

#include "TextTestSupport.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

TEST(TextTests, BlankDigitsAndCounts)
{
    EXPECT_TRUE(IsBlank(S("")));
    EXPECT_TRUE(IsBlank(S("   ")));
    // Only spaces count as blank; a tab does not.
    EXPECT_FALSE(IsBlank(S(" \t ")));
    EXPECT_TRUE(IsAllDigits(S("0123")));
    EXPECT_FALSE(IsAllDigits(S("")));
    EXPECT_FALSE(IsAllDigits(S("12a")));
    EXPECT_FALSE(IsDigitChar(QChar(0x0663))); // Arabic-Indic three is no digit here

    // Positions count from 1, so the "ab" at index 4 is reported as 5, and 0 means not found.
    EXPECT_EQ(LastPos(S("ab"), S("xabyab")), 5);
    EXPECT_EQ(LastPos(S("q"), S("xab")), 0);
    // Matches do not overlap: five letters hold two pairs.
    EXPECT_EQ(CountSubText(S("aa"), S("aaaaa")), 2);
    EXPECT_EQ(CountSubText(S(""), S("aaa")), 0);
    // Each mark starts another line, so two marks make three lines, the last one empty. Empty text
    // still counts as one line.
    EXPECT_EQ(CountTextLines(S("a^b^")), 3);
    EXPECT_EQ(CountTextLines(S("")), 1);
    // Unlike LastPos, this result counts from 0 and uses -1 for not found. Case is ignored.
    EXPECT_EQ(IndexOfText(S("io"), {S("N"), S("ET"), S("IO")}), 2);
    EXPECT_EQ(IndexOfText(S("X"), {S("N")}), -1);
    // The sharp s becomes SS in upper case, so the two texts match despite their different
    // lengths.
    EXPECT_TRUE(SameTextUpperCase(S("straße k1"), S("STRASSE K1")));
}

TEST(TextTests, NaturalCompareTable)
{
    struct Case {
        const char* A;
        const char* B;
        int Expected;
    };
    // Digit runs compare by value, so a2 comes before a10, and a digit sorts before other
    // characters, even a space. With equal values the run with leading zeros comes later, so a02
    // follows a2. That way only identical texts in this table compare as 0.
    const Case cases[] = {
        {"a2", "a10", -1},    {"a10", "a2", 1},  {"a02", "a2", 1},  {"a2", "a02", -1},
        {"a2", "a2", 0},      {"1", "a", -1},    {"a", "1", 1},     {"a 2", "a10", 1},
        {"", "", 0},          {"", "a", -1},     {"a", "", 1},      {"A", "a", -1},
        {"x1y", "x1", 1},     {"x1", "x1y", -1}, {"abc", "ab1", 1}, {"K10.5", "K9.12", 1},
        {"K1.10", "K1.9", 1}, {"-K1", "-K1", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NaturalCompare(S(c.A), S(c.B)), c.Expected) << c.A << " vs " << c.B;
        // NaturalGreater must agree with the sign of NaturalCompare, equal texts giving false.
        EXPECT_EQ(NaturalGreater(S(c.A), S(c.B)), c.Expected > 0) << c.A << " vs " << c.B;
    }
    QStringList names = {S("a10"), S("b"), S("a2"), S("a"), S("1"), S("a1")};
    std::sort(names.begin(), names.end(),
              [](const String& x, const String& y) { return NaturalCompare(x, y) < 0; });
    EXPECT_EQ(names, (QStringList{S("1"), S("a"), S("a1"), S("a2"), S("a10"), S("b")}));
}

// The sort key orders as NaturalCompare does, characters of every width and long runs included.
TEST(TextTests, NaturalSortKeyOrdersAsNaturalCompare)
{
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 random(11);
    // Mixes digits, both letter cases and signs with characters from the Latin-1 range up to the
    // highest 16-bit value, because the key has to order them all.
    const QString alphabet = S("0129aZ.-=\u00fc\u0100\uffff");
    // The digit runs of 300 would overflow a length kept in a single byte.
    std::vector<QString> texts = {S(""), QString(300, u'7') + S("x"), QString(300, u'7')};
    for (int i = 0; i < 400; ++i) {
        // Lengths run from 0 to 6, short enough for equal texts and common prefixes to turn up.
        QString t;
        for (int k = int(random() % 7); k > 0; --k)
            t += alphabet[int(random() % alphabet.size())];
        texts.push_back(t);
    }
    // QString::compare promises only the sign of its result, whereas NaturalCompare returns
    // exactly -1, 0 or 1.
    const auto sign = [](int v) { return (v > 0) - (v < 0); };
    // Compares every text with every other and with itself, 403 x 403 pairs, so both directions
    // are covered.
    for (const QString& a : texts)
        for (const QString& b : texts)
            ASSERT_EQ(sign(NaturalSortKey(a).compare(NaturalSortKey(b))), NaturalCompare(a, b))
                << a.toStdString() << " vs " << b.toStdString();
}

TEST(TextTests, ComparePCharsPutsNilFirst)
{
    // The strings are kept in variables because the pointers from constData are valid only while
    // their string lives.
    const String a = S("abc");
    const String b = S("ABD");
    EXPECT_EQ(ComparePChars(true, nullptr, nullptr), 0);
    EXPECT_LT(ComparePChars(true, nullptr, a.constData()), 0);
    EXPECT_GT(ComparePChars(true, a.constData(), nullptr), 0);
    // With case respected "a" lies after "A", which decides at once. Without case the third letter
    // decides, and c comes before d.
    EXPECT_GT(ComparePChars(true, a.constData(), b.constData()), 0);
    EXPECT_LT(ComparePChars(false, a.constData(), b.constData()), 0);
    EXPECT_EQ(ComparePChars(false, a.constData(), S("ABC").constData()), 0);
}

TEST(TextTests, WildCardMatchTable)
{
    struct Case {
        const char* Pattern;
        const char* Text;
        bool Expected;
    };
    // A star matches any run, even an empty one, while a question mark needs exactly one
    // character. Case matters, and spaces around pattern and text are ignored. A star in the text
    // is an ordinary character.
    const Case cases[] = {
        {"*", "", true},        {"", "", true},           {"", "a", false},
        {"?", "", false},       {"K*", "K12", true},      {"K?2", "K12", true},
        {"K?2", "K123", false}, {"*12", "K12", true},     {"k*", "K1", false},
        {" K1 ", "K1  ", true}, {"a*b*c", "aXbYc", true}, {"a*b*c", "aXbY", false},
        {"**a", "ba", true},    {"*a*", "bbb", false},    {"a*", "ab*", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WildCardMatch(S(c.Pattern), S(c.Text)), c.Expected)
            << c.Pattern << " ~ " << c.Text;
}

TEST(TextTests, TextMatchesTable)
{
    struct Case {
        bool AllText;
        bool CaseCmp;
        const char* Text;
        const char* Search;
        bool Expected;
    };
    // The flags ask for the whole text rather than a part, and for exact case. An empty or blank
    // search finds nothing, not even in a blank text.
    const Case cases[] = {
        {true, true, "Motor", "Motor", true},   {true, true, "Motor", "motor", false},
        {true, false, "Motor", "MOTOR", true},  {true, false, "Motor M1", "motor", false},
        {false, false, "Motor M1", "m1", true}, {false, true, "Motor M1", "m1", false},
        {false, false, "   ", "", false},       {false, false, "   ", " ", false},
        {false, false, "abc", "", false},       {true, false, "abc", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextMatches(c.AllText, c.CaseCmp, S(c.Text), S(c.Search)), c.Expected)
            << c.Text << " / " << c.Search;
}

TEST(TextTests, VersionTextsCompareAsDecimals)
{
    struct Case {
        const char* A;
        const char* B;
        int Expected;
    };
    // The part after the point is a decimal fraction, not a second number: 4.02 is less than 4.1,
    // and 4.1 equals 4.10. A leading V and leading zeros do not count, and an empty text comes
    // before any version.
    const Case cases[] = {
        {"4.02", "4.1", -1}, {"4.1", "4.10", 0},   {"17.0", "4.10", 1},   {"V16.5", "6.50", 1},
        {"", "1.00", -1},    {"1.00", "", 1},      {"", "", 0},           {"V11.0", "V11.0", 0},
        {"1.21", "1.3", -1}, {"010.5", "10.5", 0}, {"V11.0", "10.99", 1},
    };
    for (const Case& c : cases) {
        const int result = CompareDecimalText(S(c.A), S(c.B));
        // Only the sign of the result is compared, so callers should not rely on its size.
        EXPECT_EQ((result > 0) - (result < 0), c.Expected) << c.A << " vs " << c.B;
    }
    EXPECT_EQ(CompareIntegerPartText(S("4.99"), S("4.01")), 0);
    EXPECT_GT(CompareIntegerPartText(S("5.0"), S("4.99")), 0);
    // Empty text is less even than integer part 0.
    EXPECT_LT(CompareIntegerPartText(S(""), S("0.1")), 0);
}

TEST(TextEdits, CharactersCutsAndFills)
{
    EXPECT_EQ(ReplaceChar(S("a.b.c"), u'.', u'/'), S("a/b/c"));
    EXPECT_EQ(ReplaceChar(S("   "), u' ', u'_'), S("   ")); // blank stays
    EXPECT_EQ(RemoveChar(S("a-b-c"), u'-'), S("abc"));
    EXPECT_EQ(RemoveAllSubText(S("a##b##"), S("##")), S("ab"));
    // True keeps the part before the mark, false the part after it. Without a mark the whole text
    // comes back.
    EXPECT_EQ(CutAtChar(S("Open|O"), true, u'|'), S("Open"));
    EXPECT_EQ(CutAtChar(S("Open|O"), false, u'|'), S("O"));
    EXPECT_EQ(CutAtChar(S("Open"), false, u'|'), S("Open"));

    String s = S("abcdef");
    // Overwrites characters from the left rather than inserting them. A count beyond the length
    // makes the text longer, here from 6 to 8.
    FillLeftChars(s, 2, u'*');
    EXPECT_EQ(s, S("**cdef"));
    FillLeftChars(s, 8, u'-');
    EXPECT_EQ(s, S("--------"));
    s = S("abc");
    // The position counts from 1. The gap at position 4 is filled with a space before the two
    // characters go to 5 and 6.
    SetCharsAt(s, 5, 2, u'x');
    EXPECT_EQ(s, S("abc xx"));
    // The text ends after the last character written, so the old "c xx" does not survive.
    SetCharsAt(s, 2, 2, u'y');
    EXPECT_EQ(s, S("ayy"));

    EXPECT_EQ(JoinWithColon(S(" A "), S(" B")), S("A:B"));
    String left = S(" key : value ");
    String rest = S("old");
    // Both halves are trimmed.
    SplitAtColon(left, rest);
    EXPECT_EQ(left, S("key"));
    EXPECT_EQ(rest, S("value"));
    left = S("no colon");
    // Without a colon neither argument changes, so rest still holds the value from the previous
    // split.
    SplitAtColon(left, rest);
    EXPECT_EQ(left, S("no colon"));
    EXPECT_EQ(rest, S("value"));
    left = S("k:") + String(300, u'v');
    SplitAtColon(left, rest);
    // The second half is limited to 255 characters; the remaining 45 are dropped.
    EXPECT_EQ(rest.size(), 255);

    EXPECT_EQ(RemoveBracketPart(S("13[Coil/I:IN]x")), S("13x"));
    EXPECT_EQ(RemoveBracketPart(S("13[Coil")), S("13[Coil"));
    // The closing bracket must follow an opening one, otherwise nothing is removed.
    EXPECT_EQ(RemoveBracketPart(S("]13[")), S("]13["));
}

TEST(TextEdits, TrimsAndQuotes)
{
    EXPECT_EQ(TrimTrailingSpaces(S(" a  ")), S(" a"));
    EXPECT_EQ(TrimTrailingSpaces(S("   ")), S(""));
    EXPECT_EQ(TrimAndDequote(S("  \"Hello\" ")), S("Hello"));
    EXPECT_EQ(TrimAndDequote(S("'x'")), S("x"));
    // Quotes are removed only as a matching pair, and a single quote character is not a pair.
    EXPECT_EQ(TrimAndDequote(S("\"x'")), S("\"x'"));
    EXPECT_EQ(TrimAndDequote(S("\"")), S("\""));

    // Zeros are removed only after a point or comma, so 100 stays whole. The separator goes too
    // when no decimals are left.
    const char* zeros[][2] = {{"2.50", "2.5"}, {"3.00", "3"},      {"3,0", "3"},
                              {"100", "100"},  {"10.05", "10.05"}, {"0.0", "0"}};
    for (const auto& z : zeros)
        EXPECT_EQ(TrimTrailingZeros(S(z[0])), S(z[1])) << z[0];

    EXPECT_EQ(QuoteIfNeeded(S("K1"), u'"', u','), S("K1"));
    // Empty text is quoted so that it remains visible as an item.
    EXPECT_EQ(QuoteIfNeeded(S(""), u'"', u','), S("\"\""));
    EXPECT_EQ(QuoteIfNeeded(S("a b"), u'"', u','), S("\"a b\""));
    EXPECT_EQ(QuoteIfNeeded(S("a,b"), u'"', u','), S("\"a,b\""));
    // Quote characters inside the text are doubled, so the end of the item can still be found.
    EXPECT_EQ(QuoteIfNeeded(S("say \"x\""), u'"', u';'), S("\"say \"\"x\"\"\""));
    EXPECT_EQ(QuoteIfNeeded(S("a\tb"), u'\'', u';'), S("'a\tb'"));

    EXPECT_EQ(QuoteShortened(S("Motor starter"), 13), S("\"Motor starter\""));
    // The limit covers the text with its dots but not the quotes: 10 characters and 3 dots make
    // 13. A limit below 3 still gives the full dots.
    EXPECT_EQ(QuoteShortened(S("Motor starter 1"), 13), S("\"Motor star...\""));
    EXPECT_EQ(QuoteShortened(S("ABCDEF"), 2), S("\"...\""));

    // The last argument aligns to the right. It decides where the padding goes and also which end
    // is cut when the text is too long. A negative width gives empty text.
    EXPECT_EQ(PadToWidth(S("ab"), 5, u'.', false), S("ab..."));
    EXPECT_EQ(PadToWidth(S("ab"), 5, u'.', true), S("...ab"));
    EXPECT_EQ(PadToWidth(S("abcdef"), 4, u' ', false), S("abcd"));
    EXPECT_EQ(PadToWidth(S("abcdef"), 4, u' ', true), S("cdef"));
    EXPECT_EQ(PadToWidth(S("ab"), -1, u' ', true), S(""));
    String dest = S("0000");
    // Aligned to the right, the text replaces the last characters, and the length of dest stays
    // the same.
    OverlayText(dest, S("12"), true);
    EXPECT_EQ(dest, S("0012"));
}

TEST(TextEdits, WrapTextWithAndWithoutKeep)
{
    struct Case {
        const char* Text;
        int Width;
        bool Keep;
        const char* Expected;
    };
    // Keep preserves the breaks already in the text; otherwise they become spaces and the text is
    // filled again, so "one two" fits into 8. A space at a break is dropped, but a comma or hyphen
    // stays at the end of its line. A word wider than the line is cut into pieces.
    const Case cases[] = {
        {"ab^cd", 10, true, "ab^cd"},
        {"ab^cd", 10, false, "ab cd"},
        {"The quick brown fox", 10, true, "The quick^brown fox"},
        {"one^two three four", 8, true, "one^two^three^four"},
        {"one^two three four", 8, false, "one two^three^four"},
        {"alpha,beta,gamma", 7, false, "alpha,^beta,^gamma"},
        {"abcdefghij", 4, true, "abcd^efgh^ij"},
        {"a-b", 0, true, "a-^b"},
    };
    for (const Case& c : cases) {
        // The old content shows that the result is replaced, not appended to.
        String r = S("stale");
        WrapText(S(c.Text), u'^', c.Width, c.Keep, r);
        EXPECT_EQ(r, S(c.Expected)) << c.Text << " width " << c.Width << " keep " << c.Keep;
    }
}

TEST(TextEdits, LineBreaksAndControlCharacters)
{
    // The control characters are added as QChar because a hex escape in the literal would also
    // swallow the following f.
    const String in = S("a\r\nb\nc\rd\te") + QChar(1) + S("f") + QChar(0x85) + S("g");
    // A CR LF pair is one break, while tab and other control characters each become a space.
    EXPECT_EQ(ReplaceLineBreaks(in, S("^")), S("a^b^c^d e f g"));
    EXPECT_EQ(NormalizeTextLineBreaks(in, S(" / ")), S("a / b / c / d e f g"));
    EXPECT_EQ(ReplaceLineBreaks(S("\r\n\r\n"), S("|")), S("||"));
}

TEST(TextEdits, EscapeXmlTextGivesWellFormedXml)
{
    // UTF-8 cannot express half a surrogate pair, so it is built from its code unit.
    const String lone = String(QChar(0xD800));
    const String emoji = QString::fromUcs4(U"\U0001F600");
    const String in = S("a&b\"c<d>e]]>f'g") + QChar(1) + S("h\tI") + emoji + lone + QChar(0xFFFF) +
                      QChar(0x1B) + S("\r\nend");
    const String out = EscapeXmlText(in);
    // Characters that XML 1.0 forbids are dropped: 0x01, 0x1B, the lone surrogate and 0xFFFF. A
    // ">" is escaped only after "]]", a sequence that character data may not contain. The
    // apostrophe can stay because attribute values here stand in double quotes.
    EXPECT_EQ(out, S("a&amp;b&quot;c&lt;d>e]]&gt;f'gh\tI") + emoji + S("\r\nend"));

    // The same text as character data and as an attribute value reads back without the dropped
    // characters (attribute values normalise white space, so only the content is compared whole).
    QXmlStreamReader reader(S("<r a=\"") + out + S("\">") + out + S("</r>"));
    // Stops the test on failure, as the reads below need the root element.
    ASSERT_TRUE(reader.readNextStartElement()) << reader.errorString().toStdString();
    EXPECT_EQ(reader.attributes().value(S("a")).left(5), S("a&b\"c"));
    const String content = reader.readElementText();
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    // An XML parser turns CR LF into a single line feed, so the CR is missing here.
    EXPECT_EQ(content, S("a&b\"c<d>e]]>f'gh\tI") + emoji + S("\nend"));
}

TEST(TextEdits, OverLineMarksRoundTrip)
{
    const String text = S("«RESET« A»B»");
    const String file = GuillemetsToSlashMarks(text, u'/');
    // Only the opening sign « is exchanged for the slash; » stays, which lets the way back restore
    // the text exactly.
    EXPECT_EQ(file, S("/RESET/ A»B»"));
    EXPECT_EQ(SlashMarksToGuillemets(file, u'/'), text);
    // A space as the mark switches the conversion off, as does a null character in the other
    // direction.
    EXPECT_EQ(GuillemetsToSlashMarks(text, u' '), text);
    // The slash stays because no mark is given.
    EXPECT_EQ(SlashMarksToGuillemets(S("A/B"), QChar()), S("A/B"));
}

TEST(TextEdits, ReplaceAndCount)
{
    int count = -1;
    // The first flag replaces every match instead of the first alone; the second ignores case.
    EXPECT_EQ(ReplaceAndCount(S("K1 k1 K1"), S("K1"), S("Q"), true, false, count), S("Q k1 Q"));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(ReplaceAndCount(S("K1 k1 K1"), S("k1"), S("Q"), true, true, count), S("Q Q Q"));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(ReplaceAndCount(S("K1 k1 K1"), S("k1"), S("Q"), false, true, count), S("Q k1 K1"));
    EXPECT_EQ(count, 1);
    // The inserted text is not searched again, so three matches give six letters and the search
    // comes to an end.
    EXPECT_EQ(ReplaceAndCount(S("aaa"), S("a"), S("aa"), true, false, count), S("aaaaaa"));
    EXPECT_EQ(count, 3);
    // An empty search text matches nothing, and count is still reset to 0.
    EXPECT_EQ(ReplaceAndCount(S("abc"), S(""), S("x"), true, false, count), S("abc"));
    EXPECT_EQ(count, 0);
}

TEST(TextEdits, ReferenceFormatParts)
{
    // The signs "=+" and "$$" divide the format into three parts. StripRefMarks returns the middle
    // part for true and the last for false, and the whole text if there are no signs.
    const String format = S("13  %s%s.=+12  %s#%s$$2   %s");
    EXPECT_EQ(StripRefMarks(true, format), S("12  %s#%s"));
    EXPECT_EQ(StripRefMarks(false, format), S("2   %s"));
    EXPECT_EQ(StripRefMarks(false, S("12  %s/%s")), S("12  %s/%s"));
    EXPECT_EQ(TextBeforeFunctionLocationMark(format), S("13  %s%s."));
    // Without the sign "=+" the result is empty, not the whole format.
    EXPECT_EQ(TextBeforeFunctionLocationMark(S("12  %s")), S(""));
    EXPECT_EQ(TextBeforeFunctionLocationMark(S("   ")), S(""));
}

TEST(TextEdits, ParseIndexPairTable)
{
    struct Case {
        const char* Text;
        int First;
        int Second;
    };
    // A text gives both numbers or neither: a missing bracket, a wrong separator, an empty number
    // or one too large for an int leaves -1 twice. Zero is a valid index, which is why the outputs
    // start at -1.
    const Case cases[] = {
        {"[3,4]", 3, 4},    {"  12:5,60]", 5, 60}, {"[3,4", -1, -1},
        {"[3;4]", -1, -1},  {"x[3,4]", -1, -1},    {"[3,]", -1, -1},
        {"[,4]xx", -1, -1}, {"[1,2]", 1, 2},       {"[99999999999,1]", -1, -1},
        {"[0,0]", 0, 0},    {"[3,4] ", 3, 4},
    };
    for (const Case& c : cases) {
        int first = -1;
        int second = -1;
        ParseIndexPair(S(c.Text), first, second);
        EXPECT_EQ(first, c.First) << c.Text;
        EXPECT_EQ(second, c.Second) << c.Text;
    }
    int first = -1;
    int second = -1;
    ParseIndexPair(S("[1,2"), first, second); // not more than 4 characters
    EXPECT_EQ(first, -1);
}

TEST(TextEdits, PricesKeepTheirDecimalsAndSuffix)
{
    double number = -1;
    String rest;
    // Both comma and point are read as the decimal sign, and the rest keeps its leading space.
    SplitLeadingNumber(S("12,50 EUR"), number, rest);
    EXPECT_DOUBLE_EQ(number, 12.5);
    EXPECT_EQ(rest, S(" EUR"));
    SplitLeadingNumber(S("EUR 12"), number, rest);
    // Without a number at the start the value is 0, and the whole text is the rest.
    EXPECT_DOUBLE_EQ(number, 0);
    EXPECT_EQ(rest, S("EUR 12"));
    SplitLeadingNumber(S("1.2.3"), number, rest);
    // The second point ends the number.
    EXPECT_DOUBLE_EQ(number, 1.2);
    EXPECT_EQ(rest, S(".3"));

    // The result keeps the number of decimals, the separator and the text around it: 12,50 x 3
    // gives 37,50. Halves go to the even digit, so 2.5 x 0.1 = 0.25 becomes 0.2. Text without a
    // number does not change.
    const char* scaled[][3] = {
        {"12,50 EUR", "3", "37,50 EUR"}, {"7 pcs", "1.5", "10 pcs"}, // 10.5 rounds to even
        {"0.125", "1", "0.125"},         {"none", "2", "none"},
        {"2.5", "0.1", "0.2"},           {" 4.00/m", "2", " 8.00/m"},
    };
    for (const auto& c : scaled) {
        String s = S(c[0]);
        ScaleNumberText(s, S(c[1]).toDouble());
        EXPECT_EQ(s, S(c[2])) << c[0] << " x " << c[1];
    }
}

TEST(TextEdits, LegacySpecialCharsBecomeTheirSigns)
{
    // In order, every occurrence, nothing else touched.
    EXPECT_EQ(ReplaceLegacySpecialChars(QStringLiteral("\u201E\u2026 1\u00B6 2\u00B7 3\u00B8 "
                                                       "\u201Ex\u201E")),
              QStringLiteral("\u23DA\u23CA 1\u339F 2\u00B2 3\u00B3 \u23DAx\u23DA"));
    // A sign that the conversion itself produces is left alone, so converting a text twice does no
    // harm.
    EXPECT_EQ(ReplaceLegacySpecialChars(QStringLiteral("plain \u00B2")),
              QStringLiteral("plain \u00B2"));
    EXPECT_EQ(ReplaceLegacySpecialChars(String()), String());
}
