/*
 * Checks the fast route engine against a slow reference by giving both the same random input and
 * requiring equal results. One seeded generator feeds the scene and option builders. The lattice
 * tests share a helper that routes each scene through both grids and counts the routes by number
 * of points, while the tray test builds a page, compares the two node networks, then compares
 * routes and messages. Each test ends by checking those counts, so a run whose scenes never reach
 * the interesting cases fails even when all routes agree.
 */
#include "routing/tests/RouteReference.h"

#include "routing/RouteGrid.h"
#include "routing/TestRoutePage.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <iostream>
#include <random>

namespace {

// All draws of a test come from this one sequence, so adding, removing or reordering a draw
// changes every later scene. The standard fixes the output of mt19937 but not the algorithm of
// uniform_int_distribution, so a seed gives the same scenes only with the same standard library.
struct TRandom {
    std::mt19937 Rng;
    explicit TRandom(unsigned ASeed) : Rng(ASeed) {}
    int Int(int ALo, int AHi) { return std::uniform_int_distribution<int>(ALo, AHi)(Rng); }
    bool Chance(int APercent) { return Int(0, 99) < APercent; }
    // Draws a multiple of AStep with both ends included: Coord(-20000, 60000, 500) picks -40 to
    // 120 and scales it back. The divisions truncate toward zero, so limits that are not multiples
    // of AStep shift the range.
    Integer Coord(int ALo, int AHi, int AStep) { return Int(ALo / AStep, AHi / AStep) * AStep; }
};

DimensionArray RandomObstacles(TRandom& R, int AMin = 0, int AMax = 10)
{
    DimensionArray D;
    const int N = R.Int(AMin, AMax);
    for (int I = 0; I < N; ++I) {
        TDimensionArray O;
        const Integer L = R.Coord(-20000, 60000, 500), T = R.Coord(-20000, 60000, 500);
        const int Kind = R.Int(0, 9);
        // Five of ten kinds give boxes. Kinds 0 to 2 set ReleLowestY to -1 and 3 and 4 set it to
        // 0; kind 1 is also a signal symbol and kind 3 a text tied to one. Width and height may be
        // 0.
        if (Kind <= 4) { // symbol or text
            O.ThisRect = {L, T, L + R.Coord(0, 15000, 500), T + R.Coord(0, 15000, 500)};
            O.ReleLowestY = Kind <= 2 ? -1 : 0;
            O.SymbolTypeIsSignal = Kind == 1;
            O.TextToSignalSymbol = Kind == 3;
        } else { // a drawn line piece
            O.IsPrintLine = true;
            O.PrintLineDirection = Byte(Kind == 5 ? 1 : Kind == 6 ? 2 : Kind == 7 ? 1 : 2);
            if (Kind == 9 && R.Chance(50))
                O.PrintLineDirection = 3;
            // Direction 1 keeps Y fixed, 2 keeps X fixed, and 3 rises by half its run: Len 10000
            // ends 10000 across and 5000 along Y. Len may be 0, which leaves a single point.
            const Integer Len = R.Coord(0, 40000, 500);
            O.ThisRect = O.PrintLineDirection == 1   ? TKvnRect{L, T, L + Len, T}
                         : O.PrintLineDirection == 2 ? TKvnRect{L, T, L, T + Len}
                                                     : TKvnRect{L, T, L + Len, T + Len / 2};
        }
        D.push_back(O);
    }
    // Only the first obstacle can carry the bound, in about a tenth of the scenes that have
    // obstacles.
    if (!D.empty() && R.Chance(10)) {
        D.front().ReleBoundSet = true;
        D.front().ReleLowestY = R.Coord(0, 30000, 500);
    }
    return D;
}

TRouteOptions RandomOptions(TRandom& R)
{
    TRouteOptions O;
    // The second draw happens only when the first fails, so the shares are 70% for 5000 and 15%
    // each for 2500 and 3500.
    O.GridStep = R.Chance(70) ? 5000 : R.Chance(50) ? 2500 : 3500;
    O.ObstacleMargin = R.Chance(60) ? 2500 : 0;
    O.PickShortest = R.Chance(75);
    O.AllowCrossLines = R.Chance(70);
    O.AllowCrossDiagonals = R.Chance(50);
    O.UseTrays = R.Chance(50);
    O.AllowTrayShortcut = R.Chance(50);
    O.AppendLength = R.Chance(20);
    O.FallbackTwoPoint = R.Chance(90);
    O.ScaleFactor = R.Chance(80) ? 1 : 2;
    // Without this branch the direction and stub length keep their defaults. The short stub of
    // 1500 is below every grid step drawn above.
    if (R.Chance(15)) {
        O.StartDirection = Byte(R.Int(1, 4));
        O.StartStubLength = R.Chance(70) ? 5000 : 1500;
    }
    if (R.Chance(15)) {
        O.EndDirection = Byte(R.Int(1, 4));
        O.EndStubLength = R.Chance(70) ? 2500 : 1000;
    }
    return O;
}

// Used only in failure messages; the assertion evaluates its streamed text only when it fails.
QString Describe(const TReturnArray& A)
{
    QStringList Parts;
    for (const TKvnPoint3D& P : A)
        Parts << QStringLiteral("(%1,%2,%3)").arg(P.X).arg(P.Y).arg(P.Z);
    return Parts.join(QLatin1Char(' '));
}

// Random lattice scenes: every point, Z and appended length as the plain transcription gives it.
void CompareLatticeScenes(unsigned ASeed, int AScenes, int AMinObstacles, int AMaxObstacles,
                          int (&ASizes)[10])
{
    TRandom R(ASeed);
    // Both grids live through all scenes, so state left over from one route that alters the next
    // also shows up as a difference. No page is loaded into either, so UseTrays is tried here
    // without a tray network.
    TRouteGrid Grid;
    TReferenceGrid Reference;
    for (int Scene = 0; Scene < AScenes; ++Scene) {
        const DimensionArray D = RandomObstacles(R, AMinObstacles, AMaxObstacles);
        const TRouteOptions O = RandomOptions(R);
        const Integer X1 = R.Coord(-20000, 70000, 500), Y1 = R.Coord(-20000, 70000, 500);
        const Integer X2 = R.Coord(-20000, 70000, 500), Y2 = R.Coord(-20000, 70000, 500);
        const Integer Z1 = R.Chance(15) ? 100 : 0, Z2 = R.Chance(15) ? 250 : 0;
        const TReturnArray Want = Reference.FindRoutePath(D, X1, Y1, Z1, X2, Y2, Z2, O);
        const TReturnArray Got = Grid.FindRoutePath(D, X1, Y1, Z1, X2, Y2, Z2, O);
        // A failure returns from this helper only; the calling test still prints and checks the
        // counts gathered so far.
        ASSERT_EQ(Got, Want) << "scene " << Scene << "\n got  " << Describe(Got).toStdString()
                             << "\n want " << Describe(Want).toStdString();
        // Slot 9 collects every route of nine points or more, which keeps the index inside the ten
        // slots.
        ++ASizes[std::min<size_t>(Got.size(), 9)];
    }
}

} // namespace

