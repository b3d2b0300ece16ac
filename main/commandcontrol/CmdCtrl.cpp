/*
 * Keeps, for each command id, status bits, a shortcut and an optional message target, and applies
 * them to the Qt actions registered for that id. LoadCmdStatus fills the status and shortcut
 * tables from the command library and has to run before RegisterAction, which reads both. Later
 * changes go through the tables to the actions, and SaveCmdStatus writes changed shortcuts back. A
 * click passes through DoStandardOnClick, which combines the recorded key press, the status bits
 * and the message targets to tell the caller whether to run its own handler. The message transport
 * and the shortcut dialog are callbacks installed from outside; while a callback is empty, its
 * step is skipped or refused.
 */
#include "commandcontrol/CmdCtrl.h"

#include "commandcontrol/DocumentWindow.h"
#include "commandcontrol/ShortCuts.h"
#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "foundation/ProgramState.h"
#include "foundation/gui/UiHelpers.h"
#include "libraries/commands/cmddecl/CmdLibraryExports.h"
#include "platform/rtl/Exceptions.h"
#include "platform/system/SharedLibrary.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QStringList>
#include <QToolBar>
#include <QWidget>

namespace {

// Held as a function-local static, so it is constructed on first use and can be set even from the
// static initialisers of other units. ShortCutDialog, GlobalCmdCtrl and KeyRecord follow the same
// pattern.
TCmdMsgTransport& Transport()
{
    static TCmdMsgTransport Value;
    return Value;
}

TPressShortCutProc& ShortCutDialog()
{
    static TPressShortCutProc Value;
    return Value;
}

std::unique_ptr<TCmdCtrl>& GlobalCmdCtrl()
{
    static std::unique_ptr<TCmdCtrl> Value;
    return Value;
}

// Guards the indexing of the tables, which hold CmdIdCount entries: 0 and CmdIdCount - 1 pass, -1
// and CmdIdCount do not.
bool ValidId(int ACmdId)
{
    return ACmdId >= 0 && ACmdId < CmdIdCount;
}

String WithoutAmpersands(String AText)
{
    return AText.remove(u'&');
}

// The highest OEM type the program knows (the service editions are 4 and 5).
constexpr int MaxOemType = 5;
constexpr int OrdinalGetCmds = 1;
constexpr int OrdinalShortCutsToFile = 2;
constexpr int OrdinalShortCutsFromFile = 3;
constexpr int OrdinalCmdIdsToFile = 4;
constexpr int OrdinalGetOemType = 5;

// The command-declaration library of this program, loaded from the program folder only. Ordinals
// 1 to 4 are called without further test, so a library lacking one is refused as broken.
class TCommandLibrary {
public:
    TCommandLibrary()
        : FLib(std::vector<const char*>(std::begin(CmdLibraryOrdinalNames),
                                        std::end(CmdLibraryOrdinalNames)))
    {}
    // Settles the file name, loads the library, then checks its routines and its edition. On false
    // the user has already been told, so callers just give up. On true, ordinals 1 to 4 can be
    // bound and called without a null test.
    bool Load()
    {
        const String Folder = ProgramFolder();
        String FullName = FullNameIn(Folder, CommandLibraryName(ProgramType(), 0, OemType()));
        // A program type without a library of its own goes on with the standard table, and as
        // the standard type, rather than not start at all.
        if (ProgramType() != 0 && OemType() == 0 && !QFile::exists(FullName)) {
            ShowPlainMessage(QStringLiteral("Can't find \"%1\". The program goes on as the "
                                            "standard program type.")
                                 .arg(FullName));
            // Changes the program-wide type, not just this one name, so later calls of Load go
            // straight to the standard library and the message appears once.
            SetProgramType(0);
            FullName = FullNameIn(Folder, CommandLibraryName(0, 0, 0));
        }
        if (!FLib.Load(FullName)) {
            if (!FLib.ErrorText().isEmpty())
                LogMessage(FLib.ErrorText());
            ShowPlainMessage(QStringLiteral("Can't find \"%1\". Please Make sure the file is in "
                                            "the application directory and try again!")
                                 .arg(FullName));
            return false;
        }
        // HasOrdinals has to come first for ordinals 1 to 4; ordinal 5 is left out of that test
        // because OemMatches copes with its absence.
        if (!FLib.HasOrdinals(4) || !OemMatches()) {
            LogMessage(QStringLiteral("The command library \"%1\" lacks a routine or serves "
                                      "another edition")
                           .arg(FullName));
            ShowPlainMessage(QStringLiteral("Installation error : wrong \"%1\"\nPlease reinstall "
                                            "this Application")
                                 .arg(FullName));
            FLib.Free();
            return false;
        }
        return true;
    }
    template <class F> F* Bind(int AOrdinal) const { return FLib.Bind<F>(AOrdinal); }

private:
    // Looks the name up regardless of case, since Linux file names are case-sensitive. When
    // nothing is found the plain joined name is returned, so that the load fails with a full path
    // to show in the message.
    static String FullNameIn(const String& AFolder, const String& AName)
    {
        const String Found = FindFileNoCase(AFolder, AName);
        return Found.isEmpty() ? AFolder + AName : Found;
    }
    // A library without ordinal 5 counts as matching. Otherwise only the low bytes are compared,
    // so both sides are cut to uint8_t first.
    bool OemMatches() const
    {
        TGetOemTypeProc* GetOem = FLib.Bind<TGetOemTypeProc>(OrdinalGetOemType);
        return !GetOem || uint8_t(GetOem()) == uint8_t(OemType());
    }
    TSharedLibrary FLib;
};

// The result points into the buffer of AText itself. It holds only while that string lives
// unchanged, so pass a named string or use the pointer within the same expression.
const char16_t* Utf16(const String& AText)
{
    return reinterpret_cast<const char16_t*>(AText.utf16());
}

} // namespace

