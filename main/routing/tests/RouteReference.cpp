#include "routing/tests/RouteReference.h"

#include "routing/RoutePage.h"

#include <QStringList>

#include <cmath>

namespace {

Int64 FloorDiv(Int64 A, Int64 B)
{
    Int64 Q = A / B;
    if (A % B != 0 && (A < 0) != (B < 0))
        --Q;
    return Q;
}

QString Pt(Int64 X, Int64 Y)
{
    return QStringLiteral("(%1,%2)").arg(X).arg(Y);
}

struct TRef {
    TRouteOptions O;
    const TReturnPoint* TrayNodes = nullptr;
    QStringList* Messages = nullptr;
    std::vector<TGridArray> GridObstacles, ObstaclesByLeft, ObstaclesByTop;
    std::vector<TCableTray> CableTrays;
    Int64 AreaMinX = 0, AreaMinY = 0, AreaMaxX = 0, AreaMaxY = 0;
    Integer StartX = 0, StartY = 0, EndX = 0, EndY = 0;
    Integer OrigStartX = 0, OrigStartY = 0, OrigEndX = 0, OrigEndY = 0;
    Integer MovedStartX = 0, MovedStartY = 0, MovedEndX = 0, MovedEndY = 0;
    Integer StartTreatment = 0, EndTreatment = 0;
    Integer ShortcutCornerX = 0, ShortcutCornerY = 0, ShortcutEndX = 0, ShortcutEndY = 0;
    std::vector<TJustPoints> GridNodes;
    std::vector<TGridPositionThre> StartCandidates, EndCandidates;
    std::vector<TJustPoints> PathPoints;
    QString PathText, PathLengthText;
    float SnapDistance = 0;
    TReturnPoint TrayPath;
    bool RouteFound = false, TrayMode = false, CleanPathText = true;
    Int64 MaxNodeX = 0, MaxNodeY = 0;

    void BuildObstacleOrder()
    {
        ObstaclesByLeft = GridObstacles;
        ObstaclesByTop = GridObstacles;
        for (bool Swapped = true; Swapped;) {
            Swapped = false;
            for (size_t I = 1; I < ObstaclesByLeft.size(); ++I)
                if (ObstaclesByLeft[I - 1].PointLeft > ObstaclesByLeft[I].PointLeft) {
                    std::swap(ObstaclesByLeft[I - 1], ObstaclesByLeft[I]);
                    Swapped = true;
                }
        }
        for (bool Swapped = true; Swapped;) {
            Swapped = false;
            for (size_t I = 1; I < ObstaclesByTop.size(); ++I)
                if (ObstaclesByTop[I - 1].PointTop > ObstaclesByTop[I].PointTop) {
                    std::swap(ObstaclesByTop[I - 1], ObstaclesByTop[I]);
                    Swapped = true;
                }
        }
    }

    bool PointIsFree(Int64 X, Int64 Y) const
    {
        for (const TGridArray& G : ObstaclesByLeft) {
            if (G.PointLeft > X)
                break;
            if (G.PointLeft <= X && X <= G.PointWidth && G.PointTop <= Y && Y <= G.PointBottom)
                return false;
        }
        return true;
    }

    bool PointOutsideObstacles(Int64 X, Int64 Y) const
    {
        for (const TGridArray& G : ObstaclesByLeft)
            if (G.PointLeft <= X && X <= G.PointWidth && G.PointTop <= Y && Y <= G.PointBottom)
                return false;
        return true;
    }

    bool Blocks(const TGridArray& G, bool AVerticalSegment) const
    {
        if (G.IsPrintLine && O.AllowCrossLines) {
            if (G.PrintLineDirection == (AVerticalSegment ? 1 : 2))
                return false;
            if (G.PrintLineDirection == 3 && O.AllowCrossDiagonals)
                return false;
        }
        return true;
    }

    // Entries 0 .. LeftIndex[i] (TopIndex[i]) of the sorted lists.
    Int64 LastIndexUpTo(const std::vector<TGridArray>& AList, bool ALeft, Int64 ALimit) const
    {
        Int64 N = 0;
        for (const TGridArray& G : AList)
            if ((ALeft ? G.PointLeft : G.PointTop) <= ALimit)
                ++N;
        return N - 1;
    }

    bool SegmentIsFree(Integer X1, Integer Y1, Integer X2, Integer Y2) const
    {
        if (X1 == X2) {
            const Int64 A = std::min(Y1, Y2), B = std::max(Y1, Y2);
            const Int64 I = std::min(FloorDiv(X1, 1000), FloorDiv(MaxNodeX, 1000));
            const Int64 Last = LastIndexUpTo(ObstaclesByLeft, true, I * 1000);
            for (Int64 K = 0; K <= Last; ++K) {
                const TGridArray& G = ObstaclesByLeft[size_t(K)];
                if (G.PointWidth >= X1 && G.PointBottom >= A && B >= G.PointTop && Blocks(G, true))
                    return false;
            }
            return true;
        }
        if (Y1 == Y2) {
            const Int64 A = std::min(X1, X2), B = std::max(X1, X2);
            const Int64 I = std::min(FloorDiv(Y1, 1000), FloorDiv(MaxNodeY, 1000));
            const Int64 Last = LastIndexUpTo(ObstaclesByTop, false, I * 1000);
            for (Int64 K = 0; K <= Last; ++K) {
                const TGridArray& G = ObstaclesByTop[size_t(K)];
                if (G.PointBottom >= Y1 && B >= G.PointLeft && G.PointWidth >= A &&
                    Blocks(G, false))
                    return false;
            }
            return true;
        }
        return true;
    }

