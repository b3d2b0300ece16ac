#pragma once
// The document window: the MDI child that shows and edits one open project. Others reach the
// project, the page on screen, the drawing context, the selection state and the undo list through
// it; it keeps the current tool, dispatches command functions to the editing handlers, runs
// deferred work and changes pages.

#include "commandcontrol/DocumentWindow.h"
#include "designations/RefRenameStatus.h"
#include "docwindow/DocWindowServices.h"
#include "docwindow/DocWindowTypes.h"
#include "foundation/Geometry.h"
#include "foundation/HandleTable.h"
#include "foundation/Multicast.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "search/SearchTypes.h"

#include <QElapsedTimer>
#include <QPoint>
#include <QRegion>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

class TArc;
class TTextFont;
struct TFindTextRec;
class TArcLink;
class TConnectionLink;
class TDataFieldLink;
class IPageDataLink;
class TLineLink;
class TSymbTextLink;
class TSymbolLink;
class TTextLink;
class TBitmap;
class TConnection;
class TDocPage;
class TDrawControl;
class TDrawing;
class TExtObj;
class TGdrLine;
class TGdrLibType;
class TGdrSymbol;
class TGdrText;
class TMainObject;
class TPageHistory;
class TRefContactObj;
class TSearchData;
class TSearchThread;
class TSelectArea;
class TStringList;
class TSymbols;
class TUndoList;
class TStatusObject;
class TEventInfo;
class TKvnTabSet;
class TXYico;
class TCrossHair;
struct TSearchHintControl;
class TSearchGraphics;
struct TPageTabStrip;
class IDocWindowHost;
class QMenu;
class QPainter;
class QProcess;
class QScrollBar;
class QToolButton;

// The private messages of a document window (posted events).
enum TDocWindowMessage {
    wm_RepaintAfterResize = 0x80C8,
    wm_SearchResult = 0x80C9,
    wm_AutoShowAvail = 0x80CA,
    wm_CallAsync = 0x80CB
};
// The Qt event type of a private message.
int DocWindowEventType(TDocWindowMessage AMessage);

// The number of the first shut-down step of a document window that failed in this process, 0
// when none did. The main window names it in its shut-down message.
int DocWindowShutdownStep();
void ResetDocWindowShutdownStep();
// Tests make one destruction step fail to see that the others still run.
void SetDocWindowDestroyStepFault(std::function<void(int AStep)> AFault);
// The time the file commands of the windows go by (saves, warnings); the clock unless a test
// sets one.
TDateTime DocWindowNow();
void SetDocWindowClock(std::function<TDateTime()> AClock);

class TDocWindow : public QWidget, public TObject, public IDocumentWindow {
    Q_OBJECT
public:
    // The constructor and the form's creation (the window is created but not loaded).
    explicit TDocWindow(QWidget* AParent = nullptr);
    // FormDestroy, then the freeing of what the constructor made.
    ~TDocWindow() override;

    // The id automation clients know this window by (handed out on first request, dropped when
    // the window is destroyed).
    std::uint32_t AutomationHandle();

    // ---- project and page
    TDrawing* Drawing() const { return FDrawing.get(); }
    // Takes the drawing over and gives it the window's command manager.
    void SetDrawing(std::unique_ptr<TDrawing> ADrawing);
    TDocPage* CurPage() const { return FCurPage; }
    void SetCurPage(TDocPage* APage) { FCurPage = APage; }
    TDocPage* PrevSelectedPage() const { return FPrevSelectedPage; }
    TPageHistory* PageHistory() const { return FPageHistory.get(); }
    int LastPageNo() const { return FLastPageNo; }
    bool MultiPage() const { return FMultiPage; }
    void SetMultiPage(bool AValue) { FMultiPage = AValue; }
    TLoadSaveFile ProjectType() const { return FProjectType; }
    void SetProjectType(TLoadSaveFile AValue) { FProjectType = AValue; }
    const String& FilePath() const { return FFilePath; }
    void SetFilePath(const String& AValue) { FFilePath = AValue; }
    const String& PrjName() const { return FPrjName; }
    bool DrawingLoaded() const { return FDrawingLoaded; }
    // A drawing that becomes loaded is painted: paints before it were passed over.
    void SetDrawingLoaded(bool AValue);
    TFileLockType LockedStatus() const { return FLockedStatus; }
    void SetLockedStatus(TFileLockType AValue) { FLockedStatus = AValue; }
    bool PrjIsSaved() const { return FPrjIsSaved; }
    bool PrjIsNewFile() const { return FPrjIsNewFile; }
    bool PrjDisplayMarker() const { return FPrjDisplayMarker; }
    Integer PrjDIAFineSnap() const { return FPrjDIAFineSnap; }
    Integer PrjGRPFineSnap() const { return FPrjGRPFineSnap; }
    bool PrjAskForSymbolName() const { return FPrjAskForSymbolName; }
    bool PrjAlignGrid() const { return FPrjAlignGrid; }
    bool PrjGridOnLists() const { return FPrjGridOnLists; }
    bool PrjELectricLines() const { return FPrjELectricLines; }

    // ---- drawing context and view
    TDrawControl* DrawControl() const { return FDrawControl.get(); }
    const TRect& WindowRect() const { return FWindowRect; }
    bool FullScreen() const { return FFullScreen; }
    bool IsLastRedrawFullScreen() const { return FLastRedrawFullScreen; }
    bool CreateUserView() const { return FCreateUserView; }
    bool PaintEnabled() const { return FPaintEnabled; }
    void SetPaintEnabled(bool AValue) { FPaintEnabled = AValue; }
    bool DrawingNeedToBeRePainted() const { return FDrawingNeedToBeRePainted; }
    void SetDrawingNeedToBeRePainted(bool AValue) { FDrawingNeedToBeRePainted = AValue; }
    bool CHOff() const { return FCHOff; }
    bool FormActivationInProcess() const { return FFormActivationInProcess; }
    int GaugeProgress() const { return FGaugeProgress; }
    int GaugeMaxValue() const { return FGaugeMaxValue; }
    int DragginCursorOn() const { return FDragginCursorOn; }
    int DragginCursorOff() const { return FDragginCursorOff; }
    // The window's back buffer: everything is drawn there, painting only copies it.
    TBitmap& BackBuffer() const { return *FBackBuffer; }
    // The page's objects drawn in a grid of tiles of the back buffer, rows by columns, each on a
    // context and canvas of its own, on the band pool's threads (1 x 1: the page draws whole on
    // this thread). Each tile draws the objects that reach it.
    int PageTileRows() const { return FPageTileRows; }
    int PageTileCols() const { return FPageTileCols; }
    void SetPageTiles(int ARows, int ACols)
    {
        FPageTileRows = std::clamp(ARows, 1, 16);
        FPageTileCols = std::clamp(ACols, 1, 16);
    }
    // In horizontal bands: that many rows of one column.
    void SetPageBands(int ACount) { SetPageTiles(ACount, 1); }
    // The grid a new window draws in.
    void SetDefaultPageTiles();

    // ---- command state
    TKvnCommand CurCommand() const { return FCurCommand; }
    void SetCurCommand(TKvnCommand AValue) { FCurCommand = AValue; }
    TKvnCommand OldCommand() const { return FOldCommand; }
    void SetOldCommand(TKvnCommand AValue) { FOldCommand = AValue; }
    TKvnCommand AutoCommand() const { return FAutoCommand; }
    void SetAutoCommand(TKvnCommand AValue) { FAutoCommand = AValue; }
    TCommandMode CommandMode() const { return FCommandMode; }
    void SetCommandMode(TCommandMode AValue) { FCommandMode = AValue; }
    TCommandMode OldCommandMode() const { return FOldCommandMode; }
    TLineMode LineMode() const { return FLineMode; }
    void SetLineMode(TLineMode AValue) { FLineMode = AValue; }
    TLineMode LastLineMode() const { return FLastLineMode; }
    // The next mouse move decides an angled line's direction; the line's angle is inverted.
    void SetQueryDirection(bool AValue) { FQueryDirection = AValue; }
    bool InvertedAngleLine() const { return FInvertedAngleLine; }
    void SetInvertedAngleLine(bool AValue) { FInvertedAngleLine = AValue; }
    TAreaMode AreaMode() const { return FAreaMode; }
    void SetAreaMode(TAreaMode AValue) { FAreaMode = AValue; }
    bool DrawActive() const { return FDrawActive; }
    // Stores the flag and checks the main window's draw action.
    void SetDrawActive(bool AValue);
    TCommFunc LastCommFunc() const { return FLastCommFunc; }
    void SetLastCommFunc(TCommFunc AValue) { FLastCommFunc = AValue; }
    TSymbolMode SymbolMode() const { return FSymbolMode; }
    void SetSymbolMode(TSymbolMode AValue) { FSymbolMode = AValue; }
    bool InDesignSymbol() const { return FInDesignSymbol; }
    // The height level last chosen from the main window's height box (its item index; -1 none),
    // shown there again when the window is activated.
    int LastHeightCoteValue() const { return FLastHeightCoteValue; }
    void SetLastHeightCoteValue(int AIndex) { FLastHeightCoteValue = AIndex; }
    bool InDesignFont() const { return FInDesignFont; }
    // The next symbol design designs a stroke font.
    void SetInDesignFont(bool AValue) { FInDesignFont = AValue; }
    TProgramState ProgramState() const { return FInDesignSymbol ? psDesignSymbol : psNormal; }
    Cardinal EditMenuStatus() const { return FEditMenuStatus; }
    bool ElectricLines() const { return FElectricLines; }
    // The electric-lines state that a box line style took away, and whether the command was
    // enabled when the menus last looked.
    bool ElineWasChecked() const { return FElineWasChecked; }
    void SetElineWasChecked(bool AValue) { FElineWasChecked = AValue; }
    bool ELineWasEnabled() const { return FELineWasEnabled; }
    // New electric lines are drawn without disconnection (no connection dots).
    bool EleclineNoDisconnect() const { return FEleclineNoDisconnect; }
    void SetEleclineNoDisconnect(bool AValue) { FEleclineNoDisconnect = AValue; }
    void SetELineWasEnabled(bool AValue) { FELineWasEnabled = AValue; }
    void SetElectricLines(bool AValue) { FElectricLines = AValue; }
    bool InsertCloud() const { return FInsertCloud; }
    const String& LastHint() const { return FLastHint; }
    // The hint the window shows now.
    const String& Hint() const { return FHint; }

