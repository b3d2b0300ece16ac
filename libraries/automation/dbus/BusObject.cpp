#include "libraries/automation/dbus/BusObject.h"

#include "libraries/automation/dbus/BusValues.h"

#include <QDBusMessage>

namespace kvn::bus {

QString InstanceBusName(quint32 AProcessId)
{
    return BusPrefix() + QStringLiteral(".Mrlcad.p%1").arg(AProcessId);
}

QString ProgramBusName()
{
    return BusPrefix() + QStringLiteral(".Mrlcad");
}

QString InterfaceName(const QString& AInterface)
{
    return BusPrefix() + QStringLiteral(".Automation.") + AInterface;
}

QVariantList TKvnBusObject::Call(const QString& AInterface, const QString& AMember,
                                 const QVariantList& AIn, int ATimeoutMs) const
{
    if (IsNil())
        throw EOleException(E_POINTER, QStringLiteral("Interface not assigned"));
    const TBusMember* Member = FindBusMember(AInterface, AMember);
    if (!Member)
        throw EOleException(int32_t(0x80020003u),
                            QStringLiteral("Member %1.%2 not found").arg(AInterface, AMember));
    const QStringList InTypes = BusTypes(Member->In);
    const QStringList OutTypes = BusTypes(Member->Out);
    if (InTypes.size() != AIn.size())
        throw EOleException(
            E_INVALIDARG,
            QStringLiteral("%1 arguments given, %2 expected").arg(AIn.size()).arg(InTypes.size()));
    const TPublish Publish = [this](const QVariant& AObject) {
        if (AObject.metaType() == QMetaType::fromType<TKvnBusObject>()) {
            const TKvnBusObject O = AObject.value<TKvnBusObject>();
            return O.IsNil() ? QStringLiteral("/") : O.Path();
        }
        return QStringLiteral("/");
    };
    QDBusMessage Message =
        QDBusMessage::createMethodCall(FService, FPath, InterfaceName(AInterface), AMember);
    QVariantList Args;
    for (qsizetype K = 0; K < AIn.size(); ++K) {
        // Remote objects are passed as their paths.
        QVariant Value = AIn[K];
        if (Value.metaType() == QMetaType::fromType<TKvnBusObject>() &&
            BusSignature(InTypes[K]) != u"o")
            throw EOleException(E_INVALIDARG, QStringLiteral("Object where a value is expected"));
        Args.append(ToBus(Value, InTypes[K], Publish));
    }
    Message.setArguments(Args);
    const QDBusMessage Reply = Connection().call(Message, QDBus::Block, ATimeoutMs);
    if (Reply.type() == QDBusMessage::ErrorMessage)
        ThrowBusError(Reply);
    const TResolve Resolve = [this](const QString& APath) {
        return QVariant::fromValue(TKvnBusObject(FConnectionName, FService, APath));
    };
    QVariantList Out;
    const QVariantList ReplyArgs = Reply.arguments();
    for (qsizetype K = 0; K < OutTypes.size(); ++K)
        Out.append(FromBus(ReplyArgs.value(K), OutTypes[K], Resolve));
    return Out;
}

std::pair<bool, QVariant> TKvnBusObject::ExecuteByName(const QString& AName,
                                                       const QVariant& AParams) const
{
    const QVariantList Out =
        Call(QStringLiteral("IKvnBase"), QStringLiteral("ExecuteByName"), {AName, AParams});
    return {KvnVariantToBool(Out.value(1)), Out.value(0)};
}

void TKvnBusObject::Release() const
{
    if (IsNil())
        return;
    QDBusMessage Message = QDBusMessage::createMethodCall(
        FService, FPath, InterfaceName(QStringLiteral("Object")), QStringLiteral("Release"));
    const QDBusMessage Reply = Connection().call(Message);
    if (Reply.type() == QDBusMessage::ErrorMessage)
        ThrowBusError(Reply);
}

} // namespace kvn::bus
