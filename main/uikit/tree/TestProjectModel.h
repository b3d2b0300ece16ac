/*
 * Declares a project source that keeps its data in maps, so that the tree can be filled and
 * changed from plain calls. The Add methods return handles, and later calls take these to name
 * their project, page, entity or component, so a parent has to be added before what hangs under
 * it. The Remove, Set and Attach methods then change the data, while the overrides are the
 * questions the tree asks. Records refer to one another by handle and not by pointer.
 */
#pragma once

// A real in-memory project model behind the project tree's source interface: what the tests and
// the benchmarks build their projects in, without a project document.

#include "uikit/tree/ProjectTreeSource.h"

#include <map>
#include <vector>

class TTestProjectModel : public IProjectTreeSource {
public:
    TTreeHandle AddProject(const String& AFileName, const String& ATitle);
    TTreeHandle AddPage(TTreeHandle AProject, const String& ANumber, const String& ATitle,
                        bool ADivider = false);
    void RemovePage(TTreeHandle APage);
    // The symbol's page is set to APage.
    TTreeHandle AddSymbol(TTreeHandle APage, TTreeSymbolInfo AInfo);
    void RemoveSymbol(TTreeHandle ASymbol);
    // AParent is another ID's handle. The tree window asks ChildIDs with 0 for the topmost IDs of
    // an aspect, which matches the default of TID::Parent.
    TTreeHandle AddID(TTreeHandle AProject, TAspectKind AAspect, TTreeHandle AParent,
                      const String& ALeaf);
    TTreeHandle AddEntity(TTreeHandle AProject, const String& AName,
                          std::map<TAspectKind, TTreeHandle> AIDs = {});
    void RemoveEntity(TTreeHandle AEntity);
    TTreeHandle AddComponent(TTreeHandle AEntity, TTreeComponentInfo AInfo = {});
    void AttachSymbol(TTreeHandle AComponent, TTreeHandle ASymbol);
    void SetUsedAspects(TTreeHandle AProject, std::vector<TAspectKind> AAspects);
    void SetPageRefName(TTreeHandle APage, const String& AName);
    void SetPageTitle(TTreeHandle APage, const String& ATitle);
    void SetProjectData(TTreeHandle AProject, std::vector<String> APrompts,
                        std::vector<String> AValues);
    void SetPagePrompts(TTreeHandle AProject, std::vector<String> APrompts);
    void SetSymbolName(TTreeHandle ASymbol, const String& AName);
    // The lookup uses at(), so an unknown project handle raises std::out_of_range instead of
    // adding an empty project.
    bool Saved(TTreeHandle AProject) const { return FProjects.at(AProject).Saved; }
    // Makes ChildIDs raise, as a damaged designation list would.
    bool FailChildIDs = false;

    bool ProjectExists(TTreeHandle AProject) const override;
    String ProjectFileName(TTreeHandle AProject) const override;
    String ProjectTitle(TTreeHandle AProject) const override;
    std::vector<String> ProjectPrompts(TTreeHandle AProject) const override;
    std::vector<String> ProjectValues(TTreeHandle AProject) const override;
    void SetProjectValue(TTreeHandle AProject, int AIndex, const String& AValue) override;
    void MarkUnsaved(TTreeHandle AProject) override;
    TTreeHandles Pages(TTreeHandle AProject) const override;
    // The tree window takes a negative index as a page that has gone. Indexes count from 0, while
    // the host's page numbers count from 1.
    int PageIndex(TTreeHandle AProject, TTreeHandle APage) const override;
    TTreePageInfo PageInfo(TTreeHandle APage) const override;
    std::vector<String> PagePrompts(TTreeHandle AProject) const override;
    std::vector<String> PageValues(TTreeHandle APage) const override;
    void SetPageValue(TTreeHandle APage, int AIndex, const String& AValue) override;
    TTreeHandles PageSymbols(TTreeHandle APage) const override;
    // The tree window treats an empty result as a symbol that has gone and leaves it out or
    // deletes its node.
    std::optional<TTreeSymbolInfo> SymbolInfo(TTreeHandle ASymbol) const override;
    std::vector<TAspectKind> UsedAspects(TTreeHandle AProject) const override;
    // A std::exception raised here during an expansion is caught in
    // TTreeViewWindow::BuildChildrenOf, which logs it and keeps the node.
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

private:
    struct TProject {
        String FileName, Title;
        std::vector<String> Prompts, Values, PagePrompts;
        TTreeHandles Pages, Entities;
        std::vector<TAspectKind> Aspects;
        bool Saved = true;
    };
    struct TPage {
        TTreeHandle Project = 0;
        TTreePageInfo Info;
        std::vector<String> Values;
        TTreeHandles Symbols;
    };
    struct TID {
        TTreeHandle Project = 0, Parent = 0;
        TAspectKind Aspect = asFunction;
        String Leaf;
    };
    // The map is keyed by aspect, so an entity holds at most one ID for each aspect.
    struct TEntity {
        TTreeHandle Project = 0;
        String Name;
        std::map<TAspectKind, TTreeHandle> IDs;
        TTreeHandles Components;
    };
    struct TComponent {
        TTreeHandle Entity = 0;
        TTreeComponentInfo Info;
        TTreeHandles Symbols;
    };
    // A Component of 0 is the state of a symbol that has not been attached to a component.
    struct TSymbol {
        TTreeSymbolInfo Info;
        TTreeHandle Component = 0;
    };
    // The counter is raised before it is returned, so the first handle is 1 and 0 stays free to
    // mean "none" in the records above.
    TTreeHandle Next() { return ++FLast; }
    TTreeHandle FLast = 0;
    std::map<TTreeHandle, TProject> FProjects;
    std::map<TTreeHandle, TPage> FPages;
    std::map<TTreeHandle, TID> FIDs;
    // Holds ID handles in a sequence of its own, beside FIDs, which a std::map keeps sorted by
    // handle.
    std::vector<TTreeHandle> FIDOrder;
    std::map<TTreeHandle, TEntity> FEntities;
    std::map<TTreeHandle, TComponent> FComponents;
    std::map<TTreeHandle, TSymbol> FSymbols;
};
