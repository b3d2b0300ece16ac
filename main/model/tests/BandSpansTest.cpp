#include "model/BandSpans.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

// Three rows of tiles (rows 0-9, 10-19, 20-29) by two columns (0-49, 50-99).
TBandSpans Grid(int AShares = 1)
{
    return TBandSpans({0, 10, 20, 30}, {0, 50, 100}, AShares);
}

} // namespace

TEST(BandSpans, ABoxReachesTheTilesItsPixelsMeet)
{
    const TBandSpans S = Grid();
    struct TCase {
        TRect Box;
        TBandSpan Span;
    };
    const TCase Cases[] = {
        {{0, 0, 0, 0}, {0, 0, 0, 0}},
        {{49, 9, 50, 10}, {0, 1, 0, 1}},  // a corner of four tiles
        {{50, 10, 99, 19}, {1, 1, 1, 1}}, // one tile whole
        {{-500, -500, 500, 500}, {0, 2, 0, 1}},
        {{10, 25, 20, 90}, {2, 2, 0, 0}}, // below the last row's first pixel, past the area
        {{10, 30, 20, 40}, {1, 0, 1, 0}}, // under the area: none
        {{-20, 5, -1, 6}, {1, 0, 1, 0}},  // left of it: none
        {{10, 8, 20, 7}, {1, 0, 1, 0}},   // an empty box
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.Box.Left << "," << C.Box.Top << " " << C.Box.Right
                                        << "," << C.Box.Bottom);
        const TBandSpan Got = S.SpanOfBox(C.Box);
        EXPECT_EQ(std::tie(Got.Top, Got.Bottom, Got.Left, Got.Right),
                  std::tie(C.Span.Top, C.Span.Bottom, C.Span.Left, C.Span.Right));
    }
    EXPECT_FALSE(S.SpanOfBox({-1, -1, 200, 200}).Holds({3, 0}));
    EXPECT_FALSE(S.Partial(S.SpanOfBox({-1, -1, 200, 200})));
    EXPECT_TRUE(S.Partial(S.SpanOfBox({0, 0, 99, 19})));
    EXPECT_TRUE(S.Partial(S.SpanOfBox({10, 30, 20, 40})));
    // A new table holds every tile until a share sets it.
    TBandSpans T = Grid();
    std::vector<TBandSpan>& Table = T.Add(&S, 3);
    EXPECT_EQ(&T.Add(&S, 3), &Table);
    EXPECT_TRUE(T.Of(&S, 3)[2].Holds({2, 1}));
    // A list that changed its count since is drawn whole.
    EXPECT_EQ(T.Of(&S, 4), nullptr);
    EXPECT_EQ(T.Of(&Table, 3), nullptr);
}

TEST(BandSpans, SharesSplitAListWholeAndTheirLayerMarksAddUp)
{
    for (const int Count : {0, 1, 7, 100}) {
        int Next = 0;
        for (int Share = 0; Share < 3; ++Share) {
            const auto [From, To] = TBandSpans::ShareOf(Count, Share, 3);
            EXPECT_EQ(From, Next);
            EXPECT_GE(To, From);
            Next = To;
        }
        EXPECT_EQ(Next, Count);
    }
    TBandSpans S = Grid(2);
    S.MarkLayer(0, 3);
    S.MarkLayer(1, 200);
    std::array<Byte, 256> Modes{};
    Modes[3] = 0x03;
    S.AddLayerMarks(Modes);
    EXPECT_EQ(Modes[3], 0x83);
    EXPECT_EQ(Modes[200], 0x80);
    EXPECT_EQ(Modes[4], 0);
}
