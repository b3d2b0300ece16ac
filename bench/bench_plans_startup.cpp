// The plan program's start against the real program in a process of its own, on a private
// session bus: a project of 1,000 pages with 10 symbols on each is active. Start to window
// shown: the probe build of the plan program, from its process start to its window's first show
// (and the round trips it awaited until then). The worker: the window's default button reads the
// four texts of every symbol on a worker thread bound to a facade of its own while the main
// connection keeps the program locked. Counters: waits awaited, symbols read, the lock held.

#include "BenchRunningProgram.h"
#include "BenchSupport.h"

#include "libraries/automation/abi/OleApplicationProxy.h"
#include "libraries/automation/abi/OleDrawingProxy.h"
#include "libraries/automation/abi/OleProjectProxy.h"
#include "libraries/automation/client/KvnClient.h"
#include "tools/toolclient/Kvn.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

constexpr int Pages = 1000, SymbolsPerPage = 10;

QString ReadAll(const QString& AName)
{
    QFile F(AName);
    return F.open(QIODevice::ReadOnly) ? QString::fromUtf8(F.readAll()) : QString();
}

qlonglong Value(const QString& AText, const QString& AKey)
{
    return AText.section(AKey + u'=', 1)
        .section(QRegularExpression(QStringLiteral("\\s")), 0, 0)
        .toLongLong();
}

// The program with the generated project active.
struct TRunningProgram : TBenchRunningProgram {
    TRunningProgram() : TBenchRunningProgram("bench_plans_startup")
    {
        if (!Error.isEmpty())
            return;
        // The project: 1,000 pages with 10 symbols each, made over the bus once.
        Kvn->CreateProject(QStringLiteral("Bench"), Work.filePath(QStringLiteral("Bench.PRO")));
        const QString Symbol = BenchProgramDir() + QStringLiteral("CW_JUMPER.SYM");
        for (int P = 0; P < Pages; ++P) {
            if (P > 0)
                Kvn->NewPage(Kvn->GetPageCount());
            for (int S = 0; S < SymbolsPerPage; ++S)
                Kvn->PlaceSymbol(Symbol, P, 20000 + 30000 * S, 100000, 0, 1);
        }
        Kvn->DropPageCache();
    }
    qlonglong LockToken() const
    {
        const kvn::bus::TKvnBusObject Doc = Kvn->ApplicationBus()->Get_ActiveDocument();
        const kvn::bus::IKvnDrawingProxy Drawing(kvn::bus::IKvnDocumentProxy(Doc).Get_Drawing());
        return Drawing.Get_SystemVariable(QStringLiteral("UserInterfaceLock"))
            .toList()
            .value(0)
            .toLongLong();
    }
};

TRunningProgram* Running(benchmark::State& AState)
{
    TRunningProgram& R = BenchFixture<TRunningProgram>();
    if (!R.Error.isEmpty()) {
        AState.SkipWithError(R.Error.toStdString().c_str());
        return nullptr;
    }
    return &R;
}

// One run of the probe: its notes once AUntil is noted (the window then closes when held).
QString RunProbe(TRunningProgram& AR, const QStringList& AEnv, const QString& AUntil,
                 qint64& AStartedAt, const std::function<void(const QString&)>& AWhileHeld = {},
                 const QString& AProbe = QStringLiteral(MRL_PLANS_PROBE))
{
    QTemporaryDir State;
    const QString Notes = State.filePath(QStringLiteral("notes.txt"));
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.insert(QStringLiteral("XDG_STATE_HOME"), State.path());
    Env.insert(QStringLiteral("MRL_PLANS_PROBE_OUT"), Notes);
    Env.insert(QStringLiteral("MRL_PROGRAM_DIR"), BenchProgramDir());
    for (const QString& Pair : AEnv)
        Env.insert(Pair.section(u'=', 0, 0), Pair.section(u'=', 1));
    QProcess Probe;
    Probe.setProcessEnvironment(Env);
    Probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    AStartedAt = QDateTime::currentMSecsSinceEpoch();
    Probe.start(AProbe,
                {QStringLiteral("/N:") + AR.Settings.path(),
                 QStringLiteral("/SERVERPATH:") + BenchProgramDir(), QStringLiteral("/BATCH")});
    BenchWaitFor(
        [&] { return ReadAll(Notes).contains(AUntil) || Probe.state() == QProcess::NotRunning; });
    const QString Noted = ReadAll(Notes);
    if (AWhileHeld)
        AWhileHeld(Noted);
    QFile(Notes + QStringLiteral(".close")).open(QIODevice::WriteOnly);
    if (!Probe.waitForFinished(60000))
        Probe.kill();
    return Noted;
}

