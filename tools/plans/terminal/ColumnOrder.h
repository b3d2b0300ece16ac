#pragma once
// The order of a column's boxes as the lines of its column pair reach them, so that the lines
// run as parallel as possible.

#include "tools/plans/terminal/ConnLines.h"

namespace termplan {

struct TCSSConn {
    int OrigFromSym = -1;
    int ToSym = -1;
};

class TCalcSymbolSort {
public:
    TCalcSymbolSort(bool AListIsLeft, const TCConnLineList& AConnLineList);
    // Later pairs of a box are moved up behind its first one.
    void Sort();
    const std::vector<TCSSConn>& Connections() const { return FListOfConnections; }

private:
    std::vector<TCSSConn> FListOfConnections;
};

// The distinct boxes of the ordered side (-1 skipped) in the order of their first line; boxes
// without a line are missing.
TIntList GetColumnOrder(bool AListIsLeft, const TCConnLineList& AConnLineList);

} // namespace termplan
