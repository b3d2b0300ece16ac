// The text model: setters and their veto, translations, collections and their look-ups, the
// similarity and suggestion search, language names.

#include "platform/rtl/Exceptions.h"
#include "plugins/translation/core/Languages.h"
#include "plugins/translation/core/ProjectText.h"
#include "plugins/translation/core/Texts.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace translation;

namespace {

// The locale passed to the searches and look-ups below.
constexpr TLocaleID English = 1033;

// Turns a result list into its values, so that a failed comparison prints texts instead of
// pointers.
std::vector<String> Values(const std::vector<TText*>& ATexts)
{
    std::vector<String> Result;
    for (const TText* Text : ATexts)
        Result.push_back(Text->Value());
    return Result;
}

// Reads through the enumerator, the one way shared by real collections, views and selections. A
// live view is therefore evaluated anew at each call.
std::vector<String> Values(ITextCollection& ACollection)
{
    std::vector<String> Result;
    auto Enum = ACollection.GetEnumerator();
    while (Enum->MoveNext())
        Result.push_back(Enum->GetCurrent()->Value());
    return Result;
}

// Appends the values with the updating flag set, so no veto is asked and no text is marked
// modified. It returns the collection it was given, which lets a test go on with it in the same
// expression.
TTexts& Fill(TTexts& ATexts, std::initializer_list<const char*> AValues)
{
    for (const char* Value : AValues)
        ATexts.Add()->SetValue(QString::fromUtf8(Value), true);
    return ATexts;
}

} // namespace

TEST(TextModelTest, TranslationsKeepOnePairPerLanguageInFirstSetOrder)
{
    TText Text;
    // Asking for a language that was never set gives an empty string and no error.
    EXPECT_EQ(Text.Translations().GetItem(1031), String());
    Text.Translations().SetItem(1031, QStringLiteral("a"));
    Text.Translations().SetItem(1033, QString());
    Text.Translations().SetItem(1030, QStringLiteral("c"));
    // Setting a language again replaces its text but keeps its place, so 1031 stays in front.
    Text.Translations().SetItem(1031, QStringLiteral("later"));
    EXPECT_EQ(Text.Translations().Count(), 3);
    EXPECT_EQ(Text.Translations().GetItem(1031), QStringLiteral("later"));
    Text.Translations().SetItem(1031, QStringLiteral("a"));
    // The order is that of the first setting, 1031, 1033, 1030, and the empty 1033 still holds its
    // place between the commas.
    EXPECT_EQ(Text.Translations().ToString(), QStringLiteral("a,,c"));
    EXPECT_TRUE(Text.Modified());

    TText Blank;
    Blank.Translations().SetItem(1031, QStringLiteral("  "), true);
    // A translation made of blanks counts as none.
    EXPECT_FALSE(Blank.Translations().HasTranslations());
    // The flag passed as true stores the text without marking it modified, unlike the calls on the
    // first text above.
    EXPECT_FALSE(Blank.Modified());
    Blank.Translations().SetItem(1033, QStringLiteral(" x "), true);
    // The search passes over the blank 1031 and returns the next one with its blanks untouched:
    // blanks matter for the test of emptiness but are not cut off.
    EXPECT_EQ(Blank.Translations().GetFirstOneNotEmpty(), QStringLiteral(" x "));
}

