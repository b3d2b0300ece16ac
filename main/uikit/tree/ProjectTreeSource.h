#pragma once

// What the project tree reads of the open projects and asks of the program's windows. The tree
// holds opaque handles, never model pointers: a handle is never reused, and an object that has
// left its project reads as missing, so a stale node can be recognised instead of dereferenced.

#include "foundation/Geometry.h"
#include "foundation/SharedTypes.h"
#include "platform/rtl/Types.h"

#include <cstdint>
#include <optional>
#include <vector>

class QAction;
class QMainWindow;

// 0 stands for no object.
using TTreeHandle = std::uint64_t;
using TTreeHandles = std::vector<TTreeHandle>;

struct TTreePageInfo {
    String Number;
    String FullTitle;
    bool IsDivider = false;
    // The total reference name in the project's syntax; empty when the page has none.
    String TotalRefName;
    String TypeFunctionName;
};

struct TTreeSymbolInfo {
    int ObjectType = 0;
    String FullName;
    TSymbolType Type = st_Normal;
    TSymbolType SecondType = st_None;
    // The first two connection names joined by "," and "..." when there are more.
    String ConnectionNames;
    String LibraryFileName;
    String LibraryTitle;
    // The page the symbol lies on; 0 when none.
    TTreeHandle Page = 0;
    TLongBox Box;
    T3DLongPoint Position;
};

struct TTreeComponentInfo {
    bool IsTerminal = false;
    int MainGroupIndex = 0;
};

class IProjectTreeSource {
public:
    virtual ~IProjectTreeSource() = default;

    // Projects.
    virtual bool ProjectExists(TTreeHandle AProject) const = 0;
    virtual String ProjectFileName(TTreeHandle AProject) const = 0;
    virtual String ProjectTitle(TTreeHandle AProject) const = 0;
    virtual std::vector<String> ProjectPrompts(TTreeHandle AProject) const = 0;
    virtual std::vector<String> ProjectValues(TTreeHandle AProject) const = 0;
    virtual void SetProjectValue(TTreeHandle AProject, int AIndex, const String& AValue) = 0;
    virtual void MarkUnsaved(TTreeHandle AProject) = 0;

    // Pages, in project order.
    virtual TTreeHandles Pages(TTreeHandle AProject) const = 0;
    // 0-based index of the page in the project; -1 when it is gone.
    virtual int PageIndex(TTreeHandle AProject, TTreeHandle APage) const = 0;
    virtual TTreePageInfo PageInfo(TTreeHandle APage) const = 0;
    virtual std::vector<String> PagePrompts(TTreeHandle AProject) const = 0;
    virtual std::vector<String> PageValues(TTreeHandle APage) const = 0;
    virtual void SetPageValue(TTreeHandle APage, int AIndex, const String& AValue) = 0;
    virtual TTreeHandles PageSymbols(TTreeHandle APage) const = 0;

    // Symbols; none when the symbol no longer exists.
    virtual std::optional<TTreeSymbolInfo> SymbolInfo(TTreeHandle ASymbol) const = 0;

    // Reference designations: the aspects in use, the child IDs of an ID (0: the top-level
    // IDs) in an aspect's structure, an ID's leaf text and its branch from the top-level ID.
    virtual std::vector<TAspectKind> UsedAspects(TTreeHandle AProject) const = 0;
    virtual TTreeHandles ChildIDs(TTreeHandle AProject, TAspectKind AAspect,
                                  TTreeHandle AID) const = 0;
    virtual String IDLeafText(TTreeHandle AID) const = 0;
    virtual TTreeHandles IDBranch(TTreeHandle AID) const = 0;

    // Component names in the order of the project's component list.
    virtual TTreeHandles ComponentNames(TTreeHandle AProject) const = 0;
    virtual bool HasComponentName(TTreeHandle AProject, TTreeHandle AEntity) const = 0;
    virtual String ComponentName(TTreeHandle AEntity) const = 0;
    // The ID the entity's designation holds for the aspect; 0 when none.
    virtual TTreeHandle EntityRefID(TTreeHandle AEntity, TAspectKind AAspect) const = 0;
    virtual TTreeHandles Components(TTreeHandle AEntity) const = 0;
    virtual TTreeComponentInfo ComponentInfo(TTreeHandle AComponent) const = 0;
    virtual TTreeHandles ComponentSymbols(TTreeHandle AComponent) const = 0;
    // The component name entity and the component of a placed symbol; 0 when none.
    virtual TTreeHandle SymbolEntity(TTreeHandle ASymbol) const = 0;
    virtual TTreeHandle SymbolComponent(TTreeHandle ASymbol) const = 0;
};

// The program's windows as the tree uses them.
class IProjectTreeHost {
public:
    virtual ~IProjectTreeHost() = default;

    // The main window whose left and right dock areas take the tree window; null once it is
    // gone.
    virtual QMainWindow* MainWindow() = 0;
    virtual bool HasDocumentWindow(TTreeHandle AProject) = 0;
    // Brings the project's document window to the front, redrawing the MDI area once.
    virtual void BringToFront(TTreeHandle AProject) = 0;
    // The 1-based page the project's window shows; 0 when none.
    virtual int ShownPage(TTreeHandle AProject) = 0;
    virtual void ChangePage(TTreeHandle AProject, int APage) = 0;
    // Clears the selection, zooms to the box at the position, makes the symbol the current one
    // highlighted and moves the cross-hair to it.
    virtual void ShowSymbol(TTreeHandle AProject, TTreeHandle ASymbol,
                            const TTreeSymbolInfo& AInfo) = 0;
    // The active document window's project and its current symbol; 0 when none.
    virtual TTreeHandle ActiveProject() = 0;
    virtual TTreeHandle CurrentSymbol() = 0;
    virtual void CloseProject(TTreeHandle AProject) = 0;
    virtual void FocusActiveDocument() = 0;

    // Commands.
    virtual bool EditDataAvailable() = 0;
    // Opens the options dialog on the project or page data; true when it changed them.
    virtual bool OptionsProjectData(TTreeHandle AProject) = 0;
    virtual bool OptionsPageData(TTreeHandle AProject) = 0;
    virtual void ChangeToSymbolCommand() = 0;
    virtual void EditDataClick() = 0;
    // The main-window actions of the four large buttons (0 symbol menu, 1 database menu,
    // 2 object viewer, 3 pipe-class database menu); null when the program has none.
    virtual QAction* ButtonAction(int AButton) = 0;
};
