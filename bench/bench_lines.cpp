// Lines of a big page: building 50,000 wires of four points, joining their coincident ends, and
// finding lines under the cursor at random positions.

#include "model/Lines.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

namespace {

// A lattice of wires between the nodes of a 5 mm grid, each with a jog in the middle: four
// points, the ends on nodes, so that up to four ends meet at a node.
TLines* BuildPage(int ACount)
{
    auto* Lines = new TLines(ACount);
    const int Side = int(std::ceil(std::sqrt(ACount / 2.0))) + 1;
    constexpr Integer Step = 5000;
    for (int K = 0; K < ACount; ++K) {
        const int Node = K / 2;
        const Integer X = (Node % Side) * Step, Y = (Node / Side) * Step;
        auto* L = new TGdrLine(4, ls_Solid, 250, 0, 0);
        L->SetElectrical(true);
        if (K % 2 == 0) {
            L->AddLinePoint({X, Y, 0});
            L->AddLinePoint({X + 2000, Y, 0});
            L->AddLinePoint({X + 2000, Y + 1000, 0});
            L->AddLinePoint({X + Step, Y, 0});
        } else {
            L->AddLinePoint({X, Y, 0});
            L->AddLinePoint({X, Y + 2000, 0});
            L->AddLinePoint({X + 1000, Y + 2000, 0});
            L->AddLinePoint({X, Y + Step, 0});
        }
        Lines->InsertLine(L);
    }
    return Lines;
}

void BM_BuildPage(benchmark::State& state)
{
    for (auto _ : state) {
        std::unique_ptr<TLines> Lines(BuildPage(int(state.range(0))));
        benchmark::DoNotOptimize(Lines.get());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildPage)->Arg(50000)->Unit(benchmark::kMillisecond);

// The join pass over the page: CompareAndJoinPoints for the ends that meet.
void BM_JoinCoincidentLineEnds(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<TLines> Lines(BuildPage(int(state.range(0))));
        TJoins* Joins = nullptr;
        state.ResumeTiming();
        Lines->JoinCoincidentLineEnds(Joins);
        state.PauseTiming();
        benchmark::DoNotOptimize(Joins);
        delete Joins;
        Lines.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_JoinCoincidentLineEnds)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// For comparison: every pair of lines, as a page rebuild without the sorted pass would do.
void BM_JoinEveryPair(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<TLines> Lines(BuildPage(int(state.range(0))));
        TJoins* Joins = nullptr;
        state.ResumeTiming();
        for (int I = 0; I < Lines->Count(); ++I) {
            TGdrLine* LI = Lines->Line(I);
            for (int J = I + 1; J < Lines->Count(); ++J) {
                TGdrLine* LJ = Lines->Line(J);
                for (TJoinPoint* PJ : {LJ->FirstPoint(), LJ->LastPoint()})
                    for (TJoinPoint* PI : {LI->FirstPoint(), LI->LastPoint()})
                        CompareAndJoinPoints(PJ, PI, 0, 0, LJ, LI, Lines.get(), Joins);
            }
        }
        state.PauseTiming();
        delete Joins;
        Lines.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_JoinEveryPair)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The line under the cursor at 10,000 random positions of the page, with a 2.5 mm catch square.
enum class TSearchKind {
    Grid,       // the grid is built once and kept
    Walk,       // every search is the first after a change: the list is walked
    AfterChange // a change, a first search (walk) and a second one (the grid is rebuilt)
};

void Search(benchmark::State& state, TSearchKind AKind)
{
    std::unique_ptr<TLines> Lines(BuildPage(int(state.range(0))));
    TJoins* Joins = nullptr;
    Lines->JoinCoincidentLineEnds(Joins);
    TLongBox Box{0, 0, 0, 0, 0, 0};
    Lines->LinesLongBox(Box);
    std::mt19937 Random(11);
    std::uniform_int_distribution<Integer> X(Box.Xlo, Box.Xhi), Y(Box.Ylo, Box.Yhi);
    std::vector<T3DLongPoint> Positions(10000);
    for (T3DLongPoint& P : Positions)
        P = {X(Random), Y(Random), 0};
    const TSnap Snap{d_XY, 2500, false, {}};
    double Found = 0, Searches = 0;
    auto Find = [&](T3DLongPoint P) {
        TJoinPoint* Hit = nullptr;
        bool Start = false, PointHit = false;
        Integer FindLay = -1;
        if (AKind != TSearchKind::Grid)
            NoteGeometryChanged(); // the first search after a change walks the list
        for (int K = AKind == TSearchKind::AfterChange ? 2 : 1; K > 0; --K) {
            T3DLongPoint At = P;
            Searches += 1;
            if (Lines->PosFindLineAndPoint(At, false, 0, Snap, Snap, 1, fm_All, Hit, Start,
                                           PointHit, FindLay, 0))
                Found += 1;
        }
    };
    Find(Positions[0]);
    Find(Positions[0]);
    for (auto _ : state)
        for (const T3DLongPoint& P : Positions)
            Find(P);
    state.counters["per position"] =
        benchmark::Counter(double(state.iterations()) * double(Positions.size()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["hits"] = Found / Searches;
    delete Joins;
}

void BM_PosFindLineAndPoint(benchmark::State& state)
{
    Search(state, TSearchKind::Grid);
}
BENCHMARK(BM_PosFindLineAndPoint)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_PosFindLineAndPointWalk(benchmark::State& state)
{
    Search(state, TSearchKind::Walk);
}
BENCHMARK(BM_PosFindLineAndPointWalk)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PosFindLineAndPointAfterChange(benchmark::State& state)
{
    Search(state, TSearchKind::AfterChange);
}
BENCHMARK(BM_PosFindLineAndPointAfterChange)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
