// Phase assignment and currents over small trees, and the heat calculation over the kit's SQLite
// module database with heat values written into its rows.

#include "PanelTestSupport.h"

#include "plugins/panel/core/HeatTable.h"
#include "plugins/panel/core/ModuleDatabase.h"
#include "plugins/panel/core/PanelHeat.h"

#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

using namespace panel;
using namespace paneltest;

namespace {

// A tree under the feeder without a database: the phase routines need none.
struct TTree {
    // Engine keeps working on the Project, Options and Access handed over here, so these members
    // are declared before it: they are built first and destroyed last. The module database pointer
    // is null, which is why the trees give their ratings as amps texts.
    TTree()
        : Engine(Project,
                 {&Options, &Access, nullptr, Text, {}, {}, [this](double a, double b, double c) {
                      Status = {a, b, c};
                  }})
    {
        InitTrigConstants(Access);
    }
    // Returns the node index that AddChild gives, which the tests also use as the index into
    // HeatAr; parent 0 is the feeder. Handles count up from 1 and are not the value to look up a
    // node with.
    int Add(int parent, const QString& phases, const QString& amps, const QString& article = {})
    {
        TItemData::TArgs a;
        a.Handle = ++Handles;
        a.Article = article;
        a.PhaseStr = phases;
        a.Amps = amps;
        a.PlaceStatus = TPlaceStatus::ps_Panel;
        return Project.Tree.AddChild(parent, std::make_unique<TItemData>(a));
    }
    // Reads the setup back from the tree, so a test sees what the engine wrote into the item and
    // not the text passed to Add.
    QString Phases(int node) const { return Project.Tree.Item(node).FPhasesSetup; }
    TPanelProject Project;
    TConfigOption Options;
    TGlobalAccess Access;
    THeatEngine Engine;
    // Starts at -1, a value no line current takes, so a test that reads a real current here also
    // shows that the engine has called back.
    std::array<double, 3> Status = {-1, -1, -1};
    int Handles = 0;
};

} // namespace

TEST(PanelPhases, LeastLoadedOrderPrefersLowerPhaseOnTies)
{
    // Phases are ordered by rising load, and equal loads by number. For 5, 10, 5 the phases 1 and
    // 3 tie, 1 goes first and the loaded 2 comes last: "132". For 9, 6, 3 the order is fully
    // reversed: "321".
    struct {
        double P1, P2, P3;
        const char* Order;
    } cases[] = {{0, 0, 0, "123"},  {10, 5, 5, "231"}, {5, 10, 5, "132"}, {5, 5, 10, "123"},
                 {5, 10, 7, "132"}, {9, 3, 6, "231"},  {9, 6, 3, "321"},  {6, 9, 3, "312"}};
    for (const auto& c : cases)
        EXPECT_EQ(LeastLoadedPhaseOrder(c.P1, c.P2, c.P3), c.Order) << c.P1 << c.P2 << c.P3;
}

TEST(PanelPhases, LoadsPerPhaseAndNewModulesTakeTheLeastLoaded)
{
    TTree t;
    // The load of a leaf is the smallest rating on its path among nodes carrying its phase.
    const int rcd = t.Add(0, "3+N*123N**123N", "40");
    // Limited by the smaller rating on the path: min(40, 10) gives 10 on phase 1, and the next
    // leaf min(40, 5) gives 5 on phase 2.
    t.Add(rcd, "1*1**1", "10");
    t.Add(rcd, "1*1**2", "5");
    // Of a rating written as "63/5" the second number counts, so phase 3 carries 5 and ties with
    // phase 2.
    t.Add(0, "1*1**3", "63/5");
    t.Engine.CalculateAmps("");
    EXPECT_EQ(t.Engine.Phase1, 10);
    EXPECT_EQ(t.Engine.Phase2, 5);
    EXPECT_EQ(t.Engine.Phase3, 5);
    EXPECT_EQ(LeastLoadedPhaseOrder(t.Engine.Phase1, t.Engine.Phase2, t.Engine.Phase3), "231");
    // The status bar gets the feeder's line currents.
    EXPECT_EQ(t.Status[0], t.Engine.HeatAr[0].TempL1IeTot);
    EXPECT_DOUBLE_EQ(t.Status[0], 10);

    // The loads 10, 5, 5 give the order "231", and a module with two places takes its first two
    // phases, 2 and 3. Only the part after ** is rewritten, in place in the string passed in.
    String two = "2*12**12";
    t.Engine.AssignPhasesToNewModule(two);
    EXPECT_EQ(two, "2*12**23");

    // Equal loads: the next single-phase module goes to L1.
    TTree equal;
    for (const char* p : {"1*1**1", "1*1**2", "1*1**3"})
        equal.Add(0, p, "16");
    String one = "1+N*1N**1N";
    equal.Engine.AssignPhasesToNewModule(one);
    EXPECT_EQ(one, "1+N*1N**1N");
    // The test makes no CalculateAmps call for this tree, so the assignment itself has to leave a
    // feeder entry in HeatAr. Three equal loads of 16 cancel in the neutral.
    EXPECT_DOUBLE_EQ(equal.Engine.HeatAr[0].TempNIeTot, 0);
}

