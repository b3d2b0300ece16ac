#pragma once

// A real in-memory project model and a host on a real QMainWindow for the project tree's tests
// and benchmarks.

#include "uikit/tree/ProjectTreeSource.h"

#include <QMainWindow>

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
    bool Saved(TTreeHandle AProject) const { return FProjects.at(AProject).Saved; }
    // Makes the next child build of any node raise.
    bool FailChildIDs = false;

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
    struct TSymbol {
        TTreeSymbolInfo Info;
        TTreeHandle Component = 0;
    };
    TTreeHandle Next() { return ++FLast; }
    TTreeHandle FLast = 0;
    std::map<TTreeHandle, TProject> FProjects;
    std::map<TTreeHandle, TPage> FPages;
    std::map<TTreeHandle, TID> FIDs;
    std::vector<TTreeHandle> FIDOrder;
    std::map<TTreeHandle, TEntity> FEntities;
    std::map<TTreeHandle, TComponent> FComponents;
    std::map<TTreeHandle, TSymbol> FSymbols;
};

// What the tree asked of the windows, in order.
class TTestTreeHost : public IProjectTreeHost {
public:
    TTestTreeHost();
    QMainWindow Main;
    std::map<TTreeHandle, int> Shown; // projects with a document window and their page
    TTreeHandle Active = 0;
    TTreeHandle Current = 0;
    bool EditAvailable = true;
    bool DataChanged = false;
    std::vector<String> Calls;
    std::function<void()> OnEditData;
    QAction* Actions[4] = {};

    QMainWindow* MainWindow() override { return &Main; }
    bool HasDocumentWindow(TTreeHandle AProject) override { return Shown.count(AProject) > 0; }
    void BringToFront(TTreeHandle AProject) override;
    int ShownPage(TTreeHandle AProject) override { return Shown[AProject]; }
    void ChangePage(TTreeHandle AProject, int APage) override;
    void ShowSymbol(TTreeHandle AProject, TTreeHandle ASymbol,
                    const TTreeSymbolInfo& AInfo) override;
    TTreeHandle ActiveProject() override { return Active; }
    TTreeHandle CurrentSymbol() override { return Current; }
    void CloseProject(TTreeHandle AProject) override;
    void FocusActiveDocument() override { Calls.push_back(QStringLiteral("focus")); }
    bool EditDataAvailable() override { return EditAvailable; }
    bool OptionsProjectData(TTreeHandle AProject) override;
    bool OptionsPageData(TTreeHandle AProject) override;
    void ChangeToSymbolCommand() override { Calls.push_back(QStringLiteral("symbol command")); }
    void EditDataClick() override;
    QAction* ButtonAction(int AButton) override { return Actions[AButton]; }
};
