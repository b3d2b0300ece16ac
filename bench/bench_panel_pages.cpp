// The generated pages of the panel designer in the program in process: the CE labels of 50
// panels arranged over copies of their page (target 1 s), and the component-function list of
// 500 modules and 50 extras over copies of a ground-plane page; the check of 10,000 module
// records at every level with their symbols looked up by the program (target 1 s); the
// power-dissipation page of 500 rows (target 1 s).

#include "BenchProgramInProcess.h"

#include "libraries/automation/abi/AllSafe.h"
#include "plugins/panel/core/DatabaseCheck.h"
#include "plugins/panel/core/GeneratedPages.h"

#include <benchmark/benchmark.h>

namespace {

using namespace kvn;
using namespace panel;

// Times single steps of the page generation on small documents made through the automation
// interface, and the database check on records held in memory. TimePageStep carries the page
// benchmarks: each pass makes a document, builds a generation on the fixture's project, prepares
// it, times the step alone, counts the pages and closes the document. The record check needs no
// document and asks the program only to resolve symbol names. The module look-up here answers with
// the default it is given, so no database time enters the page figures.
struct TNoLookup final : IModuleLookup {
    String FieldValue(const String&, const String&, const String& def) override { return def; }
};

struct TPagesBench : TProgramInProcessBench {
    TConfigOption Options;
    TPanelProject Project;
    TNoLookup Lookup;

