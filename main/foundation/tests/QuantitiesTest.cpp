/*
 * Pins the rules of the quantity, aspect order, integer and scale helpers with tables of inputs
 * and results. A quantity fits one Integer: whole numbers are stored as they are, fractions as
 * negative hundredths, and the sign tells DecodeQuantity which form it has. An aspect order packs
 * three items into hexadecimal digits, as in 0x312. Round trips through a function and its inverse
 * show that the pairs agree.
 */
#include "foundation/Quantities.h"

#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(Quantities, EncodeStoresWholeNumbersAndMinusHundredths)
{
    struct Case {
        double Quantity;
        Integer Stored;
    };
    // Both forms are clamped one short of the Integer limit: 3e9 becomes 2147483646, and
    // 21474836.47, which would be -2147483647, becomes -2147483646.
    const Case Cases[] = {
        {3, 3},
        {0, 0},
        {2.5, -250},
        {0.125, -12}, // 12.5 hundredths, halves to even
        {2147483646, 2147483646},
        {2147483647, 2147483646},
        {3e9, 2147483646},
        {21474836.47, -2147483646},
        {1e12 + 0.5, -2147483646},
    };
    for (const Case& C : Cases) {
        // No row expects 77, so a call that stores nothing fails.
        Integer Stored = 77;
        EncodeQuantity(Stored, C.Quantity);
        EXPECT_EQ(Stored, C.Stored) << C.Quantity;
    }
    EXPECT_DOUBLE_EQ(DecodeQuantity(-250), 2.5);
    EXPECT_DOUBLE_EQ(DecodeQuantity(7), 7);
    // The lowest Integer cannot be negated as an Integer, so decoding has to widen it before it
    // divides by 100.
    EXPECT_DOUBLE_EQ(DecodeQuantity(-2147483647 - 1), 21474836.48);
    for (double Q : {0.01, 1.5, 12.0, 99.99}) {
        Integer Stored = 0;
        EncodeQuantity(Stored, Q);
        EXPECT_DOUBLE_EQ(DecodeQuantity(Stored), Q);
    }
}

TEST(Quantities, QuantitiesThatCannotBeStoredRaiseAndKeepTheTarget)
{
    // Negative quantities have no stored form, because the minus sign already marks hundredths.
    for (double Q : {-1.0, -2.5, std::numeric_limits<double>::quiet_NaN(),
                     std::numeric_limits<double>::infinity()}) {
        Integer Stored = 42;
        EXPECT_THROW(EncodeQuantity(Stored, Q), ERangeError) << Q;
        EXPECT_EQ(Stored, 42) << Q;
    }
}

TEST(Quantities, AspectOrderCodes)
{
    struct ItemCase {
        Integer Place, Order, Expected;
    };
    // Place 1 is the highest digit, so 0x312 holds 3, 1, 2. A digit of 0 yields the place itself,
    // as in 0x302 at place 2, and places outside 1 to 3 come back unchanged.
    const ItemCase Items[] = {{1, 0x123, 1}, {1, 0x312, 3}, {2, 0x312, 1}, {3, 0x312, 2},
                              {2, 0x302, 2}, {1, 0, 1},     {4, 0x123, 4}, {0, 0x312, 0}};
    for (const ItemCase& C : Items)
        EXPECT_EQ(AspectOrderItem(C.Place, C.Order), C.Expected) << C.Place << " " << C.Order;

    EXPECT_EQ(AspectOrderPlace(3, 0x312), 1);
    EXPECT_EQ(AspectOrderPlace(1, 0x312), 2);
    EXPECT_EQ(AspectOrderPlace(2, 0x312), 3);
    // An item that is not in the order has place 0.
    EXPECT_EQ(AspectOrderPlace(2, 0x113), 0);

    EXPECT_EQ(MakeAspectOrder(3, 1, 2), 0x312);
    EXPECT_EQ(MakeAspectOrder(1, 2, 3), 0x123);
    // Items that are not 1, 2 and 3 once each give the default 0x123. These three rows all add up
    // to 6, so a check of the sum alone would let them through.
    EXPECT_EQ(MakeAspectOrder(2, 2, 2), 0x123);
    EXPECT_EQ(MakeAspectOrder(0, 3, 3), 0x123);
    EXPECT_EQ(MakeAspectOrder(-1, 3, 4), 0x123);
    for (Integer Order : {0x123, 0x132, 0x213, 0x231, 0x312, 0x321}) {
        EXPECT_EQ(MakeAspectOrder(AspectOrderItem(1, Order), AspectOrderItem(2, Order),
                                  AspectOrderItem(3, Order)),
                  Order);
    }
}

