#pragma once
// What a document window asks of the main window. The main window implements the interface and
// installs itself as the host when it is created; without a host every call below is skipped by
// the window and every command is allowed (tests, windows made before the main window).

#include "docwindow/DocWindowTypes.h"
#include "foundation/Geometry.h"
#include "platform/graphics/GraphicsTypes.h"
#include "platform/rtl/Types.h"

#include <vector>

class QObject;
class TDocPage;
class TDocWindow;
class TMainObject;

// What the main window holds to paste between windows (a view: the main window owns it).
struct TPasteView {
    const TMainObject* Object = nullptr;
    TDocWindow* Source = nullptr; // nil once the source window closed
    const TDocPage* SelectPage = nullptr;
    String NameFormat;
    bool ContactRefOn = false;
};

// The pages the main window holds to paste (copies it owns).
struct TPastePagesView {
    std::vector<const TDocPage*> Pages;
    TDocWindow* Source = nullptr; // nil once the source window closed
    bool Cut = false;
    bool ContactRefOn = false;
};

class IDocWindowHost {
public:
    virtual ~IDocWindowHost() = default;

    // The command control's standard click: whether the command's standard behaviour runs.
    virtual bool DoStandardOnClick(int ACmdId, QObject* ASender) = 0;
    // The command control reports viewer mode (the program only shows projects).
    virtual bool ViewerMode() const = 0;

    // Actions by command id; an id without an action reads false and ignores writes.
    virtual bool HasAction(int ACmdId) const = 0;
    virtual bool ActionChecked(int ACmdId) const = 0;
    virtual void SetActionChecked(int ACmdId, bool AChecked) = 0;
    virtual bool ActionEnabled(int ACmdId) const = 0;
    virtual void SetActionEnabled(int ACmdId, bool AEnabled) = 0;

    // The window hooks: menus and speed bars follow the window passed.
    virtual void EditMenuHook(TDocWindow& AWindow, Cardinal AStatus) = 0;
    virtual void MenusHook(TDocWindow& AWindow) = 0;
    virtual void ViewMenuHook(TDocWindow& AWindow) = 0;
    virtual void SpeedBarsHook(TDocWindow& AWindow) = 0;
    virtual void SymbolSpeedBarHook(TDocWindow& AWindow) = 0;
    virtual void ArcSpeedBarHook(TDocWindow& AWindow) = 0;
    virtual void TextSpeedBarHook(TDocWindow& AWindow) = 0;
    virtual void DesignSpeedBarHook(TDocWindow& AWindow) = 0;
    // The line speed bar for a line mode, electric lines and symbol design.
    virtual void LineSpeedBarHook(TDocWindow& AWindow, TLineMode AMode, bool AElectric,
                                  bool ADesign) = 0;
    // The overview window follows the window's page and view after each redraw.
    virtual void ViewWindowHook(TDocWindow& AWindow) {}
    // The window's page changed (an edit, an undo): the overview window draws it again, also
    // when the page's change time reads as before (it counts in steps of two seconds).
    virtual void ViewWindowRepaint(TDocWindow& AWindow) {}
    // The window entered or left symbol design: the main window's design controls, pick menus
    // and the outside project program follow.
    virtual void DesignModeChanged(TDocWindow& AWindow, bool AEntered) {}
    // The design bar's switch that shows a symbol's states as layers is on.
    virtual bool StatesToLaysChecked() const { return false; }
    // A project a drawing names: its window to the front, else opened in a new one.
    virtual void OpenProjectWindow(const String& AFileName, bool AMaximized) {}
    // A new project's window, made without dialogs (the developer window's font test pages);
    // null when none can be made.
    virtual TDocWindow* NewProjectWindow() { return nullptr; }
    // The main window's list folder, where list files are proposed.
    virtual String ListFolder() const { return String(); }
    // An open-file dialog for a list file (title, "text|mask" filter, default extension); the
    // name in and out, false when cancelled.
    virtual bool GetListFileName(const String& ATitle, const String& AFilter,
                                 const String& ADefaultExt, String& AFileName)
    {
        return false;
    }
    virtual void ScrollKeysHook(TDocWindow& AWindow, bool AOn) = 0;
    virtual void LastTextBoxHook(TDocWindow& AWindow, const String& AText, int ATextType) = 0;
    virtual void RememberCursorHook(TDocWindow& AWindow) = 0;
    virtual void ForgetCursorHook(TDocWindow& AWindow) = 0;
    // The drawing's pop-up menu at the window's pop-up position (right click, context-menu key).
    virtual void StandardPopupHook(TDocWindow& AWindow) {}
    // A right click while an outside command program has asked for the drawing's pop-up: it is
    // told and shows its own menu (true); false opens the standard one.
    virtual bool ExtPopupHook(TDocWindow& AWindow) { return false; }
    // The component database is off and a database command runs: its settings first.
    virtual void DatabaseSettingsHook() {}
    // The speed buttons come back after a selection ended.
    virtual void ReactivateSpeedButtons() = 0;
    // The router commands follow the command and the line mode.
    virtual void EnableRouterCommands(TKvnCommand ACommand, TLineMode AMode) = 0;

