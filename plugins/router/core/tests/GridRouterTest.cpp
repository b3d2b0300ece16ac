// The grid router: paths, costs, trays, failures and the order its heap gives equal costs.

#include "plugins/router/core/GridRouter.h"

#include "platform/graphics/BandPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <memory>
#include <random>
#include <utility>
#include <vector>

using namespace RRouter;

namespace {

using TSegments = std::vector<std::pair<TPnt, TPnt>>;

// What one routed link left behind. Segments stay in the order the router reported them, which
// runs from the target back to the start, and an empty Error means the link succeeded.
struct TRun {
    TSegments Segments;
    QString Error;
    std::int64_t NodeCount = 0;

    // Adds |dx| + |dy| for each segment, which is the true length while segments are
    // axis-parallel. For the slanted line of a failed link it would be longer than the line
    // itself.
    std::int64_t Length() const
    {
        std::int64_t sum = 0;
        for (const auto& [a, b] : Segments) {
            // One operand is widened before the subtraction, so both the difference and the sum
            // are taken in 64 bits and far-apart coordinates cannot overflow.
            sum += std::llabs(std::int64_t(a.x) - b.x) + std::llabs(std::int64_t(a.y) - b.y);
        }
        return sum;
    }
};

// Routes a single link without preferences and turns an ERouter into text, so a test can check the
// message together with the segments that arrived before the throw. An exception of another kind
// still leaves the function.
TRun RouteLink(TPnt from, TPnt to, const TObstacles& obsts, const TTrays& trays = {},
               bool trayMode = false)
{
    TRun run;
    // The one link carries its two ends as the corners of a rectangle. TRouter may swap them, so
    // tests that need the direction ask a TRouter for Ps and Pt.
    const TRouterLinks links{
        {TRct{from.x, from.y, to.x, to.y}, TPreferences::prNone, TPreferences::prNone}};
    TCabinetRouter router(links, obsts, trays, trayMode, [&run](const TPnt& a, const TPnt& b) {
        run.Segments.push_back({a, b});
    });
    try {
        router.RouteAll();
    } catch (const ERouter& e) {
        run.Error = e.Message();
    }
    // Read after the catch, so the count is filled in for failed links too.
    run.NodeCount = router.NodeCount();
    return run;
}

// Every segment is axis-parallel and starts where the previous one ended.
void ExpectChain(const TSegments& segments, TPnt first, TPnt last)
{
    // Fatal, because front() and back() on an empty vector are undefined. It ends only this
    // helper, and the calling test goes on.
    ASSERT_FALSE(segments.empty());
    EXPECT_EQ(segments.front().first, first);
    EXPECT_EQ(segments.back().second, last);
    for (std::size_t k = 0; k < segments.size(); ++k) {
        const auto& [a, b] = segments[k];
        // A segment of zero length passes as well, since both of its coordinates agree.
        EXPECT_TRUE(a.x == b.x || a.y == b.y) << "segment " << k;
        if (k > 0) {
            EXPECT_EQ(segments[k - 1].second, a) << "segment " << k;
        }
    }
}

// Builds obstacles and trays alike. Equal y0 and y1, or equal x0 and x1, give a rectangle without
// thickness, which is how the tray tests describe a tray as a line.
TObstacle Obst(Integer x0, Integer y0, Integer x1, Integer y1, bool permissible = false)
{
    return {TRct{x0, y0, x1, y1}, permissible};
}

} // namespace

TEST(GridRouterTest, SortedVectorKeepsDistinctValuesInOrder)
{
    TVector v;
    // Add returns the index at which the value stands afterwards. 10 goes in front of 50, 30 lands
    // between them at 1, and the second 50 returns the existing index 2 while the length stays 3.
    EXPECT_EQ(v.Add(50), 0);
    EXPECT_EQ(v.Add(10), 0);
    EXPECT_EQ(v.Add(30), 1);
    EXPECT_EQ(v.Add(50), 2);
    EXPECT_EQ(v.NetLength(), 3);
    // IndexOf gives the first index whose value is not below the argument: in {10, 30, 50} that is
    // 2 for 31, and the length, 3, for 99.
    EXPECT_EQ(v.IndexOf(31), 2);
    EXPECT_EQ(v.IndexOf(99), 3);
    EXPECT_EQ(v.Add(Sentinel), 0);
}

