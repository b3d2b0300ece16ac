/*
 * Checks how counter texts such as "K9" or "AZ" are split, stepped, formatted and searched for a
 * free name. Tables of rows run through the free functions and compare exact result texts, with
 * the input streamed into the failure message. The number system chosen by a call stays selected
 * for the calling thread, so the thread test puts decimal back at its end. The later tests build
 * on the earlier rules: a free name is found by stepping a counter, and a base symbol name is what
 * remains when known fields are taken out of a formatted text.
 */
#include "foundation/Counters.h"
#include "foundation/tests/TextTestSupport.h"
#include "platform/rtl/Classes.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <thread>

namespace {

QStringList Parts(const QString& prefix, const QString& counter, const QString& suffix)
{
    return QStringList() << prefix << counter << suffix;
}

// Leaves split off by default, so a row without it counts in the last digit group alone: "1.99"
// plus 1 gives "1.100", not "2.00".
QString Step(const char* text, bool up, TNoSys sys, Integer n, bool split = false)
{
    return IncrementCounterText(S(text), up, sys, n, split);
}

} // namespace

TEST(Counters, IncrementCounterTextUp)
{
    const struct {
        const char* text;
        TNoSys sys;
        // Steps of zero or below hand the text back untouched, without even the upper-casing: "f"
        // in ns16 stays "f", while "a9" plus 1 comes back as "AA".
        Integer n;
        // With split on, the groups on both sides of the dot act as one number: 1.98 plus 205 is
        // 198 + 205 = 403, written "4.03". If nothing countable stands before the dot, the carry
        // starts a new counter there, so "A.99" becomes "A1.00".
        bool split;
        // Letters have no zero, so "A" acts as 1 and "AA" as 27, which is why "A" plus 26 is "AA".
        // ns8plusEn also lacks a zero and goes from "8" to "11". Leading zeros hold the width:
        // "0099" becomes "0100".
        const char* result;
    } cases[] = {
        {"9", ns10, 1, false, "10"},
        {"Z", nsZUp, 1, false, "AA"},
        {"F", ns16, 1, false, "10"},
        {"a9", ns16, 1, false, "AA"}, // upper-cased first
        {"az", nsZLo, 1, false, "ba"},
        {"1", ns2, 1, false, "10"},
        {"7", ns8, 1, false, "10"},
        {"8", ns8plusEn, 1, false, "11"},
        {"K9", ns10, 1, false, "K10"},
        {"K", ns10, 1, false, "K1"}, // no counter: the lowest character is appended first
        {"X1-9", ns10, 3, false, "X1-12"},
        {"09", ns10, 1, false, "10"},
        {"0099", ns10, 1, false, "0100"},
        {"B", nsAuto, 1, false, "C"},
        {"A", nsZUp, 26, false, "AA"},
        {"A", nsZUp, 27, false, "AB"},
        {"1", ns10, 1000000, false, "1000001"},
        {"5", ns10, 0, false, "5"},
        {"5", ns10, -3, false, "5"},
        {"f", ns16, 0, false, "f"},
        {"A.99", ns10, 1, true, "A1.00"},
        {"1.99", ns10, 1, true, "2.00"},
        {"1.99", ns10, 1, false, "1.100"},
        {"1.98", ns10, 205, true, "4.03"},
        {"2.", ns10, 1, true, "2.1"},
        {"K.Z", nsZUp, 1, true, "K1.A"},
        {"99999999999999999999999", ns10, 1, false, "100000000000000000000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Step(c.text, true, c.sys, c.n, c.split), S(c.result))
            << c.text << " +" << c.n << " in " << c.sys;
}

// A text that begins with zero keeps its width ("0100" to "0099"), while "1000" shrinks to "999".
// Steps beyond the lowest value end there: "K5" minus 10 is "K0". In letters "AAA" is 676 + 26 + 1
// = 703, so 700 steps down leave 3, which is "C". A text without a counter stays as it is.
TEST(Counters, CountingDownIsTheInverseAndStopsAtTheLowestValue)
{
    const struct {
        const char* text;
        TNoSys sys;
        Integer n;
        const char* result;
    } cases[] = {
        {"10", ns10, 1, "9"},
        {"AA", nsZUp, 1, "Z"},
        {"0100", ns10, 1, "0099"},
        {"1000", ns10, 1, "999"},
        {"0", ns10, 1, "0"},
        {"000", ns10, 5, "000"},
        {"A", nsZUp, 1, "A"},
        {"K", ns10, 1, "K"},
        {"1", ns8plusEn, 1, "1"},
        {"11", ns8plusEn, 1, "8"},
        {"K5", ns10, 10, "K0"},
        {"C", nsZUp, 5, "A"},
        {"AAA", nsZUp, 700, "C"},
        {"10", ns16, 1, "F"},
        {"1.00", ns10, 1, "1.00"},
        {"AAAAAAAAAAAAAAAAAAAAAAAAA", nsZUp, 1, "ZZZZZZZZZZZZZZZZZZZZZZZZ"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Step(c.text, false, c.sys, c.n), S(c.result)) << c.text << " -" << c.n;

    // Down after up gives the text back, in every alphabet and across carries.
    const struct {
        const char* start;
        TNoSys sys;
    } starts[] = {{"K1", ns10},     {"0", ns2},           {"X7", ns8},
                  {"E", ns16},      {"Y", nsZUp},         {"pin a", nsZLo},
                  {"1", ns8plusEn}, {"0000000098", ns10}, {"ZZZZZZZZZZZZZZ", nsZUp}};
    for (const auto& s : starts) {
        QString text = S(s.start);
        // The text is not changed inside this loop, so each distance starts from the same value.
        // The larger distances force carries through several places and, for the letters, a longer
        // text.
        for (Integer n : {1, 2, 7, 26, 64, 300, 100000}) {
            const QString up = IncrementCounterText(text, true, s.sys, n, false);
            EXPECT_EQ(IncrementCounterText(up, false, s.sys, n, false), text)
                << s.start << " +" << n << " = " << up.toStdString();
        }
        for (int i = 0; i < 300; ++i) {
            const QString next = IncrementCounterText(text, true, s.sys, 1, false);
            // An assertion that stops the test, because the next round continues from this text
            // and would only repeat the same failure.
            ASSERT_EQ(IncrementCounterText(next, false, s.sys, 1, false), text)
                << s.start << " after " << i << " steps";
            text = next;
        }
    }
}

// The last argument picks which group counts: false takes the last one, so "AB12CD34x" gives "34",
// and true takes the first, "12". The three parts put together again give the text, except where a
// counter had to be added or hexadecimal upper-cased the letters.
TEST(Counters, SplitCounterTextAndGuess)
{
    QString prefix, counter, suffix;
    SplitCounterText(S("AB12CD34x"), ns10, prefix, counter, suffix, false);
    EXPECT_EQ(Parts(prefix, counter, suffix), Parts(S("AB12CD"), S("34"), S("x")));
    SplitCounterText(S("AB12CD34x"), ns10, prefix, counter, suffix, true);
    EXPECT_EQ(Parts(prefix, counter, suffix), Parts(S("AB"), S("12"), S("CD34x")));
    // With no letter to count, the whole text becomes the prefix and the lowest character of the
    // alphabet is supplied as the counter.
    SplitCounterText(S("-+-"), nsZUp, prefix, counter, suffix, false);
    EXPECT_EQ(Parts(prefix, counter, suffix), Parts(S("-+-"), S("A"), S("")));
    SplitCounterText(S("x1f"), ns16, prefix, counter, suffix, false);
    EXPECT_EQ(Parts(prefix, counter, suffix), Parts(S("X"), S("1F"), S("")));

    EXPECT_EQ(GuessCounterType(S("K1")), ns10);
    // Trailing blanks are passed over before the last character decides. Empty text and a letter
    // outside A to Z fall back to decimal.
    EXPECT_EQ(GuessCounterType(S("1A  ")), nsZUp);
    EXPECT_EQ(GuessCounterType(S("1a")), nsZLo);
    EXPECT_EQ(GuessCounterType(S("")), ns10);
    EXPECT_EQ(GuessCounterType(S("Ä")), ns10);
}

TEST(Counters, SwitchesBelongToTheCallingThread)
{
    SetCounterType(nsZUp);
    IncrementCounterText(S("1"), true, ns8, 1, false); // selects octal for this thread
    EXPECT_EQ(CounterType(), ns8);
    QString prefix, counter, suffix;
    // This overload takes no number system and uses the one the thread selected last, here octal
    // from the call above.
    SplitCounterText(S("K19"), prefix, counter, suffix, false);
    EXPECT_EQ(counter, S("1")); // 9 is no octal digit

    {
        // While this object lives, stepping takes the first counter of the text instead of the
        // last, so "X1-5" becomes "X2-5". The block ends its effect.
        TCounterFirstRunScope firstRun;
        EXPECT_EQ(Step("X1-5", true, ns10, 1), S("X2-5"));
        TNoSys otherType = ns2;
        QString otherResult;
        std::thread worker([&] {
            otherType = CounterType();
            otherResult = Step("X1-5", true, ns10, 1);
        });
        // The worker writes both results through references, so it has to be finished before they
        // are read.
        worker.join();
        EXPECT_EQ(otherType, ns10);        // a new thread starts decimal
        EXPECT_EQ(otherResult, S("X1-6")); // and without the first-run switch
    }
    EXPECT_FALSE(CounterFirstRun());
    EXPECT_EQ(Step("X1-5", true, ns10, 1), S("X1-6"));
    EXPECT_EQ(IncrementCounterTextFirstRun(S("X1-5"), true, ns10, 1, false), S("X2-5"));
    // The 9 behind the dot wraps to 0 and carries into "X1-2". There the first-run rule picks the
    // 1 after the X, not the 2 beside the dot, which gives "X2-2.0".
    EXPECT_EQ(IncrementCounterTextFirstRun(S("X1-2.9"), true, ns10, 1, true), S("X2-2.0"));
    // The selection outlives the test because tests share this thread, so decimal is put back for
    // those that follow.
    SetCounterType(ns10);
}

TEST(Counters, StepRoutines)
{
    QString text = S("K10");
    // A negative amount together with counting down still goes down by 3; the two signs do not
    // cancel out. A default record, used further below, leaves the text alone.
    StepCounterText(text, TTextCountRec{-3, ns10, gs_CountDown});
    EXPECT_EQ(text, S("K7"));
    text = S("A");
    StepCounterText(text, TTextCountRec{2, nsZUp, gs_CountUp});
    EXPECT_EQ(text, S("C"));
    StepCounterText(text, TTextCountRec{});
    EXPECT_EQ(text, S("C"));

    text = S("5");
    StepCounterTextAuto(text, true);
    EXPECT_EQ(text, S("6"));
    text = S("Bb");
    // The alphabet is guessed from the text itself: the final lower-case "b" selects lower-case
    // letters, so the capital "B" stays in the prefix.
    StepCounterTextAuto(text, true);
    EXPECT_EQ(text, S("Bc"));
    text = S("B");
    StepCounterTextAuto(text, false);
    EXPECT_EQ(text, S("A"));
}

TEST(Counters, CounterTextForPosition)
{
    const struct {
        Integer coord;
        bool up;
        const char* label;
    } cases[] = {
        {0, true, "1"},       {4999, true, "1"}, {5000, true, "2"}, {14999, true, "2"},
        {200000, true, "10"}, {-1, true, "1"},   {0, false, "10"},  {200000, false, "1"},
    };
    for (const auto& c : cases) {
        QString label;
        // The distance is rounded to the nearest field: with a spacing of 10000, 4999 is still
        // field 0 and 5000 is field 1, labelled "2". Results are held within the 10 fields, so
        // 200000 gives "10" and -1 gives "1". Counting down runs the labels from the other end.
        CounterTextForPosition(0, c.coord, 10000, label, ns10, c.up, 10, S("1"));
        EXPECT_EQ(label, S(c.label)) << c.coord << " " << c.up;
    }
    QString label;
    // The distance counts from the start coordinate: (13000 - 1000) / 4000 = 3 fields after "A" is
    // "D".
    CounterTextForPosition(1000, 1000 + 3 * 4000, 4000, label, nsZUp, true, 26, S("A"));
    EXPECT_EQ(label, S("D"));
    CounterTextForPosition(0, 5000, 1, label, nsZUp, true, 26, S("C"));
    EXPECT_EQ(label, S("C")); // a spacing below 2 names the first field
    // With a field count of zero the first label is used, however far away the coordinate is.
    CounterTextForPosition(0, 50000, 100, label, ns10, true, 0, S("1"));
    EXPECT_EQ(label, S("1"));
}

TEST(Counters, FormatOrderedFields)
{
    const struct {
        // The first four characters choose which of the four values fills each placeholder, and
        // the template starts after them. Thus "21  %s.%s" gives "b.a". A placeholder without an
        // order digit becomes empty, a width pads with zeros on the left and does not cut, and a
        // format of order characters alone gives an empty text.
        const char* format;
        const char* result;
    } cases[] = {
        {"12  %s.%s", "a.b"},
        {"21  %s.%s", "b.a"},
        {"4   %s", "d"},
        {"1   %3s", "00a"},
        {"4   %1s", "d"},
        {"1234%s%s%s%s", "abcd"},
        {"1   %s-%s", "a-"},
        {"1 2 %s", "a"},
        {"x   %s", ""},
        {"", ""},
        {"1   100%%", "100%"},
        {"4", ""},
        {"31  %s/%9s", "c/00000000a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatOrderedFields(S(c.format), S("a"), S("b"), S("c"), S("d")), S(c.result))
            << c.format;
}

TEST(Counters, NameRecord)
{
    TNameStrRec name;
    EXPECT_TRUE(name.IsBlank());
    name.Make(S(" =A1 "), S("\tK1 "));
    EXPECT_FALSE(name.IsBlank());
    name.Trim();
    EXPECT_EQ(name.RefID, S("=A1"));
    EXPECT_EQ(name.Name, S("K1"));
    // Blanks count as blank even before trimming.
    name.Make(S("  "), S(" "));
    EXPECT_TRUE(name.IsBlank());
}

TEST(Counters, InitNameStrRec)
{
    const struct {
        const char* name;
        TNoSys sys;
        // With the flag on, a counter has to stand at the end, so "1K" becomes "1K1". With it off,
        // a counter anywhere is enough and "1K" stays. An existing counter is not stepped or
        // upper-cased.
        bool firstRun;
        const char* result;
    } cases[] = {
        {"K", ns10, true, "K1"},   {"K", ns10, false, "K1"},  {"1K", ns10, false, "1K"},
        {"1K", ns10, true, "1K1"}, {"K5", ns10, false, "K5"}, {"A", nsZUp, true, "A"},
        {"1", nsZUp, true, "1A"},  {"X", ns16, true, "X1"},   {"a", ns16, true, "a"},
        {"", ns2, true, "1"},      {"-", nsZLo, true, "-a"},  {"Q", nsAuto, true, "Q"},
    };
    for (const auto& c : cases) {
        TNameStrRec name;
        name.Make(S("=P"), S(c.name));
        const TNameStrRec result = InitNameStrRec(name, c.sys, c.firstRun);
        EXPECT_EQ(result.Name, S(c.result)) << c.name << " " << c.sys << " " << c.firstRun;
        EXPECT_EQ(result.RefID, S("=P")) << c.name << " " << c.sys << " " << c.firstRun;
    }
}

TEST(Counters, FindFreeName)
{
    TStringList used;
    used.SetSorted(true);
    for (const char* name : {"K1", "K2", "K4", "=A1K1", "1K", "Q", "R"})
        used.Add(S(name));
    // The joined text is what gets looked up, so "K1" below "=A1" collides with the entry "=A1K1"
    // and not with the plain "K1".
    const TFullNameFunc fullName = [](const TNameStrRec& name, bool) {
        return name.RefID + name.Name;
    };
    const auto find = [&](const char* refId, const char* name, bool firstRun, TNoSys sys,
                          Integer startNo) {
        TNameStrRec start;
        start.Make(S(refId), S(name));
        TNameStrRec result;
        FindFreeName(start, &used, fullName, result, firstRun, sys, startNo);
        return result.RefID + u'|' + result.Name;
    };
    EXPECT_EQ(find("", " K ", true, ns10, 0), S("|K3"));
    EXPECT_EQ(find("", "k1", true, ns10, 0), S("|k3")); // the list ignores case
    // The search begins at the start number: K4 is taken, so K5 is the answer. A start number also
    // overrides a counter already in the name, as "K9" with 12 gives "K12".
    EXPECT_EQ(find("", "K", true, ns10, 4), S("|K5"));
    EXPECT_EQ(find("", "K9", true, ns10, 12), S("|K12"));
    EXPECT_EQ(find("", "  ", true, ns10, 0), S("|1"));
    EXPECT_EQ(find("=A1", "K1", true, ns10, 0), S("=A1|K2"));
    EXPECT_EQ(find("", "1K", false, ns10, 0), S("|2K"));
    EXPECT_EQ(find("", "Q", true, nsZUp, 0), S("|S"));
    // The start number counts letters from A = 1, so 26 is "Z", 27 is "AA" and 28 is "AB".
    EXPECT_EQ(find("", "Q", true, nsZUp, 28), S("|AB"));
    EXPECT_EQ(find("", "N", true, ns10, 0), S("|N1"));

    // A full-name function that ignores the counter cannot make the search run forever.
    TNameStrRec result;
    TNameStrRec start;
    start.Make(QString(), S("K1"));
    FindFreeName(
        start, &used, [](const TNameStrRec&, bool) { return S("Q"); }, result, true, ns10, 0);
    EXPECT_FALSE(result.Name.isEmpty());
    // Without a list nothing counts as used, and the starting name itself is the result.
    FindFreeName(start, nullptr, fullName, result, true, ns10, 0);
    EXPECT_EQ(result.Name, S("K1"));
}

// Runs the ordered format backwards: with fields 1 and 2 known as "5" and "12", it recovers field
// 4 from the finished name. "K12" under "42  %s%s" leaves "K", while "K13" does not match. An
// empty remainder is refused, and if field 4 occurs twice both places must agree.
TEST(Counters, BuildBaseSymbolName)
{
    const struct {
        const char* format;
        const char* name;
        bool found;
        const char* base;
    } cases[] = {
        {"42  %s%s", "K12", true, "K"},      {"42  %s%s", "K13", false, ""},
        {"42  %s%s", "12", false, ""},       {"142 %s.%s%s", "5.KA12", true, "KA"},
        {"4   %3s", "00K", true, "00K"},     {"4   %3s", "K", false, ""},
        {"4", "anything", true, "anything"}, {"12  %s%s", "512", false, ""},
        {"4 4 %s-%s", "K-K", false, ""}, // one field 4 only: the digit after a blank is no order
        {"44  %s/%s", "K/K", true, "K"},     {"44  %s/%s", "K/L", false, ""},
        {"x=+42  %s%s$$", "K12", true, "K"},
    };
    for (const auto& c : cases) {
        // A marker value, to show that a failed match leaves the caller's text untouched.
        QString base = S("old");
        EXPECT_EQ(BuildBaseSymbolName(S(c.format), S("5"), S("12"), S(c.name), base), c.found)
            << c.format << " " << c.name;
        EXPECT_EQ(base, c.found ? S(c.base) : S("old")) << c.format << " " << c.name;
    }
}
