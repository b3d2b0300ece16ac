// The panel designer's calculations over its shipped kit: the heat of 500 modules in 10 panels
// on the SQLite module table, its statements included (target 100 ms); the currents per phase
// with the phase correction (target 5 ms); the balancing of 400 leaf modules (target 200 ms).

#include "BenchSupport.h"

#include "plugins/panel/core/ModuleDatabase.h"
#include "plugins/panel/core/PanelHeat.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <memory>

namespace {

using namespace panel;

// Times the heat calculation, the phase correction and the phase balancing on one generated tree
// of 500 modules in 10 panels. The fixture reads the kit's settings from a writable copy, builds
// the tree and keeps each item's starting phases. A THeatEngine works on the fixture's own
// project, so changes to the phases outlast the engine; the balancing benchmark puts them back
// before each pass. For the heat, a counting look-up stands between the engine and the module
// database and reports the statements.
String Text(int id)
{
    return QStringLiteral("<%1>").arg(id);
}

// Counts the statements the module database runs: one per column on a fresh connection.
class TCountingLookup : public IModuleLookup {
public:
    // Keeps a reference, so the database must live longer than the counter.
    explicit TCountingLookup(TDataModule1& db) : FDb(db) {}
    String FieldValue(const String& key, const String& column, const String& def) override
    {
        // A set, so repeated columns count once: 500 look-ups of the same column add one entry.
        Columns.insert(column);
        return FDb.FieldValue(key, column, def);
    }
    QSet<String> Columns;

private:
    TDataModule1& FDb;
};

struct TPanelHeatBench {
    QTemporaryDir Dir;
    TSettingsEnvironment Env;
    TConfigOption Options;
    TGlobalAccess Access;
    TPanelProject Project;
    // The starting phases, one for each tree item and in the same order as the tree.
    QStringList Phases;