// The queue emptied: (x, cost, tag) in pop order.
struct TPopped {
    Integer X;
    std::int64_t Cost;
    std::uint8_t Tag;
};

// Empties the queue as a side effect. The y values are popped but not kept.
std::vector<TPopped> Drain(TQueue& q)
{
    std::vector<TPopped> popped;
    while (!q.IsEmpty()) {
        TPopped p{};
        Integer y = 0;
        q.Pop(p.X, y, p.Cost, p.Tag);
        popped.push_back(p);
    }
    return popped;
}

TEST(GridRouterTest, QueuePopsTheLeastCostFirstWhilePushesFollowThePops)
{
    // Costs past 32 bits, equal costs, and the eight bits of the tag.
    const std::int64_t big = std::int64_t(1) << 40;
    TQueue q;
    q.Push(1, 7, big, 0xA5);
    q.Push(2, 0, 3, 0);
    q.Push(3, 0, big - 1, 0);
    q.Push(4, 0, 3, 0);
    Integer x = 0;
    Integer y = 0;
    std::int64_t cost = 0;
    std::uint8_t tag = 0;
    // Two entries share cost 3 and either may come first, so only the cost is checked for these
    // two pops. The other costs are distinct, so there x is checked too.
    q.Pop(x, y, cost, tag);
    EXPECT_EQ(cost, 3);
    q.Pop(x, y, cost, tag);
    EXPECT_EQ(cost, 3);
    q.Pop(x, y, cost, tag);
    EXPECT_EQ(x, 3);
    q.Pop(x, y, cost, tag);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 7);
    EXPECT_EQ(cost, big);
    EXPECT_EQ(tag, 0xA5);
    EXPECT_TRUE(q.IsEmpty());
    // Cleared, it starts again from nothing popped.
    q.Push(9, 0, big + 5, 0);
    // The last popped cost was 2^40, and the loop below starts pushing at 0. Clear has to reset
    // that lower bound as well as drop the entry.
    q.Clear();
    EXPECT_TRUE(q.IsEmpty());

    // As a search uses it: every push costs at least what was popped last.
    std::int64_t last = 0;
    std::vector<std::int64_t> order;
    for (int k = 0; k < 3000; ++k) {
        // The addend lies in 0 to 999, so no push falls below the last popped cost. The first
        // costs are 0 (popped at once), 919, 838 and 757, and the pop at k = 3 returns 757.
        q.Push(k, 0, last + (k * 7919) % 1000, 0);
        if (k % 3 == 0) {
            q.Pop(x, y, last, tag);
            order.push_back(last);
        }
    }
    // One push in three is followed by a pop, so 1000 of the 3000 entries are gone here.
    EXPECT_EQ(q.Count(), 2000u);
    for (const TPopped& p : Drain(q))
        order.push_back(p.Cost);
    EXPECT_EQ(order.size(), 3000u);
    // Covers the pops made between pushes and the final drain as one sequence, so a cost that came
    // out too late in either part shows up.
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
}

TEST(GridRouterTest, SwappedEndsBuildTheSameRouter)
{
    const TPnt a{5000, 100};
    const TPnt b{-3000, 100};
    // The second router gets the ends and their preferences both exchanged. Each preference must
    // travel with its own point, so a keeps prHorizontal in both routers.
    const TRouter one(a, b, TPreferences::prHorizontal, TPreferences::prVertical);
    const TRouter two(b, a, TPreferences::prVertical, TPreferences::prHorizontal);
    for (const TRouter* r : {&one, &two}) {
        // Equal y: x compared unsigned, so the negative x is the larger.
        EXPECT_EQ(r->Ps, a);
        EXPECT_EQ(r->Pt, b);
        EXPECT_EQ(r->FPreferencesS, TPreferences::prHorizontal);
        EXPECT_EQ(r->FPreferencesT, TPreferences::prVertical);
        EXPECT_EQ(r->Xs.A, one.Xs.A);
        EXPECT_EQ(r->Ys.A, one.Ys.A);
    }
    // With different y the lower one becomes the start, and here the comparison is signed: -10
    // comes before 10.
    const TRouter lower({0, 10}, {0, -10}, TPreferences::prNone, TPreferences::prNone);
    EXPECT_EQ(lower.Ps, (TPnt{0, -10}));
}

