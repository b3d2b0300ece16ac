#pragma once
// The services of later subsystems that the window's Edit, pop-up, Lists and design commands
// call: one table per subsystem that fills it, registered by that subsystem. An absent entry
// disables the command's action (CommandsAvailability); a command run anyway (command files,
// automation) reports that the entry is not available (RequireService) and changes nothing.

#include "document/DocRenaming.h"
#include "docwindow/DocWindowTypes.h"
#include "foundation/SharedTypes.h"
#include "model/ModelTypes.h"
#include "platform/rtl/Types.h"

#include <functional>
#include <vector>

class QWidget;
class TDocPage;
class TDocWindow;
class TDrawing;
class TGdrSymbol;
class TGdrText;
class TObject;
class TObjectRefID;
class TStringList;
class TSymbols;
class TTagStrings;
class TUndoList;
class TSelectArea;
struct TRefIDRec;
struct TRefRenameStatus;

namespace rtl {
template <class T> class TObjectListOf;
}

// Says that AEntry is not available (a message box naming it, and the log).
void ReportServiceNotAvailable(const char* AEntry);
// True when AEntry is registered; otherwise reports it by AName.
template <class F> bool RequireService(const F& AEntry, const char* AName)
{
    if (AEntry)
        return true;
    ReportServiceNotAvailable(AName);
    return false;
}

// The list generators. Each answers the page to show afterwards, or nil.
struct TListServices {
    // The list pages of AKind (AMasterPage -1: every master) from the current page's index.
    std::function<TDocPage*(TDocWindow& AWindow, TPageFunction AKind, int ACurPageIndex,
                            int AMasterPage, bool ASilent)>
        UpdateListPages;
    std::function<TDocPage*(TDocWindow& AWindow, bool ASilent)> UpdateAllListPages;
    // A list filled from an outside file (its master holds the file name) is read again.
    std::function<TDocPage*(TDocWindow& AWindow, TDocPage& APage)> UpdateExternalListPage;
};
void SetListServices(TListServices AServices);
const TListServices& ListServices();

// What a list set-up dialog answers: its modal result (2 cancel, 6 update), whether the set-up
// changed and the page whose list is to be updated.
struct TListSetupResult {
    int ModalResult = 2;
    bool Changed = false;
    int PageIndex = -1;
};
// The list set-up dialogs.
struct TListSetupServices {
    std::function<TListSetupResult(TDocWindow& AWindow, TPageFunction AKind, bool AUpdate,
                                   bool AExtendedArticles)>
        ShowListSetupDialog;
    // The connection lists' set-up (terminal, cable and PLC lists).
    std::function<TListSetupResult(TDocWindow& AWindow, TPageFunction AKind, bool AUpdate)>
        ShowListESetupDialog;
};
void SetListSetupServices(TListSetupServices AServices);
const TListSetupServices& ListSetupServices();

// The index set-up and the developer test window of the editor dialogs.
struct TEditorDialogServices {
    std::function<TListSetupResult(TDocWindow& AWindow, bool AUpdate)> ShowIndexSetupDialog;
    std::function<void(TDocWindow& AWindow, TDocPage* APage)> ShowDeveloperTestWindow;
    // The symbol options of the page being designed (layer -1: all); true when changed.
    std::function<bool(TDocWindow& AWindow, TDocPage& APage, int ALayer)> ShowSymbolOptionsDialog;
};
void SetEditorDialogServices(TEditorDialogServices AServices);
const TEditorDialogServices& EditorDialogServices();

// The list files, the wire-number file, the PLC import and the net-list format dialogs. The
// file name and format go in and, confirmed, come out.
struct TListFileServices {
    std::function<bool(TDocWindow& AWindow, TPageFunction AKind, String& AFileName,
                       String& AFormatName)>
        ShowFileListDialog;
    std::function<bool(TDocWindow& AWindow, String& AFileName)> ShowWireNoFileDialog;
    std::function<bool(TDocWindow& AWindow, const String& ADefPath, String& AFileName,
                       String& AFormatName, const String& AFolder)>
        ShowPLCImportDialog;
    // AMode 1 writes, 0 reads; AFlags in (the preset) and out (what to update).
    std::function<bool(TDocWindow& AWindow, int AMode, String& AFileName, String& AFormatName,
                       Byte& AFlags)>
        ShowNetDialog;
    std::function<void(TDocWindow& AWindow)> ShowNetOptionsDialog;
};
void SetListFileServices(TListFileServices AServices);
const TListFileServices& ListFileServices();

