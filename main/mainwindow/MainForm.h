#pragma once
// The main window: the MDI frame of the program with its menus, action list, status bar and
// timers; it hands nearly every command to the active document window.

#include "commandcontrol/CmdCtrl.h"
#include "docwindow/DocWindowHost.h"
#include "files/FileUtils.h"
#include "foundation/DefsObject.h"
#include "platform/graphics/GraphicsTypes.h"
#include "platform/rtl/Types.h"

#include <QByteArray>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <utility>

class IDocumentWindow;
class IObjectSpeedBars;
class TSpeedBars;
class TStatusLine;
class THints;
struct TSelectionFacts;
class QToolBar;
class QMenu;
class IPickMenuWindow;
class IViewWindow;
class QDockWidget;
class TTreeViewWindow;
class TDocumentTreeSource;
class TMainTreeHost;
class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QKeyEvent;
class QTimer;
class TSplashForm;
class TKvnPopUp;
class TStringList;
class TPickFiles;
class TmrlWebUpdate;
class TFreezeWatchdog;
struct TFileDialogSetup;

// The start state (only ws_Ok exists until the start-state checks are built).
enum Tws_Result {
    ws_Ok,
    ws_ServerRun,
    ws_SystemUpdate,
    ws_Update,
    ws_ReadOnly,
    ws_ReRun
};

enum TSearchState {
    ss_SearchOff,
    ss_ResetSearch,
    ss_StartSearch,
    ss_EndSearch
};

class TDocWindow;
class TDocPage;
class TMainObject;

