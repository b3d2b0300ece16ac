#include "docwindow/DocWindowHost.h"

namespace {
IDocWindowHost* GHost = nullptr;
}

IDocWindowHost* DocWindowHost()
{
    return GHost;
}

void SetDocWindowHost(IDocWindowHost* AHost)
{
    GHost = AHost;
}