TEST(PanelPhases, BranchAndLineCurrents)
{
    // A two-phase module "13" under a three-phase branch: its current runs between L3 and L1 up
    // to the feeder.
    TTree t;
    const int branch = t.Add(0, "3*123**123", "63");
    const int leaf = t.Add(branch, "2*12**13", "16");
    t.Engine.CalculateAmps("");
    // The 16 of the leaf is below the 63 of the branch and so passes unchanged through all three
    // nodes. The sum of the other currents being 0 shows that nothing is booked on a second phase
    // pair or on a single phase as well.
    for (int node : {0, branch, leaf}) {
        const TTHeat& h = t.Engine.HeatAr[node];
        EXPECT_DOUBLE_EQ(h.L3L1Ie, 16) << node;
        EXPECT_DOUBLE_EQ(h.L1L2Ie + h.L2L3Ie + h.L1Ie + h.L2Ie + h.L3Ie, 0) << node;
    }
    const TTHeat& feeder = t.Engine.HeatAr[0];
    // A current between L3 and L1 loads both of these lines with its full 16 and leaves L2 at 0;
    // TempIm is the largest of the line currents.
    EXPECT_DOUBLE_EQ(feeder.TempL1IeTot, 16);
    EXPECT_DOUBLE_EQ(feeder.TempL3IeTot, 16);
    EXPECT_DOUBLE_EQ(feeder.TempL2IeTot, 0);
    EXPECT_DOUBLE_EQ(feeder.TempIm, 16);

    // Single-phase loads: equal ones cancel in the neutral, one alone flows back through it.
    TTree n;
    for (const char* p : {"1*1**1", "1*1**2", "1*1**3"})
        n.Add(0, p, "10");
    n.Engine.CalculateAmps("");
    EXPECT_DOUBLE_EQ(n.Engine.HeatAr[0].TempNIeTot, 0);
    TTree single;
    single.Add(0, "1*1**1", "10");
    single.Engine.CalculateAmps("");
    EXPECT_DOUBLE_EQ(single.Engine.HeatAr[0].TempNIeTot, 10);

    // The side-by-side factor scales the limited current of every leaf.
    TTree sbs;
    // Has to be set before CalculateAmps, which applies it while it collects the currents: 20 x
    // 0.5 gives 10.
    sbs.Options.HeatSideBySideFactor = 0.5;
    sbs.Add(0, "1*1**2", "20");
    sbs.Engine.CalculateAmps("");
    EXPECT_DOUBLE_EQ(sbs.Engine.HeatAr[0].L2Ie, 10);
}

TEST(PanelPhases, CorrectionFollowsTheParent)
{
    TTree t;
    const int parent = t.Add(0, "2*12**12", "32");
    // Three places under a parent that carries only phases 1 and 2: the third phase is dropped and
    // the place stays empty, "3*123**12".
    const int wide = t.Add(parent, "3*123**123", "16");
    const int stray = t.Add(parent, "1*1**3", "10");
    t.Engine.CorrectPhases();
    EXPECT_EQ(t.Phases(wide), "3*123**12");
    // A phase the parent lacks is replaced by the parent's phase at its place.
    EXPECT_EQ(t.Phases(stray), "1*1**1");

    // The neutral follows the parent and the module's own places, or, when it is not
    // controllable, stays last wherever the module had one.
    TTree e;
    // Both children hold phase 2, which this parent carries, so the correction must leave them
    // alone. The one without a neutral place must not gain an N from the parent.
    const int p1 = e.Add(0, "3+N*123N**123N", "63");
    const int withN = e.Add(p1, "1+N*1N**2N", "10");
    const int noN = e.Add(p1, "1*1**2", "10");
    e.Engine.CorrectPhases();
    EXPECT_EQ(e.Phases(withN), "1+N*1N**2N");
    EXPECT_EQ(e.Phases(noN), "1*1**2");
    TTree f;
    // The parent now has no neutral at all, yet both children keep their N, while their phases are
    // still checked against the parent.
    f.Options.SystemDataEarthControlable = false;
    const int p2 = f.Add(0, "3*123**123", "63");
    const int keeps = f.Add(p2, "1+N*1N**3N", "10");
    const int takes = f.Add(p2, "3+N*123N**123N", "16");
    f.Engine.CorrectPhases();
    EXPECT_EQ(f.Phases(keeps), "1+N*1N**3N");
    EXPECT_EQ(f.Phases(takes), "3+N*123N**123N");
    // A second run over corrected phases must change nothing, so the correction can be repeated
    // without the setups drifting.
    f.Engine.CorrectPhases();
    EXPECT_EQ(f.Phases(keeps), "1+N*1N**3N");
}

