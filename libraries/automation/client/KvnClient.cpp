/*
 * Locates the main program's executable from settings and command line, then waits for its running
 * instance and returns a bus object for it. ConnectKvnComServer picks folder and file name and
 * passes the full path to ConnectToRunningServer, which polls the instance table for a process ID
 * and the session bus for an owner of the matching name. For a peer connection, the object on the
 * bus is used once to ask for the private address. Failures are raised as EKvnComClient, except
 * that ConnectToRunningServer returns a nil object when it saw a record but never an owner.
 */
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
    // processEvents returns as soon as no events are left, so the short sleep keeps the loop from
    // spinning; the pause may overrun by about that much. Handlers run in here, so they can call
    // back into the client while a connection attempt is in progress.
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
    // The first step still goes over the session bus: the program tells the address of its private
    // socket there.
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
    // The service name is empty because a direct connection has no bus daemon to give out names.
    return bus::TKvnBusObject(Peer->Name(), QString(), QStringLiteral("/Application"));
}

// Whether the name has an owner on the bus.
bool HasOwner(bus::TBusConnection& ABus, const QString& AName)
{
    // Asks the bus daemon itself. A failed call counts as no owner, which lets the polling loop
    // simply try again.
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
    // Stays true once a record has been seen, even if it vanishes later. It separates "not
    // running" from a program that is listed but never reached on the bus.
    bool Known = false;
    TProgramInstance Found;
    for (int Attempt = 0; Attempt < AAttempts; ++Attempt) {
        Found = Table.FindProgram(AServerPath);
        if (Found.ProcessID != 0) {
            Known = true;
            // Compares major numbers alone, so an older server or a newer minor version passes. It
            // comes before the bus check because waiting can't cure a mismatch.
            if (Found.TlbMajorVersion > TypeLibMajor)
                RaiseVersionError(Found);
            const auto Bus = bus::TBusConnection::Session();
            if (Bus && HasOwner(*Bus, bus::InstanceBusName(Found.ProcessID)))
                break;
        }
        // Forgets a record whose name has no owner yet. Otherwise the last attempt would leave a
        // process ID behind and look like a success below.
        Found = {};
        // The pause also follows the last failed look: 25 attempts take about 25 × 200 ms = 5 s.
        PauseWithEvents(200);
    }
    if (!Known)
        throw EKvnComClient(QStringLiteral("KORVANE COM server is not running") + u'\r' +
                            AServerPath);
    // Listed but without an owner on the bus: the nil object leaves the error message to the
    // caller.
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
    // The first matching argument wins, in any letter case: "/serverpath:/opt/kvn" and
    // "/SERVERPATH/opt/kvn" both give "/opt/kvn". A switch without a value and a missing switch
    // both give an empty string.
    for (const QString& Arg : AArguments)
        if (Arg.startsWith(ASwitch, Qt::CaseInsensitive)) {
            String Value = Arg.mid(ASwitch.size());
            if (Value.startsWith(u':'))
                Value = Value.mid(1);
            return Value;
        }
    return String();
}

// Looks once, with no waiting and no version check. A table record alone isn't enough; the bus
// name of its process must have an owner too.
bool ServerRunning(const String& AServerPath, TKvnSharedData* ATable)
{
    TKvnSharedData OwnTable;
    TKvnSharedData& Table = ATable ? *ATable : OwnTable;
    const TProgramInstance Found = Table.FindProgram(AServerPath);
    if (Found.ProcessID == 0)
        return false;
    const auto Bus = bus::TBusConnection::Session();
    return Bus && HasOwner(*Bus, bus::InstanceBusName(Found.ProcessID));
}

String ServerFileOfProgramType(const String& AProgramType, const String& AFolder,
                               TKvnSharedData* ATable)
{
    // Returned without looking at the disk; ConnectKvnComServer checks that the file exists.
    if (AProgramType == u"VIZI")
        return QStringLiteral("kvnecad");
    if (!AProgramType.isEmpty() && AProgramType != u"ZEVEZ")
        return String();
    // Order is preference: "mrlcad" wins when both run or both exist. A running program goes
    // before an installed one, so "kvnelcad" is chosen if it alone runs, even with both files
    // present.
    const QStringList Candidates = {QStringLiteral("mrlcad"), QStringLiteral("kvnelcad")};
    for (const QString& Name : Candidates)
        if (ServerRunning(AFolder + Name, ATable))
            return Name;
    for (const QString& Name : Candidates)
        if (QFileInfo(AFolder + Name).isFile())
            return Name;
    return String();
}

String ServerFolderOfArguments(const QStringList& AArguments, const String& AClientFolder)
{
    String Folder = SwitchValue(AArguments, QStringLiteral("/SERVERPATH"));
    if (Folder.isEmpty())
        Folder = AClientFolder;
    if (!Folder.endsWith(u'/'))
        Folder += u'/';
    return Folder;
}

bus::TKvnBusObject ConnectKvnComServer(const QStringList& AArguments, const String& AClientFolder,
                                       TConnection AConnection, int AAttempts,
                                       TKvnSharedData* ATable)
{
    // Settings and server folder are resolved separately: the home folder argument moves the
    // first, "/SERVERPATH" the second.
    const String Settings = SettingsFolderOfArguments(AArguments, AClientFolder);
    String ServerFile, ProgramType;
    if (QFileInfo::exists(Settings + QStringLiteral("KvnCad.INI"))) {
        TIniFile Ini(Settings + QStringLiteral("KvnCad.INI"));
        const String Section = QStringLiteral("SystemData");
        // ProgramOLEServerType takes precedence over ProgramType, and a file name in
        // OleServerFilename over both. Without the settings file all stay empty, and the search
        // goes through the default candidates.
        ProgramType = Ini.ReadString(Section, QStringLiteral("ProgramOLEServerType"), String());
        if (ProgramType.isEmpty())
            ProgramType = Ini.ReadString(Section, QStringLiteral("ProgramType"), String());
        ServerFile = Ini.ReadString(Section, QStringLiteral("OleServerFilename"), String());
    }
    const String Folder = ServerFolderOfArguments(AArguments, AClientFolder);
    if (ServerFile.isEmpty())
        ServerFile = ServerFileOfProgramType(ProgramType, Folder, ATable);
    // The empty name needs its own test, because the path would then be the folder itself, which
    // can exist. Checking here reports a wrong folder at once instead of after the whole wait.
    if (ServerFile.isEmpty() || !QFileInfo::exists(Folder + ServerFile))
        throw EKvnComClient(QStringLiteral("Wrong KORVANE COM server"));
    bus::TKvnBusObject App =
        ConnectToRunningServer(Folder + ServerFile, AConnection, AAttempts, ATable);
    if (App.IsNil())
        throw EKvnComClient(QStringLiteral("Error connecting to KORVANE COM server: ") + Folder +
                            ServerFile);
    return App;
}

} // namespace kvn::client
