/*
 * Keeps the service table, the process-wide Application object and the wrapper factories in
 * function-local statics, each built on first use, so callers need no set-up order among source
 * files. Start-up code fills the table and the factories; later calls read them and end in an
 * automation error when an entry is absent. At program end ReleaseAutomationApplication announces
 * the quit before it drops the shared object.
 */
#include "automation/AutomationServices.h"

#include "automation/Application.h"
#include "automation/AutoObject.h"

#include <QHash>

namespace kvn {

TAutomationServices& AutomationServices()
{
    static TAutomationServices Services;
    return Services;
}

void RaiseServiceMissing(const String& AService)
{
    RaiseOleError(AService + QStringLiteral(" is not available in this program"), nullptr,
                  E_NOTIMPL);
}

namespace {

KvnPtr<IKvnApplication>& ProcessApplication()
{
    static KvnPtr<IKvnApplication> Application;
    return Application;
}

QHash<String, TWrapperFactory>& WrapperFactories()
{
    static QHash<String, TWrapperFactory> Factories;
    return Factories;
}

} // namespace

KvnPtr<IKvnApplication> AutomationApplication()
{
    if (!ProcessApplication())
        ProcessApplication() = MakeAutomationObject<IKvnApplication, TApplication>();
    return ProcessApplication();
}

bool HasAutomationApplication()
{
    return bool(ProcessApplication());
}

void ReleaseAutomationApplication()
{
    // Newest first; a sink may release objects, so the list is copied.
    const std::vector<TApplication*> Live = LiveApplications();
    for (auto It = Live.rbegin(); It != Live.rend(); ++It) {
        // Asked again on each turn, since a sink of an earlier quit event may have destroyed this
        // object; the copied pointer is only used while it is still listed.
        const auto& Now = LiveApplications();
        if (std::find(Now.begin(), Now.end(), *It) != Now.end())
            (*It)->FireQuitEvent();
    }
    ProcessApplication().Reset();
}

void RegisterWrapperFactory(const String& AClassName, TWrapperFactory AFactory)
{
    WrapperFactories().insert(AClassName, std::move(AFactory));
}

KvnPtr<IUnknownK> MakeWrapper(const String& AClassName, void* AObject, TDocWindow* AWindow,
                              KvnPtr<IKvnApplication> AApplication)
{
    const auto It = WrapperFactories().constFind(AClassName);
    if (It == WrapperFactories().constEnd() || !*It)
        RaiseServiceMissing(QStringLiteral("The automation class ") + AClassName);
    return (*It)(AObject, AWindow, std::move(AApplication));
}

} // namespace kvn