void SetCmdMsgTransport(TCmdMsgTransport transport)
{
    Transport() = std::move(transport);
}

bool HasCmdMsgTransport()
{
    return bool(Transport().Post);
}

// Hands out a copy, so changing the result does not alter the installed transport.
TCmdMsgTransport CmdMsgTransport()
{
    return Transport();
}

void SetPressShortCutDialog(TPressShortCutProc dialog)
{
    ShortCutDialog() = std::move(dialog);
}

bool HasPressShortCutDialog()
{
    return bool(ShortCutDialog());
}

TKeyRecord& KeyRecord()
{
    static TKeyRecord Value;
    return Value;
}

// Collects a key combination over several key-down events, using the Windows virtual-key codes for
// Shift (0x10), Ctrl (0x11) and Alt (0x12). Modifiers add up as bits 1, 4 and 2, while any other
// key replaces LastKey. Ctrl, Shift, then S gives ModState 4, then 5, and LastKey 0x53. The bits
// stay until ClearKeyRecord, and DoStandardOnClick decodes them with the same values.
void RecordKeyDown(Word virtualKey)
{
    switch (virtualKey) {
    case 0x10:
        KeyRecord().ModState |= 1;
        break;
    case 0x11:
        KeyRecord().ModState |= 4;
        break;
    case 0x12:
        KeyRecord().ModState |= 2;
        break;
    default:
        KeyRecord().LastKey = virtualKey;
    }
}

void ClearKeyRecord()
{
    KeyRecord() = {};
}

// Single-key list

bool TSingleShortCutList::Contains(const QAction* action) const
{
    for (const TItem& Item : FItems)
        if (Item.Action == action)
            return true;
    return false;
}

// Takes the shortcut the action has now, so set that first. It appends without looking for an
// earlier entry: for an action that may already be listed, use CheckAddRemove, or clear the list
// beforehand as RestoreStdShortCuts does.
void TSingleShortCutList::CheckAdd(QAction* action)
{
    if (!action)
        return;
    const TShortCut Key = KeySequenceToShortCut(action->shortcut());
    if (Key != 0 && IsShortcutKeyChar(Key))
        FItems.push_back({action, Key});
}

// Brings the list into line with the action's present shortcut: a listed action is updated, or
// dropped if its key no longer qualifies, and an unlisted one is handed to CheckAdd. The return
// straight after the erase matters, because erasing invalidates the iterator.
void TSingleShortCutList::CheckAddRemove(QAction* action)
{
    if (!action)
        return;
    const TShortCut Key = KeySequenceToShortCut(action->shortcut());
    for (auto It = FItems.begin(); It != FItems.end(); ++It) {
        if (It->Action == action) {
            if (Key != 0 && IsShortcutKeyChar(Key))
                It->ShortCut = Key;
            else
                FItems.erase(It);
            return;
        }
    }
    CheckAdd(action);
}

// Takes the keys off the actions but keeps them in the list, which is where Enable gets them back
// from. Calling CheckAddRemove for an action in between would find no shortcut and drop its entry.
void TSingleShortCutList::Disable()
{
    for (const TItem& Item : FItems)
        if (Item.Action)
            Item.Action->setShortcut({});
}

void TSingleShortCutList::Enable()
{
    for (const TItem& Item : FItems)
        if (Item.Action)
            Item.Action->setShortcut(ShortCutToKeySequence(Item.ShortCut));
}

// Command control

TCmdCtrl::TCmdCtrl() = default;
TCmdCtrl::~TCmdCtrl() = default;

// An id out of range reads as a cleared bit, and SetBit ignores it, so neither needs a check by
// the caller.
bool TCmdCtrl::HasBit(int ACmdId, uint16_t ABit) const
{
    return ValidId(ACmdId) && (FStatus[ACmdId] & ABit) != 0;
}

void TCmdCtrl::SetBit(int ACmdId, uint16_t ABit, bool AValue)
{
    if (!ValidId(ACmdId))
        return;
    if (AValue)
        FStatus[ACmdId] |= ABit;
    else
        FStatus[ACmdId] &= uint16_t(~ABit);
}

