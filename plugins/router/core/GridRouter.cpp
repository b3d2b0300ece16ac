/*
 * Finds the cheapest right-angled path between two ends on a grid built from the coordinates that
 * matter. Work comes in two passes: the first collects grid lines in Xs and Ys, then SecondPass or
 * SecondPassTray sizes the cell bytes, after which obstacles, trays, starts and targets are marked
 * by index. Route searches from Ps towards the target and walks the recorded states back, so
 * segments come out from target to start. RouteTray adds a leg from each end to a tray, and
 * TCabinetRouter runs the whole sequence once per link. Search arrays pass from router to router
 * through thread-local storage.
 */
#include "plugins/router/core/GridRouter.h"

#include "platform/graphics/BandPool.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdlib>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>

namespace RRouter {

namespace {

constexpr std::size_t VectorGrowth = 1000;

// Relies on East to South being consecutive values. Start and Empty lie below them, which is what
// ends the walk back in Route.
bool IsDirection(std::uint8_t code)
{
    return code >= East && code <= South;
}

// (y, x) as one 64-bit number, x unsigned: the order that makes Ps the lower end.
bool Below(TPnt a, TPnt b)
{
    if (a.y != b.y) {
        return a.y < b.y;
    }
    // The unsigned comparison puts negative x after all others: on one y, x = 5 comes before x =
    // -1, which reads as 0xFFFFFFFF.
    return std::uint32_t(a.x) < std::uint32_t(b.x);
}

std::int64_t Distance(Integer a, Integer b)
{
    // Widened before subtracting, since two 32-bit coordinates can lie further apart than 32 bits
    // hold, as with any distance from the Sentinel line.
    return std::llabs(std::int64_t(a) - std::int64_t(b));
}

// The nearer of two candidates for value; ties go to the first, a missing one never wins.
Integer Nearer(Integer value, Integer preferred, Integer other)
{
    // With both missing this returns Sentinel, which FindClosestTray reads as nothing found.
    if (preferred == Sentinel) {
        return other;
    }
    if (other == Sentinel) {
        return preferred;
    }
    return Distance(value, other) < Distance(value, preferred) ? other : preferred;
}

} // namespace

Integer TVector::IndexOf(Integer value) const
{
    // A value that is not in the set gets the index of the next greater entry, so the marking
    // methods need their coordinates added beforehand to hit the exact line.
    return Integer(std::lower_bound(A.begin(), A.end(), value) - A.begin());
}

void TVector::AddAll(std::vector<Integer> values)
{
    values.insert(values.end(), A.begin(), A.end());
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    A = std::move(values);
}

Integer TVector::Add(Integer value)
{
    const Integer index = IndexOf(value);
    // A duplicate adds no line. A real insertion shifts every later index by one, so indexes are
    // looked up only once all lines are in.
    if (index < NetLength() && A[std::size_t(index)] == value) {
        return index;
    }
    if (A.size() == A.capacity()) {
        A.reserve(A.capacity() + VectorGrowth);
    }
    A.insert(A.begin() + index, value);
    return index;
}

std::size_t TQueue::BucketOf(std::uint64_t cost) const
{
    // With Last = 5 (binary 101), cost 6 (110) differs first in bit 1 and goes to bucket 2, while
    // cost 5 goes to bucket 0.
    return cost == Last ? 0 : std::size_t(64 - std::countl_zero(cost ^ Last));
}

void TQueue::Clear()
{
    for (std::vector<TEntry>& bucket : Buckets) {
        bucket.clear();
    }
    Filled = 0;
    // Last must fall back to 0, or the first keys of a new search could lie below it.
    Last = 0;
    N = 0;
}

void TQueue::Push(Integer ax, Integer ay, std::int64_t aCost, std::uint8_t aTag)
{
    const std::uint64_t cost = std::uint64_t(aCost);
    assert(cost >= Last);
    const std::size_t k = BucketOf(cost);
    Buckets[k].push_back({cost, Pack(ax, ay, aTag)});
    // Bucket 0 has no bit in Filled, as Pop looks at it directly. That lets 64 bits cover the
    // other 64 buckets.
    if (k > 0) {
        Filled |= std::uint64_t(1) << (k - 1);
    }
    ++N;
}

// The queue must not be empty: with Filled at 0 the bucket number would run past the array. Route
// asks IsEmpty first.
void TQueue::Pop(Integer& ax, Integer& ay, std::int64_t& aCost, std::uint8_t& aTag)
{
    if (Buckets[0].empty()) {
        // The least cost of the lowest filled bucket becomes the last popped; the bucket's
        // items all move to lower buckets.
        const std::size_t k = std::size_t(std::countr_zero(Filled)) + 1;
        std::vector<TEntry>& from = Buckets[k];
        std::uint64_t least = from.front().Cost;
        for (const TEntry& e : from) {
            least = std::min(least, e.Cost);
        }
        // With Last = 0, costs 5 and 6 share bucket 3. Last becomes 5, so 5 moves to bucket 0 and
        // 6 to bucket 2. All items here have bit k - 1 in common with the new Last, so none is
        // pushed back into the bucket being read.
        Last = least;
        for (const TEntry& e : from) {
            const std::size_t to = BucketOf(e.Cost);
            Buckets[to].push_back(e);
            if (to > 0) {
                Filled |= std::uint64_t(1) << (to - 1);
            }
        }
        from.clear();
        Filled &= ~(std::uint64_t(1) << (k - 1));
    }
    // Taken from the back, so among equal costs in bucket 0 the latest one filed comes out first.
    const std::uint64_t top = Buckets[0].back().Item;
    Buckets[0].pop_back();
    --N;
    // Everything in bucket 0 costs exactly Last, so the entry's own cost need not be read.
    aCost = std::int64_t(Last);
    ax = Integer(top & 0xFFFFFF);
    ay = Integer((top >> 24) & 0xFFFFFF);
    aTag = std::uint8_t(top >> 48);
}

namespace {

// Each thread keeps the arrays of its last search, so the next one on it reuses their memory
// instead of mapping and zeroing fresh pages.
struct TSpareArrays {
    std::vector<std::uint8_t> Grid;
    std::vector<std::uint8_t> States;
    std::vector<std::int64_t> Best;
    TQueue Queue;
};
thread_local TSpareArrays Spare;

} // namespace

void TRouter::TakeSpareArrays()
{
    // The arrays leave Spare while this router lives, so a second router alive on the same thread
    // works on memory of its own.
    Grid = std::move(Spare.Grid);
    States = std::move(Spare.States);
    Best = std::move(Spare.Best);
    Queue = std::move(Spare.Queue);
    // Only the memory is reused: nothing of the last search is left in them.
    Grid.clear();
    States.clear();
    Best.clear();
    // Moving a queue copies its plain counters, so Filled, Last and N have to be reset along with
    // the buckets.
    Queue.Clear();
}

TRouter::~TRouter()
{
    // A rare huge grid's memory goes back rather than staying with every thread.
    if (Grid.size() > std::size_t(CostTableNodes)) {
        return;
    }
    // Whatever Spare held is replaced, so the router destroyed last on a thread decides what the
    // next one there reuses.
    Spare.Grid = std::move(Grid);
    Spare.States = std::move(States);
    Spare.Best = std::move(Best);
    Spare.Queue = std::move(Queue);
}

TRouter::TRouter()
{
    TakeSpareArrays();
    // Tells Route that there are no end points and that the search begins from FStarts alone.
    Ps.x = Sentinel;
}

TRouter::TRouter(TPnt start, TPnt target, TPreferences preferencesS, TPreferences preferencesT)
{
    TakeSpareArrays();
    // The ends are put in a fixed order, so a link and its reverse are searched from the same
    // side. The preferences change places with their ends.
    if (Below(start, target)) {
        Ps = start;
        Pt = target;
        FPreferencesS = preferencesS;
        FPreferencesT = preferencesT;
    } else {
        Ps = target;
        Pt = start;
        FPreferencesS = preferencesT;
        FPreferencesT = preferencesS;
    }
    Xs.Add(Ps.x);
    Xs.Add(Pt.x);
    Ys.Add(Ps.y);
    Ys.Add(Pt.y);
}

// Only makes sure the edges are grid lines. What the rectangle blocks or opens is marked by
// SetObstacle2 or ClrObstacle2 after the grid has been sized.
void TRouter::SetObstacle1(const TRct& obst)
{
    Xs.Add(obst.x0);
    Xs.Add(obst.x1);
    Ys.Add(obst.y0);
    Ys.Add(obst.y1);
}

void TRouter::SetObstacles1(const TObstacles& obsts)
{
    std::vector<Integer> xs;
    std::vector<Integer> ys;
    xs.reserve(2 * obsts.size());
    ys.reserve(2 * obsts.size());
    for (const TObstacle& o : obsts) {
        xs.push_back(o.Rct.x0);
        xs.push_back(o.Rct.x1);
        ys.push_back(o.Rct.y0);
        ys.push_back(o.Rct.y1);
    }
    Xs.AddAll(std::move(xs));
    Ys.AddAll(std::move(ys));
}

void TRouter::SizeGrid(std::uint8_t fill)
{
    Xs.Add(Sentinel);
    Ys.Add(Sentinel);
    if (NodeCount() > MaxGridNodes) {
        throw ERouter(QStringLiteral("Too many obstacles"));
    }
    FNx = Xs.NetLength();
    FNy = Ys.NetLength();
    Grid.assign(std::size_t(FNx) * std::size_t(FNy), fill);
}

void TRouter::SecondPass()
{
    // A cell's bits describe the edges to its right and upper neighbours. Blocking those that
    // leave row 0 and column 0 cuts the Sentinel lines off from the real ones.
    SizeGrid(0);
    for (Integer i = 0; i < FNx; ++i) {
        At(i, 0) |= cbBlockedUp;
        At(i, FNy - 1) |= cbBlockedUp;
    }
    for (Integer j = 0; j < FNy; ++j) {
        At(0, j) |= cbBlockedRight;
        At(FNx - 1, j) |= cbBlockedRight;
    }
}

void TRouter::SecondPassTray()
{
    // Every edge starts out blocked and permissible at once. ClrObstacle2 then opens the trays.
    SizeGrid(0xF0);
}

void TRouter::SetObstacle2(const TRct& obst, bool horzPermissible, bool vertPermissible)
{
    const Integer ix0 = Xs.IndexOf(obst.x0);
    const Integer iy0 = Ys.IndexOf(obst.y0);
    const Integer ix1 = Xs.IndexOf(obst.x1);
    const Integer iy1 = Ys.IndexOf(obst.y1);
    const std::uint8_t horz = horzPermissible ? cbPermissibleRight : cbBlockedRight;
    const std::uint8_t vert = vertPermissible ? cbPermissibleUp : cbBlockedUp;
    // Only edges strictly inside are marked, so a path may run along the border. For x indexes 2
    // to 4 and y indexes 3 to 5, the right bits go on columns 2 and 3 of row 4, the up bits on
    // column 3 of rows 3 and 4. This needs x0 <= x1 and y0 <= y1.
    for (Integer i = ix0; i < ix1; ++i) {
        for (Integer j = iy0 + 1; j < iy1; ++j) {
            At(i, j) |= horz;
        }
    }
    for (Integer i = ix0 + 1; i < ix1; ++i) {
        for (Integer j = iy0; j < iy1; ++j) {
            At(i, j) |= vert;
        }
    }
}

void TRouter::ClrObstacle2(const TRct& obst, bool horzPermissible, bool vertPermissible)
{
    const Integer ix0 = Xs.IndexOf(obst.x0);
    const Integer iy0 = Ys.IndexOf(obst.y0);
    const Integer ix1 = Xs.IndexOf(obst.x1);
    const Integer iy1 = Ys.IndexOf(obst.y1);
    // The masks clear the blocked bit, and the permissible bit too unless the area is permissible.
    // From 0xF0 a plain tray leaves 0x00 and a permissible one 0xC0. Bits are only cleared, so
    // where two trays overlap the plain one wins.
    const std::uint8_t horz = horzPermissible ? 0xEF : 0xAF;
    const std::uint8_t vert = vertPermissible ? 0xDF : 0x5F;
    for (Integer i = ix0; i < ix1; ++i) {
        // Unlike in SetObstacle2 the border edges are included, so a path can run along a tray's
        // rim.
        for (Integer j = iy0; j <= iy1; ++j) {
            At(i, j) &= horz;
        }
    }
    for (Integer i = ix0; i <= ix1; ++i) {
        for (Integer j = iy0; j < iy1; ++j) {
            At(i, j) &= vert;
        }
    }
}

void TRouter::SetStart2(const TRct& r)
{
    // Both edges are included. The rectangle's coordinates must have been added before the grid
    // was sized.
    for (Integer i = Xs.IndexOf(r.x0); i <= Xs.IndexOf(r.x1); ++i) {
        for (Integer j = Ys.IndexOf(r.y0); j <= Ys.IndexOf(r.y1); ++j) {
            At(i, j) |= Start;
            FStarts.push_back({i, j});
        }
    }
}

void TRouter::MarkTarget(Integer i, Integer j)
{
    At(i, j) |= Target;
    // The first target replaces the empty box (1 > 0), later ones widen it. Route takes its bound
    // from this box, so targets have to be marked before the search starts.
    if (FTargetI0 > FTargetI1) {
        FTargetI0 = FTargetI1 = i;
        FTargetJ0 = FTargetJ1 = j;
        return;
    }
    FTargetI0 = std::min(FTargetI0, i);
    FTargetI1 = std::max(FTargetI1, i);
    FTargetJ0 = std::min(FTargetJ0, j);
    FTargetJ1 = std::max(FTargetJ1, j);
}

void TRouter::SetTarget2(const TRct& r)
{
    for (Integer i = Xs.IndexOf(r.x0); i <= Xs.IndexOf(r.x1); ++i) {
        for (Integer j = Ys.IndexOf(r.y0); j <= Ys.IndexOf(r.y1); ++j) {
            MarkTarget(i, j);
        }
    }
}

namespace {

// For every grid line, its distance to the band [lo, hi] of lines: no way to a target cell is
// shorter, and a step changes it by at most its own length.
std::vector<std::int64_t> DistancesToBand(const TVector& lines, Integer lo, Integer hi)
{
    std::vector<std::int64_t> result(lines.A.size(), 0);
    if (lo > hi) {
        return result;
    }
    for (std::size_t k = 0; k < result.size(); ++k) {
        const Integer v = lines.A[k];
        if (v < lines[lo]) {
            result[k] = Distance(v, lines[lo]);
        } else if (v > lines[hi]) {
            result[k] = Distance(v, lines[hi]);
        }
    }
    return result;
}

// The search runs on a cell and the axis it was entered along, so a bend is charged where the
// path really turns and every route is the cheapest the grid allows. A state's nibble in the
// cell's state byte: settled, entered from the higher side (East or North), and what came
// before it.
constexpr std::uint8_t sbSettled = 0x1;
constexpr std::uint8_t sbFromHigher = 0x2;
// The two bits above the flags hold a TBefore value: settled, entered from the higher side after a
// bend gives 1 + 2 + 4 = 7. The nibble along x is the low one, along y the high one.
constexpr unsigned sbBeforeShift = 2;
// What came before a state: a state along the same axis, one across it (a bend), or the start.
enum TBefore : std::uint8_t {
    bfSameAxis = 0,
    bfBend = 1,
    bfStart = 2
};

// 0 along x, 1 along y, 2 for the start.
unsigned Axis(std::uint8_t code)
{
    return code == East || code == West ? 0 : code == Start ? 2 : 1;
}

// A direction code names the side on which the previous cell lies, not the way the path moves: a
// step to the right is recorded as West.
std::uint8_t CodeOf(unsigned axis, std::uint8_t nibble)
{
    if (axis == 0) {
        return (nibble & sbFromHigher) ? East : West;
    }
    return (nibble & sbFromHigher) ? North : South;
}

} // namespace

// Needs a sized and marked grid. The marks and the queue are not reset here, so a router serves
// one search. If no path exists, the callback still gets a straight line from Pt to Ps before
// EPathNotFound is raised.
void TRouter::Route(Integer bendingPenalty, Integer crossingFactor, const TSegmentProc& segmentProc,
                    const TAbortFunc& abortFunc)
{
    Integer sx = 0;
    Integer sy = 0;
    if (Ps.x != Sentinel) {
        sx = Xs.IndexOf(Ps.x);
        sy = Ys.IndexOf(Ps.y);
        At(sx, sy) |= Start;
        MarkTarget(Xs.IndexOf(Pt.x), Ys.IndexOf(Pt.y));
    }
    // A*: the key is the cost so far plus a bound of the rest (the distance to the targets, a
    // free step costing its length at least, and a bend where the target is off the axis), so
    // the search keeps to the target's side and still settles every state at its least cost.
    const std::vector<std::int64_t> restX = DistancesToBand(Xs, FTargetI0, FTargetI1);
    const std::vector<std::int64_t> restY = DistancesToBand(Ys, FTargetJ0, FTargetJ1);
    // Along one axis with the target off it, one bend at least is still to come.
    const auto rest = [&restX, &restY, bendingPenalty](Integer i, Integer j, unsigned axis) {
        const std::int64_t rx = restX[std::size_t(i)];
        const std::int64_t ry = restY[std::size_t(j)];
        const bool turn = axis == 0 ? ry > 0 : axis == 1 && rx > 0;
        return rx + ry + (turn ? bendingPenalty : 0);
    };
    for (const auto& [i, j] : FStarts) {
        Queue.Push(i, j, rest(i, j, 2), Start);
    }
    if (Ps.x != Sentinel) {
        Queue.Push(sx, sy, rest(sx, sy, 2), Start);
    }
    // Both nibbles of every cell start unsettled.
    States.assign(Grid.size(), 0);
    // The least cost so far of each state, two a cell at 8 bytes each: only for grids up to
    // CostTableNodes; a larger one queues every way into a state not yet settled.
    const bool costTable = NodeCount() <= CostTableNodes;
    Best.assign(costTable ? 2 * Grid.size() : 0, std::numeric_limits<std::int64_t>::max());
    // With a crossing factor of 100, a permissible step of length 10 costs 1010 instead of 10.
    const std::int64_t permissibleFactor = std::int64_t(crossingFactor) + 1;
    std::uint8_t popCounter = 0;
    Integer x = 0;
    Integer y = 0;
    std::int64_t dist = 0;
    std::uint8_t code = Empty;
    std::uint8_t before = bfStart;
    unsigned axis = 2;
    const auto push = [&](Integer nx, Integer ny, std::int64_t length, TDirection newCode) {
        const unsigned newAxis = Axis(newCode);
        const std::uint8_t newBefore = axis == 2 ? bfStart : axis == newAxis ? bfSameAxis : bfBend;
        // The first leg out of a start is charged like a bend. Each route that moves at all pays
        // this once, so the ranking is unaffected: length 30 with one turn costs 200030 at a
        // penalty of 100000.
        const std::int64_t cost = length + dist + (newBefore != bfSameAxis ? bendingPenalty : 0);
        if (costTable) {
            // Only a cheaper way into a state is queued (a settled one has none).
            std::int64_t& best = Best[2 * Offset(nx, ny) + newAxis];
            if (cost >= best) {
                return;
            }
            best = cost;
        } else if (States[Offset(nx, ny)] & (sbSettled << (4 * newAxis))) {
            return;
        }
        // The tag carries the direction in its low four bits and the TBefore value above them, so
        // South after a bend is 0x17.
        Queue.Push(nx, ny, cost + rest(nx, ny, newAxis), std::uint8_t(newCode | (newBefore << 4)));
    };
    for (;;) {
        if (Queue.IsEmpty()) {
            segmentProc(Pt, Ps);
            throw EPathNotFound(QStringLiteral("No path found"));
        }
        std::int64_t key = 0;
        std::uint8_t tag = 0;
        Queue.Pop(x, y, key, tag);
        code = tag & 0x0F;
        before = tag >> 4;
        axis = Axis(code);
        // The key was built with the same cell and axis, so subtracting the bound gives back the
        // exact cost so far.
        dist = key - rest(x, y, axis);
        const std::uint8_t cell = At(x, y);
        // Tested at the pop and not at the push, because only then is the cost known to be the
        // least. This last state is not written to States; its code and before stay in the locals
        // for the walk back.
        if (cell & Target) {
            break;
        }
        std::uint8_t& state = States[Offset(x, y)];
        // A start cell is entered by no move: both its nibbles mark it done.
        const std::uint8_t settled =
            axis == 2 ? sbSettled | (sbSettled << 4) : std::uint8_t(sbSettled << (4 * axis));
        // A state can be queued again by a cheaper way before it is settled. The dearer entries
        // surface later and are dropped here.
        if (!(state & settled)) {
            if (axis != 2) {
                const bool fromHigher = code == East || code == North;
                state |= std::uint8_t(
                    (sbSettled | (fromHigher ? sbFromHigher : 0) | (before << sbBeforeShift))
                    << (4 * axis));
            } else {
                state |= settled;
            }
            // No step back to the cell this one was entered from.
            if (x + 1 < FNx && code != East && !(cell & cbBlockedRight) &&
                !(Cell(x + 1, y) & Start)) {
                const std::int64_t factor = (cell & cbPermissibleRight) ? permissibleFactor : 1;
                push(x + 1, y, Distance(Xs[x + 1], Xs[x]) * factor, West);
            }
            if (y + 1 < FNy && code != North && !(cell & cbBlockedUp) &&
                !(Cell(x, y + 1) & Start)) {
                const std::int64_t factor = (cell & cbPermissibleUp) ? permissibleFactor : 1;
                push(x, y + 1, Distance(Ys[y + 1], Ys[y]) * factor, South);
            }
            // Edges to the left and below are stored in the neighbour, so its bits are tested
            // instead of this cell's.
            if (x > 0 && code != West) {
                const std::uint8_t left = Cell(x - 1, y);
                if (!(left & (cbBlockedRight | Start))) {
                    const std::int64_t factor = (left & cbPermissibleRight) ? permissibleFactor : 1;
                    push(x - 1, y, Distance(Xs[x], Xs[x - 1]) * factor, East);
                }
            }
            if (y > 0 && code != South) {
                const std::uint8_t below = Cell(x, y - 1);
                if (!(below & (cbBlockedUp | Start))) {
                    const std::int64_t factor = (below & cbPermissibleUp) ? permissibleFactor : 1;
                    push(x, y - 1, Distance(Ys[y], Ys[y - 1]) * factor, North);
                }
            }
        }
        // The counter is eight bits wide and wraps, so the callback is asked at the first pop and
        // then once every 256.
        if (abortFunc && popCounter == 0 && abortFunc()) {
            throw EUserAborted(QStringLiteral("Aborted by user"));
        }
        ++popCounter;
    }
    TPnt corner{Xs[x], Ys[y]};
    // The target is itself a start cell: one segment of zero length is reported.
    if (code == Start) {
        segmentProc(corner, corner);
        return;
    }
    std::uint8_t current = code;
    // Each turn steps to the previous cell and reads how that one was entered. For a path (0,0),
    // (50,0), (50,20), the walk starts with South, finds West at (50,0), reports (50,20)-(50,0),
    // then goes on to the start and reports (50,0)-(0,0).
    while (IsDirection(current)) {
        switch (current) {
        case East:
            ++x;
            break;
        case North:
            ++y;
            break;
        case West:
            --x;
            break;
        default:
            --y;
            break;
        }
        std::uint8_t next = Start;
        if (before != bfStart) {
            // The stored bend tells which of the cell's two states the path came through, since
            // both may be settled with different histories.
            const unsigned from = before == bfBend ? 1 - Axis(current) : Axis(current);
            const std::uint8_t nibble = std::uint8_t(States[Offset(x, y)] >> (4 * from));
            next = CodeOf(from, nibble);
            // The mask is needed along x, where the y nibble still sits above these bits.
            before = std::uint8_t(nibble >> sbBeforeShift) & 0x3;
        }
        // Cells passed in a straight line are merged into one segment.
        if (next == current) {
            continue;
        }
        const TPnt point{Xs[x], Ys[y]};
        segmentProc(corner, point);
        corner = point;
        current = next;
    }
}

// Reports an unbroken chain from the target over its tray point and the start's tray point to the
// start. Ps and Pt are replaced by the tray points, because Route takes its ends from them.
void TRouter::RouteTray(Integer bendingPenalty, Integer crossingFactor,
                        const TSegmentProc& segmentProc, const TAbortFunc& abortFunc)
{
    const TPnt s = Ps;
    const TPnt t = Pt;
    TPnt newPs;
    TPnt newPt;
    bool foundS = false;
    bool foundT = false;
    FindClosestTray(s, FPreferencesS, newPs, foundS);
    FindClosestTray(t, FPreferencesT, newPt, foundT);
    if (!foundS || !foundT) {
        // The chain is still drawn over whichever tray point was found, before the exception.
        if (foundS) {
            segmentProc(t, newPs);
            segmentProc(newPs, s);
        } else if (foundT) {
            segmentProc(t, newPt);
            segmentProc(newPt, s);
        } else {
            segmentProc(t, s);
        }
        throw ETrayNotFound(QStringLiteral("Tray not found"));
    }
    segmentProc(t, newPt);
    Ps = newPs;
    Pt = newPt;
    try {
        Route(bendingPenalty, crossingFactor, segmentProc, abortFunc);
    } catch (...) {
        // The last leg is reported even when the search fails, then the exception goes on to the
        // caller.
        segmentProc(newPs, s);
        throw;
    }
    segmentProc(newPs, s);
}

void TRouter::FindTrayVertical(Integer ix, Integer iy, Integer y, TPnt& newTerminal) const
{
    Integer up = Sentinel;
    for (Integer j = iy; j < FNy; ++j) {
        if (!(Cell(ix, j) & (cbBlockedRight | cbBlockedUp)) ||
            (ix > 0 && !(Cell(ix - 1, j) & cbBlockedRight))) {
            up = Ys[j];
            break;
        }
    }
    Integer down = Sentinel;
    for (Integer j = iy; j >= 1; --j) {
        if (!(Cell(ix, j - 1) & cbBlockedUp) || !(Cell(ix, j) & cbBlockedRight) ||
            (ix > 0 && !(Cell(ix - 1, j) & cbBlockedRight))) {
            down = Ys[j];
            break;
        }
    }
    // On a tie the lower point wins. If neither scan stopped, y is Sentinel.
    newTerminal = {Xs[ix], Nearer(y, down, up)};
}

void TRouter::FindTrayHorizontal(Integer ix, Integer iy, Integer x, TPnt& newTerminal) const
{
    Integer right = Sentinel;
    for (Integer i = ix; i < FNx; ++i) {
        if (!(Cell(i, iy) & (cbBlockedRight | cbBlockedUp)) ||
            (iy > 0 && !(Cell(i, iy - 1) & cbBlockedUp))) {
            right = Xs[i];
            break;
        }
    }
    Integer left = Sentinel;
    for (Integer i = ix; i >= 1; --i) {
        if (!(Cell(i - 1, iy) & cbBlockedRight) || !(Cell(i, iy) & cbBlockedUp) ||
            (iy > 0 && !(Cell(i, iy - 1) & cbBlockedUp))) {
            left = Xs[i];
            break;
        }
    }
    // On a tie the left point wins. If neither scan stopped, x is Sentinel.
    newTerminal = {Nearer(x, left, right), Ys[iy]};
}

void TRouter::FindClosestTray(TPnt terminal, TPreferences preferences, TPnt& newTerminal,
                              bool& found) const
{
    const Integer ix = Xs.IndexOf(terminal.x);
    const Integer iy = Ys.IndexOf(terminal.y);
    const bool horizontalFirst = preferences == TPreferences::prHorizontal;
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The preferred axis is tried first and its result taken even if the other axis has a
        // nearer tray. Without a preference the vertical scan goes first.
        if ((attempt == 0) == horizontalFirst) {
            FindTrayHorizontal(ix, iy, terminal.x, newTerminal);
            found = newTerminal.x != Sentinel;
        } else {
            FindTrayVertical(ix, iy, terminal.y, newTerminal);
            found = newTerminal.y != Sentinel;
        }
        if (found) {
            return;
        }
    }
}

