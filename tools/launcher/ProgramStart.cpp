#include "tools/launcher/ProgramStart.h"

#include "foundation/ProcessServices.h"

#include <QFileInfo>
#include <QProcess>

QStringList LauncherProgramArguments(const String& id, const String& parm)
{
    if (parm.isEmpty())
        return {};
    if (id == QLatin1String("EUROLINK"))
        return {parm};
    // The first item of a command line follows other rules: a stand-in takes its place.
    return SplitCommandLine(QStringLiteral("x ") + parm).mid(1);
}

bool StartWithVerb(const String& file, const String& operation, const QStringList& arguments)
{
    if (!operation.isEmpty() && operation.compare(QLatin1String("open"), Qt::CaseInsensitive) != 0)
        return false;
    const QFileInfo info(file);
    if (!info.isFile())
        return false;
    if (info.isExecutable()) {
        qint64 pid = 0;
        return QProcess::startDetached(info.absoluteFilePath(), arguments, String(), &pid) &&
               pid > 0;
    }
    const String command = OpenCommandForFile(info.absoluteFilePath());
    // A program file that cannot be executed comes back as it is: nothing can open it.
    if (command.isEmpty() || command == info.absoluteFilePath())
        return false;
    return StartProgram(command, false) != 0;
}
