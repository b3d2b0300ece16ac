// The object speed bars: activating a window whose links hold a 1,000-symbol selection and
// filling the bars, one read-back of a speed box, the status bar's update on a mouse move and
// the line-style table.

#include "BenchMainForm.h"
#include "BenchSupport.h"

#include "commandcontrol/CmdCtrl.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ProjectGenerator.h"
#include "docwindow/DocWindow.h"
#include "links/LineLink.h"
#include "links/SymbolLink.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/bars/SpeedBars.h"
#include "mainwindow/bars/StatusLine.h"
#include "symbols/SymbolList.h"

#include <benchmark/benchmark.h>

#include <QLabel>
#include <QTemporaryDir>

namespace {

struct TSpeedBarsFixture {
    QTemporaryDir Home;
    std::unique_ptr<TMainForm> Form;
    // Not owned here: the window comes from Form and must not be used once Form is reset.
    TDocWindow* Doc = nullptr;
    TSpeedBarsFixture()
    {
        Form = MakeBenchMainForm("bench_speedbars", Home);
        Doc = Form->NewDocWindow();
        TGeneratedProjectShape Shape;
        Shape.Pages = 2;
        Shape.SymbolsPerPage = 1000;
        Shape.WiresPerPage = 1000;
        Shape.TextsPerPage = 100;
        Shape.Columns = 40;
        Shape.Pitch = 4000;
        // The order matters: the page is taken from the drawing just set, and the link gathers its
        // symbols from the window's current page.
        Doc->SetDrawing(MakeGeneratedProject(Shape));
        Doc->SetCurPage(Doc->Drawing()->Pages()->Page(0));
        Doc->SetCurCommand(c_Symbol);
        // The page's 1,000 symbols gathered into the window's link, as a selection of them does.
        Doc->SymbolLink()->GetSymbols(Doc->CurPage()->Symbols());
        // The form is destroyed before the command control is freed, at the end of the benchmarks
        // rather than at program exit. Capturing this is possible because the fixture is never
        // deleted.
        AtBenchEnd([this] {
            Form.reset();
            FreeCmdCtrl();
        });
    }
};

TSpeedBarsFixture& Fixture()
{
    // Built on the first call and shared by the benchmarks below, so the costly window and project
    // are made once. Only the pointer is static: no destructor runs at exit, when Qt's application
    // object may already be gone.
    static TSpeedBarsFixture* F = new TSpeedBarsFixture;
    return *F;
}

void BM_ActivateAndFillTheBars(benchmark::State& State)
{
    TSpeedBarsFixture& F = Fixture();
    TSpeedBars* Bars = F.Form->Bars();
    for (auto _ : State) {
        // The hook is called in every pass, so the time covers the activation together with
        // filling the bars.
        F.Form->SpeedBarsHook(*F.Doc);
        Bars->SetSymbolSpeedBarData(*F.Doc->SymbolLink(), true, 1.0, true);
        Bars->SetLineSpeedBarData(*F.Doc->LineLink(), true);
        Bars->TextBar(*F.Doc);
        Bars->ArcBar(*F.Doc);
    }
}
BENCHMARK(BM_ActivateAndFillTheBars)->Unit(benchmark::kMicrosecond);

void BM_SpeedBoxReadBack(benchmark::State& State)
{
    TSpeedBarsFixture& F = Fixture();
    TSpeedBars* Bars = F.Form->Bars();
    for (auto _ : State)
        Bars->GetSymbolSpeedBarData(*F.Doc->SymbolLink(), 1.0);
}
BENCHMARK(BM_SpeedBoxReadBack)->Unit(benchmark::kMicrosecond);

void BM_StatusBarOnMouseMove(benchmark::State& State)
{
    TSpeedBarsFixture& F = Fixture();
    QLabel* Coordinates = F.Form->StatusLine()->Panel(0);
    int X = 0;
    for (auto _ : State) {
        // X advances by 250 and returns to 0 after 1,680 passes. The two decimals show each step
        // (0.25, 0.50), so the label gets a different text every time; setting the same text again
        // would skip most of the work. No events are processed in the loop, so painting is not
        // included.
        X = (X + 250) % 420000;
        Coordinates->setText(QStringLiteral("x=%1 y=%2").arg(X / 1000.0, 0, 'f', 2).arg(148.5));
    }
}
BENCHMARK(BM_StatusBarOnMouseMove)->Unit(benchmark::kMicrosecond);

void BM_InitLineStyleSelect(benchmark::State& State)
{
    TSpeedBarsFixture& F = Fixture();
    for (auto _ : State)
        F.Form->Bars()->InitLineStyleSelect();
}
BENCHMARK(BM_InitLineStyleSelect)->Unit(benchmark::kMillisecond);

} // namespace
