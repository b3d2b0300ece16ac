#pragma once

// The project tree over the open project documents and the main window: the source reads the
// projects of the document windows, the host does what the tree asks of the windows.

#include "uikit/tree/ProjectTreeSource.h"

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

class TDocPage;
class TDocWindow;
class TElComponent;
class TElComponentNameEntity;
class TReferenceID;
class TDrawing;
class TGdrSymbol;
class TMainForm;
class TObject;

// The open projects as the tree reads them: pages, symbols, component names and their components,
// designations. Model objects are given handles from one counter as the tree meets them; a handle
// whose object has left its project (or whose project was closed) is forgotten and reads as
// missing, and it is never handed out again.
class TDocumentTreeSource : public IProjectTreeSource {
public:
    // The open projects, in window order.
    explicit TDocumentTreeSource(std::function<std::vector<TDrawing*>()> AOpenProjects);

    TTreeHandle ProjectHandle(TDrawing* AProject);
    // The objects of open projects; null when gone.
    TDrawing* Project(TTreeHandle AProject) const;
    TDocPage* Page(TTreeHandle APage) const;
    TGdrSymbol* Symbol(TTreeHandle ASymbol) const;
    TReferenceID* ID(TTreeHandle AID) const;
    // The handle of a symbol on an open project's page; 0 when it is on none.
    TTreeHandle SymbolHandle(TGdrSymbol* ASymbol);
    // The project was closed: its handles and those of its pages and symbols go.
    void Forget(TDrawing* AProject);

    bool ProjectExists(TTreeHandle AProject) const override;
    String ProjectFileName(TTreeHandle AProject) const override;
    String ProjectTitle(TTreeHandle AProject) const override;
    std::vector<String> ProjectPrompts(TTreeHandle AProject) const override;
    std::vector<String> ProjectValues(TTreeHandle AProject) const override;
    void SetProjectValue(TTreeHandle AProject, int AIndex, const String& AValue) override;
    void MarkUnsaved(TTreeHandle AProject) override;
    TTreeHandles Pages(TTreeHandle AProject) const override;
    int PageIndex(TTreeHandle AProject, TTreeHandle APage) const override;
    TTreePageInfo PageInfo(TTreeHandle APage) const override;
    std::vector<String> PagePrompts(TTreeHandle AProject) const override;
    std::vector<String> PageValues(TTreeHandle APage) const override;
    void SetPageValue(TTreeHandle APage, int AIndex, const String& AValue) override;
    TTreeHandles PageSymbols(TTreeHandle APage) const override;
    std::optional<TTreeSymbolInfo> SymbolInfo(TTreeHandle ASymbol) const override;
    std::vector<TAspectKind> UsedAspects(TTreeHandle AProject) const override;
    TTreeHandles ChildIDs(TTreeHandle AProject, TAspectKind AAspect,
                          TTreeHandle AID) const override;
    String IDLeafText(TTreeHandle AID) const override;
    TTreeHandles IDBranch(TTreeHandle AID) const override;
    TTreeHandles ComponentNames(TTreeHandle AProject) const override;
    bool HasComponentName(TTreeHandle AProject, TTreeHandle AEntity) const override;
    String ComponentName(TTreeHandle AEntity) const override;
    TTreeHandle EntityRefID(TTreeHandle AEntity, TAspectKind AAspect) const override;
    TTreeHandles Components(TTreeHandle AEntity) const override;
    TTreeComponentInfo ComponentInfo(TTreeHandle AComponent) const override;
    TTreeHandles ComponentSymbols(TTreeHandle AComponent) const override;
    TTreeHandle SymbolEntity(TTreeHandle ASymbol) const override;
    TTreeHandle SymbolComponent(TTreeHandle ASymbol) const override;
    std::vector<String> SectionLines(TTreeHandle APage, const String& ASection) const override;
    void ReplaceSection(TTreeHandle APage, const String& ASection,
                        const std::vector<String>& ALines) override;
    std::optional<TSubDrawingContent> ReadSubDrawing(const String& AFile) override;
    bool FileReaderBusy() const override;

private:
    enum TKind {
        k_Project,
        k_Page,
        k_Symbol,
        k_Entity,
        k_Component,
        k_ID
    };
    struct TEntry {
        TObject* Object = nullptr;
        // The project of a page, an entity or a designation, the page of a symbol, the entity
        // of a component; 0 for a project.
        TTreeHandle Owner = 0;
        TKind Kind = k_Project;
        // A drawing object's automation id, never given twice: an object made where a freed
        // one lay has another, so its old handle finds nothing. 0 for other objects.
        std::uint32_t Id = 0;
    };
    static std::uint32_t AutomationIdOf(TObject* AObject, TKind AKind);
    TTreeHandle Register(TObject* AObject, TTreeHandle AOwner, TKind AKind) const;
    TTreeHandle HandleOfSymbol(TGdrSymbol* ASymbol) const;
    // The handle's object when it is of the kind and AHeld(owner, object) says it is still
    // there; null otherwise, and a handle whose object has left is forgotten.
    template <class T, class F> T* Held(TTreeHandle AHandle, TKind AKind, F AHeld) const;
    // The objects of open projects; null when gone (and forgotten then).
    TElComponentNameEntity* Entity(TTreeHandle AEntity) const;
    TElComponent* Component(TTreeHandle AComponent) const;
    TTreeHandles IDHandles(TTreeHandle AProject, const std::vector<TReferenceID*>& AIDs) const;
    void Drop(TTreeHandle AHandle) const;
    // Forgets the entries owned by AOwner that are not in AKept.
    void Prune(TTreeHandle AOwner, const TTreeHandles& AKept) const;