// The OEM type takes precedence over the program type. Types (0, 0, 0) give ORMID.so, (2, 0, 0)
// give ORMID2.so and (2, 0, 5) give ORMID_oem5.so, while an OEM type of 6 or -1 throws.
String CommandLibraryName(int AProgramType, int AEditionType, int AOemType)
{
    (void)AEditionType; // only the standard program type's library is part of this system
    if (AOemType != 0) {
        if (AOemType < 0 || AOemType > MaxOemType)
            throw Exception(QStringLiteral("Incorrect OEM type"));
        return QStringLiteral("ORMID_oem%1.so").arg(AOemType);
    }
    if (AProgramType == 0)
        return QStringLiteral("ORMID.so");
    return QStringLiteral("ORMID%1.so").arg(AProgramType);
}

// The library writes straight into the member tables through raw pointers, so their layout must
// agree with what its routines expect. If it can't be loaded, the tables and the file name keep
// their former values.
bool TCmdCtrl::LoadCmdStatus(const String& APath)
{
    TCommandLibrary Lib;
    if (!Lib.Load())
        return false;
    Lib.Bind<TGetCmdsProc>(OrdinalGetCmds)(FStatus.data());
    FShortCutFileName = APath + QStringLiteral("ShortCut.ini");
    uint8_t Loaded = 0;
    Lib.Bind<TCmdShortCutsFromFileProc>(OrdinalShortCutsFromFile)(
        FShortCuts.data(), Utf16(FShortCutFileName), &Loaded);
    // RegisterAction depends on this flag: once a file has been read, a zero in the table means
    // "no shortcut" instead of "not known yet".
    FShortCutsLoaded = Loaded != 0;
    return true;
}

// True comes back on every path, even when the library is missing or the write failed. Failures
// show only as a message or in the log.
bool TCmdCtrl::SaveCmdStatus(const String& APath)
{
    // A shortcut on the heading ci_File marks a damaged table, which is never written.
    if (!FShortCutsChanged || FShortCuts[ci_File] != 0)
        return true;
    TCommandLibrary Lib;
    if (!Lib.Load())
        return true;
    const String FileName = APath + QStringLiteral("ShortCut.ini");
    // The library swallows write errors, so the result is checked here by what it wrote.
    Lib.Bind<TCmdShortCutsToFileProc>(OrdinalShortCutsToFile)(FShortCuts.data(), Utf16(FileName));
    // Starts from zeros, so a shortcut that did not reach the file differs from FShortCuts after
    // reading back. Entry 0 is copied over in advance so that it does not count as a difference
    // when the reader leaves it alone.
    TCmdShortCuts Check{};
    Check[0] = FShortCuts[0];
    if (!ReadShortCutFile(Check, FileName) || Check != FShortCuts)
        LogMessage(QStringLiteral("The shortcut file \"%1\" could not be written").arg(FileName));
    return true;
}

// Walks the ids in ascending order and remembers the last heading, so each command is listed under
// the heading before it. Command 12 with the text "&Open" under a heading "File" becomes
// "File|Open=12,0". Commands without a registered action are left out. An open error or short
// write raises EFCreateError, so a normal return is always true.
bool TCmdCtrl::WriteCmdIdsFile(const String& APath)
{
    QStringList Lines{QStringLiteral("[CmdIDs]")};
    String Heading;
    for (int Id = 0; Id < CmdIdCount; ++Id) {
        if (IsHeading(Id)) {
            GetMainMenuCaption(Id, Heading);
        } else if (QAction* Action = GetActionItem(Id)) {
            Lines << QStringLiteral("%1|%2=%3,0")
                         .arg(Heading, WithoutAmpersands(Action->text()))
                         .arg(Id);
        }
    }
    Lines << QStringLiteral("[McsSetup]") << QStringLiteral("Started=1");
    const String FileName = APath + QStringLiteral("McsCmd.ini");
    // The byte order mark for little-endian UTF-16. The text follows as the string's own 16-bit
    // units, two bytes each, which is why the size is doubled below.
    QByteArray Bytes("\xFF\xFE", 2);
    const String Text = Lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    Bytes.append(reinterpret_cast<const char*>(Text.utf16()), Text.size() * 2);
    QFile File(FileName);
    if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate) || File.write(Bytes) != Bytes.size())
        throw EFCreateError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, File.errorString()));
    return true;
}

// Binding

void TCmdCtrl::ActivateAction(int ACmdId, QAction* AAction, bool ActivateIt) const
{
    if (!AAction)
        return;
    // An unavailable command is both hidden and disabled, whatever its visible and enabled bits
    // say.
    const bool Av = ActivateIt && GetAVailable(ACmdId);
    const bool Visible = Av && GetVisible(ACmdId);
    // Has to be compared before setVisible overwrites the old state. The flag is only ever raised
    // here, so it gathers changes over many calls.
    if (AAction->isVisible() != Visible)
        FVisibleChange = true;
    AAction->setVisible(Visible);
    AAction->setEnabled(Av && GetEnabled(ACmdId));
}