TEST(PanelPhases, FullParentLimitsTheBranch)
{
    TTree t;
    const int parent = t.Add(0, "2*12**12", "32");
    // Nothing after ** means the leaf has its one place still free. Phase 3 is refused only
    // because both places of the parent are taken by 1 and 2; those two phases need no new place
    // there.
    const int leaf = t.Add(parent, "1*1**", "10");
    EXPECT_FALSE(t.Engine.CanTakePhase("3", leaf, false));
    EXPECT_TRUE(t.Engine.CanTakePhase("1", leaf, false));
    EXPECT_TRUE(t.Engine.CanTakePhase("2", leaf, false));
    // CanTakePhase only answers the question; the leaf is still without a phase after three calls.
    EXPECT_EQ(t.Phases(leaf), "1*1**");
    // A parent with room takes the phase along.
    const int open = t.Add(0, "2*12**1", "32");
    const int below = t.Add(open, "1*1**", "10");
    // The parent has two places and one phase, so phase 3 is written into the parent and the leaf
    // alike.
    EXPECT_TRUE(t.Engine.AddPhaseToBranch("3", below));
    EXPECT_EQ(t.Phases(open), "2*12**13");
    EXPECT_EQ(t.Phases(below), "1*1**3");
    // Refused now, since the previous call filled the leaf's only place and the parent's last one.
    EXPECT_FALSE(t.Engine.CanTakePhase("2", below, false));
}

TEST(PanelPhases, BalancingSpreadsSinglePhaseLeaves)
{
    TTree t;
    // The parent starts with phase 1 alone and all six leaves sit on it, so balancing has to widen
    // the parent before the leaves can move to phases 2 and 3.
    const int rcd = t.Add(0, "3+N*123N**1", "40");
    std::vector<int> leaves;
    for (int i = 0; i < 6; ++i)
        leaves.push_back(t.Add(rcd, "1*1**1", "10"));
    // Loads the three phases equally, so it does not disturb the order in which the leaves are
    // spread.
    const int three = t.Add(0, "3*123**", "16");
    t.Engine.BalancePhases();
    EXPECT_EQ(t.Phases(rcd), "3+N*123N**123N");
    EXPECT_EQ(t.Phases(three), "3*123**123");
    QStringList got;
    for (int l : leaves)
        got << PhaseSetupSecondPart(t.Phases(l), false);
    EXPECT_EQ(got.join(','), "1,2,3,1,2,3");
    // The neutral can only be checked after the currents are computed for the new phases. Two
    // leaves of 10 on each phase cancel to 0.
    t.Engine.CalculateAmps("");
    EXPECT_DOUBLE_EQ(t.Engine.HeatAr[rcd].TempNIeTot, 0);

    // One module takes every phase it has places for.
    TTree one;
    const int m = one.Add(0, "3+N*123N**", "16");
    one.Engine.BalancePhases();
    EXPECT_EQ(one.Phases(m), "3+N*123N**123N");
}

TEST(PanelHeatFormulas, DeratedCurrent)
{
    // A code of c or C returns the rated current. Otherwise a maximum temperature term goes first:
    // 16 x sqrt((90 - 60) / (90 - 30)) = 11.31, even with AmpsD30 given. Next comes AmpsD30, the
    // current 30 degrees above the reference: 16 - 3 x 15 / 30 = 14.5. Last is the factor: 10 x (1
    // - 20 / 80) = 7.5. A factor of 0, or a term equal to the reference temperature, would divide
    // by zero and gives 0.
    struct {
        const char* Code;
        double RefAmps, RefTemp, Tc, AmpsD30, MaxTempTerm, Factor, Expected;
    } cases[] = {
        {"c", 16, 30, 60, 13, 90, 80, 16},
        {"C", 16, 30, 10, 0, 0, 80, 16},
        {"", 16, 30, 60, 13, 90, 80, 11.31},
        {"", 10, 30, 50, 0, 0, 80, 7.5},
        {"", 16, 30, 45, 13, 0, 80, 14.5},
        {"", 10, 30, 110, 0, 0, 80, 0},
        {"X", 10, 30, 50, 0, 0, 0, 0},
        // Past the end of their curves modules carry nothing, never a negative current.
        {"", 10, 30, 150, 0, 0, 80, 0},
        {"", 16, 30, 95, 0, 90, 80, 0},
        {"", 16, 30, 40, 0, 30, 80, 0},
        {"", 16, 30, 200, 10, 0, 80, 0},
    };
    // The expected values are rounded to two decimals, hence the tolerance of 0.005.
    for (const auto& c : cases)
        EXPECT_NEAR(
            DeratedCurrent(c.Code, c.RefAmps, c.RefTemp, c.Tc, c.AmpsD30, c.MaxTempTerm, c.Factor),
            c.Expected, 0.005)
            << c.Code << " " << c.RefAmps << " " << c.Tc;
}

