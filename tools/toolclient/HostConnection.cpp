#include "tools/toolclient/HostConnection.h"

#include "libraries/automation/client/KvnClient.h"
#include "platform/rtl/IniFiles.h"
#include "platform/system/CommandLine.h"
#include "platform/system/InstanceTable.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

namespace kvn::client {

namespace {

// The "/N" argument of the tool, passed on so the program reads the same settings.
QStringList StartArguments(const QStringList& AArguments)
{
    const std::optional<String> Home = HomeFolderArgument(AArguments);
    if (!Home)
        return {};
    return {QStringLiteral("/N:") + QDir(*Home).absolutePath()};
}

String FolderWithSeparator(String AFolder)
{
    if (!AFolder.endsWith(u'/'))
        AFolder += u'/';
    return AFolder;
}

// Waits with the client's events running until the program registered or the wait ends.
bus::TKvnBusObject WaitForStartedHost(const String& APath, const THostStart& AStart, int ASeconds)
{
    QDeadlineTimer Until(qint64(ASeconds) * 1000);
    while (!ServerRunning(APath, AStart.Table)) {
        if (AStart.Cancelled && AStart.Cancelled())
            return {};
        if (Until.hasExpired())
            throw EKvnComClient(QStringLiteral("KORVANE COM server is not running") + u'\r' +
                                APath);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    return ConnectToRunningServer(APath, TConnection::Bus, 1, AStart.Table);
}

} // namespace

int HostStartTimeout(const QStringList& AArguments, const String& AClientFolder)
{
    const String Ini =
        SettingsFolderOfArguments(AArguments, AClientFolder) + QStringLiteral("KvnCad.INI");
    if (!QFileInfo::exists(Ini))
        return 60;
    const int Seconds = TIniFile(Ini).ReadInteger(QStringLiteral("SystemData"),
                                                  QStringLiteral("HostStartTimeout"), 60);
    return Seconds > 0 ? Seconds : 60;
}

bus::TKvnBusObject FindAndStartHost(const String& ANames, const String& AFolder,
                                    const THostStart& AStart)
{
    const String Folder = FolderWithSeparator(AFolder);
    const QStringList Names = ANames.toLower().split(u';', Qt::SkipEmptyParts);
    for (const QString& Name : Names)
        if (ServerRunning(Folder + Name, AStart.Table))
            return ConnectToRunningServer(Folder + Name, TConnection::Bus, 1, AStart.Table);
    for (const QString& Name : Names) {
        // Only an executable inside the folder: a name never leaves it.
        if (Name.contains(u'/') || Name == u"." || Name == u"..")
            continue;
        const QFileInfo File(Folder + Name);
        if (!File.isFile() || !File.isExecutable())
            continue;
        if (!QProcess::startDetached(File.absoluteFilePath(), StartArguments(AStart.Arguments),
                                     File.absolutePath()))
            continue;
        const int Seconds = AStart.TimeoutSeconds > 0 ? AStart.TimeoutSeconds
                                                      : HostStartTimeout(AStart.Arguments, Folder);
        return WaitForStartedHost(Folder + Name, AStart, Seconds);
    }
    return {};
}

bus::TKvnBusObject StartHostIfNeeded(const QStringList& AArguments, const String& AClientFolder,
                                     const THostStart& AStart)
{
    THostStart Start = AStart;
    if (Start.Arguments.isEmpty())
        Start.Arguments = AArguments;
    if (Start.TimeoutSeconds <= 0)
        Start.TimeoutSeconds = HostStartTimeout(AArguments, AClientFolder);
    return FindAndStartHost(QString::fromLatin1(HostStartList),
                            ServerFolderOfArguments(AArguments, AClientFolder), Start);
}

bus::TKvnBusObject ConnectToRunningHost(const String& ANames, const QStringList& AArguments,
                                        const String& AClientFolder, TKvnSharedData* ATable)
{
    const String Folder = ServerFolderOfArguments(AArguments, AClientFolder);
    for (const QString& Name : ANames.toLower().split(u';', Qt::SkipEmptyParts))
        if (ServerRunning(Folder + Name, ATable))
            return ConnectToRunningServer(Folder + Name, TConnection::Bus, 1, ATable);
    return {};
}

bool RunKillServers(const QStringList& AArguments, TKvnSharedData* ATable)
{
    bool Asked = false;
    for (const QString& Arg : AArguments)
        Asked =
            Asked || ((Arg.startsWith(u'-') || Arg.startsWith(u'/')) &&
                      Arg.mid(1).compare(QStringLiteral("killservers"), Qt::CaseInsensitive) == 0);
    if (!Asked)
        return false;
    TKvnSharedData OwnTable;
    TKvnSharedData& Table = ATable ? *ATable : OwnTable;
    if (Table.Open())
        (void)Table.Count();
    return true;
}

} // namespace kvn::client
