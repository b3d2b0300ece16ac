#pragma once
// One translation: the texts of a project or of an exchange file, their source language, the
// target languages, and the captions the merge dialogs and runs show.

#include "libraries/automation/abi/KvnSafe.h"
#include "plugins/translation/core/ProjectText.h"
#include "plugins/translation/core/TranslateConfig.h"

class IProgressManager;

namespace translation {

enum class TMergeConflictResult {
    mrReplace,
    mrKeep,
    mrKeepAndChange,
    mrCancelled
};

struct TMergeConflictCaptions {
    String TranslationConflictFor;
    String Title;
    String ExistingTextLabel;
    String NewTextLabel;
    String ChangeToX;
};

// The twelve captions of the runs and merge dialogs: tool texts when the process uses them
// (SetTranslationUsesToolTexts), built-in English otherwise.
struct TTranslationCaptions {
    String ExistingTranslation;
    String TextInDictionary;
    String TranslationInDictionary;
    String NewTranslation;
    String TranslateUsingDictionary;
    String TranslationConflictFor;
    String ChangeToX;
    String TextWord;
    String ValidationCheckError;
    String DataNotSavedCorrectly;
    String ValidationCheck;
    String TextCannotBeChanged;
};
void SetTranslationUsesToolTexts(bool AValue);
bool TranslationUsesToolTexts();
// As the last translation made filled them.
const TTranslationCaptions& TranslationCaptions();

// The text to show (or none), the existing text, the new value, the language of the existing
// text, the language of the conflicting translation, the captions.
using TOnMergeConflict = std::function<TMergeConflictResult(
    TText* AText, TText& AExisting, const String& ANewValue, TLangID AExistingLanguage,
    TLangID AConflictLanguage, const TMergeConflictCaptions& ACaptions)>;

// Decides which collected texts are offered for translation.
class TTextKindFilterObj : public TObject {
public:
    TTextKindFilterObj();
    // Appended unless an equal entry is there.
    void AddExludedTextType(const TUniqueTextType& AType);
    bool MustInclude(const TProjectText& AText) const;
    const TUniqueTextTypeArray& ExcludedTextTypes() const { return FExcludedUniqueTextTypes; }

private:
    TUniqueTextTypeArray FExcludedUniqueTextTypes;
    std::vector<int> FExcludedKvnSymbolTypes;
    std::vector<int> FExcludedKvnLibtypeSymbolTypes;
};

class TTranslation : public TObject {
public:
    TTranslation();
    ~TTranslation() override;

    // Empties the shown texts and all texts.
    void Clear();
    TLangID Language() const { return FLanguage; }
    void SetLanguage(TLangID ALanguage) { FLanguage = ALanguage; }
    TLangIDList& ToLanguages() { return FToLanguages; }
    const TLangIDList& ToLanguages() const { return FToLanguages; }
    void AddLanguages(TLangID ALanguage) { FToLanguages.Add(ALanguage); }
    // Every text of the project or file (owning).
    TProjectTexts& AllTexts() { return FAllTexts; }
    // The texts offered for translation, each also in AllTexts.
    TProjectTexts& Texts() { return FTexts; }
    const TProjectTexts& Texts() const { return FTexts; }
    int TextCount() const { return FTexts.Count(); }
    // None outside the shown texts.
    TText* GetText(int AIndex) const;
    TIntfPtr<ITextsEnumerator> GetEnumerator() { return FTexts.GetEnumerator(); }
    bool IsTextsLoadedFromDictionaryTXF() const { return FIsDictionaryTexts; }
    void SetIsTextsLoadedFromDictionaryTXF(bool AValue) { FIsDictionaryTexts = AValue; }

    // The open project's file name while connected, else the remembered one.
    String ProjectFilename() const;
    // Exception "Not allowed" while connected.
    void SetProjectFilename(const String& AFileName);
    bool Connected() const { return bool(FKvnProject); }

    // tfAll all shown texts; tfWithTranslations those with a translation; the others.
    int DoCount(TTextFilter AFilter) const;
    // The shown texts whose value equals AValue in the source language, without case.
    TIntfPtr<ITextCollection> GetAllTexts(const String& AValue);

    TTextKindFilterObj& TextKindFilter() { return FTextKindFilter; }
    const kvn::KvnPtr<kvn::IKvnDocument>& KvnProject() const { return FKvnProject; }
    // Connects the document to the project and collects its texts: every one into AllTexts,
    // those the filter lets through into Texts, in order.
    void InitFromProjectSync(kvn::IKvnDocument* AProject, IProgressManager* AProgress);

    void LoadFromFile(const String& AFileName, IProgressManager* AProgress);
    // Writes the exchange file; project texts are then read back and compared, and a
    // difference is reported to the user, never raised.
    void SaveToFile(const String& AFileName, IProgressManager* AProgress);

    void MergeTexts(TTranslation& AOther, const TProjectTexts::TOnCheckMergeMatch& AHandler,
                    bool ATestOnly);
    // Copies the source's translations into the destination for every target language, asking
    // AHandler where the destination holds another; true when anything changed.
    bool UpdateTranslations(TText& ADestination, const TText& ASource, TLangID ADestinationLanguage,
                            const TOnMergeConflict& AHandler);

private:
    void ValidateSavedFile(const String& AFileName, IProgressManager* AProgress) const;

    String FOriginalProjectFilename;
    TTextKindFilterObj FTextKindFilter;
    bool FIsDictionaryTexts = false;
    // The connected project; nil for a document read from a file.
    kvn::KvnPtr<kvn::IKvnDocument> FKvnProject;
    TProjectTexts FAllTexts{true};
    TProjectTexts FTexts{false};
    TLangID FLanguage = 0;
    TLangIDList FToLanguages;
};

} // namespace translation