// Changes the enabled state only; an action hidden by ActivateAction stays hidden.
void TCmdCtrl::EnableAction(int ACmdId, QAction* AAction, bool EnableIt) const
{
    if (AAction)
        AAction->setEnabled(EnableIt && GetAVailable(ACmdId) && GetEnabled(ACmdId));
}

// Panels and buttons depend on the button-used bit, where actions and tool bars depend on
// availability.
void TCmdCtrl::ActivatePanel(int ACmdId, QWidget* APanel, bool ActivateIt) const
{
    if (!APanel)
        return;
    const bool Used = ActivateIt && GetBtnUsed(ACmdId);
    APanel->setVisible(Used && GetVisible(ACmdId));
    APanel->setEnabled(Used && GetEnabled(ACmdId));
}

void TCmdCtrl::EnableBtn(int ACmdId, QWidget* AButton, bool EnableIt) const
{
    if (AButton)
        AButton->setEnabled(EnableIt && GetBtnUsed(ACmdId) && GetEnabled(ACmdId));
}

void TCmdCtrl::ActivateCmdItem(int ACmdId, QObject* ACmdItem, bool ActivateIt) const
{
    if (auto* Action = qobject_cast<QAction*>(ACmdItem))
        ActivateAction(ACmdId, Action, ActivateIt);
}

bool TCmdCtrl::ActivateSpeedBar(int ACmdId, QWidget* ASpeedBar, bool ActivateIt) const
{
    if (!ASpeedBar)
        return false;
    const bool Visible = ActivateIt && GetAVailable(ACmdId) && GetVisible(ACmdId);
    ASpeedBar->setVisible(Visible);
    return Visible;
}

bool TCmdCtrl::ActivateToolBar(int ACmdId, QToolBar* AToolBar, bool ActivateIt) const
{
    (void)AToolBar; // the caller places the tool bar itself
    return ActivateIt && GetAVailable(ACmdId) && GetVisible(ACmdId);
}

// Enters an action for a command and gives it its effective shortcut. False means it was not
// entered: the action is null, the id is out of range, or the status bits hide the command.
// GetActionItem and the menu lists then don't know it.
bool TCmdCtrl::RegisterAction(QWidget* AParentWnd, int ACmdId, QAction* AAction)
{
    if (!AAction || !ValidId(ACmdId))
        return false;
    ActivateAction(ACmdId, AAction, true);
    if (!AAction->isVisible()) {
        // Without this the key would stay assigned to an action that was not registered.
        AAction->setShortcut({});
        return false;
    }
    // Must be read before the lines below replace the shortcut, as RestoreStdShortCuts relies on
    // it. With Ctrl+S built in and Ctrl+K in the table, Ctrl+S is kept here and the action gets
    // Ctrl+K.
    FStdShortCuts[ACmdId] = KeySequenceToShortCut(AAction->shortcut());
    FCmdItems.push_back({AParentWnd, Word(ACmdId), AAction});
    // Three cases: a key in the table wins; a zero in a table read from file removes the built-in
    // key; with no file read, the built-in key is entered in the table.
    if (FShortCuts[ACmdId] != 0)
        AAction->setShortcut(ShortCutToKeySequence(FShortCuts[ACmdId]));
    else if (FShortCutsLoaded)
        AAction->setShortcut({});
    else
        FShortCuts[ACmdId] = KeySequenceToShortCut(AAction->shortcut());
    // Comes last because CheckAdd reads the shortcut just settled above.
    FSingleShortCuts.CheckAdd(AAction);
    return true;
}

// The bit is stored even if no action is registered for the command. The result tells only whether
// one was found to update, and the same holds for CmdVisible and CmdEnable.
bool TCmdCtrl::CmdActivate(int ACmdId, bool Activate)
{
    SetActive(ACmdId, Activate);
    return CmdOpdateItems(ACmdId);
}

bool TCmdCtrl::CmdVisible(int ACmdId, bool AVisible)
{
    SetVisible(ACmdId, AVisible);
    return CmdOpdateItems(ACmdId);
}

bool TCmdCtrl::CmdEnable(int ACmdId, bool AEnable)
{
    SetEnabled(ACmdId, AEnable);
    return CmdOpdateItems(ACmdId);
}

// Several actions may share one id, so the loop does not stop at the first match. GetActionItem,
// by contrast, returns only the first one registered.
bool TCmdCtrl::CmdOpdateItems(int ACmdId) const
{
    bool Found = false;
    for (const TCmdObject& Item : FCmdItems) {
        if (Item.CmdId == ACmdId) {
            ActivateCmdItem(ACmdId, Item.Action, true);
            Found = true;
        }
    }
    return Found;
}

// Compares object names without regard to case. An unknown name yields ci_Status, so callers get
// no separate error value.
int TCmdCtrl::GetCmdID(const String& AItemName) const
{
    for (const TCmdObject& Item : FCmdItems)
        if (Item.Action && Item.Action->objectName().compare(AItemName, Qt::CaseInsensitive) == 0)
            return Item.CmdId;
    return ci_Status;
}

