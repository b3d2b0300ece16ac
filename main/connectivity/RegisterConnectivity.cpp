#include "connectivity/RegisterConnectivity.h"

void RegisterConnectivity() {}

THookList ConnectivityHooks()
{
    return {};
}