TEST(TextModelTest, VetoesStopChangesButNotUpdatingSetters)
{
    TText Text;
    int Fired = 0;
    // Refuses each change it is asked about, so whatever still gets through has not asked.
    Text.OnBeforeTextModified = [](TText&, bool& ACanModify) { ACanModify = false; };
    Text.OnTextMofified = [&Fired](TText&) { ++Fired; };
    Text.SetValue(QStringLiteral("refused"));
    Text.SetDescription(QStringLiteral("refused"));
    EXPECT_EQ(Text.Value(), String());
    EXPECT_EQ(Text.Description(), String());
    // The updating flag passes by the veto, and it also leaves the modified mark and the event
    // alone.
    Text.SetValue(QStringLiteral("stored"), true);
    EXPECT_EQ(Text.Value(), QStringLiteral("stored"));
    EXPECT_FALSE(Text.Modified());
    EXPECT_EQ(Fired, 0);

    // Translations do not ask the text's veto, only their own.
    Text.Translations().SetItem(1031, QStringLiteral("x"));
    EXPECT_TRUE(Text.Modified());
    EXPECT_EQ(Fired, 1);
    // This veto belongs to the translations and is separate from the one on the text.
    Text.Translations().OnSetItem = [](bool& ACanSet, TLangID, const String&) { ACanSet = false; };
    Text.Translations().SetItem(1031, QStringLiteral("y"));
    EXPECT_EQ(Text.Translations().GetItem(1031), QStringLiteral("x"));
}

TEST(TextModelTest, CopiesAndAssignments)
{
    TTexts Texts;
    TText* Text = Fill(Texts, {"Motor"}).GetItem(0);
    Text->SetDescription(QStringLiteral("note"));
    Text->Translations().SetItem(1031, QStringLiteral("Motor (de)"));
    // Something attached to the original, to show that a copy leaves it behind.
    Text->CustomObjects().push_back(std::make_unique<TStripValueObj>());

    const auto Copy = Text->Copy();
    // The copy names the collection as its owner but is not in its list, hence the index of -1.
    EXPECT_EQ(Copy->TextIndex(), -1);
    EXPECT_EQ(Text->TextIndex(), 0);
    EXPECT_EQ(Copy->Owner(), &Texts);
    // The description and the translation set above went through the ordinary setters; the copy
    // starts unmodified all the same.
    EXPECT_FALSE(Copy->Modified());
    EXPECT_FALSE(Copy->HasCustomObjects());
    EXPECT_EQ(Copy->Description(), QStringLiteral("note"));
    EXPECT_EQ(Copy->Translations().GetItem(1031), QStringLiteral("Motor (de)"));

    // A project text's collection copies to a plain one of plain texts.
    TProjectTexts ProjectTexts;
    ProjectTexts.Add()->SetValue(QStringLiteral("Pump"), true);
    const auto Plain = ProjectTexts.Copy();
    ASSERT_EQ(Plain->Count(), 1);
    // typeid compares the exact dynamic type, so a project text would not pass as a plain one
    // here.
    EXPECT_EQ(typeid(*Plain->GetItem(0)), typeid(TText));
    EXPECT_EQ(typeid(*Plain), typeid(TTexts));

    // Another kind of collection item, to show that Assign refuses what is not a text.
    struct TOtherItem : TTextCollectionItem {};
    EXPECT_THROW(Text->Assign(TOtherItem()), EInvalidCast);
}

