#pragma once
// The main windows of the two plan kinds: the update window filled with the terminal plan's or
// the cable plan's texts, pages, settings window, settings storage and items.

#include "UpdateForm.h"

namespace plan {

class TFormUpdateTerminalPlan : public TFormUpdateDrawing {
    Q_OBJECT
public:
    explicit TFormUpdateTerminalPlan(QWidget* AParent = nullptr);
    ~TFormUpdateTerminalPlan() override;

    bool IsPlanPageActive() override;
    std::unique_ptr<QDialog> GetConfigForm(IFormConfigPlan*& AForm) override;
    TUpdateFormStrings GetLanguageStrings() override { return FLanguageStrings; }
    std::vector<TPlanItem> GetItemsInExistingPlan() override;
    void SaveConfigAsDefault() override;
    TPlanPagesArray FindPlansInProject() override;
    QStringList GetItemsInProject() override;
    TCommonConfig& LoadConfigFromPage(int APage) override;

private:
    TUpdateFormStrings FLanguageStrings;
    std::unique_ptr<TPlanWindowHost> FHost;
};

class TFormUpdateCableplan : public TFormUpdateDrawing {
    Q_OBJECT
public:
    explicit TFormUpdateCableplan(QWidget* AParent = nullptr);
    ~TFormUpdateCableplan() override;

    bool IsPlanPageActive() override;
    std::unique_ptr<QDialog> GetConfigForm(IFormConfigPlan*& AForm) override;
    TUpdateFormStrings GetLanguageStrings() override { return FLanguageStrings; }
    std::vector<TPlanItem> GetItemsInExistingPlan() override;
    void SaveConfigAsDefault() override;
    TPlanPagesArray FindPlansInProject() override;
    QStringList GetItemsInProject() override;
    TCommonConfig& LoadConfigFromPage(int APage) override;

private:
    TUpdateFormStrings FLanguageStrings;
    std::unique_ptr<TPlanWindowHost> FHost;
};

// Both windows as the plan program's main windows.
void RegisterPlanUpdateWindows();

} // namespace plan