    // The pen of the line speed bar (width in 1/1000 mm, colour index, line style).
    virtual void GetLineSpeedBar(Integer& AWidth, Integer& AColor, Integer& AStyle) const = 0;
    virtual void SetLineSpeedBar(Integer AWidth, Integer AColor, Integer AStyle) = 0;
    // The line speed bar's without-wire-number switch, which new routed lines take.
    virtual bool LineWithoutWireNumber() const { return false; }
    // Resets the angle box of a tool's speed bar to "0" (symbol, text, area).
    virtual void ResetAngleBox(TKvnCommand ACommand) = 0;

    // Status line and hint window.
    virtual void SetStatusLayer(int ALayer, const String& AName) = 0;
    virtual void SetStatusPage(const String& APageText) = 0;
    virtual void ReleaseHintWindow() = 0;

    // A new window's number: the counter goes up by one each call.
    virtual int NextWindowNumber() = 0;
    virtual TColor BackgroundColor() const = 0;
    // The mouse button went down on a page tab to drag it.
    virtual void SetDragMouseDown(bool AValue) = 0;
    // The dragged page's index, -1 when none.
    virtual int SrcDragIndex() const = 0;
    virtual void SetSrcDragIndex(int AIndex) = 0;

    // The origin boxes of the coordinate speed bar (X, Y, Z texts) and the display unit (1..6)
    // of lengths typed without one. Without the speed bar there are no boxes to read.
    virtual bool GetOriginBoxes(String& AX, String& AY, String& AZ) const { return false; }
    virtual void SetOriginBoxes(const String& AX, const String& AY, const String& AZ) {}
    virtual int MeasureUnitIndex() const { return 2; }

    // ---- mouse and keyboard input
    // Pixels a pressed mouse may move before a drag or sweep starts.
    virtual int DragStartLimit() const;
    // The magnetic speed button is enabled and down.
    virtual bool MagneticButtonDown() const { return false; }
    // A status bar panel: 0 coordinates, 1 distance to the reference origin, 3 magnetic placement.
    virtual void SetStatusPanel(int APanel, const String& AText) {}
    // Says in the status line which tool is on and whether drawing is on: a tool's key pressed
    // while its tool is on turns drawing on or off instead.
    virtual void ShowToolState(TKvnCommand ACommand, bool ADrawActive) {}
    // The item chosen in the symbol bar's type filter for selecting symbols (0: AUTO).
    virtual int SymbolSelectTypeIndex() const { return 0; }
    // The mouse's drawing point for the coordinate panels (3-D on isometric views).
    virtual void ShowMousePosition(TDocWindow& AWindow, const T3DLongPoint& APos, bool A3D) {}
    // The chosen snap and the normal one, for the status line.
    virtual void StatusLineSnap(Integer ASnap, Integer ANormalSnap) {}
    // The main window's idle handler runs (mouse moves are not handled then).
    virtual bool InIdleHandler() const { return false; }
    // The angle box of a tool's speed bar (symbol, text, area) and what it shows, in degrees.
    virtual String AngleBoxText(TKvnCommand ACommand) const { return String(); }
    virtual void SetAngleBox(TKvnCommand ACommand, Integer ATenths) {}
    // Shows AText in the hint window at the screen cursor.
    virtual void ShowHintWindow(const String& AText) {}
    // The options set-up on APage with only that page's options offered (a data-field link's
    // special target).
    virtual void ShowOptionsSetup(int APage) {}