TEST(TextModelTest, CollectionsFindByTheMatchRule)
{
    TTexts Texts;
    EXPECT_EQ(Texts.ToString(), QStringLiteral("(0)"));
    // A search in an empty collection still gives a usable view, one whose first step finds
    // nothing.
    EXPECT_FALSE(Texts.FindTexts(QStringLiteral("x"), English, 0)->GetEnumerator()->MoveNext());
    Fill(Texts, {"Motor", "MOTOR", "motor", "Main motor 1"});
    EXPECT_EQ(Texts.ToString(), QStringLiteral("(4)"));

    // With no options set, part of a text is enough and case is ignored. Three other texts match
    // too, and the first is returned.
    EXPECT_EQ(Texts.FindText(QStringLiteral("otor"), English, 0), Texts.GetItem(0));
    const auto Whole = Texts.FindTexts(QStringLiteral("motor"), English, moWholeWord);
    // Whole word means the whole text: "Main motor 1" contains the word and is still left out.
    EXPECT_EQ(Values(*Whole), (std::vector<String>{"Motor", "MOTOR", "motor"}));
    EXPECT_EQ(Whole->ToString(), QStringLiteral("(3)"));
    const auto Exact = Texts.FindTexts(QStringLiteral("motor"), English, moWholeWord | moMatchCase);
    EXPECT_EQ(Values(*Exact), (std::vector<String>{"motor"}));
    // The view is live.
    Fill(Texts, {"motor"});
    // The view made before this text was added now counts it, "motor" twice.
    EXPECT_EQ(Exact->ToString(), QStringLiteral("(2)"));

    EXPECT_TRUE(MatchText(QStringLiteral("Main motor 1"), QStringLiteral("MOTOR"), 0, English));
    EXPECT_FALSE(
        MatchText(QStringLiteral("Main motor 1"), QStringLiteral("MOTOR"), moMatchCase, English));
    EXPECT_FALSE(
        MatchText(QStringLiteral("Main motor 1"), QStringLiteral("MOTOR"), moWholeWord, English));
    // An empty search text matches nothing, although it is part of any string.
    EXPECT_FALSE(MatchText(QStringLiteral("Motor"), QString(), 0, English));
    // Full upper-casing: the sharp s is found as SS.
    EXPECT_TRUE(MatchText(QStringLiteral("Strasse"), QStringLiteral("straße"), 0, 1031));

    Texts.GetItem(1)->Translations().SetItem(1031, QStringLiteral("Antrieb"));
    // The search goes by the German translation but returns the text that carries it.
    EXPECT_EQ(Texts.FindTranslatedText(QStringLiteral("antrieb"), 1031, moWholeWord),
              Texts.GetItem(1));
    EXPECT_THROW(Texts.GetItem(9), EListError);
}

TEST(TextModelTest, LookupTakesTheHighestCountedGrade)
{
    TTexts Texts;
    // One text for each grade, in an order where the first match is not the best one.
    Fill(Texts, {"motor", "MOTOR^", "Motor"});
    // A stand-in grading: exact, without case, or equal once "^" is gone.
    const TMatchFunc Grade = [](const String& AText, const String& AFind, TObject* ARes,
                                TLocaleID) {
        auto& Res = *As<TStripValueObj>(ARes);
        // Filled for each text graded, so the look-up has to see to it that the values of the best
        // text are left at the end.
        Res.StrippedValue = AText;
        if (AText == AFind)
            return TMatchKind::mkPerfectMatch;
        if (AText.compare(AFind, Qt::CaseInsensitive) == 0)
            return TMatchKind::mkCaseInsensitiveMatch;
        if (String(AText).remove(u'^').compare(AFind, Qt::CaseInsensitive) == 0)
            return TMatchKind::mkRemovenCharsCaseInsensitiveMatch;
        return TMatchKind::mkNoMatch;
    };
    TStripValueObj Res;
    // "motor" matches without case and "MOTOR^" once the sign is gone, but the last text is equal
    // and wins.
    EXPECT_EQ(
        Texts.LookupText(QStringLiteral("Motor"), Grade, TLookupKind::lkNotUnique, &Res, English),
        Texts.GetItem(2));
    // Here no text is equal. "MOTOR^" wins because a match after removing characters ranks above
    // one that merely ignores case.
    EXPECT_EQ(
        Texts.LookupText(QStringLiteral("MOTOR"), Grade, TLookupKind::lkNotUnique, &Res, English),
        Texts.GetItem(1));
    // "Motor" was still to be graded after this text, yet the object holds what belongs to the
    // winner.
    EXPECT_EQ(Res.StrippedValue, QStringLiteral("MOTOR^"));
    // Unique look-ups skip a text that matches only without case.
    EXPECT_EQ(
        Texts.LookupText(QStringLiteral("MOTOr"), Grade, TLookupKind::lkUnique, &Res, English),
        nullptr);
    // A miss leaves the object empty and not with the parts of a rejected text.
    EXPECT_EQ(Res.StrippedValue, String());
    // Translations: the first text whose translation the function accepts, whatever the kind.
    Texts.GetItem(0)->Translations().SetItem(1031, QStringLiteral("Motor^"), true);
    Texts.GetItem(2)->Translations().SetItem(1031, QStringLiteral("Motor"), true);
    // The third text has the cleaner translation "Motor", but "Motor^" comes first and is
    // accepted. The unique kind, which refused such a match among the values, makes no difference
    // here.
    EXPECT_EQ(Texts.LookupTranslatedText(QStringLiteral("MOTOR"), Grade, TLookupKind::lkUnique,
                                         1031, &Res),
              Texts.GetItem(0));
    // The look-up takes a general object for its result; one that is no TStripValueObj ends in an
    // invalid cast.
    TText NoStripObject;
    EXPECT_THROW(Texts.LookupText(QStringLiteral("x"), Grade, TLookupKind::lkUnique, &NoStripObject,
                                  English),
                 EInvalidCast);
}