    bool SegmentIsFreeScan(Integer X1, Integer Y1, Integer X2, Integer Y2) const
    {
        if (X1 == X2) {
            const Int64 A = std::min(Y1, Y2), B = std::max(Y1, Y2);
            for (const TGridArray& G : ObstaclesByLeft) {
                if (G.PointLeft > X1)
                    break;
                if (G.PointWidth >= X1 && G.PointBottom >= A && B >= G.PointTop && Blocks(G, true))
                    return false;
            }
            return true;
        }
        if (Y1 == Y2) {
            const Int64 A = std::min(X1, X2), B = std::max(X1, X2);
            for (const TGridArray& G : ObstaclesByTop) {
                if (G.PointTop > Y1)
                    break;
                if (G.PointBottom >= Y1 && B >= G.PointLeft && G.PointWidth >= A &&
                    Blocks(G, false))
                    return false;
            }
            return true;
        }
        return true;
    }

    bool NudgePointFree(Integer& X, Integer& Y, Byte ADir) const
    {
        for (Integer S : {2500, 5000, 7500, 10000, 20000, 50000, 100000}) {
            if (ADir >= 1 && ADir <= 4) {
                const Integer NX = X + (ADir == 3 ? -S : ADir == 4 ? S : 0);
                const Integer NY = Y + (ADir == 1 ? -S : ADir == 2 ? S : 0);
                if (PointOutsideObstacles(NX, NY)) {
                    X = NX;
                    Y = NY;
                    return true;
                }
                continue;
            }
            const bool XP = PointOutsideObstacles(X + S, Y), XM = PointOutsideObstacles(X - S, Y);
            const bool YP = PointOutsideObstacles(X, Y + S), YM = PointOutsideObstacles(X, Y - S);
            if (XP && XM) {
                if (YP && !YM) {
                    Y += S;
                    return true;
                }
                if (YM && !YP) {
                    Y -= S;
                    return true;
                }
            }
            if (YP && YM) {
                if (XP && !XM) {
                    X += S;
                    return true;
                }
                if (XM && !XP) {
                    X -= S;
                    return true;
                }
            }
            if (XP) {
                X += S;
                return true;
            }
            if (XM) {
                X -= S;
                return true;
            }
            if (YP) {
                Y += S;
                return true;
            }
            if (YM) {
                Y -= S;
                return true;
            }
        }
        return false;
    }

    void MoveEndsOutOfObstacles()
    {
        MovedStartX = MovedStartY = 0;
        if (!PointOutsideObstacles(StartX, StartY)) {
            MovedStartX = StartX;
            MovedStartY = StartY;
            if (!NudgePointFree(StartX, StartY, O.StartDirection)) {
                MovedEndX = MovedEndY = 0;
                return;
            }
        }
        MovedEndX = MovedEndY = 0;
        if (!PointOutsideObstacles(EndX, EndY)) {
            MovedEndX = EndX;
            MovedEndY = EndY;
            NudgePointFree(EndX, EndY, O.EndDirection);
        }
    }

    bool IsTrayNode(Integer X, Integer Y) const
    {
        for (const TGridPosition& N : *TrayNodes)
            if (N.X == X && N.Y == Y)
                return true;
        return false;
    }

    void SnapEndToNearestNode(Integer X, Integer Y, bool AStart)
    {
        float Best = 21400000.f;
        int Chosen = -1;
        for (size_t K = 0; K < GridNodes.size(); ++K) {
            const Integer XK = GridNodes[K].X, YK = GridNodes[K].Y;
            if (!((SegmentIsFreeScan(X, Y, X, YK) && SegmentIsFreeScan(X, YK, XK, YK)) ||
                  (SegmentIsFreeScan(X, Y, XK, Y) && SegmentIsFreeScan(XK, Y, XK, YK))))
                continue;
            const float D = VectorDistance(float(X), float(Y), 0, float(XK), float(YK), 0);
            if (D < Best) {
                Best = D;
                Chosen = int(K);
            }
        }
        if (Best != 21400000.f)
            SnapDistance += Best;
        if (Chosen >= 0) {
            (AStart ? StartX : EndX) = GridNodes[size_t(Chosen)].X;
            (AStart ? StartY : EndY) = GridNodes[size_t(Chosen)].Y;
            StartTreatment = EndTreatment = 10;
        }
    }

    void TrayChecks()
    {
        if (PointIsFree(StartX, StartY) && PointIsFree(EndX, EndY)) {
            TrayMode = true;
            SnapDistance = 0;
            const Integer SX = StartX, SY = StartY, EX = EndX, EY = EndY;
            Int64 D = 21400000;
            if ((SegmentIsFreeScan(SX, SY, SX, EY) && SegmentIsFreeScan(SX, EY, EX, EY)) ||
                (SegmentIsFreeScan(SX, SY, EX, SY) && SegmentIsFreeScan(EX, SY, EX, EY)))
                D = std::abs(Int64(SX) - EX) + std::abs(Int64(SY) - EY);
            bool StartSnapped = false;
            if (!IsTrayNode(StartX, StartY)) {
                SnapEndToNearestNode(StartX, StartY, true);
                StartSnapped = true;
            }
            if (!IsTrayNode(EndX, EndY))
                SnapEndToNearestNode(EndX, EndY, false);
            if (SnapDistance == 0)
                SnapDistance = 21400000;
            if (O.AllowTrayShortcut && StartSnapped && double(D) < double(SnapDistance)) {
                bool Bend = false;
                if (SegmentIsFreeScan(SX, SY, EX, SY) && SegmentIsFreeScan(EX, SY, EX, EY)) {
                    ShortcutCornerX = EX;
                    ShortcutCornerY = SY;
                    Bend = true;
                } else if (SegmentIsFreeScan(SX, SY, SX, EY) && SegmentIsFreeScan(SX, EY, EX, EY)) {
                    ShortcutCornerX = SX;
                    ShortcutCornerY = EY;
                    Bend = true;
                }
                if (Bend) {
                    StartTreatment = 9;
                    RouteFound = true;
                    TrayMode = false;
                }
                ShortcutEndX = EX;
                ShortcutEndY = EY;
            }
        } else {
            *Messages << QStringLiteral("start and stop not in array");
        }
    }

