/*
 * Turns wanted point-to-point lines into horizontal and vertical routes around the symbols, then
 * into coloured straight pieces ready to draw. Lines with the same start form a net; net levels
 * must be set first, because the lane step stores the level with its stubs and the routing step
 * uses it as the index into MyNet. Each route is a buffer of fixed size whose points end at the
 * first empty slot. The spreading and correcting steps then shift points in MyNet and the stubs in
 * LaneLines, and the last step merges both into one list of pieces.
 */
#include "PanelLines.h"

#include <QLoggingCategory>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace panel {

namespace {

Q_LOGGING_CATEGORY(LinesLog, "mrl.panel.lines")

const TPoint3D NoPoint{};
// Stands for "no previous point yet" while drawing. It has to differ from NoPoint, which marks an
// empty slot in a route.
const TPoint3D Unset{-1, -1, -1};

bool IsZero(const TPoint3D& P)
{
    return P == NoPoint;
}

// Direction does not matter: A to B and B to A count as the same line.
bool SameEnds(const TPoint3D& A1, const TPoint3D& A2, const TPoint3D& B1, const TPoint3D& B2)
{
    return (A1 == B1 && A2 == B2) || (A1 == B2 && A2 == B1);
}

// Equal points and points that share X or Y are not diagonal. Z plays no part.
bool Diagonal(const TPoint3D& A, const TPoint3D& B)
{
    return A.X != B.X && A.Y != B.Y;
}

// Removes slot i; the later slots move one place down and the last slot keeps its value.
void RemoveSlot(TArOfPoint3d& route, size_t i)
{
    // For example, removing slot 1 from {a, b, c, empty} gives {a, c, empty, empty}. In a
    // completely full buffer the last point therefore ends up there twice.
    for (size_t k = i; k + 1 < route.size(); ++k)
        route[k] = route[k + 1];
}

// One past the last point of a buffer: what readers of the whole buffer need to look at.
int Extent(const TArOfPoint3d& route)
{
    // Searches from the back, so a hole inside the buffer is counted. For {a, empty, b, empty}
    // this gives 3, while RouteLength gives 1.
    int e = int(route.size());
    while (e > 0 && IsZero(route[size_t(e - 1)]))
        --e;
    return e;
}

// Routes get the full RouteSlots size from the start, so code may write straight into the last
// slot without growing the buffer.
TArOfPoint3d EmptyRoute()
{
    return TArOfPoint3d(RouteSlots);
}

} // namespace

// Only a number other than zero makes the line unnecessary; text that is no number still asks for
// one. The separator is normalized first so that the check and the conversion see the same text.
bool NeedsConnectionLineValue(const String& adjustment)
{
    const String v = NormalizeDecimalSeparator(adjustment);
    return !IsDecimalText(v, false) || DecimalTextToFloat(v) == 0;
}

// Counts the points before the first empty slot; points behind a hole are not seen. A buffer
// without any empty slot gives its full size.
int TLineRouter::RouteLength(const TArOfPoint3d& route)
{
    const auto end = std::find(route.begin(), route.end(), NoPoint);
    return int(end - route.begin());
}

void TLineRouter::SetDistanceBetweenCables(int d)
{
    // The settings file does not clamp it; nothing could be searched or moved with it.
    if (d <= 0) {
        qCWarning(LinesLog, "distance between cables %d is not positive, 5000 is used", d);
        d = 5000;
    }
    FDistance = d;
}

// Every call is logged, but the message is shown once only while FErrorShown stays set. The flag
// is set before the callback runs, so an error raised during the message does not open a second
// one.
void TLineRouter::InternalError(const String& text)
{
    qCWarning(LinesLog, "%s", qPrintable(text));
    if (!FErrorShown && ShowMessage) {
        FErrorShown = true;
        ShowMessage(text);
    }
}

// A pair that is already wanted in either direction is dropped. The comparison uses StartStop,
// which CalculateFitLane moves later, so lines have to be collected before the lanes are fitted.
void TLineRouter::AddWantedLine(const TPoint3D& P1, const TPoint3D& P2)
{
    for (const TMyLines3D& l : LinesToBeDrawn)
        if (SameEnds(l.StartStop.Point1, l.StartStop.Point2, P1, P2))
            return;
    TMyLines3D l;
    // Two copies are kept on purpose. StartStop moves to the lane, while OrgStartStop stays on the
    // symbols' connection points, which the same-rail check and the side lookup need to find the
    // symbol again.
    l.OrgStartStop.Point1 = l.StartStop.Point1 = P1;
    l.OrgStartStop.Point2 = l.StartStop.Point2 = P2;
    l.Point1IsUp = SupplySide == 0;
    LinesToBeDrawn.push_back(l);
}

// ---- Net levels and lanes ---------------------------------------------------------------

void TLineRouter::CalculateNetLevels()
{
    // Lines with an equal first point get the same level, numbered from 1 in order of appearance:
    // starts A, B, A give levels 1, 2, 1. MyNet counts from 0, so level p is net p - 1.
    TArOfPoint3d seen;
    int level = 1;
    for (size_t i = 0; i < LinesToBeDrawn.size(); ++i) {
        const TPoint3D p = LinesToBeDrawn[i].StartStop.Point1;
        if (std::find(seen.begin(), seen.end(), p) != seen.end())
            continue;
        seen.push_back(p);
        for (size_t j = i; j < LinesToBeDrawn.size(); ++j)
            if (LinesToBeDrawn[j].StartStop.Point1 == p)
                LinesToBeDrawn[j].NetLevel = level;
        ++level;
    }
}

// Rails are tested as well as modules, since no entry of ArraySymbols is left out. A diagonal pair
// is reported as an error and counts as blocked.
bool TLineRouter::LineIsFreeOfSymbols(const TPoint3D& A, const TPoint3D& B)
{
    if (A.X != B.X && A.Y != B.Y) {
        InternalError(QStringLiteral("APPLICATION ERROR: Line is neither horizontal or vertical"));
        return false;
    }
    const int minX = std::min(A.X, B.X), maxX = std::max(A.X, B.X);
    const int minY = std::min(A.Y, B.Y), maxY = std::max(A.Y, B.Y);
    for (const TArraySymbol& s : ArraySymbols) {
        const TDrawRect& r = s.MyRects;
        // Touching an edge counts as a hit, and Y grows upwards, so Top is the larger value. With
        // a rectangle from Left 100 to Right 200 and Bottom 0 to Top 50, a vertical line at X =
        // 200 from Y = 50 to 90 is blocked.
        if (r.Right >= minX && maxX >= r.Left && r.Top >= minY && maxY >= r.Bottom)
            return false;
    }
    return true;
}

// Moves one end of the wanted line straight up or down from the connection point c to the lane,
// and records the stub that bridges the gap. The routes then run between lane points, and
// DrawnPieces adds the stubs at the end.
void TLineRouter::FitLaneLine(TMyLines3D& line, bool first, const TPoint3D& c, int laneY)
{
    TPoint3D& end = first ? line.StartStop.Point1 : line.StartStop.Point2;
    end = {c.X, laneY, c.Z};
    // Point1 is the symbol's side of the stub and Point2 the lane side. The net is stored counting
    // from 0, to match the index into MyNet. Several lines at one connection point add the same
    // stub repeatedly; DrawnPieces skips such repeats when they follow each other.
    LaneLines.push_back({c, end, 0, line.NetLevel - 1});
}

