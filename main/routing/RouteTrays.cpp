/*
 * Moves the two ends of a route onto a network of tray nodes, searches that network for a path,
 * and tidies the result. TrayChecks comes at the start: it may replace the start and end
 * coordinates with those of nearby nodes, or settle on a direct two-leg route instead.
 * FindTrayPath needs both of its points on the network and leaves its result in FTrayPath, with a
 * parallel list of junction marks that KeepTrayCorners then uses to thin it. RemovePathLoop works
 * on separate state, FPathPoints and FPathText.
 */
#include "routing/RouteGrid.h"
#include "routing/RouteGridInternal.h"

#include <algorithm>
#include <unordered_set>

// A negative index means off the network, which is also the answer while no lookup is set, so
// callers test the sign before indexing FTrayNodes.
int TRouteGrid::TrayNodeIndex(Integer X, Integer Y) const
{
    return FTrayLookup ? FTrayLookup->Find(X, Y) : -1;
}

bool TRouteGrid::TrayNodeIsJunction(Integer X, Integer Y) const
{
    const int I = TrayNodeIndex(X, Y);
    return I >= 0 && FTrayNodes[size_t(I)].IsLineStartStopPoint;
}

void TRouteGrid::TrayChecks()
{
    if (!PointIsFree(FStartX, FStartY) || !PointIsFree(FEndX, FEndY)) {
        Diagnose(QStringLiteral("start and stop not in array"));
        return;
    }
    FTrayMode = true;
    // Must be zeroed before the snaps, because each one adds its distance to this field.
    FSnapDistance = 0;
    // Snapping overwrites the start and end fields, so the original coordinates are kept for the
    // shortcut.
    const Integer SX = FStartX, SY = FStartY, EX = FEndX, EY = FEndY;
    const bool VerticalFirst =
        SegmentIsFreeScan(SX, SY, SX, EY) && SegmentIsFreeScan(SX, EY, EX, EY);
    const bool HorizontalFirst =
        SegmentIsFreeScan(SX, SY, EX, SY) && SegmentIsFreeScan(EX, SY, EX, EY);
    // Length of the direct two-leg route: from (0,0) to (10,4) it is 14 whichever leg comes first.
    // Widening to Int64 keeps the subtraction from overflowing Integer.
    const double D = VerticalFirst || HorizontalFirst
                         ? double(std::abs(Int64(SX) - EX) + std::abs(Int64(SY) - EY))
                         : double(RouteLengthBound);
    const bool StartOffNetwork = TrayNodeIndex(FStartX, FStartY) < 0;
    if (StartOffNetwork)
        SnapEndToNearestNode(FStartX, FStartY, true);
    if (TrayNodeIndex(FEndX, FEndY) < 0)
        SnapEndToNearestNode(FEndX, FEndY, false);
    // A zero total, as when both ends were already on the network or no node could be reached, is
    // turned into the upper bound.
    if (FSnapDistance == 0)
        FSnapDistance = float(RouteLengthBound);
    if (!FOptions.AllowTrayShortcut || !StartOffNetwork || !(D < double(FSnapDistance)))
        return;
    FShortcutEndX = EX;
    FShortcutEndY = EY;
    // With no free two-leg route D equals RouteLengthBound, yet two snaps added together can
    // exceed that, so the comparison above does not rule this case out.
    if (!HorizontalFirst && !VerticalFirst)
        return;
    FStartTreatment = 9;
    FRouteFound = true;
    // Horizontal first wins when both orders are free: (0,0) to (10,4) turns at (10,0), otherwise
    // at (0,4).
    FShortcutCornerX = HorizontalFirst ? EX : SX;
    FShortcutCornerY = HorizontalFirst ? SY : EY;
    FTrayMode = false;
}

// Considers just the nodes reachable by one horizontal and one vertical free leg, in either order.
// If none qualifies, the end, the treatments and FSnapDistance stay as they were.
void TRouteGrid::SnapEndToNearestNode(Integer X, Integer Y, bool AStart)
{
    float Best = float(RouteLengthBound);
    int Chosen = -1;
    for (size_t K = 0; K < FGridNodes.size(); ++K) {
        const Integer XK = FGridNodes[K].X, YK = FGridNodes[K].Y;
        const bool Reach = (SegmentIsFreeScan(X, Y, X, YK) && SegmentIsFreeScan(X, YK, XK, YK)) ||
                           (SegmentIsFreeScan(X, Y, XK, Y) && SegmentIsFreeScan(XK, Y, XK, YK));
        if (!Reach)
            continue;
        const float D = VectorDistance(float(X), float(Y), 0, float(XK), float(YK), 0);
        // The strict comparison lets the earliest node win a tie.
        if (D < Best) {
            Best = D;
            Chosen = int(K);
        }
    }
    if (Best != float(RouteLengthBound))
        FSnapDistance += Best;
    if (Chosen < 0)
        return;
    (AStart ? FStartX : FEndX) = FGridNodes[size_t(Chosen)].X;
    (AStart ? FStartY : FEndY) = FGridNodes[size_t(Chosen)].Y;
    FStartTreatment = FEndTreatment = 10;
}