    void BuildGridNodes()
    {
        PathPoints.assign(1, {StartX, StartY});
        const Int64 G = O.GridStep;
        if (CableTrays.empty() || !O.UseTrays) {
            GridNodes.assign(1, {EndX, EndY});
            const Int64 EXm = AreaMinX - 2 * G, EYm = AreaMinY - 2 * G;
            const Int64 X0 = EXm - (EXm % G) + G, Y0 = EYm - (EYm % G) + G;
            for (Int64 X = X0; X <= AreaMaxX + 2 * G; X += G)
                for (Int64 Y = Y0; Y <= AreaMaxY + 2 * G; Y += G)
                    if (PointIsFree(X, Y))
                        GridNodes.push_back({Integer(X), Integer(Y)});
        } else {
            GridNodes.clear();
            for (const TGridPosition& N : *TrayNodes)
                GridNodes.push_back({N.X, N.Y});
            TrayChecks();
        }
        BuildObstacleOrder();
    }

    void CollectCandidates(Integer X, Integer Y, bool AStart)
    {
        std::vector<TGridPositionThre>& L = AStart ? StartCandidates : EndCandidates;
        L.assign(GridNodes.size(), TGridPositionThre{0, 0, 0, 0, 0, 0});
        size_t Filled = 0;
        for (const TJustPoints& N : GridNodes) {
            const bool H = SegmentIsFree(X, Y, N.X, Y) && SegmentIsFree(N.X, Y, N.X, N.Y);
            const bool V = SegmentIsFree(X, Y, X, N.Y) && SegmentIsFree(X, N.Y, N.X, N.Y);
            if (!H && !V)
                continue;
            TGridPositionThre& C = L[Filled++];
            C.Xa = C.Ya = C.Xb = C.Yb = -1;
            if (H) {
                C.Xa = N.X;
                C.Ya = Y;
            }
            if (V) {
                C.Xb = X;
                C.Yb = N.Y;
            }
            C.X = N.X;
            C.Y = N.Y;
            if (AStart && N.X == EndX && N.Y == EndY) {
                PathText +=
                    (H ? Pt(C.Xa, C.Ya) : Pt(C.Xb, C.Yb)) + QLatin1Char(' ') + Pt(EndX, EndY);
                MoveLastPointToEnd();
                RouteFound = true;
                L.resize(Filled);
                return;
            }
        }
        L.resize(Filled);
        while (!L.empty() && L.back().X == 0 && L.back().Y == 0)
            L.pop_back();
    }

    void MoveLastPointToEnd()
    {
        const QString Last =
            QLatin1Char(' ') + PathText.mid(PathText.lastIndexOf(QLatin1Char('(')));
        PathText.remove(Last);
        PathText += Last;
    }

    static TJustPoints Bend(const TGridPositionThre& C)
    {
        return C.Xa != -1 ? TJustPoints{C.Xa, C.Ya} : TJustPoints{C.Xb, C.Yb};
    }

    TRouteCandidate Candidate(std::initializer_list<TJustPoints> AP) const
    {
        TRouteCandidate C;
        for (const TJustPoints& P : AP)
            C.P[C.Count++] = P;
        for (int I = 1; I < C.Count; ++I)
            C.ThisLength +=
                std::abs(Int64(C.P[I].X) - C.P[I - 1].X) + std::abs(Int64(C.P[I].Y) - C.P[I - 1].Y);
        return C;
    }

    void Append(const TRouteCandidate& C)
    {
        for (int I = 1; I < C.Count; ++I)
            PathText += QLatin1Char(' ') + Pt(C.P[I].X, C.P[I].Y);
        RouteFound = true;
    }

    void Choose(const std::vector<TRouteCandidate>& AList, int AShape)
    {
        if (AList.empty())
            return;
        RouteFound = true;
        Int64 Best = 21400000;
        std::vector<TRouteCandidate> Ties;
        for (const TRouteCandidate& C : AList) {
            if (C.ThisLength < Best) {
                Ties.assign(1, C);
                Best = C.ThisLength;
            } else if (C.ThisLength == Best) {
                Ties.push_back(C);
            }
        }
        TRouteCandidate Chosen = AList.front();
        if (!Ties.empty()) {
            const Int64 G = O.GridStep;
            if (AShape == 4) {
                std::vector<Int64> Keys;
                for (const TRouteCandidate& C : Ties)
                    Keys.push_back(C.P[1].X == C.P[2].X ? C.P[1].X : C.P[1].Y);
                size_t BestStart = 0, BestLen = 0, Start = 0;
                for (size_t I = 0; I <= Keys.size(); ++I) {
                    if (I == Keys.size() || (I > 0 && Keys[I] != Keys[I - 1] + G)) {
                        if (I - Start > BestLen) {
                            BestLen = I - Start;
                            BestStart = Start;
                        }
                        Start = I;
                    }
                }
                Chosen = Ties[BestStart + BestLen / 2];
            } else if (AShape == 5) {
                const bool Vertical = Ties.front().P[0].X == Ties.front().P[1].X;
                std::vector<Int64> Keys;
                for (const TRouteCandidate& C : Ties)
                    Keys.push_back(Vertical ? C.P[1].Y : C.P[1].X);
                Int64 A = *std::min_element(Keys.begin(), Keys.end()) + G;
                while (std::find(Keys.begin(), Keys.end(), A) != Keys.end())
                    A += G;
                std::vector<TRouteCandidate> Kept;
                for (size_t I = 0; I < Ties.size(); ++I)
                    if (Keys[I] <= A)
                        Kept.push_back(Ties[I]);
                Chosen = Kept[size_t(std::trunc(double(Kept.size()) / 2 + 0.5)) - 1];
            } else {
                Chosen = Ties[size_t(std::trunc(double(Ties.size()) / 2 + 0.5)) - 1];
            }
        }
        PathText.clear();
        for (int I = 0; I < Chosen.Count; ++I)
            PathText += (I ? QStringLiteral(" ") : QString()) + Pt(Chosen.P[I].X, Chosen.P[I].Y);
    }