TEST(PanelHeatFormulas, EnclosureAndIteration)
{
    TEnclosureHeat r;
    // The sizes are height, width and depth in millimetres: F is built from the height of 0.6 m
    // and the base of 0.8 x 0.25 = 0.2 square metres. The last argument of 0 means that the panel
    // has no rated power, so K30 comes from the geometry. P30 is the loss that gives a rise of 30,
    // which makes the product of the two 30.
    CalcEnclosureHeat(r, 600, 800, 250, 40, 0);
    EXPECT_NEAR(r.Ae, 1.414, 1e-9);
    EXPECT_NEAR(r.F, std::pow(0.6, 1.35) / 0.2, 1e-12);
    EXPECT_EQ(r.G, 0);
    EXPECT_NEAR(r.C, 1.1894 * std::pow(r.F, 0.1135) - 2 * 0.1 / 14, 1e-12);
    EXPECT_NEAR(r.K, 0.5879 * std::pow(1.414, -0.804), 1e-12);
    EXPECT_NEAR(r.K30 * r.P30, 30, 1e-9);
    // A small enclosure uses the height to width ratio.
    CalcEnclosureHeat(r, 400, 300, 150, 10, 0);
    EXPECT_LE(r.Ae, 1.25);
    EXPECT_NEAR(r.C, 1.1827 * std::pow(400.0 / 300, 0.0885), 1e-12);
    // A rated power of 60 replaces the geometry: K30 is 30 / 60 = 0.5. The same r is reused on
    // purpose, so Ae being 0 shows that values of the previous call are cleared.
    CalcEnclosureHeat(r, 600, 800, 250, 40, 60);
    EXPECT_DOUBLE_EQ(r.K30, 0.5);
    EXPECT_EQ(r.Ae, 0);

    // Rise plus ambient is the resulting temperature. 23 + 37 = 60 meets the assumed 60 and ends.
    // With 23 + 20 = 43 the first run jumps to 44.5, 1.5 above the result, later runs go down by
    // 0.1, and 43.4 is close enough to end. An assumption that is too low climbs by 1. The last
    // case ends because of the run limit, and its temperature is still raised from 62 to 63.
    struct {
        double T;
        int Run;
        double Rise, Ambient;
        bool Done;
        double Next;
    } steps[] = {{60, 1, 23, 37, true, 60},      {60, 1, 23, 20, false, 44.5},
                 {44.5, 2, 23, 20, false, 44.4}, {43.4, 3, 23, 20, true, 43.4},
                 {61, 2, 23, 40, false, 62},     {62, MaxHeatRuns, 23, 40, true, 63}};
    for (const auto& s : steps) {
        // The function changes the temperature in place, so each case works on a copy.
        double t = s.T;
        EXPECT_EQ(NextCalculationTemperature(t, s.Run, s.Rise, s.Ambient), s.Done) << s.T;
        EXPECT_NEAR(t, s.Next, 1e-9) << s.T;
    }
}

TEST(PanelHeatFormulas, OptionTexts)
{
    for (const char* good : {"20 \u00B0C", "20", "22.5", "22,5 \u00B0C", " 35 "})
        EXPECT_TRUE(IsAmbientTempValid(QString::fromUtf8(good))) << good;
    // A text without a number is refused, and so is a unit without the degree sign, though the
    // bare number is accepted.
    for (const char* bad : {"warm", "", " \u00B0C", "20 C"})
        EXPECT_FALSE(IsAmbientTempValid(QString::fromUtf8(bad))) << bad;
    EXPECT_EQ(*AmbientTemperature(QString::fromUtf8("22,5 \u00B0C")), 22.5);
    EXPECT_EQ(AmbientTempItems().size(), 13);
    EXPECT_EQ(AmbientTempItems().at(4), QString::fromUtf8("20 \u00B0C"));
    EXPECT_EQ(WiresLossItems().at(6), "30%");
    EXPECT_EQ(WiresLossItems().last(), "100%");
    EXPECT_EQ(RatedCurrentItems().first(), "10");
    EXPECT_EQ(RatedCurrentItems().last(), "100");
    EXPECT_DOUBLE_EQ(THeatEngine::InternalWiresLossFactor("15%"), 0.15);
    EXPECT_DOUBLE_EQ(THeatEngine::InternalWiresLossFactor("0%"), 0);
    // An unreadable percentage counts as no wire loss instead of failing the calculation.
    EXPECT_DOUBLE_EQ(THeatEngine::InternalWiresLossFactor("lots"), 0);
}

TEST(PanelHeatFormulas, SimultaneityFactor)
{
    TTree t;
    // HeatAr is filled by hand, so the ratios do not depend on the current calculation. Entry 2
    // has a TempIm of 0 and must be left out, since its ratio would divide by zero.
    t.Engine.HeatAr.resize(3);
    t.Engine.HeatAr[0].TempIm = 40;
    t.Engine.HeatAr[0].TempIe = 10;
    t.Engine.HeatAr[1].TempIm = 16;
    t.Engine.HeatAr[1].TempIe = 12;
    t.Engine.HeatAr[2].TempIm = 0;
    t.Engine.CalcSimultaneityFactor(0, "Calculated");
    // The largest ratio wins: 12 / 16 = 0.75 of entry 1 against 10 / 40 = 0.25 of the feeder.
    EXPECT_DOUBLE_EQ(t.Engine.SF, 0.75);
    // A number as text becomes the feeder's current, and the factor is then 25 / 40 = 0.625
    // whatever the modules' ratios are.
    t.Engine.CalcSimultaneityFactor(3, "25");
    EXPECT_DOUBLE_EQ(t.Engine.HeatAr[0].TempIe, 25);
    EXPECT_DOUBLE_EQ(t.Engine.SF, 0.625);
}

