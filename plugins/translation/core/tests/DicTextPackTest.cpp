/*
 * Checks the text functions of TDicTextPack on literal inputs: grading a text against a dictionary
 * entry, turning numbers into variables, putting numbers back, finding variables and stripping the
 * ends of a text. Larger sets of cases are tables run in a loop, with the inputs in the failure
 * message. The tests share one piece of state, the class-wide option to ignore leading and
 * trailing numbers; a scope guard switches it off again, so their order does not matter.
 */
#include "plugins/translation/core/DicTextPack.h"

#include <gtest/gtest.h>

namespace {

using namespace translation;

constexpr TLocaleID English = 1033;

// Switches the number option for one test and back.
struct TIgnoreNumbers {
    explicit TIgnoreNumbers(bool AValue) { TDicTextPack::SetIgnoreLeadingTrailingNumbers(AValue); }
    // Goes back to off, not to the value found before, so guards must not be nested: the inner one
    // would switch the option off for the rest of the outer scope.
    ~TIgnoreNumbers() { TDicTextPack::SetIgnoreLeadingTrailingNumbers(false); }
};

// One graded pair. Strip holds the remaining text, then what was cut off in front and behind: "
// Pump:" gives "Pump", "  " and ":".
struct TMatchCase {
    const char* DicText;
    const char* Text;
    bool Option;
    TMatchKind Kind;
    TStripValueRec Strip;
};

TEST(DicTextPack, GradesTextsAgainstEntries)
{
    EXPECT_FALSE(TDicTextPack::IgnoreLeadingTrailingNumbers());
    // The option only decides about numbers at the ends: "12 Pump" fits "Pump" with it on, at a
    // weaker grade and with "12 " reported as leading. A caret counts as a space inside the text
    // and vanishes in front, in neither case showing up in the stripped parts.
    const TMatchCase Cases[] = {
        {"Motor <%%1:number>", "Motor 12", false, TMatchKind::mkPerfectMatch, {"Motor 12", "", ""}},
        {"Motor <%%1:number>",
         "motor 12",
         false,
         TMatchKind::mkCaseInsensitiveMatch,
         {"motor 12", "", ""}},
        {"Motor <%%1:number>", "Motor", false, TMatchKind::mkNoMatch, {}},
        {"Motor <%%1:number>", "Motor 12x", false, TMatchKind::mkNoMatch, {}},
        {"Pump", "  Pump:", false, TMatchKind::mkPerfectMatch, {"Pump", "  ", ":"}},
        {"Pump", "12 Pump", false, TMatchKind::mkNoMatch, {}},
        {"Pump", "12 Pump", true, TMatchKind::mkRemovenNumSpecCharsMatch, {"Pump", "12 ", ""}},
        {"pump",
         "Pump 3.",
         true,
         TMatchKind::mkRemovenNumSpecCharsCaseInsensitiveMatch,
         {"Pump", "", " 3."}},
        {"(Pump)", "12 Pump", true, TMatchKind::mkNoMatch, {}},
        {"Main Switch",
         "Main^Switch",
         false,
         TMatchKind::mkRemovenCharsMatch,
         {"Main Switch", "", ""}},
        {"main switch",
         "^Main^Switch",
         false,
         TMatchKind::mkRemovenCharsCaseInsensitiveMatch,
         {"Main Switch", "", ""}},
        {"Valve", "Pump", true, TMatchKind::mkNoMatch, {}},
    };
    for (const TMatchCase& Case : Cases) {
        TIgnoreNumbers Option(Case.Option);
        // Fresh for each case, because the cases without a match expect an empty record.
        TStripValueObj Result;
        EXPECT_EQ(TDicTextPack::IsMatching(Case.DicText, Case.Text, &Result, English), Case.Kind)
            << Case.DicText << " / " << Case.Text;
        EXPECT_EQ(Result.GetRec(), Case.Strip) << Case.DicText << " / " << Case.Text;
    }
}

TEST(DicTextPack, PreparesValuesWithVariables)
{
    // A number becomes a variable only where the reference has the same number at that end, and
    // the variables are counted as they are made: "1 Motor 2" against "3 Moteur 2" keeps the 1 and
    // gives the 2 index 1. A text that is just a number, or a number joined to a word, stays as it
    // is.
    const struct {
        const char* Text;
        const char* Reference;
        const char* Prepared;
    } Cases[] = {
        {"Motor 1", "Moteur 1", "Motor <%%1:number>"},
        {"Motor 1", "Moteur 2", "Motor 1"},
        {"1 Motor 2", "1 Moteur 2", "<%%1:number> Motor <%%2:number>"},
        {"1 Motor 2", "3 Moteur 2", "1 Motor <%%1:number>"},
        {"  Motor 1: ", "Moteur 1", "Motor <%%1:number>"},
        {"12", "12", "12"},
        {"Motor1", "Moteur1", "Motor1"},
        {"", "Moteur", ""},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(TDicTextPack::PrepareValueForDictionary(Case.Text, Case.Reference),
                  String(Case.Prepared))
            << Case.Text << " / " << Case.Reference;
}

TEST(DicTextPack, FillsVariablesFromTheConcreteText)
{
    EXPECT_EQ(TDicTextPack::SetVariables("Motor <%%1:number>", "Moteur <%%1:number>", "Motor 17"),
              String("Moteur 17"));
    // The concrete text does not fit the entry, so the translation comes back with its variable
    // unfilled.
    EXPECT_EQ(TDicTextPack::SetVariables("Motor <%%1:number>", "Moteur <%%1:number>", "Motor"),
              String("Moteur <%%1:number>"));
    // Values go by index, not by place, and the type name ignores case: 12 is variable 1 and 3 is
    // variable 2.
    EXPECT_EQ(TDicTextPack::SetVariables("<%%1:number> Motor <%%2:number>",
                                         "<%%2:NUMBER>: Moteur <%%1:number>", "12 Motor 3"),
              String("3: Moteur 12"));
}

TEST(DicTextPack, RecognisesVariables)
{
    // In and out: the variable starts at 6 and is 13 characters long, so success moves the
    // position to 19. A failed check leaves it alone.
    qsizetype Position = 6;
    EXPECT_TRUE(TDicTextPack::CheckVariableAt("Motor <%%12:Number> x", "number", Position));
    EXPECT_EQ(Position, 19);
    Position = 0;
    EXPECT_FALSE(TDicTextPack::CheckVariableAt("<%%a:number>", "number", Position));
    EXPECT_FALSE(TDicTextPack::CheckVariableAt("<%%1:numbe", "number", Position));
    EXPECT_EQ(Position, 0);
    EXPECT_TRUE(TDicTextPack::BeginsWithVariable("<%%1:number> Motor"));
    EXPECT_FALSE(TDicTextPack::BeginsWithVariable(" <%%1:number> Motor"));
    EXPECT_TRUE(TDicTextPack::EndsWithVariable("Motor <%%1:number>"));
    EXPECT_FALSE(TDicTextPack::EndsWithVariable("Motor <%%1:number>."));
    EXPECT_FALSE(TDicTextPack::EndsWithVariable("Motor"));
    // A variable with an unreadable index is still found, with index -1. Starting at 3, behind its
    // opening bracket, the search reaches the next one.
    const TVariableAt Next = TDicTextPack::FindNextVariable("a <%%x:number> <%%2:number>", 1);
    EXPECT_EQ(Next.Position, 2);
    EXPECT_EQ(Next.Index, -1);
    EXPECT_EQ(Next.Length, 12);
    EXPECT_EQ(TDicTextPack::FindNextVariable("a <%%x:number> <%%2:number>", 3).Index, 2);
    EXPECT_EQ(TDicTextPack::FindNextVariable("a <%%1:numbr>", 0).Position, -1);
}

TEST(DicTextPack, ComparesDictionaryValues)
{
    EXPECT_TRUE(TDicTextPack::SameDicValue(" Moteur 1:", "Moteur <%%1:number>"));
    EXPECT_TRUE(TDicTextPack::SameDicValue("Moteur", "Moteur"));
    EXPECT_FALSE(TDicTextPack::SameDicValue("moteur", "Moteur"));
    EXPECT_FALSE(TDicTextPack::SameDicValue("Moteur 3", "Moteur"));
    TIgnoreNumbers Option(true);
    EXPECT_TRUE(TDicTextPack::SameDicValue("Moteur 3", "Moteur"));
    EXPECT_TRUE(TDicTextPack::SameDicValue("", ""));
}

TEST(DicTextPack, StripsByCharacterSets)
{
    // U+0120 has the low byte 0x20, a space, so a set lookup on the low byte alone would strip it.
    TStripped Stripped;
    // A character above 255 is no member, even where its low byte would be.
    EXPECT_EQ(TDicTextPack::GetNumAndSpecCharsStrippedValue(
                  TStripEnd::seBoth, QString::fromUtf8("§12 Pump\u0120"), Stripped),
              QString::fromUtf8("Pump\u0120"));
    EXPECT_EQ(Stripped.Leading, QString::fromUtf8("§12 "));
    // Only the end is stripped here; the tab and space in front stay part of the value.
    EXPECT_EQ(TDicTextPack::GetNormalStrippedValue(TStripEnd::seEnding, "\t Pump :\r", Stripped),
              String("\t Pump"));
    EXPECT_EQ(Stripped.Trailing, String(" :\r"));
    EXPECT_EQ(TDicTextPack::GetNormalStrippedValue(TStripEnd::seBoth, " : ", Stripped), String());
}

} // namespace
