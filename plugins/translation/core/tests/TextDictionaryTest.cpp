/*
 * Drives the text dictionary through a version held in memory, so a test can load entries directly
 * and read back what was written. Most tests load entries, hand in project texts as the incoming
 * side and then check the result code, the entries and the two logs Stored and Saved. An incoming
 * text is first prepared, with its ends stripped and its numbers replaced by placeholders, then
 * looked up, and after that it is merged, added or offered a suggestion. Callbacks stand for the
 * user's answers, and an empty callback means that no question is asked. Later tests compare the
 * index with a plain walk and read the exported files back with outside tools.
 */
#include "plugins/translation/core/TextDictionary.h"

#include "platform/spreadsheet/tests/SpreadsheetTestSupport.h"
#include "plugins/translation/core/TranslationServices.h"
#include "plugins/translation/core/TranslationsFiler.h"
#include "plugins/translation/core/tests/MemoryDictionary.h"
#include "plugins/translation/core/tests/TranslationFixtures.h"

#include <QProcess>

namespace {

using namespace translationtest;

// Windows language ids. They also appear as numbers in the exported column headings, such as
// FromText_1030.
constexpr TLangID Danish = 1030, English = 1033, German = 1031;

// Gives each test a new dictionary from Danish to English and an empty project for the incoming
// texts.
class TextDictionaryTest : public TTranslationTest {
protected:
    void SetUp() override
    {
        TTranslationTest::SetUp();
        Dic = std::make_unique<TMemoryTextDictionary>(Danish, TLangIDArray{English});
    }
    std::unique_ptr<TMemoryTextDictionary> Dic;

