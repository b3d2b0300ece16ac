// The tool kit every tool program and plug-in shares, one section per routine: the line split of
// symbol texts, the distribution of comma-listed pin names, the conversion of a settings file to
// UTF-16, the progress window fed by its worker.

#include "foundation/UnicodeFile.h"
#include "platform/rtl/Classes.h"
#include "plugins/base/ToolUtil.h"
#include "tools/toolkit/FormExecution.h"
#include "tools/toolkit/PlanHelpers.h"

#include "BenchSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

// ---- SplitTextIntoLines: 100,000 symbol texts (target: 200 ms) ------------------------------

void BM_SplitTextIntoLines(benchmark::State& state)
{
    constexpr int Texts = 100000;
    std::vector<String> texts;
    texts.reserve(Texts);
    for (int i = 0; i < Texts; ++i)
        switch (i % 4) {
        case 0:
            texts.push_back(QStringLiteral("Motor protection switch -Q%1 for pump %2 (400 V, 16 A)")
                                .arg(i)
                                .arg(i % 97));
            break;
        case 1:
            texts.push_back(QStringLiteral("=PLANT+CAB%1-X%2:%3").arg(i % 50).arg(i % 9).arg(i));
            break;
        case 2:
            texts.push_back(QStringLiteral("Terminal %1").arg(i));
            break;
        default:
            texts.push_back(QStringLiteral("Sensor 'level high %1' tank B/%2; cable W%3")
                                .arg(i)
                                .arg(i % 7)
                                .arg(i));
        }
    qsizetype breaks = 0;
    for (auto _ : state) {
        breaks = 0;
        for (const String& text : texts)
            breaks += SplitTextIntoLines(text, 20).size();
    }
    benchmark::DoNotOptimize(breaks);
    state.counters["texts"] = Texts;
}
BENCHMARK(BM_SplitTextIntoLines)->Unit(benchmark::kMillisecond);

// ---- DistributeCommaPinNames: 100,000 rows (target: 100 ms) --------------------------------

void BM_DistributeCommaPinNames(benchmark::State& state)
{
    constexpr int Rows = 100000;
    // Runs of four rows per component; every other run carries a comma list of its pins.
    TStringList keys, pins;
    for (int i = 0; i < Rows; ++i) {
        const int run = i / 4;
        keys.Add(QStringLiteral("-K%1").arg(run));
        pins.Add(run % 2 ? QStringLiteral("13,14,A1,A2") : QStringLiteral("%1").arg(4 - i % 4));
    }
    TStringList work;
    for (auto _ : state) {
        state.PauseTiming();
        work.Assign(&pins);
        state.ResumeTiming();
        DistributeCommaPinNames(keys, work);
    }
    benchmark::DoNotOptimize(work.Count());
    state.counters["rows"] = Rows;
}
BENCHMARK(BM_DistributeCommaPinNames)->Unit(benchmark::kMillisecond);

// ---- EnsureUnicodeFile: a 1 MB UTF-8 settings file (target: 50 ms) --------------------------

void BM_EnsureUnicodeFile(benchmark::State& state)
{
    QTemporaryDir dir;
    QByteArray bytes;
    for (int i = 0; bytes.size() < 1024 * 1024; ++i)
        bytes +=
            QStringLiteral("[Section%1]\r\nPath=%SYSDIR%Symbole\\Größe %1\r\n").arg(i).toUtf8();
    const String file = dir.filePath(QStringLiteral("CblPlan.ini"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(dir.filePath(QStringLiteral("CblPlan.bak")));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            out.write(bytes) != bytes.size())
            qFatal("cannot write the benchmark file");
        out.close();
        state.ResumeTiming();
        benchmark::DoNotOptimize(EnsureUnicodeFile(file));
    }
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_EnsureUnicodeFile)->Unit(benchmark::kMillisecond);

// ---- The progress window: 100,000 progress texts and 10,000 remarks from a worker (target: 1 s,
// the window thread never kept from a 1 ms timer longer than 16 ms) --------------------------

class TFloodThread : public TToolsThread {
public:
    TCustomFormExecution* Form = nullptr;
    ~TFloodThread() override { WaitFor(); }

protected:
    void Execute() override
    {
        for (int i = 0; i < 100000; ++i) {
            Form->ProgressProc(QStringLiteral("Page %1 of 100000").arg(i + 1));
            if (i % 10 == 0)
                Form->LogProc(
                    QStringLiteral("\u00A41Terminal -X%1:%2 has no target").arg(i / 10).arg(i % 7));
        }
    }
};

// Timed from the worker's start until the window has shown the last text and closed.
void BM_ProgressWindowFlood(benchmark::State& state)
{
    BenchApplication("bench_toolkit");
    BenchBesideTheProgram();
    qint64 longestStall = 0;
    for (auto _ : state) {
        TFloodThread worker;
        std::unique_ptr<TFormExecution> form =
            CreateExecutionForm(&worker, QStringLiteral("Terminal plan"), String());
        worker.Form = form.get();
        QElapsedTimer sinceTick;
        qint64 stall = 0;
        QTimer ticks;
        ticks.setTimerType(Qt::PreciseTimer);
        ticks.setInterval(1);
        QObject::connect(&ticks, &QTimer::timeout,
                         [&] { stall = std::max(stall, sinceTick.restart()); });
        QElapsedTimer clock;
        clock.start();
        sinceTick.start();
        ticks.start();
        worker.start();
        form->exec();
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        ticks.stop();
        longestStall = std::max(longestStall, stall);
        // The heading and every remark.
        if (form->MemoLog->document()->blockCount() != 10001)
            state.SkipWithError("remarks lost");
    }
    state.counters["longest_stall_ms"] = double(longestStall);
}
BENCHMARK(BM_ProgressWindowFlood)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace
