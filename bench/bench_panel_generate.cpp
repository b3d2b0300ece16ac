// "Generate project" of the panel designer in the program in process: a 20-panel project of
// 500 modules laid out on a generated project without lines and extra pages (target 2 s), and
// the page numbers and page times of a 1,000-page project made one (target 1 s). The first
// reports the calls the generation makes through the automation wrappers.

#include "PanelBenchProject.h"

#include "BenchSupport.h"

#include "plugins/panel/core/GeneratedPages.h"
#include "plugins/panel/core/ProjectData.h"
#include "plugins/panel/core/SingleLineDiagram.h"
#include "plugins/panel/gui/TessaroPlugin.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

using namespace kvn;
using namespace panel;
using panelbench::TGenerateBench;

void BM_Generate20PanelsOf500Modules(benchmark::State& state)
{
    TGenerateBench& B = BenchFixture<TGenerateBench>();
    int symbols = 0;
    std::uint64_t calls = 0;
    for (auto _ : state) {
        TPanelGeneration g(B.Env());
        const std::uint64_t before = KvnCallCount().load();
        if (!g.ButtonToAutomationClick({true, false, false, false, false}))
            state.SkipWithError("the generation ended early");
        calls = KvnCallCount().load() - before;
        state.PauseTiming();
        const KvnPtr<IKvnDocument> made = B.Active();
        const auto page =
            safe::IKvnPages(safe::IKvnDrawing(safe::IKvnDocument(made).Get_Drawing()).Get_Pages())
                .Get_Item(g.LayoutPageIndex);
        symbols = safe::IKvnSymbols(safe::IKvnPage(page).Get_Symbols()).Get_Count();
        TGenerateBench::Close(made);
        state.ResumeTiming();
    }
    // 20 panels, 500 modules and the supply.
    state.counters["symbols"] = symbols;
    state.counters["automation_calls"] = double(calls);
    if (symbols != 521)
        state.SkipWithError("not every symbol reached the layout page");
}
BENCHMARK(BM_Generate20PanelsOf500Modules)->Unit(benchmark::kMillisecond);

// The same project with every option: connection lines, the component-function list, the
// single-line diagram drawn by the program folder's library, a heat table of every module, the
// project data and the CE label step; the single-line step is also reported alone.
void BM_Generate20PanelsEveryOption(benchmark::State& state)
{
    TGenerateBench& B = BenchFixture<TGenerateBench>();
    B.Options.InsertProjectData = true;
    // Every module a node of the diagram, drawn with the breaker symbol.
    B.Options.Field(TFieldRole::Kelsing) = "SLD";
    for (int i = 1; i < B.Project.Tree.Count(); ++i) {
        TItemData& item = B.Project.Tree.Item(i);
        item.FDescription = "Breaker###" + item.FArticle;
        B.Lookup.Rows[item.FArticle]["SLD"] =
            QStringLiteral(MRL_SOURCE_DIR "/data/Symbols/SLD_QF.SYM");
    }
    TDissipationTable heat;
    heat.Rows.push_back({"", "Type", "Description", "In", "P"});
    for (int i = 0; i < B.Project.Tree.Count(); ++i)
        heat.Rows.push_back({QString::number(i), "B16", "Breaker", "16", "2.5"});
    heat.Lines = QStringList{"a", "b", "c", "d", "e", "f"};
    double sldMs = 0;
    int pages = 0;
    for (auto _ : state) {
        TGenerationEnv env = B.Env();
        InstallGeneratedPageSteps(env, [&B] {
            TProjectDataInput in;
            return BuildProjectDataList(
                B.Project, B.Options, B.Lookup, in,
                [](int id) { return QStringLiteral("<%1>").arg(id); }, nullptr);
        });
        InstallSingleLineStep(env, BenchProgramDir() + "Kelsing.so", "SLDDummy");
        const auto sld = env.GenerateSLD;
        env.GenerateSLD = [&sldMs, sld](TPanelGeneration& g, int mode) {
            QElapsedTimer t;
            t.start();
            const bool inserted = sld(g, mode);
            sldMs = double(t.nsecsElapsed()) / 1e6;
            return inserted;
        };
        env.CreatePowerDissipationPage = [&heat](TPanelGeneration& g) {
            CreatePowerDissipationPage(g, heat);
        };
        TPanelGeneration g(env);
        if (!g.ButtonToAutomationClick({true, true, true, true, true}))
            state.SkipWithError("the generation ended early");
        state.PauseTiming();
        const KvnPtr<IKvnDocument> made = B.Active();
        pages =
            safe::IKvnPages(safe::IKvnDrawing(safe::IKvnDocument(made).Get_Drawing()).Get_Pages())
                .Get_Count();
        TGenerateBench::Close(made);
        state.ResumeTiming();
    }
    B.Options.InsertProjectData = false;
    state.counters["pages"] = pages;
    state.counters["sld_ms"] = sldMs;
}
BENCHMARK(BM_Generate20PanelsEveryOption)->Unit(benchmark::kMillisecond);

void BM_RenumberAndAlignTimesOf1000Pages(benchmark::State& state)
{
    TGenerateBench& B = BenchFixture<TGenerateBench>();
    const KvnPtr<IKvnDocument> doc = B.NewDocument(QStringLiteral("big.PRO"));
    const safe::IKvnPages pages(
        safe::IKvnDrawing(safe::IKvnDocument(doc).Get_Drawing()).Get_Pages());
    while (pages.Get_Count() < 1000)
        pages.Add(0, String());
    TAutomationTessaroHost host(B.Application, B.Folder, B.Folder);
    TPanelGeneration g(B.Env());
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 1000; ++i)
            safe::IKvnPage(pages.Get_Item(i))
                .Set_PageNumber(QString::number(i % 7 == 0 ? 1 : 3 * i));
        state.ResumeTiming();
        g.RenumberPages();
        host.AlignPageTimes();
    }
    if (safe::IKvnPage(pages.Get_Item(999)).Get_PageNumber() != QStringLiteral("1000"))
        state.SkipWithError("the pages were not renumbered");
    TGenerateBench::Close(doc);
}
BENCHMARK(BM_RenumberAndAlignTimesOf1000Pages)->Unit(benchmark::kMillisecond);

} // namespace
