/*
 * Turns the quit of the application into the signal OnQuit, by one of two routes. Built over a bus
 * object, it subscribes to QuitEvent there; built over an in-process interface, it registers its
 * own sink with the event source and keeps the cookie. FInProcess tells the routes apart, and the
 * destructor undoes the registration that belongs to it.
 */
#include "KvnApplicationEx.h"

#include "ToolUtil.h"

#include "libraries/automation/abi/AllSafe.h"
#include "libraries/automation/client/KvnClient.h"
#include "libraries/automation/dbus/BusObject.h"
#include "platform/rtl/Exceptions.h"

TKvnApplicationEx::TKvnApplicationEx(const kvn::bus::TKvnBusObject& application, QObject* parent)
    : QObject(parent), FApplication(application)
{
    Subscribe(true);
}

TKvnApplicationEx::TKvnApplicationEx(QObject* parent)
    : TKvnApplicationEx(kvn::client::ConnectKvnComServer(ToolArguments(), GetProgramDir()), parent)
{}

TKvnApplicationEx::TKvnApplicationEx(kvn::IKvnApplication* application, QObject* parent)
    : QObject(parent), FInProcess(application)
{
    // Set before Advise, because Invoke uses Owner without a test.
    FSink.Owner = this;
    if (!application)
        throw kvn::EOleException(kvn::E_POINTER, QStringLiteral("Interface not assigned"));
    // An application without an event source is accepted; FCookie then stays 0.
    if (const auto source = FInProcess.Query<kvn::IKvnEventSource>())
        FCookie = kvn::safe::IKvnEventSource(source).Advise(kvn::KvnPtr<kvn::IDispatchK>(&FSink));
}

TKvnApplicationEx::~TKvnApplicationEx()
{
    if (!FInProcess) {
        Subscribe(false);
        return;
    }
    // The sink is a member, so it has to be unregistered before the object goes away.
    if (FCookie)
        if (const auto source = FInProcess.Query<kvn::IKvnEventSource>())
            source->Unadvise(FCookie);
}

kvn::KvnPtr<kvn::IApp> TKvnApplicationEx::GetOldInterfaceInProcess() const
{
    const kvn::KvnPtr<kvn::IApp> app = FInProcess.Query<kvn::IApp>();
    if (!app)
        throw EInvalidCast(QStringLiteral("Interface not supported"));
    return app;
}

kvn::HResult TKvnApplicationEx::TSink::QueryInterface(const kvn::KvnGuid& iid,
                                                      void** object) noexcept
{
    // Hands out the pointer without counting: AddRef and Release return constants, and the sink
    // lives as long as its owner.
    if (iid == kvn::IDispatchK::IID || iid == kvn::IUnknownK::IID) {
        *object = static_cast<kvn::IDispatchK*>(this);
        return kvn::S_OK;
    }
    *object = nullptr;
    return kvn::E_NOINTERFACE;
}

kvn::HResult TKvnApplicationEx::TSink::GetTypeInfoCount(uint32_t* count) noexcept
{
    *count = 0;
    return kvn::S_OK;
}

kvn::HResult TKvnApplicationEx::TSink::GetTypeInfo(uint32_t, uint32_t, void**) noexcept
{
    return kvn::E_NOTIMPL;
}

kvn::HResult TKvnApplicationEx::TSink::GetIDsOfNames(const char16_t*, int32_t*) noexcept
{
    return kvn::E_NOTIMPL;
}

kvn::HResult TKvnApplicationEx::TSink::Invoke(int32_t dispId, uint16_t, kvn::KvnVariant*, uint32_t,
                                              kvn::KvnVariant*) noexcept
{
    // Other events are answered with S_OK and ignored. As the method is noexcept, an exception
    // from a directly connected slot would end the program.
    if (dispId == 201)
        Q_EMIT Owner->OnQuit();
    return kvn::S_OK;
}

kvn::bus::TKvnBusObject TKvnApplicationEx::GetOldInterface() const
{
    return kvn::bus::TKvnBusObject(FApplication.ConnectionName(), FApplication.Service(),
                                   QStringLiteral("/App"));
}

void TKvnApplicationEx::Subscribe(bool on)
{
    const auto connection = FApplication.Connection();
    if (!connection)
        return;
    // FSubscription is 0 while not subscribed, so a repeated call in the same direction does
    // nothing.
    if (on && !FSubscription) {
        FSubscription =
            connection->Subscribe(FApplication.Service(), FApplication.Path(),
                                  kvn::bus::InterfaceName(QStringLiteral("IKvnApplicationEvents")),
                                  QStringLiteral("QuitEvent"), [this] { QuitEvent(); });
    } else if (!on && FSubscription) {
        // The callback captures this, so it must be withdrawn before the object dies.
        connection->Unsubscribe(std::exchange(FSubscription, 0));
    }
}

void TKvnApplicationEx::QuitEvent()
{
    Q_EMIT OnQuit();
}
