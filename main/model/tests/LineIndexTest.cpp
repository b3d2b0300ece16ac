// The line list's search grid kept up to date line by line gives what a walk over the list and
// a grid built afresh give, over random edits of every kind.

#include "LineTestSupport.h"

#include "model/LineIndex.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace linetest;

namespace {

enum TEditKind {
    ek_Append,
    ek_Remove,
    ek_MovePoint,
    ek_AddPoint,
    ek_DropPoint,
    ek_Band,
    ek_Curve,
    ek_ReplaceInPlace,
    // These two change the list in ways the grid cannot follow line by line.
    ek_InsertInMiddle,
    ek_ExchangeBehindTheBack,
};

// One edit, drawn once and applied alike to two lists of equal lines.
struct TEdit {
    TEditKind Kind;
    int Line, Point, Other;
    Integer X, Y, DX, DY;
};

TGdrLine* NewLine(const TEdit& E)
{
    TGdrLine* L = MakeLine({{E.X, E.Y}, {E.X + E.DX, E.Y}, {E.X + E.DX / 2, E.Y + E.DY}});
    L->SetLay(Byte(E.Point % 2));
    return L;
}

void Apply(TLines& Lines, const TEdit& E)
{
    const int N = Lines.Count();
    TGdrLine* L = Lines.Line(E.Line % N);
    switch (E.Kind) {
    case ek_Append:
        Lines.InsertLine(NewLine(E));
        break;
    case ek_Remove:
        Lines.DeleteLine(L);
        delete L;
        break;
    case ek_MovePoint:
        L->Point(E.Point % L->Count())->SetPosition({E.X, E.Y, 0});
        break;
    case ek_AddPoint:
        L->AddLinePoint({E.X, E.Y, 0});
        break;
    case ek_DropPoint:
        if (L->Count() > 2)
            L->Points()->AtDispose(E.Point % L->Count());
        break;
    case ek_Band:
        L->SetLineStyle(ls_EmptyBox);
        L->SetDistance(E.DX);
        break;
    case ek_Curve:
        if (L->Count() <= MaxCurvedLinePoints)
            L->SetCurvedLine();
        break;
    case ek_ReplaceInPlace: {
        TGdrLine* Copy = nullptr;
        ASSERT_TRUE(Lines.ExchangeLines(L, Copy, false));
        delete L;
        break;
    }
    case ek_InsertInMiddle:
        Lines.InsertAt(E.Line % N, NewLine(E));
        break;
    case ek_ExchangeBehindTheBack:
        Lines.TList::Exchange(E.Line % N, E.Other % N);
        break;
    }
}

// What a search answers, by list and point positions so that two lists compare.
struct TAnswer {
    int Line = -1, Point = -1;
    bool StartOfSeg = false, PointHit = false;
    T3DLongPoint At;
    Integer FindLay = -1;
    int Next = 0;
    bool operator==(const TAnswer&) const = default;
};

std::string Describe(const TAnswer& A)
{
    return "line " + std::to_string(A.Line) + " point " + std::to_string(A.Point) + " at (" +
           std::to_string(A.At.X) + "," + std::to_string(A.At.Y) + ") next " +
           std::to_string(A.Next);
}

struct TProbe {
    T3DLongPoint P;
    int From;
    Byte Lay;
};

TAnswer Search(TLines& Lines, const TProbe& Q)
{
    TAnswer A;
    TSnap S{d_XY, 2500, false, {}};
    Lines.SetFoundIndex(Q.From % Lines.Count());
    A.At = Q.P;
    TJoinPoint* Hit = nullptr;
    TGdrLine* L = Lines.PosFindLineAndPoint(A.At, false, Q.Lay, S, S, 1, fm_All, Hit, A.StartOfSeg,
                                            A.PointHit, A.FindLay, 0);
    if (L) {
        A.Line = Lines.IndexOf(L);
        A.Point = L->Points()->IndexOf(Hit);
    }
    A.Next = Lines.FoundIndex();
    return A;
}

// Which line holds the point at (line, point), and how many lines hold it.
std::pair<int, int> Owner(const TLines& Lines, int ALine, int APoint)
{
    const TGdrLine* L = Lines.Line(ALine % Lines.Count());
    const TJoinPoint* P = L->Point(APoint % L->Count());
    int Index = -1;
    const TGdrLine* Found = Lines.PointFindLine(P, Index);
    return {Found ? Lines.IndexOf(Found) * 100 + Index : -1,
            Lines.PointFindNumberOfLinesContainingThisPoint(P)};
}

struct LineIndexTest : ::testing::TestWithParam<bool> {
    std::mt19937 Rng{17};
    int Random(int N) { return int(Rng() % unsigned(N)); }
    TEdit Draw(bool Disruptive)
    {
        const int Kinds = Disruptive ? ek_ExchangeBehindTheBack + 1 : ek_InsertInMiddle;
        TEdit E{TEditKind(Random(Kinds)), Random(1 << 20), Random(8),          Random(1 << 20),
                Random(200000),           Random(200000),  500 + Random(8000), 500 + Random(8000)};
        // Keep the list about its size: appends as often as removals.
        if (E.Kind == ek_Curve && Random(3) != 0)
            E.Kind = ek_Append;
        return E;
    }
    TProbe Probe(const TLines& Lines)
    {
        TProbe Q{{Random(200000), Random(200000), 0}, Random(1 << 20), Byte(Random(2))};
        if (Random(2) == 0) {
            // Near a point of some line, so that most probes hit.
            const TGdrLine* L = Lines.Line(Random(Lines.Count()));
            const TJoinPoint* P = L->Point(Random(L->Count()));
            Q.P = {P->X + Random(3001) - 1500, P->Y + Random(3001) - 1500, 0};
        }
        return Q;
    }
};

} // namespace

