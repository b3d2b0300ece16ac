// The layout router: the grid router alone, 500 links among 2,000 obstacle segments of a
// 1,200 × 800 mm page, every coordinate on a 2.5 mm raster, each link on a router of its own as
// the placement routes them, on one thread and side by side (target 2 s); in process, the reading
// of a generated 1,000-page project into the point table (2 s), and one evaluation of a layout page
// with 20 symbols, 150 links and 400 obstacle segments, all routed and as a mutation of the
// genetic search leaves it (150 ms), and its Update (1 s).
#include "BenchProgramInProcess.h"

#include "libraries/automation/abi/AllSafe.h"
#include "platform/graphics/BandPool.h"
#include "plugins/router/core/GridRouter.h"
#include "plugins/router/core/PlacementGraphics.h"
#include "plugins/router/core/PointMap.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <random>

namespace {

using namespace RRouter;

constexpr Integer Raster = 2500;
constexpr Integer PageWidth = 1200000;
constexpr Integer PageHeight = 800000;

struct TPageLinks {
    TRouterLinks Links;
    TObstacles Obstacles;
};

TPageLinks MakePage(int links, int segments)
{
    std::mt19937 random(31);
    const auto onRaster = [&random](Integer extent) {
        return Integer(std::uniform_int_distribution<Integer>(0, extent / Raster)(random)) * Raster;
    };
    TPageLinks page;
    // Axis-parallel segments of 5 to 50 mm, widened by 3.5 mm on each side (2 rasters + 1 mm
    // would leave the raster, so 2 rasters).
    for (int k = 0; k < segments; ++k) {
        const Integer x = onRaster(PageWidth);
        const Integer y = onRaster(PageHeight);
        const Integer length = std::uniform_int_distribution<Integer>(2, 20)(random) * Raster;
        const bool horizontal = k % 2 == 0;
        const Integer half = 2 * Raster;
        TObstacle o;
        o.Rct = horizontal ? TRct{x, y - half, x + length, y + half}
                           : TRct{x - half, y, x + half, y + length};
        page.Obstacles.push_back(o);
    }
    // Pins stand outside the obstacles, as on a page.
    const auto free = [&page](Integer x, Integer y) {
        for (const TObstacle& o : page.Obstacles) {
            if (x > o.Rct.x0 && x < o.Rct.x1 && y > o.Rct.y0 && y < o.Rct.y1)
                return false;
        }
        return true;
    };
    const auto pin = [&] {
        for (;;) {
            const TPnt p{onRaster(PageWidth), onRaster(PageHeight)};
            if (free(p.x, p.y))
                return p;
        }
    };
    for (int k = 0; k < links; ++k) {
        const TPnt a = pin();
        const TPnt b = pin();
        TRouterLink link;
        link.Vct = {a.x, a.y, b.x, b.y};
        page.Links.push_back(link);
    }
    return page;
}

// Argument: 1 one thread, 0 the router's pool (a thread per core), as the placement routes its
// wires.
void BM_GridRouterPage(benchmark::State& state)
{
    const TPageLinks page = MakePage(500, 2000);
    const std::unique_ptr<TBandPool> pool = state.range(0) == 1 ? nullptr : MakeRouterPool();
    std::vector<std::int64_t> nodes(page.Links.size());
    std::vector<std::int64_t> segments(page.Links.size());
    std::vector<std::uint32_t> hashes(page.Links.size());
    std::vector<char> failed(page.Links.size());
    std::vector<std::int64_t> lengths(page.Links.size());
    for (auto _ : state) {
        RunApart(
            page.Links.size(),
            [&](std::size_t k) {
                segments[k] = 0;
                lengths[k] = 0;
                failed[k] = 0;
                hashes[k] = 2166136261u;
                TCabinetRouter router(
                    {page.Links[k]}, page.Obstacles, {}, false, [&](const TPnt& a, const TPnt& b) {
                        ++segments[k];
                        lengths[k] += std::llabs(std::int64_t(a.x) - b.x) +
                                      std::llabs(std::int64_t(a.y) - b.y);
                        for (const Integer v : {a.x, a.y, b.x, b.y})
                            hashes[k] = (hashes[k] ^ std::uint32_t(v)) * 16777619u;
                    });
                try {
                    router.RouteAll();
                } catch (const EPathNotFound&) {
                    failed[k] = 1;
                }
                nodes[k] = router.NodeCount();
            },
            pool.get());
    }
    state.counters["max_nodes"] = double(*std::max_element(nodes.begin(), nodes.end()));
    state.counters["failed_links"] = double(std::count(failed.begin(), failed.end(), 1));
    state.counters["segments"] = double(std::accumulate(segments.begin(), segments.end(), 0LL));
    // What the search minimises over the routed links (no permissible obstacle here): the
    // length and a bend penalty for every straight run, the first one's included.
    std::int64_t length = 0;
    std::int64_t cost = 0;
    for (std::size_t k = 0; k < page.Links.size(); ++k) {
        if (failed[k])
            continue;
        length += lengths[k];
        cost += lengths[k] + std::int64_t(BendingPenalty) * segments[k];
    }
    state.counters["length_m"] = double(length) / 1e6;
    state.counters["cost_m"] = double(cost) / 1e6;
    // Every segment of every link in link order: the same paths give the same number.
    std::uint32_t paths = 2166136261u;
    for (const std::uint32_t h : hashes)
        paths = (paths ^ h) * 16777619u;
    state.counters["paths"] = double(paths);
    state.counters["threads"] = pool ? pool->Threads() : 1;
}
BENCHMARK(BM_GridRouterPage)->Unit(benchmark::kMillisecond)->Arg(1)->Arg(0);

using namespace kvn;

struct THostBench : TProgramInProcessBench {
    THostBench() : TProgramInProcessBench("bench_router") {}
    KvnPtr<IKvnDocument> NewDocument(const String& name) const
    {
        return safe::IKvnDocuments(safe::IKvnApplication(Application).Get_Documents())
            .Add(String(), name);
    }
    static safe::IKvnPages Pages(const KvnPtr<IKvnDocument>& d)
    {
        return safe::IKvnDrawing(safe::IKvnDocument(d).Get_Drawing()).Get_Pages();
    }
    static void Close(const KvnPtr<IKvnDocument>& d)
    {
        safe::IKvnDocument(d).Set_Saved(true);
        safe::IKvnDocument(d).Close(false, String());
    }
};

String BenchSymbol(const char* file)
{
    return BenchProgramDir() + QStringLiteral("/Symbols/") + QString::fromUtf8(file);
}

TKvnPoint3D PinOf(const safe::IKvnSymbol& s, int index)
{
    std::int32_t x = 0, y = 0, z = 0;
    safe::IKvnStatusPoint(
        KvnPtr<IKvnStatusPoint>(safe::IKvnConnections(s.Get_Connections()).Get_Item(index)))
        .GetXYZ(x, y, z);
    return {x, y, z};
}

safe::IKvnLine AddLine(const safe::IKvnPage& page, std::initializer_list<TKvnPoint3D> points)
{
    const safe::IKvnLine line(safe::IKvnLines(page.Get_Lines()).Add());
    for (const TKvnPoint3D& p : points)
        line.AddPoint(p.X, p.Y, p.Z);
    return line;
}

// 1,000 schematic pages, each with five fuses in a chain of four wires.
void BM_PointMapOf1000Pages(benchmark::State& state)
{
    THostBench& b = BenchFixture<THostBench>();
    const KvnPtr<IKvnDocument> project = b.NewDocument(QStringLiteral("points.PRO"));
    const safe::IKvnPages pages = THostBench::Pages(project);
    while (pages.Get_Count() < 1000)
        pages.Add(0, String());
    const String fuse = BenchSymbol("IEC_FUSE.SYM");
    for (int p = 0; p < 1000; ++p) {
        const safe::IKvnPage page(pages.Get_Item(p));
        std::vector<safe::IKvnSymbol> symbols;
        for (int k = 0; k < 5; ++k) {
            symbols.emplace_back(page.PlaceSymbol(40000 + k * 30000, 100000, 0, fuse));
            symbols.back().Set_Name(QStringLiteral("-F%1").arg(p * 5 + k));
        }
        for (int k = 0; k + 1 < 5; ++k)
            AddLine(page,
                    {PinOf(symbols[std::size_t(k)], 1), PinOf(symbols[std::size_t(k + 1)], 0)})
                .Set_Electrical(true);
    }
    std::size_t nets = 0;
    router::THostPointMap map;
    for (auto _ : state) {
        router::FillPointMap(b.Application.Get(), router::UnknownVariantName, map);
        VirIdov::TLinklistOptions options;
        options.Include(VirIdov::loEndpointsOnly);
        options.Include(VirIdov::loSuppressZeroLength);
        options.Include(VirIdov::loListLinkCables);
        VirIdov::TPointTable table(map.Symbols, map.Polylines, map.PointCount, options);
        VirIdov::TNaiveNetlist netlist;
        table.ComputeNetlist(netlist);
        table.ComputeLinklist(netlist);
        nets = netlist.size();
    }
    state.counters["symbols"] = double(map.Symbols.size());
    state.counters["points"] = map.PointCount;
    state.counters["nets"] = double(nets);
    THostBench::Close(project);
}
BENCHMARK(BM_PointMapOf1000Pages)->Unit(benchmark::kMillisecond)->Iterations(3);

// 20 six-pin symbols wired in the schematic and placed on a layout page among 200 obstacle
// lines of two segments each, drawn on the 2.5 mm raster.
struct TLayoutBench {
    KvnPtr<IKvnDocument> Project;
    std::unique_ptr<router::TPlacementWithGraphics> Problem;