    // ---- objects under construction (owned while set; a new one frees the old one)
    TGdrSymbol* CurrentSymbol() const { return FCurrentSymbol.get(); }
    void SetCurrentSymbol(std::unique_ptr<TGdrSymbol> AValue);
    TGdrSymbol* RubbSymbol() const { return FRubbSymbol.get(); }
    void SetRubbSymbol(std::unique_ptr<TGdrSymbol> AValue);
    TConnection* CurrentConn() const { return FCurrentConn.get(); }
    void SetCurrentConn(std::unique_ptr<TConnection> AValue);
    // ---- previews (at most one figure and one router; a new one erases and frees the old)
    TRubbFigur* RubbFigur() const { return FRubbFigur.get(); }
    void SetRubbFigur(TServicePtr<TRubbFigur> AValue);
    // Erases the figure where it is shown and shows it at ACursor; the adjusted cursor point.
    T3DLongPoint MoveRubbFigur(const T3DLongPoint& ACursor, bool UseSymbolObjectSnap);
    void HideRubbFigur();
    // The cursor layer's rubber band: the figure and the router's lines off, and the cross-hair's
    // arrows from the router's directions.
    void HideRubberBandLayer();
    void SetCrossHairArrows();
    bool RubbFigurShown() const { return FRubbFigurShown; }
    TRouter* Router() const { return FRouter.get(); }
    void SetRouter(TServicePtr<TRouter> AValue);
    // Erases the router's preview, routes for ACursor with the mouse snap and shows the result.
    bool RouteTo(const T3DLongPoint& ACursor);
    TStringList* CurrentCableWires() const { return FCurrentCableWires.get(); }
    void SetCurrentCableWires(std::unique_ptr<TStringList> AValue);
    TGdrLine* CurrentLine() const { return FCurrentLine.get(); }
    void SetCurrentLine(std::unique_ptr<TGdrLine> AValue);
    TGdrText* CurrentText() const { return FCurrentText.get(); }
    void SetCurrentText(std::unique_ptr<TGdrText> AValue);
    TArc* CurrentArc() const { return FCurrentArc.get(); }
    void SetCurrentArc(std::unique_ptr<TArc> AValue);
    TExtObj* CurrentPicture() const { return FCurrentPicture.get(); }
    void SetCurrentPicture(std::unique_ptr<TExtObj> AValue);
    // The object leaves the window (the page takes it).
    std::unique_ptr<TExtObj> TakeCurrentPicture();
    TSelectArea* CurrentArea() const { return FCurrentArea.get(); }
    void SetCurrentArea(std::unique_ptr<TSelectArea> AValue);
    TSelectArea* CurrentOleArea() const { return FCurrentOleArea.get(); }
    void SetCurrentOleArea(std::unique_ptr<TSelectArea> AValue);
    TGdrLine* MultiPlaceLine() const { return FMultiPlaceLine.get(); }
    void SetMultiPlaceLine(std::unique_ptr<TGdrLine> AValue);
    // The pen, width and style template of new lines; owned for the window's life.
    TGdrLine* LastLineData() const { return FLastLineData.get(); }
    // The line being drawn (not owned); dropped when the project removes it or its page.
    TGdrLine* LastLine() const { return FLastLine; }
    void SetLastLine(TGdrLine* ALine) { FLastLine = ALine; }

    // ---- property links: one of each, owned for the window's life (two line links: the
    // current one and the one taken before a copy)
    TSymbolLink* SymbolLink() const { return FSymbolLink.get(); }
    TConnectionLink* ConnectionLink() const { return FConnectionLink.get(); }
    TSymbTextLink* SymbTextLink() const { return FSymbTextLink.get(); }
    TLineLink* LineLink() const { return FLineLink.get(); }
    TLineLink* LineLinkBeforeCopy() const { return FLineLinkBeforeCopy.get(); }
    TTextLink* TextLink() const { return FTextLink.get(); }
    TArcLink* ArcLink() const { return FArcLink.get(); }
    TDataFieldLink* DataFieldLink() const { return FDataFieldLink.get(); }
    // The window's data-field evaluator (nil while the lists subsystem registered none); the
    // file reader and the page and symbol inserts bind new data fields through it.
    TObject* DataLink() const { return FDataLink.get(); }
    IPageDataLink* PageDataLink() const;

    // ---- selection, undo, routing
    TSelectStatus* SelectStatus() const { return FSelectStatus.get(); }
    TMainUndoList* MainUndoList() const { return FMainUndoList.get(); }
    // The most steps the window's history keeps (the options' undo level).
    void SetUndoDepth(int ADepth);
    // The main window's undo and redo commands follow this window's history.
    void SetUndoControls();
    bool SetUndoMenu(QMenu* AMenu);
    TCommandManager* CommandManager() const { return FCommandManager.get(); }
    bool RubberBand() const { return FRubberBand; }
    void SetRubberBand(bool AValue) { FRubberBand = AValue; }

    // ---- pointer positions and flags
    const TPoint& LastMousePos() const { return FLastMousePos; }
    void SetLastMousePos(const TPoint& AValue) { FLastMousePos = AValue; }
    const T3DLongPoint& LastPointed() const { return FLastPointed; }
    // The text search of the find commands, kept between searches and dialogs.
    TFindTextRec& FindTextRec();
    int FindFoundCount() const;
    void SetLastPointed(const T3DLongPoint& AValue) { FLastPointed = AValue; }
    const T3DLongPoint& RefOrigo() const { return FRefOrigo; }
    bool RefOrigoOn() const { return FRefOrigoOn; }
    TMouseButton LastButton() const { return FLastButton; }
    bool DragEnabled() const { return FDragEnabled; }
    void SetDragEnabled(bool AValue) { FDragEnabled = AValue; }
    bool SweepEnabled() const { return FSweepEnabled; }
    bool FromPickMenu() const { return FFromPickMenu; }
    void SetFromPickMenu(bool AValue) { FFromPickMenu = AValue; }
    bool FromLineCommandWithCopiedSignal() const { return FFromLineCommandWithCopiedSignal; }
    void SetFromLineCommandWithCopiedSignal(bool AValue)
    {
        FFromLineCommandWithCopiedSignal = AValue;
    }
    // The signal the signal marking showed last, proposed again.
    const String& LastShowSignal() const { return FLastShowSignal; }
    void SetLastShowSignal(const String& AValue) { FLastShowSignal = AValue; }
    Cardinal SymbRenameStatus() const { return FSymbRenameStatus; }
    void SetSymbRenameStatus(Cardinal AValue) { FSymbRenameStatus = AValue; }
    Cardinal ReplaceSymbolFlags() const { return FReplaceSymbolFlags; }
    void SetReplaceSymbolFlags(Cardinal AValue) { FReplaceSymbolFlags = AValue; }
    // The reference rename dialog's answer, offered again at the next designation change.
    TRefRenameStatus& RefRenameStatus() { return FRefRenameStatus; }
    TCountMode CountMode() const { return FCountMode; }

    // ---- snap
    const TSnap& MouseSnap() const { return FMouseSnap; }
    Integer CurrentSnap() const { return FCurrentSnap; }
    void SetCurrentSnap(Integer AValue) { FCurrentSnap = AValue; }
    Integer NormalSnap() const { return FNormalSnap; }
    Integer FineSnap() const { return FFineSnap; }
    bool TempSnapChange() const { return FTempSnapChange; }
    void SetTempSnapChange(bool AValue) { FTempSnapChange = AValue; }
    bool OSnapSearch() const { return FOSnapSearch; }
    void SetOSnapSearch(bool AValue);

    // ---- events
    const TDocWinMultiEventLaunchers& EventLaunchers() const { return FEventLaunchers; }
    TNotifyEventMulticast* OnSelectionChangedMC() const { return FOnSelectionChangedMC.get(); }
    TNotifyEventObjMulticast* OnNetChanged() const { return FOnNetChanged.get(); }
    TNotifyEventObjMulticast* OnAvailSymbolsChangedMC() const
    {
        return FOnAvailSymbolsChangedMC.get();
    }
    TNotifyEventMulticast* OnMDIDeactivateMC() const { return FOnMDIDeactivateMC.get(); }
    TNotifyEventMulticast* OnAfterOpenMC() const { return FOnAfterOpenMC.get(); }
    TNotifyEventMulticast* OnMDIActivateMC() const { return FOnMDIActivateMC.get(); }
    TNotifyEventMulticast* OnDrawingChangedMC() const { return FOnDrawingChangedMC.get(); }
    TNotifyEventMulticast* OnCloseMC() const { return FOnCloseMC.get(); }
    TNotifyEventMulticast* OnPageChangedMC() const { return FOnPageChangedMC.get(); }
    TNotifyEventMulticast* OnProgramStateChangedMC() const
    {
        return FOnProgramStateChangedMC.get();
    }

    // ---- state of the window
    bool IsActive() const { return FIsActive; }
    bool Closing() const { return FClosing; }
    void SetClosing(bool AValue) { FClosing = AValue; }
    int WindowNo() const { return FWindowNo; }

