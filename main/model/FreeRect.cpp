/*
 * Narrows a rectangle step by step until it fits between line segments while still holding its
 * centre. The search starts with the whole rectangle as one candidate, and each segment, nearest
 * first, replaces the candidates it touches by the parts beside it that keep the centre. The
 * largest candidate left at the end is the result. TLines feeds the search with the pieces of its
 * own polylines and overwrites the caller's rectangle with the answer.
 */
#include "model/FreeRect.h"

#include "model/Line.h"
#include "model/Lines.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct TCand {
    Int64 X1, Y1, X2, Y2;
    bool operator==(const TCand&) const = default;
    // The sides are Int64 because a product of two coordinates soon leaves the Integer range:
    // 100000 by 100000 gives 10^10.
    Int64 Area() const { return (X2 - X1) * (Y2 - Y1); }
};

Int64 Centre(Int64 ALow, Int64 AHigh)
{
    // Halves go to the even neighbour.
    return Int64(std::nearbyint(double(ALow) + double(std::llabs(AHigh - ALow)) / 2.0));
}

} // namespace

void FindFreeRectAroundCentre(TObjectList& ASegments, const TLongRect& ARect, TLongRect& AResult)
{
    const Int64 CX = Centre(ARect.Left, ARect.Right);
    const Int64 CY = Centre(ARect.Bottom, ARect.Top);

    // Nearest segments first: a vertical one by its horizontal distance from the centre, any
    // other by the vertical distance of its first point.
    std::vector<THLine*> Segs;
    for (int I = 0; I < ASegments.Count(); ++I)
        if (auto* S = dynamic_cast<THLine*>(ASegments.GetItemAsPointer(I)))
            Segs.push_back(S);
    const auto Dist = [&](const THLine* S) {
        return S->X1 == S->X2 ? std::llabs(Int64(S->X1) - CX) : std::llabs(Int64(S->Y1) - CY);
    };
    std::stable_sort(Segs.begin(), Segs.end(),
                     [&](const THLine* A, const THLine* B) { return Dist(A) < Dist(B); });
    for (std::size_t I = 0; I < Segs.size(); ++I)
        ASegments.List()[I] = Segs[I];

    std::vector<TCand> Cands{{ARect.Left, ARect.Bottom, ARect.Right, ARect.Top}};
    for (const THLine* S : Segs) {
        const Int64 SX1 = std::min(S->X1, S->X2), SX2 = std::max(S->X1, S->X2);
        const Int64 SY1 = std::min(S->Y1, S->Y2), SY2 = std::max(S->Y1, S->Y2);
        std::vector<TCand> Parts;
        std::vector<TCand> Kept;
        for (const TCand& R : Cands) {
            const auto In = [&](Int64 X, Int64 Y) {
                return R.X1 <= X && X <= R.X2 && R.Y1 <= Y && Y <= R.Y2;
            };
            // A segment counts by its bounding box, so a slanted line blocks the whole box between
            // its ends. The last two tests catch one that enters and leaves without a corner
            // inside.
            const bool Touches = In(SX1, SY1) || In(SX2, SY2) ||
                                 (R.Y1 <= SY1 && SY2 <= R.Y2 && SX1 <= R.X1 && R.X1 <= SX2) ||
                                 (R.X1 <= SX1 && SX2 <= R.X2 && SY1 <= R.Y1 && R.Y1 <= SY2);
            std::vector<TCand> Mine;
            if (Touches) {
                const bool InY = R.Y1 < CY && CY < R.Y2;
                const bool InX = R.X1 < CX && CX < R.X2;
                // In a rectangle 0..100 by 0..100, a segment at X 70 from Y 20 to 40 gives the
                // left part 0..70 (area 7000) and the upper part Y 40..100 (area 6000); the left
                // one wins later.
                if (R.X1 <= SX1 && SX1 <= R.X2 && SX1 != R.X1 && R.X1 < CX && CX < SX1 && InY)
                    Mine.push_back({R.X1, R.Y1, SX1, R.Y2});
                if (R.X1 <= SX2 && SX2 <= R.X2 && SX2 != R.X2 && SX2 < CX && CX < R.X2 && InY)
                    Mine.push_back({SX2, R.Y1, R.X2, R.Y2});
                if (R.Y1 <= SY1 && SY1 <= R.Y2 && SY1 != R.Y1 && InX && R.Y1 < CY && CY < SY1)
                    Mine.push_back({R.X1, R.Y1, R.X2, SY1});
                // The upper part tests the centre with its borders.
                if (R.Y1 <= SY2 && SY2 <= R.Y2 && SY2 != R.Y2 && R.X1 <= CX && CX <= R.X2 &&
                    SY2 <= CY && CY <= R.Y2)
                    Mine.push_back({R.X1, SY2, R.X2, R.Y2});
            }
            // A candidate without a part that holds the centre stays whole, so the list never runs
            // empty.
            if (Mine.empty())
                Kept.push_back(R);
            else
                Parts.insert(Parts.end(), Mine.begin(), Mine.end());
        }
        // Two candidates can yield the same part; it is kept once.
        for (const TCand& P : Parts)
            if (std::find(Kept.begin(), Kept.end(), P) == Kept.end())
                Kept.push_back(P);
        Cands = std::move(Kept);
    }

    const TCand* Best = nullptr;
    for (const TCand& C : Cands)
        if (C.Area() > 0 && C.X1 <= CX && CX <= C.X2 && C.Y1 <= CY && CY <= C.Y2 &&
            (!Best || C.Area() > Best->Area()))
            Best = &C;
    if (!Best) {
        AResult = ARect;
        return;
    }
    // The members are initialised in the order top, left, bottom, right.
    AResult = TLongRect{Integer(Best->Y2), Integer(Best->X1), Integer(Best->Y1), Integer(Best->X2)};
}

void TLines::LinesInsideRect(TLongRect& ARect, const TLongPoint& APoint) const
{
    TObjectList Segments(0);
    for (int I = 0; I < Count(); ++I) {
        const TGdrLine* L = Line(I);
        // A line of n points gives n - 1 segments, a single point none.
        for (int K = 1; L && K < L->Count(); ++K) {
            const TJoinPoint* A = L->Point(K - 1);
            const TJoinPoint* B = L->Point(K);
            Segments.Add(new THLine(A->X, A->Y, B->X, B->Y));
        }
    }
    TLongRect Result;
    FindFreeRectAroundCentre(Segments, ARect, Result);
    ARect = Result;
}
