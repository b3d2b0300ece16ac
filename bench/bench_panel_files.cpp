// The panel designer's files over its shipped kit: a 20-panel project of 500 modules and 50
// extras read with its database look-ups on a module table of 10,000 rows (target 250 ms) and
// written (target 50 ms); the settings file read, the module database connected and its field
// mapping checked (target 300 ms).

#include "BenchPanelKit.h"
#include "BenchSupport.h"

#include "plugins/panel/core/ModuleDatabase.h"
#include "plugins/panel/core/ProjectFile.h"

#include <benchmark/benchmark.h>

#include <QSqlQuery>
#include <QTemporaryDir>

#include <memory>

namespace {

using namespace panel;

// Builds a large project in memory, writes it once to a temporary folder and times reading it,
// writing it and starting up from the kit's settings. The fixture first copies the kit with an
// enlarged module table, then reads the settings, generates the project from them and writes the
// file that the read benchmark loads. Options and the file context are shared by the benchmarks,
// so the file is read under the same keys and texts it was written with. Texts are replaced by
// their number in angle brackets, which keeps the run independent of language files.
String Text(int id)
{
    return QStringLiteral("<%1>").arg(id);
}

struct TPanelFilesBench {
    // Declared first, so the folder is removed after the members that were filled from it.
    QTemporaryDir Dir;
    TSettingsEnvironment Env;
    TConfigOption Options;
    TPanelProject Project;
    QString File;