    explicit TLayoutBench(THostBench& b)
    {
        Project = b.NewDocument(QStringLiteral("layout.PRO"));
        const safe::IKvnPages pages = THostBench::Pages(Project);
        while (pages.Get_Count() < 2)
            pages.Add(0, String());
        const safe::IKvnPage schematic(pages.Get_Item(0));
        const safe::IKvnPage layout(pages.Get_Item(1));
        layout.Set_PageType(1);
        const String file = BenchSymbol("IEC_K3.SYM");
        std::vector<safe::IKvnSymbol> symbols;
        for (int k = 0; k < 20; ++k) {
            symbols.emplace_back(schematic.PlaceSymbol(30000 + (k % 10) * 35000,
                                                       60000 + (k / 10) * 120000, 0, file));
            symbols.back().Set_Name(QStringLiteral("-K%1").arg(k + 1));
            const safe::IKvnSymbol placed(
                layout.PlaceSymbol(100000 + (k % 5) * 200000, 100000 + (k / 5) * 150000, 0, file));
            placed.Set_Name(QStringLiteral("-K%1").arg(k + 1));
        }
        std::mt19937 random(7);
        std::uniform_int_distribution<int> symbol(0, 19);
        std::uniform_int_distribution<int> pin(0, 5);
        for (int w = 0; w < 150; ++w) {
            const int a = symbol(random);
            int c = symbol(random);
            while (c == a)
                c = symbol(random);
            AddLine(schematic, {PinOf(symbols[std::size_t(a)], pin(random)),
                                PinOf(symbols[std::size_t(c)], pin(random))})
                .Set_Electrical(true);
        }
        std::uniform_int_distribution<Integer> x(0, 1000000), y(0, 600000);
        for (int k = 0; k < 200; ++k) {
            // On the 2.5 mm raster, as a drawn page has them.
            const Integer x0 = x(random) / Raster * Raster;
            const Integer y0 = y(random) / Raster * Raster;
            const safe::IKvnLine line =
                AddLine(layout, {{x0, y0, 0}, {x0 + 30000, y0, 0}, {x0 + 30000, y0 + 20000, 0}});
            line.Set_LineStyle(14);
            line.Set_PenColor(1);
            line.Set_Distance(2000);
        }
        safe::IKvnDocument(Project).Set_ActivePage(layout.Ptr());
        Problem = std::make_unique<router::TPlacementWithGraphics>(
            b.Application.Get(), [](int n) { return QStringLiteral("text %1").arg(n); });
        Problem->SetOperatingModes(
            {router::omIncludeWires, router::omAutoroute, router::omAvoidObstacles});
    }
    ~TLayoutBench()
    {
        Problem.reset();
        THostBench::Close(Project);
    }
};

// Every wire routed: the routes kept from the pass before are forgotten first.
void BM_EvaluateLayoutPage(benchmark::State& state)
{
    THostBench& b = BenchFixture<THostBench>();
    TLayoutBench page(b);
    double length = 0;
    for (auto _ : state) {
        page.Problem->ForgetRoutes();
        length = page.Problem->EvaluatePlacement(page.Problem->CurrentSymbols());
    }
    state.counters["links"] = double(page.Problem->LayoutPageLinks().size());
    state.counters["failed"] = page.Problem->FailureCount();
    state.counters["max_nodes"] = double(page.Problem->MaxNodeCount());
    state.counters["wire_m"] = length / 1e6;
}
BENCHMARK(BM_EvaluateLayoutPage)->Unit(benchmark::kMillisecond);

// The evaluations of a genetic search: each placement is the one before with two symbols
// swapped (a mutation), so only the wires of the moved symbols are routed anew.
void BM_EvaluateMutatedPlacement(benchmark::State& state)
{
    THostBench& b = BenchFixture<THostBench>();
    TLayoutBench page(b);
    router::TLayoutSymbols symbols;
    std::mt19937 random;
    auto start = [&] {
        symbols = page.Problem->CurrentSymbols();
        page.Problem->ForgetRoutes();
        page.Problem->EvaluatePlacement(symbols);
        random.seed(11);
    };
    auto mutate = [&] {
        std::uniform_int_distribution<std::size_t> pick(0, symbols.size() - 1);
        const std::size_t a = pick(random);
        std::size_t c = pick(random);
        while (c == a)
            c = pick(random);
        std::swap(symbols[a].Coords, symbols[c].Coords);
        page.Problem->EvaluatePlacement(symbols);
    };
    start();
    for (auto _ : state)
        mutate();
    // The figures are those of a fixed walk from the start, not of wherever the timed walk
    // stopped: its length is the iteration count the timing chose.
    start();
    for (int k = 0; k < 10; ++k)
        mutate();
    state.counters["links"] = double(page.Problem->LayoutPageLinks().size());
    state.counters["failed"] = page.Problem->FailureCount();
}
BENCHMARK(BM_EvaluateMutatedPlacement)->Unit(benchmark::kMillisecond);

void BM_UpdateLayoutPage(benchmark::State& state)
{
    THostBench& b = BenchFixture<THostBench>();
    TLayoutBench page(b);
    for (auto _ : state)
        page.Problem->Update();
    state.counters["links"] = double(page.Problem->LayoutPageLinks().size());
    state.counters["failed"] = page.Problem->FailureCount();
}
BENCHMARK(BM_UpdateLayoutPage)->Unit(benchmark::kMillisecond);

} // namespace
