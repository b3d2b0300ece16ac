#pragma once
// A plan kind's settings service as the storage protocol's, for the copy on a plan's page.

#include "tools/toolkit/UICBase.h"

namespace plan {

// AUIC: the kind's class operations (TTermUIC, TCableUIC) over AConfig.
template <class AUIC, class AConfig> class TPlanPageStore final : public TUICBase {
public:
    void Reserved() override {}
    String GetInifileSectionName() const override { return AUIC::GetInifileSectionName(); }
    String GetInifileName() const override { return AUIC::GetInifileName(); }
    void ResetConfig(bool ASystemDefault) override { AUIC::ResetConfig(ASystemDefault); }
    void ReadConfig() override {}
    void SaveNonConfig() override { AUIC::SaveNonConfig(); }
    void SaveConfig(bool AProjectInternal, TCustomIniFile* AIni) override
    {
        AUIC::SaveConfig(AProjectInternal, AIni);
    }
    void LoadConfig(const TUICConfig* ADefault, TCustomIniFile* AIni) override
    {
        // The current configuration as its own default is the fresh default it was reset to.
        const auto* Default = dynamic_cast<const AConfig*>(ADefault);
        AUIC::LoadConfig(Default == &AUIC::GetConfig() ? nullptr : Default, AIni);
    }
    void UpdateUIFromConfig() override {}
    TUICConfig* GetConfig() override { return &AUIC::GetConfig(); }
};

} // namespace plan
