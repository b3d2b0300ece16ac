// The UI kit: the typed-string history as a long session fills it, and the page row of a project
// of a thousand pages.

#include "BenchSupport.h"
#include "uicore/History.h"
#include "uikit/TabSet.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <random>

namespace {

// Texts as engineers type them: designations, signal names, part names.
QStringList TypedTexts(int ACount)
{
    // The lookup for "mo" further down depends on these words: "Motor" and "Mount" begin with it
    // apart from case, while "Amount" has it only in the middle.
    static const char* const Words[] = {"Motor",   "Pump",     "Valve", "Sensor",    "Relay",
                                        "Fuse",    "Terminal", "Cable", "Switch",    "Lamp",
                                        "Drive",   "Heater",   "Fan",   "Contactor", "Breaker",
                                        "Encoder", "Mount",    "Amount"};
    // The fixed seed and the plain remainder, instead of a library distribution, give the same
    // texts on every run and platform.
    std::mt19937 Random(42);
    QStringList Result;
    for (int i = 0; i < ACount; ++i) {
        const char* Word = Words[Random() % std::size(Words)];
        // Gives texts like "Pump 17-3". The running number at the end keeps them different even
        // when word and number repeat.
        Result << QStringLiteral("%1 %2-%3").arg(QLatin1String(Word)).arg(Random() % 100).arg(i);
    }
    return Result;
}

QApplication& App()
{
    return BenchApplication("bench_uikit");
}

void BM_HashInit2500(benchmark::State& State)
{
    QTemporaryDir Dir;
    QFile File(Dir.filePath(QStringLiteral("h.act")));
    File.open(QIODevice::WriteOnly);
    // The UTF-8 byte order mark comes before the first line.
    File.write("\xEF\xBB\xBF");
    for (const QString& Text : TypedTexts(HistoryMaxLines))
        File.write((Text + QStringLiteral("\r\n")).toUtf8());
    // Closing writes out what is still buffered, so the histories in the loop read the complete
    // file.
    File.close();
    for (auto _ : State) {
        THashHistory History;
        History.Init(Dir.path(), QStringLiteral("h.act"));
        benchmark::DoNotOptimize(History.Count());
    }
}
BENCHMARK(BM_HashInit2500)->Unit(benchmark::kMillisecond);

THashHistory& Session()
{
    static THashHistory History;
    // Fills the history on the first call only. This relies on Init making it active; otherwise
    // the 10,000 texts would be added again on each call.
    if (!History.Active()) {
        static QTemporaryDir Dir;
        History.Init(Dir.path(), QStringLiteral("s.act"));
        for (const QString& Text : TypedTexts(10000))
            History.AddText(Text, true);
    }
    return History;
}

void BM_PrefixLookup10000(benchmark::State& State)
{
    THashHistory& History = Session();
    for (auto _ : State)
        benchmark::DoNotOptimize(History.PrefixTexts(QStringLiteral("mo")));
}
BENCHMARK(BM_PrefixLookup10000)->Unit(benchmark::kMicrosecond);

void BM_SimilarLookup10000(benchmark::State& State)
{
    THashHistory& History = Session();
    // A misspelt word with a number, so an exact or prefix match would not be enough.
    for (auto _ : State)
        benchmark::DoNotOptimize(History.SimilarTexts(QStringLiteral("motr 5")));
}
BENCHMARK(BM_SimilarLookup10000)->Unit(benchmark::kMicrosecond);

QStringList Pages(int ACount)
{
    QStringList Result;
    // Page 49 gives "=A1+S1/49" and page 50 gives "=A2+S1/50", so the first part changes every 50
    // pages, up to "=A21+S1/1000".
    for (int i = 1; i <= ACount; ++i)
        Result << QStringLiteral("=A%1+S1/%2").arg(i / 50 + 1).arg(i);
    return Result;
}

void BM_TabSetLayoutAndPaint1000(benchmark::State& State)
{
    // The application must exist before the tab set, which is a widget, is constructed.
    App();
    TKvnTabSet Tabs;
    Tabs.resize(1600, 22);
    Tabs.SetTabs(Pages(1000));
    // 397 and 1000 share no factor, so 1,000 rounds select 1,000 different pages in long jumps:
    // 397, 794, 191 and so on.
    int Page = 0;
    for (auto _ : State) {
        // Each round selects another page, which scrolls, lays out and paints the row.
        Tabs.SetTabIndex((Page += 397) % 1000);
        benchmark::DoNotOptimize(Tabs.PaintToImage().constBits());
    }
}
BENCHMARK(BM_TabSetLayoutAndPaint1000)->Unit(benchmark::kMillisecond);

void BM_TabSetHitTest1000(benchmark::State& State)
{
    App();
    TKvnTabSet Tabs;
    Tabs.resize(1600, 22);
    Tabs.SetTabs(Pages(1000));
    Tabs.SetTabIndex(500);
    // Painted once before the loop, so the positions and first index used below belong to the
    // selected tab 500.
    Tabs.PaintToImage();
    int X = 0;
    for (auto _ : State) {
        // Walks across the row in steps of 37: after 1591 comes 28. As 37 and 1600 share no
        // factor, 1,600 rounds try each x position once.
        X = (X + 37) % 1600;
        // The 1600 and 22 passed here must match the size given to resize() above.
        benchmark::DoNotOptimize(TabAtPoint(Tabs.TabPositions(), Tabs.FirstIndex(), tpBottom,
                                            Tabs.TabHeight(), 1600, 22, X, 5));
    }
}
BENCHMARK(BM_TabSetHitTest1000)->Unit(benchmark::kMicrosecond);

} // namespace