    // ---- operations of the window itself
    void FocusWindow();
    // Binds the current page to the drawing context and takes its snap.
    void SetPageGlobals();
    // An empty hint keeps the last non-empty one shown.
    void SetHint(const String& AHint);
    // Once no symbol hangs at the cursor, the status line shows the tool again instead of the
    // placement hint, and the window's hint forgets it (Esc, Undo, the next mouse move).
    void EndPlacementHint();
    // The standard pop-up menu for a right click at AGlobalPos (screen) with AModifiers held.
    void StandardPopup(const QPoint& AGlobalPos, Qt::KeyboardModifiers AModifiers);
    const QPoint& PopupMenuPos() const { return FPopupMenuPos; }
    Qt::KeyboardModifiers PopupModifiers() const { return FPopupModifiers; }
    void SetEditMenu(Cardinal AStatus);
    void UpDateEditMenu();
    // True when every bit of AStatus is set.
    bool TestEditMenuStatus(Cardinal AStatus) const;
    void UpdateMenus();
    void UpdateSpeedBars();
    void UpdateSymbolSpeedBar();
    void UpdateArcSpeedBar();
    void UpdateTextSpeedBar();
    void UpdateAreaSpeedBar();
    void UpdateDesignSpeedBar();
    void UpdateMenusAndSpeedBars();
    void SetRefOrigo(const T3DLongPoint& APoint);
    void ClearRefOrigo();
    void ApplicationIdle();
    void ApplicationIdleOff();
    // New lines are electric.
    bool GetElectric() const;
    void SetLastShowAvail(const String& AName, int AIndex);
    const String& LastShowAvail() const { return FLastShowAvail; }
    int LastShowAvailIndex() const { return FLastShowAvailIndex; }

    // ---- deferred work
    // Queues AProc to run on the main thread, most recently queued first.
    void CallAsync(std::function<void()> AProc);
    void DoAutoShowAvailAsync();
    // Runs the queue now (the handler of the posted message).
    void RunAsyncCalls();
    int PendingAsyncCalls() const { return int(FCallAsyncList.size()); }

    // ---- activation
    void FormActivate();
    void FormDeactivate();
    // MDI activation moved to this window: every other document window fires its deactivate
    // event, then this one its activate event.
    void MDIActivate(const std::vector<TDocWindow*>& AAllWindows);

    // ---- command state and dispatch
    void HandleCommand(TCommFunc AFunc, TMouseButton AButton);
    void HandleCommand(const T3DLongPoint& APoint, TCommFunc AFunc, TMouseButton AButton);
    void ChangeCommand(TKvnCommand ACommand, bool ForceChange);
    void ObjectChangeCommand(TObject* AObject);
    void ClearCommandStatus(TDrawMode DrawMode);
    // True when anything was highlighted before.
    bool ClearSelectStatus(bool ClearMode);
    // The selection's picture of ABox on the clipboard; nothing without a selection.
    void CopyToClipBoard(const TLongBox& ABox);
    // The spacing command of the object handlers (cf_Space), stepping AMode from M_Normal
    // through M_SpaceStart, M_SpaceEnd and M_SpaceNewPos back to M_Normal. AObjects are the
    // objects spaced (the rubber line starts at the first), AKind their kind, APoint the click.
    void ObjectSpace(TCommandMode& AMode, const std::vector<TMainObject*>& AObjects,
                     TSelectObject AKind, const T3DLongPoint& APoint);
    void FreeRubberband();
    void FreeRouter();
    void SetLastLineData();
    void GetLastLineData(Integer AWidth, Integer AColor, Integer AStyle);
    void SetDataButton(QObject* Sender);
    void GetDataButton(QObject* Sender);
    void ToggleDraw();
    void DrawBtnClick();
    // An active drawing operation gets cf_Draw from its handler (the area handler for the area
    // command); answers whether drawing is still active.
    bool EndActiveDraw();
    void EditDrawClick(QObject* Sender);

    // ---- tool handlers
    void FunctionsSymbolsClick(QObject* Sender);
    void FunctionsLinesClick(QObject* Sender);
    void FunctionsTextsClick(QObject* Sender);
    void FunctionsArcsClick(QObject* Sender);
    void FunctionsAreasClick(QObject* Sender);
    void FunctionsStraightLinesClick(QObject* Sender);
    void FunctionsSlopingLinesClick(QObject* Sender);
    void FunctionsCurvedLinesClick(QObject* Sender);
    void FunctionsRectLinesClick(QObject* Sender);
    void FunctionsArcLinesClick(QObject* Sender);
    void FunctionsAngledLinesClick(QObject* Sender);
    void FunctionsExtendLineClick(QObject* Sender);
    void FunctionsFillAreaClick(QObject* Sender);
    void FunctionsFillArcClick(QObject* Sender);
    void FunctionsElectricLinesClick(QObject* Sender);
    void FunctionsJumperLinkClick(QObject* Sender);
    void ActFunctionsWithWireNoExecute(QObject* Sender);
    void FunctionsWithArrowsExecute(QObject* Sender);
    void FunctionsWithIsolationExecute(QObject* Sender);
    void FunctionsRefFrameClick(QObject* Sender);
    void InsertCloudClick(QObject* Sender);
    void FunctionsDataFieldClick(QObject* Sender);
    void FunctionsPictureClick(QObject* Sender);
    void FunctionsObjectClick(QObject* Sender);
    void FunctionsCountUpClick(QObject* Sender);
    void FunctionsCountDownClick(QObject* Sender);
    void FunctionsKeyboardClick(QObject* Sender);
    // The current ground-plane page becomes a new isometric page (the registered routines).
    void FunctionsIsometricClick(QObject* Sender);
    // ---- design check (through DesignCheckServices)
    void FunctionsDesignCheckClick(QObject* Sender);
    // The update of symbols from the component database (DocWindowDatabase.cpp).
    void FunctionsDbUpdateClick(QObject* Sender);
    void FunctionsExchangeArtFieldsClick(QObject* Sender);
    void FunctionsWriteCmdIdsFileClick(QObject* Sender);
    void FunctionsDBMenuClick(QObject* Sender);
    void FunctionsDBArticleClick(QObject* Sender);
    void FunctionsDbTypeClick(QObject* Sender);
    void FunctionsDbInsertClick(QObject* Sender);
    void FunctionsInternalDBClick(QObject* Sender);
    void FunctionsApproveArtClick(QObject* Sender);
    void FunctionsGetAutoComTextsClick(QObject* Sender);
    // Places the current area at the current page's insertion point.
    void InsertionBtnClick(QObject* Sender);
    // The sub-drawing's symbols updated from the database when the settings ask for it
    // ([LastUsed] DaDDBOptions bit 0x8000); AUndo records the changes when given.
    void DBUpdateSubDrawing(TSymbols* ASymbols, bool ANoVarsOnly, TUndoList* AUndo);
    void ActivateDesignCheckWindow(bool ADoUpdate);
    // Makes the online check when missing and gives it the settings' online options.
    void ActivateOnlineDesignCheck();
    // AOptions nil: the settings' online options. Equal options check again only when forced.
    void SetOnlineDesignChecks(const TDesignCheckOptions* AOptions, bool AForceUpdate);
    // Checks everything again while online checking is on, else takes every mark off; repaints.
    void OnlineDesignCheckUpdateAll(QObject* ASender);
    // The pop-up command on a marked object: its kind is no longer checked online.
    void PopupDontShowWarningTypesClick(const TStatusObject* AMarked);
    TOnlineDesignCheck* OnlineDesignCheck() const { return FOnlineDesignCheck.get(); }

    // ---- symbol design
    // AStart: a page for the symbol (AFileName, blank for a new one; AForceLibtype a library
    // type to take instead of the file, LocalLoad from the project) is appended and designed;
    // true when design began. Otherwise design ends after the close query ("#ForceClose" in
    // AForceLibtype skips it) and the project is as it was; true when it ended.
    bool DesignSymbol(bool AStart, const String& AFileName, const String& AForceLibtype,
                      TObject* ADataLink, bool ALocalLoad);
    // Loads AName onto the empty symbol page, or as the current symbol to place in the symbol.
    void GetCurDesignSymbol(const String& AName);
    // The symbol page's texts and reference back at their default places (an empty page).
    void CheckRepositionSymbolTexts();
    // The page being designed; nil outside symbol design.
    TDocPage* DesignPage() const;

    // ---- renaming checks
    // Whether the symbols under AObject follow the reference designation changed from
    // AOldRefID (the registered check); false when the user cancelled. Without the check: true.
    bool CheckChangeSymbolRefIds(TDocPage* APage, TObject* AObject, bool AChangeAll,
                                 TFrameOrPageAction AAction, const TRefIDSyntax& ASyntax,
                                 TUndoList* AUndoList, const TRefIDRec& AOldRefID,
                                 TSymbTextLink* ASymbTextLink);

