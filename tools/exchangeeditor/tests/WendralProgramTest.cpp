// The program started as a process: a second start hands its command line to the first and
// ends, so one editor serves every exported file.

#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(WendralProgram, ASecondStartHandsOverAndEnds)
{
    mrltest::TempDir Home;
    const QStringList Args{QStringLiteral("/N:") + Home.Path()};
    mrltest::ExpectSecondStartEnds(QStringLiteral(MRL_WENDRAL), Args, Args);
}

} // namespace