TCabinetRouter::TCabinetRouter(TRouterLinks aLinks, TObstacles aObsts, TTrays aTrays,
                               bool aTrayMode, TSegmentProc aWireProc)
    : FLinks(std::move(aLinks)), FObsts(std::move(aObsts)), FTrays(std::move(aTrays)),
      FWireProc(std::move(aWireProc))
{
    FStatus.TrayMode = aTrayMode;
}

void TCabinetRouter::RouteOneLink(Integer linkNum)
{
    // An index out of range raises std::out_of_range before anything is built.
    const TRouterLink& link = FLinks.at(std::size_t(linkNum));
    auto router = std::make_unique<TRouter>(link.Vct.P0(), link.Vct.P1(), link.Preferences0,
                                            link.Preferences1);
    const bool trayMode = FStatus.TrayMode;
    if (trayMode) {
        router->SetObstacles1(FTrays);
    }
    router->SetObstacles1(FObsts);
    if (trayMode) {
        router->SecondPassTray();
        for (const TObstacle& tray : FTrays) {
            // Trays must be opened before the obstacles are marked, or clearing would wipe out the
            // blocks of obstacles lying on them.
            router->ClrObstacle2(tray.Rct, tray.Flg, tray.Flg);
        }
    } else {
        router->SecondPass();
    }
    for (const TObstacle& obst : FObsts) {
        router->SetObstacle2(obst.Rct, obst.Flg, obst.Flg);
    }
    // Taken before the search, so a link that fails to route counts too. The Sentinel lines are
    // included.
    FNodeCount = std::max(FNodeCount, router->NodeCount());
    if (trayMode) {
        router->RouteTray(BendingPenalty, CrossingFactor, FWireProc, nullptr);
    } else {
        router->Route(BendingPenalty, CrossingFactor, FWireProc, nullptr);
    }
}