// Grows branches from the start node, one step per pass, and returns as soon as one places the end
// node. Equal start and end nodes give false, since the start is already in every branch. On
// failure both path lists are left empty.
bool TRouteGrid::FindTrayPath(Integer X1, Integer Y1, Integer X2, Integer Y2)
{
    FTrayPath.clear();
    FTrayPathCorner.clear();
    const bool HasStart = TrayNodeIndex(X1, Y1) >= 0, HasEnd = TrayNodeIndex(X2, Y2) >= 0;
    if (!HasStart || !HasEnd) {
        QString Text;
        if (!HasStart)
            Text += QStringLiteral("Start NOT Found\r\n");
        if (!HasEnd)
            Text += QStringLiteral("End NOT Found\r\n");
        Diagnose(Text);
        return false;
    }
    // Branches share their common beginnings: each entry links to the one before it. Network
    // positions are unique, so nodes go by index.
    const int StartNode = TrayNodeIndex(X1, Y1), EndNode = TrayNodeIndex(X2, Y2);
    struct TEntry {
        int Node;
        int Parent;
    };
    struct TBranch {
        int Tail;
        bool Done;
    };
    std::vector<TEntry> Entries{{StartNode, -1}};
    std::vector<TBranch> Branches{{0, false}};
    // Visited marks nodes that extended a branch, not those that began a fork. EverPlaced covers
    // both and spares InBranch the walk for nodes no branch holds.
    std::vector<char> Visited(FTrayNodes.size(), 0), EverPlaced(FTrayNodes.size(), 0);
    EverPlaced[size_t(StartNode)] = 1;
    auto InBranch = [&](int ATail, int ANode) {
        if (!EverPlaced[size_t(ANode)])
            return false;
        for (int E = ATail; E >= 0; E = Entries[size_t(E)].Parent)
            if (Entries[size_t(E)].Node == ANode)
                return true;
        return false;
    };
    auto Take = [&](int ATail) {
        for (int E = ATail; E >= 0; E = Entries[size_t(E)].Parent) {
            const TGridPosition& N = FTrayNodes[size_t(Entries[size_t(E)].Node)];
            FTrayPath.push_back({N.X, N.Y});
            // The start entry carries no junction mark; the caller marks both ends.
            FTrayPathCorner.push_back(E != 0 && N.IsLineStartStopPoint);
        }
        std::reverse(FTrayPath.begin(), FTrayPath.end());
        std::reverse(FTrayPathCorner.begin(), FTrayPathCorner.end());
        return true;
    };
    for (bool Active = true; Active;) {
        Active = false;
        // Forks added during this pass wait for the next one, so no branch gets ahead by more than
        // a step.
        const size_t Count = Branches.size();
        for (size_t I = 0; I < Count; ++I) {
            if (Branches[I].Done)
                continue;
            Active = true;
            bool Grown = false;
            const int Last = Entries[size_t(Branches[I].Tail)].Node;
            for (int P : FTrayNeighbourNodes[size_t(Last)]) {
                if (P < 0)
                    continue;
                int NewEntry;
                // The first usable neighbour extends the branch itself; later ones fork from the
                // node it had before. Each extension uses up an unvisited node, which is what
                // makes the search end.
                if (!Grown) {
                    // A visited neighbour is passed over, in the branch or not.
                    if (Visited[size_t(P)] || InBranch(Branches[I].Tail, P))
                        continue;
                    Visited[size_t(P)] = 1;
                    Entries.push_back({P, Branches[I].Tail});
                    NewEntry = int(Entries.size()) - 1;
                    Branches[I].Tail = NewEntry;
                    Grown = true;
                } else {
                    if (InBranch(Branches[I].Tail, P))
                        continue;
                    // The tail has already moved on, so its parent is the fork point. With
                    // neighbours A and B of start entry 0, A becomes entry 1 and B entry 2, both
                    // with parent 0.
                    Entries.push_back({P, Entries[size_t(Branches[I].Tail)].Parent});
                    NewEntry = int(Entries.size()) - 1;
                    Branches.push_back({NewEntry, false});
                }
                EverPlaced[size_t(P)] = 1;
                if (P == EndNode)
                    return Take(NewEntry);
            }
            if (!Grown)
                Branches[I].Done = true;
        }
    }
    return false;
}

