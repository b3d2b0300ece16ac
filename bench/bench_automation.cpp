// Automation calls: a trivial member (SystemCodePage) in process, through the session bus and
// over the program's private socket (the real program started under the bus the benchmark runs
// in, e.g. dbus-run-session); over the socket 100,000 awaited calls and 10,000 text reads
// (LoadString) awaited one by one and pipelined; 100,000 wrapper hand-outs and releases, one
// registration in the instance table.

#include "BenchSupport.h"
#include "ProcessCpu.h"

#include "automation/AutomationServices.h"
#include "automation/Services.h"
#include "libraries/automation/abi/AllSafe.h"
#include "libraries/automation/abi/OleApplicationProxy.h"
#include "libraries/automation/client/KvnClient.h"
#include "platform/system/InstanceTable.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

#include <filesystem>

using namespace kvn;

namespace {

// The real program, started once for the bus benchmarks.
struct TServer {
    // Declared before Process, so it is destroyed after it and the settings folder outlasts the
    // program that uses it.
    QTemporaryDir Settings;
    QProcess Process;
    QString Program;
    TServer()
    {
        // The program is looked for beside the benchmark's own executable, whatever the working
        // directory is. This relies on the Linux /proc file system.
        const auto Folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
        Program = QString::fromStdString((Folder / "mrlcad").string());
        QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the program run without a display. The rest of the
        // environment is passed on, including the session bus address that it needs.
        Env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        Process.setProcessEnvironment(Env);
        // start() does not wait for the program to be ready; the connecting calls come later and
        // have to allow for its start-up.
        Process.start(Program, {QStringLiteral("/N:") + Settings.path()});
    }
    // A running total since the program started, so only the difference of two readings says
    // anything about a benchmark.
    double CpuMicroseconds() const { return ProcessCpuMicroseconds(Process.processId()); }
    ~TServer()
    {
        Process.kill();
        Process.waitForFinished();
    }
};

void BM_InProcessSystemCodePage(benchmark::State& AState)
{
    // The interface is queried once, outside the loop, so only the call itself is timed.
    safe::IKvnApplication3 App(AutomationApplication().Query<kvn::IKvnApplication3>());
    for (auto _ : AState)
        benchmark::DoNotOptimize(App.Get_SystemCodePage());
    AState.counters["target_us"] = 1;
}
BENCHMARK(BM_InProcessSystemCodePage);

void Remote(benchmark::State& AState, client::TConnection AKind, double ATargetMicroseconds)
{
    // Checked before the fixture is asked for, so that without a bus the program is not even
    // started.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        AState.SkipWithError("no session bus: run under dbus-run-session");
        return;
    }
    TServer& Server = BenchFixture<TServer>();
    bus::IKvnApplication3Proxy App(client::ConnectToRunningServer(Server.Program, AKind, 1500));
    // Read after connecting, which keeps start-up work out of the figure. The total moves in clock
    // ticks: at 100 ticks a second one step is 10,000 microseconds, or 10 per call over 1,000
    // iterations, so short runs give a coarse value.
    const double Served = Server.CpuMicroseconds();
    for (auto _ : AState)
        benchmark::DoNotOptimize(App.Get_SystemCodePage());
    // The program's CPU (all its threads) per call: what of the time is work, not waiting.
    AState.counters["server_cpu_us"] =
        benchmark::Counter((Server.CpuMicroseconds() - Served) / double(AState.iterations()));
    // The target is only reported beside the result; nothing here compares the two.
    AState.counters["target_us"] = ATargetMicroseconds;
}

void BM_BusSystemCodePage(benchmark::State& AState)
{
    Remote(AState, client::TConnection::Bus, 150);
}
// The benchmark thread spends much of a call waiting for the reply, which its own CPU time would
// leave out, so wall time is measured.
BENCHMARK(BM_BusSystemCodePage)->UseRealTime();

void BM_PeerSystemCodePage(benchmark::State& AState)
{
    Remote(AState, client::TConnection::Peer, 50);
}
BENCHMARK(BM_PeerSystemCodePage)->UseRealTime();

