#pragma once
// Values between the automation types and the bus: signatures, the marshalling of arguments
// (objects as paths, records as structures, variants with their inner types) and the error names
// that carry an HResult.

#include "libraries/automation/abi/KvnSafe.h"
#include "libraries/automation/dbus/BusTables.h"

#include <QDBusMessage>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace kvn::bus {

// The member of an interface or its parents; nullptr when none.
const TBusMember* FindBusMember(const QString& AInterface, const QString& AMember);
QStringList BusTypes(const char* AList);
// The bus signature of an IDL type ("i", "s", "(iii)", "o", "v").
QString BusSignature(const QString& AType);
QString BusSignature(const QStringList& ATypes);

// Turns an object into its path ("/" for none) and back (an empty KvnObjectValue for an
// unknown path); the server and the client each give their own.
using TPublish = std::function<QString(const QVariant& AObject)>;
using TResolve = std::function<QVariant(const QString& APath)>;

// The bus form of a value of IDL type AType.
QVariant ToBus(const QVariant& AValue, const QString& AType, const TPublish& APublish);
// The automation form of a received argument of IDL type AType; E_INVALIDARG when it does not fit.
QVariant FromBus(const QVariant& AArgument, const QString& AType, const TResolve& AResolve);

// "<prefix>.Automation.Error.Failed", ...NotImplemented, InvalidArgument, Unexpected, else HResult.
QString BusErrorName(HResult ACode);
// An error reply: name by the code; arguments the description (the message), the code (u) and
// the source.
QDBusMessage BusErrorReply(const QDBusMessage& ACall, HResult ACode, const QString& ADescription,
                           const QString& ASource);
// Throws the EOleException an error reply stands for.
[[noreturn]] void ThrowBusError(const QDBusMessage& AReply);

} // namespace kvn::bus
