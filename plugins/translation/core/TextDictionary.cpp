/*
 * Holds a translation dictionary in memory, looks texts up in it, merges texts from a project or
 * another dictionary into it and exports it. The text collection reports added, removed and
 * changed texts to the dictionary, which files them under serial numbers that follow list order.
 * Suggestion keys, grouped by length, are kept up to date at once, while the exact-match buckets
 * are built at the first source-language lookup and again when the source locale differs. Searches
 * in another language go through the collection instead of this index. Adding and importing share
 * one path: look up, ask for a suggestion if nothing is found, add if still nothing, then merge
 * translations language by language.
 */
#include "plugins/translation/core/TextDictionary.h"

#include "plugins/base/ProgressManager.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/translation/core/Languages.h"
#include "plugins/translation/core/TranslationServices.h"
#include "plugins/translation/core/TranslationsFiler.h"

#include <QSet>

#include <algorithm>

namespace translation {

namespace {

// Decides where a text is filed. A value with this marker goes into FVariableTexts instead of a
// sort-key bucket, and AddCandidates offers that whole list to each lookup. IndexAdd, IndexRemove
// and EnsureIndex must use the same test on the same stored key, or a text would be removed from a
// place it was not filed in.
bool HoldsVariable(const String& AStrippedValue)
{
    return AStrippedValue.contains(QLatin1String("<%%"));
}

// A snapshot: a live view drops texts whose value changes while it is walked.
std::vector<TText*> TextsOf(const TIntfPtr<ITextCollection>& ACollection)
{
    // The vector only borrows the texts, and a null collection gives an empty one.
    std::vector<TText*> Result;
    if (!ACollection)
        return Result;
    for (auto Enumerator = ACollection->GetEnumerator(); Enumerator->MoveNext();)
        Result.push_back(Enumerator->GetCurrent());
    return Result;
}

// Keeps the list sorted by serial, which is list order. A push_back would not do, because a text
// whose value changed comes back with its old serial: 5 filed into 1, 4, 9 has to land before 9.
template <class T>
void InsertBySerial(std::vector<std::pair<uint64_t, T*>>& AList, uint64_t ASerial, T* AItem)
{
    auto Position = std::lower_bound(AList.begin(), AList.end(), std::make_pair(ASerial, AItem));
    AList.insert(Position, {ASerial, AItem});
}

// Needs the list sorted as InsertBySerial leaves it, since the binary search relies on it. An item
// that is not in the list leaves the list unchanged.
template <class T>
void EraseBySerial(std::vector<std::pair<uint64_t, T*>>& AList, uint64_t ASerial, T* AItem)
{
    auto Position = std::lower_bound(AList.begin(), AList.end(), std::make_pair(ASerial, AItem));
    if (Position != AList.end() && Position->second == AItem)
        AList.erase(Position);
}

// Picks the stripped ends to put back around a chosen dictionary value. Ends found by the lookup
// win; otherwise the record at the chosen text's position is used, so ASuggestions and AStrips
// must run in parallel. A chosen text that is not among the suggestions, null included, gives back
// ALookup.
TStripValueRec EndsOfChoice(const TStripValueRec& ALookup, const TDicText* AChosen,
                            const TDicTextList& ASuggestions, const TStripValueObjList& AStrips)
{
    if (!ALookup.RemovenLeading.isEmpty() || !ALookup.RemovenTrailing.isEmpty())
        return ALookup;
    const auto It = std::find(ASuggestions.begin(), ASuggestions.end(), AChosen);
    if (It == ASuggestions.end())
        return ALookup;
    return AStrips[std::size_t(It - ASuggestions.begin())]->GetRec();
}

} // namespace

EDictionaryFileErrorCannotLockTable::EDictionaryFileErrorCannotLockTable()
    : EDictionaryFileError(QStringLiteral(
          "The dictionary file cannot be locked, because it is opened in another program"))
{}

// ---------------------------------------------------------------------------------------------

TDicTexts::TDicTexts(bool AOwnsObjects, TTextDictionary* AOwner)
    : TTexts(AOwnsObjects), FOwner(AOwner)
{}

TDicTexts::~TDicTexts() = default;

// The text is listed and indexed before the caller sets its value, so a later value change has to
// reach DicTextValueChanged for the index to stay right.
TDicText* TDicTexts::Add()
{
    auto* Text = new TDicText(this);
    Add(Text);
    return Text;
}

int TDicTexts::Add(TText* AText)
{
    auto* Text = As<TDicText>(AText);
    // Both handlers capture this collection and reach the dictionary through it, so a text must
    // not report changes once the collection is gone.
    Text->OnBeforeTextModified = [this](TText& AChanged, bool& ACanModify) {
        FOwner->BeforeTextModified(AChanged, ACanModify);
    };
    Text->OnTextMofified = [this](TText& AChanged) { FOwner->TextModified(AChanged); };
    const int Index = TTexts::Add(Text);
    FOwner->IndexAdd(Text);
    return Index;
}

// The index entry goes first, while the text is certain to exist: the collection can own its
// texts, and the index holds plain pointers to them. A text that is not in this list is ignored.
void TDicTexts::Remove(TText* AText)
{
    if (IndexOf(AText) < 0)
        return;
    FOwner->IndexRemove(static_cast<TDicText*>(AText), false);
    TTexts::Remove(AText);
}

// The index is dropped before the texts, so that it holds no pointers to texts that are gone.
void TDicTexts::Clear()
{
    FOwner->IndexReset();
    TTextCollection::Clear();
}

// Files a text again under its new value. Passing true keeps its serial, so IndexAdd finds the old
// entry and the text keeps its place in the list order. A text outside the list has no entry to
// move and is skipped.
void TDicTexts::DicTextValueChanged(TDicText& AText)
{
    if (IndexOf(&AText) < 0)
        return;
    FOwner->IndexRemove(&AText, true);
    FOwner->IndexAdd(&AText);
}

// Works in two passes: first it scores the distinct keys and collects the texts filed under them,
// then it walks those texts in serial order. The result is true only if something was suggested
// and no text has exactly the wanted key.
bool TDicTexts::FindTextSuggestions(const String& ATextValue, std::vector<TText*>& AList)
{
    // As the plain search: the same candidates in list order. Only keys whose length can give a
    // score above 93 are compared, each distinct key once.
    const String Key = SuggestionKey(ATextValue);
    if (Key.size() == 1)
        return false;
    struct TCandidate {
        uint64_t Serial;
        TDicText* Text;
        std::size_t Score;
    };
    // Texts under one key share one score, referred to by its index in Scores. An index stays
    // valid when the vector grows, which a pointer would not.
    std::vector<TCandidate> Candidates;
    std::vector<std::pair<TTextIsLikeScoresRec, bool>> Scores; // with: the key itself
    const auto& ByLength = FOwner->FKeysByLength;
    for (std::size_t Length = 0; Length < ByLength.size(); ++Length) {
        // An empty key is compared only with the empty key in slot 0, and a key with content skips
        // that slot.
        const bool Possible =
            Key.isEmpty() ? Length == 0 : Length > 0 && CanBeAlike(Key.size(), qsizetype(Length));
        if (!Possible)
            continue;
        for (auto It = ByLength[Length].cbegin(); It != ByLength[Length].cend(); ++It) {
            TTextIsLikeScoresRec Rec;
            if (!TextIsLike(Key, It.key(), Rec))
                continue;
            Scores.emplace_back(Rec, It.key() == Key);
            for (const auto& [Serial, Text] : It.value())
                Candidates.push_back({Serial, Text, Scores.size() - 1});
        }
    }
    std::sort(Candidates.begin(), Candidates.end(),
              [](const TCandidate& A, const TCandidate& B) { return A.Serial < B.Serial; });
    bool Result = false;
    for (const TCandidate& Candidate : Candidates) {
        // A text with the same key is no mere suggestion, so the search ends with false. Texts
        // with lower serials may already be in AList by then, so callers have to go by the return
        // value and not by whether the list is empty.
        if (Scores[Candidate.Score].second)
            return false;
        AddSuggestion(Candidate.Text, Scores[Candidate.Score].first, AList);
        Result = true;
    }
    SortSuggestions(AList);
    return Result;
}

// ---------------------------------------------------------------------------------------------

TTextDictionary::TTextDictionary()
    : SActionAddToDictionary(GetToolString(45022)), SNewTranslation(GetToolString(45191)),
      SLabelTranslationConflictFor(GetToolString(45187)),
      SExistingTranslationInDic(GetToolString(45069)), FTexts(true, this)
{}

// Empties the list in the destructor body, while the index members that Clear resets still exist.
TTextDictionary::~TTextDictionary()
{
    FTexts.Clear();
}

String TTextDictionary::LookupTranslation(TText*, TLangID)
{
    return {};
}

// Changes how later searches are routed: this id, or 0, searches the texts' own values, and
// another id searches their translations.
void TTextDictionary::SetSourceLanguage(TLangID ALanguage)
{
    FLangID = ALanguage;
}

TDicText* TTextDictionary::AddText()
{
    return FTexts.Add();
}

TDicText* TTextDictionary::AddCopyOfText(const TText& AText)
{
    TDicText* Text = AddText();
    Text->Assign(AText);
    return Text;
}

void TTextDictionary::AddLanguage(TLangID ALanguage)
{
    FTranslationsLanguages.Add(ALanguage);
}

void TTextDictionary::RemoveLanguage(TLangID) {}

void TTextDictionary::Clear()
{
    FTexts.Clear();
    FTranslationsLanguages.Clear();
    FLangID = 0;
}

// Language 0 stands for the source language here, as it does in Lookup and FindTextSuggestions.
TDicText* TTextDictionary::FindText(const String& ATextValue, TLangID ALanguage)
{
    TText* Found = ALanguage != 0 && ALanguage != FLangID
                       ? FTexts.FindTranslatedText(ATextValue, ALanguage, moWholeWord)
                       : FTexts.FindText(ATextValue, SourceLocale(), moWholeWord);
    return static_cast<TDicText*>(Found);
}

TIntfPtr<ITextCollection> TTextDictionary::GetAllTexts(const String& AValue)
{
    return FTexts.FindTexts(AValue, SourceLocale(), moWholeWord);
}

String TTextDictionary::LangsToName(TLangID ALang, const TLangIDArray& ADestLangs)
{
    return translation::LangsToName(ALang, ADestLangs);
}

// ---------------------------------------------------------------------------------------------
// The index

QCollatorSortKey TTextDictionary::SortKey(const String& AValue) const
{
    return LocaleCollator(FIndexLocale).sortKey(AValue);
}

// Files a text under its current value. A text that is already filed must first go through
// IndexRemove: the stored keys are overwritten here, and with them the only way back to its old
// places. A new text takes the next serial, while one that kept its entry keeps its serial.
void TTextDictionary::IndexAdd(TDicText* AText)
{
    auto [It, New] = FIndexed.try_emplace(AText);
    TIndexed& Entry = It->second;
    if (New)
        Entry.Serial = FNextSerial++;
    // The keys are stored with the entry because IndexRemove needs them after the text's value has
    // already changed.
    Entry.Key = NormalStripped(AText->Value());
    Entry.SuggestKey = SuggestionKey(AText->Value());
    const auto Length = std::size_t(Entry.SuggestKey.size());
    // The slot number is the key length, so a key of 5 characters needs at least 6 slots.
    if (FKeysByLength.size() <= Length)
        FKeysByLength.resize(Length + 1);
    InsertBySerial(FKeysByLength[Length][Entry.SuggestKey], Entry.Serial, AText);
    // Before the first lookup there are no buckets to maintain. EnsureIndex will fill them from
    // FIndexed, so the sort key is not computed yet.
    if (!FIndexBuilt)
        return;
    if (HoldsVariable(Entry.Key))
        InsertBySerial(FVariableTexts, Entry.Serial, AText);
    else
        InsertBySerial(FBuckets[SortKey(Entry.Key)], Entry.Serial, AText);
}

// Finds the text's places by the keys stored in its entry, not by its present value, which may be
// the new one already. With AKeepSerial the entry stays for the IndexAdd that has to follow.
void TTextDictionary::IndexRemove(TDicText* AText, bool AKeepSerial)
{
    auto It = FIndexed.find(AText);
    if (It == FIndexed.end())
        return;
    const TIndexed& Entry = It->second;
    auto& Keys = FKeysByLength[std::size_t(Entry.SuggestKey.size())];
    if (auto Texts = Keys.find(Entry.SuggestKey); Texts != Keys.end()) {
        EraseBySerial(*Texts, Entry.Serial, AText);
        // Emptied keys are dropped, so that the suggestion search does not score a key that has no
        // texts.
        if (Texts->empty())
            Keys.erase(Texts);
    }
    if (FIndexBuilt) {
        if (HoldsVariable(Entry.Key)) {
            EraseBySerial(FVariableTexts, Entry.Serial, AText);
        } else if (auto Bucket = FBuckets.find(SortKey(Entry.Key)); Bucket != FBuckets.end()) {
            EraseBySerial(Bucket->second, Entry.Serial, AText);
            if (Bucket->second.empty())
                FBuckets.erase(Bucket);
        }
    }
    // A changed value is filed again under the same serial: its place in the list stays.
    if (!AKeepSerial)
        FIndexed.erase(It);
}

// The serial counter is left running, so texts added later still get rising numbers.
void TTextDictionary::IndexReset()
{
    FIndexed.clear();
    FBuckets.clear();
    FVariableTexts.clear();
    FKeysByLength.clear();
    FIndexBuilt = false;
}

// Builds the buckets when they are missing or were made for another locale, because sort keys are
// only comparable within one collation. A lookup has to call this before it reads FBuckets or
// FVariableTexts.
void TTextDictionary::EnsureIndex()
{
    if (FIndexBuilt && FIndexLocale == SourceLocale())
        return;
    FBuckets.clear();
    FVariableTexts.clear();
    FIndexLocale = SourceLocale();
    // Serials rise along the list, so appending keeps each bucket sorted as the binary searches
    // need. Each listed text must have gone through IndexAdd, otherwise at() throws.
    for (int I = 0; I < FTexts.Count(); ++I) {
        auto* Text = FTexts.GetDicText(I);
        const TIndexed& Entry = FIndexed.at(Text);
        if (HoldsVariable(Entry.Key))
            FVariableTexts.emplace_back(Entry.Serial, Text);
        else
            FBuckets[SortKey(Entry.Key)].emplace_back(Entry.Serial, Text);
    }
    FIndexBuilt = true;
}

// Gathers the texts that could match, sorted by serial and without repeats. It only narrows the
// choice; Lookup still grades each candidate with IsMatching.
void TTextDictionary::AddCandidates(const String& AValue, TSerialList& ACandidates)
{
    // The values IsMatching compares with an entry's stripped value: the stripped text, with
    // the option also without numbers and special characters at either or both ends, and each
    // of these with its line-break marks as blanks.
    const String Stripped = NormalStripped(AValue);
    std::vector<String> Probes{Stripped};
    if (TDicTextPack::IgnoreLeadingTrailingNumbers()) {
        const String Begin = NumAndSpecStripped(TStripEnd::seBeginning, Stripped);
        Probes.push_back(Begin);
        Probes.push_back(NumAndSpecStripped(TStripEnd::seEnding, Stripped));
        Probes.push_back(NumAndSpecStripped(TStripEnd::seEnding, Begin));
    }
    // Count is fixed before the loop, so the appended variants are not visited again. Four probes
    // that each contain the mark grow to eight.
    for (std::size_t I = 0, Count = Probes.size(); I < Count; ++I)
        if (Probes[I].contains(u'^'))
            Probes.push_back(LineBreakMarksAsBlanks(Probes[I]));
    std::sort(Probes.begin(), Probes.end());
    Probes.erase(std::unique(Probes.begin(), Probes.end()), Probes.end());
    for (const String& Probe : Probes)
        if (auto Bucket = FBuckets.find(SortKey(Probe)); Bucket != FBuckets.end())
            ACandidates.insert(ACandidates.end(), Bucket->second.begin(), Bucket->second.end());
    ACandidates.insert(ACandidates.end(), FVariableTexts.begin(), FVariableTexts.end());
    // Different probes can share a sort key and so bring in the same bucket twice, which is why
    // the texts are made unique as well as the probes. Serials come first in the pairs, so sorting
    // also restores list order.
    std::sort(ACandidates.begin(), ACandidates.end());
    ACandidates.erase(std::unique(ACandidates.begin(), ACandidates.end()), ACandidates.end());
}

// Returns the matching text, or null, and overwrites AStripValueRec either way: with the ends
// stripped for the winning match, or with an empty record if there is none.
TDicText* TTextDictionary::Lookup(const String& ATextValue, TLangID ALanguage,
                                  TStripValueRec& AStripValueRec, TLookupKind AKind)
{
    if (ALanguage != 0 && ALanguage != FLangID)
        return LookupByWalk(ATextValue, ALanguage, AStripValueRec, AKind);
    EnsureIndex();
    TSerialList Candidates;
    AddCandidates(ATextValue, Candidates);
    // The walk's rule over the candidates in list order: the first perfect match, else the
    // earliest text of the highest counted grade.
    TStripValueObj Candidate, Best;
    TMatchKind BestKind = TMatchKind::mkNoMatch;
    TDicText* BestText = nullptr;
    for (const auto& [Serial, Text] : Candidates) {
        const TMatchKind Kind =
            TDicTextPack::IsMatching(Text->Value(), ATextValue, &Candidate, SourceLocale());
        if (Kind == TMatchKind::mkNoMatch)
            continue;
        // A unique lookup accepts only a perfect match or one that differs by removed numbers and
        // special characters. Weaker grades do not count, so the caller can go on to suggestions.
        if (AKind == TLookupKind::lkUnique && Kind != TMatchKind::mkPerfectMatch &&
            Kind != TMatchKind::mkRemovenNumSpecCharsMatch)
            continue;
        if (Kind == TMatchKind::mkPerfectMatch) {
            AStripValueRec = Candidate.GetRec();
            return Text;
        }
        // Grades are compared by their enum order, so the enumerators must rank from weak to
        // strong. The strict comparison keeps the earliest text on a tie: with grades 1, 3, 3 the
        // second candidate wins.
        if (int(Kind) > int(BestKind)) {
            BestText = Text;
            Best.Assign(Candidate);
            BestKind = Kind;
        }
    }
    AStripValueRec = Best.GetRec();
    return BestText;
}

TDicText* TTextDictionary::LookupByWalk(const String& ATextValue, TLangID ALanguage,
                                        TStripValueRec& AStripValueRec, TLookupKind AKind)
{
    TStripValueObj Result;
    const TMatchFunc Match = &TDicTextPack::IsMatching;
    TText* Found = ALanguage != 0 && ALanguage != FLangID
                       ? FTexts.LookupTranslatedText(ATextValue, Match, AKind, ALanguage, &Result)
                       : FTexts.LookupText(ATextValue, Match, AKind, &Result, SourceLocale());
    // When nothing is found, the record is emptied, so no ends from a rejected text reach the
    // caller.
    AStripValueRec = Found ? Result.GetRec() : TStripValueRec{};
    return static_cast<TDicText*>(Found);
}

// Searches with the normal-stripped value and appends one strip record per suggestion, so that
// both lists keep matching positions, as EndsOfChoice needs. The records carry the same ends,
// namely those taken off ATextValue. The lists are not cleared first.
bool TTextDictionary::FindTextSuggestions(const String& ATextValue, TLangID ALanguage,
                                          TDicTextList& AList,
                                          TStripValueObjList& AStripValueObjList, bool)
{
    TStripped Stripped;
    const String Value =
        TDicTextPack::GetNormalStrippedValue(TStripEnd::seBoth, ATextValue, Stripped);
    std::vector<TText*> Found;
    const bool Result = ALanguage != 0 && ALanguage != FLangID
                            ? FTexts.FindTranslatedTextSuggestions(Value, ALanguage, Found)
                            : FTexts.FindTextSuggestions(Value, Found);
    for (TText* Text : Found) {
        auto Strip = std::make_unique<TStripValueObj>();
        Strip->RemovenLeading = Stripped.Leading;
        Strip->RemovenTrailing = Stripped.Trailing;
        AStripValueObjList.push_back(std::move(Strip));
        AList.push_back(static_cast<TDicText*>(Text));
    }
    return Result;
}

// ---------------------------------------------------------------------------------------------
// Taking texts in

TMergeConflictCaptions TTextDictionary::ConflictCaptions() const
{
    TMergeConflictCaptions Captions;
    Captions.Title = SActionAddToDictionary;
    Captions.TranslationConflictFor = SLabelTranslationConflictFor;
    Captions.ExistingTextLabel = SExistingTranslationInDic;
    Captions.NewTextLabel = SNewTranslation;
    return Captions;
}

// Copies translations from AFrom for the languages this dictionary has; others are left out.
// Returns whether an entry's translation was written, and sets ACancelled if the user stopped at a
// conflict.
bool TTextDictionary::MergeTranslations(TText& AFrom, TDicText& ADicText,
                                        const TOnMergeConflict& AOnMergeConflict, bool& ACancelled)
{
    bool Changed = false;
    for (int I = 0; I < FTranslationsLanguages.Count(); ++I) {
        const TLangID Language = FTranslationsLanguages[I];
        const String Incoming = AFrom.Translations().GetItem(Language);
        const String Existing = ADicText.Translations().GetItem(Language);
        if (TDicTextPack::SameDicValue(Incoming, Existing))
            continue;
        const String NewValue = TDicTextPack::PrepareValueForDictionary(Incoming, AFrom.Value());
        // An empty incoming translation does not erase an existing one.
        if (NewValue.isEmpty())
            continue;
        if (!Existing.isEmpty()) {
            // Without a conflict handler the incoming value replaces the existing one.
            const TMergeConflictResult Answer =
                AOnMergeConflict ? AOnMergeConflict(&AFrom, ADicText, NewValue, FLangID, Language,
                                                    ConflictCaptions())
                                 : TMergeConflictResult::mrReplace;
            if (Answer == TMergeConflictResult::mrKeep)
                continue;
            // The dictionary wins and the incoming text is changed to agree with it, so this does
            // not count as a change to the dictionary.
            if (Answer == TMergeConflictResult::mrKeepAndChange) {
                AFrom.Translations().SetItem(Language, Existing);
                continue;
            }
            // Languages merged before the cancel stay merged, which is why Changed is still
            // reported.
            if (Answer == TMergeConflictResult::mrCancelled) {
                ACancelled = true;
                return Changed;
            }
        }
        ADicText.Translations().SetItem(Language, NewValue);
        Changed = true;
    }
    return Changed;
}

// Runs the whole path for one text: a unique lookup, then the suggestion handler if nothing was
// found, then a new entry if there is still none, and at last the merge. AInvolvedCount is 1
// unless the user changes all equal texts, and then it is the number of texts changed.
TAddTextToDictionaryResult TTextDictionary::AddTextToDictionary(
    TText* AText, TLangID ATextLanguage, bool AAllowUpdate,
    const TOnSelectSuggestion& AOnSelectSuggestion, const TOnMergeConflict& AOnMergeConflict,
    const TOnGetAllTexts& AOnGetAll, int& AInvolvedCount, TDicText*& ADicText)
{
    using R = TAddTextToDictionaryResult;
    AInvolvedCount = 1;
    ADicText = nullptr;
    if (auto* ProjectText = dynamic_cast<TProjectText*>(AText))
        ProjectText->SetAddedToDictionary();
    const String Prepared = TDicTextPack::PrepareValueForDictionary(
        AText->Value(), AText->Translations().GetFirstOneNotEmpty());

    TStripValueRec Strip;
    TDicText* DicText = Lookup(AText->Value(), ATextLanguage, Strip, TLookupKind::lkUnique);
    // An entry without translations may take over the newly prepared spelling. One that has
    // translations keeps its value, because they belong to it.
    if (DicText && DicText->Value() != Prepared && !DicText->Translations().HasTranslations())
        DicText->SetValue(Prepared);

    bool Cancelled = false, Ignored = false, ChangedAll = false;
    R Result = R::arExistingNotUpdated;
    std::vector<TText*> ChangeAll;
    // A suggestion is asked for only after the unique lookup failed. If the handler returns an
    // entry, that entry is used for the merge; if it returns null without cancelling or ignoring,
    // a new entry is added below.
    if (!DicText && AOnSelectSuggestion) {
        TDicTextList Suggestions;
        TStripValueObjList Strips;
        if (FindTextSuggestions(AText->Value(), ATextLanguage, Suggestions, Strips, false)) {
            TSuggestionAction Action = TSuggestionAction::saNone;
            DicText = AOnSelectSuggestion(AText, ATextLanguage, Filename(), Suggestions, Strips,
                                          TOnTextChange(), Action, Strip);
            switch (Action) {
            case TSuggestionAction::saChange:
                if (DicText)
                    AText->SetValue(DicText->Value());
                break;
            case TSuggestionAction::saChangeAll:
                if (DicText) {
                    ChangedAll = true;
                    // The texts are copied into a vector before the loop below sets their values,
                    // for the reason given at TextsOf. Without a handler for all texts, only this
                    // one is changed.
                    ChangeAll =
                        AOnGetAll ? TextsOf(AOnGetAll(AText->Value())) : std::vector<TText*>{AText};
                    AInvolvedCount = 0;
                    // The failed look-up stripped nothing: the ends come from the chosen
                    // suggestion's record, so the texts keep their blanks and colons.
                    const TStripValueRec Ends = EndsOfChoice(Strip, DicText, Suggestions, Strips);
                    // If ": " was stripped from the end and the chosen value is "Name", each text
                    // becomes "Name: ".
                    const String NewValue =
                        Ends.RemovenLeading + DicText->Value() + Ends.RemovenTrailing;
                    for (TText* Text : ChangeAll) {
                        Text->SetValue(NewValue);
                        ++AInvolvedCount;
                    }
                }
                break;
            case TSuggestionAction::saIgnoreOnce:
                Ignored = true;
                Result = R::arIgnore;
                break;
            case TSuggestionAction::saIgnoreAll:
                Ignored = true;
                Result = R::arIgnoreAll;
                break;
            case TSuggestionAction::saCancel:
                Cancelled = true;
                break;
            default:
                break;
            }
        }
    }
    // Leaves before anything is added, with ADicText still null.
    if (Cancelled)
        return R::arCancelled;
    if (!Ignored) {
        if (!DicText) {
            DicText = AddText();
            DicText->SetValue(Prepared);
            Result = R::arAdded;
        }
        if (AAllowUpdate) {
            // After a change to all, each changed text may bring its own translations, so each is
            // merged into the one chosen entry.
            const std::vector<TText*> From = ChangedAll ? ChangeAll : std::vector<TText*>{AText};
            for (TText* Text : From) {
                bool MergeCancelled = false;
                const bool Changed =
                    MergeTranslations(*Text, *DicText, AOnMergeConflict, MergeCancelled);
                // A new entry stays arAdded even when the merge fills its translations, so it is
                // counted as added and not as updated as well.
                if (Changed && Result != R::arAdded)
                    Result = R::arExistingUpdated;
                if (MergeCancelled) {
                    Result = R::arCancelled;
                    break;
                }
            }
        }
    }
    ADicText = DicText;
    return Result;
}

namespace {

// Counts one text's outcome; false when the run ends.
bool CountResult(TAddTextsToDictionaryStatus& AStatus, TAddTextToDictionaryResult AResult,
                 int AInvolved)
{
    // The outcome applies to each text involved: three texts changed together with an updated
    // entry raise both the processed and the updated count by 3. A cancelled text still counts as
    // processed.
    AStatus.CountProcessed += AInvolved;
    if (AResult == TAddTextToDictionaryResult::arAdded)
        AStatus.CountAdded += AInvolved;
    else if (AResult == TAddTextToDictionaryResult::arExistingUpdated)
        AStatus.CountUpdatedTranslations += AInvolved;
    return AResult != TAddTextToDictionaryResult::arCancelled;
}

} // namespace

// Adds the texts one by one until the end or a cancel. Both ways reach SaveChanges, so a cancel
// keeps what earlier texts added.
TAddTextsToDictionaryStatus TTextDictionary::AddTextsToDictionary(
    TTextCollection& ATexts, TLangID ATextsLanguage, IProgressManager* AProgress,
    const TOnGetAllTexts& AGetAllTexts, const TOnSelectSuggestion& AOnSelectSuggestion,
    const TOnMergeConflict& AOnMergeConflict)
{
    TAddTextsToDictionaryStatus Status;
    QSet<String> Skip; // case-folded
    // Held until the function returns, so SaveChanges still runs inside the bulk phase.
    const std::shared_ptr<void> Bulk = BeginBulk();
    try {
        const int Count = ATexts.Count();
        for (int I = 0; I < Count; ++I) {
            TText* Text = ATexts.GetItem(I);
            // After "Open" was ignored for good, "OPEN" is passed over too, without another
            // question, but it still counts as processed.
            if (Skip.contains(Text->Value().toCaseFolded())) {
                ++Status.CountProcessed;
            } else {
                int Involved = 0;
                TDicText* DicText = nullptr;
                const auto Result =
                    AddTextToDictionary(Text, ATextsLanguage, true, AOnSelectSuggestion,
                                        AOnMergeConflict, AGetAllTexts, Involved, DicText);
                if (Result == TAddTextToDictionaryResult::arIgnoreAll)
                    Skip.insert(Text->Value().toCaseFolded());
                if (!CountResult(Status, Result, Involved))
                    break;
            }
            // Reports the share of texts before this one: with four texts 0, 0.25, 0.5 and 0.75.
            // An empty collection does not enter the loop, so there is no division by zero.
            if (AProgress)
                AProgress->Progress(double(I) / double(Count));
        }
    } catch (...) {
        // What was added before the failure is kept.
        SaveChanges();
        throw;
    }
    SaveChanges();
    return Status;
}

// Takes a text of another dictionary whose source language may differ from this one. Its
// translation into this dictionary's source language becomes the key here, so an entry with an
// English translation is filed under the English text when English is the source.
TAddTextToDictionaryResult TTextDictionary::ImportText(TText& AOther,
                                                       const TOnSelectSuggestion2& ASuggestion,
                                                       const TOnMergeConflict& AOnMergeConflict,
                                                       int& AInvolvedCount)
{
    using R = TAddTextToDictionaryResult;
    AInvolvedCount = 1;
    const String Key = AOther.Translations().GetItem(FLangID);
    // Without a translation into the source language there is no key to file the text under, so it
    // is left out but still counted as processed.
    if (Key.isEmpty())
        return R::arIgnore;
    const String PreparedKey = TDicTextPack::PrepareValueForDictionary(Key, AOther.Value());
    TDicText* DicText =
        static_cast<TDicText*>(FTexts.FindText(PreparedKey, SourceLocale(), moWholeWord));

    bool Cancelled = false, ChangedAll = false;
    std::vector<TText*> ChangeAll;
    if (!DicText && ASuggestion) {
        TDicTextList Suggestions;
        TStripValueObjList Strips;
        if (FindTextSuggestions(Key, FLangID, Suggestions, Strips, false)) {
            TSuggestionAction Action = TSuggestionAction::saNone;
            DicText = ASuggestion(&AOther, FLangID, Filename(), Suggestions, Strips, Action,
                                  TStripValueRec{});
            if (Action == TSuggestionAction::saChange && DicText) {
                AOther.SetValue(DicText->Translations().GetItem(FLangID));
            } else if (Action == TSuggestionAction::saChangeAll && DicText) {
                ChangedAll = true;
                ChangeAll = TextsOf(GetAllTexts(Key));
                AInvolvedCount = 0;
                const String NewValue = DicText->Translations().GetItem(FLangID);
                for (TText* Text : ChangeAll) {
                    Text->SetValue(NewValue);
                    ++AInvolvedCount;
                }
            } else if (Action == TSuggestionAction::saCancel) {
                Cancelled = true;
            }
        }
    }
    // Returns before a new entry is made, so cancelling at the suggestion adds nothing for this
    // text.
    if (Cancelled)
        return R::arCancelled;
    R Result = R::arExistingNotUpdated;
    if (!DicText) {
        DicText = AddText();
        DicText->SetValue(PreparedKey);
        Result = R::arAdded;
    }
    const std::vector<TText*> From = ChangedAll ? ChangeAll : std::vector<TText*>{&AOther};
    for (TText* Text : From) {
        bool MergeCancelled = false;
        const bool Changed = MergeTranslations(*Text, *DicText, AOnMergeConflict, MergeCancelled);
        if (Changed && Result != R::arAdded)
            Result = R::arExistingUpdated;
        if (MergeCancelled)
            return R::arCancelled;
    }
    return Result;
}

TAddTextsToDictionaryStatus
TTextDictionary::ImportTextsFromDictionary(TTextDictionary& ADictionary,
                                           const TOnSelectSuggestion2& AOnSelectSuggestion,
                                           const TOnMergeConflict& AOnMergeConflict)
{
    TAddTextsToDictionaryStatus Status;
    QSet<String> Skip;
    const std::shared_ptr<void> Bulk = BeginBulk();
    try {
        for (int I = 0; I < ADictionary.Texts().Count(); ++I) {
            TText* Text = ADictionary.Texts().GetItem(I);
            if (Skip.contains(Text->Value().toCaseFolded())) {
                ++Status.CountProcessed;
                continue;
            }
            int Involved = 0;
            const auto Result = ImportText(*Text, AOnSelectSuggestion, AOnMergeConflict, Involved);
            if (Result == TAddTextToDictionaryResult::arIgnoreAll)
                Skip.insert(Text->Value().toCaseFolded());
            if (!CountResult(Status, Result, Involved))
                break;
        }
    } catch (...) {
        // Saves the texts imported before the exception, then passes the same exception on to the
        // caller.
        SaveChanges();
        throw;
    }
    SaveChanges();
    return Status;
}

// ---------------------------------------------------------------------------------------------
// Export

void TTextDictionary::SaveToFile(const String& AFilename, IProgressManager* AProgress)
{
    TTranslationsFiler().SaveToFile(*this, AFilename, AProgress);
}

// Builds a header and one row per text. The columns are the source value and then the translations
// in the order of FTranslationsLanguages; header and rows must walk that list alike, or values
// would stand under the wrong language.
std::vector<std::vector<String>> TTextDictionary::ExcelTable() const
{
    std::vector<std::vector<String>> Table;
    // The language ids go into the column names: source 1033 with the one language 1031 gives
    // FromText_1033 and ToText_1031.
    std::vector<String> Header{QStringLiteral("FromText_%1").arg(FLangID)};
    for (int J = 0; J < FTranslationsLanguages.Count(); ++J)
        Header.push_back(QStringLiteral("ToText_%1").arg(FTranslationsLanguages[J]));
    Table.push_back(std::move(Header));
    for (int R = 0; R < FTexts.Count(); ++R) {
        const TText* Text = FTexts.GetItem(R);
        std::vector<String> Row{Text->Value()};
        for (int J = 0; J < FTranslationsLanguages.Count(); ++J)
            Row.push_back(Text->Translations().GetItem(FTranslationsLanguages[J]));
        Table.push_back(std::move(Row));
    }
    return Table;
}

void TTextDictionary::SavetoFileExcel(const String& AFilename)
{
    WriteTableToExcel(AFilename, ExcelTable(), true, QStringLiteral("Dictionary"));
}

} // namespace translation
