/*
 * Keeps the one shared settings object of the Pirrow plan and moves it between memory and an ini
 * file. GetConfig makes the object on first use without reading anything; LoadConfig or
 * ResetConfig then fills it in place, and SaveConfig refuses to write while it is not marked as
 * initialized. Defaults, copies and loads all pass through AssignTo. A new setting therefore needs
 * a line in AssignTo, LoadConfig and SaveConfig, and one in CreateDefaultConfig when its default
 * differs from the member's initial value.
 */
#include "PirrowConfig.h"

#include "tools/plans/core/PlanCableSettings.h"
#include "tools/plans/core/PlanCriteria.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"

namespace connplan {

namespace {

// These are names stored in settings files: after a change, values saved under the old name are no
// longer found. The two list names serve as the base for keys that spread a long list over several
// lines.
const String Section = QStringLiteral("Pirrow");
const String Ignored = QStringLiteral("IgnoredComponents");
const String Included = QStringLiteral("AppLastTermsIncluded");
// 69 characters a key.
constexpr int ListChunk = 70;

// The file name is held beside the configuration so that it can be set before the configuration
// exists.
struct TCurrent {
    String Inifilename;
    std::unique_ptr<TConfigPirrow> Config;
};

TCurrent& Current()
{
    static TCurrent Instance;
    return Instance;
}

} // namespace

// A field that AssignTo leaves out is missing from the copy as well.
std::unique_ptr<plan::TCommonConfig> TConfigPirrow::Copy() const
{
    auto C = std::make_unique<TConfigPirrow>(Inifilename);
    AssignTo(*C);
    return C;
}

// Assign takes care of the common part and the plan's own fields follow one by one. A field
// forgotten here keeps the target's former value after a reset or load, without any error.
void TConfigPirrow::AssignTo(TConfigPirrow& T) const
{
    T.Assign(*this);
    // The common copy leaves the terminal symbol out: a plan's copy without it cannot place a
    // terminal.
    T.TerminalSymbolfile = TerminalSymbolfile;
    T.UseBlackBoxes = UseBlackBoxes;
    T.OneColumn = OneColumn;
    T.BlackboxWidth = BlackboxWidth;
    T.BlackboxSpaceBtwPins = BlackboxSpaceBtwPins;
    T.ShowWireNo = ShowWireNo;
    T.ShowPageRef = ShowPageRef;
    T.ShowOwnPinName = ShowOwnPinName;
    T.OwnPinNameSep = OwnPinNameSep;
    T.ShowLADName = ShowLADName;
    T.ShowLADType = ShowLADType;
    T.ShowLADArticle = ShowLADArticle;
    T.ShowLADFunction = ShowLADFunction;
    T.DBPinPosition = DBPinPosition;
    T.DBPinData = DBPinData;
    T.SymbolFromDB = SymbolFromDB;
    T.DBSymbolField = DBSymbolField;
    T.MarkRepeatedConn = MarkRepeatedConn;
    T.ConnLineLength = ConnLineLength;
    T.NormalLineDirs = NormalLineDirs;
    T.InclNotConnected = InclNotConnected;
    T.InclNotConnectedTermsOnly = InclNotConnectedTermsOnly;
    // Not taken from the source: the target gets true here, and LoadConfig then reads the
    // setting's own key.
    T.TermsFromDB = true;
    T.StandardSorted = StandardSorted;
    T.Initialized = Initialized;
}

// Fields not named here keep the initial values of their class. ASystemDefault affects nothing but
// SetPageRefDes.
std::unique_ptr<TConfigPirrow> CreateDefaultConfig(bool ASystemDefault, const String& AInifilename)
{
    auto C = std::make_unique<TConfigPirrow>(AInifilename);
    C->DiagramType = plan::dtPirrow;
    // The three texts come from the tool's string table, so they follow its language and are not
    // fixed defaults.
    C->NewProjectName = GetToolString(53512);
    C->NewProjectFilename = GetToolString(53511);
    C->PageTitle = GetToolString(53510);
    C->Snap = 2500;
    C->TopMargin = C->BottomMargin = C->HorMargin = 5000;
    C->TopToBottom = true;
    C->TerminalSymbolfile = QLatin1String(plan::ShippedTerminalSymbol);
    // Kept settings write their header even when empty, so only fresh ones take this.
    C->PageHeader1 = QLatin1String(plan::ShippedPageHeader);
    C->OwnPinNameSep = QStringLiteral("<");
    C->SetPageRefDes = ASystemDefault;
    C->StandardSorted = true;
    // Puts the flags back to their initial state first, so the ones switched on below do not add
    // to earlier settings.
    C->SymbolTextsVisible = {};
    auto& V = C->SymbolTextsVisible;
    V.TermName = V.TermConnName = V.SymName = V.SymConnName = true;
    V.SymConnFunctionOnPLCs = V.ShowTermNameOnceOnly = V.CableName = true;
    // AssignTo carries this mark along, which is why SaveConfig accepts the configuration after a
    // reset.
    C->Initialized = true;
    return C;
}

String TUIC::GetInifileSectionName()
{
    return Section;
}

String TUIC::GetInifileName()
{
    // The name is appended directly, so the home folder has to end with a separator.
    return GetHomeDir() + QStringLiteral("Pirrow.ini");
}

TConfigPirrow& TUIC::GetConfig()
{
    auto& C = Current();
    // The object is created once and later changed in place, so references handed out earlier stay
    // valid across resets and loads. A file name set beforehand wins over the default one.
    if (!C.Config) {
        if (C.Inifilename.isEmpty())
            C.Inifilename = GetInifileName();
        C.Config = std::make_unique<TConfigPirrow>(C.Inifilename);
    }
    return *C.Config;
}

void TUIC::SetGlobalConfig(const plan::TCommonConfig& AConfig)
{
    GetConfig().Assign(AConfig);
}

void TUIC::SetInifileName(const String& AInifilename)
{
    auto& C = Current();
    C.Inifilename = AInifilename;
    // Loading and saving use the name inside the configuration, so an existing one has to follow
    // the change.
    if (C.Config)
        C.Config->Inifilename = AInifilename;
}

void TUIC::ResetConfig(bool ASystemDefault)
{
    TConfigPirrow& C = GetConfig();
    // The defaults are built with the current file name, so the reset does not redirect later
    // saves.
    CreateDefaultConfig(ASystemDefault, C.Inifilename)->AssignTo(C);
}

void TUIC::SaveConfig(bool AProjectInternal, TCustomIniFile* AIni)
{
    const TConfigPirrow& C = GetConfig();
    // Without this check, a save before any load would replace the stored settings with bare
    // initial values.
    if (!C.Initialized)
        throw Exception(QStringLiteral("ReadConfig has not been called"));
    const String Version = plan::PlanVersionText();
    plan::TSettingsIni Scope(AIni, C.Inifilename);
    TCustomIniFile& I = *Scope;
    const String& S = Section;
    const plan::TSectionKeys K(I, S);
    K.PutText("Version", Version);
    K.PutText("NewProjectName", C.NewProjectName);
    K.PutText("NewProjectFilename", C.NewProjectFilename);
    K.PutInt("Snap", C.Snap);
    K.PutBool("UseBlackBoxes", C.UseBlackBoxes);
    // The unsigned width is written as a signed number and cast back in LoadConfig: 4294967295
    // would be stored as -1 and read back as 4294967295.
    K.PutInt("BlackboxWidth", int32_t(C.BlackboxWidth));
    K.PutInt("BlackboxSpaceBtwPins", C.BlackboxSpaceBtwPins);
    K.PutBool("TopToBottom", C.TopToBottom);
    K.PutBool("OneColumn", C.OneColumn);
    K.PutText("PageHeader", C.PageHeader1);
    K.PutText("PageHeader2", C.PageHeader2);
    K.PutText("TerminalSymbol", C.TerminalSymbolfile);
    K.PutBool("ShowWireNo", C.ShowWireNo);
    K.PutBool("ShowPageRef", C.ShowPageRef);
    K.PutBool("ShowOwnPinName", C.ShowOwnPinName);
    K.PutBool("ShowLADName", C.ShowLADName);
    K.PutBool("ShowLADType", C.ShowLADType);
    K.PutBool("ShowLADArticle", C.ShowLADArticle);
    K.PutBool("ShowLADFunction", C.ShowLADFunction);
    K.PutText("OwnPinNameSep", C.OwnPinNameSep);
    K.PutBool("DBPinPosition", C.DBPinPosition);
    K.PutBool("DBPinData", C.DBPinData);
    K.PutBool("SymbolFromDB", C.SymbolFromDB);
    K.PutText("DBSymbolField", C.DBSymbolField);
    K.PutBool("SetPageRefDes", C.SetPageRefDes);
    plan::WriteCriteriasToIni(I, S, C.ComponentCriterias.Criterias);
    K.PutBool("CriteriasOR", C.ComponentCriterias.CriteriasOR);
    // Both the plain key and its numbered pieces are removed before writing. Otherwise a list that
    // now needs two pieces instead of four would leave the last two behind, and they could be read
    // as part of it.
    I.DeleteKey(S, Included);
    I.DeleteKey(S, Ignored);
    plan::DeleteMultiLineIniKeys(I, S, Included);
    plan::DeleteMultiLineIniKeys(I, S, Ignored);
    // The component lists belong to a single project. A save of the general settings leaves them
    // out, and the deletions above have already removed any stored ones.
    if (AProjectInternal) {
        if (C.IgnoredKvnItems())
            plan::WriteMultiLineIniString(I, S, Ignored, ListChunk,
                                          C.IgnoredKvnItems()->CommaText());
        // The included list is stored only for a sorting of the user's own. No key records
        // StandardSorted itself; LoadConfig concludes it from the missing list.
        if (!C.StandardSorted && C.IncludedKvnItems())
            plan::WriteMultiLineIniString(I, S, Included, ListChunk,
                                          C.IncludedKvnItems()->CommaText());
    }
    K.PutBool("MarkRepeatedConn", C.MarkRepeatedConn);
    K.PutBool("NormalLineDirs", C.NormalLineDirs);
    K.PutInt("ConnLineLength", C.ConnLineLength);
    K.PutBool("InclNotConnected", C.InclNotConnected);
    K.PutBool("InclNotConnectedTermsOnly", C.InclNotConnectedTermsOnly);
    // An ini object without a file name has no file to update; the values just stay in it.
    if (!I.FileName().isEmpty())
        I.UpdateFile();
}

void TUIC::LoadConfig(const TConfigPirrow* ADefault, TCustomIniFile* AIni)
{
    TConfigPirrow& C = GetConfig();
    // Owns the defaults until the function ends, because D refers to them in every fallback below.
    std::unique_ptr<TConfigPirrow> Made;
    if (!ADefault) {
        Made = CreateDefaultConfig(false, C.Inifilename);
        ADefault = Made.get();
    }
    const TConfigPirrow& D = *ADefault;
    // The given default may carry another file name. Restoring the current one keeps this load and
    // later saves on the same file.
    const String Inifilename = C.Inifilename;
    // Copying the whole default first gives a value to the fields that have no key below.
    D.AssignTo(C);
    C.Inifilename = Inifilename;
    plan::TSettingsIni Scope(AIni, C.Inifilename);
    TCustomIniFile& I = *Scope;
    const String& S = Section;
    const plan::TSectionKeys K(I, S);
    C.NewProjectName = K.Text("NewProjectName", D.NewProjectName);
    C.NewProjectFilename = K.Text("NewProjectFilename", D.NewProjectFilename);
    C.Snap = K.Int("Snap", D.Snap);
    C.TopMargin = K.Int("TopMargin", D.TopMargin);
    C.BottomMargin = K.Int("BottomMargin", D.BottomMargin);
    C.HorMargin = K.Int("HorMargin", D.HorMargin);
    C.UseBlackBoxes = K.Bool("UseBlackBoxes", D.UseBlackBoxes);
    // Reverses the signed cast made when saving.
    C.BlackboxWidth = uint32_t(K.Int("BlackboxWidth", int32_t(D.BlackboxWidth)));
    C.BlackboxSpaceBtwPins = K.Int("BlackboxSpaceBtwPins", D.BlackboxSpaceBtwPins);
    C.TopToBottom = K.Bool("TopToBottom", D.TopToBottom);
    C.OneColumn = K.Bool("OneColumn", D.OneColumn);
    C.PageHeader1 = K.Text("PageHeader", D.PageHeader1);
    C.PageHeader2 = K.Text("PageHeader2", D.PageHeader2);
    C.TerminalSymbolfile = K.Text("TerminalSymbol", D.TerminalSymbolfile);
    C.ShowWireNo = K.Bool("ShowWireNo", D.ShowWireNo);
    C.ShowPageRef = K.Bool("ShowPageRef", D.ShowPageRef);
    C.ShowOwnPinName = K.Bool("ShowOwnPinName", D.ShowOwnPinName);
    C.ShowLADName = K.Bool("ShowLADName", D.ShowLADName);
    C.ShowLADType = K.Bool("ShowLADType", D.ShowLADType);
    C.ShowLADArticle = K.Bool("ShowLADArticle", D.ShowLADArticle);
    C.ShowLADFunction = K.Bool("ShowLADFunction", D.ShowLADFunction);
    C.OwnPinNameSep = K.Text("OwnPinNameSep", D.OwnPinNameSep);
    C.DBPinPosition = K.Bool("DBPinPosition", D.DBPinPosition);
    C.DBPinData = K.Bool("DBPinData", D.DBPinData);
    C.SymbolFromDB = K.Bool("SymbolFromDB", D.SymbolFromDB);
    C.DBSymbolField = K.Text("DBSymbolField", D.DBSymbolField);
    C.SetPageRefDes = K.Bool("SetPageRefDes", D.SetPageRefDes);
    C.ComponentCriterias.Criterias =
        plan::ReadCriteriasFromIni(I, S, D.ComponentCriterias.Criterias);
    C.ComponentCriterias.CriteriasOR = K.Bool("CriteriasOR", false);
    // The lists fall back to an empty text and not to the default's lists, so a project without
    // stored lists does not take over entries from elsewhere.
    plan::FillListFromCommaText(C.IgnoredKvnItems(),
                                plan::ReadMultiLineIniString(I, S, Ignored, String()));
    plan::FillListFromCommaText(C.IncludedKvnItems(),
                                plan::ReadMultiLineIniString(I, S, Included, String()));
    // An absent or empty included list means standard sorting. A user's own sorting saved with an
    // empty list therefore comes back as standard.
    C.StandardSorted = !C.IncludedKvnItems() || C.IncludedKvnItems()->Count() == 0;
    C.MarkRepeatedConn = K.Bool("MarkRepeatedConn", D.MarkRepeatedConn);
    C.NormalLineDirs = K.Bool("NormalLineDirs", D.NormalLineDirs);
    C.ConnLineLength = K.Int("ConnLineLength", D.ConnLineLength);
    C.InclNotConnected = K.Bool("InclNotConnected", D.InclNotConnected);
    C.InclNotConnectedTermsOnly = K.Bool("InclNotConnectedTermsOnly", D.InclNotConnectedTermsOnly);
    C.TermsFromDB = K.Bool("TermsFromDB", D.TermsFromDB);
    // Set after the copy because a default passed in may not carry the mark, and SaveConfig would
    // then refuse the loaded settings.
    C.Initialized = true;
}

} // namespace connplan
