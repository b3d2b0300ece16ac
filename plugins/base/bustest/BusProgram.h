#pragma once
// The real program for the bus tests of plug-ins: started offscreen with its own settings folder
// (a plug-in list in it) and runtime folder; the tool command line points at both.

#include "plugins/base/ToolUtil.h"

#include "libraries/automation/dbus/BusObject.h"
#include "platform/rtl/Exceptions.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace bustest {

constexpr int HangLimitMs = 5 * 60 * 1000; // only bounds a hang

inline bool WaitFor(const std::function<bool()>& ACondition)
{
    QDeadlineTimer limit(HangLimitMs);
    while (!ACondition()) {
        if (limit.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// A client made as soon as the running program has registered: its constructor connects, and a
// loaded machine may need more than one attempt. Null when the program never registered.
template <class TClient, class... TArgs> std::unique_ptr<TClient> ConnectedClient(TArgs&&... AArgs)
{
    std::unique_ptr<TClient> client;
    WaitFor([&] {
        try {
            client = std::make_unique<TClient>(AArgs...);
            return true;
        } catch (const Exception&) {
            return false;
        }
    });
    return client;
}

// The round trips a step waited for: a reader pays a fixed number of runs, not one a row.
template <class F> std::uint64_t RoundTripsOf(F&& AStep)
{
    const std::uint64_t before = kvn::bus::AwaitedRoundTrips();
    AStep();
    return kvn::bus::AwaitedRoundTrips() - before;
}

// The name ExecuteModule takes for a plug-in library: its ".DLL" name in its folder.
inline QString ModuleName(const QString& pluginPath)
{
    const QFileInfo plugin(pluginPath);
    return plugin.absolutePath() + u'/' + plugin.completeBaseName() + QStringLiteral(".DLL");
}

struct TProgram {
    QTemporaryDir Settings;
    QTemporaryDir Runtime;
    QProcess Process;
    // settingsText: the settings file "KvnCad.INI" of the program's settings folder;
    // arguments: more of the program's command line (files, command files).
    TProgram(const QString& programPath, const QString& settingsText,
             const QStringList& arguments = {})
    {
        QFile ini(Settings.filePath(QStringLiteral("KvnCad.INI")));
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(settingsText.toUtf8());
        ini.close();
        QFile(Runtime.path())
            .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Runtime.path());
        qputenv("XDG_RUNTIME_DIR", Runtime.path().toLocal8Bit());
        Process.setProcessEnvironment(env);
        Process.setProcessChannelMode(QProcess::ForwardedChannels);
        Process.start(programPath,
                      QStringList{QStringLiteral("/N:") + Settings.path()} << arguments);
        // The tool command line: the same settings, the program's folder as the server folder.
        SetToolArguments({QStringLiteral("/N:") + Settings.path(),
                          QStringLiteral("/SERVERPATH:") + QFileInfo(programPath).absolutePath()});
    }
    ~TProgram()
    {
        if (Process.state() != QProcess::NotRunning) {
            Process.kill();
            Process.waitForFinished();
        }
    }
};

} // namespace bustest
