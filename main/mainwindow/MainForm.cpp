#include "mainwindow/MainForm.h"
#include "mainwindow/DdeItems.h"
#include "mainwindow/ProjectTree.h"
#include "mainwindow/ToolWindows.h"
#include "uikit/tree/TreeViewWindow.h"

#include "cadfile/IoCadFile.h"
#include "datadialogs/PipeClass.h"
#include "foundation/Version.h"
#include "foundation/WebUpdate.h"
#include "mainwindow/CommandLine.h"
#include "mainwindow/FileDialogs.h"
#include "mainwindow/bars/Hints.h"
#include "mainwindow/bars/SpeedBars.h"
#include "mainwindow/bars/StatusButtons.h"
#include "mainwindow/bars/StatusLine.h"
#include "mainwindow/dialogs/WebUpdateNotice.h"

#include "cadfile/IoCadFile.h"
#include "cadfile/RegisterCadFile.h"
#include "commandcontrol/CmdCtrl.h"
#include "commandcontrol/Cursors.h"
#include "commandcontrol/DispatchedHandlers.h"
#include "commandcontrol/DocumentWindow.h"
#include "commandcontrol/MainActions.h"
#include "commandcontrol/ShortCuts.h"
#include "connectivity/PinRules.h"
#include "database/library/client/KvnDBDlg.h"
#include "datadialogs/PipeClass.h"
#include "datadialogs/SelectWindow.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowServices.h"
#include "files/KvnFiles.h"
#include "foundation/DefsObject.h"
#include "foundation/FileNames.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "foundation/PageNames.h"
#include "foundation/Paths.h"
#include "foundation/ProcessServices.h"
#include "foundation/ProgramIdentity.h"
#include "foundation/ProgramState.h"
#include "foundation/SharedTypes.h"
#include "foundation/SingleInstance.h"
#include "foundation/gui/FormPositions.h"
#include "foundation/gui/Gui.h"
#include "foundation/gui/UiHelpers.h"
#include "library/KvnFilesCache.h"
#include "library/gui/SymbolLibraryMenu.h"
#include "mainwindow/CrashReport.h"
#include "mainwindow/FileCommandHooks.h"
#include "mainwindow/Forwarders.h"
#include "mainwindow/PickFiles.h"
#include "mainwindow/Plugins.h"
#include "mainwindow/SplashForm.h"
#include "mainwindow/workstation/Workstation.h"
#include "model/DrawSwitches.h"
#include "model/Markers.h"
#include "model/TextFont.h"
#include "options/FileAssociationDialog.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"
#include "uicore/Dialogs.h"
#include "uikit/EditMenus.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QTime>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

// The document window's handlers this file calls by name.
const TDispatchedDocHandler ListsLoadPartListClickHandler("ListsLoadPartListClick");
const TDispatchedDocHandler SymbolNameGotoPageHandler("SymbolNameGotoPage");
const TDispatchedDocHandler ViewZoomPrevClickHandler("ViewZoomPrevClick");

} // namespace

namespace {

TMainForm* GMainForm = nullptr;
String GCommandKeyLetters;
QChar GLetter1 = u'E';
QChar GLetter2 = u'L';
int GInactivity = 0;
bool GErrorState = false;

constexpr const char* StatusPanels[] = {"StatusTime",     "StatusPage",     "StatusScale",
                                        "StatusPageSize", "StatusPageType", "StatusGrid",
                                        "StatusSnap"};

// Runs one numbered shut-down step: a failure is logged and its number kept when it is the
// first, and the block it belongs to ends.
bool RunStep(int ANumber, int& AFirstFailure, const std::function<void()>& AStep)
{
    try {
        AStep();
        return true;
    } catch (const std::exception& E) {
        LogMessage(QStringLiteral("Shut-down step %1 failed: %2")
                       .arg(ANumber)
                       .arg(QString::fromUtf8(E.what())));
    } catch (...) {
        LogMessage(QStringLiteral("Shut-down step %1 failed").arg(ANumber));
    }
    if (AFirstFailure == 0)
        AFirstFailure = ANumber;
    return false;
}

} // namespace

TMainForm* TheMainForm()
{
    return GMainForm;
}

const String& CommandKeyLetters()
{
    return GCommandKeyLetters;
}

QChar CommandLetter1()
{
    return GLetter1;
}

QChar CommandLetter2()
{
    return GLetter2;
}

int InactivityMinutes()
{
    return GInactivity;
}

void ResetInactivity()
{
    GInactivity = 0;
}

bool ProgramErrorState()
{
    return GErrorState;
}

void SetProgramErrorState(bool AValue)
{
    GErrorState = AValue;
}

// The two switches are the document windows' hint switches: the line data fields and the object
// groups of that edition are what the hints then show.
bool TMainForm::PipeEditionSwitch()
{
    return TDocWindow::DataFieldHints();
}

bool TMainForm::PipeObjectGroupSwitch()
{
    return TDocWindow::ObjectGroupHints();
}