// Thousands of small scenes: the scenes reach every shape, the fallback and the stubs.
TEST(RouteReference, LatticeScenesMatchThePlainTranscription)
{
    int Sizes[10] = {};
    CompareLatticeScenes(4711, 3000, 0, 10, Sizes);
    for (size_t N = 2; N < 10; ++N)
        std::cout << Sizes[N] << " routes of " << N << (N == 9 ? "+" : "") << " points\n";
    // Each of these lengths must turn up at least six times, or the agreement would say little
    // about that shape.
    for (size_t N : {2u, 3u, 4u, 5u, 6u, 7u})
        EXPECT_GT(Sizes[N], 5) << N << " points";
}

// Crowded scenes, where more routes need five points or more and their ties are broken.
TEST(RouteReference, CrowdedLatticeScenesMatchThePlainTranscription)
{
    int Sizes[10] = {};
    CompareLatticeScenes(4712, 1000, 15, 40, Sizes);
    for (size_t N = 2; N < 10; ++N)
        std::cout << Sizes[N] << " routes of " << N << (N == 9 ? "+" : "") << " points\n";
    EXPECT_GT(Sizes[5] + Sizes[6] + Sizes[7], 50);
}

// Random tray pages: the same network, the same routes and the same messages.
TEST(RouteReference, TrayScenesMatchThePlainTranscription)
{
    TRandom R(815);
    int TrayRoutes = 0, WithMessages = 0;
    for (int Scene = 0; Scene < 600; ++Scene) {
        TTestRoutePage P;
        P.GrpSnap = R.Chance(70) ? 5000 : 2500;
        const int Trays = R.Int(1, 4);
        for (int T = 0; T < Trays; ++T) {
            std::vector<TKvnPoint3D> Points{{R.Coord(0, 60000, 1000), R.Coord(0, 60000, 1000), 0}};
            const int Segments = R.Int(1, 3);
            for (int S = 0; S < Segments; ++S) {
                TKvnPoint3D Next = Points.back();
                // Four in ten segments change only X, four only Y, and two both, which gives
                // slanted trays. A draw may repeat the old coordinate and leave a segment of zero
                // length.
                const int Kind = R.Int(0, 9);
                if (Kind < 4)
                    Next.X = R.Coord(0, 60000, 1000);
                else if (Kind < 8)
                    Next.Y = R.Coord(0, 60000, 1000);
                else {
                    Next.X = R.Coord(0, 60000, 1000);
                    Next.Y = R.Coord(0, 60000, 1000);
                }
                Points.push_back(Next);
            }
            P.AddLine(Points, R.Chance(80) ? ls_EmptyBox : ls_SolidBox, true,
                      R.Coord(1000, 6000, 1000));
        }
        const int Symbols = R.Int(0, 4);
        for (int S = 0; S < Symbols; ++S) {
            const Integer L = R.Coord(0, 60000, 500), B = R.Coord(0, 60000, 500);
            P.AddSymbol({L, B + R.Coord(1000, 10000, 500), L + R.Coord(1000, 10000, 500), B});
        }
        if (R.Chance(30))
            P.AddLine({{R.Coord(0, 60000, 500), 20000, 0}, {R.Coord(0, 60000, 500), 20000, 0}});

        TRouteGrid Grid;
        TReferenceGrid Reference;
        Grid.InitRouteGridFromPage(P);
        Reference.InitRouteGridFromPage(P);
        // The sizes must agree first, because the loop below indexes both lists with I. Nodes are
        // compared by position, so their order has to match too.
        ASSERT_EQ(Grid.TrayNodes().size(), Reference.TrayNodes.size()) << "scene " << Scene;
        for (size_t I = 0; I < Reference.TrayNodes.size(); ++I) {
            const TGridPosition &A = Grid.TrayNodes()[I], &B = Reference.TrayNodes[I];
            ASSERT_TRUE(A.X == B.X && A.Y == B.Y &&
                        A.IsLineStartStopPoint == B.IsLineStartStopPoint &&
                        A.Neighbors == B.Neighbors)
                << "scene " << Scene << " node " << I;
        }
        // Both sides route around this one list collected by the engine, so the comparison covers
        // the routing and not the collecting.
        const DimensionArray D =
            Grid.CollectRouteObstacles(P, nullptr, true, true, true, true, true);
        QStringList Messages;
        SetRouteDiagnosticsProc([&Messages](const QString& T) { Messages << T; });
        for (int Route = 0; Route < 5; ++Route) {
            TRouteOptions O = PointToPointRouteOptions(1);
            O.AllowTrayShortcut = R.Chance(60);
            O.PickShortest = R.Chance(80);
            TKvnPoint3D A, B;
            // The empty check comes first because the index draw needs an upper limit of at least
            // 0. Half of the starts then lie exactly on a node, the rest anywhere up to 5000
            // beyond the tray area.
            if (!Reference.TrayNodes.empty() && R.Chance(50)) {
                const TGridPosition& N =
                    Reference.TrayNodes[size_t(R.Int(0, int(Reference.TrayNodes.size()) - 1))];
                A = {N.X, N.Y, 0};
            } else {
                A = {R.Coord(-5000, 65000, 500), R.Coord(-5000, 65000, 500), 0};
            }
            // The end is drawn independently, so it can hit the same node as the start.
            if (!Reference.TrayNodes.empty() && R.Chance(50)) {
                const TGridPosition& N =
                    Reference.TrayNodes[size_t(R.Int(0, int(Reference.TrayNodes.size()) - 1))];
                B = {N.X, N.Y, 0};
            } else {
                B = {R.Coord(-5000, 65000, 500), R.Coord(-5000, 65000, 500), 0};
            }
            // Both lists are emptied before each route, so the comparison below sees the messages
            // of this route alone.
            Messages.clear();
            Reference.Messages.clear();
            const TReturnArray Want = Reference.FindRoutePath(D, A.X, A.Y, 0, B.X, B.Y, 0, O);
            const TReturnArray Got = Grid.FindRoutePath(D, A.X, A.Y, 0, B.X, B.Y, 0, O);
            ASSERT_EQ(Got, Want) << "scene " << Scene << " route " << Route << "\n got  "
                                 << Describe(Got).toStdString() << "\n want "
                                 << Describe(Want).toStdString();
            ASSERT_EQ(Messages, Reference.Messages) << "scene " << Scene << " route " << Route;
            // Read right after the engine's route; each true result adds 1.
            TrayRoutes += Grid.TrayMode();
            WithMessages += !Messages.isEmpty();
        }
        SetRouteDiagnosticsProc({});
    }
    // At least 301 of the 3000 routes must use tray mode and at least 6 must give messages, since
    // two empty message lists also compare equal.
    EXPECT_GT(TrayRoutes, 300);
    EXPECT_GT(WithMessages, 5);
    std::cout << TrayRoutes << " tray routes, " << WithMessages << " with messages\n";
}
