#include "routing/RouteGrid.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <iostream>
#include <limits>
#include <random>

namespace {

constexpr Integer Step = 5000;

struct TScene {
    DimensionArray Obstacles;
    Integer X1, Y1, X2, Y2;
};

bool Inside(const TDimensionArray& D, Int64 X, Int64 Y)
{
    return D.ThisRect.Left <= X && X <= D.ThisRect.Right && D.ThisRect.Top <= Y &&
           Y <= D.ThisRect.Bottom;
}

bool SegmentHits(const TDimensionArray& D, const TKvnPoint3D& A, const TKvnPoint3D& B)
{
    const Int64 L = std::min(A.X, B.X), R = std::max(A.X, B.X);
    const Int64 T = std::min(A.Y, B.Y), Bo = std::max(A.Y, B.Y);
    return L <= D.ThisRect.Right && D.ThisRect.Left <= R && T <= D.ThisRect.Bottom &&
           D.ThisRect.Top <= Bo;
}

// Rectangles on the 5 mm lattice, the ends on free lattice points; dense scenes need routes of
// more bends.
TScene RandomScene(std::mt19937& Rng, bool ADense = false)
{
    TScene S;
    std::uniform_int_distribution<int> Cell(0, ADense ? 16 : 12), Size(0, ADense ? 5 : 3),
        Count(ADense ? 12 : 1, ADense ? 30 : 8);
    const int N = Count(Rng);
    for (int I = 0; I < N; ++I) {
        TDimensionArray D;
        const Integer L = Cell(Rng) * Step, T = Cell(Rng) * Step;
        D.ThisRect = {L, T, L + Size(Rng) * Step, T + Size(Rng) * Step};
        S.Obstacles.push_back(D);
    }
    auto Free = [&S](Integer X, Integer Y) {
        return std::none_of(S.Obstacles.begin(), S.Obstacles.end(),
                            [&](const TDimensionArray& D) { return Inside(D, X, Y); });
    };
    do {
        S.X1 = Cell(Rng) * Step;
        S.Y1 = Cell(Rng) * Step;
    } while (!Free(S.X1, S.Y1));
    do {
        S.X2 = Cell(Rng) * Step;
        S.Y2 = Cell(Rng) * Step;
    } while (!Free(S.X2, S.Y2) || (S.X1 == S.X2 && S.Y1 == S.Y2));
    return S;
}

// The search's own lattice: two steps beyond the search area on each side, its points free or
// not. Obstacles lie on the lattice, so a segment between lattice points is free exactly when
// every lattice point on it is.
struct TLattice {
    Int64 X0 = 0, Y0 = 0;
    int W = 0, H = 0;
    std::vector<char> Free;