void TLineRouter::CalculateFitLane()
{
    // Modules of one rail share its lanes: the highest top and the lowest bottom among them.
    for (const TArraySymbol& r : ArraySymbols) {
        // A module with fewer than two connection points does not start the levelling, but it
        // still takes part and receives the common values when another module of its rail does.
        if (r.IsAPanelRail || r.ConnPoints.size() < 2)
            continue;
        int top = INT_MIN, bottom = INT_MAX;
        for (const TArraySymbol& s : ArraySymbols)
            if (!s.IsAPanelRail && s.MyPanel == r.MyPanel && s.RailNumber == r.RailNumber) {
                top = std::max(top, s.TopRailY);
                bottom = std::min(bottom, s.BottomRailY);
            }
        for (TArraySymbol& s : ArraySymbols)
            if (!s.IsAPanelRail && s.MyPanel == r.MyPanel && s.RailNumber == r.RailNumber) {
                s.TopRailY = top;
                s.BottomRailY = bottom;
            }
    }
    const int v = SymbolCableDistanceVertical;
    for (const TArraySymbol& r : ArraySymbols) {
        if (r.IsAPanelRail || r.ConnPoints.empty())
            continue;
        const TPoint3D c = r.ConnPoints[0];
        // A single connection point leaves downwards. With two, the higher one leaves above the
        // rail and the lower one below: with TopRailY = 1000 and v = 200 the upper lane is at
        // 1200. When both have the same height, both leave below.
        const int laneY = r.ConnPoints.size() == 1  ? r.BottomRailY - v
                          : r.ConnPoints[1].Y < c.Y ? r.TopRailY + v
                                                    : r.BottomRailY - v;
        // The two ends are tested separately rather than as alternatives, so a line with both ends
        // on this connection point has both moved.
        for (TMyLines3D& l : LinesToBeDrawn) {
            if (l.StartStop.Point1 == c)
                FitLaneLine(l, true, c, laneY);
            if (l.StartStop.Point2 == c)
                FitLaneLine(l, false, c, laneY);
        }
    }
    // The same for the second connection point, in a pass of its own after the first points are
    // done. The comparison is mirrored, so the two points of a module take opposite sides when
    // their heights differ.
    for (const TArraySymbol& r : ArraySymbols) {
        if (r.IsAPanelRail || r.ConnPoints.size() < 2)
            continue;
        const TPoint3D c = r.ConnPoints[1];
        const int laneY = r.ConnPoints[0].Y < c.Y ? r.TopRailY + v : r.BottomRailY - v;
        for (TMyLines3D& l : LinesToBeDrawn) {
            if (l.StartStop.Point1 == c)
                FitLaneLine(l, true, c, laneY);
            if (l.StartStop.Point2 == c)
                FitLaneLine(l, false, c, laneY);
        }
    }
}

// ---- Predicates on a net ------------------------------------------------------------------

bool TLineRouter::PointIsOnNet(const TPoint3D& P, int n) const
{
    // Exact match, Z included. A point in the middle of a segment is not found here;
    // PointIsInsideNetLine covers that for horizontal segments.
    for (const TMyPoints& r : MyNet[size_t(n)].MyLine)
        if (std::find(r.MyPoints.begin(), r.MyPoints.end(), P) != r.MyPoints.end())
            return true;
    return false;
}

bool TLineRouter::PointIsInsideNetLine(const TPoint3D& P, int n) const
{
    for (const TMyPoints& r : MyNet[size_t(n)].MyLine) {
        const auto& s = r.MyPoints;
        // Ends are excluded, since PointIsOnNet finds those. The segment's second point must not
        // be an empty slot, or a last point at Y = 0 would seem to form a horizontal segment with
        // the empty slot behind it.
        for (size_t k = 0; k + 1 < s.size(); ++k)
            if (!IsZero(s[k + 1]) && s[k].Y == P.Y && s[k + 1].Y == P.Y &&
                std::min(s[k].X, s[k + 1].X) < P.X && P.X < std::max(s[k].X, s[k + 1].X))
                return true;
    }
    return false;
}

// Finds one whole segment between two neighbouring points, in either direction. A longer segment
// that merely covers A to B does not count.
bool TLineRouter::NetHasSegment(const TPoint3D& A, const TPoint3D& B, int n) const
{
    for (const TMyPoints& r : MyNet[size_t(n)].MyLine) {
        const auto& s = r.MyPoints;
        for (size_t k = 0; k + 1 < s.size(); ++k)
            if (!IsZero(s[k + 1]) && SameEnds(s[k], s[k + 1], A, B))
                return true;
    }
    return false;
}

// The alignment test has to come first, because LineIsFreeOfSymbols reports an error for a
// diagonal pair.
bool TLineRouter::IsFreeStraightLine(const TPoint3D& A, const TPoint3D& B)
{
    return (A.X == B.X || A.Y == B.Y) && LineIsFreeOfSymbols(A, B);
}

// Needs the original connection points, not lane points, because the symbols are looked up by
// their ConnPoints. Two modules share a rail when panel and MyPosition.Y are equal; the same
// module for both ends counts too.
bool TLineRouter::IsOnSameRail(const TPoint3D& A, const TPoint3D& B) const
{
    const auto has = [](const TArraySymbol& s, const TPoint3D& P) {
        return std::find(s.ConnPoints.begin(), s.ConnPoints.end(), P) != s.ConnPoints.end();
    };
    for (const TArraySymbol& i : ArraySymbols) {
        if (i.IsAPanelRail || !has(i, A))
            continue;
        for (const TArraySymbol& j : ArraySymbols)
            if (!j.IsAPanelRail && has(j, B) && i.MyPosition.Y == j.MyPosition.Y &&
                i.MyPanel == j.MyPanel)
                return true;
    }
    return false;
}

// Only the first two connection points of a module with at least two are compared. When no such
// module has P, the result is 0.
int TLineRouter::SymbolSideX(const TPoint3D& P, bool rightSide) const
{
    for (const TArraySymbol& s : ArraySymbols)
        if (!s.IsAPanelRail && s.ConnPoints.size() > 1 &&
            (s.ConnPoints[0] == P || s.ConnPoints[1] == P))
            return rightSide ? s.MyRects.Right : s.MyRects.Left;
    return 0;
}

bool TLineRouter::IsSymbolConnPoint(const TPoint3D& P) const
{
    for (const TArraySymbol& s : ArraySymbols)
        if (std::find(s.ConnPoints.begin(), s.ConnPoints.end(), P) != s.ConnPoints.end())
            return true;
    return false;
}

// SpecialPoints and HelperSpecialPoints run in parallel: entry i of both is the same point, the
// second list adding its net. They must be extended and cleared together. A point already listed
// keeps the net it was first added with.
void TLineRouter::AddSpecialPoint(const TPoint3D& P, int n)
{
    if (std::find(SpecialPoints.begin(), SpecialPoints.end(), P) != SpecialPoints.end())
        return;
    SpecialPoints.push_back(P);
    HelperSpecialPoints.push_back({P.X, P.Y, P.Z, n});
}

// Looks for a place on the net that P can reach by one free horizontal line. Existing route points
// at P's height come first, and only without one is the inside of a vertical segment tried. H is
// left alone when nothing is found.
bool TLineRouter::FindHorizontalHookPoint(const TPoint3D& P, TPoint3D& H, int n)
{
    bool found = false;
    int best = INT_MAX;
    const auto consider = [&](const TPoint3D& c) {
        // Both points have the same height here, so the X distance is the whole length. On a tie
        // the candidate found first stays.
        if (!LineIsFreeOfSymbols(P, c) || CoordDistance(P.X, c.X) >= best)
            return;
        best = CoordDistance(P.X, c.X);
        H = c;
        found = true;
    };
    for (const TMyPoints& r : MyNet[size_t(n)].MyLine)
        for (int k = 0, len = RouteLength(r.MyPoints); k < len; ++k)
            if (r.MyPoints[size_t(k)].Y == P.Y)
                consider(r.MyPoints[size_t(k)]);
    if (found)
        return true;
    // A vertical segment passing P's height: hooked inside it, a junction.
    for (const TMyPoints& r : MyNet[size_t(n)].MyLine) {
        const auto& s = r.MyPoints;
        for (size_t k = 0; k + 1 < s.size(); ++k)
            if (!IsZero(s[k]) && !IsZero(s[k + 1]) && s[k].X == s[k + 1].X &&
                std::min(s[k].Y, s[k + 1].Y) < P.Y && P.Y < std::max(s[k].Y, s[k + 1].Y))
                consider({s[k].X, P.Y, 0});
    }
    // Reached only for a hook inside a segment, which has no route point there yet. Recording it
    // lets DrawnPieces split that segment at the junction; an existing route point needs no split.
    if (found)
        AddSpecialPoint(H, n);
    return found;
}

