/*
 * Keeps one process-wide terminal plan configuration and moves it between memory and the "Ostrell"
 * section of an ini. GetConfig makes the object on first use, ResetConfig fills it from the
 * built-in default, and LoadConfig starts from a default and then lays the stored keys over it.
 * SaveConfig writes the fields back under the same section, but throws unless the configuration is
 * marked Initialized, so a load or reset has to come first. Key names differ from field names in
 * many places, so a renamed key has to change in both SaveConfig and LoadConfig. TermPageStore
 * offers the same service through a common base for the copy kept on a plan's page.
 */
#include "PlanTermSettings.h"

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

// Both directions use this one name, so settings stored under another section name would no longer
// be found.
const String Section = QStringLiteral("Ostrell");
// These two are base keys of multi-line strings: the lists go through the MultiLineIni helpers,
// not through plain ReadString and WriteString.
const String Excluded = QStringLiteral("AppLastTermsExcluded");
const String Included = QStringLiteral("AppLastTermsIncluded");
// The cable plan's settings in the same file say whether the cable reference space was reset.
constexpr int ResetVersion = 8;
// Files of this version hold a space between cables that is no longer wanted.
const char* const StaleCableSpaceVersion = "4.50 (5.0.0.3)";

// The file name is held beside the configuration so that it can be set before the configuration
// exists. A null Config means that nothing has asked for it yet.
struct TCurrent {
    String Inifilename;
    std::unique_ptr<TConfigTerm> Config;
};

TCurrent& Current()
{
    // Built at the first call rather than at program start, so it does not depend on the order in
    // which other globals are constructed.
    static TCurrent Instance;
    return Instance;
}

} // namespace

