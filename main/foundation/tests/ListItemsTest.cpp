#include "foundation/ListItems.h"
#include "foundation/Counters.h"
#include "foundation/TextUtils.h"
#include "platform/rtl/SysUtils.h"

#include "TextTestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Every item of a list, read the way the model reads pin and section lists.
QStringList ReadAll(QChar sep, const String& list, bool expand = true)
{
    QStringList items;
    String rest = list;
    String item;
    while (TakeFirstListItem(expand, sep, rest, item))
        items.append(item);
    return items;
}

// The plain reading the reader must match: the whole rest trimmed and its "#" runs reduced again
// for every item, then the notation at the front expanded and the item taken.
bool TakePlain(bool expand, QChar sep, String& rest, String& item)
{
    if (IsBlank(rest)) {
        item.clear();
        return false;
    }
    rest = Trim(rest);
    while (rest.contains(S("##")))
        rest.replace(S("##"), S("#"));
    if (rest.isEmpty()) {
        item.clear(); // a list of control characters only is one empty item
        return true;
    }
    return TakeFirstListItem(expand, sep, rest, item);
}

// Every item as the reader gives it; its rest is checked against the plain reading after every
// item.
QStringList ReadWithReader(QChar sep, const String& list, bool expand = true)
{
    TListReader reader(list, sep, expand);
    QStringList items;
    String rest = list;
    String item;
    String expected;
    while (reader.Next(item)) {
        items.append(item);
        EXPECT_TRUE(TakePlain(expand, sep, rest, expected)) << "item " << items.size();
        EXPECT_EQ(item, expected) << "item " << items.size();
        EXPECT_EQ(reader.RestText(), rest) << "after item " << items.size();
    }
    EXPECT_FALSE(TakePlain(expand, sep, rest, expected));
    return items;
}

QStringList Numbers(int from, int to)
{
    QStringList result;
    for (int i = from; i <= to; ++i)
        result.append(String::number(i));
    return result;
}

} // namespace

TEST(ListItems, TakeFirstItemBasics)
{
    String list = S("  K1 , K2,");
    String item = S("stale");
    EXPECT_TRUE(TakeFirstListItem(false, u',', list, item));
    EXPECT_EQ(item, S("K1"));
    EXPECT_EQ(list, S(" K2,"));
    EXPECT_TRUE(TakeFirstListItem(u',', list, item));
    EXPECT_EQ(item, S("K2"));
    EXPECT_EQ(list, S(""));
    EXPECT_FALSE(TakeFirstListItem(false, u',', list, item));
    EXPECT_EQ(item, S(""));

    list = S("   ");
    EXPECT_FALSE(TakeFirstListItem(true, u',', list, item));
    EXPECT_EQ(list, S("   ")); // a blank list stays as it is

    // The rest is trimmed before each item, so runs of blanks separate like one.
    EXPECT_EQ(ReadAll(u' ', S("COPY  a.sym   b.sym"), false),
              (QStringList{S("COPY"), S("a.sym"), S("b.sym")}));
    EXPECT_EQ(ReadAll(u',', S("a,,b, "), false), (QStringList{S("a"), S(""), S("b")}));
    // Runs of "#" shrink to one, with or without expansion.
    EXPECT_EQ(ReadAll(u',', S("#D1##X,a###"), false), (QStringList{S("#D1#X"), S("a#")}));
}

