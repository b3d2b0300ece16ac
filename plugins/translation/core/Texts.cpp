/*
 * Stores texts with their translations and searches them: first match, match by grade, filtered
 * view and suggestions by similarity. An edit of a text first asks a handler that may refuse it,
 * then marks the text as modified and reports the change. A suggestion search reduces texts to
 * keys, discards pairs by length, scores the rest and attaches the score to the text, where
 * SortSuggestions reads it back. Collections hold bare pointers and delete them only when created
 * as owners. Enumerators and filtered views refer to their collection without keeping it alive, so
 * it must outlive them.
 */
#include "plugins/translation/core/Texts.h"

#include "platform/rtl/Exceptions.h"

#include <QtGlobal>

#include <algorithm>
#include <atomic>

namespace translation {

namespace {

// Atomic, so items created and destroyed on different threads are still counted correctly.
std::atomic<int> LiveItems{0};

#ifndef NDEBUG
// Items left when the module goes are a leak of some owner; one log line names their number.
struct TLiveItemsCheck {
    ~TLiveItemsCheck()
    {
        if (const int Count = LiveItems.load())
            qWarning("Unreleased TTextCollectionItem instances: %d", Count);
    }
} LiveItemsCheck;
#endif

[[noreturn]] void RaiseListIndex(int AIndex)
{
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
}

// Characters up to and including the blank at both ends.
String TrimBlanks(const String& AText)
{
    // Everything up to U+0020 goes, tabs and line breaks included, while a no-break space stays.
    // Both loops stop where Start and End meet, so a text of blanks only gives an empty result.
    qsizetype Start = 0, End = AText.size();
    while (Start < End && AText[Start].unicode() <= u' ')
        ++Start;
    while (End > Start && AText[End - 1].unicode() <= u' ')
        --End;
    return AText.mid(Start, End - Start);
}

// Starts before the first item, so MoveNext has to succeed before GetCurrent is called; otherwise
// GetItem raises the list index error. Removing an item already visited shifts the rest down, and
// the walk then skips one.
class TTextsEnumerator : public TInterfacedObject, public ITextsEnumerator {
public:
    explicit TTextsEnumerator(const TTextCollection& ATexts) : FTexts(ATexts) {}
    TText* GetCurrent() override { return FTexts.GetItem(FIndex); }
    // The count is read at every step: texts appended during the walk are visited.
    bool MoveNext() override { return ++FIndex < FTexts.Count(); }

private:
    const TTextCollection& FTexts;
    int FIndex = -1;
};

// Wraps the plain enumerator and tests a text only when the walk reaches it, so a value changed
// earlier in the walk is judged by its new content.
class TTextsEnumeratorFiltered : public TInterfacedObject, public ITextsEnumerator {
public:
    TTextsEnumeratorFiltered(TTexts& ATexts, String AFilterValue, TMatchOptions AOptions,
                             TLocaleID ALocale)
        : FEnum(ATexts.GetEnumerator()), FFilterValue(std::move(AFilterValue)),
          FMatchOptions(AOptions), FLocale(ALocale)
    {}
    TText* GetCurrent() override { return FEnum->GetCurrent(); }
    bool MoveNext() override
    {
        while (FEnum->MoveNext())
            if (MatchText(FEnum->GetCurrent()->Value(), FFilterValue, FMatchOptions, FLocale))
                return true;
        return false;
    }

private:
    TIntfPtr<ITextsEnumerator> FEnum;
    String FFilterValue;
    TMatchOptions FMatchOptions;
    TLocaleID FLocale;
};

// Keeps the search criteria and no results. A new enumerator searches the owner afresh, so the
// same view can give different texts after the collection has changed.
class TFilteredTexts : public TInterfacedObject, public ITextCollection {
public:
    TFilteredTexts(TTexts& AOwner, String AFilterValue, TMatchOptions AOptions, TLocaleID ALocale)
        : FOwner(AOwner), FMatchOptions(AOptions), FFilterValue(std::move(AFilterValue)),
          FLocale(ALocale)
    {}
    TIntfPtr<ITextsEnumerator> GetEnumerator() override
    {
        return TIntfPtr<ITextsEnumerator>(
            new TTextsEnumeratorFiltered(FOwner, FFilterValue, FMatchOptions, FLocale));
    }
    String ToString() const override
    {
        int Count = 0;
        // The count is not stored, so producing this string runs the whole search once. The cast
        // is needed because GetEnumerator is not const.
        auto Enum = const_cast<TFilteredTexts*>(this)->GetEnumerator();
        while (Enum->MoveNext())
            ++Count;
        return QStringLiteral("(%1)").arg(Count);
    }

private:
    TTexts& FOwner;
    TMatchOptions FMatchOptions;
    String FFilterValue;
    TLocaleID FLocale;
};

// Looks at the first custom object only. If that is of another type, the text counts as having no
// score, even when a score sits further back.
double FirstScore(const TText* AText, bool& AHas)
{
    const auto& Objects = const_cast<TText*>(AText)->CustomObjects();
    const auto* Scores =
        Objects.empty() ? nullptr : dynamic_cast<TTextIsLikeScores*>(Objects[0].get());
    AHas = Scores != nullptr;
    return Scores ? Scores->Rec().Ratcliff : 0;
}

} // namespace

// Least alike first; a text without a score first object keeps a fixed place by its address.
void SortSuggestions(std::vector<TText*>& AList)
{
    // Texts without a score come before those with one, and scored texts follow in rising order,
    // so the closest suggestion ends up last. Texts with equal scores have no guaranteed order
    // among themselves.
    std::sort(AList.begin(), AList.end(), [](const TText* A, const TText* B) {
        bool HasA = false, HasB = false;
        const double ScoreA = FirstScore(A, HasA), ScoreB = FirstScore(B, HasB);
        if (HasA && HasB)
            return ScoreA < ScoreB;
        if (HasA != HasB)
            return HasB;
        return A < B;
    });
}

// A score of M matching characters is at most 200 x the shorter length / both lengths: texts
// whose lengths alone keep them at or below 93 need no comparison.
bool CanBeAlike(qsizetype ALengthA, qsizetype ALengthB)
{
    const auto Shorter = std::min(ALengthA, ALengthB), Sum = ALengthA + ALengthB;
    // Lengths 10 and 11 allow at most 2000 / 21 = 95.2 and are compared; 10 and 12 allow 2000 / 22
    // = 90.9 and are not. A length of zero is let through, which avoids dividing zero by zero and
    // leaves two empty texts to score 100.
    return Shorter == 0 || 200.0 * double(Shorter) / double(Sum) > 93;
}

bool CanBeAlike(const String& A, const String& B)
{
    return CanBeAlike(A.size(), B.size());
}

void AddSuggestion(TText* AText, const TTextIsLikeScoresRec& AScores, std::vector<TText*>& AList)
{
    // A text suggested again keeps one score, the latest: suggestions sort by the current key.
    auto& Objects = AText->CustomObjects();
    auto Scores = std::make_unique<TTextIsLikeScores>(AScores);
    // Compares the exact type, so an object of a class derived from TTextIsLikeScores would not be
    // replaced. Replacing in place keeps the slot, which matters because FirstScore reads slot 0.
    auto Old = std::find_if(Objects.begin(), Objects.end(), [](const auto& Object) {
        return typeid(*Object) == typeid(TTextIsLikeScores);
    });
    if (Old != Objects.end())
        *Old = std::move(Scores);
    else
        Objects.push_back(std::move(Scores));
    // The list receives a bare pointer; ownership of the text does not change.
    AList.push_back(AText);
}

TSuggestionStep TrySuggestion(TText* AText, const String& AKey, const String& ACandidate,
                              std::vector<TText*>& AList)
{
    TTextIsLikeScoresRec Scores;
    if (!TextIsLike(AKey, ACandidate, Scores))
        return TSuggestionStep::Skip;
    // The similarity ignores ASCII case but this test does not: "valve" against "Valve" scores 100
    // and is still added, while an identical key tells the caller to stop.
    if (ACandidate == AKey)
        return TSuggestionStep::End;
    AddSuggestion(AText, Scores, AList);
    return TSuggestionStep::Added;
}

String SuggestionKey(const String& AValue)
{
    // Digits go first because removing them can expose blanks at the ends: "Motor 12" becomes
    // "Motor " and then "Motor".
    return TrimBlanks(StripDigits(AValue));
}

// ---------------------------------------------------------------------------------------------

TTextCollectionItem::TTextCollectionItem()
{
    // Relaxed order is enough, as the counter protects no other data.
    LiveItems.fetch_add(1, std::memory_order_relaxed);
}

TTextCollectionItem::~TTextCollectionItem()
{
    LiveItems.fetch_sub(1, std::memory_order_relaxed);
}

void TTextCollectionItem::Assign(const TTextCollectionItem&)
{
    // A derived class has to override this; reaching the base version is reported as a call to an
    // abstract method.
    RaiseAbstractError(*this, "Assign");
}

int TTextCollectionItem::LiveCount()
{
    return LiveItems.load();
}

TLangIDArrayEnumerator::TLangIDArrayEnumerator(const TIntArray& AValues)
{
    // The identifiers are copied, so later changes to AValues do not reach a walk already begun.
    FLangIDs.reserve(AValues.size());
    for (int32_t Value : AValues)
        FLangIDs.push_back(TLangID(Value));
}

// ---------------------------------------------------------------------------------------------

String TTextTranslations::GetItem(TLangID ALanguageID) const
{
    // A language that is not listed and one whose translation is empty both give an empty string;
    // use the index to tell them apart.
    const int Index = IndexOfLanguage(ALanguageID);
    return Index < 0 ? String() : FItems[std::size_t(Index)];
}

int TTextTranslations::IndexOf(TLangID ALanguageID) const
{
    const auto It = std::find(FLangIDs.begin(), FLangIDs.end(), ALanguageID);
    return It == FLangIDs.end() ? -1 : int(It - FLangIDs.begin());
}

void TTextTranslations::AddItem(TLangID ALanguageID, const String& AValue)
{
    // FLangIDs and FItems run in parallel, the same position meaning the same language, so both
    // must grow together. No check for an existing entry is made here; SetItem does that before
    // calling.
    FLangIDs.push_back(ALanguageID);
    FItems.push_back(AValue);
}

void TTextTranslations::SetItem(TLangID ALanguageID, const String& AValue, bool AUpdating)
{
    // The handler can refuse by clearing CanSet. Unlike in TText::SetValue, it is asked even when
    // AUpdating is true.
    bool CanSet = true;
    if (OnSetItem)
        OnSetItem(CanSet, ALanguageID, AValue);
    if (!CanSet)
        return;
    const int Index = IndexOfLanguage(ALanguageID);
    if (Index < 0)
        AddItem(ALanguageID, AValue);
    else
        FItems[std::size_t(Index)] = AValue;
    // AUpdating stores the value without marking the owning text as modified.
    if (!AUpdating && FOwner)
        FOwner->SetModified();
}

String TTextTranslations::ToString() const
{
    return QStringList(FItems.begin(), FItems.end()).join(u',');
}

void TTextTranslations::Assign(const TTextTranslations& ASource)
{
    FLangIDs = ASource.FLangIDs;
    FItems = ASource.FItems;
    // The handler is copied along with the data, while FOwner stays, so later changes are still
    // reported to this object's own text.
    OnSetItem = ASource.OnSetItem;
}

bool TTextTranslations::HasTranslations() const
{
    // A translation made of blanks only counts as missing.
    return std::any_of(FItems.begin(), FItems.end(),
                       [](const String& Item) { return !TrimBlanks(Item).isEmpty(); });
}

String TTextTranslations::GetFirstOneNotEmpty() const
{
    // Goes through the languages in the order they were added and returns the value as stored,
    // with its outer blanks.
    for (const String& Item : FItems)
        if (!TrimBlanks(Item).isEmpty())
            return Item;
    return {};
}

// ---------------------------------------------------------------------------------------------

TText::TText(TTexts* AOwner) : FTranslations(std::make_unique<TTextTranslations>(this))
{
    // Sets the owner but does not enter the text in its list, so TextIndex gives -1 until the
    // collection's Add is called.
    SetOwner(AOwner);
}

TText::~TText() = default;

void TText::Assign(const TTextCollectionItem& ASource)
{
    // Writes the fields directly: no handler is asked and the text is not marked as modified. The
    // text's own handlers and its custom objects are not taken over.
    const TText& Source = *As<const TText>(&ASource);
    FValue = Source.Value();
    FDescription = Source.Description();
    FTranslations->Assign(Source.Translations());
}

bool TText::AskBeforeModify()
{
    // Without a handler the change is allowed.
    bool CanModify = true;
    if (OnBeforeTextModified)
        OnBeforeTextModified(*this, CanModify);
    return CanModify;
}

void TText::SetValue(const String& AValue, bool AUpdating)
{
    // An update bypasses both the question to the handler and the modified mark.
    if (AUpdating) {
        FValue = AValue;
        return;
    }
    // A refused change is dropped without an error, so a caller that needs to know must read the
    // value back.
    if (!AskBeforeModify())
        return;
    FValue = AValue;
    SetModified();
}

void TText::SetDescription(const String& AValue)
{
    if (!AskBeforeModify())
        return;
    FDescription = AValue;
    SetModified();
}

int TText::TextIndex() const
{
    return Owner() ? Owner()->IndexOf(this) : -1;
}

// Does nothing for a plain text; derived classes can give it a meaning.
void TText::ExecuteTextLink(kvn::IKvnDocument*) {}

std::unique_ptr<TText> TText::Copy() const
{
    // The copy names the same owner but is not in its list, so the caller owns it and has to add
    // it or let it go.
    auto Result = std::make_unique<TText>(As<TTexts>(Owner()));
    Result->Assign(*this);
    return Result;
}

void TText::SetModified()
{
    // Set before the handler runs, so the handler already sees the text as modified.
    FModified = true;
    if (OnTextMofified)
        OnTextMofified(*this);
}

std::vector<std::unique_ptr<TObject>>& TText::CustomObjects()
{
    // Created on first use, so texts that carry no objects need no vector. Merely asking creates
    // an empty one.
    if (!FCustomObjects)
        FCustomObjects = std::make_unique<std::vector<std::unique_ptr<TObject>>>();
    return *FCustomObjects;
}

// ---------------------------------------------------------------------------------------------

TTextCollection::TTextCollection(bool AOwnsObjects) : FOwnsObjects(AOwnsObjects) {}

TTextCollection::~TTextCollection()
{
    Clear();
}

int TTextCollection::Add(TText* AText)
{
    // Replaces the previous owner but does not remove the text from that owner's list. In an
    // owning collection a text must be added only once, since Clear deletes every entry.
    AText->SetOwner(this);
    FItems.push_back(AText);
    return int(FItems.size()) - 1;
}

void TTextCollection::Assign(const TTextCollection&)
{
    RaiseAbstractError(*this, "Assign");
}

int TTextCollection::IndexOf(const TText* AText) const
{
    const auto It = std::find(FItems.begin(), FItems.end(), AText);
    return It == FItems.end() ? -1 : int(It - FItems.begin());
}

String TTextCollection::ToString() const
{
    return QStringLiteral("(%1)").arg(Count());
}

TIntfPtr<ITextsEnumerator> TTextCollection::GetEnumerator()
{
    return TIntfPtr<ITextsEnumerator>(new TTextsEnumerator(*this));
}

void TTextCollection::Clear()
{
    std::vector<TText*> Items;
    // The list is emptied before the first delete, so code run by a text's destructor finds an
    // empty collection and no pointers to deleted texts.
    Items.swap(FItems);
    if (FOwnsObjects)
        for (TText* Text : Items)
            delete Text;
}

TText* TTextCollection::GetItem(int AIndex) const
{
    if (AIndex < 0 || AIndex >= int(FItems.size()))
        RaiseListIndex(AIndex);
    return FItems[std::size_t(AIndex)];
}

void TTextCollection::Remove(TText* AText)
{
    // A text that is not in the list is left alone and not deleted, even by an owning collection.
    const int Index = IndexOf(AText);
    if (Index < 0)
        return;
    // Erased before the delete so that the list never holds a dead pointer. Later texts move down
    // by one index.
    FItems.erase(FItems.begin() + Index);
    if (FOwnsObjects)
        delete AText;
}

// ---------------------------------------------------------------------------------------------

TText* TTexts::Add()
{
    auto* Text = new TText(this);
    Add(Text);
    return Text;
}

void TTexts::Assign(const TTextCollection& ASource)
{
    const TTexts& Source = *As<const TTexts>(&ASource);
    // The count is taken once, before the loop: assigning a collection to itself would otherwise
    // never end, as every round appends a text. Existing texts are kept; the copies go behind
    // them.
    const int SourceCount = Source.Count();
    for (int I = 0; I < SourceCount; ++I)
        TTexts::Add()->Assign(*Source.GetItem(I));
}

std::unique_ptr<TTexts> TTexts::Copy() const
{
    // The copy owns its texts whether or not the source does, because Assign creates new ones.
    auto Result = std::make_unique<TTexts>(true);
    Result->TTexts::Assign(*this);
    return Result;
}

TText* TTexts::FindText(const String& AValue, TLocaleID ALocale, TMatchOptions AOptions) const
{
    for (int I = 0; I < Count(); ++I)
        if (TText* Text = GetItem(I); MatchText(Text->Value(), AValue, AOptions, ALocale))
            return Text;
    return nullptr;
}

TText* TTexts::FindTranslatedText(const String& AValue, TLangID ALanguage,
                                  TMatchOptions AOptions) const
{
    // A missing translation is compared as an empty text, so an empty value searched with
    // moWholeWord finds the first text not translated into that language.
    for (int I = 0; I < Count(); ++I)
        if (TText* Text = GetItem(I);
            MatchText(Text->Translations().GetItem(ALanguage), AValue, AOptions, ALanguage))
            return Text;
    return nullptr;
}

TIntfPtr<ITextCollection> TTexts::FindTexts(const String& AValue, TLocaleID ALocale,
                                            TMatchOptions AOptions)
{
    return TIntfPtr<ITextCollection>(new TFilteredTexts(*this, AValue, AOptions, ALocale));
}

TText* TTexts::LookupText(const String& AValue, const TMatchFunc& AMatchFunc, TLookupKind AKind,
                          TObject* AResObj, TLocaleID ALocale) const
{
    // AResObj has to be a TStripValueObj, since the details of the match are written into it.
    TStripValueObj& Result = *As<TStripValueObj>(AResObj);
    // Candidate is handed to the match function again for every text, so the details of the
    // leading match are saved in Best before they can be overwritten.
    TStripValueObj Candidate, Best;
    TMatchKind BestKind = TMatchKind::mkNoMatch;
    TText* BestText = nullptr;
    for (int I = 0; I < Count(); ++I) {
        TText* Text = GetItem(I);
        const TMatchKind Kind = AMatchFunc(Text->Value(), AValue, &Candidate, ALocale);
        if (Kind == TMatchKind::mkNoMatch)
            continue;
        // With lkUnique only these two kinds count; the case-insensitive kinds and the other
        // stripped ones are passed over.
        if (AKind == TLookupKind::lkUnique && Kind != TMatchKind::mkPerfectMatch &&
            Kind != TMatchKind::mkRemovenNumSpecCharsMatch)
            continue;
        // Ends the search at once, so this kind never takes part in the comparison of grades
        // below.
        if (Kind == TMatchKind::mkPerfectMatch) {
            Result.Assign(Candidate);
            return Text;
        }
        // The strict comparison lets the earlier text win among those of the same kind.
        if (int(Kind) > int(BestKind)) {
            BestText = Text;
            Best.Assign(Candidate);
            BestKind = Kind;
        }
    }
    // Runs without a match too: Best is then still empty, so the caller's object does not keep
    // details of an earlier search.
    Result.Assign(Best);
    return BestText;
}

TText* TTexts::LookupTranslatedText(const String& AValue, const TMatchFunc& AMatchFunc, TLookupKind,
                                    TLangID ALanguage, TObject* AResObj) const
{
    // The first match of whatever kind ends the search. AResObj goes straight to the match
    // function for every text tried, so its content means something only when a text is returned.
    for (int I = 0; I < Count(); ++I)
        if (TText* Text = GetItem(I); AMatchFunc(Text->Translations().GetItem(ALanguage), AValue,
                                                 AResObj, ALanguage) != TMatchKind::mkNoMatch)
            return Text;
    return nullptr;
}

bool TTexts::FindTextSuggestions(const String& ATextValue, std::vector<TText*>& AList)
{
    const String Key = SuggestionKey(ATextValue);
    // One remaining character is too little to compare: "A1" is reduced to "A" and gives no
    // suggestions.
    if (Key.size() == 1)
        return false;
    bool Result = false;
    for (int I = 0; I < Count(); ++I) {
        TText* Text = GetItem(I);
        const String Candidate = SuggestionKey(Text->Value());
        if (!CanBeAlike(Key, Candidate))
            continue;
        const TSuggestionStep Step = TrySuggestion(Text, Key, Candidate, AList);
        // A text with the identical key makes the answer false. Suggestions appended before it
        // stay in AList unsorted, so the caller has to go by the return value.
        if (Step == TSuggestionStep::End)
            return false;
        Result = Result || Step == TSuggestionStep::Added;
    }
    // Sorts the whole list, including entries the caller passed in.
    SortSuggestions(AList);
    return Result;
}

bool TTexts::FindTranslatedTextSuggestions(const String& ATextValue, TLangID ALanguage,
                                           std::vector<TText*>& AList)
{
    // Only the outer blanks are removed here and digits count: "Pump 1" and "Pump 2" share 5 of 6
    // characters, 1000 / 12 = 83.3, and are not alike. An identical translation does not stop this
    // search; it is added with a score of 100.
    const String Key = TrimBlanks(ATextValue);
    bool Result = false;
    TTextIsLikeScoresRec Scores;
    for (int I = 0; I < Count(); ++I) {
        TText* Text = GetItem(I);
        const String Candidate = TrimBlanks(Text->Translations().GetItem(ALanguage));
        if (!CanBeAlike(Key, Candidate) || !TextIsLike(Key, Candidate, Scores))
            continue;
        AddSuggestion(Text, Scores, AList);
        Result = true;
    }
    SortSuggestions(AList);
    return Result;
}

// ---------------------------------------------------------------------------------------------

TIntfPtr<ITextsEnumerator> TTextArrayCollection::GetEnumerator()
{
    return TIntfPtr<ITextsEnumerator>(new TTextArrayEnumerator(FArray));
}

TLangID TLangIDList::GetItem(int AIndex) const
{
    const int32_t Value = FItems.Items(AIndex);
    // The list stores 32-bit values, so one that does not fit into the 16 bits of a TLangID raises
    // an error and is not silently cut down.
    if (Value < 0 || Value > 65535)
        throw ERangeError(QStringLiteral("Range check error"));
    return TLangID(Value);
}

TLangIDArray TLangIDList::ToArray() const
{
    TLangIDArray Result;
    // Reads through GetItem, so one value out of range raises the error and no partial array is
    // returned.
    for (int I = 0; I < Count(); ++I)
        Result.push_back(GetItem(I));
    return Result;
}

void TLangIDList::Assign(const TLangIDArray& ALangIDArray)
{
    // Replaces the content, unlike TTexts::Assign, which appends.
    Clear();
    for (TLangID Lang : ALangIDArray)
        Add(Lang);
}

std::unique_ptr<TLangIDList> TLangIDList::Copy() const
{
    auto Result = std::make_unique<TLangIDList>();
    // GetItem checks the range here too, so copying a list with an unsuitable value raises the
    // error.
    for (int I = 0; I < Count(); ++I)
        Result->Add(GetItem(I));
    return Result;
}

} // namespace translation