TEST(GridRouterTest, FreeGridGivesOneSegmentFromTargetToStart)
{
    // Coinciding ends still report one segment, of zero length, rather than nothing.
    const TRun same = RouteLink({100, 200}, {100, 200}, {});
    EXPECT_TRUE(same.Error.isEmpty());
    ASSERT_EQ(same.Segments.size(), 1u);
    EXPECT_EQ(same.Segments[0].first, (TPnt{100, 200}));
    EXPECT_EQ(same.Segments[0].second, (TPnt{100, 200}));

    struct TCase {
        TPnt From, To;
    };
    for (const TCase& c :
         {TCase{{0, 0}, {50000, 0}}, TCase{{0, 50000}, {0, 0}}, TCase{{70000, -5}, {-20000, -5}}}) {
        const TRun run = RouteLink(c.From, c.To, {});
        // Built only to learn which end the constructor makes the start. In the third case that is
        // x = 70000, because -20000 compares larger as an unsigned number.
        const TRouter order(c.From, c.To, TPreferences::prNone, TPreferences::prNone);
        ASSERT_EQ(run.Segments.size(), 1u);
        EXPECT_EQ(run.Segments[0].first, order.Pt);
        EXPECT_EQ(run.Segments[0].second, order.Ps);
    }
}

TEST(GridRouterTest, EqualLengthsTakeTheFewestBends)
{
    // The way over the top is 20000 up, 300000 across and 20000 down. Climbing only at the
    // obstacle's side would be just as long but take five segments, so the expected three prove
    // that bends break the tie.
    const TRun run = RouteLink({0, 0}, {300000, 0}, {Obst(100000, -50000, 200000, 20000)});
    ExpectChain(run.Segments, {300000, 0}, {0, 0});
    ASSERT_EQ(run.Segments.size(), 3u);
    EXPECT_EQ(run.Segments[1].first.y, 20000); // on the obstacle's border
    EXPECT_EQ(run.Length(), 340000);
}

TEST(GridRouterTest, OneBendFewerWinsWhileLessThanTheBendPenaltyLonger)
{
    // Over the wall and down between it and the roof: 3 bends, 370 mm. Over the roof: 2 bends,
    // 2 * roof - 100 mm longer.
    struct TCase {
        Integer RoofTop;
        std::size_t Segments;
        std::int64_t Length;
    };
    const TPnt from{0, 0};
    const TPnt to{300000, 30000};
    const TRouter order(from, to, TPreferences::prNone, TPreferences::prNone);
    // The two roofs bracket the bend penalty. At 90000 the way over the roof is 450000, 80000
    // longer than the gap route, and wins with one bend fewer. At 110000 it would be 490000,
    // 120000 longer, and the gap route of 370000 wins.
    for (const TCase& c : {TCase{90000, 3u, 450000}, TCase{110000, 4u, 370000}}) {
        const TRun run = RouteLink(
            from, to,
            {Obst(100000, -1000000, 200000, 50000), Obst(210000, 40000, 280000, c.RoofTop)});
        EXPECT_TRUE(run.Error.isEmpty());
        ExpectChain(run.Segments, order.Pt, order.Ps);
        EXPECT_EQ(run.Segments.size(), c.Segments) << c.RoofTop;
        EXPECT_EQ(run.Length(), c.Length) << c.RoofTop;
    }
}

