#include "plugins/translation/gui/TranslationFrame.h"

#include "plugins/base/ToolLanguage.h"
#include "plugins/translation/core/Dictionaries.h"
#include "plugins/translation/core/Languages.h"
#include "plugins/translation/core/TranslationRuns.h"
#include "plugins/translation/core/TranslationServices.h"
#include "plugins/translation/gui/MergeHandlers.h"
#include "plugins/translation/gui/TranslationGrid.h"

#include "libraries/automation/abi/AllSafe.h"
#include "platform/rtl/SysUtils.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QMessageBox>
#include <QToolBar>
#include <QVBoxLayout>

namespace translation {

namespace S = kvn::safe;

namespace {

// Restores the grid and the cursor however a run ends.
class TRunState {
public:
    explicit TRunState(TCustomTranslationGrid& AGrid) : FGrid(AGrid)
    {
        FGrid.setEnabled(false);
        FGrid.SetTaskState(TTaskState::tsIsTranslatingUsingDictionary);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~TRunState()
    {
        QApplication::restoreOverrideCursor();
        FGrid.SetTaskState(TTaskState::tsNoTask);
        FGrid.setEnabled(true);
        FGrid.UpdateActions();
    }
    TRunState(const TRunState&) = delete;
    TRunState& operator=(const TRunState&) = delete;

private:
    TCustomTranslationGrid& FGrid;
};

} // namespace

TFrameTranslation::TFrameTranslation(QWidget* AOwner)
    : QWidget(AOwner), FTranslation(std::make_unique<TTranslation>())
{
    setObjectName(QStringLiteral("FrameTranslation"));
    FGridFrame = new TCustomTranslationGrid(this);
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(FGridFrame);
    FGridFrame->SetOnCanModifyValue([](TText*, const String&) { return true; });
    FGridFrame->SetOnCanEditText([this](int ACol, int ARow) { return CanEditCell(ACol, ARow); });
    FGridFrame->SetOnGetDefaultColumns([] { return TColumnOptions(tdPlacement); });
    FGridFrame->DoInitView = [this](TCustomTranslationGrid&) { LoadProjectTexts(); };
    FGridFrame->OnGetActiveDocument = [this]() -> kvn::IKvnDocument* { return FProject.Get(); };
    SetTranslationUsesToolTexts(true);
    // The grid's settings come from the configuration and go back to it with the frame.
    TTranslateConfig& Config = GetTranslateConfig();
    FGridFrame->SetImportExportPath(Config.App().Folders().LastImportExportFilePath);
    TCustomTranslationGrid::SetSelectedPrinterName(Config.System().SelectedPrinter);
}

TFrameTranslation::~TFrameTranslation()
{
    TTranslateConfig& Config = GetTranslateConfig();
    Config.App().Folders().LastImportExportFilePath = FGridFrame->ImportExportPath();
    Config.System().SelectedPrinter = TCustomTranslationGrid::SelectedPrinterName();
    // The grid's view refers to the translation's texts.
    delete FGridFrame;
}

bool TFrameTranslation::CanEditCell(int ACol, int ARow) const
{
    TLangID Lang = 0;
    if (!FGridFrame->ColumnToLanguage(ACol, Lang))
        return false;
    if (Lang != FGridFrame->Model().SrcLanguage())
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
    for (const TUniqueTextType& Type :
         GetTranslateConfig().App().TextTypesToTranslate().GetExcluded())
        FTranslation->TextKindFilter().AddExludedTextType(Type);
    const kvn::KvnPtr<kvn::IKvnApplication> Application = SharedKvnApplication();
    if (Application)
        FProject = S::IKvnApplication(Application).Get_ActiveDocument();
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
    FGridFrame->Init(ALang, FTranslation->ToLanguages(), &FTranslation->Texts());
    // The view starts as the equal-texts choice shows it.
    if (QAction* Join = FGridFrame->Action(QStringLiteral("ActionShowEqualTextsOnceOnly")))
        FGridFrame->Model().SetJoinDublets(Join->isChecked());
}

void TFrameTranslation::LoadProjectTexts()
{
    if (FProjectTextsLoaded || !FProject)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        const std::unique_ptr<TInitFromProject> Run =
            InitFromProject(*FTranslation, FProject.Get(), FOnLoadProjectTextsProgress);
        WaitForRun(*Run);
        Run->RaiseIfFailed();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    FProjectTextsLoaded = true;
    if (TTranslationView* View = FGridFrame->ActiveView())
        View->Update();
}

int TFrameTranslation::WaitForRun(TTranslationRun& ARun)
{
    if (!ARun.IsFinished()) {
        QEventLoop Loop;
        QObject::connect(&ARun, &TTranslationRun::Finished, &Loop, &QEventLoop::quit);
        // The run may have ended while the connection was made.
        if (!ARun.IsFinished())
            Loop.exec();
    }
    return ARun.ReturnValue();
}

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
    FActiveTextDictionary.reset();
    const TLangID Target =
        FTranslation->ToLanguages().Count() > 0 ? FTranslation->ToLanguages()[0] : TLangID(0);
    if (TActiveDictionary* Entry =
            ActiveDictionaries().FindDictionary(FTranslation->Language(), Target)) {
        auto Dictionary = std::make_unique<TTextDictionaryDB>();
        try {
            Dictionary->OpenFile(Entry->Filename, AProgress);
            FActiveTextDictionary = std::move(Dictionary);
        } catch (const std::exception& E) {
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
        TRunState State(*FGridFrame);
        std::shared_ptr<IProgressManager> Progress = GetProgressManager(Caption, true);
        if (!FActiveTextDictionary) {
            FLastMessage = QStringLiteral("No active dictionary for the language (") +
                           LangIDToName(FTranslation->Language(), 3) + QStringLiteral(")");
            QMessageBox::critical(this, Caption, FLastMessage);
            return;
        }
        FGridFrame->StringGridSortByTextIndex();
        const std::unique_ptr<TTranslateUsingDictionary> Run =
            translation::TranslateUsingDictionary(
                *FTranslation, *FActiveTextDictionary, Progress.get(), TOnTextChange(),
                TMergeHandlers::SuggestionCallback(this, TSuggestionHandlerKind::skTranslate),
                TMergeHandlers::MergeConflictCallback(this));
        if (WaitForRun(*Run) != 0)
            throw Exception(QStringLiteral("Exception in TranslateUsingDictionary"));
        const int Count = FTranslation->TextCount();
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
