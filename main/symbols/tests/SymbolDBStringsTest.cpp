#include "foundation/DBStrings.h"

#include "main/symbols/tests/SymbolTestHelpers.h"
#include "model/ObjectLists.h"
#include "platform/rtl/Exceptions.h"
#include "symbols/Symbol.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

TEST(DBStrings, SectionsAndSearch)
{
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
    for (const TSimple& C : {TSimple{"#K1", true}, TSimple{"K1#2", false}, TSimple{"A;B", false},
                             TSimple{"A|B", false}}) {
        SCOPED_TRACE(C.S);
        EXPECT_EQ(IsSimpleDBString(C.S), C.Simple);
    }

    EXPECT_EQ(FindDBStringSectionIndex("/lib/X?1.sym", QStringLiteral("x\u00A72;Y")), 1);
    EXPECT_EQ(FindDBStringSectionIndex("X?1", "Y;Z"), -1);
    EXPECT_EQ(FindDBStringSectionIndex("C", "A;[B|C;D]"), 3);

    String Item;
    EXPECT_TRUE(GetDBStringSection("A;;[B|C]", 3, Item));
    EXPECT_EQ(Item, "C");
    EXPECT_FALSE(GetDBStringSection("A;;[B|C]", 4, Item));
    EXPECT_FALSE(GetDBStringSection(" ", 1, Item));

    TStringList Parts;
    SplitDBStringSections(" a ;;b;", &Parts);
    EXPECT_EQ(Parts.Count(), 3);
    EXPECT_EQ(Parts.Strings(0), "a");
    EXPECT_EQ(Parts.Strings(1), "");
    EXPECT_EQ(GetSectionNumberSuffix(QStringLiteral("K\u00A712")), 12);
    EXPECT_EQ(GetSectionNumberSuffix(QStringLiteral("K\u00A7x")), 0);
    EXPECT_EQ(GetSectionNumberSuffix("K"), 0);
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
    Integer State = -1;
    String Pins;
    TRemovedSection Removed;
    {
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
        EXPECT_TRUE(S->RemoveDBStringSection(false, false, false, &C.Symbols, &C.Names, Pins, State,
                                             &Removed, &C.Articles));
        EXPECT_EQ(C.Entries(), (QStringList{"K1/art0"}));
        EXPECT_EQ(Pins, "1");
    }
}