TEST(TextModelTest, RatcliffSimilarity)
{
    // The score is 200 times the number of matched characters divided by the two lengths together,
    // so equal texts reach 100.
    struct TCase {
        const char* A;
        const char* B;
        bool MatchCase;
        double Score;
    };
    // "ABCD" and "ABCE" share three characters: 200 x 3 / 8 = 75. "WIKIMEDIA" and "WIKIMANIA"
    // share "WIKIM" and then "IA" to its right, seven of eighteen. Two empty texts are equal, one
    // empty text matches nothing.
    const TCase Cases[] = {
        {"ABCD", "ABCE", false, 75},
        {"Motor starter", "Motor starters", false, 200.0 * 13 / 27},
        {"WIKIMEDIA", "WIKIMANIA", true, 200.0 * 7 / 18},
        {"abc", "ABC", false, 100},
        {"abc", "ABC", true, 0},
        {"", "", true, 100},
        {"", "x", false, 0},
        // The earliest longest run in the first text wins, then the parts on either side.
        {"ABXAB", "AB", true, 200.0 * 2 / 7},
    };
    for (const TCase& C : Cases)
        EXPECT_NEAR(RatcliffSimilarity(QString::fromUtf8(C.A), QString::fromUtf8(C.B), C.MatchCase),
                    C.Score, 1e-9)
            << C.A << " / " << C.B;
    // Long texts are counted without running out of stack.
    const String Long = String(u'a').repeated(3000) + QStringLiteral("xyz");
    // 200 x 3000 / 6003 is about 99.95.
    EXPECT_GT(RatcliffSimilarity(Long, String(u'a').repeated(3000), true), 99);

    TTextIsLikeScoresRec Scores;
    EXPECT_TRUE(
        TextIsLike(QStringLiteral("Motor starter"), QStringLiteral("Motor starters"), Scores));
    // Thirteen shared characters out of 13 + 14: 200 x 13 / 27.
    EXPECT_NEAR(Scores.Ratcliff, 96.296, 1e-3);
    // 200 x 93 / 200 is exactly 93: not alike.
    const String A = String(u'a').repeated(93) + String(u'b').repeated(7);
    // The tails share no letter, so the 93 equal characters in front are the whole match.
    const String B = String(u'a').repeated(93) + String(u'c').repeated(7);
    EXPECT_DOUBLE_EQ(RatcliffSimilarity(A, B, true), 93);
    // The limit itself is excluded; a pair has to score above 93.
    EXPECT_FALSE(TextIsLike(A, B, Scores));
}

TEST(TextModelTest, StripDigits)
{
    // A run of digits inside the text becomes one "#", however long it is.
    EXPECT_EQ(StripDigits(QStringLiteral("K12 motor")), QStringLiteral("K# motor"));
    // Digits at either end vanish without a mark, and the blanks beside them stay.
    EXPECT_EQ(StripDigits(QStringLiteral("12 motor 3")), QStringLiteral(" motor "));
    // Both rules at once: the 1 lies inside and is marked, the 2 ends the text and is dropped.
    EXPECT_EQ(StripDigits(QStringLiteral("M1-2")), QStringLiteral("M#-"));
    EXPECT_EQ(StripDigits(QStringLiteral("123")), String());
}

