#pragma once
// The command control: the one global object that decides which commands exist, which are shown
// and enabled, which shortcut each has and whether a command the user starts really runs. It
// reads the command table from the command-declaration library of the program folder and binds
// the main window's actions to command ids.

#include "libraries/commands/cmddecl/CmdDecl.h"
#include "platform/rtl/Hooks.h"
#include "platform/rtl/Types.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QObject;
#include <QStringList>
class QToolBar;
class QWidget;

// A window of an outside program, as the transport names it; 0 is none.
using TWindowHandle = uint32_t;

// Messages of the command control to outside programs.
constexpr uint32_t McsCommandMsg = 0x8064; // each command that passes the Enabled test
constexpr uint32_t McsAttachMsg = 0x8065;  // found (main window, 0); the program ends (0, 1)
// The terminate message waits this long per target at most, so that no target hangs the exit.
constexpr int TerminateSendTimeoutMs = 2000;

// How messages reach outside programs' windows (same user only); the automation interface
// registers it. Without it nothing is found, posted or sent.
struct TCmdMsgTransport {
    std::function<bool(TWindowHandle, uint32_t msg, intptr_t wParam, intptr_t lParam)> Post;
    std::function<bool(TWindowHandle, uint32_t msg, intptr_t wParam, intptr_t lParam,
                       int timeoutMs)>
        Send;
    // The first top-level window whose class name equals className and whose caption begins with
    // captionStart, both without regard to case; 0 when none.
    std::function<TWindowHandle(const String& className, const String& captionStart)> FindWindow;
};
void SetCmdMsgTransport(TCmdMsgTransport transport);
bool HasCmdMsgTransport();
// The registered transport (a test puts it back after replacing it).
TCmdMsgTransport CmdMsgTransport();

// The press-the-shortcut dialog: shows the command's shortcut and caption and answers true only
// when the user pressed that shortcut. Without it such a command does not run (logged).
using TPressShortCutProc = std::function<bool(TShortCut shortCut, const String& caption)>;
void SetPressShortCutDialog(TPressShortCutProc dialog);
bool HasPressShortCutDialog();

// The key record of the application's message filter: the modifier state (1 Shift, 4 Ctrl,
// 2 Alt) and the last other key pressed, as a virtual-key code.
struct TKeyRecord {
    int ModState = 0;
    Word LastKey = 0;
};
TKeyRecord& KeyRecord();
// Records a key press: a modifier key sets its bit, any other key becomes the last key.
void RecordKeyDown(Word virtualKey);
void ClearKeyRecord();

struct TCmdMsgCtrl {
    TWindowHandle Handle = 0;
    int32_t Msg = 0;
};

struct TCmdObject {
    QPointer<QWidget> Form;
    Word CmdId = 0;
    QPointer<QAction> Action;
};

// Actions and menu items whose shortcut is a single key: disabled while the document window
// lacks the keyboard so that plain keys reach other windows.
class TSingleShortCutList {
public:
    void CheckAdd(QAction* action);
    void CheckAddRemove(QAction* action);
    void Disable();
    void Enable();
    void Clear() { FItems.clear(); }
    int Count() const { return int(FItems.size()); }
    bool Contains(const QAction* action) const;

private:
    struct TItem {
        QPointer<QAction> Action;
        TShortCut ShortCut = 0;
    };
    std::vector<TItem> FItems;
};

class TCmdCtrl {
public:
    TCmdCtrl();
    ~TCmdCtrl();
    TCmdCtrl(const TCmdCtrl&) = delete;
    TCmdCtrl& operator=(const TCmdCtrl&) = delete;

    // The command table from the program folder's library; false (its message shown) when the
    // library is missing, incomplete or serves another edition. APath is the home folder with a
    // trailing separator.
    bool LoadCmdStatus(const String& APath);
    // Writes the shortcut file when a shortcut was changed and the table is sound; a failed write
    // is logged. Always true.
    bool SaveCmdStatus(const String& APath);
    // Writes "McsCmd.ini" for outside command programs; raises EFCreateError when it cannot.
    bool WriteCmdIdsFile(const String& APath);

