// Translating a document's texts from a dictionary: variables, suggestions and their actions,
// conflicts and the counts.

#include "plugins/translation/core/TranslationRuns.h"
#include "plugins/translation/core/tests/MemoryDictionary.h"
#include "plugins/translation/core/tests/TranslationFixtures.h"

namespace {

using namespace translationtest;

// Runs MergeTextsFromDictionary over small in-memory documents and checks the resulting
// translations, the counters and the questions asked. The fixture holds an English document, an
// English-French dictionary and two handlers; a test loads entries, adds texts, sets a handler
// where it needs one and calls Run. Run passes the handlers on as they are, so a test that sets
// none runs without them. Tests that need other languages or a clean state build their own
// document and dictionary and call the merge directly.
constexpr TLangID English = 1033, French = 1036, German = 1031;
// Long enough that one letter more keeps it among the suggestions.
const String Breaker = QStringLiteral("Main circuit breaker of the pumps");

class TranslateRun : public TTranslationTest {
protected:
    void SetUp() override
    {
        // The base class has to come first: it sets the program folder for the texts and batch
        // mode with its log, which the protected text test reads.
        TTranslationTest::SetUp();
        Doc.SetLanguage(English);
        Doc.AddLanguages(French);
        Dic = std::make_unique<TMemoryTextDictionary>(English, TLangIDArray{French});
    }
    TTranslateCounts Run()
    {
        // A new counter object for each run, so that a second Run in the same test does not add to
        // the first one's numbers.
        TTranslateCounts Counts;
        MergeTextsFromDictionary(Doc, *Dic, Counts, nullptr, {}, Suggest, Conflict);
        return Counts;
    }
    // Answers every suggestion dialog with AAction and the first suggestion.
    void SuggestWith(TSuggestionAction AAction)
    {
        // AAction is captured by value because the handler outlives this call. It is kept in the
        // fixture and runs later, inside the merge.
        Suggest = [this, AAction](TText*, TLangID, const String&, const TDicTextList& AList,
                                  const TStripValueObjList&, const TOnTextChange&,
                                  TSuggestionAction& AOut, const TStripValueRec&) -> TDicText* {
            ++SuggestionDialogs;
            AOut = AAction;
            // The two change actions hand back an entry to take the text from; the ignore and
            // cancel actions return null. front() relies on the merge offering at least one
            // suggestion whenever it asks.
            const bool Chosen =
                AAction == TSuggestionAction::saChange || AAction == TSuggestionAction::saChangeAll;
            return Chosen ? AList.front() : nullptr;
        };
    }

