// Object lists and join groups of the drawing model: sorting and searching a list of points,
// building the join groups of many line ends.

#include "model/Joins.h"
#include "model/ObjectLists.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

// n points at random positions, owned here; the lists only borrow them.
struct TPoints {
    explicit TPoints(int ACount)
    {
        std::mt19937 random(42);
        std::uniform_int_distribution<Integer> coordinate(-1000000, 1000000);
        FPoints.reserve(std::size_t(ACount));
        for (int i = 0; i < ACount; ++i)
            FPoints.push_back(std::make_unique<TJoinPoint>(
                T3DLongPoint{coordinate(random), coordinate(random), 0}, 0));
    }
    // A list of the points in creation order.
    TBorrowedList<TObjectList> List() const
    {
        TBorrowedList<TObjectList> list(new TObjectList(int(FPoints.size())));
        for (const auto& point : FPoints)
            list->Add(point.get());
        return list;
    }

    std::vector<std::unique_ptr<TJoinPoint>> FPoints;
};

void BM_ObjectListSort(benchmark::State& state)
{
    const TPoints points(int(state.range(0)));
    auto list = points.List();
    std::vector<void*> unsorted(list->List(), list->List() + list->Count());
    list->SetOnSort(&TObjectList::SortLeftLo);
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(list->List(), unsorted.data(), unsorted.size() * sizeof(void*));
        state.ResumeTiming();
        list->Sort();
        benchmark::DoNotOptimize(list->List());
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ObjectListSort)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

// SortFind in a sorted list of 1,000,000 points, for probes at random positions.
void BM_ObjectListSortFind(benchmark::State& state)
{
    const TPoints points(1000000);
    auto list = points.List();
    list->SetOnSort(&TObjectList::SortLeftLo);
    list->SetSorted(true);
    const TPoints probes(4096);
    std::size_t next = 0;
    int found = 0;
    for (auto _ : state) {
        int index = 0;
        found += list->SortFind(probes.FPoints[next++ & 4095].get(), index);
        benchmark::DoNotOptimize(index);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ObjectListSortFind);

// Adding 1,000,000 points one by one to a list kept sorted.
void BM_ObjectListSortedAdd(benchmark::State& state)
{
    const TPoints points(int(state.range(0)));
    for (auto _ : state) {
        TBorrowedList<TObjectList> list(new TObjectList(int(state.range(0))));
        list->SetOnSort(&TObjectList::SortX);
        list->SetSorted(true);
        for (const auto& point : points.FPoints)
            list->Add(point.get());
        benchmark::DoNotOptimize(list->List());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ObjectListSortedAdd)->Arg(100000)->Unit(benchmark::kMillisecond);

// 100,000 line ends at one spot, joined as lines are placed: one group of them all.
void BM_JoinGroupsOneSpot(benchmark::State& state)
{
    const int count = 100000;
    std::vector<std::unique_ptr<TJoinPoint>> ends;
    for (int i = 0; i < count; ++i)
        ends.push_back(
            std::make_unique<TJoinPoint>(T3DLongPoint{5, 5, 0}, i % 7 == 0 ? sp_JumperLink : 0));
    for (auto _ : state) {
        TJoins joins;
        joins.CreateAndConnectPoint(ends[0].get());
        TJoin* join = ends[0]->JointTo();
        for (int i = 1; i < count; ++i)
            join->ConnectPoint(ends[std::size_t(i)].get());
        benchmark::DoNotOptimize(join->Count());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_JoinGroupsOneSpot)->Unit(benchmark::kMillisecond);

// 100,000 coincident line ends, two to four at each spot, joined as the file reader does
// (group numbers, then Pack), and joined again as lines are placed.
void BM_JoinGroupsFromFile(benchmark::State& state)
{
    const int count = 100000;
    std::mt19937 random(7);
    std::vector<std::unique_ptr<TJoinPoint>> ends;
    std::vector<int> numbers;
    int group = 0;
    while (int(ends.size()) < count) {
        ++group;
        const int members = 2 + int(random() % 3);
        for (int m = 0; m < members && int(ends.size()) < count; ++m) {
            ends.push_back(std::make_unique<TJoinPoint>(T3DLongPoint{group, 0, 0}, 0));
            numbers.push_back(group);
        }
    }
    for (auto _ : state) {
        TJoins joins;
        for (std::size_t i = 0; i < ends.size(); ++i)
            joins.IndexToJoin(ends[i].get(), numbers[i]);
        joins.Pack();
        benchmark::DoNotOptimize(joins.Count());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_JoinGroupsFromFile)->Unit(benchmark::kMillisecond);

} // namespace
