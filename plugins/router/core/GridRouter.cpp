#include "plugins/router/core/GridRouter.h"

#include "platform/graphics/BandPool.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>

namespace RRouter {

namespace {

constexpr std::size_t VectorGrowth = 1000;
constexpr std::size_t QueueGrowth = 1024;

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
    return std::uint32_t(a.x) < std::uint32_t(b.x);
}

std::int64_t Distance(Integer a, Integer b)
{
    return std::llabs(std::int64_t(a) - std::int64_t(b));
}

// The nearer of two candidates for value; ties go to the first, a missing one never wins.
Integer Nearer(Integer value, Integer preferred, Integer other)
{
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
    return Integer(std::lower_bound(A.begin(), A.end(), value) - A.begin());
}

Integer TVector::Add(Integer value)
{
    const Integer index = IndexOf(value);
    if (index < NetLength() && A[std::size_t(index)] == value) {
        return index;
    }
    if (A.size() == A.capacity()) {
        A.reserve(A.capacity() + VectorGrowth);
    }
    A.insert(A.begin() + index, value);
    return index;
}

void TQueue::Push(Integer ax, Integer ay, std::int64_t aDist, TDirection aCode)
{
    ++N;
    if (std::size_t(N) >= Dists.size()) {
        Dists.resize(Dists.size() + QueueGrowth);
        Items.resize(Items.size() + QueueGrowth);
    }
    std::size_t i = std::size_t(N);
    while (i > 1 && Dists[i / 2] > aDist) {
        Dists[i] = Dists[i / 2];
        Items[i] = Items[i / 2];
        i /= 2;
    }
    Dists[i] = aDist;
    Items[i] = Pack(ax, ay, aCode);
}

void TQueue::Pop(Integer& ax, Integer& ay, std::int64_t& aDist, TDirection& aCode)
{
    const std::uint64_t top = Items[1];
    aDist = Dists[1];
    const std::int64_t movedDist = Dists[std::size_t(N)];
    const std::uint64_t moved = Items[std::size_t(N)];
    --N;
    const std::size_t n = std::size_t(N);
    // The hole goes down the cheaper children to the bottom, and the moved item back up past
    // every child not cheaper than it: the places of stopping at the first such child, with one
    // comparison a level and no unpredictable branch. The freed slot stands in for a missing
    // right child.
    Dists[n + 1] = std::numeric_limits<std::int64_t>::max();
    std::size_t i = 1;
    while (2 * i <= n) {
        std::size_t child = 2 * i;
        child += std::size_t(Dists[child + 1] < Dists[child]);
        Dists[i] = Dists[child];
        Items[i] = Items[child];
        i = child;
    }
    while (i > 1 && !(Dists[i / 2] < movedDist)) {
        Dists[i] = Dists[i / 2];
        Items[i] = Items[i / 2];
        i /= 2;
    }
    Dists[i] = movedDist;
    Items[i] = moved;
    ax = Integer(top & 0xFFFFFF);
    ay = Integer((top >> 24) & 0xFFFFFF);
    aCode = TDirection((top >> 48) & 0xF);
}

TRouter::TRouter()
{
    Ps.x = Sentinel;
}

TRouter::TRouter(TPnt start, TPnt target, TPreferences preferencesS, TPreferences preferencesT)
{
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

void TRouter::SetObstacle1(const TRct& obst)
{
    Xs.Add(obst.x0);
    Xs.Add(obst.x1);
    Ys.Add(obst.y0);
    Ys.Add(obst.y1);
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
    const std::uint8_t horz = horzPermissible ? 0xEF : 0xAF;
    const std::uint8_t vert = vertPermissible ? 0xDF : 0x5F;
    for (Integer i = ix0; i < ix1; ++i) {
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
    for (Integer i = Xs.IndexOf(r.x0); i <= Xs.IndexOf(r.x1); ++i) {
        for (Integer j = Ys.IndexOf(r.y0); j <= Ys.IndexOf(r.y1); ++j) {
            At(i, j) |= Start;
            Queue.Push(i, j, 0, Start);
        }
    }
}

void TRouter::SetTarget2(const TRct& r)
{
    for (Integer i = Xs.IndexOf(r.x0); i <= Xs.IndexOf(r.x1); ++i) {
        for (Integer j = Ys.IndexOf(r.y0); j <= Ys.IndexOf(r.y1); ++j) {
            At(i, j) |= Target;
        }
    }
}

void TRouter::Route(Integer bendingPenalty, Integer crossingFactor, const TSegmentProc& segmentProc,
                    const TAbortFunc& abortFunc)
{
    if (Ps.x != Sentinel) {
        const Integer sx = Xs.IndexOf(Ps.x);
        const Integer sy = Ys.IndexOf(Ps.y);
        At(sx, sy) |= Start;
        At(Xs.IndexOf(Pt.x), Ys.IndexOf(Pt.y)) |= Target;
        Queue.Push(sx, sy, 0, Start);
    }
    const std::int64_t permissibleFactor = std::int64_t(crossingFactor) + 1;
    std::uint8_t popCounter = 0;
    Integer x = 0;
    Integer y = 0;
    std::int64_t dist = 0;
    TDirection code = Empty;
    const auto push = [this, &code, &dist, bendingPenalty](
                          Integer nx, Integer ny, std::int64_t length, TDirection newCode) {
        Queue.Push(nx, ny, length + dist + (newCode != code ? bendingPenalty : 0), newCode);
    };
    for (;;) {
        if (Queue.IsEmpty()) {
            segmentProc(Pt, Ps);
            throw EPathNotFound(QStringLiteral("No path found"));
        }
        Queue.Pop(x, y, dist, code);
        const std::uint8_t cell = At(x, y);
        if ((cell & 0x0E) == Target) {
            break;
        }
        if ((cell & 0x0E) == 0) {
            At(x, y) = std::uint8_t(cell | code);
            if (x + 1 < FNx && !(cell & cbBlockedRight) && !(Cell(x + 1, y) & 0x0D)) {
                const std::int64_t factor = (cell & cbPermissibleRight) ? permissibleFactor : 1;
                push(x + 1, y, Distance(Xs[x + 1], Xs[x]) * factor, West);
            }
            if (y + 1 < FNy && !(cell & cbBlockedUp) && !(Cell(x, y + 1) & 0x0D)) {
                const std::int64_t factor = (cell & cbPermissibleUp) ? permissibleFactor : 1;
                push(x, y + 1, Distance(Ys[y + 1], Ys[y]) * factor, South);
            }
            if (x > 0) {
                const std::uint8_t left = Cell(x - 1, y);
                if (!(left & 0x1D)) {
                    const std::int64_t factor = (left & cbPermissibleRight) ? permissibleFactor : 1;
                    push(x - 1, y, Distance(Xs[x], Xs[x - 1]) * factor, East);
                }
            }
            if (y > 0) {
                const std::uint8_t below = Cell(x, y - 1);
                if (!(below & 0x2D)) {
                    const std::int64_t factor = (below & cbPermissibleUp) ? permissibleFactor : 1;
                    push(x, y - 1, Distance(Ys[y], Ys[y - 1]) * factor, North);
                }
            }
        }
        if (abortFunc && popCounter == 0 && abortFunc()) {
            throw EUserAborted(QStringLiteral("Aborted by user"));
        }
        ++popCounter;
    }
    TPnt corner{Xs[x], Ys[y]};
    if (code == Start) {
        segmentProc(corner, corner);
        return;
    }
    std::uint8_t current = code;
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
        const std::uint8_t next = At(x, y) & 0x0F;
        if (next == current) {
            continue;
        }
        const TPnt point{Xs[x], Ys[y]};
        segmentProc(corner, point);
        corner = point;
        current = next;
    }
}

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
    newTerminal = {Nearer(x, left, right), Ys[iy]};
}

void TRouter::FindClosestTray(TPnt terminal, TPreferences preferences, TPnt& newTerminal,
                              bool& found) const
{
    const Integer ix = Xs.IndexOf(terminal.x);
    const Integer iy = Ys.IndexOf(terminal.y);
    const bool horizontalFirst = preferences == TPreferences::prHorizontal;
    for (int attempt = 0; attempt < 2; ++attempt) {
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
    const TRouterLink& link = FLinks.at(std::size_t(linkNum));
    auto router = std::make_unique<TRouter>(link.Vct.P0(), link.Vct.P1(), link.Preferences0,
                                            link.Preferences1);
    const bool trayMode = FStatus.TrayMode;
    if (trayMode) {
        for (const TObstacle& tray : FTrays) {
            router->SetObstacle1(tray.Rct);
        }
    }
    for (const TObstacle& obst : FObsts) {
        router->SetObstacle1(obst.Rct);
    }
    if (trayMode) {
        router->SecondPassTray();
        for (const TObstacle& tray : FTrays) {
            router->ClrObstacle2(tray.Rct, tray.Flg, tray.Flg);
        }
    } else {
        router->SecondPass();
    }
    for (const TObstacle& obst : FObsts) {
        router->SetObstacle2(obst.Rct, obst.Flg, obst.Flg);
    }
    FNodeCount = std::max(FNodeCount, router->NodeCount());
    if (trayMode) {
        router->RouteTray(BendingPenalty, CrossingFactor, FWireProc, nullptr);
    } else {
        router->Route(BendingPenalty, CrossingFactor, FWireProc, nullptr);
    }
}

void TCabinetRouter::RouteAll()
{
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
    return std::make_unique<TBandPool>(
        int(std::clamp(std::thread::hardware_concurrency(), 1u, 64u)));
}

} // namespace RRouter
