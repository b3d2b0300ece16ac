#pragma once
// The automation values as a QtDBus client puts them in and reads them from its messages, for
// the tests that drive the program's server as an outside QtDBus client would.

#include "libraries/automation/dbus/BusValues.h"

#include <QDBusMessage>
#include <QVariant>

namespace kvn::bus::qt {

// The QtDBus form of a value of IDL type AType.
QVariant ToBus(const QVariant& AValue, const QString& AType, const TPublish& APublish);
// The automation form of a received argument of IDL type AType; E_INVALIDARG when it does not fit.
QVariant FromBus(const QVariant& AArgument, const QString& AType, const TResolve& AResolve);
// Throws the EOleException an error reply stands for.
[[noreturn]] void ThrowBusError(const QDBusMessage& AReply);

} // namespace kvn::bus::qt
