#pragma once

// The panel designer's settings file "Tessaro.ini" in the work folder, read once into one
// options object when the form is created and partly written back when it closes. Every other
// part reads its settings from the options object, never from the file.

#include "platform/rtl/Types.h"

#include <QStringList>

#include <functional>
#include <memory>

class TCustomIniFile;

namespace panel {

struct TDatabaseSetting {
    String Provider;
    String DataSource;
    String Params;
    String ConnString;
    String TableName;
};

// The column roles of the module table, in the order the settings file lists them; Key is a
// copy of EAN.
enum class TFieldRole {
    Key,
    Manufactor,
    CompFunction,
    Amps,
    Description,
    Type,
    PanelType,
    EAN,
    PanelDescription,
    Modules,
    Phases,
    PanelRows,
    SymbolSize,
    Adjustment,
    MechType,
    Kelsing,
    RefID,
    RefTemp,
    PowerModule,
    ModulMaxTemp,
    AmpsD30,
    PowerPanel,
    ModulMaxTempTerm,
    PowerModuleConst,
    CalcCode,
    PowerModulePrPole,
    PowerModuleNPole,
    Image,
    CompType,
    IP,
    Weight,
    Count
};
inline constexpr int FieldRoleCount = static_cast<int>(TFieldRole::Count);
// The role's key in the field-mapping section (and its label in messages).
String FieldRoleName(TFieldRole role);
// Roles whose key carries the language prefix.
bool FieldRoleIsPrefixed(TFieldRole role);

struct TConfigOption {
    TConfigOption();

    TDatabaseSetting DBSetting;
    String PathToImages;
    String PathToGroupImages;
    String PathToBackGroundImg, PathToWidth4Plus, PathToWidth4, PathToWidth3, PathToWidth2,
        PathToWidth1, PathToPowerInImg, PathToUnknownPicture, PathToDotImg, PathToTransparent,
        PathToEmpty05, PathToEmpty1, PathToEmpty2, PathToEmpty3, PathToEmpty4, PathToEmpty5,
        PathToEmpty6;
    String PathToTemplate;
    String PathToSupplySymbol;
    String LastUsedR1, LastUsedR2, LastUsedR3, LastUsedPanel, LastUsedExtra;

    // Column names by role.
    String Fields[FieldRoleCount];
    String& Field(TFieldRole role) { return Fields[static_cast<int>(role)]; }
    const String& Field(TFieldRole role) const { return Fields[static_cast<int>(role)]; }