    TPagesBench() : TProgramInProcessBench("bench_panel_pages")
    {
        // Leaves the supply as item 0, under which the modules are added.
        Project.Tree.Reset(QStringLiteral("power.bmp"));
        for (int i = 0; i < 500; ++i) {
            TItemData::TArgs a;
            a.Handle = i + 1;
            // Every module hangs directly under item 0, so the tree is flat, and the returned
            // index is used to set the texts afterwards.
            const int node = Project.Tree.AddChild(0, std::make_unique<TItemData>(a));
            Project.Tree.Item(node).FSymbolName = QStringLiteral("-Q%1").arg(i + 1);
            Project.Tree.Item(node).FCompFunktionText =
                QStringLiteral("Outgoing circuit %1").arg(i);
        }
        // One loop makes the 50 extras and the 50 panels. The list of 550 rows is the 500 modules
        // and these extras; the labels are for the panels.
        for (int i = 0; i < 50; ++i) {
            TExtraLine line;
            line.Extra.ExtraSymbolName = QStringLiteral("-P%1").arg(i + 1);
            Project.Extras.push_back(line);
            auto panel = std::make_unique<TMyPanel>();
            // Each panel has its own article and type, E0 with Type 0 up to E49 with Type 49, so
            // no two labels carry the same data.
            panel->FEan = QStringLiteral("E%1").arg(i);
            panel->FManufactor = QStringLiteral("Maker");
            panel->FType = QStringLiteral("Type %1").arg(i);
            Project.Panels.push_back(std::move(panel));
        }
    }
    // A project of two A3 pages, a CE label 60000 x 40000 on the first.
    KvnPtr<IKvnDocument> Document() const
    {
        const auto doc = safe::IKvnDocuments(safe::IKvnApplication(Application).Get_Documents())
                             .Add(String(), QStringLiteral("pages.PRO"));
        const safe::IKvnDrawing drawing(safe::IKvnDocument(doc).Get_Drawing());
        const safe::IKvnPages pages(drawing.Get_Pages());
        // Adds only what is lacking, so the result is two pages whether a new document starts
        // empty or with a page.
        while (pages.Get_Count() < 2)
            pages.Add(0, String());
        const auto type = safe::IKvnLibTypes(drawing.Get_LibTypes()).Add(QStringLiteral("CE_B"));
        // The new library type is reached through its figure interface, which holds the lines and
        // datafields drawn below.
        const safe::IKvnFigure figure(type.Query<IKvnFigure>());
        const auto line = safe::IKvnLines(figure.Get_Lines()).Add();
        // The corners lie around the origin: from -30000 to 30000 is 60000 wide, from -20000 to
        // 20000 is 40000 high.
        for (const auto& [x, y] : std::vector<std::pair<int, int>>{
                 {-30000, -20000}, {30000, -20000}, {30000, 20000}, {-30000, 20000}})
            safe::IKvnLine(line).AddPoint(x, y, 0);
        for (const char* name : {"Manufactor", "PanelType", "IP"}) {
            const safe::IKvnDatafield field(
                safe::IKvnDatafields(figure.Get_Datafields()).Add(TKvnPoint3D{-25000, 0, 0}, "?"));
            // The field is created with the text "?" and gets its name afterwards; the three
            // fields share one position and differ only by name.
            field.Set_FieldName(QString::fromLatin1(name));
        }
        const auto symbol =
            safe::IKvnSymbols(safe::IKvnPage(pages.Get_Item(0)).Get_Symbols()).Add(type);
        // The origin is the middle of the label, so at 100000, 100000 it covers 70000 to 130000
        // across and 80000 to 120000 up.
        safe::IKvnSymbol(symbol).SetXYZ(100000, 100000, 0);
        return doc;
    }
    static void Close(const KvnPtr<IKvnDocument>& d)
    {
        // Marked as saved first, so that the close finds no changes left to be saved.
        safe::IKvnDocument(d).Set_Saved(true);
        safe::IKvnDocument(d).Close(false, String());
    }
    static int PageCount(const KvnPtr<IKvnDocument>& d)
    {
        return safe::IKvnPages(safe::IKvnDrawing(safe::IKvnDocument(d).Get_Drawing()).Get_Pages())
            .Get_Count();
    }
    // Carries pointers to the fixture's members and the application but no document, so the
    // document is made before the generation.
    TGenerationEnv Env()
    {
        TGenerationEnv e;
        e.Project = &Project;
        e.Options = &Options;
        e.Lookup = &Lookup;
        e.App = Application;
        e.Text = [](int id) { return QStringLiteral("<%1>").arg(id); };
        // Messages go to the log and not to a dialog, so a pass does not wait for an answer.
        e.ShowMessage = [](const String& text) { qWarning("%s", qPrintable(text)); };
        return e;
    }
};

// One generation step timed on a fresh copy of the document (the pages it ends with counted);
// APrepare sets the generation up outside the timing.
template <class FPrepare, class FStep>
void TimePageStep(benchmark::State& state, FPrepare&& APrepare, FStep&& AStep)
{
    TPagesBench& B = BenchFixture<TPagesBench>();
    int pages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A step adds pages to its document, so each pass starts from a new one; otherwise the
        // work would grow from pass to pass.
        const auto doc = B.Document();
        TPanelGeneration g(B.Env());
        // Called in every pass, so the preparation must be repeatable and may keep nothing from an
        // earlier document.
        APrepare(g, doc);
        state.ResumeTiming();
        AStep(g);
        state.PauseTiming();
        // Counted before the document is closed, and outside the timing like the closing itself.
        pages = TPagesBench::PageCount(doc);
        TPagesBench::Close(doc);
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
}

void BM_CELabelsFor50Panels(benchmark::State& state)
{
    // Nothing to prepare: the label symbol is already on the first page of the document.
    TimePageStep(
        state, [](TPanelGeneration&, const auto&) {},
        [](TPanelGeneration& g) { PlaceCELabels(g); });
}
BENCHMARK(BM_CELabelsFor50Panels)->Unit(benchmark::kMillisecond);

void BM_CompFuncListOf550Rows(benchmark::State& state)
{
    TimePageStep(
        state,
        [](TPanelGeneration& g, const auto& doc) {
            // Index and page must name the same page. Indices start at 0, so 1 is the second page,
            // which is why the document is made with two.
            g.GroundPlanePageIndex = 1;
            g.GroundPlanePage =
                safe::IKvnPages(
                    safe::IKvnDrawing(safe::IKvnDocument(doc).Get_Drawing()).Get_Pages())
                    .Get_Item(1);
        },
        [](TPanelGeneration& g) { DrawCompFuncList(g); });
}
BENCHMARK(BM_CompFuncListOf550Rows)->Unit(benchmark::kMillisecond);

void BM_DissipationPageOf500Rows(benchmark::State& state)
{
    TDissipationTable table;
    // The first row holds the seven column titles and each later row has seven cells to match, so
    // the table has 501 rows with 500 of data.
    table.Rows.push_back({"No.", "Type", "Description", "In", "Pv", "SF", "P"});
    for (int i = 0; i < 500; ++i)
        table.Rows.push_back({QString::number(i + 1), QStringLiteral("B16"),
                              QStringLiteral("Miniature circuit breaker %1").arg(i),
                              QStringLiteral("16"), QStringLiteral("2.1"), QStringLiteral("0.8"),
                              QStringLiteral("1.3")});
    table.Lines = QStringList{"a", "b", "c", "d", "e", "f"};
    // The table is captured by reference and built once, so its making is not timed; it lives
    // until the last pass is over.
    TimePageStep(
        state, [](TPanelGeneration&, const auto&) {},
        [&table](TPanelGeneration& g) { CreatePowerDissipationPage(g, table); });
}
BENCHMARK(BM_DissipationPageOf500Rows)->Unit(benchmark::kMillisecond);

void BM_CheckOf10000Records(benchmark::State& state)
{
    TPagesBench& B = BenchFixture<TPagesBench>();
    // Each role is mapped to a column of its own name, so no role is left without a field.
    for (int i = 0; i < FieldRoleCount; ++i)
        B.Options.Fields[i] = FieldRoleName(TFieldRole(i));
    // Every hundredth record below carries this text as its component function, which makes 100
    // panels among the 10,000 records.
    B.Options.DefinePanel = QStringLiteral("PANEL");
    B.Options.DefineExtras = QStringLiteral("EXTRA");
    std::vector<TCheckRecord> records(10000);
    // The records vary by index: keys repeat after 9000, so records 9000 to 9999 use E0 to E999
    // again; every seventh has 0 amps, the others the range 10-16; the symbol names run through
    // six variants.
    for (int i = 0; i < 10000; ++i) {
        TCheckRecord& r = records[size_t(i)];
        // A record is indexed by role, so the cast picks the cell belonging to that field.
        auto set = [&](TFieldRole role, const QString& v) { r[size_t(role)] = v; };
        set(TFieldRole::Key, QStringLiteral("E%1").arg(i % 9000));
        set(TFieldRole::Manufactor, QStringLiteral("Maker"));
        set(TFieldRole::CompFunction,
            i % 100 == 0 ? QStringLiteral("PANEL") : QStringLiteral("MCB"));
        set(TFieldRole::Amps, i % 7 == 0 ? QStringLiteral("0") : QStringLiteral("10-16"));
        set(TFieldRole::Modules, QStringLiteral("24"));
        set(TFieldRole::PanelRows, QStringLiteral("2"));
        set(TFieldRole::SymbolSize, QStringLiteral("100X400X200"));
        set(TFieldRole::Phases, QStringLiteral("3+N"));
        set(TFieldRole::MechType, QStringLiteral("KvnTsr_%1M").arg(i % 6));
        set(TFieldRole::Kelsing, QStringLiteral("SLD_%1§x").arg(i % 6));
        set(TFieldRole::Adjustment, QStringLiteral("0.5"));
    }
    // Fetched once before the loop, so the timing holds the name look-ups and not the way to the
    // alias object.
    const auto aliases =
        safe::IKvnApplicationPreferences(safe::IKvnApplication(B.Application).Get_Preferences())
            .Get_SymbolFolderAliases();
    TDatabaseCheckSetup setup;
    setup.Options = &B.Options;
    setup.Checked = {true, true, true};
    setup.Separator = QStringLiteral(",");
    setup.Text = [](int id) { return QStringLiteral("<%1>").arg(id); };
    // Every name to be resolved is a call into the program, which makes this part of the measured
    // time.
    setup.ResolveSymbol = [&aliases](const String& name) {
        return safe::IKvnSymbolFolderAliases(aliases).GetFullFileName(name, {});
    };
    // Every file counts as present, so this question costs no disk access and adds no finding
    // about a missing file.
    setup.FileExists = [](const String&) { return true; };
    int found = 0;
    for (auto _ : state) {
        // A new check for each pass starts without findings, so the count is that of one run over
        // all records.
        TDatabaseCheck check(setup);
        for (const TCheckRecord& r : records)
            check.CheckRecord(r);
        found = int(check.Findings().size());
    }
    state.counters["findings"] = found;
}
BENCHMARK(BM_CheckOf10000Records)->Unit(benchmark::kMillisecond);

} // namespace
