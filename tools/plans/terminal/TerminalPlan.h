#pragma once
// The terminal plan calculation on the data copied into the generated project: line directions,
// the symbols turned and scaled to fit their columns, the terminals turned, then the columns, the
// pages and their drawing. The program is asked per column in runs, never once per symbol.

#include "tools/plans/terminal/DataCopy.h"
#include "tools/plans/terminal/RowColumns.h"

#include "tools/plans/core/PlanRotation.h"

#include <vector>

class TKvn;

namespace plan {
class TCommonDiagram;
class TPlanHost;
} // namespace plan

namespace termplan {

// The line directions of those symbols that have none: their raw boxes in one run, the
// positions of all their pins in another.
void CalcLineDirsInRuns(plan::TPlanHost& AHost, const std::vector<plan::TKvnSymbol*>& ASymbols);

// What the calculation asks of its run: the program, the page loop and the page drawer.
struct TTerminalPlanRun {
    plan::TPlanHost* Host = nullptr;
    TPageLoopHost Loop;
    IRowPageDrawer* Drawer = nullptr;
};

class TCalcTerminalPlan {
public:
    TCalcTerminalPlan(TKvnTerminalPlanDataCopy& ATermData, const TRect& APlaceRectWCS,
                      const plan::TConfigTerm& AConfig, const TTerminalPlanRun& ARun);
    // The number of pages.
    int Calculate();
    // The text options of every symbol: designation and text visibility, the text placement
    // under AllowTextManipulation, then the reference display from NoReferences; each in a few
    // runs, silent once the run is told to stop. AAfterTurns: only the placement of the symbols
    // the calculation turned or scaled; the visibility and reference display the turns leave as
    // they were, and the placement of a symbol left alone would come out the same.
    void ManipulateAllSymbolTexts(bool AAfterTurns = false);
    const TSymbolRowConfig& SymbolRowConfig() const { return FSymbolRowConfig; }
    const plan::TConfigTerm& TerminalConfig() const { return FConfig; }

private:
    void PrepareLineDirections();
    void RotateAndScaleSymbols(plan::TKvnSymbolList& AList, bool AColumnRight, bool AExternal,
                               int32_t AMaxWidth, int32_t AMaxHeight);
    // The turn of S (symbol AIndex of its side) that sends its lines to the terminals without
    // crossing, where the fitted one (AFit) does not.
    plan::TSymbolTurn TurnTowardsTerminals(plan::TKvnSymbol& S, int AIndex, bool AExternal,
                                           bool AColumnRight, const plan::TRotationAndScale& AFit);
    std::vector<plan::TKvnSymbol*> AllSymbols() const;

    TKvnTerminalPlanDataCopy& FOstrellData;
    plan::TCoordSystem FCoordSystem;
    const plan::TConfigTerm& FConfig;
    TSymbolRowConfig FSymbolRowConfig;
    TRect FPlaceRectWCS;
    TTerminalPlanRun FRun;
    // The symbols whose turn or scale the calculation changed.
    std::vector<plan::TKvnSymbol*> FTurned;
    // Mirrored by their turn towards the terminals.
    std::vector<plan::TKvnSymbol*> FMirrored;
};

// The placement rectangle in row coordinates, Top >= Bottom.
TRect PlaceRectInRow(const TRect& APlaceRectWCS, const plan::TCoordSystem& ACS);

// The whole calculation of a generation run: the data copied into the generated project with
// the configuration's terminal symbol file, calculated and drawn page by page by ADrawer. The
// copy is freed at the end, also on failure. Returns the number of pages.
int CalculateTerminalPlan(const plan::TKvnTerminalPlanData& AData, const TRect& APlaceRectWCS,
                          int AOrigProjectHandle, plan::TCommonDiagram& ACommonDiagram,
                          IRowPageDrawer& ADrawer);

} // namespace termplan
