#pragma once
// IApp as an in-process plug-in gets it: from the process's Application object. Released before
// the main window goes, with the state its calls left behind.

#include "automation/AutomationServices.h"
#include "automation/oldapp/OldAppState.h"
#include "libraries/automation/abi/KvnOleSvSafe.h"

namespace oldapptest {

inline kvn::safe::IApp AcquireApp()
{
    return kvn::safe::IApp(kvn::AutomationApplication().Query<kvn::IApp>());
}

inline void ReleaseApp(kvn::safe::IApp& AApp)
{
    AApp = {};
    kvn::ReleaseAutomationApplication();
    kvn::oldapp::FreeOldAppState();
}

} // namespace oldapptest
