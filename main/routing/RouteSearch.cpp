/*
 * Finds a right-angled route between two points around rectangular obstacles, trying shapes in
 * rising number of points from three to seven and stopping at the first shape that works.
 * FindRoutePath drives everything: it resets the state, grows the obstacles by the margin,
 * shortens the problem to the stub tips, lays a lattice of multiples of the grid step and builds
 * the segment index that later tests read. TryLatticeEndsOnly then looks for up to five points
 * without listing the lattice nodes; if that fails, the node list is made and start and end
 * candidates, the nodes an end reaches with one bend, are collected and joined. The steps share
 * members, above all FPathText, FRouteFound and FShapesTried, so their order matters and one
 * object serves one search at a time. With trays in use the nodes come from the trays instead, and
 * a tray path may replace the shape search.
 */
#include "foundation/LogMessages.h"
#include "routing/RouteGrid.h"
#include "routing/RouteGridInternal.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace {

// Coordinates are added up in Int64 and narrowed here, so a margin or step added near the end of
// the Integer range stops at the limit instead of wrapping to the other sign.
Integer Clamp32(Int64 V)
{
    return Integer(std::clamp<Int64>(V, std::numeric_limits<Integer>::min(),
                                     std::numeric_limits<Integer>::max()));
}

// Takes Int64 so that the difference of two far apart Integer coordinates cannot overflow. From
// (0, 0) to (3000, 4000) it gives 7000.
Int64 Manhattan(Int64 X1, Int64 Y1, Int64 X2, Int64 Y2)
{
    return std::abs(X1 - X2) + std::abs(Y1 - Y2);
}

// Keeps what choosing among candidates needs: the first one, the best length and its ties in
// generation order.
struct TChooser {
    // First is kept apart from Ties because it is recorded whatever its length, while Ties takes
    // only lengths up to Best.
    bool HasFirst = false;
    TRouteCandidate First;
    // Starting at the bound means that candidates longer than RouteLengthBound stay out of Ties.
    // If all of them are that long, only First is left, and Finish falls back to it.
    Int64 Best = RouteLengthBound;
    std::vector<TRouteCandidate> Ties;

    // A candidate of that length can still change the choice.
    bool Matters(Int64 ALength) const { return !HasFirst || ALength <= Best; }
    // Lengths 900, 700, 700, 800 added in this order leave the 900 one as First and the two 700
    // ones in Ties, in the order they came. ChooseCandidate depends on that order.
    void Add(const TRouteCandidate& C)
    {
        if (!HasFirst) {
            HasFirst = true;
            First = C;
        }
        if (C.ThisLength < Best) {
            Ties.assign(1, C);
            Best = C.ThisLength;
        } else if (C.ThisLength == Best) {
            Ties.push_back(C);
        }
    }
};

// The number of points passed becomes Count and later the shape number, so points that coincide
// are kept here and add a leg of length 0. FinishPathText removes the repetitions from the final
// path.
TRouteCandidate MakeCandidate(std::initializer_list<TJustPoints> APoints)
{
    TRouteCandidate C;
    for (const TJustPoints& P : APoints)
        C.P[C.Count++] = P;
    for (int I = 1; I < C.Count; ++I)
        C.ThisLength += Manhattan(C.P[I - 1].X, C.P[I - 1].Y, C.P[I].X, C.P[I].Y);
    return C;
}

// Xa == -1 is read as "no horizontal-first bend". When both bends exist the horizontal-first one
// wins, the same preference as in ThreePointRoute.
TJustPoints Bend(const TGridPositionThre& C)
{
    return C.Xa != -1 ? TJustPoints{C.Xa, C.Ya} : TJustPoints{C.Xb, C.Yb};
}

// The lower middle of N entries: N = 3 gives trunc(2.0) - 1 = 1, N = 4 gives trunc(2.5) - 1 = 1. N
// must be at least 1, since 0 gives -1.
int MiddleIndex(size_t N)
{
    return int(std::trunc(double(N) / 2 + 0.5)) - 1;
}

// Without a candidate nothing is called, so FRouteFound stays false and the next shape gets its
// turn. Empty ties with a first candidate mean that every length exceeded RouteLengthBound.
void Finish(TChooser& AChooser,
            const std::function<void(const std::vector<TRouteCandidate>&)>& AChoose,
            const std::function<void(const TRouteCandidate&)>& ATake)
{
    if (!AChooser.HasFirst)
        return;
    if (AChooser.Ties.empty())
        ATake(AChooser.First);
    else
        AChoose(AChooser.Ties);
}

} // namespace

// Drops signal symbols and their texts close to either end, whose grown rectangles could otherwise
// block the very point where the route has to end. It must run while FStartX to FEndY still hold
// the caller's points, before stubs and nudging move them, and before the margin is added.
void TRouteGrid::RemoveSignalObstaclesAtEnds(DimensionArray& AList) const
{
    const Int64 S = FOptions.ScaleFactor;
    const Int64 RText = 2500 * S, RSymbol = 8000 * S;
    // Near a corner, not near the box: X must be close to the left or right edge and Y close to
    // the top or bottom edge. With RText 2500 and a text from 0 to 20000, X = 18000 qualifies but
    // X = 10000 in its middle does not.
    auto NearCorner = [RText](const TKvnRect& R, Int64 X, Int64 Y) {
        return (std::abs(X - R.Left) < RText || std::abs(X - R.Right) < RText) &&
               (std::abs(Y - R.Top) < RText || std::abs(Y - R.Bottom) < RText);
    };
    // The two axes differ: horizontally the whole rectangle must lie within RSymbol of the point,
    // vertically an overlap is enough. With RSymbol 8000 and X = 10000, a symbol from 3000 to
    // 17000 passes, while one from 1000 to 5000 fails because 1000 is left of 2000.
    auto Near = [RSymbol](const TKvnRect& R, Int64 X, Int64 Y) {
        return X - RSymbol < R.Left && R.Right < X + RSymbol && R.Top < Y + RSymbol &&
               Y - RSymbol < R.Bottom;
    };
    // The text flag is tested first, so an entry that carries both flags is judged by the corner
    // rule alone.
    auto Removed = [&](const TDimensionArray& D) {
        if (D.TextToSignalSymbol)
            return NearCorner(D.ThisRect, FStartX, FStartY) || NearCorner(D.ThisRect, FEndX, FEndY);
        if (D.SymbolTypeIsSignal)
            return Near(D.ThisRect, FStartX, FStartY) || Near(D.ThisRect, FEndX, FEndY);
        return false;
    };
    AList.erase(std::remove_if(AList.begin(), AList.end(), Removed), AList.end());
}

// PointWidth is the coordinate of the right edge, not a width. Edges count as inside, which
// matches the lattice points covered in BuildGridNodes. Print lines block a point here whatever
// the crossing options say, and a rectangle with its edges inverted contains no point.
bool TRouteGrid::PointOutsideObstacles(Integer X, Integer Y) const
{
    for (const TGridArray& O : FGridObstacles)
        if (O.PointLeft <= X && X <= O.PointWidth && O.PointTop <= Y && Y <= O.PointBottom)
            return false;
    return true;
}

bool TRouteGrid::PointIsFree(Integer X, Integer Y) const
{
    return PointOutsideObstacles(X, Y);
}

// Reads the index with millimetre thresholds, so BuildSegmentIndex must have filled FIndexed for
// the current obstacles first.
bool TRouteGrid::SegmentIsFree(Integer X1, Integer Y1, Integer X2, Integer Y2) const
{
    return FIndexed->SegmentFree(X1, Y1, X2, Y2);
}

// The variant whose threshold is the coordinate itself. BuildGridNodes fills FScanned on its tray
// branch, before TrayChecks runs.
bool TRouteGrid::SegmentIsFreeScan(Integer X1, Integer Y1, Integer X2, Integer Y2) const
{
    return FScanned->SegmentFree(X1, Y1, X2, Y2);
}

// Looks for a free place at growing distances, each measured from the original point, so the steps
// do not add up. A direction of 1 to 4 (Y down, Y up, X down, X up, as in the stubs) restricts the
// search to that side. When even 100000 is blocked it returns false and leaves X and Y as they
// were.
bool TRouteGrid::NudgePointFree(Integer& X, Integer& Y, Byte ADirection) const
{
    static constexpr Integer Steps[] = {2500, 5000, 7500, 10000, 20000, 50000, 100000};
    auto Free = [this](Int64 PX, Int64 PY) {
        return PointOutsideObstacles(Clamp32(PX), Clamp32(PY));
    };
    for (Integer S : Steps) {
        const Int64 XP = Int64(X) + S, XM = Int64(X) - S, YP = Int64(Y) + S, YM = Int64(Y) - S;
        switch (ADirection) {
        case 1:
            if (Free(X, YM)) {
                Y = Clamp32(YM);
                return true;
            }
            // Leaves the switch and goes on with the next larger step, so a point with a direction
            // never reaches the four-way choice below.
            continue;
        case 2:
            if (Free(X, YP)) {
                Y = Clamp32(YP);
                return true;
            }
            continue;
        case 3:
            if (Free(XM, Y)) {
                X = Clamp32(XM);
                return true;
            }
            continue;
        case 4:
            if (Free(XP, Y)) {
                X = Clamp32(XP);
                return true;
            }
            continue;
        default:
            break;
        }
        // Without a direction all four sides are tried at this distance. If both sides of one axis
        // are free but only one side of the other, that single side is taken; otherwise the order
        // is X up, X down, Y up, Y down. For example, with X free both ways and Y free only
        // upwards the point moves up in Y, but with all four free it moves up in X.
        const bool FXP = Free(XP, Y), FXM = Free(XM, Y), FYP = Free(X, YP), FYM = Free(X, YM);
        if (FXP && FXM) {
            if (FYP && !FYM) {
                Y = Clamp32(YP);
                return true;
            }
            if (FYM && !FYP) {
                Y = Clamp32(YM);
                return true;
            }
        }
        if (FYP && FYM) {
            if (FXP && !FXM) {
                X = Clamp32(XP);
                return true;
            }
            if (FXM && !FXP) {
                X = Clamp32(XM);
                return true;
            }
        }
        if (FXP) {
            X = Clamp32(XP);
            return true;
        }
        if (FXM) {
            X = Clamp32(XM);
            return true;
        }
        if (FYP) {
            Y = Clamp32(YP);
            return true;
        }
        if (FYM) {
            Y = Clamp32(YM);
            return true;
        }
    }
    return false;
}