namespace {

// The kit's module database with heat values; every module is placed on the project's panels.
struct THeatFixture {
    THeatFixture()
        : Kit(Dir.Path(), MappedWeight(),
              {TModuleRow("P1", "Maker", "PANEL", "0", "Panel", "BOX1"),
               TModuleRow("P2", "Maker", "PANEL", "0", "Panel", "BOX2"),
               TModuleRow("M1", "Maker", "MCB", "16", "Breaker", "B16"),
               TModuleRow("M2", "Maker", "MCB", "10", "Breaker", "B10"),
               TModuleRow("X1", "Maker", "EXTRA_PSU", "2", "Supply", "PSU")}),
          Db(Options, Text, [this](const QString& m) { Messages << m; }),
          Engine(
              Project,
              {&Options, &Access, &Db, Text, {}, [this](const QString& m) { Messages << m; }, {}})
    {
        // The options must be read before the first Set, because the field names the roles stand
        // for come from them. EXPECT is used since the ASSERT macros return from the function,
        // which a constructor does not allow.
        TSettingsExtras extras;
        EXPECT_TRUE(ReadSettings(Kit.Env, Options, extras)) << Kit.Messages.join('|').toStdString();
        InitTrigConstants(Access);
        Set("P1", TFieldRole::SymbolSize, "800X600X250");
        // Only P1 has a rated power, so its K30 is 30 / 60; for P2 it would have to come from the
        // size.
        Set("P1", TFieldRole::PowerPanel, "60");
        Set("P2", TFieldRole::SymbolSize, "800X600X250");
        for (const char* m : {"M1", "M2"}) {
            Set(m, TFieldRole::RefTemp, "30");
            Set(m, TFieldRole::PowerModuleConst, "20");
            Set(m, TFieldRole::PowerModule, "2");
        }
        Set("X1", TFieldRole::PowerModuleConst, "0");
    }
    // Writes into the kit's database file, not into the engine. Tests that change a value after
    // connecting call Connect again before they rely on it.
    void Set(const QString& ean, TFieldRole role, const QString& value)
    {
        paneltest::SetModuleField(Kit.Database, ean, role, value);
    }
    void AddPanel(const QString& ean, double places)
    {
        auto p = std::make_unique<TMyPanel>();
        p->FEan = ean;
        p->FModulesPossibleInPanel = places;
        Project.Panels.push_back(std::move(p));
    }
    // Modules hang directly under the feeder, so the first one added is node 1 and the second node
    // 2, which some tests use as fixed indexes into HeatAr.
    int AddModule(const QString& article, const QString& phases, const QString& amps)
    {
        TItemData::TArgs a;
        a.Handle = Project.Tree.Count();
        a.Article = article;
        a.PhaseStr = phases;
        a.Amps = amps;
        a.PlaceStatus = TPlaceStatus::ps_Panel;
        return Project.Tree.AddChild(0, std::make_unique<TItemData>(a));
    }
    bool Connect() { return Db.ConnectModuleDatabase(); }
    // The order of the members matters: Kit needs the directory's path, Db the options, and Engine
    // the project, options and database. Messages stands before Db and Engine because their
    // callbacks append to it.
    mrltest::TempDir Dir;
    TKit Kit;
    TConfigOption Options;
    TGlobalAccess Access;
    QStringList Messages;
    TDataModule1 Db;
    TPanelProject Project;
    THeatEngine Engine;
};

} // namespace

TEST(PanelHeat, RiseOfTheOnlyPanelAndConvergence)
{
    THeatFixture f;
    f.AddPanel("P1", 24);
    // Two constant losses of 20 W; no current flows through modules without a rated loss.
    f.AddModule("M1", "1*1**1", "16");
    f.AddModule("M2", "1*1**2", "10");
    // Without the rated loss the total does not depend on the currents: 2 x 20 = 40 W, plus 15%
    // for the wires 46, times 0.5 gives the rise of 23. At 37 degrees that is exactly the assumed
    // 60, so one run is enough.
    f.Set("M1", TFieldRole::PowerModule, "");
    f.Set("M2", TFieldRole::PowerModule, "");
    ASSERT_TRUE(f.Connect());
    THeatInputs in;
    in.WiresLossText = "15%";
    in.AmbientText = "37 \u00B0C";
    const THeatResult r = f.Engine.CalculateHeat(in);
    EXPECT_TRUE(f.Messages.isEmpty()) << f.Messages.join('|').toStdString();
    ASSERT_EQ(r.Status, THeatStatus::Done);
    EXPECT_DOUBLE_EQ(r.Enclosure.K30, 0.5);
    EXPECT_DOUBLE_EQ(r.PowerLoss, 40);
    EXPECT_NEAR(r.Rise, 23, 1e-9);
    EXPECT_EQ(r.Runs, 1);
    EXPECT_EQ(r.LowestMaxTemp, 60);
    EXPECT_FALSE(r.Warning());
    EXPECT_EQ(f.Engine.PanelPower, "60");

    // Warmer air climbs a degree a run until the assumption covers the result.
    in.AmbientText = "40";
    const THeatResult warm = f.Engine.CalculateHeat(in);
    // The result is now 40 + 23 = 63, so the assumption goes 60, 61, 62, 63 and the fourth run
    // covers it. 63 is above the lowest permitted 60, hence the warning.
    EXPECT_EQ(warm.Runs, 4);
    EXPECT_DOUBLE_EQ(warm.Temperature, 63);
    EXPECT_TRUE(warm.Warning());
}

