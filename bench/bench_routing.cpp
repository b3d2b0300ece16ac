// Routing: a route must arrive within a frame while the mouse moves. Pages are generated: symbols
// scattered on a lattice-aligned page, trays as box lines, routed lines for the router output.

#include "routing/RouteGrid.h"
#include "routing/RouterOutput.h"
#include "routing/TestRoutePage.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <random>

namespace {

// Symbols of 4 x 4 mm on a page of AWidth x AHeight mm, kept off a free margin around the two
// route ends at the left and right middle, and a closed ring of walls in the middle of the page
// (an end inside it can be reached by no route: the fallback).
TTestRoutePage ScatteredPage(int AWidthMm, int AHeightMm, int ASymbols, unsigned ASeed)
{
    TTestRoutePage P;
    std::mt19937 Rng(ASeed);
    std::uniform_int_distribution<int> X(20, AWidthMm - 60), Y(0, AHeightMm - 4);
    // Objects come in groups of 25 within 40 x 25 mm, as components with their texts and
    // wiring do: a third symbols, a third texts, a third drawn line pieces (which routes may
    // cross).
    std::uniform_int_distribution<int> DX(0, 36), DY(0, 22);
    Integer GX = 0, GY = 0;
    for (int I = 0; I < ASymbols; ++I) {
        if (I % 25 == 0) {
            GX = X(Rng) * 1000;
            GY = std::min(Y(Rng), AHeightMm - 26) * 1000;
        }
        const Integer L = GX + DX(Rng) * 1000, B = GY + DY(Rng) * 1000;
        if (I % 3 == 0) {
            P.AddSymbol({L, B + 3000, L + 3000, B});
        } else if (I % 3 == 1) {
            P.Texts.push_back({QStringLiteral("-K1"), {L, B + 1500, L + 3000, B}});
        } else {
            const Integer Len = (I % 2 + 1) * 2500;
            P.AddLine(I % 2 ? std::vector<TKvnPoint3D>{{L, B, 0}, {L + Len, B, 0}}
                            : std::vector<TKvnPoint3D>{{L, B, 0}, {L, B + Len, 0}});
        }
    }
    const Integer CX = AWidthMm / 2 * 1000, CY = AHeightMm / 2 * 1000;
    P.AddSymbol({CX - 30000, CY + 30000, CX + 30000, CY + 26000});
    P.AddSymbol({CX - 30000, CY - 26000, CX + 30000, CY - 30000});
    P.AddSymbol({CX - 30000, CY + 30000, CX - 26000, CY - 30000});
    P.AddSymbol({CX + 26000, CY + 30000, CX + 30000, CY - 30000});
    return P;
}

// Routes of one page sorted by the shape that made them.
struct TRouteCase {
    const TTestRoutePage Page;
    TRouteGrid Grid;
    DimensionArray Obstacles;
    TRouteOptions Options = PointToPointRouteOptions(1);
    std::vector<std::array<Integer, 4>> UpToFour, Five, SixOrSeven, Fallback;

    TRouteCase(int AWidthMm, int AHeightMm, int ASymbols)
        : Page(ScatteredPage(AWidthMm, AHeightMm, ASymbols, 7))
    {
        Obstacles = Grid.CollectRouteObstacles(Page, nullptr, true, true, true, true, true);
        std::mt19937 Rng(11);
        std::uniform_int_distribution<int> X(1, AWidthMm / 5 - 1), Y(1, AHeightMm / 5 - 1);
        // Ends where the user would click: off every obstacle and its margin.
        auto Free = [this](Integer AX, Integer AY) {
            return std::none_of(Obstacles.begin(), Obstacles.end(), [&](const TDimensionArray& D) {
                return D.ThisRect.Left - 2500 <= AX && AX <= D.ThisRect.Right + 2500 &&
                       D.ThisRect.Top - 2500 <= AY && AY <= D.ThisRect.Bottom + 2500;
            });
        };
        for (int I = 0; I < 400; ++I) {
            std::array<Integer, 4> E;
            do {
                E = {X(Rng) * 5000, Y(Rng) * 5000, X(Rng) * 5000, Y(Rng) * 5000};
            } while (!Free(E[0], E[1]) || !Free(E[2], E[3]));
            Grid.FindRoutePath(Obstacles, E[0], E[1], 0, E[2], E[3], 0, Options);
            const int Shape = Grid.LastShape();
            (Shape == 0   ? Fallback
             : Shape <= 4 ? UpToFour
             : Shape == 5 ? Five
                          : SixOrSeven)
                .push_back(E);
        }
        Fallback.push_back({5000, 5000, AWidthMm / 2 * 1000, AHeightMm / 2 * 1000});
    }
};

TRouteCase& Case(int AWhich)
{
    static TRouteCase A3(420, 297, 1000), A0(1189, 841, 10000), Stress(10000, 10000, 10000);
    return AWhich == 0 ? A3 : AWhich == 1 ? A0 : Stress;
}

void RouteShapes(benchmark::State& S)
{
    TRouteCase& C = Case(int(S.range(0)));
    const auto& List = S.range(1) == 0   ? C.UpToFour
                       : S.range(1) == 1 ? C.Five
                       : S.range(1) == 2 ? C.SixOrSeven
                                         : C.Fallback;
    if (List.empty()) {
        S.SkipWithError("no route of this shape on the page");
        return;
    }
    size_t I = 0;
    for (auto _ : S) {
        const auto& E = List[I++ % List.size()];
        benchmark::DoNotOptimize(
            C.Grid.FindRoutePath(C.Obstacles, E[0], E[1], 0, E[2], E[3], 0, C.Options).size());
    }
    S.counters["routes"] = double(List.size());
}
// Page (0 A3, 1 A0, 2 stress) x shape (0 three or four points, 1 five, 2 six or seven,
// 3 fallback).
BENCHMARK(RouteShapes)
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3}})
    ->ArgNames({"page", "shape"})
    ->Unit(benchmark::kMillisecond);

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
