/*
 * Hooks the old interface into the program through callbacks, so its objects are made on request
 * and its shutdown step joins the stop function already installed.
 */
#include "automation/oldapp/RegisterOldApp.h"

#include "automation/Application.h"
#include "automation/AutomationServices.h"
#include "automation/BusServer.h"
#include "automation/oldapp/OldApp.h"
#include "automation/oldapp/OldAppLists.h"
#include "automation/oldapp/OldAppState.h"
#include "mainwindow/AutomationStartup.h"

void RegisterOldApp()
{
    kvn::SetOldAppFactory([](kvn::TApplication* AController) {
        return kvn::KvnPtr<kvn::IUnknownK>((new kvn::TApp(AController))->InnerUnknown());
    });
    kvn::RegisterOldAppClientMessages();
    kvn::AutomationServices().CreateTermListEx = kvn::oldapp::CreateOldAppTermList;
    kvn::SetBusRootObject(QStringLiteral("/App"), [] { return kvn::BusOldApp(); });
    // The static initialiser adds the listener once, however often this function runs.
    static const int LockListener = kvn::OnBusClientGone(kvn::oldapp::ReleaseLockOfClient);
    (void)LockListener;
    TAutomationStartup Startup = AutomationStartup();
    // The earlier Stop is captured by value and runs first; the bus object is then released before
    // the shared state is freed.
    Startup.Stop = [Stop = Startup.Stop] {
        if (Stop)
            Stop();
        kvn::ReleaseBusOldApp();
        kvn::oldapp::FreeOldAppState();
    };
    SetAutomationStartup(std::move(Startup));
}
