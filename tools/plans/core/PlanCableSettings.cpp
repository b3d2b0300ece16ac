/*
 * Keeps the one current cable plan configuration and moves it between memory and a section of an
 * ini file. GetConfig creates the object on first use; LoadConfig fills it with defaults and then
 * with what the file holds, and SaveConfig writes it back, but refuses while the settings are not
 * marked as initialized. Saving also needs the version text source to be set beforehand. Long item
 * lists are spread over numbered keys, and the symbol text flags pass through one table in both
 * directions. The current configuration and the version source are process-wide and used without a
 * lock.
 */
#include "PlanCableSettings.h"

#include "PlanCriteria.h"
#include "PlanPageStore.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"

namespace plan {

namespace {

// Passed as the default when reading, so getting it back means the key is missing. A stored value
// with this very text would also be taken as missing.
const String NotExist = QStringLiteral("NOTEXIST");
const String Section = QStringLiteral("CablePlan");
const String Excluded = QStringLiteral("AppLastTermsExcluded");
const String Included = QStringLiteral("AppLastTermsIncluded");
// Written with each save and compared on load. Raising it makes older files lose their scaling
// limits and reference space in favour of the defaults.
constexpr int ResetVersion = 8;
// Limits numbered keys to 0 to 10000, so that reading and writing of pieces always come to an end.
constexpr int MaxPieces = 10001;

std::function<String()>& VersionTextSource()
{
    // Created at first use, so it can be set while other static objects are still being built.
    static std::function<String()> Source;
    return Source;
}

// The file name is kept beside the config because it can be set before the config exists.
struct TCurrent {
    String Inifilename;
    std::unique_ptr<TConfigCable> Config;
};

TCurrent& Current()
{
    static TCurrent Instance;
    return Instance;
}

} // namespace

bool IniKeyMissing(TCustomIniFile& AIni, const String& ASection, const String& AKey)
{
    return AIni.ReadString(ASection, AKey, NotExist) == NotExist;
}

// Deletes upwards from 0 and stops at the first missing number, so pieces behind a gap stay in the
// file.
void DeleteMultiLineIniKeys(TCustomIniFile& AIni, const String& ASection, const String& APrefix)
{
    for (int I = 0; !IniKeyMissing(AIni, ASection, APrefix + String::number(I)); ++I)
        AIni.DeleteKey(ASection, APrefix + String::number(I));
}

// Removes the TEST substitution only when its text contains the disabled mark, in any letter case;
// an active one is kept.
void DropDisabledSubstTest(TCustomIniFile& AIni)
{
    const String SubstSection = QStringLiteral("SymbolSubstitutions");
    const String Key = QStringLiteral("TEST");
    if (AIni.ReadString(SubstSection, Key, String())
            .toUpper()
            .contains(QStringLiteral("DISABLED:YES")))
        AIni.DeleteKey(SubstSection, Key);
}

// Accepts a null list. An empty text still clears the list, so old entries never outlive a load.
void FillListFromCommaText(TStringList* AList, const String& ACommaText)
{
    if (!AList)
        return;
    AList->Clear();
    if (!ACommaText.isEmpty())
        AList->SetCommaText(ACommaText);
}

// A given ini file is only borrowed and must outlive this object. With null, a file of its own is
// opened under the given name and goes away with this object.
TSettingsIni::TSettingsIni(TCustomIniFile* AIni, const String& AInifilename)
{
    if (!AIni) {
        FOwned = std::make_unique<TMemIniFile>(AInifilename, TIniEncoding::Utf16LE);
        AIni = FOwned.get();
    }
    FIni = AIni;
}

TSettingsIni::~TSettingsIni() = default;

bool TSectionKeys::Bool(const char* AKey, bool ADefault) const
{
    return FIni.ReadBool(FSection, QLatin1String(AKey), ADefault);
}

int32_t TSectionKeys::Int(const char* AKey, int32_t ADefault) const
{
    return FIni.ReadInteger(FSection, QLatin1String(AKey), ADefault);
}

String TSectionKeys::Text(const char* AKey, const String& ADefault) const
{
    return FIni.ReadString(FSection, QLatin1String(AKey), ADefault);
}

void TSectionKeys::PutBool(const char* AKey, bool AValue) const
{
    FIni.WriteBool(FSection, QLatin1String(AKey), AValue);
}

void TSectionKeys::PutInt(const char* AKey, int32_t AValue) const
{
    FIni.WriteInteger(FSection, QLatin1String(AKey), AValue);
}

void TSectionKeys::PutText(const char* AKey, const String& AValue) const
{
    FIni.WriteString(FSection, QLatin1String(AKey), AValue);
}

// Joins the pieces from 0 up to the first missing number. An empty result counts as no value, so a
// text saved as empty reads back as the default.
String ReadMultiLineIniString(TCustomIniFile& AIni, const String& ASection, const String& APrefix,
                              const String& ADefault)
{
    String Result;
    for (int I = 0; I < MaxPieces; ++I) {
        const String Piece = AIni.ReadString(ASection, APrefix + String::number(I), NotExist);
        if (Piece == NotExist)
            break;
        Result += Piece;
    }
    return Result.isEmpty() ? ADefault : Result;
}

void WriteMultiLineIniString(TCustomIniFile& AIni, const String& ASection, const String& APrefix,
                             int AChunkLen, const String& AValue)
{
    // Must come before writing: a shorter text would otherwise be followed by the last pieces of
    // the longer one, and reading would join both.
    DeleteMultiLineIniKeys(AIni, ASection, APrefix);
    // One character less than asked for, but at least 1, or the loop below would not advance. A
    // length of 70 gives pieces of 69, so 150 characters become 69, 69 and 12 under the numbers 0,
    // 1 and 2.
    const int Piece = std::max(1, AChunkLen - 1);
    int I = 0;
    // The body runs at least once, so an empty text still writes piece 0. A text of exactly 138
    // characters gives two pieces and no empty third.
    do {
        AIni.WriteString(ASection, APrefix + String::number(I), AValue.mid(I * Piece, Piece));
        ++I;
    } while (I * Piece < AValue.size() && I < MaxPieces);
}

namespace {

// Ties an ini key to the flag it stores. Reading and writing both walk the same table, so a new
// row takes effect in both.
struct TSymbolTextKey {
    const char* Key;
    bool TSymbolTextsVisible::*Field;
};

// A flag without a row here is not stored. The key strings are the file format: changing one makes
// existing files fall back to the default for that flag.
const TSymbolTextKey SymbolTextKeys[] = {
    {"SymbolTextsSymName", &TSymbolTextsVisible::SymName},
    {"SymbolTextsSymConnName", &TSymbolTextsVisible::SymConnName},
    {"SymbolTextsTermName", &TSymbolTextsVisible::TermName},
    {"SymbolTextsTermConnName", &TSymbolTextsVisible::TermConnName},
    {"ShowTermNameOnceOnly", &TSymbolTextsVisible::ShowTermNameOnceOnly},
    {"SymbolTextsSymFunction", &TSymbolTextsVisible::SymFunction},
    {"SymbolTextsSymArticle", &TSymbolTextsVisible::SymArticle},
    {"SymbolTextsSymType", &TSymbolTextsVisible::SymType},
    {"SymbolTextsTermFunction", &TSymbolTextsVisible::TermFunction},
    {"SymbolTextsTermArticle", &TSymbolTextsVisible::TermArticle},
    {"SymbolTextsTermType", &TSymbolTextsVisible::TermType},
    {"SymbolTextsCablesFunction", &TSymbolTextsVisible::CableFunction},
    {"SymbolTextsCablesArticle", &TSymbolTextsVisible::CableArticle},
    {"SymbolTextsCablesType", &TSymbolTextsVisible::CableType},
};

} // namespace

void WriteSymbolTexts(TCustomIniFile& AIni, const String& ASection, const TSymbolTextsVisible& A)
{
    for (const auto& K : SymbolTextKeys)
        AIni.WriteBool(ASection, QLatin1String(K.Key), A.*K.Field);
}

void ReadSymbolTexts(TCustomIniFile& AIni, const String& ASection, TSymbolTextsVisible& A,
                     const TSymbolTextsVisible& ADefault)
{
    for (const auto& K : SymbolTextKeys)
        A.*K.Field = AIni.ReadBool(ASection, QLatin1String(K.Key), ADefault.*K.Field);
    // Has no key and is switched on after each read, whatever the default says.
    A.CableName = true;
}

void SetPlanVersionText(std::function<String()> AVersionText)
{
    VersionTextSource() = std::move(AVersionText);
}

// Throws while no source is set. The source is asked on each call, so the text is not cached here.
String PlanVersionText()
{
    if (!VersionTextSource())
        throw Exception(QStringLiteral("The program version is not known"));
    return VersionTextSource()();
}

// Builds a complete set of settings without reading the file; the name is only passed on to the
// new object. ASystemDefault switches page reference designations on and sorting within a symbol
// off, and nothing else depends on it.
std::unique_ptr<TConfigCable> CreateDefaultCableConfig(bool ASystemDefault,
                                                       const String& AInifilename)
{
    auto C = std::make_unique<TConfigCable>(AInifilename);
    // Most distances are multiples of this grid: 2 x Snap is 5000, 3 x Snap 7500 and 4 x Snap
    // 10000. Margins and line widths are fixed numbers and do not follow it.
    constexpr int32_t Snap = 2500;
    C->Snap = Snap;
    C->DiagramType = dtCableDiagram;
    C->TerminalSymbolfile = QLatin1String(ShippedTerminalSymbol);
    C->PageHeader1 = QLatin1String(ShippedPageHeader);
    C->AlwaysUseUserdefTermSymbol = true;
    C->AllowRotation = true;
    C->AllowScaling = false;
    C->AllowTextManipulation = true;
    C->NoReferences = false;
    // Clears all flags first, so that only the texts named below are shown.
    C->SymbolTextsVisible = {};
    auto& V = C->SymbolTextsVisible;
    V.TermName = V.TermConnName = V.SymName = V.SymConnName = true;
    V.SymConnFunctionOnPLCs = V.ShowTermNameOnceOnly = V.CableName = true;
    C->MinSymbolSpaceCbl = 2 * Snap;
    C->HorMargin = C->TopMargin = C->BottomMargin = 5000;
    C->Cbl_SpaceSymToVerCableLine = 20000;
    C->Cbl_SpaceBtwCables = 5000;
    C->Cbl_LineWidthHorCableLines = 250;
    C->Cbl_LineWidthVerCableLines = 2000;
    C->HorCablelineDotted = true;
    C->Cbl_ShowWireNo = true;
    C->TopToBottom = false;
    C->FromSideOnTopOrLeft = false;
    C->ToFromSides = tfBoth;
    C->NewPageOnNewCable = false;
    C->SetPageRefDes = ASystemDefault;
    C->PrimSortOrder = 5;
    C->SortWithinSymbol = !ASystemDefault;
    C->CenterOnPage = true;
    C->SetTextDataAfterScale = false;
    C->SpaceLineToSymbol = 2 * Snap;
    C->SpaceLines = 2 * Snap;
    C->LineOffsetSpace = Snap;
    C->SpaceSymbolsToAroundLine = 2 * Snap;
    // These two names come from the tool's string table, not from a constant.
    C->NewProjectName = GetToolString(61004);
    C->NewProjectFilename = GetToolString(61003);
    C->VerAroundSpace = 2 * Snap;
    C->CableLineOffset = 4 * Snap;
    C->HorCablelineStyle = 1;
    C->ExtensionToVerCableLine = 1000;
    C->CableLineLength = 4 * Snap;
    C->Cbl_AlwaysSortByCableWire = false;
    C->MinSymbolHeightScaling = 20000;
    C->MinSymbolWidthScaling = 20000;
    C->Cbl_CenterWireText = false;
    C->SpaceBtwTermRow = Snap;
    C->CablespaceRefToWire = 3 * Snap;
    C->HeadlineHeight = 2000;
    C->OneTermOnTwoConns = false;
    C->Cbl_SpaceBtwTermRow = Snap;
    C->StandardSorted = true;
    C->SecSortOrder = 255;
    // SaveConfig throws for a configuration without this mark.
    C->Initialized = true;
    return C;
}

// Copies into the existing object instead of replacing it, so references returned by GetConfig
// stay valid. Null throws.
void SetCurrentCableConfig(const TCommonConfig* AConfig)
{
    if (!AConfig)
        throw Exception(QStringLiteral("Config=NIL not allowed"));
    TCableUIC::GetConfig().Assign(*AConfig);
}

String TCableUIC::GetInifileName()
{
    return GetHomeDir() + QStringLiteral("CblPlan.ini");
}

String TCableUIC::GetInifileSectionName()
{
    return Section;
}

// The object is made once and never replaced, so callers may keep the reference. The default file
// name is used only if none was set before.
TConfigCable& TCableUIC::GetConfig()
{
    auto& C = Current();
    if (!C.Config) {
        if (C.Inifilename.isEmpty())
            C.Inifilename = GetInifileName();
        C.Config = std::make_unique<TConfigCable>(C.Inifilename);
    }
    return *C.Config;
}

void TCableUIC::SetInifileName(const String& AInifilename)
{
    auto& C = Current();
    C.Inifilename = AInifilename;
    // An existing config carries its own copy of the name, which has to follow. If there is none
    // yet, GetConfig picks up the name when it creates one.
    if (C.Config)
        C.Config->Inifilename = AInifilename;
}

void TCableUIC::ResetConfig(bool ASystemDefault)
{
    TConfigCable& C = GetConfig();
    // Made with the current file name, so that the copy below does not lead the config to another
    // file.
    const auto Default = CreateDefaultCableConfig(ASystemDefault, C.Inifilename);
    C.Assign(*Default);
}

void TCableUIC::SaveNonConfig()
{
    TSettingsIni Ini(nullptr, GetConfig().Inifilename);
}

// Writes to AIni if given, else to the config's own file. AProjectInternal leaves out the page
// headers and adds the lists of ignored and included items, which are not kept outside a project.
void TCableUIC::SaveConfig(bool AProjectInternal, TCustomIniFile* AIni)
{
    const TConfigCable& C = GetConfig();
    if (!C.Initialized)
        throw Exception(QStringLiteral("ReadConfig has not been called"));
    // Fetched before the file is opened or changed: if the version is not known, this throws and
    // the settings stay as they were.
    const String Version = PlanVersionText();
    TSettingsIni Scope(AIni, C.Inifilename);
    TCustomIniFile& I = *Scope;
    const String& S = Section;
    auto B = [&I, &S](const char* AKey, bool AValue) {
        I.WriteBool(S, QLatin1String(AKey), AValue);
    };
    auto N = [&I, &S](const char* AKey, int32_t AValue) {
        I.WriteInteger(S, QLatin1String(AKey), AValue);
    };
    auto T = [&I, &S](const char* AKey, const String& AValue) {
        I.WriteString(S, QLatin1String(AKey), AValue);
    };

    DropDisabledSubstTest(I);
    B("SetTextDataAfterScale", C.SetTextDataAfterScale);
    T("SymbolSubstitutionsFile", C.SymbolSubstFile);
    N("RESET_VERSION", ResetVersion);
    N("SpaceLineToSymbol", C.SpaceLineToSymbol);
    N("SpaceLines", C.SpaceLines);
    N("LineOffsetSpace", C.LineOffsetSpace);
    N("SpaceSymbolsToAroundLine", C.SpaceSymbolsToAroundLine);
    T("NewProjectName", C.NewProjectName);
    T("NewProjectFilename", C.NewProjectFilename);
    N("Snap", C.Snap);
    N("VerAroundSpace", C.VerAroundSpace);
    N("CableLineOffset", C.CableLineOffset);
    N("HorCablelineStyle", C.HorCablelineStyle);
    N("ExtensionToVerCableLine", C.ExtensionToVerCableLine);
    N("CableLineLength", C.CableLineLength);
    B("AlwaysSortByCableWire", C.Cbl_AlwaysSortByCableWire);
    N("MinSymbolHeightScaling", C.MinSymbolHeightScaling);
    N("MinSymbolWidthScaling", C.MinSymbolWidthScaling);
    T("PageTitle", C.PageTitle);
    B("CenterWireText", C.Cbl_CenterWireText);
    N("SpaceBtwTermRows", C.SpaceBtwTermRow);
    N("CablespaceRefToWire", C.CablespaceRefToWire);

    if (!AProjectInternal) {
        // An empty first header keeps what the file holds.
        if (!C.PageHeader1.isEmpty())
            T("Pageheader", C.PageHeader1);
        T("Pageheader2", C.PageHeader2);
    }

    T("TermSymbol", C.TerminalSymbolfile);
    B("Rotation", C.AllowRotation);
    N("MinSymbolSpace", C.MinSymbolSpaceCbl);
    B("TopToBottom", C.TopToBottom);
    B("NewPageOnNewCable", C.NewPageOnNewCable);
    B("SetPageRefDes", C.SetPageRefDes);
    B("SortWithinSymbol", C.SortWithinSymbol);
    N("PrimSortOrder", C.PrimSortOrder);
    B("CenterOnPage", C.CenterOnPage);
    WriteSymbolTexts(I, S, C.SymbolTextsVisible);
    N("Cbl_LineWidthHorCableLines", C.Cbl_LineWidthHorCableLines);
    N("LineWidthVerCableLines", C.Cbl_LineWidthVerCableLines);
    B("ShowWireNo", C.Cbl_ShowWireNo);

    // LoadConfig reads none of these keys, so they are cleared out of the section.
    for (const char* Old :
         {"ShowCable", "ShowCableOnceOnly", "ShowCableWire", "CableInfoSymbolExt",
          "CableInfoSymbolInt", "CableInfoSymbolExtList", "CableInfoSymbolIntList"})
        I.DeleteKey(S, QLatin1String(Old));

    N("TopMargin", C.TopMargin);
    N("BottomMargin", C.BottomMargin);
    N("HorMargin", C.HorMargin);
    N("Cbl_SpaceSymToVerCableLine", C.Cbl_SpaceSymToVerCableLine);
    B("AlwaysUseUserdefTermSymbol", C.AlwaysUseUserdefTermSymbol);
    N("SpaceBtwCables", C.Cbl_SpaceBtwCables);
    T("Version", Version);
    // Three states in two flags: both gives true and true, from only gives true and false, to only
    // gives false and true.
    B("FromSide", C.ToFromSides != tfTo);
    B("ToSide", C.ToFromSides != tfFrom);
    // The key says Right although the field says Left. LoadConfig reads the same key, so the two
    // spellings must stay as they are for files to keep working.
    B("FromSideOnTopOrRight", C.FromSideOnTopOrLeft);
    B("SymbolScaling", C.AllowScaling);
    B("SymbolTextManipulation", C.AllowTextManipulation);
    WriteCriteriasToIni(I, S, C.CableCriterias.Criterias);
    B("CriteriasOR", C.CableCriterias.CriteriasOR);
    B("NoReferences", C.NoReferences);

    // Done for each kind of save, so that a save outside a project leaves no item lists behind.
    DeleteMultiLineIniKeys(I, S, Included);
    DeleteMultiLineIniKeys(I, S, Excluded);
    if (AProjectInternal) {
        if (C.IgnoredKvnItems())
            WriteMultiLineIniString(I, S, Excluded, 70, C.IgnoredKvnItems()->CommaText());
        // The included list is written only if it sets the order. LoadConfig works the other way
        // round and takes a missing or empty list as standard sorting.
        if (!C.StandardSorted && C.IncludedKvnItems())
            WriteMultiLineIniString(I, S, Included, 70, C.IncludedKvnItems()->CommaText());
    }
    // An ini without a file name exists only in memory; there the values are left for the caller
    // to pick up.
    if (!I.FileName().isEmpty())
        I.UpdateFile();
}

// Fills the current config from AIni, or from its own file if that is null. Each setting falls
// back to ADefault, and to the built-in defaults if none is given.
void TCableUIC::LoadConfig(const TConfigCable* ADefault, TCustomIniFile* AIni)
{
    TConfigCable& C = GetConfig();
    std::unique_ptr<TConfigCable> Made;
    // Made owns the built-in defaults until the end of the function, because D refers to them in
    // each read below.
    if (!ADefault) {
        Made = CreateDefaultCableConfig(false, C.Inifilename);
        ADefault = Made.get();
    }
    const TConfigCable& D = *ADefault;
    TSettingsIni Scope(AIni, C.Inifilename);
    TCustomIniFile& I = *Scope;
    const String& S = Section;
    // Settings without a key take the default's value, not what the last plan left.
    const String Inifilename = C.Inifilename;
    C.Assign(D);
    // The copy may bring along the default's file name; the config has to stay with its own file.
    C.Inifilename = Inifilename;
    auto B = [&I, &S](const char* AKey, bool ADef) {
        return I.ReadBool(S, QLatin1String(AKey), ADef);
    };
    auto N = [&I, &S](const char* AKey, int32_t ADef) {
        return I.ReadInteger(S, QLatin1String(AKey), ADef);
    };
    auto T = [&I, &S](const char* AKey, const String& ADef) {
        return I.ReadString(S, QLatin1String(AKey), ADef);
    };

    C.SetTextDataAfterScale = B("SetTextDataAfterScale", D.SetTextDataAfterScale);
    C.SymbolSubstFile = T("SymbolSubstitutionsFile", D.SymbolSubstFile);
    C.SpaceLineToSymbol = N("SpaceLineToSymbol", D.SpaceLineToSymbol);
    C.SpaceLines = N("SpaceLines", D.SpaceLines);
    C.LineOffsetSpace = N("LineOffsetSpace", D.LineOffsetSpace);
    C.SpaceSymbolsToAroundLine = N("SpaceSymbolsToAroundLine", D.SpaceSymbolsToAroundLine);
    // The fallback for the two project names is the string table, not the given default.
    C.NewProjectName = T("NewProjectName", GetToolString(61004));
    C.NewProjectFilename = T("NewProjectFilename", GetToolString(61003));
    C.Snap = N("Snap", D.Snap);
    C.VerAroundSpace = N("VerAroundSpace", D.VerAroundSpace);
    C.CableLineOffset = N("CableLineOffset", D.CableLineOffset);
    C.HorCablelineStyle = N("HorCablelineStyle", D.HorCablelineStyle);
    C.ExtensionToVerCableLine = N("ExtensionToVerCableLine", D.ExtensionToVerCableLine);
    C.CableLineLength = N("CableLineLength", D.CableLineLength);
    C.Cbl_AlwaysSortByCableWire = B("AlwaysSortByCableWire", D.Cbl_AlwaysSortByCableWire);
    C.MinSymbolHeightScaling = N("MinSymbolHeightScaling", D.MinSymbolHeightScaling);
    C.MinSymbolWidthScaling = N("MinSymbolWidthScaling", D.MinSymbolWidthScaling);
    C.PageTitle = T("PageTitle", D.PageTitle);
    C.Cbl_CenterWireText = B("CenterWireText", D.Cbl_CenterWireText);
    C.SpaceBtwTermRow = N("SpaceBtwTermRows", D.SpaceBtwTermRow);
    C.CablespaceRefToWire = N("CablespaceRefToWire", D.CablespaceRefToWire);
    // Files from before the scaling limits were reset carry values no longer wanted.
    if (N("RESET_VERSION", 0) < ResetVersion) {
        // A file without RESET_VERSION reads as 0 and is reset too. This must come after the three
        // values were read above, or the old ones would overwrite it. SaveConfig writes the
        // current number, so the reset happens once per file.
        C.MinSymbolWidthScaling = D.MinSymbolWidthScaling;
        C.MinSymbolHeightScaling = D.MinSymbolHeightScaling;
        C.CablespaceRefToWire = D.CablespaceRefToWire;
    }
    C.NoReferences = B("NoReferences", D.NoReferences);

    C.DiagramType = dtCableDiagram;
    C.PageHeader1 = T("Pageheader", D.PageHeader1);
    C.PageHeader2 = T("Pageheader2", D.PageHeader2);
    C.TerminalSymbolfile = T("TermSymbol", D.TerminalSymbolfile);
    C.AlwaysUseUserdefTermSymbol = B("AlwaysUseUserdefTermSymbol", D.AlwaysUseUserdefTermSymbol);
    C.AllowRotation = B("Rotation", D.AllowRotation);
    C.AllowScaling = B("SymbolScaling", D.AllowScaling);
    C.AllowTextManipulation = B("SymbolTextManipulation", D.AllowTextManipulation);
    ReadSymbolTexts(I, S, C.SymbolTextsVisible, D.SymbolTextsVisible);
    C.MinSymbolSpaceCbl = N("MinSymbolSpace", D.MinSymbolSpaceCbl);
    C.HorMargin = N("HorMargin", D.HorMargin);
    C.TopMargin = N("TopMargin", D.TopMargin);
    C.BottomMargin = N("BottomMargin", D.BottomMargin);
    C.Cbl_SpaceSymToVerCableLine = N("Cbl_SpaceSymToVerCableLine", D.Cbl_SpaceSymToVerCableLine);
    // Never below 5, so a stored 0 or a negative number becomes 5.
    C.Cbl_SpaceBtwCables = std::max<int32_t>(5, N("SpaceBtwCables", D.Cbl_SpaceBtwCables));
    C.Cbl_LineWidthHorCableLines = N("Cbl_LineWidthHorCableLines", D.Cbl_LineWidthHorCableLines);
    C.Cbl_LineWidthVerCableLines = N("LineWidthVerCableLines", D.Cbl_LineWidthVerCableLines);
    C.HorCablelineDotted = B("HorCablelineDotted", D.HorCablelineDotted);
    C.Cbl_ShowWireNo = B("ShowWireNo", D.Cbl_ShowWireNo);
    C.TopToBottom = B("TopToBottom", D.TopToBottom);
    C.FromSideOnTopOrLeft = B("FromSideOnTopOrRight", D.FromSideOnTopOrLeft);
    const bool From = B("FromSide", D.ToFromSides != tfTo);
    const bool To = B("ToSide", D.ToFromSides != tfFrom);
    // The reverse of the two flags in SaveConfig. If both are false, the to side is drawn, so
    // there is no state without a side.
    C.ToFromSides = From && To ? tfBoth : From ? tfFrom : tfTo;
    C.NewPageOnNewCable = B("NewPageOnNewCable", D.NewPageOnNewCable);
    C.SetPageRefDes = B("SetPageRefDes", D.SetPageRefDes);
    C.PrimSortOrder = uint8_t(N("PrimSortOrder", D.PrimSortOrder));
    C.SortWithinSymbol = B("SortWithinSymbol", D.SortWithinSymbol);
    C.CenterOnPage = B("CenterOnPage", D.CenterOnPage);
    C.CableCriterias.Criterias = ReadCriteriasFromIni(I, S, D.CableCriterias.Criterias);
    C.CableCriterias.CriteriasOR = B("CriteriasOR", D.CableCriterias.CriteriasOR);

    // Without stored pieces the text is empty and the list is cleared, so items of a plan loaded
    // before do not carry over.
    FillListFromCommaText(C.IgnoredKvnItems(), ReadMultiLineIniString(I, S, Excluded, String()));
    FillListFromCommaText(C.IncludedKvnItems(), ReadMultiLineIniString(I, S, Included, String()));
    // Not stored under a key of its own: included items mean a chosen order, none means the
    // standard one. Has to follow the filling of the list.
    C.StandardSorted = !C.IncludedKvnItems() || C.IncludedKvnItems()->Count() == 0;
    C.Initialized = true;
}

// One store for the whole process, made at the first call, so the reference stays valid until the
// program ends.
TUICBase& CablePageStore()
{
    static TPlanPageStore<TCableUIC, TConfigCable> Store;
    return Store;
}

} // namespace plan
