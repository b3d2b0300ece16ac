// The layout router's grid router alone: 500 links among 2,000 obstacle segments of a
// 1,200 × 800 mm page, every coordinate on a 2.5 mm raster, each link on a router of its own as
// the placement routes them (target 2 s).
#include "plugins/router/core/GridRouter.h"

#include <benchmark/benchmark.h>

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

void BM_GridRouterPage(benchmark::State& state)
{
    const TPageLinks page = MakePage(500, 2000);
    std::int64_t maxNodes = 0;
    int failed = 0;
    std::int64_t segments = 0;
    for (auto _ : state) {
        failed = 0;
        segments = 0;
        for (std::size_t k = 0; k < page.Links.size(); ++k) {
            const TRouterLinks one{page.Links[k]};
            TCabinetRouter router(one, page.Obstacles, {}, false,
                                  [&segments](const TPnt&, const TPnt&) { ++segments; });
            try {
                router.RouteAll();
            } catch (const EPathNotFound&) {
                ++failed;
            }
            maxNodes = std::max(maxNodes, router.NodeCount());
        }
    }
    state.counters["max_nodes"] = double(maxNodes);
    state.counters["failed_links"] = failed;
    state.counters["segments"] = double(segments);
}
BENCHMARK(BM_GridRouterPage)->Unit(benchmark::kMillisecond);

} // namespace
