#pragma once

#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/ProgramState.h"

#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

// The global settings object over an empty settings file in a temporary folder, for tests that
// change settings the designation code reads.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetProgramFolder(FDir.Path() + u'/');
        SetHomeFolder(FDir.Path() + u'/');
        bool startFailed = false;
        CreateGlobalSettings(startFailed);
        ASSERT_NE(Defs(), nullptr);
    }
    void TearDown() override
    {
        SaveAndFreeGlobalSettings();
        SetProgramFolder(FOldProgramFolder);
        SetHomeFolder(FOldHomeFolder);
    }

    mrltest::TempDir FDir;
    String FOldProgramFolder = ProgramFolder();
    String FOldHomeFolder = HomeFolder();
};
