/*
 * Carries out the list commands of a document window: updating and setting up list pages, writing
 * and reading list files, and exchanging net lists. RegisterListCommands binds command names to
 * handlers, and most go through Register, which checks the window and the command before the
 * handler runs. The work itself is done by service tables whose entries are tested with
 * RequireService before they are called. Part and component lists are updated through
 * UpdateListChecked, which confirms changed database settings and opens a look-up run first. File
 * names last used are kept per window in ListFileMemory, while the file formats are kept in the
 * settings.
 */
#include "docwindow/commands/ListCommands.h"

#include "commandcontrol/DocumentWindow.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ListMaster.h"
#include "docwindow/DocCommandServices.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "docwindow/DocWindowServices.h"
#include "docwindow/commands/CommandSupport.h"
#include "docwindow/commands/ReferenceCommands.h"
#include "editing/MainUndoList.h"
#include "foundation/DefsObject.h"
#include "foundation/FileNames.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/Paths.h"
#include "foundation/ProgramState.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/ComponentDatabase.h"
#include "symbols/Symbol.h"
#include "uicore/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>

namespace {

// Qt stacks override cursors, so each object must undo exactly the one it set. The handlers give
// it a block of its own where a result window follows, so that the cursor is back before the
// window opens.
struct TWaitCursor {
    TWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

// The part and component lists are built in one run of database look-ups, ended also when the
// update raises.
struct TLookupRun {
    // Null without a project or a component database; beginning and end are then both skipped.
    IComponentDatabase* Db;
    explicit TLookupRun(TDocWindow& AWindow)
        : Db(AWindow.Drawing() ? AWindow.Drawing()->ComponentDatabase() : nullptr)
    {
        if (Db)
            Db->BeginMultipleDBLookups(true);
    }
    ~TLookupRun()
    {
        if (Db)
            Db->EndMultipleDBLookups();
    }
};

// Decides in UpdateListChecked whether the settings question and the look-up run are needed.
bool NeedsDatabase(TPageFunction AKind)
{
    return AKind == pf_Part || AKind == pf_Comp;
}

// Counts from 0, and gives -1 for a null page or a window without a project. Callers test for that
// before they add 1 for ChangePage.
int PageIndex(TDocWindow& AWindow, const TDocPage* APage)
{
    return APage && AWindow.Drawing() ? AWindow.Drawing()->Pages()->IndexOf(APage) : -1;
}

// Index 4 is shown as page 5; a page that is not in the project changes nothing.
void ShowPage(TDocWindow& AWindow, TDocPage* APage)
{
    const int Index = PageIndex(AWindow, APage);
    if (Index >= 0)
        AWindow.ChangePage(Index + 1, false, true);
}

String ListFolder()
{
    IDocWindowHost* Host = DocWindowHost();
    return IncludeTrailingBackslashIfNotBlank(Host ? Host->ListFolder() : String());
}

// Where list files of the window's project go: the list folder the settings name, else (the
// list folder is then the program's own, rarely writable and never the user's) the project's
// folder when its file has one, and the user's documents folder for a project never saved.
String ListFolder(TDocWindow& AWindow)
{
    // Compared as directories rather than as text, so a trailing separator makes no difference.
    const String Folder = ListFolder();
    if (QDir(Folder) != QDir(ProgramFolder()))
        return Folder;
    const String Project = AWindow.Drawing() ? AWindow.Drawing()->FileName : String();
    const QFileInfo Info(Project);
    // Only an absolute path counts, because a relative one would be resolved against the working
    // directory. A project stored as /home/plans/a.x gives the folder /home/plans with a separator
    // at its end.
    if (!Project.trimmed().isEmpty() && Info.isAbsolute())
        return IncludeTrailingBackslashIfNotBlank(Info.absolutePath());
    return UserFilesFolder(Folder);
}

// Without a settings object a setting reads as empty, and SetSetting drops the value it is given.
String Setting(TKvnKey AKey)
{
    return Defs() ? Defs()->GetStr(AKey) : String();
}

void SetSetting(TKvnKey AKey, const String& AValue)
{
    if (Defs())
        Defs()->SetStr(AKey, AValue);
}

// The database check first for the kinds that read it, inside one look-up run.
void UpdateListChecked(TDocWindow& AWindow, TPageFunction AKind, int AMaster)
{
    if (!NeedsDatabase(AKind)) {
        UpdateList(AWindow, AKind, AMaster, false);
        return;
    }
    // Cancelling the question ends the update before a look-up run has begun.
    if (!ConfirmDbSettingsChanged(AWindow))
        return;
    // Must be a named object: it keeps the run open until UpdateList has returned.
    const TLookupRun Run(AWindow);
    UpdateList(AWindow, AKind, AMaster, false);
}

// The two ranges rest on the order of the TPageFunction values; a value added between their ends
// would count as a list kind too.
bool IsListKind(TPageFunction AKind)
{
    return (AKind >= pf_Unit && AKind <= pf_Index) || AKind == pf_Part ||
           (AKind >= pf_Comp && AKind <= pf_PLC);
}

void ExportListToFile(TDocWindow& AWindow, TPageFunction AKind, String& ALast,
                      const String& AExtension, TKvnKey AFormatKey)
{
    const TListFileServices& S = ListFileServices();
    if (!RequireService(S.ShowFileListDialog, "ShowFileListDialog"))
        return;
    // The dialog works on copies. The remembered name changes only when it is accepted, whereas
    // the format is stored again in either case.
    String File = ProposedListFileName(AWindow, ALast, AExtension);
    String Format = Setting(AFormatKey);
    if (S.ShowFileListDialog(AWindow, AKind, File, Format))
        ALast = File;
    SetSetting(AFormatKey, Format);
}

void ShowErrors(TDocWindow& AWindow, Word ATitle, TStringList& AErrors)
{
    // With nothing to report no window opens, so callers can hand over their list without testing
    // it.
    if (AErrors.Count() == 0)
        return;
    const TDesignCheckServices& Check = DesignCheckServices();
    if (RequireService(Check.ShowResult, "ShowDesignCheckWindow"))
        Check.ShowResult(AWindow, ATitle, 3, &AErrors);
}

void ShowCheckWindow(TDocWindow& AWindow, Word ATitle, int AMode)
{
    const TDesignCheckServices& Check = DesignCheckServices();
    if (RequireService(Check.ShowResult, "ShowDesignCheckWindow"))
        Check.ShowResult(AWindow, ATitle, AMode, nullptr);
}

// The net-list format dialog (AMode 1 writes, 0 reads) with the remembered file and format;
// false when cancelled.
bool AskNetFile(TDocWindow& AWindow, int AMode, Byte& AFlags, String& AFile, String& AFormat)
{
    // AFlags goes in with the caller's starting value and comes back as the dialog left it.
    const TListFileServices& S = ListFileServices();
    if (!RequireService(S.ShowNetDialog, "ShowNetDialog"))
        return false;
    TListFileMemory& M = ListFileMemory(AWindow);
    // The file name used last in this window wins. Otherwise one is proposed from the list folder
    // and the project's file name, without an extension.
    AFile = M.NetFile.trimmed().isEmpty()
                ? ListFolder(AWindow) +
                      GetFileNamePart(3, GetFileNamePart(2, AWindow.Drawing()->FileName))
                : M.NetFile;
    AFormat = Setting(kk_NetFileFormat);
    // Cancelling leaves both the remembered file and the stored format as they were.
    if (!S.ShowNetDialog(AWindow, AMode, AFile, AFormat, AFlags))
        return false;
    SetSetting(kk_NetFileFormat, AFormat);
    M.NetFile = AFile;
    return true;
}

// One way in for all list imports. AByDefinition and ADefinition are used by the numbered imports,
// which read their definition from a setting; the others pass false and an empty definition.
void ImportList(TDocWindow& AWindow, bool AComponentList, bool AByDefinition, String& ALast,
                const String& ADefinition, int ATarget, bool ASilent)
{
    const TListImportServices& S = ListImportServices();
    if (RequireService(S.ImportListFile, "ImportListFile"))
        S.ImportListFile(AWindow, AComponentList, AByDefinition, ALast, ADefinition, ATarget,
                         ASilent);
}

} // namespace

TListFileMemory& ListFileMemory(TDocWindow& AWindow)
{
    static QHash<const TDocWindow*, TListFileMemory> Memories;
    // Connected only the first time a window asks, before its entry exists. The entry goes with
    // the window, so a later window at the same address starts empty. Key is used only for the
    // look-up and never dereferenced, because the window is being destroyed by then.
    if (!Memories.contains(&AWindow))
        QObject::connect(&AWindow, &QObject::destroyed, [Key = &AWindow] { Memories.remove(Key); });
    return Memories[&AWindow];
}

String ProposedListFileName(TDocWindow& AWindow, const String& ALast, const String& AExtension)
{
    // A remembered name is returned unchanged, without AExtension being applied to it.
    if (!ALast.trimmed().isEmpty())
        return ALast;
    return ListFolder(AWindow) +
           GetFileNamePart(3, GetFileNamePart(2, AWindow.Drawing()->FileName)) + AExtension;
}

// AMasterPage is an index from 0, or -1 when the command names no particular list.
void UpdateList(TDocWindow& AWindow, TPageFunction AKind, int AMasterPage, bool ASilent)
{
    const TListServices& S = ListServices();
    if (!RequireService(S.UpdateListPages, "UpdateListPages"))
        return;
    // Stays null when the update fails, so the current page remains shown and is only redrawn.
    TDocPage* Show = nullptr;
    {
        const TWaitCursor Wait;
        try {
            Show = S.UpdateListPages(AWindow, AKind, PageIndex(AWindow, AWindow.CurPage()),
                                     AMasterPage, ASilent);
        } catch (const Exception& E) {
            ErrorMessageBox(E.Message());
        }
    }
    if (Show)
        ShowPage(AWindow, Show);
    AWindow.Redraw();
}

void UpdateListsAll(TDocWindow& AWindow, bool ASilent, int& APageNo)
{
    // Set first, so that every early return and every failure reports no page to the caller.
    APageNo = -1;
    const TListServices& S = ListServices();
    if (!RequireService(S.UpdateAllListPages, "UpdateAllListPages"))
        return;
    const TWaitCursor Wait;
    if (!ConfirmDbSettingsChanged(AWindow))
        return;
    try {
        // Inside the try block, so that an exception ends the look-up run before the message box
        // appears.
        const TLookupRun Run(AWindow);
        APageNo = PageIndex(AWindow, S.UpdateAllListPages(AWindow, ASilent));
    } catch (const Exception& E) {
        ErrorMessageBox(E.Message());
    }
}

void UpDateListFromFile(TDocWindow& AWindow, TDocPage& APage)
{
    const TListServices& S = ListServices();
    IDocWindowHost* Host = DocWindowHost();
    TListMaster* Master = APage.MasterData();
    if (!Master || !RequireService(S.UpdateExternalListPage, "UpdateExternalListPage"))
        return;
    // The title follows the kind of the current page, which need not be APage; 4 is used for the
    // other kinds and when there is no current page.
    Word Title = 4;
    switch (AWindow.CurPage() ? AWindow.CurPage()->PageFunction() : pf_Normal) {
    case pf_Part:
        Title = 942;
        break;
    case pf_Comp:
        Title = 943;
        break;
    case pf_Term:
        Title = 984;
        break;
    case pf_Cable:
        Title = 995;
        break;
    case pf_PLC:
        Title = 1033;
        break;
    default:
        break;
    }
    // A list without a file name starts the dialog in the list folder with a pattern instead of a
    // name.
    String File = Master->FileName().trimmed().isEmpty()
                      ? ListFolder(AWindow) + QStringLiteral("*.XLS")
                      : Master->FileName();
    const String Filter =
        Format(QStringLiteral("%s|%s"), {GetLanguageText(2772), GetLanguageText(1946)});
    if (!Host ||
        !Host->GetListFileName(GetLanguageText(Title), Filter, QStringLiteral(".XLS"), File))
        return;
    // Stored before the update, so that the service finds the chosen file in the master's data.
    // Cancelling returns earlier and keeps the old name.
    Master->SetFileName(File);
    if (TDocPage* Show = S.UpdateExternalListPage(AWindow, APage))
        ShowPage(AWindow, Show);
    AWindow.Redraw();
}

// True means that the caller may go on, also when the window has no project. False comes only from
// a user who cancelled.
bool ConfirmDbSettingsChanged(TDocWindow& AWindow)
{
    TDrawing* D = AWindow.Drawing();
    if (!D)
        return true;
    const TComponentDbServices& Db = ComponentDbServices();
    bool Cancelled = false;
    // Handed to the project's check, which calls it with what has changed. A changed database
    // takes precedence over changed fields, and when neither is reported the text stays empty and
    // no question is asked.
    const auto Question = [&](bool ADbChanged, bool AFieldsChanged, const String& AOldDb,
                              const String& AOldTable, const String& AChangedFields,
                              bool& ACancel) {
        String Text;
        if (ADbChanged) {
            const String None = u'(' + GetLanguageText(589) + u')';
            // Old database parts with table main reads "parts (main)" after its label; an empty
            // name is replaced by the bracketed text made above.
            const String Old =
                GetLanguageText(2923) + QStringLiteral(": ") +
                (AOldDb.isEmpty() ? None : AOldDb + QStringLiteral(" (") + AOldTable + u')');
            const String Now = Db.DatabaseText ? Db.DatabaseText() : String();
            const String New =
                GetLanguageText(2924) + QStringLiteral(": ") + (Now.isEmpty() ? None : Now);
            Text = QStringLiteral("&<") + GetLanguageText(2925) + QStringLiteral("&&&&") + Old +
                   QStringLiteral("&&") + New;
        } else if (AFieldsChanged) {
            // The changed fields arrive separated by semicolons: Name;Price becomes Name&&Price,
            // the separator used in the text above.
            Text = QStringLiteral("&<") + GetLanguageText(2926) + QStringLiteral("&&&&") +
                   String(AChangedFields).replace(u';', QStringLiteral("&&"));
        }
        if (!Text.isEmpty() && AskOkCancel(ProgramTitle(), Text, mtConfirmation) != 1)
            ACancel = true;
    };
    const bool Changed = D->CheckDBSettingsHasChanged(Question, Cancelled);
    // Returns without saving the settings, so the change still stands and can be asked about again
    // the next time.
    if (Cancelled)
        return false;
    if (Changed)
        D->SaveLastDBSettings();
    return true;
}

namespace {

using TWindowCommand = std::function<void(TDocWindow&, QObject*)>;

// Wraps a command for the document handler table. A handler registered here can rely on the window
// having a project and need not test Drawing().
void Register(const char* AName, int ACmdId, TWindowCommand ACommand)
{
    RegisterDocHandler(
        String::fromLatin1(AName),
        [ACmdId, ACommand](IDocumentWindow& AWindow, QObject* ASender, const QVariantList& AArgs) {
            // A window of another class, or one without a project, ignores the command silently.
            auto* Window = dynamic_cast<TDocWindow*>(&AWindow);
            if (!Window || !Window->Drawing())
                return;
            // The imports have no command id and always run.
            if (ACmdId >= 0 && !StandardClick(ACmdId, ASender))
                return;
            ASender = ASender ? ASender : nullptr;
            (void)AArgs;
            ACommand(*Window, ASender);
        });
}

// One export command. Last is a pointer to a member and not to a string, so the one row serves
// every window: it is applied to the memory of the window that was clicked.
struct TToFile {
    const char* Name;
    int CmdId;
    TPageFunction Kind;
    const char* Extension;
    TKvnKey Format;
    String TListFileMemory::*Last;
};

// The PLC row shares its remembered file and its format setting with ListsPLCListImportClick, so a
// list written last is proposed for reading, and the other way round.
const TToFile ToFileRows[] = {
    {"ListsPartToFileClick", ci_ListsPartToFile, pf_Part, ".par", kk_PartFormatName,
     &TListFileMemory::PartList},
    {"ListsCompListToFileClick", ci_ListsCompListToFile, pf_Comp, ".cmp", kk_CompFormatName,
     &TListFileMemory::CompList},
    {"ListsTermListToFileClick", ci_ListsTermListToFile, pf_Term, ".ter", kk_TermFormatName,
     &TListFileMemory::TermList},
    {"ListsCableListToFileClick", ci_ListsCableListToFile, pf_Cable, ".cab", kk_CableFormatName,
     &TListFileMemory::CableList},
    {"ListsPLCListToFileClick", ci_ListsPLCListToFile, pf_PLC, ".TXT", kk_PLCFormatName,
     &TListFileMemory::PLCList},
    {"ListsConnListToFileClick", ci_ListsConnListToFile, pf_Net, ".con", kk_ConnFormatName,
     &TListFileMemory::ConnList},
    {"ListsConnectionsToFileClick", ci_ListsConnectionsToFile, pf_Conns, ".cns",
     kk_ConnectionsFormatName, &TListFileMemory::Connections},
};

// A row without a master page: RegisterListCommands passes -1 for each of them.
struct TUpdateRow {
    const char* Name;
    int CmdId;
    TPageFunction Kind;
};

const TUpdateRow UpdateRows[] = {
    {"ListsUpdateUnitClick", ci_ListsUpdateUnit, pf_Unit},
    {"ListsUpdatePartListClick", ci_ListsUpdatePartList, pf_Part},
    {"ListsUpdateCompListClick", ci_ListsUpdateCompList, pf_Comp},
    {"ListsUpdateTermListClick", ci_ListsUpdateTermList, pf_Term},
    {"ListsUpdateCableListClick", ci_ListsUpdateCableList, pf_Cable},
    {"ListsUpdatePLCListClick", ci_ListsUpdatePLCList, pf_PLC},
};

// Reads the keys held at the moment of the click; ListsUpdateIndex takes them as an argument, so
// it can also be called with keys of the caller's choice.
void ListsUpdateIndexClick(TDocWindow& AWindow, QObject*)
{
    ListsUpdateIndex(AWindow, QGuiApplication::queryKeyboardModifiers());
}

} // namespace

void ListsUpdateIndex(TDocWindow& AWindow, Qt::KeyboardModifiers AKeys)
{
    const Qt::KeyboardModifiers Keys = AKeys;
    if (Keys & Qt::ControlModifier) {
        // Ctrl: the developer test window; Ctrl+Shift: nothing at all.
        if (Keys & Qt::ShiftModifier)
            return;
        const TEditorDialogServices& S = EditorDialogServices();
        if (RequireService(S.ShowDeveloperTestWindow, "ShowDeveloperTestWindow"))
            S.ShowDeveloperTestWindow(AWindow, AWindow.CurPage());
        // Runs whether or not the test window could be opened.
        AWindow.SetPageGlobals();
        return;
    }
    // An index does not read the component database, so the update is called directly, without the
    // settings question.
    UpdateList(AWindow, pf_Index, -1, false);
}

namespace {

void ListsUpdateAllClick(TDocWindow& AWindow, QObject*)
{
    int Page = -1;
    UpdateListsAll(AWindow, false, Page);
    // Page counts from 0 and ChangePage from 1. After a cancelled or failed update it is still -1,
    // and only the redraw follows.
    if (Page >= 0)
        AWindow.ChangePage(Page + 1, false, true);
    AWindow.Redraw();
}

// The list of the current page: its master for a list page, the page itself for a unit,
// part or component list kind.
void ListsUpdateListClick(TDocWindow& AWindow, QObject*)
{
    TDocPage* Page = AWindow.CurPage();
    TDrawing* D = AWindow.Drawing();
    if (!Page)
        return;
    // Function is what the page is, and Kind is the list it is set up for. A page produced by a
    // list leads back to its master through GetMasterPage, while a page that merely carries a
    // unit, part or component setup is its own master.
    const TPageFunction Function = Page->PageFunction();
    const TPageFunction Kind = Page->ListPageType();
    TDocPage* Master = nullptr;
    if (Function == pf_Index || Function == pf_Part || (Function >= pf_Comp && Function <= pf_PLC))
        Master = D->GetMasterPage(PageIndex(AWindow, Page));
    else if (Kind == pf_Unit || Kind == pf_Part || Kind == pf_Comp)
        Master = Page;
    if (!Master)
        return;
    // A list kept in an outside file is read from that file and not built from the project.
    if (Master->MasterData() && Master->MasterData()->ExternalUpdated()) {
        UpDateListFromFile(AWindow, *Master);
        return;
    }
    UpdateListChecked(AWindow, Kind, PageIndex(AWindow, Master));
}

void ListsSetupClick(TDocWindow& AWindow, QObject*)
{
    TDocPage* Page = AWindow.CurPage();
    if (!Page)
        return;
    // The kind chooses the dialog. Unit, part and component lists share one, terminal, cable and
    // PLC lists share another, and the index has its own.
    const TPageFunction Kind = Page->ListPageType();
    TListSetupResult Result;
    if (Kind == pf_Unit || Kind == pf_Part || Kind == pf_Comp) {
        const TListSetupServices& S = ListSetupServices();
        if (!RequireService(S.ShowListSetupDialog, "ShowListSetupDialog"))
            return;
        Result =
            S.ShowListSetupDialog(AWindow, Kind, true, AWindow.Drawing()->ExtArticlesDefined());
    } else if (Kind == pf_Index) {
        const TEditorDialogServices& S = EditorDialogServices();
        if (!RequireService(S.ShowIndexSetupDialog, "ShowIndexSetupDialog"))
            return;
        Result = S.ShowIndexSetupDialog(AWindow, true);
    } else if (Kind == pf_Term || Kind == pf_Cable || Kind == pf_PLC) {
        const TListSetupServices& S = ListSetupServices();
        if (!RequireService(S.ShowListESetupDialog, "ShowListESetupDialog"))
            return;
        Result = S.ShowListESetupDialog(AWindow, Kind, true);
    }
    // Result 2 drops the changes. Any other result marks the file when something changed, but only
    // 6 goes on to update: a changed setup with result 1 marks the file and stops here.
    if (Result.ModalResult != 2 && Result.Changed)
        AWindow.FileHasChanged();
    if (Result.ModalResult != 6)
        return;
    TDrawing* D = AWindow.Drawing();
    // An index outside the page list gives no target; the update below still runs and gets the
    // index as it came.
    TDocPage* Target = Result.PageIndex >= 0 && Result.PageIndex < D->Pages()->Count()
                           ? D->Pages()->Page(Result.PageIndex)
                           : nullptr;
    if (Target && Target->MasterData() && Target->MasterData()->ExternalUpdated()) {
        UpDateListFromFile(AWindow, *Target);
        return;
    }
    // A page that is not set up for a list kind has nothing to update.
    if (IsListKind(Kind))
        UpdateListChecked(AWindow, Kind, Result.PageIndex);
}

void ListsWireNumbersToFileClick(TDocWindow& AWindow, QObject*)
{
    const TListFileServices& S = ListFileServices();
    if (!RequireService(S.ShowWireNoFileDialog, "ShowWireNoFileDialog"))
        return;
    TListFileMemory& M = ListFileMemory(AWindow);
    // Works on a copy, so a cancelled dialog leaves the remembered name alone.
    String File = ProposedListFileName(AWindow, M.WireNo, QStringLiteral(".wno"));
    if (S.ShowWireNoFileDialog(AWindow, File))
        M.WireNo = File;
}

void ListsPLCListImportClick(TDocWindow& AWindow, QObject*)
{
    const TListFileServices& S = ListFileServices();
    if (!RequireService(S.ShowPLCImportDialog, "ShowPLCImportDialog"))
        return;
    // Set before the dialog opens, because the import takes place inside it and its history step
    // needs the title by then.
    if (TMainUndoList* Undo = AWindow.MainUndoList())
        Undo->SetNextTitle(1425, 0, AWindow.LastPointed(), String());
    TListFileMemory& M = ListFileMemory(AWindow);
    String File = M.PLCList;
    String Format = Setting(kk_PLCFormatName);
    // This dialog gets the folder from the settings directly, without the fallback to the
    // project's folder. True means that something was imported, so the project counts as unsaved.
    if (S.ShowPLCImportDialog(AWindow, Setting(kk_ListDefFilePath), File, Format, ListFolder())) {
        AWindow.Drawing()->SetSaved(false);
        AWindow.Redraw();
    }
    // File and format are kept even when the dialog is cancelled, unlike in the export commands.
    M.PLCList = File;
    SetSetting(kk_PLCFormatName, Format);
}

void ListsWriteNetListClick(TDocWindow& AWindow, QObject*)
{
    const TNetListServices& N = NetListServices();
    if (!RequireService(N.ExportProjectNetList, "ExportProjectNetList"))
        return;
    // Needed only as an argument of the shared dialog; writing does not read it afterwards.
    Byte Flags = 0;
    String File, Format;
    if (!AskNetFile(AWindow, 1, Flags, File, Format))
        return;
    TStringList Errors;
    {
        const TWaitCursor Wait;
        N.ExportProjectNetList(AWindow, File, Format, Errors);
    }
    ShowErrors(AWindow, 1070, Errors);
}

void ListsReadNetListClick(TDocWindow& AWindow, QObject*)
{
    const TNetListServices& N = NetListServices();
    if (!RequireService(N.ImportProjectNetList, "ImportProjectNetList"))
        return;
    Byte Flags = 128;
    String File, Format;
    if (!AskNetFile(AWindow, 0, Flags, File, Format))
        return;
    // Only the three lowest bits reach the import. If the dialog returns 133, which is 128 + 5,
    // Update is 5: its bit 4 updates the references, and the window is redrawn. If it returns 128,
    // Update is 0 and neither happens.
    const Byte Update = Flags & 7;
    TStringList Errors;
    {
        const TWaitCursor Wait;
        N.ImportProjectNetList(AWindow, File, Format, Update, Errors);
    }
    ShowErrors(AWindow, 1475, Errors);
    if (Update & 4)
        UpdateReference(AWindow);
    // Marked after every import, also when Update is 0 or errors were listed.
    AWindow.Drawing()->SetSaved(false);
    if (Update != 0)
        AWindow.Redraw();
}

void ListsNetListOptClick(TDocWindow& AWindow, QObject*)
{
    const TListFileServices& S = ListFileServices();
    if (!RequireService(S.ShowNetOptionsDialog, "ShowNetOptionsDialog"))
        return;
    // Compared before and after the dialog, so that merely opening it does not mark the project as
    // unsaved.
    const bool Before = AWindow.Drawing()->NetListProt();
    S.ShowNetOptionsDialog(AWindow);
    if (AWindow.Drawing()->NetListProt() != Before)
        AWindow.Drawing()->SetSaved(false);
}

void ListsResetNetlistClick(TDocWindow& AWindow, QObject*)
{
    const TNetListServices& N = NetListServices();
    if (!RequireService(N.ConfirmResetNetList, "ConfirmResetNetList"))
        return;
    N.ConfirmResetNetList(AWindow);
    AWindow.Drawing()->SetNetListProt(false);
    AWindow.Drawing()->SetSaved(false);
}

void ListsPCBloadClick(TDocWindow& AWindow, QObject*)
{
    const TNetListServices& N = NetListServices();
    if (!RequireService(N.ApplyMechanicalPlacement, "ApplyMechanicalPlacement"))
        return;
    AWindow.ESCPressed();
    Byte Flags = 8;
    String File, Format;
    if (!AskNetFile(AWindow, 0, Flags, File, Format))
        return;
    TStringList Errors;
    {
        const TWaitCursor Wait;
        // This service takes the format before the file, the other way round than the net list
        // export and import. Both are strings, so swapping them would still compile.
        N.ApplyMechanicalPlacement(AWindow, Format, File, Errors);
    }
    ShowErrors(AWindow, 1480, Errors);
    AWindow.Drawing()->SetSaved(false);
}

} // namespace

// ASymbols goes in as the proposal and comes back as the choice. False means cancelled, or that
// the dialog is not available, and leaves it untouched.
bool ActListDialog(TDocWindow& AWindow, const String& AMsg, const String& AC2,
                   const TStringList* AL3, const TStringList* AL2,
                   std::vector<TGdrSymbol*>& ASymbols, const String& AC3)
{
    const TEditorDialogs2Services& S = EditorDialogs2Services();
    if (!RequireService(S.ShowActiveListDialog, "ShowActiveListDialog"))
        return false;
    // Each name carries its symbol as the attached object, which is how the choice is turned back
    // into symbols even when names are equal.
    TStringList Names;
    for (TGdrSymbol* Symbol : ASymbols)
        Names.AddObject(Symbol->SymbolNameSubName(), Symbol);
    switch (S.ShowActiveListDialog(AWindow, GetLanguageText(63), AMsg, AC2, AL3, AL2, Names, AC3)) {
    case 2:
        return false;
    case 6:
        // Rebuilt from the list as the dialog left it, in its order. An entry without a symbol
        // attached is passed over.
        ASymbols.clear();
        for (int I = 0; I < Names.Count(); ++I)
            if (auto* Symbol = dynamic_cast<TGdrSymbol*>(Names.Objects(I)))
                ASymbols.push_back(Symbol);
        return true;
    case 7:
        // Accepted with no symbols at all, which the caller can tell from a cancel by the true
        // result.
        ASymbols.clear();
        return true;
    default:
        return true;
    }
}

// Fills the handler table. Rows that differ only in data come from the two tables, the others are
// registered one by one.
void RegisterListCommands()
{
    Register("ListsUpdateIndexClick", ci_ListsUpdateIndex, &ListsUpdateIndexClick);
    for (const TUpdateRow& Row : UpdateRows) {
        // Copied, so that the handler holds the value itself and does not depend on the loop's
        // row.
        const TPageFunction Kind = Row.Kind;
        Register(Row.Name, Row.CmdId,
                 [Kind](TDocWindow& AWindow, QObject*) { UpdateListChecked(AWindow, Kind, -1); });
    }
    Register("ListsUpdateAllClick", ci_ListsUpdateAll, &ListsUpdateAllClick);
    Register("ListsUpdateListClick", ci_ListsUpdateList, &ListsUpdateListClick);
    Register("ListsSetupClick", ci_ListsSetup, &ListsSetupClick);
    for (const TToFile& Row : ToFileRows) {
        const TToFile R = Row;
        Register(Row.Name, Row.CmdId, [R](TDocWindow& AWindow, QObject*) {
            // The remembered name is looked up when the command runs, since only then is the
            // window known. It is passed by reference, so an accepted file is remembered for that
            // window.
            ExportListToFile(AWindow, R.Kind, ListFileMemory(AWindow).*R.Last,
                             String::fromLatin1(R.Extension), R.Format);
        });
    }
    Register("ListsWireNumbersToFileClick", ci_ListsWireNumbersToFile,
             &ListsWireNumbersToFileClick);
    Register("ListsPLCListImportClick", ci_ListsPLCListImport, &ListsPLCListImportClick);
    Register("ListsWriteNetListClick", ci_ListsWriteNetList, &ListsWriteNetListClick);
    Register("ListsReadNetListClick", ci_ListsReadNetList, &ListsReadNetListClick);
    Register("ListsNetListOptClick", ci_ListsNetListOpt, &ListsNetListOptClick);
    Register("ListsResetNetlistClick", ci_ListsResetNetList, &ListsResetNetlistClick);
    // Marks the project as unsaved after the window is shown; the plain check registered next
    // opens the same kind of window with another mode and does not mark it.
    Register("ListsCreateNetListClick", ci_ListsCreateNetList, [](TDocWindow& AWindow, QObject*) {
        ShowCheckWindow(AWindow, 1479, 2);
        AWindow.Drawing()->SetSaved(false);
    });
    Register("ListsNetlistCheckClick", ci_ListsNetListCheck,
             [](TDocWindow& AWindow, QObject*) { ShowCheckWindow(AWindow, 1478, 1); });
    Register("ListsPCBloadClick", ci_ListsPCBLoad, &ListsPCBloadClick);
    Register("ListsLDCompListFileClick", ci_ListsLDCompListFile, [](TDocWindow& W, QObject*) {
        ImportList(W, true, false, ListFileMemory(W).ReadCompList, String(), 0, false);
    });
    Register("ListsLDGrdPlCompListClick", ci_ListsLDGrdPlCompList, [](TDocWindow& W, QObject*) {
        // A blank name local to the call: this import neither proposes the remembered component
        // list nor replaces it. The next command does the same with target 3.
        String Fresh;
        ImportList(W, true, false, Fresh, String(), 1, false);
    });
    Register("ListsLDDiaPlCompListClick", ci_ListsLDDiaPlCompList, [](TDocWindow& W, QObject*) {
        String Fresh;
        ImportList(W, true, false, Fresh, String(), 3, false);
    });
    // The quiet form reads the remembered file without a dialog (start-up, tools).
    RegisterDocHandler(QStringLiteral("ListsLoadPartListClick"),
                       [](IDocumentWindow& AWindow, QObject* ASender, const QVariantList& AArgs) {
                           // Registered directly and not through Register, because that wrapper
                           // does not pass on the arguments and this handler reads the first one.
                           auto* W = dynamic_cast<TDocWindow*>(&AWindow);
                           if (!W || !StandardClick(ci_ListsLoadPartList, ASender))
                               return;
                           // Without an argument, or with a false one, the import is not silent.
                           const bool Silent = !AArgs.isEmpty() && AArgs.front().toBool();
                           ImportList(*W, false, false, ListFileMemory(*W).ReadPartList, String(),
                                      0, Silent);
                       });
    // The position in this array is also the position in the window's Imports memory, so command
    // ListsImport3Click uses kk_ListImport3 and the remembered file at index 2.
    static const TKvnKey Imports[5] = {kk_ListImport1, kk_ListImport2, kk_ListImport3,
                                       kk_ListImport4, kk_ListImport5};
    for (int I = 0; I < 5; ++I) {
        const String Name = QStringLiteral("ListsImport%1Click").arg(I + 1);
        const TKvnKey Key = Imports[I];
        RegisterDocHandler(Name, [I, Key](IDocumentWindow& AWindow, QObject*, const QVariantList&) {
            auto* W = dynamic_cast<TDocWindow*>(&AWindow);
            if (!W)
                return;
            // Read when the command runs, so a changed setting takes effect without registering
            // again. The definition is everything after the first bar: "Motors|m.def" gives m.def,
            // "A|b|c" gives "b|c", and a value without a bar gives an empty definition.
            const String Value = Setting(Key);
            ImportList(*W, false, true, ListFileMemory(*W).Imports[I], Value.section(u'|', 1), 0,
                       false);
        });
    }
}
