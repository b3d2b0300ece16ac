#include "foundation/DBStrings.h"

#include "platform/rtl/Exceptions.h"

#include <QStringList>

#include <gtest/gtest.h>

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
        if (O)
            E += QStringLiteral("(%1/%2)").arg(DBOrSection(O)).arg(DBOrAlternative(O));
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
    for (const char* S : {"NO#999999999", "[A;B]#999999999", "A;NO#65535"}) {
        SCOPED_TRACE(S);
        TStringList Symbols, Names;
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

TEST(DBStrings, ChoosingAnAlternative)
{
    TStringList Symbols, Names, Articles;
    ParseDBSectionString("A;[B;C|D];E", &Symbols, &Names);
    for (const char* A : {"a", "b", "c", "d", "e"})
        Articles.Add(A);
    String Pins = "1;2;3;4;5";
    TRemovedSection Removed;
    // Taking B (alternative 1): C becomes a plain entry, D goes.
    RemoveDBStringSectionItem(1, Pins, "", &Removed, &Names, &Symbols, &Articles);
    EXPECT_EQ(Symbols.Text(), "A\r\nC\r\nE\r\n");
    EXPECT_EQ(Symbols.Objects(1), nullptr);
    EXPECT_EQ(Names.Count(), 3);
    EXPECT_EQ(Articles.Text(), "a\r\nc\r\ne\r\n"); // the articles follow
    EXPECT_EQ(Pins, "1;3;5");
    EXPECT_EQ(Removed.PinNames, "2");

    // A cable that keeps pins stays, with the pins left over.
    RemoveDBStringSectionItem(2, Pins, "7,8", &Removed, &Names, &Symbols, &Articles);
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