    // Status bits.
    bool GetAVailable(int ACmdId) const { return HasBit(ACmdId, cs_Available); }
    void SetAVailable(int ACmdId, bool AValue) { SetBit(ACmdId, cs_Available, AValue); }
    bool GetBtnAvailable(int ACmdId) const { return HasBit(ACmdId, cs_BtnAvailable); }
    void SetBtnAvailable(int ACmdId, bool AValue) { SetBit(ACmdId, cs_BtnAvailable, AValue); }
    bool GetBtnUsed(int ACmdId) const { return HasBit(ACmdId, cs_BtnUsed); }
    void SetBtnUsed(int ACmdId, bool AValue) { SetBit(ACmdId, cs_BtnUsed, AValue); }
    bool GetPrgVisible(int ACmdId) const { return HasBit(ACmdId, cs_PrgVisible); }
    void SetPrgVisible(int ACmdId, bool AValue) { SetBit(ACmdId, cs_PrgVisible, AValue); }
    bool GetVisible(int ACmdId) const { return HasBit(ACmdId, cs_Visible); }
    void SetVisible(int ACmdId, bool AValue) { SetBit(ACmdId, cs_Visible, AValue); }
    bool GetPrgEnabled(int ACmdId) const { return HasBit(ACmdId, cs_PrgEnabled); }
    void SetPrgEnabled(int ACmdId, bool AValue) { SetBit(ACmdId, cs_PrgEnabled, AValue); }
    bool GetEnabled(int ACmdId) const { return HasBit(ACmdId, cs_Enabled); }
    void SetEnabled(int ACmdId, bool AValue) { SetBit(ACmdId, cs_Enabled, AValue); }
    bool GetMsgControl(int ACmdId) const { return HasBit(ACmdId, cs_MsgControl); }
    void SetMsgControl(int ACmdId, bool AValue) { SetBit(ACmdId, cs_MsgControl, AValue); }
    bool GetUseShortCut(int ACmdId) const { return HasBit(ACmdId, cs_UseShortCut); }
    void SetGetUseShortCut(int ACmdId, bool AValue) { SetBit(ACmdId, cs_UseShortCut, AValue); }
    bool GetActive(int ACmdId) const { return GetVisible(ACmdId) && GetEnabled(ACmdId); }
    void SetActive(int ACmdId, bool AValue) { SetBit(ACmdId, cs_Active, AValue); }
    bool IsHeading(int ACmdId) const { return HasBit(ACmdId, cs_Heading); }
    bool MDIAppl() const { return (FStatus[0] & ps_MDIAppl) != 0; }
    bool Viewer() const { return (FStatus[0] & ps_Viewer) != 0; }
    bool KeepSplash() const { return (FStatus[0] & ps_KeepSplash) != 0; }
    const TCmdStatus& Status() const { return FStatus; }
    // Replaces the status table (tests and program types without a library).
    void SetStatus(const TCmdStatus& AStatus) { FStatus = AStatus; }

    // Binding of controls; a missing control is ignored.
    bool RegisterAction(QWidget* AParentWnd, int ACmdId, QAction* AAction);
    // Shows and enables the action by the condition and the command's status; a change of its
    // visibility sets VisibleChange.
    void ActivateAction(int ACmdId, QAction* AAction, bool ActivateIt) const;
    void EnableAction(int ACmdId, QAction* AAction, bool EnableIt) const;
    void ActivatePanel(int ACmdId, QWidget* APanel, bool ActivateIt) const;
    void EnableBtn(int ACmdId, QWidget* AButton, bool EnableIt) const;
    void ActivateCmdItem(int ACmdId, QObject* ACmdItem, bool ActivateIt) const;
    bool ActivateSpeedBar(int ACmdId, QWidget* ASpeedBar, bool ActivateIt) const;
    bool ActivateToolBar(int ACmdId, QToolBar* AToolBar, bool ActivateIt) const;
    bool VisibleChange() const { return FVisibleChange; }
    void SetVisibleChange(bool AValue) { FVisibleChange = AValue; }
    bool CmdActivate(int ACmdId, bool Activate);
    bool CmdVisible(int ACmdId, bool AVisible);
    bool CmdEnable(int ACmdId, bool AEnable);
    int GetCmdID(const String& AItemName) const;
    QAction* GetActionItem(int ACmdId) const;
    bool CmdOpdateItems(int ACmdId) const;
    int CmdItemCount() const { return int(FCmdItems.size()); }

    // Shortcuts.
    TShortCut GetShortCut(int ACmdId) const;
    void SetShortCut(int ACmdId, TShortCut AShortCut);
    TShortCut GetStdShortCut(int ACmdId) const;
    void SetActionShortCut(int ACmdId, TShortCut AShortCut);
    void RestoreStdShortCuts();
    bool ShortCutFindCmdId(TShortCut AShortCut, int& ACmdId, int& AToolsIndex,
                           const QMenu* AToolsMenu) const;
    bool ShortCutsLoaded() const { return FShortCutsLoaded; }
    bool ShortCutsChanged() const { return FShortCutsChanged; }
    bool ToolsHaveShortCuts() const { return FToolsHaveShortCuts; }
    void SetToolsHaveShortCuts(bool AValue) { FToolsHaveShortCuts = AValue; }
    TSingleShortCutList& SingleShortCuts() { return FSingleShortCuts; }
    const String& ShortCutFileName() const { return FShortCutFileName; }

    // Menu texts for the shortcut dialog.
    void GetMainMenuCaption(int ACmdId, String& ACaption) const;
    void GetMainMenuItems(QStringList& AItems, std::vector<int>& AIds) const;
    // Captions with their ids (the Tools entries: position + 293).
    void GetSubMenuItems(int AMainMenuID, QStringList& AItems, std::vector<int>& AIds,
                         const QMenu* AToolsMenu) const;
    void GetActionCaption(int ACmdId, String& ACaption) const;
    void GetAllShortCuts(QStringList& AItems, QStringList& AMenus, const QMenu* AToolsMenu) const;
    String LastCmdCaption() const;
    int LastCmdId() const { return FLastCmdId; }