TEST(TextModelTest, SuggestionsComeLeastAlikeFirst)
{
    TTexts Texts;
    Fill(Texts, {"Motor starter relays", "Pump", "Motor starter relayss", "Motor starter relay 2",
                 "Motor-starter relay"});
    std::vector<TText*> List;
    // "Motor starter relay 2" strips to the key itself: the search ends there, unsorted.
    EXPECT_FALSE(Texts.FindTextSuggestions(QStringLiteral("Motor starter relay 1"), List));
    // The two found before the stop stay in collection order, and "Motor-starter relay" behind it
    // was never reached.
    EXPECT_EQ(Values(List), (std::vector<String>{"Motor starter relays", "Motor starter relayss"}));

    List.clear();
    // Takes out the text that ended the search, so the next one runs to the end and sorts.
    Texts.RemoveText(Texts.GetItem(3));
    EXPECT_TRUE(Texts.FindTextSuggestions(QStringLiteral("Motor starter relay"), List));
    // The scores rise: 200 x 18 / 38 = 94.7 for the hyphen, 200 x 19 / 40 = 95 for two letters
    // more, 200 x 19 / 39 = 97.4 for one. The best suggestion is the last.
    EXPECT_EQ(Values(List), (std::vector<String>{"Motor-starter relay", "Motor starter relayss",
                                                 "Motor starter relays"}));
    // A text suggested again keeps one score, the latest search's, which orders.
    const auto& Scores = Texts.GetItem(0)->CustomObjects();
    // Two searches have scored this text, but the second replaced the score of the first.
    ASSERT_EQ(Scores.size(), 1u);
    EXPECT_NEAR(Texts.GetItem(0)->GetCustomObject<TTextIsLikeScores>()->Rec().Ratcliff,
                200.0 * 19 / 39, 1e-9);

    List.clear();
    // A single letter brings no suggestions, and neither does one followed by digits.
    EXPECT_FALSE(Texts.FindTextSuggestions(QStringLiteral("K"), List));
    EXPECT_FALSE(Texts.FindTextSuggestions(QStringLiteral("K12"), List));
    TTexts Motors;
    Fill(Motors, {"Motor 13"});
    // Both strip to "Motor ", so texts that differ just in their last number are not suggested for
    // each other.
    EXPECT_FALSE(Motors.FindTextSuggestions(QStringLiteral("Motor 12"), List));
    EXPECT_TRUE(List.empty());

    Texts.GetItem(1)->Translations().SetItem(1031, QStringLiteral("Pumpe "), true);
    // Blanks at the ends do not count against a match. Compared with them, the two would share
    // five characters of twelve, a Ratcliff score of 83.3.
    EXPECT_TRUE(Texts.FindTranslatedTextSuggestions(QStringLiteral(" Pumpe"), 1031, List));
    EXPECT_EQ(Values(List), (std::vector<String>{"Pump"}));
}

TEST(TextModelTest, ARepeatedSearchOrdersByItsOwnScores)
{
    // A dictionary answers many searches: the second one orders by its own similarity.
    TTexts Texts;
    Fill(Texts, {"Motor starter relays", "Motor starter relayss"});
    std::vector<TText*> List;
    ASSERT_TRUE(Texts.FindTextSuggestions(QStringLiteral("Motor starter relay"), List));
    // Against a key of 19 characters the longer text scores 95 and the shorter 97.4.
    EXPECT_EQ(Values(List), (std::vector<String>{"Motor starter relayss", "Motor starter relays"}));
    List.clear();
    ASSERT_TRUE(Texts.FindTextSuggestions(QStringLiteral("Motor starter relaysss"), List));
    // The key now has 22 characters and the order turns round: 200 x 20 / 42 = 95.2 for the
    // shorter text, 200 x 21 / 43 = 97.7 for the longer. Scores kept from the first search would
    // leave the old order.
    EXPECT_EQ(Values(List), (std::vector<String>{"Motor starter relays", "Motor starter relayss"}));
    EXPECT_EQ(Texts.GetItem(0)->CustomObjects().size(), 1u);
}