    explicit TLattice(const TScene& S)
    {
        Int64 MinX = std::min(S.X1, S.X2), MaxX = std::max(S.X1, S.X2);
        Int64 MinY = std::min(S.Y1, S.Y2), MaxY = std::max(S.Y1, S.Y2);
        for (const TDimensionArray& D : S.Obstacles) {
            MinX = std::min<Int64>(MinX, D.ThisRect.Left);
            MaxX = std::max<Int64>(MaxX, D.ThisRect.Right);
            MinY = std::min<Int64>(MinY, D.ThisRect.Top);
            MaxY = std::max<Int64>(MaxY, D.ThisRect.Bottom);
        }
        X0 = MinX - Step; // the lattice origin for aligned areas
        Y0 = MinY - Step;
        W = int((MaxX + 2 * Step - X0) / Step) + 1;
        H = int((MaxY + 2 * Step - Y0) / Step) + 1;
        Free.resize(size_t(W * H));
        for (int I = 0; I < W; ++I)
            for (int K = 0; K < H; ++K)
                Free[size_t(I * H + K)] = std::none_of(
                    S.Obstacles.begin(), S.Obstacles.end(), [&](const TDimensionArray& D) {
                        return Inside(D, X0 + I * Step, Y0 + K * Step);
                    });
    }
    int Index(Int64 X, Int64 Y) const { return int((X - X0) / Step) * H + int((Y - Y0) / Step); }
};

// The shortest lattice path, by breadth-first search; -1 when there is none.
Int64 ShortestLatticePath(const TScene& S)
{
    const TLattice L(S);
    std::vector<int> Dist(L.Free.size(), -1);
    std::deque<std::pair<int, int>> Queue{{int((S.X1 - L.X0) / Step), int((S.Y1 - L.Y0) / Step)}};
    Dist[size_t(L.Index(S.X1, S.Y1))] = 0;
    const int EI = L.Index(S.X2, S.Y2);
    while (!Queue.empty()) {
        const auto [I, K] = Queue.front();
        Queue.pop_front();
        if (I * L.H + K == EI)
            return Int64(Dist[size_t(EI)]) * Step;
        for (const auto& [DI, DK] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int NI = I + DI, NK = K + DK;
            if (NI < 0 || NK < 0 || NI >= L.W || NK >= L.H)
                continue;
            int& D = Dist[size_t(NI * L.H + NK)];
            if (D >= 0 || !L.Free[size_t(NI * L.H + NK)])
                continue;
            D = Dist[size_t(I * L.H + K)] + 1;
            Queue.push_back({NI, NK});
        }
    }
    return -1;
}

// The shortest lattice path with at most B bends, for B = 0 .. AMaxBends (-1 where there is
// none), layer by layer: a layer turns every point of the one before onto the other axis and then
// runs along the axis in both senses. A reversal on one axis never shortens a path, so an axis
// stands for a direction.
std::vector<Int64> FewestBendLengths(const TScene& S, int AMaxBends)
{
    const TLattice L(S);
    const int N = L.W * L.H;
    constexpr int Unreached = std::numeric_limits<int>::max() / 2;
    // [axis][point], axis 0 horizontal, 1 vertical.
    std::array<std::vector<int>, 2> Dist{std::vector<int>(size_t(N), Unreached),
                                         std::vector<int>(size_t(N), Unreached)};
    Dist[0][size_t(L.Index(S.X1, S.Y1))] = Dist[1][size_t(L.Index(S.X1, S.Y1))] = 0;
    auto Run = [&L](std::vector<int>& D, int AAxis) {
        const int Lines = AAxis == 0 ? L.H : L.W, Along = AAxis == 0 ? L.W : L.H;
        for (int Line = 0; Line < Lines; ++Line) {
            auto At = [&](int P) { return AAxis == 0 ? P * L.H + Line : Line * L.H + P; };
            for (int Sense : {1, -1})
                for (int P = Sense > 0 ? 1 : Along - 2; P >= 0 && P < Along; P += Sense) {
                    const int Here = At(P), Before = At(P - Sense);
                    if (L.Free[size_t(Here)] && D[size_t(Before)] + 1 < D[size_t(Here)])
                        D[size_t(Here)] = D[size_t(Before)] + 1;
                }
        }
    };
    std::vector<Int64> Out;
    const int EI = L.Index(S.X2, S.Y2);
    for (int B = 0; B <= AMaxBends; ++B) {
        if (B > 0) {
            // A bend: what one axis reached starts on the other.
            const std::vector<int> H = Dist[0];
            for (int P = 0; P < N; ++P) {
                Dist[0][size_t(P)] = std::min(Dist[0][size_t(P)], Dist[1][size_t(P)]);
                Dist[1][size_t(P)] = std::min(Dist[1][size_t(P)], H[size_t(P)]);
            }
        }
        Run(Dist[0], 0);
        Run(Dist[1], 1);
        const int Best = std::min(Dist[0][size_t(EI)], Dist[1][size_t(EI)]);
        Out.push_back(Best >= Unreached ? -1 : Int64(Best) * Step);
    }
    return Out;
}

} // namespace