// With the plain edits the grid is never built again: each round counts its builds.
TEST_P(LineIndexTest, AGridKeptUpToDateAnswersAsAFreshOne)
{
    const bool Disruptive = GetParam();
    TLines Kept, Fresh;
    for (int I = 0; I < 400; ++I) {
        const TEdit E = Draw(false);
        Kept.InsertLine(NewLine(E));
        Fresh.InsertLine(NewLine(E));
    }
    for (int Round = 0; Round < 15; ++Round) {
        SCOPED_TRACE("round " + std::to_string(Round));
        // Two searches make the kept list build its grid.
        NoteGeometryChanged();
        Search(Kept, Probe(Kept));
        Search(Kept, Probe(Kept));
        const std::uint64_t Builds = TLineIndex::Builds();
        std::vector<TProbe> Probes;
        std::vector<TAnswer> Answers;
        std::vector<TEdit> Edits;
        for (int Step = 0; Step < 30; ++Step) {
            Edits.push_back(Draw(Disruptive));
            Apply(Kept, Edits.back());
            Apply(Fresh, Edits.back());
            // Searches between the edits make the grid catch up piece by piece.
            for (int K = 0; K < 5; ++K)
                Probes.push_back(Probe(Kept));
            Search(Kept, Probes.back());
        }
        for (const TProbe& Q : Probes)
            Answers.push_back(Search(Kept, Q));
        std::vector<std::pair<int, int>> Owners;
        for (const TEdit& E : Edits)
            Owners.push_back(Owner(Kept, E.Line, E.Point));
        if (!Disruptive) {
            EXPECT_EQ(TLineIndex::Builds(), Builds);
        }
        // The fresh list walks once, then builds its grid from scratch.
        NoteGeometryChanged();
        for (std::size_t K = 0; K < Probes.size(); ++K) {
            const TAnswer A = Search(Fresh, Probes[K]);
            EXPECT_EQ(Answers[K], A)
                << "probe " << K << ": kept " << Describe(Answers[K]) << ", fresh " << Describe(A);
        }
        for (std::size_t K = 0; K < Edits.size(); ++K)
            EXPECT_EQ(Owners[K], Owner(Fresh, Edits[K].Line, Edits[K].Point)) << "edit " << K;
    }
}

INSTANTIATE_TEST_SUITE_P(Edits, LineIndexTest, ::testing::Values(false, true),
                         [](const auto& Info) { return Info.param ? "Disruptive" : "Plain"; });
