// The project options' Apply on a generated 1,000-page project of 50,000 symbols with 40
// function and 40 location options: in process through the object model's wrappers (every page
// read, symbols shown and hidden by their tags), and the tag rules alone over a drawing held in
// memory of the same size with 2,000 branch symbols and 500 reference frames. The overview of
// 500 options drawn into a project of the main window, and its layout alone.

#include "BenchMainForm.h"
#include "BenchSupport.h"

#include "automation/AutomationServices.h"
#include "automation/model/OleDrawing.h"
#include "automation/oldapp/OldAppState.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ProjectGenerator.h"
#include "libraries/automation/abi/AllSafe.h"
#include "model/SymbolTexts.h"
#include "plugins/projectoptions/core/OptionApply.h"
#include "plugins/projectoptions/core/OptionOverview.h"
#include "plugins/projectoptions/gui/HarbekHost.h"
#include "symbols/NameText.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>

#include <memory>
#include <unordered_map>

using namespace kvn;
using namespace projectoptions;

namespace {

constexpr int Pages = 1000;
constexpr int SymbolsPerPage = 50;
constexpr int OptionCount = 40;

// The functions take turns from symbol to symbol, starting again after OptionCount: n = 85 gives
// =F5.
String FunctionOf(int n)
{
    return QStringLiteral("=F%1").arg(n % OptionCount);
}
// The location changes only after a full round of functions: n = 0 to 39 give +L0 and n = 85 gives
// +L2. Together with FunctionOf, all 1,600 pairs occur before one repeats.
String LocationOf(int n)
{
    return QStringLiteral("+L%1").arg((n / OptionCount) % OptionCount);
}

void MakeOptions(TOptionList& functions, TOptionList& locations)
{
    for (int i = 0; i < OptionCount; ++i) {
        functions.Add(FunctionOf(i), QString(), true);
        // The number is used directly here, since LocationOf(i) would return +L0 for every i below
        // 40 and the list would hold one name 40 times.
        locations.Add(QStringLiteral("+L%1").arg(i), QString(), true);
    }
}

// The wrapper is made from a plain pointer to the drawing. Declared after it, the wrapper's
// reference is released first.
struct THostProject {
    std::unique_ptr<TDrawing> Drawing;
    KvnPtr<IKvnDrawing> Wrapper;
    THostProject()
    {
        TGeneratedProjectShape shape;
        shape.Pages = Pages;
        shape.SymbolsPerPage = SymbolsPerPage;
        shape.WiresPerPage = SymbolsPerPage;
        shape.TextsPerPage = 0;
        Drawing = MakeGeneratedProject(shape);
        Wrapper = TKvnDrawing::GetOleWrapper(Drawing.get(), nullptr, AutomationApplication());
        // Every symbol's name carries one function and one location designation.
        int n = 0;
        for (int p = 0; p < Pages; ++p) {
            TDocPage* page = Drawing->Pages()->Page(p);
            // n is not reset per page, so the -K numbers are unique in the project and the
            // function and location pairs run on across page borders.
            for (int s = 0; s < page->Symbols()->Count(); ++s, ++n) {
                TGdrSymbol* symbol = page->Symbols()->Symbol(s);
                // The cast gives null when a symbol's name text is of another kind or absent. Such
                // a symbol keeps its name but still uses up a number.
                auto* name = dynamic_cast<TNameText*>(symbol->SymbolTexts()->NameText());
                if (name)
                    name->SetStringFullName(FunctionOf(n) + LocationOf(n) +
                                                QStringLiteral("-K%1").arg(n),
                                            Drawing->ReferenceIDs());
            }
        }
    }
};

// The host's drawing without a document window: its cross-references are brought up to date
// directly, everything else goes through the wrappers.
class TWindowlessDrawing final : public IOptionDrawing {
public:
    explicit TWindowlessDrawing(THostProject& project) : FProject(project), FHost(project.Wrapper)
    {}
    int PageCount() override { return FHost.PageCount(); }
    TOptionPage Page(int index) override { return FHost.Page(index); }
    bool SymbolVisible(THandle symbol) override { return FHost.SymbolVisible(symbol); }
    bool LineVisible(THandle line) override { return FHost.LineVisible(line); }
    void SetVisibleByTagData(THandle symbol, bool visible) override
    {
        FHost.SetVisibleByTagData(symbol, visible);
    }
    void SetSymbolVisible(THandle symbol, bool visible) override
    {
        FHost.SetSymbolVisible(symbol, visible);
    }
    void SetLineVisible(THandle line, bool visible) override
    {
        FHost.SetLineVisible(line, visible);
    }
    // The only call that bypasses FHost: it goes to the drawing itself, so no document window has
    // to exist.
    void UpdateReference() override
    {
        FProject.Drawing->UpdateReference(nullptr, true, FProject.Drawing.get(), 0, nullptr);
    }

private:
    // Only a reference is held, so the project must outlive this adapter. In the benchmark it
    // comes from the fixture while the adapter is local.
    THostProject& FProject;
    TKvnOptionDrawing FHost;
};

void BM_ApplyOnTheProgramsDrawing(benchmark::State& state)
{
    THostProject& project = BenchFixture<THostProject>();
    TOptionList functions, locations;
    MakeOptions(functions, locations);
    bool hide = true;
    for (auto _ : state) {
        // Each run changes half the function options, so symbols and wires really change.
        for (int i = 0; i < OptionCount; i += 2)
            functions.Items[i].Checked = !hide;
        // The first run clears options 0, 2, 4 and so on, the second checks them again. Without
        // the change of direction, later runs would find everything already as wanted and measure
        // almost nothing.
        hide = !hide;
        TWindowlessDrawing drawing(project);
        ApplyOptionTags(drawing, functions, locations);
    }
    // A check on the setup after the timing: it counts the symbols on the first page that come
    // back through the wrappers with both designations. A 0 here would mean that the names did not
    // arrive and the rules had nothing to work on.
    TWindowlessDrawing check(project);
    const TOptionPage first = check.Page(0);
    state.counters["tagged"] = double(
        std::count_if(first.Symbols.begin(), first.Symbols.end(), [](const TOptionSymbol& s) {
            return !s.Function.isEmpty() && !s.Location.isEmpty();
        }));
    state.counters["symbols"] = double(Pages * SymbolsPerPage);
}
// Real time is used, so waiting counts as well as the processor time of this thread.
BENCHMARK(BM_ApplyOnTheProgramsDrawing)->Unit(benchmark::kMillisecond)->UseRealTime();

// A drawing held in memory: per page 50 symbols (2 of them branches, on two wire ends) and 50
// wires, every second page a frame around its first branch.
class TMemoryDrawing final : public IOptionDrawing {
public:
    TMemoryDrawing()
    {
        // Symbols, wires and frames draw from one series of handles. That lets a single visibility
        // map serve all three without two of them sharing a key.
        THandle next = 1;
        int n = 0;
        for (int p = 0; p < Pages; ++p) {
            TOptionPage page;
            for (int s = 0; s < SymbolsPerPage; ++s, ++n) {
                TOptionSymbol symbol;
                symbol.Handle = next++;
                const std::int64_t x = 20000 + 10000 * s;
                symbol.Position = {x, 50000, 0};
                symbol.Connections = {{x, 45000, 0}, {x, 55000, 0}};
                // The first two symbols of a page are branches and get no designation of their
                // own. They still advance n, so the designations of the others skip those numbers.
                if (s < 2)
                    symbol.SymbolType = SymbolTypeBranch;
                else {
                    symbol.Function = FunctionOf(n);
                    symbol.Location = LocationOf(n);
                }
                page.Symbols.push_back(symbol);
                TOptionLine wire;
                wire.Handle = next++;
                // The wire starts at the symbol's second pin (x, 55000), so the two touch at
                // exactly the same coordinates.
                wire.Points = {{x, 55000, 0}, {x, 95000, 0}};
                page.Lines.push_back(wire);
            }
            if (p % 2 == 0) {
                TOptionLine frame;
                frame.Handle = next++;
                frame.IsFrame = true;
                // p is even here, so the frames carry only even function numbers (p = 42 gives
                // =F2). Those are the options the benchmark switches, so every frame is affected
                // in each run.
                frame.Function = FunctionOf(p);
                // The rectangle spans X 10,000 to 25,000 and Y 40,000 to 60,000. It encloses the
                // page's first symbol at 20,000 and leaves out the second at 30,000.
                frame.Points = {
                    {10000, 40000, 0}, {25000, 40000, 0}, {25000, 60000, 0}, {10000, 60000, 0}};
                page.Lines.push_back(frame);
            }
            FPages.push_back(std::move(page));
        }
        // Every symbol, wire and frame is entered as visible. This also fills the map in advance,
        // so the timed calls find their keys instead of adding them.
        for (const TOptionPage& page : FPages) {
            for (const TOptionSymbol& s : page.Symbols)
                FVisible[s.Handle] = true;
            for (const TOptionLine& l : page.Lines)
                FVisible[l.Handle] = true;
        }
    }
    int PageCount() override { return int(FPages.size()); }
    // Returns a copy, so the caller can't alter the stored page. Changes in visibility go only to
    // FVisible, and the copying is part of the measured time.
    TOptionPage Page(int index) override { return FPages[index]; }
    bool SymbolVisible(THandle symbol) override { return FVisible[symbol]; }
    bool LineVisible(THandle line) override { return FVisible[line]; }
    void SetVisibleByTagData(THandle symbol, bool visible) override { FVisible[symbol] = visible; }
    void SetSymbolVisible(THandle symbol, bool visible) override { FVisible[symbol] = visible; }
    void SetLineVisible(THandle line, bool visible) override { FVisible[line] = visible; }
    // Nothing to do: there are no cross-references in memory, which leaves the tag rules as the
    // measured work.
    void UpdateReference() override {}

private:
    std::vector<TOptionPage> FPages;
    std::unordered_map<THandle, bool> FVisible;
};

void BM_TagRulesWithBranchesAndFrames(benchmark::State& state)
{
    // The drawing keeps its visibility from run to run, so each run starts from the state that the
    // one before left behind.
    TMemoryDrawing& drawing = BenchFixture<TMemoryDrawing>();
    TOptionList functions, locations;
    MakeOptions(functions, locations);
    bool hide = true;
    for (auto _ : state) {
        for (int i = 0; i < OptionCount; i += 2)
            functions.Items[i].Checked = !hide;
        hide = !hide;
        ApplyOptionTags(drawing, functions, locations);
    }
    // Worked out from the constants and not counted: two branches on each of 1,000 pages, and a
    // frame on every second page. Change these if the constructor's pattern changes.
    state.counters["branches"] = double(Pages * 2);
    state.counters["frames"] = double(Pages / 2);
}
BENCHMARK(BM_TagRulesWithBranchesAndFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

TOverviewSettings OverviewSettings()
{
    TOverviewSettings s;
    s.PageTitle = QStringLiteral("Options");
    s.ActiveText = QStringLiteral("Active");
    s.FunctionText = QStringLiteral("Function");
    s.LocationText = QStringLiteral("Location");
    s.DescriptionText = QStringLiteral("Description");
    return s;
}

// 250 functions and 250 locations make the 500 options. Every third function (0, 3, 6 and so on)
// and every even location is passed as unchecked, so the overview has both states to show.
void MakeOverviewOptions(TOptionList& functions, TOptionList& locations)
{
    for (int i = 0; i < 250; ++i) {
        functions.Add(QStringLiteral("=F%1").arg(i), QStringLiteral("Function %1").arg(i), i % 3);
        locations.Add(QStringLiteral("+L%1").arg(i), QStringLiteral("Location %1").arg(i), i % 2);
    }
}

struct TOverviewProject {
    QTemporaryDir Home;
    std::unique_ptr<TMainForm> Form;
    KvnPtr<IKvnApplication> Application;
    TOverviewProject()
    {
        Form = MakeBenchMainForm("bench_projectoptions", Home);
        Form->show();
        QCoreApplication::processEvents();
        Application = AutomationApplication();
        // The benchmark draws into the active document, so a project has to be there before the
        // first run.
        safe::IApp(Application.Query<IApp>())
            .CreateProject(QStringLiteral("Options"), Home.filePath(QStringLiteral("O.PRO")));
    }
    ~TOverviewProject()
    {
        // The teardown goes from the users to what they use: first this object's own reference,
        // then the shared automation application and the old application state, and then the form.
        Application = {};
        ReleaseAutomationApplication();
        oldapp::FreeOldAppState();
        Form.reset();
        FreeCmdCtrl();
    }
};

// Each run removes the table of the run before and draws it again on the same pages.
void BM_OverviewOf500OptionsInTheProgram(benchmark::State& state)
{
    TOverviewProject& project = BenchFixture<TOverviewProject>();
    TOptionList functions, locations;
    MakeOverviewOptions(functions, locations);
    const TOverviewSettings settings = OverviewSettings();
    for (auto _ : state)
        InsertOverviewInHost(project.Application, functions, locations, settings, {}, 0);
    // Read after the last run by going from the application through the active document and its
    // drawing to the pages. As each run reuses its pages, the number does not grow with the
    // iterations.
    state.counters["pages"] = double(
        safe::IKvnPages(
            safe::IKvnDrawing(
                safe::IKvnDocument(safe::IKvnApplication(project.Application).Get_ActiveDocument())
                    .Get_Drawing())
                .Get_Pages())
            .Get_Count());
}
BENCHMARK(BM_OverviewOf500OptionsInTheProgram)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OverviewLayoutOf500Options(benchmark::State& state)
{
    TOptionList functions, locations;
    MakeOverviewOptions(functions, locations);
    const TOverviewSettings settings = OverviewSettings();
    for (auto _ : state) {
        // The bands and the page number start anew in each run, so every run lays out the same
        // overview from page 1.
        std::vector<TOverviewBand> bands{OverviewBand(1, 0, 0, 200000, 287000, 5600)};
        int page = 1;
        // Text width is taken as 1,500 per character, so "Function 10" with 11 characters measures
        // 16,500. This needs no font or drawing and gives the same layout everywhere.
        const auto sheets = LayoutOverview(
            functions, locations, settings, bands,
            [](const String& text, int, int) { return std::int64_t(text.size()) * 1500; },
            [&] {
                // The callback supplies a further page of the same size whenever it is asked,
                // numbered 2, 3 and so on. It never returns an empty value, so the layout can't
                // run out of room.
                return std::optional<TOverviewBand>(
                    OverviewBand(++page, 0, 0, 200000, 287000, 5600));
            });
        benchmark::DoNotOptimize(sheets.size());
    }
}
BENCHMARK(BM_OverviewLayoutOf500Options)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
