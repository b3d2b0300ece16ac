#include "uicore/KvnValue.h"
#include "uicore/tests/UikitCoreTestSupport.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TKvnValueRule MillimetresAndMetres(TBhModes ABehaviour)
{
    TKvnValueRule Rule;
    Rule.Behaviour = ABehaviour;
    Rule.Units = MakeMeasureUnits({{"mm", 1}, {"m", 1000}});
    Rule.DefUnitIndex = 1;
    return Rule;
}

} // namespace

TEST(KvnValue, ReadsNumbersWithoutUnits)
{
    struct TCase {
        const char* Text;
        TBhModes Behaviour;
        bool Valid;
        int Long;
        float Real;
    };
    const std::vector<TCase> Cases = {
        {"12.5", bhNum, true, 12, 12},     {"1.999", bhNum, true, 2, 2},
        {"-3.7", bhNum, true, -3, -3},     {"2.995", bhReal, true, 3, 2.995f},
        {"  7", bhNum, true, 7, 7},        {"12,5", bhNum, false, 0, -1},
        {"7 ", bhReal, false, 0, -1},      {"", bhNum, false, 0, -1},
        {"abc", bhReal, false, 0, -1},     {"99999999999", bhNum, false, 0, 0},
        {"1e400", bhReal, false, 0, 0},    {"-2147483648", bhNum, true, INT_MIN, -2147483648.f},
        {"12", bhNormal, false, 0, 0},     {"12", bhHiLow, false, 0, 0},
        {"1e3", bhReal, true, 1000, 1000},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Text);
        TKvnValueRule Rule;
        Rule.Behaviour = Case.Behaviour;
        const TKvnValue V = ReadKvnValue(U(Case.Text), Rule);
        EXPECT_EQ(V.Valid, Case.Valid);
        EXPECT_EQ(V.Long, Case.Long);
        EXPECT_FLOAT_EQ(V.Real, Case.Real);
    }
    TKvnValueRule Rule;
    Rule.Behaviour = bhNum;
    const TKvnValue Big = ReadKvnValue("16777217", Rule);
    EXPECT_TRUE(Big.Valid);
    EXPECT_EQ(Big.Long, 16777217);
    EXPECT_EQ(Big.Exact, 16777217.0);
}

TEST(KvnValue, ReadsUnitSuffixes)
{
    struct TCase {
        const char* Text;
        TBhModes Behaviour;
        bool Valid;
        double Value;
    };
    const std::vector<TCase> Cases = {
        {"2.5 m", bhReal, true, 2500}, {"2,5 m", bhReal, false, 0}, {"7", bhReal, true, 7},
        {"7 M", bhNum, true, 7000},    {"7mm", bhNum, true, 7},     {"7 km", bhNum, false, 0},
        {"", bhNum, true, 0},          {"m", bhReal, true, 0},      {"2.5 m", bhNum, false, 0},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Text);
        const TKvnValue V = ReadKvnValue(U(Case.Text), MillimetresAndMetres(Case.Behaviour));
        EXPECT_EQ(V.Valid, Case.Valid);
        EXPECT_DOUBLE_EQ(V.Exact, Case.Value);
        if (!Case.Valid) {
            EXPECT_EQ(V.Real, -1.0f);
        }
    }
    // Without a default unit a bare number names no unit.
    for (int Index : {0, 3}) {
        SCOPED_TRACE(Index);
        TKvnValueRule Rule = MillimetresAndMetres(bhNum);
        Rule.DefUnitIndex = Index;
        EXPECT_FALSE(ReadKvnValue("7", Rule).Valid);
        EXPECT_TRUE(ReadKvnValue("7 m", Rule).Valid);
    }
}

TEST(KvnValue, LimitsAndTheUnitTable)
{
    TKvnValueRule Rule;
    Rule.Behaviour = bhNum;
    Rule.Min = 1;
    Rule.Max = 999;
    EXPECT_FALSE(ReadKvnValue("0", Rule).Valid);
    EXPECT_FALSE(ReadKvnValue("1000", Rule).Valid);
    EXPECT_TRUE(ReadKvnValue("999", Rule).Valid);
    EXPECT_TRUE(ReadKvnValue("1", Rule).Valid);

    std::vector<TMeasureUnit> Many(60, TMeasureUnit{"xyz", 2});
    const auto Units = MakeMeasureUnits(Many);
    EXPECT_EQ(Units.size(), size_t(MaxMeasureUnits));
    EXPECT_EQ(Units[0].Suffix, "xy");
}

TEST(KvnValue, NordicCaseAndPastedLines)
{
    EXPECT_EQ(UpperCaseNordic(U("abø é æå")), U("ABØ é ÆÅ"));
    EXPECT_EQ(LowerCaseNordic(U("ABØ É ÆÅ")), U("abø É æå"));
    EXPECT_EQ(FirstPastedLine("one\ntwo"), "one");
    EXPECT_EQ(FirstPastedLine("one\r\ntwo"), "one");
    EXPECT_EQ(FirstPastedLine("one"), "one");
    String Text = "a-b-c";
    DeleteAllChars(Text, '-');
    EXPECT_EQ(Text, "abc");
}

TEST(KvnValue, MarkedTextReadsBackClosed)
{
    const QChar Hi(171);
    const QChar Low(187);
    struct TCase {
        const char* Text;
        const char* Visible;
        const char* ReadBack;
    };
    const std::vector<TCase> Cases = {
        {"«ABC«", "ABC", "«ABC«"},   {"«ABC", "ABC", "«ABC«"}, {"«A»B", "AB", "«A»B«»"},
        {"plain", "plain", "plain"}, {"A««B", "AB", "AB"},     {"", "", ""},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Text);
        const TKvnMarkedText M = DecodeKvnText(U(Case.Text), Hi, Low);
        EXPECT_EQ(M.Text, U(Case.Visible));
        EXPECT_EQ(M.Codes.size(), M.Text.size() + 1);
        EXPECT_EQ(EncodeKvnText(M, Hi, Low), U(Case.ReadBack));
    }
    const TKvnMarkedText M = DecodeKvnText(U("«A»B"), Hi, Low);
    EXPECT_EQ(KvnTextWithCodes(M), String(QChar(15)) + "A" + QChar(16) + "B" + QChar(17));
    // A zero marker marks nothing; marks reach past position 255.
    EXPECT_EQ(DecodeKvnText(U("«A"), QChar(0), Low).Text, U("«A"));
    const TKvnMarkedText Long = DecodeKvnText(String(300, 'x') + Hi + "y", Hi, Low);
    EXPECT_EQ(Long.Codes[300], KvnCodeUp);
    EXPECT_EQ(Long.Codes[301], KvnCodeUp);
}
