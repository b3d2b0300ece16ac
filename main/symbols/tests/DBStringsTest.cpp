/*
 * Tests the strings that list a component's symbols: ";" separates entries, "[..|..]" offers
 * alternatives, "#n" repeats and a name group gives sub names. ParseDBSectionString turns such a
 * string into parallel lists of symbols and names, and the removal calls then shrink these
 * together with an article list and a pin string. One index must therefore mean the same entry in
 * all of them, which is why the tests compare every list after a removal. The later tests start
 * from a placed symbol that looks up its own entry, by name or by pins.
 */
#include "symbols/DBStrings.h"

#include "main/symbols/tests/SymbolTestHelpers.h"
#include "model/ObjectLists.h"
#include "platform/rtl/Exceptions.h"
#include "symbols/Symbol.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace {

// "name(section/alternative)" for each entry, with the sub name after a colon when given.
QStringList Parsed(const String& AStr, bool WithNames = false)
{
    TStringList Symbols, Names;
    ParseDBSectionString(AStr, &Symbols, WithNames ? &Names : nullptr);
    QStringList R;
    for (int I = 0; I < Symbols.Count(); ++I) {
        String E = Symbols.Strings(I);
        const TObject* O = Symbols.Objects(I);
        // An entry outside brackets has a null object, so it prints without numbers; only members
        // of an or-section carry the packed pair.
        if (O)
            E += QStringLiteral("(%1/%2)").arg(DBOrSection(O)).arg(DBOrAlternative(O));
        // Names holds one string for each symbol, empty where no sub name was given: T comes out
        // as "T:".
        if (WithNames)
            E += ":" + Names.Strings(I);
        R << E;
    }
    return R;
}

} // namespace

TEST(DBStrings, ParseSymbolStrings)
{
    struct TCase {
        const char* Str;
        bool Names;
        QStringList Expected;
    };
    // ";" binds tighter than "|", so in "[B|C;D]" C and D share alternative 2. Repeating a bracket
    // opens a new or-section for each copy, and the numbering runs on through the string: [A] is
    // section 1, the two copies of [B] are 2 and 3. With "++" the sub name counts up (X1, X2);
    // without it each entry of the group gets the same name.
    const TCase Cases[] = {
        {"A;[B|C;D];E", false, {"A", "B(1/1)", "C(1/2)", "D(1/2)", "E"}},
        {"[K1;K2]#2", false, {"K1(1/1)", "K2(1/1)", "K1(2/1)", "K2(2/1)"}},
        {"++X1(R;R)", true, {"R:X1", "R:X2"}},
        {"Q(R;S);T", true, {"R:Q", "S:Q", "T:"}},
        {"NO#3", false, {"NO", "NO", "NO"}},
        {"#3", false, {"#3"}},            // the marker may not be the first character
        {"A);B", false, {"A", "B"}},      // ")" without a name group is dropped
        {" (A;B)", true, {"A: ", "B: "}}, // a blank text opens no group
        {"[A]#1;[B]#2", false, {"A(1/1)", "B(2/1)", "B(3/1)"}}, // a count below 2 only goes
        {"NO#x;C", false, {"C"}},                               // a count that is no number
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Str);
        EXPECT_EQ(Parsed(C.Str, C.Names), C.Expected);
    }
}

TEST(DBStrings, UnboundedStringsAreRefused)
{
    // The limit holds for the whole list, not for one count: "A;NO#65535" would give 1 + 65535 =
    // 65536 entries and is refused, while "NO#65535" alone just fits.
    for (const char* S : {"NO#999999999", "[A;B]#999999999", "A;NO#65535"}) {
        SCOPED_TRACE(S);
        TStringList Symbols, Names;
        // The old entry shows that a refused string still empties the list; a caller can't count
        // on its former content after the error.
        Symbols.Add("old");
        try {
            ParseDBSectionString(S, &Symbols, &Names);
            FAIL() << "no error";
        } catch (const EConvertError& E) {
            EXPECT_TRUE(E.Message().contains(S)) << E.Message().toStdString();
        }
        EXPECT_EQ(Symbols.Count(), 0);
    }
    TStringList Symbols;
    ParseDBSectionString("NO#65535", &Symbols, nullptr);
    EXPECT_EQ(Symbols.Count(), 65535);
}