    // A project text in Danish with its English translation.
    TProjectText* Incoming(const String& AValue, const String& AEnglish = {})
    {
        // The text is created inside Project, so the bulk tests pass Project itself and meet the
        // texts in the order of these calls.
        TProjectText* Text = Project.Add();
        Text->SetValue(AValue, true);
        // Null and empty differ here: Incoming("Motor") sets no translation at all, while
        // Incoming("Motor", "") sets an empty one. The merge test needs both cases.
        if (!AEnglish.isNull())
            Text->Translations().SetItem(English, AEnglish, true);
        return Text;
    }
    // Adds one text with the answers given. The count of involved texts and the entry reached are
    // dropped, and no function for finding equal texts is passed, so tests that need these call
    // AddTextToDictionary themselves.
    TAddTextToDictionaryResult Add(TText* AText, const TOnMergeConflict& AConflict = {},
                                   const TOnSelectSuggestion& ASuggestion = {})
    {
        int Involved = 0;
        TDicText* DicText = nullptr;
        return Dic->AddTextToDictionary(AText, Danish, true, ASuggestion, AConflict, {}, Involved,
                                        DicText);
    }
    TProjectTexts Project;
};

TEST_F(TextDictionaryTest, LooksUpValuesOrTranslationsByLanguage)
{
    // "Motor" is the value of one entry and the English translation of the other, so the language
    // passed to the look-up decides which entry is found.
    Dic->Load("Motor", {{English, "Engine"}});
    Dic->Load("Pumpe", {{English, "Motor"}});
    TStripValueRec Strip;
    // Language 0 and the dictionary's own language both search the values.
    for (TLangID Language : {TLangID(0), Danish})
        EXPECT_EQ(Dic->Lookup(" Motor:", Language, Strip, TLookupKind::lkUnique)->Value(),
                  String("Motor"));
    // The look-up splits " Motor:" into the bare value and the ends it took off, so a caller can
    // put them back.
    EXPECT_EQ(Strip, (TStripValueRec{"Motor", " ", ":"}));
    EXPECT_EQ(Dic->Lookup("Motor", English, Strip, TLookupKind::lkUnique)->Value(),
              String("Pumpe"));
    // FindText ignores case, for values as well as for translations.
    EXPECT_EQ(Dic->FindText("MOTOR", 0)->Value(), String("Motor"));
    EXPECT_EQ(Dic->FindText("engine", English)->Value(), String("Motor"));
    EXPECT_EQ(Dic->Lookup("Ventil", 0, Strip, TLookupKind::lkNotUnique), nullptr);
    // Strip still held the parts of an earlier hit; a look-up without a result must empty it.
    EXPECT_EQ(Strip, TStripValueRec{});
}

TEST_F(TextDictionaryTest, FoundTextTakesThePreparedValueOnlyWithoutTranslations)
{
    // One entry without translations and one with, both holding a plain number where an incoming
    // text gets a placeholder.
    TDicText* Bare = Dic->Load("Motor 1");
    TDicText* Translated = Dic->Load("Pumpe 1", {{English, "Pump 2"}});
    // "Motor 1" is prepared to "Motor <%%1:number>" and still finds the entry "Motor 1". That
    // entry has no translation that depends on its old wording, so it takes the prepared value
    // along with the prepared translation.
    EXPECT_EQ(Add(Incoming("Motor 1", "Engine 1")), TAddTextToDictionaryResult::arExistingUpdated);
    EXPECT_EQ(Bare->Value(), String("Motor <%%1:number>"));
    EXPECT_EQ(Bare->Translations().GetItem(English), String("Engine <%%1:number>"));
    Add(Incoming("Pumpe 1", "Pump 1"));
    // This entry already had a translation, so its value stays as loaded although the incoming
    // text was prepared in the same way.
    EXPECT_EQ(Translated->Value(), String("Pumpe 1"));
    // Both texts were merged into entries they found, so nothing was added.
    EXPECT_EQ(Dic->Texts().Count(), 2);
}

TEST_F(TextDictionaryTest, MergesTranslations)
{
    Dic->Load("Motor", {{English, "Engine"}});
    // Equal text and translation: nothing changes, nothing is written.
    EXPECT_EQ(Add(Incoming("Motor", "Engine")), TAddTextToDictionaryResult::arExistingNotUpdated);
    // Stored names the entries written to storage. It stays empty as long as a merge changes
    // nothing.
    EXPECT_TRUE(Dic->Stored.isEmpty());
    // An empty translation never overwrites, also without a question.
    int Asked = 0;
    // Counts the questions, so the test can tell "not asked" from "asked and kept", which give the
    // same result code.
    const TOnMergeConflict Keep = [&](TText*, TText&, const String&, TLangID, TLangID,
                                      const TMergeConflictCaptions&) {
        ++Asked;
        return TMergeConflictResult::mrKeep;
    };
    EXPECT_EQ(Add(Incoming("Motor", ""), Keep), TAddTextToDictionaryResult::arExistingNotUpdated);
    EXPECT_EQ(Add(Incoming("Motor"), Keep), TAddTextToDictionaryResult::arExistingNotUpdated);
    EXPECT_EQ(Asked, 0);
    // A different translation asks; kept, nothing changes.
    EXPECT_EQ(Add(Incoming("Motor", "Drive"), Keep),
              TAddTextToDictionaryResult::arExistingNotUpdated);
    EXPECT_EQ(Asked, 1);
    // Keep-and-change copies the dictionary's translation into the incoming text.
    TProjectText* Changed = Incoming("Motor", "Drive");
    // The result code is ignored here because the effect is on the incoming text: its "Drive"
    // becomes "Engine" and the entry stays as it was.
    Add(Changed,
        [](TText*, TText&, const String&, TLangID, TLangID, const TMergeConflictCaptions&) {
            return TMergeConflictResult::mrKeepAndChange;
        });
    EXPECT_EQ(Changed->Translations().GetItem(English), String("Engine"));
    // Without a callback a different translation replaces.
    EXPECT_EQ(Add(Incoming("Motor", "Drive")), TAddTextToDictionaryResult::arExistingUpdated);
    EXPECT_EQ(Dic->Texts().GetItem(0)->Translations().GetItem(English), String("Drive"));
    // Of all the merges above just the last one changed the entry, so there is a single write.
    EXPECT_EQ(Dic->Stored, QStringList{"Motor"});
}

TEST_F(TextDictionaryTest, AsksWithTheDictionaryCaptions)
{
    // The entry is loaded with placeholders already, the form to which " Motor 3" is reduced once
    // its leading blank is stripped and 3 is replaced.
    Dic->Load("Motor <%%1:number>", {{English, "Engine <%%1:number>"}});
    TMergeConflictCaptions Seen;
    String NewValue;
    TLangID Languages[2] = {};
    Add(Incoming(" Motor 3", "Drive 3"),
        [&](TText*, TText& AExisting, const String& ANew, TLangID AExistingLanguage,
            TLangID ALanguage, const TMergeConflictCaptions& ACaptions) {
            // The arguments are copied out and checked after the call, which also shows that the
            // callback ran: without it the captions would stay empty.
            Seen = ACaptions;
            NewValue = ANew;
            Languages[0] = AExistingLanguage;
            Languages[1] = ALanguage;
            EXPECT_EQ(AExisting.Value(), String("Motor <%%1:number>"));
            return TMergeConflictResult::mrCancelled;
        });
    EXPECT_EQ(Seen.Title, String("Add texts to dictionary"));
    EXPECT_EQ(Seen.TranslationConflictFor, String("Translation conflict for"));
    EXPECT_EQ(Seen.ExistingTextLabel, String("Existing translation in dictionary"));
    EXPECT_EQ(Seen.NewTextLabel, String("New translation"));
    EXPECT_TRUE(Seen.ChangeToX.isEmpty());
    // The question shows the prepared translation, "Drive 3" with its number replaced, and not the
    // text as it came in.
    EXPECT_EQ(NewValue, String("Drive <%%1:number>"));
    // The first language is that of the entry's value, the second that of the translation in
    // conflict.
    EXPECT_EQ(Languages[0], Danish);
    EXPECT_EQ(Languages[1], English);
}

TEST_F(TextDictionaryTest, SuggestionsDecideWhatIsAdded)
{
    // "Motorbeskyttelser" has one letter more than this value, 17 against 16, which gives a
    // Ratcliff similarity of 200 x 16 / 33 = 96.97. That is near enough to be suggested but not a
    // hit.
    Dic->Load("Motorbeskyttelse", {{English, "Motor protection"}});
    TSuggestionAction Answer = TSuggestionAction::saIgnoreAll;
    int Asked = 0;
    TDicTextList Offered;
    // The answer goes back in two parts: AAction says what to do and the returned entry is the one
    // chosen. Answer is captured by reference, so the later steps change it and reuse this
    // callback.
    const TOnSelectSuggestion Ask =
        [&](TText*, TLangID ALanguage, const String& ADictionary, const TDicTextList& ASuggestions,
            const TStripValueObjList& AStrips, const TOnTextChange& AChange,
            TSuggestionAction& AAction, const TStripValueRec&) {
            ++Asked;
            EXPECT_EQ(ALanguage, Danish);
            EXPECT_EQ(ADictionary, String("memory.mdb"));
            // The suggestions and their stripped parts are parallel lists, matched by position.
            EXPECT_EQ(ASuggestions.size(), AStrips.size());
            // No call in this test hands in a change callback, so it has to arrive empty.
            EXPECT_FALSE(AChange);
            Offered = ASuggestions;
            AAction = Answer;
            return ASuggestions.front();
        };
    // Ignore all: later equal values in any case are counted without a question.
    Incoming("Motorbeskyttelser");
    Incoming("MOTORBESKYTTELSER");
    Incoming("motorbeskyttelser");
    TAddTextsToDictionaryStatus Status =
        Dic->AddTextsToDictionary(Project, Danish, nullptr, {}, Ask, {});
    EXPECT_EQ(Asked, 1);
    // Ignored texts count as processed: one was asked about and two were skipped by the remembered
    // answer.
    EXPECT_EQ(Status.CountProcessed, 3);
    EXPECT_EQ(Status.CountAdded, 0);
    // Stops the test here if nothing was offered, since the next check reads the first element.
    ASSERT_EQ(Offered.size(), 1u);
    EXPECT_EQ(Offered[0]->Value(), String("Motorbeskyttelse"));
    // Change: the incoming text takes the suggestion's value and its translation merges.
    Answer = TSuggestionAction::saChange;
    TProjectText* Text = Incoming("Motorbeskyttelser", "Engine protection");
    // No conflict callback is given, so "Engine protection" replaces "Motor protection" without a
    // question and the entry counts as updated.
    EXPECT_EQ(Add(Text, {}, Ask), TAddTextToDictionaryResult::arExistingUpdated);
    EXPECT_EQ(Text->Value(), String("Motorbeskyttelse"));
    // The text was merged into the suggested entry instead of being added beside it.
    EXPECT_EQ(Dic->Texts().Count(), 1);
    // Cancel adds nothing.
    Answer = TSuggestionAction::saCancel;
    EXPECT_EQ(Add(Incoming("Motorbeskyttelser"), {}, Ask), TAddTextToDictionaryResult::arCancelled);
    EXPECT_EQ(Dic->Texts().Count(), 1);
}

TEST_F(TextDictionaryTest, BulkAddSavesWhatWasAddedOnCancelAndFailure)
{
    Dic->Load("Motor", {{English, "Engine"}});
    // The order matters: a new text comes first, then the one in conflict, then one that must not
    // be reached after the cancel.
    Incoming("Pumpe", "Pump");
    Incoming("Motor", "Drive");
    Incoming("Ventil", "Valve");
    const TOnMergeConflict Cancel = [](TText*, TText&, const String&, TLangID, TLangID,
                                       const TMergeConflictCaptions&) {
        return TMergeConflictResult::mrCancelled;
    };
    TAddTextsToDictionaryStatus Status =
        Dic->AddTextsToDictionary(Project, Danish, nullptr, {}, {}, Cancel);
    // The cancelled text itself counts as processed, "Ventil" after it does not.
    EXPECT_EQ(Status.CountProcessed, 2);
    EXPECT_EQ(Status.CountAdded, 1);
    // Saved gets one number for each save, the count of entries at that time: "Motor" and the
    // added "Pumpe" make 2.
    EXPECT_EQ(Dic->Saved, std::vector<int>{2});

    const TOnMergeConflict Fail = [](TText*, TText&, const String&, TLangID, TLangID,
                                     const TMergeConflictCaptions&) -> TMergeConflictResult {
        // Stands for a failure in the middle of a run, after "Relæ" has been added.
        throw Exception(QStringLiteral("storage gone"));
    };
    // Without this the second run would begin again with the three texts of the first.
    Project.Clear();
    Incoming("Relæ", "Relay");
    Incoming("Motor", "Drive");
    EXPECT_THROW(Dic->AddTextsToDictionary(Project, Danish, nullptr, {}, {}, Fail), Exception);
    // The exception reaches the caller, yet the third entry was saved before that.
    EXPECT_EQ(Dic->Saved, (std::vector<int>{2, 3}));
}

TEST_F(TextDictionaryTest, ChangeAllRenamesEveryEqualTextKeepingItsEnds)
{
    Dic->Load("Motorbeskyttelse", {{English, "Motor protection"}});
    TTranslation Translation;
    Translation.SetLanguage(Danish);
    // Two texts are equal including their ends, and "Ventil" is there to show that an unrelated
    // text is left alone.
    for (const char* Value : {" Motorbeskyttelser:", " Motorbeskyttelser:", "Ventil"}) {
        TProjectText* Text = AddProjectText(Translation, Value);
        Text->Translations().SetItem(English, "Protection", true);
    }
    const TOnSelectSuggestion ChangeAll = [](TText*, TLangID, const String&,
                                             const TDicTextList& ASuggestions,
                                             const TStripValueObjList&, const TOnTextChange&,
                                             TSuggestionAction& AAction, const TStripValueRec&) {
        AAction = TSuggestionAction::saChangeAll;
        return ASuggestions.front();
    };
    int Involved = 0;
    TDicText* DicText = nullptr;
    // Change all needs the other texts with the same value, and the function passed here fetches
    // them from the translation. The shared Add helper passes none, hence the direct call.
    const auto Result = Dic->AddTextToDictionary(
        Translation.GetText(0), Danish, true, ChangeAll, {},
        [&](const String& AValue) { return Translation.GetAllTexts(AValue); }, Involved, DicText);
    EXPECT_EQ(Result, TAddTextToDictionaryResult::arExistingUpdated);
    // The two equal texts are counted, the one passed in included.
    EXPECT_EQ(Involved, 2);
    // The suggestion replaces just the stripped middle part; the blank in front and the colon
    // behind are put back.
    EXPECT_EQ(Translation.GetText(0)->Value(), String(" Motorbeskyttelse:"));
    EXPECT_EQ(Translation.GetText(1)->Value(), String(" Motorbeskyttelse:"));
    // DicText is the entry the text ended up in. Its "Motor protection" was replaced, as there is
    // no conflict callback.
    EXPECT_EQ(DicText->Translations().GetItem(English), String("Protection"));
}

TEST_F(TextDictionaryTest, ImportsAnotherDictionaryByItsTranslation)
{
    Dic->Load("Motor", {{English, "Engine"}});
    // The other dictionary runs from English, so its Danish translations have to serve as the
    // values to look up here.
    TMemoryTextDictionary Other(English, {Danish, German});
    Other.Load("Engine", {{Danish, "Motor"}, {German, "Motor"}});
    Other.Load("Pump", {{Danish, "Pumpe"}});
    // Has no Danish translation and so nothing that could become a value here. It is counted as
    // processed but not added.
    Other.Load("Valve");
    // German is made one of the dictionary's languages before the import brings a German
    // translation.
    Dic->AddLanguage(German);
    const TAddTextsToDictionaryStatus Status = Dic->ImportTextsFromDictionary(Other, {}, {});
    EXPECT_EQ(Status.CountProcessed, 3);
    EXPECT_EQ(Status.CountAdded, 1);
    // "Engine" leads through its Danish "Motor" to the existing entry, which gains the German
    // translation; "Pump" becomes the new entry "Pumpe".
    EXPECT_EQ(Status.CountUpdatedTranslations, 1);
    ASSERT_EQ(Dic->Texts().Count(), 2);
    EXPECT_EQ(Dic->Texts().GetItem(0)->Translations().GetItem(German), String("Motor"));
    EXPECT_EQ(Dic->Texts().GetItem(1)->Value(), String("Pumpe"));
    // The whole import is saved once, with both entries in place.
    EXPECT_EQ(Dic->Saved, std::vector<int>{2});
}

TEST_F(TextDictionaryTest, IndexFollowsAddsChangesAndRemovals)
{
    TStripValueRec Strip;
    TDicText* Motor = Dic->Load("Motor");
    EXPECT_EQ(Dic->Lookup("motor", 0, Strip, TLookupKind::lkNotUnique), Motor);
    // The change is made on the entry and not through the dictionary, and the index has to follow:
    // the old key must miss and the new one must hit.
    Motor->SetValue("Pumpe", true);
    EXPECT_EQ(Dic->Lookup("motor", 0, Strip, TLookupKind::lkNotUnique), nullptr);
    EXPECT_EQ(Dic->Lookup("PUMPE", 0, Strip, TLookupKind::lkNotUnique), Motor);
    // A later text of a better grade wins; an earlier one of the same grade stays first.
    TDicText* Exact = Dic->Load("PUMPE");
    Dic->Load("pumpe");
    // The entry first loaded as "Motor" now reads "Pumpe" and matches just without case, so the
    // later exact "PUMPE" is better.
    EXPECT_EQ(Dic->Lookup("PUMPE", 0, Strip, TLookupKind::lkNotUnique), Exact);
    EXPECT_EQ(Dic->Lookup("Pumpe", 0, Strip, TLookupKind::lkNotUnique), Motor);
    Dic->Remove(Motor);
    // "PUMPE" and "pumpe" are left and both match "Pumpe" without case, so the earlier one is
    // returned.
    EXPECT_EQ(Dic->Lookup("Pumpe", 0, Strip, TLookupKind::lkNotUnique), Exact);
    TDicText* Copy = Dic->AddCopyOfText(*Exact);
    Dic->Remove(Exact);
    // The copy stands behind "pumpe" but matches exactly, so it wins over the earlier entry.
    EXPECT_EQ(Dic->Lookup("PUMPE", 0, Strip, TLookupKind::lkNotUnique), Copy);
    // Removed as any text collection removes (a view of the window does), it leaves the index.
    TDicText* Ventil = Dic->Load("Ventil");
    // The cast makes this the call that code knowing just the base collection would make.
    static_cast<TTexts&>(Dic->Texts()).RemoveText(Ventil);
    EXPECT_EQ(Dic->Lookup("Ventil", 0, Strip, TLookupKind::lkNotUnique), nullptr);
    Dic->Clear();
    EXPECT_EQ(Dic->Lookup("PUMPE", 0, Strip, TLookupKind::lkNotUnique), nullptr);
}

TEST_F(TextDictionaryTest, IndexAndLengthFilterAnswerAsTheWalk)
{
    constexpr int Entries = 500;
    // The benchmark's data at a size the walk manages in a test.
    TMemoryTextDictionary Big(Danish, {English, German});
    FillBenchmarkDictionary(Big, Entries);
    const std::vector<String> Values = BenchmarkLookups(Big, 10000, 7);
    int Found = 0;
    for (std::size_t N = 0; N < Values.size(); ++N) {
        // The flag and the kind below run through their four combinations as N counts: 0 and 1
        // keep the numbers at the ends, 2 and 3 ignore them, and odd N asks for a unique match.
        TDicTextPack::SetIgnoreLeadingTrailingNumbers(N % 4 >= 2);
        {
            const TLookupKind Kind = N % 2 ? TLookupKind::lkUnique : TLookupKind::lkNotUnique;
            TStripValueRec Indexed, Walked;
            TDicText* ByIndex = Big.Lookup(Values[N], 0, Indexed, Kind);
            // The walk is the reference. The index must return the same entry, not merely one with
            // an equal value, and fill the strip record alike.
            ASSERT_EQ(ByIndex, Big.LookupByWalk(Values[N], 0, Walked, Kind))
                << Values[N].toStdString();
            ASSERT_EQ(Indexed, Walked) << Values[N].toStdString();
            Found += ByIndex != nullptr;
        }
    }
    // The setting is static and would otherwise carry over into the suggestion search below and
    // into later tests.
    TDicTextPack::SetIgnoreLeadingTrailingNumbers(false);
    // Guards against agreement that means nothing, with both ways finding hardly anything.
    EXPECT_GT(Found, 3000);
    int Suggested = 0;
    // Takes each tenth value, since the reference search below goes through the whole collection.
    for (std::size_t I = 0; I < Values.size(); I += 10) {
        std::vector<TText*> Filtered, Walked;
        const bool ByBuckets = Big.Texts().FindTextSuggestions(Values[I], Filtered);
        // The qualified name calls the base version and so bypasses the dictionary's own length
        // filter. Return value, entries and their order must agree.
        ASSERT_EQ(ByBuckets, Big.Texts().TTexts::FindTextSuggestions(Values[I], Walked))
            << Values[I].toStdString();
        ASSERT_EQ(Filtered, Walked) << Values[I].toStdString();
        Suggested += int(Filtered.size());
    }
    EXPECT_GT(Suggested, 0);
}

TEST_F(TextDictionaryTest, ExportsNamesAndTables)
{
    // The separator stays when there are no target languages.
    EXPECT_EQ(TTextDictionary::LangsToName(Danish, {}), String("DAN - "));
    EXPECT_EQ(TTextDictionary::LangsToName(Danish, {English, German}), String("DAN - ENU DEU"));
    // A dictionary without entries still gives a sheet with its heading row.
    const String Empty = WriteTableToExcel(Dir.File("empty.xlsx"), Dic->ExcelTable(), false,
                                           QStringLiteral("Dictionary"));
    // openpyxl reads the workbook back, so the file is checked by something other than the code
    // that wrote it.
    EXPECT_EQ(mrltest::RunPython(QStringLiteral(R"(
import sys, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1])['Dictionary']
print([[c.value for c in row] for row in sheet.iter_rows()])
)"),
                                 {Empty})
                  .trimmed(),
              QByteArray("[['FromText_1030', 'ToText_1033']]"));
    Dic->Load("Motor", {{English, "Engine"}});
    Dic->Load("Pumpe");
    const auto Table = Dic->ExcelTable();
    // The heading row and one row for each entry.
    ASSERT_EQ(Table.size(), 3u);
    EXPECT_EQ(Table[1], (std::vector<String>{"Motor", "Engine"}));
    // A missing translation gives an empty cell, so the row keeps its width.
    EXPECT_EQ(Table[2], (std::vector<String>{"Pumpe", ""}));
}