// Finds the point of the net closest to P, measured along X plus Y. Q may have been written even
// when the result is false, so the return value decides whether it can be used.
bool TLineRouter::GetNearestPoint(int n, const TPoint3D& P, TPoint3D& Q) const
{
    if (MyNet[size_t(n)].MyLine.empty())
        return false;
    bool found = false;
    long long best = LLONG_MAX;
    for (const TMyPoints& r : MyNet[size_t(n)].MyLine) {
        const auto& s = r.MyPoints;
        for (int k = 0, len = RouteLength(s); k + 1 < len; ++k) {
            const TPoint3D &a = s[size_t(k)], &b = s[size_t(k + 1)];
            TPoint3D c;
            // Clamping P onto the segment gives its nearest point. For a segment from (0, 10) to
            // (100, 10) and P = (50, 80) that is (50, 10), at distance 70; for P = (130, 80) it is
            // the end (100, 10), at distance 100.
            if (a.X == b.X)
                c = {a.X, std::clamp(P.Y, std::min(a.Y, b.Y), std::max(a.Y, b.Y)), 0};
            else if (a.Y == b.Y)
                c = {std::clamp(P.X, std::min(a.X, b.X), std::max(a.X, b.X)), a.Y, 0};
            else
                return found;
            // Computed in 64 bits, so neither the differences nor their sum can overflow.
            const long long d = std::llabs(qint64(c.X) - P.X) + std::llabs(qint64(c.Y) - P.Y);
            if (d < best) {
                best = d;
                Q = c;
                found = true;
            }
        }
    }
    // A nearest point that is itself a symbol's connection point is refused, so the caller routes
    // from the line's own start instead of branching at the symbol.
    return found && !IsSymbolConnPoint(Q);
}

// ---- Routing ------------------------------------------------------------------------------

void TLineRouter::RemoveRepeatedPoints(TArOfPoint3d& route) const
{
    const int len = RouteLength(route);
    for (int k = 0; k + 1 < len; ++k)
        if (route[size_t(k)] == route[size_t(k + 1)])
            RemoveSlot(route, size_t(k + 1));
}

// Removes diagonal steps by cutting points away. At the start the first point is dropped; further
// on the point after the step is blanked, which ends the route there for RouteLength. The scan
// restarts after a cut, because the neighbours have changed, and it ends because each cut takes a
// point away.
void TLineRouter::CleanDiagonals(TArOfPoint3d& route) const
{
    for (size_t k = 0; k + 1 < route.size();) {
        const TPoint3D &a = route[k], &b = route[k + 1];
        if (IsZero(a) || IsZero(b) || !Diagonal(a, b)) {
            ++k;
            continue;
        }
        if (k > 0)
            route[k + 1] = NoPoint;
        else
            RemoveSlot(route, 0);
        k = 0;
    }
}

void TLineRouter::CalculateLinesBetweenSymbols()
{
    int levels = 0;
    for (const TMyLines3D& l : LinesToBeDrawn)
        levels = std::max(levels, l.NetLevel);
    // One net per level, so CalculateNetLevels must have run; without levels there are no nets and
    // nothing is routed. Routes and special points from an earlier run are discarded together.
    MyNet.assign(size_t(levels), TMyNet());
    SpecialPoints.clear();
    HelperSpecialPoints.clear();
    // Writes stop before the last slot, which only the end point may take.
    const auto put = [](TArOfPoint3d& route, int& m, const TPoint3D& P) {
        if (m < RouteSlots - 1)
            route[size_t(m++)] = P;
    };
    // Nets are routed in level order and the lines of a net one after another, because a later
    // line may branch off the routes its net already has.
    for (int p = 1; p <= levels; ++p)
        for (const TMyLines3D& line : LinesToBeDrawn) {
            if (line.NetLevel != p)
                continue;
            const int n = p - 1;
            const TPoint3D P1 = line.StartStop.Point1, P2 = line.StartStop.Point2;
            auto& routes = MyNet[size_t(n)].MyLine;
            routes.push_back({EmptyRoute(), 0, 0});
            const int q = int(routes.size()) - 1;
            // The start is stored before the checks below, so it already counts as part of the
            // net. A line whose two ends coincide is therefore found to be connected and comes out
            // empty.
            Route(n, q)[0] = P1;
            int m = 1;
            // What remains to be done after the choice of a route: End appends P2 to the points
            // written so far, Empty blanks the route, and Done leaves it as it was built. A free
            // straight line needs nothing more than End, which gives {P1, P2}.
            enum {
                End,
                Empty,
                Done
            } how = End;
            bool clean = false;
            TPoint3D H, Q;
            // Used when P2 can hook onto the net: only the short line from P2 to the hook is kept,
            // since the way from there back to P1 exists already.
            const auto replace = [&](const TPoint3D& a, const TPoint3D& b) {
                Route(n, q) = EmptyRoute();
                Route(n, q)[0] = a;
                Route(n, q)[1] = b;
            };
            // The net already passes through P2, so no new line is needed. The special point makes
            // DrawnPieces split the segment there, which gives P2 a piece end of its own.
            if (PointIsOnNet(P2, n) || PointIsInsideNetLine(P2, n)) {
                AddSpecialPoint(P2, n);
                how = Empty;
            } else if (IsFreeStraightLine(P1, P2)) {
            } else if (IsOnSameRail(line.OrgStartStop.Point1, line.OrgStartStop.Point2)) {
                const TPoint3D S = Route(n, q)[size_t(m - 1)];
                // The route first runs at P1's height to the edge of the start module that faces
                // P2, and turns to P2's height there. The edge is looked up with the original
                // point, because P1 has been moved to the lane.
                const TPoint3D side{SymbolSideX(line.OrgStartStop.Point1, P1.X < P2.X), P1.Y, 0};
                if (NetHasSegment(S, side, n)) {
                    if (FindHorizontalHookPoint(P2, H, n)) {
                        replace(P2, H);
                        how = Done;
                    }
                } else {
                    put(Route(n, q), m, side);
                    const TPoint3D corner{side.X, P2.Y, 0};
                    // A corner the net has already is left out; the route goes on to P2.
                    if (!NetHasSegment(side, corner, n))
                        put(Route(n, q), m, corner);
                }
            } else if (FindHorizontalHookPoint(P2, H, n)) {
                replace(P2, H);
                AddSpecialPoint(P2, n);
                how = Done;
            } else if (GetNearestPoint(n, P2, Q)) {
                if (IsFreeStraightLine(Q, P2)) {
                    // The branch starts at the nearest point of the net instead of P1. With m = 1
                    // the End step puts P2 right behind it, giving {Q, P2}.
                    Route(n, q) = EmptyRoute();
                    Route(n, q)[0] = Q;
                    m = 1;
                } else if (TryEasyWay(m, Q, q, n, P2)) {
                    clean = true;
                } else if (!FindBestSidePanel(Q, P2, m, q, n)) {
                    // The way between panels starts over from P1, not from Q. It fills the whole
                    // route including both ends, so nothing may be appended afterwards.
                    FindPanelToPanelWay(P1, P2, q, n);
                    how = Done;
                }
            } else if (TryEasyWay(m, P1, q, n, P2)) {
                clean = true;
            } else if (!FindBestSidePanel(P1, P2, m, q, n)) {
                FindPanelToPanelWay(P1, P2, q, n);
                how = Done;
            }
            TArOfPoint3d& route = Route(n, q);
            if (how == Empty) {
                route = EmptyRoute();
            } else if (how == End) {
                route[size_t(std::min(m, RouteSlots - 1))] = P2;
                // The start is swapped with the end when the first step is diagonal.
                const int last = RouteLength(route) - 1;
                // TryEasyWay writes from low to high, whichever end is the start. With P1 = (100,
                // 300), P2 = (400, 200) and the corner at (100, 200), the buffer holds P1, P2,
                // corner, P1, P2. The swap makes it P2, P2, corner, P1, P1, and removing the
                // repeats leaves P2, corner, P1.
                if (RouteLength(route) >= 2 && Diagonal(route[0], route[1]))
                    std::swap(route[0], route[size_t(last)]);
                RemoveRepeatedPoints(route);
                // When the easy way started at a point Q of the net, P1 is still in the buffer
                // although the branch does not touch it. If it joins its neighbour diagonally,
                // this step cuts it off.
                if (clean)
                    CleanDiagonals(route);
            }
        }
}

