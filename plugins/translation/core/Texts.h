#pragma once
// The translation text model: texts with a value, a description and translations by language, a
// modified flag guarded by a veto event; ordered collections that may own their texts, walked
// through counted enumerators, with exact, best-match and similarity look-ups; language lists.
// TTexts here is unrelated to the drawing model's text list of that name.

#include "libraries/automation/abi/Forward.h"
#include "platform/rtl/Interfaces.h"
#include "plugins/base/IntList.h"
#include "plugins/translation/core/Languages.h"
#include "plugins/translation/core/TextUtils.h"

#include <functional>
#include <memory>
#include <vector>

namespace translation {

class TText;
class TTexts;
class TTextCollection;

using TTextArray = std::vector<TText*>;

// The root of every text. Every live item is counted; a debug build logs the ones left at exit.
class TTextCollectionItem : public TObject {
public:
    TTextCollectionItem();
    TTextCollectionItem(const TTextCollectionItem&) = delete;
    TTextCollectionItem& operator=(const TTextCollectionItem&) = delete;
    ~TTextCollectionItem() override;

    // The collection the item belongs to; setting it does not insert the item anywhere.
    TTextCollection* Owner() const { return FOwner; }
    void SetOwner(TTextCollection* AOwner) { FOwner = AOwner; }
    virtual void Assign(const TTextCollectionItem& ASource);

    static int LiveCount();

private:
    TTextCollection* FOwner = nullptr;
};

class TLangIDArrayEnumerator {
public:
    explicit TLangIDArrayEnumerator(TLangIDArray ALangIDs) : FLangIDs(std::move(ALangIDs)) {}
    explicit TLangIDArrayEnumerator(const TIntArray& AValues);
    bool MoveNext() { return ++FIndex < int(FLangIDs.size()); }
    TLangID Current() const { return FLangIDs[std::size_t(FIndex)]; }
    TLangID GetCurrent() const { return Current(); }

private:
    TLangIDArray FLangIDs;
    int FIndex = -1;
};

// The translations of one text: languages in the order they were first set, each at most once
// through SetItem.
class TTextTranslations : public TObject {
public:
    // ACanSet starts true; a handler that clears it refuses the change.
    using TOnSetItem =
        std::function<void(bool& ACanSet, TLangID ALanguageID, const String& AValue)>;

    explicit TTextTranslations(TText* AOwner) : FOwner(AOwner) {}

    // Empty for a language that is absent.
    virtual String GetItem(TLangID ALanguageID) const;
    void SetItem(TLangID ALanguageID, const String& AValue) { SetItem(ALanguageID, AValue, false); }
    virtual int IndexOf(TLangID ALanguageID) const;
    // Appends without looking for the language.
    virtual void AddItem(TLangID ALanguageID, const String& AValue);
    virtual int IndexOfLanguage(TLangID ALanguageID) const { return IndexOf(ALanguageID); }
    // Asks OnSetItem, stores, and (unless updating) marks the owner text modified.
    virtual void SetItem(TLangID ALanguageID, const String& AValue, bool AUpdating);
    // Pairs, empty items included.
    virtual int Count() const { return int(FLangIDs.size()); }
    // The items joined by ",".
    virtual String ToString() const;

    // Own copies of both lists and the source's OnSetItem handler.
    void Assign(const TTextTranslations& ASource);
    // True when an item is not blank after trimming.
    bool HasTranslations() const;
    String GetFirstOneNotEmpty() const;
    TLangIDArrayEnumerator GetEnumerator() const { return TLangIDArrayEnumerator(FLangIDs); }

    const TLangIDArray& LangIDs() const { return FLangIDs; }
    const std::vector<String>& Items() const { return FItems; }
    TText* Owner() const { return FOwner; }
    TOnSetItem OnSetItem;

private:
    TLangIDArray FLangIDs;
    std::vector<String> FItems;
    TText* FOwner;
};

class TText : public TTextCollectionItem {
public:
    using TOnBeforeTextModified = std::function<void(TText& AText, bool& ACanModify)>;
    using TOnTextModified = std::function<void(TText& AText)>;

    explicit TText(TTexts* AOwner = nullptr);
    ~TText() override;