TEST(TextModelTest, LanguageIdLists)
{
    TLangIDList List;
    // The list keeps duplicates and their order; it is not a set.
    List.Assign({1031, 1033, 1031});
    EXPECT_EQ(List.Count(), 3);
    // The first of the two equal ids is reported, and -1 stands for an id that is absent.
    EXPECT_EQ(List.IndexOf(1031), 0);
    EXPECT_EQ(List.IndexOf(1030), -1);
    EXPECT_EQ(List.Copy()->ToArray(), (TLangIDArray{1031, 1033, 1031}));
    TLangIDArray Walked;
    // The enumerator starts before the first id, so MoveNext has to come before Current.
    for (auto Enum = List.GetEnumerator(); Enum.MoveNext();)
        Walked.push_back(Enum.Current());
    EXPECT_EQ(Walked, List.ToArray());
}

TEST(TextModelTest, LanguageNames)
{
    EXPECT_EQ(LangsToName(1030, {1033, 1031}), QStringLiteral("DAN - ENU DEU"));
    // The second argument chooses the form of the name: 1 the English name, 4 the language's own.
    EXPECT_EQ(LangIDToName(1031, 1), QStringLiteral("German (Germany)"));
    EXPECT_EQ(LangIDToName(1030, 4), QStringLiteral("dansk (Danmark)"));
    EXPECT_EQ(LangIDToName(1234, 1), QStringLiteral("<unknown>"));
    // Not in the Windows table: the ISO code.
    EXPECT_EQ(LangIDToName(1118, 0), QStringLiteral("AMH"));

    // The list is shared state, pairs of id and name divided by semicolons, and serves form 3.
    SetLanguageNameList(QStringLiteral("1031=Tysk;1030=Dansk"));
    EXPECT_EQ(LangIDToName(1031, 3), QStringLiteral("Tysk"));
    // A language without an entry in the list falls back on form 2.
    EXPECT_EQ(LangIDToName(1033, 3), LangIDToName(1033, 2));
    // Emptying the list brings the fallback back for 1031 and keeps the names from reaching other
    // tests.
    SetLanguageNameList(QString());
    EXPECT_EQ(LangIDToName(1031, 3), LangIDToName(1031, 2));
}

TEST(TextModelTest, WalksSeeAppendedTextsAndItemsAreFreed)
{
    // The counter covers the items of the whole process, so the test compares with its value at
    // the start and not with zero.
    const int Before = TTextCollectionItem::LiveCount();
    {
        // The inner block ends the life of the collection before the last count is taken.
        TTexts Texts;
        Fill(Texts, {"a", "b"});
        int Seen = 0;
        // The third text is added during the first step, and the walk still comes to it: the end
        // is not fixed when the walk starts.
        for (auto Enum = Texts.GetEnumerator(); Enum->MoveNext(); ++Seen)
            if (Seen == 0)
                Fill(Texts, {"c"});
        EXPECT_EQ(Seen, 3);
        // A selection keeps the order it is given, here the last text before the first.
        TTextArrayCollection Selection({Texts.GetItem(2), Texts.GetItem(0)});
        EXPECT_EQ(Selection.TextCount(), 2);
        EXPECT_EQ(Values(Selection), (std::vector<String>{"c", "a"}));
        // "b" is not part of the selection, so the selection holds no pointer to the text freed
        // here.
        Texts.RemoveText(Texts.GetItem(1));
        // Three texts were made and one was freed. The selection adds nothing to the count, as it
        // refers to the texts without copying them.
        EXPECT_EQ(TTextCollectionItem::LiveCount(), Before + 2);
    }
    EXPECT_EQ(TTextCollectionItem::LiveCount(), Before);
}