TEST(ListItems, ExpansionCaseTable)
{
    struct Case {
        QChar Sep;
        const char* List;
        QStringList Items;
    };
    const Case cases[] = {
        {u',', "A#3,B", {S("A"), S("A"), S("A"), S("B")}},
        {u',', "K#2§1", {S("K§1"), S("K§1")}},
        {u',', "K#2=R,T", {S("K=R"), S("K=R"), S("T")}},
        {u',', "K #2 *M", {S("K *M"), S("K *M")}},
        {u',', "A##3", {S("A"), S("A"), S("A")}},
        {u',', "A#x,B", {S("A#x"), S("B")}},
        {u',', "A#0", {S("A#0")}},
        {u',', "A#2x", {S("A#2x")}},
        {u',', "#2", {S("#2")}},
        {u',', "A1,..,A4", {S("A1"), S("A2"), S("A3"), S("A4")}},
        {u',', "8,..,5", {S("8"), S("7"), S("6"), S("5")}},
        {u',', "A, .. ,C", {S("A"), S("B"), S("C")}},
        {u',', "x9,..,x11", {S("x9"), S("x10"), S("x11")}},
        {u',', "K3,..,K3,L", {S("K3"), S("L")}},
        {u',', "A1,..,B3", {S("A1"), S(".."), S("B3")}},
        {u',', "5,..,", {S("5"), S("..")}},
        {u',', "{1,2}#3", {S("1"), S("2"), S("1"), S("2"), S("1"), S("2")}},
        {u',', "{X++(1):A,X++(1):B}#2", {S("X1:A"), S("X1:B"), S("X2:A"), S("X2:B")}},
        {u',',
         "{K--(3)}#3,{{a}#2,b}#2",
         {S("K3"), S("K2"), S("K1"), S("a"), S("a"), S("b"), S("a"), S("a"), S("b")}},
        {u',', "{A++(Y)}#3", {S("AY"), S("AZ"), S("AAA")}},
        {u',', "{1,2}#x,3", {S("{1"), S("2}#x"), S("3")}},
        {u',', "{1,2", {S("{1"), S("2")}},
        {u';', "{1,2}#2;3", {S("1,2"), S("1,2"), S("3")}},
        {u';', "1;..;3", {S("1"), S("2"), S("3")}},
        {u';', "1,..,3", {S("1,..,3")}},
        {u'|', "1|..|3", {S("1"), S(".."), S("3")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadAll(c.Sep, S(c.List)), c.Items) << c.List;
    // Without the expand flag the notations are plain text.
    EXPECT_EQ(ReadAll(u',', S("A#2,1,..,3"), false),
              (QStringList{S("A#2"), S("1"), S(".."), S("3")}));
}

TEST(ListItems, RealPinStrings)
{
    // The numbers file of the cable wizard.
    EXPECT_EQ(ReadAll(u',', S("1,2,..,199,200")), Numbers(1, 200));

    // A pin-name string: sections by ";", pins by "," with bracket parts.
    String pins = S("A1,A2;13[Coil/I:IN],14;{11,12,14}#2;1,..,4");
    QStringList sections = ReadAll(u';', pins);
    ASSERT_EQ(sections.size(), 5);
    EXPECT_EQ(sections[1], S("13[Coil/I:IN],14"));
    EXPECT_EQ(sections[2], S("11,12,14"));
    EXPECT_EQ(sections[3], S("11,12,14"));
    EXPECT_EQ(ReadAll(u',', sections[4]), Numbers(1, 4));

    // The pin list that a library type writes for two sections of two pins.
    String item;
    EXPECT_TRUE(GetListItem(2, true, u';', item, S("1,2;5,6")));
    EXPECT_EQ(item, S("5,6"));
    EXPECT_TRUE(GetListItem(3, true, u',', item, S("K1,..,K5")));
    EXPECT_EQ(item, S("K3"));
    EXPECT_FALSE(GetListItem(6, true, u',', item, S("K1,..,K5")));
    EXPECT_FALSE(GetListItem(0, true, u',', item, S("K1")));
    EXPECT_TRUE(GetListItem(2, false, u',', item, S("K1,..,K5")));
    EXPECT_EQ(item, S(".."));

    // A jumper's pin text is "#" and the number of links minus one: never a repetition.
    EXPECT_EQ(ReadAll(u',', S("#6")), QStringList{S("#6")});
}

TEST(ListItems, ExpansionLimits)
{
    EXPECT_EQ(ReadAll(u',', S("1,..,9999")), Numbers(1, 9999));
    // Longer than an expansion may grow, or more items than a notation may stand for: left as
    // it stands.
    EXPECT_EQ(ReadAll(u',', S("1,..,65535")), (QStringList{S("1"), S(".."), S("65535")}));
    EXPECT_EQ(ReadAll(u',', S("A#65536")), QStringList{S("A#65536")});
    EXPECT_EQ(ReadAll(u',', S("A#99999999999")), QStringList{S("A#99999999999")});

    String list = S("{a}#32768"); // "a,a,...,a" is exactly as long as an expansion may be
    String item;
    EXPECT_TRUE(TakeFirstListItem(true, u',', list, item));
    EXPECT_EQ(item, S("a"));
    EXPECT_EQ(list.size(), MaxExpandedListLength - 3);
    list = S("{a}#32769");
    EXPECT_TRUE(TakeFirstListItem(true, u',', list, item));
    EXPECT_EQ(item, S("{a}#32769"));
    list = S("{{{{a}#60000}#60000}#60000}#60000");
    EXPECT_TRUE(TakeFirstListItem(true, u',', list, item));
    EXPECT_EQ(item, S("{{{{a}#60000}#60000}#60000}#60000"));
}

TEST(ListItems, ExtractAndReplaceWalkTheList)
{
    String list = S("1,2,..,5,9");
    String item = S("none");
    ExtractListItem(u',', 3, list, item);
    EXPECT_EQ(item, S("3"));
    EXPECT_EQ(list, S("1,2,4,5,9"));

    list = S("A#2;B;C");
    ExtractListItem(u';', 3, list, item);
    EXPECT_EQ(item, S("B"));
    EXPECT_EQ(list, S("A;A;C"));

    list = S("a;b");
    item = S("none");
    ExtractListItem(u';', 3, list, item);
    EXPECT_EQ(item, S("none"));
    EXPECT_EQ(list, S("a;b"));

    list = S("  ");
    ExtractListItem(u';', 1, list, item);
    EXPECT_EQ(list, S("  "));

    list = S("1,2;3;4,5");
    String old = S("none");
    ReplaceListItem(u';', 2, S("7,8"), list, old);
    EXPECT_EQ(old, S("3"));
    EXPECT_EQ(list, S("1,2;7,8;4,5"));
    ReplaceListItem(u';', 9, S("x"), list, old);
    EXPECT_EQ(old, S("3"));
    EXPECT_EQ(list, S("1,2;7,8;4,5"));
    ReplaceListItem(u';', 3, S(""), list, old);
    EXPECT_EQ(old, S("4,5"));
    EXPECT_EQ(list, S("1,2;7,8;"));
}

TEST(ListItems, ExpansionKeepsTheCallersCounterAlphabet)
{
    SetCounterType(nsZLo);
    EXPECT_EQ(ReadAll(u',', S("1,..,3,{++(A)}#2")),
              (QStringList{S("1"), S("2"), S("3"), S("A"), S("B")}));
    EXPECT_EQ(CounterType(), nsZLo);
}

// Lists made of the notations, their misfits and limits, with blanks and "#" runs in between.
String RandomList(std::mt19937& random, QChar sep)
{
    static const char* const pieces[] = {
        "A",
        "K1",
        " x ",
        "\t",
        "",
        "A#3",
        "A##2",
        "B#2=N",
        "K#2\u00a71",
        "A#x",
        "A#0",
        "#2",
        "##",
        "#",
        "{1$2}#3",
        "{X++(1):A$X++(1):B}#2",
        "{K--(3)}#3",
        "{{a}#2$b}#2",
        "{a}#2 ",
        "{a}#2x",
        "{",
        "}",
        "{a$}#2",
        "1$..$4",
        "A1$..$A3",
        "8$..$5",
        "A1$..$B3",
        "$..$",
        "1$2$..$3",
        "a#300",
        "{ab}#200",
        "{{a}#30}#20",
        "1$..$65535",
        "{a}#32769",
        "A#65536",
        "{##}#2",
        "x#2#",
        "{#}#3",
        "{{$",
        "{a${b$}",
        "}#2",
        "++(1)",
        "'q",
        "q'",
        "{{{a}#2}#2$#}#2",
        "A#99999999999",
    };
    const String separator(sep);
    std::uniform_int_distribution<int> count(0, 7);
    std::uniform_int_distribution<int> pick(0, int(std::size(pieces)) - 1);
    std::uniform_int_distribution<int> blank(0, 5);
    String list;
    const int n = count(random);
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            list += separator;
        if (blank(random) == 0)
            list += u' ';
        list += S(pieces[pick(random)]).replace(u'$', sep);
        if (blank(random) == 0)
            list += S(blank(random) < 3 ? "  " : "#");
    }
    return list;
}

TEST(ListItems, ReaderGivesWhatTheLoopGives)
{
    std::mt19937 random(20261218);
    const QChar separators[] = {u',', u';', u'/', u'#', u' '};
    for (int i = 0; i < 2000; ++i) {
        const QChar sep = separators[i % std::size(separators)];
        const String list = RandomList(random, sep);
        SCOPED_TRACE(QStringLiteral("list \"%1\", separator '%2'").arg(list, sep).toStdString());
        ReadWithReader(sep, list, i % 7 != 0);
        if (HasFailure())
            break;
    }
}

TEST(ListItems, ReaderKeepsTheLengthLimitOfTheWholeRest)
{
    // "A#1000" writes 1999 characters in front of the separator and the long item behind it.
    for (int longItem : {MaxExpandedListLength - 2000, MaxExpandedListLength - 1999}) {
        SCOPED_TRACE(longItem);
        const String list = S("A#1000,") + String(longItem, u'x');
        const QStringList items = ReadWithReader(u',', list);
        EXPECT_EQ(items.size(), longItem == MaxExpandedListLength - 2000 ? 1001 : 2);
    }
}

// Reading a list costs work in proportion to its expanded length: ten times the items cost about
// ten times the work, where reading item by item from the front of the rest costs a hundred.
TEST(ListItems, ReadingALongListIsLinear)
{
    struct Row {
        const char* Notation;
        int Small;
    };
    const Row rows[] = {
        {"{}#%1", 6000},       // 59,999 empty items from a short notation
        {"A#%1", 3000},        // a repetition
        {"1,..,%1", 1000},     // a range
        {"{a,{b}#2}#%1", 700}, // a group with a nested group in it
        {"{X++(1)}#%1", 800},  // counters
    };
    const auto work = [](const String& list, int& items) {
        const qint64 before = ListReaderWork();
        TListReader reader(list, u',', true);
        String item;
        items = 0;
        while (reader.Next(item))
            ++items;
        return ListReaderWork() - before;
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Notation);
        int smallItems = 0;
        int largeItems = 0;
        const qint64 small = work(S(row.Notation).arg(row.Small), smallItems);
        const qint64 large = work(S(row.Notation).arg(row.Small * 10), largeItems);
        EXPECT_GE(largeItems, 10 * smallItems - 10);
        EXPECT_GT(small, 0);
        EXPECT_LT(large, 15 * small);
    }
    // A plain list without notations.
    QStringList plain = Numbers(1, 20000);
    int items = 0;
    const qint64 small = work(plain.mid(0, 2000).join(u','), items);
    const qint64 large = work(plain.join(u','), items);
    EXPECT_EQ(items, 20000);
    EXPECT_LT(large, 15 * small);
    // Unclosed groups: each brace is matched once, not once for every item behind it.
    for (const char* piece : {"{,", "{a{,"}) {
        SCOPED_TRACE(piece);
        int smallItems = 0;
        int largeItems = 0;
        const qint64 smallUnclosed = work(S(piece).repeated(500), smallItems);
        const qint64 largeUnclosed = work(S(piece).repeated(5000), largeItems);
        EXPECT_EQ(largeItems, 10 * smallItems);
        EXPECT_GT(smallUnclosed, 0);
        EXPECT_LT(largeUnclosed, 15 * smallUnclosed);
    }
}