// Works on the stub tips, so it has to follow the stubs in FindRoutePath. The place before the
// move is kept in the FMoved pairs, where both zero means "not moved", and FindRoutePath adds it
// to the finished path again.
void TRouteGrid::MoveEndsOutOfObstacles()
{
    FMovedStartX = FMovedStartY = 0;
    if (!PointOutsideObstacles(FStartX, FStartY)) {
        FMovedStartX = FStartX;
        FMovedStartY = FStartY;
        // If the start cannot be freed, the end is left where it is and the search goes on from
        // the blocked start. A failure at the end is likewise not reported.
        if (!NudgePointFree(FStartX, FStartY, FOptions.StartDirection)) {
            FMovedEndX = FMovedEndY = 0;
            return;
        }
    }
    FMovedEndX = FMovedEndY = 0;
    if (!PointOutsideObstacles(FEndX, FEndY)) {
        FMovedEndX = FEndX;
        FMovedEndY = FEndY;
        NudgePointFree(FEndX, FEndY, FOptions.EndDirection);
    }
}

// Prepares the nodes of the search, either the tray nodes or a lattice described by its origin,
// counts and covered rows. False is returned only when the lattice would be too large, and
// FindRoutePath then gives its fallback result.
bool TRouteGrid::BuildGridNodes()
{
    FGridNodes.clear();
    // BuildSegmentIndex takes its lines from the lattice when FLatticeCols is above 0 and from the
    // node list otherwise, so counts left from an earlier search have to go before the tray
    // branch.
    FLatticeCols = FLatticeRows = 0;
    FPathPoints.assign(1, {FStartX, FStartY});
    const Int64 G = FGridStep;
    if (!FCableTrays.empty() && FOptions.UseTrays) {
        FGridNodes.reserve(FTrayNodes.size());
        for (const TGridPosition& N : FTrayNodes)
            FGridNodes.push_back({N.X, N.Y});
        BuildSegmentIndex(*FScanned, false);
        TrayChecks();
        return true;
    }
    // Puts the first line on a multiple of G below the area. With G = 2500 a minimum of 11000
    // gives E = 6000, then 5000 + 2500 = 7500. Negative remainders are cut towards zero, so a
    // minimum of 1000 gives E = -4000, then -2500 + 2500 = 0, still a multiple and still below.
    auto Origin = [G](Int64 AMin) {
        const Int64 E = AMin - 2 * G;
        return E - (E % G) + G;
    };
    const Int64 X0 = Origin(FAreaMinX), Y0 = Origin(FAreaMinY);
    const Int64 XL = FAreaMaxX + 2 * G, YL = FAreaMaxY + 2 * G;
    // Both border lines count. With X0 = 7500, a largest X of 20000 and G = 2500, XL is 25000 and
    // there are 17500 / 2500 + 1 = 8 columns. Inverted limits give 0.
    const Int64 Cols = XL >= X0 ? (XL - X0) / G + 1 : 0;
    const Int64 Rows = YL >= Y0 ? (YL - Y0) / G + 1 : 0;
    // Checked before anything is sized by the counts, so that two ends very far apart or a tiny
    // step cannot claim huge amounts of memory.
    if (Cols * Rows > MaxLatticePoints) {
        LogMessage(QStringLiteral("Routing: a route on page %1 would need %2 x %3 lattice points; "
                                  "it is drawn straight")
                       .arg(FPageName)
                       .arg(Cols)
                       .arg(Rows));
        return false;
    }
    // The end has to be node 0 of a lattice search: TryLatticeEndsOnly reads it with front(), and
    // MaterializeLattice keeps just this entry before it appends the lattice.
    FGridNodes.push_back({FEndX, FEndY});
    FLatticeX0 = X0;
    FLatticeY0 = Y0;
    FLatticeCols = Cols;
    FLatticeRows = Rows;
    if (Cols == 0 || Rows == 0)
        return true;

    // Rows of each column that lie inside some obstacle, merged; the free lattice points are
    // the rest. The node list itself is made only when a search needs more than the ends.
    FCovered.assign(size_t(Cols), {});
    // Plain division cuts towards zero, which is wrong for one sign in each rounding direction,
    // and obstacles can begin left of the origin. With B = 2500, A = -3000 gives -1 here and -2 in
    // FloorDivG.
    auto CeilDiv = [](Int64 A, Int64 B) { return A >= 0 ? (A + B - 1) / B : -((-A) / B); };
    auto FloorDivG = [](Int64 A, Int64 B) { return A >= 0 ? A / B : -((-A + B - 1) / B); };
    for (const TGridArray& O : FGridObstacles) {
        // A stub blocker shorter than 2000 has its edges inverted and covers no lattice point; the
        // segment index treats such blockers apart.
        if (O.PointLeft > O.PointWidth || O.PointTop > O.PointBottom)
            continue;
        // The range holds the lattice columns on or between the obstacle's edges. With X0 = 7500
        // and G = 2500, an obstacle from 9000 to 13000 gives ceil(0.6) = 1 to floor(2.2) = 2, the
        // columns at 10000 and 12500.
        const Int64 C0 = std::max<Int64>(0, CeilDiv(Int64(O.PointLeft) - X0, G));
        const Int64 C1 = std::min<Int64>(Cols - 1, FloorDivG(Int64(O.PointWidth) - X0, G));
        const Int64 R0 = std::max<Int64>(0, CeilDiv(Int64(O.PointTop) - Y0, G));
        const Int64 R1 = std::min<Int64>(Rows - 1, FloorDivG(Int64(O.PointBottom) - Y0, G));
        // The obstacle fits between two rows and covers no point. Between two columns C0 exceeds
        // C1 and the loop below does nothing.
        if (R0 > R1)
            continue;
        for (Int64 C = C0; C <= C1; ++C)
            FCovered[size_t(C)].push_back({int(R0), int(R1)});
    }
    // Rows {2, 4} and {5, 7} become {2, 7}, so afterwards at least one free row separates
    // neighbouring intervals. The binary search in LatticeFree, the walk in ForEachLatticeNode and
    // the search for the topmost free row in BuildSegmentIndex all rely on sorted, merged
    // intervals.
    for (auto& L : FCovered)
        MergeIntervals(
            L, [](auto& I) -> auto& { return I.first; }, [](auto& I) -> auto& { return I.second; });
    FLatticeMaterialized = false;
    return true;
}

// Finds the first interval that ends at or after R; the point is free when there is none or when
// it starts later. With {2, 4} and {8, 9}, row 5 meets {8, 9} and is free, row 8 meets it and is
// covered. C must be a valid column.
bool TRouteGrid::LatticeFree(Int64 C, Int64 R) const
{
    const auto& L = FCovered[size_t(C)];
    const auto It = std::partition_point(
        L.begin(), L.end(), [R](const std::pair<int, int>& I) { return I.second < R; });
    return It == L.end() || It->first > R;
}

template <typename TVisit>
void TRouteGrid::ForEachLatticeNode(TVisit&& AVisit, Int64 AXLo, Int64 AXHi, Int64 AYLo,
                                    Int64 AYHi) const
{
    // Visits the free lattice points column by column with rows rising, which is the node order
    // that decides between equal routes. The visitor ends the walk by returning false. FIndexed
    // must already be built, because each node carries its index lines.
    const Int64 G = FGridStep;
    std::vector<int> ColOf, RowOf;
    LatticeLines(ColOf, RowOf);
    // Lattice columns and rows within the limits (which may be unbounded runs).
    auto First = [G](Int64 AOrigin, Int64 ACount, Int64 ALo) {
        // Clamping comes before the subtraction because a limit may be an unbounded run. A limit
        // beyond the lattice yields ACount, which makes the loop over the lines empty.
        const Int64 Lo = std::clamp(ALo, AOrigin, AOrigin + ACount * G);
        return (Lo - AOrigin + G - 1) / G;
    };
    auto Last = [G](Int64 AOrigin, Int64 ACount, Int64 AHi) {
        // The case below the origin needs its own answer: -1000 / 2500 would be cut to 0 and
        // wrongly admit the first line, so -1 is returned.
        const Int64 Hi = std::clamp(AHi, AOrigin - G, AOrigin + (ACount - 1) * G);
        return Hi < AOrigin ? -1 : (Hi - AOrigin) / G;
    };
    const Int64 C0 = First(FLatticeX0, FLatticeCols, AXLo);
    const Int64 C1 = Last(FLatticeX0, FLatticeCols, AXHi);
    const int RLo = int(First(FLatticeY0, FLatticeRows, AYLo));
    const int RHi = int(Last(FLatticeY0, FLatticeRows, AYHi));
    for (Int64 C = C0; C <= C1; ++C) {
        const Integer X = Integer(FLatticeX0 + C * G);
        int R = RLo;
        // Visits the free rows from R up to, but not including, AUpTo and leaves R there. The cap
        // at RHi + 1 applies the upper row limit in every gap.
        auto Visit = [&](int AUpTo) {
            for (AUpTo = std::min(AUpTo, RHi + 1); R < AUpTo; ++R)
                if (!AVisit({X, Integer(FLatticeY0 + R * G), ColOf[size_t(C)], RowOf[size_t(R)]}))
                    return false;
            return true;
        };
        for (const auto& [R0, R1] : FCovered[size_t(C)]) {
            if (!Visit(R0))
                return;
            // The maximum matters when the walk starts above an interval. With {2, 4} covered and
            // 8 rows, starting at 0 visits 0, 1, 5, 6 and 7, while starting at 6 must not fall
            // back to 5.
            R = std::max(R, R1 + 1);
        }
        if (!Visit(int(FLatticeRows)))
            return;
    }
}