    void Shape(int AShape)
    {
        const TJustPoints S{StartX, StartY}, E{EndX, EndY};
        std::vector<TRouteCandidate> List;
        auto Offer = [&](const TRouteCandidate& C) {
            if (!O.PickShortest) {
                Append(C);
                return true;
            }
            List.push_back(C);
            return false;
        };
        if (AShape == 4) {
            for (const TGridPositionThre& C : StartCandidates)
                if ((C.Y == EndY || C.X == EndX) && SegmentIsFree(C.X, C.Y, EndX, EndY) &&
                    Offer(Candidate({S, Bend(C), {C.X, C.Y}, E})))
                    return;
        } else if (AShape == 5) {
            for (const TGridPositionThre& A : StartCandidates)
                for (const TGridPositionThre& B : EndCandidates)
                    if (A.X == B.X && A.Y == B.Y &&
                        Offer(Candidate({S, Bend(A), {A.X, A.Y}, Bend(B), E})))
                        return;
        } else if (AShape == 6) {
            for (const TGridPositionThre& A : StartCandidates)
                for (const TGridPositionThre& B : EndCandidates)
                    if ((A.X == B.X || A.Y == B.Y) && SegmentIsFree(A.X, A.Y, B.X, B.Y) &&
                        Offer(Candidate({S, Bend(A), {A.X, A.Y}, {B.X, B.Y}, Bend(B), E})))
                        return;
        } else {
            for (const TGridPositionThre& B : EndCandidates)
                for (const TGridPositionThre& A : StartCandidates) {
                    TJustPoints M;
                    if (SegmentIsFree(A.X, A.Y, B.X, A.Y) && SegmentIsFree(B.X, A.Y, B.X, B.Y))
                        M = {B.X, A.Y};
                    else if (SegmentIsFree(A.X, A.Y, A.X, B.Y) && SegmentIsFree(A.X, B.Y, B.X, B.Y))
                        M = {A.X, B.Y};
                    else
                        continue;
                    if (Offer(Candidate({S, Bend(A), {A.X, A.Y}, M, {B.X, B.Y}, Bend(B), E})))
                        return;
                }
        }
        Choose(List, AShape);
    }

    static std::vector<TJustPoints> TextToPath(QString T)
    {
        std::vector<TJustPoints> Out;
        while (T.contains(QLatin1Char('('))) {
            const int P = T.indexOf(QLatin1Char('(')), C = T.indexOf(QLatin1Char(',')),
                      E = T.indexOf(QLatin1Char(')'));
            Out.push_back({T.mid(P + 1, C - P - 1).toInt(), T.mid(C + 1, E - C - 1).toInt()});
            T = T.mid(E + 2);
        }
        return Out;
    }

    static QString PathToText(const std::vector<TJustPoints>& AP)
    {
        QString T;
        for (const TJustPoints& P : AP)
            if (P.X != -1)
                T += Pt(P.X, P.Y) + QLatin1Char(' ');
        T.chop(1);
        return T;
    }

    void FinishPathText()
    {
        if (StartTreatment == 9)
            PathText = PathText.left(PathText.indexOf(QLatin1Char(')')) + 2) + QLatin1Char(' ') +
                       Pt(ShortcutCornerX, ShortcutCornerY) + QLatin1Char(' ') +
                       Pt(ShortcutEndX, ShortcutEndY);
        if (StartTreatment == 10 && EndTreatment == 10)
            PathText += QLatin1Char(' ') + Pt(OrigEndX, OrigEndY);
        if (O.StartDirection != 0)
            PathText = Pt(OrigStartX, OrigStartY) + QLatin1Char(' ') + PathText;
        if (O.EndDirection != 0)
            PathText += QLatin1Char(' ') + Pt(OrigEndX, OrigEndY);
        PathPoints = TextToPath(PathText);
        if (!CleanPathText)
            return;
        for (size_t I = 1, Kept = 0; I < PathPoints.size(); ++I) {
            if (PathPoints[I] == PathPoints[Kept])
                PathPoints[I].X = -1;
            else
                Kept = I;
        }
        PathText = PathToText(PathPoints);
        PathPoints = TextToPath(PathText);
        Integer PX = -1, PY = -1, RX = 1, RY = 1;
        for (size_t I = 0; I < PathPoints.size(); ++I) {
            const TJustPoints P = PathPoints[I];
            RX = P.X == PX ? RX + 1 : 1;
            RY = P.Y == PY ? RY + 1 : 1;
            if ((RX == 3 || RY == 3) && I > 0)
                PathPoints[I - 1].X = -1;
            PX = P.X;
            PY = P.Y;
        }
        PathText = PathToText(PathPoints);
        PathPoints = TextToPath(PathText);
        for (bool Again = true; Again;) {
            Again = false;
            for (size_t I = 1; I + 1 < PathPoints.size() && !Again; ++I) {
                const TJustPoints A = PathPoints[I - 1], B = PathPoints[I], C = PathPoints[I + 1];
                if ((A.X == B.X && B.X == C.X) || (A.Y == B.Y && B.Y == C.Y)) {
                    PathPoints.erase(PathPoints.begin() + Int64(I));
                    Again = true;
                }
            }
        }
    }

