#include "foundation/BitFlags.h"

#include <gtest/gtest.h>

namespace {

TEST(BitFlags, SetAndTestEveryWidthAndName)
{
    Byte B = 0x0F;
    SetByteBits(B, 0x81, true);
    EXPECT_EQ(B, 0x8F);
    SetByteBits(B, 0x03, false);
    EXPECT_EQ(B, 0x8C);
    EXPECT_TRUE(ByteHasBits(B, 0x84));
    EXPECT_FALSE(ByteHasBits(B, 0x85)); // every bit of the mask is needed

    Word W = 0;
    SetWordBits(W, 0x8000, true);
    EXPECT_TRUE(WordHasBits(W, 0x8000));
    EXPECT_TRUE(WordHasBits(W, 0)); // an empty mask is always there

    // The sign bit of a signed status word, through every 32-bit name.
    Integer L = 1;
    SetLongBits2(L, Integer(0x80000000u), true);
    EXPECT_EQ(L, Integer(0x80000001u));
    SetLongBits(L, 1, false);
    EXPECT_EQ(L, Integer(0x80000000u));
    Cardinal C = 0xFFFFFFFF;
    SetLongBits2(C, 0x10, false);
    EXPECT_EQ(C, 0xFFFFFFEFu);
    const std::pair<const char*, bool (*)(Cardinal, Cardinal)> names[] = {
        {"LongHasBits", &LongHasBits},
        {"LongHasBits2", &LongHasBits2},
        {"LongHasBits3", &LongHasBits3},
    };
    for (const auto& [name, Has] : names) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Has(L, 0x80000000u));
        EXPECT_FALSE(Has(L, 0x80000001u));
    }
}

} // namespace
