// "Generate project" of the panel designer in the program in process: a 20-panel project of
// 500 modules laid out on a generated project without lines and extra pages (target 2 s), and
// the page numbers and page times of a 1,000-page project made one (target 1 s). The first
// reports the calls the generation makes through the automation wrappers.

#include "BenchProgramInProcess.h"

#include "libraries/automation/abi/AllSafe.h"
#include "plugins/panel/core/PanelGeneration.h"
#include "plugins/panel/gui/TessaroPlugin.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QMap>

namespace {

using namespace kvn;
using namespace panel;

class TMapLookup final : public IModuleLookup {
public:
    QMap<QString, QMap<QString, QString>> Rows;
    String FieldValue(const String& key, const String& column, const String& def) override
    {
        const auto row = Rows.constFind(key);
        return row == Rows.constEnd() ? def : row->value(column, def);
    }
};

struct TGenerateBench : TProgramInProcessBench {
    QString Folder, Symbols;
    TMapLookup Lookup;
    TConfigOption Options;
    TPanelProject Project;

    TGenerateBench() : TProgramInProcessBench("bench_panel_generate")
    {
        Folder = Home.path() + u'/';
        Symbols = Folder + QStringLiteral("Symbols/");
        QDir().mkpath(Symbols);
        WriteSymbols();
        WriteTemplate();
        Options.Field(TFieldRole::Key) = Options.Field(TFieldRole::EAN) = "EAN";
        Options.Field(TFieldRole::MechType) = "MECH";
        Options.Field(TFieldRole::SymbolSize) = "SIZE";
        Options.Field(TFieldRole::PanelRows) = "ROWS";
        Options.Field(TFieldRole::Modules) = "MODULES";
        Options.Field(TFieldRole::Adjustment) = "ADJ";
        Options.SystemDataRailLayer = 3;
        Options.VariableComponent = "-";
        Options.PathToTemplate = Folder + "Template.PRO";
        Options.PathToSupplySymbol = Symbols + "SUPPLY.SYM";
        MakeProject();
    }
    KvnPtr<IKvnDocument> Active() const
    {
        return safe::IKvnApplication(Application).Get_ActiveDocument();
    }
    KvnPtr<IKvnDocument> NewDocument(const String& name) const
    {
        return safe::IKvnDocuments(safe::IKvnApplication(Application).Get_Documents())
            .Add(String(), name);
    }
    static void Close(const KvnPtr<IKvnDocument>& d)
    {
        safe::IKvnDocument(d).Set_Saved(true);
        safe::IKvnDocument(d).Close(false, String());
    }
    void WriteSymbols()
    {
        const auto scratch = NewDocument(QStringLiteral("scratch.PRO"));
        const safe::IKvnDrawing drawing(safe::IKvnDocument(scratch).Get_Drawing());
        const auto write = [&](const char* name, const std::vector<std::pair<int, int>>& box,
                               const std::vector<std::pair<int, int>>& pins) {
            const auto type =
                safe::IKvnLibTypes(drawing.Get_LibTypes()).Add(QString::fromLatin1(name));
            const safe::IKvnFigure figure(type.Query<IKvnFigure>());
            const auto line = safe::IKvnLines(figure.Get_Lines()).Add();
            for (const auto& [x, y] : box)
                safe::IKvnLine(line).AddPoint(x, y, 0);
            for (const auto& [x, y] : pins)
                safe::IKvnLibTypeConnections(figure.Get_Connections()).Add(x, y, 0);
            QVariant result;
            bool handled = false;
            safe::IKvnBase(type.Query<IKvnBase>())
                .ExecuteByName(QStringLiteral("SaveToFile"),
                               QVariantList{Symbols + QString::fromLatin1(name)}, result, handled);
        };
        write("KvnTsr_1M.SYM",
              {{0, -20000}, {18000, -20000}, {18000, 20000}, {0, 20000}, {0, -20000}},
              {{9000, 20000}, {9000, -20000}});
        write("SUPPLY.SYM", {{-3000, 0}, {3000, 0}, {3000, 10000}, {-3000, 10000}, {-3000, 0}},
              {{0, 0}});
        Close(scratch);
    }
    void WriteTemplate()
    {
        const auto doc = NewDocument(QStringLiteral("Template.PRO"));
        const safe::IKvnPages pages(
            safe::IKvnDrawing(safe::IKvnDocument(doc).Get_Drawing()).Get_Pages());
        while (pages.Get_Count() < 4)
            pages.Add(0, String());
        for (int i = 0; i < 4; ++i)
            safe::IKvnPage(pages.Get_Item(i)).Set_PageType(i == 1 || i == 2 ? 1 : 0);
        safe::IKvnDocument(doc).SaveAs(Folder + "Template.PRO");
        Close(doc);
    }
    // 20 generic panels of two rows of 13 modules; 500 modules, 20 feeders with 24 each.
    void MakeProject()
    {
        Project.Tree.Reset(QStringLiteral("power.bmp"));
        int handle = 1000, feeder = 0;
        std::vector<int> handles;
        for (int i = 0; i < 500; ++i) {
            TItemData::TArgs a;
            a.Handle = ++handle;
            a.Article = QStringLiteral("M%1").arg(i);
            a.SymbolName = QStringLiteral("Q%1").arg(i + 1);
            a.PhaseStr = QStringLiteral("3+N*123N**123N");
            a.PlaceStatus = TPlaceStatus::ps_Panel;
            const int node =
                Project.Tree.AddChild(i % 25 == 0 ? 0 : feeder, std::make_unique<TItemData>(a));
            if (i % 25 == 0)
                feeder = node;
            handles.push_back(handle);
            Lookup.Rows[a.Article] = {{"MECH", ""}, {"ADJ", ""}};
        }
        size_t next = 0;
        for (int p = 0; p < 20; ++p) {
            auto panel = std::make_unique<TMyPanel>();
            panel->FEan = QStringLiteral("P%1").arg(p);
            panel->FPanelNameInTab = QStringLiteral("Panel%1").arg(p + 1);
            panel->FNumberOfRows = 2;
            panel->FModulesPossibleOnEachRow = 13;
            panel->FModulePlaces.assign(2, std::vector<TModulePlaces>(26));
            panel->FPosition = {(p % 5) * 160, (p / 5) * 210};
            for (auto& row : panel->FModulePlaces)
                for (int c = 0; c + 1 < 26 && next < handles.size(); c += 2, ++next)
                    for (int k = 0; k < 2; ++k) {
                        TModulePlaces& m = row[size_t(c + k)];
                        m.Used = true;
                        m.FHandle = handles[next];
                        m.ModLength = 2;
                        m.Article = QStringLiteral("M%1").arg(next);
                    }
            Lookup.Rows[panel->FEan] = {
                {"MECH", "TSR_SYM"}, {"SIZE", "600X800X250"}, {"ROWS", "2"}, {"MODULES", "26"}};
            Project.Panels.push_back(std::move(panel));
        }
    }
    TGenerationEnv Env()
    {
        TGenerationEnv e;
        e.Project = &Project;
        e.Options = &Options;
        e.Lookup = &Lookup;
        e.App = Application;
        e.SymbolFolder = Symbols;
        e.ProjectTSRPName = QStringLiteral("UnTitled.TSRP");
        e.Text = [](int id) { return QStringLiteral("<%1>").arg(id); };
        e.ShowMessage = [](const String& text) { qWarning("%s", qPrintable(text)); };
        e.PanelPictures = [this] {
            std::vector<QRect> r;
            for (const auto& p : Project.Panels)
                r.emplace_back(p->FPosition.X, p->FPosition.Y, 150, 200);
            return r;
        };
        return e;
    }
};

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