// The net list of a project: written to and read from a file (the errors found go into
// AErrors), and reset after asking.
struct TNetListServices {
    std::function<void(TDocWindow& AWindow, const String& AFileName, const String& AFormat,
                       TStringList& AErrors)>
        ExportProjectNetList;
    // AFlags: bit 4 signals, bit 2 types, bit 1 articles.
    std::function<void(TDocWindow& AWindow, const String& AFileName, const String& AFormat,
                       Byte AFlags, TStringList& AErrors)>
        ImportProjectNetList;
    std::function<void(TDocWindow& AWindow)> ConfirmResetNetList;
    // The component placement of layout pages from a net file.
    std::function<void(TDocWindow& AWindow, const String& AFormat, const String& AFileName,
                       TStringList& AErrors)>
        ApplyMechanicalPlacement;
};
void SetNetListServices(TNetListServices AServices);
const TNetListServices& NetListServices();

// The list-import window: a component or part list read from a file (or by an import
// definition) into the pages of ATarget (0 a file chosen, 1 layout pages, 3 diagram pages).
struct TListImportServices {
    std::function<void(TDocWindow& AWindow, bool AComponentList, bool AByDefinition,
                       String& ALastFile, const String& ADefinition, int ATarget, bool ASilent)>
        ImportListFile;
    // The open import windows read their lists again (after an undo).
    std::function<void(TDocWindow& AWindow)> ReloadListImports;
};
void SetListImportServices(TListImportServices AServices);
const TListImportServices& ListImportServices();

// What the window asks of the component database besides its look-ups.
struct TComponentDbServices {
    // The article is a record of the database.
    std::function<bool(const String& AArticle)> FindArticle;
    // The record of AArticle shown read-only, the look-up preset with type and library name.
    std::function<void(TDocWindow& AWindow, const String& AArticle, const String& AType,
                       const String& ALibName)>
        ShowArticle;
    // The database in use as the confirmations name it: "file (table)"; empty when off.
    std::function<String()> DatabaseText;
    // The available-symbol windows are updated (kind 3: after an undo).
    std::function<void(TDocWindow& AWindow, int AKind)> UpdateAvailWindows;
};
void SetComponentDbServices(TComponentDbServices AServices);
const TComponentDbServices& ComponentDbServices();

// The small dialogs of the object data: the name input and the selection window.
struct TDataInputServices {
    // The name of an object of AType (ot_Symbol, ot_Signal, ot_Line) searched in AWindow's
    // project, with the available names on offer when AShowAvailable; false when cancelled.
    std::function<bool(TDocWindow& AWindow, const String& ACaption, String& AName,
                       TObjectType AType, bool AShowAvailable)>
        ExecuteNameInputDialog;
    std::function<void(TDocWindow& AWindow, const String& ACaption)> ShowSelectionWindow;
    // The window whose objects the selection window lists (nil while hidden), and hiding it.
    std::function<TDocWindow*()> SelectionWindowOwner;
    std::function<void()> HideSelectionWindow;
};
// The selection window is hidden when it is shown (AWindow nil) or when it lists AWindow's
// objects (AOwnOnly) or another window's (not AOwnOnly).
void HideSelectionWindowFor(const TDocWindow* AWindow, bool AOwnOnly);
void SetDataInputServices(TDataInputServices AServices);
const TDataInputServices& DataInputServices();

// The object information dialog for the selected object (AObject), or the project (nil), and
// the text dialog for the window's text link; true on OK.
struct TObjectInfoServices {
    std::function<void(TDocWindow& AWindow, TObject* AObject)> ShowInfoDialog;
    std::function<bool(TDocWindow& AWindow)> ShowTextDialog;
};
void SetObjectInfoServices(TObjectInfoServices AServices);
const TObjectInfoServices& ObjectInfoServices();

