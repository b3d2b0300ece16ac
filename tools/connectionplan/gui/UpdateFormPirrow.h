#pragma once
// The connection plan's update window: the plan programs' update window with the connection
// plan's texts, pages (function 14), settings window, settings storage and components. Only
// rebuilding is offered.

#include "tools/plans/gui/UpdateForm.h"

#include <memory>

namespace connplan {

// The page function of connection plan pages.
inline constexpr int ConnectionPlanPageFunction = 14;

// The update window's texts from the tool texts (53500-53503, 53510, 52003-52019).
plan::TUpdateFormStrings PirrowUpdateFormStrings();

class TFormUpdatePirrow : public plan::TFormUpdateDrawing {
    Q_OBJECT
public:
    explicit TFormUpdatePirrow(QWidget* AParent = nullptr);
    ~TFormUpdatePirrow() override;

    bool IsPlanPageActive() override;
    std::unique_ptr<QDialog> GetConfigForm(plan::IFormConfigPlan*& AForm) override;
    bool GetAllowUpdateWithChanges() override { return false; }
    plan::TUpdateFormStrings GetLanguageStrings() override { return FLanguageStrings; }
    std::vector<plan::TPlanItem> GetItemsInExistingPlan() override { return {}; }
    void SaveConfigAsDefault() override;
    plan::TPlanPagesArray FindPlansInProject() override;
    // The ignore candidates of the plan's component criteria, not-connected ones included.
    QStringList GetItemsInProject() override;
    plan::TCommonConfig& LoadConfigFromPage(int APage) override;

private:
    plan::TUpdateFormStrings FLanguageStrings;
    std::unique_ptr<plan::TPlanWindowHost> FHost;
};

// The connection plan's update window as the plan program's main window.
void RegisterPirrowUpdateWindow();

} // namespace connplan