QAction* TCmdCtrl::GetActionItem(int ACmdId) const
{
    for (const TCmdObject& Item : FCmdItems)
        if (Item.CmdId == ACmdId)
            return Item.Action;
    return nullptr;
}

// Shortcuts

TShortCut TCmdCtrl::GetShortCut(int ACmdId) const
{
    return ValidId(ACmdId) ? FShortCuts[ACmdId] : 0;
}

// Changes the table alone: neither the actions nor FShortCutsChanged are touched, so SaveCmdStatus
// won't write on account of it. SetActionShortCut does all three.
void TCmdCtrl::SetShortCut(int ACmdId, TShortCut AShortCut)
{
    if (ValidId(ACmdId))
        FShortCuts[ACmdId] = AShortCut;
}

TShortCut TCmdCtrl::GetStdShortCut(int ACmdId) const
{
    return ValidId(ACmdId) ? FStdShortCuts[ACmdId] : 0;
}

void TCmdCtrl::SetActionShortCut(int ACmdId, TShortCut AShortCut)
{
    if (!ValidId(ACmdId))
        return;
    for (const TCmdObject& Item : FCmdItems) {
        if (Item.CmdId == ACmdId && Item.Action) {
            // Set before CheckAddRemove, which reads the new key back from the action.
            Item.Action->setShortcut(ShortCutToKeySequence(AShortCut));
            FSingleShortCuts.CheckAddRemove(Item.Action);
        }
    }
    FShortCuts[ACmdId] = AShortCut;
    FShortCutsChanged = true;
}

// Puts back the shortcuts noted by RegisterAction. Without a loaded file or a change there is
// nothing to undo. Headings and commands without an action keep their table entry.
void TCmdCtrl::RestoreStdShortCuts()
{
    if (!FShortCutsLoaded && !FShortCutsChanged)
        return;
    // Needed because CheckAdd only appends; the old entries would otherwise remain beside the new
    // ones.
    FSingleShortCuts.Clear();
    for (int Id = 0; Id < CmdIdCount; ++Id) {
        if (IsHeading(Id))
            continue;
        if (QAction* Action = GetActionItem(Id)) {
            Action->setShortcut(ShortCutToKeySequence(FStdShortCuts[Id]));
            FShortCuts[Id] = KeySequenceToShortCut(Action->shortcut());
            FSingleShortCuts.CheckAdd(Action);
        }
    }
    // With the file gone, the next start finds no user shortcuts and keeps the built-in ones.
    // Clearing both flags also stops SaveCmdStatus from writing the file again.
    if (FShortCutsLoaded && !FShortCutFileName.isEmpty())
        QFile::remove(FShortCutFileName);
    FShortCutsLoaded = false;
    FShortCutsChanged = false;
}

// Searches the command table first, then the tools menu. AToolsIndex is 0 for a table match and
// counts from 1 for a tools item: a match on the third entry gives ci_Tools and 3, with hidden
// entries and separators counted too. ACmdId is left as it was when nothing matches. Pass a
// nonzero shortcut, since 0 equals any unassigned entry.
bool TCmdCtrl::ShortCutFindCmdId(TShortCut AShortCut, int& ACmdId, int& AToolsIndex,
                                 const QMenu* AToolsMenu) const
{
    AToolsIndex = 0;
    for (int Id = 0; Id < CmdIdCount; ++Id) {
        if (FShortCuts[Id] == AShortCut) {
            ACmdId = Id;
            return true;
        }
    }
    if (!AToolsMenu)
        return false;
    const QList<QAction*> Items = AToolsMenu->actions();
    for (int I = 0; I < Items.size(); ++I) {
        if (Items[I]->isVisible() && KeySequenceToShortCut(Items[I]->shortcut()) == AShortCut) {
            ACmdId = ci_Tools;
            AToolsIndex = I + 1;
            return true;
        }
    }
    return false;
}

// Menu texts

Word MainMenuTextId(int ACmdId)
{
    struct TRange {
        int Last;
        Word Text;
    };
    // Must stay sorted by Last, as the first range whose end is not below the id wins. Id 18 gives
    // 215, 19 gives 344, and 100 passes 70 and stops at 109 with 368. Ids above 292 give 0, and
    // negative ones land in the first range and give 0 as well.
    static constexpr TRange Ranges[] = {{0, 0},      {18, 215},  {70, 344},  {109, 368},
                                        {119, 2617}, {217, 381}, {248, 408}, {264, 414},
                                        {291, 1679}, {292, 232}};
    for (const TRange& Range : Ranges)
        if (ACmdId <= Range.Last)
            return ACmdId < 0 ? 0 : Range.Text;
    return 0;
}

void TCmdCtrl::GetMainMenuCaption(int ACmdId, String& ACaption) const
{
    const Word Text = MainMenuTextId(ACmdId);
    ACaption = Text == 0 ? String() : GetLanguageTextNoHotkey(Text);
}