TMainForm::TMainForm(QWidget* AParent) : QMainWindow(AParent)
{
    setObjectName(QStringLiteral("MainForm"));
    FMdiArea = new QMdiArea(this);
    FMdiArea->setObjectName(QStringLiteral("MDIClient"));
    // A closed window hands over to the one active before it (a tool's project closed after a
    // failed run gives the user's back), not to the first one opened.
    FMdiArea->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    setCentralWidget(FMdiArea);
    CreateMainActionsAndMenus(this);
    FActionsById.assign(CmdIdCount, nullptr);
    for (const TMainActionDef& Def : MainActionDefs()) {
        QAction* A = FindMainAction(this, QString::fromLatin1(Def.Name));
        FActionsByName.insert(QByteArray(Def.Name), A);
        if (Def.CmdId >= 0 && Def.CmdId < CmdIdCount && !FActionsById[Def.CmdId])
            FActionsById[Def.CmdId] = A;
    }
    // Drawing starts on the normal snap; a page change keeps whichever snap is chosen.
    if (QAction* Snap = Action("ActFunctionsNormalSnap")) {
        Snap->setCheckable(true);
        Snap->setChecked(true);
    }
    CreateStatusBar();
    FBars = new TSpeedBars(*this);
    SetObjectSpeedBars(FBars);
    FStatusLine = new TStatusLine(*this);
    FHints = new THints(this);
    FHints->OnReleased = [this] {
        if (TDocWindow* Doc = ActiveTDocWindow())
            Doc->SetDrawingNeedToBeRePainted(true);
    };
    FTimer1 = new QTimer(this);
    FTimer1->setObjectName(QStringLiteral("Timer1"));
    FTimer1->setInterval(250);
    connect(FTimer1, &QTimer::timeout, this, &TMainForm::Timer1Timer);
    FTimerDelayedClose = new QTimer(this);
    FTimerDelayedClose->setObjectName(QStringLiteral("TimerDelayedClose"));
    FTimerDelayedClose->setInterval(5);
    connect(FTimerDelayedClose, &QTimer::timeout, this, [this] {
        FTimerDelayedClose->stop();
        CloseOnSignal();
    });
    BindActions();
    CreateFileCommands();
    // The watch buttons share the main window's web-update check.
    TStatusButtons::THost Host;
    Host.HasDocuments = [this] { return !DocWindows().empty(); };
    Host.SaveStatusClick = [this] {
        if (IDocumentWindow* Doc = ActiveDocWindow())
            Doc->CheckNotSavedWarning(true);
    };
    Host.WebUpdateClick = [this] {
        if (OemType() == oem_OwnUpdateNotice && FWebUpdate)
            ShowWebUpdateNoticeDialog(*FWebUpdate);
        else
            OptionsSetup(ActiveTDocWindow(), 7, {7});
    };
    Host.LocalSwitchClick = [this] { ShowSwitchedLibraries(this); };
    Host.ShowNotice = [this](const QPoint& APos, const String& AText, bool AAutomatic,
                             std::function<void()> AOnChecked) {
        if (FHints)
            FHints->ShowMsgHintWnd(AAutomatic, APos, std::move(AOnChecked), AText);
    };
    Host.ClientBottomRight = [this] {
        return FMdiArea ? FMdiArea->mapToGlobal(FMdiArea->rect().bottomRight()) : QPoint();
    };
    FStatusButtons = new TStatusButtons(statusBar(), *FWebUpdate, std::move(Host));
    CreateUpdateHandlers();
    CreateStdPopupMenu();
    // Filled by an outside command program through the automation's menu items.
    FExtPopupMenu = new QMenu(this);
    FExtPopupMenu->setObjectName(QStringLiteral("ExtPopupMenu"));
    qApp->installEventFilter(this);
    GMainForm = this;
    static const bool PasteHook = [] {
        AddWindowClosingHook([](TDocWindow& AWindow) {
            if (GMainForm)
                GMainForm->PasteSourceClosing(AWindow);
        });
        return true;
    }();
    (void)PasteHook;
    SetMainForm(this);
    // Database commands ask whether the main window exists before they consult the database.
    SettingsProcessState().MainWindowExists = true;
    SetDocWindowHost(this);
    // The windows search every kind under the cursor while the command changes by itself.
    TSearchGraphicsServices Search = SearchGraphicsServices();
    Search.AutoChangeCommand = [] { return GMainForm && GMainForm->AutoChangeCommand; };
    SetSearchGraphicsServices(std::move(Search));
    connect(FMdiArea, &QMdiArea::subWindowActivated, this, &TMainForm::SubWindowActivated);
}

TMainForm::~TMainForm()
{
    if (!FDestroyed)
        FormDestroy();
    // The database's deferred opening belongs to this window.
    kvndbdlg::SetDeferredOpen(nullptr);
    // The pop-up menu's provider reads this window's plug-in list.
    if (FPlugins)
        SetPopupPluginProvider({});
    delete FSplashForm.data();
    // The document windows go with the MDI area after this body: they must not reach back (a
    // copy's source window tells the paste data when it goes).
    disconnect(FMdiArea, nullptr, this, nullptr);
    for (const TDocWindow* Window : FMdiArea->findChildren<TDocWindow*>())
        disconnect(Window, nullptr, this, nullptr);
    if (DocWindowHost() == this)
        SetDocWindowHost(nullptr);
    if (GMainForm == this) {
        GMainForm = nullptr;
        SetMainForm(nullptr);
        SettingsProcessState().MainWindowExists = false;
    }
}

bool IsSwitchArgument(const String& AArg)
{
    // Absolute file names begin with "/" here: an existing file is no switch.
    return AArg.startsWith(u'-') || (AArg.startsWith(u'/') && !QFileInfo::exists(AArg));
}

bool HasFileArgument(const QStringList& AArgs)
{
    for (const String& Arg : AArgs)
        if (Arg.toUpper() != u"/A" && !Arg.startsWith(QStringLiteral("/N"), Qt::CaseInsensitive))
            return true;
    return false;
}

void TMainForm::CreateStatusBar()
{
    QStatusBar* Bar = statusBar();
    Bar->setObjectName(QStringLiteral("StatusBar"));
    for (const char* Name : StatusPanels) {
        auto* Panel = new QLabel(Bar);
        Panel->setObjectName(QString::fromLatin1(Name));
        Panel->setFrameShape(QFrame::Panel);
        Panel->setFrameShadow(QFrame::Sunken);
        Panel->setAutoFillBackground(true);
        Bar->addPermanentWidget(Panel);
    }
}

QAction* TMainForm::Action(const char* AName) const
{
    if (QAction* A = FActionsByName.value(QByteArray::fromRawData(AName, int(qstrlen(AName)))))
        return A;
    return FindMainAction(this, QString::fromLatin1(AName));
}

QLabel* TMainForm::StatusPanel(const char* AName) const
{
    return findChild<QLabel*>(QString::fromLatin1(AName));
}

void TMainForm::BindActions()
{
    for (const TMainActionDef& Def : MainActionDefs()) {
        QAction* A = Action(Def.Name);
        connect(A, &QAction::triggered, this, [this, A] { ExecuteAction(A); });
    }
    // The select entry of the go-to menu lists the selected symbol's namesakes as it opens.
    if (auto* Item = findChild<QAction*>(QStringLiteral("ViewGotoSelectSymbol"))) {
        auto* Namesakes = new QMenu(this);
        Namesakes->setObjectName(QStringLiteral("ViewGotoSelectSymbolMenu"));
        Item->setMenu(Namesakes);
        connect(Namesakes, &QMenu::aboutToShow, this,
                [this, Namesakes] { FillGotoSelectMenu(*Namesakes); });
        GiveHotKeysAsShown(Namesakes);
    }
    if (QMenu* Window = FindMainMenu(this, QStringLiteral("WindowMenu")))
        connect(Window, &QMenu::aboutToShow, this, [this, Window] { FillWindowList(*Window); });
    // The program's own commands that exist already.
    connect(Action("ActFileExit"), &QAction::triggered, this, &QWidget::close);
}

// Creation

