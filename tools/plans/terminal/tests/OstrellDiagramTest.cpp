// The terminal plan diagram's own steps that need no program: caption, configuration and the
// drawing area handed to the calculation.

#include "PlanSettingsFixture.h"

#include "tools/plans/terminal/OstrellDiagram.h"

#include "tools/plans/core/PlanSymbols.h"
#include "tools/plans/core/PlanTermSettings.h"

#include "plugins/base/PlanGlobals.h"
#include "plugins/base/ToolLanguage.h"

#include <gtest/gtest.h>

namespace {

using namespace termplan;

// Exercises TOstrell's construction and two helper functions, OstrellDrawingArea and LibTypeFiles,
// on settings and symbol lists built in memory. The first test constructs diagrams and reads back
// their caption and the current configuration, the second compares drawing areas for both row
// directions, and the third collects symbol file names. Settings come from a fixture with a
// temporary folder, while the snap, the language and the current configuration are shared by the
// whole program.
TEST(OstrellDiagram, CaptionSaysWhetherThePlanIsUpdatedAndTheConfigurationBecomesTheCurrentOne)
{
    ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
    ToolStrings().SetLanguage(QStringLiteral("uk"));
    termplan::testing::TExternalRightSettings Plan;
    // The current configuration is the user's otherwise.
    plan::TTermUIC::SetInifileName(Plan.Dir.File(QStringLiteral("Current.ini")));
    Plan.Config.HeadlineExt = QStringLiteral("Field");
    for (const bool Update : {false, true}) {
        TOstrell Diagram(&Plan.Config, Update, false, {});
        EXPECT_EQ(Diagram.GetCaption(), GetToolString(Update ? 15099 : 15081));
        EXPECT_TRUE(Diagram.IsTermDiagram());
    }
    // Both diagrams are gone by now, so the configuration taken over from Plan.Config stays
    // current after the diagram that set it.
    EXPECT_EQ(plan::TTermUIC::GetConfig().HeadlineExt, "Field");
    try {
        TOstrell Diagram(nullptr, false, false, {});
        FAIL() << "no error";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), "Config=NIL not allowed");
    }
}

TEST(OstrellDiagram, DrawingAreaIsShrunkSnappedAndTurnedForLeftToRight)
{
    // The snap is global, so it is put back at the end for later tests. EXPECT checks carry on
    // after a failure and still reach that line; a failing ASSERT would leave 2500 behind.
    const int OldSnap = PlanGlobals().Snap();
    PlanGlobals().SetSnap(2500);
    termplan::testing::TExternalRightSettings Plan;
    Plan.Config.HorMarginTP = 1000;
    Plan.Config.TopMarginTP = 2000;
    Plan.Config.BottomMarginTP = 3000;
    const TRect Page{0, 200000, 400000, 0};
    // Left 1000 up to 2500; top 198000, right 399000 and bottom 3000 down to the snap.
    EXPECT_EQ(OstrellDrawingArea(Page, Plan.Config), (TRect{2500, 197500, 397500, 2500}));
    Plan.Config.TopToBottom = false;
    // The sides change places after the shrinking and snapping: the former right edge 397500
    // becomes the top, and the former top 197500 becomes the right.
    EXPECT_EQ(OstrellDrawingArea(Page, Plan.Config), (TRect{2500, 397500, 197500, 2500}))
        << "left is the lower edge, top the right edge";
    PlanGlobals().SetSnap(OldSnap);
}

TEST(OstrellDiagram, LibraryTypesAreThoseOfTheCablesAndWireNumbersEachOnce)
{
    plan::TKvnTerminalPlanData Data;
    EXPECT_TRUE(LibTypeFiles(Data).empty()) << "no cables, no wire numbers: nothing transferred";
    // Terminals and the symbols at their sides are copied, not transferred.
    const auto Add = [](plan::TKvnSymbolList& AList, const char* AFile) {
        auto S = std::make_unique<plan::TKvnSymbol>();
        S->Filename = QString::fromLatin1(AFile);
        AList.Add(std::move(S));
    };
    Add(*Data.ExternalSymbols, "/lib/IEC_NO.SYM");
    EXPECT_TRUE(LibTypeFiles(Data).empty());
    Add(*Data.ExternalCables, "/lib/IEC_W.SYM");
    Add(*Data.InternalCables, "/lib/iec_w.sym");
    Add(*Data.InternalCables, "/lib/W_SCREEN.SYM");
    Add(*Data.ExternalWireNos, "/lib/WIRENO.SYM");
    Add(*Data.InternalWireNos, "/lib/WIRENO.SYM");
    // Names differing only in case count as one file, and the spelling kept is that of the
    // internal cable, although the external one was added first. Cable files come before wire
    // number files, and the wire number symbol used on both sides appears once.
    EXPECT_EQ(LibTypeFiles(Data),
              (std::vector<String>{"/lib/iec_w.sym", "/lib/W_SCREEN.SYM", "/lib/WIRENO.SYM"}));
}

} // namespace