    // Value, description and translations; owner, flag, events and custom objects stay.
    void Assign(const TTextCollectionItem& ASource) override;
    virtual bool Modified() const { return FModified; }
    virtual String Value() const { return FValue; }
    // Updating stores the value and nothing else; otherwise OnBeforeTextModified may veto, and
    // a stored value marks the text modified.
    virtual void SetValue(const String& AValue, bool AUpdating = false);
    virtual String Description() const { return FDescription; }
    virtual void SetDescription(const String& AValue);
    virtual TTextTranslations& Translations() { return *FTranslations; }
    const TTextTranslations& Translations() const
    {
        return const_cast<TText*>(this)->Translations();
    }
    // The position in the owner's list; -1 without owner or when the owner does not hold it.
    virtual int TextIndex() const;
    // Writes the value back into the open project; a plain text has no place there.
    virtual void ExecuteTextLink(kvn::IKvnDocument* ADoc);
    // A plain text with the same owner, not inserted anywhere.
    virtual std::unique_ptr<TText> Copy() const;
    virtual void SetNotModified() { FModified = false; }
    virtual void SetModified();

    TOnBeforeTextModified OnBeforeTextModified;
    TOnTextModified OnTextMofified;

    // Owned objects other parts hang on the text; made on first access.
    std::vector<std::unique_ptr<TObject>>& CustomObjects();
    bool HasCustomObjects() const { return FCustomObjects && !FCustomObjects->empty(); }
    // The first custom object of exactly that class (a descendant does not count).
    template <class T> T* GetCustomObject() const
    {
        if (FCustomObjects)
            for (const auto& Object : *FCustomObjects)
                if (typeid(*Object) == typeid(T))
                    return static_cast<T*>(Object.get());
        return nullptr;
    }

protected:
    bool AskBeforeModify();

private:
    String FValue;
    String FDescription;
    std::unique_ptr<TTextTranslations> FTranslations;
    bool FModified = false;
    std::unique_ptr<std::vector<std::unique_ptr<TObject>>> FCustomObjects;
};

// Counted interfaces: an enumerator or view lives as long as a reference to it does.
class ITextsEnumerator : public virtual IInterface {
public:
    virtual TText* GetCurrent() = 0;
    virtual bool MoveNext() = 0;

protected:
    ~ITextsEnumerator() = default;
};

class ITextCollection : public virtual IInterface {
public:
    virtual String ToString() const = 0;
    virtual TIntfPtr<ITextsEnumerator> GetEnumerator() = 0;

protected:
    ~ITextCollection() = default;
};

class ITextList : public ITextCollection {
public:
    virtual int32_t TextCount() const = 0;

protected:
    ~ITextList() = default;
};

// An ordered list of texts that may own them. A collection belongs to whoever made it: handing
// out its ITextCollection face neither counts nor frees it.
class TTextCollection : public TObject, public ITextCollection {
public:
    explicit TTextCollection(bool AOwnsObjects);
    TTextCollection(const TTextCollection&) = delete;
    TTextCollection& operator=(const TTextCollection&) = delete;
    ~TTextCollection() override;

    void AddRef() const override {}
    void Release() const override {}

    virtual int Count() const { return int(FItems.size()); }
    // Sets the text's owner, then appends; the position.
    virtual int Add(TText* AText);
    virtual void Assign(const TTextCollection& ASource);
    virtual int IndexOf(const TText* AText) const;
    // "(<count>)".
    String ToString() const override;
    TIntfPtr<ITextsEnumerator> GetEnumerator() override;
    virtual void Clear();
    // EListError outside the list.
    TText* GetItem(int AIndex) const;
    bool OwnsObjects() const { return FOwnsObjects; }

protected:
    // Takes the text out of the list; an owning collection frees it.
    virtual void Remove(TText* AText);

private:
    std::vector<TText*> FItems;
    bool FOwnsObjects;
};

enum class TLookupKind {
    lkNotUnique = 0,
    lkUnique = 1
};

class TTexts : public TTextCollection {
public:
    explicit TTexts(bool AOwnsObjects = true) : TTextCollection(AOwnsObjects) {}

