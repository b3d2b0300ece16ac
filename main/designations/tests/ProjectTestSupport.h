#pragma once

#include "model/tests/ModelTestSettings.h"

#include <gtest/gtest.h>

// Tests that change settings the designation code reads: the global settings object over an
// empty settings file of the test's own.
class SettingsTest : public ::testing::Test {
protected:
    modeltest::TTestSettings FSettings;
};
