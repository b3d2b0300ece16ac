#include "routing/RouteGrid.h"

#include <gtest/gtest.h>

#include <deque>
#include <iostream>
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

// Rectangles on the 5 mm lattice, the ends on free lattice points.
TScene RandomScene(std::mt19937& Rng)
{
    TScene S;
    std::uniform_int_distribution<int> Cell(0, 12), Size(0, 3), Count(1, 8);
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

// The shortest lattice path over the search's own lattice (two steps beyond the search area),
// by breadth-first search; -1 when there is none.
Int64 ShortestLatticePath(const TScene& S)
{
    Int64 MinX = std::min(S.X1, S.X2), MaxX = std::max(S.X1, S.X2);
    Int64 MinY = std::min(S.Y1, S.Y2), MaxY = std::max(S.Y1, S.Y2);
    for (const TDimensionArray& D : S.Obstacles) {
        MinX = std::min<Int64>(MinX, D.ThisRect.Left);
        MaxX = std::max<Int64>(MaxX, D.ThisRect.Right);
        MinY = std::min<Int64>(MinY, D.ThisRect.Top);
        MaxY = std::max<Int64>(MaxY, D.ThisRect.Bottom);
    }
    const Int64 X0 = MinX - Step, Y0 = MinY - Step; // the lattice origin for aligned areas
    const int W = int((MaxX + 2 * Step - X0) / Step) + 1,
              H = int((MaxY + 2 * Step - Y0) / Step) + 1;
    std::vector<int> Dist(size_t(W * H), -1);
    auto Index = [&](Int64 X, Int64 Y) { return int((X - X0) / Step) * H + int((Y - Y0) / Step); };
    auto Free = [&S](Int64 X, Int64 Y) {
        return std::none_of(S.Obstacles.begin(), S.Obstacles.end(),
                            [&](const TDimensionArray& D) { return Inside(D, X, Y); });
    };
    std::deque<std::pair<Int64, Int64>> Queue{{S.X1, S.Y1}};
    Dist[size_t(Index(S.X1, S.Y1))] = 0;
    while (!Queue.empty()) {
        const auto [X, Y] = Queue.front();
        Queue.pop_front();
        if (X == S.X2 && Y == S.Y2)
            return Int64(Dist[size_t(Index(X, Y))]) * Step;
        for (const auto& [DX, DY] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const Int64 NX = X + DX * Step, NY = Y + DY * Step;
            if (NX < X0 || NY < Y0 || NX > X0 + Int64(W - 1) * Step ||
                NY > Y0 + Int64(H - 1) * Step)
                continue;
            int& D = Dist[size_t(Index(NX, NY))];
            if (D >= 0 || !Free(NX, NY))
                continue;
            D = Dist[size_t(Index(X, Y))] + 1;
            Queue.push_back({NX, NY});
        }
    }
    return -1;
}

} // namespace

// The search promises the shortest route of the first shape that works, not a shortest path:
// compared with a plain search over the same lattice it is never shorter, never crosses an
// obstacle, and an L is the shortest path itself.
TEST(RouteOptimality, NeverShorterThanTheLatticePathAndNeverThroughAnObstacle)
{
    std::mt19937 Rng(20261218);
    TRouteOptions O;
    O.GridStep = Step;
    O.ObstacleMargin = 0;
    O.PickShortest = true;
    TRouteGrid G;
    int Routed = 0;
    double ExcessSum = 0, ExcessMax = 0;
    for (int Scene = 0; Scene < 1000; ++Scene) {
        const TScene S = RandomScene(Rng);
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
        ++Routed;
        const double Excess = double(Length - Best) / double(Best);
        ExcessSum += Excess;
        ExcessMax = std::max(ExcessMax, Excess);
    }
    EXPECT_GT(Routed, 500);
    std::cout << "routed " << Routed << " of 1000; excess over the shortest lattice path: mean "
              << 100 * ExcessSum / std::max(Routed, 1) << " %, worst " << 100 * ExcessMax << " %\n";
}
