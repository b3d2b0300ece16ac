#pragma once
// The long runs over a translation document that need a dictionary.

#include "libraries/automation/abi/AllInterfaces.h"
#include "plugins/translation/core/TextDictionary.h"
#include "plugins/translation/core/Translation.h"

#include <QObject>

#include <exception>

namespace translation {

struct TTranslateCounts {
    int TranslatedCount = 0;
    int ProcessedCount = 0;
    int NotFoundCount = 0;
};

// Fills the translations of the document's offered texts from the dictionary, asking for
// suggestions and conflicts through the handlers; ends early on a cancel or an abort. Host and
// dictionary errors pass on; ACounts holds what was reached.
void MergeTextsFromDictionary(TTranslation& ATranslation, TTextDictionary& ADictionary,
                              TTranslateCounts& ACounts, IProgressManager* AProgress,
                              const TOnTextChange& AOnTextChange,
                              const TOnSelectSuggestion& AOnSelectSuggestion,
                              const TOnMergeConflict& AOnMergeConflict);

// A write into the translated copy that failed, by position in the document's texts.
struct TCopyWriteError {
    int Position = -1;
    String Message;
};

struct TTranslatedProject {
    kvn::KvnPtr<kvn::IKvnDocument> Copy;
    // Writes that failed; the copy keeps the source value there.
    std::vector<TCopyWriteError> WriteErrors;
};

// Opens a second copy of the connected project named for the first target language, writes
// the translations of the offered texts into it, aligns the symbols' data-field names with
// their library types and marks its language; the copy stays open and unsaved. A text without
// a translation is marked with the language's number, or with AKeepSource left as it is (the
// document keeps it untranslated, so it goes into no dictionary). An error names its cause; a
// copy opened before it stays open.
TTranslatedProject CreateTranslatedProjectSync(TTranslation& ATranslation,
                                               IProgressManager* AProgress,
                                               bool AKeepSource = false);

// One long run over a document. It runs on the main thread, where the host's objects and the
// dictionary's database connection live: started, its work is queued to the event loop, so it
// begins when the caller waits in its local loop, and Finished follows its end. The project
// cannot change under it: the caller's progress window is modal, and its abort stops the run.
class TTranslationRun : public QObject {
    Q_OBJECT
public:
    ~TTranslationRun() override;
    // Queues the work; the run object must outlive Finished.
    void Start();
    bool IsFinished() const { return FFinished; }
    // 0 after success, -1 after an error.
    int ReturnValue() const { return FReturnValue; }
    std::exception_ptr ExceptionObject() const { return FException; }
    const String& LastExceptionMsg() const { return FLastExceptionMsg; }

signals:
    void Finished();

protected:
    virtual void Execute() = 0;
    // Keeps the current exception for the caller.
    void HandleException();

private:
    void Run();

    bool FStarted = false;
    bool FFinished = false;
    int FReturnValue = 0;
    std::exception_ptr FException;
    String FLastExceptionMsg;
};

class TInitFromProject : public TTranslationRun {
    Q_OBJECT
public:
    TInitFromProject(TTranslation& AOwner, kvn::KvnPtr<kvn::IKvnDocument> AProject,
                     IProgressManager* AProgress);
    // After a failure: "Unexpected error loading project texts: " and the error's message.
    void RaiseIfFailed() const;

protected:
    void Execute() override;

private:
    TTranslation& FOwner;
    kvn::KvnPtr<kvn::IKvnDocument> FKvnProject;
    IProgressManager* FProgress;
};

class TTranslateUsingDictionary : public TTranslationRun {
    Q_OBJECT
public:
    TTranslateUsingDictionary(TTranslation& AOwner, TTextDictionary& ADictionary,
                              IProgressManager* AProgress, TOnTextChange AOnTextChange,
                              TOnSelectSuggestion AOnSelectSuggestion,
                              TOnMergeConflict AOnMergeConflict);
    int TranslatedCount() const { return FCounts.TranslatedCount; }
    int ProcessedCount() const { return FCounts.ProcessedCount; }
    int NotFoundCount() const { return FCounts.NotFoundCount; }

protected:
    void Execute() override;

private:
    TTranslation& FOwner;
    TTextDictionary& FDictionary;
    IProgressManager* FProgress;
    TOnTextChange FOnTextChange;
    TOnSelectSuggestion FOnSelectSuggestion;
    TOnMergeConflict FOnMergeConflict;
    TTranslateCounts FCounts;
};

class TAddTextsToDictionary : public TTranslationRun {
    Q_OBJECT
public:
    TAddTextsToDictionary(TTextDictionary& ADictionary, TTextCollection& ATexts,
                          TLangID ATextsLanguage, IProgressManager* AProgress,
                          TOnGetAllTexts AOnGetAllTexts, TOnSelectSuggestion AOnSelectSuggestion,
                          TOnMergeConflict AOnMergeConflict);
    const TAddTextsToDictionaryStatus& ResultingStatus() const { return FResultingStatus; }

protected:
    void Execute() override;

private:
    TTextDictionary& FOwner;
    TTextCollection& FTexts;
    TLangID FTextsLanguage;
    IProgressManager* FProgress;
    TOnGetAllTexts FOnGetAllTexts;
    TOnSelectSuggestion FOnSelectSuggestion;
    TOnMergeConflict FOnMergeConflict;
    TAddTextsToDictionaryStatus FResultingStatus;
};

class TCreateTranslatedProject : public TTranslationRun {
    Q_OBJECT
public:
    TCreateTranslatedProject(TTranslation& AOwner, IProgressManager* AProgress,
                             bool AKeepSource = false);
    const String& LastErrorMsg() const { return LastExceptionMsg(); }
    const TTranslatedProject& Result() const { return FResult; }

protected:
    void Execute() override;

private:
    TTranslation& FOwner;
    IProgressManager* FProgress;
    bool FKeepSource;
    TTranslatedProject FResult;
};

// The document's runs, started.
std::unique_ptr<TInitFromProject> InitFromProject(TTranslation& ATranslation,
                                                  kvn::IKvnDocument* AProject,
                                                  IProgressManager* AProgress);
std::unique_ptr<TTranslateUsingDictionary>
TranslateUsingDictionary(TTranslation& ATranslation, TTextDictionary& ADictionary,
                         IProgressManager* AProgress, const TOnTextChange& AOnTextChange,
                         const TOnSelectSuggestion& AOnSelectSuggestion,
                         const TOnMergeConflict& AOnMergeConflict);
// Adds all offered texts in the document's language; the text filter does not narrow them.
std::unique_ptr<TAddTextsToDictionary>
AddTextsToDictionary(TTranslation& ATranslation, TTextDictionary& ADictionary,
                     IProgressManager* AProgress, const TOnSelectSuggestion& AOnSelectSuggestion,
                     const TOnMergeConflict& AOnMergeConflict, TTextFilter AFilter);
std::unique_ptr<TCreateTranslatedProject> CreateTranslatedProject(TTranslation& ATranslation,
                                                                  IProgressManager* AProgress,
                                                                  bool AKeepSource = false);

// Opens a project in the program; none when it cannot be opened.
kvn::KvnPtr<kvn::IKvnDocument> OpenProject(const String& AFileName);

} // namespace translation
