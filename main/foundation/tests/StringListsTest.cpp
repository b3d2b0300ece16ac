/*
 * Checks how delimited text becomes list items and back, how lists are copied, how table rows are
 * sorted and how percent indexes are looked up. Most tests fill a TStringList, run one helper and
 * compare the whole content through Items. Lists and strings often start with old content, which
 * shows whether a helper replaces it or leaves it alone.
 */
#include "foundation/StringLists.h"

#include "platform/rtl/Exceptions.h"

#include "TextTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Copies the items in order, so one comparison covers count, order and text.
QStringList Items(const TStrings& list)
{
    QStringList result;
    for (int i = 0; i < list.Count(); ++i)
        result.append(list.Strings(i));
    return result;
}

// Gives the copy test an object whose pointer can be recognised in the second list.
class TNamed : public TObject {};

} // namespace

TEST(StringLists, StrictAndAnyQuoteSplitting)
{
    TStringList list;
    list.Add(S("old"));
    // Spaces before an item are dropped, but those after an unquoted one stay, so " a b " gives "a
    // b ". A doubled quote inside quotes stands for one, and the final comma adds an empty item.
    SetDelimitedTextStrict(S(" a b , \"c,\"\"d\" ,e,"), &list);
    EXPECT_EQ(Items(list), (QStringList{S("a b "), S("c,\"d"), S("e"), S("")}));
    SetDelimitedTextStrict(S("a\tb,c"), &list); // a control character ends an item
    EXPECT_EQ(Items(list), (QStringList{S("a"), S("b"), S("c")}));
    SetDelimitedTextStrict(S("'x,y',z"), &list); // only the list's quote character quotes here
    EXPECT_EQ(Items(list), (QStringList{S("'x"), S("y'"), S("z")}));
    SetDelimitedTextStrict(S(""), &list);
    EXPECT_EQ(list.Count(), 0);

    SetDelimitedTextAnyQuote(&list, S("'x,y', \"z;\" ,w"));
    EXPECT_EQ(Items(list), (QStringList{S("x,y"), S("z;"), S("w")}));
    list.SetQuoteChar(u'|');
    list.SetDelimiter(u';');
    // Here the list's own quote |, the apostrophe and the double quote all open a quoted item. The
    // last item has no closing quote and runs to the end of the text.
    SetDelimitedTextAnyQuote(&list, S("|p;q|;'it''s';\"open"));
    EXPECT_EQ(Items(list), (QStringList{S("p;q"), S("it's"), S("open")}));
    EXPECT_EQ(list.UpdateCount(), 0);
}

TEST(StringLists, DelimitedListFollowsStringListRules)
{
    TStringList list;
    // Unlike the strict splitter, a space separates items here as well, so "a b" yields two.
    SetDelimitedList(u',', S("a b,\"c d\",,e,"), &list);
    EXPECT_EQ(Items(list), (QStringList{S("a"), S("b"), S("c d"), S(""), S("e"), S("")}));
    SetDelimitedList(u';', S("1;2 ;3"), &list);
    EXPECT_EQ(Items(list), (QStringList{S("1"), S("2"), S("3")}));

    list.Clear();
    list.Add(S("keep"));
    try {
        // The open quote must raise the error without harming the list: "keep" survives, and the
        // update count is back at zero.
        SetDelimitedList(u',', S("1,\"2,3"), &list);
        FAIL() << "no error for an open quote";
    } catch (const EConvertError& e) {
        EXPECT_TRUE(e.Message().contains(S("1,\"2,3")));
    }
    EXPECT_EQ(Items(list), QStringList{S("keep")});
    EXPECT_EQ(list.UpdateCount(), 0);

    String text = S("stale");
    SetDelimitedList(u',', S("a,b c"), &list);
    ListToCommaText(u';', &list, text);
    EXPECT_EQ(text, S("a;b;c"));
    list.Add(S("d e"));
    // Because "d e" is written without quotes, reading this text back with SetDelimitedList would
    // give five items instead of four.
    ListToCommaText(u',', &list, text);
    EXPECT_EQ(text, S("a,b,c,d e")); // never quoted
}

TEST(StringLists, AssignAndZeroList)
{
    TStringList source(true);
    auto* object = new TNamed;
    source.AddObject(S("x"), object);
    source.Add(S("y"));
    TStringList dest;
    dest.Add(S("old"));
    EXPECT_EQ(AssignStringList(&dest, &source), &dest);
    EXPECT_EQ(Items(dest), (QStringList{S("x"), S("y")}));
    // The copy carries the object pointer itself, so both lists refer to the same object.
    EXPECT_EQ(dest.Objects(0), object);
    // A null source empties the destination, and the destination is still returned.
    EXPECT_EQ(AssignStringList(&dest, nullptr)->Count(), 0);

    // The function returns a new list that the caller has to free.
    const std::unique_ptr<TStringList> zero(NewStringListWithZero());
    EXPECT_EQ(Items(*zero), QStringList{S("0")});
}

TEST(StringLists, SortRowsByColumnInNaturalOrder)
{
    QList<QStringList> rows = {{S("K10"), S("b")}, {S("K2"), S("a")}, {S("K1")}, {S("A"), S("a")}};
    // The arguments after the rows are the column, the first row and the last row. Digit runs
    // count as numbers, so K2 comes before K10.
    SortRowsByColumn(rows, 0, 0, 3);
    EXPECT_EQ(rows, (QList<QStringList>{
                        {S("A"), S("a")}, {S("K1")}, {S("K2"), S("a")}, {S("K10"), S("b")}}));
    // Row 0 is outside the range 1 to 3, so "A" stays ahead of K1, although K1 has no column 1.
    SortRowsByColumn(rows, 1, 1, 3); // stable; the row without column 1 sorts first
    EXPECT_EQ(rows, (QList<QStringList>{
                        {S("A"), S("a")}, {S("K1")}, {S("K2"), S("a")}, {S("K10"), S("b")}}));
    // A last row of 99 is cut to the end of the table. With row 0 now included, K1 moves to the
    // top.
    SortRowsByColumn(rows, 1, 0, 99);
    EXPECT_EQ(rows[0], QStringList{S("K1")});
    EXPECT_EQ(rows[3], (QStringList{S("K10"), S("b")}));
    SortRowsByColumn(rows, 0, 5, 2); // nothing to sort
    EXPECT_EQ(rows.size(), 4);
}

TEST(StringLists, ResolvePercentIndexTable)
{
    TStringList list;
    list.SetCommaText(S("zero,one,two"));
    // Indexes count from 0, and spaces around the number are accepted. A text that does not start
    // with the percent sign, has no valid number or points past the end stays as it is.
    const std::pair<const char*, const char*> cases[] = {
        {"%1", "one"},  {"% 2 ", "two"}, {"%0", "zero"}, {"%3", "%3"},   {"x%1", "x%1"},
        {"%-1", "%-1"}, {"%a", "%a"},    {"%", "%"},     {" %1", " %1"},
    };
    for (const auto& [in, out] : cases) {
        String s = S(in);
        // The result is true exactly when the text was replaced.
        EXPECT_EQ(ResolvePercentIndex(&list, s), S(in) != S(out)) << in;
        EXPECT_EQ(s, S(out)) << in;
    }
    String s = S("%1");
    EXPECT_FALSE(ResolvePercentIndex(nullptr, s));
}
