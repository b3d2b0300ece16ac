#pragma once

// Currents per phase and the heat of the panels, headless over the project model and the module
// database. One heat record per tree node (by absolute index, record 0 the feeder); the form
// shows what the last calculation left in them. Database values are read once per calculation
// and article and kept for all runs of the iteration.

#include "PanelModel.h"
#include "PanelSettings.h"
#include "ProjectFile.h"

#include "platform/rtl/Types.h"

#include <QHash>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace panel {

struct TTHeat {
    double OrgAmps = 0, RefAmps = 0, CalcTempAmps = 0;
    double PowerModul = 0, PowerModulConst = 0, PowerModulPrPole = 0, PowerModulNPol = 0;
    double RefTemp = 0;
    double L1Ie = 0, L2Ie = 0, L3Ie = 0, L1L2Ie = 0, L3L1Ie = 0, L2L3Ie = 0;
    double TempL1IeTot = 0, TempL2IeTot = 0, TempL3IeTot = 0, TempNIeTot = 0, TempIm = 0;
    double TempIe = 0;
    double CalPv = 0, CalPvxSFi2 = 0, CalIexSF = 0;
    String ModulType, ModulArt;
    String InfoAmps, InfoActualPhases, InfoRefTemp, InfoModulMaxTemp, InfoPowerModul,
        InfoPowerModulConst, InfoAmps30D, InfoPowerPanel, InfoModulMaxTempTerm, InfoCalcCode,
        InfoCompType, InfoIP, InfoWeight, InfoPowerModulePrPole, InfoPowerModuleNPole;

    void ClearItems();
};
using THeat = std::vector<TTHeat>;

struct TEnclosureHeat {
    double H = 0, W = 0, D = 0;
    double P = 0, PPanel = 0;
    double Top = 0, Front = 0, Rear = 0, Side1 = 0, Side2 = 0;
    double TopF = 0, FrontF = 0, RearF = 0, Side1F = 0, Side2F = 0;
    double Ae = 0;
    double F = 0, G = 0, C = 0, K = 0;
    double P30 = 0, K30 = 0;
};

// The rated current derated to CalcTemp.
double DeratedCurrent(const String& CalcCode, double RefAmps, double RefTemp, double CalcTemp,
                      double AmpsD30, double MaxTempTerm, double DeratingFactor);
double TemperatureDistributionLarge(int InstallationType, double F);
double TemperatureDistributionSmall(double G);
double EnclosureConstantLarge(double Ae);
double EnclosureConstantSmall(double Ae);
// H, W, D in mm; every dimension must be positive.
void CalcEnclosureHeat(TEnclosureHeat& R, double H, double W, double D, double P,
                       double PanelPower);
// Corrects the assumed temperature; true when the iteration ends (converged or run 500).
bool NextCalculationTemperature(double& T, int Run, double Rise, double Ambient);
inline constexpr int MaxHeatRuns = 500;

// Phases from the least to the most loaded, ties to the lower phase.
String LeastLoadedPhaseOrder(double P1, double P2, double P3);

// A database or option text as a number (either separator, blanks around allowed).
std::optional<double> TextToNumber(const String& Text);
double TextToNumberDef(const String& Text, double Def);
// The ambient temperature box's text with or without " °C".
std::optional<double> AmbientTemperature(const String& Text);
inline bool IsAmbientTempValid(const String& Text)
{
    return AmbientTemperature(Text).has_value();
}
// The ambient box's items: "0 °C" ... "60 °C".
QStringList AmbientTempItems();
// "0%" ... "100%".
QStringList WiresLossItems();
// The rated current box's items after its first text: "10" ... "100".
QStringList RatedCurrentItems();

