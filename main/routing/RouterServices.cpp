/*
 * Holds the hooks of the router output in file-local variables behind one mutex. Setters move a
 * hook in under the lock, and the matching Has functions report under the same lock whether it is
 * there. RoutingHooks hands those Has functions out so that the state of the hooks can be listed.
 */
#include "routing/RouterServices.h"
#include "routing/RegisterRouting.h"
#include "routing/RouteGrid.h"

#include <mutex>

namespace {

std::mutex GMutex;
TRouterDatabase GDatabase;
// TRouterDatabase has no emptiness test, so this flag records the call: a database whose members
// are all empty still counts as set.
bool GHasDatabase = false;
TWireNumberLookupFactory GWireNumbers;
TGridWriter GGridWriter;

} // namespace

void SetRouterDatabase(TRouterDatabase ADatabase)
{
    std::lock_guard Lock(GMutex);
    GDatabase = std::move(ADatabase);
    GHasDatabase = true;
}

bool HasRouterDatabase()
{
    std::lock_guard Lock(GMutex);
    return GHasDatabase;
}

const TRouterDatabase& RouterDatabase()
{
    // Set at start-up only; read on the user-interface thread.
    return GDatabase;
}

void SetWireNumberLookupFactory(TWireNumberLookupFactory AFactory)
{
    std::lock_guard Lock(GMutex);
    GWireNumbers = std::move(AFactory);
}

bool HasWireNumberLookupFactory()
{
    std::lock_guard Lock(GMutex);
    return bool(GWireNumbers);
}

TWireNumberLookup MakeWireNumberLookup(IRouterOutputPage& APage)
{
    TWireNumberLookupFactory Factory;
    {
        std::lock_guard Lock(GMutex);
        // Copied under the lock but called after it is released: GMutex is not recursive, so a
        // factory that called back into these functions would otherwise block on itself.
        Factory = GWireNumbers;
    }
    return Factory ? Factory(APage) : TWireNumberLookup{};
}

void SetGridWriter(TGridWriter AWriter)
{
    std::lock_guard Lock(GMutex);
    GGridWriter = std::move(AWriter);
}

bool HasGridWriter()
{
    std::lock_guard Lock(GMutex);
    return bool(GGridWriter);
}

const TGridWriter& GridWriter()
{
    return GGridWriter;
}

THookList RoutingHooks()
{
    return {{"router output: component database lookups", "library", &HasRouterDatabase},
            {"router output: wire numbers of the net list", "connectivity",
             &HasWireNumberLookupFactory},
            {"router output: spreadsheet writer", "lists", &HasGridWriter},
            {"routing diagnostics (log when unset)", "handlers", &HasRouteDiagnosticsProc}};
}
