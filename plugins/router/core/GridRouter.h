#pragma once
// The layout router's path finder: a least-cost search on a grid whose lines are only the
// coordinates that matter (the ends, obstacle and tray edges), with penalties for bends and for
// crossing permissible areas. Results go to a callback as straight segments.

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TBandPool;

namespace RRouter {

struct TPnt {
    Integer x = 0;
    Integer y = 0;
    bool operator==(const TPnt&) const = default;
};

struct TRct {
    Integer x0 = 0;
    Integer y0 = 0;
    Integer x1 = 0;
    Integer y1 = 0;
    TPnt P0() const { return {x0, y0}; }
    TPnt P1() const { return {x1, y1}; }
};

enum class TPreferences : std::uint8_t {
    prNone,
    prHorizontal,
    prVertical
};

enum TDirection : std::uint8_t {
    Empty = 0,
    Start = 1,
    Target = 2,
    East = 4,
    North = 5,
    West = 6,
    South = 7
};

using TSegmentProc = std::function<void(const TPnt&, const TPnt&)>;
using TAbortFunc = std::function<bool()>;

struct TRouterLink {
    TRct Vct; // P0 the start, P1 the end
    TPreferences Preferences0 = TPreferences::prNone;
    TPreferences Preferences1 = TPreferences::prNone;
};
using TRouterLinks = std::vector<TRouterLink>;

struct TObstacle {
    TRct Rct;
    bool Flg = false; // permissible: may be crossed at the raised cost
};
using TObstacles = std::vector<TObstacle>;
using TTrays = std::vector<TObstacle>;

struct TRouterStatus {
    bool TrayMode = false;
};

MRL_DECLARE_EXCEPTION(ERouter, Exception)
MRL_DECLARE_EXCEPTION(EPathNotFound, ERouter)
MRL_DECLARE_EXCEPTION(EUserAborted, ERouter)
MRL_DECLARE_EXCEPTION(ETrayNotFound, ERouter)

// "No value": the x of a missing start, grid index 0, and the not-found tray coordinate.
constexpr Integer Sentinel = Integer(0x80000001u);
// A link whose grid would hold more nodes is refused before anything is allocated.
constexpr std::int64_t MaxGridNodes = 16000000;
constexpr Integer BendingPenalty = 100000;
constexpr Integer CrossingFactor = 100;

// Cell bits beside the start and target marks in bits 0-1 (the search keeps its states apart).
constexpr std::uint8_t cbBlockedRight = 0x10;
constexpr std::uint8_t cbBlockedUp = 0x20;
constexpr std::uint8_t cbPermissibleRight = 0x40;
constexpr std::uint8_t cbPermissibleUp = 0x80;

// A sorted set of distinct coordinates.
class TVector {
public:
    std::vector<Integer> A;
    Integer NetLength() const { return Integer(A.size()); }
    // The index of the first entry not less than value (NetLength when all are less).
    Integer IndexOf(Integer value) const;
    Integer Add(Integer value);
    // Adds many at once: one sort instead of an insertion each.
    void AddAll(std::vector<Integer> values);
    Integer operator[](Integer index) const { return A[std::size_t(index)]; }
};

// A radix heap of items by a cost that never falls below the last one popped (A* with a
// consistent bound gives that): an item is filed by the highest bit in which its cost differs
// from the last popped, so a pop seldom moves more than a few items. Costs are 64 bits: long
// permissible runs would wrap a 32-bit sum and mislead the search. Equal costs come in an order
// given only by the pushes and pops, so a search's result never depends on anything else.
class TQueue {
public:
    // aTag: eight bits the caller gets back at the pop.
    void Push(Integer ax, Integer ay, std::int64_t aCost, std::uint8_t aTag);
    void Pop(Integer& ax, Integer& ay, std::int64_t& aCost, std::uint8_t& aTag);
    bool IsEmpty() const { return N == 0; }
    std::size_t Count() const { return N; }
    // Empty, keeping the memory.
    void Clear();

private:
    struct TEntry {
        std::uint64_t Cost;
        std::uint64_t Item;
    };
    std::size_t BucketOf(std::uint64_t cost) const;
    // x in bits 0-23, y in 24-47, the tag in 48-55: a grid holds at most 16,000,000 nodes.
    static std::uint64_t Pack(Integer ax, Integer ay, std::uint8_t aTag)
    {
        return std::uint64_t(std::uint32_t(ax)) | (std::uint64_t(std::uint32_t(ay)) << 24) |
               (std::uint64_t(aTag) << 48);
    }
    // Bucket 0 holds the last popped cost, bucket k > 0 the costs whose highest bit apart
    // from it is bit k - 1.
    std::vector<TEntry> Buckets[65];
    std::uint64_t Filled = 0; // bit k - 1 set while bucket k holds items
    std::uint64_t Last = 0;
    std::size_t N = 0;
};

class TRouter {
public:
    TRouter(); // no start point: areas are given by SetStart2 and SetTarget2
    TRouter(TPnt start, TPnt target, TPreferences preferencesS, TPreferences preferencesT);
    ~TRouter();
    TRouter(const TRouter&) = delete;
    TRouter& operator=(const TRouter&) = delete;

