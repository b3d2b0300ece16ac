#pragma once

// The export page's side of "Generate project": the boxes read at the click, the layout view's
// pictures, the question about unplaced modules, the cursor and the messages; the generation
// itself runs in TPanelGeneration against the program.

#include "plugins/panel/core/GeneratedPages.h"
#include "plugins/panel/core/PanelGeneration.h"

#include <QObject>

#include <memory>

namespace panel {

class TFormTessaro;

class TExportPage : public QObject {
public:
    explicit TExportPage(TFormTessaro& form);
    ~TExportPage() override;

    // The whole run; false when it ended early.
    bool ButtonToAutomationClick();
    void TabSheetExportOptionsShow();
    // True when everything is placed or the user chose Continue.
    bool UserInteractIsAllSymbolsPlaced();
    // The project data of the form's pages and the last heat result, at the click.
    std::vector<TProjectDataPair> BuildProjectDataList();

    // The steps later parts add (lines, list, single-line, heat page, project data), set once
    // at start-up; the form fills the rest of the environment at every click.
    TGenerationEnv& Steps() { return FSteps; }
    // The last run, empty before the first.
    TPanelGeneration* Generation() const { return FGeneration.get(); }
    bool InProjectGenerating() const { return FGeneration && FGeneration->InProjectGenerating; }

private:
    std::vector<QRect> PanelPictures();

    TFormTessaro& FForm;
    TGenerationEnv FSteps;
    std::unique_ptr<TPanelGeneration> FGeneration;
};

} // namespace panel
