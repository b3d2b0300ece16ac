#pragma once
// The storage protocol of a tool's configuration: the settings file, the copy a generated plan
// keeps as application data of a page, and the one process-wide configuration object. Each
// configuration kind is one static instance of a TUICBase subclass (a TUIC); the page routines
// and the older configuration symbols are handled here once for all of them.

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Types.h"

#include <cstdint>
#include <memory>

class QListWidget;
class QWidget;
class TCustomIniFile;
class TIntList;
class TKvnOle;
class TStringList;
class TStrings;

// What the storage protocol needs of a configuration: whether it was read from the window or
// loaded. The plan configurations derive from it.
class TUICConfig {
public:
    virtual ~TUICConfig() = default;
    bool Initialized = false;
};

class TUICBase {
public:
    virtual ~TUICBase() = default;

    // The slots in their order; a TUIC implements all but UpdateUIFromConfig(AMainForm).
    virtual void Reserved() = 0;
    virtual String GetInifileSectionName() const = 0;
    virtual String GetInifileName() const = 0;
    // A new configuration with the built-in defaults (the system-default variant on request).
    virtual void ResetConfig(bool ASystemDefault) = 0;
    // The main window's controls into the configuration, which is then initialised.
    virtual void ReadConfig() = 0;
    virtual void SaveNonConfig() = 0;
    // Into AInifile, or the settings file when none; AProjectInternal for a page's copy. Raises
    // "ReadConfig has not been called" on a configuration never read or loaded
    // (CheckInitialized).
    virtual void SaveConfig(bool AProjectInternal, TCustomIniFile* AInifile) = 0;
    // ADefaultConfig (fresh defaults when none), then every key of AInifile (the settings file
    // when none) over it; a missing key keeps the default.
    virtual void LoadConfig(const TUICConfig* ADefaultConfig, TCustomIniFile* AInifile) = 0;
    // With a main form nothing happens; without one, the form-less update.
    virtual void UpdateUIFromConfig(QWidget* AMainForm);
    virtual void UpdateUIFromConfig() = 0;
    virtual TUICConfig* GetConfig() = 0;

    // The settings file as UTF-16 with its mark (a ".bak" copy of an older encoding kept); nothing
    // without a file name.
    void ConvertInifileToUnicode();
    // The configuration as the page's application-data section GetInifileSectionName, with the
    // moment as "TimeStamp".
    void SaveToPage(TKvnOle& AOle, int32_t APage);
    // The page's section (else the data fields of its old configuration symbol, which stays) into
    // the configuration, with the page's own header as "PageHeader"; APage -1 loads the settings
    // file.
    void LoadFromPage(TKvnOle& AOle, int32_t APage);

protected:
    // "ReadConfig has not been called" unless the configuration is initialised.
    void CheckInitialized();
};

// "TimeStamp" as SaveToPage writes it (ISO 8601, local time).
String ConfigTimeStampText(TDateTime AMoment);
// "TimeStamp" of the section: ISO 8601, else the user's or the invariant date-and-time form of
// older pages; 0 when it is missing or unreadable.
TDateTime ReadConfigTimeStamp(TCustomIniFile* AIni, const String& ASection);

// The first configuration symbol of the page for the section: type 14, titled
// "CABLEPLAN_CONFIG_SYMBOL" for "CablePlan" (else "OSTRELL_CONFIG_SYMBOL"), or of the file
// "GRAPHPLAN_CONFIG_SYM"; its data-field lines in AData (made when null, cleared first). 0 when
// the page has none. The caller may give the page's symbol handles and their types (both
// together) when it has read them already.
int32_t FindOldConfigSymbol(TKvnOle& AOle, int32_t APage, const String& ASection,
                            std::unique_ptr<TStringList>& AData, const TIntList* AHandles = nullptr,
                            const TIntList* ATypes = nullptr);
// The old symbol's configuration moved into the page's section ASection and the symbol deleted;
// false when the page has none. The page's handles and types as FindOldConfigSymbol takes them.
bool ConvertOldConfigSymbol(TKvnOle& AOle, int32_t APage, const String& ASection,
                            const TIntList* AHandles = nullptr, const TIntList* ATypes = nullptr);
void RemovePageConfigSection(TKvnOle& AOle, const String& ASection, int32_t APage);

// The key-and-value lines of every section of the INI, in order, without section headers.
void CollectIniValues(TCustomIniFile* AIni, TStrings* ALines);

// The item captions, a new list for the caller; FillListView replaces the items by the texts.
std::unique_ptr<TStringList> ListViewCaptions(const QListWidget* AListView);
void FillListView(QListWidget* AListView, const TStrings* AStrings);

// The comma list of the key (empty when missing), AExtra appended when given, duplicates (without
// case) after their first occurrence and empty entries dropped, as a comma text.
void MergeIniCommaList(TCustomIniFile* AIni, const String& ASection, const String& AKey,
                       String& AResult, const String& AExtra);
