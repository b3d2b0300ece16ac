// Scale steps, the choice of turn, the column box and the run's rotation cache.

#include "tools/plans/core/PlanRotation.h"

#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

namespace {

using namespace plan;

TEST(PlanRotation, ScaleSteps)
{
    EXPECT_EQ(NextSmallerScale(1), 0.7);
    EXPECT_EQ(NextSmallerScale(0.7), 0.5);
    EXPECT_EQ(NextSmallerScale(0.25), 0.18);
    EXPECT_EQ(NextSmallerScale(0.18), 0);
    EXPECT_EQ(NextSmallerScale(0.3), 0);

    const struct {
        int32_t A, B, MaxA, MaxB;
        double Expected;
    } Cases[] = {
        {20000, 10000, 8000, 8000, 0.18}, // 0.35 would leave 3500
        {8000, 6000, 8000, 8000, 1},
        {3000, 2000, 8000, 8000, 1}, // within: small sizes do not matter
        {20000, 20000, 10000, 10000, 0.5},
        {10000, 10000, 7000, 7000, 0.7},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(FitScale(C.A, C.B, C.MaxA, C.MaxB), C.Expected) << C.A << " " << C.B;
}

TEST(PlanRotation, TheSideMostLinesLeaveIsTurnedLeft)
{
    const struct {
        TRect Counts; // Left, Top, Right, Bottom
        bool Turn, Flat;
        int32_t Expected;
    } Cases[] = {
        {{1, 0, 3, 0}, false, false, 0}, // 3 does not beat 1 + 2
        {{1, 0, 4, 0}, false, false, 1800}, {{0, 0, 0, 0}, true, false, 900},
        {{0, 0, 0, 0}, false, false, 0},    {{0, 1, 0, 2}, false, false, 2700},
        {{0, 3, 1, 0}, false, true, 1800}, // flat: no quarter turn
        {{5, 1, 0, 2}, true, false, 2700}, // turn: the left side does not count
    };
    for (const auto& C : Cases) {
        EXPECT_EQ(ChooseSymbolRotation(C.Counts, C.Turn, C.Flat), C.Expected)
            << C.Counts.Left << C.Counts.Top << C.Counts.Right << C.Counts.Bottom << C.Turn
            << C.Flat;
    }
    EXPECT_EQ(ChooseByFlag(1, 2, true), 1);
    EXPECT_EQ(ChooseByFlag(1, 2, false), 2);
}

TEST(PlanRotation, ColumnBoxExchangesTheAxesAcrossTheRows)
{
    TSymbolSizeData Across(false);
    Across.SetSymbolBox(Rect(1, 2, 3, 4));
    EXPECT_EQ(Across.SymbolBox(), Rect(4, 3, 2, 1));
    EXPECT_EQ(Across.TrueSymbolBox(), Rect(2, 3, 4, 1));
    EXPECT_EQ(Across.RelWidth(), 2);
    EXPECT_EQ(Across.RelHeight(), 2);
    TSymbolSizeData Along(true);
    Along.SetSymbolBox(Rect(1, 2, 3, 4));
    EXPECT_EQ(Along.SymbolBox(), Rect(1, 2, 3, 4));
    Along.SetSymbolBox(Rect(0, INT32_MAX, 0, -10));
    EXPECT_THROW(Along.RelHeight(), EIntOverflow);
}

TEST(PlanRotation, CacheKeepsOneEntryPerSymbolAtTheEnd)
{
    TRotationScaleCalcList L;
    L.Add(7, 900, 1);
    L.Add(8, 4500, 0.5);
    L.Add(7, -900, 0.7);
    ASSERT_EQ(L.Items().size(), 2u);
    EXPECT_EQ(L.Items()[0].Rotation, 900) << "4500 reduced";
    EXPECT_EQ(L.Items()[1].OrigHandle, 7);
    EXPECT_EQ(L.Items()[1].Rotation, -900) << "the sign kept";
    L.Add(8, 0, 1);
    L.Add(8, 1800, 1);
    ASSERT_EQ(L.Items().size(), 2u);
    EXPECT_EQ(L.Items()[1].Rotation, 1800);
    EXPECT_EQ(L.FindItem(7)->Scale, 0.7);
    EXPECT_EQ(L.FindItem(9), nullptr);
}

} // namespace
