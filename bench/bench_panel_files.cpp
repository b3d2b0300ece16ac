// The panel designer's files: a 20-panel project of 500 modules and 50 extras read with its
// database look-ups on a module table of 10,000 rows (target 250 ms) and written (target 50 ms);
// the settings file read, the module database connected and its field mapping checked (target
// 300 ms).

#include "BenchSupport.h"

#include "plugins/panel/core/ModuleDatabase.h"
#include "plugins/panel/core/ProjectFile.h"
#include "plugins/panel/core/tests/PanelTestSupport.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

using namespace panel;

struct TPanelFilesBench {
    QTemporaryDir Dir;
    std::vector<paneltest::TModuleRow> Rows;
    std::unique_ptr<paneltest::TKit> Kit;
    TConfigOption Options;
    TPanelProject Project;
    QString File;

    TPanelFilesBench()
    {
        BenchApplication("bench_panel_files");
        {
            QTemporaryDir images;
            TPanelProject probe;
            paneltest::GenerateProject(probe, 20, 500, 50, images.path() + u'/', &Rows);
        }
        // The table holds many more modules than the project uses.
        for (int i = static_cast<int>(Rows.size()); i < 10000; ++i)
            Rows.push_back({QString::number(7000000 + i)});
        // The language's weight key, which the settings upgrade adds otherwise.
        const QMap<QString, QStringList> weight{
            {QStringLiteral("DBFields1"),
             {QStringLiteral("UK_Weight=") + paneltest::Column(TFieldRole::Weight)}}};
        Kit = std::make_unique<paneltest::TKit>(Dir.path(), weight, Rows);
        paneltest::GenerateProject(Project, 20, 500, 50, Kit->Images, nullptr);
        TSettingsExtras extras;
        if (!ReadSettings(Kit->Env, Options, extras))
            qFatal("bench_panel_files: the kit's settings: %s",
                   qPrintable(Kit->Messages.join('|')));
        File = Dir.filePath(QStringLiteral("big.TSRP"));
        TDataModule1 db(Options, paneltest::Text, nullptr);
        db.ConnectModuleDatabase();
        String error;
        if (!WriteProjectFile(Project, Context(&db), File, error))
            qFatal("bench_panel_files: %s", qPrintable(error));
    }
    TProjectFileContext Context(TDataModule1* db)
    {
        TProjectFileContext c;
        c.Options = &Options;
        c.ModuleName = QStringLiteral("Tessaro");
        c.ModuleVersion = QStringLiteral("1.0.0.1");
        c.Text = paneltest::Text;
        c.Lookup = db;
        for (int i = 0; i < ProjectDataCount; ++i)
            c.ProjectDataKeys[i] = {paneltest::Text(1501 + i)};
        return c;
    }
};

void BM_ReadProjectWithLookups(benchmark::State& state)
{
    auto& f = BenchFixture<TPanelFilesBench>();
    for (auto _ : state) {
        // Each read starts on a fresh connection: the look-ups are part of the read.
        state.PauseTiming();
        auto db = std::make_unique<TDataModule1>(f.Options, paneltest::Text, nullptr);
        db->ConnectModuleDatabase();
        TPanelProject project;
        state.ResumeTiming();
        const TLoadResult r = LoadPanelFile(f.File, f.Context(db.get()), project);
        if (!r.Ok || project.Tree.Count() != 501)
            state.SkipWithError("the project did not read back");
        benchmark::DoNotOptimize(project);
    }
}
BENCHMARK(BM_ReadProjectWithLookups)->Unit(benchmark::kMillisecond);

void BM_WriteProject(benchmark::State& state)
{
    auto& f = BenchFixture<TPanelFilesBench>();
    TDataModule1 db(f.Options, paneltest::Text, nullptr);
    db.ConnectModuleDatabase();
    const TProjectFileContext context = f.Context(&db);
    const QString target = f.Dir.filePath(QStringLiteral("written.TSRP"));
    for (auto _ : state) {
        String error;
        if (!WriteProjectFile(f.Project, context, target, error))
            state.SkipWithError("the project was not written");
    }
}
BENCHMARK(BM_WriteProject)->Unit(benchmark::kMillisecond);

void BM_SettingsConnectionAndMapping(benchmark::State& state)
{
    auto& f = BenchFixture<TPanelFilesBench>();
    for (auto _ : state) {
        TConfigOption options;
        TSettingsExtras extras;
        TDataModule1 db(options, paneltest::Text, nullptr);
        if (!ReadSettings(f.Kit->Env, options, extras) || !db.ConnectModuleDatabase() ||
            !db.CheckFieldMapping({}, false))
            state.SkipWithError("the kit did not start");
    }
}
BENCHMARK(BM_SettingsConnectionAndMapping)->Unit(benchmark::kMillisecond);

} // namespace