    bool FindTrayPath(Integer X1, Integer Y1, Integer X2, Integer Y2)
    {
        const bool S = IsTrayNode(X1, Y1), E = IsTrayNode(X2, Y2);
        if (!S || !E) {
            *Messages << (QString(S ? "" : "Start NOT Found\r\n") +
                          QString(E ? "" : "End NOT Found\r\n"));
            return false;
        }
        auto Junction = [this](Integer X, Integer Y) {
            for (const TGridPosition& N : *TrayNodes)
                if (N.X == X && N.Y == Y)
                    return N.IsLineStartStopPoint;
            return false;
        };
        auto Neighbours = [this](Integer X, Integer Y) {
            for (const TGridPosition& N : *TrayNodes)
                if (N.X == X && N.Y == Y)
                    return N.Neighbors;
            return TJustArray{};
        };
        std::vector<TReturnPoint> Branches(1);
        Branches[0].push_back({});
        Branches[0][0].X = X1;
        Branches[0][0].Y = Y1;
        std::vector<bool> Done{false};
        TJustArray Visited;
        for (bool Active = true; Active;) {
            Active = false;
            const size_t Count = Branches.size();
            for (size_t I = 0; I < Count; ++I) {
                if (Done[I])
                    continue;
                Active = true;
                bool Grown = false;
                const TGridPosition Last = Branches[I].back();
                for (const TJustPoints& P : Neighbours(Last.X, Last.Y)) {
                    const bool InB = std::any_of(
                        Branches[I].begin(), Branches[I].end(),
                        [&P](const TGridPosition& G) { return G.X == P.X && G.Y == P.Y; });
                    if (InB)
                        continue;
                    TGridPosition G;
                    G.X = P.X;
                    G.Y = P.Y;
                    G.IsLineStartStopPoint = Junction(P.X, P.Y);
                    if (!Grown) {
                        if (std::find(Visited.begin(), Visited.end(), P) != Visited.end())
                            continue;
                        Visited.push_back(P);
                        Branches[I].push_back(G);
                        Grown = true;
                        if (P.X == X2 && P.Y == Y2) {
                            TrayPath = Branches[I];
                            return true;
                        }
                    } else {
                        TReturnPoint Copy = Branches[I];
                        Copy.back() = G;
                        Branches.push_back(Copy);
                        Done.push_back(false);
                        if (P.X == X2 && P.Y == Y2) {
                            TrayPath = Branches.back();
                            return true;
                        }
                    }
                }
                if (!Grown)
                    Done[I] = true;
            }
        }
        return false;
    }

    void KeepTrayCorners(Integer X1, Integer Y1, Integer X2, Integer Y2)
    {
        TReturnPoint Out;
        size_t I = 0;
        for (; I < TrayPath.size(); ++I) {
            Out.push_back(TrayPath[I]);
            if (TrayPath[I].X == X1 && TrayPath[I].Y == Y1) {
                ++I;
                break;
            }
        }
        for (; I < TrayPath.size(); ++I) {
            if (!TrayPath[I].IsLineStartStopPoint)
                continue;
            Out.push_back(TrayPath[I]);
            if (TrayPath[I].X == X2 && TrayPath[I].Y == Y2) {
                ++I;
                break;
            }
        }
        for (; I < TrayPath.size(); ++I)
            Out.push_back(TrayPath[I]);
        TrayPath = Out;
    }

    void RemovePathLoop()
    {
        const auto& P = PathPoints;
        bool Found = false;
        TJustPoints C;
        for (size_t J = 0; J + 1 < P.size(); ++J)
            for (size_t K = J + 2; K + 1 < P.size(); ++K) {
                const TJustPoints Q[4] = {P[J], P[J + 1], P[K], P[K + 1]};
                bool Distinct = true;
                for (int A = 0; A < 4; ++A)
                    for (int B = A + 1; B < 4; ++B)
                        Distinct = Distinct && !(Q[A] == Q[B]);
                if (!Distinct)
                    continue;
                TJustPoints V1, V2, H1, H2;
                if (Q[0].X == Q[1].X && Q[2].Y == Q[3].Y) {
                    V1 = Q[0], V2 = Q[1], H1 = Q[2], H2 = Q[3];
                } else if (Q[0].Y == Q[1].Y && Q[2].X == Q[3].X) {
                    V1 = Q[2], V2 = Q[3], H1 = Q[0], H2 = Q[1];
                } else {
                    continue;
                }
                if (std::min(V1.Y, V2.Y) < H1.Y && H1.Y < std::max(V1.Y, V2.Y) &&
                    std::min(H1.X, H2.X) < V1.X && V1.X < std::max(H1.X, H2.X)) {
                    Found = true;
                    C = {V1.X, H1.Y};
                }
            }
        if (!Found)
            return;
        int First = -1, Last = -1;
        for (size_t J = 0; J + 1 < P.size(); ++J) {
            const TJustPoints A = P[J], B = P[J + 1];
            const bool On = (A.X == B.X && A.X == C.X && std::min(A.Y, B.Y) <= C.Y &&
                             C.Y <= std::max(A.Y, B.Y)) ||
                            (A.Y == B.Y && A.Y == C.Y && std::min(A.X, B.X) <= C.X &&
                             C.X <= std::max(A.X, B.X));
            if (On) {
                if (First < 0)
                    First = int(J);
                Last = int(J);
            }
        }
        std::vector<TJustPoints> Scratch(P.begin(), P.begin() + First + 1);
        Scratch.push_back(C);
        Scratch.insert(Scratch.end(), P.begin() + Last + 1, P.end());
        PathPoints = Scratch;
        PathText = PathToText(PathPoints);
    }