// Each call builds a fresh object that the caller owns; the shared configuration is not touched.
// The values serve both as the result of a reset and as the fallback for keys missing from an ini.
std::unique_ptr<TConfigTerm> CreateDefaultTermConfig(bool ASystemDefault,
                                                     const String& AInifilename)
{
    auto C = std::make_unique<TConfigTerm>(AInifilename);
    C->Snap = 2500;
    C->DiagramType = dtTermDiagram;
    // Both sides of a strip: the field side alone left out what the cabinet wires to it.
    C->ExtInt = eiBoth;
    C->ExternalOnLeft = false;
    C->TopToBottom = false;
    C->PlacementMethod = pmMinumumLineBreaks;
    C->TerminalSymbolfile = QLatin1String(ShippedTerminalSymbol);
    C->PageHeader1 = QLatin1String(ShippedPageHeader);
    // The texts are fetched at the time of the call, so a default holds whatever GetToolString
    // returns at that moment.
    C->HeadlineExt = GetToolString(17000);
    C->HeadlineInt = GetToolString(17002);
    C->NewProjectName = GetToolString(17004);
    C->NewProjectFilename = GetToolString(17005);
    // Margins and symbol spaces exist twice: the TP fields and the ones without TP (or with Cbl)
    // are stored under separate keys, so a change to one set does not carry over to the other.
    C->HorMarginTP = C->TopMarginTP = C->BottomMarginTP = 5000;
    C->HorMargin = C->TopMargin = C->BottomMargin = 5000;
    C->MinTermSpace = 0;
    C->MinSymbolSpaceTP = 2500;
    C->MinSymbolSpaceCbl = 2500;
    C->SpaceBtwCablesTP = 25000;
    C->SpaceBtwTermRow = 10000;
    C->SpaceBtwSymbolLines = 5000;
    C->SpaceLineToSymbol = 5000;
    C->SpaceLines = 5000;
    C->LineOffsetSpace = 2500;
    C->SpaceSymbolsToAroundLine = 5000;
    C->SpaceTermToLineBreak = 7500;
    C->SpaceBetweenTermBlocks = 2500;
    C->VerAroundSpace = 5000;
    C->SpaceLinebreakToCableText = 25000;
    C->CablespaceRefToWire = 7500;
    C->AllowRotation = true;
    C->AllowScaling = false;
    C->AllowTextManipulation = true;
    C->AllowPinSwopTerminals = false;
    C->AlwaysUseUserdefTermSymbol = true;
    C->MinSymbolHeightScaling = 20000;
    C->MinSymbolWidthScaling = 20000;
    C->HeadlineHeight = 2000;
    C->NoReferences = false;
    C->OneTermOnTwoConns = true;
    C->EqualTermSpace = false;
    C->DottedExtLines = false;
    C->DottedExtLinesStyle = 1;
    C->NewPageOnNewTermRow = false;
    C->NewPageOnNewCable = false;
    C->CenterOnPage = true;
    C->SortWithinSymbol = false;
    C->StandardSorted = true;
    C->AutoAdjustConfig = true;
    // The one value that depends on ASystemDefault. LoadConfig builds its own default with false,
    // so there the designations stay off unless the ini turns them on.
    C->SetPageRefDes = ASystemDefault;
    C->ShowCableSymbolExt = true;
    C->ShowCableSymbolInt = false;
    C->ShowWireNoSymbolExt = false;
    C->ShowWireNoSymbolInt = true;
    C->ShowCableOnceOnly = false;
    C->LineBetweenWiresInCable = true;
    C->OnlyOncePerSignal = true;
    C->OnlyOncePerSignalShowSignal = true;
    C->CableLineOffset = 10000;
    C->HorCablelineStyle = 1;
    C->ExtensionToVerCableLine = 1000;
    C->CableLineLength = 60000;
    C->Cbl_LineWidthHorCableLines = 250;
    C->Cbl_LineWidthVerCableLines = 2000;
    C->Cbl_SpaceSymToVerCableLine = 20000;
    C->Cbl_SpaceBtwCables = 2500;
    C->Cbl_SpaceBtwTermRow = 2500;
    C->Cbl_ShowWireNo = false;
    // Clears every flag first, so exactly the texts named in the next two statements are visible.
    C->SymbolTextsVisible = {};
    auto& V = C->SymbolTextsVisible;
    V.TermName = V.TermConnName = V.SymName = V.SymConnName = true;
    V.SymConnFunctionOnPLCs = V.ShowTermNameOnceOnly = V.CableName = true;
    // Marks the values as usable; SaveConfig refuses a configuration without this mark.
    C->Initialized = true;
    return C;
}

String TTermUIC::GetInifileName()
{
    // The name is appended without a separator, so the folder has to come with its trailing one.
    return GetHomeDir() + QStringLiteral("Ostrell.ini");
}

String TTermUIC::GetInifileSectionName()
{
    return Section;
}

TConfigTerm& TTermUIC::GetConfig()
{
    // The returned reference points into the shared state, so a change made through it is seen by
    // every later caller. The object is made once and not replaced afterwards; load and reset
    // assign into it, which keeps references held elsewhere valid.
    auto& C = Current();
    if (!C.Config) {
        // Only an empty name is filled in, so a file chosen through SetInifileName before the
        // first use is kept.
        if (C.Inifilename.isEmpty())
            C.Inifilename = GetInifileName();
        C.Config = std::make_unique<TConfigTerm>(C.Inifilename);
    }
    return *C.Config;
}

void TTermUIC::SetInifileName(const String& AInifilename)
{
    // Changes only where later loads and saves go. The values in memory stay as they are until
    // LoadConfig is called, so a save straight after this writes the current settings to the new
    // file.
    auto& C = Current();
    C.Inifilename = AInifilename;
    if (C.Config)
        C.Config->Inifilename = AInifilename;
}

void TTermUIC::ResetConfig(bool ASystemDefault)
{
    // Works in memory only: the file keeps its old values until SaveConfig runs. The current file
    // name is handed to the default so that the assignment cannot bring in a different one.
    TConfigTerm& C = GetConfig();
    C.Assign(*CreateDefaultTermConfig(ASystemDefault, C.Inifilename));
}

