// The select window and the cable-wire dialog on a generated project of 1,000 pages: the window
// filled with 10,000 symbols (ten a page, each page's symbols behind its marker, as the
// selection lists them) and sorted by page; the cable-wire dialog of a 200-wire cable whose
// cores stand on a hundred of the pages, opened and answered at once.

#include "BenchSupport.h"

#include "datadialogs/CableWireDialog.h"
#include "datadialogs/SelectWindow.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ProjectGenerator.h"
#include "docwindow/DocWindow.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/Classes.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"

#include <benchmark/benchmark.h>

#include <QListWidget>
#include <QTreeWidget>

namespace {

constexpr int Pages = 1000;
constexpr int PerPage = 10;

struct TWindowProject {
    std::unique_ptr<TDocWindow> W;
    std::unique_ptr<TSelectWindow> Select;
    TStringList Wires;
    TWindowProject()
    {
        BenchApplication("bench_datadialog2_windows");
        BenchBesideTheProgram();
        TGeneratedProjectShape Shape;
        Shape.Pages = Pages;
        Shape.SymbolsPerPage = PerPage;
        Shape.WiresPerPage = 0;
        Shape.TextsPerPage = 0;
        W = std::make_unique<TDocWindow>();
        W->SetDrawing(MakeGeneratedProject(Shape));
        W->ChangePage(1, false, false);
        // Every tenth page's first symbol is a core of the cable W1.
        TDocPages* List = W->Drawing()->Pages();
        for (int P = 0; P < Pages; P += 10) {
            TGdrSymbol* S = List->Page(P)->Symbols()->Symbol(0);
            S->SetSymbolType(st_Cable, st_None);
            S->SymbolTexts()->SetName(QStringLiteral("W1"));
        }
        for (int I = 1; I <= 200; ++I)
            Wires.Add(QString::number(I));
        Select = std::make_unique<TSelectWindow>();
    }
    // The selection's list: page marker, then that page's symbols, page by page.
    std::unique_ptr<TSymbols> Selection() const
    {
        auto List = std::make_unique<TSymbols>();
        TDocPages* All = W->Drawing()->Pages();
        for (int P = 0; P < Pages; ++P) {
            TDocPage* Page = All->Page(P);
            if (P > 0)
                List->TKvnObjectList::Add(Page);
            for (int I = 0; I < PerPage; ++I)
                List->TKvnObjectList::Add(Page->Symbols()->Symbol(I));
        }
        return List;
    }
};

struct TKeepObjects {
    TSymbols* List;
    ~TKeepObjects() { List->FreeKeepObjects(); }
};

void BM_SelectWindowFilledWith10000Symbols(benchmark::State& AState)
{
    TWindowProject& F = BenchFixture<TWindowProject>();
    std::unique_ptr<TSymbols> List = F.Selection();
    TKeepObjects Keep{List.release()};
    TDocPage* First = F.W->Drawing()->Pages()->Page(0);
    for (auto _ : AState) {
        F.Select->UpdateSymbols(Keep.List, F.W.get(), First);
        benchmark::DoNotOptimize(F.Select->ListView->topLevelItemCount());
    }
    if (F.Select->ListView->topLevelItemCount() != Pages * PerPage)
        AState.SkipWithError("the window does not list every symbol");
    F.Select->DoHide();
}
BENCHMARK(BM_SelectWindowFilledWith10000Symbols)->Unit(benchmark::kMillisecond);

void BM_SelectWindowSortedByPage(benchmark::State& AState)
{
    TWindowProject& F = BenchFixture<TWindowProject>();
    std::unique_ptr<TSymbols> List = F.Selection();
    TKeepObjects Keep{List.release()};
    TDocPage* First = F.W->Drawing()->Pages()->Page(0);
    for (auto _ : AState) {
        AState.PauseTiming();
        F.Select->UpdateSymbols(Keep.List, F.W.get(), First);
        F.Select->SortByColumn(0); // by name first, so the page sort has work to do
        AState.ResumeTiming();
        F.Select->SortByColumn(3);
    }
    F.Select->DoHide();
}
BENCHMARK(BM_SelectWindowSortedByPage)->Unit(benchmark::kMillisecond);

void BM_CableWireDialogOf200Wires(benchmark::State& AState)
{
    TWindowProject& F = BenchFixture<TWindowProject>();
    int Available = 0;
    SetDialogAnswerer([&Available](TDialogRequest& ARequest) {
        if (auto* Form = qobject_cast<TCableWireDialog*>(ARequest.Form))
            Available = Form->AvailableBox->count();
        ARequest.Result = 2;
    });
    for (auto _ : AState) {
        String Wire;
        bool OnlyOne = false;
        benchmark::DoNotOptimize(
            ShowCableWireDialog(QStringLiteral("W1"), *F.W->Drawing(), &F.Wires, Wire, OnlyOne));
    }
    SetDialogAnswerer({});
    if (Available == 0 || Available >= 200)
        AState.SkipWithError("the cores were not found");
    AState.counters["available"] = Available;
}
BENCHMARK(BM_CableWireDialogOf200Wires)->Unit(benchmark::kMillisecond);

} // namespace
