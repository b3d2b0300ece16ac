/*
 * Installs the connectivity factories for page junctions and wire-number lookups, registers the
 * net builder and lists the optional hooks.
 */
#include "connectivity/RegisterConnectivity.h"

#include "connectivity/NetFileIO.h"
#include "connectivity/NetgenList.h"
#include "connectivity/PageJunctions.h"
#include "connectivity/ProjectWireNumbers.h"
#include "routing/RoutePage.h"

void RegisterConnectivity()
{
    SetPageJunctionsFactory(&MakePageJunctions);
    RegisterNetBuilder();
    SetWireNumberLookupFactory(
        [](IRouterOutputPage& APage) { return MakeProjectWireNumbers(APage.ProjectDrawing()); });
}

THookList ConnectivityHooks()
{
    // Each closure checks its hook when called, not when this list is made.
    return {
        {"net-file formats", "netfiles", [] { return NetFileIO() != nullptr; }},
        {"net file options dialog", "connectivity_gui", [] { return HasNetFileOptionsHook(); }}};
}
