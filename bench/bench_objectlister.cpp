// The object lister on a generated project of 20,000 symbols (20 pages of 1,000): switching the
// window to the symbols view (with its default sort), sorting by a text column, one scroll step
// of the grid, one value written into 1,000 cells as one undo step, and the lister's share of
// 1,000 symbols pasted while it is open.

#include "objectlists/ObjectListerProvider.h"
#include "objectlists/gui/KvnColumnGrid.h"
#include "objectlists/gui/ObjectLister.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ProjectGenerator.h"
#include "docwindow/DocWindow.h"
#include "model/SymbolTexts.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <QTabBar>

#include <memory>

using namespace objlister;

namespace {

// Sets up one window holding the generated project and an open lister form, then times work on the
// form's tab bar, grid and provider. Each benchmark sets the tab it needs itself, so none depends
// on the view left by an earlier one. The switch, write and paste benchmarks run queued events
// inside the timed part, so that work the lister postpones is counted too.
constexpr int Pages = 20;
constexpr int SymbolsPerPage = 1000;

// Pages is left unset because the shape is used to fill one page at a time.
TGeneratedProjectShape SymbolPage()
{
    TGeneratedProjectShape S;
    S.SymbolsPerPage = SymbolsPerPage;
    S.WiresPerPage = 0;
    S.TextsPerPage = 0;
    S.ArcsPerPage = 0;
    S.Columns = 40;
    S.Pitch = 7000;
    return S;
}

// Names in no order: -K<n> with n scattered over the project.
void NameSymbols(TDocPage& APage, int APageIndex)
{
    for (int I = 0; I < APage.Symbols()->Count(); ++I) {
        // 7919 shares no factor with 20,000, so no number comes twice as long as a page holds at
        // most SymbolsPerPage symbols. The first four symbols of page 0 get 0, 7919, 15838 and
        // 3757 (23757 - 20000).
        const int N = (APageIndex * SymbolsPerPage + I) * 7919 % (Pages * SymbolsPerPage);
        APage.Symbols()->Symbol(I)->SymbolTexts()->SetName(QStringLiteral("-K%1").arg(N));
    }
}

struct TListerFixture {
    std::unique_ptr<TDocWindow> W;
    TObjectListerForm* Form = nullptr;
    TListerFixture()
    {
        BenchApplication("bench_objectlister");
        W = std::make_unique<TDocWindow>();
        for (int I = 0; I < Pages; ++I) {
            // The new window's drawing already has a first page; only the other 19 are added.
            TDocPage* P = I == 0 ? W->Drawing()->Pages()->Page(0) : nullptr;
            if (!P) {
                W->Drawing()->AddPage(new TDocPage(QString::number(I + 1),
                                                   QStringLiteral("A1|841000,594000,0,0,0,0"),
                                                   pt_Schematic, 1.0, 0, 2500, 0, 0, nullptr));
                P = W->Drawing()->Pages()->Page(I);
            }
            FillGeneratedPage(*W->Drawing(), *P, SymbolPage());
            NameSymbols(*P, I);
        }
        // Form is null until this call sets it.
        ShowObjectLister(*W, Form, lc_Texts, nullptr);
        Form->resize(736, 600);
        QApplication::processEvents();
    }
    // The body runs before the members are destroyed, so the form goes while its window still
    // exists.
    ~TListerFixture() { delete Form; }
};

TListerFixture& Fixture()
{
    return BenchFixture<TListerFixture>();
}

void BM_SwitchToSymbolsView(benchmark::State& AState)
{
    TListerFixture& F = Fixture();
    for (auto _ : AState) {
        AState.PauseTiming();
        // Leaves the symbols view off the clock: QTabBar reports only a change of index, so from
        // the second round on the timed call would otherwise do nothing.
        F.Form->TabSetView->setCurrentIndex(F.Form->TabIndexOf(lc_Texts));
        AState.ResumeTiming();
        F.Form->TabSetView->setCurrentIndex(F.Form->TabIndexOf(lc_Symbols));
        QApplication::processEvents();
    }
    AState.counters["rows"] = F.Form->Provider()->RowCount();
}
BENCHMARK(BM_SwitchToSymbolsView)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SortByTextColumn(benchmark::State& AState)
{
    TListerFixture& F = Fixture();
    F.Form->TabSetView->setCurrentIndex(F.Form->TabIndexOf(lc_Symbols));
    bool Descending = true;
    for (auto _ : AState) {
        // The direction flips each round, so a round does not sort rows that are already in the
        // wanted order.
        F.Form->Grid->QSort(0, Descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        Descending = !Descending;
    }
}
BENCHMARK(BM_SortByTextColumn)->Unit(benchmark::kMillisecond);

void BM_ScrollStep(benchmark::State& AState)
{
    TListerFixture& F = Fixture();
    F.Form->TabSetView->setCurrentIndex(F.Form->TabIndexOf(lc_Symbols));
    QScrollBar* Bar = F.Form->Grid->verticalScrollBar();
    int Step = 0;
    for (auto _ : AState) {
        // Step keeps growing and only the bar's value wraps: with a maximum of 990, step 1000 sets
        // 10. The grid needs more rows than fit the viewport, since the maximum is the divisor.
        Bar->setValue((Step += 20) % Bar->maximum());
        // repaint() paints before it returns, whereas update() would leave the painting to an
        // event loop outside the measurement.
        F.Form->Grid->viewport()->repaint();
    }
}
BENCHMARK(BM_ScrollStep)->Unit(benchmark::kMillisecond);

// One value into the function text of 1,000 rows, as the window writes a multi-cell edit: one
// session, one undo step.
void BM_WriteThousandCells(benchmark::State& AState)
{
    TListerFixture& F = Fixture();
    F.Form->TabSetView->setCurrentIndex(F.Form->TabIndexOf(lc_Symbols));
    TObjectListerProvider* P = F.Form->Provider();
    const int Col = P->GetColumnIndexByType(4);
    if (Col < 0 || !P->CanEdit(Col, 0)) {
        AState.SkipWithError("no editable function column");
        return;
    }
    int Round = 0;
    for (auto _ : AState) {
        // A new text each round makes every write a real change and keeps the check below from
        // passing on the previous round's value.
        const String Value = QStringLiteral("F%1").arg(++Round);
        P->BeginSession(4440, 0, Value);
        for (int Row = 0; Row < 1000; ++Row)
            P->SetData(Col, Row, Value);
        P->EndSession();
        QApplication::processEvents();
        if (P->GetData(Col, 999, ckNormal) != Value) {
            AState.SkipWithError("the value did not reach the cells");
            return;
        }
    }
    AState.counters["cells"] = 1000;
}
BENCHMARK(BM_WriteThousandCells)->Unit(benchmark::kMillisecond)->Iterations(5);

// 1,000 symbols into a page with the lister sorted (arg 1) or closed on another view (arg 0):
// the difference is the lister's work.
void BM_PasteThousandSymbols(benchmark::State& AState)
{
    TListerFixture& F = Fixture();
    F.Form->TabSetView->setCurrentIndex(
        F.Form->TabIndexOf(AState.range(0) ? lc_Symbols : lc_Pages));
    TDocPage* P = nullptr;
    const auto RemovePasted = [&] {
        if (P)
            F.W->Drawing()->RemovePage(P, true);
        P = nullptr;
        QApplication::processEvents();
    };
    for (auto _ : AState) {
        AState.PauseTiming();
        // Removes the previous round's page off the clock; in the first round P is null and only
        // the events run.
        RemovePasted();
        P = new TDocPage(QStringLiteral("X"), QStringLiteral("A1|841000,594000,0,0,0,0"),
                         pt_Schematic, 1.0, 0, 2500, 0, 0, nullptr);
        F.W->Drawing()->AddPage(P);
        QApplication::processEvents();
        AState.ResumeTiming();
        FillGeneratedPage(*F.W->Drawing(), *P, SymbolPage());
        QApplication::processEvents();
    }
    // The last round's page is still there; without this the run with the next argument would
    // start with 21 pages.
    RemovePasted();
}
BENCHMARK(BM_PasteThousandSymbols)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
