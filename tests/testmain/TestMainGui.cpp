#include <QApplication>
#include <gtest/gtest.h>

#include "startup/RegisterAll.h"
#include "tests/testmain/RunTests.h"

#include <cstdlib>

// GUI tests run headless as well: the offscreen platform has fonts and painting, no display.
int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("MRL_SOURCE_DIR", MRL_SOURCE_DIR, 0);
    ::setenv("MRL_PROGRAM_DIR", MRL_PROGRAM_DIR, 0);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // Tests see the libraries as the program does; a test that needs other answers replaces a
    // hook and restores it.
    RegisterAll();
    return mrltest::RunTests();
}