    Int64 ComputePathLength() const
    {
        Int64 L = 0;
        bool Have = false;
        Int64 PX = 0, PY = 0, PZ = 0;
        for (const QString& Part : PathText.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            QString T = Part;
            T.remove(QLatin1Char('('));
            T.remove(QLatin1Char(')'));
            const QStringList V = T.split(QLatin1Char(','));
            const Int64 X = V.value(0).toLongLong(), Y = V.value(1).toLongLong(),
                        Z = V.size() == 3 ? V[2].toLongLong() : 0;
            if (Have)
                L += std::abs(X - PX) + std::abs(Y - PY) + std::abs(Z - PZ);
            PX = X, PY = Y, PZ = Z;
            Have = true;
        }
        return L;
    }

    static TReturnArray TextToReturnArray(QString T)
    {
        TReturnArray Out;
        while (!T.trimmed().isEmpty()) {
            const int P = T.indexOf(QLatin1Char('(')), E = T.indexOf(QLatin1Char(')'), P);
            if (P < 0 || E < 0)
                break;
            const QStringList V = T.mid(P + 1, E - P - 1).split(QLatin1Char(','));
            Out.push_back({V.value(0).trimmed().toInt(), V.value(1).trimmed().toInt(),
                           V.size() == 3 ? V[2].trimmed().toInt() : 0});
            T = T.mid(E + 1);
        }
        return Out;
    }

    TReturnArray Fallback(Integer X1, Integer Y1, Integer Z1, Integer X2, Integer Y2, Integer Z2)
    {
        if (!O.FallbackTwoPoint)
            return {};
        PathText =
            QStringLiteral("(%1,%2,%3) (%4,%5,%6)").arg(X1).arg(Y1).arg(Z1).arg(X2).arg(Y2).arg(Z2);
        TReturnArray R = TextToReturnArray(PathText);
        if (O.AppendLength) {
            const Integer L = Integer(ComputePathLength());
            R.push_back({L, L, L});
        }
        return R;
    }
};

} // namespace

