#pragma once
// The layout numbers of a drawn symbol row page: text columns beside the outer columns, the
// columns' drawn widths and line bands, the cable offsets of a gap's lines and where a box's
// symbol goes across its column.

#include "tools/plans/terminal/RowPages.h"

#include "tools/plans/core/PlanConfig.h"

#include <functional>
#include <vector>

namespace termplan {

// 0 for an empty column, or a terminal column without function, article and type texts;
// otherwise room for the longest name (at most 20 characters, twice that and at least 20 with
// function texts) at ACharWidth each, and 10000.
int32_t CalcTextColumnWidth(const TCSymBoxList& AColumn, const plan::TSymbolTextsVisible& AVisible,
                            int32_t ACharWidth);
// Beside the first and the last page column (none right of a single column), snapped up.
void CalcTextColumnWidths(const TCSymBoxListArray& AColumns,
                          const plan::TSymbolTextsVisible& AVisible, int32_t ACharWidth,
                          int32_t& ALeft, int32_t& ARight);

int32_t CalcColumnMinWidth(TCSymBoxList& AColumn);
// The line band of gap AGap: 0 without lines (largest track -1).
int32_t CalcLineWidth(const std::vector<int>& AMaxOffsets, int AGap,
                      const TSymbolRowConfig& AConfig);
// 1 for the terminal column, else 0 for the first column and 2 for later ones.
int GetColumnKind(const TCSymBoxListArray& AColumns, int AColumn);

// The drawn width of each page column in a place of width |Right - Left|. A page of one column
// takes the whole width. Columns that cannot all get their need get it anyway and one line goes
// to AErrorLog (tool text 20065, "Page" and APageRef's text, asked only then).
std::vector<int32_t>
CalcDrawnColumnWidths(const std::function<String()>& APageRef, const TRect& APlaceRect,
                      const TCSymBoxListArray& AColumns, const std::vector<int>& AMaxOffsets,
                      const std::vector<TIntList>& ACableOffsets, const TSymbolRowConfig& AConfig,
                      const std::function<void(const String&)>& AErrorLog);

// One cable track number per line of ALines (its order): lines of cables whose runs overlap in
// the order of their boxes get different numbers from 1; a line without cable -1.
TIntList CalcGapCableOffsets(const TCConnLineList& ALines, bool ASortByRight,
                             const plan::TKvnSymbolList& ACableSymbols);

// The x of a box's centre between ALeft and ARight (the start of the line band) for a column of
// kind AKind.
double BoxCentreAcross(int32_t ALeft, int32_t ARight, int AKind, double AFullWidth, double AWidth,
                       double ACentreOffset);

// The insertion point that puts a symbol whose box relative to it is ABox with its centre on
// (ACentreX, ACentreY) of the page, snapped.
TPoint SymbolInsertionAt(double ACentreX, double ACentreY, const TRect& ABox);

} // namespace termplan