void TMainForm::FormCreate()
{
    // 1: no command line is loaded while the window is created.
    FCmdQueue.clear();
    FCheckLoadBusy = true;
    // 2: the language of the home folder.
    try {
        ReloadLanguage(HomeFolder());
    } catch (const Exception& E) {
        LogMessage(E.Message());
    }
    // 3: cursors.
    InitScreenCursors();
    // The pipe-class provider is looked for once.
    FPipeClassInstalled = TPipeClassSupport::IsInstalled();
    SetPipeClassSupportInstalled(FPipeClassInstalled);
    // 8
    FSearchState = ss_SearchOff;
    FInIdle = false;
    GInactivity = 0;
    ws_Result = ws_Ok;
    // 13: whether this run may go on with the settings of its home folder.
    ws_Result = CheckStartState(QCoreApplication::arguments().mid(1));
    // Settings of another version in a workstation folder are brought up to date here.
    FInWorkstationFolder = InWorkstationFolder();
    if (ws_Result == ws_Update && FInWorkstationFolder &&
        UpdateWorkstation(ProgramFolder(), HomeFolder()))
        ws_Result = ws_Ok;
    if (HomeDiffers()) {
        try {
            ApplyWorkstationUpdates(ProgramFolder(), HomeFolder());
        } catch (const Exception& E) {
            ShowPlainMessage(E.Message());
        }
    }
    InitScreenScaleFactor();
    // 9: the window starts as large as the screen; small screens lose panels.
    if (QScreen* Screen = QGuiApplication::primaryScreen()) {
        YScreen = Screen->availableGeometry().height();
        resize(Screen->availableGeometry().width(), YScreen);
    }
    StatusPanel("StatusPage")->setVisible(YScreen > 480);
    StatusPanel("StatusPageSize")->setVisible(YScreen > 480);
    // 10: the edit boxes' menu; a widget cannot outlive the window's application, so the window
    // owns it.
    if (!FKvnEditPopUp) {
        FKvnEditPopUp = new TKvnPopUp(this);
        FKvnEditPopUp->setObjectName(QStringLiteral("KvnEditPopUp"));
    }
    // 16
    bool StartFailed = false;
    CreateGlobalSettings(StartFailed);
    // 18: type 0 counts as completed unless the start fails (else it never saves its settings).
    FStartCompleted = !StartFailed;
    // 19: text 210 gives the command letters.
    const String Letters = GetLanguageText(210);
    GCommandKeyLetters = Letters.left(50);
    GLetter1 = Letters.size() >= 12 ? Letters.at(10) : QChar(u'E');
    GLetter2 = Letters.size() >= 12 ? Letters.at(11) : QChar(u'L');
    // 20
    if (TDefsObject* Settings = Defs()) {
        UseFileLock = Settings->FileLock();
        PrjDirectory = UserFilesFolder(Settings->GetLibraries(lt_Project));
        SymbDirectory = Settings->GetLibraries(lt_Symbol);
        UnitDirectory = Settings->GetLibraries(lt_Units);
        StdDirectory = Settings->GetLibraries(lt_Standard);
        PDFDirectory = UserFilesFolder(Settings->GetLibraries(lt_PDF));
        ListDirectory = Settings->GetLibraries(lt_List);
        AutoChangeCommand = Settings->AutoChangeCmd();
        StatusPanel("StatusTime")->setVisible(YScreen > 480 && Settings->ShowTime() != 0);
    } else {
        StatusPanel("StatusTime")->setVisible(false);
    }
    // The pin rules of the electrical program types live until the program ends.
    if (ProgramType() == 2 || ProgramType() == 3)
        LoadPinRules();
    // 21: the command table decides the actions.
    TRegisterCommandsContext Context;
    Context.HomeFolder = HomeFolder();
    Context.CommandKeyLetters = GCommandKeyLetters;
    if (TDefsObject* Settings = Defs()) {
        Context.MaxPageHistory = Settings->MaxPageHistory();
        Context.AutoChangeCommand = AutoChangeCommand;
        Context.GetKvnCommand = [] { return int(Defs()->KvnCommand()); };
        Context.SetKvnCommand = [](int AValue) { Defs()->SetKvnCommand(TKvnCommand(AValue)); };
        Context.LinkActions = {{QStringLiteral("ActMrlHomePage"), Settings->MrlHomePage()},
                               {QStringLiteral("ActDistributorHomePage"), Settings->Distributor()},
                               {QStringLiteral("ActHelpInternetLink1"), Settings->InterNetText1()},
                               {QStringLiteral("ActHelpInternetLink2"), Settings->InterNetText2()},
                               {QStringLiteral("ActHelpInternetLink3"), Settings->InterNetText3()}};
    }
    if (!CmdCtrl() || !RegisterCommands(this, *CmdCtrl(), Context))
        AskTerminate();
    // 22
    if (CmdCtrl())
        FindMainMenu(this, QStringLiteral("ListsMenu"))
            ->menuAction()
            ->setVisible(CmdCtrl()->GetAVailable(ci_Lists));
    // 24
    LoadResourceStrings();
    // The bars: the left bar's layout, the marks, the line-style table and the pen of the
    // settings.
    FBars->LoadSpeedBars();
    FBars->ActivateSpeedButtons();
    FBars->InitLineStyleSelect();
    if (TDefsObject* Settings = Defs())
        FBars->SetLinePen(Integer(Settings->GetInt(kk_LineWidth)),
                          Integer(Settings->GetColor(kk_LineColor)),
                          Integer(Settings->GetInt(kk_LineStyle)));
    // 27: the splash of the next start.
    if (CmdCtrl() && !CmdCtrl()->KeepSplash() && ProgramType() == 0)
        SetSplashPictureName(QStringLiteral("MRLCAD.SPL"));
    // 28
    setWindowTitle(ProgramTitle());
    // 29
    UpdateHelpActions();
    // 36
    SaveCheck = !(CmdCtrl() && CmdCtrl()->Viewer());
    // 40: the stroke font every text is drawn and measured with. A font made before the window
    // (a test's) stays its maker's.
    if (!TextFont()) {
        auto Font = std::make_unique<TTextFont>();
        String Failure =
            QStringLiteral("The stroke font of the program folder could not be loaded");
        bool Loaded = false;
        try {
            Loaded = Font->Load();
        } catch (const std::exception& E) {
            Failure = QString::fromUtf8(E.what());
        }
        if (Loaded) {
            SetTextFont(std::move(Font));
            FOwnsTextFont = true;
        } else {
            LogMessage(Failure);
            MessageDlgOk(ProgramTitle(), Failure, mtError);
            AskTerminate();
        }
    }
    // The screen markers (pins, joints, handles, selections); ones made before the window (a
    // test's) stay their maker's.
    if (!Markers()) {
        SetMarkers(std::make_unique<TMarkers>());
        FOwnsMarkers = true;
    }
    // 46
    FirstActivate = true;
    // 48: the start state's messages and the version questions.
    StartStateMessages(ProgramVersionText());
    // 49/50: the settings of the main program could not be read.
    if (ws_Result != ws_Ok)
        AskTerminate();
    if (ProgramType() == 0 && StartFailed) {
        MessageDlgOk(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(),
                     QStringLiteral("Error in KVNCAD.INI file.&&The program will be terminated"),
                     1);
        AskTerminate();
    }
    // The crash reporter's texts and freeze detection.
    SetCrashDialogTexts();
    const TFreezeSettings Freeze = SetupFreezeDetection(HomeFolder());
    if (Freeze.On)
        FFreezeWatchdog = std::make_unique<TFreezeWatchdog>(
            HomeFolder() + QStringLiteral("Frozen.elf"), Freeze.FreezeTimeOut * 1000);
    UpdateCrashStateBlock(this);
    // 51
    FTimerSeconds = 0;
    FTimerCount = 0;
    FTimerTag = 0;
    FRequestAutoSave = false;
    ClearKeyRecord();
    // The recent files of the File menu.
    if (!FPickFiles)
        FPickFiles = std::make_unique<TPickFiles>(
            this, HomeFolder() + QStringLiteral("PROJECT.PCK"), 9,
            FindMainMenu(this, QStringLiteral("FileMenu")), [this](int AIndex) {
                if (QAction* Item = FPickFiles ? FPickFiles->MenuItem(AIndex) : nullptr)
                    FilePickFileClick(Item);
            });
    UpdateFileActions();
    Updatemenus(false);
    // The module files and the user's tools (only for a start that goes on).
    if (ws_Result == ws_Ok && !FAppWillTerminate) {
        if (Defs())
            Defs()->ReadToolsSection(FTools);
        InstallShippedModules();
        InitPlugins();
        InitToolsMenu(true);
    }
    if (ws_Result == ws_Ok && !FAppWillTerminate)
        FStatusButtons->InsertStartButtons();
    // The libraries taken from the local disk: once after a new switch, or at every start when
    // the user asked for it; without a switch the mark is cleared.
    if (TDefsObject* D = Defs(); ws_Result == ws_Ok && !FAppWillTerminate && D) {
        const bool Switched = D->LocalSwitchList()->Count() > 0;
        if (Switched && (!D->GetBool(kk_LocalSwitched) || D->GetBool(kk_ShowSwitched)))
            QTimer::singleShot(0, this, [this] {
                if (TDefsObject* S = Defs())
                    ShowLocalSwitchWindow(Format(GetLanguageText(2411), {S->GetStr(kk_LocalDisk)}),
                                          false, *S->LocalSwitchList(), this);
            });
        D->SetBool(kk_LocalSwitched, Switched);
    }
    // 58
    LoadMainFormPlacement(this);
    FTimer1->start();
    FCheckLoadBusy = false;
}