TEST(PanelHeat, ReferencePanelAndLossesFromTheDatabase)
{
    THeatFixture f;
    // The places are 12, 24 and 24. P1 and the last P2 tie, and the tie must go to the first,
    // whose K30 of 0.5 the expected rise uses.
    f.AddPanel("P2", 12);
    f.AddPanel("P1", 24);
    f.AddPanel("P2", 24);
    const int m1 = f.AddModule("M1", "1*1**1", "16");
    f.AddModule("M2", "1*1**2", "10");
    TExtraLine extra;
    extra.Extra.ExtraPlaceStatus = TExtraStatus::es_Placed;
    extra.Extra.ExtraArticle = "X1";
    f.Project.Extras.push_back(extra);
    f.Set("M1", TFieldRole::ModulMaxTemp, "45");
    // A limit of 0 or below counts as not given. Otherwise the 0 here or the -5 of the extra would
    // be the lowest instead of the 45 of M1.
    f.Set("M2", TFieldRole::ModulMaxTemp, "0");
    f.Set("X1", TFieldRole::ModulMaxTemp, "-5");
    f.Set("X1", TFieldRole::PowerModuleConst, "3");
    ASSERT_TRUE(f.Connect());
    String type;
    EXPECT_EQ(f.Engine.GetLowestModuleMaxTemp(type), 45);
    EXPECT_EQ(type, "B16");
    THeatInputs in;
    in.WiresLossText = "15%";
    const THeatResult r = f.Engine.CalculateHeat(in);
    ASSERT_EQ(r.Status, THeatStatus::Done) << f.Messages.join('|').toStdString();
    // The first panel with the most places is the reference: 24 of 60 places, three panels.
    const TTHeat& h = f.Engine.HeatAr[m1];
    // Constant losses of both modules and the placed extra, plus the rated 2 W of each module
    // scaled by the square of its current over its rating and by the square of the simultaneity
    // factor.
    const double p =
        20 + 20 + 3 +
        f.Engine.SF * f.Engine.SF *
            (std::pow(h.TempIm / 16, 2) * 2 + std::pow(f.Engine.HeatAr[2].TempIm / 10, 2) * 2);
    EXPECT_NEAR(r.PowerLoss, p, 1e-9);
    // The wires add 15%. The reference panel takes its share of 24 / 60 places of the loss, and
    // the division by 0.9 applies with three panels.
    EXPECT_NEAR(r.Rise, 1.15 * p * (24 * 0.5 / (60 * 0.9)), 1e-9);
    EXPECT_EQ(h.RefTemp, 30);
    EXPECT_TRUE(f.Engine.CanCalculateHeat);
    EXPECT_EQ(h.ModulType, "B16");
    // Derated at the calculation temperature with the default factor of 80.
    EXPECT_NEAR(h.CalcTempAmps, 16 * (1 - (r.Temperature - 30) / 80), 1e-9);

    // A module without a reference temperature is calculated at 30 and marked.
    f.Set("M2", TFieldRole::RefTemp, "");
    ASSERT_TRUE(f.Connect());
    f.Engine.CalculateHeat(in);
    EXPECT_FALSE(f.Engine.CanCalculateHeat);
    EXPECT_EQ(f.Engine.HeatAr[2].RefTemp, 30);
}

TEST(PanelHeat, ValuesAreReadOncePerCalculationAndArticle)
{
    THeatFixture f;
    f.AddPanel("P1", 24);
    for (int i = 0; i < 10; ++i)
        f.AddModule(i % 2 ? "M1" : "M2", "1*1**1", "16");
    ASSERT_TRUE(f.Connect());
    THeatInputs in;
    // A cool room puts the result far below the first assumption and forces several runs; with a
    // single run the limit on reads would prove nothing about reuse between runs.
    in.AmbientText = "20";
    const int before = f.Engine.DatabaseReads();
    const THeatResult r = f.Engine.CalculateHeat(in);
    ASSERT_GT(r.Runs, 1);
    const int one = f.Engine.DatabaseReads() - before;
    // Two articles and the panel: a handful of values each, whatever the runs and modules.
    EXPECT_LE(one, 3 * FieldRoleCount);
    f.Engine.CalculateHeat(in);
    // The second calculation reads as much as the first, so kept values last for one calculation
    // only and a change in the database is seen by the next.
    EXPECT_EQ(f.Engine.DatabaseReads() - before, 2 * one);
}

