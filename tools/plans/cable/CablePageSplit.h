#pragma once
// The split of a cable plan's outputs into pages: each page takes outputs until a column is
// full, breaking where the cable changes or a terminal strip changes when it can, and never
// leaving a page without an output. Lengths in 1/1000 mm.

#include "CableOutputs.h"

#include "platform/graphics/GraphicsTypes.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace plan {

class TConfigCable;

struct TSplitSide {
    const TCableOutputList* Outputs = nullptr;
    std::vector<TSideSymbol> Symbols;
    bool Draw = false;
};

// The length along the column a page offers: the relative page box less its top and bottom
// margins, snapped down.
int32_t AvailablePageLength(const TRect& ARelPagebox, const TConfigCable& AConfig);

// The pages as ranges of output indexes (first, last) of the left and right column's sides.
// AStopped ends the split without the page in hand; ACannotFit is told each output that alone
// does not fit a page (it gets a page of its own). More rounds than outputs raise ETools "Error
// calculating pages".
std::vector<std::pair<int, int>> SplitIntoPages(const TSplitSide& ALeft, const TSplitSide& ARight,
                                                int32_t AAvail, const TConfigCable& AConfig,
                                                const std::function<bool()>& AStopped,
                                                const std::function<void()>& ACannotFit);

// The main list's wires that outputs AStart … AEnd of the from and to sides show (same cable,
// wire, symbols and pin names), in the main list's order, each once and marked AddedToPage. The
// list holds the main list's wires and frees none.
std::unique_ptr<TKvnCablewireList> PageCablewires(TKvnCablewireList& AMain, const TSplitSide& AFrom,
                                                  const TSplitSide& ATo, int AStart, int AEnd);

} // namespace plan
