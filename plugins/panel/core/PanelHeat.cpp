/*
 * Calculates how warm a distribution panel gets, and which currents and phases its tree of modules
 * carries. CalculateHeat repeats one chain at a trial temperature: FillHeatData derates the
 * currents, SumPhaseCurrents adds them up the tree, CalcSimultaneityFactor and TotalPowerLoss turn
 * them into watts, and CalcEnclosureHeat gives the degrees per watt, until the resulting
 * temperature agrees with the trial one. BalancePhases and CorrectPhases rewrite the phase texts
 * in the tree, and CalculateAmps sums the currents without derating. The steps share HeatAr,
 * indexed like the tree with node 0 as the total, together with SF and CalculationTemperatur, so
 * their order matters.
 */
#include "PanelHeat.h"

#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace panel {

namespace {

const String Earth = QStringLiteral("N");
const String DegreeSuffix = QStringLiteral(" \u00B0C");
const String CrLf = QStringLiteral("\r\n");

// With a second article the F2 texts replace the item's own amps, while the power losses of both
// articles are added together.
bool HasSecondArticle(const TItemData& item)
{
    return !item.F2Article.isEmpty();
}

} // namespace

// Zeroes just the sums that SumPhaseCurrents builds with += and the maximum derived from them.
// Amps and losses read from the database stay, because FillHeatData loads them in the first run
// only.
void TTHeat::ClearItems()
{
    L1Ie = L2Ie = L3Ie = L1L2Ie = L3L1Ie = L2L3Ie = TempIm = 0;
}

// Current a module may carry at CalcTemp. The first rule with a positive value wins: terminal
// limit, then the current at 30 degrees above the reference, then the general factor. With none of
// them the result is 0, and calculation code C skips derating altogether.
double DeratedCurrent(const String& CalcCode, double RefAmps, double RefTemp, double CalcTemp,
                      double AmpsD30, double MaxTempTerm, double DeratingFactor)
{
    if (CalcCode.toUpper() == QStringLiteral("C"))
        return RefAmps;
    double amps = 0;
    if (MaxTempTerm > 0) {
        // At or beyond the terminal's limit (or with a limit at the reference) nothing may flow;
        // the root of a negative ratio is no current.
        const double ratio = (MaxTempTerm - CalcTemp) / (MaxTempTerm - RefTemp);
        amps = MaxTempTerm > RefTemp && ratio > 0 ? RefAmps * std::sqrt(ratio) : 0;
    } else if (AmpsD30 > 0) {
        // Slope of the line through the two known points. With 16 A at 30 degrees and 13 A at 60
        // the slope is -0.1, so 50 degrees gives -5 + 19 = 14 A.
        const double o = (AmpsD30 - RefAmps) / ((RefTemp + 30) - RefTemp);
        amps = o * CalcTemp + (RefAmps - o * RefTemp);
    } else if (DeratingFactor > 0) {
        // The factor is the number of degrees above the reference at which the current reaches
        // zero. With 16 A at 30 degrees and a factor of 100, 50 degrees leaves -8 + 20.8 = 12.8 A.
        const double o = (-1 / DeratingFactor) * RefAmps;
        amps = o * CalcTemp + (RefAmps - o * RefTemp);
    }
    // The straight lines fall below zero past their end; a module carries no negative current.
    return std::max(amps, 0.0);
}

// The installation type only shifts the result down by a / 140: type 2 takes off about 0.014.
// Types outside 2 to 5 take off nothing.
double TemperatureDistributionLarge(int InstallationType, double F)
{
    int a = 0;
    switch (InstallationType) {
    case 2:
        a = 2;
        break;
    case 3:
        a = 4;
        break;
    case 4:
        a = 8;
        break;
    case 5:
        a = 13;
        break;
    default:
        break;
    }
    return 1.1894 * std::pow(F, 0.1135) - a / 140.0;
}

// G is the height divided by the width; the depth plays no part here, unlike in the factor F of
// the large enclosures.
double TemperatureDistributionSmall(double G)
{
    return 1.1827 * std::pow(G, 0.0885);
}

// For areas above 1.25; the constant falls as the area grows, so an Ae of 2 gives about 0.337.
double EnclosureConstantLarge(double Ae)
{
    return 0.5879 * std::pow(Ae, -0.804);
}

// For areas up to and including 1.25; an Ae of 0.842 gives about 0.711.
double EnclosureConstantSmall(double Ae)
{
    return 0.6269 * std::pow(Ae, -0.735);
}

// Fills R with the loss that warms the enclosure by 30 degrees (P30) and the degrees per watt that
// follow from it (K30). W and D must be above zero when PanelPower is not, because the formulas
// divide by them; CalculateHeat checks this first.
void CalcEnclosureHeat(TEnclosureHeat& R, double H, double W, double D, double P, double PanelPower)
{
    // R is reused in every run of the heat loop, so it is reset before the branches below fill
    // only some of its fields.
    R = TEnclosureHeat();
    R.H = H / 1000;
    R.W = W / 1000;
    R.D = D / 1000;
    R.P = P;
    R.PPanel = PanelPower;
    // A known panel power is taken as P30 directly and the geometry is skipped: 60 W gives a K30
    // of 0.5 degrees per watt.
    if (PanelPower > 0) {
        R.P30 = PanelPower;
        R.K30 = 30 / PanelPower;
        return;
    }
    R.Top = R.W * R.D;
    R.Front = R.Rear = R.H * R.W;
    R.Side1 = R.Side2 = R.H * R.D;
    // Each face counts with a weight for how well it gives off heat. An enclosure of 600 x 400 x
    // 250 gives 0.14 for the top, 0.432 for front and rear and 0.27 for the sides, so Ae is 0.842.
    R.TopF = 1.4 * R.Top;
    R.FrontF = 0.9 * R.Front;
    R.RearF = 0.9 * R.Rear;
    R.Side1F = 0.9 * R.Side1;
    R.Side2F = 0.9 * R.Side2;
    R.Ae = R.TopF + R.FrontF + R.RearF + R.Side1F + R.Side2F;
    // The area decides which pair of formulas applies; C and K must come from the same branch. The
    // 0.842 of the example above takes the second one, with G = 0.6 / 0.4 = 1.5.
    if (R.Ae > 1.25) {
        R.F = std::pow(R.H, 1.35) / (R.W * R.D);
        R.C = TemperatureDistributionLarge(2, R.F);
        R.K = EnclosureConstantLarge(R.Ae);
    } else {
        R.G = R.H / R.W;
        R.C = TemperatureDistributionSmall(R.G);
        R.K = EnclosureConstantSmall(R.Ae);
    }
    // The 1 is the partition factor of an enclosure without horizontal partitions.
    R.P30 = std::pow(30 / (R.C * R.K * 1), 1 / 0.804);
    // In that example P30 comes to about 81.5 W, which makes K30 about 0.37 degrees per watt.
    R.K30 = 30 / R.P30;
}