// Tries the two routes with a single corner. The points go into the buffer from m on and m moves
// behind them; on failure neither the route nor m is changed.
bool TLineRouter::TryEasyWay(int& m, const TPoint3D& A, int q, int n, const TPoint3D& P)
{
    // At equal height both corners would fall onto the ends, so there is no detour to try.
    if (A.Y == P.Y)
        return false;
    const TPoint3D lo = A.Y < P.Y ? A : P, hi = A.Y < P.Y ? P : A;
    // For A = (100, 300) and P = (400, 200), lo is P and hi is A, so atLow is (100, 200) and
    // atHigh is (400, 300).
    const TPoint3D atLow{hi.X, lo.Y, 0}, atHigh{lo.X, hi.Y, 0};
    // The lower corner is preferred, except with SupplySide 1 for nets after the first, where the
    // upper one is tried first. The other corner is still used when the preferred one is blocked.
    const bool lowFirst = SupplySide != 1 || n == 0;
    const TPoint3D first = lowFirst ? atLow : atHigh, second = lowFirst ? atHigh : atLow;
    const auto usable = [&](const TPoint3D& c) {
        return LineIsFreeOfSymbols(lo, c) && LineIsFreeOfSymbols(hi, c);
    };
    TPoint3D corner;
    if (usable(first))
        corner = first;
    else if (usable(second))
        corner = second;
    else
        return false;
    auto& route = Route(n, q);
    for (const TPoint3D& pt : {lo, corner, hi})
        if (m < RouteSlots - 1)
            route[size_t(m++)] = pt;
    return true;
}

bool TLineRouter::ThesePointsIsInsideThisRect(const TPoint3D& A, const TPoint3D& B,
                                              const TDrawRect& railRect) const
{
    return PanelHolding(A, B, railRect) != nullptr;
}

// Returns the first panel that contains the rail and both points, edges included, or null. The
// pointer refers into PanelRects and is valid only while that list is unchanged.
const TDrawRect* TLineRouter::PanelHolding(const TPoint3D& A, const TPoint3D& B,
                                           const TDrawRect& railRect) const
{
    const auto inside = [](const TPoint3D& P, const TDrawRect& r) {
        return r.Left <= P.X && P.X <= r.Right && r.Bottom <= P.Y && P.Y <= r.Top;
    };
    for (const TDrawRect& p : PanelRects)
        if (railRect.Left >= p.Left && p.Right >= railRect.Right && p.Top >= railRect.Top &&
            railRect.Bottom >= p.Bottom && inside(A, p) && inside(B, p))
            return &p;
    return nullptr;
}

// Gives the leftmost or rightmost point of the part of the net that is connected to P. When the
// net has nothing further out, the result is P itself or another point at the same X.
void TLineRouter::FindMostSidePoint(const TPoint3D& P, int n, TPoint3D& R, bool leftSide) const
{
    TArOfPoint3d L{P};
    const auto add = [&L](const TPoint3D& x) {
        if (!IsZero(x) && std::find(L.begin(), L.end(), x) == L.end())
            L.push_back(x);
    };
    // L grows while it is being walked, so points reached through one route lead on to the routes
    // that share them. It is read by index because an insertion may move the storage, and add
    // refuses repeats, which lets the walk end.
    for (size_t k = 0; k < L.size(); ++k)
        for (const TMyPoints& r : MyNet[size_t(n)].MyLine) {
            const auto& s = r.MyPoints;
            const int len = RouteLength(s);
            for (int j = 0; j < len; ++j) {
                // A route that has a known point contributes all its points. Otherwise a
                // horizontal segment that passes through P contributes its two ends, which covers
                // a P lying in the middle of a line.
                if (s[size_t(j)] == L[k]) {
                    for (int i = 0; i < len; ++i)
                        add(s[size_t(i)]);
                } else if (j + 1 < len && s[size_t(j)].Y == P.Y && s[size_t(j + 1)].Y == P.Y &&
                           std::min(s[size_t(j)].X, s[size_t(j + 1)].X) <= P.X &&
                           P.X <= std::max(s[size_t(j)].X, s[size_t(j + 1)].X)) {
                    add(s[size_t(j)]);
                    add(s[size_t(j + 1)]);
                }
            }
        }
    R = P;
    int D = INT_MAX;
    for (size_t k = 0; k < L.size(); ++k) {
        const TPoint3D& e = L[k];
        const bool further = leftSide ? e.X < R.X : e.X > R.X;
        if (further) {
            R = e;
            D = CoordDistance(e.Y, P.Y);
        } else if (e.X == R.X && k > 0 && CoordDistance(e.Y, P.Y) < D) {
            R = e;
            D = CoordDistance(e.Y, P.Y);
        }
    }
}

// Counts the vertical segments of all nets, the line's own included, that cross or touch the
// horizontal line from P to Q. Unequal heights are reported as an error and count as 0.
int TLineRouter::CountCrossings(const TPoint3D& P, const TPoint3D& Q)
{
    if (P.Y != Q.Y) {
        InternalError(
            QStringLiteral("APPLICATION ERROR: P1.Y <> P2.Y\r\n%1 <> %2").arg(P.Y).arg(Q.Y));
        return 0;
    }
    const int minX = std::min(P.X, Q.X), maxX = std::max(P.X, Q.X);
    int count = 0;
    for (const TMyNet& net : MyNet)
        for (const TMyPoints& r : net.MyLine) {
            const auto& s = r.MyPoints;
            for (size_t k = 0; k + 1 < s.size(); ++k) {
                const TPoint3D &a = s[k], &b = s[k + 1];
                // The check for an empty second point keeps a last point at X = 0 from forming a
                // vertical segment with the empty slot behind it.
                if (IsZero(b) || a.X != b.X || a.X < minX || a.X > maxX)
                    continue;
                if (std::min(a.Y, b.Y) <= P.Y && P.Y <= std::max(a.Y, b.Y))
                    ++count;
            }
        }
    return count;
}