// The rename, find, text-link and active-list dialogs.
struct TRenameDialogRequest {
    bool ShowChk = false;
    int StartNo = 0;
    Word Status = 0;
    bool WithPages = false;
    bool AnyLineNumbers = false;
    bool AnyWireNumbers = false;
    bool TerminalsPresent = false;
    bool CurrentPathNaming = false;
    bool HasTagValues = false;
    // Out: terminal pins are renamed whatever the status says.
    bool ForceTerminalPins = false;
    // The inserted selection (its designations are mapped from the dialog), the inserted
    // sub-drawing's tags and model table (nil when none) and the model preselected.
    TSelectArea* Area = nullptr;
    rtl::TObjectListOf<TTagStrings>* TagLists = nullptr;
    TStringList* TagValues = nullptr;
    String ModelName;
    // The dialog of the project tree's drags: its own caption, no start number, model options.
    String Caption;
    bool ShowStartNo = true;
    bool ShowModelOptions = false;
    // Out: the inserted terminals were given the common name.
    bool TerminalNamesSet = false;
};
struct TEditorDialogs2Services {
    // False when cancelled.
    std::function<bool(TDocWindow& AWindow, TRenameDialogRequest& ARequest)>
        ShowRenameSymbolsDialog;
    std::function<void(TDocWindow& AWindow, bool AReplace)> OpenFindDialog;
    std::function<void(TDocWindow& AWindow)> FindNextText;
    // The number of texts the last find found.
    std::function<int(TDocWindow& AWindow)> FoundCount;
    std::function<void(TDocWindow& AWindow)> OpenTextLinkDialog;
    // An open text-link dialog reads its texts again.
    std::function<void(TDocWindow& AWindow)> RefreshTextLinkDialog;
    // An open text-link dialog of the window makes the text current (nil: none).
    std::function<void(TDocWindow& AWindow, TGdrText* AText, TObject* ARefObject)>
        FollowTextLinkDialog;
    // The active list of symbols: the message, captions and lists shown, ANames the symbols'
    // names with each symbol as its object (the dialog drops those it leaves out). 2 cancel,
    // 6 keep the list, 7 drop it.
    std::function<int(TDocWindow& AWindow, const String& ACaption, const String& AMsg,
                      const String& AC2, const TStringList* AL3, const TStringList* AL2,
                      TStringList& ANames, const String& AC3)>
        ShowActiveListDialog;
    // The data tags of the current page, edited in ALists; a sub-drawing's value list (AValues,
    // nil otherwise) and its model tag in and out. False when cancelled.
    std::function<bool(TDocWindow& AWindow, rtl::TObjectListOf<TTagStrings>& ALists,
                       TStringList* AValues, String& ASubModelTag, bool ASilent, int APageIndex)>
        ShowTagDialog;
    // The designations of an inserted selection mapped onto the project's; false when cancelled.
    std::function<bool(TDocWindow& AWindow, TSelectArea& AArea)> ShowRefIDSelectDialog;
    // What a changed designation renames along (AChanged: 1 function, 2 location, 4 product);
    // AStatus in and, on OK, out. False when cancelled.
    std::function<bool(TDocWindow& AWindow, int AChanged, const TRefIDRec& AOld,
                       const TRefIDRec& ANew, bool AIsRefFrame, bool APagesCheck,
                       bool ASymbolsCheck, bool AChangeAll, TRefRenameStatus& AStatus)>
        ShowRefRenameDialog;
};
void SetEditorDialogs2Services(TEditorDialogs2Services AServices);
const TEditorDialogs2Services& EditorDialogs2Services();

// The window's terminal-row dialog.
struct TTerminalRowServices {
    // Adds the terminal row of that name (the dialog made and shown on first use).
    std::function<void(TDocWindow& AWindow, const String& ARowName)> AddTerminalRow;
    // The shown row is loaded again (after undo, redo and the component-group command).
    std::function<void(TDocWindow& AWindow)> Update;
    // Only AWindow's dialog is shown, with AShow and unless its user closed it.
    std::function<void(TDocWindow& AWindow, bool AShow)> ShowTerminalRowDialogs;
    // The window's dialog goes, before the window's event lists.
    std::function<void(TDocWindow& AWindow)> WindowClosing;
};
void SetTerminalRowServices(TTerminalRowServices AServices);
const TTerminalRowServices& TerminalRowServices();

