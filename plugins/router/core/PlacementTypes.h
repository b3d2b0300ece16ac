#pragma once
// The records the layout page's placement is described with, shared by the placement problem
// and the algorithms that search it.

#include "main/pointtable/Point5D.h"

#include "libraries/automation/abi/AllInterfaces.h"
#include "libraries/automation/abi/KvnSafe.h"

#include "platform/rtl/Exceptions.h"

#include <vector>

namespace router {

// A model failure of the layout router: the reading or the placement cannot go on.
MRL_DECLARE_EXCEPTION(EPlacement, Exception)

// One symbol of the layout page.
struct TLayoutSymbol {
    kvn::KvnPtr<kvn::IKvnSymbol3> Symbol;
    // X, Y, Z the insertion point, L the layer number, P the layout page index.
    TPoint5D Coords;
    // Box edges relative to Coords.X.
    Integer Left = 0;
    Integer Right = 0;
    bool IsHorizontal = false;
    double ForceVectorX = 0;
    double ForceVectorY = 0;
    Integer NoOfLinks = 0;
};
using TLayoutSymbols = std::vector<TLayoutSymbol>;

enum class TPlacementMode {
    pmSwapSymbols,
    pmOneSymbolRow
};

} // namespace router
