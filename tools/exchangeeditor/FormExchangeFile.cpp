#include "tools/exchangeeditor/FormExchangeFile.h"

#include "tools/exchangeeditor/ExchangeMail.h"
#include "tools/exchangeeditor/WendralSettings.h"

#include "plugins/base/KvnDefs.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/translation/core/Languages.h"
#include "plugins/translation/core/TranslateConfig.h"
#include "plugins/translation/core/Translation.h"
#include "plugins/translation/gui/DicImportDialogs.h"
#include "plugins/translation/gui/GridTexts.h"
#include "plugins/translation/gui/TranslationGrid.h"

#include "platform/rtl/Exceptions.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace exchangeeditor {

using namespace translation;

namespace {

// The hourglass for as long as the scope lasts.
class TWaitCursor {
public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// The window disabled for as long as the scope lasts.
class TDisabled {
public:
    explicit TDisabled(QWidget* AWidget) : FWidget(AWidget) { FWidget->setEnabled(false); }
    ~TDisabled() { FWidget->setEnabled(true); }
    TDisabled(const TDisabled&) = delete;
    TDisabled& operator=(const TDisabled&) = delete;

private:
    QWidget* FWidget;
};

String SystemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool RenameOver(const String& AFrom, const String& ATo)
{
    return std::rename(QFile::encodeName(AFrom).constData(), QFile::encodeName(ATo).constData()) ==
           0;
}

// A name beside the target that nothing uses yet.
String FreeNameBeside(const String& AFilename)
{
    String Name = AFilename + QStringLiteral(".saving~");
    while (QFileInfo::exists(Name))
        Name += u'~';
    return Name;
}

} // namespace

// ---------------------------------------------------------------------------------------------

TTXFDocument::TTXFDocument(TFormExchangeFile* AOwner, IProgressManager* AProgress,
                           const String& AFilename)
    : FOwner(AOwner), FTranslation(std::make_unique<TTranslation>())
{
    FTranslation->LoadFromFile(AFilename, AProgress);
    FFilename = AFilename;
}

TTXFDocument::~TTXFDocument() = default;

void TTXFDocument::Close()
{
    // The grid lets go of the texts before they go.
    FOwner->ShowTranslation(nullptr);
    FTranslation.reset();
}

// ---------------------------------------------------------------------------------------------

TMainProgressManager::TMainProgressManager(TFormExchangeFile* AOwner, const String& ACaption)
    : THlpProgressManager(AOwner->ProgressHelper(), ACaption, String()), FOwner(AOwner)
{
    FOwner->ProgressBar()->setValue(0);
    FOwner->ProgressBarLabel()->setText(ACaption);
    FOwner->ProgressBar()->show();
    FOwner->ProgressBarLabel()->show();
}

TMainProgressManager::~TMainProgressManager()
{
    FOwner->ProgressBar()->hide();
    FOwner->ProgressBarLabel()->hide();
    FOwner->repaint();
}

// ---------------------------------------------------------------------------------------------

TFormExchangeFile::TFormExchangeFile(const String& AHomeFolder, QWidget* AParent)
    : QMainWindow(AParent), FHome(AHomeFolder), FNoTexts(std::make_unique<TTexts>())
{
    setObjectName(QStringLiteral("FormExchangeFile"));
    KvnDefs().SetHomeDirectory(AHomeFolder);
    ToolStrings().InitLanguage(AHomeFolder);
    ProgramStrings().InitLanguage(AHomeFolder);
    FLocalized = QFileInfo::exists(QDir(AHomeFolder).filePath(QStringLiteral("Language.ini")));
    // The shared units take their texts as the window does, before the grid loads them.
    SetGridLocalized(FLocalized);
    SetTranslationUsesToolTexts(FLocalized);

    FGrid = new TCustomTranslationGrid(this);
    setCentralWidget(FGrid);
    FGrid->SetOnGetDefaultColumns([] { return TColumnOptions(0); });
    // A translator changes translations only: the source texts stay as the project has them.
    FGrid->SetOnCanModifyValue([](TText*, const String&) { return false; });
    FGrid->SetOnCanEditText(
        [this](int ACol, int) { return ACol != FGrid->Model().SrcLanguageCol(); });
    FGrid->OnCellModified = [this](int, int, const String&) { UpdateActions(); };

    FProgressBarLabel = new QLabel(this);
    FProgressBarLabel->setObjectName(QStringLiteral("ProgressBarLabel"));
    FProgressBar = new QProgressBar(this);
    FProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    FProgressBar->setRange(0, 100);
    FProgressBar->setTextVisible(false);
    auto* Panel = new QWidget(this);
    Panel->setFixedWidth(250);
    auto* PanelLayout = new QHBoxLayout(Panel);
    PanelLayout->setContentsMargins(0, 0, 0, 0);
    PanelLayout->addWidget(FProgressBarLabel);
    PanelLayout->addWidget(FProgressBar, 1);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->addWidget(Panel);
    FProgressHelper = new TProgressHelper(
        this, [this](const String& ACaption) { FProgressBarLabel->setText(ACaption); }, FLocalized);
    FProgressHelper->SetProgressBar(FProgressBar);
    FProgressBar->hide();
    FProgressBarLabel->hide();

    FTexts = TExchangeEditorTexts::Load(FLocalized);
    if (FLocalized)
        QApplication::setApplicationDisplayName(FTexts.Caption);

    if (const QScreen* Screen = QApplication::primaryScreen()) {
        const QRect Area = Screen->geometry();
        resize(Area.width() / 4 * 3, Area.height() / 4 * 3);
    }

    try {
        LoadTranslateConfig();
    } catch (const std::exception& E) {
        ShowError(E);
    }
    TTranslateConfig& Config = GetTranslateConfig();
    FImportExportPath = Config.App().Folders().LastImportExportFilePath;
    FGrid->SetImportExportPath(FImportExportPath);
    TCustomTranslationGrid::SetSelectedPrinterName(Config.System().SelectedPrinter);

    QMenuBar* Menu = FGrid->MainMenuExchangeFile;
    setMenuBar(Menu);
    Menu->show();
    FGrid->ToolBarExchangeFile->show();
    // Without a document the bars stay at the top of the empty window.
    FGrid->layout()->setAlignment(FGrid->PanelDocument, Qt::AlignTop);
    FGrid->ChkShowEqualTextOnceOnly->show();
    for (const char* Name : {"ActionSave", "ActionOpen", "ActionSaveAs", "ActionExit"})
        Action(Name)->setVisible(true);
    Action("ActionRowNotTranslated")->setVisible(false);

    Ask = [](const String& AText, const String& ACaption, TToolDialogType AType,
             QMessageBox::StandardButtons AButtons) {
        return ToolMessageBox(AText, ACaption, AType, 0, AButtons);
    };
    AskOpenFileName = [this] {
        return QFileDialog::getOpenFileName(this, ActionCaption("ActionOpen"), DialogFolder(),
                                            DialogFileFilter(FTexts.FileFilter));
    };
    AskSaveFileName = [this] {
        QFileDialog Dialog(this, ActionCaption("ActionSaveAs"), DialogFolder(),
                           DialogFileFilter(FTexts.FileFilter));
        Dialog.setAcceptMode(QFileDialog::AcceptSave);
        Dialog.setDefaultSuffix(QStringLiteral("KVN-TXF"));
        // The overwrite question is the window's own.
        Dialog.setOption(QFileDialog::DontConfirmOverwrite);
        return Dialog.exec() == QDialog::Accepted ? Dialog.selectedFiles().value(0) : String();
    };

    connect(Action("ActionExit"), &QAction::triggered, this, [this] { close(); });
    connect(Action("ActionAbout"), &QAction::triggered, this, [this] { ShowAbout(); });
    connect(Action("ActionClose"), &QAction::triggered, this, [this] {
        Guarded([this] {
            if (FGrid->SaveModifiedCell())
                CloseDocument();
        });
    });
    connect(Action("ActionOpen"), &QAction::triggered, this, [this] {
        Guarded([this] {
            if (FGrid->SaveModifiedCell())
                OpenFile();
        });
    });
    connect(Action("ActionSave"), &QAction::triggered, this,
            [this] { Guarded([this] { SaveWithBackup(); }); });
    connect(Action("ActionSaveAs"), &QAction::triggered, this,
            [this] { Guarded([this] { SaveAs(); }); });
    connect(Action("ActionSendMail"), &QAction::triggered, this,
            [this] { Guarded([this] { SendMail(); }); });

    ShowTranslation(nullptr);
}

TFormExchangeFile::~TFormExchangeFile()
{
    TTranslateConfig& Config = GetTranslateConfig();
    Config.App().Folders().LastImportExportFilePath = FImportExportPath;
    Config.System().SelectedPrinter = TCustomTranslationGrid::SelectedPrinterName();
    try {
        SaveTranslateConfig();
    } catch (const std::exception& E) {
        WriteLog(QString::fromUtf8(E.what()));
    }
    FreeDocument();
    // The grid's view refers to the texts.
    delete FGrid;
}

QAction* TFormExchangeFile::Action(const char* AName) const
{
    return FGrid->Action(QLatin1String(AName));
}

String TFormExchangeFile::ActionCaption(const char* AName) const
{
    return RemoveAccelerator(Action(AName)->text());
}

bool TFormExchangeFile::Modified() const
{
    return FGrid->Modified() || FGrid->ModifiedTranslations();
}

std::shared_ptr<IProgressManager> TFormExchangeFile::GetProgressManager(const String& ACaption)
{
    auto Manager = std::make_shared<TMainProgressManager>(this, ACaption);
    return Manager;
}

void TFormExchangeFile::ShowTranslation(TTranslation* ATranslation)
{
    if (ATranslation) {
        FGrid->Init(ATranslation->Language(), ATranslation->ToLanguages(), &ATranslation->Texts());
        FGrid->Model().SetJoinDublets(Action("ActionShowEqualTextsOnceOnly")->isChecked());
        FGrid->AutosizeGridColumnsStart();
    } else {
        FGrid->Init(0, TLangIDList(), FNoTexts.get());
    }
    FGrid->SetModified(false);
    FGrid->SetModifiedTranslations(false);
    FGrid->StringGrid->setVisible(ATranslation != nullptr);
    FGrid->PanelBottom->setVisible(ATranslation != nullptr);
    UpdateActions();
    UpdateCaption();
}

void TFormExchangeFile::UpdateCaption()
{
    String Caption = FTexts.Caption;
    if (FActiveDocument) {
        const QFontMetrics Metrics(font());
        const int Width = width() - Metrics.horizontalAdvance(Caption) - 200;
        Caption += QStringLiteral(" [") +
                   ShortenPathToWidth(FActiveDocument->Filename(), Metrics, Width) + u']';
    }
    setWindowTitle(Caption);
}

void TFormExchangeFile::UpdateActions()
{
    FGrid->UpdateActions();
    const bool Document = FActiveDocument && FActiveDocument->Translation();
    Action("ActionExit")->setEnabled(true);
    Action("ActionOpen")->setEnabled(true);
    Action("ActionSave")->setEnabled(Document);
    Action("ActionSaveAs")->setEnabled(Document);
    Action("ActionSendMail")->setEnabled(Document);
    Action("ActionClose")->setEnabled(Document);
    Action("ActionShowEqualTextsOnceOnly")->setEnabled(Document);
    QAction* Print = Action("ActionPrint");
    Print->setEnabled(Document && Print->isEnabled());
}

void TFormExchangeFile::ShowError(const std::exception& AError)
{
    Ask(QString::fromUtf8(AError.what()), String(), TToolDialogType::Error, QMessageBox::Ok);
}

void TFormExchangeFile::Guarded(const std::function<void()>& AWork)
{
    try {
        AWork();
    } catch (const std::exception& E) {
        ShowError(E);
    }
}

void TFormExchangeFile::FreeDocument()
{
    if (FActiveDocument)
        FActiveDocument->Close();
    FActiveDocument.reset();
}

void TFormExchangeFile::Open(const String& AFilename)
{
    if (FActiveDocument)
        throw Exception(QStringLiteral("A file is already opened"));
    ReplaceDocument(AFilename);
}

std::unique_ptr<TTXFDocument> TFormExchangeFile::ReadDocument(const String& AFilename)
{
    std::unique_ptr<TTXFDocument> Document;
    {
        const std::shared_ptr<IProgressManager> Progress =
            GetProgressManager(ActionCaption("ActionOpen"));
        Document = std::make_unique<TTXFDocument>(this, Progress.get(), AFilename);
    }
    if (!CheckCodePages(*Document->Translation()))
        return nullptr;
    return Document;
}

void TFormExchangeFile::TakeDocument(std::unique_ptr<TTXFDocument> ADocument)
{
    FreeDocument();
    FActiveDocument = std::move(ADocument);
    ShowTranslation(FActiveDocument->Translation());
}

void TFormExchangeFile::ReplaceDocument(const String& AFilename)
{
    if (std::unique_ptr<TTXFDocument> Document = ReadDocument(AFilename))
        TakeDocument(std::move(Document));
}

bool TFormExchangeFile::CheckCodePages(TTranslation& ATranslation)
{
    const auto Warn = [this](void*, TLangID ALang, int ACodePage, bool& ACancel) {
        const String Text = FormatOne(FormatOne(FTexts.CodePageMissing, LanguageName(ALang, 1)),
                                      String::number(ACodePage)) +
                            QStringLiteral("\n\n") + FTexts.CodePageRecommended + u'\n' +
                            FTexts.CodePageDiscarded;
        ACancel = Ask(Text, FTexts.WarningCaption, TToolDialogType::Warning,
                      QMessageBox::Cancel | QMessageBox::Ignore) != QMessageBox::Ignore;
    };
    return CheckLanguageCodepages({ATranslation.Language()}, Warn, nullptr) &&
           CheckLanguageCodepages(ATranslation.ToLanguages().ToArray(), Warn, nullptr);
}

void TFormExchangeFile::OpenFile()
{
    const String File = AskOpenFileName();
    if (File.isEmpty())
        return;
    if (FActiveDocument && !AskSaveChanges())
        return;
    TWaitCursor Wait;
    ReplaceDocument(File);
}

namespace {

// The first argument that is no switch; empty when there is none.
String FileArgument(const QStringList& AArguments)
{
    for (const String& Argument : AArguments) {
        if (Argument.isEmpty() || Argument.startsWith(u'-'))
            continue;
        // A full name begins with "/" here as switches do: a file is one that exists or has the
        // exchange file's extension.
        if (Argument.startsWith(u'/') && !QFileInfo(Argument).isFile() &&
            !Argument.endsWith(QStringLiteral(".KVN-TXF"), Qt::CaseInsensitive))
            continue;
        return Argument;
    }
    return String();
}

} // namespace

void TFormExchangeFile::ProcessCommandLine(const QStringList& AArguments)
{
    if (FParamInitialized)
        return;
    FParamInitialized = true;
    if (const String File = FileArgument(AArguments); !File.isEmpty()) {
        TWaitCursor Wait;
        Guarded([&] { Open(File); });
    }
}

void TFormExchangeFile::OpenHandedOver(const QStringList& AArguments)
{
    // The first start's own command line no longer applies once a later start spoke.
    FParamInitialized = true;
    const String File = FileArgument(AArguments);
    if (File.isEmpty())
        return;
    if (FActiveDocument && QFileInfo(FActiveDocument->Filename()) == QFileInfo(File))
        return;
    if (FActiveDocument && !AskSaveChanges())
        return;
    TWaitCursor Wait;
    Guarded([&] { ReplaceDocument(File); });
}

bool TFormExchangeFile::AskSaveChanges()
{
    if (!FActiveDocument || !Modified())
        return true;
    switch (Ask(FormatOne(FTexts.SaveQuestion, FActiveDocument->Filename()),
                ActionCaption("ActionClose"), TToolDialogType::Warning,
                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        try {
            SaveWithBackup();
        } catch (const std::exception& E) {
            ShowError(E);
            return false;
        }
        return true;
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

bool TFormExchangeFile::CloseDocument()
{
    if (!AskSaveChanges())
        return false;
    FreeDocument();
    UpdateActions();
    UpdateCaption();
    return true;
}

void TFormExchangeFile::WriteTranslation(const String& AFilename)
{
    const std::shared_ptr<IProgressManager> Progress =
        GetProgressManager(ActionCaption("ActionSave"));
    FActiveDocument->Translation()->SaveToFile(AFilename, Progress.get());
}

void TFormExchangeFile::SaveWithBackup()
{
    if (!FActiveDocument || !FGrid->SaveModifiedCell())
        return;
    TWaitCursor Wait;
    const String Target = FActiveDocument->Filename();
    const QFileInfo Info(Target);
    const String Backup = Info.path() + u'/' + Info.completeBaseName() + QStringLiteral(".BAK");
    // The new version is complete beside the target before anything of the old one moves.
    const String Written = FreeNameBeside(Target);
    try {
        WriteTranslation(Written);
    } catch (const Exception& E) {
        QFile::remove(Written);
        throw Exception(QStringLiteral("\"%1\" was not saved; it and its backup are unchanged. %2")
                            .arg(Target, E.Message()));
    }
    if (QFileInfo::exists(Target) && !RenameOver(Target, Backup)) {
        const String Reason = SystemError();
        QFile::remove(Written);
        throw EInOutError(QStringLiteral("\"%1\" was not saved: the previous version cannot "
                                         "become \"%2\" (%3). The file and its backup are "
                                         "unchanged.")
                              .arg(Target, Backup, Reason));
    }
    if (!RenameOver(Written, Target)) {
        const String Reason = SystemError();
        throw EInOutError(QStringLiteral("The saved version cannot take the name \"%1\" (%2). It "
                                         "is kept as \"%3\", the previous version as \"%4\".")
                              .arg(Target, Reason, Written, Backup));
    }
    FGrid->SetModified(false);
    FGrid->SetModifiedTranslations(false);
    FImportExportPath = Info.absolutePath();
    UpdateActions();
    UpdateCaption();
}

String TFormExchangeFile::DialogFolder() const
{
    return UserFilesStartFolder(FImportExportPath, FHome);
}

void TFormExchangeFile::SaveAs()
{
    if (!FActiveDocument || !FGrid->SaveModifiedCell())
        return;
    const String File = AskSaveFileName();
    if (File.isEmpty())
        return;
    if (QFileInfo::exists(File) &&
        Ask(FormatOne(FTexts.OverwriteQuestion, File), String(), TToolDialogType::Warning,
            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    {
        TWaitCursor Wait;
        TDisabled Disabled(this);
        WriteTranslation(File);
    }
    // From now on the document is the file it was saved as.
    FActiveDocument->SetFilename(File);
    FGrid->SetModified(false);
    FGrid->SetModifiedTranslations(false);
    FImportExportPath = QFileInfo(File).absolutePath();
    UpdateActions();
    UpdateCaption();
}

void TFormExchangeFile::SendMail()
{
    if (!FActiveDocument)
        return;
    if (Modified()) {
        Ask(FTexts.SaveBeforeMail, ActionCaption("ActionSendMail"), TToolDialogType::Error,
            QMessageBox::Ok);
        return;
    }
    const TMailMessage Message = ComposeExchangeFileMail(
        QFileInfo(FActiveDocument->Translation()->ProjectFilename()).fileName(),
        QFileInfo(FActiveDocument->Filename()).fileName(), FLocalized, ToolStrings().LanguageCode(),
        ReadWendralLink());
    TWaitCursor Wait;
    TDisabled Disabled(this);
    SendMailWithAttachment(Message.Subject, Message.Body, FActiveDocument->Filename());
}

void TFormExchangeFile::ShowAbout()
{
    Ask(FTexts.AboutTitle + QStringLiteral(" (") + GetFileVersionText() + QStringLiteral(")\n\n") +
            FTexts.AboutDescription + QStringLiteral("\n\n\n") + FTexts.WebAddress + u'\n',
        ActionCaption("ActionAbout"), TToolDialogType::Information, QMessageBox::Ok);
}

bool TFormExchangeFile::event(QEvent* AEvent)
{
    const bool Result = QMainWindow::event(AEvent);
    if (AEvent->type() == QEvent::WindowActivate && !FParamInitialized && !ToolRunsInLibrary())
        ProcessCommandLine(ToolArguments());
    return Result;
}

void TFormExchangeFile::closeEvent(QCloseEvent* AEvent)
{
    if (!FGrid->FormCloseQueryHandler() || !AskSaveChanges()) {
        AEvent->ignore();
        return;
    }
    // Asked once: the answer stands for the rest of the close.
    FGrid->SetModified(false);
    FGrid->SetModifiedTranslations(false);
    FreeDocument();
    AEvent->accept();
}

void TFormExchangeFile::resizeEvent(QResizeEvent* AEvent)
{
    QMainWindow::resizeEvent(AEvent);
    UpdateCaption();
}

} // namespace exchangeeditor