// Translates lattice lines to index lines. The index also holds the coordinates of both ends, so
// the numbers drift apart: lattice columns 0, 2500, 5000 and a start at 1000 give index columns 0,
// 1000, 2500, 5000 and the mapping 0, 2, 3.
void TRouteGrid::LatticeLines(std::vector<int>& AColOf, std::vector<int>& ARowOf) const
{
    const Int64 G = FGridStep;
    AColOf.resize(static_cast<size_t>(FLatticeCols));
    ARowOf.resize(static_cast<size_t>(FLatticeRows));
    for (Int64 C = 0, K = 0; C < FLatticeCols; ++C) {
        // Has no end test because BuildSegmentIndex put every lattice line into FIndexed. Both
        // sequences rise, so K only moves forward and one pass is enough.
        while (FIndexed->Column(int(K)) != Integer(FLatticeX0 + C * G))
            ++K;
        AColOf[size_t(C)] = int(K);
    }
    for (Int64 R = 0, K = 0; R < FLatticeRows; ++R) {
        while (FIndexed->Row(int(K)) != Integer(FLatticeY0 + R * G))
            ++K;
        ARowOf[size_t(R)] = int(K);
    }
}

// Turns the covered rows into a real node list, once per lattice, for the shapes that need
// candidate lists. Tray nodes are left alone, because FLatticeCols is 0 then. An end lying on a
// free lattice point appears twice, as node 0 and as a lattice node.
void TRouteGrid::MaterializeLattice()
{
    if (FLatticeMaterialized || FLatticeCols == 0)
        return;
    FLatticeMaterialized = true;
    FGridNodes.resize(1);
    ForEachLatticeNode([this](const TNode& N) {
        FGridNodes.push_back(N);
        return true;
    });
}

// Collects the lines that segments can run on and the largest node coordinates, then fills the
// index from FGridObstacles. Stubs, nudging and the covered rows must be complete by now, since a
// later change would not reach the index.
void TRouteGrid::BuildSegmentIndex(TSegmentIndex& AIndex, bool AMillimetreThreshold)
{
    std::vector<Integer> Xs, Ys;
    FMaxNodeX = std::numeric_limits<Int64>::min();
    FMaxNodeY = std::numeric_limits<Int64>::min();
    // The ends need lines of their own even when they lie off the lattice: TReach asks for the
    // index column and row of its end.
    for (Integer V : {FStartX, FEndX})
        Xs.push_back(V);
    for (Integer V : {FStartY, FEndY})
        Ys.push_back(V);
    if (FLatticeCols > 0) {
        // The lattice's own lines are sorted already.
        Xs.reserve(size_t(FLatticeCols) + 2);
        Ys.reserve(size_t(FLatticeRows) + 2);
        for (Int64 C = 0; C < FLatticeCols; ++C)
            Xs.push_back(Integer(FLatticeX0 + C * FGridStep));
        for (Int64 R = 0; R < FLatticeRows; ++R)
            Ys.push_back(Integer(FLatticeY0 + R * FGridStep));
        // The largest free lattice X and Y, read from the covered rows.
        FMaxNodeX = FEndX;
        FMaxNodeY = FEndY;
        for (Int64 C = 0; C < FLatticeCols; ++C) {
            const auto& L = FCovered[size_t(C)];
            // The topmost free row of the column is the last row, or the one just below a covered
            // interval that reaches the last row. With rows 0 to 9 and {7, 9} covered it is 6. A
            // fully covered column gives -1 and adds nothing to the maxima.
            Int64 Top = FLatticeRows - 1;
            if (!L.empty() && L.back().second >= Top)
                Top = L.back().first - 1;
            if (Top < 0)
                continue;
            FMaxNodeX = std::max<Int64>(FMaxNodeX, FLatticeX0 + C * FGridStep);
            FMaxNodeY = std::max<Int64>(FMaxNodeY, FLatticeY0 + Top * FGridStep);
        }
    } else {
        Xs.reserve(FGridNodes.size() + 2);
        Ys.reserve(FGridNodes.size() + 2);
        for (const TNode& N : FGridNodes) {
            Xs.push_back(N.X);
            Ys.push_back(N.Y);
            FMaxNodeX = std::max<Int64>(FMaxNodeX, N.X);
            FMaxNodeY = std::max<Int64>(FMaxNodeY, N.Y);
        }
    }
    // An end on a lattice line repeats that coordinate. The index expects sorted, distinct lines.
    std::sort(Xs.begin(), Xs.end());
    Xs.erase(std::unique(Xs.begin(), Xs.end()), Xs.end());
    std::sort(Ys.begin(), Ys.end());
    Ys.erase(std::unique(Ys.begin(), Ys.end()), Ys.end());
    AIndex.Build(FGridObstacles, std::move(Xs), std::move(Ys), AMillimetreThreshold, FMaxNodeX,
                 FMaxNodeY, FOptions.AllowCrossLines, FOptions.AllowCrossDiagonals);
    if (!AMillimetreThreshold)
        return;
    // Only nodes for the indexed test need line numbers. In a lattice search the list holds just
    // the end at this point; the other nodes get theirs from LatticeLines.
    for (TNode& N : FGridNodes) {
        N.Col = AIndex.ColumnOf(N.X);
        N.Row = AIndex.RowOf(N.Y);
    }
}

// Which nodes an end reaches with one bend: the free stretches of the end's own column and row
// and of every indexed column and row around the end's coordinates, so that each node costs a
// few comparisons. Without exact stretches (odd stub blockers) the segment tests run one by one.
class TRouteGrid::TReach {
public:
    // Looks up one free run per index line at once, so that Test can judge a node by comparisons
    // alone. X and Y must be among the lines of FIndexed, which holds for both ends of the search.
    TReach(const TRouteGrid& AGrid, Integer X, Integer Y) : FGrid(AGrid), FX(X), FY(Y)
    {
        const TSegmentIndex& Ix = *AGrid.FIndexed;
        FRuns = Ix.RunsExact();
        // The run vectors stay empty here, so the run accessors must not be called; Test and Box
        // have their own way without runs.
        if (!FRuns)
            return;
        Ix.ColumnRun(Ix.ColumnOf(X), Y, FColXLo, FColXHi);
        Ix.RowRun(Ix.RowOf(Y), X, FRowYLo, FRowYHi);
        FColLo.resize(size_t(Ix.ColumnCount()));
        FColHi.resize(FColLo.size());
        for (int C = 0; C < Ix.ColumnCount(); ++C)
            Ix.ColumnRun(C, Y, FColLo[size_t(C)], FColHi[size_t(C)]);
        FRowLo.resize(size_t(Ix.RowCount()));
        FRowHi.resize(FRowLo.size());
        for (int R = 0; R < Ix.RowCount(); ++R)
            Ix.RowRun(R, X, FRowLo[size_t(R)], FRowHi[size_t(R)]);
    }
    // Horizontal-first and vertical-first connections to the node.
    void Test(const TNode& N, bool& H, bool& V) const
    {
        if (!FRuns) {
            H = FGrid.SegmentIsFree(FX, FY, N.X, FY) && FGrid.SegmentIsFree(N.X, FY, N.X, N.Y);
            V = FGrid.SegmentIsFree(FX, FY, FX, N.Y) && FGrid.SegmentIsFree(FX, N.Y, N.X, N.Y);
            return;
        }
        // A node in the end's own column has no horizontal leg, so only the column run counts
        // there. For an end at (0, 0) with a row run of -1000 to 6000 and a run of -2000 to 4000
        // in column 5000, node (5000, 3000) is reached horizontal-first, but (5000, 5000) is not.
        const bool H1 = N.X == FX ? In(FColXLo, FColXHi, FY) : In(FRowYLo, FRowYHi, N.X);
        H = H1 && In(FColLo[size_t(N.Col)], FColHi[size_t(N.Col)], N.Y);
        V = In(FColXLo, FColXHi, N.Y) &&
            (N.X == FX || In(FRowLo[size_t(N.Row)], FRowHi[size_t(N.Row)], N.X));
    }
    // A box holding every node reached: the end's row run with the column runs of its columns,
    // and the end's column run with the row runs of its rows. Unbounded without exact runs.
    void Box(Int64& AXLo, Int64& AXHi, Int64& AYLo, Int64& AYHi) const
    {
        // A quarter of the range leaves room to add or subtract coordinates without overflow.
        constexpr Int64 Far = std::numeric_limits<Int64>::max() / 4;
        AXLo = AYLo = -Far;
        AXHi = AYHi = Far;
        if (!FRuns)
            return;
        const TSegmentIndex& Ix = *FGrid.FIndexed;
        // Starting inverted means that an end which reaches nothing returns a lower limit above
        // the upper one, and a walk over that box visits no node.
        AXLo = AYLo = Far;
        AXHi = AYHi = -Far;
        auto Add = [&](Int64 XLo, Int64 XHi, Int64 YLo, Int64 YHi) {
            AXLo = std::min(AXLo, XLo);
            AXHi = std::max(AXHi, XHi);
            AYLo = std::min(AYLo, YLo);
            AYHi = std::max(AYHi, YHi);
        };
        for (int C = 0; C < Ix.ColumnCount(); ++C) {
            const Int64 X = Ix.Column(C);
            const bool Reached = X == FX ? In(FColXLo, FColXHi, FY) : In(FRowYLo, FRowYHi, X);
            if (Reached && FColLo[size_t(C)] <= FColHi[size_t(C)])
                Add(X, X, FColLo[size_t(C)], FColHi[size_t(C)]);
        }
        for (int R = 0; R < Ix.RowCount(); ++R) {
            const Int64 Y = Ix.Row(R);
            if (!In(FColXLo, FColXHi, Y))
                continue;
            // Adds the point in the end's own column even when its row is blocked there, because
            // Test accepts such a node without looking at the row.
            Add(FX, FX, Y, Y);
            if (FRowLo[size_t(R)] <= FRowHi[size_t(R)])
                Add(FRowLo[size_t(R)], FRowHi[size_t(R)], Y, Y);
        }
    }
    // For an end at (0, 0) and node (5000, 3000) the horizontal-first bend is (5000, 0) and the
    // vertical-first one (0, 3000). A pair that is not reached keeps its default, which Bend
    // tests.
    TGridPositionThre Candidate(const TNode& N, bool H, bool V) const
    {
        TGridPositionThre C;
        if (H) {
            C.Xa = N.X;
            C.Ya = FY;
        }
        if (V) {
            C.Xb = FX;
            C.Yb = N.Y;
        }
        C.X = N.X;
        C.Y = N.Y;
        return C;
    }

