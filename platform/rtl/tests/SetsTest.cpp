/*
 * Checks TSet as a bit mask over ordinals: changing members, combining sets, storing and restoring
 * the mask, and values outside the range. A second set of 64 values tests the full width of the
 * mask.
 */
#include "platform/rtl/Sets.h"
#include "platform/rtl/Exceptions.h"

#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

namespace {

enum TColorKind {
    ck_Red,
    ck_Green,
    ck_Blue,
    ck_Black
};
using TColorKinds = TSet<TColorKind, 4>;

} // namespace

TEST(Sets, OperationsAndMask)
{
    TColorKinds s{ck_Red, ck_Blue};
    EXPECT_TRUE(s.Contains(ck_Red));
    EXPECT_FALSE(s.Contains(ck_Green));
    s.Include(ck_Green);
    s.Exclude(ck_Red);
    EXPECT_EQ(s, (TColorKinds{ck_Green, ck_Blue}));
    // Green is ordinal 1 and Blue is 2, so the mask is 2 + 4 = 6.
    EXPECT_EQ(s.Mask(), 0b0110u);

    const TColorKinds a{ck_Red, ck_Green}, b{ck_Green, ck_Black};
    EXPECT_EQ(a + b, (TColorKinds{ck_Red, ck_Green, ck_Black}));
    EXPECT_EQ(a - b, TColorKinds{ck_Red});
    EXPECT_EQ(a * b, TColorKinds{ck_Green});
    EXPECT_TRUE((a * TColorKinds{ck_Blue}).Empty());
    EXPECT_TRUE(TColorKinds{ck_Red} <= a);
    EXPECT_FALSE(a <= b);
    EXPECT_EQ(a.Count(), 2);

    // Stored masks: bit n is ordinal n; bits no value stands for are dropped.
    EXPECT_EQ(TColorKinds::FromMask(0b1001), (TColorKinds{ck_Red, ck_Black}));
    // Bits 4 to 15 lie past the four values, so nothing remains.
    EXPECT_EQ(TColorKinds::FromMask(0xFFF0).Mask(), 0u);
    EXPECT_EQ(TColorKinds::FromMask(s.Mask()), s);

    // Asking about a foreign value answers false, while including one throws and leaves the set as
    // it was.
    EXPECT_FALSE(s.Contains(static_cast<TColorKind>(7)));
    EXPECT_THROW(s.Include(static_cast<TColorKind>(4)), ERangeError);
    EXPECT_THROW(s.Include(static_cast<TColorKind>(-1)), ERangeError);
    EXPECT_EQ(s, (TColorKinds{ck_Green, ck_Blue}));

    using TWide = TSet<int, 64>;
    // Bit 63 needs a shift in 64 bits; a plain int would be too narrow.
    EXPECT_EQ(TWide{63}.Mask(), std::uint64_t{1} << 63);
    EXPECT_EQ(TWide::FromMask(~std::uint64_t{0}).Count(), 64);
}