TEST(DBStrings, SectionsAndSearch)
{
    // Sections count from 1 here. The quotes keep their comma inside one pin name, so section 2
    // yields two pins and not three. The caller owns the returned list.
    std::unique_ptr<TNameStringList> Items(
        GetDBStringSectionList("1,2;'3,4',5", 2, nullptr, false));
    ASSERT_NE(Items, nullptr);
    ASSERT_EQ(Items->Count(), 2);
    EXPECT_EQ(Items->Strings(0), "3,4");
    EXPECT_EQ(Items->Strings(1), "5");

    // Repeats inside repeats: 40,000 pins are read, 8,000,000 are refused by name.
    std::unique_ptr<TNameStringList> Many(GetDBStringSectionList("X#200*#200", 1, nullptr, false));
    ASSERT_NE(Many, nullptr);
    EXPECT_EQ(Many->Count(), 40000);
    EXPECT_EQ(Many->Strings(39999), "X*");
    try {
        delete GetDBStringSectionList("X#200*#200*#200", 1, nullptr, false);
        ADD_FAILURE() << "no error";
    } catch (const EConvertError& E) {
        EXPECT_TRUE(E.Message().contains("X#200*#200*#200")) << E.Message().toStdString();
    }

    struct TSimple {
        const char* S;
        bool Simple;
    };
    // A "#" in first place is part of the name and no repeat marker, as with "#3" in the parser
    // test.
    for (const TSimple& C : {TSimple{"#K1", true}, TSimple{"K1#2", false}, TSimple{"A;B", false},
                             TSimple{"A|B", false}}) {
        SCOPED_TRACE(C.S);
        EXPECT_EQ(IsSimpleDBString(C.S), C.Simple);
    }

    // The search ignores the folder, the extension, letter case and the numbers behind "?" and the
    // section sign, so X?1 finds x with number 2. The result counts from 1, and -1 means not
    // found.
    EXPECT_EQ(FindDBStringSectionIndex("/lib/X?1.sym", QStringLiteral("x\u00A72;Y")), 1);
    EXPECT_EQ(FindDBStringSectionIndex("X?1", "Y;Z"), -1);
    // Brackets do not nest the count: A is 1, B is 2 and C is 3.
    EXPECT_EQ(FindDBStringSectionIndex("C", "A;[B|C;D]"), 3);

    String Item;
    EXPECT_TRUE(GetDBStringSection("A;;[B|C]", 3, Item));
    EXPECT_EQ(Item, "C");
    EXPECT_FALSE(GetDBStringSection("A;;[B|C]", 4, Item));
    EXPECT_FALSE(GetDBStringSection(" ", 1, Item));

    TStringList Parts;
    // Blanks around a part are trimmed and the empty middle part counts, but the closing ";" adds
    // no fourth part.
    SplitDBStringSections(" a ;;b;", &Parts);
    EXPECT_EQ(Parts.Count(), 3);
    EXPECT_EQ(Parts.Strings(0), "a");
    EXPECT_EQ(Parts.Strings(1), "");
    // Zero stands both for a missing section sign and for a suffix that is no number, so the
    // result can't tell the two apart.
    EXPECT_EQ(GetSectionNumberSuffix(QStringLiteral("K\u00A712")), 12);
    EXPECT_EQ(GetSectionNumberSuffix(QStringLiteral("K\u00A7x")), 0);
    EXPECT_EQ(GetSectionNumberSuffix("K"), 0);
}

