#pragma once

// What the project tree reads of the open projects and asks of the program's windows. The tree
// holds opaque handles, never model pointers: a handle is never reused, and an object that has
// left its project reads as missing, so a stale node can be recognised instead of dereferenced.

#include "foundation/Geometry.h"
#include "foundation/SharedTypes.h"
#include "platform/rtl/Types.h"

#include <QPoint>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QMainWindow;
class QWidget;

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

// What a sub-drawing file holds for updating its placed copies.
struct TSubDrawingContent {
    int PageCount = 0;
    // The [TagValues] lines of its single page.
    std::vector<String> TagValues;
};

// The floating preview of a sub-drawing or project file.
class ISubDrawPreview {
public:
    virtual ~ISubDrawPreview() = default;
    // Loads the file; shows it at the screen point when AShow and the file was read and is not
    // empty.
    virtual void ShowSubDrawing(const String& AFile, bool AShow, QPoint AAt) = 0;
    // The file was read as a whole project rather than as a drawing area.
    virtual bool IsProject() const = 0;
    virtual bool IsShowing() const = 0;
    virtual void HidePreview() = 0;
    virtual int PreviewWidth() const = 0;
};

// Makes the previews the tree's hosts hand out; registered by the library that draws them.
using TSubDrawPreviewFactory = std::function<std::unique_ptr<ISubDrawPreview>(QWidget* AOwner)>;
void SetSubDrawPreviewFactory(TSubDrawPreviewFactory AFactory);
bool HasSubDrawPreviewFactory();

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

    // Application data sections of a page ("DataTemplates", "TagValues3"): their name=value
    // lines, empty when the page has none; replacing writes the section anew.
    virtual std::vector<String> SectionLines(TTreeHandle APage, const String& ASection) const = 0;
    virtual void ReplaceSection(TTreeHandle APage, const String& ASection,
                                const std::vector<String>& ALines) = 0;
    // A sub-drawing file read into a temporary project with the program's settings, the
    // settings' pre-texts restored afterwards also when reading fails; none when it could not
    // be read or is empty.
    virtual std::optional<TSubDrawingContent> ReadSubDrawing(const String& AFile) = 0;
    // The project file reader is busy.
    virtual bool FileReaderBusy() const { return false; }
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
    // Sub-drawings. What the program has not got yet answers as absent: no preview, nothing
    // placed, opened or saved; the list window becomes an information box.
    // The registered preview kind (SetSubDrawPreviewFactory) on the main window; none without.
    virtual std::unique_ptr<ISubDrawPreview> CreatePreview();
    // The active document window holds an area carrying a sub-drawing, or a selection area.
    virtual bool CarriesSubDrawing() { return false; }
    virtual bool HoldsSelectionArea() { return false; }
    virtual void BeginPlaceSubDrawing(const String& AFile);
    virtual void DropPlace(const String& AFile, bool AIsProject);
    virtual void OpenSubDrawing(const String& AFile);
    virtual void NewSubDrawing(const String& AFolder);
    // The save dialog in the folder, then the area or the one-page document saved; true when
    // a file was written.
    virtual bool SaveSubDrawingAs(const String& AFolder);
    virtual void ShowRenameSymbolsDialog();
    virtual void ShowListWindow(const String& ATitle, const std::vector<String>& ALines);

    // The main-window actions of the four large buttons (0 symbol menu, 1 database menu,
    // 2 object viewer, 3 pipe-class database menu); null when the program has none.
    virtual QAction* ButtonAction(int AButton) = 0;
};