// Moves the trial temperature T towards the one that its own losses produce. Returns true when T
// lies at most 0.5 above that value, and also once Run reaches MaxHeatRuns, so that a calculation
// that does not settle still ends.
bool NextCalculationTemperature(double& T, int Run, double Rise, double Ambient)
{
    const double ti = Rise + Ambient;
    bool done = false;
    // Too low a trial climbs by a whole degree. Too high a trial drops at once to 1.5 above the
    // result in the first run, for instance from 60 to 41.5 when the result is 40, and afterwards
    // creeps down by 0.1 so as not to jump past the half-degree window.
    if (ti > T)
        T = T + 1;
    else if (T <= ti + 0.5)
        done = true;
    else
        T = Run == 1 ? ti + 1.5 : T - 0.1;
    return done || Run >= MaxHeatRuns;
}

// Orders the phases from the lightest load to the heaviest. Loads of 10, 4 and 7 give "231"; on
// equal loads the lower phase number comes first, so an empty panel gives "123".
String LeastLoadedPhaseOrder(double P1, double P2, double P3)
{
    if (P1 <= P2 && P1 <= P3)
        return P2 > P3 ? QStringLiteral("132") : QStringLiteral("123");
    if (P2 <= P1 && P2 <= P3)
        return P1 > P3 ? QStringLiteral("231") : QStringLiteral("213");
    return P1 > P2 ? QStringLiteral("321") : QStringLiteral("312");
}