class TMainForm : public QMainWindow, public IDocWindowHost {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* AParent = nullptr);
    ~TMainForm() override;

    // The form's life: creation (after the constructor), first show, destruction steps.
    void FormCreate();
    void FormShow();
    void FormDestroy();
    // The component database library: loaded and set up, switched on (when the settings have it
    // on), saved and unloaded (MainDatabase.cpp).
    void InitDBDll();
    // A first start's settings, which name no database, take the one the program ships.
    void InstallShippedDatabase();
    void OpenDatabase();
    // OpenDatabase at the first use of the database (kvndbdlg::SetDeferredOpen), as a start
    // does; its commands are offered at once.
    void OpenDatabaseAtFirstUse();
    void CloseDatabase();
    // True when the creation asked the program to end.
    bool AppWillTerminate() const { return FAppWillTerminate; }
    // The number of the first destruction step that failed, 0 when none.
    int ShutdownFailureStep() const { return FShutdownFailureStep; }
    Tws_Result WsResult() const { return ws_Result; }
    // The start state (StartState.cpp): the check before the settings exist, the messages and
    // update questions after, and the update program or the settings lock at the end.
    Tws_Result CheckStartState(const QStringList& AArgs);
    void StartStateMessages(const String& AProgramVersion);
    void StartUpdateProgram();

    // Command lines.
    bool QueueCmdLine(std::unique_ptr<TStringList> AParams);
    bool CheckLoad(std::unique_ptr<TStringList> AParams, bool AProgramLoad);
    int QueuedCmdLines() const { return int(FCmdQueue.size()); }
    // A queued command line names a file (anything that is no switch).
    bool QueuedFileArgument() const;
    // The project files of the document windows, the active window's last: saved projects
    // only (a new or imported drawing has no file to open again).
    QStringList ProjectsOpenAtExit() const;
    bool CheckLoadBusy() const { return FCheckLoadBusy; }
    // Outside work (CommandLine.cpp): a switch the command line does not know itself (lower
    // case, without its "-" or "/"); the registration switches and "dde".
    void DDESystemCommandSwitch(const String& ASwitch);
    bool CreateDDEItems() const { return FCreateDDEItems; }
    // The windows' DDE items; nil until a window was made after the switch "dde".
    class TDdeItems* DdeItems() const { return FDdeItems.get(); }
    // A macro from the macro socket: run at once, kept for the first show before it, ignored
    // behind a modal form other than the open dialog or after a failed start.
    void DDESystemExecuteMacro(const QStringList& AMsg);
    // Runs the bracketed macros of a text until one does not parse.
    void ExecuteDdeMacro(const String& AText);
    const String& DDEString() const { return FDDEString; }
    // Serves the macro socket from now on.
    void StartMacroServer();
    // The macro of the program's own command line, run at the first show.
    void TakeStartMacro(const String& AMacro)
    {
        FDDEString = AMacro;
        FRunDDEString = true;
    }
    // The command file of the last command line, waiting for its message.
    const String& CmdFile() const { return FCmdFile; }
    // Command files (CommandFiles.cpp): nothing happens when the file does not exist.
    void ExecuteCommandFile(const String& AFileName);
    // The Tools list ([Tools] of the settings; both lists null in viewer mode) and its lookup:
    // the first command that contains the text (upper-cased), -1 when none.
    TTools& Tools() { return FTools; }
    int FindTool(const String& AText) const;
    // Plug-in entries and the Tools menu (ToolsMenu.cpp).
    class TPluginList* Plugins() const;
    // Reads [Plugins] and the module files again (the Tools menu must be built after it).
    void InitPlugins();
    // The plug-in entries, a separator and the tools; the first build starts the tools that
    // were on and hides what needs a project.
    void InitToolsMenu(bool AFirst);
    void PluginClick(QObject* ASender);
    void ToolsToolClick(QObject* ASender);
    // The modules dialog; changed lists are written back and the menus rebuilt.
    void FileModulesClick(QObject* ASender);
    // The module files the program folder ships, each installed once as the modules dialog
    // installs it (so the Tools menu shows them at the first start); one the user took out
    // again stays out.
    void InstallShippedModules();
    void ToolExecute(int ATool, bool AStartup);
    void RunScriptTool(const String& AScript, const String& AParams);
    // Runs a script through the scripting library of the program folder; raises on failure.
    void ExecuteScriptFile(const String& AScript, const String& AParams);
    // A plug-in library by its absolute path; a plug-in that stays open comes back.
    std::shared_ptr<void> ExecutePlugin(const String& AFileName, const String& AParams);
    // A plug-in module whose window stays open, kept until the program closes; released first
    // then, while the program's services still stand.
    void KeepPlugin(std::shared_ptr<void> AModule);
    void ReleaseKeptPlugins();
    // A key a plug-in window did not take: the program's keyboard command of that key runs
    // (the message filter already saw the key on its way, as it sees every key of the process).
    bool ForwardKey(int AKey, Qt::KeyboardModifiers AModifiers, const String& AText);
    // "oemstartup.so" of the program folder, run once at the first show when it is there.
    void RunStartupLibrary();
    // A ".pai" definition: the definition dialog with Ctrl, else the exchange of the active
    // window under the idle lock, which goes however the tool ends.
    void RunToolApplication(const String& ADefinition);
    bool ToolsHasShortCuts() const { return FToolsHasShortCuts; }
    // Set by Esc in a document window: a running command file ends.
    bool EscCommand() const { return FEscCommand; }
    void SetEscCommand(bool AValue) { FEscCommand = AValue; }
    // SIGTERM and SIGINT: the close command. A modal box in the way is cancelled; while files
    // are being opened (their document window lies on the stack) the close waits until the
    // opening ends.
    void CloseOnSignal();

    // Idle processing and the idle lock.
    void DoOnIdle();
    // From the event loop each time it runs out of events: the cheap idle steps at once, the
    // next command line through a posted call, so no load runs inside the loop's notification.
    void IdleFromLoop();
    // Runs IdleFromLoop each time the thread's event loop is about to wait.
    void InstallIdleHook();
    void ApplicationIdle();
    bool ApplicationIdleOff();
    bool InIdle() const override { return FInIdle; }
    void Timer1Timer();
    int TimerSeconds() const { return FTimerSeconds; }
    int TimerCount() const { return FTimerCount; }
    void SetTimerCount(int AValue) { FTimerCount = AValue; }
    bool RequestAutoSave() const { return FRequestAutoSave; }
    TSearchState SearchState() const { return FSearchState; }
    void SetSearchState(TSearchState AValue) { FSearchState = AValue; }
    QTimer* Timer1() const { return FTimer1; }

    // The active MDI child as a document window; null when there is none or it is another kind.
    IDocumentWindow* ActiveDocWindow() const;
    std::vector<IDocumentWindow*> DocWindows() const;
    QMdiArea* MdiArea() const { return FMdiArea; }

    // Runs an action as the action list does: the execute hook, then the forwarder.
    void ExecuteAction(QAction* AAction);
    const std::deque<String>& LastActionNames() const { return FLastActionNames; }
    String LastActionsString() const;

    // Captions and the interface language.
    void LoadResourceStrings();
    void ChangeLanguage();
    void UpdateHelpActions();
    // The Help menu (HelpCommands.cpp): manuals, home pages and links through the desktop, the
    // About box (with Ctrl the heap message); false for another action.
    bool RunHelpCommand(QAction* AAction);
    void AskForAdobeDownload();
    void HelpAboutClick();
    void GetAllocatedHeap();

    // The splash window until the first show.
    void TakeSplash(TSplashForm* ASplash);

    QAction* Action(const char* AName) const;
    QLabel* StatusPanel(const char* AName) const;
    // The bars, the status line and the hint windows (bars/).
    TSpeedBars* Bars() const { return FBars; }
    TStatusLine* StatusLine() const { return FStatusLine; }
    THints* Hints() const { return FHints; }
    // The watch buttons of the status bar (bars/StatusButtons.h).
    class TStatusButtons* StatusButtons() const { return FStatusButtons; }
    // The context menu of the program's edit boxes.
    TKvnPopUp* KvnEditPopUp() const { return FKvnEditPopUp; }

    // Tool windows (ToolWindows.cpp). The project tree window docks at the left or right and
    // its place is stored; the overview window goes where ViewWindowAlign says.
    void AttachTreeViewWindow(TTreeViewWindow* AWindow);
    // The project tree window over the open projects, when none exists: made, placed as
    // stored, attached and filled with every document window's project.
    void InsertTreeViewWindow();
    // The tree window made by InsertTreeViewWindow (null when none) and what it reads.
    TTreeViewWindow* ProjectTree() const;
    TDocumentTreeSource* ProjectTreeSource() const { return FTreeSource.get(); }
    TMainTreeHost* ProjectTreeHost() const { return FTreeHost.get(); }
    // The tree's project nodes follow the document windows.
    void ProjectTreeAdd(TDocWindow& AWindow);
    void ProjectTreeRename(TDocWindow& AWindow);
    void ProjectTreeRemove(TDocWindow& AWindow);
    void ProjectTreeSelect(TDocWindow& AWindow);
    // The pick menu docks at the left, right or top as PickMenuAlign says, PickMenuSize + 2
    // thick; each change of its place is stored. A dock area holds one of the two windows.
    void AttachPickMenu(IPickMenuWindow* AMenu);
    IPickMenuWindow* PickMenu() const;
    // The pick menu's life and its calls (MainFormPickMenu.cpp).
    void InsertPickMenu();
    void RemovePickMenu();
    // Its previews load into the active document's project: drawn again once one is ready.
    void RepaintPickMenu();
    int CalcPickMenuWidth(TPickMenuAlignment AAlign) const;
    void GetPickMenuLine(bool AElectrical, bool AJumperLink, Integer ADistance, Integer AWidth,
                         TColor AColor, Integer AStyle);
    // AState 0 not electric, 1 electric, 2 jumper link (unchanged when the electric lines are
    // not offered); -1 for a style, width or distance that is not set.
    void GetPickMenuLineData(Integer& AState, Integer& AStyle, Integer& ADistance, Integer& AWidth,
                             TColor& AColor) const;
    void GetPickMenuArc(TColor AColor, Integer AWidth, Integer AFilled, Integer AEllipse,
                        Integer AEnd, Integer AStart, Integer ARadius);
    void GetPickMenuArcData(TColor& AColor, Integer& AWidth, Integer& AFilled, Integer& AEllipse,
                            Integer& AEnd, Integer& AStart, Integer& ARadius) const;
    bool ExecuteSymbolMenu(String& AFileName, bool& AFromDatabase);
    // The symbol library browser for the active window; with the database asked for (outside
    // symbol design) the database pick window instead. With an article filter the database is
    // switched on first (its settings) and the lookup shows those articles.
    void OpenSymbolMenu(bool AAccesDB);
    void OpenSymbolMenu(bool AAccesDB, const String& AArticles);
    // The text pane: the window's text link and the text bar take the pane's font, height,
    // colour and width, and the text tool starts; the data reads them back from the bar.
    void GetPickMenuText(Integer AFont, Integer AHeight, TColor AColor, Integer AWidth);
    void GetPickMenuTextData(Integer& AFont, Integer& AHeight, TColor& AColor,
                             Integer& AWidth) const;
    // Forwarders to the active document window and the outside command program.
    void ChangeCommand(TKvnCommand ACommand, bool AForceChange);
    void RequestExtPopup();
    // The outside command program's pop-up menu (its items added by name "ExtPopupMenu") at
    // the active window's pop-up position.
    void ShowExtPopupMenu();
    void ShowStdPopupMenu();
    QMenu* ExtPopupMenu() const { return FExtPopupMenu; }
    // Menus filled as they open (DynamicMenus.cpp): the page's object groups, the other
    // symbols of the selected one's name (at most 26), and the branch states with a tick at the
    // selected symbol's state.
    void FillObjGrpMenu(QMenu& AMenu);
    void FillGotoSelectMenu(QMenu& AMenu);
    // The Window menu's list of the open windows below its commands, the active one checked.
    void FillWindowList(QMenu& AMenu);
    void UpdateBranchStateItems(QMenu& AMenu);
    void AddToObjGrpListClick(QObject* ASender);
    void InsertViewWindow();
    // Where the floating tool window ATool opens (its frame's top left corner and its inside's
    // size): its stored place (APosition, ASize with the width first) kept on the screen with
    // its frame, or without one DefaultToolPlace of this window, frame included.
    QRect FloatingToolPlace(const QWidget& ATool, const TPoint& APosition, const TPoint& ASize,
                            bool ABottom) const;
    // The floating project tree and overview windows raised above this window, unless a modal
    // window is open: a window manager that took them for windows of their own left them under
    // the main window after it was restored or maximised.
    void RaiseFloatingToolWindows();
    void RemoveViewWindow();
    // The view menu's overview command: hidden when shown, else shown with the keyboard focus
    // back in the document window.
    void ToggleViewWindow(TDocWindow& AWindow);
    IViewWindow* ViewWindow() const;
    // The drawing background colour: every document window, the overview and the tree window
    // take it.
    void SetBackColor(TColor AColor);
    TColor BackColor() const { return BackgroundColor(); }
    bool BackGroundIsBlack() const { return BackColor() == clBlack; }

    // Program-wide switches of the forwarders (not stored).
    static bool PipeEditionSwitch();
    static bool PipeObjectGroupSwitch();

    // A new document window in the MDI area (created, not loaded), shown and activated.
    TDocWindow* NewDocWindow();

    // ---- file commands (MainFormFiles.cpp): new, open, save, close, locks, exports, print
    // A new, empty project in a new window; none when single-document mode keeps the open one.
    TDocWindow* NewFile(bool ActOpTions, bool ANoDialogs);
    // A new project or drawing from the standard new file or the file-new dialog's template
    // (ls_Project, ls_Template, ls_SubDrawing).
    TDocWindow* GetStandardNewFile(TLoadSaveFile AFileType, bool ANoDialogs);
    bool CanOpenFile();
    // The one routine that opens a file into a new window; none when it did not open.
    TDocWindow* OpenFile(const String& AFileName, TLoadSaveFile AFileType, bool ANewFile,
                         bool MaximizeWindow, bool AUseFileLock);
    bool CheckCorrectFileType(bool SaveFile, const String& AFileName) override;
    bool GetOpenFileName(TLoadSaveFile AFileType, bool ShowPictures, String& AFileName,
                         TStringList* AFileNames, const String& APath, bool SubDrawing);
    void SetOpenDir(TLoadSaveFile AFileType, TFileDialogSetup& ADialog, const String& AExt);
    void GetOpenDir(TLoadSaveFile AFileType, const TFileDialogSetup& ADialog);
    void OpenAFile(TLoadSaveFile AFileType, bool MultiSelect);
    void CheckUpdateOLELinks(TDocWindow* ADocWin, TLoadSaveFile AFileType);
    void OpenPickFile(int FileNo);
    bool CheckOpenLocked(const String& AFileName, TFileLockType& ALockStatus);
    bool CheckSaveLocked(const String& AFileName) override;
    bool CheckMultiLoad(const String& AFileName, bool WithSeparator) override;
    // "Project1", "Project2", ...: the first that no other open window has as its file name.
    String NewProjectName(const TDocWindow& AWindow) const;
    // The document window whose drawing has that file; none when no window shows it.
    TDocWindow* FileNameFindWindow(const String& AFileName) const;
    // That window made the active one (shown again when minimised); none when no window shows
    // the file.
    TDocWindow* ShowFileWindow(const String& AFileName);
    void SetSaveDir(TLoadSaveFile AFileType, const String& ADir, const String& AName) override;
    bool RunSaveDialog(String& AFileName) override;
    void GetSaveDir(TLoadSaveFile AFileType) override;
    bool GetPictureFileName(String& AFileName, bool Linkable);
    bool GetPictureFileName(String& AFileName, bool ALinkable, bool& ALinked) override;
    bool GetSubDrawingFileName(String& AFileName, const String& AFolder) override;
    bool OpenFileName(TLoadSaveFile AKind, String& AFileName) override
    {
        return GetOpenFileName(AKind, false, AFileName, nullptr, String(), false);
    }
    void SetPasteObject(TDocWindow& ASource, const TMainObject& AObject, bool AContactRefOn,
                        bool ACut, const TDocPage* ASourcePage, Byte ACommand) override;
    TPasteView PasteObject() const override;
    void SetPastePages(TDocWindow& ASource, const std::vector<const TDocPage*>& APages,
                       bool AContactRefOn, bool ACut) override;
    TPastePagesView PastePages() const override;
    bool DrawingsEmpty() const;
    void CloseDesignSymbol(bool ForceClose) override;
    // Files dropped on the main window.
    void DropFiles(const QStringList& AFileNames);
    void FileNewClick(QObject* Sender);
    void FileOpenClick(QObject* Sender);
    void ActFileFindExecute(QObject* Sender);
    void FileOpenUnitClick(QObject* Sender);
    void FilePickFileClick(QObject* Sender);
    void FileSaveClick(QObject* Sender);
    void FileSaveAsClick(QObject* Sender);
    void FileSaveAllClick(QObject* Sender);
    void FileSaveUnitasClick(QObject* Sender);
    void FileCloseClick(QObject* Sender);
    void FileExitClick(QObject* Sender);
    void ActFileExportDWGExecute(QObject* Sender);
    void ActFileExportDXFExecute(QObject* Sender);
    void ActFileExportPDFExecute(QObject* Sender);
    void FilePrintPageClick(QObject* Sender);
    void FilePrintClick(QObject* Sender);
    void FilePrintSetupClick(QObject* Sender);
    void ActFileSendToExecute(QObject* Sender);
    // The insert-character dialog: the character, 0 and Aborted when cancelled.
    QChar InsertSymbolDlg(bool& Aborted);
    void CheckForUpdatesNow();
    // The web-update component (with the program folder's updater when there is one).
    TmrlWebUpdate* WebUpdate() const { return FWebUpdate.get(); }
    // The edition's own web-update notice over AUpdate (the web-update button of that edition
    // and the update check of the File commands show it).
    void ShowWebUpdateNoticeDialog(TmrlWebUpdate& AUpdate);
    // The update handlers of the File actions.
    void UpdateFileActions();
    // The main window's own handler of an action of the File menu; false when it has none.
    bool RunFileCommand(QAction* AAction);
    TPickFiles* PickFiles() const { return FPickFiles.get(); }
    bool Loading() const { return FLoading; }
    bool Saving() const override { return FSaving; }
    bool InDesignSymbolMode() const { return FInDesignSymbolMode; }
    const String& SaveStatusText() const { return FSaveStatusText; }
    // The remembered folders of the open and save dialogs.
    String PrjDirectory, SymbDirectory, StdDirectory, UnitDirectory, PDFDirectory, ListDirectory;
    // Set by the load-list import: the save dialog's project folder.
    String OverRidePrjDir;
    bool PdfFileExistsCheck = false;
    bool UseFileLockSetting() const { return UseFileLock; }
    void SetUseFileLock(bool AValue) { UseFileLock = AValue; }
    TFileDialogSetup& SaveDialog() const { return *FSaveDialog; }
    TFileDialogSetup& OpenPictureDialog() const { return *FOpenPictureDialog; }

    // ---- IDocWindowHost
    bool DoStandardOnClick(int ACmdId, QObject* ASender) override;
    bool ViewerMode() const override;
    bool HasAction(int ACmdId) const override;
    bool ActionChecked(int ACmdId) const override;
    void SetActionChecked(int ACmdId, bool AChecked) override;
    bool ActionEnabled(int ACmdId) const override;
    void SetActionEnabled(int ACmdId, bool AEnabled) override;
    void EditMenuHook(TDocWindow& AWindow, Cardinal AStatus) override;
    void MenusHook(TDocWindow& AWindow) override;
    void ViewMenuHook(TDocWindow& AWindow) override;
    void ViewWindowHook(TDocWindow& AWindow) override;
    void ViewWindowRepaint(TDocWindow& AWindow) override;
    void DesignModeChanged(TDocWindow& AWindow, bool AEntered) override;
    bool StatesToLaysChecked() const override;
    void OpenProjectWindow(const String& AFileName, bool AMaximized) override;
    TDocWindow* NewProjectWindow() override { return NewFile(false, true); }
    String ListFolder() const override { return ListDirectory; }
    bool GetListFileName(const String& ATitle, const String& AFilter, const String& ADefaultExt,
                         String& AFileName) override;
    // "/SymbolEdit", "/SymbolNew" and the macro: symbol design in the active window (with
    // ANewWindow a new one when none); false when the window did not enter it.
    bool EnterSymbolDesign(bool ANewWindow = true);
    void SpeedBarsHook(TDocWindow& AWindow) override;
    void SymbolSpeedBarHook(TDocWindow& AWindow) override;
    void ArcSpeedBarHook(TDocWindow& AWindow) override;
    void TextSpeedBarHook(TDocWindow& AWindow) override;
    void DesignSpeedBarHook(TDocWindow& AWindow) override;
    void LineSpeedBarHook(TDocWindow& AWindow, TLineMode AMode, bool AElectric,
                          bool ADesign) override;
    void ScrollKeysHook(TDocWindow& AWindow, bool AOn) override;
    void LastTextBoxHook(TDocWindow& AWindow, const String& AText, int ATextType) override;
    void RememberCursorHook(TDocWindow& AWindow) override;
    void ForgetCursorHook(TDocWindow& AWindow) override;
    void ReactivateSpeedButtons() override;
    void EnableRouterCommands(TKvnCommand ACommand, TLineMode AMode) override;
    void GetLineSpeedBar(Integer& AWidth, Integer& AColor, Integer& AStyle) const override;
    bool LineWithoutWireNumber() const override;
    void SetLineSpeedBar(Integer AWidth, Integer AColor, Integer AStyle) override;
    void ResetAngleBox(TKvnCommand ACommand) override;
    String AngleBoxText(TKvnCommand ACommand) const override;
    void SetAngleBox(TKvnCommand ACommand, Integer ATenths) override;
    bool GetOriginBoxes(String& AX, String& AY, String& AZ) const override;
    void SetOriginBoxes(const String& AX, const String& AY, const String& AZ) override;
    int MeasureUnitIndex() const override;
    void SetStatusLayer(int ALayer, const String& AName) override;
    void SetStatusPage(const String& APageText) override;
    void SetStatusPanel(int APanel, const String& AText) override;
    void ShowToolState(TKvnCommand ACommand, bool ADrawActive) override;
    int SymbolSelectTypeIndex() const override;
    void ShowMousePosition(TDocWindow& AWindow, const T3DLongPoint& APos, bool A3D) override;
    void StatusLineSnap(Integer ASnap, Integer ANormalSnap) override;
    void ReleaseHintWindow() override;
    bool MagneticButtonDown() const override;
    bool InIdleHandler() const override { return FInIdleHandler; }
    void ShowOptionsSetup(int APage) override;
    int NextWindowNumber() override { return ++FWindowCounter; }
    TColor BackgroundColor() const override;
    void SetDragMouseDown(bool AValue) override { FDragMouseDown = AValue; }
    bool DragMouseDown() const { return FDragMouseDown; }
    int SrcDragIndex() const override { return FSrcDragIndex; }
    void SetSrcDragIndex(int AIndex) override { FSrcDragIndex = AIndex; }
    bool FileLockOn() const override { return UseFileLock; }
    bool AskSaveOnClose() const override { return SaveCheck; }
    // Off: project windows close without asking to save (an automation client's choice).
    void SetAskSaveOnClose(bool AValue) { SaveCheck = AValue; }
    bool InErrorState() const override;
    int InactiveCycles() const override;
    void InsertRecentFile(const String& AFileName) override;
    void TreeRenameProject(TDocWindow& AWindow) override;
    void TreeRemoveProject(TDocWindow& AWindow) override;
    void ShowSaveStatus(const String& AText, bool AAutomatic) override;
    void ProgressStart(const String& AText) override;
    void ProgressEnd() override;
    void SetUndoControls(bool AUndoEnable, bool ARedoEnable, const String& ATitle) override;

    // ---- menu and action state (ActionState.cpp, UpdateHandlers.cpp)
    // Menus and actions after the number of open documents may have changed; AChildUpd when a
    // closing window still counts among them.
    void Updatemenus(bool AChildUpd);
    void ToolbarsOn(QToolBar* AToolBar);
    void ToolBarsSeparatorUpdate();
    // The update pass of every action with an update rule; nothing while the idle lock is set.
    void UpdateActions();
    bool HasActiveDocWindow() const;
    bool ActiveInDesignSymbol() const;
    bool NetCommandPossible() const;
    TDocWindow* ActiveTDocWindow() const;
    // The area's current window from now on, also while a tool's modal window is in front: the
    // focus alone would only wait for the main window to become active again. False when the
    // window is none of the area's.
    bool MakeDocWindowCurrent(TDocWindow& AWindow);
    // The speed bars when their library installed them (owned by the caller).
    void SetObjectSpeedBars(IObjectSpeedBars* ABars) { FSpeedBars = ABars; }
    // The straight (0 horizontal, 1 vertical) and angle (0 up-left .. 3 up-right) directions
    // of the router.
    int StraightDirection() const { return FStraightDirection; }
    void SetStraightDirection(int AValue) { FStraightDirection = AValue; }
    int AngleDirection() const { return FAngleDirection; }
    void SetAngleDirection(int AValue) { FAngleDirection = AValue; }
    // The internal clipboard between document windows. It owns copies taken at the copy or the
    // cut, so a cut page freed by the history or a closed source window leaves it whole; the
    // source's save password is never copied (whether it has one and whether it was known is).
    struct TPasteData {
        bool AnyData = false;
        bool IsPages = false;
        bool CutData = false;
        QPointer<TDocWindow> SrcWindow;
        bool SrcClosed = false;
        bool PdWithSavePassWord = false;
        bool PdPassWordKnown = false;
        String PdNameFormat;
        Byte Command = 0;
        bool ContactRefOn = false;
        // Held only here (shared pointers keep the types out of this header).
        std::vector<std::shared_ptr<TDocPage>> Pages;
        std::shared_ptr<TMainObject> Data;
        std::shared_ptr<TDocPage> SelectPage;
    };
    const TPasteData& PasteData() const { return FPasteData; }
    void SetPasteData(TPasteData AData) { FPasteData = std::move(AData); }
    // A copy or cut: the object or the pages are copied; neither empties the paste data (and
    // disables paste).
    void SetPasteDataFrom(TDocWindow* ASource, const TMainObject* AObject,
                          const std::vector<const TDocPage*>* APages, bool AContactRefOn, bool ACut,
                          const TDocPage* ASourcePage, Byte ACommand);
    // The paste data of a copy from AWindow, which is closing, take their designations along as
    // their own: the window's drawing frees its own.
    void PasteSourceClosing(TDocWindow& AWindow);
    void SetInDesignSymbolMode(bool AValue) { FInDesignSymbolMode = AValue; }
    // Whether the component database is open for the program (its binding sets it).
    bool ComponentDBInUse() const { return FComponentDBInUse; }
    void SetComponentDBInUse(bool AValue) { FComponentDBInUse = AValue; }
    bool InFullView() const { return FInFullView; }
    const String& LastText() const { return FLastText; }
    int LastTextType() const { return FLastTextType; }
    void SetCurTextType(int AValue) { FCurTextType = AValue; }

    // ---- router option commands (RouterCommands.cpp); false for another action
    bool RunRouterCommand(QAction* AAction);
    // ---- options commands (OptionsCommands.cpp); false for another action
    bool RunOptionsCommand(QAction* AAction);
    // Runs the options dialog on a page with the pages offered and applies what changed.
    void OptionsSetup(TDocWindow* AWindow, int APage, const QList<int>& APages);
    // The dialog on a page for the active document window (status panels, pop-up items).
    void OptionsPageCommand(int APage, const QList<int>& APages);
    // Without a registered dialog runner every options command is disabled.
    void EnableOptionsCommands();
    std::vector<TDocWindow*> AllDocWindows() const;

    // ---- window, view and toggle commands (WindowCommands.cpp)
    // The main window's own handler of a window, view or switch command; false when it has none.
    bool RunWindowCommand(QAction* AAction);
    // Closes every document window; false when one refused in a pass in which none closed.
    bool CloseAllWindows();
    void TileWindows(Qt::Orientation AOrientation);
    Qt::Orientation TileMode() const { return FTileMode; }
    void CascadeWindows();
    void ArrangeIcons();
    void ActViewPanningExecute();
    void ActViewShowObjectsExecute();
    void ActViewTreeWindowExecute(QObject* ASender);
    void ActViewFullViewExecute(QObject* ASender);
    void ActViewDisplayMarkersOnOffExecute();
    void ActFunctionsMagneticExecute();
    void ActEditInsertCharExecute(QObject* ASender);
    // ---- the drawing's pop-up menu (StdPopup.cpp)
    QMenu* StdPopupMenu() const { return FStdPopupMenu; }
    QAction* PopupItem(const char* AName) const;
    void StandardPopupHook(TDocWindow& AWindow) override;
    bool ExtPopupHook(TDocWindow& AWindow) override;
    void DatabaseSettingsHook() override;
    // Sets every item of the menu for the window's selection, tool and page.
    void PrepareStdPopup(TDocWindow& AWindow);
    void PopupFavoritesClick();
    // The plug-in list changed: the five items are bound again at the next opening.
    void InvalidatePopupPlugins() { FPopupPluginsValid = false; }

    // ---- message filter and window state (MessageFilter.cpp)
    bool AnyMaximized() const;
    // Set while the window comes back from a minimised state (the drawing keeps its zoom).
    bool AwakeBool() const { return FAwakeBool; }
    // How a click point reaches an outside command program (its transport registers it).
    void SetClickPointPoster(std::function<void(TWindowHandle, const QPoint&)> APost)
    {
        FPostClick = std::move(APost);
    }
    bool IsInInchMode() const { return MeasureUnitIndex() > 5; }