    // ---- view: painting, zoom and scrolling
    // The drawing area in client pixels (Right and Bottom inclusive): the client rectangle less
    // the page tabs and the chapter tabs.
    void GetWindowRect(TRect& ARect) const;
    // Prepares the drawing context and draws sheet and grid into the back buffer.
    void InitDraw();
    // Draws the whole window into the back buffer; after a scroll by whole pixels it may move
    // the picture it holds instead and draw only what came into view.
    void Draw(bool PaintDraw);
    void DrawPageInBands(TDrawControl* ADCt);
    // Paints that moved the picture instead of drawing all of it (tests count them).
    int ShiftedPaints() const { return FShiftedPaints; }
    // Paints now unless painting is off or the window was resized (then the paint is deferred
    // by one posted message).
    void FormPaint();
    // Gives the back buffer the window's size (a new white one) unless a draw is in hand.
    void FitBackBuffer();
    bool BackBufferFits() const;
    // Remembers the page's zoom and repaints now.
    void Redraw();
    // The picture drawn anew, whole, at the window's next paint: the changes of a run of calls
    // are drawn once.
    void DrawAnewAtNextPaint();
    void FullScreenRedraw();
    void ZoomRedraw();
    // Shows every page once, then the current page again.
    void RedrawAllPages();
    // The path shortened with an ellipsis so that the caption made of ATemplate ("... [%s]") and
    // it stays within 160 characters; the full path when it cannot be.
    void FitPathForCaption(const String& APath, const String& ATemplate, String& AText) const;
    // Repaints now; does nothing while closing or when already repainting.
    void RepaintFormAndCursor(bool DontTouchCursor = false);
    // Sets the zoom window, pushes it on the page's zoom history and repaints.
    void SetZoom(const TLongRect& AZoom);
    // Makes ARect visible with the least change.
    void AdjustZoomToRect(const TLongRect& ARect);
    void ZoomIn();
    void ZoomOut();
    // Moves the zoom window back inside the page; larger than the page on every side it shows
    // the whole page.
    void CheckAndDoZoom();
    void ViewDoZoom();
    void CancelZoom();
    // The two corners of a zoom box.
    void DoViewZoom(const TLongPoint& P1, const TLongPoint& P2);
    void ShowPrevZoom();
    // Scroll by a fraction of the visible width or height; positive goes right or up.
    void HScroll(double StepFactor);
    void VScroll(double StepFactor);
    // A scroll-bar move to APos; answers the position the bar shows afterwards.
    int HScrollBarScroll(int APos);
    int VScrollBarScroll(int APos);
    void UpdateScrollBars();
    // True when the call hid a visible bar.
    bool ShowVScrollBar(bool Value);
    bool ShowHScrollBar(bool Value);
    // With auto-hidden bars: shows each enabled bar while APos (client pixels) lies in its strip
    // and hides it otherwise; true when a bar was hidden (the window repaints).
    bool FollowAutoHiddenScrollBars(const QPoint& APos);
    QScrollBar* HScrollBar() const { return FHScrollBar; }
    QScrollBar* VScrollBar() const { return FVScrollBar; }
    // The wheel: AHandled tells whether the window took the event.
    void FormMouseWheel(int AWheelDelta, Qt::KeyboardModifiers AShift, bool& AHandled);
    // One event of the pinch gesture: its begin flag, location and finger distance.
    void ZoomGesture(bool ABegin, const QPoint& ALocation, int ADistance);
    // Steps the mouse cursor by Count snap steps: 0 left, 1 right, 2 down, 3 up.
    void MoveCursorBySnap(int Direction, int Count);
    // Puts the cursor on the next object of the current command's kind in Direction (as above),
    // the view moved to show it.
    void JumpToNextObject(int Direction);
    // The progress gauge drawn over the window; a maximum of 0 or less draws nothing. The
    // outline moves at most once an interval (50 ms; tests set it), showing the progress
    // reported by then.
    void StartGauge(int AMaxValue);
    void UpdateGauge(int AProgress);
    void EndGauge();
    static void SetGaugeInterval(int AMs);
    // Releases the frame panel over a picture (the registered handler); nothing without one.
    void CheckPicturePanel();
    // The frame panel over pictures: a child widget the picture handler made; nil before.
    QWidget* PicturePanel() const { return FPicturePanel; }
    void SetPicturePanel(QWidget* APanel) { FPicturePanel = APanel; }
    // Paints drawn since the window was made (tests count them).
    int PaintCount() const { return FPaintCount; }
    bool HasDataTags() const { return FHasDataTags; }
    const T3DLongPoint& LastArrowPos() const { return FLastArrowPos; }
    bool ArrowKeys() const { return FArrowKeys; }
    const T3DLongPoint& Last3DMousePos() const { return FLast3DMousePos; }
    void SetLast3DMousePos(const T3DLongPoint& AValue) { FLast3DMousePos = AValue; }

    void ViewZoomClick(QObject* Sender);
    void ViewZoomInClick(QObject* Sender);
    void ViewZoomOutClick(QObject* Sender);
    void ViewZoomPrevClick(QObject* Sender);
    void ViewZoomAllClick(QObject* Sender);
    void ViewUserViewClick(QObject* Sender);
    void ViewHomeClick(QObject* Sender);
    void ViewRedrawClick(QObject* Sender);
    void ViewPrevSelectedZoomClick(QObject* Sender);
    void ViewShowTextsClick(QObject* Sender);
    void ViewScrollLeftClick(QObject* Sender);
    void ViewScrollRightClick(QObject* Sender);
    void ViewScrollUpClick(QObject* Sender);
    void ViewScrollDownClick(QObject* Sender);
    void ViewLeftClick(QObject* Sender);
    void ViewRightClick(QObject* Sender);
    void ViewUpClick(QObject* Sender);
    void ViewDownClick(QObject* Sender);
    void ViewObjLeftClick(QObject* Sender);
    void ViewObjRightClick(QObject* Sender);
    void ViewObjUpClick(QObject* Sender);
    void ViewObjDownClick(QObject* Sender);
    void MarkersOnOff(QObject* Sender);
    void UpdateViewMenu(QObject* Sender);

    // ---- new drawing and pages
    void NewDrawing(bool FirstTime);
    // The property links, made with the window's first drawing.
    void CreateLinks();
    void NewPage(int APageNo, TPageFunction APageFunction);
    // Shows page APageNo (counted from 1; one past the last makes a new page).
    void ChangePage(int APageNo, bool KeepSelection, bool AddToHistory);
    // Settles a pending selection or move before the page (true) or layer (false) changes.
    void HandlePageAndLayShift(bool APageShift);
    // Offers to make ALay (an object's layer found by a click) the active layer; true when the
    // user took it, else ALay becomes -2. The status line shows the active layer either way.
    bool CheckChangeLay(Integer& ALay);
    // Makes ALay the window's and its project's active layer; the layer left stays visible.
    void SetActiveLayer(Byte ALay);
    // The status line shows the active layer and, WithPage, the current page.
    void ShowPageAndLayerStatus(IDocWindowHost& AHost, bool WithPage) const;

    // ---- XY coordinate icon
    TXYico* XYico() const { return FXYico.get(); }
    // The command of the icon: cf_Move starts moving it, cf_Point places it, cf_Change takes
    // the typed origin, cf_Orientate turns it to the next plane.
    void HandleXYicoCommand(const T3DLongPoint& APoint, TCommFunc AFunc);

    // ---- page navigation
    void ViewPrevPageClick(QObject* Sender);
    void ViewNextPageClick(QObject* Sender);
    void ViewSelectPageClick(QObject* Sender);
    void ViewGotoPageClick(QObject* Sender);
    // Shows the page of that number; an unknown number is reported and false.
    bool PageNumberGotoPage(const String& APageNumber);
    void ViewPrevSelectedPageClick(QObject* Sender);
    void ViewHistoryBackClick(QObject* Sender);
    void ViewHistoryForwardClick(QObject* Sender);
    // Fills the history drop-down and pops it up under its button when it has items.
    void ViewHistorySelectClick(QObject* Sender);
    // Goes back to history entry AIndex without recording.
    void PageHistoryMenuClick(int AIndex);
    QMenu* PageHistoryMenu() const { return FPageHistoryMenu; }
    void OpenCloseChapterClick(QObject* Sender);
    void OpenCloseAllChaptersClick(QObject* Sender);

    // ---- page tabs
    void UpdatePageTabset();
    void SetPageTabsVisible();
    void SetDividerTabsVisible();
    TKvnTabSet* PageTabSet() const { return FPageTabSet; }
    TKvnTabSet* DividerTabs() const { return FDividerTabs; }
    QWidget* PageTabsPanel() const { return FPageTabsPanel; }
    // The page (zero-based) a tab stands for; -1 when none.
    int PageOfPageTab(int ATab) const;
    int PageOfDividerTab(int ATab) const;
    void PageTabSetTabClick(int ATab, int AHitX);
    void PageTabSetTabDblClick(int ATab, int AHitX);
    void PageTabsetMeasureTab(int ATab, int& AWidth);
    void PageTabsetDrawTab(QPainter& APainter, const QRect& ARect, int ATab, bool ASelected);
    // The right button makes the tab's page current and remembers the tab for the pop-up menu.
    void PageTabsetRightClick(int ATab);
    // The hint of the tab under the mouse; -1 clears it.
    void PageTabsetHoverTab(int ATab);
    int LastSelectedPageTab() const { return FLastSelectedPageTab; }
    // Whether a page-tab drop of ASource on tab ATab (past the last for a copy) is taken, and
    // the target page; a copy when ACopy.
    bool PageTabDropTarget(int ASource, int ATab, bool ACopy, int& ATarget) const;
    // A drop within this window: moves, or copies after the user confirmed.
    void PageTabsetDrop(int ASource, int ATarget, bool ACopy);
    void DividerTabsTabClick(int ATab);
    void DividerTabsTabDblClick(int ATab);
    QMenu* PagesPopupMenu() const { return FPagesPopupMenu; }
    // Sets the captions and states of the pages pop-up menu for the last right-clicked tab.
    void PagesPopupMenuPopup();

    // ---- files: open, save, save as (the exports too)
    // Loads the file into the window's drawing; false when it was not loaded (the main window
    // then closes the window).
    bool OpenFile(const String& AFileName, TLoadSaveFile AFileType);
    // Saves in place; the result is the drawing's Saved.
    void FileSave(TLoadSaveFile AFileType);
    // A new name and kind; AFileName given saves without the dialog.
    void FileSaveAs(TLoadSaveFile AFileType, const String& AFileName, bool ASilent);
    // Save in place or ask for a name, as the drawing and its lock say.
    void FileSaveClick(TLoadSaveFile AFileType);
    void UpdateFileName(const String& ANewName);
    // The result of the last export through FileSaveAs (PDF, DWG, DXF).
    bool LastExportResult() const { return FLastExportResult; }
    bool FileSaveBlockedFlag() const { return FFileSaveBlocked; }
    void SetFileSaveBlocked(bool AValue) { FFileSaveBlocked = AValue; }
    void SetFilePrintBlocked(bool AValue) { FFilePrintBlocked = AValue; }
    bool FilePrintBlockedFlag() const { return FFilePrintBlocked; }
    // The text stamped on every printout of this window while it is not empty.
    const String& ForcePrintText() const { return FForcePrintText; }
    void SetForcePrintText(const String& AText) { FForcePrintText = AText; }
    // The lock file this window wrote (or took over) for AFileName; it removes that file when
    // it closes, while the lock is still its own.
    void TakeOverLock(const String& AFileName);
    const String& OwnLockFile() const { return FOwnLockFile; }
    void ReleaseOwnLock();