TEST_F(TextDictionaryTest, SavesAnExchangeFileTheReaderTakesBack)
{
    Dic->AddLanguage(German);
    Dic->Load("Motor <%%1:number>", {{English, "Engine <%%1:number>"}, {German, "Motor"}});
    // The ampersand has to be escaped in XML, and this entry has no translations at all.
    Dic->Load("Pumpe & ventil");
    // Just the name is set; no such file is created, as the directory listing at the end shows.
    // The name comes back as the project file name.
    Dic->SetFilename(Dir.File("dic.mdb"));
    const String File = Dir.File("dic.kvn-txf");
    Dic->SaveToFile(File, nullptr);
    QProcess Lint;
    Lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), File});
    // Waits without a time limit and fails if xmllint could not be started.
    ASSERT_TRUE(Lint.waitForFinished(-1));
    EXPECT_EQ(Lint.exitCode(), 0) << Lint.readAllStandardError().toStdString();

    TTranslation Read;
    Read.LoadFromFile(File, nullptr);
    // The reader recognises that the file came from a dictionary and not from a project.
    EXPECT_TRUE(Read.IsTextsLoadedFromDictionaryTXF());
    EXPECT_EQ(Read.Language(), Danish);
    EXPECT_EQ(Read.ToLanguages().ToArray(), (TLangIDArray{English, German}));
    EXPECT_EQ(Read.ProjectFilename(), Dir.File("dic.mdb"));
    ASSERT_EQ(Read.TextCount(), 2);
    EXPECT_EQ(Read.GetText(0)->Value(), String("Motor <%%1:number>"));
    EXPECT_EQ(Read.GetText(0)->Translations().GetItem(English), String("Engine <%%1:number>"));
    EXPECT_EQ(Read.GetText(1)->Value(), String("Pumpe & ventil"));
    // Beside the file no temporary one is left.
    EXPECT_EQ(QDir(Dir.Path()).entryList(QDir::Files), (QStringList{"dic.kvn-txf"}));
}

} // namespace
