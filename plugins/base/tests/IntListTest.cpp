// Integer lists, arrays, rounding to multiples and delimited texts.

#include "plugins/base/IntList.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr int32_t IntMin = std::numeric_limits<int32_t>::min();
constexpr int32_t IntMax = std::numeric_limits<int32_t>::max();

TEST(IntList, SearchesAndEdits)
{
    // The two 7s at indexes 1 and 3 tell a search from the front from one from the back. The
    // leading -1 is a stored value that equals the answer for not found.
    TIntList list{-1, 7, 3, 7};
    EXPECT_EQ(list.IndexOf(7), 1);
    EXPECT_EQ(list.LastIndexOf(7), 3);
    EXPECT_EQ(list.IndexOf(9), -1);
    EXPECT_EQ(list.CountInstances(7), 2);
    // -1 comes back both when found and when absent.
    EXPECT_EQ(list.Extract(-1), -1);
    EXPECT_EQ(list.Extract(-1), -1);
    EXPECT_TRUE(list.IsEqual(TIntList{7, 3, 7}));
    list.Subst(7, 8);
    EXPECT_TRUE(list.IsEqual(TIntList{8, 3, 8}));
    // Extract takes out the first match only: {8, 3, 8} becomes {3, 8}.
    EXPECT_EQ(list.Extract(8), 8);
    EXPECT_TRUE(list.IsEqual(TIntList{3, 8}));
    // One shared value is enough for Contains: 7 is in both lists, 5 is not.
    EXPECT_TRUE(TIntList({1, 7}).Contains(TIntList{5, 7}));
    EXPECT_FALSE(TIntList({1, 2}).Contains(TIntList{5, 7}));
    // Last on an empty list answers -1 instead of raising, so the result alone does not tell an
    // empty list from one that ends in -1.
    EXPECT_EQ(TIntList().Last(), -1);
    // The list now holds {3, 8}: index 2 is one past its end, and 3 lies even beyond the place for
    // appending.
    EXPECT_THROW(list.Items(2), EListError);
    EXPECT_THROW(list.Insert(3, 0), EListError);
}

TEST(IntList, BoundsOfEmptyAndExtremeLists)
{
    // An empty list raises nothing: Max answers 0 and Min the largest integer. Callers that must
    // tell these from real values have to look at the count first.
    EXPECT_EQ(TIntList().Max(), 0);
    EXPECT_EQ(TIntList().Min(), IntMax);
    // A search for the maximum that started from 0 would answer 0 here, so it has to start from an
    // element.
    EXPECT_EQ(TIntList{IntMin}.Max(), IntMin);
    EXPECT_EQ(TIntList({IntMax, IntMin}).Min(), IntMin);
}

TEST(IntList, AsArrayKeepsEveryElement)
{
    TIntList list;
    // 150000 is well above 65535, so a count or index of 16 bits would lose elements.
    for (int i = 0; i < 150000; ++i)
        list.Add(i);
    const TIntArray array = list.AsArray();
    ASSERT_EQ(array.size(), 150000u);
    EXPECT_EQ(array.back(), 149999);
}

