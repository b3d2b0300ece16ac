#pragma once
// The automation server on the session bus and on a private socket: one object tree answers both.
// "/Application" is the process-wide Application object, "/w/<n>" wrappers handed out to one
// client (freed by Object.Release or when that client leaves), "/o/<id>" model objects by their
// handle, "/" nothing. Interface "<prefix>.Automation.<Name>" carries an interface's members;
// "<prefix>.Automation.Host" the server's own (receivers, creatable classes, the peer address).

#include "libraries/automation/abi/KvnSafe.h"
#include "libraries/automation/abi/OleMisc.h"

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

class QDBusServer;
class QDBusServiceWatcher;

namespace kvn {

class TKvnAutoObject;

class TBusServer final : public QDBusVirtualObject {
public:
    TBusServer();
    ~TBusServer() override;

    // Registers the tree on the session bus under "<prefix>.Mrlcad.p<pid>" (queuing for
    // "<prefix>.Mrlcad") and opens the peer socket; false with AError when the bus is missing.
    bool Start(QString& AError);
    void Stop();

    bool handleMessage(const QDBusMessage& AMessage, const QDBusConnection& AConnection) override;
    QString introspect(const QString& APath) const override;

    // The peer socket's address ("unix:path=...").
    QString PeerAddress() const { return FPeerAddress; }
    int WrapperCount() const { return int(FWrappers.size()); }
    // QuitEvent as a signal on the object's path, sent out before this returns.
    void EmitQuitEvent(IUnknownK* AApplication);

private:
    struct TWrapper {
        KvnPtr<IUnknownK> Object;
        QString Owner;          // the connection and the client's name
        QString ConnectionName; // to reach the client
    };

    QString OwnerOf(const QDBusMessage& AMessage, const QDBusConnection& AConnection) const;
    // The wrapper of a path for this owner; nullptr for "/" or one of another client.
    KvnPtr<IUnknownK> Resolve(const QString& APath, const QString& AOwner, bool& AKnown) const;
    QString Publish(const KvnPtr<IUnknownK>& AObject, const QString& AOwner,
                    const QString& AConnection);
    void ReleaseOwner(const QString& AOwner);
    void OnPeerConnection(const QDBusConnection& AConnection);
    // "Collection": Count, Range(start, count) as paths, Ids (the handles) of any collection.
    void HandleCollection(const QDBusMessage& AMessage, const QDBusConnection& AConnection,
                          IOleCollection& ACollection, const QString& AOwner);
    bool HandleHost(const QDBusMessage& AMessage, const QDBusConnection& AConnection);

    std::map<std::uint32_t, TWrapper> FWrappers;
    std::uint32_t FNextWrapper = 0;
    QDBusServiceWatcher* FWatcher = nullptr;
    std::unique_ptr<QDBusServer> FPeerServer;
    QString FPeerAddress;
    QString FSocketPath;
    QStringList FPeerConnections;
    bool FOnBus = false;
};

// An object of a later library at a fixed path ("/App"), made when a call first needs it.
void SetBusRootObject(const QString& APath, std::function<KvnPtr<IUnknownK>()> AObject);

// The program's server while it runs (nullptr before Start and after Stop).
TBusServer* BusServer();
void SetBusServer(TBusServer* AServer);

} // namespace kvn