    // ---- change tracking, auto-save, closing, mailing, printing
    // After every change of the drawing.
    void FileHasChanged();
    void CheckPassWordWarning();
    void CheckRevisionState();
    // True when editing protected content may go on (the save password given).
    bool CheckSavePassword(bool ASetKnown, bool ASilent);
    void DoAutoSave();
    // The recovery copy of a changed project from the fatal-signal handler: no message, no
    // gauge of the window, whatever the error state.
    void RescueRecoveryCopy();
    // Unsaved work without a recovery copy of its present state.
    bool ChangedSinceRecoveryCopy() const;
    // The recovery copy this window writes: the copy its work came from, else the first copy of
    // its project's name that no other open window holds; kept while the project keeps its name.
    String OwnRecoveryFile();
    bool AutoSaved() const { return FAutoSaved; }
    const String& RecoveryFile() const { return FRecoveryFile; }
    const String& RecoveredCopy() const { return FRecoveredCopy; }
    int AutoSaveCount() const { return FAutoSaveCount; }
    bool RequestAutoSavePending() const { return FRequestAutoSave; }
    bool CanAutoSave() const { return FCanAutoSave; }
    // Off while an export works under another file name.
    void SetCanAutoSave(bool AValue) { FCanAutoSave = AValue; }
    TDateTime LastSaveTime() const { return FLastSaveTime; }
    void SetLastSaveTime(TDateTime AValue) { FLastSaveTime = AValue; }
    // Whether the window may close (asks about unsaved changes).
    bool CloseQuery();
    void FileSendToClick(QObject* Sender);
    // The running mail program of the last send-to; null before.
    QProcess* MailProcess() const { return FMailProcess; }
    void OpenPrinterDialog(int AFunction);
    void PrintAllClick();
    void PrintPageClick();
    void PrintSetupClick();

    // ---- mouse and keyboard input, the cursor layer (cross-hair, area box, search highlight)
    // Draws (ch_On), erases (ch_Off) or moves (ch_Normal) the cursor layer; AResult is the point
    // the rubber band snapped to (A3DPoint without one).
    void HandleCrossHair(const TPoint& APoint, const T3DLongPoint& A3DPoint, T3DLongPoint& AResult,
                         TCrshrFunction CHFunc);
    void HandleCrossHair(TCrshrFunction CHFunc);
    void SetCrossHair(bool LeaveOff);
    void SetCrossColor();
    TCrshrFunction CrossHairState() const { return CrossHairSt; }
    // The cross-hair itself is on the screen now.
    bool CrossHairDrawn() const;
    bool AreaBoxOn() const { return FAreaBoxOn; }
    bool AreaBoxValid() const { return FAreaBoxValid; }
    void MoveCrossHair(const T3DLongPoint& APos);
    void SetNormalCursor();
    void SetPanningCursor(bool AOn);
    void FormMouseDown(TMouseButton AButton, Qt::KeyboardModifiers AShift, int X, int Y);
    // AButtons: the buttons held during the move.
    void FormMouseMove(Qt::KeyboardModifiers AShift, Qt::MouseButtons AButtons, int X, int Y);
    void FormMouseUp(TMouseButton AButton, Qt::KeyboardModifiers AShift, int X, int Y);
    void FormClick();
    // From a left press to its release: what the press and the click draw into the back buffer
    // and what the drawing was at the press, so that a click that changed nothing of the drawing
    // shows only what it drew instead of the page drawn again.
    struct TClickWatch;
    // What the back buffer shows after a paint, for a scroll that moves it (KeptPicture.h).
    struct TKeptPicture;
    void StartClickWatch();
    void EndClickWatch();
    void ShowClick();
    void FormDblClick(Qt::KeyboardModifiers AShift);
    void FormMouseEnter();
    void FormMouseLeave();
    void FormKeyDown(int AKey, Qt::KeyboardModifiers AShift);
    void FormKeyUp(int AKey, Qt::KeyboardModifiers AShift);
    // Enter (13), Ctrl+Enter (10) and Space (32).
    void FormKeyPress(int AChar, Qt::KeyboardModifiers AShift);
    // Ends the current operation (Escape).
    void ESCPressed();
    // The Esc key: ESCPressed, or, while a command handler of the window runs (a dialog of it
    // processes input), once the handler has returned.
    void EscapeKey();
    // A command handler of the window runs; nested calls count. Input that arrives meanwhile
    // must not start another operation inside it.
    bool InCommandHandler() const { return FHandlerDepth > 0; }
    // Mouse input is ignored: a guarded message pump or a command handler of the window runs.
    bool InputHeld() const;
    void EnterCommandHandler() { ++FHandlerDepth; }
    void LeaveCommandHandler();
    // A file dropped from the program's browser: a project (AProject) or a sub-drawing.
    void DropPlace(const String& AFileName, bool AProject);
    bool LButtonDown() const { return FLButtonDown; }
    bool DragActive() const { return FDragActive; }
    bool SweepActive() const { return FSweepActive; }
    bool DblClkActive() const { return FDblClkActive; }
    bool UseSymbolObjectSnap() const { return FUseSymbolObjectSnap; }
    void SetLButtonDown(bool AValue) { FLButtonDown = AValue; }
    void SetSweepEnabled(bool AValue) { FSweepEnabled = AValue; }
    // The keys held at the last mouse-down (left or right button).
    bool LAltPressed() const { return FmbLAltPressed; }
    bool LCtrlPressed() const { return FmbLCtrlPressed; }
    bool LShiftPressed() const { return FmbLShiftPressed; }
    bool RCtrlPressed() const { return FmbRCtrlPressed; }
    // Records the keys held with the button, as a mouse-down does.
    void SetMouseKeys(TMouseButton AButton, Qt::KeyboardModifiers AShift);
    // The pop-up's new anchor point: the next click inside the highlighted area gives it, then
    // the area moves or is copied from there.
    bool SelectAnkerPointAndMove() const { return FSelectAnkerPointAndMove; }
    void SetSelectAnkerPointAndMove(bool AValue) { FSelectAnkerPointAndMove = AValue; }
    bool SelectAnkerPointAndCopy() const { return FSelectAnkerPointAndCopy; }
    void SetSelectAnkerPointAndCopy(bool AValue) { FSelectAnkerPointAndCopy = AValue; }
    // The two reference points of a scale by reference distance.
    T3DLongPoint RefScaleP1, RefScaleP2;
    // Puts the mouse cursor on a drawing point.
    void MoveCursorTo(const T3DLongPoint& APoint) { MoveCursor(APoint); }

    // ---- point input
    // A click or a typed point: converted, object-snapped, recorded and handed on by the
    // pointer mode.
    void HandlePointInput(int X, int Y, TMouseButton AButton, bool InternalUnits,
                          bool DocumentPoint, Integer Z = 0);
    // Step adds 90 degrees; otherwise the angle of the main window's angle box is taken.
    void RotateCurrentObject(bool Step);
    // On the first move with the left button held (ButtonHeld) and at its release.
    void HandleDragAndSweep(bool ButtonHeld, const T3DLongPoint& APoint, const TPoint& AScreen);
    void ExecuteOsnap(T3DLongPoint& APoint) const;
    const T3DLongPoint& LastClickPos() const { return FLastClickPos; }
    const TLongPoint& AreaBoxLL() const { return FAreaBoxLL; }
    const T3DLongPoint& SweepStartPos() const { return FSweepStartPos; }
    // The project names after current paths and the page shown is a normal schematic page with a
    // page reference.
    bool CurPageCurrentPathNaming() const;
    void SetSweepStartPos(const T3DLongPoint& APos) { FSweepStartPos = APos; }

    // ---- magnetic placement and snapping
    // Whether magnetic placement applies now.
    bool DoMagneticSnap() const;
    // Pulls APlace against the neighbour (or, with Shift, into the grey area) it is near.
    void ReturnXYCordinatesToMagneticPlacement(T3DLongPoint& APlace, bool IsShiftPressed,
                                               String& ASymbolName, bool& AFoundSymbol);
    void SetSnap(bool SetSnapToOne);
    void FunctionsNormalSnapClick(QObject* Sender);
    void FunctionsSnapInObjectsClick(QObject* Sender);
    bool InMagneticArea() const { return FInMagneticArea; }
    const T3DLongPoint& RemPoint() const { return FRemPoint; }
    const T3DLongPoint& CorrectingPosition() const { return FCorrectingPosition; }
    // The hint texts of a symbol (and its pin) and of a line; empty when there is nothing to say.
    String GetSymbolHint(const TGdrSymbol* ASymbol, const TConnection* AConnection,
                         bool APdfOutput) const;
    String GetLineHint(const TGdrLine* ALine) const;
    // Process-wide, off at start: the object group of a hinted object, a line's data fields.
    static bool ObjectGroupHints();
    static void SetObjectGroupHints(bool AOn);
    static bool DataFieldHints();
    static void SetDataFieldHints(bool AOn);
    // A click on a linked data field of a head symbol or a page header follows the link; true
    // when there was one.
    bool CheckDataFieldLinkHit(const T3DLongPoint& APos);
    // A click on a cross reference goes to the referenced object; true when one was hit. Without
    // ASymbol the reference is searched at APos on the current page; the other arguments are a
    // reference the caller found already.
    bool CheckReferenceHit(const T3DLongPoint& APos, TGdrSymbol* ASymbol = nullptr,
                           bool OrInUsed = false, TObject* RefObj = nullptr,
                           TObject* RefPage = nullptr);
    // The library type of a symbol file (a "#" name: the project's type of that name); the
    // symbol cache is bypassed while the file is read. Nil for a blank name or a failed load.
    TGdrLibType* LoadLibType(const String& ASymbolFile);
    // LoadLibType with the reader's messages off (ASilent) or another definition file.
    TGdrLibType* LoadLibTypeWith(const String& ASymbolFile, bool ASilent, const String& AAltDef);
    // The full name of the first symbol of the page whose box holds ARect; empty when none.
    String FindSymbolNameAtRect(const TLongRect& ARect) const;

