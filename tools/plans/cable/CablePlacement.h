#pragma once
// The places of a cable plan page's symbols along the column: each side's symbols one after the
// other from the top, cable groups apart, a terminal strip's start set off, the lower-used side
// of a cable group centred on the other, mirrored for a turned plan. Lengths in 1/1000 mm.

#include "CableOutputs.h"
#include "CablePageAreas.h"

#include "platform/graphics/GraphicsTypes.h"

#include <climits>
#include <utility>
#include <vector>

namespace plan {

class TConfigCable;

// A side of a page diagram as the placement sees it; AbsPosY is the result per symbol (INT_MIN
// for a symbol no output reaches).
struct TPlaceSide {
    TCableOutputList* Outputs = nullptr;
    const std::vector<TSideSymbol>* Symbols = nullptr;
    bool Draw = false;
    std::vector<int32_t> AbsPosY;
};

// The from and the to side (not the columns). A drawn side's symbol with a handle that no output
// placed raises "Error calculating symbol position (name)". With CenterOnPage a turned plan is
// centred along the page, the outputs' meeting points with it.
void CalcSymbolPositionsY(TPlaceSide& AFrom, TPlaceSide& ATo, const TRect& ARelPagebox,
                          const TConfigCable& AConfig);

// The centres across of the left and the right symbol column on the page box, from the drawing
// areas and the columns' widest symbols.
std::pair<double, double> SymbolColumnsX(const TRect& ADiagramPageBox,
                                         const TPageAreaSizes& ADrawAreas, int32_t ALeftWidth,
                                         int32_t ARightWidth);
// Each symbol's place across on a column centred at AX: its raw box centred there, or its size
// record's box when the raw box would leave it off centre; snapped down in the left column and
// up in the right one.
std::vector<int32_t> PlaceSymbolsX(const std::vector<TSideSymbol>& ASymbols, double AX,
                                   bool ALeftSide);

} // namespace plan