    // The free runs (only with exact runs): X of the end's row, Y of its column, Y of an indexed
    // column at the end's Y, X of an indexed row at the end's X.
    void OwnRowRun(Int64& ALo, Int64& AHi) const
    {
        ALo = FRowYLo;
        AHi = FRowYHi;
    }
    void OwnColumnRun(Int64& ALo, Int64& AHi) const
    {
        ALo = FColXLo;
        AHi = FColXHi;
    }
    void ColumnRun(int ACol, Int64& ALo, Int64& AHi) const
    {
        ALo = FColLo[size_t(ACol)];
        AHi = FColHi[size_t(ACol)];
    }
    void RowRun(int ARow, Int64& ALo, Int64& AHi) const
    {
        ALo = FRowLo[size_t(ARow)];
        AHi = FRowHi[size_t(ARow)];
    }

private:
    static bool In(Int64 Lo, Int64 Hi, Int64 V) { return Lo <= V && V <= Hi; }
    const TRouteGrid& FGrid;
    Integer FX, FY;
    bool FRuns = false;
    // The names refer to the line, the values to the other axis: FColXLo and FColXHi are Y limits
    // along the end's column, FRowYLo and FRowYHi are X limits along its row. The defaults 1 and 0
    // form an empty run.
    Int64 FColXLo = 1, FColXHi = 0, FRowYLo = 1, FRowYHi = 0;
    std::vector<Int64> FColLo, FColHi, FRowLo, FRowHi;
};

// Completes the path whose first point is already in FPathText. C must be the candidate whose node
// is the end itself.
void TRouteGrid::ThreePointRoute(const TGridPositionThre& C, bool H)
{
    const TJustPoints B = H ? TJustPoints{C.Xa, C.Ya} : TJustPoints{C.Xb, C.Yb};
    FPathText.push_back({B.X, B.Y});
    FPathText.push_back({FEndX, FEndY});
    // MoveLastPointToEnd: earlier visits of the end after the first point go.
    const TPathPoint Last = FPathText.back();
    // When the ends are in line the bend equals the end: (0, 0), (5000, 0), (5000, 0) shrinks to
    // two points. Erasing begins at the second point, so the start survives even if it equals the
    // end. FLastShape is 3 in either case.
    FPathText.erase(std::remove(FPathText.begin() + 1, FPathText.end(), Last), FPathText.end());
    FPathText.push_back(Last);
    FRouteFound = true;
    FLastShape = 3;
}

// Lists the nodes that one end reaches with one bend, in node order, with their index lines at the
// same position in a parallel list. The node list must have been made before. If the start reaches
// the end itself, the three-point route is taken at once and the list remains partial.
void TRouteGrid::CollectCandidates(Integer X, Integer Y, bool AStart)
{
    std::vector<TGridPositionThre>& List = AStart ? FStartCandidates : FEndCandidates;
    std::vector<std::pair<int, int>>& Lines = AStart ? FStartLines : FEndLines;
    List.clear();
    Lines.clear();
    const TReach Reach(*this, X, Y);
    for (const TNode& N : FGridNodes) {
        bool H, V;
        Reach.Test(N, H, V);
        if (!H && !V)
            continue;
        List.push_back(Reach.Candidate(N, H, V));
        Lines.push_back({N.Col, N.Row});
        if (AStart && N.X == FEndX && N.Y == FEndY) {
            ThreePointRoute(List.back(), H);
            return;
        }
    }
    // Only entries at the very end of the list go; one at (0, 0) with another candidate behind it
    // stays. Both lists shrink together because later code reads them with one index.
    while (!List.empty() && List.back().X == 0 && List.back().Y == 0) {
        List.pop_back();
        Lines.pop_back();
    }
}

// Tries three, four and five points without making the node list. A false result has two meanings,
// nothing found or a case left to the candidate lists, and FShapesTried tells FindRoutePath which
// shapes need no second try.
bool TRouteGrid::TryLatticeEndsOnly()
{
    // The end is node 0 and is tested first: reached with one bend, it is the route.
    const TReach Reach(*this, FStartX, FStartY);
    bool H, V;
    Reach.Test(FGridNodes.front(), H, V);
    if (H || V) {
        ThreePointRoute(Reach.Candidate(FGridNodes.front(), H, V), H);
        return true;
    }
    // Four points: only start candidates in the end's column or row qualify; they are visited
    // in node order. A candidate at (0, 0) might be the last one, which the list drops, so that
    // case takes the node list.
    const Int64 G = FGridStep;
    const bool EndColumn = (Int64(FEndX) - FLatticeX0) % G == 0 && FEndX >= FLatticeX0 &&
                           (Int64(FEndX) - FLatticeX0) / G < FLatticeCols;
    const bool EndRow = (Int64(FEndY) - FLatticeY0) % G == 0 && FEndY >= FLatticeY0 &&
                        (Int64(FEndY) - FLatticeY0) / G < FLatticeRows;
    // The lattice column that holds the end, or -1 when the end lies between columns. With an
    // origin of 7500 and G = 2500, an end at 12500 is in column 2, while an end at 13000 shares
    // its X with no lattice point.
    const Int64 CE = EndColumn ? (Int64(FEndX) - FLatticeX0) / G : -1;
    const Int64 RE = EndRow ? (Int64(FEndY) - FLatticeY0) / G : -1;
    const TSegmentIndex& Ix = *FIndexed;
    std::vector<TGridPositionThre> Candidates;
    std::vector<std::pair<int, int>> Lines;
    // False asks the caller to give up and use the node list. A point that is covered or out of
    // reach merely adds nothing and returns true.
    auto Offer = [&](Int64 C, Int64 R) {
        if (!LatticeFree(C, R))
            return true;
        TNode N{Integer(FLatticeX0 + C * G), Integer(FLatticeY0 + R * G), 0, 0};
        N.Col = Ix.ColumnOf(N.X);
        N.Row = Ix.RowOf(N.Y);
        Reach.Test(N, H, V);
        if (!H && !V)
            return true;
        if (N.X == 0 && N.Y == 0)
            return false;
        Candidates.push_back(Reach.Candidate(N, H, V));
        Lines.push_back({N.Col, N.Row});
        return true;
    };
    for (Int64 C = 0; C < FLatticeCols; ++C) {
        // The end's column may contribute any row, other columns only the end's row. Columns and
        // rows both rise, so the candidates come out in node order as in CollectCandidates, just
        // without those the four-point shape would skip.
        if (C == CE) {
            for (Int64 R = 0; R < FLatticeRows; ++R)
                if (!Offer(C, R))
                    return false;
        } else if (RE >= 0 && !Offer(C, RE)) {
            return false;
        }
    }
    // These filtered lists suit the four-point shape only. If the search goes on,
    // CollectCandidates clears and refills them.
    FStartCandidates = std::move(Candidates);
    FStartLines = std::move(Lines);
    TryFourPointRoute();
    if (FRouteFound)
        return true;
    FShapesTried = 4;

    // Five points: the nodes both ends reach with one bend, visited in node order. A free (0, 0)
    // might be dropped from either list as its last entry, so that case takes the node lists.
    const bool OriginOnLattice = FLatticeX0 <= 0 && FLatticeY0 <= 0 && -FLatticeX0 % G == 0 &&
                                 -FLatticeY0 % G == 0 && -FLatticeX0 / G < FLatticeCols &&
                                 -FLatticeY0 / G < FLatticeRows;
    // Besides the origin case, ShortestFivePointRoute needs exact runs, which TReach does not hold
    // otherwise. FShapesTried stays 4, so TryFivePointRoute takes over.
    if (!Ix.RunsExact() || (OriginOnLattice && LatticeFree(-FLatticeX0 / G, -FLatticeY0 / G)))
        return false;
    const TReach EndReach(*this, FEndX, FEndY);
    if (FOptions.PickShortest) {
        ShortestFivePointRoute(Reach, EndReach);
        FShapesTried = 5;
        return FRouteFound;
    }
    // Without PickShortest the first node in node order is the route; only nodes both ends can
    // reach count, the overlap of their boxes.
    const TJustPoints S{FStartX, FStartY}, E{FEndX, FEndY};
    Int64 XLo, XHi, YLo, YHi, EXLo, EXHi, EYLo, EYHi;
    Reach.Box(XLo, XHi, YLo, YHi);
    EndReach.Box(EXLo, EXHi, EYLo, EYHi);
    auto Visit = [&](const TNode& N) {
        bool HE, VE;
        Reach.Test(N, H, V);
        if (!H && !V)
            return true;
        EndReach.Test(N, HE, VE);
        if (!HE && !VE)
            return true;
        TakeCandidate(MakeCandidate({S,
                                     Bend(Reach.Candidate(N, H, V)),
                                     {N.X, N.Y},
                                     Bend(EndReach.Candidate(N, HE, VE)),
                                     E}));
        // Stops the walk, since the first node that both ends reach is the result.
        return false;
    };
    ForEachLatticeNode(Visit, std::max(XLo, EXLo), std::min(XHi, EXHi), std::max(YLo, EYLo),
                       std::min(YHi, EYHi));
    FShapesTried = 5;
    return FRouteFound;
}