void TMainForm::AskTerminate()
{
    FStartCompleted = false;
    FirstActivate = false;
    FAppWillTerminate = true;
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void TMainForm::ShowWebUpdateNoticeDialog(TmrlWebUpdate& AUpdate)
{
    TWebUpdateNoticeHost Host;
    Host.OemType = OemType();
    Host.ProjectInWork = [this] {
        TDocWindow* Doc = ActiveTDocWindow();
        return Doc && Doc->Drawing() && (!Doc->Drawing()->Saved() || !Doc->Drawing()->NewFile());
    };
    Host.ShowTechInfo = [this] {
        if (FStatusButtons)
            FStatusButtons->DoShowTechInfo(0);
    };
    Host.Terminate = [this] { AskTerminate(); };
    ShowWebUpdateNotice(this, AUpdate, Host);
}

void TMainForm::TakeSplash(TSplashForm* ASplash)
{
    FSplashForm = ASplash;
}

void TMainForm::showEvent(QShowEvent* AEvent)
{
    QMainWindow::showEvent(AEvent);
    if (FirstActivate)
        FormShow();
}

void TMainForm::FormShow()
{
    // 1: the image module's pictures become the actions' images.
    if (TGui* Images = Gui())
        for (const TMainActionDef& Def : MainActionDefs())
            if (Def.ImageIndex >= 0)
                Action(Def.Name)->setIcon(Images->Icon(Def.ImageIndex, false));
    // 2
    LoadMainFormPlacement(this);
    FBars->UpdateToolBarLook();
    FBars->RestoreBarPlaces();
    // 3
    FirstActivate = false;
    if (FSplashForm)
        FSplashForm->raise();
    // 4: the program's own command line goes through the queue like a later start's.
    if (ws_Result == ws_Ok && !FAppWillTerminate && !SettingsLoadFailed()) {
        std::unique_ptr<TStringList> Own = GetCommandLineParams();
        QStringList OwnArgs;
        for (int I = 0; Own && I < Own->Count(); ++I)
            OwnArgs << Own->Strings(I);
        // A name relative to the folder the program was started in, as a later start hands it
        // over: a bare name would otherwise be looked for in the projects folder.
        OwnArgs = AbsoluteInstanceParams(OwnArgs);
        for (int I = 0; Own && I < Own->Count(); ++I)
            Own->SetStrings(I, OwnArgs.at(I));
        if (HasDdeSwitch(OwnArgs))
            FRunDDEString = true;
        QueueCmdLine(std::move(Own));
        CheckLoad(nullptr, true);
        // A macro that came before the window was shown.
        if (FRunDDEString && !FDDEString.isEmpty())
            QMetaObject::invokeMethod(
                this, [this] { ExecuteDdeMacro(std::exchange(FDDEString, String())); },
                Qt::QueuedConnection);
        RunStartupLibrary();
    }
    // 6
    if (ws_Result == ws_Ok && !FAppWillTerminate)
        InstallShippedDatabase();
    if (SettingsProcessState().DatabaseOnFlag)
        OpenDatabaseAtFirstUse();
    // 7
    if (FSplashForm) {
        FSplashForm->close();
        FSplashForm->deleteLater();
        FSplashForm = nullptr;
    }
}

// Closing

bool TMainForm::ForceOpenedModulesToClose()
{
    // The modeless forms of the two plug-ins are windows of this process here.
    bool Found = false;
    for (QWidget* Window : QApplication::topLevelWidgets()) {
        const QString Class = QString::fromLatin1(Window->metaObject()->className());
        if ((Class == u"TTravineForm" || Class == u"TFormKelsing") && Window->isVisible()) {
            QMetaObject::invokeMethod(Window, &QWidget::close, Qt::QueuedConnection);
            Found = true;
        }
    }
    return Found;
}

void TMainForm::closeEvent(QCloseEvent* AEvent)
{
    // FormCloseQuery
    FCloseProgram = true;
    const bool ModulesAsked = ForceOpenedModulesToClose();
    FCloseProgram = false;
    if (ModulesAsked) {
        FTimerDelayedClose->start();
        AEvent->ignore();
        return;
    }
    // Every document window asks about its unsaved work; one that refuses keeps the program.
    // A window's close may run events that destroy a later one (the program ends on a signal
    // while a tool is waited for): each is guarded.
    FCloseProgram = true;
    const QList<QMdiSubWindow*> Subs = FMdiArea->subWindowList();
    const QStringList OpenAtExit = ProjectsOpenAtExit();
    std::vector<QPointer<QMdiSubWindow>> Guarded(Subs.begin(), Subs.end());
    for (const QPointer<QMdiSubWindow>& Sub : Guarded) {
        if (!Sub)
            continue;
        if (!Sub->close()) {
            FCloseProgram = false;
            AEvent->ignore();
            return;
        }
    }
    FCloseProgram = false;
    // The next start opens the first recent file: the project open at the end, not whatever
    // was opened last and closed since.
    for (const String& Name : OpenAtExit)
        InsertRecentFile(Name);
    // FormClose: nothing of it may stop the close. The plug-ins kept open go first, while the
    // services their windows use still stand.
    ReleaseKeptPlugins();
    try {
        if (FInIdle)
            ApplicationIdleOff();
        TKvnFileCacheManager::ClearCurrentFolder();
        TKvnFileCacheManager::ClearCache();
        TSymbolLibraryMenu::Free();
    } catch (...) {
        LogMessage(QStringLiteral("Closing the main window: a step failed"));
    }
    AEvent->accept();
    QMainWindow::closeEvent(AEvent);
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void TMainForm::FormDestroy()
{
    if (FDestroyed)
        return;
    FDestroyed = true;
    FTimer1->stop();
    {
        // The windows that go now store their places: each file is written once, at the end.
        const TIniWriteBatch Places;
        ReleaseKeptPlugins();
        // The tree window stores its place and goes while the projects it shows are still open.
        if (ProjectTree())
            CloseTreeViewWindow();
        try {
            SaveMainFormPlacement(this);
        } catch (...) {
            LogMessage(QStringLiteral("The main window's place could not be saved"));
        }
    }
    if (Defs())
        FUpdateCommand =
            Defs()->GetStr(ws_Result == ws_SystemUpdate ? kk_SystemUpdate : kk_UpdateFile);
    // The internal clipboard is emptied at the end of the program.
    FPasteData = {};
    int& Failed = FShutdownFailureStep;
    // The first block: a failing step ends it, the second block still runs.
    [&] {
        if (!RunStep(17, Failed, [this] {
                // A database never used is not opened to be closed (asking whether it is
                // loaded would open it).
                if (kvndbdlg::DeferredOpenPending() || kvndbdlg::IsDatabaseLibraryLoaded())
                    CloseDatabase();
            }))
            return;
        if (!RunStep(2, Failed, [&] {
                if (Defs())
                    Defs()->SetAutoChangeCmd(AutoChangeCommand);
                if (FStartCompleted || (CmdCtrl() && CmdCtrl()->Viewer()))
                    SaveAndFreeGlobalSettings();
            }))
            return;
        if (!RunStep(3, Failed, [] {
                if (CmdCtrl() && !CmdCtrl()->KeepSplash() && !SplashPictureName().isEmpty())
                    if (!WriteLineToFile(SplashPictureName(),
                                         HomeFolder() + QStringLiteral("SPLASH.LGN")))
                        throw EFCreateError(QStringLiteral("SPLASH.LGN could not be written"));
            }))
            return;
        RunStep(7, Failed, [this] {
            if (std::exchange(FOwnsTextFont, false))
                SetTextFont(nullptr);
            if (std::exchange(FOwnsMarkers, false))
                SetMarkers(nullptr);
        });
    }();
    // The second block: a failing step ends the destruction steps.
    [&] {
        if (!RunStep(16, Failed, [] { UnloadLanguageLibraries(); }))
            return;
        if (!RunStep(18, Failed, [] {
                if (!CmdCtrl())
                    return;
                if (!ProgramErrorState())
                    CmdCtrl()->SaveCmdStatus(HomeFolder());
                if (CmdCtrl()->McsAttached())
                    CmdCtrl()->SetMscTerminate();
            }))
            return;
        RunStep(26, Failed, [this] {
            FCmdQueue.clear();
            FPickFiles.reset();
        });
    }();
    // 25: the update program, or the settings lock of a normal run goes.
    RunStep(25, Failed, [this] { StartUpdateProgram(); });
    if (Failed != 0)
        LogMessage(QStringLiteral("The main window ended with step %1 failing").arg(Failed));
}

// Command lines

void TMainForm::CloseOnSignal()
{
    // The signal arrives inside the modal dialog's own loop: closing now would free what the
    // dialog's caller still holds, so the dialog is ended first and the window closes once its
    // loop has returned.
    if (QWidget* Modal = QApplication::activeModalWidget()) {
        if (auto* Dialog = qobject_cast<QDialog*>(Modal))
            Dialog->reject();
        else
            Modal->close();
        FTimerDelayedClose->start();
        return;
    }
    if (FOpening > 0) {
        FCloseWhenOpened = true;
        return;
    }
    close();
}

bool TMainForm::QueueCmdLine(std::unique_ptr<TStringList> AParams)
{
    if (AParams)
        FCmdQueue.push_back(std::move(AParams));
    return false;
}

bool TMainForm::CheckLoad(std::unique_ptr<TStringList> AParams, bool AProgramLoad)
{
    // Under the idle lock a line is kept for later, not dropped.
    if (FInIdle) {
        if (AParams)
            FCmdQueue.push_front(std::move(AParams));
        return false;
    }
    FCheckLoadBusy = true;
    struct TBusyGuard {
        bool& Flag;
        ~TBusyGuard() { Flag = false; }
    } Guard{FCheckLoadBusy};
    const TOpeningGuard Opening(*this);
    // 3: the recovery copies a crash left behind are offered before anything else opens.
    const bool Recovered = AProgramLoad && OfferRecoveryFiles();
    bool PrintAndExit = false;
    bool Print = false;
    bool PartListPending = false;
    String PageList, Page, Symbol;
    std::vector<QPointer<TDocWindow>> Opened;
    int ClosedHere = 0;
    for (int I = 0; AParams && I < AParams->Count(); ++I) {
        const String Arg = AParams->Strings(I);
        // The file after "-IP" is the active window's parts list.
        if (PartListPending) {
            PartListPending = false;
            TDocWindow* Doc = ActiveTDocWindow();
            if (Doc && QFileInfo(Arg).isFile()) {
                // The handler takes the file as the window's last read parts list.
                CallDocHandler(Doc, ListsLoadPartListClickHandler, Action("ActListsLoadPartList"),
                               {Arg});
            }
            continue;
        }
        if (IsSwitchArgument(Arg)) {
            const String Upper = Arg.toUpper();
            const auto At2 = [&Upper](const char* AText) {
                return Upper.indexOf(QLatin1String(AText)) == 1;
            };
            if (At2("DDE"))
                break;
            PrintAndExit = At2("XP");
            const bool HasNext = I + 1 < AParams->Count();
            if (Upper == u"/MACRO" || Upper == u"-MACRO") {
                // Its text went to the macro socket or waits for the first show.
                ++I;
                continue;
            }
            if (Upper == u"/PRINT") {
                Print = true;
            } else if (Upper == u"/FILENEW") {
                NewFile(false, false);
            } else if (Upper == u"/SYMBOLEDIT") {
                if (EnterSymbolDesign(true) && HasNext)
                    OpenFile(ResolveFileName(AParams->Strings(I + 1)), ls_Symbol, false, true,
                             false);
                break;
            } else if (Upper == u"/SYMBOLNEW") {
                EnterSymbolDesign(true);
                break;
            } else if (Upper == u"/GETSYMBOL") {
                if (!ActiveTDocWindow())
                    NewFile(false, false);
                if (TDocWindow* Doc = ActiveTDocWindow(); Doc && !FInDesignSymbolMode) {
                    Doc->ChangeCommand(c_Symbol, false);
                    if (HasNext)
                        Doc->FileNameGetSymbol(ResolveFileName(AParams->Strings(I + 1)));
                }
                break;
            } else if (At2("P")) {
                Page = Arg.mid(2);
            } else if (At2("S")) {
                Symbol = Arg.mid(2);
            } else if (At2("L")) {
                PageList = Arg.mid(2);
                if (!PageList.contains(u'['))
                    PageList = u'[' + PageList.replace(u',', QStringLiteral("][")) + u']';
                if (TIoCadFile* Io = ProgramCadFile())
                    Io->SetLoadPageNumbers(PageList);
            } else if (At2("XL")) {
                UseFileLock = false;
            } else {
                DDESystemCommandSwitch(Arg.mid(1).toLower());
            }
            PartListPending = At2("IP");
            continue;
        }
        if (GetFileNamePart(1, Arg).compare(QLatin1String(".cmd"), Qt::CaseInsensitive) == 0) {
            // Run once from the message; the second post finds the name taken.
            FCmdFile = ResolveFileName(Arg);
            PostWindowMessage(this, MsgRunCommandFile);
            PostWindowMessage(this, MsgRunCommandFile);
            continue;
        }
        if (HasOpenFileHandler()) {
            // Tests and automation may take the files over.
            if (!OpenFileHandler()(Arg))
                MessageDlgOk(ProgramTitle(), Format(GetLanguageText(180), {Arg}), mtError);
            continue;
        }
        // The reader finds the file as it would load it (it may complete the name).
        String Found = ResolveFileName(Arg);
        TIoCadFile* Reader = ProgramCadFile();
        if (!Reader || !Reader->FilenameExists(Found, true, false, true, false)) {
            MessageDlgOk(ProgramTitle(), Format(GetLanguageText(180), {Arg}), mtError);
            continue;
        }
        TDocWindow* Win = OpenFile(Found, ls_Project, false, !Recovered, PageList.isEmpty());
        if (Win) {
            Opened.emplace_back(Win);
            if (!PageList.isEmpty()) {
                // A part of the project must be saved under a name of its own.
                TDrawing* Drawing = Win->Drawing();
                Drawing->FileName =
                    GetFileNamePart(3, Found) + u'.' + PageList + GetFileNamePart(1, Found);
                Win->setWindowTitle(Drawing->FileName);
                Drawing->SetNewFile(true);
            }
        }
        if (!PageList.isEmpty()) {
            PageList.clear();
            if (TIoCadFile* Io = ProgramCadFile())
                Io->SetLoadPageNumbers(QStringLiteral("#0#"));
        }
    }
    if (!PrintAndExit) {
        if (TDocWindow* Doc = ActiveTDocWindow()) {
            if (!Page.isEmpty())
                Doc->PageNumberGotoPage(Page);
            if (!Symbol.isEmpty())
                CallDocHandler(Doc, SymbolNameGotoPageHandler, this, {Symbol});
        }
    }
    if (!PrintAndExit && FMdiArea->subWindowList().size() == 1)
        FMdiArea->subWindowList().first()->showMaximized();
    if (PrintAndExit) {
        for (const QPointer<TDocWindow>& Win : Opened)
            if (Win)
                Win->OpenPrinterDialog(1);
    } else if (Print) {
        // Printed and closed again; the program ends when it opened only for them.
        const int Windows = int(FMdiArea->subWindowList().size());
        for (const QPointer<TDocWindow>& Win : Opened) {
            if (!Win)
                continue;
            Win->OpenPrinterDialog(255);
            for (QMdiSubWindow* Sub : FMdiArea->subWindowList())
                if (Sub->widget() == Win && Sub->close())
                    ++ClosedHere;
        }
        if (!Opened.empty() && Windows == int(Opened.size()) && FCmdQueue.empty())
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
    // 6: the last project again when no window exists. The windows just printed and closed
    // still count until they are gone (they leave the list at once here, and the program may
    // be about to end for them). The program's own command line waits in the queue at start:
    // its files are still to open. A command file opens what it names and nothing else; a
    // last project that is gone leaves the list.
    if (ClosedHere == 0 && Defs() && Defs()->AutoLoadProject() &&
        FMdiArea->subWindowList().isEmpty() && FPickFiles && FPickFiles->Count() > 0 &&
        !QueuedFileArgument() && FCmdFile.isEmpty()) {
        String Last = FPickFiles->GetFiles(0);
        TIoCadFile* Reader = ProgramCadFile();
        if (Reader && Reader->FilenameExists(Last, true, false, true, false))
            OpenFile(Last, ls_Project, false, true, true);
        else
            FPickFiles->RemoveFile(0);
    }
    if (PrintAndExit)
        AskTerminate();
    return PrintAndExit;
}

bool TMainForm::QueuedFileArgument() const
{
    for (const std::unique_ptr<TStringList>& Line : FCmdQueue)
        for (int I = 0; Line && I < Line->Count(); ++I)
            if (!IsSwitchArgument(Line->Strings(I)))
                return true;
    return false;
}

// Idle processing

IDocumentWindow* TMainForm::ActiveDocWindow() const
{
    QMdiSubWindow* Sub = FMdiArea->currentSubWindow();
    return Sub ? AsDocumentWindow(Sub->widget()) : nullptr;
}

std::vector<IDocumentWindow*> TMainForm::DocWindows() const
{
    std::vector<IDocumentWindow*> Result;
    for (QMdiSubWindow* Sub : FMdiArea->subWindowList())
        if (IDocumentWindow* Doc = AsDocumentWindow(Sub->widget()))
            Result.push_back(Doc);
    return Result;
}

void TMainForm::DoOnIdle()
{
    ReleaseInstanceSemaphore();
    if (FRequestAutoSave) {
        for (IDocumentWindow* Doc : DocWindows())
            Doc->CheckAutoSave();
        FRequestAutoSave = false;
    }
    if (!FCmdQueue.empty() && !FCheckLoadBusy && !FInIdle) {
        std::unique_ptr<TStringList> Line = std::move(FCmdQueue.front());
        FCmdQueue.pop_front();
        CheckLoad(std::move(Line), false);
    }
}

void TMainForm::IdleFromLoop()
{
    const TSwitchSaver<bool> Running(FInIdleHandler, true);
    ReleaseInstanceSemaphore();
    // The action list's update pass, once per idle moment.
    UpdateActions();
    if (FRequestAutoSave) {
        for (IDocumentWindow* Doc : DocWindows())
            Doc->CheckAutoSave();
        FRequestAutoSave = false;
    }
    if (FStatusButtons && !FCheckLoadBusy && FStatusButtons->WebUpdate().Tag() == 0)
        FStatusButtons->CheckWebUpdate();
    if (!FLoadPosted && !FCmdQueue.empty() && !FCheckLoadBusy && !FInIdle) {
        FLoadPosted = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                FLoadPosted = false;
                DoOnIdle();
            },
            Qt::QueuedConnection);
    }
}

void TMainForm::InstallIdleHook()
{
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &TMainForm::IdleFromLoop);
}

