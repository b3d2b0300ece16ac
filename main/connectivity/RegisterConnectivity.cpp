#include "connectivity/RegisterConnectivity.h"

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
    // The library fills hooks of lower ones and declares none of its own.
    return {};
}
