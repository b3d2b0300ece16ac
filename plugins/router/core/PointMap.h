#pragma once
// The host project's connectivity read through automation into the point table's input: every
// electrical symbol with its pins and every electrical line with its points on the normal
// schematic pages. The layout router and the net tracer share this reader; the net tracer
// names unknown signals differently, so that rule is a parameter.

#include "main/pointtable/PointTable.h"
#include "plugins/router/core/PlacementTypes.h"

#include "libraries/automation/abi/AllInterfaces.h"
#include "libraries/automation/abi/KvnSafe.h"

#include <functional>
#include <vector>

namespace router {

// The text a signal gets when the old interface knows no name for it, from the symbol's own
// name with sub-name.
using TSignalNameFallback = std::function<String(const String& ownName)>;
// The layout router's rule: the own name followed by ":unknown_variant".
String UnknownVariantName(const String& ownName);

// The arrays the point table is built from, and the automation objects their entries point to.
// The table borrows those objects, so this must outlive it.
struct THostPointMap {
    VirIdov::TSymbols Symbols;
    VirIdov::TPolylines Polylines;
    Integer PointCount = 0;
    std::vector<kvn::KvnPtr<kvn::IKvnSymbol>> KvnSymbols;
    std::vector<kvn::KvnPtr<kvn::IKvnLine>> KvnLines;
};

// Host symbol types the reader looks at.
namespace HostType {
constexpr Integer Head = 1;
constexpr Integer Ignore = 2;
constexpr Integer Signal = 10;
constexpr Integer Terminal = 11;
constexpr Integer NoneElectric = 14;
constexpr Integer Support = 15;
constexpr Integer Cable = 17;
constexpr Integer WireNumber = 18;
constexpr Integer Insertion = 28;
constexpr Integer Measure = 30;
constexpr Integer LineConnect = 31;
constexpr Integer Branch = 32;
constexpr Integer BusBar = 33;
} // namespace HostType

// Reads the active document of the application. The result is cleared first; a failing host
// call raises its automation error, a damaged signal or branch figure raises EPlacement, and
// either leaves the result incomplete.
void FillPointMap(kvn::IKvnApplication* application, const TSignalNameFallback& signalName,
                  THostPointMap& result);

// The position of a point, pin or symbol, in one call.
kvn::TKvnPoint3D PositionOf(const kvn::KvnPtr<kvn::IKvnStatusPoint>& point);

// From point-table elements back to the host.
kvn::KvnPtr<kvn::IKvnSymbol> GetKvnSymbol(const VirIdov::TPin& pin);
kvn::KvnPtr<kvn::IKvnConnection> GetKvnConnection(const VirIdov::TPin& pin);
kvn::KvnPtr<kvn::IKvnLine> GetKvnLine(const VirIdov::TPoly& poly);

} // namespace router
