/*
 * Checks that version numbers are joined by dots into four parts.
 */
#include "foundation/Version.h"

#include <gtest/gtest.h>

TEST(Version, BuildStrHasFourDottedNumbers)
{
    EXPECT_EQ((TFixedFileVersion{6, 2, 10, 301}).BuildStr(), QStringLiteral("6.2.10.301"));
    EXPECT_EQ(ProgramFileVersion().BuildStr().count(QLatin1Char('.')), 3);
}
