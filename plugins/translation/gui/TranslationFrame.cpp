/*
 * Connects the translation of the active project with the grid that shows it, and starts the work
 * on both: loading the texts, translating with a dictionary, adding to a dictionary, and exporting
 * and importing exchange files. InitFrame has to come first, as it finds the project and sets the
 * languages; the texts follow when the grid builds its view. Long work is a run object that
 * WaitForRun waits for in a local event loop, while the run asks back through the handlers made at
 * the end. The active dictionary may be null at nearly every step, and override cursors are
 * stacked, so each one set must be restored once.
 */
#include "plugins/translation/gui/TranslationFrame.h"

#include "plugins/base/ToolLanguage.h"
#include "plugins/translation/core/Dictionaries.h"
#include "plugins/translation/core/Languages.h"
#include "plugins/translation/core/TextLinks.h"
#include "plugins/translation/core/TranslationRuns.h"
#include "plugins/translation/core/TranslationServices.h"
#include "plugins/translation/gui/DicImportDialogs.h"
#include "plugins/translation/gui/DictionaryWindow.h"
#include "plugins/translation/gui/LostTranslations.h"
#include "plugins/translation/gui/MergeHandlers.h"
#include "plugins/translation/gui/TranslationGrid.h"
#include "plugins/translation/gui/TranslationGridModel.h"

#include "plugins/base/KvnDefs.h"

#include "libraries/automation/abi/AllSafe.h"
#include "platform/rtl/SysUtils.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QToolBar>
#include <QVBoxLayout>