// Drops unmarked points between the two given points and keeps everything outside them. With S, a,
// b, c, E and marks on b and E, the result is S, b, E.
void TRouteGrid::KeepTrayCorners(Integer X1, Integer Y1, Integer X2, Integer Y2)
{
    std::vector<TPathPoint> Path;
    std::vector<bool> Corner;
    int Phase = 0;
    for (size_t I = 0; I < FTrayPath.size(); ++I) {
        const TPathPoint P = FTrayPath[I];
        // This skip precedes the test for the second point, so that point must carry a mark to be
        // kept and to end the thinning.
        if (Phase == 1 && !FTrayPathCorner[I])
            continue;
        Path.push_back(P);
        Corner.push_back(FTrayPathCorner[I]);
        if (Phase == 0 && P == TPathPoint{X1, Y1})
            Phase = 1;
        else if (Phase == 1 && P == TPathPoint{X2, Y2})
            Phase = 2;
    }
    FTrayPath = std::move(Path);
    FTrayPathCorner = std::move(Corner);
}

// Cuts out one loop per call and returns whether the path changed. For (0,0), (10,0), (10,5),
// (5,5), (5,-5) the crossing is (5,0), leaving (0,0), (5,0), (5,-5).
bool TRouteGrid::RemovePathLoop()
{
    const TPath& P = FPathPoints;
    if (P.size() < 4)
        return false;
    bool Found = false;
    TPathPoint C;
    for (size_t J = 0; J + 1 < P.size(); ++J) {
        // Starts two segments on because neighbouring segments share a point.
        for (size_t K = J + 2; K + 1 < P.size(); ++K) {
            const TPathPoint A1 = P[J], A2 = P[J + 1], B1 = P[K], B2 = P[K + 1];
            if (A1 == A2 || A1 == B1 || A1 == B2 || A2 == B1 || A2 == B2 || B1 == B2)
                continue;
            const bool AV = A1.X == A2.X, AH = A1.Y == A2.Y, BV = B1.X == B2.X, BH = B1.Y == B2.Y;
            TPathPoint V1, V2, H1, H2;
            if (AV && BH) {
                V1 = A1, V2 = A2, H1 = B1, H2 = B2;
            } else if (AH && BV) {
                V1 = B1, V2 = B2, H1 = A1, H2 = A2;
            } else {
                continue;
            }
            const Integer HY = H1.Y, VX = V1.X;
            // Strict bounds leave out segments that merely touch. The scan goes on after a hit, so
            // the last crossing found is the one used.
            if (std::min(V1.Y, V2.Y) < HY && HY < std::max(V1.Y, V2.Y) &&
                std::min(H1.X, H2.X) < VX && VX < std::max(H1.X, H2.X)) {
                Found = true;
                C = {VX, HY};
            }
        }
    }
    if (!Found)
        return false;
    auto Contains = [&C](TPathPoint A, TPathPoint B) {
        if (A.X == B.X && A.X == C.X)
            return std::min(A.Y, B.Y) <= C.Y && C.Y <= std::max(A.Y, B.Y);
        if (A.Y == B.Y && A.Y == C.Y)
            return std::min(A.X, B.X) <= C.X && C.X <= std::max(A.X, B.X);
        return false;
    };
    // Bounds are inclusive here, so the cut runs from the first to the last segment that meets C,
    // even at an end point.
    size_t First = P.size(), Last = 0;
    for (size_t J = 0; J + 1 < P.size(); ++J)
        if (Contains(P[J], P[J + 1])) {
            First = std::min(First, J);
            Last = J;
        }
    // P refers to FPathPoints itself, so the new path is completed in Scratch before being
    // assigned.
    TPath Scratch(P.begin(), P.begin() + Int64(First) + 1);
    Scratch.push_back(C);
    Scratch.insert(Scratch.end(), P.begin() + Int64(Last) + 1, P.end());
    FPathPoints = Scratch;
    FPathText = std::move(Scratch);
    return true;
}