    TPanelFilesBench()
    {
        BenchApplication("bench_panel_files");
        const QString program = BenchProgramDir() + u'/';
        const QString work = Dir.path() + u'/';
        // The kit's database grows to 10,000 modules; the settings point at the copy.
        CopyPanelKit(program, work, [](QSqlQuery& q) {
            // Prepared once and executed per row; after each exec the next bound value counts as
            // the first placeholder again.
            q.prepare(QStringLiteral(
                "INSERT INTO Modules (TSR_EAN, TSR_MANUFACTOR, TSR_COMPFUNCTION, TSR_AMPS, "
                "TSR_DESCRIPTION, TSR_TYPE, TSR_PANELTYPE, TSR_MODULES, TSR_CALCCODE, "
                "TSR_WEIGHT) VALUES (?, 'Arkwell', 'MCB', '16', ?, 'B16', 'B16', '1', 'C1', "
                "'0.1')"));
            for (int i = 0; i < 10000; ++i) {
                // Keys run from 5000000 to 5009999. Generate gives its modules the first 500 of
                // them, so each module of the project has a row to be found.
                q.addBindValue(QString::number(5000000 + i));
                q.addBindValue(QStringLiteral("Breaker %1").arg(i));
                q.exec();
            }
        });
        Env.WorkFolder = work;
        Env.SystemFolder = program;
        Env.LanguagePrefix = QStringLiteral("UK_");
        Env.Text = Text;
        TSettingsExtras extras;
        // Needs the copied kit and the filled Env, and must come before Generate, which takes the
        // image folder from Options.
        if (!ReadSettings(Env, Options, extras))
            qFatal("bench_panel_files: the kit's settings do not read");
        Generate();
        File = work + QStringLiteral("big.TSRP");
        // The look-up behind the file context; it has to stay alive until the write is finished.
        TDataModule1 db(Options, Text, nullptr);
        db.ConnectModuleDatabase();
        String error;
        // This file is the input of the read benchmark, so a failure here ends the run instead of
        // leaving nothing to read.
        if (!WriteProjectFile(Project, Context(&db), File, error))
            qFatal("bench_panel_files: %s", qPrintable(error));
    }
    // 500 breakers under the supply, a few levels deep, placed two places each on 20 panels of
    // two rows; 50 extras.
    void Generate()
    {
        const String images = Options.PathToImages;
        // Leaves the tree with the supply alone as item 0, which the parent rule and the placing
        // below rely on.
        Project.Clear(images + QStringLiteral("PowerIn.bmp"));
        // One counter serves modules and extras, so their handles never meet: modules get 1001 to
        // 1500, extras 1501 to 1550.
        int handle = 1000;
        for (int i = 0; i < 500; ++i) {
            TItemData::TArgs a;
            a.Handle = ++handle;
            a.Article = QString::number(5000000 + i);
            // The parts joined by ### repeat the values of the module's database row: for i = 7
            // they are MCB, Arkwell, 16, Breaker 7 and B16, as in row 5000007.
            a.Description = QStringLiteral("MCB###Arkwell###16###Breaker %1###B16").arg(i);
            a.PictureFileName = images + QStringLiteral("MCB1.bmp");
            a.PlaceStatus = TPlaceStatus::ps_Panel;
            a.ModuleWidth = 2;
            a.PhaseStr = QStringLiteral("1*123**1");
            a.Amps = QStringLiteral("16");
            a.CompType = QStringLiteral("MCB");
            a.CalcCode1 = QStringLiteral("C1");
            a.AddedCompFunktionText = QStringLiteral("Circuit %1").arg(i);
            a.SymbolName = QStringLiteral("-Q%1").arg(i + 1);
            // Modules 0, 5, 10 and so on go under the supply, the others under the item added just
            // before: module 6 goes under item 6, which is module 5. This gives chains five deep.
            const int parent =
                i % 5 == 0 || Project.Tree.Count() == 1 ? 0 : Project.Tree.Count() - 1;
            Project.Tree.AddChild(parent, std::make_unique<TItemData>(a));
        }
        // Starts at 1 because item 0 is the supply, and runs on across rows and panels so that no
        // module is placed twice.
        int next = 1;
        for (int p = 0; p < 20; ++p) {
            TMyPanel::TArgs a;
            a.Ean = QStringLiteral("4011028");
            a.PanelType = QStringLiteral("E2");
            a.PanelDescription = QStringLiteral("Enclosure %1").arg(p);
            a.PanelTabName = QStringLiteral("Panel%1").arg(p + 1);
            a.Manufactor = QStringLiteral("Estrel");
            a.NumberOfRows = QStringLiteral("2");
            a.ModulesPossibleInPanel = QStringLiteral("24");
            a.Type = QStringLiteral("E2");
            auto panel = std::make_unique<TMyPanel>(a, QStringLiteral("ROWS"), Text, nullptr);
            // The constructor made the rows from the texts above. Filling goes in steps of two
            // while both places fit, so a row of 12 takes its last module at 10 and 11, and it
            // stops early when the tree has no more modules.
            for (auto& row : panel->FModulePlaces)
                for (int c = 0; c + 1 < int(row.size()) && next < Project.Tree.Count();
                     c += 2, ++next) {
                    const TItemData& item = Project.Tree.Item(next);
                    for (int k = 0; k < 2; ++k) {
                        TModulePlaces& m = row[c + k];
                        m.Used = true;
                        m.Article = item.FArticle;
                        m.FHandle = item.FHandle;
                        // Tells which part of the module this place holds, from the width, the
                        // first place and the place itself: a module at 4 asks with (2, 4, 4) and
                        // (2, 4, 5).
                        m.Status = PlaceStatusAt(2, c, c + k);
                        m.ModLength = 2;
                        // Only the first place carries the picture; the second leaves it empty, so
                        // the module has one picture and not two.
                        m.PicShown = k == 0 ? item.FPictureFileName : String();
                    }
                }
            Project.Panels.push_back(std::move(panel));
        }
        for (int e = 0; e < 50; ++e) {
            TExtraLine x;
            x.Extra.ExtraHandle = ++handle;
            x.Extra.ExtraArticle = QStringLiteral("4011024");
            x.Extra.ExtraPicture = images + QStringLiteral("Extra.bmp");
            x.Extra.ExtraModuleWidth = 2;
            x.Extra.ExtraSymbolName = QStringLiteral("-E%1").arg(e + 1);
            x.Text = QStringLiteral("Lamp %1").arg(e);
            Project.Extras.push_back(x);
        }
    }
    // The context points at Options and at the given connection and owns neither, so it must not
    // outlive them.
    TProjectFileContext Context(TDataModule1* db)
    {
        TProjectFileContext c;
        c.Options = &Options;
        c.ModuleName = QStringLiteral("Tessaro");
        c.ModuleVersion = QStringLiteral("1.0.0.1");
        c.Text = Text;
        c.Lookup = db;
        // Each project data field gets the text of its own number as key: field 0 is "<1501>",
        // field 1 "<1502>".
        for (int i = 0; i < ProjectDataCount; ++i)
            c.ProjectDataKeys[i] = {Text(1501 + i)};
        return c;
    }
};

void BM_ReadProjectWithLookups(benchmark::State& state)
{
    auto& f = BenchFixture<TPanelFilesBench>();
    for (auto _ : state) {
        // Each read starts on a fresh connection: the look-ups are part of the read.
        state.PauseTiming();
        auto db = std::make_unique<TDataModule1>(f.Options, Text, nullptr);
        db->ConnectModuleDatabase();
        TPanelProject project;
        state.ResumeTiming();
        const TLoadResult r = LoadPanelFile(f.File, f.Context(db.get()), project);
        // 501 items are the 500 modules and the supply. The missing modules warning must be empty,
        // since a module without its row would mean look-ups that found nothing.
        if (!r.Ok || project.Tree.Count() != 501 || !r.MissingModulesWarning.isEmpty())
            state.SkipWithError("the project did not read back");
        benchmark::DoNotOptimize(project);
    }
}
BENCHMARK(BM_ReadProjectWithLookups)->Unit(benchmark::kMillisecond);

void BM_WriteProject(benchmark::State& state)
{
    auto& f = BenchFixture<TPanelFilesBench>();
    TDataModule1 db(f.Options, Text, nullptr);
    // Connected before the loop, so the timing covers the writing and not the connecting.
    db.ConnectModuleDatabase();
    const TProjectFileContext context = f.Context(&db);
    // A file of its own, overwritten by each pass, so the input of the read benchmark stays as it
    // was.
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
        TDataModule1 db(options, Text, nullptr);
        // The order matters: the connection is tried only once the settings are read, and the
        // mapping is checked only on a connected database.
        if (!ReadSettings(f.Env, options, extras) || !db.ConnectModuleDatabase() ||
            !db.CheckFieldMapping({}, false))
            state.SkipWithError("the kit did not start");
    }
}
BENCHMARK(BM_SettingsConnectionAndMapping)->Unit(benchmark::kMillisecond);

} // namespace