TEST(PanelHeat, FailuresEndWithTheirMessage)
{
    {
        THeatFixture f;
        f.AddPanel("P1", 24);
        f.AddModule("M1", "1*1**1", "16");
        ASSERT_TRUE(f.Connect());
        THeatInputs in;
        // The calculation stops before any result, and the one message joins the field's text with
        // the value that was refused.
        in.AmbientText = "warm";
        EXPECT_EQ(f.Engine.CalculateHeat(in).Status, THeatStatus::BadAmbient);
        ASSERT_EQ(f.Messages.size(), 1);
        EXPECT_EQ(f.Messages[0], Text(543) + " " + Text(403) + " = warm");
    }
    // A panel size with a zero dimension names the field and the value.
    for (const char* size : {"800X0X250", "0X600X250", "800X600X0", "800-600"}) {
        THeatFixture f;
        f.AddPanel("P1", 24);
        f.AddModule("M1", "1*1**1", "16");
        f.Set("P1", TFieldRole::SymbolSize, size);
        ASSERT_TRUE(f.Connect());
        EXPECT_EQ(f.Engine.CalculateHeat({}).Status, THeatStatus::BadPanelSize) << size;
        ASSERT_EQ(f.Messages.size(), 1) << size;
        EXPECT_TRUE(f.Messages[0].startsWith(Text(329) + f.Options.Field(TFieldRole::SymbolSize) +
                                             ".\r\n" + Text(330) + size))
            << f.Messages[0].toStdString();
    }
    // No panel with places.
    for (double places : {-1.0, 0.0}) {
        THeatFixture f;
        if (places >= 0)
            f.AddPanel("P1", places);
        f.AddModule("M1", "1*1**1", "16");
        ASSERT_TRUE(f.Connect());
        EXPECT_EQ(f.Engine.CalculateHeat({}).Status, THeatStatus::NoPanelPlaces);
        EXPECT_EQ(f.Messages, QStringList{Text(427)});
    }
}

TEST(PanelHeat, ConstantLossThatIsNoNumberCountsZeroAndIsToldOnce)
{
    THeatFixture f;
    f.AddPanel("P1", 24);
    f.AddModule("M1", "1*1**1", "16");
    // A second module of the same article, so a message per module instead of per article would
    // show up as two.
    f.AddModule("M1", "1*1**2", "16");
    f.Set("M1", TFieldRole::PowerModuleConst, "2 W");
    f.Set("M1", TFieldRole::PowerModule, "");
    f.Set("M1", TFieldRole::ModulMaxTemp, "");
    ASSERT_TRUE(f.Connect());
    THeatInputs in;
    in.DBView = true;
    const THeatResult r = f.Engine.CalculateHeat(in);
    EXPECT_EQ(r.Status, THeatStatus::Done);
    EXPECT_EQ(r.PowerLoss, 0);
    EXPECT_EQ(f.Messages, QStringList{Text(329) + f.Options.Field(TFieldRole::PowerModuleConst) +
                                      ".\r\n" + Text(330) + "2 W"});
    // The loss counted as 0, but the text from the database is kept as it stands for display.
    EXPECT_EQ(f.Engine.HeatAr[1].InfoPowerModulConst, "2 W");
}

TEST(HeatTable, ColumnsRowsAndWidths)
{
    TTree t;
    t.Add(0, "1*1**1", "16");
    t.Add(0, "1*1**2", "16/13");
    // One entry for the feeder and one for each module; the table reads these by node index, and
    // node n lands in row n + 1 below the header.
    t.Engine.HeatAr.resize(3);
    TTHeat& feeder = t.Engine.HeatAr[0];
    feeder.TempIm = 20;
    feeder.TempL1IeTot = 20;
    t.Engine.SF = 0.5;
    TTHeat& a = t.Engine.HeatAr[1];
    a.OrgAmps = a.RefAmps = 16;
    a.PowerModul = 2.5;
    a.TempIm = 12.345;
    TTHeat& b = t.Engine.HeatAr[2];
    b.OrgAmps = 16;
    b.RefAmps = 13;
    b.PowerModulPrPole = 1.2;
    b.PowerModulNPol = 0.4;

    TTextTable plain = BuildHeatTable(t.Engine, t.Project, false);
    EXPECT_EQ(plain.ColCount, 9);
    EXPECT_EQ(plain.RowCount, 4);
    EXPECT_EQ(plain.Cells[0].join('|'), Text(10) + "|" + Text(502) + "|" + Text(7) +
                                            "|In|Pn|Imax|Pv x " + Text(412) + "2|Pconst|Imax x " +
                                            Text(412));
    // The last column is the maximum current times the simultaneity factor, 20 x 0.5 = 10. Cells
    // is indexed by row and then column, while Cell takes the column first.
    EXPECT_EQ(plain.Cells[1].join('|'), "0|" + Text(409) + "||20|||||10");
    EXPECT_EQ(plain.Cell(3, 2), "16");
    // The original rating of 16 differs from the reference rating of 13, so both are shown; equal
    // values, as in the row above, are shown once.
    EXPECT_EQ(plain.Cell(3, 3), "16/13");
    EXPECT_EQ(plain.Cell(4, 2), "2.5");
    // Losses given per pole and for the neutral pole are shown as a pair in the column that
    // otherwise holds the single loss.
    EXPECT_EQ(plain.Cell(4, 3), "1.2/0.4");
    EXPECT_EQ(plain.Cell(5, 2), "12.35");
    EXPECT_EQ(plain.Widths, (std::vector<int>{33, 75, 105, 40, 40, 40, 45, 40, 50}));

    TTextTable adv = BuildHeatTable(t.Engine, t.Project, true);
    EXPECT_EQ(adv.ColCount, 15);
    EXPECT_FALSE(adv.Cells[0].contains("Ie"));
    EXPECT_EQ(adv.Cell(6, 0), Text(47) + "1");
    EXPECT_EQ(adv.Cell(6, 1), "20");
    EXPECT_EQ(adv.Cell(10, 0), "Imax");
    EXPECT_EQ(adv.Widths, (std::vector<int>{33, 75, 105, 36, 36, 36, 36, 36, 36, 36, 36, 36, 45, 40,
                                            DefaultColumnWidth}));
    // Any factor other than 1 brings in the Ie column at index 6 and moves the later ones right by
    // one, so the last column goes from 14 to 15. The currents are not computed again, and the
    // values stay as set.
    t.Options.HeatSideBySideFactor = 0.8;
    TTextTable sbs = BuildHeatTable(t.Engine, t.Project, true);
    EXPECT_EQ(sbs.ColCount, 16);
    EXPECT_EQ(sbs.Cell(6, 0), "Ie");
    EXPECT_EQ(sbs.Cell(7, 1), "20");
    EXPECT_EQ(sbs.Cell(15, 1), "10");

    // Without modules only the feeder row, and the advanced widths stay unset.
    TTree empty;
    TTextTable none = BuildHeatTable(empty.Engine, empty.Project, true);
    EXPECT_EQ(none.RowCount, 2);
    EXPECT_EQ(none.Widths[3], 40);

    const QStringList lines = TableColumnLines(plain);
    EXPECT_EQ(lines.size(), 9);
    // One line per column, read from top to bottom, with a semicolon after each cell including the
    // last.
    EXPECT_EQ(lines[0], Text(10) + ";0;1;2;");
}