    String DefinePanel;
    String DefineExtras;
    String SystemDataProgramTitle;
    int SystemDataWidthSpace = 0, SystemDataHeightSpace = 0, SystemDataRailHeight = 0,
        SystemDataModuleWidth = 0, SystemDataRailLayer = 0, SystemDataPenColor = 0;
    String SystemDataFontFace;
    int SystemDataLabelsFontColorModule = 255, SystemDataLabelsFontColorAccessory = 16711680,
        SystemDataAmpsFontColor = 16711680, SystemDataPhaseFontColor = 32768,
        SystemDataModulesBelowFontColor = 16711935, SystemDataNamesFontColor = 0,
        SystemDataMarkingColor = 65280;
    int SystemDataPowerSupply = 1;
    int SystemDataSymbolCableDistanceVertical = 10000;
    int SystemDataSymbolCableDistanceHorizontal = 50000;
    int SystemDataDistanceBetweenCables = 5000;
    int SystemDataLineColor = 0, SystemDataNoRailHeightWidth = 100,
        SystemDataMinimumDistancePanels = 5, SystemDataMarkingWidth = 2;
    int SystemDataPanX = 1, SystemDataPanY = 2, SystemDataPanZ = 3;
    int SystemDataAdditionalModulePosX = 10000, SystemDataAdditionalModulePosY = 0;
    bool SystemDataHalfSizeExtra = false, SystemDataEarthControlable = true,
         SystemDataTrimButtons = false, SystemDataEnabledDatabaseUpdate = false;
    bool SystemDataWithPrintOptions = false, SpecialUserRights = false;
    String SystemDataDBWildcardChar = QStringLiteral("%");
    String SystemDataDefaultRefID = QStringLiteral("X");
    int SystemUseDBSetupNumber = 1;
    int SystemHistoryCount = 5;
    int SLDPageOrientation = 0, SLDTextOrientation = 0, SLDTextToUse = 0;
    bool SLDSymbolNameVisible = true, SLDSymbolTypeVisible = false,
         SLDSymbolFunctionVisible = false, SLDSymbolFunctionSetLast = true;
    bool PanelNameReferenceDesignation = false, InsertProjectData = false;
    double HeatSideBySideFactor = 1, HeatDeratingFactor = 80;
    String StringGridDrawFont = QStringLiteral("KORVANE");
    int StringGridDrawFontHeight = 15, StringGridDrawFontWidth = 10, StringGridDrawXDistance = 4000,
        StringGridDrawYDistance = 5000;
    String CompFuncListFont = QStringLiteral("Arial");
    int CompFuncListFontHeight = 25, CompFuncListFontWidth = 0, CompFuncListStartXName = 10000,
        CompFuncListStartXFunction = 60000, CompFuncListDrawYDistance = 5000;
    bool ShowLabelName = true;
    int LabelTextSize = 8;
    String DefaultModulesFileName = QStringLiteral("KvnTsr");
    bool OnOffWithSLD = true;
    String VariableLocation, VariableFunction, VariableComponent;
    String ProjectDataCustomerName, ProjectDataProjectName, ProjectDataConstructor,
        ProjectDataApprovelBy, ProjectDataDate;
};

// What the reader fills besides the options object.
struct TSettingsExtras {
    QStringList StaticProductData; // Id, manufacturer, address, postal code and city, phone
    QStringList Favorites;         // name=value lines of [Favorites]
    QStringList History;           // name=value lines of [HistoryProjects]
    QStringList ProjectDataLines;  // lines of [ProjectData]
    QStringList ShowingTexts;      // the translation list, language prefix applied
    int FormWidth = -99999, FormHeight = -99999, PageTreeHeight = -99999, PageTreeWidth = -99999;
};

// The folders and names the reader needs from the host and the form.
struct TSettingsEnvironment {
    String WorkFolder;     // with a trailing separator
    String SystemFolder;   // with a trailing separator
    String LanguagePrefix; // upper case with "_", such as "UK_"
    std::function<String(int)> Text;
    // Messages go here (the form's message box).
    std::function<void(const String&)> Report;
    // The developer word's hash as stored in the program's settings; empty: the built-in one.
    String DeveloperWordHash;
    // Called for the pictures the preview loads at once; false stops the reading.
    std::function<bool(const String& path)> LoadPicture;
    // The single-line diagram plug-in's check; false hides its page.
    std::function<bool(const String& pluginPath)> CheckSLDPlugin;
};

String SettingsFileName(const String& workFolder);

// "%SYSDIR%" and "%ROOT%" (in any case) become the system folder, keeping the case of the rest;
// doubled separators become one except a leading network "\\"; relative values get the image
// folder in front.
String ExpandPathMacros(const String& value, bool imageRelative, const String& systemFolder,
                        const String& imageFolder);
// A file found without regard to the case of its name's parts; the path itself when none.
String FindFileNoCase(const String& path);

// Adds the keys a newer version needs, with their defaults.
void UpgradeModuleIni(TCustomIniFile& ini, int dbSetupNumber, const String& languagePrefix);

// Reads the whole settings file; false after the message of the first missing required value.
bool ReadSettings(const TSettingsEnvironment& env, TConfigOption& options, TSettingsExtras& extras);

// The lines of [ShowingTexts]: with at least one line of the language, only those, prefix cut.
QStringList ReadShowingTexts(TCustomIniFile& ini, const String& languagePrefix);

// Favourites "Fav<i>" from the display lines (the text before ", "; lines without it skipped)
// and the history under "1".."n", replacing what the file held.
void WriteFavoritesAndHistory(TCustomIniFile& ini, const QStringList& favorites,
                              const QStringList& history);

// The translation of a database text: the value of the first "text...=value" line; the text
// itself when none.
String TranslateDBText(const QStringList& translations, const String& text);

// SHA-256 of a text, hex: how the developer word is compared.
String DeveloperWordDigest(const String& word);

} // namespace panel