TEST(DBStrings, ChoosingAnAlternative)
{
    TStringList Symbols, Names, Articles;
    // The flat positions are A 0, B 1, C 2, D 3, E 4, and the removal below takes such a position,
    // counted from 0. B and C form alternative 1, D alternative 2.
    ParseDBSectionString("A;[B;C|D];E", &Symbols, &Names);
    for (const char* A : {"a", "b", "c", "d", "e"})
        Articles.Add(A);
    String Pins = "1;2;3;4;5";
    TRemovedSection Removed;
    // Taking B (alternative 1): C becomes a plain entry, D goes.
    RemoveDBStringSectionItem(1, Pins, "", &Removed, &Names, &Symbols, &Articles);
    EXPECT_EQ(Symbols.Text(), "A\r\nC\r\nE\r\n");
    // A null object makes C a plain entry; with its old pair it would still count as a member of
    // an or-section.
    EXPECT_EQ(Symbols.Objects(1), nullptr);
    EXPECT_EQ(Names.Count(), 3);
    EXPECT_EQ(Articles.Text(), "a\r\nc\r\ne\r\n"); // the articles follow
    EXPECT_EQ(Pins, "1;3;5");
    // Only the pins of the chosen entry are reported. Those of the dropped D, "4", vanish from
    // Pins without being recorded here.
    EXPECT_EQ(Removed.PinNames, "2");

    // A cable that keeps pins stays, with the pins left over.
    RemoveDBStringSectionItem(2, Pins, "7,8", &Removed, &Names, &Symbols, &Articles);
    // Position 2 is now E. Because "7,8" is left over, the entry stays and its pins "5" are
    // replaced.
    EXPECT_EQ(Symbols.Count(), 3);
    EXPECT_EQ(Pins, "1;3;7,8");
    RemoveDBStringSectionItem(3, Pins, "", &Removed, &Names, &Symbols, &Articles); // no entry
    EXPECT_EQ(Symbols.Count(), 3);
}

TEST(DBStrings, ChoosingAnAlternativeOfMany)
{
    // Taking B: its partner X stays as a plain entry, every other alternative leaves with its
    // pins and articles, the entries around the or-section stay.
    TStringList Symbols, Names, Articles;
    // Positions: A 0, B 1, X 2, C 3, Y 4, D 5, Z 6, E 7. Taking B removes it and the four entries
    // of the other two alternatives, so 8 - 1 - 4 = 3 remain.
    ParseDBSectionString("A;[B;X|C;Y|D;Z];E", &Symbols, &Names);
    for (const char* A : {"a", "b", "x", "c", "y", "d", "z", "e"})
        Articles.Add(A);
    String Pins = "1;2;3;4;5;6;7;8";
    TRemovedSection Removed;
    RemoveDBStringSectionItem(1, Pins, "", &Removed, &Names, &Symbols, &Articles);
    EXPECT_EQ(Symbols.Text(), "A\r\nX\r\nE\r\n");
    EXPECT_EQ(Symbols.Objects(1), nullptr);
    EXPECT_EQ(Names.Count(), 3);
    EXPECT_EQ(Articles.Text(), "a\r\nx\r\ne\r\n");
    EXPECT_EQ(Pins, "1;3;8");
    EXPECT_EQ(Removed.PinNames, "2");
}

namespace {

// A placed symbol of the library symbol "/lib/k1.sym" with pins of these names.
std::unique_ptr<TGdrSymbol> K1(const QStringList& APins)
{
    std::vector<symtest::TPinSpec> Pins;
    for (int I = 0; I < APins.size(); ++I)
        Pins.push_back({{I * 2500, 0, 0}, APins[I]});
    return std::make_unique<TGdrSymbol>(symtest::MakeLibType("/lib/k1.sym", st_Relay, Pins), true,
                                        false);
}

// A component string in its parsed form. Each article is named after the starting position of its
// entry, so after a removal "B/art2" still shows where the entry came from and that the lists
// moved together.
struct TComponent {
    TStringList Symbols, Names, Articles;
    explicit TComponent(const String& AStr)
    {
        ParseDBSectionString(AStr, &Symbols, &Names);
        for (int I = 0; I < Symbols.Count(); ++I)
            Articles.Add(QStringLiteral("art%1").arg(I));
    }
    QStringList Entries() const
    {
        QStringList R;
        for (int I = 0; I < Symbols.Count(); ++I)
            R << Symbols.Strings(I) + "/" + Articles.Strings(I);
        return R;
    }
};

} // namespace

