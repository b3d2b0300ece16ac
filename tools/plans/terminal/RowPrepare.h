#pragma once
// A terminal plan's symbol row made ready for paging: the symbol-row settings from the plan's
// configuration, the arrangement of the columns, the symbol columns put in the order of their
// lines, and the interconnected groups the paging keeps together.

#include "tools/plans/terminal/ConnLines.h"

#include "tools/plans/core/PlanConfigTC.h"
#include "tools/plans/core/PlanData.h"

#include <functional>
#include <vector>

namespace termplan {

using TCSymBoxListArray = std::vector<TCSymBoxList*>;
using TCConnLineListArray = std::vector<TCConnLineList*>;
// One plan-symbol list per column, parallel to its boxes (or per gap); none owns its symbols.
using TCSymbolColumns = std::vector<plan::TKvnSymbolList*>;

struct TCSymbolColumnsRec {
    TCSymbolColumns Symbols;
    TCSymbolColumns CableSymbols;
    TCSymbolColumns WireNoSymbols;
};

struct TGeneratePlanRec {
    TCSymBoxListArray SymBoxLists;
    TCConnLineListArray ConnLineLists;
    TCSymbolColumns SymbolColumns;
};

struct TLineOptions {
    bool ShowCables = false;
    bool ShowWireNo = false;
    int32_t LineStyle = 0;
};
using TLineOptionsArray = std::vector<TLineOptions>;

TSymbolRowConfig CreateSymbolRowConfig(const plan::TConfigTerm& AConfig);

enum TColumnKind {
    ckExternal,
    ckTerminals,
    ckInternal
};

// The columns left to right and the terminal column's index.
struct TColumnArrangement {
    std::vector<TColumnKind> Columns;
    int TermColumn = 0;
};
TColumnArrangement ColumnArrangement(plan::TExtInt AExtInt, bool AExternalOnLeft);

// Per gap, from the names of its two columns ("EXTERNAL", "INTERNAL").
TLineOptionsArray CreateLineOptions(const TCSymBoxListArray& AColumns,
                                    const plan::TConfigTerm& AConfig);

// "SymbolRow-data incorrect: ..." unless there is one line list less than columns; a line end
// outside its column raises the list's index error.
void CheckSymbolRowData(const TCSymBoxListArray& ASymBoxLists,
                        const TCConnLineListArray& AConnLineLists);

// The column on one side of ALines (ASortRight) in the order of its lines, with its plan
// symbols (or index lists) and the lines' box indexes; unchanged unless every box has a line. An
// order that does not cover the column goes to AErrorLog when given.
void SortColumnByConnectionOrder(TCSymBoxList& ALeft, TCSymBoxList& ARight,
                                 plan::TKvnSymbolList* ALeftSymbols,
                                 plan::TKvnSymbolList* ARightSymbols, bool ASortRight,
                                 TCConnLineList& ALines,
                                 const std::function<void(const String&)>& AErrorLog = {},
                                 TIntList* ALeftIndexes = nullptr,
                                 TIntList* ARightIndexes = nullptr);

// Numbers every box's ICGroupID: boxes joined through the gaps share a group, and so does every
// box between two boxes of one group in a column.
void CalcInterconnectedGroups(const TCSymBoxListArray& ASymBoxLists,
                              const TCConnLineListArray& AConnLineLists);

void PrepareSymbolRows(const TCSymBoxListArray& ASymBoxLists, const TCSymbolColumns& ASymbolColumns,
                       const TCConnLineListArray& AConnLineLists, int ATermColumn,
                       const std::function<void(const String&)>& AErrorLog = {});

} // namespace termplan
