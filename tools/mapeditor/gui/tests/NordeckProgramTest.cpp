// The program started as a process: a second start hands over to the first and ends.

#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(NordeckProgram, ASecondStartEndsAndLeavesTheFirst)
{
    mrltest::TempDir Home;
    const QStringList Args{QStringLiteral("/N") + Home.Path(), QStringLiteral("-SILENT")};
    mrltest::ExpectSecondStartEnds(QStringLiteral(MRL_NORDECK), Args,
                                   Args + QStringList{QStringLiteral("other.map")});
}

} // namespace