    // The outside command program.
    bool McsRunning(TWindowHandle AHWnd);
    bool GetMscWndHandle(TWindowHandle AHWnd);
    void SetMscTerminate();
    // Forgets the outside command program (it ended or was switched off).
    void ClearMcs();
    // Asks the outside command program to close (its window's close message).
    void PostCloseToMcs();
    bool McsAttached() const { return FMcsAttached; }
    void SetMcsAttached(bool AValue) { FMcsAttached = AValue; }
    bool McsStarted() const { return FMcsStarted; }
    TWindowHandle McsWindow() const { return FMcsWindow; }

    // Message targets of outside programs.
    bool SetCmdMsg(int ACmdId, TWindowHandle WinHandle, int32_t Msg);
    bool SetTerminateCmd(TWindowHandle WinHandle, int32_t Msg);
    void SendTerminateCmd();
    int TerminateTargetCount() const { return int(FTerminateTargets.size()); }
    bool SetExtPopupCmd(TWindowHandle WinHandle, int32_t Msg);
    bool SetExtSelectCmd(TWindowHandle WinHandle, int32_t Msg);
    bool SetExtProjectCmd(TWindowHandle WinHandle, int32_t Msg);
    bool SetExtDesignSymbCmd(TWindowHandle WinHandle, int32_t Msg);
    bool ExtPopup() const { return FPopupTarget != nullptr; }
    bool ExtSelectMsg() const { return FSelectTarget != nullptr; }
    bool ExtProjectMsg() const { return FProjectTarget != nullptr; }
    bool ExtDesignSymbMsg() const { return FDesignSymbTarget != nullptr; }
    void SendExtPopupCmd() const;
    void SendExtSelectCmd(intptr_t WParam, intptr_t LParam) const;
    void SendExtProjectCmd(intptr_t WParam, intptr_t LParam) const;
    void SendExtDesignSymbCmd(intptr_t WParam, intptr_t LParam) const;

    // The entry check of every command handler.
    bool DoStandardOnClick(int ACmdId, QObject* Sender);
    // Set while a print command runs, so print commands do not run inside each other.
    bool Printing() const { return FPrinting; }
    void SetPrinting(bool AValue) { FPrinting = AValue; }
    bool CheckDoStandardFunction(int ACmdId) const;

private:
    bool HasBit(int ACmdId, uint16_t ABit) const;
    void SetBit(int ACmdId, uint16_t ABit, bool AValue);
    String CaptionOf(int ACmdId) const;
    void AddSubMenuRange(int AFirst, int ALast, QStringList& AItems, std::vector<int>& AIds) const;
    static void PostTo(const TCmdMsgCtrl* ATarget, intptr_t WParam, intptr_t LParam);

    std::vector<TCmdMsgCtrl> FTerminateTargets;
    std::unique_ptr<TCmdMsgCtrl> FPopupTarget;
    std::unique_ptr<TCmdMsgCtrl> FSelectTarget;
    std::unique_ptr<TCmdMsgCtrl> FProjectTarget;
    std::unique_ptr<TCmdMsgCtrl> FDesignSymbTarget;
    TCmdStatus FStatus{};
    std::array<std::unique_ptr<TCmdMsgCtrl>, CmdIdCount> FMsgTargets;
    TCmdShortCuts FShortCuts{};
    TCmdShortCuts FStdShortCuts{};
    TSingleShortCutList FSingleShortCuts;
    bool FShortCutsLoaded = false;
    bool FShortCutsChanged = false;
    bool FToolsHaveShortCuts = false;
    std::vector<TCmdObject> FCmdItems;
    bool FMcsAttached = false;
    bool FMcsStarted = false;
    bool FPrinting = false;
    mutable bool FVisibleChange = false;
    TWindowHandle FMcsWindow = 0;
    uint32_t FMcsMsg = McsCommandMsg;
    int FLastCmdId = 0;
    String FShortCutFileName;
};

// The global command control; null before CreateCmdCtrl and after FreeCmdCtrl.
TCmdCtrl* CmdCtrl();
// Creates the global command control; false (and no global) when that fails.
bool CreateCmdCtrl();
// Frees it, swallowing any exception (program end).
void FreeCmdCtrl();

// The command library's file name for the program identity (program type, edition, OEM type):
// "ORMID.so" for the standard program; raises Exception "Incorrect OEM type" for an OEM type
// outside the known range.
String CommandLibraryName(int AProgramType, int AEditionType, int AOemType);

// The main menu heading's language text of a command id (215 for the File commands, ...); 0 for
// ci_Status.
Word MainMenuTextId(int ACmdId);

THookList MainwindowControlHooks();