// Leads the line around a rail: out to a lane beside it, along that lane and back in. It works
// only when one panel holds the rail and both points; otherwise it returns false with m and the
// route unchanged, and the caller goes from panel to panel.
bool TLineRouter::FindBestSidePanel(const TPoint3D& A, const TPoint3D& B, int& m, int q, int n)
{
    const TArraySymbol* rail = nullptr;
    const TDrawRect* panel = nullptr;
    // The assignment inside the condition keeps panel matched to the rail at which the loop stops.
    // The first match is used.
    for (const TArraySymbol& s : ArraySymbols)
        if (s.IsAPanelRail && (panel = PanelHolding(A, B, s.MyRects))) {
            rail = &s;
            break;
        }
    if (!rail)
        return false;
    // The lane runs inside the panel: where the rail ends closer to the panel's side than the
    // cable distance, halfway between them (the sample's feed ran outside its enclosure).
    const TDrawRect& r = rail->MyRects;
    // With r.Left = 3000, the panel's left side at 0 and a distance of 5000, the lane would be at
    // -2000; it goes to 3000 - 1500 = 1500 instead. The right side is handled the same way.
    int leftX = r.Left - SymbolCableDistanceHorizontal;
    if (leftX <= panel->Left)
        leftX = r.Left - (r.Left - panel->Left) / 2;
    int rightX = r.Right + SymbolCableDistanceHorizontal;
    if (rightX >= panel->Right)
        rightX = r.Right + (panel->Right - r.Right) / 2;
    // Steps back over the start point already in the buffer, because the detour writes its own
    // start S in that slot.
    m = std::max(m - 1, 0);
    TPoint3D LA, LB, RA, RB;
    FindMostSidePoint(A, n, LA, true);
    FindMostSidePoint(B, n, LB, true);
    FindMostSidePoint(A, n, RA, false);
    FindMostSidePoint(B, n, RB, false);
    // The lane is entered from the outermost points the net already reaches, not from A and B, so
    // only the new horizontal parts are checked for crossings.
    int crossLeft =
        CountCrossings(LA, {leftX, LA.Y, LA.Z}) + CountCrossings(LB, {leftX, LB.Y, LB.Z});
    int crossRight =
        CountCrossings(RA, {rightX, RA.Y, RA.Z}) + CountCrossings(RB, {rightX, RB.Y, RB.Z});
    // The length of the detour is both horizontal parts plus the stretch along the lane. With LA =
    // (100, 300), LB = (150, 100) and leftX = 0 it is 100 + 150 + 200 = 450.
    const long long lenLeft =
        qint64(CoordDistance(LA.X, leftX)) + CoordDistance(LB.X, leftX) + CoordDistance(LA.Y, LB.Y);
    const long long lenRight = qint64(CoordDistance(RA.X, rightX)) + CoordDistance(RB.X, rightX) +
                               CoordDistance(RA.Y, RB.Y);
    // If the net already runs in one of the lanes, that side is forced by overwriting the counts,
    // so the net does not open a second lane. The right side is asked first.
    if (RA.X == rightX) {
        crossLeft = 1;
        crossRight = 0;
    } else if (LA.X == leftX) {
        crossLeft = 0;
        crossRight = 1;
    }
    // Fewer crossings decide, then the shorter way, and the left side on a full tie.
    const bool left = crossLeft < crossRight || (crossLeft == crossRight && lenLeft <= lenRight);
    const int X = left ? leftX : rightX;
    const TPoint3D S = left ? LA : RA, E = left ? LB : RB;
    auto& route = Route(n, q);
    for (const TPoint3D& pt : {S, TPoint3D{X, S.Y, 0}, TPoint3D{X, E.Y, 0}, E})
        if (m < RouteSlots - 1)
            route[size_t(m++)] = pt;
    return true;
}

// Builds the route from both ends of the buffer: the way out of P1's panel at the front, the way
// into P2's panel at the back. Panel2PanelLine then closes the gap, which is needed because
// RouteLength stops at the first empty slot.
void TLineRouter::FindPanelToPanelWay(const TPoint3D& P1, const TPoint3D& P2, int q, int n)
{
    auto& route = Route(n, q);
    route[0] = P1;
    route[RouteSlots - 1] = P2;
    const auto panelOf = [this](const TPoint3D& P) -> const TDrawRect* {
        for (const TDrawRect& r : PanelRects)
            if (PointStrictlyInRect(P, r))
                return &r;
        // An end on a panel's edge (the supply snapped onto its top) leaves by that panel.
        for (const TDrawRect& r : PanelRects)
            if (r.Left <= P.X && P.X <= r.Right && r.Bottom <= P.Y && P.Y <= r.Top)
                return &r;
        return nullptr;
    };
    const TDrawRect *a = panelOf(P1), *b = panelOf(P2);
    // One end outside every panel has no side to leave by: straight, as within one panel.
    if (a == b || !a || !b) {
        // Only the last slot is moved, to slot 1, which gives {P1, P2}.
        Panel2PanelLine(n, q, RouteSlots - 2, 1);
        return;
    }
    // The line leaves on the side facing the other panel and stays 2000 away from the panel edges.
    // With a->Right = 10000 and b->Left = 15000, exitX is 12000 and entryX is 13000.
    const bool aLeftOfB = a->Right < b->Left;
    const int exitX = aLeftOfB ? a->Right + 2000 : a->Left - 2000;
    const int entryX = aLeftOfB ? b->Left - 2000 : b->Right + 2000;
    route[1] = {exitX, P1.Y, 0};
    route[RouteSlots - 2] = {entryX, P2.Y, 0};
    const TPoint3D s1 = route[1], s98 = route[RouteSlots - 2];
    // Exit and entry point can be joined directly, so no corner is added and the route becomes P1,
    // exit, entry, P2.
    if ((s1.Y == s98.Y || s1.X == s98.X) && LineIsFreeOfSymbols(s1, s98)) {
        Panel2PanelLine(n, q, RouteSlots - 3, 2);
        return;
    }
    // c1 goes up or down next to the first panel, c2 next to the second. c1 is tried first, and
    // either is taken only when both of its parts are free.
    const TPoint3D c1{s1.X, s98.Y, 0}, c2{s98.X, s1.Y, 0};
    if (LineIsFreeOfSymbols(s1, c1) && LineIsFreeOfSymbols(c1, s98)) {
        route[2] = c1;
        Panel2PanelLine(n, q, RouteSlots - 3, 3);
    } else if (LineIsFreeOfSymbols(s1, c2) && LineIsFreeOfSymbols(c2, s98)) {
        route[2] = c2;
        Panel2PanelLine(n, q, RouteSlots - 3, 3);
    } else {
        Panel2PanelLine(n, q, RouteSlots - 3, 2);
    }
}

// Moves the slots after a to the places from b on, closing the gap in the middle. With a =
// RouteSlots - 3 and b = 3, the last two slots go to slots 3 and 4 behind the corner in slot 2.
void TLineRouter::Panel2PanelLine(int n, int q, int a, int b)
{
    auto& route = Route(n, q);
    for (int i = a + 1; i < RouteSlots; ++i, ++b) {
        const TPoint3D v = route[size_t(i)];
        // The slot is cleared before its value is written back, so a slot that moves onto itself
        // would keep its point.
        route[size_t(i)] = NoPoint;
        route[size_t(b)] = v;
    }
    // Drops the middle one of three points in a row on the same X or Y: (0, 5), (10, 5), (20, 5)
    // becomes (0, 5), (20, 5). It starts over after a removal, since the neighbours have changed.
    for (int c = 0; c < RouteLength(route) - 2;) {
        const TPoint3D &x = route[size_t(c)], &y = route[size_t(c + 1)], &z = route[size_t(c + 2)];
        if ((x.Y == y.Y && y.Y == z.Y) || (x.X == y.X && y.X == z.X)) {
            RemoveSlot(route, size_t(c + 1));
            c = 0;
        } else {
            ++c;
        }
    }
}

// ---- Spreading ----------------------------------------------------------------------------

bool TLineRouter::CanGoUp(const TPoint3D& P, int rise) const
{
    // Only the raised point itself is tested, not the way up to it. Rails are ignored, and a point
    // on a module's edge counts as blocked.
    for (const TArraySymbol& s : ArraySymbols)
        if (!s.IsAPanelRail && s.MyRects.Left <= P.X && P.X <= s.MyRects.Right &&
            s.MyRects.Bottom <= P.Y + rise && P.Y + rise <= s.MyRects.Top)
            return false;
    return true;
}