signals:
    // An action's update handler is to run now (the action states connect to it).
    void ActionUpdateRequested(QAction* AAction);

protected:
    // The application's message filter: key presses reach the key record of the command control
    // (before a shortcut fires its action) and end the user's inactivity.
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void changeEvent(QEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void moveEvent(QMoveEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;
    void dragEnterEvent(QDragEnterEvent* AEvent) override;
    void dropEvent(QDropEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;
    // The window messages (TWindowMessageEvent).
    bool event(QEvent* AEvent) override;

private:
    void CommandProgramEnded();
    // Command files: one line, and the silent save or export of a window.
    bool RunCommandFileLine(const String& ALine, const String& AFolder, bool& ARepeat);
    void SaveAsSilently(TDocWindow& AWindow, const String& AFileName);
    std::vector<String> CommandListFiles(const String& ASource) const;
    // The project of a command file's line: the window that shows it already, else opened
    // without any question a person would have to answer; AOpened tells which.
    TDocWindow* CommandFileProject(const String& AFileName, bool* AOpened = nullptr);
    String FCmdFile;
    String FDDEString;
    bool FCreateDDEItems = false;
    bool FRunDDEString = false;
    bool FEscCommand = false;
    std::unique_ptr<class TMacroServer> FMacroServer;
    std::unique_ptr<class TDdeItems> FDdeItems; // made by the first window after "dde"
    TTools FTools;
    std::unique_ptr<class TPluginList> FPlugins;
    std::vector<std::shared_ptr<void>> FBackgroundPlugins;
    bool FToolsHasShortCuts = false;
    qint64 FUsedHeapSave = 0;
    struct TUpdateRow {
        QAction* Action;
        int Def; // the row of the rule table
    };
    void Offer(int ACmdId, const char* AName, bool ACondition) const;
    void Enable(int ACmdId, const char* AName, bool ACondition) const;
    void CheckAction(const char* AName, bool AValue) const;
    bool CmdAvailable(int ACmdId) const;
    void ClearVisibleChange() const;
    bool PipeEdition() const;
    bool ObjectGroupsAvailable() const;
    void UpdateRouterChecks();
    int FindCountOf(const TDocWindow& AWindow) const;
    bool WindowAreaHasPictures(const TDocWindow& AWindow) const;
    void OfferObjectGroups(TDocWindow& AWindow, const TSelectionFacts& F, bool APopup);
    void UpdateLineCommands(TDocWindow& AWindow);
    static bool ShowTextsInDesign();
    static bool MarkersSwitch();
    static bool ReferenceDesignationsInUse(const TDocWindow& AWindow);
    static bool MecLoadFieldSet(const TDocWindow& AWindow);
    static bool ProjectHoldsDatabaseData(const TDocWindow& AWindow);
    static bool PageHasRouterLines(const TDocWindow& AWindow);
    static bool CurrentPathNaming(const TDocWindow& AWindow);
    void CreateUpdateHandlers();
    void RunUpdateHandler(const TUpdateRow& ARow);
    static void MirrorMenuPicture(QAction* AAction);
    static bool ClipboardHoldsPicture();
    std::vector<TUpdateRow> FUpdateRows;
    // The actions by name and by command id, made once: the hooks and the update pass look
    // them up many times a second.
    QHash<QByteArray, QAction*> FActionsByName;
    std::vector<QAction*> FActionsById;
    IObjectSpeedBars* FSpeedBars = nullptr;
    int FStraightDirection = 1; // vertical
    int FAngleDirection = 0;
    TPasteData FPasteData;
    int FPasteGeneration = 0;
    bool FClipboardHasPicture = false;
    bool FComponentDBInUse = false;
    bool FPipeClassInstalled = false;
    bool FInFullView = false;
    void CreateStdPopupMenu();
    void LoadPopupCaptions();
    int ActionCmdIdOf(const char* AAction) const;
    void SetPopupDataCaption(TDocWindow& AWindow, const TSelectionFacts& F);
    static void Show(QAction* AItem, bool AVisible);
    QMenu* FStdPopupMenu = nullptr;
    QMenu* FExtPopupMenu = nullptr;
    std::vector<struct TPopupPlugin> FPopupPlugins;
    bool FPopupPluginsValid = false;
    bool IdleLockInput(QEvent* AEvent);
    bool FilterKeyPress(QObject* AWatched, QKeyEvent* AKey, bool AOverride);
    bool EscapePressed();
    void ReportClickPoint(const QPoint& AGlobal);
    std::function<void(TWindowHandle, const QPoint&)> FPostClick;
    int FAwakeFromMinimize = 0;
    bool FAwakeBool = false;
    Qt::Orientation FTileMode = Qt::Horizontal;
    void ToggleChecked(int ACmdId, const char* AName, QObject* ASender);
    String FLastText;
    int FLastTextType = 0;
    int FCurTextType = 0;
    void CreateStatusBar();
    void BindActions();
    bool RunForwarder(QAction* AAction);
    // The two page name tables and the texts of the edit boxes' menus.
    void LoadPageNames();
    void LoadEditMenuTexts();
    void AskTerminate();
    void ShowStatusTime();
    void SecondCycle();
    void MinuteCycle();
    void PageTypeBlink();
    bool ForceOpenedModulesToClose();
    // The recovery copies found at start, each offered once.
    bool OfferRecoveryFiles();
    void CreateFileCommands();
    void RemoveLockWritten();
    void TakeRecoveredProjectLock(TDocWindow& AWindow);
    std::unique_ptr<TPickFiles> FPickFiles;
    std::unique_ptr<TmrlWebUpdate> FWebUpdate;
    std::unique_ptr<TFreezeWatchdog> FFreezeWatchdog;
    std::unique_ptr<TFileDialogSetup> FSaveDialog;
    std::unique_ptr<TFileDialogSetup> FOpenPictureDialog;
    TFileDialogSetup* FOpenFileDialog = nullptr; // only while GetOpenFileName runs
    bool FLoading = false;
    bool FSaving = false;
    bool FInDesignSymbolMode = false;
    bool FFileNewToolBtnTag = false;
    // The lock file the last open check wrote, for the window that opens the file.
    String FLockWritten;
    String FSaveStatusText;

    QMdiArea* FMdiArea = nullptr;
    QTimer* FTimer1 = nullptr;
    QTimer* FTimerDelayedClose = nullptr;
    QPointer<TSplashForm> FSplashForm;
    TKvnPopUp* FKvnEditPopUp = nullptr; // a child of the window
    std::deque<String> FLastActionNames;
    std::deque<std::unique_ptr<TStringList>> FCmdQueue;
    bool FCheckLoadBusy = true;
    // Files being opened (command lines, OpenFile), and a signal's close waiting for them.
    int FOpening = 0;
    bool FCloseWhenOpened = false;
    friend class TOpeningGuard;
    bool FAppWillTerminate = false;
    bool FirstActivate = true;
    bool FInIdle = false;
    // The idle handler runs (what it calls may let events through).
    bool FInIdleHandler = false;
    bool FRequestAutoSave = false;
    bool FCloseProgram = false;
    bool FLoadPosted = false;
    bool FDestroyed = false;
    bool FPageBlink = false;
    int FTimerTag = 0;
    int FTimerSeconds = 0;
    int FTimerCount = 0;
    int YScreen = 0;
    int FShutdownFailureStep = 0;
    bool FStartCompleted = false;
    // The window made the program's stroke font (step 40) and frees it (step 7).
    bool FOwnsTextFont = false;
    bool FOwnsMarkers = false;
    bool AutoChangeCommand = false;
    bool UseFileLock = false;
    bool SaveCheck = true;
    TSearchState FSearchState = ss_SearchOff;
    Tws_Result ws_Result = ws_Ok;
    // The home folder is a workstation folder of this user.
    bool FInWorkstationFolder = false;
    // The update program's command line, taken before the settings go.
    String FUpdateCommand;
    int OldFileSaveImage = -1;
    int OldFileSaveShortCut = 0;
    // While a symbol of the project is edited the save command replaces it, without the save's
    // shortcut; at the end of that design mode, or when it never began, the save is back.
    bool FSaveReplacesSymbol = false;
    void ShowSaveAsReplace(bool AReplace);
    // Document windows
    void SubWindowActivated(QMdiSubWindow* ASub);
    QAction* ActionById(int ACmdId) const;
    QPointer<TDocWindow> FActiveDoc;
    int FWindowCounter = 0;
    bool FDragMouseDown = false;
    int FSrcDragIndex = -1;
    TSpeedBars* FBars = nullptr; // children of the window
    TStatusLine* FStatusLine = nullptr;
    // The tool state the status line shows last, and its text.
    std::pair<TKvnCommand, String> FToolState{c_None, String()};
    THints* FHints = nullptr;
    TStatusButtons* FStatusButtons = nullptr; // a child of the status bar
    void TreeViewWindowPlaced(TTreeViewWindow* AWindow);
    void PickMenuPlaced();
    // Neither the tree window nor the pick menu may join the other's dock area.
    void UpdateDockAreas();
    QPointer<QDockWidget> FPickDock;
    IPickMenuWindow* FPickMenu = nullptr; // lives as long as FPickDock
    int FPickMenuPlace = -1;              // the place last laid out; Qt reports a move twice
    QPointer<TTreeViewWindow> FTreeDock;
    std::unique_ptr<TDocumentTreeSource> FTreeSource;
    std::unique_ptr<TMainTreeHost> FTreeHost;
    QPointer<QDockWidget> FViewDock;
    IViewWindow* FViewWindow = nullptr; // lives as long as FViewDock
};

// The display unit (1..6) of the settings' measure unit; millimetres when it names none.
int SettingsMeasureUnitIndex();

// The program's main window; null before it is created and after it is gone (MainForm() of the
// form positions gives it as a plain widget).
TMainForm* TheMainForm();

// While a window opens files, a signal's close waits: the close would free the document window
// the opening still works on.
class TOpeningGuard {
public:
    explicit TOpeningGuard(TMainForm& AForm) : FForm(AForm) { ++FForm.FOpening; }
    ~TOpeningGuard()
    {
        if (--FForm.FOpening == 0 && std::exchange(FForm.FCloseWhenOpened, false))
            QMetaObject::invokeMethod(&FForm, &QWidget::close, Qt::QueuedConnection);
    }
    TOpeningGuard(const TOpeningGuard&) = delete;
    TOpeningGuard& operator=(const TOpeningGuard&) = delete;

private:
    TMainForm& FForm;
};

// The 50 command key letters of text 210 and the two letters after the tenth.
const String& CommandKeyLetters();
QChar CommandLetter1();
QChar CommandLetter2();

// A switch of a command line: it begins with "-", or with "/" and names no existing file.
bool IsSwitchArgument(const String& AArg);
// The manuals of the program folder: base name, language code and ".pdf"; the code of the
// settings' language id (English without one) when the file of the program's language is missing.
String LanguageManualName(const String& ABase);
String ToolManualFileName();
String ConnPlanManualFileName();
String ProGenManualFileName();
String MainManualFileName();
// What Help > Contents opens: the main manual, else the help page "Help/index.html" of the
// program folder.
String MainHelpFileName();
String NewsFileName();
// Dotted version texts compared part by part as numbers: negative, 0 or positive.
int CompareVersionTexts(const String& A, const String& B);
// Whether a command line names a file: an argument other than "/A" that is no "/N" switch.
bool HasFileArgument(const QStringList& AArgs);

// The screen position a selection remembered for after a modal dialog; X is -9999999 when none.
QPoint RememberedCursorPos();
// Puts the mouse cursor back there when a position is remembered (the modal-end notice).
void RestoreRememberedCursor();

// An outside tool application the program waits for (InIdle): whether one is known, the
// question whether to stop waiting, the end of the wait and bringing it to the front. Its
// library registers it; without it a click ends the wait at once.
struct TToolApplicationWait {
    std::function<bool()> Running;
    std::function<bool()> ConfirmRelease;
    std::function<void()> EndWait;
    std::function<void()> BringToFront;
};
void SetToolApplicationWait(TToolApplicationWait AWait);
const TToolApplicationWait& ToolApplicationWait();

// Whether a key's object belongs to a plug-in's window; the loader's library registers it. The
// program's test-crash key stays off such windows: a plug-in has its own.
void SetPluginWindowTest(std::function<bool(const QObject*)> ATest);

// A plug-in entry of the plug-in list as the pop-up menu binds it.
struct TPopupPlugin {
    String Caption;
    bool IsPopup = false;      // its menu is "Popup"
    bool ModuleExists = false; // its module file exists
    // Whether it is offered for the command, a selected symbol, a selected area and whether the
    // page-data item shows; none: always.
    std::function<bool(TKvnCommand, bool, bool, bool)> MenuItemVisible;
    std::function<void()> Run;
};
// The plug-in list in its order (the plug-in library registers it).
using TPopupPluginProvider = std::function<std::vector<TPopupPlugin>()>;
void SetPopupPluginProvider(TPopupPluginProvider AProvider);
// How the prepared menu is shown (tests register one); none: the menu's own modal loop.
using TPopupMenuRunner = std::function<void(QMenu* AMenu, const QPoint& AGlobalPos)>;
void SetPopupMenuRunner(TPopupMenuRunner ARunner);

// The panning switch: a drag with the left button moves the view (not stored).
bool PanningSwitch();
void SetPanningSwitch(bool AValue);

// The inactivity counter: minutes without input, reset by the message filter.
int InactivityMinutes();
void ResetInactivity();

// The program's error state: an exception reached the event loop.
bool ProgramErrorState();
void SetProgramErrorState(bool AValue);

// The document-window handlers the drawing's pop-up menu calls by name (StdPopup.cpp).
QStringList StdPopupDocHandlerNames();
