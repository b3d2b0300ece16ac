// The connection plan's update window on the real program in process: the plans it finds, its
// modes and that only rebuilding is offered.

#include "tools/connectionplan/gui/UpdateFormPirrow.h"

#include "tools/plans/core/tests/PlanProgramFixture.h"

#include "tools/connectionplan/core/PirrowConfig.h"

#include "main/automation/oldapp/OldAppLists.h"

#include "foundation/UnicodeFile.h"
#include "platform/rtl/Classes.h"
#include "plugins/base/PlanGlobals.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"

#include <QDialog>
#include <QPushButton>
#include <QRadioButton>

namespace {

using namespace plantest;

// Runs each test against the program living in the test process, with a settings file of its own.
// SetUp builds the base fixture first, since the facade installed at its end comes from the
// running application; TearDown takes things down in the opposite order.
struct PirrowUpdateWindowInProgram : PlanProgramFixture {
    void SetUp() override
    {
        PlanProgramFixture::SetUp();
        ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        ToolStrings().SetLanguage(QStringLiteral("uk"));
        ProgramStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        ProgramStrings().SetLanguage(QStringLiteral("uk"));
        const String Settings = Path("Pirrow.ini");
        // The settings file exists before the configuration is pointed at it and reset, so the
        // reset works on this test's file and not on a user's.
        EnsureUnicodeFile(Settings);
        connplan::TUIC::SetInifileName(Settings);
        connplan::TUIC::ResetConfig(false);
        const kvn::KvnPtr<kvn::IKvnApplication> Application = kvn::AutomationApplication();
        SetGlobalKvn(new TKvn(Application.Query<kvn::IApp>().Get(), Application.Get()));
    }
    void TearDown() override
    {
        // The global facade, the arguments and the plan globals outlive a test, so they are
        // cleared here while the base fixture still stands.
        SetGlobalKvn(nullptr);
        SetToolArguments({});
        ResetPlanGlobals();
        PlanProgramFixture::TearDown();
    }
    // Pages of AFunctions; those in ASections carry the connection plan's settings.
    void MakePages(const std::vector<int>& AFunctions, const std::vector<int>& ASections)
    {
        NewProject("plans.pro", int(AFunctions.size()));
        for (size_t P = 0; P < AFunctions.size(); ++P)
            Kvn->SetPageFunction(int(P), AFunctions[P]);
        for (int P : ASections) {
            TStringList Lines;
            // The values are derived from the page index, so a test can tell whose settings were
            // loaded: page 1 gets the day 02 and the length 10001. The literal 0 before the day
            // holds for indexes up to 8.
            Lines.Add(QStringLiteral("TimeStamp=2026-12-0%1T10:00:00").arg(P + 1));
            Lines.Add(QStringLiteral("ConnLineLength=%1").arg(10000 + P));
            // A failed assertion here leaves MakePages, not the test that called it.
            ASSERT_TRUE(Kvn->ApplicationDataWriteSection(P, QStringLiteral("Pirrow"), &Lines));
        }
        // Pages were written through the fixture's facade while the window reads through the
        // global one, so both drop what they have cached.
        Kvn->DropPageCache();
        GlobalKvn()->DropPageCache();
    }
    std::unique_ptr<connplan::TFormUpdatePirrow> Window(const QStringList& AArguments)
    {
        // The arguments are in place and the old globals gone before the window is built, so that
        // neither its constructor nor Initialize works with those of an earlier window.
        SetToolArguments(AArguments);
        ResetPlanGlobals();
        auto W = std::make_unique<connplan::TFormUpdatePirrow>();
        W->Initialize();
        return W;
    }
};

TEST_F(PirrowUpdateWindowInProgram, OffAPlanPageTheWindowIsForANewPlanAndOnlyRebuilds)
{
    MakePages({0, 0}, {});
    const auto W = Window({});
    EXPECT_FALSE(W->IsPlanPageActive());
    EXPECT_FALSE(W->IsUpdateMode());
    EXPECT_TRUE(W->AllPlansInProject().empty());
    EXPECT_EQ(W->windowTitle(), GetToolString(53500));
    // isVisibleTo asks whether the button would show if the window did, so the window need not be
    // shown.
    EXPECT_FALSE(W->BtnUpdateMethodChanges->isVisibleTo(W.get()));
    EXPECT_TRUE(W->BtnUpdateMethodRebuild->isChecked());
    EXPECT_TRUE(W->GetItemsInExistingPlan().empty());
}

TEST_F(PirrowUpdateWindowInProgram, TwoPlansSplitByAnotherPageAreTwoAndEachLoadsItsSettings)
{
    // Function 14 marks the plan pages. Counted from 0 they are 1, 2 and 4, and page 3 between
    // them ends the first run, which gives the plans 1-2 and 4-4.
    MakePages({0, 14, 14, 0, 14}, {1, 4});
    const auto W = Window({QStringLiteral("/UPDATE:4")});
    ASSERT_EQ(W->AllPlansInProject().size(), 2u);
    EXPECT_EQ(W->AllPlansInProject()[0].FFromPage, 1);
    EXPECT_EQ(W->AllPlansInProject()[0].FToPage, 2);
    EXPECT_EQ(W->AllPlansInProject()[1].FFromPage, 4);
    EXPECT_EQ(W->AllPlansInProject()[1].FToPage, 4);
    EXPECT_TRUE(W->IsUpdateMode());
    // The switch names page 4, and the index is the place in the list of plans: the second one, 1.
    EXPECT_EQ(W->CurrentPlanIndex(), 1);
    EXPECT_FALSE(W->BtnUpdateMethodChanges->isVisibleTo(W.get())) << "only rebuilding";
    // The cast to a reference throws if the configuration is of another type, which fails the
    // test.
    const auto& C = dynamic_cast<const connplan::TConfigPirrow&>(W->GetPlanConfig(1));
    EXPECT_EQ(C.ConnLineLength, 10001);
    const auto& D = dynamic_cast<const connplan::TConfigPirrow&>(W->GetPlanConfig(4));
    EXPECT_EQ(D.ConnLineLength, 10004);
    // No included names: the components come in the order they are collected.
    EXPECT_TRUE(W->GetIncludedComponentsStart().isEmpty());
}

TEST_F(PirrowUpdateWindowInProgram, TheSettingsWindowHandsTheProgramBackWhenItGoes)
{
    MakePages({0}, {});
    const auto W = Window({});
    // The lock is taken before the settings window is made, so the checks below show that making
    // it leaves the lock alone and destroying it releases it.
    GlobalKvn()->LockUserInterface(5, true);
    ASSERT_TRUE(kvn::oldapp::UserInterfaceLocked());
    const TKvn* Before = GlobalKvn();
    plan::IFormConfigPlan* Config = nullptr;
    std::unique_ptr<QDialog> Settings = W->GetConfigForm(Config);
    ASSERT_NE(Config, nullptr);
    EXPECT_EQ(GlobalKvn(), Before) << "a program in process keeps its facade";
    EXPECT_TRUE(kvn::oldapp::UserInterfaceLocked()) << "locked while the window is open";
    Settings.reset();
    EXPECT_FALSE(kvn::oldapp::UserInterfaceLocked());
}

} // namespace
