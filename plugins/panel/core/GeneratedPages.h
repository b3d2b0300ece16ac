#pragma once

// The generation's list pages, project data and CE labels, drawn into the generated project
// through the automation interfaces in this process (the rules are in PanelPages.h).

#include "PanelGeneration.h"

#include <vector>

namespace panel {

// Texts of our own beside the module's table.
inline constexpr int TextPageHoldsNoRow = 440;

// The component-function list: a copy of the taller ground-plane page behind it, more copies
// behind that for the rows that do not fit. A page with room for no row is told with its page
// number and nothing is drawn. A copy the program refuses ends the generation.
void DrawCompFuncList(TPanelGeneration& g);

struct TProjectDataPair {
    String LookFor;
    String ReplaceWith;
};
// Each pair into the project data field of its name (any case), the field added when missing.
void WriteProjectData(TPanelGeneration& g, const std::vector<TProjectDataPair>& pairs);

// The template's CE label filled once per panel and arranged on the label page, its copies or
// the chosen label sheet; nothing without a label (the last page is never searched).
void PlaceCELabels(TPanelGeneration& g);

// The heat result as the power-dissipation page shows it.
struct TDissipationTable {
    // The heat grid's rows, the header row first; columns 1 and 2 are type and description.
    std::vector<QStringList> Rows;
    // The title block's six lines under the title, top down.
    QStringList Lines;
    // The page; -1: the last page.
    int PageIndex = -1;
};
// The heat table on the power-dissipation page and behind it on copies of that page for the rows
// that do not fit, the type and description columns cut when it is too wide; each page's part
// is one symbol "SymbolPowerDissipation<first row>". A page that holds no row is told (text
// 440) and nothing is drawn.
void CreatePowerDissipationPage(TPanelGeneration& g, const TDissipationTable& table);
// Column 0 of the rows after the header: a module's tree index or an extra's "<n>E" becomes the
// location designation and name of its placed symbol; a row without one keeps its text.
std::vector<QStringList> DesignatedDissipationRows(TPanelGeneration& g,
                                                   std::vector<QStringList> rows);

// The steps above in the generation's environment; pairs gives the project data at the run
// (without it the project data step stays out).
void InstallGeneratedPageSteps(TGenerationEnv& env,
                               std::function<std::vector<TProjectDataPair>()> pairs);

} // namespace panel