// AItems and AIds run in parallel, entry by entry. Both are appended to and not cleared, here and
// in the submenu routines.
void TCmdCtrl::GetMainMenuItems(QStringList& AItems, std::vector<int>& AIds) const
{
    for (int Id : {ci_File, ci_Edit, ci_View, ci_Insert, ci_Functions, ci_Lists, ci_Options,
                   ci_Router, ci_Tools}) {
        if (GetAVailable(Id)) {
            String Caption;
            GetMainMenuCaption(Id, Caption);
            AItems << Caption;
            AIds.push_back(Id);
        }
    }
}

String TCmdCtrl::CaptionOf(int ACmdId) const
{
    QAction* Action = GetActionItem(ACmdId);
    return Action ? WithoutAmpersands(Action->text()) : String();
}

void TCmdCtrl::AddSubMenuRange(int AFirst, int ALast, QStringList& AItems,
                               std::vector<int>& AIds) const
{
    for (int Id = AFirst; Id <= ALast && Id < CmdIdCount; ++Id) {
        if (IsHeading(Id))
            continue;
        if (GetActionItem(Id)) {
            AItems << CaptionOf(Id);
            AIds.push_back(Id);
        }
    }
}

namespace {

// Ids start at CmdIdCount so that they can't collide with command ids; subtracting it gives the
// position in the menu. Skipped entries still count: an item, a separator and an item yield
// CmdIdCount and CmdIdCount + 2.
void AddToolsItems(const QMenu* AToolsMenu, QStringList& AItems, std::vector<int>& AIds)
{
    if (!AToolsMenu)
        return;
    const QList<QAction*> Items = AToolsMenu->actions();
    for (int I = 0; I < Items.size(); ++I) {
        if (Items[I]->isVisible() && !Items[I]->isSeparator() && Items[I]->text() != u"-") {
            AItems << WithoutAmpersands(Items[I]->text());
            AIds.push_back(I + CmdIdCount);
        }
    }
}

} // namespace

// An id of 0 asks for everything: the commands up to ci_Tools, followed by the tools items. An id
// that is neither 0, ci_Tools nor a heading adds nothing.
void TCmdCtrl::GetSubMenuItems(int AMainMenuID, QStringList& AItems, std::vector<int>& AIds,
                               const QMenu* AToolsMenu) const
{
    if (AMainMenuID == 0) {
        AddSubMenuRange(1, ci_Tools, AItems, AIds);
        AddToolsItems(AToolsMenu, AItems, AIds);
    } else if (AMainMenuID == ci_Tools) {
        AddToolsItems(AToolsMenu, AItems, AIds);
    } else if (IsHeading(AMainMenuID)) {
        // A submenu reaches up to the next heading or the end of the table. With headings at 10
        // and 15, Last stops at 15 and the range is 11 to 14.
        int Last = AMainMenuID + 1;
        while (Last < CmdIdCount && !IsHeading(Last))
            ++Last;
        AddSubMenuRange(AMainMenuID + 1, Last - 1, AItems, AIds);
    }
}

void TCmdCtrl::GetActionCaption(int ACmdId, String& ACaption) const
{
    ACaption = CaptionOf(ACmdId);
}

// Reads the keys from the actions themselves, not from FShortCuts, so it lists what is in effect
// now. Each text in AItems belongs to the "heading|command" entry at the same position in AMenus.
void TCmdCtrl::GetAllShortCuts(QStringList& AItems, QStringList& AMenus,
                               const QMenu* AToolsMenu) const
{
    String Heading;
    for (int Id = 0; Id < CmdIdCount; ++Id) {
        if (IsHeading(Id))
            GetMainMenuCaption(Id, Heading);
        if (Id == ci_Tools && AToolsMenu) {
            for (QAction* Item : AToolsMenu->actions()) {
                const TShortCut Key = KeySequenceToShortCut(Item->shortcut());
                if (Item->isVisible() && Key != 0) {
                    AItems << ShortCutToText(Key);
                    AMenus << QStringLiteral("%1|%2").arg(Heading, WithoutAmpersands(Item->text()));
                }
            }
            continue;
        }
        if (IsHeading(Id))
            continue;
        QAction* Action = GetActionItem(Id);
        if (!Action)
            continue;
        const TShortCut Key = KeySequenceToShortCut(Action->shortcut());
        if (Key != 0) {
            AItems << ShortCutToText(Key);
            AMenus << QStringLiteral("%1|%2").arg(Heading, WithoutAmpersands(Action->text()));
        }
    }
}

String TCmdCtrl::LastCmdCaption() const
{
    QAction* Action = GetActionItem(FLastCmdId);
    return Action ? Action->text() : String();
}

// The outside command program