namespace translation {

namespace S = kvn::safe;

namespace {

// Restores the grid and the cursor however a run ends.
class TRunState {
public:
    // The task state set here is what makes TranslateUsingDictionary ignore a second start.
    explicit TRunState(TCustomTranslationGrid& AGrid) : FGrid(AGrid)
    {
        FGrid.setEnabled(false);
        FGrid.SetTaskState(TTaskState::tsIsTranslatingUsingDictionary);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // Also runs on an early return or an exception. The actions are updated last, so that they see
    // an enabled grid without a task.
    ~TRunState()
    {
        QApplication::restoreOverrideCursor();
        FGrid.SetTaskState(TTaskState::tsNoTask);
        FGrid.setEnabled(true);
        FGrid.UpdateActions();
    }
    // A copy would restore the cursor a second time and take away one that someone else has set.
    TRunState(const TRunState&) = delete;
    TRunState& operator=(const TRunState&) = delete;

private:
    TCustomTranslationGrid& FGrid;
};

// Counts what a test merge of an exchange file finds on either side and keeps copies of the
// file's texts the project lacks.
class TMergeConflictsHandler {
public:
    // Only a text the project lacks is copied, because ImportFile shows these after the test
    // merge. The other two kinds are just counted.
    void MergeEventHandler(TMergeMatchEventKind AKind, TProjectText* AText)
    {
        switch (AKind) {
        case TMergeMatchEventKind::mmNotInProject:
            ++NotInProjectTextsCount;
            NotInProjectTexts->Add(AText->Copy().release());
            break;
        case TMergeMatchEventKind::mmNotInInterchangeFile:
            ++NotInInterchangeFileTextsCount;
            break;
        case TMergeMatchEventKind::mmFound:
            ++TextsFoundCount;
            break;
        }
    }
    void Clear()
    {
        NotInProjectTextsCount = 0;
        NotInInterchangeFileTextsCount = 0;
        NotInProjectTexts = std::make_unique<TTexts>(true);
    }
    int NotInProjectTextsCount = 0;
    int NotInInterchangeFileTextsCount = 0;
    int TextsFoundCount = 0;
    std::unique_ptr<TTexts> NotInProjectTexts = std::make_unique<TTexts>(true);
};

// Hides the dictionary window while a file dialog is open.
class THideWindow {
public:
    // A window that is missing or already hidden is forgotten at once, so the destructor shows
    // only what this object has hidden.
    explicit THideWindow(QWidget* AWindow) : FWindow(AWindow)
    {
        if (FWindow && FWindow->isVisible())
            FWindow->hide();
        else
            FWindow = nullptr;
    }
    ~THideWindow()
    {
        if (FWindow)
            FWindow->show();
    }
    THideWindow(const THideWindow&) = delete;
    THideWindow& operator=(const THideWindow&) = delete;

private:
    // The window can be destroyed while the file dialog runs its event loop; the pointer is null
    // then and nothing is shown.
    QPointer<QWidget> FWindow;
};

// One starter for all frames, created on first use. It is returned by reference, so that
// SetExchangeFileEditorStarter can replace it.
TFrameTranslation::TEditorStarter& EditorStarter()
{
    static TFrameTranslation::TEditorStarter Starter = StartExchangeFileEditor;
    return Starter;
}

String WithoutAmpersands(String AText)
{
    return AText.remove(QLatin1Char('&'));
}

// Compares the cleaned paths as text without touching the disk: "C:/Plant/./A.kvn" and
// "C:/Plant/A.kvn" are the same file.
bool SameFileName(const String& A, const String& B)
{
    return QDir::cleanPath(QDir::fromNativeSeparators(A)) ==
           QDir::cleanPath(QDir::fromNativeSeparators(B));
}

} // namespace

// An empty function brings the standard editor back.
void TFrameTranslation::SetExchangeFileEditorStarter(TEditorStarter AStarter)
{
    EditorStarter() = AStarter ? std::move(AStarter) : TEditorStarter(StartExchangeFileEditor);
}

void TFrameTranslation::StartEditor(const String& AFileName)
{
    EditorStarter()(AFileName, KvnDefs().HomeDirectory());
}

TFrameTranslation::TFrameTranslation(QWidget* AOwner)
    : QWidget(AOwner), FTranslation(std::make_unique<TTranslation>())
{
    setObjectName(QStringLiteral("FrameTranslation"));
    FGridFrame = new TCustomTranslationGrid(this);
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(FGridFrame);
    // Changing a value is always allowed here; which cells can be edited at all is decided by
    // CanEditCell through the next handler.
    FGridFrame->SetOnCanModifyValue([](TText*, const String&) { return true; });
    FGridFrame->SetOnCanEditText([this](int ACol, int ARow) { return CanEditCell(ACol, ARow); });
    FGridFrame->SetOnGetDefaultColumns([] { return TColumnOptions(tdPlacement); });
    // The project's texts are loaded from here, when the grid sets up its view, and not by
    // InitFrame itself.
    FGridFrame->DoInitView = [this](TCustomTranslationGrid&) { LoadProjectTexts(); };
    FGridFrame->OnGetActiveDocument = [this]() -> kvn::IKvnDocument* { return FProject.Get(); };
    SetTranslationUsesToolTexts(true);
    // The grid's settings come from the configuration and go back to it with the frame.
    TTranslateConfig& Config = GetTranslateConfig();
    FGridFrame->SetImportExportPath(Config.App().Folders().LastImportExportFilePath);
    TCustomTranslationGrid::SetSelectedPrinterName(Config.System().SelectedPrinter);
    BindActions();
}

TFrameTranslation::~TFrameTranslation()
{
    // The window's close handler uses this frame and its grid, so the window has to go while both
    // still exist.
    delete FOpenDictionaryDlg.data();
    TTranslateConfig& Config = GetTranslateConfig();
    // Has to be read before the grid is deleted below.
    Config.App().Folders().LastImportExportFilePath = FGridFrame->ImportExportPath();
    Config.System().SelectedPrinter = TCustomTranslationGrid::SelectedPrinterName();
    // The grid's view refers to the translation's texts.
    delete FGridFrame;
}

// Placement and text index are never editable, and target language columns always are. In the
// source column the text decides: it must be a project text whose value the user may modify. A row
// without a text counts as editable.
bool TFrameTranslation::CanEditCell(int ACol, int ARow) const
{
    const TTranslationGridModel& Model = FGridFrame->Model();
    if (ACol < 0 || ACol == Model.PlacementCol() || ACol == Model.TextIndexCol())
        return false;
    if (ACol != Model.SrcLanguageCol())
        return true;
    TText* Text = FGridFrame->GetTextFromRow(ARow);
    if (!Text)
        return true;
    const auto* Project = dynamic_cast<const TProjectText*>(Text);
    return Project && Project->CanUserModifyValue();
}

void TFrameTranslation::InitFrame(TLangID ALang, const TLangIDList& AToLanguages,
                                  IProgressManager* AOnLoadProjectTextsProgress)
{
    LoadTranslateConfig();
    // The excluded text types have to be in the filter before the project's texts are loaded.
    for (const TUniqueTextType& Type :
         GetTranslateConfig().App().TextTypesToTranslate().GetExcluded())
        FTranslation->TextKindFilter().AddExludedTextType(Type);
    const kvn::KvnPtr<kvn::IKvnApplication> Application = SharedKvnApplication();
    if (Application)
        FProject = S::IKvnApplication(Application).Get_ActiveDocument();
    // LoadProjectTexts returns without a word when there is no project, so its absence is reported
    // here.
    if (!FProject)
        throw Exception(QStringLiteral("No active document"));
    FOnLoadProjectTextsProgress = AOnLoadProjectTextsProgress;
    FTranslation->SetLanguage(ALang);
    for (int I = 0; I < AToLanguages.Count(); ++I)
        FTranslation->AddLanguages(AToLanguages[I]);
    FGridFrame->ToolBarTranslations->show();
    FGridFrame->ChkShowEqualTextOnceOnly->show();
    for (const char* Name :
         {"ActionDictionaryOptions", "ActionTranslateUsingDictionary", "ActionRowNotTranslated"})
        if (QAction* Action = FGridFrame->Action(QString::fromLatin1(Name)))
            Action->setVisible(true);
    // Comes after the project and the languages are set, since building the view relies on them.
    // The grid gets a pointer to the texts owned by the translation.
    FGridFrame->Init(ALang, FTranslation->ToLanguages(), &FTranslation->Texts());
    // The view starts as the equal-texts choice shows it.
    if (QAction* Join = FGridFrame->Action(QStringLiteral("ActionShowEqualTextsOnceOnly")))
        FGridFrame->Model().SetJoinDublets(Join->isChecked());
}

// Loads once. The flag is set only after success, so a failed load is tried again the next time
// the view is set up.
void TFrameTranslation::LoadProjectTexts()
{
    if (FProjectTextsLoaded || !FProject)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        const std::unique_ptr<TInitFromProject> Run =
            InitFromProject(*FTranslation, FProject.Get(), FOnLoadProjectTextsProgress);
        WaitForRun(*Run);
        // The return value of the wait is not needed here, because this call raises the run's own
        // error.
        Run->RaiseIfFailed();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    FProjectTextsLoaded = true;
    // The texts have arrived after the view was made, so it has to take them in now.
    if (TTranslationView* View = FGridFrame->ActiveView())
        View->Update();
}

// Waits without blocking the user interface: the local loop goes on handling events, which the
// dialogs of a run need. The callers treat any value other than 0 as a failure.
int TFrameTranslation::WaitForRun(TTranslationRun& ARun)
{
    if (!ARun.IsFinished()) {
        QEventLoop Loop;
        // Connected before the second check on purpose. Were it the other way round, a run ending
        // in between would send its signal to nobody and the loop would not quit.
        QObject::connect(&ARun, &TTranslationRun::Finished, &Loop, &QEventLoop::quit);
        // The run may have ended while the connection was made.
        if (!ARun.IsFinished())
            Loop.exec();
    }
    return ARun.ReturnValue();
}

// Null without a handler; the runs are then started with a null progress pointer.
std::shared_ptr<IProgressManager> TFrameTranslation::GetProgressManager(const String& ACaption,
                                                                        bool AAbortable)
{
    if (OnGetProgressManager)
        return OnGetProgressManager(ACaption, AAbortable);
    return nullptr;
}

void TFrameTranslation::LoadActiveDictionary(IProgressManager* AProgress)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Dropped before the search, so that a missing entry or a failed open leaves no dictionary.
    // The callers test for null instead of getting an error.
    FActiveTextDictionary.reset();
    // Only the first target language takes part in the search; without any, 0 is searched for.
    const TLangID Target =
        FTranslation->ToLanguages().Count() > 0 ? FTranslation->ToLanguages()[0] : TLangID(0);
    if (TActiveDictionary* Entry =
            ActiveDictionaries().FindDictionary(FTranslation->Language(), Target)) {
        // Opened in a local first, so the member does not hold a dictionary whose file failed to
        // open.
        auto Dictionary = std::make_unique<TTextDictionaryDB>();
        try {
            Dictionary->OpenFile(Entry->Filename, AProgress);
            FActiveTextDictionary = std::move(Dictionary);
        } catch (const std::exception& E) {
            // The wait cursor is taken off for the message and set again, so that the restore at
            // the end of the method still has its counterpart.
            QApplication::restoreOverrideCursor();
            QMessageBox::critical(this, QApplication::applicationDisplayName(),
                                  QString::fromUtf8(E.what()));
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
    }
    FGridFrame->UpdateActions();
    QApplication::restoreOverrideCursor();
}

void TFrameTranslation::TranslateUsingDictionary()
{
    // A second start while one runs is ignored.
    if (FGridFrame->TaskState() != TTaskState::tsNoTask)
        return;
    QAction* Action = FGridFrame->Action(QStringLiteral("ActionTranslateUsingDictionary"));
    const String Caption = Action ? Action->text().remove(QLatin1Char('&')) : String();
    String Message;
    {
        // The block ends before the result is shown, so by then the grid is enabled and the cursor
        // is normal again.
        TRunState State(*FGridFrame);
        std::shared_ptr<IProgressManager> Progress = GetProgressManager(Caption, true);
        if (!FActiveTextDictionary) {
            FLastMessage = QStringLiteral("No active dictionary for the language (") +
                           LangIDToName(FTranslation->Language(), 3) + QStringLiteral(")");
            QMessageBox::critical(this, Caption, FLastMessage);
            return;
        }
        FGridFrame->StringGridSortByTextIndex();
        // The run calls back into the frame: TextChange writes a new source value through the
        // grid, and the two handlers put up the questions about suggestions and conflicts.
        const std::unique_ptr<TTranslateUsingDictionary> Run =
            translation::TranslateUsingDictionary(
                *FTranslation, *FActiveTextDictionary, Progress.get(),
                [this](TText* AText, String& ANewValue) { return TextChange(AText, ANewValue); },
                SuggestionsHandler(TSuggestionHandlerKind::skTranslate), MergeConflictHandler());
        // The exception leaves the block through the run state, which frees the grid.
        if (WaitForRun(*Run) != 0)
            throw Exception(QStringLiteral("Exception in TranslateUsingDictionary"));
        const int Count = FTranslation->TextCount();
        // The run can be aborted. If 80 of 100 texts were processed, a notice with both numbers
        // comes before the usual counts.
        if (Run->ProcessedCount() != Count)
            Message = TlGetLanguageText(45139) +
                      Format(TlGetLanguageText(45104), {Run->ProcessedCount(), Count}) +
                      QStringLiteral("\n\n");
        Message += Format(TlGetLanguageText(45140), {Run->TranslatedCount()}) +
                   QStringLiteral("\n") + Format(TlGetLanguageText(45141), {Run->NotFoundCount()});
        if (TTranslationView* View = FGridFrame->ActiveView())
            View->Update();
    }
    FLastMessage = Message;
    ShowInformation(Caption, Message);
}

void TFrameTranslation::ShowInformation(const String& ACaption, const String& AText)
{
    QMessageBox::information(this, ACaption, AText);
}

// Stops at the first changed text. Texts that are not project texts do not count.
bool TFrameTranslation::HasTextsNotAddedToDictionary() const
{
    const TProjectTexts& Texts = FTranslation->Texts();
    for (int I = 0; I < Texts.Count(); ++I)
        if (const auto* Text = dynamic_cast<const TProjectText*>(Texts.GetItem(I)))
            if (Text->ModifiedSinceAddingToDictionary())
                return true;
    return false;
}

} // namespace translation

namespace translation {

// The cast holds because only the result of ShowDictionaryWindow is ever stored in the pointer.
// Null when no window is open.
TFormDictionary* TFrameTranslation::DictionaryWindow() const
{
    return static_cast<TFormDictionary*>(FOpenDictionaryDlg.data());
}

// Dialog titles would show the shortcut mark, so "&Export" becomes "Export". An unknown action
// gives an empty title.
String TFrameTranslation::ActionCaption(const char* AName) const
{
    QAction* Action = FGridFrame->Action(QLatin1String(AName));
    return Action ? WithoutAmpersands(Action->text()) : String();
}

void TFrameTranslation::BindActions()
{
    // Each name has to be an action of the grid. With the frame as context, the connection ends
    // when the frame does.
    const auto Bind = [this](const char* AName, std::function<void()> AWork) {
        connect(FGridFrame->Action(QLatin1String(AName)), &QAction::triggered, this,
                [Work = std::move(AWork)] { Work(); });
    };
    Bind("ActionTranslateUsingDictionary", [this] {
        // The dictionary is read again first, so the run also uses what was changed in an open
        // dictionary window.
        ReloadDictionaryIfWindowOpen();
        TranslateUsingDictionary();
    });
    Bind("ActionTransferToDictionary", [this] {
        // A cell still being edited is saved first, otherwise its old value would go to the
        // dictionary. If the cell cannot be saved, nothing is transferred.
        if (!FGridFrame->SaveModifiedCell())
            return;
        const String Caption = ActionCaption("ActionTransferToDictionary");
        if (QMessageBox::question(this, Caption, TlGetLanguageText(45138),
                                  QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
            AddTextsToDictionary();
    });
    Bind("ActionDictionaryOptions", [this] { OpenDictionaryWindow(); });
    Bind("ActionExport", [this] { Export(); });
    Bind("ActionImport", [this] { Import(); });
    Bind("ActionRowNotTranslated", [this] { SetRowsNotTranslated(); });
    FGridFrame->OnUpdateActions = [this] { UpdateDictionaryActions(); };
    FGridFrame->OnUpdateMouseActions = [this] { UpdateNotTranslated(); };
}

// Runs each time the grid updates its actions, so it has to cope with there being no dictionary.
void TFrameTranslation::UpdateDictionaryActions()
{
    const bool WithDictionary = FActiveTextDictionary != nullptr;
    for (const char* Name : {"ActionTranslateUsingDictionary", "ActionTransferToDictionary",
                             "ActionDictionaryOptions"}) {
        QAction* Action = FGridFrame->Action(QLatin1String(Name));
        // The first two actions are only switched off here. With a dictionary they keep the state
        // they have, which may be off for another reason, such as a running task.
        if (!WithDictionary)
            Action->setEnabled(false);
        // The hint names the dictionary the action works with, or the language that has none.
        const String Dictionary =
            WithDictionary
                ? ShortenPathToWidth(FActiveTextDictionary->Filename(), fontMetrics(), 80)
                : Format(TlGetLanguageText(45129), {LangIDToName(FTranslation->Language(), 3)});
        Action->setStatusTip(WithoutAmpersands(Action->text()) + QStringLiteral("\n(") +
                             Dictionary + QStringLiteral(")"));
    }
    QAction* Dictionary = FGridFrame->Action(QStringLiteral("ActionDictionaryOptions"));
    Dictionary->setEnabled(WithDictionary);
    Dictionary->setCheckable(true);
    // The check mark shows whether the dictionary window is open; the window's close handler
    // therefore updates the actions.
    Dictionary->setChecked(WithDictionary && FOpenDictionaryDlg);
    FGridFrame->Action(QStringLiteral("ActionExport"))->setVisible(true);
    FGridFrame->Action(QStringLiteral("ActionImport"))->setVisible(true);
}

// The reload can fail and leave no dictionary, so whoever calls this has to test the pointer again
// afterwards.
void TFrameTranslation::ReloadDictionaryIfWindowOpen()
{
    if (FOpenDictionaryDlg && FActiveTextDictionary)
        LoadActiveDictionary(nullptr);
}

void TFrameTranslation::OpenDictionaryWindow()
{
    if (!FActiveTextDictionary)
        return;
    // There is at most one dictionary window per frame; a second call brings it to the front.
    if (FOpenDictionaryDlg) {
        FOpenDictionaryDlg->raise();
        FOpenDictionaryDlg->activateWindow();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        FOpenDictionaryDlg =
            ShowDictionaryWindow(window(), FActiveTextDictionary->Filename(), [this](QWidget*) {
                // Cleared before the update, because the update reads the pointer for the check
                // mark.
                FOpenDictionaryDlg = nullptr;
                FGridFrame->UpdateActions();
            });
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    // Tested again, since the pointer may be null by now. The window starts at the value selected
    // in the grid.
    if (FOpenDictionaryDlg)
        if (TText* Selected = FGridFrame->SelectedText())
            DictionaryWindow()->SelectValue(Selected->Value());
    FGridFrame->UpdateActions();
}

// Two entries in the form the file dialog expects, separated by ";;": the exchange files, then all
// files.
String TFrameTranslation::ExchangeFilter() const
{
    return TlGetLanguageText(45143) + QStringLiteral(" (*.KVN-TXF);;") + TlGetLanguageText(61009) +
           QStringLiteral(" (*)");
}

// Only the last extension is dropped: "Plant.v2.kvn" proposes "Plant.v2.KVN-TXF" in the folder
// used last.
String TFrameTranslation::ProposedExchangeFile() const
{
    const QFileInfo Project(FTranslation->ProjectFilename());
    return QDir(FGridFrame->ImportExportPath())
        .filePath(Project.completeBaseName() + QStringLiteral(".KVN-TXF"));
}

void TFrameTranslation::Export()
{
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Lets the disabled frame and the cursor appear before the work starts.
    QApplication::processEvents();
    // Called once on each way out. Before a message it has to run first, or the message would come
    // up over a disabled frame with a wait cursor.
    const auto Restore = [this] {
        QApplication::restoreOverrideCursor();
        setEnabled(true);
    };
    try {
        // Lives until the end of the try block, so the dictionary window is visible again before
        // an error is reported.
        THideWindow Hidden(FOpenDictionaryDlg);
        const String Caption = ActionCaption("ActionExport");
        String FileName;
        if (OnAskExportFile) {
            FileName = OnAskExportFile(ProposedExchangeFile());
        } else {
            QFileDialog Dialog(this, Caption, ProposedExchangeFile(), ExchangeFilter());
            Dialog.setAcceptMode(QFileDialog::AcceptSave);
            Dialog.setDefaultSuffix(QStringLiteral("KVN-TXF"));
            // The question about overwriting is asked below, where it also covers a name from
            // OnAskExportFile. Without this option the user would be asked twice.
            Dialog.setOption(QFileDialog::DontConfirmOverwrite);
            if (Dialog.exec() == QDialog::Accepted && !Dialog.selectedFiles().isEmpty())
                FileName = Dialog.selectedFiles().first();
        }
        if (!FileName.isEmpty()) {
            if (!QFileInfo::exists(FileName) ||
                QMessageBox::warning(this, Caption, Format(TlGetLanguageText(61007), {FileName}),
                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
                {
                    // The inner block releases the progress display once the file is written,
                    // before the editor starts.
                    std::shared_ptr<IProgressManager> Progress = GetProgressManager(Caption, false);
                    FTranslation->SaveToFile(FileName, Progress.get());
                }
                FGridFrame->SetImportExportPath(QFileInfo(FileName).absolutePath());
                StartEditor(FileName);
            }
        }
    } catch (const EInOutError& E) {
        Restore();
        QMessageBox::critical(this, QApplication::applicationDisplayName(), E.Message());
        return;
    } catch (const EStreamError& E) {
        Restore();
        QMessageBox::critical(this, QApplication::applicationDisplayName(), E.Message());
        return;
    } catch (...) {
        Restore();
        throw;
    }
    Restore();
}

void TFrameTranslation::Import()
{
    QApplication::processEvents();
    String FileName;
    {
        // The block ends before the import, so the dictionary window is back when ImportFile asks
        // its questions.
        THideWindow Hidden(FOpenDictionaryDlg);
        if (OnAskImportFile) {
            FileName = OnAskImportFile(ProposedExchangeFile());
        } else {
            QFileDialog Dialog(this, ActionCaption("ActionImport"), ProposedExchangeFile(),
                               ExchangeFilter());
            Dialog.setFileMode(QFileDialog::ExistingFile);
            Dialog.setDefaultSuffix(QStringLiteral("KVN-TXF"));
            if (Dialog.exec() == QDialog::Accepted && !Dialog.selectedFiles().isEmpty())
                FileName = Dialog.selectedFiles().first();
        }
    }
    if (FileName.isEmpty())
        return;
    ImportFile(FileName);
    if (TTranslationView* View = FGridFrame->ActiveView())
        View->Update();
    // Also reached when the user has declined the import, since ImportFile simply returns then.
    // The folder is remembered all the same.
    FGridFrame->SetImportExportPath(QFileInfo(FileName).absolutePath());
    FGridFrame->InitView();
}

// Merges twice: a test pass that only counts the differences, then, after the user has agreed, the
// pass that changes the project's texts. The file is loaded into a translation of its own, so a
// refusal leaves the project as it was.
void TFrameTranslation::ImportFile(const String& AFileName)
{
    const String Caption = TlGetLanguageText(45015);
    TTranslation Other;
    TMergeConflictsHandler Handler;
    {
        std::shared_ptr<IProgressManager> Progress = GetProgressManager(String(), false);
        Other.LoadFromFile(AFileName, Progress.get());
    }
    // A dictionary export has the same file format but no project texts to match, so it is refused
    // before any merging.
    if (Other.IsTextsLoadedFromDictionaryTXF()) {
        FLastMessage = QStringLiteral("The file contains texts exported from af dictionary, and "
                                      "cannot be imported into a project translation");
        QMessageBox::critical(this, Caption, FLastMessage);
        return;
    }
    // An exchange file of another project is not refused; the user sees both names and has to
    // confirm.
    if (!SameFileName(Other.ProjectFilename(), FTranslation->ProjectFilename()) &&
        QMessageBox::warning(this, Caption,
                             Format(TlGetLanguageText(45204),
                                    {Other.ProjectFilename(), FTranslation->ProjectFilename()}),
                             QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    const auto Count = [&Handler](TMergeMatchEventKind AKind, TProjectText* AText) {
        Handler.MergeEventHandler(AKind, AText);
    };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The last argument makes this the test pass; the final merge passes false.
    FTranslation->MergeTexts(Other, Count, true);
    QApplication::restoreOverrideCursor();
    bool Proceed = true;
    // Asked only if one side has texts the other lacks. When everything matches, the merge goes on
    // without a question.
    if (Handler.NotInProjectTextsCount > 0 || Handler.NotInInterchangeFileTextsCount > 0) {
        const String Lines = QStringLiteral("\n\n");
        const String Question =
            TlGetLanguageText(45195) + Lines + TlGetLanguageText(45196) + Lines +
            TlGetLanguageText(45197) + QStringLiteral("\n") + TlGetLanguageText(45198) +
            QStringLiteral("\n") + TlGetLanguageText(45199) + QStringLiteral("\n") +
            TlGetLanguageText(45200) + QStringLiteral("\n") + TlGetLanguageText(45201) + Lines +
            Format(TlGetLanguageText(45202), {Handler.NotInProjectTextsCount}) + Lines +
            Format(TlGetLanguageText(45203), {Handler.NotInInterchangeFileTextsCount}) + Lines +
            Format(TlGetLanguageText(45136), {FTranslation->TextCount(), Other.TextCount()});
        // The question gives both numbers: say 3 texts only in the file and 5 only in the project,
        // followed by the totals of either side.
        Proceed = QMessageBox::warning(this, Caption, Question,
                                       QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
    }
    if (Proceed && Handler.NotInProjectTextsCount > 0) {
        // The font of the active window sets the width for shortening the path; without an active
        // window the full path is shown.
        QWidget* Active = QApplication::activeWindow();
        const String Shown =
            Active ? ShortenPathToWidth(AFileName, Active->fontMetrics(), 30) : AFileName;
        TLangIDList Languages;
        for (int I = 0; I < Other.ToLanguages().Count(); ++I)
            Languages.Add(Other.ToLanguages()[I]);
        // Gets its own copy of the list, because the handler drops its list right after this.
        ShowLostTranslations(window(), Format(TlGetLanguageText(45137), {Shown}),
                             Handler.NotInProjectTexts->Copy(), Other.Language(), Languages);
        if (focusPolicy() != Qt::NoFocus && isEnabled())
            setFocus();
    }
    // The second merge reports through the same handler, so the numbers of missing texts start
    // again from zero.
    Handler.Clear();
    if (Proceed)
        FTranslation->MergeTexts(Other, Count, false);
}

// The action is shown only if all selected cells are in the source column and the mouse is over
// that column too. One selected target cell is enough to hide it.
void TFrameTranslation::UpdateNotTranslated()
{
    QAction* Action = FGridFrame->Action(QStringLiteral("ActionRowNotTranslated"));
    const TTranslationGridModel& Model = FGridFrame->Model();
    const int SrcCol = Model.SrcLanguageCol();
    const QModelIndexList Selected = FGridFrame->StringGrid->selectionModel()->selectedIndexes();
    // An empty selection has to give false; the loop alone would leave it true.
    bool SourceOnly = !Selected.isEmpty();
    for (const QModelIndex& Cell : Selected)
        SourceOnly = SourceOnly && Cell.column() == SrcCol;
    const QModelIndex Mouse = FGridFrame->StringGrid->indexAt(FGridFrame->MousePos());
    if (!SourceOnly || !Mouse.isValid() || Mouse.column() != SrcCol) {
        Action->setVisible(false);
        return;
    }
    Action->setVisible(true);
    bool Enabled = true;
    for (const QModelIndex& Cell : Selected) {
        // The table's rows count from 0 and the grid's from 1, so table row 0 is asked for as row
        // 1.
        TText* Text = FGridFrame->GetTextFromRow(Cell.row() + 1);
        // One duplicate line in the selection disables the action, and so does a project text
        // without a regular text link.
        if (dynamic_cast<TDubletText*>(Text))
            Enabled = false;
        else if (const auto* Project = dynamic_cast<const TProjectText*>(Text))
            Enabled = Enabled && dynamic_cast<TKvnRegularTextLink*>(Project->KvnTextLink());
    }
    Action->setEnabled(Enabled);
}

void TFrameTranslation::SetRowsNotTranslated()
{
    if (dynamic_cast<TDubletText*>(FGridFrame->SelectedText()))
        return;
    std::vector<int> Rows;
    // Each row counts once, however many of its cells are selected. Table rows 3, 1 and 3 give 4
    // and 2, sorted to 2 and 4, and the question speaks of 2 texts.
    for (const QModelIndex& Cell : FGridFrame->StringGrid->selectionModel()->selectedIndexes())
        if (std::find(Rows.begin(), Rows.end(), Cell.row() + 1) == Rows.end())
            Rows.push_back(Cell.row() + 1);
    if (Rows.empty())
        return;
    std::sort(Rows.begin(), Rows.end());
    const String Question = Rows.size() == 1 ? TlGetLanguageText(45150)
                                             : Format(TlGetLanguageText(45149), {int(Rows.size())});
    FLastMessage = Question;
    if (QMessageBox::question(this, ActionCaption("ActionRowNotTranslated"), Question,
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // The selection is remembered as a text, not as a row, because the rows move when texts are
    // removed.
    TText* Reselect = FGridFrame->SelectedText();
    // All texts are collected before the first is removed; afterwards the row numbers would point
    // to other texts. Rows without a regular link are left out.
    std::vector<TProjectText*> Texts;
    for (const int Row : Rows) {
        auto* Project = dynamic_cast<TProjectText*>(FGridFrame->GetTextFromRow(Row));
        if (Project && dynamic_cast<TKvnRegularTextLink*>(Project->KvnTextLink()))
            Texts.push_back(Project);
    }
    TTranslationView* View = FGridFrame->ActiveView();
    // From the bottom up, so that a removal does not move the rows still to come.
    for (auto It = Texts.rbegin(); It != Texts.rend(); ++It) {
        // The static cast relies on the check made when the list was filled.
        static_cast<TKvnRegularTextLink*>((*It)->KvnTextLink())->SetNotTranslated(true);
        // A removed text cannot be selected again.
        if (*It == Reselect)
            Reselect = nullptr;
        if (View)
            View->RemoveText(*It);
    }
    FGridFrame->InitView();
    if (Reselect)
        FGridFrame->SelectText(Reselect);
}

// True only if the run has processed all texts; false without a dictionary or after a partial run.
// A failed run raises an exception.
bool TFrameTranslation::AddTextsToDictionary()
{
    if (!FActiveTextDictionary)
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FGridFrame->setEnabled(false);
    const auto Restore = [this] {
        FGridFrame->setEnabled(true);
        QApplication::restoreOverrideCursor();
    };
    const String Caption = ActionCaption("ActionTransferToDictionary");
    String Message;
    bool All = false;
    try {
        ReloadDictionaryIfWindowOpen();
        // The reload may just have lost the dictionary, so the check at the top is not enough.
        if (!FActiveTextDictionary) {
            Restore();
            return false;
        }
        std::shared_ptr<IProgressManager> Progress = GetProgressManager(Caption, false);
        FGridFrame->StringGridSortByTextIndex();
        const std::unique_ptr<TAddTextsToDictionary> Run = translation::AddTextsToDictionary(
            *FTranslation, *FActiveTextDictionary, Progress.get(),
            SuggestionsHandler(TSuggestionHandlerKind::skAddMultibleToDictionary),
            MergeConflictHandler(), TTextFilter::tfAll);
        if (WaitForRun(*Run) != 0)
            throw Exception(QStringLiteral("Exception in AddTextsToDictionary"));
        const TAddTextsToDictionaryStatus Status = Run->ResultingStatus();
        const int Count = FTranslation->TextCount();
        // With 90 of 100 texts processed this is false, and the message starts with the notice
        // about the partial run.
        All = Status.CountProcessed == Count;
        if (!All)
            Message = TlGetLanguageText(45103) + QStringLiteral(" ") +
                      Format(TlGetLanguageText(45104), {Status.CountProcessed, Count}) +
                      QStringLiteral("\n\n");
        Message +=
            Format(TlGetLanguageText(45105) + QStringLiteral("\n") + TlGetLanguageText(45106),
                   {Status.CountAdded, Status.CountUpdatedTranslations});
    } catch (...) {
        Restore();
        throw;
    }
    // The grid and the cursor come back before the message, which waits for the user.
    Restore();
    FLastMessage = Message;
    ShowInformation(Caption, Message);
    return All;
}

// Only for a project without an active dictionary. False stands for an existing dictionary, a
// cancelled dialog and an error alike; an error is shown here and not passed on.
bool TFrameTranslation::CreateDictionaryFromTexts()
{
    if (FActiveTextDictionary)
        return false;
    const String Caption = TlGetLanguageText(45218);
    try {
        std::shared_ptr<IProgressManager> Progress = GetProgressManager(Caption, false);
        TLangIDArray Targets;
        for (int I = 0; I < FTranslation->ToLanguages().Count(); ++I)
            Targets.push_back(FTranslation->ToLanguages()[I]);
        TTranslateConfig& Config = GetTranslateConfig();
        // The proposed name holds the source and the target languages, in the folder of the last
        // dictionary.
        const String Proposed =
            QDir(DictionaryDialogFolder(Config.App().Folders().LastDictionaryPath))
                .filePath(QStringLiteral("KvnDictionary ") +
                          TTextDictionary::LangsToName(FTranslation->Language(), Targets) +
                          QStringLiteral(".MDB"));
        String FileName;
        if (OnAskNewDictionaryFile) {
            FileName = OnAskNewDictionaryFile(Proposed);
        } else {
            QFileDialog Dialog(this, Caption, Proposed, DictionaryFileFilter());
            Dialog.setAcceptMode(QFileDialog::AcceptSave);
            Dialog.setDefaultSuffix(QStringLiteral("MDB"));
            if (Dialog.exec() == QDialog::Accepted && !Dialog.selectedFiles().isEmpty())
                FileName = Dialog.selectedFiles().first();
        }
        if (FileName.isEmpty())
            return false;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Restores the cursor on every return. On an exception it is destroyed before the handler
        // below runs, so the message appears with the normal cursor.
        struct TCursor {
            ~TCursor() { QApplication::restoreOverrideCursor(); }
        } Cursor;
        // The order matters: the file must exist before it is registered, and be registered before
        // LoadActiveDictionary, which finds it by its languages.
        TDictionaryFiler::CreateNew(FileName, FTranslation->Language(), Targets);
        ActiveDictionaries().AddFromFile(FileName);
        TDictionaryManager::SaveToConfig();
        SaveTranslateConfig();
        LoadActiveDictionary(Progress.get());
        if (!FActiveTextDictionary)
            return false;
        // Without handlers the run has nobody to ask, so neither suggestions nor conflicts bring
        // up a dialog.
        const std::unique_ptr<TAddTextsToDictionary> Run = translation::AddTextsToDictionary(
            *FTranslation, *FActiveTextDictionary, Progress.get(), {}, {}, TTextFilter::tfAll);
        if (WaitForRun(*Run) != 0)
            throw Exception(QStringLiteral("Exception in AddTextsToDictionary"));
        return true;
    } catch (const std::exception& E) {
        FLastMessage = QString::fromUtf8(E.what());
        QMessageBox::critical(this, Caption, FLastMessage);
        return false;
    }
}

// Lets a dialog appear in the middle of a run: while the handle lives, the grid is enabled,
// aborting is off and the cursor is an arrow. Releasing the handle restores what was there before.
// A second call while a handle is held raises an exception.
std::shared_ptr<void> TFrameTranslation::EnterTaskWithDialogMode()
{
    if (FTaskWithDialogMode)
        throw Exception(QStringLiteral("Already in Task-with-dialog-mode"));
    FTaskWithDialogMode = true;
    struct THandle {
        // The frame may be destroyed while the dialog is open. The cursor is restored even then,
        // since it belongs to the application.
        QPointer<TFrameTranslation> Owner;
        bool GridFrameEnabled;
        bool AbortAllowed;
        ~THandle()
        {
            QApplication::restoreOverrideCursor();
            if (!Owner)
                return;
            Owner->FTaskWithDialogMode = false;
            Owner->FGridFrame->setEnabled(GridFrameEnabled);
            Owner->FGridFrame->SetAbortAllowed(AbortAllowed);
        }
    };
    // Takes the grid's current state, so it has to be made before the two calls below change it.
    const std::shared_ptr<THandle> Handle(
        new THandle{this, FGridFrame->isEnabled(), FGridFrame->AbortAllowed()});
    FGridFrame->setEnabled(true);
    FGridFrame->SetAbortAllowed(false);
    // Put on top of the run's wait cursor, which shows again when the handle restores this one.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    return Handle;
}

// Changes the source value as if the user had typed it into the cell, so the grid's own rules
// apply. False if the text is not in the current view, the cell is not editable or the grid does
// not save the value.
bool TFrameTranslation::TextChange(TText* AText, String& ANewValue)
{
    TTranslationView* View = FGridFrame->ActiveView();
    const int Index = View ? View->FindText(AText) : -1;
    if (Index < 0)
        return false;
    // The view counts from 0 and the grid from 1: index 0 is row 1.
    const int Row = Index + 1;
    const int Col = FGridFrame->Model().SrcLanguageCol();
    if (!CanEditCell(Col, Row))
        return false;
    FGridFrame->EditTextChanged(Col, Row, ANewValue);
    return FGridFrame->SaveModifiedCell();
}

TOnMergeConflict TFrameTranslation::MergeConflictHandler()
{
    return
        [this](TText* AText, TText& AExisting, const String& ANewValue, TLangID AExistingLanguage,
               TLangID ALanguage, const TMergeConflictCaptions& ACaptions) {
            // Held until the dialog has returned, also if it raises an exception; then the run
            // goes on with a disabled grid.
            const std::shared_ptr<void> Mode = EnterTaskWithDialogMode();
            if (isEnabled())
                window()->raise();
            const int Col = FGridFrame->LanguageToColumn(ALanguage);
            // Shows the text in question behind the dialog. Without a text or a column for the
            // language the selection stays as it is.
            if (AText && Col >= 0)
                FGridFrame->SelectText(AText, Col);
            TMergeHandlers::SetUseToolTexts(true);
            return TMergeHandlers::MergeConflictHandler(this, AText, AExisting, ANewValue,
                                                        AExistingLanguage, ALanguage, ACaptions);
        };
}

TOnSelectSuggestion TFrameTranslation::SuggestionsHandler(TSuggestionHandlerKind AKind)
{
    return [this, AKind](TText* AText, TLangID ASourceLanguage, const String&,
                         const TDicTextList& ASuggestions,
                         const TStripValueObjList& AStripValueObjList,
                         const TOnTextChange& AOnTextChange, TSuggestionAction& AAction,
                         const TStripValueRec&) -> TDicText* {
        // Reset first, so that an action left from an earlier text does not count as the answer to
        // this one.
        AAction = TSuggestionAction::saNone;
        // The same mode as for a conflict, so the two questions cannot be open at the same time.
        const std::shared_ptr<void> Mode = EnterTaskWithDialogMode();
        if (AText)
            FGridFrame->SelectText(AText, FGridFrame->Model().SrcLanguageCol());
        if (isEnabled())
            window()->raise();
        // The dialog names the active dictionary's file.
        const String Dictionary =
            FActiveTextDictionary ? FActiveTextDictionary->Filename() : String();
        return TMergeHandlers::SuggestionsHandler(this, AKind, Dictionary, AText, ASourceLanguage,
                                                  ASuggestions, AStripValueObjList, AOnTextChange,
                                                  AAction);
    };
}

} // namespace translation
