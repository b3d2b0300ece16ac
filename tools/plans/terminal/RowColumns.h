#pragma once
// The columns of a terminal plan built from its data: a box per terminal or symbol measured in
// row coordinates, the pins that have a line, and the lines of each gap.

#include "tools/plans/terminal/TerminalCalc.h"

namespace termplan {

// Width and height of ABox in the row system and its centre's x offset from the raw box's.
TCSymBoxSizeData BoxSizeInRow(const TRect& ABox, const TRect& ARawBox,
                              const plan::TCoordSystem& ACS);
// ARect with its sides named as the row sees them ("Not implementet yet" for other systems).
TRect RectInRowDirections(const TRect& ARect, const plan::TCoordSystem& ACS);
int32_t PinTopSpace(const TRect& ABox, const plan::TKvnSymbolConnPointList& APins, int AIndex,
                    const plan::TCoordSystem& ACS);
int32_t PinRelativeXPos(const plan::TKvnSymbolConnPointList& APins, int AIndex,
                        const plan::TCoordSystem& ACS);
TCRelativeLineDirection PinRelativeLineDirection(plan::TDirection ADir, bool AColumnRight,
                                                 const plan::TCoordSystem& ACS);

// The special form's size of a symbol (its name shown), or none.
using TSpecialSizeProc = std::function<std::unique_ptr<TCSymBoxSizeData>(plan::TKvnSymbol&)>;

struct TRowColumnsContext {
    plan::TCoordSystem CS;
    TSymbolRowConfig RowConfig;
    TSpecialSizeProc SpecialSize;
    TCalcLineDirsProc CalcLineDirs;
    // Reads what a column's symbols will be asked for in runs (boxes, special forms).
    std::function<void(const std::vector<plan::TKvnSymbol*>&)> PrefetchColumn;
    const TPageLoopHost* Host = nullptr;
};

// The terminal's pins with a line on one side; ASpecialOffset shifts the special form's depths.
std::unique_ptr<TCConnList> CreateTerminalConnList(plan::TKvnTerminalListItem& AItem,
                                                   bool AExternal, int32_t ASpecialOffset,
                                                   int AOrder, const plan::TCoordSystem& ACS);

// "Klemrække": one box per terminal; the external side's pins face AExternalOnLeft's side.
std::unique_ptr<TCSymBoxList> CreateTerminalColumn(plan::TKvnTerminalPlanData& AData,
                                                   bool AExternalOnLeft,
                                                   const TRowColumnsContext& AContext);
// "EXTERNAL" or "INTERNAL": one box per symbol of that side, its pins facing the terminals.
std::unique_ptr<TCSymBoxList> CreateSymbolColumn(plan::TKvnTerminalPlanData& AData, bool AExternal,
                                                 bool AColumnRight, const String& AHeadline,
                                                 const TRowColumnsContext& AContext);
// "TERM/EXT" or "TERM/INT": a line per connection of that side that the terminals' pin lists
// hold.
std::unique_ptr<TCConnLineList> CreateTerminalConnLineList(const plan::TKvnTerminalPlanData& AData,
                                                           const TCSymBoxList& ASymbols,
                                                           bool AExternal, bool ATermLeft);

// The columns, their lines and plan-symbol lists in the arrangement of the settings, then the
// pages. Returns the number of pages.
int CalculateRows(plan::TKvnTerminalPlanData& AData, const plan::TConfigTerm& AConfig,
                  const TRowColumnsContext& AContext, const TRect& APlaceRectUCS,
                  const TRect& APlaceRectWCS, IRowPageDrawer& ADrawer);

} // namespace termplan
