#include "tools/toolclient/HostConnection.h"

#include "libraries/automation/client/KvnClient.h"
#include "platform/rtl/IniFiles.h"
#include "platform/system/CommandLine.h"
#include "platform/system/InstanceTable.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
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

// The parent of a process from /proc; 0 when it is gone or unreadable.
qint64 ParentOf(qint64 APid)
{
    QFile Stat(QStringLiteral("/proc/%1/stat").arg(APid));
    if (!Stat.open(QIODevice::ReadOnly))
        return 0;
    // "pid (name) state ppid ...": the name may hold spaces and parentheses.
    const QByteArray Text = Stat.readAll();
    const qsizetype Close = Text.lastIndexOf(')');
    const QList<QByteArray> Fields = Text.mid(Close + 2).split(' ');
    return Fields.size() > 1 ? Fields.at(1).toLongLong() : 0;
}

// Whether APid is AStarted or was started by it (a launcher script that runs the program).
bool StartedBy(qint64 APid, qint64 AStarted)
{
    for (int Depth = 0; APid > 1 && Depth < 32; ++Depth, APid = ParentOf(APid))
        if (APid == AStarted)
            return true;
    return false;
}

// The path of a live program that AStarted is or began: a wrapper or launcher in the folder
// that execs or runs the real program elsewhere registers that program's path, not its own.
String ProgramStartedBy(qint64 AStarted, TKvnSharedData* ATable)
{
    TKvnSharedData OwnTable;
    TKvnSharedData& Table = ATable ? *ATable : OwnTable;
    if (AStarted <= 0 || !Table.Open())
        return String();
    for (int K = 0; K < Table.Count(); ++K) {
        const TProgramInstance Record = Table.GetItem(K);
        if (Record.ProcessID != 0 && StartedBy(Record.ProcessID, AStarted) &&
            ServerRunning(Record.FileName(), ATable))
            return Record.FileName();
    }
    return String();
}

// Waits with the client's events running until the program registered (under APath, or any
// program the started process AStarted is or began) or the wait ends.
bus::TKvnBusObject WaitForStartedHost(const String& APath, qint64 AStarted,
                                      const THostStart& AStart, int ASeconds)
{
    QDeadlineTimer Until(qint64(ASeconds) * 1000);
    String Found;
    while ((Found = ServerRunning(APath, AStart.Table) ? APath
                                                       : ProgramStartedBy(AStarted, AStart.Table))
               .isEmpty()) {
        if (AStart.Cancelled && AStart.Cancelled())
            return {};
        if (Until.hasExpired())
            throw EKvnComClient(QStringLiteral("KORVANE COM server is not running") + u'\r' +
                                APath);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    return ConnectToRunningServer(Found, TConnection::Bus, 1, AStart.Table);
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
        qint64 Started = 0;
        if (!QProcess::startDetached(File.absoluteFilePath(), StartArguments(AStart.Arguments),
                                     File.absolutePath(), &Started))
            continue;
        const int Seconds = AStart.TimeoutSeconds > 0 ? AStart.TimeoutSeconds
                                                      : HostStartTimeout(AStart.Arguments, Folder);
        return WaitForStartedHost(Folder + Name, Started, AStart, Seconds);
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
