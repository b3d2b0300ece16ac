#pragma once
// The working area of the translation page: the grid over the active project's translation, the
// active dictionary, and the runs that fill the translations from it.

#include "plugins/translation/core/DictionaryDB.h"
#include "plugins/translation/core/Translation.h"

#include <QWidget>

#include <functional>
#include <memory>

class IProgressManager;

namespace translation {

class TCustomTranslationGrid;
class TTranslationRun;

using TOnGetProgressManager =
    std::function<std::shared_ptr<IProgressManager>(const String& ACaption, bool AAbortable)>;

class TFrameTranslation : public QWidget {
public:
    explicit TFrameTranslation(QWidget* AOwner);
    ~TFrameTranslation() override;

    // Takes the program's active document ("No active document" without one) and loads its
    // texts into the grid once.
    void InitFrame(TLangID ALang, const TLangIDList& AToLanguages,
                   IProgressManager* AOnLoadProjectTextsProgress);
    // The active dictionary of the source and first target language; an error opening it is
    // shown and leaves none.
    void LoadActiveDictionary(IProgressManager* AProgress);
    void TranslateUsingDictionary();
    bool HasTextsNotAddedToDictionary() const;

    // The grid's cell rule: placement and index cells never, a source cell only over a project
    // text the user may change.
    bool CanEditCell(int ACol, int ARow) const;

    TTranslation& Translation() { return *FTranslation; }
    TTextDictionaryDB* ActiveDictionary() const { return FActiveTextDictionary.get(); }
    TCustomTranslationGrid* GridFrame() const { return FGridFrame; }
    TOnGetProgressManager OnGetProgressManager;
    // The last run's message, for a caller that shows it itself (tests read it too).
    const String& LastMessage() const { return FLastMessage; }

    // Serves the event loop until the run finished; its exit code.
    static int WaitForRun(TTranslationRun& ARun);

private:
    void LoadProjectTexts();
    std::shared_ptr<IProgressManager> GetProgressManager(const String& ACaption, bool AAbortable);
    void ShowInformation(const String& ACaption, const String& AText);

    TCustomTranslationGrid* FGridFrame;
    std::unique_ptr<TTranslation> FTranslation;
    std::unique_ptr<TTextDictionaryDB> FActiveTextDictionary;
    kvn::KvnPtr<kvn::IKvnDocument> FProject;
    IProgressManager* FOnLoadProjectTextsProgress = nullptr;
    bool FProjectTextsLoaded = false;
    String FLastMessage;
};

} // namespace translation