// The search promises the shortest route of the first shape that works, not a shortest path:
// compared with a plain search over the same lattice it is never shorter, never crosses an
// obstacle, an L is the shortest path itself, and a route of four to seven points is the shortest
// lattice path with as many bends, none having fewer.
namespace {

void CompareWithTheLattice(unsigned ASeed, bool ADense)
{
    std::mt19937 Rng(ASeed);
    TRouteOptions O;
    O.GridStep = Step;
    O.ObstacleMargin = 0;
    O.PickShortest = true;
    TRouteGrid G;
    int Routed = 0;
    std::array<int, 8> Shapes{};
    double ExcessSum = 0, ExcessMax = 0;
    for (int Scene = 0; Scene < 1000; ++Scene) {
        const TScene S = RandomScene(Rng, ADense);
        SCOPED_TRACE(testing::Message() << "scene " << Scene);
        const TReturnArray R = G.FindRoutePath(S.Obstacles, S.X1, S.Y1, 0, S.X2, S.Y2, 0, O);
        ASSERT_GE(R.size(), 2u);
        EXPECT_EQ(R.front(), (TKvnPoint3D{S.X1, S.Y1, 0}));
        EXPECT_EQ(R.back(), (TKvnPoint3D{S.X2, S.Y2, 0}));
        const Int64 Best = ShortestLatticePath(S);
        const bool Fallback = R.size() == 2 && R[0].X != R[1].X && R[0].Y != R[1].Y;
        if (Fallback || Best < 0)
            continue;
        Int64 Length = 0;
        for (size_t I = 1; I < R.size(); ++I) {
            ASSERT_TRUE(R[I].X == R[I - 1].X || R[I].Y == R[I - 1].Y) << "slanted segment " << I;
            Length += std::abs(Int64(R[I].X) - R[I - 1].X) + std::abs(Int64(R[I].Y) - R[I - 1].Y);
            for (const TDimensionArray& D : S.Obstacles)
                ASSERT_FALSE(SegmentHits(D, R[I - 1], R[I])) << "segment " << I;
        }
        EXPECT_GE(Length, Best);
        if (R.size() <= 3) {
            EXPECT_EQ(Length, Best);
        }
        // The first shape that works, and the shortest of that shape: a route of n points has
        // n - 2 bends at most, and no route has fewer than n - 3.
        const int Shape = G.LastShape();
        ASSERT_GE(Shape, 3);
        const std::vector<Int64> Fewest = FewestBendLengths(S, Shape - 2);
        if (Shape > 3) {
            EXPECT_EQ(Fewest[size_t(Shape - 3)], -1) << "a route of " << Shape - 1 << " points";
        }
        EXPECT_EQ(Length, Fewest[size_t(Shape - 2)]) << "shape " << Shape;
        ++Shapes[size_t(Shape)];
        ++Routed;
        const double Excess = double(Length - Best) / double(Best);
        ExcessSum += Excess;
        ExcessMax = std::max(ExcessMax, Excess);
    }
    EXPECT_GT(Routed, 500);
    if (ADense) {
        EXPECT_GT(Shapes[6] + Shapes[7], 0);
    }
    std::cout << "routed " << Routed << " of 1000; excess over the shortest lattice path: mean "
              << 100 * ExcessSum / std::max(Routed, 1) << " %, worst " << 100 * ExcessMax
              << " %; points 3: " << Shapes[3] << ", 4: " << Shapes[4] << ", 5: " << Shapes[5]
              << ", 6: " << Shapes[6] << ", 7: " << Shapes[7] << "\n";
}

} // namespace

TEST(RouteOptimality, NeverShorterThanTheLatticePathAndNeverThroughAnObstacle)
{
    CompareWithTheLattice(20261218, false);
}

TEST(RouteOptimality, DenseScenesNeedMoreBendsAndStayShortestOfTheirShape)
{
    CompareWithTheLattice(20261219, true);
}
