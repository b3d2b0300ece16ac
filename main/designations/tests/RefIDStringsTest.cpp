/*
 * Checks how designation texts are composed from aspects, name and sub-name, and how they are
 * taken apart again. An order string steers the composing: F and L place function and location, N
 * places the product together with the name, and ^ puts a mark between parts. The same table runs
 * through TRefIDStringBuilder and TRefIDUtils::PackString, so the two paths have to agree. Further
 * tests cover separators read from the global settings, the prefix syntax with its text form, and
 * adding a missing name prefix.
 */
#include "designations/RefIDStrings.h"

#include "designations/tests/ProjectTestSupport.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

namespace {

QString Q(const char* AText)
{
    return QString::fromUtf8(AText);
}

// Fills the array in the order function, location, product; an empty string stands for an aspect
// that is not there.
TAspectArray<String> Aspects(const char* F, const char* L, const char* N)
{
    return {Q(F), Q(L), Q(N)};
}

} // namespace

TEST(RefIDStringsTest, BuilderComposesByTheOrderString)
{
    struct TCase {
        TObjectType Type;
        TAspectArray<String> Aspects;
        const char* Name;
        const char* SubName;
        const char* Order;
        bool DotOverride;
        const char* Expected;
    };
    // In the first row F gives =G1, L gives +A1 and N gives -Q1 followed by -K1, whose hyphen
    // turns into a dot because a product stands before it: =G1+A1-Q1.K1. An empty order works like
    // FLN. A signal is set off by a semicolon after a designation and by nothing without one, and
    // its sub-name follows a colon where a symbol's follows a dot.
    const TCase cases[] = {
        {ot_Symbol, Aspects("=G1", "+A1", "-Q1"), "-K1", "", "FLN", true, "=G1+A1-Q1.K1"},
        {ot_Symbol, Aspects("=G1", "+A1", "-Q1"), "-K1", "", "F^L^N", true, "=G1^+A1^-Q1.K1"},
        {ot_Symbol, Aspects("=G1", "+A1", "-Q1"), "-K1", "", "FLN", false, "=G1+A1-Q1-K1"},
        // No product: the name keeps its prefix.
        {ot_Symbol, Aspects("=G1", "+A1", ""), "-K1", "", "FLN", true, "=G1+A1-K1"},
        {ot_Symbol, Aspects("=G1", "+A1", ""), "-K1", "", "NFL", true, "-K1=G1+A1"},
        {ot_Symbol, Aspects("=G1", "+A1", ""), "-K1", "", "", false, "=G1+A1-K1"},
        {ot_Signal, Aspects("=G1", "+A1", ""), "SIG", "", "FLN", false, "=G1+A1;SIG"},
        {ot_Signal, Aspects("", "", ""), "SIG", "2", "FLN", false, "SIG:2"},
        {ot_Symbol, Aspects("", "", ""), "-K1", "2", "FLN", false, "-K1.2"},
        // Leading and repeated marks collapse, the trailing one goes; unknown letters are ignored.
        {ot_Symbol, Aspects("=G1", "+A1", ""), "", "", "^F^^L^", false, "=G1^+A1"},
        {ot_Symbol, Aspects("=G1", "+A1", ""), "", "", "FxLy", false, "=G1+A1"},
        {ot_Symbol, Aspects("=G1", "", ""), "-K1", "", "F^L^N", false, "=G1^-K1"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Expected << " (order \"" << c.Order << "\")");
        TRefIDStringBuilder b;
        b.SetObjectType(c.Type);
        b.SetAspects(c.Aspects);
        b.SetComponentName(Q(c.Name));
        b.SetSubName(Q(c.SubName));
        b.SetOrderString(Q(c.Order));
        b.SetOverridePrefixOnCompNameWithDot(c.DotOverride);
        EXPECT_EQ(b.ToString(), Q(c.Expected)) << c.Order << " " << c.Name;
        // PackString takes the dot choice from the syntax, where the builder has a flag of its
        // own, so the syntax is made from the same column of the table.
        EXPECT_EQ(TRefIDUtils::PackString(
                      c.Type, c.Aspects,
                      [&] {
                          TRefIDSyntax s;
                          s.SetDotIsPrefix(c.DotOverride);
                          return s;
                      }(),
                      Q(c.Name), Q(c.SubName), Q(c.Order)),
                  Q(c.Expected));
    }
}