TEST(Quantities, IntegerHelpers)
{
    EXPECT_TRUE(IsWordRange(0));
    EXPECT_TRUE(IsWordRange(65535));
    EXPECT_FALSE(IsWordRange(65536));
    EXPECT_FALSE(IsWordRange(-1));
    EXPECT_EQ(ClampToWord(-5), 0);
    EXPECT_EQ(ClampToWord(70000), 65535);
    EXPECT_EQ(ClampToWord(1234), 1234);

    // The difference of these limits overflows Int64, so the comparison cannot rest on a
    // subtraction.
    const Int64 Low = std::numeric_limits<Int64>::min();
    const Int64 High = std::numeric_limits<Int64>::max();
    EXPECT_EQ(CompareIntegers(Low, High), -1);
    EXPECT_EQ(CompareIntegers(High, Low), 1);
    EXPECT_EQ(CompareIntegers(5, 5), 0);
    EXPECT_EQ(CompareIntegers2(Low, High), -1);

    // Even widths go down to the next odd one, 4 to 3, and anything below 1 becomes 1.
    const std::pair<Integer, Integer> Widths[] = {{-3, 1}, {0, 1}, {1, 1}, {2, 1},
                                                  {3, 3},  {4, 3}, {9, 9}};
    for (const auto& [W, Expected] : Widths) {
        Integer V = W;
        MakeOddPenWidth(V);
        EXPECT_EQ(V, Expected) << W;
    }
}

TEST(Quantities, SignedPercentSteps)
{
    // Positive steps add to 1, so 50 gives 1.5. Negative steps divide: -100 gives 100 / (100 +
    // 100) = 0.5.
    EXPECT_DOUBLE_EQ(SignedPercentToScale(0), 1.0);
    EXPECT_DOUBLE_EQ(SignedPercentToScale(50), 1.5);
    EXPECT_DOUBLE_EQ(SignedPercentToScale(-100), 0.5);
    EXPECT_DOUBLE_EQ(SignedPercentToScale(-2147483647 - 1), 100.0 / 2147483748.0);

    EXPECT_EQ(ScaleToSignedPercent(1.5), 50);
    EXPECT_EQ(ScaleToSignedPercent(0.8), -25);
    EXPECT_EQ(ScaleToSignedPercent(1.0), 0);
    // Scales such as 1.1 have no exact binary form, so the way back has to round, not cut off.
    for (Integer P = -300; P <= 300; ++P)
        EXPECT_EQ(ScaleToSignedPercent(SignedPercentToScale(P)), P);

    for (double F : {0.0, -1.0, 1e300, std::numeric_limits<double>::quiet_NaN(),
                     std::numeric_limits<double>::infinity()})
        EXPECT_THROW(ScaleToSignedPercent(F), ERangeError) << F;
}

TEST(Quantities, FormatScaleRatio)
{
    // Scales below 1 are inverted: 0.4 becomes 2.5, which is shown as 2 and not 3.
    const std::pair<double, const char*> Cases[] = {{0.5, "1:2"}, {0.01, "1:100"}, {0.4, "1:2"},
                                                    {1, "1:1"},   {2.5, "2:1"},    {10, "10:1"}};
    for (const auto& [Scale, Expected] : Cases)
        EXPECT_EQ(FormatScaleRatio(Scale), QString::fromLatin1(Expected)) << Scale;
    EXPECT_THROW(FormatScaleRatio(0), ERangeError);
    // The inverse, 1e12, does not fit an Integer.
    EXPECT_THROW(FormatScaleRatio(1e-12), ERangeError);
}

} // namespace
