#pragma once

#include <gtest/gtest.h>

namespace mrltest {

// The exit code of a run whose every case skipped (CTest's SKIP_RETURN_CODE, cmake/Mrl.cmake):
// CTest runs a suite per process, and such a suite reads as skipped rather than passed.
constexpr int AllSkippedExitCode = 77;

// Runs the cases the command line selects.
inline int RunTests()
{
    const int Result = RUN_ALL_TESTS();
    const ::testing::UnitTest& Run = *::testing::UnitTest::GetInstance();
    if (Result == 0 && Run.successful_test_count() == 0 && Run.skipped_test_count() > 0)
        return AllSkippedExitCode;
    return Result;
}

} // namespace mrltest