TEST(RefIDStringsTest, BuilderOptionsAndClear)
{
    TRefIDStringBuilder b;
    b.SetAspects(Aspects("=G1", "+A1", "-Q1"));
    b.SetComponentName(QStringLiteral("-K1"));
    b.SetSubName(QStringLiteral("3"));

    // Adding to the listed aspects alone does not restrict; writing the set does.
    b.IncludeAspect(asLocation);
    EXPECT_EQ(b.ToString(), QStringLiteral("=G1+A1-Q1-K1.3"));
    b.SetIncludedAspects(TAspectKindSet{asLocation});
    // Function and product drop out, but the name is no aspect and stays whatever the set holds.
    EXPECT_EQ(b.ToString(), QStringLiteral("+A1-K1.3"));
    b.IncludeAllAspects();
    EXPECT_EQ(b.ToString(), QStringLiteral("=G1+A1-Q1-K1.3"));
    EXPECT_EQ(b.IncludedAspects(), TAspect::AllAspectKindsSet());

    // The dot replaces the name's prefix only while the product is shown.
    b.SetOverridePrefixOnCompNameWithDot(true);
    b.SetIncludedAspects(TAspectKindSet{asFunction});
    EXPECT_EQ(b.ToString(), QStringLiteral("=G1-K1.3"));
    b.IncludeAllAspects();
    b.SetOmitSubName(true);
    EXPECT_EQ(b.ToString(), QStringLiteral("=G1+A1-Q1.K1"));
    b.SetOmitName(true);
    EXPECT_EQ(b.ToString(), QStringLiteral("=G1+A1-Q1"));

    // Clear drops the aspects, name and sub-name and switches OmitName off, so a reused builder
    // has to be given these again, but not the dot choice.
    b.Clear();
    EXPECT_EQ(b.ToString(), QString());
    EXPECT_EQ(b.OrderString(), QStringLiteral("FLN"));
    EXPECT_TRUE(b.OverridePrefixOnCompNameWithDot()); // kept by Clear
    EXPECT_FALSE(b.OmitName());
    EXPECT_EQ(b.ObjectType(), ot_Symbol);

    QChar prefix;
    // Succeeds just when the text starts with a prefix character; a leading letter or an empty
    // text gives false.
    EXPECT_TRUE(TRefIDStringBuilder::TryGetPrefix(QStringLiteral(".K1"), prefix));
    EXPECT_EQ(prefix, u'.');
    EXPECT_FALSE(TRefIDStringBuilder::TryGetPrefix(QStringLiteral("K1"), prefix));
    EXPECT_FALSE(TRefIDStringBuilder::TryGetPrefix(QString(), prefix));
    String name = QStringLiteral("=K1");
    // Replaces a prefix that is there but adds none: =K1 becomes .K1, while K1 stays as it is.
    TRefIDStringBuilder::ChangePrefix(name, u'.');
    EXPECT_EQ(name, QStringLiteral(".K1"));
    name = QStringLiteral("K1");
    TRefIDStringBuilder::ChangePrefix(name, u'.');
    EXPECT_EQ(name, QStringLiteral("K1"));
    // A blank sub-name counts as none, so no separator is written; one with other text keeps its
    // leading space, as the signal below shows.
    EXPECT_EQ(TRefIDUtils::PackNameAndSubname(ot_Symbol, QStringLiteral("K1"), QStringLiteral(" ")),
              QStringLiteral("K1"));
    EXPECT_EQ(TRefIDUtils::PackNameAndSubname(ot_Signal, QStringLiteral("S"), QStringLiteral(" 2")),
              QStringLiteral("S: 2"));
}

using RefIDStringsSettingsTest = SettingsTest;

TEST_F(RefIDStringsSettingsTest, SeparatorsComeFromTheSettings)
{
    // Suppressing removes the dot inside an aspect as well as the one before the sub-name:
    // +A1.2-K1.3 becomes +A12-K13.
    Defs()->SetSuppressDisplayOfDotInRefID(true);
    TRefIDStringBuilder b;
    b.SetAspects(Aspects("", "+A1.2", ""));
    b.SetComponentName(QStringLiteral("-K1"));
    b.SetSubName(QStringLiteral("3"));
    EXPECT_EQ(b.ToString(), QStringLiteral("+A12-K13"));

    // The builder is not told of these changes, yet its next text uses them: the separators are
    // looked up when the text is made, not when the builder is.
    Defs()->SetSuppressDisplayOfDotInRefID(false);
    Defs()->SetSubNamePreText(u'/');
    Defs()->SetSignalPreText(u'#');
    EXPECT_EQ(b.ToString(), QStringLiteral("+A1.2-K1/3"));
    // As a signal the name follows the # and keeps its own hyphen; the empty sub-name brings no
    // slash.
    b.SetObjectType(ot_Signal);
    b.SetSubName(QString());
    EXPECT_EQ(b.ToString(), QStringLiteral("+A1.2#-K1"));
}