void TMainForm::ApplicationIdle()
{
    FInIdle = true;
    const bool MouseCursor = Defs() ? Defs()->MouseCursor() : true;
    for (IDocumentWindow* Doc : DocWindows()) {
        if (!MouseCursor && Doc->CursorIndex() != 0)
            Doc->SetCursorIndex(0);
        Doc->StopSearchThread();
    }
}

bool TMainForm::ApplicationIdleOff()
{
    const bool WasLocked = FInIdle;
    FInIdle = false;
    const bool MouseCursor = Defs() ? Defs()->MouseCursor() : true;
    const bool ShowObjects = Defs() ? Defs()->ShowObjects() : false;
    for (IDocumentWindow* Doc : DocWindows()) {
        if (!MouseCursor && Doc->CursorIndex() != 99)
            Doc->SetCursorIndex(99);
        Doc->RestoreSearchThread(ShowObjects);
    }
    // The overview drew nothing while the tool ran: it shows what the tool left.
    if (IViewWindow* View = ViewWindow(); View && WasLocked) {
        if (FActiveDoc)
            View->FollowDocument(*FActiveDoc);
        View->Redraw();
    }
    return !WasLocked;
}

void TMainForm::Timer1Timer()
{
    IDocumentWindow* Active = ActiveDocWindow();
    if (Active && Active->RouterCrossHairActive())
        Active->RedrawRouterCrossHair();
    bool SecondRan = false;
    if (FTimerTag >= 1) {
        --FTimerTag;
    } else {
        SecondCycle();
        FTimerTag = 4;
        SecondRan = true;
    }
    const bool Foreground = QApplication::activeWindow() != nullptr;
    const bool Popups =
        Defs() && (Defs()->GetBool(kk_ShowPopupInformation) || Defs()->GetBool(kk_ShowPopupHelp));
    if (Foreground && Popups) {
        if (FSearchState == ss_StartSearch && Active &&
            Active->DoIdleSearch(SecondRan && FTimerSeconds % 2 == 1))
            FSearchState = ss_EndSearch;
        if (FSearchState == ss_ResetSearch)
            FSearchState = ss_StartSearch;
    }
}

