#pragma once
// The graphical terminal plan as a generation run: the terminal-plan data of the active project
// requested and sorted, the library types of its cables and wire numbers made available in the
// generated project, and the calculation that draws every page.

#include "tools/plans/core/PlanData.h"
#include "tools/plans/core/PlanDiagramBase.h"

#include <memory>
#include <vector>

namespace termplan {

class TOstrell : public plan::TCommonDiagramTC {
    Q_OBJECT
public:
    // "Config=NIL not allowed" without a configuration.
    TOstrell(plan::TCommonConfig* AConfig, bool AUpdate, bool AMultiUpdate,
             const plan::TUpdateData& AUpdateData);
    ~TOstrell() override;

    String GetCaption() override;
    // The terminal configuration goes into the current one, which every step reads.
    void SetConfig(plan::TCommonConfig* AConfig) override;
    void ExecuteRequestData() override;
    void ExecuteCalculation() override;
    bool IsTermDiagram() const override { return true; }
    void TransferSymbols(int ASrcProject, int ADestProject) override;
    void RemoveAllKvnSymbols() override {}
    // The calculation has drawn every page already.
    void Show() override {}

    const plan::TKvnTerminalPlanData* Data() const { return FKvnTerminalPlanData.get(); }

private:
    std::unique_ptr<plan::TKvnTerminalPlanData> FKvnTerminalPlanData;
};

// The library type files of a plan's cables and wire numbers that the generated project needs,
// each once (letter case ignored), in list order.
std::vector<String> LibTypeFiles(const plan::TKvnTerminalPlanData& AData);

// The drawing area of a page box for the calculation: shrunk by the plan's margins, snapped,
// and without TopToBottom turned into the row system.
TRect OstrellDrawingArea(const TRect& ARelPagebox, const plan::TConfigTerm& AConfig);

// Registers TOstrell as the diagram of terminal plans.
void RegisterOstrellDiagram();

} // namespace termplan
