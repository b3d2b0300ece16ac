#pragma once

// The real program in a process of its own on a private session bus (offscreen, its own settings
// and runtime folders, a work folder for projects) and a facade to it over the bus; the tool
// command line points at it, so a tool's facade of this process finds it too. Asked to quit at
// the end, its project closed unsaved.

#include "BenchSupport.h"

#include "libraries/automation/abi/OleApplicationProxy.h"
#include "libraries/automation/abi/OleProjectProxy.h"
#include "plugins/base/ToolUtil.h"
#include "tools/toolclient/Kvn.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <exception>
#include <functional>
#include <memory>

// Runs the events until ADone holds; false after a time that only bounds a hang.
inline bool BenchWaitFor(const std::function<bool()>& ADone)
{
    QDeadlineTimer Limit(5 * 60 * 1000);
    while (!ADone()) {
        if (Limit.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(500);
    }
    return true;
}

struct TBenchRunningProgram {
    QProcess Daemon, Program;
    QTemporaryDir Settings, Runtime, Work;
    std::unique_ptr<TKvn> Kvn;
    QString Error;

    explicit TBenchRunningProgram(const char* AName)
    {
        BenchApplication(AName);
        if (!StartBenchBus(Daemon, Error))
            return;
        QFile::setPermissions(Runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", Runtime.path().toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QFile Ini(Settings.filePath(QStringLiteral("KvnCad.INI")));
        if (Ini.open(QIODevice::WriteOnly))
            Ini.write("[SystemData]\n");
        Ini.close();
        Program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        Program.start(BenchProgramDir() + QStringLiteral("mrlcad"),
                      {QStringLiteral("/N:") + Settings.path()});
        SetToolArguments({QStringLiteral("/N:") + Settings.path(),
                          QStringLiteral("/SERVERPATH:") + BenchProgramDir()});
        if (!BenchWaitFor([&] {
                try {
                    Kvn = std::make_unique<TKvn>(String(), false);
                    return true;
                } catch (const std::exception&) {
                    return Program.state() == QProcess::NotRunning;
                }
            }) ||
            !Kvn)
            Error = QStringLiteral("the program did not start");
    }
    ~TBenchRunningProgram()
    {
        try {
            // Unsaved, the project would hold the program in its question.
            if (Kvn && Kvn->ApplicationBus()) {
                Kvn->CloseProject(Kvn->GetActiveProjectHandle(), false);
                kvn::bus::IKvnApplicationProxy(*Kvn->ApplicationBus()).Quit();
            }
        } catch (const std::exception&) {
        }
        Kvn.reset();
        if (!Program.waitForFinished(30000))
            Program.kill();
        Daemon.kill();
        Daemon.waitForFinished();
    }
    TBenchRunningProgram(const TBenchRunningProgram&) = delete;
    TBenchRunningProgram& operator=(const TBenchRunningProgram&) = delete;
};
