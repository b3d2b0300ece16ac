// The panel designer's placement rules: automatic placement of 500 candidates into a panel
// from a corner (target 20 ms), one rail drag-over on a 96-place row (target 1 ms), and the
// naming and insertion of a module dropped on a 500-module tree with its symbol answers given
// (the host's symbol load is not part of it); the preview of a 500-module tree rebuilt in the
// form over the shipped kit, the power-dissipation page hidden (target 16 ms); the panel view of
// a full 4-rail, 96-place panel (target 16 ms). Each includes one repaint.

#include "BenchPanelKit.h"
#include "BenchSupport.h"

#include "plugins/panel/core/PanelPlacement.h"
#include "plugins/panel/core/PanelSettings.h"
#include "plugins/panel/gui/FormTessaro.h"
#include "plugins/panel/gui/PanelDialogs.h"
#include "plugins/panel/gui/PanelView.h"
#include "plugins/panel/gui/PreviewPage.h"

#include <QTabWidget>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace panel;

std::unique_ptr<TItemData> Module(int handle, int width, const String& symbol)
{
    TItemData::TArgs a;
    a.Handle = handle;
    a.ModuleWidth = width;
    a.Article = QStringLiteral("EAN%1").arg(handle);
    a.PictureFileName = QStringLiteral("Module.bmp");
    a.SymbolName = symbol;
    return std::make_unique<TItemData>(a);
}

// 500 modules of one to four places, every fifth under the one before.
void FillTree(TPanelProject& project)
{
    for (int i = 0; i < 500; ++i) {
        const int parent = i % 5 == 0 ? 0 : project.Tree.Count() - 1;
        project.Tree.AddChild(parent, Module(i + 1, 1 + i % 4, QStringLiteral("-Q%1").arg(i + 1)));
    }
}

std::unique_ptr<TMyPanel> BigPanel(int rows, int places)
{
    TMyPanel::TArgs a;
    a.NumberOfRows = QString::number(rows);
    a.ModulesPossibleInPanel = QString::number(rows * places / 2);
    return std::make_unique<TMyPanel>(
        a, QStringLiteral("ROWS"), [](int) { return String(); }, nullptr);
}

// The form over the shipped kit with a 500-module tree of the kit's pictures.
struct TFormBench {
    QTemporaryDir Dir;
    TBenchPanelHost Host;
    std::unique_ptr<TFormTessaro> Form;

    TFormBench()
    {
        BenchApplication("bench_panel_views");
        Host.System = BenchProgramDir() + u'/';
        Host.Work = Dir.path() + u'/';
        CopyPanelKit(Host.System, Host.Work, [](QSqlQuery&) {});
        TPanelDialogs::SetMessage(
            [](const String&, const String& m) { qFatal("bench_panel_views: %s", qPrintable(m)); });
        TFormTessaroArgs args;
        args.Host = &Host;
        args.Text = [](int id) { return QStringLiteral("<%1>").arg(id); };
        args.LanguageStr = QStringLiteral("UK_");
        Form = std::make_unique<TFormTessaro>(args);
        if (Form->QuitModule())
            qFatal("bench_panel_views: the kit did not start");
        Form->show();
        FillTree(Form->Project());
        const TConfigOption& o = *Form->Options();
        for (int i = 1; i < Form->Project().Tree.Count(); ++i) {
            TItemData& item = Form->Project().Tree.Item(i);
            item.FPictureFileName = i % 2 ? o.PathToWidth2 : o.PathToWidth4;
            if (i % 3 == 0)
                item.FPlaceStatus = TPlaceStatus::ps_Panel;
        }
    }
};

void BM_UpdatePreviewImage(benchmark::State& state)
{
    auto& f = BenchFixture<TFormBench>();
    for (auto _ : state) {
        if (!f.Form->UpdatePreviewImage(false))
            state.SkipWithError("the rebuild failed");
        // The rebuild is only seen once painted.
        f.Form->PreviewPage()->Canvas()->repaint();
    }
    state.counters["pictures"] = static_cast<double>(f.Form->PreviewPage()->Pictures().size());
    state.counters["lines"] = static_cast<double>(f.Form->PreviewPage()->LineArray().size());
}
BENCHMARK(BM_UpdatePreviewImage)->Unit(benchmark::kMillisecond);

