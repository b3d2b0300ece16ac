#pragma once
// Values between the automation types and the bus: signatures, the marshalling of arguments
// straight into and out of sd-bus messages (objects as paths, records as structures, variants
// with their inner types) and the error names that carry an HResult.

#include "libraries/automation/abi/KvnSafe.h"
#include "libraries/automation/dbus/BusTables.h"

#include <QStringList>
#include <QVariant>

#include <functional>

struct sd_bus_message;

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

// The most bytes of texts and arrays one received message may carry; a message with more is
// refused whole before anything of it is used.
inline constexpr qsizetype MaxReceivedBytes = 8 * 1024 * 1024;

// Appends a value of IDL type AType; E_INVALIDARG when it cannot be sent (a path that is not one).
void AppendValue(sd_bus_message* AMessage, const QVariant& AValue, const QString& AType,
                 const TPublish& APublish);
// Reads the next argument of IDL type AType as the automation value it stands for; E_INVALIDARG
// when it does not fit or the message's texts and arrays pass ABudget bytes (counted down).
QVariant ReadValue(sd_bus_message* AMessage, const QString& AType, const TResolve& AResolve,
                   qsizetype& ABudget);

// "<prefix>.Automation.Error.Failed", ...NotImplemented, InvalidArgument, Unexpected, else HResult.
QString BusErrorName(HResult ACode);
// Answers a call with an error: name by the code; arguments the description (the message), the
// code (u) and the source.
void ReplyBusError(sd_bus_message* ACall, HResult ACode, const QString& ADescription,
                   const QString& ASource);
// Answers a call with an error of that name and text only.
void ReplyPlainError(sd_bus_message* ACall, const QString& AName, const QString& AMessage);
// The HResult of an error name that is not one of ours (InvalidArgs, UnknownMethod, else
// E_UNEXPECTED: a vanished server, a refused connection).
HResult BusErrorCode(const QString& AName);
// Throws the EOleException of an error reply (the name stands for an empty description).
[[noreturn]] void RaiseBusError(const QString& AName, HResult ACode, const QString& ADescription,
                                const QString& ASource);
// Throws the EOleException an error reply stands for.
[[noreturn]] void ThrowBusError(sd_bus_message* AReply);

} // namespace kvn::bus