void TLineRouter::MoveLinesYValues()
{
    // Each route pushes away only routes of later nets, so the first net keeps its heights and the
    // later ones give way.
    for (int n = 0; n < int(MyNet.size()); ++n)
        for (int r = 0; r < int(MyNet[size_t(n)].MyLine.size()); ++r)
            SpreadLineY(n, r);
}

bool TLineRouter::SpreadLineY(int n, int r)
{
    // Every overlapping later route moves, each compared with its new place afterwards.
    bool moved = false;
    const auto range = [](const TPoint3D& a, const TPoint3D& b) {
        return std::pair{std::min(a.X, b.X), std::max(a.X, b.X)};
    };
    for (int k = 0; k + 1 < RouteLength(Route(n, r)); ++k) {
        const TArOfPoint3d& s = Route(n, r);
        if (s[size_t(k)].Y != s[size_t(k + 1)].Y)
            continue;
        for (int t = n + 1; t < int(MyNet.size()); ++t)
            for (int u = 0; u < int(MyNet[size_t(t)].MyLine.size()); ++u)
                for (int l = 0; l + 1 < RouteLength(Route(t, u)); ++l) {
                    // Both routes are fetched again in each round, because MoveLineY may put back
                    // the copy of MyNet, after which older references would no longer be valid.
                    const TArOfPoint3d& a = Route(n, r);
                    const TArOfPoint3d& b = Route(t, u);
                    const int y = a[size_t(k)].Y;
                    if (a[size_t(k + 1)].Y != y || b[size_t(l)].Y != y || b[size_t(l + 1)].Y != y)
                        continue;
                    const auto [f, h] = range(a[size_t(k)], a[size_t(k + 1)]);
                    const auto [c, e] = range(b[size_t(l)], b[size_t(l + 1)]);
                    // The later stretch moves when one of its ends lies on the earlier one, ends
                    // included. With f = 0 and h = 100, a stretch from 100 to 200 moves although
                    // it only touches.
                    if ((f <= c && c <= h) || (f <= e && e <= h)) {
                        MoveLineY(t, u, y);
                        moved = true;
                    }
                }
    }
    return moved;
}

// Shifts the points of route r at height y by one cable distance, up if there is room and down
// otherwise. The lane stubs and the other routes of the net that share these points follow, so
// that the net stays joined.
void TLineRouter::MoveLineY(int n, int r, int y)
{
    struct TMovedPoint {
        TPoint3D ArOldPoints;
        bool DoGoUp = false;
        int Level = 0;
    };
    const int d = FDistance;
    std::vector<TMovedPoint> moved;
    {
        TArOfPoint3d& s = Route(n, r);
        const int len = RouteLength(s);
        for (int i = 0; i < len; ++i) {
            if (s[size_t(i)].Y != y)
                continue;
            // The old place is stored before the shift, because stubs and other routes are matched
            // by it afterwards. Up needs room for five distances, which leaves space for further
            // nets moved later. The first moved point also asks for its successor, so that both
            // ends of the stretch can rise.
            TMovedPoint e{s[size_t(i)], CanGoUp(s[size_t(i)], 5 * d), n};
            if (moved.empty() && e.DoGoUp && i + 1 < len)
                e.DoGoUp = CanGoUp(s[size_t(i + 1)], 5 * d);
            moved.push_back(e);
            s[size_t(i)].Y += e.DoGoUp ? d : -d;
            // If the previous point went up to y + d and this one had to go down to y - d, the
            // step between them would be diagonal. It then takes the previous point's height, y +
            // d.
            if (i > 0 && Diagonal(s[size_t(i - 1)], s[size_t(i)]))
                s[size_t(i)].Y = s[size_t(i - 1)].Y;
        }
    }
    if (moved.empty())
        return;
    // Stubs of the same net that end on a moved point go with it; otherwise the symbol would lose
    // its link to the route.
    for (const TMovedPoint& e : moved)
        for (TLineArray3D& lane : LaneLines) {
            if (lane.NetLeve != e.Level)
                continue;
            for (TPoint3D* end : {&lane.Point1, &lane.Point2})
                if (*end == e.ArOldPoints)
                    end->Y += e.DoGoUp ? d : -d;
        }
    // The copy is taken after route r has moved but before the other routes follow. Undoing
    // therefore takes back only the following and leaves the shift of route r in place.
    CopyNet = MyNet;
    for (const TMovedPoint& e : moved)
        for (TMyPoints& route : MyNet[size_t(n)].MyLine)
            for (int i = 0; i + 1 < RouteSlots; ++i) {
                TPoint3D& pt = route.MyPoints[size_t(i)];
                if (!IsZero(pt) && pt == e.ArOldPoints)
                    pt.Y += e.DoGoUp ? d : -d;
            }
    // A diagonal anywhere in the net means the following has bent a route, so the nets are put
    // back to the copy.
    for (const TMyPoints& route : MyNet[size_t(n)].MyLine) {
        const auto& s = route.MyPoints;
        for (size_t i = 0; i + 1 < s.size(); ++i)
            if (!IsZero(s[i]) && !IsZero(s[i + 1]) && Diagonal(s[i], s[i + 1])) {
                MyNet = CopyNet;
                return;
            }
    }
}

void TLineRouter::MoveLinesXValues()
{
    for (int n = 0; n < int(MyNet.size()); ++n)
        for (int r = 0; r < int(MyNet[size_t(n)].MyLine.size()); ++r)
            SpreadLineX(n, r);
}

// A vertical segment ending on a stub has to keep its X, because MoveLineX shifts routes only and
// the stub would be left behind.
bool TLineRouter::TouchesLaneLine(const TPoint3D& A, const TPoint3D& B) const
{
    for (const TLineArray3D& l : LaneLines)
        if (A == l.Point1 || A == l.Point2 || B == l.Point1 || B == l.Point2)
            return true;
    return false;
}

bool TLineRouter::SpreadLineX(int n, int r)
{
    // Every overlapping later route moves, each compared with its new place afterwards.
    bool moved = false;
    for (int k = 0; k + 1 < RouteLength(Route(n, r)); ++k) {
        const TArOfPoint3d& a = Route(n, r);
        if (a[size_t(k)].X != a[size_t(k + 1)].X)
            continue;
        const int x = a[size_t(k)].X;
        const int f = std::min(a[size_t(k)].Y, a[size_t(k + 1)].Y);
        const int h = std::max(a[size_t(k)].Y, a[size_t(k + 1)].Y);
        for (int t = n + 1; t < int(MyNet.size()); ++t)
            for (int u = 0; u < int(MyNet[size_t(t)].MyLine.size()); ++u) {
                // Unlike in SpreadLineY, the references may be kept across the move, because
                // MoveLineX changes coordinates in place and replaces no buffer.
                const TArOfPoint3d& b = Route(t, u);
                for (int l = 0; l + 1 < RouteLength(b); ++l) {
                    if (b[size_t(l)].X != x || b[size_t(l + 1)].X != x ||
                        TouchesLaneLine(b[size_t(l)], b[size_t(l + 1)]))
                        continue;
                    const int c = std::min(b[size_t(l)].Y, b[size_t(l + 1)].Y);
                    const int e = std::max(b[size_t(l)].Y, b[size_t(l + 1)].Y);
                    if ((f <= c && c <= h) || (f <= e && e <= h)) {
                        // The whole net t is shifted at this X, not just route u, so that routes
                        // of the net that meet there stay together.
                        MoveLineX(t, x);
                        moved = true;
                    }
                }
            }
    }
    return moved;
}