void TMainForm::SecondCycle()
{
    if (FTimerCount > 0)
        --FTimerCount;
    ShowStatusTime();
    PageTypeBlink();
    if (FStatusButtons && Defs() && Defs()->GetBool(kk_ShowTechInfo) && FTimerSeconds > 10)
        FStatusButtons->CheckShowTechInfo();
    UpdateCrashStateBlock(this);
    if (ProgramErrorState()) {
        QPalette Palette = statusBar()->palette();
        Palette.setColor(QPalette::Window, FPageBlink ? QColor(Qt::red) : QColor());
        statusBar()->setAutoFillBackground(true);
        statusBar()->setPalette(Palette);
    }
    if (FTimerSeconds < 59) {
        ++FTimerSeconds;
    } else {
        FTimerSeconds = 0;
        MinuteCycle();
    }
}

void TMainForm::ShowStatusTime()
{
    QLabel* Time = StatusPanel("StatusTime");
    if (!Time->isVisibleTo(this))
        return;
    QPalette Palette = Time->palette();
    if (PipeEditionSwitch()) {
        Time->setText(QStringLiteral("DRAVO!"));
        Palette.setColor(QPalette::Window, Qt::green);
    } else {
        Time->setText(QLocale().toString(QTime::currentTime(), QLocale::ShortFormat));
        Palette.setColor(QPalette::Window, palette().color(QPalette::Button));
    }
    Time->setPalette(Palette);
}

