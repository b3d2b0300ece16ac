// The terminal plan's update window on the real program in process: the plans it finds, the
// current plan, the modes and what the options of the first step allow.

#include "tools/plans/core/tests/PlanProgramFixture.h"

#include "tools/plans/gui/UpdateForms.h"

#include "platform/rtl/Classes.h"
#include "tools/plans/core/PlanTermSettings.h"

#include "foundation/UnicodeFile.h"
#include "plugins/base/PlanGlobals.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

namespace {

using namespace plantest;

struct UpdateWindowInProgram : PlanProgramFixture {
    void SetUp() override
    {
        PlanProgramFixture::SetUp();
        ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        ToolStrings().SetLanguage(QStringLiteral("uk"));
        ProgramStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        ProgramStrings().SetLanguage(QStringLiteral("uk"));
        const String Settings = Path("Ostrell.ini");
        EnsureUnicodeFile(Settings);
        TTermUIC::SetInifileName(Settings);
        TTermUIC::ResetConfig(false);
        const kvn::KvnPtr<kvn::IKvnApplication> Application = kvn::AutomationApplication();
        // The window's facade; the fixture's stays the test's.
        SetGlobalKvn(new TKvn(Application.Query<kvn::IApp>().Get(), Application.Get()));
    }
    void TearDown() override
    {
        SetGlobalKvn(nullptr);
        SetToolArguments({});
        ResetPlanGlobals();
        PlanProgramFixture::TearDown();
    }
    // Pages of AFunctions; those in ASections carry the terminal plan's settings section.
    void MakePages(const std::vector<int>& AFunctions, const std::vector<int>& ASections)
    {
        NewProject("plans.pro", int(AFunctions.size()));
        for (size_t P = 0; P < AFunctions.size(); ++P)
            Kvn->SetPageFunction(int(P), AFunctions[P]);
        for (int P : ASections) {
            TStringList Lines;
            Lines.Add(QStringLiteral("TimeStamp=2026-12-0%1T10:00:00").arg(P + 1));
            Lines.Add(QStringLiteral("TopToBottom=0"));
            ASSERT_TRUE(Kvn->ApplicationDataWriteSection(P, QStringLiteral("Ostrell"), &Lines));
        }
        Kvn->DropPageCache();
        GlobalKvn()->DropPageCache();
    }
    std::unique_ptr<TFormUpdateTerminalPlan> Window(const QStringList& AArguments)
    {
        SetToolArguments(AArguments);
        ResetPlanGlobals();
        auto W = std::make_unique<TFormUpdateTerminalPlan>();
        W->Initialize();
        return W;
    }
};

TEST_F(UpdateWindowInProgram, NewPlanModeOffersNoChangesNoWarningAndNoPlanInformation)
{
    MakePages({0, 0}, {});
    const auto W = Window({});
    EXPECT_FALSE(W->IsUpdateMode());
    EXPECT_TRUE(W->AllPlansInProject().empty());
    EXPECT_FALSE(W->BtnUpdateMethodChanges->isVisibleTo(W.get()));
    EXPECT_FALSE(W->GroupBoxNoUndo->isVisibleTo(W.get()));
    EXPECT_FALSE(W->LabelInfoAboutPlans->isVisibleTo(W.get()));
    EXPECT_FALSE(W->ChkUpdateAllPlans->isVisibleTo(W.get()));
    EXPECT_EQ(W->BtnUpdate->text(), QStringLiteral("&Create"));
    EXPECT_EQ(W->windowTitle(), QStringLiteral("Create new graphical terminal plan"));
    // Next passes the change list over.
    W->NextClick();
    EXPECT_EQ(W->PageControl1->currentWidget(), W->Tab3);
}

TEST_F(UpdateWindowInProgram, ThePageOfTheRunPicksItsPlanAndAllPlansLockTheOptions)
{
    // Two plans split by a page of another function, the second of two pages.
    MakePages({0, 11, 11, 0, 11, 11}, {1, 4});
    {
        const auto W = Window({QStringLiteral("/UPDATE:5")});
        ASSERT_EQ(W->AllPlansInProject().size(), 2u);
        EXPECT_EQ(W->AllPlansInProject()[0].FFromPage, 1);
        EXPECT_EQ(W->AllPlansInProject()[0].FToPage, 2);
        EXPECT_EQ(W->AllPlansInProject()[1].FFromPage, 4);
        EXPECT_EQ(W->AllPlansInProject()[1].FToPage, 5);
        // The time stamp of the plan's first page.
        EXPECT_NE(W->AllPlansInProject()[1].FTimeStamp, TDateTime(0));
        EXPECT_EQ(W->CurrentPlanIndex(), 1);
        EXPECT_TRUE(W->IsUpdateMode());
        EXPECT_FALSE(W->ChkUpdateAllPlans->isChecked());
        EXPECT_TRUE(W->ChkUpdateAllPlans->isVisibleTo(W.get()));
        EXPECT_EQ(W->BtnUpdate->text(), QStringLiteral("&Update"));

        W->ChkUpdateAllPlans->click();
        EXPECT_FALSE(W->BtnConfig->isEnabled());
        EXPECT_FALSE(W->BtnUpdateMethodChanges->isEnabled());
        EXPECT_FALSE(W->BtnNext->isEnabled());
        EXPECT_EQ(W->PlansConcerned(), (std::vector<int>{0, 1}));
        W->ChkUpdateAllPlans->click();
        EXPECT_TRUE(W->BtnNext->isEnabled());
        EXPECT_EQ(W->PlansConcerned(), (std::vector<int>{1}));
    }
    {
        // Every plan: the first is current, all are checked.
        const auto W = Window({QStringLiteral("/UPDATE:-1")});
        EXPECT_EQ(W->CurrentPlanIndex(), 0);
        EXPECT_TRUE(W->ChkUpdateAllPlans->isChecked());
        const TUpdateDataArray Records = W->GetUpdateDataRecArray();
        ASSERT_EQ(Records.size(), 2u);
        EXPECT_EQ(Records[1].FFirstPageExistingPlan, 4);
        EXPECT_EQ(Records[1].FLastPageExistingPlan, 5);
        EXPECT_EQ(Records[1].FLeavesAsIsPagesFrom, -1);
    }
    {
        // A page in no plan leaves no current plan: the silent run ends with its message.
        const auto W = Window({QStringLiteral("/UPDATE:3")});
        EXPECT_EQ(W->CurrentPlanIndex(), -1);
    }
}

TEST_F(UpdateWindowInProgram, APlanWhoseFirstPageLostItsSectionIsMarked)
{
    MakePages({11, 11, 0}, {});
    const auto W = Window({QStringLiteral("/UPDATE:0")});
    ASSERT_EQ(W->AllPlansInProject().size(), 1u);
    EXPECT_TRUE(W->AllPlansInProject()[0].FConfigIsNotAvailable);
    EXPECT_EQ(W->AllPlansInProject()[0].FToPage, 1);
    EXPECT_TRUE(W->BtnConfig->text().startsWith(u'('));
}

} // namespace

namespace {

TEST_F(UpdateWindowInProgram, TheProjectsTerminalsAreItsItems)
{
    MakePages({0}, {});
    const int32_t A = Place("IEC_X.SYM", 50000, 50000);
    Kvn->SetSymbolText(0, A, QStringLiteral("-X1"), String(), String(), String());
    const auto W = Window({});
    const QStringList Items = W->GetItemsInProject();
    const QStringList Plain = TerminalProjectItems(*Kvn, TCriteriasRec());
    EXPECT_EQ(Items, Plain);
    EXPECT_FALSE(Plain.isEmpty());
    ASSERT_FALSE(Items.isEmpty());
    EXPECT_TRUE(Items[0].startsWith(QStringLiteral("-X1:"))) << Items[0].toStdString();
}

} // namespace
