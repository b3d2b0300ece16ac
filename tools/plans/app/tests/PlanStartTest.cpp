// The plan program's start-up rules that need no running program: the switches, the page
// functions that are no diagram pages, the version box's text and the files a report names.

#include "tools/plans/app/PlanStart.h"

#include "plugins/base/ToolUtil.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

// Holds no data of its own: the tool arguments set by SetToolArguments outlive a test body, so the
// teardown empties them, after a failed test too, and no switch reaches the next test.
struct PlanStart : ::testing::Test {
    void TearDown() override { SetToolArguments({}); }
};

} // namespace

TEST_F(PlanStart, TheCableRunAndTheCheckAreWholeSwitches)
{
    // A slash or a dash leads a switch and letter case is ignored. "/CABLE:1", the bare "CABLE"
    // and "/CHECKED" in one row must leave both answers false.
    const struct {
        QStringList Arguments;
        bool Cable, Check;
    } Cases[] = {
        {{}, false, false},
        {{QStringLiteral("/CABLE")}, true, false},
        {{QStringLiteral("-cableplan"), QStringLiteral("/check")}, true, true},
        {{QStringLiteral("/CABLE:1"), QStringLiteral("CABLE"), QStringLiteral("/CHECKED")},
         false,
         false},
        {{QStringLiteral("/N:/home"), QStringLiteral("-Check")}, false, true},
    };
    for (const auto& C : Cases) {
        // IsCablePlanRun takes no list and depends on this call; IsPlanCheckRun gets the same list
        // directly.
        SetToolArguments(C.Arguments);
        EXPECT_EQ(IsCablePlanRun(), C.Cable) << C.Arguments.join(u' ').toStdString();
        EXPECT_EQ(IsPlanCheckRun(C.Arguments), C.Check) << C.Arguments.join(u' ').toStdString();
    }
}

TEST_F(PlanStart, OnlyTitleAndPlanPagesAreNoDiagramPages)
{
    // One page of another function decides: in {1, 4} the 4 makes the answer false despite the 1.
    // An empty list gives true.
    const struct {
        std::vector<int> Functions;
        bool None;
    } Cases[] = {
        {{}, true},
        {{1, 11, 12, 14}, true},
        {{14, 14}, true},
        // A parts list, a plain page, a divider: diagram pages.
        {{1, 4}, false},
        {{11, 0}, false},
        {{13}, false},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(OnlyNonDiagramPageFunctions(C.Functions), C.None) << C.Functions.size();
}

TEST_F(PlanStart, TheVersionBoxNamesBothVersionsAndThePath)
{
    // Lines are parted by a lone \r, and the path is that of the running test executable.
    EXPECT_EQ(
        PlanVersionText(),
        QStringLiteral("Graphical Terminal Plan / Graphical Cable Plan\rModule file version: ") +
            GetFileVersionText() + QStringLiteral("\rProduct version: ") + GetProductVersionText() +
            QStringLiteral("\rPath: ") + QCoreApplication::applicationFilePath());
}

TEST_F(PlanStart, AReportNamesTheCablePlanSettingsThenTheTerminalPlanSettings)
{
    SetToolArguments({QStringLiteral("/N:/work/home")});
    // An entry already present must stay in front, as the call appends.
    QStringList Files{QStringLiteral("first")};
    AddSettingsFilesToCrashReport(Files);
    EXPECT_EQ(Files, (QStringList{QStringLiteral("first"), QStringLiteral("/work/home/CblPlan.ini"),
                                  QStringLiteral("/work/home/Ostrell.ini")}));
}
