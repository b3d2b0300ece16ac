#pragma once
// The connection plan's settings: the configuration, its built-in defaults and how it is kept in
// Pirrow.ini (section "Pirrow") and on a plan's first page.

#include "tools/plans/core/PlanConfig.h"

class TCustomIniFile;

namespace connplan {

class TConfigPirrow : public plan::TCommonConfig {
public:
    using plan::TCommonConfig::TCommonConfig;
    std::unique_ptr<plan::TCommonConfig> Copy() const override;
    plan::TDiagramClass GetDiagramClass() const override
    {
        return plan::TDiagramClass::ConnectionPlan;
    }
    // The common fields, then every own one (TermsFromDB always true).
    void AssignTo(TConfigPirrow& ATarget) const;

    bool UseBlackBoxes = true;
    bool OneColumn = false;
    uint32_t BlackboxWidth = 30;
    int32_t BlackboxSpaceBtwPins = 10;
    bool ShowWireNo = true;
    bool ShowPageRef = false;
    bool ShowOwnPinName = false;
    String OwnPinNameSep;
    bool ShowLADName = false, ShowLADType = false, ShowLADArticle = false;
    bool ShowLADFunction = false;
    bool DBPinPosition = false;
    bool DBPinData = false;
    bool SymbolFromDB = false;
    String DBSymbolField;
    bool MarkRepeatedConn = true;
    int32_t ConnLineLength = 15000;
    bool NormalLineDirs = false;
    bool InclNotConnected = false;
    bool InclNotConnectedTermsOnly = false;
    bool TermsFromDB = true;
};

std::unique_ptr<TConfigPirrow> CreateDefaultConfig(bool ASystemDefault, const String& AInifilename);

// The connection plan's configuration service: class operations on the process-wide
// configuration. The window halves (reading and filling the settings window) come with it.
struct TUIC {
    static String GetInifileSectionName();
    static String GetInifileName();
    // Made on first use, not initialized until loaded, read or reset.
    static TConfigPirrow& GetConfig();
    // The common fields only.
    static void SetGlobalConfig(const plan::TCommonConfig& AConfig);
    static void SetInifileName(const String& AInifilename);
    static void ResetConfig(bool ASystemDefault);
    // AIni none: the settings file. Only a project-internal save writes the component lists.
    static void SaveConfig(bool AProjectInternal, TCustomIniFile* AIni = nullptr);
    static void LoadConfig(const TConfigPirrow* ADefault = nullptr, TCustomIniFile* AIni = nullptr);
};

} // namespace connplan
