#pragma once
// A small plan for the driver's tests: N pages of one text each, its settings stored as the
// terminal plan's section of the page.

#include "tools/plans/core/PlanDriver.h"
#include "tools/plans/core/PlanRoutines.h"
#include "tools/plans/core/PlanTermSettings.h"

#include "tools/toolclient/Kvn.h"
#include "tools/toolkit/UICBase.h"

#include "platform/rtl/Classes.h"
#include "plugins/base/ToolUtil.h"

namespace plantest {

using namespace plan;

// The terminal settings as a page's section.
class TTermPageStore : public TUICBase {
public:
    void Reserved() override {}
    String GetInifileSectionName() const override { return TTermUIC::GetInifileSectionName(); }
    String GetInifileName() const override { return TTermUIC::GetInifileName(); }
    void ResetConfig(bool ASystemDefault) override { TTermUIC::ResetConfig(ASystemDefault); }
    void ReadConfig() override {}
    void SaveNonConfig() override {}
    void SaveConfig(bool AProjectInternal, TCustomIniFile* AIni) override
    {
        TTermUIC::SaveConfig(AProjectInternal, AIni);
    }
    void LoadConfig(const TUICConfig*, TCustomIniFile* AIni) override
    {
        TTermUIC::LoadConfig(nullptr, AIni);
    }
    void UpdateUIFromConfig() override {}
    TUICConfig* GetConfig() override { return nullptr; }
};

struct TTestPlan {
    int Pages = 3;
    bool FailInSave = false;
    int Saves = 0;
};

class TTestDiagram : public TCommonDiagram {
public:
    TTestDiagram(TCommonConfig* AConfig, bool AUpdate, bool AMultiUpdate, const TUpdateData& AData,
                 TTestPlan& APlan)
        : TCommonDiagram(AConfig, AUpdate, AMultiUpdate, AData), FPlan(APlan)
    {}
    String GetCaption() override { return QStringLiteral("Test plan"); }
    void ExecuteRequestData() override {}
    void ExecuteCalculation() override {}
    bool IsTermDiagram() const override { return true; }
    void TransferSymbols(int, int) override {}
    void RemoveAllKvnSymbols() override {}
    void CheckConfigOk() override {}
    void Show() override
    {
        std::vector<TPlanCallSpec> Texts;
        for (int I = 0; I < FPlan.Pages; ++I) {
            AddPage(FirstPage() + I, CommonConfig()->PageHeader1, CommonConfig()->PageHeader2);
            Texts.push_back(
                {"PlaceText",
                 {QStringLiteral("Plan page %1").arg(I + 1), FirstPage() + I, 50000, 50000, 0, 0}});
        }
        RunHostCalls(Kvn(), Texts);
    }
    void SaveConfig(int APage) override
    {
        ++FPlan.Saves;
        if (FPlan.FailInSave)
            throw ETools(QStringLiteral("The settings could not be stored"));
        TTermPageStore().SaveToPage(Kvn(), APage);
    }
    void RemoveConfigOnPage(int APage) override
    {
        TStringList None;
        Kvn().ApplicationDataWriteSection(APage, TTermUIC::GetInifileSectionName(), &None);
    }

private:
    TTestPlan& FPlan;
};

} // namespace plantest