    std::function<std::vector<TDrawing*>()> FOpenProjects;
    // Handles are made as the tree reads, also through the const reading calls.
    mutable TTreeHandle FLast = 0;
    mutable std::unordered_map<TTreeHandle, TEntry> FEntries;
    mutable std::unordered_map<const TObject*, TTreeHandle> FHandles;
};

// The main window and its document windows as the tree uses them.
class TMainTreeHost : public IProjectTreeHost {
public:
    TMainTreeHost(TMainForm& AForm, TDocumentTreeSource& ASource);

    TDocWindow* DocWindowOf(TTreeHandle AProject);

    QMainWindow* MainWindow() override;
    bool HasDocumentWindow(TTreeHandle AProject) override;
    void BringToFront(TTreeHandle AProject) override;
    int ShownPage(TTreeHandle AProject) override;
    void ChangePage(TTreeHandle AProject, int APage) override;
    void ShowSymbol(TTreeHandle AProject, TTreeHandle ASymbol,
                    const TTreeSymbolInfo& AInfo) override;
    TTreeHandle ActiveProject() override;
    TTreeHandle CurrentSymbol() override;
    void CloseProject(TTreeHandle AProject) override;
    void FocusActiveDocument() override;
    bool EditDataAvailable() override;
    bool OptionsProjectData(TTreeHandle AProject) override;
    bool OptionsPageData(TTreeHandle AProject) override;
    void ChangeToSymbolCommand() override;
    void EditDataClick() override;
    bool CarriesSubDrawing() override;
    bool HoldsSelectionArea() override;
    void BeginPlaceSubDrawing(const String& AFile) override;
    void DropPlace(const String& AFile, bool AIsProject) override;
    void OpenSubDrawing(const String& AFile) override;
    void NewSubDrawing(const String& AFolder) override;
    bool SaveSubDrawingAs(const String& AFolder) override;
    void ShowRenameSymbolsDialog() override;
    void ShowListWindow(const String& ATitle, const std::vector<String>& ALines) override;
    QAction* ButtonAction(int AButton) override;

private:
    bool RunAction(TTreeHandle AProject, const char* AName);
    TMainForm& FForm;
    TDocumentTreeSource& FSource;
};
