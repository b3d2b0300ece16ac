/*
 * Tests the search for a free rectangle around a centre, which pulls the sides of a given
 * rectangle in to the segments that cross it. Segments are passed as a list, through Free or
 * directly, and in the last test as a polyline held by TLines, where the caller names the centre.
 */
#include "model/FreeRect.h"
#include "model/Line.h"
#include "model/Lines.h"

#include <gtest/gtest.h>

namespace {

TLongRect Free(std::initializer_list<std::array<Integer, 4>> ASegments, const TLongRect& R)
{
    TObjectList Segs(0);
    for (const auto& S : ASegments)
        Segs.Add(new THLine(S[0], S[1], S[2], S[3]));
    TLongRect Out{};
    FindFreeRectAroundCentre(Segs, R, Out);
    return Out;
}

// Top, Left, Bottom, Right.
const TLongRect R{100, 0, 0, 100};

} // namespace

TEST(FreeRect, Cases)
{
    struct TRow {
        const char* Name;
        std::initializer_list<std::array<Integer, 4>> Segments;
        TLongRect Expected;
    };
    const TRow Rows[] = {
        {"no segments", {}, R},
        {"vertical through the left half", {{20, 0, 20, 100}}, TLongRect{100, 20, 0, 100}},
        {"outside", {{200, 0, 200, 100}, {-50, -10, -40, -20}}, R},
        {"left and right", {{20, 0, 20, 100}, {70, 0, 70, 100}}, TLongRect{100, 20, 0, 70}},
        {"below and above", {{0, 10, 100, 10}, {0, 90, 100, 90}}, TLongRect{90, 0, 10, 100}},
        // A cut on the centre line keeps nothing on that side: no room holds the centre.
        {"through the centre", {{50, 0, 50, 100}}, R},
    };
    for (const TRow& Row : Rows) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(Free(Row.Segments, R), Row.Expected);
    }
}

// The call sorts the list it is given: x = 40 lies 10 from the centre at 50, x = 5 lies 45 away.
// Just the nearer line limits the result.
TEST(FreeRect, SegmentsAreOrderedNearestFirst)
{
    TObjectList Segs(0);
    auto* Far = new THLine(5, 0, 5, 100);
    auto* Near = new THLine(40, 0, 40, 100);
    Segs.Add(Far);
    Segs.Add(Near);
    TLongRect Out{};
    FindFreeRectAroundCentre(Segs, R, Out);
    EXPECT_EQ(Segs.GetItemAsPointer(0), Near);
    EXPECT_EQ(Out, (TLongRect{100, 40, 0, 100}));
}

// Four points make three segments, and the right side moves to 80 only if the last of them is used
// too.
TEST(FreeRect, LinesInsideRectUsesEverySegment)
{
    TLines Lines;
    auto* L = new TGdrLine(3, ls_Solid, 0, 0, 0);
    L->AddLinePoint({20, 0, 0});
    L->AddLinePoint({20, 100, 0});
    L->AddLinePoint({80, 100, 0});
    L->AddLinePoint({80, 0, 0});
    Lines.InsertLine(L);
    TLongRect Rect = R;
    Lines.LinesInsideRect(Rect, TLongPoint{50, 50});
    EXPECT_EQ(Rect, (TLongRect{100, 20, 0, 80}));
}
