#pragma once
// Terminal plan settings for the tests, written into a folder of their own.

#include "tools/plans/core/PlanConfigTC.h"

#include "tests/testmain/TestSupport.h"

#include <memory>

namespace termplan::testing {

// External symbols only, right of the terminals, rows top to bottom.
struct TExternalRightSettings {
    mrltest::TempDir Dir;
    plan::TConfigTerm Config{Dir.File(QStringLiteral("Ostrell.ini"))};
    TExternalRightSettings()
    {
        Config.ExtInt = plan::eiExternal;
        Config.ExternalOnLeft = false;
        Config.TopToBottom = true;
    }
};

} // namespace termplan::testing
