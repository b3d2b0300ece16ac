#pragma once
// A translation dictionary in memory: source texts in one language with their translations.
// It looks texts up by their normalised value, offers similar texts, takes the texts of a
// project or of another dictionary (asking about conflicts and suggestions through callbacks)
// and exports itself. Storage is left to a derived class; the look-up index is this class's, so
// every storage has it.

#include "platform/rtl/Exceptions.h"
#include "plugins/translation/core/DicTextPack.h"
#include "plugins/translation/core/ProjectText.h"
#include "plugins/translation/core/Translation.h"

#include <QCollatorSortKey>
#include <QHash>

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class IProgressManager;

namespace translation {

class TTextDictionary;

enum class TSuggestionAction {
    saNone,
    saCancel,
    saChange,
    saChangeAll,
    saIgnoreOnce,
    saIgnoreAll,
    saAddToDictionary,
    saDoCorrectDictionary,
    saIgnoreAlways
};

enum class TSuggestionHandlerKind {
    skTranslate,
    skAddMultibleToDictionary,
    skAddOneToDictionary
};

enum class TAddTextToDictionaryResult {
    arAdded = 0,
    arExistingUpdated = 1,
    arExistingNotUpdated = 2,
    arIgnore = 3,
    arIgnoreAll = 4,
    arCancelled = 5
};

struct TAddTextsToDictionaryStatus {
    int32_t CountProcessed = 0;
    int32_t CountUpdatedTranslations = 0;
    int32_t CountAdded = 0;
};

using TStripValueObjList = std::vector<std::unique_ptr<TStripValueObj>>;
using TDicTextList = std::vector<TDicText*>;

// Callbacks; an empty one counts as absent.
using TOnTextValueChange = std::function<bool(String& AValue)>;
using TOnTextChange = std::function<bool(TText* AText, String& ANewValue)>;
// The text, its language, the dictionary's file name, the suggestions with their strip records
// (same length), a text-change callback, the user's action (written), the failed look-up's strip
// record; the chosen dictionary text or none.
using TOnSelectSuggestion = std::function<TDicText*(
    TText* AText, TLangID ASourceLanguage, const String& ADictionary,
    const TDicTextList& ASuggestions, const TStripValueObjList& AStripValueObjList,
    const TOnTextChange& AOnTextChange, TSuggestionAction& AAction,
    const TStripValueRec& AStripValueRec)>;
using TOnSelectSuggestion2 = std::function<TDicText*(
    TText* AText, TLangID ASourceLanguage, const String& ADictionary,
    const TDicTextList& ASuggestions, const TStripValueObjList& AStripValueObjList,
    TSuggestionAction& AAction, const TStripValueRec& AStripValueRec)>;
using TOnGetAllTexts = std::function<TIntfPtr<ITextCollection>(const String& AValue)>;

class EDictionaryFileError : public Exception {
public:
    using Exception::Exception;
};

// A storage that cannot write a value (the database dictionary raises it); the grid shows it.
class EDatabaseError : public Exception {
public:
    using Exception::Exception;
};

class EDictionaryFileErrorCannotLockTable : public EDictionaryFileError {
public:
    EDictionaryFileErrorCannotLockTable();
};

// The dictionary's texts. Adding binds a text's change events to the dictionary; every add,
// value change and removal reaches the dictionary's index.
class TDicTexts : public TTexts, public IDicTextObserver {
public:
    TDicTexts(bool AOwnsObjects, TTextDictionary* AOwner);
    ~TDicTexts() override;

    using TTexts::Add;
    TDicText* Add();
    int Add(TText* AText) override;
    void Clear() override;
    TDicText* GetDicText(int AIndex) const { return static_cast<TDicText*>(GetItem(AIndex)); }
    TTextDictionary* Dictionary() const { return FOwner; }
    // Suggestions as the plain search makes them, over length buckets of precomputed keys.
    bool FindTextSuggestions(const String& ATextValue, std::vector<TText*>& AList) override;

protected:
    // Every way out of the list (RemoveText, a view's removal) leaves the index too.
    void Remove(TText* AText) override;

private:
    void DicTextValueChanged(TDicText& AText) override;

    TTextDictionary* FOwner;
};

class TTextDictionary : public TObject {
public:
    TTextDictionary();
    ~TTextDictionary() override;

    virtual String Filename() const = 0;
    virtual bool BatchUpdates() const { return false; }
    virtual void BeforeTextModified(TText& AText, bool& ACanModify) = 0;
    virtual void TextModified(TText& AText) = 0;
    virtual void OpenFile(const String& AFilename, IProgressManager* AProgress) = 0;
    virtual String LookupTranslation(TText* AText, TLangID ALanguage);
    virtual TDicText* AddCopyOfText(const TText& AText);
    virtual TDicText* FindText(const String& ATextValue, TLangID ALanguage);
    virtual bool FindTextSuggestions(const String& ATextValue, TLangID ALanguage,
                                     TDicTextList& AList, TStripValueObjList& AStripValueObjList,
                                     bool AOnlyIfHasTranslation);
    virtual void AddLanguage(TLangID ALanguage);
    virtual void RemoveLanguage(TLangID ALanguage);
    virtual TDicText* AddText();
    virtual void SaveChanges() = 0;
    virtual void Refresh() = 0;
    virtual void Clear();
    virtual void Remove(TDicText* AText) = 0;
    // Held while many texts are written: a storage keeps them in one transaction.
    virtual std::shared_ptr<void> BeginBulk() { return {}; }