TEST(GridRouterTest, ObstaclesBlockTheirInsideAndPermissibleOnesCostMore)
{
    struct TCase {
        TObstacle O;
        std::size_t Segments;
        std::int64_t Length;
    };
    // In coordinate units, crossing the first obstacle would cost 80000 + 20000 * 101 = 2100000
    // against a way round of 120000 plus bends. Crossing the second costs 98000 + 2000 * 101 =
    // 300000 against a way round of 2100000.
    const TCase cases[] = {
        // Short and permissible: around it along the border is cheaper than 101 times 20 mm.
        {Obst(40000, -10000, 60000, 10000, true), 3u, 120000},
        // Tall and permissible: through it, 2 mm at 101 times instead of a 2 m detour.
        {Obst(49000, -1000000, 51000, 1000000, true), 1u, 100000},
        // Tall and solid: around it however long.
        {Obst(49000, -1000000, 51000, 1000000), 3u, 2100000},
    };
    for (const TCase& c : cases) {
        const TRun run = RouteLink({0, 0}, {100000, 0}, {c.O});
        EXPECT_TRUE(run.Error.isEmpty());
        ExpectChain(run.Segments, {100000, 0}, {0, 0});
        EXPECT_EQ(run.Segments.size(), c.Segments);
        EXPECT_EQ(run.Length(), c.Length);
    }
}

TEST(GridRouterTest, EnclosedEndReportsTheStraightLineAndFails)
{
    // The start lies strictly inside a solid obstacle, so no step leads out. The reported line is
    // slanted, which is why ExpectChain is not used here.
    const TRun run = RouteLink({0, 0}, {100000, 30000}, {Obst(-10000, -10000, 10000, 10000)});
    EXPECT_EQ(run.Error, QStringLiteral("No path found"));
    ASSERT_EQ(run.Segments.size(), 1u);
    EXPECT_EQ(run.Segments[0].first, (TPnt{100000, 30000}));
    EXPECT_EQ(run.Segments[0].second, (TPnt{0, 0}));
}

TEST(GridRouterTest, CostsPastThirtyTwoBitsStillFindTheCheapPath)
{
    // Straight through costs about 3.03e9, which a 32-bit sum would see as negative.
    const TRun run = RouteLink({0, 0}, {30000000, 0}, {Obst(1000, -1000, 29999000, 1000, true)});
    EXPECT_TRUE(run.Error.isEmpty());
    ExpectChain(run.Segments, {30000000, 0}, {0, 0});
    EXPECT_EQ(run.Segments.size(), 3u);
    EXPECT_EQ(run.Length(), 30002000);
}

TEST(GridRouterTest, TrayModeRunsInsideTraysAndDropsFromTheEnds)
{
    // The trays are two lines that share only the point (100000, 50000), so the route has to turn
    // exactly there.
    const TTrays trays{Obst(0, 50000, 100000, 50000), Obst(100000, 50000, 100000, 90000)};
    const TRun run = RouteLink({50000, 0}, {150000, 80000}, {}, trays, true);
    EXPECT_TRUE(run.Error.isEmpty());
    // From the target's pin to the nearest tray, along the trays, down to the start's pin.
    ExpectChain(run.Segments, {150000, 80000}, {50000, 0});
    EXPECT_EQ(run.Segments.size(), 4u);
    EXPECT_EQ(run.Segments.front().second, (TPnt{100000, 80000}));
    EXPECT_EQ(run.Segments.back().first, (TPnt{50000, 50000}));
    // In reported order: 50000 from the target to the upright tray, 30000 down it, 50000 along the
    // level tray and 50000 down to the start.
    EXPECT_EQ(run.Length(), 50000 + 30000 + 50000 + 50000);
}

