#pragma once
// The vertical position of every box of a symbol-row page: all columns are filled from the top
// together, preferring positions at which the first lines between neighbouring boxes run
// straight across the gap. A position is the top of the box's full extent (bands included).

#include "tools/plans/terminal/ConnLines.h"

#include <memory>
#include <vector>

namespace termplan {

using TCSymBoxPlacements = TIntList;

class TCSymBoxPlacementsObj {
public:
    TCSymBoxPlacementsObj(std::vector<TCSymBoxPlacements> APlacementsArray,
                          std::vector<int32_t> ARequiredSpaceCol);
    const std::vector<TCSymBoxPlacements>& PlacementsArray() const { return FArray; }
    int32_t RequiredSpace() const { return FRequiredSpace; }
    // EListError for a column outside the result.
    int32_t GetRequiredSpaceCol(int AColumn) const;

private:
    std::vector<TCSymBoxPlacements> FArray;
    std::vector<int32_t> FRequiredSpaceCol;
    int32_t FRequiredSpace = 0;
};

// AConnLineListArray[i] joins column i and i + 1; AAdjecentColumn leads (-1 none); AStartHeight
// (empty or one per column) gives each column's start height.
std::unique_ptr<TCSymBoxPlacementsObj>
CalcSymBoxPlacements(const std::vector<TCSymBoxList*>& ASymBoxListArray,
                     const std::vector<TCConnLineList*>& AConnLineListArray, int AAdjecentColumn,
                     const TSymbolRowConfig& AConfig,
                     const std::vector<int32_t>& AStartHeight = {});

// Per column the offset that brings the uppermost interconnected pins of the given boxes
// (ABoxIndexes, -1 none) to one level (-1: not aligned); ABase is raised for the columns aligned.
std::vector<int32_t> AlignInterconnectedPins(const std::vector<TCSymBoxList*>& AColumns,
                                             const std::vector<int>& ABoxIndexes,
                                             const std::vector<TCConnLineList*>& ALines,
                                             int AFixedColumn, std::vector<int32_t>& ABase);

} // namespace termplan