bool TCmdCtrl::GetMscWndHandle(TWindowHandle AHWnd)
{
    const TCmdMsgTransport& T = Transport();
    // Without a FindWindow callback the handle becomes 0, which is treated like a program that
    // isn't running.
    FMcsWindow =
        T.FindWindow ? T.FindWindow(QStringLiteral("TMainForm"), QStringLiteral("KvnMcs")) : 0;
    if (FMcsWindow != 0) {
        // Passes on our window handle; SetMscTerminate sends the same message with 0 in its place.
        if (T.Post)
            T.Post(FMcsWindow, McsAttachMsg, intptr_t(AHWnd), 0);
        return true;
    }
    FMcsAttached = false;
    return false;
}

bool TCmdCtrl::McsRunning(TWindowHandle AHWnd)
{
    if (!GetMscWndHandle(AHWnd))
        return false;
    FMcsStarted = true;
    return true;
}

// Reports the end of the connection, with 1 as the last parameter if McsRunning had found the
// program. The handle is then forgotten, so PostCloseToMcs has an effect only if called before
// this.
void TCmdCtrl::SetMscTerminate()
{
    if (FMcsWindow != 0 && Transport().Post)
        Transport().Post(FMcsWindow, McsAttachMsg, 0, FMcsStarted ? 1 : 0);
    FMcsWindow = 0;
}

void TCmdCtrl::PostCloseToMcs()
{
    constexpr uint32_t WmClose = 0x0010;
    if (FMcsWindow != 0 && Transport().Post)
        Transport().Post(FMcsWindow, WmClose, 0, 0);
}

// Forgets the outside program without sending it anything.
void TCmdCtrl::ClearMcs()
{
    FMcsWindow = 0;
    FMcsAttached = false;
    FMcsStarted = false;
}

// Message targets

void TCmdCtrl::PostTo(const TCmdMsgCtrl* ATarget, intptr_t WParam, intptr_t LParam)
{
    // A missing target is normal and means nobody has registered, so nothing is posted or logged.
    if (ATarget && Transport().Post)
        Transport().Post(ATarget->Handle, uint32_t(ATarget->Msg), WParam, LParam);
}

bool TCmdCtrl::SetCmdMsg(int ACmdId, TWindowHandle WinHandle, int32_t Msg)
{
    if (!ValidId(ACmdId))
        return true;
    FMsgTargets[ACmdId].reset();
    // The control bit and the target are set together: a positive Msg sets both, while 0 or less
    // clears both and gives the command back to its own handler.
    SetMsgControl(ACmdId, Msg > 0);
    if (Msg > 0)
        FMsgTargets[ACmdId] = std::make_unique<TCmdMsgCtrl>(TCmdMsgCtrl{WinHandle, Msg});
    return true;
}

// Keeps at most one entry per window. Registering a window with message 10 and then 20 leaves one
// entry with 20, and a message of 0 or less removes it. Removing an unknown window does nothing.
bool TCmdCtrl::SetTerminateCmd(TWindowHandle WinHandle, int32_t Msg)
{
    for (auto It = FTerminateTargets.begin(); It != FTerminateTargets.end(); ++It) {
        if (It->Handle == WinHandle) {
            if (Msg <= 0)
                FTerminateTargets.erase(It);
            else
                It->Msg = Msg;
            return true;
        }
    }
    if (Msg > 0) {
        if (FTerminateTargets.empty())
            FTerminateTargets.reserve(5);
        FTerminateTargets.push_back({WinHandle, Msg});
    }
    return true;
}

void TCmdCtrl::SendTerminateCmd()
{
    const TCmdMsgTransport& T = Transport();
    // A copy: a receiver may go while it takes the message, and its target with it.
    const std::vector<TCmdMsgCtrl> Targets = FTerminateTargets;
    for (const TCmdMsgCtrl& Target : Targets) {
        // Uses Send with a time limit instead of Post, so one silent window delays the end only
        // for that long. It is logged and the next one is tried.
        if (T.Send && !T.Send(Target.Handle, uint32_t(Target.Msg), 0, 0, TerminateSendTimeoutMs))
            LogMessage(
                QStringLiteral("The end message to window %1 was not answered").arg(Target.Handle));
    }
}

namespace {

// Replaces the single target; a Msg of 0 or less leaves none, and PostTo then does nothing.
bool SetSingleTarget(std::unique_ptr<TCmdMsgCtrl>& ATarget, TWindowHandle WinHandle, int32_t Msg)
{
    ATarget.reset();
    if (Msg > 0)
        ATarget = std::make_unique<TCmdMsgCtrl>(TCmdMsgCtrl{WinHandle, Msg});
    return true;
}

} // namespace

bool TCmdCtrl::SetExtPopupCmd(TWindowHandle WinHandle, int32_t Msg)
{
    return SetSingleTarget(FPopupTarget, WinHandle, Msg);
}

bool TCmdCtrl::SetExtSelectCmd(TWindowHandle WinHandle, int32_t Msg)
{
    return SetSingleTarget(FSelectTarget, WinHandle, Msg);
}

bool TCmdCtrl::SetExtProjectCmd(TWindowHandle WinHandle, int32_t Msg)
{
    return SetSingleTarget(FProjectTarget, WinHandle, Msg);
}