// The nodes both ends reach with one bend are found from the free runs rather than by visiting
// every lattice node: horizontal-first from both ends (the columns both end rows reach, each with
// the overlap of its two column runs), vertical-first from both (rows likewise), and the two
// mixed cases, walked along whichever side is shorter. They are then taken in node order, so the
// candidates, their lengths, the ties and the first candidate are those of the node-order walk.
void TRouteGrid::ShortestFivePointRoute(const TReach& AStart, const TReach& AEnd)
{
    const Int64 G = FGridStep;
    std::vector<int> ColOf, RowOf;
    LatticeLines(ColOf, RowOf);
    auto Lines = [G](Int64 AOrigin, Int64 ACount, Int64 ALo, Int64 AHi, Int64& AFirst,
                     Int64& ALast) {
        // Runs may be unbounded.
        ALo = std::max(ALo, AOrigin - G);
        AHi = std::min(AHi, AOrigin + (ACount - 1) * G);
        AFirst = ALo - AOrigin <= 0 ? 0 : (ALo - AOrigin + G - 1) / G;
        ALast = AHi < AOrigin ? -1 : (AHi - AOrigin) / G;
    };
    auto Cols = [&](Int64 ALo, Int64 AHi, Int64& AFirst, Int64& ALast) {
        Lines(FLatticeX0, FLatticeCols, ALo, AHi, AFirst, ALast);
    };
    auto Rows = [&](Int64 ALo, Int64 AHi, Int64& AFirst, Int64& ALast) {
        Lines(FLatticeY0, FLatticeRows, ALo, AHi, AFirst, ALast);
    };
    auto In = [](Int64 Lo, Int64 Hi, Int64 V) { return Lo <= V && V <= Hi; };
    // The nodes found are marked in a bit per lattice point, so that they come out in node order
    // without sorting; a column's run of rows is marked a word at a time.
    const Int64 NRows = FLatticeRows;
    // Point (C, R) has bit C * NRows + R, so rising bits are node order. 5 columns of 30 rows need
    // 150 bits, (150 + 63) / 64 = 3 words.
    const size_t Words = size_t((FLatticeCols * NRows + 63) / 64);
    // The marks are kept between searches and only grow. They must be all zero on entry, which the
    // clearing pass further down ensures.
    if (FNodeMarks.size() < Words)
        FNodeMarks.resize(Words, 0);
    // The range of words touched, so that the passes skip the rest of a large lattice. With
    // nothing marked it stays inverted and they do nothing.
    Int64 FirstWord = Int64(Words), LastWord = -1;
    auto Mark = [&](Int64 AFrom, Int64 ATo) {
        if (AFrom > ATo)
            return;
        const Int64 W0 = AFrom >> 6, W1 = ATo >> 6;
        FirstWord = std::min(FirstWord, W0);
        LastWord = std::max(LastWord, W1);
        for (Int64 W = W0; W <= W1; ++W) {
            // The first and last word are masked, those between are filled. Bits 60 to 70 set 60
            // to 63 in word 0 and 0 to 6 in word 1. B1 == 63 is handled apart because shifting a
            // 64-bit value by 64 is undefined.
            const int B0 = W == W0 ? int(AFrom & 63) : 0, B1 = W == W1 ? int(ATo & 63) : 63;
            const uint64_t Bits = (B1 == 63 ? ~uint64_t(0) : (uint64_t(1) << (B1 + 1)) - 1) &
                                  ~((uint64_t(1) << B0) - 1);
            FNodeMarks[size_t(W)] |= Bits;
        }
    };
    auto Offer = [&](Int64 C, Int64 R) { Mark(C * NRows + R, C * NRows + R); };
    Int64 ALo, AHi, BLo, BHi, C0, C1, R0, R1, L1, H1, L2, H2;

    // Horizontal-first from both ends.
    AStart.OwnRowRun(ALo, AHi);
    AEnd.OwnRowRun(BLo, BHi);
    Cols(std::max(ALo, BLo), std::min(AHi, BHi), C0, C1);
    for (Int64 C = C0; C <= C1; ++C) {
        AStart.ColumnRun(ColOf[size_t(C)], L1, H1);
        AEnd.ColumnRun(ColOf[size_t(C)], L2, H2);
        Rows(std::max(L1, L2), std::min(H1, H2), R0, R1);
        Mark(C * NRows + R0, C * NRows + R1);
    }
    // Vertical-first from both ends.
    AStart.OwnColumnRun(ALo, AHi);
    AEnd.OwnColumnRun(BLo, BHi);
    Rows(std::max(ALo, BLo), std::min(AHi, BHi), R0, R1);
    // Neighbours in a row lie NRows bits apart, so they are marked one by one; only the rows of
    // one column form a run of bits.
    for (Int64 R = R0; R <= R1; ++R) {
        AStart.RowRun(RowOf[size_t(R)], L1, H1);
        AEnd.RowRun(RowOf[size_t(R)], L2, H2);
        Cols(std::max(L1, L2), std::min(H1, H2), C0, C1);
        for (Int64 C = C0; C <= C1; ++C)
            Offer(C, R);
    }
    // Horizontal-first from one end, vertical-first from the other: X in the first end's row
    // run, Y in its column run there, Y in the other end's column run, X in that row's run.
    auto Mixed = [&](const TReach& AH, const TReach& AV) {
        Int64 XLo, XHi, YLo, YHi;
        AH.OwnRowRun(XLo, XHi);
        AV.OwnColumnRun(YLo, YHi);
        Int64 CA, CB, RA, RB;
        Cols(XLo, XHi, CA, CB);
        Rows(YLo, YHi, RA, RB);
        // Walked along columns or along rows; without offering, the count of points tried.
        auto Walk = [&](bool AByColumns, bool AOffer) {
            // Counting takes one step per line, since the number of points follows from the run
            // limits without visiting them.
            Int64 Tried = 0;
            const Int64 First = AByColumns ? CA : RA, Last = AByColumns ? CB : RB;
            for (Int64 I = First; I <= Last; ++I) {
                Int64 Lo, Hi, From, To;
                if (AByColumns) {
                    AH.ColumnRun(ColOf[size_t(I)], L1, H1);
                    Rows(std::max(L1, YLo), std::min(H1, YHi), From, To);
                } else {
                    AV.RowRun(RowOf[size_t(I)], L1, H1);
                    Cols(std::max(L1, XLo), std::min(H1, XHi), From, To);
                }
                Tried += std::max<Int64>(0, To - From + 1);
                if (!AOffer)
                    continue;
                const Int64 Here = AByColumns ? FLatticeX0 + I * G : FLatticeY0 + I * G;
                // The walk has met three of the four conditions by its limits. What is left is
                // whether the run of the crossing line contains the line being walked.
                for (Int64 K = From; K <= To; ++K) {
                    if (AByColumns)
                        AV.RowRun(RowOf[size_t(K)], Lo, Hi);
                    else
                        AH.ColumnRun(ColOf[size_t(K)], Lo, Hi);
                    if (In(Lo, Hi, Here))
                        AByColumns ? Offer(I, K) : Offer(K, I);
                }
            }
            return Tried;
        };
        // Both directions find the same points, so the one with fewer points to try is used; equal
        // counts go by columns.
        const bool ByColumns = Walk(true, false) <= Walk(false, false);
        Walk(ByColumns, true);
    };
    Mixed(AStart, AEnd);
    Mixed(AEnd, AStart);

    // The exact tests decide, in node order: a first pass finds the first candidate, the best
    // length and how many share it, the second collects those ties (kept apart, so that no tie
    // list grows and is dropped on the way).
    const TJustPoints S{FStartX, FStartY}, E{FEndX, FEndY};
    auto Each = [&](bool AClear, auto&& AVisit) {
        for (Int64 W = FirstWord; W <= LastWord; ++W) {
            uint64_t Bits = FNodeMarks[size_t(W)];
            if (AClear)
                FNodeMarks[size_t(W)] = 0;
            // Bits &= Bits - 1 removes the lowest set bit that countr_zero has just named, so bits
            // come in rising order. With NRows = 30, K = 65 is column 2, row 5.
            for (; Bits != 0; Bits &= Bits - 1) {
                const Int64 K = W * 64 + std::countr_zero(Bits);
                const Int64 C = K / NRows, R = K % NRows;
                // The runs ignore obstacles that segments may cross, while FCovered counts every
                // obstacle. A marked point can therefore lie on a crossable line and is no node.
                if (!LatticeFree(C, R))
                    continue;
                AVisit(TNode{Integer(FLatticeX0 + C * G), Integer(FLatticeY0 + R * G),
                             ColOf[size_t(C)], RowOf[size_t(R)]});
            }
        }
    };
    // A null AOut only asks whether both ends reach the node, which spares building candidates
    // that are merely counted.
    auto Candidate = [&](const TNode& N, TRouteCandidate* AOut) {
        bool H, V, HE, VE;
        AStart.Test(N, H, V);
        if (!H && !V)
            return false;
        AEnd.Test(N, HE, VE);
        if (!HE && !VE)
            return false;
        if (AOut)
            *AOut = MakeCandidate({S,
                                   Bend(AStart.Candidate(N, H, V)),
                                   {N.X, N.Y},
                                   Bend(AEnd.Candidate(N, HE, VE)),
                                   E});
        return true;
    };
    // A single bend lies on a corner of the rectangle between its two points and adds no length,
    // so this equals ThisLength of the finished candidate.
    auto Length = [&](const TNode& N) {
        return Manhattan(S.X, S.Y, N.X, N.Y) + Manhattan(N.X, N.Y, E.X, E.Y);
    };
    bool HasFirst = false;
    TRouteCandidate First;
    Int64 Best = RouteLengthBound;
    size_t TieCount = 0;
    Each(false, [&](const TNode& N) {
        const Int64 L = Length(N);
        // The cheap length test comes first, but only once a first candidate exists, because that
        // one is needed whatever its length.
        if (HasFirst && L > Best)
            return;
        if (!Candidate(N, HasFirst ? nullptr : &First))
            return;
        HasFirst = true;
        if (L < Best) {
            Best = L;
            TieCount = 1;
        } else if (L == Best) {
            ++TieCount;
        }
    });
    std::vector<TRouteCandidate> Ties;
    Ties.reserve(TieCount);
    // Runs even when there are no ties, because it also sets the marks back to zero for the next
    // search.
    Each(true, [&](const TNode& N) {
        TRouteCandidate C;
        if (TieCount > 0 && Length(N) == Best && Candidate(N, &C))
            Ties.push_back(C);
    });
    if (!Ties.empty())
        ChooseCandidate(Ties, 5);
    else if (HasFirst)
        TakeCandidate(First);
}

// Replaces the whole path, the start included, since P[0] of a candidate is the start. The number
// of points becomes the shape.
void TRouteGrid::TakeCandidate(const TRouteCandidate& C)
{
    FLastShape = C.Count;
    FPathText.clear();
    for (int I = 0; I < C.Count; ++I)
        FPathText.push_back({C.P[I].X, C.P[I].Y});
    FRouteFound = true;
}

