/*
 * Checks Upper() against Lower() itself, so no fixed number is assumed.
 */
#include "upper/Upper.h"
#include "lower/tests/LowerSupport.h"

#include <gtest/gtest.h>

TEST(Upper, IsAboveLower)
{
    EXPECT_EQ(Upper(), Lower() + 1);
}