// Moves the points at x one cable distance to the right. As the points of a vertical segment move
// together, it stays vertical, and the horizontal parts next to it only change in length.
void TLineRouter::MoveLineX(int n, int x)
{
    for (TMyPoints& route : MyNet[size_t(n)].MyLine)
        for (int i = 0; i + 1 < RouteSlots; ++i)
            if (!IsZero(route.MyPoints[size_t(i)]) && route.MyPoints[size_t(i)].X == x)
                route.MyPoints[size_t(i)].X += FDistance;
}

bool TLineRouter::IsXFree(int x) const
{
    for (const TMyNet& net : MyNet)
        for (const TMyPoints& r : net.MyLine)
            for (const TPoint3D& p : r.MyPoints)
                if (!IsZero(p) && p.X == x)
                    return false;
    return true;
}

// Resolves a single overlap between the verticals of two nets and reports whether it found one;
// the caller repeats it. The later net is the one that moves.
bool TLineRouter::SeparateOverlappingVerticals()
{
    for (size_t i = 0; i < MyNet.size(); ++i)
        for (const TMyPoints& ra : MyNet[i].MyLine) {
            const auto& A = ra.MyPoints;
            // Extent rather than RouteLength, so that points behind a hole in the buffer are
            // looked at as well. Pairs with an empty slot are skipped instead.
            for (size_t k = 0; k + 1 < size_t(Extent(A)); ++k) {
                if (IsZero(A[k]) || IsZero(A[k + 1]) || A[k].X != A[k + 1].X)
                    continue;
                const int X = A[k].X;
                const int minA = std::min(A[k].Y, A[k + 1].Y), maxA = std::max(A[k].Y, A[k + 1].Y);
                for (size_t l = i + 1; l < MyNet.size(); ++l)
                    for (const TMyPoints& rb : MyNet[l].MyLine) {
                        const auto& B = rb.MyPoints;
                        for (size_t j = 0; j + 1 < size_t(Extent(B)); ++j) {
                            if (IsZero(B[j]) || IsZero(B[j + 1]) || B[j].X != X || B[j + 1].X != X)
                                continue;
                            const int minB = std::min(B[j].Y, B[j + 1].Y);
                            const int maxB = std::max(B[j].Y, B[j + 1].Y);
                            // Segments that only touch at an end do not overlap: one from 0 to 100
                            // and one from 100 to 200 are left alone.
                            if (minB >= maxA || minA >= maxB)
                                continue;
                            const int low = std::min(minA, minB), high = std::max(maxA, maxB);
                            // An X listed in ArrayLeftSide gives way to the left, any other to the
                            // right.
                            const bool toLeft =
                                std::find(ArrayLeftSide.begin(), ArrayLeftSide.end(), X) !=
                                ArrayLeftSide.end();
                            int candidate = X;
                            // Steps outwards until no route point has the X. From X = 40000 with a
                            // distance of 5000 it tries 45000, then 50000. When none of the 15
                            // places is free, the last one tried is used.
                            for (int s = 1; s <= 15; ++s) {
                                candidate = toLeft ? X - s * FDistance : X + s * FDistance;
                                if (IsXFree(candidate))
                                    break;
                            }
                            // The points of the later net at this X move together when they lie in
                            // the combined height range of both segments, so connected routes of
                            // that net go along.
                            for (TMyPoints& moved : MyNet[l].MyLine)
                                for (TPoint3D& p : moved.MyPoints)
                                    if (!IsZero(p) && p.X == X && low <= p.Y && p.Y <= high)
                                        p.X = candidate;
                            // Stops after one change, because the values read above no longer
                            // describe the moved net.
                            return true;
                        }
                    }
            }
        }
    return false;
}

void TLineRouter::CheckXValuesAgain()
{
    // A move can cause a new overlap with another net, so the search is repeated until none is
    // left, with a limit of 101 rounds that guarantees an end.
    for (int i = 0; i < 101 && SeparateOverlappingVerticals(); ++i) {
    }
}

// ---- Correction ---------------------------------------------------------------------------

void TLineRouter::CorrectWronglyMovedLaneLines()
{
    for (TMyNet& net : MyNet)
        for (TMyPoints& r : net.MyLine) {
            auto& s = r.MyPoints;
            // Concerns routes of exactly one segment, where the third slot is empty, that a shift
            // of one end has made diagonal.
            if (s.size() <= 2 || !IsZero(s[2]) || !Diagonal(s[0], s[1]))
                continue;
            const TPoint3D old = s[0];
            // The first point takes the second one's height: (100, 500), (300, 400) becomes (100,
            // 400), (300, 400). Stubs that ended on the old point are moved along below, so the
            // link to the symbol holds.
            s[0].Y = s[1].Y;
            for (TLineArray3D& lane : LaneLines) {
                if (lane.Point1 == old)
                    lane.Point1.Y = s[1].Y;
                else if (lane.Point2 == old)
                    lane.Point2.Y = s[1].Y;
            }
        }
}

void TLineRouter::CorrectLines()
{
    for (TMyNet& net : MyNet)
        for (TMyPoints& r : net.MyLine) {
            RemoveRepeatedPoints(r.MyPoints);
            // A single point is no line. Blanking it makes DrawnPieces skip the route, which it
            // does when the first slot is empty.
            if (r.MyPoints.size() > 1 && IsZero(r.MyPoints[1]))
                r.MyPoints[0] = r.MyPoints[1] = NoPoint;
        }
}

void TLineRouter::VerifyAndCorrectLines()
{
    qCDebug(LinesLog, "VerifyAndCorrectLines Start");
    // A pass ends at its first real change; a removal that changes no point is none, so the
    // passes end on any data.
    const auto pass = [this] {
        for (TMyNet& net : MyNet)
            for (size_t j = 0; j < net.MyLine.size(); ++j) {
                const auto& line = net.MyLine[j].MyPoints;
                // The array's last segment is never a probe; nothing lies past the extent.
                const size_t probes = std::min(line.size() - 2, size_t(Extent(line)));
                for (size_t k = 0; k < probes; ++k) {
                    if (IsZero(line[k]) || IsZero(line[k + 1])) {
                        ++k;
                        continue;
                    }
                    // Only other routes of the same net are compared; segments shared by different
                    // nets are left to the spreading steps.
                    for (size_t l = 0; l < net.MyLine.size(); ++l) {
                        if (l == j)
                            continue;
                        auto& other = net.MyLine[l].MyPoints;
                        for (size_t m = 0; m + 1 < other.size() && !IsZero(other[m]); ++m) {
                            if (!SameEnds(other[m], other[m + 1], line[k], line[k + 1]))
                                continue;
                            const TArOfPoint3d before = other;
                            // Dropping the first point of the shared segment removes it from the
                            // other route. If that route is {A, B, C} and A to B is drawn here
                            // too, {B, C} remains and still joins this route at B.
                            RemoveSlot(other, m);
                            if (other != before)
                                return true;
                        }
                    }
                }
            }
        return false;
    };
    while (pass()) {
    }
    qCDebug(LinesLog, "VerifyAndCorrectLines End");
}

// ---- Drawing ------------------------------------------------------------------------------

bool TLineRouter::SpecialPointsOnSegment(const TPoint3D& P, const TPoint3D& Q, TArOfPoint3d& S,
                                         int n) const
{
    // S is reused by the caller from point to point, so it is emptied even when the call returns
    // early for the first point of a route, which has no segment before it.
    S.clear();
    if (Q == Unset)
        return false;
    for (size_t i = 0; i < SpecialPoints.size() && i < HelperSpecialPoints.size(); ++i) {
        if (HelperSpecialPoints[i].NetLev != n)
            continue;
        const TPoint3D& J = SpecialPoints[i];
        // Special points on the ends are left out, as they are route points already and would add
        // pieces of zero length.
        if ((Q.X == P.X && P.X == J.X && std::min(P.Y, Q.Y) < J.Y && J.Y < std::max(P.Y, Q.Y)) ||
            (Q.Y == P.Y && P.Y == J.Y && std::min(P.X, Q.X) < J.X && J.X < std::max(P.X, Q.X)))
            S.push_back(J);
    }
    // Sorted by distance from Q, the point drawn before P, so that the inserted points follow the
    // direction of the route. From Q at X = 100 to P at X = 400, special points at 300 and 200
    // come out as 200, 300.
    std::stable_sort(S.begin(), S.end(), [&Q](const TPoint3D& a, const TPoint3D& b) {
        const int ax = CoordDistance(a.X, Q.X), bx = CoordDistance(b.X, Q.X);
        return ax != bx ? ax < bx : CoordDistance(a.Y, Q.Y) < CoordDistance(b.Y, Q.Y);
    });
    return !S.empty();
}

