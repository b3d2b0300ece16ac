// The DXF import's per-entity arithmetic: 1,000,000 points through the model-to-eye matrix and
// into host units, 100,000 multi-line texts of 60 characters cleaned, 100,000 block lookups
// among 5,000 blocks, and the traits applied to 20,000 host lines in the main window's process.

#include "BenchDxfHost.h"

#include "plugins/dxfimport/core/DrawableTraits.h"
#include "plugins/dxfimport/core/KvnContext.h"
#include "plugins/dxfimport/core/KvnUnits.h"
#include "plugins/dxfimport/core/MTextFormat.h"

#include "libraries/automation/abi/AllSafe.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace dxfimport;

// Every benchmark here builds its input before the timed loop, so only the loop body is measured,
// and passes its result to DoNotOptimize or to host objects so the work cannot be dropped. The
// first three run on plain data in memory: a matrix, strings and a registry. The last needs the
// host's drawing and reaches it through the automation interfaces. Items processed are iterations
// times input size, so the reported rate is per point, text, lookup or line.
void BM_PointsToHostUnits(benchmark::State& AState)
{
    TOdGiViewport Viewport;
    TViewTransformations T;
    T.Offset = {-100, -50, 0};
    T.Scale = 0.5;
    T.Rotation = 0.1;
    Viewport.AddTransformations(T);
    std::vector<TOdPoint3D> Points(1000000);
    for (std::size_t I = 0; I < Points.size(); ++I)
        Points[I] = {double(I % 1000) * 0.37, double(I / 1000) * 0.41, 0};
    for (auto _ : AState) {
        // Fetched once per pass, so the cost of building the matrix is spread over the million
        // points.
        IOdGeMatrix3D M;
        Viewport.GetModelToEyeTransform(M);
        int64_t Sum = 0;
        for (const TOdPoint3D& P : Points)
            Sum += TKvnUnits::ConvertPoint3D(M->Transform(P)).X;
        benchmark::DoNotOptimize(Sum);
    }
    AState.SetItemsProcessed(int64_t(AState.iterations()) * int64_t(Points.size()));
}
BENCHMARK(BM_PointsToHostUnits)->Unit(benchmark::kMillisecond);

void BM_MTextCodes(benchmark::State& AState)
{
    // 60 characters: font, height, underline and a paragraph end.
    const String Text = QStringLiteral("{\\fArial|b1|i0;\\H2.5x;Motor \\LM1\\l 400V\\PPump 7,5kW}");
    std::vector<String> Texts(100000);
    for (std::size_t I = 0; I < Texts.size(); ++I)
        Texts[I] = Text.left(60 - int(I % 3)) + QString::number(I % 10);
    for (auto _ : AState) {
        // One F and one Plain serve all texts of a pass, so Plain's size has to be read before the
        // next call reuses it.
        TMTextFormatting F;
        String Plain;
        std::size_t Length = 0;
        for (const String& T : Texts) {
            ParseMTextFormatting(T, F, Plain);
            Length += std::size_t(Plain.size());
        }
        benchmark::DoNotOptimize(Length);
    }
    AState.SetItemsProcessed(int64_t(AState.iterations()) * int64_t(Texts.size()));
}
BENCHMARK(BM_MTextCodes)->Unit(benchmark::kMillisecond);

void BM_RegistryLookups(benchmark::State& AState)
{
    TLoadedBlocks Registry;
    for (int I = 0; I < 5000; ++I)
        Registry.Add({}, QStringLiteral("Block_%1").arg(I), std::make_unique<TLoadedBlockInfo>(),
                     nullptr);
    std::vector<String> Wanted(100000);
    for (std::size_t I = 0; I < Wanted.size(); ++I)
        Wanted[I] = (I % 2 ? QStringLiteral("BLOCK_%1") : QStringLiteral("Block_%1"))
                        .arg((I * 7919) % 5000);
    for (auto _ : AState) {
        // Counts non-null results; a name in capitals adds to it only where the lookup matches it
        // to the Block_ spelling.
        int Found = 0;
        for (const String& W : Wanted)
            Found += Registry.GetInfoFromBlockName(W) != nullptr;
        benchmark::DoNotOptimize(Found);
    }
    AState.SetItemsProcessed(int64_t(AState.iterations()) * int64_t(Wanted.size()));
}
BENCHMARK(BM_RegistryLookups)->Unit(benchmark::kMillisecond);

void BM_TraitsOnHostLines(benchmark::State& AState)
{
    const auto Drawing = BenchDxfHostDrawing();
    const auto Page = kvn::safe::IKvnPages(kvn::safe::IKvnDrawing(Drawing).Get_Pages()).Get_Item(0);
    const kvn::safe::IKvnLines Lines(
        kvn::safe::IKvnFigure(Page.Query<kvn::IKvnFigure>()).Get_Lines());
    // Holding the line pointers keeps collection lookups out of the timed loop.
    std::vector<kvn::KvnPtr<kvn::IKvnLine>> Made;
    for (int I = 0; I < 20000; ++I) {
        const kvn::safe::IKvnLine L(Lines.Add());
        L.AddPoint(I * 100, 0, 0);
        L.AddPoint(I * 100, 5000, 0);
        Made.push_back(L.Ptr());
    }
    TGiContext Context;
    // A reference into Context, filled once; from the second pass on, the lines are given the
    // values they already received.
    TKvnObjectTraits& T = Context.DrawableTraits().KvnObjectTraits();
    T.LayerName = QStringLiteral("#Index12");
    T.LineStyle = 1;
    T.Color = 0x0000FF;
    T.PenWidth = 250;
    for (auto _ : AState)
        for (const auto& L : Made)
            T.ApplyAttributes(L, Drawing);
    AState.SetItemsProcessed(int64_t(AState.iterations()) * int64_t(Made.size()));
}
BENCHMARK(BM_TraitsOnHostLines)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