    TPanelHeatBench()
    {
        BenchApplication("bench_panel_heat");
        Env.WorkFolder = Dir.path() + u'/';
        Env.SystemFolder = BenchProgramDir() + u'/';
        Env.LanguagePrefix = QStringLiteral("UK_");
        Env.Text = Text;
        QFile::copy(Env.SystemFolder + QStringLiteral("Tessaro.ini"),
                    Env.WorkFolder + QStringLiteral("Tessaro.ini"));
        // QFile::copy takes over the permissions of the source, so a read-only program folder
        // would give a read-only copy; the owner gets write access back before the settings are
        // read.
        QFile::setPermissions(Env.WorkFolder + QStringLiteral("Tessaro.ini"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        TSettingsExtras extras;
        if (!ReadSettings(Env, Options, extras))
            qFatal("bench_panel_heat: the kit's settings do not read");
        // Fills Access before an engine is given a pointer to it.
        InitTrigConstants(Access);
        Generate();
    }
    // 100 four-pole residual-current devices with four single-pole breakers each (400 leaves),
    // every one placed, on 10 four-row panels.
    void Generate()
    {
        int handle = 0;
        // Adds one placed module under the given parent and returns its index, which the next
        // level uses as its parent.
        const auto add = [&](int parent, const String& article, const String& phases,
                             const String& amps) {
            TItemData::TArgs a;
            a.Handle = ++handle;
            a.Article = article;
            a.PhaseStr = phases;
            a.Amps = amps;
            a.PlaceStatus = TPlaceStatus::ps_Panel;
            a.CalcCode1 = QStringLiteral("C1");
            return Project.Tree.AddChild(parent, std::make_unique<TItemData>(a));
        };
        for (int r = 0; r < 100; ++r) {
            // The article runs through 4011018, 4011019 and 4011020 in turn, so the look-ups meet
            // different rows.
            const int rcd = add(0, QString::number(4011018 + r % 3), QStringLiteral("4*123N**123N"),
                                QStringLiteral("40"));
            // Four breakers per device, at 6, 10, 14 and 18 amps, with articles from 4011001 to
            // 4011007: r = 5 and b = 3 give (5 + 3) % 7 = 1, so 4011002. All 400 start with the
            // same phase text.
            for (int b = 0; b < 4; ++b)
                add(rcd, QString::number(4011001 + (r + b) % 7), QStringLiteral("1*1**1"),
                    QString::number(6 + b * 4));
        }
        for (int p = 0; p < 10; ++p) {
            auto panel = std::make_unique<TMyPanel>();
            panel->FEan = QStringLiteral("4011030");
            panel->FModulesPossibleInPanel = 48;
            Project.Panels.push_back(std::move(panel));
        }
        // Taken once the tree is complete and before an engine has changed a phase. Item 0 is
        // included, so the indices match.
        for (int i = 0; i < Project.Tree.Count(); ++i)
            Phases << Project.Tree.Item(i).FPhasesSetup;
    }
    // Restores by index, so it relies on the tree keeping its items and their order since the
    // fixture was built.
    void RestorePhases()
    {
        for (int i = 0; i < Project.Tree.Count(); ++i)
            Project.Tree.Item(i).FPhasesSetup = Phases[i];
    }
    // Filled by position, with the last three members left empty; the pointers lead to fixture
    // members and to the caller's look-up, which must outlive the engine.
    THeatEnvironment Environment(IModuleLookup* lookup)
    {
        return {&Options, &Access, lookup, Text, {}, {}, {}};
    }
};

void BM_CalculateHeat(benchmark::State& state)
{
    auto& f = BenchFixture<TPanelHeatBench>();
    THeatInputs in;
    in.AmbientText = QStringLiteral("35 \u00B0C");
    int statements = 0, runs = 0;
    for (auto _ : state) {
        // Each calculation starts on a fresh connection: its statements are part of it.
        state.PauseTiming();
        // The engine uses the counter and the counter uses the connection, so they are made in
        // this order and destroyed in reverse.
        auto db = std::make_unique<TDataModule1>(f.Options, Text, nullptr);
        db->ConnectModuleDatabase();
        TCountingLookup lookup(*db);
        THeatEngine engine(f.Project, f.Environment(&lookup));
        state.ResumeTiming();
        const THeatResult r = engine.CalculateHeat(in);
        // One heat entry per tree item: 100 devices, 400 breakers and item 0 make 501.
        if (r.Status != THeatStatus::Done || engine.HeatAr.size() != 501u)
            state.SkipWithError("the heat was not calculated");
        // The counter is new in each pass, so the reported number belongs to a single calculation,
        // the last one.
        statements = lookup.Columns.size();
        runs = r.Runs;
    }
    state.counters["statements"] = statements;
    state.counters["runs"] = runs;
}
BENCHMARK(BM_CalculateHeat)->Unit(benchmark::kMillisecond);

void BM_CalculateAmpsWithCorrectPhases(benchmark::State& state)
{
    auto& f = BenchFixture<TPanelHeatBench>();
    TDataModule1 db(f.Options, Text, nullptr);
    db.ConnectModuleDatabase();
    THeatEngine engine(f.Project, f.Environment(&db));
    // The currents are calculated once before the loop, so the first correction already starts
    // from calculated values, as the later ones do.
    engine.CalculateAmps(String());
    for (auto _ : state) {
        // The phases are not restored between passes; each pass goes on from the project as the
        // one before left it.
        engine.CorrectPhases();
        engine.CalculateAmps(String());
        benchmark::DoNotOptimize(engine.Phase1);
    }
}
BENCHMARK(BM_CalculateAmpsWithCorrectPhases)->Unit(benchmark::kMillisecond);

void BM_BalancePhases(benchmark::State& state)
{
    auto& f = BenchFixture<TPanelHeatBench>();
    TDataModule1 db(f.Options, Text, nullptr);
    db.ConnectModuleDatabase();
    THeatEngine engine(f.Project, f.Environment(&db));
    engine.CalculateAmps(String());
    for (auto _ : state) {
        state.PauseTiming();
        // Without this the second pass would get a tree that is already balanced and time much
        // less work.
        f.RestorePhases();
        state.ResumeTiming();
        engine.BalancePhases();
    }
    // Calculates the currents again from the balanced phases, so that the three counters show the
    // result of the balancing.
    engine.CalculateAmps(String());
    state.counters["L1"] = engine.Phase1;
    state.counters["L2"] = engine.Phase2;
    state.counters["L3"] = engine.Phase3;
}
BENCHMARK(BM_BalancePhases)->Unit(benchmark::kMillisecond);

} // namespace