// Reads a number typed or stored with either decimal separator. Empty or unreadable text gives
// nullopt, which lets callers tell it from a real 0.
std::optional<double> TextToNumber(const String& Text)
{
    String s = NormalizeDecimalSeparator(Text.trimmed());
    s.replace(SystemDecimalSeparator(), u'.');
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

double TextToNumberDef(const String& Text, double Def)
{
    return TextToNumber(Text).value_or(Def);
}

// Accepts a list entry such as "35 °C" as well as a plain "35". The suffix begins with a space, so
// "35°C" is not cut and gives nullopt.
std::optional<double> AmbientTemperature(const String& Text)
{
    const int at = Text.indexOf(DegreeSuffix);
    return TextToNumber(at >= 0 ? Text.left(at) : Text);
}

// Entries from 0 to 60 in steps of 5, written with the same suffix that AmbientTemperature cuts
// off again.
QStringList AmbientTempItems()
{
    QStringList items;
    for (int t = 0; t <= 60; t += 5)
        items << QString::number(t) + DegreeSuffix;
    return items;
}

// Entries from 0% to 100%; InternalWiresLossFactor removes the percent sign when it reads them
// back.
QStringList WiresLossItems()
{
    QStringList items;
    for (int p = 0; p <= 100; p += 5)
        items << QString::number(p) + u'%';
    return items;
}

QStringList RatedCurrentItems()
{
    QStringList items;
    for (int a = 10; a <= 100; a += 5)
        items << QString::number(a);
    return items;
}

// Database values are kept from the outermost call of a calculation to its end.
class THeatEngine::TScope {
public:
    explicit TScope(THeatEngine& e) : FEngine(e)
    {
        // Only the outermost scope clears, so nested calls share the articles already read.
        // Clearing happens on entry and not on exit, which means each new calculation sees fresh
        // database values.
        if (FEngine.FScopeDepth++ == 0) {
            FEngine.FArticles.clear();
            FEngine.FNodeAmps.clear();
            FEngine.FBadValueReported = false;
        }
    }
    ~TScope() { --FEngine.FScopeDepth; }
    // A copy would lower the depth a second time on destruction, and a later call would then clear
    // the caches at the wrong moment or not at all.
    TScope(const TScope&) = delete;
    TScope& operator=(const TScope&) = delete;

private:
    THeatEngine& FEngine;
};

THeatEngine::THeatEngine(TPanelProject& project, THeatEnvironment env)
    : FProject(project), FEnv(std::move(env))
{}

void THeatEngine::Working(const String& text, int step) const
{
    if (FEnv.Working)
        FEnv.Working(text, step);
}

void THeatEngine::Report(const String& m) const
{
    if (FEnv.Report)
        FEnv.Report(m);
}

// Without options from the environment the built-in defaults supply the factors, so callers need
// no null test.
const TConfigOption& THeatEngine::Options() const
{
    static const TConfigOption defaults;
    return FEnv.Options ? *FEnv.Options : defaults;
}

// Called on its own, this starts a new scope and reads afresh; called during a calculation, it
// shares that calculation's values.
String THeatEngine::DatabaseText(const String& article, TFieldRole role, const String& def)
{
    TScope scope(*this);
    return Value(Article(article), article, role, def);
}

// Creates an empty entry on the first request. FillHeatData holds the returned reference while it
// fetches a second article, so FArticles must be a container whose references survive an
// insertion.
THeatEngine::TArticle& THeatEngine::Article(const String& article)
{
    return FArticles[article];
}

// Reads each role of an article at most once per calculation. The marker for a missing value is
// cached as well, and def is put in only on return, so callers with different defaults can share
// one entry.
String THeatEngine::Value(TArticle& a, const String& article, TFieldRole role, const String& def)
{
    std::optional<String>& v = a.Values[static_cast<int>(role)];
    if (!v) {
        const String& column = FEnv.Options ? FEnv.Options->Field(role) : String();
        // An unmapped role is never asked: the statement could only fail.
        if (FEnv.Lookup && !column.isEmpty() && !article.isEmpty()) {
            ++FReads;
            v = FEnv.Lookup->FieldValue(article, column, NoValueMarker);
        } else {
            v = NoValueMarker;
        }
    }
    return *v == NoValueMarker ? def : *v;
}

// A missing value comes back as -1 whatever def is, because Value hands out "-1" for it. The
// default applies only to text that is not a number.
double THeatEngine::Number(TArticle& a, const String& article, TFieldRole role, double def)
{
    return TextToNumberDef(Value(a, article, role, QStringLiteral("-1")), def);
}

// Reports the first bad value of a calculation and stays silent about the rest, or the repeated
// reads would flood the user with messages. TScope lifts the block again.
void THeatEngine::ReportBadValue(TFieldRole role, const String& value)
{
    if (FBadValueReported)
        return;
    FBadValueReported = true;
    Report(Text(329) + (FEnv.Options ? FEnv.Options->Field(role) : String()) + u'.' + CrLf +
           Text(330) + value);
}

// A node's descendants follow it directly in the tree, so a subtree that ends at the next index
// has none.
bool THeatEngine::IsLeaf(int node) const
{
    return FProject.Tree.SubtreeEnd(node) == node + 1;
}

String THeatEngine::Assigned(int node) const
{
    return PhaseSetupSecondPart(FProject.Tree.Item(node).FPhasesSetup, false);
}

double THeatEngine::ItemAmps(int node)
{
    // The amps texts do not change within a calculation; balancing asks them for every leaf.
    const TModuleTree& tree = FProject.Tree;
    // Outside a scope nothing guards against changed texts, so the table is rebuilt on each call.
    // Inside one it is rebuilt only when its size no longer matches the tree.
    if (FScopeDepth == 0 || static_cast<int>(FNodeAmps.size()) != tree.Count()) {
        FNodeAmps.assign(tree.Count(), 0);
        for (int n = 0; n < tree.Count(); ++n) {
            const TItemData& item = tree.Item(n);
            FNodeAmps[n] = TextToNumberDef(HasSecondArticle(item) ? item.F2Amp : item.FRefAmps, 0);
        }
    }
    return FNodeAmps[node];
}

// Prepares HeatAr and each item's calculated amps for the current CalculationTemperatur. The first
// run must come before any other, since it sizes HeatAr and loads the database values; later runs
// only clear the sums and derate again. DBView additionally keeps the raw texts for display.
void THeatEngine::FillHeatData(bool FirstRun, bool DBView)
{
    TScope scope(*this);
    TModuleTree& tree = FProject.Tree;
    const TConfigOption& o = Options();
    // The mark of a missing reference temperature is only found in the first run, so only
    // that run clears it.
    if (FirstRun) {
        CanCalculateHeat = true;
        HeatAr.assign(tree.Count(), TTHeat());
    }
    for (TTHeat& h : HeatAr)
        h.ClearItems();
    // Derating needs the panel's temperature, so it is applied only when all modules have a place;
    // otherwise the reference amps are used unchanged.
    const bool allPlaced = FProject.AllPlaced();
    const String none = QStringLiteral("-1");
    // Node 0 has no article and only collects totals. The second bound guards a later run against
    // a tree that has grown since HeatAr was sized.
    for (int i = 1; i < tree.Count() && i < static_cast<int>(HeatAr.size()); ++i) {
        TItemData& item = tree.Item(i);
        TTHeat& h = HeatAr[i];
        const String& art = item.FArticle;
        TArticle& a = Article(art);
        const bool second = HasSecondArticle(item);
        if (FirstRun) {
            if (DBView) {
                h.InfoAmps = Value(a, art, TFieldRole::Amps, none);
                h.InfoActualPhases = item.FPhasesSetup;
                h.InfoRefTemp = Value(a, art, TFieldRole::RefTemp, none);
                h.InfoModulMaxTemp = Value(a, art, TFieldRole::ModulMaxTemp, none);
                h.InfoPowerModul = Value(a, art, TFieldRole::PowerModule, none);
                if (second) {
                    TArticle& b = Article(item.F2Article);
                    const String other = Value(b, item.F2Article, TFieldRole::PowerModule, none);
                    const auto v1 = TextToNumber(h.InfoPowerModul);
                    const auto v2 = TextToNumber(other);
                    if (!v1)
                        ReportBadValue(TFieldRole::PowerModule, h.InfoPowerModul);
                    else if (!v2)
                        ReportBadValue(TFieldRole::PowerModule, other);
                    h.InfoPowerModul = FloatToStr(v1.value_or(0) + v2.value_or(0));
                }
                h.InfoPowerModulConst = Value(a, art, TFieldRole::PowerModuleConst, none);
                h.InfoCalcCode = Value(a, art, TFieldRole::CalcCode, none);
                h.InfoCompType = Value(a, art, TFieldRole::CompType, none);
                h.InfoAmps30D = Value(a, art, TFieldRole::AmpsD30, none);
                h.InfoModulMaxTempTerm = Value(a, art, TFieldRole::ModulMaxTempTerm, none);
                h.InfoIP = Value(a, art, TFieldRole::IP, none);
                h.InfoWeight = Value(a, art, TFieldRole::Weight, none);
                h.InfoPowerModulePrPole = Value(a, art, TFieldRole::PowerModulePrPole, none);
                h.InfoPowerModuleNPole = Value(a, art, TFieldRole::PowerModuleNPole, none);
            }
            h.ModulType = Value(a, art, TFieldRole::Type, none);
            h.ModulArt = Value(a, art, TFieldRole::Description, none);
            const auto power = [&](TArticle& x, const String& key, TFieldRole role) {
                return Number(x, key, role, -1);
            };
            // The -1 of a missing value becomes 0 here, before a second article's loss is added. A
            // loss of 4 W plus a missing one has to stay 4 W and not turn into 3.
            const auto stored = [](double v) { return v == -1 ? 0.0 : v; };
            h.PowerModul = stored(power(a, art, TFieldRole::PowerModule));
            h.PowerModulPrPole = stored(power(a, art, TFieldRole::PowerModulePrPole));
            h.PowerModulNPol = stored(power(a, art, TFieldRole::PowerModuleNPole));
            if (second) {
                h.OrgAmps = TextToNumberDef(item.F2OrgAmp, 0);
                h.RefAmps = TextToNumberDef(item.F2Amp, 0);
                TArticle& b = Article(item.F2Article);
                const auto add = [&](double& field, TFieldRole role) {
                    const double v = power(b, item.F2Article, role);
                    if (v != -1)
                        field += v;
                };
                add(h.PowerModul, TFieldRole::PowerModule);
                add(h.PowerModulPrPole, TFieldRole::PowerModulePrPole);
                add(h.PowerModulNPol, TFieldRole::PowerModuleNPole);
            } else {
                h.OrgAmps = TextToNumberDef(item.FORGRefAmps, 0);
                h.RefAmps = TextToNumberDef(item.FRefAmps, 0);
            }
            // A missing article has no constant loss (its "-1" would subtract a watt).
            const String constant = Value(a, art, TFieldRole::PowerModuleConst, String()).trimmed();
            // An empty constant loss is an ordinary 0; text that cannot be read also counts as 0
            // but is reported.
            const auto c = TextToNumber(constant.isEmpty() ? QStringLiteral("0") : constant);
            if (!c)
                ReportBadValue(TFieldRole::PowerModuleConst, constant);
            h.PowerModulConst = c.value_or(0);
            h.RefTemp = Number(a, art, TFieldRole::RefTemp, -1);
            // The 30 lets the run continue, while the cleared flag records that the result rests
            // on an assumed reference temperature.
            if (h.RefTemp == -1) {
                h.RefTemp = 30;
                CanCalculateHeat = false;
            }
        }
        if (allPlaced) {
            // A missing value arrives as -1 and fails the tests for above zero in DeratedCurrent,
            // which then moves on to its next rule.
            const auto dec = [&](TFieldRole role) {
                return DecimalTextToFloat(NormalizeDecimalSeparator(Value(a, art, role, none)));
            };
            item.FCalculatedAmps =
                DeratedCurrent(second ? item.F2CalcCode : item.FCalcCode, h.RefAmps, h.RefTemp,
                               CalculationTemperatur, dec(TFieldRole::AmpsD30),
                               dec(TFieldRole::ModulMaxTempTerm), o.HeatDeratingFactor);
        } else {
            item.FCalculatedAmps = h.RefAmps;
        }
        h.CalcTempAmps = item.FCalculatedAmps;
        // This is the current the module may carry; CalcSimultaneityFactor sets it against TempIm,
        // the current its branch would draw.
        h.TempIe = h.CalcTempAmps * o.HeatSideBySideFactor;
    }
}

// Loss in watts at the summed currents, without the simultaneity factor. Losses are stored for the
// current OrgAmps and grow with the square: 4 W at 20 A is 1 W at 10 A. The line currents must be
// calculated beforehand, and a zero OrgAmps gives 0 because it is the divisor.
double THeatEngine::ModulePowerLoss(int Index) const
{
    if (Index < 0 || Index >= static_cast<int>(HeatAr.size()))
        return 0;
    const TTHeat& h = HeatAr[Index];
    const double in = h.OrgAmps;
    if (in == 0)
        return 0;
    const double pp = h.PowerModulPrPole;
    if (pp <= 0)
        return std::pow(h.TempIm / in, 2) * h.PowerModul;
    // With losses per pole each line counts by its own current. The neutral has its own value if
    // one is stored and otherwise uses that of a phase pole.
    const double pn = h.PowerModulNPol > 0 && h.PowerModulNPol != pp ? h.PowerModulNPol : pp;
    return pp * std::pow(h.TempL1IeTot / in, 2) + pp * std::pow(h.TempL2IeTot / in, 2) +
           pp * std::pow(h.TempL3IeTot / in, 2) + pn * std::pow(h.TempNIeTot / in, 2);
}

// Sums the loss of the modules and the extras. SF enters squared because loss follows the square
// of the current, while constant losses are not scaled: with SF 0.8, 10 W of load loss and 2 W
// constant give 6.4 + 2 = 8.4 W.
double THeatEngine::TotalPowerLoss()
{
    TScope scope(*this);
    double p = 0;
    for (int i = 1; i < static_cast<int>(HeatAr.size()); ++i)
        p += SF * SF * ModulePowerLoss(i) + HeatAr[i].PowerModulConst;
    for (const TExtraLine& e : FProject.Extras) {
        const String& art = e.Extra.ExtraArticle;
        String t = NormalizeDecimalSeparator(
            Value(Article(art), art, TFieldRole::PowerModuleConst, QStringLiteral("-1")));
        // Extras carry no current and add only their constant loss; text that does not pass as a
        // decimal number counts as 0.
        if (!IsDecimalText(t, false))
            t = QStringLiteral("0");
        p += DecimalTextToFloat(t);
    }
    return p;
}

// Runs after the heat loop, when SF and TempIm hold the values of the last run. It keeps the loss
// both with and without the simultaneity factor.
void THeatEngine::StoreModuleLosses()
{
    for (int i = 1; i < static_cast<int>(HeatAr.size()); ++i) {
        TTHeat& h = HeatAr[i];
        h.CalPv = ModulePowerLoss(i);
        h.CalPvxSFi2 = SF * SF * h.CalPv;
        h.CalIexSF = h.TempIm * SF;
    }
}

// Finds the share of full load at which no node exceeds what it may carry: the smallest ratio of
// TempIe to TempIm, never above 1. A node allowed 40 A with 50 A summed below it gives 0.8. Nodes
// without current are skipped, as they would divide by zero.
void THeatEngine::CalcSimultaneityFactor(int RatedIndex, const String& RatedText)
{
    int first = 1;
    if (RatedIndex > 0 && !HeatAr.empty()) {
        // A chosen rated current acts as the limit of the whole panel, so node 0 joins the
        // comparison: 63 A against a total of 90 A gives 0.7.
        HeatAr[0].TempIe = TextToNumberDef(RatedText, 0);
        first = 0;
    }
    SF = 1;
    for (int i = first; i < static_cast<int>(HeatAr.size()); ++i) {
        const TTHeat& h = HeatAr[i];
        if (h.TempIm != 0 && h.TempIe / h.TempIm < SF)
            SF = h.TempIe / h.TempIm;
    }
}

// Turns "10%" into 0.1. Unreadable or negative text gives 0, which means no extra loss from the
// wiring.
double THeatEngine::InternalWiresLossFactor(const String& Text)
{
    String t = Text;
    t.remove(u'%');
    const double v = TextToNumberDef(t, 0);
    return v > 0 ? RoundToDecimals(v / 100, 2) : 0;
}

// Finds the lowest temperature limit among modules and extras, with 60 as the ceiling. ModuleType
// names the article that set the limit, or the first module type found in the tree when nothing
// lies below 60.
double THeatEngine::GetLowestModuleMaxTemp(String& ModuleType)
{
    TScope scope(*this);
    double result = 60;
    ModuleType.clear();
    const String none = QStringLiteral("-1");
    const auto consider = [&](const String& art, bool takeFirstType) {
        TArticle& a = Article(art);
        if (takeFirstType && ModuleType.isEmpty())
            ModuleType = Value(a, art, TFieldRole::Type, none);
        const String text = Value(a, art, TFieldRole::ModulMaxTemp, none);
        if (text.isEmpty())
            return;
        // Unreadable text counts as 100 and a missing value as -1; neither can lower the result.
        const double v = TextToNumberDef(text, 100);
        if (v > 0 && v < result) {
            result = v;
            ModuleType = Value(a, art, TFieldRole::Type, none);
        }
    };
    for (int i = 1; i < FProject.Tree.Count(); ++i)
        consider(FProject.Tree.Item(i).FArticle, true);
    for (const TExtraLine& e : FProject.Extras)
        consider(e.Extra.ExtraArticle, false);
    return result;
}

// Derated currents depend on the temperature, and the temperature depends on the losses of those
// currents, so the answer is found by trial. Bad input ends the calculation early with a status,
// and Last then holds that result as well. The calculated amps of the tree items are overwritten
// on the way.
THeatResult THeatEngine::CalculateHeat(const THeatInputs& in)
{
    TScope scope(*this);
    THeatResult r;
    r.LowestMaxTemp = GetLowestModuleMaxTemp(r.LowestMaxTempType);
    double t = r.LowestMaxTemp;
    CalculationTemperatur = t;

    // The panel with the most places becomes the reference that supplies power and size; between
    // equal panels the first one stays.
    double nsum = 0, nmax = 0;
    const TMyPanel* reference = nullptr;
    for (const auto& p : FProject.Panels) {
        nsum += p->FModulesPossibleInPanel;
        if (p->FModulesPossibleInPanel > nmax) {
            nmax = p->FModulesPossibleInPanel;
            reference = p.get();
        }
    }
    if (!reference || nsum <= 0) {
        Report(Text(427));
        r.Status = THeatStatus::NoPanelPlaces;
        Last = r;
        return r;
    }
    TArticle& panel = Article(reference->FEan);
    // A missing panel power becomes -1, which makes CalcEnclosureHeat work from the dimensions
    // instead.
    const double ppanel = DecimalTextToFloat(NormalizeDecimalSeparator(
        Value(panel, reference->FEan, TFieldRole::PowerPanel, QStringLiteral("-1"))));
    PanelPower = FloatToStr(ppanel);
    const double fn = FProject.Panels.size() == 1 ? 1 : 0.9;

    const auto ambient = AmbientTemperature(in.AmbientText);
    if (!ambient) {
        Report(Text(543) + u' ' + Text(403) + QStringLiteral(" = ") + in.AmbientText);
        r.Status = THeatStatus::BadAmbient;
        Last = r;
        return r;
    }
    r.Ambient = *ambient;

    const String size = Value(panel, reference->FEan, TFieldRole::SymbolSize, QStringLiteral("-1"));
    const auto badSize = [&] {
        const String field = FEnv.Options ? FEnv.Options->Field(TFieldRole::SymbolSize) : String();
        Report(Text(329) + field + u'.' + CrLf + Text(330) + size + CrLf + CrLf + Text(557) +
               QStringLiteral(" 250") + u'X' + QStringLiteral("200") + u'X' +
               QStringLiteral("100"));
        r.Status = THeatStatus::BadPanelSize;
        Last = r;
        return r;
    };
    if (!IsSizeText(size))
        return badSize();
    const TConfigOption& o = Options();
    int dims[3] = {0, 0, 0};
    // The options say at which position of the size text each axis stands. The order here must
    // remain height, width, depth, because dims is passed on to CalcEnclosureHeat that way.
    const int axes[3] = {o.SystemDataPanY, o.SystemDataPanX, o.SystemDataPanZ};
    for (int k = 0; k < 3; ++k) {
        String error;
        dims[k] = GetPanelDimension(size, axes[k], error);
        if (!error.isEmpty())
            Report(Text(317) + CrLf + Text(33) + error);
    }
    // The enclosure formulas divide by the width and by width times depth.
    if (dims[0] <= 0 || dims[1] <= 0 || dims[2] <= 0)
        return badSize();

    double p = 0, rise = 0;
    int run = 0;
    bool done = false;
    while (!done) {
        ++run;
        Working(Text(2203), run);
        // Has to be set before FillHeatData, which derates to this temperature. Each later step in
        // the loop needs the one before it: the sums need the derated amps, SF needs the sums and
        // the total loss needs SF.
        CalculationTemperatur = t;
        FillHeatData(run == 1, in.DBView);
        SumPhaseCurrents();
        CalcSimultaneityFactor(in.RatedCurrentIndex, in.RatedCurrentText);
        p = TotalPowerLoss();
        CalcEnclosureHeat(r.Enclosure, dims[0], dims[1], dims[2], p, ppanel);
        r.WiresLoss = InternalWiresLossFactor(in.WiresLossText);
        // The reference panel takes its share of the loss by places, raised by the wiring. With
        // 100 W, 10% wiring, 48 of 96 places, K30 0.5 and fn 0.9 this is 110 * 24 / 86.4, or about
        // 30.6 degrees.
        rise = (r.WiresLoss + 1) * p * (nmax * r.Enclosure.K30 / (nsum * fn));
        done = NextCalculationTemperature(t, run, rise, r.Ambient);
    }
    r.Runs = run;
    StoreModuleLosses();
    r.Rise = rise;
    r.Temperature = t;
    r.PowerLoss = p;
    Last = r;
    return r;
}

// Puts the amps from the item texts back in place of the derated ones, so that the phase currents
// shown do not depend on the panel's temperature.
void THeatEngine::ResetCalculatedAmps()
{
    TScope scope(*this);
    for (int i = 1; i < FProject.Tree.Count(); ++i)
        FProject.Tree.Item(i).FCalculatedAmps = ItemAmps(i);
}

void THeatEngine::CalculateAmps(const String& StepText)
{
    TScope scope(*this);
    CalculateAmpsInScope(StepText);
}

// Estimates the load on each phase from the texts alone, without touching HeatAr. A leaf adds the
// smallest amps found on its way up among the nodes that share the phase: 16 A on phase 1 below a
// node of 10 A adds 10 to Phase1.
void THeatEngine::LoadPerPhase()
{
    const TModuleTree& tree = FProject.Tree;
    // The phases of every node as bits, read once per pass.
    std::vector<int> masks(tree.Count(), 0);
    // Phase 1 is bit 0, 2 is bit 1 and 3 is bit 2, so "13" becomes 5. Other characters, such as
    // the N, are ignored.
    for (int n = 1; n < tree.Count(); ++n)
        for (const QChar c : Assigned(n))
            if (c >= u'1' && c <= u'3')
                masks[n] |= 1 << (c.unicode() - u'1');
    double s[3] = {0, 0, 0};
    for (int leaf = 1; leaf < tree.Count(); ++leaf) {
        if (!IsLeaf(leaf))
            continue;
        double m[3] = {INT_MAX, INT_MAX, INT_MAX};
        for (int n = leaf; n > 0; n = tree.Parent(n)) {
            const int common = masks[n] & masks[leaf];
            if (!common)
                continue;
            const double a = ItemAmps(n);
            for (int x = 0; x < 3; ++x)
                if ((common & (1 << x)) && a < m[x])
                    m[x] = a;
        }
        // INT_MAX still standing means that the leaf does not use this phase.
        for (int x = 0; x < 3; ++x)
            if (m[x] != INT_MAX)
                s[x] += m[x];
    }
    Phase1 = s[0];
    Phase2 = s[1];
    Phase3 = s[2];
}

// Expects the caller to hold a TScope already. A tree without modules just gets zero loads.
void THeatEngine::CalculateAmpsInScope(const String& StepText)
{
    if (FProject.Tree.Count() <= 1) {
        Phase1 = Phase2 = Phase3 = 0;
        return;
    }
    Working(Text(2201) + QStringLiteral(" #") +
                (StepText.isEmpty() ? QStringLiteral("1") : StepText),
            -1);
    LoadPerPhase();
    // FillHeatData sizes HeatAr and writes derated amps, ResetCalculatedAmps then replaces those,
    // and only after that may the sums be built. Swapping the first two would bring the derated
    // values back.
    FillHeatData(true, false);
    ResetCalculatedAmps();
    SumPhaseCurrents();
    if (FEnv.PhaseCurrents) {
        if (HeatAr.empty())
            FEnv.PhaseCurrents(0, 0, 0);
        else
            FEnv.PhaseCurrents(HeatAr[0].TempL1IeTot, HeatAr[0].TempL2IeTot, HeatAr[0].TempL3IeTot);
    }
}

// Adds each leaf's current to all nodes above it and to the total. The current is limited by the
// weakest node on the path: a leaf of 16 A under one of 10 A counts as 10 A everywhere. The sums
// are added to, so FillHeatData must have cleared them first.
void THeatEngine::SumPhaseCurrents()
{
    const TModuleTree& tree = FProject.Tree;
    const double sbs = FEnv.Options ? FEnv.Options->HeatSideBySideFactor : 1;
    if (tree.Count() > 1 && static_cast<int>(HeatAr.size()) >= tree.Count()) {
        for (int leaf = 1; leaf < tree.Count(); ++leaf) {
            if (!IsLeaf(leaf))
                continue;
            Working(Text(2201) + QStringLiteral(" #2"), leaf);
            double a = 0;
            bool first = true;
            int n = leaf;
            for (; n > 0; n = tree.Parent(n)) {
                const double v = tree.Item(n).FCalculatedAmps * sbs;
                if (first || v < a)
                    a = v;
                first = false;
            }
            String leafPh = Assigned(leaf);
            // The comparisons below expect digits only, and removing one character relies on the N
            // standing last.
            if (leafPh.contains(Earth))
                leafPh.chop(1);
            const auto add = [&](int node) {
                TTHeat& h = HeatAr[node];
                const String nodePh = node == 0 ? QStringLiteral("123") : Assigned(node);
                // A node with three phases takes every kind of load. Loads between two phases go
                // into sums of their own, since CalcLineCurrents has to add them at a different
                // angle.
                if (nodePh.contains(QStringLiteral("123"))) {
                    if (leafPh.contains(QStringLiteral("123"))) {
                        h.L1Ie += a;
                        h.L2Ie += a;
                        h.L3Ie += a;
                    } else if (leafPh == QStringLiteral("12")) {
                        h.L1L2Ie += a;
                    } else if (leafPh == QStringLiteral("13")) {
                        h.L3L1Ie += a;
                    } else if (leafPh == QStringLiteral("23")) {
                        h.L2L3Ie += a;
                    } else if (leafPh == QStringLiteral("1")) {
                        h.L1Ie += a;
                    } else if (leafPh == QStringLiteral("2")) {
                        h.L2Ie += a;
                    } else if (leafPh == QStringLiteral("3")) {
                        h.L3Ie += a;
                    }
                    return;
                }
                // A node with fewer phases takes a load only if it carries all of that load's
                // phases: below "12" a leaf on "1" counts towards L1Ie, while a leaf on "3" is
                // left out.
                static const struct {
                    const char* Phases;
                    double TTHeat::*Field;
                } rules[] = {{"12", &TTHeat::L1L2Ie}, {"13", &TTHeat::L3L1Ie},
                             {"23", &TTHeat::L2L3Ie}, {"1", &TTHeat::L1Ie},
                             {"2", &TTHeat::L2Ie},    {"3", &TTHeat::L3Ie}};
                for (const auto& rule : rules) {
                    const String ph = QString::fromLatin1(rule.Phases);
                    if (nodePh.contains(ph) && leafPh == ph) {
                        h.*rule.Field += a;
                        return;
                    }
                }
            };
            for (n = leaf; n > 0; n = tree.Parent(n))
                add(n);
            // The walk stops before node 0, so the total is added separately and treated as having
            // all three phases.
            if (n == 0)
                add(0);
        }
    }
    CalcLineCurrents();
}

void THeatEngine::CalcLineCurrents()
{
    TGlobalAccess fallback;
    if (!FEnv.Access)
        InitTrigConstants(fallback);
    const TGlobalAccess& g = FEnv.Access ? *FEnv.Access : fallback;
    const auto length = [](double x, double y) {
        return RoundToDecimals(std::sqrt(x * x + y * y), 2);
    };
    for (int i = 0; i < static_cast<int>(HeatAr.size()); ++i) {
        Working(Text(2202), i);
        TTHeat& h = HeatAr[i];
        h.TempL1IeTot =
            length(h.L1L2Ie * g.MathCosDegToRadMinus30 + h.L1Ie + h.L3L1Ie * g.MathCosDegToRad30,
                   h.L1L2Ie * g.MathSinDegToRadMinus30 + h.L3L1Ie * g.MathSinDegToRad30);
        h.TempL2IeTot =
            length(h.L2L3Ie * g.MathCosDegToRadMinus30 + h.L2Ie + h.L1L2Ie * g.MathCosDegToRad30,
                   h.L2L3Ie * g.MathSinDegToRadMinus30 + h.L1L2Ie * g.MathSinDegToRad30);
        h.TempL3IeTot =
            length(h.L3L1Ie * g.MathCosDegToRadMinus30 + h.L3Ie + h.L2L3Ie * g.MathCosDegToRad30,
                   h.L3L1Ie * g.MathSinDegToRadMinus30 + h.L2L3Ie * g.MathSinDegToRad30);
        // Only the single-phase sums return through the neutral, 120 degrees apart. Three equal
        // loads of 10 A cancel to 0, and one alone leaves 10 A.
        h.TempNIeTot = length(h.L1Ie * g.MathCosDegToRad0 + h.L2Ie * g.MathCosDegToRad240 +
                                  h.L3Ie * g.MathCosDegToRad120,
                              h.L1Ie * g.MathSinDegToRad0 + h.L2Ie * g.MathSinDegToRad240 +
                                  h.L3Ie * g.MathSinDegToRad120);
        // The most heavily loaded line stands for the node; the neutral is left out of this
        // maximum.
        h.TempIm = std::max({h.TempL1IeTot, h.TempL2IeTot, h.TempL3IeTot});
    }
}

void THeatEngine::CorrectPhases()
{
    TScope scope(*this);
    CorrectPhasesInScope();
}

// Fits the phases of each node to those of its parent. Going up by index means that a parent is
// already corrected when its children are compared with it.
void THeatEngine::CorrectPhasesInScope()
{
    TModuleTree& tree = FProject.Tree;
    const bool controllable = !FEnv.Options || FEnv.Options->SystemDataEarthControlable;
    Working(Text(2204), -1);
    for (int i = 1; i < tree.Count(); ++i) {
        const int parent = tree.Parent(i);
        if (parent < 0)
            continue;
        String own = tree.Item(i).FPhasesSetup;
        const String first = PhaseSetupFirstPart(own);
        String ownPh = PhaseSetupSecondPart(own, false);
        const String parPh = PhaseSetupSecondPart(tree.Item(parent).FPhasesSetup, false);
        const int a = CountDigits1To9(ownPh);
        const int b = CountDigits1To9(parPh);
        String e;
        // If the N can be controlled, a node gets it only when its parent carries it and its own
        // first part allows it. Otherwise the node simply keeps what its text has.
        if (controllable)
            e = parPh.contains(Earth) && first.contains(Earth) ? Earth : String();
        else
            e = own.contains(Earth) ? Earth : String();
        String result;
        // With fewer phases than the parent, only digits that the parent lacks are exchanged for
        // the parent's digit at the same position: "2" below "13" becomes "1". With as many or
        // more, the parent's phases are taken over.
        if (a < b) {
            for (int k = 0; k < ownPh.size(); ++k)
                if (ownPh[k].isDigit() && !parPh.contains(ownPh[k]) && k < parPh.size())
                    ownPh[k] = parPh[k];
            SortChars(ownPh);
            BuildPhaseSetup(own, ownPh, e, result, Earth, controllable);
        } else {
            BuildPhaseSetup(own, parPh, e, result, Earth, controllable);
        }
        if (!controllable && e == Earth && !result.endsWith(Earth))
            result += Earth;
        tree.Item(i).FPhasesSetup = result;
    }
}

// Checks that the node and those above it either carry the phase already or have fewer phases
// assigned than possible. With Assign the phase is also written on the way up, so a refusal higher
// up would leave lower nodes changed; ask with Assign false first.
bool THeatEngine::CanTakePhase(const String& Phase, int Node, bool Assign)
{
    TModuleTree& tree = FProject.Tree;
    const bool controllable = !FEnv.Options || FEnv.Options->SystemDataEarthControlable;
    for (int n = Node; n > 0; n = tree.Parent(n)) {
        String& text = tree.Item(n).FPhasesSetup;
        const String ph = PhaseSetupSecondPart(text, false);
        if (ph.contains(Phase))
            continue;
        if (CountDigits1To9(ph) >= CountDigits1To9(PhaseSetupFirstPart(text)))
            return false;
        if (Assign) {
            // The phase is put in front and then sorted into place, so that "3" added to "1N"
            // reads "13N" and the N stays last.
            String phases = Phase + ph;
            SortChars(phases);
            String result;
            BuildPhaseSetup(text, phases, ph.contains(Earth) ? Earth : String(), result, Earth,
                            controllable);
            text = result;
        }
    }
    return true;
}

// Assigns every phase that the first part of the node's text allows.
void THeatEngine::FillAllPossible(int node)
{
    String& text = FProject.Tree.Item(node).FPhasesSetup;
    const bool controllable = !FEnv.Options || FEnv.Options->SystemDataEarthControlable;
    String result;
    BuildPhaseSetup(text, PhaseSetupFirstPart(text), text.contains(Earth) ? Earth : String(),
                    result, Earth, controllable);
    text = result;
}

// Spreads the leaves over the phases: all assignments are cleared, each leaf takes the lightest
// phases its branch has room for, nodes still short are filled up, and the currents are calculated
// again. A single module has nothing to balance and gets all its possible phases.
void THeatEngine::BalancePhases()
{
    TScope scope(*this);
    TModuleTree& tree = FProject.Tree;
    const bool controllable = !FEnv.Options || FEnv.Options->SystemDataEarthControlable;
    if (tree.Count() < 2)
        return;
    if (tree.Count() == 2) {
        FillAllPossible(1);
        return;
    }
    // Old assignments must go first, or they would count as load and take up room in the branches.
    for (int i = 1; i < tree.Count(); ++i) {
        String result;
        BuildPhaseSetup(tree.Item(i).FPhasesSetup, String(), String(), result, Earth, controllable);
        tree.Item(i).FPhasesSetup = result;
    }
    int leaves = 0;
    for (int i = 1; i < tree.Count(); ++i)
        if (IsLeaf(i))
            ++leaves;
    const auto lacking = [&](int i) {
        const String& text = tree.Item(i).FPhasesSetup;
        return CountDigits1To9(PhaseSetupSecondPart(text, false)) <
               CountDigits1To9(PhaseSetupFirstPart(text));
    };
    int k = 0;
    for (int i = 1; i < tree.Count(); ++i) {
        if (!IsLeaf(i) || !lacking(i))
            continue;
        ++k;
        // Only the load per phase steers the choice; the currents of every node are
        // calculated once the phases are set.
        Working(Text(2201) + QStringLiteral(" #") + QString::number(k) + u'/' +
                    QString::number(leaves),
                -1);
        // Measured again for each leaf, because the leaf before it has changed the loads. A leaf
        // that takes several phases uses this one order for all of them.
        LoadPerPhase();
        const String order = LeastLoadedPhaseOrder(Phase1, Phase2, Phase3);
        for (const QChar digit : order) {
            const String phase(digit);
            // The test comes first so that a branch without room is left as it was.
            if (CanTakePhase(phase, i, false))
                AddPhaseToBranch(phase, i);
        }
    }
    FillAllPossible(1);
    // Fills remaining gaps in the order in which the first part lists the phases. Parents come
    // before their children, so the parent's N is settled when a child asks for it below.
    for (int i = 2; i < tree.Count(); ++i) {
        if (!lacking(i))
            continue;
        String& text = tree.Item(i).FPhasesSetup;
        const String possible = PhaseSetupFirstPart(text);
        String phases = PhaseSetupSecondPart(text, false);
        for (const QChar c : possible) {
            if (CountDigits1To9(phases) >= CountDigits1To9(possible))
                break;
            if (c.isDigit() && !phases.contains(c))
                phases += c;
        }
        const int parent = tree.Parent(i);
        if (parent >= 0 &&
            PhaseSetupSecondPart(tree.Item(parent).FPhasesSetup, false).contains(Earth) &&
            possible.contains(Earth))
            phases += Earth;
        String result;
        BuildPhaseSetup(text, phases, String(), result, Earth, controllable);
        text = result;
    }
    CalculateAmpsInScope(String());
}

// Suggests phases for a module that is about to be added. It keeps the number of phases and the N
// of PhaseText but picks the lightest ones: two phases at loads of 10, 4 and 7 become "23". The
// tree is corrected first, so the existing phase texts may change too.
void THeatEngine::AssignPhasesToNewModule(String& PhaseText)
{
    TScope scope(*this);
    CorrectPhasesInScope();
    CalculateAmpsInScope(String());
    const int n = CountDigits1To9(PhaseSetupSecondPart(PhaseText, false));
    const String keep = PhaseText.contains(Earth) ? Earth : String();
    const String phases = LeastLoadedPhaseOrder(Phase1, Phase2, Phase3).left(n) + keep;
    const bool controllable = !FEnv.Options || FEnv.Options->SystemDataEarthControlable;
    String result;
    BuildPhaseSetup(PhaseText, phases, keep, result, Earth, controllable);
    PhaseText = result;
}

} // namespace panel