TReturnArray TReferenceGrid::FindRoutePath(const DimensionArray& AObstacles, Integer X1, Integer Y1,
                                           Integer Z1, Integer X2, Integer Y2, Integer Z2,
                                           const TRouteOptions& AOptions)
{
    TRef R;
    R.O = AOptions;
    R.TrayNodes = &TrayNodes;
    R.Messages = &Messages;
    if (AOptions.GridStep <= 0)
        return R.Fallback(X1, Y1, Z1, X2, Y2, Z2);
    DimensionArray Copy;
    for (const TDimensionArray& D : AObstacles)
        if (!(AOptions.UseTrays && !TrayNodes.empty() && D.IsPrintLine))
            Copy.push_back(D);
    R.StartX = R.OrigStartX = X1;
    R.StartY = R.OrigStartY = Y1;
    R.EndX = R.OrigEndX = X2;
    R.EndY = R.OrigEndY = Y2;
    const Int64 S = AOptions.ScaleFactor;
    for (size_t I = 0; I < Copy.size();) {
        const TKvnRect& Q = Copy[I].ThisRect;
        bool Remove = false;
        for (const auto& [X, Y] : {std::pair<Int64, Int64>{X1, Y1}, {X2, Y2}}) {
            if (Copy[I].TextToSignalSymbol) {
                const Int64 Rr = 2500 * S;
                Remove = Remove || ((std::abs(X - Q.Left) < Rr || std::abs(X - Q.Right) < Rr) &&
                                    (std::abs(Y - Q.Top) < Rr || std::abs(Y - Q.Bottom) < Rr));
            } else if (Copy[I].SymbolTypeIsSignal) {
                const Int64 Rr = 8000 * S;
                Remove = Remove || (X - Rr < Q.Left && Q.Right < X + Rr && Q.Top < Y + Rr &&
                                    Y - Rr < Q.Bottom);
            }
        }
        if (Remove)
            Copy.erase(Copy.begin() + Int64(I));
        else
            ++I;
    }
    const Int64 M = AOptions.ObstacleMargin;
    R.AreaMinX = std::min(X1, X2);
    R.AreaMaxX = std::max(X1, X2);
    R.AreaMinY = std::min(Y1, Y2);
    R.AreaMaxY = std::max(Y1, Y2);
    for (const TDimensionArray& D : Copy) {
        if (D.CableTray && !AOptions.UseTrays)
            continue;
        R.AreaMinX = std::min(R.AreaMinX, D.ThisRect.Left - M);
        R.AreaMinY = std::min(R.AreaMinY, D.ThisRect.Top - M);
        R.AreaMaxX = std::max(R.AreaMaxX, D.ThisRect.Right + M);
        R.AreaMaxY = std::max(R.AreaMaxY, D.ThisRect.Bottom + M);
        if (!D.CableTray) {
            R.GridObstacles.push_back({Integer(D.ThisRect.Left - M), Integer(D.ThisRect.Top - M),
                                       Integer(D.ThisRect.Right + M),
                                       Integer(D.ThisRect.Bottom + M), D.IsPrintLine,
                                       D.IsPrintLine ? D.PrintLineDirection : Byte(0), false});
        } else {
            R.CableTrays.push_back(
                {D.ThisRect.Left + D.CableThick - 100, D.ThisRect.Top + D.CableThick - 100,
                 D.ThisRect.Right - D.CableThick + 100, D.ThisRect.Bottom - D.CableThick + 100,
                 D.CableThick, D.CableTrayDir});
        }
    }
    R.BuildObstacleOrder();
    auto Stub = [&R](Integer& X, Integer& Y, Byte Dir, Integer L) {
        if (Dir == 0)
            return;
        const Integer OX = X, OY = Y;
        if (Dir == 1)
            Y -= L;
        else if (Dir == 2)
            Y += L;
        else if (Dir == 3)
            X -= L;
        else if (Dir == 4)
            X += L;
        TGridArray G;
        if (X == OX) {
            G.PointLeft = G.PointWidth = X;
            G.PointTop = std::min(Y, OY) + 1000;
            G.PointBottom = std::max(Y, OY) - 1000;
        } else {
            G.PointTop = G.PointBottom = Y;
            G.PointLeft = std::min(X, OX) + 1000;
            G.PointWidth = std::max(X, OX) - 1000;
        }
        R.GridObstacles.push_back(G);
    };
    Stub(R.StartX, R.StartY, AOptions.StartDirection, AOptions.StartStubLength);
    Stub(R.EndX, R.EndY, AOptions.EndDirection, AOptions.EndStubLength);
    R.BuildObstacleOrder();
    R.MoveEndsOutOfObstacles();
    R.PathText = Pt(R.StartX, R.StartY) + QLatin1Char(' ');
    if (!Copy.empty() && Copy.front().ReleBoundSet && Copy.front().ReleLowestY >= 0)
        R.AreaMinY = Int64(Copy.front().ReleLowestY) + 2500;
    R.BuildGridNodes();
    if (R.GridNodes.empty())
        return R.Fallback(X1, Y1, Z1, X2, Y2, Z2);
    R.MaxNodeX = R.MaxNodeY = std::numeric_limits<Int64>::min();
    for (const TJustPoints& N : R.GridNodes) {
        R.MaxNodeX = std::max<Int64>(R.MaxNodeX, N.X);
        R.MaxNodeY = std::max<Int64>(R.MaxNodeY, N.Y);
    }
    if (AOptions.UseTrays && R.TrayMode && !TrayNodes.empty()) {
        R.TrayPath.clear();
        R.FindTrayPath(R.StartX, R.StartY, R.EndX, R.EndY);
        if (R.TrayPath.empty())
            return R.Fallback(X1, Y1, Z1, X2, Y2, Z2);
        for (TGridPosition& G : R.TrayPath)
            if (G.X == R.StartX && G.Y == R.StartY)
                G.IsLineStartStopPoint = true;
        for (TGridPosition& G : R.TrayPath)
            if (G.X == R.EndX && G.Y == R.EndY)
                G.IsLineStartStopPoint = true;
        R.KeepTrayCorners(R.StartX, R.StartY, R.EndX, R.EndY);
        for (const TGridPosition& G : R.TrayPath)
            R.PathText += QLatin1Char(' ') + Pt(G.X, G.Y);
        R.PathText += QLatin1Char(' ') + Pt(R.EndX, R.EndY);
        R.CleanPathText = false;
        R.RouteFound = true;
    } else {
        R.CollectCandidates(R.StartX, R.StartY, true);
        if (!R.RouteFound)
            R.Shape(4);
        if (!R.RouteFound)
            R.CollectCandidates(R.EndX, R.EndY, false);
        for (int Shape = 5; Shape <= 7 && !R.RouteFound; ++Shape)
            R.Shape(Shape);
    }
    if (!R.RouteFound)
        return R.Fallback(X1, Y1, Z1, X2, Y2, Z2);
    R.FinishPathText();
    if (AOptions.UseTrays)
        R.RemovePathLoop();
    if (R.MovedStartX != 0 || R.MovedStartY != 0)
        R.PathText = Pt(R.MovedStartX, R.MovedStartY) + QLatin1Char(' ') + R.PathText;
    if (R.MovedEndX != 0 || R.MovedEndY != 0)
        R.PathText += QLatin1Char(' ') + Pt(R.MovedEndX, R.MovedEndY);
    Int64 Length = 0;
    if (AOptions.AppendLength) {
        Length = R.ComputePathLength();
        if (Z1 != 0 || Z2 != 0)
            Length += Int64(Z1) + Z2;
    }
    if ((Z1 != 0 || Z2 != 0) && !R.PathText.isEmpty()) {
        QString T = R.PathText.trimmed();
        const QString First = T.left(T.indexOf(QLatin1Char(')')) + 1);
        const QString Last = T.mid(T.lastIndexOf(QLatin1Char('(')));
        T = First + QLatin1Char(' ') + T + QLatin1Char(' ') + Last;
        // Every ")" gets ",0" but the first (Z1) and the last (Z2).
        QString Out;
        const int Count = int(T.count(QLatin1Char(')')));
        int Seen = 0;
        for (QChar Ch : T) {
            if (Ch == QLatin1Char(')')) {
                Out += Seen == 0           ? QStringLiteral(",%1").arg(Z1)
                       : Seen == Count - 1 ? QStringLiteral(",%1").arg(Z2)
                                           : QStringLiteral(",0");
                ++Seen;
            }
            Out += Ch;
        }
        R.PathText = Out;
    }
    TReturnArray Result = TRef::TextToReturnArray(R.PathText);
    if (AOptions.AppendLength)
        Result.push_back({Integer(Length), Integer(Length), Integer(Length)});
    return Result;
}