bool TCmdCtrl::SetExtDesignSymbCmd(TWindowHandle WinHandle, int32_t Msg)
{
    return SetSingleTarget(FDesignSymbTarget, WinHandle, Msg);
}

void TCmdCtrl::SendExtPopupCmd() const
{
    PostTo(FPopupTarget.get(), 0, 0);
}

void TCmdCtrl::SendExtSelectCmd(intptr_t WParam, intptr_t LParam) const
{
    PostTo(FSelectTarget.get(), WParam, LParam);
}

void TCmdCtrl::SendExtProjectCmd(intptr_t WParam, intptr_t LParam) const
{
    PostTo(FProjectTarget.get(), WParam, LParam);
}

void TCmdCtrl::SendExtDesignSymbCmd(intptr_t WParam, intptr_t LParam) const
{
    PostTo(FDesignSymbTarget.get(), WParam, LParam);
}

// Entry check

bool TCmdCtrl::DoStandardOnClick(int ACmdId, QObject* Sender)
{
    // Noted even if the command is refused below, so LastCmdCaption names the last one tried.
    // Invalid ids are stored as 0.
    FLastCmdId = ValidId(ACmdId) ? ACmdId : 0;
    bool AskForKey = GetUseShortCut(ACmdId);
    int Kind = 0;
    if (AskForKey || FMcsAttached) {
        auto* Action = qobject_cast<QAction*>(Sender);
        // Copied here because the record is cleared before the outcome is used.
        const TKeyRecord Key = KeyRecord();
        const TShortCut Pressed =
            Key.LastKey == 0
                ? 0
                : MakeShortCut(Key.LastKey, Key.ModState & 1, Key.ModState & 4, Key.ModState & 2);
        // Decides whether the command came by its shortcut: either the sender is no action, or the
        // recorded keys equal the action's key. That gives Kind 3 and needs no dialog. With Ctrl+S
        // recorded and Ctrl+S on the action it is 3; a mouse click with no key recorded gives 1.
        if (!Action || (Pressed != 0 && Pressed == KeySequenceToShortCut(Action->shortcut()))) {
            Kind = 3;
            AskForKey = false;
        } else {
            Kind = 1;
        }
    }
    // Cleared on every pass, even when no key was needed, so that a key press can't count for a
    // later command.
    ClearKeyRecord();
    bool Result = GetEnabled(ACmdId);
    // Posted ahead of the dialog and the message target, so the outside program hears of an
    // enabled command even if the dialog then turns it down.
    if (Result && FMcsAttached && FMcsWindow != 0 && Transport().Post)
        Transport().Post(FMcsWindow, FMcsMsg, Kind, ACmdId);
    if (Result && AskForKey) {
        // The dialog's answer decides whether the command goes on. With no dialog installed the
        // command is refused, since the required key was not pressed.
        if (HasPressShortCutDialog()) {
            Result = ShortCutDialog()(GetShortCut(ACmdId), CaptionOf(ACmdId));
        } else {
            LogMessage(QStringLiteral("%1 runs only by its shortcut and no dialog asks for it")
                           .arg(CmdIdName(ACmdId)));
            Result = false;
        }
    }
    // A command under message control is posted to its target with its id as the last parameter.
    // The result turns false so that the caller does not run its own handler as well.
    if (Result && GetMsgControl(ACmdId)) {
        if (ValidId(ACmdId))
            PostTo(FMsgTargets[ACmdId].get(), 0, ACmdId);
        Result = false;
    }
    return Result;
}

// Answers without side effects whether the caller's own handler applies: no message, dialog or
// change to the key record. A command with a registered target gives false; otherwise the enabled
// bit decides.
bool TCmdCtrl::CheckDoStandardFunction(int ACmdId) const
{
    if (GetMsgControl(ACmdId) && ValidId(ACmdId) && FMsgTargets[ACmdId])
        return false;
    return GetEnabled(ACmdId);
}

// The global

TCmdCtrl* CmdCtrl()
{
    // Null until CreateCmdCtrl has succeeded and again after FreeCmdCtrl, so callers at start and
    // end must test it. Ownership stays here.
    return GlobalCmdCtrl().get();
}

// Replaces an existing object, dropping its registered actions and targets. Any exception is
// turned into false, and CmdCtrl then returns null.
bool CreateCmdCtrl()
{
    try {
        GlobalCmdCtrl() = std::make_unique<TCmdCtrl>();
        return true;
    } catch (...) {
        GlobalCmdCtrl().reset();
        return false;
    }
}

void FreeCmdCtrl()
{
    try {
        GlobalCmdCtrl().reset();
    } catch (...) {
        // the program ends
    }
}

// Lists functions instead of their results, so the state is asked for when an entry is tested, not
// when the list is built.
THookList MainwindowControlHooks()
{
    return {
        {"outside command programs' window messages", "automation", &HasCmdMsgTransport},
        {"press-the-shortcut dialog", "shortcutdialogs", &HasPressShortCutDialog},
        {"document-window command handlers", "docwindow", &HasDocHandlers},
    };
}
