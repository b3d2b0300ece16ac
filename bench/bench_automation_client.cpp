// The client wrapper TKvnOle: 10,000 one-call operations in process (the program's own IApp),
// 1,000 over the session bus to the real program (started under the bus the benchmark runs in,
// e.g. dbus-run-session), and one round trip of a 10,000-string list over the bus.

#include "BenchMainForm.h"
#include "BenchSupport.h"

#include "automation/AutomationServices.h"
#include "commandcontrol/CmdCtrl.h"
#include "libraries/automation/client/KvnClient.h"
#include "mainwindow/MainForm.h"
#include "platform/rtl/Classes.h"
#include "plugins/base/KvnOle.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

namespace {

// The main window with its Application in this process.
struct TInProcess {
    QTemporaryDir Home;
    std::unique_ptr<TMainForm> Form;
    std::unique_ptr<TKvnOle> Ole;
    TInProcess()
    {
        Form = MakeBenchMainForm("bench_automation_client", Home);
        Form->show();
        // Lets the window handle its pending show events now, so that they do not fall into the
        // first timed calls.
        QCoreApplication::processEvents();
        const kvn::KvnPtr<kvn::IApp> app = kvn::AutomationApplication().Query<kvn::IApp>();
        Ole = std::make_unique<TKvnOle>(app.Get());
    }
    // Takes things down from the outside in: the client wrapper, the application object it talks
    // to, the window, and last the command control.
    ~TInProcess()
    {
        Ole.reset();
        kvn::ReleaseAutomationApplication();
        Form.reset();
        FreeCmdCtrl();
    }
};

// The real program, started once for the bus benchmarks, with a project open.
struct TServer {
    QTemporaryDir Settings;
    QProcess Process;
    std::unique_ptr<TKvnOle> Ole;
    TServer()
    {
        const QString program = BenchProgramDir() + QStringLiteral("mrlcad");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        Process.setProcessEnvironment(env);
        Process.start(program, {QStringLiteral("/N:") + Settings.path()});
        // The program was only just launched without waiting for it, so connecting has to allow
        // for its start-up.
        Ole = std::make_unique<TKvnOle>(
            kvn::client::ConnectToRunningServer(program, kvn::client::TConnection::Bus, 1500));
        // The project file lies in the temporary settings folder and disappears with it.
        Ole->CreateProject(QStringLiteral("Bench"), Settings.filePath(QStringLiteral("bench.pro")));
    }
    ~TServer()
    {
        // The wrapper goes while the program is still running, so that its release can reach a
        // living server. Only then is the process killed and waited for, before the settings
        // folder is removed.
        Ole.reset();
        Process.kill();
        Process.waitForFinished();
    }
};

void BM_InProcess10000Calls(benchmark::State& state)
{
    TKvnOle& ole = *BenchFixture<TInProcess>().Ole;
    for (auto _ : state)
        for (int i = 0; i < 10000; ++i)
            benchmark::DoNotOptimize(ole.GetProgramState());
}
BENCHMARK(BM_InProcess10000Calls)->Unit(benchmark::kMillisecond);

// Marks the benchmark as skipped when it returns false. Callers have to return before touching the
// TServer fixture, since creating that starts the program.
bool HaveBus(benchmark::State& state)
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    state.SkipWithError("no session bus: run under dbus-run-session");
    return false;
}

void BM_Bus1000Calls(benchmark::State& state)
{
    if (!HaveBus(state))
        return;
    TKvnOle& ole = *BenchFixture<TServer>().Ole;
    // With 1,000 calls in an iteration, the milliseconds reported read as microseconds per call:
    // 150 ms means 150 microseconds each.
    for (auto _ : state)
        for (int i = 0; i < 1000; ++i)
            benchmark::DoNotOptimize(ole.GetProgramState());
}
BENCHMARK(BM_Bus1000Calls)->Unit(benchmark::kMillisecond);

void BM_BusList10000RoundTrip(benchmark::State& state)
{
    if (!HaveBus(state))
        return;
    TKvnOle& ole = *BenchFixture<TServer>().Ole;
    TStringList list;
    // Both places in the pattern take the same number, so entry 7 is "Key7=Value 7".
    for (int i = 0; i < 10000; ++i)
        list.Add(QStringLiteral("Key%1=Value %1").arg(i));
    // Filled by GetApplicationData and kept across iterations, so the check after the loop looks
    // at the last list received.
    std::unique_ptr<TStringList> back;
    for (auto _ : state) {
        ole.SetApplicationData(&list);
        ole.GetApplicationData(back);
    }
    // A missing list or one that is too short fails the benchmark, while extra entries are
    // accepted. Only the number of entries is checked, not their content.
    if (!back || back->Count() < list.Count())
        state.SkipWithError("the list did not come back whole");
}
BENCHMARK(BM_BusList10000RoundTrip)->Unit(benchmark::kMillisecond);

} // namespace