// Picks one of several equally long routes so that it runs near the middle of the possible
// positions. ATies must not be empty and must be in generation order, as neighbouring entries are
// compared.
void TRouteGrid::ChooseCandidate(const std::vector<TRouteCandidate>& ATies, int AShape)
{
    const Int64 G = FGridStep;
    size_t Index = 0;
    if (AShape == 4) {
        // The position of the middle leg: its X when it is vertical, its Y when it is horizontal.
        auto Key = [](const TRouteCandidate& C) {
            return C.P[1].X == C.P[2].X ? C.P[1].X : C.P[1].Y;
        };
        size_t BestStart = 0, BestLen = 0, RunStart = 0, RunLen = 0;
        for (size_t I = 0; I < ATies.size(); ++I) {
            if (I > 0 && Int64(Key(ATies[I])) == Int64(Key(ATies[I - 1])) + G) {
                ++RunLen;
            } else {
                RunStart = I;
                RunLen = 1;
            }
            // Only a longer run replaces the best, so the first of equal runs wins. With G = 2500,
            // keys 0, 2500, 5000, 12500 have a longest run of 3 from index 0, and 0 + 3 / 2 = 1
            // picks the route at 2500.
            if (RunLen > BestLen) {
                BestLen = RunLen;
                BestStart = RunStart;
            }
        }
        Index = BestStart + BestLen / 2;
    } else if (AShape == 5) {
        // The first leg of the first tie decides which coordinate of the first bend is compared
        // for all ties.
        const bool Vertical = ATies.front().P[0].X == ATies.front().P[1].X;
        auto Key = [Vertical](const TRouteCandidate& C) {
            return Int64(Vertical ? C.P[1].Y : C.P[1].X);
        };
        // The keys sorted once: A climbs while some tie has key A.
        std::vector<Int64> Keys;
        Keys.reserve(ATies.size());
        for (const TRouteCandidate& C : ATies)
            Keys.push_back(Key(C));
        std::sort(Keys.begin(), Keys.end());
        // With G = 2500 and keys 0, 2500, 5000, 12500, A climbs from 2500 to 7500, where no tie
        // has that key. The ties up to 7500 are kept, and the middle of those three is the one at
        // 2500.
        Int64 A = Keys.front() + G;
        while (std::binary_search(Keys.begin(), Keys.end(), A))
            A += G;
        std::vector<size_t> Kept;
        for (size_t I = 0; I < ATies.size(); ++I)
            if (Key(ATies[I]) <= A)
                Kept.push_back(I);
        // Kept holds at least the tie with the smallest key, which is below A, so the middle index
        // is valid.
        Index = Kept[size_t(MiddleIndex(Kept.size()))];
    } else {
        Index = size_t(MiddleIndex(ATies.size()));
    }
    TakeCandidate(ATies[Index]);
}

// Joins a start candidate straight to the end. It reads FStartCandidates only, so it works with
// the full list as well as with the filtered one from TryLatticeEndsOnly.
void TRouteGrid::TryFourPointRoute()
{
    const TJustPoints S{FStartX, FStartY}, E{FEndX, FEndY};
    TChooser Chooser;
    for (const TGridPositionThre& C : FStartCandidates) {
        // The last leg must be parallel to an axis, so the candidate has to share its X or Y with
        // the end.
        if (C.Y != FEndY && C.X != FEndX)
            continue;
        if (!SegmentIsFree(C.X, C.Y, FEndX, FEndY))
            continue;
        const TRouteCandidate R = MakeCandidate({S, Bend(C), {C.X, C.Y}, E});
        // Without PickShortest the first match in node order is final; the other shapes follow the
        // same rule.
        if (!FOptions.PickShortest) {
            TakeCandidate(R);
            return;
        }
        Chooser.Add(R);
    }
    Finish(
        Chooser, [this](const auto& T) { ChooseCandidate(T, 4); },
        [this](const auto& C) { TakeCandidate(C); });
}

// Looks for nodes in both candidate lists. Both connections were tested when the lists were made,
// so no segment test is needed here.
void TRouteGrid::TryFivePointRoute()
{
    const TJustPoints S{FStartX, FStartY}, E{FEndX, FEndY};
    std::unordered_map<Int64, int> EndAt;
    EndAt.reserve(FEndCandidates.size());
    // try_emplace keeps the first entry when a point occurs twice in the list.
    for (size_t I = 0; I < FEndCandidates.size(); ++I)
        EndAt.try_emplace(PointKey(FEndCandidates[I].X, FEndCandidates[I].Y), int(I));
    TChooser Chooser;
    for (const TGridPositionThre& SC : FStartCandidates) {
        const auto It = EndAt.find(PointKey(SC.X, SC.Y));
        if (It == EndAt.end())
            continue;
        const TGridPositionThre& EC = FEndCandidates[size_t(It->second)];
        const TRouteCandidate R = MakeCandidate({S, Bend(SC), {SC.X, SC.Y}, Bend(EC), E});
        if (!FOptions.PickShortest) {
            TakeCandidate(R);
            return;
        }
        Chooser.Add(R);
    }
    Finish(
        Chooser, [this](const auto& T) { ChooseCandidate(T, 5); },
        [this](const auto& C) { TakeCandidate(C); });
}

// Joins a start candidate and an end candidate by one straight segment, so only pairs that share X
// or Y are looked at.
void TRouteGrid::TrySixPointRoute()
{
    const TJustPoints S{FStartX, FStartY}, E{FEndX, FEndY};
    std::unordered_map<Integer, std::vector<int>> ByX, ByY;
    for (size_t I = 0; I < FEndCandidates.size(); ++I) {
        ByX[FEndCandidates[I].X].push_back(int(I));
        ByY[FEndCandidates[I].Y].push_back(int(I));
    }
    // A lasting empty vector that the references below can bind to when no end candidate is in
    // line.
    static const std::vector<int> None;
    TChooser Chooser;
    std::vector<int> Pairs;
    for (size_t I = 0; I < FStartCandidates.size(); ++I) {
        const TGridPositionThre& SC = FStartCandidates[I];
        const auto [SCol, SRow] = FStartLines[I];
        const auto IX = ByX.find(SC.X), IY = ByY.find(SC.Y);
        const std::vector<int>& LX = IX == ByX.end() ? None : IX->second;
        const std::vector<int>& LY = IY == ByY.end() ? None : IY->second;
        Pairs.clear();
        // Both lists rise because indexes were added in order, as set_union requires. {1, 4} and
        // {2, 4} give {1, 2, 4}: a pair that agrees in both X and Y is tried once, and the order
        // stays that of the end candidates.
        std::set_union(LX.begin(), LX.end(), LY.begin(), LY.end(), std::back_inserter(Pairs));
        const Int64 Head = Manhattan(S.X, S.Y, SC.X, SC.Y);
        for (int K : Pairs) {
            const TGridPositionThre& EC = FEndCandidates[size_t(K)];
            const Int64 Length =
                Head + Manhattan(SC.X, SC.Y, EC.X, EC.Y) + Manhattan(EC.X, EC.Y, E.X, E.Y);
            // Comparing lengths costs less than the segment test, so pairs that can no longer
            // change the choice are dropped first.
            if (!Chooser.Matters(Length))
                continue;
            if (!FIndexed->SegmentFreeFrom(SCol, SRow, SC.X, SC.Y, EC.X, EC.Y))
                continue;
            const TRouteCandidate R =
                MakeCandidate({S, Bend(SC), {SC.X, SC.Y}, {EC.X, EC.Y}, Bend(EC), E});
            if (!FOptions.PickShortest) {
                TakeCandidate(R);
                return;
            }
            Chooser.Add(R);
        }
    }
    Finish(
        Chooser, [this](const auto& T) { ChooseCandidate(T, 6); },
        [this](const auto& C) { TakeCandidate(C); });
}

// The last shape: a start candidate and an end candidate joined with one bend between them. The
// end candidates form the outer loop, so ties are in their order first and in start order second.
void TRouteGrid::TrySevenPointRoute()
{
    const TJustPoints S{FStartX, FStartY}, E{FEndX, FEndY};
    const TSegmentIndex& Ix = *FIndexed;
    // The start candidates by index cell, so that the nodes one bend away from an end candidate
    // can be looked up instead of tried one by one (an enclosed end has few of them).
    const Int64 Cells = Int64(Ix.ColumnCount()) * Ix.RowCount();
    std::vector<int> StartAt;
    // The table has one cell per crossing of index lines, hence the limit: 2000 by 2000 lines fit,
    // 3000 by 2000 do not. An empty table makes the loop below test every start candidate.
    if (Ix.RunsExact() && Cells <= 5000000) {
        StartAt.assign(size_t(Cells), -1);
        for (size_t I = 0; I < FStartCandidates.size(); ++I) {
            const auto [C, R] = FStartLines[I];
            int& Cell = StartAt[size_t(Int64(C) * Ix.RowCount() + R)];
            if (C < 0 || R < 0 || Cell >= 0) { // a node off the lines, or twice: one by one
                StartAt.clear();
                break;
            }
            Cell = int(I);
        }
    }
    TChooser Chooser;
    std::vector<std::pair<int, bool>> Near; // start candidate, reached vertical-first from the end
    // Returns true only when the route has been taken and the search must stop. The middle bend
    // adds no length, so the length is known before the candidate is built.
    auto Offer = [&](const TGridPositionThre& SC, const TGridPositionThre& EC, bool AVertical,
                     Int64 ATail) {
        const Int64 Length =
            Manhattan(S.X, S.Y, SC.X, SC.Y) + Manhattan(SC.X, SC.Y, EC.X, EC.Y) + ATail;
        if (!Chooser.Matters(Length))
            return false;
        // AVertical means that the leg touching the end candidate is vertical. For SC (0, 0) and
        // EC (5000, 3000) the bend is (5000, 0), otherwise (0, 3000).
        const TJustPoints Mid = AVertical ? TJustPoints{EC.X, SC.Y} : TJustPoints{SC.X, EC.Y};
        const TRouteCandidate R =
            MakeCandidate({S, Bend(SC), {SC.X, SC.Y}, Mid, {EC.X, EC.Y}, Bend(EC), E});
        if (!FOptions.PickShortest) {
            TakeCandidate(R);
            return true;
        }
        Chooser.Add(R);
        return false;
    };
    for (size_t K = 0; K < FEndCandidates.size(); ++K) {
        const TGridPositionThre& EC = FEndCandidates[K];
        const auto [ECol, ERow] = FEndLines[K];
        const Int64 Tail = Manhattan(EC.X, EC.Y, E.X, E.Y);
        // No path through this end candidate can be shorter than the direct distance from the
        // start plus the tail. If that is already too long, all start candidates are skipped at
        // once.
        if (!Chooser.Matters(Tail + Manhattan(S.X, S.Y, EC.X, EC.Y)))
            continue;
        if (StartAt.empty() || !NodesOneBendAway(EC.X, EC.Y, StartAt, Near)) {
            for (size_t I = 0; I < FStartCandidates.size(); ++I) {
                const TGridPositionThre& SC = FStartCandidates[I];
                const auto [SCol, SRow] = FStartLines[I];
                bool Vertical;
                // The vertical form is tried first, the preference that NodesOneBendAway keeps
                // too, so both ways give the same bend for a pair.
                if (Ix.SegmentFreeFrom(SCol, SRow, SC.X, SC.Y, EC.X, SC.Y) &&
                    Ix.SegmentFreeFrom(ECol, SRow, EC.X, SC.Y, EC.X, EC.Y))
                    Vertical = true;
                else if (Ix.SegmentFreeFrom(SCol, SRow, SC.X, SC.Y, SC.X, EC.Y) &&
                         Ix.SegmentFreeFrom(SCol, ERow, SC.X, EC.Y, EC.X, EC.Y))
                    Vertical = false;
                else
                    continue;
                if (Offer(SC, EC, Vertical, Tail))
                    return;
            }
            continue;
        }
        for (const auto& [I, Vertical] : Near)
            if (Offer(FStartCandidates[size_t(I)], EC, Vertical, Tail))
                return;
    }
    Finish(
        Chooser, [this](const auto& T) { ChooseCandidate(T, 7); },
        [this](const auto& C) { TakeCandidate(C); });
}