    using TTextCollection::Add;
    // A new plain text owned by this collection, appended.
    TText* Add();
    // Copies of the source's texts appended, each a plain text.
    void Assign(const TTextCollection& ASource) override;
    // Suggestions for a value: texts alike after their digits are stripped, least alike first.
    // False for a one-character key, and at once when a text equals the key after stripping.
    virtual bool FindTextSuggestions(const String& ATextValue, std::vector<TText*>& AList);
    virtual bool FindTranslatedTextSuggestions(const String& ATextValue, TLangID ALanguage,
                                               std::vector<TText*>& AList);
    // A new owning TTexts (of this class, whatever the collection's) with copies of the texts.
    virtual std::unique_ptr<TTexts> Copy() const;

    void RemoveText(TText* AText) { Remove(AText); }
    TText* FindText(const String& AValue, TLocaleID ALocale, TMatchOptions AOptions) const;
    TText* FindTranslatedText(const String& AValue, TLangID ALanguage,
                              TMatchOptions AOptions) const;
    // A live view of the matching texts.
    TIntfPtr<ITextCollection> FindTexts(const String& AValue, TLocaleID ALocale,
                                        TMatchOptions AOptions);
    // The text of the best counted grade (lkUnique counts only the two exact grades); AResObj,
    // a TStripValueObj, receives the strip record of the winner.
    TText* LookupText(const String& AValue, const TMatchFunc& AMatchFunc, TLookupKind AKind,
                      TObject* AResObj, TLocaleID ALocale) const;
    TText* LookupTranslatedText(const String& AValue, const TMatchFunc& AMatchFunc,
                                TLookupKind AKind, TLangID ALanguage, TObject* AResObj) const;
};

// The suggestion search's parts: the key of a value (digits stripped, trimmed); whether two
// keys' lengths allow a score above 93; a text added to the list with its score; the list
// sorted least alike first.
String SuggestionKey(const String& AValue);
bool CanBeAlike(const String& A, const String& B);
bool CanBeAlike(qsizetype ALengthA, qsizetype ALengthB);
void AddSuggestion(TText* AText, const TTextIsLikeScoresRec& AScores, std::vector<TText*>& AList);
void SortSuggestions(std::vector<TText*>& AList);
// One candidate of the value search: not alike, added with its score, or equal to the key (the
// search ends).
enum class TSuggestionStep {
    Skip,
    Added,
    End
};
TSuggestionStep TrySuggestion(TText* AText, const String& AKey, const String& ACandidate,
                              std::vector<TText*>& AList);

// The texts of an array as a counted list (the grid's selection).
class TTextArrayCollection : public TInterfacedObject, public ITextList {
public:
    explicit TTextArrayCollection(TTextArray AArray) : FArray(std::move(AArray)) {}
    String ToString() const override { return QStringLiteral("TTextArrayCollection"); }
    TIntfPtr<ITextsEnumerator> GetEnumerator() override;
    int32_t TextCount() const override { return int32_t(FArray.size()); }

private:
    TTextArray FArray;
};

// Walks a text array (its own copy).
class TTextArrayEnumerator : public TInterfacedObject, public ITextsEnumerator {
public:
    explicit TTextArrayEnumerator(TTextArray ATexts) : FTexts(std::move(ATexts)) {}
    TText* GetCurrent() override { return FTexts[std::size_t(FIndex)]; }
    bool MoveNext() override { return ++FIndex < int(FTexts.size()); }

private:
    TTextArray FTexts;
    int FIndex = -1;
};

// An ordered list of language identifiers; duplicates allowed.
class TLangIDList {
public:
    void Add(TLangID ALanguageID) { FItems.Add(ALanguageID); }
    void Clear() { FItems.Clear(); }
    int Count() const { return FItems.Count(); }
    // ERangeError for a stored value above 65535.
    TLangID GetItem(int AIndex) const;
    TLangID operator[](int AIndex) const { return GetItem(AIndex); }
    int IndexOf(TLangID ALanguageID) const { return FItems.IndexOf(ALanguageID); }
    TLangIDArray ToArray() const;
    void Assign(const TLangIDArray& ALangIDArray);
    std::unique_ptr<TLangIDList> Copy() const;
    TLangIDArrayEnumerator GetEnumerator() const
    {
        return TLangIDArrayEnumerator(FItems.AsArray());
    }

private:
    TIntList FItems;
};

} // namespace translation