TEST(GridRouterTest, TrayModeWithoutTrayGivesTheAirSegments)
{
    // With no tray for either end, the whole link is drawn as one slanted line and the error is
    // still raised.
    const TRun none = RouteLink({0, 0}, {100000, 60000}, {}, {}, true);
    EXPECT_EQ(none.Error, QStringLiteral("Tray not found"));
    ASSERT_EQ(none.Segments.size(), 1u);
    EXPECT_EQ(none.Segments[0].first, (TPnt{100000, 60000}));
    EXPECT_EQ(none.Segments[0].second, (TPnt{0, 0}));

    // Only the target end finds a tray: target → its tray point → start.
    const TRun one =
        RouteLink({0, 0}, {100000, 60000}, {}, {Obst(80000, 50000, 120000, 50000)}, true);
    EXPECT_EQ(one.Error, QStringLiteral("Tray not found"));
    ASSERT_EQ(one.Segments.size(), 2u);
    EXPECT_EQ(one.Segments[0].first, (TPnt{100000, 60000}));
    EXPECT_EQ(one.Segments[0].second, (TPnt{100000, 50000}));
    EXPECT_EQ(one.Segments[1].second, (TPnt{0, 0}));
}

TEST(GridRouterTest, TrayChainIsReportedWhenTheTraysDoNotMeet)
{
    // The trays lie on one row with a gap from 40000 to 60000. Both ends reach a tray, so this
    // ends in a failed search and not in a missing tray.
    const TTrays trays{Obst(0, 50000, 40000, 50000), Obst(60000, 50000, 100000, 50000)};
    const TRun run = RouteLink({20000, 0}, {100000, 60000}, {}, trays, true);
    EXPECT_EQ(run.Error, QStringLiteral("No path found"));
    ExpectChain(run.Segments, {100000, 60000}, {20000, 0});
    // The drop from the target to (100000, 50000), the straight jump over the gap to (20000,
    // 50000), and the drop to the start. The chain stays axis-parallel only because both tray
    // points share y.
    ASSERT_EQ(run.Segments.size(), 3u);
}

TEST(GridRouterTest, AbortIsAskedAtTheFirstPopAndReportsNothing)
{
    TRouter router({0, 0}, {100000, 50000}, TPreferences::prNone, TPreferences::prNone);
    // Route is called only after SecondPass, even when there is no obstacle to set.
    router.SecondPass();
    int asked = 0;
    TSegments segments;
    EXPECT_THROW(router.Route(
                     BendingPenalty, CrossingFactor,
                     [&segments](const TPnt& a, const TPnt& b) {
                         segments.push_back({a, b});
                     },
                     [&asked] { return ++asked == 1; }),
                 EUserAborted);
    EXPECT_EQ(asked, 1);
    // An abort leaves no segments, unlike a failed link, for which the straight line is reported.
    EXPECT_TRUE(segments.empty());
}

TEST(GridRouterTest, AreaStartAndTargetRouteBetweenRectangles)
{
    TRouter router;
    const TRct from{0, 0, 10000, 10000};
    const TRct to{50000, 0, 60000, 10000};
    // The rectangles go through SetObstacle1 only, before SecondPass, and are not marked as
    // obstacles afterwards. SetStart2 and SetTarget2 then declare them as areas, which has to
    // follow SecondPass.
    router.SetObstacle1(from);
    router.SetObstacle1(to);
    router.SecondPass();
    router.SetStart2(from);
    router.SetTarget2(to);
    TSegments segments;
    router.Route(BendingPenalty, CrossingFactor,
                 [&segments](const TPnt& a, const TPnt& b) {
                     segments.push_back({a, b});
                 },
                 {});
    ASSERT_EQ(segments.size(), 1u);
    // The route joins the facing borders, x = 50000 and x = 10000. y is not checked, because the
    // rectangles cover the same y range and any common row is equally short.
    EXPECT_EQ(segments[0].first.x, 50000);
    EXPECT_EQ(segments[0].second.x, 10000);
}

