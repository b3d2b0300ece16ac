#pragma once
// The row model of the translation grids: a view on a text collection (not owned) that filters
// its texts by the completeness of their translations, sorts them, and on request joins texts
// of equal value into one group row.

#include "plugins/base/IntList.h"
#include "plugins/translation/core/ProjectText.h"

#include <functional>
#include <memory>

namespace translation {

// The marker where the texts of a group differ.
inline const String VariesMarker = QStringLiteral("<<<<VARIES>>>>");

enum class TTextKind {
    tkValue,
    tkDescription,
    tkTranslatedValue
};

class TDubletText;

class TDubletTextTranslations : public TTextTranslations {
public:
    explicit TDubletTextTranslations(TDubletText* AText);
    // The translation all texts share, else the marker.
    String GetItem(TLangID ALanguageID) const override;
    // Written into every text of the group through its own setter.
    void SetItem(TLangID ALanguageID, const String& AValue, bool AUpdating) override;
    // The count all texts share, else -1.
    int Count() const override;

private:
    TDubletText* FDubletText;
};

// A group of texts of one value shown as one row.
class TDubletText : public TText {
public:
    explicit TDubletText(TTextArray ATexts = {});
    ~TDubletText() override;

    void Assign(const TTextCollectionItem& ASource) override;
    std::unique_ptr<TText> Copy() const override;
    String Value() const override;
    void SetValue(const String& AValue, bool AUpdating = false) override;
    String Description() const override;
    void SetDescription(const String& AValue) override;
    TTextTranslations& Translations() override { return *FDubletTranslations; }
    int TextIndex() const override { return -1; }
    // The link of the one text of a group of one; nothing for larger groups.
    void ExecuteTextLink(kvn::IKvnDocument* ADoc) override;

    void AddText(TText* AText) { FTexts.push_back(AText); }
    int Count() const { return int(FTexts.size()); }
    const TTextArray& Texts() const { return FTexts; }
    // ERangeError for an empty group.
    TText* GetFirstText() const;
    TIntfPtr<ITextCollection> ContainedTexts();
    // The localized kind of text all origins share, else the marker; every text must be a
    // project text (EInvalidCast).
    String TextTypeStringLC() const;
    // True when the fixed-English kinds of the texts differ.
    bool DoVaries() const;
    String GetDelimitedText(TTextKind AKind, const String& ADelimiter, TLangID ALang) const;
    // One line per text: its kind, a blank, and its position.
    String ToStringLC() const;

private:
    // The value all texts share by AGet, else the marker.
    String Shared(const std::function<String(const TText&)>& AGet) const;

    TTextArray FTexts;
    std::unique_ptr<TDubletTextTranslations> FDubletTranslations;
};

enum class TSortedBy {
    sbValue,
    sbLanguage,
    sbPlacement,
    sbTextIndex
};

struct TViewSortOrder {
    bool Dec = false;
    TSortedBy SortedBy = TSortedBy::sbValue;
    TLangID Language = 0;
};

class TTranslationView : public TObject {
public:
    TTranslationView(TTexts* ATexts, const TLangIDList* ALanguages);
    ~TTranslationView() override;

    // Rebuilds the rows now.
    void Update();
    // The next read rebuilds the rows.
    void Invalidate() { FUpdated = false; }
    int TextCount();
    // The row's text (the group when joined); none outside the rows.
    TText* GetText(int AIndex);

    TTextFilter Filter() const { return FFilter; }
    void SetFilter(TTextFilter AFilter);
    bool JoinDublets() const { return FJoinDublets; }
    void SetJoinDublets(bool AValue);
    const TLangIDList* Languages() const { return FLanguages; }
    void SetLanguages(const TLangIDList* ALanguages);
    const TViewSortOrder& SortOrder() const { return FSortOrder; }
    std::function<void(TTranslationView&)> OnUpdate;

    void SortByValue(bool ADecending);
    void SortByLanguageText(TLangID ALanguageID, bool ADecending);
    void SortByPlacement(bool ADecending);
    void SortByTextIndex(bool ADecending);

    // Removes the text from the shown collection (which frees it when it owns it).
    void RemoveText(TText* AText);
    // The first row of AText's value that is AText, or holds a project text of its origin.
    int FindText(const TText* AText);
    // From AStartIndex (included) towards the end or the start, the first row whose value
    // matches; -1 when none.
    int FindValue(const String& AText, int AStartIndex, TMatchOptions AMatchOptions,
                  TLocaleID ALocale, bool ADown);
    int FindTranslatedValue(const String& AText, int AStartIndex, TLangID ALang,
                            TMatchOptions AMatchOptions, TLocaleID ALocale, bool ADown);

private:
    void EnsureUpdated();
    void Sort();
    void JoinRows();
    bool Passes(const TText& AText) const;
    int FindRow(int AStartIndex, bool ADown, const std::function<bool(TText&)>& AMatches);

    TIntList FGlobalIndexes;
    TTextFilter FFilter = TTextFilter::tfWithTranslations;
    bool FJoinDublets = false;
    TTexts* FTextsRef;
    TTexts FDubletTexts{true};
    const TLangIDList* FLanguages;
    TViewSortOrder FSortOrder;
    bool FUpdating = false;
    bool FUpdated = false;
};

} // namespace translation
