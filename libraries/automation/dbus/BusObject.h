#pragma once
// A remote automation object: a connection (the session bus or a peer socket), the service that
// owns the object and its path. Calls go by the generated tables; a failure throws the
// EOleException the server answered, a dropped server one with E_UNEXPECTED at once.

#include "libraries/automation/abi/KvnSafe.h"
#include "platform/automation/LateBinding.h"

#include <QDBusConnection>
#include <QMetaType>
#include <QString>
#include <QVariant>

namespace kvn::bus {

class TKvnBusObject {
public:
    TKvnBusObject() = default;
    TKvnBusObject(const QString& AConnectionName, const QString& AService, const QString& APath)
        : FConnectionName(AConnectionName), FService(AService), FPath(APath)
    {}

    QDBusConnection Connection() const { return QDBusConnection(FConnectionName); }
    const QString& ConnectionName() const { return FConnectionName; }
    const QString& Service() const { return FService; }
    const QString& Path() const { return FPath; }
    // No object: the path "/".
    bool IsNil() const { return FPath.isEmpty() || FPath == u"/"; }

    // Member AMember of interface AInterface (or one of its parents) with the in-arguments in
    // order; the out-values in order, the result last. ATimeoutMs -1 is the bus's default.
    QVariantList Call(const QString& AInterface, const QString& AMember, const QVariantList& AIn,
                      int ATimeoutMs = -1) const;
    // The late-bound call of IKvnBase: (Handled, Result).
    std::pair<bool, QVariant> ExecuteByName(const QString& AName, const QVariant& AParams) const;
    // Frees the server's object of this path (wrappers of the caller's own).
    void Release() const;

    friend bool operator==(const TKvnBusObject& A, const TKvnBusObject& B)
    {
        return A.FConnectionName == B.FConnectionName && A.FService == B.FService &&
               A.FPath == B.FPath;
    }

private:
    QString FConnectionName;
    QString FService;
    QString FPath;
};

// The bus name of the program of a process, and the one every program queues for.
QString InstanceBusName(quint32 AProcessId);
QString ProgramBusName();
QString InterfaceName(const QString& AInterface);

} // namespace kvn::bus

Q_DECLARE_METATYPE(kvn::bus::TKvnBusObject)