void TMainForm::PageTypeBlink()
{
    FPageBlink = !FPageBlink;
    QLabel* PageType = StatusPanel("StatusPageType");
    if (!StatusPanel("StatusPage")->isVisibleTo(this))
        return;
    IDocumentWindow* Active = ActiveDocWindow();
    const int Kind = Active ? Active->DocumentKind() : -1;
    QPalette Palette = PageType->palette();
    if (Kind == ls_Template || Kind == ls_SubDrawing) {
        const QColor Blink = Kind == ls_Template ? QColor(Qt::blue) : QColor(0, 255, 0);
        Palette.setColor(QPalette::Window, FPageBlink ? Blink : palette().color(QPalette::Button));
        PageType->setToolTip(
            StatusPanelHint(PageType, GetLanguageText(462)) + QStringLiteral(" (") +
            GetLanguageText(Kind == ls_Template ? 1855 : 2302) + QStringLiteral(")"));
        PageType->setProperty("Tag", 1);
    } else if (PageType->property("Tag").toInt() != 0) {
        Palette.setColor(QPalette::Window, palette().color(QPalette::Button));
        PageType->setToolTip(StatusPanelHint(PageType, GetLanguageText(462)));
        PageType->setProperty("Tag", 0);
    }
    PageType->setPalette(Palette);
}

void TMainForm::MinuteCycle()
{
    if (!IsProjectFileBusy() && GInactivity < 32000)
        ++GInactivity;
    if (Defs() && Defs()->AutoSave() && Defs()->AutoSaveInterval() > 0)
        FRequestAutoSave = true;
    if (QApplication::activeWindow())
        if (IDocumentWindow* Active = ActiveDocWindow())
            Active->CheckNotSavedWarning(false);
    if (FStatusButtons && Defs() && Defs()->GetBool(kk_WebUpdateOn))
        FStatusButtons->ShowPatchStatus(true);
}

// Actions

String TMainForm::LastActionsString() const
{
    QStringList Names;
    for (const String& Name : FLastActionNames)
        Names << Name;
    std::reverse(Names.begin(), Names.end());
    return Names.join(QStringLiteral("; "));
}

void TMainForm::ExecuteAction(QAction* AAction)
{
    // The action list's execute hook.
    if (IDocumentWindow* Doc = ActiveDocWindow())
        Doc->StopSearchThread();
    FLastActionNames.push_back(AAction->objectName());
    if (FLastActionNames.size() > 5)
        FLastActionNames.pop_front();
    RunForwarder(AAction);
}

bool TMainForm::RunForwarder(QAction* AAction)
{
    if (RunFileCommand(AAction) || RunWindowCommand(AAction) || RunRouterCommand(AAction) ||
        RunOptionsCommand(AAction) || RunHelpCommand(AAction))
        return true;
    const TForwarderDef* Def = FindForwarder(AAction->objectName());
    if (!Def) {
        // The go-to select entries run the go-to handler, which ignores them.
        return false;
    }
    IDocumentWindow* Doc = ActiveDocWindow();
    const String& DocHandler = Def->DocHandler;
    QVariantList Args;
    if (Def->Extra == xQuiet || Def->Extra == xTextData)
        Args << false;
    switch (Def->After) {
    case awLines:
        if (IsCtrlDown() && IsShiftDown()) {
            TDocWindow::SetDataFieldHints(!TDocWindow::DataFieldHints());
            TDocWindow::SetObjectGroupHints(!TDocWindow::ObjectGroupHints());
            // A press of the tool button toggled the action; it shows the window's command.
            if (auto* Window = dynamic_cast<TDocWindow*>(Doc))
                AAction->setChecked(Window->CurCommand() == c_Line);
            return true;
        }
        break;
    case awZoom:
        if (QAction* Panning = Action("ActViewPanning"); Panning->isChecked())
            ExecuteAction(Panning);
        if (Doc && IsCtrlDown() && property("ZoomBtnMouse").toBool()) {
            CallDocHandler(Doc, ViewZoomPrevClickHandler, AAction, Args);
            return true;
        }
        break;
    case awSnapInObjects:
        if (Doc && Doc->MagneticOn())
            ExecuteAction(Action("ActFunctionsMagnetic"));
        break;
    case awEditFromProject:
        if (Doc)
            Doc->SetKeepEditFromProjectSymbol(false);
        break;
    default:
        break;
    }
    if (!DocHandler.isEmpty())
        CallDocHandler(Doc, DocHandler, AAction, Args);
    switch (Def->After) {
    case awWithoutWireNo:
        if (Action("ActFunctionsWithoutWireNo")->isChecked()) {
            Action("ActFunctionsElectricLines")->setChecked(true);
            Action("ActFunctionsJumperLink")->setChecked(false);
        }
        [[fallthrough]];
    case awUpdateWithoutWireNo:
        emit ActionUpdateRequested(Action("ActFunctionsWithoutWireNo"));
        break;
    case awRepaint:
        if (Doc)
            FMdiArea->currentSubWindow()->widget()->update();
        break;
    default:
        break;
    }
    return true;
}

