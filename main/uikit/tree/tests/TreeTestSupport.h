#pragma once

// A host on a real QMainWindow for the project tree's tests: it records what the tree asked of
// the windows.

#include "uikit/tree/ProjectTreeSource.h"

#include <QMainWindow>

#include <functional>
#include <map>
#include <memory>
#include <vector>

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
    // Makes the sub-drawing preview; unset: none.
    std::function<std::unique_ptr<ISubDrawPreview>()> Preview;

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
    std::unique_ptr<ISubDrawPreview> CreatePreview() override
    {
        return Preview ? Preview() : nullptr;
    }
    void BeginPlaceSubDrawing(const String& AFile) override;
    void DropPlace(const String& AFile, bool AIsProject) override;
    void ShowListWindow(const String& ATitle, const std::vector<String>& ALines) override;
    std::vector<String> ListLines;
};
