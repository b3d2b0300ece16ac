#include "libraries/automation/client/KvnClient.h"

#include "libraries/automation/abi/Forward.h"
#include "platform/rtl/IniFiles.h"
#include "platform/system/CommandLine.h"
#include "platform/system/InstanceTable.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <atomic>

namespace kvn::client {

namespace {

// Lets the client's own events run for about AMs.
void PauseWithEvents(int AMs)
{
    QDeadlineTimer Until(AMs);
    while (!Until.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents,
                                        int(std::max<qint64>(1, Until.remainingTime())));
        QThread::msleep(10);
    }
}

const QString BusDaemon = QStringLiteral("org.freedesktop.DBus");

bus::TKvnBusObject PeerApplication(const bus::TKvnBusObject& AOnBus)
{
    const bus::TBusReply Reply = AOnBus.Connection()->CallRaw(
        AOnBus.Service(), AOnBus.Path(), bus::InterfaceName(QStringLiteral("Host")),
        QStringLiteral("PeerAddress"));
    if (Reply.IsError())
        throw EKvnComClient(QStringLiteral("Error connecting to KORVANE COM server: ") +
                            Reply.ErrorMessage);
    QString Error;
    const auto Peer = bus::TBusConnection::ConnectPeer(Reply.Values.value(0).toString(), Error);
    if (!Peer)
        throw EKvnComClient(QStringLiteral("Error connecting to KORVANE COM server: ") + Error);
    return bus::TKvnBusObject(Peer->Name(), QString(), QStringLiteral("/Application"));
}

// Whether the name has an owner on the bus.
bool HasOwner(bus::TBusConnection& ABus, const QString& AName)
{
    const bus::TBusReply Reply = ABus.CallRaw(BusDaemon, QStringLiteral("/org/freedesktop/DBus"),
                                              BusDaemon, QStringLiteral("NameHasOwner"), {AName});
    return !Reply.IsError() && Reply.Values.value(0).toBool();
}

} // namespace

// A record of a newer type library: this client cannot drive that program.
[[noreturn]] void RaiseVersionError(const TProgramInstance& AFound)
{
    throw EKvnComClient(
        QStringLiteral("Typelibrary version error.\r\nThe server %1 is not compatible "
                       "with this client! \r\nServer version %2. \r\nClient version %3 ")
            .arg(AFound.FileName(),
                 QStringLiteral("%1.%2").arg(AFound.TlbMajorVersion).arg(AFound.TlbMinorVersion),
                 QStringLiteral("%1.%2").arg(TypeLibMajor).arg(TypeLibMinor)));
}

bus::TKvnBusObject ConnectToRunningServer(const String& AServerPath, TConnection AConnection,
                                          int AAttempts, TKvnSharedData* ATable)
{
    TKvnSharedData OwnTable;
    TKvnSharedData& Table = ATable ? *ATable : OwnTable;
    bool Known = false;
    TProgramInstance Found;
    for (int Attempt = 0; Attempt < AAttempts; ++Attempt) {
        Found = Table.FindProgram(AServerPath);
        if (Found.ProcessID != 0) {
            Known = true;
            if (Found.TlbMajorVersion > TypeLibMajor)
                RaiseVersionError(Found);
            const auto Bus = bus::TBusConnection::Session();
            if (Bus && HasOwner(*Bus, bus::InstanceBusName(Found.ProcessID)))
                break;
        }
        Found = {};
        PauseWithEvents(200);
    }
    if (!Known)
        throw EKvnComClient(QStringLiteral("KORVANE COM server is not running") + u'\r' +
                            AServerPath);
    if (Found.ProcessID == 0)
        return {};
    bus::TKvnBusObject OnBus(bus::TBusConnection::SessionName(),
                             bus::InstanceBusName(Found.ProcessID), QStringLiteral("/Application"));
    return AConnection == TConnection::Peer ? PeerApplication(OnBus) : OnBus;
}

String SettingsFolderOfArguments(const QStringList& AArguments, const String& AProgramFolder)
{
    String Folder = HomeFolderArgument(AArguments).value_or(AProgramFolder);
    if (!Folder.endsWith(u'/'))
        Folder += u'/';
    return Folder;
}

String SwitchValue(const QStringList& AArguments, const String& ASwitch)
{
    for (const QString& Arg : AArguments)
        if (Arg.startsWith(ASwitch, Qt::CaseInsensitive)) {
            String Value = Arg.mid(ASwitch.size());
            if (Value.startsWith(u':'))
                Value = Value.mid(1);
            return Value;
        }
    return String();
}

bus::TKvnBusObject ConnectKvnComServer(const QStringList& AArguments, const String& AClientFolder,
                                       TConnection AConnection)
{
    const String Settings = SettingsFolderOfArguments(AArguments, AClientFolder);
    String ServerFile;
    if (QFileInfo::exists(Settings + QStringLiteral("KvnCad.INI"))) {
        TIniFile Ini(Settings + QStringLiteral("KvnCad.INI"));
        ServerFile = Ini.ReadString(QStringLiteral("SystemData"),
                                    QStringLiteral("OleServerFilename"), String());
    }
    String Folder = SwitchValue(AArguments, QStringLiteral("/SERVERPATH"));
    if (Folder.isEmpty())
        Folder = AClientFolder;
    if (!Folder.endsWith(u'/'))
        Folder += u'/';
    if (ServerFile.isEmpty())
        ServerFile = QStringLiteral("mrlcad");
    if (!QFileInfo::exists(Folder + ServerFile))
        throw EKvnComClient(QStringLiteral("Wrong KORVANE COM server"));
    bus::TKvnBusObject App = ConnectToRunningServer(Folder + ServerFile, AConnection);
    if (App.IsNil())
        throw EKvnComClient(QStringLiteral("Error connecting to KORVANE COM server: ") + Folder +
                            ServerFile);
    return App;
}

} // namespace kvn::client