TEST(DBStrings, SymbolFindsItsEntryByName)
{
    std::unique_ptr<TGdrSymbol> S = K1({"1", "2"});
    // Starts at a value that no call below returns, so a state of 0 or 2 must have been written by
    // the call.
    Integer State = -1;
    String Pins;
    TRemovedSection Removed;
    {
        // The number behind the section sign is the state of the entry; the name before it is what
        // has to match.
        TComponent C(QStringLiteral("A;K1\u00A72;B"));
        EXPECT_TRUE(S->RemoveDBStringSection(false, false, false, &C.Symbols, &C.Names, Pins, State,
                                             &Removed, &C.Articles));
        EXPECT_EQ(C.Entries(), (QStringList{"A/art0", "B/art2"}));
        EXPECT_EQ(State, 2);
        EXPECT_EQ(S->State(), 2); // the symbol takes the entry's state
    }
    {
        // Offered in two alternatives: each gives up its first K1, the articles follow.
        TComponent C("[K1|K1;X]");
        // Start: K1/art0 in alternative 1, K1/art1 and X/art2 in alternative 2. Both K1 go, which
        // leaves X.
        EXPECT_TRUE(S->RemoveDBStringSection(false, false, false, &C.Symbols, &C.Names, Pins, State,
                                             &Removed, &C.Articles));
        EXPECT_EQ(C.Entries(), (QStringList{"X/art2"}));
    }
    {
        // One alternative: it is chosen, the other goes.
        TComponent C("[K1;Y|Z]");
        EXPECT_TRUE(S->RemoveDBStringSection(false, false, false, &C.Symbols, &C.Names, Pins, State,
                                             &Removed, &C.Articles));
        EXPECT_EQ(C.Entries(), (QStringList{"Y/art1"}));
        EXPECT_EQ(C.Symbols.Objects(0), nullptr);
    }
    {
        TComponent C("A;B");
        EXPECT_FALSE(S->RemoveDBStringSection(false, false, false, &C.Symbols, &C.Names, Pins,
                                              State, &Removed, &C.Articles));
        // A failed search still writes the state, as 0, but leaves the lists alone.
        EXPECT_EQ(State, 0);
        EXPECT_EQ(C.Symbols.Count(), 2);
    }
}

TEST(DBStrings, SymbolFindsItsEntryByPins)
{
    std::unique_ptr<TGdrSymbol> S = K1({"3", "4"});
    Integer State = -1;
    TRemovedSection Removed;
    {
        TComponent C("K1;K1;B");
        String Pins = "1,2;3,4;9";
        // The third flag asks for matching pins. The symbol has pins 3 and 4, so the first K1 is
        // passed over although its name fits, and the second one goes with its pins.
        EXPECT_TRUE(S->RemoveDBStringSection(false, false, true, &C.Symbols, &C.Names, Pins, State,
                                             &Removed, &C.Articles));
        EXPECT_EQ(C.Entries(), (QStringList{"K1/art0", "B/art2"}));
        EXPECT_EQ(Pins, "1,2;9");
        EXPECT_EQ(Removed.PinNames, "3,4");
    }
    {
        // No pin match: only a full match counts, or the first entry whose pin count fits.
        TComponent C("K1;K1");
        String Pins = "1;5,6";
        EXPECT_FALSE(S->RemoveDBStringSection(false, false, true, &C.Symbols, &C.Names, Pins, State,
                                              &Removed, &C.Articles));
        EXPECT_EQ(C.Symbols.Count(), 2);
        // Without the flag the pin count is enough: the symbol has two pins, the first entry one
        // ("1") and the second two ("5,6"), so the second is taken.
        EXPECT_TRUE(S->RemoveDBStringSection(false, false, false, &C.Symbols, &C.Names, Pins, State,
                                             &Removed, &C.Articles));
        EXPECT_EQ(C.Entries(), (QStringList{"K1/art0"}));
        EXPECT_EQ(Pins, "1");
    }
}