    TTranslation Doc;
    std::unique_ptr<TMemoryTextDictionary> Dic;
    TOnSelectSuggestion Suggest;
    TOnMergeConflict Conflict;
    // Counts up over all runs of a test; a test that compares it per run has to reset it.
    int SuggestionDialogs = 0;
};

TEST_F(TranslateRun, VariablesAndTheDictionarysOwnLanguage)
{
    // The entry matches "Motor 3" with 3 as its variable, and the 3 is put into the French
    // pattern, which gives "Moteur 3".
    Dic->Load("Motor <%%1:number>", {{French, "Moteur <%%1:number>"}});
    Dic->Load("Pump", {{French, "Pompe"}});
    TText* Motor = AddProjectText(Doc, "Motor 3");
    TText* Pump = AddProjectText(Doc, "Pump");
    AddProjectText(Doc, "Valve");
    const TTranslateCounts Counts = Run();
    EXPECT_EQ(Motor->Translations().GetItem(French), String("Moteur 3"));
    EXPECT_EQ(Pump->Translations().GetItem(French), String("Pompe"));
    EXPECT_EQ(Counts.TranslatedCount, 2);
    EXPECT_EQ(Counts.ProcessedCount, 3);
    // Of the three texts, "Valve" has no entry: 2 translated and 1 not found make the 3 processed.
    EXPECT_EQ(Counts.NotFoundCount, 1);

    // German texts through the translations: the dictionary's own language gets its value.
    TTranslation German2English;
    German2English.SetLanguage(German);
    German2English.AddLanguages(English);
    // English is the dictionary's own language here and German a translation, while the document
    // is German. "Schalter" must therefore be found through the entry's German translation, and
    // the result is the entry's value, "Switch".
    TMemoryTextDictionary Both{English, {German}};
    Both.Load("Motor", {{German, "Motor"}});
    Both.Load("Switch", {{German, "Schalter"}});
    TText* Schalter = AddProjectText(German2English, "Schalter");
    TTranslateCounts C2;
    MergeTextsFromDictionary(German2English, Both, C2, nullptr, {}, {}, {});
    EXPECT_EQ(Schalter->Translations().GetItem(English), String("Switch"));
}

TEST_F(TranslateRun, AnEntryWithoutATranslationIsNotFound)
{
    // As in a dictionary made of the project's texts: every text is there, one translated.
    Dic->Load("Pump", {{French, "Pompe"}});
    Dic->Load("Valve", {});
    // A translation of blanks alone counts like none, so "Motor" is not found just as "Valve" is.
    Dic->Load("Motor", {{French, "  "}});
    TText* Pump = AddProjectText(Doc, "Pump");
    AddProjectText(Doc, "Valve");
    AddProjectText(Doc, "Motor");
    TText* Kept = AddProjectText(Doc, "Pump");
    // This text already has what the entry offers, so it is processed without counting as
    // translated or as not found. The 4 processed are 1 translated, 2 not found and this one.
    Kept->Translations().SetItem(French, "Pompe");
    const TTranslateCounts Counts = Run();
    EXPECT_EQ(Pump->Translations().GetItem(French), String("Pompe"));
    EXPECT_EQ(Counts.TranslatedCount, 1);
    EXPECT_EQ(Counts.ProcessedCount, 4);
    // The entry's translation, already the text's, is found all the same.
    EXPECT_EQ(Counts.NotFoundCount, 2);
}

TEST_F(TranslateRun, ConflictsAskOnlyForRealDifferences)
{
    Dic->Load("Pump", {{French, "Pompe"}});
    Dic->Load("Fan", {{French, "Ventilateur"}});
    TText* Same = AddProjectText(Doc, "Pump");
    Same->Translations().SetItem(French, " Pompe ");
    TText* Other = AddProjectText(Doc, "Fan");
    Other->Translations().SetItem(French, "Ventilo");
    // Placed after the text that causes the conflict: its French text staying empty shows that the
    // cancel ended the run before reaching it.
    TText* Later = AddProjectText(Doc, "Pump");
    QStringList Asked;
    Conflict = [&Asked](TText*, TText& AExisting, const String& ANew, TLangID, TLangID,
                        const TMergeConflictCaptions& ACaptions) {
        Asked << AExisting.Value() + u'=' + ANew + u'/' + ACaptions.NewTextLabel;
        return TMergeConflictResult::mrCancelled;
    };
    const TTranslateCounts Counts = Run();
    // Equal apart from blanks: not asked, not counted; the cancel counts its text and ends.
    EXPECT_EQ(Asked, QStringList{"Fan=Ventilateur|Ventilateur/Translation in dictionary"});
    EXPECT_EQ(Counts.TranslatedCount, 0);
    // "Pump" with the blanks and "Fan" are counted; the second "Pump" is never reached.
    EXPECT_EQ(Counts.ProcessedCount, 2);
    EXPECT_TRUE(Later->Translations().GetItem(French).isEmpty());

    // Keeping and changing moves the document's translation into the entry.
    Conflict = [](TText*, TText&, const String&, TLangID, TLangID, const TMergeConflictCaptions&) {
        return TMergeConflictResult::mrKeepAndChange;
    };
    Run();
    // The entry held "Ventilateur" before this run. It now has the document's "Ventilo", and the
    // document's text is left as it was.
    EXPECT_EQ(Dic->FindText("Fan", English)->Translations().GetItem(French), String("Ventilo"));
    EXPECT_EQ(Other->Translations().GetItem(French), String("Ventilo"));
}

TEST_F(TranslateRun, SuggestionActions)
{
    struct TCase {
        TSuggestionAction Action;
        // The expected numbers for one run over both texts, in the order in which the table below
        // fills them.
        int Dialogs, Processed, NotFound, Translated;
    };
    // Two equal texts near one entry: each action's effect on the second text.
    const TCase Cases[] = {
        {TSuggestionAction::saIgnoreAll, 1, 2, 2, 0},
        {TSuggestionAction::saIgnoreAlways, 1, 2, 2, 0},
        {TSuggestionAction::saIgnoreOnce, 2, 2, 2, 0},
        {TSuggestionAction::saCancel, 1, 0, 0, 0},
        {TSuggestionAction::saChangeAll, 2, 2, 0, 2},
    };
    for (const TCase& Case : Cases) {
        // Each action gets its own document and dictionary, so that nothing an earlier action
        // changed or remembered there can affect the next case.
        TTranslation Fresh;
        Fresh.SetLanguage(English);
        Fresh.AddLanguages(French);
        TMemoryTextDictionary D{English, {French}};
        D.Load(Breaker, {{French, "Disjoncteur principal des pompes"}});
        // The added letter rules out an exact match, so the entry can only come up as a
        // suggestion. The second text is equal to the first, which shows whether the first answer
        // is reused: saIgnoreAll asks once for both, saIgnoreOnce asks twice.
        AddProjectText(Fresh, Breaker + u'x');
        AddProjectText(Fresh, Breaker + u'x');
        SuggestionDialogs = 0;
        SuggestWith(Case.Action);
        TTranslateCounts Counts;
        MergeTextsFromDictionary(Fresh, D, Counts, nullptr, {}, Suggest, {});
        EXPECT_EQ(SuggestionDialogs, Case.Dialogs) << int(Case.Action);
        // A cancelled suggestion leaves its text out of the count, so saCancel expects 0
        // processed. That differs from a cancelled conflict, whose text is counted.
        EXPECT_EQ(Counts.ProcessedCount, Case.Processed) << int(Case.Action);
        EXPECT_EQ(Counts.NotFoundCount, Case.NotFound) << int(Case.Action);
        EXPECT_EQ(Counts.TranslatedCount, Case.Translated) << int(Case.Action);
    }
}

TEST_F(TranslateRun, ChangingToASuggestionRespectsProtectedTexts)
{
    Dic->Load(Breaker, {{French, "Disjoncteur principal des pompes"}});
    TText* Free = AddProjectText(Doc, Breaker + u'x');
    auto* Name = static_cast<TProjectText*>(AddProjectText(Doc, Breaker + u'y'));
    // The cast down is valid because AddProjectText creates a TProjectText and returns it as one;
    // only the variable has the base type.
    static_cast<TProjectText*>(Free)->Origin().OriginTextType = TOriginTextType::ottNormal;
    static_cast<TProjectText*>(Free)->Origin().KvnTextType = 1;
    Name->Origin().OriginTextType = TOriginTextType::ottNormal;
    Name->Origin().KvnTextType = 3; // a symbol's name
    SuggestWith(TSuggestionAction::saChange);
    Run();
    // saChange replaces the text's own value with the entry's, so the extra letter is gone. The
    // protected text below keeps its letter.
    EXPECT_EQ(Free->Value(), Breaker);
    EXPECT_EQ(Name->Value(), Breaker + u'y');
    // In batch mode the refusal goes to the log instead of a dialog, so the log is where it can be
    // checked.
    EXPECT_TRUE(Log().contains(QStringLiteral("This text cannot be changed")))
        << Log().toStdString();
}

} // namespace