void BM_RebuildPanelView(benchmark::State& state)
{
    auto& f = BenchFixture<TFormBench>();
    auto& panels = f.Form->Project().Panels;
    if (panels.empty()) {
        panels.push_back(BigPanel(4, 96));
        // Modules of two places from the tree fill every rail.
        int handle = 1;
        for (auto& row : panels[0]->FModulePlaces) {
            for (int p = 0; p + 1 < static_cast<int>(row.size()); p += 2, ++handle) {
                for (int i = 0; i < 2; ++i) {
                    TModulePlaces& mp = row[static_cast<size_t>(p + i)];
                    mp.Used = true;
                    mp.FHandle = handle;
                    mp.ModLength = 2;
                    mp.PicShown = f.Form->Options()->PathToWidth2;
                    mp.Status = PlaceStatusAt(2, p, p + i);
                }
            }
        }
    }
    // The kit's sizes are drawing units: a module 18000 pixels wide puts every picture outside
    // the shown part. The second run uses a module of 36 pixels, so that all of it is painted.
    TConfigOption& o = *f.Form->Options();
    const int moduleWidth = o.SystemDataModuleWidth, railHeight = o.SystemDataRailHeight;
    if (state.range(0)) {
        o.SystemDataModuleWidth = 36;
        o.SystemDataRailHeight = 230;
    }
    f.Form->findChild<QTabWidget*>("PageControl")
        ->setCurrentWidget(f.Form->findChild<QWidget*>("TabSheetPanel"));
    TPanelViewPage& view = *f.Form->PanelView();
    for (auto _ : state) {
        if (!view.RebuildPanelView(0))
            state.SkipWithError("the rebuild failed");
        view.Canvas()->repaint();
    }
    state.counters["pictures"] = static_cast<double>(view.Layout().Modules.size());
    o.SystemDataModuleWidth = moduleWidth;
    o.SystemDataRailHeight = railHeight;
}
BENCHMARK(BM_RebuildPanelView)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_AutoPlaceModules(benchmark::State& state)
{
    TPanelProject project;
    FillTree(project);
    project.Panels.push_back(BigPanel(30, 96));
    for (auto _ : state) {
        state.PauseTiming();
        for (auto& row : project.Panels[0]->FModulePlaces)
            row.assign(row.size(), TModulePlaces());
        for (int i = 1; i < project.Tree.Count(); ++i)
            project.Tree.Item(i).FPlaceStatus = TPlaceStatus::ps_Preview;
        state.ResumeTiming();
        state.counters["placed"] = AutoPlaceModules(project, 0, 4);
    }
}
BENCHMARK(BM_AutoPlaceModules)->Unit(benchmark::kMillisecond);

void BM_RailDragOver(benchmark::State& state)
{
    std::vector<TModulePlaces> row(96);
    for (int p = 0; p < 96; p += 7)
        row[p].Used = true;
    int x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(RailDropTarget(row, x, 9, 3, 0));
        x = (x + 13) % 864;
    }
}
BENCHMARK(BM_RailDragOver)->Unit(benchmark::kMicrosecond);

void BM_DropOnTree(benchmark::State& state)
{
    TSymbolNaming naming;
    naming.VariableComponent = QStringLiteral("-");
    naming.GroupRefIDs = {QStringLiteral("MCB;;;;;Q")};
    naming.DefaultRefID = QStringLiteral("X");
    naming.SymbolNameText = [](const String&) { return std::optional<String>(String()); };
    naming.ArticleNameText = [](const String&) { return std::optional<String>("Q"); };
    for (auto _ : state) {
        state.PauseTiming();
        TPanelProject project;
        FillTree(project);
        state.ResumeTiming();
        const String name = MakeSymbolName(project, QStringLiteral("MCB.SYM"), "MCB", naming);
        int seed = 7;
        const int handle = NewItemHandle(project, [&] { return seed += 104729; });
        auto item = Module(handle, 2, name);
        project.Tree.AddChild(250, std::move(item));
        benchmark::DoNotOptimize(project.Tree.Count());
    }
}
BENCHMARK(BM_DropOnTree)->Unit(benchmark::kMillisecond);

} // namespace