void TCabinetRouter::RouteAll()
{
    // An exception from one link ends the loop, leaving the later links unrouted.
    for (std::size_t k = 0; k < FLinks.size(); ++k) {
        RouteOneLink(Integer(k));
    }
}

void RunApart(std::size_t ACount, const std::function<void(std::size_t)>& ARun, TBandPool* APool)
{
    std::mutex lock;
    std::exception_ptr error;
    // Every call runs, also after one raised, as on separate threads.
    const std::function<void(int)> run = [&](int k) {
        try {
            ARun(std::size_t(k));
        } catch (...) {
            // Calls may fail on several threads at once, so the lock decides which exception is
            // kept.
            const std::lock_guard<std::mutex> guard(lock);
            if (!error)
                error = std::current_exception();
        }
    };
    if (APool) {
        APool->Run(int(ACount), run);
    } else {
        for (std::size_t k = 0; k < ACount; ++k)
            run(int(k));
    }
    if (error)
        std::rethrow_exception(error);
}

std::unique_ptr<TBandPool> MakeRouterPool()
{
    // The core count may be reported as 0 when it is unknown; the clamp turns that into one
    // thread.
    return std::make_unique<TBandPool>(
        int(std::clamp(std::thread::hardware_concurrency(), 1u, 64u)));
}

} // namespace RRouter