// The least cost over every path of a router's grid (solid obstacles only): each length once
// and a bend penalty for every straight run, relaxed until nothing changes; -1 when the target
// cannot be reached.
std::int64_t LeastCost(const TRouter& r)
{
    const Integer nx = r.Xs.NetLength();
    const Integer ny = r.Ys.NetLength();
    constexpr std::int64_t none = std::numeric_limits<std::int64_t>::max();
    // [cell][axis]: 0 along x, 1 along y, 2 the start.
    std::vector<std::array<std::int64_t, 3>> d(std::size_t(nx * ny), {none, none, none});
    const auto at = [ny](Integer i, Integer j) { return std::size_t(i * ny + j); };
    const Integer si = r.Xs.IndexOf(r.Ps.x);
    const Integer sj = r.Ys.IndexOf(r.Ps.y);
    // The start has an axis value of its own that equals neither 0 nor 1, so the first run pays a
    // penalty too. A path therefore costs its length plus one penalty for each straight run.
    d[at(si, sj)][2] = 0;
    // Sweeps the whole grid until a pass lowers nothing. It ends because no step has a negative
    // cost, so values cannot keep falling.
    for (bool changed = true; changed;) {
        changed = false;
        for (Integer i = 0; i < nx; ++i) {
            for (Integer j = 0; j < ny; ++j) {
                const std::uint8_t cell = r.Cell(i, j);
                // A cell stores only its right and upper blocks, so going left or down asks the
                // neighbour on that side. The index test stands first in each condition and keeps
                // the neighbour lookup inside the grid.
                const bool moves[4] = {i + 1 < nx && !(cell & cbBlockedRight),
                                       j + 1 < ny && !(cell & cbBlockedUp),
                                       i > 0 && !(r.Cell(i - 1, j) & cbBlockedRight),
                                       j > 0 && !(r.Cell(i, j - 1) & cbBlockedUp)};
                // Right, up, left, down, in the order of moves. The alternation is what lets m % 2
                // give the axis, 0 for x and 1 for y.
                const Integer di[4] = {1, 0, -1, 0};
                const Integer dj[4] = {0, 1, 0, -1};
                for (int m = 0; m < 4; ++m) {
                    if (!moves[m])
                        continue;
                    const Integer ti = i + di[m];
                    const Integer tj = j + dj[m];
                    const int axis = m % 2;
                    const std::int64_t length = std::llabs(std::int64_t(r.Xs[ti]) - r.Xs[i]) +
                                                std::llabs(std::int64_t(r.Ys[tj]) - r.Ys[j]);
                    for (int from = 0; from < 3; ++from) {
                        const std::int64_t here = d[at(i, j)][std::size_t(from)];
                        // Unreached states are skipped, as adding a length to the largest 64-bit
                        // value would overflow.
                        if (here == none)
                            continue;
                        const std::int64_t cost =
                            here + length + (from == axis ? 0 : BendingPenalty);
                        std::int64_t& there = d[at(ti, tj)][std::size_t(axis)];
                        if (cost < there) {
                            there = cost;
                            changed = true;
                        }
                    }
                }
            }
        }
    }
    const auto& t = d[at(r.Xs.IndexOf(r.Pt.x), r.Ys.IndexOf(r.Pt.y))];
    const std::int64_t least = std::min({t[0], t[1], t[2]});
    return least == none ? -1 : least;
}

