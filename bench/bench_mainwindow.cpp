// The main window: switching the interface language, and the real program's start until its main
// window is shown, until it has painted the first page of the sample project and of a generated
// one-page project (with the process's peak memory), and a command file's whole run from the
// start to the process's end (under an X server only: run ./bench.sh inside xvfb-run).

#include "BenchSupport.h"

#include "cadfile/ProjectFileIo.h"
#include "commandcontrol/CmdCtrl.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ProjectGenerator.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "mainwindow/MainForm.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <filesystem>

#include <unistd.h>

namespace {

void BM_ChangeLanguage(benchmark::State& State)
{
    BenchApplication("bench_mainwindow");
    QTemporaryDir Home;
    SetProgramFolder(BenchProgramDir());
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

// The program in this program folder, or the one MRL_BENCH_PROGRAM names (an older build in a
// folder of its own, run by turns with this one).
String ProgramUnderTest()
{
    const String Other = qEnvironmentVariable("MRL_BENCH_PROGRAM");
    return Other.isEmpty() ? BenchProgramDir() + QStringLiteral("mrlcad") : Other;
}

void BM_StartToMainWindow(benchmark::State& State)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        // Skipped without an X server: the window is looked for there.
        State.SkipWithError("needs an X server (xvfb-run)");
        return;
    }
    const String Program = ProgramUnderTest();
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

// The program started on the sample project until its document window has painted the first
// page: the window reports that paint on a logging category that is off unless asked for.
// The CPU time the process has used so far (user and system), in milliseconds.
double ProcessCpuMs(qint64 APid)
{
    QFile Stat(QStringLiteral("/proc/%1/stat").arg(APid));
    if (!Stat.open(QIODevice::ReadOnly))
        return 0;
    // The fields after the command's closing bracket; utime and stime are the 12th and 13th.
    const QByteArray Text = Stat.readAll();
    const QList<QByteArray> Fields = Text.mid(Text.lastIndexOf(')') + 2).split(' ');
    if (Fields.size() < 13)
        return 0;
    return (Fields[11].toDouble() + Fields[12].toDouble()) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// A field of /proc/<pid>/status in KiB ("VmHWM": the peak resident memory so far).
double ProcessStatusKiB(qint64 APid, const char* AField)
{
    QFile Status(QStringLiteral("/proc/%1/status").arg(APid));
    if (!Status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray Name = QByteArray(AField) + ':';
    for (const QByteArray& Line : Status.readAll().split('\n'))
        if (Line.startsWith(Name))
            return Line.mid(Name.size()).trimmed().split(' ').value(0).toDouble();
    return 0;
}

bool StartUntilFirstPage(const String& AProgram, const QString& AProject, const QString& AHome,
                         double* ACpuMs = nullptr, double* APeakMiB = nullptr)
{
    QProcess Run;
    Run.setProgram(AProgram);
    // Settings and recent files of their own (the home folder is the program folder unless /N
    // names one), kept across the starts (warm starts): the recent files would otherwise reopen
    // this start's project in a later start without a file.
    Run.setArguments({QStringLiteral("/N") + AHome, AProject});
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    Environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    QTemporaryDir Runtime;
    Environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), Runtime.path());
    Environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                       QStringLiteral("mrl.docwindow.firstpage.info=true"));
    Run.setProcessEnvironment(Environment);
    Run.setReadChannel(QProcess::StandardError);
    Run.start();
    Run.waitForStarted(-1);
    QByteArray Output;
    bool Painted = false;
    while (!Painted && Run.waitForReadyRead(-1)) {
        Output += Run.readAllStandardError();
        Painted = Output.contains("first page painted");
    }
    if (ACpuMs)
        *ACpuMs = ProcessCpuMs(Run.processId());
    if (APeakMiB)
        *APeakMiB = ProcessStatusKiB(Run.processId(), "VmHWM") / 1024;
    Run.terminate();
    Run.waitForFinished(-1);
    return Painted;
}

// Each iteration one warm start to the first page: wall time, CPU and, when asked, the peak
// resident memory.
void TimeStartsToFirstPage(benchmark::State& State, const String& AProgram, const QString& AProject,
                           const QString& AHome, bool APeak)
{
    for (auto _ : State) {
        QElapsedTimer Clock;
        Clock.start();
        double CpuMs = 0, PeakMiB = 0;
        const bool Painted =
            StartUntilFirstPage(AProgram, AProject, AHome, &CpuMs, APeak ? &PeakMiB : nullptr);
        State.SetIterationTime(Clock.nsecsElapsed() / 1e9);
        State.counters["cpu_ms"] = CpuMs;
        if (APeak)
            State.counters["peak_MiB"] = PeakMiB;
        if (!Painted) {
            State.SkipWithError("the program ended before it painted the first page");
            break;
        }
    }
}

