#include "mainwindow/AutomationStartup.h"

namespace {

TAutomationStartup& Startup()
{
    static TAutomationStartup Value;
    return Value;
}

} // namespace

void SetAutomationStartup(TAutomationStartup AStartup)
{
    Startup() = std::move(AStartup);
}

bool HasAutomationStartup()
{
    return bool(Startup().Start);
}

const TAutomationStartup& AutomationStartup()
{
    return Startup();
}
