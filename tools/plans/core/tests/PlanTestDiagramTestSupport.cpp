/*
 * Draws one text on each page of the test plan and counts the saves, throwing on request before
 * any settings are stored.
 */
#include "PlanTestDiagram.h"

#include "tools/plans/core/PlanDiagramBase.h"
#include "tools/plans/core/PlanRoutines.h"

namespace plantest {

void TTestDiagram::Show()
{
    std::vector<TPlanCallSpec> Texts;
    for (int I = 0; I < FPlan.Pages; ++I) {
        AddPage(FirstPage() + I, CommonConfig()->PageHeader1, CommonConfig()->PageHeader2);
        Texts.push_back(
            {"PlaceText",
             {QStringLiteral("Plan page %1").arg(I + 1), FirstPage() + I, 50000, 50000, 0, 0}});
    }
    // The texts go out together, after the pages they stand on were added.
    RunHostCalls(Kvn(), Texts);
}

void TTestDiagram::SaveConfig(int APage)
{
    // Counted before the throw, so a failed save counts too.
    ++FPlan.Saves;
    if (FPlan.FailInSave)
        throw ETools(QStringLiteral("The settings could not be stored"));
    TCommonDiagramTC::SaveConfig(APage);
}

} // namespace plantest
