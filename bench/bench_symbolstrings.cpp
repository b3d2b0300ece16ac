// Symbol strings of the component database: parsing a string of 1,000 entries (plain entries,
// or-sections with alternatives and name groups).
#include "foundation/DBStrings.h"
#include "platform/rtl/Classes.h"

#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

String ThousandEntries()
{
    // Per block of 10 entries: 4 plain, an or-section with 1 + 2 entries, a name group of 3.
    QStringList Blocks;
    for (int I = 0; I < 100; ++I)
        Blocks << QStringLiteral("K%1;NO#2;NC;[A%1|B%1;C%1];++X%1(R;R;S)").arg(I);
    return Blocks.join(u';');
}

void BM_ParseSymbolString(benchmark::State& State)
{
    const String S = ThousandEntries();
    TStringList Symbols, Names;
    for (auto _ : State) {
        ParseDBSectionString(S, &Symbols, &Names);
        benchmark::DoNotOptimize(Symbols.Count());
    }
    if (Symbols.Count() != 1000)
        State.SkipWithError("not 1,000 entries");
}
BENCHMARK(BM_ParseSymbolString)->Unit(benchmark::kMicrosecond);

} // namespace
