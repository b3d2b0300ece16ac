// The translation grid over 100,000 texts with two target languages: sorting by a target column
// and joining equal texts in its table, and 10,000 rows of texts printed to PDF by the string-grid
// printer; the grid's frame shown, repainted and scrolled a page down.

#include "BenchSupport.h"

#include "platform/print/StringGridPrinter.h"
#include "plugins/translation/gui/TranslationGrid.h"
#include "plugins/translation/gui/TranslationGridModel.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPrinter>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>

using namespace translation;

namespace {

// Measures the translation table at three levels over generated texts. The sorting and joining
// runs each build a bare table model on the fixture's texts, so no painting is involved. The frame
// runs put a real grid window over those same texts, either new in each round or shown once and
// then repainted and scrolled. Printing uses a string grid of its own and writes a PDF. Models and
// grids receive the texts by pointer, so the fixture must outlive them.
constexpr int Texts = 100000;

struct TGridBench {
    TGridBench()
    {
        // Qt needs a QApplication before a QWidget is made. BM_GridFirstShow fetches this fixture
        // before it constructs its grid and so depends on this call.
        BenchApplication("bench_translation_grid");
        for (int I = 0; I < Texts; ++I) {
            TProjectText* Text = All.Add();
            // Every third value repeats, so rows join.
            const String Value = I % 3 ? QStringLiteral("Motor starter %1").arg(I)
                                       : QStringLiteral("Motor protection %1").arg(I % 977);
            // I = 4 gives "Motor starter 4", which occurs once. Multiples of 3 take I % 977, so I
            // = 0 and I = 2931 both give "Motor protection 0". That makes 66,666 single values
            // plus 977 shared ones.
            Text->SetValue(Value, true);
            Text->Translations().SetItem(1033, Value + QStringLiteral(" (en)"), true);
            // Unlike the English text, the German one never repeats: it counts down from "100000
            // (de)" at I = 0 to "1 (de)" at the last text.
            Text->Translations().SetItem(1031, QStringLiteral("%1 (de)").arg(Texts - I), true);
        }
        Languages.Assign({1033, 1031});
    }
    TProjectTexts All;
    TLangIDList Languages;
};

// ---- Sorting by a target column (target: 300 ms) ----------------------------------------------

void BM_SortByTargetColumn(benchmark::State& state)
{
    auto& B = BenchFixture<TGridBench>();
    TTranslationGridModel Model;
    Model.Init(1030, B.Languages, &B.All);
    // The column is looked up by language, so the run does not depend on how the model orders its
    // columns.
    const int Column = Model.LanguageToColumn(1031);
    for (auto _ : state) {
        Model.SortByColumn(Column);
        benchmark::DoNotOptimize(Model.GetCellText(Column, 1, TCellPurpose::cpDisplay));
    }
    state.counters["rows"] = Model.rowCount() - 1;
}
BENCHMARK(BM_SortByTargetColumn)->Unit(benchmark::kMillisecond);

// ---- Joining equal texts on (target: 400 ms) --------------------------------------------------

void BM_JoiningOn(benchmark::State& state)
{
    auto& B = BenchFixture<TGridBench>();
    TTranslationGridModel Model;
    Model.Init(1030, B.Languages, &B.All);
    for (auto _ : state) {
        state.PauseTiming();
        // Joining is switched off outside the measured time, so a round starts from separate rows.
        // Without this, later rounds would ask for a state the model already has.
        Model.SetJoinDublets(false);
        state.ResumeTiming();
        Model.SetJoinDublets(true);
        benchmark::DoNotOptimize(Model.rowCount());
    }
    // The last call in the loop switched joining on, so this counts the joined rows, fewer than
    // the texts if any were joined.
    state.counters["rows"] = Model.rowCount() - 1;
}
BENCHMARK(BM_JoiningOn)->Unit(benchmark::kMillisecond);

// ---- The frame: first show (300 ms), repainting the viewport (16 ms), a page down (16 ms) -----

void BM_GridFirstShow(benchmark::State& state)
{
    auto& B = BenchFixture<TGridBench>();
    for (auto _ : state) {
        // Built inside the loop, so construction, filling, layout and first painting count
        // together. The destructor runs after the timing has resumed and counts too.
        TCustomTranslationGrid Grid;
        Grid.resize(1200, 800);
        Grid.Init(1030, B.Languages, &B.All);
        Grid.show();
        // repaint() paints at once, whereas update() would only queue the work for an event loop
        // that does not run here.
        Grid.StringGrid->viewport()->repaint();
        state.PauseTiming();
        Grid.hide();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GridFirstShow)->Unit(benchmark::kMillisecond)->Iterations(3);

// A grid that is already on screen, so the repaint and scroll runs do not measure the cost of the
// first show.
struct TShownGrid {
    TShownGrid()
    {
        auto& B = BenchFixture<TGridBench>();
        Grid.resize(1200, 800);
        Grid.Init(1030, B.Languages, &B.All);
        Grid.show();
        // Handles the events queued by show() now, so they do not land in the first measured
        // round.
        QApplication::processEvents();
    }
    TCustomTranslationGrid Grid;
};

void BM_GridRepaint(benchmark::State& state)
{
    auto& G = BenchFixture<TShownGrid>();
    for (auto _ : state)
        G.Grid.StringGrid->viewport()->repaint();
}
BENCHMARK(BM_GridRepaint)->Unit(benchmark::kMillisecond);

void BM_GridPageDown(benchmark::State& state)
{
    auto& G = BenchFixture<TShownGrid>();
    QScrollBar* Bar = G.Grid.StringGrid->verticalScrollBar();
    for (auto _ : state) {
        // At the bottom a page step would move nothing, so the bar first jumps to the top. The
        // step below still follows, and a round thus paints a changed position.
        if (Bar->value() >= Bar->maximum())
            Bar->setValue(0);
        Bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        G.Grid.StringGrid->viewport()->repaint();
    }
}
BENCHMARK(BM_GridPageDown)->Unit(benchmark::kMillisecond);

// ---- 10,000 rows printed to PDF (target: 3 s) --------------------------------------------------

void BM_Print10000Rows(benchmark::State& state)
{
    BenchApplication("bench_translation_grid");
    TStringGrid Grid;
    // The heading row pushed first is the fixed one; with RepeatFixedRows set below, it is meant
    // for the top of the sheets. With it the grid holds 10,001 rows.
    Grid.FixedRows = 1;
    Grid.ColWidths = {220, 220, 220};
    Grid.Cells.push_back(
        {QStringLiteral("Dansk"), QStringLiteral("English"), QStringLiteral("Deutsch")});
    for (int I = 0; I < 10000; ++I)
        Grid.Cells.push_back({QStringLiteral("Motorværn %1 til pumpe").arg(I),
                              QStringLiteral("Motor protection %1 for the pump").arg(I),
                              QStringLiteral("Motorschutz %1 der Pumpe").arg(I)});
    QTemporaryDir Dir;
    int Sheets = 0;
    for (auto _ : state) {
        // Printer and grid printer are made anew for each round and write to the same file name,
        // so a round includes setting up and finishing a document.
        QPrinter Printer(QPrinter::HighResolution);
        Printer.setOutputFormat(QPrinter::PdfFormat);
        Printer.setOutputFileName(Dir.filePath(QStringLiteral("grid.pdf")));
        TStringGridPrinter GridPrinter;
        GridPrinter.Title = QStringLiteral("Translation");
        GridPrinter.PageNumText = QStringLiteral("Page");
        GridPrinter.RepeatFixedRows = true;
        GridPrinter.SetStringGrid(Grid);
        Sheets = GridPrinter.Print(Printer);
    }
    state.counters["sheets"] = Sheets;
}
BENCHMARK(BM_Print10000Rows)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
