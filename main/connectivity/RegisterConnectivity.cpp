#include "connectivity/RegisterConnectivity.h"

#include "connectivity/PageJunctions.h"
#include "connectivity/ProjectWireNumbers.h"
#include "routing/RoutePage.h"

void RegisterConnectivity()
{
    SetPageJunctionsFactory(&MakePageJunctions);
    SetWireNumberLookupFactory(
        [](IRouterOutputPage& APage) { return MakeProjectWireNumbers(APage.ProjectDrawing()); });
}

THookList ConnectivityHooks()
{
    // The library fills hooks of lower ones and declares none of its own.
    return {};
}