// What the calculation reads besides the project.
struct THeatEnvironment {
    const TConfigOption* Options = nullptr;
    const TGlobalAccess* Access = nullptr;
    // Null: every database value is its default.
    IModuleLookup* Lookup = nullptr;
    std::function<String(int)> Text;
    // The busy panel's progress text and step (-1: always shown).
    std::function<void(const String&, int)> Working;
    std::function<void(const String&)> Report;
    // The line currents of the feeder after every amps calculation.
    std::function<void(double, double, double)> PhaseCurrents;
};

// The option boxes of the power-dissipation page.
struct THeatInputs {
    String AmbientText = QStringLiteral("20 \u00B0C");
    String WiresLossText = QStringLiteral("30%");
    int RatedCurrentIndex = 0;
    String RatedCurrentText;
    bool DBView = false;
};

enum class THeatStatus {
    Done,
    BadAmbient,
    BadPanelSize,
    NoPanelPlaces
};

struct THeatResult {
    THeatStatus Status = THeatStatus::Done;
    double LowestMaxTemp = 60;
    String LowestMaxTempType;
    double Ambient = 0;
    double Rise = 0;
    double Temperature = 0;
    double PowerLoss = 0;
    double WiresLoss = 0;
    int Runs = 0;
    TEnclosureHeat Enclosure;
    bool Warning() const { return Ambient + Rise > LowestMaxTemp; }
};

class THeatEngine {
public:
    THeatEngine(TPanelProject& project, THeatEnvironment env);

    THeat HeatAr;
    double SF = 1;
    double CalculationTemperatur = 0;
    bool CanCalculateHeat = true;
    double Phase1 = 0, Phase2 = 0, Phase3 = 0;
    // FloatToStr of the reference panel's rated loss.
    String PanelPower;
    THeatResult Last;

    // The iteration of the calculation with its messages; the form does the display.
    THeatResult CalculateHeat(const THeatInputs& in);
    void FillHeatData(bool FirstRun, bool DBView);
    double ModulePowerLoss(int Index) const;
    double TotalPowerLoss();
    void StoreModuleLosses();
    void CalcSimultaneityFactor(int RatedIndex, const String& RatedText);
    static double InternalWiresLossFactor(const String& Text);
    double GetLowestModuleMaxTemp(String& ModuleType);

    void CalculateAmps(const String& StepText);
    void ResetCalculatedAmps();
    void SumPhaseCurrents();
    void CalcLineCurrents();
    void CorrectPhases();
    void BalancePhases();
    bool CanTakePhase(const String& Phase, int Node, bool Assign);
    bool AddPhaseToBranch(const String& Phase, int Node) { return CanTakePhase(Phase, Node, true); }
    void AssignPhasesToNewModule(String& PhaseText);

    // One database text of an article, through the calculation's cache.
    String DatabaseText(const String& article, TFieldRole role, const String& def);
    const TConfigOption& Options() const;
    THeatEnvironment& Environment() { return FEnv; }
    String Text(int id) const { return FEnv.Text ? FEnv.Text(id) : String(); }

    // How many values the calculations asked of the database (after the cache).
    int DatabaseReads() const { return FReads; }

private:
    // Database texts of one article, each read on first use within a calculation.
    struct TArticle {
        std::array<std::optional<String>, FieldRoleCount> Values;
    };
    class TScope;
    String Value(TArticle& a, const String& article, TFieldRole role, const String& def);
    TArticle& Article(const String& article);
    double Number(TArticle& a, const String& article, TFieldRole role, double def);
    void Working(const String& text, int step) const;
    void Report(const String& m) const;
    void ReportBadValue(TFieldRole role, const String& value);
    bool IsLeaf(int node) const;
    String Assigned(int node) const;
    double ItemAmps(int node);
    void FillAllPossible(int node);
    void LoadPerPhase();
    void CalculateAmpsInScope(const String& StepText);
    void CorrectPhasesInScope();

    TPanelProject& FProject;
    THeatEnvironment FEnv;
    QHash<String, TArticle> FArticles;
    std::vector<double> FNodeAmps;
    int FScopeDepth = 0;
    int FReads = 0;
    bool FBadValueReported = false;
};

} // namespace panel