void BM_StartToFirstPage(benchmark::State& State)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        State.SkipWithError("needs an X server (xvfb-run)");
        return;
    }
    const String Program = ProgramUnderTest();
    // The shipped sample, copied where its lock file may come and go.
    static QTemporaryDir Folder;
    static QTemporaryDir Home;
    static bool WarmedUp = false;
    const QString Project = Folder.filePath(QStringLiteral("MotorStarter.PRO"));
    if (!WarmedUp) {
        QFile::copy(BenchProgramDir() + QStringLiteral("Samples/MotorStarter.PRO"), Project);
        // The first start makes the settings and fills the file caches; it is not counted.
        if (!StartUntilFirstPage(Program, Project, Home.path())) {
            State.SkipWithError("the program ended before it painted the sample's first page");
            return;
        }
        WarmedUp = true;
    }
    TimeStartsToFirstPage(State, Program, Project, Home.path(), false);
}
BENCHMARK(BM_StartToFirstPage)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// A generated project of one page (100 symbols, 100 wires, 50 texts) saved by the reader-writer
// in this process, with settings of its own.
QString OnePageProject(const QString& AFolder)
{
    BenchApplication("bench_mainwindow");
    static QTemporaryDir Home;
    SetProgramFolder(BenchProgramDir());
    SetHomeFolder(Home.path() + u'/');
    bool Failed = false;
    CreateGlobalSettings(Failed);
    TGeneratedProjectShape Shape;
    Shape.Pages = 1;
    Shape.SymbolsPerPage = 100;
    Shape.WiresPerPage = 100;
    Shape.TextsPerPage = 50;
    const std::unique_ptr<TDrawing> Drawing = MakeGeneratedProject(Shape);
    String Path = AFolder + QStringLiteral("/OnePage.PRO");
    if (Failed || !SaveProjectFile(Path, *Drawing, Drawing->Pages()->Page(0), true))
        return QString();
    // A copy for scripts/start_order.py, which lists what such a start runs.
    const QString Keep = qEnvironmentVariable("MRL_BENCH_ONE_PAGE");
    if (!Keep.isEmpty()) {
        QFile::remove(Keep);
        QFile::copy(Path, Keep);
    }
    return Path;
}

// The start to the first page of a one-page project: wall time, CPU and the process's peak
// resident memory then (targets 0.2 s and 64 MiB, warm).
void BM_StartToFirstPageOfOnePage(benchmark::State& State)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        State.SkipWithError("needs an X server (xvfb-run)");
        return;
    }
    const String Program = ProgramUnderTest();
    static QTemporaryDir Folder;
    static QTemporaryDir Home;
    static QString Project;
    if (Project.isEmpty()) {
        Project = OnePageProject(Folder.path());
        if (Project.isEmpty() || !StartUntilFirstPage(Program, Project, Home.path())) {
            State.SkipWithError("the one-page project could not be made or shown");
            return;
        }
    }
    TimeStartsToFirstPage(State, Program, Project, Home.path(), true);
    State.counters["target_s"] = 0.2;
    State.counters["target_MiB"] = 64;
}
BENCHMARK(BM_StartToFirstPageOfOnePage)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// A command file that only ends the program, from the start to the process's end: the start and
// the exit with nothing between them.
void BM_CommandFileRun(benchmark::State& State)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        State.SkipWithError("needs an X server (xvfb-run)");
        return;
    }
    const String Program = ProgramUnderTest();
    static QTemporaryDir Folder;
    const QString CommandFile = Folder.filePath(QStringLiteral("Exit.cmd"));
    QFile File(CommandFile);
    if (!File.open(QIODevice::WriteOnly) || File.write("FILEEXIT\r\n") < 0) {
        State.SkipWithError("cannot write the command file");
        return;
    }
    File.close();
    for (auto _ : State) {
        QProcess Run;
        Run.setProgram(Program);
        Run.setArguments({QStringLiteral("/N") + Folder.path() + u'/', CommandFile});
        QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
        Environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        QTemporaryDir Runtime;
        Environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), Runtime.path());
        Run.setProcessEnvironment(Environment);
        QElapsedTimer Clock;
        Clock.start();
        Run.start();
        const bool Ended = Run.waitForFinished(-1);
        State.SetIterationTime(Clock.nsecsElapsed() / 1e9);
        if (!Ended || Run.exitCode() != 0) {
            State.SkipWithError("the command file's run did not end by itself");
            break;
        }
    }
}
BENCHMARK(BM_CommandFileRun)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(false)
    ->Unit(benchmark::kMillisecond);

} // namespace
