#pragma once
// The terminal plan calculation's own steps between the data and the paging: line directions of
// the terminals and symbols, the terminals' turn, the cable groups of a symbol column, the
// arrangement of the prepared columns and the page loop that hands every page to its drawer.

#include "tools/plans/terminal/RowPages.h"

#include "tools/plans/core/PlanConfigTC.h"
#include "tools/plans/core/PlanData.h"
#include "tools/plans/core/PlanSymbols.h"

#include <functional>
#include <memory>
#include <vector>

namespace plan {
class TCommonDiagram;
}

namespace termplan {

// The page's own plan-symbol lists, borrowing the plan's symbols (a repeated symbol replaced
// by its new instance).
struct TPageSymbolColumns {
    std::vector<std::unique_ptr<plan::TKvnSymbolList>> Lists;
    TCSymbolColumns Columns() const;
};

// Draws one page of the plan into the generated project.
class IRowPageDrawer {
public:
    virtual ~IRowPageDrawer() = default;
    // APageNumber is the generated project's page the loop added for it.
    virtual void DrawSymbolRowPage(int APageNumber, TCSymbolRowPage& APage,
                                   const TCSymbolColumnsRec& ASymbols,
                                   const TLineOptionsArray& ALineOptions,
                                   const TSymbolRowConfig& AConfig, const TRect& APlaceRectWCS) = 0;
    // After the last page: what the pages left unanswered is read (a failure raises here).
    virtual void Finish() {}
};

// What the page loop needs of the generation run.
struct TPageLoopHost {
    std::function<void(const String&)> Progress;
    std::function<void(const String&)> ErrorLog;
    std::function<bool()> Terminated;
    // A test message: shown in a box only under "/TEST" (see TestBoxOf).
    std::function<void(const String&)> TestBox;
    // Adds the generated project's page APageIndex with the plan's headers.
    std::function<void(int APageIndex)> AddPage;
    // A new instance of a symbol repeated on a later page; nullptr when the program made none.
    std::function<std::unique_ptr<plan::TKvnSymbol>(plan::TKvnSymbol& ASymbol, bool AIsTermRow)>
        PlaceRepeatedSymbol;
    int FirstPage = 1;
};

// The run's test messages: under "/TEST" (looked up when one is due) a box on the window
// thread, else nothing.
std::function<void(const String&)> TestBoxOf(plan::TCommonDiagram& ADiagram);

// The page loop bound to a generation run: its progress, error log, stop flag, pages and the
// program's copy of a repeated symbol.
TPageLoopHost DiagramPageLoopHost(plan::TCommonDiagram& ADiagram, const plan::TConfigTerm& AConfig);

// Raises "TCalcTerminalPlan EAbort" (a stop, no error) once the run is told to stop.
void CheckTerminated(const TPageLoopHost& AHost);

// The counter-clockwise turn that makes a pin of direction ADir face left (AFaceLeft) or right,
// in the row system ACS; 0 for a direction that is none of the four.
int TerminalRotationAngle(bool AFaceLeft, plan::TDirection ADir, const plan::TCoordSystem& ACS);

// The row system of a plan: x and y swapped unless the rows run top to bottom.
plan::TCoordSystem RowCoordSystem(bool ATopToBottom);

// Computes one symbol's line directions.
using TCalcLineDirsProc = std::function<void(plan::TKvnSymbol&)>;

// The first terminal's line directions and pin positions go to the same pins of every terminal.
void CopyFirstTerminalLineDirs(plan::TKvnTerminalList& ATerms, const TCalcLineDirsProc& ACalc);

// The first terminal's line directions and pin positions go to the same pins of every terminal
// ("Terminal <name> has fewer pins than the first terminal <name>" as ETools otherwise); a symbol
// whose line directions were not computed gets them.
void PrepareLineDirections(plan::TKvnTerminalPlanData& AData, const TCalcLineDirsProc& ACalc = {});

// Per symbol of a side, the cable of the last connection that reaches it; -1 without.
std::vector<int> CableIndexPerSymbol(const plan::TKvnTerminalList& ATerminals, int ASymbolCount,
                                     bool AExternal);

// Column i of the page: the plan's column i at the page's global box indexes ("Invalid
// parameters" when the counts differ).
TPageSymbolColumns CreatePageSymbolColumns(const TCSymbolColumns& AColumns,
                                           const std::vector<TIntList>& AGlobalIndexes);

// Every box of the page marked as repeated gets a new instance of its symbol in the page's list;
// one the program does not place is logged and left as none (handle 0). AOwned keeps the new
// instances for the calculation.
void PlaceRepeatedSymbols(TPageSymbolColumns& APageColumns, const TCSymBoxListArray& APageBoxes,
                          const TPageLoopHost& AHost, plan::TKvnSymbolList& AOwned);

struct TGeneratePagesArgs {
    TCSymBoxListArray SymBoxLists;
    TCConnLineListArray ConnLineLists;
    int AdjacentColumn = -1;
    TCSymbolColumnsRec Symbols;
    TLineOptionsArray LineOptions;
    // In row coordinates (paging) and page coordinates (drawing).
    TRect PlaceRectUCS;
    TRect PlaceRectWCS;
};

// Cuts the prepared row into pages, adds each to the generated project and hands it to the
// drawer. Returns the number of pages.
int GeneratePages(const TGeneratePagesArgs& AArgs, const TSymbolRowConfig& AConfig,
                  IRowPageDrawer& ADrawer, const TPageLoopHost& AHost);

// The columns left to right with the terminal column ATermColumn: the gaps' line options, the
// columns prepared, the cables and wire numbers marked temporary, then the pages.
int ArrangeColumns(TGeneratePagesArgs& AArgs, int ATermColumn, const plan::TConfigTerm& AConfig,
                   IRowPageDrawer& ADrawer, const TPageLoopHost& AHost);

} // namespace termplan