// Connects over the private socket, though it still requires a session bus. Without one it marks
// the benchmark as skipped and returns an empty proxy, so callers have to test IsNil() and return
// before their first call.
bus::IKvnApplication3Proxy PeerApplication(benchmark::State& AState)
{
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        AState.SkipWithError("no session bus: run under dbus-run-session");
        return {};
    }
    TServer& Server = BenchFixture<TServer>();
    return bus::IKvnApplication3Proxy(
        client::ConnectToRunningServer(Server.Program, client::TConnection::Peer, 1500));
}

void BM_Peer100000AwaitedCalls(benchmark::State& AState)
{
    bus::IKvnApplication3Proxy App = PeerApplication(AState);
    if (App.IsNil())
        return;
    for (auto _ : AState)
        for (int K = 0; K < 100000; ++K)
            benchmark::DoNotOptimize(App.Get_SystemCodePage());
    AState.counters["target_ms"] = 5000;
}
// A single iteration is enough, as it already holds 100,000 calls. The target of 5000 ms is 50
// microseconds a call, the same as for the single peer call above.
BENCHMARK(BM_Peer100000AwaitedCalls)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

constexpr int TextReads = 10000;

void BM_Peer10000TextReadsAwaited(benchmark::State& AState)
{
    bus::IKvnApplication3Proxy App = PeerApplication(AState);
    if (App.IsNil())
        return;
    // The number alternates between 63 and 64, so two reads in a row never ask for the same text.
    for (auto _ : AState)
        for (int K = 0; K < TextReads; ++K)
            benchmark::DoNotOptimize(App.LoadString(63 + K % 2));
}
BENCHMARK(BM_Peer10000TextReadsAwaited)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Peer10000TextReadsPipelined(benchmark::State& AState)
{
    bus::IKvnApplication3Proxy App = PeerApplication(AState);
    if (App.IsNil())
        return;
    for (auto _ : AState) {
        qsizetype Length = 0;
        // The first function sends request K without waiting for its text, and the second takes
        // each text as it arrives. Adding up the lengths makes use of every reply.
        bus::Pipeline<QString>(
            TextReads, [&](int K) { return App.Send_LoadString(63 + K % 2); },
            [&](int, const QString& AText) { Length += AText.size(); });
        benchmark::DoNotOptimize(Length);
    }
    // 500 ms for 10,000 reads is 50 microseconds each.
    AState.counters["target_ms"] = 500;
}
BENCHMARK(BM_Peer10000TextReadsPipelined)->Unit(benchmark::kMillisecond)->UseRealTime();

// 100,000 service objects made and released.
void BM_WrapperHandOuts(benchmark::State& AState)
{
    // The returned object is a temporary that is released at the end of each statement, so making
    // and releasing are both timed and the objects do not pile up. The target of 100 ms means 1
    // microsecond for each.
    for (auto _ : AState)
        for (int I = 0; I < 100000; ++I)
            benchmark::DoNotOptimize(MakeAutomationObject<kvn::IKvnGlobal2, TKvnGlobal>());
    AState.counters["target_ms"] = 100;
}
BENCHMARK(BM_WrapperHandOuts)->Unit(benchmark::kMillisecond);

// One registration (replacing the record of the same path) in a private table.
void BM_TableRegistration(benchmark::State& AState)
{
    // A random name keeps the table apart from that of a running program and from other benchmark
    // runs.
    const QString Name =
        QStringLiteral("/mrlbench.%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    QTemporaryDir LockFolder;
    TKvnSharedData Table(Name, LockFolder.path());
    for (auto _ : AState)
        Table.RegisterInstance(QStringLiteral("/opt/mrlcad/mrlcad"), 2, 6);
    // The next run picks a new name and would never reuse this table, so it is removed here.
    Table.Unlink();
    AState.counters["target_us"] = 50;
}
BENCHMARK(BM_TableRegistration);

} // namespace