    void SetObstacle1(const TRct& obst);
    // SetObstacle1 for each, at once.
    void SetObstacles1(const TObstacles& obsts);
    void SecondPass();
    void SecondPassTray();
    void SetObstacle2(const TRct& obst, bool horzPermissible, bool vertPermissible);
    void ClrObstacle2(const TRct& obst, bool horzPermissible, bool vertPermissible);
    void SetStart2(const TRct& r);
    void SetTarget2(const TRct& r);
    void Route(Integer bendingPenalty, Integer crossingFactor, const TSegmentProc& segmentProc,
               const TAbortFunc& abortFunc);
    void RouteTray(Integer bendingPenalty, Integer crossingFactor, const TSegmentProc& segmentProc,
                   const TAbortFunc& abortFunc);
    void FindClosestTray(TPnt terminal, TPreferences preferences, TPnt& newTerminal,
                         bool& found) const;

    std::int64_t NodeCount() const { return std::int64_t(Xs.NetLength()) * Ys.NetLength(); }

    // Grids up to this many nodes keep a table of the least cost of each state (16 bytes a node)
    // and stay with the thread for its next search.
    std::int64_t CostTableNodes = 1 << 18;

    TPnt Ps;
    TPnt Pt;
    TPreferences FPreferencesS = TPreferences::prNone;
    TPreferences FPreferencesT = TPreferences::prNone;
    TVector Xs;
    TVector Ys;

    // Cell byte (i, j), i the x index.
    std::uint8_t Cell(Integer i, Integer j) const { return Grid[Offset(i, j)]; }

private:
    std::size_t Offset(Integer i, Integer j) const
    {
        return std::size_t(i) * std::size_t(FNy) + std::size_t(j);
    }
    std::uint8_t& At(Integer i, Integer j) { return Grid[Offset(i, j)]; }
    void SizeGrid(std::uint8_t fill);
    void FindTrayVertical(Integer ix, Integer iy, Integer y, TPnt& newTerminal) const;
    void FindTrayHorizontal(Integer ix, Integer iy, Integer x, TPnt& newTerminal) const;
    void MarkTarget(Integer i, Integer j);
    void TakeSpareArrays();

    std::vector<std::uint8_t> Grid;
    // The search's two states of each cell (along x, along y), beside Grid.
    std::vector<std::uint8_t> States;
    // The least cost queued for each state so far, two a cell (see CostTableNodes).
    std::vector<std::int64_t> Best;
    // Start cells of SetStart2, pushed when the search knows where it goes.
    std::vector<std::pair<Integer, Integer>> FStarts;
    // Index box around every target cell (empty while FTargetI0 > FTargetI1).
    Integer FTargetI0 = 1;
    Integer FTargetJ0 = 1;
    Integer FTargetI1 = 0;
    Integer FTargetJ1 = 0;
    Integer FNx = 0;
    Integer FNy = 0;
    TQueue Queue;
};

// Routes the links of one array, each on a router of its own.
class TCabinetRouter {
public:
    TCabinetRouter(TRouterLinks aLinks, TObstacles aObsts, TTrays aTrays, bool aTrayMode,
                   TSegmentProc aWireProc);
    void RouteOneLink(Integer linkNum);
    void RouteAll();

    const TRouterStatus& Status() const { return FStatus; }
    // The largest grid built so far, in nodes.
    std::int64_t NodeCount() const { return FNodeCount; }

private:
    TRouterStatus FStatus;
    // Copies, so that arrays built in the call may be passed.
    TRouterLinks FLinks;
    TObstacles FObsts;
    TTrays FTrays;
    TSegmentProc FWireProc;
    std::int64_t FNodeCount = 0;
};

// Calls ARun(0) .. ARun(ACount - 1) on the pool's threads, the caller's among them, taken in
// index order; without a pool one after another on this thread. Each call may touch only data
// of its own. The first exception a call raised is raised here once all have ended.
void RunApart(std::size_t ACount, const std::function<void(std::size_t)>& ARun, TBandPool* APool);
// A pool for RunApart with a thread per core (the drawing's shared pool stops at 8).
std::unique_ptr<TBandPool> MakeRouterPool();

} // namespace RRouter