TEST(IntList, AsStringShortensRunsOfThreeOrMore)
{
    // The text is sorted and free of duplicates whatever the order of the list: {4, 3, 2, 1, 5, 5}
    // gives 1..5. Two neighbours stay written out, so 7,8 is not shortened while 10, 11, 12
    // becomes 10..12.
    struct {
        TIntList List;
        const char* Text;
    } const cases[] = {
        {{}, ""},
        {{5}, "5"},
        {{2, 1}, "1,2"},
        {{1, 2, 3}, "1..3"},
        {{4, 3, 2, 1, 5, 5}, "1..5"},
        {{1, 2, 3, 5, 7, 8, 10, 11, 12}, "1..3,5,7,8,10..12"},
        {{-2, -1, 0}, "-2..0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.List.AsString(), QString::fromLatin1(c.Text)) << c.Text;
}

TEST(IntList, SortByOrderList)
{
    TIntList list{0, 5, 9};
    // Each entry of the order is an old index, and its place is the new one: old elements 2, 0 and
    // 1 of {0, 5, 9} give 9, 0, 5.
    list.SortByOrderList(TIntList{2, 0, 1});
    EXPECT_TRUE(list.IsEqual(TIntList{9, 0, 5})) << list.AsString().toStdString();
    // Old elements the order does not name come first.
    TIntList repeated{10, 20, 30};
    // Index 1 is not named, so 20 goes to the front; then 2, 2, 0 give 30, 30, 10. A repeated
    // index copies its element, and the list grows from three to four.
    repeated.SortByOrderList(TIntList{2, 2, 0});
    EXPECT_TRUE(repeated.IsEqual(TIntList{20, 30, 30, 10}));

    TIntList unchanged{0, 5, 9};
    try {
        unchanged.SortByOrderList(TIntList{1, 0});
        FAIL() << "no error for a wrong count";
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("The number of elements in SortList and OrderList are not equal"));
    }
    // The count is right this time, but index 3 is outside 0 to 2.
    EXPECT_THROW(unchanged.SortByOrderList(TIntList{0, 1, 3}), EListError);
    // Both failures leave the list as it was, so an error cannot leave it half sorted.
    EXPECT_TRUE(unchanged.IsEqual(TIntList{0, 5, 9}));
}

TEST(IntList, ListsWithObjectsAndPairs)
{
    int a = 0, b = 0, c = 0;
    TIntListWithObj<int> objects;
    objects.Add(3, &a);
    objects.Add(1, &b);
    objects.Add(2, &c);
    // The objects move with their integers: the order becomes 3, 2, 1, and b, added with 1, ends
    // at index 2.
    objects.SortIntDescend();
    EXPECT_EQ(objects.Items(0), 3);
    EXPECT_EQ(objects.GetObject(2), &b);

    TIntPairList pairs;
    pairs.Add(10, 2);
    pairs.Add(11, 1);
    pairs.Add(12, 2);
    // IDs 10 and 12 share the value 2 and keep the order they were added in, in both directions;
    // the descending result is therefore not the ascending one reversed.
    pairs.SortByValues(true);
    EXPECT_EQ(pairs.AsArray(), (TIntPairArray{{11, 1}, {10, 2}, {12, 2}}));
    pairs.SortByValues(false);
    EXPECT_EQ(pairs.AsArray(), (TIntPairArray{{10, 2}, {12, 2}, {11, 1}}));
    EXPECT_EQ(pairs.GetValue(11), 1);
    try {
        pairs.GetValue(99);
        FAIL() << "no error for a missing ID";
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("ID 99 not found"));
    }
}

TEST(IntList, Arrays)
{
    // The length of the first array decides: a longer second array still counts as equal, and a
    // shorter one raises instead of answering False.
    EXPECT_TRUE(IntArraysEqual({1, 2}, {1, 2, 3}));
    EXPECT_FALSE(IntArraysEqual({1, 2}, {1, 3}));
    EXPECT_THROW(IntArraysEqual({1, 2}, {1}), ERangeError);
    EXPECT_EQ(CopyIntArrayRange({1, 2, 3, 4}, 1, 2), (TIntArray{2, 3}));
    EXPECT_TRUE(CopyIntArrayRange({1, 2}, 1, 0).empty());
    // The range would reach index 2 of a two-element array; it raises and is not shortened.
    EXPECT_THROW(CopyIntArrayRange({1, 2}, 1, 2), ERangeError);
    EXPECT_EQ(IntArrayToStr({1, 2, 3}), QStringLiteral("(1,2,3)"));
    EXPECT_EQ(IntArrayToStr({}), QStringLiteral("()"));
    const TIntList first{1, 2}, empty, second{3};
    // Null and empty lists leave nothing in the text, whereas an empty array above is written as
    // ().
    EXPECT_EQ(IntListArrayToStr({&first, nullptr, &empty, &second}), QStringLiteral("(1, 2)(3)"));
}