void TTermUIC::SaveNonConfig()
{
    TSettingsIni Ini(nullptr, GetConfig().Inifilename);
}

// Writes into AIni when given, otherwise into the configuration's own file. Values go out as plain
// booleans, integers and strings, and some fields are recoded on the way, so each of those needs
// its matching decoding in LoadConfig.
void TTermUIC::SaveConfig(bool AProjectInternal, TCustomIniFile* AIni)
{
    const TConfigTerm& C = GetConfig();
    // Checked before anything is opened or written, so a configuration that was never filled
    // cannot replace stored settings.
    if (!C.Initialized)
        throw Exception(QStringLiteral("ReadConfig has not been called"));
    const String Version = PlanVersionText();
    TSettingsIni Scope(AIni, C.Inifilename);
    TCustomIniFile& I = *Scope;
    const String& S = Section;
    // The three helpers fix the section and turn the key into a string; the letter gives the
    // stored type: B boolean, N integer, T text.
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
    N("SpaceBtwSymbolLines", C.SpaceBtwSymbolLines);
    N("SpaceLineToSymbol", C.SpaceLineToSymbol);
    N("SpaceLines", C.SpaceLines);
    N("LineOffsetSpace", C.LineOffsetSpace);
    N("SpaceSymbolsToAroundLine", C.SpaceSymbolsToAroundLine);
    N("SpaceTermToLineBreak", C.SpaceTermToLineBreak);
    T("NewProjectName", C.NewProjectName);
    T("NewProjectFilename", C.NewProjectFilename);
    B("AutoAdjustConfig", C.AutoAdjustConfig);
    N("SpaceBetweenTermBlocks", C.SpaceBetweenTermBlocks);
    N("Snap", C.Snap);
    N("VerAroundSpace", C.VerAroundSpace);
    N("DottedExtLinesStyle", C.DottedExtLinesStyle);
    N("SpaceLinebreakToCableText", C.SpaceLinebreakToCableText);
    N("ExtensionToCableLine", C.ExtensionToVerCableLine);
    B("ShowReferenceDesignations", C.ShowReferenceDesignations);
    N("MinSymbolHeightScaling", C.MinSymbolHeightScaling);
    N("MinSymbolWidthScaling", C.MinSymbolWidthScaling);
    T("PageTitle", C.PageTitle);
    N("CablespaceRefToWire", C.CablespaceRefToWire);
    B("SetPageRefDes", C.SetPageRefDes);
    B("CenterOnPage", C.CenterOnPage);
    N("CableLineOffset", C.CableLineOffset);
    N("HorCablelineStyle", C.HorCablelineStyle);
    N("ExtensionToVerCableLine", C.ExtensionToVerCableLine);
    B("NewPageOnNewCable", C.NewPageOnNewCable);
    N("CableLineLength", C.CableLineLength);
    B("ShowWireNo", C.Cbl_ShowWireNo);

    B("NotationCable", C.DiagramType == dtTermDiagramCableNotation);
    // The three-way choice is stored as two flags: eiBoth gives External and Internal both true,
    // eiExternal gives true and false, eiInternal false and true.
    B("External", C.ExtInt == eiExternal || C.ExtInt == eiBoth);
    B("Internal", C.ExtInt == eiInternal || C.ExtInt == eiBoth);
    // Stored as a number, not a boolean: 1 is left, and LoadConfig takes any other number as not
    // left.
    N("ExtPlace", C.ExternalOnLeft ? 1 : 0);
    T("HeadlineExt", C.HeadlineExt);
    T("HeadlineInt", C.HeadlineInt);
    T("TermSymbol", C.TerminalSymbolfile);
    if (!AProjectInternal) {
        if (!C.PageHeader1.isEmpty())
            T("Pageheader", C.PageHeader1);
        if (!C.PageHeader2.isEmpty())
            T("Pageheader2", C.PageHeader2);
    }
    // Both lists are removed before anything is written. A list that now needs fewer lines leaves
    // no tail of the longer one behind, and a save that is not project-internal ends with no list
    // at all.
    DeleteMultiLineIniKeys(I, S, Included);
    DeleteMultiLineIniKeys(I, S, Excluded);
    if (AProjectInternal) {
        // StandardSorted has no key of its own. Leaving the included list out is what stands for
        // it: LoadConfig then finds no entries and sets StandardSorted to true.
        if (!C.StandardSorted && C.IncludedKvnItems())
            WriteMultiLineIniString(I, S, Included, 255, C.IncludedKvnItems()->CommaText());
        if (C.IgnoredKvnItems())
            WriteMultiLineIniString(I, S, Excluded, 70, C.IgnoredKvnItems()->CommaText());
    }
    B("Rotation", C.AllowRotation);
    B("SymbolScaling", C.AllowScaling);
    B("SymbolTextManipulation", C.AllowTextManipulation);
    B("AllowPinSwopTerminals", C.AllowPinSwopTerminals);
    N("MinTermSpace", C.MinTermSpace);
    N("MinSymbolSpace", C.MinSymbolSpaceTP);
    N("HeadlineHeight", C.HeadlineHeight);
    B("TopToBottom", C.TopToBottom);
    B("NewPageOnTermRow", C.NewPageOnNewTermRow);
    WriteSymbolTexts(I, S, C.SymbolTextsVisible);
    B("EqualTermSpace", C.EqualTermSpace);
    // LoadConfig compares this text with StaleCableSpaceVersion to decide whether the stored space
    // between cables still counts.
    T("Version", Version);
    B("DottedExtLines", C.DottedExtLines);
    B("WireInfoExtCable", C.ShowCableSymbolExt);
    B("WireInfoIntCable", C.ShowCableSymbolInt);
    B("WireInfoExtWireNo", C.ShowWireNoSymbolExt);
    B("WireInfoIntWireNo", C.ShowWireNoSymbolInt);
    B("OnlyOncePerSignal", C.OnlyOncePerSignal);
    B("OnlyOncePerSignalShowSignal", C.OnlyOncePerSignalShowSignal);
    // LoadConfig itself asks for none of these keys, so they are dropped from files that still
    // carry them.
    for (const char* Old :
         {"ShowCable", "ShowCableOnceOnly", "ShowCableWire", "CableInfoSymbolExt",
          "CableInfoSymbolInt", "CableInfoSymbolExtList", "CableInfoSymbolIntList"})
        I.DeleteKey(S, QLatin1String(Old));
    B("OneTermOnTwoConns", C.OneTermOnTwoConns);
    // The plain margin keys belong to the TP fields. The fields called BottomMargin, TopMargin and
    // HorMargin go under the keys ending in C further down, so matching key and field by name
    // alone would swap the two sets.
    N("BottomMargin", C.BottomMarginTP);
    N("TopMargin", C.TopMarginTP);
    N("HorMargin", C.HorMarginTP);
    N("SpaceBtwCables", C.SpaceBtwCablesTP);
    N("SpaceBtwTermRows", C.SpaceBtwTermRow);
    // Stored as the enumeration's number, so reordering its values would change the meaning of
    // files already written.
    N("PlacementMethod", C.PlacementMethod);
    WriteCriteriasToIni(I, S, C.TermCriterias.Criterias);
    B("CriteriasOR", C.TermCriterias.CriteriasOR);
    B("NoReferences", C.NoReferences);
    N("LineWidthHorCableLines", C.Cbl_LineWidthHorCableLines);
    N("LineWidthVerCableLines", C.Cbl_LineWidthVerCableLines);
    N("SpaceSymToVerCableLine", C.Cbl_SpaceSymToVerCableLine);
    N("SpaceBtwCablesCbl", C.Cbl_SpaceBtwCables);
    N("SpaceBtwTermRowCbl", C.Cbl_SpaceBtwTermRow);
    N("BottomMarginC", C.BottomMargin);
    N("TopMarginC", C.TopMargin);
    N("HorMarginC", C.HorMargin);
    N("MinSymbolSpaceC", C.MinSymbolSpaceCbl);
    // An ini without a file name, such as one held in memory, has nothing to flush to; the values
    // stay in the object for the caller to use.
    if (!I.FileName().isEmpty())
        I.UpdateFile();
}