    // ---- file commands (without a main window: no locks, no dialogs, nobody asked)
    virtual bool FileLockOn() const { return false; }
    // The program waits for an outside tool: no dialogs now.
    virtual bool InIdle() const { return false; }
    // An export runs: no window may close meanwhile.
    virtual bool Saving() const { return false; }
    // Ask before an unsaved window closes (off in viewer mode).
    virtual bool AskSaveOnClose() const { return true; }
    virtual bool InErrorState() const { return false; }
    // Timer cycles (75 s) without mouse or key input.
    virtual int InactiveCycles() const { return 0; }
    // Whether a project may be written under that name (another's lock, open in another
    // window); the main window tells the user why not.
    virtual bool CheckSaveLocked(const String& AFileName) { return true; }
    // Whether a file of the other kind (project or symbol) is to be used all the same.
    virtual bool CheckCorrectFileType(bool ASaveFile, const String& AFileName) { return true; }
    // Renumbers the captions of the windows that show AFileName.
    virtual bool CheckMultiLoad(const String& AFileName, bool AWithSeparator) { return false; }
    // The save dialog: prepared for a kind, run (false when cancelled), its folder kept.
    virtual void SetSaveDir(TLoadSaveFile AKind, const String& ADir, const String& AName) {}
    virtual bool RunSaveDialog(String& AFileName) { return false; }
    virtual void GetSaveDir(TLoadSaveFile AKind) {}
    virtual void CloseDesignSymbol(bool AForceClose) {}
    virtual void InsertRecentFile(const String& AFileName) {}
    // The project tree window follows the window's project: its caption, or the window closes.
    virtual void TreeRenameProject(TDocWindow& AWindow) {}
    virtual void TreeRemoveProject(TDocWindow& AWindow) {}
    // The save-status indicator: a warning that work is not saved, or that it is.
    virtual void ShowSaveStatus(const String& AText, bool AAutomatic) {}
    // The status bar's progress: a start with a text, a position (of 100000), the end.
    virtual void ProgressStart(const String& AText) {}
    virtual void ProgressEnd() {}
    // The undo and redo commands follow the active window's history; ATitle names the step
    // an undo would take back.
    virtual void SetUndoControls(bool AUndoEnable, bool ARedoEnable, const String& ATitle) {}

    // ---- pictures, sub-drawings and the paste data between windows
    // The open-picture dialog with the embed or link choice (ALinked in and out); false when
    // cancelled.
    virtual bool GetPictureFileName(String& AFileName, bool ALinkable, bool& ALinked)
    {
        return false;
    }
    // The main window's open dialog for a kind of file; false when cancelled.
    virtual bool OpenFileName(TLoadSaveFile AKind, String& AFileName) { return false; }
    // The open dialog for a sub-drawing in AFolder; false when cancelled.
    virtual bool GetSubDrawingFileName(String& AFileName, const String& AFolder) { return false; }
    // A copy (or cut) of AObject becomes the paste data.
    virtual void SetPasteObject(TDocWindow& ASource, const TMainObject& AObject, bool AContactRefOn,
                                bool ACut, const TDocPage* ASourcePage, Byte ACommand)
    {}
    // The object to paste; Object nil when there is none (or pages are held).
    virtual TPasteView PasteObject() const { return {}; }
    // Copies of APages become the paste data.
    virtual void SetPastePages(TDocWindow& ASource, const std::vector<const TDocPage*>& APages,
                               bool AContactRefOn, bool ACut)
    {}
    virtual TPastePagesView PastePages() const { return {}; }
};

// The host of every document window; null while none is installed.
IDocWindowHost* DocWindowHost();
void SetDocWindowHost(IDocWindowHost* AHost);

// The program-wide panning mode (View > Panning, or the middle button held with the panning
// setting) and whether a button is held in it.
bool DocPanningMode();
// The screen width in pixels divided by 200, rounded.
int DefaultDragStartLimit();
void SetDocPanningMode(bool AOn);
