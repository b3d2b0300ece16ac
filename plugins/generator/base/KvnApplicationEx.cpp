/*
 * Relays the application's quit event from the bus as a Qt signal, subscribed from construction to
 * destruction.
 */
#include "KvnApplicationEx.h"

#include "ToolUtil.h"

#include "libraries/automation/client/KvnClient.h"
#include "libraries/automation/dbus/BusObject.h"

TKvnApplicationEx::TKvnApplicationEx(const kvn::bus::TKvnBusObject& application, QObject* parent)
    : QObject(parent), FApplication(application)
{
    Subscribe(true);
}

TKvnApplicationEx::TKvnApplicationEx(QObject* parent)
    : TKvnApplicationEx(kvn::client::ConnectKvnComServer(ToolArguments(), GetProgramDir()), parent)
{}

TKvnApplicationEx::~TKvnApplicationEx()
{
    Subscribe(false);
}

kvn::bus::TKvnBusObject TKvnApplicationEx::GetOldInterface() const
{
    // Only the object path differs from FApplication, so calls go to the same service over the
    // same connection.
    return kvn::bus::TKvnBusObject(FApplication.ConnectionName(), FApplication.Service(),
                                   QStringLiteral("/App"));
}

// Both branches must name the same service, path, interface, signal and slot, since Qt removes
// only a connection that matches exactly.
void TKvnApplicationEx::Subscribe(bool on)
{
    QDBusConnection connection = FApplication.Connection();
    const QString events = kvn::bus::InterfaceName(QStringLiteral("IKvnApplicationEvents"));
    if (on)
        connection.connect(FApplication.Service(), FApplication.Path(), events,
                           QStringLiteral("QuitEvent"), this, SLOT(QuitEvent()));
    else
        connection.disconnect(FApplication.Service(), FApplication.Path(), events,
                              QStringLiteral("QuitEvent"), this, SLOT(QuitEvent()));
}

// Subscribe refers to this slot by text through SLOT, so the compiler does not notice a rename
// here.
void TKvnApplicationEx::QuitEvent()
{
    Q_EMIT OnQuit();
}