// Colour 7 is replaced by 0 unless it was set as the fixed LineColor.
int TLineRouter::AdjustLineColor(int c) const
{
    return c == 7 && LineColor != 7 ? 0 : c;
}

// Lets a stub take the colour of a piece it meets. Pieces sharing an end come first, then
// horizontal pieces passing through one of the ends. Without either the result is LineColor, which
// may be -1.
int TLineRouter::LaneLineColor(const TPoint3D& A, const TPoint3D& B) const
{
    for (const TLineArray3D& p : RealDrawnLines)
        if (p.Point1 == A || p.Point2 == A || p.Point1 == B || p.Point2 == B)
            return p.Color;
    const auto inside = [](const TLineArray3D& p, const TPoint3D& x) {
        return p.Point1.Y == p.Point2.Y && p.Point1.Y == x.Y &&
               std::min(p.Point1.X, p.Point2.X) < x.X && x.X < std::max(p.Point1.X, p.Point2.X);
    };
    for (const TLineArray3D& p : RealDrawnLines)
        if (inside(p, A) || inside(p, B))
            return p.Color;
    return LineColor;
}

void TLineRouter::FindNetLineNearPoint(const TPoint3D& P, int n, TPoint3D& Q)
{
    Q = NoPoint;
    if (n < 0)
        return;
    // The search goes upwards when the way up by the vertical cable distance is free, and
    // downwards otherwise.
    const bool up = LineIsFreeOfSymbols(P, {P.X, P.Y + SymbolCableDistanceVertical, P.Z});
    // The nearest horizontal piece of the net over P within 5 × d steps in that direction.
    const long long steps = 5LL * FDistance;
    long long best = steps;
    for (const TLineArray3D& p : RealDrawnLines) {
        if (p.NetLeve != n || p.Point1.Y != p.Point2.Y || P.X < std::min(p.Point1.X, p.Point2.X) ||
            P.X > std::max(p.Point1.X, p.Point2.X))
            continue;
        // Negative offsets lie on the wrong side and are ignored. With a distance of 5000 a piece
        // has to be less than 25000 away; among several the nearest wins, and Q stays NoPoint when
        // there is none.
        const long long offset = up ? qint64(p.Point1.Y) - P.Y : qint64(P.Y) - p.Point1.Y;
        if (offset >= 0 && offset < best) {
            best = offset;
            Q = {P.X, p.Point1.Y, 0};
        }
    }
}

// Works in two rounds: first the routes, split at the special points, and then the lane stubs. The
// order matters, because the stubs look up their colour and their end in the pieces already listed
// in RealDrawnLines.
std::vector<TLinePiece> TLineRouter::DrawnPieces()
{
    struct TEntry {
        TArOfPoint3d Points;
        int Net = 0;
    };
    std::vector<TEntry> entries;
    for (int n = 0; n < int(MyNet.size()); ++n)
        for (const TMyPoints& r : MyNet[size_t(n)].MyLine) {
            if (IsZero(r.MyPoints[0]))
                continue;
            TEntry e{{}, n};
            TPoint3D Q = Unset;
            TArOfPoint3d S;
            for (int k = 0, len = RouteLength(r.MyPoints); k < len; ++k) {
                const TPoint3D& P = r.MyPoints[size_t(k)];
                if (P == Q)
                    continue;
                // The junctions between the previous point and P are inserted before P itself, so
                // that a piece ends wherever another line branches off.
                if (SpecialPointsOnSegment(P, Q, S, n))
                    e.Points.insert(e.Points.end(), S.begin(), S.end());
                e.Points.push_back(P);
                Q = P;
            }
            entries.push_back(std::move(e));
        }
    RealDrawnLines.clear();
    for (const TEntry& e : entries) {
        // With LineColor -1 each net is coloured by its index; any other value applies to all
        // nets.
        const int color = AdjustLineColor(LineColor == -1 ? e.Net : LineColor);
        bool started = false;
        for (size_t k = 0; k + 1 < e.Points.size(); ++k) {
            const TPoint3D &A = e.Points[k], &B = e.Points[k + 1];
            // Leading pieces of a route that were drawn before are skipped. From the first new
            // piece on, the rest is drawn without a check, each piece starting where the last one
            // ended, so the route stays unbroken.
            if (started) {
                RealDrawnLines.push_back({RealDrawnLines.back().Point2, B, color, e.Net});
                continue;
            }
            const bool drawn = std::any_of(
                RealDrawnLines.begin(), RealDrawnLines.end(),
                [&](const TLineArray3D& p) { return SameEnds(p.Point1, p.Point2, A, B); });
            if (!drawn) {
                RealDrawnLines.push_back({A, B, color, e.Net});
                started = true;
            }
        }
    }
    std::vector<bool> skip;
    TPoint3D prevA = Unset, prevB = Unset;
    for (const TLineArray3D& lane : LaneLines) {
        // Several lines at one connection point store the same stub in a row; it is handled once.
        if (lane.Point1 == prevA && lane.Point2 == prevB)
            continue;
        const int c = LineColor == -1 ? LaneLineColor(lane.Point1, lane.Point2) : LineColor;
        const TPoint3D A = lane.Point1;
        TPoint3D B;
        FindNetLineNearPoint(lane.Point2, lane.NetLeve, B);
        // No piece of the net is near, so the stub keeps its own lane end.
        if (IsZero(B))
            B = lane.Point2;
        prevA = lane.Point1;
        prevB = lane.Point2;
        const TLine3D stub{A, B};
        const int stubLength = PointDistanceXY(A, B);
        bool dropped = false;
        for (size_t i = 0; i < RealDrawnLines.size(); ++i) {
            const TLineArray3D& p = RealDrawnLines[i];
            if (SameEnds(p.Point1, p.Point2, A, B)) {
                dropped = true;
                break;
            }
            int shorter = 0;
            if (!LinesOverlap(stub, {p.Point1, p.Point2}, shorter))
                continue;
            // Of two overlapping pieces the longer one stays: a stub that is not longer than the
            // route piece is dropped, while a longer one hides the piece. The first overlapping
            // piece decides, and the search ends there.
            if (PointDistanceXY(p.Point1, p.Point2) >= stubLength) {
                dropped = true;
            } else {
                // RealDrawnLines grows as stubs are added, so the flags are extended before use.
                // Added entries are false and flags already set stay.
                skip.resize(RealDrawnLines.size());
                skip[i] = true;
            }
            break;
        }
        if (!dropped)
            RealDrawnLines.push_back({A, B, c, lane.NetLeve});
    }
    // Covers the stubs added since the last extension, so that the loop below can read a flag for
    // each piece.
    skip.resize(RealDrawnLines.size());
    std::vector<TLinePiece> pieces;
    for (size_t i = 0; i < RealDrawnLines.size(); ++i) {
        if (skip[i])
            continue;
        const TLineArray3D& p = RealDrawnLines[i];
        // A colour still at -1 becomes 0, and the rest is folded into 0 to 14: net index 17 gives
        // colour 2.
        pieces.push_back({p.Point1, p.Point2, (p.Color == -1 ? 0 : p.Color) % 15});
    }
    return pieces;
}

} // namespace panel
