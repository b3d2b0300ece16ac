// Routing: a route must arrive within a frame while the mouse moves. Pages are generated: symbols
// scattered on a lattice-aligned page, trays as box lines, routed lines for the router output.

#include "routing/RouteGrid.h"
#include "routing/RouterOutput.h"
#include "routing/TestRoutePage.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

namespace {

// Symbols of 4 x 4 mm on a page of AWidth x AHeight mm, kept off a free margin around the two
// route ends at the left and right middle.
TTestRoutePage ScatteredPage(int AWidthMm, int AHeightMm, int ASymbols, unsigned ASeed)
{
    TTestRoutePage P;
    std::mt19937 Rng(ASeed);
    std::uniform_int_distribution<int> X(20, AWidthMm - 20), Y(0, AHeightMm - 4);
    for (int I = 0; I < ASymbols; ++I) {
        const Integer L = X(Rng) * 1000, B = Y(Rng) * 1000;
        P.AddSymbol({L, B + 4000, L + 4000, B});
    }
    return P;
}

void RouteOnPage(benchmark::State& S, int AWidthMm, int AHeightMm, int ASymbols)
{
    const TTestRoutePage P = ScatteredPage(AWidthMm, AHeightMm, ASymbols, 7);
    TRouteGrid G;
    const DimensionArray D = G.CollectRouteObstacles(P, nullptr, true, true, true, true, true);
    const TRouteOptions O = PointToPointRouteOptions(1);
    std::mt19937 Rng(11);
    std::uniform_int_distribution<int> Y(1, AHeightMm / 5 - 1);
    size_t Points = 0, Routes = 0;
    for (auto _ : S) {
        const TReturnArray R =
            G.FindRoutePath(D, 5000, Y(Rng) * 5000, 0, (AWidthMm - 5) * 1000, Y(Rng) * 5000, 0, O);
        Points += R.size();
        ++Routes;
        benchmark::DoNotOptimize(R.data());
    }
    S.counters["points"] = double(Points) / double(std::max<size_t>(Routes, 1));
    S.counters["lattice"] = double(G.GridNodeCount());
}

void BM_RouteA3(benchmark::State& S)
{
    RouteOnPage(S, 420, 297, 1000);
}
BENCHMARK(BM_RouteA3)->Unit(benchmark::kMillisecond);

void BM_RouteA0(benchmark::State& S)
{
    RouteOnPage(S, 1189, 841, 10000);
}
BENCHMARK(BM_RouteA0)->Unit(benchmark::kMillisecond);

void BM_RouteStress(benchmark::State& S)
{
    RouteOnPage(S, 10000, 10000, 10000);
}
BENCHMARK(BM_RouteStress)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_CollectObstacles(benchmark::State& S)
{
    const TTestRoutePage P = ScatteredPage(1189, 841, 10000, 3);
    TRouteGrid G;
    for (auto _ : S)
        benchmark::DoNotOptimize(
            G.CollectRouteObstacles(P, nullptr, true, true, true, true, true).size());
}
BENCHMARK(BM_CollectObstacles)->Unit(benchmark::kMillisecond);

// A grid of trays, over 20,000 network nodes at 5 mm.
TTestRoutePage TrayPage()
{
    TTestRoutePage P;
    P.GrpSnap = 5000;
    for (int I = 0; I <= 25; ++I) {
        P.AddLine({{0, I * 50000, 0}, {3000000, I * 50000, 0}}, ls_EmptyBox, true, 20000);
        P.AddLine({{I * 120000, 0, 0}, {I * 120000, 1250000, 0}}, ls_EmptyBox, true, 20000);
    }
    return P;
}

void BM_InitTrayNetwork(benchmark::State& S)
{
    const TTestRoutePage P = TrayPage();
    TRouteGrid G;
    for (auto _ : S) {
        G.InitRouteGridFromPage(P);
        benchmark::DoNotOptimize(G.TrayNodes().size());
    }
    S.counters["nodes"] = double(G.TrayNodes().size());
}
BENCHMARK(BM_InitTrayNetwork)->Unit(benchmark::kMillisecond);

void BM_TrayRoute(benchmark::State& S)
{
    const TTestRoutePage P = TrayPage();
    TRouteGrid G;
    G.InitRouteGridFromPage(P);
    const DimensionArray D = G.CollectRouteObstacles(P, nullptr, true, true, true, true, true);
    const TRouteOptions O = PointToPointRouteOptions(1);
    for (auto _ : S)
        benchmark::DoNotOptimize(G.FindRoutePath(D, 3000, 3000, 0, 2997000, 1247000, 0, O).size());
}
BENCHMARK(BM_TrayRoute)->Unit(benchmark::kMillisecond);

// 2,000 routed lines and 20 trays of 50 segments.
TTestRoutePage OutputPage()
{
    TTestRoutePage P;
    for (int T = 0; T < 20; ++T) {
        std::vector<TKvnPoint3D> Points;
        for (int K = 0; K <= 50; ++K)
            Points.push_back({K * 20000, T * 50000 + (K % 2) * 0, 0});
        P.AddLine(std::move(Points), ls_EmptyBox, true, 60000);
    }
    for (int I = 0; I < 2000; ++I) {
        const Integer Y = (I % 20) * 50000;
        const int L = P.AddLine(
            {{0, Y, 0}, {(I % 50 + 1) * 20000, Y, 0}, {(I % 50 + 1) * 20000, Y + 20000, 0}});
        P.Lines[size_t(L)].InternalId = RoutedLineMark | (I % 3 == 0 ? RoutedCableCoreBit : 0);
        P.Lines[size_t(L)].HasTexts = true;
        P.Lines[size_t(L)].Name = QStringLiteral("(cable W%1:%2) a (to) b").arg(I / 7).arg(I % 7);
        P.Lines[size_t(L)].Article = QStringLiteral("ART%1").arg(I % 5);
    }
    return P;
}

void BM_PrepareOutput(benchmark::State& S)
{
    QTemporaryDir Dir;
    for (auto _ : S) {
        TTestRoutePage P = OutputPage();
        TRouterOutputTables T(P, 2, false);
        benchmark::DoNotOptimize(T.PrepareOutput(Dir.path()));
    }
}
BENCHMARK(BM_PrepareOutput)->Unit(benchmark::kMillisecond);

void BM_RebuildAfterFieldChange(benchmark::State& S)
{
    QTemporaryDir Dir;
    TTestRoutePage P = OutputPage();
    TRouterOutputTables T(P, 2, false);
    T.PrepareOutput(Dir.path());
    for (auto _ : S) {
        T.Fields().DefaultWireAddOnLength = QStringLiteral("12");
        T.DefaultWireAddOnLengthChanged();
    }
}
BENCHMARK(BM_RebuildAfterFieldChange)->Unit(benchmark::kMillisecond);

} // namespace
