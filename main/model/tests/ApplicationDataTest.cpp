/*
 * Checks how TApplicationData reads, edits and compares ini-like text held as a list of lines.
 * Each test fills a list with raw lines, calls the methods on it and compares either the values
 * read or the whole list, so that misplaced or leftover lines show up as well.
 */
#include "model/ApplicationData.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

namespace {

struct Data : TApplicationData {
    explicit Data(const QStringList& ALines)
    {
        for (const QString& S : ALines)
            Add(S);
    }
};

// Gives a plain list that EXPECT_EQ can compare in one step, order included.
QStringList Lines(const TStrings& L)
{
    QStringList R;
    for (int I = 0; I < L.Count(); ++I)
        R << L.Strings(I);
    return R;
}

} // namespace

TEST(ApplicationData, ReadsValuesAsStored)
{
    const Data D({"[TagValues]", "Tag=", "Lead= A ", "Int=12x", "Hex=$10", "Yes=Yes", "One=1",
                  "Minus=-1", "True=True", "No=No", "Bad=abc", "[Next]", "Tag=2"});
    // An empty value counts as absent and yields the default; the "Tag=2" under [Next] must not be
    // picked up instead.
    EXPECT_EQ(D.ReadString("[TagValues]", "Tag", "d"), "d");
    // The blank after the equals sign is kept, the one at the end of the line is dropped.
    EXPECT_EQ(D.ReadString("[TagValues]", "Lead", "d"), " A");
    // Section names are found regardless of case, key names are not.
    EXPECT_TRUE(D.SectionExists("[tagvalues]"));
    EXPECT_FALSE(D.KeyExists("[TagValues]", "tag"));
    // The whole text has to be a number: "12x" gives the default, not 12.
    EXPECT_EQ(D.ReadInteger("[TagValues]", "Int", 7), 7);
    EXPECT_EQ(D.ReadInteger("[TagValues]", "Hex", 7), 16);
    for (const char* Key : {"Yes", "One", "Minus", "True"}) {
        SCOPED_TRACE(Key);
        EXPECT_TRUE(D.ReadBoolean("[TagValues]", Key, false));
    }
    EXPECT_FALSE(D.ReadBoolean("[TagValues]", "No", true));
    // Asked with both defaults, since one alone could not tell a returned default from a fixed
    // answer.
    EXPECT_TRUE(D.ReadBoolean("[TagValues]", "Bad", true));
    EXPECT_FALSE(D.ReadBoolean("[TagValues]", "Bad", false));
}

TEST(ApplicationData, SectionEndsAtATrimmedBracket)
{
    Data D({"[A]", "x=1", "  [B]", "y=2"});
    EXPECT_FALSE(D.KeyExists("[A]", "y"));
    D.WriteString("[A]", "z", "3");
    // The new key lands at the end of [A], ahead of the indented head, which keeps its blanks.
    EXPECT_EQ(Lines(D), (QStringList{"[A]", "x=1", "z=3", "  [B]", "y=2"}));
}

TEST(ApplicationData, WriteSectionReplacesTheLinesInPlace)
{
    struct TCase {
        const char* Name;
        QStringList Source;
        QStringList Expected;
    };
    const TCase Cases[] = {
        {"two over four", {"n1=1", "n2=2"}, {"[A]", "n1=1", "n2=2", "[B]", "b=1"}},
        {"four over two",
         {"n1=1", "n2=2", "n3=3", "n4=4"},
         {"[A]", "n1=1", "n2=2", "n3=3", "n4=4", "[B]", "b=1"}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        // The two-line source meets a body of four lines, one of them blank, and the four-line
        // source a body of two, so the section has to shrink once and grow once without disturbing
        // [B].
        Data D = C.Source.size() == 2 ? Data({"[A]", "a=1", "", "c=3", "d=4", "[B]", "b=1"})
                                      : Data({"[A]", "a=1", "b=2", "[B]", "b=1"});
        const Data Source(C.Source);
        D.WriteSection("[A]", &Source);
        EXPECT_EQ(Lines(D), C.Expected);
    }
    Data Last({"[A]", "a=1", "b=2", "c=3"});
    const Data One({"x=1"});
    Last.WriteSection("[A]", &One);
    // A section that does not exist yet is appended with its head.
    Last.WriteSection("[New]", &One);
    EXPECT_EQ(Lines(Last), (QStringList{"[A]", "x=1", "[New]", "x=1"}));
}

TEST(ApplicationData, KeysAndSections)
{
    Data D({"[A]", "k=v", "=x", "nokey", " s = 1 ", "j=v", "[B", "[C]", "c=1"});
    TStringList Sec;
    Sec.Add("stale");
    D.ReadSection("[A]", &Sec);
    // The old content is cleared, lines without a key or an equals sign are skipped, and the rest
    // are trimmed at both ends.
    EXPECT_EQ(Lines(Sec), (QStringList{"k=v", "s = 1", "j=v"}));

    TStringList* Names = nullptr;
    EXPECT_TRUE(D.SectionValueUsed("[A]", "v", Names));
    ASSERT_NE(Names, nullptr);
    EXPECT_EQ(Lines(*Names), (QStringList{"k", "j"}));
    // The list is created by the call and freed by the caller; a search without a hit sets the
    // pointer to null.
    delete Names;
    EXPECT_FALSE(D.SectionValueUsed("[A]", "V", Names));
    EXPECT_EQ(Names, nullptr);

    D.RenameKey("[A]", "k", "key");
    D.EraseKey("[A]", "j");
    // Renaming a key that is not there just has to pass without an exception.
    D.RenameKey("[A]", "missing", "m");
    EXPECT_EQ(D.ReadString("[A]", "key", ""), "v");
    EXPECT_FALSE(D.KeyExists("[A]", "j"));

    // "[B" is no section head for erasing, so it goes with [A].
    D.EraseSection("[A]");
    EXPECT_EQ(Lines(D), (QStringList{"[C]", "c=1"}));
    D.EraseSection("[C]");
    EXPECT_EQ(D.Count(), 0);
}

TEST(ApplicationData, WritesBooleansAndComparesWithCase)
{
    TApplicationData D;
    D.WriteBoolean("[A]", "on", true);
    D.WriteBoolean("[A]", "off", false);
    EXPECT_EQ(Lines(D), (QStringList{"[A]", "on=-1", "off=0"}));
    Data Same({"[A]", "on=-1", "off=0"});
    // Comparison is by exact text, so "[a]" differs here although a section lookup would accept
    // it.
    Data Other({"[a]", "on=-1", "off=0"});
    EXPECT_TRUE(D.CompareData(&Same));
    EXPECT_FALSE(D.CompareData(&Other));
    EXPECT_FALSE(D.CompareData(nullptr));
    EXPECT_TRUE(TApplicationData::IsSection(" [X] "));
    EXPECT_FALSE(TApplicationData::IsSection("[X"));
}