    // ---- the current symbol (DocWindowSymbols.cpp). X, Y: screen position of a pick window,
    // X -1 for none.
    // A new symbol of the file's type (a project type first while a project symbol is edited).
    TGdrSymbol* LoadSymbol(const String& ASymbolFile, bool DataBaseLoad);
    // The same with the reader's messages off (ASilent) or another definition file.
    TGdrSymbol* LoadSymbolWith(const String& ASymbolFile, bool DataBaseLoad, bool ASilent,
                               const String& AAltDef);
    // A new symbol of APointer, whose type the project then holds (a copy FromAMenu).
    TGdrSymbol* GetSymbol(const String& AName, TGdrLibType* APointer, bool DataBaseLoad,
                          bool FromAMenu);
    void GetCurSymbol(const String& AName, TGdrLibType* APointer, const String& ASubName,
                      bool DataBaseLoad, bool FromAMenu, TRefType ARefType,
                      TSymbolType ASymbolType2, TSymbolType ASymbolType1, Integer AState);
    void SelectCurSymbol(int X, int Y, bool FreeAPointer, bool SetpinNames, bool DataBaseLoad,
                         Integer AState, TGdrLibType* APointer, const String& AName);
    bool FileNameGetSymbol(const String& AFileName);
    void GetPickMenuSymbol(int X, int Y, bool DataBaseLoaded, bool DB_Multi, Integer AState,
                           TGdrLibType* SelectedLibType);
    void GetPickMenuLine();
    void GetPickMenuText();
    void GetPickMenuArc();
    void DoDBPickMenuPick(int AIndex);
    void DoDBPickMenuPick2(int AIndex);
    void DoDBPickMenuPickAvail(int AIndex);
    bool AccessDataBase(bool FindOpen);
    bool GetAddOn(TGdrSymbol* ASymbol);
    bool GetLoadListWinSymbol(const String& AName, const String& AArticle, const String& AFunction,
                              const String& AType);
    bool GetLoadListWinMechSymbol(std::unique_ptr<TGdrSymbol> ASymbol);
    void CheckNamePreChar(TGdrSymbol* S) const;
    int DoShowAvailable(TGdrSymbol* ASymbol, const String& AName, bool DoSetFocus, int AIndex);
    void ShowPickMenu(bool ShowIt);
    T3DLongPoint GetOrigo() const;
    // The drawing's branch symbol; false (mounting mode off, message 192) when it cannot load.
    bool LoadBranchSymbol();
    // The router follows the current symbol from the last mouse position (RouterOn).
    void ArmRouter();
    // Where the attached symbol came from and how the last copy was made.
    bool IsCopy() const { return FIsCopy; }
    void SetIsCopy(bool AValue) { FIsCopy = AValue; }
    bool LastCopyWasIdenticalCopy() const { return FLastCopyWasIdenticalCopy; }
    void SetLastCopyWasIdenticalCopy(bool AValue) { FLastCopyWasIdenticalCopy = AValue; }
    bool FromCompList() const { return FFromCompList; }
    void SetFromCompList(bool AValue) { FFromCompList = AValue; }
    // Set by the component list window before it inserts a sub-drawing section: the next
    // placement matches its symbols with that section's symbols on the list's page by name.
    bool CompNamesFromListWindow() const { return FCompNamesFromListWindow; }
    void SetCompNamesFromListWindow(bool AValue) { FCompNamesFromListWindow = AValue; }
    TDocPage* PagePointerFromListWindow() const { return FPagePointerFromListWindow; }
    void SetPagePointerFromListWindow(TDocPage* AValue) { FPagePointerFromListWindow = AValue; }
    Integer SectionPointerFromListWindow() const { return FSectionPointerFromListWindow; }
    void SetSectionPointerFromListWindow(Integer AValue) { FSectionPointerFromListWindow = AValue; }
    // The section link number a loaded sub-drawing takes.
    Integer SecLinkNo() const { return FSecLinkNo; }
    void SetSecLinkNo(Integer AValue) { FSecLinkNo = AValue; }
    // No automatic insertion on the page's insertion rail.
    bool ManualPlacement() const { return FManualPlacement; }
    void SetManualPlacement(bool AValue) { FManualPlacement = AValue; }
    bool KeepCableDirection() const { return FKeepCableDirection; }
    void SetKeepCableDirection(bool AValue) { FKeepCableDirection = AValue; }
    // Where symbol object snap puts the attached symbol.
    const T3DLongPoint& SymbolSnapOveridePoint() const { return FSymbolSnapOveridePoint; }
    void SetSymbolSnapOveridePoint(const T3DLongPoint& AValue) { FSymbolSnapOveridePoint = AValue; }
    // A line drawn next starts at the signal placed last (or at a cable's screen pin).
    struct THitLinesStart {
        bool StartAtSignal = false;
        TGdrSymbol* SignalSymbol = nullptr;
        bool StartAtCableScreen = false;
    };
    const THitLinesStart& HitLines() const { return FHitLines; }
    void SetHitLines(const THitLinesStart& AValue) { FHitLines = AValue; }
    // The snap changed for a moment (Shift) goes back.
    void RestoreSnap();
    Integer NewGroupIndex() const { return FNewGroupIndex; }
    void SetNewGroupIndex(Integer AValue) { FNewGroupIndex = AValue; }
    bool FromPlaceAccessory() const { return FFromPlaceAccessory; }
    void SetFromPlaceAccessory(bool AValue) { FFromPlaceAccessory = AValue; }
    const String& LastKeyBordSymbol() const { return FLastKeyBordSymbol; }
    void SetLastKeyBordSymbol(const String& AValue) { FLastKeyBordSymbol = AValue.left(254); }
    Byte LastPotUpperLower() const { return FLastPotUpperLower; }
    void SetLastPotUpperLower(Byte AValue) { FLastPotUpperLower = AValue; }
    TWindowSignalData& SignalData();
    // A project symbol being edited in design mode: symbol loads take the project's types.
    bool EditingFromProject() const { return FEditingFromProject; }
    const String& EditFromProjectName() const { return FEditFromProjectName; }
    TGdrSymbol* EditFromProjectSymbol() const { return FEditFromProjectSymbol; }
    void SetEditFromProject(bool AEditing, const String& AName, TGdrSymbol* ASymbol);
    void SetEditFromProjectSymbol(TGdrSymbol* ASymbol) { FEditFromProjectSymbol = ASymbol; }
    void SetInDesignSymbol(bool AValue) { FInDesignSymbol = AValue; }

    // ---- IDocumentWindow
    // Switches the search off; it keeps its parameters.
    void StopSearchThread() override;
    void RestoreSearchThread(bool AShowObjects) override;
    void SetShowObjects() override;
    void CheckAutoSave() override;
    void CheckNotSavedWarning(bool AForce) override;
    bool DoIdleSearch(bool AFlag) override;

