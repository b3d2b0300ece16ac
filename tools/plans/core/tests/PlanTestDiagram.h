#pragma once
// A small plan for the driver's tests: N pages of one text each, its settings stored as the
// terminal plan's section of the page.

#include "tools/plans/core/PlanDiagramBase.h"
#include "tools/plans/core/PlanDriver.h"
#include "tools/plans/core/PlanRoutines.h"
#include "tools/plans/core/PlanTermSettings.h"

#include "tools/toolclient/Kvn.h"
#include "tools/toolkit/UICBase.h"

#include "platform/rtl/Classes.h"
#include "plugins/base/ToolUtil.h"

namespace plantest {

using namespace plan;

struct TTestPlan {
    int Pages = 3;
    bool FailInSave = false;
    int Saves = 0;
};

class TTestDiagram : public TCommonDiagramTC {
public:
    TTestDiagram(TCommonConfig* AConfig, bool AUpdate, bool AMultiUpdate, const TUpdateData& AData,
                 TTestPlan& APlan)
        : TCommonDiagramTC(AConfig, AUpdate, AMultiUpdate, AData), FPlan(APlan)
    {}
    String GetCaption() override { return QStringLiteral("Test plan"); }
    void ExecuteRequestData() override {}
    void ExecuteCalculation() override {}
    bool IsTermDiagram() const override { return true; }
    void TransferSymbols(int, int) override {}
    void RemoveAllKvnSymbols() override {}
    void Show() override;
    void SaveConfig(int APage) override;

private:
    TTestPlan& FPlan;
};

} // namespace plantest
