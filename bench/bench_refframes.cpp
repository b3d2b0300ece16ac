// Reference frames: the designation at a point of a page with 200 frames (a 20 x 10 grid of
// frames, every fourth one holding a nested inner frame), asked at random points.
#include "designations/ReferenceIDs.h"
#include "document/PageRefFrameHandler.h"
#include "document/RefFrame.h"
#include "model/Lines.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

// The rectangle takes its sides as top, left, bottom, right, unlike the order of the parameters
// here.
TRefFrame* BenchFrame(Integer Left, Integer Bottom, Integer Right, Integer Top)
{
    TRefFrame* F = NewRefFrameRectangle(TLongRect{Top, Left, Bottom, Right}, clBlack);
    auto* N = new TNameText(ot_RefFrame, "", 0, 25, 0, to_LB, clBlack, {});
    N->InitReferenceID();
    F->SetName(N);
    return F;
}

void BM_GetPosRefID(benchmark::State& state)
{
    TLines Lines(1);
    int Made = 0;
    // Made counts outer and inner frames together. An inner one follows whenever the count reaches
    // a multiple of 4, so frames 5, 9, 13 and so on are nested: 49 inner and 151 outer frames, the
    // last of them in the eighth row.
    for (int Row = 0; Row < 10 && Made < 200; ++Row)
        for (int Col = 0; Col < 20 && Made < 200; ++Col) {
            const Integer L = Col * 20000, B = Row * 28000;
            // Cells are 20000 x 28000 but frames 19000 x 27000, so some points fall into the gaps.
            Lines.Add(BenchFrame(L, B, L + 19000, B + 27000));
            ++Made;
            if (Made % 4 == 0 && Made < 200) {
                Lines.Add(BenchFrame(L + 2000, B + 2000, L + 10000, B + 12000));
                ++Made;
            }
        }
    TObjectRefID PageRef(nullptr, false);
    TRefFrameHandler Handler;
    // The frames are collected once, before the loop, so only the lookups are timed.
    Handler.GetReferenceIDs(&PageRef, &Lines);
    // A fixed seed and points drawn in advance keep the generator's cost out of the loop.
    std::mt19937 Random(7);
    std::uniform_int_distribution<Integer> X(0, 400000), Y(0, 280000);
    std::vector<T3DLongPoint> Points(10000);
    for (T3DLongPoint& P : Points)
        P = {X(Random), Y(Random), 0};
    std::size_t I = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Handler.GetPosRefID(Points[I], nullptr));
        I = (I + 1) % Points.size();
    }
    state.counters["frames"] = double(Handler.CurPageRefFrames().size());
}
BENCHMARK(BM_GetPosRefID)->Unit(benchmark::kMicrosecond);

} // namespace
