// The main window: switching the interface language, and the real program's start until its main
// window is shown (under an X server only: run ./bench.sh inside xvfb-run).

#include "BenchSupport.h"

#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/control/CmdCtrl.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <filesystem>

namespace {

String ProgramDir()
{
    return QString::fromStdString(
               std::filesystem::read_symlink("/proc/self/exe").parent_path().string()) +
           u'/';
}

void BM_ChangeLanguage(benchmark::State& State)
{
    BenchApplication("bench_mainwindow");
    QTemporaryDir Home;
    SetProgramFolder(ProgramDir());
    SetHomeFolder(Home.path() + u'/');
    CreateCmdCtrl();
    {
        TMainForm Form;
        Form.FormCreate();
        for (auto _ : State)
            Form.ChangeLanguage();
        Form.FormDestroy();
    }
    FreeCmdCtrl();
}
BENCHMARK(BM_ChangeLanguage)->Unit(benchmark::kMillisecond);

// Whether the process shows its main window yet, asked of the X server: a visible window wider
// than the splash picture (the splash shows first and is a window of the process too).
bool HasMainWindow(qint64 APid)
{
    QProcess Search;
    Search.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                  QStringLiteral("--pid"), QString::number(APid)});
    Search.waitForFinished(-1);
    const QStringList Windows =
        QString::fromLatin1(Search.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    for (const QString& Window : Windows) {
        QProcess Geometry;
        Geometry.start(QStringLiteral("xdotool"),
                       {QStringLiteral("getwindowgeometry"), Window.trimmed()});
        Geometry.waitForFinished(-1);
        // "  Geometry: 1280x1024"
        const QString Text = QString::fromLatin1(Geometry.readAllStandardOutput());
        const qsizetype At = Text.indexOf(QStringLiteral("Geometry: "));
        if (At >= 0 && Text.mid(At + 10).section(u'x', 0, 0).toInt() > 640)
            return true;
    }
    return false;
}

void BM_StartToMainWindow(benchmark::State& State)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        // Skipped without an X server: the window is looked for there.
        State.SkipWithError("needs an X server (xvfb-run)");
        return;
    }
    const String Program = ProgramDir() + QStringLiteral("mrlcad");
    for (auto _ : State) {
        QProcess Run;
        Run.setProgram(Program);
        // The program shows its window on the X server, not on this benchmark's platform.
        QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
        Environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        // A folder of its own for the instance lock: another program of this user on the machine
        // would otherwise take the start over and end it at once.
        QTemporaryDir Runtime;
        Environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), Runtime.path());
        Run.setProcessEnvironment(Environment);
        QElapsedTimer Clock;
        Clock.start();
        Run.start();
        Run.waitForStarted(-1);
        bool Shown = false;
        while (!(Shown = HasMainWindow(Run.processId())) && Run.state() == QProcess::Running)
            QThread::msleep(5);
        State.SetIterationTime(Clock.nsecsElapsed() / 1e9);
        Run.terminate();
        Run.waitForFinished(-1);
        if (!Shown) {
            State.SkipWithError("the program ended before its main window showed");
            break;
        }
    }
}
BENCHMARK(BM_StartToMainWindow)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

} // namespace
