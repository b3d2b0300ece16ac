#pragma once
// The main windows of the two plan kinds: the update window filled with the terminal plan's or
// the cable plan's texts, pages, settings window, settings storage and items.

#include "UpdateForm.h"

#include <memory>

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

// Whether the program's current page has the page function of a plan kind's pages.
bool CurrentPageHasFunction(TKvn& AKvn, int AFunction);

// An update window made and initialized; one whose creation handler fails is not left behind.
template <class TForm> QWidget* StartUpdateWindow()
{
    auto Window = std::make_unique<TForm>();
    Window->Initialize();
    return Window.release();
}

// Both windows as the plan program's main windows.
void RegisterPlanUpdateWindows();

} // namespace plan