// Finds the start candidates one bend away from (X, Y) by reading table cells along the free runs.
// False means that the lookup was not done and the caller must test pair by pair; true with an
// empty ANear means that there are none. The point must lie on index lines, and the runs must be
// exact.
bool TRouteGrid::NodesOneBendAway(Integer X, Integer Y, const std::vector<int>& AStartAt,
                                  std::vector<std::pair<int, bool>>& ANear) const
{
    const TSegmentIndex& Ix = *FIndexed;
    const int CE = Ix.ColumnOf(X), RE = Ix.RowOf(Y), Rows = Ix.RowCount();
    ANear.clear();
    // Vertical first: along the end's column, then along a row (or staying in the column).
    int R0, R1;
    Ix.RowsInColumnRun(CE, Y, R0, R1);
    struct TSpan {
        int Line, First, Last;
    };
    std::vector<TSpan> RowSpans, ColumnSpans;
    Int64 Count = 0;
    for (int R = R0; R < R1; ++R) {
        RowSpans.push_back({R, 0, 0});
        Ix.ColumnsInRowRun(R, X, RowSpans.back().First, RowSpans.back().Last);
        // The extra one is the cell in the point's own column, which is looked up even when the
        // row is blocked there.
        Count += RowSpans.back().Last - RowSpans.back().First + 1;
    }
    // Horizontal first: along the end's row (or the point itself), then along a column.
    int C0, C1;
    Ix.ColumnsInRowRun(RE, X, C0, C1);
    auto AddColumn = [&](int C) {
        ColumnSpans.push_back({C, 0, 0});
        Ix.RowsInColumnRun(C, Y, ColumnSpans.back().First, ColumnSpans.back().Last);
        Count += ColumnSpans.back().Last - ColumnSpans.back().First;
    };
    // The own column is left out here because it needs no horizontal leg and depends on another
    // condition, tested next.
    for (int C = C0; C < C1; ++C)
        if (C != CE)
            AddColumn(C);
    if (R0 < R1) // the end itself is free in its column
        AddColumn(CE);
    // Looking cells up pays only while there are fewer cells than candidates.
    if (Count > Int64(FStartCandidates.size()))
        return false;
    for (const TSpan& Span : RowSpans) {
        auto Take = [&](int C) {
            const int I = AStartAt[size_t(Int64(C) * Rows + Span.Line)];
            if (I >= 0)
                ANear.push_back({I, true});
        };
        for (int C = Span.First; C < Span.Last; ++C)
            if (C != CE)
                Take(C);
        // Reached by staying in the column. The loop above skips it so that it is taken once.
        Take(CE);
    }
    for (const TSpan& Span : ColumnSpans)
        for (int R = Span.First; R < Span.Last; ++R) {
            const int I = AStartAt[size_t(Int64(Span.Line) * Rows + R)];
            if (I >= 0)
                ANear.push_back({I, false});
        }
    // Generation order is the start candidates' order; vertical first wins when both hold.
    std::sort(ANear.begin(), ANear.end(), [](const auto& A, const auto& B) {
        // Places a vertical entry before a horizontal one of the same candidate, and unique then
        // keeps the first: {4, false}, {4, true}, {2, false} ends as {2, false}, {4, true}.
        return A.first != B.first ? A.first < B.first : A.second > B.second;
    });
    ANear.erase(std::unique(ANear.begin(), ANear.end(),
                            [](const auto& A, const auto& B) { return A.first == B.first; }),
                ANear.end());
    return true;
}

// Turns the found path into its final form and leaves two versions: FPathText, which FindRoutePath
// returns, and FPathPoints, which is reduced further. The points added for shortcuts and stubs
// must be in place before the cleaning, as they often continue a straight run.
void TRouteGrid::FinishPathText()
{
    // Treatment 9 discards the searched path after its first point and goes on through the
    // shortcut corner to the shortcut end.
    if (FStartTreatment == 9) {
        FPathText.resize(std::min<size_t>(FPathText.size(), 1));
        FPathText.push_back({FShortcutCornerX, FShortcutCornerY});
        FPathText.push_back({FShortcutEndX, FShortcutEndY});
    }
    if (FStartTreatment == 10 && FEndTreatment == 10)
        FPathText.push_back({FOrigEndX, FOrigEndY});
    // With a direction the search ran from the stub's tip, so the caller's own point has to be put
    // back in front; the end is handled alike.
    if (FOptions.StartDirection != 0)
        FPathText.insert(FPathText.begin(), {FOrigStartX, FOrigStartY});
    if (FOptions.EndDirection != 0)
        FPathText.push_back({FOrigEndX, FOrigEndY});
    FPathPoints = FPathText;
    // Tray paths clear this flag and leave with both versions equal and uncleaned.
    if (!FCleanPathText)
        return;

    // Repeated points.
    TPath Kept;
    for (const TPathPoint& P : FPathPoints)
        if (Kept.empty() || !(Kept.back() == P))
            Kept.push_back(P);
    // Straight runs: the third point of a run removes the second.
    std::vector<bool> Drop(Kept.size(), false);
    Integer PX = -1, PY = -1, RX = 1, RY = 1;
    for (size_t I = 0; I < Kept.size(); ++I) {
        // RX and RY count how many points in a row share X or Y. Only a count of exactly 3 drops a
        // point: with equal X and Y of 0, 1000, 2000, 3000 the point at 1000 goes and 2000 stays
        // in FPathText, while the sweep below removes it from FPathPoints as well.
        RX = Kept[I].X == PX ? RX + 1 : 1;
        RY = Kept[I].Y == PY ? RY + 1 : 1;
        if ((RX == 3 || RY == 3) && I > 0)
            Drop[I - 1] = true;
        PX = Kept[I].X;
        PY = Kept[I].Y;
    }
    FPathText.clear();
    for (size_t I = 0; I < Kept.size(); ++I)
        if (!Drop[I])
            FPathText.push_back(Kept[I]);
    // The last sweep, on the positions alone, until no straight-run middle is left.
    FPathPoints = FPathText;
    // Starts over after each removal, because that makes new neighbours and the positions have
    // shifted. Paths of fewer than three points pass unchanged.
    for (bool Again = true; Again;) {
        Again = false;
        for (size_t I = 1; I + 1 < FPathPoints.size(); ++I) {
            const TPathPoint &A = FPathPoints[I - 1], &B = FPathPoints[I], &C = FPathPoints[I + 1];
            if ((A.X == B.X && B.X == C.X) || (A.Y == B.Y && B.Y == C.Y)) {
                FPathPoints.erase(FPathPoints.begin() + Int64(I));
                Again = true;
                break;
            }
        }
    }
}

// The answer when no route exists: empty, or the two given points when FallbackTwoPoint is set. It
// uses the caller's coordinates, not the ends that stubs and nudging may have moved.
TReturnArray TRouteGrid::FallbackResult(Integer X1, Integer Y1, Integer Z1, Integer X2, Integer Y2,
                                        Integer Z2) const
{
    if (!FOptions.FallbackTwoPoint)
        return {};
    TReturnArray R{{X1, Y1, Z1}, {X2, Y2, Z2}};
    if (FOptions.AppendLength) {
        // The length of this line, not whatever an earlier search left behind.
        const Int64 L = Manhattan(X1, Y1, X2, Y2) + std::abs(Int64(Z2) - Z1);
        // The length follows as an extra entry with the same value in all three coordinates, as in
        // a normal result. From (0, 0, 0) to (3000, 4000, 500) it is 7500. Callers that set
        // AppendLength must not treat the last entry as a point.
        R.push_back({Clamp32(L), Clamp32(L), Clamp32(L)});
    }
    return R;
}