// The mechanical layout router (the router switches of connection lines are the previews'
// handlers).
struct TLayoutRouterServices {
    // The mechanical layout router's output window.
    std::function<void(TDocWindow& AWindow)> ShowRouterOutputForm;
};
void SetLayoutRouterServices(TLayoutRouterServices AServices);
const TLayoutRouterServices& LayoutRouterServices();

// The window's object lister. AMode 0: the view that fits the selection; 1 the PLC points,
// 2 the PLC references.
struct TObjectListerServices {
    std::function<void(TDocWindow& AWindow, int AMode)> ShowObjectLister;
    // The window's lister windows go, before its drawing and event lists.
    std::function<void(TDocWindow& AWindow)> WindowClosing;
};
void SetObjectListerServices(TObjectListerServices AServices);
const TObjectListerServices& ObjectListerServices();

// Opening what a drawing text names: a web address in the browser, any other file through the
// desktop's opener (one argument, never a shell). Filled at start-up; tests record.
struct TOpenTargetServices {
    std::function<void(const String& AUrl)> OpenWebPage;
    std::function<bool(const String& AFileName)> OpenWithDesktop;
};
void SetOpenTargetServices(TOpenTargetServices AServices);
const TOpenTargetServices& OpenTargetServices();

// ==== page operations and inserted pages =========================================

// What a rename check of pages coming into the project is given, and what it answers.
struct TPagesRenameCheck {
    // The pages' objects with the designations they use (nil: none): the rename dialog maps
    // those designations and the check gives the objects the mapped ones.
    TSelectArea* Area = nullptr;
    // The format the pages' names were made in: the current-path check reads their base names
    // in it (blank: the project's own).
    String SourceNameFormat;
    bool ShowCheck = true;
    // Out: the wire numbers and part lines that came in are to be renumbered.
    bool RenumberWires = false;
    // Out: the current-path names found (Made after answer 0), applied by the caller once the
    // pages are in place.
    TCPRenameData PathNames;
};

// The renaming checks, the password of a source project, wire numbering and the page data
// dialog that the page operations and the insertion of projects use.
struct TPageOperationServices {
    // The current-path rename check of copied or inserted pages (APages: a page or a page list
    // not yet in the project, placed in front of AAtPage): 0 renamed, 1 not applicable, 2
    // names kept, 3 cancelled. Absent: the names are kept (2).
    std::function<int(TDocWindow& AWindow, TObject* APages, TDocPage* AAtPage,
                      TPagesRenameCheck& ACheck)>
        CopyCheckCurrentPathRename;
    // The rename check of symbols coming into the project; false cancels. Absent: names kept.
    std::function<bool(TDocWindow& AWindow, const std::vector<TGdrSymbol*>& ASymbols,
                       TPagesRenameCheck& ACheck)>
        CheckSymbolsRename;
    // The designation check of a page whose designation the page data changed from AOld (nil:
    // none), recording into AUndo; false refuses the change. Absent: such a change is refused
    // with a message.
    std::function<bool(TDocWindow& AWindow, TDocPage& APage, const TObjectRefID* AOld,
                       TUndoList& AUndo)>
        CheckPageRefIdChange;
    // Renumbers the wire numbers of the wire-number symbols that came in with APage.
    // Absent: skipped (logged once).
    std::function<void(TDocWindow& AWindow, TDocPage& APage,
                       const std::vector<TGdrSymbol*>& AWireNumbers)>
        RenumberWireNumbers;
    // The save password of a source project before its pages are copied; true when given.
    // Absent: a protected source is refused.
    std::function<bool(TDocWindow& AWindow, TDrawing& ASource)> AskProjectPasswordForCopy;
    // The page data dialog for the pages; true on OK with the data written to them.
    // Absent: the page data are not edited ("not available").
    std::function<bool(TDocWindow& AWindow, const std::vector<TDocPage*>& APages)> PageDataDialog;
    // The special user functions window of the drawing (Ctrl+Shift on stamping all pages).
    std::function<void(TDocWindow& AWindow)> SpecialUserFunctions;
};

inline TPageOperationServices& PageOperationServicesSlot()
{
    static TPageOperationServices Services;
    return Services;
}
inline void SetPageOperationServices(TPageOperationServices AServices)
{
    PageOperationServicesSlot() = std::move(AServices);
}
inline const TPageOperationServices& PageOperationServices()
{
    return PageOperationServicesSlot();
}