// On random pages every route costs exactly the least the grid allows, the bends counted where
// the path turns, and a link fails exactly when its target cannot be reached.
TEST(GridRouterTest, RoutesCostTheLeastThePageAllows)
{
    // The seed fixes the generator's numbers, but the standard leaves the mapping done by the
    // distributions to the library, so other libraries may give other pages. The final counts are
    // therefore lower bounds.
    std::mt19937 random(5);
    std::uniform_int_distribution<Integer> coord(0, 40);
    std::uniform_int_distribution<Integer> size(1, 12);
    int failed = 0;
    int bent = 0;
    for (int page = 0; page < 200; ++page) {
        TObstacles obsts;
        for (int k = 0; k < 12; ++k) {
            const Integer x = coord(random) * 5000;
            const Integer y = coord(random) * 5000;
            const bool wide = k % 2 == 0;
            // Obstacles alternate between wide and tall, one side up to 60000 and the other 5000.
            // Everything lies on a 5000 raster, so shared borders and overlaps are frequent.
            obsts.push_back(Obst(x, y, x + (wide ? size(random) : 1) * 5000,
                                 y + (wide ? 1 : size(random)) * 5000));
        }
        const TPnt from{coord(random) * 5000, coord(random) * 5000};
        const TPnt to{coord(random) * 5000, coord(random) * 5000};
        // Coinciding ends are left out because LeastCost gives 0 for them, while the formula below
        // adds a penalty even for a segment of zero length.
        if (to == from)
            continue;
        // The walls fill the band from 5000 to 7500 around the target. A start 5000 away stands on
        // the inner border and can still reach it, so LeastCost, not the ring, decides whether
        // failure is expected.
        if (page % 5 == 0) {
            // A closed ring of walls around the target.
            const Integer d = 7500;
            obsts.push_back(Obst(to.x - d, to.y - d, to.x + d, to.y - d + 2500));
            obsts.push_back(Obst(to.x - d, to.y + d - 2500, to.x + d, to.y + d));
            obsts.push_back(Obst(to.x - d, to.y - d, to.x - d + 2500, to.y + d));
            obsts.push_back(Obst(to.x + d - 2500, to.y - d, to.x + d, to.y + d));
        }
        TRouter r(from, to, TPreferences::prNone, TPreferences::prNone);
        // Half the pages search as a grid too large for the table of least costs does.
        if (page % 2 == 1)
            r.CostTableNodes = 0;
        // The order matters: SetObstacle1 for the obstacles, then SecondPass, then SetObstacle2 to
        // block them. LeastCost reads the blocked bits and so has to come after that.
        for (const TObstacle& o : obsts)
            r.SetObstacle1(o.Rct);
        r.SecondPass();
        for (const TObstacle& o : obsts)
            r.SetObstacle2(o.Rct, false, false);
        const std::int64_t least = LeastCost(r);
        TSegments segments;
        const auto record = [&segments](const TPnt& a, const TPnt& b) {
            segments.push_back({a, b});
        };
        try {
            r.Route(BendingPenalty, CrossingFactor, record, {});
        } catch (const EPathNotFound&) {
            EXPECT_EQ(least, -1) << "page " << page;
            ++failed;
            continue;
        }
        ASSERT_NE(least, -1) << "page " << page;
        ExpectChain(segments, r.Pt, r.Ps);
        TRun run;
        run.Segments = segments;
        // One penalty for each segment, the first included, matches LeastCost. A straight run
        // reported in two pieces would be charged twice and fail here.
        EXPECT_EQ(run.Length() + std::int64_t(BendingPenalty) * std::int64_t(segments.size()),
                  least)
            << "page " << page;
        bent += segments.size() > 2 ? 1 : 0;
    }
    // The pages hold both kinds and routes that bend more than once.
    EXPECT_GT(failed, 0);
    EXPECT_GT(bent, 20);
}

TEST(GridRouterTest, LinkCountsAndGridBound)
{
    const TRun empty = [] {
        TRun run;
        const TRouterLinks links;
        TCabinetRouter router(links, {}, {}, false, [](const TPnt&, const TPnt&) {});
        router.RouteAll();
        run.NodeCount = router.NodeCount();
        return run;
    }();
    EXPECT_EQ(empty.NodeCount, 0);

    // 2,001 short obstacle segments on a page route; 4,100 with distinct coordinates on both
    // axes would need a grid past the bound and are refused before anything is allocated.
    TObstacles some;
    // 2001 different y values but only 61 columns, which give 122 different x values, so the grid
    // stays narrow although the obstacles are many.
    for (Integer k = 0; k < 2001; ++k) {
        const Integer x = 1000 + (k % 61) * 20000;
        const Integer y = 1000 + k * 200;
        some.push_back(Obst(x, y, x + 5000, y));
    }
    const TRun routed = RouteLink({0, 0}, {1300000, 900000}, some);
    EXPECT_TRUE(routed.Error.isEmpty()) << routed.Error.toStdString();
    ExpectChain(routed.Segments, {1300000, 900000}, {0, 0});
    EXPECT_GT(routed.NodeCount, 2001);

    TObstacles many;
    // Each obstacle brings two new x and two new y values, 8200 on each axis, which makes more
    // than 67 million crossings.
    for (Integer k = 0; k < 4100; ++k) {
        many.push_back(Obst(k * 300, k * 200, k * 300 + 100, k * 200 + 100));
    }
    const TRun refused = RouteLink({0, 0}, {1300000, 900000}, many);
    EXPECT_EQ(refused.Error, QStringLiteral("Too many obstacles"));
    // The refusal comes without segments, not even the straight line that other failures report.
    EXPECT_TRUE(refused.Segments.empty());
}