void BM_StartToWindowShown(benchmark::State& AState)
{
    TRunningProgram* R = Running(AState);
    if (!R)
        return;
    qlonglong Waits = 0;
    for (auto _ : AState) {
        qint64 Started = 0;
        const QString Noted = RunProbe(*R, {}, QStringLiteral("clicked"), Started);
        if (!Noted.contains(QStringLiteral("shown"))) {
            AState.SkipWithError(("no window: " + Noted).toStdString().c_str());
            return;
        }
        AState.SetIterationTime(double(Value(Noted, QStringLiteral("at")) - Started) / 1000.0);
        Waits = Value(Noted, QStringLiteral("waits"));
    }
    AState.counters["waits"] = double(Waits);
    AState.counters["target_ms"] = 1000;
    AState.counters["target_waits"] = 15;
}
BENCHMARK(BM_StartToWindowShown)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// One worker run of the probe AProbe: its notes, empty when the worker did not report.
QString RunWorker(TRunningProgram& AR, bool& ALocked,
                  const QString& AProbe = QStringLiteral(MRL_PLANS_PROBE))
{
    qint64 Started = 0;
    const QString Noted = RunProbe(
        AR, {QStringLiteral("MRL_PLANS_PROBE_WORKER=1"), QStringLiteral("MRL_PLANS_PROBE_HOLD=1")},
        QStringLiteral("worker"), Started,
        [&](const QString& ANoted) {
            ALocked = ALocked && AR.LockToken() == Value(ANoted, QStringLiteral("token"));
        },
        AProbe);
    return Noted.contains(QStringLiteral("worker ms=")) ? Noted : QString();
}

void BM_WorkerReadsTheTextsWhileTheProgramIsLocked(benchmark::State& AState)
{
    TRunningProgram* R = Running(AState);
    if (!R)
        return;
    qlonglong Waits = 0, Symbols = 0;
    bool Locked = true;
    for (auto _ : AState) {
        const QString Noted = RunWorker(*R, Locked);
        if (Noted.isEmpty()) {
            AState.SkipWithError("no worker run");
            return;
        }
        AState.SetIterationTime(double(Value(Noted, QStringLiteral("ms"))) / 1000.0);
        Waits = Value(Noted.section(QStringLiteral("worker"), 1), QStringLiteral("waits"));
        Symbols = Value(Noted, QStringLiteral("symbols"));
    }
    AState.counters["waits"] = double(Waits);
    AState.counters["symbols"] = double(Symbols);
    AState.counters["locked"] = Locked ? 1 : 0;
    AState.counters["target_ms"] = 500;
    AState.counters["target_waits"] = 30;
}
BENCHMARK(BM_WorkerReadsTheTextsWhileTheProgramIsLocked)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

// The same read by turns with an earlier build of the probe (MRL_BENCH_PLANS_PROBE_BEFORE names
// its executable, registered only then), against the same program under the same load: before_ms
// and now_ms are the means of the turns; the time is this build's.
void BM_WorkerByTurnsWithAnEarlierBuild(benchmark::State& AState)
{
    const QString Before = qEnvironmentVariable("MRL_BENCH_PLANS_PROBE_BEFORE");
    TRunningProgram* R = Running(AState);
    if (!R)
        return;
    bool Locked = true;
    double BeforeMs = 0, NowMs = 0;
    for (auto _ : AState) {
        const QString Then = RunWorker(*R, Locked, Before);
        const QString Now = RunWorker(*R, Locked);
        if (Then.isEmpty() || Now.isEmpty()) {
            AState.SkipWithError("no worker run");
            return;
        }
        BeforeMs += double(Value(Then, QStringLiteral("ms")));
        NowMs += double(Value(Now, QStringLiteral("ms")));
        AState.SetIterationTime(double(Value(Now, QStringLiteral("ms"))) / 1000.0);
    }
    AState.counters["before_ms"] = BeforeMs / double(AState.iterations());
    AState.counters["now_ms"] = NowMs / double(AState.iterations());
    AState.counters["locked"] = Locked ? 1 : 0;
}
// Only when an earlier build is named.
const bool ByTurns = qEnvironmentVariableIsSet("MRL_BENCH_PLANS_PROBE_BEFORE") &&
                     benchmark::RegisterBenchmark("BM_WorkerByTurnsWithAnEarlierBuild",
                                                  BM_WorkerByTurnsWithAnEarlierBuild)
                         ->Unit(benchmark::kMillisecond)
                         ->UseManualTime()
                         ->Iterations(5);

} // namespace
