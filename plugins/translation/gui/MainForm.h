#pragma once
// The plug-in's wizard: the language pair on the start page, loading the reloaded project's
// texts and the active dictionary, then the translation page, whose Execute writes the
// translated project into the program.

#include "plugins/translation/core/Languages.h"
#include "plugins/translation/gui/ProgressHelper.h"

#include <QDialog>
#include <QElapsedTimer>

#include <memory>

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QAction;
class QToolButton;

namespace translation {

class TFrameTranslation;
class TProgressHelper;

class TFormMainForm : public QDialog {
public:
    explicit TFormMainForm(QWidget* AParent);
    ~TFormMainForm() override;

    TLangID FromLanguage() const;
    TLangID ToLanguage() const;
    void SetFromLanguage(TLangID AValue);
    void SetToLanguage(TLangID AValue);

    // The combo lists; with AOnlyWithDictionary only the pairs the active dictionaries offer.
    void FillLanguageLists(bool AOnlyWithDictionary, TLangID ASource, TLangID ATarget);
    void UpdateEnabledState();
    void SwapLanguages();
    void BtnNextClick();
    int CurrentPage() const;
    TFrameTranslation& TranslationFrame() const { return *FTranslationFrame; }
    // Every close (Cancel, Escape, the close box, Execute) passes here: the grid may keep the
    // form open, changed translations are confirmed, then the settings are stored.
    void done(int AResult) override;
    // The error key raises only in a test run of the host ("/TEST" on its command line).
    static bool ErrorKeyEnabled(const QStringList& AArguments);

    QStackedWidget* PageControl1;
    QWidget* TabStart;
    QWidget* TabLoadingProjectTexts;
    QWidget* TabTranslation;
    QComboBox* CmbLanguageFrom;
    QComboBox* CmbLanguageTo;
    QLabel* LabelFromLanguage;
    QLabel* LabelToLanguage;
    QCheckBox* ChkShowOnlyLanguagesWithDictionary;
    QPushButton* BtnOptions;
    QLabel* LabelLoading;
    QProgressBar* ProgressBarLoadingProjectTexts;
    QLabel* LabelOpeningDictionary;
    QProgressBar* ProgressBarOpeningDictionary;
    QLabel* LabelTop;
    QProgressBar* ProgressBar;
    QPushButton* BtnCancel;
    QPushButton* BtnOk;
    QLabel* ProgressBarLabel;
    QToolButton* BtnStop;
    QAction* ActionAbort;

    bool AbortableTaskInProgress() const { return FAbortableTaskInProgress; }
    void SetAbortableTaskInProgress(bool AValue) { FAbortableTaskInProgress = AValue; }
    // Visible while an abortable task runs, enabled while the grid lets it be aborted.
    void ActionAbortUpdate();
    // Held down while the abort is passed to the running task.
    void BtnStopClick();
    TProgressHelper& ProgressHelper() const { return *FProgressHelper; }
    // The stored place, or the current one on an axis where less than 10 pixels of the window
    // would stay on the desktop.
    static QPoint CheckedPosition(const QPoint& AStored, const QPoint& ACurrent, const QSize& ASize,
                                  const QRect& ADesktop);
    // Old dictionary files of the home folder converted on request, each renamed to its backup
    // name; the active dictionaries shown when any were added.
    static void CheckUpdateDICfile(QWidget* AOwner);
    // "<name>.DIC.BAK", else with "~1" ... "~100" the first name not taken (the last one when
    // all are).
    static String DicBackupName(const String& AFilename);
    // The next form reads its place from Translate.ini again.
    static void ForgetPosition();

protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;

private:
    void ReloadActiveProject();
    void RestorePosition();
    void StorePosition();
    void SetupLoadingPage();
    void SetupTranslationPage();
    void UpdateSummary();
    void Execute();
    void StoreSettings();
    void ShowOptions();
    bool CloseQuery();

    // A language name typed into a closed list picks its entry (TypedLanguageIndex).
    bool TypeIntoLanguageList(QComboBox* ACombo, const QKeyEvent& AKey);

    TFrameTranslation* FTranslationFrame;
    QComboBox* FTypedIn = nullptr;
    String FTyped;
    QElapsedTimer FTypedAt;
    std::unique_ptr<TLanguageObjects> FLangObjects;
    std::unique_ptr<TLangStringList> FAllLanguages;
    TProgressHelper* FProgressHelper;
    bool FAbortableTaskInProgress = false;
};

// The progress of the frame's tasks in the form's bottom bar, with the stop button for an
// abortable one; made and freed on the main thread only ("Only allowed in mainthread").
class TMainProgressManager : public THlpProgressManager {
public:
    TMainProgressManager(TFormMainForm* AOwner, const String& ACaption, bool AAbortable);
    ~TMainProgressManager() override;
    // Any thread: the bar, and the finished glyph from 0.99 on.
    void Progress(double AFraction) override;
    using THlpProgressManager::Progress;

private:
    QPointer<TFormMainForm> FOwner;
    std::atomic<double> FFractionFinished{0.0};
};

// The main form's factory for the plug-in's run.
void RegisterMainForm();

} // namespace translation