TEST(RefIDStringsTest, UnpackString)
{
    struct TCase {
        const char* Text;
        bool Signal;
        bool DotSeparates;
        TAspectArray<String> Aspects;
        const char* Name;
        bool HasRefIDs;
    };
    // For a symbol the last hyphen part is the name, and an earlier one is the product:
    // =G1=G2+A1-Q1-K1 gives product -Q1 and name -K1. When the dot separates, +A1-Q1.K1 splits at
    // it and the name gets its hyphen back; otherwise -Q1.K1 is all name. A signal's name starts
    // after the semicolon, so =G1+A1 without one is a name with no aspects.
    const TCase cases[] = {
        {"=G1+A1-K1", false, false, Aspects("=G1", "+A1", ""), "-K1", true},
        {"=G1=G2+A1-Q1-K1", false, false, Aspects("=G1=G2", "+A1", "-Q1"), "-K1", true},
        {"+A1-Q1.K1", false, true, Aspects("", "+A1", "-Q1"), "-K1", true},
        {"+A1-Q1.K1", false, false, Aspects("", "+A1", ""), "-Q1.K1", true},
        {"+A1=G1", false, false, Aspects("=G1", "+A1", ""), "", true},
        {"=G1=G2", false, false, Aspects("=G1=G2", "", ""), "", true},
        {"K1", false, false, Aspects("", "", ""), "K1", false},
        {"", false, false, Aspects("", "", ""), "", false},
        {"-K1", false, false, Aspects("", "", ""), "-K1", false},
        {"=G1 +A1 ", false, false, Aspects("=G1", "+A1", ""), "", true},
        {"=G1+A1;SIG", true, false, Aspects("=G1", "+A1", ""), "SIG", true},
        {"=G1+A1-Q1;SIG", true, false, Aspects("=G1", "+A1", "-Q1"), "SIG", true},
        {"=G1+A1", true, false, Aspects("", "", ""), "=G1+A1", false},
    };
    for (const TCase& c : cases) {
        // Filled with old text, so that an element the call left unwritten would show; even an
        // empty input has to clear all three and the name.
        TAspectArray<String> aspects{QStringLiteral("old"), QStringLiteral("old"),
                                     QStringLiteral("old")};
        String name = QStringLiteral("old");
        const TUnpackStatus status =
            TRefIDUtils::UnpackString(Q(c.Text), c.Signal, aspects, name, c.DotSeparates);
        EXPECT_EQ(aspects, c.Aspects) << c.Text;
        EXPECT_EQ(name, Q(c.Name)) << c.Text;
        EXPECT_EQ(status.Contains(usHasRefIDs), c.HasRefIDs) << c.Text;
    }
}

TEST(RefIDStringsTest, PackStringOfANameRecord)
{
    TNameStrRec name;
    // The record holds the designation as one ready text beside the name, so the name can go
    // before it or after it but not into it.
    name.Make(QStringLiteral("=G1+A1"), QStringLiteral("-K1"));
    const TRefIDSyntax syntax;
    // The function stays in front of the location although L comes first, since the ready
    // designation text is not rearranged.
    EXPECT_EQ(TRefIDUtils::PackString(ot_Symbol, name, false, syntax, QStringLiteral("LFN")),
              QStringLiteral("=G1+A1-K1"));
    EXPECT_EQ(TRefIDUtils::PackString(ot_Symbol, name, false, syntax, QStringLiteral("nfl")),
              QStringLiteral("-K1=G1+A1"));
    // The dot needs both this argument and a syntax in which the dot is a prefix; the noDot call
    // below passes true as well and still gets the hyphen.
    EXPECT_EQ(TRefIDUtils::PackString(ot_Symbol, name, true, syntax, QStringLiteral("FLN")),
              QStringLiteral("=G1+A1.K1"));
    TRefIDSyntax noDot;
    noDot.SetDotIsPrefix(false);
    EXPECT_EQ(TRefIDUtils::PackString(ot_Symbol, name, true, noDot, QStringLiteral("FLN")),
              QStringLiteral("=G1+A1-K1"));
    // FNL would put the name inside the designation text. The empty order is refused here too,
    // although the overload taking an aspect array treats it like FLN.
    for (const char* order : {"FNL", ""}) {
        try {
            TRefIDUtils::PackString(ot_Symbol, name, false, syntax, Q(order));
            FAIL() << order;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("OrderString not supported.")) << order;
        }
    }
}