    // ---- the search for the object under the cursor
    TSearchThread* SearchThread() const { return FSearchThread.get(); }
    TSearchData* SearchData() const { return FSearchData.get(); }
    const TSearchResult& LastSearchResult() const { return FLastSearchResult; }
    // The kinds searched: all with the main window's automatic command change, else the
    // current command and data fields.
    TSearchSet WindowSearchSet() const;
    // A search with the window's parameters at APos (one is started when none runs).
    void StartWindowSearch(bool ASwitchedOn, const T3DLongPoint& APos);
    // The search's result callback: copies the result and posts the redraw of the search data.
    void SearchThreadHighLight();
    // The objects found may be gone (an undo, a page removed): the last result and the search
    // graphics are forgotten without drawing.
    void ForgetSearchResults();
    bool RouterCrossHairActive() const override;
    void RedrawRouterCrossHair() override;
    int CursorIndex() const override { return FCursorIndex; }
    void SetCursorIndex(int AIndex) override;
    int DocumentKind() const override { return int(FProjectType); }
    bool MagneticOn() const override { return FMagneticFunctionIsEnabled; }
    void SetMagneticFunctionIsEnabled(bool AValue) { FMagneticFunctionIsEnabled = AValue; }
    void SetKeepEditFromProjectSymbol(bool AKeep) override { FKeepEditFromProjectSymbol = AKeep; }
    void SetBackColor(TColor AColor) override;
    bool GotoObject(TObject* AObject, int APageNo, bool Safe, bool Select,
                    bool KeepSelection) override;

protected:
    bool event(QEvent* AEvent) override;
    // FormCloseQuery and FormClose.
    void closeEvent(QCloseEvent* AEvent) override;
    void paintEvent(QPaintEvent* AEvent) override;
    void contextMenuEvent(QContextMenuEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void wheelEvent(QWheelEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
    void enterEvent(QEnterEvent* AEvent) override;
    void leaveEvent(QEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void keyReleaseEvent(QKeyEvent* AEvent) override;
    void dragEnterEvent(QDragEnterEvent* AEvent) override;
    void dropEvent(QDropEvent* AEvent) override;
    // Right clicks, hints and dragging of the page tabs.
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    // The recovery copies this window holds against the other windows' (DocWindowChanges.cpp).
    void ClaimRecoveryFile(const String& AName);
    void ReleaseRecoveryFile(const String& AName);
    void ReleaseRecoveryFiles();
    // The paint in its parts (DocWindowView.cpp): the context set for the view, then sheet and
    // grid drawn.
    void InitView();
    void DrawBackground();
    // The kept picture when this paint may move it, its cursor layer taken off; else nil.
    std::unique_ptr<TKeptPicture> TakeKeptPicture();
    // The cross-hair and zoom box drawn over again in exclusive or, so the picture is as the
    // paint left it; false when the layer holds parts other libraries drew.
    bool EraseCursorLayerExactly();
    // The pixels the kept picture moves by in the view now set, if it may move at all.
    bool KeptShift(const TKeptPicture& AKept, QPoint& AShift) const;
    // Moves the picture in the drawing area; answers what must be drawn again.
    QRegion ShiftKeptPicture(const TKeptPicture& AKept, const QPoint& AShift);
    // ADraw once for each rectangle of ARegion, the context drawing on a canvas of that
    // rectangle only.
    void DrawInAreas(const QRegion& ARegion, const std::function<void()>& ADraw);
    // The page's objects in the tiles of the grid of the edges (the first row or column of each,
    // then one past the last): those in AOnly, or all of them (then on the band pool).
    void DrawPageInTiles(TDrawControl* ADCt, std::vector<Integer> ARowEdges,
                         std::vector<Integer> AColEdges, const QRegion* AOnly);
    // The edges of the window's grid of tiles over the back buffer.
    void TileEdges(std::vector<Integer>& ARowEdges, std::vector<Integer>& AColEdges) const;
    bool FileSaveBlocked();
    // The symbol tool with the article or type look-up (cf_Article, cf_Type).
    void DatabaseSymbolCommand(TCommFunc AFunc);
    // A contact of ACoil's contact list that is not placed yet becomes the symbol to place, or
    // its or alternatives are offered.
    void PlaceContactReference(TGdrSymbol* ACoil, TRefContactObj* AContact, bool OrInUsed);
    void HighlightSignalNet(TGdrSymbol* ASignal);
    // The database and list updates the project asks for before a save; false on Cancel.
    bool UpdateBeforeSave();
    void AfterSavedAs(TLoadSaveFile AFileType, const String& AOldName);
    static bool ProjectFileBusy();
    void FormCreate();
    void FormDestroy();
    // Runs one numbered destruction step; a failure is recorded and the next steps still run.
    void DestroyStep(int AStep, const std::function<void()>& AAction);
    TDocHandlerKind* HandlerOf(TKvnCommand ACommand, TDocHandlerKind& AKind) const;
    void RedrawCurrentFigure();
    // The Ctrl rule of the tool handlers.
    void ToolCommand(TKvnCommand ACommand);
    // The status line's tool and drawing state, after a tool's command.
    void ShowToolState();
    // A symbol hangs at the cursor: a new one to place, or one being moved.
    bool PlacingSymbol() const;
    // The common end of the line-mode handlers.
    void EndLineModeHandler();
    void LineModeCommand(TLineMode AMode, bool AlwaysClear);
    void RefFrameOrCloud(TCommFunc AFunc);
    bool LineWithPointsBeingDrawn() const;
    // The cursor layer is gone with a fresh paint of the back buffer: its parts count as off.
    void ForgetCursorLayer();
    void DrawAreaBox(const TPoint& AEnd);
    // The pixels DrawAreaBox sets for AEnd.
    QRegion AreaBoxPixels(const TPoint& AEnd) const;
    TSearchHintControl SearchHintControl();
    void FeedSearch(Qt::KeyboardModifiers AShift);
    void TakeObjectSnap();
    void DispatchMode(const T3DLongPoint& APoint, const TLongPoint& A2DPoint, TMouseButton AButton);
    void HandleMeasureCommand(const T3DLongPoint& APoint, TCommFunc AFunc, TMouseButton AButton);
    void PostMessage(TDocWindowMessage AMessage);
    // Message 0x80C9: the drawn search result is erased and the new one drawn.
    void RedrawSearchResult();
    void PageRemoved(TObject* ASender, TEventInfo* AInfo);
    void ForgetPage(TDocPage* APage);
    void LineRemoved(TObject* ASender, TEventInfo* AInfo);
    void BindDrawingEvents(bool ABind);
    // Takes the contact-reference data out of force when it is this window's project's.
    void ReleaseContactRef();
    void CreatePageTabs();
    // Places the tab strips and the scroll bars; a page strip that grew shows earlier tabs.
    void LayoutChildren();
    // The page tab strip as it is now, for the fitting rules.
    TPageTabStrip PageTabStrip() const;
    // Shows APage with the page index reset first, so the change always runs.
    void ShowPage(const TDocPage* APage, bool AddToHistory);
    int PageIndexOf(const TDocPage* APage) const;
    bool ViewerMode() const;
    // The page's reference designation as the window writes it; empty without one.
    String PageRefText(const TDocPage& APage) const;
    bool DividerShowsClosed(int APage) const;
    // The current page's origin becomes the icon's position.
    void SetOriginFromIcon();
    bool Allowed(int ACmdId, QObject* Sender) const;
    void CreateScrollBars();
    void ScrollView(bool AHorizontal, double StepFactor);
    void FormResize();
    // The synchronous repaint: the back buffer is drawn and copied to the screen at once.
    void RepaintNow();
    // The zoom window as the user last set it, in 64 bits; the view is written back checked.
    void SetCurZoomChecked(Int64 ATop, Int64 ALeft, Int64 ABottom, Int64 ARight);
    bool GetCursorInWindow(TPoint& APos) const;
    // APos (client pixels) lies in the drawing area.
    bool InDrawingArea(const TPoint& APos) const;
    void MoveCursor(const T3DLongPoint& APoint);
    // A keyboard step or jump ends here: the cursor goes to APoint when it lies in the drawing
    // area.
    void PlaceArrowCursor(const T3DLongPoint& APoint);
    // The coordinate normal to the icon's plane, as the screen conversions take it.
    Integer PlaneNormalCoordinate() const;
    void GaugeDraw(int AProgress);
    void SetTextOptions(bool SetOn);
    // The user view of the current page's size, divided by the page scale; false without one.
    bool UserViewOfPage(TLongRect& AView) const;

    // project and page
    std::unique_ptr<TDrawing> FDrawing;
    TDocPage* FCurPage = nullptr;
    TDocPage* FPrevSelectedPage = nullptr;
    int FLastPageNo = 0;
    int FLastSelectedPageTab = 0;
    // the tab strips and their pages (zero-based indexes into the page list)
    QWidget* FPageTabsPanel = nullptr;
    QToolButton* FHistoryBackBtn = nullptr;
    QToolButton* FHistorySelectBtn = nullptr;
    QToolButton* FHistoryForwardBtn = nullptr;
    TKvnTabSet* FPageTabSet = nullptr;
    TKvnTabSet* FDividerTabs = nullptr;
    QMenu* FPageHistoryMenu = nullptr;
    QMenu* FPagesPopupMenu = nullptr;
    std::vector<int> FPageTabPages;
    std::vector<int> FDividerTabPages;
    int FHoverTab = -1;
    QPoint FDragStart;
    std::unique_ptr<TPageHistory> FPageHistory;
    bool FMultiPage = true;
    TLoadSaveFile FProjectType = ls_Project;
    String FFilePath;
    String FPrjName;
    bool FDrawingLoaded = false;
    TFileLockType FLockedStatus = fl_None;
    bool FPrjIsSaved = true;
    bool FPrjIsNewFile = true;
    bool FPrjDisplayMarker = true;
    bool FPrjAskForSymbolName = false;
    bool FPrjAlignGrid = false;
    bool FPrjGridOnLists = false;
    bool FPrjELectricLines = false;
    Integer FPrjDIAFineSnap = 0;
    Integer FPrjGRPFineSnap = 0;

    // drawing context and view
    std::unique_ptr<TBitmap> FBackBuffer;
    std::unique_ptr<TDrawControl> FDrawControl;
    int FPageTileRows = 1;
    int FPageTileCols = 1;
    // The bands' renderers of the stroke font, kept from paint to paint for their caches.
    std::vector<std::unique_ptr<TTextFont>> FBandFonts;
    std::unique_ptr<TXYico> FXYico;
    TRect FWindowRect{};
    bool FFullScreen = true;
    bool FLastRedrawFullScreen = true;
    bool FCreateUserView = false;
    bool FPaintEnabled = true;
    bool FRepaintInProcess = false;
    bool FFormActivationInProcess = false;
    bool FDrawingNeedToBeRePainted = false;
    bool FCHOff = true;
    // The pointer went out of the window: the cross-hair waits for it to come back.
    bool FPointerOutside = false;
    TCrshrFunction CrossHairSt = ch_Off;
    int FDragginCursorOn = 2;
    int FDragginCursorOff = 1;
    int FGaugeProgress = 0;
    // The progress the outline in the back buffer shows.
    int FGaugeShown = 0;
    int FGaugeMaxValue = 0;
    QElapsedTimer FGaugeClock;
    bool FGaugePainting = false;
    bool FResized = false;
    bool FFormPaintInProcess = false;
    bool FBufferStale = true;
    bool FHasDataTags = false;
    int FPaintCount = 0;
    bool FFirstPageShown = false;
    QScrollBar* FHScrollBar = nullptr;
    QScrollBar* FVScrollBar = nullptr;
    // the pinch gesture
    QPoint gsPoint1;
    QPoint gspoint2;
    int gsDistance = 0;
    int FCursorIndex = 0;

    // command state
    TKvnCommand FCurCommand = c_None;
    TKvnCommand FOldCommand = c_None;
    TKvnCommand FAutoCommand = c_None;
    TCommandMode FCommandMode = M_Normal;
    TCommandMode FOldCommandMode = M_Normal;
    TLineMode FLineMode = lm_Straight;
    TLineMode FLastLineMode = lm_Straight;
    TAreaMode FAreaMode = am_LeftLow;
    bool FDrawActive = false;
    TCommFunc FLastCommFunc = cf_Undef;
    TSymbolMode FSymbolMode = sm_Normal;
    bool FInDesignSymbol = false;
    int FLastHeightCoteValue = -1;
    bool FInDesignFont = false;
    Cardinal FEditMenuStatus = 0;
    bool FElectricLines = false;
    bool FElineWasChecked = false;
    bool FELineWasEnabled = false;
    bool FEleclineNoDisconnect = false;
    QPoint FPopupMenuPos;
    Qt::KeyboardModifiers FPopupModifiers;
    String FHint;
    String FLastHint;
    bool FPlacementHintShown = false;
    bool FInsertCloud = false;

    // objects under construction
    std::unique_ptr<TGdrSymbol> FCurrentSymbol;
    std::unique_ptr<TGdrSymbol> FRubbSymbol;
    std::unique_ptr<TConnection> FCurrentConn;
    std::unique_ptr<TStringList> FCurrentCableWires;
    TServicePtr<TRubbFigur> FRubbFigur;
    bool FRubbFigurShown = false;
    T3DLongPoint FRubbFigurAt{};
    bool FRubbFigurObjectSnap = false;
    TServicePtr<TRouter> FRouter;
    TServicePtr<TOnlineDesignCheck> FOnlineDesignCheck;
    std::unique_ptr<TGdrLine> FCurrentLine;
    std::unique_ptr<TGdrText> FCurrentText;
    std::unique_ptr<TArc> FCurrentArc;
    std::unique_ptr<TExtObj> FCurrentPicture;
    std::unique_ptr<TSelectArea> FCurrentArea;
    std::unique_ptr<TSelectArea> FCurrentOleArea;
    std::unique_ptr<TGdrLine> FMultiPlaceLine;
    std::unique_ptr<TGdrLine> FLastLineData;
    std::unique_ptr<TSymbolLink> FSymbolLink;
    std::unique_ptr<TConnectionLink> FConnectionLink;
    std::unique_ptr<TSymbTextLink> FSymbTextLink;
    std::unique_ptr<TLineLink> FLineLink;
    std::unique_ptr<TLineLink> FLineLinkBeforeCopy;
    std::unique_ptr<TTextLink> FTextLink;
    std::unique_ptr<TArcLink> FArcLink;
    std::unique_ptr<TDataFieldLink> FDataFieldLink;
    TServicePtr<TObject> FDataLink;
    TGdrLine* FLastLine = nullptr;

    // selection, undo, routing (objects of later subsystems)
    TServicePtr<TSelectStatus> FSelectStatus;
    std::unique_ptr<TSearchThread> FSearchThread;
    std::unique_ptr<TSearchData> FSearchData;
    TSearchResult FLastSearchResult;
    // A failed search is shown once per window (and logged every time).
    bool FSearchErrorShown = false;
    TServicePtr<TMainUndoList> FMainUndoList;
    TServicePtr<TCommandManager> FCommandManager;
    bool FRubberBand = false;
    bool FQueryDirection = false;
    bool FInvertedAngleLine = false;
    bool FAreaBoxValid = false;
    TLongBox FAreaBox{};
    bool FAreaBoxOn = false;
    TLongPoint FAreaBoxLL{};
    bool FAreaBoxWanted = false;
    bool FRubberBandOn = false;
    bool FSearchShown = false;
    bool FClickPending = false;
    // The view the search highlight was placed in.
    TLongRect FHighlightZoom{};
    TPoint FHighlightWindow{};
    std::unique_ptr<TCrossHair> FCrossHair;
    std::unique_ptr<TClickWatch> FClickWatch;
    std::unique_ptr<TKeptPicture> FKept;
    // Set while a scroll paints: the only paint that may move the kept picture.
    bool FScrollPaint = false;
    int FShiftedPaints = 0;
    // A brush of lines filled during the paint.
    bool FDrawnPatterns = false;
    T3DLongPoint FLastClickPos;
    TPoint FDragStartPos{};
    T3DLongPoint FSweepStartPos;
    bool FmbMiddleMouseButton = false;
    bool FUseSymbolObjectSnap = false;
    bool FInMagneticArea = false;
    T3DLongPoint FRemPoint{-1, -1, 0};
    T3DLongPoint FCorrectingPosition;
    T3DLongPoint FSymbolSnapOveridePoint;
    Integer FNewGroupIndex = 0;

    // pointer positions and flags
    TPoint FLastMousePos{-10000, -10000};
    T3DLongPoint FLastPointed;
    std::unique_ptr<TFindTextRec> FFindTextRec;
    T3DLongPoint FLastLinePoint;
    T3DLongPoint FLast3DMousePos;
    T3DLongPoint FLastArrowPos;
    T3DLongPoint FRefOrigo;
    bool FRefOrigoOn = false;
    bool FArrowKeys = false;
    TMouseButton FLastButton = mbLeft;
    bool FLButtonDown = false;
    bool FmbLAltPressed = false;
    bool FmbLCtrlPressed = false;
    bool FmbLShiftPressed = false;
    bool FmbRAltPressed = false;
    bool FmbRCtrlPressed = false;
    bool FmbRShiftPressed = false;
    bool FDragEnabled = true;
    bool FDragActive = false;
    bool FFirstDragMove = true;
    bool FSweepEnabled = true;
    bool FSweepActive = false;
    bool FDblClkActive = false;
    int FHandlerDepth = 0;
    bool FEscapePending = false;
    bool FFromPickMenu = false;
    bool FFromCompList = false;
    bool FCompNamesFromListWindow = false;
    TDocPage* FPagePointerFromListWindow = nullptr;
    Integer FSectionPointerFromListWindow = -1;
    Integer FSecLinkNo = 0;
    bool FManualPlacement = false;
    bool FFromPlaceAccessory = false;
    bool FIsCopy = false;
    bool FLastCopyWasIdenticalCopy = false;
    THitLinesStart FHitLines;
    bool FJoinPointKnown = false;
    bool FJoinSymbolKnown = false;
    bool FKeepCableDirection = false;
    bool FFromLineCommandWithCopiedSignal = false;
    bool FSelectAnkerPointAndMove = false;
    bool FSelectAnkerPointAndCopy = false;
    QWidget* FPicturePanel = nullptr;
    Cardinal FSymbRenameStatus = 3;
    Cardinal FReplaceSymbolFlags = 88941;
    TRefRenameStatus FRefRenameStatus = TRefRenameStatus::Default();
    TCountMode FCountMode = cm_None;
    bool FKeepEditFromProjectSymbol = false;

    // snap
    TSnap FMouseSnap;
    Integer FCurrentSnap = 0;
    Integer FNormalSnap = 0;
    Integer FFineSnap = 0;
    bool FTempSnapChange = false;
    bool FOSnapSearch = false;
    bool FMagneticFunctionIsEnabled = false;

    // events
    TDocWinMultiEventLaunchers FEventLaunchers;
    std::unique_ptr<TNotifyEventMulticast> FOnSelectionChangedMC;
    std::unique_ptr<TNotifyEventObjMulticast> FOnNetChanged;
    std::unique_ptr<TNotifyEventObjMulticast> FOnAvailSymbolsChangedMC;
    std::unique_ptr<TNotifyEventMulticast> FOnMDIDeactivateMC;
    std::unique_ptr<TNotifyEventMulticast> FOnAfterOpenMC;
    std::unique_ptr<TNotifyEventMulticast> FOnMDIActivateMC;
    std::unique_ptr<TNotifyEventMulticast> FOnDrawingChangedMC;
    std::unique_ptr<TNotifyEventMulticast> FOnCloseMC;
    std::unique_ptr<TNotifyEventMulticast> FOnPageChangedMC;
    std::unique_ptr<TNotifyEventMulticast> FOnProgramStateChangedMC;

    // state and memories
    bool FHandedOut = false;
    bool FIsActive = false;
    bool FClosing = false;
    bool FDestroying = false;
    int FWindowNo = 0;
    bool FCanAutoSave = true;
    // files and change tracking
    bool FFileSaveBlocked = false;
    bool FFilePrintBlocked = false;
    String FForcePrintText;
    bool FSilentSave = false;
    bool FLastExportResult = false;
    int FAutoSaveCount = 0;
    bool FChangedSinceAutoSave = false;
    bool FAutoSaved = false;
    bool FRequestAutoSave = false;
    bool FSavePasswordWarningPostponed = false;
    TDateTime FLastSaveTime = 0;
    TDateTime FLastSaveWarning = 0;
    String FRecoveryFile;
    // The project name FRecoveryFile was chosen for.
    String FRecoveryFor;
    // The recovery copy this window's work came from, kept until the project is saved.
    String FRecoveredCopy;
    String FOwnLockFile;
    QProcess* FMailProcess = nullptr;
    String FLastShowAvail;
    int FLastShowAvailIndex = 0;
    String FLastShowSignal;
    // the current symbol's origin and the symbol commands' memories
    String FLastKeyBordSymbol;
    Byte FLastPotUpperLower = 0;
    std::unique_ptr<TWindowSignalData> FSignalData;
    bool FEditingFromProject = false;
    String FEditFromProjectName;
    TGdrSymbol* FEditFromProjectSymbol = nullptr;
    std::vector<std::function<void()>> FCallAsyncList;
    bool FAutoShowAvailPending = false;
    // What symbol design changed of the project, kept until it ends (DocWindowDesign.cpp).
    struct TDesignSaved;
    std::shared_ptr<TDesignSaved> FDesignSaved;
    void EnterDesignSymbol(const String& AFileName, const String& AForceLibtype, TObject* ADataLink,
                           bool ALocalLoad);
    void RestoreFromDesign();
    // FileSave while a symbol is designed: the design page as the symbol file.
    void SaveDesignSymbol();
    // Lays the library type out on the empty symbol page, centred.
    void PlaceDesignType(TGdrLibType* AType, bool ANewSymbol);
    // Font design: the stroke font chosen shows its character 65; leaving stores the character
    // shown and writes a changed font (false keeps design mode).
    void StartFontDesign();
    bool FinishFontDesign();
    TGdrLibType* LoadDesignType(const struct TProjectFileServices& AFiles, const String& AName);
};

// The document window of a widget (an MDI child's widget); null when it is none.
TDocWindow* AsDocWindow(QWidget* AWidget);
// The document window whose tool windows are shown; null when none.
TDocWindow* LastActivatedDocWindow();
// The angle (tenths of a degree) of a main-window angle box's text: a comma or a point as the
// decimal separator, unreadable as 0; Step adds 90; above 360 one turn less (360 stays).
Integer RotationAngleFromBox(const String& AText, bool Step);
// What a search result shows: boxes, cross, segment line, outline, hint and object cursor.
void BuildSearchGraphics(TDocWindow& AWindow, const TSearchResult& AResult, TSearchGraphics& AInto);

// The drawing-wide text settings every page draws with (text type visibility, the styles of
// the page reference labels, the designation display formats) taken from ADrawing; nil puts
// back the defaults. A window sets them for each paint; output drawn without one (PDF,
// printing) sets them for the project it draws.
void SetDrawingTextOptions(const TDrawing* ADrawing);
