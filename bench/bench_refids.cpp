// A designation store of 100,000 function designations in three levels (=P1, =P1=G1,
// =P1=G1K1, ...): lookups by text and by object, sorting, parent tests and the tree of the list.

#include "designations/ReferenceIDs.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

namespace {

// The plants and groups count towards this size: 100 + 1000 leave 98,900 devices.
constexpr int StoreSize = 100000;

// 100 plants with 10 groups each, the rest devices spread over the groups; shuffled so that
// sorting has work to do.
QStringList MakeIDs()
{
    QStringList ids;
    for (int p = 1; p <= 100; ++p) {
        ids << QStringLiteral("=P%1").arg(p);
        for (int g = 1; g <= 10; ++g)
            ids << QStringLiteral("=P%1=G%2").arg(p).arg(g);
    }
    // The running number k keeps every text distinct. Since 10 divides 100, the plant fixes the
    // group: k = 123 gives =P24=G4K123, and all 989 devices of plant 24 are in its group 4.
    for (int k = 1; ids.size() < StoreSize; ++k)
        ids << QStringLiteral("=P%1=G%2K%3").arg(k % 100 + 1).arg(k % 10 + 1).arg(k);
    // Fixed seeds, here and in the benchmarks below, make runs comparable.
    std::mt19937 random(1);
    std::shuffle(ids.begin(), ids.end(), random);
    return ids;
}

// Built on the first call and shared, so every benchmark works on the same texts in the same
// order.
const QStringList& IDs()
{
    static const QStringList ids = MakeIDs();
    return ids;
}

void Fill(TReferenceIDList& AList)
{
    for (const QString& id : IDs())
        AList.AddReferenceID(id, QString());
}

// The store is created and destroyed inside the loop, so both are part of the time.
void BM_FillStore(benchmark::State& state)
{
    for (auto _ : state) {
        TReferenceIDs store(true);
        Fill(*store.List(asFunction));
        benchmark::DoNotOptimize(store.List(asFunction)->Count());
    }
}
BENCHMARK(BM_FillStore)->Unit(benchmark::kMillisecond);

// Merging every text into a store that grows meanwhile: a lookup and an append per text.
void BM_MergeIntoGrowingStore(benchmark::State& state)
{
    for (auto _ : state) {
        TReferenceIDs store(true);
        TReferenceIDList* list = store.List(asFunction);
        // The texts are all distinct and the store starts empty, so no merge finds its text
        // already there.
        for (const QString& id : IDs())
            benchmark::DoNotOptimize(list->MergeStrReferenceID(id, QString()));
    }
}
BENCHMARK(BM_MergeIntoGrowingStore)->Unit(benchmark::kMillisecond);

void BM_LookupByText(benchmark::State& state)
{
    TReferenceIDs store(true);
    TReferenceIDList* list = store.List(asFunction);
    Fill(*list);
    list->TextFindReferenceID(IDs().first()); // the index is built once
    // The keys are shuffled again with another seed, so that the lookups do not follow the order
    // in which the texts were added.
    std::vector<QString> keys(IDs().begin(), IDs().end());
    std::mt19937 random(2);
    std::shuffle(keys.begin(), keys.end(), random);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(list->TextFindReferenceID(keys[i]));
        if (++i == keys.size())
            i = 0;
    }
    // Adds a rate of lookups per second to the time of a single one.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LookupByText);

void BM_LookupByTextMiss(benchmark::State& state)
{
    TReferenceIDs store(true);
    TReferenceIDList* list = store.List(asFunction);
    Fill(*list);
    // Device numbers end at 98900, so this text cannot be in the list, yet it begins like stored
    // ones such as =P1=G1K100.
    const QString missing = QStringLiteral("=P1=G1K999999");
    for (auto _ : state)
        benchmark::DoNotOptimize(list->TextFindReferenceID(missing));
}
BENCHMARK(BM_LookupByTextMiss);

// The 1-based index a project file stores for every object's designation.
void BM_IndexOfObject(benchmark::State& state)
{
    TReferenceIDs store(true);
    TReferenceIDList* list = store.List(asFunction);
    Fill(*list);
    std::mt19937 random(3);
    // The random position is drawn inside the timed loop. It stays within 0 to 99,999, which
    // requires the list to be filled completely.
    for (auto _ : state)
        benchmark::DoNotOptimize(
            list->ReferenceIDToIndex(list->ReferenceIDs(int(random() % StoreSize))));
}
BENCHMARK(BM_IndexOfObject);

// The first lookup after a change indexes the whole list.
void BM_FirstLookupAfterRename(benchmark::State& state)
{
    TReferenceIDs store(true);
    TReferenceIDList* list = store.List(asFunction);
    Fill(*list);
    TReferenceID* renamed = list->ReferenceIDs(0);
    int n = 0;
    for (auto _ : state) {
        // The counter gives a new text on each pass, so every rename is a real change and the
        // lookup after it meets a changed list.
        renamed->SetID(QStringLiteral("=Renamed%1").arg(++n));
        benchmark::DoNotOptimize(list->TextFindReferenceID(IDs().last()));
    }
}
BENCHMARK(BM_FirstLookupAfterRename)->Unit(benchmark::kMillisecond);

void BM_Sort(benchmark::State& state)
{
    TReferenceIDs store(true);
    TReferenceIDList* list = store.List(asFunction);
    Fill(*list);
    std::mt19937 random(4);
    for (auto _ : state) {
        state.PauseTiming();
        // Shuffles the entries in place through the list's own array. It is repeated untimed
        // before each sort, as later passes would otherwise sort a list already in order.
        std::shuffle(list->List(), list->List() + list->Count(), random);
        state.ResumeTiming();
        list->Sort(false, false);
    }
}
BENCHMARK(BM_Sort)->Unit(benchmark::kMillisecond);

// No store is needed: the test is static and compares two texts under the given syntax.
void BM_ParentTest(benchmark::State& state)
{
    const TRefIDSyntax syntax;
    const QStringList& ids = IDs();
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            TReferenceIDList::StrIsChild(ids[i % 1000], ids[(i * 7919) % StoreSize], syntax));
        ++i;
    }
}
BENCHMARK(BM_ParentTest);

void BM_Structure(benchmark::State& state)
{
    TReferenceIDs store(true);
    TReferenceIDList* list = store.List(asFunction);
    Fill(*list);
    // Sorted once beforehand, so the loop times the building of the tree alone, not the sorting.
    list->Sort(false, false);
    for (auto _ : state) {
        // The caller owns the returned tree; the pointer frees it at the end of each pass, within
        // the timing.
        std::unique_ptr<TRefIDChildList> tree(list->GetStructure());
        benchmark::DoNotOptimize(tree->Count());
    }
}
BENCHMARK(BM_Structure)->Unit(benchmark::kMillisecond);

// One iteration asks for the parents of all 100,000 designations, so the time shown is for the
// whole list and not for one call. The list is not sorted first, unlike in BM_Structure.
void BM_ParentsOfEveryDesignation(benchmark::State& state)
{
    TReferenceIDs store(true);
    TReferenceIDList* list = store.List(asFunction);
    Fill(*list);
    for (auto _ : state)
        for (int i = 0; i < list->Count(); ++i)
            benchmark::DoNotOptimize(list->GetParentReferenceIDs(list->ReferenceIDs(i)));
}
BENCHMARK(BM_ParentsOfEveryDesignation)->Unit(benchmark::kMillisecond);

} // namespace