TEST(RefIDStringsTest, SyntaxAndItsSettingsText)
{
    const TRefIDSyntax def = DefaultRefIDSyntax();
    EXPECT_TRUE(def.DotIsPrefix());
    EXPECT_TRUE(def.LettersArePrefix);
    for (QChar c : QStringLiteral("+-.="))
        EXPECT_TRUE(def.IsPrefix(c)) << c.toLatin1();
    EXPECT_FALSE(def.IsPrefix(u'A'));
    // The low byte of 0x12B is 0x2B, the plus sign, so a test that cut the character to eight bits
    // would accept it.
    EXPECT_FALSE(def.IsPrefix(QChar(0x12B)));
    EXPECT_TRUE(def.EffectivePrefixes().test('q'));

    struct TCase {
        const char* Text;
        bool Dot;
        bool Letters;
        const char* Written;
    };
    // Order, blanks and quotes do not matter, but letter case does: DOT is an unknown word and is
    // ignored. Without both parentheses the text gives the default, which differs from (), where
    // both choices are off.
    const TCase cases[] = {
        {"(dot,letters)", true, true, "(dot,letters)"},
        {" (letters, dot) ", true, true, "(dot,letters)"},
        {"(dot)", true, false, "(dot)"},
        {"(letters)", false, true, "(letters)"},
        {"()", false, false, "()"},
        {"(\"dot\" letters)", true, true, "(dot,letters)"},
        {"(DOT,other)", false, false, "()"},
        {"dot", true, true, "(dot,letters)"}, // no parentheses: the default
        {"", true, true, "(dot,letters)"},
        {"(dot", true, true, "(dot,letters)"},
    };
    for (const TCase& c : cases) {
        TRefIDSyntax s;
        // Everything starts switched off, so a true result can come from nothing but the text or
        // the default.
        s.Prefixes.reset();
        s.LettersArePrefix = false;
        RefIDSyntaxFromString(s, Q(c.Text));
        EXPECT_EQ(s.DotIsPrefix(), c.Dot) << c.Text;
        EXPECT_EQ(s.LettersArePrefix, c.Letters) << c.Text;
        // These three stay prefixes whatever the text says.
        EXPECT_TRUE(s.IsPrefix(u'=') && s.IsPrefix(u'+') && s.IsPrefix(u'-')) << c.Text;
        EXPECT_EQ(RefIDSyntaxToString(s), Q(c.Written)) << c.Text;
    }

    // Equal when the effective prefixes and the letter choice agree.
    TRefIDSyntax a;
    TRefIDSyntax b;
    EXPECT_TRUE(a.Equals(b));
    b.SetDotIsPrefix(false);
    EXPECT_FALSE(a.Equals(b));
    b.SetDotIsPrefix(true);
    b.Prefixes.set('A');
    EXPECT_TRUE(a.Equals(b)); // the letters are prefixes anyway
    b.LettersArePrefix = false;
    EXPECT_FALSE(a.Equals(b));
}

TEST(RefIDStringsTest, EnsureNamePrefixChar)
{
    struct TCase {
        const char* Text;
        bool Inserted;
        const char* Result;
    };
    // A leading ^ is a mark and not part of the name, so the prefix goes behind it: ^K1 becomes
    // ^-K1. Blank and empty texts are returned unchanged, while a lone ^ still gets a prefix.
    // Inserting also trims: K1 between blanks becomes -K1.
    const TCase cases[] = {
        {"^K1", true, "^-K1"},   {"-K1", false, "-K1"}, {" K1 ", true, "-K1"},
        {"^-K1", false, "^-K1"}, {"  ", false, "  "},   {"", false, ""},
        {"^", true, "^-"},
    };
    for (const TCase& c : cases) {
        String text = Q(c.Text);
        EXPECT_EQ(EnsureNamePrefixChar(text, u'-'), c.Inserted) << c.Text;
        EXPECT_EQ(text, Q(c.Result)) << c.Text;
    }
}

TEST(RefIDStringsTest, IDAndDescriptionDictionary)
{
    // Starts as null: the call makes the dictionary, even when it answers false for want of any
    // aspect text, and the test has to delete it at the end.
    TIdDescrStrDictionary* d = nullptr;
    EXPECT_FALSE(TRefIDUtils::GetIDAndDescrDictionary(Aspects("", "", ""), d));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Count(), 0);
    d->SetItems(asLocation, TIdDescrStrPair::Create(QStringLiteral("+X"), QStringLiteral("x")));
    // The existing dictionary is filled further. The empty location text writes no entry, so the
    // +X put in above survives.
    EXPECT_TRUE(TRefIDUtils::GetIDAndDescrDictionary(Aspects("=G1", "", "-Q1"), d));
    EXPECT_EQ(d->Items(asFunction), TIdDescrStrPair::Create(QStringLiteral("=G1"), QString()));
    EXPECT_EQ(d->Items(asLocation).Descr, QStringLiteral("x")); // left as it was
    EXPECT_EQ(d->Items(asProduct).ID, QStringLiteral("-Q1"));
    delete d;
}