    TLangID SourceLanguage() const { return FLangID; }
    TDicTexts& Texts() { return FTexts; }
    const TDicTexts& Texts() const { return FTexts; }
    const TLangIDList& TranslationsLanguages() const { return FTranslationsLanguages; }

    // Matching by IsMatching in the source language (0 or FLangID) through the index, else by
    // the translations; AStripValueRec receives the winner's strip record (empty for none).
    TDicText* Lookup(const String& ATextValue, TLangID ALanguage, TStripValueRec& AStripValueRec,
                     TLookupKind AKind);
    // The same answer found by walking every text (kept as the index's reference).
    TDicText* LookupByWalk(const String& ATextValue, TLangID ALanguage,
                           TStripValueRec& AStripValueRec, TLookupKind AKind);
    TIntfPtr<ITextCollection> GetAllTexts(const String& AValue);

    TAddTextToDictionaryResult AddTextToDictionary(TText* AText, TLangID ATextLanguage,
                                                   bool AAllowUpdate,
                                                   const TOnSelectSuggestion& AOnSelectSuggestion,
                                                   const TOnMergeConflict& AOnMergeConflict,
                                                   const TOnGetAllTexts& AOnGetAll,
                                                   int& AInvolvedCount, TDicText*& ADicText);
    // Whatever happens, what was added is saved; an exception passes on after the save.
    TAddTextsToDictionaryStatus AddTextsToDictionary(TTextCollection& ATexts,
                                                     TLangID ATextsLanguage,
                                                     IProgressManager* AProgress,
                                                     const TOnGetAllTexts& AGetAllTexts,
                                                     const TOnSelectSuggestion& AOnSelectSuggestion,
                                                     const TOnMergeConflict& AOnMergeConflict);
    TAddTextsToDictionaryStatus
    ImportTextsFromDictionary(TTextDictionary& ADictionary,
                              const TOnSelectSuggestion2& AOnSelectSuggestion,
                              const TOnMergeConflict& AOnMergeConflict);

    // The exchange file of the whole dictionary.
    void SaveToFile(const String& AFilename, IProgressManager* AProgress);
    // The table of texts by language (sheet "Dictionary"), opened with the desktop's program.
    void SavetoFileExcel(const String& AFilename);
    // The table SavetoFileExcel writes.
    std::vector<std::vector<String>> ExcelTable() const;

    static String LangsToName(TLangID ALang, const TLangIDArray& ADestLangs);

    const String SActionAddToDictionary;
    const String SNewTranslation;
    const String SLabelTranslationConflictFor;
    const String SExistingTranslationInDic;

protected:
    void SetSourceLanguage(TLangID ALanguage);
    TLangIDList& MutableTranslationsLanguages() { return FTranslationsLanguages; }

private:
    friend class TDicTexts;
    struct TIndexed {
        uint64_t Serial = 0;
        String Key;        // the normally stripped value it is filed under
        String SuggestKey; // digits stripped, trimmed
    };
    using TSerialList = std::vector<std::pair<uint64_t, TDicText*>>;
    struct TKeyLess {
        bool operator()(const QCollatorSortKey& A, const QCollatorSortKey& B) const
        {
            return A.compare(B) < 0;
        }
    };

    void IndexAdd(TDicText* AText);
    void IndexRemove(TDicText* AText, bool AKeepSerial);
    void IndexReset();
    void EnsureIndex();
    void AddCandidates(const String& AValue, TSerialList& ACandidates);
    QCollatorSortKey SortKey(const String& AValue) const;
    TLocaleID SourceLocale() const { return FLangID; }

    // One merge of AFrom's translations into ADicText: true when it changed something; sets
    // ACancelled on a cancel.
    bool MergeTranslations(TText& AFrom, TDicText& ADicText,
                           const TOnMergeConflict& AOnMergeConflict, bool& ACancelled);
    TAddTextToDictionaryResult ImportText(TText& AOther, const TOnSelectSuggestion2& ASuggestion,
                                          const TOnMergeConflict& AOnMergeConflict,
                                          int& AInvolvedCount);
    TMergeConflictCaptions ConflictCaptions() const;

    TDicTexts FTexts;
    TLangID FLangID = 0;
    TLangIDList FTranslationsLanguages;

    // The index: texts by the sort key (without case, in the source locale) of their normally
    // stripped value; texts holding variables in a list of their own. Built on first look-up.
    bool FIndexBuilt = false;
    TLocaleID FIndexLocale = 0;
    uint64_t FNextSerial = 0;
    std::unordered_map<const TDicText*, TIndexed> FIndexed;
    std::map<QCollatorSortKey, TSerialList, TKeyLess> FBuckets;
    TSerialList FVariableTexts;
    // The texts by their suggestion key, the keys by their length: equal keys are compared once.
    std::vector<QHash<String, TSerialList>> FKeysByLength;
};

} // namespace translation
