#pragma once
// The cable plan's settings: the current cable configuration, its defaults and how it is kept in
// the settings file and on a generated plan's first page.

#include "PlanConfigTC.h"

#include <functional>

class TCustomIniFile;
class TStringList;

namespace plan {

// Long values over several keys "<prefix>0", "<prefix>1" ...: read until the first missing key
// (ADefault when all are empty); written in pieces of AChunkLen - 1 characters, earlier pieces
// deleted first, at least one key.
String ReadMultiLineIniString(TCustomIniFile& AIni, const String& ASection, const String& APrefix,
                              const String& ADefault);
void WriteMultiLineIniString(TCustomIniFile& AIni, const String& ASection, const String& APrefix,
                             int AChunkLen, const String& AValue);

// Both settings services' ways with their files.
bool IniKeyMissing(TCustomIniFile& AIni, const String& ASection, const String& AKey);
void DeleteMultiLineIniKeys(TCustomIniFile& AIni, const String& ASection, const String& APrefix);
// Every save drops the substitution test switch once it is disabled.
void DropDisabledSubstTest(TCustomIniFile& AIni);
// The clear list filled from a comma text (a missing list stays missing).
void FillListFromCommaText(TStringList* AList, const String& ACommaText);
// The given file, or the settings file opened (UTF-16LE) for one save or load and closed after.
class TSettingsIni {
public:
    TSettingsIni(TCustomIniFile* AIni, const String& AInifilename);
    ~TSettingsIni();
    TSettingsIni(const TSettingsIni&) = delete;
    TSettingsIni& operator=(const TSettingsIni&) = delete;
    TCustomIniFile& operator*() const { return *FIni; }

private:
    std::unique_ptr<TCustomIniFile> FOwned;
    TCustomIniFile* FIni = nullptr;
};

// One section's keys, as the settings services read and write them.
class TSectionKeys {
public:
    TSectionKeys(TCustomIniFile& AIni, const String& ASection) : FIni(AIni), FSection(ASection) {}
    bool Bool(const char* AKey, bool ADefault) const;
    int32_t Int(const char* AKey, int32_t ADefault) const;
    String Text(const char* AKey, const String& ADefault) const;
    void PutBool(const char* AKey, bool AValue) const;
    void PutInt(const char* AKey, int32_t AValue) const;
    void PutText(const char* AKey, const String& AValue) const;

private:
    TCustomIniFile& FIni;
    String FSection;
};

// The 14 stored symbol-text switches; reading sets CableName and leaves the other ten alone.
void WriteSymbolTexts(TCustomIniFile& AIni, const String& ASection, const TSymbolTextsVisible& A);
void ReadSymbolTexts(TCustomIniFile& AIni, const String& ASection, TSymbolTextsVisible& A,
                     const TSymbolTextsVisible& ADefault);

// The "Version" value of saved settings: the main program's version, then this program's in
// brackets. The program registers it at start-up, when it knows its host.
void SetPlanVersionText(std::function<String()> AVersionText);
String PlanVersionText();

// A new cable configuration with the built-in defaults; ASystemDefault gives the page
// designations on and the sort within a symbol off.
std::unique_ptr<TConfigCable> CreateDefaultCableConfig(bool ASystemDefault,
                                                       const String& AInifilename);
// Raises "Config=NIL not allowed" without one.
void SetCurrentCableConfig(const TCommonConfig* AConfig);

// The cable plan's configuration service: class operations on the process-wide configuration.
struct TCableUIC {
    static String GetInifileName();
    static String GetInifileSectionName();
    // Made on first use, unset until loaded or reset; SetInifileName points it at another file
    // (a program given its home folder late, or a test).
    static TConfigCable& GetConfig();
    static void SetInifileName(const String& AInifilename);
    static void ResetConfig(bool ASystemDefault);
    // AIni none: the settings file. A project-internal save leaves out the page headers and
    // writes the component lists.
    static void SaveConfig(bool AProjectInternal, TCustomIniFile* AIni = nullptr);
    static void LoadConfig(const TConfigCable* ADefault = nullptr, TCustomIniFile* AIni = nullptr);
    static void SaveNonConfig();
};

// TCableUIC as the storage protocol's service, for the copy of the settings on a plan's page
// (SaveToPage, LoadFromPage); the window transfers are the settings window's.
TUICBase& CablePageStore();

} // namespace plan