// Every key is optional: a missing one falls back to the default, mostly the field of the same
// name in ADefault. The result replaces all earlier values in the shared configuration, including
// changes that were not saved.
void TTermUIC::LoadConfig(const TConfigTerm* ADefault, TCustomIniFile* AIni)
{
    TConfigTerm& C = GetConfig();
    // Declared outside the if because the reference D below points into it until the end of the
    // method.
    std::unique_ptr<TConfigTerm> Made;
    if (!ADefault) {
        Made = CreateDefaultTermConfig(false, C.Inifilename);
        ADefault = Made.get();
    }
    const TConfigTerm& D = *ADefault;
    // ADefault may carry a file name of its own. The name is put back after the assignment, before
    // the ini is opened, so the configuration stays tied to its own file.
    const String Inifilename = C.Inifilename;
    // Assigning first matters for fields that have no key here, such as SortWithinSymbol or
    // LineBetweenWiresInCable: they take the default's value instead of keeping the one from
    // before the load.
    C.Assign(D);
    C.Inifilename = Inifilename;
    TSettingsIni Scope(AIni, C.Inifilename);
    TCustomIniFile& I = *Scope;
    const String& S = Section;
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
    C.SpaceBtwSymbolLines = N("SpaceBtwSymbolLines", 5000);
    C.SpaceLineToSymbol = N("SpaceLineToSymbol", D.SpaceLineToSymbol);
    // 5000 is the least accepted: a stored 3000 becomes 5000, a stored 8000 stays 8000.
    C.SpaceLines = std::max<int32_t>(5000, N("SpaceLines", D.SpaceLines));
    C.LineOffsetSpace = N("LineOffsetSpace", D.LineOffsetSpace);
    C.SpaceSymbolsToAroundLine = N("SpaceSymbolsToAroundLine", D.SpaceSymbolsToAroundLine);
    C.SpaceTermToLineBreak = N("SpaceTermToLineBreak", D.SpaceTermToLineBreak);
    C.NewProjectName = T("NewProjectName", D.NewProjectName);
    C.NewProjectFilename = T("NewProjectFilename", D.NewProjectFilename);
    C.AutoAdjustConfig = B("AutoAdjustConfig", D.AutoAdjustConfig);
    C.SpaceBetweenTermBlocks = N("SpaceBetweenTermBlocks", D.SpaceBetweenTermBlocks);
    C.Snap = N("Snap", D.Snap);
    C.VerAroundSpace = N("VerAroundSpace", D.VerAroundSpace);
    C.DottedExtLinesStyle = N("DottedExtLinesStyle", D.DottedExtLinesStyle);
    // A stored 0 is treated like a missing key and gives the default's style.
    if (C.DottedExtLinesStyle == 0)
        C.DottedExtLinesStyle = D.DottedExtLinesStyle;
    C.SpaceLinebreakToCableText = N("SpaceLinebreakToCableText", D.SpaceLinebreakToCableText);
    C.ShowReferenceDesignations = B("ShowReferenceDesignations", D.ShowReferenceDesignations);
    C.MinSymbolHeightScaling = N("MinSymbolHeightScaling", D.MinSymbolHeightScaling);
    C.MinSymbolWidthScaling = N("MinSymbolWidthScaling", D.MinSymbolWidthScaling);
    C.PageTitle = T("PageTitle", D.PageTitle);
    C.CablespaceRefToWire = N("CablespaceRefToWire", D.CablespaceRefToWire);
    // The value just read counts only if the cable plan's section records version 8 or later. A
    // missing section or key reads as 0, and 0 < 8, so the default's space replaces the stored
    // one.
    if (I.ReadInteger(QStringLiteral("CablePlan"), QStringLiteral("RESET_VERSION"), 0) <
        ResetVersion)
        C.CablespaceRefToWire = D.CablespaceRefToWire;
    C.SetPageRefDes = B("SetPageRefDes", D.SetPageRefDes);
    C.CenterOnPage = B("CenterOnPage", D.CenterOnPage);
    C.CableLineOffset = N("CableLineOffset", D.CableLineOffset);
    C.HorCablelineStyle = N("HorCablelineStyle", D.HorCablelineStyle);
    C.ExtensionToVerCableLine = N("ExtensionToVerCableLine", D.ExtensionToVerCableLine);
    C.NewPageOnNewCable = B("NewPageOnNewCable", D.NewPageOnNewCable);
    C.CableLineLength = N("CableLineLength", D.CableLineLength);
    C.Cbl_ShowWireNo = B("ShowWireNo", D.Cbl_ShowWireNo);

    C.DiagramType = B("NotationCable", D.DiagramType == dtTermDiagramCableNotation)
                        ? dtTermDiagramCableNotation
                        : dtTermDiagram;
    C.BottomMarginTP = N("BottomMargin", D.BottomMarginTP);
    C.TopMarginTP = N("TopMargin", D.TopMarginTP);
    C.HorMarginTP = N("HorMargin", D.HorMarginTP);
    C.PageTitle = T("PageTitle", D.PageTitle);
    // An empty header is stored as no key: settings already kept keep it empty, only fresh
    // ones start with the default's.
    C.PageHeader1 = T("Pageheader", I.SectionExists(S) ? String() : D.PageHeader1);
    C.PageHeader2 = T("Pageheader2", D.PageHeader2);
    C.SpaceLineToSymbol = N("SpaceLineToSymbol", D.SpaceLineToSymbol);
    C.MinSymbolSpaceTP = N("MinSymbolSpace", D.MinSymbolSpaceTP);
    const bool External = B("External", D.ExtInt == eiExternal || D.ExtInt == eiBoth);
    const bool Internal = B("Internal", D.ExtInt == eiInternal || D.ExtInt == eiBoth);
    // With neither flag set the result is eiInternal, so an ini holding false for both still gives
    // a valid side.
    C.ExtInt = External && Internal ? eiBoth : External ? eiExternal : eiInternal;
    C.ExternalOnLeft = N("ExtPlace", D.ExternalOnLeft ? 1 : 0) == 1;
    // Both headlines fall back to the tool's own texts, not to those in ADefault.
    C.HeadlineExt = T("HeadlineExt", GetToolString(17000));
    C.HeadlineInt = T("HeadlineInt", GetToolString(17002));
    C.TerminalSymbolfile = T("TermSymbol", D.TerminalSymbolfile);
    C.MinSymbolHeightScaling = N("MinSymbolHeightScaling", D.MinSymbolHeightScaling);
    C.MinSymbolWidthScaling = N("MinSymbolWidthScaling", D.MinSymbolWidthScaling);
    C.AllowRotation = B("Rotation", D.AllowRotation);
    C.AllowScaling = B("SymbolScaling", D.AllowScaling);
    C.AllowTextManipulation = B("SymbolTextManipulation", D.AllowTextManipulation);
    C.AllowPinSwopTerminals = B("AllowPinSwopTerminals", D.AllowPinSwopTerminals);
    C.MinTermSpace = N("MinTermSpace", D.MinTermSpace);
    C.HeadlineHeight = N("HeadlineHeight", D.HeadlineHeight);
    C.TopToBottom = B("TopToBottom", D.TopToBottom);
    C.NewPageOnNewTermRow = B("NewPageOnTermRow", D.NewPageOnNewTermRow);
    ReadSymbolTexts(I, S, C.SymbolTextsVisible, D.SymbolTextsVisible);
    C.EqualTermSpace = B("EqualTermSpace", D.EqualTermSpace);
    C.DottedExtLines = B("DottedExtLines", D.DottedExtLines);
    C.OneTermOnTwoConns = B("OneTermOnTwoConns", D.OneTermOnTwoConns);
    C.SpaceBtwCablesTP = N("SpaceBtwCables", D.SpaceBtwCablesTP);
    // The text has to match exactly; any other version, or none, keeps the stored space. With the
    // built-in default, a file of that version storing 30000 loads as 25000.
    if (T("Version", String()) == QLatin1String(StaleCableSpaceVersion))
        C.SpaceBtwCablesTP = D.SpaceBtwCablesTP;
    C.SpaceBtwTermRow = N("SpaceBtwTermRows", D.SpaceBtwTermRow);
    // Any number other than pmAdjecentTerminals becomes pmMinumumLineBreaks, so an unknown value
    // in the file cannot reach the field.
    C.PlacementMethod = N("PlacementMethod", D.PlacementMethod) == pmAdjecentTerminals
                            ? pmAdjecentTerminals
                            : pmMinumumLineBreaks;
    C.ShowCableSymbolExt = B("WireInfoExtCable", D.ShowCableSymbolExt);
    C.ShowCableSymbolInt = B("WireInfoIntCable", D.ShowCableSymbolInt);
    C.ShowWireNoSymbolExt = B("WireInfoExtWireNo", D.ShowWireNoSymbolExt);
    C.ShowWireNoSymbolInt = B("WireInfoIntWireNo", D.ShowWireNoSymbolInt);
    C.OnlyOncePerSignal = B("OnlyOncePerSignal", D.OnlyOncePerSignal);
    C.OnlyOncePerSignalShowSignal = B("OnlyOncePerSignalShowSignal", D.OnlyOncePerSignalShowSignal);
    // Both component lists fall back to an empty text, so without keys the default's lists are not
    // used.
    FillListFromCommaText(C.IgnoredKvnItems(), ReadMultiLineIniString(I, S, Excluded, String()));
    FillListFromCommaText(C.IncludedKvnItems(), ReadMultiLineIniString(I, S, Included, String()));
    // Has to follow the filling of the included list, since it is worked out from it: no list or
    // no entries means standard order, a single entry turns it off.
    C.StandardSorted = !C.IncludedKvnItems() || C.IncludedKvnItems()->Count() == 0;
    C.TermCriterias.Criterias = ReadCriteriasFromIni(I, S, D.TermCriterias.Criterias);
    // Falls back to false whatever ADefault holds, unlike the criteria themselves in the line
    // before.
    C.TermCriterias.CriteriasOR = B("CriteriasOR", false);
    C.Cbl_LineWidthHorCableLines = N("LineWidthHorCableLines", D.Cbl_LineWidthHorCableLines);
    C.Cbl_LineWidthVerCableLines = N("LineWidthVerCableLines", D.Cbl_LineWidthVerCableLines);
    C.BottomMargin = N("BottomMarginC", D.BottomMargin);
    C.TopMargin = N("TopMarginC", D.TopMargin);
    C.HorMargin = N("HorMarginC", D.HorMargin);
    C.Cbl_SpaceSymToVerCableLine = N("SpaceSymToVerCableLine", D.Cbl_SpaceSymToVerCableLine);
    C.HorCablelineStyle = B("HorCablelineDotted", D.HorCablelineStyle == 1) ? 1 : 0;
    C.Cbl_SpaceBtwCables = N("SpaceBtwCablesCbl", D.Cbl_SpaceBtwCables);
    C.Cbl_SpaceBtwTermRow = N("SpaceBtwTermRowCbl", D.Cbl_SpaceBtwTermRow);
    C.MinSymbolSpaceCbl = N("MinSymbolSpaceC", D.MinSymbolSpaceCbl);
    // From here on SaveConfig accepts the configuration.
    C.Initialized = true;
}

TUICBase& TermPageStore()
{
    // One store for the whole process, made at the first call. Callers get a reference to it and
    // must not delete it.
    static TPlanPageStore<TTermUIC, TConfigTerm> Store;
    return Store;
}

} // namespace plan
