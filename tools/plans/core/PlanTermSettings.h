#pragma once
// The terminal plan's settings: the current terminal configuration, its built-in default and how
// it is kept in Ostrell.ini and on a generated plan's first page.

#include "PlanConfigTC.h"

class TCustomIniFile;

namespace plan {

// ASystemDefault gives the page designations on.
std::unique_ptr<TConfigTerm> CreateDefaultTermConfig(bool ASystemDefault,
                                                     const String& AInifilename);

// The terminal plan's configuration service: class operations on the process-wide configuration.
struct TTermUIC {
    static String GetInifileName();
    static String GetInifileSectionName();
    // Made on first use, unset until loaded or reset; SetInifileName points it at another file.
    static TConfigTerm& GetConfig();
    static void SetInifileName(const String& AInifilename);
    static void ResetConfig(bool ASystemDefault);
    // AIni none: the settings file. A project-internal save leaves out the page headers and
    // writes the component lists.
    static void SaveConfig(bool AProjectInternal, TCustomIniFile* AIni = nullptr);
    static void LoadConfig(const TConfigTerm* ADefault = nullptr, TCustomIniFile* AIni = nullptr);
    static void SaveNonConfig();
};

// TTermUIC as the storage protocol's service, for the copy of the settings on a plan's page
// (SaveToPage, LoadFromPage); the window transfers are the settings window's.
TUICBase& TermPageStore();

} // namespace plan