TEST(HeatTable, ExtrasAndDatabaseView)
{
    THeatFixture f;
    f.AddPanel("P1", 24);
    f.AddModule("M1", "1*1**1", "16");
    f.Set("M1", TFieldRole::ModulMaxTemp, "70");
    ASSERT_TRUE(f.Connect());
    THeatInputs in;
    in.DBView = true;
    ASSERT_EQ(f.Engine.CalculateHeat(in).Status, THeatStatus::Done);
    TTextTable noExtras = BuildHeatTable(f.Engine, f.Project, false);
    // Header, feeder and one module.
    EXPECT_EQ(noExtras.RowCount, 3);

    TExtraLine extra;
    extra.Extra.ExtraArticle = "X1";
    f.Project.Extras.push_back(extra);
    f.Set("X1", TFieldRole::PowerModule, "4.5");
    // No new calculation follows, so the 4.5 of the extra has to be read from the database while
    // the table is built.
    ASSERT_TRUE(f.Connect());
    TTextTable t = BuildHeatTable(f.Engine, f.Project, false);
    ASSERT_EQ(t.RowCount, 4);
    EXPECT_EQ(t.Cells[3].join('|'), "1" + Text(423) + "|PSU|Supply||4.5|||0|");
    AppendDatabaseView(t, f.Engine, f.Project);
    // Tag holds the index of the first appended column: 9 table columns, then 12 from the
    // database, 21 in all.
    EXPECT_EQ(t.Tag, 9);
    EXPECT_EQ(t.ColCount, 21);
    EXPECT_EQ(t.Widths.back(), 65);
    EXPECT_EQ(t.Cell(9, 0), f.Options.Field(TFieldRole::Amps));
    EXPECT_EQ(t.Cell(10, 0), "Actual Phases");
    EXPECT_EQ(t.Cell(11, 0), f.Options.Field(TFieldRole::RefTemp) + "/" +
                                 f.Options.Field(TFieldRole::ModulMaxTemp));
    EXPECT_EQ(t.Cell(9, 2), "16");
    EXPECT_EQ(t.Cell(10, 2), "1");
    EXPECT_EQ(t.Cell(11, 2), "30/70");
    EXPECT_EQ(t.Cell(12, 2), "2/20");
    // The feeder is no article and has no database row, so its cells stay empty.
    EXPECT_EQ(t.Cell(11, 1), "");
    EXPECT_EQ(t.Cell(9, 3), "2");
}

TEST(HeatTable, PhaseCurrentsPerNode)
{
    TTree t;
    const int branch = t.Add(0, "3*123**123", "63");
    t.Add(branch, "2*12**13", "16.5");
    t.Engine.CalculateAmps("");
    // Here the nodes are the columns and the currents the rows. Column 0 holds the names, so node
    // n is in column n + 1.
    const TTextTable g = PhaseCurrentTable(t.Engine.HeatAr);
    EXPECT_EQ(g.ColCount, 4);
    EXPECT_EQ(g.RowCount, 12);
    EXPECT_EQ(g.Cells[0].join('|'), "|0|1|2");
    QStringList names;
    for (int r = 1; r < 12; ++r)
        names << g.Cell(0, r);
    EXPECT_EQ(names.join(','), "L1,L2,L3,L12,L23,L13,L1Tot,L2Tot,L3Tot,NIeTot,Imax");
    // Column 3 is the leaf. Its 16.5 stands once as the current between L1 and L3 and again in the
    // total of L1; the 0 checked below is the feeder's total for L2.
    EXPECT_EQ(g.Cell(3, 6), "16.5");
    EXPECT_EQ(g.Cell(3, 7), "16.5");
    EXPECT_EQ(g.Cell(1, 8), "0");
    EXPECT_EQ(g.Cell(1, 11), "16.5");
}