// The result lists the path points at Z 0, with an extra point at each end for the heights if Z1
// or Z2 is set and the length last if asked for. Members of an earlier search are reset first, so
// the object can be used again. AObstacles is copied and stays unchanged.
TReturnArray TRouteGrid::FindRoutePath(const DimensionArray& AObstacles, Integer X1, Integer Y1,
                                       Integer Z1, Integer X2, Integer Y2, Integer Z2,
                                       const TRouteOptions& AOptions)
{
    FOptions = AOptions;
    FStartX = FOrigStartX = X1;
    FStartY = FOrigStartY = Y1;
    FEndX = FOrigEndX = X2;
    FEndY = FOrigEndY = Y2;
    FRouteFound = false;
    FTrayMode = false;
    FLastShape = 0;
    FShapesTried = 0;
    FPathText.clear();
    FPathPoints.clear();
    FGridNodes.clear();
    FStartCandidates.clear();
    FEndCandidates.clear();
    // The step is a divisor in every lattice formula, so zero or less cannot be searched.
    if (AOptions.GridStep <= 0)
        return FallbackResult(X1, Y1, Z1, X2, Y2, Z2);

    DimensionArray Copy = AObstacles;
    // Print lines are removed before the area is measured, so in a tray search they neither block
    // nor widen it.
    if (FOptions.UseTrays && !FTrayNodes.empty())
        Copy.erase(std::remove_if(Copy.begin(), Copy.end(),
                                  [](const TDimensionArray& D) { return D.IsPrintLine; }),
                   Copy.end());
    RemoveSignalObstaclesAtEnds(Copy);

    const Int64 M = FOptions.ObstacleMargin;
    FObstacleMargin = FOptions.ObstacleMargin;
    FGridStep = FOptions.GridStep;
    FAreaMinX = std::min(X1, X2);
    FAreaMaxX = std::max(X1, X2);
    FAreaMinY = std::min(Y1, Y2);
    FAreaMaxY = std::max(Y1, Y2);
    FGridObstacles.clear();
    FCableTrays.clear();
    for (const TDimensionArray& D : Copy) {
        // Trays that are not in use are ignored altogether; they are no obstacles either.
        if (D.CableTray && !FOptions.UseTrays)
            continue;
        const TKvnRect& R = D.ThisRect;
        FAreaMinX = std::min(FAreaMinX, R.Left - M);
        FAreaMinY = std::min(FAreaMinY, R.Top - M);
        FAreaMaxX = std::max(FAreaMaxX, R.Right + M);
        FAreaMaxY = std::max(FAreaMaxY, R.Bottom + M);
        if (!D.CableTray) {
            TGridArray G;
            // With a margin of 1000 a rectangle from 5000 to 9000 blocks 4000 to 10000. The sums
            // are made in Int64 and clamped only when stored.
            G.PointLeft = Clamp32(R.Left - M);
            G.PointTop = Clamp32(R.Top - M);
            G.PointWidth = Clamp32(R.Right + M);
            G.PointBottom = Clamp32(R.Bottom + M);
            G.IsPrintLine = D.IsPrintLine;
            G.PrintLineDirection = D.IsPrintLine ? D.PrintLineDirection : 0;
            FGridObstacles.push_back(G);
        } else {
            TCableTray T;
            // Trays shrink instead of growing. Left 10000, right 50000 and a CableThick of 2000
            // give 11900 to 48100, which is 100 beyond the thickness on either side.
            T.PointLeft = Clamp32(Int64(R.Left) + D.CableThick - 100);
            T.PointTop = Clamp32(Int64(R.Top) + D.CableThick - 100);
            T.PointWidth = Clamp32(Int64(R.Right) - D.CableThick + 100);
            T.PointBottom = Clamp32(Int64(R.Bottom) - D.CableThick + 100);
            T.CableThick = D.CableThick;
            T.CableDirection = D.CableTrayDir;
            FCableTrays.push_back(T);
        }
    }

    // Stubs: the route leaves (enters) an end in its direction; a blocker keeps it from running
    // back along the stub.
    auto Stub = [this](Integer& X, Integer& Y, Byte ADir, Integer ALength) {
        // Direction 0 leaves the end where it is and adds no blocker.
        if (ADir == 0)
            return;
        const Integer OX = X, OY = Y;
        switch (ADir) {
        case 1:
            Y = Clamp32(Int64(Y) - ALength);
            break;
        case 2:
            Y = Clamp32(Int64(Y) + ALength);
            break;
        case 3:
            X = Clamp32(Int64(X) - ALength);
            break;
        case 4:
            X = Clamp32(Int64(X) + ALength);
            break;
        default:
            break;
        }
        TGridArray G;
        // The blocker is a line along the stub that stops 1000 short at both ends, so neither the
        // caller's point nor the new tip lies on it. From (0, 0) in direction 2 with length 5000
        // the tip is (0, 5000) and the blocker runs from 1000 to 4000. A length of 1500 gives 1000
        // to 500, an inverted blocker that contains no point.
        if (X == OX) {
            G.PointLeft = G.PointWidth = X;
            G.PointTop = Clamp32(Int64(std::min(Y, OY)) + 1000);
            G.PointBottom = Clamp32(Int64(std::max(Y, OY)) - 1000);
        } else {
            G.PointTop = G.PointBottom = Y;
            G.PointLeft = Clamp32(Int64(std::min(X, OX)) + 1000);
            G.PointWidth = Clamp32(Int64(std::max(X, OX)) - 1000);
        }
        FGridObstacles.push_back(G);
    };
    Stub(FStartX, FStartY, FOptions.StartDirection, FOptions.StartStubLength);
    Stub(FEndX, FEndY, FOptions.EndDirection, FOptions.EndStubLength);

    FStartTreatment = FEndTreatment = 0;
    FCleanPathText = true;
    // Comes after the stubs so that the tips are tested against every obstacle, and before the
    // path and the lattice take over the start.
    MoveEndsOutOfObstacles();
    FPathText.assign(1, {FStartX, FStartY});
    // Replaces the lower Y limit gathered above, and reads it from the first obstacle left in the
    // copy. A value of 10000 gives 12500, and with a step of 2500 the first lattice row is then at
    // 10000.
    if (!Copy.empty() && Copy.front().ReleBoundSet && Copy.front().ReleLowestY >= 0)
        FAreaMinY = Int64(Copy.front().ReleLowestY) + 2500;

    if (!FIndexed) {
        FIndexed = std::make_unique<TSegmentIndex>();
        FScanned = std::make_unique<TSegmentIndex>();
    }
    if (!BuildGridNodes() || FGridNodes.empty())
        return FallbackResult(X1, Y1, Z1, X2, Y2, Z2);
    // FTrayMode was cleared above, so it is set here only if TrayChecks turned it on. Otherwise
    // the tray nodes serve as ordinary nodes for the shape search, which needs FIndexed.
    const bool TraySearch = FOptions.UseTrays && FTrayMode && !FTrayNodes.empty();
    if (!TraySearch)
        BuildSegmentIndex(*FIndexed, true);

    if (TraySearch) {
        FTrayPath.clear();
        FindTrayPath(FStartX, FStartY, FEndX, FEndY);
        if (FTrayPath.empty())
            return FallbackResult(X1, Y1, Z1, X2, Y2, Z2);
        for (size_t I = 0; I < FTrayPath.size(); ++I)
            if (FTrayPath[I] == TPathPoint{FStartX, FStartY})
                FTrayPathCorner[I] = true;
        for (size_t I = 0; I < FTrayPath.size(); ++I)
            if (FTrayPath[I] == TPathPoint{FEndX, FEndY})
                FTrayPathCorner[I] = true;
        KeepTrayCorners(FStartX, FStartY, FEndX, FEndY);
        for (const TPathPoint& P : FTrayPath)
            FPathText.push_back(P);
        FPathText.push_back({FEndX, FEndY});
        // Keeps FinishPathText from removing points of the tray path.
        FCleanPathText = false;
        FRouteFound = true;
    } else if (FLatticeCols > 0 && !FRouteFound && TryLatticeEndsOnly()) {
        // three or four points, found without the node list
    } else {
        // Shapes the lattice tried without its node list failed already.
        MaterializeLattice();
        // Each shape runs only if the ones with fewer points failed. Candidates are collected
        // afresh even after TryLatticeEndsOnly, because six and seven points need the complete
        // lists.
        CollectCandidates(FStartX, FStartY, true);
        if (!FRouteFound && FShapesTried < 4)
            TryFourPointRoute();
        // The end's list is first needed for five points, so a three- or four-point route saves
        // making it.
        if (!FRouteFound)
            CollectCandidates(FEndX, FEndY, false);
        if (!FRouteFound && FShapesTried < 5)
            TryFivePointRoute();
        if (!FRouteFound)
            TrySixPointRoute();
        if (!FRouteFound)
            TrySevenPointRoute();
    }
    if (!FRouteFound)
        return FallbackResult(X1, Y1, Z1, X2, Y2, Z2);
    if (FStartTreatment == 9)
        FLastShape = 2;
    else if (TraySearch)
        FLastShape = 1;

    FinishPathText();
    if (FOptions.UseTrays)
        RemovePathLoop();
    // Added after the cleaning, so these points are not merged into a straight run and do not
    // appear in FPathPoints.
    if (FMovedStartX != 0 || FMovedStartY != 0)
        FPathText.insert(FPathText.begin(), {FMovedStartX, FMovedStartY});
    if (FMovedEndX != 0 || FMovedEndY != 0)
        FPathText.push_back({FMovedEndX, FMovedEndY});
    Int64 Length = 0;
    if (FOptions.AppendLength) {
        for (size_t I = 1; I < FPathText.size(); ++I)
            Length +=
                Manhattan(FPathText[I - 1].X, FPathText[I - 1].Y, FPathText[I].X, FPathText[I].Y);
        // The route itself runs at height 0, so both heights are legs of their own: Z1 = 500 and
        // Z2 = 300 add 800. The fallback line goes directly and counts the difference of the
        // heights instead.
        if (Z1 != 0 || Z2 != 0)
            Length += Int64(Z1) + Z2;
    }

    TReturnArray Result;
    Result.reserve(FPathText.size() + 3);
    // One height is enough to add both points. The first and last positions then occur twice, once
    // at their height and once at 0, which draws the vertical legs.
    const bool WithZ = (Z1 != 0 || Z2 != 0) && !FPathText.empty();
    if (WithZ)
        Result.push_back({FPathText.front().X, FPathText.front().Y, Z1});
    for (const TPathPoint& P : FPathText)
        Result.push_back({P.X, P.Y, 0});
    if (WithZ)
        Result.push_back({FPathText.back().X, FPathText.back().Y, Z2});
    if (FOptions.AppendLength)
        Result.push_back({Clamp32(Length), Clamp32(Length), Clamp32(Length)});
    return Result;
}
