#pragma once
// The automation server on the session bus and on a private socket: one object tree answers both.
// "/Application" is the process-wide Application object, "/w/<n>" wrappers handed out to one
// client (freed by Object.Release or when that client leaves), "/o/<id>" model objects by their
// handle, "/" nothing. Interface "<prefix>.Automation.<Name>" carries an interface's members;
// "<prefix>.Automation.Host" the server's own (receivers, creatable classes, the peer address).

#include "libraries/automation/abi/KvnSafe.h"
#include "libraries/automation/abi/OleMisc.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

#include <sys/types.h>

struct sd_bus_message;
class QSocketNotifier;

namespace kvn {

namespace bus {
class TBusConnection;
}

class TKvnAutoObject;
class TPaintHold;

class TBusServer final {
public:
    TBusServer();
    ~TBusServer();
    TBusServer(const TBusServer&) = delete;
    TBusServer& operator=(const TBusServer&) = delete;

    // Registers the tree on the session bus under "<prefix>.Mrlcad.p<pid>" (queuing for
    // "<prefix>.Mrlcad") and opens the peer socket; false with AError when the bus is missing.
    bool Start(QString& AError);
    void Stop();

    // The text Introspect answers for a path.
    QString Introspect(const QString& APath) const;

    // The peer socket's address ("unix:path=...,guid=...").
    QString PeerAddress() const { return FPeerAddress; }
    int WrapperCount() const { return int(FWrappers.size()); }
    // QuitEvent as a signal on the object's path, sent out before this returns.
    void EmitQuitEvent(IUnknownK* AApplication);

    // Whether the process at the other end of a connected socket runs as AUser; the peer socket
    // serves this user's processes only.
    static bool PeerRunsAs(int ASocket, uid_t AUser);

    // Holds the painting of the document windows while any connection runs calls: a run of
    // calls paints the program once, when it has nothing left to run.
    TPaintHold& PaintHold() const { return *FPaintHold; }

private:
    struct TWrapper {
        KvnPtr<IUnknownK> Object;
        QString Owner;          // the connection and the client's name
        QString ConnectionName; // to reach the client
    };
    struct TServed;

    // Answers a method call; false for what the connection answers itself (Peer, unknown
    // interfaces of the bus).
    bool HandleMessage(sd_bus_message* AMessage, TServed& AServed);
    QString OwnerOf(sd_bus_message* AMessage, const TServed& AServed) const;
    // The wrapper of a path for this owner; nullptr for "/" or one of another client.
    KvnPtr<IUnknownK> Resolve(const QString& APath, const QString& AOwner, bool& AKnown) const;
    QString Publish(const KvnPtr<IUnknownK>& AObject, const QString& AOwner,
                    const QString& AConnection);
    void ReleaseOwner(const QString& AOwner);
    void Serve(std::shared_ptr<bus::TBusConnection> AConnection);
    void SetRunning(TServed& AServed, bool ARunning);
    void AcceptPeers();
    void DropPeer(const QString& AName);
    // "Collection": Count, Range(start, count) as paths, Ids (the handles) of any collection.
    void HandleCollection(sd_bus_message* AMessage, TServed& AServed, IOleCollection& ACollection,
                          const QString& AOwner);
    bool HandleHost(sd_bus_message* AMessage, TServed& AServed);
    std::shared_ptr<bus::TBusConnection> ConnectionNamed(const QString& AName) const;

    // A client's run that stops at the first of Members to answer false: the calls after it
    // answer an error without running, until the client ends the run (Host.StopRunAtFalse).
    struct TStoppingRun {
        QStringList Members;
        QString StoppedBy;
    };
    std::map<QString, TStoppingRun> FStoppingRuns;
    std::map<std::uint32_t, TWrapper> FWrappers;
    std::uint32_t FNextWrapper = 0;
    std::map<QString, std::unique_ptr<TServed>> FServed;
    QString FSessionName;
    int FListenSocket = -1;
    std::unique_ptr<QSocketNotifier> FAccept;
    int FNextPeer = 0;
    QString FPeerAddress;
    QString FPeerId;
    QString FSocketPath;
    // Context of deferred work: gone with the server.
    std::unique_ptr<QObject> FContext;
    std::unique_ptr<TPaintHold> FPaintHold;
    int FRunning = 0; // connections running calls
};

// An object of a later library at a fixed path ("/App"), made when a call first needs it.
void SetBusRootObject(const QString& APath, std::function<KvnPtr<IUnknownK>()> AObject);

// The client of the bus call being answered (its connection and name), "" outside one.
QString CurrentBusCaller();
// Told the client's text when a client leaves the bus or its peer socket closes; the id for
// RemoveBusClientGone.
int OnBusClientGone(std::function<void(const QString& AClient)> AListener);
void RemoveBusClientGone(int AId);

// The program's server while it runs (nullptr before Start and after Stop).
TBusServer* BusServer();
void SetBusServer(TBusServer* AServer);

} // namespace kvn