TEST(IntList, RoundingToMultiples)
{
    // Floor cuts towards zero, and Ceil is one step above it unless the value is a multiple: -5 by
    // 2 gives -4 and -2, -15 by 10 gives -10 and 0.
    struct {
        int32_t V, S, Floor, Ceil;
    } const cases[] = {
        {2501, 2500, 2500, 5000},
        {5000, 2500, 5000, 5000},
        {-5, 2, -4, -2},
        {-15, 10, -10, 0},
        {0, 7, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FloorToMultiple(c.V, c.S), c.Floor) << c.V << " step " << c.S;
        EXPECT_EQ(CeilToMultiple(c.V, c.S), c.Ceil) << c.V << " step " << c.S;
    }
    // The F forms take the step first, the integer forms the value first. Halves go to the even
    // neighbour before the step is applied.
    EXPECT_EQ(CeilToMultipleF(10, 14.5), 20);  // 14.5 rounds to 14
    EXPECT_EQ(CeilToMultipleF(10, 15.5), 20);  // 15.5 rounds to 16
    EXPECT_EQ(FloorToMultipleF(10, 19.9), 10); // truncated to 19
    EXPECT_EQ(FloorToMultipleF(10, -19.9), -10);
    // The next multiple of 10 above 2147483647 is 2147483650, which no int32_t can hold.
    EXPECT_THROW(CeilToMultiple(IntMax, 10), EIntOverflow);
    EXPECT_THROW(CeilToMultipleF(10, 3.0e9), ERangeError);
    EXPECT_THROW(FloorToMultipleF(10, 1.0e300), ERangeError);
    EXPECT_THROW(FloorToMultiple(5, 0), EDivByZero);
}

TEST(IntList, DelimitedTexts)
{
    TStringList items;
    items.Add(QStringLiteral("a"));
    items.Add(QStringLiteral("b;c"));
    items.Add(QStringLiteral("say \"x\""));
    items.Add(QString());
    // An item with the delimiter or a quote is put in quotes and its own quotes are doubled. The
    // empty last item shows just as the closing semicolon.
    const String joined = JoinDelimited(items, u';');
    EXPECT_EQ(joined, QStringLiteral("a;\"b;c\";\"say \"\"x\"\"\";"));
    TStringList back;
    SplitDelimited(joined + QStringLiteral(";tail"), u';', back);
    // The empty item between the two semicolons counts, so the four joined items and tail make
    // five.
    ASSERT_EQ(back.Count(), 5);
    EXPECT_EQ(back[1], QStringLiteral("b;c"));
    EXPECT_EQ(back[2], QStringLiteral("say \"x\""));
    EXPECT_EQ(back[3], String());
    // Control characters around items are skipped, blanks belong to them.
    SplitDelimited(QStringLiteral("\t one ;\r\n two"), u';', back);
    // The target list is replaced and not extended: it held five items before.
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back[0], QStringLiteral(" one "));
    EXPECT_EQ(back[1], QStringLiteral(" two"));

    TStringList single;
    single.Add(QString());
    // A single empty item is written as a pair of quotes, since an empty text already stands for a
    // list without items.
    EXPECT_EQ(JoinDelimited(single, u';'), QStringLiteral("\"\""));
    EXPECT_EQ(JoinDelimited(TStringList(), u';'), String());

    String rest = QStringLiteral("key=value"), first;
    SplitFirstToken(QStringLiteral("="), rest, first);
    EXPECT_EQ(first, QStringLiteral("key"));
    EXPECT_EQ(rest, QStringLiteral("value"));
    // Without a separator the whole text is the token and the rest becomes empty, which lets a
    // loop run until the rest is empty.
    SplitFirstToken(QStringLiteral("="), rest, first);
    EXPECT_EQ(first, QStringLiteral("value"));
    EXPECT_TRUE(rest.isEmpty());
}

} // namespace
