#pragma once
// The layout tests' common ground: a cable plan configuration on a snap of 2.5 mm, the plain
// designations, the tool texts; and outputs made from a cable name and a symbol index.

#include "tools/plans/cable/CableOutputs.h"

#include "tools/plans/core/PlanConfigTC.h"
#include "tools/plans/core/tests/PlainRefDes.h"

#include "plugins/base/PlanGlobals.h"
#include "plugins/base/ToolLanguage.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

namespace cabletest {

struct CableLayoutFixture : ::testing::Test {
    plantest::TPlainRefDes Plain;
    mrltest::TempDir Dir;
    plan::TConfigCable Config{Dir.File(QStringLiteral("CblPlan.ini"))};
    int32_t OldSnap = 0;

    void SetUp() override
    {
        ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        ToolStrings().SetLanguage(QStringLiteral("uk"));
        OldSnap = PlanGlobals().Snap();
        PlanGlobals().SetSnap(2500);
        Config.Snap = 2500;
        Config.TopToBottom = true;
        Config.SpaceLines = 2500;
        Config.SpaceLineToSymbol = 5000;
        Config.Cbl_SpaceBtwCables = 0;
        Config.Cbl_SpaceBtwTermRow = 0;
    }
    void TearDown() override { PlanGlobals().SetSnap(OldSnap); }

    // An output to symbol ASymbol on pin APin, with a cable of that name (none for an empty
    // name) and no up or down line.
    static plan::TCableOutput& AddOutput(plan::TCableOutputList& AList, const char* ACable,
                                         int ASymbol, int APin = 0)
    {
        auto O = std::make_unique<plan::TCableOutput>();
        O->SymbolIndex = ASymbol;
        O->PinNo = APin;
        O->SymbolUpperOffset = O->SymbolLowerOffset = -1;
        if (*ACable) {
            O->CableHandle = 1;
            O->CableInfo = std::make_unique<plan::TCableInfo>();
            O->CableInfo->RefDes.CName = QString::fromLatin1(ACable);
        }
        return AList.Add(std::move(O));
    }
};

} // namespace cabletest
