#pragma once
// The working area of the translation page: the grid over the active project's translation, the
// active dictionary, and the runs that fill the translations from it.

#include "plugins/translation/core/DictionaryDB.h"
#include "plugins/translation/core/Translation.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class IProgressManager;

namespace translation {

class TCustomTranslationGrid;
class TFormDictionary;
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
    // Every offered text into the active dictionary; whether all were processed (false without
    // a dictionary).
    bool AddTextsToDictionary();
    // Only without an active dictionary: a new dictionary file of the pair, made active and
    // filled with the texts; whether it was made.
    bool CreateDictionaryFromTexts();

    // The translation to an exchange file, then the exchange-file editor on it.
    void Export();
    // An exchange file's translations merged into the translation.
    void Import();
    // Refuses a dictionary's texts, asks for another project's file and for texts found on one
    // side only; texts only the file has open the lost-translations window.
    void ImportFile(const String& AFileName);
    // The selected project texts are marked not translated in the project and leave the view.
    void SetRowsNotTranslated();
    // Shown over a source cell of a selection in the source column only; enabled unless a row
    // is a joined one or a text without a plain project link.
    void UpdateNotTranslated();
    // The dictionary window on the active dictionary's file (brought to the front when open).
    void OpenDictionaryWindow();
    TFormDictionary* DictionaryWindow() const;

    // While a run's question is shown: the grid enabled, no abort, the arrow cursor; all three
    // come back when the handle goes. A second entry raises "Already in Task-with-dialog-mode".
    std::shared_ptr<void> EnterTaskWithDialogMode();
    bool TaskWithDialogMode() const { return FTaskWithDialogMode; }
    // A suggestion dialog changed a text's source value: stored through the grid's editing path
    // where the cell rule allows; whether it was stored.
    bool TextChange(TText* AText, String& ANewValue);
    // The questions of the runs, asked in the task-with-dialog mode over the text in question.
    TOnMergeConflict MergeConflictHandler();
    TOnSelectSuggestion SuggestionsHandler(TSuggestionHandlerKind AKind);

    // The grid's cell rule: placement and index cells never, a source cell only over a project
    // text the user may change.
    bool CanEditCell(int ACol, int ARow) const;

    TTranslation& Translation() { return *FTranslation; }
    TTextDictionaryDB* ActiveDictionary() const { return FActiveTextDictionary.get(); }
    TCustomTranslationGrid* GridFrame() const { return FGridFrame; }
    TOnGetProgressManager OnGetProgressManager;
    // The file dialogs (a scripted run answers them): the proposed file, the chosen one or empty.
    std::function<String(const String& AProposed)> OnAskExportFile;
    std::function<String(const String& AProposed)> OnAskImportFile;
    std::function<String(const String& AProposed)> OnAskNewDictionaryFile;
    // Starts the exchange-file editor on an exported file with the home folder.
    using TEditorStarter = std::function<void(const String& AFileName, const String& AHome)>;
    static void SetExchangeFileEditorStarter(TEditorStarter AStarter);
    static void StartEditor(const String& AFileName);
    // The last run's message, for a caller that shows it itself (tests read it too).
    const String& LastMessage() const { return FLastMessage; }

    // Serves the event loop until the run finished; its exit code.
    static int WaitForRun(TTranslationRun& ARun);

private:
    void LoadProjectTexts();
    std::shared_ptr<IProgressManager> GetProgressManager(const String& ACaption, bool AAbortable);
    void ShowInformation(const String& ACaption, const String& AText);
    String ActionCaption(const char* AName) const;
    String ExchangeFilter() const;
    String ProposedExchangeFile() const;
    void BindActions();
    void UpdateDictionaryActions();
    // Reopens the active dictionary when its window is open (it may have changed there).
    void ReloadDictionaryIfWindowOpen();

    TCustomTranslationGrid* FGridFrame;
    std::unique_ptr<TTranslation> FTranslation;
    std::unique_ptr<TTextDictionaryDB> FActiveTextDictionary;
    kvn::KvnPtr<kvn::IKvnDocument> FProject;
    IProgressManager* FOnLoadProjectTextsProgress = nullptr;
    bool FProjectTextsLoaded = false;
    String FLastMessage;
    QPointer<QWidget> FOpenDictionaryDlg;
    bool FTaskWithDialogMode = false;
};

} // namespace translation