void TMainForm::ShowSaveAsReplace(bool AReplace)
{
    QAction* Save = Action("ActFileSave");
    if (!Save || AReplace == FSaveReplacesSymbol)
        return;
    FSaveReplacesSymbol = AReplace;
    if (AReplace) {
        OldFileSaveImage = Save->property("ImageIndex").toInt();
        OldFileSaveShortCut = Save->shortcut().isEmpty() ? 0 : Save->shortcut()[0].toCombined();
        Save->setText(GetLanguageText(1556));
        Save->setProperty("ImageIndex", -1);
        Save->setShortcut({});
    } else {
        Save->setText(GetLanguageText(219));
        Save->setProperty("ImageIndex", OldFileSaveImage);
        Save->setShortcut(OldFileSaveShortCut ? QKeySequence(OldFileSaveShortCut) : QKeySequence());
    }
}

// Captions

void TMainForm::LoadResourceStrings()
{
    LoadMainCaptions(this);
    FBars->LoadHints();
    QAction* Save = Action("ActFileSave");
    OldFileSaveImage = Save->property("ImageIndex").toInt();
    OldFileSaveShortCut = Save->shortcut().isEmpty() ? 0 : Save->shortcut()[0].toCombined();
    if (ProgramType() == 3)
        Action("ActViewGotoMechSymbol")->setText(GetLanguageText(1962));
    Action("ActFunctionsDesignCheck")->setToolTip(GetLanguageText(1157));
    for (const char* Name : {"ActFunctionsMountingCorrect", "ActFunctionsWithoutWireNo"})
        Action(Name)->setToolTip(Action(Name)->text());
    // Text 1746 takes the settings' component-name prefix character, which the settings table
    // does not hold yet: until then the text stands as it is.
    Action("ActFunctionsCheckNamePreChar")->setText(GetLanguageText(1746));
    Action("ActOptionsSystem")
        ->setText(GetLanguageText(565) + u'/' + GetLanguageText(4414) + QStringLiteral("..."));
    if (IsServiceOemType())
        Action("ActOptionsShortCuts")
            ->setText(GetLanguageText(1622) + QStringLiteral(".../") + GetLanguageText(1387));
    StatusPanel("StatusPageType")->setToolTip(GetLanguageText(462));
    Action("ActHelpAbout")->setText(Action("ActHelpAbout")->text() + u' ' + ProgramTitle());
    LoadPageNames();
    LoadEditMenuTexts();
    LoadPopupCaptions();
}

void TMainForm::LoadPageNames()
{
    const std::pair<TDocPageType, Word> Types[] = {
        {pt_Schematic, 727},
        {pt_GroundPlane, Word(ProgramType() == 3 ? 1963 : 728)},
        {pt_ISOmetric, 729},
        {pt_SemiISO, 730},
        {pt_Ignore, 731}};
    for (const auto& [Type, Text] : Types)
        SetPageTypeName(Type, GetLanguageText(Text));
    // pf_Net, pf_Conns and pf_Standard have no name.
    const std::pair<TPageFunction, Word> Functions[] = {
        {pf_Normal, 732},   {pf_Ignore, 733},    {pf_Unit, 734},      {pf_Index, 735},
        {pf_Part, 736},     {pf_Power, 865},     {pf_Comp, 737},      {pf_Term, 738},
        {pf_Cable, 739},    {pf_PLC, 740},       {pf_Ostrell, 1632},  {pf_CablePlan, 1633},
        {pf_Divider, 1699}, {pf_ConnPlan, 2011}, {pf_SymbolDoc, 2243}};
    for (const auto& [Function, Text] : Functions)
        SetPageFunctionName(Function, GetLanguageText(Text));
}

void TMainForm::LoadEditMenuTexts()
{
    TKvnPopUp* Menu = FKvnEditPopUp;
    if (Menu) {
        Menu->SetUndoText(GetLanguageText(345));
        Menu->SetCutText(GetLanguageText(348));
        Menu->SetCopyText(GetLanguageText(349));
        Menu->SetPasteText(GetLanguageText(351));
        Menu->SetDeleteText(GetLanguageText(817));
        Menu->SetUnderLineText(GetLanguageText(887));
        Menu->SetUpLineText(GetLanguageText(888));
        Menu->SetInsertCharText(GetLanguageText(889));
        Menu->SetSelectAllText(GetLanguageText(357));
        Menu->SetLinkTextText(GetLanguageText(825));
        Menu->SetInsertDlgText(GetLanguageTextNoHotkey(889));
        Menu->SetInsertDlgShortcut(Action("ActEditInsertChar")->shortcut());
        Menu->SetOkText(GetLanguageText(119));
        Menu->SetCancelText(GetLanguageText(56));
    }
    TEditBoxPopupHelper::SetLanguageStrings(
        GetLanguageText(345), GetLanguageText(348), GetLanguageText(349), GetLanguageText(817),
        GetLanguageText(351), GetLanguageText(357), GetLanguageTextNoHotkey(889));
}

void TMainForm::ChangeLanguage()
{
    ReloadLanguage(HomeFolder());
    LoadResourceStrings();
    // The open tool windows; the others take the texts when they are made. The options dialog
    // that asked for the change follows through its host.
    if (TSelectWindow* Select = SelectWindow())
        Select->LoadResourceStrings();
    if (TTreeViewWindow* Tree = ProjectTree())
        Tree->LoadResourceStrings();
    if (TSymbolLibraryMenu::Exists())
        TSymbolLibraryMenu::Instance()->LoadResourceStrings();
    if (IPickMenuWindow* Pick = PickMenu())
        Pick->LoadResourceStrings();
    kvndbdlg::ReloadDBLanguage();
    // Plug-in captions and the tools' menu texts follow the language.
    InitPlugins();
    InitToolsMenu(false);
    UpdateHelpActions();
}