void TReferenceGrid::InitRouteGridFromPage(const IRoutePage& APage)
{
    NetworkStep = APage.PageType() == pt_Schematic     ? APage.DIAFineSnap()
                  : APage.PageType() == pt_GroundPlane ? APage.GRPFineSnap()
                                                       : 500;
    if (NetworkStep <= 0)
        NetworkStep = 500;
    const Integer S = RouteScaleFactor(APage.Scale());
    if (S >= 5 && NetworkStep < 5000)
        NetworkStep = 5000;
    if (S >= 10 && NetworkStep < 10000)
        NetworkStep = 10000;
    const Integer D = NetworkStep;
    std::vector<TRouteLine> Boxes;
    for (int I = 0; I < APage.LineCount(); ++I) {
        const TRouteLine L = APage.Line(I);
        if (IsRouteBoxLineStyle(L.Style) && L.Points.size() >= 2)
            Boxes.push_back(L);
    }
    std::vector<TReturnPoint> Lists;
    for (size_t B = 0; B < Boxes.size(); ++B) {
        for (size_t K = 0; K + 1 < Boxes[B].Points.size(); ++K) {
            const TKvnPoint3D P1 = Boxes[B].Points[K], P2 = Boxes[B].Points[K + 1];
            TReturnPoint L;
            auto Add = [&L](Integer X, Integer Y) {
                TGridPosition G;
                G.X = X;
                G.Y = Y;
                L.push_back(G);
            };
            Add(P1.X, P1.Y);
            if (P1.X == P2.X) {
                for (Integer Y = std::min(P1.Y, P2.Y) + D; Y < std::max(P1.Y, P2.Y); Y += D)
                    Add(P1.X, Y);
            } else if (P1.Y == P2.Y) {
                for (Integer X = std::min(P1.X, P2.X) + D; X < std::max(P1.X, P2.X); X += D)
                    Add(X, P1.Y);
            } else {
                const TKvnPoint3D Lo = P1.X < P2.X ? P1 : P2, Hi = P1.X < P2.X ? P2 : P1;
                const double A = std::atan(double(Hi.Y - Lo.Y) / double(Hi.X - Lo.X));
                const double DX = D * std::cos(A), DY = D * std::sin(A);
                for (int I = 1; RoundHalfUp(I * DX) + Lo.X < Hi.X; ++I)
                    Add(RoundHalfUp(I * DX) + Lo.X, RoundHalfUp(I * DY) + Lo.Y);
            }
            if (L.back().X != P2.X || L.back().Y != P2.Y)
                Add(P2.X, P2.Y);
            for (size_t OB = 0; OB < Boxes.size(); ++OB)
                for (size_t OK = 0; OK + 1 < Boxes[OB].Points.size(); ++OK) {
                    if (OB == B && OK == K)
                        continue;
                    const TJustPoints A1{P1.X, P1.Y}, A2{P2.X, P2.Y};
                    const TJustPoints B1{Boxes[OB].Points[OK].X, Boxes[OB].Points[OK].Y};
                    const TJustPoints B2{Boxes[OB].Points[OK + 1].X, Boxes[OB].Points[OK + 1].Y};
                    if (!SegmentsCross(A1, A2, B1, B2))
                        continue;
                    TJustPoints C;
                    CrossingPoint(A1, A2, B1, B2, C);
                    if (std::none_of(L.begin(), L.end(), [&C](const TGridPosition& G) {
                            return G.X == C.X && G.Y == C.Y;
                        }))
                        Add(C.X, C.Y);
                }
            for (TGridPosition& G : L) {
                G.LS = {P1.X, P1.Y};
                G.LE = {P2.X, P2.Y};
            }
            for (bool Swapped = true; Swapped;) {
                Swapped = false;
                for (size_t I = 1; I < L.size(); ++I)
                    if (L[I - 1].X > L[I].X || (L[I - 1].X == L[I].X && L[I - 1].Y > L[I].Y)) {
                        std::swap(L[I - 1], L[I]);
                        Swapped = true;
                    }
            }
            TReturnPoint Snapped;
            Integer PX = -1, PY = -1;
            for (const TGridPosition& G : L) {
                const Integer SX = SnapToStep(G.X, D), SY = SnapToStep(G.Y, D);
                if (SX != PX || SY != PY) {
                    TGridPosition N;
                    N.X = SX;
                    N.Y = SY;
                    N.LS = G.LS;
                    N.LE = G.LE;
                    Snapped.push_back(N);
                }
                PX = SX;
                PY = SY;
            }
            for (size_t I = 0; I < Snapped.size(); ++I) {
                if (I > 0)
                    Snapped[I].Neighbors.push_back({Snapped[I - 1].X, Snapped[I - 1].Y});
                if (I + 1 < Snapped.size())
                    Snapped[I].Neighbors.push_back({Snapped[I + 1].X, Snapped[I + 1].Y});
            }
            Lists.push_back(Snapped);
        }
    }
    for (TReturnPoint& OL : Lists)
        for (TGridPosition& Outer : OL) {
            if (Outer.X == -1)
                continue;
            bool First = true;
            for (TReturnPoint& IL : Lists)
                for (TGridPosition& G : IL) {
                    if (G.X != Outer.X || G.Y != Outer.Y)
                        continue;
                    if (First) {
                        First = false;
                        continue;
                    }
                    Outer.IsLineStartStopPoint = true;
                    for (const TJustPoints& N : G.Neighbors)
                        if (std::find(Outer.Neighbors.begin(), Outer.Neighbors.end(), N) ==
                            Outer.Neighbors.end())
                            Outer.Neighbors.push_back(N);
                    for (TJustPoints& N : G.Neighbors)
                        N = {-1, -1};
                    G.X = G.Y = -1;
                }
        }
    TrayNodes.clear();
    for (const TReturnPoint& L : Lists)
        for (const TGridPosition& G : L)
            if (G.X != -1) {
                TrayNodes.push_back(G);
                if (G.Neighbors.size() > 2)
                    TrayNodes.back().IsLineStartStopPoint = true;
            }
}