// Routed side by side, every link gives the segments it gives alone, whatever the threads.
TEST(GridRouterTest, LinksRoutedApartGiveTheSameSegmentsOnAnyThreadCount)
{
    TObstacles obsts;
    for (Integer k = 0; k < 60; ++k) {
        const Integer x = 10000 + (k % 8) * 30000;
        const Integer y = 10000 + (k / 8) * 25000;
        obsts.push_back(k % 2 ? Obst(x, y, x + 5000, y + 20000) : Obst(x, y, x + 20000, y + 5000));
    }
    std::vector<std::pair<TPnt, TPnt>> ends;
    for (Integer k = 0; k < 40; ++k)
        ends.push_back({{(k * 37000) % 260000, (k * 13000) % 200000},
                        {(k * 91000 + 5000) % 260000, (k * 53000 + 2500) % 200000}});
    // runs has its full size before the work begins and each call writes only its own element, so
    // the threads need no lock. A null pool gives the reference result.
    const auto routeAll = [&](TBandPool* pool) {
        std::vector<TRun> runs(ends.size());
        RunApart(
            ends.size(),
            [&](std::size_t k) { runs[k] = RouteLink(ends[k].first, ends[k].second, obsts); },
            pool);
        return runs;
    };
    const std::vector<TRun> one = routeAll(nullptr);
    std::vector<std::unique_ptr<TBandPool>> pools;
    for (const int threads : {1, 2, 3, 8})
        pools.push_back(std::make_unique<TBandPool>(threads));
    pools.push_back(MakeRouterPool());
    for (const auto& pool : pools) {
        const int threads = pool->Threads();
        const std::vector<TRun> apart = routeAll(pool.get());
        for (std::size_t k = 0; k < ends.size(); ++k) {
            EXPECT_EQ(apart[k].Segments, one[k].Segments) << "link " << k << ", " << threads;
            EXPECT_EQ(apart[k].Error, one[k].Error) << "link " << k << ", " << threads;
        }
    }
    // Keeps the comparison from passing on empty results: link 1 has different ends, (37000,
    // 13000) and (96000, 55500), and must have segments.
    EXPECT_FALSE(one[1].Segments.empty());
}

TEST(GridRouterTest, RunApartRaisesTheFailureAfterEveryCallEnded)
{
    TBandPool four(4);
    // The cast gives both list entries the same pointer type, without which the list's type could
    // not be deduced.
    for (TBandPool* pool : {&four, static_cast<TBandPool*>(nullptr)}) {
        // int and not bool, because vector<bool> packs neighbouring flags into shared storage and
        // writes from several threads would collide.
        std::vector<int> done(50, 0);
        EXPECT_THROW(RunApart(
                         done.size(),
                         [&done](std::size_t k) {
                             // Set before the throw, so the failing call counts as well and the
                             // total of 50 shows that the exception stopped none of the others.
                             done[k] = 1;
                             if (k == 7)
                                 throw EPathNotFound(QStringLiteral("No path found"));
                         },
                         pool),
                     EPathNotFound);
        EXPECT_EQ(std::count(done.begin(), done.end(), 1), 50) << (pool ? "pool" : "alone");
        RunApart(
            0, [](std::size_t) { FAIL() << "no call for no work"; }, pool);
    }
}
