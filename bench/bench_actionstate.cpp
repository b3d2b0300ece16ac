// The menu and action state of the main window on a large project: the idle update pass over
// every action, the three menu hooks after a selection change, and the pop-up menu.

#include "BenchMainForm.h"
#include "BenchSupport.h"

#include "commandcontrol/CmdCtrl.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ProjectGenerator.h"
#include "docwindow/DocWindow.h"
#include "docwindow/SelectionFacts.h"
#include "mainwindow/MainForm.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>

namespace {

// A project of 500 pages whose current page holds 10,000 objects, shown in a main window, with a
// selection of 1,000 symbols.
struct TActionStateFixture {
    QTemporaryDir Home;
    std::unique_ptr<TMainForm> Form;
    TDocWindow* Doc = nullptr;
    TActionStateFixture()
    {
        Form = MakeBenchMainForm("bench_actionstate", Home);
        Doc = Form->NewDocWindow();
        // Each of the 500 pages gets 4 + 4 + 2 = 10 objects; the Big shape below adds 4000 + 4000
        // + 2000 = 10,000 to the first page.
        TGeneratedProjectShape Shape;
        Shape.Pages = 500;
        Shape.SymbolsPerPage = 4;
        Shape.WiresPerPage = 4;
        Shape.TextsPerPage = 2;
        std::unique_ptr<TDrawing> Drawing = MakeGeneratedProject(Shape);
        TGeneratedProjectShape Big;
        Big.SymbolsPerPage = 4000;
        Big.WiresPerPage = 4000;
        Big.TextsPerPage = 2000;
        Big.Columns = 100;
        Big.Pitch = 4000;
        FillGeneratedPage(*Drawing, *Drawing->Pages()->Page(0), Big);
        Doc->SetDrawing(std::move(Drawing));
        Doc->SetCurPage(Doc->Drawing()->Pages()->Page(0));
        Doc->SetCurCommand(c_Symbol);
        // The facts are supplied ready-made, so the hooks see 1,000 selected symbols although none
        // are selected on the page. Collecting such facts from a real selection is therefore not
        // part of the timings.
        SetSelectionFactsProvider([](const TDocWindow&, TSelectionFacts& F) {
            F.SelectState = true;
            F.ObjectCmd = c_Symbol;
            F.AnyObjectSelected = true;
            F.MultiSelect = true;
            F.SymbolCount = 1000;
            F.HasSymbol = true;
        });
        // popup() returns at once, where exec() would wait for a user. Hiding the menu straight
        // away lets the next iteration start without an open one.
        SetPopupMenuRunner([](QMenu* AMenu, const QPoint& APos) {
            AMenu->popup(APos);
            AMenu->hide();
        });
        // The hooks are taken out first, then the form goes, and the command control is freed
        // last, after the window that was built with it.
        AtBenchEnd([this] {
            SetPopupMenuRunner({});
            SetSelectionFactsProvider({});
            Form.reset();
            FreeCmdCtrl();
        });
    }
};

TActionStateFixture& Fixture()
{
    // Built on first use and shared by the benchmarks here. It is never deleted, so no destructor
    // runs during static destruction; the AtBenchEnd callback does the clean-up instead.
    static TActionStateFixture* F = new TActionStateFixture;
    return *F;
}

void BM_UpdatePass(benchmark::State& State)
{
    TActionStateFixture& F = Fixture();
    for (auto _ : State)
        F.Form->UpdateActions();
}
BENCHMARK(BM_UpdatePass)->Unit(benchmark::kMicrosecond);

void BM_MenuHooksAfterSelection(benchmark::State& State)
{
    TActionStateFixture& F = Fixture();
    // Nothing changes between iterations, so each pass runs the three hooks on the same facts.
    for (auto _ : State) {
        F.Form->EditMenuHook(*F.Doc, 0xC005);
        F.Form->MenusHook(*F.Doc);
        F.Form->ViewMenuHook(*F.Doc);
    }
}
BENCHMARK(BM_MenuHooksAfterSelection)->Unit(benchmark::kMicrosecond);

void BM_PopupMenu(benchmark::State& State)
{
    TActionStateFixture& F = Fixture();
    for (auto _ : State)
        F.Doc->StandardPopup(QPoint(100, 100), Qt::NoModifier);
}
BENCHMARK(BM_PopupMenu)->Unit(benchmark::kMicrosecond);

} // namespace
